// The evaluation operations of an equation list (every equation at an
// observation, over a sample, into its dependent series; the observation
// marks and ARMA innovations of its equations), the coefficient list of its
// equations and the determinant of its Jacobian.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/lists/coef_list.h"
#include "expr/eval/equation_arma_terms.h"
#include "expr/eval/native_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/special_functions.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "expr/symbolic/symbolic_matrix.h"
#include "data/series/series.h"
#include "workfile/pages/workfile.h"

namespace {

// The element of the target for observation t (plus the target's lag), or
// null outside the page, the series and the equation's bound observations.
double* TargetElement(const RPNEquationList::SeriesTarget& target, int t) {
    if (!target.data) return nullptr;
    int position = t + target.lag;
    if (position < 0 || position >= target.limit) return nullptr;
    return target.data + position;
}

// Where the values of equation go during one pass: its dependent series'
// values, or none when the equation has no series target or the series holds
// no values. The equations are bound before a pass and evaluating them moves
// no series, so the target is looked up once per pass (a checked cast costs
// more than the evaluation of a short formula).
RPNEquationList::SeriesTarget ResolveSeriesTarget(const RPNequation& equation) {
    RPNEquationList::SeriesTarget resolved;
    if (equation.targetKind != kTargetNumericSeries || equation.series.empty()) return resolved;
    auto* target = dynamic_cast<nvMatrix*>(equation.series[0].object);
    if (!target || !target->Data()) return resolved;
    resolved.data = target->Data();
    resolved.lag = equation.series[0].lag;
    resolved.limit = std::min(equation.observationLimit, target->GetLength());
    return resolved;
}

void MarkTargetModified(RPNequation& equation) {
    if (equation.targetKind == kTargetNumericSeries && !equation.series.empty() && equation.series[0].object)
        equation.series[0].object->MarkModified();
}

bool Included(const ObservationSample* sample, int obs) { return !sample || sample->IsIncluded(obs); }

}  // namespace

void RPNEquationList::SelectEvaluators(bool checked) {
    for (int i = 0; i < Count() && !ErrorPending(); ++i) At(i)->SelectEvaluator(checked);
}

bool RPNEquationList::PrepareAll() {
    for (int i = 0; i < Count() && !ErrorPending(); ++i) {
        RPNequation* equation = At(i);
        if (!equation->PrepareEvaluation(true)) break;
        equation->SelectEvaluator(true);
    }
    results_.resize(equations_.size(), NA);
    return !ErrorPending();
}

namespace {

// Whether the equation's implicit form exists: a chained one, or the
// equation itself when it has no "=".
bool HasImplicitForm(RPNequation& equation) {
    return equation.ChainedImplicit() != &equation || equation.IsOwnImplicitForm();
}

}  // namespace

bool RPNEquationList::PrepareAllWithImplicitForms() {
    bool changed = true;
    while (changed && !ErrorPending()) {
        changed = false;
        for (int i = 0; i < Count() && !ErrorPending(); ++i) {
            RPNequation* equation = At(i);
            if (!HasImplicitForm(*equation)) {
                equation->CompileImplicitForm();
                changed = true;
                continue;
            }
            RPNequation* implicit = equation->ChainedImplicit();
            if (!implicit->PrepareEvaluation(true)) break;
            implicit->SelectEvaluator(true);
        }
    }
    results_.resize(equations_.size(), NA);
    return !ErrorPending();
}

const std::vector<SeriesSlot>* RPNEquationList::GetSeriesList(int i, bool implicit) {
    assert(i >= 0 && i < Count() && "GetSeriesList: no such equation");
    if (ErrorPending()) return nullptr;
    RPNequation* equation = At(i);
    if (!implicit) return &equation->series;
    if (!HasImplicitForm(*equation)) equation->CompileImplicitForm();
    if (ErrorPending()) return nullptr;
    return &equation->ChainedImplicit()->series;
}

void RPNEquationList::ResolveTargets() {
    targets_.resize(equations_.size());
    for (size_t i = 0; i < equations_.size(); ++i) targets_[i] = ResolveSeriesTarget(*equations_[i]);
}

void RPNEquationList::EvaluateResolvedAt(int t) {
    for (int i = 0; i < Count() && !ErrorPending(); ++i) {
        double value = At(i)->Evaluate(t);
        if (double* target = TargetElement(targets_[static_cast<size_t>(i)], t)) *target = value;
        else results_[static_cast<size_t>(i)] = value;
    }
}

void RPNEquationList::EvaluateAt(int t) {
    results_.resize(equations_.size(), NA);
    ResolveTargets();
    EvaluateResolvedAt(t);
}

void RPNEquationList::EvaluateIntoSeries(int i, const ObservationSample* sample) {
    if (ErrorPending()) return;
    RPNequation* equation = At(i);
    if (!equation->PrepareEvaluation(true)) return;
    equation->SelectEvaluator(true);
    if (!sample) sample = CurrentPageSample();
    int first = sample ? std::max(sample->FirstIncluded(), 0) : 0;
    int last = sample ? sample->LastIncluded() : equation->observationLimit - 1;
    const SeriesTarget target = ResolveSeriesTarget(*equation);
    // Runs of included observations that have a target element are
    // evaluated in one call each; the others one at a time, their values
    // left unstored. A sample without gaps includes every observation
    // between its ends; a mask is read a byte an observation.
    const unsigned char* mask = sample ? sample->Mask() : nullptr;
    const bool whole = !sample || (!mask && sample->GapCount() == 0);
    auto included = [&](int obs) { return whole || (mask ? mask[obs] != 0 : sample->IsIncluded(obs)); };
    for (int t = first; t <= last && !ErrorPending();) {
        if (!included(t)) {
            ++t;
            continue;
        }
        double* element = TargetElement(target, t);
        if (!element) {
            equation->Evaluate(t++);
            continue;
        }
        // The target's elements end at its limit.
        const int targetEnd = std::min(last, target.limit - 1 - target.lag);
        int end = t;
        if (whole) end = targetEnd;
        else
            while (end < targetEnd && included(end + 1)) ++end;
        t = EvaluateFormulaRun(*equation, t, end, element);
    }
    MarkTargetModified(*equation);
}

void RPNEquationList::EvaluateSample(const ObservationSample* sample, bool single) {
    if (ErrorPending()) return;
    if (single) {
        for (int i = 0; i < Count() && !ErrorPending(); ++i) EvaluateIntoSeries(i, sample);
        return;
    }
    // Whole-sample statistics in the formulas follow data that may have
    // changed since they were compiled.
    for (int i = 0; i < Count() && !ErrorPending(); ++i) RPNSpecialFunction::ComputeAll(*At(i));
    if (!PrepareAll()) return;
    ResolveTargets();
    if (!sample) sample = CurrentPageSample();
    int limit = 0;
    for (int i = 0; i < Count(); ++i) limit = std::max(limit, At(i)->observationLimit);
    int first = sample ? std::max(sample->FirstIncluded(), 0) : 0;
    int last = sample ? std::min(sample->LastIncluded(), limit - 1) : limit - 1;
    for (int t = first; t <= last && !ErrorPending(); ++t)
        if (Included(sample, t)) EvaluateResolvedAt(t);
    for (int i = 0; i < Count(); ++i) MarkTargetModified(*At(i));
}

void RPNEquationList::ResetEvaluationMarks() {
    for (int i = 0; i < Count(); ++i) {
        At(i)->markObservations = 0;
        At(i)->ChainedImplicit()->markObservations = 0;
    }
}

void RPNEquationList::ReleaseArmaInnovations() {
    for (int i = 0; i < Count(); ++i) {
        RPNequation* equation = At(i);
        if (equation->arma) equation->arma->ReleaseInnovations();
        RPNequation* implicit = equation->ChainedImplicit();
        if (implicit != equation && implicit->arma) implicit->arma->ReleaseInnovations();
    }
}

bool RPNEquationList::ComputeArmaInnovations(const ObservationSample* sample, int count) {
    for (int i = 0; i < Count() && !ErrorPending(); ++i)
        if (EquationArmaTerms* terms = At(i)->arma.get()) terms->ComputeInnovations(sample, count);
    return !ErrorPending();
}

bool RPNEquationList::HasArmaTerms() const {
    for (int i = 0; i < Count(); ++i)
        if (At(i)->HasArmaTerms()) return true;
    return false;
}

namespace {

void AddCoefficient(coef_list& list, nobject* vector, int element) {
    if (!vector) return;
    std::string written = std::string(vector->GetNameText().c_str()) + "(" + std::to_string(element + 1) + ")";
    list.AddMember(vector, element, false, kAppendPosition, false, written.c_str());
}

void AddArmaCoefficients(coef_list& list, const RPNequation& equation) {
    const EquationArmaTerms* terms = equation.arma.get();
    for (int k = 0; terms && k < terms->CoefficientCount() && !ErrorPending(); ++k) {
        nobject* vector = nullptr;
        int element = 0;
        terms->GetCoefficient(k, &vector, &element);
        AddCoefficient(list, vector, element);
    }
}

}  // namespace

coef_list* RPNEquationList::CollectCoefficients(int kind) {
    if (ErrorPending()) return nullptr;
    auto* list = new coef_list(30);
    for (int i = 0; i < Count() && !ErrorPending(); ++i) {
        for (const CoefficientSlot& slot : At(i)->coefficients) AddCoefficient(*list, slot.vector, slot.element);
        if (kind == kArmaAfterEach) AddArmaCoefficients(*list, *At(i));
    }
    if (kind == kArmaAfterAll)
        for (int i = 0; i < Count() && !ErrorPending(); ++i) AddArmaCoefficients(*list, *At(i));
    if (ErrorPending()) {
        delete list;
        return nullptr;
    }
    return list;
}

series_list* RPNEquationList::BuildEndogenousList() {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentPage());
    nobject* zero = page ? page->GetZeroSeries(false) : nullptr;
    auto* list = new series_list(30);
    for (int i = 0; i < Count() && !ErrorPending(); ++i) {
        const std::vector<SeriesSlot>& slots = At(i)->series;
        size_t first = !slots.empty() && zero && slots[0].object == zero ? 1 : 0;
        if (first >= slots.size() || !slots[first].object) continue;
        list->AddMember(slots[first].object, slots[first].lag, false, kAppendPosition, true, slots[first].text.c_str());
    }
    if (ErrorPending()) {
        delete list;
        return nullptr;
    }
    return list;
}

void RPNEquationList::EvaluateJacobianCoefCells() {
    if (ErrorPending() || !jacobian_) return;
    jacobian_->EvaluateCoefCells();
}

double RPNEquationList::JacobianDeterminantMagnitude() const {
    if (ErrorPending() || !jacobian_) return NA;
    int n = jacobian_->Rows();
    if (n != jacobian_->Columns()) return NA;
    std::vector<double> a(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double v = jacobian_->Value(jacobian_->CellIndex(j, i));
            if (IsMissing(v)) return NA;
            a[static_cast<size_t>(i * n + j)] = v;
        }
    auto at = [&](int i, int j) -> double& { return a[static_cast<size_t>(i * n + j)]; };
    // |det| is the product of the pivots' magnitudes; row swaps change only
    // the sign.
    double magnitude = 1;
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(at(i, k)) > std::fabs(at(pivot, k))) pivot = i;
        if (at(pivot, k) == 0) return 0;
        if (pivot != k)
            for (int j = 0; j < n; ++j) std::swap(at(k, j), at(pivot, j));
        magnitude *= std::fabs(at(k, k));
        for (int i = k + 1; i < n; ++i) {
            double factor = at(i, k) / at(k, k);
            for (int j = k + 1; j < n; ++j) at(i, j) -= factor * at(k, j);
        }
    }
    return magnitude;
}
