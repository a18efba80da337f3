// Cross products and moments over column tables, block by block through BLAS.
#include "matrix/dense/cross_products.h"

#include <cstddef>
#include <cstdint>

#include "core/numbers/na.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"
#include "matrix/dense/observation_views.h"
#include "matrix/dense/packed_factorisations.h"

namespace {

constexpr int kOne = 1;
constexpr double kUnit = 1.0;
constexpr double kZero = 0.0;
constexpr int kBlockDoubles = 16000;
constexpr int kSumBlock = 2000;

int ObservationCount(const IntVector* obs, const RowPointerMatrix& table) {
    return obs ? obs->length : table.runLength;
}

const int* ObsData(const IntVector* obs) { return obs ? obs->data : nullptr; }

// Rows start .. start + rows - 1 of the weights into target, raised to p.
void GatherWeights(double* target, int rows, int start, const RealVector& w, const IntVector* widx, double p) {
    if (widx) dgthr(&rows, w.data + 1, target, widx->data + start);
    else dcopy_(&rows, w.data + static_cast<ptrdiff_t>(start) * w.stride, &w.stride, target, &kOne);
    if (p != 1.0) VecPowerInPlace(&rows, &p, target, &kOne);
}

// Workspace of rows x columns doubles for one call, on the temporary stack.
struct BlockSpace {
    RealMatrix block;
    bool Take(int rows, int columns) { return block.Allocate(rows, columns, TempMatrixAllocator); }
    double* Column(int j) const { return block.data + static_cast<ptrdiff_t>(j) * block.ld; }
};

// The lower packed columns 0 .. last - 1 of C scaled by beta (beta = 0 clears
// them), for an operation that meets no observations.
void ScalePackedColumns(PackedSymMatrix& c, int last, double beta) {
    for (int j = 0; j < last; ++j) {
        int count = c.order - j;
        double* column = c.At(j, j);
        if (beta == 0.0) VecFill(&count, &kZero, column, &kOne);
        else if (beta != 1.0) dscal_(&count, &beta, column, &kOne);
    }
}

void ScaleMatrix(RealMatrix& c, double beta) {
    if (beta == 0.0) MatFill(&c.rows, &c.columns, &kZero, c.data, &c.ld);
    else if (beta != 1.0) MatScale(&c.rows, &c.columns, &beta, c.data, &c.ld);
}

// Rows per block of the products formed by level-3 BLAS: blocks of about
// 2^18 doubles (2 MB) stay in the caches between the gather and dsyrk, and
// are long enough that each dsyrk call amortises its packing and, with
// several BLAS threads, its start-up; much smaller blocks cost twice the
// time at 100 columns.
constexpr int kProductBlockDoubles = 262144;

int ProductBlockRows(int observationCount, int blockColumns) {
    int rows = kProductBlockDoubles / blockColumns;
    if (rows > observationCount) rows = observationCount;
    return rows < 1 ? 1 : rows;
}

// The sum over the row blocks of the lower part of columns 0 .. written - 1
// of alpha X'WX, kept in a full k x written matrix (column j holds rows
// j .. k - 1 of the packed column j), and its transfer into C.
class LowerProductSums {
public:
    // False when the storage cannot be had (the error is pending).
    bool Take(int k, int written) {
        k_ = k;
        written_ = written;
        return sums_.Allocate(k, written, TempMatrixAllocator);
    }

    // Adds the product of one block: its k columns from x (leading dimension
    // ld, rows rows). Without weights one dsyrk for the leading written
    // columns and one dgemm for the rows below them; with weights (given as
    // the weighted copies wx of the written columns) one dgemm of X'(WX),
    // whose strict upper part is not used.
    void Add(const double* x, int ld, int rows, const double* wx, double alpha, bool first) {
        const double keep = first ? 0.0 : 1.0;
        if (wx) {
            dgemm_("T", "N", &k_, &written_, &rows, &alpha, x, &ld, wx, &ld, &keep, sums_.data, &sums_.ld, 1, 1);
            return;
        }
        dsyrk_("L", "T", &written_, &rows, &alpha, x, &ld, &keep, sums_.data, &sums_.ld, 1, 1);
        int below = k_ - written_;
        if (below > 0)
            dgemm_("T", "N", &below, &written_, &rows, &alpha, x + static_cast<ptrdiff_t>(written_) * ld, &ld, x,
                   &ld, &keep, &sums_(written_, 0), &sums_.ld, 1, 1);
    }

    // C := the sums + beta C over the lower part of columns 0 .. written - 1
    // (the old C is not read when beta is 0).
    void StoreInto(PackedSymMatrix& c, double beta) const {
        for (int j = 0; j < written_; ++j) {
            int count = k_ - j;
            double* column = c.At(j, j);
            const double* sum = &sums_(j, j);
            if (beta == 0.0) {
                dcopy_(&count, sum, &kOne, column, &kOne);
            } else {
                if (beta != 1.0) dscal_(&count, &beta, column, &kOne);
                daxpy_(&count, &kUnit, sum, &kOne, column, &kOne);
            }
        }
    }

private:
    RealMatrix sums_;
    int k_ = 0;
    int written_ = 0;
};

// The spacing in doubles of a table whose columns lie at equal distances of
// at least the run length (the columns of a matrix, or of one array), so
// that the table itself is a column-major matrix; 0 for any other table.
int EqualColumnSpacing(const RowPointerMatrix& x) {
    const int k = x.pointerCount;
    if (k == 1) return x.runLength > 0 ? x.runLength : 0;
    const ptrdiff_t spacing = x.table[1] - x.table[0];
    if (spacing < x.runLength || spacing > INT32_MAX) return 0;
    for (int j = 2; j < k; ++j)
        if (x.table[j] - x.table[j - 1] != spacing) return 0;
    return static_cast<int>(spacing);
}

// With weights: column k + i of the block := weights .* column i for the
// written columns i.
void WeightColumns(const BlockSpace& space, int rows, int k, int written, const double* weights) {
    for (int i = 0; i < written; ++i) VecMul3(&rows, space.Column(i), &kOne, weights, &kOne, space.Column(k + i), &kOne);
}

}  // namespace

int CrossProductBlockRows(int observationCount, int blockColumns) {
    int rows = blockColumns > 0 ? kBlockDoubles / blockColumns : observationCount;
    if (rows > observationCount) rows = observationCount;
    return rows < 1 ? 1 : rows;
}

void GroupCrossProduct(PackedSymMatrix& c, const RowPointerMatrix& x, const IntVector* obs, const RealVector* w,
                       const IntVector* widx, double p, int skip, double alpha, double beta, double* total) {
    const int k = x.pointerCount;
    if (k == 0) return;
    const int written = k - skip;
    // The block: the k gathered columns, then with weights the weighted
    // copies of the written columns and the weights.
    const int columns = k + (w ? written + 1 : 0);
    const int n = ObservationCount(obs, x);
    if (total) *total = w ? 0.0 : n;
    if (n == 0) {
        ScalePackedColumns(c, written, beta);
        return;
    }
    // Both are temporary-stack blocks: the sums, taken after the block space,
    // are declared after it so that they are released first.
    BlockSpace space;
    LowerProductSums sums;
    // Every observation of a table that is a matrix already: one product over
    // the table itself, with no gathering.
    const int spacing = !obs && !w ? EqualColumnSpacing(x) : 0;
    if (spacing > 0) {
        if (!sums.Take(k, written)) return;
        sums.Add(x.table[0], spacing, n, nullptr, alpha, true);
        sums.StoreInto(c, beta);
        return;
    }
    const int height = ProductBlockRows(n, columns);
    if (!space.Take(height, columns) || !sums.Take(k, written)) return;
    for (int start = 0; start < n; start += height) {
        int rows = n - start < height ? n - start : height;
        GatherColumns(&rows, &k, x.table, ObsData(obs), space.block.data, &space.block.ld, &start);
        const double* weighted = nullptr;
        if (w) {
            double* weights = space.Column(k + written);
            GatherWeights(weights, rows, start, *w, widx, p);
            if (total) *total += VecSum(&rows, weights, &kOne);
            WeightColumns(space, rows, k, written, weights);
            weighted = space.Column(k);
        }
        sums.Add(space.block.data, space.block.ld, rows, weighted, alpha, start == 0);
    }
    sums.StoreInto(c, beta);
}

void GroupCentredCrossProduct(PackedSymMatrix& c, const RowPointerMatrix& x, const IntVector* obs,
                              const RealVector& means, const RealVector* w, const IntVector* widx, double p,
                              double alpha, double beta, double* total, RealVector* sums) {
    const int k = x.pointerCount;
    if (k == 0) return;
    const int columns = k + (w ? k + 1 : 0);
    const int n = ObservationCount(obs, x);
    if (total) *total = w ? 0.0 : n;
    if (sums) sums->Fill(0.0);
    if (n == 0) {
        ScalePackedColumns(c, k, beta);
        return;
    }
    // The residual sums correct the means of the first pass; they keep the
    // block partition (and so the order of summation) of the small blocks.
    const int height = CrossProductBlockRows(n, k + (w ? 2 : 0));
    BlockSpace space;
    LowerProductSums products;
    if (!space.Take(height, columns) || !products.Take(k, k)) return;
    for (int start = 0; start < n; start += height) {
        int rows = n - start < height ? n - start : height;
        GatherColumns(&rows, &k, x.table, ObsData(obs), space.block.data, &space.block.ld, &start);
        for (int i = 0; i < k; ++i) {
            const double shift = -means[i];
            VecAddScalar(&rows, &shift, space.Column(i), &kOne);
        }
        double* weights = nullptr;
        if (w) {
            weights = space.Column(2 * k);
            GatherWeights(weights, rows, start, *w, widx, p);
            if (total) *total += VecSum(&rows, weights, &kOne);
        }
        if (sums) {
            for (int i = 0; i < k; ++i)
                (*sums)[i] += weights ? ddot_(&rows, space.Column(i), &kOne, weights, &kOne)
                                      : VecSum(&rows, space.Column(i), &kOne);
        }
        if (weights) WeightColumns(space, rows, k, k, weights);
        products.Add(space.block.data, space.block.ld, rows, weights ? space.Column(k) : nullptr, alpha, start == 0);
    }
    products.StoreInto(c, beta);
}

void GroupMixedCrossProduct(RealMatrix& c, const RowPointerMatrix& z, const IntVector* zObs,
                            const RowPointerMatrix& x, const IntVector* xObs, const RealVector* w,
                            const IntVector* widx, double p, double alpha, double beta) {
    const int kz = z.pointerCount, kx = x.pointerCount;
    if (kz == 0 || kx == 0) return;
    const int columns = kz + kx + (w ? 1 : 0);
    const int n = ObservationCount(zObs, z);
    if (n == 0) {
        ScaleMatrix(c, beta);
        return;
    }
    const int height = CrossProductBlockRows(n, columns);
    BlockSpace space;
    if (!space.Take(height, columns)) return;
    const int ld = space.block.ld;
    for (int start = 0; start < n; start += height) {
        int rows = n - start < height ? n - start : height;
        GatherColumns(&rows, &kz, z.table, ObsData(zObs), space.Column(0), &ld, &start);
        GatherColumns(&rows, &kx, x.table, ObsData(xObs), space.Column(kz), &ld, &start);
        if (w) {
            // The weights scale the rows of the narrower part.
            double* weights = space.Column(kz + kx);
            GatherWeights(weights, rows, start, *w, widx, 1.0);
            const bool scaleZ = kz <= kx;
            const int width = scaleZ ? kz : kx;
            MatScaleRowsByPower(&rows, &width, &p, weights, &kOne, space.Column(scaleZ ? 0 : kz), &ld);
        }
        const double factor = start == 0 ? beta : 1.0;
        dgemm_("T", "N", &kz, &kx, &rows, &alpha, space.Column(0), &ld, space.Column(kz), &ld, &factor, c.data,
               &c.ld, 1, 1);
    }
}

void GroupResidualCrossProduct(PackedSymMatrix& c, const RowPointerMatrix& z, const IntVector* zObs,
                               const RealMatrix& b, const RowPointerMatrix* y, const IntVector* yObs,
                               const RealVector* w, const IntVector* widx, double p, double alpha, double beta,
                               double* total, RealMatrix* d) {
    const int kz = z.pointerCount, ky = b.columns;
    if (ky == 0) return;
    const int columns = kz + ky + (w ? 2 : 0);
    const int n = ObservationCount(zObs, z);
    if (total) *total = w ? 0.0 : n;
    if (n == 0) {
        ScalePackedColumns(c, ky, beta);
        if (d) d->Fill(0.0);
        return;
    }
    const int height = CrossProductBlockRows(n, columns);
    BlockSpace space;
    if (!space.Take(height, columns)) return;
    const int ld = space.block.ld;
    for (int start = 0; start < n; start += height) {
        int rows = n - start < height ? n - start : height;
        const bool first = start == 0;
        GatherColumns(&rows, &kz, z.table, ObsData(zObs), space.Column(0), &ld, &start);
        double* residuals = space.Column(kz);
        if (y) GatherColumns(&rows, &ky, y->table, ObsData(yObs), residuals, &ld, &start);
        const double keepY = y ? -1.0 : 0.0;
        if (kz > 0)
            dgemm_("N", "N", &rows, &ky, &kz, &kUnit, space.Column(0), &ld, b.data, &b.ld, &keepY, residuals, &ld,
                   1, 1);
        else if (!y)
            MatFill(&rows, &ky, &kZero, residuals, &ld);
        else
            MatScale(&rows, &ky, &keepY, residuals, &ld);
        double* weights = nullptr;
        double* scratch = nullptr;
        if (w) {
            weights = space.Column(kz + ky + 1);
            scratch = space.Column(kz + ky);
            GatherWeights(weights, rows, start, *w, widx, p);
            if (total) *total += VecSum(&rows, weights, &kOne);
        }
        const double factor = first ? beta : 1.0;
        const double oldD = first ? 0.0 : 1.0;
        for (int i = 0; i < ky; ++i) {
            const double* vector = residuals + static_cast<ptrdiff_t>(i) * ld;
            if (weights) {
                VecMul3(&rows, vector, &kOne, weights, &kOne, scratch, &kOne);
                vector = scratch;
            }
            int width = ky - i;
            dgemv_("T", &rows, &width, &alpha, residuals + static_cast<ptrdiff_t>(i) * ld, &ld, vector, &kOne,
                   &factor, c.At(i, i), &kOne, 1);
            if (d && weights && kz > 0)
                dgemv_("T", &rows, &kz, &kUnit, space.Column(0), &ld, vector, &kOne, &oldD,
                       d->data + static_cast<ptrdiff_t>(i) * d->ld, &kOne, 1);
        }
        if (d && !weights && kz > 0)
            dgemm_("T", "N", &kz, &ky, &rows, &alpha, space.Column(0), &ld, residuals, &ld, &oldD, d->data, &d->ld,
                   1, 1);
    }
}

bool GroupPartialCrossProduct(PackedSymMatrix& c, const RowPointerMatrix& x, const IntVector* xObs,
                              const RowPointerMatrix& z, const IntVector* zObs, const RealVector* w,
                              const IntVector* widx, double p, double alpha, double beta, int skip) {
    const int kz = z.pointerCount, kx = x.pointerCount;
    if (kz == 0) {
        GroupCrossProduct(c, x, xObs, w, widx, p, skip, alpha, beta, nullptr);
        return true;
    }
    PackedSymMatrix q;
    RealMatrix coefficients, d;
    if (!q.Allocate(kz, TempMatrixAllocator) || !coefficients.Allocate(kz, kx, TempMatrixAllocator) ||
        !d.Allocate(kz, kx, TempMatrixAllocator))
        return false;
    GroupCrossProduct(q, z, zObs, w, widx, p, 0, 1.0, 0.0, nullptr);
    if (PackedCholeskyWithTolerance(q, 0, false, 1e-12) != 0) return false;
    // The coefficients of X on Z: Q^-1 Z'WX.
    GroupMixedCrossProduct(coefficients, z, zObs, x, xObs, w, widx, p, 1.0, 0.0);
    int info = 0;
    dpptrs_("L", &kz, &kx, q.data, coefficients.data, &coefficients.ld, &info, 1);
    GroupResidualCrossProduct(c, z, zObs, coefficients, &x, xObs, w, widx, p, alpha, beta, nullptr, &d);
    // Z'WR is zero in exact arithmetic; its rounding error is removed from
    // R'WR through D'Q^-1 D.
    PackedLowerSolveMatrix(d, q);
    const double factor = -beta;
    MatMulBlocked("T", "N", &kx, &kz, &factor, d.data, &d.ld, d.data, &d.ld, &kUnit, c.data);
    return true;
}

void GroupColumnSums(RealVector& s, const RowPointerMatrix& x, const IntVector* obs, const RealVector* w,
                     const IntVector* widx, double p, double* total) {
    const int k = x.pointerCount;
    int n = ObservationCount(obs, x);
    if (!w) {
        for (int i = 0; i < k; ++i)
            s[i] = obs ? VecSumAt(&n, x.table[i], &kOne, obs->data, &kOne) : VecSum(&n, x.table[i], &kOne);
        if (total) *total = n;
        return;
    }
    if (!widx && p == 1.0) {
        for (int i = 0; i < k; ++i)
            s[i] = obs ? ddoti(&n, w->data, obs->data, x.table[i] + 1) : ddot_(&n, w->data, &w->stride, x.table[i], &kOne);
        if (total) *total = VecSum(&w->length, w->data, &w->stride);
        return;
    }
    double weights[kSumBlock];
    s.Fill(0.0);
    double sum = 0.0;
    for (int start = 0; start < n; start += kSumBlock) {
        int rows = n - start < kSumBlock ? n - start : kSumBlock;
        GatherWeights(weights, rows, start, *w, widx, p);
        sum += VecSum(&rows, weights, &kOne);
        for (int i = 0; i < k; ++i)
            s[i] += obs ? ddoti(&rows, weights, obs->data + start, x.table[i] + 1)
                        : ddot_(&rows, weights, &kOne, x.table[i] + start, &kOne);
    }
    if (total) *total = sum;
}

void GroupColumnMeans(RealVector& s, const RowPointerMatrix& x, const IntVector* obs, const RealVector* w,
                      const IntVector* widx, double p) {
    double total = 0.0;
    GroupColumnSums(s, x, obs, w, widx, p, &total);
    double scale = 1.0 / total;
    dscal_(&x.pointerCount, &scale, s.data, &s.stride);
}

namespace {

void MultiplyInto(RowPointerMatrix& y, const IntVector* yObs, const RowPointerMatrix& x, const IntVector* xObs,
                  const RealVector* means, const RealMatrix& b, double alpha, double beta) {
    const int kx = x.pointerCount, ky = b.columns;
    if (kx == 0 || ky == 0) return;
    const int n = ObservationCount(xObs, x);
    if (n == 0) return;
    const int height = CrossProductBlockRows(n, kx + ky);
    BlockSpace space;
    if (!space.Take(height, kx + ky)) return;
    const int ld = space.block.ld;
    for (int start = 0; start < n; start += height) {
        int rows = n - start < height ? n - start : height;
        GatherColumns(&rows, &kx, x.table, ObsData(xObs), space.Column(0), &ld, &start);
        if (means) {
            for (int i = 0; i < kx; ++i) {
                const double shift = -(*means)[i];
                VecAddScalar(&rows, &shift, space.Column(i), &kOne);
            }
        }
        dgemm_("N", "N", &rows, &ky, &kx, &alpha, space.Column(0), &ld, b.data, &b.ld, &kZero, space.Column(kx), &ld,
               1, 1);
        ScatterColumns(&rows, &ky, space.Column(kx), &ld, &beta, y.table, ObsData(yObs), &start);
    }
}

}  // namespace

void GroupMultiplyMatrix(RowPointerMatrix& y, const IntVector* yObs, const RowPointerMatrix& x,
                         const IntVector* xObs, const RealMatrix& b, double alpha, double beta) {
    MultiplyInto(y, yObs, x, xObs, nullptr, b, alpha, beta);
}

void GroupMultiplyMatrixCentred(RowPointerMatrix& y, const IntVector* yObs, const RowPointerMatrix& x,
                                const IntVector* xObs, const RealVector& means, const RealMatrix& b, double alpha,
                                double beta) {
    MultiplyInto(y, yObs, x, xObs, &means, b, alpha, beta);
}

void CentredCrossProducts(PackedSymMatrix& c, const RowPointerMatrix& x, const IntVector* obs, const RealVector* w,
                          const IntVector* widx, double p, double alpha, double beta, double* total,
                          RealVector* means) {
    const int k = x.pointerCount;
    if (k == 0) return;
    RealVector m, sums;
    if (!m.Allocate(k, TempMatrixAllocator) || !sums.Allocate(k, TempMatrixAllocator)) return;
    double weight = 0.0;
    GroupColumnSums(m, x, obs, w, widx, p, &weight);
    if (total) *total = weight;
    m.DivideBy(weight);
    GroupCentredCrossProduct(c, x, obs, m, w, widx, p, alpha, beta, nullptr, &sums);
    // The residual sums correct the means and the products for the rounding
    // of the first pass.
    sums.DivideBy(weight);
    m.Add(sums);
    const double correction = -weight;
    dspr_("L", &k, &correction, sums.data, &kOne, c.data, 1);
    if (means) means->CopyFrom(m);
}

void CrossProductMoments(PackedSymMatrix& c, const RowPointerMatrix& x, const IntVector* obs, const RealVector* w,
                         const IntVector* widx, double p, bool raw, double* count, RealVector* means) {
    double weight = 0.0;
    if (raw) {
        GroupCrossProduct(c, x, obs, w, widx, p, 0, 1.0, 0.0, &weight);
        if (means) means->Fill(0.0);
    } else {
        CentredCrossProducts(c, x, obs, w, widx, p, 1.0, 0.0, &weight, means);
    }
    if (count) {
        *count = weight;
        return;
    }
    const double divisor = raw ? weight : weight - 1.0;
    if (divisor < 0.0) c.Fill(NA);
    else if (divisor != 1.0) c.DivideBy(divisor);
}

void GroupCrossProductSwept(PackedSymMatrix& c, const RowPointerMatrix& x, const IntVector* obs,
                            const RealVector* w, const IntVector* widx, int a, int b) {
    const int n = c.order;
    const int trailing = b >= 1 ? n - b : 0;
    GroupCrossProduct(c, x, obs, w, widx, 1.0, trailing, 1.0, 0.0, nullptr);
    PackedSymMatrix block = c.TrailingBlock(b > 0 ? b : 0);
    if (b > 0) {
        block.Fill(0.0);
        PackedCholeskyWithTolerance(c, trailing, true, 1e-12);
        block.Scale(-1.0);
    }
    block.SweepRange(IndexRange(a, n - a - b), false, nullptr, nullptr);
    PackedSymMatrix negated = c.TrailingBlock(a + b);
    negated.Scale(-1.0);
}
