// The statistics table of matrix objects.
#include "matrix/objects/matrix_statistics_table.h"

#include <algorithm>
#include <ctime>

#include "core/numbers/number_text.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/objects/matrix_object_elements.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/functions/sample_moments.h"
#include "numerics/sampling/test_statistic_probabilities.h"

namespace {

// Builds a grid of cell texts with one column of descriptive statistics per matrix column, and
// flattens such a grid to padded text. The build expands a symmetric matrix to full storage, runs
// the moment and order-statistic passes over each column and writes the formatted results at fixed
// rows; the text step reads only the finished grid and its name. Entry k of the label list belongs
// to row k + 3, so the list, the label loop and the literal row numbers have to change together.
const char* const kRowLabels[] = {" Mean",     " Median",      " Maximum",   " Minimum", " Std. Dev.",
                                  " Skewness", " Kurtosis",    "",           " Jarque-Bera",
                                  " Probability", "",          " Sum",       " Sum Sq. Dev.", "",
                                  " Observations"};

std::string DateTimeHeader() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "Date: %m/%d/%y   Time: %H:%M", &local);
    return text;
}

std::string WithoutLeadingSpaces(const char* text) {
    std::string s = text;
    size_t first = s.find_first_not_of(' ');
    // An all-blank text has no first non-blank, and substr would throw on npos, so it becomes the
    // empty string.
    return first == std::string::npos ? std::string() : s.substr(first);
}

// Number format -9 (compact in 9 characters), the probability 9.6 and the
// count 9.
std::string Compact(double x) { return WithoutLeadingSpaces(FormatNumberDigits(x, -9, 0)); }
std::string Probability(double x) { return WithoutLeadingSpaces(FormatNumberText(x, 9.6, 0)); }
std::string Count(double x) { return WithoutLeadingSpaces(FormatNumberText(x, 9.0, 0)); }

}  // namespace

bool BuildMatrixStatisticsTable(nvMatrix& object, MatrixStatisticsTable& table) {
    table.cells.clear();
    if (ErrorPending()) return false;
    MatrixElements elements = ElementsOf(object);
    RealMatrix expanded;
    if (elements.IsSymmetric()) {
        expanded = ExpandToFullMatrix(elements);
        if (ErrorPending()) return false;
        // From here on elements points into expanded, which is therefore declared outside this
        // branch and lives until the last column is done.
        elements = MatrixElements::OfMatrix(expanded);
    }
    const int columns = elements.columns;
    table.name = object.GetNameChars();
    // Column 0 is for the labels, so matrix column j goes to cell j + 1. Rows 1, 10, 13 and 16
    // stay blank as separators.
    table.cells.assign(kStatisticsTableRows, std::vector<std::string>(static_cast<size_t>(columns) + 1));
    table.cells[0][0] = DateTimeHeader();
    for (int row = 3; row <= 17; ++row) table.cells[row][0] = kRowLabels[row - 3];
    for (int j = 0; j < columns; ++j) {
        table.cells[2][static_cast<size_t>(j) + 1] = "C" + std::to_string(j + 1);
        SampleMoments moments;
        const double* column = elements.data + static_cast<int64_t>(j) * elements.rows;
        ColumnMoments(moments, column, elements.rows);
        ColumnOrderStatistics(moments, column, elements.rows);
        if (ErrorPending()) {
            table.cells.clear();
            return false;
        }
        const size_t c = static_cast<size_t>(j) + 1;
        table.cells[3][c] = Compact(moments.mean);
        table.cells[4][c] = Compact(moments.median);
        table.cells[5][c] = Compact(moments.maximum);
        table.cells[6][c] = Compact(moments.minimum);
        table.cells[7][c] = Compact(moments.stdDev);
        table.cells[8][c] = Compact(moments.skewness);
        table.cells[9][c] = Compact(moments.kurtosis);
        table.cells[11][c] = Compact(moments.jarqueBera);
        // Under normality the Jarque-Bera statistic is asymptotically chi-square with two degrees
        // of freedom, hence the 2.0.
        table.cells[12][c] = Probability(ChiSquareProb(moments.jarqueBera, 2.0));
        table.cells[14][c] = Compact(moments.sum);
        table.cells[15][c] = Compact(moments.sumSqDev);
        table.cells[17][c] = Count(moments.count);
    }
    return true;
}

std::string MatrixStatisticsTableText(const MatrixStatisticsTable& table) {
    std::string text = table.name + "\n";
    // A failed build leaves no cells, and cells[0] is read next.
    if (table.cells.empty()) return text;
    const size_t columns = table.cells[0].size();
    std::vector<size_t> widths(columns, 0);
    // Row 0 is left out, as the long date header would otherwise widen the label column.
    for (size_t row = 1; row < table.cells.size(); ++row)
        for (size_t c = 0; c < columns; ++c) widths[c] = std::max(widths[c], table.cells[row][c].size());
    for (size_t row = 0; row < table.cells.size(); ++row) {
        std::string line;
        if (row == 0) {
            line = table.cells[0][0];
        } else {
            for (size_t c = 0; c < columns; ++c) {
                const std::string& cell = table.cells[row][c];
                // Labels are padded on the right, values on the left. The subtraction cannot wrap,
                // since widths[c] is the maximum over these same rows.
                if (c == 0) line += cell + std::string(widths[c] - cell.size(), ' ');
                else line += "  " + std::string(widths[c] - cell.size(), ' ') + cell;
            }
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text;
}
