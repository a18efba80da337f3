// The entries of a table's font, colour and colour-pair tables and the slot
// table that holds them, with the reference counts that tell when an entry
// is no longer used.
#pragma once

#include <cstdint>
#include <vector>

// A font as the table keeps it: height in points and the attributes that
// decide whether two fonts are the same.
struct LogFont {
    int height = 8;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 400;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[32] = "Sans";

    // Height, width, weight, italic, underline, strike-out, pitch and family
    // and the face name.
    bool SameFont(const LogFont& other) const;
};

// A colour as 0x00BBGGRR.
using Colour = uint32_t;
constexpr Colour kWindowTextColour = 0x000000;
constexpr Colour kWindowColour = 0xFFFFFF;

struct TableEntry {
    int references = 0;
    virtual ~TableEntry() = default;
};

struct LogFontEntry : TableEntry {
    LogFont font;
    explicit LogFontEntry(const LogFont& f) : font(f) {}
    bool Equals(const LogFontEntry& other) const { return font.SameFont(other.font); }
};

struct ColorEntry : TableEntry {
    Colour colour;
    explicit ColorEntry(Colour c) : colour(c) {}
    bool Equals(const ColorEntry& other) const { return colour == other.colour; }
};

// Indices into the colour table; -1 is the table's default colour.
struct ColorComboEntry : TableEntry {
    int8_t textIndex;
    int8_t backIndex;
    ColorComboEntry(int text, int back) : textIndex(static_cast<int8_t>(text)), backIndex(static_cast<int8_t>(back)) {}
    bool Equals(const ColorComboEntry& other) const {
        return textIndex == other.textIndex && backIndex == other.backIndex;
    }
};

// Pointer slots that may be null, with the count of non-null entries. An
// owning table deletes its entries.
template <typename T>
class PtrTable {
public:
    explicit PtrTable(bool owns) : owns_(owns) {}
    ~PtrTable() {
        if (owns_)
            for (T* entry : slots_) delete entry;
    }
    PtrTable(const PtrTable&) = delete;
    PtrTable& operator=(const PtrTable&) = delete;

    int Size() const { return static_cast<int>(slots_.size()); }
    int Count() const { return count_; }
    T* At(int index) const { return index >= 0 && index < Size() ? slots_[index] : nullptr; }

    // The index of the first equal entry, or -1.
    int Find(const T& entry) const {
        for (int i = 0; i < Size(); ++i)
            if (slots_[i] && slots_[i]->Equals(entry)) return i;
        return -1;
    }
    // The first null slot, or the index just past the last slot.
    int FirstFreeSlot() const {
        for (int i = 0; i < Size(); ++i)
            if (!slots_[i]) return i;
        return Size();
    }
    // Puts the entry in the first null slot, else appends it; its index.
    int Add(T* entry) {
        const int index = FirstFreeSlot();
        SetAt(index, entry);
        return index;
    }
    // Grows the slots to index + 1 when needed (new slots null).
    void SetAt(int index, T* entry) {
        if (index >= Size()) slots_.resize(index + 1, nullptr);
        if (slots_[index]) {
            if (owns_) delete slots_[index];
            --count_;
        }
        slots_[index] = entry;
        if (entry) ++count_;
    }
    // The index of an equal entry (the new one is deleted), else of the new
    // entry added.
    int AddUnique(T* entry) {
        const int found = Find(*entry);
        if (found >= 0) {
            delete entry;
            return found;
        }
        return Add(entry);
    }
    void RemoveAt(int index) {
        if (!At(index)) return;
        if (owns_) delete slots_[index];
        slots_[index] = nullptr;
        --count_;
    }

private:
    std::vector<T*> slots_;
    int count_ = 0;
    bool owns_;
};
