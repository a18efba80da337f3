// The dialogs an equation's menu views and its estimation ask for through
// the dialog host, answered here without the window kit: each is asked by
// its template or sheet name over the record its runner expects, Cancel
// ends the view with no result and no error, and what OK writes into a
// record is what the test then runs on.
#include <memory>
#include <string>

#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/interactive_estimation_access.h"
#include "estimation/equation/diagnostics/breakpoint_dialog_records.h"
#include "estimation/equation/diagnostics/breakpoint_tests.h"
#include "estimation/equation/diagnostics/confidence_ellipse.h"
#include "estimation/equation/diagnostics/equation_graph_dialog_records.h"
#include "estimation/equation/diagnostics/het_test_dialog_records.h"
#include "estimation/equation/diagnostics/recursive_ls.h"
#include "estimation/equation/diagnostics/specification_tests.h"
#include "graph/graph.h"
#include "output/table/dense_table.h"
#include "../equation_fixture.h"
#include "support/scoped_dialogs.h"

namespace {

class EquationDialogsTest : public EquationTest {
protected:
    void SetUp() override {
        EquationTest::SetUp();
        const std::string sample = "1 40";
        equation_.SetSpecAndEstimate(1, "Y C X Z", nullptr, nullptr, &sample);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    static std::string Text(DenseTable* made) {
        std::unique_ptr<DenseTable> table(made);
        if (!table) return std::string();
        std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 0));
        return text->Text();
    }

    Equation equation_;
};

TEST_F(EquationDialogsTest, EachMenuViewAsksItsDialogAndCancelShowsNothing) {
    ScopedDialogs dialogs;
    int answered = 0;
    auto cancel = [&answered](auto&) {
        ++answered;
        return kDialogCancel;
    };
    dialogs.On<ChowDialogRecord>("EQ_TEST_CHOW_VARY", cancel);
    dialogs.On<QuandtDialogRecord>("EQ_TEST_QUANDT_VARY", cancel);
    dialogs.On<RLSOptions>("EQ_TEST_RLS", cancel);
    dialogs.On<EllipseDialogBuffer>("EQ_CONFIDENCE_ELLIPSE", cancel);
    dialogs.On<HetTestDialogRecord>("EQ_TEST_HET", cancel);
    dialogs.On<EstimationDialogRecord>("Equation Estimation", cancel);

    const struct {
        const char* dialog;
        bool (*shows)(Equation&);
    } cases[] = {
        {"EQ_TEST_CHOW_VARY",
         [](Equation& eq) { return std::unique_ptr<DenseTable>(TestChowBreakpoint(eq, "", {}, true, true)) != nullptr; }},
        {"EQ_TEST_QUANDT_VARY",
         [](Equation& eq) { return std::unique_ptr<DenseTable>(TestQuandtAndrews(eq, "", {}, true)) != nullptr; }},
        {"EQ_TEST_RLS", [](Equation& eq) { return std::unique_ptr<Graph>(ShowRecursiveLS(eq, {}, "", true)) != nullptr; }},
        {"EQ_CONFIDENCE_ELLIPSE",
         [](Equation& eq) { return std::unique_ptr<Graph>(ShowConfidenceEllipse(eq, {}, "", true)) != nullptr; }},
        {"EQ_TEST_HET",
         [](Equation& eq) { return std::unique_ptr<DenseTable>(TestHeteroskedasticity(eq, "", {}, -1)) != nullptr; }},
        {"Equation Estimation", [](Equation& eq) { return eq.EstimateInteractive(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        const int before = answered;
        EXPECT_FALSE(c.shows(equation_));
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(dialogs.Count(c.dialog), 1);
        EXPECT_EQ(answered, before + 1) << "asked with a record of another type";
        ClearError();
    }
    EXPECT_TRUE(equation_.estimated) << "a cancelled estimation puts the equation back";
}

// An answer that names a regressor the equation lacks is said to be
// invalid and asked again; the table is then that of the typed test.
TEST_F(EquationDialogsTest, ChowAnswerIsCheckedAskedAgainAndRun) {
    const std::string typed = Text(TestChowBreakpoint(equation_, "20 @ X", {}, true));
    ASSERT_FALSE(typed.empty()) << ErrorCode();

    ScopedDialogs dialogs;
    const char* const answers[][2] = {{"20", "Q"}, {"20", "X"}};
    int asked = 0;
    dialogs.On<ChowDialogRecord>("EQ_TEST_CHOW_VARY", [&](ChowDialogRecord& record) {
        record.spec.breakpoints = answers[asked][0];
        record.spec.varying = answers[asked][1];
        ++asked;
        return kDialogOk;
    });
    std::string said;
    dialogs.On<MessageRecord>("MSG_ERROR", [&said](MessageRecord& message) {
        said += message.text + ";";
        return kDialogOk;
    });
    EXPECT_EQ(Text(TestChowBreakpoint(equation_, "", {}, true, true)), typed);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(said, "Invalid Specification;");
}

}  // namespace
