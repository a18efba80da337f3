// Sample text: pairs of dates and keywords with offsets, sample names and IF
// conditions set the mask; bad text raises the error and keeps the previous
// sample; the text prints back expanded and for display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "data/samples/sample.h"
#include "fake_conditions.h"
#include "fake_page.h"
#include "support/scoped_hook.h"

namespace {

// One text for the pair reader, with the error it should raise or the bounds it should give. In
// rows with an error the last three fields are not compared.
struct PairRow {
    const char* text;
    int error;  // of the pair reader; 0 when accepted
    int first, last, included;
};

// Annual 1980 to 2000: 21 observations, 1990 is observation 10.
TEST(SampleText, PairsOnAnAnnualPage) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyAnnual, "1980", 21));
    // A year's index is the year less 1980, so 1990 to 1995 is 10 to 15, six observations. A start
    // before the page is cut to 0, as in 1975 to 1985. Pairs may leave a gap: 1980 to 1982 and
    // 1990 to 1991 include 3 + 2 = 5 observations within bounds 0 to 11. Overlapping pairs are
    // refused, and ranges wholly outside the page fail with 7 when before it and 59 when after it.
    const PairRow rows[] = {
        {"1990 1995", 0, 10, 15, 6},
        {"1975 1985", 0, 0, 5, 6},
        {"1980 1985 1986 1990", 0, 0, 10, 11},
        {"1980 1982 1990 1991", 0, 0, 11, 5},
        {"@ALL", 0, 0, 20, 21},
        {"@FIRST+2 @LAST", 0, 2, 20, 19},
        {"@FIRST + 2 @LAST - 1", 0, 2, 19, 18},
        {"1990+1 1995-1", 0, 11, 14, 4},
        {"2001 2005", 59, 0, 0, 0},
        {"1995 1990", 7, 0, 0, 0},
        {"1980 1990 1985 1995", 7, 0, 0, 0},
        {"1990", 7, 0, 0, 0},
        {"1970 1975", 7, 0, 0, 0},
        {"@ALL 1990", 41, 0, 0, 0},
        {"1990 @NEVER", 39, 0, 0, 0},
    };
    for (const PairRow& row : rows) {
        sample s(page.Page(), -1, nullptr);
        // A known sample of two observations, so that a refused text which had touched the mask
        // would show in the count.
        s.SetRange(3, 4);
        bool clipped;
        vstring normalized;
        s.ParseDatePairs(row.text, &clipped, &normalized);
        EXPECT_EQ(ErrorCode(), row.error) << row.text;
        if (row.error) {
            // The error stays set until it is cleared, and would otherwise fail the check of the
            // next row.
            ClearError();
            EXPECT_EQ(s.included, 2) << row.text << ": the mask stays as it was";
            continue;
        }
        // Recounting from the mask makes the checks below test what the reader wrote there, not
        // bounds left over from SetRange.
        s.UpdateBounds();
        EXPECT_EQ(s.first, row.first) << row.text;
        EXPECT_EQ(s.last, row.last) << row.text;
        EXPECT_EQ(s.included, row.included) << row.text;
    }
}

// The error code is 1054 for all of these texts, so a piece of the message is what tells the
// causes apart. No FakeConditions is set up here, which is why even the well-formed X>0 fails,
// with a message that names the formula compiler.
TEST(SampleText, BadTextRaisesErrorInSampleAndKeepsThePreviousSample) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyAnnual, "1980", 21));
    struct Row {
        const char* text;
        const char* detail;
    } rows[] = {
        {"1995 1990", "Range Error"},
        {"2001 2005", "Attempt to set sample outside"},
        {"NOSUCHWORD 1990", "Illegal date"},
        {"", "Illegal sample specification"},
        {"1990 1995 IF (X>0", "Unmatched parenthesis"},
        {"1990 1995 IF", "Illegal sample specification"},
        {"1990 1995 IF X>0", "formula compiler"},
    };
    for (const Row& row : rows) {
        sample s(page.Page(), -1, nullptr);
        // The last argument, true, asks for the previous sample to be kept on failure. This first
        // call supplies that sample: text, bounds and count are compared with it after the bad
        // text.
        s.SetFromText("1990 1995", 0, true);
        ASSERT_EQ(ErrorCode(), 0);
        s.SetFromText(row.text, 0, true);
        EXPECT_EQ(ErrorCode(), 1054) << row.text;
        EXPECT_NE(std::strstr(GetErrorMessage().c_str(), row.detail), nullptr)
            << row.text << ": " << GetErrorMessage().c_str();
        ClearError();
        EXPECT_STREQ(s.text.c_str(), "1990 1995") << row.text;
        EXPECT_EQ(s.first, 10) << row.text;
        EXPECT_EQ(s.included, 6) << row.text;
    }
    // Without restoring, a failed text leaves nothing included.
    sample s(page.Page(), -1, nullptr);
    s.SetFromText("1995 1990", 0, false);
    EXPECT_EQ(ErrorCode(), 1054);
    ClearError();
    EXPECT_EQ(s.included, 0);
}

// The dialog callback captures nothing, so it leaves the template name here for the test to read.
std::string shownTemplate;

// The second argument of SetFromText decides what a clipped pair does. With 0 it is accepted
// silently as 0 to 5, with 1 a message is shown, and with 2 it is error 59, not the 1054 that
// wraps bad text.
TEST(SampleText, ClippedPairWarnsOrIsErrorUnderTheStrictWarningMode) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyAnnual, "1980", 21));
    ErrorDisplay display;
    display.ShowMessageDialog = [](void*, const char* templateName, const char*) { shownTemplate = templateName; };
    shownTemplate.clear();
    sample s(page.Page(), -1, nullptr);
    {
        // The display is registered for this block alone and is declared outside it, so it
        // outlives its registration. The strict case below runs without it.
        ScopedHook<RegisterErrorDisplay, GetErrorDisplay> scopedDisplay(display);
        s.SetFromText("1975 1985", 0, true);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(s.included, 6);
        EXPECT_EQ(shownTemplate, "");
        s.SetFromText("1975 1985", 1, true);
        EXPECT_EQ(shownTemplate, "MSG_EXCLAMATIONBIG");
    }
    s.SetFromText("1975 1985", 2, true);
    EXPECT_EQ(ErrorCode(), 59);
    ClearError();
}

TEST(SampleText, OffsetsOnAnUndatedPageOfTenObservations) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyUndated, "1", 10));
    // On ten observations @FIRST+2 is index 2 and @LAST-2 is 9 - 2 = 7. Plain numbers count from
    // 1, so "3 8" means the same range. Spaces around the sign and the case of the keywords make
    // no difference.
    for (const char* text : {"@FIRST+2 @LAST-2", "@FIRST + 2 @LAST-2", "@first +2 @last -2", "3 8"}) {
        sample s(page.Page(), -1, nullptr);
        s.SetFromText(text, 0, true);
        EXPECT_EQ(ErrorCode(), 0) << text;
        EXPECT_EQ(s.first, 2) << text;
        EXPECT_EQ(s.last, 7) << text;
        EXPECT_EQ(s.included, 6) << text;
    }
}

// The pair table holds 100 pairs; a text with more is refused whole.
TEST(SampleText, MoreThanAHundredPairsAreRefused) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyUndated, "1", 400));
    std::string pairs;
    // Pair p covers 3p + 1 and 3p + 2 and skips the next observation, so no two pairs touch. The
    // last pair, p = 99, ends at 299, well inside the page, and a hundred pairs include 200
    // observations.
    for (int p = 0; p < 100; ++p) pairs += std::to_string(3 * p + 1) + " " + std::to_string(3 * p + 2) + " ";
    sample s(page.Page(), -1, nullptr);
    s.SetFromText(pairs.c_str(), 0, true);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(s.included, 200);
    // This pair lies on the page and after the others, so the number of pairs is the one thing
    // left to refuse. The count of 200 afterwards shows that the earlier sample was kept.
    pairs += "350 351";
    s.SetFromText(pairs.c_str(), 0, true);
    EXPECT_EQ(ErrorCode(), 1054);
    ClearError();
    EXPECT_EQ(s.included, 200);
}

TEST(SampleText, MonthlyPeriodsAtStartAndEnd) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyMonthly, "1990M01", 120));
    sample s(page.Page(), -1, nullptr);
    // A bare year means its first month as a start and its last month as an end: 5 x 12 = 60, and
    // 60 + 11 = 71.
    s.SetFromText("1995 1995", 0, true);
    EXPECT_EQ(s.first, 60);
    EXPECT_EQ(s.last, 71);
    // Two spellings of a month in one pair: July 1991 is 12 + 6 = 18 and September is 12 + 8 = 20.
    s.SetFromText("1991M07 1991:9", 0, true);
    EXPECT_EQ(s.first, 18);
    EXPECT_EQ(s.last, 20);
}

// A dashed date is one date, not a year with an offset of -7-4.
TEST(SampleText, UnquotedDashedDateReadsAsTheDate) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyDaily7, "7/1/2001", 31));
    sample s(page.Page(), -1, nullptr);
    // The page starts on 1 July, so the fourth is index 3 and the tenth is index 9.
    s.SetFromText("2001-07-04 2001-07-10", 0, true);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(s.first, 3);
    EXPECT_EQ(s.last, 9);
    // Quotes are optional, and a sign after the complete date is still an offset: 3 + 2 = 5.
    s.SetFromText("\"2001-07-04\" 2001-07-04+2", 0, true);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(s.first, 3);
    EXPECT_EQ(s.last, 5);
    s.SetFromText("2001-13-45 2001-07-10", 0, true);
    EXPECT_EQ(ErrorCode(), 1054);
    ClearError();
}

TEST(SampleText, ExpandedAndStoredText) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyAnnual, "1980", 21));
    // The stored text keeps what was asked for, with keywords in capitals and two spaces between
    // pairs. The expanded text shows what it came to on this page: 1975 becomes 1980, where the
    // page starts, and @LAST-1 becomes 1999.
    struct Row {
        const char* text;
        const char* stored;
        const char* expanded;
    } rows[] = {
        {"@all", "@ALL", "1980 2000"},
        {"@FIRST+2 @LAST", "@FIRST+2 @LAST", "1982 2000"},
        {"1975 1985 1990 @last-1", "1975 1985  1990 @LAST-1", "1980 1985 1990 1999"},
        {"@first + 2 @last", "@FIRST + 2 @LAST", "1982 2000"},
    };
    for (const Row& row : rows) {
        sample s(page.Page(), -1, nullptr);
        s.SetFromText(row.text, 0, true);
        ASSERT_EQ(ErrorCode(), 0) << row.text;
        EXPECT_STREQ(s.GetText(false).c_str(), row.stored) << row.text;
        EXPECT_STREQ(s.GetText(true).c_str(), row.expanded) << row.text;
        // Addresses are compared, not contents, so GetText has to return a reference to one string
        // that it keeps.
        EXPECT_EQ(&s.GetText(true), &s.GetText(true)) << "the expansion is cached";
    }
}

TEST(SampleText, DisplayFormShapesDatesAndTheCondition) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyQuarterly, "1990Q1", 40));
    sample s(page.Page(), -1, nullptr);
    // The first argument chooses the case of the condition, lower for true and upper for false.
    // Quarters written with a colon or a dot both come out in the Q form.
    EXPECT_STREQ(s.FormatText(true, "1990:1 1995:4 IF X>0", false).c_str(), "1990Q1 1995Q4 if x>0");
    EXPECT_STREQ(s.FormatText(false, "1990Q1 1995.4 IF x>0", false).c_str(), "1990Q1 1995Q4 IF X>0");
    EXPECT_STREQ(s.FormatText(false, "@FIRST+4 @LAST-4", false).c_str(), "@FIRST+4 @LAST-4");
    s.SetFromText("@FIRST+4 @LAST-4", 0, true);
    // An empty text stands for the sample's own, and true as the last argument expands its
    // keywords. Of 40 quarters, @FIRST+4 is index 4, 1991Q1, and @LAST-4 is 39 - 4 = 35, 1998Q4.
    EXPECT_STREQ(s.FormatText(false, "", true).c_str(), "1991Q1 1998Q4");
}

TEST(SampleText, ConditionsThroughTheCompiler) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyAnnual, "1980", 21));
    // X is positive on even observations and NA on observation 4.
    auto x = [](int obs) { return obs == 4 ? NA : (obs % 2 == 0 ? 1.0 : 0.0); };
    auto y = [](int obs) { return obs < 15 ? 1.0 : 0.0; };
    // The third entry is spelled exactly as the joined text further down, brackets included. Its
    // function refers to x and y, which are declared first and so outlive it.
    FakeConditions conditions({{"X>0", x},
                               {"Y>0", y},
                               {"(X>0) AND (Y>0)", [&](int obs) { return x(obs) == 1.0 && y(obs) == 1.0 ? 1.0 : 0.0; }}});
    sample viaAll(page.Page(), -1, nullptr), viaIf(page.Page(), -1, nullptr);
    viaAll.SetFromText("@ALL IF X>0", 0, true);
    // A condition without a pair applies to the whole page, as @ALL does.
    viaIf.SetFromText("if X>0", 0, true);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(viaAll.Equals(viaIf));
    EXPECT_EQ(viaAll.included, 10);  // 0, 2, ... 20 without 4
    EXPECT_EQ(viaAll.Mask()[4], 0);
    EXPECT_STREQ(viaAll.text.c_str(), "@ALL IF X>0");
    EXPECT_STREQ(viaAll.GetText(true).c_str(), "1980 2000 IF X>0");

    sample mys(page.Page(), -1, nullptr);
    mys.SetFromText("1990 2000 IF X>0", 0, true);
    // The sample has to be given its name before another text can refer to it; the lookup of "mys"
    // below shows that case does not matter.
    page.Name(&mys, "MYS");
    sample joined(page.Page(), -1, nullptr);
    // The name is replaced by the pairs and condition of that sample, and both conditions are put
    // in brackets before they are joined with AND. Of the even observations 10 to 20, those below
    // 15 remain: 10, 12 and 14.
    joined.SetFromText("MYS IF Y>0", 0, true);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(joined.text.c_str(), "1990 2000 IF (X>0) AND (Y>0)");
    EXPECT_EQ(joined.first, 10);
    EXPECT_EQ(joined.last, 14);
    EXPECT_EQ(joined.included, 3);
    sample named(page.Page(), -1, nullptr);
    named.SetFromText("mys", 0, true);
    EXPECT_TRUE(named.Equals(mys));

    sample offset(page.Page(), -1, nullptr);
    // An offset may be a name as well as a number. N counts as 3 here, giving 0 + 3 and 20 - 3.
    offset.SetFromText("@FIRST+N @LAST-N", 0, true);
    EXPECT_EQ(offset.first, 3);
    EXPECT_EQ(offset.last, 17);

    sample missing(page.Page(), -1, nullptr);
    // ApplyDefinition does not bring back an earlier sample: a failed condition leaves nothing
    // included, although its dates are good.
    missing.ApplyDefinition("1990 1995 IF NOSUCH>0", 0);
    EXPECT_EQ(ErrorCode(), 1054);
    ClearError();
    EXPECT_EQ(missing.included, 0);
}

TEST(SampleText, CurrentSampleChangeIsRecorded) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyAnnual, "1980", 21));
    // A reference to the workfile's own sample, not a copy, so setting its text is a change to the
    // workfile. The counter is set to 0 next so that the 1 below comes from SetFromText.
    sample& s = *page.Workfile().pageSample;
    page.Workfile().changed = 0;
    s.SetFromText("1990 1995", 0, true);
    EXPECT_EQ(page.Workfile().changed, 1);
    sample fromText(page.Page(), "1985 1986");
    EXPECT_EQ(fromText.included, 2);
    // Spaces at both ends are dropped, and true gives the condition in lower case.
    EXPECT_STREQ(FormatSampleTextForDisplay(" 1990 1995 IF X>0 ", true).c_str(), "1990 1995 if x>0");
    // The empty text shows the current page's sample; without a current
    // page there is no sample to show.
    EXPECT_STREQ(FormatSampleTextForDisplay("", true).c_str(), "1990 1995");
    // Takes away the current page until the end of the test, so it has to come after the checks
    // that need one.
    CurrentPageScope none(nullptr);
    EXPECT_STREQ(FormatSampleTextForDisplay("", true).c_str(), "");
}

}  // namespace

namespace {

TEST(SampleText, DatesWrittenUnderTheOtherDayOrderAreRewritten) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyDaily7, "1/1/1990", 400));
    sample s(page.Page(), -1, nullptr);
    struct Row {
        const char* stored;  // written day first
        const char* rewritten;
    } rows[] = {
        {"1/2/1990 3/2/1990", "02/01/1990 02/03/1990"},
        {"1/2/1990+1 @LAST", "02/01/1990+1 @LAST"},
        {"1990-02-01 1990-03-01 IF X>0", "1990-02-01 1990-03-01 IF X>0"},
        {"@ALL", "@ALL"},
    };
    for (const Row& row : rows) EXPECT_STREQ(s.NormalizeText(row.stored).c_str(), row.rewritten) << row.stored;
}

TEST(PlainRange, DatesByStyle) {
    vsample quarterly;
    quarterly.InitCalendar(kFrequencyQuarterly, "1990Q1", 0);
    vsample daily;
    daily.InitCalendar(kFrequencyDaily7, "7/4/2001", 0);
    // Observation 0 in several styles. The quarterly range can shorten its year, as in 90:1, show
    // the year alone, or name the first month of the quarter. The daily range shows 4 July with
    // the day first when dayFirst is set.
    struct Row {
        const vsample* range;
        int style, separatorMode;
        bool dayFirst;
        const char* text;
    } rows[] = {
        {&quarterly, 0, 0, false, "1990Q1"}, {&quarterly, 1, 1, false, "90:1"},
        {&quarterly, 2, 0, false, "1990"},   {&quarterly, 6, 2, false, "1990M01"},
        {&daily, 0, 0, false, "7/04/2001"},  {&daily, 9, 0, true, "4/07/01"},
        {&daily, 10, 0, false, "7/04"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(row.range->FormatObsDateByStyle(0, row.style, row.separatorMode, row.dayFirst).c_str(), row.text)
            << row.style;
}

}  // namespace
