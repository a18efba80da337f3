// The record of the state-space selection dialogs (the output type and
// names of MAKESIGNALS, MAKESTATES and the signal and state graph views),
// run through the dialog host: "SS_SignalSelect", "SS_StateSelect",
// "SS_SignalSelectGraph" and "SS_StateSelectGraph".
#pragma once

#include "core/objects/dialog_host.h"
#include "estimation/statespace/ss_output_selection.h"

// The selection the dialog edits, which keeps the edits only on OK; the
// dialog answers 0 on Cancel or when its template cannot be shown.
struct SSSelectDialogRecord : DialogRecord {
    explicit SSSelectDialogRecord(SSOutputSelection& edited) : selection(edited) {}
    SSOutputSelection& selection;
};
