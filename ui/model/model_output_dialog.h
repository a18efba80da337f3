// The output dialog of models over a request: "Make Group/Table"
// (Mod_MakeGroup), "Make Graph" (Mod_MakeGraph) and "Open Series"
// (Mod_MakeOpen, the series types and the scenarios only).
#pragma once

// The controls beside those of the "Select Series" dialog.
constexpr int kOutputPercentCheck = 2414;
constexpr int kOutputBySeriesTypeRadio = 2412;
constexpr int kOutputByVariableRadio = 2413;
constexpr int kOutputEachOwnRadio = 2415;
constexpr int kOutputTransformCombo = 1602;
// The graph's sample ("Mod_MakeGraph" only).
constexpr int kOutputSampleEdit = 2409;

// Registers the dialog's entry of the model's hook (its templates are
// templates/model_output_dialog.dlg).
void RegisterModelOutputDialogWithTheKit();
