// The Chow and Quandt-Andrews test dialogs.
#include "ui/equation/breakpoint_dialogs.h"

#include <utility>
#include <vector>

#include "estimation/equation/diagnostics/breakpoint_dialog_records.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/message_box.h"

namespace {

// Every template of these dialogs has one size.
void AddTemplate(const char* name, const char* caption, std::vector<DialogControl> controls) {
    RegisterDialogTemplate(name, caption, 300, 220, std::move(controls));
}

void RegisterTemplates() {
    // The constant-regressor forms keep the varying controls, out of sight.
    AddTemplate("EQ_TEST_CHOW_CONST", "Chow Tests",
                {MakeControl(kChowPrompt, ControlKind::kGroupBox, "Enter a breakpoint date", 8, 8, 284, 60),
                 MakeControl(kChowBreakpointEdit, ControlKind::kEdit, "", 16, 26, 268, 34),
                 MakeControl(kChowVaryingEdit, ControlKind::kEdit, "", 16, 400, 268, 34),
                 MakeControl(kChowVaryingGroup, ControlKind::kStatic, "", 16, 440, 268, 14),
                 MakeControl(kIdOk, ControlKind::kDefaultButton, "OK", 130, 190, 75, 23),
                 MakeControl(kIdCancel, ControlKind::kButton, "Cancel", 215, 190, 75, 23)});
    AddTemplate("EQ_TEST_CHOW_VARY", "Chow Tests",
                {MakeControl(kChowPrompt, ControlKind::kGroupBox, "One or more &dates for the breakpoint test", 8, 8, 284, 60),
                 MakeControl(kChowBreakpointEdit, ControlKind::kEdit, "", 16, 26, 268, 34),
                 MakeControl(kChowVaryingGroup, ControlKind::kGroupBox, "&Regressors to vary across breakpoints", 8, 76, 284,
                     100),
                 MakeControl(kChowVaryingEdit, ControlKind::kEdit, "", 16, 94, 268, 74),
                 MakeControl(kIdOk, ControlKind::kDefaultButton, "OK", 130, 190, 75, 23),
                 MakeControl(kIdCancel, ControlKind::kButton, "Cancel", 215, 190, 75, 23)});
    auto quandt = [](const char* name, const char* varyingText, int varyingY) {
        AddTemplate(name, "Quandt-Andrews Test",
                    {MakeControl(0xFFFF, ControlKind::kGroupBox, "Trimming", 8, 8, 284, 44),
                     MakeControl(0xFFFF, ControlKind::kStatic, "&Choose an observation trimming percentage:", 16, 24, 200, 14),
                     MakeControl(kQuandtTrimmingCombo, ControlKind::kComboBox, "", 224, 22, 60, 80),
                     MakeControl(0xFFFF, ControlKind::kGroupBox, "Series names", 8, 58, 284, 80),
                     MakeControl(0xFFFF, ControlKind::kStatic,
                         "If you wish to save the individual test statistics in a series, enter a name for the series "
                         "in the boxes below:", 16, 72, 268, 24),
                     MakeControl(kQuandtLrLabel, ControlKind::kStatic, "&LR F-stat name:", 16, 100, 100, 14),
                     MakeControl(kQuandtLrEdit, ControlKind::kEdit, "", 120, 98, 164, 16),
                     MakeControl(kQuandtWaldLabel, ControlKind::kStatic, "&Wald F-stat name:", 16, 118, 100, 14),
                     MakeControl(kQuandtWaldEdit, ControlKind::kEdit, "", 120, 116, 164, 16),
                     MakeControl(kQuandtVaryingGroup, ControlKind::kGroupBox, "Breakpoint variables", 8, varyingY, 284, 44),
                     MakeControl(kQuandtVaryingLabel, ControlKind::kStatic, varyingText, 16, varyingY + 14, 268, 14),
                     MakeControl(kQuandtVaryingEdit, ControlKind::kEdit, "", 16, varyingY + 28, 268, 16),
                     MakeControl(kIdOk, ControlKind::kDefaultButton, "OK", 130, 190, 75, 23),
                     MakeControl(kIdCancel, ControlKind::kButton, "Cancel", 215, 190, 75, 23)});
    };
    quandt("EQ_TEST_QUANDT_CONST", "", 400);
    quandt("EQ_TEST_QUANDT_VARY", "&Enter the variables you wish to vary across breakpoints:", 142);
}

// A dialog that closed by neither button could not run (its error pending).
int BreakpointDialogAnswer(int code) {
    return code == kIdOk ? kDialogOk : code == kIdCancel ? kDialogCancel : kDialogUnavailable;
}

int RunChow(const char* templateName, ChowDialogRecord& record) {
    return BreakpointDialogAnswer(RunModalDialog(new ChowDlg(nullptr, templateName, record.spec), 1));
}

int RunQuandt(const char* templateName, QuandtDialogRecord& record) {
    return BreakpointDialogAnswer(RunModalDialog(new AndrewsDlg(nullptr, templateName, record.spec), 1));
}

// A text the user typed past what the record takes is refused rather than
// cut: the edit keeps it and the dialog stays open.
bool FitsEdit(const std::string& text, int chars) {
    if (static_cast<int>(text.size()) < chars) return true;
    ShowMsgDialog("MSG_ERROR", ("Text too long: at most " + std::to_string(chars - 1) + " characters").c_str(), 0, 0);
    return false;
}

}  // namespace

ChowDlg::ChowDlg(TBaseWindow* owner, const char* templateName, BreakpointSpec& spec)
    : TDialog(owner, templateName), spec_(spec) {}

int ChowDlg::OnInitDialog() {
    if (!spec_.parseDates) {
        SetControlText(kChowPrompt, "Enter one or more breakpoint &factors");
        SetCaption("Factor Breakpoint Test");
    } else if (!spec_.forecast) {
        SetControlText(kChowPrompt, "Enter one or more breakpoint &dates");
    }
    return TDialog::OnInitDialog();
}

bool ChowDlg::DoDataExchange(bool save) {
    // The edits take texts of any length, so that an overlong one is
    // refused on OK instead of being cut while typed.
    if (!save) {
        SetControlText(kChowBreakpointEdit, spec_.breakpoints);
        SetControlText(kChowVaryingEdit, spec_.varying);
        return true;
    }
    const std::string& breakpoints = ControlText(kChowBreakpointEdit);
    const std::string& varying = ControlText(kChowVaryingEdit);
    if (!FitsEdit(breakpoints, BreakpointSpec::kBreakpointChars) || !FitsEdit(varying, BreakpointSpec::kVaryingChars))
        return false;
    spec_.breakpoints = breakpoints;
    if (spec_.varyingAllowed) spec_.varying = varying;
    return true;
}

AndrewsDlg::AndrewsDlg(TBaseWindow* owner, const char* templateName, QuandtSpec& spec)
    : TDialog(owner, templateName), templateName_(templateName), spec_(spec) {}

int AndrewsDlg::OnInitDialog() {
    std::vector<std::string> entries;
    for (int i = 1; i < kQuandtTrimmingCount; ++i) entries.push_back(std::to_string(kQuandtTrimmings[i]));
    SetControlItems(kQuandtTrimmingCombo, entries);
    EnableControl(kQuandtWaldLabel, spec_.waldEnabled ? 1 : 0);
    EnableControl(kQuandtWaldEdit, spec_.waldEnabled ? 1 : 0);
    if (templateName_ == "EQ_TEST_QUANDT_CONST") EnableControl(kQuandtVaryingEdit, 0);
    return TDialog::OnInitDialog();
}

bool AndrewsDlg::DoDataExchange(bool save) {
    if (!save) {
        const int index = spec_.trimmingIndex >= 0 && spec_.trimmingIndex < kQuandtTrimmingCount - 1 ? spec_.trimmingIndex : 9;
        SetControlValue(kQuandtTrimmingCombo, index);
        SetControlText(kQuandtLrEdit, spec_.lrName);
        SetControlText(kQuandtWaldEdit, spec_.waldName);
        SetControlText(kQuandtVaryingEdit, spec_.varying);
        return true;
    }
    const std::string& lr = ControlText(kQuandtLrEdit);
    const std::string& wald = ControlText(kQuandtWaldEdit);
    const std::string& varying = ControlText(kQuandtVaryingEdit);
    if (!FitsEdit(lr, QuandtSpec::kNameChars) || !FitsEdit(wald, QuandtSpec::kNameChars) ||
        !FitsEdit(varying, QuandtSpec::kVaryingChars))
        return false;
    spec_.trimmingIndex = Control(kQuandtTrimmingCombo).value;
    spec_.lrName = lr;
    spec_.waldName = wald;
    spec_.varying = varying;
    return true;
}

void AndrewsDlg::OnOK() {
    if (!DoDataExchange(true)) return;
    const int index = spec_.trimmingIndex;
    spec_.trimming = index >= 0 && index + 1 < kQuandtTrimmingCount ? kQuandtTrimmings[index + 1] : 0;
    EndDialog(kIdOk);
}

void RegisterBreakpointDialogsWithTheKit() {
    RegisterTemplates();
    for (const char* name : {"EQ_TEST_CHOW_CONST", "EQ_TEST_CHOW_VARY"})
        RegisterDialogRunner(name, NamedRunner<ChowDialogRecord, RunChow>);
    for (const char* name : {"EQ_TEST_QUANDT_CONST", "EQ_TEST_QUANDT_VARY"})
        RegisterDialogRunner(name, NamedRunner<QuandtDialogRecord, RunQuandt>);
}
