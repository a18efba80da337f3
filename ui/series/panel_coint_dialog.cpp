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
#include "ui/kit/control_rows.h"
#include "ui/kit/dialog_template.h"

namespace {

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
constexpr int kJohansenControls[] = {kPcoJohansenGroup,         kPcoLagIntervalsEdit,      kPcoLagIntervalsGroup,
                                     kPcoLagIntervalsLabel,     kPcoJohansenCaseRadio,     kPcoJohansenCaseRadio + 1,
                                     kPcoJohansenCaseRadio + 2, kPcoJohansenCaseRadio + 3, kPcoJohansenCaseRadio + 4,
                                     kPcoLagIntervalsHint,      kPcoLagIntervalsHint + 1,  kPcoLagIntervalsHint + 2};

void AddTemplate(const char* name) {
    ControlRows add;
    add(kPcoVariablesGroup, ControlKind::kGroupBox, "Variables", 10, 6, 450, 62);
    add(kPcoVariablesHint, ControlKind::kStatic, "Enter at least two pool or ordinary series to test", 20, 22, 430, 14);
    add(kPcoVariablesEdit, ControlKind::kEdit, "", 20, 40, 430, 18);
    add(0xFFFF, ControlKind::kStatic, "Test type", 10, 76, 210, 14);
    add(kPcoTestList, ControlKind::kComboBox, "", 10, 92, 210, 20);
    add(kPcoTrendGroup, ControlKind::kGroupBox, "Deterministic trend specification", 10, 122, 210, 80);
    add(kPcoInterceptRadio, ControlKind::kRadioButton, "&Individual intercept", 20, 140, 190, 16);
    add(kPcoTrendRadio, ControlKind::kRadioButton, "Individual intercept and individual &trend", 20, 160, 190, 16);
    add(kPcoNoneRadio, ControlKind::kRadioButton, "&No intercept or trend", 20, 180, 190, 16);
    add(kPcoLagGroup, ControlKind::kGroupBox, "Lag length", 230, 76, 230, 150);
    add(kPcoAutomaticLagRadio, ControlKind::kRadioButton, "&Automatic selection:", 240, 94, 210, 16);
    add(kPcoCriterionList, ControlKind::kComboBox, "", 250, 114, 200, 20);
    add(kPcoMaxLagsLabel, ControlKind::kStatic, "Ma&ximum lags:", 250, 142, 100, 14);
    add(kPcoMaxLagsEdit, ControlKind::kEdit, "", 350, 140, 100, 18);
    add(kPcoMaxLagsHint, ControlKind::kStatic, "(* - indicates automatic selection of maximum lags)", 250, 162, 200, 28);
    add(kPcoUserLagRadio, ControlKind::kRadioButton, "&User specified: ", 240, 198, 110, 16);
    add(kPcoUserLagEdit, ControlKind::kEdit, "", 350, 196, 100, 18);
    add(kPcoSpectralGroup, ControlKind::kGroupBox, "Spectral estimation", 230, 234, 230, 130);
    add(kPcoKernelLabel, ControlKind::kStatic, "Kernel method:", 240, 254, 100, 14);
    add(kPcoKernelList, ControlKind::kComboBox, "", 340, 250, 110, 20);
    add(kPcoAutomaticBandwidthRadio, ControlKind::kRadioButton, "Auto&matic:", 240, 282, 100, 16);
    add(kPcoBandwidthMethodList, ControlKind::kComboBox, "", 340, 280, 110, 20);
    add(kPcoBandwidthMethodLabel, ControlKind::kStatic, "Newey-West bandwidth", 340, 304, 110, 14);
    add(kPcoUserBandwidthRadio, ControlKind::kRadioButton, "User s&pecified: ", 240, 332, 100, 16);
    add(kPcoUserBandwidthEdit, ControlKind::kEdit, "", 340, 330, 110, 18);
    add(kPcoJohansenGroup, ControlKind::kGroupBox, "Deterministic trend assumption of test", 10, 122, 250, 120);
    add(kPcoJohansenCaseRadio, ControlKind::kRadioButton, "&1) No deterministic trend", 20, 140, 230, 16);
    add(kPcoJohansenCaseRadio + 1, ControlKind::kRadioButton, "&2) No deterministic trend (restricted constant)", 20,
        160, 230, 16);
    add(kPcoJohansenCaseRadio + 2, ControlKind::kRadioButton, "&3) Linear deterministic trend", 20, 180, 230, 16);
    add(kPcoJohansenCaseRadio + 3, ControlKind::kRadioButton, "&4) Linear deterministic trend (restricted)", 20, 200,
        230, 16);
    add(kPcoJohansenCaseRadio + 4, ControlKind::kRadioButton, "&5) Quadratic deterministic trend", 20, 220, 230, 16);
    add(kPcoLagIntervalsGroup, ControlKind::kGroupBox, "Lag intervals", 270, 122, 190, 120);
    add(kPcoLagIntervalsLabel, ControlKind::kStatic, "Lag intervals (in first differences):", 280, 140, 170, 14);
    add(kPcoLagIntervalsEdit, ControlKind::kEdit, "", 280, 158, 170, 18);
    add(kPcoLagIntervalsHint, ControlKind::kStatic, "Pairs of first and last lags,", 280, 184, 170, 14);
    add(kPcoLagIntervalsHint + 1, ControlKind::kStatic, "e.g. 1 2 for lags 1 to 2,", 280, 200, 170, 14);
    add(kPcoLagIntervalsHint + 2, ControlKind::kStatic, "0 0 for none.", 280, 216, 170, 14);
    add(1, ControlKind::kDefaultButton, "OK", 300, 386, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 385, 386, 75, 23);
    RegisterDialogTemplate(name, "Panel Cointegration Test", 470, 420, add.rows);
}

class PCointDialog : public TDialog {
public:
    PCointDialog(PanelCointOptions* record, const char* templateName)
        : TDialog(nullptr, templateName), record_(record), pool_(templateName_ == "POOL_COINT") {}

    int OnInitDialog() override {
        PanelCointOptions& r = *record_;
        // Pedroni takes at most seven series; the positions then start at
        // Kao, one below the test codes.
        offset_ = r.seriesCount > 7 ? 1 : 0;
        if (offset_) {
            SetControlItems(kPcoTestList, {"Kao (Engle-Granger based)", "Fisher (combined Johansen)"});
            if (r.test == kCointPedroni) r.test = kCointKao;
        } else {
            SetControlItems(kPcoTestList, {"Pedroni (Engle-Granger based)", "Kao (Engle-Granger based)",
                                           "Fisher (combined Johansen)"});
        }
        SetControlValue(kPcoTestList, r.test - offset_);
        SetControlItems(kPcoCriterionList, {"Akaike", "Schwarz", "Hannan-Quinn"});
        SetControlValue(kPcoCriterionList, r.criterion >= 1 && r.criterion <= 3 ? r.criterion - 1 : 1);
        SetControlItems(kPcoKernelList, {"Bartlett", "Parzen", "Quadratic spectral"});
        SetControlValue(kPcoKernelList, ListPositionOfKernelCode(r.kernel));
        SetControlItems(kPcoBandwidthMethodList, {"Newey-West", "Andrews"});
        SetControlValue(kPcoBandwidthMethodList, 0);
        if (!pool_)
            for (int id : {kPcoVariablesGroup, kPcoVariablesHint, kPcoVariablesEdit}) {
                ShowControl(id, kShowHide);
                EnableControl(id, 0);
            }
        const int result = TDialog::OnInitDialog();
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
            if (Control(kPcoNoneRadio).value) r.deterministic = 0;
            else if (Control(kPcoTrendRadio).value) r.deterministic = 2;
            else r.deterministic = 1;
            for (int c = 0; c < 5; ++c)
                if (Control(kPcoJohansenCaseRadio + c).value) r.johansenCase = c + 1;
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

    void OnControlChanged(const DialogControl& control) override {
        PanelCointOptions& r = *record_;
        const int id = control.id;
        if (id == kPcoTestList) {
            r.test = control.value + offset_;
        } else if (id == kPcoCriterionList) {
            r.criterion = control.value + 1;
        } else if (id == kPcoKernelList) {
            r.kernel = KernelCodeOfListPosition(control.value);
        } else if (id == kPcoBandwidthMethodList) {
            r.bandwidthMethod = control.value == 1 ? 1 : 2;
        } else if (id == kPcoNoneRadio || id == kPcoInterceptRadio || id == kPcoTrendRadio) {
            if (control.value) SetTrend(id);
            return;
        } else if (id >= kPcoJohansenCaseRadio && id < kPcoJohansenCaseRadio + 5) {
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

    void UpdateControls() {
        const int t = Control(kPcoTestList).value + offset_;
        const bool fisher = t == kCointFisher;
        for (int id : kEngleGrangerControls) ShowControl(id, fisher ? kShowHide : kShowShow);
        for (int id : kJohansenControls) ShowControl(id, fisher ? kShowShow : kShowHide);
        // Automatic bandwidths are Newey-West's: the method list stays hidden.
        ShowControl(kPcoBandwidthMethodList, kShowHide);
        if (fisher) return;
        const bool automatic = Control(kPcoAutomaticLagRadio).value != 0;
        for (int id : {kPcoCriterionList, kPcoMaxLagsEdit, kPcoMaxLagsLabel, kPcoMaxLagsHint}) EnableControl(id, automatic);
        EnableControl(kPcoUserLagEdit, !automatic);
        // Kao always has individual intercepts.
        const bool kao = t == kCointKao;
        if (kao && (Control(kPcoTrendRadio).value || Control(kPcoNoneRadio).value)) SetTrend(kPcoInterceptRadio);
        EnableControl(kPcoNoneRadio, !kao);
        EnableControl(kPcoTrendRadio, !kao);
        EnableControl(kPcoUserBandwidthEdit, Control(kPcoUserBandwidthRadio).value != 0);
    }

    PanelCointOptions* record_;
    bool pool_;
    int offset_ = 0;
};

}  // namespace

int RunPanelCointDialog(PanelCointOptions& record, const char* templateName) {
    return RunDialogOnCopy(record, [&](PanelCointOptions* edited) { return new PCointDialog(edited, templateName); });
}

void RegisterPanelCointDialogTemplates() {
    AddTemplate("POOL_COINT");
    AddTemplate("PANEL_COINT");
}
