// What an interactive Wald test needs of the window kit above this
// library: the restriction dialog, the observation at which restrictions
// that read data are evaluated, and the message that a typed restriction
// did not parse. The kit registers them at its start-up; without them (and
// in a program) the test reads its text as typed and evaluates at the
// first observation of the sample.
#pragma once

#include <string>

struct WaldDialogAccess {
    // The "Wald Test" restriction dialog over the text: 1 when OK wrote the
    // edited text back, 0 on Cancel.
    int (*EditRestrictions)(std::string& text) = nullptr;
    // The "Observation" dialog over an observation label: 1 when OK wrote
    // the typed date or identifier back, 0 on Cancel.
    int (*AskObservation)(std::string& text) = nullptr;
    // The "Invalid specification" message after a failed parse.
    void (*ShowInvalidSpecification)() = nullptr;
};
void RegisterWaldDialogAccess(const WaldDialogAccess& access);
const WaldDialogAccess& GetWaldDialogAccess();
