// The menus of the main frame as tables of (id, text, sub-menu): the menu
// bar (resource 101), the numbered popups of "ViewEq" that windows name as
// their View, Proc, Object and right-click menus, and the recent-file
// entries of the File menu.
#pragma once

#include <string>
#include <vector>

struct MenuItem {
    // The command id; 0 for a popup.
    int id = 0;
    std::string text;
    // The items of a popup (empty for a command).
    std::vector<MenuItem> items;
    bool popup = false;
    bool grayed = false;
    bool checked = false;

    static MenuItem Command(int id, const char* text) { return MenuItem{id, text, {}, false, false, false}; }
    static MenuItem Popup(const char* text, std::vector<MenuItem> items) {
        return MenuItem{0, text, std::move(items), true, false, false};
    }
};

using Menu = std::vector<MenuItem>;

// The nine menus of the menu bar, with the Object, View and Proc
// placeholders that the current window's popups replace.
Menu BuildFrameMenuBar();

constexpr int kViewEqPopupCount = 128;
constexpr int kObjectsPopup = 26;
constexpr int kMainMenuObjectsPopup = 61;
constexpr int kPageMenuPopup = 92;
constexpr int kNewPagePopup = 97;
constexpr int kMdiClientPopup = 103;
// A program window's right-button menu: Run, then the text window's items.
constexpr int kProgramWindowPopup = 74;
// The right-click menus of a model's equation and variables views.
constexpr int kModelEquationPopup = 84;
constexpr int kModelVariablePopup = 85;
// A graph window's View menu and its Proc menus (a single graph; a
// multiple graph with nothing, a member graph or another object selected).
constexpr int kGraphViewPopup = 21;
constexpr int kSingleGraphProcPopup = 18;
constexpr int kMultipleGraphPopup = 50;
constexpr int kMemberGraphPopup = 51;
constexpr int kGraphObjectPopup = 68;
// A spool's right-button menus: over a nested spool, another member, and
// no member.
constexpr int kSpoolChildPopup = 113;
constexpr int kSpoolMemberPopup = 114;
constexpr int kSpoolParentPopup = 117;

// A database window's View and Proc menus, and its right-button menus: with
// rows selected, without, and for a database with its own browse window.
constexpr int kDatabaseViewPopup = 77;
constexpr int kDatabaseProcPopup = 78;
constexpr int kDatabaseRowsPopup = 67;
constexpr int kDatabasePopup = 76;
constexpr int kBrowsedDatabasePopup = 106;
// The database window's item that deletes the whole database.
constexpr int kDeleteWholeDatabaseCommand = 1238;

// A workfile window's View and Proc menus: what it shows, and the page's
// own procedures.
constexpr int kWorkfileViewPopup = 14;
constexpr int kWorkfileProcPopup = 15;
// A table window's View and Proc menus.
constexpr int kTableViewPopup = 16;
constexpr int kTableProcPopup = 17;
// The page procedures of the workfile window's Proc menu that are command
// text: PAGEAPPEND, PAGECONTRACT, PAGECOPY, SORT and WFSTATS.
constexpr int kWorkfileAppendCommand = 4102;
constexpr int kWorkfileContractCommand = 4103;
constexpr int kWorkfileCopyCommand = 4104;
constexpr int kWorkfileSortCommand = 4105;
constexpr int kWorkfileStatisticsCommand = 4101;

// A popup of "ViewEq" by index: its name ("Objects-26") as text and its
// items; index outside 0 ... 127 gives popup 0.
const MenuItem& ViewEqPopup(int index);

// The first and one past the last command id of the recent-file entries.
constexpr int kFirstRecentFileId = 1400;
constexpr int kRecentFileIdEnd = 1410;

// The text of recent-file entry number (from 0): "&" the number, a blank
// and the path, unquoted, relative to the working directory when it lies
// below it (compared in upper case), and shortened to maxChars characters
// with "..." in the middle (the three inches of the screen).
std::string RecentFileMenuText(int number, const std::string& entry, const std::string& workingDirectory,
                               int maxChars);

// The item of an id anywhere in a menu, or null.
MenuItem* FindMenuItem(Menu& menu, int id);

// The letter "&" marks in a menu or control text, in lower case; 0 when
// it marks none ("&&" is an ampersand).
char MnemonicOf(const std::string& text);

// Gives every item of each level of a menu a letter of its own: the first
// item that marks a letter keeps it, and a later item with the same letter
// moves its mark to the first free letter of its text (a word's first
// letter before the others), or loses it when every letter is taken. A
// letter two items share would open neither of them.
void GiveUniqueMnemonics(Menu& menu);
