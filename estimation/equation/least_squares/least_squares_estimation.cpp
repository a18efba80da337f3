// The least-squares run of the handler: list and formula specifications
// estimated by least squares, two-stage least squares or the regression a
// stepwise search chose, after the ARMA and AR forms that least squares
// estimates iteratively.
#include "estimation/equation/core/equation_handler.h"

#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/least_squares/linear_estimation.h"
#include "estimation/equation/least_squares/stepwise.h"

void EqHandler::EstimateLeastSquares() {
    const int method = equation_.coarseMethod;
    if (RefuseArmaEstimation()) return;
    if (HasArmaTerms() && !formula_) {
        EstimateArma();
        return;
    }
    if (formulaArma_) {
        EstimateFormulaAr();
        return;
    }
    if (coefficientCount_ == 0) {
        SetError(kErrorNoCoefficients);
        return;
    }
    LinearFitData data;
    std::vector<int> rows;
    if (formula_) {
        sample estimationSample(page_, sampleText_.c_str());
        if (ErrorPending()) return;
        if (!PrepareFormulaData(data, rows, estimationSample)) {
            if (nonlinear_ && !ErrorPending()) EstimateNonlinear(*nonlinear_);
            return;
        }
    } else if (!PrepareData(data, rows)) {
        return;
    }
    if (method == kMethodStepwise) RunStepwiseSearch(rows);
    LinearFit fit;
    if (!EstimateLinearFit(data, fit)) return;
    FinishResults(fit, rows);
}
// The search itself ran when the equation was set up (it chose the
// specification being estimated); the run describes it in the notes.
void EqHandler::RunStepwiseSearch(const std::vector<int>& rows) { stepwiseNotes_ = StepwiseNotes(equation_, rows); }
