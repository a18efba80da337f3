// The band-pass filter kernels on plain arrays: detrending, the ideal
// weights, Baxter-King, and the Christiano-Fitzgerald filters in their
// closed forms (white-noise or random-walk innovations) and as projections
// under moving-average innovations.
#pragma once

#include <cstdint>
#include <vector>

enum BandPassFilterKind { kFilterBaxterKing = 0, kFilterCFFixed = 1, kFilterCFAsymmetric = 2, kFilterCFSymmetric = 3 };
enum BandPassDetrendKind { kDetrendNone = 0, kDetrendMean = 1, kDetrendTrend = 2, kDetrendDrift = 3 };
enum BandPassBandKind { kBandPass = 0, kLowPass = 1, kHighPass = 2 };

// What the kernels need of a run (periods in observations; a negative
// bound opens the band on that side, for Baxter-King only).
struct BandPassSpec {
    int type = kFilterBaxterKing;
    int integrated = 0;         // 1: the detrended series is taken as I(1)
    int bandKind = kBandPass;   // set by the caller's validation
    double low = 6;             // PL
    double high = 32;           // PU
    int lag = 12;               // K, fixed-length filters
    std::vector<double> theta{1.0};  // MA coefficients theta_0 .. theta_q
    // Solve the projection systems even for q = 0 (the closed forms are
    // their solutions; used to check one against the other).
    bool forceProjection = false;

    int Order() const { return static_cast<int>(theta.size()) - 1; }
};

// Detrended x of s over T values (`kind` of BandPassDetrendKind).
void DetrendForBandPass(const double* s, int T, int kind, double* x);

// B_j of the band from 2 pi / high to 2 pi / low, taken at |j|.
double IdealBandPassWeight(int j, double low, double high);
// L_j of the low-pass filter below the frequency omega (radians).
double IdealLowPassWeight(int j, double omega);

// MA autocovariances gamma_0 .. gamma_q of theta.
std::vector<double> MAAutocovariances(const std::vector<double>& theta);

// The weight matrix of the time-varying filters: T x T doubles, column t
// holding the weights of the cycle at position t (one row per source
// position), column-major. Null when not asked for.
struct BandPassWeightMatrix {
    double* data = nullptr;
    int64_t T = 0;
    double& At(int64_t row, int64_t column) const { return data[column * T + row]; }
};

// Filters the detrended x (T values) into cycle (T values, NA where the
// filter gives none). fixedWeights receives the weights of the
// fixed-length filters (K + 1 of them, or 2K + 1 for CFFIX under MA
// innovations); weights, when given, receives the time-varying filters'
// weights (it must be T x T zeros). Returns false with the error pending
// (15 "Near singular matrix" from an I(1) projection system whose
// constraint rows cannot be solved for, 4 when a system would not fit in
// memory).
bool RunBandPassKernel(const BandPassSpec& spec, const std::vector<double>& x, std::vector<double>& cycle,
                       std::vector<double>& fixedWeights, const BandPassWeightMatrix* weights);

// Bytes of an n x n matrix of doubles, or 0 when the count overflows 64 bits.
uint64_t SquareMatrixBytes(int64_t n);
// False with error 4 ("Out of memory") when `bytes` (0 meaning an
// overflow) could not be held by this machine's memory.
bool CheckFitsInMemory(uint64_t bytes);
