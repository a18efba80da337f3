// The TRAMO/SEATS option sheet of series: its three pages and the entry
// dialogs of user regressors and outliers.
#pragma once

// Control ids of the pages and dialogs.
constexpr int kTramoBaseNameEdit = 3099;
constexpr int kTramoTransformationList = 3101;
constexpr int kTramoArimaList = 3102;
constexpr int kTramoOutlierList = 3104;
constexpr int kTramoEasterList = 3105;
constexpr int kTramoTradingDayList = 3106;
constexpr int kTramoArEdit = 3107;   // then MA 3108, D 3109, SAR 3110, SMA 3111, SD 3112
constexpr int kTramoSdEdit = 3112;
constexpr int kTramoHorizonEdit = 3113;
constexpr int kTramoRunSeatsCheck = 3114;
constexpr int kTramoSaveHatCheck = 3115;  // then LIN, POL, SA, TRD, IR, SF, CYC to 3122
constexpr int kTramoSignificantCheck = 3127;
constexpr int kTramoRegressorAdd = 3128;
constexpr int kTramoRegressorEdit = 3129;
constexpr int kTramoRegressorRemove = 3130;
constexpr int kTramoRegressorList = 3131;
constexpr int kTramoEntryNameEdit = 3132;
constexpr int kTramoEntryHolidayCheck = 3133;
constexpr int kTramoEntryAllocationList = 3134;
constexpr int kTramoEntryAllocationLabel = 3135;
constexpr int kTramoOutlierAdd = 3136;
constexpr int kTramoOutlierEdit = 3137;
constexpr int kTramoOutlierRemove = 3138;
constexpr int kTramoOutlierEntries = 3139;
constexpr int kTramoOutlierAllocationList = 3140;
constexpr int kTramoOutlierAllocationLabel = 3141;
constexpr int kTramoAdditiveRadio = 3142;
constexpr int kTramoInnovationRadio = 3143;
constexpr int kTramoTemporaryRadio = 3144;
constexpr int kTramoLevelShiftRadio = 3145;
constexpr int kTramoYearList = 3146;
constexpr int kTramoPeriodList = 3147;
constexpr int kTramoPeriodLabel = 3148;
constexpr int kTramoUserOutlierGroup = 3149;
constexpr int kTramoUserHolidayCheck = 3150;
constexpr int kTramoHolidaySeriesEdit = 3151;

// Registers the seasonal library's hook (the templates are
// templates/tramo_sheet.dlg).
void RegisterTramoSheetWithTheKit();
