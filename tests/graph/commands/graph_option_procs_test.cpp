// OPTION, SCALE and DATELABEL as commands give them: the attribute fields each word sets, multiple graphs, and the errors that stop the words.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <functional>

#include "core/text/error_codes.h"
#include "graph/commands/graph_proc_support.h"
#include "graph/layers/box_plot_layer.h"

namespace {

// Runs one command word per table row through RunGraphProc, then compares the attribute fields and
// the current error with what the row expects. MakeShape builds a fresh graph for each row, so no
// row depends on another. Two further tests cover what a row cannot hold: a second command that
// undoes part of the first, and labels that can be seen only once the graph is exported. The
// current error outlives a command, so it has to be cleared between runs.
enum GraphShape { kSingle, kMultiple, kBoxPlot };

// An error of 0 means the word must succeed. The check may be null when only the error matters. It
// also runs on failing rows, where it shows which fields the command had already set, or left
// alone, when it stopped.
struct Case {
    const char* label;
    GraphShape shape;
    const char* word;
    std::vector<const char*> options;
    const char* arguments;
    int error;
    std::function<void(Graph&)> check;
};

// A graph of three series (or a box plot, or a multiple graph of two members) for the case.
std::unique_ptr<Graph> MakeShape(GraphShape shape) {
    // Returns early because the series below belong to a single graph. The two members added here
    // are the two leaves that ForLeaves insists on.
    if (shape == kMultiple) {
        auto root = std::make_unique<Graph>(0, 0x10, nullptr);
        AddLineMember(root.get(), 12);
        AddLineMember(root.get(), 12);
        return root;
    }
    auto graph = std::make_unique<Graph>(nullptr);
    std::vector<double> a(12, 1.0), b(12, 2.0), c(12, 3.0);
    AddLines(*graph, {a, b, c});
    // The type is switched after the lines are added, so a box plot holds the same three series as
    // the single graph.
    if (shape == kBoxPlot) graph->SetType(kLayerBoxPlot, 0, 0);
    return graph;
}

const GrAttributes& Set(Graph& graph) { return *graph.GetAttributes(); }

// NextLeafGraph takes no argument, so the place in the walk is kept outside this function. A check
// must not start another walk of leaves, or this one would lose its place.
void ForLeaves(Graph& graph, const std::function<void(const GrAttributes&)>& check) {
    int count = 0;
    for (Graph* leaf = Graph::FirstLeafGraph(&graph); leaf; leaf = Graph::NextLeafGraph(), ++count) check(*leaf->GetAttributes());
    // Without the count, a walk that found no leaf would pass with no check run.
    EXPECT_EQ(count, 2);
}

TEST(GraphOptionProcs, WordsSetTheirFieldsOrStopWithTheirError) {
    const Case cases[] = {
        {"D moves the series to the right", kSingle, "OPTION", {"D"}, "", 0,
         [](Graph& g) {
             // D keeps the first of the three series on axis 0 and moves the other two to axis 1.
             EXPECT_EQ(g.GetElement(0)->requestedAxis, 0);
             EXPECT_EQ(g.GetElement(1)->requestedAxis, 1);
             EXPECT_EQ(g.GetElement(2)->requestedAxis, 1);
         }},
        {"-D puts them on the left", kSingle, "OPTION", {"-D"}, "", 0,
         [](Graph& g) {
             for (int n = 0; n < 3; ++n) EXPECT_EQ(g.GetElement(n)->requestedAxis, 0) << n;
         }},
        {"-B takes the box off", kSingle, "OPTION", {"-B"}, "", 0, [](Graph& g) { EXPECT_EQ(Set(g).frameCode, 0); }},
        {"-INBOX LINEPAT", kSingle, "OPTION", {}, "-INBOX LINEPAT", 0,
         [](Graph& g) {
             // Both words stand in the arguments, so this also shows that reading goes on after
             // the first. LINEPAT changes two fields together: patterns goes on and solidLines
             // goes off.
             EXPECT_EQ(Set(g).frameCode, 0);
             EXPECT_EQ(Set(g).patterns, 1);
             EXPECT_EQ(Set(g).solidLines, 0);
         }},
        {"XYZ is no option", kSingle, "OPTION", {}, "XYZ LINEPAT", kErrorInvalidGraphOption,
         [](Graph& g) {
             // The unknown word comes first and stops the reading, so LINEPAT after it is never
             // applied. The error detail names the word that was refused.
             EXPECT_EQ(Set(g).patterns, 0);
             EXPECT_STREQ(CurrentError().detail.c_str(), "XYZ");
         }},
        {"FRAMEWIDTH(12) is too wide", kSingle, "OPTION", {}, "FRAMEWIDTH(12)", 0,
         [](Graph& g) { EXPECT_EQ(Set(g).frameLineWidth, GlobalGraphDefaults().frameLineWidth); }},
        {"FRAMEWIDTH(1) is code 4", kSingle, "OPTION", {}, "FRAMEWIDTH(1)", 0,
         [](Graph& g) {
             // The field holds a code, not points: a width of 1 is stored as 4, and
             // GetFrameLineWidthPoints turns it back into 1.0. The GRIDWIDTH row below gets 6 for
             // a width of 2.
             EXPECT_EQ(Set(g).frameLineWidth, 4);
             EXPECT_DOUBLE_EQ(g.GetFrameLineWidthPoints(), 1.0);
         }},
        {"SIZE and fades", kSingle, "OPTION", {}, "SIZE(5, 2.5) FILLFADE(DTOP) BACKFADE(LTOP) BARFADE(DZERO)", 0,
         [](Graph& g) {
             // Sizes are stored times 100, so 5 becomes 500 and 2.5 becomes 250.
             EXPECT_EQ(Set(g).frameWidth, 500);
             EXPECT_EQ(Set(g).frameHeight, 250);
             // The mask also takes in 0x8000, 0x1000 and 0x0002, so the row fails if a fade sets a
             // bit besides the two expected.
             EXPECT_EQ(Set(g).attributeFlags & 0xF002, 0x2000 | 0x4000);
             EXPECT_EQ(Set(g).barFlags & 3, 2);
         }},
        {"FRAMEAXES(LB)", kSingle, "OPTION", {}, "FRAMEAXES(LB)", 0,
         [](Graph& g) { EXPECT_EQ(Set(g).frameCode, FrameSidesToCode(true, false, false, true)); }},
        {"GRIDCOLOR of a bad colour", kSingle, "OPTION", {}, "GRIDCOLOR(NOSUCH)", kErrorIllegalColour, nullptr},
        {"RANGE(0, 10) on three axes", kSingle, "SCALE", {}, "RANGE(0, 10)", 0,
         [](Graph& g) {
             // With no axis option RANGE reaches axes 0 to 2, and axis 3 has to keep mode 0.
             for (int axis = 0; axis < 3; ++axis) {
                 EXPECT_EQ(Set(g).axes[axis].rangeMode, 2) << axis;
                 EXPECT_EQ(Set(g).axes[axis].lowerLimit, 0) << axis;
                 EXPECT_EQ(Set(g).axes[axis].upperLimit, 10) << axis;
             }
             EXPECT_EQ(Set(g).axes[3].rangeMode, 0);
         }},
        {"(T) GRID on the top axis only", kSingle, "SCALE", {"T"}, "GRID", 0,
         [](Graph& g) {
             // The T option picks axis 3, the one that a SCALE without options passed over in the
             // row above.
             EXPECT_TRUE(Set(g).axes[3].flags & 0x04);
             for (int axis = 0; axis < 3; ++axis) EXPECT_FALSE(Set(g).axes[axis].flags & 0x04) << axis;
         }},
        {"LOG on a box plot", kBoxPlot, "SCALE", {}, "LOG", kErrorIllegalScaleOption,
         [](Graph& g) { EXPECT_EQ(Set(g).axes[0].scale, 0); }},
        {"a bad RANGE", kSingle, "SCALE", {}, "LOG RANGE(1)", kErrorIllegalScaleOption,
         [](Graph& g) { EXPECT_EQ(Set(g).axes[0].scale, 2); }},
        {"axis flags and scale flags", kSingle, "SCALE", {"L"}, "-LABEL INVERT ZEROLINE TICKSNONE -MINOR OVERLAP", 0,
         [](Graph& g) {
             // Comparing with the whole mask demands bits 0x01, 0x02 and 0x08 together; a plain
             // truth test would pass with one of them.
             EXPECT_EQ(Set(g).axes[0].flags & 0x0B, 0x0B);
             EXPECT_EQ(Set(g).axes[0].tickMarks, 3);
             EXPECT_EQ(Set(g).scaleFlags & 0x28, 0x28);
         }},
        {"INTERVAL(YEAR, 2)", kSingle, "DATELABEL", {}, "INTERVAL(YEAR, 2)", 0,
         [](Graph& g) {
             // YEAR is stored as 4. The next row shows that the unit is written before the step is
             // judged: a step of 0 raises the error, yet the 4 stays.
             EXPECT_EQ(Set(g).labelInterval, 4);
             EXPECT_EQ(Set(g).intervalStep, 2);
         }},
        {"INTERVAL(YEAR, 0) stores the code", kSingle, "DATELABEL", {}, "INTERVAL(YEAR, 0)", kErrorIllegalDateScaleOption,
         [](Graph& g) { EXPECT_EQ(Set(g).labelInterval, 4); }},
        {"INTERVAL(WEEK)", kSingle, "DATELABEL", {}, "INTERVAL(WEEK)", kErrorIllegalDateScaleOption,
         [](Graph& g) { EXPECT_EQ(Set(g).labelInterval, 0); }},
        // The anchor text has room for 15 characters: a longer one is cut.
        {"a long interval text", kSingle, "DATELABEL", {}, "INTERVAL(Q, 1, 1990Q1-and-a-long-tail)", 0,
         [](Graph& g) { EXPECT_STREQ(Set(g).intervalText, "1990Q1-and-a-lo"); }},
        {"FORMAT of 23 characters", kSingle, "DATELABEL", {}, "FORMAT(\"YYYY----------------[Q]\")", 0,
         [](Graph& g) {
             // The quotes are dropped and the brackets kept. 23 characters is the longest picture
             // taken here; with 24 the mode stays 0 and no error is raised.
             EXPECT_STREQ(Set(g).dateFormat, "YYYY----------------[Q]");
             EXPECT_EQ(Set(g).formatMode, 9);
         }},
        {"FORMAT of 24 characters", kSingle, "DATELABEL", {}, "FORMAT(\"YYYY-----------------[Q]\")", 0,
         [](Graph& g) { EXPECT_EQ(Set(g).formatMode, 0); }},
        {"-MINOR on every member", kMultiple, "DATELABEL", {}, "-MINOR", 0,
         [](Graph& g) { ForLeaves(g, [](const GrAttributes& s) { EXPECT_TRUE(s.scaleFlags & 0x08); }); }},
        {"GRIDWIDTH on every member", kMultiple, "OPTION", {}, "GRIDWIDTH(2)", 0,
         [](Graph& g) { ForLeaves(g, [](const GrAttributes& s) { EXPECT_EQ(s.gridLineWidth, 6); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClearError();
        std::unique_ptr<Graph> graph = MakeShape(c.shape);
        // The graph itself is the answer even on rows that end in an error, so the return value
        // cannot tell failure from success.
        EXPECT_EQ(RunGraphProc(*graph, c.word, c.options, c.arguments), graph.get());
        EXPECT_EQ(ErrorCode(), c.error);
        // The check must come before the error is cleared, since the XYZ row reads the error
        // detail in it.
        if (c.check) c.check(*graph);
        ClearError();
    }
}

TEST(GraphOptionProcs, RangeAutoWithRReturnsTheRightAxisToAutomatic) {
    Graph graph(nullptr);
    AddLines(graph, {std::vector<double>(8, 1.0)});
    RunGraphProc(graph, "SCALE", {}, "RANGE(0, 10)");
    // The first command gave axes 0 to 2 a fixed range. R limits the second to axis 1, so axis 0
    // must still be in mode 2 afterwards.
    RunGraphProc(graph, "SCALE", {"R"}, "RANGE(AUTO)");
    EXPECT_EQ(graph.GetAttributes()->axes[1].rangeMode, 0);
    EXPECT_EQ(graph.GetAttributes()->axes[0].rangeMode, 2);
    EXPECT_EQ(ErrorCode(), 0);
}

// The date axis writes its labels in the picture of DATELABEL FORMAT:
// exported as PostScript, every label is a shown string.
TEST(GraphOptionProcs, DateLabelsAreDrawnInTheChosenPicture) {
    ClearError();
    Graph graph(nullptr);
    std::vector<double> values = {1, 3, 2, 4, 3, 5};
    GraphLayer* layer = graph.AddDataLayers(0x10, 0, {values.data()}, 6, nullptr);
    // The range is built by hand because AddLines makes a quarterly one. Six months from 1999M11
    // cross the year end, so the year in the labels has to change too.
    auto range = std::make_shared<vsample>();
    range->InitCalendar(kFrequencyMonthly, "1999M11", 0);
    range->SetObsCount(6);
    layer->dateRange = range;
    graph.PrepareLayers();
    // INTERVAL(ALL) asks for a label at each observation; the search below needs all six.
    RunGraphProc(graph, "DATELABEL", {}, "INTERVAL(ALL) FORMAT(YYYY-MM)");
    ASSERT_EQ(ErrorCode(), 0);
    const std::string path = ::testing::TempDir() + "date_picture.eps";
    ASSERT_EQ(graph.WriteEncapsulatedPostScript(path.c_str(), 1, 0, 1, 6, 3, 1, 1), 1);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The text is already in memory, so the file can go before the labels are looked for.
    std::remove(path.c_str());
    // Python: [(date(1999, 11, 1) + relativedelta(months=i)).strftime("%Y-%m") for i in range(6)]
    for (const char* label : {"1999-11", "1999-12", "2000-01", "2000-02", "2000-03", "2000-04"})
        EXPECT_NE(text.str().find(std::string("(") + label + ")"), std::string::npos) << label;
}

}  // namespace
