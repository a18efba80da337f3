// The computations behind the distribution and quantile-quantile layers:
// histograms and their polygons, kernel densities, fitted theoretical
// densities, empirical distribution functions with Wilson bands and the
// data of quantile-quantile plots. The distribution-matrix procedure calls
// them directly.
//
// A column holds one value per page observation; sample lists the
// observations to use. Every computation first sets aside the missing
// values and stops with error 29 when none remain; every one returns at
// once while an error is pending.
#pragma once

#include <string>
#include <vector>

#include "statlayers/layer_matrix.h"

class HistogramOptions;
class TheoryDistOptions;
class EmpiricalDistOptions;
class QuantileTheoryOptions;
class basic_dist;
struct KernelValues;

// The sample's observations at which the column is present.
std::vector<int> PresentObservations(const double* column, const std::vector<int>& sample);
// Those observations in ascending order of their values (ties in
// observation order), sorted once through the key index.
std::vector<int> SortedByValue(const double* column, const std::vector<int>& observations);

// (a, c) of a quantile method 0-5: the k-th of n sorted values has
// probability (k - a) / (n + c). NA for another method.
void QuantileMethodConstants(int method, double* a, double* c);
// m quantiles of the ascending values: the j-th at rank position
// a + (j - a)(n + c)/(m + c), x(k) + f (x(k+1) - x(k)) with k its whole
// part kept within 1 .. n and f its fraction; the top of the sample is
// never passed, so one value gives that value for every quantile. Error
// 703 when m + c is not positive.
void QuantilesAtMethod(std::vector<double>& out, const std::vector<double>& sorted, int m, int method);

// Rows: lower edges, upper edges and heights (type 0), or x and height.
// legendValues: the anchor and the bin width.
void ComputeHistogram(LayerMatrix& out, std::vector<double>& legendValues, const double* column,
                      const std::vector<int>& sample, const HistogramOptions& options);
// Rows: the grid, then one density per bandwidth (bandwidths receives them).
// The automatic bandwidth is 0.9 min(sd, IQR / 1.34) n^-0.2 times the
// kernel's factor (error 74 when it is missing or not positive).
void ComputeKernelDensity(LayerMatrix& out, std::vector<double>& bandwidths, const double* column,
                          const std::vector<int>& sample, const KernelValues& kernelValues);
// The distribution of a code 0-10 with the given parameters (NA ones to be
// estimated); null with error 500 for another code.
basic_dist* MakeLayerDistribution(int code, double param1, double param2, double param3);
// Rows: x and density; the parameters of the fitted distribution and their
// names. Error 700 with the distribution's name when the fit fails.
void ComputeTheoryDensity(LayerMatrix& out, std::vector<double>& paramValues, std::vector<std::string>& paramNames,
                          const double* column, const std::vector<int>& sample, const TheoryDistOptions& options);
// Rows: the distinct values and their probability (or survivor, log
// survivor; quantiles swap the rows). ciOut (optional) gets the first row
// and the lower and upper Wilson bands; error 605 for a confidence level
// outside [0, 1] (no bands).
void ComputeEmpiricalDist(LayerMatrix& out, const double* column, const std::vector<int>& sample,
                          const EmpiricalDistOptions& options, LayerMatrix* ciOut);
// Rows: the sorted data and the fitted distribution's quantiles at their
// plotting positions; lineCoefs the intercept and slope of the line.
void ComputeTheoryQQ(LayerMatrix& out, std::vector<double>& lineCoefs, std::vector<double>& paramValues,
                     std::vector<std::string>& paramNames, const double* column, const std::vector<int>& sample,
                     const QuantileTheoryOptions& options);
// Rows: the quantiles of the first and of the second column, as many as
// the smaller sample holds.
void ComputeEmpiricalQQ(LayerMatrix& out, std::vector<double>& lineCoefs, const double* first, const double* second,
                        const std::vector<int>& sample, int method, bool withLine);
// min(nA, nB) quantiles of each ascending sample, and with withLine the
// least-squares line of row 1 on row 0 (NA with fewer than two points or
// no spread).
void ComputeQuantilePairs(LayerMatrix& out, std::vector<double>& lineCoefs, const std::vector<double>& sortedA,
                          const std::vector<double>& sortedB, int method, bool withLine);
// The Wilson score interval of a (fractional) count x of n at z.
void WilsonInterval(double x, double n, double z, double zSquared, double* lower, double* upper);
