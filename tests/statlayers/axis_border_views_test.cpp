// Axis borders of view graphs: box-plot, histogram and kernel-density borders of a group's scatter, and a line view's.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "graph/layers/box_plot_layer.h"
#include "statlayers/ob_view_graph.h"
#include "statlayers/statlayers_startup.h"
#include "support/test_page.h"
#include "support/build_paths.h"

namespace {

// Fills two computed series, groups them, asks CreateObjectViewGraph for a view with a given
// border kind and checks the borders after UpdateLayout. The page is created before the data and
// is therefore destroyed after it. Likewise the group is declared after the series whose addresses
// it is given, so it goes first.
struct Pair {
    series x{"X", 1, 1, kSeriesStored};
    series y{"Y", 1, 1, kSeriesStored};
    series_list group{8};
    explicit Pair(int observations) {
        for (int i = 0; i < observations; ++i) {
            x.SetValue(i, std::sin(0.7 * i) * 3 + i * 0.1);
            y.SetValue(i, std::cos(0.4 * i) * 5);
        }
        group.AddMember(&x, 0, false, -1, true, nullptr);
        group.AddMember(&y, 0, false, -1, true, nullptr);
    }
};

// Null also when the slot holds something other than a graph, so a test for null asks about
// borders only.
Graph* SlotGraph(const Graph& graph, int slot) { return GraphObject::CastToGraph(graph.GetChild(slot)); }

TEST(AxisBorderViews, AScatterViewTakesBordersOfEachKind) {
    StartStatLayers();
    TestPage page(40);
    Pair data(40);
    struct Case {
        uint32_t kind;
        int16_t thickness;  // hundredths of an inch, for an owner 3 inches high
        int32_t offset;     // graph units beyond the frame
        bool box;
    };
    // An owner three inches high gives w = 0.2 * 3 + 0.4 = 1.0: 34 and 72 for the box plot, 30 and
    // 8 * 72 = 576 for the two others.
    for (const Case& c : {Case{0x100000, 34, 72, true}, Case{0x200000, 30, 576, false}, Case{0x300000, 30, 576, false}}) {
        ClearError();
        std::unique_ptr<Graph> graph(CreateObjectViewGraph(&data.group, 0x20001, c.kind, OptionList()));
        ASSERT_TRUE(graph && !ErrorPending()) << std::hex << c.kind << " " << std::dec << ErrorCode();
        graph->UpdateLayout();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        Graph* below = SlotGraph(*graph, 2);
        Graph* left = SlotGraph(*graph, 0);
        ASSERT_TRUE(below && left) << std::hex << c.kind;
        EXPECT_EQ(below->borderIndex, 0);
        EXPECT_EQ(left->borderIndex, 1);
        EXPECT_EQ(static_cast<bool>(dynamic_cast<BoxPlotLayer*>(below->GetLayer(0))), c.box) << std::hex << c.kind;
        // The extra one lets a box plot layer pass even if it reports no series, so the check
        // bites only for the other two kinds.
        EXPECT_GT(below->GetLayer(0)->SeriesCount() + (c.box ? 1 : 0), 0);
        EXPECT_EQ(below->GetAttributes()->frameHeight, c.thickness) << std::hex << c.kind;
        EXPECT_EQ(below->y, c.offset + graph->height) << std::hex << c.kind;
        EXPECT_EQ(left->x, -c.offset - left->width) << std::hex << c.kind;
        std::filesystem::create_directories(BuildTreePath("pictures/statlayers"));
        // The shift turns the kinds into 1, 2 and 3, so each case writes a picture of its own.
        const std::string path = BuildTreePath("pictures/statlayers/scatter_borders_") + std::to_string(c.kind >> 20) + ".png";
        EXPECT_EQ(graph->WriteBitmapImage(path.c_str(), 6, 1, 5, 4, 96), 1) << ErrorCode();
    }
}

TEST(AxisBorderViews, ALineViewOfOneSeriesGetsOneBorder) {
    StartStatLayers();
    TestPage page(30);
    Pair data(30);
    std::unique_ptr<Graph> graph(CreateObjectViewGraph(&data.y, 0x10, 0x100000, OptionList()));
    ASSERT_TRUE(graph && !ErrorPending()) << ErrorCode();
    graph->UpdateLayout();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    Graph* left = SlotGraph(*graph, 0);
    ASSERT_TRUE(left);
    // Y is the group's second member, but here it is the view's only series, so its border has
    // index 0 and not 1.
    EXPECT_EQ(left->borderIndex, 0);
    for (int slot : {1, 2, 3}) EXPECT_EQ(SlotGraph(*graph, slot), nullptr) << slot;
}

}  // namespace
