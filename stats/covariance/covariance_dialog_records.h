// The record of the covariance analysis dialog, which the window kit builds
// over a several-statistic record: "STAT_COV_GROUP" for a group,
// "STAT_COV_MATRIX" for a matrix, run through the dialog host. Without the
// dialog the covariance view computes what it was given.
#pragma once

#include "core/objects/dialog_host.h"

class CovarMultiSpecTran;

// OK edits the specification, Cancel leaves it as it was.
struct CovarianceDialogRecord : DialogRecord {
    explicit CovarianceDialogRecord(CovarMultiSpecTran& edited) : spec(edited) {}
    CovarMultiSpecTran& spec;
};
