// The panel unit-root statistics: Levin-Lin-Chu, Breitung,
// Im-Pesaran-Shin, the Fisher combinations of ADF and Phillips-Perron
// p-values, Hadri, and the summary of the unit-root tests.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "estimation/panel/unit_root/panel_root_support.h"
#include "estimation/panel/unit_root/panel_unit_root.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/normal_family.h"
#include "stats/unit_root/least_squares.h"
#include "stats/unit_root/long_run_variance.h"
#include "stats/unit_root/unit_root_test.h"

namespace {

// The columns of the Dickey-Fuller type regressions of one cross-section:
// the (d+1)-th difference, the lagged d-th difference, the deterministic
// terms (trend from 0 at the span's start) and p lagged differences, over
// the included rows where all exist.
struct RootColumns {
    // Entry r of dy, of level and of each regressor belongs to the same observation, the one
    // numbered rows[r].
    std::vector<double> dy, level;
    std::vector<std::vector<double>> regressors;  // deterministic terms, then lags
    // Positions in the section's full span, not counts from 0. Gaps show as jumps, and
    // CorrectedLongRunVariance relies on them to put residuals back at their dates.
    std::vector<int> rows;
};

// Expects p to be zero or more, which holds because TakeCrossSection filters out negative lags
// first. With d = 0, p = 2 and no missing values the first row is t = 3, since the difference at t
// - 2 needs the value at t - 3.
RootColumns BuildColumns(const PanelCrossSection& section, int d, int terms, int p) {
    RootColumns out;
    out.regressors.resize(static_cast<size_t>(terms + p));
    const std::vector<double>& x = section.values;
    for (int t = 0; t < static_cast<int>(x.size()); ++t) {
        // Only the row's own date has to be in the sample; the lagged level and lagged differences
        // may reach back to values before it.
        if (!section.inSample[static_cast<size_t>(t)]) continue;
        const double dy = DifferenceAt(x, t, d + 1);
        const double level = t >= 1 ? DifferenceAt(x, t - 1, d) : NA;
        if (IsNA(dy) || IsNA(level)) continue;
        bool complete = true;
        std::vector<double> lags(static_cast<size_t>(p));
        // Lags are collected in a scratch vector first, so a row with a missing lag is dropped
        // whole and the columns stay equally long.
        for (int j = 1; j <= p && complete; ++j) {
            lags[static_cast<size_t>(j - 1)] = t >= j ? DifferenceAt(x, t - j, d + 1) : NA;
            complete = !IsNA(lags[static_cast<size_t>(j - 1)]);
        }
        if (!complete) continue;
        out.dy.push_back(dy);
        out.level.push_back(level);
        if (terms >= 1) out.regressors[0].push_back(1.0);
        // The trend is the position in the span, so it keeps counting across dropped rows.
        if (terms >= 2) out.regressors[1].push_back(t);
        for (int j = 0; j < p; ++j) out.regressors[static_cast<size_t>(terms + j)].push_back(lags[static_cast<size_t>(j)]);
        out.rows.push_back(t);
    }
    return out;
}

// Removes the mean (code 1) or the least-squares line in the observation
// index (code 2) from the values at the rows; error 400 for another code.
bool RemoveDeterministics(int code, std::vector<double>& x, const std::vector<int>& rows) {
    const double n = static_cast<double>(x.size());
    // An empty vector returns here, before any division by n.
    if (code == 0 || x.empty()) return true;
    if (code == 1) {
        double mean = 0;
        for (double v : x) mean += v;
        mean /= n;
        for (double& v : x) v -= mean;
        return true;
    }
    if (code == 2) {
        double st = 0, sx = 0, stt = 0, stx = 0;
        for (size_t r = 0; r < x.size(); ++r) {
            const double t = rows[r];
            st += t;
            sx += x[r];
            stt += t * t;
            stx += t * x[r];
        }
        // Ordinary slope from the running sums. For rows 1, 2, 3 and values 2, 4, 6 the sums are
        // st = 6, sx = 12, stt = 14, stx = 28, which gives (28 - 24) / (14 - 12) = 2 and an
        // intercept of 0.
        const double slope = (stx - sx * st / n) / (stt - st * st / n);
        const double intercept = (sx - slope * st) / n;
        for (size_t r = 0; r < x.size(); ++r) x[r] -= intercept + slope * rows[r];
        return true;
    }
    SetError(kErrorNotYetImplemented);
    return false;
}

// Only fills in the single-series test from the run's options; the caller still has to call Run()
// and then check both the pending error and the statistics for NA.
UnitRootTest MakeTest(const PanelCrossSection& section, const PanelUnitRootData& run, int i, int type, int kernel,
                      int method) {
    UnitRootTest test;
    test.testType = type;
    test.values = section.values;
    test.inSample = section.inSample;
    test.differences = run.differences;
    test.exogenous = run.deterministic;
    test.criterion = run.criterion;
    test.lag = run.lag[static_cast<size_t>(i)];
    test.maxLag = run.maxLag[static_cast<size_t>(i)];
    test.minLag = 0;
    test.bandwidth = run.bandwidth[static_cast<size_t>(i)];
    test.spectralMethod = kernel;
    test.bandwidthMethod = method;
    test.seriesName = section.label;
    return test;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The progress of one test; in a summary the five tests share one run from
// 0 to 100%, each starting where the one before its place ends.
PanelProgress TestProgress(const PanelUnitRootData& run, const char* text, int place) {
    // With 10 usable cross-sections the scale is 50 steps, and the test at place 2 starts at step
    // 20.
    if (run.summaryRun) return PanelProgress("Panel unit root test ... ", 5.0 * run.usable, place * run.usable);
    return PanelProgress(text, run.usable);
}

}  // namespace

// Regresses y on X and returns the residuals. With keep, the fitted part of the first `from`
// columns is added back, so only the effect of the later columns is removed although the
// coefficients were estimated jointly; `from` must not exceed the number of columns. Returns false
// if the fit fails.
bool Residualize(const std::vector<double>& y, const std::vector<std::vector<double>>& X, int from, bool keep,
                 std::vector<double>& out, double* ssr) {
    // Without regressors the series is its own residual, so no fit is attempted.
    if (X.empty()) {
        out = y;
        if (ssr) {
            *ssr = 0;
            for (double v : y) *ssr += v * v;
        }
        return true;
    }
    LeastSquaresFit fit;
    if (!FitLeastSquares(y, X, fit)) return false;
    // The sum of squares belongs to the full regression, also when keep puts some of the fitted
    // part back into out.
    if (ssr) *ssr = fit.ssr;
    out = fit.residuals;
    if (keep)
        for (int c = 0; c < from; ++c)
            for (size_t r = 0; r < out.size(); ++r) out[r] += fit.coefficients[static_cast<size_t>(c)] * X[static_cast<size_t>(c)][r];
    return true;
}

// Spreads the residuals over the full span, with NA where a date has none, so that autocovariances
// pair values by true distance in time and not by position in a compacted list. A negative
// bandwidth asks for automatic selection, and the chosen value is handed back through the
// reference. Returns NA if the selection fails.
double CorrectedLongRunVariance(const std::vector<double>& residuals, const std::vector<int>& rows, size_t span,
                                int correction, double& bandwidth, int kernel, int method) {
    std::vector<double> e(span, NA);
    for (size_t r = 0; r < rows.size(); ++r) e[static_cast<size_t>(rows[r])] = residuals[r];
    const int T = static_cast<int>(rows.size());
    if (bandwidth < 0) {
        const double chosen = AutomaticBandwidth(e, T, kernel, method);
        if (ErrorPending() || IsNA(chosen)) return NA;
        bandwidth = chosen;
    }
    // The correction takes the degrees of freedom used by the deterministic terms off the
    // observation count.
    return KernelLongRunVariance(e, T - correction, bandwidth, kernel);
}


// Hands out the next result with its values reset to NA, so a test fills in just what it has and
// the rest reads as not available. There are seven slots; once they are used up, further calls
// reuse the last one.
PanelRootResult& PanelUnitRootData::NextSlot(int code) {
    PanelRootResult& slot = results[resultCount < 7 ? resultCount : 6];
    if (resultCount < 7) ++resultCount;
    slot.code = code;
    for (double& v : slot.values) v = NA;
    return slot;
}

// Decides whether a test goes on after a cross-section. True means continue, with no error
// pending; false means stop, with the error left for the caller. Near-singular,
// too-few-observations and internal errors merely drop the cross-section from an unbalanced run;
// in a balanced run they end the test.
bool PanelUnitRootData::HandleCrossSectionError(int& used, int i) {
    if (!ErrorPending()) return true;
    const int code = ErrorCode();
    if (!balanced && (code == kErrorNearSingular || code == kErrorInsufficientObservations || code == kErrorInternal)) {
        // The negative lag outlives this test: in a summary, TakeCrossSection skips the same
        // cross-section in the tests that follow.
        lag[static_cast<size_t>(i)] = -1;
        --used;
        ClearError();
        return true;
    }
    // A user break is passed on without naming a cross-section, as it says nothing about the data.
    if (code != kErrorUserBreak) {
        SetPendingErrorDetail("in unit root test at series/cross section " + sections[static_cast<size_t>(i)].label);
    }
    return false;
}

// Returns 1 to use the cross-section, 0 to skip it and -1 to stop the test. A negative lag marks
// one that cannot be used. On a skip the caller's count goes down, which works because each test
// starts `used` at N() and subtracts.
int PanelUnitRootData::TakeCrossSection(int i, int& used) {
    if (lag[static_cast<size_t>(i)] < 0) {
        // A balanced run needs every cross-section.
        if (balanced) {
            SetErrorWithChars(kErrorInsufficientObservations, "",
                              ("in unit root test for cross section " + sections[static_cast<size_t>(i)].label).c_str());
            return -1;
        }
        --used;
        return 0;
    }
    // Messages are handled once per cross-section taken, which is the point where a long run can
    // be interrupted.
    return PumpMessages() ? -1 : 1;
}

// `extra` is the caller's own reason to give up, such as too few pooled observations; either
// condition raises the error. Callers run this before dividing by `used` or by pooled sums.
bool PanelUnitRootData::CheckEnoughCrossSections(int used, bool extra) {
    if (used >= 1 && !extra) return true;
    SetErrorWithChars(kErrorInsufficientObservations, "", "encountered in UROOT");
    return false;
}

// firstCount starts at -1 and takes the first count seen. Counts of 40, 40, 38 clear
// equalObservations at the third, and nothing here sets it again.
void PanelUnitRootData::NoteObservations(int count, int& firstCount) {
    if (firstCount < 0) firstCount = count;
    else if (count != firstCount) equalObservations = false;
}

// Removes deterministic terms and lags from the difference and the lagged level of each
// cross-section, scales both by its residual deviation, pools them in one regression without
// intercept, and corrects the pooled t-statistic with tabulated mean and deviation factors.
bool PanelUnitRootData::RunLevinLinChu() {
    if (ErrorPending()) return false;
    PanelProgress progress = TestProgress(*this, "LLC test ... ", 0);
    int processed = 0;
    int used = N(), firstCount = -1;
    long long NT = 0;
    double X = 0, Y = 0, S = 0;
    std::vector<double> pooledE, pooledV;
    // NextSlot is called only after the loop, so the index of the coming result is taken now to
    // file the bandwidths under it; bandwidthRecord holds seven entries per cross-section.
    const int slot = resultCount;
    for (int i = 0; i < N(); ++i) {
        const size_t at = static_cast<size_t>(i);
        const int take = TakeCrossSection(i, used);
        if (take < 0) return false;
        if (take == 0) continue;
        if (processed % 5 == 0) progress.Report(processed);
        ++processed;
        const PanelCrossSection& section = sections[at];
        const RootColumns columns = BuildColumns(section, differences, deterministic, lag[at]);
        const int T = static_cast<int>(columns.rows.size());
        std::vector<double> e, v;
        double ssrE = 0;
        // The short-circuit order matters: the regressions run only when there are more rows than
        // regressors.
        bool ok = T > static_cast<int>(columns.regressors.size()) &&
                  Residualize(columns.dy, columns.regressors, 0, false, e, &ssrE) &&
                  Residualize(columns.level, columns.regressors, 0, false, v, nullptr);
        if (!ok && !ErrorPending()) SetError(kErrorInsufficientObservations);
        double sigma2e = NA, sigma2y = NA, delta = NA;
        // A difference fitted perfectly by its lags and deterministic terms leaves nothing to
        // scale by, and ssrE is a divisor further down.
        if (ok && ssrE / T < 1e-100) {
            SetError(kErrorInternal);
            ok = false;
        }
        if (ok) {
            double ev = 0, vv = 0;
            for (int r = 0; r < T; ++r) {
                ev += e[static_cast<size_t>(r)] * v[static_cast<size_t>(r)];
                vv += v[static_cast<size_t>(r)] * v[static_cast<size_t>(r)];
            }
            delta = ev / vv;
            // Catches a lagged level that the regressors explain completely: vv is then 0 and the
            // quotient is infinite or not a number.
            if (!std::isfinite(delta)) {
                SetError(kErrorNearSingular);
                ok = false;
            }
            double ssr = 0;
            for (int r = 0; ok && r < T; ++r) {
                const double u = e[static_cast<size_t>(r)] - delta * v[static_cast<size_t>(r)];
                ssr += u * u;
            }
            // The same degenerate case, measured relative to ssrE: the lagged level explains
            // practically everything that was left, so sigma would be close to 0.
            if (ok && ssr / ssrE < 1e-10) {
                SetError(kErrorInternal);
                ok = false;
            }
            // `match` switches the divisor. With ssr = 50 and T = 51 the variance is 1 with it and
            // about 0.98 without.
            if (ok) sigma2e = match ? ssr / (T - 1) : ssr / T;
        }
        if (ok) {
            // The long-run variance of the difference without its
            // deterministic terms, over the cross-section's sample.
            std::vector<double> w;
            std::vector<int> rows;
            // Lags play no part in this selection, so it can hold more rows than the regression,
            // which loses rows at the start to its lagged differences.
            for (int t = 0; t < static_cast<int>(section.values.size()); ++t) {
                if (!section.inSample[static_cast<size_t>(t)]) continue;
                const double dy = DifferenceAt(section.values, t, differences + 1);
                if (IsNA(dy)) continue;
                w.push_back(dy);
                rows.push_back(t);
            }
            // A copy, because the variance routine overwrites a negative value with the bandwidth
            // it chose. The request in bandwidth[at] must survive for later tests of a summary.
            double b = bandwidth[at];
            ok = RemoveDeterministics(deterministic, w, rows);
            if (ok) sigma2y = CorrectedLongRunVariance(w, rows, section.values.size(), deterministic, b, kernel,
                                                       bandwidthMethod == 0 ? 2 : bandwidthMethod);
            bandwidthRecord[at * 7 + static_cast<size_t>(slot)] = b;
            // Written as !(sigma2y > 0) so that a value that is not a number fails too; the square
            // root below needs a positive variance.
            if (ok && !ErrorPending() && (IsNA(sigma2y) || !(sigma2y > 0) || IsNA(b))) SetError(kErrorNearSingular);
            ok = ok && !ErrorPending();
            if (ok) Row(i, 5) = b;
        }
        if (!ok) {
            if (!HandleCrossSectionError(used, i)) return false;
            continue;
        }
        const double sigma = std::sqrt(sigma2e);
        double Xi = 0, Yi = 0;
        for (int r = 0; r < T; ++r) {
            const double en = e[static_cast<size_t>(r)] / sigma, vn = v[static_cast<size_t>(r)] / sigma;
            pooledE.push_back(en);
            pooledV.push_back(vn);
            Xi += vn * vn;
            Yi += vn * en;
        }
        NT += T;
        X += Xi;
        Y += Yi;
        // Sums the ratio of long-run to short-run deviation; the adjustment of the t-statistic
        // uses this sum, not its average.
        S += std::sqrt(sigma2y) / sigma;
        // Column 5 already holds the bandwidth, so it is read back here before the loop rewrites
        // the row.
        const double row[7] = {delta, sigma2e, sigma2y, static_cast<double>(lag[at]), static_cast<double>(maxLag[at]),
                               Row(i, 5), static_cast<double>(T)};
        for (int c = 0; c < 7; ++c) Row(i, c) = row[c];
        NoteLag(lag[at]);
        NoteObservations(T, firstCount);
    }
    if (!CheckEnoughCrossSections(used, NT < 2)) return false;
    const double delta = Y / X;
    double sigma2 = 0;
    for (size_t r = 0; r < pooledE.size(); ++r) {
        const double u = pooledE[r] - delta * pooledV[r];
        sigma2 += u * u;
    }
    sigma2 /= static_cast<double>(NT);
    const double tDelta = delta / std::sqrt(sigma2 / X);
    // Average observations per cross-section, rounded down: 205 over 4 gives 51.
    const int Ttilde = static_cast<int>(NT / used);
    double mu = NA, sig = NA;
    LlcAdjustmentFactors(deterministic, Ttilde, &mu, &sig);
    // With mu = 0 and sig = 1 this equals tDelta, since Y / sqrt(sigma2 * X) is the same as (Y /
    // X) / sqrt(sigma2 / X). The factors shift and rescale it towards a standard normal.
    const double tStar = (Y - Ttilde * mu * S) / (sig * std::sqrt(sigma2 * X));
    PanelRootResult& result = NextSlot(kPanelRootLlc);
    result.values[0] = tStar;
    result.values[1] = NormalCdf(tStar, 0);
    result.values[5] = used;
    result.values[6] = static_cast<double>(NT);
    const double pooled[7] = {delta, tDelta, std::sqrt(sigma2), mu, sig, NA, static_cast<double>(NT)};
    // Row N(), after the last cross-section, holds the pooled figures.
    for (int c = 0; c < 7; ++c) Row(N(), c) = pooled[c];
    return true;
}

// Transforms differences and levels so that the trend drops out without being estimated by a
// regression, then pools them. The resulting t-statistic needs no adjustment factors.
bool PanelUnitRootData::RunBreitung() {
    if (ErrorPending()) return false;
    // The test applies only with a constant and trend. Otherwise it succeeds without taking a
    // result slot, which lets the summary call it unconditionally.
    if (deterministic != 2) return true;
    PanelProgress progress = TestProgress(*this, "Breitung test ... ", 1);
    int processed = 0;
    int used = N(), firstCount = -1;
    double K = 0, L = 0;
    std::vector<double> pooledE, pooledV;
    for (int i = 0; i < N(); ++i) {
        const size_t at = static_cast<size_t>(i);
        const int take = TakeCrossSection(i, used);
        if (take < 0) return false;
        if (take == 0) continue;
        if (processed % 5 == 0) progress.Report(processed);
        ++processed;
        const RootColumns columns = BuildColumns(sections[at], differences, 2, lag[at]);
        const int T = static_cast<int>(columns.rows.size());
        std::vector<double> e, v;
        double ssr = 0;
        // Only the lag terms come out; the deterministic part stays in
        // for the transformations below.
        bool ok = T > static_cast<int>(columns.regressors.size()) + 1 &&
                  Residualize(columns.dy, columns.regressors, 2, true, e, &ssr) &&
                  Residualize(columns.level, columns.regressors, 2, true, v, nullptr);
        if (!ok && !ErrorPending()) SetError(kErrorInsufficientObservations);
        if (ok && !(ssr > 0)) {
            SetError(kErrorNearSingular);
            ok = false;
        }
        if (!ok) {
            if (!HandleCrossSectionError(used, i)) return false;
            continue;
        }
        // Uses the residual variance of the full regression, not that of e, which still contains
        // constant and trend.
        const double s = std::sqrt(ssr / (T - 1));
        double sumE = 0;
        for (double value : e) sumE += value;
        // Average scaled difference, which estimates the drift per observation.
        const double m = sumE / (T * s);
        std::vector<double> eStar(static_cast<size_t>(T), NA), vStar(static_cast<size_t>(T));
        // Going backwards, R is the sum of the scaled differences after row r and k their number,
        // so each value is compared with the mean of its successors. Scaled values 1, 2, 6 give
        // sqrt(1/2) * (2 - 6) = -2.83 for the second and sqrt(2/3) * (1 - 4) = -2.45 for the
        // first. The last has no successor and stays NA.
        double R = e[static_cast<size_t>(T - 1)] / s;
        int k = 1;
        for (int r = T - 2; r >= 0; --r) {
            const double scaled = e[static_cast<size_t>(r)] / s;
            eStar[static_cast<size_t>(r)] = std::sqrt(k / (k + 1.0)) * (scaled - R / k);
            R += scaled;
            ++k;
        }
        // Subtracts the starting level and r steps of drift, so the first entry is 0. Scaled
        // levels 5, 6, 8 with m = 1 become 0, 0, 1.
        for (int r = 0; r < T; ++r) vStar[static_cast<size_t>(r)] = v[static_cast<size_t>(r)] / s - v[0] / s - r * m;
        for (int r = 0; r < T; ++r) {
            // Drops the last row, so a cross-section adds T - 1 pairs and P is smaller than the
            // sum of the T.
            if (IsNA(eStar[static_cast<size_t>(r)])) continue;
            pooledE.push_back(eStar[static_cast<size_t>(r)]);
            pooledV.push_back(vStar[static_cast<size_t>(r)]);
            K += vStar[static_cast<size_t>(r)] * eStar[static_cast<size_t>(r)];
            L += vStar[static_cast<size_t>(r)] * vStar[static_cast<size_t>(r)];
        }
        Row(i, 0) = s;
        Row(i, 1) = lag[at];
        Row(i, 2) = maxLag[at];
        Row(i, 3) = T;
        NoteLag(lag[at]);
        NoteObservations(T, firstCount);
    }
    const long long P = static_cast<long long>(pooledE.size());
    if (!CheckEnoughCrossSections(used, P < 2)) return false;
    const double delta = K / L;
    double sigma2 = 0;
    for (size_t r = 0; r < pooledE.size(); ++r) {
        const double u = pooledE[r] - delta * pooledV[r];
        sigma2 += u * u;
    }
    // One degree of freedom goes to delta; the check for P < 2 above keeps the divisor positive.
    sigma2 /= static_cast<double>(P - 1);
    const double se = std::sqrt(sigma2 / L);
    const double t = delta / se;
    PanelRootResult& result = NextSlot(kPanelRootBreitung);
    result.values[0] = t;
    result.values[1] = NormalCdf(t, 0);
    result.values[5] = used;
    result.values[6] = static_cast<double>(P);
    Row(N(), 0) = delta;
    Row(N(), 1) = t;
    Row(N(), 2) = se;
    Row(N(), 3) = static_cast<double>(P);
    return true;
}

// Runs a separate augmented Dickey-Fuller test per cross-section and standardizes the sum of the
// t-statistics with the expected values and variances looked up for each T and lag.
bool PanelUnitRootData::RunImPesaranShin() {
    if (ErrorPending()) return false;
    PanelProgress progress = TestProgress(*this, "IPS test ... ", 2);
    int processed = 0;
    int used = N(), skipped = 0, firstCount = -1;
    double sumT = 0, sumE = 0, sumV = 0;
    long long total = 0;
    bool allLagsZero = true;
    const bool trend = deterministic == 2;
    for (int i = 0; i < N(); ++i) {
        const size_t at = static_cast<size_t>(i);
        const int take = TakeCrossSection(i, used);
        if (take < 0) return false;
        if (take == 0) continue;
        if (processed % 5 == 0) progress.Report(processed);
        ++processed;
        UnitRootTest test = MakeTest(sections[at], *this, i, kUrootAdf, 2, 2);
        test.Run();
        // A missing statistic without an error is turned into one, so that it takes the same path
        // as a failed test.
        if (!ErrorPending() && IsNA(test.statistics[0])) SetError(kErrorNearSingular);
        if (ErrorPending()) {
            if (!HandleCrossSectionError(used, i)) return false;
            continue;
        }
        const int T = test.observations;
        // In a summary a cross-section this short is left out of this test alone: it is counted in
        // `skipped`, its lag stays as it is, and the Fisher tests can still use it. Outside a
        // summary it counts as an error.
        if (T <= 3) {
            if (summaryRun) {
                ++skipped;
                continue;
            }
            SetError(kErrorInsufficientObservations);
            if (!HandleCrossSectionError(used, i)) return false;
            continue;
        }
        // Taken from the finished test, not from lag[at], so the moments match the regression that
        // was run.
        const int p = test.lag;
        double E = NA, V = NA;
        if (!IpsMomentsLookup(T, p, trend, &E, &V)) {
            if (!HandleCrossSectionError(used, i)) return false;
            continue;
        }
        sumT += test.statistics[0];
        sumE += E;
        sumV += V;
        total += T;
        if (p != 0) allLagsZero = false;
        // Flags thin combinations of sample and lag. With T = 22 a lag of 5 passes, while a lag of
        // 6 sets the warning.
        if (p > 8 || T < 10 || (p > 5 && T < 25) || (p > 4 && T < 20)) ipsCoverageWarning = true;
        const double row[7] = {test.statistics[0], summaryRun ? NA : test.statistics[2], E, V,
                               static_cast<double>(p), static_cast<double>(maxLag[at]), static_cast<double>(T)};
        for (int c = 0; c < 7; ++c) Row(i, c) = row[c];
        NoteLag(p);
        NoteObservations(T, firstCount);
    }
    if (!CheckEnoughCrossSections(used - skipped, total == 0)) return false;
    const int n = used - skipped;
    // Equal to sqrt(n) * (mean t - mean E) / sqrt(mean V). For n = 4, sumT = -10, sumE = -6 and
    // sumV = 4 both forms give -2.
    const double W = (sumT - sumE) / std::sqrt(sumV);
    PanelRootResult& result = NextSlot(kPanelRootIpsW);
    result.values[0] = W;
    result.values[1] = NormalCdf(W, 0);
    result.values[5] = n;
    result.values[6] = static_cast<double>(total);
    Row(N(), 0) = sumT / n;
    Row(N(), 2) = sumE / n;
    Row(N(), 3) = sumV / n;
    // The critical values of the average t-statistic assume no lagged differences, hence the check
    // on the lags; `match` or showTstat requests the figure regardless.
    if ((allLagsZero && !summaryRun && n > 4) || match || showTstat) {
        PanelRootResult& tbar = NextSlot(kPanelRootIpsTbar);
        tbar.values[0] = sumT / n;
        // The table is entered with the average sample rounded down; the 1, 5 and 10 percent
        // values go to entries 2 to 4.
        const int Tbar = static_cast<int>(total / n);
        for (int level = 0; level < 3; ++level)
            tbar.values[2 + level] = IpsTbarCriticalValue(Tbar, n, trend, level == 0 ? 1 : level == 1 ? 5 : 10);
        tbar.values[5] = n;
        tbar.values[6] = static_cast<double>(total);
        tbarShown = true;
        showTstat = true;
    }
    return true;
}

// Here stationarity is the null hypothesis. Each cross-section gives the scaled sum of squared
// partial sums of its residuals, and large values speak against the null.
bool PanelUnitRootData::RunHadri() {
    if (ErrorPending()) return false;
    PanelProgress progress = TestProgress(*this, "Hardri test ... ", 0);
    int processed = 0;
    int used = N(), firstCount = -1;
    double sumEta = 0, sumRatio = 0, sumF = 0;
    long long total = 0;
    const int slot = resultCount;
    for (int i = 0; i < N(); ++i) {
        const size_t at = static_cast<size_t>(i);
        const int take = TakeCrossSection(i, used);
        if (take < 0) return false;
        if (take == 0) continue;
        if (processed % 5 == 0) progress.Report(processed);
        ++processed;
        const PanelCrossSection& section = sections[at];
        // The d-th difference on the deterministic terms: residuals u,
        // eta = sum of squared partial sums / T^2.
        std::vector<double> y;
        std::vector<std::vector<double>> X(static_cast<size_t>(deterministic));
        std::vector<int> rows;
        for (int t = 0; t < static_cast<int>(section.values.size()); ++t) {
            if (!section.inSample[static_cast<size_t>(t)]) continue;
            const double z = DifferenceAt(section.values, t, differences);
            if (IsNA(z)) continue;
            y.push_back(z);
            if (deterministic >= 1) X[0].push_back(1.0);
            if (deterministic >= 2) X[1].push_back(t);
            rows.push_back(t);
        }
        const int T = static_cast<int>(rows.size());
        std::vector<double> u;
        bool ok = T > deterministic && Residualize(y, X, 0, false, u, nullptr);
        if (!ok && !ErrorPending()) SetError(kErrorInsufficientObservations);
        double eta = 0, f = NA, b = bandwidth[at];
        if (ok) {
            double partial = 0;
            // Residuals 1, -2, 1 have partial sums 1, -1, 0, whose squares add to 2; divided by 9,
            // eta is 0.22.
            for (double value : u) {
                partial += value;
                eta += partial * partial;
            }
            // Converting T before the product keeps the square out of int range, which it would
            // exceed from T = 46341 on.
            eta /= static_cast<double>(T) * T;
            f = CorrectedLongRunVariance(u, rows, section.values.size(), deterministic == 1 ? 1 : 2, b, kernel,
                                         bandwidthMethod == 0 ? 2 : bandwidthMethod);
            if (!ErrorPending() && (IsNA(f) || !(f > 0) || IsNA(b))) SetError(kErrorNearSingular);
            ok = !ErrorPending();
        }
        if (!ok) {
            if (!HandleCrossSectionError(used, i)) return false;
            continue;
        }
        bandwidthRecord[at * 7 + static_cast<size_t>(slot)] = b;
        sumEta += eta;
        sumRatio += eta / f;
        sumF += f;
        total += T;
        Row(i, 0) = eta / f;
        Row(i, 1) = f;
        Row(i, 2) = b;
        Row(i, 3) = T;
        NoteObservations(T, firstCount);
    }
    if (!CheckEnoughCrossSections(used, false)) return false;
    // LM1 divides by a variance common to the panel, LM2 lets each cross-section have its own.
    // With eta 1 and 2 and f 5 and 20, LM1 is 3 / 25 = 0.12 and LM2 is (0.2 + 0.1) / 2 = 0.15.
    const double LM1 = sumEta / sumF, LM2 = sumRatio / used;
    // Limiting mean and variance of the statistic under the null, for a constant and trend or for
    // a constant alone.
    const double xi = deterministic == 2 ? 1.0 / 15 : 1.0 / 6;
    const double zeta2 = deterministic == 2 ? 11.0 / 6300 : 1.0 / 45;
    const double scale = std::sqrt(used / zeta2);
    PanelRootResult& homo = NextSlot(kPanelRootHadri);
    homo.values[0] = scale * (LM1 - xi);
    // The flag is 1 where the other tests pass 0, because this test rejects for large values and
    // they reject for small ones.
    homo.values[1] = NormalCdf(homo.values[0], 1);
    homo.values[5] = used;
    homo.values[6] = static_cast<double>(total);
    PanelRootResult& hetero = NextSlot(kPanelRootHadriHetero);
    hetero.values[0] = scale * (LM2 - xi);
    hetero.values[1] = NormalCdf(hetero.values[0], 1);
    return true;
}

// Combines the p-values of separate unit-root tests. Whether these are Dickey-Fuller or
// Phillips-Perron tests comes from testCode, not from an argument, so testCode must be set before
// the call. The inverse-normal result is added only with withChoi outside a summary.
bool PanelUnitRootData::RunFisher(bool withChoi, bool summaryMode) {
    if (ErrorPending()) return false;
    const bool adf = testCode == kPanelRootFisherAdf;
    PanelProgress progress = TestProgress(*this, adf ? "Fisher ADF test ... " : "Fisher PP test ... ", adf ? 3 : 4);
    int processed = 0;
    int used = N(), firstCount = -1;
    double logSum = 0, normalSum = 0;
    long long total = 0;
    const int slot = resultCount;
    for (int i = 0; i < N(); ++i) {
        const size_t at = static_cast<size_t>(i);
        const int take = TakeCrossSection(i, used);
        if (take < 0) return false;
        if (take == 0) continue;
        if (processed % 5 == 0) progress.Report(processed);
        ++processed;
        UnitRootTest test = MakeTest(sections[at], *this, i, adf ? kUrootAdf : kUrootPp, kernel,
                                     bandwidthMethod == 0 ? 2 : bandwidthMethod);
        test.Run();
        if (!adf && !ErrorPending() && IsNA(test.bandwidth)) SetError(kErrorNearSingular);
        if (!ErrorPending() && IsNA(test.statistics[2])) SetError(kErrorNearSingular);
        if (ErrorPending()) {
            if (!HandleCrossSectionError(used, i)) return false;
            continue;
        }
        const double p = test.statistics[2];
        total += test.observations;
        Row(i, 0) = p;
        if (adf) {
            Row(i, 1) = test.lag;
            Row(i, 2) = maxLag[at];
            Row(i, 3) = test.observations;
            NoteLag(test.lag);
        } else {
            // Written twice because the chi-square result and the inverse-normal result that can
            // follow it occupy neighbouring slots.
            bandwidthRecord[at * 7 + static_cast<size_t>(slot)] = test.bandwidth;
            bandwidthRecord[at * 7 + static_cast<size_t>(slot) + 1] = test.bandwidth;
            Row(i, 1) = test.bandwidth;
            Row(i, 2) = test.observations;
        }
        // A p-value of 0 makes the log sum minus infinity; 1 makes the
        // inverse-normal sum plus infinity.
        logSum += p > 0 ? std::log(p) : -kInfinity;
        const double q = NormalQuantile(p);
        if (IsNA(q)) {
            // The quantile of 0 or 1 is not finite, and that is handled here, so its error must
            // not stop the test. A user break stays pending.
            if (ErrorPending() && ErrorCode() != kErrorUserBreak) ClearError();
            normalSum += p >= 1 ? kInfinity : -kInfinity;
        } else {
            normalSum += q;
        }
        NoteObservations(test.observations, firstCount);
    }
    if (!CheckEnoughCrossSections(used, false)) return false;
    fisherRan = true;
    // P-values 0.05 and 0.20 have logs adding to -4.61, so the statistic is 9.21, with two degrees
    // of freedom per cross-section, here 4.
    const double chi2 = -2 * logSum;
    PanelRootResult& fisher = NextSlot(adf ? kPanelRootFisherAdf : kPanelRootFisherPp);
    fisher.values[0] = chi2;
    // An infinite statistic gets no p-value, and the summary then does not count it as a computed
    // result.
    fisher.values[1] = std::isinf(chi2) ? NA : ChiSquareProb(chi2, 2.0 * used);
    fisher.values[5] = used;
    fisher.values[6] = static_cast<double>(total);
    if (withChoi && !summaryMode) {
        const double Z = normalSum / std::sqrt(static_cast<double>(used));
        PanelRootResult& choi = NextSlot(adf ? kPanelRootChoiAdf : kPanelRootChoiPp);
        choi.values[0] = Z;
        choi.values[1] = std::isinf(Z) ? NA : NormalCdf(Z, 0);
        choi.values[5] = used;
        choi.values[6] = static_cast<double>(total);
    }
    return true;
}

// Runs the one test named by testCode, or for the summary those that suit the deterministic terms
// and lags. The summary succeeds if at least one result has a p-value.
bool PanelUnitRootData::RunTests() {
    if (ErrorPending()) return false;
    shownTest = testCode;
    switch (testCode) {
        case kPanelRootLlc: return RunLevinLinChu();
        case kPanelRootBreitung: return RunBreitung();
        case kPanelRootIps: return RunImPesaranShin();
        case kPanelRootHadri: return RunHadri();
        case kPanelRootFisherAdf:
        case kPanelRootFisherPp: return RunFisher(true, false);
        case kPanelRootHarrisTzavalis: return true;
        case kPanelRootSummary: break;
        default: SetError(kErrorInternal); return false;
    }
    // Must be set before the tests start, as it changes their progress scale, the handling of
    // short samples and whether the average t-statistic appears.
    summaryRun = true;
    // Errors 15 and 29 end only the test that raised them.
    auto next = [](bool) {
        if (!ErrorPending()) return true;
        const int code = ErrorCode();
        if (code == kErrorNearSingular || code == kErrorInsufficientObservations) {
            ClearError();
            return true;
        }
        return false;
    };
    const bool common = individual == 0 && deterministic != 0;
    if (lagTestsPossible) {
        if (individual || deterministic == 0) {
            if (!next(RunLevinLinChu())) return false;
            if (!next(RunBreitung())) return false;
        }
        // The moments behind this test are looked up for a constant or a constant and trend, so it
        // is not run without deterministic terms.
        if (individual && deterministic != 0 && !next(RunImPesaranShin())) return false;
    }
    if (!common) {
        if (lagTestsPossible) {
            // RunFisher reads testCode, so it is switched for the call and put back before any
            // return, leaving the object marked as a summary.
            testCode = kPanelRootFisherAdf;
            const bool ok = next(RunFisher(false, true));
            testCode = kPanelRootSummary;
            if (!ok) return false;
        }
        // Phillips-Perron corrects for serial correlation through a long-run variance instead of
        // lagged differences, so it does not depend on lagTestsPossible.
        testCode = kPanelRootFisherPp;
        const bool ok = next(RunFisher(false, true));
        testCode = kPanelRootSummary;
        if (!ok) return false;
    }
    bool any = false;
    // A code of 0 marks a slot not handed out, and values[1] is the p-value.
    for (const PanelRootResult& result : results)
        if (result.code != 0 && !IsNA(result.values[1])) any = true;
    if (!any) {
        SetErrorWithChars(kErrorPlain, "", "unable to compute any results with the selected options");
        return false;
    }
    return true;
}
