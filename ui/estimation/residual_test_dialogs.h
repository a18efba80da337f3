// The dialogs of the joint residual tests and the system residual
// procedures: the correlogram and normality dialogs of VARs and systems,
// the residual-lag dialog, the make-residuals dialog and the conditional
// variance dialog.
#pragma once

struct CorrelogramDialogRecord;
struct NormalityDialogRecord;
struct MakeResidOptions;
struct MakeGarchOptions;
class VAR;

// Each runs its dialog modally on the record (the record keeps the edits
// only on OK) and answers 1 on OK.
int RunMultCorrelDialog(CorrelogramDialogRecord& record, const char* templateName, bool residualType);
int RunMultJBeraDialog(NormalityDialogRecord& record, const VAR* var);
int RunSystemLagDialog(MakeResidOptions& record, bool residualType);
int RunMakeResidDialog(MakeResidOptions& record);
int RunMakeMVGarchDialog(MakeGarchOptions& record);

// The runners of the dialogs "MRES_MultCorrelogram", "SYS_MultCorrelogram",
// "MRES_MultJBera", "SYS_LAGSPEC", "SYS_MAKERESID" and "SYS_GARCH", whose
// templates are templates/residual_test_dialogs.dlg (the lag prompt
// "LagSpec" is the kit's own).
void RegisterResidualTestDialogsWithTheKit();
