// Drawing graphs: the order of children and layers, frames on an image, printing to PDF, colours and drawing cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "graph/device/colour_conversion.h"
#include "graph/device/graph_device.h"
#include "graph/graph.h"
#include "graph/graph_startup.h"
#include "graph/pane/graph_pane.h"
#include "output/spool/print_manager.h"
#include "platform/text_engine.h"
#include "support/build_paths.h"
#include "support/thread_creation_block.h"
#include "workfile/file/object_factory.h"
#include "support/process_output.h"

namespace {

std::vector<std::string>* drawLog = nullptr;

class LoggingObject : public GraphObject {
public:
    LoggingObject(GraphObject* parent, std::string name, uint16_t flags) : GraphObject(parent), name(std::move(name)) {
        drawPassFlags = flags;
    }
    void Draw() override { drawLog->push_back(name); }
    std::string name;
};

class LoggingLayer : public GraphLayer {
public:
    LoggingLayer(Graph* graph, std::string name, int pass) : GraphLayer(graph, pass), name(std::move(name)) {}
    void Draw() override { drawLog->push_back(name); }
    std::string name;
};

Graph* LineGraph(Graph* graph, uint32_t type, int series, int observations) {
    std::vector<double> values(static_cast<size_t>(observations), 1.0);
    std::vector<const double*> columns(static_cast<size_t>(series), values.data());
    graph->AddDataLayers(type, 0, columns, observations, nullptr);
    return graph;
}

TEST(GraphDrawingTest, ChildrenAndLayersDrawInTheirPasses) {
    std::vector<std::string> log;
    drawLog = &log;
    Graph graph(nullptr);
    graph.AddChild(new LoggingObject(&graph, "front text", 0x01));
    graph.AddChild(new LoggingObject(&graph, "plain text", 0x00));
    graph.AddChild(new LoggingObject(&graph, "fill", 0x08));
    graph.AddChild(new LoggingObject(&graph, "shade", 0x02));
    graph.SetChild(0, new LoggingObject(&graph, "left scale", 0x00));
    graph.InsertLayer(std::make_unique<LoggingLayer>(&graph, "layer 0 pass 5", 5), 0x10, 0, 0);
    graph.InsertLayer(std::make_unique<LoggingLayer>(&graph, "layer 1 pass 5", 5), 0x10, 0, 1);
    graph.InsertLayer(std::make_unique<LoggingLayer>(&graph, "layer 2 pass 1", 1), 0x10, 0, 2);
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(200, 150, 96));
    graph.Draw();
    const std::vector<std::string> want = {"shade",          "fill",           "plain text",     "left scale",
                                           "layer 2 pass 1", "layer 1 pass 5", "layer 0 pass 5", "front text"};
    EXPECT_EQ(log, want);
    drawLog = nullptr;
}

// A filled layer of a statistical list lies under the lines and points of
// its pass, wherever it stands in the graph's list; the other passes keep
// their order.
TEST(GraphDrawingTest, FilledLayersLieUnderTheOtherLayersOfTheirPass) {
    std::vector<std::string> log;
    drawLog = &log;
    Graph graph(nullptr);
    const struct {
        const char* name;
        int pass, drawingKind;
    } layers[] = {
        {"filled 0 pass 5", 5, 3},
        {"lines 1 pass 5", 5, 7},
        {"plain 2 pass 5", 5, 0},
        {"filled 3 pass 7", 7, 3},
        {"lines 4 pass 7", 7, 7},
    };
    for (int n = 0; n < 5; ++n) {
        auto layer = std::make_unique<LoggingLayer>(&graph, layers[n].name, layers[n].pass);
        layer->drawingKind = layers[n].drawingKind;
        graph.InsertLayer(std::move(layer), 0x10, 0, n);
    }
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(200, 150, 96));
    graph.Draw();
    const std::vector<std::string> want = {"filled 0 pass 5", "plain 2 pass 5", "lines 1 pass 5", "filled 3 pass 7",
                                           "lines 4 pass 7"};
    EXPECT_EQ(log, want);
    drawLog = nullptr;
}

// Once Pango has stopped (here on a thread it could not make for a new
// face), drawing a graph is a plain error that gives the reason; the
// process goes on.
TEST(GraphDrawingDeathTest, TextsThatCannotBeDrawnFailTheDrawingWithAnError) {
    EXPECT_EXIT(
        {
            if (!BlockThreadCreation()) std::_Exit(2);
            platform::FontSpec unusual;
            unusual.height = -977;
            platform::PangoTextEngine().Metrics(unusual, 96);
            Graph graph(nullptr);
            LineGraph(&graph, 0x10, 2, 20);
            std::vector<uint32_t> pixels;
            graph.DrawPicture(200, 150, 96, &pixels);
            const std::string detail = CurrentError().detail.c_str();
            std::fprintf(stderr, "error %d: %s\n", ErrorCode(), detail.c_str());
            std::_Exit(ErrorCode() == kErrorTextsNotDrawn && detail.find("creating thread") != std::string::npos ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Damaged graphs that drawing once failed on (the inputs the drawing fuzz
// target found, named for what they hold: positions billions of units out,
// a shade at 1e200, infinite axis values, dashed lines far off the page, a
// pie without a plot area and others) each draw to a picture or end with
// an error, without reading or computing outside their values (which the
// sanitizer build holds them to) and within a second each.
TEST(GraphDrawingTest, DamagedGraphsDrawOrFailPlainly) {
    StartGraph();
    int graphs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CheckoutPath("fuzz/corpus/graph_drawing"))) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ClearError();
        workIOFile file;
        ASSERT_TRUE(file.OpenForReadFromBytes(entry.path().string(), bytes)) << entry.path();
        for (int index = file.FirstIndex(); index <= file.LastIndex(); ++index) {
            ClearError();
            std::unique_ptr<nobject> read(ReadDirectoryObject(&file, index));
            auto* graph = dynamic_cast<Graph*>(read.get());
            if (!graph || ErrorPending()) continue;
            graph->SetName("", 0);
            ++graphs;
            const auto start = std::chrono::steady_clock::now();
            std::vector<uint32_t> pixels;
            const bool drawn = graph->DrawPicture(160, 120, 72, &pixels);
            EXPECT_TRUE(drawn || ErrorPending()) << entry.path();
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << entry.path();
        }
    }
    ClearError();
    EXPECT_GE(graphs, 6);
}

TEST(GraphDrawingTest, AFourByThreeGraphOnA96DpiImage) {
    Graph graph(nullptr);
    LineGraph(&graph, 0x10, 2, 20);
    GrAttributes* set = graph.GetAttributes();
    set->backgroundColor = 0x00FFFF;
    set->plotFillColor = 0xFFFFFF;
    set->frameColor = 0x000000;
    // The frame alone is looked at: the series, ticks and labels are turned off.
    graph.GetElement(0)->linePattern |= 0x80;
    graph.GetElement(1)->linePattern |= 0x80;
    for (GraphAxisAttributes& axis : set->axes) {
        axis.tickMarks = 3;
        axis.flags |= 0x01;
    }
    set->labelInterval = 20;
    const int width = static_cast<int>(std::lround(graph.GetWidthInches() * 96));
    const int height = static_cast<int>(std::lround(graph.GetHeightInches() * 96));
    ASSERT_EQ(width, 384);
    ASSERT_EQ(height, 288);
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(width, height, 96));
    graph.Draw();
    platform::DeviceContext* image = graph.GetDevice()->GetDC();
    ASSERT_EQ(image->Width(), 384);
    ASSERT_EQ(image->Height(), 288);
    const Rect frame = graph.frameRect;
    const Rect outer = graph.outerFrameRect;
    ASSERT_GT(frame.right - frame.left, 300);
    ASSERT_LT(frame.right, 384);
    // The frame lines lie on the outer frame rectangle, the plot fill inside, the background outside.
    const int midX = (frame.left + frame.right) / 2, midY = (frame.top + frame.bottom) / 2;
    EXPECT_EQ(image->PixelAt(outer.left, midY), 0x000000u);
    EXPECT_EQ(image->PixelAt(outer.right, midY), 0x000000u);
    EXPECT_EQ(image->PixelAt(midX, outer.top), 0x000000u);
    EXPECT_EQ(image->PixelAt(midX, outer.bottom), 0x000000u);
    EXPECT_EQ(image->PixelAt(frame.left + 2, midY), 0xFFFFFFu);
    EXPECT_EQ(image->PixelAt(outer.left - 2, midY), 0x00FFFFu);
    EXPECT_EQ(image->PixelAt(2, 2), 0x00FFFFu);
    // The extent with its margin is centred.
    EXPECT_NEAR(frame.left, 384 - 1 - frame.right, 2);
}

TEST(GraphDrawingTest, GridLinesKeepClearOfTheFrameEdges) {
    Graph graph(nullptr);
    LineGraph(&graph, 0x10, 1, 20);
    graph.GetAttributes()->gridColor = 0x0000FF;
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(384, 288, 96));
    graph.Draw();
    platform::DeviceContext* image = graph.GetDevice()->GetDC();
    const Rect frame = graph.frameRect;
    // One hundredth of the frame's width (at least 2 pixels) stays clear at each side.
    const int32_t m = std::max<int32_t>(2, static_cast<int32_t>(0.01 * (frame.right - frame.left)));
    ASSERT_GE(m, 3);
    const int midY = (frame.top + frame.bottom) / 2, midX = (frame.left + frame.right) / 2;
    for (int32_t x : {frame.left + m, frame.left + m + 1, frame.right - m, frame.right - m - 1})
        graph.DrawGridLine(x, 0);
    graph.DrawGridLine(0, frame.top + m);
    graph.DrawGridLine(0, frame.top + m + 1);
    image->Flush();
    EXPECT_NE(image->PixelAt(frame.left + m, midY), 0x0000FFu);
    EXPECT_EQ(image->PixelAt(frame.left + m + 1, midY), 0x0000FFu);
    EXPECT_NE(image->PixelAt(frame.right - m, midY), 0x0000FFu);
    EXPECT_EQ(image->PixelAt(frame.right - m - 1, midY), 0x0000FFu);
    const int32_t mv = std::max<int32_t>(2, static_cast<int32_t>(0.01 * (frame.bottom - frame.top)));
    EXPECT_EQ(image->PixelAt(midX, frame.top + mv + 1), 0x0000FFu);
}

// A line graph of hidden series, ticks and labels, drawn at 96 dpi: what
// is left is the background, the plot fill, the frame and the grid.
Graph* BareGraph(Graph* graph) {
    LineGraph(graph, 0x10, 1, 20);
    graph->GetElement(0)->linePattern |= 0x80;
    for (GraphAxisAttributes& axis : graph->GetAttributes()->axes) {
        axis.tickMarks = 3;
        axis.flags |= 0x01;
    }
    graph->GetAttributes()->labelInterval = 20;
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(384, 288, 96));
    return graph;
}

TEST(GraphDrawingTest, FadesRunLightOrDarkTowardTheTop) {
    struct Case {
        const char* what;
        uint16_t fade;
        bool background;  // looked at outside the frame, else inside it
        int topAgainstBottom;  // sign of (grey at the top - grey at the bottom)
    } cases[] = {
        {"no fade", 0, false, 0},
        {"plot area light at the top (FILLFADE(LTOP))", 0x1000, false, 1},
        {"plot area dark at the top (FILLFADE(DTOP))", 0x2000, false, -1},
        {"background light at the top (BACKFADE(LTOP))", 0x4000, true, 1},
        {"background dark at the top (BACKFADE(DTOP))", 0x8000, true, -1},
        {"a plot fade leaves the background flat", 0x1000, true, 0},
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        BareGraph(&graph);
        GrAttributes* set = graph.GetAttributes();
        set->backgroundColor = 0x3080C0;
        set->plotFillColor = 0xC08030;
        set->attributeFlags = static_cast<uint16_t>((set->attributeFlags & 0x0FFF) | c.fade);
        graph.Draw();
        platform::DeviceContext* image = graph.GetDevice()->GetDC();
        image->Flush();
        const Rect frame = graph.frameRect;
        const int x = c.background ? 1 : frame.left + 4;
        const int top = c.background ? 1 : frame.top + 3, bottom = c.background ? 286 : frame.bottom - 3;
        const int difference = ColorToGrayLevel(image->PixelAt(x, top)) - ColorToGrayLevel(image->PixelAt(x, bottom));
        EXPECT_EQ((difference > 0) - (difference < 0), c.topAgainstBottom) << c.what << ": " << difference;
    }
}

TEST(GraphDrawingTest, GridLinesFollowTheGridPattern) {
    struct Case {
        const char* what;
        uint8_t pattern;
        bool gaps;
    } cases[] = {
        {"solid", 0, false},
        {"dashed (GRIDPAT(DASH2))", 2, true},
        {"dotted", 1, true},
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        BareGraph(&graph);
        graph.GetAttributes()->gridColor = 0x0000FF;
        graph.GetAttributes()->gridLinePattern = c.pattern;
        graph.Draw();
        const Rect frame = graph.frameRect;
        const int y = (frame.top + frame.bottom) / 2;
        graph.DrawGridLine(0, y);
        platform::DeviceContext* image = graph.GetDevice()->GetDC();
        image->Flush();
        int drawn = 0, clear = 0;
        for (int x = frame.left + 10; x < frame.right - 10; ++x) (image->PixelAt(x, y) == 0x0000FFu ? drawn : clear)++;
        EXPECT_GT(drawn, 0) << c.what;
        EXPECT_EQ(clear > 0, c.gaps) << c.what << ": " << clear << " clear pixels";
    }
}

TEST(GraphDrawingTest, DualScalesAndTheScreen) {
    struct Case {
        const char* what;
        std::array<int, 4> used;  // left, right, bottom, top
        uint32_t type;
        int dual, single;
    } cases[] = {
        {"left only", {1, 0, 1, 0}, 0x10, 0, 1},
        {"left and right", {1, 1, 1, 0}, 0x10, 1, 0},
        {"bottom and top", {1, 0, 1, 1}, 0x1, 1, 0},
        {"left and right, first series apart from the lines", {1, 1, 1, 0}, 0x1020, 1, 1},
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        LineGraph(&graph, c.type, 2, 5);
        for (int axis = 0; axis < 4; ++axis) graph.GetAttributes()->axes[static_cast<size_t>(axis)].useCount = c.used[axis];
        EXPECT_EQ(graph.HasDualScales(), c.dual) << c.what;
        EXPECT_EQ(graph.IsSingleScale(), c.single) << c.what;
    }
    Graph graph(nullptr);
    GraphDevice* device = graph.GetDevice();
    EXPECT_EQ(graph.IsOnScreen(), 1);
    device->printing = 1;
    EXPECT_EQ(graph.IsOnScreen(), 0);
    device->printing = 0;
    device->kind = kDevicePng;
    EXPECT_EQ(graph.IsOnScreen(), 0);
    device->kind = kDeviceWindow;
}

TEST(GraphDrawingTest, MembersThatAreBoxPlotsAndTheLargestSeriesTotal) {
    constexpr uint32_t kBoxPlot = 0x500000;
    struct Case {
        const char* what;
        std::vector<uint32_t> members;  // empty: a single graph of the first type
        uint32_t single;
        int all, any;
    } cases[] = {
        {"every member a box plot", {kBoxPlot, kBoxPlot}, 0, 1, 1},
        {"one member a box plot", {0x10, kBoxPlot}, 0, 0, 1},
        {"no box plot", {0x10, 0x20}, 0, 0, 0},
        {"a single box plot", {}, kBoxPlot, 0, 1},
        {"a single line graph", {}, 0x10, 0, 0},
    };
    for (const Case& c : cases) {
        if (c.members.empty()) {
            Graph graph(nullptr);
            graph.GetAttributes()->SetType(c.single, 0, 0);
            EXPECT_EQ(graph.AllMembersBoxPlots(), c.all) << c.what;
            EXPECT_EQ(graph.AnyBoxPlot(), c.any) << c.what;
            continue;
        }
        Graph multiple(0, 0x10, nullptr);
        for (uint32_t type : c.members) {
            auto* member = new Graph(&multiple);
            multiple.AddChild(member);
            member->GetAttributes()->SetType(type, 0, 0);
        }
        EXPECT_EQ(multiple.AllMembersBoxPlots(), c.all) << c.what;
        EXPECT_EQ(multiple.AnyBoxPlot(), c.any) << c.what;
    }
    Graph multiple(0, 0x10, nullptr);
    for (int series : {1, 3, 2}) {
        auto* member = new Graph(&multiple);
        multiple.AddChild(member);
        LineGraph(member, 0x10, series, 5);
    }
    EXPECT_EQ(multiple.GetMaxSeriesTotal(), 3);
    Graph single(nullptr);
    EXPECT_EQ(LineGraph(&single, 0x10, 2, 5)->GetMaxSeriesTotal(), 2);
}

TEST(GraphDrawingTest, TheFirstLayerHasDataWhenAValueIsThere) {
    Graph empty(nullptr);
    EXPECT_EQ(empty.FirstLayerHasData(), 0) << "no layer";
    std::vector<double> missing(4, NA);
    std::vector<double> one = missing;
    one[2] = 5;
    for (const auto& [values, want] : {std::pair{missing, 0}, std::pair{one, 1}}) {
        Graph graph(nullptr);
        graph.AddDataLayers(0x10, 0, {values.data()}, 4, nullptr);
        EXPECT_EQ(graph.FirstLayerHasData(), want);
    }
}

TEST(GraphDrawingTest, PrintingGivesOnePdfPageOfTheGraphsSize) {
    if (std::system("command -v pdfinfo > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    Graph graph(nullptr);
    LineGraph(&graph, 0x10, 2, 20);
    const std::string path = ::testing::TempDir() + "graph_print_test.pdf";
    ASSERT_EQ(graph.PrintToPdf(path.c_str(), 300), 1);
    EXPECT_EQ(graph.measured, 0);  // the next screen drawing lays it out again
    const std::string info = ProcessOutput("pdfinfo " + path);
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +288 x 216 pts"))) << info;
    std::remove(path.c_str());
}

TEST(GraphDrawingTest, DrawingCost) {
    struct Case {
        const char* what;
        uint32_t type;
        int series, observations;
        long full, plain;
    } cases[] = {
        {"line of 100", 0x10, 1, 100, 101, 100},
        {"XY of 2 x 3000", 0x1, 2, 3000, 8001, 6000},
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        LineGraph(&graph, c.type, c.series, c.observations);
        EXPECT_EQ(graph.EstimateDrawingCost(1), c.full) << c.what;
        EXPECT_EQ(graph.EstimateDrawingCost(0), c.plain) << c.what;
    }
    Graph multiple(0, 0x10, nullptr);
    for (int i = 0; i < 2; ++i) {
        auto* member = new Graph(&multiple);
        multiple.AddChild(member);
        LineGraph(member, 0x10, 1, 100);
    }
    EXPECT_EQ(multiple.EstimateDrawingCost(1), -3500 + 2 * (2500 + 1 + 100 + 1000));
}

TEST(GraphDrawingTest, Colours) {
    struct Case {
        uint32_t colour;
        uint32_t gray;
        int level;
    } cases[] = {
        {0x0000FF, 0x414141, 85},  // pure red: L = -52, k = 11
        {0xFFFFFF, 0xFFFFFF, 255},
        {0x000000, 0x000000, 0},
        {0x808080, 0x808080, 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToGray(c.colour), c.gray) << std::hex << c.colour;
        EXPECT_EQ(ColorToGrayLevel(c.colour), c.level) << std::hex << c.colour;
    }
    EXPECT_EQ(LightenColor(0x000000, 0.5), 0x7F7F7Fu);
    EXPECT_EQ(LightenColor(0x0000FF, 0.5), 0x7F7FFFu);
    EXPECT_EQ(LightenColor(0x123456, 0), 0x123456u);
}

TEST(GraphDrawingTest, ShrinkToFit) {
    struct Case {
        int count, needed, available;
        double threshold;
        int wantCount;
        bool fits;
    } cases[] = {
        {10, 15, 10, 2, 5, true},
        {10, 5, 10, 2, 2, false},
        {3, 100, 10, 2, 3, true},
    };
    for (const Case& c : cases) {
        int count = c.count;
        EXPECT_EQ(ShrinkToFit(&count, c.needed, c.available, c.threshold), c.fits);
        EXPECT_EQ(count, c.wantCount);
    }
}

TEST(GraphDrawingTest, BarSlotsCoverTheFrame) {
    Graph graph(nullptr);
    LineGraph(&graph, 0x20, 2, 10);
    graph.UpdateLayout();
    int slots = 0, observations = 0, indent = 0;
    double slotWidth = 0, gap = 0;
    graph.ComputeBarLayout(&slots, &observations, &slotWidth, &gap, &indent, nullptr);
    EXPECT_EQ(observations, 10);
    EXPECT_EQ(slots, 20);
    const double length = graph.frameRect.right - graph.frameRect.left;
    EXPECT_GT(slotWidth, 0);
    // Slots, the gaps between the observations and the side indents fill the frame.
    EXPECT_NEAR(slots * slotWidth + 11 * gap + 2 * indent, length, 1.0);
}

// A window draws only what lies in its client area: a graph whose frame is
// wholly outside it draws its frame and children but not its data.
TEST(GraphDrawingTest, LayersOutsideTheWindowAreNotDrawn) {
    for (int side : {384, 8}) {
        std::vector<std::string> log;
        drawLog = &log;
        Graph graph(nullptr);
        graph.InsertLayer(std::make_unique<LoggingLayer>(&graph, "layer", 5), 0x10, 0, 0);
        graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(384, 288, 96));
        graph.GetDevice()->frameRect = Rect{0, 0, 384, 288};
        // The pane only names the window's client area; it never paints here.
        GraphPane pane(&graph, side, side, 96);
        graph.Draw();
        ASSERT_GT(graph.frameRect.left, 8);
        EXPECT_EQ(log.size(), side == 384 ? 1u : 0u) << side;
        drawLog = nullptr;
    }
}

TEST(GraphDrawingTest, LargestThirdAndFourthTotalsOverTheLeaves) {
    Graph multiple(0, 0x10, nullptr);
    // An XY graph of 4 series draws 3 lines against the first (attribute
    // styles); XY bars of 6 series 2 filled triples (styles of their own).
    for (const auto& [type, series] : {std::pair{kLayerXY, 4}, std::pair{kLayerXYBar, 6}}) {
        auto* member = new Graph(&multiple);
        multiple.AddChild(member);
        LineGraph(member, type, series, 10);
        member->IndexLayers();
    }
    EXPECT_EQ(multiple.GetMaxSeriesTotal(), 6);
    EXPECT_EQ(multiple.GetMaxThirdTotal(), 2);
    EXPECT_EQ(multiple.GetMaxFourthTotal(), 3);
    // A graph of special kind 2 answers its first layer's element count.
    Graph histogram(nullptr);
    LineGraph(&histogram, 0x10, 3, 10);
    histogram.IndexLayers();
    histogram.SetType(0x200010, 0, 0);
    EXPECT_EQ(histogram.GetMaxFourthTotal(), histogram.GetLayer(0)->displayCount);
    EXPECT_EQ(histogram.GetMaxFourthTotal(), 3);
}

int CountPdfImages(const std::string& path) {
    const std::string list = ProcessOutput("pdfimages -list " + path);
    int lines = 0;
    for (char c : list) lines += c == '\n';
    return std::max(0, lines - 2);  // two header lines
}

// Through a bitmap only when asked and the plain cost is at most 100,000;
// the page is then one picture of the printer's resolution.
TEST(GraphDrawingTest, PrintingThroughABitmapUpToItsCost) {
    if (std::system("command -v pdfimages > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils is not installed";
    const struct {
        bool asked;
        int observations;
        int images;
    } cases[] = {{false, 100, 0}, {true, 100, 1}, {true, 100000, 1}, {true, 100001, 0}};
    for (const auto& c : cases) {
        Graph graph(nullptr);
        LineGraph(&graph, 0x10, 1, c.observations);
        const std::string path = ::testing::TempDir() + "graph_bitmap_print.pdf";
        auto printer = platform::DeviceContext::CreatePdf(path, 400, 300, 100);
        GraphPrintPage page;
        page.printable = Rect{60, 40, 400, 300};
        page.throughBitmap = c.asked ? 1 : 0;
        ASSERT_EQ(graph.PrintToDevice(printer.get(), &page), 1);
        // Fitted into the printable rectangle, in the image as on the page.
        EXPECT_GT(graph.frameRect.left, 60) << c.observations;
        EXPECT_GT(graph.frameRect.top, 40) << c.observations;
        EXPECT_LE(graph.frameRect.right, 400) << c.observations;
        printer->Finish();
        EXPECT_EQ(CountPdfImages(path), c.images) << c.observations << (c.asked ? " asked" : "");
        EXPECT_EQ(graph.measured, 0);
        EXPECT_EQ(graph.GetDevice()->printing, 0);
        std::remove(path.c_str());
    }
}

// Graphs printed at their print size go below one another and onto a new
// page when the next does not fit below.
TEST(GraphDrawingTest, PrintedGraphsFlowDownThePages) {
    const std::string path = ::testing::TempDir() + "graph_flow_print.pdf";
    auto printer = platform::DeviceContext::CreatePdf(path, 400, 340, 72);
    struct Flow {
        platform::DeviceContext* printer;
        int pages = 1;
    } flow{printer.get()};
    GraphPrintPage page;
    page.printable = Rect{20, 20, 380, 320};
    page.pageLeft = 20;
    page.currentTop = 20;
    page.fitToPage = 0;
    page.width = 200;
    page.height = 150;
    page.context = &flow;
    page.newPage = [](void* context) {
        auto* state = static_cast<Flow*>(context);
        state->printer->EndPage();
        ++state->pages;
    };
    const struct {
        int top, pages;
    } want[] = {{170, 1}, {320, 1}, {170, 2}};
    for (const auto& w : want) {
        Graph graph(nullptr);
        LineGraph(&graph, 0x10, 1, 20);
        ASSERT_EQ(graph.PrintToDevice(printer.get(), &page), 1);
        EXPECT_EQ(page.currentTop, w.top);
        EXPECT_EQ(flow.pages, w.pages);
        // The graph lies in the box it was given.
        EXPECT_GE(graph.frameRect.left, 20);
        EXPECT_LE(graph.frameRect.right, 220);
        EXPECT_GE(graph.frameRect.top, w.top - 150);
        EXPECT_LE(graph.frameRect.bottom, w.top);
    }
    printer->Finish();
    std::remove(path.c_str());
}

// The print size inside a print job: its width at most the printable
// width, its height in the proportion of the extent; -1 outside a job.
TEST(GraphDrawingTest, PrintSizesFollowTheExtent) {
    Graph graph(nullptr);
    LineGraph(&graph, 0x10, 1, 20);
    EXPECT_EQ(graph.GetPrintWidth(), -1);
    EXPECT_EQ(graph.GetPrintHeight(), -1);
    EXPECT_EQ(graph.GetScaledPrintWidth(1000), 32767);
    PrintManager& job = ThePrintManager();
    const std::string path = ::testing::TempDir() + "graph_print_sizes.pdf";
    ASSERT_TRUE(job.StartJob(path, 0));
    for (int frameWidth : {400, 1500}) {
        graph.GetAttributes()->frameWidth = static_cast<int16_t>(frameWidth);
        int32_t w = 0, h = 0;
        Graph::MeasureExtent(&graph, &w, &h, 1);
        const int width = graph.GetPrintWidth();
        EXPECT_EQ(width, std::min(static_cast<int>(w * 72 / 7200), job.GetPrintableWidth())) << frameWidth;
        EXPECT_EQ(graph.GetPrintHeight(), static_cast<int>(static_cast<long long>(width) * h / w)) << frameWidth;
    }
    EXPECT_EQ(graph.GetPrintWidth(), job.GetPrintableWidth());  // 15 inches do not fit a letter page
    // Printed inside the job, the graph takes that size below the output
    // already on the page.
    job.currentY = 100;
    const int height = graph.GetPrintHeight();
    graph.Print(nullptr, 0);
    EXPECT_EQ(job.endY, 100 + height);
    job.EndJob();
    std::remove(path.c_str());
}

}  // namespace
