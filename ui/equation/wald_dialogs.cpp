// The restriction and observation dialogs of the Wald test.
#include "ui/equation/wald_dialogs.h"

#include <string>

#include "core/text/vstring.h"
#include "estimation/equation/diagnostics/wald_dialog_access.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/message_box.h"

namespace {

void AddOneLineTemplate(const char* name, const char* caption, const char* group, const char* example) {
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.clientWidth = 360;
    t.clientHeight = example ? 112 : 92;
    const int height = example ? 66 : 46;
    t.controls.push_back(MakeControl(0xFFFF, ControlKind::kGroupBox, group, MakeRect(8, 6, 344, height)));
    t.controls.push_back(MakeControl(kOneEditId, ControlKind::kEdit, "", MakeRect(16, 24, 328, 18)));
    if (example)
        t.controls.push_back(MakeControl(0xFFFF, ControlKind::kStatic, example, MakeRect(16, 48, 328, 14)));
    const int buttons = height + 14;
    t.controls.push_back(MakeControl(1, ControlKind::kDefaultButton, "OK", MakeRect(180, buttons, 75, 23)));
    t.controls.push_back(MakeControl(2, ControlKind::kButton, "Cancel", MakeRect(270, buttons, 75, 23)));
    RegisterDialogTemplate(t);
}

// The text as typed (the test reads its names without regard to case).
int RunOneLine(const char* name, std::string& text) {
    vstring edited(text.c_str());
    if (ShowOneEditDialog(name, edited, 1, nullptr, 0) != kIdOk) return 0;
    text = edited.c_str();
    return 1;
}

int EditRestrictions(std::string& text) { return RunOneLine("EQ_TEST_WALD", text); }
int AskObservation(std::string& text) { return RunOneLine("SAMPLESINGLEOBS", text); }
void ShowInvalidSpecification() { ShowMsgDialog("MSG_ERROR", "Invalid specification", 0, 0); }

}  // namespace

void RegisterWaldDialogsWithTheKit() {
    AddOneLineTemplate("EQ_TEST_WALD", "Wald Test", "Coefficient restrictions separated by commas",
                       "C(1)=0,  C(3)=2*C(4)");
    AddOneLineTemplate("SAMPLESINGLEOBS", "Observation", "Date or ID", nullptr);
    WaldDialogAccess access;
    access.EditRestrictions = EditRestrictions;
    access.AskObservation = AskObservation;
    access.ShowInvalidSpecification = ShowInvalidSpecification;
    RegisterWaldDialogAccess(access);
}
