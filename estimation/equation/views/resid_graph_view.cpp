// The equation's side of its residual graphs: the residuals of the asked kind, the actual values and the estimation sample.
#include "estimation/equation/views/resid_graph_view.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/samples/sample.h"
#include "data/samples/vsample.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/views/resid_table.h"
#include "graph/kinds/resid_graph.h"
#include "workfile/pages/workfile.h"

namespace {

// Feeds a ResidGraph from one equation. The graph asks for a kind of residual, and GetResidSeries
// gets the ordinary residuals and actuals from ResidualsAndActuals, lets ResidualsOfKind replace
// the residuals when another kind is wanted, and cuts both to the span of the estimation sample.
// Failures come back as false, so a caller must check the result before using the data.
class EquationResidSource : public ResidGraphSource {
public:
    explicit EquationResidSource(Equation& equation) : equation_(equation) {}

    bool GetResidSeries(int* kind, ResidGraphData* data) override;
    // Statistic 4 of the stored estimates serves as the standard error; without estimates the
    // answer is NA rather than an error.
    double RegressionStandardError() override {
        return equation_.estimates ? equation_.estimates->statistics.GetStat(4) : NA;
    }
    bool OmitResidualBands(bool standardized) override { return equation_.OmitResidualBands(standardized); }
    int EstimationMethod() override { return equation_.coarseMethod; }
    std::string EquationName() override { return equation_.HasName() ? equation_.GetNameChars() : ""; }

private:
    // The residuals of the kind by page observation; the kind becomes the
    // one delivered. False with the error pending.
    bool ResidualsOfKind(int* kind, std::vector<double>& residuals);

    Equation& equation_;
};

// On entry residuals holds the ordinary residuals, which some branches transform in place and
// others overwrite. Binary, count, ordered and censored equations go to the handler whatever the
// kind; for the remaining methods only the standardized kind changes anything.
bool EquationResidSource::ResidualsOfKind(int* kind, std::vector<double>& residuals) {
    const int method = equation_.coarseMethod;
    const bool choice = method == kMethodBinary || method == kMethodCount || method == kMethodOrdered;
    if (choice || method == kMethodCensored) {
        // Ordered models have only their generalized residuals.
        if (method == kMethodOrdered) *kind = kResidKindGeneralized;
        EqHandler handler(equation_);
        if (ErrorPending()) return false;
        return choice ? handler.ComputeChoiceResiduals(residuals, *kind) : handler.CensoredResiduals(residuals, *kind);
    }
    if (*kind != kResidKindStandardized) return true;
    if (method == kMethodArch) {
        // An ARCH equation's residuals are standardized by their own
        // conditional standard deviation, e / sqrt(h).
        std::vector<double> variance;
        EqHandler handler(equation_);
        if (ErrorPending() || !handler.ComputeArchSeries(&variance, &residuals, nullptr)) return false;
        // An observation without a usable variance becomes NA, which also keeps the square root
        // and the division valid. With e = 3 and h = 4 the result is 1.5; with h = 0 it is NA.
        for (size_t t = 0; t < residuals.size(); ++t) {
            const double h = t < variance.size() ? variance[t] : NA;
            residuals[t] = IsMissing(residuals[t]) || IsMissing(h) || h <= 0 ? NA : residuals[t] / std::sqrt(h);
        }
        return true;
    }
    return StandardizeResiduals(equation_, residuals);
}

bool EquationResidSource::GetResidSeries(int* kind, ResidGraphData* data) {
    if (ErrorPending()) return false;
    if (!equation_.estimated || !equation_.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    std::vector<double> residuals, actual;
    if (!ResidualsAndActuals(equation_, residuals, actual)) return false;
    std::vector<double> shown;
    // Ordered models enter here even for the ordinary kind, because ResidualsOfKind must switch
    // them to generalized residuals and report that through kind.
    if (*kind != kResidKindOrdinary || equation_.coarseMethod == kMethodOrdered) {
        shown = residuals;
        if (!ResidualsOfKind(kind, shown)) return false;
        residuals = std::move(shown);
    }
    // The sample text stored with the estimates takes precedence over the equation's own; if both
    // are empty, the page's current sample is copied.
    const std::string& used =
        equation_.estimates->sampleText.empty() ? equation_.sampleText : equation_.estimates->sampleText;
    std::unique_ptr<sample> range(used.empty() ? new sample(*page->pageSample) : new sample(page, used.c_str()));
    if (ErrorPending()) return false;
    // The shorter of the two lengths bounds the scan, so first and last are valid indexes into
    // residuals.
    const int count = static_cast<int>(std::min(residuals.size(), static_cast<size_t>(page->ObservationCount())));
    // Both are page observation indexes, and -1 means that no included observation has been found.
    // If observations 3, 4 and 6 are included, first is 3, last is 6 and the span is 4.
    int first = -1, last = -1;
    for (int t = 0; t < count; ++t)
        if (range->IsIncluded(t)) {
            if (first < 0) first = t;
            last = t;
        }
    if (first < 0) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    const size_t span = static_cast<size_t>(last - first + 1);
    data->residual.assign(span, NA);
    data->actual.assign(span, NA);
    data->sample.included.assign(span, 0);
    // Gaps inside the span keep their place, so position j always stands for page observation
    // first + j. In the example above the flags become 1, 1, 0, 1. The actual values may be
    // shorter than the residuals, hence the separate bound.
    for (size_t j = 0; j < span; ++j) {
        const size_t t = static_cast<size_t>(first) + j;
        data->residual[j] = residuals[t];
        data->actual[j] = t < actual.size() ? actual[t] : NA;
        data->sample.included[j] = range->IsIncluded(static_cast<long long>(t)) ? 1 : 0;
    }
    // Dated pages label the axis by date, a panel's stacked observations by
    // their cross-section and date.
    if (equation_.IsPanel()) {
        data->labelPage = page;
        data->firstObservation = first;
    } else {
        sample dated(page, -1, nullptr);
        data->frequency = dated.frequency;
        data->dateRange =
            std::make_shared<vsample>(dated.frequency, dated.GetPeriodStart(first), dated.GetPeriodDate(last, true));
    }
    return !ErrorPending();
}

}  // namespace

// Estimates are checked here so that no graph is built without them; the source checks again each
// time it is asked for data. The graph owns the source, and the caller takes over the released
// graph.
viewObject* MakeResidualGraph(Equation& equation, int mode) {
    if (ErrorPending()) return nullptr;
    if (!equation.estimated || !equation.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    auto graph = std::make_unique<ResidGraph>(std::make_unique<EquationResidSource>(equation), mode);
    if (ErrorPending()) return nullptr;
    return graph.release();
}
