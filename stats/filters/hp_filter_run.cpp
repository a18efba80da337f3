// The HPF procedure of a series around the Hodrick-Prescott kernel.
#include "stats/filters/hp_filter_run.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "stats/filters/filter_graphs.h"
#include "stats/filters/filter_sample.h"
#include "stats/filters/hodrick_prescott.h"
#include "stats/filters/hp_filter_dialog_record.h"
#include "stats/filters/output_names.h"
#include "stats/hypothesis/option_words.h"
#include "stats/view_tables.h"
#include "workfile/pages/workfile.h"

namespace {

// One run of the procedure, whose steps must be called in the order declared. Each step returns at
// once when an error is pending, so the caller need test only at the end. MakeGraph also computes
// the cycle, which StoreOutputs relies on.
class HPFilterRun {
public:
    explicit HPFilterRun(series& source) : source_(source) {}
    // Frees what the page did not take over: StoreOutputs sets a pointer to null when its series
    // was handed on. An output without a name, or one copied into an existing series, is deleted
    // here.
    ~HPFilterRun() {
        delete trend_;
        delete cycle_;
    }
    HPFilterRun(const HPFilterRun&) = delete;
    HPFilterRun& operator=(const HPFilterRun&) = delete;

    void ParseOptions(const OptionList& options, const vstring& arguments);
    void PrepareSample();
    void Compute();
    Graph* MakeGraph();
    void StoreOutputs();

private:
    series& source_;
    FilterSample filterSample_;
    vstring trendName_, cycleName_;
    double lambda_ = NA;
    series* trend_ = nullptr;  // owned until stored
    series* cycle_ = nullptr;  // owned until stored
};

// Without a current sample the frequency counts as annual.
int CurrentPeriodsPerYear() {
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return 1;
    return range->GetPeriodsPerYear();
}

// Options are read from left to right and a later lambda or power replaces an earlier one. Lambda
// alone drives the filter; the power is kept beside it for the dialog to show.
void HPFilterRun::ParseOptions(const OptionList& options, const vstring& arguments) {
    command words(arguments);
    words.SetCursor(0);
    trendName_ = words.NextWord();
    cycleName_ = words.NextWord();
    bool dialog = trendName_.IsEmpty();
    if (dialog) {
        if (workfile* page = ActivePageOf(GetCurrentWorkfile())) {
            int counter = 1;
            trendName_ = page->MakeFreeName("HPTREND", &counter);
        }
    }
    const int periods = CurrentPeriodsPerYear();
    double power = NA;
    for (int i = 0; i < options.count; ++i) {
        const vstring& option = options.items[i];
        std::string keyText, valueText;
        bool hasValue = false;
        SplitOption(options, i, &keyText, &valueText, &hasValue);
        if (!hasValue) {
            // An option without a value is lambda itself when it is a number; other bare words are
            // passed over.
            if (option.IsNumber()) {
                lambda_ = option.ParseNumber();
                power = HPPowerFromLambda(lambda_, periods);
            }
            continue;
        }
        const vstring key(keyText.c_str());
        vstring value(valueText.c_str());
        value.Trim();
        // A value that is no number is ignored, so lambda keeps what it had and may fall to the
        // default below.
        if (!value.IsNumber()) continue;
        if (key.EqualsChars("POWER")) {
            power = value.ParseNumber();
            if (power > 0) lambda_ = HPLambdaFromPower(power, periods);
        } else if (key.EqualsChars("LAMBDA")) {
            lambda_ = value.ParseNumber();
            power = HPPowerFromLambda(lambda_, periods);
        }
    }
    if (ErrorPending()) return;
    // The default is power 2: 100 for annual, 1600 for quarterly and 14400 for monthly pages. It
    // stands as it is when no dialog can be shown.
    if (IsMissing(lambda_) || !std::isfinite(lambda_) || lambda_ < 0) {
        dialog = true;
        lambda_ = HPLambdaFromPower(2, periods);
    }
    if (dialog && CanShowDialog() && HasDialog("SERIES_HPFILTER")) {
        HPFilterDialogRecord record;
        record.trendName = trendName_.c_str();
        record.cycleName = cycleName_.c_str();
        record.lambdaText = FormatValue(lambda_, "g.12").c_str();
        // On a quarterly page the power derived from lambda divides by ln 4 - ln 4 and is not
        // finite, so the field shows 2 instead.
        record.powerText = IsMissing(power) || !std::isfinite(power) ? "2" : FormatValue(power, "g.12").c_str();
        record.periodsPerYear = periods;
        if (RunDialog("SERIES_HPFILTER", record) != kDialogOk) {
            // A cancelled dialog becomes a pending error, which makes the later steps do nothing.
            SetError(kErrorSilent);
            return;
        }
        trendName_ = record.trendName.c_str();
        cycleName_ = record.cycleName.c_str();
        vstring lambdaText(record.lambdaText.c_str());
        lambdaText.Trim();
        // The field is free text, so lambda is checked again: an empty, non-numeric or negative
        // entry falls back to the power 2 rule.
        lambda_ = lambdaText.IsNumber() ? lambdaText.ParseNumber() : NA;
        if (IsMissing(lambda_) || lambda_ < 0) lambda_ = HPLambdaFromPower(2, periods);
    }
    trendName_.MakeUpperAll();
    cycleName_.MakeUpperAll();
}

void HPFilterRun::PrepareSample() {
    if (ErrorPending() || !PrepareFilterSample(source_, nullptr, true, filterSample_)) return;
    // At least four observations must remain after the cut. If gaps shortened the run, the error
    // names them as the cause: a sample of 0 to 20 with 18 missing leaves only 19 and 20, and
    // reports the need for a continuous sample.
    if (filterSample_.first < 0 || filterSample_.Count() < 4) {
        SetError(filterSample_.hadGaps ? kErrorNeedsContinuousSample : kErrorInsufficientObservations);
        return;
    }
    // Names are checked before the series are made and anything is computed, so an unusable name
    // costs no work and leaves the page unchanged.
    CheckOutputName(trendName_, kTypeSeries, &source_);
    CheckOutputName(cycleName_, kTypeSeries, &source_);
    if (ErrorPending()) return;
    trend_ = new series(kSeriesStored);
    cycle_ = new series(kSeriesStored);
}

void HPFilterRun::Compute() {
    if (ErrorPending()) return;
    const int n = filterSample_.Count();
    std::vector<double> trend(static_cast<size_t>(n));
    if (!HodrickPrescottTrend(filterSample_.values.data(), n, lambda_, trend.data())) return;
    // Slot i of the array is observation first + i; observations before the run, cut off by a gap,
    // are not written.
    for (int i = 0; i < n; ++i) trend_->SetValue(filterSample_.first + i, trend[static_cast<size_t>(i)]);
}

Graph* HPFilterRun::MakeGraph() {
    if (ErrorPending()) return nullptr;
    // The cycle is filled here, as source less trend, and must be complete before it is drawn or
    // stored.
    for (int t = filterSample_.first; t <= filterSample_.last; ++t)
        cycle_->SetValue(t, source_.Value(t) - trend_->Value(t));
    std::string title = "Hodrick-Prescott Filter (lambda=";
    title += FormatValue(lambda_, "g.12").c_str();
    title += ")";
    // Source and trend share the right scale so that they can be compared; the cycle, a difference
    // of the two, gets the left scale to itself.
    const std::vector<FilterGraphSeries> members{{&source_, "", 1}, {trend_, "Trend", 1}, {cycle_, "Cycle", 0}};
    return MakeFilterLineGraph(members, title.c_str(), nullptr);
}

// The same command text and sample text go into the history of both outputs. For a source GDP with
// lambda 1600 and trend HPTREND01 the text reads "gdp.hpf(1600) hptrend01".
void HPFilterRun::StoreOutputs() {
    if (ErrorPending()) return;
    vstring name(source_.GetNameText());
    std::string text(name.c_str());
    if (!text.empty()) text += ".";
    text += "hpf(";
    text += FormatValue(lambda_, "g.12").c_str();
    text += ") ";
    text += trendName_.c_str();
    vstring lower(text.c_str());
    lower.ToLower();
    vstring sampleText(SampleTextOf(*filterSample_.range));
    // The store routine takes the address of a base class pointer, hence the local variable. Null
    // afterwards means the series now belongs to the page; otherwise this run still owns it.
    nvMatrix* made = trend_;
    StoreOutputObject(trendName_, kTypeSeries, &made, lower.c_str(), sampleText.c_str());
    if (!made) trend_ = nullptr;
    made = cycle_;
    StoreOutputObject(cycleName_, kTypeSeries, &made, lower.c_str(), sampleText.c_str());
    if (!made) cycle_ = nullptr;
}

}  // namespace

viewObject* HodrickPrescottFilter(series& source, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (IsPanelOfSeveralSections()) {
        SetError(kErrorNotForPanel);
        return nullptr;
    }
    HPFilterRun run(source);
    run.ParseOptions(options, arguments);
    run.PrepareSample();
    run.Compute();
    // Held by a smart pointer because storing can still fail, in which case the graph is deleted
    // and null is returned.
    std::unique_ptr<Graph> graph(run.MakeGraph());
    run.StoreOutputs();
    if (ErrorPending()) return nullptr;
    return graph.release();
}
