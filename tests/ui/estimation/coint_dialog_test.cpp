// The "Johansen Cointegration Test" sheet through the scripted driver: the
// size applies to the simulated critical values only, the restriction page
// comes only when restrictions may be tested, its help names the series
// without changing the VAR's list, and a COINT typed without options runs
// the test the sheet specifies.
#include <memory>
#include <string>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "estimation/var/johansen/coint_dialog_records.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/johansen/johansen_test.h"
#include "estimation/var/var.h"
#include "estimation/var/var_spec_dialog.h"
#include "estimation/var/var_startup.h"
#include "estimation/var/denmark_data.h"
#include "ui/estimation/coint_dialog.h"
#include "ui/estimation/var_spec_dialog.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace uitest {
namespace {

class CointDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterVarSpecDialogWithTheKit();
        RegisterCointTestDialogWithTheKit();
        var.endogenousText = "lrm lry";
    }
    VAR var;
};

TEST_F(CointDialogTest, TheSizeIsOpenForTheSimulatedValuesOnly) {
    JohansenTest test(&var, true);
    CointTestDialogRecord record;
    test.FillDialogRecord(record);
    EXPECT_EQ(record.trendChoice[2], 1);
    EXPECT_EQ(record.simulatedValues, 1);
    driver.Answer("Johansen Cointegration Test", kIdOk,
                  {ControlInput::Value(kCointOsterwaldLenumRadio, 1, 0), ControlInput::Text(kCointSizeEdit, "0.1", 0)});
    EXPECT_EQ(RunCointTestSheet(record, false, var), kIdCancel);
    EXPECT_NE(std::string(GetErrorMessage().c_str()).find("is disabled"), std::string::npos) << GetErrorMessage().c_str();
    ClearError();
    driver.Answer("Johansen Cointegration Test", kIdOk,
                  {ControlInput::Value(kCointSimulatedRadio, 1, 0), ControlInput::Text(kCointSizeEdit, "0.1", 0),
                   ControlInput::Value(kCointTrendFirstRadio + 3, 1, 0), ControlInput::Text(kCointLagEdit, "1 2", 0),
                   ControlInput::Text(kCointExogenousEdit, "c x", 0)});
    ASSERT_EQ(RunCointTestSheet(record, false, var), kIdOk) << GetErrorMessage().c_str();
    bool given = true;
    ASSERT_TRUE(test.ReadDialogRecord(record, &given));
    EXPECT_FALSE(given);
    EXPECT_EQ(test.trendCase, kJohansenCaseD);
    EXPECT_EQ(test.lagText, "1 2");
    EXPECT_EQ(test.exogenousText, "X");
    EXPECT_EQ(test.testSize, 0.1);
    EXPECT_EQ(test.criticalValueKind, 2);
    // One page only: nothing on a second page can be typed.
    EXPECT_EQ(driver.Transcript().back().pages.size(), 1u);
}

TEST_F(CointDialogTest, RestrictionsKeepTheirCaseAndTheVarItsList) {
    JohansenTest test(&var, true);
    CointTestDialogRecord record;
    test.FillDialogRecord(record);
    driver.Answer("Johansen Cointegration Test", kIdOk,
                  {ControlInput::Value(kVarImposeCheck, 1, 1), ControlInput::Text(kVarRestrictionEdit, "b(1,1) = 1", 1)});
    ASSERT_EQ(RunCointTestSheet(record, true, var), kIdOk) << GetErrorMessage().c_str();
    const ShownDialog& shown = driver.Transcript().back();
    ASSERT_EQ(shown.pages.size(), 2u);
    const std::string help = shown.TextOf(kVarRestrictionHelp, 1);
    EXPECT_NE(help.find("B(r,1)*LRM + B(r,2)*LRY"), std::string::npos) << help;
    EXPECT_NE(help.find("D(LRY)  equation"), std::string::npos) << help;
    EXPECT_EQ(var.endogenousText, "lrm lry");
    bool given = false;
    ASSERT_TRUE(test.ReadDialogRecord(record, &given));
    EXPECT_TRUE(given);
    EXPECT_EQ(test.restrictFlag, 1);
    ASSERT_TRUE(var.cointegrationRestrictions);
    EXPECT_EQ(*var.cointegrationRestrictions, "b(1,1) = 1");
}

TEST_F(CointDialogTest, ARecordWithoutATrendChoiceIsAnInternalError) {
    JohansenTest test(&var, true);
    CointTestDialogRecord record;
    bool given = false;
    EXPECT_FALSE(test.ReadDialogRecord(record, &given));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
}

TEST_F(CointDialogTest, CointWithoutOptionsRunsTheTestOfTheSheet) {
    StartCommand();
    StartVar();
    CreateUndatedPage(nullptr, kDenmarkRows, nullptr, nullptr);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const char* names[4] = {"LRM", "LRY", "IBO", "IDE"};
    for (int j = 0; j < 4; ++j) {
        auto* s = new series(names[j], 1, 1, kSeriesStored);
        for (int i = 0; i < kDenmarkRows; ++i) s->SetValue(i, kDenmarkData[i][j]);
        page->AddObject(s);
    }
    auto* v = new VAR;
    OptionList none;
    v->EstimateByProc(0, "1 2 LRM LRY IBO IDE", &none);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    v->SetNameText("V");
    page->AddObject(v);
    driver.Answer("Johansen Cointegration Test", kIdOk,
                  {ControlInput::Value(kCointTrendFirstRadio + 1, 1, 0), ControlInput::Text(kCointLagEdit, "1 1", 0)});
    TheCommandProcessor().Execute(vstring("DO_ V.COINT"), nullptr, false);
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().subject.c_str();
    ASSERT_TRUE(v->cointegrationSpec);
    EXPECT_EQ(v->cointegrationSpec->trendCase, kJohansenCaseB);
    EXPECT_EQ(v->cointegrationSpec->lagText, "1 1");
    ASSERT_EQ(v->cointegratingVectors.rows, 4);
    EXPECT_EQ(v->cointegratingVectors.columns, 5);
}

}  // namespace
}  // namespace uitest
