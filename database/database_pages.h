// Workfile pages made from a database's objects: the page that holds a set
// of rows (the widest range over them at the lowest frequency met), and a
// whole database opened as a workfile (WFOPEN of a foreign database file):
// a page for every object, and every object fetched into it.
#pragma once

#include <string>
#include <vector>

class oxDatabase;
class workbook;
class workfile;

// A page for the named objects of the database: dated at the lowest of
// their frequencies from the earliest start to the latest end (undated
// when one is undated, over the longest count), named after the database
// when that is a legal page name free in the workbook; a new page of the
// workbook, or a new workfile (of the name given, when one is) without
// one. The creation dialog has the last word unless a program runs, or
// the objects share one frequency and a new workfile is made. The page,
// or null with the error (999 when the dialog was cancelled).
workfile* MakePageForRows(oxDatabase* database, const std::vector<std::string>& names, workbook* book,
                          const char* workfileName = nullptr);

// Opens the database of the name (a path or an alias) as a workfile: its
// page made for all its objects, then every object fetched into it. An
// unregistered name takes its format from the open command's file type.
// An open database of the name is used as it is; otherwise one is opened
// for the command and closed after it. False with the error: 9 for a
// database that does not exist (801 for a native one), the library's
// error for a format it does not open.
bool FetchDatabaseIntoWorkfile(const char* name, int fileType, const char* workfileName, workbook* book);
