// The covariance analysis dialog, which the window kit builds over a
// several-statistic record and registers at start-up. Until it does, the
// covariance view computes what it was given and opens no dialog.
#pragma once

class CovarMultiSpecTran;

struct CovarianceDialogAccess {
    // Edits the record in the dialog of the group template (matrix 0) or
    // the matrix template (matrix 1); 1 on OK, 0 on Cancel.
    int (*RunCovarianceDialog)(CovarMultiSpecTran& record, int matrix) = nullptr;
};
void RegisterCovarianceDialogAccess(const CovarianceDialogAccess& access);
const CovarianceDialogAccess& GetCovarianceDialogAccess();
