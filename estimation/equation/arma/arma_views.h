// The ARMA structure view of an estimated equation with ARMA terms: the
// inverse roots of the lag polynomials, the model correlogram beside the
// residuals' one, and the impulse response with its standard errors; and
// the polynomial kernels behind them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Equation;
class Graph;
class viewObject;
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

// The view as a graph (the default) or a table (a DenseTable), with SAVE
// storing its numbers in matrix objects (the roots in NAME_AR and NAME_MA,
// 3 rows: real parts, imaginary parts, moduli; the correlogram 4 rows:
// actual, model, actual partial, model partial autocorrelations; the
// impulse response 4 rows: response, its standard error, accumulated
// response, its standard error); null with the error pending. Errors: 53
// not estimated, 31 for censored, ordered, count and binary equations,
// 1163 without ARMA terms, 29 for a correlogram of fewer than 2 lags, 413
// residuals without variation, 1014 for an unknown option, 72 for a save
// name held by an object that is not a matrix.
viewObject* ShowArmaStructure(Equation& eq, const OptionList& options);

// One set of inverse roots in a roots graph, named in the legend unless
// the name is empty.
struct InverseRootSet {
    std::vector<double> real, imaginary;
    std::string legend;
};
// The inverse roots against the unit circle, both axes from -1.5 to 1.5
// (or the largest part plus 0.1), 3 x 3 inches. A circle colour of 0 keeps
// the element defaults; otherwise the circle takes it and the sets the
// first palette colours.
Graph* MakeInverseRootsGraph(const std::vector<InverseRootSet>& sets, const char* title, uint32_t circleColour);
// Two spike graphs in one column, lags 1..L of the actual and model
// autocorrelations, then the partial ones (each vector lags 0..L).
Graph* MakeArmaCorrelogramGraph(const std::vector<double>& actual, const std::vector<double>& model,
                                const std::vector<double>& actualPartial, const std::vector<double>& modelPartial);
// Two line graphs in one column, the response and the accumulated
// response each with the bands of two standard errors; a long-run
// response (NA for none) inside the accumulated bands is drawn as a line.
Graph* MakeArmaImpulseGraph(const std::vector<double>& response, const std::vector<double>& responseSe,
                            const std::vector<double>& accumulated, const std::vector<double>& accumulatedSe,
                            double longRun);
// Checks that the name may take a result matrix (error 72 when another
// kind of object holds it); an empty name passes.
bool CheckResultMatrixName(const std::string& name);
// Stores the rows as a matrix under the name (an existing matrix is
// resized), with the history text for a new one; nothing for an empty
// name or an empty result.
bool SaveResultMatrix(const std::string& name, const std::vector<std::vector<double>>& rows,
                      const std::string& history);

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
