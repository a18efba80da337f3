// The one-way and cross tabulations typed without options (or with options
// that do not validate) ask in their dialog: OK gives what the same typed
// options give, the controls follow the layout and limits chosen, an
// invalid limit brings the dialog again, Cancel gives nothing and no
// message, and valid typed options ask nothing.
#include <gtest/gtest.h>

#include <string>

#include "../typed_session.h"
#include "ui/series/tabulation_dialog.h"

namespace {

class TabulationDialogTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate u 12");
        Type("series y");
        Type("y.fill 3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8");
        Type("series g = 2 - @mod(@obsnum, 2)");
        Type("group gy g y");
        frontend.ClearWindowsAndStatus();
        frontend.ClearTranscript();
    }
    // A view without its date and time line, which may turn a minute
    // between two views.
    static std::string Undated(const std::string& view) {
        const size_t date = view.find("Date: ");
        if (date == std::string::npos) return view;
        return view.substr(0, date) + view.substr(view.find('\n', date));
    }
    const DialogControl* Shown(int id) const {
        for (const DialogControl& c : frontend.Transcript().back().pages.front().controls)
            if (c.id == id) return &c;
        return nullptr;
    }
};

TEST_F(TabulationDialogTest, OneWayDialogGivesTheTableOfTheTypedOptions) {
    const std::string fromDialog = AnsweredView(
        "show y.freq", {{"STAT_XTAB_ONEWAY", {ControlInput::Value(kXTabCumulativeCheck, 0)}, kIdOk}});
    EXPECT_EQ(frontend.Transcript().back().caption, "Tabulate Series");
    EXPECT_EQ(Shown(kXTabCountCheck)->value, 1);
    EXPECT_EQ(Shown(kXTabCumulativeCheck)->value, 1);
    EXPECT_EQ(frontend.Transcript().back().TextOf(kXTabBinsEdit), "5");
    EXPECT_TRUE(Shown(kXTabBinsEdit)->enabled);
    // The cross tabulation's controls are there but cannot be used.
    EXPECT_FALSE(Shown(kXTabRowPercentCheck)->enabled);
    EXPECT_FALSE(Shown(kXTabSubMarginsCheck)->enabled);
    const std::string typed = TypedView("show y.freq(nocum)");
    EXPECT_EQ(typed.find("Cumulative"), std::string::npos);
    EXPECT_EQ(Undated(fromDialog), Undated(typed));
    // A disabled control takes no input: the scripted answer is refused.
    frontend.Answer("STAT_XTAB_ONEWAY", kIdOk, {ControlInput::Value(kXTabTestsCheck, 1)});
    EXPECT_NE(Type("show y.freq").find("control 1522 is disabled"), std::string::npos);
}

TEST_F(TabulationDialogTest, CrossDialogGivesTheTableOfTheTypedOptions) {
    const std::string fromDialog =
        AnsweredView("show gy.xtab", {{"STAT_XTAB_CROSS",
                                       {ControlInput::Value(kXTabListRadio, 1), ControlInput::Value(kXTabTestsCheck, 0),
                                        ControlInput::Value(kXTabOverallExpectedCheck, 1),
                                        ControlInput::Value(kXTabSparseCheck, 1)},
                                       kIdOk}});
    EXPECT_EQ(frontend.Transcript().back().caption, "Crosstabulation");
    // Opened in the table layout: its margins can be chosen, the list's
    // sub-margins and sparse labels cannot until the list is chosen.
    EXPECT_EQ(Shown(kXTabTableRadio)->value, 1);
    EXPECT_TRUE(Shown(kXTabRowMarginsCheck)->enabled);
    EXPECT_FALSE(Shown(kXTabSparseCheck)->enabled);
    const std::string typed = TypedView("show gy.xtab(list, notest, exp, sparse)");
    EXPECT_NE(typed.find("Expect."), std::string::npos);
    EXPECT_EQ(Undated(fromDialog), Undated(typed));
    // Chosen back to the table layout, the sparse labels are out of reach.
    frontend.Answer("STAT_XTAB_CROSS", kIdOk,
                    {ControlInput::Value(kXTabListRadio, 1), ControlInput::Value(kXTabTableRadio, 1),
                     ControlInput::Value(kXTabSparseCheck, 1)});
    EXPECT_NE(Type("show gy.xtab").find("control 1535 (Sparse Labels) is disabled"), std::string::npos);
}

TEST_F(TabulationDialogTest, InvalidLimitAsksAgainAndCancelIsSilent) {
    // A bin count of 0 is reset to 5 with its reason in the status bar and
    // the dialog stays; the second answer cancels.
    EXPECT_EQ(AnsweredView("show y.freq", {{"STAT_XTAB_ONEWAY", {ControlInput::Text(kXTabBinsEdit, "0")}, kIdOk},
                                           {"STAT_XTAB_ONEWAY", {}, kIdCancel}}),
              "");
    EXPECT_EQ(frontend.Transcript().size(), 1u);
    bool reason = false;
    for (const std::string& line : frontend.StatusLines()) reason |= line == "Bin count must be a positive integer";
    EXPECT_TRUE(reason);
    // Typed options that validate ask nothing.
    frontend.ClearTranscript();
    EXPECT_NE(TypedView("show gy.xtab(list)"), "");
    EXPECT_NE(TypedView("show y.freq(b=3)"), "");
    EXPECT_TRUE(frontend.Transcript().empty());
}

}  // namespace
