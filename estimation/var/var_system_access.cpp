// The registration of the system a VAR makes.
#include "estimation/var/var_system_access.h"

namespace {
VarSystemAccess registered;
}

void RegisterVarSystemAccess(const VarSystemAccess& access) { registered = access; }

const VarSystemAccess& GetVarSystemAccess() { return registered; }
