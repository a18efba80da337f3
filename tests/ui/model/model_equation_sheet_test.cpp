// The equation's "Properties" sheet through the scripted driver: the S.D.
// box (a number, NA in any case, anything else NA), the identity radio,
// "Equation intercept (residual) shift" attaching Y_A with its series,
// Cancel putting the equation back, tracking off while all are tracked,
// and the equation view's insert through the line dialog.
#include <cmath>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "model/model.h"
#include "ui/kit/dialog.h"
#include "ui/model/model_equation_pane.h"
#include "ui/model/model_equation_sheet.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Each test queues its answers with driver.Answer before the call that opens the dialog, since the
// dialog is shown and closed within that call. Y and Z have equations, X is only a series.
class ModelEquationSheetTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterModelEquationSheetWithTheKit();
        CreateUndatedPage(nullptr, 3, nullptr, nullptr);
        new series("X", 1, 1, kSeriesStored);
        new series("Y", 1, 1, kSeriesStored);
        ASSERT_FALSE(ErrorPending());
        model_ = std::make_unique<Model>();
        model_->SetText("y = 2*x\r\nz = y + x\r\n");
        model_->CompileSource();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override {
        // The model goes first, while the page and series it was compiled against still exist.
        model_.reset();
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        KitTest::TearDown();
    }
    // Neither pointer is checked, so the name must be that of a variable with an equation: Y or Z
    // here, not X.
    ModEquation& EquationOf(const char* name) { return *model_->FindVariable(name)->equation; }
    // The result tells how the sheet was closed: 1 after OK, 0 after Cancel.
    int Show(const char* name, int page = 0) {
        ModEquation& equation = EquationOf(name);
        return model_->ShowEquationProperties(equation, page, equation.owner);
    }
    std::unique_ptr<Model> model_;
};

TEST_F(ModelEquationSheetTest, TheStandardDeviationBoxAndTheIdentityRadio) {
    EXPECT_EQ(Model::ParseInnovationScale("0.25"), 0.25);
    // The whole text must be a number: "1e" gives NA, not the 1 that reading just its leading
    // digits would give.
    for (const char* text : {"abc", "na", "Na", "", "1e"}) EXPECT_TRUE(IsMissing(Model::ParseInnovationScale(text))) << text;
    // The last argument of each input is the page of the sheet holding the control: 0 for the S.D.
    // box, 1 for tracking, 2 for the add factor.
    driver.Answer("Properties", kIdOk, {ControlInput::Text(kEqScaleEdit, "0.25", 0)});
    ASSERT_EQ(Show("Y"), 1);
    EXPECT_EQ(EquationOf("Y").innovationScale, 0.25);
    // The box starts from the 0.25 just stored, so NA afterwards shows that bad text replaces the
    // old value instead of leaving it.
    driver.Answer("Properties", kIdOk, {ControlInput::Text(kEqScaleEdit, "abc", 0)});
    ASSERT_EQ(Show("Y"), 1);
    EXPECT_TRUE(IsMissing(EquationOf("Y").innovationScale));
    driver.Answer("Properties", kIdOk, {ControlInput::Value(kEqIdentityRadio, 1, 0)});
    ASSERT_EQ(Show("Y"), 1);
    EXPECT_EQ(EquationOf("Y").identity, 1);
    // An inline equation's box: its formula in lower case, no header and
    // no coefficient lines.
    EXPECT_EQ(model_->EquationPropertiesText(EquationOf("Y")), "y = 2*x\r\n");
}

TEST_F(ModelEquationSheetTest, AnInterceptShiftAttachesItsAddFactor) {
    driver.Answer("Properties", kIdOk, {ControlInput::Value(kEqInterceptRadio, 1, 2)});
    // The question comes up during the same Show call, so its answer has to be queued beforehand
    // too.
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    ASSERT_EQ(Show("Y", 2), 1);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    ModEquation& equation = EquationOf("Y");
    ASSERT_NE(equation.addFactor, nullptr);
    EXPECT_EQ(equation.addFactor->name, "Y_A");
    EXPECT_EQ(equation.addFactorType, 1);
    EXPECT_NE(ActivePageOf(GetCurrentWorkfile())->FindObject("Y_A", 0, false), nullptr);
    // Cancel after "None" and a new S.D. gives the equation back as it was.
    driver.Answer("Properties", kIdCancel,
                  {ControlInput::Value(kEqNoAddFactorRadio, 1, 2), ControlInput::Text(kEqScaleEdit, "3", 0)});
    ASSERT_EQ(Show("Y"), 0);
    // Looked up again, so that the checks read the equation the model holds after Cancel and don't
    // rely on the earlier reference.
    ModEquation& back = EquationOf("Y");
    ASSERT_NE(back.addFactor, nullptr);
    EXPECT_EQ(back.addFactor->name, "Y_A");
    // No S.D. was set before the Cancel, so the old value is NA and the typed 3 must be gone.
    EXPECT_TRUE(IsMissing(back.innovationScale));
}

TEST_F(ModelEquationSheetTest, TrackingOneOffListsTheOthers) {
    driver.Answer("Properties", kIdOk, {ControlInput::Value(kEqTrackCheck, 0, 1)});
    ASSERT_EQ(Show("Y", 1), 1);
    EXPECT_EQ(model_->options.trackAll, 0);
    // With Y off, the list names what is left of the two equations, Y and Z.
    EXPECT_EQ(model_->options.trackedList, "Z");
    EXPECT_EQ(EquationOf("Y").tracked, 0);
    EXPECT_EQ(EquationOf("Z").tracked, 1);
}

TEST_F(ModelEquationSheetTest, TheEquationViewInsertsThroughTheLineDialog) {
    TModEqSpecWindow pane(nullptr, model_.get(), nullptr);
    driver.Answer("Mod_SpecInsert", kIdOk, {ControlInput::Text(kLineEdit, "w = z + 1")});
    pane.OnCommand(kModEqInsert);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    ASSERT_EQ(model_->entries.size(), 3u);
    // No entry is selected in the pane, so the new line lands after the two existing ones, at
    // index 2.
    EXPECT_EQ(model_->entries[2]->text, "w = z + 1");
    EXPECT_EQ(pane.Items().size(), 3u);
}

}  // namespace
