// The record that the "Johansen Cointegration Test" sheet edits, which a
// COINT view without options hands to the sheet through the dialog host.
#pragma once

#include "core/objects/dialog_host.h"

class VAR;

// Zeroed, filled from the test's options, edited by the sheet and read
// back on OK. Texts are fixed buffers including their terminating null.
struct CointTestDialogRecord : DialogRecord {
    int trendChoice[5] = {};  // A, B, C, D, E
    int summarize = 0;
    char exogenous[128] = {};
    char lags[128] = {};
    int simulatedValues = 0;
    char size[16] = {};
    int osterwaldLenum = 0;
    int imposeRestrictions = 0;
    char restrictions[2400] = {};
    char maxIterations[16] = {};
    char convergence[16] = {};

    // What the sheet is shown with: its restriction page when restrictions
    // may be tested, and the VAR whose series that page's help names.
    bool withRestrictions = false;
    VAR* var = nullptr;
};
