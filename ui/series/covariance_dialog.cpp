// The covariance analysis dialog: the handlers that keep labels,
// visibility and enabling in step with the record, and the data exchange
// with the record's fields and buffers (its two templates are
// templates/covariance_dialog.dlg).
#include "ui/series/covariance_dialog.h"

#include "stats/covariance/covariance_dialog_records.h"
#include "stats/covariance/covariance_spec.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// An entry's position here is stored directly as the record's weighting, so the order must match
// the weighting constants. The first two must stay first, because rank methods offer just that
// prefix.
constexpr const char* kWeightingLabels[6] = {"None",        "Frequency",   "Variance",
                                             "Std. Dev.",   "Scaled Var.", "Scaled Std. Dev."};
// The position is the layout number in the record. Spreadsheet must stay last: it is dropped by
// shortening the list to three entries.
constexpr const char* kLayoutLabels[4] = {"Single table", "Multiple tables", "List", "Spreadsheet"};

// One runner for both templates, which differ in their user-matrix form.
int RunCovarianceDialog(const char* name, CovarianceDialogRecord& record) {
    // The handlers write into the record while the dialog is open, so they get a copy; the
    // caller's spec changes on OK alone.
    CovarMultiSpecTran edited = record.spec;
    if (RunModalDialog(new CovarMultiSpecDialog(name, &edited), 1) != kIdOk) return kDialogCancel;
    record.spec = edited;
    return kDialogOk;
}

}  // namespace

// The record must not be null: the helper binds a reference to the same object the pointer holds,
// so changes made through either are seen by both.
CovarMultiSpecDialog::CovarMultiSpecDialog(const char* templateName, CovarMultiSpecTran* record)
    : TDialog(nullptr, templateName), record_(record), helper_(*this, *record) {
    if (record_->CountOutputs() == 0) record_->wantCovariance = 1;
}

// The lists are filled before the base initialisation, and the handlers run after it because they
// begin by saving the controls into the record. OnCovarianceChanged comes after OnMethodChanged,
// so its answer for the d.f. box replaces the one the helper gave from the method alone.
int CovarMultiSpecDialog::OnInitDialog() {
    helper_.FillControls();
    SetControlItems(kCovMultipleCombo, {"None", "Bonferroni", "Dunn-Sidak"});
    SetControlValue(kCovMultipleCombo, record_->multipleComparison);
    // The caption of the check tells the two forms apart. The comparison is exact, ampersand
    // included, so rewording it in the template would leave the sample edit enabled.
    if (HasControl(kCovSampleEdit) && HasControl(kCovBalancedCheck) &&
        Control(kCovBalancedCheck).text == "&Balanced rows (listwise deletion)")
        EnableControl(kCovSampleEdit, 0);
    const int result = TDialog::OnInitDialog();
    // Zero is neither 3 nor 4, the two possible list lengths, so the first OnStatisticChanged is
    // sure to fill the layout combo.
    layoutChoices_ = 0;
    OnMethodChanged();
    OnWeightingChanged();
    OnProbabilityChanged();
    OnCovarianceChanged();
    return result;
}

// The save comes first so that the other controls' current state is in the record before the
// helper changes the method and perhaps the weighting. The method then decides the statistics
// group, the captions and which checks show.
void CovarMultiSpecDialog::OnMethodChanged() {
    DoDataExchange(true);
    helper_.OnMethodChanged();
    const int method = record_->method;
    // The order of the method constants matters: everything up to kCovarMethodUncentered is
    // ordinary or uncentered, and what is neither that nor rank falls to Kendall.
    record_->groups = method <= kCovarMethodUncentered ? (method == kCovarMethodUncentered ? CovarMultiSpecTran::kGroupUncentered
                                                                                           : CovarMultiSpecTran::kGroupOrdinary)
                      : method == kCovarMethodRank ? CovarMultiSpecTran::kGroupRank
                                                   : CovarMultiSpecTran::kGroupKendall;
    // The same checks and record flags serve both families. Under Kendall, wantCovariance stands
    // for tau-b, wantCorrelation for tau-a and wantStatistic for the score S, so code that reads
    // the flags must look at the method too.
    const bool kendall = method == kCovarMethodKendall;
    SetControlText(kCovCovarianceCheck, kendall ? "Kendall's tau-&b" : "Co&variance");
    SetControlText(kCovCorrelationCheck, kendall ? "Kendall's tau-&a" : "Co&rrelation");
    SetControlText(kCovStatisticCheck, kendall ? "Kendall's &Score S" : "&t-statistic");
    SetControlText(kCovProbabilityCheck, kendall ? "&Probability | S | = 0" : "&Probability | t | = 0");
    ShowControl(kCovSscpCheck, kendall ? kShowHide : kShowNormal);
    ShowControl(kCovKendallCDCheck, kendall ? kShowNormal : kShowHide);
    OnStatisticChanged();
}

void CovarMultiSpecDialog::OnWeightingChanged() { helper_.OnWeightingChanged(); }

// The multiple-comparison adjustment applies to probabilities, so its label and combo follow that
// check. The save must come first, since the test reads the record and not the control.
void CovarMultiSpecDialog::OnProbabilityChanged() {
    DoDataExchange(true);
    const bool probability = record_->wantProbability != 0;
    EnableControl(kCovMultipleLabel, probability);
    EnableControl(kCovMultipleCombo, probability);
    OnStatisticChanged();
}

// AllowsDfCorrection is asked of the record, so the new state of the check has to be saved before
// the call.
void CovarMultiSpecDialog::OnCovarianceChanged() {
    DoDataExchange(true);
    EnableControl(kCovDfCheck, record_->AllowsDfCorrection());
    OnStatisticChanged();
}

// Keeps the layout list in step with the number of outputs. With covariance alone the count is 1
// and four layouts are offered, with the spreadsheet selected. Ticking correlation makes it 2:
// three remain, and a layout of 3 is past the end, so it falls back to the single table.
void CovarMultiSpecDialog::OnStatisticChanged() {
    DoDataExchange(true);
    const int choices = record_->CountOutputs() <= 1 ? 4 : 3;
    // Leaving early while the length is unchanged keeps the user's layout; going from two outputs
    // to three must not reset it.
    if (choices == layoutChoices_) return;
    if (choices == 4) record_->layout = CovarMultiSpecTran::kLayoutSheet;
    else if (record_->layout >= choices) record_->layout = CovarMultiSpecTran::kLayoutSingle;
    layoutChoices_ = choices;
    SetControlItems(kCovLayoutCombo, std::vector<std::string>(kLayoutLabels, kLayoutLabels + choices));
    SetControlValue(kCovLayoutCombo, record_->layout);
}

// Checks that merely change the number of outputs go straight to OnStatisticChanged. Probability
// and covariance have handlers of their own, which enable dependent controls and then end in the
// same place.
void CovarMultiSpecDialog::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
    case kCovMethodCombo: OnMethodChanged(); break;
    case kCovWeightingCombo: OnWeightingChanged(); break;
    case kCovMultipleCombo: DoDataExchange(true); break;
    case kCovProbabilityCheck: OnProbabilityChanged(); break;
    case kCovCovarianceCheck: OnCovarianceChanged(); break;
    case kCovSscpCheck:
    case kCovCorrelationCheck:
    case kCovStatisticCheck:
    case kCovKendallCDCheck:
    case kCovCasesCheck:
    case kCovObservationsCheck:
    case kCovWeightsCheck: OnStatisticChanged(); break;
    default: break;
    }
}

// Moves the whole dialog to the record or back. The handlers call it with true in the middle of
// editing, so a save has to cope with half-finished input and not just with OK.
bool CovarMultiSpecDialog::DoDataExchange(bool save) {
    helper_.Exchange(save);
    struct Flag {
        int id;
        int* field;
    } const flags[] = {{kCovSscpCheck, &record_->wantSSCP},           {kCovCovarianceCheck, &record_->wantCovariance},
                       {kCovCorrelationCheck, &record_->wantCorrelation}, {kCovStatisticCheck, &record_->wantStatistic},
                       {kCovKendallCDCheck, &record_->wantKendallCD},   {kCovProbabilityCheck, &record_->wantProbability},
                       {kCovCasesCheck, &record_->wantCases},           {kCovObservationsCheck, &record_->wantObservations},
                       {kCovWeightsCheck, &record_->wantWeights}};
    for (const Flag& flag : flags) {
        // A check the template lacks leaves its flag as the record had it, rather than clearing
        // it.
        if (!HasControl(flag.id)) continue;
        if (save) *flag.field = Control(flag.id).value != 0;
        else SetControlValue(flag.id, *flag.field);
    }
    if (HasControl(kCovBasenameEdit)) {
        if (save) {
            // The cut repeats the limit set on the edit when loading, so the name stays within 19
            // characters even if the control holds more.
            record_->basename = ControlText(kCovBasenameEdit).substr(0, 19);
        } else {
            SetControlTextLimit(kCovBasenameEdit, 19);
            SetControlText(kCovBasenameEdit, record_->basename);
        }
    }
    if (save) {
        // A negative value means no entry is selected; the record then keeps its setting. The
        // loading branch sets just the layout, as OnInitDialog selects the multiple-comparison
        // entry.
        if (Control(kCovLayoutCombo).value >= 0) record_->layout = Control(kCovLayoutCombo).value;
        if (Control(kCovMultipleCombo).value >= 0) record_->multipleComparison = Control(kCovMultipleCombo).value;
    } else {
        SetControlValue(kCovLayoutCombo, record_->layout);
    }
    return true;
}

// --- the shared controls -----------------------------------------------------------------------

namespace {

// An edit and the buffer it edits (with the full text beside it, when the
// record keeps one); at most limit characters.
void ExchangeBuffer(TDialog& dialog, bool save, int id, std::string& buffer, std::string* full, int limit) {
    // On saving, the full text receives the text already cut to the limit, so the two agree
    // afterwards. On loading, the buffer is what is shown and the full text is not consulted.
    if (!dialog.HasControl(id)) return;
    if (save) {
        buffer = dialog.ControlText(id).substr(0, static_cast<size_t>(limit));
        if (full) *full = buffer;
    } else {
        dialog.SetControlTextLimit(id, limit);
        dialog.SetControlText(id, buffer);
    }
}

void ExchangeCheckIfPresent(TDialog& dialog, bool save, int id, int& field) {
    if (dialog.HasControl(id)) ExchangeCheck(dialog, save, id, field);
}

void ShowControls(TDialog& dialog, std::initializer_list<int> ids, bool visible) {
    for (int id : ids)
        if (dialog.HasControl(id)) dialog.ShowControl(id, visible ? kShowNormal : kShowHide);
}

// The non-empty labels of a record's table in a combo, the current one
// selected; entries receives the table index of each entry.
void FillLabelCombo(TDialog& dialog, int id, const char* const* labels, int count, int current,
                    std::vector<int>& entries) {
    // Skipping empty labels makes combo positions differ from table indexes. With labels "A", ""
    // and "B", the items are A and B and entries becomes 0, 2; a current index of 2 selects
    // position 1. If the current label is itself empty, position 0 is selected.
    std::vector<std::string> items;
    entries.clear();
    int selected = 0;
    for (int i = 0; i < count; ++i) {
        if (!*labels[i]) continue;
        if (i == current) selected = static_cast<int>(items.size());
        items.push_back(labels[i]);
        entries.push_back(i);
    }
    // The test comes after the loop, so entries is filled even when the template has no such
    // combo.
    if (!dialog.HasControl(id)) return;
    dialog.SetControlItems(id, items);
    dialog.SetControlValue(id, selected);
}

}  // namespace

// The combos must show the record's values before the two handlers run, because the handlers read
// them back into the record. OnMethodChanged is virtual, so for a CovarDlgHelper the derived
// version runs here, before its type combo has been filled.
void CovarBaseDlgHelper::FillControls() {
    FillLabelCombo(dialog_, kCovMethodCombo, base_.methodLabels, 6, base_.method, methodOfEntry_);
    FillWeightingChoices();
    OnMethodChanged();
    OnWeightingChanged();
}

void CovarBaseDlgHelper::FillWeightingChoices() {
    // Rank and Kendall methods come last among the method constants, so one comparison covers
    // both. Changing from an ordinary method with "Std. Dev." to rank resets the weighting to none
    // before the two-entry list is set, so the selection cannot lie past its end.
    const bool rankOnly = base_.method >= kCovarMethodRank;
    if (rankOnly && base_.weighting > kCovarWeightFrequency) base_.weighting = kCovarWeightNone;
    if (dialog_.HasControl(kCovWeightingCombo)) {
        dialog_.SetControlItems(kCovWeightingCombo,
                                std::vector<std::string>(kWeightingLabels, kWeightingLabels + (rankOnly ? 2 : 6)));
        dialog_.SetControlValue(kCovWeightingCombo, base_.weighting);
    }
    EnableWeightControls();
}

void CovarBaseDlgHelper::EnableWeightControls() {
    const bool weighted = base_.weighting != kCovarWeightNone;
    for (int id : {kCovWeightLabel, kCovWeightEdit})
        if (dialog_.HasControl(id)) dialog_.EnableControl(id, weighted);
}

// The combo gives a position among the non-empty labels, which methodOfEntry_ turns into the
// method number. With no selection the range test fails and the method stays.
void CovarBaseDlgHelper::OnMethodChanged() {
    if (dialog_.HasControl(kCovMethodCombo)) {
        const int entry = dialog_.Control(kCovMethodCombo).value;
        if (entry >= 0 && entry < static_cast<int>(methodOfEntry_.size()))
            base_.method = methodOfEntry_[static_cast<size_t>(entry)];
    }
    if (dialog_.HasControl(kCovDfCheck)) dialog_.EnableControl(kCovDfCheck, base_.method < kCovarMethodKendall);
    // The permitted weightings depend on the method, so the list is rebuilt after the record has
    // the new one.
    FillWeightingChoices();
}

void CovarBaseDlgHelper::OnWeightingChanged() {
    if (dialog_.HasControl(kCovWeightingCombo)) {
        // The choices are the first labels of the table, in its order.
        const int entry = dialog_.Control(kCovWeightingCombo).value;
        if (entry >= 0) base_.weighting = entry;
    }
    EnableWeightControls();
}

// The order matters when saving: the conditioning text has to be read before it is tested, and the
// balanced box exchanged before the forced value, which it would otherwise overwrite. Forcing
// changes the record alone; the box shows it at the next load.
void CovarBaseDlgHelper::Exchange(bool save) {
    ExchangeBuffer(dialog_, save, kCovSampleEdit, base_.sampleBuffer, &base_.sampleText,
                   CovarBaseSpecTran::kSampleBuffer - 1);
    ExchangeBuffer(dialog_, save, kCovConditioningEdit, base_.conditioningBuffer, &base_.conditioningText,
                   CovarBaseSpecTran::kConditioningBuffer - 1);
    ExchangeBuffer(dialog_, save, kCovWeightEdit, base_.weightName, nullptr, CovarBaseSpecTran::kWeightBuffer - 1);
    ExchangeCheckIfPresent(dialog_, save, kCovBalancedCheck, base_.balanced);
    // Partialling needs one sample for every variable.
    if (save && !base_.conditioningText.empty()) base_.balanced = 1;
    ExchangeCheckIfPresent(dialog_, save, kCovDfCheck, base_.dfCorrection);
    ExchangeBuffer(dialog_, save, kCovVariablesEdit, base_.variableBuffer, &base_.variableText,
                   CovarBaseSpecTran::kVariableBuffer - 1);
}

// The base reference and record_ name the same object, the latter with the one-statistic fields in
// reach.
CovarDlgHelper::CovarDlgHelper(TDialog& dialog, CovarSpecTran& record) : CovarBaseDlgHelper(dialog, record), record_(record) {}

// The type combo is filled last and OnTypeChanged then reads it back, which also settles which of
// the two groups of controls is visible.
void CovarDlgHelper::FillControls() {
    CovarBaseDlgHelper::FillControls();
    FillLabelCombo(dialog_, kCovTypeCombo, record_.statisticLabels, 3, record_.statistic, statisticOfEntry_);
    OnTypeChanged();
}

// The choice of statistic type is disabled for Kendall's measures, on top of what the base does.
void CovarDlgHelper::OnMethodChanged() {
    CovarBaseDlgHelper::OnMethodChanged();
    if (dialog_.HasControl(kCovTypeCombo)) dialog_.EnableControl(kCovTypeCombo, record_.method < kCovarMethodKendall);
}

void CovarDlgHelper::OnTypeChanged() {
    if (dialog_.HasControl(kCovTypeCombo)) {
        const int entry = dialog_.Control(kCovTypeCombo).value;
        if (entry >= 0 && entry < static_cast<int>(statisticOfEntry_.size()))
            record_.statistic = statisticOfEntry_[static_cast<size_t>(entry)];
    }
    // The two lists share no id, so a control belongs to one form or the other. The type combo is
    // in neither and stays visible, which lets the user switch back from a user matrix.
    const bool user = record_.statistic == CovarSpecTran::kUserMatrix;
    ShowControls(dialog_, {6733, kCovUserMatrixEdit, kCovUserObservationsEdit, 6735, 6736, kCovColumnNamesEdit, 6740,
                           kCovDfAdjustmentEdit, 6742},
                 user);
    ShowControls(dialog_, {kCovMethodCombo, 6743, kCovBalancedCheck, kCovSampleEdit, kCovConditioningEdit,
                           kCovVariablesEdit, 6728, kCovWeightingCombo, kCovWeightEdit, kCovWeightLabel, 6717,
                           kCovSampleLabel, kCovDfCheck, kCovConditioningLabel, 6734},
                 !user);
}

// The user-matrix texts are exchanged whatever the type is, so text typed there is kept while
// another type is selected.
void CovarDlgHelper::Exchange(bool save) {
    CovarBaseDlgHelper::Exchange(save);
    ExchangeBuffer(dialog_, save, kCovUserMatrixEdit, record_.userMatrix, nullptr, 24);
    ExchangeBuffer(dialog_, save, kCovUserObservationsEdit, record_.observationsText, nullptr, 24);
    ExchangeBuffer(dialog_, save, kCovDfAdjustmentEdit, record_.dfAdjustment, nullptr, 255);
    ExchangeBuffer(dialog_, save, kCovColumnNamesEdit, record_.columnNames, &record_.columnNamesText,
                   CovarBaseSpecTran::kConditioningBuffer - 1);
}

// --- the page -------------------------------------------------------------------------------------

CovarCompPage::CovarCompPage(TPropertySheet* sheet, const char* templateName, CovarSpecTran& record)
    : TPropertyPage(sheet, templateName), helper_(*this, record) {}

// The lists are filled first, so the base initialisation finds the combos with their entries.
int CovarCompPage::OnInitDialog() {
    helper_.FillControls();
    return TPropertyPage::OnInitDialog();
}

// The load has to precede the handlers: each of them starts by saving the controls, and without it
// the page's old texts and checks would overwrite what another page had put in the record.
bool CovarCompPage::OnSetActive() {
    // Another page may have changed the record since the page was last shown.
    helper_.FillControls();
    DoDataExchange(false);
    OnTypeChanged();
    OnMethodChanged();
    OnWeightingChanged();
    return true;
}

bool CovarCompPage::DoDataExchange(bool save) {
    helper_.Exchange(save);
    return true;
}

void CovarCompPage::OnControlChanged(const DialogControl& control) {
    if (control.id == kCovTypeCombo) OnTypeChanged();
    else if (control.id == kCovMethodCombo) OnMethodChanged();
    else if (control.id == kCovWeightingCombo) OnWeightingChanged();
}

// This and the next two handlers keep one order: save the controls, let the helper apply the
// change, then call the hook. A derived page's hook thus sees an updated record and has the last
// word on visibility.
void CovarCompPage::OnTypeChanged() {
    DoDataExchange(true);
    helper_.OnTypeChanged();
    AfterControlsChanged();
}

void CovarCompPage::OnMethodChanged() {
    DoDataExchange(true);
    helper_.OnMethodChanged();
    AfterControlsChanged();
}

void CovarCompPage::OnWeightingChanged() {
    DoDataExchange(true);
    helper_.OnWeightingChanged();
    AfterControlsChanged();
}

// Both names lead to one runner, which passes the name on to choose the template.
void RegisterCovarianceDialogWithTheKit() {
    RegisterDialogRunner("STAT_COV_GROUP", NamedRunner<CovarianceDialogRecord, RunCovarianceDialog>);
    RegisterDialogRunner("STAT_COV_MATRIX", NamedRunner<CovarianceDialogRecord, RunCovarianceDialog>);
}
