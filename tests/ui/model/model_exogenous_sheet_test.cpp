// The exogenous variable's "Properties" sheet through the scripted driver:
// the override ticked with its series made, the standard error cleaned,
// Cancel putting back both the bit and the scenario's override list, and
// a built-in scenario refusing overrides.
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "data/series/series.h"
#include "model/model.h"
#include "ui/kit/dialog.h"
#include "ui/model/model_exogenous_sheet.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Each test runs the sheet for X, the exogenous variable of a one-equation model, over a page of
// three observations. Answers are queued with driver.Answer before ShowExogenousProperties is
// called, since the call returns only once the sheet has closed. An override is recorded twice, as
// a bit on the variable and as a name in the active scenario's list, so the tests check both after
// OK, Cancel and a refusal.
class ModelExogenousSheetTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterModelExogenousSheetWithTheKit();
        CreateUndatedPage(nullptr, 3, nullptr, nullptr);
        auto* x = new series("X", 1, 1, kSeriesStored);
        for (int t = 0; t < 3; ++t) x->Data()[t] = t + 1;
        ASSERT_FALSE(ErrorPending());
        model_ = std::make_unique<Model>();
        model_->SetText("y = 2*x\r\n");
        model_->CompileSource();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        model_->scenarios.active = model_->scenarios.At(2);  // Scenario 1, suffix _1
        // Called after the active scenario is chosen, so that the flags are set with Scenario 1
        // active.
        model_->SetEquationFlags();
    }
    void TearDown() override {
        // The model goes while the page's series still exist; the workbooks follow, last one
        // first.
        model_.reset();
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        KitTest::TearDown();
    }
    // Dereferenced without a null check, so the compiled model text must mention X.
    ModSeries& X() { return *model_->FindVariable("X"); }
    // Null when the name is absent or belongs to an object that is not a series, so callers assert
    // before reading data.
    static series* PageSeries(const char* name) {
        return dynamic_cast<series*>(ActivePageOf(GetCurrentWorkfile())->FindObject(name, 0, false));
    }
    std::unique_ptr<Model> model_;
};

TEST_F(ModelExogenousSheetTest, OverrideWithItsSeriesAndTheStandardError) {
    // Ticking the override asks to make X_1, which Yes makes from X.
    driver.Answer("Properties", kIdOk,
                  {ControlInput::Value(kExogOverrideCheck, 1), ControlInput::Text(kExogStandardErrorEdit, " 0.5 ")});
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    EXPECT_EQ(X().ShowExogenousProperties(), 1);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    // Only the lowest bit is tested here; other bits may be set.
    EXPECT_EQ(X().overrideBits & 1, 1);
    EXPECT_NE(model_->scenarios.active->overrides.find("X"), std::string::npos);
    series* made = PageSeries("X_1");
    ASSERT_NE(made, nullptr);
    // X holds 1, 2, 3, so a 3 at index 2 shows that the values were copied, not just the series
    // created.
    EXPECT_EQ(made->Data()[2], 3);
    EXPECT_EQ(X().exogenousStandardError, "0.5");
    // "na" in any case is no standard error.
    driver.Answer("Properties", kIdOk, {ControlInput::Text(kExogStandardErrorEdit, "na")});
    EXPECT_EQ(X().ShowExogenousProperties(), 1);
    EXPECT_EQ(X().exogenousStandardError, "");
}

TEST_F(ModelExogenousSheetTest, CancelPutsBackTheBitAndTheScenarioList) {
    // X_1 already exists, so no answer to the question about making it is queued.
    new series("X_1", 1, 1, kSeriesStored);
    driver.Answer("Properties", kIdCancel,
                  {ControlInput::Value(kExogOverrideCheck, 1), ControlInput::Text(kExogStandardErrorEdit, "2")});
    EXPECT_EQ(X().ShowExogenousProperties(), 0);
    EXPECT_EQ(X().overrideBits, 0);
    EXPECT_EQ(model_->scenarios.active->overrides, "");
    EXPECT_EQ(X().exogenousStandardError, "");
    // Solving now reads X itself: the bit and the list agree.
    model_->SetEquationFlags();
    EXPECT_EQ(X().overrideBits, 0);
}

TEST_F(ModelExogenousSheetTest, ABuiltInScenarioRefusesOverrides) {
    model_->scenarios.active = model_->scenarios.At(1);  // Baseline
    driver.Answer("Properties", kIdOk, {ControlInput::Value(kExogOverrideCheck, 1)});
    driver.Answer("MSG_EXCLAMATION", kIdOk);
    // OK still returns 1 when the override is refused; only the bit, the list and the message show
    // the refusal.
    EXPECT_EQ(X().ShowExogenousProperties(), 1);
    EXPECT_EQ(X().overrideBits, 0);
    EXPECT_EQ(model_->scenarios.active->overrides, "");
    // rfind from position 0 matches only at the start, so the message may go on after this
    // sentence.
    bool told = false;
    for (const ShownDialog& shown : driver.Transcript())
        for (const ShownDialog::Page& page : shown.pages)
            for (const DialogControl& control : page.controls)
                told = told || control.text.rfind("The scenario Baseline does not allow overrides.", 0) == 0;
    EXPECT_TRUE(told);
}

}  // namespace
