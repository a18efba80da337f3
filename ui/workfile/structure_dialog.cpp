// The workfile structure dialog (its template is
// templates/structure_dialog.dlg).
#include "ui/workfile/structure_dialog.h"

#include <cctype>
#include <string>
#include <vector>

#include "ui/kit/dialog_runners.h"

namespace {

constexpr int kTypeCombo = 6001;
constexpr int kFrequencyCombo = 6029;
constexpr int kDateFrequencyCombo = 6035;
constexpr int kStartEdit = 6031, kEndEdit = 6033;
constexpr int kIdStartEdit = 6015, kIdEndEdit = 6016;
constexpr int kDateSeriesEdit = 6006, kPanelDateEdit = 6046, kCrossEdit = 6008, kIdEdit = 6009;
constexpr int kCountEdit = 6037;
constexpr int kBetween = 6017, kStarts = 6018, kEnds = 6019;
constexpr int kUndatedBetween = 6020, kUndatedStarts = 6021, kUndatedEnds = 6022;
constexpr int kRegularGaps = 6023, kInsertGaps = 6025;
constexpr int kDateLength = 16, kSeriesLength = 128;

// Indexed by data_->type, so the six rows must follow the order of the items in kTypeCombo.
// Several controls occur in more than one row, for example kIdStartEdit in rows 2 and 3.
const std::vector<int> kTypeControls[] = {
    {6039, 6038, kCountEdit},
    {6034, 6028, kFrequencyCombo, 6030, kStartEdit, 6032, kEndEdit},
    {6004, 6005, kDateSeriesEdit, 6012, 6013, kIdStartEdit, 6014, kIdEndEdit, kInsertGaps, 6026, 6036,
     kDateFrequencyCombo},
    {6002, 6045, kPanelDateEdit, 6007, kCrossEdit, 6010, 6013, 6014, kIdStartEdit, kIdEndEdit, kBetween, kStarts,
     kEnds, kRegularGaps, 6027, 6036, kDateFrequencyCombo},
    {6003, kIdEdit},
    {6003, kIdEdit, 6011, kUndatedBetween, kUndatedStarts, kUndatedEnds},
};

// A position in this list is the stored frequencyIndex. The date-series combo puts "Auto detect"
// in front, so Quarterly is 2 in kFrequencyCombo but 3 in kDateFrequencyCombo.
const std::vector<std::string> kFrequencies = {"Annual",  "Semi-annual",        "Quarterly",          "Monthly",
                                               "Weekly",  "Daily - 5 day week", "Daily - 7 day week", "Integer date"};

void Exchange(TDialog& dialog, bool save, int id, std::string& field, int length) {
    if (save) {
        field = dialog.ControlText(id).substr(0, static_cast<size_t>(length));
    } else {
        dialog.SetControlTextLimit(id, length);
        dialog.SetControlText(id, field.substr(0, static_cast<size_t>(length)));
    }
}

// Any nonzero control value is stored as 1, so the fields hold only 0 or 1 after saving.
void ExchangeCheckBox(TDialog& dialog, bool save, int id, int& field) {
    if (save) field = dialog.Control(id).value != 0 ? 1 : 0;
    else dialog.SetControlValue(id, field);
}

// Whether a bound text counts from a cross-section's own first or last
// observation: "@FIRST" or "@LAST" without "ALL".
bool IsRelativeBound(std::string text) {
    // Only the first 15 characters count, and case does not matter. "@first+2" is relative, while
    // "@firstall" and a plain date such as "1990" are not.
    text = text.substr(0, 15);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool first = text.find("@FIRST") != std::string::npos && text.find("@FIRSTALL") == std::string::npos;
    const bool last = text.find("@LAST") != std::string::npos && text.find("@LASTALL") == std::string::npos;
    return first || last;
}

int RunStructureDialog(WFStructDialogData& data) {
    return RunModalDialog(new WFStructDialog(nullptr, &data), 1) == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

WFStructDialog::WFStructDialog(TBaseWindow* owner, WFStructDialogData* data)
    : TDialog(owner, "WF_STRUCT_COMB"), data_(data) {}

int WFStructDialog::OnInitDialog() {
    SetControlItems(kTypeCombo, {"Unstructured / Undated", "Dated - regular frequency",
                                 "Dated - specified by date series", "Dated Panel", "Undated with ID series",
                                 "Undated Panel"});
    SetControlValue(kTypeCombo, data_->type);
    SetControlItems(kFrequencyCombo, kFrequencies);
    SetControlValue(kFrequencyCombo, data_->frequencyIndex);
    std::vector<std::string> dateFrequencies = {"Auto detect"};
    dateFrequencies.insert(dateFrequencies.end(), kFrequencies.begin(), kFrequencies.end());
    SetControlItems(kDateFrequencyCombo, dateFrequencies);
    SetControlValue(kDateFrequencyCombo, data_->dateFrequencyIndex);
    TDialog::OnInitDialog();
    // Layout and the captions read control values, so they come after the base class has
    // initialised the dialog.
    Layout();
    UpdateBoundCaptions();
    return 1;
}

// The three combos are not exchanged here because OnControlChanged writes their rows into data_ as
// they change.
bool WFStructDialog::DoDataExchange(bool save) {
    ExchangeCheckBox(*this, save, kBetween, data_->balanceBetween);
    ExchangeCheckBox(*this, save, kStarts, data_->balanceStarts);
    ExchangeCheckBox(*this, save, kEnds, data_->balanceEnds);
    ExchangeCheckBox(*this, save, kUndatedBetween, data_->undatedBalanceBetween);
    ExchangeCheckBox(*this, save, kUndatedStarts, data_->undatedBalanceStarts);
    ExchangeCheckBox(*this, save, kUndatedEnds, data_->undatedBalanceEnds);
    ExchangeCheckBox(*this, save, kInsertGaps, data_->insertGaps);
    ExchangeCheckBox(*this, save, kRegularGaps, data_->insertRegularGaps);
    Exchange(*this, save, kStartEdit, data_->startDate, kDateLength);
    Exchange(*this, save, kEndEdit, data_->endDate, kDateLength);
    Exchange(*this, save, kIdStartEdit, data_->idStart, kDateLength);
    Exchange(*this, save, kIdEndEdit, data_->idEnd, kDateLength);
    Exchange(*this, save, kCrossEdit, data_->crossSeries, kSeriesLength);
    Exchange(*this, save, kIdEdit, data_->idSeries, kSeriesLength);
    Exchange(*this, save, kDateSeriesEdit, data_->dateSeries, kSeriesLength);
    Exchange(*this, save, kPanelDateEdit, data_->panelDateSeries, kSeriesLength);
    Exchange(*this, save, kCountEdit, data_->observations, kDateLength);
    // Layout reads the kRegularGaps check box, so it has to run after the exchanges have loaded
    // it. Saving changes no control visibility and skips it.
    if (!save) Layout();
    UpdateBoundCaptions();
    return true;
}

void WFStructDialog::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
    case kTypeCombo: {
        if (control.value < 0) return;
        // The comparison must come before the assignment, or the type would always seem unchanged
        // and the controls would not be laid out again.
        const bool changed = control.value != data_->type;
        data_->type = control.value;
        if (data_->type == 1) {
            // Clearing the index makes the selection look new, so OnFrequencyChanged does not
            // return early and refills the dates even if the same frequency is still selected.
            // With no row selected, both are -1 and the edits stay as they are.
            data_->frequencyIndex = -1;
            OnFrequencyChanged(Control(kFrequencyCombo).value);
        }
        if (changed) Layout();
        break;
    }
    case kFrequencyCombo: OnFrequencyChanged(control.value); break;
    case kDateFrequencyCombo: data_->dateFrequencyIndex = control.value; break;
    case kIdStartEdit:
    case kIdEndEdit: UpdateBoundCaptions(); break;
    // Layout also ties kBetween to this check box, so it runs again although the type is the same.
    case kRegularGaps: Layout(); break;
    default: break;
    }
}

void WFStructDialog::OnFrequencyChanged(int selection) {
    const int previous = data_->frequencyIndex;
    data_->frequencyIndex = selection;
    if (selection == previous) return;
    // Back on the page's own frequency the page's own dates return; any
    // other frequency needs a new start.
    if (selection == data_->initialFrequencyIndex && data_->initialType == 1) {
        SetControlText(kStartEdit, data_->startDate);
        SetControlText(kEndEdit, data_->endDate);
    } else {
        SetControlText(kStartEdit, "");
        SetControlText(kEndEdit, "@last");
    }
}

void WFStructDialog::Layout() {
    // All groups are hidden first because they share controls; hiding a group after showing the
    // chosen one could take away a control it needs.
    for (const std::vector<int>& group : kTypeControls)
        for (int id : group) ShowControl(id, kShowHide);
    // A type outside 0 to 5 would index past the table, so it is laid out as type 0. data_->type
    // itself is not corrected.
    const int type = data_->type >= 0 && data_->type <= 5 ? data_->type : 0;
    for (int id : kTypeControls[type]) ShowControl(id, kShowShow);
    // Inserting regular gaps forces kBetween on and locks it, so saving stores balanceBetween as
    // 1. Unchecking only unlocks it; the check mark stays until the user removes it.
    if (Control(kRegularGaps).value) {
        SetControlValue(kBetween, 1);
        EnableControl(kBetween, 0);
    } else {
        EnableControl(kBetween, 1);
    }
}

void WFStructDialog::UpdateBoundCaptions() {
    // The caption follows the text in the edit, not data_, so it is right while the user types.
    // "@FIRST" gives "Balance starts", and "@FIRSTALL" or a date gives "Pad obs to start date".
    SetControlText(kStarts, IsRelativeBound(ControlText(kIdStartEdit)) ? "Balance starts" : "Pad obs to start date");
    SetControlText(kEnds, IsRelativeBound(ControlText(kIdEndEdit)) ? "Balance ends" : "Pad obs to end date");
}

void RegisterStructureDialogWithTheKit() {
    // The runner is registered under the same name as the dialog template, and its record type
    // must be the one RunStructureDialog takes.
    RegisterDialogRunner("WF_STRUCT_COMB", TypedRunner<WFStructDialogData, RunStructureDialog>);
}
