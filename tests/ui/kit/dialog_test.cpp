// Dialogs through the modal runner and the drivers: refusal, depth, focus,
// placement, data exchange, a dialog's reaction to the user's changes and
// what its view is told, scripts that do what no user could, property
// sheets and one-line edits.
#include <cstring>
#include <stdexcept>

#include "core/text/vstring.h"
#include "ui/kit/message_box.h"
#include "ui/kit/property_sheet.h"
#include "ui/kit/shared_edit_buffer.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

// An option record as a command would keep it, edited by a two-page sheet.
struct EstimationOptions {
    int maxIterations = 500;
    double convergence = 0.0001;
    int showIterations = 1;
    std::string weights = "w1";
};

void RegisterOptionPages() {
    DialogTemplate iterations;
    iterations.name = "TEST_ITERATIONS";
    iterations.clientWidth = 200;
    iterations.clientHeight = 100;
    iterations.controls.push_back(MakeControl(10, ControlKind::kEdit, "", MakeRect(10, 10, 80, 18)));
    iterations.controls.push_back(MakeControl(11, ControlKind::kEdit, "", MakeRect(10, 40, 80, 18)));
    iterations.controls.push_back(MakeControl(12, ControlKind::kCheckBox, "Show", MakeRect(10, 70, 80, 18)));
    RegisterDialogTemplate(iterations);
    DialogTemplate weights;
    weights.name = "TEST_WEIGHTS";
    weights.clientWidth = 200;
    weights.clientHeight = 60;
    weights.controls.push_back(MakeControl(20, ControlKind::kEdit, "", MakeRect(10, 10, 150, 18)));
    weights.controls.push_back(MakeControl(1, ControlKind::kDefaultButton, "OK", MakeRect(10, 34, 60, 20)));
    RegisterDialogTemplate(weights);
}

class IterationsPage : public TPropertyPage {
public:
    IterationsPage(TPropertySheet* sheet, EstimationOptions& options)
        : TPropertyPage(sheet, "TEST_ITERATIONS"), options_(options) {}
    bool DoDataExchange(bool save) override {
        // Read into locals so a value that does not validate changes nothing.
        int iterations = options_.maxIterations;
        double convergence = options_.convergence;
        if (!ExchangeEditInt(*this, save, 10, iterations)) return false;
        if (!ExchangeEditDouble(*this, save, 11, convergence)) return false;
        if (save && iterations <= 0) return false;
        ExchangeCheck(*this, save, 12, options_.showIterations);
        options_.maxIterations = iterations;
        options_.convergence = convergence;
        return true;
    }

private:
    EstimationOptions& options_;
};

class WeightsPage : public TPropertyPage {
public:
    WeightsPage(TPropertySheet* sheet, EstimationOptions& options, int* deleted)
        : TPropertyPage(sheet, "TEST_WEIGHTS"), options_(options), deleted_(deleted) {}
    ~WeightsPage() override { ++*deleted_; }
    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, 20, options_.weights, 0);
        return true;
    }

private:
    EstimationOptions& options_;
    int* deleted_;
};

class DialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterOptionPages();
    }
};

TEST_F(DialogTest, PropertySheetFillsFromTheRecordAndWritesEditsBack) {
    EstimationOptions options;
    int deletedPages = 0;
    auto* sheet = new TPropertySheet(nullptr, "Estimation Options");
    sheet->AddPage(new IterationsPage(sheet, options));
    sheet->AddPage(new WeightsPage(sheet, options, &deletedPages));
    driver.Answer("Estimation Options", kIdOk,
                  {ControlInput::Text(10, "250", 0), ControlInput::Text(11, "1e-6", 0), ControlInput::Value(12, 0, 0),
                   ControlInput::Text(20, "1/x^2", 1)});
    EXPECT_EQ(sheet->DoModal(), kIdOk);
    delete sheet;
    EXPECT_EQ(deletedPages, 1) << "the sheet deletes its pages";

    ASSERT_EQ(driver.Transcript().size(), 1u);
    const ShownDialog& shown = driver.Transcript()[0];
    EXPECT_EQ(shown.TextOf(10, 0), "500");
    EXPECT_EQ(shown.TextOf(11, 0), "0.0001");
    EXPECT_EQ(shown.TextOf(20, 1), "w1");
    EXPECT_EQ(options.maxIterations, 250);
    EXPECT_DOUBLE_EQ(options.convergence, 1e-6);
    EXPECT_EQ(options.showIterations, 0);
    EXPECT_EQ(options.weights, "1/x^2");
}

TEST_F(DialogTest, SheetStaysOpenOnAValueThatDoesNotValidateAndCancelKeepsTheRecord) {
    EstimationOptions options;
    int deletedPages = 0;
    TPropertySheet sheet(nullptr, "Estimation Options");
    sheet.AddPage(new IterationsPage(&sheet, options));
    sheet.AddPage(new WeightsPage(&sheet, options, &deletedPages));
    driver.Answer("Estimation Options", kIdOk, {ControlInput::Text(10, "many", 0)});
    driver.Answer("Estimation Options", kIdCancel, {ControlInput::Text(20, "ignored", 1)});
    EXPECT_EQ(sheet.DoModal(), kIdCancel);
    EXPECT_EQ(driver.PendingAnswers(), 0u) << "the sheet stayed open for the second answer";
    EXPECT_EQ(options.maxIterations, 500);
    EXPECT_EQ(options.weights, "w1");
    EXPECT_FALSE(ErrorPending());
}

TEST_F(DialogTest, EnterOnAPageWithOkAsDefaultPressesTheSheetsOk) {
    EstimationOptions options;
    int deletedPages = 0;
    TPropertySheet sheet(nullptr, "Estimation Options");
    auto* weights = new WeightsPage(&sheet, options, &deletedPages);
    sheet.AddPage(weights);
    sheet.Initialise();
    weights->TypeText(20, "pop");
    EXPECT_TRUE(weights->PreTranslateEnter());
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_EQ(sheet.EndCode(), kIdOk);
    EXPECT_EQ(options.weights, "pop");

    auto* iterations = new IterationsPage(&sheet, options);
    sheet.AddPage(iterations);
    iterations->LoadTemplate();
    EXPECT_FALSE(iterations->PreTranslateEnter()) << "a page without OK or Cancel as default goes the usual way";
}

// --- one-line edits ------------------------------------------------------------------

TEST_F(DialogTest, OneLineEditShowsTheTextAndReturnsTheEntryUpperCasedOutsideQuotes) {
    driver.Answer("LagSpec", kIdOk, {ControlInput::Text(kOneEditId, "x \"Mixed Case\" y")});
    vstring text("old text");
    EXPECT_EQ(ShowOneEditDialog("LagSpec", text, 0, nullptr, 0), kIdOk);
    EXPECT_EQ(driver.Transcript()[0].TextOf(kOneEditId), "OLD TEXT") << "shown in the display case";
    EXPECT_STREQ(text.c_str(), "X \"Mixed Case\" Y");

    driver.Answer("LagSpec", kIdOk, {ControlInput::Text(kOneEditId, "keep Raw")});
    EXPECT_EQ(ShowOneEditDialog("LagSpec", text, 1, nullptr, 0), kIdOk);
    EXPECT_STREQ(text.c_str(), "keep Raw");

    driver.Answer("LagSpec", kIdCancel, {ControlInput::Text(kOneEditId, "dropped")});
    EXPECT_EQ(ShowOneEditDialog("LagSpec", text, 1, nullptr, 0), kIdCancel);
    EXPECT_STREQ(text.c_str(), "keep Raw");
}

TEST_F(DialogTest, EmptyEntryMeansCancelWhenAsked) {
    driver.Answer("LagSpec", kIdOk, {ControlInput::Text(kOneEditId, "")});
    vstring text("abc");
    EXPECT_EQ(ShowOneEditDialog("LagSpec", text, 0, nullptr, 1), kIdCancel);
    EXPECT_STREQ(text.c_str(), "abc");
}

TEST_F(DialogTest, LagSpecStoresTheIntegerOnlyOnOkWithText) {
    struct Case {
        int button;
        const char* entry;
        int expectedResult;
        int expectedValue;
    };
    const Case cases[] = {{kIdOk, "12", 1, 12}, {kIdOk, "", 0, 4}, {kIdCancel, "9", 0, 4}};
    for (const Case& c : cases) {
        driver.ClearTranscript();
        int value = 4;
        driver.Answer("LagSpec", c.button, {ControlInput::Text(kOneEditId, c.entry)});
        EXPECT_EQ(PromptLagSpec(value, nullptr), c.expectedResult) << c.entry;
        EXPECT_EQ(value, c.expectedValue) << c.entry;
        EXPECT_EQ(driver.Transcript()[0].TextOf(kOneEditId), "4");
    }
}

TEST_F(DialogTest, TextsLongerThanTheEditLimitAreCutCleanlyNotOverrun) {
    // An initial text longer than the whole shared buffer.
    std::string huge(30000, 'q');
    vstring text(huge.c_str());
    std::string typed(5000, 'z');
    driver.Answer("LagSpec", kIdOk, {ControlInput::Text(kOneEditId, typed)});
    EXPECT_EQ(ShowOneEditDialog("LagSpec", text, 1, nullptr, 0), kIdOk);
    EXPECT_EQ(driver.Transcript()[0].TextOf(kOneEditId).size(), size_t(kSharedEditBufferSize - 1));
    EXPECT_EQ(std::string(text.c_str()), std::string(kOneEditTextLimit - 1, 'z'));
}

TEST_F(DialogTest, ExchangeEditTextKeepsMaxCountLessOneCharacters) {
    TDialog dialog(nullptr, "LagSpec");
    ASSERT_TRUE(dialog.LoadTemplate());
    char buffer[41 + 8];
    std::memset(buffer, '#', sizeof buffer);
    std::strcpy(buffer, "start");
    ExchangeEditText(dialog, false, kOneEditId, buffer, 41);
    EXPECT_EQ(dialog.Control(kOneEditId).textLimit, 40);
    dialog.TypeText(kOneEditId, std::string(60, 'k'));
    EXPECT_EQ(dialog.ControlText(kOneEditId).size(), 40u) << "the user can type 40 characters";
    dialog.SetControlText(kOneEditId, std::string(60, 'p'));
    ExchangeEditText(dialog, true, kOneEditId, buffer, 41);
    EXPECT_EQ(std::strlen(buffer), 40u);
    EXPECT_EQ(buffer[41], '#') << "nothing written past the buffer";
}

// --- changes: the dialog reacts, the view is told ----------------------------------------

// A weights option as an estimation dialog keeps it: the series edit can be
// used only while the check box is set, and a text says which it is.
struct WeightOptions {
    int weighted = 0;
    std::string series;
};

constexpr int kWeightedCheck = 30;
constexpr int kWeightSeries = 31;
constexpr int kWeightNote = 32;

void RegisterWeightsTemplate() {
    DialogTemplate weights;
    weights.name = "TEST_WEIGHTED";
    weights.caption = "Weights";
    weights.clientWidth = 240;
    weights.clientHeight = 110;
    weights.controls.push_back(MakeControl(kWeightedCheck, ControlKind::kCheckBox, "&Weighted", MakeRect(10, 10, 90, 16)));
    DialogControl series = MakeControl(kWeightSeries, ControlKind::kEdit, "", MakeRect(10, 32, 150, 18));
    series.enabled = false;
    weights.controls.push_back(series);
    weights.controls.push_back(MakeControl(kWeightNote, ControlKind::kStatic, "Unweighted", MakeRect(10, 56, 200, 14)));
    weights.controls.push_back(MakeControl(kIdOk, ControlKind::kDefaultButton, "&OK", MakeRect(40, 80, 75, 23)));
    weights.controls.push_back(MakeControl(kIdCancel, ControlKind::kButton, "&Cancel", MakeRect(125, 80, 75, 23)));
    RegisterDialogTemplate(weights);
}

class WeightsDialog : public TDialog {
public:
    explicit WeightsDialog(WeightOptions& options) : TDialog(nullptr, "TEST_WEIGHTED"), options_(options) {}
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kWeightedCheck, options_.weighted);
        ExchangeEditString(*this, save, kWeightSeries, options_.series, 24);
        if (!save) Follow(options_.weighted);
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        ++changesHeard;
        if (control.id == kWeightedCheck) Follow(control.value);
    }
    int changesHeard = 0;

private:
    void Follow(int weighted) {
        EnableControl(kWeightSeries, weighted);
        SetControlText(kWeightNote, weighted ? "Weighted by the series" : "Unweighted");
    }
    WeightOptions& options_;
};

// Records what a view of the dialog is told.
struct SeenChange {
    int id;
    ControlAspect aspect;
    bool operator==(const SeenChange&) const = default;
};

class RecordingView : public DialogObserver {
public:
    void ControlChanged(const TDialog&, const DialogControl& control, ControlAspect aspect) override {
        seen.push_back(SeenChange{control.id, aspect});
    }
    std::vector<SeenChange> seen;
};

class DialogChangeTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterWeightsTemplate();
    }
};

TEST_F(DialogChangeTest, AScriptedCheckEnablesTheEditItsHandlerGuardsAndTheViewIsToldInOrder) {
    WeightOptions options;
    driver.Answer("TEST_WEIGHTED", kIdOk,
                  {ControlInput::Value(kWeightedCheck, 1), ControlInput::Text(kWeightSeries, "pop")});
    EXPECT_EQ(RunModalDialog(new WeightsDialog(options), 0), kIdOk);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(options.weighted, 1);
    EXPECT_EQ(options.series, "pop");

    const ShownDialog& shown = driver.Transcript().back();
    EXPECT_FALSE(shown.pages[0].controls[1].enabled) << "shown with the series edit disabled";
    const std::pair<int, ControlAspect> expected[] = {{kWeightedCheck, ControlAspect::kValue},
                                                      {kWeightSeries, ControlAspect::kEnabled},
                                                      {kWeightNote, ControlAspect::kText},
                                                      {kWeightSeries, ControlAspect::kText}};
    ASSERT_EQ(shown.changes.size(), std::size(expected));
    for (size_t i = 0; i < shown.changes.size(); ++i) {
        EXPECT_EQ(shown.changes[i].id, expected[i].first) << i;
        EXPECT_EQ(shown.changes[i].aspect, expected[i].second) << i;
    }
    EXPECT_EQ(shown.changes[2].control.text, "Weighted by the series");
}

TEST_F(DialogChangeTest, TypingIntoTheEditBeforeItIsEnabledIsRefusedByName) {
    WeightOptions options;
    driver.Answer("TEST_WEIGHTED", kIdOk,
                  {ControlInput::Text(kWeightSeries, "pop"), ControlInput::Value(kWeightedCheck, 1)});
    EXPECT_EQ(RunModalDialog(new WeightsDialog(options), 0), kIdCancel);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    EXPECT_STREQ(GetErrorMessage().c_str(),
                 "TEST_WEIGHTED Incomplete command in batch mode - control 31 is disabled");
    EXPECT_EQ(options.weighted, 0);
    EXPECT_EQ(options.series, "");
}

TEST_F(DialogChangeTest, TheDialogHearsOnlyTheUserAndTheViewHearsEveryChange) {
    WeightOptions options;
    WeightsDialog dialog(options);
    ASSERT_EQ(dialog.Initialise(), 1);
    RecordingView view;
    DialogObserverScope observing(dialog, &view);

    dialog.SetControlValue(kWeightedCheck, 1);  // the dialog's own code
    EXPECT_FALSE(dialog.Control(kWeightSeries).enabled) << "no handler runs for the dialog's own change";
    EXPECT_EQ(dialog.changesHeard, 0);
    dialog.SetControlValue(kWeightedCheck, 1);  // no change, nothing told

    EXPECT_TRUE(dialog.Click(kWeightedCheck));  // the user clears it
    EXPECT_TRUE(dialog.Click(kWeightedCheck));  // and sets it again
    EXPECT_TRUE(dialog.TypeText(kWeightSeries, std::string(30, 'w')));
    EXPECT_EQ(dialog.ControlText(kWeightSeries).size(), 24u) << "the edit keeps its limit";
    EXPECT_EQ(dialog.changesHeard, 3);
    const std::vector<SeenChange> expected = {
        {kWeightedCheck, ControlAspect::kValue},                                           // set by code
        {kWeightedCheck, ControlAspect::kValue},                                           // cleared
        {kWeightedCheck, ControlAspect::kValue}, {kWeightSeries, ControlAspect::kEnabled},  // set
        {kWeightNote, ControlAspect::kText},     {kWeightSeries, ControlAspect::kText}};
    EXPECT_EQ(view.seen, expected);

    EXPECT_FALSE(dialog.SelectValue(kWeightedCheck, 2)) << "a check box is 0 or 1";
    EXPECT_FALSE(dialog.TypeText(99, "x"));
    dialog.ShowControl(kWeightSeries, kShowHide);
    EXPECT_FALSE(dialog.TypeText(kWeightSeries, "y")) << "the user cannot type into a hidden edit";
    EXPECT_EQ(view.seen.back(), (SeenChange{kWeightSeries, ControlAspect::kVisible}));
    EXPECT_EQ(dialog.changesHeard, 3);
}

TEST_F(DialogChangeTest, SelectingAComboItemShowsItsTextAndIsTold) {
    DialogTemplate withCombo = *FindDialogTemplate("TEST_WEIGHTED");
    withCombo.name = "TEST_METHOD";
    withCombo.controls.push_back(MakeControl(40, ControlKind::kComboBox, "", MakeRect(10, 10, 90, 80)));
    RegisterDialogTemplate(withCombo);
    TDialog method(nullptr, "TEST_METHOD");
    ASSERT_EQ(method.Initialise(), 1);
    RecordingView view;
    DialogObserverScope observing(method, &view);
    method.SetControlItems(40, {"LS", "TSLS", "GMM"});
    EXPECT_FALSE(method.SelectValue(40, 3));
    EXPECT_TRUE(method.SelectValue(40, 1));
    EXPECT_EQ(method.ControlText(40), "TSLS");
    const std::vector<SeenChange> expected = {
        {40, ControlAspect::kItems}, {40, ControlAspect::kText}, {40, ControlAspect::kValue}};
    EXPECT_EQ(view.seen, expected);
}

TEST_F(DialogChangeTest, TheTerminalAsksTheEditItsCheckEnabledAndWritesTheNewNote) {
    MemoryTerminal terminal("y\npop\nO\n");
    WeightOptions options;
    EXPECT_EQ(RunModalDialog(new WeightsDialog(options), 0), kIdOk);
    EXPECT_EQ(options.weighted, 1);
    EXPECT_EQ(options.series, "pop");
    EXPECT_EQ(terminal.Output(),
              "Weights\nUnweighted\nWeighted (Y/N) [N]: Weighted by the series\n(text) []: (O) OK / (C) Cancel [OK]? ");
}

// --- scripts that do what no user could ----------------------------------------------

TEST_F(DialogTest, AScriptedButtonTheDialogDoesNotShowIsRefusedAndCancelAlwaysWorks) {
    struct Case {
        const char* templateName;
        int button;
        int expected;
        const char* message;  // "" for none
    };
    const Case cases[] = {
        {"MSG_QUESTION_YN", kIdYesToAll, kIdCancel,
         "MSG_QUESTION_YN Incomplete command in batch mode - no button 160 (Yes to All)"},
        {"MSG_QUESTION_YN", kIdYes, kIdYes, ""},
        {"MSG_QUESTION_YN", kIdCancel, kIdCancel, ""},  // Esc: there is no Cancel button
        {"MSG_QUESTION_YN", kMessageTextId, kIdCancel,
         "MSG_QUESTION_YN Incomplete command in batch mode - control 101 is not a button"},
        // The single form keeps Yes to All and Cancel disabled.
        {"OBJ_DEL_UNTITLED", kIdYesToAll, kIdCancel,
         "OBJ_DEL_UNTITLED Incomplete command in batch mode - button 160 (Yes to All) is disabled"},
        {"OBJ_DEL_UNTITLED", kIdCancel, kIdCancel, ""},
    };
    for (const Case& c : cases) {
        driver.Answer(c.templateName, c.button);
        EXPECT_EQ(RunModalDialog(new QuestionDialog(nullptr, c.templateName, "Delete it?"), 0), c.expected)
            << c.templateName << " " << c.button;
        EXPECT_STREQ(GetErrorMessage().c_str(), c.message) << c.templateName << " " << c.button;
        EXPECT_EQ(driver.PendingAnswers(), 0u);
        ClearError();
    }
}

TEST_F(DialogTest, ASheetRefusesAButtonOrPageItsPagesDoNotHave) {
    struct Case {
        ScriptedAnswer answer;
        const char* message;
    };
    const Case cases[] = {
        {{"Estimation Options", {}, kIdYesToAll},
         "Estimation Options Incomplete command in batch mode - no button 160 (Yes to All) on the shown page"},
        {{"Estimation Options", {ControlInput::Text(10, "9", 4)}, kIdOk},
         "Estimation Options Incomplete command in batch mode - no page 4"},
        {{"Estimation Options", {ControlInput::Text(20, "pop", 0)}, kIdOk},
         "Estimation Options Incomplete command in batch mode - no control 20 on page 0"},
    };
    for (const Case& c : cases) {
        EstimationOptions options;
        int deletedPages = 0;
        TPropertySheet sheet(nullptr, "Estimation Options");
        sheet.AddPage(new IterationsPage(&sheet, options));
        sheet.AddPage(new WeightsPage(&sheet, options, &deletedPages));
        driver.Answer(c.answer);
        EXPECT_EQ(sheet.DoModal(), kIdCancel) << c.message;
        EXPECT_STREQ(GetErrorMessage().c_str(), c.message);
        EXPECT_EQ(options.maxIterations, 500);
        ClearError();
    }
}

// --- exceptions are not hidden -------------------------------------------------------

class ThrowingDialog : public TDialog {
public:
    explicit ThrowingDialog(int* deleted) : TDialog(nullptr, "LagSpec"), deleted_(deleted) {}
    ~ThrowingDialog() override { ++*deleted_; }
    int OnInitDialog() override { throw std::runtime_error("broken dialog"); }

private:
    int* deleted_;
};

class ThrowingPage : public TPropertyPage {
public:
    explicit ThrowingPage(TPropertySheet* sheet) : TPropertyPage(sheet, "TEST_WEIGHTS") {}
    bool DoDataExchange(bool) override { throw std::runtime_error("broken page"); }
};

TEST_F(DialogTest, AnExceptionInADialogReachesTheCallerAndTheRunCleansUp) {
    int deleted = 0;
    driver.Answer("LagSpec", kIdOk);
    EXPECT_THROW(RunModalDialog(new ThrowingDialog(&deleted), 0), std::runtime_error);
    EXPECT_EQ(deleted, 1) << "the dialog is deleted on the way out";
    EXPECT_EQ(ModalDepth(), 0);

    TPropertySheet sheet(nullptr, "Broken");
    sheet.AddPage(new ThrowingPage(&sheet));
    EXPECT_THROW(sheet.DoModal(), std::runtime_error);
}

// --- the modal runner ----------------------------------------------------------------

class CountedDialog : public TDialog {
public:
    CountedDialog(const char* templateName, int* deleted) : TDialog(nullptr, templateName), deleted_(deleted) {}
    ~CountedDialog() override { ++*deleted_; }
private:
    int* deleted_;
};

TEST_F(DialogTest, PendingErrorRefusesTheDialogAndKeepsTheError) {
    int deleted = 0;
    SetErrorWithChars(kErrorFileRead, "data.txt", "");
    EXPECT_EQ(RunModalDialog(new CountedDialog("LagSpec", &deleted), 1), kIdCancel);
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(driver.Transcript().empty());
    EXPECT_EQ(ErrorCode(), kErrorFileRead);
    EXPECT_STREQ(CurrentError().subject.c_str(), "data.txt");
    EXPECT_EQ(RunModalDialog(nullptr, 1), kIdCancel);
}

TEST_F(DialogTest, MissingTemplateGivesMinusOneAndDepthReturns) {
    int deleted = 0;
    EXPECT_EQ(RunModalDialog(new CountedDialog("NO_SUCH_TEMPLATE", &deleted), 0), -1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(ModalDepth(), 0);
}

TEST_F(DialogTest, FocusReturnsToTheCommandLineAfterTheRun) {
    TBaseWindow* command = MakeCommandWindow();
    PlainWindow* other = OpenPlainWindow("Series", "gdp");
    TheFrame().focusWindow = command;
    TheFrame().keyboardFocus = other;
    int deleted = 0;
    auto* dialog = new CountedDialog("LagSpec", &deleted);
    driver.Answer("LagSpec", kIdOk);
    int repaints = TheFrame().repaintCount;
    EXPECT_EQ(RunModalDialog(dialog, 1), kIdOk);
    EXPECT_EQ(driver.Transcript().back().endCode, kIdOk);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(ModalDepth(), 0);
    EXPECT_EQ(TheFrame().keyboardFocus, command);
    EXPECT_GT(TheFrame().repaintCount, repaints);
}

// A dialog that opens a dialog while it runs, recording the workfile each
// run saw.
class OuterDialog : public TDialog {
public:
    OuterDialog() : TDialog(nullptr, "LagSpec") {}
    int OnInitDialog() override {
        bookSeen = GetCurrentWorkbook();
        SetCurrentWorkfile(nullptr);  // the inner run must not switch it back
        driverAnswerInner();
        innerBookSeen = GetCurrentWorkbook();
        return TDialog::OnInitDialog();
    }
    void driverAnswerInner() { RunModalDialog(new TDialog(nullptr, "LagSpec"), 0); }
    workbook* bookSeen = nullptr;
    workbook* innerBookSeen = nullptr;
};

TEST_F(DialogTest, OnlyTheOuterRunMakesTheActiveWorkfileCurrentAndRefreshes) {
    MakeCommandWindow();
    workbook* macro = MakeBook("MACRO");
    workbook* other = MakeBook("OTHER");
    PlainWindow* workfileWindow = OpenPlainWindow("Workfile", "macro", kWindowWorkfile);
    workfileWindow->SetWorkfile(macro, nullptr);
    TheOpenWorkfiles().Add(macro, workfileWindow);
    SetActiveWorkfileWindow(workfileWindow);
    SetCurrentWorkfile(other);

    PlainWindow* stale = OpenPlainWindow("Series", "x");
    stale->SetWorkfile(macro, nullptr);
    stale->stale = true;

    driver.Answer("LagSpec", kIdOk);  // inner
    driver.Answer("LagSpec", kIdOk);  // outer
    workbook* bookSeen = nullptr;
    workbook* innerBookSeen = nullptr;
    struct Capture : OuterDialog {
        workbook** book;
        workbook** inner;
        Capture(workbook** b, workbook** i) : book(b), inner(i) {}
        ~Capture() override {
            *book = bookSeen;
            *inner = innerBookSeen;
        }
    };
    EXPECT_EQ(RunModalDialog(new Capture(&bookSeen, &innerBookSeen), 0), kIdOk);
    EXPECT_EQ(bookSeen, macro) << "the outer run makes the active workfile current";
    EXPECT_EQ(innerBookSeen, nullptr) << "the nested run does not switch the workfile";
    EXPECT_EQ(stale->updates, 1) << "the outer run refreshed the stale window once";
    EXPECT_EQ(GetCurrentWorkbook(), other) << "the workfile current before is restored";
}

// --- placement -------------------------------------------------------------------------

TEST_F(DialogTest, PlacementCentresOverTheOwnerInsideTheBounds) {
    FixedMetrics96 metrics;
    metrics.monitors = {{UiRect{0, 0, 1920, 1080}, UiRect{0, 0, 1920, 1040}},
                        {UiRect{1920, 0, 3200, 1024}, UiRect{1920, 0, 3200, 984}}};
    UiRect frame{0, 0, 1920, 1040};
    struct Case {
        const char* what;
        bool monitors;
        UiRect window;
        UiRect owner;
        UiRect expected;
    };
    const Case cases[] = {
        // Second monitor: centred over the owner, outside the main frame.
        {"second monitor", true, MakeRect(2000, 100, 200, 100), UiRect{2000, 100, 2600, 500},
         MakeRect(2200, 250, 200, 100)},
        // Centre would pass the right edge of the monitor: moved left.
        {"right edge", true, MakeRect(3000, 100, 400, 100), UiRect{3000, 100, 3200, 300},
         MakeRect(2800, 150, 400, 100)},
        // Without monitor functions: 10 inside the frame's sides, 20 inside
        // its top and bottom.
        {"single monitor", false, MakeRect(0, 0, 300, 200), UiRect{-400, 900, 0, 1200},
         MakeRect(10, 820, 300, 200)},
    };
    for (const Case& c : cases) {
        metrics.monitorFunctions = c.monitors;
        EXPECT_EQ(PlaceWindowOver(c.window, &c.owner, &frame, metrics), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace uitest
