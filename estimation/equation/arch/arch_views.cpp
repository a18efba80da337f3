// The conditional-variance view of an ARCH equation: its conditional
// standard deviation or variance as a line graph over the estimation
// sample, with the component model's permanent and transitory parts, and
// MAKEGARCH, which stores them as series.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/dialog_host.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/series/series.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/arch/arch_likelihood.h"
#include "estimation/equation/arch/garch_dialog_records.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kLeftAxis = 0, kRightAxis = 1;

}  // namespace

Graph* Equation::ShowConditionalVariance(bool standardDeviation) {
    if (ErrorPending()) return nullptr;
    if (coarseMethod != kMethodArch) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    std::vector<double> variance, permanent;
    {
        EqHandler handler(*this);
        if (ErrorPending() || !handler.ComputeArchSeries(&variance, nullptr, &permanent)) return nullptr;
    }
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    int first = -1, last = -1;
    for (int t = 0; t < static_cast<int>(variance.size()); ++t)
        if (!IsMissing(variance[static_cast<size_t>(t)])) {
            if (first < 0) first = t;
            last = t;
        }
    if (!page || first < 0) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    const int span = last - first + 1;
    bool component = false;
    for (int t = first; t <= last; ++t) component = component || !IsMissing(permanent[static_cast<size_t>(t)]);
    // The standard deviation form takes square roots; a negative permanent
    // component has none.
    std::vector<double> shown(static_cast<size_t>(span)), lasting(static_cast<size_t>(span)), passing(lasting);
    for (int i = 0; i < span; ++i) {
        const double h = variance[static_cast<size_t>(first + i)], q = permanent[static_cast<size_t>(first + i)];
        if (standardDeviation) {
            const double sq = IsMissing(q) || q < 0 ? NA : std::sqrt(q);
            shown[static_cast<size_t>(i)] = IsMissing(h) || h < 0 ? NA : std::sqrt(h);
            lasting[static_cast<size_t>(i)] = sq;
            passing[static_cast<size_t>(i)] = IsMissing(sq) || IsMissing(shown[static_cast<size_t>(i)]) ? NA : shown[static_cast<size_t>(i)] - sq;
        } else {
            shown[static_cast<size_t>(i)] = h;
            lasting[static_cast<size_t>(i)] = q;
            passing[static_cast<size_t>(i)] = IsMissing(h) || IsMissing(q) ? NA : h - q;
        }
    }
    GraphSampleMask mask;
    mask.included.assign(static_cast<size_t>(span), 1);
    std::vector<const double*> columns{shown.data()};
    if (component) {
        columns.push_back(lasting.data());
        columns.push_back(passing.data());
    }
    auto graph = std::make_unique<Graph>(nullptr);
    GraphLayer* layer = graph->AddDataLayers(kLayerLine, 0, columns, span, &mask);
    if (!layer || ErrorPending()) return nullptr;
    sample dated(page, -1, nullptr);
    layer->frequency = dated.frequency;
    layer->dateRange =
        std::make_shared<vsample>(dated.frequency, dated.GetPeriodStart(first), dated.GetPeriodDate(last, true));
    if (component) {
        // The variance and the permanent component on the right axis, the
        // transitory one about zero on the left.
        layer->SetSeriesAxis(0, kRightAxis);
        layer->SetSeriesAxis(1, kRightAxis);
    }
    graph->PrepareLayers();
    const char* names[3] = {standardDeviation ? "Conditional standard deviation" : "Conditional variance",
                            "Permanent component", "Transitory component"};
    for (size_t k = 0; k < columns.size(); ++k)
        if (GraphElementStyle* style = graph->GetElement(static_cast<int>(k))) style->name = names[k];
    if (component) graph->AddLine(kLeftAxis, 0.0, -1, 0, 0.5);
    if (ErrorPending()) return nullptr;
    return graph.release();
}

series* Equation::MakeConditionalVariance(const std::string& arguments) {
    // "name @ permanent": the text after "@ " names the component model's
    // permanent component; a text that begins with it names no variance.
    const std::string text = TrimmedBlanks(arguments);
    const size_t marker = (" " + text + " ").find(" @ ");
    const std::string before = marker == std::string::npos ? text : text.substr(0, marker);
    const std::string after = marker == std::string::npos ? std::string() : TrimmedBlanks(text.substr(std::min(text.size(), marker + 1)));
    std::string name, permanentName;
    if (!after.empty()) {
        const std::vector<std::string> words = SplitLabelWords(after);
        if (!words.empty()) permanentName = UpperAscii(words[0]);
    }
    const bool nameGiven = !TrimmedBlanks(before).empty();
    if (nameGiven || permanentName.empty())
        if (!ProcedureSeriesName(before, "GARCH", name)) return nullptr;
    // Only the component model's dialog takes a permanent name.
    ArchSpec spec;
    const bool componentModel = spec.Read(options) && spec.model == 2;
    if (ErrorPending()) return nullptr;
    if (!componentModel) permanentName.clear();
    const bool skip = nameGiven && (!componentModel || !permanentName.empty());
    if (!skip && CanShowDialog() && HasDialog("EQ_MAKEGARCH")) {
        MakeGarchRecord record;
        record.varianceName = name;
        record.permanentName = permanentName;
        record.component = componentModel ? 1 : 0;
        if (RunDialog("EQ_MAKEGARCH", record) != kDialogOk) return nullptr;
        name = UpperAscii(TrimmedBlanks(record.varianceName));
        permanentName = componentModel ? UpperAscii(TrimmedBlanks(record.permanentName)) : std::string();
        if (name.empty() && permanentName.empty()) return nullptr;
    }
    std::vector<double> variance, permanent;
    bool component = false;
    {
        EqHandler handler(*this);
        if (ErrorPending() || !handler.ComputeArchSeries(&variance, nullptr, &permanent)) return nullptr;
        component = std::any_of(permanent.begin(), permanent.end(), [](double v) { return !IsMissing(v); });
    }
    // Each series says what it holds and where it came from.
    const std::string source = HasName() ? std::string(" from equation ") + GetNameChars() : std::string();
    series* made = nullptr;
    series* madePermanent = nullptr;
    if (!name.empty()) {
        made = StoreProcedureSeries(*this, variance, name, "makegarch");
        if (made) made->SetDescription(("Conditional Variance" + source).c_str());
    }
    // Only the component model has a permanent component to store.
    if (component && !permanentName.empty() && !ErrorPending()) {
        madePermanent = StoreProcedureSeries(*this, permanent, permanentName, "makegarch");
        if (madePermanent) madePermanent->SetDescription(("Permanent Conditional Variance" + source).c_str());
    }
    if (ErrorPending()) return nullptr;
    // Typed, the new series opens in a window (the conditional variance
    // when the component model stores both).
    if (CanShowDialog())
        if (series* shown = made ? made : madePermanent) shown->ShowWindow(nullptr, 1);
    return made ? made : madePermanent;
}
