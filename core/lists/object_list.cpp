// Object lists: collation, adding, finding, removing, name texts, selection,
// sorting and free names.
#include "core/lists/object_list.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <set>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_filter.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/name_patterns.h"
#include "core/text/program_executor_access.h"
#include "core/text/temp_strings.h"
#include "core/text/text_builder.h"

namespace {

// Name texts stop before a name that would not fit with this much to spare.
constexpr int kListingSpare = 128;

// A sorted insertion that would move more slots than this goes to the side
// tree instead; a list smaller than this never uses one.
constexpr int kDirectMoveSlots = 512;

// The cast must come before the delete: deleting through a void pointer is undefined, and the base
// list only knows its elements as void pointers.
void DeleteAsObject(void* element) { delete static_cast<object*>(element); }

bool IsCOrResid(const char* name) { return std::strcmp(name, "C") == 0 || std::strcmp(name, "RESID") == 0; }

// The type an element counts as in searches: an alias counts as its target.
int EffectiveTypeCode(object* element) {
    if (element->GetTypeCode() != kTypeAlias) return element->GetTypeCode();
    // An alias without a target yields -1, which FindByName treats as fitting no type, so such an
    // alias is found only by searches that ask for type 0.
    object* target = AliasTarget(element);
    return target ? target->GetTypeCode() : -1;
}

// The match runs one way: a wanted 36 takes an actual 40, but a wanted 40 does not take an actual
// 36.
bool TypeFits(int wanted, int actual) {
    if (wanted == 0 || wanted == actual) return true;
    if (wanted == kTypeAnyMatrix && actual > kTypeAnyMatrix) return true;
    return wanted == kTypePool && (actual == kTypeSeries || actual == kTypeGroup);
}

// The builder is a local of the calling method, so its text goes into a temporary string whose
// reference can still be returned afterwards.
vstring& Finish(TextBuilder& builder) {
    vstring& text = NextTempString();
    text.AssignFromBuilder(builder);
    return text;
}

// Appends a name and a blank unless the listing has run out of room.
bool AppendName(TextBuilder& builder, const char* name) {
    // The blank is not counted here; it comes out of the spare. A refusal leaves the builder
    // untouched, so the text ends with a whole name and its blank. The callers stop at the first
    // refusal, even if a later, shorter name would fit.
    long long length = static_cast<long long>(std::strlen(name));
    if (builder.Length() + length + kListingSpare > kScratchMaximumSize) return false;
    builder.AppendChars(name);
    builder.AppendChar(' ');
    return true;
}

}  // namespace

// A null name compares as an empty one, and the INT_MAX limit lets the whole names take part.
int CompareObjectNames(const char* a, const char* b) { return CompareObjectNamesN(a ? a : "", b ? b : "", INT_MAX); }

object* AliasTarget(object* alias) {
    // The IsBufferObject test guards the cast below. Only one step is followed: a target that is
    // itself an alias is returned as it stands.
    if (!alias || alias->GetTypeCode() != kTypeAlias || !alias->IsBufferObject()) return nullptr;
    void* data = static_cast<bufferObject*>(alias)->ClassData();
    return data ? *static_cast<object**>(data) : nullptr;
}

// The names held aside, in the list's own collation.
struct PtrList<object>::PendingNames {
    // The mixed overloads let the tree be searched with a plain name, without making an object for
    // it. Since the order is read from the elements' names each time, an element must not be
    // renamed while it is in the tree.
    struct Order {
        using is_transparent = void;
        bool operator()(object* a, object* b) const { return CompareObjectNames(a->GetNameChars(), b->GetNameChars()) < 0; }
        bool operator()(const char* a, object* b) const { return CompareObjectNames(a, b->GetNameChars()) < 0; }
        bool operator()(object* a, const char* b) const { return CompareObjectNames(a->GetNameChars(), b) < 0; }
    };
    // The nodes of a std::set stay where they are when others come or go, so a slot from
    // FindPending holds until its own element is erased or the tree is merged.
    std::set<object*, Order> names;
};

PtrList<object>::PtrList(int capacity, bool owns) : PtrList<void>(0, capacity, owns, &DeleteAsObject) {}

PtrList<object>::~PtrList() {
    // Owned elements held aside go with the others, from the base's FreeAll.
    if (pendingCount_ && OwnsElements()) Settle();
    // In a list that does not own its elements, only the tree's pointers go here; the objects
    // themselves live on.
    delete pending_;
}

object** PtrList<object>::FindPending(const char* name) const {
    // The count is tested first because the tree is not created until the first AddPending, and
    // pending_ is null until then.
    if (!pendingCount_) return nullptr;
    auto found = pending_->names.find(name);
    // The tree's keys are the elements themselves; a slot handed out is
    // read, never written through, so the order cannot be broken by it.
    return found == pending_->names.end() ? nullptr : const_cast<object**>(&*found);
}

void PtrList<object>::AddPending(object* element) {
    if (!pending_) pending_ = new PendingNames;
    pending_->names.insert(element);
    // The count is read back from the tree, not incremented, since a set drops an element whose
    // name it already holds.
    pendingCount_ = static_cast<int>(pending_->names.size());
}

bool PtrList<object>::RemovePending(object** slot) {
    if (!pendingCount_ || !*slot) return false;
    auto found = pending_->names.find((*slot)->GetNameChars());
    // The name leads to the one possible node, and the address then tells whether the caller's
    // slot is that node or a place in the slot array.
    if (found == pending_->names.end() || &*found != slot) return false;
    // The slot points into the node about to be erased, so the element is copied out first and
    // *slot must not be read after the erase.
    object* element = *found;
    pending_->names.erase(found);
    pendingCount_ = static_cast<int>(pending_->names.size());
    // The element is destroyed last: the search above reads its name, and by now neither the tree
    // nor the count includes it.
    if (OwnsElements()) DestroyElement(element);
    return true;
}

void PtrList<object>::Settle() const {
    if (!pendingCount_) return;
    // Merging changes where elements are kept, not which ones the list holds, so const readers may
    // trigger it; the cast is needed to grow the block and set count_.
    auto* self = const_cast<PtrList<object>*>(this);
    const int kept = count_, added = pendingCount_;
    if (!self->EnsureCapacity(kept + added)) return;  // error 4; the tree stays
    // Both runs are sorted and hold no equal names: one merge from the back
    // puts every element at its place, each slot moved once.
    void** slots = self->Data();
    // With A C E in the slots and B D aside, E moves to 4, D goes to 3, C moves to 2, B goes to 1,
    // and A is never touched.
    auto next = pending_->names.rbegin();
    int from = kept - 1;
    // The loop ends with the tree, since the slots still unread are then already in place. The gap
    // between to and from equals the number of names left in the tree, so no unread slot is
    // overwritten.
    for (int to = kept + added - 1; next != pending_->names.rend(); --to) {
        if (from >= 0 &&
            CompareObjectNames(static_cast<object*>(slots[from])->GetNameChars(), (*next)->GetNameChars()) > 0)
            slots[to] = slots[from--];
        else
            slots[to] = *next++;
    }
    self->count_ = kept + added;
    pending_->names.clear();
    pendingCount_ = 0;
}

bool PtrList<object>::IsCurrentPageObjectList() const {
    return CurrentObjectList() == static_cast<const PtrList<object>*>(this);
}

void PtrList<object>::StampPageFor(object* element) const {
    // Only elements with the state byte set count as a change to the page, and a list other than
    // the current page's own marks nothing.
    if (!element->GetStateByte() || !IsCurrentPageObjectList()) return;
    if (viewObject* page = GetCurrentPage()) page->MarkModified();
}

// When the name is present, both the result and equalIndex give its index; otherwise equalIndex is
// -1 and the result is where the name belongs. Neither says anything about the names held aside,
// so callers ask FindPending as well.
int PtrList<object>::InsertionPoint(const char* name, int* equalIndex) const {
    // Only the slots: the names held aside are searched apart.
    auto slotAt = [this](int index) { return static_cast<object*>(PtrList<void>::At(index)); };
    // Both bounds are exclusive: names at low or before sort before the wanted one, names at high
    // or after sort behind it. The starting values -1 and count_ lie just outside the slots and
    // are never read.
    int low = -1, high = count_;
    *equalIndex = -1;
    // A name after the last goes at the end, found with one comparison:
    // objects made in their names' order (the columns of a file) do not
    // search the list for each.
    // The last name itself is found with the same comparison: a file's
    // objects are looked up right after they are added, in that order.
    if (high > 0) {
        const int order = CompareObjectNames(name, slotAt(high - 1)->GetNameChars());
        if (order > 0) return high;
        if (order == 0) {
            *equalIndex = high - 1;
            return high - 1;
        }
    }
    // For D among A C E G, the test against G fails to settle it; then middle 1 (C) sets low to 1,
    // middle 2 (E) sets high to 2, and 2 is returned, the place before E.
    while (high - low > 1) {
        int middle = (low + high) / 2;
        int order = CompareObjectNames(name, slotAt(middle)->GetNameChars());
        if (order == 0) {
            *equalIndex = middle;
            return middle;
        }
        if (order < 0) high = middle;
        else low = middle;
    }
    return high;
}

void PtrList<object>::InsertSlot(object* element, int position) {
    // The base's Grow is called on purpose: this class's own would merge the tree first and make
    // the position wrong.
    if (!PtrList<void>::Grow()) return;
    void** slots = PtrList<void>::Slots();
    // Grow has already counted the new slot, hence the -1: with five elements and position 2,
    // count_ is now 6 and three pointers move up. The ranges overlap, so memmove is required.
    std::memmove(slots + position + 1, slots + position, (count_ - 1 - position) * sizeof(void*));
    slots[position] = element;
}

int PtrList<object>::AddObject(object* element, bool allowDuplicate) {
    if (ErrorPending() || !element) return 0;
    const char* name = element->GetNameChars();
    // A sorted list holds an element at its name's place, so one search
    // answers both whether it is listed and whether its name is taken.
    const bool byName = IsSorted() && name && *name;
    // An unsorted list or an element without a name has no place to look it up by, so it is
    // searched by pointer here.
    if (!byName && !allowDuplicate && FindObject(element)) return 1;
    if (IsSorted()) {
        int equal;
        int position = InsertionPoint(name, &equal);
        // An equal name can stand in the slots or in the tree, so both are asked before anything
        // is inserted.
        object** held = equal >= 0 ? reinterpret_cast<object**>(PtrList<void>::Slots()) + equal : FindPending(name);
        if (held && byName && !allowDuplicate && *held == element) return 1;
        // This holds even when duplicates are allowed: a sorted list never takes a second equal
        // name, which the merge in Settle and the binary search rely on.
        if (held) {
            SetErrorWithChars(kErrorExists, name, "");
            return 0;
        }
        // With 1000 slots, position 100 would move 900 and goes to the tree, while position 600
        // moves 400 and is inserted directly. The tree may already hold names in the second case;
        // position counts slots only, so it stays right.
        if (count_ - position > kDirectMoveSlots) {
            AddPending(element);
            // Merged once the tree holds as many as the slots: each merge
            // moves every slot once, paid for by as many insertions.
            if (pendingCount_ >= count_) Settle();
        } else {
            InsertSlot(element, position);
        }
    } else {
        Add(element);
    }
    // InsertSlot and Settle return nothing, so a refused allocation shows only as a pending error.
    if (ErrorPending()) return 0;
    StampPageFor(element);
    return 1;
}

int PtrList<object>::InsertAt(object* element, int position, bool allowDuplicate) {
    if (ErrorPending() || !element) return 0;
    // An element already listed stays where it is; it is not moved to the requested position.
    if (!allowDuplicate && FindObject(element)) return 1;
    if (IsSorted() || position < -1 || position > Count() + 1) return 0;
    // Duplicates were dealt with above, so AddObject is told to allow them and does not search
    // again.
    if (position == -1 || position >= Count()) return AddObject(element, true);
    InsertSlot(element, position);
    if (ErrorPending()) return 0;
    StampPageFor(element);
    return 1;
}

int PtrList<object>::AddMatching(PtrList<object>& source, const char* pattern) {
    vstring text(pattern);
    if (!text.HasWildcards()) {
        // Lookup replaces an alias by its target, so the target is what gets added. In the
        // wildcard branch below, a matching alias is added itself.
        object* found = source.Lookup(pattern);
        if (found && !FindObject(found)) return AddObject(found);
        // An object already here counts as success, a name absent from the source gives 0 without
        // an error.
        return found != nullptr;
    }
    for (int index = 0; index < source.Count() && !ErrorPending(); ++index) {
        object* candidate = source.At(index);
        if (WildcardMatch(candidate->GetNameChars(), pattern, true) && !FindObject(candidate)) AddObject(candidate);
    }
    // A pattern that matches nothing still gives 1; only a pending error makes this 0.
    return !ErrorPending();
}

object** PtrList<object>::FindSorted(const char* name) const {
    int equal;
    InsertionPoint(name, &equal);
    if (equal >= 0) return reinterpret_cast<object**>(PtrList<void>::Slots()) + equal;
    return FindPending(name);
}

object** PtrList<object>::FindByName(const char* name, int typeCode, bool report) const {
    object** slot = nullptr;
    if (IsSorted()) {
        slot = FindSorted(name);
    } else {
        for (int index = 0; index < Count(); ++index) {
            // An unsorted list may contain null slots, which are passed over.
            if (At(index) && CompareObjectNames(name, At(index)->GetNameChars()) == 0) {
                slot = reinterpret_cast<object**>(Slots()) + index;
                break;
            }
        }
    }
    // The type is checked only after the name has chosen the slot: in an unsorted list with two
    // equal names, a first one of the wrong type ends the search, and the second is not tried.
    if (slot && typeCode != 0) {
        int actual = ErrorPending() ? -1 : EffectiveTypeCode(*slot);
        if (actual < 0 || !TypeFits(typeCode, actual)) slot = nullptr;
    }
    // An error already pending is kept, not replaced by this one.
    if (!slot && report && !ErrorPending()) SetErrorWithChars(kErrorNotDefined, name, "");
    return slot;
}

object* PtrList<object>::Lookup(const char* name, int typeCode, bool report) const {
    object** slot = FindByName(name, typeCode, report);
    if (!slot) return nullptr;
    // FindByName has already judged the alias by its target's type. With type 0, an alias without
    // a target passes that search and gives null here, without an error.
    if ((*slot)->GetTypeCode() == kTypeAlias) return ErrorPending() ? nullptr : AliasTarget(*slot);
    return *slot;
}

object** PtrList<object>::FindObject(object* element, bool report) const {
    object** found = nullptr;
    const char* name = element ? element->GetNameChars() : nullptr;
    if (IsSorted() && name && *name) {
        // A sorted list keeps each element at its name's place (a rename
        // takes the element out first), so the place answers at once: a
        // page of 10^5 series does not search them all for each new one.
        int equal;
        InsertionPoint(name, &equal);
        object** slots = reinterpret_cast<object**>(PtrList<void>::Slots());
        // Finding the name is not enough: a different object of the same name does not count as
        // this one.
        if (equal >= 0 && slots[equal] == element) found = slots + equal;
        if (equal < 0) {
            object** aside = FindPending(name);
            if (aside && *aside == element) found = aside;
        }
        // The sanitizer build's tests hold every answer to the full search.
#if OSTREL_SANITIZE
        for (int index = 0; index < count_; ++index)
            assert((slots[index] == element) == (found == slots + index) &&
                   "an element of a sorted list lies away from its name's place");
#endif
    } else {
        // The first occurrence wins. A null element can be searched for here too and finds the
        // first null slot.
        for (int index = 0; index < Count() && !found; ++index)
            if (At(index) == element) found = reinterpret_cast<object**>(Slots()) + index;
    }
    if (!found && report && !ErrorPending()) SetErrorWithChars(kErrorNotDefined, "Object", "");
    return found;
}

int PtrList<object>::IndexOf(object* element, bool report) const {
    Settle();  // an index counts the names held aside at their places
    // After the merge the slot lies in the slot array and not in a tree node, which the
    // subtraction below depends on.
    object** slot = FindObject(element, report);
    return slot ? static_cast<int>(slot - reinterpret_cast<object**>(Slots())) : -1;
}

object* PtrList<object>::ObjectAt(int position, bool listedOnly, bool report) const {
    if (position >= 0) {
        if (!listedOnly) {
            if (position < Count()) return At(position);
        } else {
            for (int index = 0, seen = 0; index < Count(); ++index) {
                if (!At(index)->GetStateByte()) continue;
                // With state bytes 1, 0, 1 and position 1, index 0 raises seen to 1, index 1 is
                // skipped, and index 2 is returned.
                if (seen++ == position) return At(index);
            }
        }
    }
    if (report && !ErrorPending()) SetErrorWithChars(kErrorNotDefined, "Object", "");
    return nullptr;
}

// The inverse of ObjectAt with listedOnly set: an element whose state byte is clear gives -1 even
// though the list holds it.
int PtrList<object>::IndexAmongListed(object* element) const {
    for (int index = 0, seen = 0; index < Count(); ++index) {
        if (!At(index)->GetStateByte()) continue;
        if (At(index) == element) return seen;
        ++seen;
    }
    return -1;
}

int PtrList<object>::CountOfType(int typeCode, bool listedOnly) const {
    if (typeCode == 0 && !listedOnly) return Count();
    int count = 0;
    for (int index = 0; index < Count(); ++index) {
        object* element = At(index);
        // The element's own code is compared, so an alias counts as an alias here and not as its
        // target, unlike in FindByName.
        if (typeCode != 0 && element->GetTypeCode() != typeCode) continue;
        if (listedOnly && !element->GetStateByte()) continue;
        ++count;
    }
    return count;
}

int PtrList<object>::CountFlagged() const { return CountOfType(0, true); }

void PtrList<object>::RemoveAt(int index) {
    // The index counts the names held aside at their places, so they must be merged before it is
    // checked or used.
    Settle();
    if (index < 0 || index >= Count()) {
        SetError(kErrorInternal);
        return;
    }
    PtrList<void>::RemoveAt(index);
}

void PtrList<object>::RemoveAtSlot(object** slot) {
    if (!slot) return;
    object* element = *slot;
    // This is read before the removal, which deletes the element when the list owns it.
    const bool stamp = element && element->GetStateByte() && IsCurrentPageObjectList();
    // The tree is tried first, because a slot in one of its nodes has no index in the slot array.
    if (RemovePending(slot)) {
        if (stamp) {
            if (viewObject* page = GetCurrentPage()) page->MarkModified();
        }
        return;
    }
    // The slot was taken before any merge, so it indexes the slots as they
    // are: no merge may come between.
    int index = static_cast<int>(slot - reinterpret_cast<object**>(PtrList<void>::Slots()));
    if (index < 0 || index >= count_) return;
    // The base's version is called directly, since this class's RemoveAt would merge first and
    // shift the index.
    PtrList<void>::RemoveAt(index);
    if (stamp) {
        if (viewObject* page = GetCurrentPage()) page->MarkModified();
    }
}

int PtrList<object>::RemoveObject(object* element, bool report) {
    object** slot = FindObject(element, report);
    if (!slot) return 0;
    RemoveAtSlot(slot);
    return 1;
}

int PtrList<object>::RemoveByName(const char* name, int typeCode, bool report) {
    // The slot is that of the element bearing the name, so for an alias the alias is removed and
    // its target stays.
    object** slot = FindByName(name, typeCode, report);
    if (!slot) return 0;
    RemoveAtSlot(slot);
    return 1;
}

int PtrList<object>::DeleteByName(const char* name, int typeCode, bool report) {
    // Closing its windows may read the list by position, which merges the
    // names held aside: the slot must already be where it stays.
    Settle();
    object** slot = FindByName(name, typeCode, report);
    if (!slot) return 0;
    object* element = *slot;
    nobject* named = element->IsNamedObject() ? static_cast<nobject*>(element) : nullptr;
    if (named && named->IsProtected()) {
        SetErrorWithChars(kErrorProtected, name, "");
        return 0;
    }
    // The windows that hold it let go and close while it is whole.
    if (named) named->CloseWindow();
    RemoveAtSlot(slot);
    if (OwnsElements()) return 1;  // the list deleted it
    const ProgramExecutorAccess& program = GetProgramExecutorAccess();
    // The callback is optional. A true result means the executor has taken the object over, and
    // deleting it here as well would free it twice.
    if (named && program.DiscardObject && program.DiscardObject(named)) return 1;
    delete element;
    return 1;
}

void PtrList<object>::DeleteAll() {
    for (int index = Count() - 1; index >= 0; --index) {
        object* element = At(index);
        // The slot is emptied and the count lowered before the element is touched, so anything
        // that reads the list while windows close or destructors run does not meet the dying
        // element.
        Slots()[index] = nullptr;
        count_ = index;
        if (!element) continue;
        if (element->IsNamedObject()) {
            nobject* named = static_cast<nobject*>(element);
            // References and windows go while the object is still whole; after the delete they
            // would point at freed memory.
            ForgetProgramReferences(named);
            named->CloseWindow();
            if (named->GetTypeCode() == kTypeAlias) named->ClearName();
        }
        delete element;
    }
    // Every element has left the list by now, so the destructor finds none to delete a second
    // time, whether or not the list owns them.
    delete this;
}

void PtrList<object>::KeepCommon(const PtrList<object>& other) {
    int kept = 0;
    for (int index = 0; index < Count(); ++index) {
        object* element = At(index);
        // Kept never passes index, so compacting in place overwrites only slots already read: A B
        // C D against a list with B and D becomes B D.
        if (other.FindObject(element)) Slots()[kept++] = element;
    }
    // The tail is cleared while Count() still gives the old number; lowering count_ first would
    // end this loop at once.
    for (int index = kept; index < Count(); ++index) Slots()[index] = nullptr;
    count_ = kept;
}

void PtrList<object>::RemoveDuplicates() {
    int kept = 0;
    bool lastRemoved = false;
    for (int index = 0; index < Count(); ++index) {
        object* element = At(index);
        bool seen = false;
        if (element) {
            // Only the kept front is compared, as every distinct element met so far is in it.
            for (int earlier = 0; earlier < kept; ++earlier) seen = seen || Slots()[earlier] == element;
        } else {
            seen = lastRemoved;  // a null right after a removed occurrence goes with it
        }
        // A null leaves the flag alone, so a run of nulls after a removed element goes with it: A,
        // null, A, null, null becomes A, null.
        if (element) lastRemoved = seen;
        if (!seen) Slots()[kept++] = element;
    }
    for (int index = kept; index < Count(); ++index) Slots()[index] = nullptr;
    count_ = kept;
}

// --- name texts --------------------------------------------------------------------

vstring& PtrList<object>::ListNames(bool seriesOnly, bool includeCAndResid) const {
    TextBuilder builder;
    for (int index = 0; index < Count(); ++index) {
        object* element = At(index);
        if (seriesOnly && element->GetTypeCode() != kTypeSeries) continue;
        const char* name = element->GetNameChars();
        if (!includeCAndResid && IsCOrResid(name)) continue;
        if (!AppendName(builder, name)) break;
    }
    return Finish(builder);
}

vstring& PtrList<object>::ListSeriesNames(int atMost, bool includeCAndResid, bool includeAlpha) const {
    TextBuilder builder;
    int listed = 0;
    for (int index = 0; index < Count() && listed < atMost; ++index) {
        object* element = At(index);
        int valueType = element->GetValueTypeCode();
        // The value type decides here, not the type code as in ListNames; groups are let in by
        // their type code.
        bool fits = element->GetTypeCode() == kTypeGroup || valueType == kTypeSeries ||
                    (includeAlpha && valueType == kTypeAlpha);
        const char* name = element->GetNameChars();
        if (!fits || (!includeCAndResid && IsCOrResid(name))) continue;
        if (!AppendName(builder, name)) break;
        // Only names really written count towards atMost; those skipped do not.
        ++listed;
    }
    return Finish(builder);
}

vstring& PtrList<object>::ListNamesOfType(int typeCode, int atMost, bool includeCAndResid) const {
    TextBuilder builder;
    int listed = 0;
    for (int index = 0; index < Count() && listed < atMost; ++index) {
        object* element = At(index);
        const char* name = element->GetNameChars();
        if (element->GetTypeCode() != typeCode || (!includeCAndResid && IsCOrResid(name))) continue;
        if (!AppendName(builder, name)) break;
        ++listed;
    }
    return Finish(builder);
}

vstring& PtrList<object>::ListAsText() const {
    TextBuilder builder;
    constexpr int kEntryWidth = 128;
    for (int index = 0; index < Count(); ++index) {
        object* element = At(index);
        char name[64] = {};
        char entry[kEntryWidth + 64] = {};
        int typeCode = 0;
        element->FormatListEntry(name, &typeCode, entry, kEntryWidth);
        if (typeCode == 207 || typeCode == 208) typeCode = kTypeLink;
        if (typeCode == 209) typeCode = kTypeSeries;
        vstring shortName(ShortTypeName(typeCode));
        shortName.ToLower();
        builder.AppendChars(name);
        builder.AppendChar('\t');
        builder.Append(shortName);
        builder.AppendChar('\t');
        for (int k = 0; entry[k]; ++k) {
            // A byte 1 becomes a tab and the character after it is dropped: a, 1, x, b gives a,
            // tab, b. Testing the next character keeps the loop from stepping over the terminator.
            if (entry[k] == 1) {
                builder.AppendChar('\t');
                if (entry[k + 1]) ++k;
            } else {
                builder.AppendChar(entry[k]);
            }
        }
        builder.AppendChars("\r\n");
    }
    return Finish(builder);
}

// --- selection and sorting ------------------------------------------------------------

int PtrList<object>::SelectFromCommand(command& words, int typeCode, bool allowDuplicate, bool report) {
    viewObject* page = GetCurrentPage();
    while (!ErrorPending()) {
        vstring word = words.NextWord();
        if (ErrorPending() || word.IsEmpty()) break;
        // This working list does not own the matches, so its end at each word leaves the page's
        // objects alive.
        objectList matches(10, false);
        SelectPageObjects(page, &matches, word.c_str(), 0);
        int added = 0;
        for (int index = 0; index < matches.Count() && !ErrorPending(); ++index) {
            object* match = matches.At(index);
            if (typeCode != 0 && match->GetTypeCode() != typeCode) continue;
            // AddObject also gives 1 for an object already listed, so a word that matches only
            // such objects is not reported as undefined.
            if (AddObject(match, allowDuplicate)) ++added;
        }
        if (!added && report && !ErrorPending()) SetErrorWithText(kErrorNotDefined, word, EmptyVString());
    }
    return !ErrorPending();
}

void PtrList<object>::SelectObjects(int* selectionFlags, const vstring& include, const vstring& exclude,
                                    const ObjectFilter& filter, int mode) const {
    int flagged = CountFlagged();
    // The flags are indexed by list position and at most CountFlagged() of them are touched.
    // Count() is read again on each pass, so a list that shrinks while messages are pumped is not
    // read past its end.
    for (int index = 0; index < flagged && index < Count() && !ErrorPending(); ++index) {
        object* element = At(index);
        if (!filter.Matches(element)) continue;
        vstring name(element->GetNameChars());
        // The flag's present value goes into the step, so successive calls build on one another;
        // elements the filter rejects keep theirs.
        selectionFlags[index] = name.CombinePatternMatch(selectionFlags[index] != 0, include, exclude, mode) ? 1 : 0;
        if (index % 64 == 0) PumpMessages();
    }
}

int PtrList<object>::SortByInfo(int* order, int infoCode, int, int, int width) const {
    if (ErrorPending()) return 0;
    int count = Count();
    // Filled before anything can fail, so the later returns of 0 leave a usable order. With an
    // error already pending, the array is not written at all.
    for (int index = 0; index < count; ++index) order[index] = index;
    auto infoOf = [&](int index) -> vstring {
        object* element = At(index);
        if (!element->IsNamedObject()) return vstring();
        return static_cast<nobject*>(element)->GetInfoText(infoCode);
    };
    if (width < 0) {
        int longest = 0;
        for (int index = 0; index < count; ++index) longest = std::max(longest, infoOf(index).Length());
        // A longest text of 5 gives width 6. When all texts are empty the width would be 1 and is
        // set to 0, which skips the sort.
        width = longest + 1;
        if (width == 1) width = 0;
    }
    if (PumpMessages() || width == 0 || count == 0) return 0;
    // One fixed row per element, built once so that the sort need not fetch info texts for each
    // comparison. The zero padding puts a shorter text before a longer one that begins with it: ab
    // before abc.
    std::vector<char> keys(static_cast<size_t>(width) * count, '\0');
    for (int index = 0; index < count; ++index) {
        vstring text = infoOf(index);
        text.ToLower();
        // A text longer than the width is cut, so elements that differ only beyond it count as
        // equal and keep their list order.
        int n = std::min(text.Length(), width);
        std::memcpy(keys.data() + static_cast<size_t>(width) * index, text.c_str(), n);
    }
    if (PumpMessages()) return 0;
    std::stable_sort(order, order + count, [&](int a, int b) {
        return std::memcmp(keys.data() + static_cast<size_t>(width) * a, keys.data() + static_cast<size_t>(width) * b,
                           width) < 0;
    });
    return 1;
}

// --- free names -------------------------------------------------------------------------

vstring& PtrList<object>::MakeUniqueName(vstring& base, int* counter) const {
    base.ToUpper();
    if (base.IsEmpty()) base.AssignFromChars("VAR");
    int number = counter && *counter > 0 ? *counter : 1;
    vstring& candidate = NextTempString();
    for (;; ++number) {
        candidate.Assign(base);
        candidate.Append(FormatZeroPadded(number, 2));
        // With VAR01 and VAR02 taken, the search ends at VAR03 and the counter becomes 3. That is
        // the number used, not the next one, so a later call with the same counter tests 3 again.
        object** slot = FindByName(candidate.c_str());
        if (!slot) break;
        if ((*slot)->GetTypeCode() == kTypeAlias && !AliasTarget(*slot)) break;
    }
    if (counter) *counter = number;
    return candidate;
}

vstring& PtrList<object>::HighestNumberedName(vstring& base, int* counter, bool keepCase) const {
    if (!keepCase) base.ToUpper();
    if (base.IsEmpty()) base.AssignFromChars("VAR");
    int highest = counter && *counter > 0 ? *counter : 1;
    int baseLength = base.Length();
    // Names are compared in upper case on both sides even with keepCase, which only decides how
    // the base is written in the result.
    vstring upperBase(base);
    upperBase.MakeUpperAll();
    for (int index = 0; index < Count(); ++index) {
        vstring name(At(index)->GetNameChars());
        if (name.Length() < baseLength) continue;
        vstring head(name.Left(baseLength));
        head.MakeUpperAll();
        if (!head.Equals(upperBase)) continue;
        // For VAR12 and the base VAR this asks for Mid(4, 2), the part after the base, and 12 then
        // competes for the highest.
        int value = vstring(name.Mid(baseLength + 1, name.Length() - baseLength)).ToInt();
        highest = std::max(highest, value);
    }
    if (counter) *counter = highest;
    vstring& result = NextTempString();
    result.Assign(base);
    // Without any match the start value stands, so VAR gives VAR01. Unlike MakeUniqueName, the
    // result may well name an existing element.
    result.Append(FormatZeroPadded(highest, 2));
    return result;
}
