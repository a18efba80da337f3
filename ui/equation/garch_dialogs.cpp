// "Make GARCH Variance": the names of the series MAKEGARCH makes, the
// permanent one enabled for the component model only.
#include "ui/equation/garch_dialogs.h"

#include <string>

#include "estimation/equation/arch/garch_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

void AddTemplate() {
    DialogTemplate t;
    t.name = "EQ_MAKEGARCH";
    t.caption = "Make GARCH Variance";
    t.clientWidth = 260;
    t.clientHeight = 150;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(0xFFFF, ControlKind::kStatic, "Enter name(s) for the series you want created", 10, 8, 240, 14);
    add(0xFFFF, ControlKind::kStatic, "&Conditional Variance:", 10, 30, 160, 14);
    add(kConditionalVarianceEdit, ControlKind::kEdit, "", 10, 46, 160, 18);
    add(kPermanentComponentLabel, ControlKind::kStatic, "&Permanent Component:", 10, 72, 160, 14);
    add(kPermanentComponentEdit, ControlKind::kEdit, "", 10, 88, 160, 18);
    add(1, ControlKind::kDefaultButton, "OK", 90, 118, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 175, 118, 75, 23);
    RegisterDialogTemplate(t);
}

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
    AddTemplate();
    RegisterDialogRunner("EQ_MAKEGARCH", TypedRunner<MakeGarchRecord, EditMakeGarch>);
}
