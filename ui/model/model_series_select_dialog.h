// The "Select Series" dialog of models: which variables and which of their
// series (actuals, scenario solutions, deviations; deterministic or
// stochastic statistics) the store, fetch and delete commands of the
// model's menu take.
#pragma once

// Control ids of the dialog.
constexpr int kSelectActualsCheck = 2400;
constexpr int kSelectActiveCheck = 2401;
constexpr int kSelectAlternateCheck = 2402;
constexpr int kSelectDeviationsCheck = 2403;
constexpr int kSelectNamesEdit = 2404;
constexpr int kSelectClassCombo = 2405;
constexpr int kSelectStatisticCombo = 2406;
constexpr int kSelectActiveCombo = 2410;
constexpr int kSelectAlternateCombo = 2411;
constexpr int kSelectAllRadio = 2416;
constexpr int kSelectListedRadio = 2417;

// Registers the dialog's entry in the model library's hook (its template is
// templates/model_series_select_dialog.dlg).
void RegisterModelSeriesSelectDialogWithTheKit();
