// Autocorrelations, partial autocorrelations and Ljung-Box statistics.
#include "stats/correlogram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "stats/observation_span.h"

// With 57 observations the integer quotient is 3 and the default is 24 lags, while 8 observations
// give 7 through the n - 1 cap. One observation gives 0, which CorrelogramLagCount raises to 1.
int DefaultCorrelogramLags(int n) {
    const int b = (n - 20) / 10;
    int lags = b > 0 ? 12 + 4 * b : 12;
    lags = std::min(lags, n - 1);
    return std::min(lags, 36);
}

int CorrelogramLagCount(int requested, int included, int maxPerSection) {
    int m = maxPerSection;
    if (requested == 0) {
        requested = DefaultCorrelogramLags(maxPerSection);
        // A default request is sized by maxPerSection but limited by the included count: 200
        // included with 25 per section gives 12 lags. A typed request of 30 on the same page is
        // cut to 24.
        m = included;
    }
    const int wanted = std::max(requested, 1);
    if (m - 1 >= wanted) return wanted;
    if (m >= 2) return m - 1;
    SetError(kErrorInsufficientObservations);
    return 1;
}

namespace {

// The deviations from the mean at the included observations, 0 elsewhere,
// so that a product with an excluded observation adds nothing.
std::vector<double> Deviations(const ObservationSpan& span) {
    std::vector<double> d(span.values.size(), 0.0);
    // Returning here keeps the mean below from dividing by a count of 0.
    if (span.observations == 0) return d;
    long double sum = 0.0L;
    for (int t = span.first; t <= span.last; ++t)
        if (span.included[static_cast<size_t>(t)]) sum += span.values[static_cast<size_t>(t)];
    double mean = static_cast<double>(sum / span.observations);
    // One correction pass, as the moments do, for data far from zero.
    long double correction = 0.0L;
    for (int t = span.first; t <= span.last; ++t)
        if (span.included[static_cast<size_t>(t)]) correction += span.values[static_cast<size_t>(t)] - mean;
    mean += static_cast<double>(correction / span.observations);
    // Deviations -3, 1, 2 become -1, 1/3, 2/3: c_0 falls from 14 to 14/9 and c_1 from -1 to -1/9,
    // so AC_1 is -1/14 either way. Smaller deviations are not scaled up.
    double largest = 0.0;
    for (int t = span.first; t <= span.last; ++t)
        if (span.included[static_cast<size_t>(t)]) {
            d[static_cast<size_t>(t)] = span.values[static_cast<size_t>(t)] - mean;
            largest = std::max(largest, std::fabs(d[static_cast<size_t>(t)]));
        }
    // Correlations do not depend on the scale: deviations of at most 1 keep
    // the products of data near the largest doubles finite.
    if (largest > 1.0 && std::isfinite(largest))
        for (double& x : d) x /= largest;
    return d;
}

// sum of d[t] d[t - lag] for t in from + lag .. to.
double LaggedProduct(const double* d, int from, int to, int lag) {
    double a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    // Starting lag places into the run keeps both factors inside it; a run no longer than the lag
    // adds 0.
    int t = from + lag;
    // Four separate sums take four products a round and the tail loop adds the rest to a0: from 0
    // to 10 at lag 2 makes two rounds and one leftover product.
    for (; t + 3 <= to; t += 4) {
        a0 += d[t] * d[t - lag];
        a1 += d[t + 1] * d[t + 1 - lag];
        a2 += d[t + 2] * d[t + 2 - lag];
        a3 += d[t + 3] * d[t + 3 - lag];
    }
    for (; t <= to; ++t) a0 += d[t] * d[t - lag];
    return (a0 + a1) + (a2 + a3);
}

}  // namespace

std::vector<double> SpanAutocovariances(const ObservationSpan& span, int lags) {
    std::vector<double> c(static_cast<size_t>(lags + 1), 0.0);
    if (span.observations == 0) return c;
    const std::vector<double> d = Deviations(span);
    // Runs of one cross-section within the working sample's bounds.
    std::vector<std::pair<int, int>> runs;
    // A run ends where sectionStart changes, so a lag never pairs observations of two
    // cross-sections. Excluded observations stay inside their run as zeros, which keeps the
    // distance between the others right.
    for (int t = span.first; t <= span.last;) {
        const int start = span.sectionStart[static_cast<size_t>(t)];
        int end = t;
        while (end + 1 <= span.last && span.sectionStart[static_cast<size_t>(end + 1)] == start) ++end;
        runs.emplace_back(t, end);
        t = end + 1;
    }
    for (int i = 0; i <= lags; ++i) {
        double total = 0.0;
        for (const auto& run : runs) total += LaggedProduct(d.data(), run.first, run.second, i);
        c[static_cast<size_t>(i)] = total;
        // Messages are pumped after every eighth lag. A break leaves the later elements at 0, so
        // ComputeCorrelogram tests the pending error before it uses c.
        if (i % 8 == 7 && PumpMessages()) break;
    }
    return c;
}

bool PartialAutocorrelations(const std::vector<double>& c, int lags, std::vector<double>& pac) {
    // Yule-Walker: the lower Cholesky factor l of the Toeplitz matrix T[a][b]
    // = c_|a-b| (a, b < L), y = l^-1 (c_1 .. c_L) by forward substitution;
    // PAC_v = y_v / l_vv, the Durbin-Levinson phi_vv.
    const size_t count = static_cast<size_t>(lags);
    std::vector<double> l(count * count, 0.0);
    auto at = [&](int a, int b) -> double& { return l[static_cast<size_t>(a) * count + static_cast<size_t>(b)]; };
    for (int j = 0; j < lags; ++j) {
        double diagonal = c[0];
        for (int p = 0; p < j; ++p) diagonal -= at(j, p) * at(j, p);
        // Written as a negated comparison so that a NaN pivot fails as well as a small one. pac
        // has not been touched at this point.
        if (!(diagonal > 1e-11 * c[0])) {
            SetError(kErrorNearSingular);
            return false;
        }
        at(j, j) = std::sqrt(diagonal);
        for (int i = j + 1; i < lags; ++i) {
            double v = c[static_cast<size_t>(i - j)];
            for (int p = 0; p < j; ++p) v -= at(i, p) * at(j, p);
            at(i, j) = v / at(j, j);
        }
    }
    pac.assign(count, 0.0);
    std::vector<double> y(count);
    for (int v = 0; v < lags; ++v) {
        // For c = 1, 0.5, 0.25 the factor has rows (1) and (0.5, sqrt(0.75)), so y is 0.5 and 0
        // and the PACs are 0.5 and 0, as for a first-order autoregression.
        double s = c[static_cast<size_t>(v + 1)];
        for (int p = 0; p < v; ++p) s -= at(v, p) * y[static_cast<size_t>(p)];
        y[static_cast<size_t>(v)] = s / at(v, v);
        pac[static_cast<size_t>(v)] = at(v, v) == 0.0 ? 0.0 : y[static_cast<size_t>(v)] / at(v, v);
    }
    return true;
}

bool ComputeCorrelogram(const ObservationSpan& span, int lags, int armaTerms, CorrelogramResult& result) {
    if (ErrorPending()) return false;
    const int n = span.observations;
    result = CorrelogramResult();
    result.observations = n;
    if (n < 2) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    const std::vector<double> c = SpanAutocovariances(span, lags);
    if (ErrorPending()) return false;
    // The negated test also stops a NaN c_0, and it must come before the divisions by c[0] below.
    if (!(c[0] >= 1e-30)) {
        SetError(kErrorInsufficientVariation);
        return false;
    }
    const size_t count = static_cast<size_t>(lags);
    result.ac.resize(count);
    result.q.resize(count);
    result.prob.assign(count, NA);
    double sum = 0.0;
    for (int i = 1; i <= lags; ++i) {
        const double ac = c[static_cast<size_t>(i)] / c[0];
        result.ac[static_cast<size_t>(i - 1)] = ac;
        // The divisor n - i needs lags below n. With n = 10 and AC_1 = 0.5 the sum is 0.25 / 9 and
        // Q_1 is 120 times that, about 3.33.
        sum += ac * ac / (n - i);
        const double q = static_cast<double>(n) * (n + 2.0) * sum;
        result.q[static_cast<size_t>(i - 1)] = q;
        // With two ARMA terms, lags 1 and 2 keep NA and lag 3 is tested on one degree of freedom.
        if (i > armaTerms) result.prob[static_cast<size_t>(i - 1)] = ChiSquareProb(q, i - armaTerms);
    }
    if (!PartialAutocorrelations(c, lags, result.pac)) return false;
    return !ErrorPending();
}
