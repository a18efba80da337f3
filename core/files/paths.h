// File and path utilities shared by every reader and writer: qualifying,
// splitting and extending paths, testing, deleting and backing up files,
// the overwrite question, and the number texts of formatted input.
//
// Paths use "/" and keep the case the user wrote them in; a "\" typed in a
// path is accepted as a separator. Every operation does nothing (or answers
// no) while an error is pending. The vstring members declared in vstring.h
// (QualifyPath, EnsureExtension, TakeBaseName, ...) live in paths.cpp.
#pragma once

#include "core/text/vstring.h"

// Removes leading "../" (or "..\") parts and cuts the base directory back by
// as many levels: ../data.wf1 against /work/proj gives /work/data.wf1. The
// base defaults to the working directory of the settings store. With too few
// levels error 415 is set with the path as detail and the path is left as
// it was.
void ResolveParentReferences(vstring& path, const char* baseDirectory = nullptr);

// The text from the last "." of the file name to the end, when at most four
// characters follow the dot; otherwise empty (a temporary). Dots in folder
// names do not count.
vstring& PathExtension(const vstring& path);
// Everything up to and including the last separator; without one, up to
// and including a single ":" that is not part of "::"; else empty.
vstring& PathDirectory(const vstring& path);

// The backup name of a file: the first character after the last "." of the
// file name becomes "~" (model.prg gives model.~rg); a name ending in "."
// gets "~" appended, a name without a dot gets ".~" (a temporary).
vstring& BackupFileName(const vstring& path);

bool IsDirectory(const vstring& path);
// Deletes the file; whether it worked.
bool DeleteFileByName(const vstring& path);
// Removes the file through a FileSpecification on it; whether it worked.
bool RemoveFile(const vstring& path);
// A native database (".odb") exists when the database library can open it;
// any other file when it can be opened for reading.
bool FileExists(const vstring& path);
// When the file exists: deletes an older backup and renames the file to its
// backup name; whether the rename worked.
bool MakeBackupFile(const vstring& path);
// Deletes the file if it exists and renames its backup back; writers call it
// when writing the new file failed. Whether the rename worked.
bool RestoreBackupFile(const vstring& path);
// Whether the file may be replaced: no with an error pending; yes while a
// program runs or when the file does not exist; otherwise the user is asked
// "File '<path>' already exists.\r\n\r\nOverwrite?" and every answer but No
// and Cancel means yes.
bool ConfirmOverwrite(const vstring& path);
// The long form of a path; paths here have no short form (a temporary).
vstring& GetLongPathName(const vstring& path);

// 1 with the number when the text starts with one; otherwise 1 with NA when
// the letters N and A (either case) stand side by side anywhere in it; else
// 0 and *value untouched.
int ParseDoubleOrNA(const char* chars, double* value);
// n in decimal (a temporary).
vstring& LongToString(long n);
