// The "X12 Options" sheet through the scripted front end: outlier dates
// checked against the sample, the quarterly page's calendar choices, the
// trend filter back to automatic, and the holiday regressors of the
// default day choices. Typed without options, X12 asks for the sheet.
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "data/series/series.h"
#include "seasonal/x12_options.h"
#include "seasonal/x12_sheet_model.h"
#include "../typed_session.h"
#include "ui/kit/message_box.h"
#include "ui/series/x12_sheet.h"

namespace {

constexpr const char* kSheet = "X12 Options";
constexpr int kX11Page = 0, kArimaPage = 1, kTradePage = 2, kOutlierPage = 3;

class X12SheetTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate m 1990m01 1999m12");
        Type("series x = 100 + @trend");
        options().Reset();
        // The sheet's own choices are kept from sheet to sheet for the
        // process, past Reset: they start from a fresh record's too.
        const X12Options fresh;
        options().tradingDayKind = fresh.tradingDayKind;
        options().stockDay = fresh.stockDay;
        options().calendarStep = fresh.calendarStep;
        for (int k = 0; k < 4; ++k) {
            options().holidays[k] = fresh.holidays[k];
            options().holidayDays[k] = fresh.holidayDays[k];
        }
        options().constant = fresh.constant;
        options().seasonalDummies = fresh.seasonalDummies;
        options().x11Outliers.clear();
        options().arimaOutliers.clear();
        options().lastSheetSeries = nullptr;
        options().lastSheetPage = nullptr;
        frontend.ClearTranscript();
        range_.periodsPerYear = 12;
        range_.firstYear = 1990;
        range_.firstPeriod = 1;
        range_.lastYear = 1999;
        range_.lastPeriod = 12;
    }
    static X12Options& options() { return ProcessX12Options(); }
    // The sheet as the procedure runs it: the record from the options, the
    // sheet, and on OK the record back into the options.
    bool RunSheet(bool quarterly = false) {
        ClearError();
        X12OptionsSheetRecord sheet;
        sheet.options = &options();
        sheet.range = range_;
        ToDialogRecord(options(), sheet.fields, this, nullptr, quarterly, "/programs/");
        if (::RunSheet(kSheet, sheet) != kDialogOk) return false;
        FromDialogRecord(options(), sheet.fields, this, nullptr);
        return true;
    }
    static ScriptedAnswer OutlierDate(int radio, int year, int period) {
        return {"X12_OutlierDate",
                {ControlInput::Value(radio, 1), ControlInput::Value(kX12FirstYearList, year - 1990),
                 ControlInput::Value(kX12FirstPeriodList, period - 1)},
                kIdOk};
    }
    X12SheetSample range_;
};

TEST_F(X12SheetTest, OutlierDatesAreCheckedAgainstTheSample) {
    // A level shift at the first observation is refused and asked again; an
    // additive outlier there is accepted. The first input shows the
    // outlier page, whose buttons are then pressed.
    frontend.Answer(kSheet, kX12ArimaOutlierAdd, {ControlInput::Value(kX12ArimaOutlierList, -1, kOutlierPage)});
    frontend.Answer(OutlierDate(3001, 1990, 1));
    frontend.Answer(OutlierDate(3001, 1990, 2));
    frontend.Answer(kSheet, kX12X11OutlierAdd);
    frontend.Answer(OutlierDate(3000, 1990, 1));
    frontend.Answer(kSheet, kIdOk);
    ASSERT_TRUE(RunSheet());
    EXPECT_EQ(options().arimaOutliers, (std::vector<std::string>{"ls1990.02"}));
    EXPECT_EQ(options().x11Outliers, (std::vector<std::string>{"ao1990.01"}));
    ASSERT_FALSE(Shown().empty());
    EXPECT_NE(Shown()[0].find("Outlier date outside the current sample."), std::string::npos) << Shown()[0];
    // The outlier entries go into the regressor texts of their step.
    EXPECT_NE(options().arimaRegressors.find("ls1990.02 "), std::string::npos);
    EXPECT_NE(options().x11Regressors.find("ao1990.01 "), std::string::npos);

    // The X11-step list takes additive outliers only.
    frontend.Answer(kSheet, kX12X11OutlierAdd, {ControlInput::Value(kX12X11OutlierList, 0, kOutlierPage)});
    frontend.Answer(OutlierDate(3001, 1991, 1));
    EXPECT_FALSE(RunSheet());
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
}

TEST_F(X12SheetTest, AQuarterlyPageHasNoStockDayLaborDayOrThanksgiving) {
    options().tradingDayKind = 3;
    options().calendarStep = 1;
    range_.periodsPerYear = 4;
    frontend.Answer(kSheet, kIdOk, {ControlInput::Value(kX12EasterCheck + 1, 1, kTradePage)});
    EXPECT_FALSE(RunSheet(true)) << "Labor Day is disabled";
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
    frontend.Answer(kSheet, kIdOk, {ControlInput::Value(kX12StockRadio, 1, kTradePage)});
    EXPECT_FALSE(RunSheet(true)) << "the stock choice is disabled";
    ClearError();
    // The monthly stock choice shows as no trading day effects.
    frontend.Answer(kSheet, kIdOk, {ControlInput::Value(kX12EasterCheck, 1, kTradePage)});
    ASSERT_TRUE(RunSheet(true));
    EXPECT_EQ(options().tradingDayKind, 0);
    EXPECT_EQ(options().x11Regressors, "easter[8] ");
}

TEST_F(X12SheetTest, TheTrendFilterGoesBackToAutomatic) {
    frontend.Answer(kSheet, kIdOk,
                    {ControlInput::Value(kX12TrendFixedRadio, 1, kX11Page), ControlInput::Text(kX12TrendLengthEdit, "23", kX11Page)});
    ASSERT_TRUE(RunSheet());
    EXPECT_EQ(options().trendLength, 23);
    frontend.Answer(kSheet, kIdOk, {ControlInput::Value(kX12TrendAutoRadio, 1, kX11Page)});
    ASSERT_TRUE(RunSheet());
    EXPECT_EQ(options().trendLength, 0);
}

TEST_F(X12SheetTest, DefaultDayChoicesGiveEightDaysAndTheArimaChoiceShowsItsControls) {
    frontend.Answer(kSheet, kIdOk,
                    {ControlInput::Value(kX12CalendarArimaRadio, 1, kTradePage),
                     ControlInput::Value(kX12EasterCheck, 1, kTradePage), ControlInput::Value(kX12EasterCheck + 1, 1, kTradePage),
                     ControlInput::Value(kX12EasterCheck + 2, 1, kTradePage), ControlInput::Value(kX12EasterCheck + 3, 1, kTradePage),
                     ControlInput::Value(kX12InLineRadio, 1, kArimaPage),
                     ControlInput::Text(kX12ArimaModelEdit, "(1 1 0)(0 1 1)", kArimaPage),
                     ControlInput::Value(kX12ConstantCheck, 1, kArimaPage)});
    ASSERT_TRUE(RunSheet());
    EXPECT_EQ(options().arimaRegressors, "const easter[8] labor[8] thank[8] sceaster[8] ");
    EXPECT_EQ(options().arimaKind, 1);
    EXPECT_EQ(options().arimaModel, "(1 1 0)(0 1 1)");
    // Without ARIMA the file's controls are hidden: typing a file is refused.
    frontend.Answer(kSheet, kIdOk,
                    {ControlInput::Value(kX12NoArimaRadio, 1, kArimaPage), ControlInput::Text(kX12ModelFileEdit, "a.mdl", kArimaPage)});
    EXPECT_FALSE(RunSheet());
    ClearError();
}

TEST_F(X12SheetTest, TypedWithoutOptionsTheSheetAsks) {
    frontend.Answer(kSheet, kIdCancel);
    EXPECT_EQ(Type("x.x12"), "") << "Cancel runs nothing";
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].caption, kSheet);
    EXPECT_EQ(FindPageObject("X_SA", 0), nullptr);
}

}  // namespace
