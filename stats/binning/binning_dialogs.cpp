// The registered dialogs of CLASSIFY and STATBY.
#include "stats/binning/binning_dialogs.h"

namespace {

BinningDialogAccess& DialogSlot() {
    static BinningDialogAccess access;
    return access;
}

}  // namespace

void RegisterBinningDialogAccess(const BinningDialogAccess& access) { DialogSlot() = access; }

const BinningDialogAccess& GetBinningDialogAccess() { return DialogSlot(); }
