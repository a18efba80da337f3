// The moment matrices of the panel estimators, accumulated group by group
// from transformed blocks: blocks are stacked into one buffer of rows and
// each full buffer goes to BLAS (dsyrk for B'B, dgemm for B'C), so memory
// is K^2 plus one buffer whatever the number of observations.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"
#include "matrix/dense/lapack_blas.h"

namespace {

// Rows of the stacking buffer: about 2^16 doubles, and at least one group.
int BufferRows(int groupRows, int columns) { return std::max(groupRows, 65536 / std::max(1, columns)); }

// How often the group loops look for a user break.
constexpr int kPumpInterval = 64;

// Lower triangle of a full K x K accumulator into packed storage.
void PackLower(PackedSymMatrix& out, const RealMatrix& full) {
    // Only i >= j is read. The accumulators are filled by dsyrk with "L" or by lower-triangle
    // loops, so the upper half of full may still hold zeros and must not be used.
    for (int j = 0; j < full.columns; ++j)
        for (int i = j; i < full.rows; ++i) *out.At(i, j) = full(i, j);
}

// Storage is replaced only when the order changes, but the zero fill happens on each call. The
// callers depend on it: after this step an early return, for example for zero columns, leaves a
// zero matrix and not old sums.
bool PrepareSymmetric(PackedSymMatrix& out, int k) {
    if (out.order != k && !out.ResizeDiscard(k)) return false;
    out.Fill(0.0);
    return true;
}

}  // namespace

// Computes B'B over the transformed rows. Each group's block is written straight into the free
// rows of the buffer, and a full buffer is added to full by a single dsyrk call. Without a spec
// the groups are cross-sections; with one, the spec chooses the dimension.
void PanelDataMatrix::CrossProduct(PackedSymMatrix& out, PanelTransformSpec* spec) const {
    if (ErrorPending()) return;
    const int k = ColumnCount();
    if (!PrepareSymmetric(out, k)) return;
    const int dimension = spec ? spec->SpecDimension(1) : 1;
    const bool spread = spec && spec->HasSur();
    // The most rows one FillBlock call can need. A spread block has a row for each position of the
    // other dimension; otherwise the largest group sets the bound.
    const int groupRows = spread ? structure_->OtherGroupCount(dimension)
                                 : (dimension == 1 ? structure_->LargestCrossSection() : structure_->LargestPeriod());
    const int bufferRows = BufferRows(std::max(1, groupRows), k);
    RealMatrix buffer, full;
    if (k == 0 || !buffer.Allocate(bufferRows, k) || !full.Allocate(k, k)) return;
    full.Fill(0.0);
    const double one = 1.0;
    // The final one passed to dsyrk is beta, so each call adds to full, which therefore has to
    // start at zero. The closing 1, 1 are the hidden lengths of the two Fortran character
    // arguments.
    auto flush = [&](int rows) {
        if (rows > 0) dsyrk_("L", "T", &k, &rows, &one, buffer.data, &buffer.ld, &one, full.data, &full.ld, 1, 1);
    };
    int used = 0;
    const int groups = structure_->GroupCount(dimension);
    for (int g = 0; g < groups; ++g) {
        // True at g = 63, 127 and so on. A break leaves the loop but not the method, so the rows
        // gathered so far are still flushed and packed, and out then holds a partial sum.
        if (g % kPumpInterval == kPumpInterval - 1 && PumpMessages()) break;
        // The room is tested before the fill, against the largest group and not this one. As
        // bufferRows is at least groupRows, one flush is always enough. With 1000 columns and
        // groups of up to 30 rows the buffer has 65 rows: two full groups use 60, and the third
        // forces a flush.
        if (used + groupRows > bufferRows) {
            flush(used);
            used = 0;
        }
        // The slice shares the buffer's storage, so FillBlock writes in place; the range includes
        // its last row. Moving used on by the returned count stacks short groups without gaps.
        RealMatrix view = buffer.RowSlice(IndexRange(used, bufferRows - 1));
        used += FillBlock(dimension, g, view, spec, spread);
        if (ErrorPending()) return;
    }
    // The last rows rarely fill the buffer, so they are still waiting here.
    flush(used);
    PackLower(out, full);
}

// Computes B'C, adding straight into out with no packed step, so an error halfway leaves the sums
// flushed so far. Row u of the left buffer must be the same observation as row u of the right one,
// which is why both matrices are read with the same group, dimension and layout.
void PanelDataMatrix::CrossProductWith(const PanelDataMatrix& other, RealMatrix& out, PanelTransformSpec* spec,
                                       PanelTransformSpec* otherSpec) const {
    if (ErrorPending()) return;
    const int k = ColumnCount(), l = other.ColumnCount();
    if ((out.rows != k || out.columns != l) && !out.Allocate(k, l)) return;
    out.Fill(0.0);
    // The grouping comes from spec alone, even when otherSpec is given.
    const int dimension = spec ? spec->SpecDimension(1) : 1;
    // One SUR spec is enough to spread both blocks; if only one were spread, their rows would no
    // longer pair up.
    const bool spread = (spec && spec->HasSur()) || (otherSpec && otherSpec->HasSur());
    const int groupRows = spread ? structure_->OtherGroupCount(dimension)
                                 : (dimension == 1 ? structure_->LargestCrossSection() : structure_->LargestPeriod());
    // The wider matrix sets the row count. With k = 4 and l = 128 it is 65536 / 128 = 512 rows,
    // unless a single group needs more.
    const int bufferRows = BufferRows(std::max(1, groupRows), std::max(k, l));
    RealMatrix left, right;
    if (k == 0 || l == 0 || !left.Allocate(bufferRows, k) || !right.Allocate(bufferRows, l)) return;
    const double one = 1.0;
    auto flush = [&](int rows) {
        if (rows > 0)
            dgemm_("T", "N", &k, &l, &rows, &one, left.data, &left.ld, right.data, &right.ld, &one, out.data, &out.ld,
                   1, 1);
    };
    int used = 0;
    for (int g = 0; g < structure_->GroupCount(dimension); ++g) {
        if (used + groupRows > bufferRows) {
            flush(used);
            used = 0;
        }
        RealMatrix leftView = left.RowSlice(IndexRange(used, bufferRows - 1));
        RealMatrix rightView = right.RowSlice(IndexRange(used, bufferRows - 1));
        // The row count of the left block stands for both sides, so the other matrix has to
        // deliver the same number of rows for the group.
        const int rows = FillBlock(dimension, g, leftView, spec, spread);
        other.FillBlock(dimension, g, rightView, otherSpec, spread);
        if (ErrorPending()) return;
        used += rows;
    }
    flush(used);
}

// Gives B'B and B'C from one pass, so the blocks of this matrix are transformed once for both
// products. The grouping and pairing rules are those of CrossProductWith.
void PanelDataMatrix::CrossProductAndWith(PackedSymMatrix& square, const PanelDataMatrix& other, RealMatrix& with,
                                          PanelTransformSpec* spec, PanelTransformSpec* otherSpec) const {
    if (ErrorPending()) return;
    const int k = ColumnCount(), l = other.ColumnCount();
    if (!PrepareSymmetric(square, k)) return;
    if ((with.rows != k || with.columns != l) && !with.Allocate(k, l)) return;
    with.Fill(0.0);
    const int dimension = spec ? spec->SpecDimension(1) : 1;
    const bool spread = (spec && spec->HasSur()) || (otherSpec && otherSpec->HasSur());
    const int groupRows = spread ? structure_->OtherGroupCount(dimension)
                                 : (dimension == 1 ? structure_->LargestCrossSection() : structure_->LargestPeriod());
    const int bufferRows = BufferRows(std::max(1, groupRows), std::max(k, l));
    // Untransformed levels at consecutive rows are read in place, in the
    // same runs of rows as the copies would hold.
    const double *leftBase = nullptr, *rightBase = nullptr;
    int leftLd = 0, rightLd = 0;
    // Dimension 1 is required because the in-place path walks the rows cross-section by
    // cross-section. The base pointers are used only if both matrices supply them; if either
    // cannot, both sides are copied.
    const bool inPlace = dimension == 1 && !spread && (!spec || !spec->IsActive()) &&
                         (!otherSpec || !otherSpec->IsActive()) && InPlaceColumns(&leftBase, &leftLd) &&
                         other.InPlaceColumns(&rightBase, &rightLd);
    RealMatrix left, right, full;
    if (k == 0 || l == 0 || !full.Allocate(k, k)) return;
    if (!inPlace && (!left.Allocate(bufferRows, k) || !right.Allocate(bufferRows, l))) return;
    full.Fill(0.0);
    const double one = 1.0;
    // Rows already handed to BLAS. In place this is the offset of the next run from the base
    // pointers; the copy buffers are refilled from row 0, so there it has no effect.
    int flushed = 0;
    auto flush = [&](int rows) {
        if (rows <= 0) return;
        const double* a = inPlace ? leftBase + flushed : left.data;
        const double* c = inPlace ? rightBase + flushed : right.data;
        const int lda = inPlace ? leftLd : left.ld, ldc = inPlace ? rightLd : right.ld;
        dsyrk_("L", "T", &k, &rows, &one, a, &lda, &one, full.data, &full.ld, 1, 1);
        dgemm_("T", "N", &k, &l, &rows, &one, a, &lda, c, &ldc, &one, with.data, &with.ld, 1, 1);
        flushed += rows;
    };
    int used = 0;
    const int groups = structure_->GroupCount(dimension);
    if (inPlace) {
        for (int g = 0; g < groups; ++g) {
            if (g % kPumpInterval == kPumpInterval - 1 && PumpMessages()) break;
            if (used + groupRows > bufferRows) {
                flush(used);
                used = 0;
            }
            // No data moves here; the loop just adds up group sizes until a run is complete. If 60
            // rows are waiting and the next group might not fit, flush(60) reads from the base and
            // the next run starts at base + 60.
            used += structure_->GetCrossSectionObs(g, nullptr, nullptr, nullptr);
        }
        flush(used);
        PackLower(square, full);
        return;
    }
    for (int g = 0; g < groups; ++g) {
        if (g % kPumpInterval == kPumpInterval - 1 && PumpMessages()) break;
        if (used + groupRows > bufferRows) {
            flush(used);
            used = 0;
        }
        RealMatrix leftView = left.RowSlice(IndexRange(used, bufferRows - 1));
        RealMatrix rightView = right.RowSlice(IndexRange(used, bufferRows - 1));
        const int rows = FillBlock(dimension, g, leftView, spec, spread);
        other.FillBlock(dimension, g, rightView, otherSpec, spread);
        if (ErrorPending()) return;
        used += rows;
    }
    flush(used);
    PackLower(square, full);
}

// Sums X_g' S X_g over the groups of the dimension other than d, with S indexed by the positions
// of d. For d = 1 the groups are periods, each block has one row per cross-section, and s must
// have that order too.
void PanelDataMatrix::SurCrossProduct(PackedSymMatrix& out, int d, const PackedSymMatrix& s,
                                      PanelTransformSpec* spec) const {
    if (ErrorPending()) return;
    const int k = ColumnCount();
    if (!PrepareSymmetric(out, k)) return;
    const int dimension = d == 1 ? 2 : 1;
    int positions = structure_->OtherGroupCount(dimension);
    RealMatrix block, weighted, full;
    if (k == 0 || !block.Allocate(std::max(1, positions), k) || !weighted.Allocate(std::max(1, positions), k) ||
        !full.Allocate(k, k))
        return;
    full.Fill(0.0);
    // dgemm needs a full square matrix, so both triangles are written out from the packed s once,
    // before the loop.
    RealMatrix sFull;
    if (!sFull.Allocate(positions, positions)) return;
    for (int j = 0; j < positions; ++j)
        for (int i = 0; i < positions; ++i) sFull(i, j) = s(i, j);
    const double one = 1.0, zero = 0.0;
    for (int g = 0; g < structure_->GroupCount(dimension); ++g) {
        // The spread layout is asked for whatever the spec says, since row i of the block has to
        // meet row i of S. All positions rows enter the products, so the returned count is not
        // needed.
        FillBlock(dimension, g, block, spec, true);
        if (ErrorPending()) return;
        // Beta is zero here, so weighted is overwritten for each group, while the next call has
        // beta one and adds to full.
        dgemm_("N", "N", &positions, &k, &positions, &one, sFull.data, &sFull.ld, block.data, &block.ld, &zero,
               weighted.data, &weighted.ld, 1, 1);
        dgemm_("T", "N", &k, &k, &positions, &one, block.data, &block.ld, weighted.data, &weighted.ld, &one, full.data,
               &full.ld, 1, 1);
    }
    PackLower(out, full);
}

// Computes X' diag(|w|) X by scaling each row with the root of its weight before dsyrk. A weight
// of 4 scales the row by 2, so its products count 4 times; a weight of -4 does the same.
void PanelDataMatrix::WeightedCrossProduct(PackedSymMatrix& out, int d, const RealVector& w,
                                           PanelTransformSpec* spec) const {
    if (ErrorPending()) return;
    const int k = ColumnCount();
    if (!PrepareSymmetric(out, k)) return;
    const int dimension = spec ? spec->SpecDimension(1) : 1;
    const bool spread = spec && spec->HasSur();
    const int rowsPerGroup = spread ? structure_->OtherGroupCount(dimension)
                                    : (dimension == 1 ? structure_->LargestCrossSection() : structure_->LargestPeriod());
    RealMatrix block, full;
    if (k == 0 || !block.Allocate(std::max(1, rowsPerGroup), k) || !full.Allocate(k, k)) return;
    full.Fill(0.0);
    const double one = 1.0;
    for (int g = 0; g < structure_->GroupCount(dimension); ++g) {
        int rows = FillBlock(dimension, g, block, spec, spread);
        if (ErrorPending()) return;
        const int* ordinals = nullptr;
        structure_->GetGroupObs(dimension, g, nullptr, &ordinals, nullptr);
        for (int r = 0; r < rows; ++r) {
            // A spread row's index is already its position; otherwise the ordinals give it. The
            // weight is constant within a group when w belongs to the grouping dimension, and is
            // looked up by position when it belongs to the other.
            const int position = spread ? r : ordinals[r];
            const double scale = std::sqrt(std::fabs(d == dimension ? w[g] : w[position]));
            for (int c = 0; c < k; ++c) block(r, c) *= scale;
        }
        if (rows > 0) dsyrk_("L", "T", &k, &rows, &one, block.data, &block.ld, &one, full.data, &full.ld, 1, 1);
    }
    PackLower(out, full);
}

// Sums the products of column 0 within each group of d, so s is indexed by the other dimension, as
// in SurCrossProduct called with that other dimension. These are raw sums, not divided by any
// count.
void PanelDataMatrix::ResidualCrossProducts(int d, PackedSymMatrix& s, PanelTransformSpec* spec) const {
    if (ErrorPending()) return;
    const int order = structure_->OtherGroupCount(d);
    if (!PrepareSymmetric(s, order)) return;
    RealMatrix block;
    const int rowsPerGroup = d == 1 ? structure_->LargestCrossSection() : structure_->LargestPeriod();
    if (!block.Allocate(std::max(1, rowsPerGroup), std::max(1, ColumnCount()))) return;
    for (int g = 0; g < structure_->GroupCount(d); ++g) {
        if (g % kPumpInterval == kPumpInterval - 1 && PumpMessages()) return;
        const int rows = FillBlock(d, g, block, spec, false);
        if (ErrorPending()) return;
        const int* ordinals = nullptr;
        structure_->GetGroupObs(d, g, nullptr, &ordinals, nullptr);
        // Grouped by cross-section, the first dropFirst_ rows of each group are left out. With
        // dropFirst_ = 1 and 4 rows, u runs over 1 to 3 and 6 products are added; a group with no
        // rows left adds nothing.
        const int first = d == 1 ? dropFirst_ : 0;
        // Only pairs present in the same group contribute, so on unbalanced data the entries of s
        // can be sums of different numbers of terms.
        for (int u = first; u < rows; ++u)
            for (int v = first; v <= u; ++v)
                s.data[PackedSymmetricIndex(order, ordinals[u], ordinals[v])] += block(u, 0) * block(v, 0);
    }
}

// Sums the squares of column 0 into one entry per position of the dimension other than d: for d =
// 1, one per period. A value of 0.5 in a row with ordinal 3 adds 0.25 to out[3].
void PanelDataMatrix::SquaresByGroup(int d, RealVector& out, PanelTransformSpec* spec) const {
    if (ErrorPending()) return;
    const int length = structure_->OtherGroupCount(d);
    if (out.length != length && !out.Allocate(length)) return;
    out.Fill(0.0);
    const int dimension = spec ? spec->SpecDimension(d) : d;
    const bool spread = spec && spec->HasSur();
    const int rowsPerGroup = spread ? structure_->OtherGroupCount(dimension)
                                    : (dimension == 1 ? structure_->LargestCrossSection() : structure_->LargestPeriod());
    RealMatrix block;
    if (!block.Allocate(std::max(1, rowsPerGroup), std::max(1, ColumnCount()))) return;
    for (int g = 0; g < structure_->GroupCount(dimension); ++g) {
        if (g % kPumpInterval == kPumpInterval - 1 && PumpMessages()) return;
        const int rows = FillBlock(dimension, g, block, spec, spread);
        if (ErrorPending()) return;
        const int* ordinals = nullptr;
        structure_->GetGroupObs(dimension, g, nullptr, &ordinals, nullptr);
        for (int r = 0; r < rows; ++r) {
            const double value = block(r, 0);
            // Grouped as asked, each square goes to its row's position;
            // grouped the other way (a SUR spec), to the group itself.
            out[dimension == d ? (spread ? r : ordinals[r]) : g] += value * value;
        }
    }
}

// Sums v v' over the groups of the dimension other than d, where v = X_g' e_g. Products between
// different rows of one group are thus kept, and those between groups never arise. The specs
// affect the block layout but not the grouping.
void PanelDataMatrix::ClusterCrossProduct(PackedSymMatrix& out, int d, const PanelDataMatrix& e,
                                          PanelTransformSpec* spec, PanelTransformSpec* eSpec) const {
    if (ErrorPending()) return;
    const int k = ColumnCount();
    if (!PrepareSymmetric(out, k)) return;
    const int dimension = d == 1 ? 2 : 1;
    const bool spread = (spec && spec->HasSur()) || (eSpec && eSpec->HasSur());
    const int rowsPerGroup = spread ? structure_->OtherGroupCount(dimension)
                                    : (dimension == 1 ? structure_->LargestCrossSection() : structure_->LargestPeriod());
    RealMatrix block, eBlock, full;
    RealVector v;
    if (k == 0 || !block.Allocate(std::max(1, rowsPerGroup), k) ||
        !eBlock.Allocate(std::max(1, rowsPerGroup), std::max(1, e.ColumnCount())) || !full.Allocate(k, k) ||
        !v.Allocate(k))
        return;
    full.Fill(0.0);
    for (int g = 0; g < structure_->GroupCount(dimension); ++g) {
        const int rows = FillBlock(dimension, g, block, spec, spread);
        e.FillBlock(dimension, g, eBlock, eSpec, spread);
        if (ErrorPending()) return;
        for (int c = 0; c < k; ++c) {
            double s = 0.0;
            for (int r = 0; r < rows; ++r) s += block(r, c) * eBlock(r, 0);
            v[c] = s;
        }
        // With v = (2, 3) the group adds 4 and 9 on the diagonal and 6 below it. The lower half is
        // enough, because PackLower reads nothing else.
        for (int j = 0; j < k; ++j)
            for (int i = j; i < k; ++i) full(i, j) += v[i] * v[j];
    }
    PackLower(out, full);
}

// Computes X' diag(h) X with one weight per row from column 0 of e: h is the square of the value
// when isResidual is set, and its absolute value otherwise.
void PanelDataMatrix::HeteroskedasticCrossProduct(PackedSymMatrix& out, const PanelDataMatrix& e,
                                                  PanelTransformSpec* spec, PanelTransformSpec* eSpec,
                                                  bool isResidual) const {
    if (ErrorPending()) return;
    const int k = ColumnCount();
    if (!PrepareSymmetric(out, k)) return;
    const int dimension = spec ? spec->SpecDimension(1) : 1;
    const bool spread = (spec && spec->HasSur()) || (eSpec && eSpec->HasSur());
    const int rowsPerGroup = spread ? structure_->OtherGroupCount(dimension)
                                    : (dimension == 1 ? structure_->LargestCrossSection() : structure_->LargestPeriod());
    RealMatrix block, eBlock, full;
    if (k == 0 || !block.Allocate(std::max(1, rowsPerGroup), k) ||
        !eBlock.Allocate(std::max(1, rowsPerGroup), std::max(1, e.ColumnCount())) || !full.Allocate(k, k))
        return;
    full.Fill(0.0);
    const double one = 1.0;
    for (int g = 0; g < structure_->GroupCount(dimension); ++g) {
        const int rows = FillBlock(dimension, g, block, spec, spread);
        e.FillBlock(dimension, g, eBlock, eSpec, spread);
        if (ErrorPending()) return;
        for (int r = 0; r < rows; ++r) {
            // For a value of -3, a residual scales the row by -3 and its products by 9, the sign
            // cancelling; a non-residual scales by the root of 3 and the products by 3.
            const double scale = isResidual ? eBlock(r, 0) : std::sqrt(std::fabs(eBlock(r, 0)));
            for (int c = 0; c < k; ++c) block(r, c) *= scale;
        }
        if (rows > 0) dsyrk_("L", "T", &k, &rows, &one, block.data, &block.ld, &one, full.data, &full.ld, 1, 1);
    }
    PackLower(out, full);
}
