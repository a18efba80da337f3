// The spool's members: construction and destruction, member references,
// automatic names, insertion, removal, moves, flattening, copies and the
// @-members.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "core/objects/keyword_table.h"
#include "core/objects/object_label.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "matrix/objects/scalar.h"
#include "output/output_front_end_access.h"
#include "output/spool/spool_name_dialog_records.h"
#include "output/spool/spool_object.h"
#include "output/table/table_measure_access.h"

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The name split into its stem and its trailing digits ("GDP12": "GDP", 12);
// false when it has no trailing digits or nothing before them.
bool SplitNumbered(const std::string& name, std::string* stem, long long* number) {
    size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
    // Both outputs are written only on success, so "GDP" (no digits) and "12" (no stem) leave the
    // caller's variables as they were.
    if (end == name.size() || end == 0) return false;
    *stem = name.substr(0, end);
    long long value = 0;
    for (size_t i = end; i < name.size(); ++i) {
        value = value * 10 + (name[i] - '0');
        // Far beyond any count of members; kept from overflowing.
        if (value > 1000000000000LL) value = 1000000000000LL;
    }
    *number = value;
    return true;
}

// Confirmation questions are asked only when a user types the command.
bool Confirmed(const std::string& question) {
    // A running program is never stopped by a question; its answer counts as yes.
    if (IsProgramRunning()) return true;
    return AskWindowQuestion("MSG_QUESTION_YN", question.c_str(), 6) == 6;
}

// The integer a reference text stands for, or false when it is no number.
bool ReferenceNumber(const char* text, double* value) {
    // Despite the double result nothing is rounded here: "2.5" is accepted as a number, and
    // callers compare it with its floor to insist on a whole one.
    if (!text || !*text) return false;
    char* end = nullptr;
    *value = std::strtod(text, &end);
    while (end && *end == ' ') ++end;
    // Apart from trailing spaces the whole text must be used up, so "2X" is no number and is left
    // to be looked up as a name.
    return end && *end == '\0';
}

}  // namespace

// Both limits themselves are allowed. A NaN fails the comparisons and is refused.
bool IsWidthLimitInRange(double tenths) { return tenths >= kLeastWidthLimit && tenths <= kGreatestWidthLimit; }

// One set of options for the whole program, built at the first call. It is handed out by
// reference, so a change made by one caller is seen by the next.
SpoolPrintOptions& TheSpoolPrintOptions() {
    static SpoolPrintOptions options;
    return options;
}

// --- WinInfo ---------------------------------------------------------------------------

double WinInfo::GetScale(int mode) const {
    switch (mode) {
        // The limit is applied on reading, not on setting: with a limit scale of 0.5 and a chosen
        // scale of 0.8 this gives 0.5, and the 0.8 returns once the limit scale rises to 1.
        case kWidthVariableLimit: return std::min(limitScale, variableScale);
        case kWidthVariable: return variableScale;
        case kWidthFixed: return fixedScale;
        default: return -1;
    }
}

void WinInfo::SetScale(double x, int mode) {
    // Written as a negated test so that a NaN is dropped along with zero and negative scales; the
    // old scale then stays.
    if (!(x > 0)) return;
    // Both variable modes share one stored scale, so switching between them keeps the chosen size.
    if (mode == kWidthVariableLimit || mode == kWidthVariable) variableScale = x;
    else if (mode == kWidthFixed) fixedScale = x;
}

double WinInfo::GetEffectiveScale(int mode) const {
    // A record without an owner, such as that of a spool held by no other, has no surrounding zoom
    // and counts as 1.
    return GetScale(mode) * (owner ? owner->GetEffectiveZoom() : 1.0);
}

void WinInfo::SetCachedWidth(double width) {
    // Capped at the largest signed 32-bit value, so an extreme width stays within that range.
    shownWidth = std::min(width, static_cast<double>(std::numeric_limits<int32_t>::max()));
}

void WinInfo::SetHorizontalIndent(int tenths) {
    const int change = tenths - horizontalIndent;
    horizontalIndent = tenths;
    // Only the difference is applied, cut to whole pixels: at 96 pixels per inch, going from 5 to
    // 15 tenths adds 10 * 9.6 = 96. A negative x is left alone.
    if (x >= 0) x += static_cast<int>(change * SpoolViewObject::HorizontalFactor());
}

// Carries over scales and indents but nothing tied to the old place on screen. The owner is still
// the old one in the copy, so whoever takes it must set owner, as InsertMember and ConstructCopy
// do.
WinInfo WinInfo::CopyForNewMember() const {
    WinInfo copy = *this;
    copy.laidOut = 1;
    copy.pane = nullptr;
    copy.shownHeight = copy.shownWidth = 0;
    copy.current = 0;
    return copy;
}

// --- construction --------------------------------------------------------------------------

double SpoolViewObject::HorizontalFactor() {
    // Pixels per tenth of an inch, the unit of the width limits: 96 pixels per inch gives 9.6.
    return ScreenPixelsPerInch() / 10.0;
}

double SpoolViewObject::VerticalFactor() { return HorizontalFactor(); }

SpoolViewObject::SpoolViewObject() {
    InitDefaults();
    // The spool's own record holds its display state when it is nested. While parent_ is null the
    // spool owns it; once inserted, the same record stands in the parent's records_ and the parent
    // frees it.
    ownRecord_ = new WinInfo();
    ownRecord_->owner = nullptr;
    MeasureLabelFont();
}

// With an average character of 7 pixels and 9.6 pixels per tenth, the fixed width comes to 61 * 7
// / 9.6, about 44.5 tenths.
void SpoolViewObject::InitDefaults() {
    labelFont_ = TableDefaultFont();
    // 61 average characters of the table font, in tenths of an inch.
    fixedGraphWidth_ = 61.0 * TableAverageCharWidth() / HorizontalFactor();
}

SpoolViewObject::~SpoolViewObject() {
    // Members live in no page: without their names, going does not touch
    // the lists of whatever page is current.
    for (int i = GetMemberCount() - 1; i >= 0; --i) {
        members_[i]->ClearName();
        delete members_[i];
    }
    members_.clear();
    // This also frees the records of nested spools. Their destructors ran just above with parent_
    // still set and so left their own record alone; clearing parent_ before that would free it
    // twice.
    for (WinInfo* record : records_) delete record;
    records_.clear();
    if (!parent_) delete ownRecord_;
}

// Gives a new spool that the caller owns, or null when the naming fails or an error is pending;
// the unique_ptr then destroys the half-made one. A null or empty name leaves the spool unnamed.
SpoolViewObject* SpoolViewObject::ConstructFromObject(const char* name, bool store) {
    auto spool = std::make_unique<SpoolViewObject>();
    if (name && *name) {
        if (store) {
            if (!spool->Rename(UpperAscii(name).c_str(), 1, 1)) return nullptr;
        } else {
            spool->SetName(UpperAscii(name).c_str(), 1);
        }
    }
    if (ErrorPending()) return nullptr;
    return spool.release();
}

SpoolViewObject* SpoolViewObject::ConstructCopy(const SpoolViewObject& source) {
    auto copy = std::make_unique<SpoolViewObject>();
    copy->flags_ = source.flags_;
    copy->topMargin_ = source.topMargin_;
    copy->leftMargin_ = source.leftMargin_;
    copy->verticalSpacing_ = source.verticalSpacing_;
    copy->treeWidth_ = source.treeWidth_;
    copy->untitledCounter_ = source.untitledCounter_;
    copy->graphMode_ = source.graphMode_;
    copy->tableMode_ = source.tableMode_;
    copy->graphWidthLimit_ = source.graphWidthLimit_;
    copy->tableWidthLimit_ = source.tableWidthLimit_;
    copy->fixedGraphWidth_ = source.fixedGraphWidth_;
    copy->labelFont_ = source.labelFont_;
    copy->MeasureLabelFont();
    if (source.ownRecord_) {
        *copy->ownRecord_ = source.ownRecord_->CopyForNewMember();
        // The source may be nested, and its record then names its parent as owner. The copy
        // belongs to no spool yet, so the owner is cleared and its own scales start again at 1.
        copy->ownRecord_->owner = nullptr;
        copy->ownRecord_->variableScale = 1;
        copy->ownRecord_->fixedScale = 1;
    }
    // Members come after the settings because InsertMember reads the width limits and the fixed
    // graph width to scale each one.
    copy->CopyMembersFrom(source);
    // CopyMembersFrom returns nothing, so a failure shows only as a pending error; the partial
    // copy is then destroyed with its members.
    if (ErrorPending()) return nullptr;
    return copy.release();
}

void SpoolViewObject::CopyMembersFrom(const SpoolViewObject& source) {
    for (int i = 0; i < source.GetMemberCount() && !ErrorPending(); ++i) {
        viewObject* member = const_cast<SpoolViewObject&>(source).CopyMember(i);
        if (!member) break;
        // Appending at -1 keeps the source's order, and without automatic naming the names stay as
        // they are. A refused copy has already been deleted by InsertMember, so stopping here
        // leaks nothing.
        if (!InsertMember(member, -1, source.GetMemberRawScale(i), false, false, source.records_[i])) break;
    }
}

// The caller owns the copy. The name and label are set on it explicitly after the freezing.
viewObject* SpoolViewObject::CopyMember(int index) {
    viewObject* member = GetMember(index);
    viewObject* copy = member ? member->MakeFrozenCopy() : nullptr;
    if (!copy) {
        // An error raised while copying says more than the general one and is kept.
        if (!ErrorPending()) SetError(kErrorSpoolCopyFailed);
        return nullptr;
    }
    copy->SetNameText(member->GetNameChars());
    copy->SetLabel(member->GetLabel(0));
    return copy;
}

// --- members ----------------------------------------------------------------------------

viewObject* SpoolViewObject::GetMember(int index) const {
    // Any index out of range, -1 included, gives null; other methods rely on this and test the
    // pointer instead of the index.
    return index >= 0 && index < GetMemberCount() ? members_[index] : nullptr;
}

WinInfo* SpoolViewObject::GetRecord(int index) const {
    // members_ and records_ run in parallel: the same index names a member and its record, so each
    // insertion or removal must change both.
    return index >= 0 && index < GetMemberCount() ? records_[index] : nullptr;
}

// Rebuilding and refreshing go through the pane of the outermost spool, so nested spools climb to
// it first.
SpoolViewObject* SpoolViewObject::GetRootSpool() {
    SpoolViewObject* spool = this;
    while (spool->parent_) spool = spool->parent_;
    return spool;
}

// The search starts at the other spool's parent, so a spool is not its own ancestor. MoveMember
// therefore tests for equality separately.
bool SpoolViewObject::IsAncestorOf(const SpoolViewObject* other) const {
    for (const SpoolViewObject* spool = other ? other->parent_ : nullptr; spool; spool = spool->parent_)
        if (spool == this) return true;
    return false;
}

const char* SpoolViewObject::GetMemberTypeName(int typeCode) {
    switch (typeCode) {
        case 4: return "GRAPH";
        case 5: return "TABLE";
        case 6: return "TEXT";
        case 18: return "SPOOL";
        // EvaluateMember takes the empty string to mean that the type has no name and reports the
        // member as not found.
        default: return "";
    }
}

int SpoolViewObject::CountLeafMembers() const {
    int count = 0;
    for (viewObject* member : members_) {
        // A nested spool counts through its contents and not itself: a graph beside a spool of
        // three tables gives 4, where GetMemberCount gives 2. An empty nested spool adds nothing.
        if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) count += nested->CountLeafMembers();
        else ++count;
    }
    return count;
}

// Accepts a position counted from 1 ("2"), a name in any case ("gdp"), or a path through nested
// spools ("SUB/GDP"). The outputs are set only on success, and holder is then the spool that
// directly contains the member, which need not be this one.
bool SpoolViewObject::FindMember(const vstring& reference, SpoolViewObject** holder, int* index) {
    std::string text(reference.c_str());
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) return false;
    double number = 0;
    // Numbers are tried first, so a text such as "2" is always a position. "1/GDP" is not a number
    // as a whole, and its first step is looked up as a name.
    if (ReferenceNumber(text.c_str(), &number)) {
        // Fractions, zero, negatives and positions past the end are refused here, before the cast
        // to int.
        if (number != std::floor(number) || number < 1 || number > GetMemberCount()) return false;
        *holder = this;
        *index = static_cast<int>(number) - 1;
        return true;
    }
    const size_t slash = text.find('/');
    const std::string step = UpperAscii(text.substr(0, slash).c_str());
    for (int i = 0; i < GetMemberCount(); ++i) {
        if (UpperAscii(members_[i]->GetNameChars()) != step) continue;
        if (slash == std::string::npos) {
            *holder = this;
            *index = i;
            return true;
        }
        auto* nested = dynamic_cast<SpoolViewObject*>(members_[i]);
        // Names are unique within a spool, so once the step has matched there is no other member
        // to try; one that is no spool ends the path.
        if (!nested) return false;
        // The rest of the path is read afresh inside the nested spool, so its last step may be a
        // position again: "SUB/2" is the second member of SUB.
        return nested->FindMember(vstring(text.substr(slash + 1).c_str()), holder, index);
    }
    return false;
}

void SpoolViewObject::SetMemberNotFound(const vstring& reference) {
    double number = 0;
    std::string subject;
    if (ReferenceNumber(reference.c_str(), &number) && number == std::floor(number)) {
        char buffer[48];
        // A whole number can still have hundreds of digits; snprintf cuts it to the buffer.
        std::snprintf(buffer, sizeof buffer, "Object #%.0f", number);
        subject = buffer;
    } else {
        subject = std::string("The object \"") + reference.c_str() + "\"";
    }
    SetErrorWithChars(kErrorSpoolMemberNotFound, subject.c_str(), "");
}

// --- names -----------------------------------------------------------------------------------

void SpoolViewObject::IndexName(const std::string& name) {
    names_.insert(name);
    std::string stem;
    long long number = 0;
    if (SplitNumbered(name, &stem, &number)) numbered_[stem].insert(number);
}

void SpoolViewObject::UnindexName(const std::string& name) {
    names_.erase(name);
    std::string stem;
    long long number = 0;
    if (!SplitNumbered(name, &stem, &number)) return;
    auto found = numbered_.find(stem);
    if (found == numbered_.end()) return;
    auto one = found->second.find(number);
    // Just one entry is taken out, because GDP1 and GDP01 both file the number 1 under GDP.
    if (one != found->second.end()) found->second.erase(one);
    if (found->second.empty()) numbered_.erase(found);
}

// -1 when no member name begins with the base; otherwise the highest number
// that makes up the rest of such a name (a rest that is no number counts 0).
int SpoolViewObject::HighestNumberAfter(const std::string& base) const {
    // Names are sorted, so those beginning with the base stand together from this point on, and
    // looking at the first one settles whether there are any. The base must not be empty, since
    // its last character is read below.
    auto first = names_.lower_bound(base);
    if (first == names_.end() || !StartsWith(*first, base)) return -1;
    long long highest = 0;
    if (std::isdigit(static_cast<unsigned char>(base.back()))) {
        // A base ending in a digit splits differently from the names; the
        // few names that begin with it are read one by one.
        for (auto it = first; it != names_.end() && StartsWith(*it, base); ++it) {
            // For the base "X1" the names X1, X102 and X1A leave "", "02" and "A"; only "02"
            // counts, giving 2.
            const std::string rest = it->substr(base.size());
            if (rest.empty() || rest.size() > 12 ||
                !std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                continue;
            highest = std::max(highest, std::atoll(rest.c_str()));
        }
    } else {
        auto numbers = numbered_.find(base);
        // The numbers are kept in order, so the last is the highest: GDP, GDP07 and GDPX give 7.
        if (numbers != numbered_.end() && !numbers->second.empty()) highest = *numbers->second.rbegin();
    }
    // Held one below the largest int so that the caller can add 1 without overflow.
    return static_cast<int>(std::min<long long>(highest, std::numeric_limits<int>::max() - 1));
}

// A counter of -1 asks for the base itself if no member name begins with it; a counter of 0 or
// more always adds a number. With GDP07 present "gdp" becomes GDP08, and after 99 comes GDP100, as
// the two digits are only a minimum.
std::string SpoolViewObject::MakeUniqueMemberName(const std::string& base, int counter) const {
    std::string upper = UpperAscii(base.c_str());
    if (upper.empty()) upper = "VAR";
    const int n = std::max(counter, HighestNumberAfter(upper));
    if (n == -1) return upper;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", n + 1);
    return upper + digits;
}

bool SpoolViewObject::IsMemberNameFree(const std::string& name, int skipIndex) const {
    const std::string upper = UpperAscii(name.c_str());
    if (names_.count(upper) == 0) return true;
    const viewObject* skipped = GetMember(skipIndex);
    // Lets a member keep its own name when it is renamed: the name is taken, but by the member at
    // skipIndex. With -1 nobody is skipped.
    return skipped && UpperAscii(const_cast<viewObject*>(skipped)->GetNameChars()) == upper;
}

void SpoolViewObject::SetMemberName(int index, const char* name) {
    viewObject* member = GetMember(index);
    if (!member) return;
    // The old name must leave the index while the member still carries it; after SetNameText it
    // could no longer be read. Whether the new name is free is not tested here.
    UnindexName(UpperAscii(member->GetNameChars()));
    member->SetNameText(UpperAscii(name).c_str());
    IndexName(UpperAscii(member->GetNameChars()));
    MarkModified();
}

vstring SpoolViewObject::GetMemberTitle(int index) {
    viewObject* member = GetMember(index);
    if (!member) return vstring();
    // The display name is used only when the spool is set to show such names and the member has
    // one; otherwise the object name appears in lower case.
    if (flags_ & kSpoolDisplayNames) {
        vstring& display = member->GetDisplayNameField();
        if (!display.IsEmpty()) return vstring(display);
    }
    vstring name(member->GetNameChars());
    name.MakeLower();
    return name;
}

namespace {

// A free name in the spool for a member that arrives from elsewhere: its
// own when free, else numbered as an inserted member's would be.
std::string FreeNameIn(const SpoolViewObject& spool, const std::string& name) {
    if (spool.IsMemberNameFree(name, -1)) return name;
    return spool.MakeUniqueMemberName(name, -1);
}

}  // namespace

// --- insertion and removal ---------------------------------------------------------------------

int SpoolViewObject::InsertMember(viewObject* member, int position, double scale, bool refresh, bool autoName,
                                  const WinInfo* model) {
    // The spool takes the member over from the call on: a refusal deletes it and returns 0, so the
    // caller must not touch it afterwards. Position -1 appends, as does the current member count.
    if (!member) return 0;
    auto* nested = dynamic_cast<SpoolViewObject*>(member);
    // A nested spool is weighed by its direct members, not as one. The sum is made in long long so
    // that it cannot overflow before the comparison.
    const long long adding = nested ? nested->GetMemberCount() : 1;
    if (adding + GetMemberCount() > kSpoolMemberLimit) {
        SetError(kErrorSpoolFull);
        delete member;
        return 0;
    }
    if (position > GetMemberCount() || position < -1) {
        delete member;
        return 0;
    }
    std::string name = UpperAscii(member->GetNameChars());
    if (name.empty()) name = "UNTITLED";
    if (autoName) {
        // The counter's old value is passed on: at 0 the first untitled member becomes UNTITLED01
        // and the counter 1, unless higher numbers are already in use. RemoveMember steps it back
        // when the last such number goes.
        if (name == "UNTITLED") name = MakeUniqueMemberName(name, untitledCounter_++);
        else name = MakeUniqueMemberName(name, -1);
    } else if (!IsMemberNameFree(name, -1)) {
        name = FreeNameIn(*this, name);
    }
    member->SetNameText(name.c_str());
    const int at = position < 0 ? GetMemberCount() : position;

    WinInfo* record = nullptr;
    if (nested && nested->ownRecord_) {
        // A nested spool brings its own record, which now serves both as its ownRecord_ and as its
        // entry in records_. A model is ignored in this case.
        record = nested->ownRecord_;
    } else {
        record = new WinInfo(model ? model->CopyForNewMember() : WinInfo());
        if (!model) record->laidOut = 0;
    }
    record->owner = this;
    // Member and record go into the lists before the scaling below, which asks for the width mode
    // and natural width by index.
    members_.insert(members_.begin() + at, member);
    records_.insert(records_.begin() + at, record);
    IndexName(name);
    // The current member keeps its identity, not its index: with 2 current, an insertion at 1
    // makes it 3. With none current, -1 stays -1.
    if (currentMember_ >= at) ++currentMember_;

    const int mode = GetWidthMode(at);
    if (mode == kWidthFixed) {
        const double native = GetNaturalWidth(at);
        // Fixed mode replaces the caller's scale with the one that yields the fixed width: 40
        // tenths at 9.6 pixels are 384, so a graph 768 wide gets 0.5. Without a usable natural
        // width the scale is 1.
        scale = native > 0 ? fixedGraphWidth_ * HorizontalFactor() / native : 1;
    } else if (scale == -1) {
        scale = 1;
    }
    if (GetZoom() * scale != 1) record->SetScale(scale, mode);

    if (nested) {
        // Setting parent_ also passes ownership of the nested spool's record to this one. The
        // limits for graphs (4) and tables (5) are then handed down.
        nested->parent_ = this;
        nested->SetWidthLimit(4, graphWidthLimit_, true);
        nested->SetWidthLimit(5, tableWidthLimit_, true);
    } else {
        // Native sizes copied from a model are discarded before the natural width is asked for.
        record->nativeWidth = -1;
        record->nativeHeight = -1;
        const double native = GetNaturalWidth(at);
        const double limit = member->GetTypeCode() == kTypeGraph ? graphWidthLimit_ : tableWidthLimit_;
        // The scale at which the member just fills its limit: 60 tenths at 9.6 pixels are 576, so
        // a width of 1152 gives 0.5. A natural width of zero or less would make this meaningless
        // and is skipped.
        if (native > 0) record->SetLimitScale(limit * HorizontalFactor() / native);
    }
    InvalidateSizes();
    // Callers that insert several members pass false and rebuild once at the end.
    if (refresh) {
        RebuildWindow();
        if (SpoolPane* pane = GetRootSpool()->pane_) pane->SelectInTree(at);
    }
    return 1;
}

int SpoolViewObject::RemoveMember(int index, bool deleteMember, bool refresh, bool confirm) {
    viewObject* member = GetMember(index);
    if (!member) return 0;
    if (confirm && !Confirmed(std::string("Are you sure you want to remove ") + member->GetNameChars() + "?")) return 0;
    // The edit of a member ends with it, and its pane goes before it does.
    // So does an edit further down, inside a nested spool of this one.
    if (editMode_) {
        SpoolViewObject* active = GetActiveSpool();
        if (currentMember_ == index || (active != this && IsAncestorOf(active))) SetEditMode(false);
    }
    if (SpoolPane* pane = GetRootSpool()->pane_) pane->ForgetMember(member);
    if (ownRecord_) ownRecord_->shownHeight = 0;
    WinInfo* record = records_[index];
    record->pane = nullptr;
    // The name is copied now, because the member may be deleted before the work is done.
    const std::string name = UpperAscii(member->GetNameChars());
    std::string stem;
    long long number = 0;
    // Removing UNTITLED02 while the counter is 2 sets it back to 1, so the number can be given out
    // again. Removing an older one leaves the counter alone.
    if (SplitNumbered(name, &stem, &number) && stem == "UNTITLED" && number == untitledCounter_) --untitledCounter_;
    UnindexName(name);
    members_.erase(members_.begin() + index);
    records_.erase(records_.begin() + index);
    auto* nested = dynamic_cast<SpoolViewObject*>(member);
    if (deleteMember) {
        // The nested spool's own record is the one just taken out of the list.
        member->ClearName();
        delete member;
        delete record;
    } else if (nested) {
        // A nested spool that lives on becomes a root again and keeps its record, which its
        // destructor frees now that parent_ is null. Whoever asked for the removal owns the spool.
        nested->parent_ = nullptr;
        record->owner = nullptr;
    } else {
        // The record of any other member is deleted even when the member survives, so callers that
        // insert it elsewhere copy the record beforehand.
        delete record;
    }
    // Removing the current member leaves none current; removing an earlier one moves the index
    // down, from 3 to 2 for example.
    if (currentMember_ == index || members_.empty()) currentMember_ = -1;
    else if (currentMember_ > index) --currentMember_;
    InvalidateSizes();
    ResetLayout();
    if (refresh)
        if (SpoolPane* pane = GetRootSpool()->pane_) pane->RebuildInPlace();
    MarkModified();
    return 1;
}

int SpoolViewObject::MoveMember(int index, SpoolViewObject* source, int position) {
    SpoolViewObject* destination = this;
    viewObject* member = source ? source->GetMember(index) : nullptr;
    if (!member) return 0;
    const int end = destination->GetMemberCount() - 1;
    // Moving a member to where it already stands does nothing, and -1 for the last member is such
    // a case. The guard turns away a second move begun while one is under way.
    if (moveGuard_ || (source == destination && (position == index || (position == -1 && index == end)))) return 0;
    if ((source->flags_ & kSpoolFixed) || (destination->flags_ & kSpoolFixed)) {
        SetError(kErrorSpoolFixed);
        return 0;
    }
    // A spool put into itself or into one of its own descendants would make parent_ run in a
    // circle, and the walks up to the root would never end.
    if (auto* nested = dynamic_cast<SpoolViewObject*>(member); nested && (nested == destination || nested->IsAncestorOf(destination))) {
        SetError(kErrorSpoolMoveIntoItself);
        return 0;
    }
    if (!Confirmed(std::string("Are you sure you would like to move item ") + source->GetMemberTitle(index).c_str() + "?"))
        return 0;
    std::string name = UpperAscii(member->GetNameChars());
    std::string display = member->GetDisplayNameField().c_str();
    // Within one spool the name is already the member's own, so only a move between spools can
    // clash.
    if (source != destination && !destination->IsMemberNameFree(name, -1)) {
        // A free name is proposed; a user may choose another (and a display
        // name) until the name is free and valid, or cancel the move.
        const std::string taken = name;
        name = FreeNameIn(*destination, name);
        if (!IsProgramRunning() && HasDialog("SPOOL_DUPLICATENAME")) {
            const std::string prompt = "Object of name '" + taken +
                                       "' already exists.  Please select a distinct object name. (Note: Display names "
                                       "do not have to be unique.)";
            for (;;) {
                SpoolMemberNameRecord record;
                record.prompt = prompt;
                record.name = name;
                record.displayName = display;
                // Cancelling here leaves everything as it was: nothing has been removed and the
                // guard is not yet set.
                if (RunDialog("SPOOL_DUPLICATENAME", record) != kDialogOk) return 0;
                name = record.name;
                display = record.displayName;
                name = UpperAscii(name.c_str());
                if (!name.empty() && destination->IsMemberNameFree(name, -1) &&
                    CheckObjectName(name.c_str(), false) == 0)
                    break;
            }
        }
    }
    moveGuard_ = 1;
    // Record and scale are copied first, since RemoveMember deletes the record of an ordinary
    // member.
    const WinInfo model = *source->records_[index];
    const double scale = source->GetMemberRawScale(index);
    // The member leaves the list before the insertion, so within one spool the position counts the
    // remaining members: moving A in A, B, C to position 2 gives B, C, A.
    source->RemoveMember(index, false, false, false);
    // Renamed between removal and insertion, so the source drops the old name from its index and
    // the destination files the new one.
    member->SetNameText(name.c_str());
    if (display != member->GetDisplayNameField().c_str()) member->SetDisplayName(display.c_str());
    const int inserted = destination->InsertMember(member, position, scale, false, false, &model);
    if (inserted) {
        source->InvalidateSizes();
        destination->RebuildWindow();
    }
    moveGuard_ = 0;
    MarkModified();
    return inserted;
}

int SpoolViewObject::Flatten(int index) {
    std::string question;
    if (index < 0) {
        question = "Are you sure you want to flatten this spool object?";
    } else {
        viewObject* member = GetMember(index);
        if (!member) return 0;
        vstring& display = member->GetDisplayNameField();
        const char* shown = (flags_ & kSpoolDisplayNames) && !display.IsEmpty() ? display.c_str() : member->GetNameChars();
        question = std::string("Are you sure you want to flatten the spool labeled ") + shown + "?";
    }
    if (!Confirmed(question)) return 0;
    // The question and the window rebuild happen once out here; the recursive work below does
    // neither.
    FlattenInto(index);
    RebuildWindow();
    return 1;
}

void SpoolViewObject::FlattenInto(int index) {
    if (index < 0) {
        // Runs backwards because flattening puts several members in place of one. Only indexes
        // above i shift, and those have been dealt with.
        for (int i = GetMemberCount() - 1; i >= 0; --i)
            if (dynamic_cast<SpoolViewObject*>(members_[i])) FlattenInto(i);
        return;
    }
    auto* nested = dynamic_cast<SpoolViewObject*>(GetMember(index));
    if (!nested) return;
    // The inner spools are flattened first, so what is moved up afterwards is no longer nested.
    nested->FlattenInto(-1);
    // Taken out before its contents come up, which also frees its name for a member that bears the
    // same one.
    RemoveMember(index, false, false, false);
    int at = index;
    while (nested->GetMemberCount() > 0 && !ErrorPending()) {
        // The first member is taken each time and "at" moves on with each insertion, so the order
        // holds: flattening S in A, S(B, C), D gives A, B, C, D. Record and scale are again read
        // before the removal.
        const WinInfo model = *nested->records_[0];
        const double scale = nested->GetMemberRawScale(0);
        viewObject* member = nested->members_[0];
        nested->RemoveMember(0, false, false, false);
        member->SetNameText(FreeNameIn(*this, UpperAscii(member->GetNameChars())).c_str());
        if (InsertMember(member, at, scale, false, false, &model)) ++at;
    }
    nested->ClearName();
    // RemoveMember cleared parent_, so this also frees the nested spool's own record.
    delete nested;
    MarkModified();
}

void SpoolViewObject::RebuildWindow() {
    SpoolViewObject* root = GetRootSpool();
    // A spool without a window has no pane, and nothing needs redrawing.
    if (root->pane_) root->pane_->Rebuild(0, 0);
}

void SpoolViewObject::RefreshPane() {
    SpoolViewObject* root = GetRootSpool();
    if (root->pane_) root->pane_->Refresh();
}

// --- @-members -----------------------------------------------------------------------------------

namespace {

// These codes tie the keyword table to the two evaluators below. A new member needs a code, a row
// in kSpoolMembers and a branch in the evaluator that answers it.
enum SpoolMemberCode { kMemberCount = 0, kMemberTotalCount = 1, kMemberObjName = 2, kMemberObjType = 3 };

const KeywordEntry kSpoolMembers[] = {
    {"@COUNT", 263, kMemberCount},
    {"@TOTALCOUNT", 263, kMemberTotalCount},
    {"@OBJNAME", 263, kMemberObjName},
    {"@OBJTYPE", 263, kMemberObjType},
    kEndOfKeywords,
};

// "@OBJNAME(2)": the member word and the argument text.
void SplitMemberText(const vstring& text, std::string* word, std::string* argument) {
    const std::string whole(text.c_str());
    const size_t open = whole.find('(');
    *word = UpperAscii(whole.substr(0, open).c_str());
    argument->clear();
    if (open == std::string::npos) return;
    // The last closing parenthesis is sought, so an argument may contain some itself. If it is
    // missing, the argument runs to the end: "@OBJNAME(2" still gives "2".
    size_t close = whole.rfind(')');
    if (close == std::string::npos || close < open) close = whole.size();
    *argument = whole.substr(open + 1, close - open - 1);
    // One pair of enclosing quotes is dropped. The length test keeps a lone quote from counting as
    // both the opening and the closing one.
    if (argument->size() >= 2 && argument->front() == '"' && argument->back() == '"')
        *argument = argument->substr(1, argument->size() - 2);
}

}  // namespace

const KeywordEntry* SpoolViewObject::GetMemberTable() const { return kSpoolMembers; }

// Only the two counts have a numeric form. Other words give null without raising an error here;
// EvaluateMember is the one that reports an unknown word.
object* SpoolViewObject::EvaluateMemberObject(const vstring& memberName) {
    if (ErrorPending()) return nullptr;
    std::string word, argument;
    SplitMemberText(memberName, &word, &argument);
    int code = -1;
    LookupKeyword(kSpoolMembers, word.c_str(), &code);
    if (code == kMemberCount) return Scalar::ConstructValue(GetMemberCount());
    if (code == kMemberTotalCount) return Scalar::ConstructValue(CountLeafMembers());
    return nullptr;
}

vstring& SpoolViewObject::EvaluateMember(const vstring& memberName) {
    // The result lives in a temporary string from the shared supply and not in the spool, so a
    // caller that needs it for longer should copy it. It stays empty whenever an error is pending
    // or raised.
    vstring& result = NextTempString();
    result.Clear();
    if (ErrorPending()) return result;
    std::string word, argument;
    SplitMemberText(memberName, &word, &argument);
    int code = -1;
    LookupKeyword(kSpoolMembers, word.c_str(), &code);
    char buffer[32];
    switch (code) {
        case kMemberCount:
        case kMemberTotalCount:
            std::snprintf(buffer, sizeof buffer, "%d", code == kMemberCount ? GetMemberCount() : CountLeafMembers());
            result.AssignFromChars(buffer);
            return result;
        case kMemberObjName:
        case kMemberObjType: {
            SpoolViewObject* holder = nullptr;
            int index = -1;
            const vstring reference(argument.c_str());
            if (!FindMember(reference, &holder, &index)) {
                SetMemberNotFound(reference);
                return result;
            }
            // FindMember returned true, so holder is set and the index is valid there; no null
            // test is needed.
            viewObject* member = holder->GetMember(index);
            if (code == kMemberObjName) {
                result.AssignFromChars(member->GetNameChars());
                return result;
            }
            const char* type = GetMemberTypeName(member->GetTypeCode());
            if (!*type) SetMemberNotFound(reference);
            else result.AssignFromChars(type);
            return result;
        }
        default:
            SetErrorWithText(kErrorNotAMember, vstring(word.c_str()), GetNameText());
            return result;
    }
}
