// The runners of the Wald test's restriction and observation dialogs and of
// the nested tests' one-line questions (their templates are
// templates/wald.dlg).
#include "ui/equation/wald_dialogs.h"

#include <string>

#include "core/text/vstring.h"
#include "estimation/equation/diagnostics/wald_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/message_box.h"

namespace {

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
    RegisterDialogRunner("EQ_TEST_WALD", NamedRunner<WaldRestrictionRecord, RunOneLine<WaldRestrictionRecord>>);
    RegisterDialogRunner("SAMPLESINGLEOBS", NamedRunner<ObservationRecord, RunOneLine<ObservationRecord>>);
    for (const char* name : {"EQ_TEST_OMIT_VAR", "EQ_TEST_RESET"})
        RegisterDialogRunner(name, NamedRunner<TestVariablesRecord, RunOneLine<TestVariablesRecord>>);
}
