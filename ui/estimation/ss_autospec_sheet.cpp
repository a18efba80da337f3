// The auto-specification sheet of state-space objects: three pages over
// the auto-specification record, each warning that OK replaces the
// object's specification and results.
#include "ui/estimation/ss_autospec_sheet.h"

#include <string>

#include "estimation/statespace/ss_autospec.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/property_sheet.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/window_registry.h"

namespace {

constexpr const char* kWarning = "Warning!  Clicking the OK button will delete existing Sspace results.";

DialogTemplate Page(const char* name, const char* caption) {
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.clientWidth = 380;
    t.clientHeight = 300;
    t.controls.push_back(MakeControl(0xFFFF, ControlKind::kStatic, kWarning, MakeRect(10, 270, 360, 20)));
    return t;
}

void Add(DialogTemplate& t, int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
    t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
}

void RegisterTemplates() {
    DialogTemplate basic = Page("SS_SpecRegression", "Basic Regression");
    Add(basic, 0xFFFF, ControlKind::kStatic, "Dependent variables:", 10, 10, 360, 14);
    Add(basic, kAutoDependents, ControlKind::kEdit, "", 10, 26, 360, 20);
    Add(basic, 0xFFFF, ControlKind::kStatic, "Regressors with fixed coefficients:", 10, 54, 360, 14);
    Add(basic, kAutoFixed, ControlKind::kEdit, "", 10, 70, 360, 20);
    Add(basic, 0xFFFF, ControlKind::kStatic, "Regressors with recursive coefficients:", 10, 98, 360, 14);
    Add(basic, kAutoRecursive, ControlKind::kEdit, "", 10, 114, 360, 20);
    Add(basic, 0xFFFF, ControlKind::kStatic, "AR order:", 10, 146, 80, 14);
    Add(basic, kAutoAROrder, ControlKind::kEdit, "", 94, 144, 50, 20);
    Add(basic, 0xFFFF, ControlKind::kStatic, "MA order:", 160, 146, 80, 14);
    Add(basic, kAutoMAOrder, ControlKind::kEdit, "", 244, 144, 50, 20);
    Add(basic, 0xFFFF, ControlKind::kStatic, "Coefficient basename:", 10, 178, 120, 14);
    Add(basic, kAutoBasename, ControlKind::kEdit, "", 134, 176, 80, 20);
    RegisterDialogTemplate(basic);

    DialogTemplate stochastic = Page("SS_SpecStochastic", "Stochastic Regressors");
    const struct {
        int id;
        const char* label;
    } lists[] = {{kAutoConstantMean, "Constant mean (plus noise):"},
                 {kAutoAR1, "AR(1):"},
                 {kAutoRandomWalk, "Random walk:"},
                 {kAutoRandomWalkDrift, "Random walk with drift:"}};
    int y = 10;
    for (const auto& list : lists) {
        Add(stochastic, 0xFFFF, ControlKind::kStatic, list.label, 10, y, 360, 14);
        Add(stochastic, list.id, ControlKind::kEdit, "", 10, y + 16, 360, 20);
        y += 50;
    }
    RegisterDialogTemplate(stochastic);

    DialogTemplate variance = Page("SS_SpecVariance", "Variance Specification");
    Add(variance, 0xFFFF, ControlKind::kGroupBox, "Signal variance", 10, 6, 170, 100);
    Add(variance, kAutoSignalIdentity, ControlKind::kRadioButton, "Identity", 18, 22, 150, 16);
    Add(variance, kAutoSignalCommon, ControlKind::kRadioButton, "Common diagonal", 18, 42, 150, 16);
    Add(variance, kAutoSignalDiagonal, ControlKind::kRadioButton, "Diagonal", 18, 62, 150, 16);
    Add(variance, kAutoSignalUnrestricted, ControlKind::kRadioButton, "Unrestricted", 18, 82, 150, 16);
    Add(variance, 0xFFFF, ControlKind::kGroupBox, "State variance", 200, 6, 170, 100);
    Add(variance, kAutoStateIdentity, ControlKind::kRadioButton, "Identity", 208, 22, 150, 16);
    Add(variance, kAutoStateCommon, ControlKind::kRadioButton, "Common diagonal", 208, 42, 150, 16);
    Add(variance, kAutoStateDiagonal, ControlKind::kRadioButton, "Diagonal", 208, 62, 150, 16);
    Add(variance, kAutoStateUnrestricted, ControlKind::kRadioButton, "Unrestricted", 208, 82, 150, 16);
    Add(variance, 0xFFFF, ControlKind::kGroupBox, "Signal/state covariance", 10, 116, 170, 60);
    Add(variance, kAutoCovarianceNone, ControlKind::kRadioButton, "None", 18, 132, 150, 16);
    Add(variance, kAutoCovarianceUnrestricted, ControlKind::kRadioButton, "Unrestricted", 18, 152, 150, 16);
    RegisterDialogTemplate(variance);
}

class BasicPage : public TPropertyPage {
public:
    BasicPage(TPropertySheet* sheet, SSAutoSpecRecord& record) : TPropertyPage(sheet, "SS_SpecRegression"), r_(record) {}
    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kAutoDependents, r_.dependents, 1023);
        ExchangeEditString(*this, save, kAutoFixed, r_.fixedRegressors, 1023);
        ExchangeEditString(*this, save, kAutoRecursive, r_.recursiveRegressors, 1023);
        ExchangeEditString(*this, save, kAutoAROrder, r_.arOrder, 5);
        ExchangeEditString(*this, save, kAutoMAOrder, r_.maOrder, 5);
        ExchangeEditString(*this, save, kAutoBasename, r_.basename, 15);
        return true;
    }

private:
    SSAutoSpecRecord& r_;
};

class StochasticPage : public TPropertyPage {
public:
    StochasticPage(TPropertySheet* sheet, SSAutoSpecRecord& record) : TPropertyPage(sheet, "SS_SpecStochastic"), r_(record) {}
    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kAutoConstantMean, r_.constantMean, 1023);
        ExchangeEditString(*this, save, kAutoAR1, r_.ar1, 1023);
        ExchangeEditString(*this, save, kAutoRandomWalk, r_.randomWalk, 1023);
        ExchangeEditString(*this, save, kAutoRandomWalkDrift, r_.randomWalkDrift, 1023);
        return true;
    }

private:
    SSAutoSpecRecord& r_;
};

// The radio buttons of one choice, in the order of its values.
struct Group {
    int* value;
    std::vector<int> ids;
};

class VariancePage : public TPropertyPage {
public:
    VariancePage(TPropertySheet* sheet, SSAutoSpecRecord& record) : TPropertyPage(sheet, "SS_SpecVariance") {
        groups_ = {{&record.signalVariance, {kAutoSignalIdentity, kAutoSignalCommon, kAutoSignalDiagonal, kAutoSignalUnrestricted}},
                   {&record.stateVariance, {kAutoStateIdentity, kAutoStateCommon, kAutoStateDiagonal, kAutoStateUnrestricted}},
                   {&record.covariance, {kAutoCovarianceNone, kAutoCovarianceUnrestricted}}};
    }
    bool DoDataExchange(bool save) override {
        for (Group& group : groups_)
            for (size_t i = 0; i < group.ids.size(); ++i) {
                if (save && Control(group.ids[i]).value) *group.value = static_cast<int>(i);
                if (!save) SetControlValue(group.ids[i], *group.value == static_cast<int>(i) ? 1 : 0);
            }
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        if (!control.value) return;
        for (const Group& group : groups_)
            for (int id : group.ids)
                if (id == control.id)
                    for (int other : group.ids)
                        if (other != id) SetControlValue(other, 0);
    }

private:
    std::vector<Group> groups_;
};

int RunAutoSpecSheet(SSAutoSpecSheetRecord& request) {
    nobject* object = request.object;
    SSAutoSpecRecord& record = request.spec;
    SSAutoSpecRecord edited = record;
    TPropertySheet sheet(AutoSpecSheetOwner(object), "Auto-Specification");
    sheet.AddPage(new BasicPage(&sheet, edited));
    sheet.AddPage(new StochasticPage(&sheet, edited));
    sheet.AddPage(new VariancePage(&sheet, edited));
    const int result = sheet.DoModal();
    if (result < 0) return 2;
    if (result != 1) return 0;
    record = edited;
    return 1;
}

}  // namespace

TBaseWindow* AutoSpecSheetOwner(nobject* object) {
    TBaseWindow* window = object ? TheWindowRegistry().FindObjectWindow(nullptr, object, 1) : nullptr;
    return window ? window : TheFrame().commandWindow;
}

void RegisterSSAutoSpecSheetWithTheKit() {
    RegisterTemplates();
    RegisterSheetRunner("Auto-Specification", TypedRunner<SSAutoSpecSheetRecord, RunAutoSpecSheet>);
}
