// The edit client's Find and Replace dialogs as the user works them, its
// right-button menu, and the command window's scroll requests passed on to
// the current window.
#include "ui/text/find_replace_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/kit/shell_frame.h"
#include "ui/kit/frame_menus.h"
#include "ui/shell/menu_commands.h"
#include "ui/text/text_pane.h"
#include "ui/text/text_window.h"
#include "../ui_fixture.h"

namespace {

class FindReplaceTest : public uitest::KitTest {
protected:
    FixedMetrics96 metrics;
    // No owner and not in command-line mode: a plain editor, which finds and replaces without
    // anyone to hand command lines to.
    TEditClient client{nullptr, false, false, metrics};
};

// One press of a dialog control: a typed text, a click, or Esc.
struct Press {
    enum Kind { kType, kClick, kEscape } kind;
    int id = 0;
    std::string text;
};
// Type and Click let a case list its presses in the order the user makes them. The braces fill
// kind, id and text by position, so the order of the fields in Press matters.
Press Type(int id, const std::string& text) { return {Press::kType, id, text}; }
Press Click(int id) { return {Press::kClick, id, {}}; }

TEST_F(FindReplaceTest, TheDialogsSearchAndReplaceAsTheirButtonsArePressed) {
    struct Case {
        const char* name;
        const char* text;
        // Offsets into the text, the end being one past the last selected character; equal values
        // are a bare caret. wantStart and wantEnd count the same way, but in the text as it is
        // after the presses.
        int selStart, selEnd;
        bool replace;
        std::vector<Press> presses;
        const char* after;
        int wantStart, wantEnd;
    } cases[] = {
        {"find next twice goes on to the following match", "ls y c x\rshow y\rls z c", 0, 0, false,
         {Type(kFindWhatEdit, "ls"), Click(kFindNextButton), Click(kFindNextButton)}, "ls y c x\rshow y\rls z c", 16, 18},
        {"match case skips other cases", "Show x\rshow y", 0, 0, false,
         {Type(kFindWhatEdit, "show"), Click(kMatchCaseBox), Click(kFindNextButton)}, "Show x\rshow y", 7, 11},
        {"whole word skips a word that holds it", "gdpx gdp", 0, 0, false,
         {Type(kFindWhatEdit, "gdp"), Click(kWholeWordBox), Click(kFindNextButton)}, "gdpx gdp", 5, 8},
        {"up searches towards the start", "a1 a2 a3", 6, 6, false,
         {Type(kFindWhatEdit, "a"), Click(kSearchUpRadio), Click(kFindNextButton)}, "a1 a2 a3", 3, 4},
        {"nothing found keeps the selection", "abc", 1, 2, false,
         {Type(kFindWhatEdit, "zz"), Click(kFindNextButton)}, "abc", 1, 2},
        {"replace first selects, then replaces and selects the next", "x=1\rx=2\rx=3", 0, 0, true,
         {Type(kFindWhatEdit, "x"), Type(kReplaceWithEdit, "yy"), Click(kReplaceButton), Click(kReplaceButton)},
         "yy=1\rx=2\rx=3", 5, 6},
        {"replace all from the start, whatever the selection", "x=1\rx=2\rx=3", 9, 9, true,
         {Type(kFindWhatEdit, "x"), Type(kReplaceWithEdit, "xx"), Click(kReplaceAllButton)}, "xx=1\rxx=2\rxx=3", 12, 12},
    };
    for (const Case& c : cases) {
        // A fresh client each time: the dialog keeps the choices of the last search.
        TEditClient client(nullptr, false, false, metrics);
        // Offsets traced: the second "ls" of the first case starts at 16, after 8 characters, a
        // break, 6 characters and a break. Upwards from 6 the match that starts at 6 is passed
        // over for the one at 3. After the first replacement, "yy=1" and its break take 5
        // characters, so the next x is 5 to 6. Replace All ends with a bare caret after the last
        // replacement, at 12.
        client.SetText(c.text);
        client.SetSelection(c.selStart, c.selEnd);
        ASSERT_TRUE(client.RunCommand(c.replace ? kEditReplace : kEditFind)) << c.name;
        // The command returns with the dialog still open, and the client hands out a pointer to
        // it; the presses below then work on the live dialog.
        CFindReplaceDialog* dialog = client.FindDialog();
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->IsReplace(), c.replace) << c.name;
        for (const Press& press : c.presses) {
            // Both calls return whether the control took the input, so a press on a missing or
            // disabled control fails here rather than later as a puzzling text.
            if (press.kind == Press::kType) EXPECT_TRUE(dialog->TypeText(press.id, press.text)) << c.name;
            else EXPECT_TRUE(dialog->Click(press.id)) << c.name << " " << press.id;
        }
        EXPECT_EQ(client.Text(), c.after) << c.name;
        EXPECT_EQ(client.SelectionStart(), c.wantStart) << c.name;
        EXPECT_EQ(client.SelectionEnd(), c.wantEnd) << c.name;
        // The dialog stays open between searches.
        EXPECT_EQ(client.FindDialog(), dialog) << c.name;
    }
}

TEST_F(FindReplaceTest, TheDialogOpensWithTheSelectionAndClosesOnCancel) {
    client.SetText("smpl 1990 1995\rshow x");
    // Runs from "1990" across the line break at 14 into the second line; what follows the break
    // must not reach the dialog.
    client.SetSelection(5, 20);
    client.RunCommand(kEditFind);
    CFindReplaceDialog* dialog = client.FindDialog();
    ASSERT_NE(dialog, nullptr);
    // The selection, cut at its line break, searching down.
    EXPECT_EQ(dialog->ControlText(kFindWhatEdit), "1990 1995");
    EXPECT_EQ(dialog->Control(kSearchDownRadio).value, 1);
    EXPECT_EQ(dialog->Control(kSearchUpRadio).value, 0);
    EXPECT_FALSE(dialog->HasControl(kReplaceWithEdit));
    // At most 79 characters to find.
    dialog->TypeText(kFindWhatEdit, std::string(100, 'q'));
    // The surplus is cut off rather than the whole text refused: 100 characters typed, 79 kept.
    EXPECT_EQ(dialog->ControlText(kFindWhatEdit).size(), 79u);
    // Nothing to find: the search button cannot be pressed.
    dialog->TypeText(kFindWhatEdit, "");
    EXPECT_FALSE(dialog->Click(kFindNextButton));
    dialog->PressEscape();
    // A closed dialog is reported as null. The old pointer is not used again; the next dialog is
    // fetched anew.
    EXPECT_EQ(client.FindDialog(), nullptr);
    // F3 repeats the dialog's last search without it.
    client.SetText("ab ab ab");
    client.SetCaret(0);
    client.RunCommand(kEditReplace);
    dialog = client.FindDialog();
    ASSERT_NE(dialog, nullptr);
    // With a bare caret there is no selection to preset, so the field is empty and Replace All is
    // as unavailable as Find Next was.
    EXPECT_EQ(dialog->ControlText(kFindWhatEdit), "");
    EXPECT_FALSE(dialog->Click(kReplaceAllButton));
    dialog->TypeText(kFindWhatEdit, "ab");
    // Selects the first "ab", 0 to 2. The client remembers this search after the dialog has
    // closed, which is what F3 needs.
    dialog->Click(kFindNextButton);
    dialog->Click(kFindCloseButton);
    EXPECT_EQ(client.FindDialog(), nullptr);
    // 114 is the virtual key code of F3. The search goes on from the selected match to the next
    // "ab", 3 to 5.
    client.KeyDown(114, 0, 1);
    EXPECT_EQ(client.SelectionStart(), 3);
    EXPECT_EQ(client.SelectionEnd(), 5);
}

TEST_F(FindReplaceTest, TheRightButtonAsksForTheTextWindowMenuWhoseCommandsTheClientRuns) {
    client.SetText("abc");
    ScriptedEventDriver mouse(&client, &client.Requests());
    mouse.Replay({InputEvent::RightPress(40, 7), InputEvent::RightRelease(40, 7)});
    // The client does not show the menu itself: it leaves a request with the popup's number and
    // the point of the click, which the test can read back.
    ASSERT_EQ(client.Requests().menus.size(), 1u);
    EXPECT_EQ(client.Requests().menus[0].popup, kTextWindowPopup);
    EXPECT_EQ(client.Requests().menus[0].x, 40);
    EXPECT_EQ(client.Requests().menus[0].y, 7);
    const MenuItem& menu = ViewEqPopup(kTextWindowPopup);
    EXPECT_EQ(menu.text, "TextWindow-RButton-73");
    std::vector<int> ids;
    for (const MenuItem& item : menu.items) ids.push_back(item.id);
    // The order is checked too, since it is the order in which the user sees the items.
    EXPECT_EQ(ids, (std::vector<int>{kEditUndo, kEditCut, kEditCopy, kEditPaste, kEditDelete, kEditFind, kEditReplace,
                                     kEditFindNext}));
    // True means that the client knows the command, not that it changed something: Cut and Copy
    // are taken here although the test selected nothing.
    for (int id : ids) EXPECT_TRUE(client.RunCommand(id)) << id;
}

TEST_F(FindReplaceTest, TheCommandWindowPassesScrollingOnToTheCurrentWindow) {
    auto* command = new CommandWindow;
    command->SetMetrics(&metrics);
    ASSERT_TRUE(command->CreateFrame(true));
    TEditClient& strip = command->TextPane()->Client();
    std::string lines;
    // A hundred lines leave both clients enough room that no scroll below is stopped by the end of
    // the text.
    for (int i = 0; i < 100; ++i) lines += "line " + std::to_string(i) + "\r";
    strip.SetText(lines);
    auto* other = new TTextEditWindow("notes", "notes.txt", nullptr);
    other->SetMetrics(&metrics);
    ASSERT_TRUE(other->CreateFrame(true));
    TEditClient& notes = other->TextPane()->Client();
    notes.SetText(lines);
    // A page is the number of lines that fit, so this makes Page Down worth exactly 10 lines.
    notes.SetVisibleHeight(10 * notes.LineHeight());

    // Another window is current: the request scrolls it, not the strip.
    TheFrame().currentWindow = other;
    strip.Wheel(-240, 0);
    EXPECT_EQ(strip.FirstVisibleLine(), 0);
    // A wheel step is 120 and moves three lines, a negative one towards the end: -240 gives 6. The
    // page then adds 10 to reach 16, and one step back leaves 13.
    EXPECT_EQ(notes.FirstVisibleLine(), 6);
    strip.VerticalScroll(kScrollPageDown);
    EXPECT_EQ(notes.FirstVisibleLine(), 16);
    // A text window's own client is not in command-line mode: it scrolls itself.
    notes.Wheel(120, 0);
    EXPECT_EQ(notes.FirstVisibleLine(), 13);

    // The command window current (or none): the strip scrolls itself.
    for (TBaseWindow* current : {static_cast<TBaseWindow*>(command), static_cast<TBaseWindow*>(nullptr)}) {
        TheFrame().currentWindow = current;
        // Back to the top, so that both passes expect the same result: three lines from the wheel
        // and one from the line scroll make 4.
        strip.ScrollTo(0);
        strip.Wheel(-120, 0);
        strip.VerticalScroll(kScrollLineDown);
        EXPECT_EQ(strip.FirstVisibleLine(), 4);
        // The other window must stay at the 13 where it was left, although it still exists and was
        // the last to be scrolled.
        EXPECT_EQ(notes.FirstVisibleLine(), 13);
    }
}

TEST_F(FindReplaceTest, TheEditMenuSearchesAndUndoesInTheCurrentTextWindow) {
    auto* window = new TTextEditWindow("notes", "notes.txt", nullptr);
    window->SetMetrics(&metrics);
    ASSERT_TRUE(window->CreateFrame(true));
    TheFrame().currentWindow = window;
    TEditClient& notes = window->TextPane()->Client();
    notes.SetText("genr x = 1\rshow x");
    notes.SetSelection(11, 15);
    EXPECT_TRUE(RunMenuCommand(window, kEditFind));
    ASSERT_NE(notes.FindDialog(), nullptr);
    EXPECT_EQ(notes.FindDialog()->ControlText(kFindWhatEdit), "show");
    // Asked for while the Find dialog is still open. Afterwards the client's dialog is a Replace
    // dialog, so it is fetched again rather than kept in a variable across the command.
    EXPECT_TRUE(RunMenuCommand(window, kEditReplace));
    ASSERT_NE(notes.FindDialog(), nullptr);
    EXPECT_TRUE(notes.FindDialog()->IsReplace());
    notes.FindDialog()->PressEscape();
    notes.SetCaret(notes.Length());
    notes.Char('!', 0);
    EXPECT_EQ(notes.Text(), "genr x = 1\rshow x!");
    // The menu command is given the window, and the undo reaches the client inside it: the typed
    // "!" goes, and the text from SetText stays.
    EXPECT_TRUE(RunMenuCommand(window, kEditUndo));
    EXPECT_EQ(notes.Text(), "genr x = 1\rshow x");
}

}  // namespace
