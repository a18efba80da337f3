// The unit-root test regressions and statistics.
#include "stats/unit_root/unit_root_test.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/unit_root/long_run_variance.h"
#include "stats/unit_root/urc_table.h"

namespace {

using Mask = std::vector<unsigned char>;

bool Available(double v) { return !IsNA(v); }

// The mask with the n observations before each included one added.
Mask WidenBackwards(const Mask& mask, int n) {
    // Marks are set in a copy while the original is read, so an added observation does not widen
    // the mask further. With n = 2 the mask 0 0 0 1 1 becomes 0 1 1 1 1; the walk stops at the
    // first observation.
    Mask wide(mask);
    for (size_t t = 0; t < mask.size(); ++t)
        if (mask[t])
            for (int j = 1; j <= n && static_cast<int>(t) - j >= 0; ++j) wide[t - static_cast<size_t>(j)] = 1;
    return wide;
}

int FirstOf(const Mask& mask) {
    for (size_t t = 0; t < mask.size(); ++t)
        if (mask[t]) return static_cast<int>(t);
    return -1;
}

// Keeps the length of x, so index t still means the same observation; the first d entries are NA.
std::vector<double> Differenced(const std::vector<double>& x, int d) {
    std::vector<double> out(x.size());
    for (size_t t = 0; t < x.size(); ++t) out[t] = DifferenceAt(x, static_cast<int>(t), d);
    return out;
}

// Lags that reach before the start come back as NA, which lets the regression builder drop the row
// instead of testing each index.
double At(const std::vector<double>& x, int t) { return t >= 0 && t < static_cast<int>(x.size()) ? x[static_cast<size_t>(t)] : NA; }

// The columns of a Dickey-Fuller regression of the work series w over the
// mask: D(w), w(-1), the deterministic terms (trend counted from 0 at
// origin), D(w) at lags 1 .. lags; the rows where every column is present.
struct DfColumns {
    std::vector<std::vector<double>> columns;
    std::vector<int> rows;
};

// Column 0 is the dependent variable, column 1 the lagged level, columns 2 to 1 + terms the
// deterministic terms, and lag i sits in column 1 + terms + i. With 2 terms and 1 lag there are 5
// columns and the lag is column 4. Callers index by this layout, and the lag selection needs the
// lags to come last, in rising order.
DfColumns BuildDfColumns(const std::vector<double>& w, const Mask& mask, int lags, int terms, int origin) {
    DfColumns out;
    const int width = 2 + terms + lags;
    out.columns.resize(static_cast<size_t>(width));
    std::vector<double> row(static_cast<size_t>(width));
    for (int t = 0; t < static_cast<int>(mask.size()); ++t) {
        // A break leaves the columns short; the pending error stops the
        // caller before it reads them.
        if ((t & 0xFFFF) == 0xFFFF && PumpMessages()) break;
        // The mask decides only which observations may be rows. Lagged values are read from w
        // whether or not their own observation is in the mask.
        if (!mask[static_cast<size_t>(t)]) continue;
        row[0] = At(w, t) - At(w, t - 1);
        row[1] = At(w, t - 1);
        const double trend = t - origin;
        if (terms >= 1) row[2] = 1.0;
        if (terms >= 2) row[3] = trend;
        if (terms >= 3) row[4] = trend * trend;
        for (int i = 1; i <= lags; ++i) row[static_cast<size_t>(1 + terms + i)] = At(w, t - i) - At(w, t - i - 1);
        // One missing column drops the whole row, which keeps the columns equally long and in step
        // with out.rows. In a series without gaps the first complete row is t = lags + 1, because
        // the longest lagged difference reads w(t - lags - 1).
        if (!std::all_of(row.begin(), row.end(), Available)) continue;
        for (int c = 0; c < width; ++c) out.columns[static_cast<size_t>(c)].push_back(row[static_cast<size_t>(c)]);
        out.rows.push_back(t);
    }
    return out;
}

// The residuals of x on the deterministic terms over the mask (trend from
// 0 at the mask's first observation), NA elsewhere; x itself for terms 0.
bool DetrendByOls(const std::vector<double>& x, const Mask& mask, int terms, std::vector<double>& target) {
    target.assign(x.size(), NA);
    if (terms == 0) {
        for (size_t t = 0; t < x.size(); ++t)
            if (mask[t]) target[t] = x[t];
        return true;
    }
    // The choice of origin does not change the residuals: the constant and the lower powers absorb
    // a shift of the trend.
    const int origin = FirstOf(mask);
    std::vector<double> y;
    std::vector<std::vector<double>> X(static_cast<size_t>(terms));
    std::vector<int> rows;
    for (int t = 0; t < static_cast<int>(x.size()); ++t) {
        if (!mask[static_cast<size_t>(t)] || IsNA(x[static_cast<size_t>(t)])) continue;
        y.push_back(x[static_cast<size_t>(t)]);
        const double trend = t - origin;
        X[0].push_back(1.0);
        if (terms >= 2) X[1].push_back(trend);
        if (terms >= 3) X[2].push_back(trend * trend);
        rows.push_back(t);
    }
    LeastSquaresFit fit;
    if (!FitLeastSquares(y, X, fit)) return false;
    // The fit knows only row numbers; rows maps each residual back to its observation.
    for (size_t r = 0; r < rows.size(); ++r) target[static_cast<size_t>(rows[r])] = fit.residuals[r];
    return true;
}

// The lag goes inside the difference operator: lag 1 and order 0 give Y(-1), lag 0 and order 1
// give D(Y), lag 1 and order 2 give D(Y(-1),2).
std::string LagText(const std::string& name, int lag, int order) {
    std::string inner = lag == 0 ? name : name + "(-" + std::to_string(lag) + ")";
    if (order == 0) return inner;
    if (order == 1) return "D(" + inner + ")";
    return "D(" + inner + "," + std::to_string(order) + ")";
}

void ClearTriple(double* v) { v[0] = v[1] = v[2] = NA; }

// A lagged-level coefficient whose variance is not positive has no
// t-statistic: the run stops with the error rather than print nothing.
bool LaggedLevelVarianceIsPositive(const LeastSquaresFit& fit) {
    // Regressor 0 must be the lagged level, which is how both Dickey-Fuller equations here are put
    // together. A variance that is not a number fails the comparison too.
    if (fit.Variance(0) > 0) return true;
    SetError(kErrorNearSingular);
    return false;
}

}  // namespace

// Applies the signed binomial weights for order d. For d = 2 on the values 1, 4, 9 the result at
// the last is 9 - 2 * 4 + 1 = 2. It gives NA for an order outside 0 to 3, for an index too close
// to the start, and when one of the d + 1 values is missing.
double DifferenceAt(const std::vector<double>& x, int t, int d) {
    static const int kBinomial[4][4] = {{1, 0, 0, 0}, {1, -1, 0, 0}, {1, -2, 1, 0}, {1, -3, 3, -1}};
    if (d < 0 || d > 3 || t - d < 0 || t >= static_cast<int>(x.size())) return NA;
    double s = 0;
    for (int j = 0; j <= d; ++j) {
        const double v = x[static_cast<size_t>(t - j)];
        if (IsNA(v)) return NA;
        s += kBinomial[d][j] * v;
    }
    return s;
}

// Estimates the deterministic terms on quasi-differenced data, z(t) - alpha * z(t-1), and then
// subtracts the fitted terms from the undifferenced z. The pointers a, target and ssr are optional
// outputs; ssr belongs to the quasi-differenced regression, not to the detrended series. A cbar of
// NA asks for the standard value.
bool DetrendByGls(const std::vector<double>& x, int d, const Mask& sample, int terms, double cbar, double* a,
                  std::vector<double>* target, double* ssr) {
    if (ErrorPending()) return false;
    const std::vector<double> z = Differenced(x, d);
    // T counts the values present in the sample passed in, so a widened mask changes alpha as well
    // as the rows.
    int T = 0, first = -1;
    for (size_t t = 0; t < z.size(); ++t)
        if (sample[t] && Available(z[t])) {
            ++T;
            if (first < 0) first = static_cast<int>(t);
        }
    if (T < 1) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    // With T = 100 the constant case gives alpha = 1 - 7 / 100 = 0.93 and the trend case 1 - 13.5
    // / 100 = 0.865. RunErs passes 0.0 to get alpha = 1, the regression under the unit root.
    if (IsNA(cbar)) cbar = terms == 1 ? -7.0 : -13.5;
    const double alpha = 1 + cbar / T;
    if (a) *a = alpha;
    // At least the constant is fitted, even when terms is 0.
    const int k = std::max(terms, 1);
    std::vector<double> y;
    std::vector<std::vector<double>> X(static_cast<size_t>(k));
    const int last = static_cast<int>(z.size()) - 1;
    for (int t = first; t <= last; ++t) {
        if (!sample[static_cast<size_t>(t)]) continue;
        const double s = t - first + 1;  // the trend, 1 at the first available value
        double qy, q[3];
        // The first observation has no predecessor to subtract and enters in levels. The trend is
        // 1 there, so the three terms are 1. With alpha = 1 this is the only row where the
        // constant is not zero, and so the only one that determines it.
        if (t == first) {
            qy = z[static_cast<size_t>(t)];
            q[0] = q[1] = q[2] = 1.0;
        } else {
            qy = z[static_cast<size_t>(t)] - alpha * z[static_cast<size_t>(t - 1)];
            q[0] = 1 - alpha;
            // The terms are quasi-differenced just like the data: at s = 2 and alpha = 0.93 the
            // trend becomes 2 - 0.93 = 1.07.
            q[1] = s - alpha * (s - 1);
            q[2] = s * s - alpha * (s - 1) * (s - 1);
        }
        // A missing value at t or at t - 1 drops the row.
        if (IsNA(qy)) continue;
        y.push_back(qy);
        for (int c = 0; c < k; ++c) X[static_cast<size_t>(c)].push_back(q[c]);
    }
    LeastSquaresFit fit;
    if (!FitLeastSquares(y, X, fit)) return false;
    if (target) {
        target->assign(x.size(), NA);
        for (int t = first; t <= last; ++t) {
            if (!sample[static_cast<size_t>(t)] || IsNA(z[static_cast<size_t>(t)])) continue;
            const double s = t - first + 1;
            // The coefficients come from the transformed regression but are applied to the plain
            // terms 1, s and s * s, with s counted from the same first observation as above.
            double v = z[static_cast<size_t>(t)] - fit.coefficients[0];
            if (k >= 2) v -= fit.coefficients[1] * s;
            if (k >= 3) v -= fit.coefficients[2] * s * s;
            (*target)[static_cast<size_t>(t)] = v;
        }
    }
    if (ssr) *ssr = fit.ssr;
    return true;
}

UnitRootTest::UnitRootTest() { ClearResults(); }

// Resets the results but not the options. A run writes the lag, maximum lag or bandwidth it
// chooses into the option fields, so these survive until ResetOptions puts back the automatic
// settings.
void UnitRootTest::ClearResults() {
    observations = 0;
    warningSampleSize = 0;
    for (double& s : statistics) s = NA;
    ClearTriple(criticalValues);
    ClearTriple(criticalValuesAlt);
    ClearTriple(msbCritical);
    ClearTriple(mztCritical);
    longRunVariance = residualVariance = msb = mzt = NA;
    equation = UnitRootEquation();
    residSeries.clear();
}

// The value -1 in lag, maxLag and bandwidth means that no value was given; the run then chooses
// one and stores it in the same field.
void UnitRootTest::ResetOptions() {
    testType = kUrootAdf;
    exogenous = 1;
    differences = 0;
    spectralMethod = kLrvDefault;
    criterion = 2;
    integratedSeries = 1;
    bandwidth = -1;
    lag = -1;
    minLag = 0;
    maxLag = -1;
    bandwidthMethod = kBandwidthNeweyWest;
    saveName.clear();
}

int UnitRootTest::First() const { return FirstOf(inSample); }

int UnitRootTest::Last() const {
    // Testing before the decrement lets the unsigned index reach 0 and stop there without wrapping
    // round.
    for (size_t t = inSample.size(); t-- > 0;)
        if (inSample[t]) return static_cast<int>(t);
    return -1;
}

// Clears the old results and hands over to the run of the chosen test, which reads values,
// inSample and the options and fills statistics, critical values and, for four of the six tests,
// the equation and the residual series. False means that the results must not be used.
bool UnitRootTest::Run() {
    if (ErrorPending()) return false;
    ClearResults();
    switch (testType) {
        case kUrootAdf: return RunAdf();
        case kUrootPp: return RunPhillipsPerron();
        case kUrootKpss: return RunKpss();
        case kUrootDfGls: return RunDfGls();
        case kUrootErs: return RunErs();
        case kUrootNgPerron: return RunNgPerron();
        default: SetErrorWithChars(kErrorInternal, "Unknown unit root test type", ""); return false;
    }
}

// Fits the lagged regression for each length from minLag to maxLag over the same rows and returns
// the length with the smallest criterion, or -1. The gls flag chooses the detrending; method
// matters only for leaving the deterministic terms out after OLS detrending, and callers without a
// spectral method pass -1.
int UnitRootTest::SelectAdfLagLength(const Mask& sample, bool gls, int method) {
    if (ErrorPending()) return -1;
    if (minLag < 0) minLag = 0;
    const int terms = exogenous;
    // A maximum below the minimum counts as not given and is replaced by a default; this includes
    // the initial -1.
    if (maxLag < minLag) {
        int T0 = 0;
        for (size_t t = 0; t < sample.size(); ++t)
            if (sample[t] && Available(DifferenceAt(values, static_cast<int>(t), differences))) ++T0;
        // This bound makes (T0 - terms) / 3 at least 1 in the line for q below.
        if (T0 < terms + 3) {
            SetError(kErrorInsufficientObservations);
            return -1;
        }
        const int q = std::min((T0 - terms) / 3, 12);
        // The rule grows slowly with the sample. With one term, T0 = 100 gives 12, T0 = 200 gives
        // 12 * 1.189 = 14, and T0 = 20 gives 6 * 0.669 = 4. The result is kept in the member
        // because the table header and the saved values show it.
        maxLag = static_cast<int>(q * std::pow(T0 / 100.0, 0.25));
    }
    // The default can still fall below a minimum the user gave, such as 4 against 5; then there is
    // no range to search.
    if (maxLag < minLag) {
        SetError(kErrorInvalidLagRange);
        return -1;
    }
    if (criterion < 1 || criterion > 6) {
        SetErrorWithChars(kErrorInternal, "unknown info_type", "");
        return -1;
    }
    // The longest regression reads maxLag + 1 observations back, and differencing needs more
    // still. Widening the mask lets those values come from before the sample, so that rows at its
    // start are not lost when earlier data exist.
    const Mask wide = WidenBackwards(sample, differences + maxLag + 1);
    std::vector<double> work;
    const std::vector<double> z = Differenced(values, differences);
    if (gls) {
        if (!DetrendByGls(values, differences, wide, terms, NA, nullptr, &work, nullptr)) return -1;
    } else if (!DetrendByOls(z, wide, terms, work)) {
        return -1;
    }
    // Once GLS or OLS detrending has taken over the deterministic terms they are left out of the
    // regression; otherwise they stay in, although the series was detrended.
    const bool keepTerms = !gls && method != kLrvSpectralOlsDetrended;
    const int listTerms = keepTerms ? terms : 0;
    const DfColumns list = BuildDfColumns(work, wide, maxLag, listTerms, FirstOf(wide));
    const int members = static_cast<int>(list.columns.size());
    const int T = static_cast<int>(list.rows.size());
    if (T < members) {
        SetError(kErrorInsufficientObservations);
        return -1;
    }
    // One cross-product matrix of the longest regression; each shorter one
    // is its leading block.
    const std::vector<double> M = CrossProducts(list.columns);
    // Element (1, 1) of the matrix: the sum of squares of the lagged level, which is column 1
    // after the dependent variable.
    const double levelSquares = M[static_cast<size_t>(members) + 1];
    int best = -1;
    double bestValue = NA;
    for (int i = minLag; i <= maxLag; ++i) {
        if (PumpMessages()) return -1;
        // The number of regressors at lag i: level, deterministic terms and i lags. With maxLag =
        // 4 and one term there are 7 columns, so lag 2 gives h = 2 + (7 - 1 - 4) = 4. Because the
        // lags are the last columns, cutting the matrix to order h + 1 removes just the longer
        // lags.
        const int h = i + (members - 1 - maxLag);
        // The leading block of order h + 1 of M and the matching columns.
        std::vector<double> block(static_cast<size_t>(h + 1) * (h + 1));
        for (int r = 0; r <= h; ++r)
            for (int c = 0; c <= h; ++c) block[static_cast<size_t>(r) * (h + 1) + c] = M[static_cast<size_t>(r) * members + c];
        std::vector<std::vector<double>> columns(list.columns.begin(), list.columns.begin() + h + 1);
        std::vector<double> b;
        double ssr = 0;
        if (!LeastSquaresFromMoments(block, h + 1, h, 1e-6, columns, b, ssr)) return -1;
        // Divided by the same T at each lag and without a degrees-of-freedom correction, so the
        // criterion values can be compared.
        const double s2 = ssr / T;
        if (s2 < 1e-100) {
            SetError(kErrorZeroVariance);
            return -1;
        }
        // The squared coefficient of the lagged level, scaled by the size of that level and by the
        // variance; b[0] belongs to column 1, the first regressor.
        const double tau = b[0] * b[0] * levelSquares / s2;
        const double value = CriterionValue(criterion, T, h, s2, tau);
        // Only a strictly smaller value replaces the best, so ties keep the
        // shorter lag and NA never wins.
        if (i == minLag || value < bestValue) {
            best = i;
            bestValue = value;
        }
    }
    return best;
}

// Fits an autoregression in Dickey-Fuller form and takes the long-run variance from its innovation
// variance and lag coefficients. The bandwidth member is the lag order here; a negative one is
// chosen by the criterion and written back, so later code sees the order used. Failures return NA
// with the error left pending where one was set.
double UnitRootTest::SpectralArLongRunVariance(const Mask& sample, int method, bool dfCorrection,
                                               double* innovationVariance) {
    if (ErrorPending() || method < kLrvSpectralOls || method > kLrvSpectralGlsDetrended) return NA;
    const bool gls = method == kLrvSpectralGlsDetrended;
    int p = 0;
    if (bandwidth < 0) {
        p = SelectAdfLagLength(sample, gls, method);
        if (p < 0) return NA;
        bandwidth = p;
    } else {
        p = static_cast<int>(bandwidth);
    }
    // Only the plain OLS method carries the deterministic terms in the regression; the two
    // detrended methods have already removed them.
    const int F = method == kLrvSpectralOls ? exogenous : 0;
    std::vector<double> work;
    if (gls) {
        if (!DetrendByGls(values, differences, sample, exogenous, NA, nullptr, &work, nullptr)) return NA;
    } else if (!DetrendByOls(Differenced(values, differences), sample, exogenous, work)) {
        return NA;
    }
    const DfColumns list = BuildDfColumns(work, sample, p, F, FirstOf(sample));
    const int N0 = static_cast<int>(list.rows.size());
    if (N0 < p + 1) {
        std::string detail = "for autoregressive spectral estimation with " + std::to_string(p) + " lags";
        SetErrorWithChars(kErrorInsufficientObservations, "", detail.c_str());
        return NA;
    }
    // Lagged level, F deterministic terms and p lags. The matrix below has order k + 1 because it
    // also holds the dependent variable.
    const int k = p + F + 1;
    const std::vector<double> M = CrossProducts(list.columns);
    std::vector<double> b;
    double ssr = 0;
    if (!LeastSquaresFromMoments(M, k + 1, k, 1e-6, list.columns, b, ssr)) return NA;
    if (ssr < 0 || N0 < 1) {
        SetError(kErrorInternal);
        return NA;
    }
    int N = N0;
    // The correction is skipped when it would leave no positive divisor.
    if (dfCorrection && N > k) N -= k;
    const double s2 = ssr / N;
    if (innovationVariance) *innovationVariance = s2;
    double sum = 0;
    // The lag coefficients begin after the level and the F terms, at b[1 + F].
    for (int i = 0; i < p; ++i) sum += b[static_cast<size_t>(1 + F + i)];
    // The closer the lag coefficients sum to 1, the larger the result: s2 = 2 and a sum of 0.5
    // give 2 / 0.25 = 8. Without lags it is s2 itself.
    return s2 / ((1 - sum) * (1 - sum));
}

// Used by the ERS and Ng-Perron runs, which have no test equation to take residuals from. The
// Phillips-Perron and KPSS runs pass their own residuals to the kernel estimator instead.
double UnitRootTest::ComputeLongRunVariance(const Mask& sample, bool dfCorrection) {
    if (ErrorPending()) return NA;
    if (spectralMethod >= kLrvSpectralOls && spectralMethod <= kLrvSpectralGlsDetrended)
        return SpectralArLongRunVariance(sample, spectralMethod, dfCorrection, nullptr);
    // Kernel estimate over the residuals of the Dickey-Fuller regression
    // without lagged differences.
    std::vector<double> work;
    if (!DetrendByOls(Differenced(values, differences), sample, exogenous, work)) return NA;
    const DfColumns list = BuildDfColumns(work, sample, 0, exogenous, FirstOf(sample));
    std::vector<std::vector<double>> X(list.columns.begin() + 1, list.columns.end());
    LeastSquaresFit fit;
    if (!FitLeastSquares(list.columns[0], X, fit)) return NA;
    // The residuals go back to their own observations with NA between them, so that
    // autocovariances are taken over true distances in time and not over list positions.
    std::vector<double> e(values.size(), NA);
    for (size_t r = 0; r < list.rows.size(); ++r) e[static_cast<size_t>(list.rows[r])] = fit.residuals[r];
    return LongRunVariance(e, static_cast<int>(list.rows.size()), bandwidth, spectralMethod, bandwidthMethod);
}

namespace {

// The Dickey-Fuller test equation of the series at difference order d with
// p lagged differences over the test sample, estimated.
bool EstimateDickeyFuller(UnitRootTest& test, int p, UnitRootEquation& eq) {
    const int d = test.differences;
    const std::vector<double> z = Differenced(test.values, d);
    const int first = test.First();
    const DfColumns list = BuildDfColumns(z, test.inSample, p, test.exogenous, first);
    // Regressors in the order of the equation text: lagged level, lags,
    // then the deterministic terms.
    std::vector<std::vector<double>> X;
    // The lagged level must stay first and the lags next: RunAdf reads coefficient 0 as the level
    // and 1 to lag as the lags. This order differs from that of BuildDfColumns, where the
    // deterministic terms precede the lags, hence the index arithmetic.
    X.push_back(list.columns[1]);
    for (int i = 1; i <= p; ++i) X.push_back(list.columns[static_cast<size_t>(1 + test.exogenous + i)]);
    for (int c = 0; c < test.exogenous; ++c) X.push_back(list.columns[static_cast<size_t>(2 + c)]);
    eq = UnitRootEquation();
    // The regression differences the tested series once more, so d = 0 is labelled D(Y) and d = 1
    // is labelled D(Y,2). The labels below must follow the order of X.
    eq.dependent = LagText(test.seriesName, 0, d + 1);
    eq.labels.push_back(LagText(test.seriesName, 1, d));
    for (int i = 1; i <= p; ++i) eq.labels.push_back(LagText(test.seriesName, i, d + 1));
    if (test.exogenous >= 1) eq.labels.push_back("C");
    if (test.exogenous >= 2) eq.labels.push_back("@TREND(" + test.firstDateText + ")");
    if (test.exogenous >= 3) eq.labels.push_back("@TREND(" + test.firstDateText + ")^2");
    if (!FitLeastSquares(list.columns[0], X, eq.fit)) return false;
    eq.y = list.columns[0];
    eq.rows = list.rows;
    // Set only after the fit has succeeded; a failed fit leaves the labels but no rows.
    eq.estimated = true;
    return true;
}

void ResidualsOfEquation(UnitRootTest& test) {
    test.residSeries.assign(test.values.size(), NA);
    for (size_t r = 0; r < test.equation.rows.size(); ++r)
        test.residSeries[static_cast<size_t>(test.equation.rows[r])] = test.equation.fit.residuals[r];
}

// Needs observations and the first two statistics to be set. The first flag of each call separates
// the t-type statistic from the coefficient statistic. The second selects a probability for a
// given statistic, or a critical value for a given level. The results go to statistics[2] and [3]
// and to the two critical value arrays.
void MacKinnonValues(UnitRootTest& test) {
    const int T = test.observations;
    const double levels[3] = {0.01, 0.05, 0.10};
    test.statistics[2] =
        MacKinnonValue(test.statistics[0], T, test.integratedSeries, test.exogenous, true, true, &test.warningSampleSize);
    test.statistics[3] =
        MacKinnonValue(test.statistics[1], T, test.integratedSeries, test.exogenous, false, true, &test.warningSampleSize);
    for (int i = 0; i < 3; ++i) {
        test.criticalValues[i] =
            MacKinnonValue(levels[i], T, test.integratedSeries, test.exogenous, true, false, &test.warningSampleSize);
        test.criticalValuesAlt[i] =
            MacKinnonValue(levels[i], T, test.integratedSeries, test.exogenous, false, false, &test.warningSampleSize);
    }
}

}  // namespace

// Chooses the lag when none was given, estimates the equation over the test sample and derives
// both statistics. The final equation is fitted afresh, so its rows can differ from the common
// rows of the lag search.
bool UnitRootTest::RunAdf() {
    if (lag < 0) {
        const int chosen = SelectAdfLagLength(inSample, false, -1);
        if (chosen < 0 || ErrorPending()) return false;
        lag = chosen;
    }
    if (!EstimateDickeyFuller(*this, lag, equation)) return false;
    const LeastSquaresFit& fit = equation.fit;
    if (!LaggedLevelVarianceIsPositive(fit)) return false;
    const double b0 = fit.coefficients[0];
    observations = fit.observations;
    double lagSum = 0;
    for (int i = 1; i <= lag; ++i) lagSum += fit.coefficients[static_cast<size_t>(i)];
    statistics[0] = b0 / std::sqrt(fit.Variance(0));
    // The coefficient statistic is rescaled for the short-run dynamics: T = 100, a level
    // coefficient of -0.05 and lag coefficients summing to 0.2 give -5 / 0.8 = -6.25.
    statistics[1] = observations * b0 / (1 - lagSum);
    MacKinnonValues(*this);
    ResidualsOfEquation(*this);
    return !ErrorPending();
}

bool UnitRootTest::RunPhillipsPerron() {
    // No lagged differences are used; serial correlation is handled afterwards by adjusting the
    // statistics with the long-run variance.
    if (!EstimateDickeyFuller(*this, 0, equation)) return false;
    const LeastSquaresFit& fit = equation.fit;
    if (!LaggedLevelVarianceIsPositive(fit)) return false;
    const double b0 = fit.coefficients[0];
    const double se = std::sqrt(fit.Variance(0));
    const int T = fit.observations;
    const int k = fit.regressors;
    observations = T;
    const double t = b0 / se;
    // Two variances of the same residuals: gamma0 divides by T and is compared with f0, while s2
    // divides by T - k and matches the standard error. With ssr = 98, T = 100 and k = 2 they are
    // 0.98 and 1.
    const double gamma0 = fit.ssr / T;
    const double s2 = fit.ssr / (T - k);
    residualVariance = gamma0;
    double f0 = NA;
    if (spectralMethod >= kLrvSpectralOls && spectralMethod <= kLrvSpectralGlsDetrended) {
        // The spectral estimators run their own autoregression on the series; only the kernel
        // branch uses the residuals of the test equation.
        f0 = SpectralArLongRunVariance(inSample, spectralMethod, false, nullptr);
    } else {
        std::vector<double> e(values.size(), NA);
        for (size_t r = 0; r < equation.rows.size(); ++r) e[static_cast<size_t>(equation.rows[r])] = fit.residuals[r];
        f0 = LongRunVariance(e, T, bandwidth, spectralMethod, bandwidthMethod);
    }
    if (ErrorPending()) return false;
    if (IsNA(f0) || f0 < 0 || s2 < 0 || gamma0 < 0) {
        SetError(kErrorInternal);
        return false;
    }
    longRunVariance = f0;
    const double s = std::sqrt(s2);
    // Without serial correlation f0 equals gamma0: the root becomes 1, the second term 0, and the
    // plain t-statistic remains. In the same case the line below reduces to T * b0.
    statistics[0] = t * std::sqrt(gamma0 / f0) - T * se * (f0 - gamma0) / (2 * std::sqrt(f0) * s);
    statistics[1] = T * b0 - (T * se) * (T * se) * (f0 - gamma0) / (2 * s2);
    MacKinnonValues(*this);
    ResidualsOfEquation(*this);
    return !ErrorPending();
}

bool UnitRootTest::RunKpss() {
    const std::vector<double> z = Differenced(values, differences);
    const int first = First();
    std::vector<double> y;
    // One column for the constant and a second only when a trend is asked for; this test has no
    // lagged level.
    std::vector<std::vector<double>> X(exogenous >= 2 ? 2 : 1);
    equation = UnitRootEquation();
    for (int t = 0; t < static_cast<int>(z.size()); ++t) {
        if (!inSample[static_cast<size_t>(t)] || IsNA(z[static_cast<size_t>(t)])) continue;
        y.push_back(z[static_cast<size_t>(t)]);
        X[0].push_back(1.0);
        if (X.size() > 1) X[1].push_back(t - first);
        equation.rows.push_back(t);
    }
    equation.dependent = LagText(seriesName, 0, differences);
    equation.labels.push_back("C");
    if (exogenous >= 2) equation.labels.push_back("@TREND(" + firstDateText + ")");
    if (!FitLeastSquares(y, X, equation.fit)) return false;
    equation.y = y;
    equation.estimated = true;
    const LeastSquaresFit& fit = equation.fit;
    const int T = fit.observations;
    observations = T;
    double partial = 0, eta = 0;
    // Squares of the running sums of the residuals, which grow large when the series wanders.
    // Residuals 1, -2, 1 have running sums 1, -1, 0, so eta is 2 before scaling and 2 / 9 after
    // it.
    for (double e : fit.residuals) {
        partial += e;
        eta += partial * partial;
    }
    // The cast comes before the product, so T * T is formed in double and cannot overflow an int.
    eta /= static_cast<double>(T) * T;
    double f0 = NA;
    if (spectralMethod >= kLrvSpectralOls && spectralMethod <= kLrvSpectralGlsDetrended) {
        f0 = SpectralArLongRunVariance(inSample, spectralMethod, false, nullptr);
    } else {
        std::vector<double> e(values.size(), NA);
        for (size_t r = 0; r < equation.rows.size(); ++r) e[static_cast<size_t>(equation.rows[r])] = fit.residuals[r];
        f0 = LongRunVariance(e, T, bandwidth, spectralMethod, bandwidthMethod);
    }
    if (ErrorPending()) return false;
    longRunVariance = f0;
    residualVariance = fit.ssr / T;
    statistics[0] = eta / f0;
    KpssCriticalValues(exogenous, criticalValues);
    ResidualsOfEquation(*this);
    return !ErrorPending();
}

bool UnitRootTest::RunDfGls() {
    if (lag < 0) {
        const int chosen = SelectAdfLagLength(inSample, true, -1);
        if (chosen < 0 || ErrorPending()) return false;
        lag = chosen;
    }
    // Detrending covers the observations before the sample that the lags will read; the regression
    // itself keeps to the test sample. The lag must therefore be settled before this step.
    const Mask wide = WidenBackwards(inSample, lag + differences + 1);
    std::vector<double> detrended;
    if (!DetrendByGls(values, differences, wide, exogenous, NA, nullptr, &detrended, nullptr)) return false;
    // No deterministic terms, since the detrending has removed them; the origin is then without
    // effect.
    const DfColumns list = BuildDfColumns(detrended, inSample, lag, 0, First());
    std::vector<std::vector<double>> X(list.columns.begin() + 1, list.columns.end());
    equation = UnitRootEquation();
    equation.dependent = "D(GLSRESID)";
    equation.labels.push_back("GLSRESID(-1)");
    for (int i = 1; i <= lag; ++i) equation.labels.push_back("D(GLSRESID(-" + std::to_string(i) + "))");
    if (!FitLeastSquares(list.columns[0], X, equation.fit)) return false;
    equation.y = list.columns[0];
    equation.rows = list.rows;
    equation.estimated = true;
    const LeastSquaresFit& fit = equation.fit;
    observations = fit.observations;
    if (!LaggedLevelVarianceIsPositive(fit)) return false;
    statistics[0] = fit.coefficients[0] / std::sqrt(fit.Variance(0));
    if (exogenous == 1) {
        const double levels[3] = {0.01, 0.05, 0.10};
        // Passes 0 for the deterministic terms although a constant was chosen, because the
        // regression on the detrended series contains none.
        for (int i = 0; i < 3; ++i)
            criticalValues[i] = MacKinnonValue(levels[i], observations, integratedSeries, 0, true, false, &warningSampleSize);
    } else {
        DfGlsTrendCriticalValues(observations, criticalValues, &warningSampleSize);
    }
    // RESID holds the detrended series over the test sample.
    residSeries.assign(values.size(), NA);
    // With an empty sample first is -1 and the loop does not start.
    const int first = First(), last = Last();
    for (int t = first; t >= 0 && t <= last; ++t) residSeries[static_cast<size_t>(t)] = detrended[static_cast<size_t>(t)];
    return !ErrorPending();
}

bool UnitRootTest::RunErs() {
    const Mask wide = differences ? WidenBackwards(inSample, differences) : inSample;
    std::vector<double> detrended;
    double a = 0, Sa = 0, S1 = 0;
    // Two regressions over the same observations: Sa is the sum of squares at a = 1 + cbar / T, S1
    // the one at alpha = 1. Only the first also returns a and the detrended series.
    if (!DetrendByGls(values, differences, wide, exogenous, NA, &a, &detrended, &Sa)) return false;
    if (!DetrendByGls(values, differences, wide, exogenous, 0.0, nullptr, nullptr, &S1)) return false;
    const double f0 = ComputeLongRunVariance(inSample, false);
    if (ErrorPending()) return false;
    longRunVariance = f0;
    if (IsNA(f0)) return false;
    int T = 0;
    for (size_t t = 0; t < inSample.size(); ++t)
        if (inSample[t] && Available(detrended[t])) ++T;
    observations = T;
    // Compares the fit under the local alternative with that under the unit root. Sa = 98, S1 =
    // 100, a = 0.93 and f0 = 2 give (98 - 93) / 2 = 2.5. Small values speak against the unit root,
    // so the 1% critical value is the lowest.
    statistics[1] = (Sa - a * S1) / f0;
    ErsCriticalValues(exogenous, T, criticalValuesAlt, &warningSampleSize);
    return !ErrorPending();
}

// Detrends by GLS, estimates the long-run variance over the observations that have a detrended
// value, and builds the four statistics from three figures: the sum of squares S, the last value
// yT and f0. There is no test equation.
bool UnitRootTest::RunNgPerron() {
    const Mask wide = differences ? WidenBackwards(inSample, differences) : inSample;
    std::vector<double> detrended;
    if (!DetrendByGls(values, differences, wide, exogenous, NA, nullptr, &detrended, nullptr)) return false;
    Mask reduced(inSample);
    for (size_t t = 0; t < reduced.size(); ++t)
        if (IsNA(detrended[t])) reduced[t] = 0;
    // The member sample is replaced by the reduced one for the duration of the estimate, so that
    // code reading inSample and code using the argument agree. It is put back before the error
    // check, so a failed estimate leaves the record's sample as it was.
    const double f0 = [&] {
        const Mask kept = inSample;
        inSample = reduced;
        const double v = ComputeLongRunVariance(reduced, false);
        inSample = kept;
        return v;
    }();
    if (ErrorPending()) return false;
    longRunVariance = f0;
    if (IsNA(f0)) return false;
    // The sum of squares before the last observation, and the last value.
    int T = 0, last = -1;
    for (size_t t = 0; t < reduced.size(); ++t)
        if (reduced[t]) {
            ++T;
            last = static_cast<int>(t);
        }
    // The formulas divide by T - 1, so one observation is not enough.
    if (T < 2) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    double S = 0;
    // The last observation is left out of S, as the sum stands for the lagged levels; it enters
    // through yT alone.
    for (int t = 0; t < last; ++t)
        if (reduced[static_cast<size_t>(t)]) S += detrended[static_cast<size_t>(t)] * detrended[static_cast<size_t>(t)];
    const double yT = detrended[static_cast<size_t>(last)];
    observations = T;
    const double cbar = exogenous == 1 ? -7.0 : -13.5;
    // With T = 101, S = 20000, yT = 10 and f0 = 2, kappa is 2, MZa is (1 - 2) / 4 = -0.25, MSB is
    // 1 and MZt is their product, -0.25.
    const double kappa = S / ((T - 1.0) * (T - 1.0));
    const double mza = (yT * yT / (T - 1) - f0) / (2 * kappa);
    msb = std::sqrt(kappa / f0);
    mzt = mza * msb;
    // The trend case weights the last value by 1 - cbar instead of -cbar. With the figures above
    // and a constant only, this is (49 * 2 + 7 * 100 / 101) / 2 = 52.5.
    const double mpt = exogenous == 1 ? (cbar * cbar * kappa - cbar * yT * yT / T) / f0
                                      : (cbar * cbar * kappa + (1 - cbar) * yT * yT / T) / f0;
    // MPT goes to slot 0 and MZa to slot 1. The critical values below follow the same split, and
    // the table and the saved values read them back in this arrangement.
    statistics[0] = mpt;
    statistics[1] = mza;
    NgPerronCriticalValues(exogenous, criticalValues, criticalValuesAlt, msbCritical, mztCritical);
    return !ErrorPending();
}

// --- the published tables ---------------------------------------------------------------

namespace {

// Elliott, Rothenberg and Stock (1996), Table 1: rows T = 50, 100, 200,
// infinity; columns 1%, 5%, 10%.
const double kErsConstant[4][3] = {{1.87, 2.97, 3.91}, {1.95, 3.11, 4.17}, {1.91, 3.17, 4.33}, {1.99, 3.26, 4.48}};
const double kErsTrend[4][3] = {{4.22, 5.72, 6.77}, {4.26, 5.64, 6.79}, {4.05, 5.66, 6.86}, {3.96, 5.62, 6.89}};
// Same rows and columns as the two tables above, so the one interpolation serves all three.
const double kDfGlsTrend[4][3] = {
    {-3.77, -3.19, -2.89}, {-3.58, -3.03, -2.74}, {-3.46, -2.93, -2.64}, {-3.48, -2.89, -2.57}};

}  // namespace

// Linear in T between the table rows: T = 75 gives x = 0.5, and the first entry of kErsConstant
// becomes 0.5 * 1.87 + 0.5 * 1.95 = 1.91. Below 50 the first row is used unchanged.
void InterpolateCriticalValues(const double table[4][3], int T, double out[3], int* warningSampleSize) {
    for (int i = 0; i < 3; ++i) {
        if (T <= 50) {
            out[i] = table[0][i];
        } else if (T <= 100) {
            const double x = 0.02 * (T - 50);
            out[i] = (1 - x) * table[0][i] + x * table[1][i];
        } else if (T <= 200) {
            const double x = 0.01 * (T - 100);
            out[i] = (1 - x) * table[1][i] + x * table[2][i];
        } else if (T < 400) {
            // The last row stands for infinity but is treated as reached at T = 400, where x
            // becomes 1.
            const double x = 0.005 * (T - 200);
            out[i] = (1 - x) * table[2][i] + x * table[3][i];
        } else {
            out[i] = table[3][i];
        }
    }
    // Set only at or below the smallest table size and otherwise left alone, so the caller must
    // have cleared it before; ClearResults does this for a run.
    if (T <= 50 && warningSampleSize) *warningSampleSize = 50;
}

void ErsCriticalValues(int exogenous, int T, double out[3], int* warningSampleSize) {
    // Values exist for a constant and for a constant with trend. Other choices give NA and no
    // warning.
    if (exogenous != 1 && exogenous != 2) {
        ClearTriple(out);
        return;
    }
    InterpolateCriticalValues(exogenous == 1 ? kErsConstant : kErsTrend, T, out, warningSampleSize);
}

void DfGlsTrendCriticalValues(int T, double out[3], int* warningSampleSize) {
    InterpolateCriticalValues(kDfGlsTrend, T, out, warningSampleSize);
}

// The values are asymptotic, so no sample size is taken and no warning can arise.
void KpssCriticalValues(int exogenous, double out[3]) {
    // Kwiatkowski, Phillips, Schmidt and Shin (1992), Table 1.
    static const double kLevel[3] = {0.739, 0.463, 0.347};
    static const double kTrend[3] = {0.216, 0.146, 0.119};
    if (exogenous != 1 && exogenous != 2) {
        ClearTriple(out);
        return;
    }
    std::copy(exogenous == 1 ? kLevel : kTrend, (exogenous == 1 ? kLevel : kTrend) + 3, out);
}

void NgPerronCriticalValues(int exogenous, double mpt[3], double mza[3], double msb[3], double mzt[3]) {
    // Ng and Perron (2001), Table 1: MZa, MZt, MSB, MPT.
    static const double kConstant[4][3] = {
        {-13.8, -8.1, -5.7}, {-2.58, -1.98, -1.62}, {0.174, 0.233, 0.275}, {1.78, 3.17, 4.45}};
    static const double kTrend[4][3] = {
        {-23.8, -17.3, -14.2}, {-3.42, -2.91, -2.62}, {0.143, 0.168, 0.185}, {4.03, 5.48, 6.67}};
    if (exogenous != 1 && exogenous != 2) {
        for (double* v : {mpt, mza, msb, mzt}) ClearTriple(v);
        return;
    }
    // The rows are in the order MZa, MZt, MSB, MPT, while the parameters come as mpt, mza, msb,
    // mzt; the four copies below make the match.
    const double (*table)[3] = exogenous == 1 ? kConstant : kTrend;
    std::copy(table[0], table[0] + 3, mza);
    std::copy(table[1], table[1] + 3, mzt);
    std::copy(table[2], table[2] + 3, msb);
    std::copy(table[3], table[3] + 3, mpt);
}
