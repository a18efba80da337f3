// Stored tables made from delimited text, for SPAWN's OUT= option.
#pragma once

#include <cstddef>

struct CommandOutputAccess;

// Makes the stored table NAME on the current page: one row per piece of
// the text between row separators (the end of the last line makes no row)
// and one column per piece between column separators; with trim, white
// space around each piece (a carriage return among it) is left out. 1 when
// made; 0 without a current page or with the error set.
int MakeTableFromText(const char* name, const char* text, size_t length, char rowSeparator, char columnSeparator,
                      bool trim);

// Sets the fields of SPAWN's OUT= in the command layer's CommandOutputAccess
// over it; output's start-up registers the whole hook.
void FillTableFromTextServices(CommandOutputAccess& access);
