// The database registry as the page and its series see it: the databases
// the user has registered, the option "Automatically &search" (look for a
// series that the workfile lacks in the registered databases, off until
// the user turns it on), and that search. No database layer exists yet to
// look into a database, so the search finds nothing.
#pragma once

#include <vector>

#include "core/settings/db_registry_entry.h"

class vstring;

class oxDBRegistry {
public:
    // The process-wide registry; it lives as long as the program.
    static oxDBRegistry& Get();

    // The label of the option in the registry's dialog.
    static constexpr const char* kAutoSearchLabel = "Automatically &search";
    bool AutoSearch() const { return autoSearch_; }
    void SetAutoSearch(bool on) { autoSearch_ = on; }

    int Count() const { return static_cast<int>(entries_.size()); }
    const DBRegistryEntry& Entry(int i) const { return entries_[static_cast<size_t>(i)]; }
    // Appends a copy of the entry; searches follow the order of adding.
    void Add(const DBRegistryEntry& entry);
    // Forgets every database (the option stays).
    void Clear() { entries_.clear(); }

    // The first registered database that holds an object of the name: 1
    // with its alias (its path when it has none) in database, else 0.
    // Never sets an error. Until a database layer exists it finds nothing.
    int SearchForObject(const char* objectName, vstring* database) const;

private:
    bool autoSearch_ = false;
    std::vector<DBRegistryEntry> entries_;
};
