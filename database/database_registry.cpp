// The database registry, its file oxDB.ini, the open-database entries and
// the resolution of database specifications.
#include "database/database_registry.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "database/database_dialog_records.h"
#include "database/ox_database.h"
#include "database/oxdb/oxdb.h"

namespace {

bool SameWithoutCase(const char* a, const char* b) { return UpperAscii(a ? a : "") == UpperAscii(b ? b : ""); }

// Enclosing double quotes removed, doubled quotes inside made single.
std::string Unquoted(const char* text) {
    // Blanks are trimmed before the quotes are looked for, so a quoted name with blanks around it
    // still loses its quotes, while blanks inside the quotes stay. For example, "a""b" becomes
    // a"b.
    std::string value = TrimmedBlanks(text ? text : "", kLineBlanks);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
        std::string single;
        for (size_t k = 0; k < value.size(); ++k) {
            single += value[k];
            // Skips the second quote of a pair, since the first one has already been copied.
            if (value[k] == '"' && k + 1 < value.size() && value[k + 1] == '"') ++k;
        }
        value = single;
    }
    return value;
}

// The base name: no folder, no extension.
std::string BaseName(const std::string& path) {
    // The folder goes first, so a dot in a folder name is not taken for an extension. Only the
    // last dot counts ("data.old.edb" gives "data.old"), and a name that merely starts with a dot
    // is kept whole.
    const size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
    return base;
}

bool AliasInUse(const std::string& alias) {
    return oxDBRegistry::Get().FindAlias(alias.c_str()) >= 0 || OpenDatabaseEntries().FindAlias(alias.c_str()) >= 0;
}

// Scramble of older registry files: even positions times 1, odd times 2,
// plus an offset cycling 0 to 3.
int ScrambleFactor(size_t position) { return position % 2 == 0 ? 1 : 2; }
int ScrambleOffset(size_t position) { return static_cast<int>(position % 4); }

const DBRegistryEntry& DefaultDatabase() { return GetProgramSettings().GetDefaultDatabaseEntry(); }

}  // namespace

// --- lists ------------------------------------------------------------------------------

DBRegistryEntry& dbRegistryList::Add(const DBRegistryEntry& entry) {
    // Each entry has its own allocation, so references and pointers to it stay valid while the
    // list grows, until that entry itself is removed.
    entries_.push_back(std::make_unique<DBRegistryEntry>());
    entry.CopyTo(*entries_.back());
    return *entries_.back();
}

int dbRegistryList::FindAlias(const char* name) const {
    const std::string wanted = UpperAscii(Unquoted(name));
    // An empty name matches nothing. EditEntry relies on this when it blanks an alias to take it
    // out of the search.
    if (wanted.empty()) return -1;
    for (int i = 0; i < Count(); ++i)
        if (UpperAscii(Entry(i).alias.c_str()) == wanted) return i;
    return -1;
}

// Compares the path as given, ignoring only case. Quotes, folder and extension are the caller's
// business, usually settled with CompleteDatabasePath first.
int dbRegistryList::FindPathExact(const char* path) const {
    for (int i = 0; i < Count(); ++i)
        if (SameWithoutCase(Entry(i).path.c_str(), path)) return i;
    return -1;
}

// Server and format narrow the search only when the given entry has them: an empty server or a
// format of 0 accepts any candidate with the same path. The test is one-sided, so a candidate of
// format 0 does not match a request for format 1. The first match wins.
int dbRegistryList::FindEntry(const DBRegistryEntry& entry) const {
    for (int i = 0; i < Count(); ++i) {
        const DBRegistryEntry& candidate = Entry(i);
        if (!SameWithoutCase(candidate.path.c_str(), entry.path.c_str())) continue;
        if (!entry.server.IsEmpty() && !SameWithoutCase(candidate.server.c_str(), entry.server.c_str())) continue;
        if (entry.format != 0 && candidate.format != entry.format) continue;
        return i;
    }
    return -1;
}

dbRegistryList& OpenDatabaseEntries() {
    static dbRegistryList entries;
    return entries;
}

// --- the registry -----------------------------------------------------------------------

oxDBRegistry& oxDBRegistry::Get() {
    static oxDBRegistry registry;
    return registry;
}

std::string oxDBRegistry::IniPath() {
    std::string folder = GetProgramSettings().DatabaseSettingsDirectory().c_str();
    // With no settings folder the result is the bare file name, which the system takes relative to
    // the process's current directory.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "oxDB.ini";
}

void oxDBRegistry::LoadFrom(const std::string& path) {
    // The list and both settings are reset before the file is opened, so a missing file leaves an
    // empty registry with the search off and position 2.
    Clear();
    autoSearch_ = false;
    defaultPosition_ = 2;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::string line;
    for (int number = 0; std::getline(in, line); ++number) {
        // The file is read in binary mode and SaveTo ends lines with CR LF, so the CR is still
        // there after getline and would otherwise become part of the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number < 2) {
            // The two settings lines, whatever they hold.
            const size_t equals = line.find('=');
            if (equals == std::string::npos) continue;
            // Text that is not a number counts as 0. The DefDB value is then forced into 0 to 2: 7
            // becomes 2 and -4 becomes 0. A line without an equals sign leaves the default in
            // place.
            const int value = std::atoi(line.c_str() + equals + 1);
            if (UpperAscii(line.substr(0, 6)) == "SEARCH") autoSearch_ = value > 0;
            else if (UpperAscii(line.substr(0, 5)) == "DEFDB") defaultPosition_ = value > 1 ? 2 : value == 1 ? 1 : 0;
            continue;
        }
        if (TrimmedBlanks(line, kLineBlanks).empty()) continue;
        DBRegistryEntry entry;
        if (ParseRegistryLine(line.c_str(), &entry)) Add(entry);
    }
}

bool oxDBRegistry::SaveTo(const std::string& path) const {
    // This must come before the file is opened, because opening it with trunc already empties the
    // existing registry file.
    if (ErrorPending()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        SetErrorWithChars(kErrorFileOpen, "", path.c_str());
        return false;
    }
    out << "Search=" << (autoSearch_ ? 1 : 0) << "\r\n";
    out << "DefDB=" << defaultPosition_ << "\r\n";
    for (int i = 0; i < Count(); ++i) out << FormatRegistryLine(Entry(i)) << "\r\n";
    // Flushing pushes buffered text out now, so a write failure shows in the stream state tested
    // next and not only when the stream is destroyed.
    out.flush();
    if (!out) {
        SetErrorWithChars(kErrorFileWrite, "", path.c_str());
        return false;
    }
    return true;
}

// Tries the path as written, then as CompleteDatabasePath fills it in, so a short name such as
// "sales" finds an entry stored with folder and extension. Format 0 lets the name itself decide
// the format.
int oxDBRegistry::FindPath(const char* path) const {
    const int found = FindPathExact(path);
    if (found >= 0) return found;
    int format = 0;
    const std::string completed = CompleteDatabasePath(path, &format);
    return FindPathExact(completed.c_str());
}

// Completes the form in place and adds a copy of it. An empty path returns false without setting
// an error, which AddOrEditEntry turns into one of its own. Nothing is written to disk here.
bool oxDBRegistry::AddEntry(DBRegistryEntry& form) {
    if (form.path.IsEmpty()) return false;
    if (form.format == 0) form.format = 1;
    if (!form.alias.IsEmpty() && FindAlias(form.alias.c_str()) >= 0) {
        SetErrorWithChars(kErrorDatabaseNameTaken, UpperAscii(form.alias.c_str()).c_str(), "");
        return false;
    }
    // The check above covers registered aliases only. An alias held by an open database gets
    // through here when that is the same database; otherwise MakeAlias reports it as taken.
    if (!CompleteEntry(form, true)) return false;
    form.flags &= ~kEntryTemporary;
    Add(form);
    return true;
}

bool oxDBRegistry::EditEntry(int index, DBRegistryEntry& form) {
    if (index < 0 || index >= Count()) return false;
    DBRegistryEntry old;
    // The entry is saved and then blanked in the list, so that its own alias does not count as in
    // use while the form is completed. The saved copy is put back if completion fails.
    Entry(index).CopyTo(old);
    Entry(index).alias.Clear();
    Entry(index).path.Clear();
    // The open database this entry names keeps its alias among the
    // open-database entries; that copy is the same database and does not
    // hold the alias against it.
    int format = form.format;
    const std::string completed = CompleteDatabasePath(form.path.c_str(), &format);
    // Holds list positions with the aliases blanked there. The positions stay valid because
    // nothing is added to or removed from the open entries before they are restored.
    std::vector<std::pair<int, std::string>> hidden;
    dbRegistryList& open = OpenDatabaseEntries();
    for (int k = 0; k < open.Count(); ++k) {
        DBRegistryEntry& other = open.Entry(k);
        // An open entry counts as this database if it has the form's new path or matches the entry
        // as it was before the edit, so changing the path does not make the alias clash with
        // itself.
        const bool same = SameWithoutCase(other.path.c_str(), completed.c_str()) || IsSameDatabaseEntry(other, old);
        if (same && SameWithoutCase(other.alias.c_str(), form.alias.c_str())) {
            hidden.emplace_back(k, other.alias.c_str());
            other.alias.Clear();
        }
    }
    // Without lookup the form keeps what the user typed; with it, the values of another entry on
    // the same path could replace the edits.
    const bool done = CompleteEntry(form, false);
    // Restored before the result is tested, so the open entries get their aliases back on failure
    // as well as on success.
    for (const auto& [k, alias] : hidden) open.Entry(k).alias.AssignFromChars(alias.c_str());
    if (!done) {
        old.CopyTo(Entry(index));
        if (ErrorPending()) ShowError();
        return false;
    }
    form.flags &= ~kEntryTemporary;
    form.CopyTo(Entry(index));
    PropagateEntry(form);
    return true;
}

// Returns 1 when the entry was stored and saved, 2 when the dialog was not confirmed, and 0 on
// failure. The dialog works on a copy, so the caller's entry changes only when 1 is returned.
int oxDBRegistry::AddOrEditEntry(DBRegistryEntry& entry) {
    if (!HasDialog("DB_RegEntry")) {
        SetErrorWithChars(kErrorNotAvailableYet, "The Database Registry Entry dialog", "");
        return 0;
    }
    DBRegistryEntry form;
    entry.CopyTo(form);
    RegistryEntryRecord asked;
    asked.entry = &form;
    if (RunDialog("DB_RegEntry", asked) != kDialogOk) return 2;
    // The alias left in the form decides: one already registered edits that entry, any other adds
    // a new one.
    const int found = FindAlias(form.alias.c_str());
    const bool done = found >= 0 ? EditEntry(found, form) : AddEntry(form);
    if (!done) {
        if (!ErrorPending()) SetError(kErrorNoDatabaseSpecified);
        return 0;
    }
    // EditEntry has already propagated its change, so only an added entry needs it here.
    if (found < 0) PropagateEntry(form);
    if (!Save()) return 0;
    form.CopyTo(entry);
    return 1;
}

// Carries a registered entry over to the open databases on the same path, server and format, to
// their slots among the open entries, and to the default database in the settings.
void oxDBRegistry::PropagateEntry(const DBRegistryEntry& entry) {
    auto sameDatabase = [&](const DBRegistryEntry& other) {
        // An entry without a format counts as format 1, so 0 and 1 compare as equal.
        const int a = other.format ? other.format : 1, b = entry.format ? entry.format : 1;
        return a == b && IsSameDatabaseEntry(other, entry);
    };
    for (oxDatabase* database : OpenDatabases()) {
        if (!sameDatabase(database->Entry())) continue;
        // The slot is looked up by the alias the database has now, before the copy below can bring
        // in a new one.
        const int index = OpenDatabaseEntries().FindAlias(database->Alias());
        DBRegistryEntry& own = database->MutableEntry();
        const int flags = own.flags & ~kEntrySearch;
        // A login that opened the database stays when the entry has none.
        const vstring userName = own.userName, password = own.password;
        entry.CopyTo(own);
        // Both must be empty for the old login to return. An entry with only a user name replaces
        // the whole pair, so one login's name is never joined to another's password.
        if (entry.userName.IsEmpty() && entry.password.IsEmpty()) {
            own.userName.Assign(userName);
            own.password.Assign(password);
        }
        // The search flag comes from the new entry and the other flags from the open one, less the
        // temporary mark. Once copied to its slot, the entry is no longer dropped by
        // PurgeTemporaryRegistryEntries.
        own.flags = (own.flags & kEntrySearch) | (flags & ~kEntryTemporary);
        if (index >= 0) own.CopyTo(OpenDatabaseEntries().Entry(index));
        database->MarkQueryOutOfDate();
    }
    if (sameDatabase(DefaultDatabase())) {
        DBRegistryEntry kept;
        entry.CopyTo(kept);
        // The settings never keep a password.
        kept.password.AssignFromChars("");
        GetProgramSettings().SetDefaultDatabase(kept);
    }
}

std::string AliasFilePath() {
    std::string file = GetProgramSettings().DatabaseSettingsDirectory().c_str();
    if (!file.empty() && file.back() != '/') file += '/';
    return file + "obalias.ini";
}

// Gives the aliases in registry order, each followed by a blank, so a non-empty result also ends
// in one.
std::string oxDBRegistry::SearchOrder() const {
    std::string order;
    for (int i = 0; i < Count(); ++i)
        if (Entry(i).flags & kEntrySearch) order += std::string(Entry(i).alias.c_str()) + " ";
    return order;
}

DBConnectionNode* oxDBRegistry::FindConnection(const char* path, const char* server) {
    for (size_t k = 0; k < connections_.size(); ++k) {
        DBConnectionNode* node = connections_[k].get();
        if (node->entry.path.EqualsChars(path) && node->entry.server.EqualsChars(server)) {
            // Most recently used first.
            auto moved = std::move(connections_[k]);
            // The owning pointer was moved out first, so erasing the slot does not destroy the
            // node, and its address stays the same for anyone holding it. The loop has to end here
            // because its index no longer fits the changed list.
            connections_.erase(connections_.begin() + static_cast<long>(k));
            connections_.insert(connections_.begin(), std::move(moved));
            return connections_.front().get();
        }
    }
    return nullptr;
}

// Adds a node at the front without checking for an existing one, so FindConnection is the call to
// try first. The list keeps ownership of the returned node.
DBConnectionNode* oxDBRegistry::AddConnection(const DBRegistryEntry& entry, const std::string& key) {
    auto node = std::make_unique<DBConnectionNode>();
    entry.CopyTo(node->entry);
    node->key = key;
    if (alias_map_create(&node->aliasMap) == 0) alias_map_load(node->aliasMap, AliasFilePath().c_str(), key.c_str());
    // A failure to create or load the alias map is dropped, and the connection is added all the
    // same.
    clear_error();
    connections_.insert(connections_.begin(), std::move(node));
    return connections_.front().get();
}

void oxDBRegistry::ClearConnections() {
    // The maps are library handles that clearing the list would not release, so they go first.
    // Node pointers handed out earlier are invalid afterwards.
    for (auto& node : connections_)
        if (node->aliasMap >= 0) alias_map_destroy(node->aliasMap);
    connections_.clear();
}

// Returns 1 with the alias of the first database in registry order that holds the object,
// otherwise 0. Each candidate is opened for reading and closed again before the next.
int oxDBRegistry::SearchForObject(const char* objectName, vstring* database) const {
    if (!objectName || !*objectName) return 0;
    for (int i = 0; i < Count(); ++i) {
        const DBRegistryEntry& entry = Entry(i);
        // Only entries marked for searching and of format 0 or 1 take part.
        if (!(entry.flags & kEntrySearch) || entry.format > 1) continue;
        int handle = -1;
        if (open_database_ex(1, entry.path.c_str(), 0, OXDB_READ, 3000, entry.server.c_str(), entry.userName.c_str(),
                             entry.password.c_str(), &handle) != 0) {
            // A database that cannot be opened is passed over, so one missing file does not end
            // the search.
            clear_error();
            continue;
        }
        // The row serves only to learn whether the record exists; its text is not used.
        char row[128];
        const bool found = select_record_by_name(handle, objectName, "name", row, sizeof row) == 0;
        // Not finding the object is an ordinary outcome here, so its error must not stay behind
        // for the caller.
        clear_error();
        close_database(handle);
        if (found) {
            if (database) database->Assign(entry.alias);
            return 1;
        }
    }
    return 0;
}

// --- lines of oxDB.ini ------------------------------------------------------------------

std::string FormatRegistryLine(const DBRegistryEntry& entry) {
    // The password is never written: it lives in memory for the run.
    return std::string(entry.path.c_str()) + "," + entry.alias.c_str() + "," + ((entry.flags & kEntrySearch) ? "T" : "F") +
           "," + std::to_string(entry.format) + "," + entry.server.c_str() + "," + entry.userName.c_str() + ",\"\"";
}

// Undoes character * factor + offset. At position 3 the factor is 2 and the offset 3, so a stored
// 197 gives (197 - 3) / 2 = 97, the letter a. The first and last characters are dropped as the
// quotes, so the empty pair FormatRegistryLine writes gives an empty password. At most 64
// characters are read.
std::string DecodeScrambledPassword(const std::string& quoted) {
    if (quoted.size() <= 2) return std::string();
    const std::string bytes = quoted.substr(1, quoted.size() - 2);
    std::string password;
    for (size_t k = 0; k < bytes.size() && k < 64; ++k) {
        // The cast keeps bytes above 127 positive; as signed values they would divide to the wrong
        // character.
        const int value = static_cast<unsigned char>(bytes[k]) - ScrambleOffset(k);
        password += static_cast<char>(value / ScrambleFactor(k));
    }
    return password;
}

// Takes six comma-separated fields and treats the rest of the line as the password. The line
// /d/a.edb,sales,T,1,,bob,"" gives that path, alias SALES, the search flag, format 1, no server
// and user bob. Only a blank path returns false.
bool ParseRegistryLine(const char* text, DBRegistryEntry* entry) {
    entry->Clear();
    const std::string line = text ? text : "";
    // Fields up to the next comma; quotes and brackets are kept whole.
    std::vector<std::string> fields;
    size_t position = 0;
    // The limit of six keeps the password out of the splitting, as its scrambled bytes may include
    // commas or quotes. Allowing position to equal the length gives a line that ends in a comma
    // its last, empty field.
    while (fields.size() < 6 && position <= line.size()) {
        std::string field;
        int depth = 0;
        bool quoted = false;
        while (position < line.size()) {
            const char c = line[position];
            if (c == '"') quoted = !quoted;
            else if (!quoted && (c == '(' || c == '[')) ++depth;
            else if (!quoted && (c == ')' || c == ']') && depth > 0) --depth;
            else if (!quoted && depth == 0 && c == ',') break;
            field += c;
            ++position;
        }
        fields.push_back(field);
        // Steps over the comma. After the last field of a short line this leaves position one past
        // the length.
        ++position;
    }
    if (fields.empty() || TrimmedBlanks(fields[0], kLineBlanks).empty()) return false;
    while (fields.size() < 6) fields.emplace_back();
    entry->path.AssignFromChars(TrimmedBlanks(fields[0], kLineBlanks).c_str());
    entry->alias.AssignFromChars(UpperAscii(TrimmedBlanks(fields[1], kLineBlanks)).c_str());
    if (UpperAscii(TrimmedBlanks(fields[2], kLineBlanks)) == "T") entry->flags |= kEntrySearch;
    const std::string format = TrimmedBlanks(fields[3], kLineBlanks);
    if (format.empty()) {
        // A line of the predecessor format: a native database without its
        // extension.
        entry->path.AppendChars(".ODB");
        entry->format = 1;
    } else {
        entry->format = std::atoi(format.c_str());
    }
    entry->server.AssignFromChars(TrimmedBlanks(fields[4], kLineBlanks).c_str());
    entry->userName.AssignFromChars(TrimmedBlanks(fields[5], kLineBlanks).c_str());
    // The test covers that position past the end, for which substr would throw.
    std::string rest = position <= line.size() ? line.substr(position) : std::string();
    // The quotes must be the outermost characters, since DecodeScrambledPassword cuts one off each
    // end without looking at it.
    const size_t first = rest.find_first_not_of(' ');
    rest = first == std::string::npos ? std::string() : rest.substr(first);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
    entry->password.AssignFromChars(DecodeScrambledPassword(rest).c_str());
    return true;
}

// --- completing and resolving -----------------------------------------------------------

std::string CompleteDatabasePath(const char* path, int* format) {
    // Turns a name into a full path: unquoted, put in the working directory unless it starts with
    // a slash, and given its format's extension. With the working directory /data, "sales" becomes
    // /data/sales plus the extension. The format is both input and result: 0 is replaced by the
    // one the name suggests.
    std::string text = Unquoted(path);
    if (*format == 0) *format = filename_to_format(text.c_str());
    const oxdb_format_attributes* attributes = get_format_attributes(*format);
    // For formats of this kind the text is returned as it is, with neither folder nor extension
    // added.
    if (attributes && attributes->dialogKind == 1) return text;
    if (text.empty()) return text;
    if (text.front() != '/') {
        std::string folder = GetProgramSettings().WorkingDirectory().c_str();
        if (!folder.empty()) {
            if (folder.back() != '/') folder += '/';
            text = folder + text;
        }
    }
    // An unknown format turns into 1 and the caller's value changes with it.
    // FetchDatabaseIntoWorkfile therefore checks the format before it completes an entry.
    if (!attributes) {
        *format = 1;
        attributes = get_format_attributes(1);
    }
    const std::string extension = std::string(".") + attributes->extension;
    // Case is ignored, so an extension in capitals is not doubled. A different ending is kept and
    // added to: "sales.v2" gets the extension after "v2".
    if (text.size() < extension.size() ||
        UpperAscii(text.substr(text.size() - extension.size())) != UpperAscii(extension))
        text += extension;
    return text;
}

// Builds an alias from the base name: letters are kept, and digits, underscores and dollar signs
// only after the first letter. "2024 gdp-us.edb" gives GDPUS, and a name with nothing usable gives
// DB.
std::string MakeAlias(const char* text, bool reportTaken, int maxLength) {
    const std::string base = UpperAscii(BaseName(Unquoted(text)));
    const size_t limit = static_cast<size_t>(std::min(maxLength, 15));
    std::string alias;
    for (char c : base) {
        if (alias.size() >= limit) break;
        if (c >= 'A' && c <= 'Z') alias += c;
        else if (!alias.empty() && (std::isdigit(static_cast<unsigned char>(c)) || c == '_' || c == '$')) alias += c;
    }
    if (alias.empty()) alias = "DB";
    if (!AliasInUse(alias)) return alias;
    // The taken alias is returned along with the error, so the caller has to test ErrorPending
    // rather than the result.
    if (reportTaken) {
        SetErrorWithChars(kErrorDatabaseNameTaken, alias.c_str(), "");
        return alias;
    }
    // Cutting to 13 leaves room for two digits within 15. The number comes on top of maxLength: a
    // taken DATABASE made with a limit of 8 becomes DATABASE1.
    const std::string cut = alias.substr(0, std::min<size_t>(alias.size(), 13));
    for (int number = 1; number <= 100; ++number) {
        const std::string candidate = cut + std::to_string(number);
        if (!AliasInUse(candidate)) return candidate;
    }
    return cut;
}

// Path and server alone identify a database. Alias, login and format play no part, so
// PropagateEntry compares the format separately.
bool IsSameDatabaseEntry(const DBRegistryEntry& a, const DBRegistryEntry& b) {
    return SameWithoutCase(a.path.c_str(), b.path.c_str()) && SameWithoutCase(a.server.c_str(), b.server.c_str());
}

// Searches the registry, then the open entries, then the default database if allowed, so a
// registered alias hides an open one. The pointer leads into those lists; copy the entry before
// anything removes or changes it.
const DBRegistryEntry* FindEntryByAlias(const char* name, bool allowDefault) {
    int found = oxDBRegistry::Get().FindAlias(name);
    if (found >= 0) return &oxDBRegistry::Get().Entry(found);
    found = OpenDatabaseEntries().FindAlias(name);
    if (found >= 0) return &OpenDatabaseEntries().Entry(found);
    if (allowDefault && !DefaultDatabase().path.IsEmpty() &&
        (SameWithoutCase(name, "_DEF_DB_") || SameWithoutCase(name, DefaultDatabase().alias.c_str())))
        return &DefaultDatabase();
    return nullptr;
}

const DBRegistryEntry* FindMatchingEntry(const DBRegistryEntry& entry) {
    int found = oxDBRegistry::Get().FindEntry(entry);
    if (found >= 0) return &oxDBRegistry::Get().Entry(found);
    found = OpenDatabaseEntries().FindEntry(entry);
    if (found >= 0) return &OpenDatabaseEntries().Entry(found);
    const DBRegistryEntry& fallback = DefaultDatabase();
    // Without the test for an empty path, an unset default database would match an entry that has
    // no path either.
    if (!fallback.path.IsEmpty() && SameWithoutCase(fallback.path.c_str(), entry.path.c_str()) &&
        (entry.server.IsEmpty() || SameWithoutCase(fallback.server.c_str(), entry.server.c_str())) &&
        (entry.format == 0 || entry.format == fallback.format))
        return &fallback;
    return nullptr;
}

// Accepts an alias or a path, with or without a trailing "::". Aliases are tried first, so an
// alias "sales" wins over a file of that name in the working directory.
const DBRegistryEntry* FindEntryByName(const char* text) {
    std::string name = TrimmedBlanks(text ? text : "", kLineBlanks);
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, "::") == 0) name.resize(name.size() - 2);
    if (name.empty()) return nullptr;
    if (const DBRegistryEntry* found = FindEntryByAlias(name.c_str(), true)) return found;
    int index = oxDBRegistry::Get().FindPath(name.c_str());
    if (index >= 0) return &oxDBRegistry::Get().Entry(index);
    index = OpenDatabaseEntries().FindPathExact(Unquoted(name.c_str()).c_str());
    if (index < 0) {
        int format = 0;
        index = OpenDatabaseEntries().FindPathExact(CompleteDatabasePath(name.c_str(), &format).c_str());
    }
    if (index >= 0) return &OpenDatabaseEntries().Entry(index);
    if (!DefaultDatabase().path.IsEmpty() && SameWithoutCase(DefaultDatabase().path.c_str(), Unquoted(name.c_str()).c_str()))
        return &DefaultDatabase();
    return nullptr;
}

// The format stored in a known entry takes precedence over the one the file name suggests, unless
// it is 0.
int FormatFromName(const char* text, bool registered) {
    if (registered)
        if (const DBRegistryEntry* found = FindEntryByName(text))
            if (found->format != 0) return found->format;
    return filename_to_format(Unquoted(text).c_str());
}

// Fills in path, format and alias, taking them from a known entry when lookup is set. Returns
// false without an error for an empty path, and with one when a given alias belongs to another
// database.
bool CompleteEntry(DBRegistryEntry& entry, bool lookup) {
    if (entry.path.IsEmpty()) return false;
    const bool aliasGiven = !entry.alias.IsEmpty();
    const std::string source = aliasGiven ? entry.alias.c_str() : entry.path.c_str();
    int format = entry.format;
    entry.path.AssignFromChars(CompleteDatabasePath(entry.path.c_str(), &format).c_str());
    entry.format = format;
    if (lookup) {
        auto takeOver = [&](const DBRegistryEntry& found) {
            // Decided before anything is overwritten. A user name or password already in the entry
            // keeps both fields as they are.
            const bool noLogin = entry.userName.IsEmpty() && entry.password.IsEmpty();
            entry.alias.Assign(found.alias);
            entry.path.Assign(found.path);
            entry.server.Assign(found.server);
            entry.flags = (entry.flags & ~kEntrySearch) | (found.flags & kEntrySearch);
            entry.format = found.format;
            if (noLogin) {
                entry.userName.Assign(found.userName);
                entry.password.Assign(found.password);
            }
        };
        if (const DBRegistryEntry* found = FindMatchingEntry(entry)) {
            // A given alias that differs from the one found is not replaced, which lets the same
            // file go by a second alias.
            if (!aliasGiven || found->alias.Equals(entry.alias)) {
                takeOver(*found);
                return true;
            }
        }
        if (aliasGiven) {
            // Covers a path known under several aliases: FindMatchingEntry gives only the first,
            // while the alias asked for may belong to a later one.
            if (const DBRegistryEntry* found = FindEntryByAlias(entry.alias.c_str(), false)) {
                if (IsSameDatabaseEntry(*found, entry)) {
                    takeOver(*found);
                    return true;
                }
            }
        }
    }
    // A given alias may have 15 characters and is refused when taken; one made from the path gets
    // up to 8 and is numbered instead.
    const std::string alias = MakeAlias(source.c_str(), aliasGiven, aliasGiven ? 15 : 8);
    if (ErrorPending()) return false;
    entry.alias.AssignFromChars(alias.c_str());
    return true;
}

// Tries a known entry first, then a path built from the name and options, and falls back to the
// default database when neither gives one. An unknown path is added to the open entries as
// temporary, so callers end with PurgeTemporaryRegistryEntries. The result is false only when the
// default is needed and has no path.
bool ResolveDatabaseSpec(const char* text, const vstring* options, int optionCount, DBRegistryEntry* out) {
    out->Clear();
    const std::string name = TrimmedBlanks(text ? text : "", kLineBlanks);
    if (!name.empty())
        if (const DBRegistryEntry* found = FindEntryByName(name.c_str())) {
            found->CopyTo(*out);
            // A login given with the command is the one tried.
            for (int k = 0; k < optionCount && k < 6 && options; ++k) {
                const std::string option = options[k].c_str();
                const size_t equals = option.find('=');
                if (equals == std::string::npos) continue;
                const std::string key = UpperAscii(TrimmedBlanks(option.substr(0, equals), kLineBlanks));
                const std::string value = TrimmedBlanks(option.substr(equals + 1), kLineBlanks);
                if (key == "P" || key == "PASSWORD") out->password.AssignFromChars(value.c_str());
                else if (key == "U" || key == "USERNAME") out->userName.AssignFromChars(value.c_str());
            }
            return true;
        }
    DBRegistryEntry made;
    std::string databaseValue;
    for (int k = 0; k < optionCount && k < 6 && options; ++k) {
        const std::string option = options[k].c_str();
        const size_t equals = option.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = UpperAscii(TrimmedBlanks(option.substr(0, equals), kLineBlanks));
        const std::string value = TrimmedBlanks(option.substr(equals + 1), kLineBlanks);
        if (key == "S" || key == "SERVER") made.server.AssignFromChars(value.c_str());
        else if (key == "U" || key == "USERNAME") made.userName.AssignFromChars(value.c_str());
        else if (key == "P" || key == "PASSWORD") made.password.AssignFromChars(value.c_str());
        else if (key == "T" || key == "TYPE") {
            // The full type keyword is tried first, then the first letter against the letter
            // codes. A single letter skips the keyword pass, and a longer word that matches no
            // keyword still goes by its first letter.
            const std::string wanted = UpperAscii(value);
            made.format = 0;
            for (const int* id = get_format_list(); *id; ++id) {
                const oxdb_format_attributes* attributes = get_format_attributes(*id);
                if (wanted.size() > 1 && attributes && UpperAscii(attributes->typeKeyword) == wanted) made.format = *id;
            }
            if (made.format == 0 && !wanted.empty())
                for (const int* id = get_format_list(); *id && made.format == 0; ++id) {
                    const oxdb_format_attributes* attributes = get_format_attributes(*id);
                    if (attributes && std::toupper(static_cast<unsigned char>(attributes->letterCode[0])) == wanted[0])
                        made.format = *id;
                }
        } else if (!key.empty() && key[0] == 'D') {
            // Taken from any option whose key starts with D, and used only when no name was given.
            databaseValue = value;
        }
    }
    std::string path = name;
    if (path.empty() && !databaseValue.empty()) {
        if (const DBRegistryEntry* found = FindEntryByName(databaseValue.c_str())) {
            path = found->path.c_str();
            made.alias.Assign(found->alias);
        } else {
            path = databaseValue;
        }
    }
    if (path.empty()) {
        DefaultDatabase().CopyTo(*out);
        // A password or user name given with the command still counts.
        if (!made.password.IsEmpty()) out->password.Assign(made.password);
        if (!made.userName.IsEmpty()) out->userName.Assign(made.userName);
        return !out->path.IsEmpty();
    }
    // The type option comes first, then the file name, then format 1.
    if (made.format == 0) made.format = filename_to_format(Unquoted(path.c_str()).c_str());
    if (made.format == 0) made.format = 1;
    if (made.alias.IsEmpty()) made.alias.AssignFromChars(MakeAlias(path.c_str(), false, 8).c_str());
    int format = made.format;
    const std::string completed = CompleteDatabasePath(path.c_str(), &format);
    made.format = format;
    // A path that completion left alone was already compared by FindEntryByName. The second search
    // is for paths that changed, for instance when the type option brings in another extension.
    if (!SameWithoutCase(completed.c_str(), Unquoted(path.c_str()).c_str())) {
        int index = oxDBRegistry::Get().FindPathExact(completed.c_str());
        const DBRegistryEntry* found = index >= 0 ? &oxDBRegistry::Get().Entry(index) : nullptr;
        if (!found) {
            index = OpenDatabaseEntries().FindPathExact(completed.c_str());
            if (index >= 0) found = &OpenDatabaseEntries().Entry(index);
        }
        if (!found && SameWithoutCase(DefaultDatabase().path.c_str(), completed.c_str())) found = &DefaultDatabase();
        if (found) {
            const vstring password(made.password), userName(made.userName);
            found->CopyTo(*out);
            // Here the found entry's login has priority, and the given one fills only what it
            // leaves empty.
            if (out->password.IsEmpty()) out->password.Assign(password);
            if (out->userName.IsEmpty()) out->userName.Assign(userName);
            return true;
        }
    }
    made.path.AssignFromChars(completed.c_str());
    // The mark makes the entry last until the next purge. Until then its alias counts as in use
    // and can be looked up like the others.
    made.flags |= kEntryTemporary;
    OpenDatabaseEntries().Add(made);
    made.CopyTo(*out);
    return true;
}

// An empty string stands for an unresolved name. Like ResolveDatabaseSpec, this may leave a
// temporary entry behind.
std::string ResolveDatabaseAlias(const char* text, const vstring* options, int optionCount) {
    DBRegistryEntry entry;
    if (!ResolveDatabaseSpec(text, options, optionCount, &entry)) return std::string();
    return entry.alias.c_str();
}

void PurgeTemporaryRegistryEntries() {
    dbRegistryList& entries = OpenDatabaseEntries();
    // Runs backwards so that removing an entry does not shift the ones still to be visited.
    for (int i = entries.Count() - 1; i >= 0; --i)
        if (entries.Entry(i).flags & kEntryTemporary) entries.Remove(i);
}
