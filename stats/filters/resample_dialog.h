// The transfer record of the resampling dialog and the hook through which
// the window kit shows it.
#pragma once

#include <string>

struct ResampleDialogRecord {
    bool withoutReplacement = false;
    int naMode = 0;            // 0 include NAs in the draws, 1 exclude them, 2 exclude and copy NA rows
    std::string weightName;    // 16 characters at most
    std::string names = "*_B";  // 16
    std::string inputSample;   // 128
    std::string outputSample;  // 128
    std::string block = "1";   // 16

    // Include NAs, block 1, names "*_B" and both samples the page's
    // current one.
    void SetDefaults(const std::string& currentSample);
};

// The dialog, which the window kit provides: 1 on OK with the record
// changed, 0 otherwise. Unregistered, asking for it is error 80.
struct ResampleDialogAccess {
    int (*RunResampleDialog)(ResampleDialogRecord& record) = nullptr;
};
void RegisterResampleDialogAccess(const ResampleDialogAccess& access);
const ResampleDialogAccess& GetResampleDialogAccess();
