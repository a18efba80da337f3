// The application as a whole: the command a file named on the command line
// becomes, start-up with its resources, the quit request carried out at
// idle time, and the menu commands on the road of typed commands.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "command/program_runner.h"
#include "command/quit_request.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/text/error_codes.h"
#include "../typed_session.h"
#include "ui/integration/command_line_file.h"
#include "ui/kit/base_window.h"
#include "ui/kit/class_descriptors.h"
#include "ui/kit/file_dialog.h"
#include "workfile/pages/workbook.h"
#include "ui/shell/menu_commands.h"
#include "ui/shell/ostrel_app.h"
#include "ui/shell/ostrel_frame.h"
#include "ui/kit/sub_window.h"
#include "ui/kit/window_registry.h"
#include "platform/help_library.h"
#include "ui/lists/holder_window.h"

namespace {

// Drives the application object, the frame and the menu commands through a scripted front end that
// answers the dialogs and keeps a transcript of them. Tests on this fixture use the default
// command route, so a menu item really runs its command; those on MenuCommandTest, derived from
// it, put in a route that records the text or the document instead. The route, the quit request,
// the application and the frame outlive a test, so each tear-down puts them back before the
// session itself ends. Dialog answers are queued before the command that uses them, and a pending
// count of 0 shows that they were asked for.
class ApplicationShellTest : public TypedSessionTest {
protected:
    void TearDown() override {
        SetMenuCommandRoute(DefaultMenuCommandRoute());
        CancelQuitRequest();
        TheOstrelApp().Reset();
        ResetFrame();
        TypedSessionTest::TearDown();
    }
    // Makes a file holding one newline in the test's home and returns its full path. The command
    // line tests need the file to exist; what it holds plays no part.
    std::string Make(const std::string& name) {
        const std::string path = home.Root() + "/" + name;
        ScopedHome::WriteFile(path, "\n");
        return path;
    }
};

TEST_F(ApplicationShellTest, AFileOnTheCommandLineBecomesOneCommand) {
    const std::string program = Make("my prog.prg");
    const std::string workfile = Make("data.WF1");
    const std::string folder = home.Root() + "/plain";
    ::mkdir(folder.c_str(), 0755);
    // An existing file is taken whole even when unquoted, so the blank in "my prog.prg" does not
    // split it, while "myprog 1 2" names no file and splits at its first blank. Words after a
    // program become its arguments; words after a workfile are dropped. The extension counts in
    // either case, as "missing.PrG" shows, and a name without one is run as a program. Anything
    // else is opened, whether it exists or not.
    struct Case {
        std::string line;
        bool run;
        std::string text;
    } cases[] = {
        {program, true, "RUN \"" + program + "\""},
        {"\"" + program + "\"", true, "RUN \"" + program + "\""},
        {"\"" + program + "\" 1 2", true, "RUN \"" + program + "\" 1 2"},
        {"myprog 1 2", true, "RUN \"myprog\" 1 2"},
        {"missing.PrG", true, "RUN \"missing.PrG\""},
        {workfile, false, "OPEN(HISTORY) \"" + workfile + "\""},
        {workfile + " dropped words", false, "OPEN(HISTORY) \"" + workfile + "\""},
        {folder, false, "OPEN(HISTORY) \"" + folder + "\""},
        {"absent.txt", false, "OPEN(HISTORY) \"absent.txt\""},
    };
    for (const Case& c : cases) {
        CommandLineCommand command;
        ASSERT_TRUE(ParseCommandLine(c.line, &command)) << c.line;
        EXPECT_EQ(command.run, c.run) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
        // The one-call form must give the same text as the parsed record.
        EXPECT_EQ(CommandLineToCommand(c.line), c.text);
    }
}

TEST_F(ApplicationShellTest, APathHoldingAQuoteIsRefusedNamingIt) {
    // One of the names belongs to a file that exists and the other does not: the quote is refused
    // in both cases, with arguments after it too.
    const std::string named = Make("odd\"name.prg");
    for (const std::string& line : {std::string("a\"b.prg"), named, named + " 1 2"}) {
        CommandLineCommand command;
        EXPECT_FALSE(ParseCommandLine(line, &command)) << line;
        EXPECT_EQ(ErrorCode(), kErrorPathHoldsQuote) << line;
        // Cleared on each pass, so that the code seen next time comes from that line and not from
        // the one before.
        ClearError();
    }
    // The one-call form has no flag to return, so a refusal shows as an empty command.
    EXPECT_EQ(CommandLineToCommand("a\"b.prg"), "");
    ClearError();
}

TEST_F(ApplicationShellTest, StartUpMakesTheResourcesAndRunsTheCommandLine) {
    OstrelApp& app = TheOstrelApp();
    AppStartInfo info;
    info.commandLine = "myprog 1 2";
    // The command line is carried out inside InitInstance, so by its return the splash has come
    // and gone and the command's message has been shown.
    EXPECT_EQ(app.InitInstance(info), 1);
    EXPECT_TRUE(app.ResourcesMade());
    EXPECT_TRUE(ClassDescriptorsMade());
    EXPECT_EQ(app.Splash(), nullptr) << "closed before the command runs";
    EXPECT_TRUE(TheOstrelFrame().maximised) << "\"Max\" is 1 by default";
    // Stops the test here when the list is empty, since front() of an empty list is undefined.
    ASSERT_FALSE(app.OpenTypeCodes().empty());
    EXPECT_EQ(app.OpenTypeCodes().front(), 32000);
    // The command ran: RUN of a program that is not there.
    ASSERT_FALSE(Shown().empty());
    EXPECT_NE(Shown().back().find("myprog"), std::string::npos) << Shown().back();

    app.ReleaseResources();
    EXPECT_FALSE(ClassDescriptorsMade());
    // A second release must do no harm, as the resources are already gone by then.
    app.ReleaseResources();
    EXPECT_FALSE(app.ResourcesMade());
}

TEST_F(ApplicationShellTest, MinimisedWithoutActivationThereIsNoSplashAndNoMaximisedFrame) {
    OstrelApp& app = TheOstrelApp();
    AppStartInfo info;
    info.showState = kStartMinimisedNoActivate;
    int told = 0;
    // The callback is told of the closing as well as the showing, so a count of 0 means that
    // neither took place.
    info.splashChanged = [&told](const SplashWindow*) { ++told; };
    app.InitInstance(info);
    EXPECT_FALSE(TheOstrelFrame().maximised);
    EXPECT_EQ(told, 0) << "no splash is shown";
}

TEST_F(ApplicationShellTest, AFrontEndSeesTheSplashShownBeforeTheFrameAndClosedBeforeTheCommand) {
    OstrelApp& app = TheOstrelApp();
    AppStartInfo info;
    info.commandLine = "myprog";
    std::vector<std::string> seen;
    // A null splash stands for the closing. The callback notes the state at the moment it is
    // called, which is the way to see the order of steps inside InitInstance from out here.
    info.splashChanged = [&seen](const SplashWindow* splash) {
        if (!splash) {
            seen.push_back("closed");
            return;
        }
        // Centred on the screen at the bitmap's size, before the frame's
        // resources are made.
        const int width = ScreenMetrics().Metric(SystemMetric::kScreenWidth);
        // Centred means that half of the width left over lies on the left: a splash 400 wide on a
        // screen of 1024 starts at 312. The comparison repeats the integer division, so an odd
        // remainder rounds alike on both sides.
        seen.push_back(splash->title + (splash->rect.left == (width - splash->rect.Width()) / 2 ? " centred" : " off") +
                       (TheOstrelApp().ResourcesMade() ? " after" : " before"));
    };
    // Starts with the resources unmade. Were they still there from earlier, the splash would be
    // noted as " after" even though it came at the right time.
    app.ReleaseResources();
    app.InitInstance(info);
    ASSERT_FALSE(Shown().empty()) << "the command ran";
    // The whole list is compared, so a second showing or a second closing would fail as well as a
    // wrong order.
    EXPECT_EQ(seen, (std::vector<std::string>{"Ostrel centred before", "closed"}));
    // Closing it again tells nothing more.
    app.CloseSplashWindow();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ApplicationShellTest, WithoutTahomaTheFallbackFaceWidensTheButtonMargin) {
    OstrelApp& app = TheOstrelApp();
    app.InitApplicationResources();
    // Held as a copy, so that the second initialisation cannot change the values compared below.
    const AppMetrics with = app.Metrics();
    // This query denies that any face is installed, which forces the fallback. The metrics are
    // worked out during initialisation, hence the second call after it.
    app.SetFontFaceQuery([](const char*) { return false; });
    app.InitApplicationResources();
    const AppMetrics without = app.Metrics();
    EXPECT_EQ(with.dialogFace, "Tahoma");
    EXPECT_EQ(without.dialogFace, "Helv");
    EXPECT_EQ(with.rowHeight, with.charHeight + 6);
    // The margin is one more than a digit's width but at least 6: a digit 5 wide gives 6, one 7
    // wide gives 8.
    EXPECT_EQ(without.buttonMargin, std::max(6, without.digitWidth + 1));
}

TEST_F(ApplicationShellTest, ExitAsksAtTheNextIdlePassAndCancelKeepsTheProgram) {
    EXPECT_EQ(Type("wfcreate(wf=kept) a 2000 2005"), "");
    EXPECT_EQ(Type("series x = 1"), "");
    frontend.ClearTranscript();
    // The front end has to be able to ask, as the save question is what this test waits for.
    frontend.SetCanAsk(true);
    EXPECT_EQ(Type("exit"), "");
    // A typed EXIT is recorded as kind 1 and one from a program as kind 2; the idle pass asks for
    // the first and not for the second.
    EXPECT_EQ(QuitRequestKind(), 1);
    EXPECT_TRUE(frontend.Transcript().empty()) << "nothing is asked inside the command";

    // Queued after the command has returned, so it can be used up by nothing but the idle pass
    // that follows.
    frontend.Answer("MSG_EXCLAMATION_YNC", kIdCancel);
    OstrelApp& app = TheOstrelApp();
    app.OnIdle(0);
    EXPECT_EQ(frontend.PendingAnswers(), 0u) << "the save question was asked";
    // Cancel also drops the request, or the next idle pass would ask the same question again.
    EXPECT_EQ(QuitRequestKind(), 0);
    EXPECT_FALSE(app.QuitPosted());
    EXPECT_TRUE(TheOstrelFrame().exists);

    // EXIT from a running program closes without a question.
    frontend.ClearTranscript();
    // The workfile is still unsaved here, since Cancel kept it, so the absence of a question comes
    // from the kind of request and not from there being nothing to save.
    RunProgramText("quit.prg", "exit\n");
    EXPECT_EQ(QuitRequestKind(), 2);
    app.OnIdle(0);
    EXPECT_TRUE(frontend.Transcript().empty());
    EXPECT_TRUE(app.QuitPosted());
    EXPECT_FALSE(TheOstrelFrame().exists);
}

// A user's session on the terminal, to the end: a workfile made, a series
// and the workfile's statistics shown, an estimation (printed), the current
// window closed through File > Close, EXIT, and the save question answered
// No or Yes. The statistics window shows the workfile itself, which stays
// the open workfiles' own: every window closes over objects that are still
// there, and the workfile outlives them.
TEST_F(ApplicationShellTest, ATerminalSessionLeavesThroughTheSaveQuestion) {
    const std::string path = home.Root() + "/session.wf1";
    struct Case {
        const char* saveAnswer;
        // After the file name: its OK, then the save options' three fields
        // and their OK, each as it stands.
        std::string typedAfter;
        bool saved;
    } cases[] = {
        {"n", "", false},
        {"y", path + "\n\n\n\n\n\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveAnswer);
        // What the user types, one line per prompt. For "y" the six newlines after the path end
        // the file name, accept its dialog, pass the three option fields and accept those: 1 + 1 +
        // 3 + 1. For "n" the answer alone is enough.
        std::string typed = std::string(c.saveAnswer) + "\n" + c.typedAfter;
        // The stream reads straight from the string's buffer, so the string must stay alive and
        // unchanged until the stream is closed below.
        FILE* input = fmemopen(typed.data(), typed.size(), "r");
        // One temporary file takes both the output and the errors of the terminal; nothing is read
        // back from it.
        FILE* output = std::tmpfile();
        TerminalFrontend terminal(input, output, output);
        SetFrontend(&terminal);
        for (const char* line : {"wfcreate q 1950q1 1960q4", "series x = @trend", "series y = x^2", "show x", "wfstats",
                                 "ls y c x"})
            EXPECT_EQ(Type(line), "") << line;
        // Kept to compare by address after the exit: the same workbook must still be open, not
        // another in its place.
        workbook* book = GetCurrentWorkbook();
        ASSERT_NE(book, nullptr);
        EXPECT_TRUE(RunMenuCommand(nullptr, 470)) << "File > Close";
        EXPECT_EQ(Type("exit"), "");
        OstrelApp& app = TheOstrelApp();
        app.OnIdle(0);
        EXPECT_TRUE(app.QuitPosted());
        int left = 0;
        // The comparison adds 1 for each object window; windows of other kinds may stay open and
        // are not counted.
        for (int index = 0; index < OpenWindowCount(); ++index) left += OpenWindowAt(index)->Kind() == kWindowObject;
        EXPECT_EQ(left, 0) << "every object window closed";
        // An assertion, as the next line asks for the workbook at index 0.
        ASSERT_EQ(OpenWorkbookCount(), 1) << "the workfile outlives its windows";
        EXPECT_EQ(OpenWorkbookAt(0), book);
        EXPECT_NE(FindPageObject("X", 0), nullptr);
        EXPECT_EQ(std::filesystem::exists(path), c.saved);
        bool changed = book->changed != 0;
        // The workbook and each of its pages carry a changed mark of their own. A save has to
        // clear them all; after the answer No at least one must still be set.
        for (int page = 0; page < book->PageCount(); ++page) changed = changed || book->PageAt(page)->changed != 0;
        EXPECT_EQ(changed, !c.saved);
        // The terminal and its streams end with this pass, so the scripted front end must be back
        // before they go, and before the commands below are typed.
        SetFrontend(&frontend);
        std::fclose(input);
        std::fclose(output);
        // The workfile outlived the exit and would still be open in the second case, which expects
        // to count one workfile.
        Type("wfclose(noerr)");
        // The first case has posted a quit and closed the frame. Without these resets the second
        // would begin in a program that has already ended.
        CancelQuitRequest();
        app.Reset();
        ResetFrame();
    }
}

// --- menu commands ------------------------------------------------------------------

struct Recorded {
    // The flag tells which of the route's functions was called, which the window alone cannot do:
    // a null window could also have been handed to the in-window one.
    std::string text;
    bool inWindow = false;
    TBaseWindow* window = nullptr;
};
// The commands the recording route was given, in order. The route's functions capture nothing, so
// they reach the list through this call; it lasts for the process and is emptied in set-up.
std::vector<Recorded>& Record() {
    static std::vector<Recorded> record;
    return record;
}
std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}
// What the recording route answers: whether the opener succeeds and whether a document exists.
// Tests change them part way, and set-up makes both true again.
bool openerWorks = true;
bool documentsThere = true;

// Runs nothing and notes what it is asked to run. ExecuteText and ExecuteLine leave the same kind
// of entry, so a test can tell the in-window call from these two but not the two from each other.
MenuCommandRoute RecordingRoute() {
    MenuCommandRoute route;
    route.ExecuteText = [](const char* text) { Record().push_back(Recorded{text, false, nullptr}); };
    route.ExecuteTextInWindow = [](const char* text, TBaseWindow* window) {
        Record().push_back(Recorded{text, true, window});
    };
    route.ExecuteLine = [](const char* line) { Record().push_back(Recorded{line, false, nullptr}); };
    route.OpenDocument = [](const char* target) {
        Opened().push_back(target);
        return openerWorks;
    };
    // The answer is the same for any path; which path was meant is seen from the opener's list.
    route.DocumentExists = [](const char*) { return documentsThere; };
    return route;
}

class MenuCommandTest : public ApplicationShellTest {
protected:
    // The recording route goes in last, after the session's own set-up. The base fixture's
    // tear-down puts the default route back, so none is needed here.
    void SetUp() override {
        ApplicationShellTest::SetUp();
        Record().clear();
        Opened().clear();
        openerWorks = true;
        documentsThere = true;
        SetMenuCommandRoute(RecordingRoute());
    }
};

// A window that counts the operations the menus call.
class CountingWindow : public TBaseWindow {
public:
    // An object window unless told otherwise. The menus look at the kind, so a test passes
    // kWindowText to get a window that object commands do not aim at.
    explicit CountingWindow(int kind = kWindowObject) : TBaseWindow(nullptr, "Series", "X", nullptr, 0) {
        SetKind(kind);
    }
    int Save() override { return Note("Save"); }
    int SaveAs() override { return Note("SaveAs"); }
    void Store() override { Note("Store"); }
    void UpdateFromSource() override { Note("UpdateFromSource"); }
    void Merge() override { Note("Merge"); }
    void Estimate() override { Note("Estimate"); }
    void Forecast() override { Note("Forecast"); }
    void Rename() override { Note("Rename"); }
    void Freeze() override { Note("Freeze"); }
    void DeleteObject() override { Note("DeleteObject"); }
    // Notes the view number and drops the second argument. No pane is made, hence the null.
    TSubWindow* ShowViewCode(int view, int) override {
        views.push_back(view);
        return nullptr;
    }
    // Save and SaveAs return this 1 as their result; the other operations ignore it.
    int Note(const char* what) {
        calls.push_back(what);
        return 1;
    }
    std::vector<std::string> calls;
    std::vector<int> views;
};

TEST_F(MenuCommandTest, EveryCommandItemIssuesExactlyItsText) {
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {277, "CREATE"},     {283, "DBCREATE"},    {276, "PROGRAM"},   {24331, "EDIT"},       {24332, "LOAD"},
        {24345, "LOAD(FOREIGN)"}, {24342, "DBOPEN"}, {24343, "OPEN(P)"}, {24344, "OPEN(T)"},  {294, "PAGELOAD"},
        {295, "PAGESAVE"},   {226, "FETCH"},       {280, "TSDFETCH"},  {791, "CFETCH"},       {790, "READ"},
        {281, "TSDSTORE"},   {792, "WRITE"},       {279, "CBOC"},      {228, "RUN"},          {275, "NEW"},
        {287, "QUICKGRAPH"}, {203, "PAGESTRUCT"},  {215, "DATA"},      {242, "GENR"},         {272, "SHOW"},
        {222, "HIST"},       {207, "IDENT"},       {208, "UROOT"},     {258, "SMOOTH"},       {223, "HPF"},
        {219, "SEAS"},       {260, "STATS(C)"},    {267, "STATS(I)"},  {220, "COV"},          {261, "COR"},
        {259, "CROSS"},      {262, "COINT"},       {224, "CAUSE"},     {240, "LS"},           {221, "VAR"},
        {205, "SYS"},
    };
    for (const Case& c : cases) {
        // Emptied for each item, so that a size of 1 means this item issued one command and no
        // more.
        Record().clear();
        EXPECT_TRUE(RunMenuCommand(nullptr, c.id)) << c.id;
        ASSERT_EQ(Record().size(), 1u) << c.id;
        EXPECT_EQ(Record()[0].text, c.text) << c.id;
        EXPECT_FALSE(Record()[0].inWindow) << c.id;
    }
}

TEST_F(MenuCommandTest, EveryWindowItemCallsExactlyItsOperation) {
    struct Case {
        int id;
        const char* operation;
    } cases[] = {
        {24333, "Save"},    {24334, "SaveAs"},   {227, "Store"},  {238, "UpdateFromSource"}, {225, "Merge"},
        {204, "Estimate"},  {212, "Forecast"},   {472, "Rename"}, {418, "Freeze"},           {1237, "DeleteObject"},
    };
    CountingWindow window;
    // The items are sent without a window, so they have to find theirs through the frame.
    TheFrame().currentWindow = &window;
    for (const Case& c : cases) {
        window.calls.clear();
        EXPECT_TRUE(RunMenuCommand(nullptr, c.id));
        // Comparing the whole list also catches an operation called twice or a second one called
        // beside it.
        EXPECT_EQ(window.calls, std::vector<std::string>{c.operation}) << c.id;
    }
    EXPECT_TRUE(Record().empty());
    // The window lives on this function's stack, so the frame must let go of it before the
    // function returns.
    TheFrame().currentWindow = nullptr;
}

// A pane that records the pane items the menus send it.
class RecordingPane : public TSubWindow {
public:
    RecordingPane() : TSubWindow(nullptr, nullptr) {}
    // The argument becomes part of the noted text, so items that share an operation can be told
    // apart: inserting is "InsertDeleteObs 0" and deleting is "InsertDeleteObs 1".
    void ClearContents(int flag) override { Note("ClearContents " + std::to_string(flag)); }
    void InsertDeleteObs(int remove) override { Note("InsertDeleteObs " + std::to_string(remove)); }
    void OpenSelected() override { Note("OpenSelected"); }
    void RemoveSeries() override { Note("RemoveSeries"); }
    void InsertSeries() override { Note("InsertSeries"); }
    void ToggleLabels() override { Note("ToggleLabels"); }
    void ToggleSample() override { Note("ToggleSample"); }
    void ToggleWide() override { Note("ToggleWide"); }
    void SelectAll() override { Note("SelectAll"); }
    void ChooseFont() override { Note("ChooseFont"); }
    void SetDisplayOption(int option) override { Note("SetDisplayOption " + std::to_string(option)); }
    void Note(const std::string& what) { calls.push_back(what); }
    std::vector<std::string> calls;
};

// Hands out its own pane, which lives exactly as long as the window, so a test can read the pane's
// list directly.
class PaneWindow : public CountingWindow {
public:
    TSubWindow* GetActivePane() override { return &pane; }
    RecordingPane pane;
};

TEST_F(MenuCommandTest, PaneItemsReachTheWindowsActivePane) {
    // Display options mostly follow their id less 1210: 1218 gives 8 and 1228 gives 18. Option 19
    // breaks the run, as its id is 1329 and not 1229.
    struct Case {
        int id;
        const char* operation;
    } cases[] = {
        {266, "ClearContents 1"},     {254, "InsertDeleteObs 0"},    {255, "InsertDeleteObs 1"},
        {253, "OpenSelected"},        {252, "RemoveSeries"},         {297, "InsertSeries"},
        {230, "ToggleSample"},        {231, "ToggleLabels"},         {284, "ToggleWide"},
        {232, "ChooseFont"},          {249, "SelectAll"},            {1210, "SetDisplayOption 0"},
        {1218, "SetDisplayOption 8"}, {1228, "SetDisplayOption 18"}, {1329, "SetDisplayOption 19"},
    };
    PaneWindow window;
    for (const Case& c : cases) {
        window.pane.calls.clear();
        // Here the window is passed in rather than set as the frame's current one, so this covers
        // the other way by which an item finds its window.
        EXPECT_TRUE(RunMenuCommand(&window, c.id)) << c.id;
        EXPECT_EQ(window.pane.calls, std::vector<std::string>{c.operation}) << c.id;
    }
    EXPECT_EQ(TheFrame().keyboardFocus, &window) << "a display option gives the window the focus";
    EXPECT_TRUE(Record().empty()) << "no pane item runs a command";
    TheFrame().keyboardFocus = nullptr;
}

// Object > Copy of a series window opens an unnamed copy in a window of
// its own; with no object window the COPY command asks.
TEST_F(MenuCommandTest, ObjectCopyOpensTheCopysWindow) {
    ASSERT_EQ(Type("wfcreate a 1990 1999"), "");
    ASSERT_EQ(Type("series x = @trend"), "");
    ASSERT_EQ(Type("show x"), "");
    WindowRegistry& registry = TheWindowRegistry();
    TBaseWindow* shown = nullptr;
    // Collect gathers the windows and returns their number, and At then indexes what was gathered.
    // It stands in the loop's condition, so the list is gathered anew on each pass.
    for (int index = 0; index < registry.Collect(nullptr, 1); ++index)
        if (nobject* object = registry.At(index)->GetObject())
            if (std::string(object->GetNameText().c_str()) == "X") shown = registry.At(index);
    ASSERT_NE(shown, nullptr);
    // Taken before the command, so that the difference of one window is the command's doing.
    const int before = registry.Collect(nullptr, 1);
    TheFrame().currentWindow = shown;
    EXPECT_TRUE(RunMenuCommand(nullptr, 273));
    EXPECT_EQ(registry.Collect(nullptr, 1), before + 1);
    int copies = 0;
    for (int index = 0; index < registry.Count(); ++index) {
        nobject* object = registry.At(index)->GetObject();
        // A copy is an object other than the shown one and without a name. The test for null comes
        // first because a window may have no object.
        copies += object && object != shown->GetObject() && object->GetNameText().IsEmpty();
    }
    EXPECT_EQ(copies, 1) << "one window shows the unnamed copy";
    // With an object window current the copy is made directly; the COPY command is not issued.
    EXPECT_TRUE(Record().empty());

    TheFrame().currentWindow = nullptr;
    EXPECT_TRUE(RunMenuCommand(nullptr, 273));
    ASSERT_EQ(Record().size(), 1u);
    EXPECT_EQ(Record()[0].text, "COPY");
}

TEST_F(MenuCommandTest, ViewItemsSelectTheirViews) {
    // Most ids are the view's number plus 1000, as 1069 is for view 69. Two of these stand apart:
    // 1251 gives view 51 and 1075 gives view 65, so the number cannot be had by subtraction alone.
    struct Case {
        int id;
        int view;
    } cases[] = {{1000, 0}, {1050, 50}, {1251, 51}, {1052, 52}, {1069, 69}, {1075, 65}, {1080, 80}, {1199, 199}};
    CountingWindow window;
    TheFrame().currentWindow = &window;
    for (const Case& c : cases) {
        window.views.clear();
        EXPECT_TRUE(RunMenuCommand(nullptr, c.id)) << c.id;
        EXPECT_EQ(window.views, std::vector<int>{c.view}) << c.id;
    }
    // By the common rule 1051 would be view 51, but that view has the id 1251. The id must be
    // answered as no view, and the menu must report it as not handled.
    EXPECT_EQ(ViewNumberOfCommand(1051), -1);
    EXPECT_FALSE(RunMenuCommand(nullptr, 1051));
    TheFrame().currentWindow = nullptr;
}

TEST_F(MenuCommandTest, QuickSampleTargetsAnObjectWindowOnly) {
    CountingWindow series;
    TheFrame().currentWindow = &series;
    RunMenuCommand(nullptr, 202);
    // An assertion, since the lines below read the first entry.
    ASSERT_EQ(Record().size(), 1u);
    EXPECT_EQ(Record()[0].text, "SMPL");
    EXPECT_TRUE(Record()[0].inWindow);
    EXPECT_EQ(Record()[0].window, &series);

    // Both a text window by its kind and the frame's command window, as the next lines set it.
    CountingWindow command(kWindowText);
    TheFrame().currentWindow = &command;
    TheFrame().commandWindow = &command;
    RunMenuCommand(nullptr, 218);
    ASSERT_EQ(Record().size(), 2u);
    EXPECT_EQ(Record()[1].text, "GENR");
    // A command typed from the command window aims at no window, so the null is part of what is
    // checked.
    EXPECT_EQ(Record()[1].window, nullptr);

    // File > Close with the command window current does nothing.
    RunMenuCommand(nullptr, 470);
    EXPECT_EQ(TheFrame().commandWindow, &command);
    // Both pointers lead to windows on this stack and must be gone from the frame before it
    // unwinds.
    TheFrame().currentWindow = nullptr;
    TheFrame().commandWindow = nullptr;
}

TEST_F(MenuCommandTest, ActivateNextCyclesThroughTheObjectWindows) {
    std::vector<TBaseWindow*> windows;
    EXPECT_EQ(Type("wfcreate(wf=w) a 2000 2005"), "");
    for (const char* name : {"XMAT", "YMAT", "ZMAT"}) {
        EXPECT_EQ(Type(std::string("matrix(2,2) ") + name), "");
        EXPECT_EQ(Type(std::string("show ") + name), "");
    }
    WindowRegistry& registry = TheWindowRegistry();
    // The three matrix windows are all that is gathered; the workfile adds none to the count.
    ASSERT_EQ(registry.Collect(nullptr, 1), 3);
    // The order is taken down once, before any activation, and the steps below are measured
    // against it.
    for (int index = 0; index < 3; ++index) windows.push_back(registry.At(index));
    TheFrame().currentWindow = windows[0];
    // Starting from index 0, the steps go to 1 and 2, wrap round to 0 and go on to 1, so both the
    // end of the list and the move after it are covered.
    for (int step : {1, 2, 0, 1}) {
        RunMenuCommand(nullptr, 198);
        EXPECT_EQ(TheFrame().currentWindow, windows[step]);
        // Being current is not enough: the window must also come to the top.
        EXPECT_EQ(TheFrame().topWindow, windows[step]);
    }
}

TEST_F(MenuCommandTest, ARecentPathWithABlankReopensQuoted) {
    ProgramSettings& settings = GetProgramSettings();
    const std::string spaced = home.Root() + "/my data/x.wf1";
    settings.AddRecentFile(vstring(spaced.c_str()), false);
    // Item 1400 stands for the newest recent file. The blank in the path is why the command has to
    // quote it.
    RunMenuCommand(nullptr, 1400);
    ASSERT_EQ(Record().size(), 1u);
    EXPECT_EQ(Record()[0].text, "OPEN(HISTORY) \"" + spaced + "\"");

    const std::string quoted = home.Root() + "/odd\"name.wf1";
    settings.AddRecentFile(vstring(quoted.c_str()), false);
    Record().clear();
    // The file just added has moved to the front, so the same item now means the path with the
    // quote. No command is issued for it, and the message names the file instead.
    RunMenuCommand(nullptr, 1400);
    EXPECT_TRUE(Record().empty()) << "a quote inside would change the command";
    ASSERT_FALSE(Shown().empty());
    EXPECT_NE(Shown().back().find("odd\"name.wf1"), std::string::npos) << Shown().back();
}

TEST_F(MenuCommandTest, DocumentsAndTheHomePageReportWhenTheyCannotOpen) {
    // Existence is checked first: for a missing document the opener is not called at all.
    documentsThere = false;
    RunMenuCommand(nullptr, 1908);
    EXPECT_TRUE(Opened().empty());
    ASSERT_FALSE(Shown().empty());
    EXPECT_NE(Shown().back().find("Unable to open file"), std::string::npos) << Shown().back();
    EXPECT_NE(Shown().back().find("Readme.pdf"), std::string::npos) << Shown().back();

    // There, but nothing opens it: said so, with the file's path.
    documentsThere = true;
    openerWorks = false;
    // Emptied between the parts, so that the last message belongs to the item just run.
    Shown().clear();
    RunMenuCommand(nullptr, 1908);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], std::string(GetProgramSettings().ProgramDirectory().c_str()) + "/Docs/Readme.pdf");
    ASSERT_FALSE(Shown().empty());
    EXPECT_NE(Shown().back().find("No program on this computer opens PDF files. The document is " +
                                  std::string(GetProgramSettings().ProgramDirectory().c_str()) + "/Docs/Readme.pdf"),
              std::string::npos)
        << Shown().back();

    Shown().clear();
    RunMenuCommand(nullptr, 1911);
    // The home page goes through the same opener as the documents, but its failure has a message
    // of its own.
    EXPECT_EQ(Opened().back(), kHomePageAddress);
    ASSERT_FALSE(Shown().empty());
    EXPECT_NE(Shown().back().find("Unable to open Ostrel home page"), std::string::npos) << Shown().back();

    // When the opener succeeds nothing is said.
    openerWorks = true;
    Shown().clear();
    RunMenuCommand(nullptr, 1912);
    EXPECT_TRUE(Shown().empty());
}

// The documents open through the desktop's opener at their full paths below
// the program's folder.
TEST_F(MenuCommandTest, EachDocumentItemOpensItsFileOfTheProgramFolder) {
    const std::string program = GetProgramSettings().ProgramDirectory().c_str();
    struct Case {
        int id;
        const char* file;
    } cases[] = {
        {1908, "/Docs/Readme.pdf"},
        {1909, "/Example Files/readme.html"},
        {1912, "/Docs/Ostrel 6 Users Guide I.pdf"},
        {1916, "/Docs/Ostrel 6 Users Guide II.pdf"},
        {1914, "/Docs/Ostrel 6 Command Ref.pdf"},
    };
    for (const Case& c : cases) {
        // Emptied for each item, so that entry 0 is this item's file and a count of 1 rules out a
        // second opening.
        Opened().clear();
        EXPECT_TRUE(RunMenuCommand(nullptr, c.id));
        ASSERT_EQ(Opened().size(), 1u) << c.id;
        EXPECT_EQ(Opened()[0], program + c.file);
    }
}

// The desktop's opener of documents, as the route starts it: the file goes
// to "xdg-open" as its one argument; a file that is not there never does;
// the opener's failure is the document's; and an opener that runs the viewer
// itself until it closes does not hold the interface until then.
TEST_F(ApplicationShellTest, TheOpenerHandsTheFileOnAndDoesNotWaitForTheViewer) {
    const std::string bin = home.Root() + "/bin";
    ::mkdir(bin.c_str(), 0755);
    const std::string log = home.Root() + "/opened.txt";
    // The script logs its first argument, then acts by the file's name: "fails" exits with 4, and
    // "stays" sleeps 3 seconds before it writes the ".closed" file. By then the test's home may be
    // gone, so the error of that write is thrown away.
    ScopedHome::WriteFile(bin + "/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + log + "'\n"
                                             "case \"$1\" in *fails*) exit 4;; *stays*) sleep 3; { echo closed > '" +
                                                 log + ".closed'; } 2>/dev/null;; esac\n");
    ::chmod((bin + "/xdg-open").c_str(), 0755);
    // Copied into a string before PATH is changed, as the pointer from getenv may not survive
    // setenv. A missing PATH counts as empty, because a string cannot be built from null.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    struct Case {
        const char* file;
        bool exists;
        bool opens;
    } cases[] = {
        {"Read Me.pdf", true, true},
        {"fails.pdf", true, false},
        {"stays.pdf", true, true},
        {"missing.pdf", false, false},
    };
    std::string expectedLog;
    for (const Case& c : cases) {
        const std::string path = home.Root() + "/" + c.file;
        if (c.exists) {
            ScopedHome::WriteFile(path, "%PDF-1.4\n");
            // Expected for any file that exists, the failing one included, since the script logs
            // before it exits. "Read Me.pdf" must arrive in one piece: split at the blank, it
            // would log a shorter path.
            expectedLog += path + "\n";
        }
        EXPECT_EQ(DefaultMenuCommandRoute().OpenDocument(path.c_str()), c.opens) << c.file;
    }
    // The script for "stays.pdf" writes this file after its 3 seconds. If it were here already,
    // the opener would have held the interface for that long.
    EXPECT_FALSE(std::filesystem::exists(log + ".closed")) << "the viewer was waited for";
    ::setenv("PATH", savedPath.c_str(), 1);
    std::ifstream opened(log);
    const std::string logged((std::istreambuf_iterator<char>(opened)), std::istreambuf_iterator<char>());
    // The missing file is absent from the expected text, which shows that the script was not
    // started for it.
    EXPECT_EQ(logged, expectedLog);
}

TEST_F(MenuCommandTest, TheFirstHelpRequestInitialisesHelpOnce) {
    // Help may have been started earlier in the process, and then no initialising line would
    // appear at all.
    ResetHelpState();
    frontend.ClearWindowsAndStatus();
    RunMenuCommand(nullptr, 1906);
    RunMenuCommand(nullptr, 1900);
    int initialising = 0;
    // Each matching line adds 1. Two help requests were made, so a start on each of them would
    // give 2.
    for (const std::string& line : frontend.StatusLines()) initialising += line == "Initializing Help";
    EXPECT_EQ(initialising, 1);
    EXPECT_TRUE(HelpStarted());
    EXPECT_TRUE(Opened().empty()) << "help is the help library's, not the document opener's";
}

// Each help item shows its topic of the settings' help folder (the
// "HelpPath" value when set) through the help library, which the front end
// shows; a front end without windows names the page's file.
TEST_F(MenuCommandTest, EachHelpItemShowsItsTopicOfTheHelpFolder) {
    ProgramSettings& settings = GetProgramSettings();
    // A copy of the folder in force, to be put back at the end; the settings outlast this test's
    // change.
    const vstring saved(settings.HelpDirectory());
    const std::string folder = home.Root() + "/my help";
    settings.SetHelpDirectory(vstring(folder.c_str()));
    // Done after the folder is changed, so that help starts anew with it.
    ResetHelpState();
    struct Case {
        int id;
        const char* page;
    } cases[] = {
        {1906, "index.html"},
        {1900, "reference/objects_rtf.html"},
        {1907, "reference/commands_rtf.html"},
        {1902, "user/function_rtf.html"},
        {1903, "reference/matrix_rtf.html"},
        {1904, "reference/program_rtf.html"},
        {1913, "starting/wnewpage_rtf.html"},
    };
    for (const Case& c : cases) {
        frontend.ClearWindowsAndStatus();
        EXPECT_TRUE(RunMenuCommand(nullptr, c.id));
        EXPECT_EQ(HelpLibraryFolder(), folder);
        const std::vector<std::string> lines = frontend.StatusLines();
        // Searched for among the lines, because others can stand beside it, such as the
        // initialising line of the first request. The pages themselves are not made in the folder:
        // what is checked is the path named.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Help: " + folder + "/" + c.page), lines.end()) << c.id;
    }
    // The help state still refers to the test's folder, so it is dropped along with the setting.
    ResetHelpState();
    settings.SetHelpDirectory(saved);
}

TEST_F(ApplicationShellTest, FileNewWorkfileOpensTheCreationDialog) {
    frontend.ClearTranscript();
    // The default route is in force here, so the item's CREATE command really runs and reaches the
    // dialog. Cancel ends it before a workfile is made.
    frontend.Answer("WF_STRUCT_CREATE", kIdCancel);
    RunMenuCommand(nullptr, 277);
    ASSERT_FALSE(frontend.Transcript().empty());
    EXPECT_EQ(frontend.Transcript()[0].templateName, "WF_STRUCT_CREATE");
}

// Quick > Graph asks for the series, as a typed command without them
// would: the entry starts with the numeric series and groups chosen in the
// workfile's window (an alphanumeric series and a scalar are left out), and
// OK draws the graph in a window of its own.
TEST_F(ApplicationShellTest, QuickGraphAsksForTheSeriesStartingFromTheChosenOnes) {
    for (const char* line : {"wfcreate a 1990 2000", "series x = @trend", "series y = x^2", "alpha names = \"a\"",
                             "scalar k = 1", "group g x y"})
        EXPECT_EQ(Type(line), "") << line;
    // Made by hand so that the test can choose objects in it. It is ended through
    // DestroyAndUnregister rather than by delete, which also takes it off the list of windows.
    auto* holder = new TWFWindow(GetCurrentWorkbook());
    ASSERT_TRUE(holder->CreateFrame(true));
    holder->Select({"NAMES", "K", "X", "G"});
    frontend.ClearTranscript();
    frontend.ClearWindowsAndStatus();
    // Control 340 is the entry for the series. The text typed here replaces the offered one, and
    // the graph options that follow are accepted as they stand.
    frontend.Answer("SeriesList", kIdOk, {ControlInput::Text(340, "x y")});
    frontend.Answer("Graph Options", kIdOk);
    Shown().clear();
    EXPECT_TRUE(RunMenuCommand(nullptr, 287));
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_FALSE(frontend.Transcript().empty());
    EXPECT_EQ(frontend.Transcript()[0].templateName, "SeriesList");
    // The transcript keeps the entry as it was offered, before the answer's "x y" was put in. Of
    // the four chosen, NAMES and K are left out, and G comes before X although it was chosen after
    // it.
    EXPECT_EQ(frontend.Transcript()[0].TextOf(340), "g x") << "in the user's case";
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    // The graph of the two series is untitled, in a window of its own.
    TBaseWindow* shown = nullptr;
    for (int index = 0; index < OpenWindowCount(); ++index)
        if (nobject* object = OpenWindowAt(index)->GetShownObject(); object && object->GetTypeCode() == kTypeGraph)
            shown = OpenWindowAt(index);
    ASSERT_NE(shown, nullptr);
    // rfind from position 0 tests for the beginning alone, so the caption may go on after these
    // words.
    EXPECT_EQ(shown->Caption().rfind("Graph: UNTITLED", 0), 0u) << shown->Caption();
    EXPECT_FALSE(shown->GetShownObject()->HasName());
    holder->DestroyAndUnregister();
}

// Quick > Show (and the workfile window's Show button) asks for the objects
// starting from the chosen ones: the first, with the further series and
// groups after a series or group, the further graphs after a graph, and any
// other kind alone.
TEST_F(ApplicationShellTest, ShowAsksForTheObjectsStartingFromTheChosenOnes) {
    for (const char* line : {"wfcreate a 1990 2000", "series x = @trend", "series y = x^2", "alpha names = \"a\"",
                             "scalar k = 1", "group g x y", "freeze(gr1) x.line", "freeze(gr2) y.line"})
        EXPECT_EQ(Type(line), "") << line;
    auto* holder = new TWFWindow(GetCurrentWorkbook());
    ASSERT_TRUE(holder->CreateFrame(true));
    struct Case {
        std::vector<std::string> chosen;
        const char* offered;
    };
    // The first object goes by name, not by the order of choosing. In the first case that is the
    // group G: the series Y follows it, while GR1, K and NAMES are dropped. In the second it is
    // the graph GR1, so GR2 follows and the series X is dropped. In the third the scalar K stands
    // alone.
    const Case cases[] = {
        {{"Y", "K", "G", "NAMES", "GR1"}, "G Y"},
        {{"GR2", "X", "GR1"}, "GR1 GR2"},
        {{"K", "X", "Y"}, "K"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        holder->Select(c.chosen);
        frontend.ClearTranscript();
        // Cancelled, so that no case opens a window that could affect the next.
        frontend.Answer("OBJ_SHOW", kIdCancel);
        EXPECT_TRUE(RunMenuCommand(nullptr, 272));
        ASSERT_FALSE(frontend.Transcript().empty());
        EXPECT_EQ(frontend.Transcript()[0].TextOf(340), c.offered) << c.offered;
    }
    // OK shows what the entry holds: the two series as one group.
    holder->Select({"X", "Y"});
    // No text is given with this OK, so what is shown comes from the entry as the selection filled
    // it.
    frontend.Answer("OBJ_SHOW", kIdOk);
    EXPECT_TRUE(RunMenuCommand(nullptr, 272));
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    bool group = false;
    for (int index = 0; index < OpenWindowCount(); ++index)
        if (nobject* object = OpenWindowAt(index)->GetShownObject(); object && object->GetTypeCode() == kTypeGroup)
            group = true;
    EXPECT_TRUE(group);
    holder->DestroyAndUnregister();
}

// A procedure typed after a Wald test shows the equation again without
// asking for the test's restrictions: its window keeps the test, and an
// equation without a window opens on its estimates.
TEST_F(ApplicationShellTest, AProcedureAfterAWaldTestAsksNothing) {
    // The seed fixes the random draws, so the estimates and the test are the same on each run.
    for (const char* line : {"wfcreate q 1990q1 2009q4", "rndseed 1", "series x = nrnd", "series y = x + nrnd",
                             "equation eq1.ls y c x", "eq1.wald c(2) = 2"})
        EXPECT_EQ(Type(line), "") << line;
    for (const char* line : {"eq1.makeresids r1", "eq1.fit yf", "show eq1", "eq1.forecast yf2"}) {
        frontend.ClearTranscript();
        EXPECT_EQ(Type(line), "") << line;
        // The message reads the first transcript entry, which is sound because it is built when
        // the check fails, and then the transcript is not empty.
        EXPECT_TRUE(frontend.Transcript().empty()) << line << ": " << frontend.Transcript()[0].templateName;
    }
    // The residuals and the second forecast must really be in the page: a procedure that asked
    // nothing but did nothing would fail here.
    EXPECT_EQ(Type("show r1"), "");
    EXPECT_EQ(Type("show yf2"), "");
}

// A VAR's residuals typed in the command window open as an untitled group
// in a window of their own, which owns the group; a named group stays in
// the page.
TEST_F(ApplicationShellTest, AVarsResidualsOpenAsAGroup) {
    for (const char* line : {"wfcreate q 1990q1 2009q4", "rndseed 2", "series x = nrnd", "series y = x(-1) + nrnd",
                             "var v.ls 1 1 x y", "v.makeresids(n=gr) s1 s2", "v.makeresids r1 r2"})
        EXPECT_EQ(Type(line), "") << line;
    std::vector<std::string> groups;
    for (int index = 0; index < OpenWindowCount(); ++index)
        if (nobject* object = OpenWindowAt(index)->GetShownObject(); object && object->GetTypeCode() == kTypeGroup)
            groups.push_back(object->HasName() ? object->GetNameChars() : "untitled");
    // The order of the windows is not what is tested. Capitals sort before small letters, so "GR"
    // comes ahead of "untitled".
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<std::string>{"GR", "untitled"}));
    // Another untitled group takes the one untitled group window, which
    // first asks whether its group may go.
    frontend.Answer("OBJ_DEL_UNTITLED", kIdYes);
    // The answer Yes lets the old group go, and the window is taken over by the group of R1 and
    // S2.
    EXPECT_EQ(Type("show r1 s2"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    // Kept by the user, the window goes on showing its group, and the new
    // untitled group, which no window took, goes.
    frontend.Answer("OBJ_DEL_UNTITLED", kIdCancel);
    EXPECT_EQ(Type("v.makeresids r3 r4"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    // The group is gone but its series are not: the residuals were stored in the page by name.
    EXPECT_EQ(Type("show r3"), "");
}

// A declaration typed without a name makes an untitled object that opens
// in a window of its own.
TEST_F(ApplicationShellTest, AnUntitledDeclarationOpensInItsWindow) {
    EXPECT_EQ(Type("wfcreate a 1990 1999"), "");
    const struct {
        const char* line;
        int type;
    } cases[] = {
        {"series", kTypeSeries}, {"matrix(2,3)", kTypeMatrix}, {"vector(3)", kTypeVector},
        {"table(2,2)", kTypeTable}, {"text", kTypeText},       {"valmap", kTypeValmap},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Type(c.line), "") << c.line;
        // Counted by type and by the lack of a name, so windows left from the earlier declarations
        // do not disturb the count.
        int untitled = 0;
        for (int index = 0; index < OpenWindowCount(); ++index)
            if (nobject* object = OpenWindowAt(index)->GetShownObject();
                object && object->GetTypeCode() == c.type && !object->HasName())
                ++untitled;
        EXPECT_EQ(untitled, 1) << c.line;
    }
}

TEST_F(ApplicationShellTest, OpenWithoutANameChoosesTheFileInTheFileDialog) {
    const std::string path = home.Root() + "/chosen.wf1";
    EXPECT_EQ(Type("wfcreate(wf=chosen) a 2000 2005"), "");
    EXPECT_EQ(Type("wfsave \"" + path + "\""), "");
    EXPECT_EQ(Type("wfclose"), "");
    // Nothing may be open at this point, or the count of 1 after the dialog would not prove that
    // the file was read back.
    ASSERT_EQ(OpenWorkbookCount(), 0);
    frontend.ClearTranscript();
    frontend.Answer("FOpen95", kIdOk, {ControlInput::Text(kFileNameEdit, path)});
    EXPECT_EQ(Type("wfopen"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_EQ(OpenWorkbookCount(), 1);
    // Cancel opens nothing and says nothing.
    frontend.Answer("FOpen95", kIdCancel);
    EXPECT_EQ(Type("wfopen"), "");
    // Still the one workfile from before: Cancel neither opens another nor closes it.
    EXPECT_EQ(OpenWorkbookCount(), 1);
}

TEST_F(ApplicationShellTest, SaveWithoutANameChoosesTheFileInTheFileDialog) {
    const std::string path = home.Root() + "/saved_here.wf1";
    EXPECT_EQ(Type("wfcreate u 5"), "");
    frontend.ClearTranscript();
    // It said "The file dialog is not available yet".
    frontend.Answer("FOpen95", kIdOk, {ControlInput::Text(kFileNameEdit, path)});
    // A save without a name goes through two dialogs, the file's and then the save options, so
    // both answers are queued in that order.
    frontend.Answer("WF_SAVEOPT", kIdOk);
    EXPECT_EQ(Type("wfsave"), "");
    // Opening the file for reading is the test for its existence; its contents are not checked.
    EXPECT_TRUE(std::ifstream(path).good()) << path;
    // Cancel saves nothing and says nothing.
    frontend.ClearAnswers();
    frontend.Answer("FOpen95", kIdCancel);
    EXPECT_EQ(Type("wfsave"), "");
}

TEST_F(ApplicationShellTest, ExitFromTheMenuOnlyRecordsTheRequest) {
    // Runs on the default route, like a typed EXIT: the kind is 1, and the frame stays until an
    // idle pass acts on the request.
    RunMenuCommand(nullptr, 24310);
    EXPECT_EQ(QuitRequestKind(), 1);
    EXPECT_TRUE(TheOstrelFrame().exists);
}

}  // namespace
