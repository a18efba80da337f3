// The transfer records of distribution and quantile-quantile layers: their
// settings as typed texts and choices, read from option words, checked,
// printed back as option text and summarised for dialogs and matrix views.
#pragma once

#include <string>
#include <vector>

#include "statlayers/layer_choices.h"

// Histograms of the four types (0 histogram, 1 polygon, 2 edge polygon, 3
// average shifted histogram).
struct HistogramTransfer {
    int type = 0;
    int scale = 0;  // 0 frequency, 1 density, 2 relative frequency
    int axisLabelMode = 1;
    int anchorMode = 1;  // the anchor text counts only in mode 1
    int binWidthRule = 0;
    std::string anchor = "0";
    std::string userBinWidth;
    std::string shifts = "25";
    int rightClosed = 0;
    int fill = 1;
    LegendLabelSpec legend;

    // Types 1 to 3 start unfilled; any other value is a filled histogram.
    explicit HistogramTransfer(int type = 0);
    void Parse(const vstring* words);
    int Check(bool quiet) const;
    std::string ToOptionText() const;
    void AppendSummary(std::vector<std::string>& lines) const;

    static const char* TypeName(int type);
    static const char* BinWidthName(int rule);
    static const char* BinWidthKeyword(int rule);
    static const char* ScaleName(int scale);
};

struct KernelDistTransfer {
    KernelSpec kernel;
    int fill = 0;
    LegendLabelSpec legend;

    void Parse(const vstring* words);
    int Check(bool quiet) const { return kernel.Check(quiet); }
    std::string ToOptionText() const;
    void AppendSummary(std::vector<std::string>& lines) const { kernel.AppendSummary(lines); }
};

// The estimation settings of a fitted distribution as texts.
struct EstimationOptionsTransfer {
    std::string convergence;
    std::string maxIterations;
    int bhhh = 0;
    int userStartValues = 0;
    int displaySettings = 0;

    // The defaults of the program settings.
    EstimationOptionsTransfer();
    void Parse(const vstring* words);
    std::string ToOptionText() const;
    void AppendSummary(std::vector<std::string>& lines) const;
};

// Distributions 0 normal ... 10 Student's t.
inline constexpr int kTheoryDistributionCount = 11;

struct TheoryDistSpecTransfer {
    int distribution = 0;
    std::string parameters[3];  // empty: estimated
    EstimationOptionsTransfer estimation;

    virtual ~TheoryDistSpecTransfer() = default;
    virtual void Parse(const vstring* words);
    virtual int Check(bool quiet) const;
    virtual std::string ToOptionText() const;
    virtual void AppendSummary(std::vector<std::string>& lines) const;

    static const char* DistributionName(int distribution);
    static const char* DistributionKeyword(int distribution);
    // Whether the fit of the distribution iterates (and so uses the
    // estimation settings).
    static bool IsIterative(int distribution);
};

struct TheoryDistTransfer : TheoryDistSpecTransfer {
    int fill = 0;
    LegendLabelSpec legend;

    void Parse(const vstring* words) override;
    std::string ToOptionText() const override;
    // The text without the legend labels (a quantile-quantile text prints
    // them once, at its end).
    std::string ToOptionTextWithoutLegend() const;
};

struct EmpiricalDistTransfer {
    int confidenceIntervals = 1;
    std::string confidenceLevel = "0.95";
    QuantileMethodSpec quantileMethod;
    int filled = 0;
    LegendLabelSpec legend;

    void Parse(const vstring* words);
    int Check(bool quiet) const;
    std::string ToOptionText() const;
    void AppendSummary(std::vector<std::string>& lines) const;
    static const char* FunctionName(int function);
};

struct QuantileBaseTransfer {
    QuantileMethodSpec quantileMethod;
    int fitLine = 1;
    LegendLabelSpec legend;

    QuantileBaseTransfer() = default;
    explicit QuantileBaseTransfer(const vstring* words) { QuantileBaseTransfer::Parse(words); }
    virtual ~QuantileBaseTransfer() = default;
    virtual void Parse(const vstring* words);
    virtual int Check(bool quiet) const;
    virtual std::string ToOptionText() const;
    void AppendSummary(std::vector<std::string>& lines) const { quantileMethod.AppendSummary(lines); }

protected:
    std::string BaseText(bool withLegend) const;
};

using QuantileEmpiricalTransfer = QuantileBaseTransfer;

struct QuantileTheoryTransfer : QuantileBaseTransfer {
    TheoryDistTransfer reference;

    QuantileTheoryTransfer() = default;
    explicit QuantileTheoryTransfer(const vstring* words) { QuantileTheoryTransfer::Parse(words); }
    void Parse(const vstring* words) override;
    int Check(bool quiet) const override { return reference.Check(quiet); }
    std::string ToOptionText() const override;
};
