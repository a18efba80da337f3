// Compressed value blocks: the packed form in which numeric and fixed-width
// text columns are stored (record types 60 and 74), with the encoders, the
// bounds-checked decoders and the decimal arithmetic behind them.
//
// Layout (every word a 32-bit little-endian integer, never byte-swapped):
//   numeric: word 0 = E (bits 0-15, signed) | w << 16 | D << 22 |
//            dictionary << 30 | missing << 31; word 1 = B (decimal form) or
//            W (dictionary form); then the code stream, then in dictionary
//            form the distinct doubles in order of first occurrence.
//   text:    word 0 = w << 16 | D << 22; word 1 = W; the code stream; then
//            the distinct texts, each zero-padded to the slot width.
// The code stream holds codes of w bits, least significant bit first. With
// D > 0 the all-ones code opens a repeat group of D base-2^w digits (least
// significant first) giving how many more copies of the previous value
// follow. The count of values and the text width are not stored: the
// record's shape prefix carries them.
#pragma once

#include <cstdint>

// ---- encoders ----
// Writes the numeric block of n doubles into block (at least 12 n + 8
// bytes) and returns its length in bytes, or -1 when the values cannot be
// compressed (the caller then stores them plainly; no error is set, except
// error 4 when the hash table could not be had). A block always decodes to
// the very bit patterns it was given, except that in decimal form every
// value with all exponent bits set comes back as NA.
int EncodeNumericBlock(unsigned char* block, const double* values, int n);
// Writes the text block of n slots of width bytes (block of at least
// (width + 4) n + 8 bytes); the length in bytes or -1 (more than
// min(n / 2, 1000) distinct texts, or a width below 1).
int EncodeTextBlock(unsigned char* block, const char* texts, int width, int n);

// ---- decoders ----
// Write n values (n slots of width bytes) from a block of blockBytes bytes.
// A block whose header, code stream, dictionary indices or repeat groups run
// past its length or past n values sets error 502 and returns false; the
// values not decoded are then NA (empty texts). Nothing outside the block
// is read and nothing outside the n values is written.
bool DecodeNumericBlock(const unsigned char* block, int64_t blockBytes, double* out, int n);
bool DecodeTextBlock(const unsigned char* block, int64_t blockBytes, char* out, int width, int n);

// The names under which workfile storage calls the same codec.
inline int CompressDoubles(unsigned char* destination, const double* values, int count) {
    return EncodeNumericBlock(destination, values, count);
}
inline bool DecompressDoubles(const unsigned char* bulk, int64_t bulkBytes, double* destination, int count) {
    return DecodeNumericBlock(bulk, bulkBytes, destination, count);
}
inline int CompressFixedTexts(unsigned char* destination, const char* texts, int width, int count) {
    return EncodeTextBlock(destination, texts, width, count);
}
inline bool DecompressFixedTexts(const unsigned char* bulk, int64_t bulkBytes, char* destination, int width,
                                 int count) {
    return DecodeTextBlock(bulk, bulkBytes, destination, width, count);
}

// ---- code streams ----
// The marker that stands for a missing value among the codes handed to
// PackCodes when withMarker is set.
constexpr uint32_t kMissingCodeMarker = 0xFFFFFFFFu;
// Packs n codes (smallest 0) in place into the code stream and returns the
// number of 32-bit words; *fieldWidth and *runFields receive w and D. With
// withMarker, kMissingCodeMarker codes become the missing-value code (all
// ones, or all ones minus 1 when repeat groups are used). The words are in
// host order; the caller stores them little-endian.
int PackCodes(int* runFields, int* fieldWidth, uint32_t* codes, int n, bool withMarker);
// Stores field k of width b (1..32) into the words (bits of other fields kept).
void PutBitField(uint32_t* words, int b, int64_t k, uint32_t value);
// Binary digits of v: 0 for 0, 1 for 1, 2 for 2 and 3, ...
int BitLength(uint64_t v);

// ---- decimal arithmetic ----
// x as a 32-bit mantissa times 10^exponent (nine significant digits at
// most, trailing zeros stripped); returns the residual x - mantissa 10^exponent.
// Integral x in the 32-bit range is exact. A value that cannot be split
// (not finite, or too small) gives a non-finite residual.
double DecimalMantissa(int32_t* mantissa, int* exponent, double x);
// Widens a range [min, max] of 32-bit integers on a common exponent by
// m 10^e. min = max = 0 means nothing non-zero merged yet; the exponent 1
// then records that a zero was seen. False when exponents lie more than
// nine apart or a scaled bound leaves 32 bits.
bool MergeDecimalRange(int32_t* min, int32_t* max, int* exponent, int32_t m, int e);
// One value into the range: a value with all exponent bits set only sets
// *missingSeen; otherwise false when its decimal residual is not below
// tolerance relative to x, or the merge fails.
bool AddToDecimalRange(bool* missingSeen, int32_t* min, int32_t* max, int* exponent, double x, double tolerance);
// The relative residual below which a value counts as a short decimal:
// 3 x 2^-52.
constexpr double kDecimalTolerance = 6.661338147750939e-16;

// A stored single-precision value as a double: the seven-digit decimal it
// stands for when that lies within |x| 2^-24, else the plain widening.
double WidenStoredFloat(uint32_t bits);
