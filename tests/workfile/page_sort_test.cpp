// Sorting a page: the order by key series (stable, NA first ascending and
// last descending), and the page's series put into it.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "data/series/alpha_series.h"
#include "page_fixture.h"
#include "platform/collation.h"
#include "workfile/pages/page_sort.h"

namespace {

class SortTest : public QuestionedWorkfileTest {
protected:
    // Needs a workfile made beforehand, as each test here does. Values are written from
    // observation 0 on; an empty list writes nothing and leaves the filling to the caller.
    static series* Numbers(const char* name, const std::vector<double>& values) {
        auto* made = new series(name, 1, 1, kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) made->SetValue(static_cast<int>(i), values[i]);
        return made;
    }
    // Copies the whole series for comparison with a vector. An NA never equals itself, so a series
    // that holds one can't be compared as a whole.
    static std::vector<double> Values(series* s) {
        std::vector<double> out;
        for (int i = 0; i < s->Count(); ++i) out.push_back(s->Value(i));
        return out;
    }
};

// The orders are pandas' stable sorts of the same columns (None for the
// empty texts):
//   df = pd.DataFrame({'A': [3, 1, nan, 3, 2, 1, nan, 3], 'B': [2, 5, 1, 1, 9, 5, 0, 2],
//                      'T': ['b', 'a', None, 'b', 'c', 'a', None, 'a']})
//   list(df.sort_values(keys, ascending=asc, kind='stable',
//                       na_position='first' if asc else 'last').index)
TEST_F(SortTest, OrdersMatchAStableSortWithNAFirstAscending) {
    NewWorkfile(kFrequencyUndated, "1", "8");
    series* a = Numbers("A", {3, 1, NA, 3, 2, 1, NA, 3});
    series* b = Numbers("B", {2, 5, 1, 1, 9, 5, 0, 2});
    auto* t = new seriesAlpha(4, "T", 1, 1);
    const char* texts[] = {"b", "a", "", "b", "c", "a", "", "a"};
    for (int i = 0; i < 8; ++i) t->SetText(i, texts[i], 0);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    struct Case {
        std::vector<series*> keys;
        bool descending;
        std::vector<int> order;
    };
    // An order lists old observation numbers by new position. For A ascending: the NAs 2 and 6,
    // the ones 1 and 5, the two at 4, the threes 0, 3 and 7. Descending keeps 0, 3, 7 in that
    // order, so it is not the ascending list reversed. The first key leads: with B added, 6 comes
    // before 2 because its B is 0 against 1.
    const Case cases[] = {
        {{a}, false, {2, 6, 1, 5, 4, 0, 3, 7}},
        {{a}, true, {0, 3, 7, 4, 1, 5, 2, 6}},
        {{a, b}, false, {6, 2, 1, 5, 4, 3, 0, 7}},
        {{a, b}, true, {0, 7, 3, 4, 1, 5, 2, 6}},
        {{t, b}, false, {6, 2, 7, 1, 5, 3, 0, 4}},
        {{t}, true, {4, 0, 3, 1, 5, 7, 2, 6}},
    };
    for (const Case& c : cases) EXPECT_EQ(PageSortOrder(c.keys, c.descending), c.order) << c.keys.size() << c.descending;
}

TEST_F(SortTest, LargePagesSortLikeTheStableComparisonOfTheKeys) {
    // Past the radix threshold: NA (of any payload), both zeros, infinities
    // and many ties under a numeric, a text and a second numeric key, both
    // directions, against a stable sort by the comparison of key rows.
    constexpr int n = 6000;
    NewWorkfile(kFrequencyUndated, "1", std::to_string(n).c_str());
    // The two zeros differ in their bits but must tie, and so must the two NaNs. An order taken
    // from the raw bits would part them and break the stable order among ties.
    const double pool[] = {NA, std::nan("3"), -0.0, 0.0, INFINITY, -INFINITY, 2.5, -2.5, 1e-300, 7};
    const char* words[] = {"", "b", "a", "B", "ab"};
    series* x = Numbers("X", {});
    series* y = Numbers("Y", {});
    auto* t = new seriesAlpha(4, "T", 1, 1);
    // The seed is fixed, so each run sorts the same page. The unsigned arithmetic wraps by
    // definition, and the shift drops the low bits, which repeat after short cycles in such a
    // generator.
    unsigned state = 17;
    auto next = [&state](unsigned m) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % m;
    };
    for (int i = 0; i < n; ++i) {
        x->Data()[i] = pool[next(std::size(pool))];
        y->Data()[i] = pool[next(std::size(pool))];
        t->SetText(i, words[next(std::size(words))], 0);
    }
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // NA has to be settled before the numbers are compared: both < and > are false for a NaN, so
    // it would tie with every number and the comparison would no longer be a valid ordering for
    // stable_sort.
    auto compareNumbers = [](double a, double b) {
        if (IsNA(a) || IsNA(b)) return IsNA(a) == IsNA(b) ? 0 : (IsNA(a) ? -1 : 1);
        return a < b ? -1 : (a > b ? 1 : 0);
    };
    for (bool descending : {false, true}) {
        for (const std::vector<series*>& keys : {std::vector<series*>{x}, std::vector<series*>{x, t, y}}) {
            std::vector<int> expected(n);
            for (int i = 0; i < n; ++i) expected[i] = i;
            // The first key that differs decides the row. Descending turns the sign of the
            // comparison instead of reversing the result, so equal rows keep their page order in
            // both directions; they must return false, as stable_sort needs a strict ordering.
            std::stable_sort(expected.begin(), expected.end(), [&](int i, int j) {
                for (series* key : keys) {
                    int c;
                    if (key->IsTextValued()) {
                        const std::string a = key->GetText(i).c_str();
                        // The reference compares texts by locale, not by bytes. Byte order would
                        // put "B" before both "a" and "b".
                        c = platform::CompareStringLocale(a.c_str(), -1, key->GetText(j).c_str(), -1);
                    } else {
                        c = compareNumbers(key->Data()[i], key->Data()[j]);
                    }
                    if (c != 0) return descending ? c > 0 : c < 0;
                }
                return false;
            });
            EXPECT_EQ(PageSortOrder(keys, descending), expected) << keys.size() << " keys, descending " << descending;
        }
    }
}

TEST_F(SortTest, SortingMovesEverySeriesButTheConstant) {
    NewWorkfile(kFrequencyUndated, "1", "4");
    workfile* page = Active();
    series* x = Numbers("X", {30, 10, NA, 20});
    series* y = Numbers("Y", {1, 2, 3, 4});
    auto* t = new seriesAlpha(4, "T", 1, 1);
    const char* texts[] = {"c", "a", "", "b"};
    for (int i = 0; i < 4; ++i) t->SetText(i, texts[i], 0);
    // The 7 marks observation 0 of the residual series. The order by X is {2, 1, 3, 0}, so the
    // mark must end at position 3, Y must read 3, 2, 4, 1, and the texts must read "", "a", "b",
    // "c".
    page->resid->SetValue(0, 7);
    ASSERT_EQ(page->SortPage(PageSortOrder({x}, false), true), 1);
    EXPECT_TRUE(questions.empty()) << "an unstructured page is sorted without a question";
    std::vector<double> sortedX = Values(x);
    // The NA is checked by itself and left out of the vector comparison below, which would fail on
    // it even if the order were right.
    EXPECT_TRUE(IsNA(sortedX[0]));
    EXPECT_EQ(std::vector<double>(sortedX.begin() + 1, sortedX.end()), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(Values(y), (std::vector<double>{3, 2, 4, 1}));
    EXPECT_STREQ(t->GetText(1).c_str(), "a");
    EXPECT_STREQ(t->GetText(3).c_str(), "c");
    EXPECT_EQ(page->resid->Value(3), 7);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(page->constant->Value(i), 1.0);
    // An order of another length is refused and moves nothing.
    EXPECT_EQ(page->SortPage({0, 1}, false), 0);
    EXPECT_EQ(ErrorCode(), kErrorSizeError);
    ClearError();
    // Y still has the order of the first sort, so the two-entry order was turned down before any
    // value moved.
    EXPECT_EQ(Values(y), (std::vector<double>{3, 2, 4, 1}));
}

TEST_F(SortTest, AStructuredPageAsksAndLosesItsStructure) {
    NewWorkfile(kFrequencyAnnual, "1990", "1993");
    workfile* page = Active();
    series* x = Numbers("X", {4, 3, 2, 1});
    // The refusal must leave both the values and the annual frequency as they were, so the
    // structure may not be removed before the answer is known.
    answer = 7;  // No
    EXPECT_EQ(page->SortPage(PageSortOrder({x}, false), true), 0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              "Only unstructured workfiles may be sorted. Continuing this sort will remove the current workfile "
              "strucutre.\n\nDo you want to continue?");
    EXPECT_EQ(Values(x), (std::vector<double>{4, 3, 2, 1}));
    EXPECT_EQ(page->GetFrequency(), kFrequencyAnnual);
    answer = 6;
    // The order is worked out again from X, which the refused sort left at 4, 3, 2, 1. Accepting
    // drops the dates: the first label turns from a year into "1", and the page sample covers all
    // 4 observations again.
    ASSERT_EQ(page->SortPage(PageSortOrder({x}, false), true), 1);
    EXPECT_EQ(Values(x), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(page->GetFrequency(), kFrequencyUndated);
    EXPECT_TRUE(page->structure->IsUnstructured());
    EXPECT_EQ(page->FormatObsLabel(0), "1");
    EXPECT_EQ(page->pageSample->included, 4);
    // Now it sorts without asking.
    EXPECT_EQ(page->SortPage(PageSortOrder({x}, true), true), 1);
    // The count stays at the two questions of the refused and the accepted sort, because the page
    // no longer has a structure to lose.
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(Values(x), (std::vector<double>{4, 3, 2, 1}));
}

}  // namespace
