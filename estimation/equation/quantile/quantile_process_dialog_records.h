// The record of the quantile process views' sheets, run through the dialog
// host under their captions ("Quantile Process", "Quantile Slope Equality
// Test", "Symmetric Quantiles Test"). Without the window kit a view uses
// the texts it was given, as a program does.
//
// A runner answers kDialogOk when OK wrote the options, kDialogCancel on
// Cancel, and kDialogUnavailable when the sheet could not run (its error
// pending).
#pragma once

#include "core/objects/dialog_host.h"

struct QregProcessOptions;

struct QregProcessSheetRecord : DialogRecord {
    QregProcessSheetRecord(QregProcessOptions& edited, double estimatedTau) : options(edited), tau(estimatedTau) {}
    QregProcessOptions& options;  // not owned; its view chooses the sheet's pages
    double tau;                   // the quantile the equation was estimated at
};
