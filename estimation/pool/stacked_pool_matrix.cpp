// The pool sample set and the stacked pool matrix: loading, means, scaled
// additions and the cross products through the panel kernel.
#include "estimation/pool/stacked_pool_matrix.h"

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "estimation/panel/panel_transform_spec.h"

// Keeps the validity flags of a pool's cells and computes means, scaled additions and cross
// products over the valid cells alone. The sample set counts valid cells and builds the kernel
// structure on demand; a stacked matrix holds a reference to its set, which must outlive it.
// Loading fixes the matrix's layout, and the later steps find values through it. A cross product
// is summed directly where the row kinds allow it and otherwise goes through a kernel view. Most
// matrix operations do nothing once an error is pending.
PoolSampleSet::PoolSampleSet(int crossSections, int periods, std::vector<unsigned char> valid)
    : n_(crossSections), t_(periods), valid_(std::move(valid)) {
    // A short flag vector is padded with invalid cells and a long one is cut, so IsValid stays in
    // bounds and the total below counts only cells of the rectangle.
    valid_.resize(static_cast<size_t>(n_) * static_cast<size_t>(t_), 0);
    for (unsigned char flag : valid_) total_ += flag ? 1 : 0;
}

int PoolSampleSet::ValidCount(int dimension, int group) const {
    int count = 0;
    if (dimension == 1) {
        for (int t = 0; t < t_; ++t) count += IsValid(group, t) ? 1 : 0;
    } else {
        for (int i = 0; i < n_; ++i) count += IsValid(i, group) ? 1 : 0;
    }
    return count;
}

int PoolSampleSet::SharedObservations(int i, int j) const {
    int count = 0;
    for (int t = 0; t < t_; ++t) count += IsValid(i, t) && IsValid(j, t) ? 1 : 0;
    return count;
}

// The flags are set only in the constructor, so a built structure stays right for the life of the
// set and later calls return the same pointer, which the set owns. A build that yields null leaves
// the slot empty.
const PanelSampleStructure* PoolSampleSet::Structure(int layout) const {
    if (ErrorPending()) return nullptr;
    std::unique_ptr<PanelSampleStructure>& slot = structures_[layout == 2 ? 1 : 0];
    if (slot) return slot.get();
    const int columns = n_ * t_;
    std::vector<int> crossKeys(static_cast<size_t>(columns)), periodKeys(static_cast<size_t>(columns));
    std::vector<int> observations;
    observations.reserve(static_cast<size_t>(total_));
    for (int column = 0; column < columns; ++column) {
        // Inverts StackedPoolMatrix::ColumnOf and must change with it. With 2 cross-sections and 3
        // periods, column 4 is cell (1, 1) under layout 1 and cell (0, 2) under layout 2.
        const int i = layout == 2 ? column % n_ : column / t_;
        const int t = layout == 2 ? column / n_ : column % t_;
        crossKeys[static_cast<size_t>(column)] = i;
        periodKeys[static_cast<size_t>(column)] = t;
        if (IsValid(i, t)) observations.push_back(column);
    }
    slot.reset(PanelSampleStructure::BuildFromKeys(columns, observations, crossKeys.data(), periodKeys.data()));
    return slot.get();
}

StackedPoolMatrix::StackedPoolMatrix(const PoolSampleSet& set, int rows, int layout)
    : set_(set), n_(set.CrossSectionCount()), t_(set.PeriodCount()), rows_(rows), layout_(layout == 2 ? 2 : 1),
      data_(static_cast<size_t>(rows) * static_cast<size_t>(set.CrossSectionCount()) * set.PeriodCount(), 0.0),
      kinds_(static_cast<size_t>(rows), kColumnCommon) {}

// With 3 cross-sections and 4 periods that all have valid cells, one row of each kind gives 3 + 4
// + 1 = 8 columns.
int StackedPoolMatrix::ProductColumnCount() const {
    // Cross-sections and periods without a valid cell have no column.
    int crossSections = 0, periods = 0;
    for (int i = 0; i < n_; ++i) crossSections += set_.ValidCount(1, i) > 0 ? 1 : 0;
    for (int t = 0; t < t_; ++t) periods += set_.ValidCount(2, t) > 0 ? 1 : 0;
    int count = 0;
    for (int kind : kinds_) count += kind == kColumnCrossSection ? crossSections : kind == kColumnPeriod ? periods : 1;
    return count;
}

void StackedPoolMatrix::LoadByCrossSection(const std::vector<std::vector<series*>>& source, const std::vector<int>& rows,
                                           int firstRow, double fill) {
    if (ErrorPending()) return;
    // Set before any cell is written because Cell places values by layout_. Values already stored
    // are not moved: with 2 cross-sections and 3 periods, cell (1, 0) is column 3 under layout 1
    // but column 1 under layout 2, so rows loaded under different layouts do not line up.
    layout_ = 1;
    // The shortest of the matrix, the source and the row list sets the bounds; cells beyond them
    // keep their old values, not the fill. A series is read only at valid cells.
    for (int i = 0; i < n_ && i < static_cast<int>(source.size()); ++i)
        for (int t = 0; t < t_ && t < static_cast<int>(rows.size()); ++t)
            for (size_t k = 0; k < source[static_cast<size_t>(i)].size() && firstRow + static_cast<int>(k) < rows_; ++k)
                Cell(i, t, firstRow + static_cast<int>(k)) =
                    set_.IsValid(i, t) ? source[static_cast<size_t>(i)][k]->Value(rows[static_cast<size_t>(t)]) : fill;
}

void StackedPoolMatrix::LoadByPeriod(const std::vector<std::vector<series*>>& source, const std::vector<int>& rows,
                                     int firstRow, double fill) {
    if (ErrorPending()) return;
    layout_ = 2;
    // Same bounds and fill as LoadByCrossSection; only the layout and the loop order differ, so
    // that writes run along the columns of layout 2.
    for (int t = 0; t < t_ && t < static_cast<int>(rows.size()); ++t)
        for (int i = 0; i < n_ && i < static_cast<int>(source.size()); ++i)
            for (size_t k = 0; k < source[static_cast<size_t>(i)].size() && firstRow + static_cast<int>(k) < rows_; ++k)
                Cell(i, t, firstRow + static_cast<int>(k)) =
                    set_.IsValid(i, t) ? source[static_cast<size_t>(i)][k]->Value(rows[static_cast<size_t>(t)]) : fill;
}

std::vector<double> StackedPoolMatrix::OverallMeans() const {
    std::vector<double> means(static_cast<size_t>(rows_), NA);
    const int m = set_.TotalCount();
    if (ErrorPending() || m == 0) return means;
    for (int r = 0; r < rows_; ++r) {
        double sum = 0.0;
        for (int i = 0; i < n_; ++i)
            for (int t = 0; t < t_; ++t)
                if (set_.IsValid(i, t)) sum += Cell(i, t, r);
        const double first = sum / m;
        // The deviations from the first mean would sum to zero in exact arithmetic. What remains
        // is the rounding error of the first pass, and its average is added back.
        double correction = 0.0;
        for (int i = 0; i < n_; ++i)
            for (int t = 0; t < t_; ++t)
                if (set_.IsValid(i, t)) correction += Cell(i, t, r) - first;
        means[static_cast<size_t>(r)] = first + correction / m;
    }
    return means;
}

std::vector<double> StackedPoolMatrix::GroupMeans(int dimension) const {
    const int groups = dimension == 1 ? n_ : t_;
    const int members = dimension == 1 ? t_ : n_;
    std::vector<double> means(static_cast<size_t>(rows_) * static_cast<size_t>(groups), NA);
    if (ErrorPending()) return means;
    for (int r = 0; r < rows_; ++r) {
        for (int g = 0; g < groups; ++g) {
            const int m = set_.ValidCount(dimension, g);
            // An empty group keeps its NA and avoids a division by zero.
            if (m == 0) continue;
            double sum = 0.0;
            for (int p = 0; p < members; ++p) {
                const int i = dimension == 1 ? g : p, t = dimension == 1 ? p : g;
                if (set_.IsValid(i, t)) sum += Cell(i, t, r);
            }
            const double first = sum / m;
            double correction = 0.0;
            for (int p = 0; p < members; ++p) {
                const int i = dimension == 1 ? g : p, t = dimension == 1 ? p : g;
                if (set_.IsValid(i, t)) correction += Cell(i, t, r) - first;
            }
            // Row-major by variable: with 3 groups, the mean of row 2 in group 1 is element 7.
            means[static_cast<size_t>(r) * groups + g] = first + correction / m;
        }
    }
    return means;
}

// Adding -1 times the OverallMeans of the source centres each row. With a source value of 5, x =
// -1, a weight of 2 and c[r] = 3, the cell becomes 5 - 6 = -1. Each cell depends only on the same
// cell of the source, so working in place needs no copy.
void StackedPoolMatrix::AddScaled(const StackedPoolMatrix& source, const std::vector<double>& c, double x,
                                  const StackedPoolMatrix* w, bool inPlace) {
    if (ErrorPending()) return;
    if (&source == this && !inPlace) {
        SetErrorWithChars(kErrorInternal, "", "- a stacked matrix added onto itself");
        return;
    }
    if (source.rows_ != rows_ || source.n_ != n_ || source.t_ != t_ || static_cast<int>(c.size()) < rows_) {
        SetErrorWithChars(kErrorInternal, "", "- stacked matrices of different shapes");
        return;
    }
    // Validity is taken from this matrix's own set, and invalid cells keep what they held. Cells
    // are matched by (i, t), so the two layouts may differ.
    for (int r = 0; r < rows_; ++r)
        for (int i = 0; i < n_; ++i)
            for (int t = 0; t < t_; ++t)
                if (set_.IsValid(i, t))
                    Cell(i, t, r) = source.Cell(i, t, r) + x * (w ? w->Cell(i, t, 0) : 1.0) * c[static_cast<size_t>(r)];
}

std::unique_ptr<PanelDataMatrix> StackedPoolMatrix::KernelView() const {
    const PanelSampleStructure* structure = set_.Structure(layout_);
    if (!structure) return nullptr;
    std::vector<const double*> rowPointers;
    // The pointers lead straight into data_, one per row, so the row stride must match the one in
    // Cell.
    for (int r = 0; r < rows_; ++r) rowPointers.push_back(data_.data() + static_cast<size_t>(r) * ColumnCount());
    auto view = std::make_unique<PanelDataMatrix>(std::move(rowPointers), structure);
    for (int r = 0; r < rows_; ++r) view->SetVariable(r, kinds_[static_cast<size_t>(r)], 0, 0);
    view->Prepare(0);
    if (ErrorPending()) return nullptr;
    return view;
}

// Without a transformation, rows of one coefficient per cross-section
// beside common rows form a product of known zeros: column (i, v) meets
// only cross-section i's own observations. It is summed directly, in the
// kernel's column order (the cross-section columns cross-section major,
// then the common rows), in O(n K^2) instead of the dense O(n (N + K)^2).
bool StackedPoolMatrix::SparseCrossProduct(PackedSymMatrix& out) const {
    std::vector<int> specific, common;
    for (int r = 0; r < rows_; ++r) {
        const int kind = kinds_[static_cast<size_t>(r)];
        // Period columns are left to the kernel; false here means that out has not been touched.
        if (kind == kColumnPeriod) return false;
        (kind == kColumnCrossSection ? specific : common).push_back(r);
    }
    if (specific.empty()) return false;
    const int s = static_cast<int>(specific.size()), c = static_cast<int>(common.size());
    // Ordinals number only cross-sections with valid cells, to match ProductColumnCount. If the
    // middle one of three is empty they are 0, -1, 1; with two specific rows and one common row
    // the order is 2 * 2 + 1 = 5, the third cross-section takes columns 2 and 3, and the common
    // row takes column 4.
    std::vector<int> ordinal(static_cast<size_t>(n_), -1);
    int present = 0;
    for (int i = 0; i < n_; ++i)
        if (set_.ValidCount(1, i) > 0) ordinal[static_cast<size_t>(i)] = present++;
    const int order = present * s + c;
    // True tells CrossProduct that the case has been dealt with, so a failed resize does not go on
    // to the kernel.
    if (out.order != order && !out.ResizeDiscard(order)) return true;
    out.Fill(0.0);
    const int commonStart = present * s;
    std::vector<double> x(static_cast<size_t>(rows_));
    for (int i = 0; i < n_; ++i) {
        const int o = ordinal[static_cast<size_t>(i)];
        if (o < 0) continue;
        for (int t = 0; t < t_; ++t) {
            if (!set_.IsValid(i, t)) continue;
            for (int r = 0; r < rows_; ++r) x[static_cast<size_t>(r)] = Cell(i, t, r);
            for (int a = 0; a < s; ++a) {
                const double u = x[static_cast<size_t>(specific[static_cast<size_t>(a)])];
                // Only b up to a is visited, so each symmetric pair is added once. Common columns
                // come after all specific ones, which keeps the row index at or above the column
                // index in the next line too.
                for (int b = 0; b <= a; ++b) *out.At(o * s + a, o * s + b) += u * x[static_cast<size_t>(specific[static_cast<size_t>(b)])];
                for (int b = 0; b < c; ++b) *out.At(commonStart + b, o * s + a) += u * x[static_cast<size_t>(common[static_cast<size_t>(b)])];
            }
            for (int a = 0; a < c; ++a) {
                const double u = x[static_cast<size_t>(common[static_cast<size_t>(a)])];
                for (int b = 0; b <= a; ++b) *out.At(commonStart + a, commonStart + b) += u * x[static_cast<size_t>(common[static_cast<size_t>(b)])];
            }
        }
    }
    return true;
}

void StackedPoolMatrix::CrossProduct(PackedSymMatrix& out, PanelTransformSpec* transform) const {
    if (ErrorPending()) return;
    // The kernel takes over when a transformation is active, when some row is period-specific, or
    // when all rows are common.
    if ((!transform || !transform->IsActive()) && SparseCrossProduct(out)) return;
    std::unique_ptr<PanelDataMatrix> view = KernelView();
    if (view) view->CrossProduct(out, transform);
}

void StackedPoolMatrix::CrossProductWith(const StackedPoolMatrix& other, RealMatrix& out, PanelTransformSpec* transform,
                                         PanelTransformSpec* otherTransform) const {
    if (ErrorPending()) return;
    // The sets are compared by address, so two sets with equal flags still count as different.
    // Equal layouts make column k the same cell in both matrices.
    if (&other.set_ != &set_ || other.layout_ != layout_) {
        SetErrorWithChars(kErrorInternal, "", "- stacked matrices of different sample sets or layouts");
        return;
    }
    std::unique_ptr<PanelDataMatrix> view = KernelView();
    std::unique_ptr<PanelDataMatrix> otherView = other.KernelView();
    if (view && otherView) view->CrossProductWith(*otherView, out, transform, otherTransform);
}
