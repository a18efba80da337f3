// The table pane's clipboard: Copy of a block read back by independent
// readers (unrtf for the Rich Text item, Python's csv reader for the text
// item), the editors' own Copy and Cut, and Paste with its kinds, repeats,
// shape error, Paste Special and refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "expr/expr_startup.h"
#include "output/views/group_spreadsheet.h"
#include "platform/clipboard.h"
#include "support/series_test_page.h"
#include "table_pane_fixture.h"
#include "ui/table/table_clipboard.h"

namespace {

using panetest::PaneTest;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files of this process: CTest runs each case in a process of its own,
// side by side, so a fixed name would be written by two cases at once.
std::string TempPath(const std::string& name) {
    return "/tmp/ostrel_clipboard_test_" + std::to_string(::getpid()) + "_" + name;
}

// Runs a reader over a file and gives what it printed.
std::string Run(const std::string& command) {
    const std::string out = TempPath("out.txt");
    if (std::system((command + " > " + out + " 2>/dev/null").c_str()) != 0) return "<failed>";
    return ReadFile(out);
}

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0; }

std::string WriteTemp(const std::string& name, const std::string& bytes) {
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

class ClipboardTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        platform::HoldClipboardOpen("");
        platform::EmptyClipboard();
    }
    void TearDown() override {
        platform::EmptyClipboard();
        ClearError();
        for (const char* name : {"out.txt", "text.txt", "item.rtf"}) std::remove(TempPath(name).c_str());
        PaneTest::TearDown();
    }
    // Selects the block from (c0, r0) to (c1, r1) by a press and a
    // shift-click.
    void Select(int c0, int r0, int c1, int r1) {
        Click(c0, r0);
        Click(c1, r1, kModShift);
    }
    // A dense output table of 4 columns and 5 rows: a header row, labels
    // in column 0, numbers with two decimals.
    Table* Numbers() {
        Table* table = &Make<panetest::SheetLike>(4, 5, kTableKindDense);
        const char* heads[] = {"", "GDP", "CPI", "RATE"};
        for (int c = 0; c < 4; ++c) table->SetTextChars(c, 0, heads[c]);
        for (int r = 1; r < 5; ++r) {
            table->SetTextChars(0, r, ("Q" + std::to_string(r)).c_str());
            for (int c = 1; c < 4; ++c) table->SetNumber(c, r, r * 10 + c + 1.0 / 3, 0x32);
        }
        table->SetHeaderRow(0);
        table->SetHeaderCounts(1, 1);
        return table;
    }
};

// The text item split by `python3 -c 'import csv,sys; [print("|".join(r))
// for r in csv.reader(open(sys.argv[1], newline=""), delimiter="\t")]'`,
// and the RTF item's words by `unrtf --text` (its "###" comment lines and
// "---" rule left out).
std::string CsvCells(const std::string& text) {
    const std::string path = WriteTemp("text.txt", text);
    return Run("python3 -c 'import csv,sys; [print(\"|\".join(r)) for r in csv.reader(open(sys.argv[1], newline=\"\"), "
               "delimiter=\"\\t\")]' " +
               path);
}
std::string RtfWords(const std::string& rtf) {
    const std::string path = WriteTemp("item.rtf", rtf);
    return Run("unrtf --text " + path + " | grep -v '^###' | grep -v '^---' | tr -s ' \\t\\n' ' '");
}

TEST_F(ClipboardTest, CopyOfABlockGivesExactlyItsCellsInBothItemsAndTheLocale) {
    if (!Have("unrtf") || !Have("python3")) GTEST_SKIP() << "unrtf or python3 is not installed";
    struct Case {
        int unformatted;
        int headers;
        const char* text;  // rows of the csv reader joined by "|", lines by "\n"
        const char* rtfWords;
    } cases[] = {
        // Rows 2 to 4 of columns 1 and 2 (a 2 x 3 block), as shown (the
        // cells' fixed form keeps a blank in front) and at full precision
        // (16 digits: `["%.16g" % (r*10+c+1/3) for r in (2,3,4) for c in
        // (1,2)]`), without and with the header row and labels.
        {0, 0, " 21.33| 22.33\n 31.33| 32.33\n 41.33| 42.33\n", " 21.33 22.33 31.33 32.33 41.33 42.33 "},
        {1, 0, "21.33333333333333|22.33333333333333\n31.33333333333333|32.33333333333334\n41.33333333333334|42.33333333333334\n",
         " 21.33333333333333 22.33333333333333 31.33333333333333 32.33333333333334 41.33333333333334 42.33333333333334 "},
        {0, 1, "|GDP|CPI\nQ2| 21.33| 22.33\nQ3| 31.33| 32.33\nQ4| 41.33| 42.33\n",
         " GDP CPI Q2 21.33 22.33 Q3 31.33 32.33 Q4 41.33 42.33 "},
    };
    for (const Case& c : cases) {
        Table* table = Numbers();
        Show(*table);
        Select(1, 2, 2, 4);
        driver.Answer("TAB_COPYFMT_HDR", kIdOk,
                          {ControlInput::Value(c.unformatted ? 871 : 870, 1), ControlInput::Value(873, c.headers)});
        pane->RunCommand(kCommandCopy);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(CsvCells(platform::GetClipboardText()), c.text) << c.unformatted << c.headers;
        EXPECT_EQ(RtfWords(platform::GetClipboardNamedFormat("rich text format")), c.rtfWords) << c.unformatted << c.headers;
        EXPECT_EQ(platform::GetClipboardLocale(), 2048u);
    }
}

TEST_F(ClipboardTest, NothingSelectedBeepsAndEditorsCopyAndCutTheirOwnText) {
    Table* table = Numbers();
    Show(*table);
    pane->CellSection()->SetSelectionBlock(-1, -1, -1, -1);
    const int beeps = uitest::State().beeps;
    pane->RunCommand(kCommandCopy);
    EXPECT_EQ(pane->LastStatus(), "Nothing has been selected");
    EXPECT_EQ(uitest::State().beeps, beeps + 1);
    EXPECT_FALSE(platform::ClipboardHasText());

    // In edit mode the edit bar takes a click into it: its text is what
    // Copy and Cut act on.
    DenseSheet* editing = StoredTable(2, 2, true);
    editing->SetTextChars(0, 0, "hello world");
    Show(*editing);
    Click(0, 0);
    TEditField* bar = pane->EditBar();
    ASSERT_NE(bar, nullptr);
    bar->ButtonDown(0, 0);
    bar->SetCaret(0);
    for (int i = 0; i < 5; ++i) bar->KeyDown(kKeyRight, kModShift, 1);
    // The caret at 5 with the anchor at 0: "hello" is selected.
    ASSERT_EQ(bar->SelectionLast() - bar->SelectionFirst(), 5);
    pane->RunCommand(kCommandCopy);
    EXPECT_EQ(platform::GetClipboardText(), "hello");
    pane->RunCommand(kCommandCut);
    EXPECT_EQ(platform::GetClipboardText(), "hello");
    EXPECT_EQ(bar->Text(), " world");
    EXPECT_EQ(CellText(*editing, 0, 0), "hello world") << "the cell keeps its text until the edit is committed";
}

// A table that answers as a sheet with new columns (kind 0) and records the
// texts and kinds a paste hands it.
class RecordingSheet : public panetest::SheetLike {
public:
    RecordingSheet() : SheetLike(6, 8, kTableKindStored) { SetEditMode(1); }
    int GetColumnKind(int) override { return 0; }
    void SetTextCharsAlias(int column, int row, const char* chars, int kind) override {
        written.push_back(std::to_string(column) + "," + std::to_string(row) + ":" + chars + ":" + std::to_string(kind));
        SetTextChars(column, row, chars);
    }
    std::vector<std::string> written;
};

// Tab text as `csv.writer(buffer, dialect="excel-tab")` writes the rows
// ["NUM","WHEN","WHO"], [1.5, date(2024,3,5), "Ann"], [-2.25,
// date(2023,12,31), "Bob Lee"], [1e-3, date(2000,1,1), "Cy"].
const char kPythonTabText[] =
    "NUM\tWHEN\tWHO\r\n1.5\t2024-03-05\tAnn\r\n-2.25\t2023-12-31\tBob Lee\r\n0.001\t2000-01-01\tCy\r\n";

TEST_F(ClipboardTest, PasteDetectsNumbersDatesAndTextsByColumn) {
    RecordingSheet& sheet = Make<RecordingSheet>();
    Show(sheet);
    platform::SetClipboardText(kPythonTabText + 14);  // the data rows without the names
    Click(1, 1);
    pane->RunCommand(kCommandPaste);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // Dates arrive as `d.strftime("%Y-%m-%d %H:%M:%S.%f")[:-3]` of
    // datetime(2024,3,5), datetime(2023,12,31) and datetime(2000,1,1).
    const std::vector<std::string> expected = {
        "1,1:1.5:2", "2,1:2024-03-05 00:00:00.000:3", "3,1:Ann:1",
        "1,2:-2.25:2", "2,2:2023-12-31 00:00:00.000:3", "3,2:Bob Lee:1",
        "1,3:0.001:2", "2,3:2000-01-01 00:00:00.000:3", "3,3:Cy:1",
    };
    EXPECT_EQ(sheet.written, expected);
}

TEST_F(ClipboardTest, PasteIntoAGroupSheetsNewColumnsMakesSeriesOfEachKind) {
    SeriesTestPage page(kFrequencyQuarterly, "1990Q1", 10);
    StartExpr();
    new series("X", 1, 1, kSeriesStored);
    series_list group;
    group.AddItems("X", false, false, kItemExpressions, false, nullptr);
    GroupSpreadSheet sheet(&group, page.Page());
    sheet.SetEditMode(1);
    Show(sheet);
    platform::SetClipboardText(kPythonTabText);
    // The spare column's names row.
    pane->CellSection()->SetCurrent(2, 0);
    pane->CellSection()->SetSelectionBlock(2, 0, 2, 0);
    pane->RunCommand(kCommandPaste);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(pane->LastStatus(), "");
    ASSERT_EQ(group.Count(), 4);
    auto* number = dynamic_cast<series*>(group.GetMember(1));
    auto* when = dynamic_cast<series*>(group.GetMember(2));
    auto* who = dynamic_cast<seriesAlpha*>(group.GetMember(3));
    ASSERT_TRUE(number && when && who);
    EXPECT_STREQ(number->GetNameChars(), "NUM");
    EXPECT_EQ(dynamic_cast<seriesAlpha*>(number), nullptr);
    EXPECT_DOUBLE_EQ(number->Value(1), -2.25);
    EXPECT_EQ(when->cellFormat.part0.Mode(), DisplayFormat::kModeDate);
    // 2023-12-31 is day 738884 counted from 0001-01-01 as day 0:
    // `date(2023,12,31).toordinal() - 1`.
    EXPECT_DOUBLE_EQ(when->Value(1), 738884);
    EXPECT_STREQ(who->GetText(1).c_str(), "Bob Lee");
    // The pane goes before the sheet it shows.
    pane.reset();
}

TEST_F(ClipboardTest, PasteRepeatsOverMultiplesAndRefusesOtherShapes) {
    struct Case {
        int c1, r1;        // the selection from (1, 1)
        int answer;        // to the repetition question; 0: none asked
        const char* shown; // the error shown at once
        int filled;        // cells of the block that hold a pasted value
    } cases[] = {
        {4, 6, kIdYes, "", 24},  // 4 x 6: the 2 x 2 data six times
        {4, 6, kIdNo, "", 0},
        {3, 3, 0, "Copy area must be the same size or shape of the paste area.", 0},
        {1, 1, 0, "", 4},  // one cell: pasted once from it
    };
    for (const Case& c : cases) {
        DenseSheet* table = StoredTable(8, 10, true);
        Show(*table);
        platform::SetClipboardText("1\t2\r\n3\t4\r\n");
        Select(1, 1, c.c1, c.r1);
        if (c.answer) driver.Answer("MSG_QUESTION_YN", c.answer);
        uitest::State().notices.clear();
        pane->RunCommand(kCommandPaste);
        EXPECT_FALSE(ErrorPending());
        if (*c.shown) {
            ASSERT_FALSE(uitest::State().notices.empty());
            EXPECT_NE(uitest::State().notices.back().find(c.shown), std::string::npos) << uitest::State().notices.back();
        } else {
            EXPECT_TRUE(uitest::State().notices.empty()) << uitest::State().notices.front();
        }
        int filled = 0;
        for (int col = 1; col <= 6; ++col)
            for (int row = 1; row <= 8; ++row) {
                const std::string text = CellText(*table, col, row);
                if (text.empty()) continue;
                ++filled;
                const int expected = ((row - 1) % 2) * 2 + ((col - 1) % 2) + 1;
                // The stored table reads a typed number as a number.
                EXPECT_EQ(std::stod(text), expected) << col << "," << row;
            }
        EXPECT_EQ(filled, c.filled) << c.c1 << "x" << c.r1;
        EXPECT_EQ(driver.PendingAnswers(), 0u);
    }
}

TEST_F(ClipboardTest, PasteSpecialCommaWithTransposeWritesDownAColumn) {
    DenseSheet* table = StoredTable(4, 5, true);
    Show(*table);
    platform::SetClipboardText("1,2,3\r\n");
    Click(1, 1);
    driver.Answer("TAB_PASTESPECIAL", kIdOk, {ControlInput::Value(898, 2), ControlInput::Value(899, 1)});
    pane->RunCommand(kCommandPasteSpecial);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // The stored table reads the typed numbers as numbers.
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(std::stod(CellText(*table, 1, row)), row);
    EXPECT_EQ(CellText(*table, 2, 1), "");
}

TEST_F(ClipboardTest, PasteRefusesATableOutsideEditModeAndAnEmptyClipboard) {
    DenseSheet* readOnly = StoredTable(3, 3, false);
    Show(*readOnly);
    platform::SetClipboardText("1");
    Click(1, 1);
    uitest::State().notices.clear();
    pane->RunCommand(kCommandPaste);
    ASSERT_FALSE(uitest::State().notices.empty());
    EXPECT_NE(uitest::State().notices.back().find("Window can not be edited or Edit Mode not turned on"), std::string::npos);
    EXPECT_FALSE(ErrorPending());

    DenseSheet* editing = StoredTable(3, 3, true);
    Show(*editing);
    platform::EmptyClipboard();
    Click(1, 1);
    pane->RunCommand(kCommandPaste);
    EXPECT_EQ(ErrorCode(), kErrorClipboardUnusable) << "418 stays pending";
    ClearError();

    // A stored table takes every field as text, numbers and dates alike:
    // its own typed entry reads them afterwards.
    struct Recording : DenseSheet {
        Recording() : DenseSheet(4, 4, 120, 0) { SetEditMode(1); }
        void SetTextCharsAlias(int column, int row, const char* chars, int kind) override {
            written.push_back(std::string(chars) + ":" + std::to_string(kind));
            DenseSheet::SetTextCharsAlias(column, row, chars, kind);
        }
        std::vector<std::string> written;
    };
    Recording& stored = Make<Recording>();
    Show(stored);
    platform::SetClipboardText("0001.50\t2024-03-05\tAnn\r\n");
    Click(1, 1);
    pane->RunCommand(kCommandPaste);
    EXPECT_EQ(stored.written, (std::vector<std::string>{"0001.50:1", "2024-03-05:1", "Ann:1"}));
}

}  // namespace
