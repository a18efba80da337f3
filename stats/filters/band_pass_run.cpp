// The BPF procedure of a series around the band-pass kernels.
#include "stats/filters/band_pass_run.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "matrix/objects/matrix_objects.h"
#include "stats/filters/band_pass_dialog.h"
#include "stats/filters/filter_graphs.h"
#include "stats/filters/output_names.h"
#include "stats/hypothesis/option_words.h"
#include "stats/view_tables.h"
#include "workfile/pages/workfile.h"

namespace {

// The points run from 0 to pi with both ends included, which is why the step divides by 127.
constexpr int kResponsePoints = 128;

// Indexed by spec.type, as kFilterTitles is, so both tables must keep the order of the filter type
// constants.
const char* const kTypeWords[] = {"BK", "CFFIX", "CFASYM", "CFSYM"};
// The position of a word is the detrend code itself. ParseOptions stores the index it finds, and
// FormatCommandText reads the word back with it.
const char* const kDetrendWords[] = {"N", "C", "T", "D"};
const char* const kFilterTitles[] = {"Fixed Length Symmetric (Baxter-King) Filter",
                                     "Fixed Length Symmetric (Christiano-Fitzgerald) Filter",
                                     "Asymmetric (time-varying) Filter", "Symmetric (time-varying) Filter"};

// Several words map to one type, so SYM and CFSYM are the same filter. An unknown word gives -1,
// which ParseOptions turns into a refusal of the whole option.
int TypeOfWord(const vstring& word) {
    static const struct {
        const char* word;
        int type;
    } kWords[] = {{"BK", kFilterBaxterKing},       {"BAXTERKING", kFilterBaxterKing}, {"CFFIX", kFilterCFFixed},
                  {"FIXSYM", kFilterCFFixed},      {"FIX", kFilterCFFixed},           {"CFASYM", kFilterCFAsymmetric},
                  {"ASYM", kFilterCFAsymmetric},   {"NONSYM", kFilterCFAsymmetric},   {"CFSYM", kFilterCFSymmetric},
                  {"SYM", kFilterCFSymmetric}};
    for (const auto& entry : kWords)
        if (word.EqualsChars(entry.word)) return entry.type;
    return -1;
}

// Sets the error only; the caller still has to return 2 to stop the run.
void RefuseOption(const vstring& option) { SetErrorWithText(kErrorUnrecognizedOptionFor, option, vstring("BANDPASS")); }

workfile* CurrentPage() { return ActivePageOf(GetCurrentWorkfile()); }

}  // namespace

BandPassRun::BandPassRun(series& source) : source_(source) { SetDefaults(); }

// Deletes what the run still owns. StoreOutputs nulls the member of each object that was taken
// from it, so a stored series or matrix is not deleted here.
BandPassRun::~BandPassRun() {
    delete cycle_;
    delete nonCyclical_;
    delete weights_;
}

// Runs in the constructor and again at the start of ParseOptions, so settings made between the two
// are lost. Without a current sample it stops early, leaving the periods, lag and cycle name as
// they were after the reset.
void BandPassRun::SetDefaults() {
    spec = BandPassSpec{};
    detrend = kDetrendNone;
    gain = 1;
    nonCyclicalName.Clear();
    weightName.Clear();
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return;
    const int p = range->GetPeriodsPerYear();
    const bool periodic = p > 1;
    // With 4 periods a year the limits become 6 and 32 and the lag 12; with 12 they become 18 and
    // 96, and 36. Undated or annual data take 2, 8 and 3.
    spec.high = periodic ? 8.0 * p : 8;
    spec.low = periodic ? 1.5 * p : 2;
    spec.lag = periodic ? 3 * p : 3;
    // Keeps the default lag to a third of the included observations: 30 quarterly ones cut 12 to
    // 10. Fewer than 3 give a lag of 0, which Validate refuses for the fixed-length filters.
    spec.lag = std::min(spec.lag, static_cast<int>(range->included / 3));
    if (workfile* page = CurrentPage()) {
        int counter = 1;
        cycleName = page->MakeFreeName("BPFILTER", &counter);
    }
}

// Returns 2 when the run must stop, through an error or a dismissed dialog, and 0 when it may go
// on. The values read here are checked together later by Validate, since the limits allowed depend
// on the filter type and options can come in any order.
int BandPassRun::ParseOptions(const OptionList* options, const vstring& arguments) {
    SetDefaults();
    if (ErrorPending()) return 2;
    // With no argument text and a dialog available, the dialog supplies the settings, starting
    // from the defaults; the option list is not read on this path.
    if (arguments.Trimmed().IsEmpty() && CanShowDialog() && HasDialog("SERIES_BANDPASS_FILTER"))
        return RunDialog();
    command words(arguments);
    words.SetCursor(0);
    vstring first(words.NextWord());
    // Only the first word of the arguments is used, as the name of the cycle. Without one the free
    // name from SetDefaults stays.
    if (!first.IsEmpty()) cycleName = first;
    if (!options) return 0;
    for (int i = 0; i < options->count && i < OptionList::kMaxOptions; ++i) {
        const vstring& option = options->items[i];
        // An empty entry ends the list, so options after it are not looked at.
        if (option.IsEmpty()) break;
        std::string keyText, valueText;
        bool hasValue = false;
        SplitOption(*options, i, &keyText, &valueText, &hasValue);
        // Options without a value are complete words. A key such as LOW given with no value
        // matches none of them and is refused.
        if (!hasValue) {
            if (option.EqualsChars("I0")) spec.integrated = 0;
            else if (option.EqualsChars("I1")) spec.integrated = 1;
            else if (option.EqualsChars("NOGAIN")) gain = 0;
            else {
                RefuseOption(option);
                return 2;
            }
            continue;
        }
        const vstring key(keyText.c_str());
        vstring value(valueText.c_str());
        value.Trim();
        // Each branch clears ok when its value is unusable, and the shared check at the end of the
        // loop refuses the option. A setting is changed only after its value has passed.
        bool ok = true;
        if (key.EqualsChars("TYPE")) {
            const int type = TypeOfWord(value);
            ok = type >= 0;
            if (ok) spec.type = type;
        } else if (key.EqualsChars("DETREND")) {
            ok = false;
            for (int d = 0; d < 4; ++d)
                if (value.EqualsChars(kDetrendWords[d])) {
                    detrend = d;
                    ok = true;
                }
        } else if (key.EqualsChars("MA")) {
            vstring name(value);
            name.MakeUpperAll();
            auto* vector = dynamic_cast<nvMatrix*>(FindPageObject(name.c_str(), kTypeVector));
            // Whatever error the lookup raised is replaced by one message carrying the name the
            // user gave, which also covers an object that is not a vector.
            if (ErrorPending()) ClearError();
            if (!vector) {
                SetErrorWithText(kErrorNotFound, name, EmptyVString());
                return 2;
            }
            // The coefficients are copied, so the run does not depend on the vector afterwards. An
            // empty vector becomes the single coefficient 1.
            spec.theta.assign(vector->Data(), vector->Data() + vector->GetLength());
            if (spec.theta.empty()) spec.theta.assign(1, 1.0);
        } else if (key.EqualsChars("LOW")) {
            ok = value.IsNumber();
            if (ok) spec.low = value.ParseNumber();
        } else if (key.EqualsChars("HIGH") || key.EqualsChars("UP")) {
            ok = value.IsNumber();
            if (ok) spec.high = value.ParseNumber();
        } else if (key.EqualsChars("LAG")) {
            ok = value.IsNumber();
            if (ok) spec.lag = value.ToInt();
        } else if (key.EqualsChars("IORDER")) {
            const int order = value.ToInt();
            ok = order == 0 || order == 1;
            if (ok) spec.integrated = order;
        } else if (key.EqualsChars("NONCYC")) {
            nonCyclicalName = value;
        } else if (key.EqualsChars("W")) {
            weightName = value;
        } else {
            ok = false;
        }
        if (!ok) {
            RefuseOption(option);
            return 2;
        }
    }
    return ErrorPending() ? 2 : 0;
}

// Works on a copy of the remembered record, so cancelling changes nothing for the next run. The
// copy brings the earlier filter type, detrending and buttons, while FillBandPassDialogRecord puts
// in this run's names.
int BandPassRun::RunDialog() {
    BandPassDialogRecord record = RememberedBandPassRecord();
    FillBandPassDialogRecord(record, cycleName.c_str(), nonCyclicalName.c_str(), weightName.c_str(), spec.low,
                             spec.high, spec.lag);
    // The leading :: is needed because this method hides the free function of the same name.
    if (::RunDialog("SERIES_BANDPASS_FILTER", record) != kDialogOk) return 2;
    if (PumpMessages() == kErrorUserBreak) return 2;
    // List positions equal the type and detrend codes, so they are taken over directly, and a
    // position out of range falls back to the default. Position 2 is the last one accepted, so the
    // symmetric time-varying filter can be reached only through the TYPE option.
    spec.type = record.filterType >= 0 && record.filterType <= 2 ? record.filterType : kFilterBaxterKing;
    detrend = record.detrending >= 0 && record.detrending <= 3 ? record.detrending : kDetrendNone;
    spec.integrated = record.i1Button != 0;
    spec.low = DialogNumber(record.lowText);
    spec.high = DialogNumber(record.highText);
    const double lag = DialogNumber(record.lagText);
    // The cast drops any fraction, so "12.7" gives 12. NA becomes 0, which Validate refuses for a
    // fixed-length filter.
    spec.lag = IsMissing(lag) ? 0 : static_cast<int>(lag);
    cycleName = record.cycleName.c_str();
    nonCyclicalName = record.nonCyclicalName.c_str();
    weightName = record.weightName.c_str();
    cycleName.MakeUpperAll();
    nonCyclicalName.MakeUpperAll();
    weightName.MakeUpperAll();
    if (ErrorPending()) {
        ShowError();
        return 0;
    }
    // Reached only after OK with no error pending. Validate has not run yet, so the texts are
    // remembered as typed; a low period below 2 is replaced when the dialog is next filled.
    RememberedBandPassRecord() = record;
    return 0;
}

// Settles everything that depends on several settings at once, and sets bandKind, which
// ComputeFrequencyResponse relies on. It must run before PrepareSample, because it can change
// theta and gain.
void BandPassRun::Validate() {
    if (ErrorPending()) return;
    const int q = spec.Order();
    if (spec.type == kFilterCFFixed && spec.lag < q) {
        SetErrorWithChars(kErrorMessageInSubject, "MA order cannot exceed fixed lag length.", "");
        return;
    }
    const double low = spec.low, high = spec.high;
    // The Christiano-Fitzgerald filters need a true band, with 2 <= low < high. Only Baxter-King
    // goes on to the choice below with a negative limit.
    if (spec.type != kFilterBaxterKing && (low >= high || low < 2)) {
        SetError(kErrorBadPeriodLimits);
        return;
    }
    // A negative limit means that side is open. Low 6 and high 32 make a band pass, low 6 and high
    // -1 a low pass, low -1 and high 32 a high pass. Zero is not an open limit: low 0 fits no case
    // and is refused, as are equal limits.
    if (low >= 2 && low < high) spec.bandKind = kBandPass;
    else if (low >= 2 && high < 0) spec.bandKind = kLowPass;
    else if (low < 0 && high >= 2) spec.bandKind = kHighPass;
    else {
        SetError(kErrorBadPeriodLimits);
        return;
    }
    const bool fixedLength = spec.type == kFilterBaxterKing || spec.type == kFilterCFFixed;
    if (fixedLength && spec.lag <= 0) {
        SetError(kErrorFixedLengthNeedsLag);
        return;
    }
    // The time-varying filters have no single set of weights to draw a response for. Clearing gain
    // also makes FormatCommandText write NOGAIN for them.
    if (!fixedLength) gain = 0;
    // Baxter-King has no use for the innovations' process.
    if (spec.type == kFilterBaxterKing) spec.theta.assign(1, 1.0);
    CheckOutputName(cycleName, kTypeSeries, &source_);
    CheckOutputName(nonCyclicalName, kTypeSeries, &source_);
    CheckOutputName(weightName, kTypeMatrix, nullptr);
}

// Reads the observations into filterSample_ and creates the two output series only once the sample
// is known to be usable, so a refused run allocates neither.
void BandPassRun::PrepareSample() {
    if (ErrorPending() || !PrepareFilterSample(source_, nullptr, false, filterSample_)) return;
    if (filterSample_.hadGaps) {
        SetError(kErrorNeedsContinuousSample);
        return;
    }
    // A negative first index means no usable observation and counts as length 0, which the test
    // below refuses.
    const int T = filterSample_.first >= 0 ? filterSample_.Count() : 0;
    // Asked for again rather than carried over, since Validate may have replaced theta after it
    // read the order.
    const int q = spec.Order();
    const bool fixedLength = spec.type == kFilterBaxterKing || spec.type == kFilterCFFixed;
    // The halving is an integer division: 25 observations allow a lag of 11 at most, since 25 / 2
    // is 12. An MA order of 3 needs at least 7 observations.
    if (T < 4 || T < 2 * q + 1 || (fixedLength && spec.lag >= T / 2)) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    cycle_ = new series(kSeriesStored);
    nonCyclical_ = new series(kSeriesStored);
}

// Detrends into a separate array, runs the kernel on that, and moves the result to the cycle
// series. Weights are kept as a matrix only when a name for them was given.
void BandPassRun::Compute() {
    if (ErrorPending()) return;
    const int T = filterSample_.Count();
    std::vector<double> x(static_cast<size_t>(T)), cycle;
    DetrendForBandPass(filterSample_.values.data(), T, detrend, x.data());
    const bool timeVarying = spec.type == kFilterCFAsymmetric || spec.type == kFilterCFSymmetric;
    BandPassWeightMatrix matrix;
    // The time-varying weights are written by the kernel straight into the output matrix, so it
    // has to exist before the call. For the fixed-length filters the matrix is made afterwards
    // from fixedWeights.
    if (!weightName.IsEmpty() && timeVarying) {
        // The T x T matrix is sized in 64 bits and refused before any
        // allocation when the machine could not hold it.
        if (!CheckFitsInMemory(SquareMatrixBytes(T))) return;
        weights_ = new Matrix(T, T);
        if (ErrorPending()) return;
        matrix.data = weights_->Data();
        matrix.T = T;
    }
    const bool ok = RunBandPassKernel(spec, x, cycle, fixedWeights, matrix.data ? &matrix : nullptr);
    // Values written before a failure stay in the cycle, which is not stored.
    for (int t = 0; t < T; ++t) cycle_->SetValue(filterSample_.first + t, cycle[static_cast<size_t>(t)]);
    if (!ok) return;
    if (!weightName.IsEmpty() && !timeVarying) {
        const int K = spec.lag;
        weights_ = new Matrix(1, K + 1);
        if (ErrorPending()) return;
        // The weights come either as lags 0 to K or centred over -K to K. More than K + 1 entries
        // means the centred form, whose middle is at K: with K = 3 and 7 weights, entries 3 to 6
        // are copied. The stored row thus starts at lag 0 in both forms.
        const size_t offset = fixedWeights.size() > static_cast<size_t>(K + 1) ? static_cast<size_t>(K) : 0;
        for (int j = 0; j <= K; ++j) *weights_->ElementAt(0, j) = fixedWeights[offset + static_cast<size_t>(j)];
    }
}

// Evaluates the gain of the fixed weights at each frequency, and gives the corner points of the
// ideal filter as a step line. It reads fixedWeights without checking for emptiness, so it may be
// called only after a successful fixed-length Compute, as MakeGraph does.
void BandPassRun::ComputeFrequencyResponse(std::vector<double>& gainValues, std::vector<double>& grid,
                                           std::vector<double>& ideal, std::vector<double>& idealGrid) const {
    const double pi = std::numbers::pi;
    gainValues.assign(kResponsePoints, NA);
    grid.assign(kResponsePoints, NA);
    const int K = spec.lag;
    const bool centred = fixedWeights.size() > static_cast<size_t>(K + 1);
    for (int i = 0; i < kResponsePoints; ++i) {
        const double omega = pi * i / (kResponsePoints - 1);
        // Frequencies are in cycles per period, from 0 to 0.5, so they can be compared directly
        // with 1 / period in the ideal filter.
        grid[static_cast<size_t>(i)] = omega / (2 * pi);
        double g = 0;
        if (!centred) {
            // One-sided weights stand for both sides, so each counts twice, and the weight at lag
            // 0 is taken off once because it has no mirror image. Weights 0.5 and 0.25 at
            // frequency 0 give 1 + 0.5 - 0.5 = 1.
            for (int j = 0; j <= K; ++j) g += 2 * fixedWeights[static_cast<size_t>(j)] * std::cos(j * omega);
            g -= fixedWeights[0];
        } else {
            g = fixedWeights[static_cast<size_t>(K)];
            // In the centred form the weights at -j and +j share one cosine, so the sum of each
            // pair is enough.
            for (int j = 1; j <= K; ++j)
                g += (fixedWeights[static_cast<size_t>(K - j)] + fixedWeights[static_cast<size_t>(K + j)]) *
                     std::cos(j * omega);
        }
        gainValues[static_cast<size_t>(i)] = g;
    }
    // A long period is a low frequency, so the limits change places: periods 6 to 32 pass
    // frequencies from 0.03125 to about 0.167. With an open side one of the two is negative, and
    // the case for that band does not use it.
    const double fl = 1 / spec.high, fh = 1 / spec.low;
    switch (spec.bandKind) {
    case kLowPass:
        idealGrid = {0, fh, fh, 0.5};
        ideal = {1, 1, 0, 0};
        break;
    case kHighPass:
        idealGrid = {0, fl, fl, 0.5};
        ideal = {0, 0, 1, 1};
        break;
    default:
        // Each limit appears twice, once with the value before it and once with the value after
        // it, which draws a vertical edge.
        idealGrid = {0, fl, fl, fh, fh, 0.5};
        ideal = {0, 0, 1, 1, 0, 0};
    }
}

// Also fills the non-cyclical series, so it must run before StoreOutputs even if only the series
// are wanted. Returns null on failure; otherwise the caller owns the graph.
Graph* BandPassRun::MakeGraph() {
    if (ErrorPending()) return nullptr;
    for (int t = filterSample_.first; t <= filterSample_.last; ++t) {
        const double c = cycle_->Value(t);
        // The cycle is subtracted from the original series, not the detrended one, so the removed
        // mean or trend stays in this part: 105 with a cycle of 3 gives 102. A missing cycle value
        // gives NA.
        nonCyclical_->SetValue(t, IsMissing(c) ? NA : source_.Value(t) - c);
    }
    const bool response = gain && (spec.type == kFilterBaxterKing || spec.type == kFilterCFFixed);
    // The pair of graphs is made only for a fixed-length filter with gain on. The unique_ptr holds
    // it until release, so the early returns below free it.
    std::unique_ptr<Graph> multiple(response ? MakeSideBySideGraph() : nullptr);
    const std::vector<FilterGraphSeries> members{
        {&source_, "", 1}, {nonCyclical_, "Non-cyclical", 1}, {cycle_, "Cycle", 0}};
    Graph* lines = MakeFilterLineGraph(members, kFilterTitles[spec.type], multiple.get());
    if (!lines) return nullptr;
    // Without a frame the line graph is the whole result and is returned itself.
    if (!multiple) return lines;
    std::vector<double> gainValues, grid, ideal, idealGrid;
    ComputeFrequencyResponse(gainValues, grid, ideal, idealGrid);
    if (!MakeFrequencyResponseGraph(gainValues, grid, ideal, idealGrid, multiple.get())) return nullptr;
    AlignSideBySide(multiple.get());
    return ErrorPending() ? nullptr : multiple.release();
}

// Rebuilds the command from the settings actually used, including defaults and dialog entries, as
// in "gdp.bpf(type=bk, low=6, high=32, ...) cycle". Everything is put in lower case at the end,
// names included.
std::string BandPassRun::FormatCommandText() const {
    vstring name(source_.GetNameText());
    std::string text(name.c_str());
    if (!text.empty()) text += ".";
    text += "bpf(TYPE=";
    text += kTypeWords[spec.type];
    text += ", LOW=";
    text += FormatValue(spec.low, "g.12").c_str();
    text += ", HIGH=";
    text += FormatValue(spec.high, "g.12").c_str();
    text += ", LAG=" + std::to_string(spec.lag);
    text += ", DETREND=";
    text += kDetrendWords[detrend];
    text += spec.integrated ? ", IORDER=1" : ", IORDER=0";
    if (spec.Order() > 0) text += ", Q=" + std::to_string(spec.Order());
    if (!gain) text += ", NOGAIN";
    if (!nonCyclicalName.IsEmpty()) text += std::string(", NONCYC=") + nonCyclicalName.c_str();
    if (!weightName.IsEmpty()) text += std::string(", W=") + weightName.c_str();
    text += ") ";
    text += cycleName.c_str();
    vstring lower(text.c_str());
    lower.ToLower();
    return lower.c_str();
}

// Hands over the cycle, the non-cyclical series and the weights, all with the same command and
// sample text. It comes last because MakeGraph still reads both series through the members.
void BandPassRun::StoreOutputs() {
    if (ErrorPending()) return;
    const std::string text = FormatCommandText();
    vstring sampleText(SampleTextOf(*filterSample_.range));
    nvMatrix* made = cycle_;
    StoreOutputObject(cycleName, kTypeSeries, &made, text.c_str(), sampleText.c_str());
    // A pointer that comes back null no longer belongs to the run, so the member is cleared as
    // well and the destructor leaves the object alone.
    if (!made) cycle_ = nullptr;
    made = nonCyclical_;
    StoreOutputObject(nonCyclicalName, kTypeSeries, &made, text.c_str(), sampleText.c_str());
    if (!made) nonCyclical_ = nullptr;
    made = weights_;
    StoreOutputObject(weightName, kTypeMatrix, &made, text.c_str(), sampleText.c_str());
    if (!made) weights_ = nullptr;
}

// Runs the steps in the order their shared state needs and returns a graph owned by the caller, or
// null.
viewObject* BandPassFilter(series& source, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (IsPanelOfSeveralSections()) {
        SetError(kErrorNotForPanel);
        return nullptr;
    }
    BandPassRun run(source);
    // 2 also covers a cancelled dialog, which may leave no error pending, so the result has to be
    // tested here.
    if (run.ParseOptions(options.count > 0 ? &options : nullptr, arguments) == 2) return nullptr;
    // Each of these steps returns at once when an error is pending, so the first failure passes
    // through the rest and is tested once at the end.
    run.Validate();
    run.PrepareSample();
    run.Compute();
    std::unique_ptr<Graph> graph(run.MakeGraph());
    run.StoreOutputs();
    // An error raised while storing also discards the finished graph, which the unique_ptr
    // deletes.
    if (ErrorPending()) return nullptr;
    return graph.release();
}
