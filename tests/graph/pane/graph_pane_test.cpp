// The graph pane: paint outcomes by drawing cost, kept images, background renders, cancelling and hit tests.
#include "graph/pane/graph_pane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/memory/allocator_lock.h"
#include "graph/graph.h"
#include "graph/graph_object.h"
#include "platform/clipboard.h"
#include "support/scoped_home.h"

namespace {

// A line graph of one series of n observations: its drawing cost is n + 1
// (observations x series, plus the fixed charges of one graph and one layer).
std::unique_ptr<Graph> LineGraphOf(int n) {
    auto graph = std::make_unique<Graph>(nullptr);
    std::vector<double> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = std::sin(i * 0.01) + 0.001 * i;
    std::vector<const double*> columns{values.data()};
    graph->AddDataLayers(0x10, 0, columns, n, nullptr);
    graph->PrepareLayers();
    return graph;
}

TEST(GraphPane, BitmapKeptByCost) {
    const struct {
        int observations;
        bool throughBitmap;
        bool kept;
    } cases[] = {{3000, false, false}, {5999, true, false}, {11999, true, true}};
    for (const auto& c : cases) {
        auto graph = LineGraphOf(c.observations);
        ASSERT_EQ(graph->EstimateDrawingCost(1), c.observations + 1);
        GraphPane pane(graph.get(), 384, 288, 96);
        ASSERT_EQ(pane.OnPaint(true), GraphPane::kPaintRendered);
        EXPECT_EQ(pane.HasCachedBitmap(), c.kept) << c.observations;
        std::vector<PaneFrame> frames = pane.TakeFrames();
        ASSERT_FALSE(frames.empty());
        EXPECT_FALSE(frames.back().partial);
        EXPECT_EQ(frames.back().pixels.size(), 384u * 288u);
        // A repaint of an unchanged graph with a kept image is a copy.
        const int renders = pane.RenderCount();
        const GraphPane::PaintOutcome again = pane.OnPaint(true);
        EXPECT_EQ(again, c.kept ? GraphPane::kPaintCopied : GraphPane::kPaintRendered) << c.observations;
        EXPECT_EQ(pane.RenderCount(), renders + (c.kept ? 0 : 1));
        if (c.kept) {
            EXPECT_EQ(pane.TakeFrames().back().pixels, frames.back().pixels);
        }
    }
}

TEST(GraphPane, BitmapDroppedBeyondTheMemoryLimit) {
    auto graph = LineGraphOf(11999);
    // 2600 x 2000 pixels of 4 bytes: over the 20,000,000 bytes kept at most.
    GraphPane pane(graph.get(), 2600, 2000, 96);
    pane.OnPaint(true);
    EXPECT_FALSE(pane.HasCachedBitmap());
    EXPECT_EQ(BitmapMemoryTotal(), 0);
}

TEST(GraphPane, TinyOrSuppressedPanesPaintNothing) {
    auto graph = LineGraphOf(100);
    GraphPane narrow(graph.get(), 3, 200, 96);
    EXPECT_EQ(narrow.OnPaint(true), GraphPane::kPaintSkipped);
    EXPECT_FALSE(narrow.NeedsRepaint());
    EXPECT_EQ(narrow.RenderCount(), 0);
    GraphPane pane(graph.get(), 200, 150, 96);
    PaintSuppressCount()++;
    EXPECT_EQ(pane.OnPaint(true), GraphPane::kPaintSkipped);
    EXPECT_TRUE(pane.NeedsRepaint());
    PaintSuppressCount()--;
    EXPECT_EQ(pane.OnPaint(true), GraphPane::kPaintRendered);
    // A halt skips the next paint only.
    pane.HaltRendering();
    pane.Refresh();
    EXPECT_EQ(pane.OnPaint(true), GraphPane::kPaintSkipped);
    EXPECT_TRUE(pane.NeedsRepaint());
    EXPECT_EQ(pane.OnPaint(true), GraphPane::kPaintRendered);
}

TEST(GraphPane, BackgroundRenderPostsItsFinishedFrame) {
    auto graph = LineGraphOf(20000);
    GraphPane pane(graph.get(), 384, 288, 96);
    ASSERT_EQ(pane.OnPaint(false), GraphPane::kPaintStarted);
    pane.WaitForRenderThread(false);
    // Whether it finished or was stopped, nothing renders any more.
    EXPECT_FALSE(pane.IsRendering());
    pane.OnPaint(false);
    while (pane.IsRendering()) std::this_thread::yield();
    // A render that ran to its end posts a whole frame.
    std::vector<PaneFrame> frames = pane.TakeFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_FALSE(frames.back().partial);
}

// The worker allocates strings while the interface thread goes on with
// commands: from its start until it is waited for, the allocators take
// their lock (a crash in the string allocator under load came from a
// render thread that ran uncounted), and a render on the calling thread
// leaves them unlocked.
TEST(GraphPane, ABackgroundRenderLocksTheAllocatorsUntilItIsWaitedFor) {
    auto graph = LineGraphOf(20000);
    const int before = RenderContextCount();
    {
        GraphPane pane(graph.get(), 384, 288, 96);
        ASSERT_EQ(pane.OnPaint(false), GraphPane::kPaintStarted);
        EXPECT_EQ(RenderContextCount(), before + 1);
        EXPECT_TRUE(AllocatorLockScope().Locked());
        pane.WaitForRenderThread(false);
        EXPECT_EQ(RenderContextCount(), before);
        pane.Refresh();
        EXPECT_EQ(pane.OnPaint(true), GraphPane::kPaintRendered);
        EXPECT_EQ(RenderContextCount(), before);
    }
    {
        // A pane that goes while its render runs is counted out too.
        GraphPane pane(graph.get(), 384, 288, 96);
        ASSERT_EQ(pane.OnPaint(false), GraphPane::kPaintStarted);
    }
    EXPECT_EQ(RenderContextCount(), before);
}

// A change during a render waits until the render stops, and the partial
// image is discarded; a cancel already asked for does not let a caller
// return while the render still reads the graph.
TEST(GraphPane, ChangesWaitForTheRenderAndDropThePartialImage) {
    auto graph = LineGraphOf(3000000);
    GraphPane pane(graph.get(), 384, 288, 96);
    ASSERT_EQ(pane.OnPaint(false), GraphPane::kPaintStarted);
    pane.RequestCancel();
    pane.WaitForRenderThread(true);
    EXPECT_FALSE(pane.IsRendering());
    EXPECT_FALSE(pane.HasCachedBitmap());
    for (const PaneFrame& frame : pane.TakeFrames()) EXPECT_TRUE(frame.partial);
    // The graph can now be changed safely and painted again.
    graph->GetAttributes()->axes[0].flags |= 0x04;
    graph->Relayout();
    EXPECT_EQ(pane.OnPaint(true), GraphPane::kPaintRendered);
}

TEST(GraphPane, HitTestsStopTheRenderFirst) {
    auto graph = LineGraphOf(3000000);
    GraphPane pane(graph.get(), 384, 288, 96);
    pane.OnPaint(true);
    pane.Resize(384, 288);
    ASSERT_EQ(pane.OnPaint(false), GraphPane::kPaintStarted);
    GraphObject* hit = pane.HitTest(192, 144);
    EXPECT_FALSE(pane.IsRendering());
    EXPECT_EQ(hit, graph.get());
}

// Copying from the pane while it renders: the render stops first and the
// graph reaches the clipboard as a metafile.
TEST(GraphPane, CopyStopsTheRenderAndPutsTheGraphOnTheClipboard) {
    ScopedHome home;
    platform::SetClipboardText("before");
    auto graph = LineGraphOf(3000000);
    GraphPane pane(graph.get(), 384, 288, 96);
    ASSERT_EQ(pane.OnPaint(false), GraphPane::kPaintStarted);
    pane.CopyGraph();
    EXPECT_FALSE(pane.IsRendering());
    EXPECT_FALSE(pane.HasCachedBitmap());
    EXPECT_TRUE(platform::ClipboardHasFormat(platform::ClipboardFormat::kEnhancedMetafile) ||
                platform::ClipboardHasFormat(platform::ClipboardFormat::kMetafilePicture));
}

// A graph deleted while its pane renders it: the render stops before the
// graph is freed, and the pane shows nothing afterwards (painting and its
// own destruction no longer reach the graph; the sanitizer build checks it).
TEST(GraphPane, ADeletedGraphLeavesItsPaneEmpty) {
    auto graph = LineGraphOf(3000000);
    GraphPane pane(graph.get(), 384, 288, 96);
    ASSERT_EQ(pane.OnPaint(false), GraphPane::kPaintStarted);
    graph.reset();
    EXPECT_FALSE(pane.IsRendering());
    EXPECT_EQ(pane.ShownGraph(), nullptr);
    EXPECT_EQ(pane.OnPaint(false), GraphPane::kPaintSkipped);
    EXPECT_EQ(pane.HitTest(192, 144), nullptr);
}

// A free text is selected by a click, dragged by the pointer once it has
// moved 2 pixels, nudged by a pixel with the arrow keys and removed; a
// second click on it deselects it.
TEST(GraphPane, ObjectsAreSelectedDraggedNudgedAndRemoved) {
    auto graph = LineGraphOf(50);
    GrTextObject* text = graph->AddText("Note", 0, 0);
    ASSERT_NE(text, nullptr);
    // A free text, one inch across and half an inch down.
    text->positionCode = 4;
    text->x = 7200;
    text->y = 3600;
    GraphPane pane(graph.get(), 384, 288, 96);
    pane.OnPaint(true);
    const double sx = graph->horizontalScale, sy = graph->verticalScale;
    ASSERT_GT(sx, 0);
    const auto centre = [&](int* x, int* y) {
        int32_t ax = 0, ay = 0;
        text->GetAbsolutePosition(&ax, &ay);
        *x = static_cast<int>((ax + text->width / 2) * sx);
        *y = static_cast<int>((ay + text->height / 2) * sy);
    };
    int x = 0, y = 0;
    centre(&x, &y);

    // A one-pixel wobble is a click, not a drag.
    pane.OnLButtonDown(x, y);
    ASSERT_EQ(pane.Selection(), text);
    pane.OnMouseMove(x + 1, y);
    EXPECT_FALSE(pane.IsDragging());
    pane.OnLButtonUp();
    EXPECT_EQ(text->x, 7200);
    EXPECT_TRUE(pane.SelectionShown());
    // Clicking the selected object again deselects it.
    pane.OnLButtonDown(x, y);
    pane.OnLButtonUp();
    EXPECT_EQ(pane.Selection(), nullptr);

    // A drag of 40 pixels right and 20 down moves the text as far.
    pane.OnLButtonDown(x, y);
    pane.OnMouseMove(x + 2, y);
    EXPECT_TRUE(pane.IsDragging());
    pane.OnMouseMove(x + 40, y + 20);
    pane.OnLButtonUp();
    EXPECT_NEAR(text->x, 7200 + 40 / sx, 1 / sx + 1);
    EXPECT_NEAR(text->y, 3600 + 20 / sy, 1 / sy + 1);
    EXPECT_EQ(text->positionCode, 4);

    // The arrow keys move the selection by one pixel.
    pane.OnPaint(true);
    centre(&x, &y);
    pane.OnLButtonDown(x, y);
    pane.OnLButtonUp();
    ASSERT_EQ(pane.Selection(), text);
    const int32_t before = text->x, above = text->y;
    pane.OnKeyDown(GraphPane::kKeyRight);
    EXPECT_EQ(text->x, before + static_cast<int32_t>(1 / sx));
    pane.OnKeyDown(GraphPane::kKeyUp);
    EXPECT_EQ(text->y, above - static_cast<int32_t>(1 / sy));
    EXPECT_TRUE(pane.NeedsRepaint());

    const int children = graph->GetChildCount();
    pane.RemoveSelected();
    EXPECT_EQ(pane.Selection(), nullptr);
    EXPECT_EQ(graph->GetChildCount(), children - 1);
}

// Laying a graph out again stops the window's render first, from the graph
// itself or any object under it, and the next paint renders anew.
TEST(GraphPane, RelayoutStopsTheRenderOfTheWindow) {
    auto graph = LineGraphOf(3000000);
    GraphPane pane(graph.get(), 384, 288, 96);
    ASSERT_EQ(pane.OnPaint(false), GraphPane::kPaintStarted);
    EXPECT_EQ(graph->GetRenderJob(), pane.IsRendering() ? &pane : nullptr);
    GraphObject* child = graph->GetChild(0) ? graph->GetChild(0) : graph.get();
    child->Relayout();
    EXPECT_FALSE(pane.IsRendering());
    EXPECT_EQ(graph->GetRenderJob(), nullptr);
    EXPECT_EQ(graph->measured, 0);
    EXPECT_FALSE(pane.HasCachedBitmap());
    EXPECT_TRUE(pane.NeedsRepaint());
    EXPECT_EQ(pane.OnPaint(true), GraphPane::kPaintRendered);
    EXPECT_EQ(graph->measured, 1);
}

// The sizes asked for printing wait until no window renders the graph,
// then measure its extent with the margin.
TEST(GraphPane, SizesWhenIdleWaitForTheRender) {
    auto graph = LineGraphOf(400000);
    GraphPane pane(graph.get(), 384, 288, 96);
    ASSERT_EQ(pane.OnPaint(false), GraphPane::kPaintStarted);
    const double width = graph->GetWidthInchesWhenIdle();
    EXPECT_FALSE(pane.IsRendering());
    const double height = graph->GetHeightInchesWhenIdle();
    int32_t w = 0, h = 0;
    Graph::MeasureExtent(graph.get(), &w, &h, 1);
    EXPECT_DOUBLE_EQ(width, w / 7200.0);
    EXPECT_DOUBLE_EQ(height, h / 7200.0);
    // The 4 x 3 inch frame and what lies around it.
    EXPECT_GT(width, 4.0);
    EXPECT_GT(height, 3.0);
    EXPECT_EQ(graph->GetScaledPrintWidth(0.5), static_cast<int>(0.5 * width * 96));
}

TEST(GraphPane, WindowRectOfTheOutermostGraph) {
    Graph multiple(0, 0x10, nullptr);
    auto* member = new Graph(&multiple);
    multiple.AddChild(member);
    const Rect none = member->GetWindowRect();
    EXPECT_EQ(none.right, 0);
    EXPECT_EQ(none.bottom, 0);
    GraphPane pane(&multiple, 300, 200, 96);
    const Rect rect = member->GetWindowRect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);
}

}  // namespace
