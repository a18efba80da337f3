// TBaseWindow, the base of every document window inside the main frame: a
// caption of a type word and a name, the pane that shows the current view,
// the workfile and page the window belongs to, placement in a cascade, an
// update stamp that tells the refresh walk whether the window is out of
// date, and the close query.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/objects/modification_stamp.h"
#include "core/objects/workfile_switch_lock.h"
#include "ui/kit/device_metrics.h"

class BarControl;
class BarTransformTarget;
class ButtonBar;
class TSubWindow;
class nobject;
class viewObject;
class workbook;
class workfile;

// Window kinds the registry tells apart.
enum WindowKind {
    kWindowBase = 0,
    kWindowObject = 1,
    kWindowWorkfile = 2,
    kWindowText = 3,
    kWindowProgram = 4,
    kWindowDatabase = 5,
};

// The most windows open before a new one reports error 401.
constexpr int kMaxOpenWindows = 40;
// Creation result of a window whose initialisation was refused.
constexpr int kCreationRefused = -100;

class TBaseWindow {
public:
    // Width <= 0 means the default width. The placement follows the cascade.
    TBaseWindow(TBaseWindow* owner, const char* typeText, const char* nameText, ButtonBar* bar, int width);
    virtual ~TBaseWindow();
    TBaseWindow(const TBaseWindow&) = delete;
    TBaseWindow& operator=(const TBaseWindow&) = delete;

    // --- virtual operations -------------------------------------------------------
    virtual void UpdateCaption();
    virtual void SetTitle(const char* text);
    virtual std::string GetTitle();
    virtual int Save();
    virtual int SaveAs();
    virtual void Store();
    virtual void UpdateFromSource();
    virtual int WriteToFile() { return 0; }
    virtual int CreateFrame(bool visible);
    virtual int CreateAt(const UiRect& rect);
    virtual bool AskSaveChanges();
    virtual bool CanClose();
    virtual bool CanReplace() { return CanClose(); }
    // Whether the window may give way to newer, the next untitled window of
    // its kind: CanReplace, unless newer shows the same thing again.
    virtual bool CanReplaceWith(TBaseWindow* newer) {
        (void)newer;
        return CanReplace();
    }
    // Closed by the user (Close), a window that holds something of its own
    // closes that too, its own window with it: a workfile window closes its
    // workfile. false when it holds nothing to close.
    virtual bool CloseHolder() { return false; }
    // A window that never opened hands back the object it was made for,
    // which then stays its caller's to dispose of.
    virtual void GiveBackObject() {}
    virtual bool IsUntitled();
    virtual bool AsksAboutUntitled();
    virtual void SetUntitledWindow(TBaseWindow* window);
    virtual TBaseWindow* GetUntitledWindow();
    virtual bool KeepsOneUntitled();
    virtual bool IsModified() { return true; }
    virtual TSubWindow* GetActivePane();
    virtual int GetDefaultViewCode() { return 0; }
    virtual nobject* GetObject() { return nullptr; }
    virtual void Refresh() { Update(); }
    virtual void Estimate() {}
    virtual void Rename() {}
    virtual void Forecast();
    virtual void Merge() {}
    virtual void Freeze() {}
    virtual void DeleteObject() {}
    virtual TSubWindow* ShowViewCode(int, int) { return nullptr; }
    virtual int InitialiseWindow();
    virtual bool NeedsUpdate() { return outOfDate_ != 0; }
    virtual void Update();
    virtual bool IsLive();
    virtual std::string GetTypeWord() { return "File"; }
    virtual nobject* GetShownObject() { return nullptr; }
    virtual int GetViewMenuIndex() { return 0; }
    virtual int GetProcMenuIndex() { return 0; }
    virtual int GetObjectMenuIndex() { return 26; }
    virtual const char* GetClassTag() { return "xBaseWindow"; }
    // Whether the shown object goes without a question when its window
    // closes (unnamed series made from expressions).
    virtual bool ShownObjectClosesSilently() { return false; }
    // Whether closing asks about an untitled object before deleting it.
    virtual bool AsksBeforeDeletingUntitled() { return false; }
    // The window has just received the keyboard focus.
    virtual void OnFocus() {}
    // What the bar's transform combo reads and sets (the view the pane
    // shows); null when the view has no transformations.
    virtual BarTransformTarget* GetTransformTarget() { return nullptr; }
    // The pane that shows a view in this window (a plain pane by default;
    // a window whose view needs a pane class of its own makes it here).
    virtual TSubWindow* MakeViewPane(viewObject* view);

    // --- operations ------------------------------------------------------------
    void MarkUpdated();
    void MarkOutOfDate() { outOfDate_ = 1; }
    void UpdateIfStale();
    void UpdateNow();
    // Shows a view in a new pane; focusCommandWindow < 0 decides by the
    // settings. The pane, or null when it could not be made (the window is
    // then destroyed).
    TSubWindow* ShowView(viewObject* view, int focusCommandWindow);
    // Takes the window out of the open-window list and destroys it; the
    // window object is deleted (do not use the pointer afterwards).
    int DestroyAndUnregister();
    void MakeCurrent();
    int Activate(bool refresh);
    void SwitchToWindowPage();
    void SwitchToWindowPageQuietly();
    void ForgetWindow();
    void ClosePane();
    void LayoutPane();
    // Makes the pane of a table or spool window again (after a change of
    // edit mode or of the title); other panes stay. A spool pane opens at
    // the scroll position given, a table pane where its table was.
    void RebuildPane(int scrollX, int scrollY);
    // The close request of the close box or the close-window command: asks
    // CanClose, then destroys; any pending error is shown. true when closed.
    bool Close();
    // Save As of a window that writes a file of its own: the shared file
    // dialog over the type list filterId (starting at the window's file)
    // chooses the file, which becomes the window's title; an existing one
    // is replaced only when the user agrees, then WriteToFile writes it. A
    // cancelled choice ends with 0 and says nothing; a refused or failed
    // write puts the old title back and shows its error (0). Else the
    // write's result.
    int SaveToChosenFile(int filterId);
    // Builds a bar's controls (null: the window's own bar). Nothing without
    // a window, when that bar is the one built, or when the settings hide
    // button bars; the old controls go first.
    void AttachButtonBar(ButtonBar* bar);
    // Destroys the bar's controls; the pane moves up by the bar height,
    // which becomes 0, and is laid out again when asked.
    void RemoveButtonBar(bool relayout);
    // Makes the built bar's controls again (their combo boxes work on the
    // pane they were made for); nothing before the bar is built.
    void RebuildButtonBar();
    const std::vector<std::unique_ptr<BarControl>>& BarControls() const { return barControls_; }
    ButtonBar* BuiltBar() const { return builtBar_; }

    // --- state -------------------------------------------------------------------
    int Kind() const { return kind_; }
    workbook* Workbook() const { return workbook_; }
    workfile* Page() const { return page_; }
    void SetWorkfile(workbook* book, workfile* page) {
        workbook_ = book;
        page_ = page;
    }
    TSubWindow* Pane() const { return pane_; }
    void SetPane(TSubWindow* pane) { pane_ = pane; }
    const std::string& TypeText() const { return typeText_; }
    const std::string& NameText() const { return nameText_; }
    const std::string& Caption() const { return lastCaption_; }
    const ModificationStamp& UpdateStamp() const { return updateStamp_; }
    bool IsCreated() const { return created_ != 0; }
    int CreationResult() const { return creationResult_; }
    UiRect Placement() const { return MakeRect(x_, y_, width_, height_); }
    int BarHeight() const { return barHeight_; }
    void SetInitialView(viewObject* view) { initialView_ = view; }

protected:
    void SetKind(int kind) { kind_ = kind; }
    void SetNameText(const std::string& name) { nameText_ = name; }
    void SetCaptionText(const std::string& caption);
    void Destroy();

    std::string typeText_;
    std::string nameText_;
    std::string lastCaption_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    int paneWidth_ = 0, paneHeight_ = 0;
    workbook* workbook_ = nullptr;
    workfile* page_ = nullptr;
    ButtonBar* bar_ = nullptr;
    ButtonBar* builtBar_ = nullptr;
    int barHeight_ = 0;
    std::vector<std::unique_ptr<BarControl>> barControls_;
    TSubWindow* pane_ = nullptr;
    viewObject* initialView_ = nullptr;
    ModificationStamp updateStamp_;
    int outOfDate_ = 0;
    int created_ = 0;
    bool handleValid_ = false;
    int kind_ = kWindowBase;
    int creationResult_ = 0;
};

// The open windows in creation order (every TBaseWindow from its creation
// to its destruction).
int OpenWindowCount();
TBaseWindow* OpenWindowAt(int index);
void ForEachWindow(void (*function)(TBaseWindow* window, void* data), void* data);
void AddOpenWindow(TBaseWindow* window);
void RemoveOpenWindow(TBaseWindow* window);
bool IsOpenWindow(const TBaseWindow* window);

// Shows a new window (not yet created) with its first view; replaces the
// untitled window of its kind when it keeps only one. The window, or null.
TBaseWindow* OpenObjectWindow(TBaseWindow* window, viewObject* view, bool visible);
TBaseWindow* GetCurrentObjectWindow();
// Shows view n of an object window: nothing for the command window.
void SelectView(TBaseWindow* window, int view);

// The pane that shows a table view in any object window (the view itself
// when it is a table); null for a view of another kind. The table window
// defines it, as it defines RebuildPane: the kit names every kind of pane
// a window may show, and the part that draws it makes it.
TSubWindow* MakeTablePane(TBaseWindow* window, viewObject* view);


// The placement of a new window in the frame's cascade (pure arithmetic).
struct CascadeInputs {
    int listCharHeight = 13;  // object-list font's character height, at most 15
    int digitWidth = 7;
    int tableCharWidth = 7;
    int step = 27;  // frame height + caption height
    int verticalScrollWidth = 17;
    int captionHeight = 23;
    int frameClientWidth = 1000;
    int frameClientHeight = 700;
    int reservedTop = 0;
    bool frameMinimised = false;
};
struct CascadeCounters {
    int horizontal = 100;
    int vertical = 100;
};
UiRect CascadePlacement(const CascadeInputs& inputs, CascadeCounters& counters, int requestedWidth);
CascadeCounters& WindowCascadeCounters();
// The inputs measured from the screen, the fonts and the frame.
CascadeInputs MeasureCascadeInputs();

