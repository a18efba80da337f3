// The Options menu's commands: each runs its dialog, or turns a setting on
// or off at once.
#pragma once

// Runs the command of the Options menu with that number; false when the
// number is none of them.
bool RunOptionsMenuCommand(int id);
