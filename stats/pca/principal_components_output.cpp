// Writing the principal components summary table.
#include "stats/pca/principal_components_output.h"

#include <algorithm>
#include <memory>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "output/table/dense_table.h"
#include "stats/covariance/covariance_engine.h"
#include "stats/covariance/covariance_output.h"
#include "stats/pca/eigen_results.h"
#include "stats/pca/principal_components_spec.h"
#include "stats/view_tables.h"

namespace {

constexpr double kNineDigits = -9.0;

void Text(Table& table, int column, int row, const std::string& text, unsigned flags) {
    table.SetTextAndFlags(column, row, vstring(text.c_str()), flags);
}

// The result is a std::string of its own, so callers can join it into longer lines after
// FormatValue's temporary is gone.
std::string G(double value, const char* format) { return FormatValue(value, format).c_str(); }

}  // namespace

// Writes from the given row and returns the next free one, or the same row when nothing is
// written. It needs k no greater than n, a name for each of the n variables, and a table of at
// least six columns, or k + 1 if that is more and eigenvectors are shown.
int EigenvalueTable(const EigenResults& eigen, int k, Table& table, int row, const std::vector<std::string>& names,
                    bool showEigenvectors) {
    if (ErrorPending() || k <= 0) return row;
    const int n = eigen.n;
    std::string heading = "Eigenvalues: ";
    // With a missing total the heading stays bare, which keeps the average from being computed
    // from NA.
    if (!IsNA(eigen.total))
        heading += "(Sum = " + G(eigen.total, "g.7") + ", Average = " + G(eigen.total / n, "g.7") + ")";
    Text(table, 0, row, heading, kCellLeft);
    // Columns 4 and 5 have two-line headers: this word stands above "Value" and "Proportion" of
    // the row below.
    Text(table, 4, row + 1, "Cumulative", kCellRight);
    Text(table, 5, row + 1, "Cumulative", kCellRight);
    Text(table, 0, row + 2, "Number", kCellCentred);
    const char* headers[] = {"Value   ", "Difference", "Proportion", "Value", "Proportion"};
    for (int c = 0; c < 5; ++c) Text(table, c + 1, row + 2, headers[c], kCellRight);
    table.SetIndent(4, row + 2, 4, row + 2, 4);
    table.SetRowLine(row + 3, 0, std::max(table.GetColumnCount() - 1, 5));
    const std::vector<double> proportions = eigen.Proportions();
    const std::vector<double> cumulative = eigen.CumulativeValues();
    const std::vector<double> cumulativeShare = eigen.CumulativeProportions();
    // Skips the heading, the two header rows and the rule, which were addressed relative to the
    // old row.
    row += 4;
    for (int i = 0; i < k; ++i, ++row) {
        Text(table, 0, row, std::to_string(i + 1), kCellCentred);
        table.SetNumberSpecAndFlags(1, row, eigen.eigenvalues[static_cast<size_t>(i)], kNineDigits, kCellRight);
        // The test is against n, not k: with n = 5 and k = 3 the third row still shows the drop to
        // the fourth eigenvalue. Only the very last eigenvalue has no successor and gets dashes.
        if (i + 1 < n)
            table.SetNumberSpecAndFlags(2, row,
                                        eigen.eigenvalues[static_cast<size_t>(i)] -
                                            eigen.eigenvalues[static_cast<size_t>(i + 1)],
                                        kNineDigits, kCellRight);
        else
            Text(table, 2, row, "---    ", kCellRight);
        table.SetNumberSpecAndFlags(3, row, proportions[static_cast<size_t>(i)], 9.4, kCellRight);
        table.SetNumberSpecAndFlags(4, row, cumulative[static_cast<size_t>(i)], kNineDigits, kCellRight);
        table.SetNumberSpecAndFlags(5, row, cumulativeShare[static_cast<size_t>(i)], 9.4, kCellRight);
    }
    if (!showEigenvectors) return row;
    table.SetRowLine(row++, 0, std::max(table.GetColumnCount() - 1, 5));
    Text(table, 0, row, "Eigenvectors (loadings): ", kCellLeft);
    row += 2;
    Text(table, 0, row, "Variable", kCellCentred);
    for (int j = 0; j < k; ++j) Text(table, j + 1, row, "PC " + std::to_string(j + 1) + "  ", kCellRight);
    ++row;
    table.SetRowLine(row++, 0, std::max(table.GetColumnCount() - 1, 5));
    // Every variable gets a row, but only the k retained components get a column.
    for (int i = 0; i < n; ++i, ++row) {
        Text(table, 0, row, names[static_cast<size_t>(i)], kCellCentred);
        for (int j = 0; j < k; ++j) table.SetNumberSpecAndFlags(j + 1, row, eigen.eigenvectors(i, j), kNineDigits, kCellRight);
    }
    table.SetRowLine(row++, 0, std::max(table.GetColumnCount() - 1, 5));
    return row;
}

// Fills the table from top to bottom with one running row that each writer takes and returns, so
// blocks can be left out without changing the positions of the others. Null results mean a matrix
// given by the user, for which the sample, conditioning and weight lines are skipped. The caller
// owns the returned table.
ActiveDenseTable* PrincipalComponentsTable(const EigenResults& eigen, int k, const PrCompTran& spec,
                                           const std::vector<std::string>& names, const CovarResults* results,
                                           const std::vector<std::string>* sampleLines) {
    if (ErrorPending()) return nullptr;
    const int n = eigen.n;
    // The matrix block needs a label column and n more, and the eigenvalue block needs six. For n
    // = 3 this gives 4, which the constructor call raises to 6; for n = 8 it gives 9.
    const int columns = std::max(n + 1, std::min(k + 1, 6));
    // The row count is an allowance: k for the eigenvalues, n for the eigenvectors, and the rest
    // for the matrix block, headings and optional lines. Rows left over are hidden at the end.
    auto table = std::make_unique<ActiveDenseTable>(std::max(columns, 6), k + 2 * n + 23, 120, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 170);
    int row = 0;
    Text(*table, 0, row++, "Principal Components Analysis", kCellLeft);
    table->SetTextAndFlags(0, row++, FormatDateTimeHeader(0), kCellLeft);
    if (results) row = WriteSampleLines(*table, row, *results, spec, sampleLines);
    std::string statisticLine = "Computed using: ";
    std::string matrixLabel;
    const bool correlation = spec.statistic == PrCompTran::kCorrelation;
    if (!results) {
        statisticLine += "User-specified matrix";
        matrixLabel = "User-specified";
    } else if (spec.IsKendall()) {
        // Kendall measures are neither called covariances nor correlations here, so the method
        // label stands alone, with "Partial " in front when there are conditioning variables.
        statisticLine += std::string(spec.HasConditioning() ? "Partial " : "") + spec.GetMethodLabel();
        matrixLabel = spec.GetMethodLabel();
    } else {
        const std::string kind = correlation ? " correlations" : " covariances";
        statisticLine += spec.GetMethodLabel();
        if (spec.HasConditioning()) statisticLine += " partial";
        statisticLine += kind;
        // The note is limited to covariances, since a common divisor cancels out of a correlation.
        if (!correlation && spec.dfCorrection) statisticLine += " (d.f. corrected)";
        // This shorter label heads the matrix block and leaves out the "partial" and d.f. remarks
        // of the line above.
        matrixLabel = std::string(spec.GetMethodLabel()) + kind;
    }
    Text(*table, 0, row++, statisticLine, kCellLeft);
    if (results) row = WriteConditioningAndWeightLines(*table, row, spec);
    Text(*table, 0, row++, "Extracting " + std::to_string(k) + " of " + std::to_string(n) + " possible components",
         kCellLeft);
    // Each criterion is printed only if it can restrict the count. The silent values, a maximum of
    // n or more, a minimum of 0 and a target of 1, are those for which SelectCount returns all n.
    const int maximum = spec.MaxComponents();
    const double minimum = spec.MinEigenvalue(), target = spec.TargetProportion();
    if (maximum < n) Text(*table, 0, row++, "Maximum number of components: " + std::to_string(maximum), kCellLeft);
    if (!IsNA(minimum) && minimum > 0) Text(*table, 0, row++, "Minimum eigenvalue: " + G(minimum, "g.12"), kCellLeft);
    if (!IsNA(target) && target < 1)
        Text(*table, 0, row++, "Target cumulative variance proportion: " + G(target, "g.12"), kCellLeft);
    table->SetRowLine(row++, 0, table->GetColumnCount() - 1);
    row = EigenvalueTable(eigen, k, *table, row, names, true);
    row = WriteSymmetricMatrixBlock(*table, eigen.matrix, row, names, matrixLabel, table->GetColumnCount());
    // row is now the first unused one, so the unused part of the allowance does not show as blank
    // rows.
    table->HideRowsFrom(row);
    // The writers above are not checked one by one; an error from any of them is caught here and
    // the table is freed.
    if (ErrorPending()) return nullptr;
    return table.release();
}
