// The random-effects variance components by the Swamy-Arora,
// Wallace-Hussain and Wansbeek-Kapteyn methods: two (one-way) or three
// (two-way) quadratic forms of residuals, the exact expectations of each in
// the variances (traces over the sample at hand, so unbalanced panels need
// no shortcut, and with instruments the instrumental fits' projections in
// place of the least-squares ones), and the 2 x 2 or 3 x 3 solve; with the
// between regression on size-weighted group means.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/panel/panel_estimator.h"
#include "estimation/panel/panel_sample_structure.h"
#include "matrix/dense/factorisations.h"

namespace {

// The double precision machine epsilon, handed to PackedSymInverse as the tolerance of the between
// regression's inverse.
constexpr double kSolveTolerance = 2.220446049250313e-16;
// A between column whose sum of squares is below this share of the
// largest is taken as absent.
constexpr double kDropTolerance = 1e-9;

// Reads both halves through the packed accessor, so a caller that has filled only the entries with
// i >= j, as the sums in this file do, still gets the full symmetric matrix. On a failed
// allocation the unfilled matrix comes back and the caller has to notice the error itself.
RealMatrix Dense(const PackedSymMatrix& s) {
    RealMatrix m;
    if (!m.Allocate(s.order, s.order)) return m;
    for (int j = 0; j < s.order; ++j)
        for (int i = 0; i < s.order; ++i) m(i, j) = s(i, j);
    return m;
}

// The result is a.rows by b.columns. A failed allocation returns early without multiplying, which
// is why the callers test ErrorPending() before they report success from traces built on products.
RealMatrix Product(const RealMatrix& a, const RealMatrix& b) {
    RealMatrix c;
    if (!c.Allocate(a.rows, b.columns)) return c;
    RealMatrix::Multiply(c, a, b, 1.0, 0.0);
    return c;
}

// Stops at the shorter side, so a matrix with no rows or no columns gives 0.
double Trace(const RealMatrix& a) {
    double t = 0.0;
    for (int i = 0; i < std::min(a.rows, a.columns); ++i) t += a(i, i);
    return t;
}

// tr(H M H' N) for H (K x L), M (L x L) and N (K x K).
double ProjectedTrace(const RealMatrix& h, const RealMatrix& m, const RealMatrix& n) {
    // Multiplied from the left, the chain runs K x L, K x K, K x K. With M as the variance of the
    // instruments' sums, H M H' is the variance of the estimated coefficients, and its trace with
    // N is what their error adds to a quadratic form.
    return Trace(Product(Product(Product(h, m), RealMatrix::TransposeOf(h)), n));
}

}  // namespace

// A copy of the run's settings under another effects case and without weights. The cases used here
// are 1 (cross-section groups), 3 (period groups), 5 (both swept) and 6 (the means of both
// dimensions); the GMM weighting is carried over.
TsCxEstimatorSettings PanelEstimatorBase::AuxiliarySettings(int effectsCase) const {
    TsCxEstimatorSettings aux;
    aux.SetEffectsCase(settings_, effectsCase, kWeightNone, settings_.gmmWeighting);
    return aux;
}

// The spec reads the regressors' stored effects means, so ComputeAllEffectsMeans(aux) must have
// run just before; with another case's means in place the sweep would subtract the wrong groups.
void PanelEstimatorBase::FixedCrossProduct(const TsCxEstimatorSettings& aux, PackedSymMatrix& out) {
    if (ErrorPending()) return;
    PanelTransformSpec spec;
    SetupSpec(spec, data_.regressors->means, aux, true, false, false);
    data_.regressors->CrossProduct(out, &spec);
}

// Fits the model under aux and leaves the residuals, less their overall mean, in resids. Returns
// the number of coefficients kept, or -1 on failure. It leaves data_ holding the means of aux, so
// a caller that goes on with the run's own settings has to recompute them.
int PanelEstimatorBase::RunAuxiliaryRegression(const TsCxEstimatorSettings& aux, RealVector& b,
                                               PackedSymMatrix& inverse, PanelLsResids& resids) {
    if (ErrorPending()) return -1;
    // Comes before the weighting and the solve because the instruments' sweep is set up from the
    // means stored here.
    data_.ComputeAllEffectsMeans(aux);
    // An instrumental auxiliary fit weights with its own sweep of Z; the
    // caller's weighting is rebuilt before the next solve of the run.
    if (data_.instruments && !SetInstrumentWeightingFor(aux)) return -1;
    const int kept = Solve(aux, b, inverse);
    if (kept <= 0) {
        // A fit that keeps no coefficient counts as a failure. The error is set only when none is
        // pending, so the cause reported first survives.
        if (!ErrorPending()) SetError(kErrorInternal);
        return -1;
    }
    ComputeResiduals(resids, b);
    resids.ResetMeans(aux);
    PanelEstVector& e = resids.Vector();
    RealVector overall;
    if (!overall.Allocate(1)) return -1;
    // The overall mean is taken off first and the group means are formed afterwards, so the stored
    // means describe the centred residuals. In the reverse order they would still contain the
    // level.
    e.ComputeOverallMeans(overall);
    e.AddScaledToColumns(overall, -1.0);
    e.ComputeEffectsMeans(aux, e.means);
    return ErrorPending() ? -1 : kept;
}

// Replaces instrumentWeighting_ with the inverse of the instruments' moments under the sweep of
// the given settings. The member is shared by the solves of the run, so a projection must be taken
// from it before another fit overwrites it.
bool PanelEstimatorBase::SetInstrumentWeightingFor(const TsCxEstimatorSettings& other) {
    if (ErrorPending() || !data_.instruments) return false;
    PanelTransformSpec spec;
    SetupSpec(spec, data_.instruments->means, other, true, true, other.weightType != kWeightNone);
    PackedSymMatrix moments;
    data_.instruments->CrossProduct(moments, &spec);
    if (ErrorPending()) return false;
    // Collinear instruments are dropped at a tolerance of 1e-9 rather than refused; it is an error
    // only when the inversion keeps none.
    if (InvertSymmetricDropCollinear(moments, instrumentWeighting_, 1e-9) <= 0) {
        if (!ErrorPending()) SetError(kErrorNearSingular);
        return false;
    }
    return true;
}

// Forms X'QX, Z'QZ, Z'QX and tr(Q) for the sweep Q of aux. It reads the instruments without a
// test, so it may be called only on an instrumental fit, and it leaves the means of aux in data_.
bool PanelEstimatorBase::ComputeWithinMoments(const TsCxEstimatorSettings& aux, WithinMoments& out) {
    if (ErrorPending()) return false;
    const PanelSampleStructure& s = data_.dependent->Structure();
    data_.ComputeAllEffectsMeans(aux);
    PanelTransformSpec xSpec, zSpec;
    SetupSpec(xSpec, data_.regressors->means, aux, true, false, false);
    SetupSpec(zSpec, data_.instruments->means, aux, true, false, false);
    PackedSymMatrix xqx, zqz;
    data_.regressors->CrossProduct(xqx, &xSpec);
    data_.instruments->CrossProduct(zqz, &zSpec);
    data_.instruments->CrossProductWith(*data_.regressors, out.zqx, &zSpec, &xSpec);
    if (ErrorPending()) return false;
    out.xqx = Dense(xqx);
    out.zqz = Dense(zqz);
    // Each swept dimension costs one degree per group, and a two-way sweep gives one back because
    // both sets of indicators contain the constant. With 50 observations, 10 cross-sections and 5
    // periods: 50 - 10 = 40 for cross-sections alone, 50 - 10 - 5 + 1 = 36 for both.
    out.traceQ = s.ObservationCount() - ((aux.fixedBits & 1) ? s.CrossSectionCount() : 0) -
                 ((aux.fixedBits & 2) ? s.PeriodCount() : 0) + (aux.fixedBits == 3 ? 1 : 0);
    return !ErrorPending();
}

// Collects the group-mean moments of X (b1, b2), of Z (s1, s2) and between them (zx1, zx2); the
// suffix 1 weights a group by T_g and 2 by T_g squared. It needs instruments and leaves the means
// of the single grouping behind, which the caller either goes on to read or must replace.
bool PanelEstimatorBase::ComputeBetweenMoments(int d, BetweenMoments& out) {
    if (ErrorPending()) return false;
    const TsCxEstimatorSettings grouping = AuxiliarySettings(d == 1 ? 1 : 3);
    data_.regressors->ComputeEffectsMeans(grouping, data_.regressors->means);
    data_.instruments->ComputeEffectsMeans(grouping, data_.instruments->means);
    if (ErrorPending()) return false;
    const bool mixed = settings_.HasMixedEffects();
    // These are references into the stored means, so nothing may recompute the effects means until
    // the six sums below are done.
    const RealMatrix& xm = data_.regressors->means.GetGroupMeans(d);
    const RealMatrix& zm = data_.instruments->means.GetGroupMeans(d);
    const RealVector* xc = mixed ? &data_.regressors->means.overall : nullptr;
    const RealVector* zc = mixed ? &data_.instruments->means.overall : nullptr;
    PackedSymMatrix b1, b2, s1, s2;
    GroupMeanOuterProducts(d, false, b1, xm, xc);
    GroupMeanOuterProducts(d, true, b2, xm, xc);
    GroupMeanOuterProducts(d, false, s1, zm, zc);
    GroupMeanOuterProducts(d, true, s2, zm, zc);
    GroupMeanCrossProducts(d, false, out.zx1, zm, xm, zc, xc);
    GroupMeanCrossProducts(d, true, out.zx2, zm, xm, zc, xc);
    if (ErrorPending()) return false;
    out.b1 = Dense(b1);
    out.b2 = Dense(b2);
    out.s1 = Dense(s1);
    out.s2 = Dense(s2);
    return !ErrorPending();
}

// The sum of squares left after the sweep of aux. For cross-section groups {1, 3} and {5, 5} the
// means are 2 and 5, and the result is 1 + 1 + 0 + 0 = 2. The group means are recomputed here, so
// the residuals may arrive with those of any other case.
double PanelEstimatorBase::WithinQuadraticForm(const TsCxEstimatorSettings& aux, PanelLsResids& resids) {
    if (ErrorPending()) return NA;
    PanelEstVector& e = resids.Vector();
    e.ComputeEffectsMeans(aux, e.means);
    PanelTransformSpec spec;
    SetupSpec(spec, e.means, aux, true, false, false);
    PackedSymMatrix squares;
    e.CrossProduct(squares, &spec);
    return ErrorPending() ? NA : squares(0, 0);
}

// Sums T_g (ebar_g - c)^2, where c is the overall mean or 0. For groups {1, 3} and {5, 5} this is
// 2 * 4 + 2 * 25 = 58 uncentred, and 2 * 1.5^2 + 2 * 1.5^2 = 9 about the overall mean 3.5. The
// residuals' stored means are overwritten with those of dimension d.
double PanelEstimatorBase::BetweenQuadraticForm(int d, bool centred, PanelLsResids& resids) {
    if (ErrorPending()) return NA;
    PanelEstVector& e = resids.Vector();
    const PanelSampleStructure& s = e.Structure();
    TsCxEstimatorSettings groups = AuxiliarySettings(d == 1 ? 1 : 3);
    e.ComputeEffectsMeans(groups, e.means);
    if (ErrorPending()) return NA;
    const RealMatrix& m = e.means.GetGroupMeans(d);
    const double c = centred ? e.means.overall[0] : 0.0;
    double q = 0.0;
    for (int g = 0; g < s.GroupCount(d); ++g) {
        const double dev = m(0, g) - c;
        q += GroupSize(d, g) * dev * dev;
    }
    return q;
}

// The sum of T_g^2 over n, which is what centring at the overall mean takes from an effect's
// coefficient. Groups of 2 and 4 give 20 / 6 = 3.33; equal groups give their common size. An empty
// sample gives NA.
double PanelEstimatorBase::MeanSquaredGroupSize(int d) const {
    const PanelSampleStructure& s = data_.dependent->Structure();
    double sum = 0.0;
    for (int g = 0; g < s.GroupCount(d); ++g) {
        const double t = GroupSize(d, g);
        sum += t * t;
    }
    return s.ObservationCount() > 0 ? sum / s.ObservationCount() : NA;
}

// Adds up w_g (m_g - c)(m_g - c)' over the groups, with w_g = T_g or its square; a null centre
// means c = 0. Each column of means must be a group of dimension d, since GroupSize(d, g) supplies
// its weight.
void PanelEstimatorBase::GroupMeanOuterProducts(int d, bool squared, PackedSymMatrix& out, const RealMatrix& means,
                                                const RealVector* centre) {
    if (ErrorPending()) return;
    const int k = means.rows;
    if (!out.Allocate(k)) return;
    out.Fill(0.0);
    for (int g = 0; g < means.columns; ++g) {
        // Stopping here leaves the sums incomplete, so the result may not be used without a test
        // of ErrorPending().
        if (PumpMessages()) return;
        const double t = GroupSize(d, g);
        const double w = squared ? t * t : t;
        for (int j = 0; j < k; ++j) {
            const double dj = means(j, g) - (centre ? (*centre)[j] : 0.0);
            for (int i = j; i < k; ++i) *out.At(i, j) += w * (means(i, g) - (centre ? (*centre)[i] : 0.0)) * dj;
        }
    }
}

// The rectangular counterpart of GroupMeanOuterProducts: rows follow first, columns second, and
// each side has its own optional centre. With weights T_g, centring one side is enough because the
// weighted deviations sum to zero. With squared weights that no longer holds, so which side is
// centred changes the result.
void PanelEstimatorBase::GroupMeanCrossProducts(int d, bool squared, RealMatrix& out, const RealMatrix& first,
                                                const RealMatrix& second, const RealVector* firstCentre,
                                                const RealVector* secondCentre) {
    if (ErrorPending()) return;
    if (!out.Allocate(first.rows, second.rows)) return;
    out.Fill(0.0);
    for (int g = 0; g < first.columns && g < second.columns; ++g) {
        if (PumpMessages()) return;
        const double t = GroupSize(d, g);
        const double w = squared ? t * t : t;
        for (int j = 0; j < second.rows; ++j) {
            const double dj = second(j, g) - (secondCentre ? (*secondCentre)[j] : 0.0);
            for (int i = 0; i < first.rows; ++i)
                out(i, j) += w * (first(i, g) - (firstCentre ? (*firstCentre)[i] : 0.0)) * dj;
        }
    }
}

// Fits the regression on group means of dimension d and writes observation-level residuals at its
// coefficients. Returns how many columns were kept, or -1. On an instrumental fit it also replaces
// instrumentWeighting_ and work_, so the projection belonging to this inverse must be formed
// before the next fit.
int PanelEstimatorBase::EstimateBetween(int d, RealVector& b, PackedSymMatrix& inverse, PanelLsResids& resids) {
    if (ErrorPending()) return -1;
    const PanelSampleStructure& s = data_.dependent->Structure();
    const int groups = s.GroupCount(d);
    // The test uses k_, the full number of regressors, before any column is dropped: with 4
    // regressors at least 5 groups are needed, even if the centred constant later falls out.
    if (groups <= k_) {
        SetErrorWithChars(kErrorTooFewGroupsForRandomEffects, "", "for between estimator");
        return -1;
    }
    std::fill(resids.Values(), resids.Values() + s.PageLength(), 0.0);
    if (!b.Allocate(k_)) return -1;
    // Starts as NA so that a coefficient dropped below is reported as missing and not as an
    // estimated zero.
    b.Fill(NA);
    TsCxEstimatorSettings grouping = AuxiliarySettings(d == 1 ? 1 : 3);
    // The group means read below come from this call through references; the means of the run's
    // own settings are put back only at the end.
    data_.ComputeAllEffectsMeans(grouping);
    if (ErrorPending()) return -1;
    const RealMatrix& ym = data_.dependent->means.GetGroupMeans(d);
    const RealMatrix& xm = data_.regressors->means.GetGroupMeans(d);
    const bool mixed = settings_.HasMixedEffects();
    // The regression of sqrt(T_g) ybar_g on sqrt(T_g) xbar_g (centred at
    // the overall means in the mixed cases).
    PackedSymMatrix a;
    RealVector r;
    if (!a.Allocate(k_) || !r.Allocate(k_)) return -1;
    a.Fill(0.0);
    r.Fill(0.0);
    RealVector x;
    if (!x.Allocate(k_)) return -1;
    for (int g = 0; g < groups; ++g) {
        // Scaling both sides by the square root of the group size makes plain products equal to
        // size-weighted ones. A group of 4 with mean 3 enters as 6, and 6 * 6 = 36 = 4 * 3^2.
        const double w = std::sqrt(static_cast<double>(GroupSize(d, g)));
        const double y = w * (ym(0, g) - (mixed ? data_.dependent->means.overall[0] : 0.0));
        for (int j = 0; j < k_; ++j) x[j] = w * (xm(j, g) - (mixed ? data_.regressors->means.overall[j] : 0.0));
        for (int j = 0; j < k_; ++j) {
            r[j] += x[j] * y;
            for (int i = j; i < k_; ++i) *a.At(i, j) += x[i] * x[j];
        }
    }
    if (data_.instruments) {
        // The instrumental between regression on the same weighted means:
        // W_B = (Z_b'Z_b)^-1 (collinear means dropped), A = X_b'Z_b W_B Z_b'X_b
        // and r = X_b'Z_b W_B Z_b'y_b; W_B and X_b'Z_b stay in the estimator
        // for the projection of the expectations.
        const RealMatrix& zm = data_.instruments->means.GetGroupMeans(d);
        const int l = data_.instruments->ColumnCount();
        PackedSymMatrix zz;
        RealMatrix zx;
        RealVector zy, z;
        if (!zz.Allocate(l) || !zx.Allocate(l, k_) || !zy.Allocate(l) || !z.Allocate(l)) return -1;
        zz.Fill(0.0);
        zx.Fill(0.0);
        zy.Fill(0.0);
        // Runs through the groups again with the same weights and centring as the least-squares
        // sums, so that y, X and Z refer to the same transformed rows.
        for (int g = 0; g < groups; ++g) {
            const double w = std::sqrt(static_cast<double>(GroupSize(d, g)));
            const double y = w * (ym(0, g) - (mixed ? data_.dependent->means.overall[0] : 0.0));
            for (int j = 0; j < k_; ++j) x[j] = w * (xm(j, g) - (mixed ? data_.regressors->means.overall[j] : 0.0));
            for (int c = 0; c < l; ++c) z[c] = w * (zm(c, g) - (mixed ? data_.instruments->means.overall[c] : 0.0));
            for (int c = 0; c < l; ++c) {
                zy[c] += z[c] * y;
                for (int j = 0; j < k_; ++j) zx(c, j) += z[c] * x[j];
                for (int e = c; e < l; ++e) *zz.At(e, c) += z[e] * z[c];
            }
        }
        if (InvertSymmetricDropCollinear(zz, instrumentWeighting_, 1e-9) <= 0) {
            if (!ErrorPending()) SetError(kErrorNearSingular);
            return -1;
        }
        // Kept in the member as K x L, the orientation in which InstrumentProjection later
        // combines it with the inverse and instrumentWeighting_.
        work_ = RealMatrix::TransposeOf(zx);
        RealMatrix wzx;
        RealVector wzy;
        if (!wzx.Allocate(l, k_) || !wzy.Allocate(l)) return -1;
        // Each column is a view of wzx, so writing the product into it fills the matrix that the
        // quadratic form below reads.
        for (int j = 0; j < k_; ++j) {
            RealVector column = wzx.Column(j);
            PackedSymMatrix::MultiplyVector(column, instrumentWeighting_, zx.Column(j), 1.0, 0.0);
        }
        PackedSymMatrix::MultiplyVector(wzy, instrumentWeighting_, zy, 1.0, 0.0);
        // Overwrites the least-squares moments in a and r with the instrumental ones. From here on
        // both kinds of fit share the same column dropping, inversion and residuals.
        for (int j = 0; j < k_; ++j) {
            r[j] = RealVector::Dot(zx.Column(j), wzy);
            for (int i = j; i < k_; ++i) *a.At(i, j) = RealVector::Dot(zx.Column(i), wzx.Column(j));
        }
        if (ErrorPending()) return -1;
    }
    // Columns that vanish (the constant's centred means) are dropped: they
    // keep a zero row and column in the inverse and count as not kept.
    double largest = 0.0;
    // The cut is relative to the largest diagonal entry, so it does not depend on the overall
    // scale: with a largest entry of 1000, a column at or below 1e-6 is dropped.
    for (int j = 0; j < k_; ++j) largest = std::max(largest, *a.At(j, j));
    std::vector<int> kept;
    for (int j = 0; j < k_; ++j)
        if (*a.At(j, j) > kDropTolerance * largest) kept.push_back(j);
    const int m = static_cast<int>(kept.size());
    PackedSymMatrix sub;
    if (!sub.Allocate(m) || !inverse.Allocate(k_)) return -1;
    // The kept indices ascend, so the lower triangle of the reduced matrix maps to the lower
    // triangle of a.
    for (int j = 0; j < m; ++j)
        for (int i = j; i < m; ++i) *sub.At(i, j) = a(kept[static_cast<size_t>(i)], kept[static_cast<size_t>(j)]);
    const PackedSymMatrix subInverse = PackedSymInverse(sub, kSolveTolerance);
    if (ErrorPending()) return -1;
    inverse.Fill(0.0);
    RealVector solved;
    if (!solved.Allocate(k_)) return -1;
    solved.Fill(0.0);
    // Puts the reduced solution back at its original positions. With three regressors and columns
    // 1 and 2 kept, subInverse(0, 1) goes to inverse(1, 2), while row and column 0 stay zero.
    // Traces over all k_ regressors then need no knowledge of what was dropped.
    for (int j = 0; j < m; ++j) {
        double bj = 0.0;
        for (int i = 0; i < m; ++i) {
            inverse(kept[static_cast<size_t>(i)], kept[static_cast<size_t>(j)]) = subInverse(i, j);
            bj += subInverse(j, i) * r[kept[static_cast<size_t>(i)]];
        }
        solved[kept[static_cast<size_t>(j)]] = bj;
    }
    // A dropped coefficient adds nothing to the residuals.
    ComputeResiduals(resids, solved);
    // Copies the kept positions alone: b keeps NA where solved holds the 0 that the residuals
    // needed.
    for (int j = 0; j < m; ++j) b[kept[static_cast<size_t>(j)]] = solved[kept[static_cast<size_t>(j)]];
    resids.ResetMeans(settings_);
    PanelEstVector& e = resids.Vector();
    // The mixed regression ran on centred means and so fitted no level. The residuals still carry
    // it, and it is taken off here at every sample observation.
    if (mixed) {
        RealVector overall;
        if (!overall.Allocate(1)) return -1;
        e.ComputeOverallMeans(overall);
        double* values = resids.Values();
        for (int i = 0; i < s.CrossSectionCount(); ++i) {
            const int* obs = nullptr;
            const int count = s.GetCrossSectionObs(i, &obs, nullptr, nullptr);
            for (int q = 0; q < count; ++q) values[obs[q]] -= overall[0];
        }
    }
    // The group means of the residuals follow the level's removal, and the means in data_ return
    // to the run's own settings, replacing the single grouping used by the regression.
    e.ComputeEffectsMeans(settings_, e.means);
    data_.ComputeAllEffectsMeans(settings_);
    return ErrorPending() ? -1 : m;
}

// Solves the two expectation equations by Cramer's rule; result[0] is the idiosyncratic variance
// and result[1] that of the random effect. With rows {40, 0} and {9, 45} and q = {80, 153}, det is
// 1800, result[0] = 45 * 80 / 1800 = 2 and result[1] = (40 * 153 - 9 * 80) / 1800 = 3. A negative
// solution is passed on unchanged.
bool PanelEstimatorBase::SolveComponents(const double q[2], const double rows[2][2], const char* failureText,
                                         double result[2]) {
    if (ErrorPending()) return false;
    const double det = rows[0][0] * rows[1][1] - rows[0][1] * rows[1][0];
    // Only an exact zero or a missing value is refused. The method's text is appended after the
    // error is set, so it extends that message.
    if (IsMissing(det) || det == 0.0 || IsMissing(q[0]) || IsMissing(q[1])) {
        SetError(kErrorNearSingular);
        AppendErrorText(failureText);
        return false;
    }
    result[0] = (rows[1][1] * q[0] - rows[0][1] * q[1]) / det;
    result[1] = (rows[0][0] * q[1] - rows[1][0] * q[0]) / det;
    return true;
}

namespace {

// The auxiliary within case of a one-way method.
int AuxiliaryCase(const TsCxEstimatorSettings& settings, int d) {
    // With mixed effects the other dimension is fixed, so the within fit has to sweep both;
    // otherwise sweeping the random dimension alone is enough to remove its effect.
    if (settings.HasMixedEffects()) return 5;
    return d == 1 ? 1 : 3;
}

// n - K_W less the groups absorbed beyond the intercept.
double WithinDegrees(const PanelSampleStructure& s, const TsCxEstimatorSettings& aux, int keptW) {
    // keptW already counts the intercept, hence one group fewer per swept dimension. With 50
    // observations, 10 cross-sections, 5 periods and 3 kept coefficients, a two-way sweep leaves
    // 50 - 3 - 9 - 4 = 34, the same as tr(Q) = 36 less the 2 slopes.
    return s.ObservationCount() - keptW - ((aux.fixedBits & 1) ? s.CrossSectionCount() - 1 : 0) -
           ((aux.fixedBits & 2) ? s.PeriodCount() - 1 : 0);
}

}  // namespace

bool PanelEstimatorBase::InstrumentalWithinRow(const TsCxEstimatorSettings& aux, const PackedSymMatrix& inverse,
                                               double& row) {
    if (ErrorPending()) return false;
    // E q_W / s_e = tr(Q) - 2 tr(H Z'QX) + tr(H Z'QZ H' X'QX), H the within
    // fit's projection A (X'Z) W: the intercept's level it kept does not
    // reach the swept residuals.
    const RealMatrix h = InstrumentProjection(inverse);
    WithinMoments wm;
    if (!ComputeWithinMoments(aux, wm)) return false;
    // If the instruments were the regressors themselves, H Z'QX would be the identity over the
    // swept slopes and the row would reduce to tr(Q) less their number, the least-squares degrees.
    // Otherwise the last two terms do not cancel and all three are needed.
    row = wm.traceQ - 2.0 * Trace(Product(h, wm.zqx)) + ProjectedTrace(h, wm.zqz, wm.xqx);
    return !ErrorPending();
}

// Takes the idiosyncratic equation from a within fit and the effect's equation from a between fit.
// Both fits write to the same residual object, so each quadratic form must be evaluated before the
// next fit runs.
bool PanelEstimatorBase::SwamyAroraOneWay(double result[2]) {
    if (ErrorPending()) return false;
    const PanelSampleStructure& s = data_.dependent->Structure();
    const int d = RandomDimension();
    const bool mixed = settings_.HasMixedEffects();
    const TsCxEstimatorSettings aux = AuxiliarySettings(AuxiliaryCase(settings_, d));
    PanelLsResids resids(s, settings_);
    RealVector bW, bB;
    PackedSymMatrix aW, aB;
    const int keptW = RunAuxiliaryRegression(aux, bW, aW, resids);
    if (keptW < 0) return false;
    double q[2];
    // The effect's entry in the first row stays 0 because the within sweep removes the random
    // effect from the residuals entirely.
    double rows[2][2] = {{WithinDegrees(s, aux, keptW), 0.0}, {0.0, 0.0}};
    q[0] = WithinQuadraticForm(aux, resids);
    if (data_.instruments && !InstrumentalWithinRow(aux, aW, rows[0][0])) return false;
    // The within fit left the means of its auxiliary case in data_; the run's own are restored
    // before the between fit.
    data_.ComputeAllEffectsMeans(settings_);
    const int keptB = EstimateBetween(d, bB, aB, resids);
    if (keptB < 0) return false;
    q[1] = BetweenQuadraticForm(d, mixed, resids);
    // Allows for the centring of the group means in the mixed cases. In a balanced panel with
    // random period effects, the sum of T_g^2 over n is the number of cross-sections: 5 periods of
    // 10 observations give 500 / 50 = 10.
    const double absorbedGroups = settings_.effectsCase == 8 ? s.CrossSectionCount()
                                  : settings_.effectsCase == 7 ? s.PeriodCount() : 0;
    if (data_.instruments) {
        // The between residuals are (I - X_b H_B Z_b') u_b with
        // var(u_b,g) = s_e + T_g s_u: a_e = tr(M M'), a_u = tr(M T M').
        const RealMatrix h = InstrumentProjection(aB);
        BetweenMoments bm;
        if (!ComputeBetweenMoments(d, bm)) return false;
        data_.ComputeAllEffectsMeans(settings_);
        if (ErrorPending()) return false;
        // The idiosyncratic coefficient counts the groups less what the instrumental fit takes up,
        // and one more degree for the overall mean when the means are centred.
        rows[1][0] = s.GroupCount(d) - 2.0 * Trace(Product(h, bm.zx1)) + ProjectedTrace(h, bm.s1, bm.b1) -
                     (mixed ? 1 : 0);
        rows[1][1] = s.ObservationCount() - 2.0 * Trace(Product(h, bm.zx2)) + ProjectedTrace(h, bm.s2, bm.b1) -
                     absorbedGroups;
        return SolveComponents(q, rows, " in computation of Swamy-Arora RE component variances", result);
    }
    // B2_d of the regressors' group means (centred when mixed).
    TsCxEstimatorSettings grouping = AuxiliarySettings(d == 1 ? 1 : 3);
    // Only the regressors' means change to the single grouping here, and they are put back after
    // the squared-weight moments are taken.
    data_.regressors->ComputeEffectsMeans(grouping, data_.regressors->means);
    PackedSymMatrix b2;
    GroupMeanOuterProducts(d, true, b2, data_.regressors->means.GetGroupMeans(d),
                           mixed ? &data_.regressors->means.overall : nullptr);
    data_.ComputeAllEffectsMeans(settings_);
    if (ErrorPending()) return false;
    // The between fit's residual degrees: 10 groups and 3 kept columns leave 7. In the mixed case
    // the constant is not among the kept columns, so the overall mean is subtracted separately: 10
    // - 2 - 1 = 7.
    rows[1][0] = s.GroupCount(d) - keptB - (mixed ? 1 : 0);
    // The least-squares residual maker is idempotent, so one trace replaces the pair of terms an
    // instrumental fit needs. The group sizes sum to n, which is the effect's coefficient before
    // the fit's share is removed.
    rows[1][1] = s.ObservationCount() - Trace(Product(Dense(aB), Dense(b2))) - absorbedGroups;
    return SolveComponents(q, rows, " in computation of Swamy-Arora RE component variances", result);
}

// Both quadratic forms use the residuals of the one pooled fit, so no auxiliary regression is run.
// The inverse must be that same fit's, since it measures how errors and effects leak into the
// residuals through the estimated coefficients.
bool PanelEstimatorBase::WallaceHussainOneWay(double result[2], PanelLsResids& pooled,
                                              const PackedSymMatrix& inverse) {
    if (ErrorPending()) return false;
    const PanelSampleStructure& s = data_.dependent->Structure();
    const int d = RandomDimension();
    const bool mixed = settings_.HasMixedEffects();
    const TsCxEstimatorSettings aux = AuxiliarySettings(AuxiliaryCase(settings_, d));
    double q[2];
    q[0] = WithinQuadraticForm(aux, pooled);
    q[1] = BetweenQuadraticForm(d, mixed, pooled);
    // The two forms each overwrote the residuals' means with those of their own grouping; the
    // caller gets them back under the run's settings.
    pooled.Vector().ComputeEffectsMeans(settings_, pooled.Vector().means);
    if (data_.instruments) return WallaceHussainOneWayInstrumental(q, inverse, result);
    // X'QX of the auxiliary within case, B1 and B2 of dimension d.
    data_.ComputeAllEffectsMeans(aux);
    PackedSymMatrix xqx, b1, b2;
    FixedCrossProduct(aux, xqx);
    TsCxEstimatorSettings grouping = AuxiliarySettings(d == 1 ? 1 : 3);
    data_.regressors->ComputeEffectsMeans(grouping, data_.regressors->means);
    const RealVector* centre = mixed ? &data_.regressors->means.overall : nullptr;
    GroupMeanOuterProducts(d, false, b1, data_.regressors->means.GetGroupMeans(d), centre);
    GroupMeanOuterProducts(d, true, b2, data_.regressors->means.GetGroupMeans(d), centre);
    data_.ComputeAllEffectsMeans(settings_);
    if (ErrorPending()) return false;
    // The products with the inverse are formed once because each enters more than one trace below.
    const RealMatrix a = Dense(inverse), q1 = Dense(xqx), ab1 = Product(a, Dense(b1)), ab2 = Product(a, Dense(b2));
    const double n = s.ObservationCount();
    const double traceQ = n - ((aux.fixedBits & 1) ? s.CrossSectionCount() : 0) -
                          ((aux.fixedBits & 2) ? s.PeriodCount() : 0) + (aux.fixedBits == 3 ? 1 : 0);
    // A single trace is enough: the inverse cancels one moment matrix, so -2 tr(A X'QX) + tr(A X'X
    // A X'QX) collapses to -tr(A X'QX).
    const double aq = Trace(Product(a, q1));
    // Row 0: E q_W; the effect's column only for its own random dimension.
    const double withinEffect = Trace(Product(ab2, Product(a, q1)));
    const double absorbed = settings_.effectsCase == 8 ? s.CrossSectionCount()
                            : settings_.effectsCase == 7 ? s.PeriodCount() : 0;
    const double rows[2][2] = {
        {traceQ - aq, withinEffect},
        {s.GroupCount(d) - Trace(ab1) - (mixed ? 1 : 0), n - 2.0 * Trace(ab2) + Trace(Product(ab2, ab1)) - absorbed}};
    return SolveComponents(q, rows, " in computation of Wallace and Hussain RE component variances", result);
}

// Receives the two quadratic forms already evaluated and builds just the coefficients.
// InstrumentProjection reads the weighting left by the pooled solve, so no other fit may come
// between that solve and this call.
bool PanelEstimatorBase::WallaceHussainOneWayInstrumental(const double q[2], const PackedSymMatrix& inverse,
                                                           double result[2]) {
    if (ErrorPending()) return false;
    const PanelSampleStructure& s = data_.dependent->Structure();
    const int d = RandomDimension();
    const bool mixed = settings_.HasMixedEffects();
    const TsCxEstimatorSettings aux = AuxiliarySettings(AuxiliaryCase(settings_, d));
    // The pooled fit's residuals are (I - X H Z'C) u, H = A (X'Z) W of the
    // pooled solve and C the settings' fixed sweep (the intercept's level
    // kept); Z'CZ is Z'Z when no effect is fixed.
    const RealMatrix h = InstrumentProjection(inverse);
    data_.ComputeAllEffectsMeans(settings_);
    PanelTransformSpec cSpec;
    SetupSpec(cSpec, data_.instruments->means, settings_, true, true, false);
    PackedSymMatrix zcz;
    // Taken while the instruments' means are still those of the run's settings:
    // ComputeWithinMoments and ComputeBetweenMoments below replace them.
    data_.instruments->CrossProduct(zcz, &cSpec);
    WithinMoments wm;
    BetweenMoments bm;
    if (!ComputeWithinMoments(aux, wm) || !ComputeBetweenMoments(d, bm)) return false;
    data_.ComputeAllEffectsMeans(settings_);
    if (ErrorPending()) return false;
    const RealMatrix zczDense = Dense(zcz);
    const double n = s.ObservationCount();
    const double absorbed = settings_.effectsCase == 8 ? s.CrossSectionCount()
                            : settings_.effectsCase == 7 ? s.PeriodCount() : 0;
    // The first column uses Z'CZ, the variance of the instruments' sums under idiosyncratic noise.
    // The second uses the moments weighted by T_g squared, because an effect shared by a whole
    // group adds up over its T_g observations before it reaches the coefficients.
    const double rows[2][2] = {
        {wm.traceQ - 2.0 * Trace(Product(h, wm.zqx)) + ProjectedTrace(h, zczDense, wm.xqx),
         ProjectedTrace(h, bm.s2, wm.xqx)},
        {s.GroupCount(d) - 2.0 * Trace(Product(h, bm.zx1)) + ProjectedTrace(h, zczDense, bm.b1) - (mixed ? 1 : 0),
         n - 2.0 * Trace(Product(h, bm.zx2)) + ProjectedTrace(h, bm.s2, bm.b1) - absorbed}};
    return SolveComponents(q, rows, " in computation of Wallace and Hussain RE component variances", result);
}

// Both forms come from the residuals of a single within fit, which have had their overall mean
// removed. Group means of within residuals still contain the random effect, so they identify its
// variance without a between regression.
bool PanelEstimatorBase::WansbeekKapteynOneWay(double result[2]) {
    if (ErrorPending()) return false;
    // With instruments A_W below is the within fit's instrumental inverse:
    // H Z'QZ H' of its own weighting W = (Z'QZ)^- is A_W itself.
    const PanelSampleStructure& s = data_.dependent->Structure();
    const int d = RandomDimension();
    const bool mixed = settings_.HasMixedEffects();
    const TsCxEstimatorSettings aux = AuxiliarySettings(AuxiliaryCase(settings_, d));
    PanelLsResids resids(s, settings_);
    RealVector bW;
    PackedSymMatrix aW;
    const int keptW = RunAuxiliaryRegression(aux, bW, aW, resids);
    if (keptW < 0) return false;
    double q[2];
    q[0] = WithinQuadraticForm(aux, resids);
    q[1] = BetweenQuadraticForm(d, mixed, resids);
    double withinRow = WithinDegrees(s, aux, keptW);
    if (data_.instruments && !InstrumentalWithinRow(aux, aW, withinRow)) return false;
    TsCxEstimatorSettings grouping = AuxiliarySettings(d == 1 ? 1 : 3);
    data_.regressors->ComputeEffectsMeans(grouping, data_.regressors->means);
    PackedSymMatrix b1;
    GroupMeanOuterProducts(d, false, b1, data_.regressors->means.GetGroupMeans(d), nullptr);
    const RealVector& overall = data_.regressors->means.overall;
    // m is xbar' A_W xbar. Times n, it turns the trace with the uncentred B1 into the trace with
    // the centred one, and the further 1 in the row below is the degree lost to the overall mean.
    double m = 0.0;
    for (int j = 0; j < k_; ++j)
        for (int i = 0; i < k_; ++i) m += overall[i] * aW(i, j) * overall[j];
    const double traceB1 = Trace(Product(Dense(aW), Dense(b1)));
    data_.ComputeAllEffectsMeans(settings_);
    if (ErrorPending()) return false;
    const double n = s.ObservationCount();
    // With 10 groups of 5 and no slopes, the second row is {10 - 1, 50 - 250 / 50} = {9, 45}. Its
    // centring terms do not depend on mixed, because RunAuxiliaryRegression has already centred
    // the residuals.
    const double rows[2][2] = {{withinRow, 0.0},
                               {traceB1 + s.GroupCount(d) - (n * m + 1.0), n - MeanSquaredGroupSize(d)}};
    return SolveComponents(q, rows, " in computation of Wansbeek-Kapteyn RE component variances", result);
}

// ---- two-way components (both effects random) ----

void PanelEstimatorBase::GroupMeansOfMatrix(int d, RealMatrix& out, const RealMatrix& source) {
    // The source has one column per group of the other dimension, and each observation picks its
    // column by ordinal. If a cross-section is observed in periods 0 and 2, whose means are 4 and
    // 10, its result is 7.
    if (ErrorPending()) return;
    const PanelSampleStructure& s = data_.dependent->Structure();
    const int groups = s.GroupCount(d);
    if (!out.Allocate(source.rows, groups)) return;
    out.Fill(0.0);
    for (int g = 0; g < groups; ++g) {
        const int* ordinals = nullptr;
        const int count = s.GetGroupObs(d, g, nullptr, &ordinals, nullptr);
        // A group without observations keeps its zeros and avoids a division by zero.
        if (count == 0) continue;
        for (int r = 0; r < source.rows; ++r) {
            // Two passes: the mean, then the mean of the deviations added.
            double sum = 0.0;
            for (int q = 0; q < count; ++q) sum += source(r, ordinals[q]);
            const double mean = sum / count;
            // In exact arithmetic the deviations sum to zero; what remains is the rounding error
            // of the first pass, and adding its average corrects the mean.
            double deviations = 0.0;
            for (int q = 0; q < count; ++q) deviations += source(r, ordinals[q]) - mean;
            out(r, g) = mean + deviations / count;
        }
    }
}

namespace {

// x := C^-1 q for a 3 x 3 system by elimination with partial pivoting;
// false when a pivot vanishes.
bool SolveThree(double c[3][3], double q[3], double x[3]) {
    // Rows are exchanged through this index and stay where they are in memory. A first column of
    // {0, 2, 4} makes the order {2, 1, 0}. The elimination still overwrites c and q, so the caller
    // cannot use them afterwards.
    int order[3] = {0, 1, 2};
    for (int col = 0; col < 3; ++col) {
        int best = col;
        for (int r = col + 1; r < 3; ++r)
            if (std::fabs(c[order[r]][col]) > std::fabs(c[order[best]][col])) best = r;
        std::swap(order[col], order[best]);
        const double pivot = c[order[col]][col];
        if (IsMissing(pivot) || pivot == 0.0) return false;
        for (int r = col + 1; r < 3; ++r) {
            const double f = c[order[r]][col] / pivot;
            for (int j = col; j < 3; ++j) c[order[r]][j] -= f * c[order[col]][j];
            q[order[r]] -= f * q[order[col]];
        }
    }
    // Back substitution from the last unknown; x is indexed by column, so the exchanged rows need
    // no undoing.
    for (int col = 2; col >= 0; --col) {
        double sum = q[order[col]];
        for (int j = col + 1; j < 3; ++j) sum -= c[order[col]][j] * x[j];
        x[col] = sum / c[order[col]][col];
    }
    return !IsMissing(x[0]) && !IsMissing(x[1]) && !IsMissing(x[2]);
}

}  // namespace

// Method 1 is Wallace-Hussain, 2 Wansbeek-Kapteyn and anything else Swamy-Arora. The result holds
// the idiosyncratic, cross-section and period variances in that order, the order of the columns of
// c. Only method 1 reads pooled and pooledInverse; the others run their own fits.
bool PanelEstimatorBase::TwoWayComponents(int method, double result[3], PanelLsResids& pooled,
                                          const PackedSymMatrix& pooledInverse) {
    if (ErrorPending()) return false;
    const PanelSampleStructure& s = data_.dependent->Structure();
    const double n = s.ObservationCount();
    const TsCxEstimatorSettings aux = AuxiliarySettings(5);
    const TsCxEstimatorSettings both = AuxiliarySettings(6);
    double q[3] = {NA, NA, NA};
    double c[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    // The regressors' group means of both dimensions.
    data_.regressors->ComputeEffectsMeans(both, data_.regressors->means);
    // Copies, because the quadratic forms and fits below recompute the stored means for other
    // groupings.
    RealMatrix means[2] = {data_.regressors->means.crossSection.Clone(), data_.regressors->means.period.Clone()};
    RealMatrix otherMeans[2];  // per group of d', the mean of the d-group means
    // For each period, the average of the cross-section means present in it, and then the reverse.
    // If every cross-section is present in every period these all equal the overall mean; gaps in
    // the panel make them differ.
    GroupMeansOfMatrix(2, otherMeans[0], means[0]);
    GroupMeansOfMatrix(1, otherMeans[1], means[1]);
    PackedSymMatrix b1[2], b2[2];
    for (int d = 1; d <= 2; ++d) {
        GroupMeanOuterProducts(d, false, b1[d - 1], means[d - 1], nullptr);
        GroupMeanOuterProducts(d, true, b2[d - 1], means[d - 1], nullptr);
    }
    if (ErrorPending()) return false;
    const double traceQ = n - s.CrossSectionCount() - s.PeriodCount() + 1;
    const char* failure = nullptr;
    if (method == 1) {
        failure = " in computation of Wallace-Hussain RE component variances";
        q[0] = WithinQuadraticForm(aux, pooled);
        q[1] = BetweenQuadraticForm(1, true, pooled);
        q[2] = BetweenQuadraticForm(2, true, pooled);
        if (data_.instruments) {
            // Fills all nine coefficients and restores the means of the run's settings itself, so
            // this branch can solve and return without reaching the common end.
            if (!InstrumentalTwoWayPooledRows(pooledInverse, c)) return false;
            double x[3] = {NA, NA, NA};
            if (!SolveThree(c, q, x)) {
                SetError(kErrorNearSingular);
                AppendErrorText(failure);
                return false;
            }
            for (int i = 0; i < 3; ++i) result[i] = x[i];
            return true;
        }
        data_.ComputeAllEffectsMeans(aux);
        PackedSymMatrix xqx;
        FixedCrossProduct(aux, xqx);
        data_.ComputeAllEffectsMeans(settings_);
        if (ErrorPending()) return false;
        const RealMatrix a = Dense(pooledInverse), aq = Product(a, Dense(xqx));
        const RealMatrix ab1[2] = {Product(a, Dense(b1[0])), Product(a, Dense(b1[1]))};
        const RealMatrix ab2[2] = {Product(a, Dense(b2[0])), Product(a, Dense(b2[1]))};
        // The two-way sweep removes both random effects, so the second and third entries of this
        // row hold just what enters through the pooled coefficients.
        c[0][0] = traceQ - Trace(aq);
        c[0][1] = Trace(Product(ab2[0], aq));
        c[0][2] = Trace(Product(ab2[1], aq));
        for (int d = 1; d <= 2; ++d) {
            const int own = d, other = 3 - d, groups = s.GroupCount(d);
            // R = sum over the groups of d' of T^2 xbar_g' m_g'.
            RealMatrix r;
            if (!r.Allocate(k_, k_)) return false;
            r.Fill(0.0);
            const RealMatrix& xo = means[other - 1];
            const RealMatrix& mo = otherMeans[d - 1];
            for (int g = 0; g < s.GroupCount(other); ++g) {
                const double t = GroupSize(other, g);
                for (int j = 0; j < k_; ++j)
                    for (int i = 0; i < k_; ++i) r(i, j) += t * t * xo(i, g) * mo(j, g);
            }
            c[d][0] = groups - Trace(ab1[d - 1]);
            c[d][own] = n - 2.0 * Trace(ab2[d - 1]) + Trace(Product(ab2[d - 1], ab1[d - 1]));
            // The leading term is the number of groups because each of a group's T_g observations
            // contributes 1 / T_g to the trace. R links the group means of one dimension with the
            // averages met in the other and stands in the place that B2 has for the own effect.
            c[d][other] = groups - 2.0 * Trace(Product(a, r)) + Trace(Product(ab2[other - 1], ab1[d - 1]));
        }
    } else {
        PanelLsResids resids(s, settings_);
        RealVector bW;
        PackedSymMatrix aW;
        const int keptW = RunAuxiliaryRegression(aux, bW, aW, resids);
        if (keptW < 0) return false;
        // Evaluated at once, since the between fits of the last method reuse the same residual
        // object.
        q[0] = WithinQuadraticForm(aux, resids);
        c[0][0] = WithinDegrees(s, aux, keptW);
        if (data_.instruments && !InstrumentalWithinRow(aux, aW, c[0][0])) return false;
        if (method == 2) {
            failure = " in computation of Wansbeek-Kapetyn RE component variances";
            q[1] = BetweenQuadraticForm(1, true, resids);
            q[2] = BetweenQuadraticForm(2, true, resids);
            const RealVector& overall = data_.regressors->means.overall;
            double m = 0.0;
            for (int j = 0; j < k_; ++j)
                for (int i = 0; i < k_; ++i) m += overall[i] * aW(i, j) * overall[j];
            const double crossSquares = MeanSquaredGroupSize(1), periodSquares = MeanSquaredGroupSize(2);
            c[1][0] = Trace(Product(Dense(aW), Dense(b1[0]))) + s.CrossSectionCount() - (n * m + 1.0);
            c[1][1] = n - crossSquares;
            // How far the period effects reach the centred cross-section means. With 10
            // cross-sections in all 5 periods it is 10 - 500 / 50 = 0: every mean contains the
            // same period effects and centring removes them. Gaps in the panel make it nonzero.
            c[1][2] = s.CrossSectionCount() - periodSquares;
            c[2][0] = Trace(Product(Dense(aW), Dense(b1[1]))) + s.PeriodCount() - (n * m + 1.0);
            c[2][2] = n - periodSquares;
            c[2][1] = s.PeriodCount() - crossSquares;
        } else {
            failure = " in computation of Swamy-Arora RE component variances";
            for (int d = 1; d <= 2; ++d) {
                RealVector bB;
                PackedSymMatrix aB;
                const int keptB = EstimateBetween(d, bB, aB, resids);
                if (keptB < 0) return false;
                // Must follow its own between fit, because the pass for the other dimension
                // overwrites the residuals.
                q[d] = BetweenQuadraticForm(d, true, resids);
                if (data_.instruments) {
                    if (!InstrumentalTwoWayBetweenRow(d, aB, c[d])) return false;
                    continue;
                }
                const int other = 3 - d, groups = s.GroupCount(d);
                // B2' over the groups of d' of the means of the d-group means.
                PackedSymMatrix b2Other;
                GroupMeanOuterProducts(other, true, b2Other, otherMeans[d - 1], nullptr);
                if (ErrorPending()) return false;
                const RealMatrix ab = Dense(aB);
                // With both effects random the group means are not centred, so a constant is
                // counted in keptB and no further degree is taken off.
                c[d][0] = groups - keptB;
                c[d][d] = n - Trace(Product(ab, Dense(b2[d - 1])));
                c[d][other] = groups - Trace(Product(ab, Dense(b2Other)));
            }
        }
        data_.ComputeAllEffectsMeans(settings_);
    }
    if (ErrorPending()) return false;
    double x[3] = {NA, NA, NA};
    if (!SolveThree(c, q, x)) {
        SetError(kErrorNearSingular);
        AppendErrorText(failure);
        return false;
    }
    for (int i = 0; i < 3; ++i) result[i] = x[i];
    return true;
}

// Fills one row of the 3 x 3 system: entry 0 for the idiosyncratic variance, d for the own effect
// and 3 - d for the other. It must directly follow the between fit that produced the inverse,
// whose weighting the projection reads.
bool PanelEstimatorBase::InstrumentalTwoWayBetweenRow(int d, const PackedSymMatrix& inverse, double row[3]) {
    if (ErrorPending()) return false;
    const PanelSampleStructure& s = data_.dependent->Structure();
    const double n = s.ObservationCount();
    const int other = 3 - d, groups = s.GroupCount(d);
    // The between fit's weighted group-mean residuals are M u_b with
    // M = I - X_b H Z_b', u_b,g = sqrt(T_g) (mu_g + lambdabar_g + nubar_g);
    // the centred form is u_b' M' P M u_b with P = I - s s'/n, s_g =
    // sqrt(T_g). Each coefficient is tr(M S M') - v'S v / n with v = M's and
    // S the covariance of u_b by one component: I (idiosyncratic),
    // diag(T_g) (the own effect) and R R' with R_gt = 1/sqrt(T_g) where
    // group g meets group t of the other dimension (the other effect).
    const RealMatrix h = InstrumentProjection(inverse);
    BetweenMoments bm;
    if (!ComputeBetweenMoments(d, bm)) return false;
    // ComputeBetweenMoments has left the means of dimension d in place, and these lines depend on
    // that. They are copied because the run's own means are restored further down.
    const RealMatrix xm = data_.regressors->means.GetGroupMeans(d).Clone();
    const RealMatrix zm = data_.instruments->means.GetGroupMeans(d).Clone();
    const RealVector overall = data_.regressors->means.overall.Clone();
    // Per group of the other dimension, the means of the d-group means it
    // meets, weighted by its size squared.
    RealMatrix mx, mz, crossOther;
    PackedSymMatrix squaresOther;
    GroupMeansOfMatrix(other, mx, xm);
    GroupMeansOfMatrix(other, mz, zm);
    GroupMeanCrossProducts(other, true, crossOther, mz, mx, nullptr, nullptr);
    GroupMeanOuterProducts(other, true, squaresOther, mz, nullptr);
    if (ErrorPending()) return false;
    // v_g = sqrt(T_g) (1 - zbar_g' h) with h = n H' xbar (X_b's = n xbar).
    const int l = zm.rows;
    std::vector<double> hx(static_cast<size_t>(l), 0.0);
    for (int c = 0; c < l; ++c)
        for (int j = 0; j < k_; ++j) hx[static_cast<size_t>(c)] += n * h(j, c) * overall[j];
    std::vector<double> v(static_cast<size_t>(groups), 0.0);
    double nuExtra = 0.0, ownExtra = 0.0, otherExtra = 0.0;
    // Accumulates v'Sv for the idiosyncratic and the own component. Were the projection zero, v_g
    // would be sqrt(T_g) and nuExtra would sum to n, so that nuExtra / n takes off exactly the one
    // degree of the overall mean.
    for (int g = 0; g < groups; ++g) {
        double dot = 0.0;
        for (int c = 0; c < l; ++c) dot += zm(c, g) * hx[static_cast<size_t>(c)];
        const double size = GroupSize(d, g);
        v[static_cast<size_t>(g)] = std::sqrt(size) * (1.0 - dot);
        nuExtra += v[static_cast<size_t>(g)] * v[static_cast<size_t>(g)];
        ownExtra += size * v[static_cast<size_t>(g)] * v[static_cast<size_t>(g)];
    }
    // The other component needs the squared length of R'v. Entry t adds v_g / sqrt(T_g) over the
    // groups g that meet group t, and the ordinals of t's observations name those groups.
    for (int t = 0; t < s.GroupCount(other); ++t) {
        const int* ordinals = nullptr;
        const int members = s.GetGroupObs(other, t, nullptr, &ordinals, nullptr);
        double sum = 0.0;
        for (int q = 0; q < members; ++q)
            sum += v[static_cast<size_t>(ordinals[q])] / std::sqrt(static_cast<double>(GroupSize(d, ordinals[q])));
        otherExtra += sum * sum;
    }
    data_.ComputeAllEffectsMeans(settings_);
    if (ErrorPending()) return false;
    // Each entry is the uncentred trace less its v'Sv / n, so the row matches the centred
    // quadratic form it is solved against.
    row[0] = groups - 2.0 * Trace(Product(h, bm.zx1)) + ProjectedTrace(h, bm.s1, bm.b1) - nuExtra / n;
    row[d] = n - 2.0 * Trace(Product(h, bm.zx2)) + ProjectedTrace(h, bm.s2, bm.b1) - ownExtra / n;
    row[other] =
        groups - 2.0 * Trace(Product(h, crossOther)) + ProjectedTrace(h, Dense(squaresOther), bm.b1) - otherExtra / n;
    return !ErrorPending();
}

// Fills all three rows from the pooled instrumental fit. The projection depends on the weighting
// of that solve, and the Wallace-Hussain branch runs no other fit before calling this.
bool PanelEstimatorBase::InstrumentalTwoWayPooledRows(const PackedSymMatrix& inverse, double c[3][3]) {
    if (ErrorPending()) return false;
    const PanelSampleStructure& s = data_.dependent->Structure();
    const double n = s.ObservationCount();
    // The pooled fit's residuals are M u with M = I - X H Z'; each form
    // e'Ae has E = sum_k s_k [tr(A S_k) - 2 tr(H Z'S_k A X) + tr(H Z'S_k Z H' X'AX)]
    // with S_k = I, D_1 D_1' and D_2 D_2' (D_d the group indicators). A is
    // the two-way within sweep Q (which removes both indicators) or the
    // centred group-mean projection P_d - J/n; on the group means these
    // traces are sums weighted by T_g or T_g^2.
    const RealMatrix h = InstrumentProjection(inverse);
    WithinMoments wm;
    if (!ComputeWithinMoments(AuxiliarySettings(5), wm)) return false;
    // A default spec applies no sweep, giving the plain Z'Z that belongs to a pooled fit without
    // fixed effects.
    PanelTransformSpec none;
    PackedSymMatrix zzPacked;
    data_.instruments->CrossProduct(zzPacked, &none);
    const TsCxEstimatorSettings both = AuxiliarySettings(6);
    data_.regressors->ComputeEffectsMeans(both, data_.regressors->means);
    data_.instruments->ComputeEffectsMeans(both, data_.instruments->means);
    if (ErrorPending()) return false;
    const RealMatrix zz = Dense(zzPacked);
    // The overall and group means are copied before the run's settings are restored below, which
    // would otherwise replace them.
    const RealVector xbar = data_.regressors->means.overall.Clone();
    const RealVector zbar = data_.instruments->means.overall.Clone();
    const RealMatrix xm[2] = {data_.regressors->means.crossSection.Clone(), data_.regressors->means.period.Clone()};
    const RealMatrix zm[2] = {data_.instruments->means.crossSection.Clone(), data_.instruments->means.period.Clone()};
    data_.ComputeAllEffectsMeans(settings_);
    RealMatrix s2z[2];
    for (int d = 1; d <= 2; ++d) {
        PackedSymMatrix squares;
        GroupMeanOuterProducts(d, true, squares, zm[d - 1], nullptr);
        s2z[d - 1] = Dense(squares);
    }
    if (ErrorPending()) return false;
    // In the first row the sweep kills both effects directly: the idiosyncratic entry has all
    // three terms, while the effects' entries keep only the last, through the error of the
    // coefficients.
    c[0][0] = wm.traceQ - 2.0 * Trace(Product(h, wm.zqx)) + ProjectedTrace(h, zz, wm.xqx);
    c[0][1] = ProjectedTrace(h, s2z[0], wm.xqx);
    c[0][2] = ProjectedTrace(h, s2z[1], wm.xqx);
    for (int d = 1; d <= 2; ++d) {
        const int other = 3 - d, groups = s.GroupCount(d);
        PackedSymMatrix b1Packed;
        RealMatrix zx1, zx2, otherMeans, zxOther;
        GroupMeanOuterProducts(d, false, b1Packed, xm[d - 1], &xbar);
        GroupMeanCrossProducts(d, false, zx1, zm[d - 1], xm[d - 1], &zbar, &xbar);
        // Z'D D'(P_d - J/n)X is the sum of T_g^2 zbar_g (xbar_g - xbar)'. The centring belongs to
        // the X side alone, and because the weights are squared, centring Z as well would give a
        // different sum.
        GroupMeanCrossProducts(d, true, zx2, zm[d - 1], xm[d - 1], nullptr, &xbar);
        // Per group t of the other dimension, the mean of the d-group means
        // of X it meets, against that group's own means of Z.
        GroupMeansOfMatrix(other, otherMeans, xm[d - 1]);
        // The same product for the other effect: the indicators of the other dimension sum Z over
        // its own groups, while X enters through the d-group means found there, again centred on
        // the X side only.
        GroupMeanCrossProducts(other, true, zxOther, zm[other - 1], otherMeans, nullptr, &xbar);
        if (ErrorPending()) return false;
        const RealMatrix b1 = Dense(b1Packed);
        c[d][0] = groups - 1.0 - 2.0 * Trace(Product(h, zx1)) + ProjectedTrace(h, zz, b1);
        // The leading part is the trace of the centred projection with the own effect. For 10
        // cross-sections of 5 it is 50 - 5 = 45, as in the one-way case, before the fit's terms
        // are taken into account.
        c[d][d] = n - MeanSquaredGroupSize(d) - 2.0 * Trace(Product(h, zx2)) + ProjectedTrace(h, s2z[d - 1], b1);
        // In a balanced panel the leading difference vanishes, 10 - 10 for 10 cross-sections over
        // 5 periods, and the other effect then enters through the coefficients' error alone.
        c[d][other] = groups - MeanSquaredGroupSize(other) - 2.0 * Trace(Product(h, zxOther)) +
                      ProjectedTrace(h, s2z[other - 1], b1);
    }
    return !ErrorPending();
}
