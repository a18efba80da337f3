// Little-endian record bytes for the spreadsheet tests: a builder of
// record streams (type, length, body) and a reader of 16-bit words.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

class RecordBytes {
public:
    RecordBytes& U8(int v) {
        bytes_ += static_cast<char>(v & 0xFF);
        return *this;
    }
    RecordBytes& U16(int v) { return U8(v).U8(v >> 8); }
    RecordBytes& U32(uint32_t v) { return U16(static_cast<int>(v & 0xFFFF)).U16(static_cast<int>(v >> 16)); }
    RecordBytes& F64(double x) {
        uint64_t bits;
        std::memcpy(&bits, &x, 8);
        return U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
    }
    RecordBytes& Chars(const std::string& text) {
        bytes_ += text;
        return *this;
    }
    RecordBytes& Raw(std::initializer_list<int> list) {
        for (int b : list) U8(b);
        return *this;
    }
    // A record: its type, the body's length and the body.
    RecordBytes& Record(int type, const RecordBytes& body) {
        U16(type).U16(static_cast<int>(body.bytes_.size()));
        bytes_ += body.bytes_;
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

inline int Word16(const std::string& bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}
