// The Hodrick-Prescott filter dialog of series.
#pragma once

// Control ids of the dialog.
constexpr int kHPEditLambdaRadio = 475;
constexpr int kHPPowerLabel = 476;
constexpr int kHPSuggestTwoText = 477;
constexpr int kHPSuggestFourText = 478;
constexpr int kHPLambdaEdit = 482;
constexpr int kHPTrendEdit = 483;
constexpr int kHPCycleEdit = 484;
constexpr int kHPPowerEdit = 486;
constexpr int kHPPowerRuleRadio = 487;
constexpr int kHPPowerErrorText = 488;
constexpr int kHPOverflowErrorText = 489;

// Registers the dialog's runner (its template is templates/hp_filter_dialog.dlg).
void RegisterHPFilterDialogWithTheKit();
