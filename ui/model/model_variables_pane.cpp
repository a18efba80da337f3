// The variables view's pane of a model and its two dialogs.
#include "ui/model/model_variables_pane.h"

#include <string>
#include <vector>

#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "ui/kit/dialog.h"
#include "ui/kit/message_box.h"
#include "ui/kit/nob_window.h"
#include "ui/kit/window_registry.h"
#include "ui/model/model_equation_pane.h"
#include "ui/kit/frame_menus.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr size_t kDescriptionCapacity = 256;

// A text's position is the value stored for a sort key, so reordering the list changes the meaning
// of words already held by models. A fifth text would also need the bound of 4 in
// SortDialog::OnControlChanged raised.
const std::vector<std::string>& SortKeyTexts() {
    static const std::vector<std::string> texts = {"Series name", "Type (endog,exog,add)", "Equation number",
                                                   "Override status"};
    return texts;
}

struct SortChoice {
    // Three sort keys packed four bits each, the first key lowest. 16 is 0x010: first key 0
    // (series name), second key 1 (type), third key 0 (series name).
    int sortWord = 16;
    std::string filter = "*";
};

// Each change is written through choice_ at once, so DoDataExchange has nothing to transfer. The
// model itself is written only by RunModelSortDialog, after the dialog has been accepted.
class SortDialog : public TDialog {
public:
    explicit SortDialog(SortChoice* choice) : TDialog(nullptr, "Mod_SortOrder"), choice_(choice) {}
    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        const int combos[3] = {kSortFirstCombo, kSortSecondCombo, kSortThirdCombo};
        for (int k = 0; k < 3; ++k) {
            SetControlItems(combos[k], SortKeyTexts());
            // Shifting by 4 * k brings key k to the low bits. For 16 the combos show 0, 1 and 0.
            SetControlValue(combos[k], (choice_->sortWord >> (4 * k)) & 15);
        }
        // The third key is displayed but can't be picked, so bits 8 to 11 normally keep the value
        // they came with.
        EnableControl(kSortThirdCombo, 0);
        SetControlTextLimit(kSortFilterEdit, 30);
        SetControlText(kSortFilterEdit, choice_->filter);
        return result;
    }
    bool DoDataExchange(bool) override { return true; }
    void OnControlChanged(const DialogControl& control) override {
        const int combos[3] = {kSortFirstCombo, kSortSecondCombo, kSortThirdCombo};
        // The key's four bits are cleared before the new value goes in, which leaves the other
        // keys alone. From 16, choosing 2 in the first combo gives 18, then 3 in the second gives
        // 2 + 48 = 50. Values outside 0 to 3, such as -1 for no selection, are ignored.
        for (int k = 0; k < 3; ++k)
            if (control.id == combos[k] && control.value >= 0 && control.value < 4)
                choice_->sortWord = (choice_->sortWord & ~(15 << (4 * k))) | (control.value << (4 * k));
        if (control.id == kSortFilterEdit) choice_->filter = control.text.substr(0, 30);
    }

private:
    SortChoice* choice_;
};

struct DependsChoice {
    Model* model = nullptr;
    // 0 shows all variables, 1 follows the dependencies down from the reference, 2 up. Mode 1 is
    // accepted only while the reference is endogenous.
    int mode = 0;
    std::string reference;
};

// The three mode buttons both choose and confirm: pressing one stores its mode and closes the
// dialog with OK. Changing the reference combo only updates the choice and the buttons.
class DependsDialog : public TDialog {
public:
    explicit DependsDialog(DependsChoice* choice) : TDialog(nullptr, "MOD_SER_DEP"), choice_(choice) {}
    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        std::vector<std::string> names;
        int selected = 0;
        // Names are added in the order of the model's variables, so a combo position is also an
        // index into that vector. OnControlChanged depends on this to get from the position back
        // to the variable.
        for (size_t i = 0; i < choice_->model->variables.size(); ++i) {
            names.push_back(choice_->model->variables[i]->name);
            if (EqualsNoCase(names.back(), choice_->reference)) selected = static_cast<int>(i);
        }
        SetControlItems(kDependsReferenceCombo, names);
        SetControlValue(kDependsReferenceCombo, selected);
        Refill();
        return result;
    }
    bool DoDataExchange(bool) override { return true; }
    void OnControlChanged(const DialogControl& control) override {
        if (control.id != kDependsReferenceCombo) return;
        const auto& variables = choice_->model->variables;
        if (control.value < 0 || static_cast<size_t>(control.value) >= variables.size()) return;
        choice_->reference = variables[static_cast<size_t>(control.value)]->name;
        // A new reference that isn't endogenous can't keep mode 1, so the mode falls back to 0
        // before Refill shows the buttons.
        if (choice_->mode == 1 && !Endogenous()) choice_->mode = 0;
        Refill();
    }
    bool OnCommand(int id) override {
        const int mode = id == kDependsAllButton ? 0 : id == kDependsDownButton ? 1 : id == kDependsUpButton ? 2 : -1;
        // Ids other than the three buttons, such as OK and Cancel, go to the base class.
        if (mode < 0) return TDialog::OnCommand(id);
        // Returning true uses up the command without closing the dialog or changing the mode.
        if (mode == 1 && !Endogenous()) return true;
        choice_->mode = mode;
        EndDialog(kIdOk);
        return true;
    }

private:
    // The name is looked up afresh on each call because the reference can change while the dialog
    // is open. A name that isn't found counts as not endogenous.
    bool Endogenous() const {
        const ModSeries* reference = choice_->model->FindVariable(UpperAscii(choice_->reference));
        return reference && reference->kind == kModEndogenous;
    }
    void Refill() {
        EnableControl(kDependsDownButton, Endogenous() ? 1 : 0);
        // The button of the current mode is shown pressed.
        SetControlValue(kDependsAllButton, choice_->mode == 0 ? 1 : 0);
        SetControlValue(kDependsDownButton, choice_->mode == 1 ? 1 : 0);
        SetControlValue(kDependsUpButton, choice_->mode == 2 ? 1 : 0);
    }
    DependsChoice* choice_;
};

}  // namespace

int RunModelSortDialog(Model& model) {
    SortChoice choice{model.variableSortWord, model.variableFilter};
    // Leaving here on anything but OK keeps the model's settings as they were, since the dialog
    // worked on a local choice.
    if (!RunDialogOnCopy(choice, [](SortChoice* edited) { return new SortDialog(edited); })) return 0;
    model.variableSortWord = choice.sortWord;
    std::string filter;
    // Drops blanks and control characters: " a b* " becomes "ab*", and a filter of blanks alone
    // ends as "*". The cast matters where char is signed, because bytes from 128 up would compare
    // as negative and be dropped too.
    for (char c : choice.filter)
        if (static_cast<unsigned char>(c) > ' ') filter += c;
    model.variableFilter = filter.empty() ? "*" : filter;
    return 1;
}

int RunModelDependencyDialog(Model& model, ModSeries* reference) {
    // Without this return, front() below would be called on an empty vector.
    if (model.variables.empty()) return 0;
    if (!reference) reference = model.FindVariable(UpperAscii(model.variableReference));
    if (!reference) reference = model.variables.front().get();
    DependsChoice choice{&model, model.variableDependencyMode, reference->name};
    if (!RunDialogOnCopy(choice, [](DependsChoice* edited) { return new DependsDialog(edited); })) return 0;
    model.variableDependencyMode = choice.mode;
    model.variableReference = choice.reference;
    return 1;
}

TModSerWindow::TModSerWindow(TBaseWindow* owner, Model* model, viewObject* view, const DeviceMetrics& metrics)
    : TListSubWindow(owner, view, metrics), model_(model) {
    SetLowerCaseNames(false);
    // The call in the constructor reaches this class's RefreshItems, and model_ is already set by
    // the initializer list.
    RefreshItems();
}

// Builds shown_ and the list items in step, so that item i of the list is shown_[i];
// SelectedVariables maps selections back by that index. The pointers refer to variables the model
// owns, so the list has to be rebuilt after any command that may remove some.
void TModSerWindow::RefreshItems() {
    std::vector<ListEntry> items;
    shown_.clear();
    if (model_) shown_ = model_->VariableDisplayList();
    for (const ModSeries* variable : shown_) {
        ListEntry item;
        variable->FormatListEntry(&item.name, &item.listCode, &item.description, kDescriptionCapacity);
        // Tracked endogenous blue, overridden exogenous red.
        if (variable->IsTracked()) item.colour = CanvasRgb(0, 0, 255);
        else if (variable->IsOverridden()) item.colour = CanvasRgb(255, 0, 0);
        items.push_back(std::move(item));
    }
    SetItems(std::move(items));
}

std::string TModSerWindow::HeaderFilter() const { return model_ ? model_->DescribeVariableFilter() : std::string(); }

std::string TModSerWindow::HeaderCounts() const {
    // The display list is computed again here instead of taken from shown_, so the counts follow
    // the model's present settings.
    return model_ ? Model::DescribeVariableCounts(model_->VariableDisplayList()) : std::string();
}

int TModSerWindow::ButtonsRight() const {
    // Both buttons take their width from the longer label, which keeps their right edges in line.
    const char* widest = "Dependencies";
    return metrics_.TextWidth(font_, widest, static_cast<int>(std::string(widest).size())) + 11;
}

int TModSerWindow::HeaderButtonAt(int x, int y) const {
    // Right and bottom edges are exclusive, and 0 means no button. DrawHeader splits the strip at
    // the same half height, so a change to one needs the same change in the other.
    if (x < 0 || x >= ButtonsRight() || y < 0 || y >= HeaderHeight()) return 0;
    return y < HeaderHeight() / 2 ? kModSerFilterSortButton : kModSerDependenciesButton;
}

void TModSerWindow::DrawHeader(Canvas& canvas) {
    const CanvasColour colour = CanvasRgb(0, 0, 0), face = CanvasRgb(192, 192, 192);
    const int right = ButtonsRight(), half = HeaderHeight() / 2;
    const UiRect clip = MakeRect(0, 0, ClientWidth(), HeaderHeight());
    // The two buttons, raised, then the text area beside them.
    for (const auto& [top, label] : {std::pair<int, const char*>{0, "Filter/Sort"}, {half, "Dependencies"}}) {
        const UiRect button = MakeRect(0, top, right, half);
        canvas.FillRect(button, face);
        canvas.FrameRect(button, colour, 1);
        const int width = metrics_.TextWidth(font_, label, static_cast<int>(std::string(label).size()));
        // Centres the label both ways: with a button 100 wide and text 60 wide it starts at x =
        // 20.
        canvas.Text((right - width) / 2, top + (half - LineHeight()) / 2, label, colour, button);
    }
    canvas.FrameRect(MakeRect(right + 2, 0, ClientWidth() - right - 2, HeaderHeight()), colour, 1);
    const std::string filter = HeaderFilter();
    canvas.Text(right + 9, 0, filter, colour, clip);
    // The active scenario at the right of the first line when it fits.
    const std::string scenario = model_ && model_->scenarios.active ? model_->scenarios.active->name : std::string();
    const int filterWidth = metrics_.TextWidth(font_, filter.c_str(), static_cast<int>(filter.size()));
    const int scenarioWidth = metrics_.TextWidth(font_, scenario.c_str(), static_cast<int>(scenario.size()));
    // The scenario name is left out unless more than 10 pixels stay free after the filter. With
    // right 90, filter 120 and scenario 60 wide, 229 must be less than the client width minus 66,
    // so the window must be wider than 295.
    if (!scenario.empty() && right + 9 + filterWidth + 10 < ClientWidth() - scenarioWidth - 6)
        canvas.Text(ClientWidth() - scenarioWidth - 6, 0, scenario, colour, clip);
    canvas.Text(right + 9, LineHeight() + 2, HeaderCounts(), colour, clip);
}

void TModSerWindow::ButtonDown(int x, int y, unsigned modifiers) {
    // HeaderButtonAt returns the button ids 2280 and 2284, not command indexes, so they are
    // translated here. Header clicks don't reach the base class.
    switch (HeaderButtonAt(x, y)) {
        case kModSerFilterSortButton: OnCommand(kModSerSort); return;
        case kModSerDependenciesButton: OnCommand(kModSerDependencies); return;
        default: TListSubWindow::ButtonDown(x, y, modifiers);
    }
}

void TModSerWindow::RightButtonDown(int x, int y, unsigned modifiers) {
    if (HitTest(x, y) < 0) {
        OnCommand(kModSerSort);
        return;
    }
    // The base class handles the click first, so the selection is settled before the menu is
    // requested; the menu's commands act on that selection.
    TListSubWindow::RightButtonDown(x, y, modifiers);
    Requests().menus.push_back(ContextMenuRequest{kModelVariablePopup, x, y});
}

void TModSerWindow::DoubleClick(int x, int y, unsigned modifiers) {
    if (HitTest(x, y) < 0) {
        // On a header button nothing more is done here, because ButtonDown runs the button's
        // dialog.
        if (!HeaderButtonAt(x, y)) OnCommand(kModSerSort);
        return;
    }
    TListSubWindow::DoubleClick(x, y, modifiers);
}

std::vector<ModSeries*> TModSerWindow::SelectedVariables() {
    std::vector<ModSeries*> chosen;
    // Indexes outside shown_ are skipped, so a selection that doesn't match the current list can't
    // read past its end.
    for (int index : SelectedIndexes())
        if (index >= 0 && static_cast<size_t>(index) < shown_.size()) chosen.push_back(shown_[static_cast<size_t>(index)]);
    return chosen;
}

// The item's index is ignored: the command opens the whole selection.
void TModSerWindow::OpenItem(int) { OnCommand(kModSerOpenSeries); }

// Runs one command, then shows a pending error and rebuilds the list. Cases that break go through
// that common ending; Copy returns early because it reports its own errors, and an unknown index
// returns with nothing done.
void TModSerWindow::OnCommand(int index) {
    if (!model_) return;
    const std::vector<ModSeries*> chosen = SelectedVariables();
    // Commands for a single variable use the first one selected, and null when nothing is
    // selected.
    ModSeries* first = chosen.empty() ? nullptr : chosen.front();
    switch (index) {
        case kModSerDependencies: RunModelDependencyDialog(*model_, first); break;
        case kModSerSort: RunModelSortDialog(*model_); break;
        case kModSerProperties:
            if (!first) break;
            // Exogenous variables have their own properties dialog. Endogenous variables and add
            // factors show those of their equation, with 1 or 2 telling which of them was asked
            // for; without an equation nothing opens.
            if (first->kind == kModExogenous) first->ShowExogenousProperties();
            else if ((first->kind == kModEndogenous || first->kind == kModAddFactor) && first->equation)
                model_->ShowEquationProperties(*first->equation, first->kind == kModEndogenous ? 1 : 2, nullptr);
            break;
        case kModSerMakeGroup:
        case kModSerMakeGraph:
        case kModSerOpenSeries: {
            const int purpose = index == kModSerMakeGroup ? kOutputPurposeGroup
                                : index == kModSerMakeGraph ? kOutputPurposeGraph : kOutputPurposeOpen;
            // A series of the page opens as itself; what the dialog made
            // opens untitled.
            if (nobject* made = model_->OutputDialog(purpose, chosen)) ShowObjectWindow(made, nullptr, made->HasName() ? 0 : 1);
            break;
        }
        case kModSerControl: model_->RunControlDialog(first); break;
        case kModSerCopy: Copy(); return;
        case kModSerOpenLink: OpenLink(); break;
        case kModSerStore: model_->StoreSeries(); break;
        // Pointers in chosen and first may be dangling after this. They aren't used again, and
        // RefreshItems below replaces shown_.
        case kModSerDelete: model_->DeleteSeries(); break;
        case kModSerFetch: model_->FetchSeries(); break;
        default: return;
    }
    // Clearing after showing keeps the same error from being reported again by the next command.
    if (ErrorPending()) {
        ShowError(nullptr);
        ClearError();
    }
    RefreshItems();
    Redraw();
    UpdateStaleWindows(0);
}

void TModSerWindow::Copy() {
    if (!model_) return;
    model_->SelectSeriesInWorkfile();
    ShowError(nullptr);
    ClearError();
}

void TModSerWindow::Paste() {
    if (!model_) return;
    PasteModelLinks(*model_, 32000);
    ShowError(nullptr);
    ClearError();
    // Pasted links can change the model's variables, so the list is rebuilt even if an error was
    // shown.
    RefreshItems();
    Redraw();
    UpdateStaleWindows(0);
}

// Opens what defines the first selected variable. An entry without a link name is edited as a text
// line; a linked entry opens the object it names on the current workfile page.
void TModSerWindow::OpenLink() {
    const std::vector<ModSeries*> chosen = SelectedVariables();
    if (chosen.empty()) return;
    ModSeries& variable = *chosen.front();
    if (!variable.equation) {
        // The error is only set here; OnCommand shows and clears it after the call.
        SetError(kErrorExogenousNoEquation);
        return;
    }
    ModNode* entry = variable.equation->owner;
    if (!entry) return;
    if (entry->linkName.empty()) {
        const int at = model_->EntryPosition(entry);
        LineEditRecord line;
        line.text = entry->text;
        // An entry with no position in the model never opens the dialog, and the line is replaced
        // only on OK.
        if (at >= 0 && RunDialog("Mod_SpecEdit", line) == kDialogOk) model_->EditLines(at, false, line.text);
        return;
    }
    // The first character of a link's text isn't part of the name, so ":eq1" looks up "EQ1". Text
    // of one character or less gives an empty name.
    const std::string name = UpperAscii(entry->text.size() > 1 ? entry->text.substr(1) : std::string());
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    nobject* found = page ? page->FindObject(name.c_str(), 0, true) : nullptr;
    if (found && !ErrorPending()) ShowObjectWindow(found, nullptr, 0);
}
