// Writers of whole numbers as digits in a base (2 to 36), with padding,
// signs and English ordinal suffixes; used by date pictures and the number
// writer. None of them writes a terminating NUL, and none writes beyond
// capacity: a text that cannot fit fills the whole capacity with "#".
#pragma once

#include <cstdint>

struct DigitsWritten {
    int written = 0;  // characters written (0 when the text did not fit)
    int padding = 0;  // of which fill characters
};

// value with the digits "0-9A-Z", at least minDigits digits (clipped to
// capacity), filled on the left with "0" under FmtZeroFill or with blanks.
// FmtOrdinal appends "st", "nd", "rd" or "th" ("th" for 11, 12, 13 and every
// value ending in them).
DigitsWritten FormatUnsignedDigits(char* dst, int capacity, uint64_t value, int base, int minDigits, uint32_t flags);

// "-" for negatives, or "+" or a blank under FmtPlusSign or FmtSpaceSign,
// then the unsigned digits; with blank fill the sign stands right before
// the first digit. Returns the characters written, 0 when it did not fit.
int FormatSignedDigits(char* dst, int capacity, int64_t value, int base, int minDigits, uint32_t flags);

// The integral part of |x| in base, with the sign rules of
// FormatSignedDigits and at least minDigits digits. Exact up to 2^64.
// Writes nothing and returns 0 when sign and digits exceed capacity.
DigitsWritten FormatWholeNumberInBase(char* dst, int capacity, double x, int base, int minDigits, uint32_t flags);
