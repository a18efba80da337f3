// How COPY reaches the databases, which live in a higher layer: a source
// written database, "::" and a name is fetched into the current page under
// the destination name. The database library registers the hook at
// start-up; until it does, such a source is refused as not available.
#pragma once

class CommandProcessor;

struct DatabaseCopyAccess {
    // Source and destination as typed; clashOption 1 overwrite, 2 merge,
    // 3 protect, 0 ask.
    void (*CopyFromDatabase)(CommandProcessor& processor, const char* source, const char* destination,
                             int clashOption) = nullptr;
};
void RegisterDatabaseCopyAccess(const DatabaseCopyAccess& access);
const DatabaseCopyAccess& GetDatabaseCopyAccess();
