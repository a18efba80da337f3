// The ARMA structure view of an estimated equation with ARMA terms: the
// inverse roots of the lag polynomials, the model correlogram beside the
// residuals' one, and the impulse response with its standard errors; and
// the polynomial kernels behind them.
#pragma once

#include <string>
#include <vector>

class Equation;
class Table;
struct OptionList;

// The options of the view: TYPE=ROOT(S)|ACF|IMP, SAVE=name, HRZ=n, IMP=x,
// G/GRAPH or T/TABLE.
struct ArmaViewOptions {
    int type = 0;      // 0 roots, 1 correlogram, 2 impulse response
    int display = 0;   // 0 graph, 1 table
    int horizon = 24;  // correlogram lags or impulse-response periods
    bool oneStandardDeviation = true;
    double impulse = 0;  // NA: one standard deviation
    std::string saveName;
    // 0 on success, -9 with error 1014 ("ARMA" the detail) for an unknown
    // item.
    int Parse(const OptionList& options);
};

// The view as a table (the graph form is not built: error "not available
// yet"), with SAVE storing its numbers in a matrix object; null with the
// error pending. Errors: 53 not estimated, 31 for censored, ordered, count
// and binary equations, 1163 without ARMA terms, 29 for a correlogram of
// fewer than 2 lags, 413 residuals without variation, 1014 for an unknown
// option.
Table* ShowArmaStructure(Equation& eq, const OptionList& options);

// Inverse roots of the lag polynomial p (p[0] = 1) as eigenvalues of its
// companion matrix: per root real part, imaginary part and modulus, by
// decreasing modulus. False with error 122 when the eigenvalues fail.
bool CompanionRoots(const std::vector<double>& p, std::vector<double>& re, std::vector<double>& im,
                    std::vector<double>& modulus);
// psi_0 = 1, psi_j = theta_j - sum_i alpha_i psi_(j-i) for the AR polynomial
// alpha (alpha_0 = 1) and the MA polynomial theta; n + 1 weights.
std::vector<double> ArmaPsiWeights(const std::vector<double>& ar, const std::vector<double>& ma, int n);
// Autocorrelations 0..lags of the ARMA process (autocovariances from the
// first max(p, q) + 1 Yule-Walker equations, then the AR recursion).
std::vector<double> ArmaTheoreticalAutocorrelations(const std::vector<double>& ar, const std::vector<double>& ma,
                                                    int lags);
// Partial autocorrelations by the Durbin-Levinson recursion from
// autocorrelations rho_0..rho_L; lag 0 is 1.
std::vector<double> PartialAutocorrelations(const std::vector<double>& rho);
