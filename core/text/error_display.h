// The hook through which the error channel reaches the window framework,
// which sits above the core (what it asks of the program executor goes
// through program_executor_access.h). It has a default that works without
// it: messages go to standard error.
#pragma once

struct ErrorDisplay {
    // Shows the message dialog of a template ("MSG_ERROR" or
    // "MSG_ERROR_BIG") over an owner window; the default prints the text to
    // standard error.
    void (*ShowMessageDialog)(void* owner, const char* templateName, const char* text) = nullptr;
    // Shows the "Out of memory" message, whose text the error channel
    // composed in a fixed buffer, taking no memory of the general heap (that
    // memory has just run out, and a failure here would throw again); the
    // default writes the text to standard error.
    void (*ShowOutOfMemoryMessage)(void* owner, const char* text) = nullptr;
    // Redraws the status bar, clearing its message first when asked.
    void (*RefreshStatusBar)(bool clearMessage) = nullptr;
    // Appends a text at the end of the ERRORS.LOG window, making the window
    // on first use.
    void (*AppendToErrorLog)(const char* text) = nullptr;
    // The window system's beep.
    void (*Beep)() = nullptr;
};
void RegisterErrorDisplay(const ErrorDisplay& display);
const ErrorDisplay& GetErrorDisplay();

// The calls of the hook that do nothing without a window framework.
inline void RedrawStatusBar(bool clearMessage) {
    if (auto refresh = GetErrorDisplay().RefreshStatusBar) refresh(clearMessage);
}
// Whether a dialog showed the message (false without a framework, when the
// caller chooses where the text goes).
inline bool ShowMessageBox(void* owner, const char* templateName, const char* text) {
    auto show = GetErrorDisplay().ShowMessageDialog;
    if (show) show(owner, templateName, text);
    return show != nullptr;
}
inline void SoundBeep() {
    if (auto beep = GetErrorDisplay().Beep) beep();
}
