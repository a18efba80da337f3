// What the workfile commands need of the window kit above this layer that
// is no dialog: the windows of a workfile that is about to go. The kit
// registers it at start-up; without it no window is closed (a program, a
// test without the kit has none).
#pragma once

class workbook;

struct WorkbookWindowAccess {
    // Closes every object window of a workfile that is about to go, untitled
    // ones too: what they show refers to the workfile's objects.
    void (*CloseWorkbookWindows)(workbook* book) = nullptr;
};
void RegisterWorkbookWindowAccess(const WorkbookWindowAccess& access);
const WorkbookWindowAccess& GetWorkbookWindowAccess();
