// "Make GARCH Variance": the names of the series MAKEGARCH makes, the
// permanent one enabled for the component model only.
#include "ui/equation/garch_dialogs.h"

#include <string>

#include "estimation/equation/arch/garch_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"

namespace {

class MGarchDialog : public TDialog {
public:
    explicit MGarchDialog(MakeGarchRecord* record) : TDialog(nullptr, "EQ_MAKEGARCH"), record_(record) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        EnableControl(kPermanentComponentEdit, record_->component != 0);
        EnableControl(kPermanentComponentLabel, record_->component != 0);
        return result;
    }

    bool DoDataExchange(bool save) override {
        // Fields of 25 characters: each edit takes 24.
        ExchangeEditString(*this, save, kConditionalVarianceEdit, record_->varianceName, 24);
        ExchangeEditString(*this, save, kPermanentComponentEdit, record_->permanentName, 24);
        return true;
    }

private:
    MakeGarchRecord* record_;
};

int EditMakeGarch(MakeGarchRecord& record) {
    return RunDialogOnCopy(record, [](MakeGarchRecord* edited) { return new MGarchDialog(edited); });
}

}  // namespace

void RegisterGarchDialogsWithTheKit() {
    RegisterDialogRunner("EQ_MAKEGARCH", TypedRunner<MakeGarchRecord, EditMakeGarch>);
}
