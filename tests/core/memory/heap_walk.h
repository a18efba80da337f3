// Test helper: walks the cells of a size class and checks that the chain,
// the counts and the free ring agree with one another.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "core/memory/multi_block_list_allocator.h"
#include "core/memory/single_block_list_allocator.h"

// Walks every cell of a size class's blocks and compares what the memory says with what the
// counters say. CheckClass goes through the blocks in order, and CheckBlock follows one chain from
// the first cell to the 0 word at the top, then follows the ring of free cells and compares it
// with those met on the way. ReadWord copies the four bytes, so the address need not be aligned.
inline int32_t ReadWord(const char* at) {
    int32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

// Checks one block; returns false (with a failure recorded) on the first
// inconsistency.
inline bool CheckBlock(const SingleBlockListAllocator& block) {
    const int32_t g = block.Granularity();
    // The word in front of the first cell is 0: at offset 0 for a granularity of 4, at offset 12
    // for 16.
    EXPECT_EQ(ReadWord(block.base + g - 4), 0);
    int64_t offset = g;
    int cells = 0, freeCells = 0;
    int64_t freeBytes = 0;
    bool previousFree = false;
    std::set<uint32_t> freeOffsets;
    while (true) {
        // Tested before the header is read, since touching a page that is not committed would end
        // the process instead of recording a failure.
        if (offset + 4 > block.committed) {
            ADD_FAILURE() << "chain runs past the committed pages";
            return false;
        }
        int32_t header = ReadWord(block.base + offset);
        if (header == 0) break;
        int32_t size = header < 0 ? -header : header;
        // A size of at least 16 also guarantees that the walk moves forward and ends.
        if (size < 16 || size % g != 0 || offset + size > block.used) {
            ADD_FAILURE() << "bad cell size " << header << " at " << offset;
            return false;
        }
        EXPECT_EQ(ReadWord(block.base + offset + size - 4), header) << "footer at " << offset;
        ++cells;
        if (header < 0) {
            if (previousFree) {
                ADD_FAILURE() << "two free cells side by side at " << offset;
                return false;
            }
            ++freeCells;
            freeBytes += size;
            freeOffsets.insert(static_cast<uint32_t>(offset));
        }
        previousFree = header < 0;
        offset += size;
    }
    EXPECT_EQ(offset, block.used) << "the 0 word is the top";
    EXPECT_FALSE(previousFree) << "a free cell at the top should have lowered it";
    EXPECT_EQ(cells, block.cells);
    EXPECT_EQ(freeCells, block.freeCells);
    EXPECT_EQ(freeBytes, block.freeBytes);
    // The ring from the rover visits every free cell once.
    if (freeCells == 0) {
        // 0 can stand for an empty ring because the first cell starts at the granularity, so no
        // cell has offset 0.
        EXPECT_EQ(block.Rover(), 0u);
    } else {
        std::set<uint32_t> seen;
        uint32_t cell = block.Rover();
        // Bounded by the count from the chain, so a ring that never closes cannot hang the test.
        // One that closes too early leaves fewer offsets in seen.
        for (int step = 0; step < freeCells; ++step) {
            EXPECT_TRUE(freeOffsets.count(cell)) << "ring holds a cell that is not free: " << cell;
            seen.insert(cell);
            // A free cell keeps the offset of the next one in the word after its header.
            cell = static_cast<uint32_t>(ReadWord(block.base + cell + 4));
        }
        EXPECT_EQ(cell, block.Rover()) << "ring does not close";
        EXPECT_EQ(seen, freeOffsets);
    }
    // Looks at the whole running test, so a failure recorded before this block was walked also
    // gives false.
    return !::testing::Test::HasFailure();
}

inline void CheckClass(const MultiBlockListAllocator& allocator) {
    for (int index = 0; index < allocator.BlockCount(); ++index) {
        if (!CheckBlock(*allocator.Block(index))) return;
        if (index > 0) {
            EXPECT_LT(allocator.Block(index - 1)->base, allocator.Block(index)->base);
        }
    }
}
