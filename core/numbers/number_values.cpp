// Numbers assigned to texts and temporaries, and read back from them.
#include "core/numbers/number_values.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/numbers/na.h"
#include "core/numbers/number_format.h"
#include "core/numbers/number_format_spec.h"
#include "core/numbers/number_parse.h"
#include "core/numbers/number_text.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"

namespace {

// Turns doubles into text and texts back into doubles, leaving the digit work to the formatting
// and parsing cores. Results returned by reference sit in a text from NextTempString, while the
// Assign functions fill the caller's text. FormatValue and FormatValueLong differ only in the
// buffer they hand to FormatValueInto, which does the shared work. A missing value becomes "NA"
// there, and both readers recognise that text.
constexpr int kSmallFieldCharacters = 32;
constexpr int kLongestNumericText = 999;

bool IsCWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

vstring& FormatValueInto(double x, const char* formatText, char* buffer, int capacity) {
    vstring& result = NextTempString();
    if (IsMissing(x)) {
        result = "NA";
        return result;
    }
    const char* text = formatText && *formatText ? formatText : "g.10";
    NumberFormatSpec spec;
    if (!ParseNumberFormatSpec(text, spec) || spec.letter == 0) {
        SetErrorWithChars(kErrorBadNumberFormat, "", text);
        result.Clear();
        return result;
    }
    int written = 0;
    int code = FormatDoubleCore(x, spec, buffer, capacity, nullptr, &written);
    if (code == kFormatWritten || code == kFormatNoFit || code == kFormatFewerDigits) {
        result.AssignFromBytes(buffer, written);
    } else {
        result.Clear();
    }
    return result;
}

}  // namespace

void AssignFormattedNumber(vstring& text, double x, double spec, unsigned flags) {
    text = FormatNumberText(x, spec, flags);
}

void AssignNumber(vstring& text, double x, int digits) { text = FormatNumberDigits(x, digits, 0); }

double ToNumber(const vstring& text) {
    if (text.EqualsChars("NA")) return NA;
    return ConvertDecimalText(text.c_str(), nullptr);
}

bool IsNumericText(const char* chars) {
    if (!chars) return false;
    const char* p = chars;
    while (IsCWhiteSpace(*p)) ++p;
    // p[1] is read only once p[0] is an N, so an empty text is not read past its terminator. "NAB"
    // falls through to the parser.
    if ((p[0] == 'N' || p[0] == 'n') && (p[1] == 'A' || p[1] == 'a')) {
        const char* rest = p + 2;
        while (IsCWhiteSpace(*rest)) ++rest;
        if (*rest == 0) return true;
    }
    // Leading white space does not count towards the limit, but trailing white space does.
    int length = static_cast<int>(std::strlen(p));
    if (length == 0 || length > kLongestNumericText) return false;
    NumberFormatSpec spec;
    spec.letter = 'c';
    spec.flags = 0;
    spec.width = 0;
    spec.precision = kPrecisionNotGiven;
    // Starting as missing and failed makes a parse that stores nothing count as no number.
    double value = NA;
    bool failed = true;
    int code = ParseNumberText(spec, p, length, nullptr, &value, &failed);
    return !failed && code == kParseRead && !IsMissing(value);
}

vstring& FormatValue(double x, const char* formatText) {
    char buffer[kSmallFieldCharacters + 1];
    return FormatValueInto(x, formatText, buffer, kSmallFieldCharacters);
}

vstring& FormatValueLong(double x, const char* formatText) {
    return FormatValueInto(x, formatText, GetThreadTextBuffer(), ScratchBufferSize());
}

vstring& FormatDecimals(double x, int n) {
    double code = 0;
    if (n >= 0) {
        // The tenths of the code carry the decimals, so n = 2 gives 10.2. Without the cap, n = 10
        // would give 11 and change the whole part.
        if (n > 9) n = 9;
        code = 10 + n / 10.0;
    } else {
        code = n;
    }
    vstring& result = NextTempString();
    result = FormatNumberText(x, code, 0);
    result.Trim();
    return result;
}

NumberFormatSpec NumberFormatSpecFromText(const char* text) {
    NumberFormatSpec spec;
    // Letter 0 marks failure whatever the parser stored before it gave up. Null is read as the
    // empty text here, not as g.10.
    if (!ParseNumberFormatSpec(text ? text : "", spec)) spec.letter = 0;
    return spec;
}
