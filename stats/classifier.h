// Classifier, the assignment of a page's observations to the cells of a
// multi-way table, with the layout of its tables with margins, its
// sub-tables and slices, and the expected counts and chi-square tests of
// independence of a cross tabulation; LabelledClassifier adds a name per
// dimension and a label per category for printed tables.
//
// Cells are mixed radix, dimension 0 fastest: with category counts S(d) and
// P(d) = S(0) x ... x S(d - 1), the cell of category codes c(d) is the sum
// of c(d) x P(d). A table with margins gives each dimension one more place,
// S(d), its margin, with strides Q(d) = (S(0) + 1) x ... x (S(d - 1) + 1);
// the position with every dimension at its margin is the grand total.
//
// While dimensions are built, code 0 of every dimension is the missing
// category; DropCategoryZero makes its observations unclassified (cell -1)
// and numbers the categories from 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/numbers/display_format.h"

class KeyIndex;
class DenseTable;
class sample;
class vstring;
struct TabulationLayout;

// One byte per dimension; 1 selects it.
using DimensionMask = std::vector<unsigned char>;

class Classifier {
public:
    // The largest number of cells (and of positions with margins).
    static constexpr int64_t kLargestCellCount = 2147483647;

    // No dimension; n observations all in the single cell.
    explicit Classifier(int observationCount);
    // One cell number per observation of the sample's page: 0 for the
    // included observations, -1 for the others.
    explicit Classifier(const sample& range);
    Classifier(const Classifier&) = default;
    Classifier& operator=(const Classifier&) = default;
    virtual ~Classifier() = default;

    int DimensionCount() const { return static_cast<int>(counts_.size()); }
    int CategoryCount(int d) const { return counts_[d]; }
    int CellCount() const { return cellCount_; }
    int MarginCellCount() const { return marginCellCount_; }
    int ObservationCount() const { return static_cast<int>(cells_.size()); }
    const std::vector<int>& Cells() const { return cells_; }
    int Cell(int observation) const { return cells_[observation]; }
    bool IsFinalized() const { return finalized_; }
    // P(d) and Q(d).
    int Stride(int d) const;
    int MarginStride(int d) const;
    // The code of dimension d in a cell, and its place in a position.
    int CodeOfCell(int cell, int d) const { return (cell / Stride(d)) % counts_[d]; }
    int PlaceOfPosition(int position, int d) const { return (position / MarginStride(d)) % (counts_[d] + 1); }

    // ---- dimensions (each appends one) ----
    // Bookkeeping only: false, nothing changed, when the cell count or the
    // margin cell count would pass kLargestCellCount (products in 64 bits).
    bool AddDimension(int count);
    // Adds P x code to every classified observation, P the cell count
    // before the dimension. Error 628 "Too many categories" when
    // AddDimension refuses, the classifier unchanged.
    bool AddDimensionCodes(const std::vector<int>& codes, int count);
    // Runs of consecutive observations: the first sizes[0] get code 0
    // (zero-based) or 1, the next sizes[1] the next code, and so on;
    // unclassified observations keep -1 but take their place in the runs.
    bool AddGroupSizeDimension(const std::vector<int>& sizes, bool zeroBased);
    // Code 0 for NA, 1 below the first edge, j + 1 in [edge j, edge j + 1),
    // n + 1 at or above the last of n ascending edges (bisection).
    bool AddBinDimension(const double* values, const std::vector<double>& edges);
    // Simple edges for at most maxBins bins of the classified non-NA values:
    // step = factor x 10^exponent, edges (start + h + 1) x step for h from 0
    // to edgeCount - 1.
    void ChooseBins(const double* values, double* start, double* factor, int* exponent, int* edgeCount,
                    int maxBins) const;
    // One category per finest group of the index (which holds classified
    // observations only), in index order from 0 (zero-based) or 1.
    bool AddIndexDimension(const KeyIndex& index, bool zeroBased);
    // The distinct values of the classified observations, ascending: NA
    // (any NaN) is code 0, the values 1 up; code 0 is empty without NA.
    // Values are indexed by observation.
    bool AddValueDimension(const double* values);
    // The same for fixed-width texts (observation i at texts + i x width),
    // the empty text missing. Texts that the collation calls equal but
    // whose bytes differ are different categories, ordered by their bytes.
    bool AddTextDimension(const char* texts, int width);
    // AddValueDimension, and the value of every category of the new
    // dimension, code 0 first (NA when no value is missing), into
    // categoryValues. Both stay as they were when the dimension is refused.
    bool AddValueDimensionListingValues(std::vector<double>& categoryValues, const double* values);

    // Finalization: observations in a code-0 category become unclassified,
    // every dimension is numbered from 0.
    void DropCategoryZero();
    void RemoveDimension(int d);
    // Category k of dimension d goes; its observations become unclassified.
    void RemoveCategory(int d, int k);

    // ---- counting ----
    int CountMatched() const;
    void CountByCell(std::vector<int>& out) const;
    void CountByDimension(std::vector<int>& out, int d) const;
    // Asks before a table of more than first cells: error 56 while a
    // program runs, otherwise a question whose No gives error 999, and a
    // second one past second cells. True when the work may go on.
    bool ConfirmCellCount(int first, int second, const char* subject) const;

    // ---- layout of tables with margins ----
    int MarginIndex(int cell) const;
    // The cell of a position without margin places, -1 otherwise.
    int CellOfPosition(int position) const;
    template <class T>
    void ScatterToMargins(std::vector<T>& withMargins, const std::vector<T>& cellTable) const {
        for (int c = 0; c < cellCount_; ++c) withMargins[MarginIndex(c)] = cellTable[c];
    }
    template <class T>
    void GatherFromMargins(std::vector<T>& cellTable, const std::vector<T>& withMargins) const {
        for (int c = 0; c < cellCount_; ++c) cellTable[c] = withMargins[MarginIndex(c)];
    }
    // Every margin position receives the combination of the entries before
    // it on its line; dimension d's pass sees the margins written by the
    // earlier passes, so the grand total comes last. The double forms skip
    // NA and give NA for a line of NA.
    void SumCountMargins(std::vector<int64_t>& table) const;
    void SumMargins(std::vector<double>& table) const;
    void MinMargins(std::vector<double>& table) const;
    void MaxMargins(std::vector<double>& table) const;
    // Counts by cell, scattered, with their margins.
    void CountTableWithMargins(std::vector<int64_t>& out) const;

    // ---- sub-tables ----
    int64_t SubTableCellCount(const DimensionMask& mask) const;
    int64_t SubTableMarginCount(const DimensionMask& mask) const;
    int SubCellOfCell(const DimensionMask& mask, int cell) const;
    void ProjectCells(std::vector<int>& out, const DimensionMask& mask) const;
    // The position with the selected dimensions at the sub-table cell's
    // categories and the others at their margin.
    int MarginIndexOfSubCell(const DimensionMask& mask, int subCell) const;
    void ScatterSubTable(const DimensionMask& mask, std::vector<double>& withMargins,
                         const std::vector<double>& subTable) const;
    // The position with the unselected dimensions moved to their margin.
    int CollapseMarginIndex(const DimensionMask& mask, int position) const;

    // ---- slices ----
    // The selected dimensions held at the places of position (radix
    // S(d) + 1 over them, so a place may be a margin), the others running
    // over their categories in cell order, one entry each, for as many
    // entries as out holds.
    template <class T>
    void ExtractSlice(std::vector<T>& out, const std::vector<T>& withMargins, const DimensionMask& mask,
                      int position) const {
        ExtractSliceWithTotals(out, withMargins, mask, mask, position);
    }
    void ExtractSliceValues(std::vector<double>& out, const std::vector<double>& withMargins,
                            const DimensionMask& mask, int position) const {
        ExtractSlice(out, withMargins, mask, position);
    }
    // Dimensions in both masks held at the places of position (radix
    // S(d) + 1 over them), dimensions only in totals at their margin, the
    // others running over their categories.
    template <class T>
    void ExtractSliceWithTotals(std::vector<T>& out, const std::vector<T>& withMargins, const DimensionMask& totals,
                                const DimensionMask& held, int position) const {
        int base = 0;
        std::vector<int> strides, extents;
        SlicePlan(totals, held, position, &base, &strides, &extents);
        WalkSlice(out.size(), base, strides, extents, [&](size_t k, int p) { out[k] = withMargins[p]; });
    }
    // Every dimension not listed at its margin; a listed dimension with a
    // place of 0 or more held there, one with place -1 running over its
    // categories and its margin, the first such of the list fastest. One
    // entry with no running dimension.
    std::vector<double> SliceMarginTable(const std::vector<int>& dimensions, const std::vector<int>& places,
                                         const std::vector<double>& withMargins) const;

    // ---- indexes of the classified observations ----
    // In observation order, one group.
    bool IndexClassified(KeyIndex& index) const;
    // Grouped by cell, cells ascending, observation order within a cell.
    bool IndexByCell(KeyIndex& index) const;
    // Grouped by the cell of the sub-table of the mask.
    bool IndexBySubTableCell(KeyIndex& index, const DimensionMask& mask) const;
    // Value k of the k-th finest group of an index keyed like the
    // classification goes to the cell (sub-table cell) of the observation
    // at the group's last position.
    void SetCellValuesFromGroups(const KeyIndex& index, std::vector<double>& cellTable,
                                 const std::vector<double>& groupValues) const;
    void SetSubTableValuesFromGroups(const DimensionMask& mask, const KeyIndex& index, std::vector<double>& subTable,
                                     const std::vector<double>& groupValues) const;

    // ---- tests of independence ----
    // Expected counts of full independence per cell, N x product over d of
    // f(d, c(d)) / N; nonEmpty[d] the number of categories of d with a
    // nonzero count.
    void IndependenceExpected(std::vector<double>& out, std::vector<int>& nonEmpty) const;
    // Pearson and continuity-corrected statistics over the cells with a
    // positive expected count, the correction clipped so that |O - E| never
    // falls below 0; the degrees of freedom of mutual independence,
    // product of k(d) less the sum of (k(d) - 1) less 1 over the non-empty
    // category counts k(d), 0 when negative ((r - 1)(c - 1) for two).
    void ChiSquareIndependence(double* pearson, double* corrected, int* degreesOfFreedom) const;
    // Expected counts at every position with margins under independence of
    // the unselected dimensions within each combination of the selected
    // ones; NA where a conditioning count is below 1.
    void ExpectedCounts(std::vector<double>& out, const DimensionMask& conditioning) const;

protected:
    // Appends the dimension's codes (codes[obs] for classified
    // observations) after AddDimension accepted the count.
    void ApplyCodes(const std::vector<int>& codes, int previousCellCount);
    void RecomputeCellCounts();
    // AddValueDimension for whole numbers of a small range, without a sort;
    // done stays false when the values are not such numbers.
    bool AddSmallIntegerDimension(const double* values, bool* done);
    // The start position and the strides and extents of the running
    // dimensions of a slice (see ExtractSliceWithTotals).
    void SlicePlan(const DimensionMask& totals, const DimensionMask& held, int position, int* base,
                   std::vector<int>* strides, std::vector<int>* extents) const;
    // Calls visit(k, position) for the first n entries of the slice, the
    // first running dimension fastest.
    template <class Visit>
    static void WalkSlice(size_t n, int base, const std::vector<int>& strides, const std::vector<int>& extents,
                          Visit visit) {
        std::vector<int> place(extents.size(), 0);
        int p = base;
        for (size_t k = 0; k < n; ++k) {
            visit(k, p);
            size_t d = 0;
            for (; d < extents.size(); ++d) {
                p += strides[d];
                if (++place[d] < extents[d]) break;
                p -= strides[d] * extents[d];
                place[d] = 0;
            }
            if (d == extents.size()) break;
        }
    }
    // Codes of a keyed index: the finest group g gets g + first.
    void CodesFromIndex(const KeyIndex& index, int first, std::vector<int>& codes) const;

    std::vector<int> counts_;
    std::vector<int> cells_;
    int cellCount_ = 1;
    int marginCellCount_ = 1;
    bool finalized_ = false;
};

class series;

// One observation per distinct combination of the keys' values (numbers by
// value, texts in the collation; missing values take part like values):
// the observation at the last position of every group, in key order. Over
// the sample's observations when one is given, else over every
// observation of the keys' page. False with the error pending.
bool CollectDistinctKeyObservations(std::vector<int>& out, const std::vector<series*>& keys, const sample* range);

// The label of one category.
struct CategoryLabel {
    enum Kind { kPlainNumber = 0, kFormattedNumber = 1, kInterval = 2, kText = 3 };
    int kind = kPlainNumber;
    DisplayFormat format;
    double value = 0;
    double upper = 0;
    std::string text;

    CategoryLabel();
    // kind 0: "NA" for NA, a decimal integer (truncated) within the 32-bit
    // range, the number text beyond it; 1: the value through the display
    // format; 2: "[lower, upper)"; 3: the text. A temporary.
    vstring& GetText() const;
};

class series;

class LabelledClassifier : public Classifier {
public:
    using Classifier::Classifier;

    const std::string& DimensionName(int d) const { return names_[d]; }
    // The label of code c of dimension d.
    const CategoryLabel& Label(int d, int c) const { return labels_[LabelOffset(d) + c]; }
    int LabelOffset(int d) const;
    // Whether code 0 of the dimension holds the missing values (NA numbers
    // or empty texts) in the finalized numbering of the tabulations.
    bool HasMissingCategory(int d) const { return missing_[d] != 0; }

    bool AddGroupSizeDimension(const std::vector<int>& sizes, bool zeroBased, const char* name);
    // Bins with simple edges for the values (see Classifier::ChooseBins),
    // widened along the 1, 2, 5 ladder until the ranges that hold data are
    // at most maxBins; labels [a, b) and, for code 0, NA.
    bool AddAutoBinDimension(const double* values, int maxBins, const char* name);
    // The distinct values of the series as a dimension named name, the
    // missing category first as code 0 (always present, empty when no
    // value is missing), its labels from the value map, the text or the
    // number under the series' display format.
    bool AddSeriesDimension(series& source, const char* name);

    // DropCategoryZero, then the label of code 0 of every dimension goes.
    void Finalize();
    // Marks the classifier finalized without dropping code 0: the missing
    // category stays a category of its own (the tabulations' NA row).
    void FinalizeKeepingMissing() { finalized_ = true; }
    void RemoveDimension(int d);
    void RemoveCategory(int d, int k);
    // Removes every category without a classified observation, highest
    // code first within each dimension.
    void DropEmptyCategories();
    // Removes the missing category of every dimension that has one.
    void DropMissingCategories();

    // ---- printed tables (classification_table.cpp) ----
    // Rows and columns the layout needs.
    int TableRowCount(const TabulationLayout& layout) const;
    int TableColumnCount(const TabulationLayout& layout) const;
    // The row offset (from the first row) of the first extra row of the
    // block that shows the layer position (margin radix over dimensions 2
    // up); -1 in the list layout or for a block that is not shown.
    int BlockTailRow(const TabulationLayout& layout, int layerPosition) const;
    // Titles, dimension names and category labels from row first.
    void WriteTableLabels(DenseTable& table, int first, const TabulationLayout& layout) const;
    // Statistic s of the layout's m, one value per cell (margins left
    // empty) or one per position of the table with margins.
    void WriteCellValues(DenseTable& table, int first, const TabulationLayout& layout,
                         const std::vector<double>& values, int s, double numberFormat, const char* name) const;
    void WriteMarginValues(DenseTable& table, int first, const TabulationLayout& layout,
                           const std::vector<double>& values, int s, double numberFormat, const char* name) const;

private:
    void AppendDimensionLabels(const char* name, std::vector<CategoryLabel>& labels, bool missingFirst);

    std::vector<std::string> names_;
    std::vector<CategoryLabel> labels_;
    std::vector<unsigned char> missing_;
};
