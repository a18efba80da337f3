// The legend: column counts of its entries, the order of a band forecast graph's entries, and its place beside the graph.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "graph/layers/overlay_layers.h"
#include "layers/type_drawing.h"

namespace {

using namespace type_drawing;

// The parentheses pick the constructor that repeats one value, so Lengths(5, 3) is five threes. A
// braced list would instead be read as the elements themselves.
std::vector<int> Lengths(int count, int length) { return std::vector<int>(static_cast<size_t>(count), length); }

// Each row feeds ChooseLegendColumns directly, without a graph. The sums in the row names match
// eight added to every length: five entries of one letter give 5 x (1 + 8) = 45, which is under 49
// and stays on one row of five, while three letters give 5 x (3 + 8) = 55 and fall back to three
// columns.
TEST(Legend, ColumnCounts) {
    struct Case {
        const char* what;
        // The column count the user asked for, where 0 leaves the choice to the function. A
        // request is limited by the number of entries, so 4 with two entries gives 2, and the
        // out-of-range 9 gives the same 5 as 0 does.
        int settings;
        // True for a legend at the side of the graph, where the number of entries sets the
        // columns: 12 still fit in one, 13 need two and 30 need three.
        bool beside;
        std::vector<int> lengths;
        int columns;
    } cases[] = {
        {"one entry", 0, false, Lengths(1, 12), 1},
        {"five of one letter: S = 45 < 49", 0, false, Lengths(5, 1), 5},
        {"five of three letters: S = 55", 0, false, Lengths(5, 3), 3},
        {"30 at the right", 0, true, Lengths(30, 4), 3},
        {"13 at the right", 0, true, Lengths(13, 4), 2},
        {"12 at the right", 0, true, Lengths(12, 4), 1},
        {"a user count of 4 with 2 entries", 4, false, Lengths(2, 4), 2},
        {"an invalid count is automatic", 9, false, Lengths(5, 1), 5},
        {"two long names", 0, false, Lengths(2, 40), 1},
        {"45 short entries", 0, false, Lengths(45, 1), 4},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseLegendColumns(c.settings, c.beside, c.lengths), c.columns) << c.what;
}

// The entries do not follow the element order: element 2, the line, comes out ahead of element 1,
// the band. Element 0 has an empty name and gives no entry, which is why three columns end in two
// entries.
TEST(Legend, ABandForecastGraphListsItsLineBeforeItsBand) {
    Graph graph(nullptr);
    // The third column lies midway between the first two at each point (2 between 3 and 1), so the
    // first two are the edges of the band and the third is its centre line.
    const std::vector<std::vector<double>> columns{{3, 4, 5}, {1, 2, 3}, {2, 3, 4}};
    DrawLayer(&graph, kLayerBand, columns, [](Graph* g, GraphLayer*) {
        g->GetElement(0)->name = "";
        // The hex escape ends at the space, which is no hex digit. A digit or a letter from A to F
        // right after it would be taken into the escape and change the byte.
        g->GetElement(1)->name = "\xB1 2 S.E.";
        g->GetElement(2)->name = "YF";
    });
    int hasLines = 0;
    const std::vector<LegendEntry> entries = CollectLegendEntries(&graph, &hasLines);
    // An assertion that stops the test, because the lines below index the vector and a shorter one
    // would be read past its end.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "YF");
    // The line key tells the two kinds of entry apart: 1 for the forecast line, 0 for the band.
    EXPECT_EQ(entries[0].lineKey, 1);
    EXPECT_EQ(entries[1].text, "\xB1 2 S.E.");
    EXPECT_EQ(entries[1].lineKey, 0);
}

TEST(Legend, PairsOfEveryStyleListOneEntryAPair) {
    // XY pairs, scatter pairs and the XY-line pairs of a view: (A,B) and (C,D).
    for (uint32_t type : {kLayerXYPair, 0x20020001u, 0x20010001u}) {
        Graph graph(nullptr);
        // Four columns make two pairs, elements 0 with 1 and 2 with 3. An entry's text joins both
        // names of its pair, so a pair type that listed its series singly would fail on the size.
        DrawLayer(&graph, type, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, [](Graph* g, GraphLayer*) {
            const char* names[] = {"A", "B", "C", "D"};
            for (int k = 0; k < 4; ++k) g->GetElement(k)->name = names[k];
        });
        int hasLines = 0;
        const std::vector<LegendEntry> entries = CollectLegendEntries(&graph, &hasLines);
        ASSERT_EQ(entries.size(), 2u) << std::hex << type;
        EXPECT_EQ(entries[0].text, "(A,B)") << std::hex << type;
        EXPECT_EQ(entries[1].text, "(C,D)") << std::hex << type;
    }
}

// The data pair takes elements 0 and 1 and gives one joined entry. The overlay brings series of
// its own, and naming just the first of them is enough for its single entry, which follows that of
// the data.
TEST(Legend, AnOverlayGivesOneEntryNamedAfterItsFirstSeries) {
    Graph graph(nullptr);
    const double x[] = {1, 2, 3}, y[] = {2, 4, 5};
    graph.AddDataLayers(0x20001, 0, {x, y}, 3, nullptr);
    // The graph receives the layer through the unique_ptr, so the returned pointer serves for
    // looking things up and must not be deleted here.
    GraphLayer* fit = graph.InsertLayer(std::make_unique<XYLineLayer>(&graph, std::vector<double>{0, 1.5}, 0, 0, 0, 0), kLayerXY, 0, 32000);
    graph.PrepareLayers();
    graph.GetElement(0)->name = "A";
    graph.GetElement(1)->name = "B";
    // The overlay's elements are found through firstSeriesIndex, read after PrepareLayers, rather
    // than through a fixed number that would depend on how many data series come first.
    graph.GetElement(fit->firstSeriesIndex)->name = "Fit";
    int hasLines = 0;
    const std::vector<LegendEntry> entries = CollectLegendEntries(&graph, &hasLines);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "(A,B)");
    EXPECT_EQ(entries[1].text, "Fit");
    EXPECT_EQ(entries[1].lineKey, 1);
}

// Position 0 puts the legend below, 4 at the right and 3 at the left. Every row checks all three
// sides, so a legend placed on a wrong side fails twice, once for the side it misses and once for
// the side it takes.
TEST(Legend, ItLiesBelowOrBesideTheGraphAndHidesWithoutEntries) {
    const std::vector<std::vector<double>> columns{{1, 3, 2, 5}, {2, 2, 3, 3}};
    struct Case { int position; bool below, right, left; } cases[] = {
        {0, true, false, false}, {4, false, true, false}, {3, false, false, true},
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        // The callback sets names and position before the layout is made. Setting them after
        // DrawLayer returns would leave the legend checked below laid out from the old values.
        DrawLayer(&graph, kLayerLine, columns, [&](Graph* g, GraphLayer*) {
            g->GetElement(0)->name = "A";
            g->GetElement(1)->name = "B";
            g->GetAttributes()->legendPosition = static_cast<uint8_t>(c.position);
        });
        // The cast gives null both for an empty entry and for an object of another class, so the
        // assertion after it covers either case before the pointer is used.
        auto* legend = dynamic_cast<Legend*>(graph.GetChild(kLegendEntry));
        ASSERT_NE(legend, nullptr);
        EXPECT_GT(legend->width, 0);
        // The legend's coordinates are relative to the graph's own corner: below means starting at
        // or past its height, and at the left means that the right edge, x + width, does not pass
        // 0.
        EXPECT_EQ(legend->y >= graph.height, c.below) << c.position;
        EXPECT_EQ(legend->x >= graph.width, c.right) << c.position;
        EXPECT_EQ(legend->x + legend->width <= 0, c.left) << c.position;
        // Two short entries share one row below the graph but are stacked in a single column
        // beside it.
        EXPECT_EQ(legend->columns, c.below ? 2 : 1);
    }
    Graph unnamed(nullptr);
    DrawLayer(&unnamed, kLayerLine, columns, [](Graph* g, GraphLayer*) {
        g->GetElement(0)->name = "";
        g->GetElement(1)->name = "";
    });
    // Without entries the layout makes no legend.
    EXPECT_EQ(unnamed.GetChild(kLegendEntry), nullptr);
}

// A legend needs both the shown flag and a graph type that has one. The first two rows differ in
// the flag alone; the high-low and error bar rows keep the flag on and still get none.
TEST(Legend, TheLayoutMakesALegendWhereOneIsShown) {
    const std::vector<std::vector<double>> two{{1, 3, 2, 5}, {2, 2, 3, 3}};
    struct Case {
        const char* what;
        uint32_t type;
        bool shown;
        bool wantLegend;
    } cases[] = {
        {"named lines", kLayerLine, true, true},
        {"the legend switched off", kLayerLine, false, false},
        {"high-low bars have none", kLayerHighLow, true, false},
        {"error bars have none", kLayerErrorBar, true, false},
        {"an XY graph names its Y", kLayerXY, true, true},
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        DrawLayer(&graph, c.type, two, [&](Graph* g, GraphLayer*) {
            g->GetElement(0)->name = "A";
            g->GetElement(1)->name = "B";
            g->GetAttributes()->SetLegendShown(c.shown ? 1 : 0);
        });
        const GraphObject* legend = graph.GetChild(kLegendEntry);
        EXPECT_EQ(legend != nullptr, c.wantLegend) << c.what;
        // The rows that want no legend leave the pointer null, so the kind is checked just where
        // there is an object.
        if (legend) {
            EXPECT_EQ(legend->GetKind(), kLegendKind) << c.what;
        }
    }
}

// A bottom-axis label font of 2 units (what one damaged byte of a stored
// height of -1000 gives) is too small to snap the graph's scale to: the
// scale stays the base one, so the legend is laid out and drawn (a zero
// scale left it without columns, and drawing it divided by zero).
TEST(Legend, ALabelFontTooSmallToSnapToStillLaysTheLegendOut) {
    const std::vector<std::vector<double>> columns{{1, 3, 2, 5}, {2, 2, 3, 3}};
    // The positive heights 24 and 46 go through the same path as the tiny -2, so the result may
    // depend neither on the sign nor on the size of the label font.
    for (int16_t height : {-2, 24, 46}) {
        Graph graph(nullptr);
        DrawLayer(&graph, kLayerLine, columns, [&](Graph* g, GraphLayer*) {
            g->GetElement(0)->name = "A";
            g->GetElement(1)->name = "B";
            g->GetAttributes()->axes[2].labelFont.height = height;
        });
        EXPECT_GT(graph.horizontalScale, 0) << height;
        auto* legend = dynamic_cast<Legend*>(graph.GetChild(kLegendEntry));
        ASSERT_NE(legend, nullptr) << height;
        EXPECT_EQ(legend->columns, 2) << height;
        EXPECT_GT(legend->width, 0) << height;
    }
}

// Bit 0x02 in the parent's legendFlags makes the members share one legend. All three have a name
// and the shown flag, so being last in the list is the one thing that sets member 2 apart.
TEST(Legend, ASharedLegendIsShownByTheLastMemberOnly) {
    Graph root(0, 0x10, nullptr);
    root.GetAttributes()->legendFlags |= 0x02;
    const std::vector<double> values{1, 2, 3};
    std::vector<Graph*> members;
    for (int i = 0; i < 3; ++i) {
        auto* member = new Graph(&root);
        // The members are handed to the root here; the vector only keeps plain pointers to look at
        // them later.
        root.AddChild(member);
        member->AddDataLayers(kLayerLine, 0, {values.data()}, 3, nullptr);
        member->PrepareLayers();
        member->GetElement(0)->name = "S" + std::to_string(i);
        member->GetAttributes()->SetLegendShown(1);
        members.push_back(member);
    }
    // The layout runs once all members are in, since the last one is not known earlier. It also
    // passes the sharing bit down, which is why each member is expected to carry 0x02 although the
    // test set it on the root alone.
    root.UpdateLayout();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(members[static_cast<size_t>(i)]->GetChild(kLegendEntry) != nullptr, i == 2) << i;
        EXPECT_TRUE(members[static_cast<size_t>(i)]->GetAttributes()->legendFlags & 0x02) << i;
    }
    // Without the parent's bit every member keeps its own.
    root.GetAttributes()->legendFlags &= static_cast<uint8_t>(~0x02);
    // This second layout has to bring back the legends of members 0 and 1, which the shared layout
    // left without one.
    root.UpdateLayout();
    for (int i = 0; i < 3; ++i) EXPECT_NE(members[static_cast<size_t>(i)]->GetChild(kLegendEntry), nullptr) << i;
}

TEST(Legend, AKeyIsDashedExactlyWhenItsSeriesIs) {
    // Series B asks for dash pattern 2: in colour its line and its key are
    // solid, with the patterns option both are dashed. The key is the run
    // of B's colour below the frame.
    const std::vector<std::vector<double>> columns{{1, 3, 2, 5}, {2, 2, 3, 3}};
    for (int patterns : {0, 1}) {
        Graph graph(nullptr);
        DrawLayer(&graph, kLayerLine, columns, [&](Graph* g, GraphLayer*) {
            g->GetElement(0)->name = "A";
            g->GetElement(1)->name = "B";
            // The pattern is asked for in both rounds, so the patterns option is the only thing
            // that can turn the dashes on.
            g->GetElement(1)->linePattern = 2;
            g->GetAttributes()->patterns = static_cast<uint8_t>(patterns);
        });
        int keyRow = -1;
        std::vector<int> key;
        // The scan starts two rows under the frame so that neither the frame nor the plotted line
        // B is taken for the key.
        for (int y = graph.frameRect.bottom + 2; y < 288; ++y) {
            std::vector<int> run;
            for (int x = 0; x < 384; ++x)
                if (Pixel(&graph, x, y) == kGreen) run.push_back(x);
            // The row with the most green pixels is kept as the key. With a strict comparison the
            // topmost of equal rows wins.
            if (run.size() > key.size()) {
                key = run;
                keyRow = y;
            }
        }
        // This also keeps front() and back() below from being called on an empty vector.
        ASSERT_GT(key.size(), 10u) << patterns;
        // A solid key fills its whole span: pixels 10 to 29 span 20 and count 20. If dashes leave
        // only 12 of them green, the span of 20 exceeds the count and there are gaps.
        const bool gaps = key.back() - key.front() + 1 > static_cast<int>(key.size());
        EXPECT_EQ(gaps, patterns == 1) << "row " << keyRow;
    }
}

}  // namespace
