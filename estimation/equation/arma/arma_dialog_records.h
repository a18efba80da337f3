// The record of the ARMA structure view's dialog ("EQ_ARMADLG_VIEWS"), run
// through the dialog host when the view is typed without options: it
// chooses the diagnostic and its settings. Without the window kit (and in a
// program) the view's defaults hold.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

struct ArmaDialogData : DialogRecord {
    std::string horizonText;    // 31 characters at most
    int graph = 1;              // display as a graph
    int table = 0;              // display as a table
    std::string impulseText;    // 63 characters at most
    int oneStandardDeviation = 1;
    int userImpulse = 0;
    int diagnostic = 0;         // 0 roots, 1 correlogram, 2 impulse response
};
