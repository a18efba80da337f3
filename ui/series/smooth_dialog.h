// The exponential smoothing dialog of series.
#pragma once

// Control ids of the dialog.
constexpr int kSmoothSingleRadio = 460;
constexpr int kSmoothDoubleRadio = 461;
constexpr int kSmoothNoSeasonalRadio = 462;
constexpr int kSmoothAdditiveRadio = 463;
constexpr int kSmoothMultiplicativeRadio = 464;
constexpr int kSmoothAlphaEdit = 465;
constexpr int kSmoothBetaEdit = 466;
constexpr int kSmoothGammaEdit = 467;
constexpr int kSmoothCycleEdit = 468;
constexpr int kSmoothNameEdit = 469;
constexpr int kSmoothSampleEdit = 470;

// Registers the dialog's runner (its template is templates/smooth_dialog.dlg).
void RegisterSmoothDialogWithTheKit();
