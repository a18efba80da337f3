// The residual test and residual procedure dialogs: the exchange with
// their records and the controls each choice opens or closes (their
// templates are templates/residual_test_dialogs.dlg).
#include "ui/estimation/residual_test_dialogs.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "estimation/system/system_residual_options.h"
#include "estimation/var/residual_test_dialogs.h"
#include "estimation/var/svar_results.h"
#include "estimation/var/var.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/message_box.h"

namespace {

// Controls of the templates.
constexpr int kGraphRadio = 3500, kByLagRadio = 3501, kByVariableRadio = 3502, kLagEdit = 340;
constexpr int kOrdinaryRadio = 1330, kCholeskyRadio = 3401, kCorrelationRadio = 3402, kCovarianceRadio = 3403,
              kStructuralRadio = 3404, kResidualKindLabel = 6915, kResidualKindGroup = 6916, kBaseNameEdit = 1333;
// The two placeholder controls alternate with kGarchIncludePresample and kGarchGroupVariances in
// MakeMVGarchDialog::UpdateControls: one of each couple is shown while the other is hidden.
constexpr int kGarchDisplayGroup = 6900, kGarchSampleGroup = 6905, kGarchDateRadio = 6907, kGarchPresampleRadio = 6908,
              kGarchPresamplePlaceholder = 6912, kGarchBaseLabel = 6919, kGarchGraphRadio = 6920, kGarchListRadio = 6921,
              kGarchVariablesEdit = 6922, kGarchMatrixRadio = 6923, kGarchIncludePresample = 6924, kGarchSampleEdit = 6925,
              kGarchDateEdit = 6926, kGarchGroupVariances = 6927, kGarchDisplayList = 6928, kGarchBaseEdit = 6929,
              kGarchGroupPlaceholder = 6930;

// Only one radio of a group stays set once one is clicked.
bool SelectOnly(TDialog& dialog, const DialogControl& control, std::initializer_list<int> group) {
    // True comes back only when the control belongs to the group and is now set. A member that was
    // cleared gives false just like a stranger to the group, and in both cases no button is
    // touched.
    bool member = false;
    for (int id : group) member = member || id == control.id;
    if (!member || !control.value) return false;
    for (int id : group)
        if (id != control.id) dialog.SetControlValue(id, 0);
    return true;
}

// These lists live at namespace scope, so their backing arrays last as long as the program and
// passing the lists by value is cheap. The Cholesky, correlation and covariance buttons are in
// both kTypeRadios and kFactorRadios: the first group adds the ordinary residuals, the second the
// structural factor. A dialog must use the group that matches its own buttons.
constexpr std::initializer_list<int> kDisplayRadios = {kGraphRadio, kByLagRadio, kByVariableRadio};
constexpr std::initializer_list<int> kTypeRadios = {kOrdinaryRadio, kCholeskyRadio, kCorrelationRadio, kCovarianceRadio};
constexpr std::initializer_list<int> kFactorRadios = {kCholeskyRadio, kCorrelationRadio, kCovarianceRadio, kStructuralRadio};
constexpr std::initializer_list<int> kGarchOutputRadios = {kGarchGraphRadio, kGarchListRadio, kGarchMatrixRadio};
constexpr std::initializer_list<int> kGarchSampleRadios = {kGarchDateRadio, kGarchPresampleRadio};

// Serves both correlogram templates, with the name supplied by the caller. The residualType flag
// tells whether the four residual type buttons take part; it governs the exchange and the click
// handling alike.
class MultCorrelDialog : public TDialog {
public:
    MultCorrelDialog(CorrelogramDialogRecord* record, const char* templateName, bool residualType)
        : TDialog(nullptr, templateName), record_(record), residualType_(residualType) {}
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kGraphRadio, record_->graph);
        ExchangeCheck(*this, save, kByLagRadio, record_->byLag);
        ExchangeCheck(*this, save, kByVariableRadio, record_->byVariable);
        // The size comes from sizeof, which is right only while lags is an array inside the
        // record; for a pointer it would give the size of the pointer.
        ExchangeEditText(*this, save, kLagEdit, record_->lags, sizeof record_->lags);
        // Without the type buttons the four type flags are not exchanged, so the record keeps the
        // values it came with.
        if (residualType_) {
            ExchangeCheck(*this, save, kOrdinaryRadio, record_->ordinary);
            ExchangeCheck(*this, save, kCholeskyRadio, record_->cholesky);
            ExchangeCheck(*this, save, kCorrelationRadio, record_->sqrtCorrelation);
            ExchangeCheck(*this, save, kCovarianceRadio, record_->sqrtCovariance);
        }
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        // A true result means a display button was set and the change is dealt with. Otherwise the
        // type group is tried, but only in a dialog that has residual types.
        if (!SelectOnly(*this, control, kDisplayRadios) && residualType_) SelectOnly(*this, control, kTypeRadios);
    }

private:
    CorrelogramDialogRecord* record_;
    bool residualType_;
};

// Offers one factorisation out of four for the normality test. Whether the structural one can be
// chosen is decided by the caller before the dialog is built, so the dialog needs no access to the
// VAR.
class MultJBeraDialog : public TDialog {
public:
    MultJBeraDialog(NormalityDialogRecord* record, bool structural)
        : TDialog(nullptr, "MRES_MultJBera"), record_(record), structural_(structural) {}
    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // The structural factor exists only after an SVAR estimation that
        // left both of its matrices.
        if (!structural_) EnableControl(kStructuralRadio, 0);
        return result;
    }
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kCholeskyRadio, record_->cholesky);
        ExchangeCheck(*this, save, kCorrelationRadio, record_->correlation);
        ExchangeCheck(*this, save, kCovarianceRadio, record_->covariance);
        ExchangeCheck(*this, save, kStructuralRadio, record_->structural);
        return true;
    }
    void OnControlChanged(const DialogControl& control) override { SelectOnly(*this, control, kFactorRadios); }

private:
    NormalityDialogRecord* record_;
    bool structural_;
};

// Shared by the two dialogs over MakeResidOptions. The four flags are exchanged one by one, and
// their exclusiveness rests on the SelectOnly call in each dialog's OnControlChanged.
void ExchangeResidualType(TDialog& dialog, bool save, MakeResidOptions& record) {
    ExchangeCheck(dialog, save, kOrdinaryRadio, record.ordinary);
    ExchangeCheck(dialog, save, kCholeskyRadio, record.cholesky);
    ExchangeCheck(dialog, save, kCorrelationRadio, record.correlation);
    ExchangeCheck(dialog, save, kCovarianceRadio, record.covariance);
}

class SystemLagDialog : public TDialog {
public:
    SystemLagDialog(MakeResidOptions* record, bool residualType)
        : TDialog(nullptr, "SYS_LAGSPEC"), record_(record), residualType_(residualType) {}
    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // The labels and the group frame are switched together with the buttons, so the whole
        // block is greyed when the caller allows no choice of residual type.
        for (int id : {kCholeskyRadio, kCorrelationRadio, kCovarianceRadio, kResidualKindLabel, kResidualKindGroup, kOrdinaryRadio})
            EnableControl(id, residualType_ ? 1 : 0);
        // With no choice allowed, ordinary residuals are forced whatever flags the record brought:
        // a record with cholesky = 1 shows the Cholesky button at 0 and the ordinary one at 1.
        // This comes after the base call so that it has the last word on the buttons, and the save
        // then takes these values.
        if (!residualType_) {
            for (int id : {kCholeskyRadio, kCorrelationRadio, kCovarianceRadio}) SetControlValue(id, 0);
            SetControlValue(kOrdinaryRadio, 1);
        }
        return result;
    }
    bool DoDataExchange(bool save) override {
        ExchangeEditText(*this, save, kLagEdit, record_->firstLag, sizeof record_->firstLag);
        ExchangeResidualType(*this, save, *record_);
        return true;
    }
    void OnControlChanged(const DialogControl& control) override { SelectOnly(*this, control, kTypeRadios); }

private:
    MakeResidOptions* record_;
    bool residualType_;
};

class MakeResidDialog : public TDialog {
public:
    explicit MakeResidDialog(MakeResidOptions* record) : TDialog(nullptr, "SYS_MAKERESID"), record_(record) {}
    bool DoDataExchange(bool save) override {
        ExchangeResidualType(*this, save, *record_);
        ExchangeEditText(*this, save, kBaseNameEdit, record_->baseName, sizeof record_->baseName);
        return true;
    }
    void OnControlChanged(const DialogControl& control) override { SelectOnly(*this, control, kTypeRadios); }

private:
    MakeResidOptions* record_;
};

// One template with two uses, chosen by procedureFlag. At 1 it generates a group or a matrix;
// otherwise it displays a graph, a list or matrices. OnInitDialog hides the controls of the other
// use once, and UpdateControls keeps the rest in step with the current choices.
class MakeMVGarchDialog : public TDialog {
public:
    explicit MakeMVGarchDialog(MakeGarchOptions* record) : TDialog(nullptr, "SYS_GARCH"), record_(record) {}
    int OnInitDialog() override {
        const bool procedure = record_->procedureFlag == 1;
        // The position in this list is what displayChoice stores, and UpdateControls compares it
        // with 0 and 2. The optional fourth entry therefore has to stay at the end: index 2 means
        // variances in both uses, and index 3 exists only outside the procedure.
        std::vector<std::string> choices = {"Covariance", "Correlation", "Variance only"};
        if (!procedure) choices.push_back("Std. Dev. only");
        // The items go in before the value, since the value is an index into them.
        SetControlItems(kGarchDisplayList, choices);
        SetControlValue(kGarchDisplayList, record_->displayChoice);
        const int result = TDialog::OnInitDialog();
        if (procedure) {
            SetControlText(kGarchDisplayGroup, "Generate");
            for (int id : {kGarchGroupVariances, kGarchListRadio, kGarchIncludePresample, kGarchPresamplePlaceholder,
                           kGarchSampleEdit, kGarchGroupPlaceholder})
                ShowControl(id, 0);
            // The procedure reuses the graph and matrix radios under new captions, so graphOutput
            // set to 1 stands for group output there.
            SetControlText(kGarchGraphRadio, "Group");
            SetControlText(kGarchMatrixRadio, "Matrix");
            SetControlText(kGarchSampleGroup, "Period");
        } else {
            for (int id : {kGarchBaseEdit, kGarchBaseLabel, kGarchDateRadio, kGarchDateEdit, kGarchPresampleRadio})
                ShowControl(id, 0);
            EnableControl(kGarchGroupPlaceholder, 0);
        }
        // This comes after the fixed hiding and renaming, and sets what depends on the current
        // choices. Later calls come from OnControlChanged.
        UpdateControls();
        return result;
    }
    bool DoDataExchange(bool save) override {
        // A negative list value is not stored, so displayChoice keeps its last index. The load
        // direction is missing here because OnInitDialog fills the list and sets its value.
        if (save && Control(kGarchDisplayList).value >= 0) record_->displayChoice = Control(kGarchDisplayList).value;
        // The exchange works on int locals, which are then cast back to the unsigned fields. The
        // write-back happens on load as well as on save, so the locals must start from the
        // record's values.
        int graph = static_cast<int>(record_->graphOutput), list = static_cast<int>(record_->listOutput),
            matrix = static_cast<int>(record_->matrixOutput);
        ExchangeCheck(*this, save, kGarchGraphRadio, graph);
        ExchangeCheck(*this, save, kGarchListRadio, list);
        ExchangeCheck(*this, save, kGarchMatrixRadio, matrix);
        record_->graphOutput = static_cast<unsigned>(graph);
        record_->listOutput = static_cast<unsigned>(list);
        record_->matrixOutput = static_cast<unsigned>(matrix);
        ExchangeEditString(*this, save, kGarchVariablesEdit, record_->variablesText, 8191);
        ExchangeCheck(*this, save, kGarchDateRadio, record_->dateChoice);
        ExchangeEditText(*this, save, kGarchDateEdit, record_->dateText, sizeof record_->dateText);
        ExchangeCheck(*this, save, kGarchPresampleRadio, record_->presampleChoice);
        ExchangeCheck(*this, save, kGarchGroupVariances, record_->groupVariances);
        ExchangeEditText(*this, save, kGarchBaseEdit, record_->baseName, sizeof record_->baseName);
        ExchangeEditText(*this, save, kGarchSampleEdit, record_->sampleText, sizeof record_->sampleText);
        ExchangeCheck(*this, save, kGarchIncludePresample, record_->includePresample);
        // ApplyDisplayChoice runs last, after displayChoice and the other fields have been taken
        // from the controls.
        if (save) record_->ApplyDisplayChoice();
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        // The groups are settled before UpdateControls, which reads the radio values and would
        // otherwise see two buttons of one group set. No id is in both groups, so at most one of
        // these calls changes anything.
        SelectOnly(*this, control, kGarchOutputRadios);
        SelectOnly(*this, control, kGarchSampleRadios);
        switch (control.id) {
            case kGarchDisplayList: case kGarchListRadio: case kGarchGraphRadio: case kGarchMatrixRadio:
            // The presample button is listed although UpdateControls never reads it: choosing it
            // clears the date button, and the date edit must then be disabled.
            case kGarchDateRadio: case kGarchPresampleRadio:
                UpdateControls();
                break;
            default: break;
        }
    }

private:
    void UpdateControls() {
        const int s = Control(kGarchDisplayList).value;
        // The choice goes into the record at once, before OK. The record here is the copy handed
        // over by RunDialogOnCopy, not the caller's own. A negative value leaves the stored choice
        // alone.
        if (s >= 0) {
            record_->displayChoice = s;
            record_->ApplyDisplayChoice();
        }
        if (record_->procedureFlag == 1) {
            // The period applies to matrix output only. With the group button set, both period
            // buttons and the date edit are disabled; with matrix output the date edit opens only
            // while the date button is set, so choosing the presample closes it again.
            const bool group = Control(kGarchGraphRadio).value != 0;
            EnableControl(kGarchDateRadio, group ? 0 : 1);
            EnableControl(kGarchPresampleRadio, group ? 0 : 1);
            EnableControl(kGarchDateEdit, !group && Control(kGarchDateRadio).value ? 1 : 0);
            SetControlText(kGarchBaseLabel, group ? "&Base name:" : "&Matrix name:");
            return;
        }
        const bool list = Control(kGarchListRadio).value != 0;
        // Grouping of variances is offered only for a list of covariances (choice 0). The two
        // conditions are exact opposites, so either the check or its placeholder is visible, but
        // not both.
        ShowControl(kGarchGroupVariances, list && s == 0 ? 1 : 0);
        ShowControl(kGarchGroupPlaceholder, list && s == 0 ? 0 : 1);
        // With matrix output set and the list moved to index 3, the matrix button goes to 0, the
        // list button to 1, and the matrix button is disabled. The local list flag was read before
        // this switch and may be out of date, but that does no harm: grouping needs s == 0, which
        // is ruled out here.
        if (s >= 2) {
            // Variances or standard deviations alone make no matrices.
            if (Control(kGarchMatrixRadio).value) {
                SetControlValue(kGarchMatrixRadio, 0);
                SetControlValue(kGarchListRadio, 1);
            }
            EnableControl(kGarchMatrixRadio, 0);
        } else {
            // Going back to index 0 or 1 makes matrix output available again without selecting it;
            // the list output chosen above stays.
            EnableControl(kGarchMatrixRadio, 1);
        }
        // Read only now, after the switch above, so that a matrix choice just dropped also hides
        // the presample check.
        const bool matrices = Control(kGarchMatrixRadio).value != 0;
        ShowControl(kGarchIncludePresample, matrices ? 1 : 0);
        ShowControl(kGarchPresamplePlaceholder, matrices ? 0 : 1);
        EnableControl(kGarchPresamplePlaceholder, 0);
    }
    MakeGarchOptions* record_;
};

// Both the A and the B matrix must be present. A null VAR or one without structural results gives
// false, and the dialog then disables its structural button.
bool HasStructuralFactor(const VAR* var) {
    return var && var->structuralResults && var->structuralResults->aMatrix.Present() &&
           var->structuralResults->bMatrix.Present();
}

}  // namespace

int RunMultCorrelDialog(CorrelogramDialogRecord& record, const char* templateName, bool residualType) {
    return RunDialogOnCopy(record, [&](CorrelogramDialogRecord* copy) { return new MultCorrelDialog(copy, templateName, residualType); });
}

int RunMultJBeraDialog(NormalityDialogRecord& record, const VAR* var) {
    // The VAR is examined once, before the dialog is made; the dialog receives only the answer.
    const bool structural = HasStructuralFactor(var);
    return RunDialogOnCopy(record, [&](NormalityDialogRecord* copy) { return new MultJBeraDialog(copy, structural); });
}

int RunSystemLagDialog(MakeResidOptions& record, bool residualType) {
    return RunDialogOnCopy(record, [&](MakeResidOptions* copy) { return new SystemLagDialog(copy, residualType); });
}

int RunMakeResidDialog(MakeResidOptions& record) {
    return RunDialogOnCopy(record, [&](MakeResidOptions* copy) { return new MakeResidDialog(copy); });
}

int RunMakeMVGarchDialog(MakeGarchOptions& record) {
    return RunDialogOnCopy(record, [&](MakeGarchOptions* copy) { return new MakeMVGarchDialog(copy); });
}

namespace {

// The runners from here on adapt the registered record types to the public functions. This one
// also takes the dialog's name, because two templates share it and the name selects which is
// opened.
int RunMultCorrelDialogOfRecord(const char* name, CorrelogramDialogRecord& record) {
    return RunMultCorrelDialog(record, name, record.residualType);
}
int RunMultJBeraDialogOfRecord(NormalityDialogRecord& record) { return RunMultJBeraDialog(record, record.var); }
// Only the options inside the record are handed over for editing; residualType is an input that
// the dialog reads and does not change.
int RunSystemLagDialogOfRecord(SystemLagDialogRecord& record) {
    return RunSystemLagDialog(record.options, record.residualType);
}
int RunMakeResidDialogOfRecord(MakeResidDialogRecord& record) { return RunMakeResidDialog(record.options); }
int RunMakeMVGarchDialogOfRecord(MakeGarchDialogRecord& record) { return RunMakeMVGarchDialog(record.options); }

}  // namespace

void RegisterResidualTestDialogsWithTheKit() {
    // Both correlogram names share one runner, so NamedRunner is used to pass the name along. The
    // dialogs below have one template each, and their names must match the ones in the dialog
    // constructors.
    for (const char* name : {"MRES_MultCorrelogram", "SYS_MultCorrelogram"})
        RegisterDialogRunner(name, NamedRunner<CorrelogramDialogRecord, RunMultCorrelDialogOfRecord>);
    RegisterDialogRunner("MRES_MultJBera", TypedRunner<NormalityDialogRecord, RunMultJBeraDialogOfRecord>);
    RegisterDialogRunner("SYS_LAGSPEC", TypedRunner<SystemLagDialogRecord, RunSystemLagDialogOfRecord>);
    RegisterDialogRunner("SYS_MAKERESID", TypedRunner<MakeResidDialogRecord, RunMakeResidDialogOfRecord>);
    RegisterDialogRunner("SYS_GARCH", TypedRunner<MakeGarchDialogRecord, RunMakeMVGarchDialogOfRecord>);
}
