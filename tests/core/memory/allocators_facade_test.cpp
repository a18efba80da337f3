// The entry points of string and object memory, whichever backend serves them.
#include "core/memory/allocators.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/text/current_error.h"
#include "support/fresh_string_cells.h"

#ifndef OSTREL_SYSTEM_MALLOC
#include "core/memory/address_space.h"
#include "core/memory/memory_globals.h"
#include "core/memory/multi_block_list_allocator.h"
#include "core/memory/object_allocator.h"
#endif

namespace {

// Checks the free functions that hand out string cells and object pieces, through results that
// must hold for either backend: the size word, the alignment, the contents after a reallocation
// and the release of null. When the program's own allocators are built in, a further test looks up
// the blocks behind the pointers in the process-wide address space. WordBefore copies out the four
// bytes in front of a pointer, where a string cell keeps its size.
int32_t WordBefore(const void* p) {
    int32_t value;
    std::memcpy(&value, static_cast<const char*>(p) - 4, 4);
    return value;
}

TEST(AllocatorsFacade, StringCellsCarryTheirSizeBeforeThePointer) {
    // A cell is the text plus 8 bytes, rounded up to a multiple of 4: 13 + 8 = 21 gives 24, while
    // 1000 + 8 = 1008 fits exactly.
    const struct {
        uint32_t n;
        int32_t cell;
    } rows[] = {{10, 20}, {9, 20}, {13, 24}, {1000, 1008}};
    FreshStringCells fresh;
    for (const auto& row : rows) {
        void* p = StringCellAllocate(row.n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(WordBefore(p), row.cell) << row.n;
        std::memset(p, 'x', row.n);
        StringCellFree(p);
    }
    StringCellFree(nullptr);
}

TEST(AllocatorsFacade, ObjectPiecesRecordTheirSizeAndReallocate) {
    ClearError();
    auto* p = static_cast<unsigned char*>(ObjectMemoryAllocate(300));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ObjectMemorySize(p), 300u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    // The pattern wraps at 256, so the comparison after the move needs the same cast. Differing
    // neighbours would reveal a copy that was shifted, which a constant fill would hide.
    for (int index = 0; index < 300; ++index) p[index] = static_cast<unsigned char>(index);
    auto* q = static_cast<unsigned char*>(ObjectMemoryReallocate(p, 140000));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(ObjectMemorySize(q), 140000u);
    for (int index = 0; index < 300; ++index) ASSERT_EQ(q[index], static_cast<unsigned char>(index));
    ObjectMemoryFree(q);
    ObjectMemoryFree(nullptr);
}

#ifndef OSTREL_SYSTEM_MALLOC
TEST(AllocatorsFacade, ServedByTheProcessAllocators) {
    void* text = StringCellAllocate(50);
    EXPECT_GE(StringAllocator().BlockIndexOf(text), 0);
    EXPECT_STREQ(StringAllocator().Name(), "String");
    EXPECT_EQ(StringAllocator().MaxBlocks(), 12288);
    StringCellFree(text);
    // One byte more than the largest size class serves. With its 16-byte prefix it needs 130065
    // bytes, which rounds up to 32 pages of 4096, or 131072.
    void* large = ObjectMemoryAllocate(130049);
    int index = GlobalAddressSpace().Blocks().Find(large);
    ASSERT_GE(index, 0);
    EXPECT_EQ(GlobalAddressSpace().Blocks()[index]->size, 131072);
    EXPECT_EQ(GlobalAddressSpace().Blocks()[index]->owner, &ObjectAllocator());
    ObjectMemoryFree(large);
    // The default setting leaves 400 MB of the region it chose from.
    EXPECT_EQ(GlobalAddressSpace().OutsidePieceSize(), 400u * 1048576);
}
#endif

}  // namespace
