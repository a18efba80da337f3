// RPNequation: construction, binding and checking of its code before an
// evaluation run, the evaluator choice and the lag scan.
#include "expr/eval/rpn_equation.h"

#include <algorithm>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/lists/var_list.h"
#include "data/samples/sample.h"
#include "data/samples/sample_page_access.h"
#include "data/series/alpha_series.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/equation_arma_terms.h"
#include "expr/eval/native_code.h"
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
    auxiliaries.clear();
    seasons.clear();
    positions.clear();
    for (nobject* owned : ownedObjects) delete owned;
    ownedObjects.clear();
    for (RPNSpecialFunction* special : specialFunctions) delete special;
    specialFunctions.clear();
    windowOperands.clear();
}

void RPNequation::Reset() {
    ReleaseNativeCode();
    ReleaseLists();
    scalarValues.Release();
    coefficientCount = 0;
    markObservations = 0;
    arma.reset();
    // A formula compiled again finds its owner again; the old one may be
    // gone by then.
    owner_ = nullptr;
    resultValue_ = NA;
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

int RPNequation::AddOperandSlot(const std::shared_ptr<WindowOperand>& operand, int lag) {
    for (size_t i = 0; i < series.size(); ++i)
        if (series[i].operand == operand.get() && series[i].lag == lag) return static_cast<int>(i);
    if (std::find(windowOperands.begin(), windowOperands.end(), operand) == windowOperands.end())
        windowOperands.push_back(operand);
    SeriesSlot slot;
    slot.operand = operand.get();
    slot.lag = lag;
    slot.text = operand->expression->text.c_str();
    series.push_back(slot);
    return static_cast<int>(series.size()) - 1;
}

void RPNequation::CollectReadSeries(std::vector<nobject*>& out) const {
    for (const SeriesSlot& slot : series)
        if (slot.object && std::find(out.begin(), out.end(), slot.object) == out.end()) out.push_back(slot.object);
    for (const std::shared_ptr<WindowOperand>& operand : windowOperands) operand->expression->CollectReadSeries(out);
}

namespace {

// The buffer of the operand deleted last, for the next one of that size:
// pages the system hands out afresh cost more to touch than the evaluation
// of a simple expression, and a program repeats its assignments.
struct SpareOperandBuffer {
    std::unique_ptr<double[]> values;
    int count = 0;
};
SpareOperandBuffer& SpareBuffer() {
    // Never destroyed: operands of objects that outlive statics return
    // their buffers at exit too.
    static SpareOperandBuffer* spare = new SpareOperandBuffer;
    return *spare;
}

}  // namespace

WindowOperand::~WindowOperand() {
    if (!values) return;
    SpareBuffer().values = std::move(values);
    SpareBuffer().count = count;
}

bool WindowOperand::Compute() {
    RPNequation& eq = *expression;
    if (!eq.PrepareEvaluation(true)) return false;
    eq.SelectEvaluator(true);
    const int n = std::max(CurrentPageObservationCount(), 0);
    // Every value is written below: the buffer needs no filling first.
    if (!values || n != count) {
        SpareOperandBuffer& spare = SpareBuffer();
        if (spare.values && spare.count == n) values = std::move(spare.values);
        else values.reset(new double[static_cast<size_t>(n)]);
    }
    count = n;
    failed.clear();
    for (int t = 0; t < n; ++t) {
        const double value = eq.Evaluate(t);
        values[static_cast<size_t>(t)] = ErrorPending() ? NA : value;
        if (!ErrorPending()) continue;
        if (failed.empty()) {
            errorCode = ErrorCode();
            errorSubject = CurrentError().subject;
            errorDetail = CurrentError().detail;
        }
        failed.push_back(t);
        ClearError();
    }
    return true;
}

void WindowOperand::RaiseFailureIn(int first, int last) const {
    if (failed.empty() || ErrorPending()) return;
    auto at = std::lower_bound(failed.begin(), failed.end(), first);
    if (at != failed.end() && *at <= last) SetErrorWithText(errorCode, errorSubject, errorDetail);
}

int RPNequation::AddAuxiliary(nobject* object, int lag, const char* writtenText) {
    for (size_t i = 0; i < auxiliaries.size(); ++i)
        if (auxiliaries[i].object == object && auxiliaries[i].lag == lag) return static_cast<int>(i);
    AuxiliarySlot slot;
    slot.object = object;
    slot.lag = lag;
    slot.text = writtenText;
    auxiliaries.push_back(slot);
    return static_cast<int>(auxiliaries.size()) - 1;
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
        case OP_ADD_SERIES: case OP_MUL_SERIES: case OP_DIV_SERIES: case OP_PUSH_ALPHA:
            take(series[code[pc + 1]].lag);
            break;
        case OP_PUSH_SAMPLE:
            take(auxiliaries[code[pc + 1]].lag);
            break;
        case OP_SEAS: case OP_TREND: case OP_TRENDC:
            take(code[pc + 2]);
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
            // Only a window's length counts: a reference that a computed lag
            // takes reaches as far as its index, which the instruction
            // tests itself.
            const bool window = at + 3 < end && code[at] == OP_PUSH_CONST &&
                                ((code[at + 3] >= OP_LAG && code[at + 3] <= OP_MNAS) ||
                                 (code[at + 3] >= OP_MOVCOV && code[at + 3] <= OP_MINNER));
            int n = window ? static_cast<int>(ReadInlineDouble(&code[at + 1])) : 0;
            const SeriesSlot& slot = series[code[pc + 1]];
            int lag = slot.lag;
            take(lag);
            if (n > 0) take(lag - n + 1 - 1);
            if (n > 0) take(lag + n / 2);
            if (slot.operand) {
                // The expression reaches on from each term of the window.
                take(lag - std::max(n - 1, 0) + slot.operand->smallestLag);
                take(lag + slot.operand->largestLag);
            }
            break;
        }
        default:
            break;
        }
        pc += 1 + OperandWordCount(op);
    }
}

bool StackEffect(int32_t op, int* pops, int* pushes, int* temporaries) {
    *pops = 0;
    *pushes = 1;
    *temporaries = 0;
    switch (op) {
    case OP_PUSH_SERIES: case OP_PUSH_LOG_SERIES: case OP_PUSH_COEF: case OP_PUSH_SCALAR:
    case OP_PUSH_TEMP: case OP_PUSH_SAMPLE: case OP_CELLID: case OP_OBSID: case OP_OBSNUM:
    case OP_PUSH_CONST: case OP_PUSH_LOG_RATIO_SAFE: case OP_PUSH_LOG_RATIO: case OP_CROSSID: case OP_PUSH_ARMA:
    case OP_OBSRANGE: case OP_PUSH_SERIES_REF: case OP_PUSH_OBJREF: case OP_PUSH_AUX_REF: case OP_SEAS:
    case OP_TREND: case OP_TRENDC:
    case OP_YEAR: case OP_QUARTER: case OP_MONTH: case OP_DAY: case OP_WEEKDAY: case OP_DATE:
    case OP_ENDDATE: case OP_NOW: case OP_OBSSMPL:
        return true;
    case OP_PUSH_STRING: case OP_PUSH_ALPHA: case OP_PUSH_OBJREF_ALPHA:
        *temporaries = 1;
        return true;
    case OP_STORE_TEMP:
        *pops = 1;
        *pushes = 0;
        return true;
    case OP_ADD_SERIES: case OP_MUL_SERIES: case OP_DIV_SERIES: case OP_MUL_CONST:
    case OP_ADD_COEF_TIMES_SERIES: case OP_ADD_SCALAR_TIMES_SERIES: case OP_NEG: case OP_NOT:
    case OP_ISEMPTY: case OP_LEN: case OP_LENGTH: case OP_AF_ADD: case OP_AF_SUB: case OP_AF2_ADD: case OP_AF2_SUB:
        *pops = 1;
        return true;
    case OP_LAG_DYN: case OP_GROUP_MEMBER: case OP_RVALCOUNT:
        *pops = 2;
        return true;
    case OP_LAG_DYN_ALPHA:
        *pops = 2;
        *temporaries = 1;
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
    if (IsRowFunctionOpcode(op)) {
        *pops = 1;
        return true;
    }
    const BuiltinFunction* function = FindBuiltinFunction(op);
    if (!function) return false;
    *pops = SignatureArity(function->signature);
    *temporaries = SignatureResult(function->signature) == 'v' ? 1 : 0;
    return true;
}

namespace {

// The highest slot index that each operand kind of the instruction names,
// checked against the equation's tables.
bool OperandsInRange(const RPNequation& eq, int32_t op, const int32_t* operands) {
    auto seriesOk = [&](int32_t s) { return s >= 0 && s < static_cast<int32_t>(eq.series.size()); };
    auto coefOk = [&](int32_t s) { return s >= 0 && s < static_cast<int32_t>(eq.coefficientPointers.size()); };
    auto scalarOk = [&](int32_t s) { return s >= 0 && s < static_cast<int32_t>(eq.scalarValues.size()); };
    // A numeric load needs numbers to read: a bound text array is no data.
    auto numericOk = [&](int32_t s) { return seriesOk(s) && !eq.series[s].texts; };
    switch (op) {
    case OP_PUSH_SERIES: case OP_MULADD_SERIES: case OP_PUSH_LOG_SERIES: case OP_ADD_SERIES:
    case OP_MUL_SERIES: case OP_DIV_SERIES:
        return numericOk(operands[0]);
    case OP_PUSH_SERIES_REF:
        return seriesOk(operands[0]);
    case OP_PUSH_ALPHA:
        return seriesOk(operands[0]) && eq.series[operands[0]].texts;
    case OP_PUSH_SAMPLE: case OP_PUSH_AUX_REF:
        return operands[0] >= 0 && operands[0] < static_cast<int32_t>(eq.auxiliaries.size());
    case OP_PUSH_COEF: return coefOk(operands[0]);
    case OP_PUSH_SCALAR: return scalarOk(operands[0]);
    case OP_ADD_COEF_TIMES_SERIES: return coefOk(operands[0]) && numericOk(operands[1]);
    case OP_ADD_SCALAR_TIMES_SERIES: return scalarOk(operands[0]) && numericOk(operands[1]);
    case OP_PUSH_LOG_RATIO_SAFE: case OP_PUSH_LOG_RATIO: return numericOk(operands[0]) && numericOk(operands[1]);
    case OP_PUSH_STRING: return operands[0] >= 0 && operands[0] < static_cast<int32_t>(eq.strings.size());
    case OP_PUSH_TEMP: case OP_STORE_TEMP: return operands[0] >= 0 && operands[0] < 10;
    case OP_PUSH_OBJREF: case OP_PUSH_OBJREF_ALPHA:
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

// The period within its year of every page observation, for code that
// reads @SEAS; left empty otherwise.
void BindSeasons(RPNequation& eq) {
    eq.seasons.clear();
    bool reads = false;
    const int end = eq.code[0];
    for (int pc = kCodeHeaderWords; pc < end && !reads; pc += 1 + OperandWordCount(eq.code[pc]))
        reads = eq.code[pc] == OP_SEAS;
    const SampleStructure* structure = reads ? PageStructureOf(GetCurrentPage()) : nullptr;
    if (!structure) return;
    eq.seasons.assign(static_cast<size_t>(std::max(structure->count, 0)), 0);
    for (int obs = 0; obs < structure->count; ++obs) {
        DateValue date = structure->GetObsDate(obs, false);
        int year = 0, period = 0;
        if (structure->calendar.DateToYearPeriod(date, &year, &period)) eq.seasons[obs] = period;
    }
}

// The positions of the page's observations, for code that counts within
// cross-sections; left empty otherwise.
void BindPositions(RPNequation& eq) {
    eq.positions.clear();
    bool reads = false;
    const int end = eq.code[0];
    for (int pc = kCodeHeaderWords; pc < end && !reads; pc += 1 + OperandWordCount(eq.code[pc])) {
        const int32_t op = eq.code[pc];
        reads = op == OP_CELLID || op == OP_OBSID || op == OP_TREND || op == OP_TRENDC || op == OP_CROSSID;
    }
    const SampleStructure* structure = reads ? PageStructureOf(GetCurrentPage()) : nullptr;
    if (!structure || structure->count <= 0) return;
    eq.positions.assign(static_cast<size_t>(structure->count), ObservationPosition());
    const bool dated = structure->frequency != kFrequencyUndated;
    int earliest = 0;
    for (int section = 0; section < structure->CrossSectionCount(); ++section) {
        int first = 0, last = -1;
        if (!structure->GetCrossSectionRange(section, &first, &last)) continue;
        for (int obs = std::max(first, 0); obs <= last && obs < structure->count; ++obs) {
            ObservationPosition& at = eq.positions[obs];
            at.section = section;
            at.row = obs - first;
            at.calendar = dated ? static_cast<int>(PageCalendarIndex(*structure, obs)) : at.row;
            if ((section == 0 && obs == first) || at.calendar < earliest) earliest = at.calendar;
        }
    }
    for (ObservationPosition& at : eq.positions) at.cell = at.calendar - earliest;
}

}  // namespace

long long PageCalendarIndex(const SampleStructure& structure, int obs) {
    if (structure.frequency == kFrequencyUndated) return obs;
    DateValue date = structure.GetObsDate(obs, false);
    if (date.IsMissing()) return obs;
    return structure.calendar.DateToIndex(date, false);
}

bool RPNequation::PrepareEvaluation(bool rescanLags) {
    if (ErrorPending()) return false;
    // Bind the series: the value at obs + lag is data[obs + lag] (or the
    // text of element obs + lag of an alphanumeric series), and every read
    // stays below the shortest series and the page's count.
    int limit = CurrentPageObservationCount();
    // Expressions under long windows are evaluated first, each once.
    for (const std::shared_ptr<WindowOperand>& operand : windowOperands)
        if (!operand->Compute()) return false;
    for (SeriesSlot& slot : series) {
        slot.data = nullptr;
        slot.texts = nullptr;
        slot.width = 0;
        slot.length = 0;
        if (slot.operand) {
            slot.data = slot.operand->values.get();
            slot.length = slot.operand->count;
            limit = std::min(limit, slot.length);
            continue;
        }
        // A series whose values live elsewhere (a link) hands out the
        // series that holds them; one without values reads as missing. A
        // formula series is brought up to date first, since a link among its
        // sources computes only when it is read.
        nobject* holder = slot.object;
        if (holder && holder->IsSeries()) {
            if (holder->GetTypeCode() != kTypeLink) holder->BringUpToDate();
            holder = static_cast<::series*>(holder)->GetValueHolder();
        }
        auto* text = dynamic_cast<fstringArray*>(holder);
        if (text && holder->IsSeries() && !static_cast<::series*>(holder)->IsTextValued()) text = nullptr;
        if (text) {
            slot.width = text->Width();
            slot.texts = slot.width > 0 ? text->ElementBytes(0) : nullptr;
            if (!slot.texts) {
                slot.texts = "";
                slot.width = 0;
            }
            // A text series of width 0 holds only empty texts, but every one
            // of its observations exists.
            slot.length = text->ElementCount();
        } else if (auto* values = dynamic_cast<nvMatrix*>(holder)) {
            slot.data = values->Data();
            slot.length = slot.data ? values->GetLength() : 0;
        }
        limit = std::min(limit, slot.length);
    }
    observationLimit = std::max(limit, 0);
    // The add-factor series are read at obs only, where they have values.
    for (int kind = 0; kind < 2; ++kind) {
        addFactorData[kind] = nullptr;
        addFactorLength[kind] = 0;
        nobject* holder = addFactorSeries[kind];
        if (holder && holder->IsSeries()) holder = static_cast<::series*>(holder)->GetValueHolder();
        if (auto* values = dynamic_cast<nvMatrix*>(holder)) {
            addFactorData[kind] = values->Data();
            addFactorLength[kind] = addFactorData[kind] ? values->GetLength() : 0;
        }
    }
    for (AuxiliarySlot& slot : auxiliaries) {
        auto* chosen = dynamic_cast<sample*>(slot.object);
        slot.mask = chosen ? chosen->Mask() : nullptr;
        slot.length = slot.mask ? std::min(chosen->count, CurrentPageObservationCount()) : 0;
        // The members of a group that take their values from elsewhere
        // (links, formula series over links) compute them now, before any
        // observation is evaluated.
        if (auto* group = dynamic_cast<var_list*>(slot.object))
            for (int i = 0; i < group->Count(); ++i)
                if (nobject* member = group->GetMember(i); member && member->IsSeries()) {
                    if (member->GetTypeCode() != kTypeLink) member->BringUpToDate();
                    static_cast<::series*>(member)->GetValueHolder();
                }
    }
    // Lags must respect cross-section ends only where the page has more
    // than one; a page that tells nothing of its structure is asked at
    // every lag.
    const SampleStructure* structure = PageStructureOf(GetCurrentPage());
    panelPage = structure ? (structure->CrossSectionCount() > 1 ? 1 : 0)
                          : (GetCurrentPageAccess().IsSameCrossSection != nullptr ? 1 : 0);
    int depth = 0, temporaries = 0;
    if (!VerifyCode(*this, &depth, &temporaries)) {
        SetErrorWithChars(kErrorInternal, "", "invalid opcode");
        return false;
    }
    stackDepth = depth;
    stringTemporaries = temporaries;
    ReserveFormulaStrings(std::max(temporaries, kMinimumStringRing));
    BindSeasons(*this);
    BindPositions(*this);

    coefficientPointers.clear();
    for (const CoefficientSlot& slot : coefficients) {
        nvMatrix* vector = dynamic_cast<nvMatrix*>(slot.vector);
        if (!vector || slot.element < 0 || slot.element >= vector->GetLength()) {
            SetErrorWithChars(kErrorInternal, "", "invalid opcode");
            return false;
        }
        coefficientPointers.push_back(vector->Data() + slot.element);
    }
    blockEvaluable = IsBlockEvaluable(this) ? (CallsManyValueFunction(this) ? 2 : 1) : 0;
    ResetSlidingWindow();
    if (rescanLags || smallestLag == 1) ScanLagRange(&smallestLag, &largestLag);
    SelectEvaluator(checkFlag != 0);
    return true;
}

bool RPNequation::IsNonlinear() const {
    if (ErrorPending()) return true;
    if (coefficients.empty() || code.size() <= static_cast<size_t>(kCodeHeaderWords)) return false;
    // One mark per stack value: how many coefficient loads it depends on.
    std::vector<int> marks;
    const int end = code[0];
    for (int pc = kCodeHeaderWords; pc < end; pc += 1 + OperandWordCount(code[pc])) {
        const int32_t op = code[pc];
        int pops = 0, pushes = 0, temporaries = 0;
        if (!StackEffect(op, &pops, &pushes, &temporaries) || static_cast<int>(marks.size()) < pops) return true;
        if (op == OP_PUSH_COEF || op == OP_PUSH_SCALAR) {
            marks.push_back(1);
            continue;
        }
        if (op == OP_ADD_COEF_TIMES_SERIES || op == OP_ADD_SCALAR_TIMES_SERIES) {
            marks.back() += 1;
            continue;
        }
        if (pops == 0) {
            marks.insert(marks.end(), static_cast<size_t>(pushes), 0);
            continue;
        }
        const size_t base = marks.size() - static_cast<size_t>(pops);
        int combined = 0;
        for (size_t i = base; i < marks.size(); ++i) combined += marks[i];
        // Fused loads that scale or shift by a series keep the marks as
        // they are (a * x, a + x, a / x, a * k, a + b * x).
        const bool linearFused = op == OP_MUL_SERIES || op == OP_ADD_SERIES || op == OP_DIV_SERIES ||
                                 op == OP_MUL_CONST || op == OP_MULADD_SERIES;
        if (!linearFused && combined > 0) {
            if (op >= OP_NOT && op <= kLastOneArgumentNumber) return true;
            if (op == OP_MUL && marks[base] > 0 && marks[base + 1] > 0) return true;
            if (op == OP_MULADD && marks[base + 1] > 0 && marks[base + 2] > 0) return true;
            if (pops == 2 && op != OP_ADD && op != OP_SUB && op != OP_MUL &&
                (marks[base + 1] > 0 || (marks[base] > 0 && op > OP_DIV)))
                return true;
            if (pops >= 3 && op != OP_MULADD) return true;
        }
        marks.resize(base);
        if (pushes > 0) marks.push_back(combined);
    }
    return false;
}

bool RPNequation::IsValidFormula(const char* formula, bool keepError) {
    RPNequation probe;
    probe.Compile(formula, kCompileResultDecidesKind);
    if (!ErrorPending()) return true;
    if (!keepError) ClearError();
    return false;
}

namespace {

// The "Intel Op Code" option, read from the settings at the first selection.
int nativeOption = -1;

}  // namespace

bool NativeCodeEnabled() {
    if (nativeOption < 0) nativeOption = GetProgramSettings().ReadInt(kSectionOptions, kKeyIntelOpCode, 1) != 0 ? 1 : 0;
    return nativeOption == 1 && NativeCodeSupported();
}

void SetNativeCodeEnabled(bool enabled) { nativeOption = enabled ? 1 : 0; }

namespace {

// Evaluations by the interpreter before a formula is translated: generated
// code pays for its translation only over many evaluations (an IF
// condition or a short assignment is evaluated a few times).
constexpr int kEvaluationsBeforeTranslation = 1024;

// The interpreter, counting down to the translation of the formula; then
// its generated code.
double EvaluateTowardsNativeCode(RPNequation* equation, int obs) {
    if (--equation->nativeCountdown > 0) return RPNEvaluate(equation, obs);
    equation->TranslateNativeCode();
    if (equation->evaluator == &EvaluateTowardsNativeCode) equation->evaluator = RPNEvaluate;
    return equation->evaluator(equation, obs);
}

}  // namespace

bool RPNequation::TranslateNativeCode() {
    if (!NativeCodeEnabled()) return false;
    if (native && !native->Matches(*this)) {
        native.reset();
        nativeFailed = 0;
    }
    // A translation is not started while an error is pending (it would keep
    // no code); a later one tries again.
    if (!native && !nativeFailed && !ErrorPending()) {
        // A translation that fails keeps no code: the interpreter evaluates.
        native = GenerateNativeCode(*this);
        nativeFailed = native ? 0 : 1;
    }
    if (!native) return false;
    native->Bind(*this);
    evaluator = checkFlag ? native->checking : native->main;
    return true;
}

void RPNequation::SelectEvaluator(bool checked) {
    checkFlag = checked ? 1 : 0;
    evaluator = RPNEvaluate;
    if (!NativeCodeEnabled() || nativeFailed) return;
    if (native && native->Matches(*this)) {
        TranslateNativeCode();
        return;
    }
    // The count goes on across selections (solvers select once a period).
    if (nativeCountdown <= 0) nativeCountdown = kEvaluationsBeforeTranslation;
    evaluator = &EvaluateTowardsNativeCode;
}

bool RPNequation::ObsWithinBounds(int obs) const {
    if (!native) return ObsOffsetInRange(this, obs, smallestLag) && ObsOffsetInRange(this, obs, largestLag);
    for (int lag : native->lags)
        if (!ObsOffsetInRange(this, obs, lag)) return false;
    return true;
}

void RPNequation::ReleaseNativeCode() {
    native.reset();
    nativeFailed = 0;
    nativeCountdown = 0;
    if (evaluator != RPNEvaluate) evaluator = RPNEvaluate;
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
