// The expanded columns of a pool regressor view: their means, transformed
// values, dense group blocks and cross products in three strategies.
#include "estimation/pool/pool_regressor_view.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/pool/stacked_pool_matrix.h"
#include "matrix/dense/dense_views.h"

// Lays the rows of the stacked matrix out as expanded columns: a common row takes one column, a
// cross-section row one per cross-section, a period row one per period. With 3 cross-sections, 4
// periods and rows common, cross-section, period, firstColumn_ becomes 0, 1, 4, total_ is 8 and
// rowOfColumn_ is 0 1 1 1 2 2 2 2.
bool PoolRegressorView::Build(const StackedPoolMatrix& matrix, const std::vector<int>& kinds) {
    matrix_ = nullptr;
    kinds_ = nullptr;
    firstColumn_.clear();
    rowOfColumn_.clear();
    total_ = kindBits_ = 0;
    // The kept means belong to the previous matrix and column layout, so they are dropped here.
    // Nothing else in these methods drops them: a change to the matrix's cells after the first use
    // of the means calls for another Build.
    meansReady_[0] = meansReady_[1] = false;
    overallReady_ = false;
    if (ErrorPending()) return false;
    if (static_cast<int>(kinds.size()) != matrix.RowCount()) {
        SetErrorWithChars(kErrorInternal, "", "- a row kind for every row of the stacked matrix");
        return false;
    }
    const int n = matrix.SampleSet().CrossSectionCount(), t = matrix.SampleSet().PeriodCount();
    for (size_t r = 0; r < kinds.size(); ++r) {
        const int kind = kinds[r];
        if (kind != kCommonRow && kind != kCrossSectionRow && kind != kPeriodRow) {
            SetErrorWithChars(kErrorInternal, "", "- a pool regressor row of unknown kind");
            return false;
        }
        const int width = kind == kCommonRow ? 1 : kind == kCrossSectionRow ? n : t;
        firstColumn_.push_back(total_);
        rowOfColumn_.insert(rowOfColumn_.end(), static_cast<size_t>(width), static_cast<int>(r));
        total_ += width;
        // The kinds are gathered as bits, so that ChosenStrategy can ask whether any cross-section
        // or period row exists without going through the rows.
        kindBits_ |= kind;
    }
    // The view keeps the addresses of both arguments and no copies, so the matrix and the kinds
    // must outlive it and stay unchanged. They are set only on success: after a failed Build
    // matrix_ is null, and the means, blocks and products return at their first test.
    matrix_ = &matrix;
    kinds_ = &kinds;
    return true;
}

// Sums the widths of the listed rows, each being the distance to the next row's first column, or
// to total_ for the last row. In a layout starting at 0, 1, 4 with 8 columns, rows 0 and 2 give 1
// + 4 = 5. A row listed twice counts twice, and an empty list gives 0, although GroupBlock takes
// an empty list as all columns.
int PoolRegressorView::ExpandedCount(const std::vector<int>& rows) const {
    int count = 0;
    for (int r : rows) {
        const int next = r + 1 < static_cast<int>(firstColumn_.size()) ? FirstColumn(r + 1) : total_;
        count += next - FirstColumn(r);
    }
    return count;
}

// Tells whether the column can be non-zero at cell (i, t) before any transformation. The offset
// within the row's columns is the cross-section or the period the column stands for: if row 1 is a
// cross-section row starting at column 1, column 3 has offset 2 and is active for i = 2 alone, in
// every period. Needs a successful Build, since kinds_ is used without a test.
bool PoolRegressorView::IsActive(int i, int t, int column, int* row) const {
    const int r = RowOf(column);
    if (row) *row = r;
    const int offset = column - FirstColumn(r);
    switch ((*kinds_)[static_cast<size_t>(r)]) {
        case kCrossSectionRow: return offset == i;
        case kPeriodRow: return offset == t;
        default: return true;
    }
}

// The matrix is indexed by its own row, not by the expanded column, hence the row that IsActive
// hands back. The validity of the cell is left to the caller.
double PoolRegressorView::RawValue(int i, int t, int column) const {
    int row = 0;
    return IsActive(i, t, column, &row) ? matrix_->Cell(i, t, row) : 0.0;
}

// The mean of each expanded column over all valid cells, counting the zeros where the column is
// inactive. All means are NA when there is no valid cell, no matrix or an error pending.
std::vector<double> PoolRegressorView::OverallMeans() const {
    std::vector<double> means(static_cast<size_t>(total_), NA);
    if (ErrorPending() || !matrix_) return means;
    const PoolSampleSet& set = matrix_->SampleSet();
    const int n = set.CrossSectionCount(), t = set.PeriodCount(), count = set.TotalCount();
    if (count == 0) return means;
    for (int column = 0; column < total_; ++column) {
        // Two passes: the mean m1 of the column with its zeros, then the
        // mean deviation from it added back.
        double sum = 0.0;
        int members = 0;
        for (int i = 0; i < n; ++i)
            for (int p = 0; p < t; ++p)
                if (set.IsValid(i, p) && IsActive(i, p, column)) {
                    sum += RawValue(i, p, column);
                    ++members;
                }
        // The divisor is the count of all valid cells, not of the active ones. Active values 2 and
        // 4 among 4 valid cells give m1 = 6 / 4 = 1.5.
        const double m1 = sum / count;
        double deviation = 0.0;
        for (int i = 0; i < n; ++i)
            for (int p = 0; p < t; ++p)
                if (set.IsValid(i, p) && IsActive(i, p, column)) deviation += RawValue(i, p, column) - m1;
        // The inactive cells are added in one step, each deviating by -m1. With 2 and 4 among 4
        // cells the sum is 0.5 + 2.5 + 2 * (-1.5) = 0, so the second pass only corrects the
        // rounding of the first.
        deviation += (count - members) * (0.0 - m1);
        means[static_cast<size_t>(column)] = m1 + deviation / count;
    }
    return means;
}

// The means of every column within each cross-section (dimension 1) or each period (dimension 2).
// The result holds one run of total_ means per group, so the mean of a column in group g stands at
// g * total_ + column, which is how TransformedValue looks it up.
std::vector<double> PoolRegressorView::GroupMeans(int dimension) const {
    if (ErrorPending() || !matrix_) return {};
    const PoolSampleSet& set = matrix_->SampleSet();
    const int n = set.CrossSectionCount(), t = set.PeriodCount();
    const int groups = dimension == 1 ? n : t, members = dimension == 1 ? t : n;
    std::vector<double> means(static_cast<size_t>(total_) * groups, 0.0);
    auto cellOf = [dimension](int group, int member, int* i, int* p) {
        *i = dimension == 1 ? group : member;
        *p = dimension == 1 ? member : group;
    };
    for (int g = 0; g < groups; ++g) {
        const int count = set.ValidCount(dimension, g);
        // A group without valid cells keeps means of 0, which avoids a division by zero. No valid
        // cell ever asks for them.
        if (count == 0) continue;
        for (int column = 0; column < total_; ++column) {
            // Over the group's valid members the column is the row's
            // value where active and 0 elsewhere; a column of the other
            // kind is active at one member of the group at most.
            double sum = 0.0;
            for (int m = 0; m < members; ++m) {
                int i = 0, p = 0;
                cellOf(g, m, &i, &p);
                if (set.IsValid(i, p) && IsActive(i, p, column)) sum += RawValue(i, p, column);
            }
            means[static_cast<size_t>(g) * total_ + column] = sum / count;
        }
    }
    return means;
}

// Turns one of the simple codes into a full record, so that the overloads taking a code share the
// code of those taking a record. Only the two demeaning codes set a flag; thetas, weights, SUR
// covariances and the overall mean cannot be asked for by code.
PoolViewTransform PoolViewTransform::FromCode(int transform) {
    PoolViewTransform record;
    record.crossSectionMeans = transform == kPoolViewCrossSectionDemeaned;
    record.periodMeans = transform == kPoolViewPeriodDemeaned;
    return record;
}

// Vectors count by being present, not by their values: thetas that are all 0 or weights that are
// all 1 still make a transformation, and keep CrossProduct off the stacked matrix's own product.
bool PoolViewTransform::IsNone() const {
    return !crossSectionMeans && !periodMeans && !addOverallMean && crossSectionTheta.empty() && periodTheta.empty() &&
           overallTheta == 0 && crossSectionWeights.empty() && periodWeights.empty() && crossSectionSur.empty() &&
           periodSur.empty();
}

// Computes the means at the first request and keeps them until the next Build. The method is const
// but fills members, so the first call must not run in two threads at once.
const std::vector<double>& PoolRegressorView::KeptOverallMeans() const {
    if (!overallReady_) {
        overallMeans_ = OverallMeans();
        overallReady_ = true;
    }
    return overallMeans_;
}

// Kept separately per dimension, as a transformation often needs only one of them. The dimension
// must be 1 or 2, since it indexes the two slots directly.
const std::vector<double>& PoolRegressorView::KeptGroupMeans(int dimension) const {
    if (!meansReady_[dimension - 1]) {
        means_[dimension - 1] = GroupMeans(dimension);
        meansReady_[dimension - 1] = true;
    }
    return means_[dimension - 1];
}

double PoolRegressorView::TransformedValue(int i, int t, int column, int transform) const {
    return TransformedValue(i, t, column, PoolViewTransform::FromCode(transform));
}

// The value of one cell after means, partial means and weights, in that order. SUR weighting is
// not applied here, because it combines several cells; GroupBlock does that afterwards. An
// inactive column starts from 0 but still has its means taken off, so the result may be non-zero
// there.
double PoolRegressorView::TransformedValue(int i, int t, int column, const PoolViewTransform& transform) const {
    if (ErrorPending() || !matrix_) return NA;
    double v = RawValue(i, t, column);
    const size_t c = static_cast<size_t>(column);
    const size_t e = static_cast<size_t>(total_);
    const bool crossMeans = transform.crossSectionMeans || !transform.crossSectionTheta.empty();
    const bool periodMeans = transform.periodMeans || !transform.periodTheta.empty();
    // The means are fetched only if a part of the transformation uses them, since the first
    // request costs a pass over the sample for each column.
    const double crossMean = crossMeans ? KeptGroupMeans(1)[static_cast<size_t>(i) * e + c] : 0.0;
    const double periodMean = periodMeans ? KeptGroupMeans(2)[static_cast<size_t>(t) * e + c] : 0.0;
    const double overall = transform.addOverallMean || transform.overallTheta != 0 ? KeptOverallMeans()[c] : 0.0;
    if (transform.crossSectionMeans) v -= crossMean;
    if (transform.periodMeans) v -= periodMean;
    if (transform.addOverallMean) v += overall;
    // The thetas take off a fraction of the same raw means. A value of 10 with a cross-section
    // mean of 4 and a theta of 0.5 becomes 8.
    if (!transform.crossSectionTheta.empty()) v -= transform.crossSectionTheta[static_cast<size_t>(i)] * crossMean;
    if (!transform.periodTheta.empty()) v -= transform.periodTheta[static_cast<size_t>(t)] * periodMean;
    if (transform.overallTheta != 0) v += transform.overallTheta * overall;
    // Weights come last, so they scale the demeaned value: 8 with a weight of 2 gives 16.
    // Weighting first would call for means of the weighted values, which the kept means are not.
    if (!transform.crossSectionWeights.empty()) v *= transform.crossSectionWeights[static_cast<size_t>(i)];
    if (!transform.periodWeights.empty()) v *= transform.periodWeights[static_cast<size_t>(t)];
    return v;
}

void PoolRegressorView::GroupBlock(int grouping, int group, std::vector<double>& block, int transform,
                                   const std::vector<int>& rows) const {
    GroupBlock(grouping, group, block, PoolViewTransform::FromCode(transform), rows);
}

// Fills the block with the transformed values of one cross-section (grouping 1) or period
// (grouping 2): a row per valid member, in member order, and a column per expanded column of the
// listed rows. Invalid members leave no gap, so the block's size gives their number. The block
// comes back empty when an error is pending or raised.
void PoolRegressorView::GroupBlock(int grouping, int group, std::vector<double>& block,
                                   const PoolViewTransform& transform, const std::vector<int>& rows) const {
    block.clear();
    if (ErrorPending() || !matrix_) return;
    std::vector<int> columns;
    if (rows.empty()) {
        for (int c = 0; c < total_; ++c) columns.push_back(c);
    } else {
        for (int r : rows) {
            const int next = r + 1 < static_cast<int>(firstColumn_.size()) ? FirstColumn(r + 1) : total_;
            for (int c = FirstColumn(r); c < next; ++c) columns.push_back(c);
        }
    }
    const PoolSampleSet& set = matrix_->SampleSet();
    const int members = grouping == 1 ? set.PeriodCount() : set.CrossSectionCount();
    const size_t height = columns.size();
    std::vector<int> valid;
    for (int m = 0; m < members; ++m) {
        const int i = grouping == 1 ? group : m, p = grouping == 1 ? m : group;
        if (!set.IsValid(i, p)) continue;
        // Maps each block row back to its member's index, which the SUR step needs to find the
        // member in the full covariance.
        valid.push_back(m);
        block.resize(block.size() + height, 0.0);
        // The pointer is taken anew after each resize, as growing the block may move it.
        double* out = block.data() + block.size() - height;
        for (size_t k = 0; k < height; ++k) out[k] = TransformedValue(i, p, columns[k], transform);
    }
    // The members of this grouping's blocks: periods for grouping 1, cross-sections for 2.
    const std::vector<double>& sur = grouping == 1 ? transform.periodSur : transform.crossSectionSur;
    if (sur.empty() || valid.empty()) return;
    const size_t v = valid.size(), full = static_cast<size_t>(members);
    if (sur.size() != full * full) {
        SetErrorWithChars(kErrorInternal, "", "- a pool SUR covariance of another size than its members");
        block.clear();
        return;
    }
    // L of the valid members' covariance (Cholesky, lower), then each
    // column's member values x become L^-1 x by forward substitution.
    std::vector<double> lower(v * v, 0.0);
    // Builds L row by row, since an entry needs the rows before it and the earlier entries of its
    // own row. Only the lower triangle of the covariance is read. For variances 4 and 5 with
    // covariance 2, L has the rows (2) and (1, 2).
    for (size_t a = 0; a < v; ++a)
        for (size_t b = 0; b <= a; ++b) {
            // Picks the valid members out of the full covariance before factoring, so a member
            // missing from this group has no influence. With members 0 and 2 valid out of 3, the
            // entries read are 0, 6 and 8.
            double sum = sur[static_cast<size_t>(valid[a]) * full + static_cast<size_t>(valid[b])];
            for (size_t k = 0; k < b; ++k) sum -= lower[a * v + k] * lower[b * v + k];
            if (a == b) {
                // Written as a negated comparison so that a NaN pivot is refused as well; sum <=
                // 1e-11 would let it through to the square root.
                if (!(sum > 1e-11)) {
                    SetErrorWithChars(kErrorInternal, "", "- a pool SUR covariance that is not positive definite");
                    block.clear();
                    return;
                }
                lower[a * v + a] = std::sqrt(sum);
            } else {
                lower[a * v + b] = sum / lower[b * v + b];
            }
        }
    for (size_t k = 0; k < height; ++k)
        for (size_t a = 0; a < v; ++a) {
            // Works in place: the entries above row a already hold solved values, so the rows must
            // be taken in ascending order. With L rows (2) and (1, 2), the values 2 and 5 become 1
            // and (5 - 1 * 1) / 2 = 2.
            double sum = block[a * height + k];
            for (size_t b = 0; b < a; ++b) sum -= lower[a * v + b] * block[b * height + k];
            block[a * height + k] = sum / lower[a * v + a];
        }
}

int PoolRegressorView::ChosenStrategy(int transform) const {
    return ChosenStrategy(PoolViewTransform::FromCode(transform));
}

int PoolRegressorView::ChosenStrategy(const PoolViewTransform& transform) const {
    if (kindBits_ == 0) return kPoolViewPlain;
    // SUR weighting mixes the members of a block, and the overall mean
    // (added whole or in part) is non-zero where an expanded column is 0.
    if (!transform.crossSectionSur.empty() || !transform.periodSur.empty()) return kPoolViewDense;
    if (transform.addOverallMean || transform.overallTheta != 0) return kPoolViewDense;
    // Removing the means of one dimension mixes the cells of a column that
    // is specific to the other dimension: its block must be dense.
    const bool periodMeans = transform.periodMeans || !transform.periodTheta.empty();
    const bool crossMeans = transform.crossSectionMeans || !transform.crossSectionTheta.empty();
    // A column specific to one cross-section has a non-zero period mean that is taken off the
    // other cross-sections too. With 3 cross-sections, a value of 6 and zeros elsewhere, the
    // period mean is 2 and the cells become 4, -2, -2. Taking off cross-section means instead
    // leaves the zeros, because the column's mean is 0 in every other cross-section.
    if (periodMeans && (kindBits_ & kCrossSectionRow)) return kPoolViewDense;
    if (crossMeans && (kindBits_ & kPeriodRow)) return kPoolViewDense;
    return kPoolViewSparse;
}

void PoolRegressorView::CrossProduct(std::vector<double>& out, int transform, int strategy) const {
    CrossProduct(out, PoolViewTransform::FromCode(transform), strategy);
}

// The full square matrix X'X of the transformed columns, stored by rows with both triangles
// filled. A null matrix, a pending error or a strategy that does not fit leaves out as it was.
void PoolRegressorView::CrossProduct(std::vector<double>& out, const PoolViewTransform& transform, int strategy) const {
    if (ErrorPending() || !matrix_) return;
    const int chosen = ChosenStrategy(transform);
    if (strategy == kPoolViewChosen) strategy = chosen;
    // A strategy may be more general than the chosen one but not less: dense is accepted for each
    // view, while sparse would lose the cells that a transformation makes non-zero outside the
    // active columns.
    if ((strategy == kPoolViewPlain && chosen != kPoolViewPlain) ||
        (strategy == kPoolViewSparse && chosen == kPoolViewDense)) {
        SetErrorWithChars(kErrorInternal, "", "- a pool product strategy that does not fit the view");
        return;
    }
    out.assign(static_cast<size_t>(total_) * total_, 0.0);
    // The matrix's own product applies only to untransformed common rows, where expanded column
    // and matrix row have the same index. A view of common rows with means to take off goes on to
    // the sparse product, its columns being active in every cell.
    if (strategy == kPoolViewPlain && transform.IsNone()) {
        PackedSymMatrix packed;
        matrix_->CrossProduct(packed, nullptr);
        if (ErrorPending()) return;
        for (int a = 0; a < total_; ++a)
            for (int b = 0; b < total_; ++b) out[static_cast<size_t>(a) * total_ + b] = packed(a, b);
        return;
    }
    if (strategy == kPoolViewDense) DenseCrossProduct(out, transform);
    else SparseCrossProduct(out, transform);
}

void PoolRegressorView::DenseCrossProduct(std::vector<double>& out, const PoolViewTransform& transform) const {
    const PoolSampleSet& set = matrix_->SampleSet();
    // SUR weighting whitens the members of its blocks: a cross-section
    // covariance takes the periods as blocks, a period one the cross-sections.
    const int grouping = !transform.crossSectionSur.empty() ? 2
                         : !transform.periodSur.empty()     ? 1
                         : transform.periodMeans && !transform.crossSectionMeans ? 2 : 1;
    const int groups = grouping == 1 ? set.CrossSectionCount() : set.PeriodCount();
    std::vector<double> block;
    const size_t e = static_cast<size_t>(total_);
    for (int g = 0; g < groups; ++g) {
        GroupBlock(grouping, g, block, transform, {});
        const size_t members = block.size() / e;
        for (size_t m = 0; m < members; ++m) {
            const double* x = block.data() + m * e;
            for (size_t a = 0; a < e; ++a) {
                // Columns specific to other groups are often 0 in a block, and skipping them saves
                // a pass over all columns.
                if (x[a] == 0.0) continue;
                for (size_t b = 0; b < e; ++b) out[a * e + b] += x[a] * x[b];
            }
        }
    }
}

// Adds up the products of the active columns only, rows squared per cell instead of total_
// squared. With rows starting at columns 0, 1 and 4, cell (2, 1) touches columns 0, 3 and 5. Two
// columns of the same cross-section or period row never meet in one cell, so their product stays
// 0.
void PoolRegressorView::SparseCrossProduct(std::vector<double>& out, const PoolViewTransform& transform) const {
    const PoolSampleSet& set = matrix_->SampleSet();
    const int n = set.CrossSectionCount(), t = set.PeriodCount();
    const int rows = static_cast<int>(kinds_->size());
    const size_t e = static_cast<size_t>(total_);
    std::vector<int> active(static_cast<size_t>(rows));
    std::vector<double> value(static_cast<size_t>(rows));
    for (int i = 0; i < n; ++i)
        for (int p = 0; p < t; ++p) {
            if (!set.IsValid(i, p)) continue;
            // Each row is non-zero at one expanded column of the cell.
            for (int r = 0; r < rows; ++r) {
                const int kind = (*kinds_)[static_cast<size_t>(r)];
                const int column = FirstColumn(r) + (kind == kCrossSectionRow ? i : kind == kPeriodRow ? p : 0);
                active[static_cast<size_t>(r)] = column;
                value[static_cast<size_t>(r)] = TransformedValue(i, p, column, transform);
            }
            for (int a = 0; a < rows; ++a)
                for (int b = 0; b < rows; ++b)
                    out[static_cast<size_t>(active[static_cast<size_t>(a)]) * e +
                        static_cast<size_t>(active[static_cast<size_t>(b)])] +=
                        value[static_cast<size_t>(a)] * value[static_cast<size_t>(b)];
        }
}

// The product X'Z of this view's columns with the other's, each under its own transformation,
// stored by rows: total_ rows of other.total_ entries.
void PoolRegressorView::CrossProductWith(const PoolRegressorView& other, std::vector<double>& out, int transform,
                                         int otherTransform, int strategy) const {
    if (ErrorPending() || !matrix_ || !other.matrix_) return;
    // The sample sets are compared by address, so both matrices must share one set object; an
    // equal copy is refused.
    if (&matrix_->SampleSet() != &other.matrix_->SampleSet() || matrix_->Layout() != other.matrix_->Layout()) {
        SetErrorWithChars(kErrorInternal, "", "- pool views of different sample sets or layouts");
        return;
    }
    const int own = ChosenStrategy(transform), theirs = other.ChosenStrategy(otherTransform);
    const bool plain = own == kPoolViewPlain && theirs == kPoolViewPlain && transform == kPoolViewNoTransform &&
                       otherTransform == kPoolViewNoTransform;
    // The more demanding view decides for both: one dense view makes the product dense, and the
    // plain product needs both views plain and untransformed. In the mixed case the sparse way
    // also serves a plain view, whose columns are active everywhere.
    const int chosen = own == kPoolViewDense || theirs == kPoolViewDense ? kPoolViewDense
                       : plain                                            ? kPoolViewPlain
                                                                          : kPoolViewSparse;
    if (strategy == kPoolViewChosen) strategy = chosen;
    if ((strategy == kPoolViewPlain && chosen != kPoolViewPlain) ||
        (strategy == kPoolViewSparse && chosen == kPoolViewDense)) {
        SetErrorWithChars(kErrorInternal, "", "- a pool product strategy that does not fit the views");
        return;
    }
    const size_t e = static_cast<size_t>(total_), f = static_cast<size_t>(other.total_);
    out.assign(e * f, 0.0);
    if (strategy == kPoolViewPlain) {
        RealMatrix product;
        matrix_->CrossProductWith(*other.matrix_, product, nullptr, nullptr);
        if (ErrorPending()) return;
        for (size_t a = 0; a < e; ++a)
            for (size_t b = 0; b < f; ++b) out[a * f + b] = product(static_cast<int>(a), static_cast<int>(b));
        return;
    }
    const PoolSampleSet& set = matrix_->SampleSet();
    const int n = set.CrossSectionCount();
    if (strategy == kPoolViewDense) {
        // Both blocks of a cross-section hold its valid cells in the same
        // order, whatever each view's transformation.
        std::vector<double> x, z;
        for (int g = 0; g < n; ++g) {
            GroupBlock(1, g, x, transform, {});
            other.GroupBlock(1, g, z, otherTransform, {});
            const size_t members = e ? x.size() / e : 0;
            for (size_t m = 0; m < members; ++m)
                for (size_t a = 0; a < e; ++a) {
                    const double u = x[m * e + a];
                    // Only the left value is tested, because a zero there clears the whole inner
                    // loop.
                    if (u == 0.0) continue;
                    for (size_t b = 0; b < f; ++b) out[a * f + b] += u * z[m * f + b];
                }
        }
        return;
    }
    const int t = set.PeriodCount();
    // Gives, for one cell, each row's single active column and its transformed value, for either
    // view. The two views may have different numbers of rows, so each fills vectors of its own.
    auto activeValues = [](const PoolRegressorView& view, int i, int p, int trans, std::vector<int>& columns,
                           std::vector<double>& values) {
        const int rows = static_cast<int>(view.kinds_->size());
        columns.resize(static_cast<size_t>(rows));
        values.resize(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            const int kind = (*view.kinds_)[static_cast<size_t>(r)];
            const int column = view.FirstColumn(r) + (kind == kCrossSectionRow ? i : kind == kPeriodRow ? p : 0);
            columns[static_cast<size_t>(r)] = column;
            values[static_cast<size_t>(r)] = view.TransformedValue(i, p, column, trans);
        }
    };
    std::vector<int> xc, zc;
    std::vector<double> xv, zv;
    for (int i = 0; i < n; ++i)
        for (int p = 0; p < t; ++p) {
            if (!set.IsValid(i, p)) continue;
            activeValues(*this, i, p, transform, xc, xv);
            activeValues(other, i, p, otherTransform, zc, zv);
            for (size_t a = 0; a < xc.size(); ++a)
                for (size_t b = 0; b < zc.size(); ++b)
                    out[static_cast<size_t>(xc[a]) * f + static_cast<size_t>(zc[b])] += xv[a] * zv[b];
        }
}

// Writes the fitted values X b into out, one row of out per set of coefficients. The coefficients
// of row q start at q * total_: with 8 columns, those of row 1 are b[8] to b[15].
void PoolRegressorView::MultiplyInto(const std::vector<double>& b, StackedPoolMatrix& out, int transform) const {
    if (ErrorPending() || !matrix_) return;
    const size_t e = static_cast<size_t>(total_);
    if (&out.SampleSet() != &matrix_->SampleSet() || out.Layout() != matrix_->Layout() ||
        b.size() != e * static_cast<size_t>(out.RowCount())) {
        SetErrorWithChars(kErrorInternal, "", "- a pool product into a matrix of another shape");
        return;
    }
    const PoolSampleSet& set = matrix_->SampleSet();
    const int n = set.CrossSectionCount(), t = set.PeriodCount(), rows = static_cast<int>(kinds_->size());
    // Where no transformation mixes cells, a row is non-zero at its one
    // active column only.
    const bool dense = ChosenStrategy(transform) == kPoolViewDense;
    std::vector<double> x(e);
    for (int i = 0; i < n; ++i)
        for (int p = 0; p < t; ++p) {
            if (!set.IsValid(i, p)) {
                // Cells outside the sample are set to NA, so that no earlier content of out
                // remains there.
                for (int q = 0; q < out.RowCount(); ++q) out.Cell(i, p, q) = NA;
                continue;
            }
            // The sparse branch writes only the active columns, so without this the values of the
            // previous cell would enter the sum.
            std::fill(x.begin(), x.end(), 0.0);
            if (dense) {
                for (size_t c = 0; c < e; ++c) x[c] = TransformedValue(i, p, static_cast<int>(c), transform);
            } else {
                for (int r = 0; r < rows; ++r) {
                    const int kind = (*kinds_)[static_cast<size_t>(r)];
                    const int column = FirstColumn(r) + (kind == kCrossSectionRow ? i : kind == kPeriodRow ? p : 0);
                    x[static_cast<size_t>(column)] = TransformedValue(i, p, column, transform);
                }
            }
            for (int q = 0; q < out.RowCount(); ++q) {
                double sum = 0.0;
                const double* coefficients = b.data() + static_cast<size_t>(q) * e;
                for (size_t c = 0; c < e; ++c) sum += coefficients[c] * x[c];
                out.Cell(i, p, q) = sum;
            }
        }
}
