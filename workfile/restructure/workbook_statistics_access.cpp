// The registration of the workbook statistics view's provider.
#include "workfile/restructure/workbook_statistics_access.h"

namespace {

WorkbookStatisticsAccess statisticsAccess;

}  // namespace

void RegisterWorkbookStatistics(const WorkbookStatisticsAccess& access) { statisticsAccess = access; }
const WorkbookStatisticsAccess& GetWorkbookStatistics() { return statisticsAccess; }
