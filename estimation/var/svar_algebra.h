// Small dense helpers of the structural VAR code over row-major VarMatrix
// values: products, LU inversion with the determinant, and the symmetric
// inverse of the information matrix.
#pragma once

#include "estimation/var/var.h"

// a b for conformable a and b.
VarMatrix SvarProduct(const VarMatrix& a, const VarMatrix& b);
VarMatrix SvarTranspose(const VarMatrix& a);
// The inverse of the square a by LU with partial pivoting, and det(a);
// false (determinant 0 when a pivot is exactly zero) when a pivot is not
// above 1e-14 times the largest absolute element of a, the inverse then
// left empty.
bool SvarInvert(const VarMatrix& a, VarMatrix* inverse, double* determinant);
// det(a); 0 for a singular a, NA for a non-finite element.
double SvarDeterminant(const VarMatrix& a);
// The inverse of a symmetric positive definite a by Cholesky; false when a
// pivot is not above 1e-11 times its diagonal element.
bool SvarInvertSymmetric(const VarMatrix& a, VarMatrix* inverse);
