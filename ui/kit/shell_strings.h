// The string entries of the shell that its tables name by number: the
// captions of button bars and the file-dialog filters of single-object
// files.
#pragma once

#include <string>

// The text of an entry; empty for an entry the shell does not hold.
std::string ShellStringEntry(int id);
// Sets an entry whose text is made at run time (the file filter of the
// database formats the library reads); it stands before a fixed entry.
void SetShellStringEntry(int id, const std::string& text);
