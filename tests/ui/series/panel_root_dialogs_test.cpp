// The panel unit-root and panel cointegration dialogs, typed as a user
// would: UROOT and COINT without options open them; what the dialog
// enables follows the chosen test, its suggestions follow the shortest
// cross-section, OK runs what it shows and Cancel shows nothing. The pool
// asks again until its series name expands, and a failed interactive pool
// COINT shows its error and asks again with the settings that failed.
#include <gtest/gtest.h>

#include <string>

#include "estimation/panel/unit_root/panel_root_dialogs.h"
#include "stats/unit_root/urc_table.h"
#include "../typed_session.h"
#include "ui/series/panel_coint_dialog.h"
#include "ui/series/panel_unit_root_dialog.h"
#include "support/build_paths.h"

namespace {

// A control as the dialog left it: its last change, or as first shown.
DialogControl Final(const ShownDialog& shown, int id) {
    for (auto it = shown.changes.rbegin(); it != shown.changes.rend(); ++it)
        if (it->id == id) return it->control;
    for (const DialogControl& control : shown.pages.at(0).controls)
        if (control.id == id) return control;
    ADD_FAILURE() << "no control " << id;
    return DialogControl();
}

DialogControl First(const ShownDialog& shown, int id) {
    for (const DialogControl& control : shown.pages.at(0).controls)
        if (control.id == id) return control;
    ADD_FAILURE() << "no control " << id;
    return DialogControl();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class PanelRootDialogsTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        SetUrcTableFolder(CheckoutPath("app"));
    }
    void TearDown() override {
        SetUrcTableFolder("");
        TypedSessionTest::TearDown();
    }
    // Three random walks of 100 observations, the third missing its
    // first 20, in a group G.
    void MakeGroup() {
        Type("wfcreate u 100");
        Type("rndseed 4711");
        for (const char* name : {"u1", "u2", "u3"}) {
            Type(std::string("series ") + name + " = nrnd");
            Type("smpl 2 100");
            Type(std::string(name) + " = " + name + "(-1) + nrnd");
            Type("smpl @all");
        }
        Type("smpl 1 20");
        Type("u3 = na");
        Type("smpl @all");
        Type("group g u1 u2 u3");
        frontend.ClearWindowsAndStatus();
    }
    // A pool over three cross-sections of 80 years: random walks x? and
    // y? = x? plus stationary noise.
    void MakePool() {
        Type("wfcreate a 1901 1980");
        Type("rndseed 99");
        Type("pool p 1 2 3");
        Type("p.genr x? = nrnd");
        Type("smpl 1902 1980");
        Type("p.genr x? = x?(-1) + nrnd");
        Type("smpl @all");
        Type("p.genr y? = x? + 0.5 * nrnd");
        frontend.ClearWindowsAndStatus();
    }
};

TEST_F(PanelRootDialogsTest, GroupCancelShowsNothing) {
    MakeGroup();
    frontend.Answer("GROUP_UROOT", kIdCancel);
    EXPECT_EQ(Type("g.uroot"), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].caption, "Group Unit Root Test");
    EXPECT_EQ(LastView(), "");
    // A group has no pool series field.
    EXPECT_FALSE(First(frontend.Transcript()[0], kPurPoolSeriesEdit).visible);
}

// What the dialog enables follows the test; OK runs the test it shows.
TEST_F(PanelRootDialogsTest, TheTestDecidesWhatTheDialogOffers) {
    MakeGroup();
    // Breitung needs a trend: the trend radio replaces the intercept and
    // the other two are disabled; its spectral group is off.
    const std::string breitung =
        AnsweredView("g.uroot", {{"GROUP_UROOT", {ControlInput::Value(kPurTestList, 2)}, kIdOk}});
    const ShownDialog& shown = frontend.Transcript().back();
    EXPECT_EQ(Final(shown, kPurTrendRadio).value, 1);
    EXPECT_FALSE(Final(shown, kPurInterceptRadio).enabled);
    EXPECT_FALSE(Final(shown, kPurNoneRadio).enabled);
    EXPECT_FALSE(Final(shown, kPurSpectralGroup).enabled);
    EXPECT_TRUE(Contains(breitung, "Breitung Unit Root Test on G")) << breitung;
    EXPECT_TRUE(Contains(breitung, "Individual effects, individual linear trends")) << breitung;
    // Fisher-PP: no lags to choose, a spectral estimate to make.
    frontend.ClearTranscript();
    const std::string pp = AnsweredView("g.uroot", {{"GROUP_UROOT", {ControlInput::Value(kPurTestList, 5)}, kIdOk}});
    const ShownDialog& fisher = frontend.Transcript().back();
    EXPECT_FALSE(Final(fisher, kPurLagGroup).enabled);
    EXPECT_FALSE(Final(fisher, kPurUserLagEdit).enabled);
    EXPECT_TRUE(Final(fisher, kPurSpectralGroup).enabled);
    EXPECT_TRUE(Final(fisher, kPurKernelList).enabled);
    EXPECT_TRUE(Contains(pp, "Phillips-Perron Fisher Unit Root Test on G")) << pp;
    // The next interactive run opens with the last choices.
    frontend.ClearTranscript();
    frontend.Answer("GROUP_UROOT", kIdCancel);
    Type("g.uroot");
    EXPECT_EQ(First(frontend.Transcript().back(), kPurTestList).value, 5);
}

// A balanced sample takes one user lag, suggested from the shortest
// member (80 observations: 2); the user bandwidth from the same count is
// floor(4 * 0.8^(2/9)) = 3.
TEST_F(PanelRootDialogsTest, BalancedSampleSuggestsTheCommonLag) {
    MakeGroup();
    const std::string view = AnsweredView(
        "g.uroot", {{"GROUP_UROOT",
                     {ControlInput::Value(kPurTestList, 1), ControlInput::Value(kPurBalancedCheck, 1),
                      ControlInput::Value(kPurUserBandwidthRadio, 1)},
                     kIdOk}});
    const ShownDialog& shown = frontend.Transcript().back();
    EXPECT_EQ(Final(shown, kPurUserLagRadio).value, 1);
    EXPECT_EQ(Final(shown, kPurAutomaticLagRadio).value, 0);
    EXPECT_FALSE(Final(shown, kPurAutomaticLagRadio).enabled);
    EXPECT_EQ(Final(shown, kPurUserLagEdit).text, "2");
    EXPECT_EQ(Final(shown, kPurUserBandwidthEdit).text, "3");
    EXPECT_TRUE(Contains(view, "User-specified lags: 2")) << view;
    EXPECT_TRUE(Contains(view, "User-specified bandwidth: 3")) << view;
    EXPECT_TRUE(Contains(view, "Total (balanced) observations")) << view;
}

// A series of a panel page: its first dialog offers user lags, suggested
// from the shortest cross-section (50 observations: 1), and has no
// balanced sample to offer.
TEST_F(PanelRootDialogsTest, PanelSeriesFirstDialogOffersUserLags) {
    Type("wfcreate u 200");
    Type("series id = @floor((@obsnum - 1) / 50) + 1");
    Type("series tt = @obsnum - (id - 1) * 50");
    Type("pagestruct id tt");
    Type("rndseed 5");
    Type("series y = nrnd");
    frontend.ClearWindowsAndStatus();
    const std::string view = AnsweredView("y.uroot", {{"PANEL_UROOT", {}, kIdOk}});
    const ShownDialog& shown = frontend.Transcript().back();
    EXPECT_EQ(shown.caption, "Panel Unit Root Test");
    EXPECT_EQ(First(shown, kPurUserLagRadio).value, 1);
    EXPECT_EQ(First(shown, kPurUserLagEdit).text, "1");
    EXPECT_FALSE(First(shown, kPurBalancedCheck).visible);
    EXPECT_TRUE(Contains(view, "Panel Unit Root Test on Y")) << view;
    EXPECT_TRUE(Contains(view, "User-specified lags: 1")) << view;
}

// The pool asks for its series until the name expands.
TEST_F(PanelRootDialogsTest, PoolAsksUntilItsSeriesExpands) {
    MakePool();
    const std::string view = AnsweredView(
        "p.uroot", {{"POOL_UROOT", {ControlInput::Text(kPurPoolSeriesEdit, "zz?")}, kIdOk},
                    {"POOL_UROOT", {ControlInput::Text(kPurPoolSeriesEdit, "x?"), ControlInput::Value(kPurTestList, 6)},
                     kIdOk}});
    ASSERT_EQ(frontend.Transcript().size(), 2u);
    EXPECT_EQ(frontend.Transcript()[0].caption, "Unit Root Test");
    bool asked = false;
    for (const std::string& line : frontend.StatusLines())
        asked = asked || Contains(line, "Please specify the name of a valid pool series");
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Contains(view, "Hadri Unit Root Test on X?")) << view;
    EXPECT_TRUE(Contains(view, "X1, X2, X3")) << view;
}

// A failed interactive pool COINT shows its error and asks again with the
// settings that failed; Cancel restores the defaults.
TEST_F(PanelRootDialogsTest, PoolCointAsksAgainAfterAnError) {
    MakePool();
    frontend.ClearWindowsAndStatus();
    frontend.Answer("POOL_COINT", kIdOk,
                    {ControlInput::Text(kPcoVariablesEdit, "y?"), ControlInput::Value(kPcoTestList, 1)});
    frontend.Answer("POOL_COINT", kIdOk, {ControlInput::Text(kPcoVariablesEdit, "y? x?")});
    EXPECT_TRUE(Contains(Type("p.coint"), "More than one series required for procedure"));
    ASSERT_EQ(frontend.Transcript().size(), 2u);
    // The second dialog opens on the settings of the failed run.
    EXPECT_EQ(First(frontend.Transcript()[1], kPcoTestList).value, 1);
    EXPECT_EQ(First(frontend.Transcript()[1], kPcoVariablesEdit).text, "y?");
    // Kao has individual intercepts only.
    EXPECT_FALSE(First(frontend.Transcript()[1], kPcoTrendRadio).enabled);
    EXPECT_TRUE(Contains(LastView(), "Kao Residual Cointegration Test")) << LastView();
    frontend.ClearTranscript();
    frontend.Answer("POOL_COINT", kIdCancel);
    Type("p.coint");
    frontend.Answer("POOL_COINT", kIdCancel);
    Type("p.coint");
    ASSERT_EQ(frontend.Transcript().size(), 2u);
    EXPECT_EQ(First(frontend.Transcript()[0], kPcoTestList).value, 1);
    EXPECT_EQ(First(frontend.Transcript()[1], kPcoTestList).value, 0);
}

// A group of eight series on a panel page is offered Kao and Fisher only;
// the Fisher test shows the Johansen controls in place of the others.
TEST_F(PanelRootDialogsTest, EightSeriesAreOfferedKaoAndFisher) {
    Type("wfcreate u 120");
    Type("series id = @floor((@obsnum - 1) / 40) + 1");
    Type("series tt = @obsnum - (id - 1) * 40");
    Type("pagestruct id tt");
    Type("rndseed 8");
    std::string members;
    for (int k = 1; k <= 8; ++k) {
        Type("series s" + std::to_string(k) + " = nrnd");
        members += " s" + std::to_string(k);
    }
    Type("group g8" + members);
    frontend.ClearWindowsAndStatus();
    frontend.Answer("PANEL_COINT", kIdCancel, {ControlInput::Value(kPcoTestList, 1)});
    EXPECT_EQ(Type("g8.coint"), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    const ShownDialog& shown = frontend.Transcript()[0];
    EXPECT_EQ(shown.caption, "Panel Cointegration Test");
    ASSERT_EQ(First(shown, kPcoTestList).items.size(), 2u);
    EXPECT_EQ(First(shown, kPcoTestList).items[0], "Kao (Engle-Granger based)");
    EXPECT_FALSE(First(shown, kPcoVariablesEdit).visible);
    EXPECT_FALSE(First(shown, kPcoBandwidthMethodList).visible);
    EXPECT_TRUE(Final(shown, kPcoLagIntervalsEdit).visible);
    EXPECT_FALSE(Final(shown, kPcoLagGroup).visible);
    EXPECT_EQ(LastView(), "");
}

}  // namespace
