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

// The one-line question of the nested tests: the variables to add or
// remove ("EQ_TEST_OMIT_VAR") or the number of fitted terms of RESET
// ("EQ_TEST_RESET"), asked when the command gave none and a dialog may
// open; OK writes the edited text.
struct TestVariablesRecord : DialogRecord {
    std::string text;
};
