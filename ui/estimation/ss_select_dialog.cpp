// The state-space selection dialogs over an output selection: the twelve
// output types as radio buttons, of which each template enables those its
// kind has, and the names of the output series for the procedures.
#include "ui/estimation/ss_select_dialog.h"

#include <string>

#include "estimation/statespace/ss_select_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// The four selection dialogs; a name outside them opens nothing.
constexpr const char* kTemplateNames[] = {"SS_SignalSelect", "SS_StateSelect", "SS_SignalSelectGraph",
                                          "SS_StateSelectGraph"};

bool IsSelectTemplate(const std::string& name) {
    for (const char* known : kTemplateNames)
        if (name == known) return true;
    return false;
}

class SSelectDialog : public TDialog {
public:
    SSelectDialog(const char* templateName, SSOutputSelection* selection)
        : TDialog(nullptr, templateName), selection_(selection) {}

    bool DoDataExchange(bool save) override {
        for (int i = 0; i < SSOutputSelection::kTypeCount; ++i) {
            if (save) selection_->flags[i] = Control(kSSSelectFirstChoice + i).value ? 1 : 0;
            else SetControlValue(kSSSelectFirstChoice + i, selection_->flags[i]);
        }
        ExchangeEditString(*this, save, kSSSelectNames, selection_->names, 1023);
        return true;
    }

    // Auto radio buttons: choosing one clears the others.
    void OnControlChanged(const DialogControl& control) override {
        const int index = control.id - kSSSelectFirstChoice;
        if (index < 0 || index >= SSOutputSelection::kTypeCount || !control.value) return;
        for (int i = 0; i < SSOutputSelection::kTypeCount; ++i)
            if (i != index) SetControlValue(kSSSelectFirstChoice + i, 0);
    }

private:
    SSOutputSelection* selection_;
};

int RunSelectDialog(const char* templateName, SSSelectDialogRecord& record) {
    if (!templateName || !IsSelectTemplate(templateName)) return 0;
    return RunDialogOnCopy(record.selection, [&](auto* edited) { return new SSelectDialog(templateName, edited); });
}

}  // namespace

void RegisterSSSelectDialogWithTheKit() {
    for (const char* name : kTemplateNames)
        RegisterDialogRunner(name, NamedRunner<SSSelectDialogRecord, RunSelectDialog>);
}
