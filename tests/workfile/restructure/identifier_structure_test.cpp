// The entry points for commands that structure pages they made or read:
// identifiers applied without questions, a series of dates detected as a
// regular or irregular calendar, and the series that holds a page's dates.
#include "core/numbers/display_format.h"
#include "restructure_fixture.h"
#include "workfile/restructure/identifier_structure.h"

namespace restructuretest {
namespace {

// The first of each month of 2000; Python 3:
// [date(2000, m, 1).toordinal() - 1 for m in range(1, 7)]
const double kMonths[] = {730119, 730150, 730179, 730210, 730240, 730271};

using IdentifierStructureTest = RestructureTest;

TEST_F(IdentifierStructureTest, ApplyIdentifiersAsksNothingWhenToldNot) {
    // Integer dates and duplicates would both ask; without questions the
    // answers are yes.
    Page(4);
    Column("FIRM", {1, 1, 2, 2});
    Column("T", {1, 1, 1, 2});
    ASSERT_EQ(ApplyIdentifiers(nullptr, "firm", "t", kFrequencyNone, false), 1) << ErrorCode();
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(Active()->structure->hasIds);
    EXPECT_NE(Active()->FindObject("CELLID", 0, false), nullptr);
}

TEST_F(IdentifierStructureTest, DetectDateStructure) {
    struct Case {
        const char* name;
        std::vector<double> dates;
        int result;
        bool identifiers;
        std::vector<double> x;  // the page's order afterwards
    };
    const Case cases[] = {
        {"rising month starts", {kMonths[0], kMonths[1], kMonths[2]}, 1, false, {1, 2, 3}},
        {"falling ones, reversed", {kMonths[2], kMonths[1], kMonths[0]}, 1, false, {3, 2, 1}},
        {"a gap: irregular", {kMonths[0], kMonths[1], kMonths[3]}, 1, true, {1, 2, 3}},
        {"not monotone", {kMonths[1], kMonths[0], kMonths[2]}, 0, false, {1, 2, 3}},
        {"before 1900", {10, 41, 69}, 0, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page(3);
        series* dates = Column("DT", c.dates);
        dates->cellFormat.part0.word = DisplayFormat::kDefaultDate;
        Column("X", {1, 2, 3});
        EXPECT_EQ(DetectDateStructure(dates), c.result) << ErrorCode();
        EXPECT_EQ(Active()->structure->hasIds != 0, c.identifiers);
        if (c.result) {
            EXPECT_EQ(Active()->GetFrequency(), kFrequencyMonthly);
        }
        EXPECT_EQ(Values("X"), c.x);
        TearDown();
        SetUp();
    }
}

TEST_F(IdentifierStructureTest, DatesWrittenAsNumbersAreDetected) {
    // Values without a date format read as dates: years make an annual
    // page, yyyymmdd codes with a gap an irregular one. pandas 1.5:
    //   pd.infer_freq(pd.to_datetime(["1995", "1996", "1997"]))            -> "AS-JAN"
    //   [d.toordinal() - 1 for d in pd.to_datetime(["20000101", "20000201", "20000401"])]
    //                                                                      -> [730119, 730150, 730210]
    struct Case {
        const char* name;
        std::vector<double> values;
        int result;
        bool identifiers;  // the date series made stays as the identifier
        int frequency;
    };
    const Case cases[] = {
        {"years", {1995, 1996, 1997}, 1, false, kFrequencyAnnual},
        {"yyyymmdd with a gap", {20000101, 20000201, 20000401}, 1, true, kFrequencyMonthly},
        {"no dates", {1, 5, 3}, 0, false, kFrequencyUndated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page(3);
        series* values = Column("CODE", c.values);
        EXPECT_EQ(DetectDateStructure(values), c.result) << ErrorCode();
        const WFStructure& s = *Active()->structure;
        EXPECT_EQ(s.hasIds != 0, c.identifiers);
        series* made = Active()->FindSeries("DATEID", false, false);
        ClearError();
        EXPECT_EQ(made != nullptr, c.identifiers);
        EXPECT_EQ(DateUnitToFrequency(s.calendar.unit), c.frequency);
        if (c.identifiers) {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->Value(2), 730210);
        }
        if (c.frequency == kFrequencyAnnual) {
            EXPECT_EQ(Active()->FormatObsLabel(0), "1995");
        }
        TearDown();
        SetUp();
    }
}

TEST_F(IdentifierStructureTest, FindObservationDateSeries) {
    NewWorkfile(kFrequencyMonthly, "2000M01", "2000M03");
    Column("OTHER", {kMonths[0], kMonths[1], kMonths[3]});
    EXPECT_EQ(FindObservationDateSeries(Active()), nullptr);
    series* dates = Column("DATES", {kMonths[0], kMonths[1], kMonths[2]});
    EXPECT_EQ(FindObservationDateSeries(Active()), dates);
}

}  // namespace
}  // namespace restructuretest
