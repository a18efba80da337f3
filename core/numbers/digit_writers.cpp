// Whole numbers as digits in a base.
#include "core/numbers/digit_writers.h"

#include <cmath>

#include "core/numbers/number_format_spec.h"
#include "core/numbers/powers_of_ten.h"

namespace {

// Writes whole numbers as digits in bases 2 to 36 into a buffer of fixed capacity, without a
// closing NUL; any other base is read as 10. FormatUnsignedDigits does the digit work.
// FormatSignedDigits reserves a character for the sign and calls it once, while
// FormatWholeNumberInBase splits a double into chunks and calls it for each. A written count of 0
// means that the number did not go in.
constexpr char kDigitChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

void FillHashes(char* dst, int capacity) {
    for (int k = 0; k < capacity; ++k) dst[k] = '#';
}

const char* OrdinalSuffix(uint64_t value) {
    uint64_t lastTwo = value % 100;
    // The tens decide first: 112 ends in 12 and takes th, while 122 falls through to its last
    // digit and takes nd.
    if (lastTwo >= 10 && lastTwo <= 19) return "th";
    switch (value % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

char SignChar(bool negative, uint32_t flags) {
    if (negative) return '-';
    if (flags & FmtPlusSign) return '+';
    if (flags & FmtSpaceSign) return ' ';
    return 0;
}

// The largest n with base^n <= 2^32, and base^n.
int ChunkDigits(int base, long double* chunkPower) {
    // Base 10 gives 9 digits and 10^9; base 16 gives 8, as 16^8 equals the limit exactly.
    int count = 0;
    long double power = 1;
    while (power * base <= 4294967296.0L) {
        power *= base;
        ++count;
    }
    *chunkPower = power;
    return count;
}

// Digits of the integral value v >= 0 in base; at least 1.
int DigitCount(long double v, int base) {
    if (v < 1) return 1;
    if (base == 10) return DecimalExponent(static_cast<double>(v)) + 1;
    if (base == 2 || base == 8 || base == 16) {
        int binary = 0;
        std::frexp(static_cast<double>(v), &binary);  // v = f * 2^binary, f in [0.5, 1)
        int bitsPerDigit = base == 2 ? 1 : base == 8 ? 3 : 4;
        // 255 has 8 binary digits, so base 16 needs (8 + 3) / 4 = 2; 256 has 9 and needs 3.
        return (binary + bitsPerDigit - 1) / bitsPerDigit;
    }
    int count = 1;
    long double power = base;
    while (power <= v) {
        power *= base;
        ++count;
    }
    return count;
}

}  // namespace

DigitsWritten FormatUnsignedDigits(char* dst, int capacity, uint64_t value, int base, int minDigits, uint32_t flags) {
    DigitsWritten result;
    if (capacity <= 0) return result;
    if (base < 2 || base > 36) base = 10;
    const uint64_t original = value;
    // Enough for the longest case, the 64 digits of a 64-bit value in base 2.
    char digits[64];
    int count = 0;
    do {
        digits[count++] = kDigitChars[value % static_cast<uint64_t>(base)];
        value /= static_cast<uint64_t>(base);
    } while (value != 0);
    int width = count;
    // Padding is cut to the capacity, so a large minDigits alone does not produce hashes; too many
    // digits, or a suffix that no longer fits, do.
    int wanted = minDigits < capacity ? minDigits : capacity;
    if (wanted > width) width = wanted;
    const char* suffix = "";
    if (flags & FmtOrdinal) suffix = OrdinalSuffix(original);
    int suffixLength = suffix[0] ? 2 : 0;
    if (width + suffixLength > capacity) {
        FillHashes(dst, capacity);
        return result;
    }
    const char fill = (flags & FmtZeroFill) ? '0' : ' ';
    int pos = 0;
    for (; pos < width - count; ++pos) dst[pos] = fill;
    for (int k = count - 1; k >= 0; --k) dst[pos++] = digits[k];
    for (int k = 0; k < suffixLength; ++k) dst[pos++] = suffix[k];
    result.written = pos;
    result.padding = width - count;
    return result;
}

int FormatSignedDigits(char* dst, int capacity, int64_t value, int base, int minDigits, uint32_t flags) {
    if (capacity <= 0) return 0;
    const bool negative = value < 0;
    // Negating as unsigned gives the right magnitude even for the smallest int64_t, whose signed
    // negation would overflow.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const char sign = SignChar(negative, flags);
    if (!sign) return FormatUnsignedDigits(dst, capacity, magnitude, base, minDigits, flags).written;
    DigitsWritten digits = FormatUnsignedDigits(dst + 1, capacity - 1, magnitude, base, minDigits, flags);
    if (digits.written == 0) {
        // The inner call fills at most the characters after the first, so the whole field is
        // filled again.
        FillHashes(dst, capacity);
        return 0;
    }
    // The sign moves past the blanks to stand against the digits: -42 with minDigits 5 becomes
    // three blanks and -42. With zero fill it stays in front, as -00042.
    if (!(flags & FmtZeroFill) && digits.padding > 0) {
        for (int k = 0; k < digits.padding; ++k) dst[k] = ' ';
        dst[digits.padding] = sign;
    } else {
        dst[0] = sign;
    }
    return digits.written + 1;
}

DigitsWritten FormatWholeNumberInBase(char* dst, int capacity, double x, int base, int minDigits, uint32_t flags) {
    DigitsWritten result;
    if (capacity <= 0 || !std::isfinite(x)) return result;
    if (base < 2 || base > 36) base = 10;
    const char sign = SignChar(x < 0, flags);
    const int signLength = sign ? 1 : 0;
    // The fraction is cut toward zero: -3.7 is written as -3.
    long double remaining = std::floor(std::fabs(static_cast<long double>(x)));
    const int count = DigitCount(remaining, base);
    if (signLength + count > capacity) return result;

    int width = count;
    int wanted = minDigits < capacity - signLength ? minDigits : capacity - signLength;
    if (wanted > width) width = wanted;
    const int padding = width - count;
    const bool zeroFill = (flags & FmtZeroFill) != 0;

    int pos = 0;
    if (zeroFill) {
        if (sign) dst[pos++] = sign;
        for (int k = 0; k < padding; ++k) dst[pos++] = '0';
    } else {
        for (int k = 0; k < padding; ++k) dst[pos++] = ' ';
        if (sign) dst[pos++] = sign;
    }

    // Most significant chunk first, each a 32-bit integer; the quotients
    // are exact in extended precision for every integer up to 2^64.
    long double chunkPower = 0;
    const int chunkDigits = ChunkDigits(base, &chunkPower);
    int left = count;
    bool first = true;
    while (left > 0) {
        // The leading chunk takes the odd digits so that the rest are full: 12000000045 has 11
        // digits and splits into 12 and 000000045.
        int digitsHere = left % chunkDigits == 0 ? chunkDigits : left % chunkDigits;
        if (!first) digitsHere = chunkDigits;
        left -= digitsHere;
        long double divisor = 1;
        for (int k = 0; k < left; ++k) divisor *= base;
        long double quotient = std::floor(remaining / divisor);
        if (quotient < 0) quotient = 0;
        if (quotient > chunkPower - 1) quotient = chunkPower - 1;
        remaining -= quotient * divisor;
        if (remaining < 0) remaining = 0;
        // digitsHere is both capacity and minimum, which keeps the zeros inside the number.
        FormatUnsignedDigits(dst + pos, digitsHere, static_cast<uint64_t>(quotient), base, digitsHere, FmtZeroFill);
        pos += digitsHere;
        first = false;
    }
    result.written = pos;
    result.padding = padding;
    return result;
}
