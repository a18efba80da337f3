// The working context of one Johansen cointegration test: the differenced,
// level and short-run lists of a VAR's series, the partialled moment
// matrices, the reduced-rank eigen system with its cointegrating and
// adjustment vectors, and the trace, maximum-eigenvalue and log-likelihood
// statistics of every rank.
#pragma once

#include <string>
#include <vector>

#include "estimation/var/var.h"

struct CointTestDialogRecord;
class OptionList;
struct JohansenSpec;
class Table;
class workfile;
class series_list;

// The deterministic trend cases, with the option letters of the test.
enum JohansenTrendCase : int {
    kJohansenCaseC = 0,  // unrestricted intercept
    kJohansenCaseD = 1,  // intercept, trend restricted to the cointegrating equations
    kJohansenCaseE = 2,  // unrestricted intercept and trend
    kJohansenCaseA = 3,  // no deterministic terms
    kJohansenCaseB = 4,  // intercept restricted to the cointegrating equations
    kJohansenSummary = 5,
};

// One member of the test's lists: a series at a shift, its first
// difference, the constant or the page trend.
struct JohansenTerm {
    enum Kind { kLevel, kDifference, kConstant, kTrend };
    Kind kind = kLevel;
    series* source = nullptr;
    int shift = 0;
    std::string name;  // the output name: the series without its lag, C, or TREND
    double Value(int row) const;
};

// The relations of one rank r normalised so that their first r columns
// are the identity, with their adjustment coefficients, standard errors and
// the residual covariance (divided by T) of the reduced-rank model.
struct JohansenNormalized {
    VarMatrix beta;         // r x p
    VarMatrix betaErrors;   // r x p, 0 in the identity columns
    VarMatrix alpha;        // k x r
    VarMatrix alphaErrors;  // k x r
    VarMatrix sigma;        // k x k
    double logLikelihood = 0;
};

struct JohansenTest {
    // Texts, lags and rank from the VAR (which is not owned); restrictions
    // are tested only when allowed.
    JohansenTest(VAR* var, bool restrictionsAllowed);

    // The COINT options and argument text: true when the options are
    // complete (a trend letter and a lag text) and valid.
    bool ParseOptions(const std::string& arguments, const OptionList* options);
    void ValidateOptions();

    // The lists and the sample of the test (error 78, 28, 1114 from the
    // VAR's texts).
    bool BuildRegressorLists();
    // Residuals of each term on the short-run list over the sample,
    // column-major T x terms.size() (the data when the list is empty);
    // error 15 for collinear regressors.
    bool PartialOut(const std::vector<JohansenTerm>& terms, std::vector<double>* residuals);
    // Moments, eigenvalues (descending), vectors b'S11b = I and alpha;
    // error 29 for a sample too short for the lags, 15 for a singular S11.
    bool ComputeEigenSystem();
    // 3 x (k + 1): row 0 the maximum-eigenvalue and row 1 the trace
    // statistic of "at most r" in column k - 1 - r; row 2 the log
    // likelihood of rank k - c in column c.
    bool ComputeStatistics(VarMatrix* statistics);

    // The relations of rank r (1..k) after ComputeEigenSystem; error 15
    // when their leading block is singular.
    bool NormalizeRank(int r, JohansenNormalized* out);

    // The option fields into the sheet's record and back (error 500 when
    // the record chooses no trend assumption); a typed restriction text
    // replaces the VAR's, as typed, and sets restrictionsGiven.
    void FillDialogRecord(CointTestDialogRecord& record) const;
    bool ReadDialogRecord(const CointTestDialogRecord& record, bool* restrictionsGiven);

    // The option fields into (out of) the spec; StoreSpec also replaces the
    // VAR's matrix of cointegrating vectors by the first k vectors.
    void LoadSpec(const JohansenSpec& spec);
    void StoreSpec(JohansenSpec* spec);

    // The test's table (or the summary over the five cases); null with the
    // error pending. A table can come back with an error pending when a
    // restricted estimation failed part way: it holds the rows before it.
    // Given both matrices, the test fills them instead of making a table
    // (null): (k + 1) x 3, row i for "at most k - 1 - i", column 0 the
    // maximum-eigenvalue, 1 the trace statistic, 2 the log likelihood; in
    // the p-value matrix columns 0 and 1 hold the p-values. Rows beyond the
    // tables' reach (n - r above 12, 11 with the built-in tables) hold -9
    // in both; a p-value that could not be looked up is NA.
    Table* Run(VarMatrix* pValues = nullptr, VarMatrix* statisticValues = nullptr);
    Table* MakeTestTable(VarMatrix* pValues = nullptr, VarMatrix* statisticValues = nullptr);

    VAR* var = nullptr;
    int trendCase = kJohansenCaseC;
    std::string endogenousText;
    std::string exogenousText;
    std::string lagText = "1 1";
    std::string saveName;
    int restrictFlag = 0;
    int iterationLimit = 500;
    double convergence = 1e-4;
    int rank = 1;
    int restrictionsAllowed = 0;
    int criticalValueKind = 2;  // 2 the simulated tables, 0 Osterwald-Lenum
    double testSize = 0.05;

    std::vector<JohansenTerm> differenced;
    std::vector<JohansenTerm> shortRun;
    std::vector<JohansenTerm> level;
    std::vector<int> lags;
    std::vector<int> rows;
    workfile* page = nullptr;
    int k = 0;
    int p = 0;
    int T = 0;
    int parametersPerEquation = 0;

    VarMatrix S00, S11, S10;
    std::vector<double> eigenvalues;  // p, descending
    VarMatrix vectors;                // p x p, row i = b(i)
    VarMatrix adjustment;             // p x k, row i = alpha(i)'
    VarMatrix statistics;             // of the last ComputeStatistics

private:
    // Keeps the series of the lists referenced while the test runs.
    std::shared_ptr<series_list> held_;
};

// log(2 pi) as the statistics use it.
double JohansenLogTwoPi();
