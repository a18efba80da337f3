// The records of the breakpoint tests' dialogs, run through the dialog
// host: the Chow dialog ("EQ_TEST_CHOW_CONST", "EQ_TEST_CHOW_VARY") over a
// BreakpointSpec and the Quandt-Andrews dialog ("EQ_TEST_QUANDT_CONST",
// "EQ_TEST_QUANDT_VARY") over a QuandtSpec; between two runs of a dialog
// the test says "Invalid Specification" in "MSG_ERROR". Without the window
// kit a test uses the text it was given, as a program does.
//
// A runner answers kDialogOk when OK wrote the record, kDialogCancel on
// Cancel, and kDialogUnavailable when the dialog could not run (its error
// pending).
#pragma once

#include "core/objects/dialog_host.h"

struct BreakpointSpec;
struct QuandtSpec;

struct ChowDialogRecord : DialogRecord {
    explicit ChowDialogRecord(BreakpointSpec& edited) : spec(edited) {}
    BreakpointSpec& spec;  // not owned; OK writes the breakpoints and the varying regressors
};

struct QuandtDialogRecord : DialogRecord {
    explicit QuandtDialogRecord(QuandtSpec& edited) : spec(edited) {}
    QuandtSpec& spec;  // not owned; OK writes the trimming, the names and the varying regressors
};

// A message between two runs of a dialog, in the kit's error box.
inline void ShowBreakpointMessage(const char* text) {
    MessageRecord message;
    message.text = text;
    RunDialog("MSG_ERROR", message);
}
