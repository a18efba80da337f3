// The spool window: its view, button bar and commands.
#include "ui/spool/spool_window.h"

#include <cctype>

#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "output/commands/output_commands.h"
#include "output/spool/spool_name_dialog_records.h"
#include "output/spool/spool_object.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/button_bar.h"
#include "ui/kit/device_metrics.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shell_settings.h"
#include "ui/kit/shell_utilities.h"
#include "ui/kit/sub_window.h"
#include "ui/print/print_dialog.h"
#include "ui/print/print_settings.h"
#include "ui/spool/spool_dialogs.h"
#include "ui/spool/spool_geometry.h"
#include "ui/spool/spool_tree.h"
#include "ui/spool/spool_view.h"

namespace {

// A null b counts as an empty string. The casts to unsigned char are needed because toupper is
// undefined for negative char values.
bool EqualsNoCase(const std::string& a, const char* b) {
    const std::string other = b ? b : "";
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

// The string entry of the spool bar's captions.
constexpr int kSpoolBarCaptions = 877;

// A measured width of zero or less falls back to 7 pixels a character, so with a scroll bar 17
// wide the window opens at 17 + 83 * 7 = 598.
int OpeningWidth() {
    int lineHeight = 0, width = 0;
    MeasureFontMetrics(SettingTableFont(), &lineHeight, &width, nullptr, nullptr);
    return ScreenMetrics().Metric(SystemMetric::kVerticalScrollWidth) + 83 * (width > 0 ? width : 7);
}

// The maker registered for spool objects; an object that is not a spool view, or a null one, still
// gets a plain object window.
TNOBWindow* MakeSpoolWindow(nobject* object, workbook* book) {
    auto* spool = dynamic_cast<SpoolViewObject*>(object);
    if (!spool) return new TNOBWindow(object, book, 0);
    return new SpoolWindow(spool, book);
}

// The naming dialogs over a copy of the names, which OK writes back.
int AskMemberName(const char* templateName, SpoolMemberNameRecord& record) {
    // The dialog edits these copies, so any answer other than OK leaves the record as it was.
    std::string editedName = record.name, editedDisplay = record.displayName;
    auto* dialog = new SpoolNameDialog(templateName, &editedName, &editedDisplay, record.prompt, nullptr);
    if (RunModalDialog(dialog, 1) != kIdOk) return kDialogCancel;
    record.name = editedName;
    record.displayName = editedDisplay;
    return kDialogOk;
}

}  // namespace

const std::vector<SpoolBarButton>& SpoolButtonBar() {
    // The order here is the order on the bar. An entry with id 0 stands for a gap and is
    // translated in SpoolWindowBar.
    static const std::vector<SpoolBarButton> buttons = {
        {471, "View"},    {1236, "Proc"},        {274, "Object"},       {486, "Properties"},     {0, ""},
        {229, "Print"},   {472, "Name"},         {418, "Freeze"},       {0, ""},                 {9001, "TransformXXXx"},
        {0, ""},          {301, "Tree+/-"},      {298, "Borders+/-"},   {299, "Names+/-"},       {300, "Comments+/-"},
        {6659, "DisplayName+/-"}};
    return buttons;
}

ButtonBar* SpoolWindowBar() {
    // The bar's items from the list above (a gap is the bar's gap id), its
    // captions from the shell's string entry of spool bars.
    static ButtonBar bar = [] {
        // The array is handed over without a count and ends with a 0, so a gap may not keep its id
        // of 0; it would read as the end of the list.
        std::vector<int> items;
        for (const SpoolBarButton& button : SpoolButtonBar()) items.push_back(button.id ? button.id : kBarGap);
        items.push_back(0);
        return ButtonBar(items.data(), kSpoolBarCaptions);
    }();
    // One static bar serves all spool windows and is built on the first call.
    return &bar;
}

SpoolWindow::SpoolWindow(SpoolViewObject* spool, workbook* book)
    : TNOBWindow(spool, book, OpeningWidth(), SpoolWindowBar()), spool_(spool) {}

// The kind tells which control is the combo, and the cast relies on it. Callers must expect null.
BarCombo* SpoolWindow::ZoomBox() const {
    for (const std::unique_ptr<BarControl>& control : BarControls())
        if (control->kind == BarControl::kZoomCombo) return static_cast<BarCombo*>(control.get());
    return nullptr;
}

void SpoolWindow::UpdateZoomBox() {
    BarCombo* box = ZoomBox();
    if (!box) return;
    box->enabled = ZoomBoxEnabled();
    box->Fill();
}

SpoolWindow::~SpoolWindow() { ClosePane(); }

// Null when there is no pane or the pane is of another type, so callers test the result before
// use.
SpoolSubWin* SpoolWindow::View() const { return dynamic_cast<SpoolSubWin*>(Pane()); }

TSubWindow* SpoolWindow::ShowViewCode(int, int) {
    // A pane that declines to close stays in place and is returned, and no new view is made.
    if (Pane() && !PaneCanClose(Pane())) return Pane();
    ClosePane();
    auto* view = new SpoolSubWin(this, spool_, spool_->GetSavedScrollX(), spool_->GetSavedScrollY());
    // The view is not yet the window's pane here, so on failure it is deleted by hand. The old
    // pane is already closed by then.
    if (!CreatePaneWindow(view, this)) {
        delete view;
        return nullptr;
    }
    SetPane(view);
    // The zoom box works on the window's pane: a new view needs new boxes.
    RebuildButtonBar();
    // The rebuild comes after SetPane, when View() already finds the new view, and restores the
    // saved scroll position.
    view->Rebuild(spool_->GetSavedScrollX(), spool_->GetSavedScrollY());
    MarkUpdated();
    return view;
}

// Only makes the pane; unlike ShowViewCode it neither creates the pane's window nor sets it as
// this window's pane.
TSubWindow* SpoolWindow::MakeViewPane(viewObject* view) {
    if (view != static_cast<viewObject*>(spool_)) return TNOBWindow::MakeViewPane(view);
    return new SpoolSubWin(this, spool_, spool_->GetSavedScrollX(), spool_->GetSavedScrollY());
}

void SpoolWindow::RebuildPane(int scrollX, int scrollY) {
    if (SpoolSubWin* view = View()) view->Rebuild(scrollX, scrollY);
}

bool SpoolWindow::ZoomBoxEnabled() const { return !spool_->GetEditMode(); }

// SpoolSubWin::Wheel also asks this to decide whether to scroll itself or pass the wheel on. While
// editing, the answer comes from the view and may be another pane.
TSubWindow* SpoolWindow::GetCurrentPane() {
    SpoolSubWin* view = View();
    if (!view) return Pane();
    if (spool_->GetEditMode()) return view->GetCurrentMemberWindow();
    return view;
}

void SpoolWindow::PaintEditBand(Canvas& canvas) {
    if (SpoolSubWin* view = View()) view->PaintEditBand(canvas, Placement().Width(), true);
}

// Flips one display flag. The cached sizes and the layout were worked out with the old flag, so
// both are dropped before the view is rebuilt, and the view returns to the top because the old
// scroll position no longer fits the new heights.
void SpoolWindow::ToggleFlag(unsigned flag, SpoolViewObject* spool) {
    spool->SetFlags(spool->GetFlags() ^ flag);
    spool->InvalidateSizes();
    spool->ResetLayout();
    spool->MarkModified();
    RebuildPane(0, 0);
}

// The tree flag is kept on the root spool, whichever nested spool is active.
void SpoolWindow::ToggleTree() {
    SpoolViewObject* root = spool_->GetRootSpool();
    if (root->GetFlags() & kSpoolTree) {
        root->SetFlags(root->GetFlags() & ~kSpoolTree);
        // The current item is cleared along with the tree, before the rebuild.
        if (SpoolSubWin* view = View()) view->SetCurrentItem(nullptr);
    } else {
        // The limit is checked only when the tree is being turned on; above it the flag stays off
        // and the view is not rebuilt.
        if (root->CountLeafMembers() > kSpoolTreeMemberLimit) {
            ShowMsgDialog("MSG_EXCLAMATION",
                          "This spool object contains more than 65,000 objects and therefore the tree view will not be "
                          "shown.",
                          1, 0);
            return;
        }
        root->SetFlags(root->GetFlags() | kSpoolTree);
    }
    // Unlike ToggleFlag, this keeps the current scroll position.
    SpoolSubWin* view = View();
    RebuildPane(view ? view->ScrollX() : 0, view ? view->ScrollY() : 0);
}

void SpoolWindow::ToggleDisplayNames() {
    BusyCursorScope busy;
    SpoolViewObject* shown = spool_->GetActiveSpool();
    // The new state is the opposite of what the active spool shows, but it is set through the
    // root. No rebuild follows: the panes are placed again and the tree's texts renewed.
    const bool on = !(shown->GetFlags() & kSpoolDisplayNames);
    spool_->GetRootSpool()->SetDisplayNamesFlag(on);
    if (SpoolSubWin* view = View()) {
        view->PlaceMemberPanes();
        if (TreeSubWindow* tree = view->Tree()) tree->RenewTexts();
    }
}

// Leaves one level of editing at a time. With a member open inside a nested spool, the first call
// ends the inner edit; while the outer spool is still in edit mode the view is not rebuilt. Once
// that ends too, the view comes back at its saved scroll position.
void SpoolWindow::CloseEdit() {
    SpoolViewObject* edit = spool_->GetEditSpool();
    edit->SetEditMode(false);
    if (!spool_->GetEditMode()) RebuildPane(spool_->GetSavedScrollX(), spool_->GetSavedScrollY());
}

void SpoolWindow::Store() {
    const NobWindowObjectAccess& access = CurrentNobWindowObjectAccess();
    // Storing is a hook that may be unset, in which case the command does nothing.
    if (access.StoreInDatabase) access.StoreInDatabase(spool_->GetStoredObject());
}

void SpoolWindow::PrintWholeSpool() {
    SpoolSubWin* view = View();
    if (!view || spool_->GetMemberCount() == 0) return;  // nothing to print, nothing to ask
    // A running program prints without the dialog and leaves the redirection as it is.
    if (!IsProgramRunning()) {
        // Printed views that go to a spool of this name would land in the
        // spool being printed: that redirection ends first.
        OutputRedirection& redirection = GetOutputRedirection();
        // Object names are compared without regard to case, so output redirected to "Report"
        // matches a spool named REPORT.
        if (redirection.active && redirection.kind == kRedirectSpool &&
            EqualsNoCase(redirection.spoolName, spool_->GetNameChars())) {
            redirection.active = 0;
            redirection.off = 1;
        }
        if (ShowPrintDialog(this, "PRINTOPT_SPOOL", false, false) != kIdOk) return;
        // Reached only after OK, so a cancelled dialog applies no options and prints nothing.
        ApplySpoolPrintOptions();
    }
    // An empty print target is passed as null.
    spool_->Print(view->PrintTarget().empty() ? nullptr : view->PrintTarget().c_str(), 0);
    if (ErrorPending()) ShowError();
}

// Returns true for an id it recognises, even if the command was refused with an error or had
// nothing to act on. Without a view every id is left to the caller.
bool SpoolWindow::OnCommand(int id) {
    SpoolSubWin* view = View();
    if (!view) return false;
    SpoolViewObject* active = spool_->GetActiveSpool();
    if (id >= kSpoolMenuFirst && id <= kSpoolMenuLast) {
        // Menu items are passed on as offsets from the first id, so 1212 becomes code 2.
        view->RunMenuCode(id - kSpoolMenuFirst);
        return true;
    }
    // Hiding and showing a nested spool's members by kind is the tree's
    // (it knows which spool was chosen, in the tree or in the view); without
    // a tree the items do nothing.
    if (id >= 6651 && id <= 6658) {
        if (TreeSubWindow* tree = view->Tree()) tree->RunCommand(id);
        return true;
    }
    switch (id) {
        case kSpoolCommandProperties: {
            SpoolViewObject* edit = spool_->GetEditSpool();
            // Refused while a member itself is open, but allowed when the edit spool is showing a
            // nested spool's members.
            if (edit->GetEditMode() && !edit->GetEditedChild()) {
                SetError(kErrorSpoolSettingsWhileEditing);
                ShowError();
                return true;
            }
            view->SpoolProperties();
            return true;
        }
        case kSpoolCommandBorders:
            // Borders belong to the root spool, in keeping with PaintMember, which draws them in
            // the root view only. Names and comments below act on whichever spool is active.
            if (active != spool_->GetRootSpool()) {
                SetError(kErrorSpoolBordersNested);
                ShowError();
                return true;
            }
            ToggleFlag(kSpoolBorders, active);
            return true;
        case kSpoolCommandNames: ToggleFlag(kSpoolNames, active); return true;
        case kSpoolCommandComments: ToggleFlag(kSpoolComments, active); return true;
        case kSpoolCommandTree: ToggleTree(); return true;
        case kSpoolCommandDisplayNames: ToggleDisplayNames(); return true;
        case kSpoolCommandPrintMember: view->PrintCurrent(); return true;
        case kSpoolCommandEdit: view->EditCurrent(); return true;
        case kSpoolCommandClose: CloseEdit(); return true;
        case kSpoolCommandName: view->RenameCurrent(); return true;
        case kSpoolCommandComment: view->CommentCurrent(); return true;
        case kSpoolCommandMemberProperties: view->PropertiesOfCurrent(); return true;
        case kSpoolCommandResetSize: view->ResetSizeCurrent(); return true;
        case kSpoolCommandPrint: PrintWholeSpool(); return true;
        default: return false;
    }
}

void RegisterSpoolWindowServices() {
    RegisterObjectWindowMaker(kTypeSpool, MakeSpoolWindow);
    // Both dialogs share one runner and one record type; the template name passed to AskMemberName
    // tells them apart.
    RegisterDialogRunner("SPOOL_NAME", NamedRunner<SpoolMemberNameRecord, AskMemberName>);
    RegisterDialogRunner("SPOOL_DUPLICATENAME", NamedRunner<SpoolMemberNameRecord, AskMemberName>);
}
