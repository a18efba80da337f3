// What the breakpoint tests share: the data of a linear equation over its
// estimation rows, the least-squares fit of the unrestricted model in which
// the varying regressors get one coefficient per regime, the regime samples
// written as sample text for re-estimation, and one regime's estimates.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "estimation/equation/core/method_codes.h"

class Equation;
struct OptionList;

// A linear list equation over the rows of its estimates.
struct BreakData {
    std::vector<int> rows;                     // page observations, ascending
    std::vector<std::vector<double>> columns;  // page-length: 0 dependent, then the regressors
    std::vector<std::string> labels;           // the regressors, upper case
    std::vector<bool> varying;                 // per regressor
    int VaryingCount() const;
};

// The columns and rows of a list equation without ARMA and PDL terms, a
// weighted one's columns multiplied at its rows by the weights it was
// estimated with; false with the error pending.
bool ReadBreakData(Equation& eq, BreakData& data);
// Marks the regressors the list names as varying; an empty list, or a
// name that is no regressor, is error 1912.
bool MarkVaryingRegressors(const std::string& list, BreakData& data);

// The unrestricted model: coefficients ordered as the varying regressors
// of regime 0, of regime 1, ..., then the others; regimeOfRow holds each
// row's regime (0 to m - 1).
struct UnrestrictedFit {
    int coefficientCount = 0;
    double ssr = 0;
    std::vector<double> coefficients;
};
// Least squares from cross products held in extended precision: error 1909
// when a pivot of the Cholesky factor is not above 1e-12 of its diagonal.
bool FitUnrestricted(const BreakData& data, const std::vector<int>& regimeOfRow, int m, UnrestrictedFit& fit);
// The Wald statistic of equal varying coefficients in consecutive regimes
// from the White covariance (the middle matrix scaled by n / (n - K_u));
// NA when the restriction covariance is singular.
double WhiteRegimeWald(const BreakData& data, const std::vector<int>& regimeOfRow, int m, const UnrestrictedFit& fit);

// d' A^-1 d for a symmetric positive definite A (row-major, order q); NA
// when a pivot of its Cholesky factor falls below machine epsilon of its
// diagonal (A too ill-conditioned to invert).
double QuadraticFormOfInverse(const std::vector<double>& a, const std::vector<double>& d, int q);

// The same from the unrestricted cross products X'X and middle matrix
// sum e^2 x x' (both K x K, row-major, the varying coefficients of regime
// r at r z .. r z + z - 1), the middle matrix scaled by scale.
double WhiteWaldOfRegimes(const std::vector<double>& crossProducts, const std::vector<double>& middle,
                          const std::vector<long double>& coefficients, int K, int z, int m, double scale);

// The runs of the estimation sample's date pairs as page observations and
// its IF condition (empty when none).
struct SampleRuns {
    std::vector<std::pair<int, int>> runs;
    std::string condition;
};
bool ReadSampleRuns(const std::string& sampleText, SampleRuns& runs);
// The sample text of the observations first..last of the runs (clipped),
// with the condition and then the extra condition ANDed on.
std::string RegimeSampleText(const SampleRuns& runs, int first, int last, const std::string& extraCondition);
// Whether a breakpoint starts in a run (error 1906 otherwise).
bool BreakpointInRuns(const SampleRuns& runs, int obs);

// One regime's estimates.
struct RegimeFit {
    double n = 0, k = 0, s = 0, ssr = 0;
    std::vector<double> b;
    std::vector<double> covariance;  // k x k, row-major
};
// The option items a regime estimation uses: the equation's, with a weighted
// one's "SCALE=" set to the full-sample mean weight.
EquationOptions RegimeOptions(const Equation& eq);
// Estimates the equation's specification over the sample text on an
// untitled equation with the coefficient values as they stand; false with
// its error pending.
bool EstimateRegime(const Equation& eq, const EquationOptions& options, const std::string& sampleText, RegimeFit& fit);

struct BreakpointSpec;
// Completes and checks a Chow test's breakpoint text, through the dialog
// where one may open (the text is left empty when it is cancelled), and
// with parseDates reads the dates, at most 50, into ascending page
// observations, the text becoming their labels. Error 53 without
// estimates, 77 for a method other than least squares, two-stage least
// squares and stepwise, 98 (after the word) for a date not after the
// sample's first observation or after its last.
bool ReadChowBreakpoints(Equation& eq, BreakpointSpec& spec, std::vector<int>& breakpoints, bool mayAsk);
// The first and last included observations of the estimates' sample.
bool EquationSampleBounds(const Equation& eq, int& first, int& last);

// The probability of a breakpoint statistic: F(df1, df2) when df2 > 0, else
// chi-square(df1); 1 for a statistic of exactly 0 (no evidence of a
// break), NA for NA or a negative value.
double BreakStatisticProbability(double statistic, int df1, int df2);

// Upper-case option helpers of the equation's items.
bool EquationHasOption(const Equation& eq, const char* name);
// Whether the specification is a list without ARMA and PDL terms.
bool IsLinearListEquation(const Equation& eq);
// The upper-cased specification without its first word.
std::string AllRegressorText(const Equation& eq);
// The observation label of a page observation; "Obs. " in front on an
// undated page when asked.
std::string PageObsLabel(int obs);
bool PageIsDated();
// The MA-backcast note applies.
bool BreakHasMaNote(const Equation& eq);
