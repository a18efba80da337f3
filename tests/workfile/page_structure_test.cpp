// The identifier index of a page: dimensions in reverse order, the cell of
// every observation, cross-section ends and ranges, regularity within
// cross-sections, dates outside the page, and the range texts of the kinds.
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "page_fixture.h"

namespace {

// 1 January of the years 1988 ... 1996 as day numbers; Python 3:
// [date(y, 1, 1).toordinal() - 1 for y in range(1988, 1997)]
const double kNewYear[] = {725736, 726102, 726467, 726832, 727197, 727563, 727928, 728293, 728658};
double Year(int y) { return kNewYear[y - 1988]; }

class StructureTest : public WorkfileTest {
protected:
    // An undated page of n observations with a named series per column.
    workfile* Page(int n) {
        NewWorkfile(kFrequencyUndated, "1", std::to_string(n).c_str());
        return Active();
    }
    series* Column(const char* name, const std::vector<double>& values) {
        auto* made = new series(kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) made->SetValue(i, values[i]);
        EXPECT_EQ(made->Rename(name, 1, 1), 1);
        return made;
    }
    static DateCalendar Annual() {
        DateCalendar calendar;
        calendar.Init(kUnitYear, 1, 0);
        return calendar;
    }
};

TEST_F(StructureTest, FirmsByYearsIndexAsAPanel) {
    // Two firms with five and three years.
    workfile* page = Page(8);
    series* firm = Column("FIRM", {1, 1, 1, 1, 1, 2, 2, 2});
    series* year = Column("YEAR", {Year(1990), Year(1991), Year(1992), Year(1993), Year(1994), Year(1990),
                                       Year(1991), Year(1992)});
    WFStructure& s = *page->structure;
    s.SetIdentifiers({firm}, year, Annual(), kFrequencyAnnual);
    ASSERT_FALSE(ErrorPending());
    ASSERT_NE(s.ids, nullptr);
    EXPECT_EQ(s.ids->idSeries[0], year);  // the date is dimension 0
    EXPECT_EQ(s.ids->idSeries[1], firm);
    EXPECT_EQ(s.ids->categoryCount[0], 5);
    EXPECT_EQ(s.ids->categoryCount[1], 2);
    // cell = rank(year) + categoryCount[0] * rank(firm)
    EXPECT_EQ(s.ids->cells, (std::vector<long long>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.ids->crossCount, 2);
    EXPECT_EQ(s.ids->crossEnds, (std::vector<int>{4, 7}));
    EXPECT_EQ(s.ids->regularWithin, 1);
    EXPECT_EQ(page->GetFrequency(), kFrequencyAnnual);
    EXPECT_EQ(s.GetRangeText(), "1990 1994 x 2");
    EXPECT_EQ(s.GetObsLabel(6, false), "2 - 1991");

    struct RangeCase {
        int section;
        bool ok;
        int first, last;
    };
    const RangeCase kRanges[] = {{-1, true, 0, 7}, {0, true, 0, 4}, {1, true, 5, 7}, {2, false, 0, 7},
                                 {-2, false, 0, 7}};
    for (const RangeCase& c : kRanges) {
        int first = -9, last = -9;
        EXPECT_EQ(s.GetCrossSectionRange(c.section, &first, &last), c.ok) << c.section;
        EXPECT_EQ(first, c.first) << c.section;
        EXPECT_EQ(last, c.last) << c.section;
    }
    struct LagCase {
        int obs, offset;
        bool same;
    };
    const LagCase kLags[] = {{5, -1, false}, {4, 1, false}, {7, 1, false}, {6, -1, true}, {0, 4, true}, {0, -1, false}};
    for (const LagCase& c : kLags)
        EXPECT_EQ(IsSameCrossSectionOf(GetCurrentWorkfile(), c.obs, c.offset), c.same) << c.obs << " " << c.offset;
    // Latest start and earliest end of the cross-sections.
    EXPECT_EQ(s.LatestFirstDate().ToNumber(), Year(1990));
    EXPECT_EQ(s.EarliestLastDate().ToNumber(), Year(1992));
    EXPECT_EQ(s.LatestLastDate().ToNumber(), Year(1994));
}

TEST_F(StructureTest, AGapInOneCrossSectionIsNotRegular) {
    workfile* page = Page(6);
    series* firm = Column("FIRM", {1, 1, 1, 2, 2, 2});
    series* year = Column("YEAR", {Year(1990), Year(1991), Year(1992), Year(1990), Year(1992), Year(1993)});
    page->structure->SetIdentifiers({firm}, year, Annual(), kFrequencyAnnual);
    EXPECT_EQ(page->structure->ids->regularWithin, 0);
    EXPECT_EQ(page->structure->ids->categoryCount[0], 4);
    EXPECT_EQ(page->structure->ids->cells, (std::vector<long long>{0, 1, 2, 4, 6, 7}));
}

TEST_F(StructureTest, OneDateIdentifierIsIrregularWithDatesBeyondThePage) {
    workfile* page = Page(3);
    series* year = Column("YEAR", {Year(1990), Year(1992), Year(1995)});
    WFStructure& s = *page->structure;
    s.SetIdentifiers({}, year, Annual(), kFrequencyAnnual);
    EXPECT_EQ(s.ids->regularWithin, 0);  // a single cross-section never is
    EXPECT_EQ(s.GetRangeText(), "1990 1995 (irregular)");
    EXPECT_FALSE(s.IsRegularDateSeries());
    // Observation -2 is two years before the first date, observation 3 one
    // year after the last.
    EXPECT_EQ(s.GetObsDate(-2, false).ToNumber(), Year(1988));
    EXPECT_EQ(s.GetObsDate(3, false).ToNumber(), Year(1996));
    EXPECT_EQ(s.GetObsDate(1, false).ToNumber(), Year(1992));
}

TEST_F(StructureTest, EightUndatedIdentifiersShowTheirSizes) {
    // 2^8 observations: every combination of eight binary identifiers, the
    // last listed varying fastest.
    const int n = 256;
    workfile* page = Page(n);
    std::vector<series*> identifiers;
    for (int d = 0; d < kMaxIdentifierDimensions; ++d) {
        std::vector<double> values(n);
        for (int obs = 0; obs < n; ++obs) values[static_cast<size_t>(obs)] = (obs >> (7 - d)) & 1;
        identifiers.push_back(Column(("ID" + std::to_string(d + 1)).c_str(), values));
    }
    WFStructure& s = *page->structure;
    s.SetIdentifiers(identifiers, nullptr, Annual(), kFrequencyNone);
    ASSERT_FALSE(ErrorPending());
    EXPECT_TRUE(s.HasIdentifiers());
    EXPECT_FALSE(s.HasDatedIdentifiers());
    EXPECT_EQ(s.ids->dimCount, 8);
    EXPECT_EQ(s.CrossSectionCount(), 128);
    for (int obs = 0; obs < n; ++obs) ASSERT_EQ(s.ids->cells[static_cast<size_t>(obs)], obs);
    EXPECT_EQ(s.GetRangeText(), "1 256   Dim(2,2,2,2,2,2,2,2)");
    EXPECT_EQ(s.GetObsLabel(5, false), "0 - 0 - 0 - 0 - 0 - 1 - 0 - 1");
    std::string dates, others;
    s.GetIdentifierNames(&dates, &others);
    EXPECT_EQ(dates, "");
    EXPECT_EQ(others, "ID1 ID2 ID3 ID4 ID5 ID6 ID7 ID8");
    // Clearing the identifiers gives back an undated page of the same count.
    s.ClearIdentifiers(false);
    EXPECT_FALSE(s.HasIdentifiers());
    EXPECT_EQ(s.GetRangeText(), "1 256");
    EXPECT_EQ(page->pageSample->count, n);
}

TEST_F(StructureTest, OneIndexIdentifierIsIndexed) {
    workfile* page = Page(4);
    series* id = Column("ID", {3, 5, 8, 9});
    page->structure->SetIdentifiers({id}, nullptr, Annual(), kFrequencyNone);
    EXPECT_EQ(page->structure->GetRangeText(), "1 4 (indexed)");
    EXPECT_EQ(page->structure->GetObsLabel(2, false), "8");
    EXPECT_EQ(CheckRegularPage(true), 1);
    EXPECT_EQ(ErrorCode(), kErrorIrregularPage);
}

}  // namespace
