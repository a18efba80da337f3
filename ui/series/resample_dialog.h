// The resampling dialog of series and groups.
#pragma once

// Control ids of the dialog.
constexpr int kResampleExcludeRadio = 3550;
constexpr int kResampleCopyRadio = 3551;
constexpr int kResampleWeightEdit = 3552;
constexpr int kResampleNamesEdit = 3553;
constexpr int kResampleInputEdit = 3554;
constexpr int kResampleOutputEdit = 3555;
constexpr int kResampleBlockEdit = 3556;
constexpr int kResampleIncludeRadio = 3557;
constexpr int kResampleWithoutReplacementCheck = 3558;

// Registers the dialog's runner (its template is templates/resample_dialog.dlg).
void RegisterResampleDialogWithTheKit();
