// The state-space selection dialogs "SS_SignalSelect", "SS_StateSelect",
// "SS_SignalSelectGraph" and "SS_StateSelectGraph": one output type among
// twelve radio buttons and, for the procedures, the output names.
#pragma once

// The twelve choices in the selection's order (pred ... stddisturb), then
// the names edit.
constexpr int kSSSelectFirstChoice = 785, kSSSelectNames = 797;

// Registers the runner of the four dialogs (their templates are
// templates/ss_select_dialog.dlg).
void RegisterSSSelectDialogWithTheKit();
