// Our declarations of the Fortran entry points of BLAS and LAPACK that the
// dense core calls, and the sparse level-1 gather, scatter and indexed dot.
//
// Fortran conventions: every argument by address (int32 counts, increments
// and leading dimensions; double scalars), matrices column-major, and each
// CHARACTER argument followed at the end of the list by its hidden length,
// passed as size_t (always 1 here). Callers pass valid sizes: a negative info
// is never expected and never examined.
#pragma once

#include <cstddef>

extern "C" {

// ---- BLAS level 1 ----
void dcopy_(const int* n, const double* x, const int* incx, double* y, const int* incy);
void dswap_(const int* n, double* x, const int* incx, double* y, const int* incy);
void dscal_(const int* n, const double* alpha, double* x, const int* incx);
void daxpy_(const int* n, const double* alpha, const double* x, const int* incx, double* y, const int* incy);
double ddot_(const int* n, const double* x, const int* incx, const double* y, const int* incy);
double dnrm2_(const int* n, const double* x, const int* incx);
double dasum_(const int* n, const double* x, const int* incx);
int idamax_(const int* n, const double* x, const int* incx);
void drotg_(double* a, double* b, double* c, double* s);

// ---- BLAS level 2 ----
void dgemv_(const char* trans, const int* m, const int* n, const double* alpha, const double* a, const int* lda,
            const double* x, const int* incx, const double* beta, double* y, const int* incy, size_t transLength);
void dger_(const int* m, const int* n, const double* alpha, const double* x, const int* incx, const double* y,
           const int* incy, double* a, const int* lda);
void dspmv_(const char* uplo, const int* n, const double* alpha, const double* ap, const double* x, const int* incx,
            const double* beta, double* y, const int* incy, size_t uploLength);
void dspr_(const char* uplo, const int* n, const double* alpha, const double* x, const int* incx, double* ap,
           size_t uploLength);
void dtrsv_(const char* uplo, const char* trans, const char* diag, const int* n, const double* a, const int* lda,
            double* x, const int* incx, size_t uploLength, size_t transLength, size_t diagLength);
void dtpmv_(const char* uplo, const char* trans, const char* diag, const int* n, const double* ap, double* x,
            const int* incx, size_t uploLength, size_t transLength, size_t diagLength);
void dtpsv_(const char* uplo, const char* trans, const char* diag, const int* n, const double* ap, double* x,
            const int* incx, size_t uploLength, size_t transLength, size_t diagLength);
void dtbsv_(const char* uplo, const char* trans, const char* diag, const int* n, const int* k, const double* a,
            const int* lda, double* x, const int* incx, size_t uploLength, size_t transLength, size_t diagLength);

// The number of threads OpenBLAS gives each call, and setting it.
int openblas_get_num_threads(void);
void openblas_set_num_threads(int threads);

// ---- BLAS level 3 ----
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc, size_t transaLength, size_t transbLength);
void dsyrk_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha, const double* a,
            const int* lda, const double* beta, double* c, const int* ldc, size_t uploLength, size_t transLength);
void dtrsm_(const char* side, const char* uplo, const char* transa, const char* diag, const int* m, const int* n,
            const double* alpha, const double* a, const int* lda, double* b, const int* ldb, size_t sideLength,
            size_t uploLength, size_t transaLength, size_t diagLength);

// ---- LAPACK: general matrices ----
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dtrtri_(const char* uplo, const char* diag, const int* n, double* a, const int* lda, int* info, size_t uploLength,
             size_t diagLength);
void dgetrf2_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dlaswp_(const int* n, double* a, const int* lda, const int* k1, const int* k2, const int* ipiv, const int* incx);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work, const int* lwork, int* info);
void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda, const int* ipiv,
             double* b, const int* ldb, int* info, size_t transLength);
void dlacn2_(const int* n, double* v, double* x, int* isgn, double* est, int* kase, int* isave);
void dgecon_(const char* norm, const int* n, const double* a, const int* lda, const double* anorm, double* rcond,
             double* work, int* iwork, int* info, size_t normLength);
double dlange_(const char* norm, const int* m, const int* n, const double* a, const int* lda, double* work,
               size_t normLength);
void dlapmt_(const int* forwrd, const int* m, const int* n, double* x, const int* ldx, int* k);
void dtrcon_(const char* norm, const char* uplo, const char* diag, const int* n, const double* a, const int* lda,
             double* rcond, double* work, int* iwork, int* info, size_t normLength, size_t uploLength,
             size_t diagLength);
void dtrtrs_(const char* uplo, const char* trans, const char* diag, const int* n, const int* nrhs, const double* a,
             const int* lda, double* b, const int* ldb, int* info, size_t uploLength, size_t transLength,
             size_t diagLength);

// ---- LAPACK: QR, least squares, singular values and eigenvalues ----
void dgeqrf_(const int* m, const int* n, double* a, const int* lda, double* tau, double* work, const int* lwork,
             int* info);
void dgeqp3_(const int* m, const int* n, double* a, const int* lda, int* jpvt, double* tau, double* work,
             const int* lwork, int* info);
void dorgqr_(const int* m, const int* n, const int* k, double* a, const int* lda, const double* tau, double* work,
             const int* lwork, int* info);
void dormqr_(const char* side, const char* trans, const int* m, const int* n, const int* k, const double* a,
             const int* lda, const double* tau, double* c, const int* ldc, double* work, const int* lwork, int* info,
             size_t sideLength, size_t transLength);
void dgels_(const char* trans, const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b,
            const int* ldb, double* work, const int* lwork, int* info, size_t transLength);
void dgelss_(const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b, const int* ldb,
             double* s, const double* rcond, int* rank, double* work, const int* lwork, int* info);
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a, const int* lda, double* s,
             double* u, const int* ldu, double* vt, const int* ldvt, double* work, const int* lwork, int* info,
             size_t jobuLength, size_t jobvtLength);
void dgesdd_(const char* jobz, const int* m, const int* n, double* a, const int* lda, double* s, double* u,
             const int* ldu, double* vt, const int* ldvt, double* work, const int* lwork, int* iwork, int* info,
             size_t jobzLength);
void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a, const int* lda, double* wr, double* wi,
            double* vl, const int* ldvl, double* vr, const int* ldvr, double* work, const int* lwork, int* info,
            size_t jobvlLength, size_t jobvrLength);
void dspev_(const char* jobz, const char* uplo, const int* n, double* ap, double* w, double* z, const int* ldz,
            double* work, int* info, size_t jobzLength, size_t uploLength);
void dspevd_(const char* jobz, const char* uplo, const int* n, double* ap, double* w, double* z, const int* ldz,
             double* work, const int* lwork, int* iwork, const int* liwork, int* info, size_t jobzLength,
             size_t uploLength);
// The eigen decomposition of the symmetric 2 x 2 matrix [a b; b c]: rt1 the
// eigenvalue of larger absolute value, rt2 the other, (cs1, sn1) the unit
// eigenvector of rt1.
void dlaev2_(const double* a, const double* b, const double* c, double* rt1, double* rt2, double* cs1, double* sn1);

// ---- LAPACK: symmetric matrices in full storage (the blocked road of the
// packed factorisations, on an unpacked work copy) ----
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info, size_t uploLength);
void dpotri_(const char* uplo, const int* n, double* a, const int* lda, int* info, size_t uploLength);
void dpocon_(const char* uplo, const int* n, const double* a, const int* lda, const double* anorm, double* rcond,
             double* work, int* iwork, int* info, size_t uploLength);
void dsytrf_(const char* uplo, const int* n, double* a, const int* lda, int* ipiv, double* work, const int* lwork,
             int* info, size_t uploLength);
void dsytri_(const char* uplo, const int* n, double* a, const int* lda, const int* ipiv, double* work, int* info,
             size_t uploLength);
void dsycon_(const char* uplo, const int* n, const double* a, const int* lda, const int* ipiv, const double* anorm,
             double* rcond, double* work, int* iwork, int* info, size_t uploLength);

// ---- LAPACK: packed symmetric and triangular matrices ----
void dpptrf_(const char* uplo, const int* n, double* ap, int* info, size_t uploLength);
void dpptri_(const char* uplo, const int* n, double* ap, int* info, size_t uploLength);
void dpptrs_(const char* uplo, const int* n, const int* nrhs, const double* ap, double* b, const int* ldb, int* info,
             size_t uploLength);
void dppcon_(const char* uplo, const int* n, const double* ap, const double* anorm, double* rcond, double* work,
             int* iwork, int* info, size_t uploLength);
void dsptrf_(const char* uplo, const int* n, double* ap, int* ipiv, int* info, size_t uploLength);
void dsptri_(const char* uplo, const int* n, double* ap, const int* ipiv, double* work, int* info,
             size_t uploLength);
void dspcon_(const char* uplo, const int* n, const double* ap, const int* ipiv, const double* anorm, double* rcond,
             double* work, int* iwork, int* info, size_t uploLength);
double dlansp_(const char* norm, const char* uplo, const int* n, const double* ap, double* work, size_t normLength,
               size_t uploLength);
void dtptrs_(const char* uplo, const char* trans, const char* diag, const int* n, const int* nrhs, const double* ap,
             double* b, const int* ldb, int* info, size_t uploLength, size_t transLength, size_t diagLength);

// ---- LAPACK: symmetric band matrices ----
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info,
             size_t uploLength);
void dpbcon_(const char* uplo, const int* n, const int* kd, const double* ab, const int* ldab, const double* anorm,
             double* rcond, double* work, int* iwork, int* info, size_t uploLength);
double dlansb_(const char* norm, const char* uplo, const int* n, const int* k, const double* ab, const int* ldab,
               double* work, size_t normLength, size_t uploLength);

}  // extern "C"

// The sparse level-1 routines, with the reference interface: the index list
// is 1-based, so x(indx(k)) is x[indx[k] - 1]. The core hands them its 0-based
// positions unchanged together with the dense vector's pointer advanced by
// one element, which makes index j address element j. Plain loops: the BLAS
// we link does not carry them.
//
// dgthr: x[k] = y(indx(k)) for k < nz (gather from the dense y).
void dgthr(const int* nz, const double* y, double* x, const int* indx);
// dsctr: y(indx(k)) = x[k] for k < nz (scatter into the dense y).
void dsctr(const int* nz, const double* x, const int* indx, double* y);
// ddoti: the sum of x[k] y(indx(k)) for k < nz.
double ddoti(const int* nz, const double* x, const int* indx, const double* y);
