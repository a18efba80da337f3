// The "Make System" dialog in its two forms.
#include "ui/estimation/make_system_dialog.h"

#include <string>
#include <vector>

#include "estimation/system/pool_eq_tran.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"

namespace {

// Edits the lists from which a system's equations are generated, with one template serving two
// forms. The group mode decides at initialisation which controls are relabelled, filled or hidden.
// Text fields and checks travel through DoDataExchange, while the transformation is written to the
// settings as soon as the list changes. That is why the dialog works on a copy, so that a
// cancelled edit leaves the caller's settings alone.
constexpr const char* kTemplate = "POOL_TOSYS";

class PoolToSystemDialog : public TDialog {
public:
    PoolToSystemDialog(PoolEqTran* settings, int groupMode)
        : TDialog(nullptr, kTemplate), settings_(*settings), groupMode_(groupMode) {}

    // The transformation is not exchanged here; OnInitDialog loads it and OnControlChanged stores
    // it.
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
        // The pool form keeps the template's own captions and leaves before the transformation
        // list is filled.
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
        // Both ends of the range are included. An index whose text is null or empty still gets an
        // item, "NONE", because skipping it would shift the positions of those after it.
        for (int index = PoolEqTran::kNone; index <= PoolEqTran::kPercentYear; ++index) {
            const char* text = PoolEqTran::TransformationText(index);
            items.push_back(text && *text ? text : "NONE");
        }
        SetControlItems(kMakeSysTransformCombo, items);
        // The stored transformation is used directly as the list's value, and OnControlChanged
        // stores that value back unchanged, so the items must stay in the order of the
        // enumeration.
        SetControlValue(kMakeSysTransformCombo, settings_.transformation);
        return result;
    }

    void OnControlChanged(const DialogControl& control) override {
        // A negative value is not stored, so the previous transformation is kept.
        if (control.id == kMakeSysTransformCombo && control.value >= 0) settings_.transformation = control.value;
    }

private:
    PoolEqTran& settings_;
    int groupMode_;
};

}  // namespace

int RunMakeSystemDialog(PoolEqTran& settings, int groupMode) {
    return RunDialogOnCopy(settings, [groupMode](PoolEqTran* copy) { return new PoolToSystemDialog(copy, groupMode); });
}
