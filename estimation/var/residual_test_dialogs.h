// The records of the residual correlogram and normality dialogs, and the
// hook through which the window kit runs them and the lag prompt.
#pragma once

class VAR;

// Cleared to zeros by the callers before they fill it. lags is the lag
// count as decimal text of at most 5 characters.
struct CorrelogramDialogRecord {
    int graph = 0;
    int byLag = 0;
    int byVariable = 0;
    int ordinary = 0;
    int cholesky = 0;
    int sqrtCorrelation = 0;
    int sqrtCovariance = 0;
    char lags[6] = {};
};

// Exactly one flag set: Cholesky, correlation, covariance, structural.
struct NormalityDialogRecord {
    int cholesky = 0;
    int correlation = 0;
    int covariance = 0;
    int structural = 0;
};

// Writes the lags in decimal; display 0 sets byLag, 1 byVariable, any
// other value graph; a residual-type code (when withType) sets cholesky
// for 0, sqrtCovariance for 1, sqrtCorrelation for 2 and ordinary for any
// other value.
void InitCorrelogramDialogRecord(CorrelogramDialogRecord& record, int display, int lags, bool withType,
                                 int typeCode);
// The lag count of the record's text (C decimal conversion: 0 for text
// that is no number).
int CorrelogramDialogLags(const CorrelogramDialogRecord& record);

// Each runs its dialog modally and answers 1 on OK. templateName is
// "MRES_MultCorrelogram" or "SYS_MultCorrelogram" (residualType set);
// var is null for systems (no structural choice). Unregistered entries
// leave the views on their remembered settings.
struct ResidualDialogAccess {
    int (*RunMultCorrelDialog)(CorrelogramDialogRecord& record, const char* templateName, bool residualType) = nullptr;
    int (*RunMultJBeraDialog)(NormalityDialogRecord& record, const VAR* var) = nullptr;
    // The lag prompt of the portmanteau and LM views: 1 on OK with value
    // changed.
    int (*PromptLags)(int& value) = nullptr;
};
void RegisterResidualDialogAccess(const ResidualDialogAccess& access);
const ResidualDialogAccess& GetResidualDialogAccess();
