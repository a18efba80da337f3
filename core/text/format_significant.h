// Short display text of a number with a given count of significant digits.
#pragma once

class vstring;

// A temporary text of x with at most |digits| significant digits (1 to 17;
// a negative count -d means d as well), trailing zeros of the fraction
// dropped, no blanks around it; "NA" for a missing value.
vstring& FormatSignificant(double x, int digits);
