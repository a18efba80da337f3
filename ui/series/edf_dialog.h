// The dialog of the EDF test view of series: the distribution, its three
// parameter texts (blank to estimate) and the settings of the fit.
#pragma once

// The template "EDF Test" and the hook through which the view runs it.
void RegisterEdfDialogWithTheKit();
