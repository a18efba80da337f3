// The questions before the program ends: each open workfile changed since
// it was last saved may be saved, kept unsaved, or the end cancelled.
#pragma once

// Asks, when someone can be asked, for each changed workfile "Workfile
// "NAME" has changed! Save?" (Yes, No, Cancel). Yes saves it under its file,
// or under a name asked for when it has none; No leaves it. Cancel, or a save
// that fails (its error shown), keeps the session. True when the program may
// end; always true when no one can be asked.
bool ConfirmLeavingWithChangedWorkfiles();
