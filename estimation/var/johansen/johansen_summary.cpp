// The Johansen test's summary over the five deterministic trend
// assumptions: the ranks the trace and maximum-eigenvalue tests select, and
// the log likelihood, Akaike and Schwarz criteria by rank and model.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "estimation/var/johansen/cointegration_tables.h"
#include "estimation/var/johansen/johansen_summary.h"
#include "estimation/var/johansen/johansen_test.h"
#include "estimation/var/var_lags.h"
#include "estimation/var/var_text.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr unsigned kLeft = 0, kRight = 2, kCentred = 4;
// Table columns 1-5 in model order: A, B, C, D, E.
constexpr int kModelCases[5] = {kJohansenCaseA, kJohansenCaseB, kJohansenCaseC, kJohansenCaseD, kJohansenCaseE};

std::string Significant9(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The first h whose statistic its critical value does not exceed; a
// missing critical value ends the search at that h, since nothing was
// tested there.
int SelectedRank(const std::vector<double>& statistics, const std::vector<double>& critical) {
    const int k = static_cast<int>(statistics.size());
    // With statistics 40, 12 and 2 against critical values 29.68, 15.41 and 3.76, rank 0 is
    // rejected and rank 1 is not, so the result is 1. A statistic equal to its critical value
    // counts as rejected. If all are rejected the result is k.
    for (int h = 0; h < k; ++h)
        if (IsMissing(critical[static_cast<size_t>(h)]) || critical[static_cast<size_t>(h)] > statistics[static_cast<size_t>(h)])
            return h;
    return k;
}

}  // namespace

// Runs a separate JohansenTest for each trend assumption and works out likelihoods, criteria and
// selected ranks from its eigenvalues. Results collect in a local summary that is copied to out at
// the end, so a failure in any model leaves out unchanged.
bool ComputeJohansenSummary(JohansenTest& base, JohansenSummary* out) {
    if (ErrorPending()) return false;
    JohansenSummary summary;
    for (int model = 0; model < 5; ++model) {
        // The series, exogenous and lag texts come from base, while the trend case is replaced by
        // the model's own. The critical value settings are read from base directly further down.
        JohansenTest test(base.var, false);
        test.endogenousText = base.endogenousText;
        test.exogenousText = base.exogenousText;
        test.lagText = base.lagText;
        test.trendCase = kModelCases[model];
        // The order matters: the regressor lists come first, then the eigenvalues, then the
        // statistics that the likelihoods below start from. The chain stops at the first step that
        // fails.
        if (!test.BuildRegressorLists() || !test.ComputeEigenSystem() || !test.ComputeStatistics(nullptr)) return false;
        const int k = test.k, T = test.T, L = static_cast<int>(test.lags.size());
        // The first model sets the dimensions, and its page and rows supply the sample line of the
        // table. Selected ranks start at k and keep that value when there are no critical values
        // to test against.
        if (model == 0) {
            summary.k = k;
            summary.T = T;
            summary.logLikelihood.Reset(5, k + 1);
            summary.akaike.Reset(5, k + 1);
            summary.schwarz.Reset(5, k + 1);
            summary.selectedTrace.assign(5, k);
            summary.selectedMaximum.assign(5, k);
            summary.page = test.page;
            summary.rows = test.rows;
        }
        const double c = k * (1.0 + JohansenLogTwoPi());
        // Column k of the likelihood row belongs to rank 0. Solving logL = -T/2 * (c + log det
        // S00) for the determinant gives the starting point of the loop below.
        const double d0 = -2.0 * test.statistics(2, k) / T - c;  // log det S00
        double s = d0;
        for (int j = 0; j <= k; ++j) {
            // Going from rank j - 1 to j adds log(1 - eigenvalue), which is negative for an
            // eigenvalue between 0 and 1, so the likelihood rises. With T = 100 and an eigenvalue
            // of 0.2, s falls by 0.2231 and the log likelihood gains about 11.16.
            if (j > 0) s += std::log(1.0 - test.eigenvalues[static_cast<size_t>(j - 1)]);
            summary.logLikelihood(model, j) = -0.5 * T * (c + s);
            // Counts k * k * L lag coefficients and k * j each for the adjustment coefficients and
            // the vectors. With k = 3, L = 2 and j = 1 this is 18 + 6 = 24; case D then adds k + j
            // = 4 for 28.
            int n = k * (k * L + 2 * j);
            // A deterministic term in the equations costs k parameters, and one inside the
            // relations costs j. Case A has neither and falls to the default.
            switch (test.trendCase) {
                case kJohansenCaseC: n += k; break;
                case kJohansenCaseD: n += k + j; break;
                case kJohansenCaseE: n += 2 * k; break;
                case kJohansenCaseB: n += j; break;
                default: break;
            }
            // Both criteria are per observation: c + s equals -2 logL / T, to which the penalty
            // for n parameters is added. Smaller values are better, which is why the table marks
            // the minimum.
            summary.akaike(model, j) = 2.0 * n / T + c + s;
            summary.schwarz(model, j) = std::log(static_cast<double>(T)) * n / T + c + s;
        }
        // These limits match the largest n - r that each source of critical values accepts. The
        // likelihoods and criteria above are already stored, so a larger system still gets that
        // part of the table.
        const int available = base.criticalValueKind == 0 ? 11 : 12;
        summary.criticalValuesExist = available >= k;
        if (!summary.criticalValuesExist) continue;
        std::vector<double> trace(static_cast<size_t>(k)), maximum(static_cast<size_t>(k)), traceCritical(static_cast<size_t>(k)),
            maximumCritical(static_cast<size_t>(k));
        for (int h = 0; h < k; ++h) {
            // The trace statistic compares rank h with full rank k, and the maximum eigenvalue
            // statistic compares it with h + 1. At h = k - 1 the two are equal.
            trace[static_cast<size_t>(h)] = 2 * (summary.logLikelihood(model, k) - summary.logLikelihood(model, h));
            maximum[static_cast<size_t>(h)] = 2 * (summary.logLikelihood(model, h + 1) - summary.logLikelihood(model, h));
            if (base.criticalValueKind == 0) {
                traceCritical[static_cast<size_t>(h)] = OsterwaldLenumValue(test.trendCase, k - h, 5, true);
                maximumCritical[static_cast<size_t>(h)] = OsterwaldLenumValue(test.trendCase, k - h, 5, false);
            } else {
                // The calls ask for critical values (mode 1) at n - r = k - h, kind 2 for trace
                // and kind 1 for maximum eigenvalue. If the first leaves an error pending, the
                // second returns NA at once, so both entries are missing and the rank search stops
                // at this h.
                traceCritical[static_cast<size_t>(h)] = JohansenPValue(k - h, 2, test.trendCase, 1, base.testSize);
                maximumCritical[static_cast<size_t>(h)] = JohansenPValue(k - h, 1, test.trendCase, 1, base.testSize);
                // An unreadable table leaves the values missing; the summary goes on.
                if (ErrorPending()) ClearError();
            }
        }
        summary.selectedTrace[static_cast<size_t>(model)] = SelectedRank(trace, traceCritical);
        summary.selectedMaximum[static_cast<size_t>(model)] = SelectedRank(maximum, maximumCritical);
    }
    *out = summary;
    return true;
}

// Lays the computed summary out from top to bottom, with row as the cursor that the two lambdas
// below share and advance. The caller owns the returned table; null means that the computation
// failed.
Table* MakeJohansenSummary(JohansenTest& base) {
    JohansenSummary s;
    if (!ComputeJohansenSummary(base, &s)) return nullptr;
    const int k = s.k;
    // Rows are allocated ahead from k, for example 57 for k = 2. Those left over are hidden at the
    // end, so a new line added to the layout must also fit this count.
    auto table = std::make_unique<DenseTable>(6, 3 * k * (k + 1) + 30 + 3 * (k + 1), 110, 0);
    table->SetTitle(vstring("Johansen Cointegration Test Summary"));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, "Johansen Cointegration Test Summary", kLeft);
    // An empty sample gives an empty span, since front and back must not be called on an empty
    // vector.
    const std::string span = s.rows.empty() ? std::string()
                                            : s.page->FormatObsLabel(s.rows.front()) + " " + s.page->FormatObsLabel(s.rows.back());
    table->AddSampleHeader(vstring(span.c_str()), static_cast<long long>(s.rows.size()), row, 0);
    table->SetTextCharsAndFlags(0, row++, ("Series: " + UpperVarText(base.endogenousText)).c_str(), kLeft);
    if (!SplitVarWords(base.exogenousText).empty()) {
        table->SetTextCharsAndFlags(0, row++, ("Exogenous series: " + UpperVarText(base.exogenousText)).c_str(), kLeft);
        table->SetTextCharsAndFlags(0, row++, "Warning: Rank Test critical values derived assuming no exogenous series", kLeft);
    }
    table->SetTextCharsAndFlags(0, row++, ("Lags interval: " + FormatLagIntervals(base.lagText)).c_str(), kLeft);
    static const char* const kTrend[] = {"Data Trend:", "None", "None", "Linear", "Linear", "Quadratic"};
    static const char* const kIntercept[] = {"No Intercept", "Intercept", "Intercept", "Intercept", "Intercept"};
    static const char* const kTrendRow[] = {"No Trend", "No Trend", "No Trend", "Trend", "Trend"};
    // Writes the three heading lines between two rules and leaves row at the first line of the
    // body. The trend labels include their own corner text and so start at column 0; the other two
    // lists start at column 1.
    auto headers = [&](const char* first, const char* second) {
        table->SetRowRule(row++);
        for (int c = 0; c < 6; ++c) table->SetTextCharsAndFlags(c, row, kTrend[c], kCentred);
        ++row;
        table->SetTextCharsAndFlags(0, row, first, kLeft);
        for (int c = 0; c < 5; ++c) table->SetTextCharsAndFlags(c + 1, row, kIntercept[c], kCentred);
        ++row;
        table->SetTextCharsAndFlags(0, row, second, kLeft);
        for (int c = 0; c < 5; ++c) table->SetTextCharsAndFlags(c + 1, row, kTrendRow[c], kCentred);
        ++row;
        table->SetRowRule(row++);
    };
    if (s.criticalValuesExist) {
        ++row;
        char size[40];
        std::snprintf(size, sizeof size, "%.12g", base.testSize);
        table->SetTextCharsAndFlags(0, row++,
                                    (std::string(" Selected (") + size + " level*) Number of Cointegrating Relations by Model").c_str(),
                                    kLeft);
        headers("Test Type", "");
        table->SetTextCharsAndFlags(0, row, "Trace", kLeft);
        for (int m = 0; m < 5; ++m) table->SetTextCharsAndFlags(m + 1, row, std::to_string(s.selectedTrace[static_cast<size_t>(m)]).c_str(), kRight);
        ++row;
        table->SetTextCharsAndFlags(0, row, "Max-Eig", kLeft);
        for (int m = 0; m < 5; ++m) table->SetTextCharsAndFlags(m + 1, row, std::to_string(s.selectedMaximum[static_cast<size_t>(m)]).c_str(), kRight);
        ++row;
        table->SetRowRule(row++);
        table->SetTextCharsAndFlags(0, row++,
                                    (std::string(" *Critical values based on ") +
                                     (base.criticalValueKind == 0 ? "Osterwald-Lenum (1992)" : "MacKinnon-Haug-Michelis (1999)")).c_str(),
                                    kLeft);
    } else {
        table->SetTextCharsAndFlags(0, row++,
                                    (std::string("Warning: Rank test critical values not available for more than ") +
                                     (base.criticalValueKind == 0 ? "11" : "12") + " endogenous series").c_str(),
                                    kLeft);
    }
    ++row;
    table->SetTextCharsAndFlags(0, row++, " Information Criteria by Rank and Model", kLeft);
    headers("Rank or", "No. of CEs");
    // Prints ranks 0 to k down and the five models across. Marking 0 writes plain numbers; 1 and 2
    // write text so that a star can be attached to the smallest value, 1 with a blank in front as
    // well.
    auto block = [&](const char* title, const VarMatrix* values, int marking) {
        table->SetTextCharsAndFlags(1, row++, title, kLeft);
        // The minimum is taken over all ranks and models together, so the star picks a rank and a
        // trend assumption at once. Missing values are passed over.
        double smallest = NA;
        if (marking)
            for (double v : values->values)
                if (!IsMissing(v) && (IsMissing(smallest) || v < smallest)) smallest = v;
        for (int j = 0; j <= k; ++j) {
            table->SetTextCharsAndFlags(0, row, std::to_string(j).c_str(), kCentred);
            for (int m = 0; m < 5; ++m) {
                const double v = (*values)(m, j);
                if (!marking) {
                    table->SetNumberSpecAndFlags(m + 1, row, v, -9, kRight);
                    continue;
                }
                std::string text = Significant9(v);
                // Exact comparison works because smallest was copied from this same matrix. Values
                // that tie for the minimum are all starred.
                if (v == smallest) text = marking == 1 ? " " + text + "*" : text + "*";
                table->SetTextCharsAndFlags(m + 1, row, text.c_str(), kRight);
            }
            ++row;
        }
        table->SetRowRule(row++);
    };
    // Likelihoods are left unmarked: they grow with the rank, so their smallest value selects
    // nothing.
    block(" Log Likelihood by Rank (rows) and Model (columns)", &s.logLikelihood, 0);
    block(" Akaike Information Criteria by Rank (rows) and Model (columns)", &s.akaike, 1);
    block(" Schwarz Criteria by Rank (rows) and Model (columns)", &s.schwarz, 2);
    // At this point row is just past the last rule, so the unused rows of the allocation are the
    // ones hidden.
    table->HideRowsFrom(row);
    return table.release();
}
