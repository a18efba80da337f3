// TOstrelFrame, the main frame: the command window across the top, the MDI
// client with the object windows below it and the status bar at the
// bottom; its menu bar, whose Object, View and Proc menus follow the
// current window; its close query, which a quit request must pass; and the
// one window procedure that drops user input while data is transferred.
#pragma once

#include "ui/kit/device_metrics.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/frame_menus.h"

namespace platform {
struct Event;
}

class TOstrelFrame : public ShellFrame {
public:
    // --- menus -----------------------------------------------------------------
    // The menu bar: nine menus, and with a maximised child two more items,
    // one in front and one behind.
    Menu& MenuBar() { return menuBar_; }
    int MenuBarItemCount() const { return static_cast<int>(menuBar_.size()) + (childMaximised ? 2 : 0); }
    // 1 when the current window is maximised, else 0.
    int MenuOffset() const { return childMaximised ? 1 : 0; }
    // The menu at a position of the bar as the window system counts it
    // (the maximised child's items included); null at those items.
    MenuItem* MenuAtPosition(int position);
    // Opening the menu bar: the current window's View, Proc and Object
    // popups take positions offset + 3, + 4 and + 2 (popup 26 shown as 61).
    void OnInitMenu();
    // A menu of the bar pops up (position as the window system counts it):
    // its items are greyed, checked and rebuilt as the state asks.
    void OnInitMenuPopup(int position);
    // The "ViewEq" index shown now at View, Proc, Object and View Options
    // (-1 before any was inserted).
    int InsertedViewPopup() const { return insertedView_; }
    int InsertedProcPopup() const { return insertedProc_; }
    int InsertedObjectPopup() const { return insertedObject_; }
    // The MDI client's right-click menu (popup 103), with Paste enabled only
    // when the clipboard holds something to paste.
    MenuItem MdiClientMenu() const;

    // --- layout ----------------------------------------------------------------
    // Lays the frame out over a client area of width x height: the MDI
    // client with its border hidden, the status bar and its button, and the
    // command window (at least 30 pixels high).
    const Layout& RecalcLayout(int width, int height);
    // The status button's side: the character height, or when themed that
    // less 2 but at least 14.
    static int StatusButtonSide(int charHeight, bool themed);
    int statusBarHeight = 22;
    bool themed = false;

    // --- life ------------------------------------------------------------------
    void OnActivate(bool active) { this->active = active; }
    // The status button: the message is cleared and the bar re-laid.
    void OnStatusButton();
    // Closes every window but the command window (program windows stay
    // while a program runs); false when one refused or an error is pending
    // (it is shown).
    bool CloseAllWindows();
    // May the program end? Changed workfiles are offered for saving (unless
    // a program runs), the windows close, and the frame's placement is
    // written to section "Position". false keeps the program.
    bool QueryClose();
    // End-of-life clean-up: the command window goes and the application's
    // resources are released.
    void Shutdown();

    // The window procedure that all the program's windows share: false
    // when the message was dropped.
    bool WindowProcedure(const platform::Event& event);

    bool childMaximised = false;
    bool maximised = false;

private:
    void SwapPopup(int position, int index, const char* title, int& inserted);

    Menu menuBar_ = BuildFrameMenuBar();
    int insertedView_ = -1;
    int insertedProc_ = -1;
    int insertedObject_ = -1;
    int insertedViewOptions_ = -1;
    bool inLayout_ = false;
};

TOstrelFrame& TheOstrelFrame();

// Whether the busy filter claims (drops) a message while a transfer runs:
// painting, sizing, activation, moving, system commands, timers, scroll
// bars and the left-button release pass; F1 and Esc become the user break
// (or a deferred break while breaks are held); every other input is claimed.
bool FilterBusyMessage(unsigned message, unsigned long keyCode, unsigned long hitTest);
