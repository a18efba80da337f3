// Blocks, sizing limits, the allocators and the temporary stack, and the
// mapping of the core's error types to program errors.
#include "matrix/dense/storage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"

namespace {

class DenseStorageTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(DenseStorageTest, SizingLimits) {
    struct Case {
        const char* what;
        int64_t (*size)(int64_t);
        int64_t n;
        int64_t bytes;  // 0 with error 1769 when the size fails
    } cases[] = {
        {"packed 23169", PackedByteSize, 23169, int64_t{23169} * 23170 / 2 * 8},
        {"packed 23170", PackedByteSize, 23170, 0},
        {"packed -1", PackedByteSize, -1, 0},
        {"packed 2^40", PackedByteSize, int64_t{1} << 40, 0},
        {"doubles 268435455", DoubleArrayBytes, 268435455, int64_t{268435455} * 8},
        {"doubles 268435456", DoubleArrayBytes, 268435456, 0},
        {"ints 536870911", IntArrayByteSize, 536870911, int64_t{536870911} * 4},
        {"ints 536870912", IntArrayByteSize, 536870912, 0},
        {"ints -5", IntArrayByteSize, -5, 0},
        {"bytes -1", CheckNonNegativeCount, -1, 0},
        {"bytes 7", CheckNonNegativeCount, 7, 7},
    };
    for (const Case& c : cases) {
        ClearError();
        EXPECT_EQ(c.size(c.n), c.bytes) << c.what;
        EXPECT_EQ(ErrorCode(), c.bytes == 0 ? 1769 : 0) << c.what;
    }
}

TEST_F(DenseStorageTest, MatrixSizeLimitsHoldFor64BitCounts) {
    struct Case {
        int64_t rows, columns, bytes;
    } cases[] = {
        {16384, 16384, 0},
        {268435455, 1, int64_t{268435455} * 8},
        {0, 5, 0},
        {-1, 1, 0},
        // Products that wrap in 32 or 64 bits must fail, not pass as small.
        {65536, 65536, 0},
        {int64_t{1} << 32, int64_t{1} << 32, 0},
        {int64_t{1} << 33, 1, 0},
    };
    for (const Case& c : cases) {
        ClearError();
        EXPECT_EQ(MatrixByteSize(c.rows, c.columns), c.bytes) << c.rows << " x " << c.columns;
        bool empty = c.rows == 0 || c.columns == 0;
        EXPECT_EQ(ErrorCode(), c.bytes == 0 && !empty ? 1769 : 0) << c.rows << " x " << c.columns;
    }
}

TEST_F(DenseStorageTest, TooLargeViewsStayEmptyWithError1769) {
    RealMatrix m;
    EXPECT_FALSE(m.Allocate(70000, 70000));
    EXPECT_EQ(ErrorCode(), kErrorTooLarge);
    EXPECT_FALSE(m.block.OwnsStorage());
    EXPECT_EQ(m.rows, 0);
    ClearError();
    PackedSymMatrix s;
    EXPECT_FALSE(s.Allocate(30000));
    EXPECT_EQ(ErrorCode(), kErrorTooLarge);
    EXPECT_EQ(s.order, 0);
    ClearError();
    BlockReference view;
    EXPECT_FALSE(AllocateStorage(view, kLargestBlockBytes + 1, nullptr));
    EXPECT_EQ(ErrorCode(), kErrorTooLarge);
    EXPECT_FALSE(view.OwnsStorage());
}

TEST_F(DenseStorageTest, SharedEmptyBlockIsCountedAndNeverFreed) {
    int32_t before = SharedEmptyBlock()->referenceCount;
    {
        BlockReference zero, negative;
        EXPECT_TRUE(AllocateStorage(zero, 0, nullptr));
        EXPECT_TRUE(AllocateStorage(negative, -8, nullptr));
        EXPECT_EQ(zero.Block(), SharedEmptyBlock());
        EXPECT_EQ(negative.Block(), SharedEmptyBlock());
        EXPECT_EQ(SharedEmptyBlock()->referenceCount, before + 2);
        RealVector empty;
        RealVector copy(empty);
        EXPECT_EQ(SharedEmptyBlock()->referenceCount, before + 4);
    }
    EXPECT_EQ(SharedEmptyBlock()->referenceCount, before);
    EXPECT_EQ(ErrorCode(), 0);
}

// Counts what goes through it, so tests can see blocks come back.
class CountingAllocator final : public IAllocator {
public:
    void* Allocate(size_t bytes) override {
        ++allocations;
        lastBytes = bytes;
        return failNext ? nullptr : ::operator new(bytes);
    }
    void Free(void* pointer) override {
        ++frees;
        ::operator delete(pointer);
    }
    int allocations = 0, frees = 0;
    size_t lastBytes = 0;
    bool failNext = false;
};

TEST_F(DenseStorageTest, LastViewReturnsTheBlockToItsAllocator) {
    CountingAllocator counting;
    {
        RealVector v;
        ASSERT_TRUE(v.Allocate(3, &counting));
        EXPECT_EQ(counting.lastBytes, 16u + 32u);  // 24 data bytes in whole units
        RealVector slice = v.Slice(IndexRange(1, 2));
        EXPECT_EQ(v.block.Block()->referenceCount, 2);
        v.Fill(0.0);
        slice[0] = 5.0;
        EXPECT_EQ(v[1], 5.0);  // no copy on write
        v = RealVector();
        EXPECT_EQ(counting.frees, 0);
    }
    EXPECT_EQ(counting.frees, 1);
}

TEST_F(DenseStorageTest, FailedAllocationRaisesOutOfMemory) {
    CountingAllocator counting;
    counting.failNext = true;
    RealVector v;
    EXPECT_FALSE(v.Allocate(10, &counting));
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    EXPECT_FALSE(v.block.OwnsStorage());
    EXPECT_EQ(v.length, 0);
}

TEST_F(DenseStorageTest, MatpackErrorTypesBecomeProgramErrors) {
    struct Case {
        int type;
        int code;
        const char* detail;
    } cases[] = {
        {1, kErrorTooLarge, ""}, {2, kErrorOutOfMemory, ""}, {3, kErrorNearSingular, ""}, {4, kErrorNearSingular, ""},
        {5, kErrorIterations, " (Eigenvalue Decomposition)"}, {6, kErrorIterations, " (Singular Value Decomposition)"},
        {7, kErrorInternal, ""}, {42, kErrorInternal, ""},
    };
    for (const Case& c : cases) {
        ClearError();
        RaiseMatpackError(c.type, "ignored");
        EXPECT_EQ(ErrorCode(), c.code) << c.type;
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.type;
    }
    ClearError();
    RaiseMatpackError(0);
    EXPECT_FALSE(ErrorPending());
    EXPECT_STREQ(ErrorEntryText(1769), "Matrix dimensions too large");
    EXPECT_STREQ(ErrorEntryText(15), "Near singular matrix");
}

TEST_F(DenseStorageTest, TemporaryStackIsLastInFirstOut) {
    TempStackAllocator stack(64);
    void* first = stack.Allocate(100);   // 7 data units + header
    void* second = stack.Allocate(16);   // 1 + header
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(stack.Top(), 8 + 2);
    std::memset(first, 0xAB, 100);
    std::memset(second, 0xCD, 16);
    stack.Free(second);
    EXPECT_EQ(stack.Top(), 8);
    stack.Free(first);
    EXPECT_EQ(stack.Top(), 0);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(DenseStorageTest, TemporaryStackSpillsWhenFull) {
    TempStackAllocator stack(8);
    void* inside = stack.Allocate(64);     // 5 units
    void* spilled = stack.Allocate(64);    // does not fit in the 3 left
    ASSERT_NE(spilled, nullptr);
    EXPECT_EQ(stack.Top(), 5);
    std::memset(spilled, 1, 64);
    stack.Free(spilled);  // back to the default allocator, the top unchanged
    EXPECT_EQ(stack.Top(), 5);
    stack.Free(inside);
    EXPECT_EQ(stack.Top(), 0);
    TempStackAllocator none(0);
    void* always = none.Allocate(8);
    ASSERT_NE(always, nullptr);
    EXPECT_EQ(none.Top(), 0);
    none.Free(always);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(DenseStorageTest, OutOfOrderReleaseIsCaughtWithoutCorruption) {
    TempStackAllocator stack(64);
    auto* a = static_cast<unsigned char*>(stack.Allocate(32));
    auto* b = static_cast<unsigned char*>(stack.Allocate(32));
    auto* c = static_cast<unsigned char*>(stack.Allocate(32));
    std::memset(c, 0x5A, 32);
    stack.Free(b);  // c is still in use above it
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
    // The top must stay above c, so a new block cannot overwrite it.
    EXPECT_EQ(stack.Top(), 9);
    auto* d = static_cast<unsigned char*>(stack.Allocate(32));
    std::memset(d, 0x11, 32);
    for (int k = 0; k < 32; ++k) ASSERT_EQ(c[k], 0x5A);
    stack.Free(d);
    stack.Free(c);  // releases c and the held b with it
    EXPECT_EQ(stack.Top(), 3);
    EXPECT_FALSE(ErrorPending());
    stack.Free(b);  // b is gone already
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
    stack.Free(a);
    EXPECT_EQ(stack.Top(), 0);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(DenseStorageTest, ProcessTemporaryStackServesWorkspaceViews) {
    ASSERT_EQ(static_cast<TempStackAllocator*>(TempMatrixAllocator)->Capacity(), kTempStackUnits);
    int32_t top = static_cast<TempStackAllocator*>(TempMatrixAllocator)->Top();
    {
        RealVector work;
        ASSERT_TRUE(work.Allocate(100, TempMatrixAllocator));
        IntVector ints;
        ASSERT_TRUE(ints.Allocate(10, TempMatrixAllocator));
        EXPECT_GT(static_cast<TempStackAllocator*>(TempMatrixAllocator)->Top(), top);
    }
    EXPECT_EQ(static_cast<TempStackAllocator*>(TempMatrixAllocator)->Top(), top);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
