// The least main frame: where windows are, and who is current.
#include "ui/kit/shell_frame.h"

#include "ui/kit/base_window.h"
#include "ui/shell/ostrel_frame.h"

void ShellFrame::FocusCommandWindow() {
    if (!commandWindow) return;
    focusWindow = commandWindow;
    keyboardFocus = commandWindow;
}

UiRect ShellFrame::ScreenRectOf(const TBaseWindow* window) const {
    UiRect placement = window->Placement();
    return MakeRect(windowRect.left + clientLeft + placement.left, windowRect.top + clientTop + placement.top,
                    placement.Width(), placement.Height());
}

void ShellFrame::Forget(const TBaseWindow* window) {
    if (commandWindow == window) commandWindow = nullptr;
    if (currentWindow == window) currentWindow = nullptr;
    if (focusWindow == window) focusWindow = nullptr;
    if (keyboardFocus == window) keyboardFocus = nullptr;
    if (topWindow == window) topWindow = nullptr;
}

// The one frame is the application's main frame; code that needs only
// where windows are sees its ShellFrame part.
ShellFrame& TheFrame() {
    static TOstrelFrame frame;
    return frame;
}

void ResetFrame() { static_cast<TOstrelFrame&>(TheFrame()) = TOstrelFrame{}; }
