// The three data matrices of one panel estimation, their means and the
// least-squares and instrumental-variables solves over their moments.

#include <algorithm>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_estimator.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"
#include "matrix/dense/factorisations.h"

namespace {

// Holds the dependent variable, regressors and optional instruments of one estimation and solves
// for the coefficients from their cross products. The matrices are created first, then prepared
// for the transformation, then given their effects means, which the transform specs passed to the
// solves refer to. Both solves reduce to the same normal equations A b = c and share one routine
// for them. A solve returns 0 on failure and otherwise the number of regressors, even when some
// were dropped as collinear.
constexpr double kSolveTolerance = 2.220446049250313e-16;
constexpr double kDropTolerance = 1e-9;

// coefficients := A^-1 b, inverse := A^-1, by the Cholesky factor (error 15
// when A is not positive definite). With kept, collinear columns are
// dropped instead (a generalized inverse) and the others listed.
int SolveNormalEquations(const PackedSymMatrix& a, const RealVector& b, RealVector& coefficients,
                         PackedSymMatrix& inverse, std::vector<int>* kept, const std::vector<int>& order) {
    if (ErrorPending()) return 0;
    const int k = a.order;
    if (kept) {
        kept->clear();
        // An order that does not have exactly k entries is ignored and the columns are tested as
        // they stand.
        const bool permuted = static_cast<int>(order.size()) == k;
        PackedSymMatrix tested, generalized;
        if (permuted) {
            // The columns are put in the requested order before the collinearity test, so the
            // order can affect which of several collinear columns is dropped.
            if (!tested.Allocate(k)) return 0;
            for (int j = 0; j < k; ++j)
                for (int i = j; i < k; ++i)
                    *tested.At(i, j) = a(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
        }
        if (InvertSymmetricDropCollinear(permuted ? tested : a, permuted ? generalized : inverse, kDropTolerance) <=
            0) {
            if (!ErrorPending()) SetError(kErrorNearSingular);
            return 0;
        }
        if (permuted) {
            if (!inverse.Allocate(k)) return 0;
            for (int j = 0; j < k; ++j)
                for (int i = j; i < k; ++i) {
                    // Puts the result back in the regressors' own order. With order {2, 0, 1},
                    // entry (1, 0) belongs to columns 0 and 2 and goes to (2, 0), since only the
                    // lower triangle is addressed.
                    const int r = order[static_cast<size_t>(i)], c = order[static_cast<size_t>(j)];
                    *inverse.At(std::max(r, c), std::min(r, c)) = generalized(i, j);
                }
        }
        // A zero on the diagonal marks a dropped column, so kept holds the others in ascending
        // regressor order.
        for (int j = 0; j < k; ++j)
            if (inverse(j, j) != 0.0) kept->push_back(j);
    } else {
        inverse = PackedSymInverse(a, kSolveTolerance);
    }
    if (ErrorPending()) return 0;
    if (!coefficients.Allocate(k)) return 0;
    PackedSymMatrix::MultiplyVector(coefficients, inverse, b, 1.0, 0.0);
    return k;
}

}  // namespace

// The three matrices are owned here, so no one else may delete them.
PanelEstData::~PanelEstData() {
    delete dependent;
    delete regressors;
    delete instruments;
}

// Replaces the earlier matrices, so pointers to them become invalid. With an error pending the old
// ones stay.
void PanelEstData::CreateDataMatrices(const double* y, std::vector<const double*> x,
                                      const PanelSampleStructure* structure) {
    if (ErrorPending()) return;
    delete dependent;
    delete regressors;
    dependent = new PanelEstVector(y, structure);
    regressors = new PanelEstMatrix(std::move(x), structure);
}

void PanelEstData::CreateInstrumentMatrix(std::vector<const double*> z, const PanelSampleStructure* structure) {
    if (ErrorPending()) return;
    delete instruments;
    instruments = new PanelEstMatrix(std::move(z), structure);
}

// The dependent variable and regressors must already exist; instruments are optional.
void PanelEstData::SetDifferenceMode(int transformationType) {
    if (ErrorPending()) return;
    dependent->Prepare(transformationType);
    regressors->Prepare(transformationType);
    if (!instruments) return;
    instruments->Prepare(transformationType);
    // Instruments must be at least as many as regressors: 3 regressors with 2 instruments raise
    // the order condition error.
    if (!ErrorPending() && instruments->ColumnCount() < regressors->ColumnCount()) SetError(kErrorOrderCondition);
}

void PanelEstData::ComputeEffectsMeans(const TsCxEstimatorSettings& settings) {
    dependent->ComputeEffectsMeans(settings, dependent->means);
    regressors->ComputeEffectsMeans(settings, regressors->means);
}

// Includes the instruments, which ComputeEffectsMeans leaves out. Run it before a solve whose
// specs use the instruments' means.
void PanelEstData::ComputeAllEffectsMeans(const TsCxEstimatorSettings& settings) {
    ComputeEffectsMeans(settings);
    if (instruments) instruments->ComputeEffectsMeans(settings, instruments->means);
}

int PanelEstData::SolveLeastSquares(RealVector& coefficients, PackedSymMatrix& inverse, PanelTransformSpec* ySpec,
                                    PanelTransformSpec* xSpec) {
    if (ErrorPending()) return 0;
    PackedSymMatrix a;
    RealMatrix xy;
    // One call forms both X'X and X'y under the given specs, so the two sides of the equations are
    // transformed alike.
    regressors->CrossProductAndWith(a, *dependent, xy, xSpec, ySpec);
    if (ErrorPending()) return 0;
    return SolveNormalEquations(a, xy.Column(0), coefficients, inverse, dropCollinear ? &kept : nullptr, pivotOrder);
}

int PanelEstData::SolveInstrumental(RealVector& coefficients, PackedSymMatrix& inverse, RealMatrix& zx,
                                    const PackedSymMatrix& w, PanelTransformSpec* ySpec, PanelTransformSpec* xSpec,
                                    PanelTransformSpec* zSpec) {
    // Without instruments the result is 0 and no error is set here.
    if (ErrorPending() || !instruments) return 0;
    RealMatrix zy;
    instruments->CrossProductWith(*regressors, zx, zSpec, xSpec);
    instruments->CrossProductWith(*dependent, zy, zSpec, ySpec);
    if (ErrorPending()) return 0;
    const int l = zx.rows, k = zx.columns;
    // WZX = W (Z'X), then A = (Z'X)' W (Z'X) and b = (Z'X)' W Z'y.
    RealMatrix wzx;
    RealVector wzy, b;
    PackedSymMatrix a;
    if (!wzx.Allocate(l, k) || !wzy.Allocate(l) || !b.Allocate(k) || !a.Allocate(k)) return 0;
    for (int c = 0; c < k; ++c) {
        // The product is written through column, which relies on Column giving a view into wzx and
        // not a copy.
        RealVector column = wzx.Column(c);
        PackedSymMatrix::MultiplyVector(column, w, zx.Column(c), 1.0, 0.0);
    }
    PackedSymMatrix::MultiplyVector(wzy, w, zy.Column(0), 1.0, 0.0);
    for (int j = 0; j < k; ++j) {
        // A is symmetric, so only its lower triangle is filled.
        for (int i = j; i < k; ++i) *a.At(i, j) = RealVector::Dot(zx.Column(i), wzx.Column(j));
        b[j] = RealVector::Dot(zx.Column(j), wzy);
    }
    return SolveNormalEquations(a, b, coefficients, inverse, dropCollinear ? &kept : nullptr, pivotOrder);
}
