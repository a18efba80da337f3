// The equation view's pane of a model: its list lines, header and the
// commands on the selected entries.
#include "ui/model/model_equation_pane.h"

#include <algorithm>
#include <cctype>

#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "platform/clipboard.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "ui/kit/message_box.h"
#include "ui/kit/nob_window.h"
#include "ui/kit/window_registry.h"
#include "ui/lists/holder_window.h"
#include "ui/kit/frame_menus.h"
#include "workfile/pages/workfile.h"

namespace {

// The longest description a list line carries.
constexpr size_t kDescriptionCapacity = 256;

}  // namespace

bool EquationHeaderShowsScenario(int leftWidth, int rightWidth, int clientWidth) {
    return leftWidth + 10 < clientWidth - rightWidth - 6;
}

TModEqSpecWindow::TModEqSpecWindow(TBaseWindow* owner, Model* model, viewObject* view, const DeviceMetrics& metrics)
    : TListSubWindow(owner, view, metrics), model_(model) {
    // Entries are shown as they are written, not lower-cased, under a
    // header of one line.
    SetLowerCaseNames(false);
    SetHeaderRows(1);
    UpdateMetrics(font_);
    RefreshItems();
}

void TModEqSpecWindow::RightButtonDown(int x, int y, unsigned modifiers) {
    TListSubWindow::RightButtonDown(x, y, modifiers);
    Requests().menus.push_back(ContextMenuRequest{kModelEquationPopup, x, y});
}

void TModEqSpecWindow::RefreshItems() {
    std::vector<ListEntry> items;
    if (model_)
        for (const auto& entry : model_->entries) {
            ListEntry item;
            entry->FormatListEntry(&item.listCode, &item.name, &item.description, kDescriptionCapacity);
            // Entries in error are drawn red.
            if (item.listCode == kModError) item.colour = CanvasRgb(255, 0, 0);
            items.push_back(std::move(item));
        }
    SetItems(std::move(items));
}

std::string TModEqSpecWindow::HeaderLeft() const { return model_ ? model_->EquationViewHeader() : std::string(); }

std::string TModEqSpecWindow::HeaderRight() const {
    return model_ && model_->scenarios.active ? model_->scenarios.active->name : std::string();
}

void TModEqSpecWindow::DrawHeader(Canvas& canvas) {
    const CanvasColour colour = CanvasRgb(0, 0, 0);
    const UiRect clip = MakeRect(0, 0, ClientWidth(), HeaderHeight());
    const std::string left = HeaderLeft(), right = HeaderRight();
    canvas.Text(6, 2, left, colour, clip);
    const int leftWidth = metrics_.TextWidth(font_, left.c_str(), static_cast<int>(left.size()));
    const int rightWidth = metrics_.TextWidth(font_, right.c_str(), static_cast<int>(right.size()));
    if (EquationHeaderShowsScenario(leftWidth, rightWidth, ClientWidth()))
        canvas.Text(ClientWidth() - rightWidth - 6, 3, right, colour, clip);
}

std::vector<ModNode*> TModEqSpecWindow::SelectedEntries() {
    std::vector<ModNode*> chosen;
    if (!model_) return chosen;
    for (int index : SelectedIndexes())
        if (index >= 0 && static_cast<size_t>(index) < model_->entries.size())
            chosen.push_back(model_->entries[static_cast<size_t>(index)].get());
    return chosen;
}

void TModEqSpecWindow::OpenItem(int) { OnCommand(kModEqProperties); }

void TModEqSpecWindow::DeleteSelection() { OnCommand(kModEqDelete); }

void TModEqSpecWindow::OnCommand(int number) {
    if (!model_) return;
    switch (number) {
        case kModEqProperties: ShowProperties(); break;
        case kModEqInsert: InsertLines(); break;
        case kModEqDelete: DeleteSelected(); break;
        case kModEqOpen: OpenSelected(); break;
        case kModEqUpdateLinks: RefreshSelectedLinks(false); break;
        case kModEqBreakLinks: RefreshSelectedLinks(true); break;
        default: return;
    }
    ShowError();
    RefreshItems();
    Redraw();
    UpdateStaleWindows(0);
}

int TModEqSpecWindow::SelectionPosition() {
    const std::vector<ModNode*> chosen = SelectedEntries();
    return chosen.empty() ? 32000 : model_->EntryPosition(chosen.front());
}

void TModEqSpecWindow::ShowProperties() {
    const std::vector<ModNode*> chosen = SelectedEntries();
    if (chosen.empty()) return;
    ModNode* entry = chosen.front();
    if (!entry->equations.empty()) model_->ShowEquationProperties(*entry->equations.front(), 0, entry);
    else EditLine(*entry);
}

void TModEqSpecWindow::InsertLines() {
    LineEditRecord lines;
    if (RunDialog("Mod_SpecInsert", lines) != kDialogOk) return;
    model_->EditLines(std::max(SelectionPosition(), 0), true, lines.text);
    model_->MarkModified();
}

void PasteModelLinks(Model& model, int position) {
    TWFWindow* window = CurrentWorkfileWindow();
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const std::vector<std::string> selected =
        window && window->HolderPage() == page ? window->Selection() : std::vector<std::string>();
    if (selected.empty() || !page) {
        // Without objects to link, the clipboard's lines go through the
        // insert dialog first.
        LineEditRecord lines;
        lines.text = platform::GetClipboardText();
        if (lines.text.empty() || RunDialog("Mod_SpecInsert", lines) != kDialogOk) return;
        model.EditLines(position < 1 ? 0 : position, true, lines.text);
        model.MarkModified();
        return;
    }
    bool all = false, inserted = false;
    for (const std::string& name : selected) {
        nobject* found = page->FindObject(name.c_str(), 0, false);
        if (!found || static_cast<const void*>(found) == static_cast<const void*>(&model) ||
            !IsModelLinkType(found->GetTypeCode()))
            continue;
        const std::string upper = UpperAscii(name);
        if (!all) {
            std::string type = LowerAscii(found->GetTypeName().c_str());
            if (!type.empty()) type[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
            const std::string question = "Insert link to " + type + ": " + upper + " into model?";
            const int answer = ShowMsgDialog("MSG_QUESTION_YANC", question.c_str(), 0, 0);
            if (answer == kIdCancel || answer < 0) break;
            if (answer == kIdNo) continue;
            all = answer == kIdYesToAll;
        }
        position = model.InsertSourceLine(":" + upper, position);
        inserted = true;
        // A plain Yes shows each link compiled at once; Yes to All compiles
        // once at the end.
        if (!all) model.FinishCompile(true);
    }
    if (all && inserted) model.FinishCompile(true);
    if (inserted) model.MarkModified();
}

void TModEqSpecWindow::Paste() {
    if (!model_) return;
    PasteModelLinks(*model_, SelectionPosition());
    ShowError();
    ClearError();
    RefreshItems();
    Redraw();
    UpdateStaleWindows(0);
}

void TModEqSpecWindow::EditLine(ModNode& entry) {
    const int at = model_->EntryPosition(&entry);
    LineEditRecord line;
    line.text = entry.text;
    if (at < 0 || RunDialog("Mod_SpecEdit", line) != kDialogOk) return;
    model_->EditLines(at, false, line.text);
    model_->MarkModified();
}

void TModEqSpecWindow::DeleteSelected() {
    bool all = false, deleted = false;
    for (ModNode* entry : SelectedEntries()) {
        if (!all) {
            const int answer = ShowMsgDialog("MSG_QUESTION_YANC", DeleteEntryQuestion(entry->text).c_str(), 0, 0);
            if (answer == kIdCancel || answer < 0) break;
            if (answer == kIdNo) continue;
            all = answer == kIdYesToAll;
        }
        deleted = model_->DeleteEntry(entry) || deleted;
    }
    if (!deleted) return;
    ShowError();
    model_->FinishCompile(true);
    model_->MarkModified();
}

void TModEqSpecWindow::OpenSelected() {
    const std::vector<ModNode*> chosen = SelectedEntries();
    if (chosen.empty()) return;
    const ModNode& entry = *chosen.front();
    if (entry.linkName.empty()) {
        // Inline equations and comments are edited through the line dialog.
        EditLine(*chosen.front());
        return;
    }
    const std::string name = UpperAscii(entry.text.size() > 1 ? entry.text.substr(1) : std::string());
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    nobject* found = page ? page->FindObject(name.c_str(), 0, true) : nullptr;
    if (found && !ErrorPending()) ShowObjectWindow(found, nullptr, 0);
}

void TModEqSpecWindow::RefreshSelectedLinks(bool breakLinks) {
    bool changed = false;
    for (ModNode* entry : SelectedEntries()) {
        if (entry->linkName.empty()) continue;
        if (breakLinks) model_->BreakLink(*entry);
        else model_->RefreshLink(*entry);
        changed = true;
    }
    if (changed) model_->FinishCompile(true);
}
