// The hook through which a transfer runs its dialogs, which the window
// kit above provides: the import/export dialog of spreadsheets and of
// every WRITE, and the text import dialog of a text READ.
#pragma once

struct ForeignFileOptions;

struct ForeignDialogAccess {
    // Each runs its dialog modally over the options; 1 on OK with the
    // dialog's values taken into them, 0 otherwise (options unchanged).
    int (*RunImportExportDialog)(ForeignFileOptions& options) = nullptr;
    int (*RunAsciiImportDialog)(ForeignFileOptions& options) = nullptr;
};
void RegisterForeignDialogAccess(const ForeignDialogAccess& access);
const ForeignDialogAccess& GetForeignDialogAccess();
