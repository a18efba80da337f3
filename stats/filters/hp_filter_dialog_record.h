// The transfer record of the Hodrick-Prescott filter dialog
// ("SERIES_HPFILTER", run through the dialog host: OK edits the record).
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

struct HPFilterDialogRecord : DialogRecord {
    std::string trendName;   // 24 characters at most
    std::string cycleName;   // 24
    std::string lambdaText;  // 32
    std::string powerText;   // 32
    int periodsPerYear = 4;  // of the page, for the power rule
};
