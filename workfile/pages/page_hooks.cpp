// The page hooks filled from the workfile page.
#include "workfile/pages/page_hooks.h"

#include <algorithm>

#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/objects/type_codes.h"
#include "core/text/name_patterns.h"
#include "core/text/program_executor_access.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/samples/sample_page_access.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/page_range.h"
#include "data/series/series.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// HookSpecialDisplayFlags returns one of these two values or -1. 135 is 131 with the bit of value
// 4 also set, so a hidden object carries every flag of a fixed one.
constexpr int kHiddenObjectFlags = 135;
constexpr int kFixedObjectFlags = 131;

// The page's current sample as the layers below read samples.
class PageSampleView : public ObservationSample {
public:
    // Borrowed, not owned. HookCurrentSample sets it before handing the view out, and every method
    // below follows it without a null check.
    const sample* of = nullptr;
    int FirstIncluded() const override { return of->first; }
    int LastIncluded() const override { return of->last; }
    int GapCount() const override { return of->gaps; }
    int IncludedCount() const override { return of->included; }
    const unsigned char* Mask() const override { return of->Mask(); }
    bool IsIncluded(int obs) const override { return of->IsIncluded(obs); }
    void GetBounds(int section, int* first, int* last) const override { of->GetBounds(section, first, last); }
};

// One view serves all callers. It is made at first use and never deleted, so its address stays
// valid until the program ends.
PageSampleView& SampleView() {
    static PageSampleView* view = new PageSampleView;
    return *view;
}

viewObject* HookCurrentPage() { return GetCurrentWorkfile(); }

void HookSetCurrentPage(viewObject* page) {
    // The type code is tested before the cast. Null or an object of another type leaves no current
    // page rather than a wrongly cast pointer.
    SetCurrentWorkfile(page && page->GetTypeCode() == kTypeWorkfile ? static_cast<workfile*>(page) : nullptr);
}

int HookIsReadingPage() { return 0; }

void HookMarkModified(viewObject* page) {
    // ActivePageOf may give null, so each hook built on it tests the result and falls back to a
    // neutral answer such as 0, null or an empty text.
    if (workfile* active = ActivePageOf(page)) active->changed = 1;
}

// The page argument is ignored because the resize counter is shared by all pages. ResizePage
// changes objects one after another, so a recomputation in between could mix series of the old and
// the new length.
int HookRefusesRecomputation(viewObject*) { return IsResizingPage() ? 1 : 0; }

objectList* HookObjectList(viewObject* page) {
    workfile* active = ActivePageOf(page);
    return active ? active->objects : nullptr;
}

objectList* HookLocalList(viewObject* page) {
    workfile* active = ActivePageOf(page);
    return active ? active->scopeList : nullptr;
}

objectList* HookAliasList(viewObject* page) {
    workfile* active = ActivePageOf(page);
    return active ? active->argumentList : nullptr;
}

objectList* HookPlaceholderList(viewObject* page, int create) {
    workfile* active = ActivePageOf(page);
    if (!active) return nullptr;
    // The list is made on the first request with create set. A plain lookup leaves the page as it
    // is and may therefore return null.
    if (!active->placeholders && create) active->placeholders = new objectList(20, true);
    return active->placeholders;
}

int HookAddObject(viewObject* page, nobject* added) {
    workfile* active = ActivePageOf(page);
    return active ? active->AddObject(added) : 0;
}

int HookRemoveObject(viewObject* page, nobject* removed) {
    workfile* active = ActivePageOf(page);
    if (!active) return 0;
    // Program references and the workbook's link record are dropped first, while the object still
    // belongs to the page; TakeOut comes last and gives the result.
    ForgetProgramReferences(removed);
    if (workbook* book = active->GetWorkbook(); book && removed && removed->IsSeries())
        book->ForgetLinkSeries(static_cast<series*>(removed));
    return active->TakeOut(removed);
}

nobject* HookFindObject(viewObject* page, const char* name, int typeCode) {
    workfile* active = ActivePageOf(page);
    return active ? active->FindObject(name, typeCode, false) : nullptr;
}

void HookMakeFreeName(viewObject* page, vstring& name) {
    workfile* active = ActivePageOf(page);
    // Without a page the caller's name stays unchanged.
    if (active) name = active->MakeFreeName(name.c_str(), nullptr);
}

// Matches are added to whatever the list already holds; it is not cleared first. A missing page or
// object list also counts as success, with nothing added.
int HookSelectObjects(viewObject* page, objectList* list, const char* pattern, int typeCode) {
    workfile* active = ActivePageOf(page);
    if (!active || !active->objects) return 1;
    for (int index = 0; index < active->objects->Count(); ++index) {
        object* candidate = active->objects->At(index);
        // Type code 0 accepts objects of every type.
        if (typeCode != 0 && candidate->GetTypeCode() != typeCode) continue;
        if (WildcardMatch(candidate->GetNameChars(), pattern, true)) list->AddObject(candidate);
    }
    return 1;
}

bool IsFixedObjectOf(workfile* page, nobject* target) {
    // The test compares addresses, not names, so another object with the same name as C or resid
    // is not taken for a fixed one.
    return page && target && (target == static_cast<nobject*>(page->C) || target == page->resid);
}

int HookIsProtected(nobject* target) {
    // The current page is asked first, which also covers a page that no open workbook lists. After
    // that every page of every open workbook is searched, since the target may belong to a page
    // that is not current.
    if (IsFixedObjectOf(ActivePageOf(GetCurrentWorkfile()), target)) return 1;
    for (int book = 0; book < OpenWorkbookCount(); ++book) {
        workbook* open = OpenWorkbookAt(book);
        for (int page = 0; page < open->PageCount(); ++page)
            if (IsFixedObjectOf(open->PageAt(page), target)) return 1;
    }
    return 0;
}

int HookSpecialDisplayFlags(viewObject* page, nobject* target) {
    workfile* active = ActivePageOf(page);
    if (!active) return -1;
    // Placeholders may not have been made yet. Without the test of target, a null target would
    // equal a null placeholder pointer and count as a match.
    const bool placeholder =
        target && (target == active->placeholderSeries || target == static_cast<nobject*>(active->placeholderGroup));
    // The hidden case is decided before the fixed one, so an object that met both tests would get
    // 135.
    if (target == active->constant || placeholder) return kHiddenObjectFlags;
    if (IsFixedObjectOf(active, target)) return kFixedObjectFlags;
    return -1;
}

int HookObservationCount(viewObject* page) {
    workfile* active = ActivePageOf(page);
    return active ? active->obsCount : 0;
}

int HookIsSameCrossSection(viewObject* page, int obs, int offset) {
    workfile* active = ActivePageOf(page);
    if (!active || !active->structure) return 0;
    return active->structure->IsSameCrossSection(obs, offset) ? 1 : 0;
}

int HookFrequency(viewObject* page) {
    workfile* active = ActivePageOf(page);
    return active ? active->GetFrequency() : kFrequencyUndated;
}

// Day and milliseconds are both input and output: the date passed in is replaced by the converted
// one. Without a page or structure they keep their values.
void HookPeriodStart(viewObject* page, int* day, int* milliseconds) {
    workfile* active = ActivePageOf(page);
    if (!active || !active->structure) return;
    DateValue start = active->structure->calendar.ConvertDate(DateValue(*day, *milliseconds), false, false);
    *day = start.day;
    *milliseconds = start.ms;
}

bool HookFormatPageDate(viewObject* page, int day, int milliseconds, int, char* buffer, int capacity) {
    workfile* active = ActivePageOf(page);
    // A capacity of at least 1 is required because the closing zero takes one byte. On every false
    // return the buffer is left untouched.
    if (!active || !active->structure || capacity < 1) return false;
    std::string text = active->structure->FormatDate(DateValue(day, milliseconds));
    if (text.empty()) return false;
    // Longer texts are cut to fit. With capacity 5, "1990Q1" becomes "1990" in bytes 0 to 3 and
    // the zero goes into byte 4.
    text.resize(std::min<size_t>(text.size(), static_cast<size_t>(capacity - 1)));
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = '\0';
    return true;
}

const ObservationSample* HookCurrentSample(viewObject* page) {
    workfile* active = ActivePageOf(page);
    if (!active || !active->pageSample) return nullptr;
    // The shared view is pointed at this page's sample on each call, so a result obtained earlier
    // for another page now shows this one. ResizePage deletes the old sample, so callers need to
    // ask again after a resize.
    SampleView().of = active->pageSample;
    return &SampleView();
}

const char* HookCurrentSampleText(viewObject* page) {
    workfile* active = ActivePageOf(page);
    return active && active->pageSample ? active->pageSample->GetText(false).c_str() : "";
}

const SampleStructure* HookStructure(viewObject* page) {
    workfile* active = ActivePageOf(page);
    return active ? active->structure : nullptr;
}

// Unlike HookCurrentSample this gives the page's own sample object, not the read-only view. The
// page keeps ownership, and the pointer does not outlive a ResizePage, which replaces the sample.
sample* HookPageSample(viewObject* page) {
    workfile* active = ActivePageOf(page);
    return active ? active->pageSample : nullptr;
}

void HookSampleChanged(viewObject* page) {
    // Only the page's changed flag is set here; nothing is recomputed or repainted.
    if (workfile* active = ActivePageOf(page)) active->changed = 1;
}

}  // namespace

// Fills two tables of functions, one for the core and one for the data layer, so that those layers
// can reach the page without depending on its class.
void RegisterPageHooks() {
    CurrentPageAccess access;
    access.GetCurrentPage = HookCurrentPage;
    access.SetCurrentPage = HookSetCurrentPage;
    access.IsReadingPage = HookIsReadingPage;
    access.MarkPageModified = HookMarkModified;
    access.RefusesRecomputation = HookRefusesRecomputation;
    access.ObjectList = HookObjectList;
    access.LocalList = HookLocalList;
    access.AliasList = HookAliasList;
    access.PlaceholderList = HookPlaceholderList;
    access.AddObject = HookAddObject;
    access.RemoveObject = HookRemoveObject;
    access.FindObject = HookFindObject;
    access.MakeFreeName = HookMakeFreeName;
    access.SelectObjects = HookSelectObjects;
    access.IsProtected = HookIsProtected;
    access.SpecialDisplayFlags = HookSpecialDisplayFlags;
    access.ObservationCount = HookObservationCount;
    access.IsSameCrossSection = HookIsSameCrossSection;
    access.Frequency = HookFrequency;
    access.PeriodStart = HookPeriodStart;
    access.FormatPageDate = HookFormatPageDate;
    access.CurrentSample = HookCurrentSample;
    access.CurrentSampleText = HookCurrentSampleText;
    RegisterCurrentPageAccess(access);

    DataPageAccess data;
    data.Structure = HookStructure;
    data.CurrentSample = HookPageSample;
    data.SampleChanged = HookSampleChanged;
    // List items that are expressions become the page's automatic series;
    // members of groups read back before their series exist stand for the
    // page's placeholder series until the series come.
    data.ResolveSeries = ResolveAutoSeries;
    data.PlaceholderSeries = [] {
        // The page is looked up at each call, not at registration, so the answer follows whichever
        // page is current then, including one set for the length of a resize.
        workfile* page = GetCurrentWorkfile();
        return page ? page->GetPlaceholderSeries(true) : nullptr;
    };
    data.PlaceholderGroup = []() -> var_list* {
        workfile* page = GetCurrentWorkfile();
        return page ? page->GetPlaceholderGroup(true) : nullptr;
    };
    RegisterDataPageAccess(data);
}
