// The commands that reach outside the workfile and run programs: SPAWN,
// SHELL, SLEEP, CD and CHDIR, RUN, MODE and STATUSLINE.
#pragma once

// Puts their implementations into the command processor's slots.
void RegisterProgramCommands();

// The exit code of the last child that SPAWN or SHELL waited for to its
// end; -1 before any.
int LastChildExitCode();
