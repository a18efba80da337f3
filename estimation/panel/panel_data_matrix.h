// PanelDataMatrix, the data of one panel estimation (dependent variable,
// regressors or instruments) as a virtual stacked matrix: the raw rows of
// its variables by page observation and a column layout that expands each
// variable into one column, one per cross-section, one per kept period, or
// one per period position and lag. Estimators ask for one block at a time,
// the rows of one cross-section or one period with all columns, optionally
// transformed, and accumulate means and moments block by block; the
// stacked matrix is never formed.
//
// Column order: the cross-section-specific columns first, cross-section
// major (start[0] + i nCross + v), then the period-specific ones, kept
// period major (start[1] + p nPeriod + v), then the dynamic ones (per
// period-position group, per dynamic variable, one per lag of its window,
// lags ascending), last the common ones (start[3] + v).
#pragma once

#include <cstdint>
#include <vector>

#include "estimation/panel/panel_means.h"
#include "matrix/dense/dense_views.h"

class PanelSampleStructure;
class PanelTransformSpec;
class TsCxEstimatorSettings;
struct RandomEffectsComponents;

enum PanelColumnKind { kColumnCrossSection = 0, kColumnPeriod = 1, kColumnDynamic = 2, kColumnCommon = 3 };
enum PanelDifferenceKind { kDifferenceLevels = 0, kDifferenceFirst = 1, kDifferenceOrthogonal = 2 };

class PanelDataMatrix {
public:
    // rows: one pointer per variable to its values by page observation
    // (the page length of the structure); neither they nor the structure
    // are owned, and both must outlive the matrix. Every variable starts
    // common, in levels, without lags.
    PanelDataMatrix(std::vector<const double*> rows, const PanelSampleStructure* structure);
    // Lets AddScaledToColumns change the rows: the same pointers as the
    // matrix's own rows, in order (internal error 500 otherwise).
    void SetWritableRows(const std::vector<double*>& rows);
    virtual ~PanelDataMatrix() = default;
    PanelDataMatrix(const PanelDataMatrix&) = delete;
    PanelDataMatrix& operator=(const PanelDataMatrix&) = delete;

    // Stores the kind and the lag window of variable v: a dynamic variable
    // has, in each period-position group, one column per offset of its
    // window low .. high (negative offsets reach back, offset l reading the
    // observation |l| places earlier in its cross-section), the window cut
    // to the groups the lag grid reaches. -2147483648 and 2147483647 stand
    // for minus and plus infinity. Returns v.
    int SetVariable(int v, int kind, int lagLow, int lagHigh);
    void SetDifferenceKind(int v, int kind);
    // Difference mode for transformation type 1 or 2; classifies the
    // variables and lays out the columns. A difference kind without
    // difference mode is internal error 500. Returns the column count K.
    int Prepare(int transformationType);

    // The window of dynamic variable v at period-position group g, cut to
    // the lowest (G0) and highest (G1) groups the lag grid reaches: the low
    // bound is lo where lo + g >= G0, else G0 - g, and unavailable (flag 0,
    // -999999) when lo + g > G1; the high bound is hi where hi + g <= G1,
    // else G1 - g, and unavailable (999999) when hi + g < G0. Valid after
    // Prepare.
    int LagWindowLow(int v, int g, int* available) const;
    int LagWindowHigh(int v, int g, int* available) const;

    int VariableCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return start_[4]; }
    int ColumnStart(int kind) const { return start_[kind]; }
    int KeptPeriodCount() const { return keptPeriods_; }
    int PeriodMap(int period) const { return periodMap_[static_cast<size_t>(period)]; }
    bool DifferenceMode() const { return differenceMode_; }
    // The data in place as one column-major matrix when the blocks by
    // cross-section would be nothing but copies of it: common variables in
    // levels at one stride from each other, and every cross-section's
    // observations consecutive rows that follow the previous one's. base
    // points at the first observation of the first column.
    bool InPlaceColumns(const double** base, int* ld) const;
    // Levels of common variables only: a block is the variables' values at
    // the group's observations, nothing expanded or differenced.
    bool PlainLevels() const {
        return prepared_ && !differenceMode_ && !hasFirstDifferences_ && !hasOrthogonal_ && nCross_ == 0 &&
               nPeriod_ == 0 && nDynamic_ == 0;
    }
    int DropFirst() const { return dropFirst_; }
    const PanelSampleStructure& Structure() const { return *structure_; }
    // The column's variable (its data row) and group (cross-section,
    // period or period-position group; -1 for a common column).
    int ColumnVariable(int column) const { return columnVariable_[static_cast<size_t>(column)]; }
    int ColumnGroup(int column) const { return columnGroup_[static_cast<size_t>(column)]; }
    int ColumnLag(int column) const { return columnLag_[static_cast<size_t>(column)]; }
    // The first dynamic column of period-position group g (g up to the
    // group count, which gives start[3]).
    int DynamicColumnStart(int g) const { return dynamicStarts_[static_cast<size_t>(g)]; }
    // The column positions sorted by their variable's data row, ties in
    // column order.
    void ColumnOrderByVariable(std::vector<int>& out) const;
    // The observations of the column's group: a cross-section-specific
    // column's cross-section (second list: period ordinals), a
    // period-specific column's period (cross-section ordinals), a dynamic
    // column's period-position group (cross-section ordinals) and, for a
    // common column, every observation (period ordinals); with the
    // column's lag (a dynamic column reads the observation that many
    // places earlier) and its variable's data row. Returns the count.
    int GetColumnObservations(int column, const int** observations, const int** second, int* lag,
                              const double** data) const;
    // For every column c and every observation o of its group,
    // data[c][o] += x b[c] (x = -1 takes means out of a one-column
    // matrix). Only a matrix over writable rows can be changed: on one over
    // read-only rows, internal error 500 and nothing changes.
    void AddScaledToColumns(const RealVector& b, double x);

    // The untransformed rows of one group into target (at least the
    // group's count of rows, K columns, column-major): the cross-section's
    // observations in period order (dimension 1) or the period's in
    // cross-section order. Returns the group's row count; in difference
    // mode row 0 of a cross-section block holds nothing and is left out of
    // every sum (rows DropFirst() .. count - 1 are the block).
    int BuildBlock(int dimension, int group, RealMatrix& target) const;
    // The transformed block: with spread the rows are placed at the
    // positions of the other dimension (target has that many rows, absent
    // positions zero) and a SUR step of the spec acts across them; without
    // it the rows stay compact, the dropped first row zeroed. The per-row
    // steps of the spec always address each row's own observation.
    // Returns the row count of the block (positions when spread).
    int FillBlock(int dimension, int group, RealMatrix& target, PanelTransformSpec* spec, bool spread) const;
    // The per-row steps of the spec on the compact rows of one group.
    void ApplyRowTransform(int dimension, int group, RealMatrix& block, int count,
                           const PanelTransformSpec& spec) const;

    // ---- means (Part of the means record of the estimation matrices) ----
    void ComputeCrossSectionMeans(RealMatrix& target) const;  // K x N
    void ComputePeriodMeans(RealMatrix& target) const;        // K x T
    void ComputeOverallMeans(RealVector& target) const;       // K
    // Bit 1 the cross-section means, bit 2 the period means into the
    // record, either bit also the overall means.
    void ComputeMeans(int mask, PanelMeans& means) const;
    // The means of the settings' fixed or random effect bits and, on
    // unbalanced two-way effects, the work matrices.
    void ComputeEffectsMeans(const TsCxEstimatorSettings& settings, PanelMeans& means) const;

    // ---- moments, accumulated block by block ----
    // out := B'B over the groups of SpecDimension(spec, 1).
    void CrossProduct(PackedSymMatrix& out, PanelTransformSpec* spec) const;
    // out (K x L) := B'C, C the blocks of other.
    void CrossProductWith(const PanelDataMatrix& other, RealMatrix& out, PanelTransformSpec* spec,
                          PanelTransformSpec* otherSpec) const;
    // Both of the above in one pass over the blocks: square := B'B and
    // with (K x L) := B'C.
    void CrossProductAndWith(PackedSymMatrix& square, const PanelDataMatrix& other, RealMatrix& with,
                             PanelTransformSpec* spec, PanelTransformSpec* otherSpec) const;
    // out := sum over the groups of B' S B, the groups those of the
    // dimension other than d, S of the order of d's group count.
    void SurCrossProduct(PackedSymMatrix& out, int d, const PackedSymMatrix& s, PanelTransformSpec* spec) const;
    // out := B'B with the rows scaled by sqrt|w|: the whole block by its
    // group's weight when d is the grouping dimension, else each row by
    // its position's.
    void WeightedCrossProduct(PackedSymMatrix& out, int d, const RealVector& w, PanelTransformSpec* spec) const;
    // out := sum over the groups of the dimension other than d of v v',
    // v = B'e_g: d = 1 sums over periods (robust to correlation across
    // cross-sections), d = 2 over cross-sections (correlation over time).
    void ClusterCrossProduct(PackedSymMatrix& out, int d, const PanelDataMatrix& e, PanelTransformSpec* spec,
                             PanelTransformSpec* eSpec) const;
    // out := sum of x_j x_j' e_j^2 (isResidual), or of x_j x_j' |e_j| when e
    // holds variances.
    void HeteroskedasticCrossProduct(PackedSymMatrix& out, const PanelDataMatrix& e, PanelTransformSpec* spec,
                                     PanelTransformSpec* eSpec, bool isResidual) const;
    // This one-column matrix's residual cross products: for every group of
    // dimension d, every pair of present positions j >= k adds e_j e_k to
    // S(pos_j, pos_k); S is of the other dimension's order. Pairs that
    // never share a group stay 0.
    void ResidualCrossProducts(int d, PackedSymMatrix& s, PanelTransformSpec* spec) const;
    // This one-column matrix's sums of squares by position of the other
    // dimension: (2, out) by cross-section, (1, out) by period.
    void SquaresByGroup(int d, RealVector& out, PanelTransformSpec* spec) const;

    // ---- values by observation ----
    // target (K x page length) at every group's observations: the block
    // values, the groups those of SpecDimension(spec, 1).
    void WriteTransformed(RealMatrix& target, PanelTransformSpec* spec) const;
    // result (r x page length), for every cross-section block X_i and
    // observation at period ordinal s: (B X_i')(s) plus the other matrix's
    // block at s; cleared first.
    void AddProductByObservation(const RealMatrix& b, const PanelDataMatrix& other, RealMatrix& result,
                                 PanelTransformSpec* spec, PanelTransformSpec* otherSpec) const;

protected:
    void ClassifyVariables();
    void CountColumns();
    void ComputeGroupRange();
    // The number of columns of dynamic variable v in group g (0 when either
    // bound of its window is unavailable there).
    int DynamicColumnsAt(int v, int g) const;
    void BuildColumns();
    int BuildCrossSectionBlock(int i, RealMatrix& target) const;
    int BuildPeriodBlock(int t, RealMatrix& target) const;
    double DynamicValue(int column, int gridPosition, int crossSection) const;
    // The sums of the rows of a group's block into sums (K); returns the
    // number of rows summed.
    int GroupColumnSums(int dimension, int group, RealMatrix& block, RealVector& sums) const;

    std::vector<const double*> rows_;
    std::vector<double*> writable_;  // the same rows when they may change, else empty
    const PanelSampleStructure* structure_;
    std::vector<int> order_, kind_, differenceKind_, lagLow_, lagHigh_;
    int nCross_ = 0, nPeriod_ = 0, nDynamic_ = 0, nCommon_ = 0;
    int start_[5] = {0, 0, 0, 0, 0};
    std::vector<int> columnVariable_, columnGroup_, columnLag_;
    std::vector<int> dynamicStarts_;
    std::vector<int> periodMap_;
    bool hasFirstDifferences_ = false, hasOrthogonal_ = false;
    bool differenceMode_ = false, prepared_ = false;
    int kindMask_ = 0, dropFirst_ = 0, keptPeriods_ = 0;
    int groupLow_ = 0, groupHigh_ = -1;  // G0 and G1 of the lag windows
};

// Regressors and instruments, with their means.
class PanelEstMatrix : public PanelDataMatrix {
public:
    using PanelDataMatrix::PanelDataMatrix;
    PanelMeans means;
};

// The dependent variable, residuals or any single data vector.
class PanelEstVector : public PanelDataMatrix {
public:
    PanelEstVector(const double* row, const PanelSampleStructure* structure)
        : PanelDataMatrix(std::vector<const double*>{row}, structure) {}
    // The mean and the cross product (about the mean when centred, else
    // raw) of the values transformed by the settings' fixed effects
    // (withFixed) and their random effects and weights (withRandom), over
    // the means already in the record: the total sum of squares of a
    // transformed dependent variable.
    void TransformedMeanAndSquares(const TsCxEstimatorSettings& settings, const RandomEffectsComponents& weights,
                                   bool withFixed, bool withRandom, bool centred, double* meanOut,
                                   double* squaresOut);

    PanelMeans means;
};

// The three matrices of one estimation; owns them.
class PanelEstData {
public:
    ~PanelEstData();
    void CreateDataMatrices(const double* y, std::vector<const double*> x, const PanelSampleStructure* structure);
    void CreateInstrumentMatrix(std::vector<const double*> z, const PanelSampleStructure* structure);
    // Sizes the means of the three matrices for the effect bits.
    void AllocateMeans(int mask);
    // Prepare on every matrix; with instruments, error 76 when they have
    // fewer columns than the regressors.
    void SetDifferenceMode(int transformationType);
    // The effects means of the dependent and regressors (and instruments).
    void ComputeEffectsMeans(const TsCxEstimatorSettings& settings);
    void ComputeAllEffectsMeans(const TsCxEstimatorSettings& settings);
    // A = X'X and b = X'y over the transformed blocks, solved by Cholesky:
    // coefficients (K) and inverse (K x K). Error 15 for a singular
    // regressor set. Returns the coefficient count, 0 on failure.
    int SolveLeastSquares(RealVector& coefficients, PackedSymMatrix& inverse, PanelTransformSpec* ySpec,
                          PanelTransformSpec* xSpec);
    // b = ((Z'X)' W (Z'X))^-1 (Z'X)' W Z'y with the instrument weighting W
    // (L x L); ZX is left for the covariance.
    int SolveInstrumental(RealVector& coefficients, PackedSymMatrix& inverse, RealMatrix& zx,
                          const PackedSymMatrix& w, PanelTransformSpec* ySpec, PanelTransformSpec* xSpec,
                          PanelTransformSpec* zSpec);

    PanelEstVector* dependent = nullptr;
    PanelEstMatrix* regressors = nullptr;
    PanelEstMatrix* instruments = nullptr;
    // With dropCollinear the solves leave out a regressor whose remaining
    // pivot falls to 1e-9 of its own moment (collinear with earlier ones)
    // instead of failing: its coefficient and its row and column of the
    // inverse are 0, and kept lists the others in increasing order.
    bool dropCollinear = false;
    std::vector<int> kept;
    // The columns in the order they are tested for collinearity (a later
    // one is dropped against earlier ones); empty: the columns' own order.
    std::vector<int> pivotOrder;
};
