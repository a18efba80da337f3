// The Graph object: the outermost object of a tree, with its attribute set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"

class Graph : public GraphObject {
public:
    // A graph under `parent` (null for the outermost one) whose attributes are
    // a copy of the parent graph's, or of the global defaults at the top.
    explicit Graph(GraphObject* parent);
    ~Graph() override;

    int GetKind() const override { return kGraphKind; }
    void Rescale(int32_t resolution) override;
    int32_t GetScale() const override { return baseResolution; }
    bool IsMovable() const override;
    GraphObject* CloneInto(GraphObject* newParent) const override;

    // A single graph gets its eight fixed entries, a legend in entry 7; a
    // multiple graph (pair 0's flag word bit 0x10) none.
    void Init();
    int IsMultiple() const { return attributes->IsMultiple(); }
    GrAttributes* GetAttributes() const { return attributes; }
    uint64_t GetUserSetMask() const;

    // The attributes of `other` and clones of its children; the user-set
    // mask is cleared, since a copy starts with nothing pinned.
    void CopyFrom(const Graph& other);
    // Back to the state of a new graph, keeping the size factor.
    void Reset();

    // Building (the options, scale assignment and grids of a multiple
    // graph reach every leaf graph).
    uint32_t SetType(uint32_t type, uint32_t flags, int n);
    int IsType(uint32_t type, uint32_t flags, int n) const { return attributes->IsType(type, flags, n); }
    int SetOption(int code, int value);
    // Modes 0 automatic, 1 data minimum to maximum, 2 user limits low to
    // high, 3 automatic including low to high; an NA, equal or inverted pair
    // stores no limits and an empty include range.
    GraphAxisAttributes* SetAxisRange(int axis, int mode, double low, double high);
    GraphAxisAttributes* SetAxisScale(int axis, int scale, int invert);
    void ClearGrids();
    // 'A' all series on the base axis, 'X' on the opposite one with the
    // scales overlapping, any other letter on the opposite one.
    void SetScaleAssignment(char mode);
    void SetSeriesAxis(int n, int axis);
    // A layer inserted at `position` (limited to the layer count), the later
    // layers and their pairs moving up by one; the graph owns it.
    GraphLayer* InsertLayer(std::unique_ptr<GraphLayer> layer, uint32_t type, uint32_t flags, int position);
    GraphLayer* AddLayer(uint32_t type, uint32_t flags, int position);
    void IndexLayers();
    int LayerCount() const { return static_cast<int>(layers.size()); }
    GraphLayer* GetLayer(int n) const;
    int SeriesTotal() const { return seriesTotal; }
    // A free text under the graph, or null for an empty text.
    GrTextObject* AddText(const char* text, int boxed, int attached);
    // Font height of a text from a size in points above 0.5 and below 100;
    // other sizes change nothing.
    static void SetTextFontSize(GrTextObject* text, double points);

    double sizeFactor = 1.0;
    int32_t columns = -1;
    int32_t horizontalSpacing = -1;
    int32_t verticalSpacing = -1;

private:
    void ForEachLeaf(void (*apply)(Graph*, void*), void* context);

    GrAttributes* attributes;  // owned
    std::vector<std::unique_ptr<GraphLayer>> layers;
    int seriesTotal = 0;
    int32_t baseResolution = 72;
};
