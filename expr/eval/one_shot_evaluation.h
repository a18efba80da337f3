// Texts evaluated once as numbers (option values, arguments, dialog fields
// that take an expression), and a formula solved for the one series value
// that makes its residual zero.
#pragma once

class RPNequation;
class nobject;

// The formula text evaluated once at the first observation of the current
// page's sample (0 without a page), in checked mode. NA for an empty text or
// with an error pending; a compile error stays pending. usesData, when
// given, tells whether the text reads series, samples or groups.
double EvaluateTextAsNumber(const char* text, int* usesData = nullptr);
// Digits with an optional sign are converted directly; anything else is
// evaluated and floored. 0 on any failure; a value outside the 32-bit range
// gives 0 with error 65.
int EvaluateTextAsInteger(const char* text, int* usesData = nullptr);

// Moves the value of the series at obs (NA counts as 0 to start from) to
// where the equation's slot-0 series minus its formula is zero, by
// bracketing and Brent's method (errors 1007 and 1031 on failure). The
// series must be the one the equation reads where the value matters.
void SolveForValue(RPNequation* equation, nobject* series, int obs);
