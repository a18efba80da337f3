// Little-endian fields of workfile records: appending 16-, 32- and 64-bit
// words to a byte buffer and reading them back, independent of the host's
// byte order.
#pragma once

#include <cstdint>
#include <vector>

inline void PutUint16(std::vector<unsigned char>& out, uint16_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

inline void PutUint32(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

inline void PutUint64(std::vector<unsigned char>& out, uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

inline uint16_t GetUint16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t GetUint32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

inline uint64_t GetUint64(const unsigned char* p) {
    return static_cast<uint64_t>(GetUint32(p)) | static_cast<uint64_t>(GetUint32(p + 4)) << 32;
}
