// The Find and Replace dialogs: presets and the searches their buttons run
// (the templates are templates/find_replace_dialog.dlg).
#include "ui/text/find_replace_dialog.h"

namespace {

constexpr const char kFindTemplate[] = "FINDDLGORD";
constexpr const char kReplaceTemplate[] = "REPLACEDLGORD";

}  // namespace

CFindReplaceDialog::CFindReplaceDialog(TEditClient& client, bool replace, const FindRequest& preset)
    : TDialog(nullptr, replace ? kReplaceTemplate : kFindTemplate), client_(client), replace_(replace), preset_(preset) {}

// Fills the controls from the stored preset. The buttons are set last because their state is read
// back from the find box, so an empty preset opens with them disabled.
int CFindReplaceDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // A preset of 100 characters shows its first 79.
    SetControlText(kFindWhatEdit, preset_.text.substr(0, kFindTextLimit));
    SetControlValue(kWholeWordBox, preset_.wholeWord ? 1 : 0);
    SetControlValue(kMatchCaseBox, preset_.matchCase ? 1 : 0);
    // Only the Find dialog sets a direction here; with replace_ set, Request() never reads the
    // radios.
    if (!replace_) {
        SetControlValue(kSearchDownRadio, preset_.down ? 1 : 0);
        SetControlValue(kSearchUpRadio, preset_.down ? 0 : 1);
    }
    EnableSearchButtons();
    return 1;
}

// Built from the controls at each button press, so the search follows what the user has changed
// since the preset.
FindRequest CFindReplaceDialog::Request() const {
    FindRequest request;
    request.text = ControlText(kFindWhatEdit);
    request.wholeWord = Control(kWholeWordBox).value != 0;
    request.matchCase = Control(kMatchCaseBox).value != 0;
    // Replacing always goes towards the end.
    request.down = replace_ || Control(kSearchDownRadio).value != 0;
    return request;
}

std::string CFindReplaceDialog::Replacement() const { return replace_ ? ControlText(kReplaceWithEdit) : std::string(); }

void CFindReplaceDialog::EnableSearchButtons() {
    const int enable = ControlText(kFindWhatEdit).empty() ? 0 : 1;
    EnableControl(kFindNextButton, enable);
    if (replace_) {
        EnableControl(kReplaceButton, enable);
        EnableControl(kReplaceAllButton, enable);
    }
}

// Keeps the buttons in step with the find box and the two radios exclusive. Choosing Up sets Down
// to 0; a change to 0 matches neither branch, so clearing one radio cannot clear the other in
// turn.
void CFindReplaceDialog::OnControlChanged(const DialogControl& control) {
    if (control.id == kFindWhatEdit) EnableSearchButtons();
    if ((control.id == kSearchUpRadio || control.id == kSearchDownRadio) && control.value == 1)
        SetControlValue(control.id == kSearchUpRadio ? kSearchDownRadio : kSearchUpRadio, 0);
}

// True means the command was handled; the replace commands are refused in a Find dialog.
bool CFindReplaceDialog::OnCommand(int id) {
    switch (id) {
        case kFindNextButton: lastFound_ = client_.FindNext(Request()); return true;
        case kReplaceButton:
            if (!replace_) return false;
            lastFound_ = client_.Replace(Request(), Replacement());
            return true;
        case kReplaceAllButton:
            if (!replace_) return false;
            // The count becomes a found flag: 3 replacements give true, 0 gives false.
            lastFound_ = client_.ReplaceAll(Request(), Replacement()) > 0;
            return true;
        case kFindCloseButton: EndDialog(kIdCancel); return true;
        default: return false;
    }
}
