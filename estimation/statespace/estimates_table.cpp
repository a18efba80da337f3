// Rows shared by the estimation tables of state-space and likelihood objects.
#include "estimation/statespace/estimates_table.h"

#include "core/numbers/na.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/table.h"

namespace {

// Writes the rows of an estimates block into a table the caller owns. Each function starts at the
// caller's row and leaves it just past what it wrote, so calls made in turn stack their output.
constexpr unsigned kLeft = 0, kRight = 2;

}  // namespace

// Starting at row 5, the rules go to rows 5 and 7, the heads to row 6, and row ends at 8. Column 0
// gets no head because it holds the names.
void WriteEstimatesHead(Table& table, int& row, const char* const heads[4]) {
    table.SetRowStyle(row++, kRowRule);
    for (int c = 0; c < 4; ++c) table.SetTextCharsAndFlags(c + 1, row, heads[c], kRight);
    ++row;
    table.SetRowStyle(row++, kRowRule);
}

void WriteEstimateRow(Table& table, int& row, const char* name, double estimate, double standardError) {
    double z = NA;
    // This call also fills z, so it must come before the cells are written.
    const double p = ZStatProbability(estimate, standardError, &z, 0);
    table.SetTextCharsAndFlags(0, row, name, kLeft);
    table.SetNumberSpecAndFlags(1, row, estimate, -9, kRight);
    table.SetNumberSpecAndFlags(2, row, standardError, -9, kRight);
    table.SetNumberSpecAndFlags(3, row, z, -9, kRight);
    table.SetNumberSpecAndFlags(4, row, p, 6.4, kRight);
    ++row;
}

void WriteEstimatesSummary(Table& table, int& row, const EstimatesSummaryLine* lines, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const EstimatesSummaryLine& line = lines[i];
        table.SetTextCharsAndFlags(0, row, line.left, kLeft);
        // Only the left value has a format of its own. Column 3 is not written, and a count of
        // zero leaves row as it was.
        table.SetNumberSpecAndFlags(1, row, line.leftValue, line.spec, kRight);
        table.SetTextCharsAndFlags(2, row, line.right, kLeft);
        table.SetNumberSpecAndFlags(4, row, line.rightValue, -9, kRight);
        ++row;
    }
}
