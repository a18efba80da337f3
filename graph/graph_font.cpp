// The shared font table and the font references that point into it.
#include "graph/graph_font.h"

#include <cassert>
#include <cstring>
#include <vector>

#include "core/lists/object_list.h"

namespace {

// Keeps each distinct typeface once in a growing vector and lets objects refer to it by index.
// SetFromLogFont interns a font and stores its index, and ToLogFont rebuilds the full record from
// the entry plus the reference's own height and escapement.
std::vector<LogFontRecord>& Table() {
    // Built on first use and kept until exit: references anywhere may name it.
    static std::vector<LogFontRecord>* table = [] {
        auto* entries = new std::vector<LogFontRecord>();
        entries->reserve(20);
        entries->push_back(LogFontRecord{});
        return entries;
    }();
    return *table;
}

}  // namespace

bool LogFontMatches(const LogFontRecord& a, const LogFontRecord& b) {
    return a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
           a.strikeOut == b.strikeOut && a.pitchAndFamily == b.pitchAndFamily &&
           CompareObjectNames(a.faceName, b.faceName) == 0;
}

int GraphFontTable::Count() { return static_cast<int>(Table().size()); }

// The reference is good until Intern next appends, since growth can move the entries.
const LogFontRecord& GraphFontTable::Entry(int index) {
    assert(index >= 0 && index < Count() && "font table index out of range");
    return Table()[static_cast<size_t>(index)];
}

// The scan starts at 1, so a blank record gets an entry of its own and 0 keeps meaning no font.
// The first match wins: its width, character set and quality stand for later fonts too.
int GraphFontTable::Intern(const LogFontRecord& font) {
    std::vector<LogFontRecord>& table = Table();
    for (size_t i = 1; i < table.size(); ++i)
        if (LogFontMatches(table[i], font)) return static_cast<int>(i);
    table.push_back(font);
    return static_cast<int>(table.size() - 1);
}

void GraphFont::ToLogFont(LogFontRecord* out) const {
    *out = index > 0 && index < GraphFontTable::Count() ? GraphFontTable::Entry(index) : LogFontRecord{};
    out->height = height;
    out->escapement = escapement;
}

void GraphFont::SetFromLogFont(const LogFontRecord& font) {
    // Set before the early return, so a font that differs in size alone still changes the
    // reference.
    height = font.height;
    escapement = static_cast<int16_t>(font.escapement);
    if (index > 0 && index < GraphFontTable::Count() && LogFontMatches(GraphFontTable::Entry(index), font)) return;
    index = static_cast<int16_t>(GraphFontTable::Intern(font));
}

const LogFontRecord& GlobalDefaultLogFont() {
    static const LogFontRecord font = [] {
        LogFontRecord record;
        record.height = -1000;
        record.weight = 400;
        record.quality = 1;
        record.pitchAndFamily = 0x22;  // variable pitch, sans-serif family
        std::strcpy(record.faceName, "Arial");
        return record;
    }();
    return font;
}
