// The residual test and residual procedure dialogs through the scripted
// driver: the structural choice needs both structural matrices, "Variance
// only" moves the view's output from matrices to the list, a lag text that
// is no number reads as 0, a cancelled make-residuals dialog leaves the
// coefficient vectors and the page as they were, and the joint residual
// views of a VAR and of a system ask the dialogs the kit shows.
#include <functional>
#include <memory>
#include <string>

#include "core/objects/chosen_view.h"
#include "core/objects/option_list.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/system/system.h"
#include "estimation/system/system_residual_options.h"
#include "estimation/var/denmark_data.h"
#include "estimation/var/residual_test_dialogs.h"
#include "estimation/var/svar_results.h"
#include "estimation/var/var.h"
#include "expr/expr_startup.h"
#include "matrix/objects/matrix_objects.h"
#include "ui/estimation/residual_test_dialogs.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace uitest {
namespace {

// Each test queues a scripted answer on the driver and then calls the code that opens the dialog,
// so the answer has to be in place before the call. The first three tests run the dialog functions
// directly on a record and read the outcome from the return value and the record's fields. The
// last two go through System and VAR methods on estimated objects, which reach the dialogs
// registered in SetUp. Runs expected to return 0 are followed by ClearError, so that an error left
// by one run cannot colour the next check.
class ResidualDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterResidualTestDialogsWithTheKit();
    }
};

TEST_F(ResidualDialogTest, StructuralFactorisationNeedsBothMatrices) {
    VAR var;
    var.structuralResults = std::make_unique<SVARresults>(&var);
    const struct {
        bool a, b;
        int answer;
    } cases[] = {{false, false, 0}, {true, false, 0}, {true, true, 1}};
    // The cases share one VAR and a matrix once sized stays sized, so their order matters: neither
    // matrix, then A alone, then A and B. With the last case first, the other two would find both
    // matrices and return 1.
    for (const auto& c : cases) {
        if (c.a) var.structuralResults->aMatrix.Reset(2, 2);
        if (c.b) var.structuralResults->bMatrix.Reset(2, 2);
        NormalityDialogRecord record;
        // Starting from Cholesky makes both outcomes visible: a refused structural choice leaves
        // it at 1, an accepted one turns it to 0, hence the expected 1 - answer below.
        record.cholesky = 1;
        driver.Answer("MRES_MultJBera", kIdOk, {ControlInput::Value(3404, 1)});
        EXPECT_EQ(RunMultJBeraDialog(record, &var), c.answer) << c.a << c.b;
        EXPECT_EQ(record.structural, c.answer) << c.a << c.b;
        EXPECT_EQ(record.cholesky, 1 - c.answer);
        ClearError();
    }
}

TEST_F(ResidualDialogTest, VarianceOnlyMovesMatricesToTheList) {
    MakeGarchOptions record;
    record.procedureFlag = 0;
    record.graphOutput = 0;
    record.matrixOutput = 1;
    // Choice 2 is stored as matrixPart 2. It also turns the matrixOutput of 1 set above into 0 and
    // sets listOutput instead, while statistic is 0.
    driver.Answer("SYS_GARCH", kIdOk, {ControlInput::Value(6928, 2)});
    ASSERT_EQ(RunMakeMVGarchDialog(record), 1) << GetErrorMessage().c_str();
    EXPECT_EQ(record.matrixOutput, 0u);
    EXPECT_EQ(record.listOutput, 1u);
    EXPECT_EQ(record.statistic, 0);
    EXPECT_EQ(record.matrixPart, 2);
    // The procedure offers three choices: "Std. Dev. only" is not there.
    MakeGarchOptions procedure;
    procedure.procedureFlag = 1;
    // Choices count from 0, so three of them are 0 to 2 and the scripted 3 selects nothing; the
    // run returns 0 instead of storing a choice.
    driver.Answer("SYS_GARCH", kIdOk, {ControlInput::Value(6928, 3)});
    EXPECT_EQ(RunMakeMVGarchDialog(procedure), 0);
    ClearError();
    ASSERT_FALSE(driver.Transcript().empty());
}

TEST_F(ResidualDialogTest, LagTextAndCorrelogramChoices) {
    MakeResidOptions record;
    // The first lag starts at 12, so the 0 read back below must come from the text "abc" and not
    // from an untouched default.
    record.SetDefaultsWithLags(12, 0);
    driver.Answer("SYS_LAGSPEC", kIdOk, {ControlInput::Text(340, "abc")});
    ASSERT_EQ(RunSystemLagDialog(record, false), 1) << GetErrorMessage().c_str();
    // Starting at -1 shows that GetLagNumbers writes both numbers.
    int first = -1, second = -1;
    record.GetLagNumbers(&first, &second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // Without the residual-type permission the kinds are closed.
    driver.Answer("SYS_LAGSPEC", kIdOk, {ControlInput::Value(3401, 1)});
    EXPECT_EQ(RunSystemLagDialog(record, false), 0);
    ClearError();
    // The correlogram's radios are exclusive; the lag text is cut to five
    // characters.
    CorrelogramDialogRecord correl;
    InitCorrelogramDialogRecord(correl, 2, 12, true, 4);
    driver.Answer("SYS_MultCorrelogram", kIdOk,
                  {ControlInput::Value(3501, 1), ControlInput::Value(3402, 1), ControlInput::Text(340, "1234567")});
    ASSERT_EQ(RunMultCorrelDialog(correl, "SYS_MultCorrelogram", true), 1) << GetErrorMessage().c_str();
    // graph and byLag form one pair, ordinary and sqrtCorrelation the other; choosing one member
    // must also clear its rival.
    EXPECT_EQ(correl.graph, 0);
    EXPECT_EQ(correl.byLag, 1);
    EXPECT_EQ(correl.ordinary, 0);
    EXPECT_EQ(correl.sqrtCorrelation, 1);
    EXPECT_STREQ(correl.lags, "12345");
}

TEST_F(ResidualDialogTest, CancelledMakeResidualsLeavesTheCoefficients) {
    StartData();
    StartExpr();
    workbook* book = MakeBook("RESID", "ANNUAL");
    SetCurrentWorkfile(book);
    workfile* page = book->ActivePage();
    const double y[] = {1.0, 2.5, 2.0, 3.5, 3.0, 4.8, 4.1, 5.9, 5.5, 7.0};
    const double x[] = {0.5, 1.0, 1.2, 1.9, 2.0, 2.7, 2.6, 3.4, 3.3, 4.1};
    for (const char* name : {"Y", "X"}) {
        auto* made = new series(name, 1, 1, kSeriesStored);
        for (int i = 0; i < 10; ++i) made->SetValue(i, name[0] == 'Y' ? y[i] : x[i]);
        page->AddObject(made);
    }
    auto* system = new System(1, nullptr);
    // The two equations use c(1) to c(4) between them, which is why the loops over C below run
    // over four values.
    system->AppendLineChars("y = c(1) + c(2)*x");
    system->AppendLineChars("x = c(3) + c(4)*y");
    page->AddObject(system);
    OptionList none;
    ASSERT_TRUE(system->EstimateByProc(kSystemLS, &none)) << ErrorCode();
    auto* c = dynamic_cast<nvMatrix*>(page->FindObject("C", 0, false));
    ASSERT_NE(c, nullptr);
    // The estimates are overwritten with 9, 10, 11 and 12, so a MakeResiduals that put its own
    // coefficients into C would be noticed. These values are exact in a double, so plain equality
    // is enough.
    for (int i = 0; i < 4; ++i) c->Data()[i] = 9.0 + i;
    driver.Answer("SYS_MAKERESID", kIdCancel);
    // Empty text and no options make the method ask its dialog; Cancel gives a null result without
    // an error.
    EXPECT_EQ(system->MakeResiduals("", none), nullptr);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c->Data()[i], 9.0 + i);
    EXPECT_EQ(page->FindObject("RESID01", 0, false), nullptr);
    // OK makes them, and the coefficient vector still holds its values.
    driver.Answer("SYS_MAKERESID", kIdOk, {ControlInput::Text(1333, "res")});
    // The typed base name "res" gives the first residual series the name RES01.
    system->MakeResiduals("", none);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_NE(page->FindObject("RES01", 0, false), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c->Data()[i], 9.0 + i);
}

// Typed without options, each view opens its dialog through the dialog
// host, and Cancel there shows nothing and says nothing.
TEST_F(ResidualDialogTest, ResidualViewsAskTheKitsDialogs) {
    StartData();
    StartExpr();
    CreateUndatedPage(nullptr, kDenmarkRows, nullptr, nullptr);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    ASSERT_NE(page, nullptr);
    const char* names[2] = {"LRM", "LRY"};
    for (int j = 0; j < 2; ++j) {
        auto* s = new series(names[j], 1, 1, kSeriesStored);
        // Column j of the data goes with names[j]: column 0 fills LRM and column 1 fills LRY.
        for (int i = 0; i < kDenmarkRows; ++i) s->SetValue(i, kDenmarkData[i][j]);
        page->AddObject(s);
    }
    VAR var;
    OptionList none;
    // The VAR reads LRM and LRY by name, so both series must be on the page first. The call's
    // result is not used, so the pending error is what tells of a failure.
    var.EstimateByProc(0, "1 2 LRM LRY", &none);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* system = new System(1, nullptr);
    system->AppendLineChars("lrm = c(1) + c(2)*lry");
    system->AppendLineChars("lry = c(3) + c(4)*lrm");
    page->AddObject(system);
    ASSERT_TRUE(system->EstimateByProc(kSystemLS, &none)) << ErrorCode();

    // The lambdas hold var and system by reference, and both outlive the loop. Correlogram and
    // normality use the same dialogs for a VAR and a system, but the portmanteau tests ask
    // different ones.
    const struct {
        const char* view;
        std::function<viewObject*()> show;
        const char* dialog;
    } cases[] = {
        {"VAR correlogram", [&] { return var.ShowResidualCorrelogram(nullptr); }, "MRES_MultCorrelogram"},
        {"VAR portmanteau", [&] { return var.ShowPortmanteau(nullptr); }, "LagSpec"},
        {"VAR LM test", [&] { return var.ShowLmSerialCorrelation(nullptr); }, "LagSpec"},
        {"VAR normality", [&] { return var.ShowNormality(nullptr); }, "MRES_MultJBera"},
        {"system correlogram", [&] { return system->ShowResidualCorrelogram(nullptr); }, "MRES_MultCorrelogram"},
        {"system portmanteau", [&] { return system->ShowPortmanteauTest(nullptr); }, "SYS_LAGSPEC"},
        {"system normality", [&] { return system->ShowNormalityTest(nullptr); }, "MRES_MultJBera"},
    };
    ChosenViewScope chosen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        // Without this the transcript would still hold the earlier cases' dialogs, and the size of
        // 1 and entry 0 checked below would not describe this case.
        driver.ClearTranscript();
        driver.Answer(c.dialog, kIdCancel);
        // The pointer takes over a view returned against expectation, so a failing case still
        // frees it.
        std::unique_ptr<viewObject> shown(c.show());
        EXPECT_EQ(shown, nullptr);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        ClearError();
        ASSERT_EQ(driver.Transcript().size(), 1u);
        EXPECT_EQ(driver.Transcript()[0].templateName, c.dialog);
        EXPECT_EQ(driver.PendingAnswers(), 0u);
    }
}

}  // namespace
}  // namespace uitest
