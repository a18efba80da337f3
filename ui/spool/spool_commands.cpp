// The spool view's commands: the spool menu codes, and the procedures that
// act on the current item (edit, rename, comment, reset size, properties,
// show/hide, print, extract, remove) or on the active spool (append,
// display modes, spool properties, the label font).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/object_header.h"
#include "core/objects/object_label.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "output/commands/view_commands.h"
#include "output/spool/print_manager.h"
#include "output/table/table.h"
#include "ui/kit/base_window.h"
#include "ui/kit/device_metrics.h"
#include "ui/kit/nob_window.h"
#include "ui/spool/spool_dialogs.h"
#include "ui/spool/spool_geometry.h"
#include "ui/spool/spool_tree.h"
#include "ui/spool/spool_view.h"
#include "workfile/pages/workfile.h"

namespace {

// The member that commands act on: the current-item slot when it names a
// member still in its spool, else the active spool's current member.
bool ResolveCurrent(SpoolSubWin& view, SpoolViewObject** spool, int* index) {
    // The slot can outlive its member, so the member is compared with what the spool holds at that
    // index now. If the slot says index 3 but another member has moved there, the pointers differ
    // and the active spool is asked instead. A null member is ruled out first, so that two nulls
    // do not count as a match.
    SpoolItemRef* item = view.CurrentItem();
    if (item && item->spool && item->member && item->spool->GetMember(item->index) == item->member) {
        *spool = item->spool;
        *index = item->index;
        return true;
    }
    SpoolViewObject* active = view.Spool()->GetActiveSpool();
    *spool = active;
    *index = active->GetCurrentMember();
    // On false the outputs are still written, with the active spool and a negative index, so
    // callers must return before using them.
    return *index >= 0;
}

// Accepts a number followed by nothing but spaces: "1.5 " passes, while "1.5in", an empty text and
// "inf" are refused. The value is written even when the answer is false.
bool ParseInches(const std::string& text, double* value) {
    const char* start = text.c_str();
    char* end = nullptr;
    *value = std::strtod(start, &end);
    if (end == start) return false;
    while (*end == ' ') ++end;
    return *end == '\0' && std::isfinite(*value);
}

// An inch has 25.4 millimetres, so 96 pixels per inch give about 3.78.
double ScreenPixelsPerMillimetre() { return ScreenMetrics().LogicalPixelsPerInch() / 25.4; }

// Rebuilds the root view, scrolled to the member when it has a place.
void RebuildAtMember(SpoolSubWin& view, SpoolViewObject* spool, int index) {
    SpoolViewObject* root = view.Spool();
    SpoolViewObject* active = root->GetActiveSpool();
    // A negative position means that the member has no place in the active spool's layout; the
    // view then starts at the top.
    int y = active->GetMemberPanePosition(index, spool);
    if (y < 0) y = 0;
    // When a nested spool is active, its position is kept in that spool and the root is rebuilt
    // from its own top; otherwise the position goes straight to the rebuild.
    if (active != root) {
        active->SetSavedScroll(0, y);
        view.Rebuild(0, 0);
    } else {
        view.Rebuild(0, y);
    }
}

}  // namespace

// The codes for hiding and showing come in pairs, with false to hide and true to show. Their last
// argument is a kind, numbered as in DisplayModes, where 4 goes with the graph settings and 5 with
// the table settings.
void SpoolSubWin::RunMenuCode(int code) {
    SpoolViewObject* active = spool_->GetActiveSpool();
    switch (code) {
        case 0: HideShowInSpool(active, false, 0); return;
        case 1: HideShowInSpool(active, true, 0); return;
        case 2: HideShowInSpool(active, false, 5); return;
        case 3: HideShowInSpool(active, true, 5); return;
        case 4: AppendExistingObjects(); return;
        case 5: ExtractCurrent(); return;
        case 6: RemoveCurrent(); return;
        case 7: {
            SpoolViewObject* spool = nullptr;
            int index = -1;
            // Flattening one member makes sense only when that member is itself a spool; for any
            // other kind the cast gives null and the command does nothing.
            if (ResolveCurrent(*this, &spool, &index) && dynamic_cast<SpoolViewObject*>(spool->GetMember(index)))
                spool->Flatten(index);
            return;
        }
        case 8: ToggleCurrentShown(); return;
        // The index -1 names no single member: the request is for the active spool as a whole.
        case 9: active->Flatten(-1); return;
        case 10: HideShowInSpool(active, false, 4); return;
        case 11: HideShowInSpool(active, false, 6); return;
        case 12: HideShowInSpool(active, true, 4); return;
        case 13: HideShowInSpool(active, true, 6); return;
        case 14: AppendNewSpools(); return;
        case 15: DisplayModes(); return;
        default: return;
    }
}

// These ids are numbered apart from the codes of RunMenuCode. The nine listed need a current
// member in the active spool; every other id is enabled.
bool SpoolSubWin::IsMenuItemEnabled(int id) {
    switch (id) {
        case 6648: case 1218: case 6661: case 6660: case 6649: case 6650: case 1215: case 1216: case 6662:
            return spool_->GetActiveSpool()->GetCurrentMember() >= 0;
        default: return true;
    }
}

void SpoolSubWin::HideShowInSpool(SpoolViewObject* spool, bool shown, int kind) {
    if (!spool) return;
    spool->ShowMembers(shown, kind);
    if (TreeSubWindow* tree = RootView()->Tree()) tree->UpdateImages();
    // Rebuilt at the present scroll position, so that hiding or showing members does not throw the
    // user back to the top.
    RootView()->Rebuild(RootView()->ScrollX(), RootView()->ScrollY());
}

// The item selected in the tree comes first, and it may lie in any nested spool. Without a tree,
// or with nothing usable selected, the active spool's current member is edited.
void SpoolSubWin::EditCurrent() {
    SpoolSubWin& root = *RootView();
    SpoolViewObject* rootSpool = root.Spool();
    if (TreeSubWindow* tree = root.Tree()) {
        SpoolItemRef* item = SpoolTreeCtrl::RefOf(tree->Control().Selected());
        if (item && item->spool) {
            // Saved in the root spool before the edit begins, so that it records the place the
            // user left and not one that the edit has moved.
            rootSpool->SetSavedScroll(root.ScrollX(), root.ScrollY());
            rootSpool->SetSavedTreePosition(tree->Control().ScrollPosition());
            item->spool->EditMember(item->index);
            return;
        }
    }
    SpoolViewObject* active = rootSpool->GetActiveSpool();
    const int current = active->GetCurrentMember();
    if (current < 0) return;
    rootSpool->SetSavedScroll(root.ScrollX(), root.ScrollY());
    // A hidden member is refused there with error 1552.
    active->EditMember(current);
}

void SpoolSubWin::RenameCurrent() {
    SpoolViewObject* spool = nullptr;
    int index = -1;
    if (!ResolveCurrent(*this, &spool, &index)) return;
    viewObject* member = spool->GetMember(index);
    std::string prompt = "Enter new object names:";
    std::string name = member->GetNameChars();
    std::string display = member->GetDisplayNameField().c_str();
    // The dialog writes into name and display, so after a refusal it opens again with what was
    // typed and a prompt that says why. Nothing in the spool changes until both checks pass, and
    // cancelling leaves it as it was.
    for (;;) {
        auto* dialog = new SpoolNameDialog("SPOOL_NAME", &name, &display, prompt, Owner());
        if (RunModalDialog(dialog, 1) != kIdOk) return;
        // The index goes along so that the member being renamed can be told apart from the others
        // that hold names.
        if (!spool->IsMemberNameFree(name, index)) {
            prompt = "\"" + name + "\" already exists. Please choose another name.";
            continue;
        }
        if (CheckObjectName(name.c_str(), false) != 0) {
            prompt = "\"" + name + "\" is an illegal or reserved name. Please choose another name.";
            continue;
        }
        break;
    }
    // If the old name was the latest automatic one, its number is given back: with the counter at
    // 7, "UNTITLED07" takes it to 6, while "UNTITLED05" leaves it alone. The length test allows at
    // most nine digits, so the conversion cannot overflow. The old name is copied because
    // SetMemberName below replaces it.
    std::string old = member->GetNameChars();
    for (char& c : old) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "UNTITLED" and the number the counter last gave (leading zeros or not).
    if (old.size() > 8 && old.compare(0, 8, "UNTITLED") == 0 && old.size() < 18 &&
        old.find_first_not_of("0123456789", 8) == std::string::npos &&
        std::stoll(old.substr(8)) == spool->GetUntitledCounter())
        spool->SetUntitledCounter(spool->GetUntitledCounter() - 1);
    spool->SetMemberName(index, name.c_str());
    member->SetLabelField(1, display.c_str());
    SpoolSubWin& root = *RootView();
    // A new name can change the room a member takes, so the panes are placed before the scroll
    // range is worked out from them.
    root.PlaceMemberPanes();
    if (TreeSubWindow* tree = root.Tree()) tree->RenewTexts();
    root.UpdateScrollRange();
    spool->MarkModified();
}

void SpoolSubWin::CommentCurrent() {
    SpoolViewObject* spool = nullptr;
    int index = -1;
    if (!ResolveCurrent(*this, &spool, &index)) return;
    viewObject* member = spool->GetMember(index);
    std::string text;
    // With 0 there may be no label, and the dialog then opens empty. After OK the label is asked
    // for with 1, and that answer is relied on to exist.
    if (ObjectLabel* label = member->GetLabel(0)) {
        for (int i = 0; i < label->remarks.Count(); ++i) {
            // The break goes before each line but the first, so the text does not end in an empty
            // line.
            if (i) text += "\r\n";
            text += label->remarks.Get(i).c_str();
        }
    }
    // The whole remark is edited: a remark longer than a dialog buffer
    // comes back whole on OK.
    if (RunModalDialog(new CellCommentDialog(Owner(), &text, "SPOOL_OBJCOMMENT", 0), 1) != kIdOk) return;
    const bool last = index == spool->GetMemberCount() - 1;
    // Measured before the remark changes, because the members below must move by the difference: a
    // comment that grows from 20 to 50 shifts them by 30. The last member has none below it, so
    // nothing is measured or moved.
    const int before = last ? 0 : spool->GetCommentHeight(index);
    ObjectLabel* label = member->GetLabel(1);
    label->remarks.DeleteStrings();
    for (const std::string& line : SplitCommentText(text)) label->remarks.Add(line.c_str());
    if (!last) spool->ShiftMembers(index + 1, 0, spool->GetCommentHeight(index) - before);
    spool->MarkModified();
    spool->ResetLayout();
    spool->InvalidateSizes();
    // The new remark is stored either way; the view needs rebuilding only when the spool displays
    // its comments.
    if (spool->GetFlags() & kSpoolComments) RootView()->Rebuild(RootView()->ScrollX(), RootView()->ScrollY());
}

void SpoolSubWin::ResetSizeCurrent() {
    SpoolViewObject* spool = nullptr;
    int index = -1;
    if (!ResolveCurrent(*this, &spool, &index)) return;
    // A hidden member has no size on the screen to reset, so the command reports an error and
    // changes nothing.
    if (!spool->IsMemberShown(spool->GetRecord(index), index)) {
        SetError(kErrorSpoolResizeHidden);
        ShowError();
        return;
    }
    spool->GetMemberHeight(index, -1);
    // Back to the natural size at scale 1, while the member keeps its width mode.
    spool->SetMemberScale(index, 1, spool->GetWidthMode(index));
    WinInfo* record = spool->GetRecord(index);
    // These sizes belong to the earlier scale and are cleared so that they are not used with the
    // new one; PropertiesOfCurrent does the same before it sets a scale.
    record->shownHeight = record->shownWidth = 0;
    spool->InvalidateSizes();
    spool->ResetLayout();
    // Drawn again before the position is looked up, so that RebuildAtMember scrolls by the new
    // layout and not by the old one.
    RootView()->Render();
    spool->GetRootSpool()->MarkModified();
    RebuildAtMember(*RootView(), spool, index);
}

void SpoolSubWin::PropertiesOfCurrent() {
    SpoolViewObject* spool = nullptr;
    int index = -1;
    if (!ResolveCurrent(*this, &spool, &index)) return;
    viewObject* member = spool->GetMember(index);
    WinInfo* record = spool->GetRecord(index);
    const double perMm = ScreenPixelsPerMillimetre();
    const double scale = spool->GetMemberRawScale(index) * zoom_;
    const double height = PixelsToInches(spool->GetMemberHeight(index, scale), perMm);
    const double width = PixelsToInches(spool->GetMemberWidth(index, scale), perMm);
    ViewObjectRecord values;
    // Indents are stored in tenths of an inch: a stored 3 is offered as 0.30.
    values.horizontalIndent = TwoDecimalText(record->horizontalIndent * 0.1);
    values.verticalIndent = TwoDecimalText(record->verticalIndent * 0.1);
    values.height = TwoDecimalText(height);
    values.width = TwoDecimalText(width);
    // Width over height, or 1 when the height is zero and there is nothing to divide by.
    values.aspect = TwoDecimalText(height > 0 ? width / height : 1);
    const int type = member->GetTypeCode();
    // Only tables and graphs can count as fixed here. For a fixed member the width typed in the
    // dialog is neither checked nor applied below.
    values.fixedWidth = (type == kTypeTable || type == kTypeGraph) && spool->GetWidthMode(index) == kWidthFixed;
    // Kept as text to see whether the user changed the width. Comparing the rounded texts means
    // that a change of the indents alone does not alter the scale through rounding.
    const std::string shownWidth = values.width;
    double horizontal = 0, vertical = 0, inches = 0;
    for (;;) {
        // The dialog edits a copy. After an error that copy has become the starting values, so the
        // user corrects what was typed instead of beginning again.
        ViewObjectRecord edited = values;
        if (RunModalDialog(new ViewObjectDialog(Owner(), &edited), 1) != kIdOk) return;
        values = edited;
        if (!ParseInches(values.horizontalIndent, &horizontal) || !ParseInches(values.verticalIndent, &vertical) ||
            horizontal < 0 || horizontal > 5 || vertical < 0 || vertical > 5) {
            SetError(kErrorSpoolInvalidIndent);
            ShowError();
            continue;
        }
        // A width that can be changed must be from 1 to 30 inches, both included; the indents
        // above may be from 0 to 5.
        if (!values.fixedWidth && (!ParseInches(values.width, &inches) || inches < 1 || inches > 30)) {
            SetError(kErrorSpoolInvalidWidth);
            ShowError();
            continue;
        }
        break;
    }
    if (!values.fixedWidth && values.width != shownWidth) {
        record->shownHeight = record->shownWidth = 0;
        const double native = PixelsToInches(spool->GetNaturalWidth(index), perMm);
        // The scale is the wanted width over the natural one, with a hundredth of an inch added: 6
        // inches typed for a member 8 inches wide give 6.01 / 8 = 0.75125. Without a natural width
        // the scale stays as it was.
        if (native > 0) spool->SetMemberScale(index, (inches + 0.01) / native, spool->GetWidthMode(index));
    }
    // Turned back into whole tenths by cutting off the rest, so 0.37 is stored as 3 and offered as
    // 0.30 next time. The tiny addition keeps a product that falls just under a whole number from
    // losing a tenth.
    spool->SetMemberHorizIndent(index, static_cast<int>(horizontal * 10 + 1e-9));
    spool->SetMemberVertIndent(index, static_cast<int>(vertical * 10 + 1e-9));
    spool->InvalidateSizes();
    spool->ResetLayout();
    RootView()->Render();
    RebuildAtMember(*RootView(), spool, index);
}

void SpoolSubWin::ToggleCurrentShown() {
    SpoolViewObject* spool = nullptr;
    int index = -1;
    if (!ResolveCurrent(*this, &spool, &index)) return;
    const WinInfo* record = spool->GetRecord(index);
    spool->ShowMember(index, record->shown == 0);
    SpoolSubWin& root = *RootView();
    // Laid out again at once, because hiding a member can leave the old scroll position beyond the
    // new end.
    const int laidOut = root.Spool()->LayOut();
    // The origin stays inside what is laid out, and never goes negative
    // when all of it fits the view.
    const int highest = std::max(0, laidOut - root.ClientHeight() - 1);
    // With 1000 laid out and a view 400 high, the origin may go up to 599. With 300 laid out the
    // difference is negative and is raised to 0, which std::clamp needs, since its upper bound
    // must not be below its lower one.
    root.SetScrollOrigin(root.ScrollX(), std::clamp(root.ScrollY(), 0, highest));
    // A member's height counts in each spool around it, so the layouts are reset from its own
    // spool up to the root.
    for (SpoolViewObject* s = spool; s; s = s->GetParent()) s->ResetLayout();
    root.Render();
    root.PlaceMemberPanes();
    root.UpdateScrollRange();
    if (TreeSubWindow* tree = root.Tree()) tree->UpdateImages();
    spool->MarkModified();
    // Comes last, when the panes and the scroll range already fit the new layout.
    root.ScrollToMember(spool, index);
}

void SpoolSubWin::PrintCurrent() {
    SpoolViewObject* spool = nullptr;
    int index = -1;
    if (!ResolveCurrent(*this, &spool, &index)) return;
    PrintManager& job = ThePrintManager();
    // The print manager is shared, so the position left by an earlier job is cleared and the
    // member starts at the top of a fresh page. PrintMember does not do this itself.
    job.freshPage = 1;
    job.currentX = 0;
    job.currentY = 0;
    PrintMember(spool->GetMember(index));
}

void SpoolSubWin::PrintMember(viewObject* member) {
    if (!member) return;
    // The member prints itself, in a job of its own: a nested spool by its
    // print options, a table in its own page layout, a graph as a picture
    // and a text wrapped at the margins.
    std::string path = printTarget_;
    // A print target that has been set wins. Otherwise the file is named after the member in lower
    // case: GRAPH01 gives "graph01.pdf", and a member without a name gives "untitled.pdf".
    if (path.empty()) {
        path = member->GetNameChars();
        for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        path = (path.empty() ? std::string("untitled") : path) + ".pdf";
    }
    member->Print(path.c_str(), 0);
    if (ErrorPending()) ShowError();
}

void SpoolSubWin::ExtractCurrent() {
    SpoolViewObject* spool = nullptr;
    int index = -1;
    if (!ResolveCurrent(*this, &spool, &index)) return;
    viewObject* copy = spool->CopyMember(index);
    if (!copy) {
        // An error already set by the copying says more about the cause, so the general one is
        // used only when there is none.
        if (!ErrorPending()) SetError(kErrorSpoolCopyFailed);
        ShowError();
        return;
    }
    // The copy opens without a name, apart from the member, which stays in the spool under its
    // own.
    copy->SetNameText("");
    if (!ShowObjectWindow(copy, nullptr, 1)) {
        if (ErrorPending()) ShowError();
        // The copy belongs to this method until a window has opened for it, so it is deleted here
        // when none does.
        delete copy;
    }
}

void SpoolSubWin::RemoveCurrent() {
    SpoolViewObject* spool = nullptr;
    int index = -1;
    if (!ResolveCurrent(*this, &spool, &index)) return;
    // When the removal succeeds and there is no tree beside the view, the view fills its own item
    // again, with -1 in place of a member index.
    if (spool->RemoveMember(index, true, true, true) && !RootView()->Tree()) FillOwnItem(spool_, -1);
}

void SpoolSubWin::AppendExistingObjects() {
    SpoolViewObject* active = spool_->GetActiveSpool();
    std::string text;
    if (RunModalDialog(new CellCommentDialog(Owner(), &text, "SPOOL_ADDOBJECT", 255), 1) != kIdOk) return;
    command reader{vstring(text.c_str())};
    // Each word is frozen and inserted in turn until the words run out or something fails. A
    // failure ends the loop but does not undo it: objects inserted before the bad name stay in the
    // spool.
    for (;;) {
        vstring word(reader.NextWord());
        if (word.IsEmpty() || ErrorPending()) break;
        word.Unquote();
        // The name as the user would see it: lower case, its first letter up.
        std::string name = word.c_str();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        viewObject* made = FreezeCommandText(word);
        if (!made) {
            // The error left by the attempt is replaced by one that says the object does not
            // exist, with the name as the user would know it.
            ClearError();
            SetErrorWithChars(kErrorObjectDoesNotExist, name.c_str(), "");
            ShowError();
            break;
        }
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Only a word that is a legal object name by itself becomes the member's name: GDP is
        // kept, while GDP.LINE and LOG(GDP) contain a dot or brackets and go in with an empty
        // name.
        const bool plain = upper.find_first_of(".()") == std::string::npos && CheckObjectName(upper.c_str(), false) == 0;
        made->SetNameText(plain ? upper.c_str() : "");
        if (!active->InsertMember(made, -1, -1, false, true, nullptr)) {
            if (ErrorPending()) ShowError();
            break;
        }
    }
    // Done even after a failure, because earlier words may already have added members.
    active->MarkModified();
    RootView()->Rebuild(0, 0);
}

void SpoolSubWin::AppendNewSpools() {
    SpoolViewObject* active = spool_->GetActiveSpool();
    std::string text;
    // Each word typed names one new, empty spool. As in AppendExistingObjects, a failure stops the
    // loop and the spools already added remain.
    if (RunModalDialog(new CellCommentDialog(Owner(), &text, "SPOOL_ADDSPOOL", 255), 1) != kIdOk) return;
    command reader{vstring(text.c_str())};
    for (;;) {
        vstring word(reader.NextWord());
        if (word.IsEmpty() || ErrorPending()) break;
        word.MakeUpperAll();
        auto* made = new SpoolViewObject();
        made->SetNameText(word.c_str());
        // A refused insertion deletes the new spool.
        if (!active->InsertMember(made, -1, -1, false, false, nullptr)) {
            if (ErrorPending()) ShowError();
            break;
        }
    }
    active->MarkModified();
    RootView()->Rebuild(0, 0);
}

void SpoolSubWin::DisplayModes() {
    SpoolViewObject* root = spool_->GetRootSpool();
    // The modes are read from and set on the root spool, so the command is refused while a nested
    // spool is the active one.
    if (spool_->GetActiveSpool() != root) {
        SetError(kErrorSpoolDisplayModeNested);
        ShowError();
        return;
    }
    DisplayModeRecord record;
    record.graphMode = root->GetGraphMode();
    record.tableMode = root->GetTableMode();
    record.graphLimit = root->GetGraphWidthLimit();
    record.tableLimit = root->GetTableWidthLimit();
    record.fixedGraphWidth = root->GetFixedGraphWidth();
    for (;;) {
        DisplayModeRecord edited = record;
        if (RunModalDialog(new DisplayModeDialog(Owner(), &edited), 1) != kIdOk) return;
        record = edited;
        // Graph mode 1 uses the width limit and mode 3 the fixed width, and both pass through the
        // same range check. In another mode the numbers are not used, so a bad one does not keep
        // the dialog open.
        const double graphValue = record.graphMode == 3 ? record.fixedGraphWidth : record.graphLimit;
        const bool graphBad = (record.graphMode == 1 || record.graphMode == 3) && !IsWidthLimitInRange(graphValue);
        const bool tableBad = record.tableMode == 1 && !IsWidthLimitInRange(record.tableLimit);
        if (graphBad || tableBad) {
            SetError(kErrorSpoolDialogWidthLimit);
            ShowError();
            continue;
        }
        break;
    }
    // Kind 4 is for graphs and 5 for tables. A width is stored just when the chosen mode uses it;
    // in other modes the spool keeps the one it had.
    root->SetDisplayMode(4, record.graphMode);
    if (record.graphMode == 1) root->SetWidthLimit(4, record.graphLimit, true);
    if (record.graphMode == 3) root->SetFixedGraphWidth(record.fixedGraphWidth);
    root->SetDisplayMode(5, record.tableMode);
    if (record.tableMode == 1) root->SetWidthLimit(5, record.tableLimit, true);
    if (record.reset) root->ResetVariableScales(0);
    root->MarkModified();
    RootView()->Rebuild(0, 0);
}

void SpoolSubWin::SpoolProperties() {
    SpoolViewObject* active = spool_->GetActiveSpool();
    // The dialog is given the spool itself and not a record of values, so after OK nothing is left
    // to copy back and only the sizes and the layout are renewed.
    if (RunModalDialog(new SpoolAttrDialog(Owner(), active), 1) != kIdOk) return;
    active->InvalidateSizes();
    active->ResetLayout();
    RootView()->Rebuild(0, 0);
}

void SpoolSubWin::ChooseLabelFont() {
    // Cancelling leaves the view untouched; a new font rebuilds it at the present scroll position.
    if (ChooseSpoolLabelFont(Owner(), spool_)) RootView()->Rebuild(ScrollX(), ScrollY());
}

void SpoolSubWin::DropObjects(workfile* page, const std::vector<std::string>& names) {
    if (!page) return;
    SpoolViewObject* active = spool_->GetActiveSpool();
    // The views below are opened with the objects' own page as the current one. The page before it
    // is put back at the very end, which is why failures in the loop break instead of returning.
    viewObject* previous = GetCurrentPage();
    SetCurrentPage(page);
    for (const std::string& name : names) {
        nobject* object = page->FindObject(name.c_str(), 0, false);
        if (!object) break;
        // Opens the view that the object showed last, or view 0 when it has no header to remember
        // one.
        const int code = object->Header() ? object->Header()->lastViewCode : 0;
        viewObject* shown = object->OpenView(code, 0);
        if (!shown) break;
        // The frozen copy, and not the open view, goes into the spool, so the view can be deleted
        // right afterwards.
        viewObject* frozen = shown->MakeFrozenCopy();
        // A view made for the object (not the object itself) is ours to go.
        if (static_cast<nobject*>(shown) != object) delete shown;
        if (!frozen) break;
        frozen->SetNameText(object->GetNameChars());
        // The first failure ends the drop, and the names after it are not tried; what was inserted
        // before stays, and a pending error is shown once after the loop.
        if (!active->InsertMember(frozen, -1, -1, false, false, nullptr)) break;
    }
    if (ErrorPending()) ShowError();
    active->MarkModified();
    RootView()->Rebuild(0, 0);
    SetCurrentPage(previous);
}
