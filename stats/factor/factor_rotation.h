// Factor rotation: the 22 rotation criteria (a value and its gradient with
// respect to the loadings, one table of functions), gradient projection for
// orthogonal and oblique rotation, the two-stage Harris-Kaiser and promax
// methods, the row weightings and the whole rotation of one start.
//
// Notation: A the p x m unrotated loadings, L the rotated loadings, T the
// m x m rotation. Orthogonal: L = A T with T'T = I. Oblique: T has unit
// columns, L = A (T^-1)' and the factor correlation is T'T.
#pragma once

#include "matrix/dense/dense_views.h"

enum FactorRotationMethod {
    kRotBiquartimax = 0,
    kRotCrawfordFerguson = 1,
    kRotEntropy = 2,
    kRotEntropyRatio = 3,
    kRotEquamax = 4,
    kRotParsimony = 5,
    kRotGeneralizedCF = 6,
    kRotGeomin = 7,
    kRotHarrisKaiser = 8,
    kRotInfomax = 9,
    kRotOblimin = 10,
    kRotOblimax = 11,
    kRotOrthomax = 12,
    kRotParsimax = 13,
    kRotPattern = 14,
    kRotPromax = 15,
    kRotQuartimax = 16,
    kRotSimplimax = 17,
    kRotTandemI = 18,
    kRotTandemII = 19,
    kRotTarget = 20,
    kRotVarimax = 21,
    kRotMethodCount = 22,
};

enum FactorRowWeighting { kRowWeightNone = 0, kRowWeightKaiser = 1, kRowWeightCureton = 2 };

// f and G = df/dL (p x m, sized by the caller) of a criterion. Nothing for
// the two-stage methods, for unknown codes or while an error is pending.
// The target method reads params as the p x m target in column-major
// order, NA marking an unspecified element.
void EvaluateRotationCriterion(double* f, RealMatrix& g, const RealMatrix& l, int method, const RealVector& params);

// Outputs of one rotation; any pointer may be null.
struct RotationOutputs {
    int* iterations = nullptr;
    double* measure = nullptr;  // |Gp|_F / |f| at the end (|Gp|_F when f = 0)
    double* initial = nullptr;  // the criterion at the start
};

// Gradient projection. L (p x m) and T (m x m) are sized by the caller; T
// holds the start unless `identity`. The result is the final criterion.
double RotateOrthogonal(RealMatrix& l, RealMatrix& t, const RealMatrix& a, int method, const RealVector& params,
                        bool identity, double tolerance, int limit, const RotationOutputs& out);
double RotateOblique(RealMatrix& l, RealMatrix& t, const RealMatrix& a, int method, const RealVector& params,
                     bool identity, double tolerance, int limit, const RotationOutputs& out);
// Orthomax on column-rescaled loadings, then the oblique T; the result is
// the orthomax value.
double RotateHarrisKaiser(RealMatrix& l, RealMatrix& t, RealMatrix& a, double power, const RealVector& orthomax,
                          bool identity, double tolerance, int limit, const RotationOutputs& out);
// Replaces an orthogonal solution L, T of A by the promax solution.
void PromaxFromOrthogonal(RealMatrix& l, RealMatrix& t, const RealMatrix& a, double power);
// The row weights (length p) of a weighting code.
void ComputeRowWeights(RealVector& weights, int code, const RealMatrix& a);
// The whole rotation of one start: row weighting, the method (oblique or
// orthogonal by `oblique`; promax and Harris-Kaiser are always oblique),
// the column signs (none for the target). A is scaled in place and
// restored. The result is the criterion (the pre-rotation's for the
// two-stage methods).
double RotateLoadings(RealMatrix& l, RealMatrix& t, RealMatrix& a, int weighting, bool oblique, int method,
                      const RealVector& params, bool identity, double tolerance, int limit,
                      const RotationOutputs& out);

// The random starting rotations: orthogonal, the Q of the QR decomposition
// of uniform draws; oblique, normal draws with unit columns.
void MakeRandomRotationStart(RealMatrix& t, bool oblique, RndGen* generator);
