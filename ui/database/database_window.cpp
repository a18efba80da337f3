// The database window and the database dialogs (their templates are
// templates/database_window.dlg).
#include "ui/database/database_window.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstring>

#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "command/command_processor.h"
#include "core/objects/object_filter.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "data/dates/date_calendar.h"
#include "data/dates/date_text.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/page_restructure.h"
#include "database/alias_screen.h"
#include "database/database_dialog_records.h"
#include "database/database_window_access.h"
#include "database/database_pages.h"
#include "database/database_registry.h"
#include "database/ox_database.h"
#include "database/oxdb/oxdb.h"
#include "ui/kit/class_descriptors.h"
#include "ui/kit/frame_menus.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/shell_strings.h"
#include "ui/kit/status_bar.h"
#include "ui/options/options_dialogs.h"
#include "ui/database/store_fetch_dialog.h"
#include "ui/text/text_pane.h"
#include "ui/text/text_window.h"

namespace {

// Controls of the database dialogs.
constexpr int kDescriptionText = 1800;
constexpr int kDescriptionLabel = 1801;
constexpr int kPasswordEdit = 1300;
constexpr int kUserEdit = 1301;
constexpr int kUserLabel = 1302;
constexpr int kNameEdit = 340;
constexpr int kFormatList = 1177;
constexpr int kBrowseFiles = 1178;
constexpr int kUserNameEdit = 1179;
constexpr int kServerEdit = 1180;
constexpr int kSpecPasswordEdit = 1176;
constexpr int kBrowseRegistry = 1182;
constexpr int kAddToRegistry = kAddToRegistryButton;
constexpr int kAliasEdit = 1181;
constexpr int kSearchCheck = 1171;
constexpr int kRegistryList = 1815;
constexpr int kRegistryAdd = 1812;
constexpr int kRegistryEdit = 1813;
constexpr int kRegistryRemove = 1814;
constexpr int kRegistryToggle = 1817;
constexpr int kRegistryAutoSearch = 1818;
constexpr int kRegistryToTop = 1819;
constexpr int kStorePrompt = 101;
constexpr int kStoreFileEdit = 102;
constexpr int kCitibaseNames = 868;
constexpr int kCitibaseImport = 865;
constexpr int kCitibaseCopy = 866;
constexpr int kCitibaseLabel = 867;
// The server the Datastream format starts from.
constexpr const char kDatastreamDefaultServer[] = "localhost";
constexpr int kQuerySelect = 1150;
constexpr int kQueryWhere = 1151;
constexpr int kQueryOrder = 1152;
constexpr int kQueryAscending = 1153;
constexpr int kQueryDescending = 1154;
constexpr int kPruneChoices[] = {1860, 1861, 1862, 1863};
constexpr int kBrowseEdit = 1183;
constexpr int kBrowseSelect = 1184;
constexpr int kExportWorkfile = 1267;
constexpr int kExportPage = 1266;
constexpr int kExportLink = 1259;
constexpr int kLinkDays = 1850;
constexpr int kLinkCache = 1851;
constexpr int kLinkReset = 1852;
constexpr int kLinkResetClear = 1853;
constexpr int kLinkConnect = 1854;
constexpr int kLinkConversation = 1855;
// The string entry of the database files' filter, made from the formats.
constexpr int kDatabaseFileFilter = 840;
// The easy query's filter controls, in the order of the filter record.
constexpr int kFilterCategoryIds[kFilterCategoryCount] = {1140, 1162, 1161, 1148, 1144, 1141, 1145, 1147};
// The position ties a control to its option, not its number: 1155 stands last and so exchanges
// furtherOptions[5].
constexpr int kFilterOptionIds[kFilterFurtherOptions] = {1156, 1157, 1158, 1159, 1160, 1155};
constexpr int kFilterNameEdit = 1146;
constexpr int kFilterDescriptionEdit = 1149;

const oxdb_format_attributes* Attributes(int format) { return get_format_attributes(format); }

// Copies an edited form into a registry entry. The alias is stored in upper case, and of the flags
// just the search bit is changed, so an existing entry passed in keeps its others.
void FormToEntry(const DBSpecForm& form, DBRegistryEntry* entry) {
    entry->path.AssignFromChars(form.path.c_str());
    entry->server.AssignFromChars(form.server.c_str());
    entry->userName.AssignFromChars(form.userName.c_str());
    entry->password.AssignFromChars(form.password.c_str());
    entry->alias.AssignFromChars(UpperAscii(form.alias).c_str());
    entry->format = form.format;
    entry->flags = form.search ? (entry->flags | kEntrySearch) : (entry->flags & ~kEntrySearch);
}

void EntryToForm(const DBRegistryEntry& entry, DBSpecForm* form) {
    form->path = entry.path.c_str();
    form->server = entry.server.c_str();
    form->userName = entry.userName.c_str();
    form->password = entry.password.c_str();
    form->alias = entry.alias.c_str();
    // An entry without a format is taken as format 1. Left at 0, the specification dialog would
    // work the format out from the file name instead.
    form->format = entry.format ? entry.format : 1;
    form->search = (entry.flags & kEntrySearch) != 0;
}

// The database name a dialog names: the file without its folder.
std::string BaseNameOf(const std::string& path) {
    // Both kinds of slash end a folder, and just the last extension is cut: "/data/us.macro.odb"
    // gives "us.macro". A dot in first place is kept, so ".odb" does not turn into an empty name.
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace

// --- the window ------------------------------------------------------------------------------

ClassDescriptorKind DatabaseWindowKind(const oxDatabase* database) {
    // The link type is tested before the format, so a linked database gets the third kind even
    // when its format is 1. Without a database the second kind is used.
    if (!database) return kClassDatabaseSecond;
    if (database->LinkType() > 0) return kClassDatabaseThird;
    return database->Entry().format == 1 ? kClassDatabaseFirst : kClassDatabaseSecond;
}

namespace {

// The constructor needs the bar for its base class, before database_ is set, so this takes the
// database as an argument. The result is null while the descriptors have not been made.
ButtonBar* DatabaseBar(const oxDatabase* database) {
    const ObjectClassInfo* info = ClassDescriptor(DatabaseWindowKind(database));
    return info ? info->buttonBar : nullptr;
}

}  // namespace

TDBWindow::TDBWindow(oxDatabase* database)
    : TOHWindow("Database", database ? database->Alias() : "", kWindowDatabase, DatabaseBar(database)),
      database_(database) {
    // The base class was started with the alias. Now that database_ is set, the caption can be
    // replaced by the database's title.
    UpdateCaption();
}

TDBWindow::~TDBWindow() {
    // Ownership is read before database_ is cleared, because the pointer is needed for the delete
    // afterwards. For a window that does not own its database this is null, and deleting null does
    // nothing.
    oxDatabase* owned = ownsDatabase ? database_ : nullptr;
    // The database no longer finds this window while it goes.
    database_ = nullptr;
    delete owned;
}

TDBWindow* FindDatabaseWindow(const oxDatabase* database) {
    if (!database) return nullptr;
    // Windows are matched by the address of the database object, so two objects opened on the same
    // file count as two databases.
    for (int k = 0; k < OpenWindowCount(); ++k)
        if (auto* window = dynamic_cast<TDBWindow*>(OpenWindowAt(k)); window && window->HolderDatabase() == database)
            return window;
    return nullptr;
}

// A database has its window brought forward if there is one, and its ownership flag is then left
// alone. A window made here takes the database over and deletes it when it goes, so the caller
// must not delete it as well.
void ShowDatabaseWindowOf(oxDatabase* database) {
    if (TDBWindow* window = FindDatabaseWindow(database)) {
        window->MakeCurrent();
        return;
    }
    auto* window = new TDBWindow(database);
    window->ownsDatabase = true;
    window->CreateFrame(true);
}

// A query that is still pending also makes the window out of date, even if nothing else in it has
// changed.
bool TDBWindow::NeedsUpdate() { return TOHWindow::NeedsUpdate() || (database_ && database_->QueryPending()); }

void TDBWindow::UpdateCaption() {
    if (database_) SetCaptionText(database_->Title());
    else TOHWindow::UpdateCaption();
}

TSubWindow* TDBWindow::ShowViewCode(int code, int flag) {
    // Typing in a shown alias map is taken over first, because the code below may replace the pane
    // that holds it.
    if (AliasScreen* screen = ShownAliasScreen()) screen->Refresh();
    if (!database_) return TOHWindow::ShowViewCode(code, flag);
    // The bar's and menus' procedure items (All, Easy Query, Query, Pack,
    // Export, ...) come as codes of views the window has not: they are the
    // database's procedures, and the list shows what they leave.
    if (code >= 8 && code != kSummaryView && code != kAliasMapView && RunProcedure(code)) {
        // RunProcedure sends the summary and alias map codes back to this method, so the test
        // above keeps them out; otherwise the two would call each other without end. A code that
        // RunProcedure does not know falls through and shows the list.
        MarkOutOfDate();
        return Pane();
    }
    if (code == kSummaryView || code == kAliasMapView) {
        TextObject* view = nullptr;
        if (code == kSummaryView) {
            const std::string text = database_->SummaryText();
            if (!ErrorPending()) {
                view = new TextObject;
                view->SetText(text.c_str());
            }
        } else {
            std::string key;
            // A negative number means that there is no map to show. The view then stays null, the
            // error is reported and the present pane remains, just as when the summary text fails.
            const int map = database_->AliasMap(&key);
            if (map >= 0) view = new AliasScreen(map, key);
        }
        if (!view) {
            ShowError();
            return Pane();
        }
        // The code is recorded once the view exists, so after a failure viewCode still tells what
        // is on screen.
        viewCode = code;
        return ShowView(view, 0);
    }
    viewCode = 0;
    // The old pane is closed before the list pane is made. RunProcedure relies on this path with
    // code 0 to bring the list back from a text view.
    ClosePane();
    TSubWindow* pane = CreatePaneWindow(new TDatabaseSub(this), this);
    SetPane(pane);
    // The list shows again where a text was.
    MarkOutOfDate();
    return pane;
}

int TDBWindow::GetViewMenuIndex() { return kDatabaseViewPopup; }
int TDBWindow::GetProcMenuIndex() { return kDatabaseProcPopup; }

TDatabaseSub::TDatabaseSub(TDBWindow* owner) : TObHolderSub(owner), window_(owner) {}

void TDatabaseSub::OpenItem(int index) {
    if (index < 0 || index >= ItemCount()) return;
    window_->OpenRow(Items()[static_cast<size_t>(index)].name);
}

void TDatabaseSub::OpenSelected() {
    // Several rows may be selected, but the first one is opened. With none selected the user gets
    // an error message.
    const std::vector<HolderRow> rows = window_->SelectedRows();
    if (rows.empty()) {
        SetError(kErrorNoObjectSelected);
        ShowError();
        return;
    }
    window_->OpenRow(rows.front().name);
}

void TDatabaseSub::DoubleClick(int x, int y, unsigned modifiers) {
    // A double click on a row goes to the base class. One on the empty part of the list asks for a
    // query instead, and the pane is drawn again with whatever that query left.
    if (HitTest(x, y) >= 0) {
        TObHolderSub::DoubleClick(x, y, modifiers);
        return;
    }
    window_->AskQuery();
    Redraw();
}

void TDatabaseSub::RightButtonDown(int x, int y, unsigned modifiers) {
    TObHolderSub::RightButtonDown(x, y, modifiers);
    // The menu is chosen after the base class has handled the press, because ContextMenuNumber
    // depends on the selection and the press may have changed it.
    Requests().menus.push_back(ContextMenuRequest{window_->ContextMenuNumber(), x, y});
}

TSubWindow* TDBWindow::MakeViewPane(viewObject* view) {
    // The summary and the alias map are both text objects and get a text pane. Every other view is
    // left to the base class.
    auto* text = dynamic_cast<TextObject*>(view);
    if (!text) return TOHWindow::MakeViewPane(view);
    auto* pane = new TTextSubWindow(this, text, false, false);
    // The summary is the library's to say; only the alias map is edited.
    pane->Enable(dynamic_cast<AliasScreen*>(view) != nullptr);
    return pane;
}

// This does more than look: text typed into the pane is committed to the alias screen, which is
// then marked as edited. It returns null when the pane shows anything else. ShowViewCode and
// CanClose call it before the pane can go away.
AliasScreen* TDBWindow::ShownAliasScreen() {
    auto* pane = dynamic_cast<TTextSubWindow*>(Pane());
    auto* screen = pane ? dynamic_cast<AliasScreen*>(pane->View()) : nullptr;
    if (!screen) return nullptr;
    if (pane->Client().IsModified()) {
        pane->CommitEdits(false);
        screen->MarkEdited();
    }
    // The question about the changed map is asked over this window.
    if (screen->IsModified()) TheFrame().BringToTop(this);
    return screen;
}

bool TDBWindow::CanClose() {
    // Pending typing has to reach the map before the base class decides, or the answer would rest
    // on the map as it was before the last edits.
    if (AliasScreen* screen = ShownAliasScreen()) screen->Refresh();
    return TOHWindow::CanClose();
}

std::vector<HolderRow> TDBWindow::ListRows() {
    std::vector<HolderRow> rows;
    // An emptied list is just a flag on the window. The database keeps its rows, so procedure 8
    // can show them again without a new query.
    if (!database_ || listEmptied_) return rows;
    for (const auto& row : database_->Rows())
        rows.push_back(HolderRow{row->name, row->type, TypeNameOfCode(row->type).c_str(), row->text, ""});
    return rows;
}

void TDBWindow::OnFocus() {
    if (!database_) return;
    // The password is blanked in a copy. Doing so in the database's own entry would take it from
    // the open database.
    DBRegistryEntry kept;
    database_->Entry().CopyTo(kept);
    // The password stays with the open database; the settings never hold it.
    kept.password.AssignFromChars("");
    GetProgramSettings().SetDefaultDatabase(kept);
}

std::vector<std::string> TDBWindow::HeaderLines() {
    std::vector<std::string> lines;
    if (!database_) return lines;
    lines.push_back(database_->QueryText());
    std::string count = "Displayed: " + std::to_string(database_->Rows().size());
    const bool native = database_->Entry().format == 1;
    if (native) {
        // The figures are refreshed each time the header is built. A failure here is cleared and
        // not reported, so the header is still made from what is known.
        database_->RefreshRecordStatistics();
        if (ErrorPending()) ClearError();
        // A negative count means that the number of records is not known, and the "of" part is
        // left out.
        if (database_->RecordCount() >= 0) count += " of " + std::to_string(database_->RecordCount());
    }
    lines.push_back(count);
    if (native && database_->FileSize() > 0) lines.push_back(PackableSpaceText(database_->PackableSpace(), database_->FileSize()));
    return lines;
}

std::string PackableSpaceText(long long packable, long long fileSize) {
    // The share is rounded to a whole percent, with halves going up: 1 byte of 8 is 12.5 and shows
    // as 13%. A file size of zero gives 0% and avoids the division.
    const long long percent =
        fileSize > 0 ? std::llround(100.0 * static_cast<double>(packable) / static_cast<double>(fileSize)) : 0;
    return "Packable space: " + std::to_string(percent) + "%";
}

void TDBWindow::DeleteSelected() {
    const std::vector<HolderRow> rows = SelectedRows();
    if (rows.empty()) {
        SetError(kErrorNoObjectSelected);
        return;
    }
    for (const HolderRow& row : rows) {
        // The first failure ends the loop with its error still pending for the caller. Rows
        // deleted before it stay deleted, which is why the query is run again in any case.
        if (ErrorPending()) break;
        database_->DeleteObjectRows(row.name.c_str());
    }
    // The selection is cleared because it may name rows that no longer exist.
    Select({});
    database_->Requery();
    MarkOutOfDate();
}

void TDBWindow::RenameSelected() {
    const std::vector<HolderRow> rows = SelectedRows();
    if (rows.empty()) {
        SetError(kErrorNoObjectSelected);
        return;
    }
    std::string oldName = rows.front().name;
    // Anything from the first bracket on is not part of the object's name and is cut: "x(1)" is
    // renamed as "x". The first selected row is the one renamed.
    if (const size_t bracket = oldName.find('('); bracket != std::string::npos) oldName.resize(bracket);
    vstring text(oldName.c_str());
    if (ShowOneEditDialog("DB_Rename", text, 0, this, 1) != kIdOk) return;
    const std::string newName = text.c_str();
    const bool renamed = database_->RenameObject(oldName.c_str(), newName.c_str());
    // The file is closed again unless the database keeps its connection. Several methods that
    // touch the file directly follow the same pattern.
    if (!database_->HoldsKeptConnection()) database_->Close();
    if (renamed) database_->Requery();
    Select({newName});
    MarkOutOfDate();
}

// Returns 1 when the description was closed with OK, and 0 after any other button or when the text
// could not be read. In the latter case the error stays pending for OpenRow to show.
int TDBWindow::ShowRowDescription(const std::string& name) {
    const std::string text = database_->GetObjectInfo(name.c_str()).c_str();
    if (ErrorPending()) return 0;
    return ShowObjectDescription(text, database_->GetPath());
}

void TDBWindow::OpenRow(const std::string& name) {
    // OK in the description leads straight on to the export of the selected rows. Errors of either
    // step are reported together afterwards.
    if (ShowRowDescription(name) == 1) ExportSelected();
    if (ErrorPending()) ShowError();
}

int TDBWindow::ContextMenuNumber() {
    // Selected rows come first. The format matters when nothing is selected: 19 gets a popup of
    // its own, while other formats, or no database, get the general one.
    if (!SelectedRows().empty()) return kDatabaseRowsPopup;
    return database_ && database_->Entry().format == 19 ? kBrowsedDatabasePopup : kDatabasePopup;
}

void TDBWindow::AskQuery() {
    // Mode 2 means that the last query was an advanced one, so the same dialog opens again. It
    // runs the query and reports its errors itself, which is why this branch shows none.
    if (database_->QueryMode() == 2) {
        if (RunModalDialog(new AdvQuery(database_), 1) == kIdOk) MarkOutOfDate();
        return;
    }
    if (database_->EasyQuery()) MarkOutOfDate();
    if (ErrorPending()) ShowError();
}

void TDBWindow::DropRowsFrom(TOHWindow* source) {
    // Nothing happens without a source, for a source that holds no database, or for rows dropped
    // on the window they came from.
    if (!source || !source->HolderDatabase() || source->HolderDatabase() == database_) return;
    CopyRowsBetweenDatabases(database_, source->HolderDatabase(), source->SelectedRows());
    MarkOutOfDate();
}

void TDBWindow::RegisterDatabase() {
    if (!database_) return;
    DBRegistryEntry entry;
    database_->Entry().CopyTo(entry);
    // The temporary mark is taken off the copy that goes into the registry. The entry of the open
    // database is not touched here.
    entry.flags &= ~kEntryTemporary;
    oxDBRegistry::Get().AddOrEditEntry(entry);
    // The registered alias now names the database.
    UpdateCaption();
}

void TDBWindow::DeleteWholeDatabase() {
    if (!database_) return;
    if (database_->DeleteDatabase(true)) {
        // The rows and the selection describe a database that no longer exists, so both are
        // dropped. The window itself stays open.
        database_->ClearRows();
        Select({});
        MarkOutOfDate();
    }
    if (ErrorPending()) ShowError();
}

bool TDBWindow::OnMenuItem(int id) {
    if (id != kDeleteWholeDatabaseCommand) return false;
    DeleteWholeDatabase();
    return true;
}

// Runs one numbered procedure of the bar or menus. It returns false for an unknown code, which
// lets ShowViewCode treat it as a view. The cases leave their errors pending, and the code after
// the switch reports them in one place.
bool TDBWindow::RunProcedure(int code) {
    if (!database_) return false;
    // A query lists rows: the list comes back into view.
    if (code >= 10 && code <= 12) {
        // The view is switched before the query runs, so its result appears in the list even if
        // the summary or alias map was showing.
        if (viewCode != 0) ShowViewCode(0, 0);
        listEmptied_ = false;
    }
    switch (code) {
        case 0: ShowViewCode(0, 0); break;
        case 8: listEmptied_ = false; break;
        case 9:
            Select({});
            // The rows are hidden, not discarded; case 8 or one of the queries 10 to 12 shows them
            // again.
            listEmptied_ = true;
            break;
        case 10: database_->AllQuery(); break;
        case 11: database_->EasyQuery(); break;
        case 12: RunModalDialog(new AdvQuery(database_), 1); break;
        case 13:
            // After a successful pack the list is filled again by the query for all objects. A
            // failed pack leaves the present rows in place.
            if (database_->PackDatabase()) database_->AllQuery();
            break;
        case 14: {
            vstring message;
            if (database_->CheckDatabase(&message)) ShowMsgDialog("MSG_EXCLAMATION", message.c_str(), 1, 0);
            break;
        }
        case 15:
            database_->RenameDatabase(nullptr);
            // The caption comes from the database's title, so it is read again after a rename.
            UpdateCaption();
            break;
        case 16: database_->CopyDatabase(nullptr); break;
        case 20: ExportSelected(); break;
        case 21: database_->RepairDatabase(); break;
        case 22: {
            const std::vector<HolderRow> rows = SelectedRows();
            if (rows.empty()) SetError(kErrorNoObjectSelected);
            else OpenRow(rows.front().name);
            break;
        }
        case kSummaryView:
        case kAliasMapView: ShowViewCode(code, 0); break;
        case 27: EditLinkOptions(); break;
        case 28: RegisterDatabase(); break;
        case 29: ShowDatabaseRegistry(); break;
        default: return false;
    }
    if (ErrorPending()) ShowError();
    MarkOutOfDate();
    return true;
}

workfile* MakePageForRows(oxDatabase* database, const std::vector<HolderRow>& rows, workbook* book) {
    // The page is made from names alone, so the rows are reduced to these for the other overload.
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const HolderRow& row : rows) names.push_back(row.name);
    return MakePageForRows(database, names, book);
}

void TDBWindow::ExportSelected() {
    const std::vector<HolderRow> rows = SelectedRows();
    if (rows.empty()) {
        SetError(kErrorNoObjectSelected);
        return;
    }
    int bookIndex = 0, pageIndex = 0;
    bool link = false;
    // The dialog opens on the current workfile and its active page. With no workfile open the
    // index stays 0, which is then the "New Workfile" entry.
    for (int k = 0; k < OpenWorkbookCount(); ++k)
        if (OpenWorkbookAt(k) == GetCurrentWorkbook()) bookIndex = k;
    if (OpenWorkbookCount() == 0) bookIndex = 0;
    if (workbook* current = GetCurrentWorkbook())
        for (int k = 0; k < current->PageCount(); ++k)
            if (current->PageAt(k) == current->ActivePage()) pageIndex = k;
    if (RunModalDialog(new OXDBexportDialog(&bookIndex, &pageIndex, &link), 1) != kIdOk) return;
    // The entry after the last open workfile stands for a new one. With two open, index 2 is "New
    // Workfile" and gives a null book; in the same way a page index equal to the page count means
    // "New Page".
    workbook* book = bookIndex < OpenWorkbookCount() ? OpenWorkbookAt(bookIndex) : nullptr;
    if (book && pageIndex < book->PageCount()) {
        book->SetActivePage(book->PageAt(pageIndex));
        // The fetch command below names no target, so the chosen page and workfile have to be made
        // current before it runs.
        SetCurrentWorkfile(book);
    } else {
        // A new page of the chosen workfile, or a new workfile, over the
        // range of the rows.
        if (!MakePageForRows(database_, rows, book) || ErrorPending()) {
            ShowError();
            return;
        }
    }
    std::string names;
    for (const HolderRow& row : rows) names += " " + row.name;
    // The export is carried out as a command line. Each name brings its own leading space, so rows
    // GDP and CPI fetched as links give "FETCH(D=<path>,LINK) GDP CPI".
    const std::string line = "FETCH(D=" + std::string(database_->GetPath()) + (link ? ",LINK" : "") + ")" + names;
    ExecuteCommandText(line.c_str(), false);
    if (ErrorPending()) ShowError();
}

void TDBWindow::EditLinkOptions() {
    if (!database_) return;
    RunModalDialog(new LinkOptionsDialog(database_), 1);
    if (ErrorPending()) ShowError();
}


// --- export and link options ------------------------------------------------------------------

OXDBexportDialog::OXDBexportDialog(int* book, int* page, bool* link)
    : TDialog(nullptr, "DB_Export"), book_(book), page_(page), link_(link) {}

int OXDBexportDialog::OnInitDialog() {
    std::vector<std::string> books;
    for (int k = 0; k < OpenWorkbookCount(); ++k) books.push_back(UpperAscii(OpenWorkbookAt(k)->GetWorkfileName()));
    // This goes in last so that its index equals the number of open workfiles, which is how
    // ExportSelected recognises it.
    books.push_back("New Workfile");
    SetControlItems(kExportWorkfile, books);
    SetControlValue(kExportWorkfile, *book_);
    FillPages();
    return TDialog::OnInitDialog();
}

void OXDBexportDialog::FillPages() {
    // Without an open workfile behind the chosen entry, the list holds "New Page" and nothing
    // else.
    const int chosen = Control(kExportWorkfile).value;
    std::vector<std::string> pages;
    if (chosen >= 0 && chosen < OpenWorkbookCount()) {
        workbook* book = OpenWorkbookAt(chosen);
        for (int k = 0; k < book->PageCount(); ++k) pages.push_back(book->PageAt(k)->GetNameChars());
    }
    pages.push_back("New Page");
    SetControlItems(kExportPage, pages);
    // The wanted page may lie past the end of the list and is then held to the last entry. Index 4
    // in a workfile with two pages becomes 2, which is "New Page".
    SetControlValue(kExportPage, std::min(*page_, static_cast<int>(pages.size()) - 1));
}

bool OXDBexportDialog::DoDataExchange(bool save) {
    // The flag passes through a local integer, since the exchange works on an int. The three
    // results are written back on saving.
    int link = *link_ ? 1 : 0;
    ExchangeCheck(*this, save, kExportLink, link);
    if (save) {
        *link_ = link != 0;
        *book_ = Control(kExportWorkfile).value;
        *page_ = Control(kExportPage).value;
    }
    return true;
}

void OXDBexportDialog::OnControlChanged(const DialogControl& control) {
    if (control.id != kExportWorkfile) return;
    // Another workfile lists its own pages, the active one chosen.
    *page_ = 0;
    if (control.value >= 0 && control.value < OpenWorkbookCount()) {
        workbook* book = OpenWorkbookAt(control.value);
        for (int k = 0; k < book->PageCount(); ++k)
            if (book->PageAt(k) == book->ActivePage()) *page_ = k;
    }
    // The list is rebuilt after *page_ has been set, because FillPages selects that index. For a
    // new workfile it is 0, the "New Page" entry.
    FillPages();
}

LinkOptionsDialog::LinkOptionsDialog(oxDatabase* database)
    : TDialog(nullptr, "DB_LINK_OPTIONS"), database_(database) {}

bool LinkOptionsDialog::DoDataExchange(bool save) {
    // On loading, the settings are read from the database. On saving, the fields fill this fresh
    // record, and it is written back after all four have passed the check, so one bad field
    // changes nothing.
    DBIOSpecification::LinkSettings settings;
    if (!save) {
        database_->ReadLinkSettings(&settings);
        if (!database_->HoldsKeptConnection()) database_->Close();
        if (ErrorPending()) return false;
    }
    // The times are kept in milliseconds and edited in whole seconds: 30000 shows as 30, and 30 is
    // saved as 30000.
    int seconds[2] = {settings.connectMs / 1000, settings.conversationMs / 1000};
    const struct {
        int id;
        int* value;
    } fields[] = {{kLinkDays, &settings.days}, {kLinkCache, &settings.kilobytes}, {kLinkConnect, &seconds[0]},
                  {kLinkConversation, &seconds[1]}};
    for (const auto& field : fields) {
        std::string text = std::to_string(*field.value);
        ExchangeEditString(*this, save, field.id, text, 8);
        if (!save) continue;
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // The whole text must be a number of zero or more. An empty field, "12x", where the
        // conversion stops before the end, and "-1" are all refused.
        if (text.empty() || *end || value < 0) {
            SetErrorWithChars(kErrorInvalidArgument, text.c_str(), "");
            ShowError();
            return false;  // the dialog stays open
        }
        *field.value = static_cast<int>(value);
    }
    if (!save) return true;
    settings.connectMs = seconds[0] * 1000;
    settings.conversationMs = seconds[1] * 1000;
    database_->WriteLinkSettings(settings);
    if (!database_->HoldsKeptConnection()) database_->Close();
    if (ErrorPending()) {
        ShowError();
        return false;
    }
    return true;
}

bool LinkOptionsDialog::OnCommand(int id) {
    if (id != kLinkReset && id != kLinkResetClear) return TDialog::OnCommand(id);
    // Both buttons reset the cache, and the flag is true for the second one. The list is queried
    // again afterwards, and the dialog stays open.
    database_->ResetCache(id == kLinkResetClear);
    if (!database_->HoldsKeptConnection()) database_->Close();
    if (ErrorPending()) ShowError();
    database_->Requery();
    return true;
}

// --- the advanced query ----------------------------------------------------------------------

AdvQuery::AdvQuery(oxDatabase* database) : TDialog(nullptr, "DB_AdvancedQuery"), database_(database) {
    select = database->SelectPart();
    where = database->WherePart();
    order = database->OrderPart();
    // The saved order carries its direction as a suffix, which is split off for the buttons: "name
    // desc" becomes "name" with descending set. The length test makes sure that something remains
    // in front of the suffix.
    if (order.size() > 5 && order.compare(order.size() - 5, 5, " desc") == 0) {
        order.resize(order.size() - 5);
        descending = true;
    }
}

bool AdvQuery::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kQuerySelect, select, 256);
    ExchangeEditString(*this, save, kQueryWhere, where, 3000);
    ExchangeEditString(*this, save, kQueryOrder, order, 64);
    if (!save) {
        SetControlValue(kQueryAscending, descending ? 0 : 1);
        SetControlValue(kQueryDescending, descending ? 1 : 0);
        return true;
    }
    descending = Control(kQueryDescending).value != 0;
    // The query runs as part of saving the fields, so a caller that gets OK needs only to refresh
    // its list.
    database_->AdvancedQuery(select.c_str(), where.c_str(), order.c_str(), descending);
    if (ErrorPending()) {
        ShowError();
        return false;  // a query that does not run keeps the dialog open
    }
    return true;
}

void AdvQuery::OnControlChanged(const DialogControl& control) {
    // The two buttons act as a pair: switching one on clears the other. The value 0 of a cleared
    // button is ignored here, so clearing one does not set its partner.
    if (control.value != 1) return;
    if (control.id == kQueryAscending) SetControlValue(kQueryDescending, 0);
    else if (control.id == kQueryDescending) SetControlValue(kQueryAscending, 0);
}

// --- user identification -----------------------------------------------------------------------

UserIDDialog::UserIDDialog(const char* templateName, const std::string& databaseName, bool verify,
                           std::string* userName, std::string* password)
    : TDialog(nullptr, templateName), databaseName_(databaseName), verify_(verify), userName_(userName),
      password_(password) {}

int UserIDDialog::OnInitDialog() {
    // A verification names just the file without folder and extension, while a login shows the
    // database name as it was given.
    SetControlText(kUserLabel, verify_ ? "Please verify the password for " + BaseNameOf(databaseName_)
                                       : "Database: " + databaseName_);
    return TDialog::OnInitDialog();
}

bool UserIDDialog::DoDataExchange(bool save) {
    std::string password = save ? std::string() : std::string();
    std::string user = userName_ ? *userName_ : std::string();
    // For a login the known password is put into the field. When verifying, the field starts
    // empty, so that the password has to be typed again.
    if (!verify_) password = *password_;
    ExchangeEditString(*this, save, kPasswordEdit, password, 32);
    if (HasControl(kUserEdit)) ExchangeEditString(*this, save, kUserEdit, user, 32);
    if (save) {
        *password_ = password;
        // The user name goes back if the caller asked for one and the template has the field.
        // Password dialogs pass null here.
        if (userName_ && HasControl(kUserEdit)) *userName_ = user;
    }
    return true;
}

int ShowObjectDescription(const std::string& text, const std::string& databasePath) {
    class OXDBobjDisplayDialog : public TDialog {
    public:
        OXDBobjDisplayDialog(const std::string& text, const std::string& path)
            : TDialog(nullptr, "DB_ObjTextDisplay"), text_(text), path_(path) {}
        int OnInitDialog() override {
            SetControlText(kDescriptionText, text_);
            // A long path takes the whole label.
            SetControlText(kDescriptionLabel, path_.size() < 35 ? "Database: " + path_ : path_);
            return TDialog::OnInitDialog();
        }

    private:
        std::string text_, path_;
    };
    return RunModalDialog(new OXDBobjDisplayDialog(text, databasePath), 1) == kIdOk ? 1 : 0;
}

// --- the specification dialog ------------------------------------------------------------------

std::string DatabaseFileFilter() {
    // The filter is a run of "description|pattern|" pairs. The first pair joins the patterns of
    // all listed formats with semicolons, and format 1 is put ahead of the others whatever its
    // place in the format list.
    std::string all, each;
    for (const int* format = get_format_list(); *format; ++format) {
        const oxdb_format_attributes* attributes = Attributes(*format);
        // Left out are formats that are not chosen as files, those not available, and those
        // without an extension, since they have no pattern to offer.
        if (!attributes || attributes->dialogKind != 0 || !attributes->available || !attributes->extension[0]) continue;
        const std::string pattern = std::string("*.") + attributes->extension;
        all += (all.empty() ? "" : ";") + pattern;
        if (*format == 1) each = "Ostrel Databases & Links (" + pattern + ")|" + pattern + "|" + each;
        else each += std::string(attributes->displayName) + " (" + pattern + ")|" + pattern + "|";
    }
    return "Database Files (" + all + ")|" + all + "|" + each;
}

std::string SpecTemplateFor(int mode, int format) {
    // A registry entry has one template for every format, so the mode is tested first. Otherwise
    // the format's dialog kind decides, and an unknown format is treated as a file.
    if (mode == 3) return "DB_RegEntry";
    const oxdb_format_attributes* attributes = Attributes(format);
    const int kind = attributes ? attributes->dialogKind : 0;
    if (kind == 1) return format == 19 ? "DB_NEWDB" : "DB_NewServer";
    if (kind == 2) return "DB_NewLink";
    return "DB_NewFile";
}

DBSpecDialog::DBSpecDialog(const char* templateName, DBSpecForm* form, int mode)
    : TDialog(nullptr, templateName), form_(form), mode_(mode) {
}

std::vector<int> DBSpecDialog::ListedFormats() const {
    std::vector<int> formats;
    // The order of this list is also the index order of the format combo. OnInitDialog fills the
    // combo from it and OnControlChanged looks the choice up in a fresh copy, so the result may
    // depend on nothing but the mode and the format table.
    for (const int* format = get_format_list(); *format; ++format) {
        const oxdb_format_attributes* attributes = Attributes(*format);
        if (!attributes) continue;
        if (mode_ == 1 && attributes->dialogKind == 2) continue;
        if (mode_ == 2 && attributes->dialogKind != 0) continue;
        formats.push_back(*format);
    }
    return formats;
}

int DBSpecDialog::OnInitDialog() {
    static const char* const kCaptions[] = {nullptr, "New Database", "Copy Destination", "Database Registry Entry"};
    if (mode_ >= 1 && mode_ <= 3) SetCaption(kCaptions[mode_]);
    // A format of 0 means not yet known, and it is worked out from the file name. This comes first
    // because the steps below depend on the format.
    if (form_->format == 0) form_->format = filename_to_format(form_->path.c_str());
    if (form_->format == 22) {
        form_->path = "Datastream";
        if (form_->server.empty()) form_->server = kDatastreamDefaultServer;
    } else if (form_->format == 21) {
        form_->path = "Factset";
    }
    // A registry entry that has a path but no alias is offered one made from the path. An error
    // left by this or by the format lookup is cleared, since the user can still fill in the
    // fields.
    if (mode_ == 3 && form_->alias.empty() && !form_->path.empty()) form_->alias = MakeAlias(form_->path.c_str(), false, 4);
    if (ErrorPending()) ClearError();
    if (!HasControl(kFormatList)) return TDialog::OnInitDialog();
    const std::vector<int> formats = ListedFormats();
    std::vector<std::string> names;
    int chosen = 0;
    for (size_t k = 0; k < formats.size(); ++k) {
        names.push_back(Attributes(formats[k])->displayName);
        if (formats[k] == form_->format) chosen = static_cast<int>(k);
    }
    SetControlItems(kFormatList, names);
    // Entry 0 is chosen either because it matches or because the form's format is not listed in
    // this mode. Setting the format covers the second case, so that form and combo agree.
    if (chosen == 0 && !formats.empty()) form_->format = formats[0];
    SetControlValue(kFormatList, chosen);
    EnableFromFormat();
    return TDialog::OnInitDialog();
}

void DBSpecDialog::EnableFromFormat() {
    const oxdb_format_attributes* attributes = Attributes(form_->format);
    const int flags = attributes ? attributes->flags : 0;
    // The name can be edited unless the format is of dialog kind 1 and lacks flag 4. An unknown
    // format leaves it enabled.
    if (HasControl(kNameEdit)) EnableControl(kNameEdit, attributes && attributes->dialogKind == 1 ? (flags & 4) != 0 : 1);
    if (HasControl(kServerEdit)) EnableControl(kServerEdit, (flags & 8) != 0);
    // File formats and unknown formats take a password whatever their flags say. The others need
    // one of the two flag bits.
    if (HasControl(kSpecPasswordEdit)) EnableControl(kSpecPasswordEdit, (flags & (1 | 0x200)) != 0 || !attributes || attributes->dialogKind == 0);
    // Format 15 takes a user name only where the library asks for one, and
    // never for a registry entry.
    const bool user = form_->format == 15 ? (flags & 2) != 0 && mode_ != 3 : (flags & (2 | 0x100)) != 0;
    if (HasControl(kUserNameEdit)) EnableControl(kUserNameEdit, user);
}

bool DBSpecDialog::DoDataExchange(bool save) {
    // The fields are exchanged directly with the caller's form. This is what lets the values
    // survive when EditDatabaseSpec closes one template and opens another.
    ExchangeEditString(*this, save, kNameEdit, form_->path, 260);
    if (HasControl(kServerEdit)) ExchangeEditString(*this, save, kServerEdit, form_->server, 128);
    if (HasControl(kUserNameEdit)) ExchangeEditString(*this, save, kUserNameEdit, form_->userName, 64);
    if (HasControl(kSpecPasswordEdit)) ExchangeEditString(*this, save, kSpecPasswordEdit, form_->password, 64);
    if (HasControl(kAliasEdit)) ExchangeEditString(*this, save, kAliasEdit, form_->alias, 16);
    if (HasControl(kSearchCheck)) {
        int search = form_->search ? 1 : 0;
        ExchangeCheck(*this, save, kSearchCheck, search);
        form_->search = search != 0;
    }
    return true;
}

void DBSpecDialog::OnControlChanged(const DialogControl& control) {
    if (control.id != kFormatList || control.value < 0) return;
    const std::vector<int> formats = ListedFormats();
    if (control.value >= static_cast<int>(formats.size())) return;
    const int format = formats[static_cast<size_t>(control.value)];
    // Choosing the present format again must not clear the fields, so it ends here.
    if (format == form_->format) return;
    // The template name is taken before form_->format changes, since it is compared with that of
    // the new format below.
    const std::string before = SpecTemplateFor(mode_, form_->format);
    // Another format clears what named the database in the old one; the
    // alias stays.
    DoDataExchange(true);
    form_->format = format;
    form_->path.clear();
    form_->server.clear();
    form_->userName.clear();
    form_->password.clear();
    if (SpecTemplateFor(mode_, format) != before) {
        // This dialog cannot change its template while open. It ends with the list's number, and
        // EditDatabaseSpec opens the right template on the same form.
        EndDialog(kFormatList);
        return;
    }
    // With the same template the dialog stays. The emptied fields are loaded into the controls
    // before enabling is set for the new format.
    DoDataExchange(false);
    EnableFromFormat();
}

bool DBSpecDialog::OnCommand(int id) {
    switch (id) {
        case kAddToRegistry: {
            DoDataExchange(true);
            // The registry finds databases by alias, so an entry without one is refused and the
            // dialog stays open.
            if (form_->alias.empty()) {
                SetError(kErrorAliasRequired);
                ShowError();
                return true;
            }
            oxDBRegistry& registry = oxDBRegistry::Get();
            DBRegistryEntry entry;
            FormToEntry(*form_, &entry);
            const int found = registry.FindAlias(form_->alias.c_str());
            if (found >= 0) {
                const std::string question = UpperAscii(form_->alias) + " is the Alias for a registered database.\n\nDo you want to overwrite " +
                                             UpperAscii(form_->alias) + " in the database registry?";
                if (ShowMsgDialog("MSG_QUESTION_YN", question.c_str(), 1, 0) != kIdYes) return true;
                // An alias that is already registered is overwritten in its old place after a Yes,
                // so the order of the registry does not change. A new alias is added instead.
                entry.CopyTo(registry.Entry(found));
            } else {
                registry.AddEntry(entry);
            }
            // This button saves the registry at once, whatever button later ends the dialog.
            if (!ErrorPending()) registry.Save();
            if (ErrorPending()) ShowError();
            return true;
        }
        case kBrowseFiles: {
            DoDataExchange(true);
            SetShellStringEntry(kDatabaseFileFilter, DatabaseFileFilter());
            const vstring initial(form_->path.c_str());
            std::string chosen = PromptForFileName(kDatabaseFileFilter, true, &initial, nullptr, false, 1, 0, nullptr);
            if (chosen.empty()) return true;
            // The name's extension tells the format; a name without one is
            // a native database. Paths keep their case: folders here are
            // told apart by it.
            form_->format = filename_to_format(chosen.c_str());
            if (form_->format == 0) {
                form_->format = 1;
                vstring completed(chosen.c_str());
                chosen = completed.CompleteFilePath(".odb").c_str();
            }
            form_->path = chosen;
            // Server, user and password belonged to the database named before and must not be
            // applied to the chosen file.
            form_->server.clear();
            form_->userName.clear();
            form_->password.clear();
            EndDialog(kBrowseFiles);
            return true;
        }
        case kBrowseRegistry: {
            DoDataExchange(true);
            DBRegistryEntry chosen;
            // Any button but Select leaves the form as it stands, and the dialog goes on.
            if (BrowseDatabaseRegistry(&chosen) != kBrowseSelect) return true;
            EntryToForm(chosen, form_);
            // A file path keeps its case: the file system tells names
            // apart by it.
            // The form of the chosen entry may need another template.
            EndDialog(kBrowseRegistry);
            return true;
        }
        case kIdOk: {
            DoDataExchange(true);
            // A password given without a server is asked for a second time. Cancelling that
            // question cancels the whole dialog, whereas a password that differs brings an error
            // and returns to the fields.
            if (mode_ >= 1 && mode_ <= 3 && !form_->password.empty() && form_->server.empty()) {
                std::string again;
                UserIDDialog* verify = new UserIDDialog("DB_PasswordDlg", form_->path, true, nullptr, &again);
                if (RunModalDialog(verify, 1) != kIdOk) {
                    EndDialog(kIdCancel);
                    return true;
                }
                if (again != form_->password) {
                    SetError(kErrorPasswordsDiffer);
                    ShowError();
                    return true;  // the dialog stays open
                }
            }
            form_->linkType = form_->format == 15 ? 1 : -1;
            EndDialog(kIdOk);
            return true;
        }
        default: return TDialog::OnCommand(id);
    }
}

// Runs the dialog until it ends with a final button. The form carries the values from one round to
// the next, and the template is chosen anew each time because the format may have changed.
// Whatever is not OK is returned as cancel.
int EditDatabaseSpec(DBSpecForm& form, int mode) {
    for (;;) {
        const std::string name = SpecTemplateFor(mode, form.format);
        const int button = RunModalDialog(new DBSpecDialog(name.c_str(), &form, mode), 1);
        // Another format, or an entry chosen from the registry, may need
        // another template.
        if (button == kFormatList || button == kBrowseRegistry || button == kBrowseFiles) continue;
        return button == kIdOk ? kIdOk : kIdCancel;
    }
}

// --- the registry --------------------------------------------------------------------------------

std::string RegistryListLine(const DBRegistryEntry& entry) {
    // An entry "us" for /data/us.odb that is searched and has no server or type keyword reads "US
    // = /data/us.odb [search]". A server goes in square brackets before the path.
    std::string line = UpperAscii(entry.alias.c_str()) + " = ";
    if (!entry.server.IsEmpty()) line += "[" + std::string(entry.server.c_str()) + "] ";
    line += entry.path.c_str();
    const oxdb_format_attributes* attributes = Attributes(entry.format);
    if (attributes && attributes->typeKeyword && attributes->typeKeyword[0])
        line += " (" + std::string(attributes->typeKeyword) + ")";
    if (entry.flags & kEntrySearch) line += " [search]";
    return line;
}

oxDBRegDialog::oxDBRegDialog(const char* templateName) : TDialog(nullptr, templateName) {}

void oxDBRegDialog::FillList() {
    oxDBRegistry& registry = oxDBRegistry::Get();
    std::vector<std::string> lines;
    for (int k = 0; k < registry.Count(); ++k) lines.push_back(RegistryListLine(registry.Entry(k)));
    SetControlItems(kRegistryList, lines);
    // Removing the last entry leaves the selection one too far, so it is held to the new end. An
    // empty registry would give -1, which becomes 0; users of selected must therefore check the
    // count themselves.
    if (selected >= registry.Count()) selected = registry.Count() - 1;
    if (selected < 0) selected = 0;
    if (registry.Count() > 0) SetControlValue(kRegistryList, selected);
}

int oxDBRegDialog::OnInitDialog() {
    FillList();
    return TDialog::OnInitDialog();
}

bool oxDBRegDialog::DoDataExchange(bool save) {
    oxDBRegistry& registry = oxDBRegistry::Get();
    if (HasControl(kRegistryAutoSearch)) {
        int search = registry.AutoSearch() ? 1 : 0;
        ExchangeCheck(*this, save, kRegistryAutoSearch, search);
        // The setting goes to the registry in memory. ShowDatabaseRegistry writes it to the file
        // after OK or drops it by reloading.
        if (save) registry.SetAutoSearch(search != 0);
    }
    if (save && HasControl(kRegistryList) && Control(kRegistryList).value >= 0) selected = Control(kRegistryList).value;
    return true;
}

bool oxDBRegDialog::OnCommand(int id) {
    oxDBRegistry& registry = oxDBRegistry::Get();
    // The list may have changed since the last command, so the selection is read from it before
    // any case uses it.
    if (HasControl(kRegistryList) && Control(kRegistryList).value >= 0) selected = Control(kRegistryList).value;
    const bool any = registry.Count() > 0;
    switch (id) {
        case kRegistryAdd:
        case kRegistryEdit: {
            // Edit in an empty registry has nothing to open and acts as Add.
            const bool adding = id == kRegistryAdd || !any;
            DBSpecForm form;
            if (!adding) EntryToForm(registry.Entry(selected), &form);
            if (EditDatabaseSpec(form, 3) == kIdOk) {
                DBRegistryEntry entry;
                FormToEntry(form, &entry);
                if (adding) registry.AddEntry(entry);
                else entry.CopyTo(registry.Entry(selected));
                if (ErrorPending()) ShowError();
            }
            FillList();
            return true;
        }
        case kRegistryRemove: {
            if (!any) return true;
            const std::string question = "Remove " + RegistryListLine(registry.Entry(selected)) + " from registry?";
            if (ShowMsgDialog("MSG_QUESTION_YN", question.c_str(), 1, 0) == kIdYes) registry.Remove(selected);
            FillList();
            return true;
        }
        case kRegistryToggle:
            if (any) registry.Entry(selected).flags ^= kEntrySearch;
            FillList();
            return true;
        case kRegistryToTop:
            if (any && selected > 0) {
                DBRegistryEntry moved;
                registry.Entry(selected).CopyTo(moved);
                // The entries above the chosen one move down by one, working from the bottom so
                // that each is copied before it is overwritten. With A, B, C and C selected, this
                // gives A, A, B, and the saved C then goes on top: C, A, B.
                for (int k = selected; k > 0; --k) registry.Entry(k - 1).CopyTo(registry.Entry(k));
                moved.CopyTo(registry.Entry(0));
                selected = 0;
            }
            FillList();
            return true;
        case 1820:
        case 1821:
        // The three buttons stand for the positions 0, 1 and 2, so 1821 sets position 1.
        case 1822: registry.SetDefaultPosition(id - 1820); return true;
        default: return TDialog::OnCommand(id);
    }
}

int ShowDatabaseRegistry() {
    oxDBRegistry& registry = oxDBRegistry::Get();
    const int button = RunModalDialog(new oxDBRegDialog(), 1);
    // The dialog changes the registry in memory directly. OK writes that to the file; after
    // anything else the reload below throws the changes away.
    if (button == kIdOk) registry.Save();
    if (ErrorPending()) ShowError();
    // OK or Cancel, the registry is what its file says.
    registry.Clear();
    registry.Load();
    return button;
}

int BrowseDatabaseRegistry(DBRegistryEntry* chosen) {
    class Browser : public oxDBRegDialog {
    public:
        explicit Browser(DBRegistryEntry* chosen) : oxDBRegDialog("DB_RegBrowse"), chosen_(chosen) {}
        // Reuses the list of the registry dialog but passes other commands to TDialog, past
        // oxDBRegDialog. Its add, remove and move commands therefore have no effect while
        // browsing.
        bool OnCommand(int id) override {
            oxDBRegistry& registry = oxDBRegistry::Get();
            if (HasControl(kRegistryList) && Control(kRegistryList).value >= 0) selected = Control(kRegistryList).value;
            if (id == kBrowseEdit) {
                ShowDatabaseRegistry();
                // The editing dialog may have changed the registry and has reloaded it in any
                // case, so the list and the selection are brought up to date.
                FillList();
                return true;
            }
            if (id == kBrowseSelect) {
                // This also covers an empty registry, where selected is 0 and the count is 0: the
                // dialog stays open and *chosen_ is not written.
                if (selected >= registry.Count()) return true;
                registry.Entry(selected).CopyTo(*chosen_);
                EndDialog(kBrowseSelect);
                return true;
            }
            return TDialog::OnCommand(id);
        }

    private:
        DBRegistryEntry* chosen_;
    };
    return RunModalDialog(new Browser(chosen), 1);
}

// --- the hook of the commands' dialogs ----------------------------------------------------------

namespace {

// The filter dialog of the easy query over the filter's record.
int RunEasyQueryFilter(ObjectFilterRecord& record) {
    class EasyQueryDialog : public TDialog {
    public:
        explicit EasyQueryDialog(ObFilterDialogData* data) : TDialog(nullptr, "DB_EasyQuery"), data_(data) {}
        bool DoDataExchange(bool save) override {
            // The boxes and texts are tied directly to the filter record, so saving needs no
            // further copying. The two tables of control numbers must keep the order of the
            // record's arrays.
            for (int k = 0; k < kFilterCategoryCount; ++k) ExchangeCheck(*this, save, kFilterCategoryIds[k], data_->categories[k]);
            for (int k = 0; k < kFilterFurtherOptions; ++k)
                ExchangeCheck(*this, save, kFilterOptionIds[k], data_->furtherOptions[k]);
            ExchangeEditText(*this, save, kFilterNameEdit, data_->nameText, kFilterDialogTextSize);
            ExchangeEditText(*this, save, kFilterDescriptionEdit, data_->descriptionText, kFilterDialogTextSize);
            return true;
        }

    private:
        ObFilterDialogData* data_;
    };
    return RunModalDialog(new EasyQueryDialog(&record.data), 1) == kIdOk ? kDialogOk : kDialogCancel;
}

// The button that ended it: 6 Yes, 160 All, 7 No, 2 Cancel.
int AskStoreTsdFile(StoreTsdFileRecord& record) {
    class StoreDBDialog : public TDialog {
    public:
        StoreDBDialog(const std::string& prompt, std::string* fileName)
            : TDialog(nullptr, "DB_StoreDB"), prompt_(prompt), fileName_(fileName) {}
        int OnInitDialog() override {
            SetControlText(kStorePrompt, prompt_);
            return TDialog::OnInitDialog();
        }
        bool DoDataExchange(bool save) override {
            ExchangeEditString(*this, save, kStoreFileEdit, *fileName_, 127);
            return true;
        }
        bool OnCommand(int id) override {
            // Every button ends the dialog with its own number.
            if (id == kIdYes || id == kIdYesToAll || id == kIdNo) {
                // The file name is saved for each of these buttons, No included, before the dialog
                // ends. The caller gets the button's number unchanged and decides by it.
                DoDataExchange(true);
                EndDialog(id);
                return true;
            }
            return TDialog::OnCommand(id);
        }

    private:
        std::string prompt_;
        std::string* fileName_;
    };
    return RunModalDialog(new StoreDBDialog("Store " + record.memberName + " as:", &record.fileName), 1);
}

int AskCitibaseNames(CitibaseRecord& record) {
    class CitibaseDialog : public TDialog {
    public:
        CitibaseDialog(int* mode, std::string* names) : TDialog(nullptr, "IO_Citibase"), mode_(mode), names_(names) {}
        bool DoDataExchange(bool save) override {
            // The place in this list is the mode: import is 0, label 1 and copy 2. The control
            // numbers run in another order, so the list must not be sorted.
            const int ids[] = {kCitibaseImport, kCitibaseLabel, kCitibaseCopy};
            for (int k = 0; k < 3; ++k) {
                if (!save) SetControlValue(ids[k], *mode_ == k ? 1 : 0);
                else if (Control(ids[k]).value) *mode_ = k;
            }
            ExchangeEditString(*this, save, kCitibaseNames, *names_, 24447);
            return true;
        }
        void OnControlChanged(const DialogControl& control) override {
            // Switching one of the three buttons on clears the other two. A change in the names
            // field leaves the buttons alone.
            if (control.value != 1) return;
            for (int id : {kCitibaseImport, kCitibaseLabel, kCitibaseCopy})
                if (id != control.id && control.id != kCitibaseNames) SetControlValue(id, 0);
        }

    private:
        int* mode_;
        std::string* names_;
    };
    // Each run starts with import selected, whatever mode the record held before.
    record.mode = 0;
    return RunModalDialog(new CitibaseDialog(&record.mode, &record.names), 1) == kIdOk ? kDialogOk : kDialogCancel;
}

// The template asked for is the one-line name dialog shown.
int AskName(const char* templateName, DatabaseNameRecord& record) {
    vstring text(record.name.c_str());
    // Kept as typed: a database file name keeps its case.
    if (ShowOneEditDialog(templateName, text, 1, nullptr, 1) != kIdOk) return kDialogCancel;
    record.name = text.c_str();
    return kDialogOk;
}

int EditRegistryEntryOfDatabase(RegistryEntryRecord& record) {
    assert(record.entry && "the form edits a registry entry");
    DBSpecForm form;
    EntryToForm(*record.entry, &form);
    // The record's entry is written after OK and is untouched by a cancel. Since FormToEntry gets
    // the existing entry, its flags other than the search bit are kept.
    if (EditDatabaseSpec(form, 3) != kIdOk) return kDialogCancel;
    FormToEntry(form, record.entry);
    return kDialogOk;
}

// The template asked for tells the login with a user name from the
// password alone.
int AskLoginOfDatabase(const char* templateName, DatabaseLoginRecord& record) {
    // The comparison covers the first 12 characters, the length of "DB_UserIDDlg", so
    // "DB_UserIDDlg_Err" asks for the user name too. The password templates do not match and get a
    // null user name.
    const bool withUser = std::strncmp(templateName, "DB_UserIDDlg", 12) == 0;
    auto* dialog = new UserIDDialog(templateName, record.databaseName.c_str(), false,
                                    withUser ? &record.userName : nullptr, &record.password);
    return RunModalDialog(dialog, 1) == kIdOk ? kDialogOk : kDialogCancel;
}

void AppendToCommandWindow(const char* text) {
    // Without a command window the text is dropped.
    if (CommandWindow* window = TheCommandWindow()) window->AppendText(text, false);
}

void CloseDatabaseWindowOf(oxDatabase* database) {
    TDBWindow* window = FindDatabaseWindow(database);
    if (!window) return;
    // The database is going already: the window lets it go.
    window->ownsDatabase = false;
    window->DestroyAndUnregister();
}

// Returns 0 when the database has no window, 2 when the window refuses to close, and 1 when both
// are gone. After 1 the caller's pointer must not be used again; after 0 or 2 the database still
// exists.
int CloseDatabaseWindowAsked(oxDatabase* database) {
    TDBWindow* window = FindDatabaseWindow(database);
    if (!window) return 0;
    if (!window->CanClose()) return 2;
    // The window owns the database or not: either way the database goes
    // after the window, which lets it go first.
    window->ownsDatabase = false;
    window->DestroyAndUnregister();
    delete database;
    return 1;
}

int AskPruneCache(PruneCacheRecord& record) {
    class PruneDialog : public TDialog {
    public:
        explicit PruneDialog(int* choice) : TDialog(nullptr, "DB_Prune"), choice_(choice) {}
        bool DoDataExchange(bool save) override {
            for (int k = 0; k < 4; ++k) {
                // The place in kPruneChoices is the choice number. The first button is set at the
                // start, because the choice begins at 0.
                if (!save) SetControlValue(kPruneChoices[k], k == *choice_ ? 1 : 0);
                else if (Control(kPruneChoices[k]).value) *choice_ = k;
            }
            return true;
        }
        void OnControlChanged(const DialogControl& control) override {
            if (control.value != 1) return;
            for (int id : kPruneChoices)
                if (id != control.id) SetControlValue(id, 0);
        }

    private:
        int* choice_;
    };
    int choice = 0;
    if (RunModalDialog(new PruneDialog(&choice), 1) != kIdOk) return kDialogCancel;
    record.choice = choice;
    return kDialogOk;
}

int EditSpecificationOfCommand(DatabaseSpecRecord& record) {
    DBSpecForm form;
    form.path = record.path;
    // Without a path the dialog starts with format 1. With one, 0 tells DBSpecDialog to find the
    // format from the name. Of the edited form, just the path goes back to the record.
    form.format = record.path.empty() ? 1 : 0;
    if (EditDatabaseSpec(form, record.mode) != kIdOk) return kDialogCancel;
    record.path = form.path;
    return kDialogOk;
}

// The store and fetch dialog answers the button that ended it.
int RunStoreFetch(StoreFetchDialogRequest& request) { return RunStoreFetchDialog(&request); }

// The storage options of the group template asked for over the mode word.
int RunGroupStorageOptions(const char* templateName, GroupStorageRecord& record) {
    return RunDBStorageOptionsDialog(&record.mode, templateName) ? kDialogOk : kDialogCancel;
}

}  // namespace

// Ties each dialog name that the commands ask for to the function that runs it. Functions that
// serve several templates are wrapped with NamedRunner, which fits their extra template name
// parameter; the others take the record alone. This must have run before a command asks for one of
// these dialogs.
void RegisterDatabaseWindowsWithTheKit() {
    RegisterDialogRunner("DB_StoreDB", TypedRunner<StoreTsdFileRecord, AskStoreTsdFile>);
    RegisterDialogRunner("IO_Citibase", TypedRunner<CitibaseRecord, AskCitibaseNames>);
    RegisterDialogRunner("DB_NewFile", TypedRunner<DatabaseSpecRecord, EditSpecificationOfCommand>);
    RegisterDialogRunner("DB_RegEntry", TypedRunner<RegistryEntryRecord, EditRegistryEntryOfDatabase>);
    RegisterDialogRunner("DB_BadObjName", NamedRunner<DatabaseNameRecord, AskName>);
    RegisterDialogRunner("DB_RenameDB", NamedRunner<DatabaseNameRecord, AskName>);
    for (const char* name : {"DB_UserIDDlg", "DB_PasswordDlg", "DB_UserIDDlg_Err", "DB_PasswordDlg_Err"})
        RegisterDialogRunner(name, NamedRunner<DatabaseLoginRecord, AskLoginOfDatabase>);
    RegisterDialogRunner("DB_Prune", TypedRunner<PruneCacheRecord, AskPruneCache>);
    for (const char* name : {"DB_Fetch", "DB_Store", "DB_StoreSingle"})
        RegisterDialogRunner(name, TypedRunner<StoreFetchDialogRequest, RunStoreFetch>);
    RegisterDialogRunner("DB_GroupStore", NamedRunner<GroupStorageRecord, RunGroupStorageOptions>);
    RegisterDialogRunner("DB_GroupFetch", NamedRunner<GroupStorageRecord, RunGroupStorageOptions>);
    RegisterDialogRunner("DB_BadFetchName", TypedRunner<FetchNameRecord, AskFetchName>);
    RegisterDialogRunner("DB_EasyQuery", TypedRunner<ObjectFilterRecord, RunEasyQueryFilter>);
    // Through these hooks other code can open and close database windows and write to the command
    // window without using the window classes itself.
    DatabaseWindowAccess windows;
    windows.ShowDatabaseWindow = ShowDatabaseWindowOf;
    windows.CloseDatabaseWindow = CloseDatabaseWindowOf;
    windows.CloseDatabaseWindowAsked = CloseDatabaseWindowAsked;
    windows.AppendToCommandWindow = AppendToCommandWindow;
    RegisterDatabaseWindowAccess(windows);
}
