// The record that the "SVAR Options" sheet edits and the hook through
// which the window kit runs the sheet.
#pragma once

class VAR;

// Zeroed, filled from the structural settings, edited by the sheet and
// read back on OK. Texts are fixed buffers including their terminating
// null.
struct SvarDialogRecord {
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
};

// The "SVAR Options" sheet on its record and the VAR's structural
// results' restriction type (0 without results): 1 on OK.
struct SvarDialogAccess {
    int (*RunSvarSheet)(SvarDialogRecord& record, VAR& var, int restrictionType) = nullptr;
};
void RegisterSvarDialogAccess(const SvarDialogAccess& access);
const SvarDialogAccess& GetSvarDialogAccess();
