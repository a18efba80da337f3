// The dialogs of the spreadsheet views and tables: the sort order of a
// series ("SERIES_SORT") and of a group ("GROUP_SORT"), the table file save
// options ("TAB_FILESAVE"), the cell comment ("TAB_CELLCOMMENT") and the
// kind of a new series in a group ("TAB_GRP_NEWSER", "TAB_GRP_INVLD_NAME"),
// the series to insert into a group ("GROUP_INSERTSERIES") and the insert
// and delete of observations, cells, rows and columns ("SERIES_INSERTOBS",
// "SERIES_DELETEOBS", "GROUP_INSERTOBS", "GROUP_DELETEOBS",
// "TABLE_INSERTCELLS", "TABLE_DELETECELLS", "TABLE_DELETEROWS").
// The views and tables ask for them through the dialog host; their
// templates are templates/table_view_dialogs.dlg.
#pragma once

#include "core/objects/dialog_host.h"

// Control ids.
constexpr int kSortKeyCombo = 1201;
constexpr int kSortDirectionCombo = 1202;
// The group's three keys: key combo n at 1211 + 2n, its direction beside it.
constexpr int kGroupSortKeyCombo = 1211;
constexpr int kGroupSortDirectionCombo = 1212;
constexpr int kTableSaveTypeCombo = 1221;
constexpr int kTableSavePathEdit = 1222;
constexpr int kTableSaveBrowseButton = 1223;
constexpr int kTableSaveRangeCombo = 1224;
constexpr int kTableSaveNumberCombo = 1225;
constexpr int kTableSaveScaleEdit = 1226;
constexpr int kTableSaveScaleLabel = 1227;
constexpr int kTableSavePercentLabel = 1228;
constexpr int kTableSaveNaEdit = 1229;
constexpr int kCommentEdit = 1231;
// The kind of a new series: radio group 6250, its three buttons in order.
constexpr int kNewSeriesNumericRadio = 6250;
constexpr int kNewSeriesDatesRadio = 6251;
constexpr int kNewSeriesAlphaRadio = 6252;
constexpr int kNewSeriesNameEdit = 6474;
constexpr int kNewSeriesNameLimit = 127;
constexpr int kInsertSeriesEdit = 1000;
// Insert and delete: the count edit, the start label and the method's
// radio group 6464 (its four buttons in the order of the method codes).
constexpr int kInsDelCountEdit = 6463;
constexpr int kInsDelCountLimit = 7;
constexpr int kInsDelStartLabel = 6471;
constexpr int kInsDelMethodRadio = 6464;
constexpr int kInsDelMethodCount = 4;
constexpr int kCancelAllButton = 6663;

// The longest cell comment.
constexpr int kCellCommentLimit = 256;

// Registers the runners, with those of the group report's dialogs.
void RegisterTableViewDialogsWithTheKit();

// The runner of "GROUP_SORT", the name under which both the sort of a
// group's view and the sort of a graph's observations are asked for: it
// runs the dialog of the record it is handed (a GroupSortRecord: the
// group's, over the template "GROUP_SORT"; a GraphSortRecord: the graph's,
// over its own template).
int RunSortOrderDialog(const char* name, DialogRecord& record);
