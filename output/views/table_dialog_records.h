// The records of the dialogs that the spreadsheet views and tables run
// through the dialog host: the sort order dialogs, the table file save
// dialog, the cell comment dialog, the choice of a new series' kind, the
// series to insert, the insert and delete of observations and the group's
// formatted table. Without the window kit (batch runs, tests of the views
// alone) each asks nothing and answers Cancel, so the caller keeps what it
// had; only the insert and delete of observations then goes on with the
// selection as it stands.
#pragma once

#include <string>
#include <vector>

#include "core/objects/dialog_host.h"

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

// Each record's dialog writes it back on OK and leaves it on Cancel.
//
// "SERIES_SORT": the series' sort code (key * 2 + ascending).
struct SeriesSortRecord : DialogRecord {
    std::string seriesName;
    int code = 0;
};
// "GROUP_SORT": the keys over the members' names.
struct GroupSortRecord : DialogRecord {
    std::vector<std::string> members;
    GroupSortKeys keys;
};
// "TAB_FILESAVE": the settings of the file.
struct TableFileSaveRecord : DialogRecord {
    TableFileSaveSettings settings;
};
// "TAB_CELLCOMMENT": the comment (at most 256 characters).
struct CellCommentRecord : DialogRecord {
    std::string text;
};
// "TAB_GRP_NEWSER" or "TAB_GRP_INVLD_NAME": the kind of series to make for
// a text that names nothing, and the corrected text. Besides kDialogOk and
// kDialogCancel the dialog answers 6663 for Cancel All.
struct NewSeriesRecord : DialogRecord {
    std::string text;
    int kind = kNewSeriesNumeric;
};
// "GROUP_INSERTSERIES": the names or expressions to insert into a group
// view, separated by blanks.
struct InsertSeriesRecord : DialogRecord {
    std::string text;
};
// "SERIES_INSERTOBS", "SERIES_DELETEOBS" (one series, or whole rows of a
// group), "GROUP_INSERTOBS", "GROUP_DELETEOBS" (selected series of a
// group), "TABLE_INSERTCELLS", "TABLE_DELETECELLS", "TABLE_DELETEROWS"
// (cells, rows or columns of a table): the request.
struct InsertDeleteObsRecord : DialogRecord {
    InsertDeleteObsRequest request;
};
// "TAB_GRS_ENTRY": a member's rows of the group's formatted table, edited
// in place.
struct ReportRowRecord : DialogRecord {
    GroupMemberRowSpec* row = nullptr;
};
// "TAB_GRS_TABLE": the settings of the whole table, edited in place.
struct ReportTableRecord : DialogRecord {
    GroupReportSpec* spec = nullptr;
};
