// The EDF test view of a series: whether its values over the current sample
// come from a hypothesised distribution whose parameters are given or
// estimated by maximum likelihood.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

class series;
class viewObject;
struct OptionList;

// The test options, read from the view's option list (TYPE=, P1= to P3=, S,
// B, SHOWOPTS, C=, M=) and shown in the dialog.
struct EDFOptions {
    std::string param[3];
    // Position in the dialog's list: 0 normal, 1 chi-square, 2 exponential,
    // 3 extreme max, 4 extreme min, 5 gamma, 6 logistic, 7 Pareto,
    // 8 uniform, 9 Weibull.
    int choice = 0;
    std::string convergence;
    std::string iterations;
    int showSettings = 0;
    int bhhh = 0;
    int userStart = 0;

    void Parse(const OptionList& options);
    // The kind code of the distribution classes for the choice; error 500
    // and 0 for a choice outside the list.
    int GetDistributionKind() const;
};

// The record of the view's dialog ("EDF_Test", run through the dialog
// host): OK edits the options, anything else (Cancel) ends the view with no
// table and no error. Without the dialog, and while a program runs, no
// dialog is shown.
struct EdfDialogRecord : DialogRecord {
    explicit EdfDialogRecord(EDFOptions& edited) : options(edited) {}
    EDFOptions& options;
};

// The view's table over the page's current sample, a new table owned by the
// caller; null with the error pending, or null with no error after Cancel.
viewObject* MakeEdfTestView(series* shown, const OptionList& options);
