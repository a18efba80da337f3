// The panel cointegration statistics: Pedroni's seven, Kao's DF, DF* and
// ADF, and the Fisher combination of individual Johansen tests.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "estimation/panel/unit_root/panel_coint.h"
#include "estimation/panel/unit_root/panel_root_support.h"
#include "estimation/var/johansen/johansen_test.h"
#include "estimation/var/var.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/normal_family.h"
#include "stats/unit_root/least_squares.h"
#include "stats/unit_root/long_run_variance.h"
#include "stats/unit_root/unit_root_test.h"

namespace {

// Stands in for the logarithm of a zero p-value in the Fisher sums; FisherCombine recognises the
// infinite result and sets the probability to 0.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Errors 15 and 29 (and 64 where noted) drop a cross-section from a part
// of a test; a user break and other errors end the run.
bool DropsCrossSection(bool withLog) {
    // Clearing the error is what lets the loop go on with the next section, as later calls would
    // otherwise find it pending. On false nothing is cleared, so the caller can return and the
    // error still reaches the user.
    const int code = ErrorCode();
    if (code == kErrorNearSingular || code == kErrorInsufficientObservations ||
        (withLog && code == kErrorLogNonPositive)) {
        ClearError();
        return true;
    }
    return false;
}

// Turns a mask into the indices of its set rows in ascending order; residuals computed over these
// rows are mapped back through the same list.
std::vector<int> RowsOf(const std::vector<unsigned char>& mask) {
    std::vector<int> rows;
    for (size_t t = 0; t < mask.size(); ++t)
        if (mask[t]) rows.push_back(static_cast<int>(t));
    return rows;
}

// The included rows where every series has its first difference.
std::vector<unsigned char> DifferenceMask(const CointCrossSection& section) {
    std::vector<unsigned char> mask(section.inSample.size(), 0);
    // Row 0 has no predecessor and stays 0. The previous row needs values in all series but need
    // not be in the sample itself, so the first sample row still gets a difference when data exist
    // before it.
    for (size_t t = 1; t < mask.size(); ++t) {
        if (!section.inSample[t]) continue;
        bool ok = true;
        for (const std::vector<double>& x : section.series) ok = ok && !IsNA(x[t]) && !IsNA(x[t - 1]);
        mask[t] = ok ? 1 : 0;
    }
    return mask;
}

// sum x^2 and sum x y over the rows, x the lagged level and y the
// difference of e, with the lags 1..p of the difference partialled out.
bool PooledMoments(const std::vector<double>& e, const std::vector<int>& rows, int p, double* xx, double* xy) {
    // By partialling the lagged differences out of both x and y, xy / xx equals the coefficient of
    // the lagged level in the regression with p lags. The sums are kept apart rather than divided,
    // because the panel statistics add them over the sections first. On false the outputs are not
    // written.
    std::vector<double> x, y;
    std::vector<std::vector<double>> lags(static_cast<size_t>(p));
    for (int t : rows) {
        // Row t uses the levels back to t - p - 1, so with p = 2 the first usable row is 3. Rows
        // with a gap within that reach are left out as a whole, which keeps x, y and the lag
        // columns equally long.
        if (t - p - 1 < 0) continue;
        bool ok = !IsNA(e[static_cast<size_t>(t)]) && !IsNA(e[static_cast<size_t>(t - 1)]);
        for (int j = 1; ok && j <= p; ++j) ok = !IsNA(e[static_cast<size_t>(t - j)]) && !IsNA(e[static_cast<size_t>(t - j - 1)]);
        if (!ok) continue;
        x.push_back(e[static_cast<size_t>(t - 1)]);
        y.push_back(e[static_cast<size_t>(t)] - e[static_cast<size_t>(t - 1)]);
        for (int j = 1; j <= p; ++j) lags[static_cast<size_t>(j - 1)].push_back(e[static_cast<size_t>(t - j)] - e[static_cast<size_t>(t - j - 1)]);
    }
    std::vector<double> vx, vy;
    // With p = 0 there are no columns to remove and the moments are those of the raw lagged level
    // and difference.
    if (!Residualize(x, lags, 0, false, vx, nullptr) || !Residualize(y, lags, 0, false, vy, nullptr)) return false;
    *xx = *xy = 0;
    for (size_t r = 0; r < vx.size(); ++r) {
        *xx += vx[r] * vx[r];
        *xy += vx[r] * vy[r];
    }
    return true;
}

// Pooled least squares without a constant over stacked rows; the
// coefficients, their standard errors, SSR and the count.
struct PooledFit {
    LeastSquaresFit fit;
    bool ok = false;
};

// An information criterion per observation from the Gaussian log likelihood, smaller being better:
// 1 is AIC, 3 is HQ and anything else SIC. For n = 100 and k = 2 the penalties are 0.04, about
// 0.061 and about 0.092. Values are comparable between equations only when these use the same
// observations.
double Criterion(int criterion, double ssr, int n, int k) {
    const double logL = -0.5 * n * (1 + std::log(2 * M_PI) + std::log(ssr / n));
    const double base = -2 * logL / n;
    if (criterion == 1) return base + 2.0 * k / n;
    if (criterion == 3) return base + 2.0 * k * std::log(std::log(static_cast<double>(n))) / n;
    return base + k * std::log(static_cast<double>(n)) / n;
}

}  // namespace

// Works in two passes. The first treats each section alone: cointegrating regression, ADF and PP
// tests on its residuals, and the long-run variance L of the differenced regression. The second
// pools the stored moments into the seven statistics and standardises them. inK marks the sections
// used in the PP-type statistics and inJ those in the ADF ones. It returns false with an error
// pending or when the user interrupts.
bool PanelCointTest::RunPedroni() {
    if (ErrorPending()) return false;
    const int n = N(), terms = RegressionTerms();
    // Sections start outside included but inside both sets; data bring them in, and failures in
    // the loop take them out of the sets. A section that is included but in neither set is what
    // the table reports as dropped.
    included.assign(static_cast<size_t>(n), 0);
    inK.assign(static_cast<size_t>(n), 1);
    inJ.assign(static_cast<size_t>(n), 1);
    obs.assign(static_cast<size_t>(n), 0);
    lag.assign(static_cast<size_t>(n), -1);
    maxLag.assign(static_cast<size_t>(n), -1);
    adfObs.assign(static_cast<size_t>(n), -1);
    ppObs.assign(static_cast<size_t>(n), -1);
    // The moments start at 0, so a section whose long-run variance L was not computed fails the
    // test for L > 0 at the end of the loop.
    for (auto* v : {&adfVariance, &rhoAdf, &ppVariance, &lrv, &rhoPp, &L, &A, &B, &C, &D}) v->assign(static_cast<size_t>(n), 0.0);
    const int maxText = options.GetMaxLag();
    const int userLag = options.GetUserLag();
    const double userBand = options.GetBandwidth();
    // -1 asks the PP run to choose the bandwidth; the value it used is written back later for the
    // table. bwL starts from the same request but belongs to the differenced regression.
    bwPp.assign(static_cast<size_t>(n), options.autoBandwidth ? -1 : userBand);
    bwL = bwPp;
    // A user bandwidth leaves the method at 0, which is mapped to 2 here so that the calls below
    // get one of the two methods.
    const int method = options.bandwidthMethod == 1 ? 1 : 2;
    PanelProgress progress("Pedroni cointegration test: estimating main equation ... ", n);
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (PumpMessages()) return false;
        progress.Report(i);
        const CointCrossSection& section = sections[at];
        maxLag[at] = maxText >= 0 ? maxText : -1;
        lag[at] = options.autoLag ? -1 : userLag;
        const std::vector<int> rows = RowsOf(section.inSample);
        // Without data the section stays out of included, so it appears neither in the listings
        // nor in the dropped counts.
        if (!section.hasData || rows.empty()) {
            inK[at] = inJ[at] = 0;
            continue;
        }
        included[at] = 1;
        obs[at] = static_cast<int>(rows.size());
        // The default maximum lag grows with the sample. With 30 observations and 2 terms it is
        // min(12, 28 / 3) * 0.3^0.25 = 9.33 * 0.74 = 6.9, cut to 6. The condition keeps the result
        // from being computed when the terms use up the observations.
        if (obs[at] > terms && maxLag[at] < 0)
            maxLag[at] = static_cast<int>(std::trunc(std::min(12.0, (obs[at] - terms) / 3.0) * std::pow(obs[at] / 100.0, 0.25)));
        // Too few observations for the regression drop the section from both sets, but it remains
        // included and is listed as dropped.
        if (obs[at] <= terms + 1) {
            inK[at] = inJ[at] = 0;
            continue;
        }
        // A given lag that leaves no room in the sample costs the section its ADF part alone.
        // Automatic selection has lag -1 here and passes.
        if (lag[at] > 0 && lag[at] + terms + 1 >= obs[at]) inJ[at] = 0;
        // The cointegrating regression: the first series on the others and
        // the deterministic terms.
        std::vector<double> y;
        // The deterministic code doubles as the number of deterministic columns: 0 for none, 1 for
        // a constant, 2 for a constant and a trend. The column count relies on this, so a new code
        // has to keep it or change the sizing.
        std::vector<std::vector<double>> X(static_cast<size_t>(SeriesCount() - 1 + options.deterministic));
        for (int t : rows) {
            y.push_back(section.series[0][static_cast<size_t>(t)]);
            size_t c = 0;
            for (int s = 1; s < SeriesCount(); ++s) X[c++].push_back(section.series[static_cast<size_t>(s)][static_cast<size_t>(t)]);
            if (options.deterministic >= 1) X[c++].push_back(1.0);
            // The trend is the row index within the section, not a counter of used rows, so a gap
            // in the sample shows up as a jump in it.
            if (options.deterministic >= 2) X[c++].push_back(t);
        }
        std::vector<double> u;
        if (!Residualize(y, X, 0, false, u, nullptr)) {
            if (!DropsCrossSection(false)) return false;
            inK[at] = inJ[at] = 0;
            continue;
        }
        // The residuals go back to their original rows with NA in between; otherwise lags and
        // differences taken later would join rows on both sides of a gap.
        std::vector<double> e(section.inSample.size(), NA);
        for (size_t r = 0; r < rows.size(); ++r) e[static_cast<size_t>(rows[r])] = u[r];
        UnitRootTest test;
        test.values = e;
        test.inSample = DifferenceMask(section);
        test.differences = 0;
        // No deterministic terms enter the unit root tests, as they were already removed in the
        // cointegrating regression.
        test.exogenous = 0;
        test.criterion = options.criterion;
        test.spectralMethod = options.kernel;
        test.bandwidthMethod = method;
        test.minLag = 0;
        test.seriesName = "PCTMP";
        if (inJ[at]) {
            // ADF and PP each work on their own copy, so the settings and results of one run do
            // not reach the other.
            UnitRootTest adf = test;
            adf.testType = kUrootAdf;
            adf.lag = lag[at];
            adf.maxLag = maxLag[at];
            adf.Run();
            // A run can end without an error and still have no statistic; giving it the
            // near-singular error sends it through the same path that drops the section.
            if (!ErrorPending() && IsNA(adf.statistics[0])) SetError(kErrorNearSingular);
            if (ErrorPending()) {
                if (!DropsCrossSection(false)) return false;
                inJ[at] = 0;
            } else {
                // The lag found by the run replaces the -1 request. PooledMoments below uses this
                // lag and the rows of the final equation, so C and D describe the same regression
                // as the stored variance.
                lag[at] = adf.lag;
                adfObs[at] = adf.observations;
                // The variance divides by the number of observations, without a correction for the
                // estimated coefficients.
                adfVariance[at] = adf.equation.fit.ssr / adf.observations;
                rhoAdf[at] = adf.equation.fit.coefficients[0];
                if (!PooledMoments(e, adf.equation.rows, adf.lag, &C[at], &D[at])) {
                    if (!DropsCrossSection(false)) return false;
                    inJ[at] = 0;
                }
            }
        }
        if (inK[at]) {
            UnitRootTest pp = test;
            pp.testType = kUrootPp;
            pp.bandwidth = bwPp[at];
            pp.Run();
            bool ok = !ErrorPending();
            if (ok) {
                bwPp[at] = pp.bandwidth;
                lrv[at] = pp.longRunVariance;
                ppVariance[at] = pp.residualVariance;
                rhoPp[at] = pp.equation.fit.coefficients[0];
                ppObs[at] = pp.observations;
                // The PP results must be finite in the sense of not NA, and both variances
                // positive, because the statistics divide by lrv and take its square root.
                ok = !IsNA(lrv[at]) && !IsNA(ppVariance[at]) && !IsNA(bwPp[at]) && lrv[at] > 0 && ppVariance[at] > 0;
            } else if (!DropsCrossSection(false)) {
                return false;
            }
            if (ok) {
                // The differenced regression without a constant, and the
                // long-run variance of its residuals.
                const std::vector<int> drows = RowsOf(test.inSample);
                std::vector<double> dy;
                std::vector<std::vector<double>> dX(static_cast<size_t>(SeriesCount() - 1));
                for (int t : drows) {
                    const size_t s = static_cast<size_t>(t);
                    dy.push_back(section.series[0][s] - section.series[0][s - 1]);
                    for (int k = 1; k < SeriesCount(); ++k)
                        dX[static_cast<size_t>(k - 1)].push_back(section.series[static_cast<size_t>(k)][s] - section.series[static_cast<size_t>(k)][s - 1]);
                }
                std::vector<double> w;
                double band = bwL[at];
                if (Residualize(dy, dX, 0, false, w, nullptr))
                    L[at] = CorrectedLongRunVariance(w, drows, section.inSample.size(), 1, band, options.kernel, method);
                bwL[at] = band;
                // The wider rule also accepts the logarithm error as a reason to drop the section.
                // If the regression failed, L is still 0 and the next line takes the section out.
                if (ErrorPending() && !DropsCrossSection(true)) return false;
                if (IsNA(L[at]) || !(L[at] > 0)) ok = false;
            }
            if (ok) {
                double a = 0, p = 0;
                if (!PooledMoments(e, pp.equation.rows, 0, &a, &p)) {
                    if (!DropsCrossSection(false)) return false;
                    ok = false;
                }
                A[at] = a;
                // The product sum is corrected for serial correlation by half the gap between the
                // long-run and the plain residual variance, times the observations plus one. With
                // p = -20, lrv 1.5, variance 1 and 49 observations it becomes -20 - 0.5 * 50 * 0.5
                // = -32.5.
                B[at] = p - (lrv[at] - ppVariance[at]) * (ppObs[at] + 1) * 0.5;
            }
            if (!ok) {
                inK[at] = 0;
                // Resetting L makes the check after this block remove the section from the ADF set
                // as well.
                L[at] = 0;
            }
        }
        // Both families of statistics divide by L, so a section without a positive L can be in
        // neither. As a result the ADF set is a subset of the PP set, which the summation below
        // relies on when it skips sections outside inK before looking at inJ.
        if (!(L[at] > 0)) inK[at] = inJ[at] = 0;
    }
    // No section with data at all is reported as an empty sample; sections that had data but were
    // all dropped lead to the insufficient observations error after the sums.
    if (std::none_of(included.begin(), included.end(), [](int v) { return v != 0; })) {
        SetError(kErrorSampleNoObservations);
        return false;
    }
    // The seven statistics over K (the ADF ones over J).
    ShowStatusText("Pedroni coint test: calculating final statistics ... ");
    int NK = 0, NJ = 0;
    double Tmin = 0;
    bool first = true;
    double sumL = 0, sumAT = 0, sumWT = 0, sumB = 0, sumA = 0, sumBL = 0, sumW = 0, sumS = 0, sumSL = 0;
    double sumD = 0, sumC = 0, sumSa = 0, sumDL = 0, sumCL = 0, sumSaL = 0, groupRho = 0, groupPp = 0, groupAdf = 0;
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (!inK[at]) continue;
        ++NK;
        // The sample length of a section is taken as its PP observations plus one, the row lost to
        // differencing.
        const double T1 = ppObs[at] + 1.0;
        if (first || ppObs[at] < Tmin) Tmin = ppObs[at];
        first = false;
        // Names with L at the end, W and sumWT collect moments already divided by the section's
        // own L; they feed the weighted statistics in column 1, the others the unweighted ones in
        // column 0.
        const double W = A[at] / L[at];
        sumL += L[at];
        sumAT += A[at] / (T1 * T1);
        sumWT += W / (T1 * T1);
        sumB += B[at];
        sumA += A[at];
        sumBL += B[at] / L[at];
        sumW += W;
        sumS += lrv[at];
        sumSL += lrv[at] / L[at];
        // The group statistics add up a ratio per section, so the autoregressive coefficient may
        // differ between sections, whereas the panel statistics form one ratio from the summed
        // moments.
        groupRho += B[at] / A[at];
        groupPp += B[at] / std::sqrt(lrv[at] * A[at]);
        if (!inJ[at]) continue;
        ++NJ;
        sumD += D[at];
        sumC += C[at];
        sumSa += adfVariance[at];
        sumDL += D[at] / L[at];
        sumCL += C[at] / L[at];
        sumSaL += adfVariance[at] / L[at];
        groupAdf += D[at] / std::sqrt(adfVariance[at] * C[at]);
    }
    if (NK == 0) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    // The rho statistics use the shortest section's length for all sections, which matters only in
    // an unbalanced panel.
    const double nk = NK, nj = NJ, Tstar = Tmin + 1;
    double stats[7][2];
    stats[0][0] = (sumL / nk) * std::pow(nk, 1.5) / sumAT;
    stats[0][1] = std::pow(nk, 1.5) / sumWT;
    stats[1][0] = std::sqrt(nk) * Tstar * sumB / sumA;
    stats[1][1] = std::sqrt(nk) * Tstar * sumBL / sumW;
    stats[2][0] = sumB / std::sqrt((sumS / nk) * sumA);
    stats[2][1] = sumBL / std::sqrt((sumSL / nk) * sumW);
    // The ADF statistics are NA when no section is left in the ADF set; the PP-type statistics are
    // still reported then.
    stats[3][0] = NJ ? (sumD / std::sqrt(sumC)) / std::sqrt(sumSa / nj) : NA;
    stats[3][1] = NJ ? (sumDL / std::sqrt(sumCL)) / std::sqrt(sumSaL / nj) : NA;
    stats[4][0] = stats[4][1] = (Tstar / std::sqrt(nk)) * groupRho;
    stats[5][0] = stats[5][1] = groupPp / std::sqrt(nk);
    stats[6][0] = stats[6][1] = NJ ? groupAdf / std::sqrt(nj) : NA;
    const int block = options.deterministic;
    for (int s = 0; s < 7; ++s) {
        double mu = NA, v = NA;
        PedroniMoments(block, SeriesCount() - 1, s, &mu, &v);
        for (int w = 0; w < 2; ++w) {
            // The table moments are scaled to the panel: with 16 sections, a constant and one
            // regressor, a panel v value of 50 becomes (50 - 4 * 8.62) / sqrt(60.75) = 1.99.
            const double z = IsNA(stats[s][w]) ? NA : (stats[s][w] - std::sqrt(nk) * mu) / std::sqrt(v);
            pedroni[s][2 * w] = z;
            // Statistic 0, panel v, rejects for large positive values and asks for the other tail
            // than the remaining six, which reject for large negative values.
            pedroni[s][2 * w + 1] = IsNA(z) ? NA : NormalCdf(z, s == 0 ? 1 : 0);
        }
        if (s >= 4) pedroni[s][3] = pedroni[s][1];
    }
    return true;
}

// Pools all sections: a fixed-effects regression gives residuals, a Dickey-Fuller equation on the
// stacked residuals gives rhoHat and tRho, and covariances of the differenced series correct them
// in KaoStatistics. The results stay in members for the table and SaveValues. It returns false on
// an error or a user break.
bool PanelCointTest::RunKao() {
    if (ErrorPending()) return false;
    const int n = N(), k = SeriesCount();
    kaoMaxLag = options.GetMaxLag();
    kaoLag = options.autoLag ? -1 : options.GetUserLag();
    ShowStatusText("Kao cointegration test: running primary regression ... ");
    // The primary regression with cross-section fixed effects: the within
    // fit of the first series on the others, and its residuals with the
    // effects (the first series less the effect and the slopes' part).
    std::vector<double> y;
    std::vector<std::vector<double>> X(static_cast<size_t>(k - 1));
    std::vector<std::vector<int>> rowsOf(static_cast<size_t>(n));
    // One row of means per section, one entry per series; subtracting them has the same effect on
    // the slopes as a dummy variable per section.
    std::vector<std::vector<double>> means(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(k), 0.0));
    for (int i = 0; i < n; ++i) {
        const CointCrossSection& section = sections[static_cast<size_t>(i)];
        if (!section.hasData) continue;
        rowsOf[static_cast<size_t>(i)] = RowsOf(section.inSample);
        const std::vector<int>& rows = rowsOf[static_cast<size_t>(i)];
        if (rows.empty()) continue;
        std::vector<double>& m = means[static_cast<size_t>(i)];
        for (int t : rows)
            for (int s = 0; s < k; ++s) m[static_cast<size_t>(s)] += section.series[static_cast<size_t>(s)][static_cast<size_t>(t)];
        for (double& v : m) v /= static_cast<double>(rows.size());
        for (int t : rows) {
            y.push_back(section.series[0][static_cast<size_t>(t)] - m[0]);
            for (int s = 1; s < k; ++s)
                X[static_cast<size_t>(s - 1)].push_back(section.series[static_cast<size_t>(s)][static_cast<size_t>(t)] - m[static_cast<size_t>(s)]);
        }
    }
    LeastSquaresFit primary;
    if (!FitLeastSquares(y, X, primary)) return false;
    std::vector<std::vector<double>> resid(static_cast<size_t>(n));
    minObs = 0;
    maxObs = 0;
    bool first = true;
    // r runs through the pooled residuals in the order in which y was stacked, by section and then
    // by row. Both loops must keep that order, or residuals land in the wrong section. Sections
    // without rows do not advance r.
    size_t r = 0;
    for (int i = 0; i < n; ++i) {
        const std::vector<int>& rows = rowsOf[static_cast<size_t>(i)];
        resid[static_cast<size_t>(i)].assign(sections[static_cast<size_t>(i)].inSample.size(), NA);
        for (int t : rows) resid[static_cast<size_t>(i)][static_cast<size_t>(t)] = primary.residuals[r++];
        const int count = static_cast<int>(rows.size());
        if (count >= 1) {
            // minObs is the smallest count among sections that have rows; empty ones are skipped,
            // as they would force it to 0. It sets the default maximum lag and is the T passed to
            // KaoStatistics.
            maxObs = std::max(maxObs, count);
            minObs = first ? count : std::min(minObs, count);
            first = false;
        }
    }
    // An unset or unreadable maximum falls back to the shortest section's length: 20 observations
    // give min(12, 6.67) * 0.2^0.25 = 4.46, cut to 4.
    if (kaoMaxLag < 0)
        kaoMaxLag = static_cast<int>(std::trunc(std::min(12.0, minObs / 3.0) * std::pow(minObs / 100.0, 0.25)));
    // Stacked columns of the test equations: D(resid) on resid(-1) and
    // D(resid(-j)), j = 1 .. q, at the rows where all of them exist.
    auto stack = [&](int q, int reach, std::vector<double>& dep, std::vector<std::vector<double>>& cols,
                     std::vector<std::pair<int, int>>* where) {
        // q sets the number of lagged differences and reach how many lags a row must have
        // available. A reach larger than q leaves out rows the equation could use, which holds the
        // sample fixed while q varies. Lags are taken within one section's residuals, so they do
        // not run over into the next section.
        dep.clear();
        cols.assign(static_cast<size_t>(q + 1), {});
        for (int i = 0; i < n; ++i) {
            const std::vector<double>& e = resid[static_cast<size_t>(i)];
            const CointCrossSection& section = sections[static_cast<size_t>(i)];
            for (int t = 0; t < static_cast<int>(e.size()); ++t) {
                if (!section.inSample[static_cast<size_t>(t)] || t - reach - 1 < 0) continue;
                bool ok = true;
                // Row t needs the reach + 2 levels from t back to t - reach - 1, because the
                // oldest difference uses two of them.
                for (int j = 0; ok && j <= reach + 1; ++j) ok = !IsNA(e[static_cast<size_t>(t - j)]);
                if (!ok) continue;
                dep.push_back(e[static_cast<size_t>(t)] - e[static_cast<size_t>(t - 1)]);
                cols[0].push_back(e[static_cast<size_t>(t - 1)]);
                for (int j = 1; j <= q; ++j)
                    cols[static_cast<size_t>(j)].push_back(e[static_cast<size_t>(t - j)] - e[static_cast<size_t>(t - j - 1)]);
                if (where) where->push_back({i, t});
            }
        }
    };
    std::vector<double> dep;
    std::vector<std::vector<double>> cols;
    // Any negative lag starts the search, so a user lag that could not be evaluated is treated
    // like automatic selection.
    if (kaoLag < 0) {
        // The lag with the best criterion over the common sample of the
        // longest equation; a later lag wins a tie.
        double best = 0;
        PanelProgress progress("Kao cointegration test: determining optimal lag ... ", kaoMaxLag + 1);
        for (int q = 0; q <= kaoMaxLag; ++q) {
            if (PumpMessages()) return false;
            progress.Report(q);
            // All candidates are fitted on the rows that the longest one can use; comparing
            // criteria over different samples would favour lags for reasons of sample size.
            stack(q, kaoMaxLag, dep, cols, nullptr);
            LeastSquaresFit fit;
            if (!FitLeastSquares(dep, cols, fit)) return false;
            const double value = Criterion(options.criterion, fit.ssr, fit.observations, fit.regressors);
            if (q == 0 || value <= best) {
                best = value;
                kaoLag = q;
            }
        }
    }
    std::vector<std::pair<int, int>> where;
    // The chosen equation is stacked again with its own reach, so rows that were held back for the
    // longer candidates come into the final fit.
    stack(kaoLag, kaoLag, dep, cols, &where);
    LeastSquaresFit test;
    if (!FitLeastSquares(dep, cols, test)) return false;
    rhoHat = test.coefficients[0];
    // The t-statistic of the lagged residual; the first entry of kaoEquation repeats it for the
    // table.
    tRho = rhoHat / std::sqrt(test.Variance(0));
    kaoEquation.clear();
    for (int j = 0; j <= kaoLag; ++j) {
        Coefficient c;
        c.name = j == 0 ? "RESID(-1)" : "D(RESID(-" + std::to_string(j) + "))";
        c.value = test.coefficients[static_cast<size_t>(j)];
        c.se = std::sqrt(test.Variance(j));
        c.t = c.value / c.se;
        // The degrees of freedom are the stacked observations less the regressors; the fixed
        // effects removed earlier are not subtracted.
        c.p = TDistProb(c.t, test.observations - test.regressors);
        kaoEquation.push_back(c);
    }
    kaoEquationObs = test.observations;
    kaoSsr = test.ssr;
    kaoSe = std::sqrt(test.ssr / (test.observations - test.regressors));
    double mean = 0, tss = 0;
    // dep still holds the dependent variable of the final equation, as the stack call above was
    // the last to fill it.
    for (double v : dep) mean += v;
    mean /= static_cast<double>(dep.size());
    for (double v : dep) tss += (v - mean) * (v - mean);
    kaoR2 = 1 - test.ssr / tss;
    // The same Gaussian log likelihood as in Criterion, kept as a total because the table divides
    // by the observations itself.
    kaoLogL = -0.5 * test.observations * (1 + std::log(2 * M_PI) + std::log(test.ssr / test.observations));
    kaoMean = mean;
    kaoSd = std::sqrt(tss / (test.observations - 1));
    double dw = 0;
    for (size_t t = 1; t < test.residuals.size(); ++t)
        dw += (test.residuals[t] - test.residuals[t - 1]) * (test.residuals[t] - test.residuals[t - 1]);
    kaoDw = dw / test.ssr;
    // The covariances of the differenced series, averaged over the
    // cross-sections that the test equation reaches with 3 or more rows.
    std::vector<int> reached(static_cast<size_t>(n), 0);
    // Counts the rows of the final equation per section; the section index is all that is needed
    // from the pairs.
    for (const auto& [i, t] : where) ++reached[static_cast<size_t>(i)];
    std::vector<double> omega(static_cast<size_t>(k * k), 0.0), sigma(static_cast<size_t>(k * k), 0.0);
    int count = 0;
    PanelProgress covariances("Kao cointegration test: calculating covariances ... ", n);
    for (int i = 0; i < n; ++i) {
        covariances.Report(i);
        // Sections with too few equation rows do not enter the average of the covariances, and
        // count leaves them out as well.
        if (reached[static_cast<size_t>(i)] <= 2) continue;
        const CointCrossSection& section = sections[static_cast<size_t>(i)];
        const std::vector<int> drows = RowsOf(DifferenceMask(section));
        const int T = static_cast<int>(drows.size());
        if (T <= 2) continue;
        // The differences enter as they are: under the null of the test
        // they have no drift, and their second moments about zero are the
        // covariances the statistics are standardised with.
        std::vector<std::vector<double>> w(static_cast<size_t>(k), std::vector<double>(static_cast<size_t>(T)));
        for (int s = 0; s < k; ++s)
            for (int j = 0; j < T; ++j) {
                const size_t t = static_cast<size_t>(drows[static_cast<size_t>(j)]);
                w[static_cast<size_t>(s)][static_cast<size_t>(j)] = section.series[static_cast<size_t>(s)][t] - section.series[static_cast<size_t>(s)][t - 1];
            }
        double b = options.GetBandwidth();
        // A negative value asks for an automatic choice. It is made once per section on the sum of
        // all differenced series, so that one bandwidth serves the whole covariance matrix.
        if (b < 0) {
            // Newey-West on the sum of the differenced series.
            std::vector<double> total(section.inSample.size(), NA);
            for (int j = 0; j < T; ++j) {
                double v = 0;
                for (int s = 0; s < k; ++s) v += w[static_cast<size_t>(s)][static_cast<size_t>(j)];
                total[static_cast<size_t>(drows[static_cast<size_t>(j)])] = v;
            }
            b = NeweyWestBandWidth(total, T, options.kernel);
        }
        if (IsNA(b)) {
            SetError(kErrorInternal);
            return false;
        }
        for (int a = 0; a < k; ++a)
            for (int c = 0; c < k; ++c) {
                // g0 is the covariance of series a and c at lag 0 and goes into sigma. For omega
                // the lagged covariances in both directions are added with kernel weights; taking
                // gl and gr together makes the matrix symmetric.
                double g0 = 0;
                for (int j = 0; j < T; ++j) g0 += w[static_cast<size_t>(a)][static_cast<size_t>(j)] * w[static_cast<size_t>(c)][static_cast<size_t>(j)];
                g0 /= T;
                double lr = g0;
                // Kernel 4 gives weight beyond its bandwidth, so it runs over all available lags;
                // for the others the sum ends at the integer part of b.
                const int last = options.kernel == 4 ? T - 1 : static_cast<int>(b);
                for (int l = 1; l <= last; ++l) {
                    double gl = 0, gr = 0;
                    for (int j = l; j < T; ++j) {
                        gl += w[static_cast<size_t>(a)][static_cast<size_t>(j)] * w[static_cast<size_t>(c)][static_cast<size_t>(j - l)];
                        gr += w[static_cast<size_t>(c)][static_cast<size_t>(j)] * w[static_cast<size_t>(a)][static_cast<size_t>(j - l)];
                    }
                    // The lagged sums are divided by T and not by the T - l terms they contain,
                    // which keeps the lagged terms on the same scale as g0.
                    lr += KernelWeight(options.kernel, l, b) * (gl + gr) / T;
                }
                sigma[static_cast<size_t>(a * k + c)] += g0;
                omega[static_cast<size_t>(a * k + c)] += lr;
            }
        ++count;
    }
    // Checked before the averages, which would divide by zero with no section left; a dependent
    // series with no variation in its differences has no usable variance either.
    if (count == 0 || sigma[0] == 0) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    // A plain average over the sections, so a short section weighs as much as a long one.
    for (double& v : omega) v /= count;
    for (double& v : sigma) v /= count;
    double out[5];
    KaoStatistics(rhoHat, tRho, n, minObs, omega, sigma, k, out, &sv2, &s0v2);
    // Kao's statistics reject for large negative values: the left tail.
    kao[0][0] = out[0];
    kao[0][1] = out[2];
    // The ADF test has no rho version, so its place in the first row is NA.
    kao[0][2] = NA;
    kao[0][3] = s0v2;
    kao[0][4] = kaoLag;
    kao[1][0] = out[1];
    kao[1][1] = out[3];
    kao[1][2] = out[4];
    kao[1][3] = sv2;
    kao[1][4] = kaoMaxLag;
    return true;
}

// Runs a separate Johansen test for each section, stores its statistics and p-values and sums the
// logarithms of the p-values per hypothesised rank. FisherCombine then turns the sums into the
// panel statistics. It returns false on a user break, on an error that does not just drop a
// section, or with fewer than two successful sections.
bool PanelCointTest::RunFisher() {
    if (ErrorPending()) return false;
    const int n = N(), k = SeriesCount();
    // The matrix has 4n + 8 rows by k ranks: the four combined rows first, then the individual
    // p-values and statistics in blocks of n. -9 marks an entry with no result, so sections that
    // are skipped below show up as dropped without further bookkeeping.
    fisher.assign(static_cast<size_t>((4 * n + 8) * k), -9.0);
    std::vector<double> traceSum(static_cast<size_t>(k), 0.0), maxSum(static_cast<size_t>(k), 0.0);
    std::vector<int> traceUsed(static_cast<size_t>(k), 0), maxUsed(static_cast<size_t>(k), 0);
    traceCount = maxEigCount = 0;
    int failures = 0, tried = 0;
    // Entry 0 is a filler that lets the case number 1 to 5 index the array directly; the clamp
    // keeps it from being chosen.
    static const int kCases[6] = {0, kJohansenCaseA, kJohansenCaseB, kJohansenCaseC, kJohansenCaseD, kJohansenCaseE};
    const int trendCase = kCases[std::clamp(options.johansenCase, 1, 5)];
    PanelProgress progress("Running Fisher combined test ... ", n);
    for (int a = 0; a < n; ++a) {
        if (PumpMessages()) return false;
        progress.Report(a);
        // Sections without data are not counted as tried, so they do not enter the check on
        // successful sections after the loop.
        if (!sections[static_cast<size_t>(a)].hasData) continue;
        ++tried;
        // A fresh VAR and test are built in each pass, so nothing from one section's estimation
        // carries over to the next.
        VAR var;
        var.sampleText = johansenSamples[static_cast<size_t>(a)];
        JohansenTest test(&var, false);
        test.endogenousText = johansenVariables[static_cast<size_t>(a)];
        test.exogenousText.clear();
        test.lagText = options.lagIntervals;
        test.trendCase = trendCase;
        VarMatrix pValues, statistics;
        test.Run(&pValues, &statistics);
        if (ErrorPending()) {
            // A user break ends the run with its error still pending, before the section is
            // counted as a failure.
            if (ErrorCode() == kErrorUserBreak) return false;
            ++failures;
            if (!DropsCrossSection(true)) return false;
            continue;
        }
        for (int r = 0; r < k; ++r) {
            // The Johansen results are read from the last row upwards: with k = 3, rank 0 is in
            // row 2 and rank 2 in row 0. Column 0 belongs to the max-eigenvalue test and column 1
            // to the trace test, in both matrices.
            const int i = k - 1 - r;
            const double maxStat = statistics(i, 0), traceStat = statistics(i, 1);
            double pTrace = pValues(i, 1), pMax = pValues(i, 0);
            // An NA becomes -9, which the tests for >= 0 here and in the table treat as missing.
            // The statistic itself is stored even when its p-value is missing.
            if (IsNA(pTrace)) pTrace = -9;
            if (IsNA(pMax)) pMax = -9;
            FisherAt(4 + a, r) = pTrace;
            FisherAt(n + 4 + a, r) = pMax;
            FisherAt(2 * n + 8 + a, r) = traceStat;
            FisherAt(3 * n + 8 + a, r) = maxStat;
            // A p-value of 0 makes the sum minus infinity.
            if (pTrace >= 0) {
                // Only sections with a p-value add to the sum and to its count. The count later
                // sets the degrees of freedom, so the two have to be updated together, separately
                // for the trace and the max test.
                traceSum[static_cast<size_t>(r)] += pTrace > 0 ? std::log(pTrace) : -kInfinity;
                ++traceUsed[static_cast<size_t>(r)];
            }
            if (pMax >= 0) {
                maxSum[static_cast<size_t>(r)] += pMax > 0 ? std::log(pMax) : -kInfinity;
                ++maxUsed[static_cast<size_t>(r)];
            }
        }
    }
    // A combination needs at least two successful sections: 5 tried with 4 failures leaves 1 and
    // ends in an error.
    if (tried - failures <= 1) {
        SetErrorWithChars(kErrorDuplicateSpecification, "", "or insufficient data for estimations");
        return false;
    }
    // The stored counts are those for rank 0; other ranks may have fewer contributing sections
    // when some p-values are missing.
    traceCount = traceUsed[0];
    maxEigCount = maxUsed[0];
    FisherCombine(traceSum, traceUsed, maxSum, maxUsed);
    return true;
}

// Fisher's combination: F = -2 times the sum of ln p, with two degrees of freedom per contributing
// section. Two p-values of 0.05 and 0.10 give a sum of -5.298, so F = 10.6 with 4 degrees of
// freedom.
void PanelCointTest::FisherCombine(const std::vector<double>& traceSum, const std::vector<int>& traceUsed,
                                   const std::vector<double>& maxSum, const std::vector<int>& maxUsed) {
    // With no contributing cross-section a statistic is NA, never a
    // chi-square with no degrees of freedom.
    auto combine = [this](int row, int r, double sum, int used) {
        // A sum of minus infinity, caused by a zero p-value, makes F infinite; its probability is
        // set to 0 directly instead of passing infinity to the chi-square function.
        const double F = used > 0 ? -2 * sum : NA;
        FisherAt(row, r) = F;
        FisherAt(row + 1, r) = IsNA(F) ? NA : std::isinf(F) ? 0.0 : ChiSquareProb(F, 2.0 * used);
    };
    for (int r = 0; r < SeriesCount(); ++r) {
        const size_t at = static_cast<size_t>(r);
        // Each call fills two neighbouring rows, the statistic and its probability: 0 and 1 for
        // the trace test, 2 and 3 for the max-eigenvalue test, the order that the table and
        // SaveValues expect.
        combine(0, r, traceSum[at], traceUsed[at]);
        combine(2, r, maxSum[at], maxUsed[at]);
    }
}
