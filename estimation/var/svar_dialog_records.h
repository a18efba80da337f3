// The record that the "SVAR Options" sheet edits, which a structural
// estimation without options hands to the sheet through the dialog host.
#pragma once

#include "core/objects/dialog_host.h"

class VAR;

// Zeroed, filled from the structural settings, edited by the sheet and
// read back on OK. Texts are fixed buffers including their terminating
// null.
struct SvarDialogRecord : DialogRecord {
    char restrictionText[3600] = {};
    char helpText[3600] = {};
    int byText = 0;
    int byMatrix = 0;
    int longRunPattern = 0;
    int shortRunPattern = 0;
    char aName[16] = {};
    char bName[16] = {};
    char lrName[16] = {};
    int normalizeSigns = 0;
    char maxIterations[16] = {};
    char convergence[16] = {};
    int startFixed = 0;
    int startCurrent = 0;
    int startUniform = 0;
    int startNormal = 0;
    char fixedStart[16] = {};

    // The VAR estimated and its structural results' restriction type (0
    // without results), which the restriction page starts from.
    VAR* var = nullptr;
    int restrictionType = 0;
};
