// The kernel smoothing engine behind kernel densities and kernel fits: the
// evaluation grid, direct evaluation, linear binning with a discrete
// convolution, and local polynomial kernel regression through small moment
// systems.
//
// Every routine returns at once, doing nothing, while an error is pending.
// Results are LayerMatrix curves: row 0 the grid, then one row per
// bandwidth (0.5h, h, 1.5h when bracketed).
#pragma once

#include <vector>

#include "statlayers/layer_matrix.h"

struct KernelValues;

// The window factor G of a kernel: the engines look G/2 bandwidths either
// side of an observation (7 for the normal kernel, 2 for the others).
int KernelWindowFactor(int kernel);
// K(d / h) of a kernel code 0-6. NA for NA d; NA with error 603 for a NA
// or non-positive h; NA with error 500 for another code.
double KernelFunction(int kernel, double d, double h);

// The grid of M points from lo to hi: g_j = lo + j delta, the last point hi
// itself (so one point is hi alone), delta = (hi - lo) / max(M - 1, 1).
double GridStep(double lo, double hi, int M);
double GridPoint(double lo, double hi, int M, int j);

// Linear binning of the values into M bins at lo + k delta: w = (x - lo) /
// delta, i = floor(w), f = w - i; bins i and i + 1 get 1 - f and f (times
// the weight); a value within a step below lo gives only f to bin 0, one at
// or above the last point only 1 - f to the last bin, others are dropped.
// counts is resized to M and zeroed. weights may be null (weight 1).
void LinearBinCounts(const double* values, const double* weights, int n, std::vector<double>& counts, int M,
                     double lo, double delta);

// The half kernel at the grid step: w_k = K(k delta, h), k = 0 .. L - 1,
// L = floor(G h / delta) / 2 + 1, scaled so that the full symmetric vector
// sums to one. Error 500 for a bad kernel code.
void DiscreteKernelWeights(std::vector<double>& out, double h, double delta, int kernel);
// r_j = w_0 c_j + sum over k >= 1 of w_k (c_(j-k) + c_(j+k)); terms outside
// the row are left out.
void SymmetricConvolve(std::vector<double>& out, const std::vector<double>& binned, const std::vector<double>& weights);

// The bandwidths of the curves: h, or 0.5h, h, 1.5h when bracketed.
std::vector<double> CurveBandwidths(double h, bool bracketed);

// Density curves of the n values on the grid lo .. hi of
// kernelValues.gridPoints points. The direct form sums the kernel over the
// grid points within G/2 bandwidths of each value and divides by n h. The
// binned form scales the linear bin counts by 1 / (n delta), so that the
// binned density integrates to one over the grid, and convolves them with
// the discrete kernel. A user break ends the curves; rows already computed
// stay.
void KernelDensityExact(const double* values, int n, LayerMatrix& out, double h, double lo, double hi,
                        const KernelValues& kernelValues);
void KernelDensityBinned(const double* values, int n, LayerMatrix& out, double h, double lo, double hi,
                         const KernelValues& kernelValues);

// The coefficients of a local polynomial (powers of x - g about the fit
// point g) from its weighted moments S_l = sum k (x - g)^l (2p + 1 of them)
// and T_l = sum k y (x - g)^l (p + 1). S_0 <= 0: all 0 and coef_0 NA.
// A near-singular system (error 15) drops the highest power and tries
// again, down to the local mean T_0 / S_0; coefficients above the degree
// used stay 0. Another error ends the solve with it pending. Returns the
// number of coefficients estimated.
int SolveLocalMoments(std::vector<double>& coef, const double* T, const double* S, int p);
// out[order[i]] = coef_0 + coef_1 xs[order[i]] + ... for i = start ..
// start + count - 1, by Horner's rule; NA when coef_0 is NA. A user break
// returns at once. Error 33 for an index outside order or xs, 16 when xs
// and out differ in length.
void EvaluatePolynomialAt(const std::vector<double>& xs, std::vector<double>& out, const std::vector<double>& coef,
                          const std::vector<int>& order, int start, int count);

// Local polynomial kernel regression of y on x of the given degree (0
// Nadaraya-Watson) on the grid lo .. hi. The result is NA where no
// observation lies within G/2 bandwidths of a grid point. The binned form
// keeps, per grid bin, the sums of the powers of (x - bin point) and of y
// times them, so that the moments about every fit point are exact
// expansions of the binned data rather than differences of large raw
// powers.
void KernelRegExact(const double* y, const double* x, int n, LayerMatrix& out, double h, double lo, double hi,
                    const KernelValues& kernelValues, int degree);
void KernelRegBinned(const double* y, const double* x, int n, LayerMatrix& out, double h, double lo, double hi,
                     const KernelValues& kernelValues, int degree);

// Cholesky factor of the q x q symmetric matrix a (row-major, the lower
// triangle read) in place; a pivot not above tolerance times its diagonal
// entry is error 15. Then SolveCholesky solves a c = b for c.
bool CholeskyFactor(std::vector<double>& a, int q, double tolerance);
void SolveCholesky(const std::vector<double>& factor, int q, std::vector<double>& b);
