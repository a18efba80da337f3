// The hook through which the hypothesis tests reach their dialogs.
#include "stats/hypothesis/hypothesis_dialogs.h"

namespace {

HypothesisDialogAccess& DialogSlot() {
    static HypothesisDialogAccess access;
    return access;
}

}  // namespace

void RegisterHypothesisDialogAccess(const HypothesisDialogAccess& access) { DialogSlot() = access; }

const HypothesisDialogAccess& GetHypothesisDialogAccess() { return DialogSlot(); }
