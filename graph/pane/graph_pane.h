// The graph pane: a graph shown in a window, rendered in the background into images that the interface shows.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/device_context.h"

class Graph;
class GraphObject;
class GraphPane;

// A frame the render posts: the window's pixels (row by row, red, green and
// blue in the low 24 bits, the top byte the image's alpha)
// when the render copied its image there, partial while it runs.
struct PaneFrame {
    int width = 0;
    int height = 0;
    bool partial = false;
    std::vector<uint32_t> pixels;
};

// The bytes held by every pane's kept image; a finished render keeps its
// image only while the total stays within kBitmapMemoryLimit.
long long BitmapMemoryTotal();
inline constexpr long long kBitmapMemoryLimit = 20000000;
// Graphs costlier than this render through an off-screen image, which is
// kept for later paints from kKeepBitmapCost on.
inline constexpr long kBitmapCost = 5000;
inline constexpr long kKeepBitmapCost = 10000;
// While above 0, panes skip painting and leave their area invalid.
std::atomic<int>& PaintSuppressCount();

// Waits for the background render of every pane that shows the graph's
// outermost graph and marks their layouts stale, so that the interface
// thread may change the graph; the graphs of no pane return at once.
void WaitForGraphRender(Graph* graph);
// The pane whose background render of the graph (or of its outermost
// graph) is running, or null when none is.
GraphPane* FindRenderingPane(Graph* graph);
// The client rectangle of the first pane that shows the graph's outermost
// graph, in its device pixels; false (and zeros) when no pane shows it.
bool FindPaneClientRect(Graph* graph, int* width, int* height);
// The graph is about to be laid out again: the panes that show its
// outermost graph stop their renders and drop their kept images, keeping
// their selections. A render thread never waits here, for itself or for
// another pane's render: it only reads the graph.
void StopRendersForRelayout(Graph* graph);
// The object selected in the window that shows the graph's outermost graph
// (the first pane that shows it), null when none shows it or nothing is
// selected there.
GraphObject* FindPaneSelection(Graph* graph);
// That window's selection becomes `object` (null clears it), the render
// stopped first; nothing when no pane shows the graph.
void SelectInPanes(Graph* graph, GraphObject* object);
// The first pane that shows the graph's outermost graph, null for none.
GraphPane* FindShowingPane(Graph* graph);
// The graph is being deleted: every pane that shows it stops its render,
// lets go of the graph's device and shows nothing from then on.
void ForgetGraphInPanes(Graph* graph);

// The headless model of the graph's window pane. The interface thread
// paints, changes and hit-tests; the render runs on one worker thread per
// pane, which only reads the graph and draws through the graph's device,
// and posts its frames to the pane; it never waits on the interface thread.
// Every change to the graph is preceded by WaitForRenderThread.
class GraphPane {
public:
    // The pane shows `graph` (not owned) in a client area of width x height
    // device pixels at `dpi`.
    GraphPane(Graph* graph, int width, int height, int dpi);
    ~GraphPane();
    GraphPane(const GraphPane&) = delete;
    GraphPane& operator=(const GraphPane&) = delete;

    enum PaintOutcome {
        kPaintSkipped,    // no graph, a client area under 4 pixels, painting suppressed, or the worker is filling the image
        kPaintCopied,     // the kept image was copied to the window
        kPaintStarted,    // a render started on the worker
        kPaintRendered,   // rendered on this thread (a program is running)
    };
    // The paint message. With `programRunning` the render runs on the
    // calling thread, so that a program's commands see finished graphs.
    PaintOutcome OnPaint(bool programRunning);

    // Stops a running render and waits for its worker to end, whatever
    // flag another caller set before; the partial image is deleted. With
    // `invalidate` the window is marked for a repaint.
    void WaitForRenderThread(bool invalidate);
    // The graph was changed by its owner (rebuilt from its object): the
    // render is stopped and waited for, and the layout and kept image go.
    void GraphChanged();
    // The shown graph goes away: the render is stopped and waited for, the
    // kept image dropped, and the pane shows nothing.
    void ForgetGraph();
    // The owner needs the graph quiet (to print it, copy it or close over
    // it): the render is stopped without a repaint, and the next paint
    // paints nothing, leaving the area invalid for the one after.
    void HaltRendering();
    // The owner asks for the graph to be shown again: the render is
    // stopped and the window marked for a repaint.
    void Refresh();
    // The owner's Copy: the render is stopped without a repaint and the
    // graph goes to the clipboard as a metafile, as the copy settings say.
    void CopyGraph();
    // The render stopped and the kept image gone, the selection kept: the
    // graph is to be laid out anew.
    void StopForRelayout();
    int ClientWidth() const { return width; }
    int ClientHeight() const { return height; }
    // Asks the running render to stop without waiting for it.
    void RequestCancel();
    bool IsRendering() const;
    Graph* ShownGraph() const { return graph; }
    // The object of the graph under the window pixel (x, y), the render
    // stopped first so that the graph is not read mid-render.
    GraphObject* HitTest(int x, int y);
    // A change of size: the layout goes stale and the kept image with it.
    void Resize(int width, int height);

    // --- selecting, dragging, nudging and removing objects ------------------
    // The button pressed at window pixel (x, y): the object there becomes
    // the selection (null when none), its highlight hidden until release.
    void OnLButtonDown(int x, int y);
    // A move with the button down: a drag of a movable selection starts once
    // the pointer is 2 pixels (city-block) from the press, 1 on later moves,
    // and then its rectangle follows the pointer.
    void OnMouseMove(int x, int y);
    // The button released: a drag moves its object to where the rectangle
    // was left (by more than one graph unit, else it stays); a click on the
    // object that was already selected deselects it.
    void OnLButtonUp();
    enum PaneKey { kKeyLeft, kKeyUp, kKeyRight, kKeyDown, kKeyDelete, kKeyF2, kKeyOther };
    // The arrow keys move the selection by one device pixel, Delete removes
    // it and F2 opens its editor (the first press only, not the key's
    // auto-repeat); other keys and keys without a selection do nothing.
    void OnKeyDown(PaneKey key, bool repeated = false);
    // Deletes the selected object from its graph.
    void RemoveSelected();
    // A double click at window pixel (x, y): the object there is edited (the
    // graph's options when the point hits nothing) and then deselected.
    // Answers what the editor answered: 1 when it changed something.
    int OnLButtonDblClk(int x, int y);
    // The editor of the selection, or of the graph without one, run with
    // the render stopped; afterwards the graph is laid out again and the
    // window repainted, since the editor may have changed or removed the
    // object. Without the window kit's editors, 0 with "not available yet"
    // pending.
    int EditSelection();
    // The right button at window pixel (x, y): without a selection the
    // object there becomes it; the render is stopped and the highlight shown.
    // Answers the sub-menu of the shared context menu that the interface
    // shows at the point: 18 on a single graph; on a multiple graph 50 for
    // the graph itself (or nothing), 51 for a member graph, 68 for any other
    // object (text, line, legend).
    int OnContextMenu(int x, int y);
    GraphObject* Selection() const { return selection; }
    // The object becomes the selection, shown highlighted (null clears it);
    // the render is stopped first, since it draws the highlight it started with.
    void Select(GraphObject* object);
    bool SelectionShown() const { return selectionShown; }
    bool IsDragging() const { return dragging; }

    // The frames posted since the last call, oldest first.
    std::vector<PaneFrame> TakeFrames();
    bool HasCachedBitmap() const;
    bool NeedsRepaint() const { return invalid; }
    // Renders run so far (the worker's and the calling thread's).
    int RenderCount() const { return renderCount.load(); }
    std::chrono::steady_clock::time_point FirstFrameTime() const;

private:
    void StartRenderThread();
    // The render: lays the graph out and paints it into the kept image or
    // the window image, posting partial frames every 0.05 s.
    void RenderGraph();
    // A finished frame also becomes the window's pixels under the marks
    // the pane draws; `highlight` (or null) is drawn over the frame only.
    void PostFrame(platform::DeviceContext* image, bool partial, const GraphObject* highlight);
    // Posts the window's pixels again with the selection's highlight when
    // it is shown (without it otherwise): the render has stopped, so the
    // graph may be read here.
    void ShowSelection();
    // Posts the window's pixels with the drag rectangle where it now is.
    void DragTo();
    void DeleteCachedBitmap();
    void BeginDrag(int x, int y);
    void EndDrag();
    // The graph was edited here: its layout and kept image go stale.
    void Edited();

    Graph* graph;
    int width;
    int height;
    int dpi;
    bool invalid = true;
    bool layoutCurrent = false;
    bool skipNextPaint = false;
    // The kept or in-progress off-screen image, and its byte size.
    std::unique_ptr<platform::DeviceContext> cachedBitmap;
    long long cachedBytes = 0;
    bool renderThroughBitmap = false;

    // The render record. `state` guards the worker's start-up and the
    // frames; the worker takes it before it reads anything the starter set.
    mutable std::mutex state;
    std::thread worker;
    // Whether the worker is counted among the live render contexts, which
    // makes the string and object allocators take their lock while it may
    // run (they run unlocked while only the interface thread works).
    bool workerCounted = false;
    std::atomic<int> cancel{0};
    std::atomic<bool> running{false};
    std::atomic<int> renderCount{0};
    std::vector<PaneFrame> frames;
    std::chrono::steady_clock::time_point firstFrame{};
    // The graph's pixels on the window (the last finished or copied frame,
    // without marks), over which the highlight and the drag rectangle are
    // drawn.
    PaneFrame shown;
    // The object whose highlight the running render draws, fixed when the
    // render starts: the interface thread changes the selection only while
    // no render runs or after waiting for it.
    const GraphObject* renderSelection = nullptr;

    // Selection and drag state (interface thread only). The drag rectangle
    // is in window pixels; offset runs from the press point to its corner.
    GraphObject* selection = nullptr;
    GraphObject* previousSelection = nullptr;
    GraphObject* dragged = nullptr;
    bool selectionShown = false;
    bool armed = false;
    bool dragging = false;
    int moveCount = 0;
    int pressX = 0, pressY = 0;
    int dragLeft = 0, dragTop = 0, dragWidth = 0, dragHeight = 0;
    int offsetX = 0, offsetY = 0;
};
