// The sparse level-1 gather, scatter and indexed dot, as plain loops with
// the reference routines' 1-based index lists.
#include "matrix/dense/lapack_blas.h"

void dgthr(const int* nz, const double* y, double* x, const int* indx) {
    for (int k = 0; k < *nz; ++k) x[k] = y[static_cast<ptrdiff_t>(indx[k]) - 1];
}

void dsctr(const int* nz, const double* x, const int* indx, double* y) {
    for (int k = 0; k < *nz; ++k) y[static_cast<ptrdiff_t>(indx[k]) - 1] = x[k];
}

double ddoti(const int* nz, const double* x, const int* indx, const double* y) {
    double sum = 0.0;
    for (int k = 0; k < *nz; ++k) sum += x[k] * y[static_cast<ptrdiff_t>(indx[k]) - 1];
    return sum;
}
