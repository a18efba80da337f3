// The Johansen test's output: the header, the two rank tables by the
// built-in or the simulated critical values, and the unrestricted
// cointegrating and adjustment coefficients; the VAR's cointegration view.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "estimation/var/johansen/cointegration_tables.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/johansen/johansen_summary.h"
#include "estimation/var/johansen/johansen_test.h"
#include "estimation/var/var_lags.h"
#include "estimation/var/var_text.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/cell_record.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr unsigned kLeft = 0, kRight = 2, kCentred = 4;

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

void Rule(DenseTable& table, int& row) { table.SetRowRule(row++); }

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
        const double statistic = test.statistics(trace ? 1 : 0, n - 1 - r);
        table.SetNumberSpecAndFlags(1, row, test.eigenvalues[static_cast<size_t>(r)], -9, kRight);
        table.SetNumberSpecAndFlags(2, row, statistic, -9, kRight);
        std::string label = Hypothesis(r);
        if (n - r <= 11) {
            const double five = OsterwaldLenumValue(test.trendCase, n - r, 5, trace);
            const double one = OsterwaldLenumValue(test.trendCase, n - r, 1, trace);
            table.SetTextCharsAndFlags(3, row, Fixed2(five).c_str(), kRight);
            table.SetTextCharsAndFlags(4, row, Fixed2(one).c_str(), kRight);
            if (one < statistic) label += " **";
            else if (five < statistic) label += " *";
        } else {
            table.SetNumberSpecAndFlags(3, row, NA, -9, kRight);
            table.SetNumberSpecAndFlags(4, row, NA, -9, kRight);
        }
        table.SetTextCharsAndFlags(0, row++, label.c_str(), kCentred);
    }
    Rule(table, row);
    if (n >= 12) return;
    const std::string prefix = std::string(trace ? " Trace" : " Max-eigenvalue") + " test indicates ";
    const int five = CountRankOL(test.statistics, n, test.trendCase, 5, trace);
    const int one = CountRankOL(test.statistics, n, test.trendCase, 1, trace);
    auto line = [&](int count, const char* level) {
        return prefix + (count == 0 ? std::string("no cointegration")
                                    : std::to_string(count) + " cointegrating equation(s)") + level;
    };
    if (five != one) {
        table.SetTextCharsAndFlags(0, row++, line(five, " at the 5% level").c_str(), kLeft);
        table.SetTextCharsAndFlags(0, row++, line(one, " at the 1% level").c_str(), kLeft);
    } else {
        table.SetTextCharsAndFlags(0, row++, line(five, " at both 5% and 1% levels").c_str(), kLeft);
    }
    table.SetTextCharsAndFlags(0, row++, " *(**) denotes rejection of the hypothesis at the 5%(1%) level", kLeft);
}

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
    int indicated = -1;
    for (int r = 0; r < n; ++r) {
        const double statistic = test.statistics(trace ? 1 : 0, n - 1 - r);
        double critical = NA, probability = NA;
        if (n - r <= 12) {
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
    if (indicated < 0) indicated = n;
    Rule(table, row);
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

void AddUnrestrictedCoefficients(const JohansenTest& test, DenseTable& table, int& row) {
    ++row;
    table.SetTextCharsAndFlags(0, row++, " Unrestricted Cointegrating Coefficients (normalized by b'*S11*b=I): ", kLeft);
    Rule(table, row);
    for (int j = 0; j < test.p; ++j)
        table.SetTextCharsAndFlags(j, row, UpperVarText(test.level[static_cast<size_t>(j)].name).c_str(), kCentred);
    ++row;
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
        for (int j = 0; j < test.k; ++j) table.SetNumberSpecAndFlags(j + 1, row, test.adjustment(j, i), -9, kRight);
        ++row;
    }
    Rule(table, row);
}

void AddNormalizedCoefficients(JohansenTest& test, DenseTable& table, int& row) {
    for (int r = 1; r < test.k; ++r) {
        JohansenNormalized n;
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
            for (int j = r; j < test.p; ++j) table.SetNumberSpecAndFlags(j, row, n.betaErrors(i, j), -8, kRight | kCellParentheses);
            ++row;
        }
        ++row;
        table.SetTextCharsAndFlags(0, row++, "Adjustment coefficients (standard error in parentheses)", kLeft);
        for (int i = 0; i < test.k; ++i) {
            table.SetTextCharsAndFlags(0, row, UpperVarText(test.differenced[static_cast<size_t>(i)].name).c_str(), kLeft);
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
// (NA in column k) and the log likelihood of rank r.
bool SaveResults(const JohansenTest& test) {
    const int k = test.k;
    auto* made = new Matrix(k + 1, 4);
    for (int r = 0; r <= k; ++r) {
        *made->ElementAt(r, 0) = r < k ? test.eigenvalues[static_cast<size_t>(r)] : NA;
        *made->ElementAt(r, 1) = r < k ? test.statistics(0, k - 1 - r) : NA;
        *made->ElementAt(r, 2) = r < k ? test.statistics(1, k - 1 - r) : NA;
        *made->ElementAt(r, 3) = test.statistics(2, k - r);
    }
    FinishNewObject(made, UpperVarText(test.saveName).c_str(), false, false, nullptr, nullptr, false);
    return !ErrorPending();
}

}  // namespace

Table* JohansenTest::Run() {
    if (ErrorPending()) return nullptr;
    if (trendCase == kJohansenSummary) return MakeJohansenSummary(*this);
    if (restrictFlag) {
        SetErrorWithChars(kErrorNotAvailableYet, "Tests of cointegration restrictions", "");
        return nullptr;
    }
    return MakeTestTable();
}

Table* JohansenTest::MakeTestTable() {
    if (!BuildRegressorLists() || !ComputeEigenSystem() || !ComputeStatistics(nullptr)) return nullptr;
    if (!saveName.empty() && !SaveResults(*this)) return nullptr;
    const int columns = std::max(static_cast<int>(level.size()), 5);
    const int rowCount = 4 * k + (4 * k + 10) * (k - 1) + 34 + 10;
    auto table = std::make_unique<DenseTable>(columns, rowCount, 130, 0);
    if (static_cast<int>(level.size()) < 5 && criticalValueKind != 0) table->SetColumnWidth(4, 90);
    table->SetTitle(vstring("Johansen Cointegration Test"));
    int row = 0;
    const std::string span = rows.empty() ? std::string()
                                          : page->FormatObsLabel(rows.front()) + " " + page->FormatObsLabel(rows.back());
    table->AddSampleHeader(vstring(span.c_str()), static_cast<long long>(rows.size()), row, 0);
    table->SetTextCharsAndFlags(0, row++, (std::string("Trend assumption: ") + TrendAssumption(trendCase)).c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, ("Series: " + UpperVarText(endogenousText)).c_str(), kLeft);
    if (!SplitVarWords(exogenousText).empty()) {
        table->SetTextCharsAndFlags(0, row++, ("Exogenous series: " + UpperVarText(exogenousText)).c_str(), kLeft);
        table->SetTextCharsAndFlags(0, row++, "Warning: Critical values assume no exogenous series", kLeft);
    }
    table->SetTextCharsAndFlags(0, row++, ("Lags interval (in first differences): " + FormatLagIntervals(lagText)).c_str(),
                                kLeft);
    ++row;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) ++row;
        if (criticalValueKind == 0) AddRankTableOL(*this, *table, row, pass == 0);
        else AddRankTableMHM(*this, *table, row, pass == 0);
    }
    AddUnrestrictedCoefficients(*this, *table, row);
    ++row;
    AddNormalizedCoefficients(*this, *table, row);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}

Table* VAR::ShowCointegrationTest(const std::string& arguments, const OptionList* options, bool restrictionsAllowed) {
    if (ErrorPending()) return nullptr;
    JohansenTest test(this, restrictionsAllowed);
    if (cointegrationSpec) {
        test.LoadSpec(*cointegrationSpec);
        test.exogenousText = UpperVarText(exogenousText);
        test.ValidateOptions();
    }
    if (!test.ParseOptions(arguments, options)) {
        if (!ErrorPending())
            SetErrorWithChars(kErrorMessageInSubject,
                              "Trend assumption option (A, B, C, D, E or S) is required for the cointegration test.", "");
        return nullptr;
    }
    Table* table = test.Run();
    if (!table || ErrorPending()) {
        delete table;
        return nullptr;
    }
    // A VEC keeps its own settings; a VAR remembers the test's.
    if (!cointegrationSpec) cointegrationSpec = std::make_unique<JohansenSpec>();
    if (type == 0) test.StoreSpec(cointegrationSpec.get());
    return table;
}
