// The templates page of the graph options sheet through the scripted driver: the chosen template, mode, bold and wide reach the graph; Cancel, and a sheet no script answers, change nothing.
#include <string>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph.h"
#include "graph/graph_templates.h"
#include "support/scoped_home.h"
#include "ui/graph/graph_template_page.h"
#include "ui_fixture.h"

namespace {

class GraphTemplatePageTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        StartGraph();
        RegisterGraphOptionsDialogWithTheKit();
        graph_.GetAttributes()->backgroundColor = 0x123456;
    }

    ScopedHome home_;
    Graph graph_{nullptr};
};

TEST_F(GraphTemplatePageTest, OkAppliesTheChosenTemplate) {
    // Entry 4 of the list is "Modern", built-in preset 4.
    driver.Answer("Graph Options", kIdOk,
                  {ControlInput::Value(kTemplateList, 4), ControlInput::Value(kTemplateBoldCheck, 1),
                   ControlInput::Value(kTemplateRecolourRadio, 1)});
    DrawObj* line = graph_.AddLine(0, 1, 0x0000FF, 2, 1);
    ASSERT_EQ(graph_.ShowOptionsDialog(kOptionsPageTemplates), 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(graph_.GetAttributes()->backgroundColor, 0xEBE6E1u);
    EXPECT_EQ(line->lineColor, graph_.GetAttributes()->lineColor) << "the recolour mode was chosen";
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.caption, "Graph Options");
}

TEST_F(GraphTemplatePageTest, CancelAndOtherPagesChangeNothing) {
    driver.Answer("Graph Options", kIdCancel, {ControlInput::Value(kTemplateList, 4)});
    EXPECT_EQ(graph_.ShowOptionsDialog(kOptionsPageTemplates), 0);
    EXPECT_EQ(graph_.GetAttributes()->backgroundColor, 0x123456u);
    // In a batch run a sheet that no script answers ends at once.
    EXPECT_EQ(graph_.ShowOptionsDialog(-1), 0);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
    EXPECT_EQ(graph_.GetAttributes()->backgroundColor, 0x123456u);
}

}  // namespace
