// The state-space selection dialogs through the scripted driver: MAKESTATES
// from the window's menu (no options, no names) asks for the output type
// and names, a failed check asks again, the graph view's dialog has no
// names and Cancel makes nothing.
//
// statsmodels 0.13.5 (/usr/bin/python3), UnobservedComponents(y, 'llevel')
// with initialize_known([0], [[1e6*max(1,H,Q)]]) at H = 15098.577, Q =
// 1469.147: r = mod.smooth([H, Q]); r.smoothed_state[0, 0] 1111.66827949429.
#include <string>

#include "core/numbers/na.h"
#include "data/series/series.h"
#include "estimation/statespace/state_space.h"
#include "ui/estimation/ss_select_dialog.h"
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

// The smooth choice (the fifth in the selection's order).
constexpr int kSmooth = kSSSelectFirstChoice + 4;

class SSSelectDialogTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterSSSelectDialogWithTheKit();
        CreateUndatedPage(nullptr, 100, nullptr, nullptr);
        page_ = ActivePageOf(GetCurrentWorkfile());
        auto* nile = new series("NILE", 1, 1, kSeriesStored);
        for (int t = 0; t < 100; ++t) nile->SetValue(t, kNile[t]);
        page_->AddObject(nile);
        ss_.text = "@signal NILE = SV1 + [VAR = 15098.577]\r\n@state SV1 = SV1(-1) + [VAR = 1469.147]\r\n";
        const std::string sample = "1 100";
        ss_.EstimateML(nullptr, &sample);
        ASSERT_TRUE(ss_.IsEstimated()) << ErrorCode();
    }
    workfile* page_ = nullptr;
    StateSpace ss_;
};

TEST_F(SSSelectDialogTest, MakeStatesFromTheMenuAsksUntilTheNamesFit) {
    // Two names for one state fail the check (716); the second OK writes
    // the smoothed state into SM.
    driver.Answer("SS_StateSelect", kIdOk,
                  {ControlInput::Value(kSmooth, 1), ControlInput::Text(kSSSelectNames, "SM SM2")});
    driver.Answer("SS_StateSelect", kIdOk, {ControlInput::Text(kSSSelectNames, "SM")});
    ss_.MakeSelectedSeries(true, nullptr, nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(driver.Transcript().size(), 2u);
    const ShownDialog& first = driver.Transcript().at(0);
    EXPECT_EQ(first.caption, "State Results");
    EXPECT_EQ(first.TextOf(kSSSelectNames), "*F");
    auto* sm = dynamic_cast<series*>(page_->FindObject("SM", 0, false));
    ASSERT_NE(sm, nullptr);
    EXPECT_NEAR(sm->Value(0), 1111.66827949429, 1e-7);
}

TEST_F(SSSelectDialogTest, GraphDialogCancelShowsNothing) {
    driver.Answer("SS_SignalSelectGraph", kIdCancel, {});
    EXPECT_EQ(ss_.MakeSelectedGraph(false, nullptr), nullptr);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(driver.Transcript().size(), 1u);
    EXPECT_EQ(driver.Transcript()[0].caption, "Signal Graphs");
}

}  // namespace
