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

namespace {

// The two-way fixed effects of unbalanced data: the projection of the
// residuals r (by page observation) on both sets of group dummies, which
// group means do not give once groups miss observations. The groups of the
// larger dimension are eliminated; the smaller one's effects solve
//   n_b g_b - sum_a n_ab / n_a sum_b' n_ab' g_b' = sum over b of (r - mean_a r)
// with its first effect held at 0 (the system has rank one less than its
// order on a connected panel), the larger one's are then mean_a(r - g);
// last both shift so that the cross-section effects average zero over the
// observations, as group means of residuals with zero mean do. False when
// the panel falls apart into unconnected pieces (a pivot vanishes).
bool ExactTwoWayEffects(const PanelSampleStructure& s, const double* r, std::vector<double>& cross,
                        std::vector<double>& period) {
    const int* observations = nullptr;
    const int n = s.GetAllObs(&observations, nullptr);
    const bool eliminateCross = s.CrossSectionCount() >= s.PeriodCount();
    const int na = eliminateCross ? s.CrossSectionCount() : s.PeriodCount();
    const int nb = eliminateCross ? s.PeriodCount() : s.CrossSectionCount();
    if (n < 1 || na < 1 || nb < 1) return false;
    auto groupA = [&](int t) { return eliminateCross ? s.CrossSectionOf(t) : s.PeriodOf(t); };
    auto groupB = [&](int t) { return eliminateCross ? s.PeriodOf(t) : s.CrossSectionOf(t); };
    std::vector<double> countA(static_cast<size_t>(na), 0.0), sumA(static_cast<size_t>(na), 0.0);
    std::vector<std::vector<int>> membersA(static_cast<size_t>(na));
    for (int q = 0; q < n; ++q) {
        const int t = observations[q];
        const size_t a = static_cast<size_t>(groupA(t));
        countA[a] += 1.0;
        sumA[a] += r[t];
        membersA[a].push_back(groupB(t));
    }
    const size_t m = static_cast<size_t>(nb);
    std::vector<double> matrix(m * m, 0.0), rhs(m, 0.0);
    for (int q = 0; q < n; ++q) {
        const int t = observations[q];
        const size_t a = static_cast<size_t>(groupA(t)), b = static_cast<size_t>(groupB(t));
        matrix[b * m + b] += 1.0;
        rhs[b] += r[t] - sumA[a] / countA[a];
    }
    for (size_t a = 0; a < static_cast<size_t>(na); ++a)
        for (int b : membersA[a])
            for (int c : membersA[a]) matrix[static_cast<size_t>(b) * m + static_cast<size_t>(c)] -= 1.0 / countA[a];
    // Gaussian elimination with partial pivoting on the system without the
    // first unknown and equation.
    const size_t k = m - 1;
    std::vector<double> reduced(k * (k + 1), 0.0);
    for (size_t i = 0; i < k; ++i) {
        for (size_t j = 0; j < k; ++j) reduced[i * (k + 1) + j] = matrix[(i + 1) * m + (j + 1)];
        reduced[i * (k + 1) + k] = rhs[i + 1];
    }
    double scale = 0.0;
    for (size_t i = 0; i < m; ++i) scale = std::max(scale, std::fabs(matrix[i * m + i]));
    for (size_t col = 0; col < k; ++col) {
        size_t pivot = col;
        for (size_t i = col + 1; i < k; ++i)
            if (std::fabs(reduced[i * (k + 1) + col]) > std::fabs(reduced[pivot * (k + 1) + col])) pivot = i;
        if (!(std::fabs(reduced[pivot * (k + 1) + col]) > 1e-12 * scale)) return false;
        if (pivot != col)
            for (size_t j = 0; j <= k; ++j) std::swap(reduced[col * (k + 1) + j], reduced[pivot * (k + 1) + j]);
        for (size_t i = col + 1; i < k; ++i) {
            const double factor = reduced[i * (k + 1) + col] / reduced[col * (k + 1) + col];
            if (factor == 0.0) continue;
            for (size_t j = col; j <= k; ++j) reduced[i * (k + 1) + j] -= factor * reduced[col * (k + 1) + j];
        }
    }
    std::vector<double> gb(m, 0.0);
    for (size_t i = k; i-- > 0;) {
        double value = reduced[i * (k + 1) + k];
        for (size_t j = i + 1; j < k; ++j) value -= reduced[i * (k + 1) + j] * gb[j + 1];
        gb[i + 1] = value / reduced[i * (k + 1) + i];
    }
    std::vector<double> ga(static_cast<size_t>(na), 0.0);
    for (int q = 0; q < n; ++q) {
        const int t = observations[q];
        ga[static_cast<size_t>(groupA(t))] += r[t] - gb[static_cast<size_t>(groupB(t))];
    }
    for (size_t a = 0; a < ga.size(); ++a) ga[a] = countA[a] > 0 ? ga[a] / countA[a] : NA;
    cross = eliminateCross ? ga : gb;
    period = eliminateCross ? gb : ga;
    double shift = 0.0;
    for (int q = 0; q < n; ++q) shift += cross[static_cast<size_t>(s.CrossSectionOf(observations[q]))];
    shift /= std::max(1, n);
    for (double& value : cross) value -= shift;
    for (double& value : period) value += shift;
    return true;
}

}  // namespace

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
    // Unbalanced two-way fixed effects of an unweighted fit: the exact
    // projection, so that the effects reproduce the fit's residuals.
    if (settings_.fixedBits == 3 && settings_.randomBits == 0 && !settings_.balanced &&
        settings_.weightType == kWeightNone && effects.length >= n + t) {
        std::vector<double> cross, period;
        if (ExactTwoWayEffects(s, resids.Values(), cross, period)) {
            for (int g = 0; g < n; ++g) effects[g] = cross[static_cast<size_t>(g)];
            for (int g = 0; g < t; ++g) effects[n + g] = period[static_cast<size_t>(g)];
        }
    }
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
