// The dialogs of the spreadsheet views and tables: the sort order of a
// series ("SERIES_SORT") and of a group ("GROUP_SORT"), the table file save
// options ("TAB_FILESAVE"), the cell comment ("TAB_CELLCOMMENT") and the
// kind of a new series in a group ("TAB_GRP_NEWSER", "TAB_GRP_INVLD_NAME")
// and the insert and delete of observations ("SERIES_INSERTOBS",
// "SERIES_DELETEOBS", "GROUP_INSERTOBS", "GROUP_DELETEOBS").
// They reach the views through the output library's TableDialogAccess.
#pragma once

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
constexpr int kNewSeriesNumericRadio = 1241;
constexpr int kNewSeriesDatesRadio = 1242;
constexpr int kNewSeriesAlphaRadio = 1243;
constexpr int kNewSeriesNameEdit = 1244;
constexpr int kInsertSeriesEdit = 1251;
constexpr int kInsDelStartEdit = 1261;
constexpr int kInsDelCountEdit = 1262;
constexpr int kInsDelSelectedRadio = 1263;
constexpr int kInsDelEntireRowRadio = 1264;
constexpr int kCancelAllButton = 6663;

// The longest cell comment.
constexpr int kCellCommentLimit = 256;

// Registers the templates and the output library's hook.
void RegisterTableViewDialogsWithTheKit();
