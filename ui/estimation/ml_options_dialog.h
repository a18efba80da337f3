// The maximum-likelihood estimation options dialog "ML_ADVEST" of
// likelihood and state-space objects.
#pragma once

// Control ids of the dialog.
constexpr int kMLSpeedRadio = 617;
constexpr int kMLAccuracyRadio = 618;
constexpr int kMLNumericOnlyCheck = 619;
constexpr int kMLBhhhRadio = 1710;
constexpr int kMLMarquardtRadio = 1711;
constexpr int kMLConvergenceEdit = 1712;
constexpr int kMLMaxIterationsEdit = 1713;
constexpr int kMLDisplaySettingsCheck = 1714;
constexpr int kMLSampleEdit = 1715;

// Registers the dialog's runner (its template is
// templates/ml_options_dialog.dlg).
void RegisterMLOptionsDialogWithTheKit();
