// A data layer of a graph: its sample and the series it plots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graph/gr_series.h"
#include "graph/graph_attributes.h"

class Graph;
class vmatrix;
class vsample;

// The kinds of a layer's type word (bits 4-7) and its families (bits 0-3).
inline constexpr uint32_t kLayerXY = 0x1;
inline constexpr uint32_t kLayerPie = 0x3;
inline constexpr uint32_t kLayerLine = 0x10;
inline constexpr uint32_t kLayerBar = 0x20;
inline constexpr uint32_t kLayerArea = 0x30;
inline constexpr uint32_t kLayerSpike = 0x40;
inline constexpr uint32_t kLayerDot = 0x50;
inline constexpr uint32_t kLayerHighLow = 0x60;
inline constexpr uint32_t kLayerBand = 0x70;
inline constexpr uint32_t kLayerErrorBar = 0x80;
inline constexpr uint32_t kLayerMixedWithLines = 0x1000;
inline constexpr uint32_t kLayerStacked = 0x2000;
inline constexpr uint32_t kLayerHistogram = 0x300000;
inline constexpr uint32_t kLayerXYBar = 0x10000001;
inline constexpr uint32_t kLayerXYPair = 0x20000001;
inline constexpr uint32_t kLayerXYArea = 0x40000001;
inline constexpr uint32_t kLayerFlagMultiple = 0x10;
inline constexpr uint32_t kLayerFlagNotDrawn = 0x10000000;
// A layer holds at most this many series.
inline constexpr int kMaxLayerSeries = 300;

// The drawing pass of the overlay layers of XY graphs (fitted curves,
// angle lines, ellipses), drawn after the data layers' pass 5.
inline constexpr int kOverlayDrawPass = 7;

inline int IsStackedType(uint32_t type) { return (type & kLayerStacked) != 0; }

// The layer knows its place in its graph (index) and where its series start
// in the graph's numbering of data elements. Its type pair lives in the
// graph's attribute set, at the layer's index. Drawing comes with the
// drawing bodies; this is what building, copying and checking graphs need.
class GraphLayer {
public:
    explicit GraphLayer(Graph* graph, int drawPass = 5) : graph(graph), drawPass(drawPass > 10 ? 10 : drawPass) {}
    virtual ~GraphLayer() = default;
    GraphLayer(const GraphLayer&) = delete;
    GraphLayer& operator=(const GraphLayer&) = delete;

    // A copy of the sample and series for `newGraph`, the series bound to
    // the copy's sample.
    std::unique_ptr<GraphLayer> Clone(Graph* newGraph) const;
    // An empty layer of this one's own class for `newGraph`, which Clone
    // fills; layer classes that the type word alone does not make (the
    // overlays of fits) give one of their own.
    virtual std::unique_ptr<GraphLayer> MakeBlank(Graph* newGraph) const;
    // What a layer kind keeps beyond the series (boxes, fitted curves),
    // copied from a layer of the same kind by Clone.
    virtual void CopyKindFrom(const GraphLayer& /*other*/) {}
    // The layer kinds with fields of their own (the overlays of fits) put
    // their record type and those fields, little-endian, in `recordType`
    // and `kindFields` before the layer is written, and take them back
    // from there once the layer has been read; other layers keep both as
    // they are.
    virtual void StoreKindFields() {}
    virtual void LoadKindFields() {}
    // Appends a series coded from `values`, one per observation of the
    // sample. A layer full with kMaxLayerSeries refuses it: null, with an
    // error pending.
    GrSeries* AddSeries(const double* values);

    // Draws the layer's data on the graph's device inside its frame; the
    // drawing bodies of the layer kinds override it (the plain layer draws
    // nothing yet).
    virtual void Draw() {}

    // Binding data (layer_data.cpp). The matrix's rows are the series and
    // its columns the observations the layer's sample includes, in order.
    // With a data sample the layer's sample is its span of the section
    // (every section when negative or with allSections), without one the
    // matrix's columns, all included. Series i is named names[i], or "R"
    // and its row number as a matrix's sheet shows it. Nothing while an
    // error is pending; an error stops the binding where it arose.
    void SetData(vmatrix* matrix, const vsample* dataSample, const std::vector<std::string>* names, int section,
                 bool allSections = false);
    // The matrix's rows as the layer's series over `layerSample`, which
    // replaces the layer's range and dates; a symmetric matrix gives the
    // rows of its full square form. Rows beyond kMaxLayerSeries are not
    // bound and leave an error pending; the series before them stay.
    void SetMatrixData(vmatrix* matrix, const vsample& layerSample);
    // The layer's observations become those of `newSample` (observations
    // of the same page as the sample it was bound over): each keeps its
    // value where the old sample held it and is NA elsewhere. The graph
    // drops an owned common sample and is laid out again.
    void SetSample(const vsample& newSample);

    int SeriesCount() const { return static_cast<int>(series.size()); }
    // Draws series n of the layer against `axis` (0 left, 1 right, 2 bottom, 3 top).
    void SetSeriesAxis(int n, int axis);

    // The type pair in the graph's attributes at the layer's index.
    GraphTypePair GetTypePair() const;
    GraphTypePair SetType(uint32_t type, uint32_t flags);
    // Type tests. IsTypeExact compares the type word under 0xF0F000FF (so
    // neither the mixed-with-lines nor the stacked bit counts) and the
    // sub-type nibble; IsType compares under 0xF0F090FF (the stacked bit
    // and the XY style do not count, mixed-with-lines does), counts
    // histogram bars as BAR, is false for a multiple graph, and with
    // (0, 16) asks whether the graph is one.
    int IsTypeExact(uint32_t type, int subType) const;
    int IsType(uint32_t type, int subType) const;

    // Fits the type to the data: counts the series drawn and the line and
    // filled elements; a type the data cannot draw falls back to a simpler
    // one (kept in the graph's attributes) and leaves its reason in
    // `statusText` for the status bar ("" when nothing changed). Sets no error.
    void Validate();
    // Default styles of the layer's series by its type: scatter and dot
    // layers draw symbols only, line-like layers lines only (a plain line
    // layer keeps the no-symbol bit of the global defaults); then each
    // series asks for the bottom axis on an XY or horizontal graph, else
    // the left one.
    void AssignElementStyles();
    // Element (first series index + i) mod 30 of the global defaults.
    GraphElementStyle GetDefaultElementStyle(int i) const;
    // The element record (line, symbol, fill) that draws series i of this
    // layer, made with its defaults when the set is shorter; null for a
    // series the layer does not have.
    GraphElementStyle* GetElementAttributes(int i) const;
    // The first drawn series on a horizontal axis (a rotated layer), or -1.
    int FindRotatedSeries() const;
    // Widens [low, high] to the drawn series on `axis`; clears allInteger
    // when one of them is not all whole numbers.
    // Stacked layers widen it to their cumulative sums.
    virtual void UpdateAxisRange(int axis, double* low, double* high, int* allInteger) const;
    // Makes the effective axes of the drawn series fit the type, starting
    // from the requested ones: XY layers keep one X series on a horizontal
    // axis (pairs one per pair, XY bars the X positions of every triplet)
    // and put the others on a vertical one; other layers draw every series
    // in the orientation of the pivot's element (the graph's first without
    // one); high-low, error-bar, histogram and stacked layers draw every
    // series on the axis of the pivot (or the first). `pivot` is the series
    // of this layer whose axis was just chosen and keeps it (negative for
    // none); with `apply` the effective axes become the requested ones too.
    // Run before the scales are built; the caller counts the axes' use.
    void AssignAxes(int apply, int pivot);
    // The layout's form: no pivot, requests kept.
    virtual void AssignAxes() { AssignAxes(0, -1); }
    // The texts a row of category labels shows under the observation axis
    // (box labels, the categories of a categorical chart) and the device
    // coordinates of their centres along it; none for plain layers.
    virtual const std::vector<std::string>* CategoryLabels() const { return nullptr; }
    virtual std::vector<int32_t> CategoryCentres() { return {}; }

    Graph* graph;
    int index = 0;
    int firstSeriesIndex = 0;
    int drawPass = 5;
    int frequency = 6;  // of the sample's range; 6 undated
    // The record a stored layer came from (80 plain; 81 box plot, 82 ellipse,
    // 83 line, 84 angle line) and the fields that kind adds after the layer
    // part, as little-endian bytes; a box plot's data record 71 is kept as
    // stored. The kinds' classes read their own values from these and
    // write them back through StoreKindFields.
    int recordType = 80;
    std::vector<unsigned char> kindFields;
    std::vector<unsigned char> boxPlotData;
    int displayCount = 0;
    int lineCount = 0;
    int firstLine = 0;
    int fillCount = 0;
    int firstFill = 0;
    // What a statistical layer list made the layer (0 for every other
    // layer): the flag of its entry (1 a scatter fit, 2 a distribution, 3 a
    // quantile-quantile plot) and its drawing kind (3 filled, 7 lines and
    // points). A filled layer takes the fill part of a given style and is
    // drawn behind the other layers of its pass, so that a shaded density
    // never covers the curves drawn with it. The record keeps the kind in
    // its 16-bit layer value and the flag in its 32-bit layer word, which
    // older files wrote as 0.
    int32_t entryFlag = 0;
    int32_t drawingKind = 0;
    const char* statusText = "";
    GraphSampleMask sample;
    // The page range the observation axis labels by date (null: numbers).
    std::shared_ptr<const vsample> dateRange;
    // Without a date range, the undated range 1 to n that numbers the
    // observation axis; made when the axis first asks for it, never saved.
    mutable std::shared_ptr<const vsample> numberRange;
    // The sample a matrix was bound over, in the observations of its page
    // (null for layers built from columns): SetSample maps through it.
    std::shared_ptr<const vsample> boundSample;
    // On pages whose observations are named by identifiers: the text of
    // each observation of the range (null elsewhere), and the number of
    // cross-sections the range meets.
    std::shared_ptr<const std::vector<std::string>> rangeLabels;
    int crossSections = 1;
    std::vector<std::unique_ptr<GrSeries>> series;
};
