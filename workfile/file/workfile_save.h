// Opening and saving workfile files by path: the entry points behind the
// open and save commands.
//
// A save never loses the previous file: the pages go to a temporary file in
// the same folder, which is flushed to the disk and then renamed over the
// old one (after the old one became its backup, when asked). A failed save
// deletes the temporary file and leaves the old file as it was.
#pragma once

#include <string>

struct OptionList;
class workbook;

// Saves the workbook at the path with the series storage of the options
// ("1" single precision, "2" double, "C" compressed; none: the settings).
// keepBackup renames an existing file to its backup name first. The
// workbook's modified mark is cleared on success.
bool SaveWorkfile(workbook* book, const std::string& path, const OptionList* options, bool keepBackup);
// Opens the workfile file as a new workbook, registered and made current;
// null with the error on failure. A partial load (456) still gives the
// workbook, with 456 pending.
workbook* OpenWorkfile(const std::string& path);
