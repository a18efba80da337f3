// The hook of the state-space selection dialogs (the output type and names
// of MAKESIGNALS, MAKESTATES and the signal and state graph views), shown
// by the interface library.
#pragma once

#include "estimation/statespace/ss_output_selection.h"

// RunSelectDialog shows the template ("SS_SignalSelect", "SS_StateSelect",
// "SS_SignalSelectGraph" or "SS_StateSelectGraph") over a copy of the
// selection: 1 on OK (the selection edited), 0 on Cancel or when no dialog
// can be shown.
struct SSSelectDialogAccess {
    int (*RunSelectDialog)(const char* templateName, SSOutputSelection& selection) = nullptr;
};
void RegisterSSSelectDialogAccess(const SSSelectDialogAccess& access);
const SSSelectDialogAccess& GetSSSelectDialogAccess();
