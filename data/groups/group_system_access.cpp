// The registration of the system a group makes.
#include "data/groups/group_system_access.h"

namespace {
GroupSystemAccess registered;
}

void RegisterGroupSystemAccess(const GroupSystemAccess& access) { registered = access; }

const GroupSystemAccess& GetGroupSystemAccess() { return registered; }
