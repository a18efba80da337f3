// The records of the interactive residual tests' dialogs, run through the
// dialog host: the heteroskedasticity test dialog ("EQ_TEST_HET", with its
// custom-test wizard) over the test's specification, and the lag dialog
// ("LagSpec") of the serial correlation test. Without the window kit a
// heteroskedasticity test asked for without regressors runs on the
// equation's own regressors, and the serial correlation test without a lag
// count uses 2 lags, as a program does.
#pragma once

#include "core/objects/dialog_host.h"

class Equation;
struct HetTestSpec;

struct HetTestDialogRecord : DialogRecord {
    HetTestDialogRecord(Equation& tested, HetTestSpec& edited) : equation(tested), spec(edited) {}
    Equation& equation;  // not owned; the dialog and its wizard read its regressors
    HetTestSpec& spec;   // not owned; OK writes the type, lag count, cross terms and regressor text
};

