// The option record of CLASSIFY: HistogramOptTrans holds the grid (method,
// step or count, start, end, limits, closedness, quantile method, sample),
// ClassifyOptTrans adds the bin encoding, the NA category, range errors and
// the output names. Each parses the option list and argument text,
// validates, and writes itself back as option and argument text for the
// "Created by" remark.
#pragma once

#include <string>

#include "numerics/kernels/kernel_functions.h"

struct OptionList;

enum ClassifyMethodCode {
    kClassifyByStep = 0,
    kClassifyByBinCount = 1,
    kClassifyByQuantiles = 2,
    kClassifyByLimits = 3,
};

enum BinEncodingCode {
    kBinEncodingIndex = 0,
    kBinEncodingLeft = 1,
    kBinEncodingRight = 2,
    kBinEncodingMidpoint = 3,
};

// The longest limits text the record takes; a longer list is refused.
constexpr size_t kLargestLimitsText = 10000;

class HistogramOptTrans {
public:
    int method = kClassifyByStep;
    std::string sampleText;
    int rightClosed = 0;
    std::string startText;
    std::string endText;
    QuantileMethodSpec quantileMethod;
    std::string limitsText;
    std::string valueText;
    // Set when the typed limits passed kLargestLimitsText.
    bool limitsTooLong = false;

    virtual ~HistogramOptTrans() = default;
    // Nothing while an error is pending; no option list reads as an empty
    // one, the arguments still read.
    virtual void Parse(const OptionList* options, const std::string& arguments);
    // With report a failing check sets error 713 with its detail; without it
    // the check's sentence goes to the status bar. 1 when valid.
    virtual int Validate(bool report);
    virtual std::string OptionText() const;
    virtual std::string ArgumentText() const;

    // The texts as scalar expressions (upper-cased; an evaluation error is
    // cleared and gives NA). CountValue is NA for a value that is no whole
    // number.
    double StartValue() const;
    double EndValue() const;
    double StepValue() const;
    double CountValue() const;
    // An empty text or exactly "NA".
    bool StartIsAuto() const;
    bool EndIsAuto() const;
};

class ClassifyOptTrans : public HistogramOptTrans {
public:
    int encoding = kBinEncodingIndex;
    int keepNA = 0;
    int rangeErrors = 0;
    std::string outputName;
    std::string valueMapName;

    // The defaults for a source of that name: the first 21 characters of it
    // with "_CT" and "_MP", and the page's current sample.
    explicit ClassifyOptTrans(const std::string& sourceName);

    void Parse(const OptionList* options, const std::string& arguments) override;
    int Validate(bool report) override;
    std::string OptionText() const override;
    std::string ArgumentText() const override;

    int EncodingInForce() const { return method == kClassifyByQuantiles ? kBinEncodingIndex : encoding; }
    bool NABinOn() const { return keepNA && (method == kClassifyByQuantiles || encoding == kBinEncodingIndex); }
    bool RangeErrorsOn() const { return rangeErrors && method != kClassifyByQuantiles; }
    bool WantsValueMap() const {
        return (method == kClassifyByQuantiles || encoding == kBinEncodingIndex) && !valueMapName.empty();
    }
};
