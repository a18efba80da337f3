// The least of the main frame that windows and dialogs need before the
// frame itself is built: its window rectangle and client area, the command
// window, the current window and the focus window, bringing a window to the
// top, and repainting.
#pragma once

#include "ui/kit/device_metrics.h"

class TBaseWindow;

class ShellFrame {
public:
    // Whether a main frame exists (it does not in tests that say so).
    bool exists = true;
    // The frame's window rectangle on the screen and where its client area
    // starts; the client area is where child windows are placed.
    UiRect windowRect{0, 0, 1920, 1040};
    int clientLeft = 4;
    int clientTop = 50;
    int clientWidth = 1912;
    int clientHeight = 960;
    // Height reserved at the top of the client area (the command window).
    int reservedTop = 0;
    bool minimised = false;
    // Whether the frame is the active window of the desktop.
    bool active = false;
    // The command window's height, kept from one layout to the next.
    int commandWindowHeight = 120;

    // Where the last layout put the frame's parts in its client area.
    struct Layout {
        UiRect mdiClient;
        UiRect statusBar;
        UiRect statusButton;
        UiRect commandWindow;
        int statusBarTop = 0;
    };
    const Layout& CurrentLayout() const { return layout_; }

    TBaseWindow* commandWindow = nullptr;
    // The window the frame treats as current, and the window whose pane last
    // had the keyboard focus.
    TBaseWindow* currentWindow = nullptr;
    TBaseWindow* focusWindow = nullptr;
    // The window that has the keyboard focus now.
    TBaseWindow* keyboardFocus = nullptr;
    // The window last brought to the top.
    TBaseWindow* topWindow = nullptr;
    int repaintCount = 0;

    void RepaintMainFrame() { ++repaintCount; }
    void BringToTop(TBaseWindow* window) { topWindow = window; }
    // Gives the keyboard focus to the command window's edit line and records
    // it as the focus window.
    void FocusCommandWindow();
    // A window's rectangle on the screen.
    UiRect ScreenRectOf(const TBaseWindow* window) const;
    // Forgets a window that is going away.
    void Forget(const TBaseWindow* window);

protected:
    // Set by the application's frame when it lays itself out.
    Layout layout_;
};

// The one main frame. The shell defines these two: its TOstrelFrame (this
// part with the menus and the layout arithmetic) is the frame, and code
// that needs only where windows are sees this part of it.
ShellFrame& TheFrame();
// Puts the frame back to its starting state (tests, shutdown).
void ResetFrame();

// The process-wide count of running data transfers (the database library
// raises it around each); while it is above 0 the frame and the command
// window take no input. Not the busy cursor's count.
int& DataTransferBusyCount();
