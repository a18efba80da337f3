// What MAKEGARCH needs of the window kit above this library: the dialog
// that names the series it makes. The kit registers it at its start-up;
// without it (and in a program) the typed names or the free names hold.
#pragma once

#include <string>

// The names of the series MAKEGARCH makes, also the data of its dialog.
struct MakeGarchRecord {
    std::string varianceName;   // 24 characters at most
    std::string permanentName;  // 24 characters at most
    int component = 0;          // the component model: the permanent name may be edited
};

struct GarchDialogAccess {
    // "Make GARCH Variance" over the record: 1 when OK wrote it back, 0 on
    // Cancel.
    int (*EditMakeGarch)(MakeGarchRecord& record) = nullptr;
};
void RegisterGarchDialogAccess(const GarchDialogAccess& access);
const GarchDialogAccess& GetGarchDialogAccess();
