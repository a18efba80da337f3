// What an equation needs of the system library above this one: the
// estimation of a one-equation system that carries out single-equation GMM.
// The system library registers it at its start-up; without it GMM
// equations do not estimate.
#pragma once

#include <string>
#include <vector>

class Equation;

// The weighting settings of GMM: the White (cross-section) weighting flag,
// the quadratic spectral kernel flag (otherwise Bartlett), prewhitening,
// the bandwidth method (0 fixed, 1 Andrews, 2 variable Newey-West) and the
// fixed bandwidth (-1 for the Newey-West rule).
struct GmmWeightingSettings {
    int white = 0;
    int quadratic = 0;
    int prewhiten = 0;
    int bandwidthMethod = 0;
    int fixedBandwidth = -1;
};

// The one-equation system an equation is estimated as.
struct OneEquationSystemSpec {
    // The system's method code: 0 least squares, 3 TSLS, 6 GMM.
    int method = 0;
    // The system's lines: an "INST ..." line first when there are
    // instruments, then the equation.
    std::vector<std::string> lines;
    std::string sampleText;
    // The equation's other option items (the weighting ones travel as
    // the settings below).
    std::vector<std::string> options;
    GmmWeightingSettings weighting;
};

// What the estimated system hands back to the equation.
struct OneEquationSystemFit {
    // The system's coefficient names ("C(1)") and values, and their
    // covariance (k x k, row-major).
    std::vector<std::string> coefficientNames;
    std::vector<double> coefficients, covariance;
    // The GMM objective at the estimates (the system's J-statistic).
    double jStatistic = 0.0;
    int instrumentCount = 0;
    // The estimation rows (page observations) with the dependent variable
    // and the residuals at the estimates.
    std::vector<int> rows;
    std::vector<double> dependent, residuals;
    std::vector<std::string> notes;
};

struct OneEquationSystemAccess {
    // Builds the system for the equation (which owns it for the call),
    // estimates it and fills the fit; the system is gone on return. False
    // with the error of the estimation pending.
    bool (*EstimateOneEquationSystem)(Equation& owner, const OneEquationSystemSpec& spec,
                                      OneEquationSystemFit& fit) = nullptr;
};
void RegisterOneEquationSystemAccess(const OneEquationSystemAccess& access);
const OneEquationSystemAccess& GetOneEquationSystemAccess();
