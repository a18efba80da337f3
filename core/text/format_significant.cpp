// Numbers to text with a bounded count of significant digits.
#include "core/text/format_significant.h"

#include <cstdio>

#include "core/numbers/na.h"
#include "core/text/temp_strings.h"

vstring& FormatSignificant(double x, int digits) {
    vstring& result = NextTempString();
    if (IsMissing(x)) {
        result.AssignFromChars("NA");
        return result;
    }
    if (digits < 0) digits = -digits;
    if (digits < 1) digits = 1;
    if (digits > 17) digits = 17;
    char buffer[64];
    // %g already drops trailing zeros and chooses fixed or exponent form.
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, x == 0 ? 0.0 : x);
    result.AssignFromChars(buffer);
    return result;
}
