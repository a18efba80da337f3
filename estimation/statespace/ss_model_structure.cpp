// The compiled system matrices of a state-space model: evaluation, value
// checks and the default initial conditions.
#include "estimation/statespace/ss_model_structure.h"

#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/symbolic/symbolic_codes.h"
#include "matrix/dense/lapack_blas.h"

namespace {

// Holds the seven system matrices as symbolic cells and mirrors their values in dense row-major
// arrays for numerical code. Evaluation runs the cell formulas, for one observation or all at
// once, and then LoadValues refreshes the mirrors. PrepareInitialState evaluates first and then
// derives the starting mean and variance from those mirrors, falling back to zero means and NA
// variances where no stationary solution is found. A null d marks a structure whose construction
// failed, and the evaluating methods test it before touching a matrix.
std::unique_ptr<SymbolicMatrix> MakeGeneral(int rows, int columns) {
    auto made = std::make_unique<SymbolicMatrix>(columns, rows, nullptr);
    made->Resize(columns, rows);
    return made;
}

std::unique_ptr<SymbolicMatrix> MakeVector(int n) {
    auto made = std::make_unique<SymbolicMatrix>(n, 1, nullptr);
    made->ResizeVector(n);
    return made;
}

std::unique_ptr<SymbolicMatrix> MakeSymmetric(int n) {
    auto made = std::make_unique<SymbolicMatrix>(n, n, nullptr);
    made->ResizeSymmetric(n);
    return made;
}

// Finds cells whose value depends on the observation; a formula of another kind does not count.
bool HasObservationCell(const SymbolicMatrix& matrix) {
    for (int cell = 0; cell < matrix.CellCount(); ++cell)
        if (matrix.GetCellKind(cell) == kPriorityObservations) return true;
    return false;
}

// Broader than HasObservationCell: a formula that reads no observations also counts, since its
// value can change between evaluations.
bool HasVaryingCell(const SymbolicMatrix& matrix) {
    for (int cell = 0; cell < matrix.CellCount(); ++cell) {
        const int kind = matrix.GetCellKind(cell);
        if (kind != SymbolicMatrix::kKindUnset && kind != SymbolicMatrix::kKindConstant && kind != kPriorityConstant)
            return true;
    }
    return false;
}

void CopyGeneral(const SymbolicMatrix& matrix, std::vector<double>& out) {
    out.resize(static_cast<size_t>(matrix.CellCount()));
    for (int cell = 0; cell < matrix.CellCount(); ++cell) out[static_cast<size_t>(cell)] = matrix.Value(cell);
}

// Mirrors the stored triangle into both halves. CellIndex takes the column first, hence (j, i) for
// row i.
void CopySymmetric(const SymbolicMatrix& matrix, int order, std::vector<double>& out) {
    out.resize(static_cast<size_t>(order) * static_cast<size_t>(order));
    for (int i = 0; i < order; ++i)
        for (int j = 0; j <= i; ++j)
            out[static_cast<size_t>(i * order + j)] = out[static_cast<size_t>(j * order + i)] =
                matrix.Value(matrix.CellIndex(j, i));
}


// The largest modulus of T's eigenvalues; NA when they cannot be found.
double SpectralRadius(const std::vector<double>& T, int m) {
    // An NA entry gives an NA radius without calling LAPACK.
    for (double x : T)
        if (IsMissing(x)) return NA;
    // LAPACK reads column-major: the transpose has the same eigenvalues.
    std::vector<double> a(T), wr(static_cast<size_t>(m)), wi(static_cast<size_t>(m));
    // lwork = -1 makes the first dgeev_ call a size query: it writes the best workspace length to
    // query and computes nothing.
    int n = m, lda = m, ldv = 1, info = 0, lwork = -1;
    double query = 0.0, dummy = 0.0;
    dgeev_("N", "N", &n, a.data(), &lda, wr.data(), wi.data(), &dummy, &ldv, &dummy, &ldv, &query, &lwork, &info, 1, 1);
    lwork = static_cast<int>(query) > 4 * m ? static_cast<int>(query) : 4 * m;
    std::vector<double> work(static_cast<size_t>(lwork));
    dgeev_("N", "N", &n, a.data(), &lda, wr.data(), wi.data(), &dummy, &ldv, &dummy, &ldv, work.data(), &lwork, &info,
           1, 1);
    if (info != 0) return NA;
    double radius = 0.0;
    // Eigenvalues may be complex pairs, so the modulus takes both parts: 0.6 and 0.8i give 1.0.
    for (int i = 0; i < m; ++i) radius = std::fmax(radius, std::hypot(wr[static_cast<size_t>(i)], wi[static_cast<size_t>(i)]));
    return radius;
}

}  // namespace

// Gaussian elimination with row pivoting on a row-major matrix; the solution replaces b. Both a
// and b are overwritten, and on false they may be left half reduced, so a caller must not use them
// then.
bool SolveLinearInPlace(std::vector<double>& a, double* b, int n) {
    double scale = 0.0;
    for (double x : a) scale = std::fmax(scale, std::fabs(x));
    // Written as a negated comparison so that an all-zero matrix is refused here.
    if (!(scale > 0.0)) return false;
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(a[static_cast<size_t>(i * n + k)]) > std::fabs(a[static_cast<size_t>(pivot * n + k)])) pivot = i;
        // The pivot is judged relative to the largest entry: with a largest entry of 1, a pivot of
        // 1e-13 or less counts as singular. The negated form also refuses a pivot that is not a
        // number.
        if (!(std::fabs(a[static_cast<size_t>(pivot * n + k)]) > 1e-13 * scale)) return false;
        if (pivot != k) {
            for (int j = 0; j < n; ++j) std::swap(a[static_cast<size_t>(k * n + j)], a[static_cast<size_t>(pivot * n + j)]);
            std::swap(b[k], b[pivot]);
        }
        for (int i = k + 1; i < n; ++i) {
            const double f = a[static_cast<size_t>(i * n + k)] / a[static_cast<size_t>(k * n + k)];
            if (f == 0.0) continue;
            for (int j = k; j < n; ++j) a[static_cast<size_t>(i * n + j)] -= f * a[static_cast<size_t>(k * n + j)];
            b[i] -= f * b[k];
        }
    }
    // Back substitution from the last row; entries of b past k already hold the solution.
    for (int k = n - 1; k >= 0; --k) {
        double s = b[k];
        for (int j = k + 1; j < n; ++j) s -= a[static_cast<size_t>(k * n + j)] * b[j];
        b[k] = s / a[static_cast<size_t>(k * n + k)];
    }
    return true;
}

// Solves P = T P T' + Q. P is assigned at the very end, so it keeps its old content on false.
bool SolveStationaryVariance(const std::vector<double>& T, const std::vector<double>& Q, int m,
                             std::vector<double>& P) {
    const double radius = SpectralRadius(T, m);
    // An eigenvalue on or outside the unit circle has no stationary
    // variance, whatever I - T kron T says; a small margin keeps a
    // near-unit root from giving a huge, meaningless prior.
    if (IsMissing(radius) || radius >= 1.0 - 1e-10) return false;
    const size_t mm = static_cast<size_t>(m) * static_cast<size_t>(m);
    // Doubling: P_{k+1} = P_k + A_k P_k A_k', A_{k+1} = A_k A_k, which sums
    // 2^k terms of T^j Q T'^j after k steps.
    std::vector<double> p(Q), a(T), ap(mm), term(mm), aa(mm);
    for (int step = 0; step < 200; ++step) {
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) {
                double s = 0.0;
                for (int l = 0; l < m; ++l) s += a[static_cast<size_t>(i * m + l)] * p[static_cast<size_t>(l * m + j)];
                ap[static_cast<size_t>(i * m + j)] = s;
            }
        double change = 0.0, size = 0.0;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j) {
                double s = 0.0;
                for (int l = 0; l < m; ++l) s += ap[static_cast<size_t>(i * m + l)] * a[static_cast<size_t>(j * m + l)];
                term[static_cast<size_t>(i * m + j)] = term[static_cast<size_t>(j * m + i)] = s;
                change = std::fmax(change, std::fabs(s));
            }
        for (size_t k = 0; k < mm; ++k) {
            p[k] += term[k];
            size = std::fmax(size, std::fabs(p[k]));
        }
        // Stops when the newest term no longer matters beside the sum. With Q all zero, both sides
        // are 0 and the first step ends the loop.
        if (change <= 1e-17 * size) break;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) {
                double s = 0.0;
                for (int l = 0; l < m; ++l) s += a[static_cast<size_t>(i * m + l)] * a[static_cast<size_t>(l * m + j)];
                aa[static_cast<size_t>(i * m + j)] = s;
            }
        // Squaring follows the update of p, which must use A_k and not A_{k+1}.
        a.swap(aa);
    }
    P = p;
    return true;
}

SSModelStructure::SSModelStructure(int states, int signals) : n(signals), m(states) {
    if (m <= 0) {
        SetErrorWithChars(kErrorNonPositiveNumber, "", ("(" + std::to_string(m) + ") of states is not allowed").c_str());
        // Zeroed orders and a null d leave an object that the other methods can be called on
        // without effect.
        m = n = 0;
        return;
    }
    if (n <= 0) {
        SetErrorWithChars(kErrorNonPositiveNumber, "", ("(" + std::to_string(n) + ") of signals is not allowed").c_str());
        m = n = 0;
        return;
    }
    d = MakeVector(m);
    T = MakeGeneral(m, m);
    Q = MakeSymmetric(m);
    c = MakeVector(n);
    Z = MakeGeneral(n, m);
    H = MakeSymmetric(n);
    G = MakeGeneral(n, m);
    Reset();
}

SSModelStructure::~SSModelStructure() = default;

// Back to empty cells. The initial state becomes NA until PrepareInitialState or a caller fills
// it.
void SSModelStructure::Reset() {
    hasCovariance = hasVariance = 0;
    a0.assign(static_cast<size_t>(m), NA);
    P0.assign(static_cast<size_t>(m) * static_cast<size_t>(m), NA);
    if (!d) return;
    for (SymbolicMatrix* matrix : {d.get(), T.get(), Q.get(), c.get(), Z.get(), H.get(), G.get()}) matrix->Clear();
    LoadValues();
}

// Cells nobody specified become zero, so hasVariance is judged afterwards on the complete H and Q.
void SSModelStructure::FillUnsetCells() {
    if (!d) return;
    for (SymbolicMatrix* matrix : {d.get(), T.get(), Q.get(), c.get(), Z.get(), H.get(), G.get()}) matrix->FillUnset(0.0);
    hasVariance = 0;
    auto diagonal = [&](const SymbolicMatrix& matrix, int order) {
        for (int i = 0; i < order; ++i) {
            const int cell = matrix.CellIndex(i, i);
            const int kind = matrix.GetCellKind(cell);
            // A constant diagonal cell counts if it is not zero; a formula counts whatever its
            // present value, as that may change. One such cell in H or Q is enough.
            if (kind == SymbolicMatrix::kKindConstant ? matrix.Value(cell) != 0.0 : kind != SymbolicMatrix::kKindUnset)
                hasVariance = 1;
        }
    };
    diagonal(*H, n);
    diagonal(*Q, m);
    LoadValues();
}

// Must run after any change to the cells, because the dense arrays are copies and do not follow
// them.
void SSModelStructure::LoadValues() {
    if (!d) return;
    CopyGeneral(*d, dv);
    CopyGeneral(*T, Tv);
    CopySymmetric(*Q, m, Qv);
    CopyGeneral(*c, cv);
    CopyGeneral(*Z, Zv);
    CopySymmetric(*H, n, Hv);
    CopyGeneral(*G, Gv);
}

// The result tells whether any formula exists, not whether a value changed.
bool SSModelStructure::EvaluateAll() {
    if (!d) return false;
    bool any = false;
    for (SymbolicMatrix* matrix : {d.get(), T.get(), Q.get(), c.get(), Z.get(), H.get(), G.get()}) {
        if (matrix->FormulaCount() > 0) any = true;
        matrix->EvaluateAll();
    }
    LoadValues();
    return any;
}

// Every matrix is evaluated, with no early exit, and the dense copies are reloaded if at least one
// reported work.
bool SSModelStructure::EvaluateAt(int t) {
    if (!d) return false;
    bool any = false;
    for (SymbolicMatrix* matrix : {T.get(), d.get(), Q.get(), c.get(), Z.get(), H.get(), G.get()})
        if (matrix->EvaluateAt(t)) any = true;
    if (any) LoadValues();
    return any;
}

// Returns 1 when the values pass. With strict off, a missing value or negative variance leaves no
// error but still returns 0, so the caller has to look at the result.
int SSModelStructure::CheckValues(bool strict, bool all) {
    if (ErrorPending() || !d) return 0;
    // Without all, matrices made up of constants are skipped, which suits repeated checks after a
    // first full one.
    auto needed = [&](const SymbolicMatrix& matrix) { return all || HasVaryingCell(matrix); };
    auto missing = [&](const std::vector<double>& values, const char* part, const char* word) {
        for (double x : values)
            if (IsMissing(x)) {
                SetErrorWithChars(kErrorMissingValue, "", (std::string("in ") + part + word).c_str());
                return true;
            }
        return false;
    };
    auto negative = [&](const std::vector<double>& values, int order, const char* part) {
        for (int i = 0; i < order; ++i)
            if (values[static_cast<size_t>(i * order + i)] < 0.0) {
                SetErrorWithChars(kErrorMissingOrNegativeVariance, "",
                                  (std::string("in ") + part + "equation " + std::to_string(i + 1)).c_str());
                return true;
            }
        return false;
    };
    // The chain stops at the first failure, so one message is set. Each variance matrix is tested
    // for missing values before its diagonal is tested for sign; a negative second signal variance
    // is reported as signal equation 2.
    bool failed = (needed(*T) && missing(Tv, "state ", "transition matrix")) ||
                  (needed(*d) && missing(dv, "state ", "innovation vector")) ||
                  (needed(*Q) && missing(Qv, "state ", "variance matrix")) ||
                  (needed(*Q) && negative(Qv, m, "state ")) ||
                  (needed(*Z) && missing(Zv, "signal ", "transition matrix")) ||
                  (needed(*c) && missing(cv, "signal ", "innovation vector")) ||
                  (needed(*H) && missing(Hv, "signal ", "variance matrix")) ||
                  (needed(*H) && negative(Hv, n, "signal ")) ||
                  (needed(*G) && missing(Gv, "state/signal ", "covariance matrix"));
    // Raises the flag for a nonzero G but never lowers it here; Reset does that.
    if (!failed)
        for (double x : Gv)
            if (x != 0.0) hasCovariance = 1;
    if (failed && !strict && (ErrorCode() == kErrorMissingValue || ErrorCode() == kErrorMissingOrNegativeVariance))
        ClearError();
    return failed ? 0 : 1;
}

bool SSModelStructure::TransitionReadsObservations() const {
    return HasObservationCell(*T) || HasObservationCell(*d) || HasObservationCell(*Q);
}

// Solves (I - T) a0 = d: with d = 1 and T = 0.5 the mean is 2. A zero d needs no solve.
void SSModelStructure::ComputeStationaryMean() {
    a0.assign(static_cast<size_t>(m), 0.0);
    bool zero = true;
    for (double x : dv)
        if (x != 0.0) zero = false;
    if (zero) return;
    std::vector<double> a(static_cast<size_t>(m) * static_cast<size_t>(m)), b(dv);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) a[static_cast<size_t>(i * m + j)] = (i == j ? 1.0 : 0.0) - Tv[static_cast<size_t>(i * m + j)];
    // When I - T is singular, as for a random walk with T = 1, a0 stays at the zeros set above.
    if (SolveLinearInPlace(a, b.data(), m)) a0 = b;
}

void SSModelStructure::ComputeStationaryVariance() {
    std::vector<double> p;
    P0.assign(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    bool ok = SolveStationaryVariance(Tv, Qv, m, p);
    // A negative or not-a-number variance on the diagonal voids the whole solution.
    if (ok)
        for (int i = 0; i < m; ++i)
            if (!(p[static_cast<size_t>(i * m + i)] >= 0.0)) ok = false;
    if (ok) {
        P0 = p;
        return;
    }
    // The fallback covers all states: with T = diag(1, 0.5) the second state's variance is NA too,
    // although it would be stationary alone. Covariances stay 0.
    for (int i = 0; i < m; ++i) P0[static_cast<size_t>(i * m + i)] = NA;
}

// Returns 1 when a0 and P0 were set anew and 0 when they were left alone.
int SSModelStructure::PrepareInitialState(bool force) {
    if (!d) return 0;
    const bool any = EvaluateAll();
    // With no formulas the values cannot have moved, so a0 and P0 are kept; a system of constants
    // needs force to get its first initial state.
    if (!any && !force) return 0;
    // A transition that changes with the observations has no single stationary distribution, so
    // means are 0 and variances NA.
    if (TransitionReadsObservations()) {
        a0.assign(static_cast<size_t>(m), 0.0);
        P0.assign(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
        for (int i = 0; i < m; ++i) P0[static_cast<size_t>(i * m + i)] = NA;
        return 1;
    }
    ComputeStationaryMean();
    ComputeStationaryVariance();
    return 1;
}

bool SSModelStructure::IsInterceptConstant() const { return d && c->IsAllConstant() && d->IsAllConstant(); }
bool SSModelStructure::IsCoefficientConstant() const { return d && T->IsAllConstant() && Z->IsAllConstant(); }
bool SSModelStructure::IsVarianceConstant() const {
    return d && Q->IsAllConstant() && H->IsAllConstant() && G->IsAllConstant();
}
// A formula that reads no observations still counts as invariant, which is a weaker demand than
// the all-constant tests above. The smoother relies on this to evaluate the system once for its
// whole loop.
bool SSModelStructure::IsTimeInvariant() const {
    if (!d) return true;
    for (const SymbolicMatrix* matrix : {d.get(), T.get(), Q.get(), c.get(), Z.get(), H.get(), G.get()})
        if (HasObservationCell(*matrix)) return false;
    return true;
}
