// Database passwords kept out of what the program repeats of a command
// line: the history of typed lines, the echo of program lines into the
// output, and the line shown with an error.
#pragma once

#include <string>

// The line with the value of every P= or PASSWORD= option of a database
// command (a keyword beginning with DB, or STORE, FETCH, COPY, UPDATE and
// the OPEN commands) and the password argument of DBPASSWORD replaced by
// "*****", and so the W= value of CBOC (the data service's password); any
// other line unchanged.
std::string MaskPasswordsInLine(const std::string& line);
