// The residual correlogram of an equation, through the correlogram table of
// the statistics library.
#include "estimation/equation/views/residual_correlogram.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/arma/arma_struct.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/method_codes.h"
#include "graph/kinds/hist_graph.h"
#include "stats/correlogram.h"
#include "stats/correlogram_dialog_records.h"
#include "stats/ident_table.h"
#include "stats/statistical_views.h"
#include "workfile/pages/workfile.h"

namespace {

// The sample of the rows the estimates used, or null with the error set.
std::unique_ptr<sample> EstimationRange(Equation& equation, workfile& page) {
    // The residuals are missing outside the estimation sample, so its text
    // (the span of the rows the estimates used, as adjusted for lags) gives
    // the header and the observations.
    const std::string& used =
        equation.estimates->sampleText.empty() ? equation.sampleText : equation.estimates->sampleText;
    std::unique_ptr<sample> range(used.empty() ? new sample(*page.pageSample) : new sample(&page, used.c_str()));
    if (ErrorPending()) return nullptr;
    return range;
}

}  // namespace

bool AskResidualCorrelogramLags(Equation& equation) {
    if (ErrorPending() || !HasDialog("LagSpec") || !equation.estimated || !equation.estimates) return true;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return true;
    std::unique_ptr<sample> range = EstimationRange(equation, *page);
    if (!range) return true;
    const int defaultLags = DefaultCorrelogramLags(range->MaxIncludedPerSection());
    const int stored = equation.GetFlagByte(kEquationCorrelogramLagByte);
    LagTextRecord record;
    record.text = std::to_string(stored != 0 ? stored : defaultLags);
    record.limit = 4;
    if (RunDialog("LagSpec", record) != kDialogOk) return false;
    equation.SetFlagByte(kEquationCorrelogramLagByte, StoredLagCount(LagTextValue(record.text), defaultLags));
    return true;
}

namespace {

// The residuals the views show over the page (NA off the estimation rows):
// an ARCH equation's standardized ones, e / sqrt(h), which standardized
// says; the ordinary ones otherwise. armaTerms counts the AR and MA
// coefficients. False with the error pending.
bool ResidualsForViews(Equation& equation, std::vector<double>& residuals, bool& standardized, int& armaTerms) {
    standardized = false;
    armaTerms = 0;
    EqHandler handler(equation);
    if (ErrorPending()) return false;
    if (equation.coarseMethod == kMethodArch) {
        std::vector<double> variance;
        if (!handler.ComputeArchSeries(&variance, &residuals, nullptr)) return false;
        for (size_t t = 0; t < residuals.size(); ++t) {
            const double h = t < variance.size() ? variance[t] : NA;
            residuals[t] = IsMissing(residuals[t]) || IsMissing(h) || h <= 0 ? NA : residuals[t] / std::sqrt(h);
        }
        standardized = true;
        return true;
    }
    if (!handler.ComputeResiduals(residuals)) return false;
    // The Q-statistics of ARMA innovations lose one degree of freedom for
    // each estimated AR and MA coefficient.
    if (handler.HasArmaTerms()) {
        std::unique_ptr<ARMAstruct> arma = handler.BuildArmaStruct();
        if (ErrorPending() || !arma) return false;
        armaTerms = arma->TotalCoefficients();
    }
    return true;
}

// An unnamed work series of the values, null with the error pending.
std::unique_ptr<series> WorkSeries(const std::vector<double>& values) {
    auto work = std::make_unique<series>(kSeriesStored);
    if (ErrorPending()) return nullptr;
    for (size_t t = 0; t < values.size(); ++t) work->SetValue(static_cast<int>(t), values[t]);
    return work;
}

workfile* ActivePage(Equation& equation) {
    if (ErrorPending()) return nullptr;
    if (!equation.estimated || !equation.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    if (equation.IsPanel()) {
        SetError(kErrorNotForPanelEquations);
        return nullptr;
    }
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) SetError(kErrorNoWorkfile);
    return page;
}

}  // namespace

viewObject* MakeResidualCorrelogram(Equation& equation, bool squared) {
    workfile* page = ActivePage(equation);
    if (!page) return nullptr;
    std::vector<double> residuals;
    bool standardized = false;
    int armaTerms = 0;
    if (!ResidualsForViews(equation, residuals, standardized, armaTerms)) return nullptr;
    if (squared)
        for (double& e : residuals)
            if (!IsMissing(e)) e *= e;
    // The group releases the work series with itself.
    std::unique_ptr<series> work = WorkSeries(residuals);
    if (!work) return nullptr;
    std::string name = standardized ? "Standardized Residuals" : "Residuals";
    if (squared) name += " Squared";
    series_list group(1);
    group.AddSeries(work.release(), 0, true, -1, true, "RESID");
    std::unique_ptr<sample> range = EstimationRange(equation, *page);
    if (!range) return nullptr;
    const std::string title = "Correlogram of " + name;
    return IdentTable::Make(group, equation.GetFlagByte(kEquationCorrelogramLagByte), 0, *range, armaTerms,
                            title.c_str());
}

viewObject* MakeResidualHistogram(Equation& equation) {
    workfile* page = ActivePage(equation);
    if (!page) return nullptr;
    std::vector<double> residuals;
    bool standardized = false;
    int armaTerms = 0;
    if (!ResidualsForViews(equation, residuals, standardized, armaTerms)) return nullptr;
    std::unique_ptr<series> work = WorkSeries(residuals);
    if (!work) return nullptr;
    work->SetNameText(standardized ? "Standardized Residuals" : "Residuals");
    std::unique_ptr<sample> range = EstimationRange(equation, *page);
    if (!range) return nullptr;
    // The graph keeps nothing of the series: it is built whole here.
    std::unique_ptr<HistGraph> graph = std::make_unique<HistGraph>(work.get(), range.get());
    if (ErrorPending()) return nullptr;
    return graph.release();
}
