// What an interactive heteroskedasticity test needs of the window kit
// above this library: the test dialog (with its custom-test wizard) over
// the test's specification. The kit registers it at its start-up; without
// it a test asked for without regressors runs on the equation's own
// regressors, as a program does.
#pragma once

class Equation;
struct HetTestSpec;

struct HetTestDialogAccess {
    // Runs the dialog over the specification: 1 when OK wrote the type,
    // lag count, cross-terms choice and regressor text into it, 0 on
    // Cancel.
    int (*Run)(Equation& equation, HetTestSpec& spec) = nullptr;
};
void RegisterHetTestDialogAccess(const HetTestDialogAccess& access);
const HetTestDialogAccess& GetHetTestDialogAccess();
