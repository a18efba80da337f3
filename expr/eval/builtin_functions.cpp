// The built-in function table and the elementary function bodies.
#include "expr/eval/builtin_functions.h"

#include <cmath>
#include <initializer_list>

#include "core/numbers/checked_math.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_code.h"
#include "numerics/continuous/closed_form_distributions.h"

// Computes the elementary functions of formulas and maps an opcode to the table row that
// implements it. The Formula functions hold the arithmetic; the Body functions adapt it, or a
// checked math or distribution routine, to one calling form, an array of doubles. The elementary
// table pairs those bodies with opcodes and signatures, and FindBuiltinFunction merges it with the
// other families' tables into one index on its first call. Domain failures found here set the
// current error and return NA, so a caller has to look at the error state to tell them from a
// missing operand.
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
    // An overflow shows up as infinity, for instance x = 1000; only then is the value worked out
    // again by CheckedExp. Underflow to zero is returned as it is.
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
    // A finite result is taken directly only for a positive base or a whole exponent: (-2)^3
    // returns -8 here. (-8)^0.5 is NaN and 0^0.5 has a base that is not positive, so both go
    // through CheckedPow.
    if (std::isfinite(r) && (a > 0 || b == std::floor(b))) return r;
    return CheckedPow(a, b);
}

double FormulaDivide(double a, double b) {
    // The divisor is tested before the dividend, so the order decides the outcome: NA / 0 raises
    // the division error, while 0 / NA is a plain NA.
    if (IsMissing(b)) return NA;
    if (b == 0) {
        SetError(kErrorDivisionByZero);
        return NA;
    }
    if (IsMissing(a)) return NA;
    return a / b;
}

namespace {

// Bodies call this before reading their arguments; n has to match the number of argument letters
// in the row's signature.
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
double BodyLog10(const double* a) { return Missing(a, 1) ? NA : CheckedLog10(a[0]); }
// The second argument is returned untested, so the result is still NA when both are missing.
double BodyNan(const double* a) { return IsMissing(a[0]) ? a[1] : a[0]; }
// The remainder of a / b with the sign of a.
double BodyModulus(const double* a) {
    if (Missing(a, 2)) return NA;
    if (a[1] == 0) {
        SetError(kErrorDivisionByZero);
        return NA;
    }
    // fmod truncates the quotient toward zero: -7 and 3 give -1, and 7 and -3 give 1.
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
    // A base between 0 and 1 is refused here although BodyLogBase accepts it, so the two bodies
    // are not interchangeable.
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
// The operands arrive in reverse, exponent first: arguments 2 and 5 give 5^2 = 25.
double BodyRpow(const double* a) { return FormulaPow(a[1], a[0]); }

double BodyCloglog(const double* a) { return ExtremeCdf(a[0]); }
double BodyLogit(const double* a) { return LogisticCdf(a[0]); }

// The letters after "d_" must agree with the elements the body reads, since SignatureArity counts
// them. The two rows ending in true are those whose bodies can turn a missing argument into a
// valid value.
constexpr BuiltinFunction kElementary[] = {
    {OP_LOG, "d_d", BodyLog, nullptr},
    {OP_SQR, "d_d", BodySqr, nullptr},
    {OP_ABS, "d_d", BodyAbs, nullptr},
    {OP_EXP, "d_d", BodyExp, nullptr},
    {OP_SIN, "d_d", BodySin, nullptr},
    {OP_COS, "d_d", BodyCos, nullptr},
    {OP_ASIN, "d_d", BodyAsin, nullptr},
    {OP_ACOS, "d_d", BodyAcos, nullptr},
    {OP_TAN, "d_d", BodyTan, nullptr},
    {OP_ATAN, "d_d", BodyAtan, nullptr},
    {OP_FLOOR, "d_d", BodyFloor, nullptr},
    {OP_CEIL, "d_d", BodyCeil, nullptr},
    {OP_CEILING, "d_d", BodyCeil, nullptr},
    {OP_ISNA, "d_d", BodyIsNA, nullptr, true},
    {OP_ROUND, "d_d", BodyRound, nullptr},
    {OP_LOGIT, "d_d", BodyLogit, nullptr},
    {OP_INV, "d_d", BodyInv, nullptr},
    {OP_CLOGLOG, "d_d", BodyCloglog, nullptr},
    {OP_LOG10, "d_d", BodyLog10, nullptr},
    {OP_RPOW, "d_dd", BodyRpow, nullptr},
    {OP_LOG_BASE, "d_dd", BodyLogBase, nullptr},
    {OP_NAN, "d_dd", BodyNan, nullptr, true},
    {OP_MODULUS, "d_dd", BodyModulus, nullptr},
    {OP_MOD, "d_dd", BodyModulus, nullptr},
    {OP_LOGX, "d_dd", BodyLogx, nullptr},
};

}  // namespace

BuiltinFunctionRows ElementaryFunctionRows() {
    return {kElementary, static_cast<int>(sizeof kElementary / sizeof kElementary[0])};
}

int SignatureArity(const char* signature) {
    int n = 0;
    // Skips the result letter and the underscore, so "d_dd" counts 2; the signature must have at
    // least those two characters.
    for (const char* p = signature + 2; *p; ++p) ++n;
    return n;
}

namespace {

// One slot per number of the opcode range, filled from the family tables
// once.
struct FunctionIndex {
    // Codes without a row in any family stay null.
    const BuiltinFunction* entries[kLastOpcode - kFirstOpcode + 1] = {};
    FunctionIndex() {
        // Stores the address of each row, so the tables must outlive the index. Every row's opcode
        // must lie between kFirstOpcode and kLastOpcode, as it is used as a subscript without a
        // test; if two rows share a code, the later one wins.
        for (BuiltinFunctionRows family :
             {ElementaryFunctionRows(), DistributionFunctionRows(), StringFunctionRows(), WindowFunctionRows(),
              RandomDrawFunctionRows(), DateFunctionRows()})
            for (int i = 0; i < family.count; ++i) entries[family.rows[i].opcode - kFirstOpcode] = &family.rows[i];
    }
};

}  // namespace

const BuiltinFunction* FindBuiltinFunction(int32_t opcode) {
    static const FunctionIndex index;
    if (opcode < kFirstOpcode || opcode > kLastOpcode) return nullptr;
    // Can be null inside the range too, so callers must test the result.
    return index.entries[opcode - kFirstOpcode];
}

namespace {

// The codes of the rows in their order.
constexpr int kOpcodeCodes[] = {
#define RPN_OPCODE(number, name, operandWords, fast, text) number,
#define RPN_FUNCTION(number, name, text) number,
#include "expr/eval/rpn_opcodes.def"
};
constexpr bool OpcodeRowsAreSortedAndUnique() {
    // Requiring each code to be strictly greater than the one before covers order and uniqueness
    // in one pass: 5, 5 fails just as 6, 5 does.
    for (size_t i = 1; i < sizeof kOpcodeCodes / sizeof kOpcodeCodes[0]; ++i)
        if (kOpcodeCodes[i - 1] >= kOpcodeCodes[i]) return false;
    return true;
}
static_assert(OpcodeRowsAreSortedAndUnique(), "rpn_opcodes.def: rows must be sorted by code, each code once");

}  // namespace

bool IsKnownOpcode(int32_t op) {
    switch (op) {
// Turns each opcode row into a case label, all sharing the single return below; other codes count
// as known only if a function table has a row for them.
#define RPN_OPCODE(number, name, operandWords, fast, text) case number:
#include "expr/eval/rpn_opcodes.def"
        return true;
    default:
        return FindBuiltinFunction(op) != nullptr;
    }
}
