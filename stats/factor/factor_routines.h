// Small matrix routines of factor analysis: fitted covariances, sums of
// squares of loadings, the order and sign convention of extracted factors,
// the factor variance table, the goodness-of-fit index, the root mean
// square residual and the Bartlett-corrected observation count.
#pragma once

#include "matrix/dense/dense_views.h"

// out = L L' (out is p x p, allocated here); FittedTotal adds diag(psi).
PackedSymMatrix NewFittedCommonCovariance(const RealMatrix& loadings);
PackedSymMatrix NewFittedTotalCovariance(const RealMatrix& loadings, const RealVector& uniqueness);
// Element i = sum_j M_ij^2 (communalities of a loadings matrix); element j
// of the column form = sum_i M_ij^2 (factor variances).
RealVector NewRowSumsOfSquares(const RealMatrix& m);
RealVector ColumnSumsOfSquares(const RealMatrix& m);
// Columns by decreasing sum of squares (the index sort, so equal sums keep
// their order), then every column whose elements sum below zero negated.
void OrderFactors(RealMatrix& loadings);
// m x 5: variance, cumulative, difference to the next (NA in the last
// row), proportion of the total, cumulative proportion.
RealMatrix FactorVarianceTable(const RealMatrix& loadings);
// 1 - |W(S - Sigma)|^2 / |W S|^2 over all p^2 elements of the full
// products; NA when |W S|^2 is NA or 0.
double GoodnessOfFitIndex(const PackedSymMatrix& w, const PackedSymMatrix& s, const PackedSymMatrix& sigma);
// sqrt(2 b / (n (n - 1))), b the sum of squares of the stored lower
// triangle (diagonal included), after scaling R_ij by (d_i d_j)^-1/2 when d
// is given. Callers that want only off-diagonal residuals clear the
// diagonal first.
double RootMeanSquareResidual(const PackedSymMatrix& r, const RealVector* d);
// n - a - (2p + 4m + 5)/6.
double BartlettCorrectedCount(double n, double a, int p, int m);
// p(m + 1) - m(m - 1)/2.
int FactorParameterCount(int m, int p);
// Kaiser's measure of sampling adequacy from the correlation matrix R and
// the partial correlation matrix Q: with a_i and b_i the sums of squares of
// row i off the diagonal, sum a / sum (a + b); perVariable (length p, when
// given) receives a_i / (a_i + b_i).
double SamplingAdequacy(const PackedSymMatrix& r, const PackedSymMatrix& q, RealVector* perVariable);
