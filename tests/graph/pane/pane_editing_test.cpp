// The pane's editing gestures: double click, F2, Delete and the context menu, with the window kit's editor faked.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/graph_object.h"
#include "graph/kinds/graph_kinds.h"
#include "graph/pane/graph_pane.h"
#include "graph/pane/pane_edit_access.h"
#include "graph/pane/pane_highlight.h"
#include "support/scoped_hook.h"

namespace {

using EditHook = ScopedHook<RegisterGraphObjectEditAccess, GetGraphObjectEditAccess>;

// What the fake editor was asked to edit, in order; with `removeTexts` it
// empties a text as the text dialog does, which takes the text off its graph.
struct EditorLog {
    std::vector<GraphObject*> edited;
    bool removeTexts = false;
};
EditorLog* log = nullptr;

int FakeEdit(GraphObject* object) {
    log->edited.push_back(object);
    if (log->removeTexts && object->GetKind() == kTextObjectKind) {
        object->RemoveFromParent();
        return 1;
    }
    return 1;
}

struct PaneEditingTest : ::testing::Test {
    EditorLog editor;
    EditHook hook{GraphObjectEditAccess{FakeEdit}};
    PaneEditingTest() { log = &editor; }
    ~PaneEditingTest() override { log = nullptr; }
};

std::vector<double> Wave(int n) {
    std::vector<double> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = std::sin(i * 0.3);
    return values;
}

std::unique_ptr<Graph> LineGraph(const std::vector<double>& values) {
    auto graph = std::make_unique<Graph>(nullptr);
    std::vector<const double*> columns{values.data()};
    graph->AddDataLayers(0x10, 0, columns, static_cast<int>(values.size()), nullptr);
    graph->PrepareLayers();
    return graph;
}

// The window pixel at the centre of the object, once the pane has laid the
// graph out.
void CentreOf(const Graph& root, GraphObject* object, int* x, int* y) {
    int32_t ax = 0, ay = 0;
    object->GetAbsolutePosition(&ax, &ay);
    *x = static_cast<int>((ax + object->width / 2) * root.horizontalScale);
    *y = static_cast<int>((ay + object->height / 2) * root.verticalScale);
}

TEST_F(PaneEditingTest, DoubleClickEditsTheObjectThereOrTheGraph) {
    const std::vector<double> values = Wave(40);
    auto graph = LineGraph(values);
    GrTextObject* text = graph->AddText("Note", 0, 0);
    text->x = 7200;
    text->y = 3600;
    GraphPane pane(graph.get(), 384, 288, 96);
    pane.OnPaint(true);
    int x = 0, y = 0;
    CentreOf(*graph, text, &x, &y);

    EXPECT_EQ(pane.OnLButtonDblClk(x, y), 1);
    // Far outside the graph nothing is hit: the graph's own options open.
    EXPECT_EQ(pane.OnLButtonDblClk(5000, 5000), 1);
    ASSERT_EQ(editor.edited.size(), 2u);
    EXPECT_EQ(editor.edited[0], text);
    EXPECT_EQ(editor.edited[1], graph.get());
    EXPECT_EQ(pane.Selection(), nullptr);
    EXPECT_FALSE(pane.SelectionShown());
    // The edit may have changed anything: the graph is laid out and painted anew.
    EXPECT_TRUE(pane.NeedsRepaint());
    EXPECT_EQ(pane.OnPaint(true), GraphPane::kPaintRendered);
}

TEST_F(PaneEditingTest, KeysOnTheSelection) {
    const std::vector<double> values = Wave(40);
    auto graph = LineGraph(values);
    GrTextObject* text = graph->AddText("Note", 0, 0);
    text->x = 7200;
    text->y = 3600;
    GraphPane pane(graph.get(), 384, 288, 96);
    pane.OnPaint(true);

    // Without a selection the keys do nothing.
    pane.OnKeyDown(GraphPane::kKeyF2);
    pane.OnKeyDown(GraphPane::kKeyDelete);
    EXPECT_TRUE(editor.edited.empty());

    int x = 0, y = 0;
    CentreOf(*graph, text, &x, &y);
    pane.OnLButtonDown(x, y);
    pane.OnLButtonUp();
    ASSERT_EQ(pane.Selection(), text);
    // F2 held down opens the editor once; the selection stays.
    pane.OnKeyDown(GraphPane::kKeyF2, false);
    pane.OnKeyDown(GraphPane::kKeyF2, true);
    pane.OnKeyDown(GraphPane::kKeyF2, true);
    ASSERT_EQ(editor.edited.size(), 1u);
    EXPECT_EQ(editor.edited[0], text);
    EXPECT_EQ(pane.Selection(), text);

    const int children = graph->GetChildCount();
    pane.OnKeyDown(GraphPane::kKeyDelete);
    EXPECT_EQ(pane.Selection(), nullptr);
    EXPECT_EQ(graph->GetChildCount(), children - 1);
}

TEST_F(PaneEditingTest, AnEditThatRemovesTheTextLeavesNoSelectionBehind) {
    const std::vector<double> values = Wave(40);
    auto graph = LineGraph(values);
    GrTextObject* text = graph->AddText("Note", 0, 0);
    text->x = 7200;
    text->y = 3600;
    GraphPane pane(graph.get(), 384, 288, 96);
    pane.OnPaint(true);
    int x = 0, y = 0;
    CentreOf(*graph, text, &x, &y);
    pane.OnLButtonDown(x, y);
    pane.OnLButtonUp();
    ASSERT_EQ(pane.Selection(), text);
    const int children = graph->GetChildCount();

    editor.removeTexts = true;
    pane.OnKeyDown(GraphPane::kKeyF2);
    EXPECT_EQ(graph->GetChildCount(), children - 1);
    // The pane must not keep the removed text: a nudge or a remove would
    // reach freed memory.
    EXPECT_EQ(pane.Selection(), nullptr);
    pane.OnKeyDown(GraphPane::kKeyRight);
    pane.RemoveSelected();
    EXPECT_EQ(graph->GetChildCount(), children - 1);
}

// A command typed on the graph (here LEGEND -DISPLAY, which drops the
// legend) may take away what the pane had selected.
TEST_F(PaneEditingTest, ACommandOnTheGraphClearsThePanesSelection) {
    const std::vector<double> values = Wave(40);
    auto graph = LineGraph(values);
    GrTextObject* text = graph->AddText("Note", 0, 0);
    text->x = 7200;
    text->y = 3600;
    GraphPane pane(graph.get(), 384, 288, 96);
    pane.OnPaint(true);
    int x = 0, y = 0;
    CentreOf(*graph, text, &x, &y);
    pane.OnLButtonDown(x, y);
    pane.OnLButtonUp();
    ASSERT_EQ(pane.Selection(), text);

    OptionList options;
    options.Add("-display");
    int code = graph->ViewCodeFromWord("LEGEND");
    graph->RunProc(&code, options, vstring(""));
    EXPECT_EQ(pane.Selection(), nullptr);
    EXPECT_TRUE(pane.NeedsRepaint());
    EXPECT_EQ(pane.OnPaint(true), GraphPane::kPaintRendered);
}

TEST_F(PaneEditingTest, ContextMenuBySelection) {
    const std::vector<double> a = Wave(30), b = Wave(30);
    std::unique_ptr<Graph> multiple(
        ConstructMultipleGraph({{a.data(), "A"}, {b.data(), "B"}}, 30, nullptr, 0x10, 0, false));
    Graph* member = GraphObject::CastToGraph(multiple->GetChild(multiple->GetChildCount() - 1));
    ASSERT_NE(member, nullptr);
    GrTextObject* note = member->AddText("Note", 0, 0);
    note->x = 1800;
    note->y = 1800;
    const std::vector<double> single = Wave(30);
    auto alone = LineGraph(single);

    GraphPane multiplePane(multiple.get(), 600, 300, 96);
    multiplePane.OnPaint(true);
    GraphPane singlePane(alone.get(), 384, 288, 96);
    singlePane.OnPaint(true);
    int memberX = 0, memberY = 0, noteX = 0, noteY = 0, singleX = 0, singleY = 0;
    CentreOf(*multiple, note, &noteX, &noteY);
    // A corner of the member, clear of its note.
    {
        int32_t ax = 0, ay = 0;
        member->GetAbsolutePosition(&ax, &ay);
        memberX = static_cast<int>((ax + member->width - 50) * multiple->horizontalScale);
        memberY = static_cast<int>((ay + member->height - 50) * multiple->verticalScale);
    }
    CentreOf(*alone, alone.get(), &singleX, &singleY);

    const struct {
        const char* what;
        GraphPane* pane;
        int x, y;
        int subMenu;
        GraphObject* selected;
    } cases[] = {
        {"single graph", &singlePane, singleX, singleY, 18, alone.get()},
        {"nothing on a multiple graph", &multiplePane, 5000, 5000, 50, nullptr},
        {"a member graph", &multiplePane, memberX, memberY, 51, member},
        {"a text of a member", &multiplePane, noteX, noteY, 68, note},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A click elsewhere first clears the selection the case would keep.
        c.pane->OnLButtonDown(5000, 5000);
        c.pane->OnLButtonUp();
        EXPECT_EQ(c.pane->OnContextMenu(c.x, c.y), c.subMenu);
        EXPECT_EQ(c.pane->Selection(), c.selected);
        EXPECT_TRUE(c.pane->SelectionShown());
    }
    // A right click keeps a selection it finds, wherever it lands.
    EXPECT_EQ(multiplePane.OnContextMenu(5000, 5000), 68);
    EXPECT_EQ(multiplePane.Selection(), note);
    EXPECT_TRUE(editor.edited.empty());
}

// A member whose attributes carry the arrangement's bit 0 is laid out with
// the others: dragging it moves its whole parent, and the member keeps its
// place in it; a member without the bit moves alone.
TEST_F(PaneEditingTest, AnArrangedMemberDragsItsParent) {
    const std::vector<double> a = Wave(30), b = Wave(30);
    std::unique_ptr<Graph> outer(
        ConstructMultipleGraph({{a.data(), "A"}, {b.data(), "B"}}, 30, nullptr, 0x10, 0, false));
    Graph* first = GraphObject::CastToGraph(outer->GetChild(outer->GetChildCount() - 1));
    ASSERT_NE(first, nullptr);
    for (bool arranged : {true, false}) {
        SCOPED_TRACE(arranged ? "arranged" : "free");
        Graph* member = first;
        member->GetAttributes()->viewArrangement = arranged ? 1 : 0;
        GraphPane pane(outer.get(), 600, 300, 96);
        pane.OnPaint(true);
        const int32_t outerX = outer->x, memberX = member->x;
        int32_t ax = 0, ay = 0;
        member->GetAbsolutePosition(&ax, &ay);
        const int x = static_cast<int>((ax + member->width - 50) * outer->horizontalScale);
        const int y = static_cast<int>((ay + member->height - 50) * outer->verticalScale);
        pane.OnLButtonDown(x, y);
        ASSERT_EQ(pane.Selection(), member);
        pane.OnMouseMove(x + 2, y);
        ASSERT_TRUE(pane.IsDragging());
        pane.OnMouseMove(x + 30, y);
        pane.OnLButtonUp();
        const int32_t moved = static_cast<int32_t>(30 / outer->horizontalScale);
        if (arranged) {
            EXPECT_NEAR(outer->x, outerX + moved, 1 / outer->horizontalScale + 1);
            EXPECT_EQ(member->x, memberX);
        } else {
            EXPECT_EQ(outer->x, outerX);
            EXPECT_NE(member->x, memberX);
        }
        outer->x = outerX;
    }
}

// The blue pixels of the highlight in a frame: how many, and whether all of
// them lie in the band around `object` that a highlight may cover.
struct BluePixels {
    int count = 0;
    bool inBand = true;
};
BluePixels HighlightOf(const PaneFrame& frame, const Rect& object) {
    BluePixels found;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            if ((frame.pixels[static_cast<size_t>(y * frame.width + x)] & 0xFFFFFF) != kHighlightBlue) continue;
            ++found.count;
            const bool inGrown = x >= object.left - 6 && x < object.right + 6 && y >= object.top - 6 && y < object.bottom + 6;
            const bool inside = x >= object.left && x < object.right && y >= object.top && y < object.bottom;
            found.inBand = found.inBand && inGrown && !inside;
        }
    return found;
}

TEST_F(PaneEditingTest, TheFramesShowTheHighlightAndTheDraggedRectangle) {
    const std::vector<double> values = Wave(40);
    auto graph = LineGraph(values);
    GrTextObject* text = graph->AddText("Note", 0, 0);
    text->x = 7200;
    text->y = 3600;
    GraphPane pane(graph.get(), 384, 288, 96);
    pane.OnPaint(true);
    std::vector<PaneFrame> frames = pane.TakeFrames();
    ASSERT_FALSE(frames.empty());
    const Rect box = PaneDeviceRect(*graph, *text, false);
    // The graph itself draws nothing in the highlight's colour.
    EXPECT_EQ(HighlightOf(frames.back(), box).count, 0);

    int x = 0, y = 0;
    CentreOf(*graph, text, &x, &y);
    pane.OnLButtonDown(x, y);
    pane.OnLButtonUp();
    frames = pane.TakeFrames();
    ASSERT_FALSE(frames.empty());
    BluePixels blue = HighlightOf(frames.back(), box);
    // A band two pixels wide all round the text's rectangle.
    EXPECT_GE(blue.count, 2 * (box.Width() + box.Height()) * 2);
    EXPECT_TRUE(blue.inBand);

    // A render while the text is selected draws the highlight over the
    // finished frame, where the nudged text now stands.
    pane.OnKeyDown(GraphPane::kKeyRight);
    pane.OnKeyDown(GraphPane::kKeyRight);
    ASSERT_EQ(pane.OnPaint(true), GraphPane::kPaintRendered);
    frames = pane.TakeFrames();
    ASSERT_FALSE(frames.empty());
    const Rect moved = PaneDeviceRect(*graph, *text, false);
    EXPECT_EQ(moved.left, box.left + 2);
    blue = HighlightOf(frames.back(), moved);
    EXPECT_GT(blue.count, 0);
    EXPECT_TRUE(blue.inBand);

    // Clicking it again takes the highlight away.
    CentreOf(*graph, text, &x, &y);
    pane.OnLButtonDown(x, y);
    pane.OnLButtonUp();
    frames = pane.TakeFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(HighlightOf(frames.back(), moved).count, 0);

    // While dragging, each move shows the rectangle at the pointer: white
    // inside, outlined in black, on the pixels the graph left there.
    pane.OnLButtonDown(x, y);
    pane.OnMouseMove(x + 2, y);
    pane.OnMouseMove(x + 40, y + 20);
    ASSERT_TRUE(pane.IsDragging());
    frames = pane.TakeFrames();
    ASSERT_FALSE(frames.empty());
    const PaneFrame& last = frames.back();
    const auto at = [&](int px, int py) { return last.pixels[static_cast<size_t>(py * last.width + px)] & 0xFFFFFF; };
    // The text's own rectangle in whole pixels, moved as far as the pointer.
    int32_t ax = 0, ay = 0;
    text->GetAbsolutePosition(&ax, &ay);
    const int left = static_cast<int>(ax * graph->horizontalScale) + 40;
    const int top = static_cast<int>(ay * graph->verticalScale) + 20;
    const Rect dragged{left, top, left + static_cast<int>(text->width * graph->horizontalScale),
                       top + static_cast<int>(text->height * graph->verticalScale)};
    EXPECT_EQ(at(dragged.left, dragged.top), 0x000000u);
    EXPECT_EQ(at(dragged.right - 1, dragged.bottom - 1), 0x000000u);
    EXPECT_EQ(at((dragged.left + dragged.right) / 2, (dragged.top + dragged.bottom) / 2), kPaneBackground);
    pane.OnLButtonUp();
}

TEST(PaneEditing, WithoutTheWindowKitEditingIsNotAvailable) {
    EditHook none{GraphObjectEditAccess{}};
    const std::vector<double> values = Wave(20);
    auto graph = LineGraph(values);
    GraphPane pane(graph.get(), 300, 200, 96);
    pane.OnPaint(true);
    EXPECT_EQ(pane.OnLButtonDblClk(10, 10), 0);
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    ClearError();
}

}  // namespace
