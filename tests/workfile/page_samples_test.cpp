// Samples on a real dated panel page: firm A from 1990 to 1994 and firm B
// from 1992 to 1995, indexed by a firm and a year identifier. Lags stay in
// their cross-section, spans follow the dates, and sample text resolves
// the first and last observations per cross-section.
#include <memory>
#include <vector>

#include "page_fixture.h"

namespace {

// 1 January 1990 ... 1995 as day numbers; Python 3:
// [date(y, 1, 1).toordinal() - 1 for y in range(1990, 1996)]
const double kNewYear[] = {726467, 726832, 727197, 727563, 727928, 728293};
// Takes 1990 to 1995 only: the year less 1990 is the index, with no range check, so Year(1992)
// reads element 2, 727197.
double Year(int y) { return kNewYear[y - 1990]; }

class PanelPageTest : public WorkfileTest {
protected:
    void SetUp() override {
        WorkfileTest::SetUp();
        NewWorkfile(kFrequencyUndated, "1", "9");
        workfile* page = Active();
        auto* firm = new series(kSeriesStored);
        auto* year = new series(kSeriesStored);
        // Observations 0 to 4 are firm 1 and 5 to 8 are firm 2; the observation numbers in all the
        // tests rest on this layout, so a row added here shifts them.
        const double firms[] = {1, 1, 1, 1, 1, 2, 2, 2, 2};
        const int years[] = {1990, 1991, 1992, 1993, 1994, 1992, 1993, 1994, 1995};
        for (int obs = 0; obs < 9; ++obs) {
            firm->SetValue(obs, firms[obs]);
            year->SetValue(obs, Year(years[obs]));
        }
        firm->Rename("FIRM", 1, 1);
        year->Rename("YEAR", 1, 1);
        DateCalendar annual;
        annual.Init(kUnitYear, 1, 0);
        page->structure->SetIdentifiers({firm}, year, annual, kFrequencyAnnual);
        ASSERT_FALSE(ErrorPending());
    }
    static viewObject* Page() { return GetCurrentWorkfile(); }
};

TEST_F(PanelPageTest, LagsStayInTheirCrossSection) {
    sample s(Page(), -1, nullptr);
    // Observation 0 has nothing before it, and 5 is firm 2's first, so a lag would reach firm 1's
    // 1994. The lead from 4 fails for the same reason, while 6 and 5 are both firm 2.
    EXPECT_FALSE(s.IsValidLag(0, -1));
    EXPECT_FALSE(s.IsValidLag(5, -1));
    EXPECT_TRUE(s.IsValidLag(6, -1));
    EXPECT_FALSE(s.IsValidLag(4, 1));
    int a, b;
    ASSERT_TRUE(s.GetBounds(1, &a, &b));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 8);
    EXPECT_FALSE(s.GetBounds(2, &a, &b));
}

TEST_F(PanelPageTest, SpanOverAllSectionsMatchesDates) {
    sample s(Page(), -1, nullptr);
    // The range is in observation numbers. Firm 2 starts at 5, outside it, so its section sample
    // includes nothing and the largest section count is firm 1's 2.
    s.SetRange(1, 2);  // A: 1991 and 1992 only
    std::unique_ptr<sample> span(s.MakeSpanSample(0, true));
    EXPECT_EQ(span->count, 2);
    EXPECT_STREQ(span->FormatObsLabel(0).c_str(), "1991");
    EXPECT_EQ(span->included, 2);
    std::unique_ptr<sample> section(s.MakeSectionSample(1));
    EXPECT_EQ(section->included, 0);
    EXPECT_EQ(s.GetCrossSectionCount(), 2);
    EXPECT_EQ(s.MaxIncludedPerSection(), 2);
}

TEST_F(PanelPageTest, FirstOfEachSectionAgainstTheEarliestDate) {
    // @FIRST is resolved per firm and marks 0, 1 and 5, 6. @FIRSTMIN is the earliest date of both
    // firms, 1990, so its range 1990 to 1991 holds no observation of firm 2, which begins in 1992.
    // The per-firm tokens have no single date and stay tokens in the expanded text.
    struct Row {
        const char* text;
        std::vector<int> mask;
        const char* expanded;
    } rows[] = {
        {"@FIRST @FIRST+1", {1, 1, 0, 0, 0, 1, 1, 0, 0}, "@first @first+1"},
        {"@FIRSTMIN @FIRSTMIN+1", {1, 1, 0, 0, 0, 0, 0, 0, 0}, "1990 1991"},
        {"1993 1995", {0, 0, 0, 1, 1, 0, 1, 1, 1}, "1993 1995"},
        {"@FIRST @LAST", {1, 1, 1, 1, 1, 1, 1, 1, 1}, "@first @last"},
    };
    for (const Row& row : rows) {
        sample s(Page(), -1, nullptr);
        s.SetFromText(row.text, 0, true);
        ASSERT_EQ(ErrorCode(), 0) << row.text;
        for (int i = 0; i < 9; ++i) EXPECT_EQ(s.Mask()[i], row.mask[i]) << row.text << " at " << i;
        EXPECT_STREQ(s.GetText(true).c_str(), row.expanded) << row.text;
    }
    sample s(Page(), -1, nullptr);
    vstring token("1992");
    s.ParseObsToken(token, 0, false);
    EXPECT_EQ(ErrorCode(), 1718);
    ClearError();
    // The whole range lies before the page's first date, 1990. The error of the token above has to
    // be cleared first, or this check could read the old code.
    s.SetFromText("1980 1985", 0, true);
    EXPECT_EQ(ErrorCode(), 1054);
    ClearError();
}

}  // namespace
