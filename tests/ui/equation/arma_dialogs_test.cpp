// The ARMA structure view typed without options asks for its diagnostic:
// the dialog shows the settings of the chosen one only, and its answers
// make the view (OK) or nothing (Cancel); typed options ask nothing.
#include <gtest/gtest.h>

#include <string>

#include "ui/equation/arma_dialogs.h"
#include "../typed_session.h"

namespace {

class ArmaDialogsTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate u 40");
        Type("series x = @trend");
        Type("series y = 1 + 0.5*x + @sin(x)");
        Type("equation e1.ls(z) y c x ar(1)");
        frontend.ClearWindowsAndStatus();
    }
    static bool Visible(const ShownDialog& shown, int id) {
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) return control.visible;
        return false;
    }
};

TEST_F(ArmaDialogsTest, TheChosenDiagnosticMakesItsView) {
    // The horizon edit is hidden until the impulse response is chosen: an
    // input to a hidden control would end the dialog.
    const std::string view = AnsweredView(
        "e1.arma", {ScriptedAnswer{"EQ_ARMADLG_VIEWS",
                                   {ControlInput::Value(kArmaDiagnosticList, 2), ControlInput::Value(kArmaTableRadio, 1),
                                    ControlInput::Text(kArmaHorizonEdit, "3")},
                                   kIdOk}});
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    const ShownDialog& shown = frontend.Transcript()[0];
    EXPECT_EQ(shown.caption, "ARMA Diagnostic Views");
    // It opens on the roots, with the default horizon and one standard
    // deviation.
    EXPECT_EQ(shown.TextOf(kArmaHorizonEdit), "24");
    EXPECT_TRUE(Visible(shown, kArmaRootsText));
    EXPECT_FALSE(Visible(shown, kArmaPeriodsLabel));
    EXPECT_FALSE(Visible(shown, kArmaLagsLabel));
    EXPECT_NE(view.find("ARMA Impulse Response"), std::string::npos) << view;
    // Horizon 3: periods 1 to 4.
    EXPECT_NE(view.find("\n     4 "), std::string::npos) << view;
    EXPECT_EQ(view.find("\n     5 "), std::string::npos) << view;
}

TEST_F(ArmaDialogsTest, CancelShowsNothingAndOptionsAskNothing) {
    frontend.Answer("EQ_ARMADLG_VIEWS", kIdCancel);
    EXPECT_EQ(Type("e1.arma"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    frontend.ClearTranscript();
    EXPECT_NE(TypedView("e1.arma(type=roots, t)").find("Inverse Roots of AR/MA Polynomial(s)"), std::string::npos);
    EXPECT_TRUE(frontend.Transcript().empty());
}

}  // namespace
