// The graph pane's paint, background render, kept image and hit testing.
#include "graph/pane/graph_pane.h"

#include <algorithm>

#include "core/memory/allocator_lock.h"
#include "graph/graph.h"
#include "graph/pane/pane_highlight.h"
#include "graph/pane/render_cancel.h"

namespace {

std::atomic<long long> bitmapMemoryTotal{0};

// Every pane in existence, so that a graph's owner can reach the panes
// that show it; guarded because panes may be made and destroyed on any
// thread that owns a graph window model.
std::mutex& PaneListLock() {
    static std::mutex lock;
    return lock;
}
std::vector<GraphPane*>& Panes() {
    static std::vector<GraphPane*> panes;
    return panes;
}

// The deepest object under the point (graph units relative to `object`'s
// parent): children from the last to the first, objects that are not
// graphs before graphs, then the object itself.
GraphObject* FindObjectAt(GraphObject* object, int32_t x, int32_t y, bool nonGraphOnly) {
    if (!object) return nullptr;
    const int32_t localX = x - object->x, localY = y - object->y;
    for (int pass = 0; pass < 2; ++pass) {
        for (int n = object->GetChildCount() - 1; n >= 0; --n)
            if (GraphObject* hit = FindObjectAt(object->GetChild(n), localX, localY, pass == 0)) return hit;
    }
    if (nonGraphOnly && object->GetKind() == kGraphKind) return nullptr;
    if (object->GetKind() == kPlaceholderKind) return nullptr;
    const bool inside = x >= object->x && x <= object->x + object->width && y >= object->y && y <= object->y + object->height;
    return inside ? object : nullptr;
}

// The pane whose render runs on this thread (a worker's, or the calling
// thread's while a program runs), so that the graph's own layout calls
// never wait for the render they are part of.
thread_local GraphPane* renderingHere = nullptr;

// The panes that show the graph or its outermost graph.
std::vector<GraphPane*> PanesShowing(Graph* graph) {
    std::vector<GraphPane*> showing;
    if (!graph) return showing;
    Graph* root = graph->GetRootGraph();
    std::lock_guard<std::mutex> lock(PaneListLock());
    for (GraphPane* pane : Panes())
        if (pane->ShownGraph() && (pane->ShownGraph() == root || pane->ShownGraph() == graph)) showing.push_back(pane);
    return showing;
}

}  // namespace

GraphPane* FindRenderingPane(Graph* graph) {
    // A render never waits for itself.
    for (GraphPane* pane : PanesShowing(graph))
        if (pane != renderingHere && pane->IsRendering()) return pane;
    return nullptr;
}

bool FindPaneClientRect(Graph* graph, int* width, int* height) {
    *width = *height = 0;
    const std::vector<GraphPane*> showing = PanesShowing(graph);
    if (showing.empty()) return false;
    *width = showing.front()->ClientWidth();
    *height = showing.front()->ClientHeight();
    return true;
}

void StopRendersForRelayout(Graph* graph) {
    if (renderingHere) return;
    for (GraphPane* pane : PanesShowing(graph)) pane->StopForRelayout();
}

void GraphPane::StopForRelayout() {
    WaitForRenderThread(true);
    layoutCurrent = false;
    DeleteCachedBitmap();
    invalid = true;
}

long long BitmapMemoryTotal() { return bitmapMemoryTotal.load(); }

std::atomic<int>& PaintSuppressCount() {
    static std::atomic<int> count{0};
    return count;
}

GraphPane::GraphPane(Graph* graph, int width, int height, int dpi) : graph(graph), width(width), height(height), dpi(dpi) {
    std::lock_guard<std::mutex> lock(PaneListLock());
    Panes().push_back(this);
}

GraphPane::~GraphPane() {
    {
        std::lock_guard<std::mutex> lock(PaneListLock());
        auto& panes = Panes();
        panes.erase(std::remove(panes.begin(), panes.end(), this), panes.end());
    }
    WaitForRenderThread(false);
    DeleteCachedBitmap();
    if (graph) graph->GetDevice()->DetachDC();
}

bool GraphPane::IsRendering() const { return running.load(std::memory_order_acquire); }

bool GraphPane::HasCachedBitmap() const {
    std::lock_guard<std::mutex> lock(state);
    return cachedBitmap != nullptr;
}

std::chrono::steady_clock::time_point GraphPane::FirstFrameTime() const {
    std::lock_guard<std::mutex> lock(state);
    return firstFrame;
}

void GraphPane::DeleteCachedBitmap() {
    std::lock_guard<std::mutex> lock(state);
    if (!cachedBitmap) return;
    bitmapMemoryTotal -= cachedBytes;
    cachedBitmap.reset();
    cachedBytes = 0;
}

void GraphPane::GraphChanged() {
    WaitForRenderThread(true);
    // A rebuilt graph may no longer hold the selected objects.
    selection = previousSelection = dragged = nullptr;
    armed = dragging = false;
    layoutCurrent = false;
    DeleteCachedBitmap();
    invalid = true;
}

void WaitForGraphRender(Graph* graph) {
    for (GraphPane* pane : PanesShowing(graph)) pane->GraphChanged();
}

void ForgetGraphInPanes(Graph* graph) {
    if (!graph) return;
    std::vector<GraphPane*> showing;
    {
        std::lock_guard<std::mutex> lock(PaneListLock());
        for (GraphPane* pane : Panes())
            if (pane->ShownGraph() == graph) showing.push_back(pane);
    }
    for (GraphPane* pane : showing) pane->ForgetGraph();
}

void GraphPane::ForgetGraph() {
    WaitForRenderThread(true);
    DeleteCachedBitmap();
    if (graph) graph->GetDevice()->DetachDC();
    graph = nullptr;
    layoutCurrent = false;
    selection = previousSelection = dragged = nullptr;
    armed = dragging = false;
}

void GraphPane::HaltRendering() {
    WaitForRenderThread(false);
    skipNextPaint = true;
}

void GraphPane::Refresh() {
    WaitForRenderThread(false);
    invalid = true;
}

void GraphPane::CopyGraph() {
    if (!graph) return;
    WaitForRenderThread(false);
    graph->CopyAsMetafile();
}

void GraphPane::RequestCancel() { cancel.store(1, std::memory_order_release); }

void GraphPane::WaitForRenderThread(bool invalidate) {
    if (!worker.joinable()) return;
    const bool wasRunning = IsRendering();
    // A flag already set by another caller changes nothing: the render may
    // still be reading the graph, so this caller waits for it as well.
    cancel.store(1, std::memory_order_release);
    worker.join();
    // The render's context ends with its thread: the allocators may run
    // unlocked again once no other render lives.
    LowerRenderContextCount();
    cancel.store(0, std::memory_order_release);
    if (!wasRunning) return;
    DeleteCachedBitmap();
    if (invalidate) invalid = true;
}

GraphPane::PaintOutcome GraphPane::OnPaint(bool programRunning) {
    if (!graph) return kPaintSkipped;
    if (IsRendering() && layoutCurrent && HasCachedBitmap()) {
        // The worker is still filling the image.
        invalid = false;
        return kPaintSkipped;
    }
    WaitForRenderThread(true);
    if (!layoutCurrent) DeleteCachedBitmap();
    if (width < 4 || height < 4) {
        invalid = false;
        return kPaintSkipped;
    }
    if (skipNextPaint || PaintSuppressCount().load() > 0) {
        skipNextPaint = false;
        return kPaintSkipped;
    }
    {
        std::lock_guard<std::mutex> lock(state);
        if (cachedBitmap) {
            shown.width = width;
            shown.height = height;
            shown.pixels = cachedBitmap->CopyPixels();
            shown.partial = false;
        }
    }
    if (HasCachedBitmap()) {
        ShowSelection();
        invalid = false;
        return kPaintCopied;
    }
    graph->ResetChainOfRoot();
    renderThroughBitmap = graph->EstimateDrawingCost(1) > kBitmapCost;
    if (renderThroughBitmap) {
        auto image = platform::DeviceContext::CreateImage(width, height, dpi);
        if (image) {
            std::lock_guard<std::mutex> lock(state);
            cachedBytes = 32LL * width * height / 8 + 1;
            bitmapMemoryTotal += cachedBytes;
            cachedBitmap = std::move(image);
        } else {
            renderThroughBitmap = false;
        }
    }
    invalid = false;
    renderSelection = selectionShown ? selection : nullptr;
    if (programRunning) {
        cancel.store(0);
        running.store(true, std::memory_order_release);
        RenderGraph();
        return kPaintRendered;
    }
    StartRenderThread();
    return kPaintStarted;
}

void GraphPane::StartRenderThread() {
    // Counted before the thread exists, on this thread: from here on both
    // threads take the allocators' lock, since the render makes and frees
    // strings while the interface thread goes on running commands.
    RaiseRenderContextCount();
    std::lock_guard<std::mutex> lock(state);
    cancel.store(0, std::memory_order_release);
    running.store(true, std::memory_order_release);
    // The worker takes the lock before it reads the record, so it sees the
    // thread stored and every field the starter set.
    worker = std::thread([this] {
        { std::lock_guard<std::mutex> started(state); }
        RenderGraph();
    });
}

void GraphPane::PostFrame(platform::DeviceContext* image, bool partial, const GraphObject* highlight) {
    PaneFrame frame;
    frame.width = image->Width();
    frame.height = image->Height();
    frame.partial = partial;
    frame.pixels = image->CopyPixels();
    // The highlight goes into the frame, never into the kept image, which
    // later paints copy whatever is selected then.
    PaneFrame plain;
    if (!partial) plain = frame;
    if (!partial && highlight && graph)
        DrawPaneHighlight(frame.pixels, frame.width, frame.height, PaneDeviceRect(*graph, *highlight, false));
    std::lock_guard<std::mutex> lock(state);
    if (!partial) shown = std::move(plain);
    if (frames.empty() && firstFrame == std::chrono::steady_clock::time_point{}) firstFrame = std::chrono::steady_clock::now();
    frames.push_back(std::move(frame));
}

void GraphPane::RenderGraph() {
    renderCount.fetch_add(1);
    GraphPane* const outerRender = renderingHere;
    renderingHere = this;
    platform::DeviceContext* image = nullptr;
    std::unique_ptr<platform::DeviceContext> windowImage;
    {
        std::lock_guard<std::mutex> lock(state);
        image = cachedBitmap.get();
    }
    if (!image) {
        // A cheap graph draws straight into the window.
        windowImage = platform::DeviceContext::CreateImage(width, height, dpi);
        image = windowImage.get();
    }
    const bool throughBitmap = windowImage == nullptr;
    RenderCancelScope scope(&cancel, [this, image, throughBitmap] {
        if (throughBitmap) PostFrame(image, true, nullptr);
    });
    GraphDevice* device = graph->GetDevice();
    device->AttachDC(image);
    device->frameRect = Rect{0, 0, width, height};
    if (!layoutCurrent) graph->Relayout();
    if (!RenderCancelled()) {
        graph->Draw();
        layoutCurrent = graph->measured != 0;
    }
    device->DetachDC();
    const bool cancelled = RenderCancelled();
    if (!cancelled) PostFrame(image, false, renderSelection);
    if (throughBitmap) {
        const bool keep = !cancelled && graph->EstimateDrawingCost(1) >= kKeepBitmapCost &&
                          bitmapMemoryTotal.load() <= kBitmapMemoryLimit;
        if (!keep) DeleteCachedBitmap();
    }
    renderingHere = outerRender;
    running.store(false, std::memory_order_release);
}

std::vector<PaneFrame> GraphPane::TakeFrames() {
    std::lock_guard<std::mutex> lock(state);
    std::vector<PaneFrame> taken;
    taken.swap(frames);
    return taken;
}

GraphObject* GraphPane::HitTest(int x, int y) {
    WaitForRenderThread(true);
    if (!graph || graph->horizontalScale <= 0 || graph->verticalScale <= 0) return nullptr;
    const auto gx = static_cast<int32_t>(x / graph->horizontalScale);
    const auto gy = static_cast<int32_t>(y / graph->verticalScale);
    return FindObjectAt(graph, gx, gy, false);
}

void GraphPane::ShowSelection() {
    PaneFrame frame;
    {
        std::lock_guard<std::mutex> lock(state);
        if (shown.pixels.empty()) return;
        frame = shown;
    }
    if (selectionShown && selection && graph)
        DrawPaneHighlight(frame.pixels, frame.width, frame.height, PaneDeviceRect(*graph, *selection, false));
    std::lock_guard<std::mutex> lock(state);
    frames.push_back(std::move(frame));
}

void GraphPane::DragTo() {
    PaneFrame frame;
    {
        std::lock_guard<std::mutex> lock(state);
        if (shown.pixels.empty()) return;
        frame = shown;
    }
    DrawPaneDragRect(frame.pixels, frame.width, frame.height,
                     Rect{dragLeft, dragTop, dragLeft + dragWidth, dragTop + dragHeight});
    std::lock_guard<std::mutex> lock(state);
    frames.push_back(std::move(frame));
}

void GraphPane::Resize(int newWidth, int newHeight) {
    WaitForRenderThread(false);
    {
        // The window's pixels no longer fit it.
        std::lock_guard<std::mutex> lock(state);
        shown = PaneFrame{};
    }
    width = newWidth;
    height = newHeight;
    layoutCurrent = false;
    DeleteCachedBitmap();
    invalid = true;
}
