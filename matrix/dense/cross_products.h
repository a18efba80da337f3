// Moment matrices straight from column tables (the series of a group, the
// columns of a matrix object) over an optional list of observations:
// X'WX, centred and partialled cross products, cross products of two
// tables, residual cross products after a regression, weighted column sums
// and means, and products X B written back into a table.
//
// Every operation gathers the selected rows into column-major blocks and
// hands each block to BLAS, so memory stays bounded whatever the number of
// observations: the cross products X'WX form each block's product with one
// dsyrk (one dgemm with weights, and one for the rows below the written
// columns) in blocks of about 2^18 doubles, the other operations use blocks
// of about 16,000 doubles on the temporary stack. Over all observations
// without weights, a table whose columns lie at equal distances (a matrix)
// is multiplied in place by one dsyrk, with no gathering. The
// observation count is the length of the list when one is given (unit
// stride), else the table's run length. Weights: w (optional) with entry t
// for list entry t, or w[widx[t]] with widx (unit stride); every weight is
// raised to the power p. Results are alpha P + beta C_old, beta applied with
// the first block only (the old C is not read when beta is 0). Missing
// values are not skipped: callers filter the observation list first.
#pragma once

class IntVector;
class PackedSymMatrix;
class RealMatrix;
class RealVector;
class RowPointerMatrix;

// Rows per block of the small blocks for c block columns: min(count,
// 16000 / c), at least 1.
int CrossProductBlockRows(int observationCount, int blockColumns);

// Lower triangle of alpha X'WX + beta C over columns 0 .. k - skip - 1 (the
// trailing skip x skip block is not written); total receives the sum of the
// weights, or the observation count without weights.
void GroupCrossProduct(PackedSymMatrix& c, const RowPointerMatrix& x, const IntVector* obs, const RealVector* w,
                       const IntVector* widx, double p, int skip, double alpha, double beta, double* total);
// alpha (X - m)'W(X - m) + beta C; sums (optional) receive the column sums of
// W(X - m).
void GroupCentredCrossProduct(PackedSymMatrix& c, const RowPointerMatrix& x, const IntVector* obs,
                              const RealVector& means, const RealVector* w, const IntVector* widx, double p,
                              double alpha, double beta, double* total, RealVector* sums);
// C (kz x kx) := alpha Z'WX + beta C; X's list must be as long as Z's.
void GroupMixedCrossProduct(RealMatrix& c, const RowPointerMatrix& z, const IntVector* zObs,
                            const RowPointerMatrix& x, const IntVector* xObs, const RealVector* w,
                            const IntVector* widx, double p, double alpha, double beta);
// With R = Z B - Y (R = Z B without Y): C := alpha R'WR + beta C and, when D
// is given, D := Z'WR.
void GroupResidualCrossProduct(PackedSymMatrix& c, const RowPointerMatrix& z, const IntVector* zObs,
                               const RealMatrix& b, const RowPointerMatrix* y, const IntVector* yObs,
                               const RealVector* w, const IntVector* widx, double p, double alpha, double beta,
                               double* total, RealMatrix* d);
// Cross products of X after partialling out Z (Z may have no columns).
// False, with C untouched and no error set, when Z'WZ is singular at 1e-12.
bool GroupPartialCrossProduct(PackedSymMatrix& c, const RowPointerMatrix& x, const IntVector* xObs,
                              const RowPointerMatrix& z, const IntVector* zObs, const RealVector* w,
                              const IntVector* widx, double p, double alpha, double beta, int skip);
// s_i = sum of weight_t x_i(t); total as for GroupCrossProduct.
void GroupColumnSums(RealVector& s, const RowPointerMatrix& x, const IntVector* obs, const RealVector* w,
                     const IntVector* widx, double p, double* total);
void GroupColumnMeans(RealVector& s, const RowPointerMatrix& x, const IntVector* obs, const RealVector* w,
                      const IntVector* widx, double p);
// Y := alpha X B + beta Y at Y's observations (or consecutively).
void GroupMultiplyMatrix(RowPointerMatrix& y, const IntVector* yObs, const RowPointerMatrix& x,
                         const IntVector* xObs, const RealMatrix& b, double alpha, double beta);
void GroupMultiplyMatrixCentred(RowPointerMatrix& y, const IntVector* yObs, const RowPointerMatrix& x,
                                const IntVector* xObs, const RealVector& means, const RealMatrix& b, double alpha,
                                double beta);
// Centred cross products by the corrected two-pass algorithm: the means,
// then the centred products, then the correction by the residual sums.
void CentredCrossProducts(PackedSymMatrix& c, const RowPointerMatrix& x, const IntVector* obs, const RealVector* w,
                          const IntVector* widx, double p, double alpha, double beta, double* total,
                          RealVector* means);
// The moment matrix: raw (X'WX) or centred, left as sums when count is
// given (which receives the total weight), else divided by W (raw) or W - 1
// (centred); a centred matrix over no observations is all NA.
void CrossProductMoments(PackedSymMatrix& c, const RowPointerMatrix& x, const IntVector* obs, const RealVector* w,
                         const IntVector* widx, double p, bool raw, double* count, RealVector* means);
// X'WX, the leading b columns partialled out of the rest by a partial
// Cholesky when b > 0, then the variables a .. n - a - b of the trailing
// block swept and the block from (a + b, a + b) negated. a >= 1.
void GroupCrossProductSwept(PackedSymMatrix& c, const RowPointerMatrix& x, const IntVector* obs,
                            const RealVector* w, const IntVector* widx, int a, int b);
