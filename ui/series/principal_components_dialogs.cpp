// The principal-components sheet with its pages and the eigen
// decomposition dialog: the shared control helper and the calculation page
// over the covariance options of the record (the templates are
// templates/principal_components_dialogs.dlg).
#include "ui/series/principal_components_dialogs.h"

#include <string>
#include <vector>

#include "stats/covariance/covariance_spec.h"
#include "stats/pca/principal_components_dialog_records.h"
#include "stats/pca/principal_components_spec.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/series/biplot_dialog_helper.h"
#include "ui/series/covariance_dialog.h"

namespace {

// A position in this list is the value of record.output, and kDescriptions is indexed the same
// way. Shorter offers take the first entries, so the kinds that can be withheld have to stay at
// the end.
const std::vector<std::string> kOutputLabels = {"Table", "Eigenvalues plots", "Variable loadings plots",
                                                "Component scores plots", "Biplots (scores & loadings)"};
const char* const kDescriptions[5] = {"Table summary of eigenvalues and eigenvectors (component loadings).",
                                      "Graphs of eigenvalues - scree, differences, and cumulative proportions.",
                                      "Pairwise graphs of component loadings.", "Scatterplots of observation scores.",
                                      "Scatterplots of observation scores with loadings axes."};
constexpr const char* kMainTemplate = "STAT_PRCOMP_MAIN";
constexpr const char* kGroupSaveTemplate = "STAT_PRCOMP_OUTPUT";
constexpr const char* kMatrixSaveTemplate = "STAT_PRCOMP_MATOUTPUT";
constexpr const char* kGroupCovTemplate = "STAT_PRCOMP_COVAR";
constexpr const char* kMatrixCovTemplate = "STAT_PRCOMP_MATCOVAR";
constexpr const char* kEigenTemplate = "STAT_EIGDECOMP_MAIN";

// The whole "or" is the condition: Kendall's tau or the eigen view gives 3, which drops the
// component scores and the biplots; otherwise 5 kinds are offered.
int OfferedOutputs(const PrCompTran& record) {
    return record.IsKendall() || record.mode == kPrincipalComponentsEigenView ? 3 : 5;
}

// The display and selection page of the view modes.
class PRCompPage : public TPropertyPage {
public:
    PRCompPage(TPropertySheet* sheet, PrCompTran& record)
        : TPropertyPage(sheet, kMainTemplate), controls_(*this, record), record_(record) {}
    int OnInitDialog() override {
        // Fill puts the items in the output list and may reset the output kind, so it runs before
        // the base initialisation. ShowForOutput comes last and uses the kind that Fill left in
        // the record.
        controls_.Fill();
        const int result = TPropertyPage::OnInitDialog();
        controls_.ShowForOutput(record_.output);
        return result;
    }
    bool OnSetActive() override {
        // The calculation page may have changed the method (Kendall's tau
        // offers fewer output kinds).
        controls_.Fill();
        // Fill has replaced the list items, so the record's values are written to the controls
        // again before the visible set is chosen. If the output was 4 and the method is now
        // Kendall's tau, Fill has already set it back to the table.
        DoDataExchange(false);
        controls_.ShowForOutput(record_.output);
        return true;
    }
    bool DoDataExchange(bool save) override {
        controls_.Exchange(save);
        return true;
    }
    void OnControlChanged(const DialogControl& control) override { controls_.OnControlChanged(control); }

private:
    PrincipalComponentsControls controls_;
    PrCompTran& record_;
};

// The save page of the procedure modes.
class PROutputPage : public TPropertyPage {
public:
    PROutputPage(TPropertySheet* sheet, PrCompTran& record, bool matrix)
        : TPropertyPage(sheet, matrix ? kMatrixSaveTemplate : kGroupSaveTemplate), controls_(*this, record),
          record_(record) {}
    int OnInitDialog() override {
        controls_.Fill();
        const int result = TPropertyPage::OnInitDialog();
        // Reads the controls back into the record first, because the scaling controls are then
        // shown from the record's graph options.
        DoDataExchange(true);
        controls_.ShowScalingControls();
        return result;
    }
    bool DoDataExchange(bool save) override {
        controls_.Exchange(save);
        // The fields this page adds to those of the shared helper. The matrix and group templates
        // need not hold the same edits, so the loop skips an absent one and its field keeps its
        // value.
        struct Text {
            int id;
            std::string* field;
            int limit;
        } const texts[] = {{kPcaSaveEdit, &record_.saveText, 4095},
                           {kPcaScoresMatrixEdit, &record_.scoresName, 24},
                           {kPcaLoadingsEdit, &record_.loadingsName, 24}};
        for (const Text& text : texts) {
            if (!HasControl(text.id)) continue;
            // The limit is applied in both directions: the edit is limited when it is filled, and
            // the text is cut again when it is read. A name of 30 characters would be stored as
            // its first 24.
            if (save) {
                *text.field = ControlText(text.id).substr(0, static_cast<size_t>(text.limit));
            } else {
                SetControlTextLimit(text.id, text.limit);
                SetControlText(text.id, *text.field);
            }
        }
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        // Handled here and not by the helper's own handler, which would also run ShowForOutput for
        // the output kind.
        if (control.id != kPcaScalingCombo) return;
        DoDataExchange(true);
        controls_.ShowScalingControls();
    }

private:
    PrincipalComponentsControls controls_;
    PrCompTran& record_;
};

// The calculation page: the covariance page over the record. A matrix
// analyses all its rows, so its page has no sample.
class PRCompCovPage : public CovarCompPage {
public:
    // The record itself is passed on as the covariance options, so the base page edits the same
    // object as the first page of the sheet.
    PRCompCovPage(TPropertySheet* sheet, PrCompTran& record, bool matrix)
        : CovarCompPage(sheet, matrix ? kMatrixCovTemplate : kGroupCovTemplate, record), matrix_(matrix) {}

protected:
    // Hides the sample controls whenever the base page calls this hook, so a matrix page does not
    // get them back after a change of controls.
    void AfterControlsChanged() override {
        if (!matrix_) return;
        ShowControl(kCovSampleLabel, kShowHide);
        ShowControl(kCovSampleEdit, kShowHide);
    }

private:
    bool matrix_;
};

// The dialog works on a copy of the spec.
int RunEigenDialog(EigenDecompositionRecord& record) {
    return RunDialogOnCopy(record.spec, [&](auto* edited) { return new EigenDecompDlg(edited); });
}

// Needs no copy of its own, since the sheet function makes one. It just turns the sheet's answer
// into the result a runner returns; anything but OK counts as cancel.
int RunComponentsSheet(PrincipalComponentsSheetRecord& record) {
    return RunPrincipalComponentsSheet(record.spec) == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

// ---- the helper ---------------------------------------------------------------------------------

void PrincipalComponentsControls::Show(std::initializer_list<int> ids, bool visible) {
    // Ids the current template lacks are passed over, so callers can name a full set of controls
    // on any page.
    for (int id : ids)
        if (dialog_.HasControl(id)) dialog_.ShowControl(id, visible ? kShowNormal : kShowHide);
}

void PrincipalComponentsControls::Fill() {
    const int offered = OfferedOutputs(record_);
    // Must come before the list is filled, so that the stored kind is one of the items offered.
    // With 3 offered, kinds 3 and 4 become the table and 2 is kept. This changes the record and
    // not just the display.
    if (record_.output >= offered) record_.output = kPcaOutputTable;
    if (dialog_.HasControl(kPcaOutputList)) {
        // Takes the first labels up to the number offered, so positions keep their meaning in the
        // shorter list.
        dialog_.SetControlItems(kPcaOutputList, std::vector<std::string>(kOutputLabels.begin(), kOutputLabels.begin() + offered));
        dialog_.SetControlValue(kPcaOutputList, record_.output);
    }
    BiplotDlgHelper(dialog_, record_.graph).Fill();
}

// Two tables pair control ids with fields of the record, and one loop over each serves loading and
// saving. To add a plain field, add a row. Controls missing from the template are skipped, so
// their fields survive a save unchanged.
void PrincipalComponentsControls::Exchange(bool save) {
    struct Text {
        int id;
        std::string* field;
        int limit;
    } const texts[] = {{kPcaEigenvaluesEdit, &record_.eigenvaluesName, 24},
                       {kPcaEigenvectorsEdit, &record_.eigenvectorsName, 24},
                       {kPcaMaximumEdit, &record_.maxComponents, 256},
                       {kPcaMinimumEdit, &record_.minEigenvalue, 256},
                       {kPcaTargetEdit, &record_.targetProportion, 256}};
    struct Value {
        int id;
        int* field;
    } const values[] = {{kPcaOutputList, &record_.output},
                        {kPcaScreeCheck, &record_.scree},
                        {kPcaDifferenceCheck, &record_.differences},
                        {kPcaCumulativeCheck, &record_.cumulative}};
    for (const Text& text : texts) {
        if (!dialog_.HasControl(text.id)) continue;
        if (save) {
            *text.field = dialog_.ControlText(text.id).substr(0, static_cast<size_t>(text.limit));
        } else {
            dialog_.SetControlTextLimit(text.id, text.limit);
            dialog_.SetControlText(text.id, *text.field);
        }
    }
    for (const Value& value : values) {
        if (!dialog_.HasControl(value.id)) continue;
        if (save) {
            // A negative value, as when the list has no selection, is not stored, so the output
            // kind keeps its last value.
            const int chosen = dialog_.Control(value.id).value;
            if (chosen >= 0) *value.field = chosen;
        } else {
            dialog_.SetControlValue(value.id, *value.field);
        }
    }
    // The component graph controls are exchanged by their own helper on the same call, so one save
    // brings the whole record up to date.
    BiplotDlgHelper(dialog_, record_.graph).Exchange(save);
}

// Sets what is visible for one output kind. The table shows the description and the selection
// edits; the eigenvalue graphs swap the description for the scree, difference and cumulative
// checks and keep the selection edits; the other kinds show the description without either group.
void PrincipalComponentsControls::ShowForOutput(int kind) {
    // The range test guards the index into the five descriptions; outside it the old text stays.
    if (kind >= 0 && kind < 5 && dialog_.HasControl(kPcaDescription))
        dialog_.SetControlText(kPcaDescription, kDescriptions[kind]);
    Show({kPcaDescription}, kind != kPcaOutputGraph);
    Show({kPcaSelectionGroup, kPcaSelectionNote, kPcaMaximumEdit, kPcaMinimumEdit, kPcaTargetEdit, kPcaMaximumLabel,
          kPcaMinimumLabel, kPcaTargetLabel},
         kind == kPcaOutputTable || kind == kPcaOutputGraph);
    Show({kPcaScreeCheck, kPcaDifferenceCheck, kPcaCumulativeCheck, kPcaGraphsLabel}, kind == kPcaOutputGraph);
    BiplotDlgHelper(dialog_, record_.graph).ShowGraphControls(kind);
}

void PrincipalComponentsControls::ShowScalingControls() {
    BiplotDlgHelper(dialog_, record_.graph).ShowScalingControls();
}

// A true result tells the caller that the control was dealt with here.
bool PrincipalComponentsControls::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
    case kPcaOutputList:
        // Saving comes first because ShowForOutput is given the kind from the record, which would
        // otherwise still be the previous one.
        Exchange(true);
        ShowForOutput(record_.output);
        return true;
    case kPcaScalingCombo:
    case kPcaLabelsCombo:
    case kPcaAxisCombo:
        // The three combos do not change the output kind, but they belong to the graph options, so
        // these are saved before the graph controls are shown again.
        Exchange(true);
        ShowForOutput(record_.output);
        return true;
    default:
        return false;
    }
}

// ---- the eigen dialog and the sheet ------------------------------------------------------------

EigenDecompDlg::EigenDecompDlg(PrCompTran* record)
    : TDialog(nullptr, kEigenTemplate), record_(record), controls_(*this, *record) {}

// Follows the same order as PRCompPage: fill, base initialisation, then visibility.
int EigenDecompDlg::OnInitDialog() {
    controls_.Fill();
    const int result = TDialog::OnInitDialog();
    controls_.ShowForOutput(record_->output);
    return result;
}

// The dialog has no fields beyond those of the helper, so the helper does the whole exchange.
bool EigenDecompDlg::DoDataExchange(bool save) {
    controls_.Exchange(save);
    return true;
}

void EigenDecompDlg::OnControlChanged(const DialogControl& control) { controls_.OnControlChanged(control); }

int RunPrincipalComponentsSheet(PrCompTran& record) {
    // Both pages hold a reference to this copy, so a method chosen on the calculation page is seen
    // when the first page becomes active again. It is declared before the sheet and so outlives
    // it.
    PrCompTran edited = record;
    // Covers the view and the procedure of a matrix, and selects the matrix templates on the save
    // and calculation pages.
    const bool matrix = edited.mode == kPrincipalComponentsMatrixView || edited.mode == kPrincipalComponentsMatrixProc;
    TPropertySheet sheet(nullptr, "Principal Components");
    // A procedure gets the save page and a view gets the display page; the calculation page comes
    // second in both cases.
    if (edited.IsProcedure()) sheet.AddPage(new PROutputPage(&sheet, edited, matrix));
    else sheet.AddPage(new PRCompPage(&sheet, edited));
    sheet.AddPage(new PRCompCovPage(&sheet, edited, matrix));
    const int answer = sheet.DoModal();
    // The caller's record changes here and nowhere else, so cancelling leaves it as it was.
    if (answer == kIdOk) record = edited;
    return answer;
}

// The eigen dialog is registered under its template name, but the sheet under its title, since its
// pages use several templates.
void RegisterPrincipalComponentsDialogsWithTheKit() {
    RegisterDialogRunner(kEigenTemplate, TypedRunner<EigenDecompositionRecord, RunEigenDialog>);
    RegisterSheetRunner("Principal Components", TypedRunner<PrincipalComponentsSheetRecord, RunComponentsSheet>);
}
