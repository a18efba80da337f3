// The covariance analysis dialog: its two templates, the handlers that keep
// labels, visibility and enabling in step with the record, and the data
// exchange with the record's fields and buffers.
#include "ui/covariance_dialog.h"

#include "stats/covariance/covariance_dialog_access.h"
#include "stats/covariance/covariance_spec.h"
#include "ui/dialog_template.h"

namespace {

// The position of a label is the weighting code kept in the record. FillWeightingChoices lists
// either the first two or all six, so a new weighting can't be put in the middle without
// renumbering.
constexpr const char* kWeightingLabels[6] = {"None",        "Frequency",   "Variance",
                                             "Std. Dev.",   "Scaled Var.", "Scaled Std. Dev."};
// The position is the record's layout value. OnStatisticChanged offers the first three or all
// four, which is why the spreadsheet entry has to stay last.
constexpr const char* kLayoutLabels[4] = {"Single table", "Multiple tables", "List", "Spreadsheet"};

// Both templates come from this one list of controls. The matrix flag changes three things: where
// the sample field lies, the text of the balanced check and the text of the weight label.
void AddTemplate(const char* name, bool matrix) {
    DialogTemplate t;
    t.name = name;
    t.caption = "Covariance Analysis";
    t.clientWidth = 440;
    t.clientHeight = 330;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    // Labels that no handler addresses share the number 0xFFFF. A label that is enabled or
    // disabled later, such as kCovWeightLabel, needs a number of its own.
    add(0xFFFF, ControlKind::kStatic, "Method:", 10, 10, 60, 14);
    add(kCovMethodCombo, ControlKind::kComboBox, "", 70, 8, 160, 20);
    add(kCovCovarianceCheck, ControlKind::kCheckBox, "Co&variance", 10, 40, 140, 16);
    add(kCovCorrelationCheck, ControlKind::kCheckBox, "Co&rrelation", 10, 58, 140, 16);
    add(kCovSscpCheck, ControlKind::kCheckBox, "SSC&P", 10, 76, 140, 16);
    // This box has the same rectangle as the SSCP box above. OnMethodChanged shows one of them and
    // hides the other, so the two must keep the same position.
    add(kCovKendallCDCheck, ControlKind::kCheckBox, "K&endall's D && C", 10, 76, 140, 16);
    add(kCovStatisticCheck, ControlKind::kCheckBox, "&Test statistic", 10, 94, 140, 16);
    add(kCovProbabilityCheck, ControlKind::kCheckBox, "Probabilit&y r=0", 10, 112, 140, 16);
    add(kCovCasesCheck, ControlKind::kCheckBox, "Nu&mber of cases", 160, 40, 140, 16);
    add(kCovObservationsCheck, ControlKind::kCheckBox, "&Number of obs.", 160, 58, 140, 16);
    add(kCovWeightsCheck, ControlKind::kCheckBox, "&Sum of weights", 160, 76, 140, 16);
    add(0xFFFF, ControlKind::kStatic, "Layout:", 160, 100, 60, 14);
    add(kCovLayoutCombo, ControlKind::kComboBox, "", 220, 98, 140, 20);
    // For a matrix the field sits at x = 1000, outside the client width of 440. It still exists,
    // so HasControl finds it and the data exchange goes on handling it.
    add(kCovSampleEdit, ControlKind::kEdit, "", matrix ? 1000 : 10, 140, 200, 18);
    // OnInitDialog recognises the matrix template by comparing this very text, so a change of
    // wording has to be made in both places.
    add(kCovBalancedCheck, ControlKind::kCheckBox,
        matrix ? "&Balanced rows (listwise deletion)" : "&Balanced sample (listwise deletion)", 10, 162, 220, 16);
    add(kCovConditioningEdit, ControlKind::kEdit, "", 10, 186, 200, 18);
    add(0xFFFF, ControlKind::kStatic, "Weighting:", 240, 140, 70, 14);
    add(kCovWeightingCombo, ControlKind::kComboBox, "", 310, 138, 120, 20);
    add(kCovWeightLabel, ControlKind::kStatic, matrix ? "&Weight vector:" : "&Weight series:", 240, 164, 90, 14);
    add(kCovWeightEdit, ControlKind::kEdit, "", 330, 162, 100, 18);
    add(kCovDfCheck, ControlKind::kCheckBox, "&d.f. corrected covariances", 240, 188, 190, 16);
    add(kCovMultipleLabel, ControlKind::kStatic, "Multiple comparison adjustments:", 10, 214, 200, 14);
    add(kCovMultipleCombo, ControlKind::kComboBox, "", 210, 212, 120, 20);
    add(0xFFFF, ControlKind::kStatic, "Sa&ved results basename:", 10, 240, 150, 14);
    add(kCovBasenameEdit, ControlKind::kEdit, "", 160, 238, 120, 18);
    add(1, ControlKind::kDefaultButton, "OK", 270, 295, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 355, 295, 75, 23);
    RegisterDialogTemplate(t);
}

// The dialog works on a copy, which replaces the caller's record after OK. Any other answer
// returns 0 and leaves the record as it was, although the handlers write to their record all the
// while.
int RunCovarianceDialog(CovarMultiSpecTran& record, int matrix) {
    CovarMultiSpecTran edited = record;
    const int answer = RunModalDialog(new CovarMultiSpecDialog(matrix ? "STAT_COV_MATRIX" : "STAT_COV_GROUP", &edited), 1);
    if (answer != kIdOk) return 0;
    record = edited;
    return 1;
}

}  // namespace

CovarMultiSpecDialog::CovarMultiSpecDialog(const char* templateName, CovarMultiSpecTran* record)
    : TDialog(nullptr, templateName), record_(record) {
    // The default is written to the record the dialog was given. Under RunCovarianceDialog that is
    // the working copy, so cancelling drops it again.
    if (record_->CountOutputs() == 0) record_->wantCovariance = 1;
}

int CovarMultiSpecDialog::OnInitDialog() {
    std::vector<std::string> methods;
    methodOfEntry_.clear();
    int selected = 0;
    for (int m = 0; m < 6; ++m) {
        // A method with an empty label gets no entry, so entry and method numbers can differ. If
        // label 1 is empty, methods 0, 2 and 3 become entries 0, 1 and 2, and a record with method
        // 3 selects entry 2. A record whose own method has no label falls back to entry 0.
        if (!*record_->methodLabels[m]) continue;
        if (m == record_->method) selected = static_cast<int>(methods.size());
        methods.push_back(record_->methodLabels[m]);
        methodOfEntry_.push_back(m);
    }
    SetControlItems(kCovMethodCombo, methods);
    SetControlValue(kCovMethodCombo, selected);
    SetControlItems(kCovMultipleCombo, {"None", "Bonferroni", "Dunn-Sidak"});
    SetControlValue(kCovMultipleCombo, record_->multipleComparison);
    if (HasControl(kCovSampleEdit) && HasControl(kCovBalancedCheck) &&
        Control(kCovBalancedCheck).text == "&Balanced rows (listwise deletion)")
        EnableControl(kCovSampleEdit, 0);
    const int result = TDialog::OnInitDialog();
    // Zero matches neither of the possible counts, 3 and 4, so the first call of
    // OnStatisticChanged is sure to fill the layout combo.
    layoutChoices_ = 0;
    // The method comes first because it fills the weighting combo that OnWeightingChanged then
    // reads. These handlers copy controls into the record, so they run after the base class has
    // initialised the dialog.
    OnMethodChanged();
    OnWeightingChanged();
    OnProbabilityChanged();
    OnCovarianceChanged();
    return result;
}

void CovarMultiSpecDialog::FillWeightingChoices() {
    const bool rankOnly = record_->method >= kCovarMethodRank;
    // The rank methods offer two weightings, and the stored code also serves as the combo index. A
    // code such as 3 would point past the two entries, so it is reset before the list is filled.
    if (rankOnly && record_->weighting > kCovarWeightFrequency) record_->weighting = kCovarWeightNone;
    std::vector<std::string> labels;
    weightingOfEntry_.clear();
    for (int w = 0; w < (rankOnly ? 2 : 6); ++w) {
        labels.push_back(kWeightingLabels[w]);
        weightingOfEntry_.push_back(w);
    }
    SetControlItems(kCovWeightingCombo, labels);
    SetControlValue(kCovWeightingCombo, record_->weighting);
}

void CovarMultiSpecDialog::OnMethodChanged() {
    DoDataExchange(true);
    // DoDataExchange leaves out the method and weighting combos, since their entry numbers must
    // first be translated through the entry tables. An entry outside the table leaves the method
    // unchanged.
    const int entry = Control(kCovMethodCombo).value;
    if (entry >= 0 && entry < static_cast<int>(methodOfEntry_.size()))
        record_->method = methodOfEntry_[static_cast<size_t>(entry)];
    EnableControl(kCovDfCheck, record_->method < kCovarMethodKendall);
    FillWeightingChoices();
    const int method = record_->method;
    // The group of statistics follows from the method. The comparisons rely on the order of the
    // method codes: up to uncentered, then rank, and whatever remains counts as Kendall.
    record_->groups = method <= kCovarMethodUncentered ? (method == kCovarMethodUncentered ? CovarMultiSpecTran::kGroupUncentered
                                                                                           : CovarMultiSpecTran::kGroupOrdinary)
                      : method == kCovarMethodRank ? CovarMultiSpecTran::kGroupRank
                                                   : CovarMultiSpecTran::kGroupKendall;
    const bool kendall = method == kCovarMethodKendall;
    // The check boxes keep their numbers and record fields when relabelled. Under Kendall's method
    // wantCovariance therefore asks for tau-b and wantCorrelation for tau-a.
    SetControlText(kCovCovarianceCheck, kendall ? "Kendall's tau-&b" : "Co&variance");
    SetControlText(kCovCorrelationCheck, kendall ? "Kendall's tau-&a" : "Co&rrelation");
    SetControlText(kCovStatisticCheck, kendall ? "Kendall's &Score S" : "&t-statistic");
    SetControlText(kCovProbabilityCheck, kendall ? "&Probability | S | = 0" : "&Probability | t | = 0");
    ShowControl(kCovSscpCheck, kendall ? kShowHide : kShowNormal);
    ShowControl(kCovKendallCDCheck, kendall ? kShowNormal : kShowHide);
    OnStatisticChanged();
}

void CovarMultiSpecDialog::OnWeightingChanged() {
    const int entry = Control(kCovWeightingCombo).value;
    if (entry >= 0 && entry < static_cast<int>(weightingOfEntry_.size()))
        record_->weighting = weightingOfEntry_[static_cast<size_t>(entry)];
    const bool weighted = record_->weighting != kCovarWeightNone;
    EnableControl(kCovWeightLabel, weighted);
    EnableControl(kCovWeightEdit, weighted);
}

void CovarMultiSpecDialog::OnProbabilityChanged() {
    DoDataExchange(true);
    const bool probability = record_->wantProbability != 0;
    // Adjustments apply to probabilities, so they are greyed without them. The chosen adjustment
    // stays in the record.
    EnableControl(kCovMultipleLabel, probability);
    EnableControl(kCovMultipleCombo, probability);
    OnStatisticChanged();
}

void CovarMultiSpecDialog::OnCovarianceChanged() {
    DoDataExchange(true);
    EnableControl(kCovDfCheck, record_->AllowsDfCorrection());
    OnStatisticChanged();
}

void CovarMultiSpecDialog::OnStatisticChanged() {
    DoDataExchange(true);
    // With at most one output all four layouts are offered, with two or more the spreadsheet is
    // dropped. An unchanged count returns early, so ticking a third statistic does not disturb the
    // chosen layout.
    const int choices = record_->CountOutputs() <= 1 ? 4 : 3;
    if (choices == layoutChoices_) return;
    // Going to four choices selects the spreadsheet. Going to three, a layout of 3 no longer has
    // an entry and becomes the single table, while 0 to 2 are kept.
    if (choices == 4) record_->layout = CovarMultiSpecTran::kLayoutSheet;
    else if (record_->layout >= choices) record_->layout = CovarMultiSpecTran::kLayoutSingle;
    layoutChoices_ = choices;
    SetControlItems(kCovLayoutCombo, std::vector<std::string>(kLayoutLabels, kLayoutLabels + choices));
    SetControlValue(kCovLayoutCombo, record_->layout);
}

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

bool CovarMultiSpecDialog::DoDataExchange(bool save) {
    // The limit counts one place more than the characters kept: a basename limit of 20 allows 19.
    // Where a full text is given, saving sets it to the same string as the buffer.
    struct Text {
        int id;
        std::string* buffer;
        std::string* full;
        int limit;
    } const texts[] = {{kCovSampleEdit, &record_->sampleBuffer, &record_->sampleText, 4096},
                       {kCovConditioningEdit, &record_->conditioningBuffer, &record_->conditioningText, 4096},
                       {kCovWeightEdit, &record_->weightName, nullptr, 1024},
                       {kCovBasenameEdit, &record_->basename, nullptr, 20}};
    struct Flag {
        int id;
        int* field;
    } const flags[] = {{kCovBalancedCheck, &record_->balanced},      {kCovSscpCheck, &record_->wantSSCP},
                       {kCovCovarianceCheck, &record_->wantCovariance}, {kCovCorrelationCheck, &record_->wantCorrelation},
                       {kCovStatisticCheck, &record_->wantStatistic},   {kCovKendallCDCheck, &record_->wantKendallCD},
                       {kCovProbabilityCheck, &record_->wantProbability}, {kCovCasesCheck, &record_->wantCases},
                       {kCovObservationsCheck, &record_->wantObservations}, {kCovWeightsCheck, &record_->wantWeights},
                       {kCovDfCheck, &record_->dfCorrection}};
    for (const Text& text : texts) {
        if (!HasControl(text.id)) continue;
        if (save) {
            *text.buffer = ControlText(text.id).substr(0, static_cast<size_t>(text.limit - 1));
            if (text.full) *text.full = *text.buffer;
        } else {
            SetControlTextLimit(text.id, text.limit - 1);
            SetControlText(text.id, *text.buffer);
        }
    }
    for (const Flag& flag : flags) {
        if (!HasControl(flag.id)) continue;
        if (save) *flag.field = Control(flag.id).value != 0;
        else SetControlValue(flag.id, *flag.field);
    }
    if (save) {
        // A conditioning list forces balanced rows whatever the box says. This must follow the
        // loop over the flags, which would otherwise store the box's value over it.
        if (!record_->conditioningText.empty()) record_->balanced = 1;
        // A negative value means that nothing is selected, and the record then keeps what it had.
        if (Control(kCovLayoutCombo).value >= 0) record_->layout = Control(kCovLayoutCombo).value;
        if (Control(kCovMultipleCombo).value >= 0) record_->multipleComparison = Control(kCovMultipleCombo).value;
    } else {
        SetControlValue(kCovLayoutCombo, record_->layout);
    }
    return true;
}

void RegisterCovarianceDialogWithTheKit() {
    // The two names must match those RunCovarianceDialog chooses between, since the dialog finds
    // its template by name.
    AddTemplate("STAT_COV_GROUP", false);
    AddTemplate("STAT_COV_MATRIX", true);
    CovarianceDialogAccess access;
    access.RunCovarianceDialog = RunCovarianceDialog;
    RegisterCovarianceDialogAccess(access);
}
