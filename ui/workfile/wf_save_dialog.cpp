// The workfile save-options dialog (its two templates are
// templates/wf_save_dialog.dlg).
#include "ui/workfile/wf_save_dialog.h"

#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/frontend.h"
#include "workfile/file/save_options_dialog_records.h"

namespace {

// Control ids shared by the load and store halves of DoDataExchange; the backup check is used only
// where the template has it.
constexpr int kSingleRadio = 1895;
constexpr int kDoubleRadio = 1896;
constexpr int kCompressCheck = 1897;
constexpr int kPromptCheck = 1898;
constexpr int kBackupCheck = 1899;

// Edits the record's word in place. On Cancel the word stays as the save filled it, since
// ShowWorkfileSaveOptions works on a copy.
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
    // The same test guards load and store, so the per-save form neither reads nor writes the
    // backup setting.
    const bool backup = global_ && HasControl(kBackupCheck);
    if (!save) {
        // Double precision has no bit of its own: it is the absence of the single-precision bit,
        // so one test sets both radios.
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
    // The backup choice is no part of the storage word and goes straight to the program settings.
    if (backup) GetProgramSettings().SetOption(kKeyBackupWF, Control(kBackupCheck).value ? 1 : 0);
    return true;
}

void WFSaveDialog::OnControlChanged(const DialogControl& control) {
    // The two precisions are one choice.
    if (control.value != 1) return;
    // Only a radio that turns on clears its partner; a change to 0 returned above, so the cleared
    // one cannot clear the first in turn.
    if (control.id == kSingleRadio) SetControlValue(kDoubleRadio, 0);
    else if (control.id == kDoubleRadio) SetControlValue(kSingleRadio, 0);
}

int ShowWorkfileSaveOptions(int* storageWord, bool global) {
    // The dialog writes into this copy, which reaches the caller's word only after OK.
    int edited = *storageWord;
    if (RunModalDialog(new WFSaveDialog(nullptr, &edited, global), 1) != kIdOk) return 0;
    *storageWord = edited;
    ProgramSettings& settings = GetProgramSettings();
    const int defaults = settings.Option(kKeyWFStorageOptions);
    if (global) {
        settings.SetOption(kKeyWFStorageOptions, edited);
    } else if ((defaults & kStoragePrompt) != (edited & kStoragePrompt)) {
        // With a default of compressed plus prompt and an answer of single without prompt, the
        // default becomes compressed alone: precision and compression chosen for one save stay
        // with that save.
        settings.SetOption(kKeyWFStorageOptions, (defaults & ~kStoragePrompt) | (edited & kStoragePrompt));
    }
    return 1;
}

void RegisterSaveOptionsDialogWithTheKit() {
    RegisterDialogRunner("WF_SAVEOPT", TypedRunner<SaveOptionsRecord, RunFromSave>);
}
