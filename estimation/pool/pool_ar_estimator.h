// The estimation of a pool equation with AR terms: Gauss-Newton steps on
// the sum of squared innovations over the stacked cross-sections, each
// step a least-squares (or two-stage) solve of the panel kernel over the
// innovations' derivatives, with cross-section intercepts for fixed
// effects and cross-section weights or SUR re-estimated from the
// innovations in the iteration mode of the settings.
#pragma once

#include <string>
#include <vector>

#include "estimation/equation/core/iterative_optimizer.h"

class PanelFitResults;
class PanelSampleStructure;
class TsCxEstimatorSettings;
struct RandomEffectsComponents;

// One instrument column: the item column read at its lag (0 for the item
// itself), common (0), cross-section specific (1) or period specific (2).
struct PoolArInstrument {
    int column = 0;
    int lag = 0;
    int kind = 0;
};

// What the AR estimation reads; nothing is owned.
struct PoolArProblem {
    const PanelSampleStructure* structure = nullptr;  // over the cells i T + t
    int crossSections = 0, periods = 0;
    const std::vector<int>* periodRows = nullptr;     // page row of every period
    const std::vector<int>* cells = nullptr;          // the valid cells
    // columns[i][v]: cross-section i's page-length values of item v; item 0
    // is the dependent variable, then the common and the cross-section
    // specific regressors.
    const std::vector<std::vector<const double*>>* columns = nullptr;
    int commonCount = 0, crossCount = 0;
    std::vector<int> commonLags, crossLags;  // the AR orders, as written
    std::vector<PoolArInstrument> instruments;
};

// The estimation from the start vector (the coefficients in the pool's
// order: common, cross-section specific by regressor then cross-section,
// common AR terms, cross-section AR terms by cross-section then term).
// results receives the coefficients and their covariance in that order,
// the N intercepts as effects with cross-section fixed effects (effects
// case 1), the statistics of the innovations, the iteration counts and
// the convergence message; with a weight type and unweighted given, the
// unweighted statistics go there. False with the error pending.
bool EstimatePoolAr(const PoolArProblem& problem, const TsCxEstimatorSettings& settings,
                    const IterationSettings& iteration, const std::vector<double>& start,
                    RandomEffectsComponents& weights, PanelFitResults& results, PanelFitResults* unweighted);

// The convergence message of an AR estimation: the total coefficient
// iterations, and the weight iterations where they were iterated.
std::string PoolArConvergenceMessage(const TsCxEstimatorSettings& settings, bool converged, int coefficientIterations,
                                     int weightIterations);
