// The value map object: its entries, the two orders that lookups search,
// APPEND, sorting, the binding of series by name and the summary view.
#include "data/valmaps/valmap.h"
#include "data/valmaps/valmap_dialog_records.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/lists/object_list.h"
#include "core/numbers/na.h"
#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/series/series.h"
#include "data/series/table_view_access.h"
#include "platform/collation.h"

namespace {

// Keeps values, intervals and texts with their labels and finds the entry for a number or a text.
// In entries_ the blank text is at index 0 and the missing value at index 1; numericOrder_ and
// textOrder_ hold the indexes of the later entries, sorted. A change of the values in entries_
// must be followed by Reindex, which sorts both orders and builds the table of single values that
// Lookup tries before its binary search. Series are tied to the map by name, so a rename binds
// them again, and APPEND or a sort from the view recalculates them.
const KeywordEntry kValMapKeywordTable[] = {
    {"SPREADSHEET", kValMapViewSheet},
    {"SHEET", kValMapViewSheet},
    {"STATS", kValMapViewStats},
    {"USAGE", kValMapViewUsage},
    {"APPEND", kValMapProcAppend},
    {"ADD", kValMapProcAppend},
    kEndOfKeywords,
};

// Texts are ordered by the user's collation of Windows-1252 text (letters
// without regard to case or accents first), ties broken by the exact bytes,
// so that the order is total and two keys are equal only when their bytes
// are.
int CompareTexts(const char* a, const char* b) {
    const int collated = platform::CompareStringLocale(a, -1, b, -1);
    if (collated != 0) return collated;
    const int exact = std::strcmp(a, b);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

// Numeric entries come before text entries; texts compare by value text;
// two numeric entries by their intervals (overlapping ones, which never
// stay numeric, would compare as equal or in either order).
int CompareNumeric(const ValLabel& a, const ValLabel& b) {
    // The bounds are compared crosswise, so touching ends are no conflict: [1,2) against [2,3)
    // fails 2 > 2, then 3 > 1 answers -1. Two equal single values fail both tests and answer 0.
    const bool aText = !a.IsNumeric();
    const bool bText = !b.IsNumeric();
    if (aText != bText) return aText ? 1 : -1;
    if (aText) return CompareTexts(a.valueText.c_str(), b.valueText.c_str());
    if (a.high > b.low) return 1;
    if (b.high > a.low) return -1;
    return 0;
}

// The hash key of a single value: its bits, with -0 read as +0 (they
// compare equal).
uint64_t SingleValueKey(double value) { return value == 0 ? 0 : std::bit_cast<uint64_t>(value); }

// Spreads the bits of a key over the slot index (whole numbers have only
// zeros in their low bits).
uint64_t MixKey(uint64_t key) {
    // The bits of 1.0 are 0x3FF0000000000000 and those of 2.0 are 0x4000000000000000, so a mask of
    // 15 on the bare bits would put both in slot 0. The shifts bring the high bits down to where
    // the mask reads.
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDULL;
    key ^= key >> 33;
    return key;
}

bool IsNumericKind(int kind) {
    return kind == kValClosed || kind == kValClosedOpen || kind == kValOpenClosed || kind == kValOpen ||
           kind == kValSingle;
}

// Whether every value an entry holds lies below every value the next one
// holds: the numeric search then finds the only entry holding a value.
// False for bounds out of order or missing.
bool HoldsProperInterval(const ValLabel& e) {
    return e.kind == kValSingle ? e.low == e.high : e.low < e.high;
}
bool StrictlyBelow(const ValLabel& a, const ValLabel& b) {
    // [1,2) and [2,3] pass, since bit 2 in the first kind marks its high end as open; [1,2] and
    // [2,3] fail, because both hold 2.
    if (a.high < b.low) return true;
    // Touching ends hold no common value when either end is open.
    return a.high == b.low && ((a.kind & 2) != 0 || (b.kind & 4) != 0);
}

// A number as the user writes one: digits with an optional sign, decimal
// point and exponent, nothing else (no hexadecimal, no NAN or INF words,
// which strtod would also take).
bool ReadsAsNumber(const char* text, double* value) {
    if (!text || !*text) return false;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == 'e' ||
              c == 'E'))
            return false;
    }
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    // A text such as 1-2 passes the character test, but strtod stops at the second sign, so the
    // parse must also have reached the end of the text.
    if (end == text || *end != '\0') return false;
    *value = parsed;
    return true;
}

// A bound moved inward when it is open in its own entry.
double InwardBound(double x, bool open, bool isLower) {
    if (!open) return x;
    // The step is relative to the bound: an open high end of 10 becomes 10 - 1e-12. At zero a
    // relative step would vanish and leave the bound on the value it excludes, hence the fixed
    // one.
    double step = std::fabs(x) * 1e-13;
    if (x == 0) step += 1e-200;
    return isLower ? x + step : x - step;
}

bool InsideInterval(double x, const ValLabel& e) {
    const bool lowOpen = (e.kind & 4) != 0;
    const bool highOpen = (e.kind & 2) != 0;
    const bool aboveLow = lowOpen ? x > e.low : x >= e.low;
    const bool belowHigh = highOpen ? x < e.high : x <= e.high;
    return aboveLow && belowHigh;
}

// The blank words of an APPEND text: double-quoted parts stay whole (with
// their quotes), so that value texts such as (0,10] need no balancing.
std::vector<std::string> SplitPairWords(const char* text) {
    // Blanks end a word only outside quotes, so 1 "Very low" [2,5) Mid gives four words. A quote
    // left open takes the rest of the text into its word. Two quotes with nothing between them
    // still make a word, which is how an empty value or label can be given.
    std::vector<std::string> words;
    const char* p = text ? text : "";
    while (*p) {
        while (*p && static_cast<unsigned char>(*p) <= ' ') ++p;
        if (!*p) break;
        std::string word;
        bool quoted = false;
        while (*p && (quoted || static_cast<unsigned char>(*p) > ' ')) {
            if (*p == '"') quoted = !quoted;
            word += *p++;
        }
        words.push_back(word);
    }
    return words;
}

std::string WithoutEnclosingQuotes(const std::string& word) {
    // The size test keeps a lone quote from counting as both ends of a pair.
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') return word.substr(1, word.size() - 2);
    return word;
}

ValLabel BlankEntry() {
    ValLabel blank;
    blank.kind = kValText;
    return blank;
}

// The missing value is a single numeric value with NA for both bounds. Lookup answers it by its
// position and Reindex leaves it out of the sorted orders, so the searches do not meet these
// bounds.
ValLabel MissingEntry() {
    ValLabel missing;
    missing.label = "NA";
    missing.valueText = "XXXXXXXX";
    missing.low = NA;
    missing.high = NA;
    missing.kind = kValSingle;
    return missing;
}

}  // namespace

// --- values ---------------------------------------------------------------------------------

bool ParseValueText(const char* text, double* value) {
    // A null text reads as an empty one, which is no number. The infinity words are matched in
    // capitals, so ParseValueSpec raises its text to upper case first. On failure the value
    // receives kValNoValue and does not keep its former content.
    const char* t = text ? text : "";
    if (std::strcmp(t, "INF") == 0 || std::strcmp(t, "+INF") == 0) {
        *value = kValInfinity;
        return true;
    }
    if (std::strcmp(t, "-INF") == 0) {
        *value = -kValInfinity;
        return true;
    }
    if (ReadsAsNumber(t, value)) return true;
    *value = kValNoValue;
    return false;
}

// Tries the whole text as one number, then as two bounds in brackets. The outputs are set to a
// text entry before the brackets are read, so a return from any of the later tests leaves a
// complete result.
void ParseValueSpec(const char* text, double* low, double* high, int* kind) {
    const std::string spec = UpperAscii(TrimmedBlanks(text ? text : "", kLineBlanks));
    double number = 0;
    if (ParseValueText(spec.c_str(), &number)) {
        *low = *high = number;
        *kind = kValSingle;
        return;
    }
    *low = *high = kValNoValue;
    *kind = kValText;
    const size_t comma = spec.find(',');
    // The shortest interval, such as [1,2], has five characters.
    if (spec.size() < 5 || comma == std::string::npos || comma < 1) return;
    const char first = spec.front();
    const char last = spec.back();
    if ((first != '[' && first != '(') || (last != ']' && last != ')')) return;
    double a = 0, b = 0;
    // In [0,10) the size is 6 and the comma is at 2: the low text starts at 1 with length 1, the
    // high text at 3 with length 6 - 2 - 2 = 2.
    if (!ParseValueText(TrimmedBlanks(spec.substr(1, comma - 1).c_str(), kLineBlanks).c_str(), &a)) return;
    if (!ParseValueText(TrimmedBlanks(spec.substr(comma + 1, spec.size() - comma - 2).c_str(), kLineBlanks).c_str(),
                        &b))
        return;
    bool lowOpen = first == '(';
    bool highOpen = last == ')';
    // Bounds typed high first are turned round together with their brackets: (10,0] becomes a
    // closed low end 0 and an open high end 10, the same as [0,10).
    if (a > b) {
        std::swap(a, b);
        std::swap(lowOpen, highOpen);
    }
    // An infinite end is open whatever bracket was typed, so [-INF,5] is kept as open at its low
    // end.
    if (a == -kValInfinity) lowOpen = true;
    if (b == kValInfinity) highOpen = true;
    *low = a;
    *high = b;
    if (a != b) {
        // Bit 2 stands for an open high end and bit 4 for an open low end, so (0,1) gives 6.
        // InsideInterval and StrictlyBelow read the same bits.
        const int bits = (highOpen ? 2 : 0) | (lowOpen ? 4 : 0);
        *kind = bits == 0 ? kValClosed : bits;
    } else if (!lowOpen && !highOpen) {
        *kind = kValSingle;
    }
    // Equal bounds with an open bracket hold no value: a text entry that
    // carries the bounds.
}

bool ValLabel::Overlaps(const ValLabel& other) const {
    if (!IsNumeric() || !other.IsNumeric()) return false;
    // The bounds of both entries are tested, since an entry inside a larger one shows from one
    // side only: for [3,4] against [1,10], neither 1 nor 10 lies in [3,4], but 3 lies in [1,10].
    // Open bounds are moved inward first, so (5,8) starts just above 5 and does not meet [1,5].
    const double otherLow = InwardBound(other.low, (other.kind & 4) != 0, true);
    const double otherHigh = InwardBound(other.high, (other.kind & 2) != 0, false);
    if (InsideInterval(otherLow, *this) || InsideInterval(otherHigh, *this)) return true;
    const double ownLow = InwardBound(low, (kind & 4) != 0, true);
    const double ownHigh = InwardBound(high, (kind & 2) != 0, false);
    return InsideInterval(ownLow, other) || InsideInterval(ownHigh, other);
}

// --- the object -----------------------------------------------------------------------------

ValMap::ValMap() {
    entries_.reserve(10);
    // The blank text must come first and the missing value second, because LookupText and Lookup
    // return these positions without a search. The sorted orders may stay empty, as they leave
    // both out.
    entries_.push_back(BlankEntry());
    entries_.push_back(MissingEntry());
    numericOrder_.reserve(100);
    textOrder_.reserve(100);
    MarkModified();
}

ValMap::~ValMap() {
    // Series keep the name and lose the pointer, so that a map made again
    // under the name is found by the next rename.
    for (objectList* objects : {CurrentObjectList(), CurrentLocalList()}) {
        if (!objects) continue;
        for (int i = 0; i < objects->Count(); ++i) {
            object* member = objects->At(i);
            if (!member || !member->IsSeries()) continue;
            // The pointer decides here and not the name: a series that names this map but points
            // to another one, or to none, is left alone.
            if (auto* user = dynamic_cast<series*>(member); user && user->GetValueMap() == this)
                user->DetachValueMap();
        }
    }
}

const ObjectClassInfo* ValMap::GetClassInfo() const { return KindClassInfo(kClassValMap, kValMapKeywordTable); }

int ValMap::Rename(const char* name, int check, int state) {
    const int renamed = nobject::Rename(name, check, state);
    // The new name is in place by now, so series that still hold the old one lose the pointer and
    // series that hold the new one gain it.
    if (renamed) RebindSeries();
    return renamed;
}

void ValMap::InvalidateDependents() {
    nobject::InvalidateDependents();
    RebindSeries();
}

nobject* ValMap::Copy(const vstring& nameCommand) {
    if (ErrorPending()) return nullptr;
    auto* copy = new ValMap();
    // This replaces the two entries that the constructor made. The sorted orders and the table of
    // singles are not copied, so Reindex has to build them before anything can be looked up in the
    // copy.
    copy->entries_ = entries_;
    copy->Reindex();
    return StoreCopyUnderName(copy, nameCommand);
}

// Takes away the two built-in entries as well, so the caller must add the blank text and then the
// missing value before any other entry. IndexSingleValues runs on the empty order to drop the old
// tables, which would otherwise answer with indexes that are gone.
void ValMap::RemoveAllEntries() {
    entries_.clear();
    numericOrder_.clear();
    textOrder_.clear();
    IndexSingleValues();
}

// Adds the entry as it is, with no test for duplicates or overlaps, and leaves the sorted orders
// alone. Lookup and LookupText find it after the next Reindex.
void ValMap::AddEntry(const ValLabel& entry) { entries_.push_back(entry); }

// --- lookups ---------------------------------------------------------------------------------

int ValMap::Lookup(double value, int* position) const {
    if (position) *position = -1;
    if (IsMissing(value)) return Count() > 1 ? 1 : -1;
    // A caller that asks for a position needs the binary search: the tables of singles know the
    // entry but not its place in numericOrder_.
    if (singlesAnswer_ && !position) {
        if (!denseSingles_.empty()) {
            // Every single value is in the dense table: a value that is no
            // whole number in its range has no single entry.
            const double distance = value - denseLeast_;
            // The range is tested before the cast, because converting a double that does not fit
            // the integer type is undefined. With a least value of 1, the value 2.5 gives distance
            // 1.5 and slot 1; they differ, so no single is returned.
            if (distance >= 0 && distance < static_cast<double>(denseSingles_.size())) {
                const size_t at = static_cast<size_t>(distance);
                if (static_cast<double>(at) == distance && denseSingles_[at] >= 0) return denseSingles_[at];
            }
            if (onlySingles_) return -1;
            return SearchNumericOrder(value, position);
        }
        const uint64_t key = SingleValueKey(value);
        // A collision moves on by one slot and wraps round at the mask. An empty slot ends the
        // walk, and there is one, because IndexSingleValues makes at least twice as many slots as
        // there are singles.
        for (uint64_t slot = MixKey(key) & singleValueMask_;; slot = (slot + 1) & singleValueMask_) {
            const SingleValueSlot& probe = singleValues_[slot];
            if (probe.index < 0) break;
            if (probe.key == key) return probe.index;
        }
        if (onlySingles_) return -1;
    }
    return SearchNumericOrder(value, position);
}

int ValMap::SearchNumericOrder(double value, int* position) const {
    const int users = static_cast<int>(numericOrder_.size());
    if (users == 0) return -1;
    // lo and hi are the places just outside the part still to be searched, so the loop ends when
    // they are neighbours. An entry that does not match sets d, whose sign tells on which side of
    // it the value lies. After a miss, position keeps the last place probed; with an empty order
    // it is not touched.
    int lo = -1;
    int hi = users;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (position) *position = mid;
        const int index = numericOrder_[static_cast<size_t>(mid)];
        const ValLabel& e = entries_[static_cast<size_t>(index)];
        double d = 0;
        switch (e.kind) {
            case kValClosed:
                if (e.low <= value && value <= e.high) return index;
                d = value - e.low;
                break;
            case kValSingle:
                d = value - e.low;
                break;
            case kValClosedOpen:
                if (e.low <= value && value < e.high) return index;
                d = value - e.low;
                break;
            case kValOpenClosed:
                if (e.low < value && value <= e.high) return index;
                // Measured from the high end, so that a value on the open low end goes left: for
                // (0,5] and the value 0, d is -5.
                d = value - e.high;
                break;
            case kValOpen:
                if (e.low < value && value < e.high) return index;
                d = value - e.low;
                // On the open low end d would be 0 and pass for a match. For (0,5) and the value 0
                // it becomes -1, and the search goes left, where an entry such as [-3,0] may hold
                // the value.
                if (value == e.low) d -= 1;
                break;
            default:
                // Text and overlapping entries sort after every numeric one.
                hi = mid;
                continue;
        }
        if (d > 0) lo = mid;
        else if (d < 0) hi = mid;
        else return index;
    }
    return -1;
}

int ValMap::LookupText(const char* text) const {
    const std::string key = TrimmedBlanks(text ? text : "", kLineBlanks);
    // The blank entry is not in textOrder_, so a text that is empty after trimming is answered by
    // its position.
    if (key.empty()) return Count() > 0 ? 0 : -1;
    // Texts that differ only in case lie side by side in the text order:
    // the search lands among them, and the exact one is preferred.
    auto at = std::lower_bound(textOrder_.begin(), textOrder_.end(), key, [&](int index, const std::string& k) {
        return CompareTexts(entries_[static_cast<size_t>(index)].valueText.c_str(), k.c_str()) < 0;
    });
    auto sameFolded = [&](int index) {
        return EqualsNoCase(entries_[static_cast<size_t>(index)].valueText.c_str(), key);
    };
    // The search gives the first entry that is not below the key, so an exact match can only be
    // there. A text that differs in case may be that entry or the one just before it, so both are
    // tried.
    if (at != textOrder_.end() && std::strcmp(entries_[static_cast<size_t>(*at)].valueText.c_str(), key.c_str()) == 0)
        return *at;
    if (at != textOrder_.end() && sameFolded(*at)) return *at;
    if (at != textOrder_.begin() && sameFolded(*(at - 1))) return *(at - 1);
    return -1;
}

// Walks the entries themselves, the built-in ones included, and needs no sorted order, so Append
// can find pairs it has added in the same call. Bytes are compared and not values: 1 and 1.0 are
// different here.
int ValMap::FindValueText(const char* text) const {
    const char* key = text ? text : "";
    for (int i = 0; i < Count(); ++i)
        if (std::strcmp(entries_[static_cast<size_t>(i)].valueText.c_str(), key) == 0) return i;
    return -1;
}

// A label on two entries has no one answer, so the second match gives -1. If a text and a number
// are both labelled Low, the search fails without numericOnly and finds the number with it.
int ValMap::FindUniqueLabel(const char* label, bool numericOnly) const {
    const char* key = label ? label : "";
    int found = -1;
    for (int i = 0; i < Count(); ++i) {
        const ValLabel& e = entries_[static_cast<size_t>(i)];
        if (numericOnly && e.kind == kValText) continue;
        if (std::strcmp(e.label.c_str(), key) != 0) continue;
        if (found >= 0) return -1;
        found = i;
    }
    return found;
}

bool ValMap::LabelToText(const char* label, vstring& text) const {
    const int index = FindUniqueLabel(label, false);
    if (index < 0) {
        text.Clear();
        return false;
    }
    text = entries_[static_cast<size_t>(index)].valueText;
    return true;
}

bool ValMap::LabelToNumber(const char* label, double* value) const {
    *value = NA;
    const int index = FindUniqueLabel(label, true);
    if (index < 0) return false;
    const ValLabel& e = entries_[static_cast<size_t>(index)];
    // An interval has no one number to give back, so the value stays NA.
    if (e.kind != kValSingle) return false;
    *value = e.low;
    return true;
}

// --- changes ---------------------------------------------------------------------------------

void ValMap::Reindex() {
    if (ErrorPending()) return;
    numericOrder_.clear();
    textOrder_.clear();
    for (int i = 2; i < Count(); ++i) {
        numericOrder_.push_back(i);
        textOrder_.push_back(i);
    }
    // A stable merge sort: a damaged file may hold numeric entries that
    // overlap, for which the interval comparison is no strict order, and
    // this sort stays within its range whatever the comparison answers.
    std::stable_sort(numericOrder_.begin(), numericOrder_.end(), [this](int a, int b) {
        return CompareNumeric(entries_[static_cast<size_t>(a)], entries_[static_cast<size_t>(b)]) < 0;
    });
    std::stable_sort(textOrder_.begin(), textOrder_.end(), [this](int a, int b) {
        return CompareTexts(entries_[static_cast<size_t>(a)].valueText.c_str(),
                            entries_[static_cast<size_t>(b)].valueText.c_str()) < 0;
    });
    IndexSingleValues();
}

// Checks that the numeric entries ascend and share no value, then puts the single values in an
// array indexed by value or in a hash table. An early return leaves singlesAnswer_ false, which
// sends Lookup to the binary search alone. onlySingles_ may then be out of date, but Lookup reads
// it only when singlesAnswer_ is true.
void ValMap::IndexSingleValues() {
    singleValues_.clear();
    singleValueMask_ = 0;
    denseSingles_.clear();
    singlesAnswer_ = false;
    onlySingles_ = true;
    int singles = 0;
    bool wholeNumbers = true;
    double least = 0, greatest = 0;
    const ValLabel* previous = nullptr;
    bool textsBegun = false;
    for (int index : numericOrder_) {
        const ValLabel& e = entries_[static_cast<size_t>(index)];
        if (!e.IsNumeric()) {
            textsBegun = true;
            continue;
        }
        // A numeric entry after a text one, an unknown kind, bounds out of
        // order or entries that share values: the search alone answers.
        if (textsBegun || !IsNumericKind(e.kind) || !HoldsProperInterval(e) ||
            (previous && !StrictlyBelow(*previous, e)))
            return;
        previous = &e;
        if (e.kind != kValSingle) {
            onlySingles_ = false;
            continue;
        }
        // In ascending order: the first single is the least, the last the
        // greatest.
        if (singles == 0) least = e.low;
        greatest = e.low;
        ++singles;
        // Within this limit doubles hold whole numbers exactly, so the distance of a single from
        // the least one is exact too.
        if (e.low != std::trunc(e.low) || std::fabs(e.low) > 1e15) wholeNumbers = false;
    }
    if (singles == 0) return;
    // Dense when the range holds at most about four slots per value.
    if (wholeNumbers && greatest - least < 4.0 * singles + 64) {
        // For the singles 0, 10 and 60 the limit is 4 * 3 + 64 = 76, so the range of 60 gets the
        // array; for 0, 10 and 100 the range is too wide and the hash table is used.
        denseLeast_ = least;
        // Both ends of the range need a slot: the singles 3, 5 and 7 take five, and those of 4 and
        // 6 stay at -1.
        denseSingles_.assign(static_cast<size_t>(greatest - least) + 1, -1);
        for (int index : numericOrder_) {
            const ValLabel& e = entries_[static_cast<size_t>(index)];
            if (e.kind == kValSingle) denseSingles_[static_cast<size_t>(e.low - least)] = index;
        }
        singlesAnswer_ = true;
        return;
    }
    // A power of two, so that slots - 1 serves as the mask: ten singles need at least 20 slots,
    // and 16 doubles to 32.
    size_t slots = 16;
    while (slots < static_cast<size_t>(singles) * 2) slots *= 2;
    singleValues_.assign(slots, SingleValueSlot{});
    singleValueMask_ = slots - 1;
    for (int index : numericOrder_) {
        const ValLabel& e = entries_[static_cast<size_t>(index)];
        if (e.kind != kValSingle) continue;
        const uint64_t key = SingleValueKey(e.low);
        uint64_t slot = MixKey(key) & singleValueMask_;
        while (singleValues_[slot].index >= 0) slot = (slot + 1) & singleValueMask_;
        singleValues_[slot] = SingleValueSlot{key, index};
    }
    singlesAnswer_ = true;
}

// Reads the text as pairs of a value and a label. A pair that fails ends the loop, but the ones
// before it stay in the map. With noReindex the caller must run Reindex itself before it looks up
// what was added.
void ValMap::Append(const char* text, bool replace, bool noReindex) {
    if (ErrorPending()) return;
    const std::vector<std::string> words = SplitPairWords(text);
    for (size_t w = 0; w < words.size() && !ErrorPending(); w += 2) {
        if (words[w].empty()) break;
        if (w + 1 >= words.size()) {
            SetError(kErrorLabelBlank);
            break;
        }
        const std::string valueText = TrimmedBlanks(WithoutEnclosingQuotes(words[w]).c_str(), kLineBlanks);
        const std::string label = WithoutEnclosingQuotes(words[w + 1]);
        const int existing = FindValueText(valueText.c_str());
        if (existing >= 0) {
            if (!replace) {
                SetErrorWithChars(kErrorLabelExists, "", valueText.empty() ? "<blank>" : valueText.c_str());
                break;
            }
            // The value text is the same, so the bounds and the kind stay as they are. Neither
            // sorted order depends on the label.
            entries_[static_cast<size_t>(existing)].label = label.c_str();
        } else {
            ValLabel entry;
            entry.label = label.c_str();
            entry.valueText = valueText.c_str();
            ParseValueSpec(valueText.c_str(), &entry.low, &entry.high, &entry.kind);
            if (entry.IsNumeric()) {
                // A number may belong to one numeric entry only, so a new entry that overlaps an
                // earlier one stops being numeric. After [0,10], the entry [5,20] is marked this
                // way; [15,30] then stays numeric, because Overlaps passes over entries that are
                // not.
                for (int i = 2; i < Count(); ++i) {
                    if (entry.Overlaps(entries_[static_cast<size_t>(i)])) {
                        entry.kind |= kValText;
                        break;
                    }
                }
            }
            entries_.push_back(entry);
        }
        MarkModified();
    }
    if (noReindex) return;
    // A failed pair has left its error pending, and Reindex returns at once in that state. The
    // error is put aside for these calls; otherwise the pairs added before it could not be looked
    // up.
    SavedError saved;
    ClearError();
    Reindex();
    RecalculateUsers();
}

// Moves the entries from index 2 on, so the indexes in both orders and in the table of singles go
// stale and Reindex must follow. Order 1 sorts by value text, 2 by label and then value text, and
// any other number by value with the texts last. With fewer than two entries to move, the chosen
// order is still stored.
void ValMap::SortEntries(int order) {
    if (Count() > 3) {
        auto userBegin = entries_.begin() + 2;
        std::stable_sort(userBegin, entries_.end(), [order](const ValLabel& a, const ValLabel& b) {
            if (order == 1) return CompareTexts(a.valueText.c_str(), b.valueText.c_str()) < 0;
            if (order == 2) {
                const int byLabel = CompareTexts(a.label.c_str(), b.label.c_str());
                if (byLabel != 0) return byLabel < 0;
                return CompareTexts(a.valueText.c_str(), b.valueText.c_str()) < 0;
            }
            return CompareNumeric(a, b) < 0;
        });
    }
    sortOrder = order;
    MarkModified();
    Reindex();
}

// Makes the pointers of the series agree with the map names they hold: a series that points here
// under another name is detached, and one that names this map but does not point here is attached.
// Names must match exactly, case included. Without a page or a name nothing changes.
void ValMap::RebindSeries() {
    if (ErrorPending() || !GetCurrentPage() || !HasName()) return;
    const char* name = GetNameChars();
    for (objectList* objects : {CurrentObjectList(), CurrentLocalList()}) {
        if (!objects) continue;
        for (int i = 0; i < objects->Count(); ++i) {
            object* member = objects->At(i);
            if (!member || !member->IsSeries()) continue;
            auto* user = dynamic_cast<series*>(member);
            if (!user) continue;
            const bool names = std::strcmp(user->ValueMapName().c_str(), name) == 0;
            if (user->GetValueMap() == this && !names) user->DetachValueMap();
            else if (names && user->GetValueMap() != this) user->AttachValueMap(this);
        }
    }
}

// Recalculates what depends on the map, then what depends on the series that point to it, and
// refreshes their windows. The error pending on entry is put aside, and errors are cleared after
// each series so that none is carried over to the next.
void ValMap::RecalculateUsers() {
    SavedError saved;
    ClearError();
    RecalculateDependents(0, false);
    if (!GetCurrentPage()) return;
    std::vector<series*> users;
    for (objectList* objects : {CurrentObjectList(), CurrentLocalList()}) {
        if (!objects) continue;
        for (int i = 0; i < objects->Count(); ++i) {
            object* member = objects->At(i);
            if (!member || !member->IsSeries()) continue;
            if (auto* user = dynamic_cast<series*>(member); user && user->GetValueMap() == this)
                users.push_back(user);
        }
    }
    // Collected first: a recalculated formula may change the page's lists.
    for (series* user : users) {
        user->RecalculateDependents(0, true);
        ClearError();
        if (TBaseWindow* window = user->GetWindow()) RefreshObjectWindow(window, 0);
    }
}

// --- views and procedures --------------------------------------------------------------------

viewObject* ValMap::MakeView(int viewCode, int) {
    if (ErrorPending()) return nullptr;
    // A negative code asks for the view that is current.
    if (viewCode < 0) viewCode = GetCurrentViewCode();
    const TableViewAccess& views = GetTableViewAccess();
    switch (viewCode) {
        case kValMapViewSheet:
            if (views.MakeEditingTable) return views.MakeEditingTable(this);
            SetErrorWithChars(kErrorNotAvailableYet, "The value map table", nullptr);
            return nullptr;
        case kValMapViewStats: return MakeSummaryText();
        case kValMapViewSort: {
            // After OK the entries are sorted and the editing table shows
            // them; after Cancel there is no view.
            if (!HasDialog("VALMAP_SORT")) {
                SetError(kErrorIncompleteInBatch);
                return nullptr;
            }
            ValMapSortRecord record;
            // The record takes the last order into the dialog and brings the chosen one back.
            record.order = sortOrder;
            if (RunDialog("VALMAP_SORT", record) != kDialogOk || ErrorPending()) return nullptr;
            SortEntries(record.order);
            RecalculateUsers();
            return MakeValueMapTable(this);
        }
        case kValMapViewUsage:
            if (views.MakeUsageTable) return views.MakeUsageTable(this);
            SetErrorWithChars(kErrorNotAvailableYet, "The value map usage table", nullptr);
            return nullptr;
        default: return nullptr;
    }
}

// Handles APPEND here and leaves other codes to RunCommonProc. Option R lets a pair give a new
// label to a value that the map already has; without it such a pair is an error. The code is
// changed to that of the sheet, since the editing table is what comes back.
viewObject* ValMap::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (*code < 0) *code = GetCurrentViewCode();
    if (*code != kValMapProcAppend) return RunCommonProc(code, options, arguments);
    Append(arguments.c_str(), options.Has("R"), false);
    if (ErrorPending()) {
        // The pairs before the failing one stay; the series that show them
        // are brought up to date and the table still comes back.
        ShowError();
        RecalculateUsers();
    }
    *code = kValMapViewSheet;
    return MakeValueMapTable(this);
}

// --- summaries -------------------------------------------------------------------------------

TextObject* ValMap::MakeSummaryText() {
    if (ErrorPending()) return nullptr;
    // Labels count as the same only when their text is identical, case included.
    auto distinctLabels = [this](bool numericOnly) {
        std::vector<std::string> labels;
        for (const ValLabel& e : entries_) {
            if (numericOnly && !e.IsNumeric()) continue;
            const std::string label = e.label.c_str();
            if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
        }
        return static_cast<int>(labels.size());
    };
    const int entryCount = Count();
    const int labelCount = distinctLabels(false);
    int numeric = 0;
    int intervals = 0;
    for (const ValLabel& e : entries_) {
        if (!e.IsNumeric()) continue;
        ++numeric;
        if (e.kind != kValSingle) ++intervals;
    }
    const int numericLabels = distinctLabels(true);
    // The text side leaves out the missing value, so one label is taken off the count. If the
    // blank text has the same label, that label is still in use and stays counted. A new map has
    // two labels, which leaves one for its one text value.
    int textLabels = labelCount - 1;
    if (entryCount > 1 && entries_[1].label.Equals(entries_[0].label)) textLabels = labelCount;
    const std::string rule(52, '=');
    auto* text = new TextObject();
    auto line = [text](const std::string& s) { text->AppendLine(vstring(s.c_str()), true); };
    std::string title = "Summary";
    if (HasName()) title += std::string(" of ") + GetNameChars();
    line(title);
    line(rule);
    line(std::to_string(entryCount) + " values are mapped into " + std::to_string(labelCount) + " unique labels.");
    line("This includes the text value <blank> and the numeric value <NA>.");
    line("");
    line("");
    line("Numeric Value Map");
    line(rule);
    std::string counts = std::to_string(numeric - intervals) + " values";
    if (intervals > 0) counts += " and " + std::to_string(intervals) + " interval" + (intervals > 1 ? "s" : "");
    line(counts + " are mapped into " + std::to_string(numericLabels) + " unique labels.");
    // An interval stands for many values, so a single one makes the map many-to-one. Without
    // intervals there must be as many labels as numbers: if 1 and 2 are both labelled Low, they
    // make three numbers with NA but only two labels.
    line(std::string("Numeric Value to Label map is ") + (intervals == 0 && numeric == numericLabels ? "one" : "many") +
         "-to-one.");
    line("");
    line("");
    line("Text Value Map");
    line(rule);
    line(std::to_string(entryCount - 1) + " values are mapped into " + std::to_string(textLabels) +
         " unique labels.");
    line(std::string("Text Value to Label map is ") + (entryCount == textLabels + 1 ? "one" : "many") + "-to-one.");
    return text;
}

// Goes by the name a series holds and not by its pointer, so a series that is not attached is
// listed too. It reads CurrentObjectList and not the local list. A break by the user leaves both
// lists with what was found so far.
void ValMap::ListUsingSeries(std::vector<series*>& numeric, std::vector<series*>& alpha) {
    numeric.clear();
    alpha.clear();
    objectList* objects = CurrentObjectList();
    if (!objects || !HasName()) return;
    for (int i = 0; i < objects->Count(); ++i) {
        // A page of many objects stays responsive (a break shows as error 1).
        if (i > 0 && i % 1000 == 0 && PumpMessages()) return;
        object* member = objects->At(i);
        if (!member || !member->IsSeries()) continue;
        auto* user = dynamic_cast<series*>(member);
        if (!user || std::strcmp(user->ValueMapName().c_str(), GetNameChars()) != 0) continue;
        (user->IsTextValued() ? alpha : numeric).push_back(user);
    }
}

// Bit 1 stands for a numeric series that uses the map and bit 2 for an alpha one; at 3 the walk
// ends, as nothing can be added. A listed series that names another map adds no bit.
int ValMap::UsageKinds(const std::vector<series*>& list) {
    int bits = 0;
    for (series* user : list) {
        if (!user || std::strcmp(user->ValueMapName().c_str(), GetNameChars()) != 0) continue;
        bits |= user->IsTextValued() ? 2 : 1;
        if (bits == 3) break;
    }
    return bits;
}

// The blank entry is passed over while its label is empty. Once it has a label the answer is
// false, as it is for an interval or any other text.
bool ValMap::HasOnlySingleValues() const {
    for (const ValLabel& e : entries_) {
        if (e.kind == kValSingle) continue;
        if (e.kind == kValText && e.valueText.IsEmpty() && e.label.IsEmpty()) continue;
        return false;
    }
    return true;
}

// Tests entries of kind kValSingle and no others; the missing value is passed over while it is
// labelled NA.
bool ValMap::HasNoNumericValues() const {
    for (int i = 0; i < Count(); ++i)
        if (entries_[static_cast<size_t>(i)].kind == kValSingle && !IsTextNAEntry(i)) return false;
    return true;
}

bool ValMap::IsTextNAEntry(int index) const {
    if (index < 0 || index >= Count()) return false;
    const ValLabel& e = entries_[static_cast<size_t>(index)];
    // Bounds without a number: the no-value sentinel, or NA as the built-in
    // missing-value entry holds.
    auto noValue = [](double x) { return IsMissing(x) || DoubleBits(x) == DoubleBits(kValNoValue); };
    // With another label the missing value no longer passes, and HasNoNumericValues then counts it
    // as a number.
    return e.kind == kValSingle && noValue(e.low) && noValue(e.high) && e.label.EqualsChars("NA");
}
