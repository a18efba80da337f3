// The "Select Series" dialog of models through the scripted driver: what
// it shows for a request (the model's scenarios, six classes and six
// solution series, the names edit only for listed variables) and the
// request it gives back on OK, and on Cancel.
#include <string>
#include <vector>

#include "model/model.h"
#include "model/model_dialogs.h"
#include "model/model_output.h"
#include "ui/model/model_series_select_dialog.h"
#include "../ui_fixture.h"

namespace {

class ModelSeriesSelectDialogTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterModelSeriesSelectDialogWithTheKit();
    }
    // The dialog as the model asks for it.
    static int RunSeriesSelect(const Model& model, ModOutputRequest& request) {
        SeriesSelectRecord record;
        record.model = &model;
        record.request = &request;
        return RunDialog("MOD_SER_SELECT", record);
    }
    static const DialogControl* Find(const ShownDialog& shown, int id) {
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) return &control;
        return nullptr;
    }
};

TEST_F(ModelSeriesSelectDialogTest, ShowsTheRequestAndGivesBackTheChoices) {
    Model model;
    model.scenarios.alternate = model.scenarios.At(2);
    ModOutputRequest request;
    request.mode = kOutputModeSelection;
    request.variableClass = 3;
    driver.Answer("MOD_SER_SELECT", kIdOk,
                  {ControlInput::Value(kSelectActualsCheck, 1), ControlInput::Value(kSelectListedRadio, 1),
                   ControlInput::Text(kSelectNamesEdit, "y z"), ControlInput::Value(kSelectStatisticCombo, 5),
                   ControlInput::Value(kSelectAlternateCheck, 1)});
    ASSERT_EQ(RunSeriesSelect(model, request), 1);
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.caption, "Select Series");
    const DialogControl* scenarios = Find(shown, kSelectActiveCombo);
    ASSERT_NE(scenarios, nullptr);
    EXPECT_EQ(scenarios->items, (std::vector<std::string>{"Actuals", "Baseline", "Scenario 1"}));
    EXPECT_EQ(scenarios->value, 1);
    EXPECT_EQ(Find(shown, kSelectAlternateCombo)->value, 2);
    // Six classes: the overridden one of the output dialogs is not here.
    EXPECT_EQ(Find(shown, kSelectClassCombo)->items.size(), 6u);
    EXPECT_EQ(Find(shown, kSelectClassCombo)->value, 3);
    EXPECT_EQ(Find(shown, kSelectStatisticCombo)->items.back(), "All Deterministic & Stochastic");
    EXPECT_FALSE(Find(shown, kSelectNamesEdit)->enabled) << "all variables: no names to type";
    EXPECT_EQ(request.actuals, 1);
    EXPECT_EQ(request.active, 1);
    EXPECT_EQ(request.alternate, 1);
    EXPECT_EQ(request.allVariables, 0);
    EXPECT_EQ(request.names, "Y Z");
    EXPECT_EQ(request.statistic, 5);
    EXPECT_EQ(request.variableClass, 3);
    EXPECT_EQ(request.mode, kOutputModeSelection);
    // Shown again, the listed names are lower case and can be edited.
    driver.Answer("MOD_SER_SELECT", 2, {ControlInput::Value(kSelectAllRadio, 1)});
    EXPECT_EQ(RunSeriesSelect(model, request), 0);
    const ShownDialog& again = driver.Transcript().at(1);
    EXPECT_EQ(Find(again, kSelectNamesEdit)->text, "y z");
    EXPECT_TRUE(Find(again, kSelectNamesEdit)->enabled);
    EXPECT_EQ(request.allVariables, 0) << "Cancel keeps the request";
}

}  // namespace
