// The number reader: decimal numbers under a format specification, digits
// in a base, fractions, and the column type classes.
#include "core/numbers/number_parse.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/numbers/na.h"
#include "core/numbers/number_format_spec.h"
#include "core/numbers/powers_of_ten.h"

namespace {

// White space of the C locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit of any base up to 36; 99 for no digit.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 99;
}

// The characters to read: at most length, ending at a NUL.
int EffectiveLength(const char* text, int length) {
    if (!text) return 0;
    int n = 0;
    while ((length < 0 || n < length) && text[n] != '\0') ++n;
    return n;
}

int SkipBlanks(const char* text, int end, int pos) {
    while (pos < end && IsBlank(text[pos])) ++pos;
    return pos;
}

// The largest count of digits of base whose value fits 32 bits unsigned
// (base^n <= 2^32).
int ChunkDigits(int base) {
    int count = 0;
    uint64_t power = 1;
    while (power * static_cast<uint64_t>(base) <= (uint64_t{1} << 32)) {
        power *= static_cast<uint64_t>(base);
        ++count;
    }
    return count;
}

// Reads the digits of base from text[pos..end) in chunks of 32-bit
// integers, folding them into *value (value * base^k + chunk). Returns the
// count of digits read.
int AccumulateDigits(const char* text, int end, int pos, int base, double* value) {
    const int chunkDigits = ChunkDigits(base);
    int count = 0;
    double accumulated = 0;
    while (pos < end && DigitValue(text[pos]) < base) {
        uint32_t chunk = 0;
        int inChunk = 0;
        while (inChunk < chunkDigits && pos < end && DigitValue(text[pos]) < base) {
            chunk = chunk * static_cast<uint32_t>(base) + static_cast<uint32_t>(DigitValue(text[pos]));
            ++inChunk;
            ++pos;
        }
        accumulated = accumulated * IntPower(base, inChunk) + chunk;
        count += inChunk;
    }
    *value = accumulated;
    return count;
}

// M * 10^exponent correctly rounded, for an integer M of at most 17 digits.
double ScaleDecimal(uint64_t mantissa, int exponent) {
    constexpr uint64_t kExactIntegerLimit = uint64_t{1} << 53;
    if (mantissa == 0) return 0;
    if (mantissa <= kExactIntegerLimit && exponent >= -22 && exponent <= 22) {
        // Both factors are exact doubles: one operation rounds once.
        double m = static_cast<double>(mantissa);
        return exponent >= 0 ? m * PowerOfTen(exponent) : m / PowerOfTen(-exponent);
    }
    if (exponent < -400) return 0;  // below the smallest denormal even with 17 digits
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%llue%d", static_cast<unsigned long long>(mantissa), exponent);
    // Overflow was settled by the caller, so errno is left as it was.
    return ConvertDecimalText(buffer, nullptr);
}

struct ParseOutputs {
    int* endPos;
    double* value;
    bool* failed;

    int Fail(int result) const {
        if (value) *value = NA;
        if (failed) *failed = true;
        if (endPos) *endPos = 0;
        return result;
    }
    int Succeed(int result, double x, int pos) const {
        if (value) *value = x;
        if (failed) *failed = false;
        if (endPos) *endPos = pos;
        return result;
    }
};

}  // namespace

int ReadIntegerText(const char* text, long long low, long long high, long long* value) {
    if (!text) return kIntegerNotInteger;
    const char* p = text;
    while (IsBlank(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (!IsDecimalDigit(*p)) return kIntegerNotInteger;
    // The magnitude is gathered as an unsigned number and stops growing
    // once it is past the range; the digits are still read to the end, so
    // that a text such as "99999999999x" is no integer rather than too large.
    const unsigned long long limit = negative ? 0ULL - static_cast<unsigned long long>(low < 0 ? low : 0)
                                              : static_cast<unsigned long long>(high > 0 ? high : 0);
    unsigned long long magnitude = 0;
    bool beyond = false;
    for (; IsDecimalDigit(*p); ++p) {
        if (beyond) continue;
        const unsigned digit = static_cast<unsigned>(*p - '0');
        if (digit > limit || magnitude > (limit - digit) / 10) beyond = true;
        else magnitude = magnitude * 10 + digit;
    }
    while (IsBlank(*p)) ++p;
    if (*p != '\0') return kIntegerNotInteger;
    if (beyond) return kIntegerOutOfRange;
    // Within the limit the magnitude fits the signed type: the limit is
    // at most 2^63 for a negative number and 2^63 - 1 for a positive one.
    const long long result = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
    if (result < low || result > high) return kIntegerOutOfRange;
    *value = result;
    return kIntegerRead;
}

int ReadIntegerText(const char* text, int* value) {
    long long read = 0;
    const int result =
        ReadIntegerText(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &read);
    if (result == kIntegerRead) *value = static_cast<int>(read);
    return result;
}

int ParseDigitsInBase(double* value, const char* text, int length, int base) {
    *value = 0;
    if (base < 2 || base > 36) return 0;
    const int end = EffectiveLength(text, length);
    int pos = SkipBlanks(text, end, 0);
    bool negative = false;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    double magnitude = 0;
    int count = AccumulateDigits(text, end, pos, base, &magnitude);
    if (count == 0) return 0;
    *value = negative ? -magnitude : magnitude;
    return pos + count;
}

int ParseFractionText(double* value, const char* text, int length) {
    *value = NA;
    const int end = EffectiveLength(text, length);
    int pos = SkipBlanks(text, end, 0);
    bool negative = false;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    double first = 0;
    int count = AccumulateDigits(text, end, pos, 10, &first);
    bool pointFollows = pos + count < end && text[pos + count] == '.';
    // A decimal number ('2.375', and '.5' with no digit before the point)
    // is read as such.
    if (pointFollows && (count > 0 || (pos + 1 < end && IsDecimalDigit(text[pos + 1])))) {
        NumberFormatSpec general;
        int numberEnd = 0;
        bool failed = false;
        ParseNumberText(general, text, end, &numberEnd, value, &failed);
        return failed ? 0 : numberEnd;
    }
    if (count == 0) return 0;
    pos += count;
    const int afterFirst = pos;

    // The first integer is a numerator when "/" follows it, else the whole
    // part, which a numerator and "/" may follow.
    double whole = first;
    double numerator = 0;
    int slash = -1;
    int next = SkipBlanks(text, end, pos);
    if (next < end && text[next] == '/') {
        whole = 0;
        numerator = first;
        slash = next;
    } else if (next < end && IsDecimalDigit(text[next])) {
        int numeratorDigits = AccumulateDigits(text, end, next, 10, &numerator);
        int afterNumerator = SkipBlanks(text, end, next + numeratorDigits);
        if (afterNumerator < end && text[afterNumerator] == '/') slash = afterNumerator;
    }
    double denominator = 0;
    int denominatorDigits = 0;
    int denominatorStart = 0;
    if (slash >= 0) {
        denominatorStart = SkipBlanks(text, end, slash + 1);
        denominatorDigits = AccumulateDigits(text, end, denominatorStart, 10, &denominator);
    }
    if (denominatorDigits == 0) {
        // No complete fraction: the text ends after the first integer.
        *value = negative ? -first : first;
        return afterFirst;
    }
    const int consumed = denominatorStart + denominatorDigits;
    if (denominator == 0) return consumed;  // value stays NA
    double magnitude = whole + numerator / denominator;
    *value = negative ? -magnitude : magnitude;
    return consumed;
}

int ParseNumberText(const NumberFormatSpec& spec, const char* text, int length, int* endPos, double* value,
                    bool* failed) {
    const ParseOutputs out{endPos, value, failed};
    const int end = EffectiveLength(text, length);
    uint32_t flags = spec.flags & kFmtCallerFlagMask;

    int base = 0;
    bool fraction = false;
    bool exponentRequired = false;
    switch (spec.letter) {
        case 'b': case 'B': base = 2; break;
        case 'h': case 'H': base = 16; break;
        case 'i': case 'I': base = 10; break;
        case 'o': case 'O': base = 8; break;
        case 'r': case 'R': fraction = true; break;
        case 'p': case 'P': flags |= FmtPercent; break;
        case 'e': case 'E': exponentRequired = true; break;
        case 'c': case 'C': case 'f': case 'F': case 'g': case 'G': case 's': case 'S': break;
        default: return out.Fail(kParseBadLetter);
    }
    const char decimalChar = (flags & FmtDecimalComma) ? ',' : '.';
    const char groupChar = (flags & FmtDecimalComma) ? '.' : ',';

    int result = kParseRead;
    auto mismatch = [&result] {
        if (result == kParseRead) result = kParseMismatch;
    };

    // Sign and currency sign.
    int pos = SkipBlanks(text, end, 0);
    bool negative = false;
    bool parenthesis = false;
    if (pos < end) {
        if (text[pos] == '+') {
            ++pos;
        } else if (text[pos] == '-') {
            negative = true;
            if (flags & FmtParenNegative) mismatch();
            ++pos;
        } else if (text[pos] == '(') {
            negative = true;
            parenthesis = true;
            if (!(flags & FmtParenNegative)) mismatch();
            ++pos;
        }
    }
    if (pos < end && text[pos] == '$') {
        if (!(flags & FmtCurrency)) mismatch();
        ++pos;
    }

    const int numberStart = pos;
    bool leadingZero = false;
    while (pos < end && text[pos] == '0') {
        leadingZero = true;
        ++pos;
    }

    double magnitude = 0;
    if (base != 0) {
        int count = AccumulateDigits(text, end, pos, base, &magnitude);
        if (count == 0 && !leadingZero) return out.Fail(kParseNotNumber);
        pos += count;
    } else if (fraction) {
        int consumed = ParseFractionText(&magnitude, text + numberStart, end - numberStart);
        if (consumed == 0 || IsNA(magnitude)) return out.Fail(kParseNotNumber);
        pos = numberStart + consumed;
    } else {
        // Digits: the first 17 significant ones exactly, the rest only move
        // the decimal exponent (before the point) or are dropped (after it).
        uint64_t digits = 0;
        int significant = 0;
        int surplusIntegral = 0;
        int fractionDigits = 0;
        int countedZeros = 0;
        int integralDigits = 0;
        bool anyFractionDigit = false;
        bool sawPoint = false;
        bool pointFirst = false;  // no digit came before the decimal character
        int groupCount = 0;
        int sinceGroup = 0;

        while (pos < end) {
            char c = text[pos];
            if (IsBlank(c) && (flags & FmtBlankAsZero)) c = '0';
            if (IsDecimalDigit(c)) {
                int digit = c - '0';
                if (!sawPoint) {
                    if (significant < 17) {
                        digits = digits * 10 + static_cast<uint64_t>(digit);
                        ++significant;
                    } else {
                        ++surplusIntegral;
                    }
                    ++integralDigits;
                } else {
                    anyFractionDigit = true;
                    if (pointFirst && significant == 0 && digit == 0) {
                        ++countedZeros;
                    } else if (significant < 17) {
                        digits = digits * 10 + static_cast<uint64_t>(digit);
                        ++significant;
                        ++fractionDigits;
                    }
                }
                ++sinceGroup;
                ++pos;
            } else if (c == decimalChar) {
                if (sawPoint) break;
                sawPoint = true;
                pointFirst = integralDigits == 0;
                ++pos;
            } else if (c == groupChar && (flags & FmtThousands) && !sawPoint) {
                if (sinceGroup > 3) return out.Fail(kParseNotNumber);
                if (sinceGroup < 3 && groupCount > 0) return out.Fail(kParseNotNumber);
                ++groupCount;
                sinceGroup = 0;
                ++pos;
            } else {
                break;
            }
        }
        if (!leadingZero && integralDigits == 0 && !anyFractionDigit) return out.Fail(kParseNotNumber);
        if ((flags & FmtThousands) && integralDigits > 0) {
            // Every integral digit counts, so a grouped number of more than
            // seventeen digits is still measured right.
            if (groupCount != (integralDigits - 1) / 3) {
                if (groupCount > 0) return out.Fail(kParseNotNumber);
                mismatch();
            }
        }

        // Exponent: a letter, an optional sign and at least one digit.
        int exponent = 0;
        bool hasExponent = false;
        if (pos < end && (text[pos] == 'e' || text[pos] == 'E' || text[pos] == 'd' || text[pos] == 'D')) {
            int q = pos + 1;
            bool exponentNegative = false;
            if (q < end && (text[q] == '+' || text[q] == '-')) {
                exponentNegative = text[q] == '-';
                ++q;
            }
            if (q < end && IsDecimalDigit(text[q])) {
                while (q < end && text[q] == '0') ++q;
                int count = 0;
                int magnitudeOfExponent = 0;
                while (q < end && IsDecimalDigit(text[q])) {
                    if (count < 3) magnitudeOfExponent = magnitudeOfExponent * 10 + (text[q] - '0');
                    ++count;
                    ++q;
                }
                if (count > 3) magnitudeOfExponent = 1000;
                exponent = exponentNegative ? -magnitudeOfExponent : magnitudeOfExponent;
                hasExponent = true;
                pos = q;
            }
        }
        if (exponentRequired && !hasExponent) return out.Fail(kParseNotNumber);

        bool percent = false;
        if (pos < end && text[pos] == '%') {
            percent = true;
            if (!(flags & FmtPercent)) mismatch();
            exponent -= 2;
            ++pos;
        }
        if (spec.letter == 's' && !sawPoint && !hasExponent && !percent) {
            exponent -= spec.precision == kPrecisionNotGiven ? 0 : spec.precision;
        }

        int scale = surplusIntegral - fractionDigits - countedZeros + exponent;
        if (significant > 0) {
            int leadingExponent = scale + significant - 1;
            uint64_t leading17 = digits;
            for (int k = significant; k < 17; ++k) leading17 *= 10;
            if (leadingExponent > 308 || (leadingExponent == 308 && leading17 > 17976931348623157ULL)) {
                magnitude = std::numeric_limits<double>::infinity();
                errno = ERANGE;
            } else {
                magnitude = ScaleDecimal(digits, scale);
            }
        }
    }

    if (parenthesis) {
        if (pos < end && text[pos] == ')') {
            ++pos;
        } else {
            return out.Fail(kParseNotNumber);
        }
    }
    if (!endPos) {
        int rest = SkipBlanks(text, end, pos);
        if (rest < end) return out.Fail(kParseNotNumber);
    }
    return out.Succeed(result, negative ? -magnitude : magnitude, pos);
}

double ConvertDecimalText(const char* text, char** end) {
    const int savedErrno = errno;
    errno = 0;
    const double result = std::strtod(text, end);
    // glibc also reports underflow (a denormal or zero result) as ERANGE.
    if (!(errno == ERANGE && std::isinf(result))) errno = savedErrno;
    return result;
}

int ColumnTypeClass(int code) {
    if (code >= 1 && code <= 3) return 1;
    if (code >= 4 && code <= 23) return 2;
    if (code >= 24 && code <= 32) return 3;
    if (code >= 33 && code <= 35) return 4;
    return 0;
}
