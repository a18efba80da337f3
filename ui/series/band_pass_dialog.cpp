// The band-pass filter dialog: the filter type, the stationarity assumption
// and detrending, the lead/lag length, the periods and the output names,
// over the filter's dialog record.
#include "ui/series/band_pass_dialog.h"

#include <string>
#include <vector>

#include "stats/filters/band_pass_dialog.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

constexpr int kNameLength = 24;
constexpr int kNumberLength = 32;

void AddTemplate() {
    DialogTemplate t;
    t.name = "SERIES_BANDPASS_FILTER";
    t.caption = "Frequency Filter";
    t.clientWidth = 430;
    t.clientHeight = 250;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(0xFFFF, ControlKind::kGroupBox, "Filter &type", 10, 6, 250, 44);
    add(kBandPassTypeList, ControlKind::kComboBox, "", 18, 22, 234, 20);
    add(0xFFFF, ControlKind::kGroupBox, "Generated output variables", 10, 56, 250, 96);
    add(0xFFFF, ControlKind::kStatic, "Blank fields will not generate output", 18, 70, 234, 14);
    add(0xFFFF, ControlKind::kStatic, "&Cycle series:", 18, 88, 110, 14);
    add(kBandPassCycleEdit, ControlKind::kEdit, "", 130, 86, 122, 18);
    add(0xFFFF, ControlKind::kStatic, "&Non-cyclical series:", 18, 108, 110, 14);
    add(kBandPassNonCyclicalEdit, ControlKind::kEdit, "", 130, 106, 122, 18);
    add(0xFFFF, ControlKind::kStatic, "Matrix for &weights:", 18, 128, 110, 14);
    add(kBandPassWeightEdit, ControlKind::kEdit, "", 130, 126, 122, 18);
    add(kBandPassOrderGroup, ControlKind::kGroupBox, "Stationarity &assumption", 270, 6, 150, 60);
    add(kBandPassI0Radio, ControlKind::kRadioButton, "I(&0) - stationary ", 278, 22, 134, 16);
    add(kBandPassI1Radio, ControlKind::kRadioButton, "I(&1) - random walk ", 278, 42, 134, 16);
    add(kBandPassDetrendGroup, ControlKind::kGroupBox, "&Detrending method", 270, 72, 150, 44);
    add(kBandPassDetrendList, ControlKind::kComboBox, "", 278, 88, 134, 20);
    add(kBandPassLagGroup, ControlKind::kGroupBox, "&Lead/lags", 270, 122, 150, 40);
    add(kBandPassLagEdit, ControlKind::kEdit, "", 278, 138, 60, 18);
    add(0xFFFF, ControlKind::kGroupBox, "&Cycle periods", 10, 158, 250, 48);
    add(0xFFFF, ControlKind::kStatic, "&Low:", 18, 176, 30, 14);
    add(kBandPassLowEdit, ControlKind::kEdit, "", 50, 174, 70, 18);
    add(0xFFFF, ControlKind::kStatic, "&High:", 130, 176, 34, 14);
    add(kBandPassHighEdit, ControlKind::kEdit, "", 166, 174, 70, 18);
    add(1, ControlKind::kDefaultButton, "&OK", 260, 218, 75, 23);
    add(2, ControlKind::kButton, "&Cancel", 345, 218, 75, 23);
    RegisterDialogTemplate(t);
}

class BandPassFilterDialog : public TDialog {
public:
    explicit BandPassFilterDialog(BandPassDialogRecord* record)
        : TDialog(nullptr, "SERIES_BANDPASS_FILTER"), record_(record) {}

    int OnInitDialog() override {
        SetControlItems(kBandPassTypeList,
                        {"Fixed length symmetric (Baxter-King)", "Fixed length symmetric (Christiano-Fitzgerald)",
                         "Full sample asymmetric (Christiano-Fitzgerald)"});
        SetControlValue(kBandPassTypeList, record_->filterType);
        const int result = TDialog::OnInitDialog();
        UpdateControls();
        return result;
    }

    bool DoDataExchange(bool save) override {
        struct Field {
            int id;
            std::string* text;
            int limit;
        } fields[] = {{kBandPassCycleEdit, &record_->cycleName, kNameLength},
                      {kBandPassNonCyclicalEdit, &record_->nonCyclicalName, kNameLength},
                      {kBandPassWeightEdit, &record_->weightName, kNameLength},
                      {kBandPassHighEdit, &record_->highText, kNumberLength},
                      {kBandPassLowEdit, &record_->lowText, kNumberLength},
                      {kBandPassLagEdit, &record_->lagText, kNumberLength}};
        for (const Field& field : fields) ExchangeEditString(*this, save, field.id, *field.text, field.limit);
        if (save) {
            record_->i0Button = Control(kBandPassI0Radio).value;
            record_->i1Button = Control(kBandPassI1Radio).value;
        } else {
            SetControlValue(kBandPassI0Radio, record_->i0Button);
            SetControlValue(kBandPassI1Radio, record_->i1Button);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kBandPassTypeList) {
            if (control.value >= 0) record_->filterType = control.value;
            UpdateControls();
        } else if (control.id == kBandPassDetrendList) {
            if (control.value >= 0) record_->detrending = control.value;
        } else if (control.id == kBandPassI0Radio || control.id == kBandPassI1Radio) {
            // The two assumptions are one group.
            if (control.value) SetControlValue(control.id == kBandPassI0Radio ? kBandPassI1Radio : kBandPassI0Radio, 0);
            record_->i0Button = Control(kBandPassI0Radio).value;
            record_->i1Button = Control(kBandPassI1Radio).value;
            UpdateControls();
        }
    }

private:
    // The lag belongs to the fixed-length filters; Baxter-King has no
    // stationarity assumption or detrending; drift adjustment needs I(1).
    void UpdateControls() {
        const int type = Control(kBandPassTypeList).value;
        const int fixedLength = type == 0 || type == 1;
        EnableControl(kBandPassLagEdit, fixedLength);
        EnableControl(kBandPassLagGroup, fixedLength);
        const int assumptions = type != 0;
        for (int id : {kBandPassI0Radio, kBandPassI1Radio, kBandPassOrderGroup, kBandPassDetrendList,
                       kBandPassDetrendGroup})
            EnableControl(id, assumptions);
        std::vector<std::string> methods = {"None", "Remove mean", "Remove linear trend"};
        if (record_->i0Button) {
            if (record_->detrending == 3) record_->detrending = 2;
        } else {
            methods.push_back("Drift adjust");
        }
        SetControlItems(kBandPassDetrendList, methods);
        SetControlValue(kBandPassDetrendList, record_->detrending);
    }

    BandPassDialogRecord* record_;
};

int RunBandPassDialog(BandPassDialogRecord& record) {
    return RunDialogOnCopy(record, [&](auto* edited) { return new BandPassFilterDialog(edited); });
}

}  // namespace

void RegisterBandPassDialogWithTheKit() {
    AddTemplate();
    RegisterDialogRunner("SERIES_BANDPASS_FILTER", TypedRunner<BandPassDialogRecord, RunBandPassDialog>);
}
