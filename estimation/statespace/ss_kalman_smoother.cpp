// The backward smoothing recursion of a state-space model and the forward
// pass of the state smoother.
#include "estimation/statespace/ss_kalman_smoother.h"

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/statespace/ss_kalman_filter.h"
#include "estimation/statespace/ss_model_structure.h"
#include "estimation/statespace/ss_output_table.h"

namespace {

// Runs backward over a filter's stored innovations, inverse variances and gains, and fills one
// array per requested output bit. A request enters through EnsureOutputs, which picks between the
// full backward pass in Run and RunStateSmoother, where a backward pass is followed by a forward
// one that rebuilds the states. Run walks from the last observation to the first, carrying the
// cumulant r and, when a variance is asked for, its variance N. The held-bit mask says which
// arrays exist, and the filter's pass count, saved when Run succeeds, tells later requests whether
// those arrays still match the filter.
inline size_t At(int i, int j, int columns) { return static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j); }

// An NA innovation or inverse-variance cell counts as zero, so it drops out of the sums in Run
// instead of turning the whole cumulant into NA.
double ZeroForNA(double x) { return IsMissing(x) ? 0.0 : x; }

}  // namespace

SSKalmanSmoother::SSKalmanSmoother(SSKalmanFilter& filter) : filter_(filter) {}

// Null has two meanings: an unknown bit, which also sets an error, and a known output that is not
// held, which does not. The pointer dies when the output is dropped, and RunStateSmoother drops
// and reallocates the smoothed states and signals even when it merely refreshes them.
const double* SSKalmanSmoother::Output(uint32_t bit) const {
    if (!FindSSOutput(true, bit)) {
        SetError(kErrorInternal);
        return nullptr;
    }
    if (!(held_ & bit)) return nullptr;
    return outputs_[SSBitIndex(bit)].data();
}

// The number of doubles one observation takes, so observation t starts at t times this. An unknown
// bit gives 0 and, unlike in Output, no error.
int SSKalmanSmoother::OutputStride(uint32_t bit) const {
    const SSOutputInfo* info = FindSSOutput(true, bit);
    return info ? SSOutputStride(info->shape, filter_.Signals(), filter_.States()) : 0;
}

// Does not look at held_: the output must have been allocated before a row of it is addressed.
double* SSKalmanSmoother::Slot(uint32_t bit, int t) {
    return outputs_[SSBitIndex(bit)].data() + static_cast<size_t>(t) * static_cast<size_t>(OutputStride(bit));
}

void SSKalmanSmoother::AllocateOutputs(uint32_t mask) {
    const int T = filter_.Observations();
    for (int index = 0; index < kSmootherOutputCount; ++index) {
        const uint32_t bit = 1u << index;
        // Arrays already held are left alone, so pointers into them survive a refresh and Run
        // simply overwrites their values.
        if (!(mask & bit) || (held_ & bit)) continue;
        const SSOutputInfo* info = FindSSOutput(true, bit);
        // Some outputs carry extra rows past the last observation; the smoothed states need row T
        // for the forecast that Run stores there. The NA fill makes a row that is never written
        // read as missing.
        outputs_[index].assign(static_cast<size_t>(T + info->extra) * static_cast<size_t>(OutputStride(bit)),
                               bit == kSmoothDeriv ? 0.0 : NA);
        held_ |= bit;
    }
}

void SSKalmanSmoother::DropOutputs(uint32_t mask) {
    for (int index = 0; index < kSmootherOutputCount; ++index) {
        const uint32_t bit = 1u << index;
        if (!(mask & bit & held_)) continue;
        // Swapping with an empty vector gives the memory back, which clear() would not do.
        std::vector<double>().swap(outputs_[index]);
        held_ &= ~bit;
    }
}

// The mask has the low 20 bits set, one for each of the kSmootherOutputCount outputs.
void SSKalmanSmoother::DropAllOutputs() { DropOutputs(0xFFFFFu); }

// The entry point for requests. It reports failure through the pending error alone, so callers
// test that before they read an output.
void SSKalmanSmoother::EnsureOutputs(uint32_t mask) {
    if (ErrorPending()) return;
    // All 32 bits are tested, not just the 20 outputs, so a stray high bit is refused before any
    // work. kSmoothVarianceBits itself would be refused as a request, since its bit 0x200000 names
    // no output.
    for (int index = 0; index < 32; ++index) {
        const uint32_t bit = 1u << index;
        if ((mask & bit) && !FindSSOutput(true, bit)) {
            SetError(kErrorInternal);
            return;
        }
    }
    // Held arrays count as current when the filter is not stale and its pass count equals the one
    // saved by the last successful Run.
    if ((held_ & mask) == mask && !filter_.IsStale() && filterPasses_ == filter_.passes) return;
    // A variance request needs the N recursion anyway, so one full pass yields the states too.
    // Without one, the two-pass route avoids N and the filter's predicted covariances.
    if (mask & kSmoothVarianceBits) Run(mask);
    else RunStateSmoother(mask);
}

bool SSKalmanSmoother::GetOutputMatrix(uint32_t bit, std::vector<double>& dest) {
    if (ErrorPending()) return false;
    if (!FindSSOutput(true, bit)) {
        SetError(kErrorInternal);
        return false;
    }
    EnsureOutputs(bit);
    if (ErrorPending()) return false;
    const double* source = Output(bit);
    // Copies one row per observation, which leaves out the extra row of outputs such as the
    // smoothed state.
    dest.assign(source, source + static_cast<size_t>(filter_.Observations()) * static_cast<size_t>(OutputStride(bit)));
    return true;
}

void SSKalmanSmoother::Run(uint32_t mask) {
    if (ErrorPending()) return;
    // Outputs held from before join the request. Otherwise they would keep values of an older
    // filter pass while filterPasses_ declared them current.
    mask |= held_;
    const bool variances = (mask & kSmoothVarianceBits) != 0;
    // Predicted states and covariances are asked of the filter just when a variance, state or
    // signal output will read them.
    filter_.EnsureOutputs(kFilterPredErr | kFilterPredErrCovInv | kFilterGain |
                          (variances ? kFilterPredState | kFilterPredStateCov : 0) |
                          ((mask & (kSmoothSignal | kSmoothState)) ? kFilterPredState | kFilterPredStateCov : 0));
    if (ErrorPending()) return;
    // Every held output is refreshed.
    AllocateOutputs(mask);
    const int n = filter_.Signals(), m = filter_.States(), T = filter_.Observations(), nm = n + m;
    SSModelStructure& model = filter_.Model();
    const bool timeInvariant = model.IsTimeInvariant();
    const double* v = filter_.Output(kFilterPredErr);
    const double* finvPacked = filter_.Output(kFilterPredErrCovInv);
    const double* gain = filter_.Output(kFilterGain);
    const double* predState = filter_.Output(kFilterPredState);
    const double* predCov = filter_.Output(kFilterPredStateCov);
    // Symmetric matrices are stored as one triangle per observation: with m = 3 that is 6 values
    // instead of 9.
    const int packedN = n * (n + 1) / 2, packedM = m * (m + 1) / 2;

    // No observation follows the last one, so r and N start the backward recursion at zero.
    std::vector<double> r(static_cast<size_t>(m), 0.0), rt(r), N(static_cast<size_t>(m) * m, 0.0), Nt(N);
    std::vector<double> u(static_cast<size_t>(n)), vt(static_cast<size_t>(n)), Finv(static_cast<size_t>(n) * n),
        Kt(static_cast<size_t>(n) * m), D(static_cast<size_t>(n) * n), B(static_cast<size_t>(m) * n),
        X(static_cast<size_t>(m) * m), Y(static_cast<size_t>(m) * m), P(static_cast<size_t>(m) * m),
        PN(static_cast<size_t>(m) * m), ahat(static_cast<size_t>(m)), Omega(static_cast<size_t>(nm) * nm),
        W(static_cast<size_t>(nm) * nm), OW(static_cast<size_t>(nm) * nm), S(static_cast<size_t>(nm) * nm);
    const bool disturbanceVariances =
        (mask & (kSmoothSignalErrCov | kSmoothSignalErrSE | kSmoothSignalErrStd | kSmoothStateErrCov |
                 kSmoothStateErrSE | kSmoothStateErrStd | kSmoothCrossErrCov)) != 0;
    // How often the loop calls PumpMessages, scaled by the cost of a step: every 1000 observations
    // for m = 1, every 10 for m = 10. Rounding up keeps the period at 1 or more, so the remainder
    // taken in the loop never divides by zero.
    const int period = static_cast<int>(std::ceil(1000.0 / (static_cast<double>(m) * m)));

    if (mask & (kSmoothState | kSmoothStateCov | kSmoothStateSE)) {
        // Entry T: the filter's one-step forecast, which nothing refines.
        for (int i = 0; i < m; ++i) {
            if (mask & kSmoothState) Slot(kSmoothState, T)[i] = predState[At(T, i, m)];
            if (mask & kSmoothStateSE) Slot(kSmoothStateSE, T)[i] = std::sqrt(predCov[static_cast<size_t>(T) * packedM + PackedSymmetricIndex(m, i, i)]);
        }
        if (mask & kSmoothStateCov)
            std::copy(predCov + static_cast<size_t>(T) * packedM, predCov + static_cast<size_t>(T + 1) * packedM,
                      Slot(kSmoothStateCov, T));
    }
    // With no cell that reads observations, this one evaluation serves the whole loop; otherwise
    // each step evaluates the system for its own t.
    model.EvaluateAt(0);
    if (timeInvariant) filter_.PrepareObservation(0);
    for (int t = T - 1; t >= 0 && !ErrorPending(); --t) {
        if (t % period == 0 && PumpMessages() != 0) break;
        if (!timeInvariant) {
            model.EvaluateAt(t);
            filter_.PrepareObservation(t);
            // A missing value or bad variance met while preparing this observation does not stop
            // the pass by itself. T and Z are tested again below when at least one signal is
            // observed; other errors stay pending.
            if (ErrorCode() == kErrorMissingValue || ErrorCode() == kErrorMissingOrNegativeVariance) ClearError();
        }
        // References, not copies, so they show the values loaded for the current t.
        const std::vector<double>& Tm = model.Tv;
        const std::vector<double>& Z = model.Zv;
        const bool allMissing = filter_.MissingAt(t) == n;
        // rt and Nt keep r_t and N_t while r and N move one step back. Both are needed: the
        // disturbances use the kept values, the smoothed state the updated ones.
        rt = r;
        if (variances) Nt = N;
        for (int i = 0; i < n; ++i) {
            vt[static_cast<size_t>(i)] = ZeroForNA(v[At(t, i, n)]);
            for (int k = 0; k <= i; ++k)
                Finv[At(i, k, n)] = Finv[At(k, i, n)] =
                    ZeroForNA(finvPacked[static_cast<size_t>(t) * packedN + PackedSymmetricIndex(n, i, k)]);
            // The gain is stored with one row per signal, that is as K', so K's cell (state j,
            // signal i) is read as Kt(i, j).
            for (int j = 0; j < m; ++j) Kt[At(i, j, m)] = gain[static_cast<size_t>(t) * n * m + At(i, j, m)];
        }
        if (!allMissing) {
            for (double x : Tm)
                if (IsMissing(x)) {
                    SetErrorWithChars(kErrorMissingValue, "", "in signal coefficient matrix");
                    break;
                }
            for (double x : Z)
                if (IsMissing(x)) {
                    SetErrorWithChars(kErrorMissingValue, "", "in signal coefficient matrix");
                    break;
                }
            if (ErrorPending()) break;
        }
        // u_t = F^-1 v_t - K_t' r_t (zero when every signal is missing).
        for (int i = 0; i < n; ++i) {
            // For example, with n = m = 1, F^-1 = 0.5, v = 2, K = 0.4 and r_t = 1, u is 1 - 0.4 =
            // 0.6.
            double x = 0.0;
            if (!allMissing) {
                for (int k = 0; k < n; ++k) x += Finv[At(i, k, n)] * vt[static_cast<size_t>(k)];
                for (int j = 0; j < m; ++j) x -= Kt[At(i, j, m)] * rt[static_cast<size_t>(j)];
            }
            u[static_cast<size_t>(i)] = x;
        }
        // r := T' r_t + Z' u_t.
        for (int p = 0; p < m; ++p) {
            // Continuing that example with T = 0.9 and Z = 1, r becomes 0.9 + 0.6 = 1.5. Had every
            // signal been missing, u would be 0 and r just 0.9, the cumulant carried back through
            // T.
            double x = 0.0;
            for (int a = 0; a < m; ++a) x += Tm[At(a, p, m)] * rt[static_cast<size_t>(a)];
            for (int i = 0; i < n; ++i) x += Z[At(i, p, m)] * u[static_cast<size_t>(i)];
            r[static_cast<size_t>(p)] = x;
        }
        if (variances) {
            // D_t = F^-1 + K' N_t K; B = N_t K (m x n).
            for (int a = 0; a < m; ++a)
                for (int i = 0; i < n; ++i) {
                    double x = 0.0;
                    for (int b = 0; b < m; ++b) x += Nt[At(a, b, m)] * Kt[At(i, b, m)];
                    // Zero B and D for a fully missing observation remove every signal term from
                    // the N update.
                    B[At(a, i, n)] = allMissing ? 0.0 : x;
                }
            for (int i = 0; i < n; ++i)
                for (int k = 0; k <= i; ++k) {
                    // With F^-1 = 0.5, K = 0.4 and N_t = 0.25, D is 0.5 + 0.16 * 0.25 = 0.54.
                    double x = 0.0;
                    if (!allMissing) {
                        x = Finv[At(i, k, n)];
                        for (int a = 0; a < m; ++a) x += Kt[At(i, a, m)] * B[At(a, k, n)];
                    }
                    D[At(i, k, n)] = D[At(k, i, n)] = x;
                }
            // N := T' N_t T - T' B Z - Z' B' T + Z' D Z.
            for (int a = 0; a < m; ++a)
                for (int q = 0; q < m; ++q) {
                    double x = 0.0, y = 0.0;
                    for (int b = 0; b < m; ++b) x += Nt[At(a, b, m)] * Tm[At(b, q, m)];
                    for (int i = 0; i < n; ++i) y += B[At(a, i, n)] * Z[At(i, q, m)];
                    X[At(a, q, m)] = x - y;  // (N_t T - B Z)
                }
            for (int p = 0; p < m; ++p)
                for (int q = 0; q <= p; ++q) {
                    double x = 0.0;
                    for (int a = 0; a < m; ++a) x += Tm[At(a, p, m)] * X[At(a, q, m)];
                    // - Z' B' T  is the transpose of - T' B Z.
                    double y = 0.0;
                    for (int i = 0; i < n; ++i) {
                        double bt = 0.0;
                        for (int a = 0; a < m; ++a) bt += B[At(a, i, n)] * Tm[At(a, p, m)];
                        y -= Z[At(i, q, m)] * bt;
                        double dz = 0.0;
                        for (int k = 0; k < n; ++k) dz += D[At(i, k, n)] * Z[At(k, q, m)];
                        y += Z[At(i, p, m)] * dz;
                    }
                    Y[At(p, q, m)] = Y[At(q, p, m)] = x + y;
                }
            // N changes after B, D and X have been formed from Nt; the outputs stored for this
            // observation still read Nt.
            N = Y;
        }
        // The stored cumulant is r_t, from before this step's update, so the row for the last
        // observation is zero.
        if (mask & kSmoothR) std::copy(rt.begin(), rt.end(), Slot(kSmoothR, t));
        if (mask & kSmoothE) std::copy(u.begin(), u.end(), Slot(kSmoothE, t));
        if (mask & kSmoothN)
            for (int a = 0; a < m; ++a)
                for (int b = 0; b <= a; ++b) Slot(kSmoothN, t)[PackedSymmetricIndex(m, a, b)] = Nt[At(a, b, m)];
        if (mask & kSmoothD)
            for (int i = 0; i < n; ++i)
                for (int k = 0; k <= i; ++k) Slot(kSmoothD, t)[PackedSymmetricIndex(n, i, k)] = D[At(i, k, n)];

        // Omega = [[Q, G'], [G, H]]; the disturbances Omega [r_t; u_t].
        for (int a = 0; a < nm; ++a)
            for (int b = 0; b < nm; ++b) {
                // States come first in the joint ordering, then signals. With m = 2 and n = 1,
                // cells (2, 0) and (0, 2) both read G(0, 0), which keeps Omega symmetric. It is
                // rebuilt at every step because Q, H and G may vary.
                double x;
                if (a < m && b < m) x = model.Qv[At(a, b, m)];
                else if (a >= m && b >= m) x = model.Hv[At(a - m, b - m, n)];
                else if (a >= m) x = model.Gv[At(a - m, b, m)];
                else x = model.Gv[At(b - m, a, m)];
                Omega[At(a, b, nm)] = x;
            }
        // The variances need the same pass as the disturbances themselves:
        // asked alone, they would be left unwritten.
        if ((mask & (kSmoothSignalErr | kSmoothStateErr | kSmoothSignalErrStd | kSmoothStateErrStd)) ||
            disturbanceVariances) {
            // Both disturbance vectors in one: entries 0 to m - 1 belong to the state equations,
            // entries m to nm - 1 to the signal equations.
            std::vector<double> whole(static_cast<size_t>(nm));
            for (int a = 0; a < nm; ++a) {
                double x = 0.0;
                for (int b = 0; b < m; ++b) x += Omega[At(a, b, nm)] * rt[static_cast<size_t>(b)];
                for (int i = 0; i < n; ++i) x += Omega[At(a, m + i, nm)] * u[static_cast<size_t>(i)];
                whole[static_cast<size_t>(a)] = x;
            }
            if (mask & kSmoothStateErr) std::copy(whole.begin(), whole.begin() + m, Slot(kSmoothStateErr, t));
            if (mask & kSmoothSignalErr) std::copy(whole.begin() + m, whole.end(), Slot(kSmoothSignalErr, t));
            if (disturbanceVariances) {
                // W = [[N_t, -N_t K], [-K' N_t, D_t]], S = Omega W Omega.
                for (int a = 0; a < nm; ++a)
                    for (int b = 0; b < nm; ++b) {
                        // W is the joint variance of r_t and u_t. Its off-diagonal blocks are
                        // negative because r_t enters u_t as -K' r_t.
                        double x;
                        if (a < m && b < m) x = Nt[At(a, b, m)];
                        else if (a >= m && b >= m) x = D[At(a - m, b - m, n)];
                        else if (a < m) x = -B[At(a, b - m, n)];
                        else x = -B[At(b, a - m, n)];
                        W[At(a, b, nm)] = x;
                    }
                for (int a = 0; a < nm; ++a)
                    for (int b = 0; b < nm; ++b) {
                        double x = 0.0;
                        for (int q = 0; q < nm; ++q) x += Omega[At(a, q, nm)] * W[At(q, b, nm)];
                        OW[At(a, b, nm)] = x;
                    }
                for (int a = 0; a < nm; ++a)
                    for (int b = 0; b <= a; ++b) {
                        // Omega is symmetric, so multiplying by it on the right stands for Omega',
                        // and one triangle of the product is enough.
                        double x = 0.0;
                        for (int q = 0; q < nm; ++q) x += OW[At(a, q, nm)] * Omega[At(q, b, nm)];
                        S[At(a, b, nm)] = S[At(b, a, nm)] = x;
                    }
                for (int i = 0; i < n; ++i) {
                    const double root = std::sqrt(S[At(m + i, m + i, nm)]);
                    if (mask & kSmoothSignalErrCov)
                        for (int k = 0; k <= i; ++k) Slot(kSmoothSignalErrCov, t)[PackedSymmetricIndex(n, i, k)] = S[At(m + i, m + k, nm)];
                    if (mask & kSmoothSignalErrSE) Slot(kSmoothSignalErrSE, t)[i] = root;
                    // The standardized disturbance is the smoothed one over its own standard
                    // error. A root that is zero or not a number fails the test and gives NA
                    // instead of a division.
                    if (mask & kSmoothSignalErrStd) Slot(kSmoothSignalErrStd, t)[i] = root > 0.0 ? whole[static_cast<size_t>(m + i)] / root : NA;
                }
                for (int a = 0; a < m; ++a) {
                    const double root = std::sqrt(S[At(a, a, nm)]);
                    if (mask & kSmoothStateErrCov)
                        for (int b = 0; b <= a; ++b) Slot(kSmoothStateErrCov, t)[PackedSymmetricIndex(m, a, b)] = S[At(a, b, nm)];
                    if (mask & kSmoothStateErrSE) Slot(kSmoothStateErrSE, t)[a] = root;
                    if (mask & kSmoothStateErrStd) Slot(kSmoothStateErrStd, t)[a] = root > 0.0 ? whole[static_cast<size_t>(a)] / root : NA;
                }
                if (mask & kSmoothCrossErrCov)
                    for (int i = 0; i < n; ++i)
                        for (int a = 0; a < m; ++a) Slot(kSmoothCrossErrCov, t)[At(i, a, m)] = S[At(m + i, a, nm)];
            }
        }

        // The smoothed state a_t + P_t r and its variance P_t - P_t N P_t.
        if (mask & (kSmoothState | kSmoothSignal | kSmoothStateCov | kSmoothStateSE | kSmoothSignalCov | kSmoothSignalSE)) {
            // Unpacks the predicted covariance into a full matrix so that the products below can
            // index it freely.
            for (int a = 0; a < m; ++a)
                for (int b = 0; b <= a; ++b)
                    P[At(a, b, m)] = P[At(b, a, m)] = predCov[static_cast<size_t>(t) * packedM + PackedSymmetricIndex(m, a, b)];
            for (int a = 0; a < m; ++a) {
                // r has already been updated with this observation, so the correction to the
                // prediction uses the data from t onward, not just what comes after t.
                double x = predState[At(t, a, m)];
                for (int b = 0; b < m; ++b) x += P[At(a, b, m)] * r[static_cast<size_t>(b)];
                ahat[static_cast<size_t>(a)] = x;
            }
            if (mask & kSmoothState) std::copy(ahat.begin(), ahat.end(), Slot(kSmoothState, t));
            if (mask & kSmoothSignal)
                for (int i = 0; i < n; ++i) {
                    // The signal is c + Z times the smoothed state, using the c and Z loaded for
                    // this t.
                    double x = model.cv[static_cast<size_t>(i)];
                    for (int a = 0; a < m; ++a) x += Z[At(i, a, m)] * ahat[static_cast<size_t>(a)];
                    Slot(kSmoothSignal, t)[i] = x;
                }
            if (variances) {
                for (int a = 0; a < m; ++a)
                    for (int b = 0; b < m; ++b) {
                        double x = 0.0;
                        for (int q = 0; q < m; ++q) x += P[At(a, q, m)] * N[At(q, b, m)];
                        PN[At(a, b, m)] = x;
                    }
                for (int a = 0; a < m; ++a)
                    for (int b = 0; b <= a; ++b) {
                        // In one dimension, P = 2 and N = 0.3 give 2 - 0.6 * 2 = 0.8.
                        double x = P[At(a, b, m)];
                        for (int q = 0; q < m; ++q) x -= PN[At(a, q, m)] * P[At(q, b, m)];
                        // X is reused as scratch: its earlier content served the N update and is
                        // no longer read.
                        X[At(a, b, m)] = X[At(b, a, m)] = x;
                    }
                for (int a = 0; a < m; ++a) {
                    if (mask & kSmoothStateCov)
                        for (int b = 0; b <= a; ++b) Slot(kSmoothStateCov, t)[PackedSymmetricIndex(m, a, b)] = X[At(a, b, m)];
                    if (mask & kSmoothStateSE) Slot(kSmoothStateSE, t)[a] = std::sqrt(X[At(a, a, m)]);
                }
                if (mask & (kSmoothSignalCov | kSmoothSignalSE))
                    for (int i = 0; i < n; ++i)
                        for (int k = 0; k <= i; ++k) {
                            // The variance of Z times the state. H does not enter, because the
                            // smoothed signal contains no signal disturbance.
                            double x = 0.0;
                            for (int a = 0; a < m; ++a)
                                for (int b = 0; b < m; ++b) x += Z[At(i, a, m)] * X[At(a, b, m)] * Z[At(k, b, m)];
                            if (mask & kSmoothSignalCov) Slot(kSmoothSignalCov, t)[PackedSymmetricIndex(n, i, k)] = x;
                            if (i == k && (mask & kSmoothSignalSE)) Slot(kSmoothSignalSE, t)[i] = std::sqrt(x);
                        }
            }
        }
    }
    // After an error the saved pass count and final values stay as they were.
    if (ErrorPending()) return;
    // After the step at t = 0, r is the cumulant in front of the first observation, which
    // RunStateSmoother needs for the starting state.
    finalR_ = r;
    finalN_ = N;
    filterPasses_ = filter_.passes;
    ++passes;
}

// Gets the states without predicted covariances: a backward pass yields the smoothed disturbances,
// then a forward pass runs the state equation with them from the smoothed initial state.
void SSKalmanSmoother::RunStateSmoother(uint32_t mask) {
    if (ErrorPending()) return;
    const uint32_t wanted = mask | held_;
    // For a request of kSmoothState alone with nothing held, backward is kSmoothSignalErr |
    // kSmoothStateErr. Both are then also in extra and are dropped at the end.
    const uint32_t backward = (wanted & ~(kSmoothSignal | kSmoothState)) | kSmoothSignalErr | kSmoothStateErr;
    const uint32_t extra = backward & ~wanted;
    // The backward pass without the smoothed states: drop them so that the
    // pass does not refresh them from a_t + P_t r.
    DropOutputs(kSmoothSignal | kSmoothState);
    Run(backward);
    if (ErrorPending()) return;
    const int m = filter_.States();
    // The smoothed initial state a0 + P0 r, with the r that Run left after the first observation.
    std::vector<double> start(filter_.InitialMean());
    const std::vector<double>& P0 = filter_.InitialVariance();
    for (int a = 0; a < m; ++a)
        for (int b = 0; b < m; ++b) start[static_cast<size_t>(a)] += P0[At(a, b, m)] * finalR_[static_cast<size_t>(b)];
    // Both arrays are allocated even if one was requested, since the forward pass is given a place
    // for each.
    AllocateOutputs(kSmoothSignal | kSmoothState);
    filter_.ForwardRecursion(start, Slot(kSmoothSignal, 0), Slot(kSmoothState, 0), nullptr, Output(kSmoothStateErr));
    // Must follow the forward pass, which reads the smoothed state disturbances that may be among
    // the extras.
    DropOutputs(extra);
    if (!(wanted & kSmoothSignal)) DropOutputs(kSmoothSignal);
    if (!(wanted & kSmoothState)) DropOutputs(kSmoothState);
}
