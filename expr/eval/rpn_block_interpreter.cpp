// The interpreter's block dispatch: one pass over the code runs each
// instruction over a block of consecutive observations, so that a long
// sample costs one dispatch per instruction and block rather than per
// observation. It gives the per-observation interpreter's values exactly
// (the same operations in the same order on each observation) and leaves
// every observation whose evaluation would raise an error to it: any lane
// that meets such a condition makes the whole block fail, and the caller
// evaluates that block one observation at a time.
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "expr/eval/window_functions.h"

namespace {

inline double Truth(bool value) { return value ? 1.0 : 0.0; }

// The block cells of the process-wide block stack (formula evaluation never
// nests, as for the cell stack).
std::vector<double>& BlockStorage() {
    static std::vector<double> storage;
    return storage;
}

template <bool Checked>
bool RunBlock(RPNequation* eq, int first, int n, double* out) {
    constexpr int B = kBlockObservations;
    std::vector<double>& storage = BlockStorage();
    const size_t needed = static_cast<size_t>(eq->stackDepth + 1) * B;
    if (storage.size() < needed) storage.resize(needed);
    double* base = storage.data();
    const int32_t* pc = eq->code.data() + kCodeHeaderWords;
    const SeriesSlot* slots = eq->series.data();
    const int limit = eq->observationLimit;
    int sp = -1;
    // Lanes that meet an error condition; a flag word rather than a branch,
    // so that the loops stay vector loops.
    int failed = 0;
    auto cell = [&](int k) { return base + static_cast<size_t>(k) * B; };
    auto load = [&](int32_t slotIndex, double* to) {
        const SeriesSlot& s = slots[slotIndex];
        const int shift = first + s.lag;
        if (!Checked || (shift >= 0 && shift + n <= limit)) {
            const double* from = s.data + shift;
            for (int i = 0; i < n; ++i) to[i] = from[i];
        } else {
            for (int i = 0; i < n; ++i) {
                int t = shift + i;
                to[i] = t >= 0 && t < limit ? s.data[t] : NA;
            }
        }
    };
    // A lane whose LOG argument is no positive number would raise error 64.
    auto logInPlace = [&](double* v) {
        for (int i = 0; i < n; ++i) {
            double x = v[i];
            if (IsMissing(x)) v[i] = NA;
            else if (x > 0) v[i] = std::log(x);
            else failed = 1;
        }
    };
    double series[B];
    for (;;) {
        int32_t op = *pc++;
        switch (op) {
        case OP_PUSH_SERIES:
            load(*pc++, cell(++sp));
            break;
        case OP_PUSH_LOG_SERIES: {
            double* t = cell(++sp);
            load(*pc++, t);
            logInPlace(t);
            break;
        }
        case OP_MULADD_SERIES: {
            load(*pc++, series);
            double* b = cell(sp--);
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) a[i] += b[i] * series[i];
            break;
        }
        case OP_ADD_SERIES: case OP_MUL_SERIES: case OP_DIV_SERIES: {
            load(*pc++, series);
            double* a = cell(sp);
            if (op == OP_ADD_SERIES) for (int i = 0; i < n; ++i) a[i] += series[i];
            else if (op == OP_MUL_SERIES) for (int i = 0; i < n; ++i) a[i] *= series[i];
            else
                for (int i = 0; i < n; ++i) {
                    double b = series[i];
                    failed |= b == 0;
                    a[i] = IsMissing(b) ? NA : a[i] / b;
                }
            break;
        }
        case OP_PUSH_COEF: case OP_PUSH_SCALAR: case OP_PUSH_CONST: {
            double value;
            if (op == OP_PUSH_CONST) {
                value = ReadInlineDouble(pc);
                pc += 2;
            } else {
                value = op == OP_PUSH_COEF ? *eq->coefficientPointers[*pc] : eq->scalarValues[*pc];
                ++pc;
            }
            if (op == OP_PUSH_CONST && *pc == OP_POW && value == 2.0) {
                // x^2 with a literal 2 is one product in place, without a
                // block of twos (NA stays NA: a product of NaNs is NaN).
                ++pc;
                double* a = cell(sp);
                for (int i = 0; i < n; ++i) a[i] *= a[i];
                break;
            }
            double* t = cell(++sp);
            for (int i = 0; i < n; ++i) t[i] = value;
            break;
        }
        case OP_MUL_CONST: {
            double k = ReadInlineDouble(pc);
            pc += 2;
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) a[i] *= k;
            break;
        }
        case OP_ADD_COEF_TIMES_SERIES: case OP_ADD_SCALAR_TIMES_SERIES: {
            double c = op == OP_ADD_COEF_TIMES_SERIES ? *eq->coefficientPointers[pc[0]] : eq->scalarValues[pc[0]];
            load(pc[1], series);
            pc += 2;
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) a[i] += c * series[i];
            break;
        }
        case OP_NEG: {
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) a[i] = -a[i];
            break;
        }
        case OP_LOG:
            logInPlace(cell(sp));
            break;
        case OP_SQR: {
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) {
                double x = a[i];
                if (IsMissing(x)) a[i] = NA;
                else if (x >= 0) a[i] = std::sqrt(x);
                else failed = 1;
            }
            break;
        }
        case OP_ABS: {
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) a[i] = std::fabs(a[i]);
            break;
        }
        case OP_EXP: {
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) {
                double x = a[i];
                if (IsMissing(x)) {
                    a[i] = NA;
                    continue;
                }
                double r = std::exp(x);
                failed |= std::isinf(r);
                a[i] = r;
            }
            break;
        }
        case OP_ADD: case OP_SUB: case OP_RSUB: case OP_MUL: {
            double* b = cell(sp--);
            double* a = cell(sp);
            if (op == OP_ADD) for (int i = 0; i < n; ++i) a[i] += b[i];
            else if (op == OP_SUB) for (int i = 0; i < n; ++i) a[i] -= b[i];
            else if (op == OP_RSUB) for (int i = 0; i < n; ++i) a[i] = b[i] - a[i];
            else for (int i = 0; i < n; ++i) a[i] *= b[i];
            break;
        }
        case OP_DIV: case OP_RDIV: {
            double* b = cell(sp--);
            double* a = cell(sp);
            if (op == OP_DIV) {
                // An NA divisor gives a NaN quotient, which counts as NA as
                // every value with all exponent bits set does.
                for (int i = 0; i < n; ++i) {
                    double den = b[i];
                    failed |= den == 0;
                    a[i] /= den;
                }
            } else {
                for (int i = 0; i < n; ++i) {
                    double den = a[i];
                    failed |= den == 0;
                    a[i] = IsMissing(den) ? NA : b[i] / den;
                }
            }
            break;
        }
        case OP_POW: {
            double* b = cell(sp--);
            double* a = cell(sp);
            int squares = 1;
            for (int i = 0; i < n; ++i) squares &= b[i] == 2.0;
            if (squares) {
                // x^2 is one product (NA stays NA: a product of NaNs is NaN).
                for (int i = 0; i < n; ++i) a[i] *= a[i];
                break;
            }
            for (int i = 0; i < n; ++i) {
                double x = a[i], y = b[i];
                if (IsMissing(x) || IsMissing(y)) {
                    a[i] = NA;
                } else if (y == 2.0) {
                    a[i] = x * x;
                } else {
                    double r = std::pow(x, y);
                    failed |= !(std::isfinite(r) && (x > 0 || y == std::floor(y)));
                    a[i] = r;
                }
            }
            break;
        }
        case OP_MULADD: {
            double* c = cell(sp--);
            double* b = cell(sp--);
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) a[i] += b[i] * c[i];
            break;
        }
        case OP_EQ: case OP_NE: case OP_GT: case OP_LT: case OP_GE: case OP_LE: {
            double* b = cell(sp--);
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) {
                double x = a[i], y = b[i];
                bool missing = IsMissing(x) || IsMissing(y);
                bool truth = op == OP_EQ ? x == y
                             : op == OP_NE ? x != y
                             : op == OP_GT ? x > y
                             : op == OP_LT ? x < y
                             : op == OP_GE ? x >= y
                                           : x <= y;
                a[i] = missing ? NA : Truth(truth);
            }
            break;
        }
        case OP_EQNA: case OP_NEQNA: {
            double* b = cell(sp--);
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) {
                bool na = IsMissing(a[i]), nb = IsMissing(b[i]);
                bool equal = (na && nb) || (!na && !nb && a[i] == b[i]);
                a[i] = Truth(op == OP_EQNA ? equal : !equal);
            }
            break;
        }
        case OP_AND: case OP_OR: {
            double* b = cell(sp--);
            double* a = cell(sp);
            const bool isAnd = op == OP_AND;
            for (int i = 0; i < n; ++i) {
                double x = a[i], y = b[i];
                bool mx = IsMissing(x), my = IsMissing(y);
                bool decides = isAnd ? ((!mx && x == 0) || (!my && y == 0)) : ((!mx && x != 0) || (!my && y != 0));
                a[i] = decides ? Truth(!isAnd) : ((mx || my) ? NA : Truth(isAnd));
            }
            break;
        }
        case OP_NOT: {
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) a[i] = IsMissing(a[i]) ? NA : Truth(a[i] == 0);
            break;
        }
        case OP_ISNA: {
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) a[i] = Truth(IsMissing(a[i]));
            break;
        }
        case OP_NAN: {
            double* b = cell(sp--);
            double* a = cell(sp);
            for (int i = 0; i < n; ++i) a[i] = IsMissing(a[i]) ? b[i] : a[i];
            break;
        }
        case OP_RECODE: {
            double* b = cell(sp--);
            double* a = cell(sp--);
            double* c = cell(sp);
            for (int i = 0; i < n; ++i) c[i] = IsMissing(c[i]) ? NA : (c[i] != 0 ? a[i] : b[i]);
            break;
        }
        case OP_PUSH_SERIES_REF: {
            // A reference for the moving window that takes it: its slot in
            // the first lane.
            cell(++sp)[0] = *pc++;
            break;
        }
        case OP_END: {
            const double* r = cell(sp);
            for (int i = 0; i < n; ++i) {
                double v = r[i];
                // An infinite result would raise error 60.
                failed |= std::isinf(v);
                out[i] = IsMissing(v) ? NA : v;
            }
            return failed == 0;
        }
        default: {
            if (!IsSlidingWindowOpcode(op)) return false;
            const double* length = cell(sp--);
            double* a = cell(sp);
            // One window length for the block, or each lane on its own.
            for (int i = 1; i < n; ++i)
                if (!(length[i] == length[0]) && !(IsMissing(length[i]) && IsMissing(length[0]))) return false;
            if (!WindowBlock(op, eq, static_cast<int>(a[0]), first, n, length[0], a)) return false;
            break;
        }
        }
    }
}

}  // namespace

bool IsBlockEvaluable(const RPNequation* eq) {
    const std::vector<int32_t>& code = eq->code;
    for (int pc = kCodeHeaderWords; pc < static_cast<int>(code.size()); pc += 1 + OperandWordCount(code[pc])) {
        switch (code[pc]) {
        case OP_PUSH_SERIES: case OP_PUSH_LOG_SERIES: case OP_MULADD_SERIES: case OP_ADD_SERIES:
        case OP_MUL_SERIES: case OP_DIV_SERIES: case OP_PUSH_COEF: case OP_PUSH_SCALAR: case OP_PUSH_CONST:
        case OP_MUL_CONST: case OP_ADD_COEF_TIMES_SERIES: case OP_ADD_SCALAR_TIMES_SERIES: case OP_NEG:
        case OP_LOG: case OP_SQR: case OP_ABS: case OP_EXP: case OP_ADD: case OP_SUB: case OP_RSUB:
        case OP_MUL: case OP_DIV: case OP_RDIV: case OP_POW: case OP_MULADD: case OP_EQ: case OP_NE:
        case OP_GT: case OP_LT: case OP_GE: case OP_LE: case OP_EQNA: case OP_NEQNA: case OP_AND:
        case OP_OR: case OP_NOT: case OP_ISNA: case OP_NAN: case OP_RECODE:
        // A series reference reaches the block form only for the sliding
        // windows, which take it.
        case OP_PUSH_SERIES_REF:
            break;
        case OP_END:
            return true;
        default:
            if (!IsSlidingWindowOpcode(code[pc])) return false;
            break;
        }
    }
    return false;
}

bool RPNEvaluateBlock(RPNequation* eq, int first, int count, double* out) {
    if (count <= 0 || count > kBlockObservations) return false;
    return eq->checkFlag ? RunBlock<true>(eq, first, count, out) : RunBlock<false>(eq, first, count, out);
}
