// Start-up of the window and dialog kit with the views it builds over the
// layers below (the matrix objects' windows) and its settings.
#pragma once

#include "ui/kit/window_kit.h"

// Called by StartOstrel after every library below ui; calling it again
// registers the same hooks and resets the kit's shared state.
void StartUi(DialogMode mode);

struct OutputFrontEndAccess;

// Sets the tables' fields of the output layer's OutputFrontEndAccess: the
// screen's text measure and the settings' table font.
void FillTableMeasureServices(OutputFrontEndAccess& access);

// Gives the output layer its front end, registered whole: the kit's object
// windows for SHOW and EDIT, the printers, the graphs' measure and picture
// for spools and the screen's measure for tables; and SHOW's dialog of
// objects (called by StartUi).
void RegisterOutputFrontEnd();

// Gives the settings store the terminal shell (no main frame), the tables
// their default cell format and the object filter its dialog (called by
// StartUi).
void RegisterShellHooks();
