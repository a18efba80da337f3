// The commands that reach outside the workfile and run programs: SPAWN,
// SHELL, SLEEP, CD and CHDIR, RUN, MODE and STATUSLINE.
#pragma once

class Program;

// Puts their implementations into the command processor's slots.
void RegisterProgramCommands();

// Runs the program as RUN runs a program it found, in the settings'
// execution mode and without arguments (a program window's Run); the
// program stays its owner's. Nothing while an error is pending.
void RunProgramInSettingsMode(Program& program);

// The exit code of the last child that SPAWN or SHELL waited for to its
// end; -1 before any.
int LastChildExitCode();
