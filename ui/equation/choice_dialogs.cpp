// The binary views' dialogs: "Prediction evaluation" over the success
// cutoff and "Goodness-of-Fit Test" over the grouping and cell options.
#include "ui/equation/choice_dialogs.h"

#include <string>

#include "estimation/equation/limited_dependent/choice_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

void AddTemplates() {
    {
        DialogTemplate t;
        t.name = "EQ_BINARYPREDICT";
        t.caption = "Prediction evaluation";
        t.clientWidth = 300;
        t.clientHeight = 90;
        t.controls.push_back(MakeControl(0xFFFF, ControlKind::kStatic, "Success if probability is greater than: ",
                                         MakeRect(10, 14, 200, 14)));
        t.controls.push_back(MakeControl(kBinaryCutoffEdit, ControlKind::kEdit, "", MakeRect(214, 12, 76, 18)));
        t.controls.push_back(MakeControl(1, ControlKind::kDefaultButton, "OK", MakeRect(130, 56, 75, 23)));
        t.controls.push_back(MakeControl(2, ControlKind::kButton, "Cancel", MakeRect(215, 56, 75, 23)));
        RegisterDialogTemplate(t);
    }
    DialogTemplate t;
    t.name = "EQ_BINARYCHISQUARE";
    t.caption = "Goodness-of-Fit Test";
    t.clientWidth = 340;
    t.clientHeight = 250;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(0xFFFF, ControlKind::kGroupBox, "Grouping based upon", 8, 6, 324, 86);
    add(kFitByRiskRadio, ControlKind::kRadioButton, "Predicted &risk (Hosmer-Lemeshow test)", 16, 22, 300, 16);
    add(kFitBySeriesRadio, ControlKind::kRadioButton, "&Series or series expression:", 16, 42, 300, 16);
    add(kFitSeriesEdit, ControlKind::kEdit, "", 32, 62, 290, 18);
    add(0xFFFF, ControlKind::kGroupBox, "Grouping method", 8, 98, 324, 110);
    add(kFitQuantilesRadio, ControlKind::kRadioButton, "&Quantiles", 16, 114, 120, 16);
    add(kFitGroupsEdit, ControlKind::kEdit, "", 150, 112, 60, 18);
    add(kFitRandomizeCheck, ControlKind::kCheckBox, "Randomize ties to &balance cell sizes", 32, 134, 290, 16);
    add(kFitDistinctRadio, ControlKind::kRadioButton, "Distinct &values", 16, 158, 120, 16);
    add(0xFFFF, ControlKind::kStatic, "Maximum # of cells: ", 32, 180, 120, 14);
    add(kFitMaxCellsEdit, ControlKind::kEdit, "", 150, 178, 60, 18);
    add(1, ControlKind::kDefaultButton, "OK", 170, 218, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 255, 218, 75, 23);
    RegisterDialogTemplate(t);
}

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
        Enable();
        return result;
    }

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
            if (control.value) SetControlValue(control.id == pair.a ? pair.b : pair.a, 0);
        }
        Enable();
    }

private:
    void Enable() {
        EnableControl(kFitSeriesEdit, Control(kFitBySeriesRadio).value != 0);
        const bool quantiles = Control(kFitQuantilesRadio).value != 0;
        EnableControl(kFitGroupsEdit, quantiles);
        EnableControl(kFitRandomizeCheck, quantiles);
        EnableControl(kFitMaxCellsEdit, !quantiles);
    }

    GoodnessOfFitRecord* record_;
};

int EditCutoff(CutoffRecord& record) {
    return RunDialogOnCopy(record.text, [](std::string* edited) { return new BinaryPredictDialog(edited); });
}

int EditGoodnessOfFit(GoodnessOfFitRecord& record) {
    return RunDialogOnCopy(record, [](GoodnessOfFitRecord* edited) { return new BinaryChiSquareDialog(edited); });
}

}  // namespace

void RegisterChoiceDialogsWithTheKit() {
    AddTemplates();
    RegisterDialogRunner("EQ_BINARYPREDICT", TypedRunner<CutoffRecord, EditCutoff>);
    RegisterDialogRunner("EQ_BINARYCHISQUARE", TypedRunner<GoodnessOfFitRecord, EditGoodnessOfFit>);
}
