// The stored encrypted form of program files: scrambling and checksums.
#include "command/program/encrypted_program.h"

#include <chrono>
#include <random>

namespace {

struct CrcTable {
    uint16_t entries[256];
    CrcTable() {
        for (int byte = 0; byte < 256; ++byte) {
            uint16_t crc = static_cast<uint16_t>(byte << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
            entries[byte] = crc;
        }
    }
};

const CrcTable& Table() {
    static const CrcTable table;
    return table;
}

unsigned char ReverseByte(unsigned char b) {
    unsigned char r = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (b & (1u << bit)) r = static_cast<unsigned char>(r | (0x80u >> bit));
    return r;
}

uint16_t Reverse16(uint16_t v) {
    uint16_t r = 0;
    for (int bit = 0; bit < 16; ++bit)
        if (v & (1u << bit)) r = static_cast<uint16_t>(r | (0x8000u >> bit));
    return r;
}

void PutLittle16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

uint16_t Little16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

}  // namespace

uint16_t Crc16Ccitt(const unsigned char* bytes, size_t n, uint16_t start) {
    const CrcTable& table = Table();
    uint16_t crc = start;
    for (size_t i = 0; i < n; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ table.entries[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}

uint16_t Crc16CcittReflected(const unsigned char* bytes, size_t n, uint16_t start) {
    const CrcTable& table = Table();
    uint16_t crc = start;
    for (size_t i = 0; i < n; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ table.entries[((crc >> 8) ^ ReverseByte(bytes[i])) & 0xFF]);
    return Reverse16(crc);
}

uint32_t EncryptedProgramChecksum(const unsigned char* bytes, size_t n) {
    uint32_t low = Crc16Ccitt(bytes, n, kEncryptedProgramCrcStart);
    uint32_t high = Crc16CcittReflected(bytes, n, kEncryptedProgramCrcStart);
    return (high << 16) | low;
}

void ScrambleProgramText(unsigned char* bytes, size_t n, uint16_t key) {
    for (size_t i = 0; i + 1 < n; i += 2) {
        bytes[i] = static_cast<unsigned char>(bytes[i] ^ (key & 0xFF));
        bytes[i + 1] = static_cast<unsigned char>(bytes[i + 1] ^ (key >> 8));
        key = static_cast<uint16_t>((key << 1) | (key >> 15));
    }
}

uint16_t DrawEncryptionKey() {
    static std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::random_device{}() ^ static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())));
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    return static_cast<uint16_t>(uniform(generator) * kEncryptedProgramKeyBound);
}

std::string EncodeEncryptedProgram(const std::string& text, uint16_t key) {
    std::string body(text);
    auto* bytes = reinterpret_cast<unsigned char*>(body.data());
    ScrambleProgramText(bytes, body.size(), key);
    uint32_t checksum = EncryptedProgramChecksum(bytes, body.size());
    std::string out;
    out.reserve(body.size() + 8);
    PutLittle16(out, kEncryptedProgramSignature);
    PutLittle16(out, key);
    PutLittle16(out, static_cast<uint16_t>(checksum & 0xFFFF));
    PutLittle16(out, static_cast<uint16_t>(checksum >> 16));
    out += body;
    return out;
}

bool IsEncryptedProgramFile(const std::string& bytes) {
    return bytes.size() > 7 && Little16(bytes, 0) == kEncryptedProgramSignature;
}

bool DecodeEncryptedProgram(const std::string& bytes, std::string* text) {
    text->clear();
    uint16_t key = Little16(bytes, 2);
    uint32_t stored = static_cast<uint32_t>(Little16(bytes, 4)) | (static_cast<uint32_t>(Little16(bytes, 6)) << 16);
    std::string body = bytes.substr(8);
    auto* raw = reinterpret_cast<unsigned char*>(body.data());
    if (EncryptedProgramChecksum(raw, body.size()) != stored) return false;
    ScrambleProgramText(raw, body.size(), key);
    *text = std::move(body);
    return true;
}
