// The iterative panel estimator: Gauss-Newton steps on the linearised
// specification (nonlinear in its coefficients, or linear with AR terms),
// each step a regression of the linearised data with the settings' fixed
// effects swept out and their GLS weights, the weights re-estimated in an
// outer loop around the coefficient steps.
#pragma once

#include <string>
#include <vector>

#include "estimation/equation/core/iterative_optimizer.h"

class PanelFitResults;
class PanelSampleStructure;
class TsCxEstimatorSettings;
struct RandomEffectsComponents;

// What the estimator evaluates of a specification at coefficients b. All
// vectors are by page observation; only the structure's observations are
// read or written.
class PanelIterativeSpec {
public:
    virtual ~PanelIterativeSpec() = default;
    virtual int CoefficientCount() const = 0;
    // r(b), the residual of the specification before its fixed effects
    // (y - f(b), or the AR-filtered residual). False with the error set
    // when a value cannot be computed.
    virtual bool FillResiduals(const std::vector<double>& b, std::vector<double>& residuals) = 0;
    // Per coefficient j, -dr/db_j; residuals holds r(b).
    virtual bool FillDerivatives(const std::vector<double>& b, const std::vector<double>& residuals,
                                 std::vector<std::vector<double>>& columns) = 0;
    // The factor of the fixed effects in r: 1, or 1 - (sum of the AR
    // coefficients), the filter's value on a constant.
    virtual double EffectScale(const std::vector<double>& /*b*/) const { return 1.0; }
    // A specification linear in its coefficients without AR terms: one
    // step is exact.
    virtual bool IsLinear() const { return false; }
};

// The convergence note of an iterative panel fit: "Convergence achieved
// after 5 iterations", with " coef" or " total coef" for GLS weights and
// the weight iterations where the weights were iterated.
std::string PanelIterativeConvergenceMessage(const TsCxEstimatorSettings& settings, bool converged,
                                             int coefficientIterations, int weightIterations);

// A request for the gradient contributions of an iterative fit's
// objective, formed after the estimation with the weights and instrument
// weighting it leaves: at the given coefficients (the stored estimates of
// a view; null: at the new estimates), -2 e~(t) x~_j(t) of the linearised
// data transformed as the estimation transforms them (fixed effects
// swept, GLS weights applied), or with instruments -2 (Z~ W Z~'X~)_j(t)
// e~(t). One page-length column per coefficient in the specification's
// order, 0 off the structure's observations.
struct PanelIterativeGradients {
    const std::vector<double>* at = nullptr;
    std::vector<std::vector<double>> columns;
};

// The notes of the estimation settings an estimation shows when its
// options ask for them (SHOWOPTS): "Estimation settings: tol=" with the
// tolerance in 8 significant digits and, when derivatives is not empty,
// ", derivs=" and it; then, when names are given, "Initial Values: " with
// name=value for every starting value, joined by ", ".
std::vector<std::string> PanelEstimationSettingsNotes(double tolerance, const std::string& derivatives,
                                                      const std::vector<std::string>& names,
                                                      const std::vector<double>& start);

// Estimates the specification from b (the starting values in, the
// estimates out). With instruments (their values by page observation, the
// constant as ones), every step is the instrumental solve of the
// linearised data: with 2SLS weighting for the first stage, then, for a GMM
// weighting estimated from residuals, with that weighting re-estimated at
// each weight iteration (once unless the iteration mode iterates weights).
// dependent holds the values the statistics describe (the dependent
// variable). results receives b, its covariance, the fixed
// effects (in the units of the specification: divided by the effect
// scale), the statistics and the convergence note; unweighted, with a
// weight type, the unweighted statistics; residuals the final residuals
// with their fixed effects removed (NA off the sample). False with the
// error pending; the weights record is cleared then.
bool EstimateIterativePanel(PanelIterativeSpec& spec, const PanelSampleStructure& structure,
                            const std::vector<double>& dependent, const TsCxEstimatorSettings& settings,
                            const IterationSettings& iteration, std::vector<double>& b,
                            RandomEffectsComponents& weights, PanelFitResults& results, PanelFitResults* unweighted,
                            std::vector<double>& residuals,
                            const std::vector<std::vector<double>>* instruments = nullptr,
                            PanelIterativeGradients* gradients = nullptr);

// The derivative columns -dr/db_j of the specification at b, one
// page-length column per coefficient (NA off the structure's
// observations), and the gradient contributions -2 e(t) x~_j(t) of the sum
// of squared residuals, e the residuals r(b) and x~ the derivatives, both
// with the fixed effects of the bits (1 cross-section, 2 period) swept
// out: at the estimates the fixed effects are the group means of r, so
// that the contributions add up to the gradient of the concentrated
// objective. The last arCount coefficients are AR coefficients: their
// derivatives, the lagged structural residuals, lose the fixed effects too
// (at the estimates an observation's effect is the group mean of r over
// the effect scale). Unweighted fits only. False with the error pending.
bool PanelIterativeDerivatives(PanelIterativeSpec& spec, const PanelSampleStructure& structure, int fixedBits,
                               int arCount, const std::vector<double>& b, std::vector<std::vector<double>>& derivatives,
                               std::vector<std::vector<double>>& gradients);
