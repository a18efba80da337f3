// The elementary functions over many values through the C library's vector
// math (several values to an instruction), for the values at which the
// one-value function raises no error; every other case is the caller's.
#pragma once

// The functions that have a vector form.
enum class VectorMathKind { kSin, kCos, kTan, kAsin, kAcos, kAtan, kExp, kLog, kLog10 };

// out[i] = f(x[i]) for n values through the vector form, true when every
// value is a NaN (giving NA) or lies in the function's ordinary range:
// finite, inside the domain, neither subnormal nor giving an overflow or a
// subnormal result. There the one-value C library function raises no error
// and the vector form is within 4 units in the last place of it (and equal
// where the answer is exact, as sin 0 or log10 1). False, with out
// unchanged, when some value lies outside that range or there is no vector
// form (the processor has neither AVX2 nor AVX-512, or the C library has
// no libmvec), so that the caller takes its one-value road. out may be
// x. The floating-point flags are left as they were found.
bool VectorMathOrdinary(VectorMathKind kind, const double* x, double* out, int n);

// The widest vector form used, in doubles: 8 with AVX-512, 4 with AVX2, 1
// for none (VectorMathOrdinary then always declines). `widest` caps it,
// for comparing the forms on one processor; the previous cap is returned.
// The default is the processor's widest.
int LimitVectorMathWidth(int widest);
// The width in use, after the cap.
int VectorMathWidth();
