// The nearest-neighbour local regression engine and the robust global
// polynomial.
#include "statlayers/neighbour_regression.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "statlayers/kernel_smoothing.h"

namespace {

// Guards ranks into order, not observation numbers. With ten entries, start 8 and count 2 pass
// while start 8 and count 3 do not; an empty range at the very end passes, so callers handle a
// zero count themselves.
bool RangeOutside(const std::vector<int>& order, int start, int count) {
    return start < 0 || count < 0 || start + count > static_cast<int>(order.size());
}

// Here i is a rank in order, and order[i] the observation number that indexes x, y, fits, marks
// and robust. The window and delta code needs order to list the observations by ascending x, as it
// compares only neighbouring ranks and range ends.
double Xat(const std::vector<double>& x, const std::vector<int>& order, int i) { return x[order[i]]; }

// The local line in two passes over the window (weighted means, then the
// centred sums), without scratch storage: the common case of degree 1.
// The slope is dropped when the centred sum of squares is not above
// 1e-12 times its uncentred value (the abscissae all but equal).
template <typename WeightOf>
int LocalLinearFit(const std::vector<double>& y, std::vector<double>& coef, const std::vector<double>& x, double x0,
                   const std::vector<int>& order, int start, int count, WeightOf weightOf) {
    // Weights from the first pass are kept for the second, so weightOf runs once per observation.
    // The buffer is reused between calls on the same thread.
    thread_local std::vector<double> weights;
    weights.resize(static_cast<size_t>(count));
    double total = 0, sumZ = 0, sumY = 0;
    for (int i = 0; i < count; ++i) {
        const int obs = order[start + i];
        const double w = weightOf(obs);
        weights[i] = w;
        total += w;
        sumZ += w * (x[obs] - x0);
        sumY += w * y[obs];
    }
    // The total is zero when every point in the window has lost its weight, for instance through
    // robustness weights of 0. The fit is then missing, and the slope keeps the 0 the caller put
    // there.
    if (IsMissing(total) || total == 0) {
        coef[0] = NA;
        return 1;
    }
    const double meanZ = sumZ / total, meanY = sumY / total;
    double sxx = 0, sxy = 0, szz = 0;
    for (int i = 0; i < count; ++i) {
        const int obs = order[start + i];
        const double w = weights[i];
        const double z = x[obs] - x0;
        const double dz = z - meanZ;
        sxx += w * dz * dz;
        sxy += w * dz * (y[obs] - meanY);
        szz += w * z * z;
    }
    // Written as a negated comparison so that a NaN also lands here. When all abscissae equal x0
    // both sums are 0, the test 0 > 0 fails, and the weighted mean of y becomes the fit.
    if (!(sxx > 1e-12 * szz)) {
        coef[0] = meanY;
        return 1;
    }
    // The line is moved from the weighted mean to x0, so coef[0] is the fitted value at x0. For x
    // = 1, 2, 3, y = 1, 2, 6, equal weights and x0 = 1: meanZ is 1, meanY 3, the slope 5 / 2 = 2.5
    // and coef[0] 3 - 2.5 = 0.5.
    coef[1] = sxy / sxx;
    coef[0] = meanY - coef[1] * meanZ;
    return 2;
}

}  // namespace

// Returns the first rank of the k nearest neighbours of x0, where i is the rank of x0 itself and 1
// <= k <= N. The window starts as far left as it can while still holding i, then slides right as
// long as the point entering is strictly nearer than the one leaving. For x = 0, 1, 2, 4, 7, k = 3
// and i = 2, the entering 4 and the leaving 0 are both 2 away, so the start stays at 0.
int FindNeighbourWindow(const std::vector<double>& x, double x0, int k, const std::vector<int>& order, int i) {
    if (ErrorPending()) return 0;
    if (order.size() > x.size()) {
        SetError(kErrorBadIndex);
        return 0;
    }
    const int N = static_cast<int>(order.size());
    int s = std::max(i - k + 1, 0);
    // The limit keeps i inside the window and also keeps rank s + k, read in the loop, below N.
    const int e = std::min(i, N - k);
    while (s < e && Xat(x, order, s + k) - x0 < x0 - Xat(x, order, s)) ++s;
    return s;
}

// Widens the k-point window by every neighbour lying exactly as far away as its farther end, so
// the result does not depend on which of two tied points came first. For x = 0, 1, 2, 4, 7, k = 3
// and i = 2, the radius is 2, the point 4 ties with 0, and the window grows to start 0, size 4.
NeighbourWindow NeighbourWindowWithTies(const std::vector<double>& x, double x0, int k, const std::vector<int>& order,
                                        int i) {
    NeighbourWindow window;
    const int s0 = FindNeighbourWindow(x, x0, k, order, i);
    if (ErrorPending()) return window;
    const int N = static_cast<int>(order.size());
    const double r = std::max(x0 - Xat(x, order, s0), Xat(x, order, s0 + k - 1) - x0);
    int s = s0;
    while (s > 0 && x0 - Xat(x, order, s - 1) == r) --s;
    int e = s0 + k - 1;
    while (e < N - 1 && Xat(x, order, e + 1) - x0 == r) ++e;
    window.start = s;
    window.size = e - s + 1;
    return window;
}

// Takes equally many ranks on each side of i and ignores distances. At the ends the window is cut,
// not shifted: k = 10 gives h = 4, so 9 points in the middle, but only ranks 0 to 5 for i = 1.
NeighbourWindow SymmetricNeighbourWindow(int k, const std::vector<int>& order, int i) {
    const int N = static_cast<int>(order.size());
    const int h = std::max(k / 2 - 1, 0);
    NeighbourWindow window;
    window.start = std::max(i - h, 0);
    window.size = std::min(N - 1, i + h) - window.start + 1;
    return window;
}

// Fits a weighted polynomial in powers of (x - x0) and returns how many coefficients were
// estimated, so coef[0] is the fit at x0. Weights are the robustness weights, times a distance
// weight when localWeighting is set. Degree 1 goes to LocalLinearFit; the general path below
// follows the same plan of centring first, then solving.
int LocalPolynomialFit(const std::vector<double>& y, std::vector<double>& coef, const std::vector<double>& x,
                       const std::vector<double>& robust, int d, bool localWeighting, double x0,
                       const std::vector<int>& order, int start, int count) {
    if (ErrorPending()) return 0;
    if (y.size() != x.size() || robust.size() != x.size()) {
        SetError(kErrorSizeMismatch);
        return 0;
    }
    if (RangeOutside(order, start, count) || order.size() > x.size()) {
        SetError(kErrorBadIndex);
        return 0;
    }
    // Zeros rather than NA: coefficients of powers dropped later stay 0 and the polynomial can
    // still be evaluated at full length. A negative degree counts as 0.
    coef.assign(static_cast<size_t>(std::max(d, 0) + 1), 0.0);
    if (count <= 0) {
        coef[0] = NA;
        return 1;
    }
    const double radius = std::max(x0 - Xat(x, order, start), Xat(x, order, start + count - 1) - x0);
    // A radius of 0 means that all abscissae in the window equal x0; distances cannot be scaled
    // then, and the robustness weights alone decide.
    const bool distanceWeights = localWeighting && radius > 0;
    const double inverseRadius = distanceWeights ? 1 / radius : 0.0;
    auto weightOf = [&](int obs) {
        double weight = robust[obs];
        if (distanceWeights) {
            const double u = std::fabs(x[obs] - x0) * inverseRadius;
            // The tricube weight: at half the radius u = 0.5, t = 0.875 and the factor is about
            // 0.67. Points on the radius itself get 0, so the farthest neighbour sets the scale
            // but does not pull the fit.
            const double t = u < 1 ? 1 - u * u * u : 0.0;
            weight *= t * t * t;
        }
        return weight;
    };
    if (d == 1) return LocalLinearFit(y, coef, x, x0, order, start, count, weightOf);
    // Scratch kept between calls: a smoothing pass fits hundreds of
    // windows of the same size.
    thread_local std::vector<double> w, z, r;
    w.resize(static_cast<size_t>(count));
    z.resize(static_cast<size_t>(count));
    r.resize(static_cast<size_t>(count));
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const int obs = order[start + i];
        w[i] = weightOf(obs);
        z[i] = x[obs] - x0;
        r[i] = y[obs];
        total += w[i];
    }
    if (IsMissing(total) || total == 0) {
        coef[0] = NA;
        return 1;
    }
    int kept = 0;
    if (d >= 1) {
        // Weighted means of y and of the powers z^1 .. z^d, then the centred
        // cross products of the powers and of the powers with y.
        std::vector<double> means(static_cast<size_t>(d + 1), 0.0);
        thread_local std::vector<double> powers;
        powers.resize(static_cast<size_t>(count) * d);
        double meanY = 0;
        for (int i = 0; i < count; ++i) {
            double power = 1;
            for (int l = 0; l < d; ++l) {
                power *= z[i];
                powers[i * d + l] = power;
                means[l] += w[i] * power;
            }
            meanY += w[i] * r[i];
        }
        for (int l = 0; l < d; ++l) means[l] /= total;
        meanY /= total;
        std::vector<double> cross(static_cast<size_t>(d) * d, 0.0), rhs(static_cast<size_t>(d), 0.0);
        for (int i = 0; i < count; ++i) {
            for (int a = 0; a < d; ++a) {
                const double da = powers[i * d + a] - means[a];
                rhs[a] += w[i] * da * (r[i] - meanY);
                // Only the lower triangle is summed, because the matrix is symmetric; the block
                // copied for the solver fills in the other half.
                for (int b = 0; b <= a; ++b) cross[a * d + b] += w[i] * da * (powers[i * d + b] - means[b]);
            }
        }
        // Tries the full degree first and drops the highest power each time the matrix cannot be
        // factored, as with too few distinct abscissae. The leading m by m block of the same sums
        // serves every lower degree. If 3 and 2 are refused and 1 is accepted, the function
        // returns 2 and the higher coefficients stay 0.
        for (int m = d; m >= 1 && kept == 0; --m) {
            std::vector<double> block(static_cast<size_t>(m) * m);
            for (int a = 0; a < m; ++a)
                for (int b = 0; b < m; ++b) block[a * m + b] = a >= b ? cross[a * d + b] : cross[b * d + a];
            if (!CholeskyFactor(block, m, 1e-12)) {
                // A refused factorisation only means a lower degree here, so its error must not
                // stay pending; callers would otherwise stop on it.
                ClearError();
                continue;
            }
            std::vector<double> slopes(rhs.begin(), rhs.begin() + m);
            SolveCholesky(block, m, slopes);
            for (int l = 0; l < m; ++l) coef[l + 1] = slopes[l];
            // Takes the slope terms, in uncentred powers, out of y. The weighted mean of what
            // remains is then the constant at x0; with no power kept it is simply the weighted
            // mean of y.
            for (int i = 0; i < count; ++i)
                for (int l = 0; l < m; ++l) r[i] -= slopes[l] * powers[i * d + l];
            kept = m;
        }
    }
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += w[i] * r[i];
    coef[0] = sum / total;
    return kept + 1;
}

// Sets bisquare weights from the residuals and returns the scale, six times their median
// magnitude. Magnitudes 1, 2, 3, 10 give a median of 2.5 and a scale of 15, so the residual 10 has
// u = 0.67 and a weight of about 0.31. Weights outside the range are not changed.
double BisquareRobustnessWeights(const std::vector<double>& residuals, std::vector<double>& robust,
                                 const std::vector<int>& order, int start, int count) {
    if (ErrorPending()) return NA;
    if (residuals.size() != robust.size()) {
        SetError(kErrorSizeMismatch);
        return NA;
    }
    if (RangeOutside(order, start, count)) {
        SetError(kErrorBadIndex);
        return NA;
    }
    thread_local std::vector<double> magnitudes;
    magnitudes.clear();
    for (int i = start; i < start + count; ++i)
        if (!IsMissing(residuals[order[i]])) magnitudes.push_back(std::fabs(residuals[order[i]]));
    if (magnitudes.empty()) return NA;
    const size_t half = magnitudes.size() / 2;
    // After the partial sort the upper middle value stands at half and nothing before it is
    // larger, so for an even count the lower middle value is the maximum of the front part.
    std::nth_element(magnitudes.begin(), magnitudes.begin() + half, magnitudes.end());
    double median = magnitudes[half];
    if (magnitudes.size() % 2 == 0) {
        const double below = *std::max_element(magnitudes.begin(), magnitudes.begin() + half);
        median = 0.5 * (median + below);
    }
    const double s = 6 * median;
    // A zero median leaves nothing to scale by. The weights stay as they were, and both fitting
    // loops take a scale that is not positive as the signal to stop.
    if (!(s > 0)) return s;
    for (int i = start; i < start + count; ++i) {
        const int obs = order[i];
        const double u = std::fabs(residuals[obs]) / s;
        // A missing residual gets weight 0, so its observation has no say in the next pass.
        robust[obs] = !IsMissing(u) && u < 1 ? (1 - u * u) * (1 - u * u) : 0.0;
    }
    return s;
}

// Picks the points that get a fit of their own, so that close neighbours can be interpolated. A
// point is marked when the next one lies more than delta beyond the last marked point. For x = 0
// to 5 in steps of 1 and delta = 2, the marks fall on 0, 2, 4 and 5, and 4 is returned.
int MarkDeltaPoints(const std::vector<double>& x, std::vector<unsigned char>& marks, double delta,
                    const std::vector<int>& order, int start, int count) {
    if (ErrorPending()) return 0;
    if (RangeOutside(order, start, count)) {
        SetError(kErrorBadIndex);
        return 0;
    }
    // With delta 0 the count says that every point is to be fitted, but marks is not written; it
    // must already be set by the caller.
    if (delta == 0) return count;
    if (count <= 0) return 0;
    // Both ends are always marked, so each unmarked point in the range has a marked one on either
    // side to interpolate between.
    marks[order[start]] = 1;
    marks[order[start + count - 1]] = 1;
    if (count == 1) return 1;
    double last = Xat(x, order, start);
    int marked = 2;
    for (int i = start + 1; i < start + count - 1; ++i) {
        if (Xat(x, order, i + 1) > last + delta) {
            marks[order[i]] = 1;
            ++marked;
            last = Xat(x, order, i);
        } else {
            marks[order[i]] = 0;
        }
    }
    return marked;
}

void InterpolateUnmarked(std::vector<double>& fits, const std::vector<double>& x,
                         const std::vector<unsigned char>& marks, const std::vector<int>& order) {
    const int N = static_cast<int>(order.size());
    int previous = -1;
    for (int i = 0; i < N; ++i) {
        if (!marks[order[i]]) continue;
        if (previous >= 0 && i - previous > 1) {
            const double x0 = Xat(x, order, previous), x1 = Xat(x, order, i);
            const double f0 = fits[order[previous]], f1 = fits[order[i]];
            for (int m = previous + 1; m < i; ++m) {
                // Marked points with equal abscissae leave no distance to divide by; the points
                // between them take the left fit.
                const double t = x1 > x0 ? (Xat(x, order, m) - x0) / (x1 - x0) : 0.0;
                fits[order[m]] = f0 + t * (f1 - f0);
            }
        }
        if (previous < 0)
            for (int m = 0; m < i; ++m) fits[order[m]] = NA;
        previous = i;
    }
    // Nothing is extrapolated: ranks after the last marked point become NA, as do those before the
    // first. With no marks at all, previous is still -1 and every rank is set.
    for (int m = previous + 1; m < N; ++m) fits[order[m]] = NA;
}

// Each pass fits the marked points, fills in the others if needed, and turns the residuals into
// weights for the next pass. With iterations = 2 there are three fits and two reweightings.
// nMarked must agree with marks, since it alone decides whether interpolation is considered.
void LowessSmooth(const std::vector<double>& y, std::vector<double>& fits, const std::vector<double>& x,
                  const std::vector<int>& order, std::vector<unsigned char>& marks, int nMarked, bool needAllFits,
                  int d, int k, int iterations, bool localWeighting, bool symmetric) {
    if (ErrorPending()) return;
    const size_t n = x.size();
    if (y.size() != n || fits.size() != n || marks.size() != n) {
        SetError(kErrorSizeMismatch);
        return;
    }
    if (order.size() > n) {
        SetError(kErrorBadIndex);
        return;
    }
    // Observations that order leaves out keep this NA, as do unmarked ones when no interpolation
    // takes place.
    std::fill(fits.begin(), fits.end(), NA);
    std::vector<double> robust(n, 1.0), residuals(n, NA), coef;
    const int N = static_cast<int>(order.size());
    // Reweighting needs a residual at every point in order, so unmarked fits are filled in when
    // iterations >= 1 even if the caller did not ask for them.
    const bool interpolate = nMarked != N && (needAllFits || iterations >= 1);
    for (int pass = 0;; ++pass) {
        for (int i = 0; i < N; ++i) {
            const int obs = order[i];
            if (!marks[obs]) continue;
            const double x0 = x[obs];
            const NeighbourWindow window =
                symmetric ? SymmetricNeighbourWindow(k, order, i) : NeighbourWindowWithTies(x, x0, k, order, i);
            LocalPolynomialFit(y, coef, x, robust, d, localWeighting, x0, order, window.start, window.size);
            if (ErrorPending()) return;
            fits[obs] = coef[0];
        }
        if (interpolate) InterpolateUnmarked(fits, x, marks, order);
        // Leaving here, after interpolation and before the weights change, returns fits that are
        // complete for the last pass.
        if (pass == iterations) return;
        for (int i = 0; i < N; ++i) residuals[order[i]] = y[order[i]] - fits[order[i]];
        const double scale = BisquareRobustnessWeights(residuals, robust, order, 0, N);
        if (ErrorPending() || !(scale > 0)) return;
        if (PumpMessages() != 0) return;
    }
}

namespace {

// Rewrites coefficients in powers of (x - x0) as coefficients in powers
// of x.
void ToRawPowers(std::vector<double>& coef, double x0) {
    if (x0 == 0 || coef.empty() || IsMissing(coef[0])) return;
    const int q = static_cast<int>(coef.size());
    std::vector<double> raw(coef.size(), 0.0);
    for (int m = 0; m < q; ++m) {
        // c_m (x - x0)^m = c_m sum over l of C(m, l) x^l (-x0)^(m - l)
        double binomial = 1;
        // Walks l down from m so that each binomial follows from the one before: C(m, l - 1) =
        // C(m, l) * l / (m - l + 1). With x0 = 3, coefficients 5 and 2 stand for 5 + 2(x - 3) and
        // become -1 and 2.
        for (int l = m; l >= 0; --l) {
            raw[l] += coef[m] * binomial * std::pow(-x0, m - l);
            binomial = binomial * l / (m - l + 1);
        }
    }
    coef = raw;
}

}  // namespace

// Repeats an unweighted-by-distance LocalPolynomialFit over the whole range, reweighting between
// passes by residual size. Work is done in powers of (x - x0); coef and fits are written only
// after the loop, so an error or an interruption leaves them as the caller passed them.
int RobustPolynomialFit(const std::vector<double>& y, std::vector<double>& coef, const std::vector<double>& x, int d,
                        double x0, int iterations, const std::vector<int>& order, int start, int count,
                        std::vector<double>* fits) {
    if (ErrorPending()) return 0;
    if (RangeOutside(order, start, count)) {
        SetError(kErrorBadIndex);
        return 0;
    }
    std::vector<double> robust(x.size(), 1.0), fitted(x.size(), NA), residuals(x.size(), NA), coefX0;
    int estimated = 0;
    for (int pass = 0;; ++pass) {
        if (PumpMessages() != 0) return estimated;
        estimated = LocalPolynomialFit(y, coefX0, x, robust, d, false, x0, order, start, count);
        if (ErrorPending()) return estimated;
        for (int i = start; i < start + count; ++i) {
            double value = 0;
            // Horner's scheme from the highest power down; powers that were dropped are 0 and add
            // nothing.
            for (size_t l = coefX0.size(); l-- > 0;) value = value * (x[order[i]] - x0) + coefX0[l];
            fitted[order[i]] = IsMissing(coefX0[0]) ? NA : value;
        }
        if (pass == iterations) break;
        for (int i = start; i < start + count; ++i) residuals[order[i]] = y[order[i]] - fitted[order[i]];
        const double scale = BisquareRobustnessWeights(residuals, robust, order, start, count);
        if (ErrorPending() || !(scale > 0)) break;
    }
    coef = coefX0;
    ToRawPowers(coef, x0);
    if (fits) *fits = fitted;
    return estimated;
}

int RobustPolynomialRegression(const std::vector<double>& y, std::vector<double>* fits, std::vector<double>& coef,
                               const std::vector<double>& x, int d, int iterations, const std::vector<int>& order) {
    if (ErrorPending()) return 0;
    if (y.size() != x.size() || order.size() > x.size()) {
        SetError(kErrorSizeMismatch);
        return 0;
    }
    // NA stands in the coefficients until a fit succeeds, so an empty order returns 0 with all of
    // them missing and leaves fits alone.
    coef.assign(static_cast<size_t>(std::max(d, 0) + 1), NA);
    if (order.empty()) return 0;
    // Centre the powers on the mean abscissa; the result is in raw powers.
    double centre = 0;
    // Powers of values far from zero are nearly collinear, which would make the factorisation drop
    // degrees. Abscissae 2001, 2002, 2003 become -1, 0, 1 around their mean.
    for (int obs : order) centre += x[obs];
    centre /= static_cast<double>(order.size());
    return RobustPolynomialFit(y, coef, x, std::max(d, 0), centre, iterations, order, 0,
                               static_cast<int>(order.size()), fits);
}
