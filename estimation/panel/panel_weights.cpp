// What the linear panel estimator re-estimates from residuals between
// solves: diagonal GLS weights and SUR matrices by cross-section or
// period, the one-way random-effects components with their quasi-demeaning
// factors, and the fixed and random effects values of the final residuals.

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/panel/panel_estimator.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_support.h"

int PanelEstimatorBase::GroupSize(int d, int g) const {
    return data_.dependent->Structure().GetGroupObs(d, g, nullptr, nullptr, nullptr);
}

void PanelEstimatorBase::ComputeWeights(PanelLsResids& resids, const PackedSymMatrix& inverse) {
    if (ErrorPending()) return;
    const int c = settings_.effectsCase;
    if (c == 2 || c == 4 || c == 7 || c == 8) EstimateOneWayComponents(resids, inverse);
    else if (settings_.randomBits == 3) EstimateTwoWayComponents(resids, inverse);
    else if (settings_.HasGlsWeights()) ComputeGroupWeights(weights_, resids);
    if (ErrorPending()) weights_.status = 2;
}

void PanelEstimatorBase::ComputeGroupVariances(RealVector& out, int d, PanelLsResids& resids,
                                               PanelTransformSpec* spec) {
    if (ErrorPending()) return;
    // Squares grouped by the other dimension land at the positions of d.
    resids.Vector().SquaresByGroup(3 - d, out, spec);
    if (ErrorPending()) return;
    for (int g = 0; g < out.length; ++g) {
        const int count = GroupSize(d, g);
        out[g] = count > 0 ? out[g] / count : NA;
    }
}

void PanelEstimatorBase::ComputeSystemWeights(PackedSymMatrix& out, int d, PanelLsResids& resids,
                                              PanelTransformSpec* spec, bool pairRule) {
    if (ErrorPending()) return;
    const PanelSampleStructure& s = data_.dependent->Structure();
    // Products over the groups of the other dimension give S of order G_d.
    resids.Vector().ResidualCrossProducts(3 - d, out, spec);
    if (ErrorPending()) return;
    const int order = s.GroupCount(d);
    // The observations each pair of groups shares, counted over the groups
    // of the other dimension: each group's own count on the diagonal.
    PackedCountMatrix counts;
    if (!counts.Allocate(order)) return;
    const int other = 3 - d;
    for (int h = 0; h < s.GroupCount(other); ++h) {
        const int* ordinals = nullptr;
        const int present = s.GetGroupObs(other, h, nullptr, &ordinals, nullptr);
        for (int u = 0; u < present; ++u)
            for (int v = 0; v <= u; ++v) ++counts.At(ordinals[u], ordinals[v]);
    }
    // The pair rule: each pair's divisor is the larger of the two groups'
    // counts, so that groups that never meet still get a (zero)
    // covariance; without it such a pair has no divisor.
    for (int j = 0; j < order; ++j)
        for (int i = j; i < order; ++i) {
            int32_t& count = counts.At(i, j);
            if (pairRule && i != j) count = std::max(counts.At(i, i), counts.At(j, j));
            if (count <= 0) {
                SetErrorWithChars(kErrorPositiveArgumentExpected, "", "in computation of group system weights");
                return;
            }
        }
    DivideByPairCounts(out, counts);
}

void PanelEstimatorBase::ComputeGroupWeights(RandomEffectsComponents& target, PanelLsResids& resids) {
    if (ErrorPending()) return;
    const int type = settings_.weightType;
    const int d = type == kWeightCrossDiagonal || type == kWeightCrossSur ? 1 : 2;
    PanelTransformSpec swept;
    SetupSpec(swept, resids.Vector().means, settings_, true, false, false);
    if (type == kWeightCrossSur || type == kWeightPeriodSur) {
        ComputeSystemWeights(target.surCovariance, d, resids, &swept);
        target.dimension = d;
        return;
    }
    PackedSymMatrix squares;
    resids.Vector().CrossProduct(squares, &swept);
    ComputeGroupVariances(target.groupVariances, d, resids, &swept);
    if (ErrorPending()) return;
    const double s2 = squares(0, 0) / resids.Vector().Structure().ObservationCount();
    if (!target.weights.Allocate(target.groupVariances.length)) return;
    for (int g = 0; g < target.groupVariances.length; ++g) {
        const double v = target.groupVariances[g];
        if (IsMissing(v) || !(v > 0.0)) {
            SetErrorWithChars(kErrorPositiveArgumentExpected, "", "in computation of group weight (variance)");
            return;
        }
        target.weights[g] = std::sqrt(s2 / v);
    }
    target.dimension = d;
}

bool PanelEstimatorLS::EstimateOneWayComponents(PanelLsResids& resids, const PackedSymMatrix& inverse) {
    if (ErrorPending()) return false;
    double result[2] = {NA, NA};
    bool ok = false;
    switch (settings_.randomMethod) {
        case 0: ok = SwamyAroraOneWay(result); break;
        case 1: ok = WallaceHussainOneWay(result, resids, inverse); break;
        case 2: ok = WansbeekKapteynOneWay(result); break;
        default: SetError(kErrorInternal); return false;
    }
    if (!ok || ErrorPending()) return false;
    const double se = result[0];
    double su = result[1];
    if (IsMissing(se) || !(se > 0.0)) {
        SetErrorWithChars(kErrorPositiveArgumentExpected, "", "for estimate of RE innovation variance");
        return false;
    }
    // A negative (or missing) effect variance is taken as none: the
    // estimation becomes pooled.
    if (IsMissing(su) || !(su > 0.0)) su = 0.0;
    const int d = RandomDimension();
    const PanelSampleStructure& s = data_.dependent->Structure();
    const int place = d == 1 ? 0 : 1;
    if (settings_.balanced) {
        const int t = s.OtherGroupCount(d);
        const double theta = 1.0 - std::sqrt(se / (se + t * su));
        weights_.theta[place] = theta;
        if (settings_.HasMixedEffects()) weights_.theta[2] = theta;
    } else {
        RealVector& thetas = d == 1 ? weights_.crossThetas : weights_.periodThetas;
        if (thetas.length != s.GroupCount(d) && !thetas.Allocate(s.GroupCount(d))) return false;
        thetas.Fill(0.0);
        if (su > 0.0)
            for (int g = 0; g < thetas.length; ++g) thetas[g] = 1.0 - std::sqrt(se / (GroupSize(d, g) * su + se));
    }
    weights_.components[place] = su;
    weights_.components[2] = se;
    return true;
}

bool PanelEstimatorLS::EstimateTwoWayComponents(PanelLsResids& resids, const PackedSymMatrix& inverse) {
    if (ErrorPending()) return false;
    if (settings_.randomMethod < 0 || settings_.randomMethod > 2) {
        SetError(kErrorInternal);
        return false;
    }
    double result[3] = {NA, NA, NA};
    if (!TwoWayComponents(settings_.randomMethod, result, resids, inverse)) return false;
    const double se = result[0];
    if (IsMissing(se) || !(se > 0.0)) {
        SetErrorWithChars(kErrorPositiveArgumentExpected, "", "for estimate of RE innovation variance");
        return false;
    }
    const double su = IsMissing(result[1]) || !(result[1] > 0.0) ? 0.0 : result[1];
    const double sl = IsMissing(result[2]) || !(result[2] > 0.0) ? 0.0 : result[2];
    // The quasi-demeaning factors exist for balanced panels only (the
    // settings refuse unbalanced two-way random effects before this).
    if (!settings_.balanced) {
        SetError(kErrorInternal);
        return false;
    }
    const PanelSampleStructure& s = data_.dependent->Structure();
    const double n = s.CrossSectionCount(), t = s.PeriodCount();
    const double theta1 = 1.0 - std::sqrt(se / (se + t * su)), theta2 = 1.0 - std::sqrt(se / (se + n * sl));
    weights_.theta[0] = theta1;
    weights_.theta[1] = theta2;
    weights_.theta[2] = theta1 + theta2 + std::sqrt(se / (se + t * su + n * sl)) - 1.0;
    weights_.components[0] = su;
    weights_.components[1] = sl;
    weights_.components[2] = se;
    return true;
}

void PanelEstimatorBase::ComputeEffects(RealVector& effects, PanelLsResids& resids) {
    if (ErrorPending()) return;
    const PanelSampleStructure& s = data_.dependent->Structure();
    const int n = s.CrossSectionCount(), t = s.PeriodCount();
    const PanelMeans& means = resids.Vector().means;
    int place = 0;
    auto copyMeans = [&](const RealMatrix& m, int count, double factorOf(const RandomEffectsComponents&, int, int),
                         int dimension, double centre) {
        for (int g = 0; g < count && place < effects.length; ++g, ++place) {
            const double mean = m.columns == count ? m(0, g) : NA;
            effects[place] = factorOf ? factorOf(weights_, dimension, g) * (mean - centre) : mean - centre;
        }
    };
    if (settings_.fixedBits & 1) copyMeans(means.crossSection, n, nullptr, 1, 0.0);
    if (settings_.fixedBits & 2) copyMeans(means.period, t, nullptr, 2, 0.0);
    if (settings_.randomBits == 0) return;
    // 1 - (1 - theta)^2 of the group's factor.
    auto shrink = [](const RandomEffectsComponents& w, int dimension, int g) {
        const RealVector& thetas = dimension == 1 ? w.crossThetas : w.periodThetas;
        const double theta = thetas.length > g ? thetas[g] : w.theta[dimension == 1 ? 0 : 1];
        return 1.0 - (1.0 - theta) * (1.0 - theta);
    };
    const double centre = settings_.HasMixedEffects() ? means.overall[0] : 0.0;
    if (settings_.randomBits & 1) copyMeans(means.crossSection, n, shrink, 1, centre);
    if (settings_.randomBits & 2) copyMeans(means.period, t, shrink, 2, centre);
}
