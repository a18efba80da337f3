// Dialogs whose templates once went by one name, in the started program:
// the sort order of a group's view and of a graph, and the quantile method
// of STATBY and the CDF options of the statistical layers. Registered under
// one name, the later template was shown for both dialogs, and the other
// dialog looked for controls its template did not have. Each now opens a
// template that holds the controls its code reads, and its answer reaches
// its record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/objects/dialog_host.h"
#include "graph/graph.h"
#include "output/views/table_dialog_records.h"
#include "ui/graph/graph_sort_dialog.h"
#include "ui/graph/stat_layer_dialogs.h"
#include "ui/kit/dialog_template.h"
#include "ui/series/binning_dialogs.h"
#include "ui/views/table_view_dialogs.h"

#include "../typed_session.h"

namespace {

// Whether the template the started program holds under the name has a
// control of that kind for every id (a dialog stops at a control it lacks).
::testing::AssertionResult Holds(const char* name, ControlKind kind, const std::vector<int>& ids) {
    const DialogTemplate* found = FindDialogTemplate(name);
    if (!found) return ::testing::AssertionFailure() << "no template " << name;
    for (int id : ids) {
        bool held = false;
        for (const DialogControl& control : found->controls) held = held || (control.id == id && control.kind == kind);
        if (!held) return ::testing::AssertionFailure() << name << " has no control " << id << " of the dialog's kind";
    }
    return ::testing::AssertionSuccess();
}

class OwnTemplateDialogsTest : public TypedSessionTest {
protected:
    const ShownDialog& Last() const { return frontend.Transcript().back(); }
    const DialogControl* Shown(int id) const {
        for (const DialogControl& c : Last().pages.front().controls)
            if (c.id == id) return &c;
        return nullptr;
    }
};

TEST_F(OwnTemplateDialogsTest, GroupSortShowsTheGroupsKeyLists) {
    ASSERT_TRUE(Holds("GROUP_SORT", ControlKind::kComboBox,
                      {kGroupSortKeyCombo, kGroupSortDirectionCombo, kGroupSortKeyCombo + 2,
                       kGroupSortDirectionCombo + 2, kGroupSortKeyCombo + 4, kGroupSortDirectionCombo + 4}));
    // Member 2 ascending, then member 3 in the direction it opened with
    // (descending): the record keeps ascending keys negative.
    GroupSortRecord record;
    record.members = {"A", "B", "C"};
    frontend.Answer("GROUP_SORT", kIdOk,
                    {ControlInput::Value(kGroupSortKeyCombo, 2), ControlInput::Value(kGroupSortDirectionCombo, 1),
                     ControlInput::Value(kGroupSortKeyCombo + 2, 3)});
    ASSERT_EQ(RunDialog("GROUP_SORT", record), kDialogOk);
    EXPECT_EQ(Last().templateName, "GROUP_SORT");
    ASSERT_NE(Shown(kGroupSortKeyCombo), nullptr);
    EXPECT_EQ(Shown(kGroupSortKeyCombo)->items, (std::vector<std::string>{"<Observation Order>", "A", "B", "C"}));
    EXPECT_EQ(record.keys.key1, -2);
    EXPECT_EQ(record.keys.key2, 3);
    EXPECT_EQ(record.keys.key3, 0);
}

TEST_F(OwnTemplateDialogsTest, GraphSortShowsTheGraphsKeyLists) {
    ASSERT_TRUE(Holds("GR_Sort", ControlKind::kComboBox,
                      {kSortPrimaryKey, kSortSecondaryKey, kSortTertiaryKey, kSortPrimaryOrder, kSortSecondaryOrder,
                       kSortTertiaryOrder}));
    // An undated line graph of one series, whose observation numbers
    // become its labels: sorted descending they spell the order.
    const std::vector<double> values{3, 1, 2};
    auto graph = std::make_unique<Graph>(0x10, 0, nullptr);
    std::vector<const double*> columns{values.data()};
    graph->AddDataLayers(0x10, 0, columns, static_cast<int32_t>(values.size()), nullptr);
    graph->SetType(0x10, 0, 0);
    graph->PrepareLayers();
    frontend.Answer("GR_Sort", kIdOk, {ControlInput::Value(kSortPrimaryOrder, 1)});
    frontend.Answer("MSG_QUESTION_YN", kIdYes);
    ASSERT_EQ(graph->SortInteractive(), 1) << ErrorCode();
    EXPECT_EQ(frontend.Transcript().front().templateName, "GR_Sort");
    EXPECT_EQ(frontend.Transcript().front().caption, "Sort Order");
    ASSERT_NE(graph->GetObsLabels(), nullptr);
    EXPECT_EQ(*graph->GetObsLabels(), (std::vector<std::string>{"1", "3", "2"}));
}

TEST_F(OwnTemplateDialogsTest, CdfOptionsShowTheirRadioButtons) {
    ASSERT_TRUE(Holds("STAT_QuantOptions", ControlKind::kRadioButton,
                      {kQuantRankitRadio, kQuantRankitRadio + 1, kQuantRankitRadio + 2, kQuantRankitRadio + 3,
                       kQuantRankitRadio + 4}));
    int definition = 1;
    frontend.Answer("STAT_QuantOptions", kIdOk, {ControlInput::Value(kQuantRankitRadio + 3, 1)});
    ASSERT_EQ(RunQuantOptionsDialog(nullptr, &definition), kIdOk);
    EXPECT_EQ(Last().caption, "CDF options");
    EXPECT_EQ(Shown(kQuantRankitRadio + 1)->value, 1) << "the definition it opened with";
    EXPECT_EQ(definition, 3);
}

TEST_F(OwnTemplateDialogsTest, StatByOptionsShowTheQuantileMethodList) {
    ASSERT_TRUE(Holds("STAT_QuantMethod", ControlKind::kComboBox, {kQuantMethodCombo}));
    Type("wfcreate u 6");
    Type("series y = @obsnum");
    Type("series g = @mod(@obsnum, 2)");
    const std::string view = AnsweredView("show y.statby g",
                                          {{"STAT_ByGroup",
                                            {ControlInput::Value(kByStatQuantileCheck, 1),
                                             ControlInput::Text(kByStatQuantileEdit, "0.25")},
                                            kByStatOptionsButton},
                                           {"STAT_QuantMethod", {ControlInput::Value(kQuantMethodCombo, 5)}, kIdOk},
                                           {"STAT_ByGroup", {}, kIdOk}});
    EXPECT_NE(view.find("using the Gumbel definition."), std::string::npos) << view;
}

}  // namespace
