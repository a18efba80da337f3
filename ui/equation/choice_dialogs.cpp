// The binary views' dialogs: "Prediction evaluation" over the success
// cutoff and "Goodness-of-Fit Test" over the grouping and cell options.
#include "ui/equation/choice_dialogs.h"

#include <string>

#include "estimation/equation/limited_dependent/choice_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"

namespace {

// Runs two small option dialogs, one over a single cutoff text and one over a GoodnessOfFitRecord,
// each created through RunDialogOnCopy and registered under its template name. Both move their
// values in DoDataExchange. The second also keeps its radio pairs exclusive and enables its edits
// by the buttons that are on.
class BinaryPredictDialog : public TDialog {
public:
    explicit BinaryPredictDialog(std::string* text) : TDialog(nullptr, "EQ_BINARYPREDICT"), text_(text) {}
    bool DoDataExchange(bool save) override {
        // A field of 16 characters: the edit takes 15.
        ExchangeEditString(*this, save, kBinaryCutoffEdit, *text_, 15);
        return true;
    }

private:
    std::string* text_;
};

class BinaryChiSquareDialog : public TDialog {
public:
    explicit BinaryChiSquareDialog(GoodnessOfFitRecord* record)
        : TDialog(nullptr, "EQ_BINARYCHISQUARE"), record_(record) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // Enable reads the radio buttons from the controls, so it follows the base initialisation.
        Enable();
        return result;
    }

    // Disabled controls are exchanged too, so a series text typed before switching to risk
    // grouping is still saved.
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kFitByRiskRadio, record_->byRisk);
        ExchangeCheck(*this, save, kFitBySeriesRadio, record_->bySeries);
        ExchangeEditString(*this, save, kFitSeriesEdit, record_->seriesText, 255);
        ExchangeCheck(*this, save, kFitQuantilesRadio, record_->quantiles);
        ExchangeCheck(*this, save, kFitDistinctRadio, record_->distinct);
        ExchangeCheck(*this, save, kFitRandomizeCheck, record_->randomize);
        ExchangeEditString(*this, save, kFitGroupsEdit, record_->groupsText, 7);
        ExchangeEditString(*this, save, kFitMaxCellsEdit, record_->maxCellsText, 7);
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // Each pair of radio buttons is one group.
        const struct { int a, b; } pairs[] = {{kFitByRiskRadio, kFitBySeriesRadio}, {kFitQuantilesRadio, kFitDistinctRadio}};
        for (const auto& pair : pairs) {
            if (control.id != pair.a && control.id != pair.b) continue;
            // The partner is cleared before Enable runs below. Choosing Distinct sets Quantiles to
            // 0 first, so Enable then finds it off and opens the maximum cells edit.
            if (control.value) SetControlValue(control.id == pair.a ? pair.b : pair.a, 0);
        }
        Enable();
    }

private:
    void Enable() {
        EnableControl(kFitSeriesEdit, Control(kFitBySeriesRadio).value != 0);
        // This one button decides three controls: when on, the groups edit and the randomize check
        // are enabled and the maximum cells edit is not; when off, the reverse.
        const bool quantiles = Control(kFitQuantilesRadio).value != 0;
        EnableControl(kFitGroupsEdit, quantiles);
        EnableControl(kFitRandomizeCheck, quantiles);
        EnableControl(kFitMaxCellsEdit, !quantiles);
    }

    GoodnessOfFitRecord* record_;
};

int EditCutoff(CutoffRecord& record) {
    // Only the text is handed to the dialog, which knows nothing of CutoffRecord.
    return RunDialogOnCopy(record.text, [](std::string* edited) { return new BinaryPredictDialog(edited); });
}

int EditGoodnessOfFit(GoodnessOfFitRecord& record) {
    return RunDialogOnCopy(record, [](GoodnessOfFitRecord* edited) { return new BinaryChiSquareDialog(edited); });
}

}  // namespace

void RegisterChoiceDialogsWithTheKit() {
    // The key has to match the template name given in the dialog's constructor.
    RegisterDialogRunner("EQ_BINARYPREDICT", TypedRunner<CutoffRecord, EditCutoff>);
    RegisterDialogRunner("EQ_BINARYCHISQUARE", TypedRunner<GoodnessOfFitRecord, EditGoodnessOfFit>);
}
