// SSKalmanFilter, the Kalman filter of one compiled state-space model over
// the observations of a sample with missing signals: predicted signals,
// innovations and their variances, gains, filtered and predicted states,
// and the Gaussian log likelihood.
//
// Outputs are computed only when a bit of the output mask (ss_outputs.def)
// asks for them, and are then kept as one contiguous array per bit (entry t
// at t x stride) until new initial conditions make them stale. Outputs
// that hold only the signals observed at t are stored expanded to all n
// signals: NA at a missing signal's positions (the gain: 0), zeros at an
// observation with every signal missing for the symmetric outputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SSModelStructure;

// Position of element (i, j) of a symmetric matrix of order n in lower
// packed storage by columns: (0,0), (1,0), .., (n-1,0), (1,1), ...; both
// triangles map to the same element. 64-bit, so that large orders cannot
// wrap.
int64_t PackedSymmetricIndex(int64_t n, int64_t i, int64_t j);

// The filter bits by name (the rows of ss_outputs.def).
constexpr uint32_t kFilterPredSignal = 0x1, kFilterPredSignalCov = 0x2, kFilterPredSignalSE = 0x4,
                   kFilterPredErr = 0x8, kFilterPredErrCov = 0x10, kFilterPredErrCovInv = 0x20,
                   kFilterPredErrSE = 0x40, kFilterPredErrStd = 0x80, kFilterGain = 0x100,
                   kFilterStateUpdate = 0x200, kFilterCurrState = 0x400, kFilterCurrErr = 0x800,
                   kFilterCurrStateCov = 0x1000, kFilterCurrStateSE = 0x2000, kFilterPredState = 0x4000,
                   kFilterPredStateCov = 0x8000, kFilterPredStateSE = 0x10000, kFilterWorkFiltered = 0x20000;
constexpr int kFilterOutputCount = 17;

class SSKalmanFilter {
public:
    // data: n x T signal values, observation t at t x n (not owned; NA
    // missing). Sets the default initial conditions a_0 = 0 and P_0 = kappa
    // I, kappa = 10^6 max(1, diagonal of Q and H as evaluated).
    SSKalmanFilter(const double* data, int observations, SSModelStructure& model);

    // Releases the outputs, sizes the work and counts the missing signals.
    void SetUp();
    // mean (m) and variance (m x m row-major; NA on the diagonal marks a
    // diffuse state, which gets 10^6 kappa). Errors 704 and 705 with the
    // element in the detail. Marks every output stale.
    void SetInitialConditions(const std::vector<double>& mean, const std::vector<double>& variance);
    // Nothing when every bit is held and fresh; otherwise one pass over all
    // observations that refreshes every held output.
    void EnsureOutputs(uint32_t mask);
    // Allocates the outputs of mask and runs from first up to end.
    void RunRange(uint32_t mask, int first, int end);
    void Run(int first, int end);
    // The total log likelihood; contributions (T + 1) gets 0 in element 0 and
    // observation t's term in t + 1 (NA without one). The most negative
    // double when it cannot be computed (a singular innovation variance, a
    // break).
    double LogLikelihood(std::vector<double>* contributions);

    // The stored output of a held bit: entry t at t x OutputStride(bit);
    // null when the bit is not held. Error 500 for a bit outside the table.
    const double* Output(uint32_t bit) const;
    int OutputStride(uint32_t bit) const;
    // Makes the bit available and copies entries 0 .. T-1 into dest (T x
    // stride); false with the error pending.
    bool GetOutputMatrix(uint32_t bit, std::vector<double>& dest);
    void DropAllOutputs();
    uint32_t HeldMask() const { return held_; }
    bool IsStale() const { return stale_; }

    // The system at t evaluated (errors 704/705 cleared when a signal is
    // missing at t).
    void PrepareObservation(int t);
    // The forward recursion of the state smoother: states from start, driven
    // by the smoothed state disturbances (entry t at t x m); signals c_t +
    // Z_t a_t (plus the signal disturbance when given).
    void ForwardRecursion(const std::vector<double>& start, double* signals, double* states,
                          const double* signalDisturbances, const double* stateDisturbances);

    SSModelStructure& Model() { return model_; }
    int Signals() const { return n_; }
    int States() const { return m_; }
    int Observations() const { return T_; }
    const double* Data() const { return data_; }
    int MissingAt(int t) const { return missing_[static_cast<size_t>(t)]; }
    // n - missing when 0 < missing < n, else n.
    int AvailableSignalCount(int t) const;
    const std::vector<double>& InitialMean() const { return a0_; }
    const std::vector<double>& InitialVariance() const { return P0_; }

    int validCount = 0;
    int partialCount = 0;
    int64_t availableTotal = 0;
    int diffuseCount = 0;
    // Complete passes over the sample (tests see that a held bit asked again
    // runs none).
    int passes = 0;

private:
    void AllocateOutputs(uint32_t mask);
    void StartAt(int t);
    // One step; with likelihood the observation's contribution goes to
    // *logLik (NA when every signal is missing).
    void Step(int t, double* logLik);
    // The likelihood pass's steps once the variances have settled: the
    // fully observed observations from t up to end (the first one left is
    // returned), their terms added to total.
    int SteadyRun(int t, int end, int cycle, int& phase, double& total, std::vector<double>* contributions);
    double* Slot(uint32_t bit, int t);
    bool Invert(int nt);

    const double* data_;
    int T_;
    SSModelStructure& model_;
    int n_, m_;
    std::vector<double> a0_, P0_;
    bool stale_ = true;
    bool timeInvariant_ = true;
    uint32_t held_ = 0;
    std::vector<double> outputs_[kFilterOutputCount];
    // Each held list's doubles per observation, set with the list: a step
    // finds its slots without looking the list's shape up.
    int strides_[kFilterOutputCount] = {};
    std::vector<int> missing_;
    std::vector<int> available_;
    int nt_ = 0;
    // Work of one step.
    // The variance before the last two steps, and what the last two fully
    // observed steps computed from it.
    std::vector<double> previousP_[2];
    struct SteadyPhase {
        std::vector<double> P, Finv, M, Kt;
        double logDet = 0.0;
    };
    SteadyPhase phases_[2];
    std::vector<double> a_, P_, yhat_, v_, ZP_, Fs_, F_, Finv_, chol_, M_, Kt_, FK_, TP_, af_, Pf_, resid_, scratch_;
    double logDetF_ = 0.0;
};
