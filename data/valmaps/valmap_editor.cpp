// The working copy of a value map's editing table.
#include "data/valmaps/valmap_editor.h"

#include <algorithm>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"

namespace {

// These equal the Windows message box results IDNO, IDCANCEL and IDYES.
constexpr int kAnswerNo = 7;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerYes = 6;

// Rows 1 and 2 are entries 0 and 1; from row 3 on, entry row - 2 (so the
// separator row 3 reaches entry 1 as well).
int EntryOfRow(int row) { return row <= 2 ? row - 1 : row - 2; }

// Kind 136 (128 + 8) is a single value kept out of numeric lookups, 128 alone is plain text, and 8
// is an enabled single value; only the first gives true.
bool IsOverlapping(const ValLabel& e) { return (e.kind & kValText) != 0 && e.kind != kValText; }

// Null counts as empty text. The size test leaves a lone quote character as it is, and blanks
// inside the removed quotes stay.
std::string Unquoted(const char* text) {
    std::string t = TrimmedBlanks(text ? text : "", kLineBlanks);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    return t;
}

ValLabel EmptyEntry() { return ValLabel(); }

int Ask(const char* templateName, const std::string& question) {
    return AskWindowQuestion(templateName, question.c_str(), kAnswerYes);
}

}  // namespace

// Entries from count_ up to the vector's size are blank spares. Inserting and deleting rows keep
// that size constant, so a map of 5 entries has 4005 slots and 4007 rows for as long as the editor
// lives.
ValMapEditor::ValMapEditor(ValMap& map) : map_(map) {
    count_ = map.Count();
    entries_.reserve(static_cast<size_t>(count_ + kSpareRows));
    for (int i = 0; i < count_; ++i) entries_.push_back(map.Entry(i));
    entries_.resize(static_cast<size_t>(count_ + kSpareRows), EmptyEntry());
}

std::string ValMapEditor::CellText(int column, int row) const {
    if (column < 0 || column > 1 || row < 0 || row >= RowCount()) return "";
    if (row == 0) return column == 0 ? "Value" : "Label";
    if (row == 1) {
        if (column == 0) return "<blank>";
        return entries_[0].label.IsEmpty() ? "<blank>" : entries_[0].label.c_str();
    }
    if (row == 2) return column == 0 ? "<  NA  >" : entries_[1].label.c_str();
    if (row == 3) return "";
    const ValLabel& e = entries_[static_cast<size_t>(row - 2)];
    if (column == 1) return e.label.c_str();
    // Typing the quoted text back is harmless, since TypeCell strips the quotes before the value
    // is parsed.
    if (IsOverlapping(e)) return std::string("\"") + e.valueText.c_str() + "\"";
    return e.valueText.c_str();
}

bool ValMapEditor::TypeCell(int column, int row, const char* text) {
    if (column < 0 || column > 1 || row < 1) return false;
    if (row <= 2 && column == 0) return false;
    const int entry = EntryOfRow(row);
    if (entry >= static_cast<int>(entries_.size())) return false;
    changed_ = true;
    const std::string typed = Unquoted(text);
    // Typing below the used entries takes the skipped ones into use as blanks: with count_ 4, row
    // 9 is entry 7 and count_ becomes 8. UpdateMap leaves the blanks out.
    count_ = std::max(count_, entry + 1);
    if (column == 1) entries_[static_cast<size_t>(entry)].label = typed.c_str();
    else SetEntryValue(entry, typed);
    return true;
}

// Parsing sets the kind afresh, which clears an earlier overlap mark. The entry is then tested
// against the enabled user entries, and on a clash it is the entry being set that is disabled, not
// the one already there.
void ValMapEditor::SetEntryValue(int entry, const std::string& text) {
    ValLabel& e = entries_[static_cast<size_t>(entry)];
    const bool wasEnabledNumeric = e.IsNumeric();
    e.valueText = text.c_str();
    ParseValueSpec(text.c_str(), &e.low, &e.high, &e.kind);
    if (e.IsNumeric()) {
        for (int i = 2; i < count_; ++i) {
            if (i != entry && e.Overlaps(entries_[static_cast<size_t>(i)])) {
                e.kind |= kValText;
                break;
            }
        }
    }
    // Example: "[0,10]" is enabled and "5" is disabled with kind 136. Retyping the first as
    // "[6,10]" makes the loop below read "5" again, and it returns to kind 8.
    if (!wasEnabledNumeric) return;
    // The entry may have been what kept others out of the numeric lookups:
    // each is read again from its own text, which lifts an overlap that is
    // gone. Those entries were disabled, so this goes no deeper.
    for (int i = 2; i < count_; ++i) {
        if (i == entry || !IsOverlapping(entries_[static_cast<size_t>(i)])) continue;
        const std::string own = entries_[static_cast<size_t>(i)].valueText.c_str();
        SetEntryValue(i, own);
    }
}

bool ValMapEditor::InsertRow(int row) {
    const int at = row < 4 ? 2 : row - 2;
    // An insertion directly after the last used entry is allowed. The second test ensures that the
    // slot dropped by pop_back is an unused spare.
    if (at > count_ || count_ >= static_cast<int>(entries_.size())) return false;
    entries_.insert(entries_.begin() + at, EmptyEntry());
    entries_.pop_back();
    ++count_;
    return true;
}

int ValMapEditor::DeleteRows(int firstRow, int lastRow) {
    const int lastEntry = lastRow - 2;
    if (lastEntry < 2) return 0;
    const int firstEntry = std::max(firstRow - 2, 2);
    if (firstEntry >= count_) return 0;
    // With count_ 5, rows 3 to 6 are clamped to entries 2 to 4, so k is 3.
    const int k = std::min(lastEntry, count_ - 1) - firstEntry + 1;
    if (k <= 0) return 0;
    if (Ask("MSG_QUESTION_YN", "Delete " + std::to_string(k) + " rows?") == kAnswerNo) return 0;
    // Overlaps that end with the deleted rows are not lifted here; UpdateMap reads the disabled
    // entries again.
    entries_.erase(entries_.begin() + firstEntry, entries_.begin() + firstEntry + k);
    entries_.insert(entries_.end(), static_cast<size_t>(k), EmptyEntry());
    count_ -= k;
    changed_ = true;
    return k;
}

void ValMapEditor::UpdateMap(bool fromCommand) {
    // A numeric value without a label says nothing about that value: it
    // takes no part in lookups, and what it overlapped comes back.
    for (int i = 2; i < count_; ++i) {
        ValLabel& e = entries_[static_cast<size_t>(i)];
        if (e.IsNumeric() && e.label.IsEmpty()) e.kind |= kValText;
    }
    // This needs the pass above to be complete: an unlabelled "[0,10]" now has kind 129 and no
    // longer blocks a labelled "5". The label test keeps the entries just disabled from being
    // enabled again.
    for (int i = 2; i < count_; ++i) {
        const ValLabel& e = entries_[static_cast<size_t>(i)];
        if (IsOverlapping(e) && !e.valueText.IsEmpty() && !e.label.IsEmpty()) {
            const std::string own = e.valueText.c_str();
            SetEntryValue(i, own);
        }
    }
    // The built-in entries go too, so the loop below starts at 0 to put them back.
    map_.RemoveAllEntries();
    for (int i = 0; i < count_; ++i) {
        const ValLabel& e = entries_[static_cast<size_t>(i)];
        if (i >= 2) {
            if (e.label.IsEmpty() || e.valueText.IsEmpty()) continue;
            // Of entries with the same value text the first one wins. The comparison is exact, so
            // texts that differ only in case are both kept.
            if (map_.FindValueText(e.valueText.c_str()) >= 0) continue;
        }
        map_.AddEntry(e);
    }
    // AddEntry does not index, so the orders must be rebuilt before dependents look values up
    // again.
    map_.Reindex();
    map_.RecalculateUsers();
    map_.MarkModified();
    if (fromCommand) changed_ = false;
}

bool ValMapEditor::ConfirmLeave() {
    if (!changed_) return true;
    const int answer = Ask("MSG_QUESTION_YNC",
                           "Changes have been made. Do you want to update the ValMap?\r\n\r\n"
                           "Answering No will discard changes.");
    if (answer == kAnswerCancel) return false;
    if (answer != kAnswerNo) UpdateMap(false);
    return true;
}
