// The "Scenario Specification" sheet through the scripted driver: the
// select page picks, creates, renames and deletes scenarios; the override,
// exclude and alias pages edit the scenario of the sheet (the active one,
// or the alternate); built-in scenarios keep their overrides and suffix,
// and an illegal suffix is refused with 871, the old one kept.
#include <string>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "ui/model/model_solve_sheet.h"
#include "../ui_fixture.h"
#include "workfile/pages/workfile.h"

namespace {

class ModelScenarioSheetTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterModelSolveSheetWithTheKit();
        uitest::State().notices.clear();
    }
    // The control as the last scenario sheet showed it.
    const DialogControl* Find(int page, int id) const {
        const auto& transcript = driver.Transcript();
        auto last = transcript.rbegin();
        while (last != transcript.rend() && last->caption != "Scenario Specification") ++last;
        if (last == transcript.rend()) return nullptr;
        for (const ShownDialog::Page& shownPage : last->pages)
            if (shownPage.index == page)
                for (const DialogControl& control : shownPage.controls)
                    if (control.id == id) return &control;
        return nullptr;
    }
};

TEST_F(ModelScenarioSheetTest, TheSelectPageAndTheScenarioPages) {
    Model model;
    driver.Answer("Scenario Specification", kScenarioCreateButton, {ControlInput::Value(kScenarioList, 2, 0)});
    driver.Answer("Scenario Specification", kScenarioRenameButton);
    driver.Answer("Mod_ScenarioName", kIdOk, {ControlInput::Text(kScenarioNameEdit, "Scenario 1")});
    driver.Answer("Scenario Specification", kIdOk);
    ASSERT_EQ(model.RunSolveSheet(0, false), 1) << ErrorCode();
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    // Created as Scenario 2, renamed to a name in use: the first free form.
    ASSERT_EQ(model.scenarios.Count(), 4);
    EXPECT_EQ(model.scenarios.active, model.scenarios.At(3));
    EXPECT_EQ(model.scenarios.At(3)->name, "Scenario 11");
    EXPECT_EQ(model.scenarios.At(3)->aliasSuffix, "_2");
    // Its pages: overrides and excludes upper-cased, the suffix given its
    // underscore when the page is left.
    driver.Answer("Scenario Specification", kIdOk,
                  {ControlInput::Text(kScenarioOverridesEdit, "x y", 0),
                   ControlInput::Text(kScenarioExcludesEdit, "z(@none)", 1),
                   ControlInput::Value(kScenarioWhereActualsCheck, 1, 1), ControlInput::Text(kScenarioAliasEdit, "9", 2)});
    ASSERT_EQ(model.RunSolveSheet(1, false), 1) << ErrorCode();
    Scenario& edited = *model.scenarios.At(3);
    EXPECT_EQ(edited.overrides, "X Y");
    EXPECT_EQ(edited.excludes, "Z(@NONE)");
    EXPECT_EQ(edited.excludeWhereActuals, 1);
    EXPECT_EQ(edited.aliasSuffix, "_9");
    ASSERT_NE(Find(0, kScenarioGroupBox), nullptr);
    EXPECT_EQ(Find(0, kScenarioGroupBox)->text,
              "Overrides for Scenario 11 (exogenous && add factor overrides from default)");
    // Delete on the select page: the last entry becomes active.
    driver.Answer("Scenario Specification", kScenarioDeleteButton);
    driver.Answer("Scenario Specification", kIdOk);
    ASSERT_EQ(model.RunSolveSheet(0, false), 1);
    EXPECT_EQ(model.scenarios.Count(), 3);
    EXPECT_EQ(model.scenarios.active->name, "Scenario 1");
}

TEST_F(ModelScenarioSheetTest, BuiltInScenariosAndIllegalSuffixes) {
    Model model;
    // Baseline (built-in) as the alternate: excludes may be given, the
    // overrides and the suffix are not offered.
    driver.Answer("Scenario Specification", kIdOk, {ControlInput::Text(kScenarioExcludesEdit, "y", 1)});
    ASSERT_EQ(model.RunSolveSheet(2, false), 1);
    EXPECT_EQ(model.scenarios.alternate->excludes, "Y");
    ASSERT_NE(Find(0, kScenarioOverridesEdit), nullptr);
    EXPECT_FALSE(Find(0, kScenarioOverridesEdit)->enabled);
    // Typing a suffix for it cannot be done: the script is refused and the
    // sheet cancelled.
    driver.Answer("Scenario Specification", kIdOk, {ControlInput::Text(kScenarioAliasEdit, "_B", 2)});
    EXPECT_EQ(model.RunSolveSheet(2, false), 0);
    ClearError();
    EXPECT_EQ(model.scenarios.alternate->aliasSuffix, "_0");
    // A user scenario with an illegal suffix keeps its own.
    model.scenarios.active = model.scenarios.At(2);
    driver.Answer("Scenario Specification", kIdOk, {ControlInput::Text(kScenarioAliasEdit, "_A", 2)});
    ASSERT_EQ(model.RunSolveSheet(1, false), 1);
    EXPECT_EQ(model.scenarios.At(2)->aliasSuffix, "_1");
    ASSERT_FALSE(uitest::State().notices.empty());
    EXPECT_NE(uitest::State().notices.back().find("Illegal scenario alias"), std::string::npos)
        << uitest::State().notices.back();
}

TEST_F(ModelScenarioSheetTest, CopyAndApplyToBaseline) {
    workbook* book = uitest::MakeBook("W");
    ASSERT_NE(book, nullptr);
    SetCurrentWorkfile(book);
    auto* x1 = new series("X_1", 1, 1, kSeriesStored);
    for (int i = 0; i < x1->Count(); ++i) x1->SetValue(i, 5.0 + i);
    Model model;
    model.scenarios.At(2)->overrides = "X";
    // One user scenario: the copy goes to a new one by default.
    driver.Answer("Scenario Specification", kScenarioCopyButton, {ControlInput::Value(kScenarioList, 2, 0)});
    driver.Answer("Mod_ScenarioCopy", kIdOk, {ControlInput::Value(kScenarioCopySourceCombo, 1)});
    // Then Scenario 1's override series into the actual series.
    driver.Answer("Scenario Specification", kScenarioApplyButton, {ControlInput::Value(kScenarioList, 2, 0)});
    driver.Answer("MSG_EXCLAMATION_OC", kIdOk);
    driver.Answer("Scenario Specification", kIdOk);
    ASSERT_EQ(model.RunSolveSheet(0, false), 1) << ErrorCode();
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    ASSERT_EQ(model.scenarios.Count(), 4);
    EXPECT_EQ(model.scenarios.At(3)->overrides, "X");
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    auto* x2 = dynamic_cast<series*>(page->FindObject("X_2", 0, false));
    auto* x = dynamic_cast<series*>(page->FindObject("X", 0, false));
    ASSERT_NE(x2, nullptr);
    ASSERT_NE(x, nullptr);
    EXPECT_DOUBLE_EQ(x2->Data()[1], 6);
    EXPECT_DOUBLE_EQ(x->Data()[1], 6);
}

}  // namespace
