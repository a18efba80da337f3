// The state-space forecast dialog through the scripted driver: a dynamic
// forecast of the Nile local level beyond the data, and a record that
// fails its check shown again with the field corrected.
//
// statsmodels 0.13.5 (/usr/bin/python3), UnobservedComponents(y, 'llevel')
// with initialize_known([0], [[1e6*max(1,H,Q)]]) at H = 15098.577, Q =
// 1469.147: res.get_forecast(3).predicted_mean 798.368146884 (each step).
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "data/series/series.h"
#include "estimation/statespace/ss_forecast.h"
#include "estimation/statespace/state_space.h"
#include "ui/estimation/ss_forecast_dialog.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

const double kNile[100] = {
    1120, 1160, 963, 1210, 1160, 1160, 813, 1230, 1370, 1140, 995, 935, 1110, 994, 1020, 960, 1180, 799, 958, 1140,
    1100, 1210, 1150, 1250, 1260, 1220, 1030, 1100, 774, 840, 874, 694, 940, 833, 701, 916, 692, 1020, 1050, 969,
    831, 726, 456, 824, 702, 1120, 1100, 832, 764, 821, 768, 845, 864, 862, 698, 845, 744, 796, 1040, 759,
    781, 865, 845, 944, 984, 897, 822, 1010, 771, 676, 649, 846, 812, 742, 801, 1040, 860, 874, 848, 890,
    744, 749, 838, 1050, 918, 986, 797, 923, 975, 815, 1020, 906, 901, 1170, 912, 746, 919, 718, 714, 740};

class SSForecastDialogTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterSSForecastDialogWithTheKit();
        CreateUndatedPage(nullptr, 103, nullptr, nullptr);
        page_ = ActivePageOf(GetCurrentWorkfile());
        auto* nile = new series("NILE", 1, 1, kSeriesStored);
        for (int t = 0; t < 103; ++t) nile->SetValue(t, t < 100 ? kNile[t] : NA);
        page_->AddObject(nile);
        ss_.text = "@signal NILE = SV1 + [VAR = 15098.577]\r\n@state SV1 = SV1(-1) + [VAR = 1469.147]\r\n";
        const std::string sample = "1 100";
        ss_.EstimateML(nullptr, &sample);
        ASSERT_TRUE(ss_.IsEstimated()) << ErrorCode();
    }
    workfile* page_ = nullptr;
    StateSpace ss_;
};

TEST_F(SSForecastDialogTest, DynamicForecastThroughTheDialog) {
    driver.Answer("SS_Forecast", kIdOk, {ControlInput::Text(kSSForecastSample, "101 103")});
    ForecastStateSpaceWithDialog(ss_);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.caption, "Forecast");
    EXPECT_EQ(shown.TextOf(kSSForecastSignalNames), "*f");
    auto* f = dynamic_cast<series*>(page_->FindObject("NILEF", 0, false));
    ASSERT_NE(f, nullptr);
    for (int t = 100; t < 103; ++t) EXPECT_NEAR(f->Value(t), 798.368146884, 1e-8);
}

TEST_F(SSForecastDialogTest, AFailedCheckShowsTheDialogAgain) {
    // n-step with periods 0: reset to 1 and shown again; the second OK
    // forecasts. Cancel ends without a forecast or an error.
    driver.Answer("SS_Forecast", kIdOk,
                  {ControlInput::Value(kSSForecastNStep, 1), ControlInput::Text(kSSForecastPeriods, "0"),
                   ControlInput::Text(kSSForecastSample, "2 51")});
    driver.Answer("SS_Forecast", kIdOk, {});
    ForecastStateSpaceWithDialog(ss_);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(driver.Transcript().size(), 2u);
    EXPECT_EQ(driver.Transcript()[1].TextOf(kSSForecastPeriods), "1");
    EXPECT_TRUE(driver.Transcript()[1].pages.at(0).controls.size() > 0);
    driver.Answer("SS_Forecast", kIdCancel, {});
    ForecastStateSpaceWithDialog(ss_);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
