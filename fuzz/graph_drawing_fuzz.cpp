// libFuzzer target of graph drawing from records: every input is opened as
// a workfile held in memory, each graph among its first directory entries
// is read from its records (79 with its attribute, text, layer and series
// records, and the older layouts of earlier files) and drawn through the
// pane's own render onto an image in memory, as a window or a printed
// picture draws it: laid out, measured with real fonts and painted. A graph
// that reads must draw to a picture or end with an error, never fault,
// divide by zero, loop without end or touch memory outside what it holds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "fuzz/fuzz_startup.h"
#include "graph/graph.h"
#include "graph/graph_records.h"
#include "graph/graph_startup.h"
#include "graph/legacy_records.h"
#include "output/output_startup.h"
#include "stats/stats_startup.h"
#include "statlayers/statlayers_startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        StartCommandLayersQuietly();
        StartOutput();
        StartGraph();
        StartStats();
        StartStatLayers();
        SilenceErrorDisplay();
        return true;
    }();
    (void)started;
    const auto graphRecord = [](int type) {
        return type == kRecordGraph || type == kRecordGraphLayout3 || type == kRecordGraphLayout4 ||
               type == kRecordGraphLayout4b || type == kRecordGraphLayout4c;
    };
    ReadWantedEntries(data, size, graphRecord, [](nobject* read) {
        auto* graph = dynamic_cast<Graph*>(read);
        if (!graph) return;
        graph->SetName("", 0);
        if (ErrorPending()) return;
        std::vector<uint32_t> pixels;
        graph->DrawPicture(160, 120, 72, &pixels);
        ClearError();
    });
    return 0;
}
