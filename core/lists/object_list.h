// Object lists: PtrList<object>, the list of objects that may own them, and
// objectList, which never does and may be kept sorted by the object-name
// collation for binary search; with the name texts, selections, sorting by
// an attribute and free names built on them.
#pragma once

#include "core/lists/ptr_list.h"

class object;
class nobject;
class command;
class ObjectFilter;
class vstring;

// The object-name collation: character by character up to the first
// difference, whose difference is the result; when one of the two differing
// characters lies strictly between "Z" and "a", the other is lowered first.
// So "_" sorts after the digits and "$" and before the letters (A$ < A_ < AB).
int CompareObjectNames(const char* a, const char* b);

// The target of an alias (type 25; the first word of its class data), null
// when there is none.
object* AliasTarget(object* alias);

template <>
class PtrList<object> : public PtrList<void> {
public:
    // A list made to own its elements deletes them through their virtual
    // destructors when they leave it and when it is destroyed.
    explicit PtrList(int capacity = 10, bool owns = false);
    ~PtrList() override;

    // A large sorted list takes a name that belongs well inside it into a
    // side tree instead of moving the slots after its place, so that making
    // 10^5 series one by one is not quadratic. Lookups by name and by object
    // search both; the tree is merged into the slots, in one pass, before
    // anything reads the list by position. Count covers both.
    int Count() const { return count_ + pendingCount_; }
    object* At(int index) const {
        if (pendingCount_) Settle();
        return static_cast<object*>(PtrList<void>::At(index));
    }
    void** Slots() const {
        if (pendingCount_) Settle();
        return PtrList<void>::Slots();
    }
    int Capacity() const {
        if (pendingCount_) Settle();
        return PtrList<void>::Capacity();
    }
    int Grow() {
        if (pendingCount_) Settle();
        return PtrList<void>::Grow();
    }
    int Add(void* p) {
        if (pendingCount_) Settle();
        return PtrList<void>::Add(p);
    }
    int SetCount(int n) {
        if (pendingCount_) Settle();
        return PtrList<void>::SetCount(n);
    }
    void FreeAll() {
        if (pendingCount_) Settle();
        PtrList<void>::FreeAll();
    }
    void Clear() {
        if (pendingCount_) Settle();
        PtrList<void>::Clear();
    }
    void DeleteObjects() {
        if (pendingCount_) Settle();
        PtrList<void>::DeleteObjects();
    }
    void Truncate(int start) {
        if (pendingCount_) Settle();
        PtrList<void>::Truncate(start);
    }
    // Merges the names held aside into the slots (nothing when none are).
    void Settle() const;

    int IsObjectList() const override { return 1; }
    virtual bool IsSorted() const { return false; }

    // --- adding ------------------------------------------------------------------
    // 0 with an error pending or a null object. An object already listed
    // (same pointer) gives 1 unless duplicates are allowed. A sorted list
    // inserts at its place and refuses an equal name (error 8 with the name,
    // 0); an unsorted one appends. Adding a listed object (state byte set)
    // to the current page's object list marks the page modified. 1 when added.
    int AddObject(object* element, bool allowDuplicate = false);
    // Inserts before the element at the position (-1, count and count + 1
    // append); 0 for a sorted list or a position outside -1 to count + 1.
    int InsertAt(object* element, int position, bool allowDuplicate = false);
    // Adds the object of that name in the source (following an alias), or,
    // for a wildcard pattern, every matching object of the source, skipping
    // those already here.
    int AddMatching(PtrList<object>& source, const char* pattern);

    // --- finding -------------------------------------------------------------------
    // Binary search of a sorted list by name: the slot, or null.
    object** FindSorted(const char* name) const;
    // The slot of the element of that name (sorted: binary search; else the
    // first equal name). A nonzero type code must match the element's code
    // (an alias counts as its target's; 36 accepts every code above 36; 12
    // accepts series and groups). Null when absent, with error 6 and the
    // name when report is set.
    object** FindByName(const char* name, int typeCode = 0, bool report = false) const;
    // FindByName, an alias replaced by its target.
    object* Lookup(const char* name, int typeCode = 0, bool report = false) const;
    // By pointer; null when absent, with error 6 "Object" when report is set.
    object** FindObject(object* element, bool report = false) const;
    int IndexOf(object* element, bool report = false) const;
    // The element at the position, counting only elements whose state byte
    // is set when listedOnly is; null outside, with error 6 "Object" when
    // report is set.
    object* ObjectAt(int position, bool listedOnly = false, bool report = false) const;
    int IndexAmongListed(object* element) const;
    // The count when both are 0; else the elements of that code (any for 0)
    // and, with the flag, whose state byte is set.
    int CountOfType(int typeCode, bool listedOnly) const;
    int CountFlagged() const;

    // --- removing ------------------------------------------------------------------
    // Takes the element of the slot out keeping the others' order (deleting
    // it when the list owns it); the current page's object list marks the
    // page modified for a listed element.
    void RemoveAtSlot(object** slot);
    int RemoveObject(object* element, bool report = false);
    int RemoveByName(const char* name, int typeCode = 0, bool report = false);
    // Removes and deletes the element of that name (handing a named object
    // to the program executor while a call is active); a protected object
    // gives error 11. 1 when deleted.
    int DeleteByName(const char* name, int typeCode = 0, bool report = false);
    // Deletes every element from the last (named objects first forgotten by
    // the program and their windows destroyed; aliases unnamed), then the
    // list itself, which must have been made with new.
    void DeleteAll();
    // Keeps only the elements that are also in the other list.
    void KeepCommon(const PtrList<object>& other);
    // Keeps the first occurrence of every element.
    void RemoveDuplicates();
    void RemoveAt(int index) override;

    // --- name texts (temporaries) --------------------------------------------
    // The names, each followed by a blank; "C" and "RESID" only when asked.
    vstring& ListNames(bool seriesOnly, bool includeCAndResid) const;
    vstring& ListSeriesNames(int atMost, bool includeCAndResid, bool includeAlpha) const;
    vstring& ListNamesOfType(int typeCode, int atMost, bool includeCAndResid) const;
    // One line per element: name, tab, short type name, tab, list text, CR LF.
    vstring& ListAsText() const;

    // --- selection and sorting -------------------------------------------------
    // For each word of the command, adds the current page's objects that
    // match it (of the type, any for 0); a word that adds nothing sets
    // error 6 with the word when report is set. An error ends the reading.
    int SelectFromCommand(command& words, int typeCode, bool allowDuplicate, bool report);
    // Sets selectionFlags[i] for the listed elements that the filter accepts
    // by one step of the pattern selection (vstring::CombinePatternMatch).
    void SelectObjects(int* selectionFlags, const vstring& include, const vstring& exclude,
                       const ObjectFilter& filter, int mode) const;
    // Writes into order the positions sorted by the element's info text
    // (lower case, at most width characters; a negative width measures the
    // longest), a stable sort by bytes; the two options are not read. 1 when
    // sorted; 0 with the identity order otherwise.
    int SortByInfo(int* order, int infoCode, int optionOne, int optionTwo, int width) const;

    // --- free names ------------------------------------------------------------
    // The first base + number (two digits at least) from the counter (1 when
    // none) that names no element; the base is upper-cased in place, "VAR"
    // when empty; an alias whose target is gone counts as free. The counter
    // gets the number used.
    vstring& MakeUniqueName(vstring& base, int* counter = nullptr) const;
    // The base followed by the largest number that ends a name beginning
    // with the base (or the counter's start value).
    vstring& HighestNumberedName(vstring& base, int* counter, bool keepCase) const;

protected:
    // Where a name would be inserted in a sorted list (-1 when equal found).
    int InsertionPoint(const char* name, int* equalIndex) const;
    void InsertSlot(object* element, int position);
    bool IsCurrentPageObjectList() const;
    void StampPageFor(object* element) const;

private:
    struct PendingNames;
    // The slot of the element of that name among those held aside, or null.
    object** FindPending(const char* name) const;
    void AddPending(object* element);
    // Takes the element of a slot held aside out of the tree: false when
    // the slot is not one of them.
    bool RemovePending(object** slot);

    mutable PendingNames* pending_ = nullptr;
    mutable int pendingCount_ = 0;
};

// A list that never owns its elements and may be kept sorted by name.
class objectList : public PtrList<object> {
public:
    explicit objectList(int capacity = 10, bool sorted = false) : PtrList<object>(capacity, false), sorted_(sorted) {}
    bool IsSorted() const override { return sorted_ != 0; }
    void SetSorted(bool sorted) {
        Settle();
        sorted_ = sorted ? 1 : 0;
    }

private:
    int sorted_;
};
