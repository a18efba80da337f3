// The dialogs of READ and WRITE of foreign files: the import/export
// dialog of spreadsheets and every WRITE (templates "IO_POOL",
// "IO_SERIES", "IO_MATRIX") and the text import dialog of a text READ
// ("IO_AsciiImportPanel", "IO_AsciiImport", "IO_AsciiImportMatrix").
#pragma once

// Registers the dialogs' runners, through which a transfer runs them (the
// templates are templates/foreign_file_dialogs.dlg).
void RegisterForeignFileDialogsWithTheKit();
