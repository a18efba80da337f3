// PAGESTRUCT: the command line read into the restructuring engine's
// request, and RANGE or EXPAND without a range handed to it interactively.
#pragma once

class CommandProcessor;

// The PAGESTRUCT implementation (also run by RANGE and EXPAND typed
// without a range, which opens the structure dialog).
void PageStruct(CommandProcessor& processor);
// Puts it into the command processor's slot.
void RegisterPageStructCommand();
