// The panel unit-root dialog: the test, the order of differences, the
// deterministic terms, the balanced sample, the lags (chosen by a
// criterion up to a maximum, or given) and the spectral estimation, with
// the lag and bandwidth it suggests from the shortest cross-section.
#include "ui/series/panel_unit_root_dialog.h"

#include <string>
#include <vector>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "estimation/panel/unit_root/panel_root_dialogs.h"
#include "estimation/panel/unit_root/panel_unit_root.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/series/panel_coint_dialog.h"

namespace {

// The test list's codes in list order.
constexpr int kTestCodes[] = {kPanelRootSummary, kPanelRootLlc,       kPanelRootBreitung, kPanelRootIps,
                              kPanelRootFisherAdf, kPanelRootFisherPp, kPanelRootHadri};
// Taken from the array itself, so a test added to kTestCodes is counted here, but its label must
// go at the same place in the list filled by OnInitDialog.
constexpr int kTestCount = static_cast<int>(sizeof kTestCodes / sizeof kTestCodes[0]);

// Caps the lag and bandwidth texts; the pool series name has the shorter limit below.
constexpr int kEditLength = 2047;
constexpr int kObjectNameLength = 32;

// Turns a stored test code into its place in the list. A code that is not in the table gives 0, so
// the list then shows its first entry, "Summary".
int TestPosition(int code) {
    for (int p = 0; p < kTestCount; ++p)
        if (kTestCodes[p] == code) return p;
    return 0;
}

bool OneOf(int code, std::initializer_list<int> codes) {
    for (int c : codes)
        if (c == code) return true;
    return false;
}

// The record and the controls are kept in step by two routes. The four lists write their choice
// into the record as soon as they change, in OnControlChanged, while edits, check boxes and radio
// buttons reach it when DoDataExchange saves. UpdateControls decides what is enabled from the
// control values and not from the record, so it can run before a save.
class PUrootDialog : public TDialog {
public:
    PUrootDialog(PanelUnitRootOptions* record, const char* templateName, const PanelUnitRootDialogContext& context)
        : TDialog(nullptr, templateName), record_(record), context_(context) {
        // A series' first dialog offers user lags with a suggested length.
        if (!record_->dialogSeen && context_.isSeries && !IsProgramRunning()) {
            // dialogSeen is left at 0 on this branch, and that is what makes OnInitDialog ask for
            // a suggested lag. The other branch sets it to 1, so the lags in the record are shown
            // as they stand.
            record_->userLag = 1;
            record_->autoLag = 0;
        } else {
            record_->dialogSeen = 1;
        }
        // Just the pool template lets the user type the series name; DoDataExchange skips that
        // edit for the other two, so their objectName stays as the caller gave it.
        pool_ = templateName_ == "POOL_UROOT";
    }

    int OnInitDialog() override {
        // The three templates share one set of ids. After these two tests a pool shows both the
        // series name and the balanced check, a group shows the check alone, and a panel series
        // shows neither.
        if (!pool_) {
            ShowControl(kPurPoolSeriesGroup, kShowHide);
            ShowControl(kPurPoolSeriesEdit, kShowHide);
            EnableControl(kPurPoolSeriesGroup, 0);
            EnableControl(kPurPoolSeriesEdit, 0);
        }
        if (templateName_ == "PANEL_UROOT") {
            ShowControl(kPurBalancedCheck, kShowHide);
            EnableControl(kPurBalancedCheck, 0);
        }
        // The order must match kTestCodes, since a position in this list is used as an index into
        // that table. For example, position 2 is Breitung in both.
        SetControlItems(kPurTestList, {"Summary", "Common root - Levin, Lin, Chu", "Common root - Breitung",
                                       "Individual root - Im, Pesaran, Shin", "Individual root - Fisher - ADF",
                                       "Individual root - Fisher - PP", "Hadri"});
        SetControlItems(kPurCriterionList, {"Akaike", "Schwarz", "Hannan-Quinn", "Modified Akaike",
                                            "Modified Schwarz", "Modified Hannan-Quinn"});
        SetControlItems(kPurKernelList, {"Bartlett", "Parzen", "Quadratic spectral"});
        SetControlItems(kPurBandwidthMethodList, {"Newey-West", "Andrews"});
        const int result = TDialog::OnInitDialog();
        // Reads the chosen test and the radio buttons from the controls, so it has to follow the
        // base initialisation.
        UpdateControls();
        if (!record_->dialogSeen) {
            record_->dialogSeen = 1;
            // Suggest looks at the user-lag flag and object name in the record, so the controls
            // are saved there first. dialogSeen is already 1 by now, so a later opening on this
            // record keeps its lags.
            DoDataExchange(true);
            Suggest(kLagSuggestion);
            UpdateControls();
        }
        return result;
    }

    // With save set, controls go to the record, otherwise the record goes to the controls. Test,
    // criterion and kernel are missing from the save branch because OnControlChanged has already
    // stored them. The difference and the deterministic terms keep their old value if none of
    // their buttons is on.
    bool DoDataExchange(bool save) override {
        PanelUnitRootOptions& r = *record_;
        if (pool_) ExchangeEditString(*this, save, kPurPoolSeriesEdit, r.objectName, kObjectNameLength);
        ExchangeEditString(*this, save, kPurMaxLagsEdit, r.maxLagText, kEditLength);
        ExchangeEditString(*this, save, kPurUserLagEdit, r.userLagText, kEditLength);
        ExchangeEditString(*this, save, kPurUserBandwidthEdit, r.userBandwidthText, kEditLength);
        ExchangeCheck(*this, save, kPurBalancedCheck, r.balanced);
        ExchangeCheck(*this, save, kPurAutomaticLagRadio, r.autoLag);
        ExchangeCheck(*this, save, kPurUserLagRadio, r.userLag);
        ExchangeCheck(*this, save, kPurAutomaticBandwidthRadio, r.autoBandwidth);
        ExchangeCheck(*this, save, kPurUserBandwidthRadio, r.userBandwidth);
        if (save) {
            for (int d = 0; d < 3; ++d)
                if (Control(kPurLevelRadio + d).value) r.difference = d;
            if (Control(kPurNoneRadio).value) r.deterministic = 0;
            else if (Control(kPurInterceptRadio).value) r.deterministic = 1;
            else if (Control(kPurTrendRadio).value) r.deterministic = 2;
            // Method 0 stands for a user bandwidth. Without one, 1 is kept and any other value
            // becomes 2.
            if (r.userBandwidth) r.bandwidthMethod = 0;
            else if (r.bandwidthMethod != 1) r.bandwidthMethod = 2;
        } else {
            for (int d = 0; d < 3; ++d) SetControlValue(kPurLevelRadio + d, r.difference == d);
            SetDeterministic(r.deterministic == 0 ? kPurNoneRadio : r.deterministic == 2 ? kPurTrendRadio
                                                                                          : kPurInterceptRadio);
            SetControlValue(kPurTestList, TestPosition(r.test));
            // The record counts criteria from 1 and the list from 0, so criterion 3 selects
            // position 2, "Hannan-Quinn". A value outside 1 to 6 shows position 1, "Schwarz".
            SetControlValue(kPurCriterionList, r.criterion >= 1 && r.criterion <= 6 ? r.criterion - 1 : 1);
            SetControlValue(kPurKernelList, ListPositionOfKernelCode(r.kernel));
            // Method 1 is the second entry, "Andrews"; both 0 and 2 show the first, "Newey-West".
            SetControlValue(kPurBandwidthMethodList, r.bandwidthMethod == 1 ? 1 : 0);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        PanelUnitRootOptions& r = *record_;
        const int id = control.id;
        if (id == kPurTestList) {
            // A position outside the table, such as -1 for no selection, falls back to the first
            // code instead of reading past the array.
            r.test = kTestCodes[control.value >= 0 && control.value < kTestCount ? control.value : 0];
        } else if (id == kPurCriterionList) {
            r.criterion = control.value + 1;
        } else if (id == kPurKernelList) {
            r.kernel = KernelCodeOfListPosition(control.value);
        } else if (id == kPurBandwidthMethodList) {
            r.bandwidthMethod = control.value == 1 ? 1 : 2;
        } else if (id >= kPurLevelRadio && id < kPurLevelRadio + 3) {
            // Switches the other two difference buttons off. No enabled state depends on the
            // difference, so the handler returns without UpdateControls.
            if (control.value)
                for (int d = 0; d < 3; ++d) SetControlValue(kPurLevelRadio + d, kPurLevelRadio + d == id);
            return;
        } else if (id == kPurNoneRadio || id == kPurInterceptRadio || id == kPurTrendRadio) {
            if (control.value) SetDeterministic(id);
            return;
        } else if (id == kPurUserLagRadio || id == kPurAutomaticLagRadio) {
            // The two lag buttons exclude each other, so the partner is cleared here. Choosing
            // user lags then saves before suggesting, because Suggest reads the flag from the
            // record, and for a pool also the series name typed so far.
            SetControlValue(id == kPurUserLagRadio ? kPurAutomaticLagRadio : kPurUserLagRadio, 0);
            if (id == kPurUserLagRadio) {
                DoDataExchange(true);
                Suggest(kLagSuggestion);
            }
        } else if (id == kPurBalancedCheck) {
            // Suggests a common lag only when the user had not chosen lags.
            const bool userBefore = Control(kPurUserLagRadio).value != 0;
            // UpdateControls may switch the lag choice to user lags when the box is ticked, which
            // is why userBefore is read ahead of it and the save comes after it. If automatic lags
            // were on and the box is ticked, the record now says user lags and a length is
            // suggested; if user lags were on already, the typed length stays.
            UpdateControls();
            DoDataExchange(true);
            if (!userBefore) Suggest(kLagSuggestion);
        } else if (id == kPurUserBandwidthRadio || id == kPurAutomaticBandwidthRadio) {
            // Same pattern as for the lags: clear the partner, save, then suggest a bandwidth.
            SetControlValue(id == kPurUserBandwidthRadio ? kPurAutomaticBandwidthRadio : kPurUserBandwidthRadio, 0);
            if (id == kPurUserBandwidthRadio) {
                DoDataExchange(true);
                Suggest(kBandwidthSuggestion);
            }
        } else {
            return;
        }
        UpdateControls();
    }

private:
    enum Suggestion { kLagSuggestion, kBandwidthSuggestion };

    void SetDeterministic(int id) {
        for (int radio : {kPurNoneRadio, kPurInterceptRadio, kPurTrendRadio}) SetControlValue(radio, radio == id);
    }

    // The lag or bandwidth for the shortest cross-section, written into
    // the record and its edit; nothing when the record has neither user
    // lags nor a user bandwidth, or the object gives no count.
    void Suggest(Suggestion kind) {
        PanelUnitRootOptions& r = *record_;
        // Either flag lets the call through; the kind then decides which text is replaced. A lag
        // request with only a user bandwidth set changes no text but still stores the count.
        if (!r.userLag && !r.userBandwidth) return;
        if (!context_.observationCount) return;
        // A negative count means no count is available and leaves record and edits alone; zero is
        // passed on to the formulas.
        const int b = context_.observationCount(r.objectName);
        if (b < 0) return;
        if (kind == kLagSuggestion && r.userLag) {
            // Replaces whatever the edit held. Record and control are both written, so a later
            // save reads back the same text.
            r.userLagText = std::to_string(SuggestedPanelLag(b));
            SetControlText(kPurUserLagEdit, r.userLagText);
        }
        if (kind == kBandwidthSuggestion && r.userBandwidth) {
            r.userBandwidthText = std::to_string(SuggestedPanelBandwidth(b));
            SetControlText(kPurUserBandwidthEdit, r.userBandwidthText);
        }
        r.suggestionCount = b;
    }

    void EnableAll(std::initializer_list<int> ids, bool enable) {
        for (int id : ids) EnableControl(id, enable);
    }

    // The order of the steps matters: broad enabling comes first and narrower rules then overrule
    // it. Run it again after a change to the test, the balanced check, or a lag or bandwidth
    // button.
    void UpdateControls() {
        const int position = Control(kPurTestList).value;
        // A position outside the list gives 0, which is in none of the number lists below.
        const int a = position >= 0 && position < kTestCount ? kTestCodes[position] : 0;
        // No deterministic terms only where the test has a form without.
        const bool noneAllowed = OneOf(a, {1, 3, 4, 12, 15});
        EnableControl(kPurNoneRadio, noneAllowed);
        // A choice the new test does not allow must not stay selected on a disabled button, so it
        // moves to the intercept.
        if (!noneAllowed && Control(kPurNoneRadio).value) SetDeterministic(kPurInterceptRadio);
        EnableAll({kPurInterceptRadio, kPurTrendRadio}, true);
        if (a == kPanelRootBreitung) {
            // Breitung leaves the trend as the one choice. The line that enables intercept and
            // trend has to come before this block, or both would stay as Breitung left them after
            // a change to another test.
            if (Control(kPurNoneRadio).value || Control(kPurInterceptRadio).value) SetDeterministic(kPurTrendRadio);
            EnableAll({kPurNoneRadio, kPurInterceptRadio}, false);
        }
        const bool lagBased = OneOf(a, {1, 3, 4, 6, 12});
        if (lagBased) {
            EnableAll({kPurLagGroup, kPurUserLagRadio}, true);
            // Visibility is tested as well because the panel template hides the check, and a
            // hidden value must not force user lags. With a balanced sample the automatic button
            // is turned off and disabled.
            if (Control(kPurBalancedCheck).value && Control(kPurBalancedCheck).visible) {
                SetControlValue(kPurAutomaticLagRadio, 0);
                SetControlValue(kPurUserLagRadio, 1);
                EnableControl(kPurAutomaticLagRadio, false);
                EnableControl(kPurUserLagEdit, true);
            } else {
                EnableControl(kPurUserLagEdit, !Control(kPurAutomaticLagRadio).value);
                EnableAll({kPurAutomaticLagRadio, kPurCriterionList, kPurMaxLagsLabel, kPurMaxLagsEdit, kPurMaxLagsHint},
                          true);
            }
        } else if (a == kPanelRootFisherPp || a == kPanelRootHadri) {
            EnableAll({kPurLagGroup, kPurAutomaticLagRadio, kPurUserLagRadio, kPurCriterionList, kPurMaxLagsLabel,
                       kPurUserLagEdit, kPurMaxLagsEdit, kPurMaxLagsHint},
                      false);
        }
        const bool spectral = OneOf(a, {1, 3, 15, 20});
        EnableAll({kPurSpectralGroup, kPurKernelList, kPurKernelLabel, kPurAutomaticBandwidthRadio,
                   kPurUserBandwidthRadio, kPurBandwidthMethodList, kPurBandwidthMethodLabel, kPurUserBandwidthEdit},
                  spectral);
        // Reads back the enabled state just set on the group, so this must stay below the lag
        // branches. It has the last word on the criterion and maximum controls, which the branch
        // above may have enabled while user lags are chosen.
        const bool lagActive = Control(kPurLagGroup).enabled;
        const bool automaticLags = Control(kPurAutomaticLagRadio).value && lagActive;
        EnableAll({kPurCriterionList, kPurMaxLagsEdit, kPurMaxLagsLabel, kPurMaxLagsHint}, automaticLags);
        // Narrows the general enabling above: the method list needs the automatic button and the
        // edit needs the user button.
        EnableControl(kPurBandwidthMethodList, Control(kPurAutomaticBandwidthRadio).value && spectral);
        EnableControl(kPurUserBandwidthEdit, Control(kPurUserBandwidthRadio).value && spectral);
    }

    // Not owned; the record must outlive the dialog. The context below is held by value.
    PanelUnitRootOptions* record_;
    PanelUnitRootDialogContext context_;
    bool pool_ = false;
};

int RunPanelUnitRootDialog(PanelUnitRootOptions& record, const char* templateName,
                           const PanelUnitRootDialogContext& context) {
    // The dialog edits the copy it is handed, not the caller's record.
    return RunDialogOnCopy(record, [&](PanelUnitRootOptions* edited) {
        return new PUrootDialog(edited, templateName, context);
    });
}

}  // namespace

namespace {

// Adapts the argument order to what NamedRunner takes. The name is passed through as the template,
// which is how one runner serves three dialogs.
int RunPanelUnitRootDialogOfRecord(const char* name, PanelUnitRootDialogRecord& record) {
    return RunPanelUnitRootDialog(record.options, name, record.context);
}

int RunPanelCointDialogOfRecord(const char* name, PanelCointDialogRecord& record) {
    return RunPanelCointDialog(record.options, name);
}

}  // namespace

// Both record types are bound to their names here, so a name must be paired with the record type
// its callers pass.
void RegisterPanelUnitRootDialogWithTheKit() {
    for (const char* name : {"PANEL_UROOT", "POOL_UROOT", "GROUP_UROOT"})
        RegisterDialogRunner(name, NamedRunner<PanelUnitRootDialogRecord, RunPanelUnitRootDialogOfRecord>);
    for (const char* name : {"POOL_COINT", "PANEL_COINT"})
        RegisterDialogRunner(name, NamedRunner<PanelCointDialogRecord, RunPanelCointDialogOfRecord>);
}
