// The exact score of the Kalman filter's log likelihood by the filter's
// derivative recursions over symbolic derivatives of the system matrices.
#include "estimation/statespace/ss_kalman_score.h"

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/statespace/ss_kalman_filter.h"
#include "estimation/statespace/ss_model_structure.h"
#include "expr/symbolic/symbolic_codes.h"
#include "expr/symbolic/symbolic_matrix.h"

namespace {

// Runs the filter's prediction recursion once more over the sample and carries, beside each state
// mean and variance, its derivative with respect to each coefficient, which gives one score per
// observation and coefficient. SSSystemDerivatives differentiates the system matrices symbolically
// when constructed, and EvaluateAt turns the results into dense blocks, one block per coefficient.
// EvaluateAt(0) has to succeed before ComputeLikelihoodScores starts, because the loop there
// evaluates derivatives only from t = 1 on. StationaryInitialDerivatives reads the same blocks to
// get starting derivatives when the initial mean or variance solves the stationary equations. Both
// sides work on the arrays held by the model, so they must be evaluated for the same t.
const double kLog2Pi = std::log(6.283185307179586);

// Row-major position, for example At(2, 1, 3) = 7. The operands are widened before the
// multiplication so that a large matrix cannot overflow int.
inline size_t At(int i, int j, int columns) {
    return static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j);
}

// The coefficient list as the formula language reads it: "{C(1), C(2)}".
std::string ListText(const std::vector<std::string>& names) {
    std::string text = "{";
    for (size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
    return text + "}";
}

// The inverse and log determinant of the symmetric nt x nt matrix F through
// its Cholesky factor; false when F is not positive definite.
bool InvertPositive(const std::vector<double>& F, int nt, std::vector<double>& Finv, std::vector<double>& L,
                    double* logDet) {
    // Only the lower triangle of F is read, with stride nt, so F may be a larger buffer. Worked
    // case: F = {4, 2; 2, 3} gives L = {2, 0; 1, sqrt 2}, log determinant log 4 + log 2 = log 8
    // and inverse {0.375, -0.25; -0.25, 0.5}.
    L.assign(static_cast<size_t>(nt) * nt, 0.0);
    if (logDet) *logDet = 0.0;
    for (int j = 0; j < nt; ++j) {
        double s = F[At(j, j, nt)];
        for (int q = 0; q < j; ++q) s -= L[At(j, q, nt)] * L[At(j, q, nt)];
        // Written as a negation so that a NaN pivot fails as well as a zero or negative one. Finv
        // has not been touched at this point and still holds whatever the caller had in it.
        if (!(s > 0.0)) return false;
        const double root = std::sqrt(s);
        L[At(j, j, nt)] = root;
        // The determinant of F is the squared product of L's diagonal, hence twice the log of each
        // root. A null logDet saves the logarithms.
        if (logDet) *logDet += 2.0 * std::log(root);
        for (int i = j + 1; i < nt; ++i) {
            double x = F[At(i, j, nt)];
            for (int q = 0; q < j; ++q) x -= L[At(i, q, nt)] * L[At(j, q, nt)];
            L[At(i, j, nt)] = x / root;
        }
    }
    // F^-1 column by column: L L' x = e_c.
    Finv.assign(static_cast<size_t>(nt) * nt, 0.0);
    std::vector<double> x(static_cast<size_t>(nt));
    for (int c = 0; c < nt; ++c) {
        // Forward substitution with L, overwriting x from the top; row i needs the x values above
        // it, already computed in this pass.
        for (int i = 0; i < nt; ++i) {
            double s = i == c ? 1.0 : 0.0;
            for (int q = 0; q < i; ++q) s -= L[At(i, q, nt)] * x[static_cast<size_t>(q)];
            x[static_cast<size_t>(i)] = s / L[At(i, i, nt)];
        }
        // Back substitution with L', read as L with its indices exchanged. It has to run from the
        // last row up, since x[i] still holds the forward result until the rows below it are
        // final.
        for (int i = nt - 1; i >= 0; --i) {
            double s = x[static_cast<size_t>(i)];
            for (int q = i + 1; q < nt; ++q) s -= L[At(q, i, nt)] * x[static_cast<size_t>(q)];
            x[static_cast<size_t>(i)] = s / L[At(i, i, nt)];
        }
        for (int i = 0; i < nt; ++i) Finv[At(i, c, nt)] = x[static_cast<size_t>(i)];
    }
    return true;
}

// Whether a step changed no element by more than a few units in the last
// place: the variance recursions can end in a cycle of the last bits rather
// than at a fixed point, and the scores need no more than that.
bool Settled(const std::vector<double>& before, const std::vector<double>& after) {
    // The tolerance is relative to the larger of the two magnitudes: near 2.0 it is 2e-15, about
    // four steps of the last place. Two zeros count as equal, while a NaN on either side fails the
    // comparison and so never counts as settled.
    for (size_t i = 0; i < before.size(); ++i)
        if (!(std::fabs(after[i] - before[i]) <= 1e-15 * std::fmax(std::fabs(after[i]), std::fabs(before[i]))))
            return false;
    return true;
}

}  // namespace

// Builds a table of derivative formulas for each system matrix and decides whether they can be
// used at all. Failure is not reported as an error here: it shows in available_, which makes
// EvaluateAt return false.
SSSystemDerivatives::SSSystemDerivatives(SSModelStructure& model, const std::vector<std::string>& coefficients,
                                         mathsymtable table)
    : k(static_cast<int>(coefficients.size())) {
    if (ErrorPending() || k == 0 || !model.d) return;
    mathexpr variables = mathexpr_create(table, ListText(coefficients).c_str());
    if (!variables || ErrorPending()) {
        if (variables) mathexpr_destroy(variables);
        ClearErrorExceptBreak();
        return;
    }
    struct Source {
        SymbolicMatrix* matrix;
        std::vector<double>* dense;
        int rows, columns;
    };
    const int n = model.n, m = model.m;
    // Each entry pairs a matrix with its dense target and the shape of one coefficient's block.
    // Load finds cells by this column count while the constructor uses the matrix's own, so the
    // two must agree.
    const Source sources[] = {{model.d.get(), &dd, m, 1}, {model.T.get(), &dT, m, m}, {model.Q.get(), &dQ, m, m},
                              {model.c.get(), &dc, n, 1}, {model.Z.get(), &dZ, n, m}, {model.H.get(), &dH, n, n},
                              {model.G.get(), &dG, n, m}};
    bool ok = true;
    for (const Source& source : sources) {
        Part part;
        part.dense = source.dense;
        part.rows = source.rows;
        part.columns = source.columns;
        part.symmetric = source.matrix->GetShape() == SymbolicMatrix::Shape::kSymmetric;
        // One column per position of the source (c + i x columns), one row
        // per coefficient.
        const int positions = source.matrix->Rows() * source.matrix->Columns();
        // Example for a 2 x 3 matrix: element (1, 2) is table row 2 + 1 x 3 = 5, and with
        // coefficient 1 its dense position is 1 x 6 + 5 = 11.
        part.cells = std::make_unique<SymbolicMatrix>(positions, k, nullptr);
        source.matrix->DerivativeMatrix(variables, *part.cells, table, true);
        if (ErrorPending()) {
            ClearErrorExceptBreak();
            ok = false;
            break;
        }
        for (int i = 0; i < source.matrix->Rows() && ok; ++i)
            for (int c = 0; c < source.matrix->Columns() && ok; ++c) {
                // A symmetric matrix is represented by its lower triangle; cells above the
                // diagonal are neither checked here nor read by Load, which mirrors them.
                if (part.symmetric && c > i) continue;
                const int position = c + i * source.matrix->Columns();
                for (int j = 0; j < k && ok; ++j) {
                    const int kind = part.cells->GetCellKind(part.cells->CellIndex(position, j));
                    // A single unset, random or undefined cell rules out the whole set, since a
                    // score built from part of the derivatives would be wrong. One cell that
                    // depends on the observation is enough to have the derivatives evaluated again
                    // at later observations.
                    if (kind == SymbolicMatrix::kKindUnset || kind == kPriorityRandom || kind == kPriorityUndefined)
                        ok = false;
                    if (kind == kPriorityObservations) varying_ = true;
                }
            }
        // Sized here, before any evaluation, because Load writes through data() and does not
        // resize.
        source.dense->assign(static_cast<size_t>(k) * source.rows * source.columns, 0.0);
        parts_.push_back(std::move(part));
    }
    mathexpr_destroy(variables);
    // An error that survived the clearing above also makes the derivatives unavailable. The parts
    // are then dropped, so no partly built set is kept.
    available_ = ok && !ErrorPending();
    if (!available_) parts_.clear();
}

// Defined here because destroying the cells needs the full SymbolicMatrix type.
SSSystemDerivatives::~SSSystemDerivatives() = default;

// Copies the evaluated cells of one matrix into its dense array, coefficient after coefficient. It
// reads the cells as they stand, so EvaluateAt must have evaluated them first.
void SSSystemDerivatives::Load(const Part& part) {
    const int size = part.rows * part.columns;
    for (int j = 0; j < k; ++j) {
        double* out = part.dense->data() + static_cast<size_t>(j) * size;
        for (int i = 0; i < part.rows; ++i)
            for (int c = 0; c < part.columns; ++c) {
                if (part.symmetric && c > i) continue;
                const double x = part.cells->Value(part.cells->CellIndex(c + i * part.columns, j));
                out[At(i, c, part.columns)] = x;
                if (part.symmetric) out[At(c, i, part.columns)] = x;
            }
    }
}

// Refreshes the dense derivatives for observation t and tells whether every number is usable.
// Without varying cells, a call with t > 0 returns true at once and leaves the values of t = 0 in
// place, so the caller has to act on the result of the first call.
bool SSSystemDerivatives::EvaluateAt(int t) {
    if (!available_) return false;
    if (t > 0 && !varying_) return true;
    for (const Part& part : parts_) {
        // At t = 0 every table is evaluated; later only those with formulas are, as the others
        // keep their values.
        if (t == 0 || part.cells->FormulaCount() > 0) part.cells->EvaluateAt(t);
        Load(part);
    }
    // Evaluation errors are dropped and the numbers themselves decide: one missing or infinite
    // entry gives false.
    ClearErrorExceptBreak();
    for (const std::vector<double>* dense : {&dd, &dT, &dQ, &dc, &dZ, &dH, &dG})
        for (double x : *dense)
            if (IsMissing(x) || !std::isfinite(x)) return false;
    return true;
}

// Fills scores as T x K, one row per observation, and terms, when given, with each observation's
// log likelihood, left NA where nothing is observed. da0 holds K blocks of m and dP0 K blocks of m
// x m. The filter must have counted its missing signals already. On false, the rows filled so far
// are left in scores.
bool ComputeLikelihoodScores(SSKalmanFilter& filter, SSSystemDerivatives& derivatives, const std::vector<double>& da0,
                             const std::vector<double>& dP0, std::vector<double>& scores, std::vector<double>* terms) {
    if (ErrorPending()) return false;
    SSModelStructure& model = filter.Model();
    const int n = filter.Signals(), m = filter.States(), T = filter.Observations(), K = derivatives.k;
    const size_t mm = static_cast<size_t>(m) * m;
    scores.assign(static_cast<size_t>(T) * K, 0.0);
    if (terms) terms->assign(static_cast<size_t>(T), NA);
    // If either the system or its derivatives vary, both are evaluated at each t, and the steady
    // shortcut is switched off.
    const bool varying = !model.IsTimeInvariant() || derivatives.TimeVarying();
    // Working copies: the recursion overwrites them, while the filter's initial conditions stay as
    // they are.
    std::vector<double> a(filter.InitialMean()), P(filter.InitialVariance()), da(da0), dP(dP0);
    std::vector<double> aNext(m), PNext(mm), daNext(static_cast<size_t>(K) * m), dPNext(static_cast<size_t>(K) * mm);
    const size_t nm = static_cast<size_t>(n) * m, nn = static_cast<size_t>(n) * n;
    std::vector<double> v(n), ZP(nm), F(nn), Finv, L, N(nm), Kt(nm), u(n), TP(mm), dv(n), dZP(nm), ZdP(nm), dN(nm),
        W(mm), TdP(mm);
    // Per coefficient: dF, R = dN - dF K' and tr(F^-1 dF), which depend on
    // the variances only.
    std::vector<double> dFAll(static_cast<size_t>(K) * nn), RAll(static_cast<size_t>(K) * nm), traces(K);
    std::vector<int> s(static_cast<size_t>(n));
    double logDet = 0.0;
    // A time-invariant system's variances and their derivatives do not
    // depend on the data: once a step with every signal observed leaves P
    // and every dP exactly as it found them, each following such step
    // repeats the same F, gain and derivative terms bit for bit, and only
    // the states and their derivatives move.
    bool steady = false;
    // Spaces the message checks by the cost of a step, and is at least 1. With m = 2 and K = 3 it
    // is 1000 / 16 = 62.5, rounded up to 63 observations.
    const int period = static_cast<int>(std::ceil(1000.0 / (static_cast<double>(m) * m * (K + 1))));
    for (int t = 0; t < T; ++t) {
        if (t > 0 && t % period == 0 && PumpMessages() != 0) return false;
        if (t > 0 && varying) {
            filter.PrepareObservation(t);
            if (ErrorPending()) return false;
            if (!derivatives.EvaluateAt(t)) {
                SetError(kErrorMissingValue);
                return false;
            }
        } else if (t == 0) {
            // For a time-invariant system this one evaluation serves the whole sample. The
            // derivatives for t = 0 are not evaluated here but taken as the caller left them.
            filter.PrepareObservation(0);
            if (ErrorPending()) return false;
        }
        const double* y = filter.Data() + At(t, 0, n);
        const double *Z = model.Zv.data(), *c = model.cv.data(), *H = model.Hv.data(), *Tm = model.Tv.data(),
                     *d = model.dv.data(), *Q = model.Qv.data(), *G = model.Gv.data();
        const int nt = n - filter.MissingAt(t);
        // A missing signal shrinks F, so the kept inverse, gain and derivative terms of full order
        // no longer fit. P and dP still hold their settled values, and the full recursion resumes
        // from them.
        if (nt < n) steady = false;
        // Restricted to calls without terms, because this branch does not compute the log
        // likelihood.
        if (steady && n == 1 && !terms) {
            // The settled step of one signal: the same sums as below with
            // F^-1 a number.
            double v0 = y[0] - c[0];
            for (int l = 0; l < m; ++l) v0 -= Z[l] * a[static_cast<size_t>(l)];
            const double u0 = Finv[0] * v0;
            double* score = scores.data() + static_cast<size_t>(t) * K;
            for (int p = 0; p < K; ++p) {
                const size_t om = static_cast<size_t>(p) * m;
                const double *ddp = derivatives.dd.data() + om, *dTp = derivatives.dT.data() + static_cast<size_t>(p) * mm,
                             *dZp = derivatives.dZ.data() + om, *dap = da.data() + om, *R = RAll.data() + om;
                double dv0 = -derivatives.dc[static_cast<size_t>(p)];
                for (int l = 0; l < m; ++l) dv0 -= dZp[l] * a[static_cast<size_t>(l)] + Z[l] * dap[l];
                // Example: F = 2, v = 1, dF = 0.5 and dv = -0.2 give u = 0.5, trace 0.25, linear
                // part -0.2 and curvature 0.125, so the score is -0.5 x (0.25 - 0.2 - 0.125) =
                // 0.0375.
                score[p] = -0.5 * (traces[static_cast<size_t>(p)] + 2.0 * (u0 * dv0) - u0 * dFAll[static_cast<size_t>(p)] * u0);
                double* dan = daNext.data() + om;
                for (int j = 0; j < m; ++j) {
                    double x = ddp[j];
                    for (int l = 0; l < m; ++l) x += dTp[At(j, l, m)] * a[static_cast<size_t>(l)] + Tm[At(j, l, m)] * dap[l];
                    dan[j] = x + (R[j] * u0 + Kt[static_cast<size_t>(j)] * dv0);
                }
            }
            for (int j = 0; j < m; ++j) {
                double x = d[j];
                for (int l = 0; l < m; ++l) x += Tm[At(j, l, m)] * a[static_cast<size_t>(l)];
                aNext[static_cast<size_t>(j)] = x + Kt[static_cast<size_t>(j)] * v0;
            }
            a.swap(aNext);
            da.swap(daNext);
            // Skips the variance work altogether; P, dP, Finv, Kt and the R blocks stay in place
            // for the next observation.
            continue;
        }
        if (!steady) {
            int count = 0;
            // Lists the observed signals in order: y = {NA, 3, 5} gives s = {1, 2}. During a
            // steady run the list is not rebuilt and still names all n signals, because only a
            // fully observed step can start such a run.
            for (int i = 0; i < n; ++i)
                if (!IsMissing(y[i])) s[static_cast<size_t>(count++)] = i;
        }

        // The variances at t: F = Z P Z' + H, N = Z P T' + G (over the
        // observed signals), K' = F^-1 N; per coefficient dF = dZ P Z' + Z
        // P dZ' + Z dP Z' + dH, dN = (dZ P + Z dP) T' + Z P dT' + dG and
        // dP' = dT P T' + T P dT' + T dP T' + dQ - (dN' K' + K dN - K dF K').
        if (!steady) {
            // From here on q and r count observed signals and index the compact work arrays, while
            // s maps them back to rows of Z, H, G and y. With nothing observed these loops are
            // empty and the step is a pure prediction.
            for (int q = 0; q < nt; ++q) {
                const int i = s[static_cast<size_t>(q)];
                for (int j = 0; j < m; ++j) {
                    double z = 0.0;
                    for (int l = 0; l < m; ++l) z += Z[At(i, l, m)] * P[At(l, j, m)];
                    ZP[At(q, j, m)] = z;
                }
            }
            for (int q = 0; q < nt; ++q)
                for (int r = 0; r <= q; ++r) {
                    double x = H[At(s[static_cast<size_t>(q)], s[static_cast<size_t>(r)], n)];
                    for (int l = 0; l < m; ++l) x += ZP[At(q, l, m)] * Z[At(s[static_cast<size_t>(r)], l, m)];
                    // Stored with stride nt, not n, to match InvertPositive. Computing one
                    // triangle and mirroring it keeps F exactly symmetric despite rounding.
                    F[At(q, r, nt)] = F[At(r, q, nt)] = x;
                }
            // With no observed signal there is nothing to invert, and the old Finv is not read.
            // The log determinant is needed only for the terms.
            if (nt > 0 && !InvertPositive(F, nt, Finv, L, terms ? &logDet : nullptr)) {
                SetError(kErrorNearSingular);
                return false;
            }
            for (int q = 0; q < nt; ++q)
                for (int j = 0; j < m; ++j) {
                    double x = G[At(s[static_cast<size_t>(q)], j, m)];
                    for (int l = 0; l < m; ++l) x += ZP[At(q, l, m)] * Tm[At(j, l, m)];
                    N[At(q, j, m)] = x;
                }
            for (int q = 0; q < nt; ++q)
                for (int j = 0; j < m; ++j) {
                    double z = 0.0;
                    for (int r = 0; r < nt; ++r) z += Finv[At(q, r, nt)] * N[At(r, j, m)];
                    // Kt is the transposed gain, signals by states, so K v later sums over q in
                    // Kt(q, j) v(q).
                    Kt[At(q, j, m)] = z;
                }
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < m; ++j) {
                    double x = 0.0;
                    for (int l = 0; l < m; ++l) x += Tm[At(i, l, m)] * P[At(l, j, m)];
                    TP[At(i, j, m)] = x;
                }
            for (int p = 0; p < K; ++p) {
                const size_t omm = static_cast<size_t>(p) * mm;
                const double *dTp = derivatives.dT.data() + omm, *dQp = derivatives.dQ.data() + omm,
                             *dZp = derivatives.dZ.data() + static_cast<size_t>(p) * nm,
                             *dHp = derivatives.dH.data() + static_cast<size_t>(p) * nn,
                             *dGp = derivatives.dG.data() + static_cast<size_t>(p) * nm, *dPp = dP.data() + omm;
                double* dF = dFAll.data() + static_cast<size_t>(p) * nn;
                double* R = RAll.data() + static_cast<size_t>(p) * nm;
                for (int q = 0; q < nt; ++q) {
                    const int i = s[static_cast<size_t>(q)];
                    for (int j = 0; j < m; ++j) {
                        double z1 = 0.0, z2 = 0.0;
                        for (int l = 0; l < m; ++l) {
                            z1 += dZp[At(i, l, m)] * P[At(l, j, m)];
                            z2 += Z[At(i, l, m)] * dPp[At(l, j, m)];
                        }
                        // The two products are kept apart because dF needs dZ P Z' together with
                        // its transpose, but Z dP Z', already symmetric, just once.
                        dZP[At(q, j, m)] = z1;
                        ZdP[At(q, j, m)] = z2;
                    }
                }
                for (int q = 0; q < nt; ++q)
                    for (int r = 0; r <= q; ++r) {
                        const int i = s[static_cast<size_t>(q)], h = s[static_cast<size_t>(r)];
                        double x = dHp[At(i, h, n)];
                        for (int l = 0; l < m; ++l)
                            x += dZP[At(q, l, m)] * Z[At(h, l, m)] + dZP[At(r, l, m)] * Z[At(i, l, m)] +
                                 ZdP[At(q, l, m)] * Z[At(h, l, m)];
                        dF[At(q, r, nt)] = dF[At(r, q, nt)] = x;
                    }
                for (int q = 0; q < nt; ++q)
                    for (int j = 0; j < m; ++j) {
                        double x = dGp[At(s[static_cast<size_t>(q)], j, m)];
                        for (int l = 0; l < m; ++l)
                            x += (dZP[At(q, l, m)] + ZdP[At(q, l, m)]) * Tm[At(j, l, m)] +
                                 ZP[At(q, l, m)] * dTp[At(j, l, m)];
                        dN[At(q, j, m)] = x;
                    }
                double trace = 0.0;
                // The trace of a product needs only its diagonal, so F^-1 dF itself is never
                // formed.
                for (int q = 0; q < nt; ++q)
                    for (int r = 0; r < nt; ++r) trace += Finv[At(q, r, nt)] * dF[At(r, q, nt)];
                traces[static_cast<size_t>(p)] = trace;
                for (int q = 0; q < nt; ++q)
                    for (int j = 0; j < m; ++j) {
                        double x = dN[At(q, j, m)];
                        for (int r = 0; r < nt; ++r) x -= dF[At(q, r, nt)] * Kt[At(r, j, m)];
                        // From K' = F^-1 N follows dK' = F^-1 R. Keeping R instead lets the state
                        // step use R'u in place of dK v, without another product with F^-1.
                        R[At(q, j, m)] = x;
                    }
                for (int i = 0; i < m; ++i)
                    for (int j = 0; j < m; ++j) {
                        double w = 0.0, x = 0.0;
                        for (int l = 0; l < m; ++l) {
                            w += dTp[At(i, l, m)] * P[At(l, j, m)];
                            x += Tm[At(i, l, m)] * dPp[At(l, j, m)];
                        }
                        W[At(i, j, m)] = w;
                        TdP[At(i, j, m)] = x;
                    }
                // Written to a separate buffer because dP is still being read, and because Settled
                // later compares the old and new values.
                double* dPn = dPNext.data() + omm;
                for (int i = 0; i < m; ++i)
                    for (int j = 0; j <= i; ++j) {
                        double x = dQp[At(i, j, m)];
                        for (int l = 0; l < m; ++l)
                            x += W[At(i, l, m)] * Tm[At(j, l, m)] + W[At(j, l, m)] * Tm[At(i, l, m)] +
                                 TdP[At(i, l, m)] * Tm[At(j, l, m)];
                        // Subtracts the derivative of N' F^-1 N, so the dF part comes back with a
                        // plus sign. Scalar check: N = 2, F = 4, dN = 0.2 and dF = 0.4 give K =
                        // 0.5 and 0.2 - 0.1 = 0.1, which equals 2 N dN / F - N^2 dF / F^2.
                        for (int q = 0; q < nt; ++q) {
                            x -= dN[At(q, i, m)] * Kt[At(q, j, m)] + Kt[At(q, i, m)] * dN[At(q, j, m)];
                            double fk = 0.0;
                            for (int r = 0; r < nt; ++r) fk += dF[At(q, r, nt)] * Kt[At(r, j, m)];
                            x += Kt[At(q, i, m)] * fk;
                        }
                        dPn[At(i, j, m)] = dPn[At(j, i, m)] = x;
                    }
            }
            // P' = T P T' + Q - N' K'.
            for (int i = 0; i < m; ++i)
                for (int j = 0; j <= i; ++j) {
                    // P itself must stay unchanged until all coefficients have used it, so the new
                    // variance also goes to its own buffer.
                    double x = Q[At(i, j, m)];
                    for (int l = 0; l < m; ++l) x += TP[At(i, l, m)] * Tm[At(j, l, m)];
                    for (int q = 0; q < nt; ++q) x -= N[At(q, i, m)] * Kt[At(q, j, m)];
                    PNext[At(i, j, m)] = PNext[At(j, i, m)] = x;
                }
        }

        // The states at t: v = y - c - Z a, u = F^-1 v; per coefficient dv =
        // -dc - dZ a - Z da, the score -1/2 (tr(F^-1 dF) + 2 u'dv - u'dF u)
        // and da' = dd + dT a + T da + R'u + K dv (R'u = d(K')' v).
        double quadratic = 0.0;
        for (int q = 0; q < nt; ++q) {
            const int i = s[static_cast<size_t>(q)];
            double x = y[i] - c[i];
            for (int l = 0; l < m; ++l) x -= Z[At(i, l, m)] * a[static_cast<size_t>(l)];
            v[static_cast<size_t>(q)] = x;
        }
        for (int q = 0; q < nt; ++q) {
            double x = 0.0;
            for (int r = 0; r < nt; ++r) x += Finv[At(q, r, nt)] * v[static_cast<size_t>(r)];
            u[static_cast<size_t>(q)] = x;
            quadratic += v[static_cast<size_t>(q)] * x;
        }
        // In a steady run logDet is the value from the last variance step, which still belongs to
        // the current F.
        if (terms && nt > 0) (*terms)[static_cast<size_t>(t)] = -0.5 * (nt * kLog2Pi + logDet + quadratic);
        for (int p = 0; p < K; ++p) {
            const size_t om = static_cast<size_t>(p) * m;
            const double *ddp = derivatives.dd.data() + om, *dTp = derivatives.dT.data() + static_cast<size_t>(p) * mm,
                         *dcp = derivatives.dc.data() + static_cast<size_t>(p) * n,
                         *dZp = derivatives.dZ.data() + static_cast<size_t>(p) * nm, *dap = da.data() + om;
            const double* dF = dFAll.data() + static_cast<size_t>(p) * nn;
            const double* R = RAll.data() + static_cast<size_t>(p) * nm;
            double linear = 0.0, curvature = 0.0;
            for (int q = 0; q < nt; ++q) {
                const int i = s[static_cast<size_t>(q)];
                double x = -dcp[i];
                // Uses a and da as predicted for t, before this observation moves them; both are
                // therefore replaced only after the coefficient loop.
                for (int l = 0; l < m; ++l) x -= dZp[At(i, l, m)] * a[static_cast<size_t>(l)] + Z[At(i, l, m)] * dap[l];
                dv[static_cast<size_t>(q)] = x;
                linear += u[static_cast<size_t>(q)] * x;
                for (int r = 0; r < nt; ++r)
                    curvature += u[static_cast<size_t>(q)] * dF[At(q, r, nt)] * u[static_cast<size_t>(r)];
            }
            // An observation with nothing observed scores 0 rather than NA, so the columns can be
            // summed; its state derivatives still move on through dd, dT and T.
            scores[static_cast<size_t>(t) * K + p] =
                nt > 0 ? -0.5 * (traces[static_cast<size_t>(p)] + 2.0 * linear - curvature) : 0.0;
            for (int j = 0; j < m; ++j) {
                double x = ddp[j];
                for (int l = 0; l < m; ++l) x += dTp[At(j, l, m)] * a[static_cast<size_t>(l)] + Tm[At(j, l, m)] * dap[l];
                for (int q = 0; q < nt; ++q)
                    x += R[At(q, j, m)] * u[static_cast<size_t>(q)] + Kt[At(q, j, m)] * dv[static_cast<size_t>(q)];
                daNext[om + static_cast<size_t>(j)] = x;
            }
        }
        // a' = d + T a + K v.
        for (int j = 0; j < m; ++j) {
            double x = d[j];
            for (int l = 0; l < m; ++l) x += Tm[At(j, l, m)] * a[static_cast<size_t>(l)];
            for (int q = 0; q < nt; ++q) x += Kt[At(q, j, m)] * v[static_cast<size_t>(q)];
            aNext[static_cast<size_t>(j)] = x;
        }
        a.swap(aNext);
        da.swap(daNext);
        if (!steady) {
            // Tested before the swaps, while P and dP hold the old values and PNext and dPNext the
            // new ones. The step must have been fully observed, as the gain kept for reuse has to
            // cover all n signals.
            steady = !varying && nt == n && Settled(P, PNext) && Settled(dP, dPNext);
            P.swap(PNext);
            dP.swap(dPNext);
        }
    }
    return !ErrorPending();
}

// Writes the derivatives for coefficient j of a stationary start: the m values at da0 if mean is
// set and the m x m values at dP0 if variance is set. The other target is left alone. a0 and P0
// must be the stationary solutions for the current T, since the equations are differentiated
// around them.
bool StationaryInitialDerivatives(const SSModelStructure& model, const SSSystemDerivatives& derivatives, int j,
                                  const std::vector<double>& a0, const std::vector<double>& P0, bool mean,
                                  bool variance, double* da0, double* dP0) {
    const int m = model.m;
    const size_t mm = static_cast<size_t>(m) * m;
    const double* dT = derivatives.dT.data() + static_cast<size_t>(j) * mm;
    const double* dQ = derivatives.dQ.data() + static_cast<size_t>(j) * mm;
    const double* dd = derivatives.dd.data() + static_cast<size_t>(j) * m;
    const std::vector<double>& T = model.Tv;
    if (mean) {
        // Differentiating a0 = d + T a0 gives (I - T) da0 = dd + dT a0. With T = 0.5, d = 1, dT =
        // 1 and dd = 0: a0 = 2, the right side is 2 and da0 = 2 / 0.5 = 4.
        std::vector<double> a(mm);
        for (int r = 0; r < m; ++r) {
            double x = dd[r];
            for (int l = 0; l < m; ++l) {
                x += dT[At(r, l, m)] * a0[static_cast<size_t>(l)];
                a[At(r, l, m)] = (r == l ? 1.0 : 0.0) - T[At(r, l, m)];
            }
            da0[r] = x;
        }
        // A right side of zeros is its own solution, so the solve, which can fail, is left out for
        // a coefficient that does not touch the mean.
        bool zero = true;
        for (int r = 0; r < m; ++r)
            if (da0[r] != 0.0) zero = false;
        if (!zero && !SolveLinearInPlace(a, da0, m)) return false;
    }
    if (variance) {
        // dT P0 T' + T P0 dT' + dQ, then the same doubling as P0's.
        std::vector<double> w(mm), rhs(mm), solution;
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c) {
                double x = 0.0;
                for (int l = 0; l < m; ++l) x += dT[At(r, l, m)] * P0[At(l, c, m)];
                w[At(r, c, m)] = x;
            }
        for (int r = 0; r < m; ++r)
            for (int c = 0; c <= r; ++c) {
                double x = dQ[At(r, c, m)];
                for (int l = 0; l < m; ++l) x += w[At(r, l, m)] * T[At(c, l, m)] + w[At(c, l, m)] * T[At(r, l, m)];
                rhs[At(r, c, m)] = rhs[At(c, r, m)] = x;
            }
        // The result goes to a local first, so a failure leaves dP0 as it was, although da0 may
        // already have been written.
        if (!SolveStationaryVariance(T, rhs, m, solution)) return false;
        for (size_t q = 0; q < mm; ++q) dP0[q] = solution[q];
    }
    return true;
}
