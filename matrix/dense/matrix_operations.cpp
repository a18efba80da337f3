// Arithmetic and rearrangements of RealMatrix views: NA tests, random
// fills, column moves and permutations, Kronecker products, norms and the
// in-place transposition.
#include <cmath>
#include <cstring>

#include "core/numbers/na.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"
#include "numerics/random/rnd_gen.h"

namespace {
// BLAS takes its increments by address, so the unit increment has to be an object.
const int kOne = 1;
}

bool RealMatrix::HasNA() const {
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i)
            if (IsMissing((*this)(i, j))) return true;
    return false;
}

// A null generator falls back to CurrentRndGen(). Draws go down each column in turn, so a given
// generator state fills equal shapes identically whatever their ld.
void RealMatrix::FillUniform(RndGen* generator) {
    RndGen& source = generator ? *generator : CurrentRndGen();
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i) (*this)(i, j) = source.Uniform();
}

void RealMatrix::FillNormal(RndGen* generator) {
    RndGen& source = generator ? *generator : CurrentRndGen();
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i) (*this)(i, j) = source.Normal();
}

void RealMatrix::ReverseColumns() {
    // With an odd count the middle column stays put: 5 columns swap 0 with 4 and 1 with 3.
    for (int i = 0; i < columns / 2; ++i)
        dswap_(&rows, &(*this)(0, i), &kOne, &(*this)(0, columns - 1 - i), &kOne);
}

// Columns 0 .. last - shift move to shift .. last; the first shift columns keep their old contents
// for the caller to overwrite.
void RealMatrix::ShiftColumnsRight(int last, int shift) {
    if (last < shift) return;
    int moved = last - shift + 1;  // columns 0 .. last - shift
    // Without gaps between columns the moved range is one block, and memmove copes with the
    // overlap.
    if (ld == rows) {
        std::memmove(&(*this)(0, shift), data, static_cast<size_t>(moved) * rows * 8);
        return;
    }
    // Runs from the right so that no column is overwritten before it is read: last = 4, shift = 2
    // moves 2 to 4, 1 to 3, then 0 to 2.
    for (int j = last - shift; j >= 0; --j)
        std::memmove(&(*this)(0, j + shift), &(*this)(0, j), static_cast<size_t>(rows) * 8);
}

void RealMatrix::ShiftColumnsLeft(int first, int shift) {
    if (shift < 1) return;
    for (int j = first + shift; j < columns; ++j)
        std::memmove(&(*this)(0, j - shift), &(*this)(0, j), static_cast<size_t>(rows) * 8);
}

// New column j is old column perm[j]: perm {2, 0, 1} gives old columns 2, 0, 1. dlapmt wants
// 1-based positions, so perm is raised by one for the call and lowered afterwards.
void RealMatrix::PermuteColumns(IntVector& perm) {
    if (columns <= 0) return;
    const int up = 1, down = -1, forward = 1;
    IntAddScalar(&perm.length, &up, perm.data, &perm.stride);
    dlapmt_(&forward, &rows, &columns, data, &ld, perm.data);
    IntAddScalar(&perm.length, &down, perm.data, &perm.stride);
}

void RealMatrix::KroneckerProduct(RealMatrix& out, const RealMatrix& a, const RealMatrix& b, double alpha,
                                  double beta) {
    // Scaling happens once, before the blocks are added. A beta of 0 is left to the copy below,
    // which overwrites, so old contents of out, even NaN, do not matter.
    if (beta != 0.0 && beta != 1.0) MatScale(&out.rows, &out.columns, &beta, out.data, &out.ld);
    for (int j = 0; j < a.columns; ++j) {
        for (int i = 0; i < a.rows; ++i) {
            double c = alpha * a(i, j);
            double* target = &out(i * b.rows, j * b.columns);
            if (beta == 0.0) {
                MatScaledCopy("N", &b.rows, &b.columns, &c, b.data, &b.ld, target, &out.ld);
            } else if (c != 0.0) {
                MatAxpy("N", &b.rows, &b.columns, &c, b.data, &b.ld, target, &out.ld);
            }
        }
    }
}

// The trace of the product AB, not of A'B: row i of a (stride ld) times column i of b. So b needs
// at least a.columns rows and a.rows columns.
double MatrixInnerProduct(const RealMatrix& a, const RealMatrix& b) {
    double trace = 0.0;
    for (int i = 0; i < a.rows; ++i) trace += ddot_(&a.columns, a.data + i, &a.ld, &b(0, i), &kOne);
    return trace;
}

void RealMatrix::MaxAbsOffDiagonal(int* rowOut, int* columnOut) const {
    *rowOut = -1;
    *columnOut = -1;
    // Starting below zero lets an all-zero matrix still report a position. NaN never compares
    // greater, so the outputs stay -1 if nothing but NaN lies off the diagonal; ties keep the
    // first in column order.
    double best = -1.0;
    for (int j = 0; j < columns; ++j) {
        for (int i = 0; i < rows; ++i) {
            if (i == j) continue;
            double magnitude = std::fabs((*this)(i, j));
            if (magnitude > best) {
                best = magnitude;
                *rowOut = i;
                *columnOut = j;
            }
        }
    }
}

double RealMatrix::FrobeniusNorm() const {
    if (rows <= 0 || columns <= 0) return 0.0;
    // The "F" norm does not reference the work array, hence the null pointer.
    return dlange_("F", &rows, &columns, data, &ld, nullptr, 1);
}

// A non-square matrix is permuted as one flat array, so it must have ld == rows on entry; the
// square case honours any ld. workBits may be of any size: fewer bits only cost more cycle
// walking.
void RealMatrix::TransposeInPlace(BitVector& workBits) {
    const int r = rows, c = columns;
    if (r == c) {
        for (int j = 1; j < c; ++j)
            for (int i = 0; i < j; ++i) {
                double t = (*this)(i, j);
                (*this)(i, j) = (*this)(j, i);
                (*this)(j, i) = t;
            }
        return;
    }
    const int64_t count = static_cast<int64_t>(r) * c;
    // The element that belongs at new position k is the old one at
    // k / c + r (k mod c); positions 0 and count - 1 are fixed.
    auto source = [r, c](int64_t k) { return k / c + r * (k % c); };
    workBits.ClearAll();
    const int64_t marked = workBits.bitCount;
    // For 2 x 3 the cycle from 1 reads 2, 4, 3 and returns to 1, so one pass moves all four inner
    // elements.
    for (int64_t start = 1; start < count - 1; ++start) {
        if (start < marked) {
            if (workBits[static_cast<uint32_t>(start)]) continue;
        } else {
            // Unmarked position: move its cycle only from its smallest member.
            int64_t probe = source(start);
            while (probe > start) probe = source(probe);
            // Stopping below start means the cycle was already moved from that smaller member.
            if (probe != start) continue;
        }
        int64_t position = start;
        double first = data[start];
        for (;;) {
            if (position < marked) workBits[static_cast<uint32_t>(position)] = true;
            int64_t from = source(position);
            if (from == start) {
                data[position] = first;
                break;
            }
            data[position] = data[from];
            position = from;
        }
    }
    rows = ld = c;
    columns = r;
}

void RealMatrix::SetScaledSymBlock(int r, int c, const PackedSymMatrix& s, double x) {
    const int m = s.order;
    for (int j = 0; j < m; ++j)
        for (int i = j; i < m; ++i) (*this)(r + i, c + j) = x * *s.At(i, j);
    // The block's top right corner is (r, c + m - 1), so this holds when the whole block lies on
    // or below the main diagonal. With m = 3 and c = 0 that needs r >= 2; otherwise just the
    // block's lower triangle is written.
    if (r >= c + m - 1) {
        for (int j = 1; j < m; ++j)
            for (int i = 0; i < j; ++i) (*this)(r + i, c + j) = (*this)(r + j, c + i);
    }
}

void RealMatrix::AddScaledSymBlock(int r, int c, const PackedSymMatrix& s, double x) {
    const int m = s.order;
    for (int j = 0; j < m; ++j)
        for (int i = j; i < m; ++i) (*this)(r + i, c + j) += x * *s.At(i, j);
    if (r >= c + m - 1) {
        // Reads s again rather than mirroring the lower half, whose entries now include what the
        // matrix held before.
        for (int j = 1; j < m; ++j)
            for (int i = 0; i < j; ++i) (*this)(r + i, c + j) += x * *s.At(j, i);
    }
}
