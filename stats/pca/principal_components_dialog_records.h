// The records of the principal-components dialogs that the window kit
// builds, run through the dialog host: the "Principal Components" sheet of
// PCOMP and MAKEPCOMP and the eigen decomposition dialog of symmetric
// matrices ("STAT_EIGDECOMP_MAIN"). Without them the views compute what
// they were given.
#pragma once

#include "core/objects/dialog_host.h"

class PrCompTran;

// The sheet over the specification, its pages by the record's mode; OK
// edits the specification.
struct PrincipalComponentsSheetRecord : DialogRecord {
    explicit PrincipalComponentsSheetRecord(PrCompTran& edited) : spec(edited) {}
    PrCompTran& spec;
};

// The eigen decomposition dialog over the specification; OK edits it.
struct EigenDecompositionRecord : DialogRecord {
    explicit EigenDecompositionRecord(PrCompTran& edited) : spec(edited) {}
    PrCompTran& spec;
};
