// Labels of named objects: fields, lines, remarks and history, the label
// text form and the info texts of object lists.
#include <cstring>

#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_label.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"

namespace {

// Stores the texts of an object's label and serves them as fields, as numbered lines or as info
// texts. Readers call GetLabel(0) and treat a missing label as empty, while methods that add text
// call GetLabel(1), which makes the label in the object's header on first need. Field and line
// reads are handed out in temporary strings, so the caller gets no reference into the label.
// ParseLabelText rebuilds the whole label from tab-separated items, and SetLabelFromStoredText
// chooses between that and setting a plain description.
vstring& Temporary(const char* text) {
    vstring& result = NextTempString();
    result.AssignFromChars(text ? text : "");
    return result;
}

// Gives null for a number outside 0 to 3. GetLabelField turns that into an empty text, while
// SetLabelField checks the range first and so can use the pointer directly.
vstring* FieldOf(ObjectLabel* label, int field) {
    switch (field) {
        case 0: return &label->description;
        case 1: return &label->displayName;
        case 2: return &label->source;
        case 3: return &label->units;
        default: return nullptr;
    }
}

// The item from its n-th character on (1-based), as the tagged items are cut.
const char* From(const char* item, size_t n) { return std::strlen(item) >= n ? item + n - 1 : ""; }

bool IsTextEmpty(const char* text) { return !text || !*text; }

}  // namespace

// Returns null when the object has no header, and also when it has no label and create is 0, so
// callers must test the result even after asking for creation. The header keeps ownership of the
// label.
ObjectLabel* nobject::GetLabel(int create) {
    ObjectHeader* header = Header();
    if (!header) return nullptr;
    if (!header->label && create) header->label = new ObjectLabel;
    return header->label;
}

void nobject::SetLabel(const ObjectLabel* label) {
    ObjectHeader* header = Header();
    if (!header) return;
    ObjectLabel* old = header->label;
    // The new label is cloned before the old one is deleted, so an object may be given its own
    // label. A null argument just removes the label.
    header->label = label ? new ObjectLabel(*label) : nullptr;
    delete old;
}

void nobject::CopyLabelFrom(nobject* other, int flag) {
    // If the other object has no label, GetLabel(0) gives null and this object loses its label
    // too.
    if (flag && other) SetLabel(other->GetLabel(0));
}

vstring& nobject::GetLabelField(int field) {
    if (field == 50) return FormatLastUpdated();
    ObjectLabel* label = GetLabel(0);
    vstring* text = label ? FieldOf(label, field) : nullptr;
    return Temporary(text ? text->c_str() : "");
}

void nobject::SetLabelField(int field, const char* text) {
    if (ErrorPending() || field < 0 || field > 3) return;
    // Clearing a field of an object without a label changes nothing, so no empty label is made and
    // the object is not marked modified.
    if (IsTextEmpty(text) && !GetLabel(0)) return;
    ObjectLabel* label = GetLabel(1);
    if (!label) return;
    FieldOf(label, field)->AssignFromChars(text ? text : "");
    MarkModified();
}

vstring& nobject::GetDisplayName() {
    ObjectLabel* label = GetLabel(0);
    // An empty display name counts as none, and the object's name is shown instead.
    if (label && !label->displayName.IsEmpty()) return Temporary(label->displayName.c_str());
    return GetNameText();
}

vstring& nobject::GetDisplayNameOrName() { return GetNameText(); }

vstring& nobject::GetDescription() {
    ObjectLabel* label = GetLabel(0);
    if (!label) return Temporary("");
    return label->ToText(true);
}

void nobject::AddComment(const char* text) {
    if (IsTextEmpty(text)) return;
    ObjectLabel* label = GetLabel(1);
    if (!label) return;
    // The first comment becomes the description and later ones are added as remarks, so repeated
    // calls do not overwrite earlier text.
    if (label->description.IsEmpty()) label->description.AssignFromChars(text);
    else label->remarks.Add(text);
    MarkModified();
}

void nobject::AddRemark(const char* text) {
    ObjectLabel* label = GetLabel(1);
    if (!label) return;
    // Unlike AddComment, a null or empty text is stored here as a blank remark, which takes up a
    // line number of its own.
    label->remarks.Add(text ? text : "");
    MarkModified();
}

void nobject::AddHistoryLine(const char* text) {
    ObjectLabel* label = GetLabel(1);
    if (!label) return;
    label->history.Add(text ? text : "");
    MarkModified();
}

vstring& nobject::LastHistoryLine() {
    ObjectLabel* label = GetLabel(0);
    if (!label || label->history.Count() == 0) return Temporary("");
    return Temporary(label->history.Get(label->history.Count() - 1).c_str());
}

void nobject::ClearHistory() {
    if (ObjectLabel* label = GetLabel(0)) label->history.DeleteStrings();
}

void nobject::ClearRemarks() {
    if (ObjectLabel* label = GetLabel(0)) label->remarks.DeleteStrings();
}

vstring& nobject::GetLabelLine(int line) {
    if (line == 0) return FormatLastUpdated();
    ObjectLabel* label = GetLabel(0);
    if (!label || line < 0) return Temporary("");
    bool hasDescription = !label->description.IsEmpty();
    if (hasDescription && line == 1) return Temporary(label->description.c_str());
    int index = line - (hasDescription ? 2 : 1);
    if (index < label->remarks.Count()) return Temporary(label->remarks.Get(index).c_str());
    index -= label->remarks.Count();
    if (index < label->history.Count()) return Temporary(label->history.Get(index).c_str());
    return Temporary("");
}

void nobject::SetLabelLine(int line, const char* text) {
    if (line <= 0 || ErrorPending()) return;
    if (IsTextEmpty(text) && !GetLabel(0)) return;
    MarkModified();
    ObjectLabel* label = GetLabel(1);
    if (!label) return;
    const char* value = text ? text : "";
    bool hasDescription = !label->description.IsEmpty();
    if (hasDescription && line == 1) {
        label->description.AssignFromChars(value);
        return;
    }
    int index = line - (hasDescription ? 2 : 1);
    StringList* list = nullptr;
    if (index < label->remarks.Count()) {
        list = &label->remarks;
    } else if (index - label->remarks.Count() < label->history.Count()) {
        index -= label->remarks.Count();
        list = &label->history;
    }
    if (list) {
        // An empty value removes the line instead of leaving a blank one, so the lines after it
        // move up by one.
        if (*value) list->Get(index).AssignFromChars(value);
        else list->RemoveAt(index);
        return;
    }
    if (!*value) return;
    // A line number past the end is not kept: the text fills an empty description or goes after
    // the last remark, ahead of the history.
    if (label->description.IsEmpty()) label->description.AssignFromChars(value);
    else label->remarks.Add(value);
}

vstring& nobject::GetRemarkOrHistory(int position) {
    ObjectLabel* label = GetLabel(0);
    if (!label || position < 0) return Temporary("");
    int remarks = label->remarks.Count();
    if (position < remarks) return Temporary(label->remarks.Get(position).c_str());
    // Positions count from 0, and the one just after the remarks is a gap that reads as empty.
    // With 2 remarks, position 2 is the gap and position 3 is the first history line.
    int historyIndex = position - remarks - 1;
    if (historyIndex >= 0 && historyIndex < label->history.Count())
        return Temporary(label->history.Get(historyIndex).c_str());
    return Temporary("");
}

void nobject::SetRemarkOrHistory(int position, const char* text) {
    if (ErrorPending() || position < 0) return;
    if (IsTextEmpty(text) && !GetLabel(0)) return;
    ObjectLabel* label = GetLabel(1);
    if (!label) return;
    const char* value = text ? text : "";
    int remarks = label->remarks.Count();
    StringList* list = nullptr;
    int index = position;
    if (position < remarks) {
        list = &label->remarks;
    } else if (position - remarks - 1 >= 0 && position - remarks - 1 < label->history.Count()) {
        list = &label->history;
        index = position - remarks - 1;
    }
    if (list) {
        if (*value) list->Get(index).AssignFromChars(value);
        else list->RemoveAt(index);
    } else if (*value) {
        // Writing to the gap or past the end adds a remark, which moves the position of each
        // history line up by one.
        label->remarks.Add(value);
    }
    MarkModified();
}

void nobject::ParseLabelText(const char* text) {
    // The old label goes first, even when the text is empty, so the text must not point into that
    // label.
    SetLabel(nullptr);
    if (IsTextEmpty(text)) return;
    ObjectLabel* label = GetLabel(1);
    if (!label) return;
    // The mode says where untagged items go. It starts at remarks, so leading items without a tag
    // become remarks until a tag changes it.
    enum Mode { kRemarks, kHistory, kField } mode = kRemarks;
    bool continuation = false;
    // Items end only at a tab or the end: quotes, parentheses and blanks
    // are part of the text.
    for (const char* start = text; !ErrorPending();) {
        const char* tab = std::strchr(start, '\t');
        vstring item;
        item.AssignFromBytes(start, tab ? static_cast<int>(tab - start) : static_cast<int>(std::strlen(start)));
        const char* chars = item.c_str();
        start = tab ? tab + 1 : nullptr;
        // The item after a history line ending in " =>" belongs to that line and goes to the
        // history without a test for tags. An empty item is handled as usual instead.
        if (continuation) {
            continuation = false;
            if (!item.IsEmpty()) {
                label->history.Add(chars);
                if (!start) break;
                continue;
            }
        }
        if (StartsWithNoCase(chars, "[Display Name]")) {
            // The tag has 14 characters and one separator follows, so the text starts at character
            // 16. The other tags also use their length plus 2: [Units] has 7, so "[Units] kg" cut
            // from character 9 gives "kg", and a bare tag gives an empty text.
            label->displayName.AssignFromChars(From(chars, 16));
            mode = kField;
        } else if (StartsWithNoCase(chars, "[Description]")) {
            label->description.AssignFromChars(From(chars, 15));
            mode = kField;
        } else if (StartsWithNoCase(chars, "[History]")) {
            label->history.Add(From(chars, 11));
            mode = kHistory;
        } else if (StartsWithNoCase(chars, "[Remarks]")) {
            label->remarks.Add(From(chars, 11));
            mode = kRemarks;
        } else if (StartsWithNoCase(chars, "[Units]")) {
            label->units.AssignFromChars(From(chars, 9));
            mode = kField;
        } else if (StartsWithNoCase(chars, "[Source]")) {
            label->source.AssignFromChars(From(chars, 10));
            mode = kField;
        } else if (mode == kHistory) {
            label->history.Add(chars);
        } else if (mode == kRemarks) {
            label->remarks.Add(chars);
        } else if (StartsWithNoCase(chars, "Modified:")) {
            label->history.Add(chars);
            int n = item.Length();
            continuation = n >= 3 && std::strcmp(chars + n - 3, " =>") == 0;
        } else if (chars[0] == '[' || !label->description.IsEmpty()) {
            label->remarks.Add(chars);
        } else {
            label->description.AssignFromChars(chars);
        }
        if (!start) break;
    }
}

void nobject::SetLabelFromText(const char* text) {
    ParseLabelText(text);
    MarkModified();
}

void nobject::SetLabelFromStoredText(const char* text) {
    // Empty stored text leaves the present label alone, whereas SetLabelFromText would clear it.
    if (IsTextEmpty(text) || ErrorPending()) return;
    if (IsTaggedLabelText(text)) SetLabelFromText(text);
    else SetDescription(text);
}

void nobject::RecordModification(const char* commandText, const char* sampleText) {
    ObjectLabel* label = GetLabel(1);
    if (!label) return;
    vstring sample;
    // Only a null sample falls back to the page's; an empty one is recorded as given.
    if (sampleText) {
        sample.AssignFromChars(sampleText);
    } else if (const char* pageSample = PageSampleText(GetCurrentPage())) {
        sample.AssignFromChars(pageSample);
    }
    label->AddHistory(sample.c_str(), commandText);
    MarkModified();
}

vstring& nobject::GetInfoText(int code) {
    if (ErrorPending()) return Temporary("");
    vstring text;
    switch (code) {
        // The text is assigned to a local string first, so lowering its case does not touch the
        // string the getter returned.
        case 0: text = GetNameText(); text.ToLower(); break;
        case 1: text = GetTypeName(); text.ToLower(); break;
        case 2: text = GetDescriptionText(); break;
        case 3: text = LastHistoryLine(); break;
        case 4: text = GetDisplayName(); break;
        case 5: text = GetDisplayNameField(); break;
        case 6: text = GetSource(); break;
        case 7: text = GetUnits(); break;
        case 8:
        case 9: {
            time_t t = static_cast<time_t>(code == 8 ? GetCreationTime() : GetModificationStamp().time);
            text = FormatDateStamp(t);
            text.AppendChar(' ');
            text.Append(FormatTimeStamp(t));
            break;
        }
        case 10: text = GetValueTypeText(0); text.ToLower(); break;
        case 11: text = GetValueTypeText(1); text.ToLower(); break;
        default: break;
    }
    // The local string ends with the call, so its text must move to a temporary string before a
    // reference is returned. An unknown code gives an empty text.
    return Temporary(text.c_str());
}
