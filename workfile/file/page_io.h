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

class workIOFile;
class workfile;
class workbook;

// Writes the page's objects, page record and entry into the current page of
// the file; fileName is the stream's name without its folder.
bool WritePage(workIOFile* file, workfile* page, const std::string& fileName);
// Rebuilds an empty page from the current page of the file (the page is
// made current while it loads). The names of the objects that could not be
// loaded are appended to skipped (blank-separated).
bool ReadPage(workIOFile* file, workfile* page, std::string* skipped);

// Writes every page of the workbook into a new file at the path (no
// temporary file: SaveWorkfile in workfile_save.h does that), flushed to
// the disk unless sync is false (benchmarks against writers that do not).
bool WriteWorkbookFile(workbook* book, const std::string& path, bool compressed, bool sync = true);
// Reads every page of the file into the workbook; 456 at the end when
// objects were left out.
bool LoadWorkbookPages(workbook* book, workIOFile* file);
