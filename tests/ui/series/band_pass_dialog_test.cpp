// The band-pass filter dialog through the scripted driver: the record it
// shows and gives back, and the controls its choices enable.
#include <string>

#include "stats/filters/band_pass_dialog.h"
#include "ui/series/band_pass_dialog.h"
#include "../ui_fixture.h"

namespace {

class BandPassDialogTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterBandPassDialogWithTheKit();
    }
    static const DialogControl* Shown(const ShownDialog& shown, int id) {
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) return &control;
        return nullptr;
    }
};

TEST_F(BandPassDialogTest, ShowsTheRecordAndReturnsTheAnswers) {
    BandPassDialogRecord record;
    FillBandPassDialogRecord(record, "BPFILTER01", "", "", 18, 96, 36);
    driver.Answer("SERIES_BANDPASS_FILTER", kIdOk,
                  {ControlInput::Value(kBandPassTypeList, 2), ControlInput::Text(kBandPassLowEdit, "12"),
                   ControlInput::Text(kBandPassHighEdit, "60"), ControlInput::Text(kBandPassNonCyclicalEdit, "nc")});
    ASSERT_EQ(RunDialog("SERIES_BANDPASS_FILTER", record), 1);
    ASSERT_EQ(driver.Transcript().size(), 1u);
    const ShownDialog& shown = driver.Transcript()[0];
    EXPECT_EQ(shown.caption, "Frequency Filter");
    // A first dialog on a monthly page: periods 18 to 96, 36 leads and lags.
    EXPECT_EQ(shown.TextOf(kBandPassLowEdit), "18.0");
    EXPECT_EQ(shown.TextOf(kBandPassHighEdit), "96.0");
    EXPECT_EQ(shown.TextOf(kBandPassLagEdit), "36");
    EXPECT_EQ(shown.TextOf(kBandPassCycleEdit), "BPFILTER01");
    EXPECT_EQ(record.filterType, 2);
    EXPECT_EQ(record.lowText, "12");
    EXPECT_EQ(record.highText, "60");
    EXPECT_EQ(record.nonCyclicalName, "nc");
    // Accepted periods carry over to the next run, whatever its page.
    FillBandPassDialogRecord(record, "BPFILTER02", "", "", 6, 32, 12);
    EXPECT_EQ(record.lowText, "12");
    EXPECT_EQ(record.highText, "60");
}

TEST_F(BandPassDialogTest, ChoicesEnableTheirControls) {
    BandPassDialogRecord record;
    record.detrending = 3;  // drift adjustment under I(1)
    FillBandPassDialogRecord(record, "C", "", "", 6, 32, 12);
    // Choosing I(0) while drift adjustment is selected falls back to the
    // linear trend; Baxter-King disables the assumptions, the
    // time-varying filter the lag.
    driver.Answer("SERIES_BANDPASS_FILTER", kIdOk, {ControlInput::Value(kBandPassTypeList, 1),
                                                    ControlInput::Value(kBandPassI0Radio, 1)});
    ASSERT_EQ(RunDialog("SERIES_BANDPASS_FILTER", record), 1);
    EXPECT_EQ(record.i0Button, 1);
    EXPECT_EQ(record.i1Button, 0);
    EXPECT_EQ(record.detrending, 2);
    const ShownDialog& first = driver.Transcript()[0];
    EXPECT_FALSE(Shown(first, kBandPassI0Radio)->enabled) << "Baxter-King comes first";
    EXPECT_TRUE(Shown(first, kBandPassLagEdit)->enabled);

    driver.Answer("SERIES_BANDPASS_FILTER", 2, {ControlInput::Value(kBandPassTypeList, 2)});
    BandPassDialogRecord unchanged = record;
    EXPECT_EQ(RunDialog("SERIES_BANDPASS_FILTER", unchanged), 0);
    EXPECT_EQ(unchanged.filterType, record.filterType) << "a cancelled dialog changes nothing";
}

}  // namespace
