// The panel cointegration tests of a group on a panel page and of a pool:
// Pedroni's and Kao's residual-based tests and the Fisher combination of
// individual Johansen tests, with their options, run object and tables.
//
// The Engle-Granger tests copy every cross-section's series once into
// arrays (values over the cross-section's span of page observations, the
// sample as a mask), so their work series are private and nothing named
// RESID or PCTMP is touched on the page. The Johansen runs go through the
// VAR library, one cross-section at a time.
#pragma once

#include <string>
#include <vector>

class Table;
class workfile;

enum PanelCointTestCode { kCointPedroni = 0, kCointKao = 1, kCointFisher = 2 };

// The options of one view (pool, group); each view keeps one record for
// the whole run of the program.
struct PanelCointOptions {
    int test = kCointPedroni;
    int deterministic = 1;  // 0 none, 1 individual intercept, 2 intercept and trend
    int johansenCase = 3;   // 1 to 5 (A to E)
    std::string lagIntervals = "1 1";
    int criterion = 2;      // 1 AIC, 2 SIC, 3 HQ
    int autoLag = 0, userLag = 1;
    int displayLimit = 500;
    std::string maxLagText = "*";
    std::string userLagText = "1";
    int bandwidthMethod = 2;
    int autoBandwidth = 1, userBandwidth = 0;
    std::string bandwidthText = "2";
    int kernel = 2;
    std::string variablesText;
    std::vector<std::string> poolCrossSections;
    int isPool = 0;
    std::string saveName;
    int seriesCount = 0;

    // The defaults, keeping the variables, the pool's identifiers and the
    // series count.
    void Reset();
    // Reads the variables text (when not empty) and the option items: error
    // 1014 for a bad EXOG, INFO or HAC value stops there; an unknown word
    // (1014) or a negative lag (428) is kept and reading goes on.
    void ParseOptions(const std::string& variables, const std::vector<std::string>& items);
    // -1 for "*" (a rule per cross-section), -2 when the text is not a number.
    int GetMaxLag() const;
    // -1 with automatic lags, -2 when the text is not a number.
    int GetUserLag() const;
    // -1 with automatic bandwidths; NA when the text is not a number.
    double GetBandwidth() const;
};

// One cross-section's tested series over its span, with the sample (less
// the observations where any tested series is missing) as a mask.
struct CointCrossSection {
    std::string label;
    std::vector<std::vector<double>> series;
    std::vector<unsigned char> inSample;
    bool hasData = true;  // its range meets the sample
};

class PanelCointTest {
public:
    PanelCointOptions options;
    std::vector<CointCrossSection> sections;
    std::vector<std::string> names;  // tested series (pool: with "?")
    std::string levelsText;
    std::string sampleText;
    // The Johansen runs: the page and, per cross-section, the variables and
    // the sample text of the VAR.
    workfile* page = nullptr;
    std::vector<std::string> johansenVariables;
    std::vector<std::string> johansenSamples;

    int SeriesCount() const { return static_cast<int>(names.size()); }
    int N() const { return static_cast<int>(sections.size()); }
    int RegressionTerms() const { return SeriesCount() + options.deterministic; }

    // The checks before a run: 1435, 626, 1434, 1912.
    bool Validate();
    // Runs the test of the options and writes its table; null with the
    // error pending. The SAVE matrix is stored when a name was given.
    Table* RunAndWrite();

    bool RunPedroni();
    bool RunKao();
    bool RunFisher();
    Table* WritePedroniTable();
    Table* WriteKaoTable();
    Table* WriteFisherTable();
    // The SAVE matrix: values row-major into *values, its shape out.
    void SaveValues(std::vector<double>* values, int* rows, int* columns) const;

    // Pedroni, per cross-section.
    std::vector<int> included, inK, inJ;
    std::vector<int> obs, lag, maxLag, adfObs, ppObs;
    std::vector<double> adfVariance, rhoAdf, ppVariance, lrv, bwPp, rhoPp, L, bwL, A, B, C, D;
    double pedroni[7][4];
    // Kao.
    int kaoLag = 0, kaoMaxLag = -1, minObs = 0, maxObs = 0;
    double rhoHat = 0, tRho = 0, sv2 = 0, s0v2 = 0;
    double kao[2][5];
    struct Coefficient {
        std::string name;
        double value, se, t, p;
    };
    std::vector<Coefficient> kaoEquation;
    // The test equation's summary statistics, over its stacked rows.
    double kaoR2 = 0, kaoSe = 0, kaoSsr = 0, kaoLogL = 0, kaoMean = 0, kaoSd = 0, kaoDw = 0;
    int kaoEquationObs = 0;
    // Fisher: (4N + 8) x n, -9 for no result.
    std::vector<double> fisher;
    int traceCount = 0, maxEigCount = 0;
    // Rows 0 to 3 for every r from the sums of log p-values and the counts
    // of cross-sections behind them: -2 sum on 2 count degrees of freedom,
    // an infinite statistic (a p-value of 0) with probability 0, NA where
    // no cross-section contributed.
    void FisherCombine(const std::vector<double>& traceSum, const std::vector<int>& traceUsed,
                       const std::vector<double>& maxSum, const std::vector<int>& maxUsed);
    double& FisherAt(int row, int r) { return fisher[static_cast<size_t>(row) * static_cast<size_t>(SeriesCount()) + static_cast<size_t>(r)]; }
    double FisherValue(int row, int r) const { return fisher[static_cast<size_t>(row) * static_cast<size_t>(SeriesCount()) + static_cast<size_t>(r)]; }
};

// The asymptotic mean and variance of Pedroni's statistic s (0 panel v ...
// 6 group ADF) for the deterministic block (0 none, 1 intercept, 2 and
// trend) and r regressors (1 to 7).
void PedroniMoments(int block, int regressors, int statistic, double* mean, double* variance);

// Kao's statistics from the pooled test equation (rho, its t), the
// covariances (packed lower triangles of n x n, row-major) and the panel's
// size; out: DF_rho, DF_t, DF*_rho, DF*_t, ADF and sv2, s0v2.
void KaoStatistics(double rho, double t, int N, int T, const std::vector<double>& omega, const std::vector<double>& sigma,
                   int n, double out[5], double* sv2, double* s0v2);
