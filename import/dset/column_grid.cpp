// The cells of a text or sheet source kept column by column before they are
// cut into a table.
#include <sys/mman.h>

#include <cassert>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

#include "core/numbers/na.h"
#include "core/threads/share_out.h"
#include "import/dset/dset_internal.h"
#include "platform/virtual_memory.h"

namespace dset {
namespace {

// Blocks of text are large enough for huge pages to pay, so a file of
// hundreds of megabytes of cells faults its texts in 2 MB at a time.
constexpr size_t kTextBlock = size_t{32} << 20;
constexpr size_t kFirstTextBlock = size_t{64} << 10;

// The cells of a lean column kept aside before it keeps every cell's text:
// a header and a few empty cells or texts, not a column of them.
constexpr size_t kMostOdd = 64;

// Below this many cells a thread costs more than it saves.
constexpr size_t kCellsForThreads = 200000;

}  // namespace

void AdviseHugePages(void* start, size_t bytes) {
    constexpr uintptr_t kHuge = uintptr_t{2} << 20;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + platform::kPageSize - 1) & ~(platform::kPageSize - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(platform::kPageSize - 1);
    if (to <= from || to - from < kHuge) return;
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

ColumnGrid::~ColumnGrid() {
    for (const Block& block : blocks_) platform::FreeScratchBlock(block.bytes, block.size);
}

const char* ColumnGrid::Keep(std::string_view text) {
    if (text.empty()) return nullptr;
    if (text.size() > freeSize_) {
        // Each block twice the one before up to the large size, so a small
        // file takes little.
        const size_t next = blocks_.empty() ? kFirstTextBlock : std::min(kTextBlock, 2 * blocks_.back().size);
        const size_t size =
            std::max(next, (text.size() + platform::kPageSize - 1) / platform::kPageSize * platform::kPageSize);
        char* bytes = static_cast<char*>(platform::AllocateScratchBlock(size));
        if (!bytes) throw std::bad_alloc();
        blocks_.push_back({bytes, size});
        free_ = bytes;
        freeSize_ = size;
    }
    char* at = free_;
    std::memcpy(at, text.data(), text.size());
    free_ += text.size();
    freeSize_ -= text.size();
    return at;
}

const ColumnGrid::Odd* ColumnGrid::Cells::FindOdd(size_t row) const {
    auto at = std::lower_bound(odd.begin(), odd.end(), row, [](const Odd& cell, size_t r) { return cell.row < r; });
    return at != odd.end() && at->row == row ? &*at : nullptr;
}

void ColumnGrid::ReserveColumn(Cells& cells) const {
    // No huge pages asked for: where the system compacts memory to find
    // them (its default for advised memory), a read of 10^8 cells stalled
    // for over a second in its first writes, against an even cost a page
    // without.
    auto reserve = [&](auto& vector) {
        if (vector.capacity() >= reservedRows_) return;
        vector.reserve(reservedRows_);
    };
    reserve(cells.values);
    if (cells.lean) return;
    reserve(cells.flags);
    reserve(cells.textAt);
    reserve(cells.textSize);
}

void ColumnGrid::ReserveRows(size_t rows) {
    reservedRows_ = std::max(reservedRows_, rows);
    for (Cells& cells : columns_) ReserveColumn(cells);
}

unsigned char ColumnGrid::MakeRoom(size_t column, bool empty, bool numeric, bool date) {
    if (columns_.size() <= column) {
        // The columns grow geometrically and only the new ones take their
        // rows' room, so a line of many fields costs its width once, not
        // its width for every field.
        const size_t oldWidth = columns_.size();
        if (columns_.capacity() <= column) columns_.reserve(std::max(column + 1, 2 * columns_.capacity()));
        columns_.resize(column + 1);
        for (size_t k = oldWidth; k <= column; ++k) {
            columns_[k].lean = lean_;
            if (reservedRows_) ReserveColumn(columns_[k]);
        }
    }
    unsigned char flags = 0;
    if (empty) flags |= kEmpty;
    if (numeric) flags |= kNumeric;
    if (date) flags |= kDate;
    return flags;
}

void ColumnGrid::Put(size_t row, size_t column, std::string_view text, bool empty, bool numeric, double value,
                     bool date) {
    const unsigned char flags = MakeRoom(column, empty, numeric, date);
    assert(text.size() <= UINT32_MAX && "a cell's text is shorter than 4 GB");
    Place(row, column, Keep(text), static_cast<uint32_t>(text.size()), flags, value);
}

void ColumnGrid::PutKept(size_t row, size_t column, const char* text, uint32_t size, bool empty, bool numeric,
                         double value) {
    const unsigned char flags = MakeRoom(column, empty, numeric, false);
    Place(row, column, size ? text : nullptr, size, flags, value);
}

void ColumnGrid::Widen(Cells& cells) const {
    const size_t n = cells.Size();
    cells.flags.assign(n, kNumeric | kNoText);
    cells.textAt.assign(n, nullptr);
    cells.textSize.assign(n, 0);
    for (const Odd& odd : cells.odd) {
        cells.flags[odd.row] = odd.flags;
        cells.textAt[odd.row] = odd.at;
        cells.textSize[odd.row] = odd.size;
    }
    cells.odd = std::vector<Odd>();
    cells.lean = false;
    ReserveColumn(cells);
}

void ColumnGrid::Place(size_t row, size_t column, const char* at, uint32_t size, unsigned char flags, double value) {
    Cells& cells = columns_[column];
    const double kept = (flags & kNumeric) && !(flags & kEmpty) ? value : NA;
    if (cells.lean && (cells.Size() != row || (flags != kNumeric && cells.odd.size() >= kMostOdd))) Widen(cells);
    if (row > 0 && !(flags & kEmpty)) {
        if (flags & kNumeric) {
            if (cells.lean) cells.textlessNumber = true;
        } else {
            cells.text = true;
        }
        if (cells.text && cells.textlessNumber) mixed_ = true;
    }
    if (cells.lean) {
        cells.values.push_back(kept);
        if (flags != kNumeric) cells.odd.push_back({row, at, size, flags});
        rows_ = std::max(rows_, row + 1);
        return;
    }
    if (cells.Size() == row) {
        cells.values.push_back(kept);
        cells.flags.push_back(flags);
        cells.textAt.push_back(at);
        cells.textSize.push_back(size);
    } else {
        if (cells.Size() < row) {
            // Cells of the rows skipped over are empty ones without text.
            cells.values.resize(row + 1, NA);
            cells.flags.resize(row + 1, kEmpty);
            cells.textAt.resize(row + 1, nullptr);
            cells.textSize.resize(row + 1, 0);
        }
        // A cell placed again points to its new text; the old bytes stay
        // unused.
        cells.values[row] = kept;
        cells.flags[row] = flags;
        cells.textAt[row] = at;
        cells.textSize[row] = size;
    }
    rows_ = std::max(rows_, row + 1);
}

double ColumnGrid::Value(size_t row, size_t column) const {
    const Cells& cells = columns_[column];
    return row < cells.Size() ? cells.values[row] : NA;
}

std::string_view ColumnGrid::Text(size_t row, size_t column) const {
    const Cells& cells = columns_[column];
    if (row >= cells.Size()) return {};
    if (cells.lean) {
        const Odd* odd = cells.FindOdd(row);
        assert((odd || !"the text of a number of a lean column is not kept"));
        return odd && odd->size ? std::string_view(odd->at, odd->size) : std::string_view();
    }
    assert(!(cells.flags[row] & kNoText) && "a text that is kept");
    if (cells.textSize[row] == 0) return {};
    return std::string_view(cells.textAt[row], cells.textSize[row]);
}

void ColumnGrid::Survey(size_t column, size_t first, size_t last, bool* any, bool* numbers, bool* dates) const {
    *any = false;
    *numbers = *dates = true;
    const Cells& cells = columns_[column];
    const size_t end = std::min(last, cells.Size());
    if (end <= first) return;
    auto count = [&](unsigned char flags) {
        if (flags & kEmpty) return;
        *any = true;
        if (!(flags & kNumeric)) *numbers = *dates = false;
        if (!(flags & kDate)) *dates = false;
    };
    if (cells.lean) {
        // The cells not among the odd ones are numbers without a date.
        size_t odd = 0;
        for (const Odd& cell : cells.odd) {
            if (cell.row < first || cell.row >= end) continue;
            ++odd;
            count(cell.flags);
        }
        if (end - first > odd) count(kNumeric);
        return;
    }
    for (size_t r = first; r < end && (*numbers || *dates || !*any); ++r) count(cells.flags[r]);
}

void ColumnGrid::MarkFilled(size_t column, std::vector<char>& filled) const {
    const Cells& cells = columns_[column];
    const size_t n = std::min(cells.Size(), filled.size());
    if (!cells.lean) {
        for (size_t r = 0; r < n; ++r)
            if (!(cells.flags[r] & kEmpty)) filled[r] = 1;
        return;
    }
    // Every row is filled but the odd empty ones, which keep what the other
    // columns made of them.
    std::vector<std::pair<size_t, char>> empty;
    for (const Odd& odd : cells.odd)
        if ((odd.flags & kEmpty) && odd.row < n) empty.emplace_back(odd.row, filled[odd.row]);
    std::fill_n(filled.begin(), n, 1);
    for (const auto& [row, before] : empty) filled[row] = before;
}

void ColumnGrid::KeepRows(const std::vector<char>& keep) {
    assert(keep.size() == rows_ && "one keep byte per row");
    // A kept row's place among the kept, for the odd cells of lean columns.
    std::vector<size_t> placeOf;
    for (Cells& cells : columns_) {
        if (cells.lean) {
            if (placeOf.empty()) {
                placeOf.resize(keep.size());
                size_t place = 0;
                for (size_t row = 0; row < keep.size(); ++row) {
                    placeOf[row] = place;
                    place += keep[row] ? 1 : 0;
                }
            }
            size_t to = 0;
            for (size_t row = 0; row < cells.Size(); ++row)
                if (keep[row]) cells.values[to++] = cells.values[row];
            cells.values.resize(to);
            size_t oddTo = 0;
            for (const Odd& odd : cells.odd) {
                if (!keep[odd.row]) continue;
                cells.odd[oddTo] = odd;
                cells.odd[oddTo].row = placeOf[odd.row];
                ++oddTo;
            }
            cells.odd.resize(oddTo);
            continue;
        }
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

void ColumnGrid::ClassifyCells(const std::function<bool(std::string_view, double*)>& classify) {
    auto classifyColumn = [&](Cells& cells) {
        for (size_t row = 0; row < cells.Size(); ++row) {
            if (cells.flags[row] & kEmpty) continue;
            double value = NA;
            const std::string_view text =
                cells.textSize[row] ? std::string_view(cells.textAt[row], cells.textSize[row]) : std::string_view();
            if (!classify(text, &value)) continue;
            cells.flags[row] |= kNumeric;
            cells.values[row] = value;
        }
    };
    for (Cells& cells : columns_)
        if (cells.lean) Widen(cells);
    size_t cellCount = 0;
    for (const Cells& cells : columns_) cellCount += cells.Size();
    const size_t threadCount =
        std::min<size_t>({static_cast<size_t>(UsableCores()), columns_.size(), 8});
    if (cellCount < kCellsForThreads || threadCount < 2) {
        for (Cells& cells : columns_) classifyColumn(cells);
        return;
    }
    ShareOut(columns_.size(), threadCount, [&](size_t k) { classifyColumn(columns_[k]); });
}

void ColumnGrid::AppendRows(ColumnGrid* below, size_t count) {
    if (count == 0) return;
    if (rows_ == 0 && columns_.empty() && blocks_.empty()) {
        // The first grid's cells become this grid's as they are; the rest
        // are appended to them (in the room the first may have kept).
        std::swap(columns_, below[0].columns_);
        std::swap(blocks_, below[0].blocks_);
        for (auto& bytes : below[0].adopted_) adopted_.push_back(std::move(bytes));
        below[0].adopted_.clear();
        std::swap(free_, below[0].free_);
        std::swap(freeSize_, below[0].freeSize_);
        std::swap(rows_, below[0].rows_);
        below[0].columns_.clear();
        below[0].rows_ = 0;
        if (reservedRows_) ReserveRows(reservedRows_);
        if (count > 1) AppendRows(below + 1, count - 1);
        return;
    }
    std::vector<size_t> offsets(count);
    size_t width = columns_.size();
    size_t rows = rows_;
    for (size_t g = 0; g < count; ++g) {
        offsets[g] = rows;
        rows += below[g].rows_;
        width = std::max(width, below[g].columns_.size());
    }
    if (columns_.size() < width) columns_.resize(width);
    // A column at a time, each column's cells freed in the grids below as
    // they are taken: the cells are held about once, not twice. The
    // columns are shared out among as many threads as there are grids,
    // each column's room then touched first by the thread that fills it.
    auto appendColumn = [&](size_t k) {
        Cells& cells = columns_[k];
        size_t last = 0;
        // A lean column stays lean when every part of it is and each starts
        // where the one before ends (no rows to fill with empty cells).
        if (cells.Size() == 0 && cells.flags.empty()) cells.lean = true;
        bool lean = cells.lean;
        size_t end = cells.Size();
        for (size_t g = 0; g < count; ++g)
            if (k < below[g].columns_.size() && below[g].columns_[k].Size() > 0) {
                const Cells& more = below[g].columns_[k];
                if (!more.lean || end != offsets[g]) lean = false;
                end = last = offsets[g] + more.Size();
            }
        if (last == 0) return;
        if (cells.lean && !lean) Widen(cells);
        const size_t room = std::max({last, reservedRows_, cells.values.capacity()});
        cells.values.reserve(room);
        if (!lean) {
            cells.flags.reserve(room);
            cells.textAt.reserve(room);
            cells.textSize.reserve(room);
        }
        for (size_t g = 0; g < count; ++g) {
            if (k >= below[g].columns_.size()) continue;
            Cells& more = below[g].columns_[k];
            if (more.Size() == 0) continue;
            if (lean) {
                cells.values.insert(cells.values.end(), more.values.begin(), more.values.end());
                for (Odd odd : more.odd) {
                    odd.row += offsets[g];
                    cells.odd.push_back(odd);
                }
                more = Cells();
                continue;
            }
            if (more.lean) below[g].Widen(more);
            // The rows the column lacks are empty cells without text, as
            // Put leaves rows skipped over.
            if (cells.Size() < offsets[g]) {
                cells.values.resize(offsets[g], NA);
                cells.flags.resize(offsets[g], kEmpty);
                cells.textAt.resize(offsets[g], nullptr);
                cells.textSize.resize(offsets[g], 0);
            }
            cells.values.insert(cells.values.end(), more.values.begin(), more.values.end());
            cells.flags.insert(cells.flags.end(), more.flags.begin(), more.flags.end());
            cells.textAt.insert(cells.textAt.end(), more.textAt.begin(), more.textAt.end());
            cells.textSize.insert(cells.textSize.end(), more.textSize.begin(), more.textSize.end());
            more = Cells();
        }
    };
    const size_t threadCount = (rows - rows_) * width >= kCellsForThreads ? count + 1 : 1;
    ShareOut(width, std::min(threadCount, width), appendColumn);
    rows_ = rows;
    for (size_t g = 0; g < count; ++g) {
        ColumnGrid& grid = below[g];
        for (Block& block : grid.blocks_) blocks_.push_back(block);
        grid.blocks_.clear();
        grid.free_ = nullptr;
        grid.freeSize_ = 0;
        for (auto& bytes : grid.adopted_) adopted_.push_back(std::move(bytes));
        grid.adopted_.clear();
        grid.columns_.clear();
        grid.rows_ = 0;
    }
}

std::vector<double> ColumnGrid::TakeValues(size_t column, size_t first, size_t last) {
    assert(first <= last && "a window of rows");
    Cells& cells = columns_[column];
    std::vector<double> out = std::move(cells.values);
    cells = Cells();
    const size_t end = std::min(out.size(), last);
    out.resize(end);
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(first, end)));
    out.resize(last - first, NA);
    return out;
}

}  // namespace dset
