// The link manager dialog: the exchange with a LinkSpec and the Refresh
// and Break buttons (its template is templates/link_manage_dialog.dlg).
#include "ui/workfile/link_manage_dialog.h"

#include <string>

#include "command/commands/link_commands.h"
#include "core/text/current_error.h"
#include "ui/kit/dialog.h"
#include "ui/kit/message_box.h"
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "data/series/series.h"
#include "ui/workfile/page_sheets.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Asks which kinds of linked objects to treat and in which scope, then runs the refresh or the
// break from within the dialog. RunLinkManageDialog keeps a LinkSpec on its stack and presets it
// from the selection in the workfile window, and LinkManageDialog exchanges its controls with that
// spec. Refresh and Break both save the controls, end the dialog and hand the spec to the command.
// Success or failure is judged by the shared pending error, which is why the selection lookup
// clears it.
constexpr int kLinkObjectsCheck = 1860;
constexpr int kDatabaseLinksCheck = 1861;
constexpr int kFormulaeCheck = 1862;
constexpr int kAllPagesRadio = 1863;
constexpr int kActivePageRadio = 1864;
constexpr int kBreakButton = 1865;
constexpr int kRefreshButton = 1866;
constexpr int kListedRadio = 1867;
constexpr int kObjectListEdit = 1868;

class LinkManageDialog : public TDialog {
public:
    explicit LinkManageDialog(LinkSpec* spec) : TDialog(nullptr, "LINK_MANAGE"), spec_(spec) {}
    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kObjectListEdit, spec_->objectList, static_cast<int>(LinkSpec::kListLength));
        if (save) {
            // All pages wins over listed, and the active page is the fallback, also when no radio
            // is on.
            spec_->scope = Control(kAllPagesRadio).value    ? LinkSpec::kAllPages
                           : Control(kListedRadio).value ? LinkSpec::kListed
                                                         : LinkSpec::kActivePage;
            spec_->linkObjects = Control(kLinkObjectsCheck).value;
            spec_->databaseLinks = Control(kDatabaseLinksCheck).value;
            spec_->formulae = Control(kFormulaeCheck).value;
        } else {
            SetControlValue(kAllPagesRadio, spec_->scope == LinkSpec::kAllPages);
            SetControlValue(kActivePageRadio, spec_->scope == LinkSpec::kActivePage);
            SetControlValue(kListedRadio, spec_->scope == LinkSpec::kListed);
            SetControlValue(kLinkObjectsCheck, spec_->linkObjects);
            SetControlValue(kDatabaseLinksCheck, spec_->databaseLinks);
            SetControlValue(kFormulaeCheck, spec_->formulae);
            // The list can be typed into only for the listed scope. Its text is exchanged in every
            // scope, so it is not lost when another one is chosen.
            EnableControl(kObjectListEdit, spec_->scope == LinkSpec::kListed);
        }
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        // Only a radio being switched on matters. The radios cleared below and the check boxes
        // fall out here, so clearing the others does not start another round.
        if (control.kind != ControlKind::kRadioButton || control.value != 1) return;
        for (int id : {kAllPagesRadio, kActivePageRadio, kListedRadio})
            if (id != control.id) SetControlValue(id, 0);
        EnableControl(kObjectListEdit, control.id == kListedRadio);
    }
    bool OnCommand(int id) override {
        if (id != kRefreshButton && id != kBreakButton) return TDialog::OnCommand(id);
        // The commands read the spec and not the controls, so the choices have to be saved before
        // either one runs.
        DoDataExchange(true);
        // The dialog ends with the OK code whatever the command does afterwards. spec_ is used
        // after this call, so the dialog object has to outlive it; the spec itself lives in
        // RunLinkManageDialog until the modal run returns.
        EndDialog(kIdOk);
        const bool refresh = id == kRefreshButton;
        if (refresh) RefreshLinkedObjects(*spec_);
        else BreakLinkedObjects(*spec_);
        // The commands' results are not looked at here; a pending error is what decides between
        // the completion message and the error display.
        if (!ErrorPending()) ShowMsgDialog("MSG_EXCLAMATION", refresh ? "Refresh Complete" : "Break Links Complete", 1, 0);
        else ShowError();
        return true;
    }

private:
    LinkSpec* spec_;
};

}  // namespace

namespace {

// The objects selected in the current workfile's window that take their
// values from elsewhere (link series, database-linked and formula series),
// each name followed by a blank.
std::string SelectedLinkedObjects() {
    std::string names;
    for (const std::string& name : SelectedObjectNames()) {
        nobject* found = FindPageObject(name.c_str(), 0);
        // A name that is not found is simply skipped. Dropping the error left by the lookup keeps
        // it from being shown later as a failure of the refresh or break.
        ClearError();
        // The cast gives null for objects that are not series and for a failed lookup, so the
        // series tests below are guarded by it.
        auto* values = dynamic_cast<series*>(found);
        if (found && (found->GetTypeCode() == kTypeLink ||
                      (values && (values->IsDatabaseSeries() || values->IsFormulaSeries()))))
            names += name + " ";
    }
    return names.substr(0, LinkSpec::kListLength);
}

}  // namespace

int RunLinkManageDialog() {
    // Without a workfile no dialog appears, and the caller sees the same code as for Cancel.
    if (!GetCurrentWorkfile()) return kIdCancel;
    LinkSpec spec;
    // What is selected in the workfile window is what the dialog lists.
    spec.objectList = SelectedLinkedObjects();
    // With a linked object selected the dialog starts on the listed scope; otherwise the scope
    // LinkSpec starts with is kept.
    if (!spec.objectList.empty()) spec.scope = LinkSpec::kListed;
    return RunModalDialog(new LinkManageDialog(&spec), 1);
}
