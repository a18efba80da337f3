// The impulse-response sheet and the variance decomposition dialog through
// the scripted driver: the choices come back into the settings, the
// ordering is only open to a Cholesky factor, combined graphs close the
// standard errors, blank responses are refused with error 849, and the
// views typed without options ask them.
#include <cstring>
#include <string>

#include "core/objects/chosen_view.h"
#include "core/text/current_error.h"
#include "estimation/var/impulse_dialog_records.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/var.h"
#include "ui/estimation/impulse_dialogs.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

// Runs the impulse-response sheet and the decomposition dialog against scripted answers and checks
// the settings or the refusal that comes back. A record stands between the two sides:
// ToImpulseDialog or ToDecompDialog fills it from an ImpRsp, the dialog edits it, and
// FromImpulseDialog or FromDecompDialog writes it back. Answers are queued on the driver before
// the dialog runs, since the run takes its input from that queue. The last test hands over no
// record and lets ParseOptions open the dialog itself.
class ImpulseDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterImpulseDialogsWithTheKit();
        // The VAR is not estimated here, so the names and their count are set by hand; neq has to
        // match the three names.
        var.endogenousText = "Y1 Y2 Y3";
        var.neq = 3;
    }
    VAR var;
};

TEST_F(ImpulseDialogTest, TheSheetsChoicesComeBackIntoTheSettings) {
    ImpRsp settings(&var, 0);
    ImpulseDialogRecord record;
    settings.ToImpulseDialog(record);
    EXPECT_EQ(record.cholesky, 1);
    EXPECT_EQ(record.multipleGraphs, 1);
    EXPECT_EQ(record.errorsAnalytic, 1);
    // The last argument of an input is the page of the sheet: the ordering and the factorisation
    // are on page 1, the other controls on page 0.
    driver.Answer("Impulse Responses", kIdOk,
                  {ControlInput::Value(kImpTableRadio, 1, 0), ControlInput::Text(kImpPeriodsEdit, "24", 0),
                   ControlInput::Text(kImpResponsesEdit, "y2", 0),
                   ControlInput::Value(kImpErrorsMonteCarloRadio, 1, 0),
                   ControlInput::Text(kImpReplicationsEdit, "500", 0),
                   ControlInput::Text(kImpOrderingEdit, "y3 y2 y1", 1),
                   ControlInput::Value(kImpCholeskyMleRadio, 1, 1)});
    ASSERT_EQ(RunImpRspSheet(record, var, settings), kIdOk);
    ASSERT_TRUE(settings.FromImpulseDialog(record));
    EXPECT_EQ(settings.display, 2);
    EXPECT_EQ(settings.periods, 24);
    EXPECT_EQ(settings.responsesText, "y2");
    EXPECT_EQ(settings.errorMethod, kImpulseErrorsMonteCarlo);
    EXPECT_EQ(settings.replications, 500);
    EXPECT_EQ(settings.factorisation, kImpulseCholeskyMle);
    EXPECT_EQ(settings.orderingText, "y3 y2 y1");

    // Two spaces rather than an empty string: a list of blanks counts as no responses. The rest of
    // the record is still the one accepted above, so this field alone causes the refusal.
    std::strcpy(record.responses, "  ");
    EXPECT_FALSE(settings.FromImpulseDialog(record));
    EXPECT_EQ(ErrorCode(), 849);
    ClearError();
}

TEST_F(ImpulseDialogTest, ChoicesCloseTheControlsTheyDoNotUse) {
    ImpRsp settings(&var, 0);
    // In each row the first input closes the control that the second then tries to use, so the
    // order of the inputs matters.
    const struct {
        ScriptedAnswer answer;
        const char* refusal;
    } cases[] = {
        // Generalised impulses have no ordering.
        {{"Impulse Responses",
          {ControlInput::Value(kImpGeneralisedRadio, 1, 1), ControlInput::Text(kImpOrderingEdit, "y2 y1 y3", 1)},
          kIdOk},
         "control 2106 on page 1 is disabled"},
        // Combined graphs carry no standard errors.
        {{"Impulse Responses",
          {ControlInput::Value(kImpCombinedRadio, 1, 0), ControlInput::Value(kImpErrorsAnalyticRadio, 1, 0)},
          kIdOk},
         "control 2108 (Analytic (asymptotic)) on page 0 is disabled"},
    };
    for (const auto& c : cases) {
        // A new record per round, filled again from the unchanged settings, keeps the generalised
        // choice of the first row out of the second.
        ImpulseDialogRecord record;
        settings.ToImpulseDialog(record);
        driver.Answer(c.answer);
        // The script asks for OK, but a refused input ends the sheet as Cancel; the reason is left
        // in the error message.
        EXPECT_EQ(RunImpRspSheet(record, var, settings), kIdCancel);
        EXPECT_NE(std::string(GetErrorMessage().c_str()).find(c.refusal), std::string::npos) << GetErrorMessage().c_str();
        ClearError();
    }
}

TEST_F(ImpulseDialogTest, TheDecompositionDialogOffersMonteCarloOnly) {
    ImpRsp settings(&var, 1);
    VDecompDialogRecord record;
    settings.ToDecompDialog(record);
    EXPECT_EQ(record.cholesky, 1);
    EXPECT_EQ(record.table, 1);
    driver.Answer("VAR_VDecomp", kIdOk,
                  {ControlInput::Value(kDecErrorsMonteCarloRadio, 1, 0),
                   ControlInput::Text(kDecReplicationsEdit, "300", 0), ControlInput::Text(kDecPeriodsEdit, "8", 0)});
    ASSERT_EQ(RunVDecompDialog(record, var), kIdOk) << GetErrorMessage().c_str();
    settings.FromDecompDialog(record);
    EXPECT_EQ(settings.decomposition, 1);
    EXPECT_EQ(settings.periods, 8);
    EXPECT_EQ(settings.errorMethod, kImpulseErrorsMonteCarlo);
    EXPECT_EQ(settings.replications, 300);
    EXPECT_EQ(settings.factorisation, kImpulseCholesky);

    // Without structural estimates the structural choice is closed.
    settings.ToDecompDialog(record);
    driver.Answer("VAR_VDecomp", kIdOk, {ControlInput::Value(kDecStructuralRadio, 1, 0)});
    EXPECT_EQ(RunVDecompDialog(record, var), kIdCancel);
    EXPECT_NE(std::string(GetErrorMessage().c_str()).find("is disabled"), std::string::npos) << GetErrorMessage().c_str();
    ClearError();
}

// Typed without options, each view asks its own dialog; Cancel there ends
// it with no error.
TEST_F(ImpulseDialogTest, ViewsWithoutOptionsAskTheirDialog) {
    const struct {
        int decomposition;
        const char* dialog;
    } cases[] = {{0, "Impulse Responses"}, {1, "VAR_VDecomp"}};
    ChosenViewScope chosen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        ImpRsp settings(&var, c.decomposition);
        // Without this the second round would count two shown dialogs instead of one.
        driver.ClearTranscript();
        driver.Answer(c.dialog, kIdCancel);
        // False covers both Cancel and failure; only the absence of a pending error tells them
        // apart.
        EXPECT_FALSE(settings.ParseOptions("", nullptr));
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        ASSERT_EQ(driver.Transcript().size(), 1u);
        EXPECT_EQ(driver.Transcript()[0].templateName, c.dialog);
        EXPECT_EQ(driver.PendingAnswers(), 0u);
    }
}

}  // namespace
}  // namespace uitest
