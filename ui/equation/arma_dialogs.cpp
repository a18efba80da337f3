// "ARMA Diagnostic Views": the list of the three diagnostics, each showing
// only its own settings (the display for all, the lags of the correlogram,
// the periods and the impulse of the impulse response).
#include "ui/equation/arma_dialogs.h"

#include <string>

#include "estimation/equation/arma/arma_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"

namespace {

// Lets the user pick one of three ARMA diagnostics and edit its settings in an ArmaDialogData.
// EditArmaViews creates the dialog through RunDialogOnCopy, and DoDataExchange moves the settings
// between the controls and data_. Visibility follows the controls themselves: OnInitDialog and
// OnControlChanged both end in ShowDiagnostic, which reads the list and the radio buttons afresh.
class ArmaStructDialog : public TDialog {
public:
    explicit ArmaStructDialog(ArmaDialogData* data) : TDialog(nullptr, "EQ_ARMADLG_VIEWS"), data_(data) {}

    int OnInitDialog() override {
        SetControlItems(kArmaDiagnosticList, {"Roots", "Correlogram", "Impulse Response"});
        const int result = TDialog::OnInitDialog();
        // Comes after the base initialisation because it reads the chosen diagnostic from the list
        // control and not from data_.
        ShowDiagnostic();
        return result;
    }

    bool DoDataExchange(bool save) override {
        if (save) data_->diagnostic = Control(kArmaDiagnosticList).value;
        else SetControlValue(kArmaDiagnosticList, data_->diagnostic);
        // One edit and one text serve both as the lags of the correlogram and as the periods of
        // the impulse response, so a number typed for one appears for the other.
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
        // Only a button that is switched on clears its partner: Table with value 1 sets Graph to
        // 0. A button going to 0 changes nothing, so the clearing cannot bounce back.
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
        // Hiding everything first means no control of the former diagnostic is left over. A new
        // option control has to join the array above, or it stays visible for every diagnostic.
        for (int id : all) ShowControl(id, kShowHide);
        auto show = [this](std::initializer_list<int> ids) {
            for (int id : ids) ShowControl(id, kShowShow);
        };
        show({kArmaDisplayGroup, kArmaGraphRadio, kArmaTableRadio});
        // 1 and 2 are positions in the item list set by OnInitDialog; any other value, including
        // no selection, shows the roots text.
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
    RegisterDialogRunner("EQ_ARMADLG_VIEWS", TypedRunner<ArmaDialogData, EditArmaViews>);
}
