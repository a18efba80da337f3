// Writes the seed of the graph record fuzz target: a workfile whose page
// members are graphs, one single graph with a text, a shade, two fills
// (one coloured and named, one automatic), a statistical layer list, a
// layer of 3 series and a line layer, and one multiple graph of two members.
#include <cstdio>
#include <memory>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/fill_object.h"
#include "graph/graph.h"
#include "workfile/file/object_factory.h"
#include "workfile/workfile_startup.h"

namespace {

void AddLayer(Graph* graph) {
    std::vector<double> a{1, 2, NA, 4}, b{-1, 0.5, 3, 3}, c{7, 7, 7, 7};
    graph->AddDataLayers(0x10, 0, {a.data(), b.data(), c.data()}, 4, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_graph_workfile FILE\n");
        return 2;
    }
    StartWorkfile();
    workIOFile file;
    if (!file.CreateForWrite(argv[1], 2, false)) return 1;
    Graph single(nullptr);
    AddLayer(&single);
    single.AddText("A title", 1, 0);
    single.AddShade(2, 1, 2, 0x00C0C0);
    auto* fill = new FillObj(&single);
    fill->firstSeries = 0;
    fill->secondSeries = 2;
    fill->color = 0x80C0FF;
    fill->name = "between";
    single.AddChild(fill);
    auto* automatic = new FillObj(&single);
    automatic->firstSeries = 1;
    single.AddChild(automatic);
    auto list = std::make_unique<StatLayerList>();
    list->recordType = 92;
    auto histogram = std::make_unique<StatLayerOption>();
    histogram->recordType = 95;
    histogram->fields.assign(5 + 16 + 3, 1);
    list->options.push_back(std::move(histogram));
    single.GetAttributes()->statLayers = std::move(list);
    GraphLayer* line = single.AddLayer(0x10001, 0, 32000);
    line->recordType = 83;
    line->kindFields.assign(16 + 3, 0);
    line->kindFields.push_back(1);
    line->kindFields.push_back(0);
    line->kindFields.insert(line->kindFields.end(), 8, 0);
    single.SetName("G1", 0);
    WriteWithEntry(&file, &single);
    single.SetName("", 0);
    Graph multiple(0, 0x10, nullptr);
    for (int m = 0; m < 2; ++m) {
        auto* member = new Graph(&multiple);
        multiple.AddChild(member);
        AddLayer(member);
    }
    multiple.SetName("G2", 0);
    WriteWithEntry(&file, &multiple);
    multiple.SetName("", 0);
    file.SetLastPage(true);
    const bool ok = file.EndPage() && file.Finish(false) && !ErrorPending();
    return ok ? 0 : 1;
}
