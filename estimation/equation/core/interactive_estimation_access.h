// What estimating an equation by hand needs of the window kit above this
// library: the estimation dialog and the busy cursor. The kit registers
// them at its start-up; without it the dialog refuses clearly.
#pragma once

class Equation;

struct InteractiveEstimationAccess {
    // Runs the estimation dialog over the equation: true when OK wrote the
    // dialog's method, texts and options into it (an error of the check
    // that follows may be pending), false on Cancel or when the dialog
    // could not open (its error pending). Default: false with "The
    // estimation dialog is not available yet".
    bool (*ShowEstimationDialog)(Equation& equation) = nullptr;
    // Pushes and pops the busy cursor around the estimation; default none.
    void (*BeginBusy)() = nullptr;
    void (*EndBusy)() = nullptr;
};
void RegisterInteractiveEstimationAccess(const InteractiveEstimationAccess& access);
const InteractiveEstimationAccess& GetInteractiveEstimationAccess();
