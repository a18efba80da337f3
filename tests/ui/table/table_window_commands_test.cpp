// The table windows over the whole runtime: every object window whose view
// is a table shows it in the table pane, and the table menu items (edit
// mode, title, sorting, the sheet toggles, series commands, series moved
// by dragging and the group report's options) reach the sheet's own data.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "command/program/program_executor.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "output/table/cell_record.h"
#include "output/table/table.h"
#include "output/views/group_report.h"
#include "output/views/group_spreadsheet.h"
#include "output/views/series_spreadsheet.h"
#include "output/views/spread_sheet.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "ui/kit/event_driver.h"
#include "ui/kit/frontend.h"
#include "ui/kit/message_box.h"
#include "ui/kit/nob_window.h"
#include "ui/shell/menu_commands.h"
#include "ui/shell/ostrel_startup.h"
#include "ui/table/table_options_sheet.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_window.h"
#include "ui/views/group_report_dialogs.h"
#include "ui/views/table_view_dialogs.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

ScriptedFrontend& Driver() { return dynamic_cast<ScriptedFrontend&>(CurrentFrontend()); }

class TableWindowCommands : public ::testing::Test {
protected:
    void SetUp() override {
        StartOstrel(OstrelStartOptions{});
        ClearError();
        Driver().ClearAnswers();
        Driver().ClearTranscript();
    }
    void TearDown() override {
        Driver().ClearAnswers();
        // Windows a test leaves open go with their panes before the next
        // start-up.
        while (OpenWindowCount() > 0) OpenWindowAt(OpenWindowCount() - 1)->DestroyAndUnregister();
        ExecuteCommandWindowLine(vstring("close @all"));
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    void Run(const std::string& line) {
        ExecuteCommandWindowLine(vstring(line.c_str()));
        ASSERT_FALSE(ErrorPending()) << line << " " << ErrorCode();
    }
    nobject* Find(const char* name) { return ActivePageOf(GetCurrentWorkfile())->FindObject(name, 0, false); }
    // The window of an object shown by SHOW, and its table pane.
    TBaseWindow* Window(const char* name) { return ObjectWindowOf(Find(name)); }
    TTableSubWindow* PaneOf(TBaseWindow* window) {
        return window ? dynamic_cast<TTableSubWindow*>(window->Pane()) : nullptr;
    }
    // The pane pixel inside a display cell, dx pixels from its left edge
    // (its centre when dx < 0).
    CanvasPoint At(TTableSubWindow& pane, int column, int row, int dx = -1) {
        TTableWinSection* cells = pane.CellSection();
        const UiRect place = pane.SectionRect(cells);
        const UiRect r = cells->CellRect(column, row);
        return CanvasPoint{place.left + (dx < 0 ? (r.left + r.right) / 2 : r.left + dx), place.top + (r.top + r.bottom) / 2};
    }
    void Play(TTableSubWindow& pane, const std::vector<InputEvent>& script) {
        ScriptedEventDriver events(&pane, &pane.Requests());
        events.Replay(script);
    }
    // The display row that shows a table row.
    int DisplayRowOf(TTableSubWindow& pane, int tableRow) {
        TTableWinSection* cells = pane.CellSection();
        for (int r = 0; r < cells->DisplayRows(); ++r)
            if (cells->DisplayRowToTableRow(r) == tableRow) return r;
        return -1;
    }
    std::string LastQuestion() {
        for (auto shown = Driver().Transcript().rbegin(); shown != Driver().Transcript().rend(); ++shown)
            if (shown->templateName.rfind("MSG_", 0) == 0) {
                // The box wraps its text into lines: compared without blanks.
                std::string text;
                for (char c : shown->TextOf(101))
                    if (c != '\n' && c != '\r' && c != ' ') text += c;
                return text;
            }
        return "";
    }
    std::vector<std::string> MemberNames(series_list& group) {
        std::vector<std::string> names;
        for (int i = 0; i < group.Count(); ++i) names.push_back(group.GetMemberSeries(i)->GetNameChars());
        return names;
    }
};

TEST_F(TableWindowCommands, TheCellFormatsViewOpensTheTableOptionsSheetOnTheSelection) {
    Run("wfcreate(wf=to) u 3");
    Run("table(3, 3) t");
    Run("t(1,1) = 1.5");
    Run("show t");
    TBaseWindow* window = Window("T");
    auto* table = dynamic_cast<Table*>(Find("T"));
    TTableSubWindow* pane = PaneOf(window);
    ASSERT_TRUE(table && pane);
    const int before = table->GetColumnWidth(2);
    // Without a current cell the view says so and opens nothing.
    pane->CellSection()->SetCurrent(-1, -1);
    Driver().ClearTranscript();
    ASSERT_TRUE(RunMenuCommand(window, 1012));
    EXPECT_NE(LastQuestion().find("Acellmustbeselected"), std::string::npos) << LastQuestion();
    for (const ShownDialog& shown : Driver().Transcript()) EXPECT_NE(shown.templateName, "Table Options");
    // Outside edit mode the user is asked first; No leaves the table alone.
    pane = PaneOf(window);
    pane->CellSection()->SetCurrent(1, 0);
    pane->CellSection()->SetSelectionBlock(1, 0, 1, 0);
    Driver().Answer("MSG_QUESTION_YN", kIdNo);
    ASSERT_TRUE(RunMenuCommand(window, 1012));
    EXPECT_EQ(Driver().PendingAnswers(), 0u);
    EXPECT_EQ(table->GetEditMode(), 0);
    // Yes: the sheet sets the selected column's width and edit mode is on.
    pane = PaneOf(window);
    pane->CellSection()->SetCurrent(1, 0);
    pane->CellSection()->SetSelectionBlock(1, 0, 1, 0);
    Driver().Answer("MSG_QUESTION_YN", kIdYes);
    Driver().Answer("Table Options", kIdOk, {ControlInput::Text(kFormatWidthEdit, "20", 0)});
    ASSERT_TRUE(RunMenuCommand(window, 1012));
    EXPECT_EQ(Driver().PendingAnswers(), 0u);
    EXPECT_NE(LastQuestion().find("edithighlightedcellformat(s)?"), std::string::npos) << LastQuestion();
    EXPECT_EQ(table->GetColumnWidth(1), 200);
    EXPECT_EQ(table->GetColumnWidth(2), before);
    EXPECT_EQ(table->GetEditMode(), 1);
}

// The button bar's Grid+/- (1009) and Comments+/- (1013) turn the table's
// grid lines and comment marks off and on again in its window, which keeps
// showing the table; grid lines give each row one more pixel.
TEST_F(TableWindowCommands, TheGridAndCommentButtonsToggleTheTableInItsWindow) {
    const struct {
        int button;
        int (Table::*state)() const;
    } cases[] = {
        {1009, &Table::GetGridLines},
        {1013, &Table::GetCommentMarks},
    };
    for (const auto& c : cases) {
        Run("wfcreate(wf=tg) u 3");
        Run("table(3, 3) t");
        Run("t(1,1) = 1.5");
        Run("show t");
        TBaseWindow* window = Window("T");
        auto* table = dynamic_cast<Table*>(Find("T"));
        ASSERT_TRUE(table && PaneOf(window)) << c.button;
        const int before = (table->*c.state)();
        const int rowHeight = PaneOf(window)->CellSection()->RowPos(2) - PaneOf(window)->CellSection()->RowPos(1);
        for (int press = 1; press <= 2; ++press) {
            ASSERT_TRUE(RunMenuCommand(window, c.button)) << c.button;
            EXPECT_FALSE(ErrorPending()) << c.button;
            EXPECT_EQ((table->*c.state)() != 0, (press == 1) != (before != 0)) << c.button << " " << press;
            TTableSubWindow* pane = PaneOf(window);
            ASSERT_NE(pane, nullptr) << c.button;
            EXPECT_EQ(pane->View(), table) << c.button;
            const int height = pane->CellSection()->RowPos(2) - pane->CellSection()->RowPos(1);
            if (c.button == 1009) {
                EXPECT_EQ(height, rowHeight + (press == 1 ? (before ? -1 : 1) : 0)) << press;
            }
        }
        ExecuteCommandWindowLine(vstring("close @all"));
    }
}

TEST_F(TableWindowCommands, EditModeAndTitleRebuildTheTablePane) {
    Run("wfcreate(wf=tw) a 2001 2010");
    Run("table(3, 2) t");
    Run("t(1,1) = \"first\"");
    Run("show t");
    TBaseWindow* window = Window("T");
    auto* table = dynamic_cast<Table*>(Find("T"));
    ASSERT_NE(table, nullptr);
    TTableSubWindow* pane = PaneOf(window);
    ASSERT_NE(pane, nullptr) << "a table window shows its table in the table pane";
    EXPECT_EQ(pane->EditBar(), nullptr);
    // Edit +/- twice: on with the edit bar, then back to the first mode; the
    // pane is made anew both times.
    for (int on : {1, 0}) {
        ASSERT_TRUE(RunMenuCommand(window, 481));
        pane = PaneOf(window);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(table->GetEditMode(), on);
        EXPECT_EQ(pane->EditBar() != nullptr, on == 1);
        EXPECT_EQ(pane->CellSection()->GetTable(), table);
    }
    // The title: Cancel keeps it, OK sets it and the pane gets its band.
    Driver().Answer("TAB_TITLE", kIdCancel, {ControlInput::Text(kOneEditId, "ignored")});
    ASSERT_TRUE(RunMenuCommand(window, 482));
    EXPECT_TRUE(table->GetTitle().IsEmpty());
    Driver().Answer("TAB_TITLE", kIdOk, {ControlInput::Text(kOneEditId, "Yearly totals")});
    ASSERT_TRUE(RunMenuCommand(window, 482));
    EXPECT_EQ(std::string(table->GetTitle().c_str()), "Yearly totals");
    EXPECT_GT(PaneOf(window)->TitleHeight(), 0);
    // Insert Comment (1211) on the selected cell; the empty text removes it.
    pane = PaneOf(window);
    int column = -1, row = -1;
    for (int r = 0; r < pane->CellSection()->DisplayRows() && column < 0; ++r)
        for (int c = 0; c < pane->CellSection()->DisplayColumns(); ++c)
            if (vstring* text = table->GetCellText(c, pane->CellSection()->DisplayRowToTableRow(r), 0);
                text && std::string(text->c_str()) == "first") {
                column = c;
                row = r;
                break;
            }
    ASSERT_GE(column, 0);
    pane->CellSection()->SetCurrent(column, row);
    pane->CellSection()->SetSelectionBlock(column, row, column, row);
    const int tableRow = pane->CellSection()->DisplayRowToTableRow(row);
    for (const char* comment : {"checked", ""}) {
        Driver().Answer("TAB_CELLCOMMENT", kIdOk, {ControlInput::Text(kCommentEdit, comment)});
        ASSERT_TRUE(RunMenuCommand(window, 1211));
        const char* stored = table->GetCell(column, tableRow)->Record().GetComment();
        EXPECT_EQ(std::string(stored ? stored : ""), comment);
    }

    // Save table to disk (1216): the whole table, or only the selection (an
    // empty cell here).
    char pattern[] = "/tmp/ostrel-table-window-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    struct SaveCase {
        const char* file;
        int selectionOnly;
        bool holdsText;
    } saves[] = {{"whole.csv", 0, true}, {"part.csv", 1, false}};
    for (const SaveCase& c : saves) {
        if (c.selectionOnly) pane->CellSection()->SetSelectionBlock(column + 1, row, column + 1, row);
        Driver().Answer("TAB_FILESAVE", kIdOk,
                        {ControlInput::Text(kTableSavePathEdit, folder + "/" + c.file),
                         ControlInput::Value(kTableSaveRangeCombo, c.selectionOnly)});
        ASSERT_TRUE(RunMenuCommand(window, 1216));
        std::ifstream saved(folder + "/" + c.file);
        ASSERT_TRUE(saved.good()) << c.file;
        const std::string content((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content.find("first") != std::string::npos, c.holdsText) << c.file << ": " << content;
    }
    std::filesystem::remove_all(folder);

}

TEST_F(TableWindowCommands, SeriesSheetTogglesEditingAndSorting) {
    Run("wfcreate(wf=ts) a 2001 2005");
    Run("series x = 10 - @trend");  // 10, 9, 8, 7, 6
    Run("show x");
    TBaseWindow* window = Window("X");
    TTableSubWindow* pane = PaneOf(window);
    ASSERT_NE(pane, nullptr);
    auto* sheet = dynamic_cast<SeriesSpreadSheet*>(pane->GetTable());
    ASSERT_NE(sheet, nullptr);
    auto* x = dynamic_cast<series*>(Find("X"));

    // Sorting by the value column, then by the observations when the whole
    // sheet is selected.
    struct Case {
        int id;
        bool wholeSheet;
        int firstShown;  // the observation shown first
    } cases[] = {{484, false, 4}, {485, false, 0}, {485, true, 4}, {484, true, 0}};
    for (const Case& c : cases) {
        pane = PaneOf(window);
        TTableWinSection* cells = pane->CellSection();
        const int row = DisplayRowOf(*pane, kFirstObservationRow);
        cells->SetCurrent(1, row);
        if (c.wholeSheet) cells->SetSelectionBlock(0, 0, cells->DisplayColumns() - 1, cells->DisplayRows() - 1);
        else cells->SetSelectionBlock(1, row, 1, row);
        ASSERT_TRUE(RunMenuCommand(window, c.id));
        ASSERT_FALSE(sheet->Index().empty());
        EXPECT_EQ(sheet->Index().front(), c.firstShown) << c.id << " " << c.wholeSheet;
    }

    // The sample toggle shows the current sample's rows, then all again.
    Run("smpl 2002 2003");
    ASSERT_TRUE(RunMenuCommand(window, 230));
    EXPECT_EQ(sheet->Index().size(), 2u);
    ASSERT_TRUE(RunMenuCommand(window, 230));
    EXPECT_EQ(sheet->Index().size(), 5u);
    Run("smpl @all");
    // Labels off and on again are kept in the series.
    for (bool off : {true, false}) {
        ASSERT_TRUE(RunMenuCommand(window, 231));
        EXPECT_EQ((x->GetFlagByte(0) & kSheetLabelsOff) != 0, off);
    }

    // Edit mode reaches the sheet's switch: a typed value goes into the
    // series, and editing off makes the cells fixed again.
    ASSERT_TRUE(RunMenuCommand(window, 481));
    EXPECT_NE(x->GetFlagByte(0) & kSheetEditMode, 0);
    pane = PaneOf(window);
    ASSERT_NE(pane->EditBar(), nullptr);
    const int row = DisplayRowOf(*pane, kFirstObservationRow);
    pane->CellSection()->SetCurrent(1, row);
    pane->CellSection()->SetSelectionBlock(1, row, 1, row);
    pane->PlaceEditorsOnCurrentCell();
    Play(*pane, {InputEvent::Type("42"), InputEvent::Key(kKeyReturn)});
    EXPECT_EQ(x->Value(sheet->Index().front()), 42.0);
    ASSERT_TRUE(RunMenuCommand(window, 481));
    EXPECT_EQ(x->GetFlagByte(0) & kSheetEditMode, 0);
    EXPECT_NE(PaneOf(window)->CellSection()->FlagsAt(1, row) & kCellFixed, 0u);
}

TEST_F(TableWindowCommands, GroupSheetRemovesInsertsAndMovesSeries) {
    Run("wfcreate(wf=tg) a 2001 2005");
    Run("series x = 1");
    Run("series y = 2");
    Run("series z = 3");
    Run("group g x y z");
    Run("show g");
    TBaseWindow* window = Window("G");
    auto* group = dynamic_cast<series_list*>(Find("G"));
    TTableSubWindow* pane = PaneOf(window);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(dynamic_cast<GroupSpreadSheet*>(pane->GetTable()), nullptr);

    // A series added by a command widens the shown sheet at the next
    // refresh of stale windows.
    const int columns = pane->CellSection()->DisplayColumns();
    Run("series w = 4");
    Run("g.add w");
    EXPECT_EQ(PaneOf(window)->CellSection()->DisplayColumns(), columns + 1);
    Run("g.drop w");
    EXPECT_EQ(PaneOf(window)->CellSection()->DisplayColumns(), columns);
    // The commands may have shown the group's view again in a new pane.
    pane = PaneOf(window);
    ASSERT_NE(pane, nullptr);

    // Remove Series outside edit mode asks to switch it on; after Yes the
    // series of the selected column goes and the sheet is in edit mode.
    pane->CellSection()->SetCurrent(2, 1);
    pane->CellSection()->SetSelectionBlock(2, 1, 2, 3);
    Driver().Answer("MSG_QUESTION_YN", kIdYes);
    ASSERT_TRUE(RunMenuCommand(window, 252));
    EXPECT_EQ(MemberNames(*group), (std::vector<std::string>{"X", "Z"}));
    EXPECT_NE(group->GetFlagByte(0) & kSheetEditMode, 0);
    EXPECT_NE(pane->EditBar(), nullptr);

    // Insert Series before column 1.
    pane->CellSection()->SetCurrent(1, 1);
    pane->CellSection()->SetSelectionBlock(1, 1, 1, 1);
    Driver().Answer("GROUP_INSERTSERIES", kIdOk, {ControlInput::Text(kInsertSeriesEdit, "y")});
    ASSERT_TRUE(RunMenuCommand(window, 297));
    EXPECT_EQ(MemberNames(*group), (std::vector<std::string>{"Y", "X", "Z"}));

    // Dragging the whole column of Y past Z moves it there after the
    // question; No leaves the order; a drop on the observation column is
    // error 1557.
    struct Case {
        int answer;
        int dropColumn;
        std::vector<std::string> order;
        std::string question;
    } cases[] = {
        {kIdNo, 3, {"Y", "X", "Z"}, "Are you sure you want to move the selected series?"},
        {kIdYes, 3, {"X", "Z", "Y"}, "Are you sure you want to move the selected series?"},
        {kIdYes, 0, {"X", "Z", "Y"}, "Series can only be placed after the Observation ID"},
    };
    for (const Case& c : cases) {
        TTableWinSection* cells = pane->CellSection();
        cells->SetCurrent(1, 1);
        cells->SetSelectionBlock(1, 0, 1, cells->DisplayRows() - 1);
        Driver().ClearTranscript();
        Driver().Answer("MSG_QUESTION_YN", c.answer);
        const CanvasPoint edge = At(*pane, 1, 2, 1);
        const CanvasPoint drop = At(*pane, c.dropColumn, 2, 1);
        Play(*pane, {InputEvent::Press(edge.x, edge.y)});
        EXPECT_TRUE(cells->BlockDragging()) << c.dropColumn;
        Play(*pane, {InputEvent::Move(drop.x, drop.y), InputEvent::Release(drop.x, drop.y)});
        EXPECT_EQ(MemberNames(*group), c.order) << c.answer << " " << c.dropColumn;
        std::string question;
        for (char ch : c.question)
            if (ch != ' ') question += ch;
        EXPECT_NE(LastQuestion().find(question), std::string::npos) << LastQuestion();
        Driver().ClearAnswers();
        ClearError();
    }
    // A transposed sheet lets nothing be dragged.
    ASSERT_TRUE(RunMenuCommand(window, 284));
    EXPECT_NE(group->GetFlagByte(0) & kSheetTransposed, 0);
    EXPECT_FALSE(PaneOf(window)->AllowsBlockDrag());
}

TEST_F(TableWindowCommands, GroupReportOptionsRebuildTheReport) {
    Run("wfcreate(wf=tr) q 2001 2003");
    Run("series x = @trend");
    Run("series y = 2 * @trend");
    Run("group g x y");
    Run("show g");
    TBaseWindow* window = Window("G");
    ASSERT_NE(window, nullptr);
    window->ShowViewCode(kGroupViewDatedTable, 0);
    TTableSubWindow* pane = PaneOf(window);
    ASSERT_NE(pane, nullptr);
    auto* report = dynamic_cast<GroupReport*>(pane->GetTable());
    ASSERT_NE(report, nullptr);

    Driver().Answer("TAB_GRS_TABLE", kIdOk, {ControlInput::Text(kReportTitleEdit, "Output table")});
    ASSERT_TRUE(RunMenuCommand(window, 2900));
    EXPECT_EQ(std::string(report->GetTitle().c_str()), "Output table");
    EXPECT_GT(PaneOf(window)->TitleHeight(), 0);

    // The row options open on the member of the current row.
    int row = -1;
    for (size_t r = 0; r < report->Rows().size(); ++r)
        if (report->Rows()[r].kind == 3 && report->Rows()[r].member == 1) row = static_cast<int>(r) + 1;
    ASSERT_GT(row, 0);
    pane = PaneOf(window);
    int displayRow = DisplayRowOf(*pane, row);
    pane->CellSection()->SetCurrent(0, displayRow);
    Driver().Answer("TAB_GRS_ENTRY", kIdOk, {ControlInput::Text(kReportLabelEdit, "Doubled")});
    ASSERT_TRUE(RunMenuCommand(window, 2910));
    bool labelled = false;
    for (int r = 0; r < report->GetRowCount(); ++r) {
        vstring* text = report->GetCellText(0, r, 0);
        if (text && std::string(text->c_str()) == "Doubled") labelled = true;
    }
    EXPECT_TRUE(labelled) << "the second member's row takes the label";
    // A sheet that is no report ignores the items.
    window->ShowViewCode(kGroupViewSheet, 0);
    Driver().ClearTranscript();
    ASSERT_TRUE(RunMenuCommand(window, 2900));
    EXPECT_TRUE(Driver().Transcript().empty());
    // A pane that shows no table leaves the items to others.
    window->ShowViewCode(kGroupViewDefinition, 0);
    ASSERT_EQ(PaneOf(window), nullptr);
    EXPECT_FALSE(RunTableWindowCommand(window, 481));
}

}  // namespace
