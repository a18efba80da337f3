// Start-up of the statistics library: the registration of the statistical
// views of series and groups.
#include "stats/stats_startup.h"

#include "data/series/series.h"
#include "data/series/statistical_view_access.h"
#include "stats/edf_test_view.h"
#include "stats/statistical_views.h"

void StartStats() {
    StatisticalViewAccess access{MakeSeriesStatisticalView, MakeGroupStatisticalView, ApplyStatisticalViewOptions,
                                 MakeStatisticalViewWithOptions};
    access.MakeSeriesOptionView = [](series* shown, int viewCode, const OptionList& options) -> viewObject* {
        return viewCode == kSeriesViewEdfTest ? MakeEdfTestView(shown, options) : nullptr;
    };
    RegisterStatisticalViewAccess(access);
}
