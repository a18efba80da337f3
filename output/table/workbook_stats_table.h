// The workfile statistics view (view 15 of a workbook): per page its
// structure, its range, and how many objects of each type it holds with
// the data points they carry.
#pragma once

#include <string>
#include <vector>

#include "output/table/dense_table.h"

class workbook;
class workfile;

// A dense table that shows cell comments as the stored table does (the
// character count of alphanumeric series is one).
class WorkBookStatsTable : public DenseTable {
public:
    WorkBookStatsTable(int columns, int rows) : DenseTable(columns, rows, 100, 0) {}
    int ShowsComments() const override { return 1; }
};

// The view of the workbook: a new table (the caller owns it), or null with
// the error set.
WorkBookStatsTable* MakeStatisticsTable(workbook* book);
// One page's block from the row on; the row ends past the empty row after
// the block. Pages without an object list add nothing.
void AppendPageStatistics(WorkBookStatsTable& table, int& row, workfile* page,
                          const std::vector<std::string>& typeNames);
// Registers the view with the workbooks.
void RegisterWorkbookStatisticsView();
