// The one way a library below the window kit asks the user something: it
// names a dialog (or property sheet) template and hands over a typed record
// that the dialog edits in place. The kit registers the host once at its
// start-up and keeps the runner of each template it shows; without a host
// (a program, a test without the kit) and for a template the host has no
// runner for, RunDialog answers kDialogUnavailable and the caller goes on as
// it does in a program.
//
// A record is a struct of its own per dialog, declared beside the code that
// asks, derived from DialogRecord so that the runner can check that it got
// the record its template edits:
//
//     struct WaldRestrictionRecord : DialogRecord { std::string text; };
//     WaldRestrictionRecord record;
//     record.text = typed;
//     if (RunDialog("EQ_TEST_WALD", record) == kDialogOk) typed = record.text;
//
// Names are string literals at the call, so that a table of every name the
// libraries ask for can be read from the sources and checked at start-up.
#pragma once

#include <string>

// What RunDialog and RunSheet answer.
constexpr int kDialogCancel = 0;
constexpr int kDialogOk = 1;
constexpr int kDialogUnavailable = -1;

// The base of every dialog's record; runners downcast to the record their
// template edits.
struct DialogRecord {
    DialogRecord() = default;
    DialogRecord(const DialogRecord&) = default;
    DialogRecord& operator=(const DialogRecord&) = default;
    virtual ~DialogRecord() = default;
};

// A record for dialogs that edit nothing (a message, a run-to-its-end
// manager): the code the runner answers is the whole result.
struct EmptyDialogRecord : DialogRecord {};

// The record of a message box template ("MSG_ERROR", "MSG_EXCLAMATION",
// "MSG_QUESTION_YN", ...): its text, and whether the windows behind are
// repainted after it closes. The runner answers the code of the button.
struct MessageRecord : DialogRecord {
    std::string text;
    bool repaintAfter = false;
};

// The records of the kit's lag prompt ("LagSpec"), which several views
// share. A lag count: the value offered; OK on a non-empty entry writes the
// entered value, an empty entry answers as Cancel does.
struct LagCountRecord : DialogRecord {
    int value = 0;
};
// Lags as text (a correlogram's "1 4" or "12"): the text offered, at most
// limit characters; OK writes the text as typed.
struct LagTextRecord : DialogRecord {
    std::string text;
    int limit = 0;
};

struct DialogHost {
    // Runs the dialog of the template over the record: kDialogOk (or the
    // dialog's own positive code) when it closed with its record edited,
    // kDialogCancel on Cancel, kDialogUnavailable when there is no runner
    // for the name.
    int (*RunDialog)(const char* name, DialogRecord& record) = nullptr;
    // The same for a property sheet of that name.
    int (*RunSheet)(const char* name, DialogRecord& record) = nullptr;
    // Whether a runner of that name (dialog or sheet) is registered.
    bool (*HasDialog)(const char* name) = nullptr;
};
void RegisterDialogHost(const DialogHost& host);
const DialogHost& GetDialogHost();

// The host's answers, kDialogUnavailable (or false) without a host.
int RunDialog(const char* name, DialogRecord& record);
int RunSheet(const char* name, DialogRecord& record);
bool HasDialog(const char* name);
