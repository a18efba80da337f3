// The "Make System" dialog in its two forms.
#include "ui/estimation/make_system_dialog.h"

#include <string>
#include <vector>

#include "estimation/system/pool_eq_tran.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"

namespace {

constexpr const char* kTemplate = "POOL_TOSYS";

class PoolToSystemDialog : public TDialog {
public:
    PoolToSystemDialog(PoolEqTran* settings, int groupMode)
        : TDialog(nullptr, kTemplate), settings_(*settings), groupMode_(groupMode) {}

    bool DoDataExchange(bool save) override {
        PoolEqTran& s = settings_;
        ExchangeEditText(*this, save, kMakeSysDependentEdit, s.dependent, sizeof s.dependent);
        ExchangeEditText(*this, save, kMakeSysCommonEdit, s.commonRegressors, sizeof s.commonRegressors);
        ExchangeEditText(*this, save, kMakeSysEquationEdit, s.equationRegressors, sizeof s.equationRegressors);
        ExchangeEditText(*this, save, kMakeSysCommonInstEdit, s.commonInstruments, sizeof s.commonInstruments);
        ExchangeEditText(*this, save, kMakeSysEquationInstEdit, s.equationInstruments, sizeof s.equationInstruments);
        ExchangeEditText(*this, save, kMakeSysCoefNameEdit, s.coefName, sizeof s.coefName);
        ExchangeCheck(*this, save, kMakeSysExpandArCheck, s.expandArInstruments);
        ExchangeCheck(*this, save, kMakeSysFixedEffectsCheck, s.fixedEffects);
        return true;
    }

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        if (groupMode_ == 0) {
            ShowControl(kMakeSysTransformCombo, kShowHide);
            ShowControl(kMakeSysTransformLabel, kShowHide);
            return result;
        }
        SetControlText(kMakeSysDependentLabel, "&Dependent variables");
        SetControlText(kMakeSysEquationLabel, "&Equation specific coefficients");
        SetControlText(kMakeSysEquationInstLabel, "&Equation specific");
        SetControlText(kMakeSysOptionLabel, "&Option");
        ShowControl(kMakeSysFixedEffectsCheck, kShowHide);
        ShowControl(kMakeSysExpandArCheck, kShowHide);
        std::vector<std::string> items;
        for (int index = PoolEqTran::kNone; index <= PoolEqTran::kPercentYear; ++index) {
            const char* text = PoolEqTran::TransformationText(index);
            items.push_back(text && *text ? text : "NONE");
        }
        SetControlItems(kMakeSysTransformCombo, items);
        SetControlValue(kMakeSysTransformCombo, settings_.transformation);
        return result;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kMakeSysTransformCombo && control.value >= 0) settings_.transformation = control.value;
    }

private:
    PoolEqTran& settings_;
    int groupMode_;
};

}  // namespace

void RegisterMakeSystemDialogTemplate() {
    using K = ControlKind;
    RegisterDialogTemplate(
        kTemplate, "Make System", 360, 300,
        {MakeControl(kMakeSysDependentLabel, K::kStatic, "&Dependent variable", 8, 8, 170, 12),
         MakeControl(kMakeSysDependentEdit, K::kEdit, "", 8, 22, 170, 40),
         MakeControl(0xFFFF, K::kStatic, "&Common coefficients", 8, 68, 170, 12),
         MakeControl(kMakeSysCommonEdit, K::kEdit, "", 8, 82, 170, 40),
         MakeControl(kMakeSysEquationLabel, K::kStatic, "Cross-section specific coefficients", 8, 128, 170, 12),
         MakeControl(kMakeSysEquationEdit, K::kEdit, "", 8, 142, 170, 40),
         MakeControl(0xFFFF, K::kGroupBox, "Instruments", 186, 8, 166, 150),
         MakeControl(0xFFFF, K::kStatic, "Co&mmon", 192, 22, 150, 12),
         MakeControl(kMakeSysCommonInstEdit, K::kEdit, "", 192, 36, 154, 40),
         MakeControl(kMakeSysEquationInstLabel, K::kStatic, "Cross-section specific", 192, 82, 150, 12),
         MakeControl(kMakeSysEquationInstEdit, K::kEdit, "", 192, 96, 154, 40),
         MakeControl(kMakeSysExpandArCheck, K::kCheckBox, "Expand instrument list for &AR terms", 192, 140, 154, 14),
         MakeControl(kMakeSysOptionLabel, K::kStatic, "Options", 8, 190, 170, 12),
         MakeControl(kMakeSysFixedEffectsCheck, K::kCheckBox, "Include cross-section fi&xed effects", 8, 204, 200, 14),
         MakeControl(0xFFFF, K::kStatic, "Coefficient name", 8, 222, 90, 12),
         MakeControl(kMakeSysCoefNameEdit, K::kEdit, "", 100, 220, 78, 16),
         MakeControl(kMakeSysTransformLabel, K::kStatic, "Dependent variable transformation", 186, 190, 166, 12),
         MakeControl(kMakeSysTransformCombo, K::kComboBox, "", 186, 204, 100, 100),
         MakeControl(kIdOk, K::kDefaultButton, "OK", 220, 270, 60, 20),
         MakeControl(kIdCancel, K::kButton, "Cancel", 290, 270, 60, 20)});
}

int RunMakeSystemDialog(PoolEqTran& settings, int groupMode) {
    return RunDialogOnCopy(settings, [groupMode](PoolEqTran* copy) { return new PoolToSystemDialog(copy, groupMode); });
}
