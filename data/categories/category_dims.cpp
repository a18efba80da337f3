// The dimension set of category tables, its views, value tables, the cell cursor and the selection of one cell's observations.
#include "data/categories/category_dims.h"

#include <cassert>
#include <climits>

#include "core/numbers/na.h"
#include "data/categories/category_labels.h"

// Every cell of a multi-way table has one number, the sum of slot times stride, and the code here
// builds, views, walks and decodes that numbering. Views keep the strides of the full set and
// shift a base offset, so one array of values serves the table and its views without copying. A
// cursor holds only a pointer to its dimension set, which must outlive it, and needs an Init call
// before other use. Selecting observations goes the other way, from stored cell numbers back to
// slots by division and modulus.
CategoryDims CategoryDims::FromSizes(const int* slotCounts, int count) {
    CategoryDims dims;
    for (int d = 0; d < count; ++d) dims.AddDimension(slotCounts[d], 0, nullptr);
    return dims;
}

bool CategoryDims::AddDimension(int n, uint32_t flags, std::shared_ptr<DimLabelInfo> provider) {
    assert(n >= 1 && "a dimension has at least one slot");
    // The product is formed in 64 bits because an int product would overflow before the
    // comparison.
    if (static_cast<int64_t>(cellCount_) * n > INT_MAX) return false;
    if (flags & kDimInsertFirst) {
        // Scaling the strides makes room for the new fastest dimension: {1, 3} with n = 2 becomes
        // {2, 6}, then {1, 2, 6}. Cell numbers computed earlier no longer fit; old cell c becomes
        // c * 2 + slot.
        for (int& stride : strides_) stride *= n;
        slotCounts_.insert(slotCounts_.begin(), n);
        strides_.insert(strides_.begin(), 1);
        flags_.insert(flags_.begin(), flags);
        labels_.insert(labels_.begin(), std::move(provider));
    } else {
        // The spare last stride becomes the new dimension's own, so cells numbered earlier stay
        // valid as its slot 0.
        const int stride = strides_.back();
        slotCounts_.push_back(n);
        flags_.push_back(flags);
        labels_.push_back(std::move(provider));
        strides_.push_back(stride * n);
    }
    cellCount_ *= n;
    return true;
}

CategoryDims CategoryDims::FixDimensions(const std::vector<int>& slots) const {
    CategoryDims view;
    view.baseOffset_ = baseOffset_;
    // The constructor puts a 1 in front, which would shift every stride by one dimension.
    view.strides_.clear();
    view.cellCount_ = 1;
    for (int d = 0; d < Count(); ++d) {
        // A list shorter than the dimension count leaves the remaining dimensions free.
        const int slot = d < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(d)] : -1;
        if (slot >= 0) {
            // With sizes 3 and 4, fixing dimension 1 at slot 2 gives offset 6 and leaves three
            // cells, 6 to 8.
            view.baseOffset_ += slot * Stride(d);
            continue;
        }
        view.slotCounts_.push_back(SlotCount(d));
        view.strides_.push_back(Stride(d));
        view.flags_.push_back(Flags(d));
        view.labels_.push_back(labels_[static_cast<size_t>(d)]);
        view.cellCount_ *= SlotCount(d);
    }
    // Keeps the extra entry that Stride(Count()) reads, taken from the full set and not from the
    // view's smaller cell count.
    view.strides_.push_back(strides_.back());
    return view;
}

CategoryDims CategoryDims::CollapseToAll(const std::vector<bool>& dropped) const {
    std::vector<int> slots(static_cast<size_t>(Count()), -1);
    for (int d = 0; d < Count() && d < static_cast<int>(dropped.size()); ++d)
        if (dropped[static_cast<size_t>(d)]) slots[static_cast<size_t>(d)] = SlotCount(d) - 1;
    return FixDimensions(slots);
}

CategoryDims CategoryDims::Permute(const std::vector<int>& order, bool scatter) const {
    assert(static_cast<int>(order.size()) == Count() && "one entry per dimension");
    // Reading from this set while writing to the copy keeps entries from being overwritten before
    // they are moved. Since `order` is a permutation, the base offset, cell count and trailing
    // stride carry over unchanged.
    CategoryDims copy = *this;
    for (int i = 0; i < Count(); ++i) {
        const size_t to = static_cast<size_t>(scatter ? order[static_cast<size_t>(i)] : i);
        const size_t from = static_cast<size_t>(scatter ? i : order[static_cast<size_t>(i)]);
        copy.slotCounts_[to] = slotCounts_[from];
        copy.strides_[to] = strides_[from];
        copy.flags_[to] = flags_[from];
        copy.labels_[to] = labels_[from];
    }
    return copy;
}

int CategoryDims::SelectedCellCount(const std::vector<uint8_t>& mask, bool sense) const {
    // Dimensions beyond the end of the mask count as clear; if none is picked, the result is 1.
    int product = 1;
    for (int d = 0; d < Count(); ++d) {
        const bool set = d < static_cast<int>(mask.size()) && mask[static_cast<size_t>(d)];
        if (set == sense) product *= SlotCount(d);
    }
    return product;
}

CategoryValueTable CategoryValueTable::FromDims(const CategoryDims& dims) {
    CategoryValueTable table{dims, nullptr};
    table.values = std::make_shared<std::vector<double>>(static_cast<size_t>(dims.BaseOffset() + dims.CellCount()), NA);
    return table;
}

void CellCursor::InitWhole(const CategoryDims& dims) {
    dims_ = &dims;
    lower_.assign(static_cast<size_t>(dims.Count()), 0);
    upper_.resize(static_cast<size_t>(dims.Count()));
    for (int d = 0; d < dims.Count(); ++d) upper_[static_cast<size_t>(d)] = dims.SlotCount(d) - 1;
    Reset();
}

void CellCursor::InitRestricted(const CategoryDims& dims, int d, int first, int last) {
    InitWhole(dims);
    lower_[static_cast<size_t>(d)] = first;
    upper_[static_cast<size_t>(d)] = last;
    // InitWhole left the cursor at slot 0, which may lie below `first`, so it must be placed
    // again.
    Reset();
}

void CellCursor::Reset() {
    current_ = lower_;
    Recompute();
}

void CellCursor::Recompute() {
    // The base offset is left out, so the result indexes from a value table's First().
    offset_ = 0;
    for (size_t d = 0; d < current_.size(); ++d) offset_ += current_[d] * dims_->Stride(static_cast<int>(d));
}

int CellCursor::CellCount() const {
    int product = 1;
    for (size_t d = 0; d < lower_.size(); ++d) product *= upper_[d] - lower_[d] + 1;
    return product;
}

// Works like an odometer: with sizes 2 and 3, slots (1, 0) at offset 1 rewind dimension 0 to
// offset 0, then step dimension 1 to offset 2. Without dimensions the first call returns false
// although there is one cell, so handle the current cell before calling.
bool CellCursor::Next() {
    for (size_t d = 0; d < current_.size(); ++d) {
        const int stride = dims_->Stride(static_cast<int>(d));
        if (current_[d] < upper_[d]) {
            ++current_[d];
            offset_ += stride;
            return true;
        }
        offset_ -= (upper_[d] - lower_[d]) * stride;
        current_[d] = lower_[d];
    }
    return false;
}

bool CellCursor::NextSelected(const std::vector<uint8_t>& mask, bool sense) {
    for (size_t d = 0; d < current_.size(); ++d) {
        const bool set = d < mask.size() && mask[d];
        // Skipped dimensions neither move nor take a carry, so an inner walk with one sense and an
        // outer walk with the other cover the whole box.
        if (set != sense) continue;
        const int stride = dims_->Stride(static_cast<int>(d));
        if (current_[d] < upper_[d]) {
            ++current_[d];
            offset_ += stride;
            return true;
        }
        offset_ -= (current_[d] - lower_[d]) * stride;
        current_[d] = lower_[d];
    }
    return false;
}

int CellCursor::SelectedCellCount(const std::vector<uint8_t>& mask, bool sense) const {
    int product = 1;
    for (size_t d = 0; d < lower_.size(); ++d) {
        const bool set = d < mask.size() && mask[d];
        if (set == sense) product *= upper_[d] - lower_[d] + 1;
    }
    return product;
}

// Only slots are copied; the bounds stay, and the offset is rebuilt with this cursor's own
// strides. Dimensions past the end of `map` keep their slot.
void CellCursor::SetFromPermuted(const CellCursor& other, const std::vector<int>& map) {
    for (size_t i = 0; i < current_.size() && i < map.size(); ++i)
        current_[i] = other.current_[static_cast<size_t>(map[i])];
    Recompute();
}

void CellCursor::SetSlot(int d, int slot) {
    current_[static_cast<size_t>(d)] = slot;
    Recompute();
}

bool CellCursor::IsAtAllSlot() const {
    for (int d = 0; d < dims_->Count(); ++d)
        if (dims_->HasAllSlot(d) && Slot(d) == dims_->SlotCount(d) - 1) return true;
    return false;
}

void SelectCellObservations(std::vector<double>* out, const double* values, int stride, const CategoryCoding& coding,
                            const CellCursor& cursor) {
    const CategoryDims& dims = coding.dims;
    // Runs of consecutive fixed dimensions: an entry qualifies when
    // (cell / divisor) mod modulus equals the run's slots in mixed radix.
    struct Run {
        int divisor, modulus, value;
    };
    std::vector<Run> runs;
    bool open = false;
    for (int d = 0; d < dims.Count(); ++d) {
        // A dimension at its last slot is free only if it has an All slot; otherwise that slot is
        // an ordinary category to match.
        const bool free = dims.HasAllSlot(d) && cursor.Slot(d) == dims.SlotCount(d) - 1;
        if (free) {
            // A free dimension's slot would sit between the digits of its neighbours, so the next
            // fixed one starts a new run.
            open = false;
            continue;
        }
        // Merging neighbours relies on each stride being the previous stride times the previous
        // slot count, as AddDimension builds them.
        if (!open) runs.push_back({dims.Stride(d), 1, 0});
        Run& run = runs.back();
        // With sizes 3, 4 and 2, slots 2 and 1 fixed and the last dimension free, the run is
        // divisor 1, modulus 12, value 2 + 1 * 3 = 5; cell 17 matches, as 17 % 12 = 5.
        run.value += cursor.Slot(d) * run.modulus;
        run.modulus *= dims.SlotCount(d);
        open = true;
    }
    out->clear();
    for (int i = 0; i < coding.Count(); ++i) {
        const int cell = coding.cells[static_cast<size_t>(i)];
        bool match = true;
        // With every dimension free there are no runs, and all entries are selected.
        for (const Run& run : runs)
            if ((cell / run.divisor) % run.modulus != run.value) {
                match = false;
                break;
            }
        if (match) out->push_back(values[static_cast<size_t>(i) * static_cast<size_t>(stride)]);
    }
}

int CountNegative(const std::vector<int>& slots) {
    int count = 0;
    // Negative means free as in FixDimensions, so with one entry per dimension this is the
    // dimension count of the resulting view.
    for (int slot : slots) count += slot < 0;
    return count;
}
