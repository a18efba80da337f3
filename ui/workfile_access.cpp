// The workfile hook of the window kit.
#include "ui/workfile_access.h"

namespace {
// Holds null pointers until registration, which the functions below take as no workfile.
WorkfileAccess access;
}

// Replaces the whole table: a pointer left null in the new one drops the earlier hook.
void RegisterWorkfileAccess(const WorkfileAccess& registered) { access = registered; }
const WorkfileAccess& GetWorkfileAccess() { return access; }

workbook* CurrentWorkbook() { return access.CurrentWorkbook ? access.CurrentWorkbook() : nullptr; }
void SetCurrentWorkbook(workbook* book) {
    // Unlike the page functions, this passes a null workbook on to the hook.
    if (access.SetCurrentWorkbook) access.SetCurrentWorkbook(book);
}
workfile* CurrentPageOf(workbook* book) { return (book && access.CurrentPage) ? access.CurrentPage(book) : nullptr; }
void SetCurrentPageOf(workbook* book, workfile* page) {
    if (book && access.SetCurrentPage) access.SetCurrentPage(book, page);
}
// A null name becomes "", so callers always get a string.
const char* WorkbookNameOf(workbook* book) {
    const char* name = (book && access.WorkbookName) ? access.WorkbookName(book) : nullptr;
    return name ? name : "";
}
const char* PageNameOf(workfile* page) {
    const char* name = (page && access.PageName) ? access.PageName(page) : nullptr;
    return name ? name : "";
}
