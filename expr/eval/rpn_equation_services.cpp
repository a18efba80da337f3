// The small services of a compiled formula that multi-equation objects,
// forecasting and the solvers ask of it: its scalar table and owner, where
// its result goes, what its code reads and ends with, evaluation with one
// value moved, the numeric derivative by a coefficient's name and the
// answers of its model node.
#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdlib>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "expr/eval/equation_model_node.h"
#include "expr/eval/numeric_derivative.h"
#include "expr/eval/rpn_equation.h"
#include "matrix/objects/matrix_objects.h"

// Fills the scalar table one entry at a time, growing it on demand. Index 5 into an empty table
// gives 8 entries, all NA but the sixth, and a count of 6. With an error pending nothing changes.
void RPNequation::StoreCoefficient(int index, double value) {
    assert(index >= 0 && "StoreCoefficient: negative index");
    if (ErrorPending()) return;
    if (scalarValues.empty()) {
        scalarValues.assign(static_cast<size_t>(std::max(8, index)), NA);
        coefficientCount = 0;
    }
    // The first allocation may hold exactly index entries, one too few, so this test must follow
    // it: index 10 allocates 10, then grows to 20. Spare room is capped at 64 entries, so index
    // 100 ends at 164. Index 0 never gets here, since the table has an entry by now.
    if (index >= static_cast<int>(scalarValues.size()))
        scalarValues.resize(static_cast<size_t>(index + std::min(index, 64)), NA);
    coefficientCount = std::max(coefficientCount, index + 1);
    // NA leaves the entry's earlier value in place, though the count above already covers the
    // index.
    if (!IsNA(value)) scalarValues[static_cast<size_t>(index)] = value;
}

// The count is taken as given and replaces the old one, even when smaller, whereas
// StoreCoefficient only raises it.
void RPNequation::SetCoefficientVector(int count, ScalarTable& table) {
    assert(count >= 0 && "SetCoefficientVector: negative count");
    if (ErrorPending()) return;
    scalarValues.Share(table);
    coefficientCount = count;
}

// The first owner set stays unless force is given; force with null clears it.
void RPNequation::SetOwner(nobject* object, bool force) {
    if (!owner_ || force) owner_ = object;
}

// Never returns null. An observation outside the target, or a target that is not a numeric series
// with data, gets the equation's own single cell, which all such calls share, so a later write
// there replaces an earlier one. With a target lag of -1, t = 0 gives position -1 and so that
// cell.
double* RPNequation::GetResultPointer(int t) {
    if (targetKind == kTargetNumericSeries && !series.empty()) {
        if (auto* target = dynamic_cast<nvMatrix*>(series[0].object); target && target->Data()) {
            const int position = t + series[0].lag;
            const int limit = std::min(observationLimit, target->GetLength());
            if (position >= 0 && position < limit) return target->Data() + position;
        }
    }
    return &resultValue_;
}

namespace {

// Whether written names coefficient slot ("C(2)" for element 1 of C),
// ignoring case and blanks around the index.
bool NamesCoefficient(const char* written, const CoefficientSlot& slot) {
    if (!slot.vector) return false;
    const vstring name = slot.vector->GetNameText();
    const char* n = name.c_str();
    const char* w = written;
    while (*n && *w && std::toupper(static_cast<unsigned char>(*n)) == std::toupper(static_cast<unsigned char>(*w))) {
        ++n;
        ++w;
    }
    // Letters of the name left over mean the written text is shorter or differs.
    if (*n) return false;
    while (*w == ' ') ++w;
    if (*w++ != '(') return false;
    char* end = nullptr;
    const long index = std::strtol(w, &end, 10);
    // No digits were read, as in "C()".
    if (end == w) return false;
    while (*end == ' ') ++end;
    // The written index counts from 1, the slot's element from 0. Nothing may follow the
    // parenthesis, not even a blank.
    return *end == ')' && end[1] == 0 && index == slot.element + 1;
}

}  // namespace

// Uses the first coefficient slot the name matches. The coefficient pointers must have been set
// beforehand; a name that matches no slot raises an error and gives NA.
double RPNequation::NumericDerivativeByName(const char* name, int obs, double relativeStep, double minimumStep,
                                            bool centralOnly) {
    assert(name && "NumericDerivativeByName: no name");
    if (ErrorPending()) return NA;
    for (size_t k = 0; k < coefficients.size(); ++k) {
        if (!NamesCoefficient(name, coefficients[k])) continue;
        assert(k < coefficientPointers.size() && coefficientPointers[k] && "NumericDerivativeByName: not prepared");
        // The coefficient is perturbed where the code reads it: one value,
        // whatever the observation.
        DerivativeElement element{coefficientPointers[k], -obs};
        return NumericDerivative(this, element, obs, relativeStep, minimumStep, centralOnly);
    }
    const std::string detail = std::string("of coefficient ") + name;
    SetErrorWithChars(kErrorCannotComputeDerivative, nullptr, detail.c_str());
    return NA;
}

bool RPNequation::IsVariableTraced() const { return modelNode && modelNode->IsTraced(); }

bool RPNequation::IsLeftOutOfSystemJacobian() const { return modelNode && modelNode->IsLeftOutOfSystemJacobian(); }

// Unlike the two questions above, which answer false without a model node, this one requires it.
bool RPNequation::IsVariableFixedAt(int obs) const {
    assert(modelNode && "IsVariableFixedAt: the equation has no model node");
    return modelNode->IsFixedAt(obs);
}

nobject* RPNequation::GetResultObject() const {
    if (ErrorPending()) return nullptr;
    if ((targetKind == kTargetNumericSeries || targetKind == kTargetAlphaSeries) && !series.empty())
        return series[0].object;
    // The whole vector is the result object, not the one element assigned.
    if (targetKind == kTargetCoefficient && !coefficients.empty()) return coefficients[0].vector;
    return nullptr;
}

vstring RPNequation::GetInstrumentText() const { return ErrorPending() ? vstring() : vstring(trailingText.c_str()); }

vstring RPNequation::GetText() const { return ErrorPending() ? vstring() : vstring(text.c_str()); }

// An instruction is its opcode word followed by its operand words: at position 10 with two
// operands, the next is at 13. The result is not tested against the code's end, so callers walking
// the code test it themselves.
int RPNequation::NextInstruction(int position) const {
    if (ErrorPending() || position < 0 || position >= static_cast<int>(code.size())) return -1;
    const int32_t op = code[static_cast<size_t>(position)];
    if (op == OP_END) return -1;
    return position + 1 + OperandWordCount(op);
}

bool RPNequation::ReadsSeriesSlot(int slot) const {
    for (int pc = kCodeHeaderWords; pc >= 0 && pc < static_cast<int>(code.size()); pc = NextInstruction(pc)) {
        const int32_t* operand = code.data() + pc + 1;
        switch (code[static_cast<size_t>(pc)]) {
        case OP_PUSH_SERIES:
        case OP_MULADD_SERIES:
        case OP_PUSH_LOG_SERIES:
        case OP_ADD_SERIES:
        case OP_MUL_SERIES:
        case OP_DIV_SERIES:
        case OP_PUSH_SERIES_REF:
            if (operand[0] == slot) return true;
            break;
        // The first operand is not the series slot here; the slot comes second.
        case OP_ADD_COEF_TIMES_SERIES:
        case OP_ADD_SCALAR_TIMES_SERIES:
            if (operand[1] == slot) return true;
            break;
        case OP_PUSH_LOG_RATIO_SAFE:
        case OP_PUSH_LOG_RATIO:
            if (operand[0] == slot || operand[1] == slot) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// Judges by the last instruction before OP_END, which leaves the formula's value: a date function
// followed by any further operation does not count.
bool RPNequation::IsDateValued() const {
    if (ErrorPending()) return false;
    int last = -1;
    for (int pc = kCodeHeaderWords; pc >= 0 && pc < static_cast<int>(code.size()) && code[static_cast<size_t>(pc)] != OP_END;
         pc = NextInstruction(pc))
        last = pc;
    if (last < 0) return false;
    switch (code[static_cast<size_t>(last)]) {
    case OP_DATE:
    case OP_ENDDATE:
    case OP_NOW:
    case OP_DATEVAL:
    case OP_DATEVAL2:
    case OP_MAKEDATE:
    case OP_DATEFLOOR:
    case OP_DATEADD:
    case OP_MAKEDATE3:
    case OP_DATEFLOOR3:
    case OP_MAKEDATE4:
        return true;
    default:
        return false;
    }
}

// Raises at most one error, the first that applies, and none over an error already pending.
int RPNequation::CheckForecastable() const {
    if (!ErrorPending()) {
        if (codeFlags & kCodeObservationLag) SetError(kErrorObservationLagInForecast);
        else if (codeFlags & kCodeObservationGroupIndex) SetError(kErrorObservationGroupIndexInForecast);
        else if (codeFlags & kCodeSkipsMissing) SetError(kErrorMovingFunctionInForecast);
    }
    const int pending = ErrorCode();
    // This error is reported as 0 but stays pending.
    return pending == kErrorUnableToNormalize ? 0 : pending;
}

// The code must be exactly one push, its one operand word and OP_END, hence the three words past
// the header.
bool RPNequation::IsCoefficientOnly() const {
    if (ErrorPending() || coefficients.empty() || static_cast<int>(code.size()) < kCodeHeaderWords + 3) return false;
    return code[kCodeHeaderWords] == OP_PUSH_COEF && code[kCodeHeaderWords + 2] == OP_END;
}

// Starting from 0 makes lags count as no lead: the target read at -1 and 2 gives 2, at -1 alone 0.
int RPNequation::GetMaxLead() const {
    if (ErrorPending() || series.empty()) return 0;
    int lead = 0;
    for (const SeriesSlot& slot : series)
        if (slot.object && slot.object == series[0].object) lead = std::max(lead, slot.lag);
    return lead;
}

// The shift reaches the result only if data is storage the formula reads. The old value is put
// back from a copy, since adding and then subtracting h could leave a rounding difference.
double RPNequation::EvaluateWithShift(double h, double* data, int t, bool up) {
    assert(data && "EvaluateWithShift: no data");
    if (ErrorPending()) return NA;
    const double saved = data[t];
    data[t] = up ? saved + h : saved - h;
    const double value = Evaluate(t);
    data[t] = saved;
    return value;
}
