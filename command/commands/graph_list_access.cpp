// The registration of the multiple graph of a list of graphs.
#include "command/commands/graph_list_access.h"

namespace {

GraphListAccess& Hook() {
    static GraphListAccess access;
    return access;
}

}  // namespace

void RegisterGraphListAccess(const GraphListAccess& access) { Hook() = access; }
const GraphListAccess& GetGraphListAccess() { return Hook(); }
