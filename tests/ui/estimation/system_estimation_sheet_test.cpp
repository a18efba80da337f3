// The System Estimation sheet and the Make System dialog through the
// scripted driver: the ARCH options round trip, the bandwidth text, the
// ARCH order edits and their timer, the controls each method shows; the
// system window's Estimate through the sheet (OK, Cancel, a failure shown
// and the sheet opened again), its update, and the lists of MAKESYSTEM and
// of a group edited in the dialog.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/object_header.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/system/system.h"
#include "estimation/system/system_builder.h"
#include "estimation/system/system_estimation_sheet.h"
#include "ui/estimation/estimation_text_windows.h"
#include "ui/estimation/make_system_dialog.h"
#include "ui/estimation/system_estimation_sheet.h"
#include "output/table/table.h"
#include "ui/kit/message_box.h"
#include "ui/text/text_pane.h"
#include "ui/equation/wald_dialogs.h"
#include "../ui_fixture.h"
#include "workfile/pages/workfile.h"

namespace uitest {
namespace {

constexpr const char* kSheet = "System Estimation";
constexpr int kEstimationPage = 0, kOptionsPage = 1;

constexpr double kX[] = {1.0, 2.5, 2.0, 4.5, 5.0, 6.5, 6.0, 8.5, 9.0, 9.5};
constexpr double kY[] = {2.1, 3.9, 4.2, 7.8, 8.1, 11.2, 10.9, 15.3, 16.0, 16.8};

class SystemSheetTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterSystemDialogsWithTheKit();
    }
    std::vector<std::string> Options(const System& system) const { return system.OptionWords(); }
};

// The ARCH options of a system survive the sheet as the user left them:
// BACKCAST=0.5 opens as presample choice 5, Student's t clears
// Bollerslev-Wooldridge, and OK writes the options back without "H" and,
// for the coefficient name C, without "COEF=".
TEST_F(SystemSheetTest, ArchOptionsRoundTrip) {
    struct Case {
        std::vector<std::string> options;
        int presample, distribution, robust;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {{"BACKCAST=0.5", "TDIST", "H"}, 5, 1, 0, {"DERIV=AA", "BACKCAST=0.5", "TDIST"}},
        {{"BACKCAST=1", "H", "COEF=b", "S"}, 0, 0, 1, {"DERIV=AA", "BACKCAST=1", "COEF=b", "S", "H"}},
        {{"COEF=c"}, 3, 0, 0, {"DERIV=AA", "BACKCAST=0.7"}},
    };
    for (const Case& c : cases) {
        System system(1, nullptr);
        system.methodCode = kSystemARCH;
        for (size_t i = 0; i < c.options.size(); ++i) system.options[i] = c.options[i];
        SysEstimationDialogData record;
        FillEstimationDialog(system, record);
        driver.Answer(kSheet, kIdOk, {ControlInput::Value(kSysPresampleList, c.presample, kOptionsPage)});
        ASSERT_EQ(RunSystemEstimationDialog(record, system), kIdOk) << GetErrorMessage().c_str();
        EXPECT_EQ(record.presampleChoice, c.presample);
        EXPECT_EQ(record.distribution, c.distribution);
        EXPECT_EQ(record.bollerslevWooldridge, c.robust);
        ApplyEstimationDialog(system, record);
        EXPECT_EQ(Options(system), c.written) << c.options[0];
        EXPECT_EQ(system.archSpecText, "@DIAGVECH  C(INDEF)  ARCH(1,INDEF)  GARCH(1,INDEF)");
    }
}

// The fixed bandwidth of GMM with HAC: a negative number stores 0, "NW" or
// any other text the Newey-West rule (-1); the edit is open only while
// "Fixed" is chosen, and not for the cross-section GMM.
TEST_F(SystemSheetTest, TheBandwidthTextOfTimeSeriesGmm) {
    const std::pair<const char*, int> cases[] = {{"-3", 0}, {"NW", -1}, {"x", -1}, {"7", 7}};
    for (const auto& [text, stored] : cases) {
        System system(1, nullptr);
        system.methodCode = kSystemGMM;
        SysEstimationDialogData record;
        FillEstimationDialog(system, record);
        EXPECT_EQ(record.methodChoice, 8);
        driver.Answer(kSheet, kIdOk, {ControlInput::Text(kSysBandwidthEdit, text)});
        ASSERT_EQ(RunSystemEstimationDialog(record, system), kIdOk) << GetErrorMessage().c_str();
        ApplyEstimationDialog(system, record);
        EXPECT_EQ(system.fixedBandwidth, stored) << text;
        EXPECT_EQ(system.whiteCovariance, 0);
    }
    System system(1, nullptr);
    system.methodCode = kSystemGMM;
    SysEstimationDialogData record;
    FillEstimationDialog(system, record);
    driver.Answer(kSheet, kIdOk,
                  {ControlInput::Value(kSysAndrewsRadio, 1), ControlInput::Text(kSysBandwidthEdit, "4")});
    EXPECT_EQ(RunSystemEstimationDialog(record, system), kIdCancel);
    EXPECT_NE(std::string(GetErrorMessage().c_str()).find("control 767"), std::string::npos) << "Andrews closes the edit";
    ClearError();
    driver.Answer(kSheet, kIdOk,
                  {ControlInput::Value(kSysMethodCombo, 7), ControlInput::Value(kSysPrewhitenCheck, 1)});
    EXPECT_EQ(RunSystemEstimationDialog(record, system), kIdCancel);
    EXPECT_NE(std::string(GetErrorMessage().c_str()).find("control 760"), std::string::npos) << "White GMM has no HAC settings";
    ClearError();
}

// The ARCH order edits: 12 reads "9" at the next timer tick and changes
// nothing that time; the tick after takes the 9 lags. Leaving the edit
// re-reads at once, so OK after typing 12 keeps the one ARCH lag.
TEST_F(SystemSheetTest, AnArchOrderOfTwelveBecomesNine) {
    System system(1, nullptr);
    system.methodCode = kSystemARCH;
    SysEstimationDialogData record;
    FillEstimationDialog(system, record);
    {
        SysEstimationDialogData edited = record;
        std::unique_ptr<TPropertySheet> sheet = MakeSystemEstimationSheet(edited, system);
        ASSERT_TRUE(sheet->Page(kEstimationPage)->LoadTemplate());
        sheet->Initialise();
        TPropertyPage& page = *sheet->Page(kEstimationPage);
        ASSERT_TRUE(page.TypeText(kSysArchOrderEdit, "12"));
        EXPECT_TRUE(SystemSheetTimerRunning(*sheet));
        TickSystemSheetTimer(*sheet);
        EXPECT_EQ(page.ControlText(kSysArchOrderEdit), "9");
        EXPECT_EQ(edited.terms.highestArch, 1);
        TickSystemSheetTimer(*sheet);
        EXPECT_EQ(edited.terms.highestArch, 9);
        EXPECT_EQ(page.Control(kSysTermList).items.size(), 11u) << "constant, 9 ARCH lags, GARCH(1)";
        ASSERT_TRUE(page.TypeText(kSysArchOrderEdit, "2"));
        ASSERT_TRUE(page.TypeText(kSysRegressorsEdit, "z"));
        EXPECT_EQ(edited.terms.highestArch, 2) << "moving to another edit re-reads the orders";
    }
    driver.Answer(kSheet, kIdOk, {ControlInput::Text(kSysArchOrderEdit, "12")});
    ASSERT_EQ(RunSystemEstimationDialog(record, system), kIdOk) << GetErrorMessage().c_str();
    EXPECT_STREQ(record.archOrder, "9");
    EXPECT_EQ(record.terms.highestArch, 1);
}

// Switching a diagonal VECH model to diagonal BEKK and back keeps its ARCH
// and GARCH terms; only the regressors' kinds change, on switches to or
// from constant conditional correlation.
TEST_F(SystemSheetTest, ModelSwitchesKeepTheTerms) {
    System system(1, nullptr);
    system.methodCode = kSystemARCH;
    system.archSpecText = "@diagvech c(indef) arch(1,diag) garch(1,indef) exog(z,indef)";
    SysEstimationDialogData record;
    FillEstimationDialog(system, record);
    driver.Answer(kSheet, kIdOk,
                  {ControlInput::Value(kSysModelCombo, 2), ControlInput::Value(kSysModelCombo, 0)});
    ASSERT_EQ(RunSystemEstimationDialog(record, system), kIdOk) << GetErrorMessage().c_str();
    ApplyEstimationDialog(system, record);
    EXPECT_EQ(system.archSpecText, "@DIAGVECH  C(INDEF)  ARCH(1,Diag)  GARCH(1,INDEF)  Exog(Z,INDEF)");
    driver.Answer(kSheet, kIdOk, {ControlInput::Value(kSysModelCombo, 1)});
    FillEstimationDialog(system, record);
    ASSERT_EQ(RunSystemEstimationDialog(record, system), kIdOk);
    ApplyEstimationDialog(system, record);
    // The selected constant, whose kind has no choice under constant
    // correlation, takes that model's default (scalar); the regressor
    // becomes individual.
    EXPECT_EQ(system.archSpecText, "@CCC C ARCH(1) GARCH(1) Exog(Z,INDIV)");
}

// What each method offers: the ARCH terms only for ARCH, the added lagged
// regressors for instrument methods, the iteration choices for the
// weighted methods, the optimiser for FIML and ARCH.
TEST_F(SystemSheetTest, EachMethodShowsItsOwnControls) {
    System system(1, nullptr);
    SysEstimationDialogData record;
    FillEstimationDialog(system, record);
    struct Case {
        int choice;
        ControlInput input;
        bool allowed;
    };
    const Case cases[] = {
        {0, ControlInput::Text(kSysArchOrderEdit, "2"), false},
        {9, ControlInput::Text(kSysArchOrderEdit, "2"), true},
        {0, ControlInput::Value(kSysLaggedRegressorsCheck, 0), false},
        {3, ControlInput::Value(kSysLaggedRegressorsCheck, 0), true},
        {0, ControlInput::Value(kSysSequentialRadio, 1, kOptionsPage), false},
        {2, ControlInput::Value(kSysSequentialRadio, 1, kOptionsPage), true},
        {2, ControlInput::Value(kSysBhhhRadio, 1, kOptionsPage), false},
        {6, ControlInput::Value(kSysBhhhRadio, 1, kOptionsPage), true},
        {9, ControlInput::Value(kSysSequentialRadio, 1, kOptionsPage), false},
    };
    for (const Case& c : cases) {
        SysEstimationDialogData edited = record;
        driver.Answer(kSheet, kIdOk, {ControlInput::Value(kSysMethodCombo, c.choice, kEstimationPage), c.input});
        EXPECT_EQ(RunSystemEstimationDialog(edited, system), c.allowed ? kIdOk : kIdCancel)
            << c.choice << " " << c.input.id;
        ClearError();
    }
    // OK writes the choices: SUR, sequential updating, BHHH for FIML.
    driver.Answer(kSheet, kIdOk,
                  {ControlInput::Value(kSysMethodCombo, 2, kEstimationPage),
                   ControlInput::Value(kSysSequentialRadio, 1, kOptionsPage)});
    ASSERT_EQ(RunSystemEstimationDialog(record, system), kIdOk);
    ApplyEstimationDialog(system, record);
    EXPECT_EQ(system.methodCode, kSystemSUR);
    EXPECT_EQ(system.iterationMode, kIterateSequential);
}

// The system window: Estimate opens the sheet; OK estimates and shows the
// output, Cancel changes nothing; a failed estimation is shown and the
// sheet opens again over the failed choice, and Cancel then gives back the
// estimates the system had.
class SystemWindowSheetTest : public SystemSheetTest {
protected:
    void SetUp() override {
        SystemSheetTest::SetUp();
        MakeCommandWindow();
        StartData();
        book = MakeBook("SYSWIN");
        SetCurrentWorkfile(book);
        page = book->ActivePage();
        for (const char* name : {"X", "Y"}) {
            auto* made = new series(name, 1, 1, kSeriesStored);
            for (int i = 0; i < 10; ++i) made->SetValue(i, name[0] == 'X' ? kX[i] : kY[i]);
            page->AddObject(made);
        }
        RegisterEstimationTextWindows();
        system = new System(1, nullptr);
        system->SetText("y = c(1) + c(2)*x\r\n");
        system->SetNameText("SYS1");
        page->AddObject(system);
        window = dynamic_cast<TSystemWindow*>(ShowObjectWindow(system, nullptr, 1));
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        KitTest::TearDown();
        RegisterObjectWindowMaker(kTypeSystem, nullptr);
        RegisterObjectWindowMaker(kTypeLogl, nullptr);
        RegisterObjectWindowMaker(kTypeSspace, nullptr);
    }
    int ShownCode() { return system->GetCurrentViewCode(); }
    workbook* book = nullptr;
    workfile* page = nullptr;
    System* system = nullptr;
    TSystemWindow* window = nullptr;
};

TEST_F(SystemWindowSheetTest, EstimateRunsTheSheet) {
    driver.Answer(kSheet, kIdCancel);
    window->Estimate();
    EXPECT_FALSE(system->IsEstimated());
    EXPECT_FALSE(ErrorPending());

    driver.Answer(kSheet, kIdOk);
    window->Estimate();
    ASSERT_TRUE(system->IsEstimated()) << GetErrorMessage().c_str();
    // numpy 1.24 np.linalg.lstsq(np.c_[np.ones(10), X], Y)[0]
    EXPECT_NEAR(system->results.coefValues[0], 0.04410587873191738, 1e-10);
    EXPECT_NEAR(system->results.coefValues[1], 1.7588796552785475, 1e-10);
    auto* output = dynamic_cast<Table*>(window->Pane() ? window->Pane()->View() : nullptr);
    EXPECT_NE(output, nullptr) << "the output view follows";

    // TSLS without instruments fails: the error is shown and the sheet
    // opens again on TSLS; Cancel gives back the least-squares estimates.
    driver.ClearTranscript();
    driver.Answer(kSheet, kIdOk, {ControlInput::Value(kSysMethodCombo, 3)});
    driver.Answer(kSheet, kIdCancel);
    window->Estimate();
    EXPECT_FALSE(ErrorPending());
    ASSERT_GE(driver.Transcript().size(), 3u);
    EXPECT_EQ(driver.Transcript()[1].templateName.rfind("MSG_ERROR", 0), 0u) << driver.Transcript()[1].templateName;
    const ShownDialog& again = driver.Transcript()[2];
    ASSERT_FALSE(again.pages.empty());
    int shownChoice = -1;
    for (const DialogControl& control : again.pages[0].controls)
        if (control.id == kSysMethodCombo) shownChoice = control.value;
    EXPECT_EQ(shownChoice, 3) << "the sheet shows the choice that failed";
    EXPECT_TRUE(system->IsEstimated());
    EXPECT_EQ(system->methodCode, kSystemLS);
    EXPECT_NEAR(system->results.coefValues[1], 1.7588796552785475, 1e-10);
}

// The update of the window: the specification pane redraws itself; the
// graph of the endogenous series (view 7) is made again.
TEST_F(SystemWindowSheetTest, UpdateRedrawsOrRemakesTheView) {
    OptionList none;
    ASSERT_TRUE(system->EstimateByProc(kSystemLS, &none)) << GetErrorMessage().c_str();
    const auto opened = [&]() {
        int count = 0;
        for (const ScriptedFrontend::ShownWindow& shown : driver.Windows())
            if (shown.event == ScriptedFrontend::ShownWindow::kOpened) ++count;
        return count;
    };
    window->ShowViewCode(0, 0);
    TSubWindow* pane = window->Pane();
    ASSERT_NE(pane, nullptr);
    const int redraws = pane->RedrawCount();
    int before = opened();
    window->Update();
    EXPECT_EQ(window->Pane(), pane);
    EXPECT_EQ(pane->RedrawCount(), redraws + 1);
    EXPECT_EQ(opened(), before) << "the specification is not made again";

    // The menu's view is recorded as the system's current view, as the
    // command processor records it.
    ASSERT_NE(system->Header(), nullptr);
    system->Header()->lastViewCode = kEndogenousGraphView;
    window->ShowViewCode(kEndogenousGraphView, 0);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(ShownCode(), kEndogenousGraphView);
    before = opened();
    window->Update();
    EXPECT_EQ(opened(), before + 1) << "the graph is drawn again from the data";
    EXPECT_EQ(ShownCode(), kEndogenousGraphView);
}

// The lists of MAKESYSTEM's menu form are edited in the dialog's system
// form: settings without an equation open it again, the transformation
// applies, and Cancel (999) leaves the specification alone.
TEST_F(SystemWindowSheetTest, MakeSystemEditsItsListsInTheDialog) {
    driver.Answer("POOL_TOSYS", kIdOk, {ControlInput::Text(kMakeSysEquationEdit, "")});
    driver.Answer("POOL_TOSYS", kIdOk,
                  {ControlInput::Text(kMakeSysDependentEdit, "y x"), ControlInput::Text(kMakeSysEquationEdit, "c"),
                   ControlInput::Value(kMakeSysTransformCombo, 3)});
    driver.Answer("MSG_QUESTION_YNC", kIdYes);
    ASSERT_TRUE(system->MakeSystemFromSpec(nullptr, nullptr)) << GetErrorMessage().c_str();
    EXPECT_EQ(std::string(system->Text()),
              "@STACKINST\r\n \r\n@INST\r\n \r\nDLOG(Y) = C(1)\r\n \r\nDLOG(X) = C(2)\r\n \r\n");
    EXPECT_EQ(driver.PendingAnswers(), 0u) << "the dialog opened again";
    bool told = false;
    for (const std::string& line : driver.StatusLines())
        if (line == "Invalid system equation specification") told = true;
    EXPECT_TRUE(told);

    const std::string before = system->Text();
    driver.Answer("POOL_TOSYS", kIdCancel);
    EXPECT_FALSE(system->MakeSystemFromSpec(nullptr, nullptr));
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    ClearError();
    EXPECT_EQ(std::string(system->Text()), before);

    // A group's series accepted unchanged: a constant each.
    driver.Answer("POOL_TOSYS", kIdOk);
    std::unique_ptr<System> made(MakeSystemFromGroup("X Y"));
    ASSERT_NE(made, nullptr) << GetErrorMessage().c_str();
    EXPECT_EQ(std::string(made->Text()), "@STACKINST\r\n\r\n@INST\r\n\r\nX = C(1)\r\n\r\nY = C(2)\r\n\r\n");
    driver.Answer("POOL_TOSYS", kIdCancel);
    EXPECT_EQ(MakeSystemFromGroup("X Y"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    ClearError();
}

// The values of a Jacobian that depends on the data are asked for at an
// observation: the dialog starts at the first of the sample; Cancel gives
// no table and no error.
TEST_F(SystemWindowSheetTest, JacobianValuesAskForTheObservation) {
    RegisterWaldDialogsWithTheKit();
    auto* z = new series("Z", 1, 1, kSeriesStored);
    for (int i = 0; i < 10; ++i) z->SetValue(i, 2.0 * kX[i]);
    page->AddObject(z);
    system->SetText("y = c(1) + c(2)*z*x\r\nz = c(3) + c(4)*y\r\n");
    driver.Answer("SAMPLESINGLEOBS", kIdCancel);
    EXPECT_EQ(system->MakeJacobianTable(false, ""), nullptr);
    EXPECT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(driver.Transcript().size(), 1u);
    const std::string first = driver.Transcript()[0].TextOf(kOneEditId);
    EXPECT_FALSE(first.empty()) << "the first observation is offered";
    driver.Answer("SAMPLESINGLEOBS", kIdOk);
    std::unique_ptr<Table> table(system->MakeJacobianTable(false, ""));
    ASSERT_NE(table, nullptr) << GetErrorMessage().c_str();
    EXPECT_NE(std::string(table->GetTitle().c_str()).find("(t = \"" + first + "\")"), std::string::npos)
        << table->GetTitle().c_str();
}

}  // namespace
}  // namespace uitest
