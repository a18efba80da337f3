// The canonical spacing of a formula's text, so that specifications written
// with any spacing read and compare alike.
#pragma once

#include "core/text/vstring.h"

// A copy of the text with one blank on each side of "*", ",", "/" and "=",
// of "+" and "-" used as operators, and runs of blanks collapsed to one.
// Left alone: "=" after "<" or ">" (so "<=" and ">=" stay one operator), a
// sign right after "(" (ignoring blanks), the sign of a number's exponent
// ("1.5E-3"), and everything inside double quotes. No blank is put before
// the first character of the result.
vstring NormalizeFormulaSpacing(const char* text);
