// The choices a unit-root test makes before its statistic: information
// criteria for the lag length, kernels and their bandwidths (fixed,
// Newey-West 1994, Andrews 1991), and the kernel long-run variance of a
// residual series. A residual series is given by observation over its
// span, NA where an observation is not included, so that an
// autocovariance pairs only observations that are both included.
#pragma once

#include <string>
#include <vector>

enum LongRunMethod {
    kLrvTruncated = 0,
    kLrvTukeyHanning = 1,
    kLrvBartlett = 2,
    kLrvParzen = 3,
    kLrvQuadraticSpectral = 4,
    kLrvSpectralOls = 5,           // autoregression keeping the deterministic terms
    kLrvSpectralOlsDetrended = 6,  // on the OLS-detrended series, no deterministic terms
    kLrvSpectralGlsDetrended = 7,
    kLrvDefault = 8,
};

enum BandwidthMethod { kBandwidthFixed = 0, kBandwidthAndrews = 1, kBandwidthNeweyWest = 2, kBandwidthSpectralLag = 4 };

double LagAkaikeCriterion(double T, double k, double s2);
double LagSchwarzCriterion(double T, double k, double s2);
double LagHannanQuinnCriterion(double T, double k, double s2);
double LagModifiedAkaikeCriterion(double T, double k, double s2, double tau);
double LagModifiedSchwarzCriterion(double T, double k, double s2, double tau);
double LagModifiedHannanQuinnCriterion(double T, double k, double s2, double tau);
// Criterion 1-6 (AIC, SIC, HQ and their modified forms) at (T, k, s2,
// tau); NA for another code.
double CriterionValue(int criterion, double T, double k, double s2, double tau);

// "Bartlett kernel", ...; "unknown" for another code.
std::string KernelName(int code);
// "AIC", "SIC", "HQ", "Modified AIC", "Modified SIC", "Modified HQ"; empty
// for another code.
std::string CriterionName(int code);

// Sum over included t of e(t) e(t - |j|), both included, over divisor.
double SampleAutocovariance(const std::vector<double>& e, double divisor, int j);
// Kernel weight at lag j for the bandwidth.
double KernelWeight(int kernel, int j, double bandwidth);
// gamma(0) + 2 sum w(j) gamma(j); internal error 500 "unknown kernel type"
// and NA for a code above 4.
double KernelLongRunVariance(const std::vector<double>& e, int T, double bandwidth, int kernel);
// Newey-West (1994) bandwidth: whole for Bartlett and Parzen, not for the
// quadratic spectral kernel; below T. NA on failure.
double NeweyWestBandWidth(const std::vector<double>& e, int T, int kernel);
// The AR(1) plug-in of Andrews (1991).
void AndrewsAr1Fit(const std::vector<double>& e, int T, double* rho, double* s2);
double AndrewsBandwidth(double rho, double s2, int T, int kernel);
// Method 1 Andrews, 2 Newey-West; error 400 for another; error 29 with its
// detail when the result is NA over exactly two consecutive observations.
double AutomaticBandwidth(const std::vector<double>& e, int T, int kernel, int method);
// KernelLongRunVariance, after replacing a negative bandwidth by the
// automatic one of the method.
double LongRunVariance(const std::vector<double>& e, int T, double& bandwidth, int kernel, int method);
