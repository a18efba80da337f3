// Object-holder windows (a workfile page's window and a database's window)
// with their object list pane, and copy and paste between them: Copy in a
// pane records the selected objects and offers them on the clipboard under
// the "OXHolder" marker; Paste or Paste Special in another holder window
// fetches them from a database into a page, copies them between pages,
// stores them from a page into a database, or copies them between
// databases. Text or "CSV" data pasted into a workfile becomes a new page
// of series.
#pragma once

#include <string>
#include <vector>

#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "ui/kit/frame_menus.h"
#include "ui/kit/sub_window.h"
#include "ui/lists/object_list_pane.h"

class oxDatabase;
class workbook;
class workfile;

// The registered clipboard formats of holder windows.
constexpr const char kHolderClipboardFormat[] = "OXHolder";
constexpr const char kCsvClipboardFormat[] = "CSV";

// Holder kinds, the type codes of what a holder window holds.
constexpr int kHolderDatabase = 32;
constexpr int kHolderPage = 33;

// One listed object: its name (upper case), type code, type word and
// description.
struct HolderRow {
    std::string name;
    int type = 0;
    std::string typeWord;
    std::string description;
    // When the object last changed ("12/31/26 - 14:05"), "" when unknown.
    std::string updated;
};

class TOHWindow : public TBaseWindow {
public:
    // The bar (not owned; null for none) is the descriptor's of the kind
    // of holder.
    TOHWindow(const char* typeText, const char* nameText, int kind, ButtonBar* bar = nullptr);
    // Stops being the clipboard source (the clipboard is emptied when it
    // still holds this window's objects).
    ~TOHWindow() override;

    virtual int HolderKind() const = 0;
    // The page (kHolderPage) or database (kHolderDatabase) the window lists.
    virtual workfile* HolderPage() const { return nullptr; }
    virtual oxDatabase* HolderDatabase() const { return nullptr; }
    // The rows of the list, in display order.
    virtual std::vector<HolderRow> ListRows() = 0;
    // Whether pasting objects into the window is refused now.
    virtual bool RefusesObjectPaste() const { return false; }
    TSubWindow* ShowViewCode(int viewCode, int flag) override;

    // --- selection --------------------------------------------------------------------
    const std::vector<std::string>& Selection() const { return selection_; }
    // Selects the rows of these names (names without a row are ignored).
    void Select(const std::vector<std::string>& names);
    std::vector<HolderRow> SelectedRows();

    // --- copy and paste ---------------------------------------------------------------
    // Records the selected rows as the copied list and makes the window the
    // clipboard source; with nothing selected there is no source any more.
    void CopySelection();
    void ClearCopiedList() {
        copied_.clear();
        copiedPageName_.clear();
    }
    const std::vector<HolderRow>& CopiedList() const { return copied_; }
    // The page the copied objects came from: the page shown when they were
    // copied, looked up again by name (null when it is gone, or for a
    // database's window).
    workfile* CopiedPage() const;
    // Moves the copied objects of the clipboard source into this window's
    // holder (special: Paste Special, which asks at every clash).
    void PasteCopiedObjects(bool special);

    // The pane shows names, types and descriptions.
    bool detailed = false;
    // The pane's context menu 97 is open (only text may be pasted then).
    bool textMenuOpen = false;

    // --- caption and commands on the selection ------------------------------------------------
    // The holder's file (a workfile's path, a database's path); "" when it
    // has none.
    virtual std::string HolderFileName() const;
    void SetHolderFileName(const std::string& path) { holderFile_ = path; }
    // Type, colon and the file's base name in upper case ("UNTITLED"
    // without one), then " - (" and the whole file name when it says more.
    void UpdateCaption() override;
    // The keyword, a blank and the selected names (C and RESID left out;
    // only series when asked) run for the window. Error 70 with nothing
    // selected; an error of the command is shown.
    void RunCommandOnSelection(const char* keyword, bool seriesOnly);

private:
    std::vector<std::string> selection_;
    std::vector<HolderRow> copied_;
    std::string copiedPageName_;
    std::string holderFile_;
};

// The default width of a holder window for a list column width: three
// columns when they make 300 pixels, else four, and the sizing frame on
// both sides and 3.
int HolderDefaultWidth(int columnWidth, int frameWidth);
// The default height for the dialog font's character height.
int HolderDefaultHeight(int charHeight);

// The object list pane of a holder window: the holder's rows in column
// mode, whose selection is the window's.
class TObHolderSub : public TListSubWindow {
public:
    explicit TObHolderSub(TOHWindow* owner, const DeviceMetrics& metrics = ScreenMetrics());
    int GetContentKind() override { return kPaneObjectList; }
    void Copy() override;
    void Paste() override;
    void PasteSpecial() override;
    TOHWindow* Holder() const { return holder_; }

protected:
    void RefreshItems() override;
    void SelectionChanged() override;
    void DeleteSelection() override;
    void RenameSelection() override;

private:
    void PasteFromSource(bool special);
    TOHWindow* holder_;
};

// The workfile window: the active page's objects.
class TWFWindow : public TOHWindow {
public:
    explicit TWFWindow(workbook* book);
    // Leaves the list of open workfiles, where it stood for its workfile.
    ~TWFWindow() override;
    int HolderKind() const override { return kHolderPage; }
    workfile* HolderPage() const override;
    std::vector<HolderRow> ListRows() override;
    std::string GetTypeWord() override { return "Workfile"; }
    // Its View menu (details, statistics) and Proc menu (the sample, the
    // page's structure and the page procedures).
    int GetViewMenuIndex() override { return kWorkfileViewPopup; }
    int GetProcMenuIndex() override { return kWorkfileProcPopup; }
    // Whether the workfile or one of its pages changed since it was saved.
    bool IsModified() override;
    // The windows of the workfile's objects close first (asking about
    // their untitled objects), then the save question of a changed
    // workfile; false when either is refused.
    bool CanClose() override;
    // The save question of a changed workfile names it as the exit's
    // question does; Yes saves it, Cancel keeps the window.
    bool AskSaveChanges() override;
    // The workfile closes as WFCLOSE closes it, and its windows with it.
    bool CloseHolder() override;
    // The workfile's own file when it has one, else the name given.
    std::string HolderFileName() const override;
    // Save (also of the object windows of its workfile): a workfile with a
    // file of its own is written there, replacing it without the overwrite
    // question (the series storage asks only when the setting prompts on
    // each save); one without asks as Save As. 1 when saved.
    int Save() override;
    // Save As (also of the object windows of its workfile): the file is
    // chosen in the shared dialog over the workfile types and the workfile
    // saved there by WFSAVE, whose overwrite question, file type and
    // recent-file entry it is; 0 when the dialog was cancelled.
    int SaveAs() override;
    // The pane with the page's header lines and its tab bar.
    TSubWindow* ShowViewCode(int viewCode, int flag) override;
    // Error 70 with nothing selected; else the first selected object's
    // rename through the command road.
    void Rename() override;
    // "DELETE" and the selected names, C and RESID included.
    void DeleteObject() override;
    // "STORE" and the selected names; error 70 with nothing selected.
    void Store() override;
};

// The workfile window as text: the workfile and page, the range and sample
// lines, then a row per object with its name, its type and, for a series,
// the first line of its label.
std::string WorkfileWindowText(workbook* book, workfile* page);
// SHOW of the workfile or a page of it (null: its active page): the page
// becomes the active one and the workfile's window comes up on it, or,
// without windows, the front end is given its list as a command's output.
// 1 when shown.
int ShowWorkfileWindow(workbook* book, workfile* page);

// The window of the current workfile: the active workfile window when it
// shows that workfile, else the first open window of it; null when none.
TWFWindow* CurrentWorkfileWindow();

// Every open workfile has its window. The workfiles that closed leave the
// list of open workfiles; each open one without a window (made by
// WFCREATE, WFOPEN, a foreign read, the menus or a page command) gets a
// workfile window, registered with it. The current workfile's window is
// the active workfile window. The new windows in the order their
// workfiles opened, the current workfile's last (so that it ends on top);
// a window that cannot be made is left out.
std::vector<TWFWindow*> OpenWindowsOfNewWorkfiles();

// The terminal's stand-in for those windows: each workfile opened since the
// last call (by WFCREATE, WFOPEN, a foreign read or a program the user ran)
// has its list written through the front end, as SHOW of it writes it, the
// current workfile's last. The first call lists every open workfile.
void ShowListsOfNewWorkfiles();

// The holder window whose objects stand behind the clipboard, or null.
TOHWindow* ClipboardSource();
// A holder window is being destroyed.
void ReleaseClipboardSource(TOHWindow* window);
// A holder window is the source and the clipboard offers "OXHolder".
bool ClipboardHoldsCopiedObjects();
// Holder objects, or text or "CSV" data to paste.
bool ClipboardHasPasteableData();
// Whether Paste is offered in the window's active pane.
bool CanPaste(TBaseWindow* window);
bool IsTextPaneActive(TBaseWindow* window);
bool IsCopyablePaneActive(TBaseWindow* window);

// Paste into a workfile window (or, without one, a new workfile): copied
// holder objects, or the clipboard's data as a new page.
void PasteObjectsIntoWorkfile(workbook* book);
// The clipboard's text or "CSV" data as a new page "Untitled" of book (a
// new workfile when null): one series per column (or row), named from a
// header or "SER"/"ALPHA", the page dated when the first column holds
// increasing dates, and a group of the new series. The page, or null with
// error 418 when the clipboard holds nothing to read.
workfile* PasteClipboardDataAsPage(workbook* book);
// The clipboard's names when holder objects were copied; error 418 when it
// cannot be read.
std::string GetCopiedObjectNamesText();

// Copies the rows from the source database into the destination with
// CopyObjectAsk, the answer carried from row to row; Cancel or a user
// break stops the run, and its errors are shown.
void CopyRowsBetweenDatabases(oxDatabase* destination, oxDatabase* source, const std::vector<HolderRow>& rows);

// The group paste choice ("GROUP_PASTE", templates/holder_window.dlg): 0
// definition and series, 1 the series only, 2 the definition only; the
// button (1 OK, 160 OK to All, 2 Cancel).
class WFGrpPasteDialog : public TDialog {
public:
    WFGrpPasteDialog(TBaseWindow* owner, const std::string& groupName, int* choice);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    std::string groupName_;
    int* choice_;
};
