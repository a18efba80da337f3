// What holder windows add to their list pane: the caption from the holder's
// file, the default size, commands on the selection, and the pane that
// lists the holder's rows with the window's selection.
#include <algorithm>
#include <cctype>

#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "database/ox_database.h"
#include "ui/kit/nob_window.h"
#include "ui/lists/holder_window.h"
#include "ui/lists/workfile_window_sub.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

bool IsFixedName(const std::string& name) {
    const std::string upper = UpperAscii(name);
    return upper == "C" || upper == "RESID";
}

bool IsSeriesLike(int type) { return type == 44 || type == 15 || type == 45; }

}  // namespace

int HolderDefaultWidth(int columnWidth, int frameWidth) {
    const int columns = 3 * columnWidth >= 300 ? 3 * columnWidth : 4 * columnWidth;
    return columns + 2 * frameWidth + 3;
}

int HolderDefaultHeight(int charHeight) { return 2 * 11 * std::max(charHeight, 16) + 8; }

std::string TOHWindow::HolderFileName() const {
    if (!holderFile_.empty()) return holderFile_;
    if (oxDatabase* database = HolderDatabase()) return database->GetPath();
    return std::string();
}

void TOHWindow::UpdateCaption() {
    std::string type = LowerAscii(TypeText());
    if (!type.empty()) type[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
    const std::string file = HolderFileName();
    std::string name = file;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    name = UpperAscii(name);
    if (name.empty()) name = "UNTITLED";
    std::string caption = type + ": " + name;
    if (!IsUntitled() && !file.empty() && LowerAscii(file) != LowerAscii(name)) caption += " - (" + file + ")";
    if (caption != Caption()) SetCaptionText(caption);
    // A workfile takes the name of its file.
    workbook* book = Workbook();
    if (HolderKind() == kHolderPage && book && name != "UNTITLED" && name != book->GetWorkfileName()) {
        book->SetWorkfileName(name.c_str());
        if (GetUntitledWindow() == this) SetUntitledWindow(nullptr);
    }
}

void TOHWindow::RunCommandOnSelection(const char* keyword, bool seriesOnly) {
    const std::vector<HolderRow> rows = SelectedRows();
    if (rows.empty()) {
        SetError(kErrorNoObjectSelected);
        ShowError();
        return;
    }
    if (ErrorPending()) return;
    std::string line = keyword;
    for (const HolderRow& row : rows) {
        if (IsFixedName(row.name) || (seriesOnly && !IsSeriesLike(row.type))) continue;
        line += " " + row.name;
    }
    ExecuteCommandText(line.c_str(), true);
}

// --- the list pane of a holder --------------------------------------------------------------

TObHolderSub::TObHolderSub(TOHWindow* owner, const DeviceMetrics& metrics) : TListSubWindow(owner, metrics), holder_(owner) {
    SetDetailsMode(false);
    SetNameColumnPercent(85);
}

void TObHolderSub::RefreshItems() {
    if (!holder_) return;
    std::vector<ListEntry> items;
    for (const HolderRow& row : holder_->ListRows()) {
        ListEntry entry;
        entry.name = row.name;
        entry.listCode = row.type;
        entry.description = row.description;
        items.push_back(entry);
    }
    SetItems(std::move(items));
    SelectNames(holder_->Selection());
}

void TObHolderSub::SelectionChanged() {
    if (holder_) holder_->Select(SelectedNames());
}

void TObHolderSub::DeleteSelection() {
    if (holder_) holder_->DeleteObject();
}

void TObHolderSub::RenameSelection() {
    if (holder_) holder_->Rename();
}

// --- the workfile window -----------------------------------------------------------------------

TSubWindow* TWFWindow::ShowViewCode(int, int) {
    // The window has one view: showing it again replaces the pane it had.
    ClosePane();
    TSubWindow* pane = CreatePaneWindow(new TWFWindowSub(this), this);
    SetPane(pane);
    return pane;
}

// The naming dialog on the first selected object; the list shows the new
// name afterwards.
void TWFWindow::Rename() {
    const std::vector<HolderRow> rows = SelectedRows();
    workfile* page = HolderPage();
    nobject* object = page && !rows.empty() ? page->FindObject(rows.front().name.c_str(), 0, false) : nullptr;
    if (ErrorPending()) ClearError();
    if (!object) {
        SetError(kErrorNoObjectSelected);
        ShowError();
        return;
    }
    RenameObject(object);
    ShowError();
    Refresh();
}

void TWFWindow::Store() {
    const std::vector<HolderRow> rows = SelectedRows();
    if (rows.empty()) {
        SetError(kErrorNoObjectSelected);
        ShowError();
        return;
    }
    std::string line = "STORE";
    for (const HolderRow& row : rows) line += " " + row.name;
    IssueWorkfileWindowCommand(line, false);
}

void TWFWindow::DeleteObject() {
    const std::vector<HolderRow> rows = SelectedRows();
    if (rows.empty()) {
        SetError(kErrorNoObjectSelected);
        ShowError();
        return;
    }
    std::string line = "DELETE";
    for (const HolderRow& row : rows) line += " " + row.name;
    IssueWorkfileWindowCommand(line, false);
}
