// The Graph object: the outermost object of a tree, with its attribute set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/objects/view_object.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"

// A graph is both a workfile object (the view-object half, type code 4) and
// the root or a member of a tree of drawn objects (the GraphObject half).
class Graph : public viewObject, public GraphObject {
public:
    // A graph under `parent` (null for the outermost one) whose attributes are
    // a copy of the global defaults.
    explicit Graph(GraphObject* parent);
    // The same with pair 0 set to (type, flags) before the fixed entries are
    // made, so that flag bit 0x10 gives a multiple graph without them.
    Graph(uint32_t type, uint32_t flags, GraphObject* parent);
    ~Graph() override;

    // --- the workfile-object half -------------------------------------------------
    int GetTypeCode() const override { return 4; }
    // A parentless clone laid out again; the caller owns it.
    viewObject* MakeFrozenCopy() override;
    // Graphs that are views of objects answer for themselves; a plain graph
    // is none, is never altered and has no source to detach.
    virtual int IsObjectView() const { return 0; }
    virtual void MarkAltered() {}
    virtual int IsAltered() const { return 0; }
    virtual int IsSeriesGraph() const { return 0; }

    // --- the tree half ------------------------------------------------------------
    int GetKind() const override { return kGraphKind; }
    // 100 device units per point times the horizontal or vertical device
    // scale that MapToDevice set (0 before a device mapping).
    double GetDeviceUnitsPerPointX() const override { return 100 * horizontalScale; }
    double GetDeviceUnitsPerPointY() const override { return 100 * verticalScale; }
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
    // Appends a layer of (type, flags) and loads one series per column of
    // `columns` (each `observations` values long) over `sample` (all
    // observations when null). Box plots, statistical layers and seasonal
    // graphs have no builder yet: error 831 names the kind. The layer, or
    // null with an error pending.
    GraphLayer* AddDataLayers(uint32_t type, uint32_t flags, const std::vector<const double*>& columns,
                              int32_t observations, const GraphSampleMask* sample);

    // Element styles (graph_elements.cpp). The setters reach series n of
    // the first layer and do nothing beyond its series count.
    void SetElementStyle(int n, uint32_t color, int pattern, double widthPoints, int symbol, int symbolSize);
    void SetElementPresetStyle(int n, int preset);
    void SetElementPresetFill(int n, int preset);
    void SetElementFillColor(int n, uint32_t color);
    // After building: renumbers the layers, gives each its default element
    // styles and sets the legend position by the graph's type.
    void PrepareLayers();
    // Binds every series entry, in layer order, to the next element record
    // (created as needed); the axes get their include-range blocks.
    void AssignElementRecords();
    // Record n of the set, or the first layer's first style when the set is shorter.
    GraphElementStyle* GetElement(int n);
    // Copies the groups of `mask` (0: 0x20FFFF) from `source`; on a multiple
    // graph each leaf in order takes the matching set of the source's chain
    // (the source's own set once the chain ends, after which the chain is
    // continued with copies of the global defaults).
    void ApplyAttributes(GrAttributes* source, uint32_t mask);

    // Device scales, in device units per graph unit, that MapToDevice sets.
    double horizontalScale = 0;
    double verticalScale = 0;

    double sizeFactor = 1.0;
    int32_t columns = -1;
    int32_t horizontalSpacing = -1;
    int32_t verticalSpacing = -1;

private:
    void ForEachLeaf(void (*apply)(Graph*, void*), void* context);
    void InitTree(uint32_t type, uint32_t flags);

    GrAttributes* attributes;  // owned
    std::vector<std::unique_ptr<GraphLayer>> layers;
    int seriesTotal = 0;
    int32_t baseResolution = 72;
};
