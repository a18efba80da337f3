// The passes of the X-11 engine. Additive passes work on differences,
// multiplicative ones on ratios; a log-additive adjustment is the additive
// one on the logarithms, with every table taken back by exp.
#include "seasonal/x11/x11_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace x11 {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Arithmetic {
    bool additive = false;
    double Neutral() const { return additive ? 0.0 : 1.0; }
    double Remove(double x, double component) const { return additive ? x - component : x / component; }
    // Deviation of an irregular value from neutral.
    double Deviation(double irregular) const { return additive ? irregular : irregular - 1.0; }
};

struct Layout {
    int s = 12;
    int firstPeriod = 0;
    int Period(int t) const { return (firstPeriod + t) % s; }
    int Year(int t) const { return (firstPeriod + t) / s; }
};

std::vector<double> RemoveEach(const Arithmetic& a, const std::vector<double>& x, const std::vector<double>& c) {
    std::vector<double> result(x.size());
    for (size_t t = 0; t < x.size(); ++t) result[t] = std::isnan(c[t]) ? kNaN : a.Remove(x[t], c[t]);
    return result;
}

// The seasonal filter along each period's available values; a year where a
// period has no value takes the nearest filtered value of that period.
std::vector<double> FilterByPeriod(const std::vector<double>& si, const Layout& layout, SeasonalFilterKind kind) {
    const int n = static_cast<int>(si.size());
    std::vector<double> result(si.size(), kNaN);
    for (int p = 0; p < layout.s; ++p) {
        std::vector<int> at;
        std::vector<double> values;
        for (int t = 0; t < n; ++t)
            if (layout.Period(t) == p && !std::isnan(si[static_cast<size_t>(t)])) {
                at.push_back(t);
                values.push_back(si[static_cast<size_t>(t)]);
            }
        if (at.empty()) continue;
        const std::vector<double> filtered = SeasonalFilter(values, kind);
        for (size_t k = 0; k < at.size(); ++k) result[static_cast<size_t>(at[k])] = filtered[k];
        for (int t = 0; t < n; ++t) {
            if (layout.Period(t) != p || !std::isnan(result[static_cast<size_t>(t)])) continue;
            result[static_cast<size_t>(t)] = t < at.front() ? filtered.front() : filtered.back();
        }
    }
    return result;
}

// Seasonal factors centred on neutral by their own centred 2xs average,
// whose missing ends repeat the nearest average.
std::vector<double> Normalise(const Arithmetic& a, const std::vector<double>& seasonal, const Layout& layout) {
    std::vector<double> average = CentredMovingAverage(seasonal, layout.s);
    const int n = static_cast<int>(seasonal.size());
    const int h = layout.s / 2;
    if (n <= 2 * h) {
        double sum = 0;
        for (double v : seasonal) sum += v;
        std::fill(average.begin(), average.end(), sum / n);
    } else {
        for (int t = 0; t < h; ++t) average[static_cast<size_t>(t)] = average[static_cast<size_t>(h)];
        for (int t = n - h; t < n; ++t) average[static_cast<size_t>(t)] = average[static_cast<size_t>(n - h - 1)];
    }
    return RemoveEach(a, seasonal, average);
}

// The weights of the irregular deviations d by the sigma limits. Sigma is
// the root mean square of d over five years centred on each year (the
// first and last two years share the nearest full five), computed again
// without the values beyond the upper limit.
std::vector<double> ExtremeWeights(const std::vector<double>& d, const Layout& layout, double lower, double upper) {
    const int n = static_cast<int>(d.size());
    std::vector<double> weights(d.size(), 1.0);
    if (n == 0) return weights;
    const int years = layout.Year(n - 1) + 1;
    std::vector<double> sigma(static_cast<size_t>(years), 0.0);
    for (int y = 0; y < years; ++y) {
        int from = std::max(0, y - 2), to = std::min(years - 1, y + 2);
        if (to - from < 4) {
            if (from == 0) to = std::min(years - 1, 4);
            else from = std::max(0, years - 5);
        }
        double limit = std::numeric_limits<double>::infinity();
        double value = 0;
        for (int round = 0; round < 2; ++round) {
            double sum = 0;
            int count = 0;
            for (int t = 0; t < n; ++t) {
                const int year = layout.Year(t);
                const double v = d[static_cast<size_t>(t)];
                if (year < from || year > to || std::isnan(v) || std::fabs(v) > limit) continue;
                sum += v * v;
                ++count;
            }
            value = count > 0 ? std::sqrt(sum / count) : 0.0;
            limit = upper * value;
        }
        sigma[static_cast<size_t>(y)] = value;
    }
    for (int t = 0; t < n; ++t) {
        const double v = d[static_cast<size_t>(t)];
        const double sd = sigma[static_cast<size_t>(layout.Year(t))];
        if (std::isnan(v) || !(sd > 0)) continue;
        const double z = std::fabs(v) / sd;
        if (z >= upper) weights[static_cast<size_t>(t)] = 0;
        else if (z > lower) weights[static_cast<size_t>(t)] = (upper - z) / (upper - lower);
    }
    return weights;
}

// The ratios (differences) with their extreme values replaced: a value of
// weight w < 1 becomes (w x + the two nearest full-weight values of its
// period before and after) / (w + their number).
std::vector<double> ReplaceExtremes(const Arithmetic& a, const std::vector<double>& si, const Layout& layout,
                                    double lower, double upper) {
    const std::vector<double> seasonal = Normalise(a, FilterByPeriod(si, layout, SeasonalFilterKind::k3x3), layout);
    std::vector<double> d(si.size());
    for (size_t t = 0; t < si.size(); ++t)
        d[t] = std::isnan(si[t]) ? kNaN : a.Deviation(a.Remove(si[t], seasonal[t]));
    const std::vector<double> weights = ExtremeWeights(d, layout, lower, upper);
    std::vector<double> replaced(si);
    const int n = static_cast<int>(si.size());
    for (int t = 0; t < n; ++t) {
        const double w = weights[static_cast<size_t>(t)];
        if (w >= 1 || std::isnan(si[static_cast<size_t>(t)])) continue;
        double sum = w * si[static_cast<size_t>(t)];
        double count = w;
        for (int direction : {-1, 1}) {
            int found = 0;
            for (int u = t + direction * layout.s; u >= 0 && u < n && found < 2; u += direction * layout.s) {
                if (std::isnan(si[static_cast<size_t>(u)]) || weights[static_cast<size_t>(u)] < 1) continue;
                sum += si[static_cast<size_t>(u)];
                count += 1;
                ++found;
            }
        }
        if (count > 0) replaced[static_cast<size_t>(t)] = sum / count;
    }
    return replaced;
}

// The seasonal of the ratios (differences) of y to the centred average of
// `smoothed` (y itself, or y adjusted by an earlier estimate), with
// extreme values replaced, filtered by 3x3 and centred.
std::vector<double> FirstSeasonal(const Arithmetic& a, const std::vector<double>& y, const std::vector<double>& smoothed,
                                  const Layout& layout, double lower, double upper) {
    const std::vector<double> si = RemoveEach(a, y, CentredMovingAverage(smoothed, layout.s));
    return Normalise(a, FilterByPeriod(ReplaceExtremes(a, si, layout, lower, upper), layout, SeasonalFilterKind::k3x3),
                     layout);
}

// The Henderson length by the irregular-to-trend ratio of a 13-term (5-term
// quarterly) trend: mean absolute change of the irregular over that of the
// trend.
int ChooseTrendLength(const Arithmetic& a, const std::vector<double>& adjusted, int s, double* ratio) {
    const std::vector<double> trend = HendersonTrend(adjusted, s == 12 ? 13 : 5, 3.5);
    const std::vector<double> irregular = RemoveEach(a, adjusted, trend);
    double changeI = 0, changeC = 0;
    for (size_t t = 1; t < adjusted.size(); ++t) {
        changeI += std::fabs(a.Deviation(a.Remove(irregular[t], irregular[t - 1])));
        changeC += std::fabs(a.Deviation(a.Remove(trend[t], trend[t - 1])));
    }
    *ratio = changeC > 0 ? changeI / changeC : (changeI > 0 ? std::numeric_limits<double>::infinity() : 0.0);
    if (s == 12) return *ratio < 1 ? 9 : (*ratio < 3.5 ? 13 : 23);
    return *ratio < 1 ? 5 : 7;
}

// The I/C ratio a Henderson length is meant for, which sets its end weights.
double EndRatioOf(int length, int s) {
    if (s == 12) return length <= 9 ? 1.0 : (length <= 13 ? 3.5 : 4.5);
    return length <= 5 ? 0.001 : 4.5;
}

}  // namespace

bool RunX11(const X11Request& request, X11Tables* tables, std::string* error) {
    const int s = request.periodsPerYear;
    const int n = static_cast<int>(request.values.size());
    if ((s != 12 && s != 4) || n < 3 * s) {
        *error = "at least three years of data are needed";
        return false;
    }
    std::vector<double> x = request.values;
    const bool logAdditive = request.mode == AdjustmentMode::kLogAdditive;
    if (request.mode != AdjustmentMode::kAdditive) {
        for (double v : x)
            if (!(v > 0)) {
                *error = "multiplicative and log-additive adjustments need positive data";
                return false;
            }
    }
    if (logAdditive)
        for (double& v : x) v = std::log(v);
    Arithmetic a;
    a.additive = request.mode != AdjustmentMode::kMultiplicative;
    Layout layout;
    layout.s = s;
    layout.firstPeriod = request.firstPeriod;
    const double lower = request.sigmaLower, upper = request.sigmaUpper;
    const int passTrend = s == 12 ? 13 : 5;

    std::vector<double> modified = x;
    std::vector<double> seasonal, adjusted;
    int finalLength = request.trendLength;
    double ratio = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const bool last = pass == 2;
        const std::vector<double>& y = modified;
        // First estimate of the seasonal from the centred average.
        std::vector<double> first = FirstSeasonal(a, y, y, layout, lower, upper);
        // A centred average of a ratio series carries a bias of the trend's
        // slope times the seasonal's asymmetry; the average of the adjusted
        // series carries it only on what the seasonal estimate missed.
        if (!a.additive)
            for (int round = 0; round < 2; ++round) first = FirstSeasonal(a, y, RemoveEach(a, y, first), layout, lower, upper);
        const std::vector<double> preliminary = RemoveEach(a, y, first);
        // Second estimate from the Henderson trend of the first adjustment.
        int length = passTrend;
        if (last) {
            if (finalLength == 0) finalLength = ChooseTrendLength(a, preliminary, s, &ratio);
            length = finalLength;
        }
        const std::vector<double> trend = HendersonTrend(preliminary, length, EndRatioOf(length, s));
        const std::vector<double> si2 = RemoveEach(a, last ? x : y, trend);
        seasonal = Normalise(a,
                             FilterByPeriod(ReplaceExtremes(a, si2, layout, lower, upper), layout,
                                            last ? request.finalSeasonalFilter : SeasonalFilterKind::k3x3),
                             layout);
        adjusted = RemoveEach(a, x, seasonal);
        if (last) break;
        // The original with its extreme irregulars taken out for the next pass.
        const std::vector<double> irregular =
            RemoveEach(a, adjusted, HendersonTrend(adjusted, passTrend, EndRatioOf(passTrend, s)));
        std::vector<double> d(irregular.size());
        for (size_t t = 0; t < d.size(); ++t) d[t] = a.Deviation(irregular[t]);
        const std::vector<double> weights = ExtremeWeights(d, layout, lower, upper);
        for (size_t t = 0; t < x.size(); ++t) {
            const double extreme = (1 - weights[t]) * d[t];
            modified[t] = a.additive ? x[t] - extreme : x[t] / (1 + extreme);
        }
    }
    X11Tables result;
    result.trendLength = finalLength;
    result.icRatio = ratio;
    result.d10 = seasonal;
    result.d11 = adjusted;
    result.d12 = HendersonTrend(adjusted, finalLength, EndRatioOf(finalLength, s));
    result.d13 = RemoveEach(a, adjusted, result.d12);
    result.yearAhead.assign(static_cast<size_t>(s), a.Neutral());
    for (int p = 0; p < s; ++p) {
        int lastAt = -1, previousAt = -1;
        for (int t = n - 1; t >= 0; --t)
            if (layout.Period(t) == p) {
                if (lastAt < 0) lastAt = t;
                else {
                    previousAt = t;
                    break;
                }
            }
        const double latest = seasonal[static_cast<size_t>(lastAt)];
        const double before = seasonal[static_cast<size_t>(previousAt)];
        result.yearAhead[static_cast<size_t>(p)] = latest + (latest - before) / 2;
    }
    if (logAdditive) {
        for (auto* table : {&result.d10, &result.d11, &result.d12, &result.d13, &result.yearAhead})
            for (double& v : *table) v = std::exp(v);
    }
    *tables = std::move(result);
    return true;
}

}  // namespace x11
