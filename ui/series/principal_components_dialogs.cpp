// The principal-components sheet with its pages and the eigen
// decomposition dialog: templates, the shared control helper and the
// calculation page over the covariance options of the record.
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

void AddControl(DialogTemplate& t, int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
    t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
}

void AddScaling(DialogTemplate& t, bool sampleSize) {
    AddControl(t, kPcaScalingLabel, ControlKind::kStatic, "Scaling:", 198, 156, 100, 14);
    AddControl(t, kPcaScalingCombo, ControlKind::kComboBox, "", 300, 154, 140, 20);
    AddControl(t, kPcaWeightEdit, ControlKind::kEdit, "", 300, 176, 140, 18);
    if (sampleSize)
        AddControl(t, kPcaSampleSizeCheck, ControlKind::kCheckBox, "Adj&ust scores/loadings for sample size", 198, 198,
                   240, 16);
}

void AddMainTemplate(const char* name, const char* caption, bool eigen) {
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.clientWidth = 460;
    t.clientHeight = 360;
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Display", 10, 8, 170, 90);
    AddControl(t, kPcaOutputList, ControlKind::kListBox, "", 18, 24, 154, 60);
    AddControl(t, kPcaDescription, ControlKind::kStatic, "", 190, 14, 260, 30);
    AddControl(t, kPcaGraphsLabel, ControlKind::kStatic, "Display graphs of:", 190, 50, 200, 14);
    AddControl(t, kPcaScreeCheck, ControlKind::kCheckBox, "Eigenvalues (&scree plot)", 190, 66, 200, 16);
    AddControl(t, kPcaDifferenceCheck, ControlKind::kCheckBox, "Eigenvalue &differences", 190, 84, 200, 16);
    AddControl(t, kPcaCumulativeCheck, ControlKind::kCheckBox, "Cumulative &proportion", 190, 102, 200, 16);
    AddControl(t, kPcaSelectionGroup, ControlKind::kGroupBox, "Component selection", 190, 50, 260, 100);
    AddControl(t, kPcaSelectionNote, ControlKind::kStatic, "Retain minimum number statisfying one of:", 198, 64, 240,
               14);
    AddControl(t, kPcaMaximumLabel, ControlKind::kStatic, "Ma&ximum number:", 198, 82, 130, 14);
    AddControl(t, kPcaMaximumEdit, ControlKind::kEdit, "", 330, 80, 110, 18);
    AddControl(t, kPcaMinimumLabel, ControlKind::kStatic, "Mi&nimum eigenvalue:", 198, 104, 130, 14);
    AddControl(t, kPcaMinimumEdit, ControlKind::kEdit, "", 330, 102, 110, 18);
    AddControl(t, kPcaTargetLabel, ControlKind::kStatic,
               eigen ? "Cu&mulative proportion target:" : "Cu&mulative proportion:", 198, 126, 130, 14);
    AddControl(t, kPcaTargetEdit, ControlKind::kEdit, "", 330, 124, 110, 18);
    AddControl(t, kPcaComponentsGroup, ControlKind::kGroupBox, "Components to plot", 190, 50, 260, 60);
    AddControl(t, kPcaComponentsPrompt, ControlKind::kStatic,
               eigen ? "&Enter list and/or vector of two or more indices:"
                     : "&Enter list or vector of two or more indices:",
               198, 64, 240, 14);
    AddControl(t, kPcaComponentsEdit, ControlKind::kEdit, "", 198, 82, 240, 18);
    AddControl(t, kPcaGraphOptionsGroup, ControlKind::kGroupBox, "Graph options", 190, 116, 260, 150);
    AddControl(t, kPcaArrangementLabel, ControlKind::kStatic, "Multiple graphs:", 198, 132, 100, 14);
    AddControl(t, kPcaArrangementCombo, ControlKind::kComboBox, "", 300, 130, 140, 20);
    AddScaling(t, !eigen);
    AddControl(t, kPcaCentreCheck, ControlKind::kCheckBox, "Cen&ter graphs around zero", 198, 216, 200, 16);
    if (!eigen) {
        AddControl(t, kPcaLabelsLabel, ControlKind::kStatic, "Obs. labels:", 198, 236, 80, 14);
        AddControl(t, kPcaLabelsCombo, ControlKind::kComboBox, "", 280, 234, 100, 20);
        AddControl(t, kPcaProbabilityLabel, ControlKind::kStatic, "&p=", 384, 236, 20, 14);
        AddControl(t, kPcaProbabilityEdit, ControlKind::kEdit, "", 404, 234, 40, 18);
        AddControl(t, kPcaAxisLabel, ControlKind::kStatic, "Loadings axis scaling:", 10, 280, 130, 14);
        AddControl(t, kPcaAxisCombo, ControlKind::kComboBox, "", 140, 278, 100, 20);
        AddControl(t, kPcaAxisSign, ControlKind::kStatic, "x", 244, 280, 12, 14);
        AddControl(t, kPcaAxisEdit, ControlKind::kEdit, "", 258, 278, 60, 18);
    }
    AddControl(t, 0xFFFF, ControlKind::kStatic, "E&igenvalues vector:", 10, 110, 120, 14);
    AddControl(t, kPcaEigenvaluesEdit, ControlKind::kEdit, "", 10, 126, 160, 18);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Ei&genvectors matrix:", 10, 150, 120, 14);
    AddControl(t, kPcaEigenvectorsEdit, ControlKind::kEdit, "", 10, 166, 160, 18);
    if (eigen) {
        AddControl(t, 1, ControlKind::kDefaultButton, "OK", 290, 325, 75, 23);
        AddControl(t, 2, ControlKind::kButton, "Cancel", 375, 325, 75, 23);
    }
    RegisterDialogTemplate(t);
}

void AddSaveTemplate(const char* name, bool matrix) {
    DialogTemplate t;
    t.name = name;
    t.caption = "Save results";
    t.clientWidth = 420;
    t.clientHeight = 260;
    AddControl(t, 7027, ControlKind::kGroupBox, "Scores and loadings", 10, 8, 400, 130);
    AddControl(t, kPcaSaveLabel, ControlKind::kStatic, matrix ? "&Number to save:" : "Scores series &names:", 18, 24,
               140, 14);
    AddControl(t, kPcaSaveEdit, ControlKind::kEdit, "", 160, 22, 240, 18);
    if (matrix) {
        AddControl(t, 0xFFFF, ControlKind::kStatic, "&Scores matrix:", 18, 46, 140, 14);
        AddControl(t, kPcaScoresMatrixEdit, ControlKind::kEdit, "", 160, 44, 120, 18);
    }
    AddControl(t, 0xFFFF, ControlKind::kStatic, "&Loadings matrix:", 18, 68, 140, 14);
    AddControl(t, kPcaLoadingsEdit, ControlKind::kEdit, "", 160, 66, 120, 18);
    AddScaling(t, true);
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Optional results", 10, 146, 400, 80);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "E&igenvalues vector:", 18, 162, 140, 14);
    AddControl(t, kPcaEigenvaluesEdit, ControlKind::kEdit, "", 160, 160, 120, 18);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Ei&genvectors matrix:", 18, 184, 140, 14);
    AddControl(t, kPcaEigenvectorsEdit, ControlKind::kEdit, "", 160, 182, 120, 18);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Fields left blank will generate no output", 10, 236, 300, 14);
    RegisterDialogTemplate(t);
}

void AddCovarianceTemplate(const char* name, bool matrix) {
    DialogTemplate t;
    t.name = name;
    t.caption = "Calculation";
    t.clientWidth = 420;
    t.clientHeight = 260;
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Type:", 10, 10, 60, 14);
    AddControl(t, kCovTypeCombo, ControlKind::kComboBox, "", 70, 8, 140, 20);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Method:", 10, 36, 60, 14);
    AddControl(t, kCovMethodCombo, ControlKind::kComboBox, "", 70, 34, 160, 20);
    AddControl(t, kCovSampleLabel, ControlKind::kStatic, "Sample:", 10, 64, 60, 14);
    AddControl(t, kCovSampleEdit, ControlKind::kEdit, "", 70, 62, 200, 18);
    AddControl(t, kCovBalancedCheck, ControlKind::kCheckBox,
               matrix ? "&Balanced rows (listwise deletion)" : "&Balanced sample (listwise deletion)", 10, 86, 240, 16);
    AddControl(t, kCovConditioningLabel, ControlKind::kStatic,
               matrix ? "Vector or matrix for conditionin&g (optional):" : "Series or groups for conditionin&g (optional):",
               10, 108, 260, 14);
    AddControl(t, kCovConditioningEdit, ControlKind::kEdit, "", 10, 124, 260, 18);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Weighting:", 10, 152, 70, 14);
    AddControl(t, kCovWeightingCombo, ControlKind::kComboBox, "", 80, 150, 130, 20);
    AddControl(t, kCovWeightLabel, ControlKind::kStatic, matrix ? "&Weight vector:" : "&Weight series:", 220, 152, 90,
               14);
    AddControl(t, kCovWeightEdit, ControlKind::kEdit, "", 310, 150, 100, 18);
    AddControl(t, kCovDfCheck, ControlKind::kCheckBox, "&d.f. corrected covariances", 10, 178, 200, 16);
    // Shown in place of the data controls for a user matrix.
    AddCovarianceUserMatrixControls(t, 64);
    RegisterDialogTemplate(t);
}

int OfferedOutputs(const PrCompTran& record) {
    return record.IsKendall() || record.mode == kPrincipalComponentsEigenView ? 3 : 5;
}

// The display and selection page of the view modes.
class PRCompPage : public TPropertyPage {
public:
    PRCompPage(TPropertySheet* sheet, PrCompTran& record)
        : TPropertyPage(sheet, kMainTemplate), controls_(*this, record), record_(record) {}
    int OnInitDialog() override {
        controls_.Fill();
        const int result = TPropertyPage::OnInitDialog();
        controls_.ShowForOutput(record_.output);
        return result;
    }
    bool OnSetActive() override {
        // The calculation page may have changed the method (Kendall's tau
        // offers fewer output kinds).
        controls_.Fill();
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
        DoDataExchange(true);
        controls_.ShowScalingControls();
        return result;
    }
    bool DoDataExchange(bool save) override {
        controls_.Exchange(save);
        struct Text {
            int id;
            std::string* field;
            int limit;
        } const texts[] = {{kPcaSaveEdit, &record_.saveText, 4095},
                           {kPcaScoresMatrixEdit, &record_.scoresName, 24},
                           {kPcaLoadingsEdit, &record_.loadingsName, 24}};
        for (const Text& text : texts) {
            if (!HasControl(text.id)) continue;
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
    PRCompCovPage(TPropertySheet* sheet, PrCompTran& record, bool matrix)
        : CovarCompPage(sheet, matrix ? kMatrixCovTemplate : kGroupCovTemplate, record), matrix_(matrix) {}

protected:
    void AfterControlsChanged() override {
        if (!matrix_) return;
        ShowControl(kCovSampleLabel, kShowHide);
        ShowControl(kCovSampleEdit, kShowHide);
    }

private:
    bool matrix_;
};

int RunEigenDialog(EigenDecompositionRecord& record) {
    return RunDialogOnCopy(record.spec, [&](auto* edited) { return new EigenDecompDlg(edited); });
}

int RunComponentsSheet(PrincipalComponentsSheetRecord& record) {
    return RunPrincipalComponentsSheet(record.spec) == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

// ---- the helper ---------------------------------------------------------------------------------

void PrincipalComponentsControls::Show(std::initializer_list<int> ids, bool visible) {
    for (int id : ids)
        if (dialog_.HasControl(id)) dialog_.ShowControl(id, visible ? kShowNormal : kShowHide);
}

void PrincipalComponentsControls::Fill() {
    const int offered = OfferedOutputs(record_);
    if (record_.output >= offered) record_.output = kPcaOutputTable;
    if (dialog_.HasControl(kPcaOutputList)) {
        dialog_.SetControlItems(kPcaOutputList, std::vector<std::string>(kOutputLabels.begin(), kOutputLabels.begin() + offered));
        dialog_.SetControlValue(kPcaOutputList, record_.output);
    }
    BiplotDlgHelper(dialog_, record_.graph).Fill();
}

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
            const int chosen = dialog_.Control(value.id).value;
            if (chosen >= 0) *value.field = chosen;
        } else {
            dialog_.SetControlValue(value.id, *value.field);
        }
    }
    BiplotDlgHelper(dialog_, record_.graph).Exchange(save);
}

void PrincipalComponentsControls::ShowForOutput(int kind) {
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

bool PrincipalComponentsControls::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
    case kPcaOutputList:
        Exchange(true);
        ShowForOutput(record_.output);
        return true;
    case kPcaScalingCombo:
    case kPcaLabelsCombo:
    case kPcaAxisCombo:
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

int EigenDecompDlg::OnInitDialog() {
    controls_.Fill();
    const int result = TDialog::OnInitDialog();
    controls_.ShowForOutput(record_->output);
    return result;
}

bool EigenDecompDlg::DoDataExchange(bool save) {
    controls_.Exchange(save);
    return true;
}

void EigenDecompDlg::OnControlChanged(const DialogControl& control) { controls_.OnControlChanged(control); }

int RunPrincipalComponentsSheet(PrCompTran& record) {
    PrCompTran edited = record;
    const bool matrix = edited.mode == kPrincipalComponentsMatrixView || edited.mode == kPrincipalComponentsMatrixProc;
    TPropertySheet sheet(nullptr, "Principal Components");
    if (edited.IsProcedure()) sheet.AddPage(new PROutputPage(&sheet, edited, matrix));
    else sheet.AddPage(new PRCompPage(&sheet, edited));
    sheet.AddPage(new PRCompCovPage(&sheet, edited, matrix));
    const int answer = sheet.DoModal();
    if (answer == kIdOk) record = edited;
    return answer;
}

void RegisterPrincipalComponentsDialogsWithTheKit() {
    AddMainTemplate(kMainTemplate, "Components", false);
    AddMainTemplate(kEigenTemplate, "Eigenvalue Decomposition", true);
    AddSaveTemplate(kGroupSaveTemplate, false);
    AddSaveTemplate(kMatrixSaveTemplate, true);
    AddCovarianceTemplate(kGroupCovTemplate, false);
    AddCovarianceTemplate(kMatrixCovTemplate, true);
    RegisterDialogRunner(kEigenTemplate, TypedRunner<EigenDecompositionRecord, RunEigenDialog>);
    RegisterSheetRunner("Principal Components", TypedRunner<PrincipalComponentsSheetRecord, RunComponentsSheet>);
}
