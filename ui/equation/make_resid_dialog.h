// The dialog of MAKERESIDS: the kind of residuals (those the equation has
// not are disabled) and the name of the series.
#pragma once

// Control ids of the dialog.
constexpr int kMakeResidOrdinaryRadio = 1330;
constexpr int kMakeResidStandardizedRadio = 1331;
constexpr int kMakeResidGeneralizedRadio = 1332;
constexpr int kMakeResidNameEdit = 1333;

// Registers the dialog's runner.
void RegisterMakeResidDialogWithTheKit();
