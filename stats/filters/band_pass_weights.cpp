// Band-pass filter kernels: ideal weights, Baxter-King, and the
// Christiano-Fitzgerald closed forms and projection systems.
#include "stats/filters/band_pass_weights.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/factorisations.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/dense/storage.h"
#include "platform/virtual_memory.h"
#include "stats/filters/band_solver.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Reciprocal condition numbers below this make a projection system singular.
constexpr double kConditionFloor = 2.220446049250313e-16;

// w_0 + 2 (w_1 + ... + w_n).
double TwoSidedWeightSum(const std::vector<double>& w) {
    double sum = w[0];
    for (size_t j = 1; j < w.size(); ++j) sum += 2 * w[j];
    return sum;
}

// w_0 x_t + sum_j w_j (x_{t-j} + x_{t+j}).
double ApplySymmetric(const std::vector<double>& w, const double* x, int t) {
    double sum = w[0] * x[t];
    for (int j = 1; j < static_cast<int>(w.size()); ++j) sum += w[static_cast<size_t>(j)] * (x[t - j] + x[t + j]);
    return sum;
}

// The ideal weights B_0 .. B_count-1 and the projected weights R_a =
// sum_{k=-q}^{q} B_{a+k} gamma_|k| for a = 0 .. count-1 (R_-a = R_a).
struct ProjectedWeights {
    std::vector<double> B, R;
    ProjectedWeights(const BandPassSpec& spec, const std::vector<double>& gamma, int count) {
        const int q = static_cast<int>(gamma.size()) - 1;
        B.resize(static_cast<size_t>(count + q + 1));
        for (int j = 0; j < static_cast<int>(B.size()); ++j)
            B[static_cast<size_t>(j)] = IdealBandPassWeight(j, spec.low, spec.high);
        R.resize(static_cast<size_t>(count));
        for (int a = 0; a < count; ++a) {
            double r = B[static_cast<size_t>(a)] * gamma[0];
            for (int k = 1; k <= q; ++k)
                r += (B[static_cast<size_t>(a + k)] + B[static_cast<size_t>(std::abs(a - k))]) * gamma[static_cast<size_t>(k)];
            R[static_cast<size_t>(a)] = r;
        }
    }
    double At(int a) const { return R[static_cast<size_t>(std::abs(a))]; }
};

// The I(0) system of N unknowns: the banded Toeplitz autocovariance matrix.
bool BuildBandProcessMatrix(const std::vector<double>& gamma, int N, BandLU& lu) {
    const int q = static_cast<int>(gamma.size()) - 1;
    if (!lu.Reset(N, q)) {
        SetError(kErrorOutOfMemory);
        return false;
    }
    for (int i = 0; i < N; ++i)
        for (int s = std::max(0, i - q); s <= std::min(N - 1, i + q); ++s)
            lu.At(i, s) = gamma[static_cast<size_t>(std::abs(i - s))];
    return true;
}

// The I(1) system of N unknowns: the normal equations of positions 1 ..
// N-2, the end-weight equation and the zero-sum equation.
// The matrix comes from the C heap: one is made and released per window of
// the symmetric filter, in growing sizes.
bool BuildFullProcessMatrix(const std::vector<double>& gamma, int N, RealMatrix& m) {
    const int q = static_cast<int>(gamma.size()) - 1;
    if (!CheckFitsInMemory(SquareMatrixBytes(N)) || !m.Allocate(N, N, CrtMatrixAllocator)) {
        if (!ErrorPending()) SetError(kErrorOutOfMemory);
        return false;
    }
    m.Fill(0.0);
    for (int i = 0; i + 2 < N; ++i)
        for (int s = std::max(0, i + 1 - q); s <= std::min(N - 1, i + 1 + q); ++s)
            m(i, s) = gamma[static_cast<size_t>(std::abs(s - (i + 1)))];
    // Partial sums gamma_0 + ... + gamma_k.
    std::vector<double> partial(gamma.size());
    double running = 0;
    for (size_t k = 0; k < gamma.size(); ++k) partial[k] = running += gamma[k];
    for (int s = 0; s <= N - 2; ++s) m(N - 2, s) = -partial[static_cast<size_t>(std::min(q, N - 2 - s))];
    m(N - 2, N - 1) = 0;
    for (int s = 0; s < N; ++s) m(N - 1, s) = 1;
    return true;
}

// Dense solve with LU and the reciprocal condition number; error 15 when
// the factorisation fails or the condition is below the floor.
bool SolveWithConditionCheck(RealMatrix& m, std::vector<double>& rhs) {
    IntVector pivots;
    if (!pivots.Allocate(m.rows)) return false;
    double rcond = 0;
    const int info = LUFactor(m, pivots, &rcond);
    if (info != 0 || !(rcond >= kConditionFloor)) {
        SetError(kErrorNearSingular);
        return false;
    }
    RealVector b;
    b.data = rhs.data();
    b.length = static_cast<int>(rhs.size());
    LUSolveVector(b, m, pivots);
    return !ErrorPending();
}

void RecordPair(const BandPassWeightMatrix* W, int T, int h, const double* w) {
    if (!W) return;
    for (int s = 0; s < T; ++s) {
        W->At(s, h) = w[s];
        W->At(T - 1 - s, T - 1 - h) = w[s];
    }
}

double Dot(const double* w, const double* x, int n) {
    double sum = 0;
    for (int s = 0; s < n; ++s) sum += w[s] * x[s];
    return sum;
}
double DotReversed(const double* w, const double* x, int n) {
    double sum = 0;
    for (int s = 0; s < n; ++s) sum += w[n - 1 - s] * x[s];
    return sum;
}

void FilterBaxterKing(const BandPassSpec& spec, const double* x, int T, std::vector<double>& cycle,
                      std::vector<double>& w) {
    const int K = spec.lag;
    std::vector<double> v(static_cast<size_t>(K + 1));
    double theta = 0;
    if (spec.bandKind == kLowPass) {
        const double omega = 2 * kPi / spec.low;
        for (int j = 0; j <= K; ++j) v[static_cast<size_t>(j)] = IdealLowPassWeight(j, omega);
        theta = (1 - TwoSidedWeightSum(v)) / (2 * K + 1);
        for (int j = 0; j <= K; ++j) v[static_cast<size_t>(j)] += theta;
    } else {
        if (spec.bandKind == kHighPass) {
            const double omega = 2 * kPi / spec.high;
            v[0] = 1 - IdealLowPassWeight(0, omega);
            for (int j = 1; j <= K; ++j) v[static_cast<size_t>(j)] = -IdealLowPassWeight(j, omega);
        } else {
            for (int j = 0; j <= K; ++j) v[static_cast<size_t>(j)] = IdealBandPassWeight(j, spec.low, spec.high);
        }
        theta = TwoSidedWeightSum(v) / (2 * K + 1);
        for (int j = 0; j <= K; ++j) v[static_cast<size_t>(j)] -= theta;
    }
    w = v;
    for (int t = K; t <= T - 1 - K; ++t) cycle[static_cast<size_t>(t)] = ApplySymmetric(w, x, t);
}

bool FilterCFFixed(const BandPassSpec& spec, const std::vector<double>& gamma, const double* x, int T,
                   std::vector<double>& cycle, std::vector<double>& w) {
    const int K = spec.lag, q = static_cast<int>(gamma.size()) - 1;
    if (q == 0 && !spec.forceProjection) {
        w.resize(static_cast<size_t>(K + 1));
        double sum = 0;
        for (int j = 0; j <= K; ++j) w[static_cast<size_t>(j)] = IdealBandPassWeight(j, spec.low, spec.high);
        if (spec.integrated) {
            for (int j = 0; j < K; ++j) sum += w[static_cast<size_t>(j)];
            w[static_cast<size_t>(K)] = w[0] / 2 - sum;
        }
        for (int t = K; t <= T - 1 - K; ++t) cycle[static_cast<size_t>(t)] = ApplySymmetric(w, x, t);
        return true;
    }
    const int N = 2 * K + 1;
    ProjectedWeights P(spec, gamma, N + 1);
    w.assign(static_cast<size_t>(N), 0.0);
    if (!spec.integrated) {
        BandLU lu;
        if (!BuildBandProcessMatrix(gamma, N, lu)) return false;
        for (int g = 0; g < N; ++g) w[static_cast<size_t>(g)] = P.At(K - g);
        BandLUFactor(lu);
        BandLUSolve(lu, w.data());
    } else {
        RealMatrix m;
        if (!BuildFullProcessMatrix(gamma, N, m)) return false;
        for (int g = 0; g <= 2 * K - 2; ++g) w[static_cast<size_t>(g)] = P.At(K - 1 - g);
        double end = P.At(0) / 2;
        for (int j = 0; j < K; ++j) end -= P.At(j);
        w[static_cast<size_t>(2 * K - 1)] = end;
        w[static_cast<size_t>(2 * K)] = 0;
        if (!SolveWithConditionCheck(m, w)) return false;
    }
    for (int t = K; t <= T - 1 - K; ++t) cycle[static_cast<size_t>(t)] = Dot(w.data(), x + (t - K), N);
    return true;
}

bool FilterCFAsymmetric(const BandPassSpec& spec, const std::vector<double>& gamma, const double* x, int T,
                        std::vector<double>& cycle, const BandPassWeightMatrix* W) {
    const int q = static_cast<int>(gamma.size()) - 1;
    std::vector<double> w(static_cast<size_t>(T));
    auto finish = [&](int h) {
        cycle[static_cast<size_t>(h)] = Dot(w.data(), x, T);
        cycle[static_cast<size_t>(T - 1 - h)] = DotReversed(w.data(), x, T);
        RecordPair(W, T, h, w.data());
    };
    if (q == 0 && !spec.forceProjection) {
        std::vector<double> B(static_cast<size_t>(T));
        for (int j = 0; j < T; ++j) B[static_cast<size_t>(j)] = IdealBandPassWeight(j, spec.low, spec.high);
        double lastWeight = B[0] / 2;
        for (int t = T - 1; t >= T / 2; --t) {
            if (!spec.integrated) {
                for (int s = 0; s < T; ++s) w[static_cast<size_t>(s)] = B[static_cast<size_t>(std::abs(t - s))];
            } else {
                double sum = 0;
                for (int s = 1; s <= T - 2; ++s) sum += w[static_cast<size_t>(s)] = B[static_cast<size_t>(std::abs(t - s))];
                w[static_cast<size_t>(T - 1)] = lastWeight;
                sum += lastWeight;
                w[0] = -sum;
            }
            finish(t);
            lastWeight -= B[static_cast<size_t>(T - 1 - t)];
        }
        return true;
    }
    ProjectedWeights P(spec, gamma, T + 1);
    if (!spec.integrated) {
        BandLU lu;
        if (!BuildBandProcessMatrix(gamma, T, lu)) return false;
        BandLUFactor(lu);
        for (int h = T - 1; h >= T / 2; --h) {
            for (int s = 0; s < T; ++s) w[static_cast<size_t>(s)] = P.At(h - s);
            BandLUSolve(lu, w.data());
            finish(h);
        }
        return true;
    }
    RealMatrix m;
    if (!BuildFullProcessMatrix(gamma, T, m)) return false;
    IntVector pivots;
    if (!pivots.Allocate(T)) return false;
    double rcond = 0;
    if (LUFactor(m, pivots, &rcond) > 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    // The right-hand sides go to the solver in blocks, so that the
    // substitutions run as matrix products.
    const int count = T - T / 2;
    const int blockColumns = std::min(count, 256);
    RealMatrix rhs;
    if (!rhs.Allocate(T, blockColumns, CrtMatrixAllocator)) return false;
    double g = P.At(0) / 2;
    for (int done = 0; done < count; done += blockColumns) {
        const int columns = std::min(blockColumns, count - done);
        RealMatrix block = rhs.ColumnSlice(IndexRange(0, columns - 1));
        for (int c = 0; c < columns; ++c) {
            const int h = T - 1 - (done + c);
            for (int s = 0; s <= T - 3; ++s) block(s, c) = P.At(h - 1 - s);
            block(T - 2, c) = g;
            block(T - 1, c) = 0;
            g -= P.At(T - 1 - h);
        }
        LUSolveMatrix(block, m, pivots);
        if (ErrorPending()) return false;
        for (int c = 0; c < columns; ++c) {
            const int h = T - 1 - (done + c);
            for (int s = 0; s < T; ++s) w[static_cast<size_t>(s)] = block(s, c);
            finish(h);
        }
    }
    return true;
}

bool FilterCFSymmetric(const BandPassSpec& spec, const std::vector<double>& gamma, const double* x, int T,
                       std::vector<double>& cycle, const BandPassWeightMatrix* W) {
    const int q = static_cast<int>(gamma.size()) - 1;
    auto record = [&](int v, const std::vector<double>& w) {
        const int N = 2 * v + 1;
        cycle[static_cast<size_t>(v)] = Dot(w.data(), x, N);
        double mirrored = 0;
        for (int l = 0; l < N; ++l) mirrored += w[static_cast<size_t>(l)] * x[T - 1 - l];
        cycle[static_cast<size_t>(T - 1 - v)] = mirrored;
        if (!W) return;
        for (int l = 0; l < N; ++l) {
            W->At(l, v) = w[static_cast<size_t>(l)];
            W->At(T - 1 - l, T - 1 - v) = w[static_cast<size_t>(l)];
        }
    };
    const int lastWindow = (T + 1) / 2 - 1;
    if (q == 0 && !spec.forceProjection) {
        std::vector<double> B(static_cast<size_t>(lastWindow + 2));
        for (int j = 0; j < static_cast<int>(B.size()); ++j)
            B[static_cast<size_t>(j)] = IdealBandPassWeight(j, spec.low, spec.high);
        double end = B[0] / 2;
        std::vector<double> half, w;
        for (int n = 1; n <= lastWindow; ++n) {
            end -= B[static_cast<size_t>(n - 1)];
            half.assign(B.begin(), B.begin() + n + 1);
            if (spec.integrated) half[static_cast<size_t>(n)] = end;
            // Laid out over x_0 .. x_2n for position n: w_n .. w_1, w_0, w_1 .. w_n.
            w.assign(static_cast<size_t>(2 * n + 1), 0.0);
            for (int l = 0; l <= 2 * n; ++l) w[static_cast<size_t>(l)] = half[static_cast<size_t>(std::abs(n - l))];
            record(n, w);
        }
        return true;
    }
    const int firstWindow = std::max(q, 1);
    ProjectedWeights P(spec, gamma, 2 * lastWindow + 3);
    double E = P.At(0) / 2;
    for (int j = 0; j < firstWindow; ++j) E -= P.At(j);
    std::vector<double> w;
    for (int v = firstWindow; v <= lastWindow; ++v) {
        const int N = 2 * v + 1;
        w.assign(static_cast<size_t>(N), 0.0);
        if (!spec.integrated) {
            BandLU lu;
            if (!BuildBandProcessMatrix(gamma, N, lu)) return false;
            for (int i = 0; i < N; ++i) w[static_cast<size_t>(i)] = P.At(v - i);
            BandLUFactor(lu);
            BandLUSolve(lu, w.data());
        } else {
            RealMatrix m;
            if (!BuildFullProcessMatrix(gamma, N, m)) return false;
            for (int i = 0; i <= 2 * v - 2; ++i) w[static_cast<size_t>(i)] = P.At(v - 1 - i);
            w[static_cast<size_t>(2 * v - 1)] = E;
            w[static_cast<size_t>(2 * v)] = 0;
            E -= P.At(v);
            if (!SolveWithConditionCheck(m, w)) return false;
        }
        record(v, w);
    }
    return true;
}

}  // namespace

void DetrendForBandPass(const double* s, int T, int kind, double* x) {
    assert(T > 1 && "detrending needs two observations");
    double mean = 0;
    for (int t = 0; t < T; ++t) mean += s[t];
    mean /= T;
    switch (kind) {
    case kDetrendMean:
        for (int t = 0; t < T; ++t) x[t] = s[t] - mean;
        break;
    case kDetrendTrend: {
        const double c = (T - 1) / 2.0;
        double numerator = 0, denominator = 0;
        for (int t = 0; t < T; ++t) {
            numerator += (t - c) * (s[t] - mean);
            denominator += (t - c) * (t - c);
        }
        const double beta = numerator / denominator;
        for (int t = 0; t < T; ++t) x[t] = s[t] - mean - beta * (t - c);
        break;
    }
    case kDetrendDrift: {
        const double drift = (s[T - 1] - s[0]) / (T - 1);
        for (int t = 0; t < T; ++t) x[t] = s[t] - t * drift;
        break;
    }
    default:
        for (int t = 0; t < T; ++t) x[t] = s[t];
    }
}

double IdealBandPassWeight(int j, double low, double high) {
    const double omegaLow = 2 * kPi / high, omegaHigh = 2 * kPi / low;
    if (j == 0) return (omegaHigh - omegaLow) / kPi;
    const double a = std::abs(j);
    return (std::sin(a * omegaHigh) - std::sin(a * omegaLow)) / (kPi * a);
}

double IdealLowPassWeight(int j, double omega) {
    if (j == 0) return omega / kPi;
    const double a = std::abs(j);
    return std::sin(a * omega) / (kPi * a);
}

std::vector<double> MAAutocovariances(const std::vector<double>& theta) {
    const int q = static_cast<int>(theta.size()) - 1;
    std::vector<double> gamma(theta.size(), 0.0);
    for (int k = 0; k <= q; ++k)
        for (int j = 0; j + k <= q; ++j) gamma[static_cast<size_t>(k)] += theta[static_cast<size_t>(j)] * theta[static_cast<size_t>(j + k)];
    return gamma;
}

uint64_t SquareMatrixBytes(int64_t n) {
    if (n <= 0) return 0;
    const uint64_t un = static_cast<uint64_t>(n);
    if (un > UINT64_MAX / un / sizeof(double)) return 0;
    return un * un * sizeof(double);
}

bool CheckFitsInMemory(uint64_t bytes) {
    if (bytes == 0 || bytes > platform::PhysicalMemoryBytes()) {
        SetError(kErrorOutOfMemory);
        return false;
    }
    return true;
}

bool RunBandPassKernel(const BandPassSpec& spec, const std::vector<double>& x, std::vector<double>& cycle,
                       std::vector<double>& fixedWeights, const BandPassWeightMatrix* weights) {
    const int T = static_cast<int>(x.size());
    cycle.assign(x.size(), NA);
    fixedWeights.clear();
    const std::vector<double> gamma = MAAutocovariances(spec.theta);
    switch (spec.type) {
    case kFilterBaxterKing: FilterBaxterKing(spec, x.data(), T, cycle, fixedWeights); return true;
    case kFilterCFFixed: return FilterCFFixed(spec, gamma, x.data(), T, cycle, fixedWeights);
    case kFilterCFAsymmetric: return FilterCFAsymmetric(spec, gamma, x.data(), T, cycle, weights);
    default: return FilterCFSymmetric(spec, gamma, x.data(), T, cycle, weights);
    }
}
