// The instrument weighting of panel instrumental and GMM estimation: the
// first weighting (2SLS or the first-difference weighting), the weighting
// estimated from residuals, its generalized inverse, and the residuals of
// differenced specifications.

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/panel/panel_estimator.h"
#include "estimation/panel/panel_sample_structure.h"

// The sweep of the columns in order: a column whose remaining pivot falls
// to tolerance times its original diagonal (or is not positive) is
// collinear with the earlier ones and gets zero row and column.
int InvertSymmetricDropCollinear(const PackedSymMatrix& a, PackedSymMatrix& out, double tolerance) {
    const int n = a.order;
    std::vector<double> m(static_cast<size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) m[static_cast<size_t>(j) * n + i] = a(i, j);
    std::vector<char> kept(static_cast<size_t>(n), 0);
    // A moment that vanishes by construction (the constant's sums of
    // residuals within each group of a fixed-effects fit) is left with
    // rounding noise only: below the largest diagonal times the machine
    // precision it counts as zero, whatever its own scale.
    double largest = 0.0;
    for (int k = 0; k < n; ++k) largest = std::max(largest, a(k, k));
    const double floor = largest * 2.220446049250313e-16;
    int rank = 0;
    for (int k = 0; k < n; ++k) {
        const double diagonal = a(k, k);
        const double pivot = m[static_cast<size_t>(k) * n + k];
        if (!(diagonal > floor) || !(pivot > tolerance * diagonal)) continue;
        kept[static_cast<size_t>(k)] = 1;
        ++rank;
        // The sweep of column k: afterwards the kept block holds minus the
        // inverse of the swept columns' moments.
        for (int i = 0; i < n; ++i) {
            if (i == k) continue;
            const double aik = m[static_cast<size_t>(k) * n + i];
            if (aik == 0.0) continue;
            for (int j = 0; j < n; ++j) {
                if (j == k) continue;
                m[static_cast<size_t>(j) * n + i] -= aik * m[static_cast<size_t>(j) * n + k] / pivot;
            }
        }
        for (int i = 0; i < n; ++i) {
            if (i == k) continue;
            m[static_cast<size_t>(k) * n + i] /= pivot;
            m[static_cast<size_t>(i) * n + k] /= pivot;
        }
        m[static_cast<size_t>(k) * n + k] = -1.0 / pivot;
    }
    if (!out.Allocate(n)) return 0;
    out.Fill(0.0);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            if (kept[static_cast<size_t>(i)] && kept[static_cast<size_t>(j)])
                *out.At(i, j) = -m[static_cast<size_t>(j) * n + i];
    return rank;
}

bool PanelEstimatorBase::PrepareInstrumentWeighting() {
    if (ErrorPending()) return false;
    const int gmm = settings_.gmmWeighting;
    // A user weighting has no source: no option text selects it, and its
    // moment matrix refuses it as an internal error.
    const bool differenced = settings_.GetTransformation() == 1;
    const int type = gmm == 9 ? 9 : differenced && (gmm == 8 || gmm == 2) ? 8 : 0;
    PanelLsResids resids(data_.dependent->Structure(), settings_);
    return ComputeInstrumentWeighting(type, resids) > 0;
}

int PanelEstimatorBase::ComputeInstrumentWeighting(int type, PanelLsResids& resids) {
    if (ErrorPending() || !data_.instruments) return 0;
    PackedSymMatrix moments;
    if (type == 8) {
        // The first-difference weighting: the moments of differenced
        // independent errors, 1 on the diagonal and -0.5 beside it, by
        // cross-section over the periods.
        const int t = data_.dependent->Structure().PeriodCount();
        PackedSymMatrix h;
        if (!h.Allocate(t)) return 0;
        h.Fill(0.0);
        for (int i = 0; i < t; ++i) {
            *h.At(i, i) = 1.0;
            if (i + 1 < t) *h.At(i + 1, i) = -0.5;
        }
        PanelTransformSpec zSpec;
        SetupSpec(zSpec, data_.instruments->means, settings_, true, true, settings_.weightType != kWeightNone);
        data_.instruments->SurCrossProduct(moments, 2, h, &zSpec);
    } else {
        BuildMomentMatrix(type, moments, *data_.instruments, resids);
    }
    if (ErrorPending()) return 0;
    const int rank = InvertSymmetricDropCollinear(moments, instrumentWeighting_, 1e-9);
    if (ErrorPending()) return 0;
    if (rank == 0) {
        SetError(kErrorNearSingular);
        return 0;
    }
    const PanelSampleStructure& s = data_.dependent->Structure();
    results_.instrumentRank = rank + ((settings_.fixedBits & 1) ? s.CrossSectionCount() - 1 : 0) +
                              ((settings_.fixedBits & 2) ? s.PeriodCount() - 1 : 0);
    return results_.instrumentRank;
}

RealMatrix PanelEstimatorBase::InstrumentProjection(const PackedSymMatrix& inverse) {
    RealMatrix p;
    const int m = work_.columns;
    if (ErrorPending() || !p.Allocate(k_, m)) return p;
    // (X'Z) W, then A times it.
    std::vector<double> xzw(static_cast<size_t>(k_) * m, 0.0);
    for (int i = 0; i < k_; ++i)
        for (int c = 0; c < m; ++c) {
            double sum = 0.0;
            for (int a = 0; a < m; ++a) sum += work_(i, a) * instrumentWeighting_(a, c);
            xzw[static_cast<size_t>(c) * k_ + i] = sum;
        }
    for (int c = 0; c < m; ++c)
        for (int i = 0; i < k_; ++i) {
            double sum = 0.0;
            for (int j = 0; j < k_; ++j) sum += inverse(i, j) * xzw[static_cast<size_t>(c) * k_ + j];
            p(i, c) = sum;
        }
    return p;
}

void PanelEstimatorBase::ComputeTransformedResiduals(PanelLsResids& resids, const RealVector& b) {
    if (ErrorPending()) return;
    const PanelSampleStructure& s = data_.dependent->Structure();
    double* values = resids.Values();
    std::fill(values, values + std::max(1, s.PageLength()), 0.0);
    const int rows = std::max(1, s.LargestCrossSection());
    RealMatrix y, x;
    if (!y.Allocate(rows, 1) || !x.Allocate(rows, std::max(1, k_))) return;
    for (int i = 0; i < s.CrossSectionCount(); ++i) {
        const int* obs = nullptr;
        const int m = s.GetCrossSectionObs(i, &obs, nullptr, nullptr);
        data_.dependent->FillBlock(1, i, y, nullptr, false);
        data_.regressors->FillBlock(1, i, x, nullptr, false);
        if (ErrorPending()) return;
        for (int k = data_.dependent->DropFirst(); k < m; ++k) {
            double e = y(k, 0);
            for (int j = 0; j < k_; ++j) e -= x(k, j) * b[j];
            values[obs[k]] = e;
        }
    }
}
