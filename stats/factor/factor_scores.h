// Factor score coefficients: the p x m matrix W by five methods (regression,
// ideal variables, Bartlett, Anderson-Rubin and Green), coarse coefficients
// of -1, 0 and +1, and the symmetric square roots they rest on.
#pragma once

#include "matrix/dense/dense_views.h"

enum FactorScoreMethod { kScoreRegression = 0, kScoreIdeal = 1, kScoreBartlett = 2, kScoreAnderson = 3, kScoreGreen = 4 };
enum FactorUniqueLoading { kUniqueUnrestricted = 0, kUniqueRecode = 1, kUniqueDrop = 2 };

// W is sized here (p x m). phi may be null (orthogonal or no rotation).
// sInverse is S^-1 (p x p).
void ScoreCoefficientsRegression(RealMatrix& w, const RealMatrix& l, const PackedSymMatrix& sInverse,
                                 const PackedSymMatrix* phi);
// Error 15 when L'L is near singular.
void ScoreCoefficientsIdeal(RealMatrix& w, const RealMatrix& l);
// Error 1313 when a uniqueness is not positive; 15 when L'Psi^-1 L is near
// singular.
void ScoreCoefficientsBartlett(RealMatrix& w, const RealMatrix& l, const RealVector& uniqueness);
// Anderson-Rubin (green false, W'SW = I) and Green (green true, W'SW = Phi).
void ScoreCoefficientsCorrelationPreserving(RealMatrix& w, const RealMatrix& l, const PackedSymMatrix& sInverse,
                                            bool green, const PackedSymMatrix* phi);
// The dispatch by method code.
void ScoreCoefficients(RealMatrix& w, int method, const RealMatrix& l, const PackedSymMatrix& sInverse,
                       const PackedSymMatrix* phi, const RealVector& uniqueness);
// W (sized here) of -1, 0, +1 from C: |C_ij| above the cutoff (absolute) or
// above cutoff times the column's largest |C|; rows with several marks kept
// (unrestricted), cut to the largest (recode) or cleared (drop).
void CoarsenScoreCoefficients(RealMatrix& w, const RealMatrix& c, double cutoff, bool absolute, int unique);
// scores (n x k, sized here) = (x - mu) diag(v)^-1/2 W for the n rows of x
// (n x p); without means the rows are not centred, without variances not
// scaled. A missing value in a row gives missing scores in that row.
void ComputeObservationScores(RealMatrix& scores, const RealMatrix& x, const RealMatrix& w, const RealVector* means,
                              const RealVector* variances);
// out = X^1/2 and X^-1/2 (out sized here); error 122 when the eigen
// decomposition fails. Negative eigenvalues are not defined: the inverse
// root of a matrix that is not positive definite gives error 15.
void SymmetricSquareRoot(RealMatrix& out, const RealMatrix& x);
void SymmetricInverseSquareRoot(RealMatrix& out, const RealMatrix& x);
