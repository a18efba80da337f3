// UROOT typed without options opens the unit-root dialog: Cancel gives no
// window and no error, OK runs the test the dialog describes (the same
// table as the typed options), and the dialog offers only what the chosen
// test takes.
#include <gtest/gtest.h>

#include <string>

#include "stats/unit_root/unit_root_dialog.h"
#include "stats/unit_root/urc_table.h"
#include "../typed_session.h"
#include "support/build_paths.h"

namespace {

constexpr int kTestList = 679;
constexpr int kTrendRadio = 692;
constexpr int kNoneRadio = 693;
constexpr int kUserLagRadio = 700;
constexpr int kUserLagEdit = 701;
constexpr int kTruncationGroup = 718;
constexpr int kUserBandwidthRadio = 731;
constexpr int kUserBandwidthEdit = 732;

class UnitRootDialogTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        RememberedUnitRootDialogState() = UnitRootDialogState();
        SetUrcTableFolder(CheckoutPath("app"));
        Type("wfcreate u 120");
        // An autoregression of seeded draws, so that lagged differences
        // are never collinear.
        Type("rndseed 12345");
        Type("series y = nrnd");
        Type("smpl 2 120");
        Type("y = 0.9 * y(-1) + nrnd");
        Type("smpl @all");
        frontend.ClearWindowsAndStatus();
    }
    // The view as the typed options give it.
    std::string TypedView(const std::string& line) {
        frontend.ClearWindowsAndStatus();
        EXPECT_EQ(Type(line), "");
        return LastView();
    }
};

TEST_F(UnitRootDialogTest, CancelGivesNoTableAndNoError) {
    frontend.Answer("SERIES_UROOT", kIdCancel);
    EXPECT_EQ(Type("y.uroot"), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(LastView(), "");
}

TEST_F(UnitRootDialogTest, OkRunsTheTestTheDialogDescribes) {
    const struct {
        ScriptedAnswer answer;
        const char* typed;
    } cases[] = {
        {{"SERIES_UROOT", {ControlInput::Value(kUserLagRadio, 1), ControlInput::Text(kUserLagEdit, "3")}, kIdOk},
         "show y.uroot(adf,3)"},
        {{"SERIES_UROOT",
          {ControlInput::Value(kTestList, 2), ControlInput::Value(kUserBandwidthRadio, 1),
           ControlInput::Text(kUserBandwidthEdit, "5")},
          kIdOk},
         "show y.uroot(pp,b=5)"},
        {{"SERIES_UROOT", {ControlInput::Value(kTestList, 3), ControlInput::Value(kTrendRadio, 1)}, kIdOk},
         // The dialog keeps the user bandwidth of the run before.
         "show y.uroot(kpss,t,5)"},
    };
    for (const auto& c : cases) {
        frontend.ClearWindowsAndStatus();
        frontend.Answer(c.answer);
        EXPECT_EQ(Type("show y.uroot"), "") << c.typed;
        const std::string fromDialog = LastView();
        ASSERT_FALSE(fromDialog.empty()) << c.typed;
        EXPECT_EQ(fromDialog, TypedView(c.typed)) << c.typed;
    }
}

TEST_F(UnitRootDialogTest, TheDialogOffersWhatTheTestTakes) {
    // KPSS takes no test without deterministic terms: "None" is disabled,
    // and the lag controls of ADF are hidden.
    frontend.Answer("SERIES_UROOT", kIdOk, {ControlInput::Value(kTestList, 3), ControlInput::Value(kNoneRadio, 1)});
    EXPECT_NE(Type("show y.uroot").find("control 693 (None) is disabled"), std::string::npos);
    frontend.Answer("SERIES_UROOT", kIdOk, {ControlInput::Value(kTestList, 3), ControlInput::Value(kUserLagRadio, 1)});
    EXPECT_NE(Type("show y.uroot").find("control 700 (User specified:) is hidden"), std::string::npos);
    // ERS chooses the lag of its spectral autoregression: the group reads
    // "Lag length"; Phillips-Perron's kernel has a bandwidth.
    frontend.ClearWindowsAndStatus();
    frontend.Answer("SERIES_UROOT", kIdOk, {ControlInput::Value(kTestList, 4), ControlInput::Value(kTestList, 2)});
    EXPECT_EQ(Type("show y.uroot"), "");
    ASSERT_FALSE(frontend.Transcript().empty());
    std::string groupTexts;
    for (const ShownDialog::Change& change : frontend.Transcript().back().changes)
        if (change.id == kTruncationGroup && change.aspect == ControlAspect::kText) groupTexts += change.control.text + ";";
    EXPECT_EQ(groupTexts, "Lag length;Bandwidth;");
}

TEST_F(UnitRootDialogTest, TheDialogRemembersTheUsersLagOnTheSameSeries) {
    frontend.Answer("SERIES_UROOT", kIdOk, {ControlInput::Value(kUserLagRadio, 1), ControlInput::Text(kUserLagEdit, "6")});
    EXPECT_EQ(Type("show y.uroot"), "");
    frontend.ClearTranscript();
    frontend.Answer("SERIES_UROOT", kIdCancel);
    EXPECT_EQ(Type("show y.uroot"), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kUserLagEdit), "6");
    // Another series gets the lag of its own count (120 observations: 4).
    Type("series z = y * 2");
    frontend.ClearTranscript();
    frontend.Answer("SERIES_UROOT", kIdCancel);
    EXPECT_EQ(Type("show z.uroot"), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kUserLagEdit), "4");
}

}  // namespace
