// Selecting, dragging, nudging, editing and removing the objects of a graph in its pane.
#include <cmath>
#include <cstdlib>

#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/graph_object.h"
#include "graph/pane/graph_pane.h"
#include "graph/pane/pane_edit_access.h"
#include "graph/pane/pane_highlight.h"

namespace {

GraphObjectEditAccess& EditAccess() {
    static GraphObjectEditAccess access;
    return access;
}

// An object placed by hand keeps its place at the next layout: a text
// becomes free, a legend takes the position it was left at.
void TellMoved(GraphObject* object) {
    if (auto* text = dynamic_cast<GrTextObject*>(object)) {
        text->positionCode = 4;
    } else if (auto* legend = dynamic_cast<Legend*>(object)) {
        if (Graph* owner = legend->GetParentGraph()) owner->GetAttributes()->legendPosition = 5;
        legend->StorePosition();
    }
}

// Whether `object` is `root` or one of its descendants.
bool Holds(const GraphObject* root, const GraphObject* object) {
    if (root == object) return true;
    for (int n = 0; n < root->GetChildCount(); ++n)
        if (const GraphObject* child = root->GetChild(n); child && Holds(child, object)) return true;
    return false;
}

// The attributes of the graph that holds `object`, written back to the
// object the graph is a view of.
void StoreBack(GraphObject* object) {
    Graph* owner = GraphObject::CastToGraph(object);
    if (!owner) owner = object->GetParentGraph();
    if (owner) owner->StoreAttributesToSource();
}

}  // namespace

void GraphPane::Edited() {
    layoutCurrent = false;
    DeleteCachedBitmap();
    invalid = true;
}

void GraphPane::OnLButtonDown(int x, int y) {
    armed = true;
    previousSelection = selection;
    selectionShown = false;
    selection = HitTest(x, y);
    // The old highlight is erased with the next paint.
    if (previousSelection) invalid = true;
    pressX = x;
    pressY = y;
    moveCount = 0;
    dragged = selection;
    if (selection && graph) {
        // The rectangle of the object's own position and size, also for a
        // graph (not its frame): the drop computes the new position from
        // its corner.
        int32_t absoluteX = 0, absoluteY = 0;
        selection->GetAbsolutePosition(&absoluteX, &absoluteY);
        dragLeft = static_cast<int>(absoluteX * graph->horizontalScale);
        dragTop = static_cast<int>(absoluteY * graph->verticalScale);
        dragWidth = static_cast<int>(selection->width * graph->horizontalScale);
        dragHeight = static_cast<int>(selection->height * graph->verticalScale);
        offsetX = dragLeft - x;
        offsetY = dragTop - y;
    }
}

void GraphPane::BeginDrag(int x, int y) {
    if (!selection) return;
    Graph* asGraph = GraphObject::CastToGraph(selection);
    if (asGraph ? !asGraph->GetParentGraph() : !selection->IsMovable()) return;
    // A member laid out by its view's arrangement moves only with the rest:
    // the whole parent is dragged.
    if (asGraph && !asGraph->IsMultiple() && (asGraph->GetAttributes()->viewArrangement & 1) && dragged == selection) {
        Graph* parent = asGraph->GetParentGraph();
        int32_t absoluteX = 0, absoluteY = 0;
        parent->GetAbsolutePosition(&absoluteX, &absoluteY);
        const int left = static_cast<int>(absoluteX * graph->horizontalScale);
        const int top = static_cast<int>(absoluteY * graph->verticalScale);
        offsetX += left - dragLeft;
        offsetY += top - dragTop;
        dragLeft = left;
        dragTop = top;
        dragWidth = static_cast<int>(parent->width * graph->horizontalScale);
        dragHeight = static_cast<int>(parent->height * graph->verticalScale);
        dragged = parent;
    }
    ++moveCount;
    // The first move must go 2 pixels, later ones 1, so a shaky click stays a click.
    const int distance = std::abs(x - pressX) + std::abs(y - pressY);
    if (distance < std::max(1, 3 - moveCount)) return;
    dragging = true;
}

void GraphPane::OnMouseMove(int x, int y) {
    if (!armed) return;
    if (!dragging) BeginDrag(x, y);
    if (!dragging) return;
    dragLeft = x + offsetX;
    dragTop = y + offsetY;
    DragTo();
}

void GraphPane::EndDrag() {
    dragging = false;
    GraphObject* object = dragged;
    if (!object || !graph || graph->horizontalScale <= 0 || graph->verticalScale <= 0) return;
    WaitForRenderThread(true);
    int32_t absoluteX = 0, absoluteY = 0;
    object->GetAbsolutePosition(&absoluteX, &absoluteY);
    const auto newX = static_cast<int32_t>(std::trunc(dragLeft / graph->horizontalScale - absoluteX + object->x));
    const auto newY = static_cast<int32_t>(std::trunc(dragTop / graph->verticalScale - absoluteY + object->y));
    if (std::abs(newX - object->x) > 1 || std::abs(newY - object->y) > 1) {
        object->x = newX;
        object->y = newY;
        TellMoved(object);
        selection = nullptr;
        StoreBack(object);
    }
    object->Relayout();
    graph->NotifyChanged(0);
    Edited();
}

void GraphPane::OnLButtonUp() {
    armed = false;
    selectionShown = true;
    if (dragging) {
        DeleteCachedBitmap();
        EndDrag();
        previousSelection = nullptr;
        return;
    }
    if (selection && selection == previousSelection) {
        selection = previousSelection = nullptr;
        selectionShown = false;
        invalid = true;
        ShowSelection();
    } else if (selection) {
        WaitForRenderThread(true);
        ShowSelection();
    }
}

void GraphPane::OnKeyDown(PaneKey key, bool repeated) {
    if (!selection || !graph || key == kKeyOther) return;
    if (key == kKeyDelete) {
        RemoveSelected();
        return;
    }
    if (key == kKeyF2) {
        // Holding F2 down must not open the editor again behind the first one.
        if (!repeated) EditSelection();
        return;
    }
    if (graph->horizontalScale <= 0 || graph->verticalScale <= 0) return;
    // One device pixel in graph units.
    const auto stepX = static_cast<int32_t>(std::trunc(1 / graph->horizontalScale));
    const auto stepY = static_cast<int32_t>(std::trunc(1 / graph->verticalScale));
    WaitForRenderThread(true);
    switch (key) {
        case kKeyLeft: selection->x -= stepX; break;
        case kKeyRight: selection->x += stepX; break;
        case kKeyUp: selection->y -= stepY; break;
        case kKeyDown: selection->y += stepY; break;
        case kKeyDelete: case kKeyF2: case kKeyOther: break;
    }
    selection->Relayout();
    TellMoved(selection);
    Edited();
    StoreBack(selection);
    selectionShown = true;
}

void GraphPane::Select(GraphObject* object) {
    if (object == selection && selectionShown == (object != nullptr)) return;
    WaitForRenderThread(true);
    // The old highlight is erased with the next paint.
    if (selection) invalid = true;
    previousSelection = nullptr;
    selection = object;
    selectionShown = object != nullptr;
    if (selection) ShowSelection();
}

void GraphPane::RemoveSelected() {
    if (!selection || !graph) return;
    WaitForRenderThread(true);
    GraphObject* removed = selection;
    selection = previousSelection = dragged = nullptr;
    removed->Remove();
    graph->NotifyChanged(0);
    graph->Relayout();
    Edited();
}

int GraphPane::EditSelection() {
    if (!graph) return 0;
    // The editor changes the graph on this thread: the worker must be done
    // reading it first.
    WaitForRenderThread(true);
    GraphObject* edited = selection ? selection : graph;
    const auto edit = EditAccess().EditObject;
    if (!edit) {
        SetErrorWithChars(kErrorNotAvailableYet, "The graph object editor", "");
        return 0;
    }
    const int changed = edit(edited);
    // A text emptied in its dialog is removed from the graph: the pane lets
    // go of an object the graph no longer holds.
    if (edited != graph && !Holds(graph, edited)) selection = previousSelection = dragged = nullptr;
    graph->NotifyChanged(0);
    graph->Relayout();
    Edited();
    return changed;
}

int GraphPane::OnLButtonDblClk(int x, int y) {
    armed = false;
    dragging = false;
    selectionShown = false;
    selection = HitTest(x, y);
    const int changed = EditSelection();
    selection = previousSelection = nullptr;
    return changed;
}

int GraphPane::OnContextMenu(int x, int y) {
    previousSelection = selection;
    selectionShown = true;
    if (!selection) selection = HitTest(x, y);
    // The old highlight is erased with the next paint.
    if (previousSelection && previousSelection != selection) invalid = true;
    if (selection) {
        WaitForRenderThread(true);
        ShowSelection();
    }
    if (!graph || !graph->IsMultiple()) return 18;
    if (!selection || selection == graph) return 50;
    return GraphObject::CastToGraph(selection) ? 51 : 68;
}

void RegisterGraphObjectEditAccess(const GraphObjectEditAccess& access) { EditAccess() = access; }
const GraphObjectEditAccess& GetGraphObjectEditAccess() { return EditAccess(); }
