// The dialogs that ask for the settings of the correlograms and the Granger
// tests.
#include "ui/series/correlogram_dialogs.h"

#include <string>

#include "stats/correlogram_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shared_edit_buffer.h"

namespace {

// The three level radios take consecutive ids from here, so 685, 686 and 687 stand for orders 0, 1
// and 2.
constexpr int kLevelRadio = 685;
constexpr int kLagEdit = 701;
constexpr int kIdentLagLength = 5;

// Both pointers belong to the caller and must outlive the dialog; RunIdentDialog passes its own
// local copies.
class IdentDialog : public TDialog {
public:
    IdentDialog(int* order, std::string* lagText) : TDialog(nullptr, "SERIES_IDENT"), order_(order), lagText_(lagText) {}

    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kLagEdit, *lagText_, kIdentLagLength);
        if (save) {
            // With no radio set, the order keeps its former value.
            for (int i = 0; i < 3; ++i)
                if (Control(kLevelRadio + i).value) *order_ = i;
        } else {
            SetOrder(*order_);
        }
        return true;
    }
    // A radio reporting that it was switched off is ignored. One switched on has its id turned
    // into an order, so 686 gives 1, and SetOrder clears the other two.
    void OnControlChanged(const DialogControl& control) override {
        if (control.value && control.id >= kLevelRadio && control.id < kLevelRadio + 3) SetOrder(control.id - kLevelRadio);
    }

private:
    void SetOrder(int order) {
        for (int i = 0; i < 3; ++i) SetControlValue(kLevelRadio + i, i == order);
    }

    int* order_;
    std::string* lagText_;
};

// The dialog edits copies, so a cancel leaves the record as it was, whatever was saved into them
// meanwhile.
int RunIdentDialog(CorrelogramIdentRecord& record) {
    int editedOrder = record.differenceOrder;
    std::string editedText = record.lagText;
    if (RunModalDialog(new IdentDialog(&editedOrder, &editedText), 1) != kIdOk) return kDialogCancel;
    record.differenceOrder = editedOrder;
    record.lagText = editedText;
    return kDialogOk;
}


}  // namespace

void RegisterCorrelogramDialogsWithTheKit() {
    RegisterDialogRunner("SERIES_IDENT", TypedRunner<CorrelogramIdentRecord, RunIdentDialog>);
}
