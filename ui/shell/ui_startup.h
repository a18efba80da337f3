// Start-up of the window and dialog kit with the views it builds over the
// layers below (the matrix objects' windows) and its settings.
#pragma once

#include "ui/kit/window_kit.h"

// Called by StartOstrel after every library below ui; calling it again
// registers the same hooks and resets the kit's shared state.
void StartUi(DialogMode mode);

// Gives the tables the screen's text measure and the settings' table font
// (called by StartUi).
void RegisterTableMeasureServices();

// Gives the output commands (SHOW, EDIT) the kit's object windows (called by
// StartUi).
void RegisterOutputWindowServices();

// Gives the settings store the terminal shell (no main frame), the tables
// their default cell format and the object filter its dialog (called by
// StartUi).
void RegisterShellHooks();
