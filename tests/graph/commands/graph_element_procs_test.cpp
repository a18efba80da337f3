// SETELEM, SETBPELEM, LEGEND, NAME, BPLABEL, TYPE and the type-change keywords as commands give them: the fields each sets and the errors each reports.
#include <gtest/gtest.h>

#include <functional>

#include "core/text/error_codes.h"
#include "graph/commands/graph_proc_support.h"
#include "graph/layers/box_plot_layer.h"

namespace {

// One command and its expected outcome. Rows fill the fields by position, so their order must
// match every table below. A command written SETELEM(2) LCOLOR(RED) is split into word "SETELEM",
// options {"2"} and arguments "LCOLOR(RED)".
struct Case {
    const char* label;
    bool boxPlot;
    const char* word;
    std::vector<const char*> options;
    const char* arguments;
    // The exact code expected after the command; 0 means that it must report nothing.
    int error;
    // Runs after the error code has been compared, whether or not that matched. Rows with nullptr
    // test the error code alone.
    std::function<void(Graph&)> check;
};

// Builds three constant series of eight points each. The box plot type is set only after the lines
// are added, so both kinds of graph start from the same data.
std::unique_ptr<Graph> ThreeSeries(bool boxPlot) {
    auto graph = std::make_unique<Graph>(nullptr);
    AddLines(*graph, {std::vector<double>(8, 1.0), std::vector<double>(8, 2.0), std::vector<double>(8, 3.0)});
    if (boxPlot) graph->SetType(kLayerBoxPlot, 0, 0);
    return graph;
}

const GrAttributes& Set(Graph& graph) { return *graph.GetAttributes(); }
// Returns the whole type word of pair 0, so the expected values must include option bits as well
// as the base type: 0x2020 and 0x1020 are both results of BAR.
uint32_t Type(Graph& graph) { return graph.GetAttributes()->Pair(0).type; }

// Every row gets a new graph, so no row depends on what an earlier one changed.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The error state is not held by the graph and would outlive it, so it is cleared before
        // each command as well as after.
        ClearError();
        std::unique_ptr<Graph> graph = ThreeSeries(c.boxPlot);
        RunGraphProc(*graph, c.word, c.options, c.arguments);
        EXPECT_EQ(ErrorCode(), c.error) << CurrentError().detail.c_str();
        // This must come before the final ClearError, because some checks read the subject or
        // detail of the current error.
        if (c.check) c.check(*graph);
        ClearError();
    }
}

TEST(GraphElementProcs, SetElemAndSetBPElem) {
    // The expected style is obtained by setting preset 2 directly on a separate graph, so the
    // PRESET(3) row holds no fixed colours. The element is returned by value because its graph
    // dies with the lambda.
    const GraphElementStyle preset2 = [] {
        Graph g(nullptr);
        AddLines(g, {std::vector<double>(8, 1.0)});
        g.SetElementPresetStyle(0, 2);
        return *g.GetElement(0);
    }();
    RunCases({
        {"styles of element 2", false, "SETELEM", {"2"}, "LCOLOR(255, 128, 0) LWIDTH(2) SYMBOL(CIRCLE)", 0,
         [](Graph& g) {
             // Element numbers in commands start at 1, while GetElement counts from 0. Red sits in
             // the low byte of a colour, so 255, 128, 0 is stored as 0x0080FF.
             EXPECT_EQ(g.GetElement(1)->color, 0x0080FFu);
             EXPECT_EQ(g.GetElement(1)->lineWidth, 6);
             EXPECT_EQ(g.GetElement(1)->symbol & 0x80, 0);
             EXPECT_NE(g.GetElement(0)->color, 0x0080FFu);
         }},
        {"element 99 of three", false, "SETELEM", {"99"}, "LCOLOR(255, 128, 0)", 0,
         [](Graph& g) {
             // An element number past the last series is ignored without an error, and no existing
             // element may pick up the colour.
             for (int n = 0; n < 3; ++n) EXPECT_NE(g.GetElement(n)->color, 0x0080FFu) << n;
         }},
        {"LEGEND keeps the letter case", false, "SETELEM", {"1"}, "LEGEND(\"Real GDP, sa\")", 0,
         [](Graph& g) { EXPECT_EQ(g.GetElement(0)->name, "Real GDP, sa"); }},
        {"PRESET(3) is preset 2", false, "SETELEM", {"1"}, "PRESET(3)", 0,
         [&preset2](Graph& g) {
             // Preset numbers are also one higher in the command than in the call, so PRESET(3)
             // must match SetElementPresetStyle(0, 2).
             EXPECT_EQ(g.GetElement(0)->color, preset2.color);
             EXPECT_EQ(g.GetElement(0)->linePattern, preset2.linePattern);
         }},
        {"DEFAULT without its number", false, "SETELEM", {"1"}, "DEFAULT", kErrorIllegalElementParameter, nullptr},
        {"FILLGRAY without its number", false, "SETELEM", {"1"}, "GRAY", kErrorIllegalElementParameter, nullptr},
        {"FILLGRAY takes an earlier number", false, "SETELEM", {"1"}, "LWIDTH(5) GRAY(LIGHT)", 0,
         [](Graph& g) { EXPECT_EQ(g.GetElement(0)->fillGray, 4); }},
        {"a word that is none", false, "SETELEM", {"1"}, "LCOLOR(RED) BOLDNESS(3)", kErrorInvalidGraphOption,
         [](Graph& g) { EXPECT_EQ(g.GetElement(0)->color, 0x0000FFu); }},
        {"a part word on a line graph", false, "SETELEM", {"MEDIAN"}, "LCOLOR(RED)", kErrorIllegalElementParameter, nullptr},
        {"the median of a box plot", true, "SETELEM", {"MEDIAN"}, "LCOLOR(RED)", 0,
         [](Graph& g) { EXPECT_EQ(Set(g).boxPlotColors[1], 0x0000FFu); }},
        {"whiskers of a box plot", true, "SETELEM", {"W"}, "LCOLOR(RED)", kErrorWhiskerCustomization, nullptr},
        {"a number on a box plot", true, "SETELEM", {"1"}, "LCOLOR(RED)", kErrorIllegalElementParameter, nullptr},
        {"a symbol for the box", true, "SETELEM", {"BOX"}, "SYMBOL(CIRCLE)", kErrorInvalidGraphOption, nullptr},
        {"a fill on a box plot", true, "SETELEM", {"BOX"}, "FILLCOLOR(RED)", kErrorInvalidGraphOption, nullptr},
        {"hidden parts, widths and notches", true, "SETBPELEM", {}, "-MEAN -FAR -WHISKERS WIDTH(ROOTN) CI(NOTCH)", 0,
         [](Graph& g) {
             EXPECT_TRUE(Set(g).boxPlotBytes[7] & 0x80);
             EXPECT_TRUE(Set(g).boxPlotBytes[9] & 0x80);
             EXPECT_FALSE(Set(g).boxPlotBytes[8] & 0x80);
             // The low six bits hold several settings at once: 0x10 | (2 << 2) | 2 is 0x1A. The
             // mask keeps the top two bits out of the comparison.
             EXPECT_EQ(Set(g).boxPlotBytes[13] & 0x3F, 0x10 | (2 << 2) | 2);
         }},
        {"the box cannot be hidden", true, "SETBPELEM", {}, "-BOX", kErrorInvalidGraphOption, nullptr},
        {"WIDTH without its word", true, "SETBPELEM", {}, "WIDTH", kErrorIllegalElementParameter, nullptr},
        {"a bad CI", true, "SETBPELEM", {}, "CI(WIDE)", kErrorInvalidGraphOption, nullptr},
    });
}

// NAME drops the blanks around its text but keeps the letter case and inner spaces. A number
// beyond the series, such as 4 of three, is no error and leaves the last name at S3.
TEST(GraphElementProcs, LegendNameAndRetiredWords) {
    RunCases({
        {"columns and bottom left", false, "LEGEND", {}, "COLUMNS(3) POSITION(BOTLEFT)", 0,
         [](Graph& g) {
             EXPECT_EQ(Set(g).legendColumns, 3);
             EXPECT_EQ(Set(g).legendPosition, 1);
         }},
        {"a user position", false, "LEGEND", {}, "POSITION(1.5, 0.2)", 0,
         [](Graph& g) {
             // Typed coordinates are stored in hundredths, so 1.5 becomes 150 and 0.2 becomes 20.
             // Position 5 marks coordinates given by the user.
             EXPECT_EQ(Set(g).legendPosition, 5);
             EXPECT_EQ(Set(g).legendX, 150);
             EXPECT_EQ(Set(g).legendY, 20);
         }},
        {"a position beyond the field", false, "LEGEND", {}, "POSITION(1e9, -1e9)", 0,
         [](Graph& g) {
             // The scaled values lie far outside the signed 16-bit range, so they must stop at its
             // limits instead of wrapping round.
             EXPECT_EQ(Set(g).legendX, 32767);
             EXPECT_EQ(Set(g).legendY, -32768);
         }},
        {"OFF", false, "LEGEND", {"OFF"}, "", 0, [](Graph& g) { EXPECT_EQ(Set(g).legendFlags & 1, 0); }},
        {"L shows it on the left, not boxed", false, "LEGEND", {"L"}, "", 0,
         [](Graph& g) {
             EXPECT_EQ(Set(g).legendFlags & 1, 1);
             EXPECT_EQ(Set(g).legendPosition, 3);
             EXPECT_EQ(Set(g).legendBoxed, 0);
         }},
        {"a bad position", false, "LEGEND", {}, "POSITION(MIDDLE)", kErrorIllegalLegendOption, nullptr},
        {"NAME as typed", false, "NAME", {"1"}, "  GDP growth ", 0,
         [](Graph& g) { EXPECT_EQ(g.GetElement(0)->name, "GDP growth"); }},
        {"NAME beyond the series", false, "NAME", {"4"}, "Four", 0,
         [](Graph& g) { EXPECT_EQ(g.GetElement(2)->name, "S3"); }},
        {"BPLABEL", false, "BPLABEL", {}, "", kErrorCommandRetired,
         [](Graph&) {
             // The error names the retired word as its subject and the replacement command as its
             // detail, both in lower case.
             EXPECT_STREQ(CurrentError().subject.c_str(), "bplabel");
             EXPECT_STREQ(CurrentError().detail.c_str(), "setobslabel");
         }},
    });
}

// On a box plot, TYPE leaves the type alone silently, whereas the keyword BAR leaves it alone but
// reports an error. The two forms can also differ on a line graph: TYPE(B) XY gives 0x2, but XY(B)
// gives 0x20000001. With both S and L, BAR ends with the L result, 0x1020.
TEST(GraphElementProcs, TypeWordsAndTypeChanges) {
    RunCases({
        {"TYPE on a box plot", true, "TYPE", {}, "BAR", 0, [](Graph& g) { EXPECT_EQ(Type(g), kLayerBoxPlot); }},
        {"BAR on a box plot", true, "BAR", {}, "", kErrorSpecialGraphType,
         [](Graph& g) { EXPECT_EQ(Type(g), kLayerBoxPlot); }},
        {"TYPE(S) BAR", false, "TYPE", {"S"}, "BAR", 0, [](Graph& g) { EXPECT_EQ(Type(g), 0x2020u); }},
        {"TYPE(L) AREA", false, "TYPE", {"L"}, "AREA", 0, [](Graph& g) { EXPECT_EQ(Type(g), 0x1030u); }},
        {"TYPE(B) XY", false, "TYPE", {"B"}, "XY", 0, [](Graph& g) { EXPECT_EQ(Type(g), 0x2u); }},
        {"TYPE of no type", false, "TYPE", {}, "BUBBLE", kErrorIllegalGraphType,
         [](Graph&) { EXPECT_STREQ(CurrentError().detail.c_str(), "BUBBLE"); }},
        {"BAR(S, L)", false, "BAR", {"S", "L"}, "", 0, [](Graph& g) { EXPECT_EQ(Type(g), 0x1020u); }},
        {"BAR(S)", false, "BAR", {"S"}, "", 0, [](Graph& g) { EXPECT_EQ(Type(g), 0x2020u); }},
        {"XY(B)", false, "XY", {"B"}, "", 0, [](Graph& g) { EXPECT_EQ(Type(g), 0x20000001u); }},
        {"AREA(S)", false, "AREA", {"S"}, "", 0, [](Graph& g) { EXPECT_EQ(Type(g), 0x2030u); }},
        {"LINE(D) on dual scales", false, "LINE", {"D"}, "", 0,
         [](Graph& g) {
             // Dual scales leave no mark in the type word, which stays a plain 0x10; the choice
             // shows in the second element's requested axis.
             EXPECT_EQ(Type(g), 0x10u);
             EXPECT_EQ(g.GetElement(1)->requestedAxis, 1);
         }},
        {"LINE(N) normalises the left axis", false, "LINE", {"N"}, "", 0,
         [](Graph& g) { EXPECT_EQ(Set(g).axes[0].scale, 3); }},
        // The type changes first; a template that is nowhere to be found
        // changes nothing more and is no error.
        {"LINE(T=MYTEMP)", false, "LINE", {"T=MYTEMP"}, "", 0, [](Graph& g) { EXPECT_EQ(Type(g), 0x10u); }},
    });
}

// The parser is called directly, without a graph or a template. In O=MODEL the letter before the
// equals sign becomes the mode and the rest the name, while RESET sets its own flag.
TEST(GraphElementProcs, TemplateOptionsAreReadForTheTemplates) {
    OptionList options;
    options.Add("RESET");
    options.Add("O=MODEL");
    const TemplateRequest request = Graph::ReadTemplateOptions(options);
    EXPECT_TRUE(request.reset);
    EXPECT_EQ(request.name, "MODEL");
    EXPECT_EQ(request.mode, 'O');
}

// Commands run on a root graph with two member graphs. Type changes and SETELEM are passed on to
// each member, but NAME is not, so the first member's series stays S1.
TEST(GraphElementProcs, TypeChangesReachEveryMember) {
    Graph root(0, 0x10, nullptr);
    Graph* first = AddLineMember(&root, 8);
    Graph* second = AddLineMember(&root, 8);
    RunGraphProc(root, "BAR", {"S"}, "");
    EXPECT_EQ(ErrorCode(), 0);
    for (Graph* member : {first, second}) EXPECT_EQ(Type(*member), 0x2020u);
    RunGraphProc(root, "SETELEM", {"1"}, "LCOLOR(255, 128, 0)");
    for (Graph* member : {first, second}) EXPECT_EQ(member->GetElement(0)->color, 0x0080FFu);
    RunGraphProc(root, "NAME", {"1"}, "Ignored");
    EXPECT_EQ(first->GetElement(0)->name, "S1");
}

}  // namespace
