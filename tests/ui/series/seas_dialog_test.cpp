// The seasonal adjustment dialog driven by the scripted driver: the method
// radios, the X11 options and the names come back in the record; the
// trading-day and holiday choices beyond "Never" are off for quarterly
// data; Cancel leaves the record as it was.
#include <string>
#include <vector>

#include "seasonal/seas_dialog_records.h"
#include "ui/series/seas_dialog.h"
#include "../ui_fixture.h"

namespace {

class SeasDialogTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterSeasDialogWithTheKit();
    }
    int Run(SeasDialogRecord& record, bool census, bool monthly) {
        record.monthly = monthly;
        return RunDialog(census ? "X11_SEAS" : "X00_SEAS", record);
    }
};

TEST_F(SeasDialogTest, ChoicesAndNamesComeBack) {
    SeasDialogRecord record;
    record.adjustedName = "XSA";
    record.x11Multiplicative = 1;
    driver.Answer({"X11_SEAS",
                   {ControlInput::Value(kSeasX11Additive, 1), ControlInput::Text(kSeasAdjustedEdit, "myadj"),
                    ControlInput::Text(kSeasFactorEdit, "myfac"), ControlInput::Value(kSeasSlidingSpans, 1),
                    ControlInput::Value(kSeasTradingIfSignificant, 1)},
                   kIdOk});
    ASSERT_EQ(Run(record, true, true), 1);
    EXPECT_EQ(record.adjustedName, "myadj");
    EXPECT_EQ(record.factorName, "myfac");
    EXPECT_EQ(record.x11Additive, 1);
    EXPECT_EQ(record.x11Multiplicative, 0);
    EXPECT_EQ(record.slidingSpans, 1);
    EXPECT_EQ(record.tradingIfSignificant, 1);
    EXPECT_EQ(record.tradingNever, 0);
    EXPECT_EQ(record.holidayNever, 1);

    // The moving average's own template shows its own radios only.
    SeasDialogRecord moving;
    moving.movingMultiplicative = 1;
    driver.Answer({"X00_SEAS", {ControlInput::Value(kSeasMovingAdditive, 1)}, kIdOk});
    ASSERT_EQ(Run(moving, false, true), 1);
    EXPECT_EQ(moving.movingAdditive, 1);
    EXPECT_EQ(moving.movingMultiplicative, 0);
    driver.Answer({"X00_SEAS", {ControlInput::Value(kSeasX11Additive, 1)}, kIdOk});
    EXPECT_EQ(Run(moving, false, true), 0);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
}

TEST_F(SeasDialogTest, QuarterlyDataKeepTradingDayAndHolidayOffAndCancelChangesNothing) {
    SeasDialogRecord record;
    record.x11Multiplicative = 1;
    driver.Answer({"X11_SEAS", {ControlInput::Value(kSeasHolidayAlways, 1)}, kIdOk});
    EXPECT_EQ(Run(record, true, false), 0);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
    EXPECT_EQ(record.holidayAlways, 0);
    driver.Answer({"X11_SEAS", {ControlInput::Value(kSeasX11Additive, 1)}, kIdCancel});
    EXPECT_EQ(Run(record, true, false), 0);
    EXPECT_EQ(record.x11Multiplicative, 1);
    EXPECT_EQ(record.x11Additive, 0);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
