// What the interactive residual tests need of the window kit above this
// library: the heteroskedasticity test dialog (with its custom-test
// wizard) over the test's specification, and the lag dialog of the serial
// correlation test. The kit registers them at its start-up; without them a
// heteroskedasticity test asked for without regressors runs on the
// equation's own regressors, and the serial correlation test without a lag
// count uses 2 lags, as a program does.
#pragma once

class Equation;
struct HetTestSpec;

struct HetTestDialogAccess {
    // Runs the dialog over the specification: 1 when OK wrote the type,
    // lag count, cross-terms choice and regressor text into it, 0 on
    // Cancel.
    int (*Run)(Equation& equation, HetTestSpec& spec) = nullptr;
    // Asks for a lag count starting from the value: 1 with the entered
    // value on OK, 0 on Cancel or an empty entry.
    int (*PromptLags)(int& value) = nullptr;
};
void RegisterHetTestDialogAccess(const HetTestDialogAccess& access);
const HetTestDialogAccess& GetHetTestDialogAccess();
