// Pages and workbooks in workfile files: which objects a page writes and in
// which order, the page record (type 4) that lists them with the page's
// sample, name and structure, and the rebuilding of pages from it.
//
// Loading refuses a page of more than 15,000,000 observations (412) or one
// without its page record (51) before it reads any object. An object whose
// class cannot be loaded yet, or whose record type is unknown, is left out
// and the rest of the page and of the file still load; the load then ends
// with error 456, whose detail names the objects left out.
#pragma once

#include <string>

class nobject;
class workIOFile;
class workfile;
class workbook;

// Writes the page's objects, page record and entry into the current page of
// the file; fileName is the stream's name without its folder, and the
// workbook's description goes into the page record (and the header names
// it). The header also keeps the date order in force (byte 113).
bool WritePage(workIOFile* file, workfile* page, const std::string& fileName,
               const std::string& workbookDescription);
// The date order of the program: 1 when dates are read day first.
int ProgramDateOrder();
// The workbook's description from the first page header of a file of a
// version above 800509; whether one was found.
bool ReadFileDescription(workbook* book, workIOFile* file);
// Rebuilds an empty page from the current page of the file (the page is
// made current while it loads). The names of the objects that could not be
// loaded are appended to skipped (blank-separated).
bool ReadPage(workIOFile* file, workfile* page, std::string* skipped);

// Writes every page of the workbook into a new file at the path (no
// temporary file: SaveWorkfile in workfile_save.h does that), flushed to
// the disk unless sync is false (benchmarks against writers that do not).
// The pages name the file as storedName (the final path of a save that
// writes a temporary file first; empty: the path). With onlyPage the file
// holds that page alone.
bool WriteWorkbookFile(workbook* book, const std::string& path, bool compressed, bool sync = true,
                       const std::string& storedName = std::string(), workfile* onlyPage = nullptr);
// Reads every page of the file into the workbook; 456 at the end when
// objects were left out.
bool LoadWorkbookPages(workbook* book, workIOFile* file);

// Reads the object of that name (exactly as stored) from the first page of
// the workfile file at the path (".wf1" added when it has no extension) into
// the page: a fresh page (no range yet) takes the file's range, a page with
// a range must have the file's count (else error 9890); a group brings its
// member series along. The object, which has entered the page under its
// name; null with the error (182 when the file has no such object, 412 and
// 51 as for opening).
nobject* LoadObjectFromFile(workfile* page, const std::string& path, const std::string& name);
