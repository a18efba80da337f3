// Fixed-width text arrays and alphanumeric series: storing, widening,
// narrowing, shifted copies, re-alignment and permutations.
#include <gtest/gtest.h>

#include <string>

#include "core/numbers/sorting.h"
#include "core/objects/option_list.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "support/series_test_page.h"

namespace {

// Sets the global maximum alpha length for one scope.
class ScopedAlphaMaximum {
public:
    explicit ScopedAlphaMaximum(int length) : previous_(GetProgramSettings().Option(kKeyAlphaTruncate)) {
        GetProgramSettings().SetOption(kKeyAlphaTruncate, length);
    }
    ~ScopedAlphaMaximum() { GetProgramSettings().SetOption(kKeyAlphaTruncate, previous_); }

private:
    int previous_;
};

std::string Text(series& s, int i) { return s.GetText(i).c_str(); }

TEST(AlphaSeries, StoresAndWidensUpToTheGlobalMaximum) {
    SeriesTestPage page(4);
    ScopedAlphaMaximum maximum(10);
    seriesAlpha empty(0);
    EXPECT_EQ(Text(empty, 0), "");
    empty.SetText(0, "abc", 1);
    EXPECT_EQ(empty.MaxLength(), 3);
    EXPECT_EQ(Text(empty, 0), "abc");

    seriesAlpha narrow(5);
    narrow.SetText(1, "abcdefghijklmnopqrstuvwxy", 1);
    EXPECT_EQ(narrow.MaxLength(), 10);
    EXPECT_EQ(Text(narrow, 1), "abcdefghij");
    EXPECT_EQ(ErrorCode(), 0);
    narrow.AssignText(2, "abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(ErrorCode(), kErrorAlphaTruncation);
    ClearError();
    EXPECT_EQ(Text(narrow, 2), "abcdefghij");

    // A shorter text over a longer one reads as the shorter.
    seriesAlpha wide(8);
    wide.SetText(0, "abcde", 0);
    wide.SetText(0, "xy", 0);
    EXPECT_EQ(Text(wide, 0), "xy");
    // Reads and writes outside the page do nothing.
    EXPECT_EQ(Text(wide, 9), "");
    EXPECT_EQ(wide.SetText(-1, "q", 1), 0);
}

TEST(AlphaSeries, NumericElementOperationsStoreTexts) {
    SeriesTestPage page(3);
    ScopedAlphaMaximum maximum(40);
    seriesAlpha a(2);
    EXPECT_EQ(a.SetValueFromText(0, "not a number"), 1);
    EXPECT_EQ(Text(a, 0), "not a number");
    EXPECT_EQ(a.MaxLength(), 12);
    a.SetNA(1, "n/a");
    EXPECT_EQ(Text(a, 1), "n/a");
    // A number is not text: it leaves the missing value, the empty text.
    a.SetValue(1, 3.5);
    EXPECT_EQ(Text(a, 1), "");
    // Width 8 with 3 decimals, as Python's "%8.3f" % 2.5 gives; a missing
    // value reads " NA".
    a.SetNumber(2, 2.5, 8.3);
    EXPECT_EQ(Text(a, 2), "   2.500");
    a.SetNumber(2, NA, 8.3);
    EXPECT_EQ(Text(a, 2), " NA");
    a.SetValuePair(0, 7.0, "seven");
    EXPECT_EQ(Text(a, 0), "seven");
    EXPECT_EQ(a.SetValueFromText(3, "x"), 0);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST(AlphaSeries, GlobalMaximumTakesEntriesFromOneToAThousand) {
    ScopedAlphaMaximum maximum(50);
    struct Case {
        int entry;
        int accepted;
        int maximumAfter;
    };
    const Case cases[] = {{25, 1, 25}, {0, 0, 25}, {-3, 0, 25}, {1500, 1, 1000}, {1, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(SetGlobalMaximumAlphaLength(c.entry), c.accepted) << c.entry;
        EXPECT_EQ(GlobalMaximumAlphaLength(), c.maximumAfter) << c.entry;
    }
}

TEST(AlphaSeries, ViewWordsAndTheirCodes) {
    SeriesTestPage page(2);
    seriesAlpha a(3);
    struct Case {
        const char* word;
        int code;
    };
    const Case cases[] = {
        {"SPREADSHEET", 0}, {"sheet", 0},      {"TABLE", 0},  {"MAKEMAP", 4},  {"ONEWAY", 13},
        {"TABULATE", 13},   {"FREQ", 13},      {"MAP", 210},  {"VALMAP", 210}, {"LABEL", 1000},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.ViewCodeFromWord(c.word), c.code) << c.word;
        EXPECT_EQ(ErrorCode(), 0) << c.word;
    }
    EXPECT_EQ(a.ViewCodeFromWord("HIST"), -1);
    EXPECT_EQ(ErrorCode(), kErrorNotAView);
    ClearError();
    // MAKEMAP from a menu has no names to make its objects under, and no
    // dialog to ask for them here.
    EXPECT_EQ(a.MakeView(kAlphaViewMakeMap, 1), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
    // The property sheet belongs to the window kit, which is not started
    // here; unknown codes make no view and no error.
    EXPECT_EQ(a.MakeView(kAlphaViewProperties, 1), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    ClearError();
    EXPECT_EQ(a.MakeView(34, 1), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    // VALMAP of a map the page does not hold shows its error and keeps the
    // name for later.
    int code = kAlphaProcValueMap;
    EXPECT_EQ(a.RunProc(&code, OptionList(), vstring("M1")), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(a.ValueMapName().c_str(), "M1");
}

TEST(AlphaSeries, CopyKeepsWidthAndTextsUnderTheNewName) {
    SeriesTestPage page(3);
    seriesAlpha a(6);
    a.SetText(0, "abcdef", 0);
    a.SetText(2, "z", 0);
    nobject* copy = a.Copy(vstring("b"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(page.Store().Find("B"), copy);
    auto* b = dynamic_cast<seriesAlpha*>(copy);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->MaxLength(), 6);
    EXPECT_EQ(Text(*b, 0), "abcdef");
    EXPECT_EQ(Text(*b, 1), "");
    EXPECT_EQ(Text(*b, 2), "z");
}

TEST(AlphaSeries, TextsOfFullWidthReadBackTerminated) {
    SeriesTestPage page(3);
    seriesAlpha s(4);
    s.SetText(0, "abcd", 0);
    s.SetText(1, "efgh", 0);
    s.SetText(2, "ij", 0);
    EXPECT_EQ(Text(s, 0), "abcd");
    EXPECT_EQ(Text(s, 1), "efgh");
    // A permutation copies full-width texts without running into their
    // neighbours.
    ASSERT_EQ(s.ApplyPermutation({1, 0, 2}), 1);
    EXPECT_EQ(Text(s, 0), "efgh");
    EXPECT_EQ(Text(s, 1), "abcd");
    EXPECT_EQ(Text(s, 2), "ij");
    EXPECT_EQ(s.ApplyPermutation({0, 1}), 0);
    EXPECT_EQ(ErrorCode(), kErrorSizeError);
    ClearError();
    ASSERT_EQ(s.MoveElements({0, 2}, {2, 0}), 1);
    EXPECT_EQ(Text(s, 0), "ij");
    EXPECT_EQ(Text(s, 2), "efgh");
    EXPECT_EQ(s.MoveElements({0}, {1, 2}), 0);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
    // A user break during a sort leaves every text where it was.
    RaiseUserBreak();
    EXPECT_EQ(s.ApplyPermutation({2, 1, 0}), 0);
    EXPECT_EQ(ErrorCode(), kErrorUserBreak);
    ClearError();
    EXPECT_EQ(Text(s, 0), "ij");
    EXPECT_EQ(Text(s, 2), "efgh");
}

TEST(AlphaSeries, MaximumLengthAndCompaction) {
    SeriesTestPage page(3);
    seriesAlpha s(10);
    s.SetText(0, "abcdef", 0);
    ASSERT_EQ(s.SetMaxLength(3, 0), 1);
    EXPECT_EQ(Text(s, 0), "abc");
    EXPECT_EQ(s.SetMaxLength(1001, 0), 0);
    EXPECT_EQ(ErrorCode(), kErrorMaxStringLength);
    ClearError();
    EXPECT_EQ(s.MaxLength(), 3);

    seriesAlpha wide(40);
    wide.SetText(1, "seven c", 0);
    EXPECT_EQ(wide.Compact(0), 1);
    EXPECT_EQ(wide.MaxLength(), 7);
    EXPECT_EQ(Text(wide, 1), "seven c");
    seriesAlpha blank(40);
    EXPECT_EQ(blank.Compact(0), 1);
    EXPECT_EQ(blank.MaxLength(), 1);
}

TEST(AlphaSeries, ShiftedCopiesBehaveAtBothEnds) {
    struct Case {
        int sectionLength;
        int shift;
        const char* expected[6];
    } cases[] = {
        {0, -1, {"", "a", "bb", "ccc", "dddd", "e"}},
        {0, 2, {"ccc", "dddd", "e", "ffffff", "", ""}},
        {0, 6, {"", "", "", "", "", ""}},
        {0, -7, {"", "", "", "", "", ""}},
        {0, 100, {"", "", "", "", "", ""}},
        // Two cross-sections of three: the first element of each stays
        // empty, and nothing comes over from the other section.
        {3, -1, {"", "a", "bb", "", "dddd", "e"}},
        {3, 1, {"bb", "ccc", "", "e", "ffffff", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " sections " << c.sectionLength);
        SeriesTestPage page(6);
        if (c.sectionLength) page.SetSectionLength(c.sectionLength);
        seriesAlpha source(6);
        const char* texts[] = {"a", "bb", "ccc", "dddd", "e", "ffffff"};
        for (int i = 0; i < 6; ++i) source.SetText(i, texts[i], 0);
        seriesAlpha copy(source, c.shift);
        EXPECT_EQ(copy.MaxLength(), 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(copy, i), c.expected[i]) << i;
    }
    SeriesTestPage page(3);
    series numeric(kSeriesStored);
    seriesAlpha fromNumbers(numeric, 1);
    EXPECT_EQ(fromNumbers.MaxLength(), 0);
    EXPECT_EQ(Text(fromNumbers, 0), "");
}

TEST(AlphaSeries, ReAlignKeepsEveryTextOnItsDate) {
    SeriesTestPage page(kFrequencyAnnual, "2000", 3);
    auto* s = new seriesAlpha(4, "NAMES", 1, 1);
    ASSERT_EQ(ErrorCode(), 0);
    s->SetText(0, "abcd", 0);
    s->SetText(1, "b", 0);
    s->SetText(2, "c", 0);
    page.SetRange(kFrequencyAnnual, "1998", 6);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(s->Count(), 6);
    const char* expected[] = {"", "", "abcd", "b", "c", ""};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(*s, i), expected[i]) << i;
}

TEST(AlphaSeries, ClearingKeepsTheWidth) {
    SeriesTestPage page(2);
    seriesAlpha s(5);
    s.SetText(0, "abc", 0);
    EXPECT_EQ(s.ValuesEqual(0, 1), 0);
    s.ClearValues();
    EXPECT_EQ(Text(s, 0), "");
    EXPECT_EQ(s.MaxLength(), 5);
    EXPECT_EQ(s.ValuesEqual(0, 1), 1);
    EXPECT_EQ(s.GetTypeCode(), 15);
    EXPECT_EQ(RequireNumericSeries(&s, 1, 1), 0);
    EXPECT_EQ(ErrorCode(), kErrorAlphaInSpecification);
    ClearError();
}

TEST(AlphaSeries, SortingComparesTheTextsOnceTheDataLibraryIsStarted) {
    SeriesTestPage page(4);
    StartData();
    seriesAlpha names(8);
    names.SetText(0, "beta", 1);
    names.SetText(1, "Alpha", 1);
    names.SetText(2, "alpha", 1);
    EXPECT_EQ(CompareElements(&names, 0, 1), 1);
    EXPECT_EQ(CompareElements(&names, 1, 2), 1);  // case decides last, lower first
    EXPECT_EQ(CompareElements(&names, 2, 2), 0);
    EXPECT_EQ(CompareElements(&names, 3, 0), -1);  // the empty text first
}

}  // namespace
