// What the commands ask of the window framework above this layer: object
// commands show an object's window on a view and ask whether an object has
// a window, OPEN of a program file shows it in a program window, and a
// workfile that is about to go closes its windows. The window kit
// registers it at start-up. Without a registration nothing opens, an
// object has a window when its header names one, OPEN of a program says it
// is not available yet, and no window is closed (a program, a test without
// the kit has none).
#pragma once

class TBaseWindow;
class nobject;
class viewObject;
class workbook;

struct CommandWindowAccess {
    // Shows the object's window on the view, opening it when needed; the
    // window takes the view.
    TBaseWindow* (*ShowObjectWindow)(nobject* object, viewObject* view, int option) = nullptr;
    // The object's window; null when it has none.
    TBaseWindow* (*WindowOf)(nobject* object) = nullptr;
    // Opens the program file in a program window; false with the error set.
    bool (*OpenProgramWindow)(const char* path) = nullptr;
    // Closes every object window of a workfile that is about to go, untitled
    // ones too: what they show refers to the workfile's objects.
    void (*CloseWorkbookWindows)(workbook* book) = nullptr;
};
void RegisterCommandWindowAccess(const CommandWindowAccess& access);
const CommandWindowAccess& GetCommandWindowAccess();
