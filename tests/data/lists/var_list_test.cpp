// Variable lists: lags and element access through the member pointers,
// growth of the storage, duplicates, index errors and the sort keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "data/lists/var_list.h"
#include "list_test_page.h"

namespace {

TEST(VarList, EmptyListAnswers) {
    ListTestPage page(5);
    var_list list(kListKindSeries, 4);
    EXPECT_EQ(list.GetMinLag(), 0);
    EXPECT_EQ(list.GetMaxLag(), 0);
    EXPECT_EQ(list.GetCols(), 0);
    EXPECT_EQ(list.GetMinValidCount(), -1);
    EXPECT_EQ(list.FindSortedMemberText("X"), -1);
    EXPECT_EQ(list.FindConstant(), -1);
    EXPECT_EQ(list.GetMember(0), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotValidIndex);
    // The subject counts from one, so index 0 is reported as (1).
    EXPECT_STREQ(CurrentError().subject.c_str(), "(1)");
    ClearError();
}

TEST(VarList, MemberPointersReadEachMemberAtItsLag) {
    ListTestPage page(8);
    series* x = page.Counting("X", 10);  // 10, 11, ..., 17
    var_list list(kListKindSeries, 4);
    list.AddMember(x, -2, false, -1, false, nullptr);
    list.AddMember(x, 0, false, -1, false, nullptr);
    list.AddMember(x, 3, false, -1, false, nullptr);
    EXPECT_EQ(list.Entry(0).writtenText, "X(-2)");
    EXPECT_EQ(list.Entry(2).writtenText, "X(3)");
    EXPECT_EQ(list.GetMinLag(), -2);
    EXPECT_EQ(list.GetMaxLag(), 3);
    // The member's lag is added to the observation asked for, and a result off the page of 8 gives
    // null. X(-2) at 5 reads observation 3, and at 1 it would read -1; X(3) at 4 reads 7, the last
    // one, and at 5 it would read 8.
    ASSERT_NE(list.ElementAt(0, 5), nullptr);
    EXPECT_EQ(*list.ElementAt(0, 5), 13.0);  // X at observation 3
    EXPECT_EQ(list.ElementAt(0, 1), nullptr);
    EXPECT_EQ(*list.ElementAt(2, 4), 17.0);
    EXPECT_EQ(list.ElementAt(2, 5), nullptr);
    double** pointers = list.GetDataPointers(0);
    EXPECT_EQ(pointers[0][6], 14.0);
    EXPECT_EQ(pointers[1][6], 16.0);
    // A change of the members drops the cached table.
    list.RemoveMember(1);
    // The table must be fetched again after the removal: X(3) has moved up to row 1, where index 0
    // reads observation 3.
    EXPECT_EQ(list.GetDataPointers(0)[1][0], 13.0);
}

TEST(VarList, DuplicatesAreFoundUnlessAskedFor) {
    ListTestPage page(4);
    series* y = page.Counting("Y");
    var_list list(kListKindSeries, 4);
    // The return value is the member's index. Adding Y again gives 0 and no new member; Y(-1) is a
    // different member because its lag differs; with the fifth argument true the repeat is
    // appended as index 2.
    EXPECT_EQ(list.AddMember(y, 0, false, -1, false, nullptr), 0);
    EXPECT_EQ(list.AddMember(y, 0, false, -1, false, nullptr), 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.AddMember(y, -1, false, -1, false, nullptr), 1);
    EXPECT_EQ(list.AddMember(y, 0, false, -1, true, nullptr), 2);
    EXPECT_EQ(list.Count(), 3);
}

TEST(VarList, StorageGrowsByAFifthAndAtLeast24) {
    ListTestPage page(3);
    series* x = page.Counting("X");
    struct Case {
        int capacity, members, grown;
    };
    // A fifth of these capacities is below 24, so the minimum decides: 24 + 24 = 48, 100 + 24 =
    // 124, 4 + 24 = 28.
    const Case cases[] = {{24, 25, 48}, {100, 101, 124}, {4, 5, 28}};
    for (const Case& row : cases) {
        var_list list(kListKindSeries, row.capacity);
        // A different lag for each member keeps the adds from being folded as duplicates.
        for (int i = 0; i < row.members; ++i) list.AddMember(x, -i, false, -1, false, nullptr);
        EXPECT_EQ(list.Capacity(), row.grown) << row.capacity;
        list.Compact();
        EXPECT_EQ(list.Capacity(), row.members);
    }
}

TEST(VarList, SortKeysSetAndReadBack) {
    ListTestPage page(3);
    series* x = page.Counting("X");
    var_list list(kListKindSeries, 4);
    for (int i = 0; i < 3; ++i) list.AddMember(x, -i, false, -1, false, nullptr);
    struct Case {
        int k1, k2, k3;
        std::vector<int> markers;
        int r1, r2, r3;
    };
    // Keys are signed one-based member positions, and a marker is the key's rank with that sign:
    // in 1, -3, 2 the third member gets -2. A zero ends the keys, so -2, 0, 1 marks the second
    // member alone. In 5, 1, 0 the first member keeps rank 2 but reads back as the first key.
    const Case cases[] = {
        {0, 2, 3, {0, 0, 0}, 0, 0, 0},
        {-2, 0, 1, {0, -1, 0}, -2, 0, 0},
        {1, -3, 2, {1, 3, -2}, 1, -3, 2},
        {5, 1, 0, {2, 0, 0}, 1, 0, 0},  // a key beyond the members sets nothing
    };
    for (const Case& row : cases) {
        // One list serves all rows, so setting must also clear old markers: the 3 and -2 of the
        // third row are 0 in the fourth.
        list.SetSortKeys(row.k1, row.k2, row.k3, 0x1FF);
        std::vector<int> markers;
        for (int i = 0; i < 3; ++i) markers.push_back(list.Entry(i).sortMarker);
        EXPECT_EQ(markers, row.markers) << row.k1 << " " << row.k2 << " " << row.k3;
        int k1, k2, k3, option;
        list.GetSortKeys(&k1, &k2, &k3, &option);
        EXPECT_EQ(k1, row.r1);
        EXPECT_EQ(k2, row.r2);
        EXPECT_EQ(k3, row.r3);
        EXPECT_EQ(option, -1);  // the low byte, sign-extended
    }
}

TEST(VarList, ResidIsRefusedWhenAsked) {
    ListTestPage page(3);
    series* resid = page.Store()->resid;
    series* x = page.Counting("X");
    var_list list(kListKindSeries, 4);
    list.AddMember(x, 0, false, -1, false, nullptr);
    EXPECT_EQ(list.ContainsResid(true), 0);
    list.AddMember(resid, -1, false, -1, false, nullptr);
    // Resid is found at a lag too; the argument decides whether finding it also raises the error.
    EXPECT_EQ(list.ContainsResid(false), 1);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(list.ContainsResid(true), 1);
    EXPECT_EQ(ErrorCode(), kErrorResidNotAllowed);
    ClearError();
}

TEST(VarList, MovingAndReplacingMembers) {
    ListTestPage page(3);
    series* x = page.Counting("X");
    series* y = page.Counting("Y");
    var_list list(kListKindSeries, 4);
    list.AddMember(x, 0, false, -1, true, nullptr);
    list.AddMember(y, 0, false, -1, true, nullptr);
    list.AddMember(x, -1, false, -1, true, nullptr);
    // A target past the end means the end, which gives Y, X(-1), X.
    list.MoveMembers(0, 1, 5);
    EXPECT_EQ(list.Entry(0).writtenText, "Y");
    EXPECT_EQ(list.Entry(2).writtenText, "X");
    list.ReplaceMemberObject(x, y, true, false);
    EXPECT_EQ(list.Entry(1).object, x);  // lagged: kept
    EXPECT_EQ(list.Entry(2).object, y);
    // A start past the last member is an error, unlike a target past it.
    list.MoveMembers(3, 1, 0);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
}

}  // namespace
