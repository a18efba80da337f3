// What estimating an equation by hand needs of the window kit above this
// library: the estimation sheet ("Equation Estimation", run through the
// dialog host over the record below) and the busy cursor (the hook of
// edited_text_access.h). The kit registers both at its start-up; without
// the sheet the estimation refuses clearly.
#pragma once

#include "core/objects/dialog_host.h"

class Equation;

// The estimation sheet's record: the runner answers kDialogOk when OK wrote
// the sheet's method, texts and options into the equation (an error of the
// check that follows may be pending), kDialogCancel on Cancel or when the
// sheet could not open (its error pending).
struct EstimationDialogRecord : DialogRecord {
    explicit EstimationDialogRecord(Equation& estimated) : equation(estimated) {}
    Equation& equation;  // not owned
};
