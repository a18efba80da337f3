// The members of a variable list: storage, access, changes, the element
// pointers estimators read through, and the sort keys of group views.
#include "data/lists/var_list.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "core/lists/object_list.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "data/series/series_reference.h"

namespace {

// Keeps an ordered list of counted references to page objects, each with a shift and texts, and
// hands out one data pointer per member so that values are read in place. The operations that add,
// remove, move, copy or repoint members edit entries_ and then call DropPointers, since a table
// built before the change describes the former members. GetDataPointers(0) supplies the table
// through which values are gathered, assigned, checked for order and addressed singly. Sort keys
// are markers on the entries themselves, so they travel with a member that moves and are turned
// back into positions on request.
vstring& Temporary(const char* chars) {
    vstring& text = NextTempString();
    text = chars;
    return text;
}

// The page's coefficient vector C (null when the page has none).
nobject* PageCoefficientC() { return FindPageObject("C", kTypeCoef); }

}  // namespace

std::unique_ptr<sample> CurrentSampleCopy() {
    if (sample* current = PageCurrentSample(GetCurrentPage())) return std::make_unique<sample>(*current);
    return std::make_unique<sample>(nullptr, -1, nullptr);
}

vstring& SeriesMemberText(nobject* member, int shift) { return GetReferenceText(member, shift, 0, false); }

var_list::var_list(int memberKind, int capacity) : nvMatrix(0), memberKind_(memberKind) {
    // With an error pending the list still gets its member kind but reserves nothing and keeps
    // capacity 0, so the first AddMember after that grows it.
    if (ErrorPending()) return;
    capacity_ = std::max(capacity, 0);
    entries_.reserve(static_cast<size_t>(capacity_));
}

var_list::~var_list() {
    SavedError saved;
    ReleaseMembers();
}

int var_list::NeedsRecalculation() {
    if (ErrorPending() || Count() == 0) return 0;
    bool asked = false, changed = false;
    for (VarListEntry& entry : entries_) {
        // Only members with a definition, and links, can be out of date. Plain stored objects are
        // skipped, and a list made of them alone keeps its pointer table.
        if (!entry.object->GetDependency() && entry.object->GetTypeCode() != kTypeLink) continue;
        asked = true;
        if (entry.object->BringUpToDate()) changed = true;
    }
    // Being asked may already have touched a member's storage, so the old addresses go even when
    // no member reports a change. The table is rebuilt here only after a real change; otherwise
    // the next reader builds it.
    if (asked) DropPointers();
    if (changed) BuildPointerTable(0);
    return changed ? 1 : 0;
}

int var_list::BringUpToDate() {
    int own = nobject::BringUpToDate();
    // NeedsRecalculation stands left of the || so that it runs even when the list's own update
    // already returned nonzero. With the operands swapped, a changed list would leave its members
    // stale.
    return NeedsRecalculation() || own ? 1 : 0;
}

int var_list::ListReferencedObjects(objectList& list, object*, int) {
    // The check is against the list passed in, so X and X(-1), which share one object, add it
    // once, and an object collected there earlier is not added again.
    for (VarListEntry& entry : entries_)
        if (!list.FindObject(entry.object)) list.AddObject(entry.object, false);
    return 1;
}

// --- storage ----------------------------------------------------------------------

void var_list::SetCapacity(int n) {
    // A request below the count is raised to the count, so capacity_ never claims less room than
    // the members already take.
    if (n < Count()) n = Count();
    capacity_ = n;
    entries_.reserve(static_cast<size_t>(n));
    DropPointers();
}

void var_list::EnsureCapacity() {
    // An empty list with capacity 0 goes to 24. The fifth takes over from 125 members on: 200 full
    // entries grow to 240.
    if (Count() >= capacity_) SetCapacity(Count() + std::max(Count() / 5, 24));
}

void var_list::Compact() {
    capacity_ = Count();
    entries_.shrink_to_fit();
    DropPointers();
}

// --- access -------------------------------------------------------------------------

void var_list::ReportBadIndex(int i) {
    // An earlier error is kept, because it is more likely the cause than the bad index that
    // follows from it.
    if (ErrorPending()) return;
    std::string subject = "(" + std::to_string(i + 1) + ")";
    SetErrorWithChars(kErrorNotValidIndex, subject.c_str(), GetNameText().c_str());
}

nobject* var_list::GetMember(int i) {
    if (i < 0 || i >= Count()) {
        ReportBadIndex(i);
        return nullptr;
    }
    return entries_[static_cast<size_t>(i)].object;
}

series* var_list::GetMemberSeries(int i) {
    nobject* member = entries_[static_cast<size_t>(i)].object;
    return member->IsSeries() ? static_cast<series*>(member)->GetSeries() : nullptr;
}

series* var_list::GetMemberSeriesOrError(int i) {
    series* member = GetMemberSeries(i);
    if (!member) SetErrorWithChars(kErrorNotASeries, GetMemberName(i).c_str(), "");
    return member;
}

vstring& var_list::GetMemberName(int i) const { return Temporary(entries_[static_cast<size_t>(i)].writtenText.c_str()); }

vstring& var_list::GetMemberLabel(int i) {
    if (i < 0 || i >= Count()) {
        ReportBadIndex(i);
        return Temporary("");
    }
    return Temporary(entries_[static_cast<size_t>(i)].label.c_str());
}

void var_list::SetMemberLabel(int i, const char* text) {
    if (i < 0 || i >= Count()) {
        ReportBadIndex(i);
        return;
    }
    entries_[static_cast<size_t>(i)].label = text ? text : "";
}

// Index i must be valid: unlike GetMemberLabel, there is no range check here.
vstring& var_list::GetMemberLabelOrText(int i) const {
    const VarListEntry& entry = entries_[static_cast<size_t>(i)];
    return Temporary(entry.label.empty() ? entry.writtenText.c_str() : entry.label.c_str());
}

void var_list::SetMemberText(int i, const char* text) { entries_[static_cast<size_t>(i)].writtenText = text ? text : ""; }

vstring& var_list::GetMemberDisplayName(int i) {
    VarListEntry& entry = entries_[static_cast<size_t>(i)];
    // The display name describes the object and says nothing of a lag, so a shifted member such as
    // X(-1) shows its written text instead.
    if (entry.shift == 0) {
        vstring& shown = entry.object->GetLabelField(1);
        if (!shown.IsEmpty()) return shown;
    }
    return Temporary(entry.writtenText.c_str());
}

int var_list::GetMinLag() {
    // Starting from 0 keeps unshifted data in the range: shifts -2 and 3 give -2, while 1 and 3
    // give 0. GetMaxLag mirrors this, so shifts of -2 and -1 give 0 there.
    int lag = 0;
    for (const VarListEntry& entry : entries_) lag = std::min(lag, static_cast<int>(entry.shift));
    return lag;
}

int var_list::GetMaxLag() {
    int lag = 0;
    for (const VarListEntry& entry : entries_) lag = std::max(lag, static_cast<int>(entry.shift));
    return lag;
}

vstring& var_list::GetRowLabel(int i, bool written) {
    return written ? GetMemberName(i) : GetMemberDisplayName(i);
}

bool var_list::HasMember(const object* target) const {
    // Only the object counts, not the shift: a list holding just X(-1) has X as a member.
    for (const VarListEntry& entry : entries_)
        if (entry.object == target) return true;
    return false;
}

bool var_list::HasAlphaMember() const {
    for (const VarListEntry& entry : entries_)
        if (entry.object->GetValueTypeCode() == kTypeAlpha) return true;
    return false;
}

bool var_list::HasLinkMember() const {
    for (const VarListEntry& entry : entries_)
        if (entry.object->GetTypeCode() == kTypeLink) return true;
    return false;
}

int var_list::FindMemberText(const char* text) const {
    for (int i = 0; i < Count(); ++i)
        if (CompareObjectNames(entries_[static_cast<size_t>(i)].writtenText.c_str(), text) == 0) return i;
    return -1;
}

int var_list::FindSortedMemberText(const char* text) const {
    // The texts must be in ascending CompareObjectNames order, or a present text can be missed.
    // Among equal texts the one returned is whichever the halving meets first, not necessarily the
    // lowest index.
    int low = 0, high = Count() - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        int order = CompareObjectNames(entries_[static_cast<size_t>(middle)].writtenText.c_str(), text);
        if (order == 0) return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

int var_list::FindConstant() const {
    for (int i = Count() - 1; i >= 0; --i)
        if (entries_[static_cast<size_t>(i)].writtenText == "C") return i;
    return -1;
}

int var_list::ContainsResid(bool report) {
    // The lookup goes by the page's object, so a lagged RESID counts as well. A page without such
    // a series answers 0.
    nobject* resid = FindPageObject("RESID", kTypeSeries);
    if (!resid || !HasMember(resid)) return 0;
    if (report && !ErrorPending())
        SetError(kErrorResidNotAllowed);
    return 1;
}

// --- changing members ---------------------------------------------------------------

int var_list::AddMember(nobject* member, int shift, bool own, int position, bool duplicates, const char* text) {
    // The 0 returned under a pending error is also a valid index, so callers have to look at the
    // error state to tell the two apart.
    if (ErrorPending()) return 0;
    // Equality means the same object and the same shift; the text is not compared. X and X(-1) can
    // both be members, while a second X returns the index of the first and leaves its text and
    // label as they were.
    if (!duplicates)
        for (int i = 0; i < Count(); ++i)
            if (entries_[static_cast<size_t>(i)].object == member && entries_[static_cast<size_t>(i)].shift == shift)
                return i;
    EnsureCapacity();
    if (ErrorPending()) return 0;
    std::string written;
    if (text) {
        written = text;
    } else if (member == PageCoefficientC()) {
        written = "C";
    } else if (member->IsSeries()) {
        written = SeriesMemberText(member, shift).c_str();
    } else {
        written = member->GetNameText().c_str();
        // An unnamed object keeps an empty text rather than getting a bare shift such as "(2)".
        if (!written.empty() && shift != 0) written += "(" + std::to_string(shift) + ")";
    }
    // Negative positions become the append value, and the minimum then limits it to the count: in
    // a list of 3, both -1 and 10 insert at index 3.
    if (position < 0) position = kAppendPosition;
    position = std::min(position, Count());
    VarListEntry entry;
    entry.object = member;
    entry.shift = shift;
    entry.writtenText = std::move(written);
    if (own && !member->IsAutoDelete()) member->EnableAutoDelete();
    member->TakeReference();
    entries_.insert(entries_.begin() + position, std::move(entry));
    DropPointers();
    // A list with a dependency specification must know each member as a source. RemoveMember
    // undoes this once no entry uses the object any more.
    if (dependencySpec* spec = GetDependency()) spec->AddSource(member);
    SetAttributes(nullptr);  // graphs of the old members no longer fit
    MarkModified();
    return position;
}

void var_list::RemoveMember(int i) {
    if (i < 0 || i >= Count()) {
        SetError(kErrorInternal);
        return;
    }
    nobject* member = entries_[static_cast<size_t>(i)].object;
    entries_.erase(entries_.begin() + i);
    DropPointers();
    // Another member may still stand for the same object.
    bool stillMember = false;
    for (const VarListEntry& entry : entries_) stillMember = stillMember || entry.object == member;
    // With X and X(-1) in the list, removing one leaves X a source, since the other still depends
    // on it. This comes before Release, which may destroy the object.
    if (dependencySpec* spec = GetDependency(); spec && !stillMember) spec->RemoveSource(member);
    member->Release();
    SetAttributes(nullptr);
    RecalculateDependents(-1, false);
    MarkModified();
}

void var_list::ReleaseMembers() {
    std::vector<VarListEntry> former;
    // The entries are swapped out first, so the list is already empty and consistent while the
    // releases at the end run; a release may destroy an object.
    former.swap(entries_);
    entries_.reserve(static_cast<size_t>(capacity_));
    SetAttributes(nullptr);
    ResetDependency();
    DropPointers();
    reportSpec_.reset();
    for (VarListEntry& entry : former) entry.object->Release();
}

void var_list::MoveMembers(int from, int n, int to) {
    if (from >= Count() || from < 0 || n < 0 || from + n > Count()) {
        SetError(kErrorInternal);
        return;
    }
    if (from == to) return;
    std::vector<VarListEntry> moved;
    // Entries own their format records and cannot be copied, so they are moved out before the
    // erase. Their references go along, and no count changes.
    for (int k = 0; k < n; ++k) moved.push_back(std::move(entries_[static_cast<size_t>(from + k)]));
    entries_.erase(entries_.begin() + from, entries_.begin() + from + n);
    // The target counts positions after the block has been taken out. Moving one member from 0 to
    // 2 in A B C D leaves B C D and then gives B C A D.
    int target = std::min(to, Count());
    for (int k = 0; k < n; ++k) entries_.insert(entries_.begin() + target + k, std::move(moved[static_cast<size_t>(k)]));
    DropPointers();
    MarkModified();
}

void var_list::ReplaceMemberObject(nobject* oldObject, nobject* newObject, bool unlaggedOnly, bool firstOnly) {
    for (VarListEntry& entry : entries_) {
        if (entry.object != oldObject || (unlaggedOnly && entry.shift != 0)) continue;
        // The new reference is taken before the old one is released, so the object survives even
        // when both arguments are the same one.
        newObject->TakeReference();
        entry.object = newObject;
        // A sort key chosen for the old object does not carry over to the new one. Shift, written
        // text and label stay.
        entry.sortMarker = 0;
        oldObject->Release();
        if (firstOnly && Count() > 1) break;
    }
    DropPointers();
}

int var_list::RepointMembersNamed(const char* name, nobject* target) {
    int changed = 0;
    for (VarListEntry& entry : entries_) {
        // The name is the text before the first parenthesis, so "X(-1)" is compared as "X"; a text
        // without one is taken whole.
        const std::string base = entry.writtenText.substr(0, entry.writtenText.find('('));
        if (entry.object == target || CompareObjectNames(base.c_str(), name) != 0) continue;
        target->TakeReference();
        entry.object->Release();
        entry.object = target;
        entry.sortMarker = 0;
        ++changed;
    }
    if (changed) {
        DropPointers();
        MarkModified();
    }
    return changed;
}

void var_list::CopyMembers(const var_list& source) {
    // Copying a list onto itself has to stop here, because ReleaseMembers would empty the source
    // before it is read.
    if (&source == this) return;
    // Read before ReleaseMembers, which resets the dependency. The source keeps its own
    // references, so objects shared by both lists outlive that release.
    const bool linkedGroup = GetTypeCode() == kTypeGroup && GetDependency();
    ReleaseMembers();
    if (source.Count() >= capacity_) SetCapacity(source.Count() + 1);
    if (source.reportSpec_) reportSpec_ = source.reportSpec_->Copy();
    memberKind_ = source.memberKind_;
    for (const VarListEntry& from : source.entries_) {
        // Formats and row records are copied deeply, so the two lists can be changed apart. The
        // sort marker is not taken over and starts at 0.
        VarListEntry entry;
        entry.object = from.object;
        entry.shift = from.shift;
        entry.writtenText = from.writtenText;
        entry.label = from.label;
        if (from.displayFormat) entry.displayFormat = std::make_unique<CellFormat>(*from.displayFormat);
        std::copy(std::begin(from.followedWords), std::end(from.followedWords), std::begin(entry.followedWords));
        // The whole row record goes with the member, not its labels alone:
        // a redefinition must not lose a member's row formats.
        if (source.reportSpec_) entry.rowSpec = from.rowSpec ? from.rowSpec->Copy() : GroupMemberRowSpec::CopyLabels(nullptr);
        from.object->TakeReference();
        entries_.push_back(std::move(entry));
    }
    DropPointers();
    if (linkedGroup) RefreshDependency();
}

void var_list::SetMemberModificationTime(int i, uint32_t time) {
    if (i < 0 || i >= Count()) return;
    // The time is set on the object itself, so other holders of the same object see it too.
    entries_[static_cast<size_t>(i)].object->SetModificationTime(time);
}

void var_list::SetMembersModificationTime(uint32_t time) {
    for (VarListEntry& entry : entries_) entry.object->SetModificationTime(time);
}

void var_list::KeepMember(int i) {
    if (i < 0 || i >= Count()) return;
    nobject* member = entries_[static_cast<size_t>(i)].object;
    if (!member->IsUnnamedDerivedSeries()) member->ClearFlags();
}

// --- table-view settings ----------------------------------------------------------------------

namespace {

// The observations the formatted table shows in a row by default.
int PeriodsPerCycle(int frequency) {
    // Weekly pages share the 5 of five-day pages. Frequencies not listed, annual among them, show
    // one observation per row.
    switch (frequency) {
    case kFrequencyQuarterly: return 4;
    case kFrequencyMonthly: return 12;
    case kFrequencyWeekly:
    case kFrequencyDaily5: return 5;
    case kFrequencyDaily7: return 7;
    case kFrequencySemiannual: return 2;
    default: return 1;
    }
}

}  // namespace

GroupReportSpec& var_list::GetReportSpecOrDefault() {
    if (!reportSpec_) {
        // The frequency is read once, when the settings are made; a later change of the page's
        // frequency leaves existing settings alone.
        const int frequency = CurrentPageFrequency();
        reportSpec_ = std::make_unique<GroupReportSpec>(PeriodsPerCycle(frequency), frequency == kFrequencyAnnual);
    }
    return *reportSpec_;
}

void var_list::SetReportSpec(std::unique_ptr<GroupReportSpec> spec) { reportSpec_ = std::move(spec); }

GroupMemberRowSpec* var_list::GetMemberRowSpec(int i) {
    if (i < 0 || i >= Count()) {
        ReportBadIndex(i);
        return nullptr;
    }
    std::unique_ptr<GroupMemberRowSpec>& spec = entries_[static_cast<size_t>(i)].rowSpec;
    if (!spec) spec = std::make_unique<GroupMemberRowSpec>();
    return spec.get();
}

void var_list::SetMemberRowLabel(const char* text, int member, int row) {
    // Asking for the record creates it, so setting a label on a member without one also gives it
    // the default row settings. Any row other than 0 means the second row.
    GroupMemberRowSpec* spec = GetMemberRowSpec(member);
    if (!spec) return;
    (row == 0 ? spec->firstRowLabel : spec->secondRowLabel) = std::string(text ? text : "");
    MarkModified();
}

void var_list::SetMemberHeading(const char* text, int member) {
    GroupMemberRowSpec* spec = GetMemberRowSpec(member);
    if (!spec) return;
    spec->heading = std::string(text ? text : "");
    MarkModified();
}

void var_list::SetReportTitle(const char* text) {
    GetReportSpecOrDefault().title = std::string(text ? text : "");
}

// --- element pointers -------------------------------------------------------------------

double** var_list::BuildPointerTable(int offset) {
    // Members without data keep the null set here, and readers of the table have to test for it.
    pointers_.assign(entries_.size(), nullptr);
    for (size_t i = 0; i < entries_.size(); ++i) {
        nobject* member = entries_[i].object;
        double* data = nullptr;
        if (member->IsSeries()) {
            series* values = static_cast<series*>(member)->GetValueHolder();
            // Kinds that store nothing read as NA through a column of our own.
            if (values->Kind() == kSeriesAlphaPart || values->Kind() == kSeriesModelProxy ||
                values->Kind() == kSeriesDerived) {
                // One NA column serves all such members. Refilling it at an unchanged size does
                // not reallocate, so pointers already given to earlier members stay good.
                missingColumn_.assign(static_cast<size_t>(std::max(CurrentPageObservationCount(), 1)), NA);
                data = missingColumn_.data();
            } else {
                data = values->Data();
            }
        } else if (member->GetTypeCode() >= kTypeAnyMatrix) {
            data = static_cast<nvMatrix*>(member)->Data();
        }
        if (!data) continue;
        // With shift -1 and offset 0 the pointer starts one double before the data, so element 1
        // of the pointer is the member's first value. Lists of other kinds get the unshifted
        // address.
        if (memberKind_ >= 36 || memberKind_ == kListKindAny) {
            // Pointer arithmetic on the address, so that a lag before the
            // first element stays defined until it is read.
            uintptr_t address = reinterpret_cast<uintptr_t>(data) +
                                static_cast<uintptr_t>(static_cast<intptr_t>(offset + entries_[i].shift) *
                                                       static_cast<intptr_t>(sizeof(double)));
            pointers_[i] = reinterpret_cast<double*>(address);
        } else {
            pointers_[i] = data;
        }
    }
    if (offset == 0) cachedTable_ = pointers_.empty() ? nullptr : pointers_.data();
    return pointers_.empty() ? nullptr : pointers_.data();
}

double** var_list::GetDataPointers(int offset) {
    if (offset == 0 && cachedTable_) return cachedTable_;
    return BuildPointerTable(offset);
}

int var_list::GetCols() {
    // Only the first member is asked, so the length says nothing about later members that are
    // shorter or longer.
    if (entries_.empty()) return 0;
    nobject* first = entries_[0].object;
    if (first->IsSeries()) return static_cast<series*>(first)->GetLength();
    if (first->GetTypeCode() >= kTypeAnyMatrix) return static_cast<nvMatrix*>(first)->GetLength();
    return 0;
}

double* var_list::ElementAt(int i, int j) {
    if (i < 0 || i >= Count()) return nullptr;
    nobject* member = entries_[static_cast<size_t>(i)].object;
    // The sum is formed in 64 bits, so a large j and shift cannot overflow before the range check.
    long long k = static_cast<long long>(j) + entries_[static_cast<size_t>(i)].shift;
    int length = 0;
    if (member->IsSeries())
        length = static_cast<series*>(member)->GetLength();
    else if (member->GetTypeCode() >= kTypeAnyMatrix)
        length = static_cast<nvMatrix*>(member)->GetLength();
    if (k < 0 || k >= length) return nullptr;
    double** table = GetDataPointers(0);
    if (!table || !table[i]) return nullptr;
    // The range check uses j + shift but the index is j, because the table pointer already holds
    // the shift. With shift -1, j = 0 gives null and j = 1 gives the first value.
    return table[i] + j;
}

void var_list::GatherMemberValues(Vector& values) {
    double** table = GetDataPointers(0);
    // The shift is in the pointer, so its first element is the member's own value: a vector
    // element with linear index 1 is read at data + 1. Members without data give NA.
    for (int i = 0; i < Count() && table; ++i)
        if (double* element = values.ElementAt(0, i)) *element = table[i] ? *table[i] : NA;
}

void var_list::AssignMemberValues(const Vector& values, bool mark, Vector* saved) {
    // The old values are saved before the first write, so a caller can put them back with a second
    // call.
    if (saved) GatherMemberValues(*saved);
    double** table = GetDataPointers(0);
    auto& source = const_cast<Vector&>(values);
    for (int i = 0; i < Count() && table; ++i) {
        double* element = source.ElementAt(0, i);
        if (table[i] && element) *table[i] = *element;
    }
    if (mark) {
        for (VarListEntry& entry : entries_) entry.object->MarkModified();
    }
}

int var_list::EnsureIncreasing(int first, int last, bool force, double* firstBad, double step) {
    if (ErrorPending()) return 0;
    double** table = GetDataPointers(0);
    if (!table) return 1;
    int result = 1;
    int end = std::min(Count() - 1, last);
    for (int i = std::max(first, 0) + 1; i <= end; ++i) {
        if (!table[i] || !table[i - 1]) continue;
        // The increase must be strict, so equal neighbours fail too. With force, 1, 3, 2 and step
        // 0.5 becomes 1, 3, 3.5, and the next member is compared with 3.5. The result is 0 even
        // after such a repair.
        if (*table[i] > *table[i - 1]) continue;
        if (firstBad) *firstBad = *table[i];
        if (!force) return 0;
        *table[i] = *table[i - 1] + step;
        result = 0;
    }
    return result;
}

int var_list::GetMinValidCount() {
    if (Count() == 0 || ErrorPending()) return -1;
    int smallest = -1;
    for (int i = 0; i < Count(); ++i) {
        if (PumpMessages() != 0) return -1;
        // Each member starts from a fresh copy, because exclusions add up within one sample.
        // Members present at 90 and 75 observations give 75, however few they have in common.
        std::unique_ptr<sample> valid = CurrentSampleCopy();
        valid->ExcludeMissingForSeries(entries_[static_cast<size_t>(i)].object, entries_[static_cast<size_t>(i)].shift);
        if (ErrorPending()) return -1;
        if (smallest < 0 || valid->included < smallest) smallest = valid->included;
    }
    return smallest;
}

// --- sort keys --------------------------------------------------------------------------

void var_list::SetSortKeys(int k1, int k2, int k3, int option) {
    for (VarListEntry& entry : entries_) entry.sortMarker = 0;
    sortOption_ = static_cast<int8_t>(option & 0xFF);
    // The keys end at the first zero: 2, 0, 5 sorts by member 2 alone.
    if (k1 == 0) k2 = 0;
    if (k2 == 0) k3 = 0;
    const int keys[3] = {k1, k2, k3};
    for (int n = 0; n < 3; ++n) {
        // The sign is the direction and the size a 1-based position. Keys 3, -1, 0 mark member 3
        // with 1 and member 1 with -2. Positions beyond the count are ignored.
        int position = std::abs(keys[n]);
        if (position >= 1 && position <= Count())
            entries_[static_cast<size_t>(position - 1)].sortMarker = static_cast<int8_t>(keys[n] > 0 ? n + 1 : -(n + 1));
    }
    MarkModified();
}

void var_list::GetSortKeys(int* k1, int* k2, int* k3, int* option) const {
    int keys[3] = {0, 0, 0};
    for (int p = 1; p <= Count(); ++p) {
        int marker = entries_[static_cast<size_t>(p - 1)].sortMarker;
        if (marker >= 1 && marker <= 3) keys[marker - 1] = p;
        if (marker <= -1 && marker >= -3) keys[-marker - 1] = -p;
    }
    // Gaps appear when a marked member was removed or replaced, or when one position was given
    // twice and the later key won. The steps close them up in order: 0, 0, 5 becomes 0, 5, 0 and
    // then 5, 0, 0.
    if (keys[0] == 0) {
        keys[0] = keys[1];
        keys[1] = keys[2];
        keys[2] = 0;
    }
    if (keys[1] == 0) {
        keys[1] = keys[2];
        keys[2] = 0;
    }
    if (keys[0] == 0) {
        keys[0] = keys[1];
        keys[1] = 0;
    }
    *k1 = keys[0];
    *k2 = keys[1];
    *k3 = keys[2];
    *option = sortOption_;
}
