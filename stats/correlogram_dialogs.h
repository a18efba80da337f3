// The small dialogs that ask for the settings of the correlograms and the
// Granger tests when their view is typed without options: the window kit
// shows them through this hook.
#pragma once

#include <string>

struct CorrelogramDialogAccess {
    // "SERIES_IDENT": the difference order (0 level, 1, 2) as a radio and
    // the lag text (up to 5 characters). 1 on OK with both edited.
    int (*RunIdentDialog)(int* differenceOrder, std::string* lagText) = nullptr;
    // "LagSpec": the lag text alone (up to textLimit characters). 1 on OK.
    int (*RunLagDialog)(std::string* lagText, int textLimit) = nullptr;
};
void RegisterCorrelogramDialogAccess(const CorrelogramDialogAccess& access);
const CorrelogramDialogAccess& GetCorrelogramDialogAccess();

// A lag text as a whole number; a text that is no number gives 0.
int LagTextValue(const std::string& text);
