// CLASSIFY: the grids of the four methods over a sample of the source, the
// bin values and labels, the value map and the stored output series.
#include "stats/binning/classify.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/numbers/sorting.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/binning/bin_grid.h"
#include "data/binning/weighted_sorted_data.h"
#include "data/keys/key_index.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "command/command_processor.h"
#include "data/valmaps/valmap.h"
#include "stats/binning/binning_dialog_records.h"
#include "stats/binning/classify_options.h"
#include "stats/binning/value_list.h"
#include "stats/view_tables.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr const char* kLabelFormat = "g.10";
constexpr double kLargestCount = std::numeric_limits<int>::max();
// The most classes CLASSIFY makes: each has a label and an entry of the
// value map, so a step far below the data's range (a typing slip such as
// 1e-9) is refused rather than exhausting memory.
constexpr int kLargestClassCount = 1000000;

bool TooManyClasses(double count, const char* detail) {
    if (count <= kLargestClassCount) return false;
    SetErrorWithChars(kErrorTooManyCategories, "", detail);
    return true;
}

// Automatic grid ends that enclose every value of [minimum, maximum]
// strictly, whatever the sign: 5% of the value's size outwards (0.95 x min
// and 1.05 x max for positive data), or 5% of the range, or 0.05, for an
// end at zero. Ends scaled by 0.95 and 1.05 alone would cut off the
// extremes of negative data.
double PadBelow(double minimum, double maximum) {
    double pad = 0.05 * std::fabs(minimum);
    if (pad == 0) pad = 0.05 * (maximum - minimum);
    if (pad == 0) pad = 0.05;
    return minimum - pad;
}

double PadAbove(double minimum, double maximum) {
    double pad = 0.05 * std::fabs(maximum);
    if (pad == 0) pad = 0.05 * (maximum - minimum);
    if (pad == 0) pad = 0.05;
    return maximum + pad;
}

// The extremes of the non-NA source values over the index; NA for none.
void RangeOf(const RealVector& source, const KeyIndex& index, double* minimum, double* maximum) {
    *minimum = *maximum = NA;
    for (int p = 0; p < index.Count(); ++p) {
        const double x = source[index.Observation(p)];
        if (IsNA(x)) continue;
        if (IsNA(*minimum) || x < *minimum) *minimum = x;
        if (IsNA(*maximum) || x > *maximum) *maximum = x;
    }
}

bool ClassifyByGrid(const EqualSpacedGrid& grid, const RealVector& source, const KeyIndex& index, int encoding,
                    RealVector& output, std::vector<std::string>& labels) {
    if (ErrorPending() || TooManyClasses(grid.BinCount(), "defined by grid")) return false;
    const WeightedSortedData data(source, index, nullptr);
    if (ErrorPending()) return false;
    if (!data.AssignBins(output, grid, encoding)) return false;
    return grid.MakeLabels(labels, true, kLabelFormat);
}

// Limits (sorted or not) framed by the open ends; the observations are
// binned by a search of the edges in observation order, which gives the
// bins of the edge walk over sorted values without the sort.
bool ClassifyByLimits(const RealVector& inner, bool rightClosed, bool naBin, bool rangeErrors, int encoding,
                      const RealVector& source, const KeyIndex& index, RealVector& output,
                      std::vector<std::string>& labels) {
    if (inner.length + 2.0 > kLargestCount) {
        SetErrorWithChars(kErrorTooManyCategories, "", "defined by limit values");
        return false;
    }
    RealVector limits;
    if (!limits.Allocate(inner.length + 2)) return false;
    limits[0] = -kOpenEndLimit;
    for (int i = 0; i < inner.length; ++i) limits[i + 1] = inner[i];
    limits[inner.length + 1] = kOpenEndLimit;
    KeyIndex limitOrder;
    if (!limitOrder.Init(limits.length, 0) || !limitOrder.AddVectorKey(limits, false, kTieOrderObservation))
        return false;
    const UnEqualSpacedGrid grid(limits, rightClosed, naBin, rangeErrors, limitOrder.Observations());
    if (ErrorPending()) return false;
    const WeightedSortedData data(source, index, nullptr);
    if (ErrorPending()) return false;
    if (encoding != kBinEncodingMidpoint) {
        if (!data.AssignBinsByEdges(output, grid, encoding)) return false;
        return grid.MakeLabels(labels, true, kLabelFormat);
    }
    // The first and last bins are open-ended and have no midpoint: their
    // observations are NA, not the half-way point to the largest double.
    if (!data.AssignBinsByEdges(output, grid, kBinEncodingIndex)) return false;
    const int lastBin = grid.BinCount() - 1;
    for (int i = 0; i < output.length; ++i) {
        if (IsNA(output[i])) continue;
        const int bin = static_cast<int>(output[i]) - 1;
        output[i] = bin <= 0 || bin >= lastBin ? NA : grid.Midpoint(bin);
    }
    return grid.MakeLabels(labels, true, kLabelFormat);
}

// The count-1 inner quantiles at 1/count ... (count-1)/count of the non-NA
// values of the index, by selection over a copy of them.
bool QuantileLimits(const RealVector& source, const KeyIndex& index, int count, int definition, RealVector& limits) {
    std::vector<double> present;
    present.reserve(static_cast<size_t>(index.Count()));
    for (int p = 0; p < index.Count(); ++p) {
        const double x = source[index.Observation(p)];
        if (!IsNA(x)) present.push_back(x);
    }
    if (present.empty()) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    std::vector<double> probabilities(static_cast<size_t>(count - 1));
    for (int k = 1; k < count; ++k) probabilities[static_cast<size_t>(k - 1)] = static_cast<double>(k) / count;
    if (!limits.Allocate(count - 1)) return false;
    QuantilesOfDoubles(count - 1, limits.data, 1, static_cast<int>(present.size()), present.data(),
                       probabilities.data(), definition, false);
    for (int k = 0; k < limits.length; ++k)
        if (IsNA(limits[k])) {
            SetError(kErrorInsufficientObservations);
            return false;
        }
    return true;
}

}  // namespace

bool ClassifySeriesValues(const ClassifyOptTrans& record, const RealVector& source, const sample& range,
                          RealVector& output, std::vector<std::string>& labels) {
    if (ErrorPending()) return false;
    output.Fill(NA);
    KeyIndex index;
    if (!index.InitFromMask(range.Mask(), std::max(0, static_cast<int>(range.first)),
                            std::min(static_cast<int>(range.last), source.length - 1)))
        return false;
    const int rightClosed = record.rightClosed;
    const int naBin = record.NABinOn();
    const int rangeErrors = record.RangeErrorsOn();
    switch (record.method) {
        case kClassifyByStep:
        case kClassifyByBinCount: {
            double minimum = NA, maximum = NA;
            if (record.StartIsAuto() || record.EndIsAuto()) RangeOf(source, index, &minimum, &maximum);
            const double start = record.StartIsAuto() ? (IsNA(minimum) ? NA : PadBelow(minimum, maximum))
                                                      : record.StartValue();
            const double end = record.EndIsAuto() ? (IsNA(maximum) ? NA : PadAbove(minimum, maximum))
                                                  : record.EndValue();
            if (record.method == kClassifyByStep) {
                const EqualSpacedGrid grid(start, record.StepValue(), end, rightClosed, naBin, rangeErrors);
                return ClassifyByGrid(grid, source, index, record.EncodingInForce(), output, labels);
            }
            const double count = record.CountValue();
            if (IsMissing(start) || IsMissing(end)) {
                SetErrorWithChars(kErrorMissingValue, "", "in grid specification");
                return false;
            }
            if (IsMissing(count) || count <= 0) {
                SetErrorWithChars(kErrorTooFewCategories, "", "defined by grid");
                return false;
            }
            if (TooManyClasses(count, "defined by grid")) return false;
            const int bins = static_cast<int>(count);
            const EqualSpacedGrid grid(EqualSpacedGrid::StepCount{}, start, (end - start) / bins, bins, rightClosed,
                                       naBin, rangeErrors);
            return ClassifyByGrid(grid, source, index, record.EncodingInForce(), output, labels);
        }
        case kClassifyByQuantiles: {
            const double count = record.CountValue();
            if (IsMissing(count) || count <= 1) {
                SetErrorWithChars(kErrorIllegalSpecification, "",
                                  "for grid. Number of quantiles must be greater than 1.");
                return false;
            }
            if (TooManyClasses(count, "defined by quantiles")) return false;
            RealVector limits;
            if (!QuantileLimits(source, index, static_cast<int>(count), record.quantileMethod.choice, limits))
                return false;
            return ClassifyByLimits(limits, rightClosed, naBin, false, kBinEncodingIndex, source, index, output,
                                    labels);
        }
        default: {
            RealVector limits;
            if (!ParseValueList(limits, record.limitsText.c_str(), "for limit values", 1)) return false;
            return ClassifyByLimits(limits, rightClosed, naBin, rangeErrors, record.EncodingInForce(), source, index,
                                    output, labels);
        }
    }
}

namespace {

// A new value map of the labels: with the NA category first label i maps
// the value i, otherwise the value i + 1.
std::unique_ptr<ValMap> MakeLabelMap(const std::vector<std::string>& labels) {
    auto map = std::make_unique<ValMap>();
    if (ErrorPending()) return nullptr;
    const int offset = !labels.empty() && labels[0] == "NA" ? 0 : 1;
    for (size_t i = 0; i < labels.size(); ++i) {
        const double value = static_cast<double>(i) + offset;
        ValLabel entry;
        entry.label = vstring(labels[i].c_str());
        entry.valueText = vstring(FormatValue(value, "g.10").c_str());
        entry.low = entry.high = value;
        entry.kind = kValSingle;
        map->AddEntry(entry);
    }
    ShowStatusText("Indexing value map...");
    if (PumpMessages() == kErrorUserBreak) return nullptr;
    map->Reindex();
    ShowStatusText("");
    return ErrorPending() ? nullptr : std::move(map);
}

std::string LowerName(series& source) { return LowerAscii(source.HasName() ? source.GetNameChars() : "ser"); }

}  // namespace

void ClassifySeries(series& source, const OptionList* options, const vstring& arguments) {
    if (ErrorPending()) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        CheckWorkfileAvailable(1);
        return;
    }
    std::string sourceName = source.HasName() ? source.GetNameChars() : "";
    if (sourceName.empty()) sourceName = page->GetFreeName("SER", false).c_str();
    ClassifyOptTrans record(sourceName);
    record.Parse(options, arguments.c_str() ? arguments.c_str() : "");
    if (ErrorPending()) return;
    // Typed without options, or with options that do not validate, the
    // command opens its dialog where one may be shown.
    if (HasDialog("SERIES_CLASSIFY") && CanShowDialog() && (!options || !record.Validate(false))) {
        ClassifyDialogRecord dialogRecord(record);
        do {
            if (RunDialog("SERIES_CLASSIFY", dialogRecord) != kDialogOk) {
                ClearStatusText();
                if (!ErrorPending()) SetError(kErrorSilent);
                return;
            }
        } while (!record.Validate(false));
    }
    if (!record.Validate(true)) {
        if (IsProgramRunning()) {
            ClearError();
            SetErrorWithChars(kErrorIncompleteInBatch, "", "");
        }
        return;
    }
    if (CheckObjectName(record.outputName.c_str(), true) != 0) return;
    if (record.WantsValueMap() && CheckObjectName(record.valueMapName.c_str(), true) != 0) return;
    // The output replaces the values of a numeric series of its name, never
    // another object: refused before any work, so that nothing is left
    // behind.
    if (nobject* named = FindPageObject(record.outputName.c_str(), 0)) {
        auto* numeric = dynamic_cast<series*>(named);
        if (!numeric || numeric->IsTextValued() || named->GetTypeCode() != kTypeSeries) {
            SetErrorWithChars(kErrorDifferentType, record.outputName.c_str(), "");
            return;
        }
    }
    if (ErrorPending()) ClearError();

    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return;
    // The values are read before anything is written, so that classifying
    // a series into itself reads the original values.
    RealVector values, output;
    if (!values.Allocate(source.Count()) || !output.Allocate(source.Count())) return;
    for (int t = 0; t < values.length; ++t) values[t] = source.Value(t);
    std::vector<std::string> labels;
    if (!ClassifySeriesValues(record, values, *range, output, labels)) return;
    if (PumpMessages() == kErrorUserBreak) return;

    std::unique_ptr<ValMap> map;
    if (record.WantsValueMap()) {
        map = MakeLabelMap(labels);
        if (!map) return;
    }
    auto* existing = dynamic_cast<series*>(FindPageObject(record.outputName.c_str(), kTypeSeries));
    if (ErrorPending()) ClearError();
    std::unique_ptr<series> made;
    if (!existing) {
        made = std::make_unique<series>(kSeriesStored);
        if (ErrorPending()) return;
    }
    series& target = existing ? *existing : *made;
    std::string mapName;
    if (map) {
        mapName = page->GetFreeName(record.valueMapName.c_str(), true).c_str();
        if (ErrorPending()) return;
        if (!FinishNewObject(map.release(), mapName.c_str(), false, false, nullptr, nullptr, false)) return;
    }
    for (int t = 0; t < output.length && t < target.Count(); ++t) target.SetValue(t, output[t]);
    if (!mapName.empty()) target.SetValueMap(mapName.c_str(), 1);
    else target.SetValueMap("", 1);
    if (ErrorPending()) return;
    std::string remark = "Created by " + LowerName(source) + ".classify";
    const std::string optionText = record.OptionText();
    if (!optionText.empty()) remark += "(" + optionText + ")";
    const std::string argumentText = record.ArgumentText();
    if (!argumentText.empty()) remark += " " + argumentText;
    // Outside a program the classified series shows in its window.
    const bool show = !IsProgramRunning();
    if (existing) {
        existing->AddRemark(remark.c_str());
        existing->InvalidateDependents();
        existing->MarkModified();
        if (show) existing->ShowWindow(nullptr, 1);
    } else {
        FinishNewObject(made.release(), record.outputName.c_str(), false, false, remark.c_str(), nullptr, show);
    }
}
