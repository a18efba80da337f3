// The record of the dialog through which SHOW without arguments asks for
// the objects to show.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

// The one-line dialog "OBJ_SHOW", run through the dialog host, asking for
// the objects to display in a single window, starting from the text; OK
// writes the text typed.
struct ObjectsToShowRecord : DialogRecord {
    std::string text;
};
