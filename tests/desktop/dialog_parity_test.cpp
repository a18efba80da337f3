// The Qt dialog driver against the scripted one: the same inputs, given as
// a scripted answer and as QTest clicks and key presses into the QDialog,
// leave identical dialog records, for the workfile creation dialog, the
// equation estimation sheet, a Yes/No/Cancel message box and the file
// dialog.
#include <QDialog>
#include <QPushButton>

#include <strings.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/objects/current_page.h"
#include "data/data_startup.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "desktop/qt_dialog_driver.h"
#include "desktop_fixture.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/option_records.h"
#include "support/scoped_hook.h"
#include "support/scoped_home.h"
#include "ui/equation/equation_dialog.h"
#include "ui/equation/equation_window.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/message_box.h"
#include "ui/workfile/page_create_dialog.h"
#include "ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

using desktoptest::ExpectSameRecord;
using desktoptest::PlayAnswer;
using desktoptest::QtApp;

// The scripted front end for windows and notices, with dialogs and sheets
// shown by the Qt driver, answered by a QTest user from a queue.
class QtDialogs : public ScriptedFrontend {
public:
    // The callback plays the front answer only if its template name matches the dialog's, ignoring
    // case. A dialog that does not match is noted in unanswered and closed, and the queue stays as
    // it was, so answers that never met their dialog are still there when ExpectParity checks for
    // leftovers.
    QtDialogs() {
        driver.SetShownCallback([this](QDialog& shown, const std::string& name) {
            if (answers.empty() || strcasecmp(answers.front().templateName.c_str(), name.c_str()) != 0) {
                // A notice is acknowledged and any other dialog cancelled,
                // as the scripted driver does.
                unanswered.push_back(name);
                // IsNotice returns true only after it has seen an enabled OK button, so the lookup
                // here finds one.
                if (IsNotice(shown)) shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)))->click();
                else shown.reject();
                return;
            }
            // Copied and taken off the queue before it is played: the last click may bring up
            // another dialog, whose callback must see the next answer at the front.
            ScriptedAnswer answer = answers.front();
            answers.pop_front();
            PlayAnswer(shown, answer);
        });
    }
    // Dialogs and sheets are recorded in this driver's own transcript, which ExpectParity reads
    // after the run.
    int RunDialog(TDialog& dialog) override { return driver.RunDialog(dialog, nullptr); }
    int RunSheet(TPropertySheet& sheet) override { return driver.RunSheet(sheet, nullptr); }

    // A text (control 101) and OK as its only button shown enabled.
    static bool IsNotice(QDialog& shown) {
        if (!shown.findChild<QWidget*>(QString::fromStdString(ControlWidgetName(101)))) return false;
        bool ok = false;
        for (QPushButton* button : shown.findChildren<QPushButton*>()) {
            // Hidden and disabled buttons do not count, so a template that carries more buttons
            // than it offers can still be a notice.
            if (!button->isVisibleTo(&shown) || !button->isEnabled()) continue;
            // A second usable button makes the dialog a question, which must be cancelled and not
            // confirmed.
            if (button->objectName() != QString::fromStdString(ControlWidgetName(kIdOk))) return false;
            ok = true;
        }
        // Still false when no usable button was found.
        return ok;
    }

    QtDialogDriver driver;
    std::deque<ScriptedAnswer> answers;
    std::vector<std::string> unanswered;
};

// Each test supplies a prepare step that builds the state and an open step that brings up the
// dialog; ExpectParity runs both under the scripted front end and then under QtDialogs, and
// compares the transcripts.
class DialogParityTest : public uitest::KitTest {
protected:
    // Runs at the start of a test and again inside ExpectParity, between the two runs.
    void SetUp() override {
        QtApp();
        KitTest::SetUp();
        MakeCommandWindow();
    }

    // Opens the dialog through its road twice, after prepare each time:
    // once answered by the script, once by the QTest user; the records of
    // the two runs must be the same.
    void ExpectParity(const std::vector<ScriptedAnswer>& answers, const std::function<void()>& prepare,
                      const std::function<void()>& open) {
        prepare();
        // Drops dialogs recorded earlier, during prepare included, so that the transcript holds
        // only what open shows.
        driver.ClearTranscript();
        for (const ScriptedAnswer& answer : answers) driver.Answer(answer);
        open();
        // An error left by the command, such as one from a refused entry, must not reach the next
        // run.
        ClearError();
        // A copy, since the fixture is torn down and set up again before the comparison.
        const std::vector<ShownDialog> scripted = driver.Transcript();
        // A leftover answer means a dialog the case expected never came up.
        EXPECT_EQ(driver.PendingAnswers(), 0u);

        // Rebuilds the fixture so the second run does not start from what the first one created;
        // prepare then has to put back everything open relies on.
        TearDown();
        SetUp();
        prepare();
        QtDialogs qt;
        qt.answers.assign(answers.begin(), answers.end());
        // The driver of the fixture is replaced only while open runs. It has to be put back before
        // qt, a local, goes out of scope, and before an assertion below can leave the function.
        SetFrontend(&qt);
        open();
        ClearError();
        SetFrontend(&driver);
        EXPECT_TRUE(qt.answers.empty());
        const std::vector<ShownDialog>& shown = qt.driver.Transcript();
        // Stops here on a different number of dialogs, as the loop indexes both lists.
        ASSERT_EQ(scripted.size(), shown.size());
        for (size_t i = 0; i < scripted.size(); ++i) {
            SCOPED_TRACE("dialog " + std::to_string(i) + " " + scripted[i].templateName);
            ExpectSameRecord(scripted[i], shown[i]);
        }
    }
};

TEST_F(DialogParityTest, WorkfileCreation) {
    auto prepare = [] { RegisterPageCreationDialogWithTheKit(); };
    auto open = [] { CreateWorkfileCommand(nullptr, "", nullptr, nullptr); };
    // Each case lists the answers in the order the dialogs appear. The first picks rows in two
    // lists and types 1990Q1, 1991Q4 and the name QP; the last types a value and then cancels, so
    // the records must also agree on a dialog given up.
    const std::vector<std::vector<ScriptedAnswer>> cases = {
        {{"WF_STRUCT_CREATE",
          {ControlInput::Value(6001, 1), ControlInput::Value(6029, 2), ControlInput::Text(6031, "1990Q1"),
           ControlInput::Text(6033, "1991Q4"), ControlInput::Text(1268, "QP")},
          kIdOk}},
        {{"WF_STRUCT_CREATE", {ControlInput::Value(6001, 0), ControlInput::Text(6037, "25")}, kIdOk}},
        // The end before the start is refused and the dialog asked again.
        {{"WF_STRUCT_CREATE",
          {ControlInput::Value(6001, 1), ControlInput::Value(6029, 0), ControlInput::Text(6031, "2000"),
           ControlInput::Text(6033, "1990")},
          kIdOk},
         {"WF_STRUCT_CREATE", {ControlInput::Text(6033, "2010")}, kIdOk}},
        {{"WF_STRUCT_CREATE", {ControlInput::Text(6037, "9")}, kIdCancel}},
    };
    for (size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE("case " + std::to_string(index));
        ExpectParity(cases[index], prepare, open);
    }
}

TEST_F(DialogParityTest, EquationEstimationSheet) {
    // Declared outside the lambdas so that they outlast prepare and stay in place while open runs.
    // They are optional because prepare renews them for both runs of each case.
    std::optional<ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess>> pageHook;
    std::optional<ScopedHook<RegisterDataPageAccess, GetDataPageAccess>> sampleHook;
    workfile* page = nullptr;
    auto prepare = [&] {
        // The hooks come off in the reverse order of going on, and before the current accessors
        // are read again below.
        sampleHook.reset();
        pageHook.reset();
        pageHook.emplace(GetCurrentPageAccess());
        sampleHook.emplace(GetDataPageAccess());
        StartData();
        workbook* book = uitest::MakeBook("EQDLG", "ANNUAL");
        SetCurrentWorkfile(book);
        // Kept for open, which adds its equation to this page; each prepare replaces it with the
        // page of the new book.
        page = book->ActivePage();
        const double values[] = {1.0, 2.5, 2.0, 4.5, 5.0, 6.5, 6.0, 8.5, 9.0, 9.5};
        for (const char* name : {"X", "Y"}) {
            auto* made = new series(name, 1, 1, kSeriesStored);
            // Y is twice X at every observation: the second values are 2.5 and 5.0.
            for (int i = 0; i < 10; ++i) made->SetValue(i, values[i] * (name[0] == 'Y' ? 2 : 1));
            page->AddObject(made);
        }
        RegisterEquationWindowServices();
    };
    auto open = [&] {
        // Made anew for each run and named EQ1 on a freshly built page, so both runs open the
        // sheet with the same specification.
        auto* equation = new Equation;
        equation->SetNameText("EQ1");
        page->AddObject(equation);
        EquationOptions options;
        const std::string instruments = "C X";
        equation->SetSpecification(1, "Y C X", &options, &instruments, nullptr);
        RunEquationEstimationDialog(*equation);
    };
    const char* sheet = "Equation Estimation";
    // The first case edits the specification and picks row 1 of the method list. The second gives
    // its iteration limit with page 1, so PageOf clicks the second tab before typing. The third
    // edits and cancels.
    const std::vector<std::vector<ScriptedAnswer>> cases = {
        {{sheet, {ControlInput::Text(kEqSpecificationEdit, "Y C X(-1)"), ControlInput::Value(kEqMethodList, 1)}, kIdOk}},
        {{sheet, {ControlInput::Text(kEqSampleEdit, "1903 1908"), ControlInput::Text(kEqMaxIterationsEdit, "40", 1)},
          kIdOk}},
        {{sheet, {ControlInput::Text(kEqSpecificationEdit, "Y C")}, kIdCancel}},
    };
    for (size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE("case " + std::to_string(index));
        ExpectParity(cases[index], prepare, open);
    }
    // The last run's book is still current; it is let go while the hooks, which end with this
    // function, are in place.
    SetCurrentWorkfile(nullptr);
}

TEST_F(DialogParityTest, YesNoCancelMessageBox) {
    for (int button : {kIdYes, kIdNo, kIdCancel}) {
        SCOPED_TRACE(button);
        // Written by both runs of ExpectParity. The Qt run comes second, so its answer is the one
        // checked.
        int answered = 0;
        // With no inputs PlayAnswer goes straight to the button; for kIdCancel that is the Escape
        // key, for the others a click.
        ExpectParity({{"MSG_QUESTION_YNC", {}, button}}, [] {},
                     [&] { answered = ShowMsgDialog("MSG_QUESTION_YNC", "Save the workfile?", 1, 0); });
        EXPECT_EQ(answered, button) << "the Qt run answers with the button clicked";
    }
}

TEST_F(DialogParityTest, FileDialog) {
    ScopedHome home;
    const std::string folder = home.Root() + "/data";
    // Made before the first case, which types this folder into the dialog.
    std::filesystem::create_directories(folder);
    std::string answered;
    // Every run overwrites the result, so after the loop it holds that of the last case under Qt.
    auto open = [&] { answered = PromptForFileName(kWorkfileOpenList, true, nullptr, nullptr, false, 2, 1, nullptr); };
    // The second case types a name without an extension and picks row 1 of the type list, so the
    // record also has to agree on what the dialog makes of the two together.
    const std::vector<std::vector<ScriptedAnswer>> cases = {
        {{"FOpen95", {ControlInput::Text(kFileFolderEdit, folder), ControlInput::Text(kFileNameEdit, "x.wf1")}, kIdOk}},
        {{"FOpen95", {ControlInput::Text(kFileNameEdit, "y"), ControlInput::Value(kFileTypeCombo, 1)}, kIdOk}},
        {{"FOpen95", {ControlInput::Text(kFileNameEdit, "z.wf1")}, kIdCancel}},
    };
    for (size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE("case " + std::to_string(index));
        ExpectParity(cases[index], [] {}, open);
    }
    EXPECT_EQ(answered, "") << "the last run was cancelled";
}

}  // namespace
