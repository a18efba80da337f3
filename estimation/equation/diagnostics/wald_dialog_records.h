// The records of the Wald test's dialogs, run through the dialog host: the
// restriction dialog ("EQ_TEST_WALD") over the typed restrictions, and the
// observation dialog ("SAMPLESINGLEOBS") that restrictions reading data are
// evaluated at, which the state space and system views ask with too.
// Without the window kit (and in a program) the test reads its text as
// typed and evaluates at the first observation of the sample.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

struct WaldRestrictionRecord : DialogRecord {
    // The restrictions, separated by commas; OK writes the edited text.
    std::string text;
};

struct ObservationRecord : DialogRecord {
    // An observation label; OK writes the typed date or identifier.
    std::string text;
};

// Whether the observation dialog can be asked.
inline bool CanAskObservation() { return HasDialog("SAMPLESINGLEOBS"); }

// The observation dialog over the label: true when OK wrote the typed date
// or identifier back, false on Cancel or without the dialog.
inline bool AskObservationLabel(std::string& text) {
    ObservationRecord record;
    record.text = text;
    if (RunDialog("SAMPLESINGLEOBS", record) != kDialogOk) return false;
    text = record.text;
    return true;
}
