// The transfer record of the band-pass filter dialog ("SERIES_BANDPASS_FILTER",
// run through the dialog host: OK edits the record) and the record the
// program remembers between runs.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

struct BandPassDialogRecord : DialogRecord {
    std::string cycleName;        // 24 characters at most
    std::string nonCyclicalName;  // 24
    std::string weightName;       // 24
    std::string highText = "0";   // 32
    std::string lowText = "0";    // 32
    std::string lagText = "0";    // 32
    int filterType = 0;           // list position 0 BK, 1 CFFIX, 2 CFASYM
    int detrending = 0;           // list position 0 .. 3
    int i0Button = 0;
    int i1Button = 1;
};

// The record of the last accepted dialog; it lives as long as the program.
BandPassDialogRecord& RememberedBandPassRecord();

// Fills a copy of the remembered record for a run: the names (the cycle
// name given, else the default one), and the run's periods ("%.1f") when
// the remembered low period reads below 2 or the high one not above it,
// and its lag when the remembered one reads as an integer below 1.
void FillBandPassDialogRecord(BandPassDialogRecord& record, const std::string& cycleName,
                              const std::string& nonCyclicalName, const std::string& weightName, double low,
                              double high, int lag);

// A dialog text read as a number: "NA" is NA, other text its leading
// decimal number, 0 when it has none.
double DialogNumber(const std::string& text);
