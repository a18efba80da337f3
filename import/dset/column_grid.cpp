// The cells of a text or sheet source kept column by column before they are
// cut into a table.
#include <cassert>

#include "core/numbers/na.h"
#include "import/dset/dset_internal.h"

namespace dset {

void ColumnGrid::Put(size_t row, size_t column, std::string_view text, bool empty, bool numeric, double value,
                     bool date) {
    if (columns_.size() <= column) columns_.resize(column + 1);
    Cells& cells = columns_[column];
    unsigned char flags = 0;
    if (empty) flags |= kEmpty;
    if (numeric) flags |= kNumeric;
    if (date) flags |= kDate;
    const double kept = numeric ? value : NA;
    assert(text.size() <= UINT32_MAX && "a cell's text is shorter than 4 GB");
    if (cells.Size() <= row) {
        // Cells of the rows skipped over are empty ones without text.
        const size_t size = row + 1;
        cells.values.resize(size, NA);
        cells.flags.resize(size, kEmpty);
        cells.textAt.resize(size, 0);
        cells.textSize.resize(size, 0);
    }
    // A cell placed again keeps its new text at the block's end; the old
    // bytes stay unused.
    cells.values[row] = kept;
    cells.flags[row] = flags;
    cells.textAt[row] = cells.texts.size();
    cells.textSize[row] = static_cast<uint32_t>(text.size());
    cells.texts.append(text);
    rows_ = std::max(rows_, row + 1);
}

double ColumnGrid::Value(size_t row, size_t column) const {
    const Cells& cells = columns_[column];
    return row < cells.Size() ? cells.values[row] : NA;
}

std::string_view ColumnGrid::Text(size_t row, size_t column) const {
    const Cells& cells = columns_[column];
    if (row >= cells.Size()) return {};
    return std::string_view(cells.texts).substr(cells.textAt[row], cells.textSize[row]);
}

void ColumnGrid::KeepRows(const std::vector<char>& keep) {
    assert(keep.size() == rows_ && "one keep byte per row");
    for (Cells& cells : columns_) {
        size_t to = 0;
        for (size_t row = 0; row < cells.Size(); ++row) {
            if (!keep[row]) continue;
            cells.values[to] = cells.values[row];
            cells.flags[to] = cells.flags[row];
            cells.textAt[to] = cells.textAt[row];
            cells.textSize[to] = cells.textSize[row];
            ++to;
        }
        cells.values.resize(to);
        cells.flags.resize(to);
        cells.textAt.resize(to);
        cells.textSize.resize(to);
    }
    size_t kept = 0;
    for (char k : keep) kept += k ? 1 : 0;
    rows_ = kept;
}

}  // namespace dset
