// The graph views of series and groups (LINE, PLOT, DOT, SPIKE), which the graph library builds and registers at start-up.
#pragma once

class series;
class series_list;
class viewObject;

// View codes of the graph views, shared by series and groups.
enum GraphViewCode {
    // The histogram and statistics view of a series (its keyword table's
    // HISTOGRAM and HIST), which the graph library makes.
    kGraphViewHistogram = 3,
    kGraphViewLine = 70,
    kGraphViewBar = 71,
    kGraphViewSpike = 72,
    kGraphViewArea = 73,
    kGraphViewHighLow = 74,
    kGraphViewErrorBar = 75,
    kGraphViewPie = 76,
    kGraphViewScatter = 77,
    kGraphViewScatterPairs = 78,
    kGraphViewXYLine = 79,
    kGraphViewXYPairs = 80,
    kGraphViewXYBar = 81,
    kGraphViewXYArea = 82,
    kGraphViewBoxPlot = 86,
    kGraphViewDot = 88,
    kGraphViewBand = 89,
};

// The code of a graph view word (LINE and PLOT, BAR, SPIKE, AREA, HILO,
// ERRBAR, PIE, SCAT, SCATPAIR, XYLINE and XY, XYPAIR, XYBAR, XYAREA,
// BOXPLOT, DOT, BAND), or -1.
int GraphViewCodeFromWord(const char* word);
// Whether a view code is one of the graph views above.
bool IsGraphViewCode(int code);

struct GraphViewAccess {
    // A new graph of the series or of the group's members over the current
    // page's sample, owned by the caller; null with an error pending.
    viewObject* (*MakeSeriesGraph)(series* shown, int viewCode) = nullptr;
    viewObject* (*MakeGroupGraph)(series_list* shown, int viewCode) = nullptr;
};
void RegisterGraphViewAccess(const GraphViewAccess& access);
const GraphViewAccess& GetGraphViewAccess();
