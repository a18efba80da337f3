// The cointegration step of a VEC estimation: unrestricted normalised or
// restricted switching estimates of alpha and beta, the deterministic
// terms of the relations and what the VAR keeps of them.
#include "estimation/var/johansen/vec_estimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/johansen/johansen_test.h"
#include "estimation/var/svar_algebra.h"
#include "estimation/var/var_lags.h"
#include "estimation/var/var_text.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/objects/object_linear_algebra.h"
#include "numerics/random/rnd_gen.h"

namespace {

// Estimates the cointegrating relations and adjustment coefficients of a VEC model and stores them
// on the VAR. EstimateVecCointegration builds the Johansen eigen system, then either takes the
// normalised rank-r solution or parses the restrictions and hands them to
// EstimateRestrictedCointegration. The restricted path alternates least-squares steps for beta and
// alpha, each given the other and Omega, until their free parameters settle. Those steps share
// beta_, alpha_ and omega_ inside one object, so Init must run before Switch. The solve helpers
// report failure by returning false with the current error set, and the fallback solves clear that
// error before trying again.
constexpr double kEpsilon = 2.220446e-16;
// Used by each Cholesky factorisation here. A larger value would send more systems to the
// least-squares fallback and turn more standard errors into NA.
constexpr double kPivotTolerance = 1e-11;

using Dense = VarMatrix;

// Callers fill just part of the result, such as the diagonal of an identity, or accumulate into it
// with +=, so they depend on Reset leaving zeros.
Dense Zero(int rows, int columns) {
    Dense m;
    m.Reset(rows, columns);
    return m;
}

Dense Product(const Dense& a, const Dense& b) { return SvarProduct(a, b); }
Dense Transposed(const Dense& a) { return SvarTranspose(a); }

// Block (i, j) of the result is a(i, j) times b. With 2 x 2 a and 3 x 3 b, element (5, 1) is a(1,
// 0) * b(2, 1), because 5 = 1 * 3 + 2 and 1 = 0 * 3 + 1.
Dense Kronecker(const Dense& a, const Dense& b) {
    Dense out = Zero(a.rows * b.rows, a.columns * b.columns);
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.columns; ++j)
            for (int u = 0; u < b.rows; ++u)
                for (int v = 0; v < b.columns; ++v) out(i * b.rows + u, j * b.columns + v) = a(i, j) * b(u, v);
    return out;
}

// vec of a matrix, columns stacked.
std::vector<double> Vec(const Dense& a) {
    std::vector<double> out(static_cast<size_t>(a.rows) * static_cast<size_t>(a.columns));
    for (int j = 0; j < a.columns; ++j)
        for (int i = 0; i < a.rows; ++i) out[static_cast<size_t>(j * a.rows + i)] = a(i, j);
    return out;
}

// The inverse of Vec for the same shape. With 2 rows, element 3 of v goes to row 1, column 1. v
// must hold at least rows * columns values.
Dense Unvec(const std::vector<double>& v, int rows, int columns) {
    Dense out = Zero(rows, columns);
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i) out(i, j) = v[static_cast<size_t>(j * rows + i)];
    return out;
}

// The matrix-vector product a x. x needs a.columns elements, and a matrix without rows gives an
// empty vector.
std::vector<double> Apply(const Dense& a, const std::vector<double>& x) {
    std::vector<double> out(static_cast<size_t>(a.rows), 0.0);
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.columns; ++j) out[static_cast<size_t>(i)] += a(i, j) * x[static_cast<size_t>(j)];
    return out;
}

// Declared ahead of its definition because the two fallback solves below call it.
bool LeastSquares(const Dense& a, const std::vector<double>& b, std::vector<double>* x);

// The factor of a symmetric positive definite matrix; error 15 when the
// relative pivot falls below the tolerance.
bool Factor(const Dense& a, PackedSymMatrix* factor) {
    if (!factor->Allocate(a.rows)) return false;
    // Averaging the two triangles removes the small asymmetry that rounding leaves in products
    // such as H K H', so the factor does not depend on which triangle is read.
    for (int j = 0; j < a.rows; ++j)
        for (int i = j; i < a.rows; ++i) *factor->At(i, j) = 0.5 * (a(i, j) + a(j, i));
    if (PackedCholeskyWithTolerance(*factor, 0, false, kPivotTolerance) != 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    return true;
}

// Solves a x = b in place: x holds b on entry and the solution on return. On failure x is not
// touched, and the fallback solves rely on this when they reuse it as the right-hand side.
bool SymmetricSolve(const Dense& a, std::vector<double>* x) {
    PackedSymMatrix factor;
    if (!Factor(a, &factor)) return false;
    RealVector v;
    if (!v.Allocate(a.rows)) return false;
    for (int i = 0; i < a.rows; ++i) v[i] = (*x)[static_cast<size_t>(i)];
    PackedCholeskySolve(v, factor);
    for (int i = 0; i < a.rows; ++i) (*x)[static_cast<size_t>(i)] = v[i];
    return true;
}

// The solve of the switching steps. Relations beyond those the
// restrictions name are free, so beta is identified only up to their
// rotation and its normal matrix is singular: then the minimum-norm
// least-squares solution, which every rotation's likelihood shares.
bool NormalSolve(const Dense& a, std::vector<double>* x) {
    if (SymmetricSolve(a, x)) return true;
    // The near-singular error raised by the Cholesky attempt is expected here. Left pending, it
    // would make a solve that then succeeds look like a failure.
    ClearError();
    const std::vector<double> b = *x;
    return LeastSquares(a, b, x);
}

// The first alpha step's solve. When beta'S11 beta is singular (a relation
// whose beta is zero, or two equal relations) the Cholesky solve fails and
// the minimum-norm solution leaves the adjustment of those relations at
// exactly zero; the next beta step would then see no information about
// them and stay there. Small draws from the current generator move them
// off zero, so that the switching steps can go anywhere, and RNDSEED makes
// the start reproducible.
bool PerturbedSolve(const Dense& a, std::vector<double>* x) {
    if (SymmetricSolve(a, x)) return true;
    ClearError();
    const std::vector<double> b = *x;
    if (!LeastSquares(a, b, x)) return false;
    RndGen& generator = CurrentRndGen();
    // Entries that the minimum-norm solution left nonzero keep their values. The generator is
    // reached only after a failed Cholesky solve, so a well-conditioned start consumes no random
    // numbers.
    for (double& value : *x)
        if (std::fabs(value) < kEpsilon) value = 0.01 * generator.Uniform();
    return true;
}

// The factor is overwritten by its inverse and then copied out to both triangles. The output is
// assigned after the last step that can fail, so a failure leaves it as it was.
bool SymmetricInverse(const Dense& a, Dense* out) {
    PackedSymMatrix factor;
    if (!Factor(a, &factor)) return false;
    if (PackedCholeskyInverse(factor) != 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    *out = Zero(a.rows, a.rows);
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.rows; ++j) (*out)(i, j) = factor(i, j);
    return true;
}

// The number of singular values above the largest times 1e-12.
int Rank(const Dense& a) {
    if (a.rows == 0 || a.columns == 0) return 0;
    RealMatrix m;
    if (!m.Allocate(a.rows, a.columns)) return 0;
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.columns; ++j) m(i, j) = a(i, j);
    std::vector<double> values;
    if (!SingularValuesOf(m, values) || values.empty()) return 0;
    const double largest = *std::max_element(values.begin(), values.end());
    int rank = 0;
    // The strict comparison gives an all-zero matrix rank 0, since 0 > 0 is false. With a largest
    // value of 4, values up to 4e-12 count as zero.
    for (double value : values)
        if (value > largest * 1e-12) ++rank;
    return rank;
}

// The minimum-norm least-squares solution of a x = b.
bool LeastSquares(const Dense& a, const std::vector<double>& b, std::vector<double>* x) {
    // LAPACK returns the solution in the right-hand side array, so that array needs max(m, n)
    // elements even when there are fewer equations than unknowns.
    const int m = a.rows, n = a.columns, nrhs = 1, ldb = std::max(m, n);
    // dgelss destroys its matrix argument and expects it column by column, hence a column-major
    // copy instead of the caller's matrix.
    std::vector<double> copy(static_cast<size_t>(m) * static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) copy[static_cast<size_t>(j * m + i)] = a(i, j);
    std::vector<double> rhs(static_cast<size_t>(ldb), 0.0);
    for (int i = 0; i < m; ++i) rhs[static_cast<size_t>(i)] = b[static_cast<size_t>(i)];
    std::vector<double> singular(static_cast<size_t>(std::min(m, n)));
    // A negative rcond makes LAPACK use machine precision as the relative cut-off for singular
    // values.
    const double rcond = -1;
    int rank = 0, info = 0, lwork = -1;
    double query = 0;
    const int lda = std::max(1, m);
    // With lwork = -1 this call is a workspace query: it solves nothing and puts the best work
    // size in query. The second call does the solve.
    dgelss_(&m, &n, &nrhs, copy.data(), &lda, rhs.data(), &ldb, singular.data(), &rcond, &rank, &query, &lwork, &info);
    lwork = std::max(1, static_cast<int>(query));
    std::vector<double> work(static_cast<size_t>(lwork));
    dgelss_(&m, &n, &nrhs, copy.data(), &lda, rhs.data(), &ldb, singular.data(), &rcond, &rank, work.data(), &lwork, &info);
    if (info != 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    x->assign(rhs.begin(), rhs.begin() + n);
    return true;
}

// A determinant that is NA, zero or negative gives NA instead of a meaningless logarithm. The
// likelihood and the LR statistic test for that NA.
double LogDeterminant(const Dense& a) {
    const double d = DeterminantOf(a.values, a.rows);
    return !IsNA(d) && d > 0 ? std::log(d) : NA;
}

// The largest |new - old| / max(1, |new|, |old|); -1 for an empty block.
double RelativeChange(const std::vector<double>& now, const std::vector<double>& before) {
    if (now.empty()) return -1;
    double change = 0;
    // The floor of 1 in the denominator makes the measure absolute for small parameters and
    // relative for large ones. A move from 0.4 to 0.5 counts as 0.1, one from 200 to 202 as 2 /
    // 202, about 0.0099. Both vectors must have the same length.
    for (size_t i = 0; i < now.size(); ++i)
        change = std::max(change, std::fabs(now[i] - before[i]) / std::max({1.0, std::fabs(now[i]), std::fabs(before[i])}));
    return change;
}

// The switching estimation of one rank: beta (m x r, relation columns),
// alpha (k x r) and Omega, with the free parameters of both blocks.
class RestrictedEstimation {
public:
    // The test and both restriction forms are held by reference, so they must outlive this object.
    RestrictedEstimation(const JohansenTest& test, int r, const CointRestrictions& restrictions)
        : test_(test), r_(r), k_(test.k), m_(test.p), betaForm_(restrictions.beta), alphaForm_(restrictions.alpha) {}

    bool Run(int maxIterations, double tolerance, int coefficients, VecCointegrationResult* out);

private:
    void UpdateOmega();
    bool BetaStep(const Dense& omegaInverse);
    // With perturb (the first step only) a singular solve is perturbed off
    // zero instead of left at its minimum-norm solution.
    bool AlphaStep(const Dense& omegaInverse, bool perturb);
    bool Init();
    bool Switch();
    // The weight matrix of vec(beta), of order r * m, with the variables innermost to match Vec
    // and Unvec. With one relation it is S11 times a scalar.
    Dense BetaInformation(const Dense& omegaInverse) const {
        return Kronecker(Product(Product(Transposed(alpha_), omegaInverse), alpha_), test_.S11);
    }
    // The weight matrix of vec(alpha'), of order r * k. Here the relations are innermost, so alpha
    // is transposed whenever it passes through Vec or Unvec.
    Dense AlphaInformation(const Dense& omegaInverse) const {
        return Kronecker(omegaInverse, Product(Product(Transposed(beta_), test_.S11), beta_));
    }
    // H K H' of a transposed form.
    static Dense Reduced(const Dense& H, const Dense& information) {
        return Product(Product(H, information), Transposed(H));
    }
    // Computes vec(beta) = h + H' phi, where each row of H belongs to one free parameter. With m =
    // 3, r = 1, h = (1, 0, 0), H rows (0, 1, 0) and (0, 0, 1), and phi = (-0.5, 2), beta becomes
    // (1, -0.5, 2).
    void SetBeta(const std::vector<double>& phi) {
        std::vector<double> v = betaForm_.h;
        for (int f = 0; f < betaForm_.Free(); ++f)
            for (int j = 0; j < betaForm_.Parameters(); ++j) v[static_cast<size_t>(j)] += betaForm_.H(f, j) * phi[static_cast<size_t>(f)];
        beta_ = Unvec(v, m_, r_);
    }

    const JohansenTest& test_;
    int r_, k_, m_;
    const FreeForm& betaForm_;
    const FreeForm& alphaForm_;
    // omega_ matches beta_ and alpha_ only after UpdateOmega. Within a switch it still belongs to
    // the previous pair.
    Dense beta_, alpha_, omega_;
    // The free parameters from the latest steps, kept so that Run can measure convergence. phi_
    // stays empty when the restrictions fix beta completely.
    std::vector<double> phi_, psi_;
    double logDet_ = NA;
    double unrestrictedLogDet_ = NA;
};

void RestrictedEstimation::UpdateOmega() {
    // Omega = S00 - alpha beta' S10 - S01 beta alpha' + alpha beta' S11 beta alpha'.
    const Dense betaS10 = Product(Transposed(beta_), test_.S10);  // r x k
    const Dense a = Product(alpha_, betaS10);                       // k x k
    const Dense middle = Product(Product(Transposed(beta_), test_.S11), beta_);
    const Dense quadratic = Product(Product(alpha_, middle), Transposed(alpha_));
    omega_ = Zero(k_, k_);
    // a(j, i) supplies the transposed cross term S01 beta alpha', so it need not be computed
    // separately.
    for (int i = 0; i < k_; ++i)
        for (int j = 0; j < k_; ++j) omega_(i, j) = test_.S00(i, j) - a(i, j) - a(j, i) + quadratic(i, j);
    logDet_ = LogDeterminant(omega_);
}

bool RestrictedEstimation::BetaStep(const Dense& omegaInverse) {
    if (betaForm_.Free() == 0) {
        // With no free parameters beta is just h, and the empty phi is never indexed.
        SetBeta({});
        return true;
    }
    const Dense information = BetaInformation(omegaInverse);
    // The normal equations are H K H' phi = H (vec(S10 Omega^-1 alpha) - K h), with K the
    // information matrix. The fixed part h has to be taken off the right-hand side, otherwise phi
    // would also try to explain what h already contributes.
    std::vector<double> g = Vec(Product(Product(test_.S10, omegaInverse), alpha_));
    const std::vector<double> kh = Apply(information, betaForm_.h);
    for (size_t i = 0; i < g.size(); ++i) g[i] -= kh[i];
    std::vector<double> phi = Apply(betaForm_.H, g);
    if (!NormalSolve(Reduced(betaForm_.H, information), &phi)) return false;
    phi_ = phi;
    SetBeta(phi_);
    return true;
}

bool RestrictedEstimation::AlphaStep(const Dense& omegaInverse, bool perturb) {
    if (alphaForm_.Free() == 0) return true;
    const Dense information = AlphaInformation(omegaInverse);
    // vec(alpha') with relations innermost: vec of the r x k beta' S10 Omega^-1.
    std::vector<double> psi = Apply(alphaForm_.H, Vec(Product(Product(Transposed(beta_), test_.S10), omegaInverse)));
    const Dense normal = Reduced(alphaForm_.H, information);
    if (!(perturb ? PerturbedSolve(normal, &psi) : NormalSolve(normal, &psi))) return false;
    psi_ = psi;
    // Unlike beta, alpha starts from zero and not from an offset: it is H' psi alone, so
    // restrictions on alpha act here as homogeneous ones.
    std::vector<double> v(static_cast<size_t>(alphaForm_.Parameters()), 0.0);
    for (int f = 0; f < alphaForm_.Free(); ++f)
        for (int j = 0; j < alphaForm_.Parameters(); ++j) v[static_cast<size_t>(j)] += alphaForm_.H(f, j) * psi_[static_cast<size_t>(f)];
    alpha_ = Transposed(Unvec(v, r_, k_));
    return true;
}

bool RestrictedEstimation::Init() {
    beta_ = Zero(m_, r_);
    alpha_ = Zero(k_, r_);
    for (int j = 0; j < r_; ++j) {
        // The eigenvectors and adjustments are stored one relation per row, while beta_ and alpha_
        // hold relations in columns. The first r rows are the relations, and rows r to m - 1 serve
        // below as the complement.
        for (int v = 0; v < m_; ++v) beta_(v, j) = test_.vectors(j, v);
        for (int i = 0; i < k_; ++i) alpha_(i, j) = test_.adjustment(j, i);
    }
    UpdateOmega();
    // Saved before any restriction is imposed, because it is the baseline of the LR statistic and
    // the next UpdateOmega overwrites logDet_.
    unrestrictedLogDet_ = logDet_;
    if (betaForm_.Free() > 0) {
        // The restricted beta nearest the unrestricted space: B_perp' S11
        // beta = 0 in the least-squares sense.
        Dense perpS11 = Zero(m_ - r_, m_);
        for (int i = 0; i < m_ - r_; ++i)
            for (int v = 0; v < m_; ++v) {
                double sum = 0;
                for (int w = 0; w < m_; ++w) sum += test_.vectors(r_ + i, w) * test_.S11(w, v);
                perpS11(i, v) = sum;
            }
        Dense identity = Zero(r_, r_);
        for (int j = 0; j < r_; ++j) identity(j, j) = 1;
        // Repeats the orthogonality condition for each of the r relations. Substituting vec(beta)
        // = h + H' phi gives the system g H' phi = -g h.
        const Dense g = Kronecker(identity, perpS11);
        const Dense gh = Product(g, Transposed(betaForm_.H));
        std::vector<double> rhs = Apply(g, betaForm_.h);
        for (double& value : rhs) value = -value;
        std::vector<double> phi;
        if (!LeastSquares(gh, rhs, &phi)) return false;
        double largest = 0;
        for (double value : phi) largest = std::max(largest, std::fabs(value));
        // When h is zero the right-hand side is zero, and the minimum-norm answer is phi = 0, a
        // null beta. A regular beta step from the unrestricted alpha and Omega then supplies a
        // usable start.
        if (largest < kEpsilon) {
            Dense omegaInverse;
            if (!SymmetricInverse(omega_, &omegaInverse) || !BetaStep(omegaInverse)) return false;
        } else {
            phi_ = phi;
            SetBeta(phi_);
        }
    } else {
        SetBeta({});
    }
    // omega_ is still the unrestricted one, so the first alpha step combines the restricted beta
    // with unrestricted weights.
    Dense omegaInverse;
    if (!SymmetricInverse(omega_, &omegaInverse)) return false;
    if (alphaForm_.Free() == 0) {
        SetErrorWithChars(kErrorMessageInSubject,
                          "Adjustment matrix cannot be restricted to a null matrix (beta not identified).", "");
        return false;
    }
    if (!AlphaStep(omegaInverse, true)) return false;
    UpdateOmega();
    return true;
}

bool RestrictedEstimation::Switch() {
    Dense omegaInverse;
    // The order matters: the alpha step uses the beta just computed, while both steps share the
    // inverse of the Omega from the previous round. Omega is refreshed once both are done.
    if (!SymmetricInverse(omega_, &omegaInverse) || !BetaStep(omegaInverse) || !AlphaStep(omegaInverse, false)) return false;
    UpdateOmega();
    return true;
}

// Works on a local result and moves it to the output at the end, so a failed run leaves the
// caller's result alone. Reaching the iteration limit is not a failure: the estimates are returned
// with converged = 0.
bool RestrictedEstimation::Run(int maxIterations, double tolerance, int coefficients, VecCointegrationResult* out) {
    VecCointegrationResult result;
    if (!Init()) return false;
    result.unrestrictedLogDetOmega = unrestrictedLogDet_;
    result.converged = 0;
    result.iterations = 0;
    for (;;) {
        ++result.iterations;
        // Copies are needed because the steps overwrite both vectors. A block without free
        // parameters yields a change of -1 and so cannot hold up convergence.
        const std::vector<double> phiBefore = phi_, psiBefore = psi_;
        if (!Switch()) return false;
        const double change = std::max(RelativeChange(phi_, phiBefore), RelativeChange(psi_, psiBefore));
        if (change <= tolerance) {
            result.converged = 1;
            break;
        }
        if (result.iterations >= maxIterations) break;
    }
    // Inverted again because the last switch updated omega_ after using its inverse.
    Dense omegaInverse;
    if (!SymmetricInverse(omega_, &omegaInverse)) return false;
    const double divisor = test_.T - coefficients;
    // Computes the diagonal of H' (H K H')^-1 H / divisor for one block. Beta and alpha are
    // handled separately, so no cross terms between them enter the standard errors.
    auto covariance = [&](const FreeForm& form, const Dense& information, std::vector<double>* diagonal) {
        diagonal->assign(static_cast<size_t>(form.Parameters()), 0.0);
        if (form.Free() == 0) return true;
        Dense inverse;
        if (!SymmetricInverse(Reduced(form.H, information), &inverse)) {
            // Parameters that are not identified have no standard errors.
            ClearError();
            diagonal->assign(static_cast<size_t>(form.Parameters()), NA);
            return true;
        }
        const Dense full = Product(Product(Transposed(form.H), inverse), form.H);
        // A parameter fixed by the restrictions has a zero column in H, hence variance 0 and a
        // standard error of 0, not NA. The max stops a tiny negative rounding result from reaching
        // the square root.
        for (int i = 0; i < form.Parameters(); ++i) (*diagonal)[static_cast<size_t>(i)] = std::max(0.0, full(i, i)) / divisor;
        return true;
    };
    std::vector<double> betaVariance, alphaVariance;
    if (!covariance(betaForm_, BetaInformation(omegaInverse), &betaVariance) ||
        !covariance(alphaForm_, AlphaInformation(omegaInverse), &alphaVariance))
        return false;
    result.beta = Transposed(beta_);
    result.alpha = Transposed(alpha_);
    result.betaErrors = Zero(r_, m_);
    result.alphaErrors = Zero(r_, k_);
    for (int j = 0; j < r_; ++j) {
        for (int v = 0; v < m_; ++v) {
            // The two blocks are indexed differently: beta has variables innermost, alpha has
            // relations innermost. With r = 2, the coefficient of relation 0 in equation 1 is at 0
            // + 2 * 1 = 2.
            const double variance = betaVariance[static_cast<size_t>(v + m_ * j)];
            result.betaErrors(j, v) = IsNA(variance) ? NA : std::sqrt(variance);
        }
        for (int i = 0; i < k_; ++i) {
            const double variance = alphaVariance[static_cast<size_t>(j + r_ * i)];
            result.alphaErrors(j, i) = IsNA(variance) ? NA : std::sqrt(variance);
        }
    }
    // Identification: the rank of the Jacobian of vec(beta alpha') in the
    // free parameters.
    Dense identityM = Zero(m_, m_), identityK = Zero(k_, k_);
    for (int i = 0; i < m_; ++i) identityM(i, i) = 1;
    for (int i = 0; i < k_; ++i) identityK(i, i) = 1;
    const int fb = betaForm_.Free(), fa = alphaForm_.Free();
    Dense jacobian = Zero(k_ * m_, fb + fa);
    if (fb > 0) {
        const Dense jb = Product(Kronecker(alpha_, identityM), Transposed(betaForm_.H));
        for (int i = 0; i < jb.rows; ++i)
            for (int j = 0; j < fb; ++j) jacobian(i, j) = jb(i, j);
    }
    if (fa > 0) {
        const Dense ja = Product(Kronecker(identityK, beta_), Transposed(alphaForm_.H));
        for (int i = 0; i < ja.rows; ++i)
            for (int j = 0; j < fa; ++j) jacobian(i, fb + j) = ja(i, j);
    }
    const int rank = fb + fa > 0 ? Rank(jacobian) : 0;
    result.identified = rank == fb + fa ? 1 : 0;
    // A rank-r product beta alpha' has r * (k + m - r) free dimensions, and the restricted model
    // spans as many as the Jacobian's rank. With k = m = 2 and r = 1 there are 3, so a rank of 2
    // leaves 1 degree of freedom.
    result.degrees = r_ * (k_ + m_ - r_) - rank;
    result.omega = omega_;
    result.logDetOmega = logDet_;
    // Without testable restrictions the statistic is NA. With T = 100 and log determinants of
    // -5.00 restricted and -5.03 unrestricted it is 100 * 0.03 = 3.
    result.lr = result.degrees > 0 && !IsNA(logDet_) && !IsNA(result.unrestrictedLogDetOmega)
                    ? test_.T * (logDet_ - result.unrestrictedLogDetOmega)
                    : NA;
    *out = std::move(result);
    return true;
}

// The names of the relation variables: each level at lag 1 and the
// restricted deterministic term.
std::vector<std::string> RelationNames(const JohansenTest& test) {
    std::vector<std::string> names;
    for (int i = 0; i < test.p; ++i) {
        const JohansenTerm& term = test.level[static_cast<size_t>(i)];
        // Deterministic terms keep their bare name, while levels get their shift in parentheses.
        if (term.kind != JohansenTerm::kLevel) {
            names.push_back(term.name);
            continue;
        }
        names.push_back(term.name + "(" + std::to_string(term.shift) + ")");
    }
    return names;
}

}  // namespace

bool EstimateRestrictedCointegration(const JohansenTest& test, int r, const CointRestrictions& restrictions,
                                     int maxIterations, double tolerance, int coefficientsPerEquation,
                                     VecCointegrationResult* out) {
    if (ErrorPending()) return false;
    RestrictedEstimation estimation(test, r, restrictions);
    return estimation.Run(std::max(1, maxIterations), tolerance, coefficientsPerEquation, out);
}

bool EstimateVecCointegration(VAR& var, VarMatrix* adjustmentForm) {
    if (ErrorPending()) return false;
    if (adjustmentForm) adjustmentForm->Clear();
    JohansenTest test(&var, false);
    // The trend case and rank are set before the calls below, which build the regressor lists and
    // the eigen system from this object.
    test.trendCase = var.trendCase;
    test.rank = var.rank;
    if (!test.BuildRegressorLists() || !test.ComputeEigenSystem() || !test.ComputeStatistics(nullptr)) return false;
    const int r = var.rank, k = test.k, m = test.p;
    // Both rank 0 and full rank k are refused, because the steps below need at least one relation
    // and fewer relations than equations.
    if (r < 1 || r >= k) {
        SetError(kErrorCointegratingRank);
        return false;
    }
    // Regressors per equation, used for the degrees-of-freedom correction of the standard errors:
    // 5 short-run terms and 2 relations make 7.
    const int coefficients = static_cast<int>(test.shortRun.size()) + r;
    const double logTwoPi = std::log(6.283185307179586);
    VecCointegrationResult result;
    // Restrictions apply only when the flag is set and the text holds something besides white
    // space. Otherwise the normalised estimates are used.
    const bool restricted = var.imposeRestrictions && var.cointegrationRestrictions &&
                            var.cointegrationRestrictions->find_first_not_of(" \t\r\n") != std::string::npos;
    if (restricted) {
        CointRestrictions restrictions;
        if (!ParseCointRestrictions(*var.cointegrationRestrictions, k, m, &restrictions)) return false;
        // Naming more relations than the rank allows is an error. Naming fewer is accepted, and
        // the remaining relations are added by ExtendCointRestrictions.
        if (r < restrictions.relations) {
            SetErrorWithChars(kErrorMessageInSubject,
                              "Restrictions not consistent with specified number of cointegrating relations.", "");
            return false;
        }
        if (restrictions.relations < r && !ExtendCointRestrictions(&restrictions, r - restrictions.relations, k, m))
            return false;
        if (!EstimateRestrictedCointegration(test, r, restrictions, var.restrictionIterations,
                                             var.restrictionConvergence, coefficients, &result))
            return false;
        // Filled only on the restricted path. For normalised estimates the caller's matrix stays
        // cleared.
        if (adjustmentForm) *adjustmentForm = restrictions.alpha.H;
    } else {
        JohansenNormalized n;
        if (!test.NormalizeRank(r, &n)) return false;
        result.beta = n.beta;
        result.betaErrors = n.betaErrors;
        result.alpha.Reset(r, k);
        result.alphaErrors.Reset(r, k);
        for (int j = 0; j < r; ++j)
            for (int i = 0; i < k; ++i) {
                // The normalised alpha comes with equations in rows, so it is transposed to the
                // relation-by-equation layout that the restricted path also produces.
                result.alpha(j, i) = n.alpha(i, j);
                result.alphaErrors(j, i) = n.alphaErrors(i, j);
            }
        result.omega = n.sigma;
        result.logDetOmega = LogDeterminant(n.sigma);
        result.degrees = -r * (m - k);
        result.lr = NA;
    }
    // The Gaussian log likelihood at the estimated Omega. With T = 100, k = 2 and a log
    // determinant of -5 it is -50 * (5.676 - 5), about -33.8.
    const double logLikelihood =
        IsNA(result.logDetOmega) ? NA : -test.T / 2.0 * (k * (1 + logTwoPi) + result.logDetOmega);

    // The constant (and trend) of each relation: minus the projection of
    // beta' y on the deterministic terms, so that the relation has zero
    // projection on them.
    std::vector<JohansenTerm> deterministic;
    // The trend goes in before the constant. This order fixes both the coefficient columns after
    // the m variables and the names appended below, so the two must stay in step. Trend cases not
    // listed here add no terms.
    if (var.trendCase == kJohansenCaseE) deterministic.push_back({JohansenTerm::kTrend, nullptr, 0, "@TREND"});
    if (var.trendCase == kJohansenCaseC || var.trendCase == kJohansenCaseD || var.trendCase == kJohansenCaseE)
        deterministic.push_back({JohansenTerm::kConstant, nullptr, 0, "C"});
    const int t = static_cast<int>(deterministic.size());
    VarMatrix terms;
    terms.Reset(r, t);
    if (t > 0) {
        Dense cross = Zero(t, t);
        Dense v = Zero(t, r);
        // Accumulates the cross products D'D and D' times each relation over the sample rows,
        // using the final beta from whichever path ran.
        for (int row : test.rows) {
            std::vector<double> d(static_cast<size_t>(t));
            for (int a = 0; a < t; ++a) d[static_cast<size_t>(a)] = deterministic[static_cast<size_t>(a)].Value(row);
            for (int a = 0; a < t; ++a)
                for (int b = 0; b < t; ++b) cross(a, b) += d[static_cast<size_t>(a)] * d[static_cast<size_t>(b)];
            for (int j = 0; j < r; ++j) {
                double relation = 0;
                for (int c = 0; c < m; ++c) relation += result.beta(j, c) * test.level[static_cast<size_t>(c)].Value(row);
                for (int a = 0; a < t; ++a) v(a, j) += relation * d[static_cast<size_t>(a)];
            }
        }
        for (int j = 0; j < r; ++j) {
            std::vector<double> x(static_cast<size_t>(t));
            for (int a = 0; a < t; ++a) x[static_cast<size_t>(a)] = v(a, j);
            if (!SymmetricSolve(cross, &x)) return false;
            // With only a constant, 100 rows and a relation summing to 250, x is 250 / 100 = 2.5
            // and the stored constant is -2.5, so the relation plus its constant averages zero.
            for (int a = 0; a < t; ++a) terms(j, a) = -x[static_cast<size_t>(a)];
        }
    }

    // This function first assigns to the VAR here, after its last failing return, so an earlier
    // failure does not leave a half-written set of estimates.
    var.cointegratingVectors.Reset(r, m + t);
    var.cointegratingErrors.Reset(r, m + t);
    for (int j = 0; j < r; ++j) {
        for (int c = 0; c < m; ++c) {
            var.cointegratingVectors(j, c) = result.beta(j, c);
            var.cointegratingErrors(j, c) = result.betaErrors(j, c);
        }
        // Only coefficients are stored for the deterministic terms. No standard errors are
        // computed for them, so those columns of cointegratingErrors keep what Reset put there.
        for (int a = 0; a < t; ++a) var.cointegratingVectors(j, m + a) = terms(j, a);
    }
    var.adjustment = result.alpha;
    var.adjustmentErrors = result.alphaErrors;
    std::vector<std::string> names = RelationNames(test);
    for (const JohansenTerm& term : deterministic) names.push_back(term.name);
    // The names form one space-separated string in the column order of cointegratingVectors.
    var.cointegrationNames.clear();
    for (const std::string& name : names) var.cointegrationNames += (var.cointegrationNames.empty() ? "" : " ") + name;

    // An existing spec is reused and the fields below are overwritten. On the normalised path,
    // converged, identified and iterations are not set above, so they carry the defaults of
    // VecCointegrationResult.
    if (!var.cointegrationSpec) var.cointegrationSpec = std::make_unique<JohansenSpec>();
    JohansenSpec& spec = *var.cointegrationSpec;
    spec.trendCase = var.trendCase;
    spec.lagText = var.lagText;
    spec.exogenousText = test.exogenousText;
    spec.rank = r;
    spec.restrictFlag = restricted ? 1 : 0;
    spec.iterationLimit = var.restrictionIterations;
    spec.convergence = var.restrictionConvergence;
    spec.converged = result.converged;
    spec.identified = result.identified;
    spec.iterationsUsed = result.iterations;
    spec.lrDegrees = result.degrees;
    spec.lrStatistic = result.lr;
    spec.vecLogLikelihood = logLikelihood;
    return true;
}
