// The Chow and Quandt-Andrews test dialogs (their templates are
// templates/breakpoint_dialogs.dlg).
#include "ui/equation/breakpoint_dialogs.h"

#include <vector>

#include "estimation/equation/diagnostics/breakpoint_dialog_records.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/message_box.h"

namespace {

// A dialog that closed by neither button could not run (its error pending).
int BreakpointDialogAnswer(int code) {
    // Three outcomes are kept apart so that a caller can tell a user's Cancel from a dialog that
    // never ran.
    return code == kIdOk ? kDialogOk : code == kIdCancel ? kDialogCancel : kDialogUnavailable;
}

// The dialog works directly on record.spec, without a copy. That holds together because ChowDlg
// writes to it only once both texts have passed their length checks.
int RunChow(const char* templateName, ChowDialogRecord& record) {
    return BreakpointDialogAnswer(RunModalDialog(new ChowDlg(nullptr, templateName, record.spec), 1));
}

int RunQuandt(const char* templateName, QuandtDialogRecord& record) {
    return BreakpointDialogAnswer(RunModalDialog(new AndrewsDlg(nullptr, templateName, record.spec), 1));
}

// A text the user typed past what the record takes is refused rather than
// cut: the edit keeps it and the dialog stays open.
bool FitsEdit(const std::string& text, int chars) {
    // chars counts one more than the edit may hold, so the test is strict: with 256, a text of 255
    // characters passes and one of 256 is refused, and the message names 255.
    if (static_cast<int>(text.size()) < chars) return true;
    ShowMsgDialog("MSG_ERROR", ("Text too long: at most " + std::to_string(chars - 1) + " characters").c_str(), 0, 0);
    return false;
}

}  // namespace

// Keeps a reference to spec, which therefore has to outlive the dialog.
ChowDlg::ChowDlg(TBaseWindow* owner, const char* templateName, BreakpointSpec& spec)
    : TDialog(owner, templateName), spec_(spec) {}

int ChowDlg::OnInitDialog() {
    // The factor test is decided first, so forecast matters only when dates are parsed. A forecast
    // test changes neither prompt nor caption and keeps the template's own.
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
    // Both texts are checked before either is stored, so a refusal leaves the record whole. The
    // first one that is too long ends the test, so the user sees one message at a time.
    if (!FitsEdit(breakpoints, BreakpointSpec::kBreakpointChars) || !FitsEdit(varying, BreakpointSpec::kVaryingChars))
        return false;
    spec_.breakpoints = breakpoints;
    // Where varying regressors are not allowed, the record keeps its former text whatever the edit
    // holds.
    if (spec_.varyingAllowed) spec_.varying = varying;
    return true;
}

// The template name is kept as a std::string, so the comparison in OnInitDialog is by content and
// does not depend on the caller's pointer.
AndrewsDlg::AndrewsDlg(TBaseWindow* owner, const char* templateName, QuandtSpec& spec)
    : TDialog(owner, templateName), templateName_(templateName), spec_(spec) {}

int AndrewsDlg::OnInitDialog() {
    std::vector<std::string> entries;
    // Starts at 1, so the first trimming of the table is not offered and entry i of the combo box
    // stands for kQuandtTrimmings[i + 1].
    for (int i = 1; i < kQuandtTrimmingCount; ++i) entries.push_back(std::to_string(kQuandtTrimmings[i]));
    SetControlItems(kQuandtTrimmingCombo, entries);
    EnableControl(kQuandtWaldLabel, spec_.waldEnabled ? 1 : 0);
    EnableControl(kQuandtWaldEdit, spec_.waldEnabled ? 1 : 0);
    if (templateName_ == "EQ_TEST_QUANDT_CONST") EnableControl(kQuandtVaryingEdit, 0);
    return TDialog::OnInitDialog();
}

bool AndrewsDlg::DoDataExchange(bool save) {
    if (!save) {
        // Valid entries run from 0 to kQuandtTrimmingCount - 2, one fewer than the table has; any
        // other index selects entry 9.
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
    // Stored only after all three texts fit, so a refused save changes nothing in the record.
    spec_.trimmingIndex = Control(kQuandtTrimmingCombo).value;
    spec_.lrName = lr;
    spec_.waldName = wald;
    spec_.varying = varying;
    return true;
}

void AndrewsDlg::OnOK() {
    // A refused save returns before EndDialog, which keeps the dialog open with the user's text.
    if (!DoDataExchange(true)) return;
    const int index = spec_.trimmingIndex;
    // Undoes the shift of the combo box: entry 0 gives kQuandtTrimmings[1]. An index without a
    // table entry, such as -1, gives 0.
    spec_.trimming = index >= 0 && index + 1 < kQuandtTrimmingCount ? kQuandtTrimmings[index + 1] : 0;
    EndDialog(kIdOk);
}

void RegisterBreakpointDialogsWithTheKit() {
    // One function serves both names, since RunChow receives the template name and passes it on to
    // the dialog.
    for (const char* name : {"EQ_TEST_CHOW_CONST", "EQ_TEST_CHOW_VARY"})
        RegisterDialogRunner(name, NamedRunner<ChowDialogRecord, RunChow>);
    for (const char* name : {"EQ_TEST_QUANDT_CONST", "EQ_TEST_QUANDT_VARY"})
        RegisterDialogRunner(name, NamedRunner<QuandtDialogRecord, RunQuandt>);
}
