// Maximum-likelihood estimates of the distribution classes: the closed
// forms of the normal, exponential, Pareto and uniform classes, and the
// moment-based starting values of the iteratively fitted ones.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/numbers/sorting.h"
#include "core/text/current_error.h"
#include "numerics/classes/dist_families.h"
#include "numerics/special/conventions.h"
#include "numerics/special/gamma_family.h"

namespace {

// Turns a sample into parameter estimates and a covariance matrix stored in the distribution
// object. Observations are reached through an index of positions, so data outside the index takes
// no part. Each EstimateParams first asks ShouldFit, then usually condenses the sample with
// MomentsOf, whose fields stay NA for an empty index. The closed forms write the estimates, the
// covariance and a zero fitStatus_ directly. The others set starting values, clear the covariance
// and hand over to an iterative fit; where they consult option S, it keeps the parameter values
// already present as the start.
struct Moments {
    double n = 0, mean = NA, variance = NA, mlVariance = NA, min = NA, max = NA;
};

// Mean, unbiased and ML variance, minimum and maximum over the index.
Moments MomentsOf(const double* data, const std::vector<int>& index) {
    Moments m;
    m.n = static_cast<double>(index.size());
    // Returning here keeps data[index[0]] below from reading a non-existent entry; the caller gets
    // n = 0 and NA for the rest.
    if (index.empty()) return m;
    double sum = 0;
    // Seeding with a real observation matters, because comparisons against the NA defaults would
    // not yield a usable minimum or maximum.
    m.min = m.max = data[index[0]];
    for (int position : index) {
        const double x = data[position];
        sum += x;
        m.min = std::min(m.min, x);
        m.max = std::max(m.max, x);
    }
    m.mean = sum / m.n;
    double squares = 0;
    // A second pass about the finished mean loses less precision than subtracting n * mean^2 from
    // a sum of squares.
    for (int position : index) squares += (data[position] - m.mean) * (data[position] - m.mean);
    // For 1, 2, 3, 6 the mean is 3 and the squares sum to 14, giving 14/3 here and 3.5 for the ML
    // variance. A single observation leaves this one NA while the ML variance is 0.
    m.variance = m.n > 1 ? squares / (m.n - 1) : NA;
    m.mlVariance = squares / m.n;
    return m;
}

// A fit runs only with no error pending, with the object not already flagged valid and with at
// least one parameter to estimate. Otherwise the callers return without touching parameters or
// status.
bool ShouldFit(const basic_dist& dist, bool validFlag) { return !ErrorPending() && !validFlag && dist.HasEstimatedParams(); }

void ReportOutside(int position, const char* why) {
    // Positions count from 0 but the message counts from 1, so position 0 is reported as "1". The
    // text in why brings its own leading colon.
    std::string detail = std::to_string(position + 1) + why;
    SetErrorWithChars(kErrorNonPositiveLikelihood, "", detail.c_str());
}

// Every observation above the bound, else error 612 naming the first that
// is not.
bool AllAbove(const double* data, const std::vector<int>& index, double bound, const char* why) {
    // The bound itself is rejected: with a bound of 0, an observation of 0 fails. The first
    // offender in index order is the one reported, and an empty index passes.
    for (int position : index)
        if (IsMissing(data[position]) || !(data[position] > bound)) {
            ReportOutside(position, why);
            return false;
        }
    return true;
}

// Sorts positions, not values: data[sorted[j]] is the j-th order statistic, while the caller's
// index and data keep their order.
std::vector<int> SortedCopy(const double* data, const std::vector<int>& index) {
    std::vector<int> sorted(index);
    SortIndexByDouble(static_cast<int>(sorted.size()), sorted.data(), data, false);
    return sorted;
}

// Shared by the exponential, Pareto and uniform fits, and by the normal fit when just one of its
// parameters is estimated.
const char kExactLine[] = "Method: Maximum Likelihood (Exact Solution)";

}  // namespace

// The excess-kurtosis estimate of the degrees of freedom of a t about the
// centre c with variance w: 6/G2 + 4.
double KurtosisDegreesOfFreedom(const double* data, const std::vector<int>& index, double c, double w) {
    const double n = static_cast<double>(index.size());
    double s4 = 0;
    for (int position : index) s4 += std::pow(data[position] - c, 4);
    // G2 is the bias-corrected sample excess kurtosis, with n / (n - 1) written as 1 / (1 - 1 /
    // n); it needs at least four observations. A t with v degrees of freedom has excess kurtosis 6
    // / (v - 4), hence the result: 1.5 gives 8, while a negative G2 gives a value below 4, which
    // the caller treats as unusable.
    const double g2 = (s4 * (n + 1) / (w * w * (1 - 1 / n)) - 3 * (n - 1) * (n - 1)) / ((n - 2) * (n - 3));
    return 6 / g2 + 4;
}

// The Weibull plot's least-squares line: slope and scale, false when the
// slope is not positive.
bool WeibullStartValues(const double* data, const std::vector<int>& index, double* scale, double* slope) {
    const std::vector<int> sorted = SortedCopy(data, index);
    const double n = static_cast<double>(sorted.size());
    std::vector<double> u(sorted.size()), y(sorted.size());
    double meanU = 0, meanY = 0;
    for (size_t j = 0; j < sorted.size(); ++j) {
        // The plotting position (j + 1) / (n + 1) stays strictly between 0 and 1, so both
        // logarithms are finite. With n = 3 the middle observation gets 0.5 and y = log(log 2),
        // about -0.367.
        y[j] = std::log(std::log(1 / (1 - (static_cast<double>(j) + 1) / (n + 1))));
        u[j] = std::log(data[sorted[j]]);
        meanU += u[j];
        meanY += y[j];
    }
    meanU /= n;
    meanY /= n;
    // On these axes a Weibull distribution is the straight line y = shape * (u - log(scale)). The
    // slope therefore estimates the shape, and the point where the line crosses y = 0 gives the
    // log of the scale.
    double sxy = 0, sxx = 0;
    for (size_t j = 0; j < sorted.size(); ++j) {
        sxy += (u[j] - meanU) * (y[j] - meanY);
        sxx += (u[j] - meanU) * (u[j] - meanU);
    }
    *slope = sxy / sxx;
    // The negated comparison also catches a slope that is not a number, as when equal observations
    // make sxx zero. The scale is not written on this path, so callers must use the outputs only
    // on true.
    if (IsMissing(meanU) || IsMissing(meanY) || !(*slope > 0) || ErrorPending()) return false;
    *scale = std::exp(meanU - meanY / *slope);
    return true;
}

void normal_dist::EstimateParams(const double* data, const std::vector<int>& index, int) {
    if (!ShouldFit(*this, valid_ == 1)) return;
    const Moments m = MomentsOf(data, index);
    const double n = m.n;
    const bool both = locationEstimated && scaleEstimated;
    // The location is settled before the scale, which is measured about it when the location is
    // fixed.
    if (locationEstimated) location = m.mean;
    // With a fixed location the ML variance is shifted to that centre: 1, 2, 3, 6 about 0 give 3.5
    // + 3^2 = 12.5, the mean square. With both estimated the n - 1 divisor is used.
    if (scaleEstimated)
        scale = both ? std::sqrt(m.variance)
                     : std::sqrt(m.mlVariance + (m.mean - location) * (m.mean - location));
    // Zero is right for the off-diagonal entries because the sample mean and standard deviation of
    // normal data are independent. Fixed parameters also report 0 here, where the other closed
    // forms leave NA.
    FillCovariance(0);
    SetCovariance(0, 0, locationEstimated ? scale * scale / n : 0);
    SetCovariance(1, 1, both ? scale * scale / (2 * n - 2) : scaleEstimated ? scale * scale / (2 * n) : 0);
    ReportMessage(both ? "Method: Maximum Likelihood - d.f. corrected (Exact Solution)" : kExactLine);
    if (!ErrorPending()) fitStatus_ = 0;
}

void exponential_dist::EstimateParams(const double* data, const std::vector<int>& index, int) {
    if (!ShouldFit(*this, valid_ == 1)) return;
    const Moments m = MomentsOf(data, index);
    const double n = m.n;
    if (locationEstimated) location = m.min;
    // Must follow the location update. For 2, 3, 7 the location becomes 2 and the scale 4 - 2 = 2;
    // a fixed location is subtracted in the same way.
    if (scaleEstimated) scale = m.mean - location;
    FillCovariance(NA);
    SetCovariance(0, 1, 0);
    const double mu2 = scale * scale;
    SetCovariance(0, 0, locationEstimated ? mu2 / (n * n) : NA);
    // With the location estimated, the three terms are the start of the series for 1 / (n - 1): n
    // = 10 gives 0.111 instead of the 0.1 that applies to a known location.
    SetCovariance(1, 1, !scaleEstimated ? NA : locationEstimated ? mu2 * (1 / n + 1 / (n * n) + 1 / (n * n * n)) : mu2 / n);
    ReportMessage(kExactLine);
    if (!ErrorPending()) fitStatus_ = 0;
}

void pareto_dist::EstimateParams(const double* data, const std::vector<int>& index, int) {
    if (!ShouldFit(*this, valid_ == 1)) return;
    const Moments m = MomentsOf(data, index);
    const double n = m.n;
    if (locationEstimated) location = m.min;
    if (scaleEstimated) {
        double sum = 0;
        int count = 0;
        for (int position : index) {
            const double x = data[position];
            // The logarithm below needs a positive limit and x at or above it. An estimated limit
            // is the minimum, so the comparison with x matters mainly for a given one. Returning
            // here leaves the covariance and fitStatus_ as they were.
            if (IsMissing(x) || x < location || location <= 0) {
                ReportOutside(position, ": possible domain error for data or parameters from assumed distribution");
                return;
            }
            sum += std::log(x / location);
            ++count;
        }
        // The reciprocal of the mean log ratio: observations 1, e and e^2 with limit 1 give logs
        // 0, 1 and 2, so a = 3 / 3 = 1.
        scale = count / sum;
    }
    FillCovariance(NA);
    SetCovariance(0, 1, 0);
    const double k = location, a = scale;
    if (locationEstimated) {
        // The variance of the sample minimum through log-gammas.
        auto g = [](double t) { return std::exp(LogGamma(t)); };
        // The gamma ratio reduces to k * n / (n - 1 / a), the mean of the sample minimum; e2 is
        // its second moment divided by k^2. With n = 5, a = 2 and k = 1 these are 1.111 and 1.25,
        // a variance of about 0.015.
        const double e1 = k * g(n - 1 / a) * g(n + 1) / (g(n + 1 - 1 / a) * g(n));
        const double e2 = g(n - 2 / a) * g(n + 1) / (g(n) * g(n + 1 - 2 / a));
        SetCovariance(0, 0, e2 * k * k - e1 * e1);
    }
    if (scaleEstimated) SetCovariance(1, 1, n * n * a * a / ((n - 2) * (n - 2) * (n - 3)));
    ReportMessage(kExactLine);
    if (!ErrorPending()) fitStatus_ = 0;
}

void uniform_dist::EstimateParams(const double* data, const std::vector<int>& index, int) {
    if (!ShouldFit(*this, valid_ == 1)) return;
    const Moments m = MomentsOf(data, index);
    const double n = m.n;
    if (locationEstimated) location = m.min;
    if (scaleEstimated) scale = m.max;
    // This is the covariance of the sample minimum and maximum; the variance of either is n times
    // as large. A range of 6 with n = 4 gives d = 36 / 150 = 0.24 and variances of 0.96.
    const double d = (m.max - m.min) * (m.max - m.min) / ((n + 1) * (n + 1) * (n + 2));
    FillCovariance(NA);
    if (locationEstimated) SetCovariance(0, 0, n * d);
    if (scaleEstimated) SetCovariance(1, 1, n * d);
    if (locationEstimated && scaleEstimated) SetCovariance(0, 1, d);
    ReportMessage(kExactLine);
    if (!ErrorPending()) fitStatus_ = 0;
}

void extreme_dist::EstimateParams(const double* data, const std::vector<int>& index, int) {
    if (!ShouldFit(*this, valid_ == 1)) return;
    if (!HasOption("S")) {
        const Moments m = MomentsOf(data, index);
        // The virtual call picks the conversion for minimum or maximum; the rest of this method is
        // the same for both classes.
        StartFromMoments(m.mean, std::sqrt(m.variance));
    }
    FillCovariance(0);
    FitIteratively(data, index);
}

void logistic_dist::EstimateParams(const double* data, const std::vector<int>& index, int) {
    if (!ShouldFit(*this, valid_ == 1)) return;
    if (!HasOption("S")) {
        const Moments m = MomentsOf(data, index);
        if (locationEstimated) location = m.mean;
        // Inverts variance = scale^2 * pi^2 / 3: a sample standard deviation of 3 starts the scale
        // at about 1.654.
        if (scaleEstimated) scale = std::sqrt(3.0) * std::sqrt(m.variance) / M_PI;
    }
    FillCovariance(0);
    FitIteratively(data, index);
}

void weibull_dist::EstimateParams(const double* data, const std::vector<int>& index, int) {
    if (!ShouldFit(*this, valid_ == 1)) return;
    // Refused before anything is changed. With a free location the Weibull likelihood can grow
    // without bound as the location nears the smallest observation.
    if (locationEstimated) {
        SetError(kErrorInternal);
        return;
    }
    if (!AllAbove(data, index, location, ": data must be greater than location parameter for Weibull distribution"))
        return;
    if (!HasOption("S") && (scaleEstimated || shapeEstimated)) {
        // Fallback starting values for when the plot yields no usable line.
        double startScale = 0.1, startShape = 0.1;
        double fittedScale = 0, slope = 0;
        if (WeibullStartValues(data, index, &fittedScale, &slope)) {
            startScale = fittedScale;
            startShape = slope;
        }
        // Only parameters marked as estimated take a starting value; a given scale or shape keeps
        // its own even though the line produced both.
        if (scaleEstimated) scale = startScale;
        if (shapeEstimated) shape = startShape;
    }
    FillCovariance(0);
    // Packs just the estimated parameters, scale before shape, so its length varies with what is
    // fixed.
    std::vector<double> start;
    if (scaleEstimated) start.push_back(scale);
    if (shapeEstimated) start.push_back(shape);
    if (!ErrorPending()) fitStatus_ = FitByMaximumLikelihood(data, index, start);
}

void gamma_dist::EstimateParams(const double* data, const std::vector<int>& index, int) {
    if (!ShouldFit(*this, valid_ == 1)) return;
    const Moments m = MomentsOf(data, index);
    if (!HasOption("S")) {
        const double t = location + m.mean, v = m.mlVariance;
        if (IsMissing(t) || !(t > 0)) {
            SetError(kErrorCannotComputeLikelihood);
            return;
        }
        // The moment estimates: shape t^2/v, scale v/t.
        if (shapeEstimated) shape = t * t / v;
        // Has to follow the shape update. With t = 6 and v = 12 the shape becomes 3 and the scale
        // 2; with a given shape the scale is chosen so that scale * shape equals t.
        if (scaleEstimated) scale = t / shape;
    }
    if (locationEstimated) {
        SetError(kErrorInternal);
        return;
    }
    if (!AllAbove(data, index, location, ": data must be greater than location parameter for Gamma distribution"))
        return;
    FillCovariance(0);
    std::vector<double> start;
    if (scaleEstimated) start.push_back(scale);
    if (shapeEstimated) start.push_back(shape);
    fitStatus_ = FitByMaximumLikelihood(data, index, start);
}

void shiftedt_dist::EstimateParams(const double* data, const std::vector<int>& index, int) {
    if (!ShouldFit(*this, valid_ == 1)) return;
    if (!HasOption("S")) {
        const Moments m = MomentsOf(data, index);
        const double s2 = m.variance;
        double vstart = NA;
        if (locationEstimated) location = m.mean;
        if (shapeEstimated && !scaleEstimated) {
            // Solves s2 = scale^2 * v / (v - 2) for v: a sample variance of 15 with scale 3 gives
            // 30 / 6 = 5. A sample variance below scale^2 makes the result negative, which the
            // next test rejects.
            vstart = 2 * s2 / (s2 - scale * scale);
            if (!(vstart > 2)) {
                SetError(kErrorInternal);
                return;
            }
        }
        if (shapeEstimated && scaleEstimated) {
            vstart = KurtosisDegreesOfFreedom(data, index, m.mean, s2);
            if (!(vstart >= 4)) {
                // Look for a centre between symmetric order statistics
                // that gives a heavier tail than the normal.
                const std::vector<int> sorted = SortedCopy(data, index);
                const int n = static_cast<int>(sorted.size()), half = n / 2;
                vstart = NA;
                // Pairs order statistics from the middle outwards. For n = 5 the centres are the
                // median, then the mean of the second and fourth values, then the midrange; the
                // first one giving more than 4 wins.
                for (int t = 0; t <= half && n - 1 - half + t < n && half - t >= 0; ++t) {
                    const double c = (data[sorted[static_cast<size_t>(n - 1 - half + t)]] +
                                      data[sorted[static_cast<size_t>(half - t)]]) / 2;
                    double candidate = KurtosisDegreesOfFreedom(data, index, c, s2);
                    // The ML variance is smaller, which raises the kurtosis estimate and can turn
                    // a slightly negative one positive.
                    if (!(candidate > 4)) candidate = KurtosisDegreesOfFreedom(data, index, c, m.mlVariance);
                    if (candidate > 4) {
                        vstart = candidate;
                        break;
                    }
                }
                if (IsMissing(vstart)) vstart = 4;
            }
        }
        if (scaleEstimated) {
            const double e = shapeEstimated ? vstart : shape;
            if (!(e >= 2)) {
                SetError(kErrorInternal);
                return;
            }
            // Scales so that the distribution's variance equals the sample's: e = 5 and s2 = 15
            // give sqrt(9) = 3. The check above keeps the root real.
            scale = std::sqrt((e - 2) / e * s2);
        }
        if (shapeEstimated) shape = vstart;
    }
    FillCovariance(0);
    std::vector<double> start;
    if (locationEstimated) start.push_back(location);
    if (scaleEstimated) start.push_back(scale);
    if (shapeEstimated) start.push_back(shape);
    if (!ErrorPending()) fitStatus_ = FitByMaximumLikelihood(data, index, start);
}

void chisq_dist::EstimateParams(const double* data, const std::vector<int>& index, int) {
    if (!ShouldFit(*this, valid_ == 1)) return;
    if (!AllAbove(data, index, 0, ": data must be positive for Chi-Square distribution")) return;
    const Moments m = MomentsOf(data, index);
    // A chi-square variable has mean nu and variance 2 * nu, so either moment offers a start. Once
    // AllAbove has passed, a non-empty sample has a positive mean and the first is used. Option S
    // is not consulted.
    const double nu0 = m.mean > 0 ? m.mean : m.mlVariance / 2;
    nu = nu0;
    FillCovariance(0);
    fitStatus_ = FitByMaximumLikelihood(data, index, {nu0});
}
