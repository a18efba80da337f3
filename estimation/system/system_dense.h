// Small dense symmetric kernels of the system estimators: the Cholesky
// factor with a relative pivot tolerance (dropping or refusing collinear
// columns), its solves and inverse. Matrices are n x n, row-major, full;
// the orders are those of coefficients and instruments (tens), so plain
// loops serve.
#pragma once

#include <vector>

// The lower factor L of a = L L' in place (the strict upper part zeroed).
// A pivot below tolerance times the column's original diagonal marks the
// column: with drop it is set to zero and flagged in dropped (when given),
// otherwise the factorisation stops and false is returned.
bool SystemCholesky(std::vector<double>& a, int n, double tolerance, bool drop, std::vector<bool>* dropped);
// b := L^-1 b (forward substitution); dropped columns (zero pivots) give 0.
void SystemForwardSolve(const std::vector<double>& factor, int n, double* b);
// b := L'^-1 b (back substitution).
void SystemBackSolve(const std::vector<double>& factor, int n, double* b);
// The inverse of L L' from its factor, zero rows and columns where a pivot
// was dropped.
std::vector<double> SystemInverseFromFactor(const std::vector<double>& factor, int n);
// The inverse of a symmetric positive definite matrix; false when a pivot
// falls below 1e-11 of its diagonal (the caller sets error 15).
bool SystemSymmetricInverse(const std::vector<double>& a, int n, std::vector<double>* inverse);
// The determinant of a symmetric matrix by Gaussian elimination with
// partial pivoting (NA for an empty matrix).
double SystemDeterminant(std::vector<double> a, int n);
