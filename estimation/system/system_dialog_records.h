// The record of the "Make System" dialog ("POOL_TOSYS"), run through the
// dialog host over the pool-style lists from which a system's equations
// are generated; systems made from a group and pools' MAKESYSTEM ask it.
// Without the window kit the lists are taken as given.
#pragma once

#include "core/objects/dialog_host.h"

struct PoolEqTran;

struct MakeSystemDialogRecord : DialogRecord {
    explicit MakeSystemDialogRecord(PoolEqTran& edited) : settings(edited) {}
    // The lists the dialog edits; they stay unchanged unless OK.
    PoolEqTran& settings;
    // 1 the system form (a transformation of the dependent variables, no
    // fixed effects), 0 the pool form.
    int groupMode = 0;
};
