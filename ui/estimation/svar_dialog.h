// The "SVAR Options" sheet (pages Identifying Restrictions and
// Optimization Control) over its record.
#pragma once

struct SvarDialogRecord;
class VAR;

// Control ids.
enum SvarDialogControl : int {
    kSvarTextEdit = 3301,
    kSvarHelpEdit = 3302,
    kSvarTextRadio = 3303,
    kSvarMatrixRadio = 3304,
    kSvarLongRunRadio = 3305,
    kSvarShortRunRadio = 3306,
    kSvarANameEdit = 3307,
    kSvarBNameEdit = 3308,
    kSvarLrNameEdit = 3309,
    kSvarPatternGroup = 3310,
    kSvarNormalizeCheck = 3311,
    kSvarMaxIterationsEdit = 3313,
    kSvarStartCurrentRadio = 3314,
    kSvarConvergenceEdit = 3315,
    kSvarStartFixedRadio = 3316,
    kSvarStartUniformRadio = 3317,
    kSvarStartNormalRadio = 3318,
    kSvarImplicitAEdit = 3319,
    kSvarImplicitBEdit = 3320,
    kSvarFixedStartEdit = 3321,
    kSvarALabel = 3322,
    kSvarBLabel = 3323,
    kSvarLrLabel = 3324,
    kSvarTraceCheck = 3325,
};

// 1 on OK with the record written back, else the sheet's code. The sheet
// opens on the restriction type of the VAR's structural results (0 when
// there are none).
int RunSvarSheet(SvarDialogRecord& record, VAR& var, int restrictionType);
// The sheet's runner (the pages' templates are templates/svar_dialog.dlg).
void RegisterSvarDialogWithTheKit();
