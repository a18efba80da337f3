// How code below the command library issues command text as if the user
// had typed it: a group's shortcut views (LS, VAREST and FACTEST over the
// members) and the page commands of a workbook's menus (sort, page create,
// page delete ...). The command library registers it at start-up; until
// then such a view or command is error 9800 ("not available yet").
#pragma once

struct CommandLineAccess {
    // Runs the line through the command processor as a typed line; its
    // errors are shown there.
    void (*ExecuteCommandLine)(const char* line) = nullptr;
    // Runs the command text as the command processor's own (a menu's
    // command), with its dialog when its arguments are missing.
    void (*ExecuteCommandText)(const char* line) = nullptr;
    // The link manager of a workfile window's procedures (view code 10).
    void (*RunLinkManager)() = nullptr;
};
void RegisterCommandLineAccess(const CommandLineAccess& access);
const CommandLineAccess& GetCommandLineAccess();
