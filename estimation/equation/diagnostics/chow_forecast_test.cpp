// The Chow forecast test: the equation re-estimated on the observations
// before the breakpoint and compared with its own estimates over the whole
// sample, reported through the shared test report.

#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/diagnostics/breakpoint_regimes.h"
#include "estimation/equation/diagnostics/breakpoint_tests.h"
#include "estimation/equation/diagnostics/specification_tests.h"
#include "output/table/dense_table.h"

namespace {

// The constant of the test's log likelihood, as the statistic has always
// been computed: close to, but not exactly, 1 + log 2 pi.
constexpr double kChowForecastLikelihoodConstant = 2.837877;

}  // namespace

DenseTable* TestChowForecast(Equation& eq, const std::string& specification, bool fromMenu) {
    if (ErrorPending()) return nullptr;
    if (eq.IsPanel()) {
        SetError(kErrorNotForPanelEquations);
        return nullptr;
    }
    const int method = eq.coarseMethod;
    if (method == kMethodCensored || method == kMethodOrdered || method == kMethodCount || method == kMethodBinary ||
        method == kMethodQuantile) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    BreakpointSpec spec;
    spec.parseDates = 1;
    spec.forecast = true;
    spec.breakpoints = TrimmedBlanks(specification);
    std::vector<int> breakpoints;
    if (!ReadChowBreakpoints(eq, spec, breakpoints, fromMenu)) return nullptr;
    if (breakpoints.empty()) return nullptr;  // cancelled
    // Only the first breakpoint is tested.
    const int breakpoint = breakpoints.front();
    const std::string word = SplitLabelWords(spec.breakpoints).front();
    SampleRuns runs;
    if (!ReadSampleRuns(eq.sampleText, runs)) return nullptr;
    if (runs.runs.empty()) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    // The test equation keeps the estimation sample's pairs up to the
    // breakpoint and its IF condition, so that both fits select their
    // observations alike.
    const std::string testSample = RegimeSampleText(runs, runs.runs.front().first, breakpoint - 1, "");
    std::unique_ptr<Equation> test = std::make_unique<Equation>();
    {
        ResidSeriesGuard resid;
        SavedCoefficients saved;
        eq.UpdateCoefs(2, &saved);
        const int fine = eq.fineMethod == kMethodStepwise ? kMethodLS : eq.fineMethod;
        std::string instrumentText = eq.instruments ? *eq.instruments : std::string();
        // A weighted equation's weights keep their full-sample scaling, so
        // that both sums of squares are on one scale.
        const EquationOptions options = RegimeOptions(eq);
        test->SetSpecAndEstimate(fine, eq.specification, &options, eq.instruments ? &instrumentText : nullptr,
                                 &testSample);
        Equation::RestoreCoefs(saved);
    }
    if (ErrorPending()) return nullptr;
    if (!test->estimated || !test->estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    int first = 0, last = 0;
    if (!EquationSampleBounds(eq, first, last)) return nullptr;
    const SummaryStatList& full = eq.estimates->statistics;
    const SummaryStatList& before = test->estimates->statistics;
    const int n = static_cast<int>(full.GetStat(16));
    const int nb = static_cast<int>(before.GetStat(16));
    const int nf = n - nb;
    const int k = static_cast<int>(full.GetStat(15));
    const int kb = static_cast<int>(before.GetStat(15));
    const double ssr2 = full.GetStat(17), ssr2b = before.GetStat(17), ssr = full.GetStat(6), ssrb = before.GetStat(6);
    const double logL = full.GetStat(8);
    TestReport report;
    report.statistic1 = IsMissing(ssr2) || IsMissing(ssr2b) || IsMissing(ssr) || IsMissing(ssrb) || nf < 1
                            ? NA
                            : (nb - kb) * (ssr2 - ssr2b) / (nf * ssrb);
    report.statistic2 = IsMissing(logL) || IsMissing(ssrb)
                            ? NA
                            : 2 * (-n / 2.0 * (std::log(ssrb / n) + kChowForecastLikelihoodConstant) - logL);
    report.observations = n;
    report.unrestrictedCount = k + nf;
    report.restrictedCount = k;
    report.appendTestEquation = true;
    report.title = "Chow Forecast Test: Forecast from " + word + " to " + PageObsLabel(last);
    report.label2 = "Log likelihood ratio";
    report.statistic3 = report.statistic4 = NA;
    report.hideUnused = true;
    report.maNote = BreakHasMaNote(eq);
    return ReportTestStatistics(*test, report);
}
