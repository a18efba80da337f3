// Typed arrays, the element-access defaults, the double array and the
// pointer lists' growth, removal and ownership.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/lists/array.h"
#include "core/lists/ptr_list.h"
#include "core/numbers/na.h"
#include "core/objects/object_allocator.h"
#include "core/objects/vmatrix.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"

namespace {

class ContainersTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// Records its own destruction, so a test sees whether a list ran it.
struct Tracked {
    explicit Tracked(std::vector<std::string>* log, const char* name) : log_(log), name_(name) {}
    // Names are appended as the destructors run, so the log shows the order of deletion as well as
    // the fact. The log must outlive each Tracked object.
    ~Tracked() { log_->push_back(name_); }
    std::vector<std::string>* log_;
    std::string name_;
};

TEST_F(ContainersTest, ArraysAreZeroAndCountFromTheBlockSize) {
    Array<short> shorts(7);
    EXPECT_EQ(shorts.GetCount(), 7);
    // The count is derived from the block: 14 bytes divided by 2 bytes for each short gives 7.
    EXPECT_EQ(shorts.DataBlockSize(), 14u);
    for (int index = 0; index < 7; ++index) EXPECT_EQ(shorts[index], 0);
    Array<double const*> pointers(3);
    EXPECT_EQ(pointers[2], nullptr);
    Array<int> none;
    EXPECT_EQ(none.GetCount(), 0);
    Array<unsigned char> bytes(5);
    FillBytes(bytes, 0xAB);
    EXPECT_EQ(bytes[4], 0xAB);
}

TEST_F(ContainersTest, AllocateZeroedReturnsTheEndOfAZeroBlock) {
    bufferObject holder;
    // The returned pointer is one past the last byte and must not be written through. The start of
    // the block comes from DataBlock.
    char* end = static_cast<char*>(holder.AllocateZeroed(16));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end, static_cast<char*>(holder.DataBlock()) + 16);
    for (int index = 0; index < 16; ++index) EXPECT_EQ(static_cast<char*>(holder.DataBlock())[index], 0);
    // A size of zero frees the block and returns null, as AllocateBuffer does.
    EXPECT_EQ(holder.AllocateZeroed(0), nullptr);
    EXPECT_EQ(holder.DataBlock(), nullptr);
}

// An interface with columns and rows but no table of its own.
class TwoByTwo : public vmatrix {
public:
    // CheckIndex takes its limits from these two counts, so overriding them is enough to give it a
    // valid range of 0 to 1 in both directions.
    int GetColumnCount() override { return 2; }
    int GetRowCount() override { return 2; }
};

TEST_F(ContainersTest, ElementAccessDefaults) {
    vmatrix bare;
    EXPECT_EQ(bare.GetColumnCount(), 0);
    EXPECT_EQ(ErrorCode(), kErrorNotProvided);
    // The error is cleared between the calls so that the next check proves ElementAt set the code
    // itself.
    ClearError();
    EXPECT_EQ(bare.ElementAt(0, 0), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotProvided);
    ClearError();
    // Indexes count from 0 and the made-up names from 1, so index 0 gives C1 and index 9 gives
    // C10.
    EXPECT_STREQ(bare.GetColumnName(0, true).c_str(), "C1");
    EXPECT_STREQ(bare.GetColumnLabel(9, false).c_str(), "C10");

    TwoByTwo matrix;
    EXPECT_TRUE(matrix.CheckIndex(1, 1, true));
    // The last argument decides only whether a bad index sets an error. The result is false either
    // way.
    EXPECT_FALSE(matrix.CheckIndex(-1, 0, false));
    EXPECT_FALSE(ErrorPending());
    EXPECT_FALSE(matrix.CheckIndex(-1, 0, true));
    EXPECT_EQ(ErrorCode(), kErrorIndexOutOfRange);
    ClearError();
    EXPECT_FALSE(matrix.CheckIndex(0, 2, true));
    EXPECT_EQ(ErrorCode(), kErrorIndexOutOfRange);
}

TEST_F(ContainersTest, DoubleArrayIsZeroAndTakesEitherIndex) {
    dblArray values(5);
    EXPECT_EQ(values.Count(), 5);
    for (int index = 0; index < 5; ++index) EXPECT_EQ(*values.ElementAt(0, index), 0.0);
    // Either argument may carry the position while the other is 0, so (3, 0) and (0, 3) give the
    // same address.
    EXPECT_EQ(values.ElementAt(3, 0), values.ElementAt(0, 3));
    *values.ElementAt(0, 3) = 2.5;
    EXPECT_EQ(values.Values()[3], 2.5);
    EXPECT_EQ(values.GetColumnCount(), 1);
    double** shifted = values.BuildPointerTable(2);
    // The shift is counted in values, not bytes: the first entry points at element 2.
    EXPECT_EQ(shifted[0], values.Values() + 2);
    // The table through the interface is built unshifted and cached.
    vmatrix& access = values;
    double** table = access.GetDataPointers(0);
    EXPECT_EQ(table[0], values.Values());
    EXPECT_EQ(values.GetRowCount(), 0);  // a plain array has no row count
    EXPECT_EQ(ErrorCode(), kErrorNotProvided);
}

TEST_F(ContainersTest, ListsGrowByTheRule) {
    struct Case {
        int capacity;
        int count;
        int grownCapacity;
    };
    // A full list of 10 grows by 31 slots and a full list of 300 by 101, while the list with 2 of
    // its 5 slots taken has room and keeps its size.
    const Case cases[] = {{10, 10, 41}, {300, 300, 401}, {5, 2, 5}};
    for (const Case& c : cases) {
        // The list must not own its entries, since they point at a local variable.
        PtrList<void> list(0, c.capacity, false);
        ASSERT_EQ(list.Capacity(), c.capacity);
        int marker = 0;
        // The same pointer is added over and over. Duplicates are allowed and each one takes a
        // slot of its own.
        for (int index = 0; index < c.count; ++index) list.Add(&marker);
        ASSERT_EQ(list.Capacity(), c.capacity);
        list.Add(&marker);
        EXPECT_EQ(list.Capacity(), c.grownCapacity) << c.capacity << " slots holding " << c.count;
        EXPECT_EQ(list.Count(), c.count + 1);
        for (int index = 0; index <= c.count; ++index) EXPECT_EQ(list.At(index), &marker);
        // Positions from Count up to Capacity may be read and give null, so growth has to clear
        // the slots it adds.
        for (int index = c.count + 1; index < list.Capacity(); ++index) EXPECT_EQ(list.At(index), nullptr);
    }
}

TEST_F(ContainersTest, RemoveAtClosesTheGapAndRejectsBadPositions) {
    int a = 1, b = 2, c = 3;
    PtrList<void> list(0, 3, false);
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    // The count is the first position past the end. It must be refused with an error and leave the
    // list as it was.
    list.RemoveAt(list.Count());
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    EXPECT_EQ(list.Count(), 3);
    ClearError();
    list.RemoveAt(0);
    EXPECT_FALSE(ErrorPending());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0), &b);
    EXPECT_EQ(list.At(1), &c);
    // Slots shows the raw array beyond the count. The slot vacated by the shift must be null, or a
    // stale second pointer to c would remain.
    EXPECT_EQ(list.Slots()[2], nullptr);
}

TEST_F(ContainersTest, OwningListRunsTheDestructorsOfItsElements) {
    std::vector<std::string> log;
    {
        PtrList<Tracked> owning(4, true);
        owning.Add(new Tracked(&log, "A"));
        owning.Add(new Tracked(&log, "B"));
        owning.Add(new Tracked(&log, "C"));
        owning.Add(new Tracked(&log, "D"));
        // B is deleted at once and the list closes up to A, C, D.
        owning.RemoveAt(1);
        EXPECT_EQ(log, (std::vector<std::string>{"B"}));
        // The argument is the number of elements to keep: A and C stay, D is deleted.
        owning.Truncate(2);
        EXPECT_EQ(log, (std::vector<std::string>{"B", "D"}));
        EXPECT_EQ(owning.Count(), 2);
    }
    // Destruction frees the rest from the last to the first.
    EXPECT_EQ(log, (std::vector<std::string>{"B", "D", "C", "A"}));

    log.clear();
    // This object is on the stack, so a borrowing list that deleted it would be an error in itself
    // as well as an entry in the log. It is declared after the log, hence destroyed before it.
    Tracked kept(&log, "kept");
    {
        PtrList<Tracked> borrowing(2, false);
        borrowing.Add(&kept);
        borrowing.RemoveAt(0);
        borrowing.Add(&kept);
        borrowing.Clear();
        EXPECT_EQ(borrowing.Count(), 0);
        // One element is left in the list on purpose, so that the list's destructor is tested with
        // something to spare, in addition to RemoveAt and Clear.
        borrowing.Add(&kept);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(ContainersTest, DeleteObjectsDeletesWhateverTheOwnsFlagSays) {
    PtrList<vstring> list(2, false);
    list.Add(new vstring("a"));
    // A null entry between two real ones must be passed over without ending the deletion early.
    list.Add(nullptr);
    list.Add(new vstring("b"));
    list.DeleteObjects();  // a leak checker sees the two strings go
    EXPECT_EQ(list.Count(), 0);
    for (int index = 0; index < list.Capacity(); ++index) EXPECT_EQ(list.Slots()[index], nullptr);

    object* held = new vstring("c");
    // The function takes the address of the pointer, and a pointer that is already null is
    // accepted too.
    DeleteOwnedPointer(&held);
    object* none = nullptr;
    DeleteOwnedPointer(&none);
}

}  // namespace

namespace {

TEST(DoubleArrayRecords, MissingValuesTravelAsTheStoredValueAndCloneCopies) {
    dblArray values(3);
    EXPECT_EQ(values.Fill(2.5), 3);
    values.Values()[1] = NA;
    values.NAToStored();
    // Element 1 goes from NA to 1e-37 and back to NA, while the 2.5 beside it must come through
    // unchanged.
    EXPECT_EQ(values.Values()[1], 1e-37);
    values.StoredToNA();
    EXPECT_TRUE(IsNA(values.Values()[1]));
    // Clone hands over a new object that the caller must delete, here through the unique_ptr.
    std::unique_ptr<dblArray> copy(values.Clone());
    ASSERT_EQ(copy->Count(), 3);
    EXPECT_EQ(copy->Values()[2], 2.5);
    EXPECT_TRUE(IsNA(copy->Values()[1]));
    EXPECT_EQ(values.GetLength(), 3);
}

}  // namespace

// A long run filled in shared pages reads as the value everywhere, keeps
// what is written into it (a page at a time becoming the block's own),
// keeps every value through a resize that moves it, and a block made
// afresh for the array afterwards holds what its maker writes.
TEST(SharedPagesTest, FilledRunReadsWritesAndResizesAsAnOrdinaryBlock) {
    constexpr int kCount = 3 << 20;  // 24 MB of values
    for (double value : {1.0, NA}) {
        Array<double> values(kCount);
        ASSERT_EQ(values.GetCount(), kCount);
        FillSharedUntilWritten(&values, values.Data(), kCount, value);
        // A NaN is unequal to everything, itself included, so NA has to be recognised by IsNA and
        // not by ==.
        auto same = [&](double x) { return IsNA(value) ? IsNA(x) : x == value; };
        EXPECT_EQ(std::count_if(values.Data(), values.Data() + kCount, same), kCount);
        // The first and last elements, one far inside, and the pair 511 and 512: at 8 bytes each,
        // 512 begins at byte 4096, so the pair lies on both sides of that boundary.
        const int written[] = {0, 511, 512, 1 << 20, kCount - 1};
        // Each value is exact in a double, differs from the fill and names its own position, so a
        // page that ended up in the wrong place would show.
        for (int k : written) values[k] = k + 0.25;
        for (int k : written) EXPECT_EQ(values[k], k + 0.25) << k;
        // Elements 1 and 2^20 + 1 are neighbours of written ones. Making a page the block's own
        // must carry over the rest of its values.
        EXPECT_TRUE(same(values[1]));
        EXPECT_TRUE(same(values[(1 << 20) + 1]));
        EXPECT_EQ(std::count_if(values.Data(), values.Data() + kCount, same), kCount - 5);

        // Twice the size: the old values move with the block.
        ASSERT_NE(OstrelObjectAllocator::ResizeBuffer(sizeof(double) * kCount * 2, &values), nullptr);
        for (int k : written) EXPECT_EQ(values[k], k + 0.25) << k;
        // Only the first half is counted, since a resize promises nothing about the bytes it adds.
        EXPECT_EQ(std::count_if(values.Data(), values.Data() + kCount, same), kCount - 5);

        // A fresh block of the same size, in whatever place it is given.
        ASSERT_EQ(values.Allocate(kCount), 1);
        // Allocate gives zeros, so neither the old fill nor the five written values may show
        // through.
        EXPECT_EQ(std::count(values.Data(), values.Data() + kCount, 0.0), kCount);
        values[kCount / 2] = 3.5;
        EXPECT_EQ(values[kCount / 2], 3.5);
    }
}
