// The registration of the command line that lower layers issue commands on.
#include "data/groups/command_line_access.h"

namespace {
CommandLineAccess registered;
}

void RegisterCommandLineAccess(const CommandLineAccess& access) { registered = access; }

const CommandLineAccess& GetCommandLineAccess() { return registered; }
