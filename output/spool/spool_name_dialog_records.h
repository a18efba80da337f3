// The record of the naming dialogs that spool procedures run through the
// dialog host when a user types a member name that is taken or not a valid
// name ("SPOOL_NAME"), or moves a member to a spool that has its name
// ("SPOOL_DUPLICATENAME"). Without the window kit (no dialogs, as in a
// program) the procedures report the clash as an error.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

// The prompt shown over the object name and the display name; OK writes
// both (the name upper-cased), Cancel leaves both.
struct SpoolMemberNameRecord : DialogRecord {
    std::string prompt;
    std::string name;
    std::string displayName;
};
