// The moving averages of the X-11 engine.
#include "seasonal/x11/moving_averages.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>

namespace x11 {

namespace {

// Marks the positions where the centred average has no value; it carries through later arithmetic,
// so such a gap is not taken for a number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A centred simple average of `span` (odd) terms; at the ends the mean of
// the terms inside the series.
std::vector<double> TruncatedAverage(const std::vector<double>& x, int span) {
    const int n = static_cast<int>(x.size());
    const int half = span / 2;
    std::vector<double> result(x.size());
    for (int t = 0; t < n; ++t) {
        double sum = 0;
        int terms = 0;
        for (int j = t - half; j <= t + half; ++j) {
            // Terms outside the series are left out and the divisor shrinks with them: 3, 6, 9
            // with span 3 give 4.5, 6, 7.5. The term at t itself is always inside, so the divisor
            // is at least 1.
            if (j < 0 || j >= n) continue;
            sum += x[static_cast<size_t>(j)];
            ++terms;
        }
        result[static_cast<size_t>(t)] = sum / terms;
    }
    return result;
}

}  // namespace

std::vector<double> CentredMovingAverage(const std::vector<double>& x, int s) {
    assert(s >= 2 && s % 2 == 0 && "the centred average needs an even span");
    const int n = static_cast<int>(x.size());
    const int h = s / 2;
    std::vector<double> result(x.size(), kNaN);
    // The first and last s / 2 positions keep NaN, and a series of s values or fewer gets no
    // average at all.
    for (int m = h; m + h < n; ++m) {
        // An even span has no middle term, so s + 1 terms are used with the outer two at half
        // weight. For s = 4 the weights are 0.5, 1, 1, 1, 0.5, which add up to the divisor 4.
        double total = 0.5 * x[static_cast<size_t>(m - h)] + 0.5 * x[static_cast<size_t>(m + h)];
        for (int j = m - h + 1; j <= m + h - 1; ++j) total += x[static_cast<size_t>(j)];
        result[static_cast<size_t>(m)] = total / s;
    }
    return result;
}

// The closed formula gives symmetric weights that sum to 1, stored with offset j at index j + m.
// Length 5 has m = 2 and n = 4 and gives about -0.073, 0.294, 0.559, 0.294, -0.073.
std::vector<double> HendersonWeights(int length) {
    assert(length >= 3 && length % 2 == 1 && "Henderson filters have an odd length of at least 3");
    const int m = (length - 1) / 2;
    const double n = m + 2;
    const double n2 = n * n;
    const double denominator = 8 * n * (n2 - 1) * (4 * n2 - 1) * (4 * n2 - 9) * (4 * n2 - 25);
    std::vector<double> weights(static_cast<size_t>(length));
    for (int j = -m; j <= m; ++j) {
        const double j2 = static_cast<double>(j) * j;
        weights[static_cast<size_t>(j + m)] =
            315 * ((n - 1) * (n - 1) - j2) * (n2 - j2) * ((n + 1) * (n + 1) - j2) * (3 * n2 - 16 - 11 * j2) / denominator;
    }
    return weights;
}

// Shortens the symmetric filter for a point with q later values, leaving N = M + q + 1 weights.
// The ratio icRatio must not be zero, since D divides by its square.
std::vector<double> HendersonEndWeights(const std::vector<double>& weights, int q, double icRatio) {
    const int M = static_cast<int>(weights.size()) / 2;
    assert(q >= 0 && q < M);
    const int N = M + q + 1;
    const double mu = (q - M) / 2.0;
    const double D = 4.0 / (std::numbers::pi * icRatio * icRatio);
    double W = 0, K = 0;
    // W collects the weight of the terms that fall beyond the end, and K their moment about mu,
    // the middle of the offsets that remain.
    for (int i = q + 1; i <= M; ++i) {
        const double w = weights[static_cast<size_t>(i + M)];
        W += w;
        K += (i - mu) * w;
    }
    // N * (N * N - 1) / 12 is the sum of the squared distances from mu: for M = 2 and q = 0 the
    // offsets -2, -1, 0 lie around -1, and 3 * 8 / 12 = 2.
    const double beta = D * K / (1 + D * N * (static_cast<double>(N) * N - 1) / 12.0);
    std::vector<double> end(static_cast<size_t>(N));
    // W / N spreads the lost weight evenly and the beta terms cancel around mu, so the short
    // filter has the same sum as the full one.
    for (int j = -M; j <= q; ++j) end[static_cast<size_t>(j + M)] = weights[static_cast<size_t>(j + M)] + W / N + (j - mu) * beta;
    return end;
}

std::vector<double> HendersonTrend(const std::vector<double>& x, int length, double icRatio) {
    const int n = static_cast<int>(x.size());
    if (n < 3) return x;
    // The filter may not be longer than the series and must stay odd: length 13 on 10 values
    // becomes 9.
    if (length > n) length = n % 2 == 1 ? n : n - 1;
    const std::vector<double> weights = HendersonWeights(length);
    const int M = length / 2;
    std::vector<double> trend(x.size());
    for (int t = M; t + M < n; ++t) {
        double sum = 0;
        for (int j = -M; j <= M; ++j) sum += weights[static_cast<size_t>(j + M)] * x[static_cast<size_t>(t + j)];
        trend[static_cast<size_t>(t)] = sum;
    }
    // The loop above leaves M points open at each end, and q from 0 to M - 1 fills one at each
    // end. With n = 10 and M = 4 it fills 9 down to 6 and 0 up to 3.
    for (int q = 0; q < M; ++q) {
        const std::vector<double> end = HendersonEndWeights(weights, q, icRatio);
        // The last points see q later ones; the first ones, mirrored, q
        // earlier ones.
        const int last = n - 1 - q;
        const int first = q;
        double lastSum = 0, firstSum = 0;
        for (int j = -M; j <= q; ++j) {
            const double u = end[static_cast<size_t>(j + M)];
            lastSum += u * x[static_cast<size_t>(last + j)];
            firstSum += u * x[static_cast<size_t>(first - j)];
        }
        trend[static_cast<size_t>(last)] = lastSum;
        trend[static_cast<size_t>(first)] = firstSum;
    }
    return trend;
}

std::vector<double> SeasonalFilter(const std::vector<double>& values, SeasonalFilterKind kind) {
    if (values.empty()) return values;
    // The stable filter gives every position the mean of all values.
    if (kind == SeasonalFilterKind::kStable) {
        double sum = 0;
        for (double v : values) sum += v;
        return std::vector<double>(values.size(), sum / static_cast<double>(values.size()));
    }
    int span = 1;
    switch (kind) {
        case SeasonalFilterKind::k3x1: span = 1; break;
        case SeasonalFilterKind::k3x3: span = 3; break;
        case SeasonalFilterKind::k3x5: span = 5; break;
        case SeasonalFilterKind::k3x9: span = 9; break;
        case SeasonalFilterKind::k3x15: span = 15; break;
        case SeasonalFilterKind::kStable: break;
    }
    // The inner average of span terms is smoothed by one of 3. Away from the ends a 3x3 filter
    // thus weights five values by 1, 2, 3, 2, 1 over 9, and with span 1 the inner pass returns the
    // values unchanged.
    return TruncatedAverage(TruncatedAverage(values, span), 3);
}

}  // namespace x11
