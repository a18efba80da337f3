// The records of the residual correlogram and normality dialogs and of the
// lag prompt, run through the dialog host by the joint residual views of
// VARs and systems.
#pragma once

#include "core/objects/dialog_host.h"

class VAR;

// The record of "MRES_MultCorrelogram" and of "SYS_MultCorrelogram" (with
// the residual-type group). Cleared to zeros by the callers before they
// fill it. lags is the lag count as decimal text of at most 5 characters.
struct CorrelogramDialogRecord : DialogRecord {
    int graph = 0;
    int byLag = 0;
    int byVariable = 0;
    int ordinary = 0;
    int cholesky = 0;
    int sqrtCorrelation = 0;
    int sqrtCovariance = 0;
    char lags[6] = {};
    // Whether the residual-type choices are exchanged.
    bool residualType = false;
};

// The record of "MRES_MultJBera". Exactly one flag set: Cholesky,
// correlation, covariance, structural.
struct NormalityDialogRecord : DialogRecord {
    int cholesky = 0;
    int correlation = 0;
    int covariance = 0;
    int structural = 0;
    // The VAR whose structural factor may be chosen; null for systems,
    // which have none.
    const VAR* var = nullptr;
};

// The portmanteau and LM views ask their lag count with the kit's lag
// prompt "LagSpec" over a LagCountRecord (core/objects/dialog_host.h).

// Writes the lags in decimal; display 0 sets byLag, 1 byVariable, any
// other value graph; a residual-type code (when withType) sets cholesky
// for 0, sqrtCovariance for 1, sqrtCorrelation for 2 and ordinary for any
// other value.
void InitCorrelogramDialogRecord(CorrelogramDialogRecord& record, int display, int lags, bool withType,
                                 int typeCode);
// The lag count of the record's text (C decimal conversion: 0 for text
// that is no number).
int CorrelogramDialogLags(const CorrelogramDialogRecord& record);
// The lag prompt over the count: true when OK wrote the typed count back,
// false on Cancel or without the prompt.
bool PromptLagCount(int& lags);
