// What OPEN of a program file needs of the window framework above the
// command layer: the program shown in a program window. The window kit
// registers it at start-up; until then OPEN of a program says it is not
// available yet.
#pragma once

struct ProgramWindowAccess {
    // Opens the program file in a program window; false with the error set.
    bool (*OpenProgramWindow)(const char* path) = nullptr;
};
void RegisterProgramWindowAccess(const ProgramWindowAccess& access);
const ProgramWindowAccess& GetProgramWindowAccess();
