// The interpreter's block dispatch: one pass over the code runs each
// instruction over a block of consecutive observations, so that a long
// sample costs one dispatch per instruction and block rather than per
// observation. It gives the per-observation interpreter's values exactly
// (the same operations in the same order on each observation), but for
// sin, cos, tan, their inverses and log10: a block whose arguments are all
// ordinary numbers or NA takes them through the C library's vector forms,
// within 4 units in the last place of the one-value functions. LOG and EXP
// stay exact: likelihoods and estimates are made of them, and what those
// print must not move with the block size. It leaves
// every observation whose evaluation would raise an error to it: any lane
// that meets such a condition makes the whole block fail, and the caller
// evaluates that block one observation at a time.
#include <cmath>
#include <vector>

#include "core/numbers/checked_math.h"
#include "core/numbers/na.h"
#include "core/numbers/vector_math.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "expr/eval/window_functions.h"
#include "core/text/current_error.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/normal_family.h"

namespace {

inline double Truth(bool value) { return value ? 1.0 : 0.0; }

// Every loop over the lanes of a block writes lane i from lane i of its
// operands only; a result cell may be one of its operands, never shifted
// against it, so no lane depends on another and the loop may run as a
// vector loop whatever the pointers look like.
#define EACH_LANE _Pragma("GCC ivdep") for (int i = 0; i < n; ++i)

// The process-wide block stack (formula evaluation never nests, as for the
// cell stack): per stack entry a cell of lanes, where the entry's values
// live, and the pointer that the instructions read.
struct BlockStack {
    std::vector<double> cells;
    std::vector<const double*> values;
    std::vector<double> constants;
};
BlockStack& BlockStorage() {
    static BlockStack stack;
    return stack;
}

// One pass of the code over a block of n observations from first, with
// every result for out. A stack entry is one of three things: a pointer to
// its own cell; a pointer straight into a series' data, for a load that
// needs no range test (the next instruction reads the series where it lies,
// with no copy); or a null pointer with the entry's constant, which stays a
// number until an instruction that has no form for a constant operand
// spreads it over the cell. Every result is written to the cell of the
// entry it replaces. Each family of instructions has a step of its own;
// Run dispatches to them.
template <bool Checked>
struct BlockRun {
    static constexpr int B = kBlockObservations;

    BlockRun(RPNequation* equation, int firstObservation, int count, double* results);

    // Runs the code to its end: true when every lane's result is in out;
    // false when some lane met an error condition or an instruction has no
    // block form (out then unchanged where the formula reads it).
    bool Run();

    // The loads of series and the instructions with a series operand.
    void SeriesStep(int32_t op);
    // The pushes of coefficients, scalars and constants, and the products
    // with a constant.
    void ConstantStep(int32_t op);
    // The arithmetic operators and the elementary functions.
    void ArithmeticStep(int32_t op);
    // The comparisons, the logical words, @NAN and @RECODE.
    void LogicalStep(int32_t op);
    // @CNORM: a block's lanes in one call of the normal distribution
    // function's many-value form.
    void DistributionStep(int32_t op);
    // The trigonometric functions, LOG10 and @GAMMA, whose errors the C
    // library's floating-point flags tell: tested once for the block.
    void CheckedMathStep(int32_t op);
    // @GAMMA as exp(log Gamma(x)), the exponential's flags tested once for
    // the block; a lane at which log Gamma would raise an error (x <= 0)
    // fails the block.
    void GammaStep();
    // The end of the code: the result's lanes into out.
    bool EndStep();
    // A moving window over the reference below its length; false for any
    // other instruction, which has no block form.
    bool WindowStep(int32_t op);

    double* Cell(int k) { return base + static_cast<size_t>(k) * B; }
    // The values of entry k as lanes, a constant spread over its cell first.
    const double* Lanes(int k) {
        if (!values[k]) {
            double* c = Cell(k);
            const double v = constants[k];
            for (int i = 0; i < n; ++i) c[i] = v;
            values[k] = c;
        }
        return values[k];
    }
    // Notes whether out lies in the series' data (see outIsRead).
    void NoteRead(const SeriesSlot& s) { outIsRead |= out >= s.data && out < s.data + s.length; }
    // The block's values of a series: the data themselves when every lane
    // lies in the page, else a copy into scratch with NA outside it.
    const double* SeriesLanes(int32_t slotIndex, double* scratch) {
        const SeriesSlot& s = slots[slotIndex];
        NoteRead(s);
        const int shift = first + s.lag;
        if (!Checked || (shift >= 0 && shift + n <= limit)) return s.data + shift;
        for (int i = 0; i < n; ++i) {
            int t = shift + i;
            scratch[i] = t >= 0 && t < limit ? s.data[t] : NA;
        }
        return scratch;
    }
    void PushConstant(double value) {
        ++sp;
        values[sp] = nullptr;
        constants[sp] = value;
    }
    bool IsConstant(int k) const { return values[k] == nullptr; }
    // A lane whose LOG argument is no positive number would raise error 64.
    void LogInto(const double* v, double* d) {
        EACH_LANE {
            double x = v[i];
            if (IsMissing(x)) d[i] = NA;
            else if (x > 0) d[i] = std::log(x);
            else failed = 1;
        }
    }

    RPNequation* eq;
    int first;
    int n;
    double* out;
    double* base;
    const double** values;
    double* constants;
    const int32_t* pc;
    const SeriesSlot* slots;
    int limit;
    int sp = -1;
    // Lanes that meet an error condition; a flag word rather than a branch,
    // so that the loops stay vector loops.
    int failed = 0;
    // Whether out lies in data the formula reads (the target read on the
    // right): a failing block must then leave it as it was.
    bool outIsRead = false;
    // The scratch of a series operand read past the page's ends.
    double series[B];
};

template <bool Checked>
BlockRun<Checked>::BlockRun(RPNequation* equation, int firstObservation, int count, double* results)
    : eq(equation), first(firstObservation), n(count), out(results) {
    BlockStack& stack = BlockStorage();
    const size_t entries = static_cast<size_t>(eq->stackDepth + 1);
    if (stack.cells.size() < entries * B) stack.cells.resize(entries * B);
    if (stack.values.size() < entries) {
        stack.values.resize(entries);
        stack.constants.resize(entries);
    }
    base = stack.cells.data();
    values = stack.values.data();
    constants = stack.constants.data();
    pc = eq->code.data() + kCodeHeaderWords;
    slots = eq->series.data();
    limit = eq->observationLimit;
}

template <bool Checked>
bool BlockRun<Checked>::Run() {
    for (;;) {
        int32_t op = *pc++;
        switch (op) {
        case OP_PUSH_SERIES: case OP_PUSH_LOG_SERIES: case OP_MULADD_SERIES: case OP_ADD_SERIES:
        case OP_MUL_SERIES: case OP_DIV_SERIES: case OP_ADD_COEF_TIMES_SERIES: case OP_ADD_SCALAR_TIMES_SERIES:
        case OP_PUSH_SERIES_REF:
            SeriesStep(op);
            break;
        case OP_PUSH_COEF: case OP_PUSH_SCALAR: case OP_PUSH_CONST: case OP_MUL_CONST:
            ConstantStep(op);
            break;
        case OP_NEG: case OP_ABS: case OP_LOG: case OP_SQR: case OP_EXP: case OP_ADD: case OP_SUB: case OP_RSUB:
        case OP_MUL: case OP_DIV: case OP_RDIV: case OP_POW: case OP_MULADD:
            ArithmeticStep(op);
            break;
        case OP_EQ: case OP_NE: case OP_GT: case OP_LT: case OP_GE: case OP_LE: case OP_EQNA: case OP_NEQNA:
        case OP_AND: case OP_OR: case OP_NOT: case OP_ISNA: case OP_NAN: case OP_RECODE:
            LogicalStep(op);
            break;
        case OP_CNORM:
            DistributionStep(op);
            break;
        case OP_SIN: case OP_COS: case OP_TAN: case OP_ASIN: case OP_ACOS: case OP_ATAN: case OP_LOG10:
            CheckedMathStep(op);
            break;
        case OP_GAMMA:
            GammaStep();
            break;
        case OP_END:
            return EndStep();
        default:
            if (!WindowStep(op)) return false;
            break;
        }
    }
}

template <bool Checked>
void BlockRun<Checked>::SeriesStep(int32_t op) {
    switch (op) {
    case OP_PUSH_SERIES:
        ++sp;
        values[sp] = SeriesLanes(*pc++, Cell(sp));
        break;
    case OP_PUSH_LOG_SERIES: {
        double* d = Cell(++sp);
        LogInto(SeriesLanes(*pc++, d), d);
        values[sp] = d;
        break;
    }
    case OP_MULADD_SERIES: {
        const double* s = SeriesLanes(*pc++, series);
        const double* b = Lanes(sp--);
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        EACH_LANE d[i] = a[i] + b[i] * s[i];
        values[sp] = d;
        break;
    }
    case OP_ADD_SERIES: case OP_MUL_SERIES: case OP_DIV_SERIES: {
        const double* s = SeriesLanes(*pc++, series);
        double* d = Cell(sp);
        if (IsConstant(sp) && op != OP_DIV_SERIES) {
            // A constant times or plus a series, without spreading it.
            const double k = constants[sp];
            if (op == OP_ADD_SERIES) EACH_LANE d[i] = k + s[i];
            else EACH_LANE d[i] = k * s[i];
        } else {
            const double* a = Lanes(sp);
            if (op == OP_ADD_SERIES) EACH_LANE d[i] = a[i] + s[i];
            else if (op == OP_MUL_SERIES) EACH_LANE d[i] = a[i] * s[i];
            else
                EACH_LANE {
                    double b = s[i];
                    failed |= b == 0;
                    d[i] = IsMissing(b) ? NA : a[i] / b;
                }
        }
        values[sp] = d;
        break;
    }
    case OP_ADD_COEF_TIMES_SERIES: case OP_ADD_SCALAR_TIMES_SERIES: {
        double c = op == OP_ADD_COEF_TIMES_SERIES ? *eq->coefficientPointers[pc[0]] : eq->scalarValues[pc[0]];
        const double* s = SeriesLanes(pc[1], series);
        pc += 2;
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        EACH_LANE d[i] = a[i] + c * s[i];
        values[sp] = d;
        break;
    }
    case OP_PUSH_SERIES_REF: {
        // A reference for the moving window that takes it: its slot in
        // the first lane.
        double* d = Cell(++sp);
        NoteRead(slots[*pc]);
        d[0] = *pc++;
        values[sp] = d;
        break;
    }
    default:
        break;
    }
}

template <bool Checked>
void BlockRun<Checked>::ConstantStep(int32_t op) {
    switch (op) {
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
            // x^2 with a literal 2 is one product, without a block of
            // twos (NA stays NA: a product of NaNs is NaN).
            ++pc;
            const double* a = Lanes(sp);
            double* d = Cell(sp);
            EACH_LANE d[i] = a[i] * a[i];
            values[sp] = d;
            break;
        }
        PushConstant(value);
        break;
    }
    case OP_MUL_CONST: {
        double k = ReadInlineDouble(pc);
        pc += 2;
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        EACH_LANE d[i] = a[i] * k;
        values[sp] = d;
        break;
    }
    default:
        break;
    }
}

template <bool Checked>
void BlockRun<Checked>::ArithmeticStep(int32_t op) {
    switch (op) {
    case OP_NEG: case OP_ABS: {
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        if (op == OP_NEG) EACH_LANE d[i] = -a[i];
        else EACH_LANE d[i] = std::fabs(a[i]);
        values[sp] = d;
        break;
    }
    case OP_LOG: {
        double* d = Cell(sp);
        LogInto(Lanes(sp), d);
        values[sp] = d;
        break;
    }
    case OP_SQR: {
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        EACH_LANE {
            double x = a[i];
            if (IsMissing(x)) d[i] = NA;
            else if (x >= 0) d[i] = std::sqrt(x);
            else failed = 1;
        }
        values[sp] = d;
        break;
    }
    case OP_EXP: {
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        EACH_LANE {
            double x = a[i];
            if (IsMissing(x)) {
                d[i] = NA;
                continue;
            }
            double r = std::exp(x);
            failed |= std::isinf(r);
            d[i] = r;
        }
        values[sp] = d;
        break;
    }
    case OP_ADD: case OP_SUB: case OP_RSUB: case OP_MUL: {
        const double* b = Lanes(sp--);
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        if (op == OP_ADD) EACH_LANE d[i] = a[i] + b[i];
        else if (op == OP_SUB) EACH_LANE d[i] = a[i] - b[i];
        else if (op == OP_RSUB) EACH_LANE d[i] = b[i] - a[i];
        else EACH_LANE d[i] = a[i] * b[i];
        values[sp] = d;
        break;
    }
    case OP_DIV: case OP_RDIV: {
        const double* b = Lanes(sp--);
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        if (op == OP_DIV) {
            // An NA divisor gives a NaN quotient, which counts as NA as
            // every value with all exponent bits set does.
            EACH_LANE {
                double den = b[i];
                failed |= den == 0;
                d[i] = a[i] / den;
            }
        } else {
            EACH_LANE {
                double den = a[i];
                failed |= den == 0;
                d[i] = IsMissing(den) ? NA : b[i] / den;
            }
        }
        values[sp] = d;
        break;
    }
    case OP_POW: {
        const double* b = Lanes(sp--);
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        values[sp] = d;
        int squares = 1;
        for (int i = 0; i < n; ++i) squares &= b[i] == 2.0;
        if (squares) {
            // x^2 is one product (NA stays NA: a product of NaNs is NaN).
            EACH_LANE d[i] = a[i] * a[i];
            break;
        }
        for (int i = 0; i < n; ++i) {
            double x = a[i], y = b[i];
            if (IsMissing(x) || IsMissing(y)) {
                d[i] = NA;
            } else if (y == 2.0) {
                d[i] = x * x;
            } else {
                double r = std::pow(x, y);
                failed |= !(std::isfinite(r) && (x > 0 || y == std::floor(y)));
                d[i] = r;
            }
        }
        break;
    }
    case OP_MULADD: {
        const double* c = Lanes(sp--);
        const double* b = Lanes(sp--);
        double* d = Cell(sp);
        if (IsConstant(sp)) {
            // k + b*c, the step of a polynomial in nested form.
            const double k = constants[sp];
            EACH_LANE d[i] = k + b[i] * c[i];
        } else {
            const double* a = Lanes(sp);
            EACH_LANE d[i] = a[i] + b[i] * c[i];
        }
        values[sp] = d;
        break;
    }
    default:
        break;
    }
}

template <bool Checked>
void BlockRun<Checked>::LogicalStep(int32_t op) {
    switch (op) {
    case OP_EQ: case OP_NE: case OP_GT: case OP_LT: case OP_GE: case OP_LE: {
        const double* b = Lanes(sp--);
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        // One lane loop per comparison, chosen once for the block: with
        // the choice inside, every lane would branch on the opcode.
        auto compare = [&](auto holds) {
            EACH_LANE {
                const double x = a[i], y = b[i];
                d[i] = IsMissing(x) || IsMissing(y) ? NA : Truth(holds(x, y));
            }
        };
        switch (op) {
            case OP_EQ: compare([](double x, double y) { return x == y; }); break;
            case OP_NE: compare([](double x, double y) { return x != y; }); break;
            case OP_GT: compare([](double x, double y) { return x > y; }); break;
            case OP_LT: compare([](double x, double y) { return x < y; }); break;
            case OP_GE: compare([](double x, double y) { return x >= y; }); break;
            default: compare([](double x, double y) { return x <= y; }); break;
        }
        values[sp] = d;
        break;
    }
    case OP_EQNA: case OP_NEQNA: {
        const double* b = Lanes(sp--);
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        EACH_LANE {
            bool na = IsMissing(a[i]), nb = IsMissing(b[i]);
            bool equal = (na && nb) || (!na && !nb && a[i] == b[i]);
            d[i] = Truth(op == OP_EQNA ? equal : !equal);
        }
        values[sp] = d;
        break;
    }
    case OP_AND: case OP_OR: {
        const double* b = Lanes(sp--);
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        const bool isAnd = op == OP_AND;
        EACH_LANE {
            double x = a[i], y = b[i];
            bool mx = IsMissing(x), my = IsMissing(y);
            bool decides = isAnd ? ((!mx && x == 0) || (!my && y == 0)) : ((!mx && x != 0) || (!my && y != 0));
            d[i] = decides ? Truth(!isAnd) : ((mx || my) ? NA : Truth(isAnd));
        }
        values[sp] = d;
        break;
    }
    case OP_NOT: case OP_ISNA: {
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        if (op == OP_NOT) EACH_LANE d[i] = IsMissing(a[i]) ? NA : Truth(a[i] == 0);
        else EACH_LANE d[i] = Truth(IsMissing(a[i]));
        values[sp] = d;
        break;
    }
    case OP_NAN: {
        const double* b = Lanes(sp--);
        const double* a = Lanes(sp);
        double* d = Cell(sp);
        EACH_LANE d[i] = IsMissing(a[i]) ? b[i] : a[i];
        values[sp] = d;
        break;
    }
    case OP_RECODE: {
        const double* b = Lanes(sp--);
        const double* a = Lanes(sp--);
        const double* c = Lanes(sp);
        double* d = Cell(sp);
        EACH_LANE d[i] = IsMissing(c[i]) ? NA : (c[i] != 0 ? a[i] : b[i]);
        values[sp] = d;
        break;
    }
    default:
        break;
    }
}

template <bool Checked>
void BlockRun<Checked>::DistributionStep(int32_t) {
    // NA arguments give NA, as the interpreter's dispatch has them; the
    // function raises no error.
    const double* a = Lanes(sp);
    double* d = Cell(sp);
    NormalCdfs(a, d, n, 0);
    values[sp] = d;
}

template <bool Checked>
void BlockRun<Checked>::CheckedMathStep(int32_t op) {
    double (*function)(double) = nullptr;
    VectorMathKind kind = VectorMathKind::kLog10;
    switch (op) {
        case OP_SIN: function = [](double v) { return std::sin(v); }; kind = VectorMathKind::kSin; break;
        case OP_COS: function = [](double v) { return std::cos(v); }; kind = VectorMathKind::kCos; break;
        case OP_TAN: function = [](double v) { return std::tan(v); }; kind = VectorMathKind::kTan; break;
        case OP_ASIN: function = [](double v) { return std::asin(v); }; kind = VectorMathKind::kAsin; break;
        case OP_ACOS: function = [](double v) { return std::acos(v); }; kind = VectorMathKind::kAcos; break;
        case OP_ATAN: function = [](double v) { return std::atan(v); }; kind = VectorMathKind::kAtan; break;
        default: function = [](double v) { return std::log10(v); }; break;
    }
    const double* a = Lanes(sp);
    double* d = Cell(sp);
    values[sp] = d;
    // A block whose arguments are all NA or ordinary numbers takes the
    // vector form; any other (an infinity, a domain error, a subnormal
    // number) the one-value function under the flags.
    if (VectorMathOrdinary(kind, a, d, n)) return;
    // An argument with all exponent bits set (NA or an infinity) gives NA
    // without a call, as the per-observation bodies have it; NA itself is
    // a NaN, which the many-value call passes through.
    EACH_LANE d[i] = IsMissing(a[i]) ? NA : a[i];
    failed |= !CallCheckedMathMany(function, d, d, n);
}

template <bool Checked>
void BlockRun<Checked>::GammaStep() {
    const double* a = Lanes(sp);
    double* d = Cell(sp);
    // The function gives NA while an error is pending, which the
    // observations one by one then show.
    failed |= ErrorPending();
    for (int i = 0; i < n; ++i) {
        const double x = a[i];
        if (IsMissing(x)) {
            d[i] = NA;
        } else if (!(x > 0)) {
            failed = 1;
            d[i] = NA;
        } else {
            d[i] = LogGamma(x);
        }
    }
    failed |= !CallCheckedMathMany([](double v) { return std::exp(v); }, d, d, n);
    values[sp] = d;
}

template <bool Checked>
bool BlockRun<Checked>::EndStep() {
    const double* r = Lanes(sp);
    // An infinite result would raise error 60. When the formula reads
    // out, the result is written only once no lane has failed, so that
    // the observations run again one by one read the data unchanged.
    if (outIsRead) {
        for (int i = 0; i < n; ++i) failed |= std::isinf(r[i]);
        if (failed) return false;
    }
    EACH_LANE {
        double v = r[i];
        failed |= std::isinf(v);
        out[i] = IsMissing(v) ? NA : v;
    }
    return failed == 0;
}

template <bool Checked>
bool BlockRun<Checked>::WindowStep(int32_t op) {
    if (!IsSlidingWindowOpcode(op)) return false;
    const double* length = Lanes(sp--);
    // The reference cell of the window, which the window overwrites
    // with its values.
    double* a = Cell(sp);
    values[sp] = a;
    // One window length for the block, or each lane on its own.
    for (int i = 1; i < n; ++i)
        if (!(length[i] == length[0]) && !(IsMissing(length[i]) && IsMissing(length[0]))) return false;
    if (!WindowBlock(op, eq, static_cast<int>(a[0]), first, n, length[0], a)) return false;
    return true;
}

template <bool Checked>
bool RunBlock(RPNequation* eq, int first, int n, double* out) {
    BlockRun<Checked> run(eq, first, n, out);
    return run.Run();
}


#undef EACH_LANE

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
        case OP_OR: case OP_NOT: case OP_ISNA: case OP_NAN: case OP_RECODE: case OP_CNORM: case OP_SIN:
        case OP_COS: case OP_TAN: case OP_ASIN: case OP_ACOS: case OP_ATAN: case OP_LOG10: case OP_GAMMA:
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

bool CallsManyValueFunction(const RPNequation* eq) {
    const std::vector<int32_t>& code = eq->code;
    for (int pc = kCodeHeaderWords; pc < static_cast<int>(code.size()); pc += 1 + OperandWordCount(code[pc])) {
        switch (code[pc]) {
            case OP_CNORM: case OP_SIN: case OP_COS: case OP_TAN: case OP_ASIN: case OP_ACOS: case OP_ATAN:
            case OP_LOG10: case OP_GAMMA:
                return true;
            default:
                break;
        }
        if (code[pc] == OP_END) break;
    }
    return false;
}

bool RPNEvaluateBlock(RPNequation* eq, int first, int count, double* out) {
    if (count <= 0 || count > kBlockObservations) return false;
    return eq->checkFlag ? RunBlock<true>(eq, first, count, out) : RunBlock<false>(eq, first, count, out);
}
