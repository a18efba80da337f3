// The registration of the SEAS and X11 dialog.
#include "seasonal/seas_dialog_access.h"

namespace {

SeasDialogAccess& DialogAccess() {
    static SeasDialogAccess access;
    return access;
}

}  // namespace

void RegisterSeasDialogAccess(const SeasDialogAccess& access) { DialogAccess() = access; }
const SeasDialogAccess& GetSeasDialogAccess() { return DialogAccess(); }
