// The views of series that the output layer builds: the spreadsheet view of
// a numeric or alpha series, and that of a group of series. The output library registers it at start-up;
// until then a series has no spreadsheet and asking for one makes no view.
#pragma once

class series;
class series_list;
class viewObject;

struct SeriesViewAccess {
    // A new spreadsheet view over the series on the current page, owned by
    // the caller; null with an error pending.
    viewObject* (*MakeSpreadsheet)(series* shown) = nullptr;
    // The same for a group: a column for each member.
    viewObject* (*MakeGroupSpreadsheet)(series_list* shown) = nullptr;
    // The group's formatted table view (DTABLE).
    viewObject* (*MakeGroupReport)(series_list* shown) = nullptr;
};
void RegisterSeriesViewAccess(const SeriesViewAccess& access);
const SeriesViewAccess& GetSeriesViewAccess();
