// TNOBWindow, the window of one named (or not yet named) object of a
// workfile page: it holds a reference to the object, takes caption and views
// from the object's type, and asks what to do with an untitled object when
// its window closes. Also the object side of opening windows, and the
// untitled-object and naming dialogs.
#pragma once

#include <string>

#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"

class nobject;
class vstring;
class viewObject;

// The two object services of the windows that tests replace (to see the
// view code a window asks for, and the object that its Store hands on).
// The kit's table holds the defaults from the start, so start-up sets
// nothing; a test sets its own for its run (through
// ScopedHook<SetNobWindowObjectAccess, CurrentNobWindowObjectAccess>), and
// a field it leaves null falls back to the default.
struct NobWindowObjectAccess {
    // The view of a code (fresh options unless keepOptions); default: the
    // object itself when it is a view, else the view its class makes for
    // the code (nobject::OpenView).
    viewObject* (*OpenView)(nobject* object, int code, bool keepOptions) = nullptr;
    // Stores the object where the store dialog says, the default database
    // proposed; errors through the error channel (default: the database
    // library's store of one object).
    void (*StoreInDatabase)(nobject* object) = nullptr;
};
void SetNobWindowObjectAccess(const NobWindowObjectAccess& access);
const NobWindowObjectAccess& CurrentNobWindowObjectAccess();

// Per type of object: ask before deleting untitled objects, keep only one
// untitled window, and the type's current untitled window.
struct ObjectClassWindowSettings {
    int askBeforeDeletingUntitled = 1;
    int keepOneUntitledWindow = 1;
    TBaseWindow* untitledWindow = nullptr;
};
ObjectClassWindowSettings& ClassWindowSettings(int typeCode);

class TNOBWindow : public TBaseWindow {
public:
    // Takes a reference to the object; workfile and page are the book and
    // its current page (none without a book). The bar (not owned) is built
    // into controls when the window is made.
    TNOBWindow(nobject* object, workbook* book, int width, ButtonBar* bar = nullptr);
    // Marks the window updated and lets go of the object: a named object is
    // released, an unnamed one disposed (deleting it unless others hold it).
    ~TNOBWindow() override;

    void UpdateCaption() override;
    std::string GetTitle() override;
    int Save() override;
    int SaveAs() override;
    void Store() override;
    bool AskSaveChanges() override;
    bool CanClose() override;
    bool CanReplace() override;
    // An untitled group shown again with the same members (SHOW A B typed
    // twice) gives way without the untitled-object question: the new
    // window holds everything the old one did.
    bool CanReplaceWith(TBaseWindow* newer) override;
    void GiveBackObject() override;
    bool IsUntitled() override;
    bool AsksAboutUntitled() override;
    bool KeepsOneUntitled() override;
    void SetUntitledWindow(TBaseWindow* window) override;
    TBaseWindow* GetUntitledWindow() override;
    bool IsModified() override;
    int GetDefaultViewCode() override;
    nobject* GetObject() override { return object_; }
    nobject* GetShownObject() override { return object_; }
    void Rename() override;
    void DeleteObject() override;
    // What the pane shows becomes an untitled object in a window of its
    // own: a copy of the table, graph, text or spool, as FREEZE makes it.
    void Freeze() override;
    TSubWindow* ShowViewCode(int code, int keepOptions) override;
    bool NeedsUpdate() override;
    void Update() override;
    // The pane shows a graph view of this window's object: it is built
    // again from the object's data in place (keeping its edits and asking
    // nothing, as a typed view would); whether it was. A view that fails
    // to build leaves the error cleared and returns false, so that the
    // caller makes the view anew.
    bool RefreshShownGraphView();
    bool IsLive() override;
    std::string GetTypeWord() override;
    // The view and procedure sets of the shown object.
    int GetViewMenuIndex() override;
    int GetProcMenuIndex() override;
    const char* GetClassTag() override { return "xNOBWin"; }
    bool ShownObjectClosesSilently() override;
    bool AsksBeforeDeletingUntitled() override;

    // The untitled-object question ("OBJ_DEL_UNTITLED"); true for Yes or
    // Yes to All.
    bool AskAboutUntitled(const char* templateName, int* answer);

private:
    nobject* object_;
};

// The opening width of an object window for lines of that many average
// character widths of the dialog font, and a vertical scroll bar.
int CharacterWindowWidth(int characters, const DeviceMetrics& metrics);

// The type word of a type code ("SERIES", ...; "" for codes without one).
const char* ObjectTypeWord(int typeCode);

// The window that a type of object opens in, made on the object and a
// workfile (its current page). Types without a registered maker open a
// TNOBWindow. Registering null drops the maker of the type.
using ObjectWindowMaker = TNOBWindow* (*)(nobject* object, workbook* book);
void RegisterObjectWindowMaker(int typeCode, ObjectWindowMaker maker);
// The maker registered for the type, null when none.
ObjectWindowMaker ObjectWindowMakerFor(int typeCode);
// A new window for the object by its type code (not yet shown).
TNOBWindow* MakeObjectWindow(nobject* object, workbook* book);

// Opens (or brings up) the object's window in the current workfile with a
// view (null: the object's current view). The window, or null.
TBaseWindow* ShowObjectWindow(nobject* object, viewObject* view, int option);
TBaseWindow* FindOrOpenObjectWindow(nobject* object, workbook* book, bool bringUp);
void UpdateObjectWindow(nobject* object);
// The window an object is shown in (recorded in the object), null when none.
TBaseWindow* ObjectWindowOf(nobject* object);

// Delete, name, store or keep an untitled object.
class UntitledObDialog : public TDialog {
public:
    UntitledObDialog(TBaseWindow* owner, nobject* object, const char* templateName);
    int OnInitDialog() override;
    bool OnCommand(int id) override;

private:
    nobject* object_;
};

// The object's name (24 characters at most) and display name (79).
class NameDialog : public TDialog {
public:
    NameDialog(vstring& name, vstring& displayName);
    // Takes the texts back, whatever ended the dialog: the name upper-cased
    // and trimmed, the display name as typed.
    ~NameDialog() override;
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    vstring& name_;
    vstring& displayName_;
};

// Names or renames an object through the naming dialog; error 11 for a
// protected object.
void RenameObject(nobject* object);
