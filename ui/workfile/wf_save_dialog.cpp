// The workfile save-options dialog.
#include "ui/workfile/wf_save_dialog.h"

#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/frontend.h"
#include "workfile/file/save_options_dialog_records.h"

namespace {

constexpr int kSingleRadio = 1895;
constexpr int kDoubleRadio = 1896;
constexpr int kCompressCheck = 1897;
constexpr int kPromptCheck = 1898;
constexpr int kBackupCheck = 1899;

void AddTemplate(const char* name, const char* caption, bool global) {
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.clientWidth = 330;
    t.clientHeight = global ? 200 : 140;
    auto add = [&](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(0xFFFF, ControlKind::kGroupBox, "Series storage", 10, 6, 220, 60);
    add(kSingleRadio, ControlKind::kRadioButton, "&Single precision   (7 digit accuracy)", 18, 22, 206, 16);
    add(kDoubleRadio, ControlKind::kRadioButton, "&Double precision  (16 digit accuracy)", 18, 42, 206, 16);
    add(kCompressCheck, ControlKind::kCheckBox, "&Use compression", 10, 74, 220, 16);
    int y = 94;
    if (global) {
        add(0xFFFF, ControlKind::kStatic, "(Compressed files are not compatible with Ostrel versions prior to 5.0)", 10,
            y, 220, 28);
        y += 32;
    }
    add(kPromptCheck, ControlKind::kCheckBox, "&Prompt on each Save", 10, y, 220, 16);
    if (global)
        add(kBackupCheck, ControlKind::kCheckBox,
            "On Save overwrites, keep the previous .WF1 file using the file extension .~F1", 10, y + 22, 220, 32);
    add(1, ControlKind::kDefaultButton, "OK", 245, 10, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 245, 40, 75, 23);
    RegisterDialogTemplate(t);
}

int RunFromSave(SaveOptionsRecord& record) {
    // A batch run has no one to ask: unless its script answers the dialog,
    // the setting decides, as it does while a program runs.
    auto* scripted = dynamic_cast<ScriptedFrontend*>(&CurrentFrontend());
    if (scripted && !scripted->HasAnswerFor("WF_SAVEOPT")) return kDialogOk;
    return ShowWorkfileSaveOptions(&record.storageWord, false) ? kDialogOk : kDialogCancel;
}

}  // namespace

WFSaveDialog::WFSaveDialog(TBaseWindow* owner, int* storageWord, bool global)
    : TDialog(owner, global ? "GLOBAL_WF_SAVEOPT" : "WF_SAVEOPT"), word_(storageWord), global_(global) {}

bool WFSaveDialog::DoDataExchange(bool save) {
    const bool backup = global_ && HasControl(kBackupCheck);
    if (!save) {
        const bool single = (*word_ & kStorageSinglePrecision) != 0;
        SetControlValue(kSingleRadio, single ? 1 : 0);
        SetControlValue(kDoubleRadio, single ? 0 : 1);
        SetControlValue(kCompressCheck, (*word_ & kStorageCompressed) ? 1 : 0);
        SetControlValue(kPromptCheck, (*word_ & kStoragePrompt) ? 1 : 0);
        if (backup) SetControlValue(kBackupCheck, GetProgramSettings().Option(kKeyBackupWF) ? 1 : 0);
        return true;
    }
    *word_ = (Control(kSingleRadio).value ? kStorageSinglePrecision : 0) |
             (Control(kCompressCheck).value ? kStorageCompressed : 0) | (Control(kPromptCheck).value ? kStoragePrompt : 0);
    if (backup) GetProgramSettings().SetOption(kKeyBackupWF, Control(kBackupCheck).value ? 1 : 0);
    return true;
}

void WFSaveDialog::OnControlChanged(const DialogControl& control) {
    // The two precisions are one choice.
    if (control.value != 1) return;
    if (control.id == kSingleRadio) SetControlValue(kDoubleRadio, 0);
    else if (control.id == kDoubleRadio) SetControlValue(kSingleRadio, 0);
}

int ShowWorkfileSaveOptions(int* storageWord, bool global) {
    int edited = *storageWord;
    if (RunModalDialog(new WFSaveDialog(nullptr, &edited, global), 1) != kIdOk) return 0;
    *storageWord = edited;
    ProgramSettings& settings = GetProgramSettings();
    const int defaults = settings.Option(kKeyWFStorageOptions);
    if (global) {
        settings.SetOption(kKeyWFStorageOptions, edited);
    } else if ((defaults & kStoragePrompt) != (edited & kStoragePrompt)) {
        settings.SetOption(kKeyWFStorageOptions, (defaults & ~kStoragePrompt) | (edited & kStoragePrompt));
    }
    return 1;
}

void RegisterSaveOptionsDialogWithTheKit() {
    AddTemplate("WF_SAVEOPT", "Workfile Save", false);
    AddTemplate("GLOBAL_WF_SAVEOPT", "Workfile Save Options", true);
    RegisterDialogRunner("WF_SAVEOPT", TypedRunner<SaveOptionsRecord, RunFromSave>);
}
