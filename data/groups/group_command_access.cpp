// The registration of the command line behind a group's shortcut views.
#include "data/groups/group_command_access.h"

namespace {
GroupCommandAccess registered;
}

void RegisterGroupCommandAccess(const GroupCommandAccess& access) { registered = access; }

const GroupCommandAccess& GetGroupCommandAccess() { return registered; }
