// Reader of the text form of number format specifications.
#include "core/numbers/number_format_spec.h"

#include <climits>

namespace {

// Reads a format text in one left-to-right pass with a single pointer. Each optional element is
// tested at one fixed place, sets its flag or field, and moves the pointer only past what matched.
// An element out of order is left standing and makes the final end-of-text test fail. For example,
// 'ft(12.3)' gives letter f, the grouping and parenthesis flags, width 12 and precision 3.
bool IsSpecLetter(char c) {
    switch (c) {
        case 'b': case 'c': case 'e': case 'f': case 'g': case 'h': case 'i':
        case 'o': case 'p': case 'r': case 's': case 'z':
        case 'B': case 'C': case 'E': case 'F': case 'G': case 'H': case 'I':
        case 'O': case 'P': case 'R': case 'S': case 'Z':
            return true;
        default:
            return false;
    }
}

// Reads decimal digits at p; a number too large for an int saturates, which
// no caller can tell from a merely very large width or precision.
int ReadDecimal(const char*& p) {
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        // Clamping after every digit keeps the next multiplication by ten far inside long long,
        // however many digits follow.
        if (value > INT_MAX / 2) value = INT_MAX / 2;
        ++p;
    }
    return static_cast<int>(value);
}

}  // namespace

bool ParseNumberFormatSpec(const char* text, NumberFormatSpec& spec) {
    spec = NumberFormatSpec();
    // A null text reads like an empty one: the default general format, accepted.
    const char* p = text ? text : "";

    bool explicitG = false;
    if (IsSpecLetter(*p)) {
        spec.letter = *p;
        explicitG = (*p == 'g' || *p == 'G');
        ++p;
    } else if (*p == 'y') {
        spec.letter = 'c';
        ++p;
    } else if (*p == 'Y') {
        spec.letter = 'C';
        ++p;
    }

    if (*p == 't' || *p == 'T') {
        spec.flags |= FmtThousands;
        ++p;
    }
    if (*p == '+') {
        spec.flags |= FmtPlusSign;
        ++p;
    } else if (*p == ' ') {
        spec.flags |= FmtSpaceSign;
        ++p;
    }
    bool parenthesis = false;
    if (*p == '(') {
        spec.flags |= FmtParenNegative;
        parenthesis = true;
        ++p;
    }
    if (*p == '$') {
        spec.flags |= FmtCurrency;
        ++p;
    }
    if (*p == '#') {
        spec.flags |= FmtAlwaysPoint;
        ++p;
    }
    if (*p == '<' || *p == '=' || *p == '>') {
        spec.widthRule = *p;
        ++p;
    }
    // Only zeros ahead of the width mean fill: '08' is zero fill with width 8, while the zero in
    // '10' belongs to the width.
    while (*p == '0') {
        spec.flags |= FmtZeroFill;
        ++p;
    }
    spec.width = ReadDecimal(p);
    if (*p == '.') {
        ++p;
        if (*p == '.') {
            spec.flags |= FmtDecimalComma;
            ++p;
        }
        // A point without digits gives precision 0, not "not given", so 'g.' is refused below but
        // '.' alone passes.
        spec.precision = ReadDecimal(p);
        if (explicitG && spec.precision == 0) return false;
    }
    if (*p == '%') {
        spec.flags |= FmtPercent;
        ++p;
    }
    if (parenthesis) {
        if (*p != ')') return false;
        ++p;
    }
    return *p == '\0';
}
