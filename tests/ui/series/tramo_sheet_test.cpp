// The TRAMO/SEATS option sheet through the scripted front end: the main
// page's enabling by run mode and ARIMA choice, regressor and outlier
// entries with their checks, the sheet asked again after a failed check,
// and the outlier list kept for one series only.
#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "seasonal/tramo/tramo_options.h"
#include "seasonal/tramo/tramo_sheet_model.h"
#include "stats/view_tables.h"
#include "../typed_session.h"
#include "ui/kit/message_box.h"
#include "ui/series/tramo_sheet.h"

namespace {

constexpr const char* kSheet = "TRAMO/SEATS Options";
constexpr int kMainPage = 0, kRegressorPage = 1, kOutlierPage = 2;

class TramoSheetTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate m 1990m01 2000m12");
        Type("smpl 1990m03 2000m10");
        Type("series x = 100 + @trend");
        Type("series z = 50 + @trend");
        Type("matrix(2, 2) m1");
        options().baseName = "X";
        options().userRegressors.clear();
        options().outlierList.clear();
        options().outliers = 1;
        options().runMode = 2;
        frontend.ClearTranscript();
        range_.reset(CopyOfCurrentSample());
        ASSERT_TRUE(CheckTramoSeatsSample(*range_, &tramoRange_));
    }
    static oxTramoSeatsOptions& options() { return ProcessTramoSeatsOptions(); }
    series* Series(const char* name) { return dynamic_cast<series*>(FindPageObject(name, 0)); }
    bool RunSheet(const char* source = "X") {
        ClearError();
        const bool ok = options().RunOptionsDialog(*Series(source), tramoRange_);
        return ok;
    }
    // The outlier dialog's answer: type radio, year and period (1-based).
    static ScriptedAnswer Outlier(int radio, int year, int period) {
        return {"Tramo_OutlierChild",
                {ControlInput::Value(radio, 1), ControlInput::Value(kTramoYearList, year - 1990),
                 ControlInput::Value(kTramoPeriodList, period - 1)},
                kIdOk};
    }

    std::unique_ptr<sample> range_;
    TramoSample tramoRange_;
};

TEST_F(TramoSheetTest, TheMainPageEnablesByRunModeAndOrderSearch) {
    // Clearing "Run Seats" disables the SEATS save boxes: typing into one
    // is refused, as a user could not click it.
    frontend.Answer(kSheet, kIdOk,
                    {ControlInput::Value(kTramoRunSeatsCheck, 0, kMainPage),
                     ControlInput::Value(kTramoSaveHatCheck + 3, 0, kMainPage)});
    EXPECT_FALSE(RunSheet());
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();

    // "Fix only difference orders" leaves D and SD editable.
    frontend.Answer(kSheet, kIdOk,
                    {ControlInput::Value(kTramoArimaList, 1, kMainPage), ControlInput::Text(3109, "2", kMainPage),
                     ControlInput::Text(3112, "0", kMainPage), ControlInput::Value(kTramoRunSeatsCheck, 0, kMainPage),
                     ControlInput::Value(kTramoTransformationList, 1, kMainPage)});
    ASSERT_TRUE(RunSheet());
    EXPECT_EQ(options().arimaSearch, 1);
    EXPECT_EQ(options().d, 2);
    EXPECT_EQ(options().sd, 0);
    EXPECT_EQ(options().runMode, 0);
    EXPECT_EQ(options().transformation, 1);
    // AR is disabled under that choice.
    frontend.Answer(kSheet, kIdOk,
                    {ControlInput::Value(kTramoArimaList, 1, kMainPage), ControlInput::Text(kTramoArEdit, "3", kMainPage)});
    EXPECT_FALSE(RunSheet());
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
}

TEST_F(TramoSheetTest, RegressorEntriesAreCheckedAndKeptOnce) {
    // Add X twice with the same allocation (one entry); M1, a matrix, is
    // refused with 1158 and the entry dialog opens again with the name.
    frontend.Answer(kSheet, kTramoRegressorAdd, {ControlInput::Value(kTramoTradingDayList, 1, kRegressorPage)});
    frontend.Answer("Tramo_ExogChild", kIdOk,
                    {ControlInput::Text(kTramoEntryNameEdit, "x"), ControlInput::Value(kTramoEntryAllocationList, 1)});
    frontend.Answer(kSheet, kTramoRegressorAdd);
    frontend.Answer("Tramo_ExogChild", kIdOk,
                    {ControlInput::Text(kTramoEntryNameEdit, "x"), ControlInput::Value(kTramoEntryAllocationList, 1)});
    frontend.Answer(kSheet, kTramoRegressorAdd);
    frontend.Answer("Tramo_ExogChild", kIdOk, {ControlInput::Text(kTramoEntryNameEdit, "m1")});
    frontend.Answer("Tramo_ExogChild", kIdOk, {ControlInput::Text(kTramoEntryNameEdit, "z")});
    frontend.Answer(kSheet, kIdOk);
    ASSERT_TRUE(RunSheet());
    EXPECT_EQ(options().userRegressors, (std::vector<std::string>{"X(regeff=trd)", "Z(regeff=add)"}));
    EXPECT_EQ(options().tradingDay, 1);
    ASSERT_FALSE(Shown().empty());
    EXPECT_NE(Shown().back().find("M1"), std::string::npos) << Shown().back();
    // The reopened dialog showed the name typed.
    int reopened = 0;
    for (const ShownDialog& dialog : frontend.Transcript())
        if (dialog.templateName == "Tramo_ExogChild" && dialog.TextOf(kTramoEntryNameEdit) == "m1") ++reopened;
    EXPECT_EQ(reopened, 1);

    // Remove asks first; Yes takes the selected entry out.
    frontend.Answer(kSheet, kTramoRegressorRemove, {ControlInput::Value(kTramoRegressorList, 0, kRegressorPage)});
    frontend.Answer("MSG_QUESTION_YN", kIdYes);
    frontend.Answer(kSheet, kIdOk);
    ASSERT_TRUE(RunSheet());
    EXPECT_EQ(options().userRegressors, (std::vector<std::string>{"Z(regeff=add)"}));
}

TEST_F(TramoSheetTest, OutlierDatesMustLieInTheSample) {
    // The sample runs from 1990M03 to 2000M10: both ends are accepted, one
    // period beyond either end is refused with 1117 and asked again.
    frontend.Answer(kSheet, kTramoOutlierAdd, {ControlInput::Value(kTramoOutlierList, 0, kOutlierPage)});
    frontend.Answer(Outlier(kTramoAdditiveRadio, 1990, 2));
    frontend.Answer(Outlier(kTramoAdditiveRadio, 1990, 3));
    frontend.Answer(kSheet, kTramoOutlierAdd);
    frontend.Answer(Outlier(kTramoLevelShiftRadio, 2000, 11));
    frontend.Answer(Outlier(kTramoLevelShiftRadio, 2000, 10));
    frontend.Answer(kSheet, kTramoOutlierAdd);
    frontend.Answer(Outlier(kTramoTemporaryRadio, 1995, 10));
    frontend.Answer(kSheet, kIdOk);
    ASSERT_TRUE(RunSheet());
    EXPECT_EQ(options().outlierList,
              (std::vector<std::string>{"ao=1990.03, regeff=add", "ls=2000.10, regeff=add", "tc=1995.10, regeff=add"}));
    EXPECT_EQ(options().outliers, 0);
    int refused = 0;
    for (const std::string& shown : Shown()) refused += shown.find("Outlier date outside the current sample") != std::string::npos;
    EXPECT_EQ(refused, 2);

    // With automatic detection on, the user list cannot be reached.
    frontend.Answer(kSheet, kTramoOutlierAdd, {ControlInput::Value(kTramoOutlierList, 1, kOutlierPage)});
    EXPECT_FALSE(RunSheet());
    ClearError();

    // Another series starts with an empty list.
    frontend.Answer(kSheet, kIdOk);
    ASSERT_TRUE(RunSheet("Z"));
    EXPECT_TRUE(options().outlierList.empty());
}

TEST_F(TramoSheetTest, AFailedCheckShowsTheSheetAgain) {
    // A holiday series that is not a series of the page is refused; the
    // sheet comes again and the answer without it is taken. Cancel leaves
    // the options as they were.
    frontend.Answer(kSheet, kIdOk,
                    {ControlInput::Text(kTramoBaseNameEdit, "short", kMainPage),
                     ControlInput::Value(kTramoTradingDayList, 2, kRegressorPage),
                     ControlInput::Value(kTramoUserHolidayCheck, 1, kRegressorPage),
                     ControlInput::Text(kTramoHolidaySeriesEdit, "m1", kRegressorPage)});
    frontend.Answer(kSheet, kIdOk, {ControlInput::Value(kTramoUserHolidayCheck, 0, kRegressorPage)});
    ASSERT_TRUE(RunSheet());
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "User holiday series M1 does not exist or is not a series in the current workfile");
    EXPECT_EQ(options().baseName, "SHORT");
    EXPECT_EQ(options().tradingDay, 2);
    EXPECT_FALSE(options().userHoliday);
    frontend.Answer(kSheet, kIdCancel, {ControlInput::Text(kTramoBaseNameEdit, "other", kMainPage)});
    EXPECT_FALSE(RunSheet());
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(options().baseName, "SHORT");
}

}  // namespace
