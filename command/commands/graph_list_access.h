// The multiple graph of a list of graphs, for the object commands of a list of graph names; the graph commands provide it at start-up.
#pragma once

#include <vector>

class nobject;

struct GraphListAccess {
    // A new multiple graph of copies of the graphs, owned by the caller;
    // null with the error set (error 73 for an object that is not a graph).
    nobject* (*MergeGraphs)(const std::vector<nobject*>& graphs) = nullptr;
};
void RegisterGraphListAccess(const GraphListAccess& access);
const GraphListAccess& GetGraphListAccess();
