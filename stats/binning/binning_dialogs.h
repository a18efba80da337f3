// The dialogs of CLASSIFY and STATBY, which the window kit provides, asked
// where a command may show a dialog when the command was typed without
// options or with options that do not validate. Without a registration no
// dialog is shown and the typed command stands alone.
#pragma once

#include "numerics/kernels/kernel_functions.h"

class ByStatOptions;
class ClassifyOptTrans;

struct BinningDialogAccess {
    // 1 on OK with the record changed (the dialog stays open, its reason in
    // the status bar, while the record does not validate; the command asks
    // again until it does); 0 on Cancel with the record as it was.
    int (*RunClassifyDialog)(ClassifyOptTrans& record) = nullptr;
    // The same for STATBY's record and its quantile method (the dialog's
    // Options button edits the method).
    int (*RunStatByDialog)(ByStatOptions& record, QuantileMethodSpec& method) = nullptr;
};
void RegisterBinningDialogAccess(const BinningDialogAccess& access);
const BinningDialogAccess& GetBinningDialogAccess();
