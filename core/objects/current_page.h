// The current workfile page as the object base sees it. Pages belong to the
// workfile layer, which registers these functions at start-up; until then
// there is no page, and stamps and renames stay with the objects themselves.
#pragma once

class viewObject;
class nobject;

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
};
void RegisterCurrentPageAccess(const CurrentPageAccess& access);
const CurrentPageAccess& GetCurrentPageAccess();

viewObject* GetCurrentPage();
void SetCurrentPage(viewObject* page);
