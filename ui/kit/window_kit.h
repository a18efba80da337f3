// Start-up of the window and dialog kit: registers the kit as the error
// channel's display (message boxes, status bar, the ERRORS.LOG window, the
// beep), chooses the front end, and readies the shared state.
#pragma once

#include <cstdio>
#include <string>

enum class DialogMode {
    // Batch runs and tests: dialogs are answered from a script; notices
    // print to standard error, questions without an answer are an error.
    kScripted,
    // The interactive program on a terminal: questions are asked there.
    kTerminal,
};

// Called once by the program at start-up, after the core runtime.
void StartWindowKit(DialogMode mode);

// The text of the ERRORS.LOG window, made on first use, where a running
// program's errors collect below its error limit.
const std::string& ErrorLogText();
bool ErrorLogWindowMade();
void ClearErrorLogWindow();

// Gives the object layer the kit's window services (called by StartWindowKit).
void RegisterObjectWindowServices();
