// The working record of a factor estimation: construction, the inverse of
// S, the priors, the dispatch to the methods, the zero-factor model and the
// objective functions.
#include "stats/factor/factor_estimator.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/decompositions.h"
#include "matrix/dense/factorisations.h"
#include "numerics/random/rnd_gen.h"
#include "stats/factor/factor_routines.h"

namespace {

// Holds the state of one factor estimation and carries it from the matrix S to loadings,
// uniquenesses and communalities. The constructor copies S and computes its eigenvalues and
// variances; a prior setter must then fill the initial uniquenesses before Estimate runs a method
// with one or more factors. Estimate copies these to the working uniquenesses, hands them to the
// routine of the method and derives the communalities from the loadings. The inverse of S is
// computed on first need and shared by the priors, the methods and the objective functions.
// Failures travel as the pending error, which makes later steps return early.
constexpr double kEpsilon = 2.220446049250313e-16;

bool AllocateVector(RealVector& v, int n, double fill) {
    if (!v.Allocate(n)) return false;
    v.Fill(fill);
    return true;
}

}  // namespace

// On an error the object is left half built with the error pending, and Estimate then returns
// kFactorError. The results start as NA, so a value that was never computed can be told from a
// zero.
FactorEstimator::FactorEstimator(const PackedSymMatrix& s, double observationCount, const PackedSymMatrix* pairwise)
    : observations(observationCount) {
    if (ErrorPending()) return;
    covariance = s.Clone();
    if (pairwise && pairwise->order >= 1) pairwiseCounts = pairwise->Clone();
    if (ErrorPending()) return;
    const int p = covariance.order;
    // Missing values are refused before the eigenvalue decomposition sees the matrix.
    if (covariance.HasNA()) {
        SetErrorWithChars(kErrorMissingValue, "", "in matrix used in main factor analysis procedure");
        return;
    }
    if (!eigen.FromSymmetric(covariance, nullptr, nullptr, nullptr)) return;
    if (!AllocateVector(variances, p, NA)) return;
    double deviation = 0;
    for (int i = 0; i < p; ++i) {
        variances[i] = *covariance.At(i, i);
        deviation += (variances[i] - 1) * (variances[i] - 1);
    }
    // The test is exact: a single variance of 1 + 1e-10 already makes the input count as a
    // covariance matrix.
    isCorrelation = deviation == 0;
    if (!AllocateVector(initialUniqueness, p, NA) || !AllocateVector(initialCommunality, p, NA) ||
        !AllocateVector(uniqueness, p, NA) || !AllocateVector(communality, p, NA) || !loadings.Allocate(p, p))
        return;
    loadings.Fill(NA);
}

// Inverts a copy of S by pivoted Cholesky and falls back to a generalized inverse when the
// factorisation fails or the reciprocal condition number is no larger than machine epsilon. The
// result is kept, so later calls return at once.
void FactorEstimator::EnsureInverse() {
    if (inverseReady || ErrorPending()) return;
    const int p = Order();
    inverse = covariance.Clone();
    IntVector pivots;
    if (ErrorPending() || !pivots.Allocate(std::max(p, 1))) return;
    double rcond = 0;
    const int failed = PivotedCholesky(inverse, pivots, &rcond);
    if (failed != 0 || rcond <= kEpsilon) {
        // The generalized inverse over the eigenvalues of S that are not
        // negligible against the largest.
        RealMatrix z;
        if (!z.Allocate(p, p)) return;
        SymPseudoInverseInto(inverse, covariance, z, kEpsilon);
        if (ErrorPending()) return;
        // Estimate reads this flag to refuse ML and GLS, while the priors and the zero-factor
        // model use the generalized inverse as it is.
        generalizedInverse = true;
    } else {
        inverse.InvertLeadingUnpivot(pivots, p);
    }
    // Set only after success, so an inverse left incomplete by an error is never taken for a
    // finished one.
    inverseReady = true;
}

// The cases fill only the initial uniquenesses; the code after the switch derives the
// communalities and the starting point from them. An unknown prior returns without changing
// anything.
void FactorEstimator::SetPriors(int prior, double fraction) {
    if (ErrorPending()) return;
    const int p = Order();
    switch (prior) {
        case kPriorSMC:
            EnsureInverse();
            if (ErrorPending()) return;
            // The reciprocal of the inverse's diagonal is the variance a variable does not share
            // with the others. Two variables correlated 0.6 have 1.5625 there, so the uniqueness
            // is 0.64 and the communality 0.36.
            for (int i = 0; i < p; ++i) initialUniqueness[i] = 1.0 / *inverse.At(i, i);
            break;
        case kPriorMax:
            // The largest absolute covariance with another variable becomes the communality. With
            // variance 1 and largest covariance 0.7 the uniqueness is 0.3. For covariance input it
            // can turn negative: variance 1 and covariance 2 give -1.
            for (int i = 0; i < p; ++i) {
                double largest = 0;
                for (int j = 0; j < p; ++j)
                    if (j != i) largest = std::max(largest, std::fabs(covariance(i, j)));
                initialUniqueness[i] = variances[i] - largest;
            }
            break;
        case kPriorFraction:
            if (IsMissing(fraction) || fraction < 0 || fraction > 1) {
                SetErrorWithChars(kErrorMustBeBetweenZeroAndOne, "User-specified fractions for initial communalities",
                                  "");
                return;
            }
            // The fraction is the communality's share of the variance: 0.6 of a variance of 2
            // leaves a uniqueness of 0.8 and a communality of 1.2.
            for (int i = 0; i < p; ++i) initialUniqueness[i] = (1 - fraction) * variances[i];
            break;
        case kPriorRandom:
            // Draws one uniform number per variable from the current generator, so these priors
            // depend on its state and move it on.
            for (int i = 0; i < p; ++i) initialUniqueness[i] = variances[i] - CurrentRndGen().Uniform() * variances[i];
            break;
        default: return;
    }
    for (int i = 0; i < p; ++i) initialCommunality[i] = variances[i] - initialUniqueness[i];
    uniqueness.CopyFrom(initialUniqueness);
}

// Takes one uniqueness per variable, each between 0 and the variance, bounds included. The checks
// finish before the first value is stored, so a refused vector leaves the earlier priors in place.
void FactorEstimator::SetUserUniquenesses(const RealVector& values) {
    if (ErrorPending()) return;
    const int p = Order();
    if (values.length != p) {
        SetErrorWithChars(kErrorSizeMismatch, "", "in user-specified initial uniqunesses");
        return;
    }
    for (int i = 0; i < p; ++i)
        if (IsMissing(values[i]) || values[i] < 0 || values[i] > variances[i]) {
            SetErrorWithChars(kErrorUniquenessOutOfRange, "", "in user-specified initial uniquenesses");
            return;
        }
    for (int i = 0; i < p; ++i) {
        initialUniqueness[i] = values[i];
        initialCommunality[i] = variances[i] - values[i];
    }
    uniqueness.CopyFrom(initialUniqueness);
}

// Takes the initial uniquenesses from the PACE routine for m factors. At least 2m + 1 variables
// are needed, so two factors need five.
void FactorEstimator::SetPacePriors(int m) {
    if (ErrorPending()) return;
    const int p = Order();
    if (p < 2 * m + 1) {
        SetErrorWithChars(kErrorTooManyFactors, "", "for the PACE method");
        return;
    }
    if (!PaceUniquenesses(initialUniqueness, covariance, m)) {
        // The general message is set only if the routine has not raised a more specific error
        // itself.
        if (!ErrorPending()) SetError(kErrorPaceNoCovariance);
        return;
    }
    // If the largest absolute value exceeds 1, the whole vector is divided by it, which keeps the
    // ratios: 0.5 and 2 become 0.25 and 1.
    double largest = 0;
    for (int i = 0; i < p; ++i) largest = std::max(largest, std::fabs(initialUniqueness[i]));
    if (largest > 1)
        for (int i = 0; i < p; ++i) initialUniqueness[i] /= largest;
    for (int i = 0; i < p; ++i) initialCommunality[i] = variances[i] - initialUniqueness[i];
    uniqueness.CopyFrom(initialUniqueness);
}

// Assigns the full variance to the common part for PACE and PC and ignores other methods. For PC
// it has to run before Estimate, which treats PF and PC alike and would otherwise start from
// whatever priors are stored.
void FactorEstimator::SetFullVariancePriors(int methodCode) {
    if (ErrorPending() || (methodCode != kFactorPACE && methodCode != kFactorPC)) return;
    initialUniqueness.Fill(0);
    initialCommunality.CopyFrom(variances);
    uniqueness.Fill(0);
}

// Runs one method with m factors and returns converged, not converged or error. The criterion and
// iteration pointers may be null as far as this function writes them itself.
int FactorEstimator::Estimate(int m, int methodCode, bool rescale, int heywood, double tolerance, int iterationLimit,
                              double* objective, double* criterion, int* iterations, RealVector* rowAdjustment) {
    if (ErrorPending()) return kFactorError;
    method = methodCode;
    factorCount = m;
    const int p = Order();
    // Without factors there is nothing to iterate, so the closed-form model is used, with zero
    // iterations and no criterion. The method must already be stored, because EstimateZeroFactors
    // chooses by it.
    if (m == 0) {
        if (criterion) *criterion = NA;
        if (iterations) *iterations = 0;
        EstimateZeroFactors(objective);
        return ErrorPending() ? kFactorError : kFactorConverged;
    }
    if (methodCode != kFactorPF && methodCode != kFactorPC) {
        // Degrees of freedom of the model: p = 5 and m = 2 give (9 - 7) / 2 = 1, p = 6 and m = 3
        // give 0 and still pass, p = 5 and m = 3 give -2 and are refused. The numerator is always
        // even, so the division is exact.
        const int df = ((p - m) * (p - m) - p - m) / 2;
        if (((p - m) * (p - m) - p - m) < 0 || df < 0) {
            SetErrorWithChars(kErrorTooManyFactors, "",
                              "(the factor model is under-identified; there is no unique maximum)");
            return kFactorError;
        }
    }
    // Starting from the priors again lets the object be estimated repeatedly without one run
    // beginning at the result of the last.
    uniqueness.CopyFrom(initialUniqueness);
    if (iterations) *iterations = 1;
    if (criterion) *criterion = NA;
    int status = kFactorError;
    switch (methodCode) {
        case kFactorML:
        case kFactorGLS: {
            EnsureInverse();
            if (ErrorPending()) return kFactorError;
            if (generalizedInverse) {
                SetErrorWithChars(kErrorNearSingular, "",
                                  methodCode == kFactorML
                                      ? "(covariance matrix must be of full rank for ML estimation)"
                                      : "(covariance matrix must be of full rank for GLS estimation)");
                return kFactorError;
            }
            // The minimiser gets copies, so covariance and the cached inverse stay intact for
            // later calls.
            PackedSymMatrix sCopy = covariance.Clone(), wCopy = inverse.Clone();
            if (ErrorPending()) return kFactorError;
            status = MinimizeDiscrepancy(uniqueness, loadings, sCopy, wCopy, m, methodCode, rescale, tolerance,
                                         iterationLimit, objective, criterion, iterations, rowAdjustment)
                         ? kFactorConverged
                         : kFactorNotConverged;
            break;
        }
        case kFactorULS: {
            // ULS does not use the inverse, so a singular S is accepted here; the second matrix is
            // only allocated, not filled.
            PackedSymMatrix sCopy = covariance.Clone(), work;
            if (ErrorPending() || !work.Allocate(p)) return kFactorError;
            status = MinimizeDiscrepancy(uniqueness, loadings, sCopy, work, m, methodCode, rescale, tolerance,
                                         iterationLimit, objective, criterion, iterations, rowAdjustment)
                         ? kFactorConverged
                         : kFactorNotConverged;
            break;
        }
        case kFactorPF:
        case kFactorPC:
            PrincipalFactorStep(uniqueness, loadings, covariance, m, objective);
            status = kFactorConverged;
            break;
        case kFactorIPF:
            status = IteratePrincipalFactors(uniqueness, loadings, covariance, m, heywood, tolerance, iterationLimit,
                                             objective, criterion, iterations);
            break;
        case kFactorPACE: {
            // Stricter than the degrees-of-freedom test above: p = 6 with m = 3 passes that one
            // and is refused here.
            if (p < 2 * m + 1) {
                SetErrorWithChars(kErrorTooManyFactors, "", "for the PACE method");
                return kFactorError;
            }
            const bool ok = EstimatePace(uniqueness, loadings, covariance, m, rescale, rowAdjustment);
            if (!ok && !ErrorPending()) SetError(kErrorPaceNoCovariance);
            // PACE replaces the stored priors by zero uniqueness and full communality, even when
            // it fails. Another method run afterwards on this object needs its priors set again.
            initialUniqueness.Fill(0);
            initialCommunality.CopyFrom(variances);
            status = ok ? kFactorConverged : kFactorNotConverged;
            break;
        }
        default: return kFactorError;
    }
    if (!ErrorPending()) {
        // A communality is the sum of squared loadings over the m estimated columns. The loadings
        // matrix is p by p, so the remaining columns have to be kept out.
        RealVector sums = NewRowSumsOfSquares(loadings.ColumnSlice(IndexRange(0, m - 1)));
        if (!ErrorPending()) communality.CopyFrom(sums);
    }
    // A pending error overrides the status the method reported.
    return ErrorPending() ? kFactorError : status;
}

// Fits a model in which the variables are uncorrelated. The uniquenesses equal the variances,
// except for GLS, which solves for them. The objective is computed only if asked for, so ML needs
// the inverse only then.
void FactorEstimator::EstimateZeroFactors(double* objective) {
    if (ErrorPending()) return;
    const int p = Order();
    double f = NA;
    if (method == kFactorGLS) {
        EnsureInverse();
        if (ErrorPending()) return;
        f = GLSIndependenceModel(uniqueness, inverse);
    } else {
        uniqueness.CopyFrom(variances);
    }
    if (objective) {
        switch (method) {
            case kFactorML:
                EnsureInverse();
                if (ErrorPending()) return;
                f = MLObjective(uniqueness, inverse, 0, p);
                break;
            // The value was already computed together with the uniquenesses above.
            case kFactorGLS: break;
            case kFactorULS:
            case kFactorPF:
            case kFactorIPF:
            case kFactorPC: {
                PackedSymMatrix sigma;
                if (!sigma.Allocate(p)) return;
                sigma.Fill(0);
                // Sigma matches S on the diagonal, so only covariances contribute to the
                // objective: a single covariance of 0.5 gives 0.5 * 2 * 0.25 = 0.25.
                for (int i = 0; i < p; ++i) *sigma.At(i, i) = uniqueness[i];
                f = ULSObjective(sigma, covariance);
                break;
            }
            default: f = NA;
        }
        *objective = f;
    }
    loadings.Fill(0);
    communality.Fill(0);
}

// Sums log e + 1/e - 1 over positions a to b - 1 of the ascending eigenvalues of M scaled on both
// sides by the roots of psi. A term is zero at e = 1 and positive elsewhere, 0.307 at e = 0.5. The
// eigenvalues in the range must be positive. The matrix m is overwritten, while e and v return the
// reordered decomposition.
double MLEigenDiscrepancy(const RealVector& psi, PackedSymMatrix& m, RealVector& e, RealMatrix& v, int a, int b) {
    if (ErrorPending()) return NA;
    const int p = m.order;
    for (int j = 0; j < p; ++j)
        for (int i = j; i < p; ++i) *m.At(i, j) *= std::sqrt(psi[i] * psi[j]);
    if (SymEigen(e, v, m, 1) != 0) {
        SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
        return NA;
    }
    // Ascending order, columns with them.
    for (int k = 0; k < p / 2; ++k) std::swap(e[k], e[p - 1 - k]);
    // The vectors must be reversed along with the eigenvalues, or column k would no longer belong
    // to e[k].
    v.ReverseColumns();
    double sum = 0;
    for (int k = a; k < b; ++k) sum += std::log(e[k]) + 1.0 / e[k];
    return sum - (b - a);
}

// Evaluates the same sum on a copy with temporary storage, for callers that need m unchanged. With
// the inverse of a 0.6 correlation matrix, unit psi and the full range it gives -log(0.64) =
// 0.446.
double MLObjective(const RealVector& psi, const PackedSymMatrix& m, int a, int b) {
    if (ErrorPending()) return NA;
    PackedSymMatrix copy = m.Clone();
    RealVector e;
    RealMatrix v;
    if (ErrorPending() || !e.Allocate(m.order) || !v.Allocate(m.order, m.order)) return NA;
    return MLEigenDiscrepancy(psi, copy, e, v, a, b);
}

double ULSObjective(const PackedSymMatrix& sigma, const PackedSymMatrix& s) {
    const int p = s.order;
    double sum = 0;
    for (int j = 0; j < p; ++j)
        for (int i = j; i < p; ++i) {
            const double d = *sigma.At(i, j) - *s.At(i, j);
            // Only the lower triangle is visited, so an off-diagonal difference counts twice to
            // stand for its mirror image.
            sum += i == j ? d * d : 2 * d * d;
        }
    return 0.5 * sum;
}

// Minimises half the trace of (I - W Psi) squared over a diagonal Psi. Setting the derivatives to
// zero gives a linear system whose matrix holds the squared entries of W and whose right side is
// the diagonal of W. A diagonal W of 2 and 4 gives psi 0.5 and 0.25 and an objective of 0.
double GLSIndependenceModel(RealVector& psi, const PackedSymMatrix& w) {
    if (ErrorPending()) return NA;
    const int p = w.order;
    PackedSymMatrix squares = w.Clone();
    if (ErrorPending()) return NA;
    for (int j = 0; j < p; ++j)
        for (int i = j; i < p; ++i) *squares.At(i, j) *= *w.At(i, j);
    PackedSymMatrix factor = PackedCholeskyOrError(squares, 1e-12);
    if (ErrorPending()) return NA;
    // The vector psi first holds the right side and is then solved in place, so what the caller
    // had in it is lost.
    for (int i = 0; i < p; ++i) psi[i] = *w.At(i, i);
    // Forward and back substitution with the lower factor.
    for (int i = 0; i < p; ++i) {
        double x = psi[i];
        for (int k = 0; k < i; ++k) x -= *factor.At(i, k) * psi[k];
        psi[i] = x / *factor.At(i, i);
    }
    // Runs from the last row up, since row i needs the finished values below it. The indices are
    // swapped to read the lower factor as its transpose.
    for (int i = p - 1; i >= 0; --i) {
        double x = psi[i];
        for (int k = i + 1; k < p; ++k) x -= *factor.At(k, i) * psi[k];
        psi[i] = x / *factor.At(i, i);
    }
    // The trace is built from the squared diagonal of I - W Psi plus, for each pair, twice w_ij
    // squared times both psi values. For two variables correlated 0.6, psi is 0.471 and the result
    // 0.265.
    double sum = 0;
    for (int i = 0; i < p; ++i) {
        const double d = 1 - *w.At(i, i) * psi[i];
        sum += d * d;
        for (int j = 0; j < i; ++j) sum += 2 * *w.At(i, j) * *w.At(i, j) * psi[i] * psi[j];
    }
    return 0.5 * sum;
}
