// Multi-way category tables: the dimension set, the table of a sample's observations, tables of one value per cell and the cursor that walks them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class DimLabelInfo;

// Dimension flag words, shared with the binning and label operations.
enum CategoryDimFlag : uint32_t {
    kDimDescending = 0x1,
    kDimMissingFirst = 0x2,
    kDimClosedRight = 0x4,
    kDimWithinGroups = 0x80,
    kDimEmptyMissingSlot = 0x100,
    kDimMissingNotApart = 0x200,
    kDimAllSlot = 0x400,
    kDimMissingIsCategory = 0x1000,
    kDimInsertFirst = 0x8000,
};

// The dimensions of a table. Cells are numbered in mixed radix: cell =
// base offset + sum of slot(d) x stride(d). The first dimension varies
// fastest; one added with kDimInsertFirst becomes dimension 0 with stride 1.
// Slots of a dimension: the NA slot when first, the categories, the NA slot
// when last, then the All slot (the margin) when it has one. Copies share the
// label providers; views made by FixDimensions, CollapseToAll and Permute
// are independent of the set they came from.
class CategoryDims {
public:
    CategoryDims() : strides_{1} {}
    static CategoryDims FromSizes(const int* slotCounts, int count);
    static CategoryDims FromSizeVector(const std::vector<int>& slotCounts) {
        return FromSizes(slotCounts.data(), static_cast<int>(slotCounts.size()));
    }

    int Count() const { return static_cast<int>(slotCounts_.size()); }
    int CellCount() const { return cellCount_; }
    int BaseOffset() const { return baseOffset_; }
    int SlotCount(int d) const { return slotCounts_[static_cast<size_t>(d)]; }
    // Stride of dimension d; Stride(Count()) is the stride a further
    // dimension would get.
    int Stride(int d) const { return strides_[static_cast<size_t>(d)]; }
    uint32_t Flags(int d) const { return flags_[static_cast<size_t>(d)]; }
    void SetFlags(int d, uint32_t flags) { flags_[static_cast<size_t>(d)] = flags; }
    DimLabelInfo* Labels(int d) const { return labels_[static_cast<size_t>(d)].get(); }
    const std::shared_ptr<DimLabelInfo>& SharedLabels(int d) const { return labels_[static_cast<size_t>(d)]; }
    bool HasAllSlot(int d) const { return (Flags(d) & kDimAllSlot) != 0; }

    // Adds a dimension of n >= 1 slots, last or (kDimInsertFirst) first.
    // False, changing nothing, when the cell count would overflow an int.
    bool AddDimension(int n, uint32_t flags, std::shared_ptr<DimLabelInfo> provider);

    // A view: every dimension with a non-negative entry in `slots` is fixed at
    // that slot (slot x stride into the base offset) and leaves the view.
    CategoryDims FixDimensions(const std::vector<int>& slots) const;
    // A view with every dimension whose entry is true fixed at its last slot.
    CategoryDims CollapseToAll(const std::vector<bool>& dropped) const;
    // A copy with the dimensions reordered: new[order[i]] = old[i] with
    // scatter, else new[i] = old[order[i]]. Strides move with their
    // dimensions, so a cell keeps its number.
    CategoryDims Permute(const std::vector<int>& order, bool scatter) const;
    // The product of the slot counts of the dimensions whose mask byte is set
    // (sense true) or clear (sense false).
    int SelectedCellCount(const std::vector<uint8_t>& mask, bool sense) const;
    // The slot of dimension d in a cell number of the full table.
    int SlotOfCell(int cell, int d) const { return (cell / Stride(d)) % SlotCount(d); }

    // Texts of the label providers (category_labels.cpp). Each writes at most
    // size - 1 characters and a NUL into buffer and returns the length. The
    // flags given to a provider are `flags` ORed with its dimension's flag
    // word less `suppress`; a dimension without provider adds nothing.
    int DimensionLabel(char* buffer, int size, int d, int slot, uint32_t flags, uint32_t suppress) const;
    // Full labels of every dimension (mask empty) or of those whose mask byte
    // is set (sense true) or clear, joined by ", " (" " with bit 29; reverse
    // order with bit 28).
    int CellLabelAll(char* buffer, int size, const int* slots, uint32_t flags, uint32_t suppress) const;
    int CellLabelMasked(char* buffer, int size, const int* slots, const std::vector<uint8_t>& mask, bool sense,
                        uint32_t flags, uint32_t suppress) const;
    // A panel title ("Means by SEX for REGION=2"): the statistic dimension's
    // text, " by " and the titles of the dimensions that B picks, " for " and
    // the full labels of those that A picks. Without mask B, B picks every
    // dimension that A does not when senseB is true, and none when false.
    // Without mask A, the full labels of all dimensions.
    int CellTitle(char* buffer, int size, const int* slots, const std::vector<uint8_t>* maskA, bool senseA,
                  const std::vector<uint8_t>* maskB, bool senseB, uint32_t flags, uint32_t suppress) const;

private:
    std::vector<int> slotCounts_;
    std::vector<int> strides_;  // Count() + 1 entries
    std::vector<uint32_t> flags_;
    std::vector<std::shared_ptr<DimLabelInfo>> labels_;
    int cellCount_ = 1;
    int baseOffset_ = 0;
};

class CategorySource;

// Binning types of CategoryCoding::AddSeriesDimension.
enum CategoryBinType { kBinAutomatic = 0, kBinQuantiles = 1, kBinRanges = 2, kBinDistinct = 3 };

// The category table of a sample: the dimensions and one cell number per
// entry (all 0 until dimensions are added).
//
// The binning operations (category_binning.cpp) read a factor's values at
// `positions` (observation numbers of the source, reordered as far as the
// operation needs), update the cell number of entry map[observation] of
// every position with its category's code and add one dimension with its
// label provider. `flags` is the dimension's flag word; the operations may
// set kDimMissingIsCategory in it. They return false when no dimension was
// added: error 1774 for an alphanumeric series in quantile or range binning,
// no error when distinct values exceed the limit or the cell count would
// overflow.
struct CategoryCoding {
    CategoryDims dims;
    std::vector<int> cells;

    CategoryCoding() = default;
    explicit CategoryCoding(int count) : cells(static_cast<size_t>(count), 0) {}
    int Count() const { return static_cast<int>(cells.size()); }

    // Dispatches by type: distinct values with no limit; `count` quantile
    // groups (with `userValues` as fractions); at most `count` automatic range
    // bins, or the bins between `userValues` as ascending edges; automatic:
    // distinct values up to (n + 1) / 2 (5 to 100) for a plain numeric
    // series, else 5 quantile groups; any number of distinct values for
    // other series.
    bool AddSeriesDimension(const CategorySource& source, std::vector<int>& positions, const int* map, int type,
                            int count, const std::vector<double>* userValues, uint32_t* flags);
    bool AddDistinctDimension(const CategorySource& source, std::vector<int>& positions, const int* map,
                              uint32_t* flags, int limit);
    bool AddQuantileDimension(const CategorySource& source, std::vector<int>& positions, const int* map, int groups,
                              const std::vector<double>* fractions, uint32_t* flags);
    bool AddRangeDimension(const CategorySource& source, std::vector<int>& positions, const int* map, int bins,
                           const std::vector<double>* edges, uint32_t* flags);

private:
    // Codes start + i for the positions of group i, in their order.
    bool AssignCodesByCounts(const std::vector<int>& positions, const int* map, std::vector<int> counts,
                             int missing, uint32_t* flags, int* slotCount);
    void UpdateCell(int entry, int code, int slotCount, uint32_t flags, int cellsBefore);
};

// Quantile groups of n values in ascending order: `groups` counts, the cut
// k (1-based) at rank n k / groups + 0.5 or n p(k) + 0.5 with fractions; a
// tied block is never split, its middle rank deciding the side (with
// closing on the right a block whose middle is the cut goes below).
std::vector<int> QuantileGroupCounts(const double* sorted, int n, int groups, const std::vector<double>* fractions,
                                     uint32_t flags);
// Moves the entries whose value lies below the edge (at or below it when
// closed on the right) to the front, `values[i]` moving with `positions[i]`,
// and returns their number. The bin that holds the edge first grows by
// tolerance x |edge| (up when closed on the right, down when closed on the
// left), so that a value a rounding away from the edge counts with it,
// whatever the edge's sign.
int PartitionAtEdge(int n, int* positions, double* values, double edge, bool closedRight, double tolerance);

// One double per cell of the full table, shared by its views; First() is
// the view's first cell.
struct CategoryValueTable {
    CategoryDims dims;
    std::shared_ptr<std::vector<double>> values;

    // A table over a copy of `dims`, every cell NA.
    static CategoryValueTable FromDims(const CategoryDims& dims);
    double* First() const { return values->data() + dims.BaseOffset(); }
    CategoryValueTable Fixed(const std::vector<int>& slots) const { return {dims.FixDimensions(slots), values}; }
    CategoryValueTable Permuted(const std::vector<int>& order, bool scatter) const {
        return {dims.Permute(order, scatter), values};
    }
    // The view with the dropped dimensions at their All slot.
    static CategoryValueTable CollapseView(const CategoryValueTable& table, const std::vector<bool>& dropped) {
        return {table.dims.CollapseToAll(dropped), table.values};
    }
};

// Walks a box of cells of a dimension set, first dimension fastest; Offset()
// is the current cell relative to the set's base offset.
class CellCursor {
public:
    void InitWhole(const CategoryDims& dims);
    // As InitWhole, with dimension d running over first .. last only.
    void InitRestricted(const CategoryDims& dims, int d, int first, int last);
    void Reset();
    int CellCount() const;
    // The next cell; false after the last (the cursor is then back at the first).
    bool Next();
    // The same odometer over the dimensions whose mask byte is set (sense
    // true) or clear; the others keep their slot.
    bool NextSelected(const std::vector<uint8_t>& mask, bool sense);
    int SelectedCellCount(const std::vector<uint8_t>& mask, bool sense) const;
    // Current slot i := other's current slot map[i].
    void SetFromPermuted(const CellCursor& other, const std::vector<int>& map);
    // Some dimension with an All slot stands at it: the cell is a margin.
    bool IsAtAllSlot() const;
    void SetSlot(int d, int slot);

    int Offset() const { return offset_; }
    int Slot(int d) const { return current_[static_cast<size_t>(d)]; }
    const int* Slots() const { return current_.data(); }
    const CategoryDims* Dims() const { return dims_; }

private:
    void Recompute();
    const CategoryDims* dims_ = nullptr;
    std::vector<int> lower_, upper_, current_;
    int offset_ = 0;
};

// The values (one per entry of the coding, values[i * stride]) of the
// entries that lie in the cursor's cell, in entry order; a dimension at its
// All slot matches every slot. The cursor walks the coding's own dimensions.
void SelectCellObservations(std::vector<double>* out, const double* values, int stride, const CategoryCoding& coding,
                            const CellCursor& cursor);

// The number of negative (free) entries of a slot list.
int CountNegative(const std::vector<int>& slots);
