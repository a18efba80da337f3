// The merge dialog of models ("Mod_Merge"): six source radios, of which
// the four database files are shown but disabled, and the name or path.
#include "ui/model/model_merge_dialog.h"

#include "model/model_dialogs.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// The radios in their order with the source each stands for (the four
// database files are disabled in the template).
const struct {
    int id;
    int source;
} kSourceRadios[] = {{kMergeObjectRadio, kMergeFromObject},
                     {kMergeEquationFileRadio, 1},
                     {kMergeModelFileRadio, 2},
                     {kMergeVarFileRadio, 3},
                     {kMergeSystemFileRadio, 4},
                     {kMergeTextFileRadio, kMergeFromTextFile}};

class ModelMergeDialog : public TDialog {
public:
    explicit ModelMergeDialog(ModelMergeRecord* record) : TDialog(nullptr, "Mod_Merge"), record_(record) {}

    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kMergeNameEdit, record_->name, 128);
        for (const auto& radio : kSourceRadios) {
            if (save && Control(radio.id).value) record_->source = radio.source;
            if (!save) SetControlValue(radio.id, record_->source == radio.source);
        }
        return true;
    }

    // The radios are one group: setting one clears the others.
    void OnControlChanged(const DialogControl& control) override {
        if (!control.value) return;
        bool isSource = false;
        for (const auto& radio : kSourceRadios) isSource = isSource || radio.id == control.id;
        if (!isSource) return;
        for (const auto& radio : kSourceRadios)
            if (radio.id != control.id) SetControlValue(radio.id, 0);
    }

private:
    ModelMergeRecord* record_;
};

int RunMergeDialog(ModelMergeRecord& record) {
    const int ok = RunDialogOnCopy(record, [&](auto* edited) { return new ModelMergeDialog(edited); });
    return ok ? kDialogOk : kDialogCancel;
}

}  // namespace

void RegisterModelMergeDialogWithTheKit() {
    RegisterDialogRunner("Mod_Merge", TypedRunner<ModelMergeRecord, RunMergeDialog>);
}
