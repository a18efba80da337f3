// The options of statistical layers: one object per layer of a graph's
// statistical layer list (distributions, quantile-quantile plots, scatter
// fits), with its fields and defaults, names, counts, equality, copying,
// validation through its transfer record, and its record fields.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/record_types.h"
#include "core/objects/object.h"
#include "statlayers/dist_transfers.h"
#include "statlayers/scatter_transfers.h"

// Forward declarations are enough because this header uses these types through pointers and
// references. It also has to do without layer_lists.h, which includes it.
class GraphLayer;
class StatLayerGraph;
struct GraphElementStyle;
struct LayerData;
class LayerFieldReader;
namespace graph_records {
class RecordBytes;
}

// The style a layer is drawn with: 0xFF000000 is an automatic colour and
// 128 an automatic style byte.
struct LayerStyle {
    static constexpr uint32_t kAutoColour = 0xFF000000u;
    static constexpr uint8_t kAutoByte = 128;
    // A style left at its defaults is fully automatic. AddLayersForData relies on this when it
    // hands over an untouched LayerStyle to say that no style was given.
    uint32_t colour = kAutoColour;
    uint32_t secondColour = kAutoColour;
    uint8_t linePattern = kAutoByte;
    uint8_t symbol = kAutoByte;
    uint8_t lineWidth = kAutoByte;
    uint8_t fill = kAutoByte;
    uint8_t extra1 = kAutoByte;
    uint8_t extra2 = kAutoByte;

    static LayerStyle FromElementStyle(const GraphElementStyle& style);
    // The defaulted comparison covers every field, so a field added later takes part without
    // further code.
    bool operator==(const LayerStyle&) const = default;
};

// What one BuildLayer call is given: one series (distributions) or an X-Y
// pair (scatter fits, empirical quantile-quantile plots).
struct LayerBuildRequest {
    // The request owns its names and its style but borrows everything it points to. The graph, the
    // counters, the columns and the observations must stay alive for the whole BuildLayer call.
    StatLayerGraph* graph = nullptr;
    // The counters are passed by address so that BuildLayer can move them on for the caller;
    // AddLayersForData and AddPairLayers pass the same two to each call in their loops.
    int* lineCounter = nullptr;
    int* areaCounter = nullptr;
    uint32_t flags = 0;
    std::vector<std::string> names;         // one per column
    std::vector<std::string> displayNames;  // one per column
    // A distribution request has one column. A pair request has two, the abscissa first and the
    // ordinate second, with the names in the same order.
    std::vector<const double*> columns;     // each observationCount values long
    int observationCount = 0;
    const std::vector<int>* observations = nullptr;  // the sample's observations
    LayerStyle style;
};

class StatGraphLayerOptions : public object {
public:
    // Choice 0 follows the list's legend style, 1 suppresses the entry, and 2 to 4 replace parts
    // of the list's word in DeriveLayerFlags. Since equality ignores it, IsDefault can be true for
    // an option whose label choice was changed.
    uint8_t legendLabels = 0;

    // 1 AddLayersForData: this option's layers for every series (or pair) of
    // the data; the last layer made, or null.
    virtual GraphLayer* AddLayersForData(StatLayerGraph& graph, int& lineCounter, int& areaCounter,
                                         const LayerData& data, int index, uint32_t flags, const LayerStyle* style);
    // 2
    int GetLayerCode() const { return GetSubKind(); }
    // 3 The short name with shortName 1, else the long one.
    virtual std::string GetName(int shortName) const = 0;
    // 4 A new equal option, owned by the caller.
    virtual std::unique_ptr<StatGraphLayerOptions> Clone() const = 0;
    // 5 Every field from option words; null words give the defaults.
    virtual void SetFromOptionText(const vstring* words) = 0;
    // 6
    virtual int IsDefault() const = 0;
    // 7 1 when acceptable; else the check has reported (quietly as error
    // 1912), the option is set again from its transfer record and 0 comes
    // back.
    virtual int Validate(int quiet);
    // 8, 9
    virtual int SupportsMatrixMode() const { return 0; }
    // The lists call this on a new option without asking SupportsMatrixMode first, so the base
    // version has to be harmless for options that have no such mode.
    virtual void SetMatrixMode() {}
    // 10 to 12
    virtual int GetLayerCount() const { return 1; }
    // The argument is the word made by DeriveLayerFlags. Some overrides report fewer lines when a
    // bit of it is set, so a count taken with one word does not hold for another.
    virtual int GetLineCount(uint32_t flags) const {
        (void)flags;
        return 1;
    }
    virtual int GetAreaCount(uint32_t flags) const {
        (void)flags;
        return 0;
    }
    // 13 Computes and adds the layer(s) of one series or pair; the last
    // layer made, or null (at once while an error is pending). A failed
    // computation shows "Error in computing " and the long name in the
    // status bar, is cleared, and the layer is added without data.
    virtual GraphLayer* BuildLayer(const LayerBuildRequest& request) = 0;
    // 14
    virtual int GetSubKind() const = 0;

    // The option text of the current settings, through the transfer record.
    virtual std::string ToOptionText() const = 0;
    // The summary lines of the transfer record.
    virtual void AppendSummary(std::vector<std::string>& lines) const = 0;
    // Field-wise equality (the legend labels take no part).
    virtual bool Equals(const StatGraphLayerOptions& other) const = 0;

    // The record: its type (87 to 99) and the fields that precede the
    // legend labels, little-endian; ReadFields reads them back in order and
    // leaves the defaults while an error is pending.
    virtual int RecordType() const = 0;
    // WriteFields and ReadFields form a pair: a field added to one needs the same place and width
    // in the other, or the fields after it are read from the wrong bytes.
    virtual void WriteFields(graph_records::RecordBytes& bytes) const = 0;
    virtual void ReadFields(LayerFieldReader& reader) = 0;

    // Whether the layers take X-Y pairs (scatter fits, empirical Q-Q).
    virtual bool TakesPairs() const { return false; }

protected:
    // Sets the option from its own transfer after a failed check (the
    // error of the check is kept); default checks through CheckAndReset.
    virtual int CheckAndReset(bool quiet) = 0;
};

// HasMixedFill finds the options it can ask about filling by a dynamic cast to this class, so an
// option that does not derive from it is skipped there.
class DistGraphLayerOptions : public StatGraphLayerOptions {
public:
    // 15, 16
    virtual int IsFilled() const = 0;
    // Densities report 1, empirical functions 3 and quantiles 4, while a histogram reports its own
    // scale field. A histogram therefore matches a density when its scale is 1, which
    // DistribLayerList::AddElement arranges when the two meet.
    virtual int GetScaleCode() const = 0;
};

// Estimation settings of a fitted distribution.
struct DistEstimationSpec {
    // This field, maxIterations and showSettings have no initialiser here, so the constructor has
    // to set them; the other two start at 0.
    double convergence;
    int maxIterations;
    uint8_t useBHHH = 0;
    uint8_t userStartValues = 0;
    uint8_t showSettings;
    DistEstimationSpec();
    bool operator==(const DistEstimationSpec& other) const;
};

class TheoryDistOptions : public DistGraphLayerOptions {
public:
    DistEstimationSpec estimation;
    uint8_t distribution = 0;
    // These have no initialisers either. Both constructors must give them values before Equals or
    // WriteFields reads them.
    double param1, param2, param3;
    uint8_t fill = 0;

    TheoryDistOptions();
    explicit TheoryDistOptions(const vstring* words);
    std::string GetName(int shortName) const override;
    std::unique_ptr<StatGraphLayerOptions> Clone() const override;
    void SetFromOptionText(const vstring* words) override;
    // The comparison is with a freshly built default object, so a changed default in the
    // constructor changes the answer here without further work.
    int IsDefault() const override { return Equals(TheoryDistOptions()); }
    // A filled curve counts as an area and an unfilled one as a line, so together the two counts
    // are 1 for either setting.
    int GetLineCount(uint32_t) const override { return fill ? 0 : 1; }
    int GetAreaCount(uint32_t) const override { return fill ? 1 : 0; }
    int GetSubKind() const override { return 5; }
    GraphLayer* BuildLayer(const LayerBuildRequest& request) override;
    int IsFilled() const override { return fill; }
    int GetScaleCode() const override { return 1; }
    std::string ToOptionText() const override;
    void AppendSummary(std::vector<std::string>& lines) const override;
    bool Equals(const StatGraphLayerOptions& other) const override;
    int RecordType() const override { return kRecordTheoryDistOptions; }
    void WriteFields(graph_records::RecordBytes& bytes) const override;
    void ReadFields(LayerFieldReader& reader) override;

    void ToTransfer(TheoryDistTransfer& transfer) const;
    void FromTransfer(const TheoryDistTransfer& transfer);

protected:
    int CheckAndReset(bool quiet) override;
};

class KernelDistOptions : public DistGraphLayerOptions {
public:
    // Kernel fits of scatter plots hold the same structure, so a change to its fields or defaults
    // reaches KernelRegOptions as well.
    KernelValues kernelValues;
    uint8_t matrixMode = 0;
    uint8_t fill = 0;

    KernelDistOptions() = default;
    // The member initialisers have run before the body, so the words are applied over valid
    // defaults. The qualified name shows that this class's version is called, as a virtual call in
    // a constructor could not reach a derived override.
    explicit KernelDistOptions(const vstring* words) { KernelDistOptions::SetFromOptionText(words); }
    std::string GetName(int shortName) const override { return shortName ? "Kernel" : "Kernel Density"; }
    std::unique_ptr<StatGraphLayerOptions> Clone() const override;
    void SetFromOptionText(const vstring* words) override;
    int IsDefault() const override { return Equals(KernelDistOptions()); }
    int SupportsMatrixMode() const override { return 1; }
    void SetMatrixMode() override;
    // Both counts are defined out of line because they need more than the fill setting. Like the
    // other line counts they take the flags word, so pass the derived word and not 0.
    int GetLineCount(uint32_t flags) const override;
    int GetAreaCount(uint32_t flags) const override;
    int GetSubKind() const override { return 4; }
    GraphLayer* BuildLayer(const LayerBuildRequest& request) override;
    int IsFilled() const override { return fill; }
    int GetScaleCode() const override { return 1; }
    std::string ToOptionText() const override;
    void AppendSummary(std::vector<std::string>& lines) const override;
    bool Equals(const StatGraphLayerOptions& other) const override;
    int RecordType() const override { return kRecordKernelDistOptions; }
    void WriteFields(graph_records::RecordBytes& bytes) const override;
    void ReadFields(LayerFieldReader& reader) override;

    void ToTransfer(KernelDistTransfer& transfer) const;
    void FromTransfer(const KernelDistTransfer& transfer);

protected:
    int CheckAndReset(bool quiet) override;
};

class HistogramOptions : public DistGraphLayerOptions {
public:
    uint8_t histogramType = 0;
    // The list may overwrite this after construction: a new histogram takes over the scale of the
    // first one held, and adding a density sets it to 1 in each histogram.
    uint8_t scale = 0;
    uint8_t axisLabelMode = 1;
    uint8_t anchorMode = 1;
    uint8_t binWidthRule = 0;
    double anchor = 0;
    // There is no initialiser here, so the constructor must supply the value even when the bin
    // width rule does not use it.
    double userBinWidth;
    uint8_t shifts = 25;
    uint8_t rightClosed = 0;
    // Histograms start out filled, whereas the other distribution options start unfilled. A
    // default histogram together with a default density is thus a mixed list for HasMixedFill.
    uint8_t fill = 1;

    // Types 0 to 3; any other raises internal error 500 (a plain histogram
    // is made).
    explicit HistogramOptions(int type = 0, const vstring* words = nullptr);
    std::string GetName(int shortName) const override;
    std::unique_ptr<StatGraphLayerOptions> Clone() const override;
    void SetFromOptionText(const vstring* words) override;
    // The default is taken for the object's own type, so an unchanged type 2 histogram counts as
    // default. A type above 3 is compared as type 0, which keeps the constructor from raising its
    // internal error.
    int IsDefault() const override { return Equals(HistogramOptions(histogramType < 4 ? histogramType : 0)); }
    int SupportsMatrixMode() const override { return 1; }
    void SetMatrixMode() override;
    int GetLineCount(uint32_t) const override { return 0; }
    // A histogram uses an area position even with fill off, unlike the theoretical density, whose
    // counts switch between line and area.
    int GetAreaCount(uint32_t) const override { return 1; }
    // The result stays within 0 to 3 for any stored byte. DistribLayerList::AddElement depends on
    // that, as it casts an option to HistogramOptions on seeing a sub-kind of 3 or less.
    int GetSubKind() const override { return histogramType < 4 ? histogramType : 0; }
    GraphLayer* BuildLayer(const LayerBuildRequest& request) override;
    int IsFilled() const override { return fill; }
    int GetScaleCode() const override { return scale; }
    std::string ToOptionText() const override;
    void AppendSummary(std::vector<std::string>& lines) const override;
    bool Equals(const StatGraphLayerOptions& other) const override;
    int RecordType() const override { return kRecordHistogramOptions; }
    void WriteFields(graph_records::RecordBytes& bytes) const override;
    void ReadFields(LayerFieldReader& reader) override;

    void ToTransfer(HistogramTransfer& transfer) const;
    void FromTransfer(const HistogramTransfer& transfer);

protected:
    int CheckAndReset(bool quiet) override;
};

class EmpiricalDistOptions : public DistGraphLayerOptions {
public:
    uint8_t function = 0;  // 0 CDF, 1 survivor, 2 log-survivor, 3 quantiles
    uint8_t confidenceIntervals = 1;
    double ciLevel = 0.95;
    uint8_t quantileMethod = 0;
    uint8_t filled = 0;

    // Sub-kinds 6 to 9; any other raises internal error 500 (a CDF is made).
    explicit EmpiricalDistOptions(int subKind = 6, const vstring* words = nullptr);
    std::string GetName(int shortName) const override;
    std::unique_ptr<StatGraphLayerOptions> Clone() const override;
    void SetFromOptionText(const vstring* words) override;
    int IsDefault() const override;
    int Validate(int quiet) override;
    // Function 2 gives sub-kind 8. A stored value above 3 is taken as the first function and gives
    // 6, so the result stays in the range 6 to 9 that IsSoleEmpirical tests.
    int GetSubKind() const override { return 6 + (function < 4 ? function : 0); }
    GraphLayer* BuildLayer(const LayerBuildRequest& request) override;
    int IsFilled() const override { return filled; }
    // Quantiles have a code of their own; the other three functions share code 3.
    int GetScaleCode() const override { return function == 3 ? 4 : 3; }
    std::string ToOptionText() const override;
    void AppendSummary(std::vector<std::string>& lines) const override;
    bool Equals(const StatGraphLayerOptions& other) const override;
    int RecordType() const override { return kRecordEmpiricalDistOptions; }
    void WriteFields(graph_records::RecordBytes& bytes) const override;
    void ReadFields(LayerFieldReader& reader) override;

    void ToTransfer(EmpiricalDistTransfer& transfer) const;
    void FromTransfer(const EmpiricalDistTransfer& transfer);

protected:
    int CheckAndReset(bool quiet) override;
};

class QQGraphLayerOptions : public StatGraphLayerOptions {
public:
    uint8_t quantileMethod = 0;
    uint8_t showLine = 1;

    // The points are one layer and the line through them a second one, so switching showLine off
    // halves the count.
    int GetLayerCount() const override { return showLine ? 2 : 1; }
    // Bit 0x400000 is kLayerCiOwnStyle, written as a number because layer_lists.h includes this
    // header. When it is set the line takes no style position of its own: with showLine on, the
    // count falls from 2 to 1 while GetLayerCount stays 2.
    int GetLineCount(uint32_t flags) const override { return showLine && !(flags & 0x400000) ? 2 : 1; }
    bool Equals(const StatGraphLayerOptions& other) const override;
    void WriteFields(graph_records::RecordBytes& bytes) const override;
    void ReadFields(LayerFieldReader& reader) override;
    void AppendSummary(std::vector<std::string>& lines) const override;

    void ToTransfer(QuantileBaseTransfer& transfer) const;
    void FromTransfer(const QuantileBaseTransfer& transfer);
};

class QuantileTheoryOptions : public QQGraphLayerOptions {
public:
    // The reference distribution is a complete option held by value, so it is copied and destroyed
    // with its owner. It also brings a fill and a label choice of its own.
    TheoryDistOptions referenceDist;

    QuantileTheoryOptions() = default;
    explicit QuantileTheoryOptions(const vstring* words) { QuantileTheoryOptions::SetFromOptionText(words); }
    std::string GetName(int shortName) const override {
        return shortName ? "Theoretical Q-Q" : "Theoretical Quantile-Quantile";
    }
    std::unique_ptr<StatGraphLayerOptions> Clone() const override;
    void SetFromOptionText(const vstring* words) override;
    int IsDefault() const override { return Equals(QuantileTheoryOptions()); }
    int GetSubKind() const override { return 0; }
    GraphLayer* BuildLayer(const LayerBuildRequest& request) override;
    std::string ToOptionText() const override;
    int RecordType() const override { return kRecordQuantileTheoryOptions; }

    void ToTransfer(QuantileTheoryTransfer& transfer) const;
    void FromTransfer(const QuantileTheoryTransfer& transfer);

protected:
    int CheckAndReset(bool quiet) override;
};

class QuantileEmpiricalOptions : public QQGraphLayerOptions {
public:
    QuantileEmpiricalOptions() = default;
    explicit QuantileEmpiricalOptions(const vstring* words) { QuantileEmpiricalOptions::SetFromOptionText(words); }
    std::string GetName(int shortName) const override {
        return shortName ? "Empirical Q-Q" : "Empirical Quantile-Quantile";
    }
    std::unique_ptr<StatGraphLayerOptions> Clone() const override;
    void SetFromOptionText(const vstring* words) override;
    int IsDefault() const override { return Equals(QuantileEmpiricalOptions()); }
    // The empirical plot accepts whatever settings it has, so ValidateAll does not stop at it
    // unless an error is already pending. CheckAndReset below is there because the base class
    // declares it pure.
    int Validate(int) override { return 1; }
    int GetSubKind() const override { return 1; }
    GraphLayer* BuildLayer(const LayerBuildRequest& request) override;
    std::string ToOptionText() const override;
    int RecordType() const override { return kRecordQuantileEmpiricalOptions; }
    bool TakesPairs() const override { return true; }
    // The override is needed because the base version would build one layer per column; this one
    // hands the columns over in pairs.
    GraphLayer* AddLayersForData(StatLayerGraph& graph, int& lineCounter, int& areaCounter, const LayerData& data,
                                 int index, uint32_t flags, const LayerStyle* style) override;

protected:
    int CheckAndReset(bool) override { return 1; }
};

// Scatter fits: their layers take X-Y pairs.
class ScatplotLayerOptions : public StatGraphLayerOptions {
public:
    // This has to agree with the AddLayersForData override below: a class that answers true here
    // must receive requests with two columns.
    bool TakesPairs() const override { return true; }
    GraphLayer* AddLayersForData(StatLayerGraph& graph, int& lineCounter, int& areaCounter, const LayerData& data,
                                 int index, uint32_t flags, const LayerStyle* style) override;
};

struct TransformSpec {
    uint8_t kind = 0;
    // With no initialiser here, the constructor must set it. The kinds that take no parameter
    // still need a definite value, because the whole specification is compared and copied.
    double param;  // NA for kinds 0 to 2
    TransformSpec();
    bool operator==(const TransformSpec& other) const;
    void FromTransfer(const TransformTransfer& transfer);
    void ToTransfer(TransformTransfer& transfer) const;
};

class GlobalRegOptions : public ScatplotLayerOptions {
public:
    // The ordinate's transform is declared ahead of the abscissa's. Both have the same type, so
    // exchanging them by mistake would still compile.
    TransformSpec yTransform;
    TransformSpec xTransform;
    int robustIterations = 0;

    GlobalRegOptions() = default;
    explicit GlobalRegOptions(const vstring* words) { GlobalRegOptions::SetFromOptionText(words); }
    std::string GetName(int shortName) const override { return shortName ? "Regression" : "Regression Line"; }
    std::unique_ptr<StatGraphLayerOptions> Clone() const override;
    void SetFromOptionText(const vstring* words) override;
    int IsDefault() const override { return Equals(GlobalRegOptions()); }
    int GetSubKind() const override { return 0; }
    GraphLayer* BuildLayer(const LayerBuildRequest& request) override;
    std::string ToOptionText() const override;
    void AppendSummary(std::vector<std::string>& lines) const override;
    bool Equals(const StatGraphLayerOptions& other) const override;
    int RecordType() const override { return kRecordGlobalRegOptions; }
    void WriteFields(graph_records::RecordBytes& bytes) const override;
    void ReadFields(LayerFieldReader& reader) override;

    void ToTransfer(GlobalRegTransfer& transfer) const;
    void FromTransfer(const GlobalRegTransfer& transfer);

protected:
    int CheckAndReset(bool quiet) override;
};

class KernelRegOptions : public ScatplotLayerOptions {
public:
    KernelValues kernelValues;
    uint8_t regressionDegree = 1;

    KernelRegOptions() = default;
    explicit KernelRegOptions(const vstring* words) { KernelRegOptions::SetFromOptionText(words); }
    std::string GetName(int shortName) const override { return shortName ? "Kernel" : "Kernel Fit"; }
    std::unique_ptr<StatGraphLayerOptions> Clone() const override;
    void SetFromOptionText(const vstring* words) override;
    int IsDefault() const override { return Equals(KernelRegOptions()); }
    // Bracketing draws three curves, each with a line position of its own. Bit 0x200000,
    // kLayerSingleLegend, puts them under one position: flags 0 gives 3, flags 0x200000 gives 1,
    // and without bracketing the count is 1 either way.
    int GetLineCount(uint32_t flags) const override { return kernelValues.bracketed && !(flags & 0x200000) ? 3 : 1; }
    int GetSubKind() const override { return 1; }
    GraphLayer* BuildLayer(const LayerBuildRequest& request) override;
    std::string ToOptionText() const override;
    void AppendSummary(std::vector<std::string>& lines) const override;
    bool Equals(const StatGraphLayerOptions& other) const override;
    int RecordType() const override { return kRecordKernelRegOptions; }
    void WriteFields(graph_records::RecordBytes& bytes) const override;
    void ReadFields(LayerFieldReader& reader) override;

    void ToTransfer(KernelRegTransfer& transfer) const;
    void FromTransfer(const KernelRegTransfer& transfer);

protected:
    int CheckAndReset(bool quiet) override;
};

class LocalRegOptions : public ScatplotLayerOptions {
public:
    // These initialisers are the defaults that IsDefault compares against, through a freshly built
    // LocalRegOptions. Changing one also changes which existing options count as default.
    double bandwidth = 0.3;
    uint8_t degree = 1;
    uint8_t subsample = 1;
    int evalPoints = 100;
    uint8_t bracketed = 0;
    uint8_t symmetric = 0;
    uint8_t localWeighting = 1;
    int robustIterations = 0;

    LocalRegOptions() = default;
    explicit LocalRegOptions(const vstring* words) { LocalRegOptions::SetFromOptionText(words); }
    std::string GetName(int shortName) const override { return shortName ? "Nearest Neighbor" : "Nearest Neighbor Fit"; }
    std::unique_ptr<StatGraphLayerOptions> Clone() const override;
    void SetFromOptionText(const vstring* words) override;
    int IsDefault() const override { return Equals(LocalRegOptions()); }
    // The rule is the same as for kernel fits, but the bracketing flag is a field of this class
    // and not part of KernelValues.
    int GetLineCount(uint32_t flags) const override { return bracketed && !(flags & 0x200000) ? 3 : 1; }
    int GetSubKind() const override { return 2; }
    GraphLayer* BuildLayer(const LayerBuildRequest& request) override;
    std::string ToOptionText() const override;
    void AppendSummary(std::vector<std::string>& lines) const override;
    bool Equals(const StatGraphLayerOptions& other) const override;
    int RecordType() const override { return kRecordLocalRegOptions; }
    void WriteFields(graph_records::RecordBytes& bytes) const override;
    void ReadFields(LayerFieldReader& reader) override;

    void ToTransfer(LocalRegTransfer& transfer) const;
    void FromTransfer(const LocalRegTransfer& transfer);

protected:
    int CheckAndReset(bool quiet) override;
};

class OrthRegOptions : public ScatplotLayerOptions {
public:
    OrthRegOptions() = default;
    explicit OrthRegOptions(const vstring* words) { OrthRegOptions::SetFromOptionText(words); }
    std::string GetName(int shortName) const override { return shortName ? "Orthogonal" : "Orthogonal Regression"; }
    std::unique_ptr<StatGraphLayerOptions> Clone() const override;
    void SetFromOptionText(const vstring* words) override;
    // There are no settings of its own to differ, so the answer is constant. A field added to this
    // class would need real versions of this, Equals, WriteFields and ReadFields.
    int IsDefault() const override { return 1; }
    int Validate(int) override { return 1; }
    int GetSubKind() const override { return 3; }
    GraphLayer* BuildLayer(const LayerBuildRequest& request) override;
    std::string ToOptionText() const override;
    void AppendSummary(std::vector<std::string>&) const override {}
    // Two orthogonal fits are equal as soon as the types match. The number 90 has to stay the same
    // as kRecordOrthRegOptions, which RecordType returns.
    bool Equals(const StatGraphLayerOptions& other) const override { return other.RecordType() == 90; }
    int RecordType() const override { return kRecordOrthRegOptions; }
    void WriteFields(graph_records::RecordBytes&) const override {}
    void ReadFields(LayerFieldReader&) override {}

protected:
    int CheckAndReset(bool) override { return 1; }
};

class ScatCellipseOptions : public ScatplotLayerOptions {
public:
    // The braces make a list holding the one probability 0.95; the vector has an element for each
    // ellipse to be drawn.
    std::vector<double> sizes{0.95};
    uint8_t individualIntervals = 1;
    uint8_t chiSquare = 0;

    ScatCellipseOptions() = default;
    explicit ScatCellipseOptions(const vstring* words) { ScatCellipseOptions::SetFromOptionText(words); }
    std::string GetName(int shortName) const override { return shortName ? "Ellipse" : "Confidence Ellipse"; }
    std::unique_ptr<StatGraphLayerOptions> Clone() const override;
    void SetFromOptionText(const vstring* words) override;
    int IsDefault() const override { return Equals(ScatCellipseOptions()); }
    // Two sizes make two layers, and an empty list makes none. GetLineCount is not overridden and
    // stays 1 however many sizes there are.
    int GetLayerCount() const override { return static_cast<int>(sizes.size()); }
    int GetSubKind() const override { return 4; }
    GraphLayer* BuildLayer(const LayerBuildRequest& request) override;
    std::string ToOptionText() const override;
    void AppendSummary(std::vector<std::string>&) const override {}
    bool Equals(const StatGraphLayerOptions& other) const override;
    int RecordType() const override { return kRecordScatCellipseOptions; }
    // The sizes go in a vector record of their own (layer_records.cpp).
    void WriteFields(graph_records::RecordBytes& bytes) const override;
    void ReadFields(LayerFieldReader& reader) override;

    void ToTransfer(EllipseTransfer& transfer) const;
    void FromTransfer(const EllipseTransfer& transfer);

protected:
    int CheckAndReset(bool quiet) override;
};
