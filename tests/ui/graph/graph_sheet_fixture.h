// Graphs for the tests of the graph options sheet and its lists: line and box-plot graphs with series, multiple graphs, a view graph, a window that shows a graph, and the attribute records of a graph as bytes.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "graph/graph.h"
#include "graph/graph_records.h"
#include "ui/graph/export_defaults.h"
#include "ui/graph/graph_option_pages.h"
#include "ui/graph/graph_options_sheet.h"
#include "ui/graph/graph_sheet_support.h"
#include "ui/graph/graph_template_page.h"
#include "../ui_fixture.h"

namespace sheettest {

// Adds a layer of `series` series of five observations to the graph.
inline void AddSeries(Graph* graph, uint32_t type, int series) {
    static std::vector<std::vector<double>> values;
    std::vector<const double*> columns;
    for (int s = 0; s < series; ++s) {
        values.push_back({1.5 + s, 3.0, -2.25 * s, 10.0, 4.0 + s});
        columns.push_back(values.back().data());
    }
    graph->AddDataLayers(type, 0, columns, 5, nullptr);
}

inline std::unique_ptr<Graph> MakeGraph(uint32_t type, int series) {
    auto graph = std::make_unique<Graph>(type, 0, nullptr);
    if (series > 0) AddSeries(graph.get(), type, series);
    graph->SetType(type, 0, 0);
    return graph;
}

// A multiple graph of `members` line graphs (box plots with boxPlots), each
// of two series, every member with a background of its own.
inline std::unique_ptr<Graph> MakeMultiple(int members, bool boxPlots = false) {
    auto root = std::make_unique<Graph>(0, 0x10, nullptr);
    for (int m = 0; m < members; ++m) {
        auto* member = new Graph(root.get());
        root->AddChild(member);
        const uint32_t type = boxPlots ? 0x500000 : 0x10;
        AddSeries(member, boxPlots ? 0x10 : type, 2);
        member->SetType(type, 0, 0);
        member->GetAttributes()->backgroundColor = 0x101010u * static_cast<uint32_t>(m + 1);
        member->GetAttributes()->frameCode = static_cast<uint8_t>(m + 1);
    }
    return root;
}

// A graph that is still a live view of an object.
class ViewGraph : public Graph {
public:
    ViewGraph() : Graph(0x10, 0, nullptr) { AddSeries(this, 0x10, 2); }
    int IsObjectView() const override { return 1; }
};

// A window showing a graph: the one owner over which the sheet has Apply.
class GraphWindow : public uitest::PlainWindow {
public:
    explicit GraphWindow(Graph* graph) : PlainWindow("GRAPH", "G1"), graph_(graph) {}
    nobject* GetObject() override { return graph_; }

private:
    Graph* graph_;
};

// Record 78 of the set (its linked sets first), as the file holds it.
inline std::vector<unsigned char> RecordBytes(GrAttributes& set) {
    // A name of this process's own: test processes run side by side and
    // would otherwise write and remove one another's file.
    const std::string path = ::testing::TempDir() + "sheet_attributes_" + std::to_string(getpid()) + ".bin";
    {
        workIOFile file;
        EXPECT_TRUE(file.CreateForWrite(path, 1, false));
        WriteAttributesRecord(&file, set, 0);
        file.SetLastPage(true);
        EXPECT_TRUE(file.EndPage() && file.Finish(false));
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(path.c_str());
    return bytes;
}

// The records of the graph's set and of each member's, in order.
inline std::vector<std::vector<unsigned char>> GraphRecords(Graph* graph) {
    std::vector<std::vector<unsigned char>> records{RecordBytes(*graph->GetAttributes())};
    for (int n = 0; n < graph->GetChildCount(); ++n)
        if (Graph* member = GraphObject::CastToGraph(graph->GetChild(n))) records.push_back(RecordBytes(*member->GetAttributes()));
    return records;
}

// One page of the sheet over a graph, shown, for driving it as the user
// would and reading its controls; the pages go before the snapshot.
struct OpenedPage {
    std::unique_ptr<GraphSnapshot> snapshot;
    ExportDefaults exportDefaults;
    std::unique_ptr<GraphPropertySheet> sheet;
    TPropertyPage* page = nullptr;

    template <class Page>
    Page* As() const {
        return dynamic_cast<Page*>(page);
    }
};

inline std::unique_ptr<OpenedPage> OpenPage(Graph* graph, const std::string& templateName, uint32_t group,
                                            int axis = 0) {
    GraphOptionsEditState() = GraphEditState{};
    auto opened = std::make_unique<OpenedPage>();
    opened->snapshot = GraphSnapshot::Take(graph);
    opened->exportDefaults.LoadFromSettings();
    opened->sheet = std::make_unique<GraphPropertySheet>(nullptr, graph->GetAttributes());
    opened->sheet->graph = graph;
    opened->sheet->exportDefaults = &opened->exportDefaults;
    GraphSheetPlan plan;
    plan.axis = axis;
    opened->page = MakeGraphOptionsPage(opened->sheet.get(), templateName, group, nullptr, graph,
                                        opened->snapshot.get(), plan);
    opened->sheet->AddPage(opened->page);
    opened->sheet->Initialise();
    return opened;
}

// The items of a list or combo joined by "|".
inline std::string ItemsOf(const TDialog& dialog, int id) {
    std::string joined;
    for (const std::string& item : dialog.Control(id).items) joined += (joined.empty() ? "" : "|") + item;
    return joined;
}

// The selected item's text, "" for none.
inline std::string ChosenText(const TDialog& dialog, int id) {
    const DialogControl& control = dialog.Control(id);
    return control.value >= 0 && control.value < static_cast<int>(control.items.size())
               ? control.items[static_cast<size_t>(control.value)]
               : std::string();
}

class SheetTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        StartGraph();
        RegisterGraphOptionsDialogWithTheKit();
    }
    // An answer of the colour chooser: the red, green and blue of `colour`.
    void AnswerColor(uint32_t colour, int button = kIdOk) {
        driver.Answer("CHOOSECOLOR", button,
                      {ControlInput::Text(706, std::to_string(colour & 0xFF)),
                       ControlInput::Text(707, std::to_string((colour >> 8) & 0xFF)),
                       ControlInput::Text(708, std::to_string((colour >> 16) & 0xFF))});
    }
};

}  // namespace sheettest
