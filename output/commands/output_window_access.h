// What the output commands ask of the window kit: opening an object's
// window on a view. The kit registers it at start-up; without it SHOW and
// EDIT make their views and let them go.
#pragma once

#include <string>

class nobject;
class viewObject;

struct OutputWindowAccess {
    // Opens (or brings up) the object's window on the view; null: the
    // object's current view. The window takes the view whatever the answer:
    // 1 when shown, 0 with the error set.
    int (*ShowObjectView)(nobject* object, viewObject* view) = nullptr;
    // The one-line dialog "OBJ_SHOW" asking for the objects to display in a
    // single window, starting from the text; 1 with the text typed for OK,
    // 0 for Cancel.
    int (*AskObjectsToShow)(std::string* text) = nullptr;
};
void RegisterOutputWindowAccess(const OutputWindowAccess& access);
const OutputWindowAccess& GetOutputWindowAccess();
