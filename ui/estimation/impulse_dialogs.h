// The "Impulse Responses" sheet (pages Display and Impulse Definition) and
// the "VAR Variance Decompositions" dialog over their records.
#pragma once

struct ImpulseDialogRecord;
struct VDecompDialogRecord;
class ImpRsp;
class VAR;

// Control ids.
enum ImpulseDialogControl : int {
    kImpPeriodsEdit = 2100,
    kImpResidualDeviationRadio = 2101,
    kImpGeneralisedRadio = 2102,
    kImpUserRadio = 2103,
    kImpUserMatrixEdit = 2104,
    kImpCholeskyRadio = 2105,
    kImpOrderingEdit = 2106,
    kImpErrorsNoneRadio = 2107,
    kImpErrorsAnalyticRadio = 2108,
    kImpErrorsMonteCarloRadio = 2109,
    kImpReplicationsEdit = 2110,
    kImpTableRadio = 2111,
    kImpMultipleRadio = 2112,
    kImpCombinedRadio = 2113,
    kImpImpulsesEdit = 2114,
    kImpResponsesEdit = 2115,
    kImpAccumulateCheck = 2117,
    kImpResidualUnitRadio = 2118,
    kImpStructuralRadio = 2119,
    kImpErrorsGroup = 2121,
    kImpReplicationsLabel = 2122,
    kImpCholeskyMleRadio = 2123,
    kImpNote = 2124,
    kDecPeriodsEdit = 3101,
    kDecOrderingEdit = 3102,
    kDecErrorsNoneRadio = 3103,
    kDecErrorsAnalyticRadio = 3104,
    kDecErrorsMonteCarloRadio = 3105,
    kDecReplicationsEdit = 3107,
    kDecTableRadio = 3108,
    kDecMultipleRadio = 3109,
    kDecCombinedRadio = 3110,
    kDecResponsesEdit = 3112,
    kDecCholeskyRadio = 3113,
    kDecStructuralRadio = 3114,
};

// 1 on OK with the record written back, else the dialog's code.
int RunImpRspSheet(ImpulseDialogRecord& record, VAR& var, ImpRsp& settings);
int RunVDecompDialog(VDecompDialogRecord& record, VAR& var);
// The runners of the sheet and the dialog (their templates are
// templates/impulse_dialogs.dlg).
void RegisterImpulseDialogsWithTheKit();
