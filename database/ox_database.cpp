// The database object: its rows and queries, the list of open databases,
// creating a database, and saving a page as a database.
#include "database/ox_database.h"

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "database/database_window_access.h"
#include "database/database_registry.h"
#include "database/foreign/ecowin_window.h"
#include "database/oxdb/oxdb.h"
#include "workfile/file/database_records.h"
#include "workfile/pages/workfile.h"

namespace {

// Cuts the text at each comma and strips the blanks around each piece. Empty pieces are kept, so
// "a, b," gives "a", "b" and "", and an empty text gives one empty item. Callers that read fields
// by position rely on this.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        items.push_back(TrimmedBlanks(text.substr(start, comma - start), kSpacesAndTabs));
        start = comma + 1;
    }
    return items;
}

// A name without its trailing bracketed argument group.
std::string WithoutArguments(const std::string& name) {
    // The cut is at the first bracket, so "C(1)" becomes "C" and a name without a bracket comes
    // back unchanged.
    const size_t open = name.find('(');
    return open == std::string::npos ? name : name.substr(0, open);
}

// Only the pattern is raised to upper case here, so the name must already be upper case, as the
// names in rows are. FNM_NOESCAPE makes a backslash in the pattern an ordinary character.
bool MatchesUpper(const std::string& pattern, const std::string& name) {
    return fnmatch(UpperAscii(pattern).c_str(), name.c_str(), FNM_NOESCAPE) == 0;
}

}  // namespace

// Maps a type keyword to its code without regard to case. A null keyword is looked up as an empty
// one and so gives 199.
int RowTypeCode(const char* keyword, const char* frequency) {
    static const struct {
        const char* keyword;
        int code;
    } kTypes[] = {{"sample", 1},  {"equation", 3}, {"graph", 4},       {"table", 5},   {"text", 6},
                  {"model", 8},   {"system", 9},   {"var", 10},        {"pool", 12},   {"sspace", 13},
                  {"statespace", 13}, {"logl", 14}, {"alpha", 15},     {"valmap", 16}, {"factor", 17},
                  {"spool", 18},  {"scalar", 35},  {"sym", 40},        {"matrix", 41}, {"vector", 42},
                  {"coef", 43},   {"series", 44},  {"link", 45}};
    const std::string key = LowerAscii(keyword ? keyword : "");
    // A group is settled before the table because its code also depends on the frequency: one that
    // begins with a dot gives 34, anything else, null included, gives 30.
    if (key == "group") return frequency && frequency[0] == '.' ? 34 : 30;
    for (const auto& type : kTypes)
        if (key == type.keyword) return type.code;
    return 199;
}

std::vector<oxDatabase*>& OpenDatabases() {
    // Never destroyed: open databases stay reachable until the process
    // ends, whatever order the static destructors run in.
    static auto* databases = new std::vector<oxDatabase*>;
    return *databases;
}

oxDatabase* FindOpenDatabaseByEntry(const DBRegistryEntry& entry) {
    for (oxDatabase* open : OpenDatabases())
        if (IsSameDatabaseEntry(open->Entry(), entry)) return open;
    return nullptr;
}

// Resolves the text to an entry and compares entries, so a database is found by what the text
// leads to and not by its spelling.
oxDatabase* FindOpenDatabase(const char* text, const vstring* options, int optionCount) {
    std::string name = text ? text : "";
    // A trailing "::" is dropped before resolving, so "mydb::" and "mydb" find the same database.
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, "::") == 0) name.resize(name.size() - 2);
    DBRegistryEntry entry;
    oxDatabase* found = nullptr;
    if (ResolveDatabaseSpec(name.c_str(), options, optionCount, &entry)) found = FindOpenDatabaseByEntry(entry);
    // The purge runs whether or not the text resolved. The result is unaffected, since the search
    // used a local copy of the entry.
    PurgeTemporaryRegistryEntries();
    return found;
}

// Each delete takes the object out of the list through its destructor, which is what ends this
// loop. Walking the list with an iterator would break, as it shrinks underneath. The database
// opened last is closed first.
void CloseAllDatabases() {
    while (!OpenDatabases().empty()) delete OpenDatabases().back();
}

// --- the object ---------------------------------------------------------------------------

oxDatabase::oxDatabase(const DBRegistryEntry& entry, bool exclusive) : DBIOSpecification(entry) {
    // The object joins the list before its opening is tried, so one whose opening failed is listed
    // as well until it is deleted.
    OpenDatabases().push_back(this);
    exclusive_ = exclusive;
    keepOpen_ = KeepsConnectionOpen() || exclusive;
    if (keepOpen_) {
        OpenKeptConnection();
    } else {
        // Opened once for reading, to prove that it exists.
        OpenDatabase(false);
        CloseDatabase();
    }
    DBRegistryEntry copy;
    entry_.CopyTo(copy);
    // The listed copy loses the temporary flag, because the database is now open. A temporary
    // entry with the same alias makes way for it below; an entry without the flag is not removed.
    copy.flags &= ~kEntryTemporary;
    const int previous = OpenDatabaseEntries().FindAlias(copy.alias.c_str());
    if (previous >= 0 && (OpenDatabaseEntries().Entry(previous).flags & kEntryTemporary))
        OpenDatabaseEntries().Remove(previous);
    OpenDatabaseEntries().Add(copy);
}

oxDatabase::~oxDatabase() {
    // No window outlives the database whose rows it shows.
    if (ecoWinWindow) CloseEcoWinWindow(ecoWinWindow);
    // The callback is empty when no window kit is present, so it is tested before the call. Both
    // kinds of window close first, while the rows and the connection still exist.
    if (GetDatabaseWindowAccess().CloseDatabaseWindow) GetDatabaseWindowAccess().CloseDatabaseWindow(this);
    // This returns at once for a database that does not keep its connection, so the two calls
    // after it are needed to close the record and the handle in that case.
    ReleaseKeptConnection();
    CloseRecord();
    CloseDatabase();
    auto& open = OpenDatabases();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    const int index = OpenDatabaseEntries().FindAlias(entry_.alias.c_str());
    if (index >= 0) OpenDatabaseEntries().Remove(index);
}

std::string oxDatabase::Title() const {
    const int linkType = LinkType();
    // Link type 1 takes its display name from the attributes of format 15, link type 2 has a fixed
    // name, and a format without attributes falls back to "Database". With the alias X and the
    // path /Data/X, that last case reads "Database: X - (/data/x)".
    const oxdb_format_attributes* attributes = get_format_attributes(linkType == 1 ? 15 : entry_.format);
    const std::string kind = linkType == 2 ? "Database Link" : attributes ? attributes->displayName : "Database";
    std::string path = entry_.path.c_str();
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return kind + ": " + Alias() + " - (" + path + ")";
}

bool oxDatabase::OpenKeptConnection() {
    // Answers whether a handle is open. A database that does not keep its connection is never
    // opened here, though it still answers true while some other call holds it open.
    if (!keepOpen_ || handle_ >= 0) return handle_ >= 0;
    return OpenDatabase(true) >= 0;
}

// keepOpen_ stays set, so OpenKeptConnection can open the database again once the whole-database
// operation is over.
void oxDatabase::ReleaseKeptConnection() {
    if (!keepOpen_) return;
    CloseRecord();
    CloseDatabase();
}

void oxDatabase::TakeRenamedPath(const char* path) {
    // The old list entry is found by its alias, so it must be removed before the alias is replaced
    // below.
    const int index = OpenDatabaseEntries().FindAlias(entry_.alias.c_str());
    if (index >= 0) OpenDatabaseEntries().Remove(index);
    entry_.path.AssignFromChars(path);
    entry_.alias.Clear();
    entry_.alias.AssignFromChars(MakeAlias(path, false, 8).c_str());
    OpenDatabaseEntries().Add(entry_);
    // This opens the new path only if the kept connection was released beforehand; a handle that
    // is still open is left as it is.
    OpenKeptConnection();
}

std::string oxDatabase::SummaryText() {
    // Noted before OpenDatabase, which changes the handle. Only a connection that this call opened
    // itself may be closed at the end; one that was already open belongs to someone else's work.
    const bool opened = handle_ < 0;
    if (OpenDatabase(false) < 0) return std::string();
    char buffer[1024] = {0};
    std::string text;
    if (get_summary_info(handle_, buffer, sizeof buffer) == 0) text = buffer;
    else ReportLibraryError();
    if (opened && !keepOpen_) Close();
    return text;
}

int oxDatabase::AliasMap(std::string* key) {
    oxDBRegistry& registry = oxDBRegistry::Get();
    DBConnectionNode* node = registry.FindConnection(entry_.path.c_str(), entry_.server.c_str());
    if (!node) {
        // Opening the database once makes its connection node, which loads
        // the map.
        const bool opened = handle_ < 0;
        if (OpenDatabase(false) < 0) return -1;
        if (opened && !keepOpen_) Close();
        // The lookup is repeated because the first one found nothing and the opening above may
        // have made the node.
        node = registry.FindConnection(entry_.path.c_str(), entry_.server.c_str());
    }
    if (!node || node->aliasMap < 0) {
        SetErrorWithChars(kErrorNotAvailableYet, "The alias map of this database", "");
        return -1;
    }
    // The key is written only on success, so after a result of -1 the caller's string is
    // unchanged.
    if (key) *key = node->key;
    return node->aliasMap;
}

// --- queries ----------------------------------------------------------------------------

void oxDatabase::AllQuery() {
    selectPart_ = "name, type";
    orderPart_ = "name";
    wherePart_.clear();
    extraColumns_ = false;
    queryMode_ = 0;
    queryPending_ = true;
    // This must come before QueryText, which returns the browser's text in preference to the
    // select statement whenever there is one.
    browserQueryText_.clear();
    queryText_ = QueryText();
    RunQuery(true);
}

std::string oxDatabase::AdvancedSelectPart(const char* selectList) {
    // Name and type always lead because RunQuery reads them by position. Description and label go
    // last because they are free text: ColumnWidths stops at the first column it has no width for.
    // "Label, freq, *, name, start" becomes "name, type, freq, start, label".
    std::string part = "name, type";
    bool description = false, label = false;
    for (const std::string& item : SplitCommas(LowerAscii(selectList ? selectList : ""))) {
        if (item.empty() || item == "name" || item == "type" || item[0] == '*') continue;
        if (item == "description") description = true;
        else if (item == "label") label = true;
        else part += ", " + item;
    }
    if (description) part += ", description";
    if (label) part += ", label";
    return part;
}

void oxDatabase::AdvancedQuery(const char* selectList, const char* where, const char* order, bool descending) {
    selectPart_ = AdvancedSelectPart(selectList);
    wherePart_ = LowerAscii(TrimmedBlanks(where ? where : "", kSpacesAndTabs));
    orderPart_ = LowerAscii(TrimmedBlanks(order ? order : "", kSpacesAndTabs));
    // With " desc" added the order is no longer exactly "name", so RunQuery keeps the rows in the
    // order the database gave them and marks the list as unsorted.
    if (descending && !orderPart_.empty()) orderPart_ += " desc";
    RunQueryInMode(2);
}

void oxDatabase::RunQueryInMode(int mode) {
    extraColumns_ = selectPart_ != "name, type";
    queryMode_ = mode;
    queryPending_ = true;
    browserQueryText_.clear();
    queryText_ = QueryText();
    RunQuery(true);
}

std::string oxDatabase::EasySelectPart(const ObjectFilter& filter) {
    // The filter's further options, in order, ask for these columns.
    static const char* const kColumns[kFilterFurtherOptions] = {"freq", "start", "end", "last_update", "description",
                                                                "label"};
    std::string part = "name, type";
    // The option number is the index into kColumns, so the two orders must agree. Options 0 and 4
    // give "name, type, freq, description".
    for (int k = 0; k < kFilterFurtherOptions; ++k)
        if (filter.FurtherOption(k)) part += std::string(", ") + kColumns[k];
    return part;
}

std::string oxDatabase::EasyWherePart(const ObjectFilter& filter, bool withTypes) {
    // Patterns and keywords alike are compared without regard to case.
    std::string where = filter.Describe(withTypes).c_str();
    for (char& c : where) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return where;
}

bool oxDatabase::EasyQuery() {
    // With an error already pending the dialog is not shown at all. The edited filter stays in
    // easyFilter_ and is what the next call starts from.
    if (ErrorPending() || !easyFilter_.Edit("DB_EasyQuery", nullptr)) return false;
    selectPart_ = EasySelectPart(easyFilter_);
    wherePart_ = EasyWherePart(easyFilter_, linkType_ != 1);
    orderPart_ = "name";
    RunQueryInMode(1);
    return !ErrorPending();
}

std::string oxDatabase::QueryText() const {
    if (!browserQueryText_.empty()) return browserQueryText_;
    std::string text = "Select " + selectPart_;
    if (!wherePart_.empty()) text += " Where " + wherePart_;
    return text + " Order By " + orderPart_;
}

void oxDatabase::MarkQueryOutOfDate() {
    // A query without a condition covers all objects, so a new object does not make it stale. A
    // text that does not begin with "Select" is left alone.
    if (!wherePart_.empty() && queryText_.rfind("Select", 0) == 0) queryText_ = "Out of date query";
}

std::vector<int> oxDatabase::ColumnWidths(const std::string& selectPart) {
    std::vector<int> widths;
    for (const std::string& item : SplitCommas(LowerAscii(selectPart))) {
        if (item == "name" || item == "type") continue;
        int width = 0;
        if (item == "start" || item == "end") width = 10;
        else if (item == "last_write" || item == "last_update") width = 16;
        else if (item == "freq" || item == "is_generated") width = 4;
        else if (item == "obs") width = 9;
        // The list ends at the first column without a known width, or at 11 widths, because
        // DisplayText pairs widths with commas by position and a gap would shift them. "name,
        // type, freq, start, description, end" gives 4 and 10; the last "end" is not reached.
        if (width == 0 || widths.size() == 11) break;
        widths.push_back(width);
    }
    return widths;
}

std::string oxDatabase::DisplayText(const std::string& rest, const std::vector<int>& widths) {
    std::string text;
    size_t commas = 0;
    // One step can add up to four characters, so the text may pass 2055 before the loop stops; the
    // resize at the end trims it.
    for (size_t k = 0; k < rest.size() && text.size() < 2055; ++k) {
        const char c = rest[k];
        if (c == '\t') {
            text += k + 1 < rest.size() && rest[k + 1] == '[' ? "  " : " -- ";
        } else if (c == ',') {
            if (commas < widths.size()) {
                text += '\x01';
                // The width is stored as a raw byte. It is never zero, which matters because
                // RunQuery hands the text on as a C string. It can equal a tab (9) or a newline
                // (10), so a reader must take the byte after 1 as a width and not as text. With
                // widths 4 and 10, "Q,1990Q1,Real GDP" becomes Q, 1, 4, 1990Q1, 1, 10, Real GDP.
                text += static_cast<char>(widths[commas]);
            } else {
                // A text's own ", " stays as it is.
                text += k + 1 < rest.size() && rest[k + 1] == ' ' ? "," : ", ";
            }
            ++commas;
        } else {
            text += c;
        }
    }
    if (text.size() > 2055) text.resize(2055);
    return text;
}

void oxDatabase::Requery() {
    // RunQuery does nothing unless a query is pending, so the flag has to be raised again first.
    queryPending_ = true;
    RunQuery(true);
}

void oxDatabase::RunQuery(bool clearRows) {
    if (!queryPending_ || ErrorPending()) return;
    // Cleared before the attempt, so a query that fails is not tried again until something asks
    // for it.
    queryPending_ = false;
    const bool opened = handle_ < 0;
    if (OpenDatabase(false) < 0) return;
    // Done only after the database has opened, so a failed opening leaves the old rows in place.
    if (clearRows) rows_.clear();
    const std::vector<int> widths = ColumnWidths(selectPart_);
    int selection = -1;
    // The frequency is asked for ahead of the select part because RowTypeCode needs it for groups.
    // Each record therefore starts with frequency, name and type, whatever other columns follow.
    if (select_record_by_search(handle_, ("freq, " + selectPart_).c_str(), wherePart_.c_str(), orderPart_.c_str(),
                                &selection) != 0) {
        ReportLibraryError();
        if (opened) Close();
        return;
    }
    std::vector<char> buffer(2056);
    auto lastShown = std::chrono::steady_clock::now();
    while (!ErrorPending()) {
        if (read_record(selection, buffer.data(), 1857) != 0) {
            ReportLibraryError();
            break;
        }
        const std::string row = buffer.data();
        // An empty record marks the end of the selection.
        if (row.empty()) break;
        const size_t first = row.find(',');
        const size_t second = first == std::string::npos ? std::string::npos : row.find(',', first + 1);
        if (second == std::string::npos) break;
        // The record is cut at its first three commas only. "Q,gdp,series,1990Q1,Real GDP" gives
        // the frequency Q, the name gdp, the type series and the rest "1990Q1,Real GDP", whose own
        // commas are left to DisplayText. Without a third comma the type runs to the end and the
        // rest is empty.
        const size_t third = row.find(',', second + 1);
        const std::string frequency = row.substr(0, first);
        std::string name = row.substr(first + 1, std::min<size_t>(second - first - 1, 64));
        const std::string type = row.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
        if (type.empty()) break;
        const std::string rest = third == std::string::npos ? std::string() : row.substr(third + 1);
        if (!clearRows) {
            // When rows are kept, a record replaces the row of the same name. Rows hold upper-case
            // names, so the key is raised to match.
            const std::string key = UpperAscii(name);
            rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r->name == key; }),
                        rows_.end());
        }
        rows_.push_back(MakeRow(name.c_str(), RowTypeCode(type.c_str(), frequency.c_str()),
                                DisplayText(rest, widths).c_str()));
        const auto now = std::chrono::steady_clock::now();
        // The count is shown at most once every half second, so that a long query does not spend
        // its time on the status line.
        if (now - lastShown > std::chrono::milliseconds(500)) {
            lastShown = now;
            ShowStatusText((std::to_string(rows_.size()) + " matches").c_str());
        }
    }
    if (!ErrorPending()) {
        sorted_ = orderPart_ == "name";
        // The native library gives its rows in order; others are sorted here.
        if (sorted_ && entry_.format != 1)
            std::stable_sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
        ShowStatusText("Query complete");
    } else if (ErrorCode() == kErrorUserBreak) {
        // A break by the user is not treated as a failure: the rows read so far stay and the error
        // is cleared.
        abort_selection(selection);
        ClearError();
        ShowStatusText("Query aborted by user");
    } else {
        abort_selection(selection);
        // After any other error a partial list would be misleading, so it is emptied. The error
        // stays pending for the caller.
        rows_.clear();
        ShowStatusText("");
    }
    if (opened && !keepOpen_) Close();
}

// --- rows -------------------------------------------------------------------------------

std::unique_ptr<dbEntry> oxDatabase::MakeRow(const char* name, int type, const char* text) const {
    auto row = std::make_unique<dbEntry>();
    row->name = UpperAscii(name ? name : "");
    // 211 and 212 are folded into 44 and 15, the codes RowTypeCode gives to series and alpha.
    row->type = type == 211 ? 44 : type == 212 ? 15 : type;
    row->text = text ? text : "";
    // The alias map marks the names it translates: blue for a database
    // name that a workfile name stands for, the aliased colour for a name
    // that is itself a workfile name of the map.
    if (DBConnectionNode* node = oxDBRegistry::Get().FindConnection(entry_.path.c_str(), entry_.server.c_str());
        node && node->aliasMap >= 0) {
        char other[128];
        if (alias_map_lookup_entry_by_rhs(node->aliasMap, row->name.c_str(), other, sizeof other) == 0)
            row->colour = 3;
        else if (alias_map_lookup_entry_by_lhs(node->aliasMap, row->name.c_str(), other, sizeof other) == 0)
            row->colour = 2;
        // A name missing from the map is an ordinary answer, so the error of a failed lookup is
        // dropped.
        clear_error();
        // A colour from the map takes precedence, and the name check below is skipped.
        if (row->colour) return row;
    }
    const std::string bare = WithoutArguments(row->name);
    // Arguments are ignored here, so "C(1)" turns red just as "C" does. Red marks the two built-in
    // names and names that fail the object name check.
    if (bare == "C" || bare == "RESID" || CheckObjectName(bare.c_str(), false) != 0) row->colour = 1;
    ClearError();
    return row;
}

bool oxDatabase::HoldsRow(const std::string& name) const {
    const std::string key = UpperAscii(name);
    for (const auto& row : rows_)
        if (row->name == key) return true;
    return false;
}

void oxDatabase::ClearRows() {
    rows_.clear();
    ContentsChanged();
}

void oxDatabase::AppendRow(std::unique_ptr<dbEntry> row) {
    rows_.push_back(std::move(row));
    // The row goes to the end whatever its name, so the order no longer holds. AddRowByName sorts
    // only while this flag is set.
    sorted_ = false;
    ContentsChanged();
}

void oxDatabase::AddRowByName(const char* name, int writerHandle) {
    const std::string key = UpperAscii(name ? name : "");
    // The type stays 44, a series, for the other formats and also when the lookup below finds
    // nothing.
    int type = 44;
    std::string frequency;
    if (entry_.format == 1) {
        // The writer's open connection answers, when there is one: opening
        // and closing our own for every record written would checkpoint
        // the database each time.
        const bool opened = writerHandle < 0 && handle_ < 0;
        if (writerHandle < 0 && OpenDatabase(false) < 0) return;
        const int handle = writerHandle >= 0 ? writerHandle : handle_;
        char row[256] = "";
        if (select_record_by_name(handle, key.c_str(), "freq, name, type", row, sizeof row) == 0) {
            const std::vector<std::string> fields = SplitCommas(row);
            // The fields follow the column list asked for above: 0 is the frequency, 1 the name
            // and 2 the type.
            if (fields.size() >= 3) type = RowTypeCode(fields[2].c_str(), fields[0].c_str());
        }
        clear_error();
        // Only a connection that this call opened is closed, and not if it is kept open or shared
        // with others.
        if (opened && !keepOpen_ && handle_ >= 0 && !IsShared()) CloseDatabase();
    }
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r->name == key; }), rows_.end());
    // The new row has no text, so any further columns stay blank until the query runs again.
    rows_.push_back(MakeRow(key.c_str(), type, ""));
    if (sorted_)
        std::stable_sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    MarkQueryOutOfDate();
}

bool oxDatabase::DeleteObjectRows(const char* pattern) {
    // The objects are deleted first; if that fails, the rows still show them.
    if (!DeleteObjects(pattern)) return false;
    const std::string wanted = pattern ? pattern : "";
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [&](const auto& r) { return MatchesUpper(wanted, r->name); }),
                rows_.end());
    return true;
}

std::string oxDatabase::SelectedNames() const {
    // Gives an empty text for no rows and for 50 or more. Past this test there is at least one
    // row, so the substr below has its two leading blanks to drop: GDP and M1 give "gdp  m1".
    if (rows_.empty() || rows_.size() > 49) return std::string();
    std::string names;
    for (const auto& row : rows_) names += "  " + row->name;
    return LowerAscii(names.substr(2));
}

// --- creating and saving ----------------------------------------------------------------

bool CreateDatabase(const DBRegistryEntry& entry, const char* password) {
    if (ErrorPending()) return false;
    int handle = -1;
    if (open_database_ex(entry.format ? entry.format : 1, entry.path.c_str(), 1, OXDB_WRITE, 3000,
                         entry.server.c_str(), entry.userName.c_str(), password ? password : "", &handle) != 0) {
        // The number must be read before clear_error is called. An existing file or a wrong format
        // is reported with the library's own error, through a short-lived endpoint on the entry;
        // other failures become the general "cannot create" error with the path.
        const int number = get_errno();
        if (number == OXDB_ERR_EXISTS || number == OXDB_ERR_FORMAT) {
            DBIOSpecification reporter(entry);
            reporter.ReportLibraryError();
        } else {
            clear_error();
            SetErrorWithChars(kErrorCannotCreateDatabase, "", entry.path.c_str());
        }
        return false;
    }
    // Creating leaves nothing open; whoever wants to use the database opens it afterwards.
    close_database(handle);
    return true;
}

bool SaveWorkfileAsDatabase(const char* path, workfile* page) {
    if (ErrorPending() || !page) return false;
    DBRegistryEntry target;
    target.path.AssignFromChars(path);
    target.format = 1;
    int format = 1;
    const std::string finalPath = CompleteDatabasePath(path, &format);
    // Beside the old one, so that the rename stays on one file system.
    std::random_device device;
    // The random number from 0 to 999999 makes it unlikely that two saves to the same path pick
    // the same temporary name.
    const std::string temporary = finalPath + ".new" + std::to_string(device() % 1000000);
    DBRegistryEntry building;
    building.path.AssignFromChars(temporary.c_str());
    building.format = 1;
    building.alias.AssignFromChars("_SAVE_");
    auto discard = [&]() {
        ::unlink(temporary.c_str());
        ::unlink((temporary + "-wal").c_str());
        ::unlink((temporary + "-shm").c_str());
    };
    if (!CreateDatabase(building, "")) {
        discard();
        return false;
    }
    {
        // The inner block ends the store's life before the rename, so no connection to the
        // temporary file is left by then.
        DBIOSpecification store;
        building.CopyTo(store.MutableEntry());
        for (int k = 0; k < page->objects->Count() && !ErrorPending(); ++k) {
            auto* stored = static_cast<nobject*>(page->objects->At(k));
            if (!stored) continue;
            const int type = stored->GetTypeCode();
            if (type != kTypeSeries && type != kTypeAlpha) continue;
            const std::string name = stored->GetNameChars();
            // The page's own fixed series (RESID, and the constant's
            // hidden series) stay with the page.
            if (name == "RESID" || name == "C" || CheckObjectName(name.c_str(), false) != 0) {
                // The name check may have set an error. Left pending, it would end the loop and
                // make the whole save fail because of a series that is merely skipped.
                ClearError();
                continue;
            }
            StoreObjectInRecord(&store, name, stored);
        }
        // Closed before the error test below, so that an error raised while closing also stops the
        // new file from replacing the old one.
        store.Close();
    }
    if (ErrorPending()) {
        discard();
        return false;
    }
    ::unlink((finalPath + "-wal").c_str());
    ::unlink((finalPath + "-shm").c_str());
    // The rename replaces an existing file at the final path in one step. The old file's side
    // files are removed just before it, because they belong to the old contents and must not end
    // up beside the new file.
    if (std::rename(temporary.c_str(), finalPath.c_str()) != 0) {
        discard();
        SetErrorWithChars(kErrorFileWrite, "", finalPath.c_str());
        return false;
    }
    return true;
}
