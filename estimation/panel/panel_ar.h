// AR terms of panel list specifications: the terms read out of the
// regression text, the estimation rows whose lags lie in their own
// cross-section, the starting values and the Gauss-Newton fit of the
// AR-filtered residuals with cross-section fixed effects.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "estimation/equation/core/iterative_optimizer.h"

class EqEstimates;
class PanelEqTran;
class PanelFitResults;
class PanelSampleStructure;
class TsCxEstimatorSettings;
struct PanelIterativeGradients;
struct RandomEffectsComponents;

// The AR polynomial of a panel equation's AR and SAR terms,
// (1 - sum_i rho_i L^p_i)(1 - sum_j phi_j L^s_j), whose parameters theta are
// the AR coefficients in the order written, then the SAR coefficients. The
// residual it makes of u is r(t) = u(t) - sum over its terms of c u(t - lag).
struct PanelArFilter {
    PanelArFilter() = default;
    // A list of AR lags alone converts, so that AR-only callers pass it.
    PanelArFilter(std::vector<int> ar, std::vector<int> seasonal = {})  // NOLINT(google-explicit-constructor)
        : arLags(std::move(ar)), seasonalLags(std::move(seasonal)) {}
    std::vector<int> arLags, seasonalLags;

    size_t ParameterCount() const { return arLags.size() + seasonalLags.size(); }
    bool Empty() const { return arLags.empty() && seasonalLags.empty(); }
    // One term c L^lag of the expanded polynomial: c is sign times
    // theta[first], times theta[second] when second is not -1.
    struct Term {
        int lag;
        int first, second;
        double sign;
    };
    // The AR and SAR terms, then one product term for every pair of them.
    std::vector<Term> Terms() const;
    // The distinct lags of the terms, ascending.
    std::vector<int> Lags() const;
    static double Coefficient(const Term& term, const double* theta) {
        return term.sign * theta[term.first] * (term.second < 0 ? 1.0 : theta[term.second]);
    }
    // dc/dtheta_i of a term (0 when the term does not hold theta_i).
    static double CoefficientDerivative(const Term& term, const double* theta, int i) {
        if (term.first == i) return term.sign * (term.second < 0 ? 1.0 : theta[term.second]);
        if (term.second == i) return term.sign * theta[term.first];
        return 0.0;
    }
    // The polynomial's value at 1 (the factor of a constant): 1 - sum c.
    double ValueAtOne(const double* theta) const;
};

// Removes the words AR(p) and SAR(s) from an upper-cased regression text,
// appending their lags in the order written. False with the error set: 3
// for an ARMA term inside @LEV(), 430 for a lag that is not a positive
// integer, 30 past 24 ARMA terms.
bool ExtractPanelArTerms(std::string& text, std::vector<int>& lags, std::vector<int>* seasonalLags = nullptr);

// The rows (ascending page observations) that keep, for every lag, the
// observation that many places earlier in the same cross-section with
// every column present there.
std::vector<int> RowsWithArLags(const std::vector<int>& rows, const std::vector<int>& crossKeys,
                                const std::vector<std::vector<double>>& columns, const std::vector<int>& lags);

// The starting values of an AR fit (the regressors' coefficients, then
// the AR coefficients): START=U the coefficient vector's current values;
// otherwise the linear fit without AR terms times the START fraction (1
// when absent, NA, negative or above 1), the AR coefficients 0; START=0 all
// zeros. columns as for EstimateArPanel. False with the error pending.
bool PanelArStartValues(const std::vector<std::vector<double>>& columns, const PanelSampleStructure& structure,
                        const PanelArFilter& lags, const TsCxEstimatorSettings& settings,
                        const IterationSettings& iteration, const PanelEqTran& options, std::vector<double>& start);

// The fit: columns by page observation (0 the dependent variable, then the
// regressors, the constant as ones), structure over the estimation rows,
// lags the AR terms. b holds the start and receives the estimates (the
// regressors', then the AR coefficients); innovations the filtered
// residuals less their fixed effects (NA off the rows). Only cross-section
// fixed effects or none reach here (the admissibility check refuses the
// others). False with the error pending.
bool EstimateArPanel(const std::vector<std::vector<double>>& columns, const PanelSampleStructure& structure,
                     const PanelArFilter& lags, const TsCxEstimatorSettings& settings,
                     const IterationSettings& iteration, std::vector<double>& b, RandomEffectsComponents& weights,
                     PanelFitResults& results, PanelFitResults* unweighted, std::vector<double>& innovations,
                     const std::vector<std::vector<double>>* instruments = nullptr,
                     PanelIterativeGradients* gradients = nullptr);

// The lagged exogenous instruments of an instrumental fit with AR terms
// (unless NOEXINST): every member of the list (columns: the dependent
// variable first) lagged by each AR lag within its own cross-section (NA
// before it), appended to instruments; a constant, and a column that
// repeats an instrument already there, add nothing (a repeated column
// would make the instruments' moments singular; columns are compared at
// the rows). False with the error
// pending.
bool AppendLaggedInstruments(const std::vector<std::vector<double>>& columns, const std::vector<int>& crossKeys,
                             const std::vector<int>& rows, const std::vector<int>& lags, const PanelEqTran& options,
                             std::vector<std::vector<double>>& instruments);

// PanelIterativeDerivatives of the AR fit at b (the regressors', then the
// AR coefficients); columns, structure and lags as for EstimateArPanel.
bool ArPanelDerivatives(const std::vector<std::vector<double>>& columns, const PanelSampleStructure& structure,
                        const PanelArFilter& lags, int fixedBits, const std::vector<double>& b,
                        std::vector<std::vector<double>>& derivatives, std::vector<std::vector<double>>& gradients);

// The inverted roots of the estimated AR polynomial into the estimates'
// root rows, as the output shows them under the statistics; the AR
// coefficients are the last lags.size() estimates. Nothing when the roots
// cannot be formed.
void StorePanelArRoots(const PanelArFilter& lags, EqEstimates& estimates);
