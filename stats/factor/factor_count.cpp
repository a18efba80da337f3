// The rules that choose the number of factors from the eigenvalues of S:
// Kaiser-Guttman, minimum eigenvalue, fraction of the total variance,
// Velicer's minimum average partial, broken stick, the standard-error scree,
// parallel analysis against simulated normal data, and a user count.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/text/current_error.h"
#include "matrix/dense/decompositions.h"
#include "matrix/dense/lapack_blas.h"
#include "numerics/random/rnd_gen.h"
#include "stats/factor/factor_estimator.h"

namespace {

// Turns a set of eigenvalues into a number of factors. SelectFactorCount, at the end, clears the
// caller's output vector, takes the eigenvalues the estimator stored at construction and passes
// them, or a matrix built from its covariance, to the helper for the chosen rule. The helpers read
// eigenvalues as ordered largest first and count from the front, and -1 is their answer while an
// error is pending. Reference values such as simulated means or average partials go out through
// Output, which drops them when no vector was given or the index lies past its end.
void Output(RealVector* output, int k, double value) {
    if (output && k < output->length) (*output)[k] = value;
}

// R: off-diagonal s_ij / (|s_ii| |s_jj|)^1/2, the diagonal the sign of s_ii,
// NA for a zero or missing variance.
PackedSymMatrix ToCorrelation(const PackedSymMatrix& s) {
    // Only the lower triangle is walked. With variances 4 and 9 and covariance 3 the entry becomes
    // 3 / sqrt(36) = 0.5. Absolute values keep the root real when a residual matrix has a negative
    // diagonal.
    PackedSymMatrix r = s.Clone();
    const int p = s.order;
    for (int j = 0; j < p; ++j)
        for (int i = j; i < p; ++i) {
            const double a = std::fabs(*s.At(i, i)), b = std::fabs(*s.At(j, j));
            // This test comes before the divisions, so a zero variance marks its whole row and
            // column NA instead of dividing by zero.
            if (a == 0 || b == 0 || IsMissing(a) || IsMissing(b)) *r.At(i, j) = NA;
            else if (i == j) *r.At(i, j) = *s.At(i, i) > 0 ? 1 : -1;
            else *r.At(i, j) = *s.At(i, j) / std::sqrt(a * b);
        }
    return r;
}

// 2 (sum_{i >= j} c_ij^2 - p) / (p (p - 1)) of a correlation matrix.
double MeanSquaredOffDiagonal(const PackedSymMatrix& c) {
    // The diagonal entries are 1 or -1, so their squares add up to p, and subtracting p leaves the
    // off-diagonal part. For p = 3 with correlations 0.5, 0.5 and 0 the sum is 3.5 and the result
    // 2 * 0.5 / 6 = 0.167. The order must be at least 2, or the divisor is zero.
    const int p = c.order;
    double sum = 0;
    for (int j = 0; j < p; ++j)
        for (int i = j; i < p; ++i) sum += *c.At(i, j) * *c.At(i, j);
    return 2 * (sum - p) / (static_cast<double>(p) * (p - 1));
}

}  // namespace

// Counts from the front and stops at the first value that is missing or below the threshold. A
// missing threshold stands for the mean eigenvalue: 2.1, 0.6 and 0.3 have mean 1, which gives 1. A
// value equal to the threshold is counted, and the count is 0 when even the first falls short.
int CountLeadingAtLeast(const std::vector<double>& e, double threshold) {
    if (ErrorPending()) return -1;
    if (IsMissing(threshold)) {
        double sum = 0;
        for (double x : e) sum += x;
        threshold = e.empty() ? 0 : sum / static_cast<double>(e.size());
    }
    int count = 0;
    while (count < static_cast<int>(e.size()) && !IsMissing(e[static_cast<size_t>(count)]) &&
           e[static_cast<size_t>(count)] >= threshold)
        ++count;
    return count;
}

// Adds eigenvalues until they reach the wanted share of their sum. For 2, 0.6 and 0.4 with
// fraction 0.8 the target is 2.4; the partial sums 2 and 2.6 give 2 factors. A fraction of zero or
// less still gives one factor, and one that is never reached gives p.
int CountForVarianceFraction(const std::vector<double>& e, double fraction) {
    if (ErrorPending()) return -1;
    double total = 0;
    for (double x : e) total += x;
    double partial = 0;
    const int p = static_cast<int>(e.size());
    if (fraction <= 0 && p > 0) return 1;
    for (int k = 0; k < p; ++k) {
        partial += e[static_cast<size_t>(k)];
        // A missing partial sum can't be compared with the target, so the count ends at the
        // position where it turned missing.
        if (IsMissing(partial)) return k + 1;
        if (partial >= fraction * total) return k + 1;
    }
    return p;
}

// The expected shares of the broken-stick model, b_k = (1/n) sum_{j>k} 1/j;
// the count is the number of leading shares above their expected value.
int BrokenStickCount(const std::vector<double>& shares, RealVector* output) {
    // For three shares the expected values are 0.611, 0.278 and 0.111; observed shares of 0.7, 0.2
    // and 0.1 give 1, because the second already falls short. The comparison is strict, so a share
    // equal to its expected value ends the count.
    if (ErrorPending()) return -1;
    const int n = static_cast<int>(shares.size());
    std::vector<double> b(static_cast<size_t>(n), 0.0);
    for (int k = 0; k < n; ++k) {
        for (int j = k + 1; j <= n; ++j) b[static_cast<size_t>(k)] += 1.0 / j;
        b[static_cast<size_t>(k)] /= n;
        Output(output, k, b[static_cast<size_t>(k)]);
    }
    int count = 0;
    while (count < n && shares[static_cast<size_t>(count)] > b[static_cast<size_t>(count)]) ++count;
    return count;
}

// Removes principal components from R one at a time and returns the number removed at which the
// mean squared partial correlation is smallest. Zero is a possible answer, since R itself is the
// first candidate; at most p - 1 components are removed. Fewer than two variables have no
// off-diagonal entry to average and give 0.
int MinimumAveragePartial(const PackedSymMatrix& r, RealVector* output) {
    if (ErrorPending()) return -1;
    const int p = r.order;
    if (p < 2) return 0;
    // The decomposition gets its own copy, because r is still needed for the first candidate value
    // and as the start of the residual matrix.
    PackedSymMatrix work = r.Clone();
    RealVector lambda;
    RealMatrix v;
    if (ErrorPending() || !lambda.Allocate(p) || !v.Allocate(p, p)) return -1;
    if (SymEigen(lambda, v, work, 1) != 0) {
        SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
        return -1;
    }
    int best = 0;
    double bestValue = MeanSquaredOffDiagonal(r);
    Output(output, 0, bestValue);
    PackedSymMatrix c = r.Clone();
    for (int k = 1; k < p; ++k) {
        // C = R - A_k A_k', A_k the first k eigenvectors times lambda^1/2.
        const double scale = std::max(lambda[k - 1], 0.0);
        // The matrix c carries over between passes, so only component k - 1 is subtracted here;
        // the earlier ones are already gone. A negative eigenvalue is clamped to zero and removes
        // nothing.
        for (int j = 0; j < p; ++j)
            for (int i = j; i < p; ++i) *c.At(i, j) -= v(i, k - 1) * v(j, k - 1) * scale;
        // The rescaling goes to a new matrix. Were c itself rescaled, the next subtraction would
        // no longer be taken from R.
        const double value = MeanSquaredOffDiagonal(ToCorrelation(c));
        Output(output, k, value);
        // The strict comparison keeps the smaller number of factors on a tie.
        if (value < bestValue) {
            bestValue = value;
            best = k;
        }
    }
    return best;
}

// Fits a straight line to the eigenvalues from position i to the end and returns the first i whose
// residual standard error is at most 1/p. For 2.5, 0.6, 0.5 and 0.4 the line through all four has
// error 0.70, above 0.25; the last three lie on a line, so the answer is 1.
int StandardErrorScree(const std::vector<double>& e, RealVector* se, RealVector* slope) {
    if (ErrorPending()) return -1;
    const int p = static_cast<int>(e.size());
    if (p < 3) return 0;
    int result = -1;
    // The last start leaves three points, the fewest for which the divisor l - 2 below is
    // positive.
    for (int i = 0; i <= p - 3; ++i) {
        const int l = p - i;
        double a = 0, c = 0;
        for (int x = 1; x <= l; ++x) {
            a += e[static_cast<size_t>(i + x - 1)];
            c += x * e[static_cast<size_t>(i + x - 1)];
        }
        // Closed-form least squares on x = 1..l, from the sum a and the x-weighted sum c. The tail
        // 3, 2, 1 has a = 6 and c = 10, hence slope -1 and intercept 4.
        const double beta = 6 * (2 * c / (l + 1) - a) / (static_cast<double>(l - 1) * l);
        const double alpha = 2 * ((2.0 * l + 1) * a - 3 * c) / (static_cast<double>(l - 1) * l);
        double ss = 0;
        for (int x = 1; x <= l; ++x) {
            const double residual = e[static_cast<size_t>(i + x - 1)] - alpha - beta * x;
            ss += residual * residual;
        }
        const double error = std::sqrt(ss / (l - 2));
        Output(se, i, error);
        Output(slope, i, beta);
        // The loop goes on after the first hit, so that the errors and slopes of the later starts
        // are still put out.
        if (result < 0 && error <= 1.0 / p) result = i;
    }
    return result < 0 ? p - 2 : result;
}

// Compares the observed eigenvalues with those of simulated normal data of the same size. The
// reference at each position is the mean over the replications, or their quantile when one is
// given. The count ends at the first position where the reference is larger.
int ParallelAnalysis(const std::vector<double>& observed, const RealVector* variances, double n, double quantile,
                     bool correlation, bool dfCorrection, RndGen& generator, int replications, RealVector* output) {
    if (ErrorPending()) return -1;
    if (IsMissing(n) || n <= 0) {
        SetErrorWithChars(kErrorInvalidSpecification, "", "for parallel analysis - number of observations not specified");
        return -1;
    }
    const int p = static_cast<int>(observed.size());
    const int rows = static_cast<int>(n);
    const bool quantileMode = !IsMissing(quantile);
    if (replications < 1 || rows < 2) {
        SetErrorWithChars(kErrorInvalidSpecification, "", "for parallel analysis - number of observations not specified");
        return -1;
    }
    std::vector<double> means(static_cast<size_t>(p), 0.0);
    std::vector<std::vector<double>> draws;
    // A quantile needs the single draws, so they are stored by position and replication; the mean
    // needs only a running sum.
    if (quantileMode) draws.assign(static_cast<size_t>(p), std::vector<double>(static_cast<size_t>(replications)));
    RealMatrix data;
    PackedSymMatrix moments;
    RealVector lambda;
    std::vector<double> work(static_cast<size_t>(3 * p));
    if (!data.Allocate(rows, p) || !moments.Allocate(p) || !lambda.Allocate(p)) return -1;
    const double divisor = dfCorrection ? rows - 1 : rows;
    for (int r = 0; r < replications; ++r) {
        // Messages are pumped once per replication, and a nonzero answer abandons the run with -1.
        if (PumpMessages() != 0 || ErrorPending()) return -1;
        data.FillNormal(&generator);
        for (int j = 0; j < p; ++j) {
            RealVector column = data.Column(j);
            // Multiplying by the root of the variance gives the simulated column the scale of the
            // observed variable. Correlations do not depend on scale, so the step is skipped for
            // them.
            if (variances && !correlation) column.Scale(std::sqrt((*variances)[j]));
            const double mean = column.Sum() / rows;
            for (int i = 0; i < rows; ++i) column[i] -= mean;
        }
        // The moments have to be rebuilt in every replication, because dspev overwrites the packed
        // matrix it is given.
        PackedSymMatrix::CrossProductUpdate(moments, data, data, 1.0 / divisor, 0.0);
        if (correlation) {
            // The scale factors are taken before any entry changes; the loop below also rewrites
            // the diagonal they come from.
            std::vector<double> scale(static_cast<size_t>(p));
            for (int i = 0; i < p; ++i) scale[static_cast<size_t>(i)] = 1 / std::sqrt(*moments.At(i, i));
            for (int j = 0; j < p; ++j)
                for (int i = j; i < p; ++i)
                    *moments.At(i, j) *= scale[static_cast<size_t>(i)] * scale[static_cast<size_t>(j)];
        }
        // Eigenvalues only (ascending from LAPACK), the largest first.
        int info = 0;
        const int one = 1;
        dspev_("N", "L", &p, moments.data, lambda.data, nullptr, &one, work.data(), &info, 1, 1);
        if (info != 0) {
            SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
            return -1;
        }
        for (int j = 0; j < p; ++j) {
            const double value = lambda[p - 1 - j];
            if (quantileMode) draws[static_cast<size_t>(j)][static_cast<size_t>(r)] = value;
            else means[static_cast<size_t>(j)] += value / replications;
        }
    }
    std::vector<double> reference(static_cast<size_t>(p));
    for (int j = 0; j < p; ++j) {
        if (!quantileMode) {
            reference[static_cast<size_t>(j)] = means[static_cast<size_t>(j)];
            continue;
        }
        // The rankit definition: rank R q + 1/2, interpolated; NA outside.
        std::vector<double>& values = draws[static_cast<size_t>(j)];
        reference[static_cast<size_t>(j)] =
            QuantileOfDoubles(replications, values.data(), quantile, kQuantileRankit, false, nullptr);
    }
    for (int j = 0; j < p; ++j) Output(output, j, reference[static_cast<size_t>(j)]);
    // A tie still counts. Observed 2.5, 1.1, 0.4 against 1.3, 1.2, 0.9 returns 1.
    for (int j = 0; j < p; ++j)
        if (reference[static_cast<size_t>(j)] > observed[static_cast<size_t>(j)]) return j;
    return p;
}

int FactorEstimator::SelectFactorCount(int rule, RealVector* output, double value, bool dfCorrection,
                                       int replications, int generatorType, long long seed, bool unreduced) {
    // Entries that the chosen rule does not write stay NA.
    if (output) output->Fill(NA);
    if (ErrorPending()) return -1;
    const int p = Order();
    const std::vector<double>& lambda = eigen.eigenvalues;
    switch (rule) {
        case kCountKaiser: return CountLeadingAtLeast(lambda, NA);
        case kCountMinEigen: return CountLeadingAtLeast(lambda, value);
        case kCountVarFrac: return CountForVarianceFraction(lambda, value);
        case kCountMAP: {
            // Velicer's test is defined on the correlation matrix: covariance
            // and correlation input give one count.
            EnsureInverse();
            if (ErrorPending()) return -1;
            return MinimumAveragePartial(ToCorrelation(covariance), output);
        }
        case kCountBrokenStick: {
            double total = 0;
            for (double x : lambda) total += x;
            std::vector<double> shares;
            for (double x : lambda) shares.push_back(x / total);
            return BrokenStickCount(shares, output);
        }
        case kCountParallelMean:
        case kCountParallelQuantile: {
            double n = observations;
            // Without an overall number of observations the smallest pairwise count is used:
            // counts of 98, 95 and 90 give 90. If there are no pairwise counts either, n stays
            // missing and ParallelAnalysis reports it.
            if (IsMissing(n) && pairwiseCounts.order >= 1) {
                n = *pairwiseCounts.At(0, 0);
                for (int j = 0; j < pairwiseCounts.order; ++j)
                    for (int i = j; i < pairwiseCounts.order; ++i) n = std::min(n, *pairwiseCounts.At(i, j));
            }
            // The draws come from a generator of their own: the user's
            // current generator is left where it was.
            std::unique_ptr<RndGen> generator(CreateRndGen(generatorType));
            if (!generator) generator.reset(CreateRndGen(kRndGenMTwister02));
            // A negative seed asks for a random one. Others keep their low 32 bits, so 2^32 + 5
            // seeds like 5.
            generator->Seed(static_cast<uint32_t>(seed < 0 ? MakeRandomSeed() : static_cast<uint64_t>(seed)));
            std::vector<double> observed = lambda;
            if (!unreduced) {
                PackedSymMatrix reduced = covariance.Clone();
                if (ErrorPending()) return -1;
                // The reduced matrix has the initial communalities on its diagonal. The
                // constructor leaves these NA, so priors must have been set before this branch is
                // used.
                for (int i = 0; i < p; ++i) *reduced.At(i, i) = initialCommunality[i];
                EigenResults reducedEigen;
                if (!reducedEigen.FromSymmetric(reduced, nullptr, nullptr, nullptr)) return -1;
                observed = reducedEigen.eigenvalues;
            }
            return ParallelAnalysis(observed, isCorrelation ? nullptr : &variances, n,
                                    rule == kCountParallelQuantile ? value : NA, isCorrelation, dfCorrection,
                                    *generator, replications, output);
        }
        case kCountScree: return StandardErrorScree(lambda, nullptr, nullptr);
        case kCountUser: {
            if (IsMissing(value)) {
                SetErrorWithChars(kErrorIllegalSpecification, "", "for the user-specified number of factors.");
                return -1;
            }
            // Rounds down and limits the result to 0..p: with p = 8, 3.8 gives 3, -0.5 gives 0 and
            // 12 gives 8. The comparison with p is made before the cast, so a huge value can't
            // overflow the int.
            const double t = std::floor(value);
            if (t < 0) return 0;
            return t >= p ? p : static_cast<int>(t);
        }
        default: return 0;
    }
}
