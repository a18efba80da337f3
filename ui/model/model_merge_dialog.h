// The merge dialog of models: where the lines to merge come from (an
// object of the current page or a text file) and its name or path.
#pragma once

// Control ids of the dialog.
constexpr int kMergeObjectRadio = 730;
constexpr int kMergeEquationFileRadio = 731;
constexpr int kMergeModelFileRadio = 732;
constexpr int kMergeSystemFileRadio = 734;
constexpr int kMergeVarFileRadio = 735;
constexpr int kMergeTextFileRadio = 736;
constexpr int kMergeNameEdit = 737;

// Registers the dialog's entry in the model library's hook (its template is
// templates/model_merge_dialog.dlg).
void RegisterModelMergeDialogWithTheKit();
