// The dialogs of pool objects: the series list prompt, the descriptive
// statistics dialog (DESCRIBE), the statistic series dialog (MAKESTATS)
// and the omitted variables test dialog.
#pragma once

// Control ids of the statistics dialogs.
constexpr int kPoolBalancedRadio = 953;
constexpr int kPoolSeriesEdit = 954;
constexpr int kPoolStackedRadio = 955;
constexpr int kPoolMeansRemovedRadio = 956;
constexpr int kPoolCrossSpecificRadio = 957;
constexpr int kPoolIndividualRadio = 958;
constexpr int kPoolCommonRadio = 959;
constexpr int kPoolPeriodSpecificRadio = 960;
// The statistic checks of MAKESTATS, in the order of the statistic series.
constexpr int kPoolStatisticChecks[10] = {351, 343, 344, 345, 352, 346, 348, 347, 350, 349};
// The edits of the omitted variables test.
constexpr int kPoolOmitCommonEdit = 935;
constexpr int kPoolOmitCrossEdit = 936;
constexpr int kPoolOmitPeriodEdit = 937;

// Registers the dialogs' runners (their templates are
// templates/pool_dialogs.dlg).
void RegisterPoolDialogsWithTheKit();
