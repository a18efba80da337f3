// Cells of one block: the descriptor of a cell block and the allocator of
// the cells inside it.
//
// Layout inside the block (offsets from its base, 32-bit little words):
//   [0, g)        not handed out; the word at g - 4 is 0 ("no cell before")
//   [g, top)      cells, one after another
//   top           a 0 word that ends the chain
// A cell of size s (header and footer included, a multiple of g) starts with
// a header word and ends with a footer word, both s for a cell in use and -s
// for a free cell. The caller's pointer is the cell's start + g, so for g = 4
// the header is the word just before it. In a free cell the words at +4 and
// +8 hold the offsets of the next and previous free cell: the free cells
// form a circular ring reached through the rover. Offsets rather than
// pointers keep the smallest free cell at 16 bytes on 64-bit.
#pragma once

#include <cstdint>

#include "core/memory/mem_block.h"

class SingleBlockListAllocator final : public MemBlock, public Allocator {
public:
    // No free cell is smaller: header, two links and footer.
    static constexpr int32_t kSmallestCell = 16;
    // The least the top commits at a time when it grows past its pages.
    static constexpr int64_t kCommitStep = 65536;

    SingleBlockListAllocator(int32_t granularity, int16_t minimumSplit);
    const char* Name() const override { return ""; }

    // Prepares a freshly placed block: commits what the first words need and
    // writes them. False when the commit fails.
    bool Initialise();

    // A cell of cellSize bytes (a multiple of the granularity, at least
    // kSmallestCell): the first fitting free cell among up to lookLimit of
    // them from the rover, else a new cell at the top, committing pages
    // ahead of it. Null when neither fits or the pages for the top cannot be
    // committed.
    void* Allocate(int32_t cellSize, int lookLimit);
    // Gives a cell back by the caller's pointer. A pointer that does not mark
    // a cell in use is ignored. A top that falls below a quarter of the
    // committed pages decommits those above twice its height.
    void Free(void* p);

    int32_t Granularity() const { return granularity_; }
    int32_t Top() const { return static_cast<int32_t>(used); }
    // The size of the cell whose caller's pointer is p: positive in use,
    // negative free.
    int32_t CellSizeAt(const void* p) const;
    uint32_t Rover() const { return rover_; }

private:
    int32_t Word(uint32_t offset) const;
    void SetWord(uint32_t offset, int32_t value);
    uint32_t NextFree(uint32_t cell) const { return static_cast<uint32_t>(Word(cell + 4)); }
    uint32_t PrevFree(uint32_t cell) const { return static_cast<uint32_t>(Word(cell + 8)); }
    void SetNextFree(uint32_t cell, uint32_t next) { SetWord(cell + 4, static_cast<int32_t>(next)); }
    void SetPrevFree(uint32_t cell, uint32_t prev) { SetWord(cell + 8, static_cast<int32_t>(prev)); }
    void MarkCell(uint32_t cell, int32_t sizeWord);
    void InsertBeforeRover(uint32_t cell);
    void ReplaceInRing(uint32_t oldCell, uint32_t newCell);
    void RemoveFromRing(uint32_t cell);
    void* TakeFreeCell(uint32_t cell, int32_t cellSize);
    // How far to commit for a top that must reach end.
    int64_t CommitTarget(int64_t end) const;

    int32_t granularity_;
    int32_t granularityPlus4_;
    int16_t minimumSplit_;
    uint32_t rover_ = 0;  // offset of a free cell; 0 when there is none
};
