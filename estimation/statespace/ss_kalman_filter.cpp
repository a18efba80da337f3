// The Kalman filter of a state-space model: one step per observation over
// the signals observed there, outputs by bit, and the log likelihood.
#include "estimation/statespace/ss_kalman_filter.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/statespace/ss_model_structure.h"
#include "estimation/statespace/ss_output_table.h"

namespace {

const double kLog2Pi = std::log(6.283185307179586);
// Step enters its filtered-state block only when one of these bits is held. A bit tested inside
// that block but left out of this mask would leave its list at the NA it was allocated with.
constexpr uint32_t kFilteredBits = 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | kFilterWorkFiltered;

// Row-major offset, for example At(2, 1, 3) = 7. Both operands are widened before the product, so
// that large tables do not overflow int.
inline size_t At(int i, int j, int columns) { return static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j); }

}  // namespace

// Packs a symmetric n by n matrix as its lower triangle, column after column. With n = 3, (0,0),
// (1,0), (2,0), (1,1), (2,1), (2,2) map to 0 through 5; (2,1) gives 3*1 - 1 + 2 = 4. The second
// branch swaps the roles of i and j, so (1,2) lands on the same cell as (2,1).
int64_t PackedSymmetricIndex(int64_t n, int64_t i, int64_t j) {
    if (i >= j) return n * j - j * (j + 1) / 2 + i;
    return n * i - i * (i + 1) / 2 + j;
}

// The observations are kept as a pointer, not copied, so the caller's array must outlive the
// filter. It holds T_ rows of n_ signals, one row per observation. Until SetInitialConditions is
// called, every state starts diffuse: mean zero and a very large variance.
SSKalmanFilter::SSKalmanFilter(const double* data, int observations, SSModelStructure& model)
    : data_(data), T_(observations), model_(model), n_(model.n), m_(model.m) {
    SetUp();
    // kappa scales the diffuse variance to the model: the largest known variance on the diagonals
    // of Q and H, but at least 1. With diagonals 4 and 2.5 it is 4, and each initial variance
    // becomes 4e6.
    double kappa = 1.0;
    for (int i = 0; i < m_; ++i)
        if (!IsMissing(model_.Qv[At(i, i, m_)]) && model_.Qv[At(i, i, m_)] > kappa) kappa = model_.Qv[At(i, i, m_)];
    for (int i = 0; i < n_; ++i)
        if (!IsMissing(model_.Hv[At(i, i, n_)]) && model_.Hv[At(i, i, n_)] > kappa) kappa = model_.Hv[At(i, i, n_)];
    a0_.assign(static_cast<size_t>(m_), 0.0);
    P0_.assign(static_cast<size_t>(m_) * static_cast<size_t>(m_), 0.0);
    for (int i = 0; i < m_; ++i) P0_[At(i, i, m_)] = 1e6 * kappa;
    diffuseCount = m_;
    timeInvariant_ = model_.IsTimeInvariant();
}

// Releases the output lists, sizes the work arrays for n_ signals and m_ states, and counts the
// missing signals of each observation. The initial conditions are not touched here.
void SSKalmanFilter::SetUp() {
    DropAllOutputs();
    const size_t n = static_cast<size_t>(n_), m = static_cast<size_t>(m_);
    a_.assign(m, 0.0);
    P_.assign(m * m, 0.0);
    yhat_.assign(n, 0.0);
    v_.assign(n, 0.0);
    ZP_.assign(n * m, 0.0);
    Fs_.assign(n * n, 0.0);
    F_.assign(n * n, 0.0);
    Finv_.assign(n * n, 0.0);
    chol_.assign(n * n, 0.0);
    M_.assign(n * m, 0.0);
    Kt_.assign(n * m, 0.0);
    FK_.assign(n * m, 0.0);
    TP_.assign(m * m, 0.0);
    af_.assign(m, 0.0);
    Pf_.assign(m * m, 0.0);
    resid_.assign(n, 0.0);
    // Shared work space: Step and SteadyRun build the next state in its first m doubles, and
    // Invert borrows it for a triangular inverse and then gives it back at this size.
    scratch_.assign(m * m + m, 0.0);
    // Maps the k-th observed signal to its column in the data; -1 marks the unused tail.
    available_.assign(n, -1);
    missing_.assign(static_cast<size_t>(T_), 0);
    validCount = partialCount = 0;
    // Starts from a full table and takes off what is missing. With n = 3 and rows missing 0, 1 and
    // 3 signals, availableTotal ends at 9 - 4 = 5, validCount at 2 and partialCount at 1.
    availableTotal = static_cast<int64_t>(n_) * T_;
    for (int t = 0; t < T_; ++t) {
        int count = 0;
        for (int i = 0; i < n_; ++i)
            if (IsMissing(data_[At(t, i, n_)])) ++count;
        missing_[static_cast<size_t>(t)] = count;
        if (count > 0 && count < n_) ++partialCount;
        if (count < n_) ++validCount;
        availableTotal -= count;
    }
    stale_ = true;
}

// With n = 3, one missing signal gives 2, but three missing signals give 3: a wholly missing
// observation reports the full count, just as a complete one does.
int SSKalmanFilter::AvailableSignalCount(int t) const {
    const int missing = missing_[static_cast<size_t>(t)];
    return missing > 0 && missing < n_ ? n_ - missing : n_;
}

// Takes m means and a full m by m covariance of which only the lower triangle is read. A missing
// diagonal element marks that state as diffuse. A missing mean is an error even for a diffuse
// state.
void SSKalmanFilter::SetInitialConditions(const std::vector<double>& mean, const std::vector<double>& variance) {
    // Set before the error test, so that held outputs count as out of date even when the call
    // returns early.
    stale_ = true;
    if (ErrorPending()) return;
    a0_ = mean;
    double kappa = 1.0;
    for (int i = 0; i < m_; ++i)
        if (!IsMissing(model_.Qv[At(i, i, m_)]) && model_.Qv[At(i, i, m_)] > kappa) kappa = model_.Qv[At(i, i, m_)];
    for (int i = 0; i < n_; ++i)
        if (!IsMissing(model_.Hv[At(i, i, n_)]) && model_.Hv[At(i, i, n_)] > kappa) kappa = model_.Hv[At(i, i, n_)];
    // The flags are collected in a pass of their own because the covariance of states i and j
    // depends on whether either of them is diffuse.
    std::vector<char> diffuse(static_cast<size_t>(m_), 0);
    diffuseCount = 0;
    for (int i = 0; i < m_; ++i)
        if (IsMissing(variance[At(i, i, m_)])) {
            diffuse[static_cast<size_t>(i)] = 1;
            ++diffuseCount;
        }
    P0_.assign(static_cast<size_t>(m_) * static_cast<size_t>(m_), 0.0);
    for (int i = 0; i < m_; ++i) {
        P0_[At(i, i, m_)] = diffuse[static_cast<size_t>(i)] ? kappa * 1e6 : variance[At(i, i, m_)];
        for (int j = 0; j < i; ++j) {
            // A diffuse state is uncorrelated with the others at the start, so whatever covariance
            // was passed for it is ignored, missing or not.
            const double x = diffuse[static_cast<size_t>(i)] || diffuse[static_cast<size_t>(j)] ? 0.0 : variance[At(i, j, m_)];
            P0_[At(i, j, m_)] = P0_[At(j, i, m_)] = x;
        }
    }
    // The checks run on the stored values, after the diffuse variances have been filled in, so a
    // missing diagonal no longer shows here. What remains to catch is a missing mean, a missing
    // covariance between two non-diffuse states, or a negative variance. Positions in the messages
    // count from 1.
    for (int i = 0; i < m_; ++i) {
        if (IsMissing(a0_[static_cast<size_t>(i)])) {
            SetErrorWithChars(kErrorMissingValue, "", ("in initial state element" + std::to_string(i + 1)).c_str());
            return;
        }
        for (int j = 0; j <= i; ++j) {
            const double x = P0_[At(i, j, m_)];
            if (IsMissing(x) || (i == j && x < 0.0)) {
                SetErrorWithChars(kErrorMissingOrNegativeVariance, "",
                                  ("in initial state covariance element (" + std::to_string(i + 1) + "," +
                                   std::to_string(j + 1) + ")")
                                      .c_str());
                return;
            }
        }
    }
}

// Returns null without an error for a list that is known but not allocated, and null with an error
// for an unknown bit. It does not look at stale_, so call EnsureOutputs first when current values
// are needed.
const double* SSKalmanFilter::Output(uint32_t bit) const {
    const SSOutputInfo* info = FindSSOutput(false, bit);
    if (!info) {
        SetError(kErrorInternal);
        return nullptr;
    }
    if (!(held_ & bit)) return nullptr;
    return outputs_[SSBitIndex(bit)].data();
}

// Number of doubles one observation takes in the list, or 0 for an unknown bit. It comes from the
// shape and not from strides_, so it also works before the list is allocated.
int SSKalmanFilter::OutputStride(uint32_t bit) const {
    const SSOutputInfo* info = FindSSOutput(false, bit);
    return info ? SSOutputStride(info->shape, n_, m_) : 0;
}

// Adds the lists of the mask that are not held yet; those already held keep their storage and
// contents. The table entry is used without a test, so the list bits must be known ones, which
// EnsureOutputs checks beforehand.
void SSKalmanFilter::AllocateOutputs(uint32_t mask) {
    for (int index = 0; index < kFilterOutputCount; ++index) {
        const uint32_t bit = 1u << index;
        if (!(mask & bit) || (held_ & bit)) continue;
        const SSOutputInfo* info = FindSSOutput(false, bit);
        // Step writes the predicted state lists at t + 1, so after the last observation they need
        // an entry beyond T_, which the table's extra provides.
        const size_t entries = static_cast<size_t>(T_ + info->extra);
        strides_[index] = SSOutputStride(info->shape, n_, m_);
        outputs_[index].assign(entries * static_cast<size_t>(strides_[index]), NA);
        held_ |= bit;
    }
    // The work bit names no list.
    held_ |= mask & kFilterWorkFiltered;
    // New lists contain only NA until a run has filled them.
    stale_ = true;
}

void SSKalmanFilter::DropAllOutputs() {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    for (std::vector<double>& output : outputs_) std::vector<double>().swap(output);
    held_ = 0;
}

double* SSKalmanFilter::Slot(uint32_t bit, int t) {
    // Called for every held list at every step: the list's index is the
    // bit's position, its stride the one kept when it was allocated.
    const int index = std::countr_zero(bit);
    return outputs_[index].data() + static_cast<size_t>(t) * static_cast<size_t>(strides_[index]);
}

// Fills the requested lists on demand. When all are held and current nothing runs; otherwise one
// full pass refreshes every held list, old and new. Asking for several bits in one mask therefore
// costs one pass, while asking for them one by one costs a pass for each new bit.
void SSKalmanFilter::EnsureOutputs(uint32_t mask) {
    if (ErrorPending()) return;
    // Unknown bits are refused before anything is allocated. The work bit is exempt, as it has no
    // table entry to look for.
    for (uint32_t bit = 1; bit <= kFilterWorkFiltered; bit <<= 1)
        if ((mask & bit) && bit != kFilterWorkFiltered && !FindSSOutput(false, bit)) {
            SetError(kErrorInternal);
            return;
        }
    if ((held_ & mask) == mask && !stale_) return;
    AllocateOutputs(mask);
    Run(0, T_);
}

// Runs without asking whether the outputs are current. The recursion starts at first from the
// initial conditions, not from the state that a run over earlier observations would have reached.
void SSKalmanFilter::RunRange(uint32_t mask, int first, int end) {
    if (ErrorPending()) return;
    AllocateOutputs(mask);
    Run(first, end);
}

// Loads the initial conditions as the prediction for observation t and stores them in the
// predicted state lists. Step fills only entry t + 1 of those lists, so their first entry has to
// be written here.
void SSKalmanFilter::StartAt(int t) {
    a_ = a0_;
    P_ = P0_;
    // Coefficient cells take their values once per run.
    model_.EvaluateAt(0);
    if (held_ & kFilterPredState) std::copy(a_.begin(), a_.end(), Slot(kFilterPredState, t));
    if (held_ & (kFilterPredStateCov | kFilterPredStateSE)) {
        for (int i = 0; i < m_; ++i) {
            if (held_ & kFilterPredStateCov)
                for (int j = 0; j <= i; ++j) Slot(kFilterPredStateCov, t)[PackedSymmetricIndex(m_, i, j)] = P_[At(i, j, m_)];
            if (held_ & kFilterPredStateSE) Slot(kFilterPredStateSE, t)[i] = std::sqrt(P_[At(i, i, m_)]);
        }
    }
}

void SSKalmanFilter::Run(int first, int end) {
    if (ErrorPending()) return;
    StartAt(first);
    // Steps between two message polls, fewer as the work per step grows with m squared: 1000 for
    // one state, 10 for ten states. Rounding up keeps it at 1 or more for large m, so the
    // remainder below never divides by zero.
    const int period = static_cast<int>(std::ceil(1000.0 / (static_cast<double>(m_) * m_)));
    for (int t = first; t < end && !ErrorPending(); ++t) {
        if (t % period == 0 && PumpMessages() != 0) break;
        Step(t, nullptr);
    }
    if (!ErrorPending()) {
        stale_ = false;
        // Only runs over the whole sample are counted as passes.
        if (first == 0 && end == T_) ++passes;
    }
}

// Brings the coefficients to observation t and checks them. Observation 0 is not evaluated here:
// StartAt and ForwardRecursion do that before their first step.
void SSKalmanFilter::PrepareObservation(int t) {
    if (ErrorPending()) return;
    if (t > 0 && !timeInvariant_) model_.EvaluateAt(t);
    // The values of a time-invariant system cannot change after the first observation, so one
    // check is enough.
    if (t == 0 || !timeInvariant_) {
        model_.CheckValues(true, t == 0);
        // A missing model value is tolerated where at least one signal of the observation is
        // missing too. Other errors stay pending and stop the caller.
        if (ErrorPending() && missing_[static_cast<size_t>(t)] > 0 &&
            (ErrorCode() == kErrorMissingValue || ErrorCode() == kErrorMissingOrNegativeVariance))
            ClearError();
    }
}

// Inverts the leading nt by nt block of F_, stored with row length nt, into Finv_ and leaves its
// log determinant in logDetF_. Returns false when the matrix is not positive definite, and the
// results must then not be used. LogLikelihood also calls it with an inverse placed in F_.
bool SSKalmanFilter::Invert(int nt) {
    if (nt == 1) {
        const double f = F_[0];
        // Written as a negated comparison so that a NaN fails as well as zero and negative values.
        if (!(f > 0.0)) return false;
        Finv_[0] = 1.0 / f;
        logDetF_ = std::log(f);
        return true;
    }
    if (nt == 2) {
        // Closed form for two signals. F = (4 2; 2 3) has determinant 8 and inverse (0.375 -0.25;
        // -0.25 0.5). A positive determinant alone would also admit a negative definite matrix,
        // hence the test on a.
        const double a = F_[0], b = F_[1], d = F_[3];
        const double det = a * d - b * b;
        if (!(det > 0.0) || !(a > 0.0)) return false;
        Finv_[0] = d / det;
        Finv_[1] = Finv_[2] = -b / det;
        Finv_[3] = a / det;
        logDetF_ = std::log(det);
        return true;
    }
    // Cholesky F = L L' with a relative pivot tolerance, then F^-1 = L'^-1 L^-1.
    std::copy(F_.begin(), F_.begin() + static_cast<long>(nt) * nt, chol_.begin());
    double logDet = 0.0;
    for (int j = 0; j < nt; ++j) {
        double s = chol_[At(j, j, nt)];
        for (int k = 0; k < j; ++k) s -= chol_[At(j, k, nt)] * chol_[At(j, k, nt)];
        // The pivot is what remains of a signal's variance after the earlier signals are accounted
        // for, and it is compared with the original diagonal in F_, which the copy leaves intact.
        // For a variance of 5 it must exceed 5e-11. The second test catches a zero or negative
        // pivot where the diagonal itself is negative.
        if (!(s > 1e-11 * F_[At(j, j, nt)]) || !(s > 0.0)) return false;
        const double pivot = std::sqrt(s);
        chol_[At(j, j, nt)] = pivot;
        // The determinant of F is the squared product of the pivots, so its log is twice the sum
        // of their logs. Summing logs avoids overflow in the product.
        logDet += 2.0 * std::log(pivot);
        for (int i = j + 1; i < nt; ++i) {
            double r = chol_[At(i, j, nt)];
            for (int k = 0; k < j; ++k) r -= chol_[At(i, k, nt)] * chol_[At(j, k, nt)];
            chol_[At(i, j, nt)] = r / pivot;
        }
    }
    // L^-1 into the upper triangle's mirror (column by column).
    std::vector<double>& inv = scratch_;
    // This resizes the shared scratch array and may move it, so a pointer into scratch_ taken
    // before this call would be invalid. Step takes its pointer afterwards.
    inv.assign(static_cast<size_t>(nt) * static_cast<size_t>(nt), 0.0);
    for (int j = 0; j < nt; ++j) {
        inv[At(j, j, nt)] = 1.0 / chol_[At(j, j, nt)];
        for (int i = j + 1; i < nt; ++i) {
            double s = 0.0;
            for (int k = j; k < i; ++k) s -= chol_[At(i, k, nt)] * inv[At(k, j, nt)];
            inv[At(i, j, nt)] = s / chol_[At(i, i, nt)];
        }
    }
    for (int i = 0; i < nt; ++i)
        for (int j = 0; j <= i; ++j) {
            double s = 0.0;
            // The sum starts at i because L^-1 is lower triangular: with j <= i, the terms with k
            // < i are zero.
            for (int k = i; k < nt; ++k) s += inv[At(k, i, nt)] * inv[At(k, j, nt)];
            Finv_[At(i, j, nt)] = Finv_[At(j, i, nt)] = s;
        }
    // Back to the size the state recursions rely on. With 3 signals and 20 states the inverse
    // needed 9 doubles, but the next state needs 20.
    scratch_.assign(static_cast<size_t>(m_) * static_cast<size_t>(m_) + static_cast<size_t>(m_), 0.0);
    logDetF_ = logDet;
    return true;
}

// On entry a_ and P_ are the prediction for t, on return the prediction for t + 1, so steps must
// be run in order after StartAt. Held lists get their entry on the way. logLik may be null. If F
// cannot be inverted, an error is set and the state is not advanced.
void SSKalmanFilter::Step(int t, double* logLik) {
    PrepareObservation(t);
    if (ErrorPending()) return;
    const int n = n_, m = m_;
    const double* y = data_ + At(t, 0, n);
    const std::vector<double>& Z = model_.Zv;
    const std::vector<double>& c = model_.cv;
    const std::vector<double>& H = model_.Hv;
    const std::vector<double>& Tm = model_.Tv;
    const std::vector<double>& d = model_.dv;
    const std::vector<double>& Q = model_.Qv;
    const std::vector<double>& G = model_.Gv;
    const bool covariance = model_.hasCovariance != 0;
    const uint32_t held = held_;

    int nt = 0;
    // With y = (1.2, NA, 0.7) the map becomes 0, 2, -1 and nt is 2. From here on v_, F_, Finv_, M_
    // and Kt_ are numbered by observed signal k, while Z, H, G and ZP_ keep the full signal
    // numbering and are reached through s[k].
    for (int i = 0; i < n; ++i)
        if (!IsMissing(y[i])) available_[static_cast<size_t>(nt++)] = i;
    for (int k = nt; k < n; ++k) available_[static_cast<size_t>(k)] = -1;
    nt_ = nt;
    const int* s = available_.data();

    // Predicted signal and innovation.
    for (int i = 0; i < n; ++i) {
        // Missing signals are predicted too; only the innovation needs an observed value.
        double x = c[static_cast<size_t>(i)];
        for (int l = 0; l < m; ++l) x += Z[At(i, l, m)] * a_[static_cast<size_t>(l)];
        yhat_[static_cast<size_t>(i)] = x;
    }
    if (held & kFilterPredSignal) std::copy(yhat_.begin(), yhat_.end(), Slot(kFilterPredSignal, t));
    for (int k = 0; k < nt; ++k) v_[static_cast<size_t>(k)] = y[s[k]] - yhat_[static_cast<size_t>(s[k])];

    // Z P, then the prediction variance of the signals.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            double x = 0.0;
            // P is symmetric: its row j is its column j, read contiguously.
            for (int l = 0; l < m; ++l) x += Z[At(i, l, m)] * P_[At(j, l, m)];
            ZP_[At(i, j, m)] = x;
        }
    // The variance over all signals is needed only as an output. The recursion uses the smaller F_
    // below.
    if (held & (kFilterPredSignalCov | kFilterPredSignalSE)) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j) {
                double x = H[At(i, j, n)];
                for (int l = 0; l < m; ++l) x += ZP_[At(i, l, m)] * Z[At(j, l, m)];
                Fs_[At(i, j, n)] = Fs_[At(j, i, n)] = x;
            }
        if (held & kFilterPredSignalCov)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j <= i; ++j) Slot(kFilterPredSignalCov, t)[PackedSymmetricIndex(n, i, j)] = Fs_[At(i, j, n)];
        if (held & kFilterPredSignalSE)
            for (int i = 0; i < n; ++i) Slot(kFilterPredSignalSE, t)[i] = std::sqrt(Fs_[At(i, i, n)]);
    }
    for (int k = 0; k < nt; ++k)
        for (int l = 0; l <= k; ++l) {
            // s is ascending and l <= k, so only the lower triangle of H is read. The result is
            // mirrored to keep F_ exactly symmetric.
            double x = H[At(s[k], s[l], n)];
            for (int q = 0; q < m; ++q) x += ZP_[At(s[k], q, m)] * Z[At(s[l], q, m)];
            F_[At(k, l, nt)] = F_[At(l, k, nt)] = x;
        }
    // With nothing observed there is nothing to invert, and the later sums over nt are empty: the
    // filtered state equals the predicted one, and the prediction becomes d + T a with variance T
    // P T' + Q.
    if (nt > 0) {
        if (!Invert(nt)) {
            SetError(kErrorNearSingular);
            return;
        }
        // M = F^-1 Z P. Its transpose is the weight of the innovations in the filtered state, so
        // both the filtered state and the gain are built from it.
        for (int k = 0; k < nt; ++k)
            for (int j = 0; j < m; ++j) {
                double x = 0.0;
                for (int l = 0; l < nt; ++l) x += Finv_[At(k, l, nt)] * ZP_[At(s[l], j, m)];
                M_[At(k, j, m)] = x;
            }
    }

    // The innovation outputs, expanded to all signals.
    if (held & (kFilterPredErr | kFilterPredErrSE | kFilterPredErrStd)) {
        double* err = (held & kFilterPredErr) ? Slot(kFilterPredErr, t) : nullptr;
        double* se = (held & kFilterPredErrSE) ? Slot(kFilterPredErrSE, t) : nullptr;
        double* std = (held & kFilterPredErrStd) ? Slot(kFilterPredErrStd, t) : nullptr;
        // Signals that are not observed keep NA; the loop after this one overwrites the observed
        // ones.
        for (int i = 0; i < n; ++i) {
            if (err) err[i] = NA;
            if (se) se[i] = NA;
            if (std) std[i] = NA;
        }
        for (int k = 0; k < nt; ++k) {
            const double root = std::sqrt(F_[At(k, k, nt)]);
            if (err) err[s[k]] = v_[static_cast<size_t>(k)];
            if (se) se[s[k]] = root;
            if (std) std[s[k]] = root > 0.0 ? v_[static_cast<size_t>(k)] / root : NA;
        }
    }
    for (uint32_t bit : {kFilterPredErrCov, kFilterPredErrCovInv}) {
        if (!(held & bit)) continue;
        double* out = Slot(bit, t);
        const int count = n * (n + 1) / 2;
        // A wholly missing observation gets zeros, a partly missing one NA in the rows and columns
        // of its missing signals. With n = 3 and signals 0 and 2 observed, packed cells 0, 2 and 5
        // are filled and 1, 3 and 4 stay NA.
        for (int q = 0; q < count; ++q) out[q] = nt == 0 ? 0.0 : NA;
        const std::vector<double>& source = bit == kFilterPredErrCov ? F_ : Finv_;
        for (int k = 0; k < nt; ++k)
            for (int l = 0; l <= k; ++l) out[PackedSymmetricIndex(n, s[k], s[l])] = source[At(k, l, nt)];
    }

    // Without G and without the gain as an output, the prediction goes
    // through the filtered state and variance: a := d + T a_t|t and
    // P := T P_t|t T' + Q, which equal the gain form and cost less.
    const bool direct = !covariance && !(held & kFilterGain);
    // The gain, held as signals by states: K' = M T' + F^-1 G.
    for (int k = 0; k < nt && !direct; ++k)
        for (int j = 0; j < m; ++j) {
            double x = 0.0;
            for (int l = 0; l < m; ++l) x += M_[At(k, l, m)] * Tm[At(j, l, m)];
            if (covariance)
                for (int l = 0; l < nt; ++l) x += Finv_[At(k, l, nt)] * G[At(s[l], j, m)];
            Kt_[At(k, j, m)] = x;
        }
    if (held & kFilterGain) {
        double* out = Slot(kFilterGain, t);
        // Unobserved signals get a gain of zero, not NA, as they add nothing to the prediction.
        for (int q = 0; q < n * m; ++q) out[q] = 0.0;
        for (int k = 0; k < nt; ++k)
            for (int j = 0; j < m; ++j) out[At(s[k], j, m)] = Kt_[At(k, j, m)];
    }

    // Filtered state, residual and variance.
    if (held & kFilteredBits) {
        for (int j = 0; j < m; ++j) {
            double u = 0.0;
            for (int k = 0; k < nt; ++k) u += M_[At(k, j, m)] * v_[static_cast<size_t>(k)];
            if (held & kFilterStateUpdate) Slot(kFilterStateUpdate, t)[j] = u;
            af_[static_cast<size_t>(j)] = a_[static_cast<size_t>(j)] + u;
        }
        if (held & kFilterCurrState) std::copy(af_.begin(), af_.end(), Slot(kFilterCurrState, t));
        if (held & (kFilterCurrErr | kFilterWorkFiltered)) {
            for (int i = 0; i < n; ++i) {
                double x = y[i] - c[static_cast<size_t>(i)];
                for (int l = 0; l < m; ++l) x -= Z[At(i, l, m)] * af_[static_cast<size_t>(l)];
                // The residual is marked missing explicitly instead of relying on what arithmetic
                // with a missing y leaves behind.
                resid_[static_cast<size_t>(i)] = IsMissing(y[i]) ? NA : x;
            }
            if (held & kFilterCurrErr) std::copy(resid_.begin(), resid_.end(), Slot(kFilterCurrErr, t));
        }
        if (held & (kFilterCurrStateCov | kFilterCurrStateSE | kFilterWorkFiltered)) {
            for (int i = 0; i < m; ++i)
                for (int j = 0; j <= i; ++j) {
                    // P_t|t = P - P Z' F^-1 Z P, formed as P - M' (Z P) over the observed signals.
                    double x = P_[At(i, j, m)];
                    for (int k = 0; k < nt; ++k) x -= M_[At(k, i, m)] * ZP_[At(s[k], j, m)];
                    Pf_[At(i, j, m)] = Pf_[At(j, i, m)] = x;
                }
            if (held & kFilterCurrStateCov)
                for (int i = 0; i < m; ++i)
                    for (int j = 0; j <= i; ++j) Slot(kFilterCurrStateCov, t)[PackedSymmetricIndex(m, i, j)] = Pf_[At(i, j, m)];
            if (held & kFilterCurrStateSE)
                for (int i = 0; i < m; ++i) Slot(kFilterCurrStateSE, t)[i] = std::sqrt(Pf_[At(i, i, m)]);
        }
    }

    if (logLik) {
        // No density exists without an observed signal. LogLikelihood passes this NA on in the
        // contributions but keeps it out of the total.
        if (nt == 0) {
            *logLik = NA;
        } else {
            // q = v' F^-1 v. With one signal, F = 4 and v = 2, q is 1 and the term is -0.5 *
            // (1.8379 + 1.3863 + 1) = -2.1121.
            double q = 0.0;
            for (int k = 0; k < nt; ++k) {
                double x = 0.0;
                for (int l = 0; l < nt; ++l) x += Finv_[At(k, l, nt)] * v_[static_cast<size_t>(l)];
                q += v_[static_cast<size_t>(k)] * x;
            }
            *logLik = -0.5 * (nt * kLog2Pi + logDetF_ + q);
        }
    }

    if (direct) {
        // Filtered state and variance (again when the outputs held them).
        double* next = scratch_.data();
        // Computed here regardless of the block above, which is skipped when no filtered output is
        // held.
        for (int j = 0; j < m; ++j) {
            double u = a_[static_cast<size_t>(j)];
            for (int k = 0; k < nt; ++k) u += M_[At(k, j, m)] * v_[static_cast<size_t>(k)];
            af_[static_cast<size_t>(j)] = u;
        }
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j) {
                double x = P_[At(i, j, m)];
                for (int k = 0; k < nt; ++k) x -= M_[At(k, i, m)] * ZP_[At(s[k], j, m)];
                Pf_[At(i, j, m)] = Pf_[At(j, i, m)] = x;
            }
        for (int j = 0; j < m; ++j) {
            double x = d[static_cast<size_t>(j)];
            for (int l = 0; l < m; ++l) x += Tm[At(j, l, m)] * af_[static_cast<size_t>(l)];
            next[j] = x;
        }
        for (int j = 0; j < m; ++j) a_[static_cast<size_t>(j)] = next[j];
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) {
                double x = 0.0;
                // Pf_ is exactly symmetric, so its row j can be read in place of its column j.
                for (int l = 0; l < m; ++l) x += Tm[At(i, l, m)] * Pf_[At(j, l, m)];
                TP_[At(i, j, m)] = x;
            }
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j) {
                double x = Q[At(i, j, m)];
                for (int l = 0; l < m; ++l) x += TP_[At(i, l, m)] * Tm[At(j, l, m)];
                // Only the lower triangle is computed and then mirrored. Exact symmetry matters,
                // because the next step reads rows of P_ as if they were columns.
                P_[At(i, j, m)] = P_[At(j, i, m)] = x;
            }
    }
    // Prediction: a := d + T a + K v, P := T P T' + Q - K F K'.
    double* next = scratch_.data();
    // The gain form, needed when G links the disturbances, as the filtered state alone does not
    // carry that link. Both forms agree otherwise: with Z = T = 1, P = 3, H = 1 and Q = 0.5, F is
    // 4 and K 0.75, giving 3 + 0.5 - 0.75*4*0.75 = 1.25, and the filtered form gives 0.75 + 0.5 =
    // 1.25.
    if (!direct) {
        for (int j = 0; j < m; ++j) {
            double x = d[static_cast<size_t>(j)];
            for (int l = 0; l < m; ++l) x += Tm[At(j, l, m)] * a_[static_cast<size_t>(l)];
            for (int k = 0; k < nt; ++k) x += Kt_[At(k, j, m)] * v_[static_cast<size_t>(k)];
            // The new state goes to scratch first because a_ is still read for the remaining rows.
            next[j] = x;
        }
        for (int j = 0; j < m; ++j) a_[static_cast<size_t>(j)] = next[j];
        for (int k = 0; k < nt; ++k)
            for (int j = 0; j < m; ++j) {
                double x = 0.0;
                for (int l = 0; l < nt; ++l) x += F_[At(k, l, nt)] * Kt_[At(l, j, m)];
                FK_[At(k, j, m)] = x;
            }
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) {
                double x = 0.0;
                for (int l = 0; l < m; ++l) x += Tm[At(i, l, m)] * P_[At(j, l, m)];
                TP_[At(i, j, m)] = x;
            }
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j) {
                double x = Q[At(i, j, m)];
                for (int l = 0; l < m; ++l) x += TP_[At(i, l, m)] * Tm[At(j, l, m)];
                for (int k = 0; k < nt; ++k) x -= Kt_[At(k, i, m)] * FK_[At(k, j, m)];
                P_[At(i, j, m)] = P_[At(j, i, m)] = x;
            }
    }
    // The prediction belongs to the following observation, hence entry t + 1; after the last step
    // this is the entry beyond the sample.
    if (held & kFilterPredState) std::copy(a_.begin(), a_.end(), Slot(kFilterPredState, t + 1));
    if (held & kFilterPredStateCov)
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j) Slot(kFilterPredStateCov, t + 1)[PackedSymmetricIndex(m, i, j)] = P_[At(i, j, m)];
    if (held & kFilterPredStateSE)
        for (int i = 0; i < m; ++i) Slot(kFilterPredStateSE, t + 1)[i] = std::sqrt(P_[At(i, i, m)]);
}

// Returns the first observation not processed: end, or an earlier one with a missing signal. phase
// and total are carried through for the caller, and each term goes to contributions at t + 1 when
// given. P_ is not advanced, so LogLikelihood restores it from the phase before its next ordinary
// step.
int SSKalmanFilter::SteadyRun(int t, int end, int cycle, int& phase, double& total,
                              std::vector<double>* contributions) {
    // The state half of Step for each fully observed observation from t up
    // to end, each sum in Step's order, over the F^-1, log |F|, M and gain
    // of the phase's step; the phases alternate in a cycle of two.
    const int n = n_, m = m_;
    const double* Z = model_.Zv.data();
    const double* c = model_.cv.data();
    const double* Tm = model_.Tv.data();
    const double* d = model_.dv.data();
    const bool direct = model_.hasCovariance == 0 && !(held_ & kFilterGain);
    // Exclusive or with 1 swaps phases 0 and 1 in a cycle of two; with 0 the phase stays put.
    const int flip = cycle == 2 ? 1 : 0;
    if (n == 1 && m == 1) {
        double a = a_[0];
        // The local level: with c = d = +0 and Z = T = 1, c + Z a and d +
        // T x are a and x exactly, as neither is -0 (a sum is -0 only when
        // both terms are, and a starts as such a sum).
        const bool level = std::bit_cast<uint64_t>(c[0]) == 0 && Z[0] == 1.0 && std::bit_cast<uint64_t>(d[0]) == 0 &&
                           Tm[0] == 1.0 && std::bit_cast<uint64_t>(a) != std::bit_cast<uint64_t>(-0.0);
        for (; t < end && missing_[static_cast<size_t>(t)] == 0; ++t) {
            const SteadyPhase& constants = phases_[phase];
            phase ^= flip;
            const double v = data_[t] - (level ? a : c[0] + Z[0] * a);
            // The leading zeros repeat the accumulators of Step, which start at 0.0, so that a
            // product of -0 becomes +0 here as well.
            const double q = 0.0 + v * (0.0 + constants.Finv[0] * v);
            const double term = -0.5 * (kLog2Pi + constants.logDet + q);
            if (direct) {
                const double u = a + constants.M[0] * v;
                a = level ? u : d[0] + Tm[0] * u;
            } else {
                // Adds d + T a first and the gain term last, the order Step uses, since another
                // order could round differently.
                a = (level ? a : d[0] + Tm[0] * a) + constants.Kt[0] * v;
            }
            if (contributions) (*contributions)[static_cast<size_t>(t) + 1] = term;
            total += term;
        }
        // The loop works on a local copy of the state, so it has to be written back before
        // returning.
        a_[0] = a;
        return t;
    }
    double* next = scratch_.data();
    // With every signal observed, the numbering by observed signal and the full numbering
    // coincide, so available_ is not needed.
    for (; t < end && missing_[static_cast<size_t>(t)] == 0; ++t) {
        const SteadyPhase& constants = phases_[phase];
        phase ^= flip;
        const double* y = data_ + At(t, 0, n);
        for (int i = 0; i < n; ++i) {
            double x = c[i];
            for (int l = 0; l < m; ++l) x += Z[At(i, l, m)] * a_[static_cast<size_t>(l)];
            v_[static_cast<size_t>(i)] = y[i] - x;
        }
        double q = 0.0;
        for (int k = 0; k < n; ++k) {
            double x = 0.0;
            for (int l = 0; l < n; ++l) x += constants.Finv[At(k, l, n)] * v_[static_cast<size_t>(l)];
            q += v_[static_cast<size_t>(k)] * x;
        }
        const double term = -0.5 * (n * kLog2Pi + constants.logDet + q);
        if (direct) {
            for (int j = 0; j < m; ++j) {
                double u = a_[static_cast<size_t>(j)];
                for (int k = 0; k < n; ++k) u += constants.M[At(k, j, m)] * v_[static_cast<size_t>(k)];
                af_[static_cast<size_t>(j)] = u;
            }
            for (int j = 0; j < m; ++j) {
                double x = d[j];
                for (int l = 0; l < m; ++l) x += Tm[At(j, l, m)] * af_[static_cast<size_t>(l)];
                next[j] = x;
            }
        } else {
            for (int j = 0; j < m; ++j) {
                double x = d[j];
                for (int l = 0; l < m; ++l) x += Tm[At(j, l, m)] * a_[static_cast<size_t>(l)];
                for (int k = 0; k < n; ++k) x += constants.Kt[At(k, j, m)] * v_[static_cast<size_t>(k)];
                next[j] = x;
            }
        }
        for (int j = 0; j < m; ++j) a_[static_cast<size_t>(j)] = next[j];
        if (contributions) (*contributions)[static_cast<size_t>(t) + 1] = term;
        total += term;
    }
    return t;
}

// Gives the sum of the terms, or -DBL_MAX on failure, a value an optimiser can compare like any
// other. contributions gets T_ + 1 entries: 0 first, then the term of observation t at t + 1, NA
// where nothing was observed. Terms come from stored innovations when both lists are held and
// current, otherwise from Step, with SteadyRun taking over once the variance repeats.
double SSKalmanFilter::LogLikelihood(std::vector<double>* contributions) {
    if (contributions) {
        contributions->assign(static_cast<size_t>(T_) + 1, NA);
        (*contributions)[0] = 0.0;
    }
    if (ErrorPending()) return -DBL_MAX;
    const bool stored = (held_ & kFilterPredErr) && (held_ & kFilterPredErrCovInv) && !stale_;
    if (PumpMessages() != 0) return -DBL_MAX;
    const int period = static_cast<int>(std::ceil(1000.0 / (static_cast<double>(m_) * m_)));
    double total = 0.0;
    // A pass for the likelihood alone writes no output: the held lists stay
    // stale (and are refreshed when asked for), so that the optimiser's
    // trial points cost the arithmetic only. A held gain keeps its bit, as
    // it chooses the form of the prediction (and so its rounding).
    const uint32_t held = held_;
    if (!stored) {
        // The narrowed mask makes Step skip the lists. Each way out after this point has to put
        // the full mask back, or the allocated lists would appear not to be held.
        held_ = held & kFilterGain;
        StartAt(0);
    }
    // In a time-invariant system the variance recursion does not read the
    // data: once a step with every signal observed leaves P exactly as it
    // found it (or as the step before found it: a cycle of two in the last
    // bits), each following such step repeats the same F, F^-1, log |F| and
    // gain bit for bit, and only the state moves (SteadyRun).
    const bool steadyPossible = !stored && timeInvariant_;
    int cycle = 0, phase = 0, fullSteps = 0;
    for (int t = 0; t < T_ && !ErrorPending(); ++t) {
        if (t > 0 && t % period == 0 && PumpMessages() != 0) break;
        double term = NA;
        if (cycle != 0 && missing_[static_cast<size_t>(t)] == 0) {
            // The end is the next multiple of period, so that messages are still polled on
            // schedule: with period 63 and t = 70 it is 126. One is subtracted because the loop
            // increments t before the next turn.
            t = SteadyRun(t, std::min(T_, (t / period + 1) * period), cycle, phase, total, contributions) - 1;
            continue;
        }
        if (steadyPossible) {
            // SteadyRun moved only the state, so P_ is set to the variance with which the step of
            // the current phase began.
            if (cycle != 0) P_ = phases_[phase].P;
            cycle = 0;
            // Afterwards previousP_[0] is the variance entering this step and previousP_[1] the
            // one entering the step before. The swap reuses the storage.
            previousP_[1].swap(previousP_[0]);
            previousP_[0] = P_;
            Step(t, &term);
            if (ErrorPending()) {
                held_ = held;
                ClearErrorExceptBreak();
                return -DBL_MAX;
            }
            if (missing_[static_cast<size_t>(t)] == 0) {
                ++fullSteps;
                // Consecutive full steps alternate between the two slots, so the constants of the
                // last two are both at hand when a cycle is found.
                SteadyPhase& saved = phases_[fullSteps & 1];
                saved.P = previousP_[0];
                saved.Finv.assign(Finv_.begin(), Finv_.begin() + static_cast<long>(n_) * n_);
                saved.M = M_;
                saved.Kt = Kt_;
                saved.logDet = logDetF_;
                // The comparison is exact, with no tolerance: a merely close variance would make
                // the result differ from that of ordinary steps. The next step then repeats the
                // one just saved.
                if (P_ == previousP_[0]) {
                    cycle = 1;
                    phase = fullSteps & 1;
                } else if (fullSteps >= 2 && P_ == previousP_[1]) {
                    // P now equals what the step before began with, so the next step repeats that
                    // one, whose constants are in the other slot: after full step 5, saved in slot
                    // 1, it starts with slot 0. At least two full steps in a row are required, or
                    // that slot and previousP_[1] could hold something else.
                    cycle = 2;
                    phase = (fullSteps & 1) ^ 1;
                }
            } else {
                // A missing signal changes the variance recursion, so the search for a cycle
                // starts again.
                fullSteps = 0;
            }
        } else if (stored) {
            const int nt = n_ - missing_[static_cast<size_t>(t)];
            if (nt > 0) {
                const double* v = Output(kFilterPredErr) + At(t, 0, n_);
                const double* inv = Output(kFilterPredErrCovInv) + static_cast<size_t>(t) * (n_ * (n_ + 1) / 2);
                int k = 0;
                // The stored prediction errors are NA exactly where the signal was missing, which
                // is enough to rebuild the map of observed signals.
                for (int i = 0; i < n_; ++i)
                    if (!IsMissing(v[i])) available_[static_cast<size_t>(k++)] = i;
                // log |F| = -log |F^-1| through a Cholesky factor of F^-1.
                for (int a = 0; a < nt; ++a)
                    for (int b = 0; b <= a; ++b)
                        F_[At(a, b, nt)] = F_[At(b, a, nt)] =
                            inv[PackedSymmetricIndex(n_, available_[static_cast<size_t>(a)], available_[static_cast<size_t>(b)])];
                double q = 0.0;
                for (int a = 0; a < nt; ++a)
                    for (int b = 0; b < nt; ++b)
                        q += v[available_[static_cast<size_t>(a)]] * F_[At(a, b, nt)] * v[available_[static_cast<size_t>(b)]];
                // Here Invert receives F^-1, so logDetF_ is the log determinant of the inverse and
                // enters with the opposite sign. If the factorization fails, term stays NA.
                if (Invert(nt)) term = -0.5 * (nt * kLog2Pi - logDetF_ + q);
            }
        } else {
            Step(t, &term);
            if (ErrorPending()) {
                held_ = held;
                ClearErrorExceptBreak();
                return -DBL_MAX;
            }
        }
        if (contributions) (*contributions)[static_cast<size_t>(t) + 1] = term;
        // A wholly missing observation adds nothing to the total, while its contribution stays NA.
        if (missing_[static_cast<size_t>(t)] < n_) total += term;
    }
    if (!stored) held_ = held;
    if (ErrorPending()) return -DBL_MAX;
    if (!stored) {
        // Fresh when no list is held; the held ones were not all written.
        if ((held_ & ~kFilterWorkFiltered) == 0) stale_ = false;
        ++passes;
    }
    if (IsMissing(total)) return -DBL_MAX;
    return total;
}

// Copies the list for the T_ observations, computing it first if needed. An entry beyond the
// sample, as the predicted states have, is not copied. dest is left unchanged on failure.
bool SSKalmanFilter::GetOutputMatrix(uint32_t bit, std::vector<double>& dest) {
    if (ErrorPending()) return false;
    if (!FindSSOutput(false, bit)) {
        SetError(kErrorInternal);
        return false;
    }
    EnsureOutputs(bit);
    if (ErrorPending()) return false;
    const int stride = OutputStride(bit);
    const double* source = Output(bit);
    dest.assign(source, source + static_cast<size_t>(T_) * static_cast<size_t>(stride));
    return true;
}

// Generates a path from given disturbances: signals c + Z a + e, then the next state d + T a + u.
// states needs T_ + 1 rows, as row 0 is the start and the last step writes row T_; signals needs
// T_ rows. signalDisturbances may be null, stateDisturbances may not. The filter's own a_, P_ and
// output lists are not used.
void SSKalmanFilter::ForwardRecursion(const std::vector<double>& start, double* signals, double* states,
                                      const double* signalDisturbances, const double* stateDisturbances) {
    if (ErrorPending()) return;
    const int n = n_, m = m_;
    std::vector<double> a(start), next(static_cast<size_t>(m));
    std::copy(a.begin(), a.end(), states);
    // PrepareObservation evaluates only from observation 1 on, so the first coefficients must be
    // set here.
    model_.EvaluateAt(0);
    for (int t = 0; t < T_ && !ErrorPending(); ++t) {
        PrepareObservation(t);
        // Missing model values are forgiven here at every observation, not only where a signal is
        // missing as in PrepareObservation.
        if (ErrorCode() == kErrorMissingValue || ErrorCode() == kErrorMissingOrNegativeVariance) ClearError();
        for (int i = 0; i < n; ++i) {
            double x = model_.cv[static_cast<size_t>(i)];
            for (int l = 0; l < m; ++l) x += model_.Zv[At(i, l, m)] * a[static_cast<size_t>(l)];
            if (signalDisturbances) x += signalDisturbances[At(t, i, n)];
            signals[At(t, i, n)] = x;
        }
        for (int j = 0; j < m; ++j) {
            double x = model_.dv[static_cast<size_t>(j)] + stateDisturbances[At(t, j, m)];
            for (int l = 0; l < m; ++l) x += model_.Tv[At(j, l, m)] * a[static_cast<size_t>(l)];
            next[static_cast<size_t>(j)] = x;
        }
        // The old state becomes the buffer for the next turn, which overwrites all of it.
        a.swap(next);
        std::copy(a.begin(), a.end(), states + At(t + 1, 0, m));
    }
}
