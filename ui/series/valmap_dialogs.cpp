// The dialogs of value maps.
#include "ui/series/valmap_dialogs.h"

#include <string>
#include <vector>

#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// The sort orders' radio buttons, in order of their codes.
const std::vector<int> kSortRadios = {6490, 6491, 6492};
constexpr int kSeriesNameEdit = 6481;
constexpr int kMapNameEdit = 6480;
constexpr int kAlphabeticalRadio = 6482;
constexpr int kAppearanceRadio = 6483;
// Names of 24 characters with the terminating NUL.
constexpr int kNameLength = 23;

// Radio buttons of one group: the one turned on turns the others off.
void KeepOneOn(TDialog& dialog, const std::vector<int>& group, const DialogControl& control) {
    // A button going off is ignored, so clearing the others below cannot set off a further round.
    if (control.kind != ControlKind::kRadioButton || control.value != 1) return;
    for (int id : group)
        if (id != control.id) dialog.SetControlValue(id, 0);
}

// Cuts the name to 23 characters in both directions, so it fits 24 with the NUL. A field of 30
// characters is shown, and saved again, as its first 23.
void Exchange(TDialog& dialog, bool save, int id, std::string& field) {
    if (save) {
        field = dialog.ControlText(id).substr(0, kNameLength);
    } else {
        dialog.SetControlTextLimit(id, kNameLength);
        dialog.SetControlText(id, field.substr(0, kNameLength));
    }
}

// The dialog gets the address of the record's own order and writes it only when DoDataExchange
// saves.
int RunSort(ValMapSortRecord& record) {
    return RunModalDialog(new ValMapSortDialog(nullptr, &record.order), 1) == kIdOk ? kDialogOk : kDialogCancel;
}

int RunAlphaToNum(MakeMapRequest& request) {
    return RunModalDialog(new AlphaToNumDialog(nullptr, &request), 1) == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

ValMapSortDialog::ValMapSortDialog(TBaseWindow* owner, int* order) : TDialog(owner, "VALMAP_SORT"), order_(order) {}

bool ValMapSortDialog::DoDataExchange(bool save) {
    const int count = static_cast<int>(kSortRadios.size());
    if (save) {
        // The position in kSortRadios is the order's code, so 6491 saves 1. With no button set the
        // order stays as it was.
        for (int k = 0; k < count; ++k)
            if (Control(kSortRadios[static_cast<size_t>(k)]).value) *order_ = k;
    } else {
        // An order outside the known codes, such as 5, is shown as the first one; the field itself
        // changes only on saving.
        const int chosen = *order_ >= 0 && *order_ < count ? *order_ : 0;
        for (int k = 0; k < count; ++k) SetControlValue(kSortRadios[static_cast<size_t>(k)], k == chosen ? 1 : 0);
    }
    return true;
}

void ValMapSortDialog::OnControlChanged(const DialogControl& control) { KeepOneOn(*this, kSortRadios, control); }

AlphaToNumDialog::AlphaToNumDialog(TBaseWindow* owner, MakeMapRequest* request)
    : TDialog(owner, "SERIES_ALPHATONUM"), request_(request) {}

bool AlphaToNumDialog::DoDataExchange(bool save) {
    Exchange(*this, save, kSeriesNameEdit, request_->seriesName);
    Exchange(*this, save, kMapNameEdit, request_->mapName);
    if (save) {
        // Only the appearance button is read; with neither set the order becomes 0, alphabetical.
        request_->order = Control(kAppearanceRadio).value ? 1 : 0;
    } else {
        // Any order other than 0 shows as appearance, so a 2 would come back as 1.
        SetControlValue(kAlphabeticalRadio, request_->order == 0 ? 1 : 0);
        SetControlValue(kAppearanceRadio, request_->order == 0 ? 0 : 1);
    }
    return true;
}

void AlphaToNumDialog::OnControlChanged(const DialogControl& control) {
    KeepOneOn(*this, {kAlphabeticalRadio, kAppearanceRadio}, control);
}

void RegisterValMapDialogsWithTheKit() {
    RegisterDialogRunner("VALMAP_SORT", TypedRunner<ValMapSortRecord, RunSort>);
    RegisterDialogRunner("SERIES_ALPHATONUM", TypedRunner<MakeMapRequest, RunAlphaToNum>);
}
