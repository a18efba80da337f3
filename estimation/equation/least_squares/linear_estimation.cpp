// Linear and two-stage least squares (the solve itself in
// least_squares_solve.cpp), the coefficient covariances and the regression
// statistics.
#include "estimation/equation/least_squares/linear_estimation.h"

#include <cmath>
#include <cstring>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/information_criteria.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/least_squares/least_squares_solve.h"
#include "matrix/dense/lapack_blas.h"
#include "numerics/sampling/test_statistic_probabilities.h"

namespace {

// 1 + ln(2 pi), the constant of the normal log likelihood.
constexpr double kLogLikelihoodConstant = 2.8378770664093453;

// Work matrices of a fit can be large (rows = observations): they come
// from the C heap, not the object allocator.
bool AllocateWork(RealMatrix& m, int rows, int columns) {
    return m.Allocate(rows, columns, CrtMatrixAllocator);
}

// out = columns [first, first + count) of source, each row times its weight.
bool WeightedColumns(RealMatrix& out, const DesignColumns& source, int first, int count, const RealVector& weights) {
    const int n = source.rows;
    if (!AllocateWork(out, n, count)) return false;
    for (int j = 0; j < count; ++j) {
        const double* from = source.Column(first + j);
        double* to = &out(0, j);
        if (weights.length == 0) {
            std::memcpy(to, from, sizeof(double) * static_cast<size_t>(n));
        } else {
            for (int i = 0; i < n; ++i) to[i] = from[i] * weights[i];
        }
    }
    return true;
}

// The Householder QR of a (m >= n) in place; tau receives the n factors.
bool HouseholderQR(RealMatrix& a, std::vector<double>& tau) {
    const int m = a.rows, n = a.columns, lda = a.ld;
    tau.assign(static_cast<size_t>(n > 0 ? n : 1), 0.0);
    int info = 0, query = -1;
    double size = 0.0;
    dgeqrf_(&m, &n, a.data, &lda, tau.data(), &size, &query, &info);
    int lwork = static_cast<int>(size);
    if (lwork < 1) lwork = n > 0 ? n : 1;
    std::vector<double> work(static_cast<size_t>(lwork));
    dgeqrf_(&m, &n, a.data, &lda, tau.data(), work.data(), &lwork, &info);
    if (info != 0) {
        SetError(kErrorInternal);
        return false;
    }
    return true;
}

// c := Q'c (letter "T") or Q c ("N") for the factor held in a and tau.
void ApplyQ(const RealMatrix& a, const std::vector<double>& tau, RealMatrix& c, const char* letter) {
    const int m = c.rows, n = c.columns, k = a.columns, lda = a.ld, ldc = c.ld;
    int info = 0, query = -1;
    double size = 0.0;
    dormqr_("L", letter, &m, &n, &k, a.data, &lda, tau.data(), c.data, &ldc, &size, &query, &info, 1, 1);
    int lwork = static_cast<int>(size);
    if (lwork < 1) lwork = n > 0 ? n : 1;
    std::vector<double> work(static_cast<size_t>(lwork));
    dormqr_("L", letter, &m, &n, &k, a.data, &lda, tau.data(), c.data, &ldc, work.data(), &lwork, &info, 1, 1);
}

std::vector<double> ColumnSumsOfSquares(const RealMatrix& a) {
    std::vector<double> sums(static_cast<size_t>(a.columns), 0.0);
    for (int j = 0; j < a.columns; ++j) {
        const double* column = &a(0, j);
        double s = 0.0;
        for (int i = 0; i < a.rows; ++i) s += column[i] * column[i];
        sums[static_cast<size_t>(j)] = s;
    }
    return sums;
}

// The first column whose pivot R_jj^2 is NA, not positive or not above
// tolerance times the column's sum of squares before factoring; -1 when
// every pivot passes.
int FirstFailedPivot(const RealMatrix& factored, const std::vector<double>& sumsOfSquares, double tolerance) {
    for (int j = 0; j < factored.columns; ++j) {
        const double pivot = factored(j, j) * factored(j, j);
        if (IsMissing(pivot) || !(pivot > 0.0) || !(pivot > tolerance * sumsOfSquares[static_cast<size_t>(j)]))
            return j;
    }
    return -1;
}

// Row of each observation over the span of the rows; -1 for observations
// not included. Consecutive rows need no map.
struct RowMap {
    bool consecutive = true;
    int firstObservation = 0;
    std::vector<int> rowOf;

    void Build(const std::vector<int>& observations) {
        consecutive = true;
        if (observations.empty()) return;
        for (size_t r = 1; r < observations.size(); ++r)
            if (observations[r] != observations[r - 1] + 1) consecutive = false;
        firstObservation = observations.front();
        if (consecutive) return;
        rowOf.assign(static_cast<size_t>(observations.back() - firstObservation + 1), -1);
        for (size_t r = 0; r < observations.size(); ++r)
            rowOf[static_cast<size_t>(observations[r] - firstObservation)] = static_cast<int>(r);
    }
    // The row of the observation lag observations before row r, -1 when it
    // is not included.
    int Lagged(const std::vector<int>& observations, int r, int lag) const {
        if (consecutive) return r - lag;
        const int target = observations[static_cast<size_t>(r)] - lag - firstObservation;
        return target < 0 ? -1 : rowOf[static_cast<size_t>(target)];
    }
};

// V := C S C, times n / (n - k) when n > k; C and S full k x k.
void Sandwich(const RealMatrix& bread, const RealMatrix& meat, int n, PackedSymMatrix& covariance) {
    const int k = bread.columns;
    RealMatrix middle, result;
    middle.Allocate(k, k, CrtMatrixAllocator);
    result.Allocate(k, k, CrtMatrixAllocator);
    const double one = 1.0, zero = 0.0;
    dgemm_("N", "N", &k, &k, &k, &one, meat.data, &meat.ld, bread.data, &bread.ld, &zero, middle.data, &middle.ld, 1, 1);
    dgemm_("N", "N", &k, &k, &k, &one, bread.data, &bread.ld, middle.data, &middle.ld, &zero, result.data, &result.ld, 1,
           1);
    const double scale = n > k ? static_cast<double>(n) / (n - k) : 1.0;
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i) *covariance.At(i, j) = 0.5 * (result(i, j) + result(j, i)) * scale;
}

// U = rows of regressor columns [first, first + k) of the matrix, row t
// times factor_t.
void ScoreRows(RealMatrix& scores, const DesignColumns& source, int first, int k, const std::vector<double>& factor) {
    AllocateWork(scores, source.rows, k);
    for (int j = 0; j < k; ++j) {
        const double* from = source.Column(first + j);
        double* to = &scores(0, j);
        for (int i = 0; i < source.rows; ++i) to[i] = from[i] * factor[static_cast<size_t>(i)];
    }
}

// White: S = sum of e_t^2 x_t x_t' over the rows of the estimation matrix.
void WhiteMeat(RealMatrix& meat, const RealMatrix& scores) {
    const int k = scores.columns, n = scores.rows;
    meat.Allocate(k, k, CrtMatrixAllocator);
    const double one = 1.0, zero = 0.0;
    dgemm_("T", "N", &k, &k, &n, &one, scores.data, &scores.ld, scores.data, &scores.ld, &zero, meat.data, &meat.ld, 1,
           1);
}

// Newey-West: S = G_0 + sum over j = 1..L of (1 - j/(L+1)) (G_j + G_j'),
// G_j = sum over rows t whose observation j before is included of
// u_t u_{t-j}'.
void NeweyWestMeat(RealMatrix& meat, const RealMatrix& scores, const std::vector<int>& observations, int lag) {
    const int k = scores.columns, n = scores.rows;
    meat.Allocate(k, k, CrtMatrixAllocator);
    WhiteMeat(meat, scores);
    RowMap map;
    map.Build(observations);
    RealMatrix gamma;
    gamma.Allocate(k, k, CrtMatrixAllocator);
    for (int j = 1; j <= lag && j < n; ++j) {
        const double weight = 1.0 - static_cast<double>(j) / (lag + 1);
        if (map.consecutive) {
            const int inner = n - j;
            const double one = 1.0, zero = 0.0;
            dgemm_("T", "N", &k, &k, &inner, &one, &scores(j, 0), &scores.ld, &scores(0, 0), &scores.ld, &zero,
                   gamma.data, &gamma.ld, 1, 1);
        } else {
            gamma.Fill(0.0);
            for (int t = 0; t < n; ++t) {
                const int s = map.Lagged(observations, t, j);
                if (s < 0) continue;
                for (int b = 0; b < k; ++b)
                    for (int a = 0; a < k; ++a) gamma(a, b) += scores(t, a) * scores(s, b);
            }
        }
        for (int b = 0; b < k; ++b)
            for (int a = 0; a < k; ++a) meat(a, b) += weight * (gamma(a, b) + gamma(b, a));
    }
}

// Instruments after removing collinear columns one at a time: the factor
// of the remaining columns in z, their original positions in kept.
bool FactorInstruments(const LinearFitData& data, RealMatrix& z, std::vector<double>& tau, std::vector<int>& kept,
                       std::vector<int>& dropped) {
    const int m = data.instruments.columns;
    kept.clear();
    for (int j = 0; j < m; ++j) kept.push_back(j);
    for (;;) {
        if (!AllocateWork(z, data.instruments.rows, static_cast<int>(kept.size()))) return false;
        for (size_t c = 0; c < kept.size(); ++c) {
            const double* from = &data.instruments(0, kept[c]);
            double* to = &z(0, static_cast<int>(c));
            for (int i = 0; i < z.rows; ++i) to[i] = data.weights.length ? from[i] * data.weights[i] : from[i];
        }
        const std::vector<double> sums = ColumnSumsOfSquares(z);
        if (!HouseholderQR(z, tau)) return false;
        const int failed = FirstFailedPivot(z, sums, kCollinearPivotTolerance);
        if (failed < 0) return true;
        dropped.push_back(kept[static_cast<size_t>(failed)]);
        kept.erase(kept.begin() + failed);
        if (kept.empty()) return true;
    }
}

}  // namespace

int NeweyWestLagTruncation(int n) {
    return static_cast<int>(4.0 * std::pow(n / 100.0, 0.2222222222222222));
}

bool EstimateLinearFit(const LinearFitData& data, LinearFit& fit) {
    if (ErrorPending()) return false;
    const DesignColumns z = data.Design();
    const int n = z.rows;
    const int k = z.Count() - 1;
    if (n < k) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    if (k <= 0) {
        SetError(kErrorNoCoefficients);
        return false;
    }
    const bool twoStage = data.instruments.columns > 0;

    // Two-stage least squares regresses w y on the fitted values of the
    // weighted regressors on the weighted instruments: the projected matrix
    // (w y, X^) is its design, without further weights.
    RealMatrix projected;
    if (twoStage) {
        RealMatrix factored;
        std::vector<double> zTau;
        std::vector<int> kept;
        fit.droppedInstruments.clear();
        if (!FactorInstruments(data, factored, zTau, kept, fit.droppedInstruments)) return false;
        if (static_cast<int>(kept.size()) < k) {
            SetError(kErrorOrderCondition);
            return false;
        }
        if (!WeightedColumns(projected, z, 0, k + 1, data.weights)) return false;
        // X^ = Q (first m rows of Q'X, the rest zero).
        RealMatrix regressors = projected.ColumnSlice(IndexRange(1, k));
        ApplyQ(factored, zTau, regressors, "T");
        for (int j = 0; j < k; ++j)
            for (int i = factored.columns; i < n; ++i) regressors(i, j) = 0.0;
        ApplyQ(factored, zTau, regressors, "N");
    }

    LeastSquaresProblem problem;
    const DesignColumns projectedColumns = DesignColumns::Of(projected);
    problem.design = twoStage ? &projectedColumns : &z;
    problem.weights = !twoStage && data.weights.length ? data.weights.data : nullptr;
    LeastSquaresSolution solution;
    if (!SolveLeastSquares(problem, solution)) return false;
    fit.coefficients = solution.coefficients;

    // Residuals with the regressors themselves.
    if (!fit.residuals.Allocate(n, CrtMatrixAllocator)) return false;
    if (solution.route == LeastSquaresRoute::kCholesky) {
        const double* y = z.Column(0);
        for (int i = 0; i < n; ++i) fit.residuals[i] = y[i];
        const int inc = 1;
        for (int j = 0; j < k; ++j) {
            const double minusB = -fit.coefficients[j];
            daxpy_(&n, &minusB, z.Column(j + 1), &inc, fit.residuals.data, &inc);
        }
    } else {
        // Ill-conditioned regressors often come with fitted values far
        // larger than the residuals (polynomials, levels): summed in
        // extended precision the residuals keep their own digits.
        std::vector<long double> e(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) e[static_cast<size_t>(i)] = z(i, 0);
        for (int j = 0; j < k; ++j) {
            const long double b = fit.coefficients[j];
            const double* x = z.Column(j + 1);
            for (int i = 0; i < n; ++i) e[static_cast<size_t>(i)] -= b * x[i];
        }
        for (int i = 0; i < n; ++i) fit.residuals[i] = static_cast<double>(e[static_cast<size_t>(i)]);
    }

    // Second-stage SSR: sum of (w y - X^ b)^2.
    double secondStage = NA;
    if (twoStage) {
        std::vector<double> fitted(static_cast<size_t>(n), 0.0);
        const double plusOne = 1.0, zero = 0.0;
        const int ld = projected.ld, inc = 1;
        dgemv_("N", &n, &k, &plusOne, &projected(0, 1), &ld, fit.coefficients.data, &inc, &zero, fitted.data(), &inc,
               1);
        secondStage = 0.0;
        for (int i = 0; i < n; ++i) {
            const double wy = z(i, 0) * (data.weights.length ? data.weights[i] : 1.0);
            const double d = wy - fitted[static_cast<size_t>(i)];
            secondStage += d * d;
        }
    }

    // Statistics: the (weighted) set, then the unweighted one.
    RegressionStatsInput input;
    input.dependent = z.Column(0);
    std::vector<double> dependent;
    if (!data.offset.empty()) {
        dependent.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            dependent[static_cast<size_t>(i)] = z(i, 0) + data.offset[static_cast<size_t>(i)];
        input.dependent = dependent.data();
    }
    input.residuals = fit.residuals.data;
    input.weights = data.weights.length ? data.weights.data : nullptr;
    input.observations = &data.observations;
    input.rows = n;
    input.coefficientCount = k;
    input.interceptIndex = data.interceptIndex;
    input.method = data.method;
    input.secondStageSSR = secondStage;
    fit.statistics.Clear();
    ComputeRegressionStats(fit.statistics, input);
    fit.statistics.SetStat(n, 18);
    fit.hasUnweighted = input.weights != nullptr;
    fit.unweightedStatistics.Clear();
    if (fit.hasUnweighted) {
        input.weights = nullptr;
        input.unweightedSet = true;
        ComputeRegressionStats(fit.unweightedStatistics, input);
    }

    // Covariance.
    const RealMatrix& bread = solution.inverse;
    if (!fit.covariance.Allocate(k, CrtMatrixAllocator)) return false;
    fit.notes.clear();
    if (data.covariance == CovarianceCode::kOrdinary) {
        const double s = fit.statistics.GetStat(4);
        const double s2 = s * s;
        for (int j = 0; j < k; ++j)
            for (int i = j; i < k; ++i) *fit.covariance.At(i, j) = bread(i, j) * s2;
        return true;
    }
    // The scores are the rows of the estimation matrix (the weighted
    // regressors, or the fitted ones) times the weighted residuals.
    std::vector<double> factor(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double w = data.weights.length ? data.weights[i] : 1.0;
        factor[static_cast<size_t>(i)] = fit.residuals[i] * (twoStage ? w : w * w);
    }
    RealMatrix scores, meat;
    ScoreRows(scores, twoStage ? projectedColumns : z, 1, k, factor);
    if (data.covariance == CovarianceCode::kWhite) {
        WhiteMeat(meat, scores);
        fit.notes.push_back("White Heteroskedasticity-Consistent Standard Errors & Covariance");
    } else {
        const int lag = NeweyWestLagTruncation(n);
        NeweyWestMeat(meat, scores, data.observations, lag);
        fit.notes.push_back("Newey-West HAC Standard Errors & Covariance (lag truncation=" + std::to_string(lag) + ")");
    }
    Sandwich(bread, meat, n, fit.covariance);
    return !ErrorPending();
}

void ComputeRegressionStats(SummaryStatList& list, const RegressionStatsInput& in) {
    const int n = in.rows, k = in.coefficientCount;
    const double dof = n - k;
    double values[kStatBasicCount];
    for (double& v : values) v = NA;

    // The weighted residuals; without weights the residuals themselves.
    std::vector<double> weighted;
    if (in.weights) {
        weighted.resize(static_cast<size_t>(n));
        for (int t = 0; t < n; ++t) weighted[static_cast<size_t>(t)] = in.weights[t] * in.residuals[t];
    }
    const double* e = in.weights ? weighted.data() : in.residuals;
    double ssr = 0.0;
    for (int t = 0; t < n; ++t) ssr += e[t] * e[t];
    values[15] = k;
    values[16] = n;
    values[6] = ssr;
    if (dof != 0) values[4] = std::sqrt(ssr / dof);

    // Moments of the dependent, or of w y with weights (two passes).
    double mean = 0.0;
    for (int t = 0; t < n; ++t) mean += (in.weights ? in.weights[t] : 1.0) * in.dependent[t];
    mean /= n;
    double squares = 0.0;
    for (int t = 0; t < n; ++t) {
        const double d = (in.weights ? in.weights[t] : 1.0) * in.dependent[t] - mean;
        squares += d * d;
    }
    values[1] = mean;
    if (n > 1) values[3] = std::sqrt(squares / (n - 1));
    double tss = squares;
    if (in.weights) {
        double sw2 = 0.0, sw2y = 0.0;
        for (int t = 0; t < n; ++t) {
            const double w = in.weights[t];
            sw2 += w * w;
            sw2y += w * w * in.dependent[t];
        }
        const double weightedMean = sw2y / sw2;
        tss = 0.0;
        for (int t = 0; t < n; ++t) {
            const double d = in.weights[t] * in.dependent[t] - weightedMean * in.weights[t];
            tss += d * d;
        }
    }
    const bool withF = !in.unweightedSet && k >= 2 && in.interceptIndex >= 0;
    if (n != 0 && !IsMissing(tss) && tss > 0) {
        values[0] = 1.0 - ssr / tss;
        if (dof != 0) values[2] = 1.0 - (n - 1) / dof * ssr / tss;
        for (int code : {0, 2})
            if (values[code] > -1e-15 && values[code] < 0) values[code] = 0.0;
    }
    if (!IsMissing(ssr) && ssr > 0) {
        double d = 0.0;
        int c = 1;
        for (int t = 1; t < n; ++t) {
            const bool adjacent = in.observations == nullptr || in.observations->empty() ||
                                  (*in.observations)[static_cast<size_t>(t)] ==
                                      (*in.observations)[static_cast<size_t>(t - 1)] + 1;
            if (!adjacent) continue;
            const double diff = e[t] - e[t - 1];
            d += diff * diff;
            ++c;
        }
        if (d != 0 && c != 0) values[11] = d * n / (c * ssr);
    }
    if (!in.unweightedSet) {
        values[17] = in.method == kMethodTSLS ? in.secondStageSSR : ssr;
        if (withF && !IsMissing(tss) && !IsMissing(values[17]) && dof != 0) {
            const double f = (tss - values[17]) * dof / ((k - 1) * ssr);
            if (!IsMissing(f) && f > 0) {
                values[10] = f;
                values[12] = FDistProb(f, k - 1, dof);
            }
        }
        if (ssr > 1e-22 && (in.method == kMethodLS || in.method == kMethodStepwise))
            values[8] = -n / 2.0 * (std::log(ssr / n) + kLogLikelihoodConstant);
        if (!IsMissing(values[8])) {
            values[5] = AkaikeCriterion(values[8], k, n);
            values[7] = SchwarzCriterion(values[8], k, n);
            values[9] = HannanQuinnCriterion(values[8], k, n);
        }
    }
    for (int code = 0; code < 18; ++code)
        if (!IsMissing(values[code])) list.SetStat(values[code], code);
}
