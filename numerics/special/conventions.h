// What every special function and distribution routine shares: the argument
// checks with their error codes, log(1 + x), and (from the core) the
// elementary functions that report a failure through the error channel.
//
// A routine returns NA on failure and never a reason code. A missing input
// (any NaN or infinity) gives NA with no code; 603 and 605 are set only when
// no error is pending, while 606 replaces a pending code.
#pragma once

#include "core/numbers/checked_math.h"
#include "core/numbers/na.h"

// The largest argument of exp whose result is still a normal double, and
// the bound below which exp is treated as 0.
constexpr double kExpOverflowBound = 709.0;
constexpr double kExpUnderflowBound = -708.0;

// True ("bad") when x is missing, or when x <= 0 (error 603 when no error
// is pending); false when x > 0.
bool CheckPositiveArg(double x);
// True when x is missing (no code), x < 0 (603 when no error is pending),
// or, with wholeRequired, x is not whole (606 whatever is pending).
bool CheckNonNegativeArg(double x, int wholeRequired);
// True when p is missing (no code) or outside [0, 1] (605 when no error is
// pending).
bool CheckProbabilityArg(double p);
inline bool IsMissingSum(double a, double b) { return IsMissing(a + b); }

// log(1 + x): a rational form for |x| <= 0.375, the library logarithm
// otherwise (so x <= -1 gives NA with error 64). A missing x is returned.
double LogOnePlus(double x);

// The checked elementary functions are the core's (checked_math.h): a
// failing call returns NA and, when no error is pending, sets 64 (log of a
// non-positive number), 67 (square root of a negative number), 471
// (negative number to a non-integer power), 60 (overflow) or 68 with the
// function's name; an underflow gives 0 silently; NaN gives NA with no code.
// An infinite argument is a number to them (CheckedLog(inf) is inf,
// CheckedExp(-inf) is 0), so a routine that means an infinity as missing
// tests it before the call.
