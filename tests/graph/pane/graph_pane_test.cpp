// The graph pane: paint outcomes by drawing cost, kept images, background renders, cancelling and hit tests.
#include "graph/pane/graph_pane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "graph/graph.h"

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

}  // namespace
