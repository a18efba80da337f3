// The add-factor dialogs answered by the scripted driver: assignment with
// its defaults (identities skipped, baseline series made) and removal;
// overrides refused in the baseline and set in a scenario of its own; the
// values dialog's texts and zero values; and one equation's initialisation
// to the baseline and to no residual at the actuals; the control search's
// dialog.
#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "data/series/series.h"
#include "model/model.h"
#include "model/scenario.h"
#include "ui/kit/dialog.h"
#include "ui/model/model_add_factor_dialogs.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kLength = 8;

// y_t = 0.5 y_{t-1} + x_t + 0.1 t in the actuals, so the residual of Y's
// equation at t >= 1 is 0.1 t; z = y + x is an identity.
class ModelAddFactorDialogsTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterModelAddFactorDialogsWithTheKit();
        CreateUndatedPage(nullptr, kLength, nullptr, nullptr);
        series* x = new series("X", 1, 1, kSeriesStored);
        series* y = new series("Y", 1, 1, kSeriesStored);
        ASSERT_FALSE(ErrorPending());
        for (int t = 0; t < kLength; ++t) {
            x->Data()[t] = 1 + 0.25 * t;
            y->Data()[t] = t == 0 ? 2.0 : 0.5 * y->Data()[t - 1] + x->Data()[t] + 0.1 * t;
        }
        model_ = std::make_unique<Model>();
        model_->SetText("y = 0.5*y(-1) + x\r\n@IDENTITY z = y + x\r\n");
        model_->CompileSource();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override {
        ClearError();
        model_.reset();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        KitTest::TearDown();
    }
    static series* Series(const char* name) {
        nobject* found = ActivePageOf(GetCurrentWorkfile())->FindObject(name, 0, false);
        return found && found->IsSeries() ? static_cast<series*>(found) : nullptr;
    }
    ModEquation* EquationOf(const char* name) {
        ModSeries* variable = model_->FindVariable(name);
        return variable ? variable->equation : nullptr;
    }
    // The text of a control of the last dialog of the template.
    std::string ShownText(const std::string& templateName, int id) { return Shown(templateName, id).text; }
    DialogControl Shown(const std::string& templateName, int id) {
        DialogControl found;
        for (const ShownDialog& shown : driver.Transcript())
            if (shown.templateName == templateName)
                for (const ShownDialog::Page& page : shown.pages)
                    for (const DialogControl& control : page.controls)
                        if (control.id == id) found = control;
        return found;
    }
    bool MessageShown(const std::string& words) {
        for (const ShownDialog& shown : driver.Transcript())
            for (const ShownDialog::Page& page : shown.pages)
                for (const DialogControl& control : page.controls)
                    if (control.text.find(words) != std::string::npos) return true;
        return false;
    }
    void AssignWithDefaults() {
        driver.Answer("MOD_GLOBALAFASSIGN", kIdOk);
        model_->AddFactorAssignDialog();
    }
    // A scenario of its own, active, so that overrides are allowed.
    void ActivateOwnScenario() {
        Scenario* own = model_->scenarios.FindOrCreate("Scenario 1", "_1", false);
        ASSERT_NE(own, nullptr);
        model_->scenarios.active = own;
        model_->SetEquationFlags();
    }
    std::unique_ptr<Model> model_;
};

TEST_F(ModelAddFactorDialogsTest, AssignmentSkipsIdentitiesAndRemovalKeepsTheSeries) {
    AssignWithDefaults();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_NE(EquationOf("Y"), nullptr);
    ASSERT_NE(EquationOf("Y")->addFactor, nullptr);
    EXPECT_EQ(EquationOf("Y")->addFactor->name, "Y_A");
    EXPECT_EQ(EquationOf("Y")->addFactorType, 1);
    EXPECT_EQ(EquationOf("Z")->addFactor, nullptr);
    EXPECT_NE(Series("Y_A"), nullptr);

    driver.Answer("MOD_GLOBALAFASSIGN", kIdOk,
                  {ControlInput::Value(kAfAssignAll, 1), ControlInput::Value(kAfAssignVariable, 1)});
    model_->AddFactorAssignDialog();
    // Existing types are kept by default; the identity's new factor shifts
    // the variable.
    EXPECT_EQ(EquationOf("Y")->addFactorType, 1);
    ASSERT_NE(EquationOf("Z")->addFactor, nullptr);
    EXPECT_EQ(EquationOf("Z")->addFactorType, 2);

    driver.Answer("MOD_GLOBALAFASSIGN", kIdOk, {ControlInput::Value(kAfAssignNone, 1)});
    model_->AddFactorAssignDialog();
    EXPECT_EQ(EquationOf("Y")->addFactor, nullptr);
    EXPECT_EQ(EquationOf("Z")->addFactor, nullptr);
    EXPECT_EQ(model_->FindVariable("Y_A"), nullptr);
    EXPECT_NE(Series("Y_A"), nullptr);
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

TEST_F(ModelAddFactorDialogsTest, OverridesAreRefusedInTheBaselineAndSetInAScenario) {
    AssignWithDefaults();
    model_->AddFactorOverridesDialog();
    EXPECT_TRUE(MessageShown("Overrides can not be placed in the Baseline"));
    EXPECT_FALSE(ErrorPending());

    ActivateOwnScenario();
    driver.Answer("MOD_GLOBALAFOVERRIDE", kIdOk, {ControlInput::Value(kAfOverrideAll, 1)});
    model_->AddFactorOverridesDialog();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(model_->scenarios.active->overrides, "Y_A");
    EXPECT_EQ(EquationOf("Y")->addFactor->overrideBits & 1, 1);
    EXPECT_NE(Series("Y_A_1"), nullptr);

    driver.Answer("MOD_GLOBALAFOVERRIDE", kIdOk);
    model_->AddFactorOverridesDialog();
    EXPECT_EQ(model_->scenarios.active->overrides, "");
    EXPECT_EQ(EquationOf("Y")->addFactor->overrideBits & 1, 0);
}

TEST_F(ModelAddFactorDialogsTest, SetValuesDialog) {
    AssignWithDefaults();
    series* own = Series("Y_A");
    ASSERT_NE(own, nullptr);
    for (int t = 0; t < kLength; ++t) own->Data()[t] = 5;
    driver.Answer("MOD_GLOBALAFSET", kIdOk, {ControlInput::Text(kAfSetSample, "3 6")});
    model_->AddFactorSetDialog();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(ShownText("MOD_GLOBALAFSET", kAfSetAllActive), "All Baseline factors");
    EXPECT_EQ(ShownText("MOD_GLOBALAFSET", kAfSetActiveOverrides), "Baseline overrides");
    for (int t = 0; t < kLength; ++t) EXPECT_EQ(own->Data()[t], t >= 2 && t <= 5 ? 0.0 : 5.0) << t;

    // Without overrides the baseline choice is not offered: the scripted
    // answer is refused and nothing changes.
    driver.Answer("MOD_GLOBALAFSET", kIdOk,
                  {ControlInput::Value(kAfSetBaseline, 1), ControlInput::Text(kAfSetSample, "@ALL")});
    model_->AddFactorSetDialog();
    EXPECT_EQ(ErrorCode(), 80);
    ClearError();
    EXPECT_EQ(own->Data()[0], 5.0);
}

TEST_F(ModelAddFactorDialogsTest, InitialisingOneAddFactor) {
    AssignWithDefaults();
    ActivateOwnScenario();
    driver.Answer("MOD_GLOBALAFOVERRIDE", kIdOk, {ControlInput::Value(kAfOverrideAll, 1)});
    model_->AddFactorOverridesDialog();
    series* own = Series("Y_A");
    series* active = Series("Y_A_1");
    ASSERT_TRUE(own && active);
    for (int t = 0; t < kLength; ++t) own->Data()[t] = 10 + t;
    ModEquation* equation = EquationOf("Y");

    driver.Answer("Mod_FactorInit", kIdOk,
                  {ControlInput::Value(kAfInitBaseline, 1), ControlInput::Text(kAfInitSample, "2 8")});
    model_->InitAddFactorDialog(*equation);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(ShownText("Mod_FactorInit", kAfInitGroup), "Set Add Factor Y_A_1 to:");
    for (int t = 1; t < kLength; ++t) EXPECT_EQ(active->Data()[t], 10.0 + t) << t;

    driver.Answer("Mod_FactorInit", kIdOk,
                  {ControlInput::Value(kAfInitActuals, 1), ControlInput::Text(kAfInitSample, "2 8")});
    model_->InitAddFactorDialog(*equation);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    for (int t = 1; t < kLength; ++t) EXPECT_NEAR(active->Data()[t], 0.1 * t, 1e-10) << t;
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

// From the control's page the dialog has the control filled in; the
// target must be typed. With y = 0.5 y(-1) + x and the trajectory
// yt = 3 + 0.5 t, x_t = yt_t - 0.5 yt_(t-1) = 1.75 + 0.25 t once the
// solution follows the trajectory.
TEST_F(ModelAddFactorDialogsTest, ControlSearchFromTheDialog) {
    series* trajectory = new series("YT", 1, 1, kSeriesStored);
    for (int t = 0; t < kLength; ++t) trajectory->Data()[t] = 3 + 0.5 * t;
    ModSeries* x = model_->FindVariable("X");
    ASSERT_NE(x, nullptr);

    driver.Answer("Mod_LeverSearch", kIdOk);
    model_->RunControlDialog(x);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteSpecificationPeriod);
    EXPECT_EQ(Shown("Mod_LeverSearch", kLeverControlEdit).text, "X");
    ClearError();

    // Over the dialog's sample (observations 3 to 8) only: the first
    // period starts from the actual y.
    driver.Answer("Mod_LeverSearch", kIdOk,
                  {ControlInput::Text(kLeverTargetEdit, "y"), ControlInput::Text(kLeverTrajectoryEdit, "yt"),
                   ControlInput::Text(kLeverSampleEdit, "3 8")});
    model_->RunControlDialog(x);
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << model_->log.Text();
    for (int t = 0; t < 2; ++t) EXPECT_EQ(Series("X")->Data()[t], 1 + 0.25 * t) << t;
    for (int t = 3; t < kLength; ++t) EXPECT_NEAR(Series("X")->Data()[t], 1.75 + 0.25 * t, 1e-8) << t;
    EXPECT_TRUE(model_->options.solveSample.empty());
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

}  // namespace
