// Element-wise distribution functions of matrix objects: the functions by
// code through the distributions library's dispatch (or a test's stand-in
// table), the derivative of the incomplete beta directly.
#include "matrix/functions/element_functions.h"

#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/functions/distribution_functions.h"
#include "numerics/dispatch/distribution_dispatch.h"
#include "numerics/special/beta_family.h"

namespace {

// The table of the innermost DistributionFunctionStandIn; null: the dispatch.
const DistributionFunctionTable* standIn = nullptr;

// Error 127 for every parameter whose shape differs from the target's;
// true when all agree.
bool ShapesAgree(const MatrixElements& target, std::initializer_list<const MatrixElements*> parameters) {
    // The loop goes on after a mismatch so that each wrong parameter raises its own error; the
    // flag keeps the verdict until the end.
    bool agree = true;
    for (const MatrixElements* parameter : parameters)
        if (parameter->columns != target.columns || parameter->rows != target.rows) {
            SetError(kErrorSizesDoNotMatch);
            agree = false;
        }
    return agree;
}

// True means refused: the error is set and the caller must return before it writes to the target.
bool RefuseUnlessBetaDerivative(int code) {
    if (code == kBetaIncDerCode) return false;
    std::string detail = "distribution " + std::to_string(code);
    SetErrorWithChars(kErrorBadDistribution, "", detail.c_str());
    return true;
}

}  // namespace

DistributionFunctionStandIn::DistributionFunctionStandIn(const DistributionFunctionTable& table)
    : table_(table), previous_(standIn) {
    // The pointer refers to this object's own copy of the table, so the caller's table may go
    // away, but the object must stay where it is. The initialiser list has already saved the old
    // pointer in previous_; setting standIn earlier would lose it.
    standIn = &table_;
}
DistributionFunctionStandIn::~DistributionFunctionStandIn() { standIn = previous_; }

// A table in place shuts out the dispatch completely: a null entry yields NA with no error raised
// here, and the real function is not tried as a fallback. The other four evaluators follow the
// same pattern.
double EvalDistFunction0(int code) {
    if (standIn) return standIn->Eval0 ? standIn->Eval0(code) : NA;
    return DistributionFunction0(code);
}
double EvalDistFunction1(int code, double a) {
    if (standIn) return standIn->Eval1 ? standIn->Eval1(code, a) : NA;
    return DistributionFunction1(code, a);
}
double EvalDistFunction2(int code, double a, double b) {
    if (standIn) return standIn->Eval2 ? standIn->Eval2(code, a, b) : NA;
    return DistributionFunction2(code, a, b);
}
double EvalDistFunction3(int code, double a, double b, double c) {
    if (standIn) return standIn->Eval3 ? standIn->Eval3(code, a, b, c) : NA;
    return DistributionFunction3(code, a, b, c);
}
double EvalDistFunction4(int code, double a, double b, double c, double d) {
    if (standIn) return standIn->Eval4 ? standIn->Eval4(code, a, b, c, d) : NA;
    return DistributionFunction4(code, a, b, c, d);
}

// The target is const only as a description of the object; the doubles its data pointer leads to
// are overwritten. A set mode passes the element itself as an extra first argument, which is why
// it calls the evaluator with one argument more. With mode clear the function is called anew for
// each element, so random draws differ between elements.
void ElementFunctions::ApplyFunction0(const MatrixElements& target, int mode, int code) {
    if (ErrorPending()) return;
    // For a symmetric target this covers each off-diagonal pair once, so the result stays
    // symmetric even for random draws.
    const int64_t n = target.StoredCount();
    for (int64_t k = 0; k < n; ++k)
        target.data[k] = mode ? EvalDistFunction1(code, target.data[k]) : EvalDistFunction0(code);
}

// With mode set and x = 2, an element 0.5 becomes EvalDistFunction2(code, 0.5, 2); with mode clear
// it becomes EvalDistFunction1(code, 2), whatever it held before.
void ElementFunctions::ApplyFunction1(const MatrixElements& target, int mode, double x, int code) {
    if (ErrorPending()) return;
    const int64_t n = target.StoredCount();
    for (int64_t k = 0; k < n; ++k)
        target.data[k] = mode ? EvalDistFunction2(code, target.data[k], x) : EvalDistFunction1(code, x);
}

void ElementFunctions::ApplyFunction2(const MatrixElements& target, int mode, double x, double y, int code) {
    if (ErrorPending()) return;
    const int64_t n = target.StoredCount();
    for (int64_t k = 0; k < n; ++k)
        target.data[k] = mode ? EvalDistFunction3(code, target.data[k], x, y) : EvalDistFunction2(code, x, y);
}

void ElementFunctions::ApplyFunctionM(const MatrixElements& target, int mode, const MatrixElements& m, int code) {
    // The pending check stands first so that no shape error is raised on top of an earlier error.
    if (ErrorPending() || !ShapesAgree(target, {&m})) return;
    // Step k reads and writes slot k alone, so a parameter that shares the target's storage still
    // supplies its old value.
    const int64_t n = target.StoredCount();
    for (int64_t k = 0; k < n; ++k)
        target.data[k] = mode ? EvalDistFunction2(code, target.data[k], m.data[k]) : EvalDistFunction1(code, m.data[k]);
}

void ElementFunctions::ApplyFunctionM1(const MatrixElements& target, int mode, const MatrixElements& m, double y,
                                       int code) {
    if (ErrorPending() || !ShapesAgree(target, {&m})) return;
    const int64_t n = target.StoredCount();
    for (int64_t k = 0; k < n; ++k)
        target.data[k] =
            mode ? EvalDistFunction3(code, target.data[k], m.data[k], y) : EvalDistFunction2(code, m.data[k], y);
}

void ElementFunctions::ApplyFunctionM2(const MatrixElements& target, int mode, const MatrixElements& m, double y,
                                       double z, int code) {
    // With mode set this needs four arguments, which the dispatch knows for code 711 only; other
    // codes work here with mode clear.
    if (ErrorPending() || !ShapesAgree(target, {&m})) return;
    const int64_t n = target.StoredCount();
    for (int64_t k = 0; k < n; ++k)
        target.data[k] = mode ? EvalDistFunction4(code, target.data[k], m.data[k], y, z)
                              : EvalDistFunction3(code, m.data[k], y, z);
}

void ElementFunctions::ApplyFunctionMN(const MatrixElements& target, int mode, const MatrixElements& m,
                                       const MatrixElements& n, int code) {
    if (ErrorPending() || !ShapesAgree(target, {&m, &n})) return;
    // The name n is taken by the second matrix parameter, hence count. With mode set, target 0.5,
    // m 1 and n 3 at the same k give EvalDistFunction3(code, 0.5, 1, 3).
    const int64_t count = target.StoredCount();
    for (int64_t k = 0; k < count; ++k)
        target.data[k] = mode ? EvalDistFunction3(code, target.data[k], m.data[k], n.data[k])
                              : EvalDistFunction2(code, m.data[k], n.data[k]);
}

void ElementFunctions::ApplyFunctionMN1(const MatrixElements& target, int mode, const MatrixElements& m,
                                        const MatrixElements& n, double z, int code) {
    if (ErrorPending() || !ShapesAgree(target, {&m, &n})) return;
    const int64_t count = target.StoredCount();
    for (int64_t k = 0; k < count; ++k)
        target.data[k] = mode ? EvalDistFunction4(code, target.data[k], m.data[k], n.data[k], z)
                              : EvalDistFunction3(code, m.data[k], n.data[k], z);
}

void ElementFunctions::ApplyBetaIncDer(const MatrixElements& target, double x, double y, double z, int code) {
    if (ErrorPending() || RefuseUnlessBetaDerivative(code)) return;
    // The derivative type is the integer part of z; a missing z gives NA.
    const bool typeMissing = IsMissing(z);
    // Truncation goes towards zero: 2.9 gives 2 and -0.5 gives 0. The 0 for a missing z merely
    // avoids converting an NA to int, which is undefined; the loop never uses it.
    const int type = typeMissing ? 0 : static_cast<int>(std::trunc(z));
    const int64_t n = target.StoredCount();
    for (int64_t k = 0; k < n; ++k)
        target.data[k] = typeMissing ? NA : BetaCdfDerivative(target.data[k], x, y, type);
}

void ElementFunctions::ApplyBetaIncDerMMM(const MatrixElements& target, const MatrixElements& m,
                                          const MatrixElements& n, const MatrixElements& o, int code) {
    // The order of the tests decides which error appears: with both a wrong shape and a wrong
    // code, only the shape error is raised, because the code is not looked at.
    if (ErrorPending() || !ShapesAgree(target, {&m, &n, &o}) || RefuseUnlessBetaDerivative(code)) return;
    const int64_t count = target.StoredCount();
    for (int64_t k = 0; k < count; ++k)
        target.data[k] = EvalDistFunction4(code, target.data[k], m.data[k], n.data[k], o.data[k]);
}
