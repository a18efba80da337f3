// The TRAMO and SEATS libraries of the program directory: the check that
// they are installed, and their calls through dlopen with the file names in
// fixed 180-character buffers.
#pragma once

#include <string>

// The library file names looked for in the program directory, in the order
// they are checked; only the first two are called.
extern const char* const kTramoSeatsLibraries[5];

// Error 9 naming the first library missing from the program directory
// (ending in "/"). False with the error pending.
bool CheckTramoSeatsLibraries(const std::string& programDirectory);

// One call of TRAMO or SEATS for the working directory (ending in "/"):
// error 9 when the library or its entry cannot be loaded, 998 when a path
// does not fit its buffer. The call runs in the working directory; the
// current directory is the caller's again afterwards. False with the error
// pending.
bool CallTramo(const std::string& workingDirectory, const std::string& programDirectory);
bool CallSeats(const std::string& workingDirectory, const std::string& programDirectory);
