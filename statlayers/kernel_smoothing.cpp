// The kernel smoothing engine: grid, direct and binned densities, local
// polynomial kernel regression and the small moment solves behind it.
#include "statlayers/kernel_smoothing.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "statlayers/layer_choices.h"
#include "numerics/kernels/kernel_functions.h"

// The reach is half this factor: with h = 2 the normal kernel looks 7 units either side and the
// others 2. KernelWindow and DiscreteKernelWeights both read it here, so the direct and binned
// curves keep the same reach.
int KernelWindowFactor(int kernel) { return kernel == kKernelNormal ? 7 : 2; }

double KernelFunction(int kernel, double d, double h) {
    // A missing distance is tested before h and sets no error, so it gives a quiet NA even when h
    // is bad too.
    if (IsMissing(d)) return NA;
    // The negated comparison also stops a zero or NaN h before the division at the end.
    if (IsMissing(h) || !(h > 0)) {
        SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    if (kernel < 0 || kernel >= kKernelCount) {
        SetError(kErrorInternal);
        return NA;
    }
    return KernelValue(kernel, d / h);
}

// The floor of 1 keeps a grid of one point from dividing by zero. For lo = 0, hi = 10 and M = 5
// the step is 2.5.
double GridStep(double lo, double hi, int M) { return (hi - lo) / std::max(M - 1, 1); }

double GridPoint(double lo, double hi, int M, int j) {
    // The last point is returned as hi itself, because lo plus M - 1 rounded steps can miss it by
    // a rounding error.
    if (j == M - 1) return hi;
    return lo + j * GridStep(lo, hi, M);
}

void LinearBinCounts(const double* values, const double* weights, int n, std::vector<double>& counts, int M, double lo,
                     double delta) {
    if (ErrorPending()) return;
    counts.assign(static_cast<size_t>(std::max(M, 0)), 0.0);
    const double inverse = 1.0 / delta;
    for (int obs = 0; obs < n; ++obs) {
        const double w = (values[obs] - lo) * inverse;
        // The range is tested before the cast to int, which is undefined for a NaN or a value too
        // large for int. A zero delta makes w infinite or NaN, so then nothing is counted.
        if (!(w >= -1.0) || !(w < M)) continue;  // also drops NA
        const double weight = weights ? weights[obs] : 1.0;
        // With lo = 0 and delta = 2, the value 3 has w = 1.5 and gives half its weight each to
        // bins 1 and 2. The value -0.5 has w = -0.25, so i = -1 and f = 0.75, and bin 0 gets 0.75.
        const int i = static_cast<int>(std::floor(w));
        const double f = w - i;
        if (i >= 0 && i < M - 1) {
            counts[i] += (1.0 - f) * weight;
            counts[i + 1] += f * weight;
        } else if (i == M - 1) {
            counts[i] += (1.0 - f) * weight;
        } else if (i == -1) {
            counts[0] += f * weight;
        }
    }
}

void DiscreteKernelWeights(std::vector<double>& out, double h, double delta, int kernel) {
    if (ErrorPending()) return;
    if (kernel < 0 || kernel >= kKernelCount) {
        SetError(kErrorInternal);
        return;
    }
    const double span = KernelWindowFactor(kernel) * h / delta;
    // For the normal kernel with h = 1 and delta = 0.5 the span is 14, so L = 8 and the last
    // weight lies at 7 steps, or 3.5 bandwidths. A zero delta gives an infinite span, which leaves
    // the centre weight alone.
    const int L = (std::isfinite(span) ? static_cast<int>(std::floor(span)) : 0) / 2 + 1;
    out.assign(static_cast<size_t>(L), 0.0);
    double total = 0;
    for (int k = 0; k < L; ++k) {
        // The uniform kernel takes its constant without a call, as in WeightAt: L has already
        // decided which steps lie inside the window.
        out[k] = kernel == kKernelUniform ? 0.5 : KernelFunction(kernel, k * delta, h);
        total += out[k];
    }
    // The centre weight stands once in the symmetric vector and the others twice. Raw weights 3
    // and 1 have total 4 and full sum 5, so they become 0.6 and 0.2, and 0.6 + 2 * 0.2 = 1.
    const double full = 2 * total - out[0];
    for (double& w : out) w /= full;
}

void SymmetricConvolve(std::vector<double>& out, const std::vector<double>& binned,
                       const std::vector<double>& weights) {
    if (ErrorPending()) return;
    const int M = static_cast<int>(binned.size());
    const int L = static_cast<int>(weights.size());
    // out is zeroed before binned is read, so the two must be different vectors.
    out.assign(binned.size(), 0.0);
    for (int j = 0; j < M; ++j) {
        double sum = L > 0 ? weights[0] * binned[j] : 0.0;
        for (int k = 1; k < L; ++k) {
            // Each side is tested alone, so a point near an end keeps the terms of its other side.
            // The weights are not rescaled for the lost terms.
            if (j - k >= 0) sum += weights[k] * binned[j - k];
            if (j + k < M) sum += weights[k] * binned[j + k];
        }
        out[j] = sum;
    }
}

std::vector<double> CurveBandwidths(double h, bool bracketed) {
    // The order fixes the rows of every result: curve c is written to row c + 1, so h = 2
    // bracketed puts the curves for 1, 2 and 3 in rows 1 to 3.
    if (bracketed) return {0.5 * h, h, 1.5 * h};
    return {h};
}

namespace {

// Shapes the curves and writes the grid into row 0.
void ShapeCurves(LayerMatrix& out, int curves, int M, double lo, double hi, double fill) {
    // Densities pass a fill of 0 because the direct form adds into the rows. Regressions pass NA,
    // so that a point not reached before an early return stays missing. The grid is written
    // afterwards, over the fill in row 0.
    out.Shape(1 + curves, M, fill);
    for (int j = 0; j < M; ++j) out.At(0, j) = GridPoint(lo, hi, M, j);
}

// The grid points within G/2 bandwidths of x: first and last index.
void KernelWindow(double x, double lo, double delta, double h, int kernel, int M, int* first, int* last) {
    // Both are measured in grid steps. With lo = 0, delta = 0.5, h = 1 and the normal kernel, x =
    // 3 gives v = 6 and w = 7, so the window runs from point 0 (clamped from -1) to point 13, or
    // to the last point of a shorter grid.
    const double v = (x - lo) / delta;
    const double w = 0.5 * KernelWindowFactor(kernel) * h / delta;
    // A grid of no width (all data equal) reaches no observation.
    if (!std::isfinite(v) || !std::isfinite(w)) {
        *first = 0;
        *last = -1;
        // The range 0 to -1 makes the callers' loops run zero times. A NaN observation leaves here
        // too, so they need no test for it.
        return;
    }
    // The bounds are clamped while still double, since a far value might not fit an int. A window
    // right of the grid gets first = M and one left of it last = -1; both are empty ranges.
    const double a = std::ceil(v - w);
    const double b = std::floor(v + w);
    *first = a > 0 ? (a < M ? static_cast<int>(a) : M) : 0;
    *last = b < M - 1 ? (b >= 0 ? static_cast<int>(b) : -1) : M - 1;
}

double WeightAt(int kernel, double d, double h) {
    return kernel == kKernelUniform ? 0.5 : KernelFunction(kernel, d, h);
}

// What both regressions set up: the result shaped and filled with NA, the
// grid in row 0, the curves' bandwidths and the widths of the moment rows
// (2p + 1 power sums and p + 1 cross sums).
struct RegressionGrid {
    // Members are initialised in the order declared here, and the later ones read the earlier: the
    // widths need p, delta and the grid need M. Degree 2 gives p = 2, five power sums and three
    // cross sums per point.
    int p, M, sWidth, tWidth;
    double delta;
    std::vector<double> bandwidths;
    RegressionGrid(LayerMatrix& out, double h, double lo, double hi, const KernelValues& kernelValues, int degree)
        : p(std::max(degree, 0)),
          M(std::max(kernelValues.gridPoints, 1)),
          sWidth(2 * p + 1),
          tWidth(p + 1),
          delta(GridStep(lo, hi, M)),
          bandwidths(CurveBandwidths(h, kernelValues.bracketed != 0)) {
        // Building this object also shapes the caller's result, so it must come before any read of
        // the grid from row 0.
        ShapeCurves(out, static_cast<int>(bandwidths.size()), M, lo, hi, NA);
    }
};

// The binomial coefficients C(l, m), l and m up to top.
std::vector<std::vector<double>> Binomials(int top) {
    std::vector<std::vector<double>> c(static_cast<size_t>(top + 1));
    for (int l = 0; l <= top; ++l) {
        // The ones stay at both ends of the row and Pascal's rule fills the inside from the row
        // above. Row 4 becomes 1, 4, 6, 4, 1.
        c[l].assign(static_cast<size_t>(l + 1), 1.0);
        for (int m = 1; m < l; ++m) c[l][m] = c[l - 1][m - 1] + c[l - 1][m];
    }
    return c;
}

}  // namespace

void KernelDensityExact(const double* values, int n, LayerMatrix& out, double h, double lo, double hi,
                        const KernelValues& kernelValues) {
    if (ErrorPending()) return;
    const int kernel = kernelValues.kernel;
    if (kernel < 0 || kernel >= kKernelCount) {
        SetError(kErrorInternal);
        return;
    }
    const int M = std::max(kernelValues.gridPoints, 1);
    const std::vector<double> bandwidths = CurveBandwidths(h, kernelValues.bracketed != 0);
    ShapeCurves(out, static_cast<int>(bandwidths.size()), M, lo, hi, 0.0);
    const double delta = GridStep(lo, hi, M);
    for (size_t c = 0; c < bandwidths.size(); ++c) {
        // A break is looked for once per curve, so the rows of earlier bandwidths are already
        // complete and scaled.
        if (PumpMessages() != 0) return;
        const double hc = bandwidths[c];
        double* curve = out.Row(static_cast<int>(c) + 1);
        for (int obs = 0; obs < n && !ErrorPending(); ++obs) {
            const double x = values[obs];
            int first = 0, last = -1;
            KernelWindow(x, lo, delta, hc, kernel, M, &first, &last);
            for (int j = first; j <= last; ++j) curve[j] += WeightAt(kernel, out.At(0, j) - x, hc);
        }
        if (ErrorPending()) return;
        // n counts every value passed, also those whose window misses the grid, so mass beyond the
        // ends lowers the curve instead of being spread over it.
        const double scale = 1.0 / (hc * n);
        for (int j = 0; j < M; ++j) curve[j] *= scale;
    }
}

void KernelDensityBinned(const double* values, int n, LayerMatrix& out, double h, double lo, double hi,
                         const KernelValues& kernelValues) {
    if (ErrorPending()) return;
    const int M = std::max(kernelValues.gridPoints, 1);
    const std::vector<double> bandwidths = CurveBandwidths(h, kernelValues.bracketed != 0);
    ShapeCurves(out, static_cast<int>(bandwidths.size()), M, lo, hi, 0.0);
    const double delta = GridStep(lo, hi, M);
    std::vector<double> counts, weights, curve;
    // The counts do not depend on the bandwidth, so one pass over the data serves every curve;
    // only the weights and the convolution are redone.
    LinearBinCounts(values, nullptr, n, counts, M, lo, delta);
    // Counts per unit of the grid: the convolved curve then integrates to
    // one over the grid (the trapezoid sum of the steps).
    const double scale = 1.0 / (n * delta);
    for (double& c : counts) c *= scale;
    for (size_t c = 0; c < bandwidths.size(); ++c) {
        if (PumpMessages() != 0) return;
        DiscreteKernelWeights(weights, bandwidths[c], delta, kernelValues.kernel);
        SymmetricConvolve(curve, counts, weights);
        // One test covers both calls, because the convolution returns at once when the weights
        // failed. Without it the copy would repeat the curve of the previous bandwidth.
        if (ErrorPending()) return;
        std::copy(curve.begin(), curve.end(), out.Row(static_cast<int>(c) + 1));
    }
}

bool CholeskyFactor(std::vector<double>& a, int q, double tolerance) {
    for (int j = 0; j < q; ++j) {
        // The untouched diagonal is kept as the yardstick of the pivot test, so the test does not
        // depend on the scale of the data.
        const double diagonal = a[j * q + j];
        double d = diagonal;
        for (int k = 0; k < j; ++k) d -= a[j * q + k] * a[j * q + k];
        // Both comparisons are negated so that a NaN counts as singular. On failure the matrix is
        // already partly overwritten, so another try needs a fresh copy.
        if (!(diagonal > 0) || !(d > tolerance * diagonal)) {
            SetError(kErrorNearSingular);
            return false;
        }
        const double root = std::sqrt(d);
        a[j * q + j] = root;
        for (int i = j + 1; i < q; ++i) {
            double s = a[i * q + j];
            for (int k = 0; k < j; ++k) s -= a[i * q + k] * a[j * q + k];
            a[i * q + j] = s / root;
        }
    }
    return true;
}

// The forward pass solves with the factor and the backward pass with its transpose, both reading
// the lower triangle, and b becomes the solution. The matrix 4, 2, 2, 3 has factor 2, 1, sqrt 2; b
// = (8, 7) turns into (4, 2.12) and then (1.25, 1.5).
void SolveCholesky(const std::vector<double>& factor, int q, std::vector<double>& b) {
    for (int i = 0; i < q; ++i) {
        double s = b[i];
        for (int k = 0; k < i; ++k) s -= factor[i * q + k] * b[k];
        b[i] = s / factor[i * q + i];
    }
    for (int i = q - 1; i >= 0; --i) {
        double s = b[i];
        for (int k = i + 1; k < q; ++k) s -= factor[k * q + i] * b[k];
        b[i] = s / factor[i * q + i];
    }
}

int SolveLocalMoments(std::vector<double>& coef, const double* T, const double* S, int p) {
    if (ErrorPending()) return 0;
    coef.assign(static_cast<size_t>(p + 1), 0.0);
    if (!(S[0] > 0)) {
        coef[0] = NA;
        return 0;
    }
    for (int q = p + 1; q >= 1; --q) {
        // This drops the near-singular error of the previous, higher degree. The guard at the top
        // makes sure that no error of the caller is lost here.
        ClearError();
        std::fill(coef.begin(), coef.end(), 0.0);
        if (q == 1) {
            coef[0] = T[0] / S[0];
        } else if (q == 2) {
            // D is the weighted spread of x about its local mean. Points at distance 0 and 2 with
            // y = 1 and 5 give S = (2, 2, 4) and T = (6, 10), so D = 2, slope 2 and level 1. With
            // all weight at one distance D is about 0, and the loop falls back to the mean.
            const double D = S[2] - S[1] * S[1] / S[0];
            if (D <= 1e-7 * S[2]) {
                SetError(kErrorNearSingular);
            } else {
                coef[1] = (T[1] - S[1] * T[0] / S[0]) / D;
                coef[0] = (T[0] - coef[1] * S[1]) / S[0];
            }
        } else {
            // Entry (a, b) is the sum of k (x - g)^(a + b), which is why S must hold 2p + 1 sums.
            // The matrix is built again for each degree because the factoring overwrites it.
            std::vector<double> hankel(static_cast<size_t>(q * q));
            for (int a = 0; a < q; ++a)
                for (int b = 0; b < q; ++b) hankel[a * q + b] = S[a + b];
            if (CholeskyFactor(hankel, q, 1e-11)) {
                std::vector<double> solution(T, T + q);
                SolveCholesky(hankel, q, solution);
                std::copy(solution.begin(), solution.end(), coef.begin());
            }
        }
        if (!ErrorPending()) return q;
        if (CurrentError().code != kErrorNearSingular) return 0;
    }
    return 0;
}

void EvaluatePolynomialAt(const std::vector<double>& xs, std::vector<double>& out, const std::vector<double>& coef,
                          const std::vector<int>& order, int start, int count) {
    if (ErrorPending()) return;
    if (PumpMessages() != 0) return;
    if (xs.size() != out.size()) {
        SetError(kErrorSizeMismatch);
        return;
    }
    if (start < 0 || count < 0 || start + count > static_cast<int>(order.size())) {
        SetError(kErrorBadIndex);
        return;
    }
    const bool missing = coef.empty() || IsMissing(coef[0]);
    for (int i = start; i < start + count; ++i) {
        const int position = order[i];
        // The index is checked point by point, so values written before a bad one stay in out.
        if (position < 0 || position >= static_cast<int>(xs.size())) {
            SetError(kErrorBadIndex);
            return;
        }
        if (missing) {
            out[position] = NA;
            continue;
        }
        double value = 0;
        // The test reads l before lowering it, so the unsigned counter stops after 0 without
        // wrapping. Coefficients 1, 2, 3 at x = 2 run through 3, 8 and 17.
        for (size_t l = coef.size(); l-- > 0;) value = value * xs[position] + coef[l];
        out[position] = value;
    }
}

void KernelRegExact(const double* y, const double* x, int n, LayerMatrix& out, double h, double lo, double hi,
                    const KernelValues& kernelValues, int degree) {
    if (ErrorPending()) return;
    const int kernel = kernelValues.kernel;
    if (kernel < 0 || kernel >= kKernelCount) {
        SetError(kErrorInternal);
        return;
    }
    const RegressionGrid grid(out, h, lo, hi, kernelValues, degree);
    const int p = grid.p, M = grid.M, sWidth = grid.sWidth, tWidth = grid.tWidth;
    const double delta = grid.delta;
    const std::vector<double>& bandwidths = grid.bandwidths;
    std::vector<double> S, T, coef;
    for (size_t c = 0; c < bandwidths.size(); ++c) {
        if (PumpMessages() != 0) return;
        const double hc = bandwidths[c];
        S.assign(static_cast<size_t>(M) * sWidth, 0.0);
        T.assign(static_cast<size_t>(M) * tWidth, 0.0);
        for (int obs = 0; obs < n && !ErrorPending(); ++obs) {
            int first = 0, last = -1;
            KernelWindow(x[obs], lo, delta, hc, kernel, M, &first, &last);
            for (int j = first; j <= last; ++j) {
                // Distances are taken from the grid point, so the constant term of the local
                // polynomial is the fitted value there, and only coef[0] is stored below.
                const double d = x[obs] - out.At(0, j);
                const double k = WeightAt(kernel, -d, hc);
                // power runs through k, k d, k d^2 and so on. The first p + 1 also enter T times
                // y, so a NaN y would spoil every point its window reaches.
                double power = k;
                for (int l = 0; l < sWidth; ++l) {
                    S[j * sWidth + l] += power;
                    if (l < tWidth) T[j * tWidth + l] += power * y[obs];
                    power *= d;
                }
            }
        }
        for (int j = 0; j < M && !ErrorPending(); ++j) {
            SolveLocalMoments(coef, &T[j * tWidth], &S[j * sWidth], p);
            if (!ErrorPending()) out.At(static_cast<int>(c) + 1, j) = coef[0];
        }
        if (ErrorPending()) return;
    }
}

void KernelRegBinned(const double* y, const double* x, int n, LayerMatrix& out, double h, double lo, double hi,
                     const KernelValues& kernelValues, int degree) {
    if (ErrorPending()) return;
    const RegressionGrid grid(out, h, lo, hi, kernelValues, degree);
    const int p = grid.p, M = grid.M, sWidth = grid.sWidth, tWidth = grid.tWidth;
    const double delta = grid.delta;
    const std::vector<double>& bandwidths = grid.bandwidths;
    // D[k][m] = sum of the bin weights times (x - g_k)^m, E[k][m] the same
    // times y: the binned moments about each bin's own point.
    std::vector<double> D(static_cast<size_t>(M) * sWidth, 0.0), E(static_cast<size_t>(M) * tWidth, 0.0);
    // Each observation is stored by its exact distance from the bin's point, so binning shares out
    // its weight but does not move it. No bandwidth enters, and the sums serve every curve.
    auto addToBin = [&](int k, double weight, double xv, double yv) {
        const double d = xv - out.At(0, k);
        double power = weight;
        for (int m = 0; m < sWidth; ++m) {
            D[k * sWidth + m] += power;
            if (m < tWidth) E[k * tWidth + m] += power * yv;
            power *= d;
        }
    };
    for (int obs = 0; obs < n; ++obs) {
        const double w = (x[obs] - lo) / delta;
        // The same range and split as in LinearBinCounts, with the two shares going to whole rows
        // of moments instead of single counts.
        if (!(w >= -1.0) || !(w < M)) continue;
        const int i = static_cast<int>(std::floor(w));
        const double f = w - i;
        if (i >= 0 && i < M - 1) {
            addToBin(i, 1.0 - f, x[obs], y[obs]);
            addToBin(i + 1, f, x[obs], y[obs]);
        } else if (i == M - 1) {
            addToBin(i, 1.0 - f, x[obs], y[obs]);
        } else if (i == -1) {
            addToBin(0, f, x[obs], y[obs]);
        }
    }
    const std::vector<std::vector<double>> binomial = Binomials(sWidth);
    std::vector<double> weights, S(static_cast<size_t>(sWidth)), T(static_cast<size_t>(tWidth)), coef, shift;
    for (size_t c = 0; c < bandwidths.size(); ++c) {
        if (PumpMessages() != 0) return;
        DiscreteKernelWeights(weights, bandwidths[c], delta, kernelValues.kernel);
        if (ErrorPending()) return;
        const int L = static_cast<int>(weights.size());
        for (int j = 0; j < M; ++j) {
            std::fill(S.begin(), S.end(), 0.0);
            std::fill(T.begin(), T.end(), 0.0);
            const double g = out.At(0, j);
            // The weights are a half vector of length L, so bins up to L - 1 steps away count on
            // either side, cut off at the ends of the grid.
            for (int k = std::max(j - L + 1, 0); k <= std::min(j + L - 1, M - 1); ++k) {
                const double weight = weights[std::abs(k - j)];
                if (weight == 0) continue;
                // (x - g_j)^l = sum over m of C(l, m) (x - g_k)^m t^(l - m).
                const double t = out.At(0, k) - g;
                shift.assign(static_cast<size_t>(sWidth), 1.0);
                for (int l = 1; l < sWidth; ++l) shift[l] = shift[l - 1] * t;
                for (int l = 0; l < sWidth; ++l) {
                    double s = 0, u = 0;
                    for (int m = 0; m <= l; ++m) {
                        // For x = 2.5, g_k = 2 and g_j = 1, t is 1 and the terms for l = 2 are 1,
                        // 2 * 0.5 and 0.25. They sum to 2.25, the square of 1.5.
                        const double term = binomial[l][m] * shift[l - m];
                        s += term * D[k * sWidth + m];
                        if (l < tWidth) u += term * E[k * tWidth + m];
                    }
                    S[l] += weight * s;
                    if (l < tWidth) T[l] += weight * u;
                }
            }
            // The discrete weights are scaled to sum to one, but that factor is the same in S and
            // T and cancels in the solve, so nothing is divided by n or h.
            SolveLocalMoments(coef, T.data(), S.data(), p);
            if (ErrorPending()) return;
            out.At(static_cast<int>(c) + 1, j) = coef[0];
        }
    }
}
