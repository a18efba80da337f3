// The section writers of the equality-test tables.
#include "stats/hypothesis/equality_sections.h"

#include <cmath>
#include <cstdio>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/table/cell_record.h"
#include "output/table/dense_table.h"
#include "stats/classifier.h"
#include "stats/hypothesis/group_statistics.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "stats/cell_statistics.h"

namespace {

// Writes the sections of the equality-test tables, cell by cell, into a table that the caller
// owns. Each section writer takes a starting row and returns the row where the next section can
// begin, so calls are chained through that number; with an error pending it returns the row
// unchanged and writes nothing. Most figures arrive already computed in GroupStatistics, while the
// median section first ranks and scores the raw values itself. The CellLabelBlock sets how many
// label columns come first, and the category columns shift right by that many.
constexpr uint32_t kRight = kCellJustifyRight;
constexpr uint32_t kCentred = kCellJustifyCentre;
constexpr uint32_t kRuleBelow = kCellBottomBorder;
constexpr uint32_t kRuleRight = kCellRightBorder;
constexpr double kWhole = 11;
constexpr double kSig9 = -9;
constexpr double kProb = 9.4;

void Text(DenseTable& table, int column, int row, const std::string& text, uint32_t flags = 0) {
    table.SetTextAndFlags(column, row, vstring(text.c_str()), flags);
}
void Number(DenseTable& table, int column, int row, double value, double spec) {
    table.SetNumberSpecAndFlags(column, row, value, spec, kRight);
}

// The sample deviation with divisor n - 1: three values with squared deviations summing to 2 give
// 1. A cell with fewer than two values gives NA instead of a division by zero.
double StdDev(const GroupStatistics& r, int c) {
    return r.counts[c] >= 2 ? std::sqrt(r.sumSqDev[c] / (r.counts[c] - 1)) : NA;
}
// Uses the total sum of squares, so the spread between the cells is included, unlike in the pooled
// deviation of the variance section.
double OverallStdDev(const GroupStatistics& r) {
    return r.total >= 2 ? std::sqrt(r.totalSS / static_cast<double>(r.total - 1)) : NA;
}

// The cell labels of row; label columns start at 0.
void WriteLabels(DenseTable& table, int row, const CellLabelBlock& labels, int cell) {
    const int c = labels.Columns();
    for (int d = 0; d < c; ++d)
        Text(table, d, row, labels.cells[cell][d], labels.between ? (kCentred | kRuleRight) : 0);
}
void WriteLabelHeaders(DenseTable& table, int row, const CellLabelBlock& labels) {
    const int c = labels.Columns();
    for (int d = 0; d < c; ++d)
        Text(table, d, row, labels.headers[d], labels.between ? (kCentred | kRuleBelow | kRuleRight) : kRuleBelow);
}

// Six significant digits for numbers set inside a text, where a cell's number format does not
// apply: 17.34567 becomes 17.3457.
std::string General6(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

}  // namespace

// One label column with a row for each name, in the order given. Setting between centres the
// labels, rules them off on the right, and makes the category sections end one row later.
CellLabelBlock CellLabelBlock::ForMembers(const std::vector<std::string>& names) {
    CellLabelBlock block;
    block.headers = {"Variable"};
    for (const std::string& name : names) block.cells.push_back({name});
    block.between = true;
    return block;
}

// One label column per classifying dimension: a cell's number is split into its code in each
// dimension, and each code into its label. Two dimensions thus move the statistics to start at
// column 2.
CellLabelBlock CellLabelBlock::ForClassifier(const LabelledClassifier& classifier) {
    CellLabelBlock block;
    const int dims = classifier.DimensionCount();
    for (int d = 0; d < dims; ++d) block.headers.push_back(classifier.DimensionName(d));
    for (int cell = 0; cell < classifier.CellCount(); ++cell) {
        std::vector<std::string> texts;
        for (int d = 0; d < dims; ++d) texts.push_back(classifier.Label(d, classifier.CodeOfCell(cell, d)).GetText().c_str());
        block.cells.push_back(texts);
    }
    return block;
}

// The heading takes one row and the line under it another, hence the return of row + 2. Column 1
// stays empty in the heading, and the test rows follow the same layout of 0, 2, 3 and 4.
int WriteTestHeader(DenseTable& table, int row) {
    if (ErrorPending()) return row;
    Text(table, 0, row, "Method");
    Text(table, 2, row, "df", kRight);
    Text(table, 3, row, "Value", kRight);
    Text(table, 4, row, "Probability", kRight);
    table.SetRowLine(row + 1, 0, 4);
    return row + 2;
}

// Writes the F row always, the t rows only for two non-empty cells with showT set, and the Welch
// rows only when all three Welch figures exist. The number of rows therefore varies, and callers
// must go on from the returned row.
int WriteMeansTestRows(const GroupStatistics& r, DenseTable& table, int row, const char* label, bool showT,
                       bool showWelch) {
    if (ErrorPending()) return row;
    double welchDf = NA, welchF = NA, welchP = NA;
    r.WelchF(&welchDf, &welchF, &welchP);
    // WelchF is called even when showWelch is false, and data it cannot handle must not stop the
    // rest of the table. Its error is cleared, a user break is kept, and the figures still missing
    // suppress the Welch rows.
    if (ErrorPending()) ClearErrorExceptBreak();
    const bool welch = showWelch && !IsMissing(welchDf) && !IsMissing(welchF) && !IsMissing(welchP);
    // Counts the cells that hold data, so a classifier with three cells, one of them empty, is
    // still treated as a two-group comparison.
    const int k = r.nonEmptyCells;
    if (k == 2 && showT) {
        Text(table, 0, row, "t-test");
        Number(table, 2, row, static_cast<double>(r.total - k), kWhole);
        Number(table, 3, row, r.SignedT(), kSig9);
        // With two groups the square of t equals F, so the F probability is also the two-sided
        // probability of t.
        Number(table, 4, row, r.AnovaFProbability(), kProb);
        ++row;
        if (welch) {
            // The square root loses the direction, which is restored from the first cell: for
            // equal-sized groups with means 1 and 3 the grand mean is 2, so a Welch F of 4 is
            // shown as t = -2.
            const double t = std::sqrt(welchF) * (r.means[0] < r.grandMean ? -1 : 1);
            Text(table, 0, row, "Satterthwaite-Welch t-test*");
            Number(table, 2, row, welchDf, kSig9);
            Number(table, 3, row, t, kSig9);
            Number(table, 4, row, welchP, kProb);
            ++row;
        }
    }
    Text(table, 0, row, label);
    Text(table, 2, row, r.AnovaDfText(), kRight);
    Number(table, 3, row, r.AnovaF(), kSig9);
    Number(table, 4, row, r.AnovaFProbability(), kProb);
    ++row;
    if (welch) {
        Text(table, 0, row, "Welch F-test*");
        // Both degrees of freedom go into one text, as the second is usually fractional: three
        // groups and 17.34567 give (2, 17.3457).
        Text(table, 2, row, "(" + std::to_string(k - 1) + ", " + General6(welchDf) + ")", kRight);
        Number(table, 3, row, welchF, kSig9);
        Number(table, 4, row, welchP, kProb);
        table.SetRowLine(row + 1, 0, 4);
        Text(table, 0, row + 2, "*Test allows for unequal cell variances");
        // Accounts for the Welch row, the line below it and the footnote that explains the
        // asterisk.
        row += 3;
    }
    return row;
}

// The given row is left blank as a gap and the section starts on the next. It fills up to row + 9,
// so the return is row + 10.
int WriteAnovaTable(const GroupStatistics& r, DenseTable& table, int row) {
    if (ErrorPending()) return row;
    const int k = r.nonEmptyCells;
    const double n = static_cast<double>(r.total);
    Text(table, 0, row + 1, "Analysis of Variance");
    table.SetRowLine(row + 2, 0, 4);
    Text(table, 0, row + 3, "Source of Variation");
    Text(table, 2, row + 3, "df", kRight);
    Text(table, 3, row + 3, "Sum of Sq.", kRight);
    Text(table, 4, row + 3, "Mean Sq.", kRight);
    table.SetRowLine(row + 4, 0, 4);
    // The degrees of freedom add up, k - 1 and n - k to n - 1: three groups of ten give 2, 27 and
    // 29. A mean square whose divisor would be below 1 is NA, as for Within when each group holds
    // a single value.
    struct Line {
        int at;
        const char* label;
        double df, ss, ms;
    } lines[] = {{row + 5, "Between", k - 1.0, r.betweenSS, k >= 2 ? r.betweenSS / (k - 1) : NA},
                 {row + 6, "Within", n - k, r.withinSS, n - k >= 1 ? r.withinSS / (n - k) : NA},
                 {row + 8, "Total", n - 1, r.totalSS, n >= 2 ? r.totalSS / (n - 1) : NA}};
    for (const Line& line : lines) {
        Text(table, 0, line.at, line.label);
        Number(table, 2, line.at, line.df, kWhole);
        Number(table, 3, line.at, line.ss, kSig9);
        Number(table, 4, line.at, line.ms, kSig9);
    }
    table.SetRowLine(row + 7, 0, 4);
    table.SetRowLine(row + 9, 0, 4);
    return row + 10;
}

// With c label columns, the four statistics stand in columns c to c + 3. The rows follow the cell
// order of r, empty cells included, and a last row repeats the figures for all the data together.
int WriteCategoryStatistics(const GroupStatistics& r, DenseTable& table, int row, const CellLabelBlock& labels) {
    if (ErrorPending()) return row;
    const int c = labels.Columns();
    Text(table, 0, row + 1, "Category Statistics");
    table.SetRowRule(row + 2);
    // An empty text placed just to carry the vertical rule through the upper heading row, so that
    // the line beside the labels is unbroken.
    Text(table, c - 1, row + 3, "", kRuleRight | (labels.between ? 0 : kRight));
    // The upper half of a two-line heading, completed by "of Mean" in the row below.
    Text(table, c + 3, row + 3, "Std. Err.", kRight);
    WriteLabelHeaders(table, row + 4, labels);
    const char* headings[] = {"Count", "Mean", "Std. Dev.", "of Mean"};
    for (int i = 0; i < 4; ++i) Text(table, c + i, row + 4, headings[i], kRight | kRuleBelow);
    int at = row + 5;
    for (int cell = 0; cell < r.cellCount; ++cell, ++at) {
        WriteLabels(table, at, labels, cell);
        const double sd = StdDev(r, cell);
        Number(table, c, at, r.counts[cell], kWhole);
        Number(table, c + 1, at, r.means[cell], kSig9);
        Number(table, c + 2, at, sd, kSig9);
        // Testing sd first also avoids dividing by the square root of a zero count, as an empty
        // cell has no deviation.
        Number(table, c + 3, at, IsMissing(sd) ? NA : sd / std::sqrt(static_cast<double>(r.counts[cell])), kSig9);
    }
    // at has moved one past the last cell, so at - 1 is the row that gets the border separating
    // the cells from the totals.
    table.AddCellFlags(at - 1, 0, c + 3, kRuleBelow);
    Text(table, c - 1, at, "All", kCentred | kRuleRight);
    const double sd = OverallStdDev(r);
    Number(table, c, at, static_cast<double>(r.total), kWhole);
    Number(table, c + 1, at, r.grandMean, kSig9);
    Number(table, c + 2, at, sd, kSig9);
    Number(table, c + 3, at, IsMissing(sd) ? NA : sd / std::sqrt(static_cast<double>(r.total)), kSig9);
    // Only the between layout closes with a double-check of space for a rule, which is why it
    // returns one row more.
    if (!labels.between) return at + 1;
    table.SetRowRule(at + 1);
    return at + 2;
}

int WriteBartlettRow(const GroupStatistics& r, DenseTable& table, int row) {
    if (ErrorPending()) return row;
    int df = 0;
    // The figures start as NA, so a value that Bartlett leaves unset is printed as missing.
    double statistic = NA, probability = NA;
    r.Bartlett(&df, &statistic, &probability);
    Text(table, 0, row, "Bartlett");
    Text(table, 2, row, std::to_string(df), kRight);
    Number(table, 3, row, statistic, kSig9);
    Number(table, 4, row, probability, kProb);
    return row + 1;
}

int WriteVarianceRatioRow(const GroupStatistics& r, DenseTable& table, int row) {
    if (ErrorPending()) return row;
    std::string dfText;
    double f = NA, probability = NA;
    r.VarianceRatioF(&dfText, &f, &probability);
    Text(table, 0, row, "F-test");
    Text(table, 2, row, dfText, kRight);
    Number(table, 3, row, f, kSig9);
    Number(table, 4, row, probability, kProb);
    return row + 1;
}

// levels describes the data themselves, while levene and brownForsythe hold the absolute
// deviations from the cell means and the cell medians. Their cell means are thus the mean absolute
// differences printed below, and an analysis of variance on them is the test of equal variances.
// All of them must use the same cell order.
int WriteVarianceTests(DenseTable& table, int row, const GroupStatistics& levels, const GroupStatistics& levene,
                       const GroupStatistics& brownForsythe, const GroupStatistics* siegelTukey,
                       const CellLabelBlock& labels) {
    if (ErrorPending()) return row;
    // This flag guards every use of siegelTukey, which may be null; the extra column and both
    // two-sample rows appear together or not at all.
    const bool two = levels.cellCount == 2 && siegelTukey;
    row = WriteTestHeader(table, row);
    if (two) {
        row = WriteVarianceRatioRow(levels, table, row);
        double z = NA, probability = NA;
        // The Siegel-Tukey test is a rank-sum test on specially assigned ranks, so the
        // Mann-Whitney routine serves for it. It has no degrees of freedom, and that column stays
        // empty.
        siegelTukey->MannWhitney(&z, &probability, nullptr, true, true);
        Text(table, 0, row, "Siegel-Tukey");
        Number(table, 3, row, z, kSig9);
        Number(table, 4, row, probability, kProb);
        ++row;
    }
    row = WriteBartlettRow(levels, table, row);
    // Passing false twice leaves just the F row for each of these tests, even with two groups.
    row = WriteMeansTestRows(levene, table, row, "Levene", false, false);
    row = WriteMeansTestRows(brownForsythe, table, row, "Brown-Forsythe", false, false);
    table.SetRowLine(row, 0, 4);
    row += 2;
    Text(table, 0, row, "Category Statistics");
    table.SetRowRule(row + 1);
    row += 2;
    const int c = labels.Columns();
    Text(table, c - 1, row, "", kRuleRight);
    Text(table, c + 2, row, "Mean Abs.", kRight);
    Text(table, c + 3, row, "Mean Abs.", kRight);
    if (two) Text(table, c + 4, row, "Mean Tukey-", kRight);
    ++row;
    WriteLabelHeaders(table, row, labels);
    const char* headings[] = {"Count", "Std. Dev.", "Mean Diff.", "Median Diff.", "Siegel Rank"};
    // The fifth heading belongs to the Siegel-Tukey ranks and is left out with them.
    for (int i = 0; i < (two ? 5 : 4); ++i) Text(table, c + i, row, headings[i], kRight | kRuleBelow);
    ++row;
    for (int cell = 0; cell < levels.cellCount; ++cell, ++row) {
        WriteLabels(table, row, labels, cell);
        Number(table, c, row, levels.counts[cell], kWhole);
        Number(table, c + 1, row, StdDev(levels, cell), kSig9);
        Number(table, c + 2, row, levene.means[cell], kSig9);
        Number(table, c + 3, row, brownForsythe.means[cell], kSig9);
        if (two) Number(table, c + 4, row, siegelTukey->means[cell], kSig9);
    }
    // The width of the border follows the optional fifth column, so this number must change with
    // the headings and the rows above.
    table.AddCellFlags(row - 1, 0, c + (two ? 4 : 3), kRuleBelow);
    Text(table, c - 1, row, "All", kCentred | kRuleRight);
    Number(table, c, row, static_cast<double>(levels.total), kWhole);
    Number(table, c + 1, row, OverallStdDev(levels), kSig9);
    Number(table, c + 2, row, levene.grandMean, kSig9);
    Number(table, c + 3, row, brownForsythe.grandMean, kSig9);
    if (two) Number(table, c + 4, row, siegelTukey->grandMean, kSig9);
    table.SetRowRule(row + 1);
    const double pooled = levels.PooledVariance();
    char pooledText[40] = "NA";
    // The weighted deviation is the square root of the pooled variance; without one the note reads
    // NA rather than a formatted missing code.
    if (!IsMissing(pooled)) std::snprintf(pooledText, sizeof pooledText, "%.9g", std::sqrt(pooled));
    vstring note("Bartlett weighted standard deviation: ");
    note.Append(pooledText);
    table.SetTextAndFlags(0, row + 2, note, 0);
    // row is still the "All" row here: the rule follows at row + 1 and the note at row + 2, so the
    // next section can start at row + 3, or one later in the between layout.
    return row + (labels.between ? 4 : 3);
}

// All the computing is done before the first cell is written, so a failure in any step returns the
// original row with the table untouched.
int WriteMedianTests(const double* values, DenseTable& table, int row, const LabelledClassifier& classifier,
                     const CellLabelBlock& labels) {
    if (ErrorPending()) return row;
    std::vector<int64_t> valid;
    CountValidByCell(valid, values, classifier);
    MedianChiSquareResult median;
    if (!MedianChiSquare(values, classifier, median)) return row;
    // Blank names, one per cell, are enough for the ranking calls, since the printed labels come
    // from the label block.
    std::vector<std::string> names(labels.cells.size());
    GroupStatistics ranks;
    std::vector<double> rankValues;
    // Ranking must come first: it also fills rankValues, from which the normal scores are then
    // made.
    if (!ranks.FillRanks(values, classifier, names, false, &rankValues)) return row;
    GroupStatistics scores;
    if (!scores.FillNormalScores(rankValues.data(), classifier, names)) return row;

    row = WriteTestHeader(table, row);
    // The rank-sum test compares exactly two groups; its two rows differ only in whether tied
    // ranks are adjusted for.
    if (classifier.CellCount() == 2) {
        for (int tie = 0; tie < 2; ++tie) {
            double z = NA, probability = NA;
            ranks.MannWhitney(&z, &probability, nullptr, true, tie == 1);
            Text(table, 0, row, tie ? "Wilcoxon/Mann-Whitney (tie-adj.)" : "Wilcoxon/Mann-Whitney");
            Number(table, 3, row, z, kSig9);
            Number(table, 4, row, probability, kProb);
            ++row;
        }
    }
    for (int adjusted = 0; adjusted < 2; ++adjusted) {
        const double value = adjusted ? median.adjustedChiSquare : median.chiSquare;
        Text(table, 0, row, adjusted ? "Adj. Med. Chi-square" : "Med. Chi-square");
        Text(table, 2, row, std::to_string(median.df), kRight);
        // With fewer than two groups in the comparison there are no degrees of freedom, so both
        // the statistic and its probability are shown as NA.
        Number(table, 3, row, median.df >= 1 ? value : NA, kSig9);
        Number(table, 4, row, median.df >= 1 ? ChiSquareCdf(value, median.df, 1) : NA, kProb);
        ++row;
    }
    for (int tie = 0; tie < 2; ++tie) {
        double h = NA, probability = NA;
        int df = 0;
        // The same ranks serve both passes; only the second asks for the tie adjustment, which
        // matters when values repeat.
        ranks.KruskalWallis(&h, &probability, &df, tie == 1);
        Text(table, 0, row, tie ? "Kruskal-Wallis (tie-adj.)" : "Kruskal-Wallis");
        Text(table, 2, row, std::to_string(df), kRight);
        Number(table, 3, row, h, kSig9);
        Number(table, 4, row, probability, kProb);
        ++row;
    }
    {
        double statistic = NA, probability = NA;
        int df = 0;
        // Works on the normal scores rather than the ranks, though the row has the same form as
        // the Kruskal-Wallis rows.
        scores.VanDerWaerden(&statistic, &probability, &df);
        Text(table, 0, row, "van der Waerden");
        Text(table, 2, row, std::to_string(df), kRight);
        Number(table, 3, row, statistic, kSig9);
        Number(table, 4, row, probability, kProb);
        ++row;
    }
    table.SetRowLine(row, 0, 4);
    row += 2;
    Text(table, 0, row, "Category Statistics");
    table.SetRowRule(row + 1);
    row += 2;
    const int c = labels.Columns();
    Text(table, c - 1, row, "", kRuleRight);
    // Sits above the second "Median" heading, so the column reads as the number of values above
    // the overall median.
    Text(table, c + 2, row, "> Overall", kRight);
    ++row;
    WriteLabelHeaders(table, row, labels);
    const char* headings[] = {"Count", "Median", "Median", "Mean Rank", "Mean Score"};
    for (int i = 0; i < 5; ++i) Text(table, c + i, row, headings[i], kRight | kRuleBelow);
    ++row;
    const int cells = classifier.CellCount();
    for (int cell = 0; cell < cells; ++cell, ++row) {
        WriteLabels(table, row, labels, cell);
        Number(table, c, row, static_cast<double>(valid[cell]), kWhole);
        Number(table, c + 1, row, median.medians[cell], kSig9);
        // In an empty cell a count of 0 would look like a result, so NA is written instead.
        if (valid[cell] > 0)
            Number(table, c + 2, row, median.aboveCounts[cell], kWhole);
        else
            Text(table, c + 2, row, "NA", kRight);
        Number(table, c + 3, row, ranks.means[cell], kSig9);
        Number(table, c + 4, row, scores.means[cell], kSig9);
    }
    table.AddCellFlags(row - 1, 0, c + 4, kRuleBelow);
    Text(table, c - 1, row, "All", kCentred | kRuleRight);
    Number(table, c, row, static_cast<double>(ranks.total), kWhole);
    // The median result keeps its overall figure as the last entry, after those of the cells, so
    // back() reads the total here and for the count above the median.
    Number(table, c + 1, row, median.medians.back(), kSig9);
    Number(table, c + 2, row, median.aboveCounts.back(), kWhole);
    Number(table, c + 3, row, ranks.grandMean, kSig9);
    Number(table, c + 4, row, scores.grandMean, kSig9);
    table.SetRowRule(row + 1);
    return row + 2;
}
