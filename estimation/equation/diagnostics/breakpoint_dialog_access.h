// What the breakpoint tests need of the window kit above this library: the
// Chow dialog over a BreakpointSpec and the Quandt-Andrews dialog over a
// QuandtSpec. The kit registers both at its start-up; without them a test
// uses the text it was given, as a program does.
#pragma once

class Equation;
struct BreakpointSpec;
struct QuandtSpec;

struct BreakpointDialogAccess {
    // Each runs its dialog with the template over the record: 1 when OK
    // wrote the record, 0 on Cancel, -1 when the dialog could not run (its
    // error pending).
    int (*RunChow)(Equation& equation, const char* templateName, BreakpointSpec& spec) = nullptr;
    int (*RunQuandt)(Equation& equation, const char* templateName, QuandtSpec& spec) = nullptr;
    // The message box between two runs of a dialog ("Invalid Specification").
    void (*ShowMessage)(const char* text) = nullptr;
};
void RegisterBreakpointDialogAccess(const BreakpointDialogAccess& access);
const BreakpointDialogAccess& GetBreakpointDialogAccess();
