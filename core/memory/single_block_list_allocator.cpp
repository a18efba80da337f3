// Allocation and release of cells inside one block.
#include "core/memory/single_block_list_allocator.h"

#include <cassert>
#include <cstring>

#include "platform/virtual_memory.h"

SingleBlockListAllocator::SingleBlockListAllocator(int32_t granularity, int16_t minimumSplit)
    : granularity_(granularity), granularityPlus4_(granularity + 4), minimumSplit_(minimumSplit) {
    assert(granularity >= 4 && granularity % 4 == 0 && "cell granularity is a multiple of 4");
}

int32_t SingleBlockListAllocator::Word(uint32_t offset) const {
    int32_t value;
    std::memcpy(&value, base + offset, 4);
    return value;
}

void SingleBlockListAllocator::SetWord(uint32_t offset, int32_t value) { std::memcpy(base + offset, &value, 4); }

void SingleBlockListAllocator::MarkCell(uint32_t cell, int32_t sizeWord) {
    int32_t size = sizeWord < 0 ? -sizeWord : sizeWord;
    SetWord(cell, sizeWord);
    SetWord(cell + static_cast<uint32_t>(size) - 4, sizeWord);
}

bool SingleBlockListAllocator::Initialise() {
    if (!CommitTo(granularityPlus4_)) return false;
    SetWord(static_cast<uint32_t>(granularity_ - 4), 0);
    used = granularity_;
    SetWord(static_cast<uint32_t>(used), 0);
    cells = freeCells = 0;
    freeBytes = 0;
    rover_ = 0;
    return true;
}

int32_t SingleBlockListAllocator::CellSizeAt(const void* p) const {
    return Word(static_cast<uint32_t>(static_cast<const char*>(p) - base - granularity_));
}

// --- the ring of free cells ------------------------------------------------------------

void SingleBlockListAllocator::InsertBeforeRover(uint32_t cell) {
    if (!rover_) {
        SetNextFree(cell, cell);
        SetPrevFree(cell, cell);
        rover_ = cell;
        return;
    }
    uint32_t before = PrevFree(rover_);
    SetNextFree(cell, rover_);
    SetPrevFree(cell, before);
    SetNextFree(before, cell);
    SetPrevFree(rover_, cell);
}

void SingleBlockListAllocator::ReplaceInRing(uint32_t oldCell, uint32_t newCell) {
    uint32_t next = NextFree(oldCell);
    uint32_t prev = PrevFree(oldCell);
    if (next == oldCell) {
        SetNextFree(newCell, newCell);
        SetPrevFree(newCell, newCell);
    } else {
        SetNextFree(newCell, next);
        SetPrevFree(newCell, prev);
        SetNextFree(prev, newCell);
        SetPrevFree(next, newCell);
    }
    if (rover_ == oldCell) rover_ = newCell;
}

void SingleBlockListAllocator::RemoveFromRing(uint32_t cell) {
    uint32_t next = NextFree(cell);
    if (next == cell) {
        rover_ = 0;
        return;
    }
    uint32_t prev = PrevFree(cell);
    SetNextFree(prev, next);
    SetPrevFree(next, prev);
    if (rover_ == cell) rover_ = next;
}

// --- allocation --------------------------------------------------------------------------

int64_t SingleBlockListAllocator::CommitTarget(int64_t end) const {
    // Pages are committed ahead in steps that double what is committed (at
    // least kCommitStep), so that a block filled by small cells costs a few
    // calls to the system rather than one a page. Committed pages that are
    // never written take no memory.
    int64_t target = committed + (committed > kCommitStep ? committed : kCommitStep);
    if (target < end) target = end;
    return target < size ? target : size;
}

void* SingleBlockListAllocator::TakeFreeCell(uint32_t cell, int32_t cellSize) {
    int32_t size = -Word(cell);
    if (size < cellSize + minimumSplit_) {
        // Too little would be left for a useful cell: hand it out whole.
        uint32_t next = NextFree(cell);
        RemoveFromRing(cell);
        if (rover_ && next != cell) rover_ = next;
        --freeCells;
        freeBytes -= size;
        MarkCell(cell, size);
    } else {
        uint32_t rest = cell + static_cast<uint32_t>(cellSize);
        ReplaceInRing(cell, rest);
        rover_ = rest;
        MarkCell(rest, -(size - cellSize));
        MarkCell(cell, cellSize);
        ++cells;
        freeBytes -= cellSize;
    }
    return base + cell + granularity_;
}

void* SingleBlockListAllocator::Allocate(int32_t cellSize, int lookLimit) {
    assert(cellSize >= kSmallestCell && cellSize % granularity_ == 0 && "cell sizes are whole granules");
    if (rover_) {
        int look = freeCells < lookLimit ? freeCells : lookLimit;
        uint32_t cell = rover_;
        for (int looked = 0; looked < look; ++looked) {
            if (-Word(cell) >= cellSize) return TakeFreeCell(cell, cellSize);
            cell = NextFree(cell);
        }
        rover_ = cell;
    }

    int64_t top = used;
    int64_t end = top + cellSize + 4;
    if (end > size) return nullptr;
    if (end > committed && !CommitTo(CommitTarget(end))) return nullptr;
    uint32_t cell = static_cast<uint32_t>(top);
    MarkCell(cell, cellSize);
    used = top + cellSize;
    SetWord(static_cast<uint32_t>(used), 0);
    ++cells;
    return base + cell + granularity_;
}

// --- release ------------------------------------------------------------------------------

void SingleBlockListAllocator::Free(void* p) {
    auto* at = static_cast<char*>(p);
    if (at < base + 2 * granularity_ || at >= base + used + granularity_) return;
    uint32_t cell = static_cast<uint32_t>(at - base - granularity_);
    int32_t size = Word(cell);
    if (size <= 0) return;  // not a cell in use
    if (cell + static_cast<uint32_t>(size) > static_cast<uint64_t>(used) ||
        Word(cell + static_cast<uint32_t>(size) - 4) != size) {
        assert(false && "freed pointer is not the start of a cell in use");
        return;
    }
    freeBytes += size;
    ++freeCells;

    uint32_t start = cell;
    int32_t merged = size;
    int32_t before = Word(cell - 4);
    if (before < 0) {
        // The previous cell is free: this one joins it in its place.
        start = cell - static_cast<uint32_t>(-before);
        merged += -before;
        --cells;
        --freeCells;
    } else {
        InsertBeforeRover(cell);
    }

    uint32_t next = start + static_cast<uint32_t>(merged);
    int32_t after = Word(next);
    if (after < 0) {
        RemoveFromRing(next);
        merged += -after;
        --cells;
        --freeCells;
    }

    if (Word(start + static_cast<uint32_t>(merged)) == 0) {
        // The free cell reaches the top: the top comes down instead.
        RemoveFromRing(start);
        --cells;
        --freeCells;
        freeBytes -= merged;
        used = start;
        SetWord(start, 0);
        // Only a top that fell well below the committed pages gives them
        // back, and it keeps room to grow again: a top that rises and falls
        // across one page would otherwise commit and decommit it each time.
        if (committed > used + static_cast<int64_t>(platform::kPageSize) && committed > 4 * (used + 4))
            DecommitFrom(2 * (used + 4));
        return;
    }
    MarkCell(start, -merged);
    rover_ = start;
}
