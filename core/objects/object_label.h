// ObjectLabel, the description of a named object: description, display
// name, source, units, free remarks and a short history of modifications,
// with its tagged text form. Owned by the object's header, made when first
// needed.
#pragma once

#include <string>

#include "core/lists/string_list.h"
#include "core/text/vstring.h"

// Automatic history lines are kept to this many per label.
constexpr int kMaxAutomaticHistoryLines = 6;

class ObjectLabel {
public:
    ObjectLabel() = default;
    ObjectLabel(const ObjectLabel& other);
    ObjectLabel& operator=(const ObjectLabel& other);
    ~ObjectLabel();

    // The nonempty fields in the order display name, description, source,
    // units, then the remarks and the history, each item followed by a tab
    // (the last tab removed); with tags, "[Display Name] " and the like in
    // front, "[Remarks] " and "[History] " once before their lists. A
    // temporary.
    vstring& ToText(bool tags) const;
    // The automatic history line of a change under the "Auto Label"
    // setting: "Modified: ", the sample text, " // " and the command on one
    // line when they are short, else split at " =>"; then the oldest lines
    // go until at most 6 remain (a " =>" line takes its continuation along).
    void AddHistory(const char* sampleText, const char* commandText);

    vstring description;  // field 0
    vstring displayName;  // field 1, shown in place of the name
    vstring source;       // field 2
    vstring units;        // field 3
    StringList remarks;
    StringList history;
};

// Whether a stored label text is in the tagged text form (it begins with
// one of the tags of ToText); files of earlier builds stored the plain
// description instead.
bool IsTaggedLabelText(const char* text);
// The description a stored label text holds: the "[Description] " item of
// a tagged text, the whole of a plain one.
std::string StoredLabelDescription(const char* text);

// The "Auto Label" setting, which decides whether data-changing procedures
// add history lines to labels, as the settings file holds it now: on when
// the file has no such key (or the store has no file yet).
bool AutoLabelOn();
