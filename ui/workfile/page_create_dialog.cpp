// The workfile creation dialog (its template is
// templates/page_create_dialog.dlg).
#include "ui/workfile/page_create_dialog.h"

#include <string>
#include <vector>

#include "ui/kit/dialog_runners.h"

namespace {

// Each id has to match the control's number in the dialog template. Controls that are only shown
// or hidden stay as bare numbers in the tables below.
constexpr int kTypeCombo = 6001;
constexpr int kFrequencyCombo = 6029;
constexpr int kStartEdit = 6031;
constexpr int kEndEdit = 6033;
constexpr int kCountEdit = 6037;
constexpr int kSectionsEdit = 6040;
constexpr int kWorkfileNameEdit = 1269;
constexpr int kPageNameEdit = 1268;
constexpr int kDateFieldLength = 15;
constexpr int kWorkfileNameLength = 255;
constexpr int kPageNameLength = 31;

// The controls each kind shows: undated, dated regular, balanced panel.
const std::vector<int> kUndatedControls = {6039, 6038, kCountEdit};
const std::vector<int> kDatedControls = {6034, 6028, kFrequencyCombo, 6030, kStartEdit, 6032, kEndEdit};
const std::vector<int> kPanelControls = {6042, 6028, kFrequencyCombo, 6030, kStartEdit,
                                         6032, kEndEdit, 6041, kSectionsEdit};

// The kind is the row picked in kTypeCombo: 0 is undated, 2 is the balanced panel. Any other
// value, even one outside the list, gets the dated controls.
const std::vector<int>& ControlsOfKind(int kind) {
    return kind == 0 ? kUndatedControls : (kind == 2 ? kPanelControls : kDatedControls);
}

// Moves one text between control and field. The length is applied in both directions, so a
// 40-character page name becomes 31 characters whether it comes from the record or from the edit.
void Exchange(TDialog& dialog, bool save, int id, std::string& field, int length) {
    if (save) {
        field = dialog.ControlText(id).substr(0, static_cast<size_t>(length));
    } else {
        dialog.SetControlTextLimit(id, length);
        dialog.SetControlText(id, field.substr(0, static_cast<size_t>(length)));
    }
}

int RunCreationDialog(PageCreationRecord& record) {
    // Every result other than kIdOk reaches the caller as kDialogCancel.
    return RunModalDialog(new WFCreateDialog(nullptr, &record), 1) == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

WFCreateDialog::WFCreateDialog(TBaseWindow* owner, PageCreationRecord* record)
    : TDialog(owner, "WF_STRUCT_CREATE"), record_(record) {}

int WFCreateDialog::OnInitDialog() {
    // The row order gives record_->kind its meaning, so a row moved or inserted here also needs
    // ControlsOfKind changed.
    SetControlItems(kTypeCombo, {"Unstructured / Undated", "Dated - regular frequency", "Balanced Panel"});
    SetControlValue(kTypeCombo, record_->kind);
    SetControlItems(kFrequencyCombo, {"Annual", "Semi-annual", "Quarterly", "Monthly", "Weekly",
                                      "Daily - 5 day week", "Daily - 7 day week", "Integer date"});
    SetControlValue(kFrequencyCombo, record_->frequencyIndex);
    // A page of an existing workfile keeps that workfile's name.
    if (record_->pageMode) EnableControl(kWorkfileNameEdit, 0);
    TDialog::OnInitDialog();
    Layout();
    return 1;
}

// The two combos are absent because OnControlChanged writes kind and frequencyIndex into the
// record as soon as a row is picked.
bool WFCreateDialog::DoDataExchange(bool save) {
    Exchange(*this, save, kStartEdit, record_->start, kDateFieldLength);
    Exchange(*this, save, kEndEdit, record_->end, kDateFieldLength);
    Exchange(*this, save, kSectionsEdit, record_->crossSections, kDateFieldLength);
    Exchange(*this, save, kCountEdit, record_->count, kDateFieldLength);
    Exchange(*this, save, kWorkfileNameEdit, record_->workfileName, kWorkfileNameLength);
    Exchange(*this, save, kPageNameEdit, record_->pageName, kPageNameLength);
    return true;
}

void WFCreateDialog::OnControlChanged(const DialogControl& control) {
    // A negative value means no row is selected and must not reach the record. An unchanged kind
    // is skipped, as the right controls are already showing.
    if (control.id == kTypeCombo && control.value >= 0 && control.value != record_->kind) {
        record_->kind = control.value;
        Layout();
    } else if (control.id == kFrequencyCombo && control.value >= 0) {
        record_->frequencyIndex = control.value;
    }
}

void WFCreateDialog::Layout() {
    // Everything is hidden before anything is shown because the groups share controls: kStartEdit
    // belongs to both the dated and the panel group, so hiding the other groups last would remove
    // it again.
    for (const std::vector<int>* group : {&kUndatedControls, &kDatedControls, &kPanelControls})
        for (int id : *group) ShowControl(id, kShowHide);
    for (int id : ControlsOfKind(record_->kind)) ShowControl(id, kShowShow);
}

void RegisterPageCreationDialogWithTheKit() {
    RegisterDialogRunner("WF_STRUCT_CREATE", TypedRunner<PageCreationRecord, RunCreationDialog>);
}
