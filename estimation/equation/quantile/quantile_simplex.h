// The linear program of quantile regression: the Barrodale-Roberts simplex
// with multiple-vertex steps, the weighted selection it and the bootstrap
// rely on, and the check-function objective with its one-sided derivatives.
//
// The check function is rho_tau(u) = tau u for u >= 0 and (tau - 1) u for
// u < 0; the objective of coefficients b is sum rho_tau(y_i - x_i'b).
// Matrices are column-major with the observations as rows (leading
// dimension n). None of these routines tests for NA: the caller removes
// missing values first.
#pragma once

// Solver status codes.
enum QuantileSolverStatus {
    kQuantileUnique = 1,        // optimal and unique
    kQuantileNotUnique = 2,     // optimal; a dual value on its bound, or regressors dropped
    kQuantileRounding = 0,      // no admissible pivot row: possibly invalid through rounding
    kQuantileIterationLimit = -1,
    kQuantileBreak = -2,        // user break; error 1 stays pending
    kQuantileNotRun = -99,      // an error was pending
};

// Minimises the objective over b by the simplex of Barrodale and Roberts
// as adapted to regression quantiles, passing several vertices per pivot.
// b (p) holds the start on entry and the estimates on return; y (n) and X
// (n x p) are the caller's copies and are overwritten by the tableau. A
// regressor that is a linear combination of others is dropped (its
// coefficient keeps its start value) and the status is 2. The outputs that
// are not null receive the number of basic observations (the rank), the
// objective at the solution, and in basis (p entries) the 0-based rows of
// the basic observations followed by the 0-based indices of the dropped
// regressors. With trace the status bar shows "Iteration %i  obj=%.8g" at
// every iteration. Messages are pumped between iterations; a user break
// returns -2 with error 1 pending. An iteration limit below 1 returns -1
// with b unchanged.
int QuantileSimplexBR(double* b, double* y, double* X, int n, int p, double tau, int iterationLimit, bool trace,
                      int* rank, double* objective, int* basis);

// Finds the position q of the index list such that, with the entries
// ordered by keys[index[i]], the weights of the entries before q sum to
// less than the threshold and adding weights[index[q]] reaches it. The
// list is reordered in place so that the entries before q hold no larger
// key and those after it no smaller one; expected linear time. Returns
// count when the threshold is never reached; weightBelow (optional)
// receives the weight of the entries before the result.
int WeightedSelect(int count, int* index, const double* keys, const double* weights, double threshold,
                   double* weightBelow);

// The one-regressor problem: the coefficient that minimises
// sum rho_tau(y_i - b x_i) for a positive column x (the constant, or the
// weights), the weighted tau-quantile of y_i / x_i with weights x_i;
// work holds n integers. Returns 0.
int QregConstantOnlySolver(double* coefficient, const double* y, const double* x, int n, int* work, double tau);

// The one-regressor objective at b over the rows of the index list (all n
// rows when it is null), residuals within 1e-8 of zero counting as zero.
// Without the flag the kink terms of those zero residuals are added to
// *left and *right (the one-sided derivatives with respect to b, without
// the common slope); with it nothing is accumulated and 0 is returned.
double QregObjectiveAt(double* left, double* right, const double* y, const double* x, bool flag, const int* index,
                       int n, double tau, double b);

// The weighted objective at b over the observations of the list (rows of
// y and X, ldx the leading dimension), r_i = w_i y_i - (w_i x_i)'b (w_i = 1
// without weights). With lower and upper (p each) it fills the one-sided
// partial derivatives of the objective: a residual within 1e-8 of zero adds
// its kink to both bounds, the others their common slope. b minimises the
// objective when lower_j <= 0 <= upper_j for every j.
double QuantileObjectiveAndBounds(double* lower, double* upper, const double* X, int ldx, int p, const double* y,
                                  const double* weights, const int* observations, int count, double tau,
                                  const double* b);

// Along a direction g from residuals r: sum rho_tau(r_i - c g_i) over the
// observations of the list (all count rows when it is null), with the
// left and right derivatives in c in *left and *right (a residual within
// 1e-8 of zero at c adds its kink to them). With degenerate set, 0 with
// zero derivatives.
double QuantileObjectiveAlongDirection(double* left, double* right, const double* r, const double* g, bool degenerate,
                                       const int* observations, int count, double tau, double c);

// The step c that minimises sum rho_tau(r_i - c g_i) over the n rows: 0
// when c = 0 is optimal (its left derivative <= 0 <= its right one),
// otherwise the breakpoint r_i / g_i, on the side the objective falls, at
// which the kinks passed first make the slope non-negative. The candidate
// breakpoints of r and g are overwritten with their keys r_i / (d g_i)
// and weights |g_i| (d the direction); work holds n integers.
double QuantileExactLineSearch(double* r, double* g, int* work, int n, double tau);
