// The record that the "VAR Specification" sheet edits, run through the
// dialog host, and its exchange with the VAR.
#pragma once

#include "core/objects/dialog_host.h"

class VAR;

// Zeroed, filled from the VAR, edited by the sheet and read back on OK.
// Texts are fixed buffers including their terminating null.
struct VarSpecDialogRecord : DialogRecord {
    int unrestrictedVar = 0;
    int vectorErrorCorrection = 0;
    char endogenous[1024] = {};
    char exogenous[256] = {};
    char lags[128] = {};
    char sample[512] = {};
    int trendCase[5] = {};  // the radios A to E
    char rank[6] = {};
    int imposeRestrictions = 0;
    char restrictions[2400] = {};
    char maximumIterations[16] = {};
    char convergence[16] = {};

    // The VAR specified, whose window owns the sheet.
    VAR* var = nullptr;
};

// The record from the VAR (texts in the display case, the trend radio of
// the trend case, the iteration settings or their defaults).
void FillSpecDialogRecord(const VAR& var, VarSpecDialogRecord& record);
// What an OK of the sheet must satisfy: a VEC names at least 2 series
// (error 998 "VEC specification requires at least 2 series.") and a rank r
// with 1 <= r < series (error 92). True when it does.
bool ValidateSpecDialogRecord(const VarSpecDialogRecord& record);
// Stores the record in the VAR (SetSpec); true without an error.
bool ApplySpecDialogRecord(VAR& var, const VarSpecDialogRecord& record);
// The rank check that the command shares with the sheet: error 92 unless
// 1 <= rank < the number of series.
bool CheckCointegratingRank(int rank, int seriesCount);
