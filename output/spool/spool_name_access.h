// SpoolNameAccess, the naming dialogs that spool procedures open when a
// user types a member name that is taken or not a valid name.
#pragma once

#include <string>

// The window kit's side, registered at start-up. Without it (no dialogs, as
// in a program) the procedures report the clash as an error.
struct SpoolNameAccess {
    // Runs the naming dialog of the template ("SPOOL_NAME" or
    // "SPOOL_DUPLICATENAME") with the prompt over the object name and the
    // display name. 1 for OK, both edited in place (the name upper-cased);
    // 0 for Cancel, both unchanged.
    int (*AskMemberName)(const char* templateName, const std::string& prompt, std::string* name,
                         std::string* displayName) = nullptr;
};
void RegisterSpoolNameAccess(const SpoolNameAccess& access);
const SpoolNameAccess& GetSpoolNameAccess();
