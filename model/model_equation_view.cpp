// What the equation view of a model shows and does to its entries: the list
// line of each entry, the header's counts, the question before an entry is
// deleted, the deletion itself and the refresh of a link.
#include <algorithm>
#include <string>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "model/model.h"

void ModNode::FormatListEntry(int* kindOut, std::string* name, std::string* description, size_t capacity) const {
    *kindOut = kind;
    name->clear();
    description->clear();
    const size_t room = capacity > 0 ? capacity - 1 : 0;
    if (kind == kModComment) {
        *description = text.size() > 1 ? text.substr(1, room) : std::string();
        return;
    }
    if (!linkName.empty()) *name = linkName;
    else *name = "\"" + LowerAsciiOutsideQuotes(text.substr(0, 21)) + " \"";
    if (!equations.empty()) {
        // "Eq4..": the entry's first equation, and more than one; the column
        // code moves the display text eight character widths further right.
        *description = "Eq" + std::to_string(equations.front()->index + 1) + (equations.size() > 1 ? ".." : ":") +
                       std::string(1, '\x01') + std::string(1, '\x08') + displayText;
    } else {
        *kindOut = kModError;
        *description = errorMessage + " in  \"" + text + " \"";
    }
    if (description->size() > room && room >= 3) *description = description->substr(0, room - 3) + " ..";
}

std::string Model::EquationViewHeader() const {
    std::string header = "Equations: " + std::to_string(CompiledCount());
    if (errorEntries_ != 0) header += "    Errors: " + std::to_string(errorEntries_);
    return header;
}

std::string DeleteEntryQuestion(const std::string& text) {
    const std::string shown = text.size() > 40 ? text.substr(0, 32) + ".." : text;
    return "Delete \"" + shown + "\" from model ?";
}

int Model::EntryPosition(const ModNode* entry) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].get() == entry) return static_cast<int>(i);
    return -1;
}

bool Model::DeleteEntry(ModNode* entry) {
    const int at = EntryPosition(entry);
    if (at < 0) return false;
    // Its variables stop naming its equations before they go.
    entry->ReleaseVariables();
    entries.erase(entries.begin() + at);
    return true;
}

bool Model::RefreshLink(ModNode& entry) {
    if (entry.linkName.empty() || EntryPosition(&entry) < 0) return false;
    entry.ReleaseVariables();
    entry.DeleteEquations();
    entry.errorMessage.clear();
    entry.text = ":" + entry.linkName;
    ExpandLink(entry);
    return true;
}
