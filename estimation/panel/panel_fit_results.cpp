// The fit statistics of a panel or pool run and their summary list.

#include "estimation/panel/panel_fit_results.h"

#include <cmath>

#include "core/numbers/na.h"
#include "estimation/equation/core/information_criteria.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/summary_stats.h"
#include "numerics/sampling/test_statistic_probabilities.h"

namespace {

// The statistic codes of the summary catalogue that a panel fit fills.
enum PanelStatCode {
    // These codes index the local array in StoreSummaryStats, so they are a separate numbering
    // from StatisticIndex: the log likelihood is 8 here but 6 in the statistics array.
    kCodeRSquared = 0,
    kCodeMeanDependent = 1,
    kCodeAdjustedRSquared = 2,
    kCodeSDDependent = 3,
    // ComputeForecast reads this entry back as GetStat(4) for the innovation part of its standard
    // errors, so the number has to stay in step with that call.
    kCodeRegressionSE = 4,
    kCodeAkaike = 5,
    kCodeSumSquaredResiduals = 6,
    kCodeSchwarz = 7,
    kCodeLogLikelihood = 8,
    kCodeHannanQuinn = 9,
    kCodeFStatistic = 10,
    kCodeDurbinWatson = 11,
    kCodeFProbability = 12,
    kCodeJStatistic = 13,
    kCodeCoefficients = 15,
    kCodeObservations = 16,
    kCodeSecondStageSSR = 17,
    kCodeInstrumentRank = 107,
};

}  // namespace

// The coefficient, covariance, effects and inverse-moment members keep their contents; only the
// scalars, the message and the statistics are cleared.
void PanelFitResults::Reset() {
    report = coefficientIterations = weightIterations = ended = converged = 0;
    message.clear();
    k = n = instrumentRank = 0;
    for (double& statistic : statistics) statistic = NA;
}

double PanelFitResults::ResidualVariance() const {
    const double ssr = statistics[kSumSquaredResiduals];
    // A fit with as many coefficients as observations has no degrees of freedom left and gives NA,
    // which RegressionSE passes on.
    if (IsMissing(ssr) || n - k <= 0) return NA;
    return ssr / (n - k);
}

double PanelFitResults::RegressionSE() const {
    const double variance = ResidualVariance();
    return IsMissing(variance) || variance < 0.0 ? NA : std::sqrt(variance);
}

double PanelFitResults::DependentSD() const {
    const double squares = statistics[kDependentTotalSquares];
    if (IsMissing(squares) || n < 2 || squares < 0.0) return NA;
    return std::sqrt(squares / (n - 1));
}

double PanelFitResults::RSquared() const {
    const double total = statistics[kWeightedTotalSquares], ssr = statistics[kSumSquaredResiduals];
    // The negated comparisons also turn a NaN into NA. An SSR of exactly 0 gives NA, not 1, and an
    // SSR above the total gives a negative value that is not clamped.
    if (IsMissing(total) || IsMissing(ssr) || !(total >= 0.0) || !(ssr > 0.0)) return NA;
    return (total - ssr) / total;
}

double PanelFitResults::AdjustedRSquared() const {
    const double total = statistics[kWeightedTotalSquares], ssr = statistics[kSumSquaredResiduals];
    if (IsMissing(total) || IsMissing(ssr) || n < 2 || n - k <= 0) return NA;
    // With total 100, SSR 20, n = 11 and k = 3, a is 10 and s is 2.5, so the result is 0.75 where
    // RSquared gives 0.8.
    const double a = total / (n - 1), s = ssr / (n - k);
    if (a < 0.0 || !(s > 0.0)) return NA;
    return (a - s) / a;
}

void PanelFitResults::StoreSummaryStats(SummaryStatList& list, int method, bool hasConstant, bool primary) const {
    double values[kStatBasicCount];
    // Entries not assigned below reach the list as NA, among them F and J when their conditions
    // fail or primary is false.
    for (double& value : values) value = NA;
    const double logLikelihood = statistics[kLogLikelihood];
    values[kCodeRSquared] = RSquared();
    values[kCodeMeanDependent] = statistics[kDependentMean];
    values[kCodeAdjustedRSquared] = AdjustedRSquared();
    values[kCodeSDDependent] = DependentSD();
    values[kCodeRegressionSE] = RegressionSE();
    values[kCodeSumSquaredResiduals] = statistics[kSumSquaredResiduals];
    values[kCodeLogLikelihood] = logLikelihood;
    if (!IsMissing(logLikelihood) && n > 0) {
        values[kCodeAkaike] = AkaikeCriterion(logLikelihood, k, n);
        values[kCodeSchwarz] = SchwarzCriterion(logLikelihood, k, n);
        values[kCodeHannanQuinn] = HannanQuinnCriterion(logLikelihood, k, n);
    }
    values[kCodeDurbinWatson] = statistics[kDurbinWatson];
    values[kCodeCoefficients] = k;
    values[kCodeObservations] = n;
    values[kCodeSecondStageSSR] = statistics[kFSumSquaredResiduals];
    if (primary) {
        const double total = statistics[kWeightedTotalSquares], fSsr = statistics[kFSumSquaredResiduals];
        const int q = k - 1, r = n - k;
        // The k - 1 numerator degrees of freedom leave out the constant, so a fit on the constant
        // alone (q = 0) has no F-statistic.
        if ((method == kMethodLS || method == kMethodTSLS) && hasConstant && !IsMissing(total) &&
            !IsMissing(fSsr) && fSsr > 0.0 && q > 0 && r > 0) {
            // With total 100, fSsr 20, n = 11 and k = 3, q is 2 and r is 8, so f = 8 * 80 / (20 *
            // 2) = 16.
            const double f = r * (total - fSsr) / (fSsr * q);
            values[kCodeFStatistic] = f;
            values[kCodeFProbability] = IsMissing(f) ? NA : FDistProb(f, q, r);
        }
        if (method == kMethodGMM) values[kCodeJStatistic] = statistics[kInstrumentStatistic];
    }
    list.SetFromArray(values, kStatBasicCount);
    // The rank's code lies far above the others, so it is set singly and not through the array.
    if (primary && (method == kMethodTSLS || method == kMethodGMM))
        list.SetStat(instrumentRank, kCodeInstrumentRank);
}
