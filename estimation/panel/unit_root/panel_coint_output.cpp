// The tables of the panel cointegration tests and their SAVE matrices.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "estimation/panel/unit_root/panel_coint.h"
#include "numerics/special/normal_family.h"
#include "output/table/dense_table.h"
#include "stats/unit_root/long_run_variance.h"
#include "stats/view_tables.h"

namespace {

// Combined by "|" with an alignment flag in the heading rows, and added by itself to the blank
// rows that part the hypotheses in the Fisher table.
constexpr uint32_t kUnderlined = 16;

// Column comes before row in the arguments, as in the table's own methods; the flags carry the
// alignment and default to left.
void Text(Table& table, int column, int row, const std::string& text, uint32_t flags = kCellLeft) {
    table.SetTextCharsAndFlags(column, row, text.c_str(), flags);
}

// NA leaves the cell empty, so callers can pass a missing value without a test of their own. An
// infinite value is written as the text "NA": this happens to a Fisher statistic when some p-value
// is exactly 0, while its combined probability still prints as 0.
void Number(Table& table, int column, int row, double value, double spec) {
    if (IsNA(value)) return;
    if (std::isinf(value)) {
        Text(table, column, row, "NA", kCellRight);
        return;
    }
    table.SetNumberSpecAndFlags(column, row, value, spec, kCellRight);
}

// %.12g drops trailing zeros, so a bandwidth of 5 is printed as "5" and 3.5 as "3.5".
std::string NumberText(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

// The lines every cointegration table opens with, after its title row.
void WriteHeader(const PanelCointTest& run, Table& table, int& row, const std::string& title) {
    // row is a reference that moves on with the lines written, so the caller continues at the next
    // free row. The title also appears here as a cell, besides the table title set by the callers.
    Text(table, 0, row++, title);
    table.WriteWrappedText(row, vstring(("Series: " + run.levelsText).c_str()));
    ++row;
    table.SetTextAndFlags(0, row++, FormatDateTimeHeader(0), kCellLeft);
    Text(table, 0, row++, "Sample: " + run.sampleText);
}

// The user branch reads the bandwidth again through GetBandwidth, so the line shows the evaluated
// number and not the text that was typed. In the automatic branch any method other than 1 is
// described as Newey-West, which matches how RunPedroni maps the method.
std::string BandwidthLine(const PanelCointOptions& options) {
    const std::string kernel = KernelName(options.kernel);
    if (options.userBandwidth) return "User-specified bandwidth: " + NumberText(options.GetBandwidth()) + " and " + kernel;
    return std::string(options.bandwidthMethod == 1 ? "Andrews automatic bandwidth selection"
                                                    : "Newey-West automatic bandwidth selection") +
           " and " + kernel;
}

// The trailing blank is part of the word because callers append the rest of the sentence directly.
// Codes other than 1 and 3 read as SIC, the same fallback as in Criterion.
const char* CriterionWord(int criterion) { return criterion == 1 ? "AIC " : criterion == 3 ? "HQIC " : "SIC "; }

// Kao's probabilities: the left tail, as the statistics reject for large
// negative values.
double KaoProbability(double statistic) { return IsNA(statistic) ? NA : NormalCdf(statistic, 0); }

}  // namespace

// Turns the results that RunPedroni left in the members into a table, so that method has to
// succeed first. The table is held by a unique_ptr while it is filled and released to the caller
// at the end; with an error pending before or after the filling the result is nullptr, and a
// half-built table is freed.
Table* PanelCointTest::WritePedroniTable() {
    if (ErrorPending()) return nullptr;
    ShowStatusText("Pedroni coint test: generating table ... ");
    // Up to two lines per cross-section are reserved, since a section can be listed in both the PP
    // and the ADF block. Rows left over are hidden at the end.
    auto table = std::make_unique<ActiveDenseTable>(6, 60 + 2 * N(), 110, 0);
    table->SetColumnWidth(0, 130);
    table->SetColumnWidth(1, 70);
    table->SetColumnWidth(5, 80);
    table->SetTitle(vstring("Pedroni Residual Cointegration Test"));
    int row = 0;
    WriteHeader(*this, *table, row, "Pedroni Residual Cointegration Test");
    // Sections without data are not in included and are counted nowhere. A section counts as
    // dropped when it had data but was taken out of the PP set (inK) or the ADF set (inJ).
    int nPP = 0, nADF = 0, dPP = 0, dADF = 0;
    for (int i = 0; i < N(); ++i) {
        if (!included[static_cast<size_t>(i)]) continue;
        inK[static_cast<size_t>(i)] ? ++nPP : ++dPP;
        inJ[static_cast<size_t>(i)] ? ++nADF : ++dADF;
    }
    std::string counts = "Cross-sections included: ";
    auto dropped = [](int d) { return d > 0 ? " (" + std::to_string(d) + " dropped)" : std::string(); };
    // One count is enough when both parts use the same number of sections. With 9 sections that
    // had data and 1 of them lost to the ADF part, the line reads "9 in non-parametric (PP) test;
    // 8 (1 dropped) parametric (ADF) test".
    if (nPP != nADF)
        counts += std::to_string(nPP) + dropped(dPP) + " in non-parametric (PP) test; " + std::to_string(nADF) +
                  dropped(dADF) + " parametric (ADF) test";
    else counts += std::to_string(nADF) + dropped(dADF);
    table->WriteWrappedText(row, vstring(counts.c_str()));
    ++row;
    Text(*table, 0, row++, "Null Hypothesis: No cointegration");
    Text(*table, 0, row++,
         std::string("Trend assumption: ") + (options.deterministic == 1   ? "No deterministic trend"
                                              : options.deterministic == 2 ? "Deterministic intercept and trend"
                                                                           : "No deterministic intercept or trend "));
    if (options.autoLag) {
        // The maximum lag can differ between sections because its default depends on the number of
        // observations. low starts at -1 to mean "not set yet", as a plain minimum would keep the
        // -1. Maximum lags of 3 and 5 give "with lags from 3 to 5".
        int low = -1, high = -1;
        for (int i = 0; i < N(); ++i)
            if (inJ[static_cast<size_t>(i)]) {
                const int m = maxLag[static_cast<size_t>(i)];
                low = low < 0 ? m : std::min(low, m);
                high = std::max(high, m);
            }
        std::string line = std::string("Automatic lag length selection based on ") + CriterionWord(options.criterion);
        line += low == high ? "with a max lag of " + std::to_string(high)
                            : "with lags from " + std::to_string(low) + " to " + std::to_string(high);
        Text(*table, 0, row++, line);
    } else {
        Text(*table, 0, row++, "User-specified lag length: " + std::to_string(options.GetUserLag()));
    }
    Text(*table, 0, row++, BandwidthLine(options));
    table->SetRowLine(row++, 0, 5);
    Text(*table, 0, row++, "Alternative hypothesis: common AR coefs. (within-dimension)");
    Text(*table, 4, row++, "Weighted", kCellRight);
    const char* const heads[4] = {"Statistic", "Prob.", "Statistic", "Prob."};
    for (int c = 0; c < 4; ++c) Text(*table, 2 + c, row, heads[c], kCellRight | kUnderlined);
    ++row;
    const char* const panelRows[4] = {"Panel v-Statistic", "Panel rho-Statistic", "Panel PP-Statistic",
                                      "Panel ADF-Statistic"};
    // A row of pedroni holds statistic, probability, weighted statistic and weighted probability,
    // in the order of columns 2 to 5. The odd entries are the probabilities and get the other
    // number format.
    for (int s = 0; s < 4; ++s) {
        Text(*table, 0, row, std::string("     ") + panelRows[s]);
        for (int c = 0; c < 4; ++c) Number(*table, 2 + c, row, pedroni[s][c], c % 2 ? 9.4 : -9);
        ++row;
    }
    ++row;
    Text(*table, 0, row++, "Alternative hypothesis: individual AR coefs. (between-dimension)");
    ++row;
    for (int c = 0; c < 2; ++c) Text(*table, 2 + c, row, heads[c], kCellRight | kUnderlined);
    ++row;
    const char* const groupRows[3] = {"Group rho-Statistic", "Group PP-Statistic", "Group ADF-Statistic"};
    // The group statistics are entries 4 to 6. RunPedroni stores the same values in their weighted
    // pair, so the first two columns suffice.
    for (int s = 0; s < 3; ++s) {
        Text(*table, 0, row, std::string("     ") + groupRows[s]);
        Number(*table, 2, row, pedroni[4 + s][0], -9);
        Number(*table, 3, row, pedroni[4 + s][1], 9.4);
        ++row;
    }
    table->SetRowLine(row++, 0, 5);
    ++row;
    Text(*table, 0, row++, "Cross section specific results");
    table->SetRowLine(row++, 0, 5);
    const int limit = options.displayLimit;
    // Writes one listing, PP or ADF, and moves the shared row on. Both listings walk the same
    // included sections; a section that is missing from the set in question still gets its label
    // and a note, so the reader can see which ones were left out.
    auto block = [&](bool pp) {
        int listed = 0;
        for (int i = 0; i < N(); ++i) {
            const size_t at = static_cast<size_t>(i);
            if (!included[at]) continue;
            if (listed + 1 >= limit) {
                Text(*table, 1, row++, "Report results truncated at cross section # " + std::to_string(limit));
                return;
            }
            ++listed;
            Text(*table, 0, row, sections[at].label);
            if (!(pp ? inK[at] : inJ[at])) {
                Text(*table, 2, row++, "Dropped from Test");
                continue;
            }
            if (pp) {
                // The test equations regress the difference on the lagged level, so the
                // autoregressive coefficient is one more than the estimate: -0.25 is shown as
                // 0.75. The ADF branch does the same.
                Number(*table, 1, row, 1 + rhoPp[at], -6);
                Number(*table, 2, row, ppVariance[at], -9);
                Number(*table, 3, row, lrv[at], -9);
                Number(*table, 4, row, bwPp[at], 9.2);
                Number(*table, 5, row, ppObs[at], 12.0);
            } else {
                Number(*table, 1, row, 1 + rhoAdf[at], -6);
                Number(*table, 2, row, adfVariance[at], -9);
                // lag holds the lag the ADF run settled on, not the -1 that asks for automatic
                // selection, because RunPedroni writes the result back.
                Number(*table, 3, row, lag[at], 12.0);
                // With a user-given lag no maximum was used in a search, so the column shows
                // dashes.
                if (options.autoLag) Number(*table, 4, row, maxLag[at], 12.0);
                else Text(*table, 4, row, "--", kCellRight);
                Number(*table, 5, row, adfObs[at], 12.0);
            }
            ++row;
        }
    };
    // A listing is written only if at least one section survived in its set; otherwise its
    // headings would stand above nothing but dropped lines.
    const bool anyK = std::any_of(inK.begin(), inK.end(), [](int v) { return v != 0; });
    const bool anyJ = std::any_of(inJ.begin(), inJ.end(), [](int v) { return v != 0; });
    if (anyK) {
        Text(*table, 0, row++, "Phillips-Peron results (non-parametric)");
        ++row;
        const char* const h[6] = {"Cross ID", "AR(1)", "Variance", "HAC  ", "Bandwidth", "Obs"};
        for (int c = 0; c < 6; ++c) Text(*table, c, row, h[c], (c ? kCellRight : kCellLeft) | kUnderlined);
        ++row;
        block(true);
    }
    if (anyJ) {
        if (anyK) ++row;
        Text(*table, 0, row++, "Augmented Dickey-Fuller results (parametric)");
        ++row;
        const char* const h[6] = {"Cross ID", "AR(1)", "Variance", "Lag", "Max lag", "Obs"};
        for (int c = 0; c < 6; ++c) Text(*table, c, row, h[c], (c ? kCellRight : kCellLeft) | kUnderlined);
        ++row;
        block(false);
    }
    table->SetRowLine(row++, 0, 5);
    // The table was allocated for the longest case, so the unused rows after the last line have to
    // be hidden.
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    ShowStatusText("Pedroni cointegration test completed");
    return table.release();
}

// Shows either the DF and DF* pairs or the ADF statistic, depending on the lag that RunKao ended
// with, followed by the variances and the test equation. It needs a completed RunKao, since kaoLag
// is also part of the table size. Ownership and error handling are as in the Pedroni table.
Table* PanelCointTest::WriteKaoTable() {
    if (ErrorPending()) return nullptr;
    ShowStatusText("Kao coint test: generating table ... ");
    // The equation has one row for the lagged residual and one per lagged difference, so the row
    // count grows with the lag.
    auto table = std::make_unique<ActiveDenseTable>(5, 40 + kaoLag, 110, 0);
    table->SetColumnWidth(0, 200);
    table->SetTitle(vstring("Kao Residual Cointegration Test"));
    int row = 0;
    WriteHeader(*this, *table, row, "Kao Residual Cointegration Test");
    Text(*table, 0, row++, "Null Hypothesis: No cointegration");
    Text(*table, 0, row++, "Trend assumption: No deterministic trend");
    if (options.autoLag)
        Text(*table, 0, row++,
             std::string("Automatic lag length selection based on ") + CriterionWord(options.criterion) +
                 "with a max lag of " + std::to_string(kaoMaxLag));
    else Text(*table, 0, row++, "User-specified lag length: " + std::to_string(kaoLag));
    Text(*table, 0, row++, BandwidthLine(options));
    table->SetRowLine(row++, 0, 4);
    // Without lagged differences the statistics are the Dickey-Fuller ones: kao[0] holds the rho
    // versions and kao[1] the t versions, with DF at index 0 and DF* at index 1.
    if (kaoLag == 0) {
        const char* const heads[4] = {"rho", "Prob.", "t-Statistic", "Prob."};
        for (int c = 0; c < 4; ++c) Text(*table, 1 + c, row, heads[c], kCellRight | kUnderlined);
        ++row;
        const char* const names[2] = {"DF", "DF*"};
        for (int s = 0; s < 2; ++s) {
            Text(*table, 0, row, names[s]);
            Number(*table, 1, row, kao[0][s], -9);
            Number(*table, 2, row, KaoProbability(kao[0][s]), 9.4);
            Number(*table, 3, row, kao[1][s], -9);
            Number(*table, 4, row, KaoProbability(kao[1][s]), 9.4);
            ++row;
        }
    } else {
        // With lags there is one statistic, kao[1][2], and it has no rho version; its headings go
        // in columns 3 and 4, under which the t-statistics stand in the other layout.
        Text(*table, 3, row, "t-Statistic", kCellRight | kUnderlined);
        Text(*table, 4, row, "Prob.", kCellRight | kUnderlined);
        ++row;
        Text(*table, 0, row, "ADF");
        Number(*table, 3, row, kao[1][2], -9);
        Number(*table, 4, row, KaoProbability(kao[1][2]), 9.4);
        ++row;
    }
    table->SetRowLine(row++, 0, 4);
    ++row;
    Text(*table, 0, row, "Residual variance");
    // sv2 and s0v2 are the conditional variances from KaoStatistics, taken from the
    // contemporaneous and the long-run covariances of the differenced series.
    Number(*table, 3, row++, sv2, -9);
    Text(*table, 0, row, "HAC variance");
    Number(*table, 3, row++, s0v2, -9);
    table->SetRowLine(row++, 0, 4);
    ++row;
    // The test equation.
    Text(*table, 0, row++, kaoLag > 0 ? "Augmented Dickey-Fuller Test Equation" : "Dickey-Fuller Test Equation");
    Text(*table, 0, row++, "Dependent Variable: D(RESID)");
    Text(*table, 0, row++, "Method: Least Squares");
    Text(*table, 0, row++, "Included observations: " + std::to_string(kaoEquationObs) + " after adjustments");
    table->SetRowLine(row++, 0, 4);
    const char* const heads[5] = {"Variable", "Coefficient", "Std. Error", "t-Statistic", "Prob."};
    for (int c = 0; c < 5; ++c) Text(*table, c, row, heads[c], c ? kCellRight : kCellLeft);
    ++row;
    table->SetRowLine(row++, 0, 4);
    // kaoEquation is in display order, the lagged residual first and then the lagged differences
    // from 1 upwards.
    for (const Coefficient& c : kaoEquation) {
        Text(*table, 0, row, c.name);
        Number(*table, 1, row, c.value, -9);
        Number(*table, 2, row, c.se, -9);
        Number(*table, 3, row, c.t, -9);
        Number(*table, 4, row, c.p, 9.4);
        ++row;
    }
    table->SetRowLine(row++, 0, 4);
    // The summary statistics of a regression without a constant: no
    // F-statistic; the Durbin-Watson statistic runs over the stacked rows.
    const double T = kaoEquationObs, k = static_cast<double>(kaoEquation.size());
    // Two lists of equal length are printed side by side. The empty sixth entry on the left keeps
    // them aligned: its label is skipped and its NA leaves the cell blank. The information
    // criteria are per observation, built from the log likelihood with the same penalties as
    // Criterion, so the one used for the lag choice can be compared in form. With R-squared 0.2, T
    // = 102 and k = 2 the adjusted value is 1 - 0.8 * 101 / 100 = 0.192.
    const struct {
        const char* label;
        double value;
    } left[] = {{"R-squared", kaoR2},
                {"Adjusted R-squared", 1 - (1 - kaoR2) * (T - 1) / (T - k)},
                {"S.E. of regression", kaoSe},
                {"Sum squared resid", kaoSsr},
                {"Log likelihood", kaoLogL},
                {"", NA}},
      right[] = {{"Mean dependent var", kaoMean},
                 {"S.D. dependent var", kaoSd},
                 {"Akaike info criterion", -2 * kaoLogL / T + 2 * k / T},
                 {"Schwarz criterion", -2 * kaoLogL / T + k * std::log(T) / T},
                 {"Hannan-Quinn criter.", -2 * kaoLogL / T + 2 * k * std::log(std::log(T)) / T},
                 {"Durbin-Watson stat", kaoDw}};
    for (int i = 0; i < 6; ++i) {
        if (*left[i].label) Text(*table, 0, row, left[i].label);
        Number(*table, 1, row, left[i].value, -9);
        Text(*table, 2, row, std::string("    ") + right[i].label);
        Number(*table, 4, row, right[i].value, -9);
        ++row;
    }
    table->SetRowLine(row++, 0, 4);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    ShowStatusText("Kao cointegration test completed ");
    return table.release();
}

// Reads the combined statistics and the individual Johansen results from the matrix that RunFisher
// filled; both methods must agree on its row layout.
Table* PanelCointTest::WriteFisherTable() {
    if (ErrorPending()) return nullptr;
    ShowStatusText("Fisher coint test: generating table ... ");
    const int k = SeriesCount();
    // Besides the fixed lines, the lower part needs for each of the k hypotheses a heading, a
    // separating row and a line per cross-section.
    auto table = std::make_unique<ActiveDenseTable>(5, 40 + k * (N() + 3), 110, 0);
    table->SetColumnWidth(0, 130);
    table->SetColumnWidth(1, 160);
    table->SetColumnWidth(3, 170);
    table->SetTitle(vstring("Johansen Fisher Panel Cointegration Test"));
    int row = 0;
    WriteHeader(*this, *table, row, "Johansen Fisher Panel Cointegration Test");
    static const char* const kTrends[5] = {"No deterministic trend", "No deterministic trend (restricted constant)",
                                           "Linear deterministic trend", "Linear deterministic trend (restricted)",
                                           "Quadratic deterministic trend"};
    // The case is clamped to 1 to 5 exactly as in RunFisher, so the text names the case that was
    // estimated and the array index stays in range.
    Text(*table, 0, row++, std::string("Trend assumption: ") + kTrends[std::clamp(options.johansenCase, 1, 5) - 1]);
    Text(*table, 0, row++, "Lags interval (in first differences): " + options.lagIntervals);
    ++row;
    Text(*table, 0, row++, "Unrestricted Cointegration Rank Test (Trace and Maximum Eigenvalue)");
    table->SetRowLine(row++, 0, 4);
    Text(*table, 0, row, "Hypothesized");
    Text(*table, 1, row, "Fisher Stat.*", kCellRight);
    Text(*table, 3, row++, "Fisher Stat.*", kCellRight);
    const char* const heads[5] = {"No. of CE(s)", "(from trace test)", "Prob.", "(from max-eigen test)", "Prob."};
    for (int c = 0; c < 5; ++c) Text(*table, c, row, heads[c], c ? kCellRight : kCellLeft);
    ++row;
    table->SetRowLine(row++, 0, 4);
    for (int r = 0; r < k; ++r) {
        Text(*table, 0, row, r == 0 ? "None" : "At most " + std::to_string(r));
        // Rows 0 to 3 of the matrix are trace statistic, its probability, max-eigenvalue statistic
        // and its probability, so the column index doubles as the row index.
        for (int c = 0; c < 4; ++c) Number(*table, 1 + c, row, FisherValue(c, r), c % 2 ? 9.4 : -6);
        ++row;
    }
    table->SetRowLine(row++, 0, 4);
    Text(*table, 0, row++, "* Probabilities are computed using asymptotic Chi-square distribution.");
    ++row;
    Text(*table, 0, row++, "Individual cross section results");
    table->SetRowLine(row++, 0, 4);
    Text(*table, 1, row, "Trace Test", kCellRight);
    Text(*table, 3, row++, "Max-Eign Test", kCellRight);
    const char* const cross[5] = {"Cross Section", "Statistics ", "Prob.** ", "Statistics", "Prob.**"};
    for (int c = 0; c < 5; ++c) Text(*table, c, row, cross[c], c ? kCellRight : kCellLeft);
    ++row;
    table->SetRowLine(row++, 0, 4);
    const int n = N();
    for (int r = 0; r < k; ++r) {
        // From the second hypothesis on, an underlined blank row closes the group above.
        if (r > 0) table->AddCellFlags(row++, 0, 4, kUnderlined);
        Text(*table, 0, row++,
             r == 0 ? "Hypothesis of no cointegration"
                    : "Hypothesis of at most " + std::to_string(r) + " cointegration relationship");
        int written = 0;
        for (int a = 0; a < n; ++a) {
            // The limit applies to each hypothesis separately, since written starts again at 0 for
            // each r. Sections that were dropped count towards it as well.
            if (written >= options.displayLimit) {
                Text(*table, 1, row++, "Report results truncated at cross section # " + std::to_string(options.displayLimit));
                break;
            }
            ++written;
            Text(*table, 0, row, sections[static_cast<size_t>(a)].label);
            // With n sections the individual results start at row 4 (trace p-values), n + 4 (max
            // p-values), 2n + 8 (trace statistics) and 3n + 8 (max statistics). For n = 10 and the
            // third section (a = 2) these are rows 6, 16, 30 and 40.
            const double pTrace = FisherValue(4 + a, r), pMax = FisherValue(n + 4 + a, r);
            // A negative p-value means there is none: RunFisher fills the matrix with -9 and also
            // stores -9 for an NA. If both are missing the section was not estimated or gave no
            // probabilities, and it is shown as dropped; if one is missing only that cell gets
            // dashes.
            if (pTrace >= 0 || pMax >= 0) {
                Number(*table, 1, row, FisherValue(2 * n + 8 + a, r), 9.4);
                if (pTrace >= 0) Number(*table, 2, row, pTrace, 9.4);
                else Text(*table, 2, row, "--", kCellRight);
                Number(*table, 3, row, FisherValue(3 * n + 8 + a, r), 9.4);
                if (pMax >= 0) Number(*table, 4, row, pMax, 9.4);
                else Text(*table, 4, row, "--", kCellRight);
            } else {
                Text(*table, 2, row, "Dropped from Test");
            }
            ++row;
        }
    }
    table->SetRowLine(row++, 0, 4);
    Text(*table, 0, row++, "**MacKinnon-Haug-Michelis (1999) p-values");
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    ShowStatusText("Fisher combined cointegration test completed");
    return table.release();
}

// Flattens the results row by row into values and reports the shape, clearing what values held
// before. The shape depends on the test and, for Kao, on the lag: 4 by 7 for Pedroni, 4 by 2 or 2
// by 1 for Kao, and 4 by the number of series for Fisher.
void PanelCointTest::SaveValues(std::vector<double>* values, int* rows, int* columns) const {
    values->clear();
    if (options.test == kCointPedroni) {
        *rows = 4;
        *columns = 7;
        // pedroni is indexed by statistic first, so the loops swap the indices to get one column
        // per statistic, with the four rows statistic, probability, weighted statistic and
        // weighted probability.
        for (int r = 0; r < 4; ++r)
            for (int s = 0; s < 7; ++s) values->push_back(pedroni[s][r]);
    } else if (options.test == kCointKao) {
        if (kaoLag == 0) {
            *rows = 4;
            *columns = 2;
            // The columns are DF and DF*; the rows are the rho statistics, their probabilities,
            // the t statistics and their probabilities. The probabilities are computed from the
            // stored statistics, as in the table.
            const double m[4][2] = {{kao[0][0], kao[0][1]},
                                    {KaoProbability(kao[0][0]), KaoProbability(kao[0][1])},
                                    {kao[1][0], kao[1][1]},
                                    {KaoProbability(kao[1][0]), KaoProbability(kao[1][1])}};
            for (const auto& line : m) values->insert(values->end(), line, line + 2);
        } else {
            *rows = 2;
            *columns = 1;
            values->push_back(kao[1][2]);
            values->push_back(KaoProbability(kao[1][2]));
        }
    } else {
        *rows = 4;
        *columns = SeriesCount();
        // These are the combined rows of the Fisher matrix; the individual results below them are
        // not saved.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < SeriesCount(); ++c) values->push_back(FisherValue(r, c));
    }
}
