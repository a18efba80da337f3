// Least squares, two-stage least squares, stepwise least squares and GMM
// in the equation's registry.
#include "estimation/equation/least_squares/least_squares_registry.h"

#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/equation_registry.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/least_squares/stepwise.h"

void RegisterLeastSquaresEntries() {
    // Stepwise least squares estimates the regression its search chose.
    for (int method : {kMethodLS, kMethodTSLS, kMethodStepwise})
        RegisterEquationEstimator(method, [](EqHandler& handler) { handler.EstimateLeastSquares(); });
    RegisterEquationEstimator(kMethodGMM, [](EqHandler& handler) { handler.EstimateGMM(); });
    RegisterEquationSetup(kMethodStepwise, SetupStepwiseSearch);
}
