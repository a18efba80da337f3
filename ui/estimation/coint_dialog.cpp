// The "Johansen Cointegration Test" sheet over its record.
#include "ui/estimation/coint_dialog.h"

#include <cassert>
#include <string>
#include <vector>

#include "estimation/var/johansen/coint_dialog_records.h"
#include "estimation/var/johansen/coint_views.h"
#include "estimation/var/var.h"
#include "estimation/var/var_text.h"
#include "ui/estimation/var_spec_dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/property_sheet.h"

namespace {

// Runs the modal sheet for a cointegration test and registers it under its title. Both pages work
// over one shared record: the first exchanges its controls with the fields, and the second, added
// only on request, explains and enables the restriction inputs. The first page also keeps its
// radio groups exclusive by clearing the other members itself whenever one is switched on.
constexpr const char* kSpecificationTemplate = "VAR_CointExog";
constexpr const char* kRestrictionTemplate = "VAR_RestrictPage";
constexpr int kRestrictionControls[] = {3153, 3154, 3155, 3171, 3168, 3169, 3170};

using CointOptPage = SharedRecordPage<CointTestDialogRecord>;

class CointExogPage : public CointOptPage {
public:
    CointExogPage(TPropertySheet* sheet, CointTestDialogRecord& record)
        : CointOptPage(sheet, kSpecificationTemplate, record) {}
    bool DoDataExchange(bool save) override {
        // The five trend radios need consecutive ids in the order of trendChoice: i = 2 pairs
        // control 3161 with trendChoice[2].
        for (int i = 0; i < 5; ++i) ExchangeCheck(*this, save, kCointTrendFirstRadio + i, record_.trendChoice[i]);
        ExchangeCheck(*this, save, kCointSummarizeRadio, record_.summarize);
        // The sizeof limits are right only while these fields are character arrays inside the
        // record; for a pointer it would give the pointer's size.
        ExchangeEditText(*this, save, kCointExogenousEdit, record_.exogenous, sizeof record_.exogenous);
        ExchangeEditText(*this, save, kCointLagEdit, record_.lags, sizeof record_.lags);
        ExchangeCheck(*this, save, kCointSimulatedRadio, record_.simulatedValues);
        ExchangeEditText(*this, save, kCointSizeEdit, record_.size, sizeof record_.size);
        ExchangeCheck(*this, save, kCointOsterwaldLenumRadio, record_.osterwaldLenum);
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        // Only a control switched on clears others, so a radio going off leaves its group alone.
        if (!control.value) return;
        // The summary radio belongs to this group although its id, 3150, lies outside the run:
        // choosing 3161 clears 3159, 3160, 3162, 3163 and 3150.
        const std::vector<int> trends = {3159, 3160, 3161, 3162, 3163, kCointSummarizeRadio};
        for (int id : trends)
            if (id == control.id)
                for (int other : trends)
                    if (other != id) SetControlValue(other, 0);
        if (control.id == kCointSimulatedRadio || control.id == kCointOsterwaldLenumRadio) {
            // The partner is cleared before UpdateControls, which reads the simulated radio to
            // decide whether the size can be edited.
            SetControlValue(control.id == kCointSimulatedRadio ? kCointOsterwaldLenumRadio : kCointSimulatedRadio, 0);
            UpdateControls();
        }
    }
    // The size applies to the simulated values only.
    void UpdateControls() override {
        const bool simulated = Control(kCointSimulatedRadio).value != 0;
        EnableControl(kCointSizeEdit, simulated ? 1 : 0);
        EnableControl(kCointSizeLabel, simulated ? 1 : 0);
    }
};

class CointRestrictPage
    : public RestrictionRecordPage<CointTestDialogRecord, &CointTestDialogRecord::maxIterations> {
public:
    CointRestrictPage(TPropertySheet* sheet, CointTestDialogRecord& record, VAR& var)
        : RestrictionRecordPage(sheet, kRestrictionTemplate, record), var_(var) {}
    // The help names the VAR's series upper-cased; the VAR's own list
    // stays as the user wrote it.
    void UpdateControls() override {
        std::string help;
        WriteCointRestrictionHelp(&help, record_.imposeRestrictions != 0, SplitVarWords(UpperVarText(var_.endogenousText)));
        SetControlText(kVarRestrictionHelp, help);
        // The flag comes from the record, not from a control, so the record must hold the current
        // choice before this runs.
        for (int id : kRestrictionControls) EnableControl(id, record_.imposeRestrictions ? 1 : 0);
    }

private:
    VAR& var_;
};

}  // namespace

int RunCointTestSheet(CointTestDialogRecord& record, bool withRestrictions, VAR& var) {
    TPropertySheet sheet(nullptr, "Johansen Cointegration Test");
    sheet.AddPage(new CointExogPage(&sheet, record));
    if (withRestrictions) sheet.AddPage(new CointRestrictPage(&sheet, record, var));
    return sheet.DoModal();
}

namespace {

int RunCointTestSheetOfRecord(CointTestDialogRecord& record) {
    // The VAR is dereferenced below even when withRestrictions is false, so each record needs one.
    assert(record.var && "the sheet's restriction page names the series of a VAR");
    return RunCointTestSheet(record, record.withRestrictions, *record.var);
}

}  // namespace

void RegisterCointTestDialogWithTheKit() {
    RegisterSheetRunner("Johansen Cointegration Test", TypedRunner<CointTestDialogRecord, RunCointTestSheetOfRecord>);
}
