// Alias maps of the database library: pairs of a workfile-side name and a
// database-side name, kept in a text file of sections, one per key, each
// pair a line "LHS=RHS".
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/text/text_case.h"
#include "database/oxdb/oxdb.h"
#include "database/oxdb/oxdb_internal.h"

namespace oxdb {
namespace {

// Keeps lists of name pairs in memory, each reached through an integer handle, and moves them
// between text and memory. Text from a file or a buffer runs through one line parser that
// upper-cases both sides, and the lookups upper-case their argument too, so ASCII case does not
// matter in a match. The handles live in one table for the whole process; when a handle is not in
// it, the shared lookup sets the library error and the caller returns that number. Loads and
// inserts change the list in memory only, and a file changes when the map is saved.
struct AliasMap {
    std::vector<std::pair<std::string, std::string>> pairs;
};

std::map<int, AliasMap>& Maps() {
    static std::map<int, AliasMap> maps;
    return maps;
}

// The pointer stays good while other maps are created or destroyed, since std::map does not move
// its elements; it ends when this handle is destroyed.
AliasMap* FindMap(int handle) {
    auto found = Maps().find(handle);
    if (found != Maps().end()) return &found->second;
    Fail(OXDB_ERR_HANDLE, "alias map not open");
    return nullptr;
}

// A null section takes every pair line, as a buffer has no headers to go by. Otherwise only lines
// below a header equal to the section count, and that comparison minds case. Pairs are appended
// without a look for duplicates, so the first of two equal names is the one a lookup finds.
void ReadPairs(AliasMap* map, std::istream& in, const std::string* section) {
    std::string line;
    bool inSection = section == nullptr;
    while (std::getline(in, line)) {
        line = TrimmedBlanks(line, kLineBlanks);
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            if (section) inSection = line.substr(1, line.size() - 2) == *section;
            continue;
        }
        // The first equals sign splits the line, so "a=b=c" becomes the pair A and B=C.
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos) continue;
        map->pairs.emplace_back(UpperAscii(TrimmedBlanks(line.substr(0, equals), kLineBlanks)), UpperAscii(TrimmedBlanks(line.substr(equals + 1), kLineBlanks)));
    }
}

}  // namespace
}  // namespace oxdb

using namespace oxdb;

extern "C" {

int alias_map_create(int* map) {
    // Numbers only count up, so the handle of a destroyed map is not given to a later one.
    static int next = 0;
    *map = next++;
    Maps()[*map] = AliasMap();
    return 0;
}

int alias_map_load(int handle, const char* file, const char* key) {
    AliasMap* map = FindMap(handle);
    if (!map) return get_errno();
    // Emptied before the file is tried, so a missing file does not leave the earlier pairs
    // standing.
    map->pairs.clear();
    std::ifstream in(file ? file : "");
    if (!in) return 0;  // no file yet: an empty map
    const std::string section = key ? key : "";
    ReadPairs(map, in, &section);
    return 0;
}

int alias_map_save(int handle, const char* file, const char* key) {
    AliasMap* map = FindMap(handle);
    if (!map) return get_errno();
    // Every other section of the file is kept as it was.
    std::vector<std::string> kept;
    {
        // The reader sits in a block of its own so that it is closed before the same file is
        // opened again and truncated.
        std::ifstream in(file ? file : "");
        std::string line;
        bool mine = false;
        while (std::getline(in, line)) {
            const std::string trimmed = TrimmedBlanks(line, kLineBlanks);
            // A header decides for itself and for the lines after it: the map's own header is
            // dropped with its old pairs, any other header switches keeping on again. Lines above
            // the first header are kept as well.
            if (!trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']')
                mine = trimmed.substr(1, trimmed.size() - 2) == (key ? key : "");
            if (!mine) kept.push_back(line);
        }
    }
    std::ofstream out(file ? file : "", std::ios::trunc);
    if (!out) return Fail(OXDB_ERR_IO, std::string("cannot write alias file '") + (file ? file : "") + "'");
    // The saved section goes last, wherever it stood in the file before.
    for (const std::string& line : kept) out << line << "\n";
    out << "[" << (key ? key : "") << "]\n";
    for (const auto& [lhs, rhs] : map->pairs) out << lhs << "=" << rhs << "\n";
    return out ? 0 : Fail(OXDB_ERR_IO, "cannot write alias file");
}

int alias_map_insert_entry(int handle, const char* lhs, const char* rhs) {
    AliasMap* map = FindMap(handle);
    if (!map) return get_errno();
    const std::string left = UpperAscii(lhs ? lhs : ""), right = UpperAscii(rhs ? rhs : "");
    // A left side is held once by this call: inserting a=x and then A=y leaves the single pair
    // A=Y, in the place of the first.
    for (auto& pair : map->pairs)
        if (pair.first == left) {
            pair.second = right;
            return 0;
        }
    map->pairs.emplace_back(left, right);
    return 0;
}

int alias_map_lookup_entry_by_lhs(int handle, const char* lhs, char* rhs, int size) {
    if (size > 0) rhs[0] = 0;
    AliasMap* map = FindMap(handle);
    if (!map) return get_errno();
    for (const auto& pair : map->pairs)
        if (pair.first == UpperAscii(lhs ? lhs : "")) {
            std::snprintf(rhs, static_cast<size_t>(size), "%s", pair.second.c_str());
            return 0;
        }
    return Fail(OXDB_ERR_NO_RECORD, "no alias");
}

int alias_map_lookup_entry_by_rhs(int handle, const char* rhs, char* lhs, int size) {
    if (size > 0) lhs[0] = 0;
    AliasMap* map = FindMap(handle);
    if (!map) return get_errno();
    // Several left sides may share a right side; the first in the present order wins, so sorting
    // can change the answer.
    for (const auto& pair : map->pairs)
        if (pair.second == UpperAscii(rhs ? rhs : "")) {
            std::snprintf(lhs, static_cast<size_t>(size), "%s", pair.first.c_str());
            return 0;
        }
    return Fail(OXDB_ERR_NO_RECORD, "no alias");
}

int alias_map_read_from_buffer(int handle, const char* text) {
    AliasMap* map = FindMap(handle);
    if (!map) return get_errno();
    map->pairs.clear();
    std::istringstream in(text ? text : "");
    ReadPairs(map, in, nullptr);
    return 0;
}

int alias_map_write_to_buffer(int handle, char* buffer, int size) {
    if (size > 0) buffer[0] = 0;
    AliasMap* map = FindMap(handle);
    if (!map) return get_errno();
    std::string text;
    for (const auto& [lhs, rhs] : map->pairs) text += lhs + "=" + rhs + "\r\n";
    // The equals case fails too because the closing zero needs a place: ten characters want a size
    // of at least 11. On failure the buffer stays empty instead of holding half a map.
    if (static_cast<int>(text.size()) >= size) return Fail(OXDB_ERR_IO, "alias map longer than its buffer");
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
    return 0;
}

int alias_map_sort(int handle) {
    AliasMap* map = FindMap(handle);
    if (!map) return get_errno();
    // Pairs compare by left side first and by right side where the left sides are equal.
    std::stable_sort(map->pairs.begin(), map->pairs.end());
    return 0;
}

int alias_map_unsort(int handle) { return FindMap(handle) ? 0 : get_errno(); }

int alias_map_destroy(int handle) {
    // Erasing a handle that is not there does nothing and still counts as success.
    Maps().erase(handle);
    return 0;
}

}  // extern "C"
