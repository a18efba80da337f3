// The observation dialog: an edit of at most 15 characters for a date or
// observation number, over the caller's text.
#include "ui/sample_obs_dialog.h"

#include <string>

#include "estimation/statespace/sample_obs_dialog.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"

namespace {

// Builds a one-field prompt in code and publishes a function that runs it over a string.
// AddTemplate registers the layout under the same name that SampleObsDialog passes to TDialog, so
// the two strings must stay equal. Registration puts the template in place before handing out
// AskObservation through the access record.
void AddTemplate() {
    DialogTemplate t;
    t.name = "SampleSingleObs";
    t.caption = "Observation";
    t.clientWidth = 220;
    t.clientHeight = 96;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(0xFFFF, ControlKind::kGroupBox, "Date or ID", 10, 6, 200, 48);
    add(kSampleObsEdit, ControlKind::kEdit, "", 18, 24, 184, 20);
    add(1, ControlKind::kDefaultButton, "OK", 40, 64, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 125, 64, 75, 23);
    RegisterDialogTemplate(t);
}

class SampleObsDialog : public TDialog {
public:
    explicit SampleObsDialog(std::string* text) : TDialog(nullptr, "SampleSingleObs"), text_(text) {}

    bool DoDataExchange(bool save) override {
        // The same call serves both directions, with save choosing between them; the dialog holds
        // only a pointer, so the string must outlive it.
        ExchangeEditString(*this, save, kSampleObsEdit, *text_, 15);
        return true;
    }

private:
    std::string* text_;
};

int AskObservation(std::string& text) {
    return RunDialogOnCopy(text, [&](auto* edited) { return new SampleObsDialog(edited); });
}

}  // namespace

void RegisterSampleObsDialogWithTheKit() {
    AddTemplate();
    SampleObsDialogAccess access;
    access.AskObservation = AskObservation;
    RegisterSampleObsDialogAccess(access);
}
