// The registration of the window kit's services to the commands.
#include "command/commands/command_window_access.h"

namespace {

CommandWindowAccess& Hook() {
    static CommandWindowAccess access;
    return access;
}

}  // namespace

void RegisterCommandWindowAccess(const CommandWindowAccess& access) { Hook() = access; }
const CommandWindowAccess& GetCommandWindowAccess() { return Hook(); }
