// The C library's math functions wrapped so that a domain error, a pole,
// an overflow or a loss of precision gives NA and the error code the system
// reports for it (underflow gives 0 and no error), in place of the
// math-error hook that the C library on this platform does not call.
#pragma once

double CheckedLog(double x);
double CheckedLog10(double x);
double CheckedSqrt(double x);
double CheckedExp(double x);
double CheckedPow(double x, double y);
double CheckedSin(double x);
double CheckedCos(double x);
double CheckedTan(double x);
double CheckedAsin(double x);
double CheckedAcos(double x);
double CheckedAtan(double x);
double CheckedSinh(double x);
double CheckedCosh(double x);
double CheckedTanh(double x);

// Runs a function of one or two arguments under the floating-point
// exception flags and turns a raised exception into the system's result and
// error code; the name is the C library's (it names the function in the
// message).
double CallCheckedMath1(const char* name, double (*function)(double), double x);
double CallCheckedMath2(const char* name, double (*function)(double, double), double x, double y);
