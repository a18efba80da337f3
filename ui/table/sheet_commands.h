// SpreadsheetCommands, what the computed spreadsheet views (series, matrix,
// group and pool sheets, group reports) do for the table pane's toggles,
// series commands, sorting and report options: the sheets keep their
// switches in their source object, so the pane asks them through here.
#pragma once

#include "ui/table/table_pane.h"

class SpreadsheetCommands : public SheetCommands {
public:
    bool ApplyEditMode(Table& table, bool on) override;
    int EditModeOf(const Table& table) const override;
    bool ToggleLabels(Table& table) override;
    bool ToggleSample(Table& table) override;
    bool ToggleOrientation(Table& table) override;
    bool RemoveSeries(Table& table, int first, int last) override;
    bool InsertSeries(Table& table, int at, int count) override;
    bool MoveSeries(Table& table, int first, int count, int to) override;
    bool AllowsSeriesDrag(const Table& table) const override;
    bool IsTransposed(const Table& table) const override;
    int InsertDeleteObs(Table& table, const int selection[4], int deleting) override;
    bool SortByColumn(Table& table, int column, bool descending) override;
    bool SortByDialog(Table& table) override;
    bool ReportTableOptions(Table& table) override;
    bool ReportRowOptions(Table& table, int row) override;
    int RefreshTest(Table& table, int rows, int visibleRows) override;
};

// The one every pane starts with.
SheetCommands& DefaultSheetCommands();
