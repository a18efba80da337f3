// The VAR specification sheet through the scripted driver: the constant
// leaves the exogenous list of a VEC and comes back for a VAR, the
// unrestricted VAR disables the cointegration options, and a one-series
// VEC is refused with the sheet opened again.
#include <cstring>
#include <string>

#include "core/text/current_error.h"
#include "estimation/var/var.h"
#include "estimation/var/var_spec_dialog_record.h"
#include "ui/estimation/var_spec_dialog.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

class VarSpecDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterVarSpecDialogWithTheKit();
    }
};

TEST_F(VarSpecDialogTest, TheConstantLeavesAVecAndComesBackForAVar) {
    VAR var;
    var.endogenousText = "gdp cons";
    var.exogenousText = "C TREND";
    VarSpecDialogRecord record;
    FillSpecDialogRecord(var, record);
    driver.Answer("VAR Specification", kIdOk, {ControlInput::Value(kVarVecRadio, 1, 0)});
    ASSERT_EQ(RunVarSpecSheet(record, var), kIdOk);
    EXPECT_EQ(record.vectorErrorCorrection, 1);
    EXPECT_EQ(record.unrestrictedVar, 0);
    EXPECT_STREQ(record.exogenous, "TREND");

    driver.Answer("VAR Specification", kIdOk, {ControlInput::Value(kVarUnrestrictedRadio, 1, 0)});
    var.type = 1;
    ASSERT_EQ(RunVarSpecSheet(record, var), kIdOk);
    EXPECT_EQ(record.unrestrictedVar, 1);
    EXPECT_STREQ(record.exogenous, "C TREND");
    ASSERT_TRUE(ApplySpecDialogRecord(var, record));
    EXPECT_EQ(var.type, 0);
    EXPECT_EQ(var.endogenousText, "GDP CONS");
    EXPECT_EQ(var.exogenousText, "C TREND");
}

TEST_F(VarSpecDialogTest, AnUnrestrictedVarShowsNoCointegrationOptions) {
    VAR var;
    var.endogenousText = "gdp cons";
    VarSpecDialogRecord record;
    FillSpecDialogRecord(var, record);
    // A typed rank on page 1 is refused: the rank is hidden for a VAR.
    ScriptedAnswer answer{"VAR Specification", {ControlInput::Text(kVarRankEdit, "1", 1)}, kIdOk};
    driver.Answer(answer);
    EXPECT_EQ(RunVarSpecSheet(record, var), kIdCancel);
    EXPECT_STREQ(GetErrorMessage().c_str(),
                 "VAR Specification Incomplete command in batch mode - control 3164 on page 1 is hidden");
    ClearError();
}

TEST_F(VarSpecDialogTest, AOneSeriesVecIsRefusedAndTheSheetOpensAgain) {
    VAR var;
    var.type = 1;
    var.endogenousText = "gdp";
    var.exogenousText = "";
    driver.Answer("VAR Specification", kIdOk, {ControlInput::Text(kVarLagEdit, "1 2", 0)});
    driver.Answer("VAR Specification", kIdCancel);
    EXPECT_FALSE(var.RunSpecDialog());
    EXPECT_EQ(driver.PendingAnswers(), 0u) << "the sheet opened again after the refusal";
    bool refused = false;
    for (const ShownDialog& shown : driver.Transcript())
        if (shown.templateName == "MSG_ERROR" || shown.templateName == "MSG_ERROR_BIG") refused = true;
    EXPECT_TRUE(refused);
    EXPECT_EQ(var.endogenousText, "gdp");
    ClearError();
}

}  // namespace
}  // namespace uitest
