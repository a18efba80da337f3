// The page hook's registration and the calls through it, with their answers
// without a page.
#include "core/objects/current_page.h"

#include "core/text/current_error.h"

namespace {

// Holds the one registered set of page callbacks and passes questions about a page on to it. Most
// calls fetch the current page or take one from the caller, test the page and the callback
// pointer, and give a neutral answer when either is null. Layers below the workfile can therefore
// ask without knowing whether a page or a provider exists.
constexpr int kUndatedFrequency = 6;

CurrentPageAccess access;

}  // namespace

// The whole set is replaced, so a field left null in the new one goes back to its fallback answer
// even if an earlier set had filled it.
void RegisterCurrentPageAccess(const CurrentPageAccess& registered) { access = registered; }
const CurrentPageAccess& GetCurrentPageAccess() { return access; }

viewObject* GetCurrentPage() { return access.GetCurrentPage ? access.GetCurrentPage() : nullptr; }

void SetCurrentPage(viewObject* page) {
    if (access.SetCurrentPage) access.SetCurrentPage(page);
}

bool IsReadingPage() { return access.IsReadingPage && access.IsReadingPage(); }

objectList* CurrentObjectList() {
    viewObject* page = GetCurrentPage();
    return page && access.ObjectList ? access.ObjectList(page) : nullptr;
}

objectList* CurrentLocalList() {
    viewObject* page = GetCurrentPage();
    return page && access.LocalList ? access.LocalList(page) : nullptr;
}

objectList* CurrentPlaceholderList(int create) {
    viewObject* page = GetCurrentPage();
    return page && access.PlaceholderList ? access.PlaceholderList(page, create) : nullptr;
}

int CheckWorkfileAvailable(int needDataPages) {
    // Tested first because CurrentObjectList is null without a page as well, and the caller would
    // then be told of missing data pages instead of a missing workfile.
    if (!GetCurrentPage()) {
        SetError(kErrorNoWorkfile);
        return 1;
    }
    if (needDataPages && !CurrentObjectList()) {
        SetError(kErrorNoDataPages);
        return 1;
    }
    return 0;
}

int RemovePageObject(viewObject* page, nobject* object) {
    return access.RemoveObject ? access.RemoveObject(page, object) : 0;
}

void MarkPageModifiedIn(viewObject* page) {
    if (page && access.MarkPageModified) access.MarkPageModified(page);
}

int SelectPageObjects(viewObject* page, objectList* list, const char* pattern, int typeCode) {
    return page && access.SelectObjects ? access.SelectObjects(page, list, pattern, typeCode) : 0;
}

const char* PageSampleText(viewObject* page) {
    // Null means that nobody could be asked, while a page without a sample answers with an empty
    // text.
    return page && access.CurrentSampleText ? access.CurrentSampleText(page) : nullptr;
}

nobject* FindObjectIn(viewObject* page, const char* name, int typeCode) {
    return page && access.FindObject ? access.FindObject(page, name, typeCode) : nullptr;
}

nobject* FindPageObject(const char* name, int typeCode) { return FindObjectIn(GetCurrentPage(), name, typeCode); }

void MakeFreePageName(vstring& name) {
    viewObject* page = GetCurrentPage();
    if (page && access.MakeFreeName) access.MakeFreeName(page, name);
}

int CurrentPageObservationCount() {
    viewObject* page = GetCurrentPage();
    return page && access.ObservationCount ? access.ObservationCount(page) : 0;
}

bool IsSameCrossSectionOf(viewObject* page, int obs, int offset) {
    if (page && access.IsSameCrossSection) return access.IsSameCrossSection(page, obs, offset) != 0;
    // Added in 64 bits, so that a large offset cannot overflow an int and wrap back into the
    // range. With 10 observations, obs 8 and offset 1 give 9, which is inside; offset 2 gives 10,
    // which is not. Without a page the count is 0 and every position is outside.
    const long long shifted = static_cast<long long>(obs) + offset;
    const int count = page && access.ObservationCount ? access.ObservationCount(page) : 0;
    return shifted >= 0 && shifted < count;
}

int CurrentPageFrequency() {
    viewObject* page = GetCurrentPage();
    return page && access.Frequency ? access.Frequency(page) : kUndatedFrequency;
}

void CurrentPagePeriodStart(int* day, int* milliseconds) {
    viewObject* page = GetCurrentPage();
    // Both values are read and written in place, so a caller's date passes through unchanged when
    // there is no one to ask.
    if (page && access.PeriodStart) access.PeriodStart(page, day, milliseconds);
}

bool FormatCurrentPageDate(int day, int milliseconds, int style, char* buffer, int capacity) {
    viewObject* page = GetCurrentPage();
    return page && access.FormatPageDate && access.FormatPageDate(page, day, milliseconds, style, buffer, capacity);
}

const ObservationSample* CurrentPageSample() {
    viewObject* page = GetCurrentPage();
    return page && access.CurrentSample ? access.CurrentSample(page) : nullptr;
}
