// The kit's side of the dialog host: the runner of each dialog and property
// sheet template that the libraries below ask for by name. Each part of the
// kit registers its runners once at start-up; the host that StartUi
// registers looks them up by name (without regard to case).
//
//     int EditRestrictions(WaldRestrictionRecord& record);
//     RegisterDialogRunner("EQ_TEST_WALD", TypedRunner<WaldRestrictionRecord, EditRestrictions>);
#pragma once

#include <cassert>

#include "core/objects/dialog_host.h"

// A runner gets the name it was asked for, so that one runner can serve
// several templates of one shape (the one-line edits, the message boxes).
using DialogRunner = int (*)(const char* name, DialogRecord& record);

// Registers the runner of a dialog or of a property sheet; a name has one
// runner, and a second registration of it is a programmer error.
void RegisterDialogRunner(const char* name, DialogRunner runner);
void RegisterSheetRunner(const char* name, DialogRunner runner);

// Registers the kit's host with the libraries (done by StartUi).
void RegisterKitDialogHost();

// The record a runner was handed, as the type its template edits; a record
// of another type is a programmer error.
template <class Record>
Record* RecordOfType(DialogRecord& record) {
    auto* typed = dynamic_cast<Record*>(&record);
    assert(typed && "a dialog was asked for with a record of another type");
    return typed;
}

// A runner over the record type its template edits.
template <class Record, int (*Run)(Record&)>
int TypedRunner(const char*, DialogRecord& record) {
    Record* typed = RecordOfType<Record>(record);
    return typed ? Run(*typed) : kDialogUnavailable;
}

// The same for a runner that serves several names.
template <class Record, int (*Run)(const char* name, Record&)>
int NamedRunner(const char* name, DialogRecord& record) {
    Record* typed = RecordOfType<Record>(record);
    return typed ? Run(name, *typed) : kDialogUnavailable;
}
