// The registration of the graph views made from commands.
#include "core/objects/graph_command_view_access.h"

namespace {
GraphCommandViewAccess registered;
}

void RegisterGraphCommandViewAccess(const GraphCommandViewAccess& access) { registered = access; }

const GraphCommandViewAccess& GetGraphCommandViewAccess() { return registered; }
