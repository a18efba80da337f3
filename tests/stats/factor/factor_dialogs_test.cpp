// The factor object's views and procedures typed without their settings ask
// for them by the dialog's name through the dialog host: Cancel of a view's
// dialog shows nothing and reports nothing, Cancel of a procedure's leaves
// error 999, OK gives the edited record to the view, and without the dialog
// the typed settings stand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "stats/factor/factor_analysis.h"
#include "stats/factor/factor_dialog_records.h"
#include "stats/factor/factor_score_spec.h"
#include "tests/support/scoped_dialogs.h"
#include "tests/support/test_page.h"

namespace {

class FactorDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // R's ability.cov, two factors by maximum likelihood.
        const double ability[21] = {24.641, 5.991,  33.520, 6.023,  20.755, 29.701, 6.700,
                                    18.137, 1.782,  4.936,  7.204,  149.831, 19.424, 31.430,
                                    50.753, 12.711, 4.757,  9.075,  52.604, 66.762, 135.292};
        auto* s = new TriangularMatrix(6);
        int k = 0;
        for (int j = 0; j < 6; ++j)
            for (int i = j; i < 6; ++i) *s->At(i, j) = ability[k++];
        ASSERT_NE(FinishNewObject(s, "ABILITY", false, false, nullptr, nullptr, false), nullptr);
        OptionList options;
        options.Add("n=2");
        factor_.EstimateByProcedure(0, "ability 112", options);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override { ClearError(); }

    TestPage page_{5};
    FactorAnalysis factor_;
};

// Answers the dialog of that name with Cancel.
template <class Record>
void Cancel(ScopedDialogs& dialogs, const char* name) {
    dialogs.On<Record>(name, [](Record&) { return kDialogCancel; });
}

// A bare request, the dialog it opens over its record and the error its
// Cancel leaves.
struct Row {
    const char* request;
    std::function<viewObject*(FactorAnalysis&)> run;
    const char* dialog;
    void (*cancel)(ScopedDialogs&, const char*);
    int cancelError;
};

const Row kRows[] = {
    {"eigenvalues", [](FactorAnalysis& f) { return f.MakeEigenvalueView(nullptr); }, "FACT_EIGENDISPLAY",
     Cancel<FactorEigenvalueRecord>, 0},
    {"scores", [](FactorAnalysis& f) { return f.MakeScoresView(nullptr, vstring("")); }, "FACT_SCORE",
     Cancel<FactorScoreRecord>, 0},
    {"loadings graph", [](FactorAnalysis& f) { return f.MakeLoadingsGraph(nullptr, vstring("")); }, "FACT_LOADINGS",
     Cancel<FactorScoreRecord>, 0},
    {"makescores",
     [](FactorAnalysis& f) -> viewObject* {
         f.MakeScores(nullptr, vstring(""));
         return nullptr;
     },
     "FACT_SCORE_SAVE", Cancel<FactorScoreRecord>, kErrorSilent},
};

TEST_F(FactorDialogsTest, CancelShowsNothing) {
    for (const Row& row : kRows) {
        ScopedDialogs dialogs;
        row.cancel(dialogs, row.dialog);
        std::unique_ptr<viewObject> view(row.run(factor_));
        EXPECT_FALSE(view) << row.request;
        EXPECT_EQ(dialogs.Count(row.dialog), 1) << row.request;
        EXPECT_EQ(ErrorCode(), row.cancelError) << row.request;
        ClearError();
    }
}

TEST_F(FactorDialogsTest, TheEigenvalueDialogsChoiceMakesTheView) {
    // Without the dialog the view is the table; the dialog's graph format
    // makes it a graph.
    std::unique_ptr<viewObject> table(factor_.MakeEigenvalueView(nullptr));
    ASSERT_TRUE(table) << ErrorCode();
    ScopedDialogs dialogs;
    dialogs.On<FactorEigenvalueRecord>("FACT_EIGENDISPLAY", [](FactorEigenvalueRecord& record) {
        record.spec.format = 1;
        record.spec.scree = 1;
        return kDialogOk;
    });
    std::unique_ptr<viewObject> graph(factor_.MakeEigenvalueView(nullptr));
    ASSERT_TRUE(graph) << ErrorCode();
    EXPECT_NE(typeid(*graph), typeid(*table));
}

TEST_F(FactorDialogsTest, TheNamesDialogStartsFromTheNamesAndNamesTheFactors) {
    ScopedDialogs dialogs;
    std::string shown;
    dialogs.On<FactorNamesRecord>("FACT_NAMES", [&shown](FactorNamesRecord& record) {
        shown = record.names;
        record.names = "verbal speed";
        return kDialogOk;
    });
    factor_.NameFactors(vstring(""));
    EXPECT_EQ(shown, "F1 F2");
    EXPECT_EQ(factor_.results.FactorNames("F"), "VERBAL SPEED");
    // Typed names need no dialog.
    factor_.NameFactors(vstring("a b"));
    EXPECT_EQ(dialogs.Count("FACT_NAMES"), 1);
    EXPECT_EQ(factor_.results.FactorNames("F"), "A B");
}

}  // namespace
