// The named-object container and the page: lookup through the argument,
// scope and object lists, free and default names, the hidden shared objects
// and the current page.
#include "workfile/pages/workfile.h"

#include <cassert>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/object_filter.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/name_patterns.h"
#include "data/groups/series_list.h"
#include "data/lists/var_list.h"
#include "data/samples/sample.h"
#include "matrix/objects/matrix_objects.h"
#include "data/series/series.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"

namespace {

workfile* currentPage = nullptr;

bool IsFixedName(const char* name) { return std::strcmp(name, "C") == 0 || std::strcmp(name, "RESID") == 0; }

bool IsSeriesLike(int typeCode) {
    return typeCode == kTypeSeries || typeCode == kTypeAlpha || typeCode == kTypeLink;
}

// An alias followed to its target, with the type test of lookups: an asked
// type 36 accepts every code from 36 on.
nobject* FollowAlias(object* found, int typeCode) {
    if (!found) return nullptr;
    if (found->GetTypeCode() == kTypeAlias) {
        if (ErrorPending()) return nullptr;
        found = AliasTarget(found);
        if (!found) return nullptr;
        int targetType = found->GetTypeCode();
        if (typeCode != 0 && targetType != typeCode && !(typeCode == kTypeAnyMatrix && targetType >= kTypeAnyMatrix))
            return nullptr;
    }
    return found->IsNamedObject() ? static_cast<nobject*>(found) : nullptr;
}

}  // namespace

// --- obHolder -------------------------------------------------------------------------------

obHolder::~obHolder() {
    DeleteObjects();
    delete autoSeries;
    autoSeries = nullptr;
    delete displayFilter;
    displayFilter = nullptr;
}

void obHolder::DeleteObjects() {
    // Automatic series go first, while the series they are computed from
    // are still there.
    ReleaseAutoSeriesCache(autoSeries);
    if (!objects) return;
    // Each object is taken out before it goes, so that its destructor finds
    // nothing to leave; the page is current meanwhile for what it asks.
    // Lists (groups) go first: they hold references to series of the page
    // and release them as they go, which must happen while those live.
    for (int index = objects->Count() - 1; index >= 0; --index) {
        object* member = objects->At(index);
        if (!dynamic_cast<var_list*>(member)) continue;
        for (int k = index; k + 1 < objects->Count(); ++k) objects->Slots()[k] = objects->Slots()[k + 1];
        objects->Slots()[objects->Count() - 1] = nullptr;
        objects->SetCount(objects->Count() - 1);
        if (member->IsNamedObject()) static_cast<nobject*>(member)->CloseWindow();
        delete member;
    }
    while (objects->Count() > 0) {
        object* last = objects->At(objects->Count() - 1);
        objects->Slots()[objects->Count() - 1] = nullptr;
        objects->SetCount(objects->Count() - 1);
        if (last && last->IsNamedObject()) static_cast<nobject*>(last)->CloseWindow();
        delete last;
    }
    delete objects;
    objects = nullptr;
}

void obHolder::SelectObjects(objectList& list, const char* pattern, bool seriesOnly, bool includeFixed) {
    list.SetCount(0);
    if (objects) {
        for (int index = 0; index < objects->Count(); ++index) {
            object* candidate = objects->At(index);
            if (!candidate->GetStateByte()) continue;
            if (seriesOnly && !IsSeriesLike(candidate->GetTypeCode())) continue;
            const char* name = candidate->GetNameChars();
            if (!includeFixed && IsFixedName(name)) continue;
            if (WildcardMatch(name, pattern, true)) list.AddObject(candidate);
        }
    }
    workfile* page = ActivePageOf(this);
    objectList* arguments = page ? page->argumentList : nullptr;
    if (!arguments) return;
    for (int index = 0; index < arguments->Count(); ++index) {
        object* entry = arguments->At(index);
        object* target = entry->GetTypeCode() == kTypeAlias ? AliasTarget(entry) : entry;
        if (!target || (seriesOnly && target->GetTypeCode() != kTypeSeries)) continue;
        if (WildcardMatch(entry->GetNameChars(), pattern, true)) list.AddObject(target);
    }
}

// --- workfile: construction and destruction ------------------------------------------------

workfile::workfile() { workfileName = "UNTITLED"; }

workfile::~workfile() {
    // The windows made on the page close while all it holds is whole.
    if (auto goingWindows = GetObjectWindowAccess().PageGoing) goingWindows(this);
    if (parent && parent != this) parent->ResetLinkIndices(this);
    // Nothing that the page's objects ask while they go may reach a page
    // that is half gone: this page is current for the duration.
    workfile* saved = currentPage;
    currentPage = this;
    DeleteParts();
    DeleteObjects();
    currentPage = saved == this ? nullptr : saved;
}

void workfile::DeleteParts() {
    // The objects go first (C, RESID and the constant series among them):
    // dependents let go of their placeholders and the page sample while
    // both still exist.
    C = nullptr;
    resid = nullptr;
    constant = nullptr;
    defaultEquation = nullptr;
    // The default group holds references to series of the page.
    ReplaceDefaultGroup(nullptr);
    DeleteObjects();
    delete pageSample;
    pageSample = nullptr;
    delete zeroSeries;
    zeroSeries = nullptr;
    if (placeholders) {
        while (placeholders->Count() > 0) {
            object* last = placeholders->At(placeholders->Count() - 1);
            placeholders->SetCount(placeholders->Count() - 1);
            delete last;
        }
        delete placeholders;
        placeholders = nullptr;
    }
    // The placeholder group holds the placeholder series: it goes first.
    delete placeholderGroup;
    placeholderGroup = nullptr;
    delete placeholderSeries;
    placeholderSeries = nullptr;
    delete selection;
    selection = nullptr;
    delete structure;
    structure = nullptr;
}

workbook* workfile::GetWorkbook() {
    if (PageCount() > 0 || dynamic_cast<workbook*>(this)) return static_cast<workbook*>(this);
    return parent;
}

// --- lookup and lists ----------------------------------------------------------------------

namespace {

// False when the name is its own upper case: no ASCII letter of it is lower
// case. A name not on the page is looked for once then, not again in a copy
// made upper case (the search of every name a new object takes). Long texts
// are copied as before, so that a text over the length limit reports it.
bool MayHaveLowerCase(const char* name) {
    for (int k = 0; name[k]; ++k)
        if ((name[k] >= 'a' && name[k] <= 'z') || k >= 255) return true;
    return false;
}

}  // namespace

nobject* workfile::FindObject(const char* name, int typeCode, bool report) {
    workfile* page = ActivePage();
    if (!page || !name) return nullptr;
    object** slot = page->LocateName(name, typeCode, report);
    return slot ? FollowAlias(*slot, typeCode) : nullptr;
}

object** workfile::LocateName(const char* name, int typeCode, bool report) {
    workfile* page = ActivePage();
    if (!page || !name) return nullptr;
    object** slot = LocateExactName(name, typeCode);
    if (!slot && MayHaveLowerCase(name)) {
        // Names are kept upper-cased (the hidden constant series aside), so
        // any spelling of a name finds it.
        vstring upper;
        upper.AssignUpper(name);
        if (std::strcmp(upper.c_str(), name) != 0) slot = LocateExactName(upper.c_str(), typeCode);
    }
    if (!slot && report) SetErrorWithChars(kErrorNotDefined, name, "");
    return slot;
}

object** workfile::LocateExactName(const char* name, int typeCode) {
    workfile* page = ActivePage();
    if (page->argumentList) {
        if (object** slot = page->argumentList->FindByName(name, typeCode, false)) return slot;
    }
    objectList* list = page->scopeList ? page->scopeList : page->objects;
    return list ? list->FindByName(name, typeCode, false) : nullptr;
}

object** workfile::LocateObject(object* target, bool report, bool includeCache) {
    workfile* page = ActivePage();
    if (!page) return nullptr;
    if (page->argumentList)
        if (object** slot = page->argumentList->FindObject(target)) return slot;
    objectList* list = page->scopeList ? page->scopeList : page->objects;
    if (list)
        if (object** slot = list->FindObject(target)) return slot;
    if (includeCache && page->autoSeries)
        if (object** slot = page->autoSeries->FindObject(target)) return slot;
    if (report) SetErrorWithChars(kErrorNotDefined, "Object", "");
    return nullptr;
}

object** workfile::LocateObjectAll(object* target, bool report) {
    workfile* page = ActivePage();
    if (!page) return nullptr;
    for (objectList* list : {page->argumentList, page->scopeList, page->objects})
        if (list)
            if (object** slot = list->FindObject(target)) return slot;
    if (report) SetErrorWithChars(kErrorNotDefined, "Object", "");
    return nullptr;
}

nobject* workfile::SetDefaultEquation(nobject* equation) {
    workfile* page = ActivePage();
    if (!page) return nullptr;
    nobject* chosen = equation;
    if (chosen && chosen->GetTypeCode() != kTypeEquation) chosen = page->defaultEquation;
    if (!chosen && page->objects)
        for (int index = 0; index < page->objects->Count() && !chosen; ++index) {
            object* candidate = page->objects->At(index);
            if (candidate->GetTypeCode() == kTypeEquation && candidate->IsNamedObject())
                chosen = static_cast<nobject*>(candidate);
        }
    if (chosen != page->defaultEquation) page->changed = 1;
    page->defaultEquation = chosen;
    if (page->parent) page->parent->defaultEquation = chosen;
    if (this != page) defaultEquation = chosen;
    return chosen;
}

int workfile::SelectByFilter(objectList& list) {
    workfile* page = ActivePage();
    if (!page || !page->objects) return 0;
    ObjectFilter filter;
    if (!filter.Edit(nullptr, page)) return 0;
    list.SetCount(0);
    for (int index = 0; index < page->objects->Count(); ++index) {
        object* candidate = page->objects->At(index);
        if (filter.Matches(candidate)) list.AddObject(candidate, false);
    }
    return 1;
}

void workfile::SeekListed(int n) {
    workfile* page = ActivePage();
    if (!page) return;
    page->listed = 0;
    for (int passed = 0; passed < n && NextListed(); ++passed) {
    }
}

object* workfile::NextListed() {
    workfile* page = ActivePage();
    if (!page || !page->objects) return nullptr;
    while (page->listed < page->objects->Count()) {
        object* candidate = page->objects->At(page->listed++);
        if (!page->displayFilter || page->displayFilter->Matches(candidate)) return candidate;
    }
    return nullptr;
}

int workfile::CountListed() {
    workfile* page = ActivePage();
    if (!page || !page->objects) return 0;
    int count = 0;
    for (int index = 0; index < page->objects->Count(); ++index)
        if (!page->displayFilter || page->displayFilter->Matches(page->objects->At(index))) ++count;
    return count;
}

objectList* workfile::GetSelection(bool resync) {
    workfile* page = ActivePage();
    if (!page || !page->selection) return nullptr;
    if (resync && page->objects) page->selection->KeepCommon(*page->objects);
    return page->selection;
}

int workfile::AddObject(nobject* added) {
    workfile* page = ActivePage();
    if (!page) return 0;
    objectList* list = page->scopeList ? page->scopeList : page->objects;
    return list ? list->AddObject(added) : 0;
}

int workfile::RemoveObject(const char* name, int typeCode, bool report) {
    workfile* page = ActivePage();
    if (!page) return 0;
    if (page->argumentList && page->argumentList->FindByName(name, typeCode, false))
        return page->argumentList->DeleteByName(name, typeCode, report);
    objectList* list = page->scopeList ? page->scopeList : page->objects;
    if (!list) return 0;
    // Link indices keyed by a series that goes are dropped before it goes.
    object** going = list->FindByName(name, typeCode, false);
    if (workbook* book = GetWorkbook(); book && going && *going && (*going)->IsSeries())
        book->ForgetLinkSeries(static_cast<series*>(*going));
    return list->DeleteByName(name, typeCode, report);
}

void workfile::ReplaceDefaultGroup(series_list* group) {
    if (group == defaultGroup) return;
    if (series_list* old = defaultGroup) {
        defaultGroup = nullptr;
        old->CloseWindow();
        delete old;
    }
    if (!group) return;
    // The page keeps a reference of its own, so that a window that lets go
    // of the group (closing, CLOSEALL) never deletes it; and the group is a
    // dependent of its members, so that a member deleted leaves it.
    group->EnableAutoDelete();
    group->TakeReference();
    group->MakeDependencySpec("", 0, this);
    defaultGroup = group;
}

int workfile::TakeOut(object* target) {
    workfile* page = ActivePage();
    if (!page) return 0;
    int removed = 0;
    if (page->objects && page->objects->RemoveObject(target)) removed = 1;
    if (!removed && page->scopeList && page->scopeList->RemoveObject(target)) removed = 1;
    if (!removed && page->argumentList && page->argumentList->RemoveObject(target)) removed = 1;
    if (page->autoSeries) page->autoSeries->RemoveObject(target);
    if (page->selection) page->selection->RemoveObject(target);
    if (target == page->defaultEquation) page->defaultEquation = nullptr;
    // The workbook keeps a copy of its current page's equation: it must not
    // outlive the object either.
    if (page->parent && target == page->parent->defaultEquation) page->parent->defaultEquation = nullptr;
    return removed;
}

vstring workfile::MakeFreeName(const char* base, int* counter) {
    workfile* page = ActivePage();
    vstring name(base ? base : "");
    objectList* list = page ? (page->scopeList ? page->scopeList : page->objects) : nullptr;
    if (!list) {
        objectList empty;
        return vstring(empty.MakeUniqueName(name, counter));
    }
    return vstring(list->MakeUniqueName(name, counter));
}

vstring workfile::GetFreeName(const char* name, bool keepIfFree) {
    if (keepIfFree && name && *name && !FindObject(name, 0, false)) return vstring(name);
    return MakeFreeName(name, nullptr);
}

void workfile::SetWorkfileName(const char* name) { workfileName.AssignUpper(name ? name : ""); }

void workfile::RenameObject(const char* oldName, const char* newName, bool replaceAllowed) {
    if (ErrorPending() || !oldName || !newName || std::strcmp(oldName, newName) == 0) return;
    nobject* found = FindObject(oldName, 0, replaceAllowed);
    if (!found || ErrorPending()) return;
    if (found->GetStateByte() || !replaceAllowed) found->Rename(newName, 1, 1);
}

objectList* workfile::SetScopeList(objectList* list) {
    workfile* page = ActivePage();
    if (page) page->scopeList = list;
    return list;
}

objectList* workfile::SetArgumentList(objectList* list) {
    workfile* page = ActivePage();
    if (page) page->argumentList = list;
    return list;
}

// --- structure and dates -------------------------------------------------------------------

const DateCalendar* workfile::GetCalendar() const {
    const workfile* page = const_cast<workfile*>(this)->ActivePage();
    return page && page->structure ? &page->structure->calendar : nullptr;
}

int workfile::GetFrequency() const {
    const workfile* page = const_cast<workfile*>(this)->ActivePage();
    return page && page->structure ? page->structure->frequency : kFrequencyUndated;
}

int workfile::IsPanel() const {
    const workfile* page = const_cast<workfile*>(this)->ActivePage();
    const WFStructure* s = page ? page->structure : nullptr;
    return s && s->hasIds && s->ids && s->ids->dimCount - s->datedById >= 1 && s->ids->dimCount > 1;
}

int workfile::HasDates() const {
    const workfile* page = const_cast<workfile*>(this)->ActivePage();
    const WFStructure* s = page ? page->structure : nullptr;
    if (!s) return 0;
    if (s->hasIds) return s->datedById && s->firstDate.day >= 0;
    return s->calendar.unit != kUnitUndated;
}

double workfile::GetObservationDate(long long obs, bool endFlag) const {
    const workfile* page = const_cast<workfile*>(this)->ActivePage();
    return page && page->structure ? page->structure->GetObsDate(obs, endFlag).ToNumber() : DateValue().ToNumber();
}

std::string workfile::FormatObsLabel(long long obs) const {
    const workfile* page = const_cast<workfile*>(this)->ActivePage();
    return page && page->structure ? page->structure->GetObsLabel(obs, false) : std::string();
}

// --- hidden shared objects -----------------------------------------------------------------

series* workfile::GetZeroSeries(bool create) {
    workfile* page = ActivePage();
    if (!page) return nullptr;
    if (!page->zeroSeries && create && !ErrorPending()) {
        // A series takes the length of the current page.
        CurrentPageScope current(page);
        page->zeroSeries = new series(kSeriesStored);
        page->zeroSeries->Fill(0.0);
    }
    return page->zeroSeries;
}

series* workfile::GetPlaceholderSeries(bool create) {
    workfile* page = ActivePage();
    if (!page) return nullptr;
    if (!page->placeholderSeries && create) {
        CurrentPageScope current(page);
        page->placeholderSeries = new series(kSeriesStored);
    }
    return page->placeholderSeries;
}

series_list* workfile::GetPlaceholderGroup(bool create) {
    workfile* page = ActivePage();
    if (!page) return nullptr;
    if (!page->placeholderGroup && create) {
        series* placeholder = GetPlaceholderSeries(true);
        if (!placeholder) return nullptr;
        CurrentPageScope current(page);
        page->placeholderGroup = new series_list(30);
        page->placeholderGroup->AddMember(placeholder, 0, false, 0, true, nullptr);
    }
    return page->placeholderGroup;
}

void workfile::DropZeroSeries() {
    workfile* page = ActivePage();
    if (!page) return;
    delete page->zeroSeries;
    page->zeroSeries = nullptr;
}

void workfile::ResolvePlaceholders() {
    workfile* page = ActivePage();
    if (!page || !page->placeholders) return;
    CurrentPageScope current(page);
    for (int index = page->placeholders->Count() - 1; index >= 0; --index) {
        if (index >= page->placeholders->Count()) continue;
        object* entry = page->placeholders->At(index);
        if (entry->GetTypeCode() != kTypeDependencyPlaceholder) continue;
        auto* placeholder = static_cast<phantomDep*>(entry);
        nobject* real = page->FindObject(placeholder->GetNameChars(), 0, false);
        if (!real || real->GetTypeCode() != placeholder->expectedType) continue;
        // Held for the step: a dependent letting go must not delete it.
        real->TakeReference();
        HandOverDependents(placeholder, real);
        real->DropReference();
    }
}

void workfile::SetPlaceholderList(objectList* list) {
    workfile* page = ActivePage();
    if (!page || list == page->placeholders) return;
    delete page->placeholders;
    page->placeholders = list;
}

void workfile::ReplacePageSample(sample* replacement) {
    workfile* page = ActivePage();
    if (!page) {
        delete replacement;
        return;
    }
    delete page->pageSample;
    page->pageSample = replacement;
}

void workfile::RefreshSampleObjects() {
    workfile* page = ActivePage();
    if (!page || !page->objects) return;
    for (int index = 0; index < page->objects->Count() && !ErrorPending(); ++index) {
        object* candidate = page->objects->At(index);
        if (candidate->GetTypeCode() == kTypeSample) static_cast<sample*>(candidate)->Reapply();
    }
}

// --- the current page ----------------------------------------------------------------------

workfile* GetCurrentWorkfile() { return currentPage; }
void SetCurrentWorkfile(workfile* page) { currentPage = page; }

workbook* GetCurrentWorkbook() { return currentPage ? currentPage->GetWorkbook() : nullptr; }

workfile* ActivePageOf(viewObject* page) {
    if (!page || page->GetTypeCode() != kTypeWorkfile) return nullptr;
    return static_cast<workfile*>(page)->ActivePage();
}

int CheckRegularPage(bool report) {
    workfile* page = ActivePageOf(currentPage);
    if (!page || !page->structure || !page->structure->hasIds) return 0;
    if (report) SetError(kErrorIrregularPage);
    return 1;
}

vstring MakeDefaultObjectName(const nobject& named) {
    const char* base;
    switch (named.GetTypeCode()) {
        case kTypeEquation: base = "EQ"; break;
        case kTypeSystem: base = "SYS"; break;
        case kTypeSspace: base = "SS"; break;
        case kTypeSeries: base = "SER"; break;
        default: base = TypeNameOfCode(named.GetTypeCode()).c_str(); break;
    }
    vstring text(base);
    if (!currentPage) {
        objectList empty;
        return vstring(empty.MakeUniqueName(text));
    }
    return currentPage->MakeFreeName(text.c_str(), nullptr);
}
