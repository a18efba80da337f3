// The database registry: aliases of databases with their specifications
// (path, server, user name, password, format) and the settings of the
// automatic search, kept in oxDB.ini; beside it the entries of the open
// databases and the temporary entries made for paths nobody registered, so
// that every database in use has an alias; and the connection cache, the
// user names and passwords that worked and the alias map of each database
// opened in this run. ResolveDatabaseSpec turns any database name, path or
// option list of a command into one entry.
//
// Passwords live in memory only: oxDB.ini is written with an empty
// password field (two double quotes); a scrambled password in an older
// file is still read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/settings/db_registry_entry.h"
#include "core/text/vstring.h"

// The flag bits of an entry.
constexpr int kEntrySearch = 1;     // takes part in the automatic search
constexpr int kEntryTemporary = 2;  // made for an unregistered path; purged

// A list of entries that owns them.
class dbRegistryList {
public:
    int Count() const { return static_cast<int>(entries_.size()); }
    DBRegistryEntry& Entry(int i) { return *entries_[static_cast<size_t>(i)]; }
    const DBRegistryEntry& Entry(int i) const { return *entries_[static_cast<size_t>(i)]; }
    // Appends a copy; the copy is returned.
    DBRegistryEntry& Add(const DBRegistryEntry& entry);
    void Remove(int i) { entries_.erase(entries_.begin() + i); }
    void Clear() { entries_.clear(); }
    // The index or -1: the alias without case (enclosing quotes removed,
    // doubled quotes single); the path without case; path, server when
    // given and format when not 0.
    int FindAlias(const char* name) const;
    int FindPathExact(const char* path) const;
    int FindEntry(const DBRegistryEntry& entry) const;

private:
    std::vector<std::unique_ptr<DBRegistryEntry>> entries_;
};

// One database opened in this run: the entry that worked and its alias map.
struct DBConnectionNode {
    DBRegistryEntry entry;
    int aliasMap = -1;
    std::string key;
};

class oxDBRegistry : public dbRegistryList {
public:
    // The process-wide registry; it lives as long as the program.
    static oxDBRegistry& Get();

    bool AutoSearch() const { return autoSearch_; }
    void SetAutoSearch(bool on) { autoSearch_ = on; }
    // 0 the default database first in the search, 1 last, 2 not at all.
    int DefaultPosition() const { return defaultPosition_; }
    void SetDefaultPosition(int position) { defaultPosition_ = position; }

    // oxDB.ini in the database settings folder.
    static std::string IniPath();
    // Reads the file: a missing one gives an empty registry, no error.
    void Load() { LoadFrom(IniPath()); }
    void LoadFrom(const std::string& path);
    // Writes the file; false with the error (46 or 48 with the path).
    bool Save() const { return SaveTo(IniPath()); }
    bool SaveTo(const std::string& path) const;

    // FindAlias, then the path completed against the data folder.
    int FindPath(const char* path) const;
    // Appends the entry from a form (completed, written back into it); an
    // alias taken gives 827. False when nothing was added.
    bool AddEntry(DBRegistryEntry& form);
    // The entry at the index taken from a form: cleared of alias and path
    // and completed from the form without lookup; on failure the old entry
    // is put back and the error shown. The open databases of the same
    // database take the entry.
    bool EditEntry(int index, DBRegistryEntry& form);
    // The registry-entry dialog on the entry; OK adds it, or edits the
    // registered entry of the same alias, and saves the file. 1 on OK (the
    // entry is the one registered), 2 on Cancel, 0 on an error.
    int AddOrEditEntry(DBRegistryEntry& entry);
    // An open database of the same format, path and server takes the
    // changed entry (its copy among the open-database entries too, its
    // window refreshed); so does the settings' default database.
    void PropagateEntry(const DBRegistryEntry& entry);
    // The aliases with the search flag, in file order, each and a blank.
    std::string SearchOrder() const;

    DBConnectionNode* FindConnection(const char* path, const char* server);
    DBConnectionNode* AddConnection(const DBRegistryEntry& entry, const std::string& key);
    void ClearConnections();

    // The first database of the search order holding the name: 1 with its
    // alias. Never sets an error.
    int SearchForObject(const char* objectName, vstring* database) const;

private:
    bool autoSearch_ = false;
    int defaultPosition_ = 2;
    std::vector<std::unique_ptr<DBConnectionNode>> connections_;
};

// The file of every database's alias map, "obalias.ini" in the database
// settings folder.
std::string AliasFilePath();

// The entries of the open databases and the temporary ones.
dbRegistryList& OpenDatabaseEntries();

// One line of oxDB.ini and back (see the file's format in the README).
std::string FormatRegistryLine(const DBRegistryEntry& entry);
bool ParseRegistryLine(const char* text, DBRegistryEntry* entry);
// The password of an older registry line, between its quotes.
std::string DecodeScrambledPassword(const std::string& quoted);

// Completes an entry: its path for its format, and its alias taken over
// from a matching entry or made anew. 0 for an empty path (no error) or an
// alias given and taken (827).
bool CompleteEntry(DBRegistryEntry& entry, bool lookup);
// The path with its folder and extension (".odb" for the native format,
// which an unknown format becomes).
std::string CompleteDatabasePath(const char* path, int* format);

const DBRegistryEntry* FindEntryByAlias(const char* name, bool allowDefault);
const DBRegistryEntry* FindMatchingEntry(const DBRegistryEntry& entry);
const DBRegistryEntry* FindEntryByName(const char* text);
int FormatFromName(const char* text, bool registered);
// An alias from the base name of a text (see the README for the rules).
std::string MakeAlias(const char* text, bool reportTaken, int maxLength);
// The entry that a text and the command's options name (S=, U=, P=, T=,
// D...); false when nothing names a database.
bool ResolveDatabaseSpec(const char* text, const vstring* options, int optionCount, DBRegistryEntry* out);
std::string ResolveDatabaseAlias(const char* text, const vstring* options, int optionCount);
void PurgeTemporaryRegistryEntries();
// Whether two entries name the same database: paths and servers equal
// without case.
bool IsSameDatabaseEntry(const DBRegistryEntry& a, const DBRegistryEntry& b);
