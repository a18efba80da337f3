// The record that the "Johansen Cointegration Test" sheet edits, its
// exchange with a test's options and the hook through which the window kit
// runs the sheet.
#pragma once

class VAR;

// Zeroed, filled from the test's options, edited by the sheet and read
// back on OK. Texts are fixed buffers including their terminating null.
struct CointTestDialogRecord {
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
};

// The sheet with its restriction page when restrictions may be tested: 1
// on OK.
struct CointTestDialogAccess {
    int (*RunCointTestSheet)(CointTestDialogRecord& record, bool withRestrictions, VAR& var) = nullptr;
};
void RegisterCointTestDialogAccess(const CointTestDialogAccess& access);
const CointTestDialogAccess& GetCointTestDialogAccess();
