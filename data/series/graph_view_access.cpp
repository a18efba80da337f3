// The registration of the graph views and DISTDATA procedures of series and groups.
#include "data/series/graph_view_access.h"

#include "core/text/compare_no_case.h"

namespace {
// Holds the one set of graph-view functions, null until RegisterGraphViewAccess copies a filled
// set in, and turns command words into view codes. Callers get the set by reference and have to
// test a function pointer before calling it.
GraphViewAccess registered;
}

int GraphViewCodeFromWord(const char* word) {
    if (!word) return -1;
    static const struct {
        const char* word;
        int code;
    } kWords[] = {{"LINE", kGraphViewLine},       {"PLOT", kGraphViewLine},          {"BAR", kGraphViewBar},
                  {"SPIKE", kGraphViewSpike},     {"AREA", kGraphViewArea},          {"HILO", kGraphViewHighLow},
                  {"ERRBAR", kGraphViewErrorBar}, {"PIE", kGraphViewPie},            {"SCAT", kGraphViewScatter},
                  {"SCATPAIR", kGraphViewScatterPairs}, {"XYLINE", kGraphViewXYLine}, {"XY", kGraphViewXYLine},
                  {"XYPAIR", kGraphViewXYPairs},  {"XYBAR", kGraphViewXYBar},        {"XYAREA", kGraphViewXYArea},
                  {"DISTPLOT", kGraphViewDistributionPlot}, {"QQPLOT", kGraphViewQuantilePlot},
                  {"SEASPLOT", kGraphViewSeasonalPlot},
                  {"SCATMAT", kGraphViewScatterMatrix}, {"BOXPLOT", kGraphViewBoxPlot}, {"DOT", kGraphViewDot},
                  {"BAND", kGraphViewBand}};
    // XYLINE and XY both give 79, and an unknown word ends at -1. The limit of 12 must stay above
    // the longest word in the table, now 8 letters, or words that begin alike could be confused.
    for (const auto& entry : kWords)
        if (CompareNoCase(word, entry.word, 12) == 0) return entry.code;
    return -1;
}

void RegisterGraphViewAccess(const GraphViewAccess& access) { registered = access; }

const GraphViewAccess& GetGraphViewAccess() { return registered; }
