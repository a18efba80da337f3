// What the output commands ask of the window kit: opening an object's
// window on a view. The kit registers it at start-up; without it SHOW and
// EDIT make their views and let them go. Beside it, the record of the
// dialog through which SHOW without arguments asks for the objects.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

class nobject;
class viewObject;

struct OutputWindowAccess {
    // Opens (or brings up) the object's window on the view; null: the
    // object's current view. The window takes the view whatever the answer:
    // 1 when shown, 0 with the error set.
    int (*ShowObjectView)(nobject* object, viewObject* view) = nullptr;
};
void RegisterOutputWindowAccess(const OutputWindowAccess& access);
const OutputWindowAccess& GetOutputWindowAccess();

// The one-line dialog "OBJ_SHOW", run through the dialog host, asking for
// the objects to display in a single window, starting from the text; OK
// writes the text typed.
struct ObjectsToShowRecord : DialogRecord {
    std::string text;
};
