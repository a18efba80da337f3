// The factor options dialog of categorical graphs ("GR_BYFACTOROPTIONS"): per factor its binning, NA category, totals, order, labels and axis scales, and for the graph the shared elements and the legend.
#pragma once

struct ByCreateOpt;
class TBaseWindow;

// Control ids.
inline constexpr int kFactorList = 550;
inline constexpr int kFactorIncludeNA = 551;
inline constexpr int kFactorLabelCombo = 552;
inline constexpr int kFactorUniqueCombo = 553;
inline constexpr int kFactorLegendCombo = 554;
inline constexpr int kFactorTotalsCheck = 555;
inline constexpr int kFactorDisplayName = 556;
inline constexpr int kFactorScaleY = 557;
inline constexpr int kFactorScaleX = 558;
inline constexpr int kFactorOrderCombo = 559;
inline constexpr int kFactorBinTypeCombo = 561;
inline constexpr int kFactorBinsLabel = 565;
inline constexpr int kFactorBinsCombo = 566;
inline constexpr int kFactorNameCase = 568;
inline constexpr int kFactorValueCase = 569;

// Edits the options in place, each change at once; Cancel gives back the
// options as they were when the dialog opened. The statistic code (18 raw
// data) and the creation page's specific type index decide which controls
// show. The end code (1 OK, 2 Cancel).
int RunFactorOptionsDialog(TBaseWindow* owner, ByCreateOpt& options, int statistic, int typeIndex);
