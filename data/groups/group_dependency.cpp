// Groups as dependents of their members.
#include "data/groups/group_dependency.h"

#include "core/objects/current_page.h"
#include "core/objects/modification_stamp.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/lists/list_series_access.h"
#include "data/series/series.h"

namespace {

// The member's name: its written text without a lag or an argument.
std::string MemberName(const std::string& written) { return written.substr(0, written.find('(')); }

}  // namespace

void LinkSourcesFromList(dependencySpec& spec, var_list& list) {
    series* placeholderSeries = ListPlaceholderSeries();
    var_list* placeholderGroup = ListPlaceholderGroup();
    nobject* owner = spec.Owner();
    for (int i = 0; i < list.Count(); ++i) {
        const VarListEntry& member = list.Entry(i);
        const bool waitsForSeries = placeholderSeries && member.object == placeholderSeries;
        if (waitsForSeries || (placeholderGroup && member.object == placeholderGroup)) {
            // All waiting members point to the same shared placeholder object, so only the written
            // text tells which name each one awaits. The lag is cut off: X(-1) waits for X.
            const std::string name = MemberName(member.writtenText);
            object* waiting = waitsForSeries ? dependencySpec::PlaceholderForName(name.c_str(), owner)
                                             : dependencySpec::PlaceholderForGroupName(name.c_str(), owner);
            // The placeholder already lists the owner among its dependents.
            if (waiting && !spec.Sources().FindObject(waiting)) spec.Sources().AddObject(waiting, true);
            continue;
        }
        // A list that contains its own owner must not make the owner a source of itself.
        if (member.object == owner) continue;
        if (!member.object->IsAutoDelete() || member.object->IsUnnamedDerivedSeries()) spec.AddSource(member.object);
    }
}

groupDependencySpec::groupDependencySpec(series_list* group, viewObject* page) : dependencySpec(group, "", page) {
    // Without a current page no sources are linked here, though the specification still counts as
    // defined; Relink can link them later.
    if (GetCurrentPage()) {
        DetachFromSources(true);
        LinkSourcesFromList(*this, *group);
    }
    defined = 1;
}

series_list* groupDependencySpec::Group() const { return static_cast<series_list*>(owner_); }

int groupDependencySpec::Relink() {
    // Detaching first drops sources that are no longer members, so the links are rebuilt from the
    // present list alone.
    DetachFromSources(true);
    LinkSourcesFromList(*this, *Group());
    return 1;
}

// The stamp passed in is not used: the group marks itself modified and hands its own stamp on to
// its dependents.
void groupDependencySpec::Recompute(const ModificationStamp&, int notify) {
    owner_->MarkModified();
    RefreshWindow(notify);
    // Read after MarkModified, so that dependents receive the stamp of this change and not the
    // previous one.
    const ModificationStamp mine = owner_->GetModificationStamp();
    // Walks backwards because a dependent's recomputation may shorten the list. If five dependents
    // shrink to two while index 4 is handled, indexes 3 and 2 are skipped and the walk resumes at
    // 1.
    for (int index = dependents_.Count() - 1; index >= 0; --index) {
        if (index >= dependents_.Count()) continue;  // a recomputation changed the list
        object* dependent = dependents_.At(index);
        if (!dependent->IsNamedObject()) continue;
        if (dependencySpec* theirs = static_cast<nobject*>(dependent)->GetDependency()) theirs->Recompute(mine, notify);
        // An error in one dependent neither stops the others nor reaches the caller.
        ClearError();
    }
}

int groupDependencySpec::UpdateObservation(object* source, int observation, int notify) {
    // A group stamped later than the source already reflects this change, so 0 is returned and
    // nothing is passed on. A source that is not a named object has no stamp to compare and goes
    // straight through.
    if (source->IsNamedObject() &&
        IsNewerStamp(owner_->GetModificationStamp(), static_cast<nobject*>(source)->GetModificationStamp()))
        return 0;
    owner_->MarkModified();
    RefreshWindow(notify);
    owner_->UpdateDependents(observation, notify);
    return 1;
}

int groupDependencySpec::SourceDeleted(object* source) {
    // Cleared even when the owner itself is going or the source has no name; ReplaceSource sets it
    // again once a named object has been linked.
    enabled = 0;
    if (source == owner_ || !source->IsNamedObject()) return 1;
    auto* deleted = static_cast<nobject*>(source);
    RemoveSource(source);
    // The placeholder for the deleted object's name takes its place among the sources, which keeps
    // the group tied to that name. The search before adding prevents a second entry when another
    // member already waits for it.
    if (object* placeholder = PlaceholderFor(deleted, owner_)) {
        if (!sources_.FindObject(placeholder)) sources_.AddObject(placeholder, true);
    }
    // No member may keep pointing at the object that goes; without a
    // placeholder series to stand for it the members go too.
    series_list* group = Group();
    if (series* placeholderSeries = ListPlaceholderSeries()) {
        group->ReplaceMemberObject(deleted, placeholderSeries, false, false);
    } else {
        // Removing from the end leaves the positions still to be visited unchanged, so adjacent
        // duplicates of the object are all found.
        for (int i = group->Count() - 1; i >= 0; --i)
            if (group->Entry(i).object == deleted) group->RemoveMember(i);
    }
    ModificationStamp fresh;
    SetModificationStamp(fresh);
    Recompute(fresh, 1);
    return 1;
}

int groupDependencySpec::ReplaceSource(object* oldSource, object* newSource) {
    // The old source is dropped before the new one is examined, so it is gone even when 0 is
    // returned.
    RemoveSource(oldSource);
    if (!newSource->IsNamedObject()) return 0;
    auto* arrived = static_cast<nobject*>(newSource);
    if (arrived->GetTypeCode() == kTypeSample) {
        // A sample stands in a group as the series its name reads as.
        series_list reading(1);
        reading.AddItems(arrived->GetNameChars(), false, true, kItemExpressions, false, nullptr);
        // If the sample's name does not read as a series, the error is cleared and the members
        // stay as they were.
        if (ErrorPending() || reading.Count() == 0) {
            ClearError();
            return 0;
        }
        arrived = reading.GetMember(0);
        // Holds the series while the group and the source list take it over; the Release below
        // gives this reference back.
        arrived->TakeReference();
        // Members are matched by the sample's name, since arrived now means the series read from
        // it, whose own name may differ.
        Group()->RepointMembersNamed(newSource->GetNameChars(), arrived);
        AddSource(arrived);
        arrived->Release();
    } else {
        Group()->RepointMembersNamed(arrived->GetNameChars(), arrived);
        AddSource(arrived);
    }
    // Undoes the disabling done by SourceDeleted, before the group and its dependents are
    // recomputed with the object in place.
    enabled = 1;
    ModificationStamp fresh;
    SetModificationStamp(fresh);
    Recompute(fresh, 1);
    return 1;
}
