// The variables view of models: the list and its header, the sort and
// filter dialog (blanks dropped, Cancel keeps the settings) and the
// dependency dialog (Down only from an endogenous reference), answered by
// the scripted driver.
#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "data/series/series.h"
#include "model/model.h"
#include "ui/kit/dialog.h"
#include "ui/model/model_variables_pane.h"
#include "ui/kit/frame_menus.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

class ModelVariablesPaneTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        CreateUndatedPage(nullptr, 5, nullptr, nullptr);
        new series("X", 1, 1, kSeriesStored);
        new series("W", 1, 1, kSeriesStored);
        ASSERT_FALSE(ErrorPending());
        model_ = std::make_unique<Model>();
        model_->SetText("y = 2*x\r\nz = y + w\r\n");
        model_->CompileSource();
        ASSERT_FALSE(ErrorPending());
    }
    void TearDown() override {
        ClearError();
        model_.reset();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        KitTest::TearDown();
    }
    static std::vector<std::string> Names(const TModSerWindow& pane) {
        std::vector<std::string> names;
        for (const ListEntry& item : pane.Items()) names.push_back(item.name);
        return names;
    }
    std::unique_ptr<Model> model_;
};

// Twelve variables, five endogenous, six exogenous and one add factor: the
// counts line in the header.
TEST_F(ModelVariablesPaneTest, TheCountsOfTwelveVariables) {
    Model model;
    model.SetText("y1 = x1 + x2\r\ny2 = y1 + x3\r\ny3 = y2 + x4\r\ny4 = y3 + x5\r\ny5 = y4 + x6\r\n@ADD Y1 Y1_A\r\n");
    model.CompileSource();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    TModSerWindow pane(nullptr, &model, nullptr);
    EXPECT_EQ(pane.HeaderCounts(), "Variables: 12  (Endog = 5 , Exog = 6 , Adds = 1)");
}

TEST_F(ModelVariablesPaneTest, ListAndHeader) {
    TModSerWindow pane(nullptr, model_.get(), nullptr);
    ASSERT_EQ(pane.Items().size(), 4u);
    EXPECT_EQ(pane.HeaderFilter(), "All Model Variables");
    EXPECT_EQ(pane.HeaderCounts(), "Variables: 4  (Endog = 2 , Exog = 2 , Adds = 0)");
    for (const ListEntry& item : pane.Items()) {
        const ModSeries* variable = model_->FindVariable(item.name);
        ASSERT_NE(variable, nullptr) << item.name;
        const bool endogenous = variable->kind == kModEndogenous;
        EXPECT_EQ(item.listCode, endogenous ? 200 : 201) << item.name;
        EXPECT_EQ(item.description.substr(0, 4), endogenous ? (item.name == "Y" ? "Eq1 " : "Eq2 ") : "Exog")
            << item.name;
    }
}

TEST_F(ModelVariablesPaneTest, SortDialogStoresTheFilterWithoutBlanksAndCancelKeepsIt) {
    TModSerWindow pane(nullptr, model_.get(), nullptr);
    driver.Answer("Mod_SortOrder", kIdOk, {ControlInput::Text(kSortFilterEdit, " Y* ")});
    pane.OnCommand(kModSerSort);
    EXPECT_EQ(model_->variableFilter, "Y*");
    EXPECT_EQ(pane.HeaderFilter(), "All Variables with Names Matching Y*");
    EXPECT_EQ(Names(pane), std::vector<std::string>({"Y"}));

    driver.Answer("Mod_SortOrder", kIdCancel, {ControlInput::Text(kSortFilterEdit, "Z")});
    pane.OnCommand(kModSerSort);
    EXPECT_EQ(model_->variableFilter, "Y*");

    // An empty filter shows everything again.
    driver.Answer("Mod_SortOrder", kIdOk, {ControlInput::Text(kSortFilterEdit, "  ")});
    pane.OnCommand(kModSerSort);
    EXPECT_EQ(model_->variableFilter, "*");
    EXPECT_EQ(pane.Items().size(), 4u);
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

TEST_F(ModelVariablesPaneTest, DependencyDialogModes) {
    ModSeries* z = model_->FindVariable("Z");
    ModSeries* x = model_->FindVariable("X");
    ASSERT_TRUE(z && x);

    driver.Answer("MOD_SER_DEP", kDependsDownButton);
    EXPECT_EQ(RunModelDependencyDialog(*model_, z), 1);
    EXPECT_EQ(model_->variableDependencyMode, 1);
    EXPECT_EQ(model_->variableReference, "Z");
    TModSerWindow pane(nullptr, model_.get(), nullptr);
    EXPECT_EQ(pane.HeaderFilter(), "Variables in the Z Equation");

    // From an exogenous reference Down is not offered; Up lists what
    // depends on it.
    driver.Answer("MOD_SER_DEP", kDependsDownButton);
    EXPECT_EQ(RunModelDependencyDialog(*model_, x), 0);
    ClearError();
    EXPECT_EQ(model_->variableDependencyMode, 1);
    EXPECT_EQ(model_->variableReference, "Z");

    driver.Answer("MOD_SER_DEP", kDependsUpButton);
    EXPECT_EQ(RunModelDependencyDialog(*model_, x), 1);
    EXPECT_EQ(model_->variableDependencyMode, 2);
    EXPECT_EQ(model_->variableReference, "X");
    std::vector<std::string> up;
    for (const ModSeries* variable : model_->VariableDisplayList()) up.push_back(variable->name);
    EXPECT_EQ(up, std::vector<std::string>({"Y"}));

    // Choosing another reference and cancelling puts both back.
    driver.Answer("MOD_SER_DEP", kIdCancel, {ControlInput::Value(kDependsReferenceCombo, 0)});
    EXPECT_EQ(RunModelDependencyDialog(*model_, nullptr), 0);
    EXPECT_EQ(model_->variableDependencyMode, 2);
    EXPECT_EQ(model_->variableReference, "X");

    driver.Answer("MOD_SER_DEP", kDependsAllButton);
    EXPECT_EQ(RunModelDependencyDialog(*model_, nullptr), 1);
    EXPECT_EQ(model_->variableDependencyMode, 0);
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

TEST_F(ModelVariablesPaneTest, OpeningTheLinkOfAnExogenousVariableIsAnError) {
    TModSerWindow pane(nullptr, model_.get(), nullptr);
    pane.SelectNames({"X"});
    ASSERT_EQ(pane.SelectedVariables().size(), 1u);
    pane.OnCommand(kModSerOpenLink);
    bool shown = false;
    for (const ShownDialog& dialog : driver.Transcript())
        for (const ShownDialog::Page& page : dialog.pages)
            for (const DialogControl& control : page.controls)
                if (control.text.find("Exogenous variables do not have an equation") != std::string::npos) shown = true;
    EXPECT_TRUE(shown);
}

// The header's two buttons run the sort and the dependency dialogs (the
// latter from the first selected variable); a right click on a line not
// selected selects it alone and asks for the context menu, whose items
// reach the pane as display options; a right or double click off the lines
// runs the sort dialog.
TEST_F(ModelVariablesPaneTest, HeaderButtonsAndTheContextMenu) {
    TModSerWindow pane(nullptr, model_.get(), nullptr);
    pane.Layout(400, 300);
    const int right = pane.ButtonsRight(), header = pane.HeaderHeight();
    EXPECT_EQ(pane.HeaderButtonAt(1, 1), kModSerFilterSortButton);
    EXPECT_EQ(pane.HeaderButtonAt(right - 1, header - 1), kModSerDependenciesButton);
    EXPECT_EQ(pane.HeaderButtonAt(right, 1), 0);

    driver.Answer("Mod_SortOrder", kIdOk, {ControlInput::Text(kSortFilterEdit, "Y*")});
    pane.ButtonDown(1, 1, 0);
    EXPECT_EQ(Names(pane), std::vector<std::string>({"Y"}));
    driver.Answer("Mod_SortOrder", kIdOk, {ControlInput::Text(kSortFilterEdit, "*")});
    pane.RightButtonDown(5, 299, 0);
    ASSERT_EQ(pane.Items().size(), 4u);
    EXPECT_TRUE(pane.Requests().menus.empty());

    // Names in order W, X, Y, Z: a right click on the third line.
    const int third = header + 2 * pane.LineHeight() + 1;
    pane.SelectNames({"W", "X"});
    pane.RightButtonDown(5, third, 0);
    EXPECT_EQ(pane.SelectedNames(), std::vector<std::string>({"Y"}));
    ASSERT_EQ(pane.Requests().menus.size(), 1u);
    EXPECT_EQ(pane.Requests().menus[0].popup, kModelVariablePopup);
    const MenuItem& menu = ViewEqPopup(kModelVariablePopup);
    EXPECT_EQ(menu.text, "ModelVariableView-RButton-85");
    ASSERT_FALSE(menu.items.empty());
    EXPECT_EQ(menu.items[0].id, 1212);
    EXPECT_EQ(menu.items[0].text, "&Properties...");

    // "&Dependencies..." (1210) and the button both start from Y.
    driver.Answer("MOD_SER_DEP", kDependsDownButton);
    pane.SetDisplayOption(1210 - 1210);
    EXPECT_EQ(model_->variableDependencyMode, 1);
    EXPECT_EQ(model_->variableReference, "Y");
    EXPECT_EQ(pane.HeaderFilter(), "Variables in the Y Equation");
    driver.Answer("MOD_SER_DEP", kDependsAllButton);
    pane.ButtonDown(1, header - 1, 0);
    EXPECT_EQ(model_->variableDependencyMode, 0);

    driver.Answer("Mod_SortOrder", kIdCancel);
    pane.DoubleClick(right + 20, 1, 0);
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

}  // namespace
