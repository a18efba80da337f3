// PanelTransformSpec, one data transformation applied block by block: the
// subtraction of group means or fractions of them, added vectors, diagonal
// GLS weights and SUR weighting matrices; and its set-up from the settings
// for each effects case and weight type.
#pragma once

#include <cstdint>

#include "matrix/dense/dense_views.h"

class PanelMeans;
class diskBuffer;
class TsCxEstimatorSettings;

// The estimated weights that a spec points at: the random-effects thetas,
// the diagonal GLS weights and the SUR covariance.
struct RandomEffectsComponents {
    // 0 with the members of the weight type in place, 1 while trimming,
    // 2 when empty or unavailable (a failed weight estimation): estimations
    // with pre-specified weights then refuse to run.
    int status = 2;
    int dimension = 0;                        // of the diagonal weights or SUR matrix
    double components[3] = {0.0, 0.0, 0.0};  // variances: cross-section, period, idiosyncratic
    double theta[3] = {0.0, 0.0, 0.0};  // cross-section, period, overall
    RealVector crossThetas;             // N, on unbalanced data
    RealVector periodThetas;            // T
    RealVector weights;                 // N or T diagonal GLS weights
    PackedSymMatrix surCovariance;      // N x N or T x T
    RealVector groupVariances;          // N or T, beside the diagonal weights

    // Every member released, dimension 0, status 2.
    void Clear() { *this = RandomEffectsComponents(); }
    // Clear, then the members the weight type needs, zeroed, and status 0;
    // false with the error pending (status 2) when an allocation fails.
    bool Prepare(int weightType, int crossSections, int periods, bool balancedSample);
    // 8 bytes for each element of the detail members (the per-group thetas,
    // the group variances and the SUR matrix's triangle; not the weights).
    int64_t DetailBytes() const;
    // Releases the detail members: status 2.
    void DropDetail();

    // Its part of record 73: state and dimension (int16 each), the headers
    // of the components and the thetas, and with state 0 the headers of the
    // cross-section and period thetas, the group variances, the weights and
    // the SUR covariance (effects_estimates.cpp). Read checks every length
    // against the panel's counts (error 502) and leaves the record cleared
    // on failure.
    void Write(diskBuffer& record) const;
    bool Read(diskBuffer& record, int crossSections, int periods);

    // The covariance elements of the present positions, in position order.
    bool ExtractSurSubmatrix(PackedSymMatrix& target, const unsigned char* present) const;
};

class PanelTransformSpec {
public:
    PanelTransformSpec() = default;
    // Copies share the pointed-at means but not the weighting matrices.
    PanelTransformSpec(const PanelTransformSpec&) = delete;
    PanelTransformSpec& operator=(const PanelTransformSpec&) = delete;

    void Reset();
    // Members 1, 2, 3, 7, 8, 9, 13, 14, 15 or 16 set; the added vector
    // alone does not make a spec active.
    bool IsActive() const;
    // Whether a block of the bits' dimensions changes (true while an error
    // is pending).
    bool IsActiveFor(int blockBits) const;
    // 2 with cross-section SUR, 1 with period SUR, else the default.
    int SpecDimension(int defaultDimension) const;
    bool HasSur() const { return crossSur != nullptr || periodSur != nullptr; }

    // Points the spec at the fixed-effects means of the case; with
    // addOverall the overall means are added back (the intercept keeps its
    // level).
    void SetupFixedEffects(const TsCxEstimatorSettings& settings, const PanelMeans& means, bool addOverall);
    // Quasi-demeaning for the random-effects weight types, else the GLS
    // weights or the SUR weighting of the weight type.
    void SetupRandomEffectsAndWeights(const TsCxEstimatorSettings& settings, const PanelMeans& means,
                                      const RandomEffectsComponents& weights, bool eigen);
    // Member 15 or 16 with its full weighting matrix W (W'W the inverse of
    // the covariance): the inverse Cholesky factor, or with eigen the
    // inverse square root by eigenvalues (n - 1 kept eigenvalues are
    // accepted, fewer give error 15). Errors get "in calculation of SUR
    // weights" appended and leave no weighting matrix.
    void SetCrossSectionSur(const PackedSymMatrix& covariance, bool eigen, bool unbalanced);
    void SetPeriodSur(const PackedSymMatrix& covariance, bool eigen, bool unbalanced);
    void ReleaseWeightingMatrices();
    // The weighting matrix of one block given the present positions: the
    // full one when every position is present (itself, not a copy), else
    // the inverse Cholesky factor of the present positions' covariance in a
    // zeroed matrix of the full order.
    const RealMatrix& ReducedWeighting(int dimension, const unsigned char* present, int presentCount);

    // Members in order; null members are skipped.
    const RealMatrix* crossMeans = nullptr;         // 1: K x N, subtracted
    const RealMatrix* periodMeans = nullptr;        // 2: K x T, subtracted
    const RealVector* overallMeans = nullptr;       // 3: K, added
    const RealVector* added = nullptr;              // 4: K, added
    const RealMatrix* alternativeMeans = nullptr;   // 5: in place of 1 or 2 (two-way unbalanced)
    const RealMatrix* alternativeOverall = nullptr; // 6: in place of 3, by group of the alternative dimension
    const RealMatrix* quasiCrossMeans = nullptr;    // 7
    const RealMatrix* quasiPeriodMeans = nullptr;   // 8
    const RealVector* quasiOverallMeans = nullptr;  // 9
    double crossTheta = 0.0, periodTheta = 0.0, overallTheta = 0.0;  // 10
    const RealVector* crossThetas = nullptr;        // 11: N, when not balanced
    const RealVector* periodThetas = nullptr;       // 12: T
    const RealVector* crossWeights = nullptr;       // 13: N, multiplied
    const RealVector* periodWeights = nullptr;      // 14: T
    const PackedSymMatrix* crossSur = nullptr;      // 15: N x N covariance
    const PackedSymMatrix* periodSur = nullptr;     // 16: T x T
    RealMatrix fullWeighting;                       // 17: owned
    RealMatrix reducedWeighting;                    // 18: owned work matrix
    int balanced = 1;                               // 19
    int twoWayUnbalanced = 0;                       // 20
    int alternativeDimension = 1;                   // 21
    int alternativeGroups = 0, otherGroups = 0;

private:
    void SetSur(const PackedSymMatrix& covariance, bool eigen, bool unbalanced, const PackedSymMatrix** member);
};
