// Axis-border graphs: which owners take them, where each border lies and how borders on one axis stack, their size
// from the owner's, the layout that links them, copies and records of an owner, and a drawing of one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "graph/axes/scale_objects.h"
#include "graph/graph.h"
#include "graph/layers/box_plot_layer.h"
#include "statlayers/axis_border_graphs.h"
#include "core/files/work_io_file.h"
#include "workfile/links/series_link.h"
#include "workfile/page_fixture.h"
#include "support/build_paths.h"

namespace {

// Builds small graphs from ten fixed points, asks AddAxisBorders for border graphs on them and
// checks where they end up. A border hangs in a child slot of its owner, 0 on the left and 2 below
// in these cases; a further border on the same axis hangs in the same slot of the nearer one.
// UpdateLayout sets positions and sizes, orders a stack and hands the axis scale to its outermost
// border, so positions are checked after that call. borderIndex tells a graph's role: -1 without
// borders, -2 for an owner that has some, 0 or more for a border.
const std::vector<double> kX{1, 4, 2, 8, 5, 7, 3, 6, 9, 2};
const std::vector<double> kY{10, 30, 20, 60, 50, 40, 70, 90, 80, 55};

// The column only points at the caller's values, so the vector passed in must outlive it. The
// included mask and the link stay at their defaults; tests that need them set them afterwards.
AxisBorderColumn Column(const std::vector<double>& values, const char* name) {
    AxisBorderColumn column;
    column.values = values.data();
    column.count = static_cast<int>(values.size());
    column.name = name;
    return column;
}

// A graph of one layer of (type, flags) over the columns.
std::unique_ptr<Graph> Owner(uint32_t type, const std::vector<std::vector<double>>& columns, uint32_t flags = 0) {
    // The row count comes from the first column alone, so there must be at least one column and
    // the others must be at least as long.
    auto graph = std::make_unique<Graph>(nullptr);
    std::vector<const double*> pointers;
    for (const auto& column : columns) pointers.push_back(column.data());
    graph->AddDataLayers(type, flags, pointers, static_cast<int32_t>(columns.front().size()), nullptr);
    graph->PrepareLayers();
    return graph;
}

// A slot may hold an axis scale instead of a border. The cast gives null for anything but a graph,
// so null here means no border, not necessarily an empty slot.
Graph* SlotGraph(const Graph& graph, int slot) { return GraphObject::CastToGraph(graph.GetChild(slot)); }

class AxisBordersTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(AxisBordersTest, AScatterGetsABoxPlotBelowForXAndLeftForY) {
    auto owner = Owner(kLayerXY, {kX, kY});
    // The last argument is the index given to the first column: X becomes border 0 and Y border 1.
    // The return value counts the borders made.
    EXPECT_EQ(AddAxisBorders(*owner, 0, 0x100000, {Column(kX, "X"), Column(kY, "Y")}, nullptr, 0), 2);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(owner->GetAttributes()->Pair(0).flags & 0x300000, 0x100000u) << "pair 0 carries the border kind";
    EXPECT_EQ(owner->borderIndex, -2);
    Graph* below = SlotGraph(*owner, 2);
    Graph* left = SlotGraph(*owner, 0);
    ASSERT_TRUE(below && left);
    EXPECT_EQ(below->borderIndex, 0);
    EXPECT_EQ(left->borderIndex, 1);
    EXPECT_EQ(below->BorderOwner(), owner.get());
    EXPECT_EQ(below->drawPassFlags, 2);
    EXPECT_TRUE(dynamic_cast<BoxPlotLayer*>(below->GetLayer(0)));
    EXPECT_EQ(SlotGraph(*owner, 1), nullptr);
    EXPECT_EQ(SlotGraph(*owner, 3), nullptr);

    owner->UpdateLayout();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // The owner's scales now lie in the borders, outside them.
    EXPECT_EQ(SlotGraph(*owner, 2), below);
    EXPECT_EQ(SlotGraph(*owner, 0), left);
    ASSERT_TRUE(below->GetChild(2));
    EXPECT_EQ(below->GetChild(2)->GetKind(), kDataScaleKind);
    ASSERT_TRUE(left->GetChild(0));
    EXPECT_EQ(left->GetChild(0)->GetKind(), kDataScaleKind);
    // A lookup through the owner must still reach the scale that has moved into the border. Both
    // give the same object, so the border and the owner's data share one scale.
    EXPECT_EQ(GetAxisScale(owner.get(), 2), GetAxisScale(below, 2));
    EXPECT_EQ(GetAxisScale(owner.get(), 0), GetAxisScale(left, 0));
    // Below the frame and left of it; the border of a side lies along it.
    EXPECT_GT(below->y, owner->height);
    // Positions are those of a border's top left corner relative to the owner, with y growing
    // downward, so 0 means flush with the owner's left or top edge.
    EXPECT_EQ(below->x, 0);
    EXPECT_LT(left->x, 0);
    EXPECT_EQ(left->y, 0);
    EXPECT_EQ(below->GetAttributes()->frameWidth, owner->GetAttributes()->frameWidth);
    EXPECT_EQ(left->GetAttributes()->frameHeight, owner->GetAttributes()->frameHeight);
    // Borders are no members of the leaf chain.
    EXPECT_EQ(Graph::FirstLeafGraph(owner.get()), owner.get());
    // FirstLeafGraph starts a walk that NextLeafGraph continues without an argument, so the two
    // calls must stay together in this order. Null right after the owner shows that the borders
    // are skipped.
    EXPECT_EQ(Graph::NextLeafGraph(), nullptr);
}

// A layer that notes the clip its graph draws its layers under.
class ClipProbe : public GraphLayer {
public:
    // Draw writes through this pointer, so the rectangle must still exist whenever the graph is
    // drawn.
    ClipProbe(Graph* graph, Rect* seen) : GraphLayer(graph, 5), seen(seen) {}
    void Draw() override { *seen = graph->GetDevice()->GetDC()->ClipRect(); }
    Rect* seen;
};

TEST_F(AxisBordersTest, ABorderClipsAlongItsAxisToTheOwnersDataLessTwoPixels) {
    auto owner = Owner(kLayerXY, {kX, kY});
    ASSERT_EQ(AddAxisBorders(*owner, 0, 0x100000, {Column(kX, "X"), Column(kY, "Y")}, nullptr, 0), 2);
    owner->GetAttributes()->horizontalIndent = 4;
    owner->GetAttributes()->verticalIndent = 2;
    // The clip is read from a device context, so the owner needs one before it draws; an image in
    // memory does without a window.
    owner->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(480, 400, 96));
    owner->UpdateLayout();
    Graph* below = SlotGraph(*owner, 2);
    Graph* left = SlotGraph(*owner, 0);
    ASSERT_TRUE(below && left);
    Rect belowClip{}, leftClip{};
    // Each probe goes in at LayerCount, behind the border's own layer, so layer 0 keeps its place.
    // The probes are reached through the owner's Draw, which draws the borders as well.
    below->InsertLayer(std::make_unique<ClipProbe>(below, &belowClip), kLayerLine, 0, below->LayerCount());
    left->InsertLayer(std::make_unique<ClipProbe>(left, &leftClip), kLayerLine, 0, left->LayerCount());
    owner->Draw();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const Rect frame = owner->frameRect;
    const int32_t inX = owner->GetIndentX(0), inY = owner->GetIndentY(0);
    // With an indent of exactly two pixels the expected clip edge would fall on the frame's edge,
    // and the test could not tell an indented clip from the frame itself.
    ASSERT_GT(inX, 2);
    ASSERT_GT(inY, 2);
    // The bottom border: the owner's frame less its horizontal indent across,
    // its own frame up and down; the left border the other way round.
    EXPECT_EQ(belowClip.left, frame.left + inX - 2);
    EXPECT_EQ(belowClip.top, below->frameRect.top);
    EXPECT_EQ(leftClip.top, frame.top + inY - 2);
    EXPECT_EQ(leftClip.left, left->frameRect.left);
    // The clip's far edge lies two pixels further out than its near one. For a frame from 100 to
    // 300 and an indent of 10, the top is 108 and the height 292 - 108 + 2 = 186, which puts the
    // bottom at 294.
    EXPECT_EQ(leftClip.bottom - leftClip.top, (frame.bottom - inY + 2) - (frame.top + inY - 2) + 2);
}

TEST_F(AxisBordersTest, OwnersOfOtherKindsTakeNone) {
    struct Case {
        uint32_t type;
        int columns;
        const char* what;
    };
    for (const Case& c : {Case{kLayerPie, 1, "pie"}, Case{kLayerHighLow, 2, "high-low"},
                          Case{kLayerXYBar, 3, "XY bars"}}) {
        std::vector<std::vector<double>> data(static_cast<size_t>(c.columns), kY);
        auto owner = Owner(c.type, data);
        std::vector<AxisBorderColumn> columns(static_cast<size_t>(c.columns), Column(kY, "Y"));
        // Zero comes from the owner's layer type, not from its data: the same values get a border
        // in the line, bar, spike, dot and area cases below.
        EXPECT_EQ(AddAxisBorders(*owner, 0, 0x100000, columns, nullptr, 0), 0) << c.what;
        for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(SlotGraph(*owner, slot), nullptr) << c.what;
        EXPECT_EQ(owner->borderIndex, -1) << c.what;
    }
    for (uint32_t type : {kLayerLine, kLayerBar, kLayerSpike, kLayerDot, kLayerArea}) {
        auto owner = Owner(type, {kY});
        EXPECT_EQ(AddAxisBorders(*owner, 0, 0x100000, {Column(kY, "Y")}, nullptr, 0), 1) << std::hex << type;
    }
}

TEST_F(AxisBordersTest, ASeriesWithoutDataGetsNoBorder) {
    const std::vector<double> missing(kX.size(), NA);
    auto owner = Owner(kLayerXY, {kX, missing});
    // The count is of borders made, not of columns passed in. Dropping the empty Y shifts nothing:
    // X still gets its place below, and the left slot holds no graph.
    EXPECT_EQ(AddAxisBorders(*owner, 0, 0x100000, {Column(kX, "X"), Column(missing, "Y")}, nullptr, 0), 1);
    EXPECT_TRUE(SlotGraph(*owner, 2));
    EXPECT_EQ(SlotGraph(*owner, 0), nullptr);
    // Observations left out by the mask count as none.
    const std::vector<unsigned char> none(kX.size(), 0);
    AxisBorderColumn excluded = Column(kY, "Y");
    // The mask has one byte per observation and zero leaves that observation out, so it must be as
    // long as the values.
    excluded.included = none.data();
    auto line = Owner(kLayerLine, {kY});
    EXPECT_EQ(AddAxisBorders(*line, 0, 0x100000, {excluded}, nullptr, 0), 0);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(AxisBordersTest, BordersOnOneAxisStackWithTheHigherIndexNearer) {
    auto owner = Owner(kLayerLine, {kX, kY});  // both on the left axis
    // Requested in the wrong order: index 1 first, then index 0 above it.
    EXPECT_EQ(AddAxisBorders(*owner, 0, 0x100000, {Column(kY, "Y")}, nullptr, 1), 1);
    EXPECT_EQ(AddAxisBorders(*owner, 0, 0x100000, {Column(kX, "X")}, nullptr, 0), 1);
    ASSERT_TRUE(SlotGraph(*owner, 0));
    // Until the layout runs, the border added last is the one in the owner's slot. UpdateLayout
    // then puts the stack in order, with index 1 next to the frame and index 0 hung on it.
    EXPECT_EQ(SlotGraph(*owner, 0)->borderIndex, 0);
    owner->UpdateLayout();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    Graph* nearer = SlotGraph(*owner, 0);
    ASSERT_TRUE(nearer);
    EXPECT_EQ(nearer->borderIndex, 1);
    Graph* outer = SlotGraph(*nearer, 0);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->borderIndex, 0);
    // Parent and owner differ in a stack: the parent is the next border inward, while BorderOwner
    // goes past it to the graph that carries the data.
    EXPECT_EQ(outer->GetParent(), nearer);
    EXPECT_EQ(outer->BorderOwner(), owner.get());
    // The outer one ends the stack with the scale; the nearer passes it on.
    ASSERT_TRUE(outer->GetChild(0));
    EXPECT_EQ(outer->GetChild(0)->GetKind(), kDataScaleKind);
    EXPECT_LT(outer->x, 0) << "left of the nearer border";
    // A second layout keeps the stack as it is.
    owner->measured = 0;
    owner->UpdateLayout();
    // Pointers are compared, not just indices: a stack already in order must keep the very same
    // graphs in the same places.
    EXPECT_EQ(SlotGraph(*owner, 0), nearer);
    EXPECT_EQ(SlotGraph(*nearer, 0), outer);
}

// Thickness 0.3 w (box plots 0.34 w) and offset 8 trunc(72 w) graph units
// (box plots trunc(72 w) beside the frame) with w = 0.2 H + 0.4 for an
// owner H inches high.
TEST_F(AxisBordersTest, SizeAndOffsetFollowTheOwnersHeight) {
    struct Case {
        int16_t heightHundredths;
        int16_t thickness;
        int32_t offset;
    };
    // H is 3, 2 and 5 inches, so w is 1.0, 0.8 and 1.4. The thickness drops its fraction: 0.34 *
    // 0.8 = 0.272 inch gives 27 hundredths, and 0.34 * 1.4 = 0.476 gives 47, not 48. The offsets
    // are 72, trunc(57.6) = 57 and trunc(100.8) = 100.
    for (const Case& c : {Case{300, 34, 72}, Case{200, 27, 57}, Case{500, 47, 100}}) {
        auto owner = Owner(kLayerXY, {kX, kY});
        owner->GetAttributes()->frameHeight = c.heightHundredths;
        owner->GetAttributes()->attributeFlags &= static_cast<uint16_t>(~0x0002u);
        AddAxisBorders(*owner, 0, 0x100000, {Column(kX, "X"), Column(kY, "Y")}, nullptr, 0);
        owner->UpdateLayout();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        Graph* below = SlotGraph(*owner, 2);
        Graph* left = SlotGraph(*owner, 0);
        ASSERT_TRUE(below && left);
        EXPECT_EQ(below->GetAttributes()->frameHeight, c.thickness) << c.heightHundredths;
        EXPECT_EQ(left->GetAttributes()->frameWidth, c.thickness) << c.heightHundredths;
        // The border below is placed by its top edge, so the gap is simply added to the owner's
        // height. The left border is placed by its left edge, so its own width comes on top of the
        // gap.
        EXPECT_EQ(below->y, c.offset + owner->height) << c.heightHundredths;
        EXPECT_EQ(left->x, -c.offset - left->width) << c.heightHundredths;
        // One hundredth of an inch is 72 graph units, so a thickness of 34 makes a height of 2448.
        EXPECT_EQ(below->height, c.thickness * 72);
    }
}

// The distribution kinds are a histogram and a kernel density, sized
// without the box plot's extra width and set off by 8 trunc(72 w).
TEST_F(AxisBordersTest, DistributionBordersOfAThreeInchOwner) {
    for (uint32_t kind : {0x200000u, 0x300000u}) {
        auto owner = Owner(kLayerXY, {kX, kY});
        owner->GetAttributes()->attributeFlags &= static_cast<uint16_t>(~0x0002u);
        EXPECT_EQ(AddAxisBorders(*owner, 0, kind, {Column(kX, "X"), Column(kY, "Y")}, nullptr, 0), 2) << std::hex << kind;
        owner->UpdateLayout();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        Graph* below = SlotGraph(*owner, 2);
        ASSERT_TRUE(below) << std::hex << kind;
        EXPECT_FALSE(dynamic_cast<BoxPlotLayer*>(below->GetLayer(0))) << std::hex << kind;
        // Three inches give w = 1.0, hence 0.3 inch or 30 hundredths where a box plot has 34, and
        // a gap of 8 * 72 = 576 units.
        EXPECT_EQ(below->GetAttributes()->frameHeight, 30) << std::hex << kind;
        EXPECT_EQ(below->y, 576 + owner->height) << std::hex << kind;
        const GrAttributes& set = *below->GetAttributes();
        EXPECT_EQ(set.frameCode, 16);
        EXPECT_TRUE(set.plotFillColor & 0x10000000) << "transparent plot area";
        EXPECT_FALSE(set.legendFlags & 0x01);
        EXPECT_EQ(set.scaleFlags & 0x03, 0x02);
        EXPECT_EQ(set.axes[2].scale, owner->GetAttributes()->axes[2].scale) << "the owner's bottom axis";
        EXPECT_TRUE(set.axes[0].flags & 0x01) << "its own axes hidden";
    }
    // A kind that is none of the three makes no border.
    auto owner = Owner(kLayerXY, {kX, kY});
    EXPECT_EQ(MakeSeriesBorderGraph(0x400000, Column(kX, "X"), owner.get()), nullptr);
}

TEST_F(AxisBordersTest, ABorderTakesItsSeriesColour) {
    auto owner = Owner(kLayerXY, {kX, kY});
    // The colour goes to the second series, Y, before the borders are added. Its border is the
    // left one, whose own layer starts counting afresh, hence element 0 below.
    owner->GetAttributes()->GetElement(1, 1)->color = 0x102030;
    AddAxisBorders(*owner, 0, 0x100000, {Column(kX, "X"), Column(kY, "Y")}, nullptr, 0);
    owner->UpdateLayout();
    Graph* left = SlotGraph(*owner, 0);
    ASSERT_TRUE(left);
    const GraphElementStyle* element = left->GetLayer(0)->GetElementAttributes(0);
    EXPECT_EQ(element->color, 0x102030u);
    EXPECT_EQ(element->fillColor, LightenColor(0x102030, 0.5)) << "a dark colour fills lighter";
    EXPECT_EQ(element->lineWidth, 6);
}

TEST_F(AxisBordersTest, ACopyAndAReloadKeepTheBorders) {
    auto owner = Owner(kLayerXY, {kX, kY});
    AddAxisBorders(*owner, 0, 0x100000, {Column(kX, "X"), Column(kY, "Y")}, nullptr, 0);
    owner->UpdateLayout();
    std::unique_ptr<Graph> copy(GraphObject::CastToGraph(owner->CloneInto(nullptr)));
    ASSERT_TRUE(copy);
    copy->UpdateLayout();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    for (Graph* graph : {copy.get()}) {
        Graph* below = SlotGraph(*graph, 2);
        ASSERT_TRUE(below);
        EXPECT_EQ(below->borderIndex, 0);
        // The copied border must name the copy as its owner; one that still pointed at the
        // original would dangle once that graph was destroyed.
        EXPECT_EQ(below->BorderOwner(), graph);
        EXPECT_EQ(below->y, SlotGraph(*owner, 2)->y);
    }
    const std::string path = ::testing::TempDir() + "axis_borders_owner.wf1";
    // WriteRecord fills the header and the reading cursor starts from it, so it is declared
    // outside the block that writes the file.
    RecordHeader header;
    {
        // The block ends the writing file's life before the same path is opened for reading. The
        // last page is marked before EndPage, and Finish runs only if EndPage succeeded.
        workIOFile file;
        ASSERT_TRUE(file.CreateForWrite(path, 1, false));
        owner->WriteRecord(&file, &header);
        file.SetLastPage(true);
        ASSERT_TRUE(file.EndPage() && file.Finish(false));
    }
    workIOFile file;
    ASSERT_TRUE(file.OpenForRead(path));
    diskBuffer cursor(header, &file);
    std::unique_ptr<Graph> reloaded(Graph::ConstructFromRecord(nullptr, &cursor));
    ASSERT_TRUE(reloaded && !ErrorPending()) << ErrorCode();
    reloaded->UpdateLayout();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    Graph* left = SlotGraph(*reloaded, 0);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->borderIndex, 1);
    EXPECT_EQ(left->BorderOwner(), reloaded.get());
    EXPECT_EQ(left->x, SlotGraph(*owner, 0)->x);
}

TEST_F(AxisBordersTest, AnOwnerWithBordersDrawsToAPicture) {
    auto owner = Owner(kLayerXY, {kX, kY});
    AddAxisBorders(*owner, 0, 0x100000, {Column(kX, "X"), Column(kY, "Y")}, nullptr, 0);
    const std::string folder = BuildTreePath("pictures/borders");
    // create_directories accepts a folder that already exists, so the test can be run repeatedly
    // in one build tree.
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/scatter_box_borders.png";
    ASSERT_EQ(owner->WriteBitmapImage(path.c_str(), 6, 1, 5, 4, 96), 1) << ErrorCode();
    // The size only rules out an empty or stub picture; what the picture shows is not compared
    // with anything.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

// A link series' border comes from its source page over the dates of the
// graph's range; the page that was current is current again afterwards,
// also when the source cannot be read (the link's own values then serve).
class AxisBorderLinkTest : public WorkfileTest {};

TEST_F(AxisBorderLinkTest, ALinkSeriesIsDrawnFromItsSourcePage) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "1990", "2019", 1, "W");
    book->RenamePage(book->ActivePage()->GetWorkfileName(), "SRC");
    auto* source = new series("X", 1, 1, kSeriesStored);
    for (int i = 0; i < 30; ++i) source->SetValue(i, i);  // 1990 is 0, 2000 is 10
    CreatePage(book, kFrequencyAnnual, "2000", "2019", 1, "DST", nullptr);
    workfile* destination = Active();
    ASSERT_TRUE(destination && destination->pageSample);
    auto* link = new seriesLink("L", 1, 1);
    // The lower-case text finds page SRC and series X, so case does not matter in a link's source.
    link->SetSpecification(vstring("src::x"), OptionList());
    auto* broken = new seriesLink("B", 1, 1);
    broken->SetSpecification(vstring("src::nosuch"), OptionList());
    // Clears whatever the setup may have left pending, such as from naming a source that does not
    // exist, so that the checks below see only errors from AddAxisBorders.
    ClearError();
    std::vector<double> own(20);
    for (int i = 0; i < 20; ++i) own[static_cast<size_t>(i)] = 100 + i;
    struct Case {
        nobject* link;
        uint32_t flags;
        double low, high;
        const char* what;
    };
    viewObject* current = GetCurrentPage();
    // Over 2000 to 2019 the source series runs from 10 to 29, while the values handed over run
    // from 100 to 119. The ranges do not overlap, so the minimum and maximum show which one was
    // drawn. The 0x2000000 flag asks for the source page; a link in the column is not enough by
    // itself.
    for (const Case& c : {Case{link, 0x2000000, 10, 29, "from the source page"},
                          Case{link, 0, 100, 119, "without the flag: the values handed over"},
                          Case{broken, 0x2000000, 100, 119, "a source that is not there"}}) {
        auto owner = Owner(kLayerLine, {own});
        AxisBorderColumn column = Column(own, "L");
        column.link = c.link;
        EXPECT_EQ(AddAxisBorders(*owner, c.flags, 0x100000, {column}, destination->pageSample, 0), 1) << c.what;
        EXPECT_FALSE(ErrorPending()) << c.what << " " << ErrorCode();
        EXPECT_EQ(GetCurrentPage(), current) << c.what;
        EXPECT_EQ(Active(), destination) << c.what;
        Graph* border = SlotGraph(*owner, 0);
        ASSERT_TRUE(border) << c.what;
        auto* boxes = dynamic_cast<BoxPlotLayer*>(border->GetLayer(0));
        ASSERT_TRUE(boxes) << c.what;
        EXPECT_DOUBLE_EQ(boxes->dataMinimum, c.low) << c.what;
        EXPECT_DOUBLE_EQ(boxes->dataMaximum, c.high) << c.what;
    }
}

}  // namespace
