// The computations behind the scatter-fit layers: the global regression
// on transformed data, kernel fits, nearest-neighbour fits, the bivariate
// moments of orthogonal regressions and confidence ellipses.
//
// x and y hold one value per page observation; the observations used are
// those of the sample at which both are present (error 29 when none are).
// Every computation returns at once while an error is pending. fitsOut
// (optional) receives one row per curve and one column per page
// observation (observationCount of them), NA outside the sample.
#pragma once

#include <string>
#include <vector>

#include "statlayers/layer_matrix.h"

class GlobalRegOptions;
class KernelRegOptions;
class LocalRegOptions;
struct TransformSpec;

// The sample's observations at which both columns are present.
std::vector<int> PresentPairs(const double* x, const double* y, const std::vector<int>& sample);

// v transformed by a kind (1 log, 2 inverse, 3 power, 4 Box-Cox; others
// unchanged); NA stays NA; a failing value sets the math error (64 for a
// log of a non-positive number, 471 for a negative number to a fractional
// power) and the transform stops.
void TransformValues(std::vector<double>& values, int kind, double param);

// The coefficients in ascending powers of the transformed x: d + 1 of
// them, or (c_0, 0) for degree 0.
void ComputeGlobalRegFit(std::vector<double>& coefficients, const double* x, const double* y,
                         const std::vector<int>& sample, const GlobalRegOptions& options);
// Rows: the grid from min x to max x, then one fit per bandwidth.
void ComputeKernelRegFit(LayerMatrix& out, std::vector<double>& bandwidths, const double* x, const double* y,
                         const std::vector<int>& sample, const KernelRegOptions& options, LayerMatrix* fitsOut,
                         int observationCount);
// Rows: the x of the fit points in ascending order, then one fit per span.
void ComputeLocalRegFit(LayerMatrix& out, std::vector<double>& spans, const double* x, const double* y,
                        const std::vector<int>& sample, const LocalRegOptions& options, LayerMatrix* fitsOut,
                        int observationCount);
// Means (x, y) and the covariance (var x, cov, var y) with divisor n - 1;
// returns n.
int ComputeBivariateMoments(std::vector<double>& means, std::vector<double>& covariance, const double* x,
                            const double* y, const std::vector<int>& sample);
// The angle in radians of the first principal axis of the covariance
// matrix, -atan2(v_y, v_x) of its eigenvector; NA when the larger
// eigenvalue is not positive.
double OrthRegAngle(double varX, double cov, double varY);

// The legend prefix of scatter fits: "(first, second) " with pairBoth, the
// second name and a blank with pairSecond, else empty.
std::string SeriesPairPrefix(bool pairBoth, bool pairSecond, const std::string& first, const std::string& second);
// A series name under a transform ("Log(y)", "1/(y)", "(y)^2", ...).
std::string TransformedSeriesText(const TransformSpec& transform, const std::string& name);
// "Linear", "Log-Log", "Box-Cox", "Linear-Polynomial", ...
std::string TransformFitName(const TransformSpec& yTransform, const TransformSpec& xTransform);
