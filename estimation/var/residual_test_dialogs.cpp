// The record helpers of the residual dialogs.
#include "estimation/var/residual_test_dialogs.h"

#include <cstdio>
#include <cstdlib>

// Turns display and residual-type codes into the flags of a correlogram record, reads its lag text
// back as a number and runs the lag prompt. Flags are set here but not cleared, so a record must
// arrive zeroed for one choice per group to hold.
void InitCorrelogramDialogRecord(CorrelogramDialogRecord& record, int display, int lags, bool withType,
                                 int typeCode) {
    std::snprintf(record.lags, sizeof record.lags, "%d", lags);
    if (display == 0) record.byLag = 1;
    else if (display == 1) record.byVariable = 1;
    else record.graph = 1;
    if (!withType) return;
    if (typeCode == 0) record.cholesky = 1;
    else if (typeCode == 1) record.sqrtCovariance = 1;
    else if (typeCode == 2) record.sqrtCorrelation = 1;
    else record.ordinary = 1;
}

int CorrelogramDialogLags(const CorrelogramDialogRecord& record) { return std::atoi(record.lags); }

bool PromptLagCount(int& lags) {
    LagCountRecord record;
    record.value = lags;
    if (RunDialog("LagSpec", record) != kDialogOk) return false;
    lags = record.value;
    return true;
}
