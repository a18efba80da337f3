// The table views of the data objects that the output layer builds: the
// spreadsheet view of a numeric or alpha series and that of a group of
// series with the group's formatted table, and the editing table (value and
// label columns) and usage table (the series that use it) of a value map.
// The output library registers them at start-up; until then a series or a
// group has no spreadsheet (asking for one makes no view) and the value
// map's tables are not available yet.
#pragma once

class series;
class series_list;
class ValMap;
class viewObject;

struct TableViewAccess {
    // A new spreadsheet view over the series on the current page, owned by
    // the caller; null with an error pending.
    viewObject* (*MakeSpreadsheet)(series* shown) = nullptr;
    // The same for a group: a column for each member.
    viewObject* (*MakeGroupSpreadsheet)(series_list* shown) = nullptr;
    // The group's formatted table view (DTABLE).
    viewObject* (*MakeGroupReport)(series_list* shown) = nullptr;
    // The value map's tables.
    viewObject* (*MakeEditingTable)(ValMap* map) = nullptr;
    viewObject* (*MakeUsageTable)(ValMap* map) = nullptr;
};
void RegisterTableViewAccess(const TableViewAccess& access);
const TableViewAccess& GetTableViewAccess();

// The views that more than one caller asks for; null before the output
// layer registers them.
inline viewObject* MakeSpreadsheetView(series* shown) {
    auto make = GetTableViewAccess().MakeSpreadsheet;
    return make ? make(shown) : nullptr;
}
inline viewObject* MakeValueMapTable(ValMap* map) {
    auto make = GetTableViewAccess().MakeEditingTable;
    return make ? make(map) : nullptr;
}
