// One-shot evaluation of texts and solving a formula for one value.
#include "expr/eval/one_shot_evaluation.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/text/current_error.h"
#include "expr/compiler/rpn_compiler.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/solvers/line_searcher.h"
#include "matrix/objects/matrix_objects.h"

namespace {

bool ReadsData(const RPNequation& eq) {
    if (!eq.series.empty()) return true;
    const int end = eq.code.empty() ? 0 : eq.code[0];
    for (int pc = kCodeHeaderWords; pc < end; pc += 1 + OperandWordCount(eq.code[pc]))
        if (eq.code[pc] == OP_PUSH_SAMPLE || eq.code[pc] == OP_PUSH_AUX_REF) return true;
    return false;
}

// The residual the search drives to zero: the slot-0 series at obs minus
// the formula at obs.
class RPNSearcher : public LineSearcher {
public:
    RPNSearcher(double* variable, RPNequation* eq, int obs) : LineSearcher(variable), eq_(eq), obs_(obs) {}
    double Evaluate(void*) override {
        ClearError();
        const SeriesSlot& target = eq_->series[0];
        if (!ObsOffsetInRangeOfSlot(target)) return NA;
        double left = target.data[obs_ + target.lag];
        double right = eq_->Evaluate(obs_);
        if (ErrorPending() || IsMissing(left) || IsMissing(right)) return NA;
        return left - right;
    }

private:
    bool ObsOffsetInRangeOfSlot(const SeriesSlot& slot) const {
        int t = obs_ + slot.lag;
        return slot.data && t >= 0 && t < slot.length;
    }
    RPNequation* eq_;
    int obs_;
};

}  // namespace

double EvaluateTextAsNumber(const char* text, int* usesData) {
    if (ErrorPending() || !text || !*text) return NA;
    RPNequation eq;
    eq.text = vstring(text);
    RPNCompiler compiler(eq, 0);
    compiler.Run();
    if (ErrorPending()) return NA;
    if (usesData) *usesData = ReadsData(eq) ? 1 : 0;
    if (!eq.PrepareEvaluation(false)) return NA;
    const ObservationSample* sample = GetCurrentPage() ? CurrentPageSample() : nullptr;
    int obs = sample ? sample->FirstIncluded() : 0;
    eq.SelectEvaluator(true);
    return eq.Evaluate(obs < 0 ? 0 : obs);
}

int EvaluateTextAsInteger(const char* text, int* usesData) {
    if (usesData) *usesData = 0;
    if (!text || !*text || ErrorPending()) return 0;
    const char* p = text;
    while (*p && static_cast<unsigned char>(*p) < '!') ++p;
    const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
    const char* q = digits;
    while (*q >= '0' && *q <= '9') ++q;
    if (*q == 0 && q > digits) {
        // Plain digits: a count beyond 32 bits is an error, not a wrapped value.
        errno = 0;
        const long long direct = std::strtoll(p, nullptr, 10);
        if (errno == ERANGE || direct < INT_MIN || direct > INT_MAX) {
            SetError(kErrorOverflowOrIllegalCall);
            return 0;
        }
        return static_cast<int>(direct);
    }
    if (*q == 0) return 0;
    double value = EvaluateTextAsNumber(text, usesData);
    if (ErrorPending() || IsMissing(value)) return 0;
    if (value < -2147483648.0 || value > 2147483647.0) {
        SetError(kErrorOverflowOrIllegalCall);
        return 0;
    }
    return static_cast<int>(std::floor(value));
}

void SolveForValue(RPNequation* eq, nobject* series, int obs) {
    if (ErrorPending()) return;
    nvMatrix* values = dynamic_cast<nvMatrix*>(series);
    if (!values || !values->Data() || obs < 0 || obs >= values->GetLength()) return;
    double* cell = values->Data() + obs;
    if (IsMissing(*cell)) *cell = 0;
    if (!eq->PrepareEvaluation(false)) return;
    eq->SelectEvaluator(true);
    RPNSearcher searcher(cell, eq, obs);
    double lo = NA, hi = NA, x = *cell;
    if (!searcher.Bracket(&lo, &hi, &x, nullptr)) return;
    if (IsMissing(lo) || IsMissing(hi)) return;
    searcher.FindZero(lo, hi, &x, nullptr, 0);
}
