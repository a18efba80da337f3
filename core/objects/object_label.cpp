// The label record: copying, its text form and the automatic history.
#include "core/objects/object_label.h"

#include <cstring>

#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "core/text/text_builder.h"

namespace {

// Turns a label into a line of tagged items separated by tabs, takes the description out of such a
// line, and keeps the automatic history short. ToText writes the tags that IsTaggedLabelText and
// StoredLabelDescription look for, so their spelling must agree in all three. AddHistory writes
// long entries as two lines, which its own trimming has to recognise again.
constexpr int kShortHistoryLine = 50;

// Recognises the first half of a two-line history entry by the ending AddHistory gives it.
bool EndsWithContinuation(const vstring& line) {
    int n = line.Length();
    return n >= 3 && std::strcmp(line.c_str() + n - 3, " =>") == 0;
}

// An empty text leaves out its tag as well. The tab closes the item, and ToText takes off the last
// one.
void AppendItem(TextBuilder& builder, bool tags, const char* tag, const vstring& text) {
    if (text.IsEmpty()) return;
    if (tags) builder.AppendChars(tag);
    builder.Append(text);
    builder.AppendChar('\t');
}

// The tag stands once, before the first line: remarks a and b become "[Remarks] a", a tab, "b" and
// a tab.
void AppendList(TextBuilder& builder, bool tags, const char* tag, const StringList& lines) {
    if (lines.Count() == 0) return;
    if (tags) builder.AppendChars(tag);
    for (int index = 0; index < lines.Count(); ++index) {
        builder.Append(lines.Get(index));
        builder.AppendChar('\t');
    }
}

}  // namespace

bool IsTaggedLabelText(const char* text) {
    static const char* const kTags[] = {"[Display Name]", "[Description]", "[Source]",
                                        "[Units]",        "[Remarks]",     "[History]"};
    if (!text) return false;
    for (const char* tag : kTags)
        if (StartsWithNoCase(text, tag)) return true;
    return false;
}

std::string StoredLabelDescription(const char* text) {
    if (!text) return std::string();
    // Text that does not begin with a known tag is taken whole as the description. In tagged text
    // the first description item counts: "[Units] kg", a tab and "[Description] Real GDP" give
    // "Real GDP". A bare tag, or no such item, gives an empty string.
    if (!IsTaggedLabelText(text)) return text;
    constexpr std::string_view kTag = "[Description]";
    for (const char* start = text; start;) {
        const char* tab = std::strchr(start, '\t');
        const std::string_view item(start, tab ? static_cast<size_t>(tab - start) : std::strlen(start));
        if (StartsWithNoCase(item, kTag)) {
            // The text from the item's 15th character on, as the label reader cuts it.
            return std::string(item.size() > kTag.size() + 1 ? item.substr(kTag.size() + 1) : std::string_view());
        }
        start = tab ? tab + 1 : nullptr;
    }
    return std::string();
}

// Counts as on when the setting has no stored value, through the default of 1.
bool AutoLabelOn() { return GetProgramSettings().ReadInt(kSectionOptions, kKeyAutoLabel, 1) != 0; }

ObjectLabel::ObjectLabel(const ObjectLabel& other) { *this = other; }

ObjectLabel& ObjectLabel::operator=(const ObjectLabel& other) {
    // Keeps the lists from being copied onto themselves.
    if (this == &other) return *this;
    description = other.description;
    displayName = other.displayName;
    source = other.source;
    units = other.units;
    remarks.CopyFrom(other.remarks);
    history.CopyFrom(other.history);
    return *this;
}

ObjectLabel::~ObjectLabel() {
    remarks.Delete();
    history.Delete();
}

vstring& ObjectLabel::ToText(bool tags) const {
    TextBuilder builder;
    AppendItem(builder, tags, "[Display Name] ", displayName);
    AppendItem(builder, tags, "[Description] ", description);
    AppendItem(builder, tags, "[Source] ", source);
    AppendItem(builder, tags, "[Units] ", units);
    AppendList(builder, tags, "[Remarks] ", remarks);
    AppendList(builder, tags, "[History] ", history);
    vstring& text = NextTempString();
    text.AssignFromBuilder(builder);
    if (text.Length() > 0 && text[text.Length() - 1] == '\t') text.Truncate(text.Length() - 1);
    return text;
}

void ObjectLabel::AddHistory(const char* sampleText, const char* commandText) {
    if (ErrorPending() || !AutoLabelOn()) return;
    vstring sample(sampleText ? sampleText : "");
    vstring commandLine(commandText ? commandText : "");
    // Without a command there is nothing to record, even when a sample was given.
    if (commandLine.IsEmpty()) return;
    vstring line("Modified: ");
    line.Append(sample);
    // The limit counts sample and command, not the "Modified: " before them. "1990 2000" with
    // "genr x=1" is 17 characters and gives "Modified: 1990 2000 // genr x=1"; from 50 on, the
    // command gets a line of its own after " =>". Without a sample the entry stays on one line at
    // any length.
    if (sample.Length() + commandLine.Length() < kShortHistoryLine) {
        if (!sample.IsEmpty()) line.AppendChars(" // ");
        line.Append(commandLine);
        history.Add(line.c_str());
    } else if (!sample.IsEmpty()) {
        line.AppendChars(" =>");
        history.Add(line.c_str());
        history.Add(commandLine.c_str());
    } else {
        line.Append(commandLine);
        history.Add(line.c_str());
    }
    while (history.Count() > kMaxAutomaticHistoryLines) {
        // Asked before the removal, while the line is still there. The oldest entry goes as a
        // whole, so that no command line stays behind without its "Modified:" line; the history
        // may then end up one line under the limit.
        bool continued = EndsWithContinuation(history.Get(0));
        history.RemoveAt(0);
        if (continued && history.Count() > 0) history.RemoveAt(0);
    }
}
