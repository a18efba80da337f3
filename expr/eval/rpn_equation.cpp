// RPNequation: construction, binding and checking of its code before an
// evaluation run, the evaluator choice and the lag scan.
#include "expr/eval/rpn_equation.h"

#include <algorithm>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_interpreter.h"
#include "expr/eval/special_functions.h"
#include "expr/eval/window_functions.h"
#include "matrix/objects/matrix_objects.h"

RPNequation::RPNequation() : nobject(0) { Reset(); }

RPNequation::RPNequation(const char* formula) : RPNequation() { text = vstring(formula); }

RPNequation::~RPNequation() { ReleaseLists(); }

void RPNequation::ReleaseLists() {
    series.clear();
    coefficients.clear();
    coefficientPointers.clear();
    strings.clear();
    for (RPNSpecialFunction* special : specialFunctions) delete special;
    specialFunctions.clear();
}

void RPNequation::Reset() {
    ReleaseLists();
    scalarValues.clear();
    targetName.Clear();
    targetKind = 0;
    codeFlags = 0;
    drawCount = 0;
    smallestLag = 1;
    largestLag = -1;
    stringTemporaries = 0;
    stackDepth = 0;
    evaluator = RPNEvaluate;
}

int RPNequation::AddSeries(nobject* object, int lag, const char* writtenText) {
    for (size_t i = 0; i < series.size(); ++i)
        if (series[i].object == object && series[i].lag == lag) return static_cast<int>(i);
    SeriesSlot slot;
    slot.object = object;
    slot.lag = lag;
    slot.text = writtenText;
    series.push_back(slot);
    return static_cast<int>(series.size()) - 1;
}

void RPNequation::ScanLagRange(int* smallest, int* largest) const {
    *smallest = 0;
    *largest = 0;
    if (code.size() <= static_cast<size_t>(kCodeHeaderWords)) return;
    auto take = [&](int lag) {
        *smallest = std::min(*smallest, lag);
        *largest = std::max(*largest, lag);
    };
    const int end = code[0];
    for (int pc = kCodeHeaderWords; pc < end;) {
        int32_t op = code[pc];
        switch (op) {
        case OP_PUSH_SERIES: case OP_MULADD_SERIES: case OP_PUSH_LOG_SERIES:
        case OP_ADD_SERIES: case OP_MUL_SERIES: case OP_DIV_SERIES:
            take(series[code[pc + 1]].lag);
            break;
        case OP_CELLID: case OP_OBSID:
            take(code[pc + 1] - 1);
            break;
        case OP_ADD_COEF_TIMES_SERIES: case OP_ADD_SCALAR_TIMES_SERIES:
            take(series[code[pc + 2]].lag);
            break;
        case OP_PUSH_LOG_RATIO_SAFE: case OP_PUSH_LOG_RATIO:
            take(series[code[pc + 1]].lag);
            take(series[code[pc + 2]].lag);
            break;
        case OP_PUSH_SERIES_REF: {
            // A moving window reaches back from the series' lag by its
            // length less one (the constant after the references), and a
            // centred one forward by half of it.
            int at = pc + 2;
            while (at < end && code[at] == OP_PUSH_SERIES_REF) at += 2;
            int n = at < end && code[at] == OP_PUSH_CONST ? static_cast<int>(ReadInlineDouble(&code[at + 1])) : 0;
            int lag = series[code[pc + 1]].lag;
            take(lag);
            if (n > 0) take(lag - n + 1 - 1);
            if (n > 0) take(lag + n / 2);
            break;
        }
        default:
            break;
        }
        pc += 1 + OperandWordCount(op);
    }
}

namespace {

// The stack effect of one instruction: cells popped and cells pushed; the
// string temporaries it takes. False for a number that is no instruction.
bool StackEffect(int32_t op, int* pops, int* pushes, int* temporaries) {
    *pops = 0;
    *pushes = 1;
    *temporaries = 0;
    switch (op) {
    case OP_PUSH_SERIES: case OP_PUSH_LOG_SERIES: case OP_PUSH_COEF: case OP_PUSH_SCALAR:
    case OP_PUSH_TEMP: case OP_PUSH_SAMPLE: case OP_CELLID: case OP_OBSID: case OP_OBSNUM:
    case OP_PUSH_CONST: case OP_PUSH_LOG_RATIO_SAFE: case OP_PUSH_LOG_RATIO: case OP_CROSSID:
    case OP_OBSRANGE: case OP_PUSH_SERIES_REF: case OP_PUSH_OBJREF:
    case OP_YEAR: case OP_QUARTER: case OP_MONTH: case OP_DAY: case OP_WEEKDAY: case OP_DATE:
    case OP_ENDDATE: case OP_NOW: case OP_OBSSMPL:
        return true;
    case OP_PUSH_STRING:
        *temporaries = 1;
        return true;
    case OP_STORE_TEMP:
        *pops = 1;
        *pushes = 0;
        return true;
    case OP_ADD_SERIES: case OP_MUL_SERIES: case OP_DIV_SERIES: case OP_MUL_CONST:
    case OP_ADD_COEF_TIMES_SERIES: case OP_ADD_SCALAR_TIMES_SERIES: case OP_NEG: case OP_NOT:
    case OP_ISEMPTY: case OP_LEN: case OP_LENGTH:
        *pops = 1;
        return true;
    case OP_TRIM: case OP_UPPER: case OP_LOWER:
        *pops = 1;
        *temporaries = 1;
        return true;
    case OP_MULADD_SERIES: case OP_ADD: case OP_SUB: case OP_RSUB: case OP_MUL: case OP_DIV:
    case OP_RDIV: case OP_POW: case OP_AND: case OP_OR: case OP_EQ: case OP_SEQ: case OP_GT:
    case OP_SGT: case OP_LT: case OP_SLT: case OP_GE: case OP_SGE: case OP_LE: case OP_SLE:
    case OP_NE: case OP_SNE: case OP_EQNA: case OP_SEQNA: case OP_NEQNA: case OP_SNEQNA:
        *pops = 2;
        return true;
    case OP_CONCAT:
        *pops = 2;
        *temporaries = 1;
        return true;
    case OP_MULADD: case OP_RECODE:
        *pops = 3;
        return true;
    case OP_SRECODE:
        *pops = 3;
        *temporaries = 1;
        return true;
    case OP_END:
        *pushes = 0;
        return true;
    default:
        break;
    }
    const BuiltinFunction* function = FindBuiltinFunction(op);
    if (!function) return false;
    *pops = SignatureArity(function->signature);
    *temporaries = SignatureResult(function->signature) == 'v' ? 1 : 0;
    return true;
}

// The highest slot index that each operand kind of the instruction names,
// checked against the equation's tables.
bool OperandsInRange(const RPNequation& eq, int32_t op, const int32_t* operands) {
    auto seriesOk = [&](int32_t s) { return s >= 0 && s < static_cast<int32_t>(eq.series.size()); };
    auto coefOk = [&](int32_t s) { return s >= 0 && s < static_cast<int32_t>(eq.coefficientPointers.size()); };
    auto scalarOk = [&](int32_t s) { return s >= 0 && s < static_cast<int32_t>(eq.scalarValues.size()); };
    switch (op) {
    case OP_PUSH_SERIES: case OP_MULADD_SERIES: case OP_PUSH_LOG_SERIES: case OP_ADD_SERIES:
    case OP_MUL_SERIES: case OP_DIV_SERIES: case OP_PUSH_SERIES_REF:
        return seriesOk(operands[0]);
    case OP_PUSH_COEF: return coefOk(operands[0]);
    case OP_PUSH_SCALAR: return scalarOk(operands[0]);
    case OP_ADD_COEF_TIMES_SERIES: return coefOk(operands[0]) && seriesOk(operands[1]);
    case OP_ADD_SCALAR_TIMES_SERIES: return scalarOk(operands[0]) && seriesOk(operands[1]);
    case OP_PUSH_LOG_RATIO_SAFE: case OP_PUSH_LOG_RATIO: return seriesOk(operands[0]) && seriesOk(operands[1]);
    case OP_PUSH_STRING: return operands[0] >= 0 && operands[0] < static_cast<int32_t>(eq.strings.size());
    case OP_PUSH_TEMP: case OP_STORE_TEMP: return operands[0] >= 0 && operands[0] < 10;
    case OP_PUSH_OBJREF:
        return operands[0] >= 0 && operands[0] < static_cast<int32_t>(eq.specialFunctions.size());
    default: return true;
    }
}

// Walks the code once: every instruction known, its operands inside the
// tables, the stack never below empty or above its cells, one value left at
// OP_END. Gives the deepest stack and the string temporaries taken.
bool VerifyCode(const RPNequation& eq, int* depthOut, int* temporariesOut) {
    const std::vector<int32_t>& code = eq.code;
    const int size = static_cast<int>(code.size());
    if (size < kCodeHeaderWords + 3) return false;
    int depth = 0, deepest = 0, temporaries = 0;
    for (int pc = kCodeHeaderWords; pc < size;) {
        int32_t op = code[pc];
        int pops, pushes, taken;
        if (!StackEffect(op, &pops, &pushes, &taken)) return false;
        int words = OperandWordCount(op);
        if (pc + words >= size) return false;
        if (!OperandsInRange(eq, op, &code[pc + 1])) return false;
        if (op == OP_END) {
            *depthOut = deepest;
            *temporariesOut = temporaries;
            return depth >= 1 && pc == code[0] && pc + 2 < size;
        }
        if (depth < pops) return false;
        depth += pushes - pops;
        if (depth > kEvaluationStackCells) return false;
        deepest = std::max(deepest, depth);
        temporaries += taken;
        pc += 1 + words;
    }
    return false;
}

}  // namespace

bool RPNequation::PrepareEvaluation(bool rescanLags) {
    if (ErrorPending()) return false;
    int depth = 0, temporaries = 0;
    if (!VerifyCode(*this, &depth, &temporaries)) {
        SetErrorWithChars(kErrorInternal, "", "invalid opcode");
        return false;
    }
    stackDepth = depth;
    stringTemporaries = temporaries;
    ReserveFormulaStrings(std::max(temporaries, kMinimumStringRing));

    // Bind the series: the value at obs + lag is data[obs + lag], and every
    // read stays below the shortest series and the page's count.
    int limit = CurrentPageObservationCount();
    for (SeriesSlot& slot : series) {
        nvMatrix* values = dynamic_cast<nvMatrix*>(slot.object);
        slot.data = values ? values->Data() : nullptr;
        slot.length = values && slot.data ? values->GetLength() : 0;
        limit = std::min(limit, slot.length);
    }
    observationLimit = std::max(limit, 0);
    panelPage = GetCurrentPageAccess().IsSameCrossSection != nullptr;

    coefficientPointers.clear();
    for (const CoefficientSlot& slot : coefficients) {
        nvMatrix* vector = dynamic_cast<nvMatrix*>(slot.vector);
        if (!vector || slot.element < 0 || slot.element >= vector->GetLength()) {
            SetErrorWithChars(kErrorInternal, "", "invalid opcode");
            return false;
        }
        coefficientPointers.push_back(vector->Data() + slot.element);
    }
    blockEvaluable = IsBlockEvaluable(this) ? 1 : 0;
    ResetSlidingWindow();
    if (rescanLags || smallestLag == 1) ScanLagRange(&smallestLag, &largestLag);
    SelectEvaluator(checkFlag != 0);
    return true;
}

void RPNequation::SelectEvaluator(bool checked) {
    checkFlag = checked ? 1 : 0;
    // Generated code is not built yet: the interpreter evaluates every
    // formula, in either mode.
    evaluator = RPNEvaluate;
}

int IsFormulaSyntaxError() {
    static const int kSyntaxCodes[] = {12,  14,  23,  35,  102, 105, 112, 156, 420, 421, 426, 452, 463, 467,
                                       473, 485, 807, 842, 843, 857, 858, 859, 860, 861, 862, 863, 998};
    int code = ErrorCode();
    if (code == 0) return 0;
    for (int syntax : kSyntaxCodes)
        if (syntax == code) return 1;
    return 0;
}
