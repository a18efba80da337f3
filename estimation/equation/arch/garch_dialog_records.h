// The record of MAKEGARCH's dialog ("EQ_MAKEGARCH"), run through the dialog
// host: it names the series MAKEGARCH makes. Without the window kit (and in
// a program) the typed names or the free names hold.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

// The names of the series MAKEGARCH makes, also the record of its dialog.
struct MakeGarchRecord : DialogRecord {
    std::string varianceName;   // 24 characters at most
    std::string permanentName;  // 24 characters at most
    int component = 0;          // the component model: the permanent name may be edited
};
