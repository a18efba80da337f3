// The menu commands of the frame and of the window base: most items run
// the command text a user could type (so that menus and typed commands
// take one road, and a command without arguments opens its dialog); the
// others call an operation of the current window or its pane, select a
// view, reopen a recent file, or open help and documents.
#pragma once

#include <string>

class Graph;
class TBaseWindow;

// The roads out of the menu commands: into the command language, and to
// the desktop's opener of documents and web pages. The defaults run the
// command processor and start "xdg-open" with the one argument; tests
// record instead.
struct MenuCommandRoute {
    // The text with no target window and no target object.
    void (*ExecuteText)(const char* text) = nullptr;
    // The text with the window as target window and its object as target
    // object (the window may be null: no target).
    void (*ExecuteTextInWindow)(const char* text, TBaseWindow* window) = nullptr;
    // A whole command line with errors shown (the recent files).
    void (*ExecuteLine)(const char* line) = nullptr;
    // Opens a file or an address with the desktop's opener; false when it
    // could not be opened.
    bool (*OpenDocument)(const char* target) = nullptr;
    // Whether a document of the Help menu is there at all: only a missing
    // one is "Unable to open file".
    bool (*DocumentExists)(const char* path) = nullptr;
};
void SetMenuCommandRoute(const MenuCommandRoute& route);
const MenuCommandRoute& CurrentMenuCommandRoute();
// The route that runs the command processor and starts "xdg-open".
MenuCommandRoute DefaultMenuCommandRoute();

// The command text of an item of the command-text tables ("CREATE" for
// 277), null for any other id. inWindow tells whether it runs with the
// current window as target.
const char* MenuCommandText(int id, bool* inWindow);

// Runs a menu item for the window that received it (null: the frame's
// current window); false when no handler knows the id.
bool RunMenuCommand(TBaseWindow* window, int id);
// A command of the window's own button bar or right-button menu: what the
// window does itself (a program window's Run), else RunMenuCommand.
bool RunWindowCommand(TBaseWindow& window, int id);
// The graph a window shows (its object, or the view its pane shows), null
// when it shows none; and the ids of the graph's menu actions.
Graph* GraphShownIn(TBaseWindow* window);
constexpr int kFirstGraphMenuAction = 1210;
constexpr int kLastGraphMenuAction = 1219;
// Zoom +/- toggles the graph between fitted to its window and its own size;
// Remove selected deletes the object selected in the window's graph pane.
constexpr int kGraphZoomCommand = 474;
constexpr int kGraphRemoveSelectedCommand = 475;
// The id of "Templates..." in the menu of a multiple graph with another
// object selected, which opens the templates as action 4 does elsewhere.
constexpr int kGraphTemplatesViewCommand = 1015;
constexpr int kGraphTemplatesAction = 4;

// The view number of a view item (1000 + n, 1251, 1070 ... 1079, 1080,
// 1199), -1 for any other id.
int ViewNumberOfCommand(int id);


// The last View, Proc or Object menu dropped down at a window's button:
// the window, k (0, 1, 2), the popup index and the point.
struct TrackedMenu {
    TBaseWindow* window = nullptr;
    int which = -1;
    int popup = -1;
    int x = 0;
    int y = 0;
};
const TrackedMenu& LastTrackedMenu();
// Drops down the window's View (0), Proc (1) or Object (2) menu at its
// button.
void ShowWindowMenu(TBaseWindow* window, int which);

// Whether the first help request has started the help viewer.
bool HelpStarted();
// The address of the maker's home page that "on the Web" opens.
extern const char* const kHomePageAddress;
// Forgets that help was started and shuts the help library down (tests).
void ResetHelpState();
// Gives the help library the current front end's help viewer (called by
// StartUi).
void RegisterHelpViewer();
// Shows a page of the help folder ("reference/objects/equation.html"),
// starting help first as the Help menu's topics do.
void ShowHelpTopic(const char* page);
