// The "VAR Specification" sheet: pages Basics, Cointegration and VEC
// Restrictions over the VAR's specification record.
#pragma once

#include "ui/kit/property_sheet.h"

struct VarSpecDialogRecord;
class VAR;

// Control ids of the pages.
enum VarSpecControl : int {
    kVarEndogenousEdit = 700,
    kVarExogenousEdit = 701,
    kVarUnrestrictedRadio = 703,
    kVarVecRadio = 704,
    kVarLagEdit = 705,
    kVarSampleEdit = 706,
    kVarExogenousNote = 709,
    kVarLagGroup = 710,
    kVarRestrictionEdit = 3153,
    kVarIterationsEdit = 3154,
    kVarConvergenceEdit = 3155,
    kVarRestrictionHelp = 3156,
    kVarImposeCheck = 3158,
    kVarTrendFirstRadio = 3159,  // A to E: 3159 .. 3163
    kVarRankEdit = 3164,
    kVarRankLabel = 3165,
    kVarRankGroup = 3181,
    kVarNotApplicableNote = 3190,
};

// Runs the sheet on the record (the VAR's kind chooses the Basics page's
// start): 1 on OK with the record written back, else the sheet's code.
int RunVarSpecSheet(VarSpecDialogRecord& record, VAR& var);
// The sheet's runner (the pages' templates are
// templates/var_spec_dialog.dlg).
void RegisterVarSpecDialogWithTheKit();

// A page of a sheet whose pages share one record (the VAR and Johansen
// test sheets): it brings its controls up to date and loads the record on
// every activation, and saves the record when left.
template <typename Record>
class SharedRecordPage : public TPropertyPage {
public:
    SharedRecordPage(TPropertySheet* sheet, const char* templateName, Record& record)
        : TPropertyPage(sheet, templateName), record_(record) {}
    virtual void UpdateControls() {}
    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        UpdateControls();
        return result;
    }
    bool OnSetActive() override {
        UpdateControls();
        return DoDataExchange(false);
    }

protected:
    Record& record_;
};

// The restriction page of both sheets: the impose box, the restriction
// text and the iteration settings, each record naming its limit's field;
// the box saves the page and brings its controls up to date.
template <typename Record, char (Record::*Iterations)[16]>
class RestrictionRecordPage : public SharedRecordPage<Record> {
public:
    using SharedRecordPage<Record>::SharedRecordPage;
    bool DoDataExchange(bool save) override {
        Record& record = this->record_;
        ExchangeCheck(*this, save, kVarImposeCheck, record.imposeRestrictions);
        ExchangeEditText(*this, save, kVarRestrictionEdit, record.restrictions, sizeof record.restrictions);
        ExchangeEditText(*this, save, kVarIterationsEdit, record.*Iterations, sizeof(record.*Iterations));
        ExchangeEditText(*this, save, kVarConvergenceEdit, record.convergence, sizeof record.convergence);
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        if (control.id != kVarImposeCheck) return;
        DoDataExchange(true);
        this->UpdateControls();
    }
};
