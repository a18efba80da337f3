// The restriction and observation dialogs of the Wald test.
#include "ui/equation/wald_dialogs.h"

#include <string>

#include "core/text/vstring.h"
#include "estimation/equation/diagnostics/wald_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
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
template <class Record>
int RunOneLine(const char* name, Record& record) {
    vstring edited(record.text.c_str());
    if (ShowOneEditDialog(name, edited, 1, nullptr, 0) != kIdOk) return kDialogCancel;
    record.text = edited.c_str();
    return kDialogOk;
}

}  // namespace

void RegisterWaldDialogsWithTheKit() {
    AddOneLineTemplate("EQ_TEST_WALD", "Wald Test", "Coefficient restrictions separated by commas",
                       "C(1)=0,  C(3)=2*C(4)");
    AddOneLineTemplate("SAMPLESINGLEOBS", "Observation", "Date or ID", nullptr);
    RegisterDialogRunner("EQ_TEST_WALD", NamedRunner<WaldRestrictionRecord, RunOneLine<WaldRestrictionRecord>>);
    RegisterDialogRunner("SAMPLESINGLEOBS", NamedRunner<ObservationRecord, RunOneLine<ObservationRecord>>);
}
