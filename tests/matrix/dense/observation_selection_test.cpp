// Observation lists from samples, the value, bit, window and presence
// filters, and bit sets of observations.
#include "matrix/dense/observation_selection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/view_object.h"
#include "matrix/dense/observation_views.h"
#include "tests/matrix/dense/view_test_sources.h"
#include "support/scoped_hook.h"

namespace {

// Reads only the first length entries, because a filter shortens the list without shrinking the
// memory beneath it.
std::vector<int> Values(const IntVector& v) {
    std::vector<int> out;
    for (int k = 0; k < v.length; ++k) out.push_back(v[k]);
    return out;
}

// A list 0 .. n - 1 in memory the filter may overwrite.
struct Candidates {
    // The list works directly in this vector's buffer, so the vector must not be resized or freed
    // while the list is in use.
    std::vector<int> storage;
    IntVector list;
    explicit Candidates(std::vector<int> values) : storage(std::move(values)) {
        list = IntVector::Wrap(storage.data(), static_cast<int>(storage.size()));
    }
    static Candidates Range(int first, int last) {
        std::vector<int> values;
        for (int d = first; d <= last; ++d) values.push_back(d);
        // The returned temporary is built directly in the caller's object, so the pointer wrapped
        // by the constructor stays valid.
        return Candidates(values);
    }
};

// The result borrows the vector's memory, so the vector has to outlive it and must not reallocate.
RealVector Over(std::vector<double>& values) {
    RealVector v;
    v.data = values.data();
    v.length = static_cast<int>(values.size());
    return v;
}

TEST(SelectIndicesByValueTest, KeepFlagAndTestCodes) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {-1.0, NA, 2.0, inf};
    RealVector v = Over(values);
    // With keep set the matching indices stay, and with it clear the others do. The not-less test
    // drops the NaN while the not-equal test keeps it, so not-less means greater or equal and is
    // no negation of less. Code 9 matches nothing.
    struct Case {
        int code;
        double x;
        bool keep;
        std::vector<int> kept;
    } cases[] = {
        {kValueLess, 0.0, true, {0}},
        {kValueLess, 0.0, false, {1, 2, 3}},  // NaN never matches, so it survives a clear flag
        {kValueMissing, 0.0, true, {1, 3}},   // the infinity counts as missing by exponent
        {kValueNaN, 0.0, true, {1}},
        {kValueNotEqual, 2.0, true, {0, 1, 3}},
        {kValueNotLess, 2.0, true, {2, 3}},
        {kValueNotGreater, 2.0, false, {1, 3}},
        {9, 0.0, true, {}},
    };
    for (const Case& c : cases) {
        Candidates in = Candidates::Range(0, 3);
        // Input and output are the same list, as in the filters below. This relies on a kept entry
        // not being written ahead of the entry being read.
        SelectIndicesByValue(in.list, in.list, c.keep, v, c.code, c.x);
        EXPECT_EQ(Values(in.list), c.kept) << c.code << " " << c.keep;
    }
}

TEST(FilterObsByWindowTest, LagsLeadsAndPanels) {
    // An observation d passes when d + lower and d + upper both lie in 0 to 5. With keep set the
    // list holds those that fail instead, so limits 0 and -2 leave 0 and 1.
    struct Case {
        int upper, lower;
        bool keep;
        std::vector<int> kept;
    } cases[] = {
        {0, -2, false, {2, 3, 4, 5}},
        {0, -2, true, {0, 1}},
        {2, 0, false, {0, 1, 2, 3}},
        {1, -1, false, {1, 2, 3, 4}},
        {0, 0, false, {0, 1, 2, 3, 4, 5}},
        {0, 0, true, {}},
    };
    for (const Case& c : cases) {
        Candidates in = Candidates::Range(0, 5);
        FilterObsByWindow(in.list, in.list, c.keep, 6, c.upper, c.lower);
        EXPECT_EQ(Values(in.list), c.kept) << c.upper << "," << c.lower << " " << c.keep;
    }
    // Two cross-sections of three: a lag must stay inside its own.
    view_test::Page panel(6, 3);
    Candidates in = Candidates::Range(0, 5);
    FilterObsByWindowPanel(in.list, in.list, false, panel, 0, -1);
    // Observation 3 has a predecessor in the list, but it belongs to the first cross-section, so 3
    // is dropped just like 0.
    EXPECT_EQ(Values(in.list), (std::vector<int>{1, 2, 4, 5}));
}

TEST(FilterObsNonNATest, WindowsThatReachAMissingValueAreDropped) {
    std::vector<double> data = {1, 2, NA, 4, 5};
    SeriesView view;
    view.data = data.data();
    view.length = 5;
    Candidates in = Candidates::Range(1, 4);
    // The window covers d - 1 and d. The missing value at 2 removes both 2 and 3, and 4 is the
    // next observation whose window is complete.
    FilterObsNonNA(in.list, in.list, view, 0, -1);
    EXPECT_EQ(Values(in.list), (std::vector<int>{1, 4}));

    // A longer window and a gap in the candidates: the frontier must not
    // vouch for positions it never saw.
    std::vector<double> longer = {1, 2, 3, NA, 5, 6, 7, 8, 9, NA, 11, 12};
    view.data = longer.data();
    Candidates sparse({2, 3, 6, 7, 8, 11});
    // The window runs from d - 2 to d + 1. Observation 6 looks at 4 to 7 and stays, while 8 looks
    // at 6 to 9 and meets the missing value at 9.
    FilterObsNonNA(sparse.list, sparse.list, view, 1, -2);
    EXPECT_EQ(Values(sparse.list), (std::vector<int>{6, 7}));

    // The same through a group of two series and through inclusion bytes.
    std::vector<double> other = {1, 2, 3, 4, NA, 6, 7, 8, 9, 10, 11, 12};
    double* columns[] = {longer.data(), other.data()};
    RowPointerMatrix table;
    table.table = columns;
    table.runLength = 12;
    table.pointerCount = 2;
    Candidates both({2, 3, 6, 7, 8, 11});
    // A window must be complete in every series. The missing value at 4 in the second one now
    // removes observation 6, whose window starts there, and only 7 is left.
    FilterObsNonNAGroup(both.list, both.list, table, 1, -2);
    EXPECT_EQ(Values(both.list), (std::vector<int>{7}));
    const unsigned char bytes[] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0};  // every other one, stride 2
    Candidates included({0, 1, 2, 3, 4});
    // With stride 2 candidate k reads bytes[2 * k], which is 1 for all five. A stride of 1 would
    // drop the odd candidates.
    FilterObsIncluded(included.list, included.list, bytes, 2, 0, 0);
    EXPECT_EQ(Values(included.list), (std::vector<int>{0, 1, 2, 3, 4}));
    Candidates none({0, 1});
    // Without inclusion bytes nothing counts as included, so the list comes back empty and not
    // untouched.
    FilterObsIncluded(none.list, none.list, nullptr, 1, 0, 0);
    EXPECT_EQ(none.list.length, 0);
}

TEST(FilterRowsNonNATest, ShiftedRowsWithAMissingColumn) {
    std::vector<double> a = {1, NA, 3, 4}, b = {1, 2, 3, NA};
    double* columns[] = {a.data(), b.data()};
    Candidates in({0, 1, 2});
    // The shift of 1 turns candidates 0, 1, 2 into rows 1, 2, 3. Row 1 lacks a value in a and row
    // 3 lacks one in b. The list ends up holding the row number 2, not the candidate 1 it came
    // from.
    FilterRowsNonNA(in.list, in.list, false, columns, 2, 0, NA, 1);
    EXPECT_EQ(Values(in.list), (std::vector<int>{2}));
    Candidates bad({0, 1, 2});
    FilterRowsNonNA(bad.list, bad.list, false, columns, 2, 5, NA, 0);
    EXPECT_EQ(bad.list.length, 0);
}

TEST(IntVectorFromSampleTest, ListsFromSamplesAndSections) {
    std::vector<unsigned char> mask(100, 0);
    mask[0] = 1;
    mask[99] = 1;
    mask[40] = 1;
    view_test::Sample sample(mask, 50);
    // A section of -1 takes the whole sample, while 0 and up select one cross-section. The listed
    // numbers count from the start of the sample even for a single section.
    IntVector all = IntVector::FromSample(nullptr, &sample, -1, nullptr);
    EXPECT_EQ(Values(all), (std::vector<int>{0, 40, 99}));
    // One included observation among the 50 of its section: a shrunk block.
    IntVector section = IntVector::FromSample(nullptr, &sample, 1, nullptr);
    EXPECT_EQ(Values(section), (std::vector<int>{99}));
    // The same through the inclusion test instead of the mask.
    view_test::Sample noMask(mask, 50, false);
    EXPECT_EQ(Values(IntVector::FromSample(nullptr, &noMask, -1, nullptr)), (std::vector<int>{0, 40, 99}));

    // No sample: every row of a matrix object.
    std::vector<double> column(4);
    view_test::Data matrix(41, {column.data()}, 4);
    EXPECT_EQ(Values(IntVector::FromSample(&matrix, nullptr, -1, nullptr)), (std::vector<int>{0, 1, 2, 3}));

    std::vector<int> out(5, -7);
    // The scan starts at 30, so observation 0 is left out, and the bound of 200 lies past the
    // sample's 100 observations and must be cut back to them.
    EXPECT_EQ(AppendIncludedObs(out.data(), sample, 30, 200), 2);
    EXPECT_EQ(out[0], 40);
    EXPECT_EQ(out[1], 99);
    EXPECT_EQ(out[2], -7);  // nothing written past the count
}

// A current page of two cross-sections of 5 observations whose sample
// leaves out observations 2 and 7, registered whole through the core's page
// hook (cross-sections only when panel is set).
class CurrentPageTest : public ::testing::Test {
protected:
    // The page callbacks capture nothing and can reach these objects only through static members.
    // Statics outlive a single test, so TearDown has to clear them.
    static inline view_test::Page* structure = nullptr;
    static inline view_test::Sample* sample = nullptr;
    static inline viewObject* page = nullptr;

    void Register(bool panel) {
        page = new viewObject;
        structure = new view_test::Page(10, 5);
        sample = new view_test::Sample({1, 1, 0, 1, 1, 1, 1, 0, 1, 1}, 5);
        CurrentPageAccess access;
        access.GetCurrentPage = [] { return page; };
        access.ObservationCount = [](viewObject*) { return structure->ObservationCount(); };
        // Leaving this callback unset is how a page says nothing about cross-sections, the case
        // the last test of this fixture depends on.
        if (panel)
            access.IsSameCrossSection = [](viewObject*, int obs, int offset) {
                return static_cast<int>(structure->IsSameCrossSection(obs, offset));
            };
        access.CurrentSample = [](viewObject*) -> const ObservationSample* { return sample; };
        pageHook_.emplace(access);
    }
    void TearDown() override {
        // The hook goes first, since its callbacks read the objects deleted below. After a test
        // that registered nothing, the reset and the deletes act on an empty optional and null
        // pointers and do nothing.
        pageHook_.reset();
        delete page;
        delete structure;
        delete sample;
        page = nullptr;
        structure = nullptr;
        sample = nullptr;
    }
    // Kept optional so that the hook is installed only by Register and a test can run without a
    // current page.
    std::optional<ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess>> pageHook_;
};

TEST_F(CurrentPageTest, WithoutAPageThereIsNoStructureAndEveryRowCounts) {
    EXPECT_EQ(CurrentObservationPage(), nullptr);
    std::vector<double> column(3);
    view_test::Data series(44, {column.data()}, 3);
    EXPECT_EQ(Values(IntVector::FromSample(&series, nullptr, -1, nullptr)), (std::vector<int>{0, 1, 2}));
}

TEST_F(CurrentPageTest, StructureAndSampleComeThroughThePageHook) {
    Register(true);
    const ObservationPage* current = CurrentObservationPage();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->ObservationCount(), 10);
    EXPECT_TRUE(current->IsSameCrossSection(3, 1));
    EXPECT_FALSE(current->IsSameCrossSection(4, 1));  // the next section
    EXPECT_FALSE(current->IsSameCrossSection(5, -1));

    // A page-bound object without a sample of its own takes the page's.
    std::vector<double> column(10);
    view_test::Data series(44, {column.data()}, 10);
    EXPECT_EQ(Values(IntVector::FromSample(&series, nullptr, -1, nullptr)),
              (std::vector<int>{0, 1, 3, 4, 5, 6, 8, 9}));
    // Section 1 covers observations 5 to 9, and the sample leaves out 7.
    EXPECT_EQ(Values(IntVector::FromSample(&series, nullptr, 1, nullptr)), (std::vector<int>{5, 6, 8, 9}));
    // A matrix object is not indexed by the page.
    view_test::Data matrix(41, {column.data()}, 3);
    EXPECT_EQ(Values(IntVector::FromSample(&matrix, nullptr, -1, nullptr)), (std::vector<int>{0, 1, 2}));
}

// Observations 4 and 5 now count as one cross-section. The ends still hold, because offsets
// leading to 10 or to -1 fall outside the 10 observations.
TEST_F(CurrentPageTest, APageThatDoesNotSayIsNoPanel) {
    Register(false);
    const ObservationPage* current = CurrentObservationPage();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->IsSameCrossSection(4, 1));
    EXPECT_FALSE(current->IsSameCrossSection(9, 1));
    EXPECT_FALSE(current->IsSameCrossSection(0, -1));
}

TEST(BitVectorTest, CountsListsAndSubsets) {
    BitVector bits;
    // Forty bits take two words, and only the low 8 bits of the second one stand for positions.
    ASSERT_TRUE(bits.Allocate(40));
    bits.Fill(true);  // the last word's bits past 39 are set as well
    // Counting must mask the spare bits of the last word, or the filled set would report 64.
    EXPECT_EQ(bits.CountBits(true), 40u);
    EXPECT_EQ(bits.CountBits(false), 0u);
    bits.ClearAll();
    EXPECT_FALSE(bits.Any());
    bits.words[1] = 0xFFFFFF00u;  // garbage beyond bit 39 only
    EXPECT_FALSE(bits.Any());
    // Positions 31 and 32 lie on either side of the word boundary, where a wrong word or bit index
    // would show.
    std::vector<int> positionStorage = {3, 31, 32, 39};
    IntVector positions = IntVector::Wrap(positionStorage.data(), 4);
    // Clears the stray high bits set above before the set is used again.
    bits.ClearAll();
    bits.SetIndices(positions);
    std::vector<int> listed(40, -1);
    IntVector out = IntVector::Wrap(listed.data(), 40);
    EXPECT_EQ(bits.ListBits(out, true), 4);
    EXPECT_EQ(std::vector<int>(listed.begin(), listed.begin() + 4), positionStorage);
    EXPECT_EQ(bits.ListBits(out, false), 36);
    // The clear positions begin 0, 1, 2, 4 because 3 is set, so the fourth entry is 4. This call
    // writes over the list from the one before.
    EXPECT_EQ(listed[3], 4);
    Candidates in = Candidates::Range(30, 33);
    FilterIndicesByBits(in.list, in.list, true, bits);
    EXPECT_EQ(Values(in.list), (std::vector<int>{31, 32}));

    BitVector mask, counter;
    ASSERT_TRUE(mask.Allocate(4));
    ASSERT_TRUE(counter.Allocate(4));
    mask.words[0] = 0b1010;
    counter.words[0] = 0;
    const uint32_t steps[] = {0b0010, 0b1000, 0b1010, 0b0000};
    // The counter behaves like a binary number whose only digits are the mask's bits 1 and 3. It
    // visits each nonempty subset once and then wraps to zero, which can serve as the end of a
    // loop.
    for (uint32_t expected : steps) {
        counter.NextSubset(mask);
        EXPECT_EQ(counter.words[0], expected);
    }
}

TEST(FilterObsByLagRangeTest, ViewOffsetsWidenTheWindow) {
    // A group with members lagged -1 and led +2 over 10 observations.
    std::vector<double> x(14, 1.0);
    view_test::Data group(38, {x.data() + 2, x.data() + 2}, 10, {-1, 2});
    GroupView view;
    ASSERT_TRUE(GroupView::Attach(view, group, nullptr));
    Candidates in = Candidates::Range(0, 9);
    // The window itself is 0 to 0, so the limits come from the members alone: d - 1 must be at
    // least 0 and d + 2 at most 9, which leaves 1 to 7.
    FilterObsByLagRangeGroup(in.list, in.list, false, view, 0, 0);
    EXPECT_EQ(Values(in.list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    Candidates object = Candidates::Range(0, 9);
    // Takes the offsets from the object without an attached view and must reach the same list.
    FilterObsByLagRangeObject(object.list, object.list, false, group, 0, 0, false);
    EXPECT_EQ(Values(object.list), Values(in.list));
    // Pairs with the Attach above and comes after the last use of the view.
    GroupView::Release(view);
}

}  // namespace
