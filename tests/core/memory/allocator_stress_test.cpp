// Many random allocations and releases of every size: contents survive, the
// cell chains stay consistent, and everything comes back at the end.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "core/memory/address_space.h"
#include "core/memory/allocator_lock.h"
#include "core/memory/multi_block_list_allocator.h"
#include "core/memory/object_allocator.h"
#include "heap_walk.h"

namespace {

// Drives the object allocator and a string size class with random allocations, reallocations and
// releases, first from one thread and then from four. Each live allocation is kept as a Piece
// whose bytes all hold one fill value, so Intact can tell whether another cell or the allocator's
// own words have run into it. CheckClass adds the view from inside by walking the cell chains and
// comparing them with the counters. The generators are seeded with constants, so each one repeats
// the same sequence of numbers on every run.
constexpr uint64_t MB = 1048576;

struct Piece {
    unsigned char* p;
    size_t n;
    // Value of every byte of the piece. In the threaded test its low bit also says which allocator
    // must take the piece back: 1 for strings, 0 for objects.
    unsigned char fill;
};

// The bounds follow the object size classes: 60% of results are 1 to 128, 25% are 129 to 4096, 13%
// are 4097 to 130048, and the last 2% run from 130049 to 530048, which need blocks of their own.
// For example, 129 + random() % 3968 can reach 4096 but not 4097.
size_t RandomSize(std::mt19937& random) {
    int kind = static_cast<int>(random() % 100);
    if (kind < 60) return 1 + random() % 128;
    if (kind < 85) return 129 + random() % (4096 - 128);
    if (kind < 98) return 4097 + random() % (130048 - 4096);
    return 130049 + random() % 400000;
}

bool Intact(const Piece& piece) {
    for (size_t index = 0; index < piece.n; ++index) {
        if (piece.p[index] != piece.fill) return false;
    }
    return true;
}

TEST(AllocatorStress, RandomObjectPiecesKeepTheirContents) {
    AddressSpace space(std::vector<uint64_t>{1024 * MB});
    OstrelObjectAllocator objects(space);
    ASSERT_TRUE(objects.Start());
    uint64_t handedOutAtStart = space.HandedOut();
    std::mt19937 random(12345);
    std::vector<Piece> live;
    for (int step = 0; step < 40000; ++step) {
        // Below 3000 pieces 55% of the steps allocate, and only three quarters of the rest
        // release, so the population grows by about 0.21 pieces a step and reaches the limit after
        // some 14000 steps. From there every step at the limit must reallocate or release.
        bool allocate = live.empty() || (live.size() < 3000 && random() % 100 < 55);
        if (allocate) {
            size_t n = RandomSize(random);
            auto* p = static_cast<unsigned char*>(objects.Allocate(n));
            ASSERT_NE(p, nullptr) << n;
            auto fill = static_cast<unsigned char>(random());
            std::memset(p, fill, n);
            live.push_back({p, n, fill});
        } else {
            size_t at = random() % live.size();
            ASSERT_TRUE(Intact(live[at])) << "piece of " << live[at].n << " bytes overwritten";
            // One visit in four resizes the piece instead of releasing it, which also moves pieces
            // between size classes.
            if (random() % 4 == 0) {
                size_t n = RandomSize(random);
                auto* fresh = static_cast<unsigned char*>(objects.Reallocate(live[at].p, n));
                ASSERT_NE(fresh, nullptr);
                // Only the smaller of the two sizes is carried over. Bytes past the old size have
                // no promised value, so they are not compared.
                size_t kept = std::min(n, live[at].n);
                for (size_t index = 0; index < kept; ++index) ASSERT_EQ(fresh[index], live[at].fill);
                // Refills the whole new size, since Intact will later compare all n bytes and a
                // grown piece has a tail that was never written.
                std::memset(fresh, live[at].fill, n);
                live[at] = {fresh, n, live[at].fill};
            } else {
                objects.Free(live[at].p);
                // Fills the gap with the last entry so that removal needs no shifting. The order
                // of the list carries no meaning because victims are picked at random.
                live[at] = live.back();
                live.pop_back();
            }
        }
        if (step % 5000 == 0) {
            CheckClass(objects.Small());
            CheckClass(objects.Medium());
            CheckClass(objects.Large());
            // CheckClass records failures without ending the test, so the loop has to stop here
            // itself rather than go on over a broken chain.
            if (HasFailure()) return;
        }
    }
    for (const Piece& piece : live) {
        ASSERT_TRUE(Intact(piece));
        objects.Free(piece.p);
    }
    // With every piece released, a class still holds exactly one block, and that block has no
    // cells left, not even free ones, because its top has fallen back to the start.
    for (MultiBlockListAllocator* sizeClass : {&objects.Small(), &objects.Medium(), &objects.Large()}) {
        EXPECT_EQ(sizeClass->BlockCount(), 1) << sizeClass->Name();
        EXPECT_EQ(sizeClass->Statistics().cells, 0) << sizeClass->Name();
        CheckClass(*sizeClass);
    }
    EXPECT_EQ(objects.SingleBlockCount(), 0);
    // What is left in use is each class's table and its one block; every
    // other block of the run has gone back.
    int inUse = 0;
    uint64_t inUseBytes = 0;
    for (int index = 0; index < space.Blocks().Count(); ++index) {
        if (!space.Blocks()[index]->IsFree()) {
            ++inUse;
            inUseBytes += static_cast<uint64_t>(space.Blocks()[index]->size);
        }
    }
    EXPECT_EQ(inUse, 6);
    // Every handed-out byte must belong either to a block in use or to a free block in the table.
    // A block lost from the table would break this sum.
    EXPECT_EQ(space.HandedOut(), inUseBytes + space.FreeBlockBytes());
    EXPECT_GE(space.HandedOut(), handedOutAtStart);
}

TEST(AllocatorStress, RandomStringCells) {
    AddressSpace space(std::vector<uint64_t>{256 * MB});
    MultiBlockListAllocator strings(space, "String", 65536, 4, 12288, 16);
    ASSERT_TRUE(strings.Start());
    std::mt19937 random(777);
    std::vector<Piece> live;
    for (int step = 0; step < 60000; ++step) {
        if (live.empty() || (live.size() < 5000 && random() % 2 == 0)) {
            // One request in eight ranges from 9 to 70008 bytes, the rest from 9 to 208. The
            // largest exceed the 65536-byte block size, so the class must also be able to serve a
            // cell that no ordinary block could hold.
            size_t n = random() % 8 == 0 ? 9 + random() % 70000 : 9 + random() % 200;
            auto* p = static_cast<unsigned char*>(strings.Allocate(n));
            ASSERT_NE(p, nullptr);
            // The word before the pointer is the cell's size.
            ASSERT_GE(static_cast<size_t>(ReadWord(reinterpret_cast<char*>(p) - 4)), n + 8);
            auto fill = static_cast<unsigned char>(random());
            std::memset(p, fill, n);
            live.push_back({p, n, fill});
        } else {
            size_t at = random() % live.size();
            ASSERT_TRUE(Intact(live[at]));
            strings.Free(live[at].p);
            live[at] = live.back();
            live.pop_back();
        }
    }
    CheckClass(strings);
    for (const Piece& piece : live) strings.Free(piece.p);
    EXPECT_EQ(strings.BlockCount(), 1);
    CheckClass(strings);
}

// With a render context counted, threads share the allocators under the lock.
TEST(AllocatorStress, ThreadsShareTheAllocatorsWhileRenderContextsAreLive) {
    AddressSpace space(std::vector<uint64_t>{512 * MB});
    OstrelObjectAllocator objects(space);
    MultiBlockListAllocator strings(space, "String", 65536, 4, 12288, 16);
    ASSERT_TRUE(objects.Start());
    ASSERT_TRUE(strings.Start());
    // Raised before the first thread starts and lowered only after the last join, so every call
    // the threads make falls within the counted span.
    RaiseRenderContextCount();
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so the counters need no lock. They are read only
    // after the joins.
    std::vector<int> failures(4, 0);
    for (int thread = 0; thread < 4; ++thread) {
        // The thread number is captured by value because the loop changes it while earlier threads
        // are running. Everything else is captured by reference and outlives the threads, which
        // are joined in this same scope.
        threads.emplace_back([&, thread] {
            std::mt19937 random(static_cast<unsigned>(thread) + 1);
            std::vector<Piece> live;
            for (int step = 0; step < 20000; ++step) {
                if (live.empty() || (live.size() < 300 && random() % 2 == 0)) {
                    bool text = random() % 2 == 0;
                    // Strings take 9 to 308 bytes. The remainder keeps objects within 1 to 20000,
                    // so 130048 becomes 10049 and no request reaches the size that needs a block
                    // of its own.
                    size_t n = text ? 9 + random() % 300 : RandomSize(random) % 20000 + 1;
                    auto* p = static_cast<unsigned char*>(text ? strings.Allocate(n) : objects.Allocate(n));
                    if (!p) {
                        ++failures[thread];
                        // A failed allocation is counted but not recorded, so live never holds a
                        // null pointer.
                        continue;
                    }
                    // The low bit of fill tells the two apart.
                    auto fill = static_cast<unsigned char>((random() & 0xFE) | (text ? 1 : 0));
                    std::memset(p, fill, n);
                    live.push_back({p, n, fill});
                } else {
                    size_t at = random() % live.size();
                    if (!Intact(live[at])) ++failures[thread];
                    if (live[at].fill & 1) {
                        strings.Free(live[at].p);
                    } else {
                        objects.Free(live[at].p);
                    }
                    live[at] = live.back();
                    live.pop_back();
                }
            }
            for (const Piece& piece : live) {
                if (!Intact(piece)) ++failures[thread];
                if (piece.fill & 1) {
                    strings.Free(piece.p);
                } else {
                    objects.Free(piece.p);
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    LowerRenderContextCount();
    for (int count : failures) EXPECT_EQ(count, 0);
    // The walk reads the blocks without taking a lock, so it has to wait until the threads have
    // been joined.
    CheckClass(strings);
    CheckClass(objects.Small());
    CheckClass(objects.Medium());
    CheckClass(objects.Large());
}

}  // namespace
