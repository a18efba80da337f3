// Child lists, removal, rescaling and font lookup of graph objects.
#include "graph/graph_object.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graph/device/graph_device.h"
#include "graph/graph.h"
#include "graph/graph_units.h"

// Keeps the tree of graph objects: parents hold raw child pointers, and destroying an object
// destroys its children. Construction sets the parent but does not insert the object; AddChild or
// SetChild does that afterwards. Fonts and the resolution are looked up by climbing towards the
// root, while device scales are read from the root itself. Removal goes through the virtual
// Remove, so a kind can change its graph's settings before RemoveFromParent deletes it; after that
// call the object may be gone.
GraphObject::GraphObject(GraphObject* parent) : parent(parent) {
    children.reserve(10);
    if (parent) scaleGraph = parent->scaleGraph;
}

GraphObject::~GraphObject() {
    delete font;
    font = nullptr;
    // Last to first, so that a child's destructor never sees a later sibling gone.
    for (size_t i = children.size(); i-- > 0;) delete children[i];
    children.clear();
}

const uint32_t* GraphObject::GetTextColor() const {
    static const uint32_t kBlack = 0;
    return &kBlack;
}

void GraphObject::SelectDeviceFont(int extra, int escapement) {
    double xFactor = 0, yFactor = 0;
    GetDeviceScale(&xFactor, &yFactor);
    const GraphObject* top = this;
    while (top->parent) top = top->parent;
    Graph* root = CastToGraph(const_cast<GraphObject*>(top));
    GraphDevice* device = root ? root->GetDevice() : nullptr;
    if (yFactor != 0) {
        LogFontRecord record;
        if (const GraphFont* own = GetFont()) own->ToLogFont(&record);
        // Rounds to whole device units: a height of 1000 at a factor of 0.0123 gives 12, before
        // extra is added.
        int32_t h = static_cast<int32_t>(std::floor(std::abs(static_cast<double>(record.height)) * yFactor + 0.5)) + extra;
        if (h < 2) h = 1;
        platform::FontSpec spec;
        spec.height = -h;
        spec.weight = record.weight > 0 ? record.weight : 400;
        spec.escapement = escapement >= 0 ? escapement : record.escapement;
        spec.italic = record.italic != 0;
        spec.underline = record.underline != 0;
        spec.strikeOut = record.strikeOut != 0;
        if (record.faceName[0]) spec.faceName.assign(record.faceName, strnlen(record.faceName, sizeof record.faceName));
        if (!deviceFont) deviceFont = std::make_unique<GraphDeviceFont>();
        deviceFont->Create(spec, *GetTextColor(), device);
    }
    if (!device || !deviceFont) return;
    deviceFont->Select(device);
    // Callers read the device's metrics right after this, as Legend::Layout does with lineHeight,
    // so they must belong to the font just selected.
    device->MeasureFontMetrics();
}

int32_t GraphObject::GetScale() const { return parent ? parent->GetScale() : 72; }

const GraphFont* GraphObject::GetFont() const {
    if (font) return font;
    return parent ? parent->GetFont() : nullptr;
}

GraphObject* GraphObject::CloneInto(GraphObject*) const { return nullptr; }

double GraphObject::GetDeviceUnitsPerPointX() const {
    const Graph* graph = CastToGraph(parent);
    return graph ? graph->GetDeviceUnitsPerPointX() : 0;
}

double GraphObject::GetDeviceUnitsPerPointY() const {
    const Graph* graph = CastToGraph(parent);
    return graph ? graph->GetDeviceUnitsPerPointY() : 0;
}

void GraphObject::GetDeviceScale(double* xFactor, double* yFactor) const {
    const GraphObject* object = this;
    while (object->parent) object = object->parent;
    const Graph* root = CastToGraph(const_cast<GraphObject*>(object));
    *xFactor = root ? root->horizontalScale : 0;
    *yFactor = root ? root->verticalScale : 0;
}

void GraphObject::CopyCommonInto(GraphObject* copy) const {
    copy->x = x;
    copy->y = y;
    copy->width = width;
    copy->height = height;
    copy->drawPassFlags = drawPassFlags;
    // The copy gets a GraphFont of its own, because both destructors delete the font they hold.
    if (font) copy->SetOwnFont(*font);
}

void GraphObject::AddChild(GraphObject* child) {
    children.push_back(child);
    // A new graph changes the set of leaves, so the chain has to be cleared; SetChild does not do
    // this.
    if (child && child->GetKind() == kGraphKind) ResetLeafGraphChain();
}

Graph* GraphObject::ResetLeafGraphChain() {
    Graph* root = GetRootGraph();
    if (root) root->ResetChainOfRoot();
    return root;
}

void GraphObject::SetChild(int n, GraphObject* child) {
    assert(n >= 0 && n < GetChildCount() && "SetChild needs an existing entry");
    children[static_cast<size_t>(n)] = child;
}

GraphObject* GraphObject::GetChild(int n) const {
    if (n < 0 || n >= GetChildCount()) return nullptr;
    return children[static_cast<size_t>(n)];
}

void GraphObject::SetChildCount(int n) { children.resize(static_cast<size_t>(std::max(n, 0)), nullptr); }

void GraphObject::RemoveFromParent() {
    if (!parent || parent->children.empty()) return;
    auto found = std::find(parent->children.begin(), parent->children.end(), this);
    if (found == parent->children.end()) return;
    auto index = found - parent->children.begin();
    Graph* parentGraph = CastToGraph(parent);
    bool singleGraphParent = parentGraph && !parentGraph->IsMultiple();
    // The fixed entries are found by index, so the slot is emptied rather than erased: erasing
    // entry 5 would move the legend from 7 to 6.
    if (index < kFixedChildCount && singleGraphParent) {
        *found = nullptr;
        delete this;
        return;
    }
    if (GetKind() == kGraphKind) {
        // Members of a scatter matrix or lower triangle share axes: they stay.
        if (parentGraph && (parentGraph->GetAttributes()->Pair(0).flags & 0x40)) return;
        // The root is found by climbing through parent, so this has to happen before the object is
        // deleted.
        ResetLeafGraphChain();
        if (static_cast<Graph*>(this)->IsObjectView()) GetRootGraph()->MarkAltered();
    }
    // Leaves the list before deletion, so the parent holds no dangling pointer that its destructor
    // would delete again. Entries after it move down by one.
    parent->children.erase(found);
    delete this;
}

void GraphObject::RemoveChild(int n) {
    GraphObject* child = GetChild(n);
    if (!child) return;
    // Goes through the virtual call so that a legend also switches its setting off.
    child->Remove();
}

Graph* GraphObject::CastToGraph(GraphObject* object) {
    return object && object->GetKind() == kGraphKind ? static_cast<Graph*>(object) : nullptr;
}

Graph* GraphObject::GetParentGraph() const { return CastToGraph(parent); }

Graph* GraphObject::GetRootGraph() {
    GraphObject* object = this;
    while (object->parent) object = object->parent;
    return CastToGraph(object);
}

void GraphObject::SetOwnFont(const GraphFont& newFont) {
    if (font) *font = newFont;
    else font = new GraphFont(newFont);
}

// Changes this object alone, not its children. Scales by to / from, so 50 taken from 72 to 7200
// becomes 5000; from must not be 0.
void GraphObject::RescaleOwnGeometry(int32_t from, int32_t to) {
    x = MulDiv(x, to, from);
    y = MulDiv(y, to, from);
    width = MulDiv(width, to, from);
    height = MulDiv(height, to, from);
    // An inherited font is left alone, since it belongs to another object.
    if (font) font->height = MulDiv(font->height, to, from);
}

void GraphObject::Rescale(int32_t resolution) {
    // The current scale is the parent's answer unless a kind overrides it, so children have to be
    // rescaled before that answer changes; otherwise they look up to date and are skipped.
    int32_t current = GetScale();
    if (current != resolution) RescaleOwnGeometry(current, resolution);
}

void Legend::Remove() {
    // Hiding the legend is what removing it means; the entry empties so the
    // next layout does not draw a stale object.
    if (Graph* graph = GetParentGraph()) graph->GetAttributes()->SetLegendShown(0);
    RemoveFromParent();
}

const uint32_t* Legend::GetTextColor() const {
    const Graph* graph = GetParentGraph();
    return graph ? &graph->GetAttributes()->legendTextColor : GraphObject::GetTextColor();
}

const GraphFont* Legend::GetFont() const {
    if (Graph* graph = GetParentGraph()) return &graph->GetAttributes()->legendFont;
    return nullptr;
}

GraphObject* Legend::CloneInto(GraphObject* newParent) const {
    // The layout results are not copied: the clone starts with 0 columns and draws nothing until
    // it has been measured.
    auto* copy = new Legend(newParent);
    CopyCommonInto(copy);
    return copy;
}

GraphObject* GrTextObject::CloneInto(GraphObject* newParent) const {
    // Fields are copied one by one, so a field added to the class has to be added here too. The
    // copy is not in the parent's list yet.
    auto* copy = new GrTextObject(newParent);
    CopyCommonInto(copy);
    copy->text = text;
    copy->textWidth = textWidth;
    copy->format = format;
    copy->reserved = reserved;
    copy->justification = justification;
    copy->boxed = boxed;
    copy->positionCode = positionCode;
    copy->autoSize = autoSize;
    copy->attached = attached;
    copy->boxFillColor = boxFillColor;
    copy->boxFrameColor = boxFrameColor;
    copy->textColor = textColor;
    return copy;
}
