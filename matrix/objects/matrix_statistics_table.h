// The statistics view of a matrix object: one column of descriptive
// statistics (with the Jarque-Bera test) per matrix column, as a grid of
// cell texts and as plain text.
#pragma once

#include <string>
#include <vector>

class nvMatrix;

struct MatrixStatisticsTable {
    std::string name;  // the object's name
    // Row-major cell texts; row 0 holds the date and time header, row 2 the
    // column headers C1, C2 ..., rows 3 to 17 the statistics.
    std::vector<std::vector<std::string>> cells;
};

// Rows of the table (rows from 18 on are dropped).
constexpr int kStatisticsTableRows = 18;

// Fills the table of the object (a symmetric matrix in full). False, with
// the table cleared, when an error is pending or arises in a column.
bool BuildMatrixStatisticsTable(nvMatrix& object, MatrixStatisticsTable& table);
// The table as text: the name, then one line per row with the cells padded
// to a common width and separated by two blanks.
std::string MatrixStatisticsTableText(const MatrixStatisticsTable& table);
