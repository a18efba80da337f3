// The window of an open database (its header of query, count and
// packable space over the rows of the query; delete, rename, description
// and drops from other database windows) and the database dialogs: user
// and password, the object description, the database specification with
// its templates by format, and the registry with its browser.
#pragma once

#include <string>
#include <vector>

#include "core/objects/class_info.h"
#include "core/settings/db_registry_entry.h"
#include "ui/kit/dialog.h"
#include "ui/lists/holder_window.h"

class AliasScreen;
class oxDatabase;
class workbook;
class workfile;

// Which of the three database descriptors a database's window shows: a
// link database (a local cache of a remote source) the third (Cache,
// queries, Export), any other database of the native format the first
// (queries, Rename, Delete, Export), a foreign one the second (query
// selection and Export only).
ClassDescriptorKind DatabaseWindowKind(const oxDatabase* database);

class TDBWindow : public TOHWindow {
public:
    // The window shows the database; it does not own it.
    explicit TDBWindow(oxDatabase* database);
    // A window opened by a database command owns its database: the
    // database lives until the window closes.
    ~TDBWindow() override;
    bool ownsDatabase = false;
    int HolderKind() const override { return kHolderDatabase; }
    oxDatabase* HolderDatabase() const override { return database_; }
    std::vector<HolderRow> ListRows() override;
    bool RefusesObjectPaste() const override { return viewCode == kSummaryView; }
    // Code 25 the library's summary of the database (read-only text), 26
    // the alias map to edit, any other the list of rows. A changed alias
    // map is saved or dropped (after asking) before another view shows.
    TSubWindow* ShowViewCode(int viewCode, int flag) override;
    // Text views show in a text pane.
    TSubWindow* MakeViewPane(viewObject* view) override;
    // A changed alias map is saved or dropped first.
    bool CanClose() override;
    // Nothing waits to be saved: the database takes every change as it is
    // made, and the alias map asks its own question.
    bool IsModified() override { return false; }
    std::string GetTypeWord() override { return "Database"; }
    // The window is painted again while its database waits for a query.
    bool NeedsUpdate() override;
    // The database's title (oxDatabase::Title), kept up to date.
    void UpdateCaption() override;
    // The window's database becomes the default database; the settings
    // keep no password of it.
    void OnFocus() override;

    // The header lines: the query text, then "Displayed: " and the count
    // (" of " and the record count for a native database), and for a native
    // database "Packable space: " with the whole percentage and "%".
    std::vector<std::string> HeaderLines();

    // Deletes the selected objects; 70 with nothing selected.
    void DeleteSelected();
    // Renames the first selected object through "DB_Rename"; 70 with
    // nothing selected.
    void RenameSelected();
    // A double click on a row: its description, whose "&Export to WF"
    // button gives 1.
    int ShowRowDescription(const std::string& name);
    // A double click on a row: its description, and the export of the
    // selection when "&Export to WF" closed it.
    void OpenRow(const std::string& name);
    // The context menu: 67 with rows selected, else 106 for format 19
    // databases and 76 for the others.
    int ContextMenuNumber();
    // A double click outside the rows: the advanced query dialog (the
    // easy query of the object filter is not built: "not available yet"
    // after an ordinary query).
    void AskQuery();
    // The rows selected in another database window copied in, asking at
    // every name the database already holds.
    void DropRowsFrom(TOHWindow* source);
    // The selected rows fetched into the workfile and page chosen in
    // "DB_Export" (a new page or workfile is made over the rows' range);
    // 70 with nothing selected.
    void ExportSelected();
    // The link options dialog over the database's cache and time-outs.
    void EditLinkOptions();
    // The registry-entry dialog on the database's entry; OK adds it to the
    // registry, or edits the entry of the same alias, and the window takes
    // the registered alias.
    void RegisterDatabase();
    // Menu item 1238: deletes the whole database after asking.
    void DeleteWholeDatabase();
    // The window's own menu items; false for items it does not handle.
    bool OnMenuItem(int id);
    // A procedure of the database that the window's menus issue by code
    // (0 the list of rows, 8 the list rebuilt from all rows, 9 the list
    // emptied, 10 all objects, 11 easy and 12 advanced query, 13 pack, 14 check, 15
    // rename, 16 copy, 20 export, 21 repair, 22 the first selected row's
    // description, 25 the summary view, 26 the alias map view, 27 link
    // options, 28 registering the database, 29 the registry); its errors
    // are shown. A query brings the rows back into view.
    // False for a code the window does not run.
    bool RunProcedure(int code);
    void Rename() override { RenameSelected(); }
    void DeleteObject() override { DeleteSelected(); }
    // The View menu shows the list, the summary and the alias map; the Proc
    // menu the queries, the export and the maintenance of the database, its
    // link options and the registry.
    int GetViewMenuIndex() override;
    int GetProcMenuIndex() override;

    static constexpr int kSummaryView = 25;
    static constexpr int kAliasMapView = 26;
    int viewCode = 0;

private:
    // The alias map screen shown, the pane's edits taken into it; null when
    // the window shows another view.
    AliasScreen* ShownAliasScreen();
    oxDatabase* database_;
    // The list shows no rows until it is rebuilt or a query runs.
    bool listEmptied_ = false;
};

// The pane of a database window: the rows of the query, whose selection is
// the window's. A double click (or Enter) on a row shows its description, a
// double click outside the rows the query dialog; the right button asks for
// the window's context menu (ContextMenuNumber).
class TDatabaseSub : public TObHolderSub {
public:
    explicit TDatabaseSub(TDBWindow* owner);
    void DoubleClick(int x, int y, unsigned modifiers) override;
    void RightButtonDown(int x, int y, unsigned modifiers) override;
    // The first selected row's description.
    void OpenSelected() override;

protected:
    void OpenItem(int index) override;

private:
    TDBWindow* window_;
};

// A page for the rows of the database, in the workbook (a new workfile
// when null): the lowest frequency among them over the earliest start and
// the latest end; undated rows make an undated page as long as the longest
// of them. Rows of several frequencies show the lowest and the highest on
// the status bar. The page takes the database's name (capital first
// letter) when that is a free page name. The workfile dialog, prefilled,
// has the last word unless a program runs, or the rows share one frequency
// and a new workfile is made. The page, or null with the error (999 when
// the dialog was cancelled).
workfile* MakePageForRows(oxDatabase* database, const std::vector<HolderRow>& rows, workbook* book);

// "Packable space: " with the packable bytes as a whole percentage of the
// file size and "%".
std::string PackableSpaceText(long long packable, long long fileSize);

// The advanced query ("DB_AdvancedQuery"): select list, condition, order
// and its direction; OK runs the query on the database.
class AdvQuery : public TDialog {
public:
    explicit AdvQuery(oxDatabase* database);
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;
    std::string select, where, order;
    bool descending = false;

private:
    oxDatabase* database_;
};

// The user identification dialog: "DB_UserIDDlg" (user name and password)
// or "DB_PasswordDlg" (password only), with "_Err" appended after a failed
// login; verify asks again for a new password. OK copies the fields back.
class UserIDDialog : public TDialog {
public:
    UserIDDialog(const char* templateName, const std::string& databaseName, bool verify, std::string* userName,
                 std::string* password);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    std::string databaseName_;
    bool verify_;
    std::string* userName_;
    std::string* password_;
};

// The object description dialog ("DB_ObjTextDisplay"): 1 when "&Export to
// WF" closed it.
int ShowObjectDescription(const std::string& text, const std::string& databasePath);

// The specification dialog's "Add to Registry" button.
constexpr int kAddToRegistryButton = 1170;

// The data of the specification dialog.
struct DBSpecForm {
    std::string path, server, userName, password, alias;
    bool search = false;
    std::string databank, connection = "Default";
    int format = 1;
    int linkType = -1;
    int formatFlags = 0;
};

// The specification dialog of a mode: 0 open, 1 new database, 2 copy
// destination, 3 registry entry.
class DBSpecDialog : public TDialog {
public:
    DBSpecDialog(const char* templateName, DBSpecForm* form, int mode);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
    // The formats the list offers in this mode.
    std::vector<int> ListedFormats() const;

private:
    void EnableFromFormat();
    DBSpecForm* form_;
    int mode_;
};

// The template of a mode and format: "DB_RegEntry" in mode 3, else by the
// format's dialog kind ("DB_NewServer", "DB_NEWDB" for format 19,
// "DB_NewLink", "DB_NewFile").
std::string SpecTemplateFor(int mode, int format);
// The filter of "Browse Files": all database files together, then the
// native databases and one item for each file format the library reads.
std::string DatabaseFileFilter();
// Runs the specification dialog until it closes for good (a format that
// needs another template reopens it, the alias kept): 1 OK, 2 Cancel.
int EditDatabaseSpec(DBSpecForm& form, int mode);

// The registry dialog ("DB_Reg"); the registry is reloaded from its file
// afterwards, so that Cancel drops the changes made in it.
class oxDBRegDialog : public TDialog {
public:
    explicit oxDBRegDialog(const char* templateName = "DB_Reg");
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(int id) override;
    void FillList();
    int selected = 0;
};
// One line of the registry list: alias " = " path, the type keyword and
// " [search]".
std::string RegistryListLine(const DBRegistryEntry& entry);
// Runs the registry dialog; the button that closed it.
int ShowDatabaseRegistry();

// The export choice ("DB_Export"): the workfile (an index into the open
// workfiles, or their count for "New Workfile"), its page (likewise, "New
// Page") and whether the exported series stay linked.
class OXDBexportDialog : public TDialog {
public:
    OXDBexportDialog(int* book, int* page, bool* link);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    void FillPages();
    int* book_;
    int* page_;
    bool* link_;
};

// The link options ("DB_LINK_OPTIONS") of a database: refresh days, cache
// size and the two time-outs in seconds; the reset buttons act at once.
class LinkOptionsDialog : public TDialog {
public:
    explicit LinkOptionsDialog(oxDatabase* database);
    bool DoDataExchange(bool save) override;
    bool OnCommand(int id) override;

private:
    oxDatabase* database_;
};

// The registry browser ("DB_RegBrowse"): 1184 "&Select" fills the entry of
// the chosen line (its path in lower case); 1183 "&Edit Registry" runs the
// registry dialog and comes back. The button that closed it.
int BrowseDatabaseRegistry(DBRegistryEntry* chosen);

// The open window of a database, or null.
TDBWindow* FindDatabaseWindow(const oxDatabase* database);
// The window of a database brought to the top, or opened owning it.
void ShowDatabaseWindowOf(oxDatabase* database);

// The runners of the database commands' dialogs, and the database windows'
// hook.
void RegisterDatabaseWindowsWithTheKit();
