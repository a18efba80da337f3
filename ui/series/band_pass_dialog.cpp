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

// Edits a band-pass record through a dialog whose available controls depend on the filter type and
// the stationarity assumption. The text fields and the two radio buttons travel through
// DoDataExchange, while the filter type and the detrending choice are written to the record as
// soon as their lists change. UpdateControls reads the type from its list but the assumption and
// detrending from the record, so the record has to be current before it runs.
constexpr int kNameLength = 24;
constexpr int kNumberLength = 32;

class BandPassFilterDialog : public TDialog {
public:
    explicit BandPassFilterDialog(BandPassDialogRecord* record)
        : TDialog(nullptr, "SERIES_BANDPASS_FILTER"), record_(record) {}

    int OnInitDialog() override {
        SetControlItems(kBandPassTypeList,
                        {"Fixed length symmetric (Baxter-King)", "Fixed length symmetric (Christiano-Fitzgerald)",
                         "Full sample asymmetric (Christiano-Fitzgerald)"});
        // DoDataExchange does not carry the type list, so its selection is set here, after the
        // items it indexes.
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
        // One table drives loading and saving, so a new text field needs just one more row.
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
            // A negative value means no selection and leaves the record's choice as it was.
            if (control.value >= 0) record_->filterType = control.value;
            UpdateControls();
        } else if (control.id == kBandPassDetrendList) {
            if (control.value >= 0) record_->detrending = control.value;
        } else if (control.id == kBandPassI0Radio || control.id == kBandPassI1Radio) {
            // The two assumptions are one group.
            if (control.value) SetControlValue(control.id == kBandPassI0Radio ? kBandPassI1Radio : kBandPassI0Radio, 0);
            // Both buttons are stored before UpdateControls, which looks at i0Button to decide
            // whether the drift choice is offered.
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
        // Types 0 and 1 are the fixed-length filters; type 2 uses the full sample, so its lag
        // controls are disabled.
        const int fixedLength = type == 0 || type == 1;
        EnableControl(kBandPassLagEdit, fixedLength);
        EnableControl(kBandPassLagGroup, fixedLength);
        const int assumptions = type != 0;
        for (int id : {kBandPassI0Radio, kBandPassI1Radio, kBandPassOrderGroup, kBandPassDetrendList,
                       kBandPassDetrendGroup})
            EnableControl(id, assumptions);
        std::vector<std::string> methods = {"None", "Remove mean", "Remove linear trend"};
        if (record_->i0Button) {
            // Index 3 is "Drift adjust", which the I(0) list lacks, so the choice drops to 2,
            // "Remove linear trend". Going back to I(1) does not restore 3.
            if (record_->detrending == 3) record_->detrending = 2;
        } else {
            methods.push_back("Drift adjust");
        }
        SetControlItems(kBandPassDetrendList, methods);
        // The list has just been refilled, so the selection is set again from the record, whose
        // index fits the items now present.
        SetControlValue(kBandPassDetrendList, record_->detrending);
    }

    BandPassDialogRecord* record_;
};

int RunBandPassDialog(BandPassDialogRecord& record) {
    return RunDialogOnCopy(record, [&](auto* edited) { return new BandPassFilterDialog(edited); });
}

}  // namespace

void RegisterBandPassDialogWithTheKit() {
    RegisterDialogRunner("SERIES_BANDPASS_FILTER", TypedRunner<BandPassDialogRecord, RunBandPassDialog>);
}
