// The database registry's list of databases, its search option and the
// search for an object by name.
#include "data/series/database_registry.h"

#include "core/text/current_error.h"
#include "core/text/vstring.h"

oxDBRegistry& oxDBRegistry::Get() {
    static oxDBRegistry registry;
    return registry;
}

void oxDBRegistry::Add(const DBRegistryEntry& entry) {
    entries_.emplace_back();
    entry.CopyTo(entries_.back());
}

// No database layer exists yet to open a registered database and look into
// it: the search finds nothing.
int oxDBRegistry::SearchForObject(const char*, vstring*) const {
    return 0;
}
