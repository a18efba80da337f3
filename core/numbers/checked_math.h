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
// The function of n values under one clearing and one test of the
// floating-point flags, for a loop over a vector: out[i] is what
// CallCheckedMath1 gives for x[i] whenever the answer is true. False when a
// flag was raised that may stand for an error of one of the values: out is
// then written but not to be used, and the caller takes the values one at a
// time through CallCheckedMath1, which sets the error. Never sets an error
// itself; the flags are left clear either way.
bool CallCheckedMathMany(double (*function)(double), const double* x, double* out, int n);
