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

// One template: the caption, the text of each enabled choice (null:
// present and disabled), the group texts and whether the names are typed.
struct SelectTemplate {
    const char* name;
    const char* caption;
    const char* choices[SSOutputSelection::kTypeCount];
    bool names;
    const char* note;
};

// Choices in the selection's order: pred, predse, filt, filtse, smooth,
// smoothse, resid, residse, stdresid, disturb, disturbse, stddisturb.
const SelectTemplate kTemplates[] = {
    {"SS_SignalSelect", "Signal Results",
     {"&Predicted Signals", "Pre&dicted Signal SEs", nullptr, nullptr, "&Signal Estimates", "Signal Esti&mate SEs",
      "Prediction &Residuals", "Pr&ediction Residual SEs", "S&td. Prediction Residuals", "Distur&bance Estimates",
      "Dist&urbance Estimate SEs", "Std. D&isturbance Estimates"},
     true, "Enter list of series names or a wildcard expression."},
    {"SS_StateSelect", "State Results",
     {"&Predicted States", "Pre&dicted State SEs", "&State Estimates", "S&tate Estimate SEs", "St&ate Estimates",
      "State Esti&mate SEs", nullptr, nullptr, nullptr, "Distur&bance Estimates", "Disturba&nce Estimate SEs",
      "Std. Disturban&ce Estimates"},
     true, "Enter list of series names or a wildcard expression"},
    {"SS_SignalSelectGraph", "Signal Graphs",
     {"&Predicted Signals", nullptr, nullptr, nullptr, "Si&gnal Estimates", nullptr, "Prediction &Residuals", nullptr,
      "&Std. Prediction Residuals", "&Disturbance Estimates", nullptr, "S&td. Disturbance Estimates"},
     false, nullptr},
    {"SS_StateSelectGraph", "State Graph",
     {"&Predicted States", nullptr, "&State Estimates", nullptr, "St&ate Estimates", nullptr, nullptr, nullptr, nullptr,
      "&Disturbance Estimates", nullptr, "Std. Dis&turbance Estimates"},
     false, nullptr},
};

const SelectTemplate* FindTemplate(const std::string& name) {
    for (const SelectTemplate& t : kTemplates)
        if (name == t.name) return &t;
    return nullptr;
}

void AddTemplate(const SelectTemplate& spec) {
    DialogTemplate t;
    t.name = spec.name;
    t.caption = spec.caption;
    t.clientWidth = 400;
    t.clientHeight = 260;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    const bool signals = std::string(spec.name).find("Signal") != std::string::npos;
    add(0xFFFF, ControlKind::kGroupBox, "One-step-ahead:", 10, 6, 185, 110);
    add(0xFFFF, ControlKind::kGroupBox, signals ? "Smoothed:" : "Filtered:", 205, 6, 185, 50);
    if (!signals) add(0xFFFF, ControlKind::kGroupBox, "Smoothed:", 205, 60, 185, 110);
    // The positions follow the groups: one-step-ahead (pred, predse, resid,
    // residse, stdresid), filtered (filt, filtse), smoothed (the rest).
    const int rows[SSOutputSelection::kTypeCount] = {0, 1, 0, 1, 0, 1, 2, 3, 4, 2, 3, 4};
    const int columns[SSOutputSelection::kTypeCount] = {0, 0, 1, 1, 2, 2, 0, 0, 0, 2, 2, 2};
    for (int i = 0; i < SSOutputSelection::kTypeCount; ++i) {
        const int x = columns[i] == 0 ? 18 : 213;
        const int y = (columns[i] == 2 ? (signals ? 70 : 76) : 22) + rows[i] * 18;
        DialogControl control = MakeControl(kSSSelectFirstChoice + i, ControlKind::kRadioButton,
                                            spec.choices[i] ? spec.choices[i] : "", MakeRect(x, y, 170, 16));
        control.enabled = spec.choices[i] != nullptr;
        t.controls.push_back(control);
    }
    DialogControl names = MakeControl(kSSSelectNames, ControlKind::kEdit, "", MakeRect(10, 190, 380, 20));
    names.enabled = spec.names;
    t.controls.push_back(names);
    if (spec.note) add(0xFFFF, ControlKind::kStatic, spec.note, 10, 174, 380, 14);
    add(1, ControlKind::kDefaultButton, "OK", 230, 226, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 315, 226, 75, 23);
    RegisterDialogTemplate(t);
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
    if (!templateName || !FindTemplate(templateName)) return 0;
    return RunDialogOnCopy(record.selection, [&](auto* edited) { return new SSelectDialog(templateName, edited); });
}

}  // namespace

void RegisterSSSelectDialogWithTheKit() {
    for (const SelectTemplate& t : kTemplates) {
        AddTemplate(t);
        RegisterDialogRunner(t.name, NamedRunner<SSSelectDialogRecord, RunSelectDialog>);
    }
}
