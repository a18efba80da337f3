// The exogenous variable's page ("Mod_ExogSpec") and its one-page sheet.
// Every change reaches the model at once; the model puts its state back on
// Cancel (ModSeries::ShowExogenousProperties).
#include "ui/model/model_exogenous_sheet.h"

#include <algorithm>
#include <string>

#include "core/objects/nobject.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/series/series.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/model/model_equation_sheet.h"
#include "ui/kit/message_box.h"
#include "ui/kit/property_sheet.h"
#include "ui/kit/window_registry.h"
#include "workfile/pages/workfile.h"

namespace {

// Edits an exogenous variable: its standard error, and whether the active scenario overrides it
// with a series of its own. The error text is stored in the variable as it is typed, while
// override changes pass the scenario check, go through the Model and end in a Refill that reads
// the state back. SetOverrideToActual is the shared path for creating the override series, reached
// from the button and from the question asked when the box is ticked. The page holds references to
// the model and variable, so both must outlive the sheet.
class ExogSpecPage : public TRefillingPage {
public:
    ExogSpecPage(TPropertySheet* sheet, Model& model, ModSeries& variable)
        : TRefillingPage(sheet, "Mod_ExogSpec"), model_(model), variable_(variable) {}
    int OnInitDialog() override {
        // Calls TPropertyPage directly and does its own Refill below. The standard error is filled
        // in only here, so later refills do not overwrite what the user has typed; an empty one is
        // shown as NA.
        const int result = TPropertyPage::OnInitDialog();
        SetControlTextLimit(kExogStandardErrorEdit, 126);
        const std::string& error = variable_.exogenousStandardError;
        SetControlText(kExogStandardErrorEdit, error.empty() ? std::string("NA") : LowerAsciiOutsideQuotes(error));
        Refill();
        return result;
    }
    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kExogStandardErrorEdit) {
            variable_.exogenousStandardError = control.text.substr(0, 126);
        } else if (control.id == kExogOverrideCheck) {
            if (OverridesRefused()) return;
            const bool on = control.value != 0;
            // Acts only when the box differs from bit 0 of overrideBits, so the question below is
            // not asked again for a variable already overridden.
            if (on != ((variable_.overrideBits & 1) != 0)) {
                model_.SetOverridden(variable_.name, on);
                // The override is already set when the question comes up, so answering No leaves
                // it on without a series. Yes returns early because SetOverrideToActual updates
                // the windows and the page itself.
                if (on && !PageSeries(OverrideName())) {
                    const std::string question =
                        "The override series " + UpperAscii(OverrideName()) + " does not exit.\r\nCreate it?";
                    if (ShowMsgDialog("MSG_QUESTION_YN", question.c_str(), 0, 0) == kIdYes) {
                        SetOverrideToActual();
                        return;
                    }
                }
            }
            UpdateStaleWindows(0);
            Refill();
        }
    }
    bool OnCommand(int id) override {
        if (id == kExogSetOverrideButton) {
            // A refused click still counts as handled, since OverridesRefused has done what is
            // needed.
            if (!OverridesRefused()) SetOverrideToActual();
            return true;
        }
        if (id == kExogControlButton) {
            model_.RunControlDialog(&variable_);
            ShowPendingError();
            return true;
        }
        return TPropertyPage::OnCommand(id);
    }

private:
    // The variable's name plus the active scenario's suffix: GDP with suffix _1 gives GDP_1.
    // Without an active scenario it is the plain name.
    std::string OverrideName() const {
        const Scenario* active = model_.scenarios.active;
        return variable_.name + (active ? active->aliasSuffix : std::string());
    }
    static series* PageSeries(const std::string& name) {
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        nobject* found = page ? page->FindObject(name.c_str(), 0, false) : nullptr;
        // An object of another type under this name counts as no series; the type test must come
        // before the cast.
        return found && found->IsSeries() ? static_cast<series*>(found) : nullptr;
    }
    // A built-in or write-protected active scenario keeps its overrides:
    // the message, and the page shows the unchanged state.
    bool OverridesRefused() {
        const Scenario* active = model_.scenarios.active;
        if (!active) return true;
        std::string message;
        const std::string tail = "\n\r\n\rTo modify Overrides you must change the Active Scenario in Solve Options.";
        if (active->builtIn) message = "The scenario " + active->name + " does not allow overrides." + tail;
        else if (active->writeProtected) message = active->name + " is write protected - Overrides can not be modified." + tail;
        if (message.empty()) return false;
        ShowMsgDialog("MSG_EXCLAMATION", message.c_str(), 0, 0);
        Refill();
        return true;
    }
    // The override series made from the actual one (kept when it exists),
    // and the variable overridden.
    void SetOverrideToActual() {
        series* actual = variable_.FindSlotSeries(kSlotActual, true, false);
        if (actual && !ErrorPending()) {
            const std::string name = OverrideName();
            series* target = PageSeries(name);
            // Values are copied only into a series made here, so an existing override keeps its
            // data and is merely switched on.
            if (!target) {
                target = new series(name.c_str(), 1, 1, kSeriesStored);
                if (!ErrorPending()) {
                    // The shorter length bounds the copy: with 120 and 100 observations only the
                    // first 100 are written, so neither array is overrun.
                    const int n = std::min(target->GetLength(), actual->GetLength());
                    for (int t = 0; t < n; ++t) target->Data()[t] = actual->Data()[t];
                    target->MarkModified();
                }
            }
            // Tested again because creating the series may have failed; the variable is then not
            // marked as overridden.
            if (!ErrorPending()) {
                ShowStatusText((name + " initialized").c_str());
                model_.SetOverridden(variable_.name, true);
            }
        }
        // From here on the steps run after success and failure alike, so an error is shown and the
        // page returns to the model's state.
        variable_.ClearSlots();
        ShowPendingError();
        UpdateStaleWindows(0);
        Refill();
    }
    void Refill() override {
        const Scenario* active = model_.scenarios.active;
        SetControlText(kExogScenarioLabel, active ? active->name : std::string());
        SetControlText(kExogActualLabel, variable_.name);
        SetControlText(kExogOverrideLabel, OverrideName());
        SetControlValue(kExogOverrideCheck, variable_.overrideBits & 1);
    }

    Model& model_;
    ModSeries& variable_;
};

}  // namespace

int RunExogenousSheet(ExogenousSheetRecord& record) {
    assert(record.model && record.variable && "the sheet edits a variable of a model");
    TPropertySheet sheet(nullptr, "Properties");
    sheet.AddPage(new ExogSpecPage(&sheet, *record.model, *record.variable));
    return sheet.DoModal() == kIdOk ? kDialogOk : kDialogCancel;
}

void RegisterModelExogenousSheetWithTheKit() {
    // The equation sheet registers the same runner under this caption, so the order of the two
    // registrations does not matter.
    RegisterSheetRunner("Properties", RunModelPropertiesSheet);
}
