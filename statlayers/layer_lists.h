// Statistical layer lists (distributions, quantile-quantile plots, scatter
// fits) that belong to a graph's creation options, the flags word each
// option's layers are built with, and the graph and data the layers are
// added for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/record_types.h"
#include "core/objects/type_codes.h"
#include "statlayers/layer_matrix.h"
#include "statlayers/layer_options.h"

class GraphLayer;

// A data layer as BuildLayer hands it to the graph: the matrix (row 0 the
// abscissa, then one plotted series per row), one legend text and one
// legend mode and step code per plotted row (0: none), the layer's type
// word, the flag of its layer entry, its drawing kind and the style of its
// first element.
struct StatDataLayer {
    uint32_t typeWord = 0;
    LayerMatrix data;
    std::vector<std::string> legends;
    std::vector<int> legendModes;
    std::vector<int> stepCodes;
    int entryFlag = 0;
    int drawingKind = 7;
    LayerStyle style;
    // Elements after the first copy its style (bracketed curves under one
    // legend, both bands of a confidence band).
    bool sharedStyle = false;
};

// An overlay layer of a scatter fit or a quantile-quantile line, inserted
// over the graph's layers: kind 0 a fitted curve (values: the coefficients
// in ascending powers, with the transforms), 1 a line through (values[0],
// values[1]) at the angle values[2], 2 an ellipse (values: centre x and y,
// var x, cov, var y, probability, degrees of freedom).
struct StatOverlayLayer {
    int kind = 0;
    std::vector<double> values;
    int xKind = 0, yKind = 0;
    double xParameter = 0, yParameter = 0;
    std::string legend;
    LayerStyle style;
    // The flag of its layer entry (1 a scatter fit, 3 the line of a
    // quantile-quantile plot) and its drawing kind (lines).
    int entryFlag = 1;
    int drawingKind = 7;
};

// The graph as the layers see it while they are added. The graph library's
// own graphs answer through an adapter; tests give a fake.
class StatLayerGraph {
public:
    virtual ~StatLayerGraph() = default;
    // Whether the graph is a member of a multiple graph.
    virtual bool HasParent() const = 0;
    // The graph's type word (bit 0x20000000: series are taken as X-Y pairs).
    virtual uint32_t TypeWord() const = 0;
    virtual int LayerCount() const = 0;
    // The number of element styles in use.
    virtual int ElementStylesInUse() const = 0;
    virtual void MarkSeriesEntry(int layer, int entry) = 0;
    // The element style at a position of the line counter.
    virtual LayerStyle ElementStyle(int n) const = 0;
    // Adds a data layer; the new layer, or null when the graph refuses it.
    virtual GraphLayer* AddDataLayers(const StatDataLayer& layer) = 0;
    virtual GraphLayer* InsertOverlayLayer(const StatOverlayLayer& layer) = 0;
    // A text at a side of the frame ('L' left, 'B' bottom).
    virtual void AddTextAtSide(char side, const std::string& text) = 0;
    // User limits of the probability axis ('L' or 'B').
    virtual void SetAxisRange(char side, double low, double high) = 0;
};

// The data the layers are added for: the object's type code (a vector, a
// group or a matrix) or the series test, one column per series over
// observationCount rows, and the observations of the sample over it. The
// columns belong to the data object, which outlives the call.
struct LayerData {
    int typeCode = 0;
    bool isSeries = false;
    std::vector<std::string> names;
    std::vector<std::string> displayNames;
    std::vector<const double*> columns;
    int observationCount = 0;
    std::vector<int> observations;

    int SeriesCount() const { return static_cast<int>(columns.size()); }
};

// Flags of the layers' flags word that callers and computations share.
enum StatLayerFlag : uint32_t {
    kLayerLegendEntry = 0x1,
    kLayerNamePrefix = 0x4,
    kLayerLegendDetail = 0x8,
    kLayerNameOnly = 0x10,
    kLayerFirstOption = 0x4000,
    kLayerLastOption = 0x8000,
    kLayerSideAxisLabel = 0x10000,
    kLayerGivenStyle = 0x100000,
    kLayerSingleLegend = 0x200000,
    kLayerCiOwnStyle = 0x400000,
    kLayerIndexed = 0x800000,
    kLayerKeepLegendBits = 0x1000000,
    kLayerNoSeriesNames = 0x2000000,
    kLayerOverScatter = 0x4000000,
};

// The flags word an option passes to BuildLayer; 0 while an error is
// pending.
uint32_t DeriveLayerFlags(uint32_t flags, bool hasParent, int seriesCount, int index, int legendLabels,
                          bool perSeries, bool scatter);

class StatGraphLayerList {
public:
    explicit StatGraphLayerList(int recordType) : recordType_(recordType) {}
    virtual ~StatGraphLayerList() = default;

    std::unique_ptr<StatGraphLayerList> Clone() const;
    // A type word 0 and the list's statistical-layer bits of the flag word.
    void GetViewWords(uint32_t* type, uint32_t* flags) const;
    int RecordType() const { return recordType_; }
    virtual int IsScatter() const { return 0; }
    void Reset();
    virtual int HasMixedFill() const { return 0; }

    int Count() const { return static_cast<int>(options_.size()); }
    StatGraphLayerOptions* At(int i) const { return options_[static_cast<size_t>(i)].get(); }
    // Takes the option (null is refused); 1 when appended.
    int Append(std::unique_ptr<StatGraphLayerOptions> option);
    void Clear() { Reset(); }
    // Whether the list holds exactly one empirical option: an empirical
    // distribution function (kinds 6-9) or an empirical quantile-quantile
    // plot (kind 1).
    int IsSoleEmpirical() const;
    // -1 for an empty list, the kind of a sole option, 10 for several.
    int GetSingleKind() const;
    // Appends an option of the kind (forced past a sole empirical option)
    // and removes the option at the index; 0, with the list unchanged, for
    // an index out of range, a kind the list refuses or a pending error.
    int ReplaceAt(int index, int kind);
    // Removes and deletes the option at the index; 0 when out of range.
    int RemoveAt(int index);
    // This list becomes a copy of the other's options and of its first two
    // integers (the same list: nothing). Options that do not clone are
    // left out; the error pending before the copy is pending after it.
    void CopyFrom(const StatGraphLayerList& other);
    // With the first integer 2 or 3 every option; otherwise the options
    // whose legend labels are not "none" (all), or above it (not all).
    int CountLegendEntries(bool all) const;
    // An option of the kind with its defaults, through the kind's AddElement.
    virtual int AddDefaultElement(int kind, int force) = 0;

    int GetCommonKind() const;
    int ValidateAll(int quiet, int* failedIndex);

    // The layers of every option for the data; the last layer made, or null.
    GraphLayer* AddToGraph(StatLayerGraph& graph, int& lineCounter, int& areaCounter, const LayerData& data,
                           int index, int legendStyle, int arrangement, const LayerStyle* style, uint32_t flags);
    GraphLayer* AddToNewGraph(StatLayerGraph& graph, const LayerData& data, int index, int legendStyle,
                              int arrangement, const LayerStyle* style, uint32_t flags);

    // The three integers the list keeps beside its options.
    int extra[3] = {0, 0, 0};

protected:
    int recordType_;
    std::vector<std::unique_ptr<StatGraphLayerOptions>> options_;
};

class ScatplotLayerList : public StatGraphLayerList {
public:
    ScatplotLayerList() : StatGraphLayerList(kRecordScatplotLayers) {}
    int IsScatter() const override { return 1; }
    // Kinds 0 regression line ... 4 confidence ellipse; 0 for another kind,
    // with an error pending or when construction failed.
    int AddElement(int kind, const vstring* words);
    int AddDefaultElement(int kind, int) override { return AddElement(kind, nullptr); }
};

class DistribLayerList : public StatGraphLayerList {
public:
    DistribLayerList() : StatGraphLayerList(kRecordDistribLayers) {}
    int HasMixedFill() const override;
    // Sub-kinds 0-3 histograms, 4 kernel density, 5 theoretical, 6-9
    // empirical functions. Unless forced, a list of one empirical function
    // takes nothing more. The histograms' scaling is kept consistent: a new
    // histogram takes the first histogram's scaling (density when the list
    // has only densities), a new density turns every histogram to density.
    int AddElement(int subKind, const vstring* words, int force = 1);
    int AddDefaultElement(int kind, int force) override { return AddElement(kind, nullptr, force); }
    // Empties the list and its integers and adds one default option of the
    // kind (not forced), in matrix mode when asked; whether it was added.
    int SetSingle(int kind, int matrixMode);
};

class QuantileLayerList : public StatGraphLayerList {
public:
    QuantileLayerList() : StatGraphLayerList(kRecordQuantileLayers) {}
    // Kind 0 theoretical, 1 empirical; a sole empirical option stands alone
    // unless forced.
    int AddElement(int kind, const vstring* words, int force);
    int AddDefaultElement(int kind, int force) override { return AddElement(kind, nullptr, force); }
    int ResetToKind(int kind, int matrixMode);
};

// An empty list of the record type (86, 92 or 97); null for another type.
std::unique_ptr<StatGraphLayerList> MakeLayerList(int recordType);
