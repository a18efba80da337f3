// The command window, program windows and the workfile window with the
// whole runtime: a line typed into the command window runs on the road the
// terminal takes and shows its output as the terminal does, OPEN shows a
// program, and the workfile window's clicks and menu items issue their
// command text.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "command/command_processor.h"
#include "command/program/program.h"
#include "core/lists/object_list.h"
#include "core/text/text_case.h"
#include "core/objects/current_page.h"
#include "core/objects/object_filter.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "support/scoped_dialogs.h"
#include "../typed_session.h"
#include "ui/kit/base_window.h"
#include "ui/kit/event_driver.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/shell_frame.h"
#include "ui/lists/holder_window.h"
#include "ui/lists/workfile_window_sub.h"
#include "ui/shell/menu_commands.h"
#include "ui/text/text_window.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// The view without its "Date:" line, which tells the minute it was made.
std::string WithoutDateLine(const std::string& view) {
    std::string kept;
    size_t start = 0;
    while (start < view.size()) {
        size_t end = view.find('\n', start);
        if (end == std::string::npos) end = view.size();
        const std::string line = view.substr(start, end - start);
        if (line.rfind("Date:", 0) != 0) kept += line + "\n";
        start = end + 1;
    }
    return kept;
}

std::vector<std::pair<std::string, bool>>& Issued() {
    static std::vector<std::pair<std::string, bool>> issued;
    return issued;
}

void Capture(const std::string& line, bool withDialog) { Issued().emplace_back(line, withDialog); }

class TextWindowsTest : public TypedSessionTest {
protected:
    // What the front end writes on its view stream, as a batch run prints
    // it, while the lines run.
    std::string Streamed(const std::function<void()>& run) {
        FILE* stream = std::tmpfile();
        EXPECT_NE(stream, nullptr);
        if (!stream) return "";
        frontend.SetViewStream(stream);
        run();
        frontend.SetViewStream(nullptr);
        std::string text;
        std::rewind(stream);
        for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text += static_cast<char>(c);
        std::fclose(stream);
        return text;
    }
    void TearDown() override {
        SetWorkfileWindowCommandRoute(nullptr);
        while (OpenWindowCount() > 0) OpenWindowAt(OpenWindowCount() - 1)->DestroyAndUnregister();
        TypedSessionTest::TearDown();
    }
};

TEST_F(TextWindowsTest, ALineTypedIntoTheCommandWindowShowsTheOutputTheTerminalPrints) {
    for (const char* line : {"wfcreate(wf=macro) a 1971 2000", "series x = @trend + 1", "series y = 3 + 2*x + @sin(x)"})
        ASSERT_EQ(Type(line), "") << line;
    auto* window = new CommandWindow;
    ASSERT_TRUE(window->CreateFrame(true));
    frontend.ClearWindowsAndStatus();
    ScriptedEventDriver typing(&window->Client());
    const std::string typed =
        Streamed([&] { typing.Replay({InputEvent::Type("ls y c x"), InputEvent::Character('\r')}); });
    EXPECT_EQ(window->Client().Text(), "ls y c x\r");
    ASSERT_NE(typed.find("Dependent Variable: Y"), std::string::npos) << typed;
    EXPECT_EQ(typed.find("Dependent Variable: Y"), typed.rfind("Dependent Variable: Y")) << "shown once:\n" << typed;
    // A front end without windows writes the output and opens no window.
    EXPECT_TRUE(frontend.Windows().empty());
    // The line run on the terminal's road gives the same output.
    const std::string terminal = Streamed([&] { EXPECT_EQ(Type("ls y c x"), ""); });
    EXPECT_EQ(WithoutDateLine(typed), WithoutDateLine(terminal));
    window->DestroyAndUnregister();
}

TEST_F(TextWindowsTest, AnEstimationProcedureShowsItsOutputOnceWhereTheEquationIsShown) {
    for (const char* line : {"wfcreate(wf=macro) a 1971 2000", "series x = @trend + 1", "series y = 3 + 2*x + @sin(x)"})
        ASSERT_EQ(Type(line), "") << line;
    // Without a window the output is written out, for each road.
    for (const char* line : {"equation eq1.ls y c x", "eq1.ls y c x"}) {
        frontend.ClearWindowsAndStatus();
        const std::string written = Streamed([&] { EXPECT_EQ(Type(line), "") << line; });
        EXPECT_NE(written.find("Dependent Variable: Y"), std::string::npos) << line << "\n" << written;
        EXPECT_TRUE(frontend.Windows().empty()) << line;
    }
    // With its window open the procedure's output shows there, once (the
    // window's view is what the stream gets).
    ASSERT_EQ(Type("show eq1"), "");
    frontend.ClearWindowsAndStatus();
    const std::string written = Streamed([&] { EXPECT_EQ(Type("eq1.ls y c x(-1)"), ""); });
    ASSERT_EQ(frontend.Windows().size(), 1u);
    EXPECT_NE(LastView().find("X(-1)"), std::string::npos) << LastView();
    EXPECT_EQ(written, LastView());
}

TEST_F(TextWindowsTest, ALineTypedWhileAProgramRunsStaysUnrun) {
    ASSERT_EQ(Type("wfcreate(wf=macro) a 1971 2000"), "");
    auto* window = new CommandWindow;
    ASSERT_TRUE(window->CreateFrame(true));
    ScriptedEventDriver typing(&window->Client());
    TheCommandProcessor().programRunning = 1;
    typing.Replay({InputEvent::Type("scalar s = 5"), InputEvent::Character('\r')});
    TheCommandProcessor().programRunning = 0;
    EXPECT_EQ(window->Client().Text(), "scalar s = 5\r");
    EXPECT_EQ(GetCurrentWorkbook()->ActivePage()->FindObject("S", 0, false), nullptr);
    // Enter on the line again, once the program is over, runs it.
    typing.Replay({InputEvent::Key(kKeyUp), InputEvent::Character('\r')});
    EXPECT_NE(GetCurrentWorkbook()->ActivePage()->FindObject("S", 0, false), nullptr);
    window->DestroyAndUnregister();
}

TEST_F(TextWindowsTest, OpenShowsAProgramFileInAProgramWindow) {
    const std::string path = home.Path("demo.prg");
    ScopedHome::WriteFile(path, "scalar s = 1\r\nshow s\r\n");
    frontend.ClearWindowsAndStatus();
    EXPECT_EQ(Type("open \"" + path + "\""), "");
    ASSERT_FALSE(frontend.Windows().empty());
    EXPECT_EQ(frontend.Windows().back().caption, path);
    EXPECT_NE(LastView().find("scalar s = 1"), std::string::npos) << LastView();
    TBaseWindow* window = OpenWindowAt(OpenWindowCount() - 1);
    EXPECT_EQ(window->Kind(), kWindowProgram);
    EXPECT_EQ(window->GetTypeWord(), "Program");
}

// File > New > Program opens an untitled program window, with no workfile
// open; PROGRAM with a name opens that file as a program (".prg" added),
// or, when there is none, a new program that saves to it.
TEST_F(TextWindowsTest, NewProgramOpensAnUntitledOrNamedProgramWindow) {
    ASSERT_EQ(GetCurrentWorkfile(), nullptr);
    const int before = OpenWindowCount();
    RunMenuCommand(nullptr, 276);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_EQ(OpenWindowCount(), before + 1);
    TBaseWindow* untitled = OpenWindowAt(OpenWindowCount() - 1);
    EXPECT_EQ(untitled->Kind(), kWindowProgram);
    EXPECT_TRUE(static_cast<TProgramWindow*>(untitled)->GetProgram()->FilePath().IsEmpty());

    ScopedHome::WriteFile(home.Path("there.prg"), "scalar s = 1\r\n");
    const struct {
        std::string typed;
        std::string file;
        const char* holds;
    } cases[] = {
        {home.Path("there"), home.Path("there.prg"), "scalar s = 1"},
        {home.Path("fresh.prg"), home.Path("fresh.prg"), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Type("program \"" + c.typed + "\""), "") << c.typed;
        TBaseWindow* window = OpenWindowAt(OpenWindowCount() - 1);
        ASSERT_EQ(window->Kind(), kWindowProgram) << c.typed;
        EXPECT_STREQ(static_cast<TProgramWindow*>(window)->GetProgram()->FilePath().c_str(), c.file.c_str());
        EXPECT_NE(LastView().find(c.holds), std::string::npos) << LastView();
    }
}

// File > Save As of a text or a program window writes its text where the
// file dialog says, and the window then names that file: a program typed
// without an extension becomes a .prg file, a name typed with the old
// "macw" suffix drops it. Cancelled, nothing is written or said; an
// existing file the user keeps is left whole and the window keeps its file.
TEST_F(TextWindowsTest, SaveAsWritesTheTextWhereTheFileDialogSaysAndTheWindowNamesThatFile) {
    const struct {
        bool program;
        std::string typed;
        std::string written;
    } cases[] = {
        {true, home.Path("second"), home.Path("second.prg")},
        {true, home.Path("copy.txt"), home.Path("copy.txt")},
        {false, home.Path("notes.txt"), home.Path("notes.txt")},
        {false, home.Path("old.txtmacw"), home.Path("old.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string start = home.Path(c.program ? "first.prg" : "start.txt");
        TBaseWindow* window = nullptr;
        if (c.program) {
            ScopedHome::WriteFile(start, "scalar s = 1\r\n");
            ASSERT_EQ(Type("open \"" + start + "\""), "");
            window = OpenWindowAt(OpenWindowCount() - 1);
            ASSERT_EQ(window->Kind(), kWindowProgram);
        } else {
            auto* text = new TTextEditWindow("notes", start.c_str(), nullptr);
            ASSERT_NE(OpenObjectWindow(text, nullptr, true), nullptr);
            text->AppendText("scalar s = 1", true);
            window = text;
        }
        frontend.ClearTranscript();
        frontend.Answer("FOpen95", kIdOk, {ControlInput::Text(kFileNameEdit, c.typed)});
        window->MakeCurrent();
        RunMenuCommand(window, 24334);
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        ASSERT_EQ(frontend.Transcript().size(), 1u) << "only the file dialog asks for a new file";
        EXPECT_EQ(frontend.Transcript()[0].caption, "SaveAs");
        EXPECT_NE(ScopedHome::ReadFile(c.written).find("scalar s = 1"), std::string::npos);
        EXPECT_EQ(window->GetTitle(), c.written);
        if (c.program) {
            EXPECT_EQ(window->Caption(), c.written);
            EXPECT_STREQ(static_cast<TProgramWindow*>(window)->GetProgram()->FilePath().c_str(), c.written.c_str());
        }

        // Cancelled: the window keeps the file it has.
        frontend.Answer("FOpen95", kIdCancel);
        window->MakeCurrent();
        RunMenuCommand(window, 24334);
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        EXPECT_EQ(window->GetTitle(), c.written);

        // An existing file the user keeps stays as it was.
        const std::string kept = home.Path("kept.txt");
        ScopedHome::WriteFile(kept, "kept\r\n");
        frontend.Answer("FOpen95", kIdOk, {ControlInput::Text(kFileNameEdit, kept)});
        frontend.Answer("MSG_QUESTION_YN", kIdNo);
        window->MakeCurrent();
        RunMenuCommand(window, 24334);
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        EXPECT_EQ(ScopedHome::ReadFile(kept), "kept\r\n");
        EXPECT_EQ(window->GetTitle(), c.written);
        window->DestroyAndUnregister();
    }
}

// File > Save of a workfile's window: a workfile opened from or saved to a
// file goes back to that file, asking only for the save's options (no file,
// no question about replacing it); a new one asks for its file as Save As
// does and keeps the file chosen. Either way the changes are saved.
TEST_F(TextWindowsTest, SaveWritesAWorkfileBackToItsOwnFileAndAsksForOneWhenItHasNone) {
    const std::string own = home.Path("own.wf1");
    const std::string chosen = home.Path("chosen.wf1");
    const struct {
        const char* how;
        std::vector<std::string> lines;
        std::string file;  // the workfile's own file; empty: none yet
    } cases[] = {
        {"made", {"wfcreate(wf=made) a 1990 1999", "series x = @trend"}, ""},
        {"saved", {"wfcreate(wf=made) a 1990 1999", "series x = @trend", "wfsave(2) \"" + own + "\""}, own},
        {"opened", {"wfopen \"" + own + "\""}, own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        for (const std::string& line : c.lines) ASSERT_EQ(Type(line), "") << line;
        workbook* book = GetCurrentWorkbook();
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->FilePath(), c.file);
        auto* window = new TWFWindow(book);
        ASSERT_TRUE(window->CreateFrame(true));
        ASSERT_EQ(Type(std::string("series ") + c.how + " = 1"), "");
        frontend.ClearTranscript();
        if (c.file.empty()) frontend.Answer("FOpen95", kIdOk, {ControlInput::Text(kFileNameEdit, chosen)});
        frontend.Answer("WF_SAVEOPT", kIdOk);
        window->MakeCurrent();
        RunMenuCommand(window, 24333);
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        std::vector<std::string> asked;
        for (const ShownDialog& dialog : frontend.Transcript()) asked.push_back(dialog.templateName);
        const std::vector<std::string> expected =
            c.file.empty() ? std::vector<std::string>{"FOpen95", "WF_SAVEOPT"} : std::vector<std::string>{"WF_SAVEOPT"};
        EXPECT_EQ(asked, expected);
        const std::string written = c.file.empty() ? chosen : c.file;
        EXPECT_EQ(book->FilePath(), written);
        EXPECT_EQ(book->changed, 0);
        EXPECT_NE(window->Caption().find(written), std::string::npos) << window->Caption();
        // Save As starts the file dialog at that file.
        frontend.ClearTranscript();
        frontend.Answer("FOpen95", kIdCancel);
        RunMenuCommand(window, 24334);
        ASSERT_EQ(frontend.Transcript().size(), 1u);
        EXPECT_EQ(frontend.Transcript()[0].TextOf(kFileNameEdit), written.substr(written.rfind('/') + 1));
        EXPECT_EQ(frontend.Transcript()[0].TextOf(kFileFolderEdit), home.Root());
        window->DestroyAndUnregister();
        ASSERT_EQ(Type("wfclose"), "");
        // The file holds the series made before the save.
        ASSERT_EQ(Type("wfopen \"" + written + "\""), "");
        EXPECT_NE(GetCurrentWorkbook()->ActivePage()->objects->FindByName(UpperAscii(c.how).c_str()), nullptr);
        ASSERT_EQ(Type("wfclose"), "");
    }
}

// FREMEM writes the memory report into an untitled text object whose
// window belongs to no workfile page, the current page staying current.
TEST_F(TextWindowsTest, TheMemoryReportOpensInAnUntitledTextWindow) {
    ASSERT_EQ(Type("wfcreate(wf=mem) u 5"), "");
    viewObject* page = GetCurrentPage();
    const int before = OpenWindowCount();
    ASSERT_EQ(Type("fremem"), "");
    ASSERT_EQ(OpenWindowCount(), before + 1);
    TBaseWindow* window = OpenWindowAt(OpenWindowCount() - 1);
    auto* report = dynamic_cast<TextObject*>(window->GetObject());
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->HasName());
    EXPECT_EQ(window->Workbook(), nullptr) << "no page holds the report";
    EXPECT_NE(std::string(report->Text()).find("Address Space"), std::string::npos) << report->Text();
    EXPECT_EQ(GetCurrentPage(), page);
}

class WorkfileWindowTest : public TextWindowsTest {
protected:
    void SetUp() override {
        TextWindowsTest::SetUp();
        for (const char* line : {"wfcreate(wf=macro) a 1990 1999", "series x = @trend", "series y = 2*x", "series z = x + y",
                                 "table t", "equation e1", "equation e2"})
            ASSERT_EQ(Type(line), "") << line;
        window = new TWFWindow(GetCurrentWorkbook());
        ASSERT_TRUE(window->CreateFrame(true));
        pane = dynamic_cast<TWFWindowSub*>(window->Pane());
        ASSERT_NE(pane, nullptr);
        Issued().clear();
        SetWorkfileWindowCommandRoute(Capture);
    }
    // A point on the row of the named object.
    std::pair<int, int> PointOf(const std::string& name) {
        pane->Redraw();
        for (int i = 0; i < pane->ItemCount(); ++i) {
            if (pane->Items()[static_cast<size_t>(i)].name != name) continue;
            const int column = i / pane->RowsPerColumn() - pane->FirstColumn();
            const int row = i % pane->RowsPerColumn();
            return {column * pane->ColumnWidth() + 30, pane->HeaderHeight() + row * pane->LineHeight() + 3};
        }
        ADD_FAILURE() << name << " is not listed";
        return {-1, -1};
    }
    void SelectOnly(const std::vector<std::string>& names) {
        window->Select(names);
        pane->Redraw();
    }
    // The menu item issues nothing and shows the message.
    void ExpectRefused(int code, const std::string& message) {
        Issued().clear();
        Shown().clear();
        pane->RunMenuCommand(code);
        EXPECT_TRUE(Issued().empty()) << code;
        ASSERT_EQ(Shown().size(), 1u) << code;
        EXPECT_EQ(Shown()[0], message);
    }
    TWFWindow* window = nullptr;
    TWFWindowSub* pane = nullptr;
};

TEST_F(WorkfileWindowTest, ANarrowWindowShowsFilterAndThenDropsTheObservationCount) {
    const DeviceMetrics& metrics = ScreenMetrics();
    const UiFont font = metrics.MakeFont(FontDescription{});
    // 5-pixel characters: the label is 45 pixels, the range 115, the
    // filter 85 with "Display " and 45 without.
    struct Case {
        int width;
        const char* range;
        const char* filter;
    } cases[] = {
        {300, "1990 1999   --   10 obs", "Display Filter: *"},
        {250, "1990 1999   --   10 obs", "Filter: *"},
        {200, "1990 1999", "Filter: *"},
    };
    for (const Case& c : cases) {
        const WFHeaderLine line = FitWFHeaderLine(metrics, font, "1990 1999", 10, "*", c.width);
        EXPECT_EQ(line.range, c.range) << c.width;
        EXPECT_EQ(line.filter, c.filter) << c.width;
        EXPECT_GE(line.filterStart - line.rangeEnd, 12) << c.width;
    }
}

TEST_F(WorkfileWindowTest, DoubleClicksOnTheHeaderIssueTheirCommandsAndOpenTheFilterDialog) {
    static int filterDialogs = 0;
    filterDialogs = 0;
    ScopedDialogs dialogs;
    dialogs.On<ObjectFilterRecord>("OBJ_FILTER", [](ObjectFilterRecord&) {
        ++filterDialogs;
        return kDialogCancel;
    });
    const WFHeaderLine line = pane->HeaderLine();
    ScriptedEventDriver mouse(pane, &pane->Requests());
    mouse.Replay({InputEvent::DoubleClick(10, 2), InputEvent::DoubleClick(10, pane->LineHeight() + 2),
                  InputEvent::DoubleClick(line.filterStart + 2, 2)});
    EXPECT_EQ(Issued(), (std::vector<std::pair<std::string, bool>>{{"PAGESTRUCT", false}, {"SMPL", false}}));
    EXPECT_EQ(filterDialogs, 1);
}

TEST_F(WorkfileWindowTest, TheContextMenuFollowsWhatIsSelected) {
    struct Case {
        std::vector<std::string> selected;
        std::string clicked;
        int menu;
    } cases[] = {
        {{}, "", kMenuNothingSelected},
        {{"X"}, "X", kMenuOneObject},
        {{"X", "Y"}, "X", kMenuSeveralSeries},
        {{"E1", "E2"}, "E1", kMenuSeveralModels},
        {{"T", "X"}, "X", kMenuOneObject},
    };
    for (const Case& c : cases) {
        SelectOnly(c.selected);
        pane->Requests().menus.clear();
        const auto point = c.clicked.empty() ? std::make_pair(30, pane->ClientHeight() - 2) : PointOf(c.clicked);
        pane->RightButtonDown(point.first, point.second, 0);
        ASSERT_EQ(pane->Requests().menus.size(), 1u) << c.clicked;
        EXPECT_EQ(pane->Requests().menus[0].popup, c.menu) << c.clicked;
        EXPECT_EQ(window->Selection(), c.selected);
    }
}

TEST_F(WorkfileWindowTest, OpeningTheSelectionCountsTheOpenWindowsAgainstForty) {
    // The workfile window and 37 more: with 2 selected objects, 40.
    for (int k = 0; k < 37; ++k) ASSERT_TRUE((new TTextEditWindow("t", "t.txt", nullptr))->CreateFrame(true));
    SelectOnly({"T", "X"});
    pane->RunMenuCommand(5);
    EXPECT_EQ(Issued(), (std::vector<std::pair<std::string, bool>>{{"SHOW T", false}, {"SHOW X", false}}));
    ASSERT_TRUE((new TTextEditWindow("t", "t.txt", nullptr))->CreateFrame(true));
    ExpectRefused(5, "Too many objects to open in separate windows (counting currently opened windows)");
}

TEST_F(WorkfileWindowTest, OpeningSeveralObjectsOffersThePopupOrAsks) {
    SelectOnly({"X", "Y", "Z"});
    pane->OpenSelected(40, 50, true);
    ASSERT_EQ(pane->Requests().menus.size(), 1u);
    EXPECT_EQ(pane->Requests().menus[0].popup, kMenuOpenSeveralSeries);
    EXPECT_TRUE(Issued().empty());
    SelectOnly({"T", "X"});
    frontend.Answer("MSG_QUESTION_YN", 6);
    pane->OpenSelected(40, 50, true);
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_EQ(Issued(), (std::vector<std::pair<std::string, bool>>{{"SHOW T", false}, {"SHOW X", false}}));
}

TEST_F(WorkfileWindowTest, TheMenuItemsTurnTheSelectionIntoCommandText) {
    SelectOnly({"X", "Y"});
    struct Case {
        int code;
        std::string line;
        bool withDialog;
    } cases[] = {
        {7, "LS(?) X Y C", true},
        {8, "VAREST(?) 1 2 X Y", true},
        {15, "FACTEST(?) X Y", true},
        {6, "SHOW X Y", false},
        {16, "PAGEDELETE", true},
    };
    for (const Case& c : cases) {
        Issued().clear();
        pane->RunMenuCommand(c.code);
        EXPECT_EQ(Issued(), (std::vector<std::pair<std::string, bool>>{{c.line, c.withDialog}})) << c.code;
    }
    SelectOnly({});
    ExpectRefused(7, "No object is selected ");
}

// The display filter dialog narrows the listed objects to those it lets
// through; selecting by filter selects what passes a second filter, here
// the series only.
TEST_F(WorkfileWindowTest, TheFilterDialogNarrowsTheListAndSelectsByType) {
    frontend.SetCanAsk(true);
    std::vector<ControlInput> seriesOnly = {ControlInput::Text(1146, "*"), ControlInput::Value(1140, 1)};
    for (int id : {1162, 1161, 1148, 1144, 1141, 1145, 1147}) seriesOnly.push_back(ControlInput::Value(id, 0));
    frontend.Answer("OBJ_FILTER", kIdOk, seriesOnly);
    pane->RunMenuCommand(2);
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    std::vector<std::string> selected;
    for (const HolderRow& row : window->SelectedRows()) selected.push_back(row.name);
    EXPECT_EQ(selected, (std::vector<std::string>{"RESID", "X", "Y", "Z"})) << "C is a coefficient vector";

    frontend.Answer("OBJ_FILTER", kIdOk, {ControlInput::Text(1146, "e* t")});
    pane->RunMenuCommand(11);
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    std::vector<std::string> listed;
    for (const auto& item : pane->Items()) listed.push_back(item.name);
    EXPECT_EQ(listed, (std::vector<std::string>{"E1", "E2", "T"}));
    // Cancel changes nothing.
    frontend.Answer("OBJ_FILTER", kIdCancel);
    pane->RunMenuCommand(11);
    EXPECT_EQ(pane->ItemCount(), 3);
}

// Rename names the first selected object through the naming dialog; with
// nothing selected it says so.
TEST_F(WorkfileWindowTest, RenameNamesTheFirstSelectedObject) {
    frontend.SetCanAsk(true);
    SelectOnly({"T", "X"});
    frontend.Answer("OBJ_NAME", kIdOk, {ControlInput::Text(996, "tab1")});
    window->Rename();
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_NE(FindPageObject("TAB1", 0), nullptr);
    EXPECT_EQ(FindPageObject("T", 0), nullptr);
    EXPECT_NE(FindPageObject("X", 0), nullptr) << "only the first is renamed";
    SelectOnly({});
    Shown().clear();
    window->Rename();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "No object is selected ");
}

// A model or a system made from the selection opens untitled in a window
// of its own: the model merges each selected equation, the system holds
// one equation with a constant for each selected series.
TEST_F(WorkfileWindowTest, AModelOrASystemIsMadeFromTheSelection) {
    ASSERT_EQ(Type("e1.ls y c x"), "");
    ASSERT_EQ(Type("e2.ls z c x"), "");
    SelectOnly({"E1", "E2"});
    const int before = OpenWindowCount();
    pane->RunMenuCommand(9);
    ASSERT_EQ(OpenWindowCount(), before + 1);
    nobject* model = OpenWindowAt(OpenWindowCount() - 1)->GetObject();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTypeCode(), kTypeModel);
    EXPECT_FALSE(model->HasName());
    std::unique_ptr<vstring> modelText(model->GetSpecificationText());
    ASSERT_NE(modelText, nullptr);
    EXPECT_NE(std::string(modelText->c_str()).find("E1"), std::string::npos) << modelText->c_str();
    EXPECT_NE(std::string(modelText->c_str()).find("E2"), std::string::npos) << modelText->c_str();

    SelectOnly({"X", "Y"});
    frontend.SetCanAsk(true);
    frontend.Answer("POOL_TOSYS", kIdOk);
    pane->RunMenuCommand(14);
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    ASSERT_EQ(OpenWindowCount(), before + 2);
    nobject* system = OpenWindowAt(OpenWindowCount() - 1)->GetObject();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetTypeCode(), kTypeSystem);
    auto* systemText = dynamic_cast<TextObject*>(system);
    ASSERT_NE(systemText, nullptr);
    const std::string specification = systemText->Text() ? systemText->Text() : "";
    EXPECT_NE(specification.find("X = C("), std::string::npos) << specification;
    EXPECT_NE(specification.find("Y = C("), std::string::npos) << specification;

    // Both need a selection.
    SelectOnly({});
    ExpectRefused(9, "No object is selected ");
    ExpectRefused(14, "No object is selected ");
}

// Print asks the print options once and then prints each selected object's
// view where PRINT sends it: here the text file of OUTPUT(T).
TEST_F(WorkfileWindowTest, PrintingTheSelectionPrintsEachObjectsView) {
    const std::string path = home.Home() + "/printed.txt";
    ASSERT_EQ(Type("t(1,1) = \"cell one\""), "");
    ASSERT_EQ(Type("output(t) " + path), "");
    frontend.SetCanAsk(true);
    frontend.Answer("PRINTOPT", kIdOk);
    SelectOnly({"T", "X"});
    pane->RunMenuCommand(3);
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    ASSERT_EQ(Type("output off"), "");
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("cell one"), std::string::npos) << text;
    // The series' spreadsheet follows the table: its last value, 9.
    EXPECT_GT(text.find("9.000000"), text.find("cell one")) << text;
    // Cancel in the options prints nothing.
    std::remove(path.c_str());
    ASSERT_EQ(Type("output(t) " + path), "");
    frontend.Answer("PRINTOPT", kIdCancel);
    pane->RunMenuCommand(3);
    ASSERT_EQ(Type("output off"), "");
    std::ifstream second(path);
    const std::string none((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>());
    EXPECT_EQ(none.find("cell one"), std::string::npos) << none;
}

// The window's "Details+/-" item switches its list between one object a
// row and names in columns, and back.
TEST_F(WorkfileWindowTest, TheDetailsItemTogglesTheListsLayout) {
    TheFrame().currentWindow = window;
    ASSERT_FALSE(pane->DetailsMode()) << "a workfile window lists names in columns";
    EXPECT_TRUE(::RunMenuCommand(window, 231));
    EXPECT_TRUE(pane->DetailsMode());
    EXPECT_EQ(pane->FirstColumn(), 0);
    EXPECT_TRUE(::RunMenuCommand(window, 231));
    EXPECT_FALSE(pane->DetailsMode());
}

}  // namespace
