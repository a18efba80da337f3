// The version of this build of the program, as the About box and
// "ostrel --version" give it.
#pragma once

// "6.0": the project's version, written into the build when it is
// configured.
const char* ProgramVersion();
