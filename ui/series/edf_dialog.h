// The dialog of the EDF test view of series: the distribution, its three
// parameter texts (blank to estimate) and the settings of the fit.
#pragma once

// The runner through which the view asks for "EDF_Test" (its template is
// templates/edf_dialog.dlg).
void RegisterEdfDialogWithTheKit();
