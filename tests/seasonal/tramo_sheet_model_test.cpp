// The TRAMO/SEATS option sheet's record, entry texts and checks.
#include "seasonal/tramo/tramo_sheet_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "seasonal/tramo/tramo_options.h"
#include "support/series_test_page.h"

namespace {

// Takes the option record of the TRAMO/SEATS sheet through its checks: copied into the sheet's
// text fields and back, validated, then asked which edits are enabled and which regressor and
// outlier entries are accepted. Tests that need series first set up a SeriesTestPage, since
// MakeSeries puts its series on the page in use. A refused check leaves its code in the current
// error, so the tests read it and call ClearError before the next check.
series* MakeSeries(const char* name) {
    series_list list(3);
    return dynamic_cast<series*>(list.GetMember(list.AddSeriesName(name, false)));
}

TEST(TramoSheetModel, RecordCopiesAndOutlierListOfAnotherSeries) {
    SeriesTestPage page(kFrequencyMonthly, "1990M01", 48);
    oxTramoSeatsOptions options;
    options.baseName = "X";
    options.outlierList = {"ao=1991.02, regeff=add"};
    const series* first = MakeSeries("X");
    TramoSeatsDialogData data;
    ToDialogData(options, data, first, nullptr);
    // Another series than the last sheet's: its outliers are gone.
    EXPECT_TRUE(options.outlierList.empty());
    EXPECT_STREQ(data.horizon, "8");
    EXPECT_STREQ(data.orders[1], "1");
    EXPECT_EQ(data.runSeats, 1);
    std::snprintf(data.baseName, sizeof data.baseName, "abc");
    // Text that does not start with a number reads as 0, so x2 gives ar = 0 and not 2.
    std::snprintf(data.orders[0], sizeof data.orders[0], "x2");
    std::snprintf(data.horizon, sizeof data.horizon, "-3");
    data.runSeats = 0;
    FromDialogData(options, data, first, nullptr);
    EXPECT_EQ(options.baseName, "ABC");
    EXPECT_EQ(options.ar, 0);
    // The copy back takes -3 as typed; refusing it is left to Validate below.
    EXPECT_EQ(options.horizon, -3);
    EXPECT_EQ(options.runMode, 0);
    // The same series again keeps the list.
    options.outlierList = {"ao=1991.02, regeff=add"};
    ToDialogData(options, data, first, nullptr);
    EXPECT_EQ(options.outlierList.size(), 1u);
    // A negative horizon from the sheet is refused at validation.
    EXPECT_FALSE(options.Validate());
    EXPECT_EQ(ErrorCode(), kErrorTramoForecastPeriod);
    ClearError();
    // A holiday series that is not a series of the page.
    options.userHoliday = true;
    options.holidaySeries = "NOSUCH";
    // Nothing here sets the horizon back from -3, yet the error expected is the one about the
    // holiday series and not the forecast period.
    EXPECT_FALSE(CheckSheetResult(options));
    EXPECT_EQ(ErrorCode(), kErrorMessageInSubject);
    ClearError();
}

TEST(TramoSheetModel, EnablingByChoice) {
    // Fixed differences leave only D (3109) and SD (3112) editable.
    const bool kEnabled[3][6] = {{true, true, true, true, true, true},
                                 {false, false, true, false, false, true},
                                 {false, false, false, false, false, false}};
    // A row is a search choice and a column an edit id less 3107, so id 3109 is column 2 and 3112
    // column 5.
    for (int search = 0; search < 3; ++search)
        for (int id = 3107; id <= 3112; ++id) EXPECT_EQ(OrderEditEnabled(search, id), kEnabled[search][id - 3107]);
    EXPECT_TRUE(SaveBoxEnabled(2, false));
    EXPECT_FALSE(SaveBoxEnabled(3, false));
    EXPECT_TRUE(SaveBoxEnabled(7, true));
}

TEST(TramoSheetModel, RegressorEntries) {
    SeriesTestPage page(kFrequencyMonthly, "1990M01", 48);
    MakeSeries("R");
    // An object that exists but is neither series nor group: it must be refused for its kind, not
    // because the name is unknown.
    auto* matrix = new Matrix(2, 2);
    FinishNewObject(matrix, "M", false, false, nullptr, nullptr, false);
    EXPECT_TRUE(CheckRegressorEntryName("r"));
    EXPECT_FALSE(CheckRegressorEntryName("m"));
    EXPECT_EQ(ErrorCode(), kErrorTramoNotSeriesOrGroup);
    EXPECT_STREQ(CurrentError().subject.c_str(), "M");
    ClearError();
    std::vector<std::string> list;
    EXPECT_TRUE(AddOrReplaceEntry(list, RegressorEntryText("r", false, 1), -1));
    // The entry text has the name in upper case, so r and R give the same entry and the second is
    // refused as a duplicate. Index -1 adds, while 0 below replaces the first entry.
    EXPECT_FALSE(AddOrReplaceEntry(list, RegressorEntryText("R", false, 1), -1));
    EXPECT_TRUE(AddOrReplaceEntry(list, RegressorEntryText("r", true, 5), 0));
    EXPECT_EQ(list, std::vector<std::string>{"R(holiday, regeff=sa)"});
}

TEST(TramoSheetModel, OutlierDatesWithinTheSample) {
    struct Case {
        int frequency;
        const char* start;
        int n;
        int year, period;
        bool accepted;
    };
    // 1990M03 to 2000M10 is 128 months; 1990 to 2000 eleven years.
    const Case kCases[] = {
        {kFrequencyMonthly, "1990M03", 128, 1990, 3, true},  {kFrequencyMonthly, "1990M03", 128, 2000, 10, true},
        {kFrequencyMonthly, "1990M03", 128, 1990, 2, false}, {kFrequencyMonthly, "1990M03", 128, 2000, 11, false},
        {kFrequencyAnnual, "1990", 12, 1990, 1, true},       {kFrequencyAnnual, "1990", 12, 2001, 1, true},
        {kFrequencyAnnual, "1990", 12, 2002, 1, false},
    };
    for (const Case& row : kCases) {
        SeriesTestPage page(row.frequency, row.start, row.n + 2);
        // The page runs two observations past the sample, so 2000M11 is on the page and is refused
        // only for lying outside the sample. For the annual rows 12 observations from 1990 end in
        // 2001, and 2002 is refused.
        page.SetSample(0, row.n - 1);
        sample copy(*page.Store()->pageSample);
        TramoSample range;
        ASSERT_TRUE(CheckTramoSeatsSample(copy, &range));
        EXPECT_EQ(CheckOutlierDate(row.year, row.period, range), row.accepted) << row.year << " " << row.period;
        EXPECT_EQ(ErrorCode(), row.accepted ? 0 : kErrorOutlierDateOutsideSample);
        ClearError();
    }
    // The period has two digits, as in 1995.03, and is dropped for annual data, where only the
    // year is written.
    EXPECT_EQ(OutlierEntryText(0, 1995, 10, 12, 0), "ao=1995.10, regeff=add");
    EXPECT_EQ(OutlierEntryText(2, 1995, 3, 4, 3), "tc=1995.03, regeff=sf");
    EXPECT_EQ(OutlierEntryText(3, 1995, 1, 1, 1), "io=1995, regeff=trd");
}

}  // namespace
