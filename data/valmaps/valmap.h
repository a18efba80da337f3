// ValMap, the value map: a named object of a page that gives labels to
// values. A numeric value, a numeric interval or a text is mapped to a label;
// series name a map and show their values through it, the formula functions
// @MAP, @UNMAP and @UNMAPTXT look values up through it, and a label can be
// turned back into its value.
//
// Entries 0 and 1 always exist: the blank text (empty label, empty value
// text) and the missing value (label "NA"). User entries follow from index 2
// on. Two orders of the user entries are kept up to date by Reindex after
// every change: by numeric value (intervals, then texts) for Lookup, and by
// value text for LookupText.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/text/vstring.h"

class series;
class TextObject;

// The kinds of an entry. Bit 1 (2) of a numeric kind marks an open upper
// bound and bit 2 (4) an open lower bound; bit 7 (128) marks an entry that
// takes no part in numeric lookups: a text value, or a numeric entry that
// overlaps another (kept, shown quoted, used as a text value only).
enum ValLabelKind {
    kValClosed = 1,       // [low, high]
    kValClosedOpen = 2,   // [low, high)
    kValOpenClosed = 4,   // (low, high]
    kValOpen = 6,         // (low, high)
    kValSingle = 8,       // low (= high)
    kValText = 128,       // the value text itself is the key
};

// The bounds of text entries, and plus and minus infinity in the bounds.
inline constexpr double kValNoValue = std::bit_cast<double>(0x2B66FA286BC9DFF2ULL);  // 1.31313131e-99
inline constexpr double kValInfinity = std::bit_cast<double>(0x73DD584762B58B50ULL);  // 1.3131313e250

// One entry of a map.
struct ValLabel {
    vstring label;
    vstring valueText;  // the value as the user wrote it
    double low = kValNoValue;
    double high = kValNoValue;
    int kind = kValText;

    bool IsNumeric() const { return (kind & kValText) == 0; }
    // Whether a bound of one entry lies inside the other's interval, each
    // end tested as open or closed (a single value as a closed interval). A
    // bound open in its own entry is first moved inward by |x| 1e-13 (and
    // 1e-200 more at 0), so touching half-open intervals do not overlap.
    // Entries with bit 7 never overlap.
    bool Overlaps(const ValLabel& other) const;
};

// "INF" and "+INF" give +kValInfinity, "-INF" -kValInfinity (true); "NA"
// and any text that is no number give kValNoValue (false); a number gives
// itself (true). The text is taken as it is (callers trim it).
bool ParseValueText(const char* text, double* value);
// The bounds and kind that a value written by the user stands for: a number
// (or an infinity) is a single value; "[a,b]", "[a,b)", "(a,b]" and "(a,b)"
// are intervals (bounds in descending order are exchanged with their
// brackets, infinite bounds are open, equal closed bounds are a single
// value); anything else is a text value. Trimmed and upper-cased first.
void ParseValueSpec(const char* text, double* low, double* high, int* kind);

// The keyword table of value map views and procedures.
enum ValMapCode {
    kValMapViewSheet = 0,
    kValMapViewStats = 1,
    kValMapViewSort = 2,
    kValMapViewUsage = 3,
    kValMapProcAppend = 201,
};

class ValMap : public nobject {
public:
    // An empty map holding the two built-in entries; marked modified.
    ValMap();
    // Detaches the map from the series of the current page that point at it.
    ~ValMap() override;
    ValMap(const ValMap&) = delete;
    ValMap& operator=(const ValMap&) = delete;

    // --- object interface --------------------------------------------------------
    int GetTypeCode() const override { return kTypeValmap; }
    int GetValueTypeCode() const override { return 16; }
    // The base rename, then RebindSeries.
    int Rename(const char* name, int check, int state) override;
    const ObjectClassInfo* GetClassInfo() const override;
    int GetViewMenuIndex() const override { return 95; }
    int GetProcMenuIndex() const override { return 96; }
    // A new map with copies of all entries, stored under the name when one
    // is given (the caller owns an unnamed copy).
    nobject* Copy(const vstring& nameCommand) override;
    // 1 the summary text; 0 the editing table and 3 the usage table come
    // from the output layer (TableViewAccess); 2, the sort dialog, sorts
    // when it is answered. A negative code is the view shown last.
    viewObject* MakeView(int viewCode, int flag) override;
    // 201 APPEND (ADD): the pairs of the arguments, replacing labels with
    // the option "R"; then the editing table. Other codes: the common ones.
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    void InvalidateDependents() override;

    // --- entries -------------------------------------------------------------------
    int Count() const { return static_cast<int>(entries_.size()); }
    const ValLabel& Entry(int index) const { return entries_[static_cast<size_t>(index)]; }
    // Removes every entry, the built-in ones included (the record reader
    // refills them in stored order).
    void RemoveAllEntries();
    // Appends an entry as it stands (no overlap test, no re-index).
    void AddEntry(const ValLabel& entry);

    // --- lookups: never raise errors --------------------------------------------------
    // The entry of a number: 1 for a missing value, else a binary search over
    // the numeric order; -1 when no entry holds it. position (may be null)
    // gets where the search ended in the numeric order.
    int Lookup(double value, int* position = nullptr) const;
    // The entry whose value text equals the trimmed text without regard to
    // Windows-1252 case (the exact entry preferred among those that differ
    // only in case): 0 for an empty text, -1 when none. Texts that differ in
    // anything but case (accents, ligatures) are different keys.
    int LookupText(const char* text) const;
    int FindText(const char* text) const { return LookupText(text); }
    // The first entry whose value text equals the text exactly, or -1.
    int FindValueText(const char* text) const;
    // The only entry whose label equals the label exactly; with numericOnly
    // plain text entries (kind exactly 128) are not counted. -1 when there
    // is none or more than one.
    int FindUniqueLabel(const char* label, bool numericOnly) const;
    // The value text of the unique entry of the label; false with an empty
    // text when there is none.
    bool LabelToText(const char* label, vstring& text) const;
    bool TextToText(const char* label, vstring& text) const { return LabelToText(label, text); }
    // The value of the unique non-text entry of the label when it is a single
    // value; false with NA otherwise.
    bool LabelToNumber(const char* label, double* value) const;
    bool TextToValue(const char* label, double* value) const { return LabelToNumber(label, value); }

    // --- changes ---------------------------------------------------------------------
    // Rebuilds both orders (nothing while an error is pending).
    void Reindex();
    // APPEND: value and label words in pairs, one pair of enclosing double
    // quotes removed from each. A new value text becomes an entry (a numeric
    // entry that overlaps a user entry is kept as an overlapping one); an
    // existing one gets the new label with replace, else error 874. A value
    // without label is error 875. The pairs before a failing one stay.
    // Unless noReindex, re-indexes and recalculates the dependents.
    void Append(const char* text, bool replace, bool noReindex);
    // Gives every distinct non-empty text of the series its own code, in
    // alphabetical order (the user's collation, texts that collate alike by
    // their bytes) or in order of first appearance: codes from 1 when there
    // are more than two
    // texts, else from 0; each an entry of a single value labelled with its
    // text. Interactively a series of more than threshold distinct texts
    // asks first; a No gives false with no entries and no error. Error 1740
    // for a page without observations or a series without texts.
    bool MakeFromAlpha(series& texts, bool alphabetical, int threshold);
    // Sorts the user entries in place: 0 by the numeric order, 1 by value
    // text, 2 by label and then value text; then re-indexes.
    void SortEntries(int order);
    // Attaches every series of the current page that names this map and
    // detaches those that point at it but name another.
    void RebindSeries();
    // After a change of the entries: the map's dependents are recalculated,
    // and every series of the current page that shows its values through
    // the map is marked modified (so formulas over it recompute and its
    // window is out of date) and its window refreshed. The error pending
    // before is put back afterwards.
    void RecalculateUsers();

    // --- summaries ---------------------------------------------------------------------
    // The "STATS" view: a new text object owned by the caller.
    TextObject* MakeSummaryText();
    // The series of the current page that name this map exactly, numeric
    // and alpha apart, in page order; a user break (error 1) ends the scan.
    void ListUsingSeries(std::vector<series*>& numeric, std::vector<series*>& alpha);
    // Bit 0: a numeric series of the list names the map; bit 1: an alpha one.
    int UsageKinds(const std::vector<series*>& list);
    // For the export of value labels: every entry a single value or an empty
    // text entry; every single value without a number (label "NA"); the
    // entry is such a text NA entry.
    bool HasOnlySingleValues() const;
    bool HasNoNumericValues() const;
    bool IsTextNAEntry(int index) const;

    // The order the entries were last sorted by (not stored).
    int sortOrder = 0;

private:
    // Rebuilds the table of single values from the numeric order.
    void IndexSingleValues();
    // The binary search over the numeric order.
    int SearchNumericOrder(double value, int* position) const;

    std::vector<ValLabel> entries_;
    std::vector<int> numericOrder_;  // user entries by numeric comparison
    std::vector<int> textOrder_;     // user entries by value text

    // A hash table (open addressing, a power of two of slots) of the single
    // values of the numeric order, built with it, so that a lookup of a
    // number costs one probe rather than a search. It answers only while
    // the numeric order is strictly separated (every numeric entry holds
    // values no other holds, in ascending order): then the entry holding a
    // value is the one the search would find. A value absent from it is
    // searched for when the map also has intervals.
    struct SingleValueSlot {
        uint64_t key = 0;  // the value's bits, -0 as +0
        int index = -1;    // the entry, -1 for a free slot
    };
    std::vector<SingleValueSlot> singleValues_;
    uint64_t singleValueMask_ = 0;
    // When the single values are whole numbers close together (the codes
    // of categories), the entry of each by its distance from the least
    // (-1 between them), which needs no hash at all; empty otherwise.
    std::vector<int> denseSingles_;
    double denseLeast_ = 0;
    bool singlesAnswer_ = false;  // the table may answer lookups
    bool onlySingles_ = false;    // and a value absent from it has no entry
};
