// The "X12 Options" sheet's record and regressor texts, and the outlier
// date dialog's checks and entries.
#include "seasonal/x12_sheet_model.h"

#include <gtest/gtest.h>

#include "core/text/current_error.h"
#include "seasonal/x12_options.h"

namespace {

TEST(X12SheetModel, OutlierDates) {
    // The sample runs from 1990.01 to 1999.12.
    struct Case {
        int type, year, period, endYear, endPeriod;
        int error;
    };
    const Case kCases[] = {
        {0, 1990, 1, 0, 0, 0},
        {1, 1990, 1, 0, 0, kErrorOutlierDateOutsideSample},
        {1, 1990, 2, 0, 0, 0},
        {2, 1999, 12, 0, 0, 0},
        {0, 2000, 1, 0, 0, kErrorOutlierDateOutsideSample},
        {3, 1995, 6, 1995, 5, kErrorX12RampOrder},
        {3, 1995, 6, 2000, 1, kErrorOutlierDateOutsideSample},
        {3, 1995, 6, 1995, 6, 0},
    };
    for (const Case& row : kCases) {
        EXPECT_EQ(CheckX12OutlierDates(row.type, row.year, row.period, row.endYear, row.endPeriod, 1990, 1, 1999, 12),
                  row.error == 0);
        EXPECT_EQ(ErrorCode(), row.error) << row.type << " " << row.year << "." << row.period;
        ClearError();
    }
    EXPECT_EQ(X12OutlierText(1, 1995, 3, 0, 0), "ls1995.03");
    EXPECT_EQ(X12OutlierText(3, 1995, 1, 1996, 11), "rp1995.01-1996.11");
    int type = 0, year = 0, period = 0, endYear = 0, endPeriod = 0;
    ASSERT_TRUE(ParseX12OutlierText("rp1995.01-1996.11", &type, &year, &period, &endYear, &endPeriod));
    EXPECT_EQ(type, 3);
    EXPECT_EQ(year * 100 + period, 199501);
    EXPECT_EQ(endYear * 100 + endPeriod, 199611);
    ASSERT_TRUE(ParseX12OutlierText("tc2001.04", &type, &year, &period, &endYear, &endPeriod));
    EXPECT_EQ(type, 2);
    EXPECT_EQ(year * 100 + period, 200104);
    EXPECT_FALSE(ParseX12OutlierText("xx1995.01", &type, &year, &period, &endYear, &endPeriod));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
}

TEST(X12SheetModel, RecordRoundTripAndRegressorTexts) {
    X12Options options;
    const int seriesA = 0, seriesB = 0, page = 0;
    X12DialogRecord record;
    ToDialogRecord(options, record, &seriesA, &page, false, "/opt/ostrel/");
    EXPECT_EQ(record.trendAuto, 1);
    EXPECT_STREQ(record.trendLength, "13");
    EXPECT_STREQ(record.arimaModel, "(0 1 1)(0 1 1)");
    EXPECT_STREQ(record.modelFile, "/opt/ostrel/X12A.MDL");
    EXPECT_EQ(record.save[1], 1);
    // Every holiday at its default number of days, in the X11 step.
    record.calendarNone = 0;
    record.calendarX11 = 1;
    for (int& holiday : record.holidays) holiday = 1;
    record.tradingNone = 0;
    record.tradingStock = 1;
    record.mode[0] = 0;
    record.mode[1] = 1;
    record.trendAuto = 0;
    record.trendFixed = 1;
    std::snprintf(record.trendLength, sizeof record.trendLength, "9");
    record.save[0] = 1;
    record.constant = 1;
    options.x11Outliers = {"ao1995.03"};
    FromDialogRecord(options, record, &seriesA, &page);
    EXPECT_EQ(options.x11Regressors, "tdstock[31] easter[8] labor[8] thank[8] sceaster[8] ao1995.03 ");
    EXPECT_EQ(options.arimaRegressors, "const ");
    EXPECT_EQ(options.saveList, " D10 D11");
    EXPECT_EQ(options.mode, 1);
    EXPECT_EQ(options.trendLength, 9);

    // The sheet opens again with those choices; Fixed back to Auto drops the
    // trend length from the next run.
    ToDialogRecord(options, record, &seriesA, &page, false, "/opt/ostrel/");
    EXPECT_EQ(record.mode[1], 1);
    EXPECT_EQ(record.trendFixed, 1);
    EXPECT_STREQ(record.trendLength, "9");
    EXPECT_EQ(record.tradingStock, 1);
    EXPECT_EQ(options.x11Outliers.size(), 1u);
    record.trendFixed = 0;
    record.trendAuto = 1;
    FromDialogRecord(options, record, &seriesA, &page);
    EXPECT_EQ(options.trendLength, 0);

    // A quarterly series: Labor Day, Thanksgiving and the stock choice are
    // off, and the outlier lists of the other series are gone.
    ToDialogRecord(options, record, &seriesB, &page, true, "/opt/ostrel/");
    EXPECT_EQ(record.tradingStock, 0);
    EXPECT_EQ(record.tradingNone, 1);
    EXPECT_EQ(record.holidays[0], 1);
    EXPECT_EQ(record.holidays[1], 0);
    EXPECT_EQ(record.holidays[2], 0);
    EXPECT_STREQ(record.trendLength, "5");
    EXPECT_TRUE(options.x11Outliers.empty());
}

}  // namespace
