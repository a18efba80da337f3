// "ARMA Diagnostic Views": the list of the three diagnostics, each showing
// only its own settings (the display for all, the lags of the correlogram,
// the periods and the impulse of the impulse response).
#include "ui/equation/arma_dialogs.h"

#include <string>

#include "estimation/equation/arma/arma_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

void AddTemplate() {
    DialogTemplate t;
    t.name = "EQ_ARMADLG_VIEWS";
    t.caption = "ARMA Diagnostic Views";
    t.clientWidth = 400;
    t.clientHeight = 230;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(kArmaDiagnosticList, ControlKind::kListBox, "", 10, 10, 130, 70);
    add(kArmaRootsText, ControlKind::kStatic, "Inverse roots of AR/MA polynomials", 150, 12, 240, 14);
    add(kArmaCorrelogramGroup, ControlKind::kGroupBox, "Correlogram", 150, 8, 240, 44);
    add(kArmaLagsLabel, ControlKind::kStatic, "Lags:", 160, 26, 60, 14);
    add(kArmaResponseGroup, ControlKind::kGroupBox, "Response", 150, 8, 240, 44);
    add(kArmaPeriodsLabel, ControlKind::kStatic, "Periods:", 160, 26, 60, 14);
    add(kArmaHorizonEdit, ControlKind::kEdit, "", 230, 24, 60, 18);
    add(kArmaImpulseGroup, ControlKind::kGroupBox, "Impulse", 150, 58, 240, 66);
    add(kArmaOneSdRadio, ControlKind::kRadioButton, "One standard deviation", 160, 74, 200, 16);
    add(kArmaUserImpulseRadio, ControlKind::kRadioButton, "User specified:", 160, 96, 110, 16);
    add(kArmaImpulseEdit, ControlKind::kEdit, "", 280, 94, 90, 18);
    add(kArmaDisplayGroup, ControlKind::kGroupBox, "Display", 150, 130, 240, 56);
    add(kArmaGraphRadio, ControlKind::kRadioButton, "Graph", 160, 146, 100, 16);
    add(kArmaTableRadio, ControlKind::kRadioButton, "Table", 160, 166, 100, 16);
    add(1, ControlKind::kDefaultButton, "OK", 230, 198, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 315, 198, 75, 23);
    RegisterDialogTemplate(t);
}

class ArmaStructDialog : public TDialog {
public:
    explicit ArmaStructDialog(ArmaDialogData* data) : TDialog(nullptr, "EQ_ARMADLG_VIEWS"), data_(data) {}

    int OnInitDialog() override {
        SetControlItems(kArmaDiagnosticList, {"Roots", "Correlogram", "Impulse Response"});
        const int result = TDialog::OnInitDialog();
        ShowDiagnostic();
        return result;
    }

    bool DoDataExchange(bool save) override {
        if (save) data_->diagnostic = Control(kArmaDiagnosticList).value;
        else SetControlValue(kArmaDiagnosticList, data_->diagnostic);
        ExchangeEditString(*this, save, kArmaHorizonEdit, data_->horizonText, 31);
        ExchangeEditString(*this, save, kArmaImpulseEdit, data_->impulseText, 63);
        ExchangeCheck(*this, save, kArmaGraphRadio, data_->graph);
        ExchangeCheck(*this, save, kArmaTableRadio, data_->table);
        ExchangeCheck(*this, save, kArmaOneSdRadio, data_->oneStandardDeviation);
        ExchangeCheck(*this, save, kArmaUserImpulseRadio, data_->userImpulse);
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // Each pair of radio buttons is one group.
        const struct { int a, b; } pairs[] = {{kArmaGraphRadio, kArmaTableRadio},
                                               {kArmaOneSdRadio, kArmaUserImpulseRadio}};
        for (const auto& pair : pairs)
            if ((control.id == pair.a || control.id == pair.b) && control.value)
                SetControlValue(control.id == pair.a ? pair.b : pair.a, 0);
        ShowDiagnostic();
    }

private:
    // Every option control hidden, then the chosen diagnostic's shown; the
    // impulse edit enabled only for a user impulse.
    void ShowDiagnostic() {
        const int chosen = Control(kArmaDiagnosticList).value;
        const int all[] = {kArmaRootsText,   kArmaCorrelogramGroup, kArmaLagsLabel,     kArmaResponseGroup,
                           kArmaPeriodsLabel, kArmaHorizonEdit,     kArmaImpulseGroup,  kArmaOneSdRadio,
                           kArmaUserImpulseRadio, kArmaImpulseEdit, kArmaDisplayGroup,  kArmaGraphRadio,
                           kArmaTableRadio};
        for (int id : all) ShowControl(id, kShowHide);
        auto show = [this](std::initializer_list<int> ids) {
            for (int id : ids) ShowControl(id, kShowShow);
        };
        show({kArmaDisplayGroup, kArmaGraphRadio, kArmaTableRadio});
        if (chosen == 1) show({kArmaCorrelogramGroup, kArmaLagsLabel, kArmaHorizonEdit});
        else if (chosen == 2)
            show({kArmaResponseGroup, kArmaPeriodsLabel, kArmaHorizonEdit, kArmaImpulseGroup, kArmaOneSdRadio,
                  kArmaUserImpulseRadio, kArmaImpulseEdit});
        else show({kArmaRootsText});
        EnableControl(kArmaImpulseEdit, Control(kArmaUserImpulseRadio).value != 0);
    }

    ArmaDialogData* data_;
};

int EditArmaViews(ArmaDialogData& data) {
    return RunDialogOnCopy(data, [](ArmaDialogData* edited) { return new ArmaStructDialog(edited); });
}

}  // namespace

void RegisterArmaDialogsWithTheKit() {
    AddTemplate();
    RegisterDialogRunner("EQ_ARMADLG_VIEWS", TypedRunner<ArmaDialogData, EditArmaViews>);
}
