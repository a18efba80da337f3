// The database registry's list of databases, its search option and the
// search for an object by name.
#include "data/series/database_registry.h"

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/series/database_link_access.h"

oxDBRegistry& oxDBRegistry::Get() {
    static oxDBRegistry registry;
    return registry;
}

void oxDBRegistry::Add(const DBRegistryEntry& entry) {
    entries_.emplace_back();
    entry.CopyTo(entries_.back());
}

int oxDBRegistry::SearchForObject(const char* objectName, vstring* database) const {
    if (ErrorPending() || !objectName || !*objectName) return 0;
    const DatabaseLinkAccess& access = GetDatabaseLinkAccess();
    if (!access.HoldsObject) return 0;
    for (const DBRegistryEntry& entry : entries_) {
        if (!access.HoldsObject(entry, objectName)) continue;
        if (database) database->Assign(entry.alias.IsEmpty() ? entry.path : entry.alias);
        return 1;
    }
    return 0;
}
