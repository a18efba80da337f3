// The impulse-response sheet and the variance decomposition dialog: the
// exchange with their records and the controls each choice enables (their
// templates are templates/impulse_dialogs.dlg).
#include "ui/estimation/impulse_dialogs.h"

#include <cassert>

#include "estimation/var/impulse_dialog_records.h"
#include "estimation/var/svar_results.h"
#include "estimation/var/var.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/property_sheet.h"

namespace {

// Collects the options for impulse responses and variance decompositions by binding radios, checks
// and text fields to records that the caller owns. When a radio is set, its siblings are cleared,
// the controls are saved to the record, and the dependent controls are then enabled from the
// record; that order matters because the enabling code reads the record, not the controls. The two
// sheet pages share one record. Whether the structural factor can be chosen is worked out from the
// VAR when the sheet or dialog is built.
constexpr const char* kImpulseTemplate = "VAR_ImpRspImpulse";
constexpr const char* kDisplayTemplate = "VAR_ImpRspDisplay";
constexpr const char* kDecompTemplate = "VAR_VDecomp";

// The tests run left to right, so a null structuralResults gives false before the pointer is used,
// and results without estimates give false before the matrix is looked at.
bool HasStructuralFactor(const VAR& var) {
    return var.structuralResults && var.structuralResults->HasEstimates() && var.structuralResults->factorMatrix.Present();
}

// Only one radio of a group stays set.
void SelectOnly(TDialog& dialog, int chosen, std::initializer_list<int> group) {
    // The chosen radio is skipped rather than written, so it must already be set when this is
    // called. With kImpUserRadio chosen out of kFactorRadios, the other six radios get 0.
    for (int id : group)
        if (id != chosen) dialog.SetControlValue(id, 0);
}

// A radio missing from this list would neither clear its siblings nor be saved when clicked, so a
// new factor choice must be added here as well as to ImpulsePage::DoDataExchange.
constexpr std::initializer_list<int> kFactorRadios = {kImpStructuralRadio, kImpResidualDeviationRadio,
                                                      kImpResidualUnitRadio, kImpGeneralisedRadio, kImpUserRadio,
                                                      kImpCholeskyRadio, kImpCholeskyMleRadio};

// The page that picks the factor used for the impulses. Its two text fields matter for particular
// choices: the matrix name for the user-specified factor, the ordering for the Cholesky ones.
class ImpulsePage : public TPropertyPage {
public:
    ImpulsePage(TPropertySheet* sheet, ImpulseDialogRecord& record, bool structural)
        : TPropertyPage(sheet, kImpulseTemplate), record_(record), structural_(structural) {}
    // With save true the controls are copied to the record, with false the record to the controls.
    // The sizeof arguments give the text capacity as long as the record's text fields are arrays;
    // for a pointer they would give the pointer's size.
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kImpStructuralRadio, record_.structural);
        ExchangeCheck(*this, save, kImpResidualDeviationRadio, record_.residualDeviation);
        ExchangeCheck(*this, save, kImpResidualUnitRadio, record_.residualUnit);
        ExchangeCheck(*this, save, kImpGeneralisedRadio, record_.generalised);
        ExchangeCheck(*this, save, kImpUserRadio, record_.userSpecified);
        ExchangeEditText(*this, save, kImpUserMatrixEdit, record_.userMatrix, sizeof record_.userMatrix);
        ExchangeCheck(*this, save, kImpCholeskyRadio, record_.cholesky);
        ExchangeCheck(*this, save, kImpCholeskyMleRadio, record_.choleskyMle);
        ExchangeEditText(*this, save, kImpOrderingEdit, record_.ordering, sizeof record_.ordering);
        return true;
    }
    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        // The structural factor exists only after an SVAR estimation.
        EnableControl(kImpStructuralRadio, structural_ ? 1 : 0);
        // Works from the values the caller put in the record, so the text fields start in the
        // state that matches the initial choice.
        Enable();
        return result;
    }
    bool OnSetActive() override {
        Enable();
        return DoDataExchange(false);
    }
    void OnControlChanged(const DialogControl& control) override {
        // A radio reported as cleared is ignored, so switching off the siblings can't start
        // another round of selection.
        if (!control.value) return;
        for (int id : kFactorRadios)
            if (id == control.id) {
                // Clearing must come before saving, or the record would hold two factors at once.
                // Going from Cholesky to user-specified stores cholesky 0 and userSpecified 1,
                // after which Enable opens the matrix field and closes the ordering field.
                SelectOnly(*this, id, kFactorRadios);
                DoDataExchange(true);
                Enable();
            }
    }

private:
    void Enable() {
        EnableControl(kImpUserMatrixEdit, record_.userSpecified ? 1 : 0);
        EnableControl(kImpOrderingEdit, record_.cholesky || record_.choleskyMle ? 1 : 0);
    }
    ImpulseDialogRecord& record_;
    bool structural_;
};

// The page for the output form, the variables and periods, and the standard errors. A kind_ of 0
// permits standard errors; with any other value their controls are hidden and disabled.
class DisplayPage : public TPropertyPage {
public:
    DisplayPage(TPropertySheet* sheet, ImpulseDialogRecord& record, int kind)
        : TPropertyPage(sheet, kDisplayTemplate), record_(record), kind_(kind) {}
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kImpTableRadio, record_.table);
        ExchangeCheck(*this, save, kImpMultipleRadio, record_.multipleGraphs);
        ExchangeCheck(*this, save, kImpCombinedRadio, record_.combinedGraphs);
        ExchangeEditText(*this, save, kImpImpulsesEdit, record_.impulses, sizeof record_.impulses);
        ExchangeEditText(*this, save, kImpResponsesEdit, record_.responses, sizeof record_.responses);
        ExchangeEditText(*this, save, kImpPeriodsEdit, record_.periods, sizeof record_.periods);
        ExchangeCheck(*this, save, kImpAccumulateCheck, record_.accumulate);
        ExchangeCheck(*this, save, kImpErrorsNoneRadio, record_.errorsNone);
        ExchangeCheck(*this, save, kImpErrorsAnalyticRadio, record_.errorsAnalytic);
        ExchangeCheck(*this, save, kImpErrorsMonteCarloRadio, record_.errorsMonteCarlo);
        ExchangeEditText(*this, save, kImpReplicationsEdit, record_.replications, sizeof record_.replications);
        return true;
    }
    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        ShowControl(kImpNote, 0);
        if (kind_ != 0) {
            for (int id : {kImpErrorsGroup, kImpErrorsNoneRadio, kImpErrorsAnalyticRadio, kImpErrorsMonteCarloRadio,
                           kImpReplicationsEdit, kImpReplicationsLabel})
                ShowControl(id, 0);
            // The note takes the place of the hidden error controls; it was hidden above so that
            // it doesn't appear for kind 0.
            SetControlText(kImpNote, "Impulse response standard errors are not available for VECs");
            ShowControl(kImpNote, 1);
        }
        Enable();
        return result;
    }
    bool OnSetActive() override {
        DoDataExchange(false);
        Enable();
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        if (!control.value) return;
        const int id = control.id;
        if (id == kImpTableRadio || id == kImpMultipleRadio || id == kImpCombinedRadio) {
            SelectOnly(*this, id, {kImpTableRadio, kImpMultipleRadio, kImpCombinedRadio});
        } else if (id == kImpErrorsNoneRadio || id == kImpErrorsAnalyticRadio || id == kImpErrorsMonteCarloRadio) {
            SelectOnly(*this, id, {kImpErrorsNoneRadio, kImpErrorsAnalyticRadio, kImpErrorsMonteCarloRadio});
        } else {
            // Other controls, such as the accumulate check, belong to no radio group and enable
            // nothing; their values reach the record with the next saving exchange.
            return;
        }
        DoDataExchange(true);
        // Combined graphs carry no standard errors.
        if (record_.combinedGraphs) {
            record_.errorsNone = 1;
            record_.errorsAnalytic = record_.errorsMonteCarlo = 0;
            DoDataExchange(false);
        }
        Enable();
    }

private:
    // The repetitions need one condition more than the error radios. For kind 0 with a table and
    // analytic errors, the radios are enabled but the repetitions field and its label are not;
    // choosing Monte Carlo enables them too.
    void Enable() {
        const bool errors = kind_ == 0 && !record_.combinedGraphs;
        for (int id : {kImpErrorsGroup, kImpErrorsNoneRadio, kImpErrorsAnalyticRadio, kImpErrorsMonteCarloRadio})
            EnableControl(id, errors ? 1 : 0);
        for (int id : {kImpReplicationsEdit, kImpReplicationsLabel})
            EnableControl(id, errors && record_.errorsMonteCarlo ? 1 : 0);
    }
    ImpulseDialogRecord& record_;
    int kind_;
};

// The variance decomposition dialog, which holds in one template what the impulse sheet spreads
// over two pages: factor, errors, output form and variables.
class VDecompDialog : public TDialog {
public:
    VDecompDialog(VDecompDialogRecord& record, bool structural)
        : TDialog(nullptr, kDecompTemplate), record_(record), structural_(structural) {}
    bool DoDataExchange(bool save) override {
        ExchangeEditText(*this, save, kDecPeriodsEdit, record_.periods, sizeof record_.periods);
        ExchangeEditText(*this, save, kDecOrderingEdit, record_.ordering, sizeof record_.ordering);
        ExchangeCheck(*this, save, kDecCholeskyRadio, record_.cholesky);
        ExchangeCheck(*this, save, kDecStructuralRadio, record_.structural);
        ExchangeCheck(*this, save, kDecErrorsNoneRadio, record_.errorsNone);
        ExchangeCheck(*this, save, kDecErrorsAnalyticRadio, record_.errorsAnalytic);
        ExchangeCheck(*this, save, kDecErrorsMonteCarloRadio, record_.errorsMonteCarlo);
        ExchangeEditText(*this, save, kDecReplicationsEdit, record_.replications, sizeof record_.replications);
        ExchangeCheck(*this, save, kDecTableRadio, record_.table);
        ExchangeCheck(*this, save, kDecMultipleRadio, record_.multipleGraphs);
        ExchangeCheck(*this, save, kDecCombinedRadio, record_.combinedGraphs);
        ExchangeEditText(*this, save, kDecResponsesEdit, record_.responses, sizeof record_.responses);
        return true;
    }
    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // The analytic choice is hidden here but still exchanged and still part of the group to
        // clear, so a record that arrives with errorsAnalytic set loses it once None or Monte
        // Carlo is clicked.
        ShowControl(kDecErrorsAnalyticRadio, 0);
        EnableControl(kDecStructuralRadio, structural_ ? 1 : 0);
        Enable();
        return result;
    }
    void OnControlChanged(const DialogControl& control) override {
        if (!control.value) return;
        const int id = control.id;
        if (id == kDecTableRadio || id == kDecMultipleRadio || id == kDecCombinedRadio)
            SelectOnly(*this, id, {kDecTableRadio, kDecMultipleRadio, kDecCombinedRadio});
        else if (id == kDecCholeskyRadio || id == kDecStructuralRadio)
            SelectOnly(*this, id, {kDecCholeskyRadio, kDecStructuralRadio});
        else if (id == kDecErrorsNoneRadio || id == kDecErrorsMonteCarloRadio)
            SelectOnly(*this, id, {kDecErrorsNoneRadio, kDecErrorsAnalyticRadio, kDecErrorsMonteCarloRadio});
        else
            return;
        // Must follow the clearing above and precede Enable, which decides from the record's
        // cholesky, combinedGraphs and errorsMonteCarlo.
        DoDataExchange(true);
        Enable();
    }

private:
    // Standard errors come only with the Cholesky factor and not with
    // combined graphs; the repetitions only with Monte Carlo.
    void Enable() {
        const bool errors = record_.cholesky && !record_.combinedGraphs;
        // The group box and the repetitions label are addressed by their kImp ids, which this
        // dialog shares with the display page. The label follows the radios, while the field below
        // also needs Monte Carlo.
        for (int id : {kImpErrorsGroup, kDecErrorsNoneRadio, kDecErrorsMonteCarloRadio, kImpReplicationsLabel})
            EnableControl(id, errors ? 1 : 0);
        EnableControl(kDecReplicationsEdit, errors && record_.errorsMonteCarlo ? 1 : 0);
    }
    VDecompDialogRecord& record_;
    bool structural_;
};

}  // namespace

// The pages keep references to the record, so it must outlive the modal run. The VAR's type
// decides whether the display page offers standard errors.
int RunImpRspSheet(ImpulseDialogRecord& record, VAR& var, ImpRsp& /*settings*/) {
    TPropertySheet sheet(nullptr, "Impulse Responses");
    sheet.AddPage(new DisplayPage(&sheet, record, var.type));
    sheet.AddPage(new ImpulsePage(&sheet, record, HasStructuralFactor(var)));
    return sheet.DoModal();
}

int RunVDecompDialog(VDecompDialogRecord& record, VAR& var) {
    VDecompDialog dialog(record, HasStructuralFactor(var));
    return dialog.DoModal();
}

namespace {

// Adapts the sheet to the one-argument form a typed runner takes. The caller must have set both
// var and settings in the record, since both are dereferenced here.
int RunImpRspSheetOfRecord(ImpulseDialogRecord& record) {
    assert(record.var && record.settings && "the sheet is shown for the settings of a VAR");
    return RunImpRspSheet(record, *record.var, *record.settings);
}

int RunVDecompDialogOfRecord(VDecompDialogRecord& record) {
    assert(record.var && "the dialog is shown for a VAR");
    return RunVDecompDialog(record, *record.var);
}

}  // namespace

// The sheet is registered under its title and the dialog under its template name. The title must
// stay equal to the one given to TPropertySheet in RunImpRspSheet if both are to name the same
// sheet.
void RegisterImpulseDialogsWithTheKit() {
    RegisterSheetRunner("Impulse Responses", TypedRunner<ImpulseDialogRecord, RunImpRspSheetOfRecord>);
    RegisterDialogRunner(kDecompTemplate, TypedRunner<VDecompDialogRecord, RunVDecompDialogOfRecord>);
}
