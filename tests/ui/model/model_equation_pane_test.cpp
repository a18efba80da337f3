// The equation view of models: the list line of each kind of entry, the
// header, deleting entries through the question with Yes to All, Cancel
// and a long entry's name, and paste of links or of the clipboard's lines,
// answered by the scripted driver.
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "data/series/series.h"
#include "model/model.h"
#include "platform/clipboard.h"
#include "ui/kit/dialog.h"
#include "ui/lists/holder_window.h"
#include "ui/model/model_equation_pane.h"
#include "ui/model/model_equation_sheet.h"
#include "ui/model/model_variables_pane.h"
#include "ui/kit/frame_menus.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

class ModelEquationPaneTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterModelEquationSheetWithTheKit();
        CreateUndatedPage(nullptr, 5, nullptr, nullptr);
        new series("X", 1, 1, kSeriesStored);
        ASSERT_FALSE(ErrorPending());
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        KitTest::TearDown();
    }
    static std::unique_ptr<Model> Compiled(const std::string& text) {
        auto model = std::make_unique<Model>();
        model->SetText(text.c_str());
        model->CompileSource();
        ClearError();
        return model;
    }
    // The texts of the questions the driver was shown.
    std::vector<std::string> Questions() {
        std::vector<std::string> texts;
        for (const ShownDialog& shown : driver.Transcript())
            for (const ShownDialog::Page& page : shown.pages)
                for (const DialogControl& control : page.controls)
                    if (control.text.rfind("Delete ", 0) == 0) texts.push_back(control.text);
        return texts;
    }
};

TEST_F(ModelEquationPaneTest, ListLinesAndHeader) {
    auto model = Compiled("y = 2*x\r\n'a note\r\n:nothere\r\nz = y + x\r\n");
    TModEqSpecWindow pane(nullptr, model.get(), nullptr);
    const std::vector<ListEntry>& items = pane.Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].name, "\"y = 2*x \"");
    EXPECT_EQ(items[0].description, std::string("Eq1:\x01\x08") + model->entries[0]->displayText);
    EXPECT_EQ(items[1].listCode, kModComment);
    EXPECT_EQ(items[1].description, "a note");
    EXPECT_EQ(items[2].listCode, kModError);
    EXPECT_EQ(items[2].name, "nothere");
    EXPECT_NE(items[2].description.find(" in  \":nothere \""), std::string::npos) << items[2].description;
    EXPECT_EQ(items[3].description.substr(0, 4), "Eq2:");
    EXPECT_EQ(pane.HeaderLeft(), "Equations: 2    Errors: 1");
    EXPECT_EQ(pane.HeaderRight(), "Baseline");
    // The scenario's name only when both texts fit.
    EXPECT_TRUE(EquationHeaderShowsScenario(100, 50, 200));
    EXPECT_FALSE(EquationHeaderShowsScenario(100, 50, 166));
    // A description is cut to the capacity less 4 and " ..", a comment to
    // the capacity less 1.
    int kind = 0;
    std::string name, description;
    model->entries[0]->FormatListEntry(&kind, &name, &description, 8);
    EXPECT_EQ(description, "Eq1: ..");
    model->entries[1]->FormatListEntry(&kind, &name, &description, 5);
    EXPECT_EQ(description, "a no");
}

TEST_F(ModelEquationPaneTest, DeletingWithYesToAllCancelAndALongName) {
    const std::string longLine = "w = x + x + x + x + x + x + x + x + x + x + x";  // 45 characters
    struct {
        std::vector<int> answers;
        size_t questions;
        size_t left;  // entries kept
    } cases[] = {
        {{kIdYesToAll}, 1, 0},
        // Cancel on the second keeps the second and third; the first is
        // still deleted and the rest compiled again.
        {{kIdYes, kIdCancel}, 2, 2},
        {{kIdNo, kIdYes, kIdNo}, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.size());
        driver.ClearTranscript();
        auto model = Compiled("y = 2*x\r\nz = y + x\r\n" + longLine + "\r\n");
        ASSERT_EQ(model->CompiledCount(), 3);
        TModEqSpecWindow pane(nullptr, model.get(), nullptr);
        pane.SelectAll();
        for (int answer : c.answers) driver.Answer("MSG_QUESTION_YANC", answer);
        pane.OnCommand(kModEqDelete);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(Questions().size(), c.questions);
        EXPECT_EQ(model->entries.size(), c.left);
        EXPECT_EQ(model->CompiledCount(), static_cast<int>(c.left));
        EXPECT_EQ(pane.Items().size(), c.left);
        if (c.questions == 3) {
            EXPECT_EQ(Questions()[0], "Delete \"y = 2*x\" from model ?");
            EXPECT_EQ(Questions()[2], "Delete \"" + longLine.substr(0, 32) + "..\" from model ?");
        }
    }
}

// Without objects selected in the workfile's window, paste takes the
// clipboard's lines through the insert dialog, before the selected entry.
TEST_F(ModelEquationPaneTest, PasteInsertsTheClipboardLinesAtTheSelection) {
    auto model = Compiled("y = 2*x\r\nz = y + x\r\n");
    TModEqSpecWindow pane(nullptr, model.get(), nullptr);
    pane.SelectNames({pane.Items()[1].name});
    ASSERT_EQ(pane.SelectedEntries().size(), 1u);
    ASSERT_TRUE(platform::SetClipboardText("w = z + 1"));
    // Cancel in the dialog inserts nothing; OK the lines as edited there.
    driver.Answer("Mod_SpecInsert", kIdCancel);
    pane.Paste();
    EXPECT_EQ(model->entries.size(), 2u);
    driver.Answer("Mod_SpecInsert", kIdOk);
    pane.Paste();
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    ASSERT_EQ(model->entries.size(), 3u);
    EXPECT_EQ(model->entries[1]->text, "w = z + 1");
    EXPECT_EQ(pane.Items().size(), 3u);
    ASSERT_NE(model->FindVariable("W"), nullptr);
    EXPECT_EQ(model->FindVariable("W")->kind, kModEndogenous);
    platform::SetClipboardText("");
}

// With objects selected in the workfile's window, paste links those a model
// can link (not the series, not the model itself), asking for each until
// Yes to All; the equation view inserts them at its selected entry, the
// variables view at the end.
TEST_F(ModelEquationPaneTest, PasteLinksTheObjectsSelectedInTheWorkfileWindow) {
    for (const char* name : {"M2", "M3"}) {
        auto linked = Compiled(std::string(name == std::string("M2") ? "q = 3*x" : "r = x + 1") + "\r\n");
        linked->SetNameText(name);
        ActivePageOf(GetCurrentWorkfile())->AddObject(linked.release());
    }
    auto* window = new TWFWindow(GetCurrentWorkbook());
    ASSERT_TRUE(window->CreateFrame(true));
    ASSERT_TRUE(platform::SetClipboardText("w = z + 1"));
    const struct {
        std::vector<int> answers;
        size_t questions;
        std::vector<std::string> linked;  // the entries inserted, in order
        bool variablesView;
    } cases[] = {
        {{kIdYes, kIdYes}, 2, {":M2", ":M3"}, false},
        {{kIdYesToAll}, 1, {":M2", ":M3"}, false},
        {{kIdNo, kIdYes}, 2, {":M3"}, false},
        {{kIdCancel}, 1, {}, false},
        {{kIdYesToAll}, 1, {":M2", ":M3"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.answers) + (c.variablesView ? " variables view" : ""));
        driver.ClearTranscript();
        auto* model = Compiled("y = 2*x\r\nz = y + x\r\n").release();
        model->SetNameText("MAIN");
        ActivePageOf(GetCurrentWorkfile())->AddObject(model);
        window->Select({"X", "MAIN", "M2", "M3"});
        ASSERT_EQ(window->Selection().size(), 4u);
        for (int answer : c.answers) driver.Answer("MSG_QUESTION_YANC", answer);
        size_t at = 2;
        if (c.variablesView) {
            TModSerWindow pane(nullptr, model, nullptr);
            pane.Paste();
        } else {
            TModEqSpecWindow pane(nullptr, model, nullptr);
            pane.SelectNames({pane.Items()[1].name});
            pane.Paste();
            at = 1;
        }
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(driver.PendingAnswers(), 0u);
        std::vector<std::string> asked;
        for (const ShownDialog& shown : driver.Transcript())
            for (const ShownDialog::Page& page : shown.pages)
                for (const DialogControl& control : page.controls)
                    if (control.text.rfind("Insert link to ", 0) == 0) asked.push_back(control.text);
        ASSERT_EQ(asked.size(), c.questions);
        EXPECT_EQ(asked[0], "Insert link to Model: M2 into model?");
        ASSERT_EQ(model->entries.size(), 2 + c.linked.size());
        for (size_t k = 0; k < c.linked.size(); ++k) EXPECT_EQ(model->entries[at + k]->text, c.linked[k]) << k;
        // The linked models' equations are compiled into this one.
        EXPECT_EQ(model->CompiledCount(), static_cast<int>(2 + c.linked.size()));
        ActivePageOf(GetCurrentWorkfile())->RemoveObject("MAIN", 0, false);
    }
    window->DestroyAndUnregister();
    platform::SetClipboardText("");
}

// The header is one line; a right click selects the line under it and
// asks for the context menu, whose items reach the pane as display
// options: "&Delete" (1212) asks for the entry clicked.
TEST_F(ModelEquationPaneTest, TheContextMenuActsOnTheLineClicked) {
    auto model = Compiled("y = 2*x\r\nz = y + x\r\n");
    TModEqSpecWindow pane(nullptr, model.get(), nullptr);
    pane.Layout(400, 300);
    EXPECT_LT(pane.HeaderHeight(), 2 * pane.LineHeight());
    pane.RightButtonDown(5, pane.HeaderHeight() + pane.LineHeight() + 1, 0);
    ASSERT_EQ(pane.SelectedEntries().size(), 1u);
    EXPECT_EQ(pane.SelectedEntries()[0], model->entries[1].get());
    ASSERT_EQ(pane.Requests().menus.size(), 1u);
    EXPECT_EQ(pane.Requests().menus[0].popup, kModelEquationPopup);
    const MenuItem& menu = ViewEqPopup(kModelEquationPopup);
    EXPECT_EQ(menu.text, "ModelEquationView-RButton-84");
    std::vector<int> ids;
    for (const MenuItem& item : menu.items) ids.push_back(item.id);
    EXPECT_EQ(ids, std::vector<int>({1213, 1214, 1215, 1211, 1212, 24324, 1210}));

    driver.Answer("MSG_QUESTION_YANC", kIdYes);
    pane.SetDisplayOption(1212 - 1210);
    EXPECT_EQ(Questions(), std::vector<std::string>({"Delete \"z = y + x\" from model ?"}));
    ASSERT_EQ(model->entries.size(), 1u);
    EXPECT_EQ(model->entries[0]->text, "y = 2*x");
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

}  // namespace
