// Hooks through which the error channel reaches the window framework and
// the program executor, both of which sit above the core. Each has a default
// that works without them: messages go to standard error, no program runs.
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

struct ProgramStateAccess {
    // Whether a program is running (errors then go to the error log).
    bool (*IsProgramRunning)() = nullptr;
    // Whether progress and status messages may be shown now.
    bool (*IsStatusOutputOn)() = nullptr;
    // The current executor's description of its current line, used as the
    // error context; null when no executor is current.
    const char* (*CurrentLineDescription)() = nullptr;
    // The marker text that stands for the line of an encrypted program.
    const char* (*EncryptedProgramMarker)() = nullptr;
    // Told the code of every error that ShowError shows in a message box
    // rather than only logging it: a running program halts after its line.
    void (*HaltProgram)(int code) = nullptr;
};
void RegisterProgramStateAccess(const ProgramStateAccess& access);
const ProgramStateAccess& GetProgramStateAccess();
