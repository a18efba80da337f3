// Band-pass filter kernels: ideal weights, Baxter-King, and the
// Christiano-Fitzgerald closed forms and projection systems.
#include "stats/filters/band_pass_weights.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "platform/virtual_memory.h"
#include "stats/filters/band_solver.h"

namespace {

constexpr double kPi = std::numbers::pi;
// A random-walk system whose correction is this close to singular is refused.
constexpr double kConditionFloor = 2.220446049250313e-16;

// w_0 + 2 (w_1 + ... + w_n).
double TwoSidedWeightSum(const std::vector<double>& w) {
    double sum = w[0];
    for (size_t j = 1; j < w.size(); ++j) sum += 2 * w[j];
    return sum;
}

// w_0 x_t + sum_j w_j (x_{t-j} + x_{t+j}).
double ApplySymmetric(const std::vector<double>& w, const double* x, int t) {
    // The caller must keep t at least w.size() - 1 positions from both ends of x, as nothing here
    // checks the range. The filter loops do this by running t from K to T-1-K.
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
        // R_a reads B up to index a + q, so the last one, a = count-1, needs B_{count-1+q}. The
        // length count + q + 1 covers that with one entry to spare.
        B.resize(static_cast<size_t>(count + q + 1));
        for (int j = 0; j < static_cast<int>(B.size()); ++j)
            B[static_cast<size_t>(j)] = IdealBandPassWeight(j, spec.low, spec.high);
        R.resize(static_cast<size_t>(count));
        for (int a = 0; a < count; ++a) {
            double r = B[static_cast<size_t>(a)] * gamma[0];
            // The weights are even in their index, so the terms for +k and -k share gamma_k and a
            // negative a - k is folded back. With a = 1 and k = 2 the pair read is B_3 and B_1.
            for (int k = 1; k <= q; ++k)
                r += (B[static_cast<size_t>(a + k)] + B[static_cast<size_t>(std::abs(a - k))]) * gamma[static_cast<size_t>(k)];
            R[static_cast<size_t>(a)] = r;
        }
    }
    // The index may have either sign, but |a| must stay below the count given to the constructor.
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
// N-2 (equation i: gamma_|s-(i+1)| at s within q of i + 1), the end-weight
// equation (row N-2: -(gamma_0 + ... + gamma_min(q, N-2-s)) at s <= N-2)
// and the zero-sum equation (row N-1: all ones). Put the end-weight
// equation first, the normal equations after it, and the zero-sum one
// last: the matrix is then the banded matrix B (unit first and last rows,
// the autocovariances inside) plus a correction in its first and last
// rows, M = B + e_0 v0' + e_{N-1} v1', solved by the Woodbury identity:
// w = y - Z C^-1 V'y with y = B^-1 r, Z = B^-1 [e_0 e_{N-1}] and
// C = I + V'Z. The work is one banded factorisation and one banded solve
// per right-hand side, so no N x N matrix is ever formed.
class RandomWalkSystem {
public:
    // False with error 15 when the system is singular (C cannot be
    // inverted), 4 when the band does not fit in memory.
    bool Factor(const std::vector<double>& gamma, int N) {
        // Positions 0 and N-1 have no normal equation, so N = 3 is the smallest system that keeps
        // one. Callers with a window of 2K + 1 values therefore need K of at least 1.
        assert(N >= 3 && "the random-walk system has two constraint rows");
        N_ = N;
        const int q = static_cast<int>(gamma.size()) - 1;
        if (!band_.Reset(N, q)) {
            SetError(kErrorOutOfMemory);
            return false;
        }
        band_.At(0, 0) = 1;
        band_.At(N - 1, N - 1) = 1;
        for (int k = 1; k <= N - 2; ++k)
            for (int s = std::max(0, k - q); s <= std::min(N - 1, k + q); ++s)
                band_.At(k, s) = gamma[static_cast<size_t>(std::abs(s - k))];
        endRow_.assign(static_cast<size_t>(N), 0.0);
        double running = 0;
        // partial[k] is gamma_0 + ... + gamma_k, so each entry of the end-weight row is one
        // lookup. With q = 1 and N = 5 the row is -(gamma_0 + gamma_1) at s = 0, 1, 2, then
        // -gamma_0 at s = 3, and 0 at s = 4.
        std::vector<double> partial(gamma.size());
        for (size_t k = 0; k < gamma.size(); ++k) partial[k] = running += gamma[k];
        for (int s = 0; s <= N - 2; ++s) endRow_[static_cast<size_t>(s)] = -partial[static_cast<size_t>(std::min(q, N - 2 - s))];
        // The factorisation overwrites band_, so all its rows must be filled before this point.
        // The two solves below, and those in Solve, then work from the factors.
        BandLUFactor(band_);
        first_.assign(static_cast<size_t>(N), 0.0);
        last_.assign(static_cast<size_t>(N), 0.0);
        first_[0] = 1;
        last_[static_cast<size_t>(N - 1)] = 1;
        BandLUSolve(band_, first_.data());
        BandLUSolve(band_, last_.data());
        // The entries of C = I + V'Z. V0 and V1 read N_ and endRow_, and first_ and last_ must
        // already hold the solved columns of Z rather than the unit vectors.
        const double c00 = 1 + V0(first_), c01 = V0(last_), c10 = V1(first_), c11 = 1 + V1(last_);
        const double det = c00 * c11 - c01 * c10;
        const double scale = std::fabs(c00 * c11) + std::fabs(c01 * c10);
        // The determinant is judged against the size of its own two products, so scaling C does
        // not change the outcome. The negated comparison also refuses a NaN determinant, which a
        // plain "less than or equal" test would let through.
        if (!(std::fabs(det) > kConditionFloor * scale)) {
            SetError(kErrorNearSingular);
            return false;
        }
        inverse_[0][0] = c11 / det;
        inverse_[0][1] = -c01 / det;
        inverse_[1][0] = -c10 / det;
        inverse_[1][1] = c00 / det;
        return true;
    }

    // r holds the right-hand side in the equations' own order (normal
    // equations 0 .. N-3, the end weight, the zero sum); w receives the
    // solution.
    void Solve(const std::vector<double>& r, std::vector<double>& w) const {
        const int N = N_;
        w.resize(static_cast<size_t>(N));
        // Moves the right-hand side into the row order of the banded matrix. For N = 5, r = (n0,
        // n1, n2, end, zero) becomes w = (end, n0, n1, n2, zero). The unknowns themselves keep
        // their order, so the result needs no reordering.
        w[0] = r[static_cast<size_t>(N - 2)];
        for (int k = 1; k <= N - 2; ++k) w[static_cast<size_t>(k)] = r[static_cast<size_t>(k - 1)];
        w[static_cast<size_t>(N - 1)] = r[static_cast<size_t>(N - 1)];
        BandLUSolve(band_, w.data());
        // w holds y = B^-1 r here. Both products must be taken before the loop below changes w,
        // because t0 and t1 are the entries of C^-1 V'y.
        const double p0 = V0(w), p1 = V1(w);
        const double t0 = inverse_[0][0] * p0 + inverse_[0][1] * p1;
        const double t1 = inverse_[1][0] * p0 + inverse_[1][1] * p1;
        for (int s = 0; s < N; ++s)
            w[static_cast<size_t>(s)] -= first_[static_cast<size_t>(s)] * t0 + last_[static_cast<size_t>(s)] * t1;
    }

private:
    // v0'x = (end-weight row - e_0)'x and v1'x = (ones - e_{N-1})'x.
    double V0(const std::vector<double>& x) const {
        // The banded matrix already has a 1 at (0, 0), so x_0 is taken off once. Without this the
        // corrected first row would be the end-weight row plus e_0.
        double sum = -x[0];
        for (int s = 0; s <= N_ - 2; ++s) sum += endRow_[static_cast<size_t>(s)] * x[static_cast<size_t>(s)];
        return sum;
    }
    double V1(const std::vector<double>& x) const {
        double sum = -x[static_cast<size_t>(N_ - 1)];
        for (double v : x) sum += v;
        return sum;
    }

    int N_ = 0;
    // Holds the LU factors once Factor has returned true. Solve relies on them, and on first_,
    // last_ and inverse_, so it is valid only after that and can then be called for many
    // right-hand sides.
    BandLU band_;
    std::vector<double> endRow_, first_, last_;
    double inverse_[2][2] = {{0, 0}, {0, 0}};
};

// Stores the weights of position h in column h and, reversed, in column T-1-h. For odd T the
// middle column is its own mirror image, so both writes go to the same column.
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
// Applies to x the weights of the mirrored position without building a reversed copy.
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
        // Each of the 2K + 1 two-sided weights gets the same shift, which brings their sum to
        // exactly 1 up to rounding. A low-pass filter must pass a constant unchanged, and the
        // truncated ideal weights do not sum to 1 by themselves.
        theta = (1 - TwoSidedWeightSum(v)) / (2 * K + 1);
        for (int j = 0; j <= K; ++j) v[static_cast<size_t>(j)] += theta;
    } else {
        if (spec.bandKind == kHighPass) {
            const double omega = 2 * kPi / spec.high;
            // The high-pass filter is the identity minus the low-pass filter. The identity has
            // weight 1 at lag 0 only, so the other lags just change sign.
            v[0] = 1 - IdealLowPassWeight(0, omega);
            for (int j = 1; j <= K; ++j) v[static_cast<size_t>(j)] = -IdealLowPassWeight(j, omega);
        } else {
            for (int j = 0; j <= K; ++j) v[static_cast<size_t>(j)] = IdealBandPassWeight(j, spec.low, spec.high);
        }
        // The shift makes the two-sided sum zero, so a constant level in x drops out of the cycle.
        // With K = 1 and v = (0.5, 0.1) the sum is 0.7 and theta is 0.2333, which gives (0.2667,
        // -0.1333) with sum 0.
        theta = TwoSidedWeightSum(v) / (2 * K + 1);
        for (int j = 0; j <= K; ++j) v[static_cast<size_t>(j)] -= theta;
    }
    w = v;
    // The first and last K positions lack a full window and keep the NA set by RunBandPassKernel.
    // With T = 10 and K = 3 only t = 3 to 6 are filled, and with T below 2K + 1 none are.
    for (int t = K; t <= T - 1 - K; ++t) cycle[static_cast<size_t>(t)] = ApplySymmetric(w, x, t);
}

bool FilterCFFixed(const BandPassSpec& spec, const std::vector<double>& gamma, const double* x, int T,
                   std::vector<double>& cycle, std::vector<double>& w) {
    const int K = spec.lag, q = static_cast<int>(gamma.size()) - 1;
    // With q = 0 the autocovariance matrix is gamma_0 times the identity and gamma_0 cancels from
    // both sides. The closed form therefore does not need gamma at all.
    if (q == 0 && !spec.forceProjection) {
        w.resize(static_cast<size_t>(K + 1));
        double sum = 0;
        for (int j = 0; j <= K; ++j) w[static_cast<size_t>(j)] = IdealBandPassWeight(j, spec.low, spec.high);
        if (spec.integrated) {
            for (int j = 0; j < K; ++j) sum += w[static_cast<size_t>(j)];
            // The last weight makes the two-sided sum zero. With K = 2, w_0 = 0.4 and w_1 = 0.2,
            // the sum is 0.6 and w_2 = 0.2 - 0.6 = -0.4, so 0.4 + 2(0.2) + 2(-0.4) = 0.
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
        // Entry g belongs to source x_{t-K+g}, so its distance from the centre is K - g. Unlike
        // the closed form above, w holds the whole window of 2K + 1 weights, not just the half
        // from lag 0.
        for (int g = 0; g < N; ++g) w[static_cast<size_t>(g)] = P.At(K - g);
        BandLUFactor(lu);
        BandLUSolve(lu, w.data());
    } else {
        RandomWalkSystem system;
        if (!system.Factor(gamma, N)) return false;
        std::vector<double> r(static_cast<size_t>(N), 0.0);
        // Normal equation g stands for window position g + 1, hence the distance K - 1 - g. For K
        // = 2 the right-hand side is R_1, R_0, R_1, then the end value R_0/2 - R_0 - R_1, then 0
        // for the zero sum.
        for (int g = 0; g <= 2 * K - 2; ++g) r[static_cast<size_t>(g)] = P.At(K - 1 - g);
        double end = P.At(0) / 2;
        for (int j = 0; j < K; ++j) end -= P.At(j);
        r[static_cast<size_t>(2 * K - 1)] = end;
        system.Solve(r, w);
    }
    for (int t = K; t <= T - 1 - K; ++t) cycle[static_cast<size_t>(t)] = Dot(w.data(), x + (t - K), N);
    return true;
}

bool FilterCFAsymmetric(const BandPassSpec& spec, const std::vector<double>& gamma, const double* x, int T,
                        std::vector<double>& cycle, const BandPassWeightMatrix* W) {
    const int q = static_cast<int>(gamma.size()) - 1;
    std::vector<double> w(static_cast<size_t>(T));
    // The weights of position T-1-h are those of h in reverse order, so one weight vector yields
    // two cycle values. This is why the loops stop at T/2: with T = 5, h = 4, 3, 2 also gives
    // positions 0, 1 and 2.
    auto finish = [&](int h) {
        cycle[static_cast<size_t>(h)] = Dot(w.data(), x, T);
        cycle[static_cast<size_t>(T - 1 - h)] = DotReversed(w.data(), x, T);
        RecordPair(W, T, h, w.data());
    };
    if (q == 0 && !spec.forceProjection) {
        std::vector<double> B(static_cast<size_t>(T));
        for (int j = 0; j < T; ++j) B[static_cast<size_t>(j)] = IdealBandPassWeight(j, spec.low, spec.high);
        // At position t this equals B_0/2 - (B_0 + ... + B_{T-2-t}), updated by one term at the
        // end of each pass. With T = 5 it is B_0/2 at t = 4, -B_0/2 at t = 3 and -B_0/2 - B_1 at t
        // = 2.
        double lastWeight = B[0] / 2;
        for (int t = T - 1; t >= T / 2; --t) {
            if (!spec.integrated) {
                for (int s = 0; s < T; ++s) w[static_cast<size_t>(s)] = B[static_cast<size_t>(std::abs(t - s))];
            } else {
                double sum = 0;
                for (int s = 1; s <= T - 2; ++s) sum += w[static_cast<size_t>(s)] = B[static_cast<size_t>(std::abs(t - s))];
                w[static_cast<size_t>(T - 1)] = lastWeight;
                sum += lastWeight;
                // The first weight takes up whatever remains, so the weights sum to zero and the
                // level of an I(1) series does not reach the cycle.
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
        // The matrix does not depend on h, so it is factored once. Only the right-hand side is
        // rebuilt for each position, and the solve overwrites w with the weights.
        BandLUFactor(lu);
        for (int h = T - 1; h >= T / 2; --h) {
            for (int s = 0; s < T; ++s) w[static_cast<size_t>(s)] = P.At(h - s);
            BandLUSolve(lu, w.data());
            finish(h);
        }
        return true;
    }
    RandomWalkSystem system;
    if (!system.Factor(gamma, T)) return false;
    std::vector<double> r(static_cast<size_t>(T), 0.0);
    double g = P.At(0) / 2;
    for (int h = T - 1; h >= T / 2; --h) {
        for (int s = 0; s <= T - 3; ++s) r[static_cast<size_t>(s)] = P.At(h - 1 - s);
        r[static_cast<size_t>(T - 2)] = g;
        r[static_cast<size_t>(T - 1)] = 0;
        system.Solve(r, w);
        finish(h);
        // g has to change after the solve, since position h uses the sum only up to R_{T-2-h}. The
        // term taken off here is the one that position h-1 adds.
        g -= P.At(T - 1 - h);
    }
    return true;
}

bool FilterCFSymmetric(const BandPassSpec& spec, const std::vector<double>& gamma, const double* x, int T,
                       std::vector<double>& cycle, const BandPassWeightMatrix* W) {
    const int q = static_cast<int>(gamma.size()) - 1;
    // Uses one set of 2v + 1 weights twice: on the window at the start of the sample, centred on
    // v, and reversed on the window at its end, centred on T-1-v.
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
    // The largest half-width that fits in the sample: 3 for T = 7, where the window covers all the
    // values, and 2 for T = 6. The half-widths start at 1 or more, so the two end positions stay
    // NA.
    const int lastWindow = (T + 1) / 2 - 1;
    if (q == 0 && !spec.forceProjection) {
        std::vector<double> B(static_cast<size_t>(lastWindow + 2));
        for (int j = 0; j < static_cast<int>(B.size()); ++j)
            B[static_cast<size_t>(j)] = IdealBandPassWeight(j, spec.low, spec.high);
        double end = B[0] / 2;
        std::vector<double> half, w;
        for (int n = 1; n <= lastWindow; ++n) {
            // The subtraction comes before the use, so for half-width n the value is B_0/2 - (B_0
            // + ... + B_{n-1}). In the I(1) case it replaces B_n and makes the two-sided weights
            // sum to zero.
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
    // Starting at q leaves the first and last q positions NA when q is above 1. The lower limit of
    // 1 gives N of at least 3, which RandomWalkSystem requires.
    const int firstWindow = std::max(q, 1);
    ProjectedWeights P(spec, gamma, 2 * lastWindow + 3);
    double E = P.At(0) / 2;
    // Prepares the end value for the first window, R_0/2 - (R_0 + ... + R_{v-1}) with v =
    // firstWindow. The loop below takes off R_v once window v has used it.
    for (int j = 0; j < firstWindow; ++j) E -= P.At(j);
    std::vector<double> w;
    for (int v = firstWindow; v <= lastWindow; ++v) {
        const int N = 2 * v + 1;
        w.assign(static_cast<size_t>(N), 0.0);
        if (!spec.integrated) {
            // The order of the system grows with v, so each window needs its own factorisation,
            // unlike the asymmetric filter where one serves all positions.
            BandLU lu;
            if (!BuildBandProcessMatrix(gamma, N, lu)) return false;
            for (int i = 0; i < N; ++i) w[static_cast<size_t>(i)] = P.At(v - i);
            BandLUFactor(lu);
            BandLUSolve(lu, w.data());
        } else {
            RandomWalkSystem system;
            if (!system.Factor(gamma, N)) return false;
            std::vector<double> r(static_cast<size_t>(N), 0.0);
            for (int i = 0; i <= 2 * v - 2; ++i) r[static_cast<size_t>(i)] = P.At(v - 1 - i);
            r[static_cast<size_t>(2 * v - 1)] = E;
            E -= P.At(v);
            system.Solve(r, w);
        }
        record(v, w);
    }
    return true;
}

}  // namespace

void DetrendForBandPass(const double* s, int T, int kind, double* x) {
    // With one observation the trend denominator and the T - 1 of the drift would both be zero.
    // Each case writes x[t] from s[t] after its sums are done, so x and s may be the same array.
    assert(T > 1 && "detrending needs two observations");
    double mean = 0;
    for (int t = 0; t < T; ++t) mean += s[t];
    mean /= T;
    switch (kind) {
    case kDetrendMean:
        for (int t = 0; t < T; ++t) x[t] = s[t] - mean;
        break;
    case kDetrendTrend: {
        // c is the mean of 0 .. T-1. Centring the time index makes the slope independent of the
        // intercept, which is then just the mean of s.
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
        // The drift is the average step between the first and last values, so both ends of x equal
        // s[0]. For s = (3, 4, 7) the drift is 2 and x = (3, 2, 3).
        const double drift = (s[T - 1] - s[0]) / (T - 1);
        for (int t = 0; t < T; ++t) x[t] = s[t] - t * drift;
        break;
    }
    default:
        for (int t = 0; t < T; ++t) x[t] = s[t];
    }
}

double IdealBandPassWeight(int j, double low, double high) {
    // Periods and frequencies run in opposite directions, so the longer period gives the lower
    // edge. For periods 6 and 32 the edges are pi/3 and pi/16, and B_0 = 1/3 - 1/16 = 0.2708.
    const double omegaLow = 2 * kPi / high, omegaHigh = 2 * kPi / low;
    if (j == 0) return (omegaHigh - omegaLow) / kPi;
    const double a = std::abs(j);
    return (std::sin(a * omegaHigh) - std::sin(a * omegaLow)) / (kPi * a);
}

double IdealLowPassWeight(int j, double omega) {
    // The general formula is 0/0 at lag 0, so its limit is returned instead.
    if (j == 0) return omega / kPi;
    const double a = std::abs(j);
    return std::sin(a * omega) / (kPi * a);
}

std::vector<double> MAAutocovariances(const std::vector<double>& theta) {
    const int q = static_cast<int>(theta.size()) - 1;
    std::vector<double> gamma(theta.size(), 0.0);
    // Sums theta_j theta_{j+k} over the overlapping coefficients, taking unit innovation variance.
    // For theta = (1, 0.5), gamma_0 = 1.25 and gamma_1 = 0.5.
    for (int k = 0; k <= q; ++k)
        for (int j = 0; j + k <= q; ++j) gamma[static_cast<size_t>(k)] += theta[static_cast<size_t>(j)] * theta[static_cast<size_t>(j + k)];
    return gamma;
}

uint64_t SquareMatrixBytes(int64_t n) {
    if (n <= 0) return 0;
    const uint64_t un = static_cast<uint64_t>(n);
    // The limit is tested by division before multiplying, because an unsigned product would wrap
    // round silently. A non-positive n also gives 0, which CheckFitsInMemory refuses.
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
    // The kernels write only the positions they can compute, so this fill is what marks the rest
    // as missing. fixedWeights stays empty for the two time-varying filters.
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
