// obHolder, the named-object container, and workfile, one page of a
// workfile: an obHolder over a range of observations with its structure,
// its page sample (the sample of the page's commands), the fixed objects C,
// RESID and "&&Const", and the lists that a running program installs on it.
// Every name a command uses is resolved here, through the current page.
#pragma once

#include <string>
#include <vector>

#include "core/lists/object_list.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "core/text/vstring.h"

class coefficient;
class sample;
class series;
class series_list;
class var_list;
class workbook;
class WFStructure;
class ObjectFilter;
class DateCalendar;
struct DateValue;

// The elements of the default coefficient vector C of every page.
constexpr int kDefaultCoefficientCount = 751;

class obHolder : public viewObject {
public:
    obHolder() = default;
    // Deletes the object list's objects (last first, with this page
    // current so that each leaves its lists), the cache and the filter.
    ~obHolder() override;
    obHolder(const obHolder&) = delete;
    obHolder& operator=(const obHolder&) = delete;

    // Fills list with the objects whose names match the pattern and whose
    // state byte is set; C and RESID only with includeFixed, only series
    // with seriesOnly. The argument list's matching entries follow.
    void SelectObjects(objectList& list, const char* pattern, bool seriesOnly, bool includeFixed);

    objectList* objects = nullptr;     // owns its objects, sorted by name
    objectList* autoSeries = nullptr;  // cached series of expressions, not owned
    ObjectFilter* displayFilter = nullptr;

protected:
    void DeleteObjects();
};

class workfile : public obHolder {
public:
    // An empty page: no lists, no sample, name "UNTITLED"; InitPage makes it
    // usable.
    workfile();
    // Forgets the page everywhere it is known, then deletes what it owns.
    ~workfile() override;

    int GetTypeCode() const override { return kTypeWorkfile; }

    // The page a workbook stands for: the page itself here.
    virtual workfile* ActivePage() { return this; }
    virtual int PageCount() const { return 0; }
    workbook* GetWorkbook();

    // --- creation (page_creation.cpp) -------------------------------------------------
    // Lists, calendar, range, structure, page sample and fixed objects from
    // date texts of a frequency; 1, or 0 with error 39, 7, 412 or 34 and the
    // page left as it was.
    int InitPage(int frequencyCode, const char* startText, const char* endText, int crossSections, int countFlag);
    // The same from the date of the first observation and the count (a
    // stored page coming back; page_restore.cpp): 1, or 0 with error 39 or
    // 412 and the page left as it was.
    int InitPageAtDate(int frequencyCode, const DateValue& first, int observationCount);

    // --- lookup and lists -------------------------------------------------------------
    // The argument list first, then the scope list (or, without one, the
    // object list), aliases followed; type 0 takes any object. Error 6 with
    // the name when report is set and nothing is found.
    nobject* FindObject(const char* name, int typeCode, bool report);
    // The slot of the name: argument list, then the scope or object list.
    object** LocateName(const char* name, int typeCode, bool report);
    // The slot of the object by identity in the same lists, then the cache.
    object** LocateObject(object* target, bool report, bool includeCache);
    // The same by identity in the argument, scope and object lists in turn.
    object** LocateObjectAll(object* target, bool report);
    // To the scope list when set, else to the object list.
    int AddObject(nobject* added);
    // Deletes the named object from the argument, scope or object list.
    int RemoveObject(const char* name, int typeCode, bool report);
    // Puts the group (owned from now on, null for none) in place of the
    // default group: the windows that show the old one close first, then it
    // goes. The group follows its members' deletion.
    void ReplaceDefaultGroup(series_list* group);
    // Takes the object out of whichever list holds it; 1 when one did.
    int TakeOut(object* target);
    // base + counter of two digits at least that the scope or object list
    // lacks; the counter receives the number used.
    vstring MakeFreeName(const char* base, int* counter);
    // The name itself when keepIfFree and nothing bears it, else a free one.
    vstring GetFreeName(const char* name, bool keepIfFree);
    // Stores the name upper-cased.
    void SetWorkfileName(const char* name);
    const char* GetWorkfileName() const { return workfileName.c_str(); }
    // Renames the object of oldName; nothing when the names are equal.
    void RenameObject(const char* oldName, const char* newName, bool replaceAllowed);
    objectList* SetScopeList(objectList* list);
    objectList* SetArgumentList(objectList* list);
    // The page's default equation: an object that is no EQUATION keeps the
    // present one, null picks the first EQUATION of the object list (none:
    // null). A change marks the page changed; the parent workbook takes the
    // same equation.
    nobject* SetDefaultEquation(nobject* equation);

    // Runs the filter dialog over a filter that passes everything; on OK the
    // list holds every object of the page that passes the user's filter
    // (1), on Cancel it is left as it was (0).
    int SelectByFilter(objectList& list);
    // The page made active in its workbook, which runs the view; null
    // without a workbook.
    viewObject* MakeView(int viewCode, int flag) override;
    // The descriptor of workfiles: the workfile window's button bar.
    const ObjectClassInfo* GetClassInfo() const override;
    // The window of the parent workbook, else the page's own.
    TBaseWindow* GetWindow() const override;
    // --- automatic series (auto_series.cpp) -----------------------------------------
    // The series that an expression (LOG(X), X-X(-1)) or a database
    // reference (DB::X) stands for: a cached automatic series of the same
    // normalised text, else a new one that enters the page's cache (which
    // holds a reference to it until the page goes). A string expression
    // gives an alphanumeric series. Null for an empty text, for a plain name
    // while automatic series of names are not made (no database search, a
    // link refresh or a resize running), with an error pending, or when the
    // formula fails (a syntax error carries " in " and the text in its
    // detail); with report clear no error is left behind then, except error 4.
    series* GetAutoSeries(const char* text, bool report, bool kindOne, var_list* list);
    // The series-like object of the name (trailing arguments stripped), or
    // with allowExpression the automatic series of the text; null with error
    // 6 "is not defined" or 805 "is not a series" when report is set.
    series* FindSeries(const char* name, bool allowExpression, bool report);

    // --- the list pane's walk over the objects the display filter passes ------------
    // Back to the start, then past the first n passing objects.
    void SeekListed(int n);
    // The next passing object (null at the end), and the cursor past it.
    object* NextListed();
    int CountListed();
    // The objects selected in the list pane (null before the page is named
    // in a workbook); with resync, first without those no longer in the
    // object list.
    objectList* GetSelection(bool resync);

    // --- structure and dates ---------------------------------------------------------
    const DateCalendar* GetCalendar() const;
    int GetFrequency() const;
    int IsPanel() const;
    int HasDates() const;
    // The date number of the start (or with endFlag the end) of the period
    // of observation obs.
    double GetObservationDate(long long obs, bool endFlag) const;
    // The label of observation obs in the page's own form.
    std::string FormatObsLabel(long long obs) const;
    int ObservationCount() const { return obsCount; }

    // --- sorting and structure (page_sort.cpp) ----------------------------------------
    // Puts the observations of every stored series (the constant series
    // excepted) into the order: entry k is the observation that moves to
    // position k (PageSortOrder makes one from key series). A structured
    // page asks first when ask is set and no program runs, and loses its
    // structure. Stops at the first error (series sorted before it stay
    // sorted); error 19 for an order of another length than the page.
    int SortPage(const std::vector<int>& order, bool ask);
    // The page without identifiers, undated and numbered from 1, its page
    // sample "@ALL".
    int SetUndatedStructure();

    // --- hidden shared objects ----------------------------------------------------------
    series* GetZeroSeries(bool create);
    series* GetPlaceholderSeries(bool create);
    // A group holding the placeholder series: it stands for a group that a
    // formula or a group read back names before the group exists.
    series_list* GetPlaceholderGroup(bool create);
    // The zero series goes (it is made again on demand).
    void DropZeroSeries();
    // Placeholders of names that now have an object of the type they wait
    // for hand their dependents over to it and go; the others stay. Walks
    // the placeholder list from its end (objects that came in without being
    // named through the page, as a page reader adds them).
    void ResolvePlaceholders();
    // The page's placeholder list is replaced (the page owns the new one).
    void SetPlaceholderList(objectList* list);
    // The page sample is replaced (the structure's calendar changed).
    void ReplacePageSample(sample* replacement);
    // Every SAMPLE object of the object list recomputed from its text.
    void RefreshSampleObjects();

    // --- range changes (page_range.cpp) ------------------------------------------------
    // Moves the page range to the dates of the texts; 1 when it changed.
    int SetRange(const char* startText, const char* endText, bool ask);
    // Grows the range to cover the texts, never removing observations.
    int ExtendRange(const char* startText, const char* endText);
    // Gives the page the range of newCount observations from startText and
    // resizes every object to it. Errors of single objects are cleared so
    // that the others still follow, but the first of them is raised again
    // at the end and the result is then 0; 34 and 1049 leave the page as it
    // was.
    int ResizePage(const char* startText, int newCount);
    // Brings every object and cached series with dependencies up to date
    // (answer: the preset answer to the link-refresh question, -1 to ask).
    // Error 6 of a link whose source is gone is no failure; any other error
    // is cleared for the next object, raised again at the end, and gives 0.
    int RefreshLinks(int answer);

    // The page's parts; the page owns all but the scope and argument lists
    // and its parent.
    sample* pageSample = nullptr;
    coefficient* C = nullptr;
    WFStructure* structure = nullptr;
    series* resid = nullptr;
    series* constant = nullptr;
    vstring workfileName;
    int obsCount = 0;
    int changed = 0;
    objectList* scopeList = nullptr;
    objectList* argumentList = nullptr;
    objectList* placeholders = nullptr;
    series* zeroSeries = nullptr;
    nobject* defaultEquation = nullptr;
    // The group of the page's last group view (COR, STATS ... of a list),
    // addressed as DefaultGroup. The page owns it; see ReplaceDefaultGroup.
    series_list* defaultGroup = nullptr;
    workbook* parent = nullptr;
    series* placeholderSeries = nullptr;
    series_list* placeholderGroup = nullptr;
    objectList* selection = nullptr;
    int visit = 1;
    int listed = 0;  // the listing cursor: position in the object list

private:
    object** LocateExactName(const char* name, int typeCode);
    void MakeFixedObjects();
    void DeleteParts();
};

// --- the current page ----------------------------------------------------------------
// The process-wide current page: normally a workbook, which stands for its
// active page; null when no workfile is open.
workfile* GetCurrentWorkfile();
void SetCurrentWorkfile(workfile* page);
// The workbook of the current page, null when there is none.
workbook* GetCurrentWorkbook();
// The active page of a page pointer handed through the hooks (a workbook's
// active page, or the page itself); null for null or a workbook without pages.
workfile* ActivePageOf(viewObject* page);
// 0 when there is no current page or its structure has no identifiers;
// else 1, with error 1049 when report is set.
int CheckRegularPage(bool report);
// A free default name in the current page for an object of the type: EQ01,
// SYS01, SS01, SER01, GROUP01 ...
vstring MakeDefaultObjectName(const nobject& named);

// The page's cache of automatic series lets go of them (each is deleted
// unless others still hold it) and is left empty.
void ReleaseAutoSeriesCache(objectList* cache);
// The current page's automatic series for a list item that is not a plain
// name (the resolver of DataPageAccess, which the page hooks register):
// kind 1 asks for a series of an undefined name only, 3 for an expression,
// 4 for one read with a context list; null without a page or a series.
series* ResolveAutoSeries(const char* text, int kind, var_list* context, bool report);

// Saves the current page and restores it on every way out.
class CurrentPageScope {
public:
    explicit CurrentPageScope(workfile* page) : saved_(GetCurrentWorkfile()) { SetCurrentWorkfile(page); }
    ~CurrentPageScope() { SetCurrentWorkfile(saved_); }
    CurrentPageScope(const CurrentPageScope&) = delete;
    CurrentPageScope& operator=(const CurrentPageScope&) = delete;

private:
    workfile* saved_;
};
