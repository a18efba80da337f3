// Start-up of the window and dialog kit.
#include "ui/ui_startup.h"

#include "ui/matrix_object_window.h"
#include "ui/shell_settings.h"
#include "ui/workfile_access.h"
#include "workfile/pages/workbook.h"

namespace {

// The kit's road to the open workfiles: the workfile layer's workbooks and
// their pages.
void RegisterWorkbooksWithTheKit() {
    WorkfileAccess access;
    access.CurrentWorkbook = [] { return GetCurrentWorkbook(); };
    access.SetCurrentWorkbook = [](workbook* book) { SetCurrentWorkfile(book); };
    access.CurrentPage = [](workbook* book) { return book->ActivePage(); };
    access.SetCurrentPage = [](workbook* book, workfile* page) { book->SetActivePage(page); };
    access.WorkbookName = [](workbook* book) { return book->GetWorkfileName(); };
    access.PageName = [](workfile* page) { return page->GetNameChars(); };
    access.FindPage = [](workbook* book, const char* name) { return book->FindPage(name); };
    access.DeleteWorkbook = [](workbook* book) { delete book; };
    RegisterWorkfileAccess(access);
}

}  // namespace

void StartUi(DialogMode mode) {
    StartWindowKit(mode);
    RegisterWindowKitSettingsFromStore();
    RegisterMatrixWindowServices();
    RegisterTableMeasureServices();
    RegisterWorkbooksWithTheKit();
}
