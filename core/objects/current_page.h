// The current workfile page as the object base sees it. Pages belong to the
// workfile layer, which registers these functions at start-up; until then
// there is no page, and stamps and renames stay with the objects themselves.
// ObjectStore (object_store.h) is the smallest page that answers them.
#pragma once

class viewObject;
class nobject;
class objectList;

struct CurrentPageAccess {
    // The current page, null when no workfile is open.
    viewObject* (*GetCurrentPage)() = nullptr;
    // Makes another page current (computations of a page run with it current).
    void (*SetCurrentPage)(viewObject* page) = nullptr;
    // Sets the page's modified flag.
    void (*MarkPageModified)(viewObject* page) = nullptr;
    // Has the running program forget the object, then takes it out of the
    // page's object list (and its cached filtered list) or else out of its
    // program-local list; 1 when it was in one of them.
    int (*RemoveObject)(viewObject* page, nobject* object) = nullptr;

    // The page's lists: its sorted object list, its program-local list (null
    // when no program keeps one), its alias list and its sorted placeholder
    // list of missing dependency sources (made on first need when create is
    // set, else null while there is none).
    objectList* (*ObjectList)(viewObject* page) = nullptr;
    objectList* (*LocalList)(viewObject* page) = nullptr;
    objectList* (*AliasList)(viewObject* page) = nullptr;
    objectList* (*PlaceholderList)(viewObject* page, int create) = nullptr;
    // Adds to the program-local list when there is one, else to the object
    // list; 0 on failure with the error set.
    int (*AddObject)(viewObject* page, nobject* object) = nullptr;
    // Fills the list with the page's objects whose names match the wildcard
    // pattern (any type for type code 0).
    int (*SelectObjects)(viewObject* page, objectList* list, const char* pattern, int typeCode) = nullptr;

    // 1 when the object is one of the two designated protected objects of
    // any open page.
    int (*IsProtected)(nobject* object) = nullptr;
    // 135 for the page's hidden working object, 131 for its protected
    // objects, -1 for every other object.
    int (*SpecialDisplayFlags)(viewObject* page, nobject* object) = nullptr;
    // The display text of the page's current sample ("" when none).
    const char* (*CurrentSampleText)(viewObject* page) = nullptr;
    // The page's observation count.
    int (*ObservationCount)(viewObject* page) = nullptr;
    // 1 while the page refuses recomputation (it is being built).
    int (*RefusesRecomputation)(viewObject* page) = nullptr;
    // The process-wide flag set while a page is read or rebuilt.
    int (*IsReadingPage)() = nullptr;
};
void RegisterCurrentPageAccess(const CurrentPageAccess& access);
const CurrentPageAccess& GetCurrentPageAccess();

viewObject* GetCurrentPage();
void SetCurrentPage(viewObject* page);

// The lists of the current page (null without a page or a list).
objectList* CurrentObjectList();
objectList* CurrentLocalList();
objectList* CurrentPlaceholderList(int create);
bool IsReadingPage();
