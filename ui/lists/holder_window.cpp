// Object-holder windows, their list pane, and copy and paste between them.
#include "ui/lists/holder_window.h"

#include "ui/kit/file_dialog.h"
#include "ui/kit/shell_frame.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "command/command_processor.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_filter.h"
#include "core/lists/object_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/error_codes.h"
#include "core/text/specification_text.h"
#include "data/dates/clipboard_table.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "database/ox_database.h"
#include "database/store_fetch.h"
#include "database/database_registry.h"
#include "import/dataset_read.h"
#include "workfile/file/workfile_save.h"
#include "core/files/file_types.h"
#include "core/objects/option_list.h"
#include "platform/clipboard.h"
#include "core/objects/observation_sample.h"
#include "core/objects/text_object.h"
#include "core/settings/program_settings.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/frontend.h"
#include "ui/kit/class_descriptors.h"
#include "ui/database/database_window.h"
#include "ui/workfile/link_paste.h"
#include "ui/kit/message_box.h"
#include "ui/kit/nob_window.h"
#include "ui/kit/shell_settings.h"
#include "ui/kit/shell_utilities.h"
#include "ui/spool/spool_view.h"
#include "ui/kit/window_registry.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/restructure/identifier_structure.h"
#include "workfile/restructure/page_copy.h"

namespace {

constexpr int kGroupPasteBoth = 1884;
constexpr int kGroupPasteSeries = 1885;
constexpr int kGroupPasteDefinition = 1886;
constexpr int kGroupPasteLabel = 1260;

TOHWindow*& Source() {
    static TOHWindow* source = nullptr;
    return source;
}

std::string JoinNames(const std::vector<HolderRow>& rows) {
    std::string names;
    for (const HolderRow& row : rows) names += (names.empty() ? "" : " ") + row.name;
    return names;
}

bool ClipboardHasText() {
    return platform::ClipboardHasFormat(platform::ClipboardFormat::kText) ||
           platform::ClipboardHasNamedFormat(kCsvClipboardFormat);
}

// The specification by which commands name the database.
std::string DatabaseSpecification(oxDatabase* database) {
    const std::string path = database->GetPath();
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

// Fetches every copied name from the source database into the page; the
// names the database lacks are reported together at the end.
void PasteDatabaseObjectsIntoPage(workfile* page, oxDatabase* database, const std::vector<HolderRow>& rows) {
    CurrentPageScope current(page->GetWorkbook() ? static_cast<workfile*>(page->GetWorkbook()) : page);
    const std::string alias = ResolveDatabaseAlias(database->GetPath(), nullptr, 0);
    if (ErrorPending()) return;
    FetchContext& context = TheFetchContext();
    for (const HolderRow& row : rows) {
        if (context.clashAnswer == kClashCancelAll || ErrorCode() == kErrorUserBreak) break;
        FetchObjectsFromDatabase(row.name, alias.empty() ? database->GetPath() : alias, std::string());
        context.CollectNotFound();
    }
    page->changed = 1;
    PurgeTemporaryRegistryEntries();
}

void PastePageObjectsIntoDatabase(oxDatabase* database, workfile* source, const std::vector<HolderRow>& rows) {
    CurrentPageScope current(source->GetWorkbook() ? static_cast<workfile*>(source->GetWorkbook()) : source);
    const std::string line = "STORE(D=" + DatabaseSpecification(database) + ") " + JoinNames(rows);
    ExecuteCommandText(line.c_str(), false);
    database->Requery();
}

// The group made again in the page from its members' names.
void PasteGroupDefinition(workfile* page, series_list* group) {
    CurrentPageScope current(page);
    const std::string members = group->GetMemberListText(false, true);
    auto* made = new series_list(30);
    made->AddItems(members.c_str(), false, true, kItemExpressions, false, nullptr);
    if (!ErrorPending()) {
        made->CopyLabelFrom(group, 1);
        if (page->FindObject(group->GetNameChars(), 0, false)) page->RemoveObject(group->GetNameChars(), 0, false);
        made->RenameInWorkfile(group->GetNameChars(), 1, 1);
    }
    if (ErrorPending()) delete made;
}

void PastePageObjectsIntoPage(workfile* page, workfile* source, const std::vector<HolderRow>& rows) {
    std::vector<std::string> plain;
    std::vector<series_list*> groups;
    int choice = 0;
    bool toAll = false;
    auto addPlain = [&](const std::string& name) {
        if (std::find(plain.begin(), plain.end(), name) == plain.end()) plain.push_back(name);
    };
    for (const HolderRow& row : rows) {
        nobject* object = source->FindObject(row.name.c_str(), 0, false);
        if (!object) continue;
        if (object->GetTypeCode() != kTypeGroup) {
            addPlain(row.name);
            continue;
        }
        auto* group = static_cast<series_list*>(object);
        if (!toAll) {
            const int button = RunModalDialog(new WFGrpPasteDialog(nullptr, row.name, &choice), 1);
            if (button != kIdOk && button != kIdYesToAll) return;
            toAll = button == kIdYesToAll;
        }
        if (choice == 0 || choice == 2) groups.push_back(group);
        if (choice == 0 || choice == 1) {
            for (int k = 0; k < group->Count(); ++k)
                if (nobject* member = group->GetMember(k)) addPlain(member->GetNameChars());
        }
    }
    // Names that are no object names here are dropped without a word.
    plain.erase(std::remove_if(plain.begin(), plain.end(),
                               [](const std::string& name) { return CheckObjectName(name.c_str(), false) != 0; }),
                plain.end());
    const std::string from = PageCopySpecification(source), to = PageCopySpecification(page);
    // A plain paste replaces what the page holds; Paste Special asks.
    const bool ask = TheFetchContext().clashAnswer != kClashNoDialog;
    const std::string copy = ask ? "COPY " : "COPY(O) ";
    // Series are asked about in the link and paste dialog; other objects
    // are copied as they are.
    std::vector<std::string> pastedSeries;
    for (const std::string& name : plain) {
        nobject* object = source->FindObject(name.c_str(), 0, false);
        ClearError();
        if (object && object->IsSeries()) {
            pastedSeries.push_back(name);
            continue;
        }
        if (ErrorPending() || TheFetchContext().clashAnswer == kClashCancelAll) break;
        ExecuteCommandText((copy + from + name + " " + to + name).c_str(), false);
    }
    if (!ErrorPending() && TheFetchContext().clashAnswer != kClashCancelAll &&
        !PasteSeriesBetweenPages(page, source, pastedSeries, ask)) {
        page->changed = 1;
        return;
    }
    for (series_list* group : groups) {
        if (ErrorPending()) break;
        PasteGroupDefinition(page, group);
    }
    page->changed = 1;
}

}  // namespace

void CopyRowsBetweenDatabases(oxDatabase* destination, oxDatabase* source, const std::vector<HolderRow>& rows) {
    int answer = kAnswerNo;
    for (const HolderRow& row : rows) {
        if (ErrorPending()) break;
        if (!destination->CopyObjectAsk(source, row.name.c_str(), nullptr, &answer, destination)) break;
        if (PumpMessages()) break;
    }
    destination->Requery();
    if (ErrorPending()) ShowError();
}

// --- holder windows -----------------------------------------------------------------------

TOHWindow::TOHWindow(const char* typeText, const char* nameText, int kind, ButtonBar* bar)
    : TBaseWindow(nullptr, typeText, nameText, bar, 0) {
    SetKind(kind);
    // Room for three or four list columns and 22 rows.
    DeviceMetrics& metrics = ScreenMetrics();
    width_ = HolderDefaultWidth(MeasureListColumnWidth(metrics, GetObjectListFont(), true),
                                metrics.Metric(SystemMetric::kFrameHeight));
    height_ = HolderDefaultHeight(metrics.MeasureFont(metrics.MakeFont(SettingMessageFont())).height);
}

TOHWindow::~TOHWindow() { ReleaseClipboardSource(this); }

TSubWindow* TOHWindow::ShowViewCode(int, int) {
    TSubWindow* pane = CreatePaneWindow(new TObHolderSub(this), this);
    SetPane(pane);
    return pane;
}

void TOHWindow::Select(const std::vector<std::string>& names) {
    selection_.clear();
    const std::vector<HolderRow> rows = ListRows();
    for (const std::string& wanted : names) {
        for (const HolderRow& row : rows)
            if (strcasecmp(row.name.c_str(), wanted.c_str()) == 0) selection_.push_back(row.name);
    }
}

std::vector<HolderRow> TOHWindow::SelectedRows() {
    std::vector<HolderRow> chosen;
    for (const HolderRow& row : ListRows())
        if (std::find(selection_.begin(), selection_.end(), row.name) != selection_.end()) chosen.push_back(row);
    return chosen;
}

workfile* TOHWindow::CopiedPage() const {
    if (HolderKind() != kHolderPage || copiedPageName_.empty()) return nullptr;
    workbook* book = Workbook();
    workfile* page = book ? book->FindPage(copiedPageName_.c_str(), false) : nullptr;
    ClearError();
    return page ? page : HolderPage();
}

void TOHWindow::CopySelection() {
    copied_ = SelectedRows();
    copiedPageName_ = HolderPage() ? HolderPage()->GetNameChars() : "";
    if (copied_.empty()) {
        Source() = nullptr;
        return;
    }
    std::string text;
    if (detailed) {
        for (const HolderRow& row : copied_)
            text += row.name + "\t" + LowerAscii(row.typeWord) + "\t" + row.description + "\r\n";
    } else {
        text = JoinNames(copied_);
    }
    platform::SetClipboardText(text.c_str());
    platform::AddClipboardNamedFormat(kHolderClipboardFormat, std::string());
    Source() = this;
}

void TOHWindow::PasteCopiedObjects(bool special) {
    TOHWindow* source = Source();
    // A window that refuses objects now (a database's summary view) takes
    // none, whoever asks.
    if (ErrorPending() || RefusesObjectPaste() || !ClipboardHoldsCopiedObjects() || !source ||
        source->CopiedList().empty())
        return;
    const std::vector<HolderRow> rows = source->CopiedList();
    BusyCursorScope busy;
    FetchContext& context = TheFetchContext();
    context.Reset();
    context.clashAnswer = special ? kClashOverwrite : kClashNoDialog;
    if (HolderKind() == kHolderPage && HolderPage()) {
        if (source->HolderKind() == kHolderDatabase) PasteDatabaseObjectsIntoPage(HolderPage(), source->HolderDatabase(), rows);
        else if (workfile* from = source->CopiedPage(); from && from != HolderPage())
            PastePageObjectsIntoPage(HolderPage(), from, rows);
    } else if (HolderKind() == kHolderDatabase && HolderDatabase()) {
        if (source->HolderKind() == kHolderPage && source->HolderPage())
            PastePageObjectsIntoDatabase(HolderDatabase(), source->HolderPage(), rows);
        else if (source->HolderDatabase())
            CopyRowsBetweenDatabases(HolderDatabase(), source->HolderDatabase(), rows);
    }
    context.clashAnswer = kClashNo;
    if (!ErrorPending()) context.ReportNotFound();
    // The names not found come together in one message, after the paste.
    if (ErrorPending()) ShowError();
    MarkOutOfDate();
    UpdateStaleWindows(0);
}

void TObHolderSub::Copy() {
    TOHWindow* previous = Source();
    if (previous) previous->ClearCopiedList();
    holder_->CopySelection();
}

void TObHolderSub::PasteFromSource(bool special) {
    TOHWindow* source = Source();
    if (!source) return;
    // The page the objects came from, shown in this window or another,
    // pastes nothing into itself; another page of the same workfile does.
    if (source->HolderKind() == holder_->HolderKind() && source->CopiedPage() == holder_->HolderPage() &&
        source->HolderDatabase() == holder_->HolderDatabase())
        return;
    holder_->PasteCopiedObjects(special);
}

void TObHolderSub::Paste() { PasteFromSource(false); }
void TObHolderSub::PasteSpecial() { PasteFromSource(true); }

namespace {

ButtonBar* DescriptorBar(ClassDescriptorKind kind) {
    const ObjectClassInfo* info = ClassDescriptor(kind);
    return info ? info->buttonBar : nullptr;
}

}  // namespace

TWFWindow::TWFWindow(workbook* book)
    : TOHWindow("Workfile", book ? book->GetWorkfileName() : "", kWindowWorkfile, DescriptorBar(kClassWorkfile)) {
    SetWorkfile(book, book ? book->ActivePage() : nullptr);
}

TWFWindow::~TWFWindow() { TheOpenWorkfiles().ForgetWindow(this); }

bool TWFWindow::IsModified() {
    const workbook* book = Workbook();
    if (!book) return false;
    bool changed = book->changed != 0;
    for (int page = 0; page < book->PageCount() && !changed; ++page) changed = book->PageAt(page)->changed != 0;
    return changed;
}

bool TWFWindow::CanClose() {
    int answer = 0;
    if (workbook* book = Workbook(); book && !TheWindowRegistry().CloseObjectWindows(book, answer, false)) return false;
    if (ErrorPending()) return false;
    return TOHWindow::CanClose();
}

bool TWFWindow::AskSaveChanges() {
    if (IsProgramRunning() || !IsModified()) return true;
    FocusState focus;
    TheFrame().BringToTop(this);
    const std::string name = Workbook()->GetWorkfileName();
    const std::string text =
        "Workfile \"" + (name.empty() ? std::string("Untitled") : name) + "\" has changed!\r\n\r\nSave?";
    const int answer = ShowMsgDialog("MSG_EXCLAMATION_YNC", text.c_str(), 1, 0);
    bool closes = true;
    if (answer == kIdYes) {
        closes = Save() != 0 && !IsModified();
    } else if (answer != kIdNo) {
        SetError(kErrorSilent);
        closes = false;
    }
    focus.Restore();
    return closes;
}

bool TWFWindow::CloseHolder() {
    workbook* book = Workbook();
    if (!book) return false;
    bool open = false;
    for (int index = 0; index < OpenWorkbookCount() && !open; ++index) open = OpenWorkbookAt(index) == book;
    if (!open) return false;
    // The workfile closes through the command road a typed WFCLOSE takes,
    // made current first: WFCLOSE without a name closes the current one.
    SetCurrentWorkfile(book);
    ExecuteCommandLine(vstring("WFCLOSE"));
    return true;
}

workfile* TWFWindow::HolderPage() const { return Workbook() ? Workbook()->ActivePage() : nullptr; }

std::string TWFWindow::HolderFileName() const {
    workbook* book = Workbook();
    if (book && !book->FilePath().empty()) return book->FilePath();
    return TOHWindow::HolderFileName();
}

int TWFWindow::Save() {
    workbook* book = Workbook();
    if (!book) return 0;
    if (book->FilePath().empty()) return SaveAs();
    // A copy: the save may name the workbook's file again.
    const std::string path = book->FilePath();
    bool saved = false;
    {
        CurrentPageScope current(book);
        const OptionList none;
        saved = SaveWorkfileAs(book, path, kFileWorkfile, &none, false);
    }
    ShowError();
    UpdateCaption();
    MarkOutOfDate();
    UpdateStaleWindows(0);
    return saved ? 1 : 0;
}

int TWFWindow::SaveAs() {
    workbook* book = Workbook();
    if (!book) return 0;
    // The dialog starts at the workfile's own file when it has one.
    const vstring initial((book->FilePath().empty() ? GetTitle() : book->FilePath()).c_str());
    int chosen = 0;
    const std::string path =
        PromptForFileName(kWorkfileSaveList, false, initial.IsEmpty() ? nullptr : &initial, this, false, 1, 0, &chosen);
    if (path.empty()) {
        ShowError();
        return 0;
    }
    CurrentPageScope current(book);
    const std::string line = "wfsave \"" + path + "\"";
    ExecuteCommandText(line.c_str(), true);
    // The caption names the file the workfile now has.
    UpdateCaption();
    return ErrorPending() ? 0 : 1;
}

namespace {

// The object's last change as the list's details show it: the stamp's
// date and time without the words before them.
std::string UpdatedText(const nobject& object) {
    if (object.GetModificationStamp().time == 0) return "";
    const std::string stamp = object.FormatLastUpdated().c_str();
    const std::string::size_type colon = stamp.find(": ");
    return colon == std::string::npos || stamp.find("unknown") != std::string::npos ? "" : stamp.substr(colon + 2);
}

}  // namespace

std::vector<HolderRow> TWFWindow::ListRows() {
    std::vector<HolderRow> rows;
    workfile* page = HolderPage();
    for (int k = 0; page && page->objects && k < page->objects->Count(); ++k) {
        auto* object = dynamic_cast<nobject*>(page->objects->At(k));
        if (!object || !object->GetNameChars()[0] || object->GetNameChars()[0] == '&') continue;
        // The page's display filter decides what its window lists.
        if (page->displayFilter && !page->displayFilter->Matches(object)) continue;
        rows.push_back(HolderRow{object->GetNameChars(), object->GetTypeCode(), TypeNameOfCode(object->GetTypeCode()).c_str(),
                                 object->GetDescriptionText().c_str(), UpdatedText(*object)});
    }
    return rows;
}

std::vector<TWFWindow*> OpenWindowsOfNewWorkfiles() {
    OpenWorkfileList& list = TheOpenWorkfiles();
    std::vector<const workbook*> closed;
    for (int index = 0; index < list.Count(); ++index) {
        const workbook* book = list.At(index).book;
        bool open = false;
        for (int k = 0; k < OpenWorkbookCount() && !open; ++k) open = OpenWorkbookAt(k) == book;
        if (!open) closed.push_back(book);
    }
    for (const workbook* book : closed) list.Forget(book);

    std::vector<TWFWindow*> made;
    workbook* current = GetCurrentWorkbook();
    TWFWindow* currentWindow = nullptr;
    for (int k = 0; k < OpenWorkbookCount(); ++k) {
        workbook* book = OpenWorkbookAt(k);
        if (list.FindWindow(book)) continue;
        auto* window = new TWFWindow(book);
        // The window is named after the workfile's file.
        window->SetHolderFileName(book->GetWorkfileName());
        if (!window->CreateFrame(true)) {
            delete window;
            continue;
        }
        list.Add(book, window);
        if (book == current) currentWindow = window;
        else made.push_back(window);
    }
    if (currentWindow) made.push_back(currentWindow);
    if (TBaseWindow* window = current ? list.FindWindow(current) : nullptr) SetActiveWorkfileWindow(window);
    return made;
}

void ShowListsOfNewWorkfiles() {
    // The workfiles open at the last call; a workfile closed since then
    // drops out, so one made later at its place is new.
    static std::vector<const workbook*> known;
    std::vector<const workbook*> open;
    std::vector<workbook*> made;
    workbook* current = GetCurrentWorkbook();
    bool currentMade = false;
    for (int k = 0; k < OpenWorkbookCount(); ++k) {
        workbook* book = OpenWorkbookAt(k);
        open.push_back(book);
        if (std::find(known.begin(), known.end(), book) != known.end()) continue;
        if (book == current) currentMade = true;
        else made.push_back(book);
    }
    known = open;
    if (currentMade) made.push_back(current);
    for (workbook* book : made) {
        if (ErrorPending()) return;
        auto* text = new TextObject();
        text->SetText(WorkfileWindowText(book, nullptr).c_str());
        CurrentFrontend().ShowCommandOutput(*book, text);
    }
}

// --- the clipboard ---------------------------------------------------------------------------

TWFWindow* CurrentWorkfileWindow() {
    workbook* book = GetCurrentWorkbook();
    if (!book) return nullptr;
    auto* window = dynamic_cast<TWFWindow*>(ActiveWorkfileWindow());
    if (window && window->Workbook() == book) return window;
    WindowRegistry& windows = TheWindowRegistry();
    windows.Collect(book, 2);
    for (int i = 0; i < windows.Count(); ++i)
        if (auto* found = dynamic_cast<TWFWindow*>(windows.At(i))) return found;
    return nullptr;
}

TOHWindow* ClipboardSource() { return Source(); }

void ReleaseClipboardSource(TOHWindow* window) {
    if (Source() != window) return;
    if (platform::ClipboardHasNamedFormat(kHolderClipboardFormat)) platform::EmptyClipboard();
    Source() = nullptr;
    window->ClearCopiedList();
}

bool ClipboardHoldsCopiedObjects() {
    return Source() != nullptr && platform::ClipboardHasNamedFormat(kHolderClipboardFormat);
}

bool ClipboardHasPasteableData() { return ClipboardHoldsCopiedObjects() || ClipboardHasText(); }

namespace {

// The pane that answers for the window: a spool's current member's pane.
TSubWindow* AnsweringPane(TBaseWindow* window) {
    TSubWindow* pane = window ? window->Pane() : nullptr;
    if (pane && pane->GetContentKind() == kPaneSpool)
        if (auto* spool = dynamic_cast<SpoolSubWin*>(pane)) pane = spool->GetCurrentMemberWindow();
    return pane;
}

}  // namespace

bool CanPaste(TBaseWindow* window) {
    TSubWindow* pane = AnsweringPane(window);
    if (!pane) return false;
    switch (pane->GetContentKind()) {
        case kPaneTable: return ClipboardHasText() && pane->IsTablePane();
        case kPaneText: return ClipboardHasText();
        case kPaneObjectList: {
            auto* holder = dynamic_cast<TOHWindow*>(window);
            if (holder && holder->textMenuOpen) return ClipboardHasText();
            TOHWindow* source = Source();
            if (!ClipboardHoldsCopiedObjects() || !holder || holder->RefusesObjectPaste()) return false;
            return !(source->HolderKind() == holder->HolderKind() && source->CopiedPage() == holder->HolderPage() &&
                     source->HolderDatabase() == holder->HolderDatabase());
        }
        default: return false;
    }
}

bool IsTextPaneActive(TBaseWindow* window) {
    TSubWindow* pane = AnsweringPane(window);
    return pane && pane->GetContentKind() == kPaneText;
}

bool IsCopyablePaneActive(TBaseWindow* window) {
    TSubWindow* pane = AnsweringPane(window);
    if (!pane) return false;
    const int kind = pane->GetContentKind();
    return kind == kPaneGraph || kind == kPaneTable || kind == kPaneText || kind == kPaneObjectList;
}

std::string GetCopiedObjectNamesText() {
    if (!ClipboardHoldsCopiedObjects()) return std::string();
    BusyCursorScope busy;
    if (!platform::ClipboardHasFormat(platform::ClipboardFormat::kText)) {
        SetError(kErrorClipboardUnusable);
        ShowError();
        return std::string();
    }
    return platform::GetClipboardText();
}

void PasteObjectsIntoWorkfile(workbook* book) {
    if (!ClipboardHoldsCopiedObjects()) {
        PasteClipboardDataAsPage(book);
        return;
    }
    TOHWindow* source = Source();
    const std::vector<HolderRow> rows = source->CopiedList();
    if (source->HolderKind() == kHolderPage && source->HolderPage()) {
        // A page copy of the copied objects over all observations: a new
        // page of the workfile, or without one a new workfile.
        CopySpec spec;
        spec.listed = 1;
        spec.objectList = JoinNames(rows);
        spec.sampleText = "@ALL";
        spec.destination.book = book;
        spec.destination.newWorkfile = book ? 0 : 1;
        CopyPage(source->HolderPage(), spec);
    } else if (oxDatabase* database = source->HolderDatabase()) {
        // Without a workfile the rows get one over their range.
        if (!book && !MakePageForRows(database, rows, nullptr)) {
            if (ErrorPending()) ShowError();
            return;
        }
        CurrentPageScope current(book ? book : GetCurrentWorkbook());
        const std::string line = "FETCH(D=" + DatabaseSpecification(database) + ") " + JoinNames(rows);
        ExecuteCommandText(line.c_str(), false);
    }
    if (ErrorPending()) ShowError();
}

workfile* PasteClipboardDataAsPage(workbook* book) {
    if (ErrorPending()) return nullptr;
    const bool csv = platform::ClipboardHasNamedFormat(kCsvClipboardFormat);
    const std::string text = csv ? platform::GetClipboardNamedFormat(kCsvClipboardFormat) : platform::GetClipboardText();
    ClipboardTable table;
    if (text.empty() || !table.Open(text.data(), static_cast<int>(text.size()), csv)) {
        SetError(kErrorClipboardUnusable);
        return nullptr;
    }
    if (!csv) table.DetectDelimiter();
    table.DetectLayout(5, std::numeric_limits<int>::max(), 0.95);
    const int seriesCount = table.SeriesCount();
    const bool header = table.HeaderCode() >= 2;
    // Every row of the table, read as text fields.
    std::vector<std::vector<std::string>> rows;
    // The delimiter the layout detection settled on holds for the reading.
    const int delimiter = table.DelimiterModeInUse();
    table.Reset();
    table.SetDelimiters(delimiter);
    do {
        std::vector<std::string> fields;
        int length = 0;
        while (const char* field = table.NextField(&length)) fields.emplace_back(field, static_cast<size_t>(length));
        if (!fields.empty()) rows.push_back(fields);
    } while (table.NextLine());
    const size_t firstData = header ? 1 : 0;
    if (seriesCount < 1 || rows.size() <= firstData) {
        SetError(kErrorClipboardUnusable);
        return nullptr;
    }
    const int observations = static_cast<int>(rows.size() - firstData);
    workfile* made = CreatePage(book, kFrequencyUndated, "1", std::to_string(observations).c_str(), 1, "Untitled", nullptr);
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(made);
    CurrentPageScope current(page);
    std::vector<series*> created;
    std::string names;
    for (int column = 0; column < seriesCount && !ErrorPending(); ++column) {
        const ColumnProfile& profile = table.Profile(column);
        const bool alpha = profile.type == kColumnText;
        vstring name(header && static_cast<size_t>(column) < rows[0].size() ? rows[0][static_cast<size_t>(column)].c_str() : "");
        if (!name.IsEmpty()) MakeLegalName(name, false);
        if (name.IsEmpty() || CheckObjectName(name.c_str(), false) != 0) {
            if (ErrorPending()) ClearError();
            int counter = 0;
            name = page->MakeFreeName(alpha ? "ALPHA" : "SER", &counter);
        }
        series* target = alpha ? static_cast<series*>(new seriesAlpha(profile.width > 0 ? profile.width : 1, name.c_str(), 1, 1))
                               : new series(name.c_str(), 1, 1, kSeriesStored);
        if (ErrorPending()) break;
        for (int obs = 0; obs < observations; ++obs) {
            const std::vector<std::string>& fields = rows[firstData + static_cast<size_t>(obs)];
            const std::string field = static_cast<size_t>(column) < fields.size() ? fields[static_cast<size_t>(column)] : "";
            if (alpha) {
                target->SetText(obs, field.c_str(), 1);
            } else {
                double value = 0;
                ReadColumnNumber(field.c_str(), static_cast<int>(field.size()), profile.numberSetting, &value);
                target->SetValue(obs, field.empty() ? NA : value);
            }
        }
        created.push_back(target);
        names += std::string(target->GetNameChars()) + " ";
    }
    if (ErrorPending()) return page;
    if (!created.empty() && !created[0]->IsTextValued()) DetectDateStructure(created[0]);
    if (ErrorPending()) ClearError();
    for (series* s : created) ChooseDisplayFormat(s);
    auto* group = new series_list(30);
    group->AddItems(names.c_str(), false, true, kItemExpressions, false, nullptr);
    int counter = 0;
    group->RenameInWorkfile(page->MakeFreeName("GROUP", &counter).c_str(), 1, 1);
    if (ErrorPending()) ClearError();
    page->changed = 1;
    // The new series open together, in the window of their group.
    FindOrOpenObjectWindow(group, page->GetWorkbook(), true);
    if (ErrorPending()) ShowError();
    return page;
}

// --- the group paste choice --------------------------------------------------------------------

WFGrpPasteDialog::WFGrpPasteDialog(TBaseWindow* owner, const std::string& groupName, int* choice)
    : TDialog(owner, "GROUP_PASTE"), groupName_(groupName), choice_(choice) {}

int WFGrpPasteDialog::OnInitDialog() {
    SetControlText(kGroupPasteLabel, ("Group: " + groupName_).substr(0, 64));
    return TDialog::OnInitDialog();
}

bool WFGrpPasteDialog::DoDataExchange(bool save) {
    const int ids[] = {kGroupPasteBoth, kGroupPasteSeries, kGroupPasteDefinition};
    if (!save) {
        for (int k = 0; k < 3; ++k) SetControlValue(ids[k], *choice_ == k ? 1 : 0);
        return true;
    }
    for (int k = 0; k < 3; ++k)
        if (Control(ids[k]).value) *choice_ = k;
    return true;
}

void WFGrpPasteDialog::OnControlChanged(const DialogControl& control) {
    if (control.value != 1) return;
    for (int id : {kGroupPasteBoth, kGroupPasteSeries, kGroupPasteDefinition})
        if (id != control.id) SetControlValue(id, 0);
}

bool WFGrpPasteDialog::OnCommand(int id) {
    if (id != kIdYesToAll) return TDialog::OnCommand(id);
    // "OK to All" takes the choice and ends with its own number.
    if (!DoDataExchange(true)) return true;
    EndDialog(kIdYesToAll);
    return true;
}

std::string WorkfileWindowText(workbook* book, workfile* page) {
    if (!page) page = book ? ActivePageOf(book) : nullptr;
    std::string text = "Workfile: ";
    text += book ? book->GetWorkfileName() : "";
    if (page) text += "   Page: " + std::string(page->GetNameChars());
    text += "\n";
    if (!page || !page->objects) return text + " Empty workfile\n";
    if (page->structure)
        text += " Range:  " + std::string(page->structure->GetRangeText()) + "   --   " +
                std::to_string(page->obsCount) + " obs\n";
    const CurrentPageAccess& access = GetCurrentPageAccess();
    if (const char* sampleText = PageSampleText(page)) {
        int included = 0;
        if (access.CurrentSample)
            if (const ObservationSample* current = access.CurrentSample(page)) included = current->IncludedCount();
        text += " Sample: " + std::string(sampleText) + "   --   " + std::to_string(included) + " obs\n";
    }
    // The rows as the window lists them: name, type, and the first line of
    // a series' label (its description).
    const bool lowerCase = GetProgramSettings().Option(kKeyWFLowerCase) != 0;
    struct Row {
        std::string name, type, label;
    };
    std::vector<Row> rows;
    size_t nameWidth = 4, typeWidth = 4;
    for (int k = 0; k < page->objects->Count(); ++k) {
        auto* object = dynamic_cast<nobject*>(page->objects->At(k));
        if (!object || !object->GetNameChars()[0] || object->GetNameChars()[0] == '&') continue;
        Row row{object->GetNameChars(), TypeNameOfCode(object->GetTypeCode()).c_str(), ""};
        if (lowerCase) row.name = LowerAscii(row.name);
        row.type = LowerAscii(row.type);
        const int type = object->GetTypeCode();
        if (type == kTypeSeries || type == kTypeAlpha) {
            const std::string label = object->GetDescriptionText().c_str();
            row.label = label.substr(0, label.find_first_of("\r\n"));
        }
        nameWidth = std::max(nameWidth, row.name.size());
        typeWidth = std::max(typeWidth, row.type.size());
        rows.push_back(row);
    }
    auto line = [&](const std::string& name, const std::string& type, const std::string& label) {
        std::string out = name + std::string(nameWidth + 2 - name.size(), ' ') + type;
        if (!label.empty()) out += std::string(typeWidth + 2 - type.size(), ' ') + label;
        return out + "\n";
    };
    text += line("Name", "Type", "Label");
    for (const Row& row : rows) text += line(row.name, row.type, row.label);
    return text;
}

int ShowWorkfileWindow(workbook* book, workfile* page) {
    if (!book || ErrorPending()) return 0;
    if (page && page != ActivePageOf(book)) book->SetActivePage(page);
    if (book != GetCurrentWorkbook()) SetCurrentWorkfile(book);
    // Where the workfile has its window (the desktop), that window comes
    // up on the page; a front end without windows writes its list.
    if (TBaseWindow* window = TheOpenWorkfiles().FindWindow(book)) {
        TheFrame().BringToTop(window);
        window->Update();
        return 1;
    }
    auto* text = new TextObject();
    text->SetText(WorkfileWindowText(book, page).c_str());
    CurrentFrontend().ShowCommandOutput(*book, text);
    return ErrorPending() ? 0 : 1;
}
