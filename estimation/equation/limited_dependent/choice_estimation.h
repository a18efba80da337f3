// The estimation run of the binary, count and ordered choice models: the
// data and checks of a discrete dependent variable, starting values, the
// iterations, the maximum likelihood summary statistics and the finishing
// of the coefficient covariance; and the views that rebuild a model at an
// equation's estimates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/summary_stats.h"
#include "estimation/equation/limited_dependent/choice_models.h"

class Equation;
class Table;

// One choice model over the included rows of an equation: the data, the
// page observation of each row, the discrete dependent's tabulation and
// the model at its parameters.
struct ChoiceRun {
    ChoiceData data;
    std::vector<int> rows;
    // The regressors as the output names them (the constant as C).
    std::vector<std::string> names;
    int interceptIndex = -1;
    // The distinct dependent values in ascending order with their counts,
    // and the 1-based category of every row.
    std::vector<double> values;
    std::vector<int> counts;
    std::vector<int> category;
    // A formula index: names are its coefficients, data.offset its part
    // without them.
    bool formula = false;
    // Per parameter of the model, its coefficient name and the cell that
    // holds its value (null when the coefficient vector is too short).
    std::vector<std::string> coefficientNames;
    std::vector<double*> coefficientValues;
    std::unique_ptr<ChoiceModel> model;
};

// The fraction of the option "S" that scales the starting values of the
// likelihood estimators: 1 without it, -1 for "S" alone (the current
// coefficient values), the value when it lies in [0, 1], else 1.
double StartingFraction(const EquationOptions& options);

// The summary statistics of a maximum likelihood fit with k parameters
// over n rows: coefficients, observations, the information criteria and
// the average log likelihood; against a restricted log likelihood x of
// restrictions a (a - 1 with a constant), its LR statistic and
// probability, and for binary (106) and ordered (109) models the pseudo
// R-squared first in the list. Count models keep their R-squared, the
// others lose it, and none keeps it without a constant.
void MLSummaryStats(SummaryStatList& stats, int coarse, int k, int n, bool constant, int a, double x);

// The covariance after the fit: the inverse of minus the Hessian (or of
// the outer product of the scores with "B") at the estimates, replaced by
// the QML sandwich with "H" (and for exponential and normal QML without
// "G"), scaled by the GLM variance factor with "G"; the notes say which.
// Returns the k x k covariance (row-major), NA when it cannot be formed.
std::vector<double> FinishMLCovariance(ChoiceModel& model, const EquationOptions& options, int coarse,
                                       std::vector<std::string>& notes);

// The views of an estimated choice equation, each rebuilt at its
// estimates; null with the error pending (77 for another method).
Table* ShowDependentFrequencies(Equation& eq);
Table* ShowExpectationPrediction(Equation& eq, const std::string& cutoffText);
Table* ShowOrderedPrediction(Equation& eq);
Table* ShowGoodnessOfFit(Equation& eq, const std::vector<std::string>& options);
// The means and standard deviations of a binary equation's regressors
// over the rows with Dep=0, Dep=1 and all of them.
Table* ShowCategoricalStatistics(Equation& eq);
// MAKELIMITS: the limits (mode 0) or their covariance block (mode 1) into
// a vector or matrix; false with the error pending.
bool MakeLimitObject(Equation& eq, const std::string& name, int mode);
