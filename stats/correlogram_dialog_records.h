// The records of the small dialogs that ask for the settings of the
// correlograms and the Granger tests when their view is typed without
// options, run through the dialog host; the equation's residual
// correlogram asks the lag dialog too.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

// "SERIES_IDENT": the difference order (0 level, 1, 2) as a radio and the
// lag text (up to 5 characters); OK edits both.
struct CorrelogramIdentRecord : DialogRecord {
    int differenceOrder = 0;
    std::string lagText;
};

// The cross correlogram and the Granger test ask their lags with the kit's
// lag prompt "LagSpec" over a LagTextRecord (core/objects/dialog_host.h).

// A lag text as a whole number; a text that is no number gives 0.
int LagTextValue(const std::string& text);
