// The output table of a panel unit-root run and its SAVE matrix.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "estimation/panel/unit_root/panel_unit_root.h"
#include "output/table/dense_table.h"
#include "stats/unit_root/long_run_variance.h"
#include "stats/view_tables.h"

namespace {

constexpr uint32_t kUnderlined = 16;
// Caps the cross-sections listed in the table; it enters both the row count reserved and the loop
// that writes them, so the two must stay in step.
constexpr int kDisplayLimit = 100;

void Text(Table& table, int column, int row, const std::string& text, uint32_t flags = kCellLeft) {
    table.SetTextCharsAndFlags(column, row, text.c_str(), flags);
}

// NA stays an empty cell; an infinite value reads "NA".
void Number(Table& table, int column, int row, double value, double spec, bool* naShown = nullptr) {
    // NA has to be sorted out first, as it must leave the cell blank rather than print.
    if (IsNA(value)) return;
    if (std::isinf(value)) {
        Text(table, column, row, "NA", kCellCentred);
        // The flag is set but not cleared here, so one infinite statistic is enough to bring up
        // the note below the table.
        if (naShown) *naShown = true;
        return;
    }
    table.SetNumberSpecAndFlags(column, row, value, spec, kCellCentred);
}

// Adds the flag to cells of a row that may already hold text.
void Underline(Table& table, int row, int columns) {
    for (int c = 0; c < columns; ++c) table.AddCellFlagsAt(c, row, kUnderlined);
}

// For GDP, order 1 gives D(GDP), order 2 gives D(GDP,2), and other orders give the plain name.
std::string DifferenceName(const std::string& name, int d) {
    if (d == 1) return "D(" + name + ")";
    if (d == 2) return "D(" + name + ",2)";
    return name;
}

// Drops the decimals, so 120.0 reads 120. The value must be finite, since converting NaN or
// infinity to an integer is undefined.
std::string Whole(double v) { return std::to_string(static_cast<long long>(v)); }

// Codes other than 3 and 4 read as Bartlett, which covers code 2 and the fallback code 9.
std::string KernelText(int kernel) {
    return kernel == 3 ? "Parzen kernel" : kernel == 4 ? "Quadratic Spectral kernel" : "Bartlett kernel";
}

// Trailing zeros are dropped: 3.50 reads 3.5 and 4 reads 4.
std::string NumberText(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

// One result column: two stacked heading lines and the number format. Its index in a list is also
// the column handed to RowAt, and the table column is that index plus one, because column 0 holds
// the label.
struct ColumnSpec {
    const char* first;
    const char* second;
    double format;
};

}  // namespace

// The method form names the test in the table title, so variants of one test share a text; the
// other form tells the statistics apart in the result rows.
std::string PanelStatisticLabel(int code, bool methodForm) {
    switch (code) {
        case kPanelRootLlc: return methodForm ? "Levin, Lin & Chu" : "Levin, Lin & Chu t*";
        case kPanelRootBreitung: return methodForm ? "Breitung" : "Breitung t-stat";
        case kPanelRootHarrisTzavalis: return "Harris and Tzavalis";
        case kPanelRootIps: return "Im, Pesaran and Shin";
        case kPanelRootIpsTbar: return methodForm ? "Im, Pesaran and Shin" : "Im, Pesaran and Shin t-bar";
        case kPanelRootIpsW: return methodForm ? "Im, Pesaran and Shin" : "Im, Pesaran and Shin W-stat ";
        case kPanelRootFisherAdf: return methodForm ? "ADF Fisher" : "ADF - Fisher Chi-square";
        case kPanelRootChoiAdf: return methodForm ? "ADF Fisher" : "ADF - Choi Z-stat";
        case kPanelRootFisherPp: return methodForm ? "Phillips-Perron Fisher" : "PP - Fisher Chi-square";
        case kPanelRootChoiPp: return methodForm ? "Phillips-Perron Fisher" : "PP - Choi Z-stat";
        case kPanelRootHadri: return methodForm ? "Hadri" : "Hadri Z-stat";
        case kPanelRootHadriHetero: return methodForm ? "Hadri" : "Heteroscedastic Consistent Z-stat";
        default: return "NO TEST";
    }
}

// Writes the table from top to bottom with one running row index, so the order of the blocks in
// the code is their order on the page. The caller owns the returned table; a pending error gives
// null. Statistics must be written before the notes, as they set naShown.
Table* PanelUnitRootData::BuildOutputTable(const std::string& title) {
    if (ErrorPending()) return nullptr;
    const int test = shownTest;
    const bool summary = test == kPanelRootSummary;
    // One label column plus the columns of the intermediate block: seven for LLC and IPS, three
    // for PP and four for the others. A change to the column lists further down must be matched
    // here.
    const int columns = test == kPanelRootLlc || test == kPanelRootIps ? 8 : test == kPanelRootFisherPp ? 4 : 5;
    const int listed = std::min(N(), kDisplayLimit);
    // Reserves an upper estimate: the listed cross-sections, 45 rows for headings and notes, and
    // outside panel mode a quarter row per series for the wrapped names. With 200 series that is
    // 100 + 45 + 50 = 195. Unused rows are hidden at the end.
    const int rows = listed + 45 + (panelMode ? 0 : N() / 4);
    // The smart pointer frees the table on the early returns.
    auto table = std::make_unique<ActiveDenseTable>(columns, rows, 110, 0);
    if (ErrorPending()) return nullptr;
    if (summary) {
        const int widths[5] = {250, 90, 90, 80, 90};
        for (int c = 0; c < 5; ++c) table->SetColumnWidth(c, widths[c]);
    } else if (test == kPanelRootLlc) {
        const int widths[8] = {130, 90, 80, 80, 60, 60, 60, 65};
        for (int c = 0; c < 8; ++c) table->SetColumnWidth(c, widths[c]);
    } else if (test == kPanelRootIps) {
        const int widths[8] = {130, 90, 80, 60, 60, 60, 60, 65};
        for (int c = 0; c < 8; ++c) table->SetColumnWidth(c, widths[c]);
    } else {
        table->SetColumnWidth(0, 150);
    }
    // The leading blank lets the text follow "on" directly; the series line cuts it off again.
    std::string objectText = " " + DifferenceName(UpperAscii(objectName.empty() ? "UNTITLED" : objectName), differences);
    const std::string tableTitle =
        summary ? title + " on" + objectText : PanelStatisticLabel(test, true) + " Unit Root Test on" + objectText;
    table->SetTitle(vstring(tableTitle.c_str()));
    int row = 0;
    // Starts at the second character so that the first keeps its case: "Panel Unit Root Test"
    // becomes "Panel unit root test".
    std::string entry = title;
    for (size_t c = 1; c < entry.size(); ++c)
        if (entry[c] >= 'A' && entry[c] <= 'Z') entry[c] = static_cast<char>(entry[c] - 'A' + 'a');
    Text(*table, 0, row++, entry + ": Summary ");
    std::string seriesText;
    if (panelMode) {
        seriesText = UpperAscii(objectText.substr(1));
    } else {
        // With more than 500 series the loop stops after the first name, which keeps the line from
        // growing without bound.
        for (int i = 0; i < N() && (i == 0 || N() <= 500); ++i)
            seriesText += (i ? ", " : "") + UpperAscii(sections[static_cast<size_t>(i)].label);
    }
    table->WriteWrappedText(row, vstring(("Series: " + seriesText).c_str()));
    ++row;
    table->SetTextAndFlags(0, row++, FormatDateTimeHeader(0), kCellLeft);
    Text(*table, 0, row++, "Sample: " + sampleText);
    // The effects count as common when individual is zero although deterministic is not. Code 2
    // adds the trend; other nonzero codes give effects alone.
    const char* exogenous = deterministic == 0 ? "None"
                            : individual      ? (deterministic == 2 ? "Individual effects, individual linear trends"
                                                                    : "Individual effects")
                                              : (deterministic == 2 ? "Common effect, common linear trend" : "Common effect");
    Text(*table, 0, row++, std::string("Exogenous variables: ") + exogenous);
    // PP and Hadri have no lag lines, since they rest on a bandwidth, reported further down.
    if (lagTestsPossible && test != kPanelRootFisherPp && test != kPanelRootHadri) {
        std::string lagLine;
        bool userToo = false;
        if (autoSelect) {
            const char* maxText = autoMaxLag && userMaxLag ? "Automatic and user specified of maximum lags"
                                  : userMaxLag             ? "User-specified maximum lags"
                                                           : "Automatic selection of maximum lags";
            Text(*table, 0, row++, maxText);
            static const char* const kCriteria[] = {"AIC", "SIC", "HQC", "MAIC", "MSIC", "MHQC"};
            lagLine = std::string("Automatic lag length selection based on ") +
                      kCriteria[std::max(0, std::min(criterion, 6) - 1)];
            // Some cross-sections had a fixed lag while others were selected, so the line has to
            // mention both.
            userToo = userLagFlag;
        } else {
            lagLine = "User-specified lags";
        }
        lagLine += userToo ? " for some, user-specified lags for others: " : ": ";
        // Equal limits print once; otherwise 0 and 3 read "0 to 3".
        if (smallestLag == largestLag) lagLine += std::to_string(smallestLag);
        else lagLine += std::to_string(smallestLag) + " to " + std::to_string(largestLag);
        Text(*table, 0, row++, lagLine);
    }
    // Limited to the tests that report a bandwidth or kernel, plus the summary, which can include
    // them.
    if (summary || test == kPanelRootLlc || test == kPanelRootFisherPp || test == kPanelRootHadri) {
        std::string line = bandwidthMethod == 0 ? "User-specified bandwidth: " + NumberText(userBandwidthShown)
                           : bandwidthMethod == 1 ? "Andrews automatic bandwidth selection"
                                                  : "Newey-West automatic bandwidth selection";
        Text(*table, 0, row++, line + " and " + KernelText(kernel));
    }
    if (summary && equalObservations) Text(*table, 0, row++, "Balanced observations for each test ");
    if (summary) {
        table->SetRowLine(row++, 0, columns - 1);
        Text(*table, 0, row, "Method");
        Text(*table, 1, row, "Statistic", kCellCentred);
        Text(*table, 2, row, "Prob.**", kCellCentred);
        Text(*table, 3, row, "Cross-", kCellCentred);
        // The heading takes two rows, so "Cross-" stands above "sections"; the underline goes on
        // the lower one.
        Text(*table, 3, row + 1, "sections", kCellCentred);
        Text(*table, 4, row + 1, "Obs", kCellCentred);
        ++row;
        Underline(*table, row++, columns);
        // A heading is written when the first result of its group turns up. The results must
        // therefore come grouped, codes below 5 first, or rows would stand under the wrong
        // heading.
        bool commonHeading = false, individualHeading = false;
        for (int k = 0; k < resultCount; ++k) {
            const PanelRootResult& result = results[k];
            if (result.code < 5 && !commonHeading) {
                Text(*table, 0, row++, "Null: Unit root (assumes common unit root process) ");
                commonHeading = true;
            } else if (result.code >= 5 && result.code <= 17 && !individualHeading) {
                // The blank row separates two groups and is left out when the individual group
                // stands alone.
                if (commonHeading) ++row;
                Text(*table, 0, row++, "Null: Unit root (assumes individual unit root process) ");
                individualHeading = true;
            }
            Text(*table, 0, row, PanelStatisticLabel(result.code, false));
            // In a result, value 0 is the statistic, 1 its probability, 5 the cross-sections and 6
            // the observations. The statistic alone can raise the NA note.
            Number(*table, 1, row, result.values[0], -8, &naShown);
            Number(*table, 2, row, result.values[1], 9.4);
            Number(*table, 3, row, result.values[5], 12.0);
            Number(*table, 4, row, result.values[6], 12.0);
            ++row;
        }
    } else if (resultCount > 0) {
        // Places the statistic and its probability towards the right of tables with different
        // widths. LLC, with 8 columns, gets 4 and 6; IPS gets 5 and 7; PP, with 4 columns, gets 2
        // and 3; the five-column tests get 3 and 4.
        const int e = columns - 2 - (test == kPanelRootLlc ? 2 : 0) - (test == kPanelRootIps ? 1 : 0);
        const int f = columns - 1 - (test == kPanelRootLlc ? 1 : 0);
        Text(*table, 0, row++,
             std::string("Total") + (equalObservations ? " (balanced) observations: " : " number of observations: ") +
                 Whole(results[0].values[6]));
        // Cross-sections without observations are not counted as dropped. With 10 that have data
        // and 8 in the result, the line adds "(2 dropped)".
        int withData = 0;
        for (int count : observations)
            if (count > 0) ++withData;
        const int included = static_cast<int>(results[0].values[5]);
        std::string line = "Cross-sections included: " + std::to_string(included);
        if (withData - included != 0) line += " (" + std::to_string(withData - included) + " dropped)";
        Text(*table, 0, row++, line);
        table->SetRowLine(row++, 0, columns - 1);
        Text(*table, 0, row, "Method");
        Text(*table, e, row, "Statistic", kCellCentred);
        Text(*table, f, row, "Prob.**", kCellCentred);
        Underline(*table, row++, columns);
        for (int k = 0; k < resultCount; ++k) {
            const PanelRootResult& result = results[k];
            Text(*table, 0, row, PanelStatisticLabel(result.code, false));
            Number(*table, e, row, result.values[0], -8, &naShown);
            Number(*table, f, row, result.values[1], 9.4);
            // Values 2 to 4 hold the critical values at 1, 5 and 10 percent; a missing first one
            // suppresses the block.
            if (!IsNA(result.values[2]) && result.code == kPanelRootIpsTbar) {
                Underline(*table, row, columns);
                const char* const levels[3] = {"1% level ", "5% level ", "10% level "};
                for (int l = 0; l < 3; ++l) {
                    // The row advances before writing, so the levels stand below the statistic,
                    // and the increment after the block then moves past the last of them.
                    ++row;
                    if (l == 0) Text(*table, 0, row, "T-bar critical values ***: ");
                    Text(*table, e - 2, row, levels[l]);
                    Number(*table, e, row, result.values[2 + l], -8);
                }
            }
            ++row;
        }
    }
    table->SetRowLine(row++, 0, columns - 1);
    if (test == kPanelRootHadri)
        Text(*table, 0, row++,
             "* Note: High autocorrelation leads to severe size distortion in Hadri test, leading to over-rejection of the null. ");
    // The wording speaks of p-values, so the note is limited to the Fisher tests and the summary
    // even if another statistic was infinite.
    if (naShown && (summary || test == kPanelRootFisherAdf || test == kPanelRootFisherPp))
        Text(*table, 0, row++, "Test statistic value of 'NA' due to the present of a p-value of one or zero");
    Text(*table, 0, row++,
         fisherRan ? "** Probabilities for Fisher tests are computed using an asymptotic Chi-square distribution. All "
                     "other tests assume asymptotic normality."
                   : "** Probabilities are computed assuming asympotic normality");
    if (tbarShown) Text(*table, 0, row++, "*** Critical values from original paper");
    if (!summary && resultCount > 0) {
        // The null hypothesis replaces the summary line, then the
        // intermediate results per cross-section.
        const char* null = test == kPanelRootHadri ? "Null Hypothesis: Stationarity "
                           : test == kPanelRootLlc || test == kPanelRootBreitung
                               ? "Null Hypothesis: Unit root (common unit root process) "
                               : "Null Hypothesis: Unit root (individual unit root process) ";
        // Overwrites row 0, where the summary heading was written earlier; the running row is not
        // touched.
        Text(*table, 0, 0, null);
        ++row;
        std::string blockTitle;
        switch (test) {
            case kPanelRootLlc:
            case kPanelRootHadri: blockTitle = "Intermediate results on" + objectText; break;
            case kPanelRootBreitung: blockTitle = "Intermediate regression results on" + objectText; break;
            case kPanelRootFisherAdf: blockTitle = "Intermediate ADF test results" + objectText; break;
            case kPanelRootFisherPp: blockTitle = "Intermediate Phillips-Perron test results" + objectText; break;
            default: blockTitle = "Intermediate ADF test results"; break;
        }
        Text(*table, 0, row++, blockTitle);
        table->SetRowLine(row++, 0, columns - 1);
        std::vector<ColumnSpec> specs;
        // The order of each list must agree with the columns RowAt delivers, as values are matched
        // to headings by index alone.
        switch (test) {
            case kPanelRootLlc:
                specs = {{"2nd Stage", "Coefficient", -8}, {"Variance", "of Reg", -7}, {"HAC of ", "Dep.", -7},
                         {"", "Lag", 12.0},               {"Max", "Lag", 12.0},      {"Band-", "width", 9.1},
                         {"", "Obs", 12.0}};
                break;
            case kPanelRootBreitung:
                specs = {{"S.E. of", "Regression", -8}, {"", " Lag", 12.0}, {"", "Max Lag", 12.0}, {"", " Obs", 12.0}};
                break;
            case kPanelRootIps:
                specs = {{"", "t-Stat", -7}, {"", "Prob.", 9.4}, {"", "E(t)", 9.3}, {"", "E(Var)", 9.3},
                         {"", "Lag", 12.0},  {"Max", "Lag", 12.0}, {"", "Obs", 12.0}};
                break;
            case kPanelRootFisherAdf:
                specs = {{"", "Prob.", 9.4}, {"", "Lag  ", 12.0}, {"", "Max Lag", 12.0}, {"", "Obs", 12.0}};
                break;
            case kPanelRootFisherPp: specs = {{"", "Prob.", 9.4}, {"", "Bandwidth", 9.1}, {"", "Obs", 12.0}}; break;
            default: specs = {{"", "LM", -7}, {"", "HAC", -9}, {"", "Bandwidth", 9.1}, {"", "Obs", 12.0}}; break;
        }
        if (panelMode) Text(*table, 0, row, "Cross");
        Text(*table, 0, row + 1, panelMode ? "section" : "Series");
        for (size_t c = 0; c < specs.size(); ++c) {
            Text(*table, static_cast<int>(c) + 1, row, specs[c].first, kCellCentred);
            Text(*table, static_cast<int>(c) + 1, row + 1, specs[c].second, kCellCentred);
        }
        ++row;
        Underline(*table, row++, columns);
        int written = 0;
        for (int i = 0; i < N(); ++i) {
            // Cross-sections without data get no row and do not use up the display limit.
            if (observations[static_cast<size_t>(i)] == 0) continue;
            // Tested before a row is counted, so exactly 100 cross-sections with data print in
            // full, and the notice appears when a further one with data is met.
            if (written == kDisplayLimit) {
                Text(*table, 1, row++, "Results Truncated");
                break;
            }
            ++written;
            const std::string& label = sections[static_cast<size_t>(i)].label;
            Text(*table, 0, row, panelMode ? label : DifferenceName(label, differences));
            // A negative lag marks a cross-section the test left out. Its row still counts towards
            // the limit.
            if (lag[static_cast<size_t>(i)] < 0) {
                Text(*table, 2, row++, "Dropped from Test");
                continue;
            }
            // RowAt is read for at most seven columns, the width SaveMatrixValues also uses.
            for (size_t c = 0; c < specs.size() && c < 7; ++c)
                Number(*table, static_cast<int>(c) + 1, row, RowAt(i, static_cast<int>(c)), specs[c].format);
            ++row;
        }
        if (test == kPanelRootLlc || test == kPanelRootBreitung) {
            // The row index already points past the last cross-section, hence the step back.
            Underline(*table, row - 1, columns);
            // The pooled row reuses the columns above with other meanings, so it needs its own
            // headings and formats.
            const std::vector<ColumnSpec> pooled =
                test == kPanelRootLlc
                    ? std::vector<ColumnSpec>{{"", "Coefficient", -8}, {"", "t-Stat", 9.3}, {"", "SE Reg", 9.3},
                                              {"", "mu*", 9.3},        {"", "sig*", 9.3},   {"", "", 12.0},
                                              {"", "Obs", 12.0}}
                    : std::vector<ColumnSpec>{{"", "Coefficient", -8}, {"", "t-Stat", 9.3}, {"", "SE Reg", 9.3},
                                              {"", "Obs", 12.0}};
            // These headings take one line, so just the second text of each entry is written.
            for (size_t c = 0; c < pooled.size(); ++c) Text(*table, static_cast<int>(c) + 1, row, pooled[c].second, kCellCentred);
            ++row;
            Text(*table, 0, row, "Pooled");
            // Index N, one past the last cross-section, holds the pooled results.
            for (size_t c = 0; c < pooled.size(); ++c)
                Number(*table, static_cast<int>(c) + 1, row, RowAt(N(), static_cast<int>(c)), pooled[c].format);
            ++row;
        } else if (test == kPanelRootIps) {
            Text(*table, 0, row, "Average");
            // Index N holds the averages for IPS. Table columns 1, 3 and 4 stand under t-Stat,
            // E(t) and E(Var); the probability, lag and observation columns are left empty.
            Number(*table, 1, row, RowAt(N(), 0), -7);
            Number(*table, 3, row, RowAt(N(), 2), 9.3);
            Number(*table, 4, row, RowAt(N(), 3), 9.3);
            ++row;
        }
        table->SetRowLine(row++, 0, columns - 1);
        if (test == kPanelRootIps && ipsCoverageWarning)
            Text(*table, 0, row++,
                 "Warning: for some series the expected mean and variance for the given lag and observation are not "
                 "covered in IPS paper");
    }
    // Cuts off the reserved rows that were not needed; row now points just past the last one
    // written.
    table->HideRowsFrom(row);
    // Errors raised while cells were written are checked once here, and the unfinished table is
    // then freed.
    if (ErrorPending()) return nullptr;
    return table.release();
}

// Returns the matrix row by row with seven values to a row and puts the row count in *rows, so the
// vector holds seven times that many numbers.
std::vector<double> PanelUnitRootData::SaveMatrixValues(int* rows) const {
    std::vector<double> values;
    if (shownTest == kPanelRootSummary) {
        *rows = 6;
        // The summary has a fixed shape of six rows, 42 values, whatever resultCount says; the
        // results array must have at least six entries.
        for (int k = 0; k < 6; ++k)
            for (int c = 0; c < 7; ++c) values.push_back(results[k].values[c]);
        return values;
    }
    // These tests save a second result row, and showTstat asks for one with the other tests too.
    const int extra = shownTest == kPanelRootFisherAdf || shownTest == kPanelRootFisherPp ||
                              shownTest == kPanelRootHadri || showTstat
                          ? 1
                          : 0;
    *rows = N() + 2 + extra;
    // Runs through N inclusive to take in the pooled or average row. The test i < N() must come
    // first, since lag has no entry for that row; dropped cross-sections are saved as NA.
    for (int i = 0; i <= N(); ++i)
        for (int c = 0; c < 7; ++c)
            values.push_back(i < N() && lag[static_cast<size_t>(i)] < 0 ? NA : RowAt(i, c));
    // The result rows close the matrix. For Hadri with 10 cross-sections there are 10 + 1 + 2 = 13
    // rows, which agrees with N + 2 + extra.
    for (int k = 0; k <= extra; ++k)
        for (int c = 0; c < 7; ++c) values.push_back(results[k].values[c]);
    return values;
}
