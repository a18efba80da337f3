// The stacked data of a pool estimation: the pool sample set (which cells
// of the N x T rectangle of cross-sections and periods are valid) and the
// stacked matrix of one row per variable and one column per cell, with
// its loading from pool series, means, scaled additions and cross
// products. Products run through the panel kernel (PanelDataMatrix over
// the valid cells), so the transformations are PanelTransformSpec's.
#pragma once

#include <memory>
#include <vector>

#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_sample_structure.h"
#include "matrix/dense/dense_views.h"

class series;
class PanelTransformSpec;

class PoolSampleSet {
public:
    // valid holds N x T flags, cross-section-major (i * T + t).
    PoolSampleSet(int crossSections, int periods, std::vector<unsigned char> valid);
    int CrossSectionCount() const { return n_; }
    int PeriodCount() const { return t_; }
    bool IsValid(int i, int t) const { return valid_[static_cast<size_t>(i) * t_ + t] != 0; }
    // Valid cells in all.
    int TotalCount() const { return total_; }
    // Valid members of group g: a cross-section's periods (dimension 1) or
    // a period's cross-sections (dimension 2).
    int ValidCount(int dimension, int group) const;
    // Every cell valid.
    bool IsBalanced() const { return total_ == n_ * t_; }
    // The periods where both cross-sections are valid.
    int SharedObservations(int i, int j) const;
    // The panel kernel's structure of the valid cells under a layout (1 by
    // cross-section, 2 by period): page observations are the stacked
    // columns. Built once per layout; null with the error pending.
    const PanelSampleStructure* Structure(int layout) const;

private:
    int n_, t_, total_ = 0;
    std::vector<unsigned char> valid_;
    mutable std::unique_ptr<PanelSampleStructure> structures_[2];
};

class StackedPoolMatrix {
public:
    // rows x (N T) zeros.
    StackedPoolMatrix(const PoolSampleSet& set, int rows, int layout);
    StackedPoolMatrix(const StackedPoolMatrix& other) = default;
    StackedPoolMatrix& operator=(const StackedPoolMatrix&) = delete;

    int RowCount() const { return rows_; }
    int ColumnCount() const { return n_ * t_; }
    int Layout() const { return layout_; }
    const PoolSampleSet& SampleSet() const { return set_; }
    // Column i T + t under layout 1, i + t N under layout 2.
    int ColumnOf(int i, int t) const { return layout_ == 1 ? i * t_ + t : i + t * n_; }
    double& Cell(int i, int t, int r) { return data_[static_cast<size_t>(r) * ColumnCount() + ColumnOf(i, t)]; }
    double Cell(int i, int t, int r) const {
        return data_[static_cast<size_t>(r) * ColumnCount() + ColumnOf(i, t)];
    }

    // Loads series[i][k] (cross-section i, item k) at the page rows of the
    // common sample (period t is rows[t]) into rows first.. of the matrix:
    // every cell gets the fill value first, then the series value when the
    // cell is valid. The layout becomes 1 (by cross-section) or 2 (by period).
    void LoadByCrossSection(const std::vector<std::vector<series*>>& source, const std::vector<int>& rows, int firstRow,
                            double fill);
    void LoadByPeriod(const std::vector<std::vector<series*>>& source, const std::vector<int>& rows, int firstRow,
                      double fill);

    // One mean per row over the valid cells (two passes; NA with none).
    std::vector<double> OverallMeans() const;
    // rows x groups: the mean of each row over group g's valid members
    // (dimension 1 cross-sections, 2 periods), NA for a group without one.
    std::vector<double> GroupMeans(int dimension) const;

    // this(r, obs) = source(r, obs) + x * w(obs) * c[r] at every valid cell,
    // w a one-row stacked matrix of weights (1 when null). The matrix as its
    // own source is internal error 500 unless inPlace is set.
    void AddScaled(const StackedPoolMatrix& source, const std::vector<double>& c, double x, const StackedPoolMatrix* w,
                   bool inPlace);

    // How the products expand a row: one common column (kColumnCommon, the
    // default), one column per cross-section (kColumnCrossSection) or per
    // period (kColumnPeriod), zero outside its own cross-section or period.
    void SetRowKind(int row, int kind) { kinds_[static_cast<size_t>(row)] = kind; }
    // The product columns: the panel kernel's order, cross-section-specific
    // columns first (cross-section major), then period-specific ones, then
    // the common rows.
    int ProductColumnCount() const;

    // X'X over the valid cells after the transformation (none when null),
    // group by group through the panel kernel; product columns squared.
    void CrossProduct(PackedSymMatrix& out, PanelTransformSpec* transform) const;
    // X'Y: rows of this x rows of other, both of the same sample set.
    void CrossProductWith(const StackedPoolMatrix& other, RealMatrix& out, PanelTransformSpec* transform,
                          PanelTransformSpec* otherTransform) const;

private:
    // The product of cross-section and common rows without transformation;
    // false when the rows are of another mix.
    bool SparseCrossProduct(PackedSymMatrix& out) const;
    // The kernel's view of the rows over the valid cells of the layout.
    std::unique_ptr<PanelDataMatrix> KernelView() const;
    const PoolSampleSet& set_;
    int n_, t_, rows_, layout_;
    std::vector<double> data_;
    std::vector<int> kinds_;
};
