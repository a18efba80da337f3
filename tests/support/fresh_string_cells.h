// String cells cut fresh from the top of their block for one scope, whatever
// earlier tests freed. The "String" allocator hands out the first free cell
// that fits, whole when too little would be left to split off, so a text of
// 10 characters may get a cell of 32 bytes where a fresh one has 28. The
// constructor takes every free cell of the current block in cells of the
// smallest size, so that the next requests are served from its top; the
// destructor gives them back. A build that serves string cells from malloc
// always gives exact cells and holds nothing.
//
//     FreshStringCells fresh;
//     vstring text("0123456789");  // a cell of 28 bytes
#pragma once

#include <vector>

#include "core/memory/allocators.h"

#ifndef OSTREL_SYSTEM_MALLOC
#include "core/memory/memory_globals.h"
#include "core/memory/multi_block_list_allocator.h"
#include "core/memory/single_block_list_allocator.h"
#endif

class FreshStringCells {
public:
    FreshStringCells() {
#ifndef OSTREL_SYSTEM_MALLOC
        MultiBlockListAllocator& strings = StringAllocator();
        // A request of one byte fits any free cell, and the current block's
        // free cells are looked at before its top.
        while (strings.BlockCount() > 0 && strings.Block(strings.CurrentIndex())->freeCells > 0) {
            void* cell = StringCellAllocate(1);
            if (!cell) break;
            held_.push_back(cell);
        }
#endif
    }
    ~FreshStringCells() {
        for (void* cell : held_) StringCellFree(cell);
    }
    FreshStringCells(const FreshStringCells&) = delete;
    FreshStringCells& operator=(const FreshStringCells&) = delete;

private:
    std::vector<void*> held_;
};
