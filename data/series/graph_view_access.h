// The graph views of series and groups (the view graphs and the histogram)
// and the DISTDATA procedures that save the data behind their distribution
// plots, which the statistical graph layers register at start-up.
#pragma once

class nobject;
class series;
class series_list;
class viewObject;
class vstring;
struct OptionList;

// View codes of the graph views, shared by series and groups.
enum GraphViewCode {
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
    kGraphViewDistributionPlot = 83,
    kGraphViewQuantilePlot = 84,
    kGraphViewSeasonalPlot = 85,
    kGraphViewBoxPlot = 86,
    kGraphViewScatterMatrix = 87,
    kGraphViewDot = 88,
    kGraphViewBand = 89,
};

// The code of a graph view word (LINE and PLOT, BAR, SPIKE, AREA, HILO,
// ERRBAR, PIE, SCAT, SCATPAIR, XYLINE and XY, XYPAIR, XYBAR, XYAREA,
// DISTPLOT, QQPLOT, SEASPLOT, BOXPLOT, SCATMAT, DOT, BAND), or -1.
int GraphViewCodeFromWord(const char* word);

// Without a registration a series or a group has no graph view and no
// DISTDATA procedure: asking for one is error 9800 ("not available yet").
struct GraphViewAccess {
    // The histogram and statistics view of the series over the current
    // page's sample, owned by the caller; null with an error pending.
    viewObject* (*MakeHistogram)(series* shown) = nullptr;
    // A new view graph of the series or group, owned by the caller, for a
    // view code from 70 to 89 with its command's options and argument words
    // (52 and 53: the object's default graph), with *viewCode set to 52 (the
    // graph view); null with *viewCode 0 when none is made (with the error
    // pending, or without one when there is nothing to show).
    viewObject* (*CreateGraphView)(nobject* object, int* viewCode, const OptionList& options,
                                   const vstring& arguments) = nullptr;
    // The distribution matrix of a series: options and name (the argument
    // text) are null for the view. The output table, owned by the caller,
    // or null (an error pending, or nothing to show).
    viewObject* (*ShowSeriesMatrix)(series* shown, const OptionList* options, const vstring* name) = nullptr;
    // The fit matrices of a group, stored in the page; nothing to show.
    void (*ShowGroupMatrices)(series_list* shown, const OptionList* options, const vstring* name) = nullptr;
};
void RegisterGraphViewAccess(const GraphViewAccess& access);
const GraphViewAccess& GetGraphViewAccess();
