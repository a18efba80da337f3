// The Find and Replace dialogs: templates, presets and the searches their
// buttons run.
#include "ui/text/find_replace_dialog.h"

#include <vector>

#include "ui/kit/dialog_template.h"

namespace {

constexpr const char kFindTemplate[] = "FINDDLGORD";
constexpr const char kReplaceTemplate[] = "REPLACEDLGORD";

void RegisterFindTemplates() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    std::vector<DialogControl> find = {
        MakeControl(0, ControlKind::kStatic, "Fi&nd what:", MakeRect(6, 10, 60, 12)),
        MakeControl(kFindWhatEdit, ControlKind::kEdit, "", MakeRect(70, 8, 160, 14)),
        MakeControl(kWholeWordBox, ControlKind::kCheckBox, "Match &whole word only", MakeRect(6, 30, 120, 12)),
        MakeControl(kMatchCaseBox, ControlKind::kCheckBox, "Match &case", MakeRect(6, 46, 120, 12)),
        MakeControl(0, ControlKind::kGroupBox, "Direction", MakeRect(130, 26, 100, 30)),
        MakeControl(kSearchUpRadio, ControlKind::kRadioButton, "&Up", MakeRect(136, 38, 40, 12)),
        MakeControl(kSearchDownRadio, ControlKind::kRadioButton, "&Down", MakeRect(180, 38, 44, 12)),
        MakeControl(kFindNextButton, ControlKind::kDefaultButton, "&Find Next", MakeRect(240, 6, 60, 16)),
        MakeControl(kFindCloseButton, ControlKind::kButton, "Cancel", MakeRect(240, 26, 60, 16)),
    };
    find[1].textLimit = kFindTextLimit;
    RegisterDialogTemplate(kFindTemplate, "Find", 306, 62, find);
    std::vector<DialogControl> replace = {
        MakeControl(0, ControlKind::kStatic, "Fi&nd what:", MakeRect(6, 10, 60, 12)),
        MakeControl(kFindWhatEdit, ControlKind::kEdit, "", MakeRect(70, 8, 160, 14)),
        MakeControl(0, ControlKind::kStatic, "Re&place with:", MakeRect(6, 28, 60, 12)),
        MakeControl(kReplaceWithEdit, ControlKind::kEdit, "", MakeRect(70, 26, 160, 14)),
        MakeControl(kWholeWordBox, ControlKind::kCheckBox, "Match &whole word only", MakeRect(6, 50, 120, 12)),
        MakeControl(kMatchCaseBox, ControlKind::kCheckBox, "Match &case", MakeRect(6, 66, 120, 12)),
        MakeControl(kFindNextButton, ControlKind::kDefaultButton, "&Find Next", MakeRect(240, 6, 60, 16)),
        MakeControl(kReplaceButton, ControlKind::kButton, "&Replace", MakeRect(240, 26, 60, 16)),
        MakeControl(kReplaceAllButton, ControlKind::kButton, "Replace &All", MakeRect(240, 46, 60, 16)),
        MakeControl(kFindCloseButton, ControlKind::kButton, "Cancel", MakeRect(240, 66, 60, 16)),
    };
    replace[1].textLimit = kFindTextLimit;
    replace[3].textLimit = kFindTextLimit;
    RegisterDialogTemplate(kReplaceTemplate, "Replace", 306, 86, replace);
}

}  // namespace

CFindReplaceDialog::CFindReplaceDialog(TEditClient& client, bool replace, const FindRequest& preset)
    : TDialog(nullptr, replace ? kReplaceTemplate : kFindTemplate), client_(client), replace_(replace), preset_(preset) {
    RegisterFindTemplates();
}

int CFindReplaceDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetControlText(kFindWhatEdit, preset_.text.substr(0, kFindTextLimit));
    SetControlValue(kWholeWordBox, preset_.wholeWord ? 1 : 0);
    SetControlValue(kMatchCaseBox, preset_.matchCase ? 1 : 0);
    if (!replace_) {
        SetControlValue(kSearchDownRadio, preset_.down ? 1 : 0);
        SetControlValue(kSearchUpRadio, preset_.down ? 0 : 1);
    }
    EnableSearchButtons();
    return 1;
}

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

void CFindReplaceDialog::OnControlChanged(const DialogControl& control) {
    if (control.id == kFindWhatEdit) EnableSearchButtons();
    if ((control.id == kSearchUpRadio || control.id == kSearchDownRadio) && control.value == 1)
        SetControlValue(control.id == kSearchUpRadio ? kSearchDownRadio : kSearchUpRadio, 0);
}

bool CFindReplaceDialog::OnCommand(int id) {
    switch (id) {
        case kFindNextButton: lastFound_ = client_.FindNext(Request()); return true;
        case kReplaceButton:
            if (!replace_) return false;
            lastFound_ = client_.Replace(Request(), Replacement());
            return true;
        case kReplaceAllButton:
            if (!replace_) return false;
            lastFound_ = client_.ReplaceAll(Request(), Replacement()) > 0;
            return true;
        case kFindCloseButton: EndDialog(kIdCancel); return true;
        default: return false;
    }
}
