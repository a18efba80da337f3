// The working record of one factor estimation: the covariance matrix S and
// everything the methods share (its eigen decomposition, its inverse
// computed once, initial and final uniquenesses, loadings), the priors,
// the number-of-factors rules and the dispatch to the seven methods; with
// the objective functions and the methods' own routines.
//
// Notation: p variables, m factors, psi the uniquenesses, L the p x m
// loadings (the first m columns of `loadings`).
#pragma once

#include "matrix/dense/dense_views.h"
#include "stats/pca/eigen_results.h"

class RndGen;

enum FactorMethodCode {
    kFactorML = 0,
    kFactorGLS = 1,
    kFactorULS = 2,
    kFactorPF = 3,
    kFactorIPF = 4,
    kFactorPACE = 5,
    kFactorPC = 6,
};

enum FactorPriorCode { kPriorSMC = 0, kPriorMax = 1, kPriorPace = 2, kPriorFraction = 3, kPriorRandom = 4, kPriorUser = 5 };

enum FactorCountRule {
    kCountKaiser = 0,
    kCountMinEigen = 1,
    kCountVarFrac = 2,
    kCountMAP = 3,
    kCountBrokenStick = 4,
    kCountParallelMean = 5,
    kCountParallelQuantile = 6,
    kCountScree = 7,
    kCountUser = 8,
};

// Status of FactorEstimator::Estimate and of the iterations.
enum FactorStatus { kFactorError = -1, kFactorConverged = 0, kFactorNotConverged = 1, kFactorHeywoodFinal = 2, kFactorHeywoodLast = 3 };

class FactorEstimator {
public:
    // S is copied; pairwise may be null (or of order 0). Error 704 when S
    // holds a missing value.
    FactorEstimator(const PackedSymMatrix& s, double observationCount, const PackedSymMatrix* pairwise);

    PackedSymMatrix covariance;
    bool isCorrelation = false;
    EigenResults eigen;
    double observations;
    PackedSymMatrix pairwiseCounts;
    RealVector variances;
    PackedSymMatrix inverse;
    bool inverseReady = false, generalizedInverse = false;
    int factorCount = 0, method = -1;
    RealVector initialUniqueness, initialCommunality, uniqueness, communality;
    RealMatrix loadings;  // p x p work; its first m columns are L at the end

    int Order() const { return covariance.order; }
    // S^-1 by the pivoted Cholesky, or its generalized inverse when the
    // reciprocal condition is at most machine epsilon; computed once.
    void EnsureInverse();

    // --- priors (initial uniquenesses and communalities) ---
    // SMC, max, fraction and random; pace and user do nothing here. Error
    // 1310 for a fraction outside [0, 1].
    void SetPriors(int prior, double fraction);
    // Error 16 for a wrong length, 1323 for a missing, negative or
    // above-variance element.
    void SetUserUniquenesses(const RealVector& values);
    // Errors 1311 (p < 2m + 1) and 1321 (no non-zero covariance).
    void SetPacePriors(int m);
    // Methods PACE and PC: psi0 = 0, h0 = the variances.
    void SetFullVariancePriors(int methodCode);

    // --- the number of factors ---
    // The rule's count (0 .. p), or -1 with the error pending. output, when
    // given, receives the rule's per-position statistic (NA otherwise).
    int SelectFactorCount(int rule, RealVector* output, double value, bool dfCorrection, int replications,
                          int generatorType, long long seed, bool unreduced);

    // --- estimation ---
    // The FactorStatus; each output may be null.
    int Estimate(int m, int methodCode, bool rescale, int heywood, double tolerance, int iterationLimit,
                 double* objective, double* criterion, int* iterations, RealVector* rowAdjustment);
    void EstimateZeroFactors(double* objective);
};

// --- objective functions ---
// M := Psi^1/2 M Psi^1/2, decomposed; e (p) receives its eigenvalues in
// ascending order with the eigenvectors in the matching columns of V; the
// result is sum_{k=a..b-1} (ln e_k + 1/e_k) - (b - a).
double MLEigenDiscrepancy(const RealVector& psi, PackedSymMatrix& m, RealVector& e, RealMatrix& v, int a, int b);
// The ML discrepancy on copies.
double MLObjective(const RealVector& psi, const PackedSymMatrix& m, int a, int b);
// 1/2 sum_ij (sigma_ij - s_ij)^2 over all p^2 elements.
double ULSObjective(const PackedSymMatrix& sigma, const PackedSymMatrix& s);
// psi = (W o W)^-1 w (w the diagonal of W = S^-1) and 1/2 tr[(I - W Psi)^2].
double GLSIndependenceModel(RealVector& psi, const PackedSymMatrix& w);

// --- methods ---
// One eigen step of S - Psi: L = v_j lambda_j^1/2 (error 1311 when one of
// the m retained eigenvalues is negative), psi = diag S - rowsums L^2;
// with objective the factors are ordered and the ULS objective computed.
void PrincipalFactorStep(RealVector& psi, RealMatrix& v, const PackedSymMatrix& s, int m, double* objective);
int IteratePrincipalFactors(RealVector& psi, RealMatrix& v, const PackedSymMatrix& s, int m, int heywood,
                            double tolerance, int iterationLimit, double* objective, double* criterion,
                            int* iterations);
// Newton on ln psi with the exact or approximate Hessian; true when it
// converged. sCopy and second (W for ML and GLS, work for ULS) are
// overwritten.
bool MinimizeDiscrepancy(RealVector& psi, RealMatrix& v, PackedSymMatrix& sCopy, PackedSymMatrix& second, int m,
                         int methodCode, bool rescale, double tolerance, int iterationLimit, double* objective,
                         double* criterion, int* iterations, RealVector* rowAdjustment);
// PACE: false when a pivot is zero.
bool PaceUniquenesses(RealVector& psi, const PackedSymMatrix& s, int m);
bool EstimatePace(RealVector& psi, RealMatrix& v, const PackedSymMatrix& s, int m, bool rescale,
                  RealVector* rowAdjustment);

// --- count rules ---
int CountLeadingAtLeast(const std::vector<double>& e, double threshold);
int CountForVarianceFraction(const std::vector<double>& e, double fraction);
int BrokenStickCount(const std::vector<double>& shares, RealVector* output);
// Velicer's minimum average partial over the correlation matrix R (its
// own eigen decomposition).
int MinimumAveragePartial(const PackedSymMatrix& r, RealVector* output);
int StandardErrorScree(const std::vector<double>& e, RealVector* se, RealVector* slope);
// Reference eigenvalues of R replications of N x p normal draws (scaled by
// the standard deviations when given), their mean (quantile NA) or their
// quantile; the count of leading observed eigenvalues at least their
// reference. Error 1912 when N is missing or not positive.
int ParallelAnalysis(const std::vector<double>& observed, const RealVector* variances, double n, double quantile,
                     bool correlation, bool dfCorrection, RndGen& generator, int replications, RealVector* output);
