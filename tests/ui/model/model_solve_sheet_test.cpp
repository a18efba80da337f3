// The "Model Solution" sheet through the scripted driver: what its pages
// show for a model's options, the choices that reach the options on OK,
// the statistics that only a stochastic solve takes, and a stochastic
// solve to Actuals refused with 1027 and taken back.
#include <string>

#include "core/text/current_error.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "ui/model/model_solve_sheet.h"
#include "../ui_fixture.h"

namespace {

class ModelSolveSheetTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterModelSolveSheetWithTheKit();
        uitest::State().notices.clear();
    }
    // The sheet's entry of the transcript (a message box shown while it is
    // open comes first).
    const ShownDialog& Sheet() const {
        for (const ShownDialog& shown : driver.Transcript())
            if (shown.caption == "Model Solution") return shown;
        return driver.Transcript().at(0);
    }
    static const DialogControl* Find(const ShownDialog& shown, int page, int id) {
        for (const ShownDialog::Page& shownPage : shown.pages)
            if (shownPage.index == page)
                for (const DialogControl& control : shownPage.controls)
                    if (control.id == id) return &control;
        return nullptr;
    }
};

TEST_F(ModelSolveSheetTest, ThePagesShowTheOptionsAndOKStoresTheChoices) {
    Model model;
    model.options.tailProbability = 0.1;
    model.options.terminalCondition = 0;
    driver.Answer("Model Solution", kIdOk,
                  {ControlInput::Value(kSolveStochasticRadio, 1, 0), ControlInput::Value(kSolveTrackFirstCheck + 2, 1, 0),
                   ControlInput::Value(kSolveAlternateCombo, 2, 0), ControlInput::Text(kSolveRepetitionsEdit, "250", 1),
                   ControlInput::Value(kSolveTrackListedRadio, 1, 2), ControlInput::Text(kSolveTrackedEdit, "y z", 2),
                   ControlInput::Value(kSolveSolverCombo, 0, 4), ControlInput::Value(kSolveTerminalCombo, 2, 4),
                   ControlInput::Text(kSolveIterationsEdit, "60", 4)});
    ASSERT_EQ(model.RunSolveSheet(0, true), 1) << ErrorCode();
    const ShownDialog& shown = Sheet();
    // A deterministic solve: the statistics wait for a stochastic one.
    EXPECT_FALSE(Find(shown, 0, kSolveTrackFirstCheck + 1)->enabled);
    EXPECT_TRUE(Find(shown, 0, kSolveStructuralCheck)->enabled);
    EXPECT_EQ(Find(shown, 0, kSolveActiveCombo)->value, 1);
    EXPECT_FALSE(Find(shown, 0, kSolveActualsWarning)->visible);
    EXPECT_EQ(Find(shown, 1, kSolveConfidenceEdit)->text, "0.9");
    EXPECT_EQ(Find(shown, 4, kSolveTerminalCombo)->value, -1) << "terminal values from the data: no choice";
    EXPECT_EQ(model.options.stochastic, 1);
    EXPECT_EQ(model.options.track[2], 1);
    EXPECT_EQ(model.scenarios.alternate, model.scenarios.At(2));
    EXPECT_EQ(model.options.repetitions, 250);
    EXPECT_EQ(model.options.trackAll, 0);
    EXPECT_EQ(model.options.trackedList, "Y Z");
    EXPECT_EQ(model.options.solver, 0);
    EXPECT_EQ(model.options.terminalCondition, 3);
    EXPECT_EQ(model.options.maxIterations, 60);
    EXPECT_NEAR(model.options.tailProbability, 0.1, 1e-15);
    // A statistic of a deterministic solve cannot be ticked: the script is
    // refused and the sheet cancelled, the options unchanged.
    Model other;
    driver.Answer("Model Solution", kIdOk, {ControlInput::Value(kSolveTrackFirstCheck + 1, 0, 0)});
    EXPECT_EQ(other.RunSolveSheet(0, true), 0);
    ClearError();
    EXPECT_EQ(other.options.track[1], 0);
}

TEST_F(ModelSolveSheetTest, AStochasticSolveToActualsIsTakenBack) {
    Model model;
    model.scenarios.active = model.scenarios.At(0);
    driver.Answer("Model Solution", kIdOk, {ControlInput::Value(kSolveStochasticRadio, 1, 0)});
    ASSERT_EQ(model.RunSolveSheet(0, true), 1);
    EXPECT_EQ(model.options.stochastic, 0);
    ASSERT_EQ(uitest::State().notices.size(), 1u);
    EXPECT_NE(uitest::State().notices[0].find("Can not solve to Actuals"), std::string::npos)
        << uitest::State().notices[0];
    const ShownDialog& shown = Sheet();
    EXPECT_TRUE(Find(shown, 0, kSolveActualsWarning)->visible);
    // Stochastic first, then Actuals as the active scenario: the active
    // one stays.
    uitest::State().notices.clear();
    model.scenarios.active = model.scenarios.At(1);
    driver.Answer("Model Solution", kIdOk,
                  {ControlInput::Value(kSolveStochasticRadio, 1, 0), ControlInput::Value(kSolveActiveCombo, 0, 0)});
    ASSERT_EQ(model.RunSolveSheet(0, true), 1);
    EXPECT_EQ(model.options.stochastic, 1);
    EXPECT_EQ(model.scenarios.active, model.scenarios.At(1));
    EXPECT_EQ(uitest::State().notices.size(), 1u);
}

TEST_F(ModelSolveSheetTest, TheAlternatesFlagSaysWhatItDoesForAStochasticSolveToActuals) {
    Model model;
    model.options.stochastic = 1;
    model.scenarios.active = model.scenarios.At(1);
    model.scenarios.alternate = model.scenarios.At(0);
    driver.Answer("Model Solution", kIdOk, {});
    ASSERT_EQ(model.RunSolveSheet(0, true), 1) << ErrorCode();
    // One control answers to the id, and it is the one that shows the text.
    int withId = 0;
    for (const ShownDialog::Page& page : Sheet().pages)
        if (page.index == 0)
            for (const DialogControl& control : page.controls) withId += control.id == kSolveAlternateLabel;
    EXPECT_EQ(withId, 1);
    const DialogControl* flag = Find(Sheet(), 0, kSolveAlternateLabel);
    EXPECT_EQ(flag->text, "Treat Actuals as non-stochastic");
    EXPECT_GE(flag->rect.right - flag->rect.left, 150);
}

TEST_F(ModelSolveSheetTest, AddDeleteScenariosOpensTheScenarioSheetAndTheComboBoxesFollow) {
    Model model;
    driver.Answer("Model Solution", kSolveScenariosButton);
    driver.Answer("Scenario Specification", kScenarioCreateButton);
    driver.Answer("Scenario Specification", kIdOk);
    driver.Answer("Model Solution", kIdOk, {ControlInput::Value(kSolveAlternateCombo, 2, 0)});
    ASSERT_EQ(model.RunSolveSheet(0, true), 1) << ErrorCode();
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    ASSERT_EQ(model.scenarios.Count(), 4);
    // The created scenario became active, as the combo box then showed.
    EXPECT_EQ(model.scenarios.active->name, "Scenario 2");
    EXPECT_EQ(model.scenarios.alternate, model.scenarios.At(2));
}

}  // namespace
