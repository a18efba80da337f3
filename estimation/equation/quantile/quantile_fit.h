// One quantile's fit of a quantile regression: the gathered problem, the
// bandwidth rules, the solve, the residuals, the sparsity estimates and the
// sandwich moment matrix, and the ordinary and sandwich covariances. The
// estimation command, the quantile process and the bootstrap share them.
#pragma once

#include <string>
#include <vector>

// The data of one estimation over its n sample observations: y, the k
// regressors column-major (leading dimension n) and, for a weighted
// estimation, the weights (already divided by their mean). Rows are the
// sample observations in order; observation lists index these rows.
struct QregProblem {
    int n = 0, k = 0;
    std::vector<double> y, x, weights;
    double X(int i, int j) const { return x[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i)]; }
    double W(int i) const { return weights.empty() ? 1.0 : weights[static_cast<size_t>(i)]; }
};

// The resolved choices of the estimation (codes as the option record's).
struct QregSettings {
    int covariance = 1;        // 0 ordinary, 1 Huber sandwich, 2 bootstrap
    int sparsity = 1;          // 0 Siddiqui fitted, 1 kernel, 2 Siddiqui residuals
    int bandwidthMethod = 0;   // 0 Hall-Sheather, 1 Bofinger, 2 Chamberlain, 3 user
    double alpha = 0.05;
    double userBandwidth = 0.0;
    int kernel = 0;            // the kernel codes of numerics/kernels
    int quantileDefinition = 0;
    int iterationLimit = 500;
};

// Flags of a fit's numeric troubles (they never raise errors).
enum QregFlag {
    kQregSparsityBandwidth = 0x1,
    kQregSparsityError = 0x2,
    kQregSandwichBandwidth = 0x100,
    kQregSandwichError = 0x200,
    kQregSandwichSingular = 0x400,
    kQregSandwichInvalid = 0x800,
    kQregCrossings = 0x1000,
};

// One quantile's results. After Reset everything reads as not computed:
// NA coefficients, objective and sparsity, basis -1, status -99, rank -1,
// no flags; a failed solve never leaves an earlier quantile's values.
struct qreg_results {
    double tau = 0.0;
    std::vector<double> coefficients;
    std::vector<int> basis;      // rows of the basic observations; -1 unused
    double sparsity = 0.0;
    int status = -99;
    int rank = -1;
    double objective = 0.0;
    // k x k column-major: the sandwich moment matrix H, replaced by its
    // lower Cholesky factor; empty unless the sandwich was formed.
    std::vector<double> moment;
    int flags = 0;
    int crossings = 0;

    explicit qreg_results(int k = 0, double quantile = 0.0);
    void Reset();
    // The basis rows as a mask over n rows.
    std::vector<char> BasisMask(int n) const;
};

// The bandwidth of method 0-2 (Hall-Sheather, Bofinger, Chamberlain) for n
// observations at tau with size alpha; NA for any other method and 0 with
// an error pending.
double QuantileBandwidth(int method, double tau, int n, double alpha);
// The settings' bandwidth: the user's value for method 3.
double SettingsBandwidth(const QregSettings& settings, double tau, int n);

// Solves at tau over the rows of the list (all rows when it is null),
// gathered times their weights into contiguous storage, from the start in
// b. basis (k entries) receives the rows of the basic observations (-1
// beyond the rank). -99 at once with an error pending.
int QregLinearFit(std::vector<double>& b, const QregProblem& problem, const int* rows, int count, double tau,
                  int iterationLimit, bool trace, int* rank, double* objective, std::vector<int>* basis);

// e_i = w_i (y_i - x_i'b) at every row, exactly 0 at the basis rows.
void QregResiduals(std::vector<double>& e, const std::vector<double>& b, const QregProblem& problem,
                   const std::vector<int>& basis);

// One quantile's fit at results.tau from the start in results'
// coefficients (zeros when empty): the solve, the residuals, the sparsity
// and, for the sandwich covariance, the factored moment matrix. Numeric
// troubles set the record's flags. With showStatus the status bar follows
// the steps. An error pending on entry leaves the record reset.
void FitQuantile(qreg_results& results, std::vector<double>& residuals, const QregProblem& problem,
                 const QregSettings& settings, bool showStatus);

// J = sum of w_i^2 x_i x_i' (k x k column-major).
std::vector<double> WeightedCrossProducts(const QregProblem& problem);
// Lower Cholesky factor in place of a k x k column-major matrix: a pivot
// that keeps no more than the fraction tolerance of its diagonal, is not
// positive or is NaN fails (false).
bool CholeskyWithTolerance(std::vector<double>& a, int k, double tolerance);
// A^-1 B A^-1 with the Cholesky factor L of A (both k x k column-major).
std::vector<double> InverseSandwich(const std::vector<double>& factorA, const std::vector<double>& b,
                                    const std::vector<double>& factorC, int k);

// tau (1 - tau) s^2 J^-1. False with error 15 "Near singular matrix" (with
// "in computation of coefficient covariance matrix") and an NA matrix when
// J does not factor.
bool IidQregCovariance(std::vector<double>& v, const qreg_results& results, const QregProblem& problem);
// tau (1 - tau) H^-1 J H^-1 from the factored moment matrix; NA when a
// sandwich flag is set.
void SandwichQregCovariance(std::vector<double>& v, const qreg_results& results, const QregProblem& problem);

// The note lines of a fit: the solver status line, the bandwidth, crossing,
// sandwich and sparsity notes of its flags.
std::vector<std::string> QregStatusNotes(const qreg_results& results, int k);
