// The link index cache of a workbook: reuse while the keys are unchanged,
// prefixes of cached indexes, pushing out the oldest entry, and entries
// dropped with their page and their key series. Orders are pandas'
// sort_values(kind="stable") of the same columns:
//   /usr/bin/python3 -c "import pandas as pd; df=pd.DataFrame({'A':[2,1,2,1,3,1],
//     'B':[5,6,4,6,1,2],'C':[1,0,1,0,0,1]}); print(list(df.sort_values(['A','B'],kind='stable').index))"
#include "workfile/matching/link_index_cache.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/series/series.h"
#include "../../workfile/page_fixture.h"

namespace {

class LinkIndexCacheTest : public WorkfileTest {
protected:
    void SetUp() override {
        WorkfileTest::SetUp();
        book_ = NewWorkfile(kFrequencyUndated, "1", "6");
        a_ = Named("A", {2, 1, 2, 1, 3, 1});
        b_ = Named("B", {5, 6, 4, 6, 1, 2});
        c_ = Named("C3", {1, 0, 1, 0, 0, 1});
    }
    series* Named(const char* name, const std::vector<double>& values) {
        auto* made = new series(name, 1, 1, kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) made->SetValue(static_cast<int>(i), values[i]);
        return made;
    }
    LinkIndexCache& Cache() { return *book_->LinkIndices(); }
    static std::vector<int> Order(const KeyIndex* index) {
        std::vector<int> order;
        for (int p = 0; index && p < index->Count(); ++p) order.push_back(index->Observation(p));
        return order;
    }

    workbook* book_ = nullptr;
    series* a_ = nullptr;
    series* b_ = nullptr;
    series* c_ = nullptr;
};

TEST_F(LinkIndexCacheTest, TheSameKeysAreAnsweredFromTheCacheUntilOneChanges) {
    ASSERT_NE(book_->LinkIndices(), nullptr);
    series* keys[] = {a_, b_};
    const KeyIndex* first = Cache().GetKeyIndex(Active(), keys, 2, false, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Order(first), (std::vector<int>{5, 1, 3, 2, 0, 4}));
    EXPECT_EQ(Cache().GetKeyIndex(Active(), keys, 2, false, false), first);
    EXPECT_EQ(Cache().EntryCount(), 1);
    // A new value gives the key a newer stamp: the index is built again.
    b_->SetValue(0, 0.5);
    b_->MarkModified();
    const KeyIndex* rebuilt = Cache().GetKeyIndex(Active(), keys, 2, false, false);
    EXPECT_EQ(Order(rebuilt), (std::vector<int>{5, 1, 3, 0, 2, 4}));
    EXPECT_EQ(Cache().EntryCount(), 2);
}

TEST_F(LinkIndexCacheTest, APrefixOfACachedIndexIsACopyWithFewerKeys) {
    series* three[] = {a_, b_, c_};
    const KeyIndex* full = Cache().GetKeyIndex(Active(), three, 3, false, false);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->KeyCount(), 3);
    const KeyIndex* prefix = Cache().GetKeyIndex(Active(), three, 2, false, false);
    ASSERT_NE(prefix, nullptr);
    EXPECT_NE(prefix, full);
    EXPECT_EQ(prefix->KeyCount(), 2);
    EXPECT_EQ(Order(prefix), (std::vector<int>{5, 1, 3, 2, 0, 4}));
    // With the observation order as the date of an undated page.
    series* one[] = {c_};
    const KeyIndex* dated = Cache().GetKeyIndex(Active(), one, 1, true, false);
    ASSERT_NE(dated, nullptr);
    EXPECT_EQ(dated->KeyCount(), 2);
    EXPECT_EQ(Order(dated), (std::vector<int>{1, 3, 4, 0, 2, 5}));
    // No keys on a page without identifiers: the page's own order serves.
    EXPECT_EQ(Cache().GetKeyIndex(Active(), nullptr, 0, false, true), nullptr);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(LinkIndexCacheTest, TheOldestEntryIsPushedOutAndEntriesGoWithTheirSeriesAndPage) {
    series* keys[][1] = {{a_}, {b_}, {c_}, {Named("KD", {6, 5, 4, 3, 2, 1})}, {Named("KE", {1, 1, 1, 1, 1, 1})}};
    for (auto& key : keys) ASSERT_NE(Cache().GetKeyIndex(Active(), key, 1, false, false), nullptr) << ErrorCode();
    EXPECT_EQ(Cache().EntryCount(), 4);
    // A was pushed out: asking for it again makes a new entry.
    const KeyIndex* again = Cache().GetKeyIndex(Active(), keys[0], 1, false, false);
    EXPECT_EQ(Order(again), (std::vector<int>{1, 3, 5, 0, 2, 4}));
    EXPECT_EQ(Cache().EntryCount(), 4);
    // B's entry was pushed out by A's; deleting C drops C's.
    Active()->RemoveObject("C3", 0, true);
    EXPECT_EQ(Cache().EntryCount(), 3);
    book_->ResetLinkIndices();
    EXPECT_EQ(Cache().EntryCount(), 0);
}

TEST_F(LinkIndexCacheTest, AnEntryGivesBackItsReferencesWhenItGoes) {
    // Each road by which an entry leaves: pushed out by a fifth, rebuilt
    // after its key changed, its page's entries purged, the cache reset.
    series* d = Named("KD", {6, 5, 4, 3, 2, 1});
    series* e = Named("KE", {1, 1, 1, 1, 1, 1});
    series* all[] = {a_, b_, c_, d, e};
    std::vector<int> before;
    for (series* key : all) before.push_back(key->ReferenceCount());
    for (series* key : all) ASSERT_NE(Cache().GetKeyIndex(Active(), &key, 1, false, false), nullptr);
    // A was pushed out by E and holds nothing more; the others one each.
    EXPECT_EQ(a_->ReferenceCount(), before[0]);
    for (size_t k = 1; k < 5; ++k) EXPECT_EQ(all[k]->ReferenceCount(), before[k] + 1) << k;
    // Asking for B again reuses its entry: no second reference.
    ASSERT_NE(Cache().GetKeyIndex(Active(), &all[1], 1, false, false), nullptr);
    EXPECT_EQ(b_->ReferenceCount(), before[1] + 1);
    book_->ResetLinkIndices();
    EXPECT_EQ(Cache().EntryCount(), 0);
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(all[k]->ReferenceCount(), before[k]) << k;
}

TEST_F(LinkIndexCacheTest, AKeyOfAnotherPageIsRefused) {
    series* keys[] = {a_};
    // A key series of another length than the page.
    NewWorkfile(kFrequencyUndated, "1", "3");
    EXPECT_EQ(Cache().GetKeyIndex(Active(), keys, 1, false, false), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorTypeMismatch);
    ClearError();
    EXPECT_EQ(Cache().EntryCount(), 0);
}

}  // namespace
