// What the spreadsheet views and tables ask of the window kit: the sort
// order dialogs, the table file save dialog, the cell comment dialog and the
// choice of a new series' kind. The window kit registers it at start-up;
// without it (batch runs, tests of the views alone) each asks nothing and
// answers Cancel, so the caller keeps what it had; only the insert and
// delete of observations then goes on with the selection as it stands.
#pragma once

#include <string>
#include <vector>

struct GroupMemberRowSpec;
struct GroupReportSpec;

// A group's display sort keys as the sort dialog edits them: each key 0 for
// observation order, otherwise the 1-based member, negative when that key
// sorts ascending; observationAscending: observation order, where it is a
// key, runs ascending.
struct GroupSortKeys {
    int key1 = 0;
    int key2 = 0;
    int key3 = 0;
    int observationAscending = 0;
};

// The settings of a table saved as a file.
struct TableFileSaveSettings {
    std::string path;
    int fileType = 4;      // 1 text, 2 RTF, 3 HTML, 4 CSV
    double scale = 1.0;    // 1.0 = 100 %
    int saveSelection = 0; // 0 entire table, 1 selection
    int fullPrecision = 0; // 0 as displayed, 1 full precision
    std::string naText = "NA";
};

// An insert or delete as its dialog edits it: the method, by the order of
// the dialog's choices (0 shift the cells down or up: the selected series
// only; 1 shift the cells right or left; 2 entire rows: every series of a
// group; 3 entire columns), the count as typed (at most 7 characters; the
// caller reads it) and the label of the first observation or row, which
// the dialog only shows.
struct InsertDeleteObsRequest {
    int method = 0;
    std::string countText;
    std::string startLabel;
};
enum InsertDeleteMethodCode { kInsDelShiftCells = 0, kInsDelShiftAcross = 1, kInsDelEntireRows = 2, kInsDelEntireColumns = 3 };

// Kinds of a new series chosen in the create dialog: -1 keep the corrected
// text (add it as a name or expression), 0 numeric, 1 numeric holding
// dates, 2 alpha.
enum NewSeriesKind { kNewSeriesKeepText = -1, kNewSeriesNumeric = 0, kNewSeriesDates = 1, kNewSeriesAlpha = 2 };

struct TableDialogAccess {
    // "SERIES_SORT": the series' sort code (key * 2 + ascending) in and out.
    // 1 after OK.
    int (*SeriesSortDialog)(const char* seriesName, int* code) = nullptr;
    // "GROUP_SORT": the keys in and out over the members' names. 1 after OK.
    int (*GroupSortDialog)(const std::vector<std::string>& members, GroupSortKeys* keys) = nullptr;
    // "TAB_FILESAVE": the settings in and out. 1 after OK.
    int (*TableFileSaveDialog)(TableFileSaveSettings* settings) = nullptr;
    // "TAB_CELLCOMMENT": the comment in and out (at most 256 characters).
    // 1 after OK.
    int (*CellCommentDialog)(std::string* text) = nullptr;
    // "TAB_GRP_NEWSER" or "TAB_GRP_INVLD_NAME": the kind of series to make
    // for a text that names nothing, and the corrected text. 1 after OK, 2
    // Cancel, 6663 Cancel All.
    int (*NewSeriesDialog)(const char* templateName, std::string* text, int* kind) = nullptr;
    // "GROUP_INSERTSERIES": the names or expressions to insert into a
    // group view, separated by blanks. 1 after OK.
    int (*InsertSeriesDialog)(std::string* text) = nullptr;
    // "SERIES_INSERTOBS", "SERIES_DELETEOBS" (one series, or whole rows of
    // a group), "GROUP_INSERTOBS", "GROUP_DELETEOBS" (selected series of a
    // group), "TABLE_INSERTCELLS", "TABLE_DELETECELLS", "TABLE_DELETEROWS"
    // (cells, rows or columns of a table): the request in and out. 1 after
    // OK.
    int (*InsertDeleteObsDialog)(const char* templateName, InsertDeleteObsRequest* request) = nullptr;
    // "TAB_GRS_ENTRY": a member's rows of the group's formatted table.
    // 1 after OK, with the record edited.
    int (*ReportRowDialog)(GroupMemberRowSpec* row) = nullptr;
    // "TAB_GRS_TABLE": the settings of the whole table. 1 after OK.
    int (*ReportTableDialog)(GroupReportSpec* spec) = nullptr;
};
void RegisterTableDialogAccess(const TableDialogAccess& access);
const TableDialogAccess& GetTableDialogAccess();
