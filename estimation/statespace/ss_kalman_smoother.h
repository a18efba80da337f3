// SSKalmanSmoother, the fixed-interval smoother over a filter's outputs:
// the cumulant r_t and its variance N_t, the smoothed disturbances of the
// signal and state equations with their variances, and the smoothed states
// and signals with their variances, one contiguous array per output bit.
#pragma once

#include <cstdint>
#include <vector>

class SSKalmanFilter;

// The smoother bits by name (the rows of ss_outputs.def).
constexpr uint32_t kSmoothR = 0x1, kSmoothE = 0x2, kSmoothN = 0x4, kSmoothD = 0x8, kSmoothDeriv = 0x10,
                   kSmoothSignal = 0x20, kSmoothSignalCov = 0x40, kSmoothSignalSE = 0x80, kSmoothSignalErr = 0x100,
                   kSmoothSignalErrCov = 0x200, kSmoothSignalErrSE = 0x400, kSmoothSignalErrStd = 0x800,
                   kSmoothState = 0x1000, kSmoothStateCov = 0x2000, kSmoothStateSE = 0x4000,
                   kSmoothStateErr = 0x8000, kSmoothStateErrCov = 0x10000, kSmoothStateErrSE = 0x20000,
                   kSmoothStateErrStd = 0x40000, kSmoothCrossErrCov = 0x80000;
// The bits that need the variance recursion (0x200000 names no output).
constexpr uint32_t kSmoothVarianceBits = 0x2F6ECC;
constexpr int kSmootherOutputCount = 20;

class SSKalmanSmoother {
public:
    explicit SSKalmanSmoother(SSKalmanFilter& filter);

    // Nothing when every bit is held and the filter has not run since;
    // otherwise the full backward pass, or for masks without a variance bit
    // the disturbance recursion and one forward pass.
    void EnsureOutputs(uint32_t mask);
    const double* Output(uint32_t bit) const;
    int OutputStride(uint32_t bit) const;
    bool GetOutputMatrix(uint32_t bit, std::vector<double>& dest);
    void DropOutputs(uint32_t mask);
    void DropAllOutputs();
    uint32_t HeldMask() const { return held_; }
    const std::vector<double>& FinalR() const { return finalR_; }
    // Backward passes run (tests).
    int passes = 0;

private:
    void Run(uint32_t mask);
    void RunStateSmoother(uint32_t mask);
    void AllocateOutputs(uint32_t mask);
    double* Slot(uint32_t bit, int t);

    SSKalmanFilter& filter_;
    uint32_t held_ = 0;
    int filterPasses_ = -1;
    std::vector<double> outputs_[kSmootherOutputCount];
    std::vector<double> finalR_, finalN_;
};
