// The distribution and quantile-quantile layer computations.
#include "statlayers/dist_computations.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/binning/histogram_tables.h"
#include "data/keys/key_index.h"
#include "statlayers/kernel_smoothing.h"
#include "statlayers/layer_options.h"
#include "numerics/classes/dist_families.h"
#include "numerics/kernels/kernel_functions.h"
#include "numerics/special/normal_family.h"

namespace {

// Turns data columns and a list of observation numbers into the points of a histogram, kernel
// density, fitted density, empirical distribution or quantile-quantile plot. Missing observations
// are dropped first, the rest are usually put in ascending order, and the result goes into a
// LayerMatrix, with legend values, bandwidths, line coefficients or parameters beside it. Failures
// travel through the shared pending error: the public computations do nothing when one is already
// pending, so a caller tests it after a call instead of relying on the output. The quantile and
// probability plots share one pair of plotting-position constants per method.
constexpr double kIqrToSigma = 0.7462686567164178;  // 1 / 1.34

// The result follows the order of the observation list, so passing the list from SortedByValue
// gives ascending values.
std::vector<double> ValuesAt(const double* column, const std::vector<int>& observations) {
    std::vector<double> values;
    values.reserve(observations.size());
    for (int obs : observations) values.push_back(column[obs]);
    return values;
}

// The present observations, or error 29 when there are none.
bool RestrictSample(const double* column, const std::vector<int>& sample, std::vector<int>& kept) {
    // The list holds observation numbers, not values, and stays in sample order.
    kept = PresentObservations(column, sample);
    if (kept.empty()) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    return true;
}

// The present values of the column in ascending order; false with the
// error set (29 when none are present).
bool SortedPresentValues(const double* column, const std::vector<int>& sample, std::vector<int>& kept,
                         std::vector<double>& sorted) {
    if (!RestrictSample(column, sample, kept)) return false;
    // SortedByValue returns an empty list when its index cannot be built, so the pending error,
    // not the size, decides the result.
    sorted = ValuesAt(column, SortedByValue(column, kept));
    return !ErrorPending();
}

// The vector must not be empty, or the division is 0 / 0.
double MeanOf(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

// The variance with divisor n - offset.
double VarianceOf(const std::vector<double>& v, int offset) {
    // Offset 1 gives the sample variance and offset 0 the population variance. A single value with
    // offset 1 leaves a divisor of 0 and so gives NA.
    const double mean = MeanOf(v);
    double sum = 0;
    for (double x : v) sum += (x - mean) * (x - mean);
    const double divisor = static_cast<double>(v.size()) - offset;
    return divisor > 0 ? sum / divisor : NA;
}

// The interquartile range from four quantiles at the "Ordinary" method:
// the values at rank positions n/4 and 3n/4.
double InterquartileRange(const std::vector<double>& sorted) {
    std::vector<double> quartiles;
    // Method 1 puts quantile j at rank j * n / 4, stored at index j - 1, so entries 0 and 2 are
    // the two quartiles. For the values 1 to 8 they stand at ranks 2 and 6, and the range is 6 - 2
    // = 4.
    QuantilesAtMethod(quartiles, sorted, 4, 1);
    if (ErrorPending()) return NA;
    return quartiles[2] - quartiles[0];
}

// How many canonical bandwidths of the normal kernel one of the kernel
// spans.
double LocalScaleFactor(int kernel) {
    static const double factors[] = {2.214, 1.74, 2.432, 2.623, 2.978, 1.0, 2.288};
    return kernel >= 0 && kernel < kKernelCount ? factors[kernel] : NA;
}

RealVector ToRealVector(const std::vector<double>& values) {
    RealVector v;
    if (!v.Allocate(static_cast<int64_t>(values.size()))) return v;
    for (size_t i = 0; i < values.size(); ++i) v[static_cast<int>(i)] = values[i];
    return v;
}

// Row r of out from column c of the table.
void TableColumnToRow(const RealMatrix& table, int c, LayerMatrix& out, int r) {
    // The shorter of the two lengths bounds the copy; cells of the row beyond it keep what Shape
    // put there.
    for (int i = 0; i < table.rows && i < out.columns; ++i) out.At(r, i) = table(i, c);
}

// The parameter values and names of a distribution, in parameter order.
void ParameterList(const basic_dist& dist, std::vector<double>& values, std::vector<std::string>& names) {
    // Cleared first, so that a vector used for an earlier computation does not gather old
    // parameters.
    values.clear();
    names.clear();
    for (int i = 0; i < dist.GetParamCount(); ++i) {
        values.push_back(dist.GetParam(i));
        names.push_back(dist.GetParamName(i, 0));
    }
}

// Builds the distribution of the options and fits its NA parameters to
// the observations; null with error 700 (the distribution's name) when the
// fit fails.
std::unique_ptr<basic_dist> FittedDistribution(const double* column, const std::vector<int>& kept,
                                               const TheoryDistOptions& options) {
    std::unique_ptr<basic_dist> dist(
        MakeLayerDistribution(options.distribution, options.param1, options.param2, options.param3));
    if (!dist) return nullptr;
    // Only settings that were given become options, and they are handed over before the estimation
    // that uses them.
    std::vector<std::string> fitOptions;
    if (!IsMissing(options.estimation.convergence))
        fitOptions.push_back("C=" + std::to_string(options.estimation.convergence));
    if (options.estimation.maxIterations > 0)
        fitOptions.push_back("M=" + std::to_string(options.estimation.maxIterations));
    if (options.estimation.useBHHH) fitOptions.push_back("B");
    dist->SetOptions(fitOptions);
    dist->EstimateFromData(column, kept, 0);
    // Failure can show in three ways: a pending error, a nonzero fit status, or parameters the
    // distribution itself does not accept.
    if (ErrorPending() || dist->FitStatus() != 0 || !dist->IsValid()) {
        // A user break stays pending as it is, so that callers still see a stop and not a failed
        // fit. Other errors are replaced by one that names the distribution.
        if (CurrentError().code != kErrorUserBreak) {
            ClearError();
            SetErrorWithChars(kErrorUnableToEstimate, "", dist->GetName().c_str());
        }
        return nullptr;
    }
    return dist;
}

}  // namespace

std::vector<int> PresentObservations(const double* column, const std::vector<int>& sample) {
    std::vector<int> kept;
    kept.reserve(sample.size());
    for (int obs : sample)
        if (!IsMissing(column[obs])) kept.push_back(obs);
    return kept;
}

std::vector<int> SortedByValue(const double* column, const std::vector<int>& observations) {
    // The index wraps a copy, because the argument is const. The copy is declared before the index
    // and so outlives it.
    std::vector<int> list(observations);
    KeyIndex index;
    if (!index.InitFromObsList(IntVector::Wrap(list.data(), static_cast<int>(list.size())))) return {};
    if (!index.AddNumericKey(column, false, kTieOrderObservation)) return {};
    // The entries are observation numbers in ascending order of their values. Callers that take
    // front() or back() must first test the pending error, since a failed index gives an empty
    // list.
    std::vector<int> sorted(static_cast<size_t>(index.Count()));
    for (int i = 0; i < index.Count(); ++i) sorted[i] = index.Observation(i);
    return sorted;
}

// The constants tie rank i among n values to the probability (i - a) / (n + c). Methods 0 to 5 are
// thus (i - 0.5) / n, i / n, i / (n + 1), (i - 0.375) / (n + 0.25), (i - 1/3) / (n + 1/3) and (i -
// 1) / (n - 1). An unknown method gives NA for both, which callers test through a.
void QuantileMethodConstants(int method, double* a, double* c) {
    static const double as[] = {0.5, 0.0, 0.0, 0.375, 1.0 / 3.0, 1.0};
    static const double cs[] = {0.0, 0.0, 1.0, 0.25, 1.0 / 3.0, -1.0};
    const bool known = method >= 0 && method < 6;
    *a = known ? as[method] : NA;
    *c = known ? cs[method] : NA;
}

// The input must be in ascending order; out[j - 1] receives quantile j of m.
void QuantilesAtMethod(std::vector<double>& out, const std::vector<double>& sorted, int m, int method) {
    if (ErrorPending()) return;
    double a = 0, c = 0;
    QuantileMethodConstants(method, &a, &c);
    if (IsMissing(a)) {
        SetError(kErrorInternal);
        return;
    }
    // This guards the division by m + c below. Method 5 has c = -1, so it needs at least two
    // quantiles.
    if (!(m + c > 0)) {
        SetErrorWithChars(kErrorNonPositiveNumber, "", "of adjusted number of quantiles");
        return;
    }
    const int n = static_cast<int>(sorted.size());
    // With no data the m results stay NA and no error is set.
    out.assign(static_cast<size_t>(std::max(m, 0)), NA);
    if (n == 0) return;
    for (int j = 1; j <= m; ++j) {
        // Quantile j has probability (j - a) / (m + c), and solving the same formula for a rank
        // among n values gives the position. With method 1, n = 10, m = 4 and j = 1 it is 2.5,
        // halfway between the second and third values. When m equals n the position is j itself,
        // so the data come back unchanged.
        const double position = a + (j - a) * (n + c) / (m + c);
        const double whole = std::floor(position);
        // The rank is held within 1 to n. A position below 1 makes f negative, and the f > 0 test
        // then returns the smallest value instead of extrapolating; at rank n there is no upper
        // neighbour to interpolate towards.
        const int k = whole < 1 ? 1 : (whole > n ? n : static_cast<int>(whole));
        const double f = position - k;
        double value = sorted[k - 1];
        if (k < n && f > 0) value += f * (sorted[k] - sorted[k - 1]);
        out[j - 1] = value;
    }
}

void ComputeHistogram(LayerMatrix& out, std::vector<double>& legendValues, const double* column,
                      const std::vector<int>& sample, const HistogramOptions& options) {
    if (ErrorPending()) return;
    std::vector<int> kept;
    std::vector<double> sorted;
    if (!SortedPresentValues(column, sample, kept, sorted)) return;
    const int n = static_cast<int>(sorted.size());
    const double minimum = sorted.front(), maximum = sorted.back();

    double anchor = NA, width = NA;
    int bins = 0;
    // A given anchor is taken as it stands. Otherwise the automatic grid supplies one, and rules 1
    // to 5 below then replace only the width.
    if (options.anchorMode == 1) {
        anchor = options.anchor;
    } else {
        width = AutoEqualSpacedGrid(maximum, minimum, n, &anchor, &bins);
        if (ErrorPending()) return;
    }
    const int type = options.histogramType;
    const double P = type == 0 ? 3.49 : type == 2 ? 1.5 : 2.15;
    // The width that suits a histogram shrinks with the cube root of n, that of a frequency
    // polygon with the fifth root, hence the two exponents.
    const double Q = type == 0 ? 1.0 / 3.0 : 0.2;
    // Only rules 2 to 4 read the interquartile range, so the others skip its computation.
    const double iqr = options.binWidthRule >= 2 && options.binWidthRule <= 4 ? InterquartileRange(sorted) : NA;
    if (ErrorPending()) return;
    switch (options.binWidthRule) {
        case 0: width = AutoEqualSpacedGrid(maximum, minimum, n, &anchor, &bins); break;
        case 1: width = RuleOfThumbBinWidth(std::sqrt(VarianceOf(sorted, 1)), P, n, Q); break;
        case 2: width = RuleOfThumbBinWidth(iqr * kIqrToSigma, P, n, Q); break;
        case 3: {
            const double sd = std::sqrt(VarianceOf(sorted, 1));
            // Outliers inflate the standard deviation but hardly move the quartiles, so the
            // smaller estimate is used. For normal data the interquartile range is about 1.35
            // standard deviations, which the factor undoes. The range is 0 when the middle half of
            // the data is tied, and the standard deviation is then used alone.
            const double robust = iqr * kIqrToSigma;
            width = RuleOfThumbBinWidth(robust > 0 ? std::min(sd, robust) : sd, P, n, Q);
            break;
        }
        // The interquartile range enters unscaled here, so the constant is adjusted instead; for
        // type 0 it becomes 3.49 * 0.573 = 2.
        case 4: width = RuleOfThumbBinWidth(iqr, P * 0.5730659025787965, n, Q); break;
        case 5: width = options.userBinWidth; break;
        case 6: width = AutoGridWithinTolerance(maximum, minimum, n, &anchor, &bins); break;
        default: SetError(kErrorInternal); return;
    }
    if (ErrorPending()) return;
    // Equal values have no spread to derive a width from, so any width chosen above is replaced, a
    // user's included. This comes before the check for a positive width, which a zero spread could
    // fail. The value sits in the middle of one bin: for 10 the width is 1 and the anchor 9.5; for
    // 0 they are 0.05 and -0.025.
    if (maximum == minimum) {
        width = std::max(0.1 * std::fabs(minimum), 0.05);
        anchor = minimum - width / 2;
    } else {
        if (IsMissing(width) || !(width > 0)) {
            SetErrorWithChars(kErrorIllegalSpecification, "", "for step size");
            return;
        }
        // The anchor then moves by whole widths, so the lattice itself does not change. With
        // anchor 0, width 2 and minimum 3.5 it moves up ceil(5.5 / 2) = 3 widths to 6; an anchor
        // of 100 moves down 47 widths to the same 6.
        if (IsMissing(anchor)) anchor = minimum;
        // The lattice point the legend shows: the smallest at or above
        // minimum + width; the bins come from the same lattice.
        anchor += std::ceil((minimum + width - anchor) / width) * width;
    }
    // Stored before the tables are built, so these are filled even when a later step fails.
    legendValues = {anchor, width};

    const RealVector data = ToRealVector(sorted);
    KeyIndex index;
    if (!index.Init(n, 0)) return;
    RealMatrix table;
    switch (type) {
        case 0: HistogramTable(data, table, anchor, width, minimum, maximum, index, options.rightClosed, 1); break;
        case 1:
        case 2:
            FrequencyPolygonTable(data, table, anchor, width, minimum, maximum, index, options.rightClosed, type == 2,
                                  0);
            break;
        case 3:
            AverageShiftedHistogramTable(data, table, anchor, width, minimum, maximum, options.shifts, index,
                                         options.rightClosed, 0);
            break;
        default: SetError(kErrorInternal); return;
    }
    if (ErrorPending()) return;
    // Type 0 yields three columns and the other types two. The last one becomes the row of
    // heights, the only row that is scaled below.
    const int rows = type == 0 ? 3 : 2;
    out.Shape(rows, table.rows, NA);
    for (int r = 0; r < rows; ++r) TableColumnToRow(table, r, out, r);
    // With n = 50 and width 2, a height of 10 becomes 10 / 100 = 0.1 under scale 1 and 10 / 50 =
    // 0.2 under scale 2. Other scale codes leave it at 10.
    const double scale = options.scale == 1 ? 1.0 / (n * width) : options.scale == 2 ? 1.0 / n : 1.0;
    if (scale != 1.0)
        for (int i = 0; i < out.columns; ++i) out.At(rows - 1, i) *= scale;
}

void ComputeKernelDensity(LayerMatrix& out, std::vector<double>& bandwidths, const double* column,
                          const std::vector<int>& sample, const KernelValues& kernelValues) {
    if (ErrorPending()) return;
    // Sized and set to NA at the start, so that an error further down still leaves the expected
    // number of entries.
    bandwidths.assign(kernelValues.bracketed ? 3 : 1, NA);
    std::vector<int> kept;
    if (!RestrictSample(column, sample, kept)) return;
    std::vector<double> values = ValuesAt(column, kept);
    const int n = static_cast<int>(values.size());
    double h = NA, minimum = NA, maximum = NA;
    if (!kernelValues.userBandwidth) {
        const std::vector<double> sorted = ValuesAt(column, SortedByValue(column, kept));
        if (ErrorPending()) return;
        minimum = sorted.front();
        maximum = sorted.back();
        // This is the usual rule of thumb for a normal kernel, 0.9 * min(s, r) * n^(-1/5), with
        // divisor n in the variance. For s = 2, r = 1.5 and n = 32 it gives 0.9 * 1.5 * 0.5 =
        // 0.675.
        double s = std::sqrt(VarianceOf(sorted, 0));
        const double r = InterquartileRange(sorted) * kIqrToSigma;
        if (ErrorPending()) return;
        // Heavily tied data can have an interquartile range of 0 while still varying; the standard
        // deviation is then kept, as a zero would fail the check below.
        if (r != 0) s = std::min(s, r);
        h = 0.9 * s * std::pow(n, -0.2);
        if (IsMissing(h) || !(h > 0)) {
            SetErrorWithChars(kErrorZeroVariance, "", "or automatic bandwidth cannot be computed");
            return;
        }
        // The rule gives a bandwidth for the normal kernel; the factor rescales it to give similar
        // smoothing with the chosen one.
        h *= LocalScaleFactor(kernelValues.kernel);
    } else {
        h = kernelValues.bandwidth;
        // A given bandwidth needs no quartiles, so one pass for the extremes replaces the sort.
        const auto extremes = std::minmax_element(values.begin(), values.end());
        minimum = *extremes.first;
        maximum = *extremes.second;
    }
    // Repeated here because a given bandwidth has not been checked yet, and the grid and the
    // kernels need a positive one.
    if (IsMissing(h) || !(h > 0)) {
        SetErrorWithChars(kErrorZeroVariance, "", "or automatic bandwidth cannot be computed");
        return;
    }
    // The grid reaches this many bandwidths past the extremes. The normal kernel has unbounded
    // tails and so gets the wider default.
    const double e = IsMissing(kernelValues.endAdjustment) ? (kernelValues.kernel == kKernelNormal ? 2.0 : 1.0)
                                                           : kernelValues.endAdjustment;
    const int M = std::max(kernelValues.gridPoints, 1);
    // The number of intervals is kept at 1 or more, so that a grid of one point does not divide by
    // zero.
    const int l = std::max(M - 1, 1);
    // The margin e * h is rounded up to o whole steps and the step is then recomputed, which makes
    // the minimum itself a grid point. For data from 0 to 10 with e = h = 1 and 11 points, step0
    // is 1.2, o is 1, step is 1.24, and the grid runs from -1.24 to 11.16.
    const double step0 = (maximum - minimum + 2 * e * h) / l;
    const double o = std::ceil(e * h / step0);
    const double step = (maximum - minimum + 2 * o * step0) / l;
    const double lo = minimum - o * step;
    const double hi = lo + l * step;
    bandwidths = CurveBandwidths(h, kernelValues.bracketed != 0);
    if (kernelValues.linearBinning)
        KernelDensityBinned(values.data(), n, out, h, lo, hi, kernelValues);
    else
        KernelDensityExact(values.data(), n, out, h, lo, hi, kernelValues);
}

// The caller owns the returned object. Code 10 has a class of its own and codes 0 to 9 go to the
// general factory; another code sets an internal error and returns null, as does an error already
// pending.
basic_dist* MakeLayerDistribution(int code, double param1, double param2, double param3) {
    if (ErrorPending()) return nullptr;
    if (code == 10) return new shiftedt_dist(param1, param2, param3, 1);
    if (code < 0 || code > 10) {
        SetError(kErrorInternal);
        return nullptr;
    }
    return CreateDistribution(code, param1, param2, param3, 1);
}

void ComputeTheoryDensity(LayerMatrix& out, std::vector<double>& paramValues, std::vector<std::string>& paramNames,
                          const double* column, const std::vector<int>& sample, const TheoryDistOptions& options) {
    if (ErrorPending()) return;
    std::vector<int> kept;
    if (!RestrictSample(column, sample, kept)) return;
    // The list is in order of value, so its first and last observations give the minimum and
    // maximum below.
    const std::vector<int> sorted = SortedByValue(column, kept);
    if (ErrorPending()) return;
    std::unique_ptr<basic_dist> dist = FittedDistribution(column, sorted, options);
    if (!dist) return;
    const double minimum = column[sorted.front()], maximum = column[sorted.back()];
    // This density is flat between its two parameters, so four corners draw it exactly, sides
    // included, which evenly spaced points would not. With a = 2 and b = 6 they are (2, 0), (2,
    // 0.25), (6, 0.25) and (6, 0).
    if (options.distribution == 3) {
        const double a = dist->GetParam(0), b = dist->GetParam(1);
        const double height = b - a > 0 ? 1.0 / (b - a) : NA;
        out.Shape(2, 4, NA);
        const double xs[] = {a, a, b, b}, ys[] = {0, height, height, 0};
        for (int i = 0; i < 4; ++i) {
            out.At(0, i) = xs[i];
            out.At(1, i) = ys[i];
        }
    } else {
        const double lo = dist->GetPlotLower(minimum, maximum);
        const double hi = dist->GetPlotUpper(maximum, minimum);
        // The range is cut into 200 parts; the test that follows also rejects a range that is
        // empty or not a number.
        const double width = (hi - lo) * 0.005;
        if (!(width > 0)) {
            SetErrorWithChars(kErrorIllegalSpecification, "", "for step size");
            return;
        }
        int bins = static_cast<int>(std::floor((hi - lo) / width));
        // Rounding can make the floor come out one short, which would leave the end of the curve
        // undrawn.
        if (lo + bins * width < hi) ++bins;
        out.Shape(2, bins, NA);
        for (int i = 0; i < bins; ++i) {
            // The density is taken at the middle of each part, so the ends of the range are not
            // evaluated. For a range of 0 to 10 the first point is 0.025.
            const double x = lo + (i + 0.5) * width;
            out.At(0, i) = x;
            out.At(1, i) = dist->Density(x);
        }
    }
    // Read after the fit, so estimated values stand in for the parameters that were NA. After an
    // earlier return both lists are unchanged.
    ParameterList(*dist, paramValues, paramNames);
}

// Here x is a count out of n, not a share, while the bounds are shares. For x = 5, n = 10 and z =
// 2 the centre is 7 / 14 = 0.5 and the half width 1.87 * 2 / 14 = 0.27, so the bounds are about
// 0.23 and 0.77. The caller passes the square of z so that a loop computes it once.
void WilsonInterval(double x, double n, double z, double zSquared, double* lower, double* upper) {
    if (ErrorPending()) {
        *lower = *upper = NA;
        return;
    }
    const double g = std::sqrt(x * (1 - x / n) + zSquared / 4);
    const double centre = (x + zSquared / 2) / (n + zSquared);
    const double half = g * z / (n + zSquared);
    *lower = centre - half;
    *upper = centre + half;
}

void ComputeEmpiricalDist(LayerMatrix& out, const double* column, const std::vector<int>& sample,
                          const EmpiricalDistOptions& options, LayerMatrix* ciOut) {
    if (ErrorPending()) return;
    std::vector<int> kept;
    std::vector<double> sorted;
    if (!SortedPresentValues(column, sample, kept, sorted)) return;
    const int n = static_cast<int>(sorted.size());
    double a = 0, c = 0;
    QuantileMethodConstants(options.quantileMethod, &a, &c);
    if (IsMissing(a)) {
        SetError(kErrorInternal);
        return;
    }
    // Method 5 divides by n - 1, so a single observation cannot be placed.
    if (!(n + c > 0)) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    std::vector<double> distinct, probability;
    for (int i = 0; i < n; ++i) {
        // Ties give one point, at the last of them and so with their highest rank. The values 1,
        // 2, 2, 3 under method 1 give the probabilities 0.25, 0.75 and 1.
        if (i + 1 < n && sorted[i + 1] == sorted[i]) continue;
        distinct.push_back(sorted[i]);
        probability.push_back((i + 1 - a) / (n + c));
    }
    const int m = static_cast<int>(distinct.size());
    const int function = options.function;
    out.Shape(2, m, NA);
    for (int g = 0; g < m; ++g) {
        const double p = probability[g];
        const double survivor = 1 - p;
        double plotted = p;
        if (function == 1) plotted = survivor;
        // The largest value has probability 1 under methods 1 and 5; its survivor is then 0, which
        // has no logarithm.
        if (function == 2) plotted = survivor > 0 ? std::log(survivor) : NA;
        // The quantile function is the same set of points with the axes exchanged.
        if (function == 3) {
            out.At(0, g) = p;
            out.At(1, g) = distinct[g];
        } else {
            out.At(0, g) = distinct[g];
            out.At(1, g) = plotted;
        }
    }
    if (!ciOut || !options.confidenceIntervals) return;
    ciOut->Shape(3, m, NA);
    for (int g = 0; g < m; ++g) ciOut->At(0, g) = out.At(0, g);
    // The level is a fraction such as 0.95. A bad one is reported after the curve is filled, so
    // the curve is complete while the bands are NA.
    if (IsMissing(options.ciLevel) || options.ciLevel < 0 || options.ciLevel > 1) {
        SetError(kErrorProbabilityRange);
        return;
    }
    // The remaining probability is split between both tails: a level of 0.95 asks for the 0.975
    // quantile, about 1.96.
    const double z = NormalQuantile(1 - (1 - options.ciLevel) / 2);
    const double z2 = z * z;
    std::vector<double> lower(static_cast<size_t>(m)), upper(static_cast<size_t>(m));
    for (int g = 0; g < m; ++g) {
        // Messages are handled once in 250 points, so that a long computation can be stopped; the
        // bands then stay NA.
        if (g % 250 == 249 && PumpMessages() != 0) return;
        // The interval needs a probability. The quantile function has values in row 1, so its
        // probabilities come from the saved list, and the log survivor is turned back by exp.
        double P = function == 3 ? probability[g] : out.At(1, g);
        if (function == 2) P = std::exp(P);
        // This inverts (rank - a) / (n + c), so for a probability it gives back the rank as the
        // count of observations at or below the point.
        const double R = (n + c) * P + a;
        WilsonInterval(R, n, z, z2, &lower[g], &upper[g]);
    }
    if (function != 3) {
        for (int g = 0; g < m; ++g) {
            double L = lower[g], U = upper[g];
            if (function == 2) {
                // The bounds go through the same logarithm as the curve; one that is not positive
                // has none and stays out of the plot.
                L = L > 0 ? std::log(L) : NA;
                U = U > 0 ? std::log(U) : NA;
            }
            ciOut->At(1, g) = L;
            ciOut->At(2, g) = U;
        }
        return;
    }
    // The quantile function's bands invert the bands of the probabilities:
    // the lower band at p is the value whose upper bound first reaches p,
    // the upper band the value whose lower bound last stays at or below p.
    int j = 0;
    // The probabilities rise with i, so j only moves forward and one pass serves them all. Those
    // outside the range of the upper bounds keep their NA.
    for (int i = 0; i < m; ++i) {
        const double p = probability[i];
        if (p < upper[0] || p > upper[m - 1]) continue;
        while (j + 1 < m && p > upper[j + 1]) ++j;
        ciOut->At(1, i) = distinct[j];
    }
    // The mirror of the pass above: it runs from the top, k only moves down, and the lower bounds
    // decide which points keep NA.
    int k = m - 1;
    for (int i = m - 1; i >= 0; --i) {
        const double p = probability[i];
        if (p < lower[0] || p > lower[m - 1]) continue;
        while (k - 1 >= 0 && p < lower[k - 1]) --k;
        ciOut->At(2, i) = distinct[k];
    }
}

void ComputeQuantilePairs(LayerMatrix& out, std::vector<double>& lineCoefs, const std::vector<double>& sortedA,
                          const std::vector<double>& sortedB, int method, bool withLine) {
    if (ErrorPending()) return;
    // The smaller sample sets the number of points. It contributes its own values, and the larger
    // one is interpolated at the same probabilities.
    const int m = static_cast<int>(std::min(sortedA.size(), sortedB.size()));
    out.Shape(2, m, NA);
    // Both coefficients stay NA unless a line is fitted, which needs at least two points and some
    // spread in the first sample.
    lineCoefs.assign(2, NA);
    std::vector<double> qa, qb;
    QuantilesAtMethod(qa, sortedA, m, method);
    QuantilesAtMethod(qb, sortedB, m, method);
    if (ErrorPending()) return;
    for (int j = 0; j < m; ++j) {
        out.At(0, j) = qa[j];
        out.At(1, j) = qb[j];
    }
    if (!withLine || m < 2) return;
    const double meanA = MeanOf(qa), meanB = MeanOf(qb);
    double sxx = 0, sxy = 0;
    for (int j = 0; j < m; ++j) {
        sxx += (qa[j] - meanA) * (qa[j] - meanA);
        sxy += (qa[j] - meanA) * (qb[j] - meanB);
    }
    if (IsMissing(sxx) || IsMissing(sxy) || sxx == 0) return;
    const double slope = sxy / sxx;
    // Least squares of the second sample's quantiles on the first's, stored as intercept, then
    // slope.
    lineCoefs = {meanB - slope * meanA, slope};
}

void ComputeEmpiricalQQ(LayerMatrix& out, std::vector<double>& lineCoefs, const double* first, const double* second,
                        const std::vector<int>& sample, int method, bool withLine) {
    if (ErrorPending()) return;
    std::vector<int> keptA, keptB;
    // Missing values are dropped from each column separately, so the two samples can differ in
    // length. The points compare distributions and do not pair observations.
    if (!RestrictSample(first, sample, keptA) || !RestrictSample(second, sample, keptB)) return;
    const std::vector<double> a = ValuesAt(first, SortedByValue(first, keptA));
    const std::vector<double> b = ValuesAt(second, SortedByValue(second, keptB));
    if (ErrorPending()) return;
    ComputeQuantilePairs(out, lineCoefs, a, b, method, withLine);
}

void ComputeTheoryQQ(LayerMatrix& out, std::vector<double>& lineCoefs, std::vector<double>& paramValues,
                     std::vector<std::string>& paramNames, const double* column, const std::vector<int>& sample,
                     const QuantileTheoryOptions& options) {
    if (ErrorPending()) return;
    std::vector<int> kept;
    if (!RestrictSample(column, sample, kept)) return;
    const std::vector<int> sorted = SortedByValue(column, kept);
    if (ErrorPending()) return;
    std::unique_ptr<basic_dist> dist = FittedDistribution(column, sorted, options.referenceDist);
    if (!dist) return;
    // Plotting positions through the index (tied values share the highest
    // rank of their tie).
    std::vector<int> list(sorted);
    KeyIndex index;
    if (!index.InitFromObsList(IntVector::Wrap(list.data(), static_cast<int>(list.size())))) return;
    if (!index.AddNumericKey(column, false, kTieOrderObservation)) return;
    // The positions are indexed by observation number, so the vector reaches the highest number
    // used, not the count: observations 3, 7 and 10 need 11 entries.
    const int last = *std::max_element(sorted.begin(), sorted.end());
    RealVector positions;
    if (!positions.Allocate(last + 1)) return;
    positions.Fill(NA);
    if (!index.AssignPlottingPositions(positions, options.quantileMethod, nullptr, NA)) return;
    std::vector<double> data, quantiles;
    for (int obs : sorted) {
        const double q = dist->Quantile(positions[obs]);
        // A position of 0 or 1 has an infinite quantile in an unbounded distribution such as the
        // normal. The point is left out of both lists, which keeps them paired and equally long.
        if (IsMissing(q) || !std::isfinite(q)) continue;
        data.push_back(column[obs]);
        quantiles.push_back(q);
    }
    // An error raised for a skipped point must not suppress the rest, since ComputeQuantilePairs
    // returns at once when one is pending. A user break survives and ends the work here.
    ClearErrorExceptBreak();
    if (ErrorPending()) return;
    // Both lists were filled in ascending order of the data, as the quantile step requires, and
    // have equal length, so each value is plotted against its own quantile.
    ComputeQuantilePairs(out, lineCoefs, data, quantiles, options.quantileMethod, options.showLine != 0);
    ParameterList(*dist, paramValues, paramNames);
}
