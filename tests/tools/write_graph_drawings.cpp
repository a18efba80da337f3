// Writes the seeds of the graph drawing fuzz target into a folder: one
// workfile for each kind of data layer (lines, bars, stacked areas, spikes,
// dots, high-low, bands, error bars, scatters, pairs and pies), every graph
// with named series for its legend, a title and a shade, and one multiple
// graph of two members. Each file written is read back and drawn onto an
// image in memory, and a graph that does not come back drawn fails the run,
// so the usual build keeps the seeds drawable.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/graph_records.h"
#include "graph/graph_startup.h"
#include "workfile/file/object_factory.h"
#include "workfile/workfile_startup.h"

namespace {

struct Kind {
    const char* file;
    uint32_t type;
    int series;
};

// Series 0 to 3 of 6 observations, one with a missing value.
const std::vector<std::vector<double>> kColumns = {
    {1, 3, 2, 5, 4, 6}, {0.5, 1, NA, 2, 2.5, 3}, {2, 4, 3, 6, 5, 7}, {-1, 0, 1, 0, -1, 0}};

void AddNamedLayer(Graph* graph, uint32_t type, int count) {
    std::vector<const double*> columns;
    for (int i = 0; i < count; ++i) columns.push_back(kColumns[static_cast<size_t>(i)].data());
    graph->AddDataLayers(type, 0, columns, static_cast<int32_t>(kColumns.front().size()), nullptr);
    for (int i = 0; i < count; ++i)
        if (GraphElementStyle* style = graph->GetElement(i)) style->name = std::string(1, static_cast<char>('A' + i));
}

int Fail(const std::string& path, const char* what) {
    std::fprintf(stderr, "write_graph_drawings: %s: %s (error %d)\n", path.c_str(), what, ErrorCode());
    return 1;
}

bool Write(const std::string& path, Graph* graph) {
    workIOFile file;
    if (!file.CreateForWrite(path, 2, false)) return false;
    graph->SetName("G", 0);
    WriteWithEntry(&file, graph);
    graph->SetName("", 0);
    file.SetLastPage(true);
    return file.EndPage() && file.Finish(false) && !ErrorPending();
}

// Every graph of the file reads back and draws.
int CheckDrawn(const std::string& path) {
    ClearError();
    workIOFile file;
    if (!file.OpenForRead(path)) return Fail(path, "does not open");
    int graphs = 0;
    for (int index = file.FirstIndex(); index <= file.LastIndex(); ++index) {
        std::unique_ptr<nobject> read(ReadDirectoryObject(&file, index));
        auto* graph = dynamic_cast<Graph*>(read.get());
        if (!graph) continue;
        ++graphs;
        graph->SetName("", 0);
        std::vector<uint32_t> pixels;
        if (!graph->DrawPicture(160, 120, 72, &pixels) || ErrorPending()) return Fail(path, "the graph does not draw");
    }
    return graphs == 1 ? 0 : Fail(path, "no graph was read");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_graph_drawings FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    StartWorkfile();
    StartGraph();
    const Kind kinds[] = {
        {"line", kLayerLine, 2},          {"bar", kLayerBar, 2},        {"stacked_area", kLayerArea | kLayerStacked, 2},
        {"spike", kLayerSpike, 1},        {"dot", kLayerDot, 2},        {"high_low", kLayerHighLow, 3},
        {"band", kLayerBand, 3},          {"error_bar", kLayerErrorBar, 3}, {"scatter", kLayerXY, 2},
        {"pairs", kLayerXYPair, 4},       {"pie", kLayerPie, 3},
    };
    for (const Kind& kind : kinds) {
        const std::string path = folder + "/" + kind.file + ".wf1";
        Graph graph(nullptr);
        AddNamedLayer(&graph, kind.type, kind.series);
        graph.AddText("A title", 1, 0);
        if (kind.type != kLayerPie && kind.type != kLayerXY && kind.type != kLayerXYPair) graph.AddShade(1, 1, 3, 0x00C0C0);
        if (!Write(path, &graph)) return Fail(path, "cannot write");
        if (const int failed = CheckDrawn(path)) return failed;
    }
    const std::string path = folder + "/multiple.wf1";
    Graph multiple(0, 0x10, nullptr);
    for (uint32_t type : {kLayerLine, kLayerBar}) {
        auto* member = new Graph(&multiple);
        multiple.AddChild(member);
        AddNamedLayer(member, type, 2);
    }
    if (!Write(path, &multiple)) return Fail(path, "cannot write");
    return CheckDrawn(path);
}
