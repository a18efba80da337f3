// The add-factor dialogs. Each is a set of radio groups, check boxes and
// edits over the fields of its record: a radio button that is set clears
// the others of its group, and the record is copied back only on OK.
#include "ui/model/model_add_factor_dialogs.h"

#include <string>
#include <utility>
#include <vector>

#include "model/model_dialogs.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/window_registry.h"

namespace {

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
    RegisterDialogRunner("MOD_GLOBALAFASSIGN", TypedRunner<AddAssignRecord, RunAssign>);
    RegisterDialogRunner("MOD_GLOBALAFSET", TypedRunner<AddSetRecord, RunSet>);
    RegisterDialogRunner("MOD_GLOBALAFOVERRIDE", TypedRunner<AddOverrideRecord, RunOverride>);
    RegisterDialogRunner("Mod_FactorInit", TypedRunner<AddInitRecord, RunInit>);
    RegisterDialogRunner("Mod_LeverSearch", TypedRunner<LeverSearchRecord, RunLeverSearch>);
}
