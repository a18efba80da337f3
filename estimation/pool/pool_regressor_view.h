// PoolRegressorView: a stacked pool matrix seen with its cross-section
// specific and period specific rows expanded into one column per
// cross-section or per period, answering means and cross products as if
// the expanded matrix existed, which is never built whole.
#pragma once

#include <cstddef>
#include <vector>

class StackedPoolMatrix;

// The transformations the view applies to each expanded column before a
// product: none, the cross-section means removed (the within sweep of
// cross-section fixed effects) or the period means removed.
enum PoolViewTransformCode : int {
    kPoolViewNoTransform = 0,
    kPoolViewCrossSectionDemeaned = 1,
    kPoolViewPeriodDemeaned = 2,
};

// A transformation in full, applied to each expanded column in this order:
// the cross-section means and the period means removed, the overall mean
// added, the quasi-demeaning (theta times the cross-section mean, theta
// times the period mean removed, theta times the overall mean added), then
// the cross-section and the period weights multiplied in; a group's block
// is then SUR weighted: each column's values over the group's valid members
// become L^-1 x, L the lower Cholesky factor of the members' covariance.
// Means are those of the expanded columns (a column counting as 0 outside
// its cross-section or period). Empty vectors leave their step out.
struct PoolViewTransform {
    bool crossSectionMeans = false;
    bool periodMeans = false;
    bool addOverallMean = false;
    std::vector<double> crossSectionTheta;  // one per cross-section
    std::vector<double> periodTheta;        // one per period
    double overallTheta = 0;
    std::vector<double> crossSectionWeights;
    std::vector<double> periodWeights;
    // Row-major covariances: of the cross-sections (N x N; the blocks are
    // then periods) or of the periods (T x T; the blocks are cross-sections).
    std::vector<double> crossSectionSur;
    std::vector<double> periodSur;

    // The record of a plain transformation code.
    static PoolViewTransform FromCode(int transform);
    bool IsNone() const;
};

// How a product is formed: chosen by the view, or forced (the three give
// the same values).
enum PoolViewStrategyCode : int {
    kPoolViewChosen = 0,
    // The stacked matrix's own product: only a view without expansion.
    kPoolViewPlain = 1,
    // One dense block of every expanded column per group.
    kPoolViewDense = 2,
    // Row pairs of each cell placed at their active columns.
    kPoolViewSparse = 3,
};

class PoolRegressorView {
public:
    // Row kinds: 0 one common column, 1 one column per cross-section, 2
    // one per period.
    static constexpr int kCommonRow = 0, kCrossSectionRow = 1, kPeriodRow = 2;

    // The matrix and the kinds (one per matrix row) must outlive the view.
    // False with internal error 500 for a kind other than 0, 1 or 2, or a
    // kind count other than the row count.
    bool Build(const StackedPoolMatrix& matrix, const std::vector<int>& kinds);

    int ExpandedCount() const { return total_; }
    // The sum of the widths of the listed rows.
    int ExpandedCount(const std::vector<int>& rows) const;
    int FirstColumn(int row) const { return firstColumn_[static_cast<size_t>(row)]; }
    int RowOf(int column) const { return rowOfColumn_[static_cast<size_t>(column)]; }
    // Bit 1: some row is cross-section specific; bit 2: some row is period
    // specific.
    int KindBits() const { return kindBits_; }
    // Whether the expanded column can be non-zero at cell (i, t); its row
    // into row when given.
    bool IsActive(int i, int t, int column, int* row = nullptr) const;

    // Means of the expanded columns over the valid cells, a column being 0
    // outside its own cross-section or period (NA without valid cells).
    std::vector<double> OverallMeans() const;
    // columns x groups (column major by group: g * columns + c): each
    // expanded column's mean over the valid members of cross-section g
    // (dimension 1) or period g (dimension 2); 0 for a group without one.
    std::vector<double> GroupMeans(int dimension) const;

    // The transformed value of the expanded column at a valid cell.
    double TransformedValue(int i, int t, int column, int transform) const;
    double TransformedValue(int i, int t, int column, const PoolViewTransform& transform) const;
    // The dense block of one group: expanded columns of the listed rows
    // (all when empty) x the group's valid members in period or
    // cross-section order, column major by member, zero-filled first.
    // SUR weighting applies when the transformation has a covariance of
    // the grouping's members (the cross-sections of a period's block, the
    // periods of a cross-section's); internal error 500 when the valid
    // members' covariance is not positive definite.
    void GroupBlock(int grouping, int group, std::vector<double>& block, int transform,
                    const std::vector<int>& rows) const;
    void GroupBlock(int grouping, int group, std::vector<double>& block, const PoolViewTransform& transform,
                    const std::vector<int>& rows) const;

    // The strategy the view takes for a cross product under the transform:
    // dense where the transformation mixes the cells of an expanded column
    // (the overall mean or its quasi-demeaning part added; the period means
    // removed, plainly or in part, with a cross-section specific row, or
    // the cross-section means with a period specific row) and wherever SUR
    // weighting mixes the members of a block.
    int ChosenStrategy(int transform) const;
    int ChosenStrategy(const PoolViewTransform& transform) const;
    // X'X of the transformed expanded columns over the valid cells:
    // ExpandedCount() squared, row major. The plain strategy asked of a
    // view that expands, or under a transformation, is internal error 500.
    void CrossProduct(std::vector<double>& out, int transform, int strategy = kPoolViewChosen) const;
    void CrossProduct(std::vector<double>& out, const PoolViewTransform& transform,
                      int strategy = kPoolViewChosen) const;

    // X'Z of this view's and the other's transformed expanded columns over
    // the valid cells: ExpandedCount() x other.ExpandedCount(), row major.
    // The views must be over the same sample set and layout (internal
    // error 500 otherwise); the dense form is taken when either view's
    // transformation needs it, the plain one when neither view expands and
    // neither transforms.
    void CrossProductWith(const PoolRegressorView& other, std::vector<double>& out, int transform,
                          int otherTransform, int strategy = kPoolViewChosen) const;

    // out(i, t, q) = the sum over the expanded columns c of b[q][c] times
    // the transformed column at every valid cell (NA elsewhere), b being
    // out.RowCount() rows of ExpandedCount() coefficients, row major: the
    // fitted values of expanded coefficients. out must be over the view's
    // sample set and layout (internal error 500 otherwise).
    void MultiplyInto(const std::vector<double>& b, StackedPoolMatrix& out, int transform) const;

private:
    void DenseCrossProduct(std::vector<double>& out, const PoolViewTransform& transform) const;
    void SparseCrossProduct(std::vector<double>& out, const PoolViewTransform& transform) const;
    // The mean of each expanded column over the valid cells, kept.
    const std::vector<double>& KeptOverallMeans() const;
    const std::vector<double>& KeptGroupMeans(int dimension) const;
    // The raw value of the expanded column at (i, t): the row's value where
    // it is active, else 0.
    double RawValue(int i, int t, int column) const;

    const StackedPoolMatrix* matrix_ = nullptr;
    const std::vector<int>* kinds_ = nullptr;
    std::vector<int> firstColumn_, rowOfColumn_;
    int total_ = 0, kindBits_ = 0;
    // The group means of the last transformation asked, by dimension.
    mutable std::vector<double> means_[2];
    mutable bool meansReady_[2] = {false, false};
    mutable std::vector<double> overallMeans_;
    mutable bool overallReady_ = false;
};
