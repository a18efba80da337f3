// The two roads of command lines into the command processor: a program file
// run from start to its first error, and the command window, where every
// line runs whatever the lines before it did.
#pragma once

#include <string>

class ProgramLineReader;

// Runs the program file at path line by line, with the arguments ("%0",
// "%1", ...) of the text. Returns the exit status of
// the program: 0 when every line ran, 1 when it stopped on an error (shown
// before returning). A path that does not exist gives error 9 with the
// path; a folder gives error 46 with the path and that it is a folder; a
// file that cannot be read gives error 47. The argument text (the words
// after the program's name, as typed) defines %0, %1, ...
int RunProgramFile(const char* path, const char* arguments = "");

// Runs a program's text under the error limit set now (ErrorLog::SetLimit):
// the pre-scan, then the lines; errors are logged until their count reaches
// the limit, and an error shown in a message box, EXIT or a user break ends
// the run. Returns 1 when any error was raised, else 0.
int RunProgramText(const char* name, std::string text, const char* arguments = "");

// Runs every line of the reader as a line typed into the command window;
// an error is shown and the next line runs. A user break noted while no
// command ran belongs to no command and is dropped.
void RunCommandWindowLines(ProgramLineReader& reader);

// Whether a program file is running now (the error channel sends its
// errors to the error log then).
bool ProgramFileRunning();
