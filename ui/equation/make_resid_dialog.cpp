// "Make Residuals": the residual kind, one of three radio buttons, and the
// series' name.
#include "ui/equation/make_resid_dialog.h"

#include <string>

#include "estimation/equation/core/make_resid_record.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"

namespace {

// Keeps the user's choice of residual kind and series name in a MakeResidRecord. A kind is an
// index into this array, and the same number picks the radio button, the bit of the record's
// disabled mask and the value stored, so the order here must follow the numbering of the kinds.
// The registered runner builds the dialog, DoDataExchange moves the record to and from the
// controls, and OnControlChanged leaves one button set.
constexpr int kRadios[] = {kMakeResidOrdinaryRadio, kMakeResidStandardizedRadio, kMakeResidGeneralizedRadio};

class MResidDialog : public TDialog {
public:
    explicit MResidDialog(MakeResidRecord* record) : TDialog(nullptr, "EQ_MakeResid"), record_(record) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // A set bit disables its kind: a mask of 6 (bits 1 and 2) leaves the ordinary residuals
        // only.
        for (int kind = 0; kind < 3; ++kind) EnableControl(kRadios[kind], (record_->disabled & (1 << kind)) == 0);
        return result;
    }

    bool DoDataExchange(bool save) override {
        for (int kind = 0; kind < 3; ++kind) {
            int on = record_->kind == kind ? 1 : 0;
            ExchangeCheck(*this, save, kRadios[kind], on);
            // Just the button that is set stores its index; with none set the record keeps its
            // kind.
            if (save && on) record_->kind = kind;
        }
        ExchangeEditString(*this, save, kMakeResidNameEdit, record_->name, 24);
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // The three buttons are one group.
        if (!control.value) return;
        for (int id : kRadios)
            if (id != control.id && Control(id).value) SetControlValue(id, 0);
    }

private:
    MakeResidRecord* record_;
};

int EditMakeResid(MakeResidRecord& record) {
    return RunDialogOnCopy(record, [](MakeResidRecord* edited) { return new MResidDialog(edited); });
}

}  // namespace

void RegisterMakeResidDialogWithTheKit() {
    RegisterDialogRunner("EQ_MakeResid", TypedRunner<MakeResidRecord, EditMakeResid>);
}
