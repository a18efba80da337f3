// How a workbook reaches its statistics view (view 15), a table that the
// output layer above this one builds: the page counts it needs are read
// from the workbook itself.
#pragma once

class viewObject;
class workbook;

struct WorkbookStatisticsAccess {
    // The statistics view of the workbook shown in its window (null), or,
    // with no window to show it, the new table (the caller owns it); null
    // with the error set when it cannot be made.
    viewObject* (*MakeStatisticsTable)(workbook* book) = nullptr;
    // The new table itself, shown nowhere (the caller owns it): the view
    // that SHOW and FREEZE of the workfile's statistics take.
    viewObject* (*BuildStatisticsTable)(workbook* book) = nullptr;
};
void RegisterWorkbookStatistics(const WorkbookStatisticsAccess& access);
const WorkbookStatisticsAccess& GetWorkbookStatistics();
