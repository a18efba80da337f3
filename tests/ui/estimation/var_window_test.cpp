// The VAR window's Estimate command through the scripted driver: the sheet
// then the estimation (the output shown), a failed specification shown and
// the sheet opened again on it, and Cancel putting the VAR back.
#include <memory>
#include <string>

#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/var/var.h"
#include "ui/estimation/var_spec_dialog.h"
#include "ui/estimation/var_window.h"
#include "../ui_fixture.h"
#include "workfile/pages/workfile.h"

namespace uitest {
namespace {

// Ten annual observations, 1990 to 1999.
constexpr double kX[] = {1.0, 2.5, 2.0, 4.5, 5.0, 6.5, 6.0, 8.5, 9.0, 9.5};
constexpr double kY[] = {2.1, 3.9, 4.2, 7.8, 8.1, 11.2, 10.9, 15.3, 16.0, 16.8};
// numpy 1.24: A = c_[X[:-1], Y[:-1], ones(9)]; lstsq(A, X[1:]) and
// lstsq(A, Y[1:]).
constexpr double kXEquation[] = {-1.5321557971014448, 1.3790760869565195, 1.423384661835747};
constexpr double kYEquation[] = {-2.408850931677015, 2.2880434782608683, 2.2998706004140765};
constexpr const char* kSheet = "VAR Specification";

class VarWindowTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        MakeCommandWindow();
        StartData();
        book = MakeBook("VARWIN", "ANNUAL");
        SetCurrentWorkfile(book);
        page = book->ActivePage();
        AddSeries("X", kX);
        AddSeries("Y", kY);
        RegisterVarSpecDialogWithTheKit();
        RegisterVarWindowServices();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override {
        KitTest::TearDown();
        RegisterObjectWindowMaker(kTypeVar, nullptr);
    }
    void AddSeries(const char* name, const double* values) {
        auto* made = new series(name, 1, 1, kSeriesStored);
        for (int i = 0; i < 10; ++i) made->SetValue(i, values[i]);
        page->AddObject(made);
    }
    VAR* NewVar(const char* name) {
        auto* var = new VAR;
        var->SetNameText(name);
        page->AddObject(var);
        return var;
    }
    TVARWindow* OpenWindow(VAR* var) {
        auto* window = dynamic_cast<TVARWindow*>(ShowObjectWindow(var, nullptr, 1));
        EXPECT_NE(window, nullptr) << "a VAR opens in a VAR window";
        return window;
    }
    workbook* book = nullptr;
    workfile* page = nullptr;
};

TEST_F(VarWindowTest, EstimateRunsTheSheetThenShowsTheOutput) {
    VAR* var = NewVar("V1");
    TVARWindow* window = OpenWindow(var);
    ASSERT_NE(window, nullptr);
    driver.Answer(kSheet, kIdOk,
                  {ControlInput::Text(kVarEndogenousEdit, "x y", 0), ControlInput::Text(kVarLagEdit, "1 1", 0)});
    window->Estimate();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(var->IsEstimated());
    ASSERT_EQ(var->ncoef, 3);
    EXPECT_EQ(var->nobs, 9);
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(var->coefficients(0, j), kXEquation[j], 1e-12) << j;
        EXPECT_NEAR(var->coefficients(1, j), kYEquation[j], 1e-12) << j;
    }
    EXPECT_EQ(var->Header()->lastViewCode, kVarViewOutput);
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

TEST_F(VarWindowTest, AFailureOpensTheSheetAgainAndCancelPutsTheVarBack) {
    VAR* var = NewVar("V2");
    var->EstimateByProc(0, "1 1 x y", nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const double before = var->coefficients(0, 0);
    TVARWindow* window = OpenWindow(var);
    ASSERT_NE(window, nullptr);
    // Nine lags leave no observations to estimate 19 coefficients (29);
    // the sheet opens again on that specification and is cancelled.
    driver.Answer(kSheet, kIdOk, {ControlInput::Text(kVarLagEdit, "1 9", 0)});
    driver.Answer(kSheet, kIdCancel);
    window->Estimate();
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(driver.PendingAnswers(), 0u) << "the sheet opened again after the failure";
    bool shown = false;
    for (const ShownDialog& dialog : driver.Transcript())
        if (dialog.templateName == "MSG_ERROR" || dialog.templateName == "MSG_ERROR_BIG") shown = true;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(var->IsEstimated());
    EXPECT_EQ(var->lagText, "1 1");
    EXPECT_EQ(var->coefficients(0, 0), before);
    ClearError();
}

TEST_F(VarWindowTest, TheCommandOpensTheSheetForAQuestionMarkOrMissingLags) {
    // LS(?) opens the sheet although the text is complete: the sheet's lags
    // are taken.
    VAR* var = NewVar("V3");
    driver.Answer(kSheet, kIdOk, {ControlInput::Text(kVarLagEdit, "1 1", 0)});
    OptionList question;
    question.Add("?");
    EXPECT_TRUE(var->EstimateByProc(0, "1 2 x y", &question));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(var->ncoef, 3);
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    // Series without lags: the sheet shows a new VAR's "1 2", kept on OK.
    VAR* fresh = NewVar("V4");
    driver.Answer(kSheet, kIdOk);
    EXPECT_TRUE(fresh->EstimateByProc(0, "x y", nullptr));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(fresh->lagText, "1 2");
    EXPECT_EQ(fresh->ncoef, 5);
}

}  // namespace
}  // namespace uitest
