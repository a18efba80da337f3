// The estimation output of an equation: header lines, the coefficient
// block, the summary statistics in two columns of pairs, inverted roots and
// polynomial lag distributions, written into a dense table.
#pragma once

#include <functional>
#include <string>

#include "output/table/dense_table.h"

class Equation;

// The table of the estimation output: 5 columns (190, 100, 110, 110, 90
// tenths of a character), 6 with lag distributions (190, 100, 20, 90, 110,
// 90), rows counted ahead and the unused ones hidden.
class ExtendedRegTable : public DenseTable {
public:
    ExtendedRegTable(const Equation& equation, int extraRows);
    static int CountRows(const Equation& equation);
};

// Rows a caller writes between the coefficient block and the summary
// statistics (a pool's effects), given the table, the row counter and the
// number of coefficient rows written.
using OutputTableInsert = std::function<void(Table&, int&, int)>;

// The output of an estimated equation in a new table the caller owns
// (table null) or into the caller's table from row on; the row counter
// ends past the last row. Null with error 53 when the equation is not
// estimated; a table made by the call is deleted on an error. extraRows
// are added to a table made here.
Table* FillOutputTable(const Equation& equation, int& row, Table* table, const OutputTableInsert* insert = nullptr,
                       int extraRows = 0);
// FillOutputTable, then the rows from the final one on are hidden and the
// columns widened where a text would run into the next one
// (FitColumnsToText).
Table* MakeOutputTable(const Equation& equation, Table* table, int& row, const OutputTableInsert* insert = nullptr,
                       int extraRows = 0);
// Widens columns so that, in each of the first rowCount rows drawn in
// fixed-width text, every text ends at least one blank before the next
// cell's text begins: the column just left of the later text takes the
// missing characters. A long label thus shows whole instead of being
// overwritten by the value beside it ("Akaike info criterion"). Spanning
// and rule rows and graph cells are left as they are.
void FitColumnsToText(Table& table, int rowCount);

// One inverted root: the absolute real part with two decimals ("0." shown
// as "."), after a blank (non-negative) or "-"; the imaginary part the
// same way with its sign and "i" when it exceeds 0.0095, else five blanks.
std::string FormatComplexRoot(double real, double imaginary);
