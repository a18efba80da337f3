// Powell's hybrid method: dogleg steps in a trust region over a QR
// factorisation of the Jacobian that Broyden's rank-one formula keeps up
// to date by Givens rotations, with a fresh Jacobian only when updated ones
// stop giving progress.
#include "expr/solvers/hybrid_root_finder.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "matrix/dense/lapack_blas.h"

namespace {

// The spacing of doubles just above 1. It is the floor for the assumed precision and the step
// tolerance, so a zero xTolerance can still end the search.
constexpr double kEps = 2.220446049250313e-16;

double Norm(const std::vector<double>& v) {
    int n = static_cast<int>(v.size()), one = 1;
    return n ? dnrm2_(&n, v.data(), &one) : 0.0;
}

// Keeps the largest term apart and sums squares of ratios to it, so squaring cannot overflow. For
// terms 3 and 4 the sum goes from 1 to 1 + 9/16 = 1.5625 as the scale becomes 4, and the result is
// 4 * 1.25 = 5.
double ScaledNorm(const std::vector<double>& d, const std::vector<double>& v) {
    double sum = 0, scale = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        double t = std::fabs(d[i] * v[i]);
        if (t == 0) continue;
        if (scale < t) {
            sum = 1 + sum * (scale / t) * (scale / t);
            scale = t;
        } else {
            sum += (t / scale) * (t / scale);
        }
    }
    return scale * std::sqrt(sum);
}

bool AnyMissing(const std::vector<double>& v) {
    return std::any_of(v.begin(), v.end(), [](double t) { return IsMissing(t) || !std::isfinite(t); });
}

// The rotation [c s; -s c] taking (a, b) to (hypot, 0).
void Givens(double a, double b, double* c, double* s) {
    double h = std::hypot(a, b);
    // Two zeros need no rotation; the identity avoids dividing by zero.
    if (h == 0) {
        *c = 1;
        *s = 0;
        return;
    }
    *c = a / h;
    *s = b / h;
}

}  // namespace

// Fills j by columns, m entries each. Jacobian is asked first and only the columns it does not
// mark as provided are differenced. Forward differences need f to be the residuals at x. A nonzero
// return means failure, and j may then be partly filled.
int VectorFunction::NumericJacobian(double* x, const double* f, double* j, int type) {
    int n = 0, m = 0;
    Dimensions(&n, &m);
    std::vector<int> provided(static_cast<size_t>(n), 0);
    if (Jacobian(x, f, j, provided.data())) return 1;
    double p = std::max(Precision(), kEps);
    // The step balances truncation against rounding error, so a more accurate formula takes a
    // larger one: precision 1e-10 gives 1e-5 for forward, about 4.6e-4 for central and 1e-2 for
    // Richardson differences.
    double s = type == kForward ? std::sqrt(p) : type == kCentral ? std::cbrt(p) : std::pow(p, 0.2);
    std::vector<double> f1(static_cast<size_t>(m)), f2(static_cast<size_t>(m)), f3(static_cast<size_t>(m)),
        f4(static_cast<size_t>(m));
    for (int c = 0; c < n; ++c) {
        if (provided[static_cast<size_t>(c)]) continue;
        double xc = x[c];
        // The step is relative to the variable, 0.002 for a value of 200 and s 1e-5; at zero that
        // would vanish, so s itself is used.
        double h = xc == 0 ? s : std::fabs(xc) * s;
        double* column = j + static_cast<long>(c) * m;
        int failed = 0;
        if (type == kForward) {
            x[c] = xc + h;
            failed = Evaluate(x, f1.data());
            for (int i = 0; i < m && !failed; ++i) column[i] = (f1[static_cast<size_t>(i)] - f[i]) / h;
        } else {
            x[c] = xc + h;
            failed = Evaluate(x, f1.data());
            if (!failed) {
                x[c] = xc - h;
                failed = Evaluate(x, f2.data());
            }
            if (!failed && type == kRichardson) {
                x[c] = xc + 2 * h;
                failed = Evaluate(x, f3.data());
                if (!failed) {
                    x[c] = xc - 2 * h;
                    failed = Evaluate(x, f4.data());
                }
            }
            for (int i = 0; i < m && !failed; ++i) {
                double d1 = (f1[static_cast<size_t>(i)] - f2[static_cast<size_t>(i)]) / (2 * h);
                if (type == kCentral) {
                    column[i] = d1;
                } else {
                    double d2 = (f3[static_cast<size_t>(i)] - f4[static_cast<size_t>(i)]) / (4 * h);
                    // The error of d2, taken at twice the step, is about four times that of d1,
                    // and this combination cancels it. For x cubed at 1 with h 0.1, d1 is 3.01 and
                    // d2 is 3.04, giving (12.04 - 3.04) / 3 = 3.
                    column[i] = (4 * d1 - d2) / 3;
                }
            }
        }
        // Restored before the failure check, so the caller gets its point back in either case.
        x[c] = xc;
        if (failed) return 1;
    }
    return 0;
}

// The system is taken as square: m is read but only n sizes the arrays. They are sized just this
// once, so the function's dimensions must stay the same for the life of the engine.
HybridRootFinder::HybridRootFinder(VectorFunction* vectorFunction) : function(vectorFunction) {
    int m = 0;
    function->Dimensions(&n, &m);
    size_t size = static_cast<size_t>(std::max(n, 0));
    x.assign(size, 0);
    f.assign(size, 0);
    q.assign(size * size, 0);
    r.assign(size * size, 0);
    qtf.assign(size, 0);
    columnNorms.assign(size, 0);
    diag.assign(size, 1);
    xTrial_.assign(size, 0);
    fTrial_.assign(size, 0);
    step_.assign(size, 0);
    work_.assign(size, 0);
    work2_.assign(size, 0);
    tau_.assign(size, 0);
}

// Writes the Jacobian over the orthogonal factor in q, so Factorise has to follow before q is used
// again. r and qtf are not touched, and after a failure Dogleg can still work from them.
bool HybridRootFinder::EvaluateJacobian(int type) {
    ++jacobianEvaluations;
    std::fill(q.begin(), q.end(), 0.0);
    if (function->NumericJacobian(x.data(), f.data(), q.data(), type)) return false;
    for (int j = 0; j < n; ++j) {
        int one = 1;
        double norm = dnrm2_(&n, q.data() + static_cast<long>(j) * n, &one);
        if (IsMissing(norm) || !std::isfinite(norm)) return false;
        columnNorms[static_cast<size_t>(j)] = norm;
    }
    return true;
}

// Expects the Jacobian in q and the residuals of the same point in f. Leaves the orthogonal factor
// in q, the triangular one in r and Q^T f in qtf.
bool HybridRootFinder::Factorise(bool checkCondition) {
    int info = 0, lwork = -1;
    double query = 0;
    // With lwork -1 LAPACK only reports the best workspace size in query; the second call does the
    // work. The same pair is used for dorgqr_ below.
    dgeqrf_(&n, &n, q.data(), &n, tau_.data(), &query, &lwork, &info);
    lwork = std::max(1, static_cast<int>(query));
    std::vector<double> work(static_cast<size_t>(lwork));
    dgeqrf_(&n, &n, q.data(), &n, tau_.data(), work.data(), &lwork, &info);
    std::fill(r.begin(), r.end(), 0.0);
    // R has to be copied out now, because dorgqr_ overwrites q with the orthogonal factor.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i) r[static_cast<size_t>(i + j * n)] = q[static_cast<size_t>(i + j * n)];
    if (checkCondition) {
        double rcond = 0;
        std::vector<double> conditionWork(static_cast<size_t>(3 * n));
        std::vector<int> conditionIwork(static_cast<size_t>(n));
        dtrcon_("1", "U", "N", &n, r.data(), &n, &rcond, conditionWork.data(), conditionIwork.data(), &info, 1, 1, 1);
        // A singular matrix stops only the start. Later factorisations skip this test, and Dogleg
        // replaces zero diagonals instead.
        if (rcond == 0 || std::isnan(rcond)) return false;
    }
    lwork = -1;
    dorgqr_(&n, &n, &n, q.data(), &n, tau_.data(), &query, &lwork, &info);
    lwork = std::max(1, static_cast<int>(query));
    work.resize(static_cast<size_t>(lwork));
    dorgqr_(&n, &n, &n, q.data(), &n, tau_.data(), work.data(), &lwork, &info);
    const double one = 1, zero = 0;
    const int inc = 1;
    dgemv_("T", &n, &n, &one, q.data(), &n, f.data(), &inc, &zero, qtf.data(), &inc, 1);
    return true;
}

void HybridRootFinder::ScaleFromColumnNorms(bool initial) {
    if (!(mode & kHybridScaleByColumns)) return;
    for (int j = 0; j < n; ++j) {
        double norm = columnNorms[static_cast<size_t>(j)];
        double& d = diag[static_cast<size_t>(j)];
        // Scales start at the column norm, or 1 for a zero column so that divisions by diag stay
        // finite, and afterwards only grow: a norm of 4 followed by 2 keeps 4, while 6 raises it.
        d = initial ? (norm > 0 ? norm : 1) : std::max(d, norm);
    }
}

// Resets the counters and prepares everything Trial reads. The order matters: column norms give
// the scales, the scales give xnorm, and xnorm gives the first radius. Any status other than
// kHybridRunning makes Iterate return at once.
int HybridRootFinder::Start(const double* x0, int startMode) {
    mode = startMode;
    status = kHybridRunning;
    iteration = 0;
    functionEvaluations = jacobianEvaluations = 0;
    if (n < 1) return status = kHybridZeroJacobian;
    for (int i = 0; i < n; ++i) {
        if (IsMissing(x0[i])) return status = kHybridStartMissing;
        x[static_cast<size_t>(i)] = x0[i];
    }
    ++functionEvaluations;
    if (function->Evaluate(x.data(), f.data()) || AnyMissing(f)) return status = kHybridResidualsFailed;
    fnorm = Norm(f);
    if (!EvaluateJacobian(VectorFunction::kForward)) return status = kHybridJacobianFailed;
    if (*std::max_element(columnNorms.begin(), columnNorms.end()) == 0) return status = kHybridZeroJacobian;
    std::fill(diag.begin(), diag.end(), 1.0);
    ScaleFromColumnNorms(true);
    xnorm = ScaledNorm(diag, x);
    // The first radius is the scaled length of the starting point, 5 for (3, 4) with unit scales;
    // at the origin that would allow no step, so 1 is used.
    delta = xnorm == 0 ? 1 : xnorm;
    if (!Factorise(true)) return status = kHybridSingular;
    successes = failures = slowSteps = 0;
    jacobianFailed = false;
    jacobianFresh = true;
    return status;
}

// Returns the scaled length of the step. It is the full Gauss-Newton step if that fits within
// delta, else a mix with the scaled gradient direction cut off at the radius. Uses work_ and
// work2_ as scratch.
double HybridRootFinder::Dogleg(std::vector<double>& step) {
    // Gauss-Newton direction: R g = qtf by back substitution; a zero
    // diagonal is replaced by a tiny multiple of its column's size.
    std::vector<double>& gaussNewton = work_;
    for (int j = n - 1; j >= 0; --j) {
        double sum = qtf[static_cast<size_t>(j)];
        for (int i = j + 1; i < n; ++i) sum -= r[static_cast<size_t>(j + i * n)] * gaussNewton[static_cast<size_t>(i)];
        double d = r[static_cast<size_t>(j + j * n)];
        if (d == 0) {
            double largest = 0;
            for (int i = 0; i <= j; ++i) largest = std::max(largest, std::fabs(r[static_cast<size_t>(i + j * n)]));
            d = largest == 0 ? kEps : kEps * largest;
        }
        gaussNewton[static_cast<size_t>(j)] = sum / d;
    }
    double qnorm = ScaledNorm(diag, gaussNewton);
    if (qnorm <= delta) {
        for (int j = 0; j < n; ++j) step[static_cast<size_t>(j)] = -gaussNewton[static_cast<size_t>(j)];
        return qnorm;
    }
    // Scaled gradient R^T qtf / diag.
    std::vector<double>& gradient = work2_;
    for (int j = 0; j < n; ++j) {
        double sum = 0;
        for (int i = 0; i <= j; ++i) sum += r[static_cast<size_t>(i + j * n)] * qtf[static_cast<size_t>(i)];
        gradient[static_cast<size_t>(j)] = sum / diag[static_cast<size_t>(j)];
    }
    double gnorm = Norm(gradient);
    double sgnorm = 0, alpha = delta / qnorm;
    // With a zero gradient sgnorm stays 0 and alpha stays delta / qnorm, so the step is the
    // Gauss-Newton one shortened to the radius.
    if (gnorm != 0) {
        for (int j = 0; j < n; ++j)
            gradient[static_cast<size_t>(j)] = (gradient[static_cast<size_t>(j)] / gnorm) / diag[static_cast<size_t>(j)];
        double rg = 0;  // ||R d|| for the unit scaled gradient direction d
        for (int i = 0; i < n; ++i) {
            double sum = 0;
            for (int j = i; j < n; ++j) sum += r[static_cast<size_t>(i + j * n)] * gradient[static_cast<size_t>(j)];
            rg += sum * sum;
        }
        rg = std::sqrt(rg);
        // The distance along the gradient at which the linear model is smallest: gnorm 8 and rg 2
        // give 2. If that reaches delta, alpha stays 0 and the step follows the gradient to the
        // boundary.
        sgnorm = (gnorm / rg) / rg;
        alpha = 0;
        if (sgnorm < delta) {
            // The point of the dogleg's second leg at distance delta, in the
            // form that avoids cancellation.
            double bnorm = Norm(qtf);
            double temp = (bnorm / gnorm) * (bnorm / qnorm) * (sgnorm / delta);
            temp = temp - (delta / qnorm) * (sgnorm / delta) * (sgnorm / delta) +
                   std::sqrt((temp - delta / qnorm) * (temp - delta / qnorm) +
                             (1 - (delta / qnorm) * (delta / qnorm)) * (1 - (sgnorm / delta) * (sgnorm / delta)));
            alpha = ((delta / qnorm) * (1 - (sgnorm / delta) * (sgnorm / delta))) / temp;
        }
    }
    double along = (1 - alpha) * std::min(sgnorm, delta);
    for (int j = 0; j < n; ++j)
        step[static_cast<size_t>(j)] =
            -(along * gradient[static_cast<size_t>(j)] + alpha * gaussNewton[static_cast<size_t>(j)]);
    return ScaledNorm(diag, step);
}

// Turns the factors of A into those of A + Q u v^T without factorising again; u arrives already
// multiplied by Q^T and is destroyed. Each rotation is applied to r, qtf and the columns of q
// alike, so the product Q R and the relation of qtf to q are kept.
void HybridRootFinder::RankOneUpdate(std::vector<double>& u, const std::vector<double>& v) {
    auto rotate = [&](int k, double c, double s, int fromColumn) {
        for (int j = fromColumn; j < n; ++j) {
            double& a = r[static_cast<size_t>(k + j * n)];
            double& b = r[static_cast<size_t>(k + 1 + j * n)];
            double t = c * a + s * b;
            b = -s * a + c * b;
            a = t;
        }
        double& qa = qtf[static_cast<size_t>(k)];
        double& qb = qtf[static_cast<size_t>(k + 1)];
        double t = c * qa + s * qb;
        qb = -s * qa + c * qb;
        qa = t;
        for (int i = 0; i < n; ++i) {
            double& a = q[static_cast<size_t>(i + k * n)];
            double& b = q[static_cast<size_t>(i + (k + 1) * n)];
            double t2 = c * a + s * b;
            b = -s * a + c * b;
            a = t2;
        }
    };
    // u to a multiple of e1 from the bottom: R turns upper Hessenberg.
    for (int k = n - 2; k >= 0; --k) {
        double c, s;
        Givens(u[static_cast<size_t>(k)], u[static_cast<size_t>(k + 1)], &c, &s);
        u[static_cast<size_t>(k)] = c * u[static_cast<size_t>(k)] + s * u[static_cast<size_t>(k + 1)];
        u[static_cast<size_t>(k + 1)] = 0;
        rotate(k, c, s, k);
    }
    // Only u[0] is still nonzero, so the whole rank-one term falls into the first row of R.
    for (int j = 0; j < n; ++j) r[static_cast<size_t>(j * n)] += u[0] * v[static_cast<size_t>(j)];
    // The subdiagonal away again.
    for (int k = 0; k + 1 < n; ++k) {
        double c, s;
        Givens(r[static_cast<size_t>(k + k * n)], r[static_cast<size_t>(k + 1 + k * n)], &c, &s);
        rotate(k, c, s, k);
        // Set to exactly zero, since the rotation may leave a rounding remainder.
        r[static_cast<size_t>(k + 1 + k * n)] = 0;
    }
}

// Repeats trials until one is accepted or the status changes, so a single iteration may cost
// several function evaluations.
int HybridRootFinder::Iterate() {
    if (status != kHybridRunning) return status;
    // Trial divides by fnorm, so an exact solution has to be caught before it.
    if (fnorm == 0) {
        ++iteration;
        return status = kHybridConvergedValue;
    }
    while (!Trial() && status == kHybridRunning) {
    }
    ++iteration;
    return status;
}

bool HybridRootFinder::Trial() {
    bool accepted = false;
    {
        double pnorm = Dogleg(step_);
        // Until the first iteration completes, the radius is cut to the length of the step
        // actually proposed, as the starting radius was only a guess from x.
        if (iteration == 0) delta = std::min(delta, pnorm);
        // R p, and the predicted reduction 1 - ||qtf + R p||^2 / fnorm^2.
        std::vector<double> rp(static_cast<size_t>(n), 0.0);
        for (int i = 0; i < n; ++i) {
            double sum = 0;
            for (int j = i; j < n; ++j) sum += r[static_cast<size_t>(i + j * n)] * step_[static_cast<size_t>(j)];
            rp[static_cast<size_t>(i)] = sum;
        }
        double qtfRp = 0, rpSquared = 0;
        for (int i = 0; i < n; ++i) {
            qtfRp += qtf[static_cast<size_t>(i)] * rp[static_cast<size_t>(i)];
            rpSquared += rp[static_cast<size_t>(i)] * rp[static_cast<size_t>(i)];
        }
        // The squares expanded, using that qtf has the norm of f. A full Gauss-Newton step has R p
        // = -qtf and gives -(-2 + 1) = 1, a predicted removal of the whole residual.
        double prered = -(2 * qtfRp + rpSquared) / (fnorm * fnorm);

        for (int j = 0; j < n; ++j) xTrial_[static_cast<size_t>(j)] = x[static_cast<size_t>(j)] + step_[static_cast<size_t>(j)];
        bool failed = AnyMissing(xTrial_);
        double fnormTrial = NA;
        if (!failed) {
            ++functionEvaluations;
            failed = function->Evaluate(xTrial_.data(), fTrial_.data()) != 0 || AnyMissing(fTrial_);
        }
        if (!failed) {
            fnormTrial = Norm(fTrial_);
            failed = IsMissing(fnormTrial) || !std::isfinite(fnormTrial);
        }
        // A fall of the norm from 10 to 6 gives 1 - 0.36 = 0.64. A failed point, or one with ten
        // times the norm or more, counts as -1.
        actred = failed || fnormTrial >= 10 * fnorm ? -1 : 1 - (fnormTrial / fnorm) * (fnormTrial / fnorm);
        ratio = prered > 0 ? actred / prered : 0;

        // Radius and acceptance are judged separately: a ratio of 0.05 halves the radius yet still
        // takes the point. Only a failed point or a ratio below 0.0001 is rejected.
        if (ratio < 0.1 || failed) {
            successes = 0;
            ++failures;
            delta /= 2;
            accepted = !failed && ratio >= 0.0001;
        } else {
            failures = 0;
            ++successes;
            // Growth needs a second success in a row and a good ratio. With delta 4 and a step of
            // length 3 the radius becomes 6.
            if (ratio >= 0.5 && successes > 1) delta = std::max(delta, 2 * pnorm);
            accepted = true;
        }
        if (failed || actred < 0.001)
            ++slowSteps;
        else
            slowSteps = 0;

        // Leaves qtf alone, so whoever takes the trial must also replace qtf or factorise again.
        auto takeTrial = [&]() {
            x = xTrial_;
            f = fTrial_;
            fnorm = fnormTrial;
            xnorm = ScaledNorm(diag, x);
        };
        // Updated factors serve until four failures in a row; a fresh Jacobian is not recomputed,
        // as only the radius can then help. After a failed evaluation q is unusable, so every
        // trial goes to the other branch until one succeeds.
        if (!jacobianFailed && (jacobianFresh || failures < 4)) {
            // A rejected point that could be evaluated still corrects an updated Jacobian, but not
            // a fresh one.
            if (pnorm > 0 && (accepted || (!failed && !jacobianFresh))) {
                // Broyden: Q R += (F(xTrial) - F - J p) (D^2 p)^T / ||D p||^2.
                std::vector<double> u(static_cast<size_t>(n)), v(static_cast<size_t>(n)), qtfTrial(static_cast<size_t>(n));
                const double one = 1, zero = 0;
                const int inc = 1;
                dgemv_("T", &n, &n, &one, q.data(), &n, fTrial_.data(), &inc, &zero, qtfTrial.data(), &inc, 1);
                for (int j = 0; j < n; ++j) {
                    size_t k = static_cast<size_t>(j);
                    // Needs the old qtf, which is replaced just below. That replacement in turn
                    // must precede RankOneUpdate, whose rotations carry qtf along.
                    u[k] = (qtfTrial[k] - qtf[k] - rp[k]) / pnorm;
                    v[k] = diag[k] * ((diag[k] * step_[k]) / pnorm);
                    if (accepted) qtf[k] = qtfTrial[k];
                }
                RankOneUpdate(u, v);
                if (accepted) takeTrial();
                // Q is orthogonal, so the columns of R have the same norms as those of the updated
                // Jacobian.
                for (int j = 0; j < n; ++j) {
                    double sum = 0;
                    for (int i = 0; i <= j; ++i) sum += r[static_cast<size_t>(i + j * n)] * r[static_cast<size_t>(i + j * n)];
                    columnNorms[static_cast<size_t>(j)] = std::sqrt(sum);
                }
                jacobianFresh = false;
            }
        } else {
            std::vector<double> savedX = x, savedF = f;
            double savedFnorm = fnorm, savedXnorm = xnorm;
            if (accepted) takeTrial();
            // Richardson differences cost four evaluations for each differenced column, against
            // one at the start. On failure the old point is restored, so x and f match the r and
            // qtf that are still in place.
            if (!EvaluateJacobian(VectorFunction::kRichardson)) {
                jacobianFailed = true;
                accepted = false;
                x = savedX;
                f = savedF;
                fnorm = savedFnorm;
                xnorm = savedXnorm;
            } else {
                jacobianFailed = false;
                Factorise(false);
                jacobianFresh = true;
            }
        }
        if (mode & kHybridScaleByColumns) ScaleFromColumnNorms(false);

        // The step test also applies to rejected trials, so a radius that keeps shrinking ends
        // here: with xTolerance 1e-6 and xnorm 50 a step of 5e-5 or less does. A small residual is
        // tested first and takes precedence.
        if (fnorm <= std::max(fTolerance, 0.0))
            status = kHybridConvergedValue;
        else if (pnorm <= std::max(xTolerance, kEps) * xnorm)
            status = kHybridConvergedStep;
        else if (actred == 0 || slowSteps == 10)
            status = kHybridNoProgress;
    }
    return accepted;
}
