// Filling transformation specs from the estimator settings: the fixed
// effects, random effects and GLS weights of each case and the SUR
// weighting matrices, with the reduced ones of groups that miss positions.

#include "estimation/panel/panel_transform_spec.h"

#include <cmath>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_means.h"
#include "matrix/dense/decompositions.h"
#include "matrix/dense/factorisations.h"
#include "matrix/dense/packed_factorisations.h"

namespace {

// Turns estimator settings into a PanelTransformSpec, whose pointers tell the block transformation
// which means, weights and covariances to apply. The set-up methods store addresses, not copies,
// so the means and the weight components must outlive the spec. They set just the members of their
// case and leave the others alone, which lets fixed and random parts combine; Reset clears what an
// earlier set-up left. For SUR, the full weighting matrix is built at set-up, and a reduced one is
// rebuilt for each block that misses positions.
constexpr double kEpsilon = 2.220446049250313e-16;

// W = L^-1 for the Cholesky factor L of s, as a full n x n matrix.
bool InverseCholeskyFactor(const PackedSymMatrix& s, RealMatrix& w) {
    const PackedSymMatrix l = PackedCholeskyOrError(s, kEpsilon);
    if (ErrorPending()) return false;
    const int n = s.order;
    if (!w.Allocate(n, n)) return false;
    w.Fill(0.0);
    for (int i = 0; i < n; ++i) w(i, i) = 1.0;
    // The identity goes in as the right-hand side and is overwritten by L^-1. For s = [4 2; 2 5],
    // L is [2 0; 1 2] and w becomes [0.5 0; -0.25 0.5], whose W'W is the inverse of s.
    PackedLowerSolveMatrix(w, l);
    return !ErrorPending();
}

}  // namespace

bool RandomEffectsComponents::ExtractSurSubmatrix(PackedSymMatrix& target, const unsigned char* present) const {
    if (ErrorPending()) return false;
    std::vector<int> positions;
    for (int i = 0; i < surCovariance.order; ++i)
        if (present[i]) positions.push_back(i);
    const int m = static_cast<int>(positions.size());
    if (!target.ResizeDiscard(m)) return false;
    // Only the lower triangle is written. Positions ascend, so the source is read from its lower
    // triangle too: with present {1, 0, 1}, target(1, 0) takes surCovariance(2, 0).
    for (int j = 0; j < m; ++j)
        for (int i = j; i < m; ++i) *target.At(i, j) = surCovariance(positions[static_cast<size_t>(i)], positions[static_cast<size_t>(j)]);
    return true;
}

void PanelTransformSpec::Reset() {
    crossMeans = periodMeans = alternativeMeans = alternativeOverall = nullptr;
    quasiCrossMeans = quasiPeriodMeans = nullptr;
    overallMeans = added = quasiOverallMeans = nullptr;
    crossTheta = periodTheta = overallTheta = 0.0;
    crossThetas = periodThetas = crossWeights = periodWeights = nullptr;
    crossSur = periodSur = nullptr;
    ReleaseWeightingMatrices();
    balanced = 1;
    twoWayUnbalanced = 0;
    alternativeDimension = 1;
    alternativeGroups = otherGroups = 0;
}

bool PanelTransformSpec::IsActive() const {
    return crossMeans || periodMeans || overallMeans || quasiCrossMeans || quasiPeriodMeans || quasiOverallMeans ||
           crossWeights || periodWeights || crossSur || periodSur;
}

bool PanelTransformSpec::IsActiveFor(int blockBits) const {
    if (ErrorPending()) return true;
    if (blockBits == 0) return false;
    // Unlike IsActive, this counts the added vector and leaves the diagonal weights out.
    if (overallMeans || added || quasiOverallMeans) return true;
    // Each bit is paired with the parts of the other dimension: with bit 1 alone, period means or
    // cross-section SUR count, while crossMeans alone gives false.
    if ((blockBits & 1) && (periodMeans || quasiPeriodMeans || crossSur)) return true;
    if ((blockBits & 2) && (crossMeans || quasiCrossMeans || periodSur)) return true;
    return false;
}

int PanelTransformSpec::SpecDimension(int defaultDimension) const {
    if (ErrorPending()) return defaultDimension;
    // A cross-section covariance links the cross-sections of one period, so its blocks must be
    // periods, and the reverse holds for period SUR.
    if (crossSur) return 2;
    if (periodSur) return 1;
    return defaultDimension;
}

void PanelTransformSpec::SetupFixedEffects(const TsCxEstimatorSettings& settings, const PanelMeans& means,
                                           bool addOverall) {
    if (ErrorPending()) return;
    balanced = settings.balanced;
    // Set for any two-way model, balanced or not; ApplyRowTransform combines it with balanced
    // before it uses the alternative means.
    twoWayUnbalanced = settings.randomBits == 3 || settings.fixedBits == 3;
    // The group counts are read from the column counts of the mean matrices, so the means must be
    // allocated before this call.
    const int crossSections = means.crossSection.columns, periods = means.period.columns;
    switch (settings.effectsCase) {
        // Cases 8 and 7 are mixed: the fixed dimension is set here, and
        // SetupRandomEffectsAndWeights adds the random one.
        case 1: case 8:
            crossMeans = &means.crossSection;
            alternativeDimension = 1, alternativeGroups = crossSections, otherGroups = 0;
            break;
        case 3: case 7:
            periodMeans = &means.period;
            alternativeDimension = 2, alternativeGroups = periods, otherGroups = 0;
            break;
        // Two-way effects subtract both means and add the overall one back: a value of 10 with
        // means 6 and 5 and overall mean 4 becomes 3.
        case 5:
            crossMeans = &means.crossSection;
            periodMeans = &means.period;
            overallMeans = &means.overall;
            // On unbalanced data work1 replaces the means of one dimension and work2 the overall
            // mean. With shape 1 the cross-section means stay, the period means are replaced, and
            // work2 is read by cross-section.
            if (!settings.balanced) {
                alternativeMeans = &means.work1;
                alternativeOverall = &means.work2;
            }
            alternativeDimension = settings.shape;
            alternativeGroups = settings.shape == 1 ? crossSections : periods;
            otherGroups = settings.shape == 1 ? periods : crossSections;
            break;
        default: break;
    }
    if (settings.HasFixedEffects() && addOverall) added = &means.overall;
}

void PanelTransformSpec::SetupRandomEffectsAndWeights(const TsCxEstimatorSettings& settings, const PanelMeans& means,
                                                      const RandomEffectsComponents& weights, bool eigen) {
    if (ErrorPending()) return;
    balanced = settings.balanced;
    twoWayUnbalanced = settings.randomBits == 3 || settings.fixedBits == 3;
    const int crossSections = means.crossSection.columns, periods = means.period.columns;
    switch (settings.weightType) {
        case kWeightCrossRandom:
            quasiCrossMeans = &means.crossSection;
            // Balanced data has one theta for all groups; otherwise the theta is looked up by
            // group. A theta of 0.5 turns a value of 10 with group mean 6 into 7.
            if (settings.balanced) crossTheta = weights.theta[0];
            else crossThetas = &weights.crossThetas;
            alternativeDimension = 1, alternativeGroups = crossSections, otherGroups = 0;
            break;
        case kWeightPeriodRandom:
            quasiPeriodMeans = &means.period;
            if (settings.balanced) periodTheta = weights.theta[1];
            else periodThetas = &weights.periodThetas;
            alternativeDimension = 2, alternativeGroups = periods, otherGroups = 0;
            break;
        case kWeightTwoWayRandom:
            quasiCrossMeans = &means.crossSection;
            quasiPeriodMeans = &means.period;
            quasiOverallMeans = &means.overall;
            crossTheta = weights.theta[0], periodTheta = weights.theta[1], overallTheta = weights.theta[2];
            alternativeDimension = settings.shape;
            alternativeGroups = settings.shape == 1 ? crossSections : periods;
            otherGroups = settings.shape == 1 ? periods : crossSections;
            break;
        default: break;
    }
    // The cross-section effects are fixed and the period effects random, so the period means are
    // taken off in part and a fraction of the overall mean is added back. The return skips the GLS
    // weights below.
    if (settings.effectsCase == 8) {
        quasiPeriodMeans = &means.period;
        periodTheta = weights.theta[1];
        quasiOverallMeans = &means.overall;
        overallTheta = weights.theta[2];
        alternativeDimension = 1, alternativeGroups = crossSections, otherGroups = periods;
        return;
    }
    if (settings.effectsCase == 7) {
        quasiCrossMeans = &means.crossSection;
        crossTheta = weights.theta[0];
        quasiOverallMeans = &means.overall;
        overallTheta = weights.theta[2];
        alternativeDimension = 2, alternativeGroups = periods, otherGroups = crossSections;
        return;
    }
    switch (settings.weightType) {
        case kWeightCrossDiagonal: crossWeights = &weights.weights; break;
        // The last argument asks for the work matrix that blocks with missing positions need.
        case kWeightCrossSur: SetCrossSectionSur(weights.surCovariance, eigen, !settings.balanced); break;
        case kWeightPeriodDiagonal: periodWeights = &weights.weights; break;
        case kWeightPeriodSur: SetPeriodSur(weights.surCovariance, eigen, !settings.balanced); break;
        default: break;
    }
}

void PanelTransformSpec::SetCrossSectionSur(const PackedSymMatrix& covariance, bool eigen, bool unbalanced) {
    SetSur(covariance, eigen, unbalanced, &crossSur);
}

void PanelTransformSpec::SetPeriodSur(const PackedSymMatrix& covariance, bool eigen, bool unbalanced) {
    SetSur(covariance, eigen, unbalanced, &periodSur);
}

void PanelTransformSpec::SetSur(const PackedSymMatrix& covariance, bool eigen, bool unbalanced,
                                const PackedSymMatrix** member) {
    *member = &covariance;
    if (ErrorPending()) return;
    // Dropped first, so that a failure cannot leave the weighting matrix of an earlier covariance
    // in place.
    ReleaseWeightingMatrices();
    const int n = covariance.order;
    if (eigen) {
        // W = diag(lambda)^-1/2 V' over the kept eigenvalues, zero rows for
        // the others: W'W is the (pseudo-)inverse of the covariance.
        PackedSymMatrix work = covariance.Clone();
        RealVector values;
        RealMatrix vectors;
        if (!ErrorPending() && values.Allocate(n) && vectors.Allocate(n, n)) {
            // The decomposition gets a clone, because ReducedWeighting still reads the covariance
            // later through the stored pointer.
            const int info = SymEigen(values, vectors, work, 0);
            if (info != 0 || values.HasNA()) {
                SetError(kErrorErrorIn);
            } else if (fullWeighting.Allocate(n, n)) {
                fullWeighting.Fill(0.0);
                // The cutoff takes values[0] as the largest, so the eigenvalues must come in
                // descending order.
                const double largest = n > 0 ? values[0] : 0.0;
                int kept = 0;
                for (int i = 0; i < n; ++i) {
                    // The cutoff is relative to the largest eigenvalue. With n = 2 and values 4
                    // and 1e-20 it is about 1.8e-15, so the second row stays zero; one kept value
                    // out of two is still accepted.
                    if (!(values[i] > n * largest * kEpsilon)) continue;
                    ++kept;
                    const double scale = 1.0 / std::sqrt(values[i]);
                    // Row i is the eigenvector in column i, scaled: an eigenvalue of 4 gives a
                    // factor of 0.5.
                    for (int j = 0; j < n; ++j) fullWeighting(i, j) = vectors(j, i) * scale;
                }
                if (kept < n - 1) SetError(kErrorNearSingular);
            }
        }
    } else {
        // The result can be ignored, because a failure leaves an error pending and the common exit
        // below handles it.
        InverseCholeskyFactor(covariance, fullWeighting);
    }
    if (!ErrorPending() && unbalanced && reducedWeighting.Allocate(n, n)) reducedWeighting.Fill(0.0);
    if (ErrorPending()) {
        AppendErrorText(" in calculation of SUR weights");
        ReleaseWeightingMatrices();
    }
}

void PanelTransformSpec::ReleaseWeightingMatrices() {
    fullWeighting = RealMatrix();
    reducedWeighting = RealMatrix();
}

// The returned reference is to a member, and the next reduced block overwrites it, so use it
// before calling again. presentCount must equal the number of set flags.
const RealMatrix& PanelTransformSpec::ReducedWeighting(int dimension, const unsigned char* present, int presentCount) {
    const int n = fullWeighting.rows;
    if (presentCount >= n) return fullWeighting;
    // Allocated on demand when set-up did not ask for it.
    if (reducedWeighting.rows != n && !reducedWeighting.Allocate(n, n)) return reducedWeighting;
    reducedWeighting.Fill(0.0);
    if (presentCount <= 0) return reducedWeighting;
    const PackedSymMatrix* covariance = dimension == 1 ? crossSur : periodSur;
    std::vector<int> positions;
    for (int i = 0; i < n; ++i)
        if (present[i]) positions.push_back(i);
    const int m = static_cast<int>(positions.size());
    PackedSymMatrix sub;
    if (!sub.Allocate(m)) return reducedWeighting;
    for (int j = 0; j < m; ++j)
        for (int i = j; i < m; ++i) *sub.At(i, j) = (*covariance)(positions[static_cast<size_t>(i)], positions[static_cast<size_t>(j)]);
    RealMatrix inverse;
    // The Cholesky form is used here even when the full matrix came from eigenvalues.
    if (!InverseCholeskyFactor(sub, inverse)) {
        reducedWeighting.Fill(0.0);
        AppendErrorText(" in calculation of SUR weights");
        return reducedWeighting;
    }
    // The small inverse is scattered back to the original positions, and rows and columns of
    // absent ones stay zero. With present {1, 0, 1}, inverse(1, 0) lands at (2, 0).
    for (int j = 0; j < m; ++j)
        for (int k = 0; k < m; ++k)
            reducedWeighting(positions[static_cast<size_t>(k)], positions[static_cast<size_t>(j)]) = inverse(k, j);
    return reducedWeighting;
}
