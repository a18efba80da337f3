// The fonts and colours of a table: the table font, the font table, the
// colour table and the colour pairs that cells name, with their reference
// counts.
#include <cstring>

#include "core/text/current_error.h"
#include "output/table/table.h"
#include "core/text/error_codes.h"
#include "output/table/table_measure_access.h"

namespace {

// A cell's pair byte names pairs 1..255; a font byte fonts 0..127.
constexpr int kLastPairIndex = 254;
constexpr int kLastFontIndex = 127;
// A pair's colour indices are signed bytes.
constexpr int kLastColourIndex = 127;

// The font a mask makes of a cell's current font and the requested one.
LogFont MergeFont(const LogFont& current, const LogFont& requested, int mask) {
    // All six bits together take the request whole, which also carries over its width; no single
    // bit below copies the width.
    if (mask == 63) return requested;
    LogFont font = current;
    // The face name and the pitch and family travel under one bit, since the second describes the
    // first. A mask of 5, for example, takes name, family and italic from the request and leaves
    // height, weight and lines as the cell had them.
    if (mask & 1) {
        std::memcpy(font.faceName, requested.faceName, sizeof font.faceName);
        font.pitchAndFamily = requested.pitchAndFamily;
    }
    if (mask & 2) font.height = requested.height;
    if (mask & 4) font.italic = requested.italic;
    if (mask & 8) font.underline = requested.underline;
    if (mask & 0x10) font.weight = requested.weight;
    if (mask & 0x20) font.strikeOut = requested.strikeOut;
    return font;
}

// One reference of an entry goes; a purging table removes an entry that no
// cell uses. True when the entry was removed.
template <typename T>
bool ReleaseEntryReference(PtrTable<T>* table, int index, int purge) {
    T* entry = table ? table->At(index) : nullptr;
    if (!entry) return false;
    // The count stops at zero. An entry with 2 references drops to 1 and stays; one with 1 drops
    // to 0 and is removed only when purging, otherwise it keeps its slot and can be found again.
    if (entry->references > 0) --entry->references;
    if (entry->references > 0 || !purge) return false;
    table->RemoveAt(index);
    return true;
}

}  // namespace

// --- fonts -----------------------------------------------------------------------

LogFont Table::GetTableFont() const { return tableFont_ ? *tableFont_ : TableDefaultFont(); }

// Zero asks for the table font; any other value gives the same fixed bold font, whatever font the
// table has.
LogFont Table::GetHeaderLogFont(int header) const {
    if (!header) return GetTableFont();
    LogFont font;
    std::strcpy(font.faceName, "Arial");
    font.height = 9;
    font.weight = 700;
    font.pitchAndFamily = 0x22;  // variable pitch, swiss family
    return font;
}

// Cells in the table font hold -1 and no copy of it, so they follow the new font without being
// visited.
void Table::SetTableFont(const LogFont& font) { tableFont_ = std::make_unique<LogFont>(font); }

// Equal fonts share one entry, so the search comes before a slot is taken. No reference is counted
// here; SetCellFont does that once a cell really uses the index. When the free slot lies past 127
// the table stays as it was and -1 comes back.
int Table::AddFontEntry(const LogFont& font) {
    if (!fonts_) fonts_ = std::make_unique<PtrTable<LogFontEntry>>(true);
    const LogFontEntry probe(font);
    const int found = fonts_->Find(probe);
    if (found >= 0) return found;
    const int slot = fonts_->FirstFreeSlot();
    if (slot > kLastFontIndex) return -1;
    fonts_->SetAt(slot, new LogFontEntry(font));
    return slot;
}

// The result has three meanings: an index from 0, -1 for the table font, which needs no entry, and
// -2 for failure. AddFontEntry's -1 must therefore become -2 here, or a full font table would read
// as a request for the table font.
int Table::FindFontIndex(const LogFont& font) {
    if (font.SameFont(GetTableFont())) return -1;
    const int index = AddFontEntry(font);
    if (index < 0) {
        SetErrorWithChars(kErrorMessageInSubject, "128 fonts in one table have been exceeded.", "");
        return -2;
    }
    return index;
}

void Table::ReleaseFontReference(int font) { ReleaseEntryReference(fonts_.get(), font, purge_); }

int Table::SetCellFont(int column, int row, cell* view, const LogFont& font) {
    const int index = FindFontIndex(font);
    // A full font table ends the call before the cell or any count has changed.
    if (index == -2) return 0;
    ReleaseFontReference(view->GetFont());
    view->SetFont(index);
    if (index >= 0) ++fonts_->At(index)->references;
    StoreCell(column, row, view);
    return 1;
}

void Table::SetFont(int firstColumn, int firstRow, int lastColumn, int lastRow, const LogFont& font, int setDefault,
                    int mask) {
    if (!CheckCell(lastColumn, lastRow, 1)) return;
    if (setDefault) {
        SetTableFont(font);
        return;
    }
    // A negative start is cut to the first cell, so columns -1 to 3 cover 0 to 3.
    if (firstColumn < 0) firstColumn = 0;
    if (firstRow < 0) firstRow = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            cell* view = CellForEdit(c, r);
            if (!view) continue;
            const LogFont* current = GetFontEntry(view->GetFont());
            // The merge is done for each cell against its own font, so a mask for weight alone
            // keeps differing faces and heights across the block. A cell without a font entry
            // starts from the table font.
            const LogFont wanted = MergeFont(current ? *current : GetTableFont(), font, mask);
            if (!SetCellFont(c, r, view, wanted)) return;
        }
        // Messages are handled once per row, not per cell. A nonzero result ends the work at once,
        // and the table is not touched after it.
        if (PumpMessages()) return;
    }
    MarkModified();
}

// --- colours ---------------------------------------------------------------------------

// -1 for the default colour; else an equal entry, a free slot, or a colour
// that no cell uses any more; -2 when all 128 that a pair can name are used.
int Table::FindOrAddColour(Colour colour, bool text) {
    // Text and background have separate defaults, so one colour may be the default for text and
    // still need an entry as a background.
    if (colour == (text ? textColour_ : backColour_)) return -1;
    const ColorEntry probe(colour);
    const int found = colours_->Find(probe);
    if (found >= 0) return found;
    int slot = colours_->FirstFreeSlot();
    // Runs only when the free slot lies past 127. The first unused entry puts slot back in range,
    // which also ends the loop: if entry 5 has no references, slot becomes 5 and its colour is
    // replaced.
    for (int i = 0; slot > kLastColourIndex && i <= kLastColourIndex; ++i)
        if (colours_->At(i)->references == 0) slot = i;
    if (slot > kLastColourIndex) return -2;
    colours_->SetAt(slot, new ColorEntry(colour));
    return slot;
}

void Table::ReleaseColourReference(int colourIndex) { ReleaseEntryReference(colours_.get(), colourIndex, purge_); }

void Table::ReleasePairReference(int pair) {
    // Only a real removal opens a slot, so the exhausted mark stays when the pair is still used or
    // the table does not purge.
    if (ReleaseEntryReference(pairs_.get(), pair, purge_)) pairsExhausted_ = 0;
}

// The slot that a pair of the indices would take: an equal pair, a free
// slot, a pair no cell uses (the cell's own pair counts as unused when the
// cell is its last user), or -1 when all 255 are taken.
int Table::PairSlotFor(int textIndex, int backIndex, int releasedPair) const {
    const ColorComboEntry probe(textIndex, backIndex);
    const int found = pairs_->Find(probe);
    if (found >= 0) return found;
    const int free = pairs_->FirstFreeSlot();
    if (free <= kLastPairIndex) return free;
    for (int i = 0; i <= kLastPairIndex; ++i) {
        const ColorComboEntry* entry = pairs_->At(i);
        // If the cell holds pair 7 and is its only user, 1 - 1 leaves 0 and slot 7 can be taken
        // over. With a second user it leaves 1 and the search goes on.
        const int users = entry->references - (i == releasedPair ? 1 : 0);
        if (users <= 0) return i;
    }
    return -1;
}

// Gives a record a new text or background colour by moving it to another pair. Everything that can
// fail, finding the colour and the pair slot, comes before the first count changes, so a failure
// leaves the record and its references as they were.
int Table::SetColourEntry(CellRecord& record, Colour colour, bool text) {
    if (!colours_) colours_ = std::make_unique<PtrTable<ColorEntry>>(true);
    if (!pairs_) pairs_ = std::make_unique<PtrTable<ColorComboEntry>>(true);
    // The record stores the pair plus one, with 0 for no pair: a byte of 5 means pair 4, and 0
    // gives -1, for which both index getters answer -1, the defaults.
    const int oldPair = record.colourPair - 1;
    const int oldText = GetPairTextColourIndex(oldPair);
    const int oldBack = GetPairBackColourIndex(oldPair);
    const int colourIndex = FindOrAddColour(colour, text);
    if (colourIndex == -2) {
        SetErrorWithChars(kErrorMessageInSubject, "128 colors in one table have been exceeded.", "");
        return 0;
    }
    const int newText = text ? colourIndex : oldText;
    const int newBack = text ? oldBack : colourIndex;
    const int slot = PairSlotFor(newText, newBack, oldPair);
    if (slot < 0) {
        // A colour added for this request and used by no cell goes again.
        ColorEntry* entry = colours_->At(colourIndex);
        if (entry && entry->references == 0) colours_->RemoveAt(colourIndex);
        pairsExhausted_ = 1;
        SetErrorWithChars(kErrorMessageInSubject, "255 color combinations have been exceeded.", "");
        return 0;
    }
    // The new reference is counted before the old one is released. When a cell gets the colour it
    // already has, the count goes 1, 2, 1; the other order would reach 0 and let a purging table
    // drop the entry. Colours are counted per cell, so the half that does not change keeps its
    // reference.
    if (colourIndex >= 0) ++colours_->At(colourIndex)->references;
    if (oldPair >= 0) {
        ReleaseColourReference(text ? oldText : oldBack);
        ReleasePairReference(oldPair);
    }
    // The entry is fetched only after the release, which may have just removed the pair in this
    // very slot.
    ColorComboEntry* entry = pairs_->At(slot);
    if (!entry || !(entry->textIndex == newText && entry->backIndex == newBack)) {
        // A free slot, or a pair that no cell uses any more, takes the new
        // indices.
        pairs_->SetAt(slot, new ColorComboEntry(newText, newBack));
        entry = pairs_->At(slot);
    }
    ++entry->references;
    // The last slot, 254, becomes 255, the most the byte can hold.
    record.colourPair = static_cast<uint8_t>(slot + 1);
    return 1;
}

int Table::SetRecordTextColour(CellRecord& record, Colour colour) { return SetColourEntry(record, colour, true); }
int Table::SetRecordBackColour(CellRecord& record, Colour colour) { return SetColourEntry(record, colour, false); }

int Table::SetCellTextColourEntry(int column, int row, cell* view, Colour colour) {
    // The record is changed inside the view, so the cell is stored only once the colour has been
    // set.
    if (!SetColourEntry(view->Record(), colour, true)) return 0;
    StoreCell(column, row, view);
    return 1;
}

int Table::SetCellBackColourEntry(int column, int row, cell* view, Colour colour) {
    if (!SetColourEntry(view->Record(), colour, false)) return 0;
    StoreCell(column, row, view);
    return 1;
}

int Table::FindOrAddColourPair(int textIndex, int backIndex) {
    // Without a colour table the pair is a two-bit code, 2 for a text colour and 1 for a
    // background: indices 2 and -1 give 2, and two defaults give 0. The pair getters read these
    // bits back while there is no pair table.
    if (!colours_) return (textIndex >= 0 ? 2 : 0) | (backIndex >= 0 ? 1 : 0);
    if (!pairs_) pairs_ = std::make_unique<PtrTable<ColorComboEntry>>(true);
    // No cell gives up a pair here, hence -1. The slot's references are left uncounted as well.
    const int slot = PairSlotFor(textIndex, backIndex, -1);
    if (slot < 0) return -1;
    ColorComboEntry* entry = pairs_->At(slot);
    if (!entry || !(entry->textIndex == textIndex && entry->backIndex == backIndex))
        pairs_->SetAt(slot, new ColorComboEntry(textIndex, backIndex));
    return slot;
}

static int SetBlockColour(Table& table, int c0, int r0, int c1, int r1, Colour colour, bool text) {
    if (!table.CheckCell(c1, r1, 1)) return 0;
    if (c0 < 0) c0 = 0;
    if (r0 < 0) r0 = 0;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            cell* view = table.GetCell(c, r);
            // Cells that are absent or not editable are passed over, and the block still counts as
            // done.
            if (!view || !view->IsEditable()) continue;
            const int done = text ? table.SetCellTextColourEntry(c, r, view, colour)
                                  : table.SetCellBackColourEntry(c, r, view, colour);
            if (!done) return 0;
        }
    }
    table.MarkModified();
    return 1;
}

// With setDefault the range is ignored. Cells whose text index is -1 show the new default at once,
// because GetPairTextColour reads it on each call.
int Table::SetTextColor(int c0, int r0, int c1, int r1, Colour colour, int setDefault) {
    if (setDefault) {
        textColour_ = colour;
        return 1;
    }
    return SetBlockColour(*this, c0, r0, c1, r1, colour, true);
}

int Table::SetFillColor(int c0, int r0, int c1, int r1, Colour colour, int setDefault) {
    if (setDefault) {
        backColour_ = colour;
        return 1;
    }
    return SetBlockColour(*this, c0, r0, c1, r1, colour, false);
}

int Table::GetPairTextColourIndex(int pair) const {
    if (pair < 0) return -1;
    if (!pairs_) return (pair & 2) ? 2 : -1;
    const ColorComboEntry* entry = pairs_->At(pair);
    return entry ? entry->textIndex : -1;
}

int Table::GetPairBackColourIndex(int pair) const {
    if (pair < 0) return -1;
    if (!pairs_) return (pair & 1) ? 1 : -1;
    const ColorComboEntry* entry = pairs_->At(pair);
    return entry ? entry->backIndex : -1;
}

Colour Table::GetPairTextColour(int pair) const {
    if (pair < 0) return textColour_;
    // Without a pair table the bit picks one of two fixed colours; pair 3 has both the alternate
    // text and the alternate background.
    if (!pairs_) return (pair & 2) ? alternateTextColour_ : textColour_;
    const int index = GetPairTextColourIndex(pair);
    const ColorEntry* entry = colours_ ? colours_->At(index) : nullptr;
    // An index without an entry, as for a pair whose text is the default, ends at the table's text
    // colour.
    return entry ? entry->colour : textColour_;
}

Colour Table::GetPairBackColour(int pair) const {
    if (pair < 0) return backColour_;
    if (!pairs_) return (pair & 1) ? alternateBackColour_ : backColour_;
    const int index = GetPairBackColourIndex(pair);
    const ColorEntry* entry = colours_ ? colours_->At(index) : nullptr;
    return entry ? entry->colour : backColour_;
}
