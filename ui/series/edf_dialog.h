// The dialog of the EDF test view of series: the distribution, its three
// parameter texts (blank to estimate) and the settings of the fit.
#pragma once

// The template "EDF Test" and the runner through which the view asks for it.
void RegisterEdfDialogWithTheKit();
