// The stored encrypted form of a program file: a signature, the key of
// this file, a checksum and the scrambled text. It keeps a program's text
// from being read at a glance; it is obfuscation, not protection: the key
// travels in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint16_t kEncryptedProgramSignature = 0x5E0C;
constexpr uint16_t kEncryptedProgramCrcStart = 0xFFFF;
// Keys are drawn below this bound, which keeps them within 16 bits.
constexpr uint32_t kEncryptedProgramKeyBound = 65521;

// The 16-bit CRC with the CCITT polynomial 0x1021, most significant bit
// first, from the given start value (table driven).
uint16_t Crc16Ccitt(const unsigned char* bytes, size_t n, uint16_t start);
// The same CRC over the bit-reversed bytes, its result bit-reversed.
uint16_t Crc16CcittReflected(const unsigned char* bytes, size_t n, uint16_t start);
// The file's checksum: the reflected CRC in the high half, the plain one
// in the low half, both from kEncryptedProgramCrcStart.
uint32_t EncryptedProgramChecksum(const unsigned char* bytes, size_t n);

// Scrambles (and, applied again, unscrambles) the bytes in place: each
// 16-bit little-endian word is XORed with the key, which rotates left one
// bit after every word; an odd last byte stays as it is.
void ScrambleProgramText(unsigned char* bytes, size_t n, uint16_t key);

// A key for one save, from a generator of its own: saving a program never
// draws from the user's random stream.
uint16_t DrawEncryptionKey();

// The stored form of a text under a key.
std::string EncodeEncryptedProgram(const std::string& text, uint16_t key);
// Whether the file's bytes are in the stored encrypted form (more than 7
// bytes that begin with the signature).
bool IsEncryptedProgramFile(const std::string& bytes);
// The text of a file in the stored form; false when the checksum does not
// match the body.
bool DecodeEncryptedProgram(const std::string& bytes, std::string* text);
