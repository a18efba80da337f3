// The registration of the workfile commands' window hook.
#include "command/commands/workbook_window_access.h"

namespace {

WorkbookWindowAccess& Hook() {
    static WorkbookWindowAccess access;
    return access;
}

}  // namespace

void RegisterWorkbookWindowAccess(const WorkbookWindowAccess& access) { Hook() = access; }
const WorkbookWindowAccess& GetWorkbookWindowAccess() { return Hook(); }
