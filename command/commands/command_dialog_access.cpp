// The registration of the general commands' dialogs.
#include "command/commands/command_dialog_access.h"

namespace {

CommandDialogAccess& Hook() {
    static CommandDialogAccess access;
    return access;
}

}  // namespace

void RegisterCommandDialogAccess(const CommandDialogAccess& access) { Hook() = access; }
const CommandDialogAccess& GetCommandDialogAccess() { return Hook(); }
