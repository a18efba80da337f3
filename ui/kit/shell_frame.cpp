// The least main frame: where windows are, and who is current.
#include "ui/kit/shell_frame.h"

#include "ui/kit/base_window.h"

// Tracks the frame's windows by plain pointers it does not own, and turns client positions into
// screen positions. Forget must run before a window is destroyed, or these pointers dangle.
void ShellFrame::FocusCommandWindow() {
    if (!commandWindow) return;
    focusWindow = commandWindow;
    keyboardFocus = commandWindow;
}

UiRect ShellFrame::ScreenRectOf(const TBaseWindow* window) const {
    UiRect placement = window->Placement();
    // With the default frame, a window placed at 10, 20 lands at 14, 70 on the screen.
    return MakeRect(windowRect.left + clientLeft + placement.left, windowRect.top + clientTop + placement.top,
                    placement.Width(), placement.Height());
}

int& DataTransferBusyCount() {
    static int count = 0;
    return count;
}

void ShellFrame::Forget(const TBaseWindow* window) {
    if (commandWindow == window) commandWindow = nullptr;
    if (currentWindow == window) currentWindow = nullptr;
    if (focusWindow == window) focusWindow = nullptr;
    if (keyboardFocus == window) keyboardFocus = nullptr;
    if (topWindow == window) topWindow = nullptr;
}
