// The commands that save and open workfile files: SAVE and WFSAVE,
// SAVEPAGE and PAGESAVE, LOAD, WFLOAD and WFOPEN, LOADPAGE and PAGELOAD.
#pragma once

// Puts their implementations into the command processor's slots.
void RegisterWorkfileFileCommands();
