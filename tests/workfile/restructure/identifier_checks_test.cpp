// The checks of identifier series before they structure a page: the list,
// the date's missing, invalid, integer and implausible values, nesting,
// uniqueness with CELLID, and the gaps a frequency leaves.
#include <string>

#include "data/series/alpha_series.h"
#include "restructure_fixture.h"

namespace restructuretest {
namespace {

// The first of each month from January 2000 on as day numbers; Python 3:
// [date(2000 + m // 12, m % 12 + 1, 1).toordinal() - 1 for m in range(30)]
double MonthStart(int m) {
    static const double kStarts[] = {730119, 730150, 730179, 730210, 730240, 730271, 730301, 730332, 730363, 730393,
                                     730424, 730454, 730485, 730516, 730544, 730575, 730605, 730636, 730666, 730697,
                                     730728, 730758, 730789, 730819, 730850, 730881, 730909, 730940, 730970, 731001};
    // Takes months 0 to 29, counted from January 2000, with no range check: MonthStart(14) is 1
    // March 2001, 730544.
    return kStarts[m];
}

using IdentifierTest = RestructureTest;

TEST_F(IdentifierTest, ListErrors) {
    struct Case {
        const char* arguments;
        int error;
    };
    const Case cases[] = {
        // YEAR FIRM YEAR collapses to YEAR FIRM: the date is not innermost.
        {"year firm @date(year)", kErrorDateNotInner},
        {"id1 id2 id3 id4 id5 id6 id7 id8 id9", kErrorTooManyIdentifiers},
        {"firm(-1) @date(year)", kErrorIdentifierLag},
        // Texts that read as no dates, alone or as a part beside a number.
        {"@date(name)", kErrorDateSpecification},
        {"@date(name, firm)", kErrorDateSpecification},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Page(4);
        Column("FIRM", {1, 1, 2, 2});
        Column("YEAR", {Year(2001), Year(2002), Year(2001), Year(2002)});
        // Nine identifiers are one more than a page can hold. Their equal values don't matter,
        // since the case expects the error about their number.
        for (const char* name : {"ID1", "ID2", "ID3", "ID4", "ID5", "ID6", "ID7", "ID8", "ID9"}) Column(name, {1, 2, 3, 4});
        auto* name = new seriesAlpha(10);
        ASSERT_EQ(name->Rename("NAME", 1, 1), 1);
        EXPECT_EQ(Run(c.arguments), 0);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
        // A refused list must leave the page without identifiers, whichever check turned it down.
        EXPECT_FALSE(Active()->structure->hasIds);
        // Each case gets a fresh workfile by running the fixture's steps by hand. The round ends
        // with SetUp, so the TearDown that the framework runs after the test has its counterpart.
        TearDown();
        SetUp();
    }
}

TEST_F(IdentifierTest, MissingAndInvalidDatesAskOrFailInAProgram) {
    // 3 NA and 2 values that are no dates among 10.
    auto fill = [this] {
        Page(10);
        // The NAs are at 0, 4 and 8, and the values that are no dates at 2 and 6. X numbers the
        // rows, so it shows which ones survive: 2, 4, 6, 8 and 10.
        Column("DT", {NA, MonthStart(0), -5, MonthStart(1), NA, MonthStart(2), 1e9, MonthStart(3), NA, MonthStart(4)});
        Column("X", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    };
    fill();
    // Declining ends the command with the silent error, and all 10 observations stay.
    answer = 7;
    EXPECT_EQ(Run("@date(dt)"), 0);
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    ClearError();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Date series has 3 NA's and 2 invalid dates.\n\nRemove these observations and continue?");
    EXPECT_EQ(Active()->obsCount, 10);

    struct Case {
        bool dropNA, dropBad;
        int error;
    };
    // The NAs are checked before the invalid dates: with neither option the NA error comes first,
    // and dropping only the NAs brings up the invalid ones. Both options together let the command
    // through.
    const Case cases[] = {{false, false, kErrorDateIndexNA}, {true, false, kErrorDateIndexInvalid}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropNA + 2 * c.dropBad);
        TearDown();
        SetUp();
        fill();
        // In a program the options of the request take the place of the answer.
        inProgram = true;
        PageStructRequest request;
        request.dropNA = c.dropNA;
        request.dropBad = c.dropBad;
        EXPECT_EQ(Run("@date(dt)", request), c.error ? 0 : 1);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
        // Removal is all or nothing: with dropNA alone the command fails on the invalid dates, and
        // the 3 NA observations are still on the page. Only success leaves 10 - 3 - 2 = 5.
        EXPECT_EQ(Active()->obsCount, c.error ? 10 : 5);
    }
    // The five months left are consecutive: a regular monthly page.
    EXPECT_EQ(Values("X"), (std::vector<double>{2, 4, 6, 8, 10}));
    EXPECT_EQ(Active()->GetFrequency(), kFrequencyMonthly);
}

TEST_F(IdentifierTest, IntegerValuesAreRecodedAsIntegerDates) {
    Page(6);
    Column("T", {3, 1, 2, 6, 5, 4});
    ASSERT_EQ(Run("@date(t)"), 1) << ErrorCode();
    ASSERT_FALSE(questions.empty());
    EXPECT_EQ(questions[0],
              "Date series appears to be a set of integers.\n\n Would you like to recode this as an integer date "
              "series?");
    // Integer dates: day -1 and the integer in the millisecond field.
    std::vector<double> t = Values("T");
    // T was entered as 3, 1, 2, 6, 5, 4. Finding 1 to 6 in sequence shows that the observations
    // were sorted by the new dates as well as recoded.
    for (size_t i = 0; i < t.size(); ++i) {
        DateValue date;
        ASSERT_TRUE(date.FromNumber(t[i]));
        EXPECT_EQ(date.day, -1);
        EXPECT_EQ(date.ms, static_cast<int>(i) + 1);
    }
    EXPECT_TRUE(Active()->structure->hasIds);
}

TEST_F(IdentifierTest, DatesFarFromTheCommonRangeAreQuestioned) {
    // 1 January and 1 June 1500; Python 3: date(1500, 1, 1).toordinal() - 1
    Page(2);
    Column("DT", {547498, 547649});
    answer = 7;
    EXPECT_EQ(Run("@date(dt)"), 0);
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    ClearError();
    ASSERT_EQ(questions.size(), 1u);
    // rfind from position 0 can match only at the start, so this is a prefix test. The message is
    // checked in pieces, which leaves the day and month format of the dates open.
    EXPECT_EQ(questions[0].rfind("Date series ranges from ", 0), 0u) << questions[0];
    EXPECT_NE(questions[0].find("1500 to "), std::string::npos) << questions[0];
    EXPECT_NE(questions[0].find(".\n\nAre you sure this is a valid date series?"), std::string::npos);
    // Dates of 2000 ask nothing.
    TearDown();
    SetUp();
    Page(2);
    Column("DT", {MonthStart(0), MonthStart(2)});
    ASSERT_EQ(Run("@date(dt)"), 1) << ErrorCode();
    EXPECT_TRUE(questions.empty());
}

TEST_F(IdentifierTest, DatesAreReadFromTheirPartsOrTheirTexts) {
    // Expected orders from pandas 1.5:
    //   df = pd.DataFrame({"yr": yr, "qtr": qtr, "x": x})
    //   df.assign(p=pd.PeriodIndex(year=df.yr, quarter=df.qtr, freq="Q")).sort_values("p", kind="stable").x
    //   pd.Series(x, index=pd.to_datetime(texts)).sort_index()
    struct Case {
        const char* name;
        const char* arguments;
        std::vector<double> yr, qtr;
        std::vector<const char*> texts;
        std::vector<double> x;  // the page's order afterwards
        bool regular;           // no gaps: a regular page, its DATEID gone
        int frequency;
        const char* first;
    };
    // In the first case the rows are 2001Q1, 2000Q4, 2000Q3 and 2001Q2, so by date they read 3, 2,
    // 1, 4 with no quarter missing. The second runs from 2000Q1 to 2001Q3 without 2000Q4, and that
    // one gap keeps the identifiers.
    const Case cases[] = {
        {"year and quarter, no gaps", "@date(yr, qtr)", {2001, 2000, 2000, 2001}, {1, 4, 3, 2}, {}, {3, 2, 1, 4},
         true, kFrequencyQuarterly, "2000Q3"},
        {"year and quarter, 2000Q4 missing", "@date(yr, qtr)", {2001, 2000, 2000, 2001, 2000, 2001},
         {2, 1, 2, 1, 3, 3}, {}, {2, 3, 5, 4, 1, 6}, false, kFrequencyQuarterly, "2000Q1"},
        {"texts", "@date(day)", {}, {}, {"2000-03-01", "2000-01-01", "2000-02-01"}, {2, 3, 1}, true,
         kFrequencyMonthly, "2000M01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.x.size());
        Page(n);
        // An empty yr marks a case that gives its dates as texts. The page size comes from x, so
        // yr and qtr, or texts, need as many entries as x.
        if (!c.yr.empty()) {
            Column("YR", c.yr);
            Column("QTR", c.qtr);
        } else {
            auto* day = new seriesAlpha(12);
            ASSERT_EQ(day->Rename("DAY", 1, 1), 1);
            for (int i = 0; i < n; ++i) day->SetText(i, c.texts[static_cast<size_t>(i)], 1);
        }
        std::vector<double> x;
        for (int i = 1; i <= n; ++i) x.push_back(i);
        Column("X", x);
        ASSERT_EQ(Run(c.arguments), 1) << ErrorCode();
        EXPECT_EQ(Values("X"), c.x);
        const WFStructure& s = *Active()->structure;
        // A regular page is described by its calendar alone, so neither identifiers nor the DATEID
        // series remain. With a gap both must stay, since the dates can't be counted off from the
        // first one.
        EXPECT_EQ(s.hasIds == 0, c.regular);
        EXPECT_EQ(Active()->FindObject("DATEID", 0, false) == nullptr, c.regular);
        // The lookup of a missing DATEID is expected for regular pages, so any error it left is
        // dropped before the next case.
        ClearError();
        EXPECT_EQ(DateUnitToFrequency(s.calendar.unit), c.frequency);
        EXPECT_EQ(Active()->FormatObsLabel(0), c.first);
        TearDown();
        SetUp();
    }
}

TEST_F(IdentifierTest, AnAlphaSeriesTakenAsItIsIsNoDate) {
    // PAGESTRUCT first tries to read texts as dates (error 1088 when they
    // do not read); a caller that names its date series as it is meets the
    // alphanumeric one here.
    Page(2);
    auto* name = new seriesAlpha(10);
    ASSERT_EQ(name->Rename("NAME", 1, 1), 1);
    name->SetText(0, "a", 1);
    name->SetText(1, "b", 1);
    IdentifierRequest request;
    request.dateText = "name";
    // With resolveDate off the name is taken as the date series itself, which brings the test to
    // the alphanumeric check instead of the date reading before it.
    request.resolveDate = false;
    EXPECT_EQ(SetIdentifierStructure(nullptr, request), 0);
    EXPECT_EQ(ErrorCode(), kErrorAlphaDate);
    ClearError();
    EXPECT_FALSE(Active()->structure->hasIds);
}

TEST_F(IdentifierTest, TextIdentifiersMakeCrossSectionsByTheirTexts) {
    Page(4);
    auto* name = new seriesAlpha(10);
    ASSERT_EQ(name->Rename("NAME", 1, 1), 1);
    // The texts are entered against their sort order, "b" for rows 0 and 1 and "a" for rows 2 and
    // 3, so the move of the sections shows in X.
    for (int i = 0; i < 4; ++i) name->SetText(i, i < 2 ? "b" : "a", 1);
    Column("T", {1, 2, 1, 2});
    Column("X", {1, 2, 3, 4});
    ASSERT_EQ(Run("name t"), 1) << ErrorCode();
    const WFStructure& s = *Active()->structure;
    ASSERT_TRUE(s.hasIds && s.ids);
    EXPECT_EQ(s.ids->crossCount, 2);
    // Dimensions are numbered from the innermost identifier: 0 is T and 1 is NAME, with its two
    // texts.
    EXPECT_EQ(s.ids->categoryCount[1], 2);
    EXPECT_EQ(Values("X"), (std::vector<double>{3, 4, 1, 2}));  // "a" before "b"
}

TEST_F(IdentifierTest, AnIdentifierDeterminedByAnotherIsNested) {
    Page(6);
    Column("FIRM", {1, 1, 2, 2, 3, 3});
    // Each firm has one industry (1 and 2 have 10, 3 has 20), so INDUSTRY splits nothing that FIRM
    // has not split already. The reverse does not hold, as industry 10 has two firms, and the
    // message has to name the two in this direction.
    Column("INDUSTRY", {10, 10, 10, 10, 20, 20});
    Column("T", {1, 2, 1, 2, 1, 2});
    EXPECT_EQ(Run("firm industry t"), 0);
    EXPECT_EQ(ErrorCode(), kErrorIllegalPanel);
    EXPECT_STREQ(CurrentError().detail.c_str(), "INDUSTRY is nested within FIRM");
    ClearError();
}

TEST_F(IdentifierTest, DuplicatesGetACellIdentifier) {
    auto fill = [this] {
        Page(4);
        Column("FIRM", {1, 1, 2, 1});
        // Rows 0 and 3 are both firm 1 in 2001, the one duplicate. Sorted, the page reads firm 1
        // with 2001, 2001 and 2002, then firm 2 with 2001, which gives the CELLID values 1, 2, 1,
        // 1.
        Column("YEAR", {Year(2001), Year(2002), Year(2001), Year(2001)});
    };
    fill();
    ASSERT_EQ(Run("firm @date(year)"), 1) << ErrorCode();
    // Both questions have to be accepted in turn: first making the series, then the panel that
    // comes of it.
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0],
              "Indicies do not uniquely identify observations.\n1 duplicate date(s) found.\n\nCreate CELLID series "
              "to identify observations?");
    EXPECT_EQ(questions[1],
              "Adding CELLID as the inner index will create a 3 dimension unbalanced undated panel.\n\nAre you sure "
              "you wish to continue?");
    // Firm 1's two observations of 2001 (first and last on the page) are
    // 1 and 2, in page order.
    EXPECT_EQ(Values("CELLID"), (std::vector<double>{1, 2, 1, 1}));
    const WFStructure& s = *Active()->structure;
    EXPECT_TRUE(s.hasIds);
    // CELLID takes the date's place as the innermost identifier, so the page has three dimensions,
    // firm, year and CELLID, and no longer counts as dated.
    EXPECT_FALSE(s.datedById);
    EXPECT_EQ(s.ids->dimCount, 3);

    TearDown();
    SetUp();
    fill();
    inProgram = true;
    EXPECT_EQ(Run("firm @date(year)"), 0);
    EXPECT_EQ(ErrorCode(), kErrorIndicesNotUnique);
    ClearError();
    // The refusal in a program must not leave a CELLID behind. The next run uses the same page and
    // gets through only because createId gives the consent in advance.
    EXPECT_EQ(Active()->FindObject("CELLID", 0, false), nullptr);
    PageStructRequest create;
    create.createId = true;
    EXPECT_EQ(Run("firm @date(year)", create), 1) << ErrorCode();
    EXPECT_NE(Active()->FindObject("CELLID", 0, false), nullptr);
}

TEST_F(IdentifierTest, GapsOfAFrequencyAreQuestionedOnlyWhenTheyOutnumberTheObservations) {
    struct Case {
        int span;
        bool asked;
    };
    // 10 observations over 30 months leave 20 gaps; over 15 months, 5.
    for (const Case& c : {Case{30, true}, Case{15, false}}) {
        SCOPED_TRACE(c.span);
        Page(10);
        std::vector<double> dates;
        for (int i = 0; i < 9; ++i) dates.push_back(MonthStart(i));
        // Nine months in a row and one last date at the end of the span, month 29 or 14. The span
        // must be above 9, or the last date would repeat one of the first nine.
        dates.push_back(MonthStart(c.span - 1));
        Column("DT", dates);
        // Declining serves both cases: it stops the command where the question is due, and where
        // none is due an unexpected question would make Run return 0 instead of 1.
        answer = 7;
        PageStructRequest monthly;
        // Gaps are counted against the frequency requested here: 30 months less 10 observations
        // are 20 gaps, more than the observations, while 15 less 10 are only 5.
        monthly.frequencyText = "M";
        EXPECT_EQ(Run("@date(dt)", monthly), c.asked ? 0 : 1);
        if (c.asked) {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions[0], "There are 20 gaps in the data when the selected frequency is applied.\n\nContinue?");
        } else {
            EXPECT_TRUE(questions.empty());
        }
        ClearError();
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace restructuretest
