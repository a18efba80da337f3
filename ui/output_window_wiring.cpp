// The window kit's side of the output commands: SHOW and EDIT open object
// windows through it.
#include "output/commands/output_window_access.h"
#include "ui/nob_window.h"
#include "ui/ui_startup.h"

void RegisterOutputWindowServices() {
    OutputWindowAccess access;
    access.ShowObjectView = [](nobject* object, viewObject* view) {
        return ShowObjectWindow(object, view, 1) != nullptr ? 1 : 0;
    };
    RegisterOutputWindowAccess(access);
}
