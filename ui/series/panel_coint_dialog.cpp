// The panel cointegration dialog: the test (Pedroni and Kao on the
// Engle-Granger residuals, or the Fisher combination of Johansen tests),
// and for the residual tests their deterministic terms, lags and spectral
// estimation, for the Johansen tests their trend case and lag intervals.
#include "ui/series/panel_coint_dialog.h"

#include <string>
#include <vector>

#include "estimation/panel/unit_root/panel_coint.h"
#include "estimation/panel/unit_root/panel_unit_root.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"

namespace {

// Limits for the edit exchange; the lag intervals have a shorter one, which the save step also
// enforces on the text.
constexpr int kTextLength = 2047;
constexpr int kLagIntervalsLength = 127;

// The residual tests' controls and the Johansen test's.
constexpr int kEngleGrangerControls[] = {kPcoTrendGroup,         kPcoNoneRadio,         kPcoInterceptRadio,
                                         kPcoTrendRadio,         kPcoLagGroup,          kPcoAutomaticLagRadio,
                                         kPcoUserLagRadio,       kPcoCriterionList,     kPcoMaxLagsLabel,
                                         kPcoUserLagEdit,        kPcoMaxLagsEdit,       kPcoSpectralGroup,
                                         kPcoKernelList,         kPcoAutomaticBandwidthRadio, kPcoUserBandwidthRadio,
                                         kPcoUserBandwidthEdit,  kPcoBandwidthMethodLabel, kPcoKernelLabel,
                                         kPcoMaxLagsHint};
// The five trend cases and the three hint lines are reached by adding to a first id, so their ids
// in the template must stay consecutive.
constexpr int kJohansenControls[] = {kPcoJohansenGroup,         kPcoLagIntervalsEdit,      kPcoLagIntervalsGroup,
                                     kPcoLagIntervalsLabel,     kPcoJohansenCaseRadio,     kPcoJohansenCaseRadio + 1,
                                     kPcoJohansenCaseRadio + 2, kPcoJohansenCaseRadio + 3, kPcoJohansenCaseRadio + 4,
                                     kPcoLagIntervalsHint,      kPcoLagIntervalsHint + 1,  kPcoLagIntervalsHint + 2};

// The record is filled in two ways: the lists write their choice as soon as it changes, while the
// radios and edits are read in DoDataExchange. UpdateControls then derives from the test and the
// radios what is shown and enabled.
class PCointDialog : public TDialog {
public:
    // pool_ reads the base's templateName_, which is ready because a base class is constructed
    // before the members.
    PCointDialog(PanelCointOptions* record, const char* templateName)
        : TDialog(nullptr, templateName), record_(record), pool_(templateName_ == "POOL_COINT") {}

    int OnInitDialog() override {
        PanelCointOptions& r = *record_;
        // Pedroni takes at most seven series; the positions then start at
        // Kao, one below the test codes.
        offset_ = r.seriesCount > 7 ? 1 : 0;
        if (offset_) {
            SetControlItems(kPcoTestList, {"Kao (Engle-Granger based)", "Fisher (combined Johansen)"});
            // Pedroni has no position in the shorter list. Without this change its position would
            // come out one below Kao's, outside the list.
            if (r.test == kCointPedroni) r.test = kCointKao;
        } else {
            SetControlItems(kPcoTestList, {"Pedroni (Engle-Granger based)", "Kao (Engle-Granger based)",
                                           "Fisher (combined Johansen)"});
        }
        // Position plus offset_ is the test code everywhere in this class. Kao is at position 1
        // with seven series and at position 0 with eight.
        SetControlValue(kPcoTestList, r.test - offset_);
        SetControlItems(kPcoCriterionList, {"Akaike", "Schwarz", "Hannan-Quinn"});
        // Criteria count from 1 and positions from 0. A criterion outside 1 to 3 shows as Schwarz,
        // but the record keeps its value until the list is changed.
        SetControlValue(kPcoCriterionList, r.criterion >= 1 && r.criterion <= 3 ? r.criterion - 1 : 1);
        SetControlItems(kPcoKernelList, {"Bartlett", "Parzen", "Quadratic spectral"});
        // Kernel codes do not follow the list position directly, so both directions go through the
        // conversion functions.
        SetControlValue(kPcoKernelList, ListPositionOfKernelCode(r.kernel));
        SetControlItems(kPcoBandwidthMethodList, {"Newey-West", "Andrews"});
        SetControlValue(kPcoBandwidthMethodList, 0);
        // Only the pool template uses the variables text. Elsewhere its controls are hidden and
        // disabled here, and DoDataExchange leaves the record's text alone.
        if (!pool_)
            for (int id : {kPcoVariablesGroup, kPcoVariablesHint, kPcoVariablesEdit}) {
                ShowControl(id, kShowHide);
                EnableControl(id, 0);
            }
        const int result = TDialog::OnInitDialog();
        // Runs last because it reads the test list and the radios, which have to hold their
        // opening values by then.
        UpdateControls();
        return result;
    }

    bool DoDataExchange(bool save) override {
        PanelCointOptions& r = *record_;
        if (pool_) ExchangeEditString(*this, save, kPcoVariablesEdit, r.variablesText, kTextLength);
        ExchangeCheck(*this, save, kPcoAutomaticLagRadio, r.autoLag);
        ExchangeCheck(*this, save, kPcoUserLagRadio, r.userLag);
        ExchangeEditString(*this, save, kPcoUserLagEdit, r.userLagText, kTextLength);
        ExchangeEditString(*this, save, kPcoMaxLagsEdit, r.maxLagText, kTextLength);
        ExchangeCheck(*this, save, kPcoAutomaticBandwidthRadio, r.autoBandwidth);
        ExchangeCheck(*this, save, kPcoUserBandwidthRadio, r.userBandwidth);
        ExchangeEditString(*this, save, kPcoUserBandwidthEdit, r.bandwidthText, kTextLength);
        ExchangeEditString(*this, save, kPcoLagIntervalsEdit, r.lagIntervals, kLagIntervalsLength);
        if (save) {
            // The codes are 0 for no terms, 1 for intercept and 2 for trend. Intercept is also the
            // result when none of the radios is on, matching the loading side, where any other
            // code shows as intercept.
            if (Control(kPcoNoneRadio).value) r.deterministic = 0;
            else if (Control(kPcoTrendRadio).value) r.deterministic = 2;
            else r.deterministic = 1;
            // Cases count from 1, radios from 0: the third radio stores case 3. If none is on, the
            // earlier case stays.
            for (int c = 0; c < 5; ++c)
                if (Control(kPcoJohansenCaseRadio + c).value) r.johansenCase = c + 1;
            // This relies on the userBandwidth flag exchanged above. A user bandwidth stores
            // method 0; otherwise 1 stays 1 and anything else becomes 2, so a 0 left by an earlier
            // user bandwidth turns into 2 once the bandwidth is automatic.
            if (r.userBandwidth) r.bandwidthMethod = 0;
            else if (r.bandwidthMethod != 1) r.bandwidthMethod = 2;
            // The texts keep what their buffers hold.
            if (r.lagIntervals.size() > kLagIntervalsLength) r.lagIntervals.resize(kLagIntervalsLength);
        } else {
            SetTrend(r.deterministic == 0 ? kPcoNoneRadio : r.deterministic == 2 ? kPcoTrendRadio : kPcoInterceptRadio);
            for (int c = 0; c < 5; ++c) SetControlValue(kPcoJohansenCaseRadio + c, r.johansenCase == c + 1);
        }
        return true;
    }

    // Branches that affect which controls are visible or enabled, and the other list branches,
    // fall through to UpdateControls; the trend and Johansen case radios return early because
    // nothing depends on them there.
    void OnControlChanged(const DialogControl& control) override {
        PanelCointOptions& r = *record_;
        const int id = control.id;
        if (id == kPcoTestList) {
            // With eight series, position 1 is Fisher: 1 + 1 gives the same code that position 2
            // gives with seven or fewer.
            r.test = control.value + offset_;
        } else if (id == kPcoCriterionList) {
            r.criterion = control.value + 1;
        } else if (id == kPcoKernelList) {
            r.kernel = KernelCodeOfListPosition(control.value);
        } else if (id == kPcoBandwidthMethodList) {
            // The list shows Newey-West first, but its code is 2; Andrews, at position 1, has code
            // 1.
            r.bandwidthMethod = control.value == 1 ? 1 : 2;
        } else if (id == kPcoNoneRadio || id == kPcoInterceptRadio || id == kPcoTrendRadio) {
            if (control.value) SetTrend(id);
            return;
        } else if (id >= kPcoJohansenCaseRadio && id < kPcoJohansenCaseRadio + 5) {
            // Only the radio turning on sets the group; the comparison clears the other four in
            // the same pass.
            if (control.value)
                for (int c = 0; c < 5; ++c) SetControlValue(kPcoJohansenCaseRadio + c, kPcoJohansenCaseRadio + c == id);
            return;
        } else if (id == kPcoAutomaticLagRadio || id == kPcoUserLagRadio) {
            SetControlValue(id == kPcoAutomaticLagRadio ? kPcoUserLagRadio : kPcoAutomaticLagRadio, 0);
        } else if (id == kPcoAutomaticBandwidthRadio || id == kPcoUserBandwidthRadio) {
            SetControlValue(id == kPcoAutomaticBandwidthRadio ? kPcoUserBandwidthRadio : kPcoAutomaticBandwidthRadio, 0);
        } else {
            return;
        }
        UpdateControls();
    }

private:
    void SetTrend(int id) {
        for (int radio : {kPcoNoneRadio, kPcoInterceptRadio, kPcoTrendRadio}) SetControlValue(radio, radio == id);
    }

    // Works from the controls rather than the record and can be called repeatedly: each call sets
    // visibility again from the current test, so switching tests back and forth needs no memory of
    // the earlier state.
    void UpdateControls() {
        const int t = Control(kPcoTestList).value + offset_;
        const bool fisher = t == kCointFisher;
        for (int id : kEngleGrangerControls) ShowControl(id, fisher ? kShowHide : kShowShow);
        for (int id : kJohansenControls) ShowControl(id, fisher ? kShowShow : kShowHide);
        // Automatic bandwidths are Newey-West's: the method list stays hidden.
        ShowControl(kPcoBandwidthMethodList, kShowHide);
        // The enabling below concerns only controls that are hidden for Fisher. It is done again
        // when another test is picked, since a change of the test list comes back here.
        if (fisher) return;
        const bool automatic = Control(kPcoAutomaticLagRadio).value != 0;
        for (int id : {kPcoCriterionList, kPcoMaxLagsEdit, kPcoMaxLagsLabel, kPcoMaxLagsHint}) EnableControl(id, automatic);
        EnableControl(kPcoUserLagEdit, !automatic);
        // Kao always has individual intercepts.
        const bool kao = t == kCointKao;
        // The selection moves to the intercept before the other two radios are disabled; otherwise
        // a disabled radio could stay on and be saved as the trend. Going back to Pedroni enables
        // them again but does not restore the earlier choice.
        if (kao && (Control(kPcoTrendRadio).value || Control(kPcoNoneRadio).value)) SetTrend(kPcoInterceptRadio);
        EnableControl(kPcoNoneRadio, !kao);
        EnableControl(kPcoTrendRadio, !kao);
        EnableControl(kPcoUserBandwidthEdit, Control(kPcoUserBandwidthRadio).value != 0);
    }

    PanelCointOptions* record_;
    bool pool_;
    // 1 when the list leaves out Pedroni, else 0; set once in OnInitDialog, before any position is
    // converted.
    int offset_ = 0;
};

}  // namespace

// The dialog works on the record RunDialogOnCopy hands it, so the immediate writes of the lists,
// and the change from Pedroni to Kao on opening, go there and not straight into the caller's
// record.
int RunPanelCointDialog(PanelCointOptions& record, const char* templateName) {
    return RunDialogOnCopy(record, [&](PanelCointOptions* edited) { return new PCointDialog(edited, templateName); });
}
