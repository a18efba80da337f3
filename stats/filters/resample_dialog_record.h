// The transfer record of the resampling dialog ("STAT_BootStrap", run
// through the dialog host: OK edits the record).
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

struct ResampleDialogRecord : DialogRecord {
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
