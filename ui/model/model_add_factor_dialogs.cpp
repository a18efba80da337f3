// The add-factor dialogs. Each is a set of radio groups, check boxes and
// edits over the fields of its record: a radio button that is set clears
// the others of its group, and the record is copied back only on OK.
#include "ui/model/model_add_factor_dialogs.h"

#include <string>
#include <utility>
#include <vector>

#include "model/model_dialogs.h"
#include "ui/kit/control_rows.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/window_registry.h"

namespace {

using K = ControlKind;

void AddButtons(ControlRows& add, int x, int y) {
    add(kIdOk, K::kDefaultButton, "OK", x, y, 75, 23);
    add(kIdCancel, K::kButton, "Cancel", x + 81, y, 75, 23);
}

void RegisterTemplates() {
    {
        ControlRows add;
        add(0xFFFF, K::kGroupBox, "Assign add factors to:", 8, 6, 340, 70);
        add(kAfAssignAll, K::kRadioButton, "All equations including identities", 16, 22, 320, 16);
        add(kAfAssignStochastic, K::kRadioButton, "All stochastic equations - No identities", 16, 40, 320, 16);
        add(kAfAssignNone, K::kRadioButton, "None -  Remove all add factors", 16, 58, 320, 16);
        add(0xFFFF, K::kGroupBox, "Add factor type:", 8, 82, 340, 52);
        add(kAfAssignIntercept, K::kRadioButton, "Equation intercept (residual) shift", 16, 98, 320, 16);
        add(kAfAssignVariable, K::kRadioButton, "Endogenous variable shift", 16, 116, 320, 16);
        add(kAfAssignKeepTypes, K::kCheckBox,
            "Do not change existing factors types.  Selection applies only to new factors", 8, 140, 340, 16);
        add(kAfCreateSeries, K::kCheckBox, "Create baseline factor series if they do not already exist", 8, 160,
            340, 16);
        AddButtons(add, 192, 184);
        RegisterDialogTemplate("MOD_GLOBALAFASSIGN", "Add Factor Assignment", 356, 214, add.rows);
    }
    {
        ControlRows add;
        add(0xFFFF, K::kGroupBox, "Set add factors:", 8, 6, 340, 88);
        add(kAfSetZero, K::kRadioButton, "Equal to zero", 16, 22, 320, 16);
        add(kAfSetActuals, K::kRadioButton, "So equations have no residual at ACTUALS", 16, 40, 320, 16);
        add(kAfSetActives, K::kRadioButton, "So equations have no residual at ACTIVES", 16, 58, 320, 16);
        add(kAfSetBaseline, K::kRadioButton, "Equal to baseline AF (override = actual)", 16, 76, 320, 16);
        add(0xFFFF, K::kGroupBox, "Factors to set:", 8, 100, 340, 70);
        add(kAfSetAllActive, K::kRadioButton, "", 16, 116, 320, 16);
        add(kAfSetActiveOverrides, K::kRadioButton, "", 16, 134, 320, 16);
        add(kAfSetAllBaseline, K::kRadioButton, "All Baseline (non-overriden) factors", 16, 152, 320, 16);
        add(0xFFFF, K::kGroupBox, "Sample", 8, 176, 340, 40);
        add(kAfSetSample, K::kEdit, "", 16, 192, 324, 18);
        AddButtons(add, 192, 224);
        RegisterDialogTemplate("MOD_GLOBALAFSET", "Set Add Factors", 356, 254, add.rows);
    }
    {
        ControlRows add;
        add(kAfOverrideNone, K::kRadioButton, "Override none - Use baseline factors", 8, 10, 320, 16);
        add(kAfOverrideAll, K::kRadioButton, "Override all - Use override factors", 8, 28, 320, 16);
        add(kAfCreateSeries, K::kCheckBox, "Create active scenario factor series if they do not already exist", 8,
            52, 340, 16);
        AddButtons(add, 192, 78);
        RegisterDialogTemplate("MOD_GLOBALAFOVERRIDE", "Add Factor Overrides", 356, 108, add.rows);
    }
    {
        ControlRows add;
        add(kAfInitGroup, K::kGroupBox, "", 8, 6, 360, 150);
        add(kAfInitZero, K::kRadioButton, "Zero", 16, 22, 340, 16);
        add(kAfInitBaseline, K::kRadioButton, "Baseline add factor - (override=actual)  ", 16, 40, 340, 16);
        add(kAfInitActuals, K::kRadioButton, "So that this equation has No Residuals at ACTUALS", 16, 58, 340, 16);
        add(kAfInitActives, K::kRadioButton, "So that this equation has No Residuals at ACTIVES", 16, 76, 340, 16);
        add(kAfInitTarget, K::kRadioButton, "So model solves the Target Variable:", 16, 94, 220, 16);
        add(kAfInitTargetEdit, K::kEdit, "", 240, 92, 120, 18);
        add(0xFFFF, K::kStatic, "to the values of the Trajectory Series:", 32, 116, 200, 14);
        add(kAfInitTrajectoryEdit, K::kEdit, "", 240, 114, 120, 18);
        add(0xFFFF, K::kGroupBox, "Initialization sample", 8, 162, 360, 40);
        add(kAfInitSample, K::kEdit, "", 16, 178, 344, 18);
        AddButtons(add, 212, 210);
        RegisterDialogTemplate("Mod_FactorInit", "Add Factor Initialization", 376, 240, add.rows);
    }
    {
        ControlRows add;
        add(0xFFFF, K::kStatic, "Solve for values of Control Variable:", 8, 10, 220, 14);
        add(kLeverControlEdit, K::kEdit, "", 232, 8, 130, 18);
        add(0xFFFF, K::kStatic, "so model solves the Target Variable:", 8, 34, 220, 14);
        add(kLeverTargetEdit, K::kEdit, "", 232, 32, 130, 18);
        add(0xFFFF, K::kStatic, "to the values of the Trajectory Series:", 8, 58, 220, 14);
        add(kLeverTrajectoryEdit, K::kEdit, "", 232, 56, 130, 18);
        add(0xFFFF, K::kGroupBox, "Sample", 8, 82, 354, 40);
        add(kLeverSampleEdit, K::kEdit, "", 16, 98, 338, 18);
        AddButtons(add, 206, 130);
        RegisterDialogTemplate("Mod_LeverSearch", "Solve Control Variable", 370, 160, add.rows);
    }
}

// A dialog over flag and text fields of a record it edits in place (the
// caller runs it on a copy).
class FieldDialog : public TDialog {
public:
    struct Flag {
        int id;
        int* field;
        int group;  // radio group; -1 for a check box
    };
    struct Text {
        int id;
        std::string* field;
        int limit;
    };
    FieldDialog(const char* templateName, std::vector<Flag> flags, std::vector<Text> texts)
        : TDialog(nullptr, templateName), flags_(std::move(flags)), texts_(std::move(texts)) {}
    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        for (const Flag& flag : flags_) SetControlValue(flag.id, *flag.field ? 1 : 0);
        for (const Text& text : texts_) {
            SetControlTextLimit(text.id, text.limit);
            SetControlText(text.id, text.field->substr(0, static_cast<size_t>(text.limit)));
        }
        Refresh();
        return result;
    }
    bool DoDataExchange(bool) override { return true; }
    void OnControlChanged(const DialogControl& control) override {
        for (const Text& text : texts_)
            if (text.id == control.id) *text.field = control.text.substr(0, static_cast<size_t>(text.limit));
        const Flag* changed = nullptr;
        for (const Flag& flag : flags_)
            if (flag.id == control.id) changed = &flag;
        if (!changed) return;
        *changed->field = control.value ? 1 : 0;
        if (changed->group >= 0 && control.value)
            for (const Flag& flag : flags_)
                if (flag.group == changed->group && flag.id != changed->id) Set(flag.id, 0);
        Refresh();
    }

protected:
    // Enabling and texts that follow the fields.
    virtual void Refresh() {}
    void Set(int id, int value) {
        for (const Flag& flag : flags_)
            if (flag.id == id) *flag.field = value;
        SetControlValue(id, value);
    }

private:
    std::vector<Flag> flags_;
    std::vector<Text> texts_;
};

// What RunDialogOnCopy answered, as the host's code.
int Ended(int ok) { return ok ? kDialogOk : kDialogCancel; }

int RunAssign(AddAssignRecord& record) {
    return Ended(RunDialogOnCopy(record, [](AddAssignRecord* r) {
        return new FieldDialog("MOD_GLOBALAFASSIGN",
                               {{kAfAssignAll, &r->allEquations, 0},
                                {kAfAssignStochastic, &r->stochasticOnly, 0},
                                {kAfAssignNone, &r->none, 0},
                                {kAfAssignIntercept, &r->interceptShift, 1},
                                {kAfAssignVariable, &r->variableShift, 1},
                                {kAfAssignKeepTypes, &r->keepTypes, -1},
                                {kAfCreateSeries, &r->createSeries, -1}},
                               {});
    }));
}

class SetDialog : public FieldDialog {
public:
    explicit SetDialog(AddSetRecord* r)
        : FieldDialog("MOD_GLOBALAFSET",
                      {{kAfSetZero, &r->zero, 0},
                       {kAfSetActuals, &r->noResidualActuals, 0},
                       {kAfSetActives, &r->noResidualActives, 0},
                       {kAfSetBaseline, &r->equalBaseline, 0},
                       {kAfSetAllActive, &r->allActive, 1},
                       {kAfSetActiveOverrides, &r->activeOverrides, 1},
                       {kAfSetAllBaseline, &r->allBaseline, 1}},
                      {{kAfSetSample, &r->sampleText, 511}}),
          record_(r) {}
    int OnInitDialog() override {
        const std::string name = record_->scenario.substr(0, 22);
        const int result = FieldDialog::OnInitDialog();
        SetControlText(kAfSetAllActive, "All " + name + " factors");
        SetControlText(kAfSetActiveOverrides, name + " overrides");
        return result;
    }

protected:
    void Refresh() override {
        // Baseline values are copied only into overrides, and never over
        // the baseline factors themselves.
        if (record_->allBaseline && record_->equalBaseline) {
            Set(kAfSetBaseline, 0);
            Set(kAfSetZero, 1);
        }
        EnableControl(kAfSetBaseline, !record_->noOverrides && !record_->allBaseline ? 1 : 0);
        EnableControl(kAfSetActiveOverrides, record_->noOverrides ? 0 : 1);
        EnableControl(kAfSetAllBaseline, record_->noOverrides ? 0 : 1);
    }

private:
    AddSetRecord* record_;
};

int RunSet(AddSetRecord& record) {
    return Ended(RunDialogOnCopy(record, [](AddSetRecord* r) { return new SetDialog(r); }));
}

int RunOverride(AddOverrideRecord& record) {
    return Ended(RunDialogOnCopy(record, [](AddOverrideRecord* r) {
        return new FieldDialog("MOD_GLOBALAFOVERRIDE",
                               {{kAfOverrideNone, &r->overrideNone, 0},
                                {kAfOverrideAll, &r->overrideAll, 0},
                                {kAfCreateSeries, &r->createSeries, -1}},
                               {});
    }));
}

class InitDialog : public FieldDialog {
public:
    explicit InitDialog(AddInitRecord* r)
        : FieldDialog("Mod_FactorInit",
                      {{kAfInitZero, &r->zero, 0},
                       {kAfInitBaseline, &r->baseline, 0},
                       {kAfInitActuals, &r->noResidualActuals, 0},
                       {kAfInitActives, &r->noResidualActives, 0},
                       {kAfInitTarget, &r->target, 0}},
                      {{kAfInitTargetEdit, &r->targetVariable, 23},
                       {kAfInitTrajectoryEdit, &r->trajectory, 23},
                       {kAfInitSample, &r->sampleText, 255}}),
          record_(r) {}
    int OnInitDialog() override {
        const int result = FieldDialog::OnInitDialog();
        SetControlText(kAfInitGroup, "Set Add Factor " + record_->factorName + " to:");
        // The baseline is another series only when the factor is overridden.
        EnableControl(kAfInitBaseline, record_->baselineAllowed ? 1 : 0);
        return result;
    }

private:
    AddInitRecord* record_;
};

int RunInit(AddInitRecord& record) {
    return Ended(RunDialogOnCopy(record, [](AddInitRecord* r) { return new InitDialog(r); }));
}

int RunLeverSearch(LeverSearchRecord& record) {
    return Ended(RunDialogOnCopy(record, [](LeverSearchRecord* r) {
        return new FieldDialog("Mod_LeverSearch", {},
                               {{kLeverControlEdit, &r->control, 23},
                                {kLeverTargetEdit, &r->target, 23},
                                {kLeverTrajectoryEdit, &r->trajectory, 23},
                                {kLeverSampleEdit, &r->sampleText, 255}});
    }));
}

}  // namespace

void RegisterModelAddFactorDialogsWithTheKit() {
    RegisterTemplates();
    RegisterDialogRunner("MOD_GLOBALAFASSIGN", TypedRunner<AddAssignRecord, RunAssign>);
    RegisterDialogRunner("MOD_GLOBALAFSET", TypedRunner<AddSetRecord, RunSet>);
    RegisterDialogRunner("MOD_GLOBALAFOVERRIDE", TypedRunner<AddOverrideRecord, RunOverride>);
    RegisterDialogRunner("Mod_FactorInit", TypedRunner<AddInitRecord, RunInit>);
    RegisterDialogRunner("Mod_LeverSearch", TypedRunner<LeverSearchRecord, RunLeverSearch>);
}
