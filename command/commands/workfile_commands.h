// The workfile and page commands: creating, selecting, renaming, deleting,
// resizing and closing workfiles and their pages.
#pragma once

// Puts their implementations into the command processor's slots.
void RegisterWorkfileCommands();
