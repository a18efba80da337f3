// The one road from the layers below the workfile to a workfile page: every
// question that core/ and matrix/ ask of a page (the current page, its lists
// and objects, its structure and calendar, its sample) goes through
// CurrentPageAccess, and a page is always a viewObject.
//
// A hook has exactly one provider, which fills the whole struct and registers
// it at start-up; no layer reads a registered hook, changes a field and
// registers it again (what such a hook holds would depend on the order of
// start-up). A field the provider leaves empty gives the answer of "no
// page", as do all fields until a provider registers.
//
// The provider is the workfile layer's page (workfile/pages/page_hooks.h).
#pragma once

// The most observations a page holds; a lag or lead beyond it leaves every
// page.
constexpr int kMaxPageObservations = 15000000;

class viewObject;
class nobject;
class objectList;
class vstring;
class ObservationSample;

struct CurrentPageAccess {
    // --- the current page -------------------------------------------------------
    // The current page, null when no workfile is open.
    viewObject* (*GetCurrentPage)() = nullptr;
    // Makes another page current (computations of a page run with it current).
    void (*SetCurrentPage)(viewObject* page) = nullptr;
    // The process-wide flag set while a page is read or rebuilt.
    int (*IsReadingPage)() = nullptr;
    // Sets the page's modified flag.
    void (*MarkPageModified)(viewObject* page) = nullptr;
    // 1 while the page refuses recomputation (it is being built).
    int (*RefusesRecomputation)(viewObject* page) = nullptr;

    // --- its objects --------------------------------------------------------------
    // The page's lists: its sorted object list (null for a workfile without
    // data pages), its program-local list (null when no program keeps one),
    // its alias list and its sorted placeholder list of missing dependency
    // sources (made on first need when create is set, else null while there
    // is none).
    objectList* (*ObjectList)(viewObject* page) = nullptr;
    objectList* (*LocalList)(viewObject* page) = nullptr;
    objectList* (*AliasList)(viewObject* page) = nullptr;
    objectList* (*PlaceholderList)(viewObject* page, int create) = nullptr;
    // Adds to the program-local list when there is one, else to the object
    // list; 0 on failure with the error set.
    int (*AddObject)(viewObject* page, nobject* object) = nullptr;
    // Has the running program forget the object, then takes it out of the
    // page's object list (and its cached filtered list) or else out of its
    // program-local list; 1 when it was in one of them.
    int (*RemoveObject)(viewObject* page, nobject* object) = nullptr;
    // The object of that name, the program-local objects first (an alias
    // followed to a target of fitting type), restricted to the type code
    // unless it is 0; null when none.
    nobject* (*FindObject)(viewObject* page, const char* name, int typeCode) = nullptr;
    // Replaces the name by one derived from it that no object of the page
    // bears.
    void (*MakeFreeName)(viewObject* page, vstring& name) = nullptr;
    // Fills the list with the page's objects whose names match the wildcard
    // pattern (any type for type code 0).
    int (*SelectObjects)(viewObject* page, objectList* list, const char* pattern, int typeCode) = nullptr;
    // 1 when the object is one of the two designated protected objects of
    // any open page.
    int (*IsProtected)(nobject* object) = nullptr;
    // 135 for the page's hidden working object, 131 for its protected
    // objects, -1 for every other object.
    int (*SpecialDisplayFlags)(viewObject* page, nobject* object) = nullptr;

    // --- its structure and calendar -----------------------------------------------
    // The page's observation count.
    int (*ObservationCount)(viewObject* page) = nullptr;
    // 1 when obs + offset lies in the page and, on a panel page, in the same
    // cross-section as obs.
    int (*IsSameCrossSection)(viewObject* page, int obs, int offset) = nullptr;
    // The frequency code: 0 annual, 1 quarterly, 2 monthly, 3 weekly, 4 and 5
    // daily, 6 undated, 7 semiannual.
    int (*Frequency)(viewObject* page) = nullptr;
    // Moves a date (day number from 1 January of year 1, milliseconds of the
    // day) to the start of the page's period that holds it.
    void (*PeriodStart)(viewObject* page, int* day, int* milliseconds) = nullptr;
    // Writes the date by the page's own picture for a display style into at
    // most capacity characters and a NUL; false when nothing was written.
    bool (*FormatPageDate)(viewObject* page, int day, int milliseconds, int style, char* buffer,
                           int capacity) = nullptr;

    // --- its sample -----------------------------------------------------------------
    // The page's current sample, null when it has none. It belongs to the page
    // and stays valid until the page's sample changes.
    const ObservationSample* (*CurrentSample)(viewObject* page) = nullptr;
    // The display text of the current sample ("" when none).
    const char* (*CurrentSampleText)(viewObject* page) = nullptr;
};
// Replaces the whole registration (an empty struct: no page).
void RegisterCurrentPageAccess(const CurrentPageAccess& access);
const CurrentPageAccess& GetCurrentPageAccess();

// The calls through the hook that more than one caller makes, with their
// answers without a page.
viewObject* GetCurrentPage();
void SetCurrentPage(viewObject* page);
bool IsReadingPage();
// The lists of the current page (null without a page or a list).
objectList* CurrentObjectList();
objectList* CurrentLocalList();
objectList* CurrentPlaceholderList(int create);
// 0 when a current page exists and, with needDataPages, has an object list;
// otherwise error 20 (no workfile) or 868 (no data pages) and 1.
int CheckWorkfileAvailable(int needDataPages);
// RemoveObject of the page: 1 when the object left its lists, 0 when the
// page did not hold it or no page layer is registered.
int RemovePageObject(viewObject* page, nobject* object);
// MarkPageModified of the page; nothing without a page or a page layer.
void MarkPageModifiedIn(viewObject* page);
// SelectObjects of the page into the list: its answer, 0 without a page or
// a page layer (the list is left as it was).
int SelectPageObjects(viewObject* page, objectList* list, const char* pattern, int typeCode);
// CurrentSampleText of the page; null without a page or a page layer.
const char* PageSampleText(viewObject* page);
// The object of that name in the page (FindObject); null without a page.
nobject* FindObjectIn(viewObject* page, const char* name, int typeCode);
// The same in the current page.
nobject* FindPageObject(const char* name, int typeCode);
// The current page's free name derived from the name; unchanged without a
// page.
void MakeFreePageName(vstring& name);
// The current page's observation count (0 without a page).
int CurrentPageObservationCount();
// The answer of IsSameCrossSection for the page; a page that does not say is
// not a panel: 0 <= obs + offset < its observation count.
bool IsSameCrossSectionOf(viewObject* page, int obs, int offset);
// The current page's frequency code; 6 (undated) without a page.
int CurrentPageFrequency();
// The start of the current page's period holding the date; the date is left
// as it is without a page.
void CurrentPagePeriodStart(int* day, int* milliseconds);
// The current page's own date text; false without a page.
bool FormatCurrentPageDate(int day, int milliseconds, int style, char* buffer, int capacity);
// The current page's sample; null without a page or a sample.
const ObservationSample* CurrentPageSample();
