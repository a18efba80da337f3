// The graph views of series and groups (LINE, PLOT, DOT, SPIKE), which the graph library builds and registers at start-up.
#pragma once

class series;
class series_list;
class viewObject;

// View codes of the graph views, shared by series and groups.
enum GraphViewCode {
    kGraphViewLine = 70,
    kGraphViewSpike = 72,
    kGraphViewDot = 88,
};

// The code of a graph view word (LINE and PLOT, SPIKE, DOT), or -1.
int GraphViewCodeFromWord(const char* word);

struct GraphViewAccess {
    // A new graph of the series or of the group's members over the current
    // page's sample, owned by the caller; null with an error pending.
    viewObject* (*MakeSeriesGraph)(series* shown, int viewCode) = nullptr;
    viewObject* (*MakeGroupGraph)(series_list* shown, int viewCode) = nullptr;
};
void RegisterGraphViewAccess(const GraphViewAccess& access);
const GraphViewAccess& GetGraphViewAccess();
