// The scatter-fit computations over the kernel and nearest-neighbour
// engines.
#include "statlayers/scatter_computations.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/text/current_error.h"
#include "data/keys/key_index.h"
#include "statlayers/kernel_smoothing.h"
#include "statlayers/layer_options.h"
#include "statlayers/neighbour_regression.h"

namespace {

// Fills kept, or sets the error and returns false. After true there is at least one pair, which
// the callers rely on when they divide by n or read the front and back of the sorted x.
bool RestrictPairs(const double* x, const double* y, const std::vector<int>& sample, std::vector<int>& kept) {
    kept = PresentPairs(x, y, sample);
    if (kept.empty()) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    return true;
}

// The positions 0 .. n - 1 of compact x (and y) in ascending order of x,
// ties by y when byY, then by position.
std::vector<int> SortedPositions(const std::vector<double>& x, const std::vector<double>& y, bool byY) {
    const int n = static_cast<int>(x.size());
    KeyIndex index;
    // An empty result means that the index could not be built; callers test ErrorPending before
    // they use the order.
    if (!index.Init(n, 0)) return {};
    if (!index.AddNumericKey(x.data(), false, kTieOrderObservation)) return {};
    // Keys rank in the order they are added, so y has to follow x to act as the tie-breaker.
    if (byY && !index.AddNumericKey(y.data(), false, kTieOrderObservation)) return {};
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[i] = index.Observation(i);
    return order;
}

// Entry i belongs to observations[i], so columns gathered over the same list stay paired.
std::vector<double> Gather(const double* column, const std::vector<int>& observations) {
    std::vector<double> values;
    values.reserve(observations.size());
    for (int obs : observations) values.push_back(column[obs]);
    return values;
}

// The curve (given on the increasing grid) at sorted abscissae by linear
// interpolation; NA outside the grid.
void InterpolateCurveAt(const double* curveY, const double* curveX, int M, const std::vector<double>& xs,
                        std::vector<double>& out) {
    out.assign(xs.size(), NA);
    // j is not reset between abscissae: xs is ascending, so one pass over the grid serves all of
    // them. Unsorted xs would give wrong segments.
    int j = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        const double v = xs[i];
        // The M == 0 test comes first because the others read the grid's ends.
        if (M == 0 || v < curveX[0] || v > curveX[M - 1]) continue;
        while (j + 1 < M && curveX[j + 1] < v) ++j;
        // At the last grid point there is no segment to the right, and an exact hit needs no
        // interpolation.
        if (j + 1 >= M || curveX[j] == v) {
            out[i] = curveY[j];
            continue;
        }
        // With grid 0, 1, 2 and heights 0, 10, 30, v = 1.5 stops at j = 1, t is 0.5 and the result
        // is 20. The increasing grid keeps the divisor above zero.
        const double t = (v - curveX[j]) / (curveX[j + 1] - curveX[j]);
        out[i] = curveY[j] + t * (curveY[j + 1] - curveY[j]);
    }
}

}  // namespace

// Keeps the order of the sample. The entries are zero-based positions in the full columns.
std::vector<int> PresentPairs(const double* x, const double* y, const std::vector<int>& sample) {
    std::vector<int> kept;
    kept.reserve(sample.size());
    for (int obs : sample)
        if (!IsMissing(x[obs]) && !IsMissing(y[obs])) kept.push_back(obs);
    return kept;
}

// Works in place, so after an error the values before the failing one are already transformed;
// callers must drop the vector then.
void TransformValues(std::vector<double>& values, int kind, double param) {
    if (ErrorPending()) return;
    for (double& v : values) {
        if (IsMissing(v)) continue;
        switch (kind) {
            case 1:
                if (!(v > 0)) {
                    SetError(kErrorLogNonPositive);
                    return;
                }
                v = std::log(v);
                break;
            // The inverse of zero becomes NA rather than infinity, and no error is set.
            case 2: v = v != 0 ? 1 / v : NA; break;
            case 3:
            case 4: {
                // The Box-Cox formula would divide by zero at parameter 0, where its limit is the
                // logarithm.
                if (kind == 4 && param == 0) {
                    if (!(v > 0)) {
                        SetError(kErrorLogNonPositive);
                        return;
                    }
                    v = std::log(v);
                    break;
                }
                // pow has no real result for a negative base and a fractional exponent. With v =
                // -8 a parameter of 2 passes and gives 64, while 0.5 sets the error.
                if (v < 0 && param != std::floor(param)) {
                    SetError(kErrorNegativeToNonInteger);
                    return;
                }
                const double power = std::pow(v, param);
                // For v = 3 and parameter 2 the power is 9: kind 3 keeps it, kind 4 gives (9 - 1)
                // / 2 = 4.
                v = kind == 3 ? power : (power - 1) / param;
                break;
            }
            default: break;
        }
    }
}

void ComputeGlobalRegFit(std::vector<double>& coefficients, const double* x, const double* y,
                         const std::vector<int>& sample, const GlobalRegOptions& options) {
    if (ErrorPending()) return;
    std::vector<int> kept;
    if (!RestrictPairs(x, y, sample, kept)) return;
    std::vector<double> xs = Gather(x, kept), ys = Gather(y, kept);
    const int n = static_cast<int>(kept.size());
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[i] = i;
    // Robust fits get the positions sorted by x; others keep the sample order. The sort uses the
    // untransformed x, so it has to run before the transforms below change xs in place.
    if (options.robustIterations >= 1) order = SortedPositions(xs, ys, false);
    if (ErrorPending()) return;
    TransformValues(ys, options.yTransform.kind, options.yTransform.param);
    // Kind 5 leaves x as it is; its parameter is the polynomial degree read below.
    if (options.xTransform.kind != 5) TransformValues(xs, options.xTransform.kind, options.xTransform.param);
    if (ErrorPending()) return;
    // A parameter of 2.7 gives degree 2; every other kind fits a straight line.
    const int d = options.xTransform.kind == 5 ? static_cast<int>(std::floor(options.xTransform.param)) : 1;
    RobustPolynomialRegression(ys, nullptr, coefficients, xs, std::max(d, 0), options.robustIterations, order);
    if (ErrorPending()) return;
    // A constant fit is widened to intercept and zero slope, so callers can still read it as a
    // line.
    if (d <= 0) coefficients = {coefficients.empty() ? NA : coefficients[0], 0.0};
}

void ComputeKernelRegFit(LayerMatrix& out, std::vector<double>& bandwidths, const double* x, const double* y,
                         const std::vector<int>& sample, const KernelRegOptions& options, LayerMatrix* fitsOut,
                         int observationCount) {
    if (ErrorPending()) return;
    std::vector<int> kept;
    if (!RestrictPairs(x, y, sample, kept)) return;
    const std::vector<double> rawX = Gather(x, kept), rawY = Gather(y, kept);
    // order maps a rank to a place in the compact arrays, and kept maps that place to a page
    // observation. Writing fits back needs both steps.
    const std::vector<int> order = SortedPositions(rawX, rawY, false);
    if (ErrorPending()) return;
    const int n = static_cast<int>(order.size());
    std::vector<double> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        xs[i] = rawX[order[i]];
        ys[i] = rawY[order[i]];
    }
    const KernelValues& kv = options.kernelValues;
    // xs is sorted and not empty, so its ends are the minimum and maximum.
    const double lo = xs.front(), hi = xs.back();
    // The automatic bandwidth is 0.15 of the x range: x from 10 to 30 gives 3. It is zero when all
    // x are equal, which the next test refuses.
    const double h = kv.userBandwidth ? kv.bandwidth : 0.15 * (hi - lo);
    if (IsMissing(h) || !(h > 0)) {
        SetErrorWithChars(kErrorZeroVariance, "", "or automatic bandwidth cannot be computed");
        return;
    }
    bandwidths = CurveBandwidths(h, kv.bracketed != 0);
    if (kv.linearBinning)
        KernelRegBinned(ys.data(), xs.data(), n, out, h, lo, hi, kv, options.regressionDegree);
    else
        KernelRegExact(ys.data(), xs.data(), n, out, h, lo, hi, kv, options.regressionDegree);
    if (!fitsOut || ErrorPending()) return;
    // Row 0 of out is the grid, so curve c lies in row c + 1.
    const int curves = out.rows - 1;
    fitsOut->Shape(curves, observationCount, NA);
    std::vector<double> atX;
    for (int c = 0; c < curves; ++c) {
        InterpolateCurveAt(out.Row(c + 1), out.Row(0), out.columns, xs, atX);
        // If kept is {4, 7, 9} with x values 3, 1, 2, order is {1, 2, 0}, and the first sorted fit
        // goes to column kept[1] = 7.
        for (int i = 0; i < n; ++i) fitsOut->At(c, kept[order[i]]) = atX[i];
    }
}

void ComputeLocalRegFit(LayerMatrix& out, std::vector<double>& spans, const double* x, const double* y,
                        const std::vector<int>& sample, const LocalRegOptions& options, LayerMatrix* fitsOut,
                        int observationCount) {
    if (ErrorPending()) return;
    std::vector<int> kept;
    if (!RestrictPairs(x, y, sample, kept)) return;
    // The observations sorted by x (ties by y for symmetric windows),
    // through the key index over the columns themselves.
    KeyIndex index;
    if (!index.InitFromObsList(IntVector::Wrap(kept.data(), static_cast<int>(kept.size())))) return;
    if (!index.AddNumericKey(x, false, kTieOrderObservation)) return;
    if (options.symmetric && !index.AddNumericKey(y, false, kTieOrderObservation)) return;
    // The engine walks its windows through the order; with the pairs laid
    // out in sorted order those walks read memory in sequence.
    const int n = index.Count();
    std::vector<double> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        xs[i] = x[index.Observation(i)];
        ys[i] = y[index.Observation(i)];
        // The pairs are now stored in sorted order, so the order handed to the engine is the
        // identity. Page observations are still reached through index.Observation.
        order[i] = i;
    }
    const double range = xs.back() - xs.front();
    // With 100 evaluation points a range of 99 gives a spacing of 1. The lower limit of 1 avoids
    // dividing by zero for a single point. A zero delta, from no subsampling or equal x, leaves
    // every point marked.
    const double delta = options.subsample ? range / std::max(options.evalPoints - 1, 1) : 0.0;
    spans = options.bracketed ? std::vector<double>{0.5 * options.bandwidth, options.bandwidth,
                                                    1.5 * options.bandwidth}
                              : std::vector<double>{options.bandwidth};
    std::vector<unsigned char> marks(static_cast<size_t>(n), 1);
    int m = n;
    if (delta != 0) m = MarkDeltaPoints(xs, marks, delta, order, 0, n);
    if (ErrorPending()) return;
    const int curves = static_cast<int>(spans.size());
    // m has to equal the number of marks set, because the loops below fill one column per marked
    // point.
    out.Shape(1 + curves, m, NA);
    int column = 0;
    for (int i = 0; i < n; ++i)
        if (marks[i]) out.At(0, column++) = xs[i];
    if (fitsOut) fitsOut->Shape(curves, observationCount, NA);
    std::vector<double> fits(static_cast<size_t>(n), NA);
    for (int c = 0; c < curves; ++c) {
        // A nonzero result stops the work between curves; the rows of curves not yet fitted stay
        // NA.
        if (PumpMessages() != 0) return;
        // The span becomes a rounded count of neighbours, kept within 1 and n. With n = 50 a span
        // of 0.25 gives floor(13.0) = 13, and a span of 1.2 gives 60, cut to 50.
        const int k = std::clamp(static_cast<int>(std::floor(n * spans[c] + 0.5)), 1, n);
        // Only marked points go into out, but fitsOut reads fits at every point, so the smoother
        // is told whether it is wanted.
        LowessSmooth(ys, fits, xs, order, marks, m, fitsOut != nullptr, options.degree, k, options.robustIterations,
                     options.localWeighting != 0, options.symmetric != 0);
        if (ErrorPending()) return;
        column = 0;
        for (int i = 0; i < n; ++i)
            if (marks[i]) out.At(c + 1, column++) = fits[i];
        if (fitsOut)
            for (int i = 0; i < n; ++i) fitsOut->At(c, index.Observation(i)) = fits[i];
    }
}

int ComputeBivariateMoments(std::vector<double>& means, std::vector<double>& covariance, const double* x,
                            const double* y, const std::vector<int>& sample) {
    // Both results get their size and NA first, so every early return leaves them well formed.
    means.assign(2, NA);
    covariance.assign(3, NA);
    if (ErrorPending()) return 0;
    std::vector<int> kept;
    if (!RestrictPairs(x, y, sample, kept)) return 0;
    const int n = static_cast<int>(kept.size());
    double mx = 0, my = 0;
    for (int obs : kept) {
        mx += x[obs];
        my += y[obs];
    }
    mx /= n;
    my /= n;
    means = {mx, my};
    // One pair has means but no covariance, as the divisor n - 1 would be zero; the NA values
    // stay.
    if (n < 2) return n;
    double sxx = 0, sxy = 0, syy = 0;
    for (int obs : kept) {
        sxx += (x[obs] - mx) * (x[obs] - mx);
        sxy += (x[obs] - mx) * (y[obs] - my);
        syy += (y[obs] - my) * (y[obs] - my);
    }
    // For the pairs (1,2), (2,4), (3,6) the means are 2 and 4, the sums 2, 4 and 8, and the
    // covariance is {1, 2, 4}.
    covariance = {sxx / (n - 1), sxy / (n - 1), syy / (n - 1)};
    return n;
}

double OrthRegAngle(double varX, double cov, double varY) {
    if (IsMissing(varX) || IsMissing(cov) || IsMissing(varY)) return NA;
    const double root = std::sqrt((varY - varX) * (varY - varX) + 4 * cov * cov);
    // The larger eigenvalue of the symmetric 2 by 2 matrix. For (1, 2, 4) root is 5 and lambda is
    // 5; the vector below is then (1, 2) and the angle -atan2(2, 1), about -1.107.
    const double lambda = (varX + varY + root) / 2;
    if (!(lambda > 0)) return NA;
    double vx = 0, vy = 0;
    // The branches keep the vector from being zero. If lambda equals both variances, the
    // covariance is zero, no direction stands out and the x axis is taken. If it equals just varY,
    // the axis is vertical: (1, 0, 4) gives (0, 3) and the angle -pi/2.
    if (lambda != varY) {
        vx = lambda - varY;
        vy = cov;
    } else if (lambda == varX) {
        vx = 1;
        vy = 0;
    } else {
        vx = cov;
        vy = lambda - varX;
    }
    const double norm = std::hypot(vx, vy);
    return -std::atan2(vy / norm, vx / norm);
}

std::string TransformedSeriesText(const TransformSpec& transform, const std::string& name) {
    const double p = transform.param;
    switch (transform.kind) {
        case 1: return "Log(" + name + ")";
        case 2: return "1/(" + name + ")";
        case 3: return p == 1 ? name : "(" + name + ")^" + std::string(FormatValue(p, "g.3").c_str());
        case 4: {
            if (p == 0) return "Log(" + name + ")";
            const std::string power = FormatValue(p, "g.3").c_str();
            // A power of 1 is left out of the text: parameter 2 gives "((y)^2-1)/2", parameter 1
            // gives "((y)-1)".
            return "((" + name + ")" + (p != 1 ? "^" + power : "") + "-1)" + (p != 1 ? "/" + power : "");
        }
        case 5: return "Poly(deg=" + std::to_string(static_cast<int>(std::floor(p))) + ") of " + name;
        default: return name;
    }
}

std::string TransformFitName(const TransformSpec& yTransform, const TransformSpec& xTransform) {
    static const char* const names[] = {"Linear", "Log", "Inverse", "Power", "Box-Cox", "Polynomial"};
    // Unknown kinds fall back to "Linear", which also keeps the index inside the table.
    const int y = yTransform.kind < 6 ? yTransform.kind : 0, x = xTransform.kind < 6 ? xTransform.kind : 0;
    std::string name = names[y];
    // Two linear or two Box-Cox sides print one name; two logs still print "Log-Log".
    if ((y == 0 && x == 0) || (y == 4 && x == 4)) return name;
    // A slash joins names when either side is Box-Cox, whose own name has a hyphen: "Log/Box-Cox",
    // but "Linear-Polynomial".
    return name + (y == 4 || x == 4 ? "/" : "-") + names[x];
}
