// What the ARMA structure view needs of the window kit above this library:
// the dialog that chooses the diagnostic and its settings when the view is
// typed without options. The kit registers it at its start-up; without it
// (and in a program) the view's defaults hold.
#pragma once

#include <string>

// The dialog's transfer record.
struct ArmaDialogData {
    std::string horizonText;    // 31 characters at most
    int graph = 1;              // display as a graph
    int table = 0;              // display as a table
    std::string impulseText;    // 63 characters at most
    int oneStandardDeviation = 1;
    int userImpulse = 0;
    int diagnostic = 0;         // 0 roots, 1 correlogram, 2 impulse response
};

struct ArmaDialogAccess {
    // "ARMA Diagnostic Views" over the record: 1 when OK wrote it back, 0
    // on Cancel.
    int (*EditArmaViews)(ArmaDialogData& data) = nullptr;
};
void RegisterArmaDialogAccess(const ArmaDialogAccess& access);
const ArmaDialogAccess& GetArmaDialogAccess();
