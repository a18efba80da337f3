// The band-pass filter dialog ("Frequency Filter") of series.
#pragma once

// Control ids of the dialog.
constexpr int kBandPassCycleEdit = 493;
constexpr int kBandPassHighEdit = 494;
constexpr int kBandPassLowEdit = 495;
constexpr int kBandPassLagEdit = 496;
constexpr int kBandPassI0Radio = 497;
constexpr int kBandPassI1Radio = 498;
constexpr int kBandPassTypeList = 499;
constexpr int kBandPassDetrendList = 500;
constexpr int kBandPassNonCyclicalEdit = 501;
constexpr int kBandPassLagGroup = 502;
constexpr int kBandPassOrderGroup = 503;
constexpr int kBandPassDetrendGroup = 504;
constexpr int kBandPassWeightEdit = 506;

// Registers the dialog's runner (its template is templates/band_pass_dialog.dlg).
void RegisterBandPassDialogWithTheKit();
