// The record of the dialogs a transfer runs through the dialog host: the
// import/export dialog of spreadsheets and of every WRITE ("IO_POOL",
// "IO_SERIES", "IO_MATRIX" by the target's kind) and the text import
// dialog of a text READ ("IO_AsciiImportPanel", "IO_AsciiImport",
// "IO_AsciiImportMatrix").
#pragma once

#include "core/objects/dialog_host.h"

struct ForeignFileOptions;

// The transfer's options, which OK replaces by the dialog's values; Cancel
// leaves them unchanged.
struct ForeignFileDialogRecord : DialogRecord {
    ForeignFileOptions* options = nullptr;
};
