// Creating workfiles and pages: the calendar of every frequency, the day
// numbers of the dates, balanced panels, the creation words, and the
// errors that leave the current page as it was.
#include <string>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "page_fixture.h"

namespace {

struct FrequencyCase {
    int frequency;
    const char* start;
    const char* end;
    int count;
    const char* firstLabel;
    const char* lastLabel;
};

// Counts from Python 3:
//   A, S, Q, M: whole periods between the two dates;
//   W: (date(2001,12,31) - date(2001,1,1)).days // 7 + 1 = 53 (weeks from
//      Monday 1 January 2001, the calendar's week start);
//   D5: numpy.busday_count('2001-01-01', '2002-01-01') = 261;
//   D7: (date(2001,12,31) - date(2001,1,1)).days + 1 = 365;
//   labels of W, D5, D7: date.strftime('%m/%d/%Y');
//   D5 ending on Saturday 10 January 2026:
//      numpy.busday_count('2026-01-05', '2026-01-10') = 5, last Friday 9.
const FrequencyCase kFrequencies[] = {
    {kFrequencyAnnual, "1990", "2000", 11, "1990", "2000"},
    {kFrequencySemiannual, "1990S1", "2000S2", 22, "1990S1", "2000S2"},
    {kFrequencyQuarterly, "1990Q1", "1999Q4", 40, "1990Q1", "1999Q4"},
    {kFrequencyMonthly, "1990M01", "1999M12", 120, "1990M01", "1999M12"},
    {kFrequencyWeekly, "1/1/2001", "12/31/2001", 53, "01/01/2001", "12/31/2001"},
    {kFrequencyDaily5, "1/1/2001", "12/31/2001", 261, "01/01/2001", "12/31/2001"},
    {kFrequencyDaily7, "1/1/2001", "12/31/2001", 365, "01/01/2001", "12/31/2001"},
    {kFrequencyDaily5, "1/5/2026", "1/10/2026", 5, "01/05/2026", "01/09/2026"},
    {kFrequencyUndated, "1", "100", 100, "1", "100"},
    // An end that names a longer period ends with its last period.
    {kFrequencyQuarterly, "2000", "2001", 8, "2000Q1", "2001Q4"},
    {kFrequencyMonthly, "2000Q1", "2000Q2", 6, "2000M01", "2000M06"},
    {kFrequencyQuarterly, "9999Q1", "9999", 4, "9999Q1", "9999Q4"},
};

TEST_F(WorkfileTest, EveryFrequencyMakesThePagesOfItsCalendar) {
    for (const FrequencyCase& c : kFrequencies) {
        SCOPED_TRACE(std::string(FrequencyName(c.frequency)) + " " + c.start + " " + c.end);
        NewWorkfile(c.frequency, c.start, c.end);
        workfile* page = Active();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->ObservationCount(), c.count);
        EXPECT_EQ(page->pageSample->count, c.count);
        EXPECT_EQ(page->GetFrequency(), c.frequency);
        EXPECT_EQ(page->FormatObsLabel(0), c.firstLabel);
        EXPECT_EQ(page->FormatObsLabel(c.count - 1), c.lastLabel);
        EXPECT_FALSE(page->structure->HasIdentifiers());
    }
}

TEST_F(WorkfileTest, DayNumbersAreThoseOfTheProlepticCalendar) {
    // Python 3: date(y, m, d).toordinal() - 1
    struct DayCase {
        const char* text;
        double day;
    };
    const DayCase kDays[] = {
        {"1/1/0001", 0},          {"7/4/1776", 648490},   {"3/1/1900", 693654},  {"1/1/1990", 726467},
        {"2/29/2000", 730178},    {"12/15/2026", 739964}, {"12/31/9999", 3652058},
    };
    for (const DayCase& c : kDays) {
        SCOPED_TRACE(c.text);
        NewWorkfile(kFrequencyDaily7, c.text, c.text);
        workfile* page = Active();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetObservationDate(0, false), c.day);
        // The end of the day is its last millisecond (the last day has
        // no day after it to count back from).
        if (c.day < 3652058) {
            EXPECT_NEAR(page->GetObservationDate(0, true), c.day + 1 - 1.0 / 86400000, 1e-9);
        }
    }
}

TEST_F(WorkfileTest, CrossSectionsMakeABalancedDatedPanel) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000", 3);
    workfile* page = Active();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ObservationCount(), 33);
    const WFStructure& s = *page->structure;
    EXPECT_TRUE(s.HasIdentifiers());
    EXPECT_TRUE(s.HasDatedIdentifiers());
    EXPECT_EQ(s.CrossSectionCount(), 3);
    EXPECT_EQ(s.GetRangeText(), "1990 2000 x 3");
    EXPECT_EQ(s.ids->crossEnds, (std::vector<int>{10, 21, 32}));
    EXPECT_EQ(s.ids->regularWithin, 1);
    // The identifiers are page series, the date as its dimension 0.
    nobject* dateId = page->FindObject("DATEID", kTypeSeries, false);
    nobject* crossId = page->FindObject("CROSSID", kTypeSeries, false);
    ASSERT_NE(dateId, nullptr);
    ASSERT_NE(crossId, nullptr);
    EXPECT_EQ(s.ids->idSeries[0], dateId);
    EXPECT_EQ(s.ids->idSeries[1], crossId);
    // The second cross-section starts again in 1990 (Python 3:
    // date(1990, 1, 1).toordinal() - 1 = 726467).
    EXPECT_EQ(page->GetObservationDate(11, false), 726467);
    EXPECT_EQ(s.GetObsLabel(12, false), "2 - 1991");
    EXPECT_EQ(s.GetCrossSectionLabel(2), "3");
    // The page sample covers the whole panel.
    EXPECT_EQ(page->pageSample->count, 33);
    EXPECT_EQ(page->pageSample->included, 33);
}

TEST_F(WorkfileTest, CreationWordsNameFrequencyRangeAndWorkfile) {
    struct WordsCase {
        const char* words;
        int count;
        int frequency;
        const char* firstLabel;
        const char* workfileName;
    };
    const WordsCase kWords[] = {
        {"A 1990 2000", 11, kFrequencyAnnual, "1990", "UNTITLED"},
        {"MYWF Q 1990Q1 1999Q4", 40, kFrequencyQuarterly, "1990Q1", "MYWF"},
        {"U 100", 100, kFrequencyUndated, "1", "UNTITLED"},
        // 5 is the start here, not the five-day week.
        {"U 5 20", 16, kFrequencyUndated, "5", "UNTITLED"},
        {"A 1990 2000 3", 33, kFrequencyAnnual, "1 - 1990", "UNTITLED"},
    };
    for (const WordsCase& c : kWords) {
        SCOPED_TRACE(c.words);
        ASSERT_EQ(CreateWorkfileCommand(nullptr, c.words, nullptr, nullptr), 1) << ErrorCode();
        workfile* page = Active();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->ObservationCount(), c.count);
        EXPECT_EQ(page->GetFrequency(), c.frequency);
        EXPECT_EQ(page->FormatObsLabel(0), c.firstLabel);
        EXPECT_STREQ(GetCurrentWorkbook()->GetWorkfileName(), c.workfileName);
    }
}

TEST_F(WorkfileTest, BadCreationLeavesTheCurrentPageAndItsSample) {
    workbook* before = NewWorkfile(kFrequencyAnnual, "1980", "1990");
    sample* sampleBefore = Active()->pageSample;
    struct BadCase {
        const char* words;
        int code;
        const char* detail;
    };
    const BadCase kBad[] = {
        {"A 2000 1990", kErrorRange, ": End date '1990' is before start date '2000'"},
        {"X 1990 2000", kErrorIncompleteInBatch, ""},
        {"A 1990", kErrorIncompleteInBatch, ""},
        {"A 19x0 2000", kErrorIllegalDate, "19x0"},
        {"Q 1990Q1 1990Q9", kErrorIllegalDate, "1990Q9"},
    };
    for (const BadCase& c : kBad) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(CreateWorkfileCommand(nullptr, c.words, nullptr, nullptr), 0);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
        ClearError();
        EXPECT_EQ(GetCurrentWorkfile(), before);
        EXPECT_EQ(Active()->pageSample, sampleBefore);
        EXPECT_EQ(Active()->ObservationCount(), 11);
        EXPECT_EQ(OpenWorkbookCount(), 1);
    }
}

TEST_F(WorkfileTest, TheCreationOptionsNameTheWorkfileAndThePage) {
    OptionList named;
    named.Add("WF=macro");
    named.Add("PAGE= first ");
    ASSERT_EQ(PageCreateCommand(nullptr, named, "Q 1990Q1 1990Q4"), 1) << ErrorCode();
    auto* book = static_cast<workbook*>(GetCurrentWorkfile());
    // Named as its file will be, without the extension of the file.
    EXPECT_STREQ(book->GetWorkfileName(), "MACRO");
    EXPECT_STREQ(Active()->GetNameChars(), "first");  // trimmed, as typed
    // A page of the workbook; pages from identifiers are not built yet.
    OptionList none;
    ASSERT_EQ(PageCreateCommand(book, none, "A 2001 2003"), 1) << ErrorCode();
    EXPECT_EQ(book->PageCount(), 2);
    EXPECT_EQ(Active()->ObservationCount(), 3);
    OptionList byId;
    byId.Add("ID");
    EXPECT_EQ(PageCreateCommand(book, byId, "FIRM"), 0);
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    ClearError();
    // A name of 256 characters is too long; "?" with no dialog to ask is
    // the incomplete command of a program.
    OptionList tooLong;
    tooLong.Add(("WF=" + std::string(256, 'W')).c_str());
    EXPECT_EQ(PageCreateCommand(nullptr, tooLong, "A 1990 2000"), 0);
    EXPECT_EQ(ErrorCode(), kErrorWorkfileNameTooLong);
    ClearError();
    OptionList ask;
    ask.Add("?");
    EXPECT_EQ(PageCreateCommand(nullptr, ask, "A 1990 2000"), 0);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
    EXPECT_EQ(OpenWorkbookCount(), 1);
}

TEST_F(WorkfileTest, UndatedPageOfACountIsMarkedSo) {
    CreateUndatedPage(nullptr, 7, "ROWS", nullptr);
    ASSERT_FALSE(ErrorPending());
    workfile* page = Active();
    EXPECT_EQ(page->ObservationCount(), 7);
    EXPECT_EQ(page->structure->madeFromCount, 1);
    EXPECT_STREQ(page->GetNameChars(), "ROWS");
    EXPECT_EQ(page->FormatObsLabel(6), "7");
}

}  // namespace
