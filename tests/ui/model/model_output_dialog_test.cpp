// The output dialogs of the variables view: a group of the actuals of the
// selected variable, the choices remembered for the next dialog, opening
// one series as itself, the graph template's own statistics and sample,
// and a transform refused beside standard errors.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/chosen_view.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "model/model_output.h"
#include "model/model_window_access.h"
#include "support/scoped_hook.h"
#include "data/series/table_view_access.h"
#include "output/views/group_spreadsheet.h"
#include "output/views/spread_sheet.h"
#include "ui/kit/dialog.h"
#include "ui/model/model_add_factor_dialogs.h"
#include "ui/model/model_merge_dialog.h"
#include "ui/model/model_output_dialog.h"
#include "ui/model/model_series_select_dialog.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

class ModelOutputDialogTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterModelOutputDialogWithTheKit();
        CreateUndatedPage(nullptr, 5, nullptr, nullptr);
        x_ = new series("X", 1, 1, kSeriesStored);
        y_ = new series("Y", 1, 1, kSeriesStored);
        ASSERT_FALSE(ErrorPending());
        model_ = std::make_unique<Model>();
        model_->SetText("y = 2*x\r\n");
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
    // The control as the last dialog of the template showed it.
    DialogControl Shown(const std::string& templateName, int id) {
        DialogControl found;
        for (const ShownDialog& shown : driver.Transcript())
            if (shown.templateName == templateName)
                for (const ShownDialog::Page& page : shown.pages)
                    for (const DialogControl& control : page.controls)
                        if (control.id == id) found = control;
        return found;
    }
    std::unique_ptr<Model> model_;
    series* x_ = nullptr;
    series* y_ = nullptr;
};

TEST_F(ModelOutputDialogTest, GroupOfTheSelectedActualsAndTheChoicesRemembered) {
    ModSeries* y = model_->FindVariable("Y");
    ASSERT_NE(y, nullptr);
    driver.Answer("Mod_MakeGroup", kIdOk,
                  {ControlInput::Value(kSelectActualsCheck, 1), ControlInput::Value(kSelectActiveCheck, 0)});
    std::unique_ptr<nobject> made(model_->OutputDialog(kOutputPurposeGroup, {y}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_NE(made, nullptr);
    auto* group = static_cast<series_list*>(made.get());
    ASSERT_EQ(group->Count(), 1);
    EXPECT_EQ(group->GetMemberSeries(0), y_);
    EXPECT_EQ(Shown("Mod_MakeGroup", kSelectNamesEdit).text, "y");
    EXPECT_EQ(Shown("Mod_MakeGroup", kSelectListedRadio).value, 1);
    EXPECT_FALSE(Shown("Mod_MakeGroup", kOutputEachOwnRadio).visible);

    // The next group dialog starts from these choices; the graph's does not.
    driver.Answer("Mod_MakeGroup", kIdCancel);
    EXPECT_EQ(model_->OutputDialog(kOutputPurposeGroup, {}), nullptr);
    EXPECT_EQ(Shown("Mod_MakeGroup", kSelectActualsCheck).value, 1);
    EXPECT_EQ(Shown("Mod_MakeGroup", kSelectAllRadio).value, 1);
    driver.Answer("Mod_MakeGraph", kIdCancel);
    EXPECT_EQ(model_->OutputDialog(kOutputPurposeGraph, {}), nullptr);
    EXPECT_EQ(Shown("Mod_MakeGraph", kSelectActualsCheck).value, 0);
    EXPECT_EQ(Shown("Mod_MakeGraph", kSelectStatisticCombo).items.size(), 4u);
    EXPECT_TRUE(Shown("Mod_MakeGraph", kOutputEachOwnRadio).visible);
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

TEST_F(ModelOutputDialogTest, OpeningOneSeriesGivesTheSeriesItself) {
    // Without a selection nothing is asked.
    EXPECT_EQ(model_->OutputDialog(kOutputPurposeOpen, {}), nullptr);
    EXPECT_TRUE(driver.Transcript().empty());
    driver.Answer("Mod_MakeOpen", kIdOk,
                  {ControlInput::Value(kSelectActualsCheck, 1), ControlInput::Value(kSelectActiveCheck, 0)});
    EXPECT_EQ(model_->OutputDialog(kOutputPurposeOpen, {model_->FindVariable("X")}), x_);
    EXPECT_FALSE(Shown("Mod_MakeOpen", kSelectClassCombo).visible);
}

TEST_F(ModelOutputDialogTest, ATransformIsRefusedBesideStandardErrors) {
    // The dialog as the model asks for it.
    const auto run = [](const Model& model, ModOutputRequest& request, const char* name) {
        OutputDialogRecord record;
        record.model = &model;
        record.request = &request;
        return RunDialog(name, record);
    };
    ASSERT_TRUE(HasDialog("Mod_MakeGroup"));
    ModOutputRequest request = model_->OutputRequestForDialog(kOutputPurposeGroup, {});
    driver.Answer("Mod_MakeGroup", kIdOk,
                  {ControlInput::Value(kSelectStatisticCombo, 2), ControlInput::Value(kOutputTransformCombo, 3)});
    driver.Answer("MSG_EXCLAMATION", kIdOk);
    ASSERT_EQ(run(*model_, request, "Mod_MakeGroup"), 1);
    EXPECT_EQ(request.statistic, 2);
    EXPECT_EQ(request.transform, 0);

    request.statistic = 0;
    driver.Answer("Mod_MakeGroup", kIdOk,
                  {ControlInput::Value(kOutputTransformCombo, 1), ControlInput::Value(kSelectStatisticCombo, 3)});
    driver.Answer("MSG_EXCLAMATION", kIdOk);
    ASSERT_EQ(run(*model_, request, "Mod_MakeGroup"), 1);
    EXPECT_EQ(request.transform, 1);
    EXPECT_EQ(request.statistic, 1);
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

// Only the graph dialog has a sample: it shows the page's, and the graph
// runs over the one typed; a sample that does not read makes no graph.
TEST_F(ModelOutputDialogTest, TheGraphDialogsSampleChoosesTheGraphsObservations) {
    ActivePageOf(GetCurrentWorkfile())->pageSample->SetFromText("1 4", 0, false);
    ASSERT_FALSE(ErrorPending());
    const struct {
        const char* typed;
        int observations;  // -1: no graph, the sample's error pending
    } cases[] = {
        {nullptr, 4},  // as shown: the page's sample
        {"2 4", 3},
        {"2 zz", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "as shown");
        driver.ClearTranscript();
        // The actual series: nothing has been solved.
        std::vector<ControlInput> inputs = {ControlInput::Value(kSelectActualsCheck, 1),
                                            ControlInput::Value(kSelectActiveCheck, 0)};
        if (c.typed) inputs.push_back(ControlInput::Text(kOutputSampleEdit, c.typed));
        driver.Answer("Mod_MakeGraph", kIdOk, inputs);
        std::unique_ptr<nobject> made(model_->OutputDialog(kOutputPurposeGraph, {model_->FindVariable("Y")}));
        EXPECT_EQ(Shown("Mod_MakeGraph", kOutputSampleEdit).text, "1 4");
        if (c.observations < 0) {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(ErrorCode(), kErrorInSample) << ErrorCode();
            ClearError();
            continue;
        }
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        auto* graph = dynamic_cast<Graph*>(made.get());
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->GetObservationCount(), c.observations);
    }
    driver.Answer("Mod_MakeGroup", kIdCancel);
    model_->OutputDialog(kOutputPurposeGroup, {});
    EXPECT_EQ(Shown("Mod_MakeGroup", kOutputSampleEdit).id, 0);
}

// The model's menu codes: "&Make Graph..." (34) opens the graph it made,
// codes 10 and 11 give the group's table and the graph as the view, "Solve &Control for Target..." (35)
// and the merge (30) run their dialogs.
TEST_F(ModelOutputDialogTest, TheMenuCodesRunTheirDialogs) {
    RegisterModelAddFactorDialogsWithTheKit();
    RegisterModelMergeDialogWithTheKit();
    static nobject* opened = nullptr;
    ModelWindowAccess access = GetModelWindowAccess();
    access.OpenObjectWindow = [](nobject* object) { opened = object; };
    ScopedHook<RegisterModelWindowAccess, GetModelWindowAccess> hook(access);
    const std::vector<ControlInput> actuals = {ControlInput::Value(kSelectActualsCheck, 1),
                                               ControlInput::Value(kSelectActiveCheck, 0)};
    driver.Answer("Mod_MakeGraph", kIdOk, actuals);
    EXPECT_EQ(model_->MakeView(kModelViewMakeGraphDialog, 0), nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<nobject> graph(opened);
    EXPECT_NE(dynamic_cast<Graph*>(graph.get()), nullptr);

    driver.Answer("Mod_MakeGraph", kIdOk, actuals);
    std::unique_ptr<viewObject> view(model_->MakeView(kModelViewGraph, 0));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NE(dynamic_cast<Graph*>(view.get()), nullptr);

    // Code 10: the group's spreadsheet (the page is undated) is the view,
    // and it owns the group.
    TableViewAccess views = GetTableViewAccess();
    views.MakeGroupSpreadsheet = [](series_list* shown) -> viewObject* { return MakeGroupSpreadsheet(shown); };
    ScopedHook<RegisterTableViewAccess, GetTableViewAccess> viewHook(views);
    driver.Answer("Mod_MakeGroup", kIdOk, actuals);
    std::unique_ptr<viewObject> table(model_->MakeView(kModelViewGroup, 0));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* sheet = dynamic_cast<SpreadSheet*>(table.get());
    ASSERT_NE(sheet, nullptr);
    auto* group = dynamic_cast<series_list*>(sheet->Source());
    ASSERT_NE(group, nullptr);
    // Without a selection every variable's actuals.
    ASSERT_EQ(group->Count(), 2);
    const std::vector<series*> members = {group->GetMemberSeries(0), group->GetMemberSeries(1)};
    EXPECT_NE(std::find(members.begin(), members.end(), x_), members.end());
    EXPECT_NE(std::find(members.begin(), members.end(), y_), members.end());

    driver.Answer("Mod_LeverSearch", kIdCancel);
    driver.Answer("Mod_Merge", kIdCancel);
    EXPECT_EQ(model_->MakeView(kModelViewControlDialog, 0), nullptr);
    {
        // A view chosen from the window's menu may ask.
        ChosenViewScope chosen;
        EXPECT_EQ(model_->MakeView(kModelViewMergeDialog, 0), nullptr);
    }
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

}  // namespace
