// The built-in function table and the elementary function bodies.
#include "expr/eval/builtin_functions.h"

#include <cmath>

#include "core/numbers/checked_math.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_code.h"
#include "stats/distributions/special/normal_family.h"

double FormulaLog(double x) {
    if (IsMissing(x)) return NA;
    if (x > 0) return std::log(x);
    // Through the checked road only off the fast path, so that the error
    // code and its precedence are the math-error rule's.
    return CheckedLog(x);
}

double FormulaExp(double x) {
    if (IsMissing(x)) return NA;
    double r = std::exp(x);
    if (std::isinf(r)) return CheckedExp(x);
    return r;
}

double FormulaSqrt(double x) {
    if (IsMissing(x)) return NA;
    if (x >= 0) return std::sqrt(x);
    return CheckedSqrt(x);
}

double FormulaPow(double a, double b) {
    if (IsMissing(a) || IsMissing(b)) return NA;
    // x^2 is exact as one product, and the commonest power in formulas.
    if (b == 2.0) return a * a;
    double r = std::pow(a, b);
    if (std::isfinite(r) && (a > 0 || b == std::floor(b))) return r;
    return CheckedPow(a, b);
}

double FormulaDivide(double a, double b) {
    if (IsMissing(b)) return NA;
    if (b == 0) {
        SetError(kErrorDivisionByZero);
        return NA;
    }
    if (IsMissing(a)) return NA;
    return a / b;
}

namespace {

inline bool Missing(const double* a, int n) {
    for (int i = 0; i < n; ++i)
        if (IsMissing(a[i])) return true;
    return false;
}

double BodyLog(const double* a) { return FormulaLog(a[0]); }
double BodySqr(const double* a) { return FormulaSqrt(a[0]); }
double BodyAbs(const double* a) { return IsMissing(a[0]) ? NA : std::fabs(a[0]); }
double BodyExp(const double* a) { return FormulaExp(a[0]); }
double BodySin(const double* a) { return Missing(a, 1) ? NA : CheckedSin(a[0]); }
double BodyCos(const double* a) { return Missing(a, 1) ? NA : CheckedCos(a[0]); }
double BodyAsin(const double* a) { return Missing(a, 1) ? NA : CheckedAsin(a[0]); }
double BodyAcos(const double* a) { return Missing(a, 1) ? NA : CheckedAcos(a[0]); }
double BodyTan(const double* a) { return Missing(a, 1) ? NA : CheckedTan(a[0]); }
double BodyAtan(const double* a) { return Missing(a, 1) ? NA : CheckedAtan(a[0]); }
double BodyFloor(const double* a) { return Missing(a, 1) ? NA : std::floor(a[0]); }
double BodyCeil(const double* a) { return Missing(a, 1) ? NA : std::ceil(a[0]); }
double BodyIsNA(const double* a) { return IsMissing(a[0]) ? 1.0 : 0.0; }
// Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
double BodyRound(const double* a) {
    if (Missing(a, 1)) return NA;
    return a[0] >= 0 ? std::floor(a[0] + 0.5) : std::ceil(a[0] - 0.5);
}
double BodyInv(const double* a) {
    if (a[0] == 0) {
        SetError(kErrorDivisionByZero);
        return NA;
    }
    return Missing(a, 1) ? NA : 1.0 / a[0];
}
double BodyCnorm(const double* a) { return Missing(a, 1) ? NA : NormalCdf(a[0], 0); }
double BodyDnorm(const double* a) { return Missing(a, 1) ? NA : NormalDensity(a[0]); }
double BodyQnorm(const double* a) { return Missing(a, 1) ? NA : NormalQuantile(a[0]); }
double BodyLog10(const double* a) { return Missing(a, 1) ? NA : CheckedLog10(a[0]); }
double BodyNan(const double* a) { return IsMissing(a[0]) ? a[1] : a[0]; }
// The remainder of a / b with the sign of a.
double BodyModulus(const double* a) {
    if (Missing(a, 2)) return NA;
    if (a[1] == 0) {
        SetError(kErrorDivisionByZero);
        return NA;
    }
    return std::fmod(a[0], a[1]);
}
// log(x) / log(b) with the interpreter's errors: 64 for x <= 0, 194 "for base
// of logarithm" for b <= 1.
double BodyLogx(const double* a) {
    if (Missing(a, 2)) return NA;
    if (a[0] <= 0) {
        SetError(kErrorLogNonPositive);
        return NA;
    }
    if (a[1] <= 1) {
        SetErrorWithChars(kErrorInvalidArgument, "", "for base of logarithm");
        return NA;
    }
    return std::log(a[0]) / std::log(a[1]);
}
// log(a) / log(b), the inverse of a power: error 61 for a <= 0 or b <= 0.
double BodyLogBase(const double* a) {
    if (Missing(a, 2)) return NA;
    if (a[0] <= 0 || a[1] <= 0) {
        SetError(kErrorIllegalFunctionCall);
        return NA;
    }
    return std::log(a[0]) / std::log(a[1]);
}
double BodyRpow(const double* a) { return FormulaPow(a[1], a[0]); }

constexpr BuiltinFunction kFunctions[] = {
    {OP_LOG, "LOG", 1, BodyLog},           {OP_SQR, "SQR", 1, BodySqr},
    {OP_ABS, "ABS", 1, BodyAbs},           {OP_EXP, "EXP", 1, BodyExp},
    {OP_SIN, "SIN", 1, BodySin},           {OP_COS, "COS", 1, BodyCos},
    {OP_ASIN, "@ASIN", 1, BodyAsin},       {OP_ACOS, "@ACOS", 1, BodyAcos},
    {OP_TAN, "@TAN", 1, BodyTan},          {OP_ATAN, "@ATAN", 1, BodyAtan},
    {OP_FLOOR, "@FLOOR", 1, BodyFloor},    {OP_CEIL, "@CEIL", 1, BodyCeil},
    {OP_CEILING, "@CEILING", 1, BodyCeil}, {OP_ISNA, "@ISNA", 1, BodyIsNA},
    {OP_ROUND, "@ROUND", 1, BodyRound},    {OP_INV, "@INV", 1, BodyInv},
    {OP_CNORM, "@CNORM", 1, BodyCnorm},    {OP_DNORM, "@DNORM", 1, BodyDnorm},
    {OP_QNORM, "@QNORM", 1, BodyQnorm},    {OP_LOG10, "@LOG10", 1, BodyLog10},
    {OP_RPOW, "^", 2, BodyRpow},           {OP_LOG_BASE, "@LOGBASE", 2, BodyLogBase},
    {OP_NAN, "@NAN", 2, BodyNan},          {OP_MODULUS, "@MODULUS", 2, BodyModulus},
    {OP_MOD, "@MOD", 2, BodyModulus},      {OP_LOGX, "@LOGX", 2, BodyLogx},
};

// One slot per number of the opcode range, filled from kFunctions once.
struct FunctionIndex {
    const BuiltinFunction* entries[kLastOpcode - kFirstOpcode + 1] = {};
    constexpr FunctionIndex() {
        for (const BuiltinFunction& f : kFunctions) entries[f.opcode - kFirstOpcode] = &f;
    }
};
constexpr FunctionIndex kIndex;

}  // namespace

const BuiltinFunction* FindBuiltinFunction(int32_t opcode) {
    if (opcode < kFirstOpcode || opcode > kLastOpcode) return nullptr;
    return kIndex.entries[opcode - kFirstOpcode];
}

bool IsKnownOpcode(int32_t op) {
    switch (op) {
#define RPN_OPCODE(number, name, operandWords, fast) case number:
#include "expr/eval/rpn_opcodes.def"
#undef RPN_OPCODE
        return true;
    default:
        return false;
    }
}
