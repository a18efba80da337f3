// The dialogs of CLASSIFY and STATBY, which the window kit provides: each
// edits the command's option record until it validates. Without a
// registration no dialog is shown and the typed command stands alone.
#pragma once

#include "numerics/kernels/kernel_functions.h"

class ByStatOptions;
class ClassifyOptTrans;

struct BinningDialogAccess {
    // 1 on OK with the record changed and valid (the dialog stays open, its
    // reason in the status bar, while the record does not validate); 0 on
    // Cancel with the record as it was.
    int (*RunClassifyDialog)(ClassifyOptTrans& record) = nullptr;
    // The same for STATBY's record and its quantile method (the dialog's
    // Options button edits the method).
    int (*RunStatByDialog)(ByStatOptions& record, QuantileMethodSpec& method) = nullptr;
};
void RegisterBinningDialogAccess(const BinningDialogAccess& access);
const BinningDialogAccess& GetBinningDialogAccess();
