// Opening and saving workfile files by path: the entry points behind the
// open and save commands.
//
// A save never loses the previous file: the pages go to a temporary file in
// the same folder (SaveReplacement), which is flushed to the disk and then
// renamed over the old one; the backup, when asked, is a second name of the
// old file made before the rename, so the name always holds a whole file. A
// save through a symbolic link writes the link's target, and the new file
// keeps the old one's permissions. A failed save deletes the temporary file
// and leaves the old file as it was.
#pragma once

#include <string>

struct OptionList;
class workbook;
class workfile;

// Saves the workbook at the path with the series storage of the options
// ("1" single precision, "2" double, "C" compressed; none: the settings).
// keepBackup keeps an existing file under its backup name (NAME.~f1). The
// workbook's modified mark is cleared on success. With onlyPage the file
// holds that page of the workbook alone (and only its mark is cleared).
bool SaveWorkfile(workbook* book, const std::string& path, const OptionList* options, bool keepBackup,
                  workfile* onlyPage = nullptr);
// Decides the series storage of the save in progress, once per save: the
// storage setting's precision and compression, replaced by the options "1"
// (single precision), "2" (double) and "C" (compressed); when the setting
// asks and no option decides and no program runs, the save-options dialog
// is shown. 0 when the user cancels (no error: the save ends), else 1.
// EndSeriesStorage forgets the decision.
int ChooseSeriesStorage(const OptionList* options);
void EndSeriesStorage();

// A file whose records do not hold what they say (a row of
// error_codes.def).
constexpr int kErrorDamagedFile = 9922;

// Opens the workfile file as a new workbook, registered and made current;
// null with the error on failure. A partial load (456) still gives the
// workbook, with 456 pending. A record that does not hold what it says is
// error 9922, the file's path its subject and what was wrong its detail.
workbook* OpenWorkfile(const std::string& path);

// Opens a file of a workfile type (4 and 15 the workfile format, 3 the
// predecessor header and data pair, 5 the predecessor Macintosh workfile)
// as a new workbook, registered and made current; with remember the path
// enters the recent-file list. Other types: error 1711. A partial load
// (456) still gives the workbook, with 456 pending.
workbook* OpenWorkfileFile(const std::string& path, int fileType, bool remember);

// Loads the pages of a file of a workfile type into an open workbook (the
// workfile format's pages, or the one page of a predecessor file), each
// under a unique name, the last one active; other types are error 47. A
// partial load (456) keeps the pages read, with 456 pending.
bool LoadIntoWorkbook(workbook* book, const std::string& path, int fileType, bool remember);

// The save dispatch of a file argument already parsed (ParseFileArgument):
// by type, the workfile format (4, 15; series storage from the options
// "1", "2", "C", the backup setting for an existing file), the predecessor
// pair (3) or Macintosh workfile (5) of the workbook's active page; foreign
// database files and datasets are not available yet (9800). With ask: an
// existing file is error 8 while a program runs when the option "mode" is
// "create", and is confirmed otherwise (a refusal ends the save, no error).
// Whether the save was done; the path enters the recent-file list.
// With onlyPage the page alone is saved (PAGESAVE).
bool SaveWorkfileAs(workbook* book, const std::string& path, int fileType, const OptionList* options, bool ask,
                    workfile* onlyPage = nullptr);
