// The statistics of a linear panel fit: sums of squares of the transformed
// residuals and dependent variable, the log likelihood, the panel
// Durbin-Watson statistic and the instrument statistic, and the ordinary
// and robust coefficient covariances with their middle matrices.

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/panel/panel_estimator.h"
#include "estimation/panel/panel_sample_structure.h"
#include "matrix/dense/factorisations.h"

namespace {

// 1 + log(2 pi).
constexpr double kLogTwoPiPlusOne = 2.8378770664093453;

// A = A M A for symmetric A and M of the same order.
PackedSymMatrix Sandwich(const PackedSymMatrix& a, const PackedSymMatrix& m) {
    // If the allocation fails, the matrix is returned without the product. Otherwise the work is
    // two dense multiplications, first A M and then that times A, each of order k cubed.
    PackedSymMatrix out;
    const int k = a.order;
    if (!out.Allocate(k)) return out;
    std::vector<double> am(static_cast<size_t>(k) * k, 0.0);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            double sum = 0.0;
            for (int l = 0; l < k; ++l) sum += a(i, l) * m(l, j);
            am[static_cast<size_t>(i) * k + j] = sum;
        }
    // A M A is symmetric when A and M are, so filling the triangle with i >= j is enough. The
    // intermediate A M is generally not symmetric, which is why it is held as a full row-major
    // array.
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i) {
            double sum = 0.0;
            for (int l = 0; l < k; ++l) sum += am[static_cast<size_t>(i) * k + l] * a(l, j);
            *out.At(i, j) = sum;
        }
    return out;
}

// log det of a symmetric positive definite matrix; NA when it is not.
double LogDeterminant(const PackedSymMatrix& s) {
    // The factorisation overwrites its argument, so it runs on a clone and the caller's matrix
    // stays intact.
    PackedSymMatrix factor = s.Clone();
    double rcond = 0.0;
    if (PackedCholesky(factor, &rcond) != 0) {
        // A failed factorisation is an answer here, not an error. If it stayed pending, every
        // later step that tests ErrorPending would stop.
        ClearError();
        return NA;
    }
    double sum = 0.0;
    // The determinant is the product of the squared diagonal entries of the factor, so each entry
    // adds twice its log. A matrix diag(4, 9) has factor diagonal 2 and 3 and gives 2 log 2 + 2
    // log 3 = log 36.
    for (int i = 0; i < factor.order; ++i) sum += 2.0 * std::log(*factor.At(i, i));
    return sum;
}

}  // namespace

// Works in a fixed order: residuals at b first, then their effects means, then the statistics. The
// transformation uses those means, so means left from an earlier b would give wrong sums of
// squares.
void PanelEstimatorLS::ComputeStatistics(const TsCxEstimatorSettings& settings, const RealVector& b,
                                         PanelLsResids& resids, const PackedSymMatrix&, PanelFitResults& results,
                                         bool weighted, const std::vector<int>* positions) {
    if (ErrorPending()) return;
    ComputeResiduals(resids, b);
    resids.ResetMeans(settings);
    resids.Vector().ComputeEffectsMeans(settings, resids.Vector().means);
    ComputeFitStatistics(settings, b, resids, *data_.dependent, results, weighted, positions);
}

void PanelEstimatorBase::ComputeFitStatistics(const TsCxEstimatorSettings& settings, const RealVector& b,
                                              PanelLsResids& resids, PanelEstVector& dependent,
                                              PanelFitResults& results, bool weighted,
                                              const std::vector<int>* positions) {
    if (ErrorPending()) return;
    results.k = kEff_;
    results.n = nEff_;
    // Swaps the k_ coefficients for the number in positions and keeps whatever kEff_ counts beyond
    // k_. With k_ = 5, kEff_ = 8 and three positions, k becomes 8 + 3 - 5 = 6.
    if (positions) results.k += static_cast<int>(positions->size()) - k_;
    // Everything starts as NA, so a statistic that does not apply, or is not reached because of an
    // early return, reads as missing and not as a stale value.
    for (double& s : results.statistics) s = NA;
    double ssr = NA;
    resids.Vector().TransformedMeanAndSquares(settings, weights_, true, weighted, false, nullptr, &ssr);
    if (ErrorPending()) return;
    results.statistics[PanelFitResults::kSumSquaredResiduals] = ssr;
    // Without instruments this equals the ordinary sum of squares. With instruments it comes from
    // the second stage regression, and only when gmmWeighting is 0; other weightings leave it NA.
    results.statistics[PanelFitResults::kFSumSquaredResiduals] =
        !data_.instruments ? ssr : settings.gmmWeighting == 0 ? SecondStageSquares(b) : NA;
    double mean = NA, tss = NA;
    dependent.TransformedMeanAndSquares(settings, weights_, false, weighted, true, &mean, &tss);
    if (ErrorPending()) return;
    results.statistics[PanelFitResults::kDependentMean] = mean;
    results.statistics[PanelFitResults::kDependentTotalSquares] = tss;
    // The plain total stands unless GLS weights or random effects apply. In those cases the
    // transformed constant is no longer a column of ones, so the centring has to be redone below.
    double weightedTss = tss;
    const bool random = settings.effectsCase == 2 || settings.effectsCase == 4 || settings.randomBits == 3;
    if (weighted && (settings.HasGlsWeights() || random)) {
        // About the weighted mean c = 1'Wy / 1'W1.
        const PanelSampleStructure& s = dependent.Structure();
        // The constant is 1 at observed positions and 0 elsewhere on the page, so cells without an
        // observation carry no constant.
        std::vector<double> ones(static_cast<size_t>(std::max(1, s.PageLength())), 0.0);
        for (int i = 0; i < s.CrossSectionCount(); ++i) {
            const int* obs = nullptr;
            const int count = s.GetCrossSectionObs(i, &obs, nullptr, nullptr);
            for (int q = 0; q < count; ++q) ones[static_cast<size_t>(obs[q])] = 1.0;
        }
        PanelEstVector one(ones.data(), &s);
        // The constant must pass through the same transformation and effects means as the
        // dependent variable, with matching spec flags. The expansion of W(y - c1) below holds
        // only if both sides see the same W.
        one.Prepare(settings.GetTransformation());
        one.ComputeEffectsMeans(settings, one.means);
        PanelTransformSpec oneSpec, ySpec;
        SetupSpec(oneSpec, one.means, settings, false, false, true);
        SetupSpec(ySpec, dependent.means, settings, false, false, true);
        PackedSymMatrix oo;
        RealMatrix oy;
        one.CrossProduct(oo, &oneSpec);
        one.CrossProductWith(dependent, oy, &oneSpec, &ySpec);
        if (ErrorPending()) return;
        // When the transformation wipes out the constant there is no weighted mean to centre on,
        // and the weighted total stays NA.
        const double c = oo(0, 0) > 0.0 ? oy(0, 0) / oo(0, 0) : NA;
        weightedTss = NA;
        if (!IsMissing(c)) {
            // Transformation is linear: W(y - c1) = Wy - c W1.
            PackedSymMatrix yy;
            dependent.CrossProduct(yy, &ySpec);
            if (ErrorPending()) return;
            // Expands the square from three cross products without building y - c1. For y = (1, 3)
            // and unit weights, yy = 10, oy = 4, oo = 2 and c = 2, giving 10 - 16 + 8 = 2.
            weightedTss = yy(0, 0) - 2.0 * c * oy(0, 0) + c * c * oo(0, 0);
        }
    }
    if (settings.IsDifferenced()) weightedTss = NA;
    results.statistics[PanelFitResults::kWeightedTotalSquares] = weightedTss;
    if (!data_.instruments && weighted) results.statistics[PanelFitResults::kLogLikelihood] =
        LogLikelihood(settings, resids, ssr);
    if (!settings.IsDifferenced())
        results.statistics[PanelFitResults::kDurbinWatson] = DurbinWatson(settings, resids, weighted);
    if (data_.instruments && weighted) results.statistics[PanelFitResults::kInstrumentStatistic] =
        InstrumentStatistic(resids);
}

// Gets the sum of squared residuals of y on the fitted values of X from the instruments, reusing
// the stored X'Z in work_ and the instrument weighting. It returns NA when there are no
// instruments.
double PanelEstimatorBase::SecondStageSquares(const RealVector& b) {
    if (ErrorPending() || !data_.instruments) return NA;
    // c = W (Z'X) b, the instruments' coefficients of the fitted values.
    const int m = work_.columns;
    RealVector zxb, c;
    if (!zxb.Allocate(m) || !c.Allocate(m)) return NA;
    for (int a = 0; a < m; ++a) {
        double sum = 0.0;
        for (int j = 0; j < k_; ++j) sum += work_(j, a) * b[j];
        zxb[a] = sum;
    }
    PackedSymMatrix::MultiplyVector(c, instrumentWeighting_, zxb, 1.0, 0.0);
    const PanelSampleStructure& s = data_.dependent->Structure();
    RealMatrix negated, result;
    if (!negated.Allocate(1, m) || !result.Allocate(1, std::max(1, s.PageLength()))) return NA;
    // The sign is flipped because the next call adds the product to the dependent variable,
    // leaving y - Zc in result.
    for (int a = 0; a < m; ++a) negated(0, a) = -c[a];
    data_.instruments->AddProductByObservation(negated, *data_.dependent, result, nullptr, nullptr);
    if (ErrorPending()) return NA;
    PanelEstVector second(result.data, &s);
    // These residuals differ from the structural ones, so they need their own effects means before
    // being squared. The squares are taken unweighted.
    second.Prepare(settings_.GetTransformation());
    second.ComputeEffectsMeans(settings_, second.means);
    double squares = NA;
    second.TransformedMeanAndSquares(settings_, weights_, true, false, false, nullptr, &squares);
    return squares;
}

double PanelEstimatorBase::LogLikelihood(const TsCxEstimatorSettings& settings, PanelLsResids& resids, double ssr) {
    if (ErrorPending()) return NA;
    // Weights that are not iterated do not maximise the likelihood together with the coefficients,
    // so no value is reported for them.
    if (settings.weightType != kWeightNone && !settings.IteratesWeights()) return NA;
    const PanelSampleStructure& s = resids.Vector().Structure();
    const double n = s.ObservationCount();
    double l = NA;
    if (settings.weightType == kWeightNone) {
        // The variance is concentrated out as ssr / n, leaving n log(ssr / n). With n = 100 and
        // ssr = 100 this term is 0 and the result is -50 * 2.83788, about -141.89.
        l = ssr > 0.0 ? n * std::log(ssr / n) : NA;
    } else {
        RandomEffectsComponents local;
        // With noIteration the stored weights are used as they are. Otherwise the group variances
        // or covariance are recomputed from the current residuals, so that they match the
        // coefficients being evaluated.
        if (settings.noIteration) {
            local = weights_;
        } else {
            local.Prepare(settings.weightType, s.CrossSectionCount(), s.PeriodCount(), settings.balanced != 0);
            ComputeGroupWeights(local, resids);
        }
        if (ErrorPending()) return NA;
        const int d = local.dimension;
        if (settings.weightType == kWeightCrossDiagonal || settings.weightType == kWeightPeriodDiagonal) {
            l = 0.0;
            for (int g = 0; g < local.groupVariances.length; ++g) {
                const double v = local.groupVariances[g];
                // One group with a missing or non-positive variance makes the whole likelihood NA,
                // since its log is undefined. Each valid group counts once per observation in it.
                if (IsMissing(v) || !(v > 0.0)) return NA;
                l += GroupSize(d, g) * std::log(v);
            }
        } else {
            // SUR: the log determinant of S over the groups present in each
            // group of the other dimension.
            const int other = 3 - d;
            l = 0.0;
            // Complete groups share this value, so the full matrix is factored once. Only groups
            // with fewer members than the order of S need a submatrix of their own.
            const double full = LogDeterminant(local.surCovariance);
            std::vector<unsigned char> present(static_cast<size_t>(local.surCovariance.order), 0);
            for (int h = 0; h < s.GroupCount(other); ++h) {
                const int* ordinals = nullptr;
                const int count = s.GetGroupObs(other, h, nullptr, &ordinals, nullptr);
                double logDet = full;
                if (count < local.surCovariance.order) {
                    // The flags are reused from group to group and must be cleared, or members of
                    // an earlier group would enter this submatrix.
                    std::fill(present.begin(), present.end(), 0);
                    for (int q = 0; q < count; ++q) present[static_cast<size_t>(ordinals[q])] = 1;
                    PackedSymMatrix sub;
                    if (!local.ExtractSurSubmatrix(sub, present.data())) return NA;
                    logDet = LogDeterminant(sub);
                }
                if (IsMissing(logDet)) return NA;
                l += logDet;
            }
        }
    }
    if (IsMissing(l)) return NA;
    return -0.5 * (n * kLogTwoPiPlusOne + l);
}

// Sums squared residuals and squared first differences over the whole panel, then rescales for the
// differences lost at the start of each cross-section and at gaps.
double PanelEstimatorBase::DurbinWatson(const TsCxEstimatorSettings& settings, PanelLsResids& resids, bool weighted) {
    if (ErrorPending()) return NA;
    PanelEstVector& e = resids.Vector();
    const PanelSampleStructure& s = e.Structure();
    PanelTransformSpec spec;
    SetupSpec(spec, e.means, settings, true, false, weighted);
    RealMatrix values;
    if (!values.Allocate(1, std::max(1, s.PageLength()))) return NA;
    values.Fill(0.0);
    e.WriteTransformed(values, &spec);
    if (ErrorPending()) return NA;
    double sum = 0.0, differences = 0.0;
    // Starting pairs at 1 makes the scale count / pairs equal 1 for a single unbroken
    // cross-section, which gives the classical statistic. Two cross-sections of three periods have
    // count 6 and pairs 1 + 4 = 5.
    int pairs = 1, count = 0;
    for (int i = 0; i < s.CrossSectionCount(); ++i) {
        const int* obs = nullptr;
        const int* periods = nullptr;
        const int rows = s.GetCrossSectionObs(i, &obs, &periods, nullptr);
        for (int q = 0; q < rows; ++q) {
            const double v = values(0, obs[q]);
            sum += v * v;
            ++count;
            // Only neighbouring periods of the same cross-section form a difference. Observations
            // in periods 3 and 5 are consecutive in the list but are skipped.
            if (q > 0 && periods[q] == periods[q - 1] + 1) {
                const double dv = v - values(0, obs[q - 1]);
                differences += dv * dv;
                ++pairs;
            }
        }
    }
    if (IsMissing(sum) || !(sum > 0.0)) return NA;
    return differences / sum * count / pairs;
}

// Evaluates the quadratic form e'Z W Z'e with the stored instrument weighting, using transformed
// instruments and residuals.
double PanelEstimatorBase::InstrumentStatistic(PanelLsResids& resids) {
    if (ErrorPending() || !data_.instruments) return NA;
    PanelTransformSpec zSpec, eSpec;
    SetupSpec(zSpec, data_.instruments->means, settings_, true, true, settings_.weightType != kWeightNone);
    SetupSpec(eSpec, resids.Vector().means, settings_, true, false, settings_.weightType != kWeightNone);
    RealMatrix ze;
    data_.instruments->CrossProductWith(resids.Vector(), ze, &zSpec, &eSpec);
    if (ErrorPending()) return NA;
    const int m = ze.rows;
    double j = 0.0;
    for (int a = 0; a < m; ++a)
        for (int c = 0; c < m; ++c) j += ze(a, 0) * instrumentWeighting_(a, c) * ze(c, 0);
    const int type = settings_.gmmWeighting;
    // For these weightings the matrix carries no residual variance, so the form is divided by it
    // here. ComputeCoefCovariance tests the same three values when it picks its scale, and the two
    // lists must agree.
    if (type == 0 || type == 8 || type == 9) {
        const double s2 = results_.ResidualVariance();
        if (IsMissing(s2) || !(s2 > 0.0)) return NA;
        j /= s2;
    }
    return j;
}

// Builds the middle matrix of the robust covariance, for either the regressors or the instruments.
// The type is the covarianceMethod setting passed on by ComputeCoefCovariance.
void PanelEstimatorBase::BuildMomentMatrix(int type, PackedSymMatrix& out, PanelDataMatrix& m, PanelLsResids& resids) {
    if (ErrorPending()) return;
    const bool weighted = settings_.weightType != kWeightNone;
    PanelTransformSpec mSpec, eSpec;
    // The means are chosen by address, so m must be the data_ object itself; a copy of the
    // instruments would be paired with the regressors' means.
    const PanelMeans& means = &m == data_.instruments ? data_.instruments->means : data_.regressors->means;
    SetupSpec(mSpec, means, settings_, true, true, weighted);
    SetupSpec(eSpec, resids.Vector().means, settings_, true, false, weighted);
    switch (type) {
        case 0: m.CrossProduct(out, &mSpec); break;
        // The type doubles as the dimension to cluster on, 1 or 2.
        case 1: case 2: m.ClusterCrossProduct(out, type, resids.Vector(), &mSpec, &eSpec); break;
        case 3: m.HeteroskedasticCrossProduct(out, resids.Vector(), &mSpec, &eSpec, true); break;
        // Types 4 and 6 estimate a full covariance between the groups of dimension 1 or 2 from the
        // residuals. Types 5 and 7 below keep only a variance for each group.
        case 4: case 6: {
            const int d = type == 4 ? 1 : 2;
            PackedSymMatrix s;
            ComputeSystemWeights(s, d, resids, &eSpec);
            m.SurCrossProduct(out, d, s, &mSpec);
            break;
        }
        case 5: case 7: {
            const int d = type == 5 ? 1 : 2;
            RealVector variances;
            ComputeGroupVariances(variances, d, resids, &eSpec);
            m.WeightedCrossProduct(out, d, variances, &mSpec);
            break;
        }
        default: SetError(kErrorInternal); break;
    }
}

void PanelEstimatorBase::ComputeCoefCovariance(PackedSymMatrix& covariance, const PackedSymMatrix& inverse,
                                               PanelLsResids& resids) {
    if (ErrorPending()) return;
    covariance = inverse.Clone();
    const int method = settings_.covarianceMethod;
    if (method == 0) {
        double scale = 1.0;
        const int w = settings_.weightType;
        const int g = settings_.gmmWeighting;
        // SUR weights already standardise the residuals, so the inverse stands unscaled. The same
        // holds for gmmWeighting values outside 0, 8 and 9, unless random effects supply their own
        // component.
        if (w == kWeightCrossSur || w == kWeightPeriodSur) scale = 1.0;
        else if (w == kWeightCrossRandom || w == kWeightPeriodRandom) scale = weights_.components[2];
        else if (g == 0 || g == 8 || g == 9) scale = results_.ResidualVariance();
        covariance.Scale(scale);
        return;
    }
    PackedSymMatrix middle;
    if (data_.instruments) {
        // P M P' with P = A (X'Z) W and M the moments of the instruments
        // with the residuals.
        const RealMatrix p = InstrumentProjection(inverse);
        BuildMomentMatrix(method, middle, *data_.instruments, resids);
        if (ErrorPending()) return;
        const int m = middle.order;
        // P M is stored by column, with entry (i, c) at c * k_ + i, unlike the row-major array in
        // Sandwich.
        std::vector<double> pm(static_cast<size_t>(k_) * m, 0.0);
        for (int i = 0; i < k_; ++i)
            for (int c = 0; c < m; ++c) {
                double sum = 0.0;
                for (int a = 0; a < m; ++a) sum += p(i, a) * middle(a, c);
                pm[static_cast<size_t>(c) * k_ + i] = sum;
            }
        // P M P' is symmetric, so one triangle is written, over the clone of the inverse that
        // already has order k_.
        for (int j = 0; j < k_; ++j)
            for (int i = j; i < k_; ++i) {
                double sum = 0.0;
                for (int c = 0; c < m; ++c) sum += pm[static_cast<size_t>(c) * k_ + i] * p(j, c);
                *covariance.At(i, j) = sum;
            }
    } else {
        BuildMomentMatrix(method, middle, *data_.regressors, resids);
        if (ErrorPending()) return;
        covariance = Sandwich(inverse, middle);
    }
    // The observations that carry residuals: differencing leaves out the
    // first of every cross-section.
    const double n = nEff_;
    // Only the robust forms get here, as the ordinary covariance returned earlier. With n = 100
    // and kEff_ = 5 the factor is 100 / 95, about 1.053; without positive degrees of freedom the
    // matrix is left unscaled.
    if (settings_.dfCorrection && n - kEff_ > 0) covariance.Scale(n / (n - kEff_));
}
