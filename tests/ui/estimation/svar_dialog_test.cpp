// The "SVAR Options" sheet through the scripted driver: a VAR without
// structural results opens in text mode, one estimated from a long-run
// pattern in matrix mode with only the long-run name open, the choices of
// both pages come back into the structural settings, and a text too long
// or a name too long for the sheet is kept whole when it comes back
// unchanged.
#include <string>

#include "core/text/current_error.h"
#include "estimation/var/svar_dialog_records.h"
#include "estimation/var/svar_handler.h"
#include "estimation/var/svar_results.h"
#include "estimation/var/var.h"
#include "ui/estimation/svar_dialog.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

class SvarDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterSvarDialogWithTheKit();
        var.endogenousText = "Y1 Y2 Y3";
        var.neq = 3;
    }
    // The record filled from the results, run through the sheet and read
    // back; the sheet's code.
    int RoundTrip(SVARresults& results) {
        SVARhandler handler(var, results);
        SvarDialogRecord record;
        handler.FillDialogRecord(record);
        const int code = RunSvarSheet(record, var, results.restrictionType);
        if (code == kIdOk) handler.ReadDialogRecord(record);
        return code;
    }
    VAR var;
};

TEST_F(SvarDialogTest, TextModeTakesTheRestrictionsAndOptimiserSettings) {
    SVARresults results(&var);
    driver.Answer("SVAR Options", kIdOk,
                  {ControlInput::Text(kSvarTextEdit, "@e1 = c(1)*@u1", 0),
                   ControlInput::Value(kSvarStartUniformRadio, 1, 1),
                   ControlInput::Text(kSvarMaxIterationsEdit, "77", 1),
                   ControlInput::Text(kSvarConvergenceEdit, "1e-9", 1),
                   ControlInput::Value(kSvarNormalizeCheck, 0, 1)});
    ASSERT_EQ(RoundTrip(results), kIdOk) << GetErrorMessage().c_str();
    EXPECT_EQ(results.restrictionType, kSvarShortRunText);
    ASSERT_TRUE(var.structuralRestrictions);
    EXPECT_EQ(*var.structuralRestrictions, "@e1 = c(1)*@u1");
    EXPECT_EQ(results.startMethod, kSvarStartUniform);
    EXPECT_EQ(results.maxIterations, 77);
    EXPECT_EQ(results.convergence, 1e-9);
    EXPECT_EQ(results.normalizeSigns, 0);
}

TEST_F(SvarDialogTest, TheModesOpenOnlyTheirControls) {
    const struct {
        int restrictionType;
        ScriptedAnswer answer;
        const char* refusal;
    } cases[] = {
        // Text mode hides the pattern names.
        {kSvarNotGiven, {"SVAR Options", {ControlInput::Text(kSvarANameEdit, "PA", 0)}, kIdOk}, "is hidden"},
        // A long-run pattern opens in matrix mode with only LR open.
        {kSvarLongRunPattern, {"SVAR Options", {ControlInput::Text(kSvarBNameEdit, "PB", 0)}, kIdOk}, "is disabled"},
        {kSvarLongRunPattern, {"SVAR Options", {ControlInput::Text(kSvarTextEdit, "@e1 = c(1)*@u1", 0)}, kIdOk},
         "is hidden"},
    };
    for (const auto& c : cases) {
        SVARresults results(&var);
        results.restrictionType = c.restrictionType;
        driver.Answer(c.answer);
        EXPECT_EQ(RoundTrip(results), kIdCancel);
        EXPECT_NE(std::string(GetErrorMessage().c_str()).find(c.refusal), std::string::npos)
            << GetErrorMessage().c_str();
        ClearError();
    }
    // The short-run pattern choice opens the A and B names and closes LR's.
    SVARresults results(&var);
    results.restrictionType = kSvarLongRunPattern;
    results.lrPatternName = "OLD";
    driver.Answer("SVAR Options", kIdOk,
                  {ControlInput::Value(kSvarShortRunRadio, 1, 0), ControlInput::Text(kSvarANameEdit, "PA", 0),
                   ControlInput::Text(kSvarBNameEdit, "PB", 0)});
    ASSERT_EQ(RoundTrip(results), kIdOk) << GetErrorMessage().c_str();
    EXPECT_EQ(results.restrictionType, kSvarShortRunPattern);
    EXPECT_EQ(results.aPatternName, "PA");
    EXPECT_EQ(results.bPatternName, "PB");
    EXPECT_EQ(results.lrPatternName, "");
}

TEST_F(SvarDialogTest, TextsLongerThanTheSheetAreKeptWhole) {
    std::string text;
    while (text.size() < 4000) text += "' a comment line of the restrictions\r\n";
    var.structuralRestrictions = std::make_unique<std::string>(text);
    SVARresults results(&var);
    results.restrictionType = kSvarShortRunText;
    driver.Answer("SVAR Options", kIdOk, {});
    ASSERT_EQ(RoundTrip(results), kIdOk) << GetErrorMessage().c_str();
    EXPECT_EQ(*var.structuralRestrictions, text);
    // So is a pattern name past the 15 characters of its edit.
    SVARresults patterns(&var);
    patterns.restrictionType = kSvarShortRunPattern;
    patterns.aPatternName = "PATTERN_OF_A_MATRIX";
    patterns.bPatternName = "PB";
    driver.Answer("SVAR Options", kIdOk, {});
    ASSERT_EQ(RoundTrip(patterns), kIdOk) << GetErrorMessage().c_str();
    EXPECT_EQ(patterns.aPatternName, "PATTERN_OF_A_MATRIX");
    EXPECT_EQ(patterns.bPatternName, "PB");
}

}  // namespace
}  // namespace uitest
