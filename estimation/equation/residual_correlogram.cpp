// The residual correlogram of an equation, through the correlogram table of
// the statistics library.
#include "estimation/equation/residual_correlogram.h"

#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/arma_struct.h"
#include "estimation/equation/equation.h"
#include "estimation/equation/equation_handler.h"
#include "stats/correlogram.h"
#include "stats/correlogram_dialogs.h"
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
    const CorrelogramDialogAccess& dialogs = GetCorrelogramDialogAccess();
    if (ErrorPending() || !dialogs.RunLagDialog || !equation.estimated || !equation.estimates) return true;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return true;
    std::unique_ptr<sample> range = EstimationRange(equation, *page);
    if (!range) return true;
    const int defaultLags = DefaultCorrelogramLags(range->MaxIncludedPerSection());
    const int stored = equation.GetFlagByte(kEquationCorrelogramLagByte);
    std::string lagText = std::to_string(stored != 0 ? stored : defaultLags);
    if (dialogs.RunLagDialog(&lagText, 4) != 1) return false;
    equation.SetFlagByte(kEquationCorrelogramLagByte, StoredLagCount(LagTextValue(lagText), defaultLags));
    return true;
}

viewObject* MakeResidualCorrelogram(Equation& equation) {
    if (ErrorPending()) return nullptr;
    if (!equation.estimated || !equation.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    std::vector<double> residuals;
    // The Q-statistics of ARMA innovations lose one degree of freedom for
    // each estimated AR and MA coefficient.
    int armaTerms = 0;
    {
        EqHandler handler(equation);
        if (ErrorPending() || !handler.ComputeResiduals(residuals)) return nullptr;
        if (handler.HasArmaTerms()) {
            std::unique_ptr<ARMAstruct> arma = handler.BuildArmaStruct();
            if (ErrorPending() || !arma) return nullptr;
            armaTerms = arma->TotalCoefficients();
        }
    }
    // An unnamed work series, released with the group that holds it.
    auto* work = new series(kSeriesStored);
    if (ErrorPending()) {
        delete work;
        return nullptr;
    }
    for (size_t t = 0; t < residuals.size(); ++t) work->SetValue(static_cast<int>(t), residuals[t]);
    series_list group(1);
    group.AddSeries(work, 0, true, -1, true, "RESID");
    std::unique_ptr<sample> range = EstimationRange(equation, *page);
    if (!range) return nullptr;
    return IdentTable::Make(group, equation.GetFlagByte(kEquationCorrelogramLagByte), 0, *range, armaTerms,
                           "Correlogram of Residuals");
}
