// How the window kit reaches the open workfiles, which live in a layer that
// does not exist yet at this level: the current workfile (a workbook of
// pages), its current page, their names, and the notice to a running
// program that the current workfile changed. Without a registration there
// is no workfile.
//
// Start-up fills it from the workfile layer's workbooks (ui_startup.cpp);
// the kit's tests fill it with workfiles of their own. Now that the layer
// exists the kit may include it directly and this hook can go.
#pragma once

class workbook;  // a workfile of one or more pages
class workfile;  // one page

struct WorkfileAccess {
    workbook* (*CurrentWorkbook)() = nullptr;
    void (*SetCurrentWorkbook)(workbook* book) = nullptr;
    workfile* (*CurrentPage)(workbook* book) = nullptr;
    void (*SetCurrentPage)(workbook* book, workfile* page) = nullptr;
    const char* (*WorkbookName)(workbook* book) = nullptr;
    const char* (*PageName)(workfile* page) = nullptr;
    // The page of the workbook with that name (without regard to case).
    workfile* (*FindPage)(workbook* book, const char* pageName) = nullptr;
    // Deletes the workbook and its pages.
    void (*DeleteWorkbook)(workbook* book) = nullptr;
    // Tells the running program that the current workfile changed.
    void (*NotifyProgram)() = nullptr;
};
void RegisterWorkfileAccess(const WorkfileAccess& access);
const WorkfileAccess& GetWorkfileAccess();

// Conveniences over the hook (null or nothing without it).
workbook* CurrentWorkbook();
void SetCurrentWorkbook(workbook* book);
workfile* CurrentPageOf(workbook* book);
void SetCurrentPageOf(workbook* book, workfile* page);
const char* WorkbookNameOf(workbook* book);
const char* PageNameOf(workfile* page);
