// The correlograms, the Granger tests and the serial correlation LM test
// typed without options ask for their settings: OK gives the view of the
// same typed options and keeps the settings, Cancel gives no new view and
// no error.
#include <gtest/gtest.h>

#include <string>

#include "../typed_session.h"

namespace {

constexpr int kFirstDifferenceRadio = 686;
constexpr int kIdentLagEdit = 701;
constexpr int kLagSpecEdit = 340;

class CorrelogramDialogsTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate u 80");
        Type("rndseed 321");
        Type("series x = nrnd");
        Type("series y = nrnd");
        Type("smpl 2 80");
        Type("y = 0.5 * y(-1) + 0.4 * x(-1) + nrnd");
        Type("smpl @all");
        Type("group g y x");
        Type("equation eq1.ls y c x(-1)");
        frontend.ClearWindowsAndStatus();
        frontend.ClearTranscript();
    }
};

TEST_F(CorrelogramDialogsTest, OkGivesTheViewOfTheTypedOptions) {
    const struct {
        const char* line;
        ScriptedAnswer answer;
        const char* typed;
    } cases[] = {
        {"show y.correl",
         {"SERIES_IDENT", {ControlInput::Value(kFirstDifferenceRadio, 1), ControlInput::Text(kIdentLagEdit, "5")}, kIdOk},
         "show y.correl(5,d1)"},
        {"show g.correl", {"SERIES_IDENT", {ControlInput::Text(kIdentLagEdit, "7")}, kIdOk}, "show g.correl(7)"},
        {"show g.cross", {"LagSpec", {ControlInput::Text(kLagSpecEdit, "3")}, kIdOk}, "show g.cross(3)"},
        {"show g.cause", {"LagSpec", {ControlInput::Text(kLagSpecEdit, "3")}, kIdOk}, "show g.cause(3)"},
        {"show eq1.correl", {"LagSpec", {ControlInput::Text(kLagSpecEdit, "4")}, kIdOk}, "show eq1.correl(4)"},
        {"show eq1.auto", {"LagSpec", {ControlInput::Text(kLagSpecEdit, "4")}, kIdOk}, "show eq1.auto(4)"},
    };
    for (const auto& c : cases) {
        const std::string answered = AnsweredView(c.line, {c.answer});
        EXPECT_FALSE(answered.empty()) << c.line;
        EXPECT_EQ(answered, TypedView(c.typed)) << c.line;
    }
}

TEST_F(CorrelogramDialogsTest, TheDialogStartsFromTheStoredSettings) {
    // 80 observations: the default is 12 + 4 * 6 = 36, at most 36.
    frontend.Answer("SERIES_IDENT", kIdCancel);
    Type("y.correl");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kIdentLagEdit), "36");
    Type("y.correl(9,d2)");
    frontend.ClearTranscript();
    frontend.Answer("SERIES_IDENT", kIdCancel);
    Type("y.correl");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kIdentLagEdit), "9");
    int second = -1;
    for (const ShownDialog::Page& page : frontend.Transcript()[0].pages)
        for (const DialogControl& control : page.controls)
            if (control.id == kFirstDifferenceRadio + 1) second = control.value;
    EXPECT_EQ(second, 1);
    // The Granger lags start at 2 when none are stored.
    frontend.ClearTranscript();
    frontend.Answer("LagSpec", kIdCancel);
    Type("g.cause");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kLagSpecEdit), "2");
}

TEST_F(CorrelogramDialogsTest, CancelMakesNoNewView) {
    const std::string sheet = TypedView("show y");
    EXPECT_EQ(AnsweredView("show y.correl", {{"SERIES_IDENT", {}, kIdCancel}}), sheet);
    EXPECT_EQ(AnsweredView("show g.cause", {{"LagSpec", {}, kIdCancel}}), TypedView("show g"));
    // A cancelled test leaves the equation's window as a cancelled
    // correlogram of it does.
    const std::string cancelled = AnsweredView("show eq1.correl", {{"LagSpec", {}, kIdCancel}});
    frontend.ClearTranscript();
    EXPECT_EQ(AnsweredView("show eq1.auto", {{"LagSpec", {}, kIdCancel}}), cancelled);
    // The serial correlation test's lags start at 2.
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kLagSpecEdit), "2");
    EXPECT_FALSE(ErrorPending());
}

TEST_F(CorrelogramDialogsTest, GrangerShowsEachPairOnTheStatusLine) {
    Type("group h y x x(-1)");
    frontend.ClearWindowsAndStatus();
    EXPECT_EQ(Type("show h.cause(2)"), "");
    std::string testing;
    for (const std::string& line : frontend.StatusLines())
        if (line.rfind("Testing ", 0) == 0) testing += line + ";";
    EXPECT_EQ(testing, "Testing Y against X;Testing Y against X(-1);Testing X against X(-1);");
}

}  // namespace
