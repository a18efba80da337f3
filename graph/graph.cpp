// Construction, initialisation, copy and reset of graphs.
#include "graph/graph.h"

#include "graph/graph_units.h"
#include "graph/pane/graph_pane.h"

Graph::Graph(GraphObject* parent) : Graph(0, 0, parent) {}

Graph::Graph(uint32_t type, uint32_t flags, GraphObject* parent) : GraphObject(parent), attributes(nullptr) {
    scaleGraph = this;
    InitTree(type, flags);
}

// InitTree finds a set already present and so copies no defaults, but it still sets pair 0 to type
// 0 and flags 0, whatever the adopted set held there.
Graph::Graph(GrAttributes* adopted, GraphObject* parent) : GraphObject(parent), attributes(adopted) {
    scaleGraph = this;
    InitTree(0, 0, false);
}

Graph::~Graph() {
    // A pane may be rendering this graph on its worker: it stops and lets
    // go before anything is freed.
    ForgetGraphInPanes(this);
    delete attributes;
}

void Graph::Init() {
    // Read before InitTree, which writes pair 0 again, so rebuilding the entries keeps the graph's
    // present type and flags.
    uint32_t type = attributes ? attributes->Pair(0).type : 0;
    uint32_t flags = attributes ? attributes->Pair(0).flags : 0;
    InitTree(type, flags);
}

void Graph::InitTree(uint32_t type, uint32_t flags, bool fixedEntries) {
    baseResolution = parent ? parent->GetScale() : 72;
    // The test comes before the decrement, so an empty list ends at once and the unsigned index
    // never wraps inside the loop.
    for (size_t i = children.size(); i-- > 0;) delete children[i];
    children.clear();
    if (!attributes) {
        attributes = new GrAttributes();
        GlobalGraphDefaults().CopyTo(1, attributes);
    }
    attributes->SetType(type, flags, 0);
    // Asked only after SetType, because the flags just stored decide whether the graph is
    // multiple.
    if (fixedEntries && !IsMultiple()) {
        SetChildCount(kFixedChildCount);
        auto* legend = new Legend(this);
        SetChild(kLegendEntry, legend);
    }
    // A parent's font is taken unscaled, since this graph has just adopted the parent's
    // resolution. The default font is kept for 72 units per inch: a height of 10 becomes 20 at a
    // resolution of 144.
    if (const GraphFont* parentFont = parent ? parent->GetFont() : nullptr) {
        SetOwnFont(*parentFont);
    } else {
        GraphFont defaultFont = attributes->textFont;
        if (baseResolution != 72) defaultFont.height = MulDiv(defaultFont.height, baseResolution, 72);
        SetOwnFont(defaultFont);
    }
    drawPassFlags |= 4;
    columns = horizontalSpacing = verticalSpacing = -1;
}

viewObject* Graph::MakeFrozenCopy() {
    // The clone comes back as its GraphObject half and must pass through Graph to reach the
    // viewObject half, as the two bases are unrelated.
    GraphObject* copy = CloneInto(nullptr);
    return CastToGraph(copy);
}

void Graph::Rescale(int32_t resolution) {
    // Children are rescaled even when this graph already has the resolution; empty entries are
    // null.
    for (GraphObject* child : children)
        if (child) child->Rescale(resolution);
    if (resolution != baseResolution) {
        // The top axis keeps its label font: it takes the bottom axis' labels.
        for (int axis = 0; axis < 3; ++axis) {
            GraphFont& labelFont = attributes->axes[static_cast<size_t>(axis)].labelFont;
            // From 72 to 600 a height of 12 becomes 100. The old baseResolution is the divisor
            // here, so it is replaced only at the end.
            labelFont.height = MulDiv(labelFont.height, resolution, baseResolution);
        }
        RescaleOwnGeometry(baseResolution, resolution);
    }
    baseResolution = resolution;
}

bool Graph::IsMovable() const {
    if (!parent) return false;
    // A nested multiple graph can be moved regardless of its mask; a single member only while bit
    // 0 is clear.
    if (IsMultiple()) return true;
    return (attributes->userSetMask[0] & 0x01) == 0;
}

uint64_t Graph::GetUserSetMask() const {
    // Widened before the shift, or the upper word would be lost: words 1 and 2 give 0x200000001.
    return static_cast<uint64_t>(attributes->userSetMask[1]) << 32 | attributes->userSetMask[0];
}

GraphObject* Graph::CloneInto(GraphObject* newParent) const {
    auto* copy = new Graph(newParent);
    copy->CopyFrom(*this);
    return copy;
}

void Graph::CopyFrom(const Graph& other) {
    // Copying onto itself would delete the children before they could be cloned.
    if (&other == this) return;
    for (size_t i = children.size(); i-- > 0;) delete children[i];
    children.clear();
    attributes->TruncateElements(0);
    other.attributes->CopyTo(1, attributes);
    attributes->userSetMask = {0, 0};
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
    drawPassFlags = other.drawPassFlags;
    if (const GraphFont* otherFont = other.GetOwnFont()) SetOwnFont(*otherFont);
    // Resolution, font and position are copied together, whatever the new parent's resolution is,
    // so a later Rescale converts them consistently.
    baseResolution = other.baseResolution;
    columns = other.columns;
    horizontalSpacing = other.horizontalSpacing;
    verticalSpacing = other.verticalSpacing;
    sizeFactor = other.sizeFactor;
    borderIndex = other.borderIndex;
    Graph* parentGraph = GetParentGraph();
    // A copied border graph belongs to the graph it now sits under, not to the source's owner;
    // without a parent graph it stands for itself.
    scaleGraph = borderIndex >= 0 && parentGraph ? parentGraph->BorderOwner() : this;
    layers.clear();
    for (const auto& layer : other.layers) {
        layers.push_back(layer->Clone(this));
    }
    IndexLayers();
    // Ranges are never changed once made, so the copy may share them.
    displaySample = other.displaySample;
    commonSampleOwned = other.commonSampleOwned;
    // A range that is not owned is taken from the copy's own first layer, hence after the layers
    // are cloned.
    commonSample = other.commonSampleOwned ? other.commonSample : (layers.empty() ? nullptr : layers.front()->dateRange);
    obsLabels = other.obsLabels ? std::make_unique<std::vector<std::string>>(*other.obsLabels) : nullptr;
    obsGroupLabels = other.obsGroupLabels;
    // Null entries are passed on too, so that the fixed entries keep their positions, such as the
    // legend in entry 7.
    for (GraphObject* child : other.children) AddChild(child ? child->CloneInto(this) : nullptr);
}

void Graph::Reset() {
    layers.clear();
    ReleaseCommonSample();
    displaySample.reset();
    ClearObsLabels();
    seriesTotal = 0;
    for (size_t i = children.size(); i-- > 0;) delete children[i];
    // The fixed entries go as well and are not made again here; Init does that. The attribute set
    // is left alone.
    children.clear();
    delete font;
    font = nullptr;
    baseResolution = 72;
    columns = horizontalSpacing = verticalSpacing = -1;
}

GrAttributes* Graph::StoreAttributesToSource() {
    if (GetParent()) return nullptr;
    GrAttributes* source = GetSourceAttributes();
    // A source that is the graph's own set needs no copying and is returned as it is.
    if (!source || source == attributes) return source;
    attributes->CopyTo(0, source);
    // The structure code tells a later rebuild which shape the styles fit.
    source->viewOptions = attributes->viewOptions;
    return source;
}
