// The specification tests of an estimated equation: omitted and redundant
// variables and the RESET test, which re-estimate a nested test equation,
// the heteroskedasticity tests and the Breusch-Godfrey serial correlation
// test, which fit an auxiliary regression of the residuals, and the one
// report every test writes its statistics and test equation into.
//
// Each test returns a new table the caller owns, or null: with the error
// pending when it failed, without one when nothing was asked (an empty
// variable list). The base equation keeps its specification, estimates
// and coefficient values; the page's RESID and object list are as before.
#pragma once

#include <string>
#include <vector>

class DenseTable;
class viewObject;
class workfile;
class Equation;
struct OptionList;

// An equation estimated for a test writes the page's RESID as any
// estimation does; the user's residuals are put back when the guard goes.
class ResidSeriesGuard {
public:
    ResidSeriesGuard();
    ~ResidSeriesGuard();
    ResidSeriesGuard(const ResidSeriesGuard&) = delete;
    ResidSeriesGuard& operator=(const ResidSeriesGuard&) = delete;

private:
    workfile* page_ = nullptr;
    std::vector<double> values_;
};

// The statistics of a test and the equation whose output ends the report.
struct TestReport {
    double statistic1 = 0;  // the F-statistic (NA leaves its row out)
    double statistic2 = 0;  // labelled label2, chi-square probability
    int observations = 0;
    int unrestrictedCount = 0;
    int restrictedCount = 0;
    bool appendTestEquation = true;
    std::string title;
    std::string label2;
    std::string secondTitle;
    std::string label3;
    double statistic3 = 0;
    std::string label4;
    double statistic4 = 0;
    int extraRows = 0;
    bool hideUnused = true;
    bool maNote = false;
};

// The report on the reporting equation: the titles, the statistic rows with
// their probabilities (F with k_U - k_R and n - k_U degrees of freedom, the
// others chi-square with k_U - k_R) and, when asked, "Test Equation:" and the
// equation's full output. Error 1170 when n - k_U is below 1, 1905 when
// k_U - k_R is below 1.
DenseTable* ReportTestStatistics(const Equation& reporting, const TestReport& report);

// F and LR of nested fits from their summary statistics; error 96 when the
// observation counts differ.
bool ComputeNestedTestStats(const Equation& unrestricted, const Equation& restricted, double& f, double& lr, int& df1,
                            int& df2);
DenseTable* ReportNestedModelTest(const Equation& reporting, const Equation& unrestricted,
                                  const Equation& restricted, const std::string& title, bool maNote);

// The quasi-likelihood-ratio statistics of nested quantile regressions,
// from their objectives V (statistic 113): L = 2 (V_R - V_U) / w and
// Lambda = 2 V_U (ln V_R - ln V_U) / w with w = sparsity x tau (1 - tau)
// of the unrestricted fit (L = 2 (V_R - V_U) / s^2 with its S.E. of
// regression s when the unrestricted fit is no quantile regression). NA
// when an objective is NA; error 96 when the observation counts differ, 52
// when the unrestricted fit has no sparsity estimate.
bool ComputeQuasiLRStats(const Equation& unrestricted, const Equation& restricted, double& l, double& lambda);
// The report of the quasi-LR statistics (chi-square with k_U - k_R degrees
// of freedom) ending with the reporting equation's output.
DenseTable* ReportQuasiLRTest(const Equation& reporting, const Equation& unrestricted, const Equation& restricted,
                              const std::string& title);

// The variable text with the panel wrappers @LEV(), @DYN(), @CROSS(),
// @PER() taken off and @SYSPER words read as C.
std::string StripPanelTermWrappers(const std::string& text);
// The ARMA words (AR, SAR, MA, SMA terms) of a text and the other words.
void SplitArmaTerms(const std::string& text, std::vector<std::string>& others, std::string& armaText);

// The lag or term count of a test: the option when it is a number, else the
// first word of the arguments when it is one; 0 when neither is given. A
// count given that is not a number ("x" of AUTO(X)) is the command's
// error, not a count to ask for: -1 with error 606 naming it.
int NumericTestArgument(const OptionList& options, const std::string& arguments);

DenseTable* TestOmittedVariables(Equation& eq, const std::string& arguments);
DenseTable* TestRedundantVariables(Equation& eq, const std::string& arguments);
DenseTable* TestRamseyReset(Equation& eq, const OptionList& options, const std::string& arguments);
// kind: 0 HETTEST (type and regressors from the options and arguments;
// without regressors the dialog asks when a command may ask), 3 ARCHTEST,
// 4 WHITE, -1 the menu's test (always the dialog, when the kit has one).
DenseTable* TestHeteroskedasticity(Equation& eq, const std::string& arguments, const OptionList& options, int kind);
DenseTable* TestSerialCorrelationLM(Equation& eq, const OptionList& options, const std::string& arguments);

// The test a view code of the equation names, run with the command's
// options and argument text.
viewObject* RunSpecificationTest(Equation& eq, int viewCode, const OptionList& options, const std::string& arguments);
