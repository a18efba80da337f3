// The SMOOTH procedure of a series: options, the estimation sample, the
// output series and the output table around the smoothing recursions.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "command/command_processor.h"
#include "command/program/execution_mode.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "output/table/dense_table.h"
#include "stats/filters/exponential_smoothing.h"
#include "stats/filters/filter_sample.h"
#include "stats/filters/output_names.h"
#include "stats/view_tables.h"

namespace {

// Carries out one smoothing request on a series: the options, or a dialog when they do not
// suffice, become a smoothing model, the output series is made ready, the fit runs, and the
// results go into that series and a table. SmoothRun holds the state between the steps;
// ParseOptions must come before Run, which calls Prepare itself. A method number is the position
// of its letter in kMethodLetters and also indexes kMethodNames, so both lists must keep one
// order. Later steps and the cleanup go by the pending error.
const char kMethodLetters[] = "SNMAD";
const char* const kMethodNames[] = {"Single Exponential", "Holt-Winters No Seasonal",
                                    "Holt-Winters Multiplicative Seasonal", "Holt-Winters Additive Seasonal",
                                    "Double Exponential"};
const char* const kParameterNames[] = {"Alpha", "Beta", "Gamma"};

// A negative value stands for a parameter to be estimated and shows as E, which DialogParameter
// turns back into -1, so an untouched field keeps its meaning. Numbers carry three decimals:
// 0.12345 goes out as 0.123 and is read back as that.
std::string ParameterText(double value) {
    if (value < 0) return "E";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// A dialog parameter: a number from 0 to 1 is taken, anything else is
// estimated.
double DialogParameter(const std::string& text) {
    vstring value(text.c_str());
    value.Trim();
    if (!value.IsNumber()) return -1;
    const double x = value.ParseNumber();
    return x >= 0 && x <= 1 ? x : -1;
}

// The cycle of a text: a number strictly between 1 and 1000 gives its
// integer part, any other number error 825; other text changes nothing.
bool ReadCycle(const vstring& text, int* cycle) {
    vstring value(text);
    value.Trim();
    if (value.IsEmpty() || !value.IsNumber()) return true;
    const double x = value.ParseNumber();
    if (!(x > 1 && x < 1000)) {
        SetErrorWithChars(kErrorErrorIn, "", "number of cycles: argument must be between 1 and 1000");
        return false;
    }
    *cycle = static_cast<int>(x);
    return true;
}

// The parameters in use are always the first ones of alpha, beta, gamma, so a count is enough for
// the loops over three-element arrays: 2 means alpha and beta.
int ParameterCount(int method) {
    if (method == kSmoothHoltWinters) return 2;
    if (method == kSmoothMultiplicative || method == kSmoothAdditive) return 3;
    return 1;
}

// The status bar's line of a pass: "Alpha=0.1000  Beta=0.2000".
void ShowSmoothingParameters(const double* parameters, int count) {
    static const char* const kNames[3] = {"Alpha", "Beta", "Gamma"};
    std::string line;
    for (int p = 0; p < count; ++p) {
        char value[64];
        std::snprintf(value, sizeof value, "%s=%.4f", kNames[p], parameters[p]);
        if (!line.empty()) line += "  ";
        line += value;
    }
    ShowStatusText(line.c_str());
}

// The source is borrowed and must outlive the run. Copying is off because two copies could each
// delete the same output series after an error.
class SmoothRun {
public:
    explicit SmoothRun(series& source) : source_(source) {}
    ~SmoothRun() {
        // A run that fails takes back the output series it made.
        if (ErrorPending() && created_ && output_) delete output_;
    }
    SmoothRun(const SmoothRun&) = delete;
    SmoothRun& operator=(const SmoothRun&) = delete;

    bool ParseOptions(const OptionList& options, const vstring& arguments);
    void Prepare();
    viewObject* Run();

private:
    viewObject* MakeTable();
    std::string HistoryText() const;

    series& source_;
    series* output_ = nullptr;
    // True only for a series made by this run, which keeps the destructor from deleting one that
    // was there before.
    bool created_ = false;
    SmoothingModel model_;
    vstring outputName_{"SMOOTHED"};
    std::string sampleText_;  // the estimation sample; empty: the current one
    FilterSample estimation_;
    SmoothingFit fit_;
};

// Options are the method letter and then up to three parameters; arguments are the output name and
// then the cycle. A missing or unknown letter or a missing name leads to the dialog, which starts
// from what was read so far. Cancelling it returns false without setting an error here.
bool SmoothRun::ParseOptions(const OptionList& options, const vstring& arguments) {
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return false;
    int cycle = range->GetSeasonalFrequency();
    // A frequency of 12 is kept as the default cycle, but one below 2 offers no season and is
    // replaced by 5.
    if (cycle < 2) cycle = 5;
    bool needDialog = options.count == 0;
    if (!needDialog) {
        const vstring& first = options.items[0];
        // strchr also matches the terminating zero of the list, so *found is tested as well. The
        // letter M is found at position 2 and gives method 2.
        const char* found = first.Length() == 1 ? std::strchr(kMethodLetters, first.c_str()[0]) : nullptr;
        if (found && *found) model_.method = static_cast<int>(found - kMethodLetters);
        else needDialog = true;
    }
    command words(arguments);
    words.SetCursor(0);
    vstring name(words.NextWord());
    if (name.IsEmpty()) needDialog = true;
    else outputName_ = name;
    if (!ReadCycle(words.NextWord(), &cycle)) return false;
    double* given[3] = {&model_.alpha, &model_.beta, &model_.gamma};
    // Parameter p stands at option p + 1, behind the method letter: three options can set alpha
    // and beta, while gamma keeps the model's default. Text that is not a number keeps the default
    // too.
    for (int p = 0; p < 3; ++p) {
        if (p + 1 >= options.count) break;
        const vstring& text = options.items[p + 1];
        if (!text.IsNumber()) continue;
        const double value = text.ParseNumber();
        if (value >= 0 && value < 1) *given[p] = value;
    }
    if (needDialog) {
        if (!CanShowDialog() || !HasDialog("SERIES_SMOOTH")) {
            SetError(kErrorIncompleteInBatch);
            return false;
        }
        SmoothDialogRecord record;
        record.method = model_.method;
        record.alpha = ParameterText(model_.alpha);
        record.beta = ParameterText(model_.beta);
        record.gamma = ParameterText(model_.gamma);
        record.outputName = outputName_.c_str();
        if (record.outputName == "SMOOTHED")
            record.outputName = std::string(source_.GetNameText().c_str()).substr(0, 6) + "SM";
        record.cycle = std::to_string(cycle);
        record.sampleText = SampleTextOf(*range).c_str();
        if (RunDialog("SERIES_SMOOTH", record) != kDialogOk) return false;
        outputName_ = record.outputName.c_str();
        sampleText_ = record.sampleText;
        if (!ReadCycle(vstring(record.cycle.c_str()), &cycle)) return false;
        model_.method = record.method >= 0 && record.method <= kSmoothDouble ? record.method : kSmoothHoltWinters;
        model_.alpha = DialogParameter(record.alpha);
        model_.beta = DialogParameter(record.beta);
        model_.gamma = DialogParameter(record.gamma);
    }
    // Zero marks a method without seasonals; MakeTable then leaves out the seasonal block.
    model_.cycle = model_.method == kSmoothMultiplicative || model_.method == kSmoothAdditive ? cycle : 0;
    outputName_.MakeUpperAll();
    return true;
}

// Name and sample are checked before the output is touched, so a refused name or a short sample
// neither blanks an existing series nor adds a new one.
void SmoothRun::Prepare() {
    if (ErrorPending()) return;
    nobject* found = FindPageObject(outputName_.c_str(), 0);
    // An error left by the lookup is dropped, since the output need not exist yet; if it stayed
    // pending, the check after CheckOutputName would end the run.
    if (ErrorPending()) ClearError();
    if (found == &source_) {
        SetError(kErrorSameDestination);
        return;
    }
    CheckOutputName(outputName_, kTypeSeries, &source_);
    if (ErrorPending()) return;
    if (!PrepareFilterSample(source_, sampleText_.c_str(), true, estimation_)) return;
    if (estimation_.first < 0 || estimation_.Count() < 4) {
        if (estimation_.hadGaps)
            SetErrorWithChars(kErrorInsufficientObservations, "", " - Procedure requires continuous sample");
        else SetError(kErrorInsufficientObservations);
        return;
    }
    if (auto* existing = dynamic_cast<series*>(found)) {
        output_ = existing;
        // Old values are wiped because Run writes only from the first estimation observation on.
        output_->Fill(NA);
        return;
    }
    auto made = std::make_unique<series>(kSeriesStored);
    if (ErrorPending()) return;
    if (!made->Rename(outputName_.c_str(), 1, 1)) {
        if (!ErrorPending()) SetErrorWithText(kErrorIllegalName, outputName_, EmptyVString());
        return;
    }
    // Up to here the unique_ptr deletes the series on an early return; from here the destructor
    // does it if an error is pending.
    output_ = made.release();
    created_ = true;
}

// The run as lower-case command text, built from the requested parameters and not the fitted ones.
// Series GDP, method N, both parameters estimated and output GDPSM give "gdp.smooth(n,e,e) gdpsm".
std::string SmoothRun::HistoryText() const {
    vstring name(source_.GetNameText());
    std::string text(name.c_str());
    if (!text.empty()) text += ".";
    text += "smooth(";
    text += kMethodLetters[model_.method];
    const double given[3] = {model_.alpha, model_.beta, model_.gamma};
    for (int p = 0; p < ParameterCount(model_.method); ++p) {
        text += ",";
        text += given[p] > 0 ? FormatValue(given[p], "g.12").c_str() : "E";
    }
    text += ") ";
    text += outputName_.c_str();
    vstring lower(text.c_str());
    lower.ToLower();
    return lower.c_str();
}

viewObject* SmoothRun::Run() {
    Prepare();
    if (ErrorPending()) return nullptr;
    const int pageEnd = source_.Count() - 1;
    // Observations between the end of the sample and the end of the page: with 100 on the page the
    // last index is 99, so a sample ending at 89 gives 10.
    const int ahead = pageEnd - estimation_.last;
    const bool status = StatusOutputOn();
    if (status) model_.showParameters = ShowSmoothingParameters;
    const bool fitted = FitExponentialSmoothing(model_, estimation_.values, ahead, fit_);
    model_.showParameters = nullptr;
    if (status) ClearStatusText();
    if (!fitted) {
        // A fit that stops without an error counts as a user break. Setting the error also lets
        // the destructor remove a series made by this run.
        if (!ErrorPending()) SetError(kErrorUserBreak);
        return nullptr;
    }
    for (size_t k = 0; k < fit_.fitted.size(); ++k)
        output_->SetValue(estimation_.first + static_cast<int>(k), fit_.fitted[k]);
    output_->RecalculateDependents(0, true);
    output_->RecordModification(HistoryText().c_str(), sampleText_.empty() ? nullptr : sampleText_.c_str());
    if (ErrorPending()) return nullptr;
    return MakeTable();
}

viewObject* SmoothRun::MakeTable() {
    const int s = model_.cycle;
    auto table = std::make_unique<ActiveDenseTable>(5, s + 20, 100, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 120);
    table->SetColumnWidth(1, 90);
    table->SetColumnWidth(2, 100);
    table->SetColumnWidth(3, 80);
    int row = 0;
    table->AddSampleHeader(SampleTextOf(*estimation_.range), estimation_.Count(), row, 0);
    auto label = [&](const char* head, const vstring& value) {
        vstring text(head);
        text.Append(value);
        table->SetTextAndFlags(0, row++, text, 0);
    };
    label("Method: ", vstring(kMethodNames[model_.method]));
    label("Original Series: ", source_.GetNameText());
    label("Forecast Series: ", outputName_);
    table->SetRowRule(row++);
    const double best[3] = {fit_.alpha, fit_.beta, fit_.gamma};
    for (int p = 0; p < ParameterCount(model_.method); ++p, ++row) {
        if (p == 0) table->SetTextCharsAndFlags(0, row, "Parameters:", 0);
        table->SetTextCharsAndFlags(1, row, kParameterNames[p], 0);
        table->SetNumberSpecAndFlags(4, row, best[p], 9.4, kCellRight);
    }
    const int n = estimation_.Count();
    table->SetTextCharsAndFlags(0, row, "Sum of Squared Residuals", 0);
    // The mean squared error is scaled back to a sum: 40 observations with a mean of 0.25 give 10,
    // and a root mean squared error of 0.5.
    table->SetNumberSpecAndFlags(4, row++, n * fit_.mse, -9.0, kCellRight);
    table->SetTextCharsAndFlags(0, row, "Root Mean Squared Error", 0);
    table->SetNumberSpecAndFlags(4, row++, std::sqrt(fit_.mse), -9.0, kCellRight);
    table->SetRowRule(row++);
    double level = fit_.endLevel, trend = fit_.endTrend;
    // For double smoothing the two end values are those of the once and the twice smoothed series,
    // converted here to level and trend. With alpha 0.5, end values 10 and 8 give r = 1, a level
    // of 2 * 10 - 8 = 12 and a trend of 2.
    if (model_.method == kSmoothDouble) {
        const double r = fit_.alpha / (1 - fit_.alpha);
        level = 2 * fit_.endLevel - fit_.endTrend;
        trend = r * (fit_.endLevel - fit_.endTrend);
    }
    table->SetTextCharsAndFlags(0, row, "End of Period Levels:", 0);
    table->SetTextCharsAndFlags(2, row, "Mean", 0);
    table->SetNumberSpecAndFlags(4, row++, level, -9.0, kCellRight);
    if (model_.method != kSmoothSingle) {
        table->SetTextCharsAndFlags(2, row, "Trend", 0);
        table->SetNumberSpecAndFlags(4, row++, trend, -9.0, kCellRight);
    }
    if (s > 0) {
        table->SetTextCharsAndFlags(2, row, "Seasonals:", 0);
        // Lists the seasonals of the last s observations, which are stored s places further on
        // than the observation's own index. With n = 20 and s = 4, k runs from 16 to 19 and reads
        // entries 20 to 23.
        for (int k = n - s; k < n; ++k, ++row) {
            if (k < 0) continue;
            table->SetTextAndFlags(3, row, estimation_.range->FormatObsLabel(estimation_.first + k), kCellRight);
            table->SetNumberSpecAndFlags(4, row, fit_.seasonals[static_cast<size_t>(k + s)], -9.0, kCellRight);
        }
    }
    table->SetRowRule(row++);
    table->HideRowsFrom(row);
    return ErrorPending() ? nullptr : table.release();
}

}  // namespace

viewObject* SmoothSeries(series& source, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    SmoothRun run(source);
    if (!run.ParseOptions(options, arguments)) return nullptr;
    return run.Run();
}
