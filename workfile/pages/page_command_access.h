// How the page commands of a workbook reach the command processor: the
// commands of the workfile window's menus (sort, page create, page delete
// ...) are issued as command text, so that they behave as if typed. The
// command library registers it at start-up; without it those page commands
// say that they are not available.
#pragma once

struct PageCommandAccess {
    void (*ExecuteCommandText)(const char* line) = nullptr;
    // The link manager of the window's procedures (view code 10).
    void (*RunLinkManager)() = nullptr;
};
void RegisterPageCommandAccess(const PageCommandAccess& access);
const PageCommandAccess& GetPageCommandAccess();
