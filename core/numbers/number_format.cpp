// FormatDoubleCore, the writer of every number the system shows.
#include "core/numbers/number_format.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/numbers/digit_writers.h"
#include "core/numbers/number_format_spec.h"
#include "core/numbers/powers_of_ten.h"

namespace {

// A writer into dst that never passes its limit; a text that would is
// reported through overflow and replaced by "#" by the caller.
struct BoundedText {
    char* dst;
    int limit;
    int pos = 0;
    bool overflow = false;

    void Put(char c) {
        if (pos < limit) {
            dst[pos++] = c;
        } else {
            overflow = true;
        }
    }
    void Repeat(char c, int n) {
        for (int k = 0; k < n; ++k) Put(c);
    }
};

enum class FormKind { Significant, Fixed, Exponent, Scaled, IntegerBase, Fraction };

uint64_t PowerOfTenInteger(int n) {
    uint64_t result = 1;
    for (int k = 0; k < n; ++k) result *= 10;
    return result;
}

// The digits of the budget from the 15-digit mantissa m: q is the integer
// of the first `count` digits (count <= 17; none for count <= 0) and r the
// fraction of one unit of the last of them.
void TakeDigits(long double m, int count, uint64_t* q, long double* r) {
    const long double integral = std::floor(m);
    const long double fraction = m - integral;
    const uint64_t whole = static_cast<uint64_t>(integral);
    if (count <= 0) {
        *q = 0;
        *r = m / PowerOfTenExtended(15 - count);
    } else if (count <= 15) {
        const uint64_t unit = PowerOfTenInteger(15 - count);
        *q = whole / unit;
        *r = (static_cast<long double>(whole % unit) + fraction) / static_cast<long double>(unit);
    } else {
        const uint64_t scale = PowerOfTenInteger(count - 15);
        const long double scaledFraction = fraction * static_cast<long double>(scale);
        const long double fractionDigits = std::floor(scaledFraction);
        *q = whole * scale + static_cast<uint64_t>(fractionDigits);
        *r = scaledFraction - fractionDigits;
    }
}

// Count of digits in the binary exponent of |x| (|x| = f * 2^E, f in
// [0.5, 1)) for bases 16, 8 and 2.
int BinaryDigitCount(double x, int base) {
    int binary = 0;
    std::frexp(x, &binary);
    if (base == 16) return (binary + 3) / 4;
    if (base == 8) return (binary + 2) / 3;
    return binary;
}

// One number being written under its spec: the field's bounds, the form its
// letter chooses with the digit budget, the affixes around the digits, and
// the text, each step a method of its own. The text never passes the
// caller's capacity.
class NumberWriter {
public:
    NumberWriter(const NumberFormatSpec& format, char* text, int textCapacity, int* statusOut, int* writtenOut);
    // Writes x with the status and length, returning the result code.
    int Write(double x);

private:
    // The field filled with "#".
    int NoFit();
    // The form of the letter, its digit budget and working flags; false
    // for a letter that names none.
    bool ChooseForm();
    // The sign, "$", "%" and the parentheses around the digits.
    void ChooseAffixes();
    // The digit budget within the room; false when nothing fits.
    bool PlanBudget(int wanted);
    // Decimal digits, rounded half up on the remainder, in the form chosen;
    // false when they no longer fit once a carry adds a digit.
    bool WriteDecimalDigits(BoundedText& out, int bodyStart);
    // The field filled up to its target after the text's length characters,
    // with the status and length; returns the result code.
    int FillAndFinish(int length);

    const NumberFormatSpec& spec;
    char* dst;
    int capacity;
    int* status;
    int* written;
    int maxLen;
    int fillTarget;
    bool negative = false;
    double magnitude = 0;
    // The 15-digit mantissa and the count of integral digits.
    int e = 1;
    long double mantissa = 0;
    uint32_t flags = 0;
    bool precisionGiven = false;
    int precision = 0;
    bool upperCase = false;
    FormKind kind = FormKind::Significant;
    int nd = 0;
    int base = 10;
    int significantDigits = 1;
    bool exponentForm = false;
    bool significant = false;
    char prefix[2];
    int prefixLength = 0;
    char suffix[2];
    int suffixLength = 0;
    int room = 0;
    int result = kFormatWritten;
    int dropped = 0;
    int exponentDigits = 2;
};

NumberWriter::NumberWriter(const NumberFormatSpec& format, char* text, int textCapacity, int* statusOut,
                           int* writtenOut)
    : spec(format), dst(text), capacity(textCapacity), status(statusOut), written(writtenOut) {
    // Field bounds.
    const int width = spec.width > 0 ? spec.width : 0;
    const int widthTarget = width < capacity ? width : capacity;
    maxLen = capacity;
    fillTarget = widthTarget;
    if (spec.widthRule == '<') {
        if (width > 0) maxLen = widthTarget;
        fillTarget = 0;
    } else if (spec.widthRule == '=') {
        if (width > 0) maxLen = widthTarget;
    }
}

int NumberWriter::Write(double x) {
    // Values that are not finite: blanks.
    if (!std::isfinite(x)) {
        *status = std::isnan(x) ? kFormatStatusNaN : x > 0 ? kFormatStatusPlusInfinity : kFormatStatusMinusInfinity;
        for (int k = 0; k < fillTarget; ++k) dst[k] = ' ';
        if (fillTarget < capacity) dst[fillTarget] = '\0';
        *written = fillTarget;
        return kFormatNotFinite;
    }

    negative = x < 0;
    magnitude = std::fabs(x);
    if (magnitude != 0) mantissa = DecimalMantissaExtended(magnitude, 15, &e);

    if (!ChooseForm()) {
        *status = kFormatStatusBadLetter;
        if (capacity > 0) dst[0] = '\0';
        *written = 0;
        return kFormatBadLetter;
    }
    ChooseAffixes();
    if (prefixLength + suffixLength >= maxLen) return NoFit();
    room = maxLen - prefixLength - suffixLength;
    if (!PlanBudget(nd)) return NoFit();

    BoundedText out{dst, maxLen};
    for (int k = 0; k < prefixLength; ++k) out.Put(prefix[k]);
    const int bodyStart = out.pos;

    if (kind == FormKind::IntegerBase) {
        // Whole numbers in a base, rounded half up.
        DigitsWritten digits = FormatWholeNumberInBase(dst + out.pos, room, magnitude + 0.5, base,
                                                       precisionGiven ? precision : 0,
                                                       precisionGiven ? uint32_t{FmtZeroFill} : uint32_t{0});
        if (digits.written == 0) return NoFit();
        out.pos += digits.written;
    } else if (kind == FormKind::Fraction) {
        // Fractions, with the denominator bounded by the precision.
        double maxDenominator = std::numeric_limits<double>::infinity();
        if (precisionGiven) maxDenominator = precision < 0 ? 1 : PowerOfTen(precision) - 1;
        int fractionLength = 0;
        const uint32_t fractionFlags =
            flags & ~static_cast<uint32_t>(FmtPlusSign | FmtSpaceSign | FmtZeroFill | FmtParenNegative | FmtCurrency |
                                           FmtPercent);
        int fractionResult = FormatFraction(dst + out.pos, room, &fractionLength, magnitude, maxDenominator,
                                            fractionFlags, std::numeric_limits<double>::max());
        if (fractionResult == kFormatNoFit) return NoFit();
        out.pos += fractionLength;
        result = fractionResult;
    } else if (!WriteDecimalDigits(out, bodyStart)) {
        return NoFit();
    }

    // Suffix.
    for (int k = 0; k < suffixLength; ++k) out.Put(suffix[k]);
    if (out.overflow) return NoFit();
    return FillAndFinish(out.pos);
}

int NumberWriter::NoFit() {
    *status = negative ? kFormatStatusNoFitNegative : kFormatStatusNoFitPositive;
    for (int k = 0; k < maxLen; ++k) dst[k] = '#';
    if (maxLen < capacity) dst[maxLen] = '\0';
    *written = maxLen;
    return static_cast<int>(kFormatNoFit);
}

bool NumberWriter::ChooseForm() {
    flags = spec.flags & kFmtCallerFlagMask;
    precisionGiven = spec.precision != kPrecisionNotGiven;
    precision = spec.precision;
    const char letter = spec.letter;
    upperCase = letter >= 'A' && letter <= 'Z';
    const char lower = upperCase ? static_cast<char>(letter - 'A' + 'a') : letter;
    switch (lower) {
        case 'c':
            if (precision < maxLen) maxLen = precision < 0 ? 0 : precision;
            if (fillTarget > maxLen) fillTarget = maxLen;
            flags |= FmtSpaceSign | FmtAlwaysPoint | FmtKeepZeros;
            break;
        case 'z':
            flags |= FmtKeepZeros;
            break;
        case 'g':
            break;
        case 'e':
            kind = FormKind::Exponent;
            break;
        case 'p':
            if (magnitude != 0) e += 2;
            kind = FormKind::Fixed;
            break;
        case 'f':
            kind = FormKind::Fixed;
            break;
        case 's':
            kind = FormKind::Scaled;
            break;
        case 'i': case 'h': case 'o': case 'b':
            kind = FormKind::IntegerBase;
            base = lower == 'i' ? 10 : lower == 'h' ? 16 : lower == 'o' ? 8 : 2;
            break;
        case 'r':
            kind = FormKind::Fraction;
            break;
        default:
            return false;
    }
    if (kind != FormKind::Fraction && precision < 0) precision = 0;
    // A significant form shows at least one digit.
    significantDigits = precision < 1 ? 1 : precision;
    switch (kind) {
        case FormKind::Significant:
            flags |= FmtSignificant;
            nd = significantDigits;
            exponentForm = e <= -4 || e > significantDigits;
            break;
        case FormKind::Exponent:
            nd = precision + 1;
            exponentForm = true;
            flags |= FmtKeepZeros;
            break;
        case FormKind::Fixed:
            nd = precision + e;
            flags |= FmtKeepZeros;
            break;
        case FormKind::Scaled:
            // A scale not given is no scale.
            if (magnitude != 0 && precisionGiven) e += precision;
            nd = e;
            break;
        case FormKind::IntegerBase:
            flags |= FmtIntegerBase;
            nd = base == 10 ? e : BinaryDigitCount(magnitude, base);
            break;
        case FormKind::Fraction:
            flags |= FmtFraction;
            break;
    }
    significant = (flags & FmtSignificant) != 0;
    return true;
}

void NumberWriter::ChooseAffixes() {
    if (negative) {
        prefix[prefixLength++] = (flags & FmtParenNegative) ? '(' : '-';
    } else if (flags & FmtPlusSign) {
        prefix[prefixLength++] = '+';
    } else if (flags & FmtSpaceSign) {
        prefix[prefixLength++] = ' ';
    }
    if (flags & FmtCurrency) prefix[prefixLength++] = '$';
    if (flags & FmtPercent) suffix[suffixLength++] = '%';
    if (flags & FmtParenNegative) suffix[suffixLength++] = negative ? ')' : ' ';
}

bool NumberWriter::PlanBudget(int wanted) {
    exponentDigits = (e <= -99 || e >= 101) ? 3 : 2;
    nd = wanted;
    if (kind == FormKind::IntegerBase || kind == FormKind::Fraction) {
        if (nd < 1) nd = 1;
        return nd <= room;
    }
    int allowed = 0;
    if (exponentForm) {
        allowed = room - exponentDigits - 3;
        if (allowed < 0) return false;
        if (allowed == 0) allowed = 1;
    } else if (e > 0) {
        allowed = room;
        if (flags & FmtThousands) allowed -= (e - 1) / 3;
        if (e < allowed) {
            --allowed;  // the decimal point
        } else if (e > allowed) {
            if (!significant) return false;
            exponentForm = true;
            allowed = room - exponentDigits - 3;
            if (allowed < 0) return false;
            if (allowed == 0) allowed = 1;
        }
    } else {
        allowed = room + e - 2;  // "0." and the zeros after the point
        if (allowed == 0 && e == -3 && significant) {
            exponentForm = true;
            allowed = 1;
        }
    }
    if (nd > allowed) {
        dropped = nd - allowed;
        nd = allowed;
        result = kFormatFewerDigits;
    }
    return true;
}

bool NumberWriter::WriteDecimalDigits(BoundedText& out, int bodyStart) {
    const char decimalChar = (flags & FmtDecimalComma) ? ',' : '.';
    const char groupChar = (flags & FmtDecimalComma) ? '.' : ',';
    int generated = nd < 17 ? nd : 17;
    uint64_t digitValue = 0;
    long double remainder = 0;
    TakeDigits(mantissa, generated, &digitValue, &remainder);
    if (remainder >= 0.5L) {
        ++digitValue;
        remainder -= 1;
        if (digitValue >= PowerOfTenInteger(generated > 0 ? generated : 0)) {
            // The carry ran out of the first digit: "1" and one more
            // integral digit; form and budget are settled again.
            ++e;
            generated = 1;
            digitValue = 1;
            int wanted = nd;
            switch (kind) {
                case FormKind::Significant:
                    exponentForm = e <= -4 || e > significantDigits;
                    wanted = significantDigits;
                    break;
                case FormKind::Exponent: wanted = precision + 1; break;
                case FormKind::Fixed: wanted = precision + e; break;
                case FormKind::Scaled: wanted = e; break;
                default: break;
            }
            if (!PlanBudget(wanted)) return false;
        }
    }
    if (!precisionGiven && result == kFormatFewerDigits) result = kFormatWritten;

    // The digit string without its trailing zeros.
    char digits[24];
    int digitCount = 0;
    if (generated > 0) {
        for (int k = generated - 1; k >= 0; --k) {
            digits[k] = static_cast<char>('0' + digitValue % 10);
            digitValue /= 10;
        }
        digitCount = generated;
    }
    while (digitCount > 0 && digits[digitCount - 1] == '0') --digitCount;
    if (result == kFormatFewerDigits && dropped > 0 && !(flags & FmtKeepZeros) && dropped < 24 &&
        std::fabs(remainder) * PowerOfTenExtended(dropped) < 1) {
        result = kFormatWritten;
    }

    const bool keepZeros = (flags & FmtKeepZeros) != 0;
    const bool alwaysPoint = (flags & FmtAlwaysPoint) != 0;
    bool pointWritten = false;
    if (exponentForm) {
        // d.ddde+XX
        out.Put(digitCount > 0 ? digits[0] : '0');
        if (digitCount > 1 || (keepZeros && nd > 1)) {
            out.Put(decimalChar);
            for (int k = 1; k < digitCount; ++k) out.Put(digits[k]);
            if (keepZeros) out.Repeat('0', nd - (digitCount > 1 ? digitCount : 1));
        } else if (alwaysPoint && out.pos + 1 + 2 + exponentDigits + suffixLength <= maxLen) {
            out.Put(decimalChar);
        }
        out.Put(upperCase ? 'E' : 'e');
        int shown = e - 1;
        out.Put(shown < 0 ? '-' : '+');
        if (shown < 0) shown = -shown;
        if (exponentDigits == 3) out.Put(static_cast<char>('0' + shown / 100 % 10));
        out.Put(static_cast<char>('0' + shown / 10 % 10));
        out.Put(static_cast<char>('0' + shown % 10));
    } else if (e <= 0) {
        // 0.000ddd
        out.Put('0');
        if (nd > 0) {
            out.Put(decimalChar);
            pointWritten = true;
            out.Repeat('0', -e);
            for (int k = 0; k < digitCount; ++k) out.Put(digits[k]);
            if (keepZeros) out.Repeat('0', nd - digitCount);
        } else if (keepZeros && e < nd) {
            out.Put(decimalChar);
            pointWritten = true;
            out.Repeat('0', nd - e);
        }
    } else {
        // ddd,ddd.ddd
        for (int k = 0; k < e; ++k) {
            if ((flags & FmtThousands) && k > 0 && (e - k) % 3 == 0) out.Put(groupChar);
            out.Put(k < digitCount ? digits[k] : '0');
        }
        if (nd > e && (digitCount > e || keepZeros)) {
            out.Put(decimalChar);
            pointWritten = true;
            for (int k = e; k < digitCount; ++k) out.Put(digits[k]);
            if (keepZeros) out.Repeat('0', nd - (digitCount > e ? digitCount : e));
        }
    }
    // A whole number keeps its point under FmtAlwaysPoint while there is
    // room; a grouped one gets none.
    if (!exponentForm && !pointWritten && alwaysPoint && !(flags & FmtThousands) && out.pos - bodyStart < room) {
        out.Put(decimalChar);
    }
    return true;
}

int NumberWriter::FillAndFinish(int length) {
    // Fill up to the target.
    if (length < fillTarget) {
        const int gap = fillTarget - length;
        if (flags & FmtPadRight) {
            for (int k = length; k < fillTarget; ++k) dst[k] = ' ';
        } else {
            const bool zeroFill = (flags & FmtZeroFill) != 0;
            const int moveFrom = zeroFill ? prefixLength : 0;
            for (int k = length - 1; k >= moveFrom; --k) dst[k + gap] = dst[k];
            for (int k = moveFrom; k < moveFrom + gap; ++k) dst[k] = zeroFill ? '0' : ' ';
        }
        length = fillTarget;
    }

    // Done.
    if (length < capacity) dst[length] = '\0';
    *written = length;
    *status = kFormatStatusWritten;
    return result;
}

}  // namespace

int FormatDoubleCore(double x, const NumberFormatSpec& spec, char* dst, int capacity, int* status, int* written) {
    int statusStore = 0;
    int writtenStore = 0;
    if (!status) status = &statusStore;
    if (!written) written = &writtenStore;
    if (capacity < 0) capacity = 0;
    NumberWriter writer(spec, dst, capacity, status, written);
    return writer.Write(x);
}
