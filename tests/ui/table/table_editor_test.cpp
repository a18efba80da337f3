// The edit bar and the in-cell editor, and the pane commands: clearing,
// merging, fonts, the series commands and the sheet toggles.
#include <gtest/gtest.h>

#include <string>

#include "table_pane_fixture.h"
#include "ui/kit/font_dialog.h"

namespace panetest {
namespace {

// Plays scripted keys, clicks and commands into a table pane and compares what its two text
// controls show with what the table stores. A test builds a table, shows it in the pane, sends the
// input and then reads the controls, the current cell, the selected block and the cells. Typed
// text stays in the controls until an arrow key, Return, a click elsewhere or a loss of focus
// stores it, and Escape drops it. Answers to dialogs are queued in the driver before the command
// that raises them, and its transcript then shows what was asked.
class EditorTest : public PaneTest {
protected:
    // EditBar() is null while the table shown is not in edit mode, as the clear test below checks,
    // so this may only be called with an editable table on show.
    TEditField& Bar() { return *pane->EditBar(); }
    TEditField& InCell() { return *pane->InCellEditor(); }
    // The question as asked, without the line breaks of its layout.
    std::string Question() {
        // back() on an empty transcript would be undefined, so a command that asked nothing gives
        // an empty string and the comparison simply fails.
        if (driver.Transcript().empty()) return std::string();
        std::string text = driver.Transcript().back().TextOf(101);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\n') continue;
            // Two line breaks in a row separate paragraphs and are kept; the extra step skips the
            // second one, which would otherwise turn into a space. "a\nb\n\nc" becomes "a b\n\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
                continue;
            }
            text[i] = ' ';
        }
        return text;
    }
};

TEST_F(EditorTest, TypingShowsTheInCellEditorAndDownStoresTheTextAndMoves) {
    // The third argument puts the table into edit mode. Tables built without it start with
    // GetEditMode() at 0.
    auto table = StoredTable(5, 5, true);
    Show(*table);
    ASSERT_EQ(pane->FocusedPart(), TTableSubWindow::Focus::kEditBar);
    Play({InputEvent::Type("12")});
    EXPECT_EQ(Bar().Text(), "12");
    EXPECT_EQ(InCell().Text(), "12") << "mirrored";
    EXPECT_TRUE(InCell().IsVisible());
    Play({InputEvent::Key(kKeyDown)});
    cell* stored = table->GetCell(0, 0);
    // The entry "12" must arrive as a number, not as text. The assertion also ends the test before
    // the cast below could treat another kind of cell as a numCell.
    ASSERT_EQ(stored->GetKind(), kCellNumber);
    EXPECT_EQ(static_cast<numCell*>(stored)->GetValue(), 12);
    // Pairs are column first, then row: Down went from row 0 to row 1 of column 0.
    EXPECT_EQ(Current(), (std::pair<int, int>{0, 1}));
    EXPECT_FALSE(InCell().IsVisible());
    // The bar now shows the new current cell, which is empty.
    EXPECT_EQ(Bar().Text(), "");
}

TEST_F(EditorTest, EscRestoresTheCellInBothControls) {
    auto table = StoredTable(5, 5, true);
    table->SetTextChars(0, 0, "old");
    Show(*table);
    Play({InputEvent::Type("zz"), InputEvent::Key(kKeyEscape)});
    EXPECT_EQ(Bar().Text(), "old");
    EXPECT_EQ(InCell().Text(), "old");
    EXPECT_EQ(CellText(*table, 0, 0), "old");
    EXPECT_EQ(Current(), (std::pair<int, int>{0, 0}));
}

TEST_F(EditorTest, LeftCommitsAndMovesUnlessAClickPutTheControlInCaretMode) {
    auto table = StoredTable(5, 5, true);
    Show(*table);
    // Without caret mode the arrows belong to the grid even while text is being typed: Left stores
    // "q" in column 1, then moves back to column 0.
    Play({InputEvent::Key(kKeyRight), InputEvent::Type("q"), InputEvent::Key(kKeyLeft)});
    EXPECT_EQ(CellText(*table, 1, 0), "q");
    EXPECT_EQ(Current(), (std::pair<int, int>{0, 0}));

    const UiRect bar = pane->EditBarRect();
    // The press lands 200 pixels into the bar, far behind the three letters, so the caret goes to
    // the end of the text, at 3.
    Play({InputEvent::Type("abc"), InputEvent::Press(bar.left + 200, bar.top + 5), InputEvent::Release(bar.left + 200, bar.top + 5)});
    EXPECT_TRUE(Bar().CaretMode());
    EXPECT_EQ(Bar().Caret(), 3);
    Play({InputEvent::Key(kKeyLeft)});
    EXPECT_EQ(Bar().Caret(), 2);
    EXPECT_EQ(Current(), (std::pair<int, int>{0, 0}));
    // Moving the caret is no commit: "abc" is still only in the controls.
    EXPECT_EQ(CellText(*table, 0, 0), "");
}

TEST_F(EditorTest, F2OpensTheInCellEditorWithTheCaretAtTheStart) {
    auto table = StoredTable(5, 5, true);
    table->SetTextChars(0, 0, "text");
    Show(*table);
    Play({InputEvent::Key(kKeyF2)});
    EXPECT_TRUE(InCell().IsVisible());
    EXPECT_TRUE(InCell().CaretMode());
    EXPECT_EQ(InCell().Caret(), 0);
    EXPECT_EQ(pane->FocusedPart(), TTableSubWindow::Focus::kInCell);
    // In caret mode the arrows move within the text, from 0 to 2, and the current cell stays. The
    // X typed next therefore lands between "te" and "xt".
    Play({InputEvent::Key(kKeyRight), InputEvent::Key(kKeyRight)});
    EXPECT_EQ(InCell().Caret(), 2);
    EXPECT_EQ(Current(), (std::pair<int, int>{0, 0}));
    Play({InputEvent::Type("X")});
    EXPECT_EQ(InCell().Text(), "teXxt");
    EXPECT_EQ(Bar().Text(), "teXxt") << "typing in the cell mirrors into the bar";
}

TEST_F(EditorTest, ADoubleClickOpensTheInCellEditorAtTheStartOfTheText) {
    auto table = StoredTable(5, 5, true);
    table->SetTextChars(2, 2, "text");
    Show(*table);
    // A plain click first makes (2, 2) the current cell; the double click then opens the editor on
    // it.
    Click(2, 2);
    const CanvasPoint p = At(2, 2);
    Play({InputEvent::DoubleClick(p.x, p.y)});
    EXPECT_TRUE(InCell().IsVisible());
    EXPECT_TRUE(InCell().CaretMode());
    EXPECT_EQ(InCell().Caret(), 0);
    EXPECT_EQ(InCell().Text(), "text");
    EXPECT_EQ(pane->FocusedPart(), TTableSubWindow::Focus::kInCell);
}

TEST_F(EditorTest, TypingInTheGridReplacesTheTextButEscStillRestoresTheCell) {
    auto table = StoredTable(5, 5, true);
    table->SetTextChars(0, 0, "old");
    Show(*table);
    // The character goes straight to the grid section, not through the control that has the focus.
    // It starts the text afresh, giving "z" and not "oldz", while the stored cell waits for a
    // commit.
    pane->CellSection()->Char('z');
    EXPECT_EQ(Bar().Text(), "z");
    EXPECT_EQ(CellText(*table, 0, 0), "old");
    Play({InputEvent::Key(kKeyEscape)});
    EXPECT_EQ(CellText(*table, 0, 0), "old");
    EXPECT_EQ(Bar().Text(), "old");
}

TEST_F(EditorTest, TheInCellEditorGrowsLeftForRightJustifiedCellsAndCentredTextTurnsLeft) {
    auto table = StoredTable(6, 5, true);
    // Column 3 has room on its left, whereas the right justified cell in column 0 on the next line
    // has none. The two take different ways to grow.
    table->SetTextCharsAndFlags(3, 0, "r", kCellJustifyRight);
    table->SetTextCharsAndFlags(0, 1, "r", kCellJustifyRight);
    table->SetTextCharsAndFlags(2, 2, "c", kCellJustifyCentre);
    Show(*table);
    TTableWinSection* cells = pane->CellSection();
    const std::string wide(20, 'a');  // 100 pixels and 5 to spare: two columns

    Click(3, 0);
    Play({InputEvent::Type(wide)});
    // Columns are 60 pixels wide, so the 105 needed take columns 2 and 3 together, 120 pixels, and
    // the editor starts at the left edge of column 2.
    EXPECT_EQ(InCell().Rect().left, cells->CellRect(2, 0).left);
    EXPECT_EQ(InCell().Alignment(), kAlignRight);

    Click(0, 1);
    Play({InputEvent::Type(wide)});
    EXPECT_EQ(InCell().Rect().left, cells->CellRect(0, 1).left) << "at the left edge it grows rightwards";
    // Column 0 and 40 pixels of column 1 make the 100 pixels that the text itself takes.
    EXPECT_GE(InCell().Rect().right, cells->CellRect(1, 1).left + 40);

    Click(2, 2);
    // Two letters fit the column, so the text stays centred. The long text typed after them in the
    // same edit no longer fits and turns the alignment left.
    Play({InputEvent::Type("ab")});
    EXPECT_EQ(InCell().Alignment(), kAlignCentre);
    Play({InputEvent::Type(wide)});
    EXPECT_EQ(InCell().Alignment(), kAlignLeft);
    EXPECT_GT(InCell().CentreSwitchWidth(), 60);
}

TEST_F(EditorTest, DeleteOnOneCellEditsTheBarAndOnABlockIsHandedOn) {
    auto table = StoredTable(5, 5, true);
    table->SetTextChars(0, 0, "abc");
    table->SetTextChars(1, 0, "def");
    Show(*table);
    Play({InputEvent::Key(kKeyDelete)});
    EXPECT_EQ(Bar().Text(), "");
    EXPECT_TRUE(InCell().IsVisible());
    EXPECT_EQ(CellText(*table, 0, 0), "abc") << "nothing stored before a commit";
    // Drops the pending deletion, so that the block test starts from the stored "abc".
    Play({InputEvent::Key(kKeyEscape)});

    Play({InputEvent::Key(kKeyRight, kModShift)});
    // Block() gives left, top, right, bottom: two cells side by side in row 0.
    ASSERT_EQ(Block(), (std::array<int, 4>{0, 0, 1, 0}));
    // With the whole text selected, a Delete handled by the bar would empty it. That "abc"
    // survives shows that the key was passed on.
    Bar().SelectAll();
    Play({InputEvent::Key(kKeyDelete)});
    EXPECT_EQ(Bar().Text(), "abc");
}

TEST_F(EditorTest, FocusLossAndGridClicksCommit) {
    auto table = StoredTable(5, 5, true);
    Show(*table);
    Play({InputEvent::Type("k"), InputEvent::LoseFocus()});
    EXPECT_EQ(CellText(*table, 0, 0), "k");
    // The pane needs the focus back before the next keys can reach its controls.
    pane->SetFocus();
    Play({InputEvent::Key(kKeyDown), InputEvent::Type("m")});
    // The click stores "m" in the cell being left, (0, 1), and only then makes (3, 3) current.
    Click(3, 3);
    EXPECT_EQ(CellText(*table, 0, 1), "m");
    EXPECT_EQ(Current(), (std::pair<int, int>{3, 3}));
}

TEST_F(EditorTest, ALongEntryIsStoredWhole) {
    auto table = StoredTable(5, 5, true);
    Show(*table);
    const std::string text(450, 'x');
    Play({InputEvent::Type(text), InputEvent::Key(kKeyReturn)});
    // Comparing with the whole string catches a cut as well as a changed character.
    EXPECT_EQ(CellText(*table, 0, 0), text);
}

TEST_F(EditorTest, AFixedCellCannotBeEdited) {
    DenseTable& table = Make<DenseTable>(4, 4, 120, 0);
    table.SetTextChars(1, 1, "fixed");
    table.AddCellFlagsAt(1, 1, kCellFixed);
    // With edit mode on, the flag on the cell is the only thing left that can refuse the edit.
    table.SetEditMode(1);
    Show(table);
    Click(1, 1);
    EXPECT_TRUE(Bar().IsReadOnly());
    EXPECT_EQ(Bar().Text(), kCellNotEditable);
    // Down would commit an ordinary edit. Neither the typed letters nor the notice shown in the
    // bar may end up in the cell.
    Play({InputEvent::Type("zz"), InputEvent::Key(kKeyDown)});
    EXPECT_EQ(CellText(table, 1, 1), "fixed");
}

// --- commands ------------------------------------------------------------------------------

TEST_F(EditorTest, ClearAsksToSwitchToEditModeFirst) {
    for (int answer : {kIdYes, kIdNo}) {
        // Each answer gets a fresh table, because Yes leaves the table in edit mode and its cells
        // empty.
        auto table = StoredTable(5, 5);
        table->SetTextChars(1, 1, "a");
        table->SetTextChars(2, 2, "b");
        Show(*table);
        pane->CellSection()->SetSelectionBlock(1, 1, 2, 2);
        driver.Answer("MSG_QUESTION_YN", answer);
        pane->RunCommand(kCommandClearContents);
        EXPECT_EQ(Question(),
                  "Must be in edit mode to modify table.\n\nWould you like to switch to edit mode and clear the contents "
                  "of the highlighted cells?");
        EXPECT_EQ(CellText(*table, 1, 1), answer == kIdYes ? "" : "a");
        EXPECT_EQ(table->GetEditMode(), answer == kIdYes ? 1 : 0);
        // The edit bar comes into being with the switch to edit mode, so after No there is still
        // none.
        EXPECT_EQ(pane->EditBar() != nullptr, answer == kIdYes);
        // Without this, a second turn that asked nothing would still find the question of the
        // first.
        driver.ClearTranscript();
    }
}

TEST_F(EditorTest, TheDeleteKeyClearsWithoutAskingTheMenuAsks) {
    auto table = StoredTable(5, 5, true);
    table->SetTextChars(1, 1, "a");
    table->SetTextChars(1, 2, "b");
    Show(*table);
    // While the bar has the focus, Delete on one cell only changes the pending text. With no part
    // focused, the key sent to the grid clears the stored cell at once.
    pane->GiveFocus(TTableSubWindow::Focus::kNone);
    pane->CellSection()->SetSelectionBlock(1, 1, 1, 1);
    pane->CellSection()->KeyDown(kKeyDelete, 0, 1);
    EXPECT_TRUE(driver.Transcript().empty());
    EXPECT_EQ(CellText(*table, 1, 1), "");
    pane->CellSection()->SetSelectionBlock(1, 2, 1, 2);
    // The same clearing run as a command does ask, so an answer must be waiting.
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    pane->RunCommand(kCommandClearContents);
    EXPECT_EQ(Question(), "Are you sure you want to clear the contents of the highlighted cells?");
    EXPECT_EQ(CellText(*table, 1, 2), "");
}

TEST_F(EditorTest, ClearingAGroupSheetKeepsItsNamesRow) {
    SheetLike& group = Make<SheetLike>(4, 5, kTableKindSpreadSheet);
    group.SetEditMode(1);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 5; ++r) group.SetTextChars(c, r, "v");
    Show(group);
    // The block takes in row 0 on purpose: of rows 0 to 4 only 1 to 4 may be cleared. Column 3
    // lies outside and shows that the clearing stops at the block.
    pane->CellSection()->SetSelectionBlock(1, 0, 2, 4);
    pane->ClearContents(false);
    EXPECT_EQ(CellText(group, 1, 0), "v");
    EXPECT_EQ(CellText(group, 2, 0), "v");
    EXPECT_EQ(CellText(group, 1, 1), "");
    EXPECT_EQ(CellText(group, 2, 4), "");
    EXPECT_EQ(CellText(group, 3, 4), "v");
}

TEST_F(EditorTest, MergeToggleMergesTheFirstRowAndDissolvesARun) {
    DenseTable& table = Make<DenseTable>(6, 5, 120, 0);
    table.SetEditMode(1);
    Show(table);
    TTableWinSection* cells = pane->CellSection();
    cells->SetCurrent(1, 1);
    cells->SetSelectionBlock(1, 1, 3, 2);
    pane->RunCommand(kCommandMergeCells);
    EXPECT_TRUE(table.GetCellFlags(1, 1) & kCellMergeContent);
    // The first cell of the run carries kCellMergeLeft as well, besides the kCellMergeContent that
    // marks it alone as the holder of the content.
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(table.GetCellFlags(c, 1) & kCellMergeLeft) << c;
    EXPECT_FALSE(table.GetCellFlags(2, 2) & kCellMergeMask) << "only the first row";
    // One cell in the middle of the run is enough: the toggle has to find both ends, columns 1 and
    // 3, and clear the merge flags from all three cells.
    cells->SetCurrent(2, 1);
    cells->SetSelectionBlock(2, 1, 2, 1);
    pane->RunCommand(kCommandMergeCells);
    for (int c = 1; c <= 3; ++c) EXPECT_FALSE(table.GetCellFlags(c, 1) & kCellMergeMask) << c;
}

TEST_F(EditorTest, DeletingAWholeRowOfAStoredTableMovesTheRowsBelowUp) {
    auto table = StoredTable(3, 4, true);
    table->SetTextChars(0, 1, "one");
    table->SetTextChars(0, 2, "two");
    Show(*table);
    // The block runs to the last displayed column, so row 1 counts as selected whole and "two"
    // moves up from row 2.
    pane->CellSection()->SetSelectionBlock(0, 1, pane->CellSection()->DisplayColumns() - 1, 1);
    pane->RunCommand(kCommandDeleteCells);
    EXPECT_EQ(CellText(*table, 0, 1), "two");
    pane->CellSection()->SetSelectionBlock(0, 1, 2, 1);
    // Inserting pushes "two" back down to row 2 and leaves row 1 empty.
    pane->RunCommand(kCommandInsertCells);
    EXPECT_EQ(CellText(*table, 0, 1), "");
    EXPECT_EQ(CellText(*table, 0, 2), "two");
}

TEST_F(EditorTest, FontChooserRoundsToWholePointsAndRowsGrowButNeverShrink) {
    auto table = StoredTable(4, 4, true);
    table->SetTextChars(0, 0, "a");
    Show(*table);
    TTableWinSection* cells = pane->CellSection();
    const int before = cells->RowPos(1) - cells->RowPos(0);
    // A half rounds up: 10.5 is stored as 11.
    driver.Answer("FontDlg", kIdOk, {ControlInput::Text(kFontSizeCombo, "10.5")});
    pane->ChooseTableFont();
    EXPECT_EQ(table->GetTableFont().height, 11);
    // The height of row 0 is the distance between its own position and that of row 1.
    const int grown = cells->RowPos(1) - cells->RowPos(0);
    EXPECT_GT(grown, before);
    EXPECT_GE(grown, 16) << "11 points: 14 pixels and 2 of leading";
    LogFont small = table->GetTableFont();
    small.height = 6;
    // A font of 6 points needs less room than the 11 before it, yet the row keeps the height it
    // has grown to.
    pane->ApplyFont(small, 63, true);
    EXPECT_GE(cells->RowPos(1) - cells->RowPos(0), grown);
}

TEST_F(EditorTest, FontChooserRefusesASizeOutsideItsRange) {
    FontDialogRecord record;
    driver.Answer("FontDlg", kIdOk, {ControlInput::Text(kFontSizeCombo, "90")});
    // The refused 90 does not end the dialog with OK; this second answer closes it, and the result
    // is 0.
    driver.Answer("FontDlg", kIdCancel);
    EXPECT_EQ(RunFontDialog(nullptr, record), 0);
    // The record counts tenths of a point, so it still holds 8 points and nothing of the refused
    // entry.
    EXPECT_EQ(record.pointTenths, 80);
}

TEST_F(EditorTest, AFontForNoSelectionIsRefused) {
    auto table = StoredTable(4, 4, true);
    Show(*table);
    // A block of -1 on all sides stands for no selection.
    pane->CellSection()->SetSelectionBlock(-1, -1, -1, -1);
    LogFont font = table->GetTableFont();
    font.height = 12;
    pane->ApplyFont(font, 63, false);
    // Guards the back() below, which needs at least one notice.
    ASSERT_FALSE(uitest::State().notices.empty());
    EXPECT_NE(uitest::State().notices.back().find("No cells were selected. Font will not be changed"), std::string::npos);
    EXPECT_EQ(table->GetTableFont().height, 8);
}

// Records what the pane asks for and leaves the sheet alone, so the tests see which call was made
// and with which range. Every command reports success.
class FakeSheetCommands : public SheetCommands {
public:
    // The comma operator counts the call and then returns true, whatever the count is.
    bool ToggleLabels(Table&) override { return ++labels, true; }
    bool ToggleSample(Table&) override { return ++samples, true; }
    bool ToggleOrientation(Table&) override { return ++orientations, true; }
    bool RemoveSeries(Table&, int first, int last) override {
        removed = {first, last};
        return true;
    }
    // Takes a count where RemoveSeries takes a last index: a block over columns 2 to 3 arrives
    // here as (2, 2) and there as (2, 3).
    bool InsertSeries(Table&, int at, int count) override {
        inserted = {at, count};
        return true;
    }
    bool IsTransposed(const Table&) const override { return transposed; }
    int labels = 0, samples = 0, orientations = 0;
    // -1 marks a call that never came, since 0 would be a valid column.
    std::pair<int, int> removed{-1, -1}, inserted{-1, -1};
    bool transposed = false;
};

TEST_F(EditorTest, SeriesCommandsWorkOnTheSelectedColumnsOrRowsWhenTransposed) {
    for (bool transposed : {false, true}) {
        SheetLike& group = Make<SheetLike>(6, 6, kTableKindSpreadSheet);
        group.SetEditMode(1);
        Show(group);
        FakeSheetCommands commands;
        commands.transposed = transposed;
        pane->SetSheetCommands(&commands);
        // Columns 2 to 3 and rows 3 to 4 differ, so the recorded range tells which direction was
        // used.
        pane->CellSection()->SetSelectionBlock(2, 3, 3, 4);
        driver.Answer("MSG_QUESTION_YN", kIdYes);
        pane->RunCommand(kCommandRemoveSeries);
        EXPECT_EQ(Question(), "Are you sure you want to remove the selected series from the group?");
        EXPECT_EQ(commands.removed, transposed ? std::make_pair(3, 4) : std::make_pair(2, 3));
        EXPECT_EQ(Block()[0], Block()[2]) << "the selection shrinks to its first column";
        // The removal has shrunk the selection to one column, so the block is set again before
        // inserting.
        pane->CellSection()->SetSelectionBlock(2, 3, 3, 4);
        pane->RunCommand(kCommandInsertSeries);
        // Transposed, the series lie in rows: start at 3, two of them.
        EXPECT_EQ(commands.inserted, transposed ? std::make_pair(3, 2) : std::make_pair(2, 2));
        driver.ClearTranscript();
    }
    DenseTable& plain = Make<DenseTable>(4, 4, 120, 0);
    Show(plain);
    FakeSheetCommands commands;
    pane->SetSheetCommands(&commands);
    pane->RunCommand(kCommandRemoveSeries);
    EXPECT_EQ(commands.removed.first, -1) << "only group sheets have series";
}

TEST_F(EditorTest, LabelSampleAndTransposeToggles) {
    SheetLike& series = Make<SheetLike>(4, 6, 3);
    Show(series);
    FakeSheetCommands commands;
    pane->SetSheetCommands(&commands);
    pane->RunCommand(kCommandToggleLabels);
    EXPECT_EQ(commands.labels, 1);
    pane->RunCommand(kCommandToggleSample);
    EXPECT_EQ(commands.samples, 1);
    EXPECT_EQ(series.GetStructureChanged(), 0) << "the refresh consumed the change";
    pane->RunCommand(kCommandToggleOrientation);
    EXPECT_EQ(commands.orientations, 1);
    // The section is asked for anew, not kept from before: the pane must still have one after the
    // orientation has changed.
    EXPECT_NE(pane->CellSection(), nullptr);
    // The window menus reach the same toggles through the pane's items.
    TSubWindow& asPane = *pane;
    asPane.ToggleLabels();
    asPane.ToggleSample();
    // ToggleWide ends in ToggleOrientation, which takes that count from 1 to 2.
    asPane.ToggleWide();
    EXPECT_EQ(commands.labels, 2);
    EXPECT_EQ(commands.samples, 2);
    EXPECT_EQ(commands.orientations, 2);

    DenseTable& plain = Make<DenseTable>(4, 4, 120, 0);
    Show(plain);
    pane->SetSheetCommands(&commands);
    pane->RunCommand(kCommandToggleLabels);
    EXPECT_EQ(commands.labels, 2) << "labels belong to series and matrix sheets";
    // With no commands set, the pane must not call anything and answers with a status text
    // instead.
    pane->SetSheetCommands(nullptr);
    pane->RunCommand(kCommandToggleSample);
    EXPECT_EQ(pane->LastStatus(), "not available yet");
}

}  // namespace
}  // namespace panetest
