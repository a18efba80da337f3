// The one command entry point: every line typed or read from a program
// passes through ExecuteCommandLine.
#pragma once

#include "core/text/vstring.h"

// Runs one command line. A pending error is shown and cleared; the result
// is the code of the error the line raised (0 when none).
int ExecuteCommandLine(const vstring& line);
