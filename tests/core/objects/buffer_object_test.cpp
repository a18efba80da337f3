// Reference counting, ownership and data blocks of bufferObject.
#include "core/objects/buffer_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/objects/nobject.h"
#include "core/objects/object_allocator.h"
#include "core/text/current_error.h"

namespace {

// Reports its own deletion and counts the calls of BringUpToDate.
class TrackedBuffer : public bufferObject {
public:
    // The flag belongs to the test and must outlive the buffer. It is the one thing that can still
    // be read once the object has been deleted.
    explicit TrackedBuffer(bool* deleted) : deleted_(deleted) {}
    ~TrackedBuffer() override { *deleted_ = true; }
    // AddRef calls this hook and TakeReference does not, so the counter tells the two apart even
    // though both raise the count by one.
    int BringUpToDate() override {
        ++upToDateCalls;
        return 0;
    }
    int upToDateCalls = 0;

private:
    bool* deleted_;
};

// The error state outlives a single test, so it is cleared on both sides. A code left over from an
// earlier test would otherwise fail the checks that no error is pending.
class BufferObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(BufferObjectTest, NewObjectHasNoBlockAndNoFlagsOrReferences) {
    bufferObject buffer;
    EXPECT_EQ(buffer.DataBlock(), nullptr);
    EXPECT_EQ(buffer.ClassData(), nullptr);
    EXPECT_EQ(buffer.Flags(), 0);
    EXPECT_EQ(buffer.ReferenceCount(), 0);
    EXPECT_EQ(buffer.IsBufferObject(), 1);
}

TEST_F(BufferObjectTest, AllocateBufferOfZeroFreesTheBlockAndNullsBothPointers) {
    bufferObject buffer;
    ASSERT_NE(OstrelObjectAllocator::AllocateBuffer(64, &buffer), nullptr);
    EXPECT_EQ(buffer.ClassData(), buffer.DataBlock());  // no header in a plain buffer
    EXPECT_EQ(buffer.DataBlockSize(), 64u);
    // A null return means two things: the block was freed as asked, or the memory ran out. The
    // error state tells them apart, which is why the test ends by checking that none is pending.
    EXPECT_EQ(OstrelObjectAllocator::AllocateBuffer(0, &buffer), nullptr);
    EXPECT_EQ(buffer.DataBlock(), nullptr);
    EXPECT_EQ(buffer.ClassData(), nullptr);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(BufferObjectTest, ClassDataOfANamedObjectStartsBehindTheHeader) {
    nobject named(40);
    ASSERT_NE(named.DataBlock(), nullptr);
    // The subtraction is done on char pointers so that the distance comes out in bytes and can be
    // compared with sizeof.
    EXPECT_EQ(static_cast<char*>(named.ClassData()) - static_cast<char*>(named.DataBlock()),
              static_cast<std::ptrdiff_t>(sizeof(ObjectHeader)));
    // The 40 bytes asked for are those behind the header. DataBlockSize counts the header too, so
    // it must not be taken as the size of the class data.
    EXPECT_EQ(named.DataBlockSize(), sizeof(ObjectHeader) + 40);
    // The pointer follows the block when it moves.
    ASSERT_NE(named.ResizeData(100000), nullptr);
    // Growing from 40 to 100000 bytes may put the block at a new address. ClassData must then be
    // worked out from the new block, or it would point into freed memory.
    EXPECT_EQ(static_cast<char*>(named.ClassData()) - static_cast<char*>(named.DataBlock()),
              static_cast<std::ptrdiff_t>(sizeof(ObjectHeader)));
}

TEST_F(BufferObjectTest, ResizeBufferKeepsContentsUpToTheSmallerSize) {
    bufferObject buffer;
    ASSERT_NE(OstrelObjectAllocator::ResizeBuffer(8, &buffer), nullptr);  // fresh block
    // Eight bytes are the seven letters and the closing zero, so the grown block can be compared
    // as a C string.
    std::memcpy(buffer.DataBlock(), "abcdefg", 8);
    ASSERT_NE(OstrelObjectAllocator::ResizeBuffer(5000, &buffer), nullptr);
    EXPECT_STREQ(static_cast<char*>(buffer.DataBlock()), "abcdefg");
    ASSERT_NE(OstrelObjectAllocator::ResizeBuffer(3, &buffer), nullptr);
    EXPECT_EQ(buffer.DataBlockSize(), 3u);
    // Three bytes leave no room for a closing zero, so the rest is compared by length. A string
    // comparison would read past the block.
    EXPECT_EQ(std::memcmp(buffer.DataBlock(), "abc", 3), 0);
    EXPECT_EQ(OstrelObjectAllocator::ResizeBuffer(0, &buffer), nullptr);
    EXPECT_EQ(buffer.DataBlock(), nullptr);
    EXPECT_FALSE(ErrorPending());
}

// Sizes here are in words of 4 bytes: the 12 bytes are words 0 to 2, 1000 words make 4000 bytes,
// and words 3 to 999 are the added ones that must be zero.
TEST_F(BufferObjectTest, ResizeWordsKeepsOldWordsAndZeroesAddedOnes) {
    bufferObject buffer;
    ASSERT_NE(OstrelObjectAllocator::AllocateBuffer(12, &buffer), nullptr);
    std::memset(buffer.DataBlock(), 0xAB, 12);  // the allocator gives no zeroed memory
    ASSERT_NE(buffer.ResizeWords(1000), nullptr);
    EXPECT_EQ(buffer.DataBlockSize(), 4000u);
    const auto* words = static_cast<const uint32_t*>(buffer.DataBlock());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(words[i], 0xABABABABu) << i;
    // ASSERT stops at the first wrong word, where EXPECT could report up to 997 failures.
    for (int i = 3; i < 1000; ++i) ASSERT_EQ(words[i], 0u) << i;
    ASSERT_NE(buffer.ResizeWords(2), nullptr);
    EXPECT_EQ(buffer.DataBlockSize(), 8u);
    EXPECT_EQ(static_cast<const uint32_t*>(buffer.DataBlock())[1], 0xABABABABu);
}

TEST_F(BufferObjectTest, SwapDataExchangesBlocksAndClassDataPointers) {
    bufferObject first, second;
    void* firstBlock = OstrelObjectAllocator::AllocateBuffer(16, &first);
    // The second object has no block, so its null pointers must travel the other way. If the
    // pointers were copied and not exchanged, both objects would refer to one block.
    first.SwapData(second);
    EXPECT_EQ(first.DataBlock(), nullptr);
    EXPECT_EQ(first.ClassData(), nullptr);
    EXPECT_EQ(second.DataBlock(), firstBlock);
    EXPECT_EQ(second.ClassData(), firstBlock);
}

// What the last release, a release and a disposal do to objects with and
// without the auto-delete bit, at various counts.
TEST_F(BufferObjectTest, ReleaseAndDisposeDeleteOnlyWhenOwnershipSaysSo) {
    enum Operation { kRelease, kDispose };
    struct Case {
        const char* what;
        bool autoDelete;
        int references;
        Operation operation;
        // In each row this is 1 exactly when the object was deleted, so a caller can learn from
        // the result whether its pointer is still good.
        int result;
        bool deleted;
        int countAfter;  // when not deleted
    };
    // With the auto-delete bit the count decides: a dispose at 2 only lowers it to 1, a dispose at
    // 1 deletes. Without the bit, release lowers the count and leaves the object alive even at 0,
    // while dispose deletes it even with 3 references held.
    const Case cases[] = {
        {"last release of a shared object", true, 1, kRelease, 1, true, 0},
        {"release with holders left", true, 2, kRelease, 0, false, 1},
        {"release of a shared object at count 0", true, 0, kRelease, 1, true, 0},
        {"release without auto-delete at count 1", false, 1, kRelease, 0, false, 0},
        {"release without auto-delete at count 0", false, 0, kRelease, 0, false, 0},
        {"dispose of a shared object still held", true, 2, kDispose, 0, false, 1},
        {"dispose of a shared object's last reference", true, 1, kDispose, 1, true, 0},
        {"dispose of a shared object at count 0", true, 0, kDispose, 1, true, 0},
        {"dispose without auto-delete while held", false, 3, kDispose, 1, true, 0},
    };
    for (const Case& c : cases) {
        bool deleted = false;
        // The object has to come from new, because Release and Dispose may delete it.
        auto* buffer = new TrackedBuffer(&deleted);
        if (c.autoDelete) buffer->EnableAutoDelete();
        for (int i = 0; i < c.references; ++i) buffer->TakeReference();
        // From here on the pointer may dangle, so the checks read the deleted flag first and touch
        // the object only if it survived.
        int result = c.operation == kRelease ? buffer->Release() : buffer->Dispose();
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(deleted, c.deleted) << c.what;
        if (!deleted) {
            EXPECT_EQ(buffer->ReferenceCount(), c.countAfter) << c.what;
            // A surviving object is deleted by the test itself, whatever its count, or it would
            // leak.
            delete buffer;
        }
    }
}

TEST_F(BufferObjectTest, AddRefBringsUpToDateButTakeReferenceDoesNot) {
    bool deleted = false;
    TrackedBuffer buffer(&deleted);
    EXPECT_EQ(buffer.AddRef(), 1);
    EXPECT_EQ(buffer.upToDateCalls, 1);
    EXPECT_EQ(buffer.TakeReference(), 2);
    EXPECT_EQ(buffer.upToDateCalls, 1);
    EXPECT_EQ(buffer.DropReference(), 1);
    EXPECT_EQ(buffer.DropReference(), 0);
    EXPECT_EQ(buffer.DropReference(), 0);  // never below 0
}

TEST_F(BufferObjectTest, FlagWordIsSetAndClearedAsOneValue) {
    bufferObject buffer;
    // Bit 0 is clear in 0x0102, so enabling auto-delete replaces the whole word and the other bits
    // are lost. A caller that needs other flags must set them together with bit 0, as 0x0103 does.
    buffer.SetFlags(0x0102);
    buffer.EnableAutoDelete();  // bit 0 clear: the word becomes 1
    EXPECT_EQ(buffer.Flags(), 1);
    buffer.SetFlags(0x0103);
    buffer.EnableAutoDelete();  // bit 0 already set: unchanged
    EXPECT_EQ(buffer.Flags(), 0x0103);
    buffer.ClearFlags();
    EXPECT_EQ(buffer.Flags(), 0);
}

// More holders than a 16-bit count can hold must not wrap the count to zero
// (or negative) and let a release delete an object that is still held.
TEST_F(BufferObjectTest, ReferenceCountSaturatesInsteadOfWrapping) {
    bool deleted = false;
    auto* buffer = new TrackedBuffer(&deleted);
    buffer->EnableAutoDelete();
    const int holders = 70000;  // more than 2^16
    // A 16-bit count that wrapped would stand at 70000 - 65536 = 4464 here, and the releases below
    // would reach zero with most holders left.
    for (int i = 0; i < holders; ++i) buffer->AddRef();
    EXPECT_EQ(buffer->ReferenceCount(), bufferObject::kSaturatedReferenceCount);
    // One release fewer than there are holders, so one holder is left at the end. A saturated
    // count no longer knows the true number and must not move down again.
    for (int i = 0; i < holders - 1; ++i) ASSERT_EQ(buffer->Release(), 0) << i;
    EXPECT_FALSE(deleted);
    EXPECT_EQ(buffer->ReferenceCount(), bufferObject::kSaturatedReferenceCount);
    EXPECT_EQ(buffer->Dispose(), 0);  // still held as far as anyone can tell
    EXPECT_FALSE(deleted);
    // With the auto-delete bit gone, Dispose no longer looks at the count. This is the way to get
    // rid of an object whose count has saturated.
    buffer->ClearFlags();
    EXPECT_EQ(buffer->Dispose(), 1);  // the creator can still delete it
    EXPECT_TRUE(deleted);
}

#if !defined(__SANITIZE_ADDRESS__)
// A request no allocator can serve (a sanitizer would abort on it instead).
constexpr size_t kImpossibleBytes = size_t{1} << 52;

TEST_F(BufferObjectTest, FailedResizeKeepsTheOldBlockAndSetsError4) {
    bufferObject buffer;
    ASSERT_NE(OstrelObjectAllocator::AllocateBuffer(16, &buffer), nullptr);
    std::memcpy(buffer.DataBlock(), "kept", 5);
    // The address is kept to show that the failed resize neither moved nor replaced the block.
    void* before = buffer.DataBlock();
    EXPECT_EQ(OstrelObjectAllocator::ResizeBuffer(kImpossibleBytes, &buffer), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    EXPECT_EQ(buffer.DataBlock(), before);
    EXPECT_EQ(buffer.ClassData(), before);
    EXPECT_STREQ(static_cast<char*>(buffer.DataBlock()), "kept");
}

// Unlike a failed resize, a failed allocation has already given up the old 16 bytes. A caller that
// still needs its contents on failure must use ResizeBuffer.
TEST_F(BufferObjectTest, FailedAllocationLeavesNoBlockAndSetsError4) {
    bufferObject buffer;
    ASSERT_NE(OstrelObjectAllocator::AllocateBuffer(16, &buffer), nullptr);
    EXPECT_EQ(OstrelObjectAllocator::AllocateBuffer(kImpossibleBytes, &buffer), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    EXPECT_EQ(buffer.DataBlock(), nullptr);
    EXPECT_EQ(buffer.ClassData(), nullptr);
}
#endif

}  // namespace
