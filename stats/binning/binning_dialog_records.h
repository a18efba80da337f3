// The records of the dialogs of CLASSIFY ("SERIES_CLASSIFY") and STATBY
// ("STAT_ByGroup"), which the window kit shows through the dialog host,
// asked where a command may show a dialog when the command was typed
// without options or with options that do not validate. Without the dialogs
// the typed command stands alone.
//
// OK edits the record (the dialog stays open, its reason in the status bar,
// while the record does not validate; the command asks again until it
// does); Cancel leaves it as it was.
#pragma once

#include "core/objects/dialog_host.h"
#include "numerics/kernels/kernel_functions.h"

class ByStatOptions;
class ClassifyOptTrans;

struct ClassifyDialogRecord : DialogRecord {
    explicit ClassifyDialogRecord(ClassifyOptTrans& edited) : options(edited) {}
    ClassifyOptTrans& options;
};

// STATBY's record and its quantile method, which the dialog's Options
// button edits.
struct StatByDialogRecord : DialogRecord {
    StatByDialogRecord(ByStatOptions& edited, QuantileMethodSpec& editedMethod)
        : options(edited), method(editedMethod) {}
    ByStatOptions& options;
    QuantileMethodSpec& method;
};
