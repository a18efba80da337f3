// How a workbook reaches its statistics view (view 15), a table that the
// output layer above this one builds: the page counts it needs are read
// from the workbook itself.
#pragma once

class viewObject;
class workbook;

struct WorkbookStatisticsAccess {
    // A new statistics table of the workbook (the caller owns it), or null
    // with the error set.
    viewObject* (*MakeStatisticsTable)(workbook* book) = nullptr;
};
void RegisterWorkbookStatistics(const WorkbookStatisticsAccess& access);
const WorkbookStatisticsAccess& GetWorkbookStatistics();
