// The table of dialog and sheet runners and the host that reads it.
#include "ui/kit/dialog_runners.h"

#include <map>
#include <string>

#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/frontend.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shared_edit_buffer.h"

namespace {

using RunnerTable = std::map<std::string, DialogRunner, DialogNameLess>;

RunnerTable& Dialogs() {
    static RunnerTable table;
    return table;
}

RunnerTable& Sheets() {
    static RunnerTable table;
    return table;
}

void Register(RunnerTable& table, const char* name, DialogRunner runner) {
    // Start-up runs once a process, but a test may start the kit again: the
    // same runner again is no second provider.
    auto [entry, added] = table.emplace(name, runner);
    assert((added || entry->second == runner) && "a dialog name has one runner");
    (void)added;
    (void)entry;
}

int Run(RunnerTable& table, const char* name, DialogRecord& record) {
    auto found = table.find(name);
    return found == table.end() ? kDialogUnavailable : found->second(name, record);
}

int HostRunDialog(const char* name, DialogRecord& record) { return Run(Dialogs(), name, record); }
int HostRunSheet(const char* name, DialogRecord& record) { return Run(Sheets(), name, record); }
bool HostHasDialog(const char* name) { return Dialogs().count(name) || Sheets().count(name); }

// The message boxes: the text in the template's frame, the button's code.
int RunMessage(const char* name, MessageRecord& record) {
    return ShowMsgDialog(name, record.text.c_str(), record.repaintAfter ? 1 : 0, 0);
}

// The lag prompt over either of its records.
int RunLagPrompt(const char*, DialogRecord& record) {
    if (auto* count = dynamic_cast<LagCountRecord*>(&record))
        return PromptLagSpec(count->value, nullptr) ? kDialogOk : kDialogCancel;
    LagTextRecord* text = RecordOfType<LagTextRecord>(record);
    if (!text) return kDialogUnavailable;
    if (RunModalDialog(new OneEdit(nullptr, "LagSpec", text->limit, text->text.c_str(), 1), 1) != kIdOk)
        return kDialogCancel;
    text->text = SharedEditBuffer();
    return kDialogOk;
}

constexpr const char* kMessageTemplates[] = {
    "MSG_ERROR",          "MSG_ERROR_BIG",   "MSG_EXCLAMATION",  "MSG_EXCLAMATIONBIG", "MSG_EXCLAMATION_OC",
    "MSG_EXCLAMATION_YNC", "MSG_QUESTION_YN", "MSG_QUESTION_YNC", "MSG_QUESTION_YAN",   "MSG_QUESTION_YANC",
};

}  // namespace

void RegisterDialogRunner(const char* name, DialogRunner runner) { Register(Dialogs(), name, runner); }
void RegisterSheetRunner(const char* name, DialogRunner runner) { Register(Sheets(), name, runner); }

void RegisterKitDialogHost() {
    DialogHost host;
    host.RunDialog = HostRunDialog;
    host.RunSheet = HostRunSheet;
    host.HasDialog = HostHasDialog;
    host.CanAsk = [] { return CurrentFrontend().CanAsk(); };
    RegisterDialogHost(host);
    for (const char* name : kMessageTemplates) RegisterDialogRunner(name, NamedRunner<MessageRecord, RunMessage>);
    RegisterDialogRunner("LagSpec", RunLagPrompt);
}
