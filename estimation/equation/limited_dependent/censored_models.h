// The likelihood of censored and truncated regression over the rows of one
// estimation: y* = x'b + sigma u with normal, logistic or extreme value
// (minimum) errors, observed between a left and a right limit per row; the
// exact scores and Hessian in (b, sigma), the partial moments of the error
// distributions and the three kinds of residuals they give.
//
// The model knows nothing of pages or equations: the handler hands it the
// rows (censored_estimation.cpp). Its parameters are the k index
// coefficients followed by the scale sigma.
#pragma once

#include <vector>

#include "estimation/equation/limited_dependent/choice_models.h"

// The largest double: an absent left limit is its negative, an absent
// right limit itself.
constexpr double kNoCensoringLimit = 1.7976931348623157e308;

// f''(z) of the standard error distribution (f' is IndexDensityDerivative).
double IndexDensitySecondDerivative(IndexDistributionKind kind, double z);

// The partial moments of the standard error distribution over t <= z:
// M1(z) = integral of t f(t) and M2(z) = integral of t^2 f(t); z = +inf
// gives the complete moments (0 and 1 normal, 0 and pi^2/3 logistic,
// psi(1) and psi'(1) + psi(1)^2 extreme value) and z = -inf zero. NA in,
// NA out.
double NormalPartialMean(double z);
double NormalPartialSecondMoment(double z);
// Formed as log L(-z) + z L(z) below the median and as log L(z) - z L(-z)
// above it, so that it stays defined (near 0) where L(z) rounds to 1.
double LogisticPartialMean(double z);
// By parts with the dilogarithm below the median and by the symmetry of the
// density above it.
double LogisticPartialSecondMoment(double z);
double ExtremePartialMean(double z);
double ExtremePartialSecondMoment(double z);
double PartialMean(IndexDistributionKind kind, double z);
double PartialSecondMoment(IndexDistributionKind kind, double z);

// The rows of a censored model: the ChoiceData's dependent variable and
// regressors with the limits of every row (-kNoCensoringLimit and
// kNoCensoringLimit where absent).
struct CensoredData {
    ChoiceData rows;
    std::vector<double> left, right;
};

// The censored (or, with truncated, truncated) model at its parameters b
// (k index coefficients, then sigma). A row is left-censored when y <= L,
// right-censored when y >= R, else its density counts.
class CensoredModel : public ChoiceModel {
public:
    CensoredModel(const CensoredData& data, IndexDistributionKind kind, bool truncated)
        : ChoiceModel(data.rows, 0), censored_(data), kind_(kind), truncated_(truncated) {}

    // Refreshes the index of every row. The lowest double, without an
    // error, when sigma is missing or not positive (so that the optimiser
    // rejects the step); NA with error 612 (the row's label) when a row's
    // likelihood is not positive, or a truncated row has F(zR) <= F(zL).
    double LogLikelihood() override;
    // The scores of (b, sigma) and minus the exact second derivatives
    // (second) or the outer product of the scores; error 613 for a missing
    // or non-positive sigma, 612 as LogLikelihood.
    bool Information(BorderedMatrix& m, bool second, std::vector<std::vector<double>>* scores) override;
    // Kind 0 ordinary (y - E[y]), 3 standardized (over sqrt(Var y)), 2
    // generalized (the derivative of the row's log likelihood in x'b); NA
    // where the moments do not exist. Error 613 for a bad sigma (all NA).
    std::vector<double> Residuals(int kind) override;

    // Filled by Residuals(0) and (3): per row the mean of sigma u over the
    // observed range (NA where the range has no probability), and by
    // Residuals(3) the variance of y (NA where not positive).
    std::vector<double> errorMean, variance;

    IndexDistributionKind Kind() const { return kind_; }
    bool Truncated() const { return truncated_; }
    double Sigma() const { return b.empty() ? NA : b.back(); }

private:
    // The moments of y at row t from the refreshed index: E[y] and E[y^2]
    // (NA where they do not exist); the error mean into errorMean.
    void Moments(int t, double& mean, double& second);

    const CensoredData& censored_;
    IndexDistributionKind kind_;
    bool truncated_;
};
