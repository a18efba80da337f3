// The number format specification shared by the number reader and writer:
// its record, its flags and the reader of its text form ('g.10', 'ft(12.3)').
#pragma once

#include <cstdint>

// Flags of NumberFormatSpec. The low 16 bits are the caller's; the bits from
// 0x100000 up are working flags that the reader and writer derive from the
// letter and callers never set.
enum NumberFormatFlag : uint32_t {
    FmtPlusSign = 0x1,            // positive numbers get "+"
    FmtSpaceSign = 0x2,           // positive numbers get a blank for the sign
    FmtParenNegative = 0x4,       // negatives in parentheses, others a trailing blank
    FmtCurrency = 0x8,            // "$" after the sign
    FmtZeroFill = 0x10,           // fill with "0" after sign and "$"
    FmtDecimalComma = 0x20,       // decimal comma, "." groups
    FmtAlwaysPoint = 0x40,        // keep the decimal point with no digits after it
    FmtOrdinal = 0x80,            // digit writers: English ordinal suffix
    FmtBlankAsZero = 0x100,       // reader: a blank inside the digits reads as "0"
    FmtFixedDenominator = 0x200,  // fractions: the maximum denominator itself
    FmtReduceFraction = 0x400,    // fixed-denominator fractions reduced by the gcd
    FmtPercent = 0x1000,          // "%" after the number
    FmtPadRight = 0x2000,         // pad with blanks on the right
    FmtKeepZeros = 0x4000,        // trailing zeros of the digit budget are written
    FmtThousands = 0x8000,        // group separators every three integral digits
    FmtExponent = 0x100000,       // working: exponent form
    FmtIntegerBase = 0x200000,    // working: integer in a base
    FmtFraction = 0x400000,       // working: fraction form
    FmtSignificant = 0x800000,    // working: the budget counts significant digits
};

// The caller's part of the flags.
constexpr uint32_t kFmtCallerFlagMask = 0xFFFF;

// Precision meaning "not given".
constexpr int kPrecisionNotGiven = 999;

// A number format, copied by value.
//   letter     g f e c z p s i h o b r; an upper-case letter writes "E" in
//              exponent form. 0 marks an invalid record for callers that keep one.
//   widthRule  '<' at most width characters, '=' exactly width, '>' (or any
//              other value) at least width, filled up.
//   width      field width, 0 for none.
//   precision  digits; kPrecisionNotGiven when not given.
struct NumberFormatSpec {
    char letter = 'g';
    char widthRule = '>';
    uint32_t flags = 0;
    int width = 0;
    int precision = kPrecisionNotGiven;
};

// Fills spec from its text form: letter, "t", "+" or " ", "(", "$", "#",
// width rule, "0"s, width, "." ["."] precision, "%", ")". A text without a
// letter is general (g). False when the text does not follow the grammar;
// spec is then partly filled and must not be used. Sets no error: callers
// raise their own (1082 "Bad number format").
bool ParseNumberFormatSpec(const char* text, NumberFormatSpec& spec);
