// The Johansen test's output: the header, the two rank tables by the
// built-in or the simulated critical values, and the unrestricted
// cointegrating and adjustment coefficients; the VAR's cointegration view.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "command/command_processor.h"
#include "command/commands/object_routing.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "estimation/var/johansen/coint_dialog_records.h"
#include "estimation/var/johansen/cointegration_tables.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/johansen/johansen_summary.h"
#include "estimation/var/johansen/johansen_test.h"
#include "estimation/var/johansen/vec_estimation.h"
#include "estimation/var/var_lags.h"
#include "estimation/var/var_text.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/cell_record.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

// Alignment flags for the table cells; standard errors combine kRight with kCellParentheses.
constexpr unsigned kLeft = 0, kRight = 2, kCentred = 4;

// The general format drops trailing zeros, so 0.05 prints as "0.05" and not with twelve digits.
std::string SizeText(double size) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", size);
    return text;
}

std::string Fixed2(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The default branch serves case C, the unrestricted intercept.
const char* TrendAssumption(int trendCase) {
    switch (trendCase) {
        case kJohansenCaseD: return "Linear deterministic trend (restricted)";
        case kJohansenCaseE: return "Quadratic deterministic trend";
        case kJohansenCaseA: return "No deterministic trend";
        case kJohansenCaseB: return "No deterministic trend (restricted constant)";
        default: return "Linear deterministic trend";
    }
}

std::string Hypothesis(int r) { return r == 0 ? "None" : "At most " + std::to_string(r); }

// The rule takes up a row of its own: row is passed by reference and moves on past it.
void Rule(DenseTable& table, int& row) { table.SetRowRule(row++); }

// Writes one rank table with the built-in critical values at 5 and 1 percent. It needs the
// eigenvalues and statistics of the test and leaves row just after the last line written.
void AddRankTableOL(const JohansenTest& test, DenseTable& table, int& row, bool trace) {
    const int n = test.k;
    Rule(table, row);
    table.SetTextCharsAndFlags(0, row, "Hypothesized", kCentred);
    table.SetTextCharsAndFlags(2, row, trace ? "Trace" : "Max-Eigen", kCentred);
    table.SetTextCharsAndFlags(3, row, "5 Percent", kCentred);
    table.SetTextCharsAndFlags(4, row++, "1 Percent", kCentred);
    static const char* const kSecond[] = {"No. of CE(s)", "Eigenvalue", "Statistic", "Critical Value", "Critical Value"};
    for (int c = 0; c < 5; ++c) table.SetTextCharsAndFlags(c, row, kSecond[c], kCentred);
    ++row;
    Rule(table, row);
    for (int r = 0; r < n; ++r) {
        // The statistics are stored in reverse: the one for "at most r" is in column n - 1 - r, so
        // with three series r = 0 reads column 2.
        const double statistic = test.statistics(trace ? 1 : 0, n - 1 - r);
        table.SetNumberSpecAndFlags(1, row, test.eigenvalues[static_cast<size_t>(r)], -9, kRight);
        table.SetNumberSpecAndFlags(2, row, statistic, -9, kRight);
        std::string label = Hypothesis(r);
        // The built-in values are looked up for at most 11 remaining relations. With n = 13 the
        // rows for r = 0 and 1 show NA and the lookup starts at r = 2.
        if (n - r <= 11) {
            const double five = OsterwaldLenumValue(test.trendCase, n - r, 5, trace);
            const double one = OsterwaldLenumValue(test.trendCase, n - r, 1, trace);
            table.SetTextCharsAndFlags(3, row, Fixed2(five).c_str(), kRight);
            table.SetTextCharsAndFlags(4, row, Fixed2(one).c_str(), kRight);
            // The stricter level is tested first, so a statistic above both values gets two stars
            // and not one. Equality is not a rejection.
            if (one < statistic) label += " **";
            else if (five < statistic) label += " *";
        } else {
            table.SetNumberSpecAndFlags(3, row, NA, -9, kRight);
            table.SetNumberSpecAndFlags(4, row, NA, -9, kRight);
        }
        table.SetTextCharsAndFlags(0, row++, label.c_str(), kCentred);
    }
    Rule(table, row);
    // From 12 series on, the first hypothesis has no critical value, so no number of relations can
    // be concluded.
    if (n >= 12) return;
    const std::string prefix = std::string(trace ? " Trace" : " Max-eigenvalue") + " test indicates ";
    const int five = CountRankOL(test.statistics, n, test.trendCase, 5, trace);
    const int one = CountRankOL(test.statistics, n, test.trendCase, 1, trace);
    auto line = [&](int count, const char* level) {
        return prefix + (count == 0 ? std::string("no cointegration")
                                    : std::to_string(count) + " cointegrating equation(s)") + level;
    };
    // Two lines are written only if the levels disagree; otherwise one line covers both.
    if (five != one) {
        table.SetTextCharsAndFlags(0, row++, line(five, " at the 5% level").c_str(), kLeft);
        table.SetTextCharsAndFlags(0, row++, line(one, " at the 1% level").c_str(), kLeft);
    } else {
        table.SetTextCharsAndFlags(0, row++, line(five, " at both 5% and 1% levels").c_str(), kLeft);
    }
    table.SetTextCharsAndFlags(0, row++, " *(**) denotes rejection of the hypothesis at the 5%(1%) level", kLeft);
}

// The counterpart of AddRankTableOL for the simulated tables: a single critical value at the
// chosen size, and a p-value instead of the second level.
void AddRankTableMHM(const JohansenTest& test, DenseTable& table, int& row, bool trace) {
    const int n = test.k;
    const std::string size = SizeText(test.testSize);
    table.SetTextCharsAndFlags(0, row++,
                               (std::string("Unrestricted Cointegration Rank Test ") + (trace ? "(Trace)" : "(Maximum Eigenvalue)")).c_str(),
                               kLeft);
    Rule(table, row);
    table.SetTextCharsAndFlags(0, row, "Hypothesized", kCentred);
    table.SetTextCharsAndFlags(2, row, trace ? "Trace" : "Max-Eigen", kCentred);
    table.SetTextCharsAndFlags(3, row++, size.c_str(), kCentred);
    static const char* const kSecond[] = {"No. of CE(s)", "Eigenvalue", "Statistic", "Critical Value", "Prob.**"};
    for (int c = 0; c < 5; ++c) table.SetTextCharsAndFlags(c, row, kSecond[c], kCentred);
    ++row;
    Rule(table, row);
    // Holds the first r that is not rejected, with -1 while there is none. If r = 0 is rejected, r
    // = 1 is not and r = 2 is, the result stays 1, although the row of r = 2 still gets its star.
    int indicated = -1;
    for (int r = 0; r < n; ++r) {
        const double statistic = test.statistics(trace ? 1 : 0, n - 1 - r);
        double critical = NA, probability = NA;
        if (n - r <= 12) {
            // The fourth argument chooses what is returned: 1 the critical value at the given
            // size, 2 the p-value of the given statistic. Beyond 12 remaining relations neither is
            // asked for and both cells stay NA.
            critical = JohansenPValue(n - r, trace ? 2 : 1, test.trendCase, 1, test.testSize);
            probability = JohansenPValue(n - r, trace ? 2 : 1, test.trendCase, 2, statistic);
            // An unreadable table leaves NA in the cells; the view goes on.
            if (ErrorPending()) ClearError();
        }
        table.SetNumberSpecAndFlags(1, row, test.eigenvalues[static_cast<size_t>(r)], -9, kRight);
        table.SetNumberSpecAndFlags(2, row, statistic, -9, kRight);
        table.SetNumberSpecAndFlags(3, row, critical, -9, kRight);
        table.SetNumberSpecAndFlags(4, row, probability, 6.4, kRight);
        std::string label = Hypothesis(r);
        const bool known = !IsMissing(critical);
        if (known && statistic > critical) label += " *";
        // Without a critical value no test was made: the count stops here.
        if (indicated < 0 && (!known || statistic <= critical)) indicated = r;
        table.SetTextCharsAndFlags(0, row++, label.c_str(), kCentred);
    }
    // Every hypothesis was rejected, so the count is the full number of series.
    if (indicated < 0) indicated = n;
    Rule(table, row);
    // With more than 12 series the first row has no critical value, so the conclusion and the star
    // legend are left out.
    if (n <= 12) {
        const std::string prefix = std::string(trace ? " Trace" : " Max-eigenvalue") + " test indicates ";
        table.SetTextCharsAndFlags(0, row++,
                                   (prefix + (indicated == 0 ? std::string("no cointegration")
                                                             : std::to_string(indicated) + " cointegrating eqn(s)") +
                                    " at the " + size + " level").c_str(),
                                   kLeft);
        table.SetTextCharsAndFlags(0, row++, (" * denotes rejection of the hypothesis at the " + size + " level").c_str(),
                                   kLeft);
    }
    table.SetTextCharsAndFlags(0, row++, " **MacKinnon-Haug-Michelis (1999) p-values", kLeft);
}

// Prints the vectors as ComputeEigenSystem scaled them, before any normalisation on leading
// variables.
void AddUnrestrictedCoefficients(const JohansenTest& test, DenseTable& table, int& row) {
    ++row;
    table.SetTextCharsAndFlags(0, row++, " Unrestricted Cointegrating Coefficients (normalized by b'*S11*b=I): ", kLeft);
    Rule(table, row);
    // The headings are the first p level terms, the same ones that entered the eigen system, so
    // heading j belongs to coefficient j.
    for (int j = 0; j < test.p; ++j)
        table.SetTextCharsAndFlags(j, row, UpperVarText(test.level[static_cast<size_t>(j)].name).c_str(), kCentred);
    ++row;
    // There are p vectors, but only the first k are shown; with a restricted constant or trend the
    // extra one belongs to the zero eigenvalue.
    for (int i = 0; i < test.k; ++i) {
        for (int j = 0; j < test.p; ++j) table.SetNumberSpecAndFlags(j, row, test.vectors(i, j), -9, kRight);
        ++row;
    }
    Rule(table, row);
    ++row;
    table.SetTextCharsAndFlags(0, row++, " Unrestricted Adjustment Coefficients (alpha): ", kLeft);
    Rule(table, row);
    for (int i = 0; i < test.k; ++i) {
        table.SetTextCharsAndFlags(0, row, UpperVarText(test.differenced[static_cast<size_t>(i)].name).c_str(), kLeft);
        // The adjustment matrix has one row for each relation, while the table has one row for
        // each equation, hence the swapped indices. Column 0 holds the equation's name, so the
        // values start in column 1.
        for (int j = 0; j < test.k; ++j) table.SetNumberSpecAndFlags(j + 1, row, test.adjustment(j, i), -9, kRight);
        ++row;
    }
    Rule(table, row);
}

void AddNormalizedCoefficients(JohansenTest& test, DenseTable& table, int& row) {
    // Runs over ranks 1 to k - 1, so a single series produces no section here. Rank k is left out
    // because it places no reduced-rank restriction on the levels.
    for (int r = 1; r < test.k; ++r) {
        JohansenNormalized n;
        // Ends the section with the error left pending; MakeTestTable then discards the whole
        // table.
        if (!test.NormalizeRank(r, &n)) return;
        table.SetTextCharsAndFlags(0, row, (std::to_string(r) + " Cointegrating Equation(s): ").c_str(), kLeft);
        table.SetTextCharsAndFlags(2, row, "Log likelihood", kLeft);
        table.SetNumberSpecAndFlags(3, row++, n.logLikelihood, -9, kRight);
        Rule(table, row);
        ++row;
        table.SetTextCharsAndFlags(0, row++, "Normalized cointegrating coefficients (standard error in parentheses)", kLeft);
        for (int j = 0; j < test.p; ++j)
            table.SetTextCharsAndFlags(j, row, UpperVarText(test.level[static_cast<size_t>(j)].name).c_str(), kCentred);
        ++row;
        for (int i = 0; i < r; ++i) {
            for (int j = 0; j < test.p; ++j) table.SetNumberSpecAndFlags(j, row, n.beta(i, j), -9, kRight);
            ++row;
            // The first r coefficients are fixed by the normalisation and have no standard error.
            // With r = 1 and p = 3 errors appear only under columns 1 and 2.
            for (int j = r; j < test.p; ++j) table.SetNumberSpecAndFlags(j, row, n.betaErrors(i, j), -8, kRight | kCellParentheses);
            ++row;
        }
        ++row;
        table.SetTextCharsAndFlags(0, row++, "Adjustment coefficients (standard error in parentheses)", kLeft);
        for (int i = 0; i < test.k; ++i) {
            table.SetTextCharsAndFlags(0, row, UpperVarText(test.differenced[static_cast<size_t>(i)].name).c_str(), kLeft);
            // Here equations come first in the indices, the opposite of the test's own adjustment
            // matrix.
            for (int j = 0; j < r; ++j) table.SetNumberSpecAndFlags(j + 1, row, n.alpha(i, j), -9, kRight);
            ++row;
            for (int j = 0; j < r; ++j) table.SetNumberSpecAndFlags(j + 1, row, n.alphaErrors(i, j), -8, kRight | kCellParentheses);
            ++row;
        }
        Rule(table, row);
        ++row;
    }
}

// The results matrix of SAVE=: column r for rank r, rows the eigenvalue
// lambda(r+1), the maximum-eigenvalue and trace statistics of "at most r"
// (NA in column k) and the log likelihood of rank r; with restrictions
// tested a fifth row of their log likelihoods, tested rank by rank from
// column 0.
bool SaveResults(const JohansenTest& test, const std::vector<double>* restricted) {
    // Column r counts ranks upwards while the statistics are stored downwards. With k = 2, column
    // 0 takes its two statistics from stored column 1, and column 2 takes only its log likelihood,
    // from stored column 0.
    const int k = test.k;
    auto* made = new Matrix(k + 1, restricted ? 5 : 4);
    for (int r = 0; r <= k; ++r) {
        *made->ElementAt(r, 0) = r < k ? test.eigenvalues[static_cast<size_t>(r)] : NA;
        *made->ElementAt(r, 1) = r < k ? test.statistics(0, k - 1 - r) : NA;
        *made->ElementAt(r, 2) = r < k ? test.statistics(1, k - 1 - r) : NA;
        *made->ElementAt(r, 3) = test.statistics(2, k - r);
        // The list can be shorter than k if an estimation stopped early or the restrictions start
        // above rank 1; the remaining columns get NA.
        if (restricted)
            *made->ElementAt(r, 4) = r < static_cast<int>(restricted->size()) ? (*restricted)[static_cast<size_t>(r)] : NA;
    }
    FinishNewObject(made, UpperVarText(test.saveName).c_str(), false, false, nullptr, nullptr, false);
    return !ErrorPending();
}

// The lines of a text that hold more than blanks, as written.
std::vector<std::string> NonBlankLines(const std::string& text) {
    // Both the row count of the table and the printed list of restrictions use this function, so
    // the two agree on the number of lines.
    std::vector<std::string> lines;
    for (const std::string& line : SplitTextLines(text))
        if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(line);
    return lines;
}

// The restricted estimates of every rank from the restrictions' own
// relations to k - 1, their test against the unrestricted rank, and the
// restricted coefficients. An estimation error ends the section with the
// error pending; the rows written so far stay.
void AddRestrictionTests(JohansenTest& test, DenseTable& table, int& row, const CointRestrictions& restrictions,
                         const std::string& text, std::vector<double>* logLikelihoods) {
    const int k = test.k;
    ++row;
    if (!text.empty()) {
        ++row;
        table.SetTextCharsAndFlags(0, row++, "Restrictions: ", kLeft);
        Rule(table, row);
        for (const std::string& line : NonBlankLines(text)) table.SetTextCharsAndFlags(0, row++, line.c_str(), kLeft);
        Rule(table, row);
        ++row;
    }
    std::vector<VecCointegrationResult> results;
    std::vector<int> ranks;
    // Ranks below the number of relations named in the restrictions are not estimated. If they
    // name two relations and k = 4, ranks 2 and 3 are tested.
    for (int r = restrictions.relations; r < k; ++r) {
        // Each rank widens a fresh copy of the original restrictions, so the added relations do
        // not pile up from one rank to the next.
        CointRestrictions widened = restrictions;
        if (r > restrictions.relations && !ExtendCointRestrictions(&widened, r - restrictions.relations, k, test.p)) break;
        VecCointegrationResult result;
        // The number of coefficients in an equation at this rank: the short-run terms and one
        // adjustment coefficient for each relation. The test's parametersPerEquation counts its
        // own rank setting instead and would not fit here.
        const int coefficients = static_cast<int>(test.shortRun.size()) + r;
        if (!EstimateRestrictedCointegration(test, r, widened, test.iterationLimit, test.convergence, coefficients,
                                             &result))
            break;
        // Results and ranks grow together and are read by the same index below. Both sections
        // print from these lists, so a failure at some rank leaves the earlier ranks complete in
        // each.
        results.push_back(std::move(result));
        ranks.push_back(r);
    }
    table.SetTextCharsAndFlags(0, row++, "Tests of cointegration restrictions:", kLeft);
    Rule(table, row);
    const char* header1[] = {"Hypothesized", "Restricted", "LR", "Degrees of", ""};
    const char* header2[] = {"No. of CE(s)", "Log-likehood", "Statistic", "Freedom", "Probability"};
    for (int c = 0; c < 5; ++c) table.SetTextCharsAndFlags(c, row, header1[c], kCentred);
    ++row;
    for (int c = 0; c < 5; ++c) table.SetTextCharsAndFlags(c, row, header2[c], kCentred);
    ++row;
    Rule(table, row);
    bool notBinding = false, notConverged = false;
    const double constant = k * (1 + JohansenLogTwoPi());
    for (size_t i = 0; i < results.size(); ++i) {
        const VecCointegrationResult& result = results[i];
        // The same formula as the rank 0 likelihood in ComputeStatistics, with the restricted log
        // determinant in place of that of S00: -T/2 (k (1 + log 2 pi) + log det).
        const double logL = IsNA(result.logDetOmega) ? NA : -test.T / 2.0 * (constant + result.logDetOmega);
        if (logLikelihoods) logLikelihoods->push_back(logL);
        table.SetTextCharsAndFlags(0, row, std::to_string(ranks[i]).c_str(), kCentred);
        table.SetNumberSpecAndFlags(1, row, logL, -9, kRight);
        // Without degrees of freedom there is nothing to test, so this case comes before the
        // convergence check. The log likelihood is printed in all three cases.
        if (result.degrees < 1) {
            notBinding = true;
            for (int c = 2; c <= 4; ++c) table.SetTextCharsAndFlags(c, row, "NA", kRight);
        } else if (!result.converged) {
            notConverged = true;
            for (int c = 2; c <= 4; ++c) table.SetTextCharsAndFlags(c, row, "*", kRight);
        } else {
            // The likelihood ratio is referred to a chi-square distribution with as many degrees
            // of freedom as there are binding restrictions.
            table.SetNumberSpecAndFlags(2, row, result.lr, -9, kRight);
            table.SetTextCharsAndFlags(3, row, std::to_string(result.degrees).c_str(), kRight);
            table.SetNumberSpecAndFlags(4, row, ChiSquareProb(result.lr, result.degrees), 9.6, kRight);
        }
        ++row;
    }
    Rule(table, row);
    if (notBinding) table.SetTextCharsAndFlags(0, row++, "NA indicates restriction not binding.", kLeft);
    if (notConverged) table.SetTextCharsAndFlags(0, row++, "*  indicates convergence not achieved.", kLeft);
    ++row;
    for (size_t i = 0; i < results.size(); ++i) {
        const VecCointegrationResult& result = results[i];
        const int r = ranks[i];
        table.SetTextCharsAndFlags(0, row, (std::to_string(r) + " Cointegrating Equation(s): ").c_str(), kLeft);
        // Coefficients are printed even if the iterations ran out, and this line tells the reader
        // which of the two happened.
        const std::string convergence =
            result.converged ? "Convergence achieved after " + std::to_string(result.iterations) + " iterations."
                             : "Maximum iterations (" + std::to_string(result.iterations) + ") reached.";
        table.SetTextCharsAndFlags(2, row++, convergence.c_str(), kLeft);
        Rule(table, row);
        table.SetTextCharsAndFlags(0, row++,
                                   result.identified
                                       ? "Restricted cointegrating coefficients (standard error in parentheses)"
                                       : "Restricted cointegrating coefficients (not all coefficients are identified)",
                                   kLeft);
        for (int j = 0; j < test.p; ++j)
            table.SetTextCharsAndFlags(j, row, UpperVarText(test.level[static_cast<size_t>(j)].name).c_str(), kCentred);
        ++row;
        for (int v = 0; v < r; ++v) {
            for (int j = 0; j < test.p; ++j) table.SetNumberSpecAndFlags(j, row, result.beta(v, j), -9, kRight);
            ++row;
            // Without identification there are no standard errors to show, so each relation takes
            // one row instead of two.
            if (!result.identified) continue;
            // Errors cover all p columns, since no identity block is imposed on restricted
            // relations.
            for (int j = 0; j < test.p; ++j)
                table.SetNumberSpecAndFlags(j, row, result.betaErrors(v, j), -8, kRight | kCellParentheses);
            ++row;
        }
        ++row;
        table.SetTextCharsAndFlags(0, row++, "Adjustment coefficients (standard error in parentheses)", kLeft);
        for (int e = 0; e < k; ++e) {
            table.SetTextCharsAndFlags(0, row, UpperVarText(test.differenced[static_cast<size_t>(e)].name).c_str(), kLeft);
            // In these results the relation comes first and the equation second, as in the test's
            // adjustment matrix but not in the normalised one.
            for (int j = 0; j < r; ++j) table.SetNumberSpecAndFlags(j + 1, row, result.alpha(j, e), -9, kRight);
            ++row;
            for (int j = 0; j < r; ++j)
                table.SetNumberSpecAndFlags(j + 1, row, result.alphaErrors(j, e), -8, kRight | kCellParentheses);
            ++row;
        }
        Rule(table, row);
        ++row;
    }
}

// The p-values and statistics of every rank into two matrices, for the
// callers that combine many tests (the panel Fisher test): the transposed
// statistics, with the trace and then the maximum-eigenvalue p-values where
// the tables reach and -9 in both where they do not.
void FillTestMatrices(const JohansenTest& test, VarMatrix* pValues, VarMatrix* statisticValues) {
    // Row i of the output is column i of the statistics, that is "at most k - 1 - i". Both
    // matrices start as full copies, so column 2 of the p-value matrix holds the log likelihoods
    // as well.
    const int k = test.k;
    VarMatrix transposed;
    transposed.Reset(k + 1, 3);
    for (int i = 0; i <= k; ++i)
        for (int c = 0; c < 3; ++c) transposed(i, c) = test.statistics(c, i);
    *pValues = transposed;
    *statisticValues = transposed;
    const int reach = test.criticalValueKind == 0 ? 11 : 12;
    for (const bool trace : {true, false}) {
        const int column = trace ? 1 : 0;
        // Row k is skipped because it stands for rank 0 and has a log likelihood but no test of
        // its own.
        for (int i = k - 1; i >= 0; --i) {
            // Row i tests i + 1 remaining relations. With a reach of 12 and k = 13, i = 12 would
            // need 13 and gets -9, while i = 11 is looked up.
            if (i >= reach) {
                (*pValues)(i, column) = -9;
                (*statisticValues)(i, column) = -9;
                continue;
            }
            const double statistic = transposed(i, column);
            (*pValues)(i, column) = JohansenPValue(i + 1, trace ? 2 : 1, test.trendCase, 2, statistic);
            (*statisticValues)(i, column) = statistic;
            // An unreadable table leaves NA, as in the view's cells.
            ClearErrorExceptBreak();
        }
    }
}

}  // namespace

// The summary is chosen before anything is computed and does not fill the two matrices. Any other
// case runs a single test.
Table* JohansenTest::Run(VarMatrix* pValues, VarMatrix* statisticValues) {
    if (ErrorPending()) return nullptr;
    if (trendCase == kJohansenSummary) return MakeJohansenSummary(*this);
    return MakeTestTable(pValues, statisticValues);
}

Table* JohansenTest::MakeTestTable(VarMatrix* pValues, VarMatrix* statisticValues) {
    // The order is fixed: the lists give the sample and dimensions, the eigen system needs those,
    // and the statistics need S00 and the eigenvalues. Each step leaves its own error pending on
    // failure.
    if (!BuildRegressorLists() || !ComputeEigenSystem() || !ComputeStatistics(nullptr)) return nullptr;
    // Both matrices have to be given; with only one the table is made as usual. The null returned
    // here is not a failure, so such callers have to look at the pending error.
    if (pValues && statisticValues) {
        FillTestMatrices(*this, pValues, statisticValues);
        return nullptr;
    }
    // Restrictions are tested from the VAR's text.
    const bool restricted = restrictFlag && var;
    CointRestrictions restrictions;
    std::string restrictionText;
    if (restricted) {
        if (var->cointegrationRestrictions) restrictionText = *var->cointegrationRestrictions;
        // Parsing needs k and p, which exist only after the lists are built. A bad restriction
        // text ends the test before any table is made.
        if (!ParseCointRestrictions(restrictionText, k, p, &restrictions)) return nullptr;
    }
    // The rank tables need five columns even if the level list is shorter.
    const int columns = std::max(static_cast<int>(level.size()), 5);
    // The size is fixed when the table is created, and HideRowsFrom later hides what was not used.
    // For k = 3 without restrictions it is 12 + 22 * 2 + 44 = 100 rows.
    const int rowCount = restricted ? 4 * k + (4 * k + 10) * k + 64 + static_cast<int>(NonBlankLines(restrictionText).size()) + 10
                                    : 4 * k + (4 * k + 10) * (k - 1) + 34 + 10;
    auto table = std::make_unique<DenseTable>(columns, rowCount, 130, 0);
    if (static_cast<int>(level.size()) < 5 && criticalValueKind != 0) table->SetColumnWidth(4, 90);
    table->SetTitle(vstring("Johansen Cointegration Test"));
    int row = 0;
    // The first and last labels bound the sample actually used. Rows may be missing between them,
    // so the count is passed separately to the header.
    const std::string span = rows.empty() ? std::string()
                                          : page->FormatObsLabel(rows.front()) + " " + page->FormatObsLabel(rows.back());
    table->AddSampleHeader(vstring(span.c_str()), static_cast<long long>(rows.size()), row, 0);
    table->SetTextCharsAndFlags(0, row++, (std::string("Trend assumption: ") + TrendAssumption(trendCase)).c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, ("Series: " + UpperVarText(endogenousText)).c_str(), kLeft);
    // Splitting into words makes a text of blanks count as no exogenous series, and the warning
    // then does not appear.
    if (!SplitVarWords(exogenousText).empty()) {
        table->SetTextCharsAndFlags(0, row++, ("Exogenous series: " + UpperVarText(exogenousText)).c_str(), kLeft);
        table->SetTextCharsAndFlags(0, row++, "Warning: Critical values assume no exogenous series", kLeft);
    }
    table->SetTextCharsAndFlags(0, row++, ("Lags interval (in first differences): " + FormatLagIntervals(lagText)).c_str(),
                                kLeft);
    ++row;
    // The trace table comes first and the maximum-eigenvalue table second, with a blank row
    // between them.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) ++row;
        if (criticalValueKind == 0) AddRankTableOL(*this, *table, row, pass == 0);
        else AddRankTableMHM(*this, *table, row, pass == 0);
    }
    if (restricted) {
        std::vector<double> logLikelihoods;
        AddRestrictionTests(*this, *table, row, restrictions, restrictionText, &logLikelihoods);
        // Done before the error check, so a partly filled table is also returned without its empty
        // rows.
        table->HideRowsFrom(row);
        // An estimation error leaves the rows written so far.
        if (ErrorPending()) return table.release();
        // If saving fails, the table is still held by the unique_ptr and is freed on return;
        // release hands it to the caller only on the paths that return it.
        if (!saveName.empty() && !SaveResults(*this, &logLikelihoods)) return nullptr;
        return table.release();
    }
    // The matrix is saved before the coefficient sections are written, so it exists even if a
    // normalisation fails later.
    if (!saveName.empty() && !SaveResults(*this, nullptr)) return nullptr;
    AddUnrestrictedCoefficients(*this, *table, row);
    ++row;
    AddNormalizedCoefficients(*this, *table, row);
    table->HideRowsFrom(row);
    // Unlike the restricted branch, an error here gives up the whole table.
    if (ErrorPending()) return nullptr;
    return table.release();
}

// Settings are layered: first the VAR's own, then those of the stored spec, then the options or
// the dialog. Later layers replace earlier ones, so the order of these steps has to be kept.
Table* VAR::ShowCointegrationTest(const std::string& arguments, const OptionList* options, bool restrictionsAllowed) {
    if (ErrorPending()) return nullptr;
    JohansenTest test(this, restrictionsAllowed);
    if (cointegrationSpec) {
        test.LoadSpec(*cointegrationSpec);
        // The exogenous list is taken from the VAR again, over the one just loaded, so the stored
        // spec does not override a changed VAR. ValidateOptions then removes its C.
        test.exogenousText = UpperVarText(exogenousText);
        test.ValidateOptions();
    }
    // A stored save name would otherwise write the results matrix again each time the view is
    // shown.
    test.saveName.clear();
    // ParseOptions runs only if at least one option was given; arguments alone are not read and
    // lead to the dialog.
    const bool given = options && options->count > 0 && test.ParseOptions(arguments, options);
    if (ErrorPending()) return nullptr;
    if (!given) {
        // An incomplete request can be finished only in the dialog; if none can be shown, it
        // becomes an error.
        if (!HasDialog("Johansen Cointegration Test") || !CanShowDialog()) {
            SetErrorWithChars(kErrorMessageInSubject, "COINT command requires trend specification option.", "");
            return nullptr;
        }
        CointTestDialogRecord record;
        // The record starts from the test's present fields, including those read from an
        // incomplete command, so the user sees them filled in.
        test.FillDialogRecord(record);
        record.withRestrictions = restrictionsAllowed;
        record.var = this;
        // Leaving the dialog without confirming ends the view here, before anything is computed or
        // stored.
        if (RunSheet("Johansen Cointegration Test", record) != kDialogOk) return nullptr;
        bool restrictionsGiven = false;
        if (!test.ReadDialogRecord(record, &restrictionsGiven)) return nullptr;
        // Dialog entries pass through the same limits as typed options. It comes before Run
        // because the computations do not check these settings again.
        test.ValidateOptions();
    }
    Table* table = test.Run();
    if (!table) return nullptr;
    if (ErrorPending()) {
        // A restricted estimation failed at some rank: the rank tables and
        // the ranks before it are shown, then the error; the settings are
        // not kept.
        KeepViewWithPendingError(table);
        return table;
    }
    // A VEC keeps its own settings; a VAR remembers the test's.
    if (!cointegrationSpec) cointegrationSpec = std::make_unique<JohansenSpec>();
    // Writes through the spec pointer, so the spec has to exist by now. After an unrestricted test
    // it also replaces the VAR's matrix of cointegrating vectors, not only the settings.
    if (type == 0) test.StoreSpec(cointegrationSpec.get());
    return table;
}
