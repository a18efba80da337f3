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

// Collects the state-space auto-specification on three pages and hands it back only when the sheet
// is accepted. RunAutoSpecSheet copies the request's record, and the pages all hold references or
// pointers into that one copy, so they need no exchange with each other. The two text pages move
// their edits in DoDataExchange, while the variance page turns each group of radio buttons into an
// index. When DoModal answers 1 the copy replaces the record; otherwise the request keeps its old
// specification.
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
    // Points into the record the page was built on, so that record must outlive the page.
    int* value;
    std::vector<int> ids;
};

class VariancePage : public TPropertyPage {
public:
    VariancePage(TPropertySheet* sheet, SSAutoSpecRecord& record) : TPropertyPage(sheet, "SS_SpecVariance") {
        // A button's position in its list is the value stored, not its control id. For the signal
        // variance, common (746) is second and stores 1, while diagonal (743) is third and stores
        // 2. Reordering a list changes the meaning of the record.
        groups_ = {{&record.signalVariance, {kAutoSignalIdentity, kAutoSignalCommon, kAutoSignalDiagonal, kAutoSignalUnrestricted}},
                   {&record.stateVariance, {kAutoStateIdentity, kAutoStateCommon, kAutoStateDiagonal, kAutoStateUnrestricted}},
                   {&record.covariance, {kAutoCovarianceNone, kAutoCovarianceUnrestricted}}};
    }
    bool DoDataExchange(bool save) override {
        for (Group& group : groups_)
            for (size_t i = 0; i < group.ids.size(); ++i) {
                // Only a set button writes, so a group with no button set leaves the record's
                // value as it was.
                if (save && Control(group.ids[i]).value) *group.value = static_cast<int>(i);
                if (!save) SetControlValue(group.ids[i], *group.value == static_cast<int>(i) ? 1 : 0);
            }
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        // A button being cleared needs no action; only one that becomes set clears the rest of its
        // group.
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
    // Declared before the sheet and so destroyed after it, since the pages refer to this copy.
    SSAutoSpecRecord edited = record;
    TPropertySheet sheet(AutoSpecSheetOwner(object), "Auto-Specification");
    sheet.AddPage(new BasicPage(&sheet, edited));
    sheet.AddPage(new StochasticPage(&sheet, edited));
    sheet.AddPage(new VariancePage(&sheet, edited));
    const int result = sheet.DoModal();
    // A negative result is reported as 2, apart from the 0 of a sheet closed without acceptance;
    // neither touches the record.
    if (result < 0) return 2;
    if (result != 1) return 0;
    record = edited;
    return 1;
}

}  // namespace

TBaseWindow* AutoSpecSheetOwner(nobject* object) {
    // A null object is not looked up, and both it and an object without an open window fall back
    // to the command window.
    TBaseWindow* window = object ? TheWindowRegistry().FindObjectWindow(nullptr, object, 1) : nullptr;
    return window ? window : TheFrame().commandWindow;
}

void RegisterSSAutoSpecSheetWithTheKit() {
    RegisterSheetRunner("Auto-Specification", TypedRunner<SSAutoSpecSheetRecord, RunAutoSpecSheet>);
}
