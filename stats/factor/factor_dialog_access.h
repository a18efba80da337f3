// The dialogs of the factor object that the window kit builds: the
// "Factor Specification" sheet, the "Factor Rotation" dialog, the
// "Factor Scores", "Save Factor Scores" and "Loadings Graph" dialogs, the
// "Eigenvalue Display" dialog and the "Factor Names" dialog. The views and
// procedures ask for them only when a dialog may be shown; without a
// registration they work from what was typed.
#pragma once

#include <string>

class FactAnalysisTransfer;
class FactEigenTran;
class FactRotateTran;
class FactScoreTran;

struct FactorDialogAccess {
    // Each edits the caller's record and answers 1 on OK, 0 on Cancel.
    // The sheet opens on its "Data" page when dataPage is set.
    int (*RunSpecificationSheet)(FactAnalysisTransfer& record, bool dataPage) = nullptr;
    int (*RunRotationDialog)(FactRotateTran& record) = nullptr;
    // The score view's dialog, or with save the dialog of MAKESCORES.
    int (*RunScoreDialog)(FactScoreTran& record, bool save) = nullptr;
    int (*RunLoadingsDialog)(FactScoreTran& record) = nullptr;
    int (*RunEigenvalueDialog)(FactEigenTran& record) = nullptr;
    int (*RunNamesDialog)(std::string& names) = nullptr;
};
void RegisterFactorDialogAccess(const FactorDialogAccess& access);
const FactorDialogAccess& GetFactorDialogAccess();
// Whether a dialog may open now: one is registered and no program runs.
bool FactorDialogsAllowed();
