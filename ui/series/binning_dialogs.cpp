// The classify, statistics-by-classification and quantile-method dialogs:
// data exchange with the option records, and the rules that show and
// enable controls by the method, encoding and layout chosen (their
// templates are templates/binning_dialogs.dlg).
#include "ui/series/binning_dialogs.h"

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "stats/binning/binning_dialog_records.h"
#include "stats/binning/classify_options.h"
#include "stats/binning/statby_view.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// Moves option records in and out of three dialogs and adapts their controls to the choices made.
// In the two larger dialogs, DoDataExchange loads the controls from the record, or stores them and
// lets the record's Validate decide whether the exchange succeeds. Changes to controls go through
// OnControlChanged to helpers that show or enable the dependent ones. The quantile-method dialog
// is opened from the statistics dialog and shares its list of method names with the classify
// dialog, so an index means the same method in both.
const std::vector<std::string>& QuantileMethodNames() {
    static const std::vector<std::string> names = {"Rankit (Cleveland)", "Ordinary", "Van der Waerden",
                                                   "Blom",               "Tukey",    "Gumbel"};
    return names;
}

// Edits the classify options. The method decides which controls are visible, and the method and
// encoding together decide which are enabled.
class SeriesCutDialog : public TDialog {
public:
    explicit SeriesCutDialog(ClassifyOptTrans* record) : TDialog(nullptr, "SERIES_CLASSIFY"), record_(record) {}

    int OnInitDialog() override {
        SetControlItems(kCutMethodCombo, {"Step Size", "Number of Bins", "Quantile Values", "Limit Values"});
        SetControlItems(kCutEncodingCombo,
                        {"Index (0, 1, 2, ...)", "Left edges of bins", "Right edges of bins", "Midpoints of bins"});
        SetControlItems(kCutQuantileCombo, QuantileMethodNames());
        const int result = TDialog::OnInitDialog();
        // The shown method is taken from the record first, and false is passed, so that opening
        // the dialog does not count as a change of method and leaves the status text alone.
        shownMethod_ = record_->method;
        ShowForMethod(false);
        EnableForEncoding();
        return result;
    }

    bool DoDataExchange(bool save) override {
        struct Text {
            int id;
            std::string* field;
            int limit;
        };
        // One table serves both directions: loading sets each edit's limit before its text, and
        // saving reads the same controls back.
        const Text texts[] = {{kCutValueEdit, &record_->valueText, 2047},
                              {kCutStartEdit, &record_->startText, 2047},
                              {kCutEndEdit, &record_->endText, 2047},
                              {kCutLimitsEdit, &record_->limitsText, 9999},
                              {kCutSampleEdit, &record_->sampleText, 4095},
                              {kCutSeriesEdit, &record_->outputName, 24},
                              {kCutValueMapEdit, &record_->valueMapName, 24}};
        if (!save) {
            for (const Text& text : texts) {
                SetControlTextLimit(text.id, text.limit);
                SetControlText(text.id, *text.field);
            }
            SetControlValue(kCutMethodCombo, record_->method);
            SetControlValue(kCutEncodingCombo, record_->encoding);
            SetControlValue(kCutQuantileCombo, record_->quantileMethod.choice);
            SetControlValue(kCutKeepNACheck, record_->keepNA);
            SetControlValue(kCutRangeErrorCheck, record_->rangeErrors);
            SetControlValue(kCutRightClosedCheck, record_->rightClosed);
            return true;
        }
        // The fields are stored before validation because Validate works on the record. A failed
        // attempt therefore leaves the record holding what was typed.
        for (const Text& text : texts) *text.field = ControlText(text.id);
        record_->limitsTooLong = false;
        // A combo box without a selection has a negative value, which is stored as choice 0, here
        // "Step Size".
        record_->method = Control(kCutMethodCombo).value < 0 ? 0 : Control(kCutMethodCombo).value;
        record_->encoding = Control(kCutEncodingCombo).value < 0 ? 0 : Control(kCutEncodingCombo).value;
        record_->quantileMethod.choice = Control(kCutQuantileCombo).value < 0 ? 0 : Control(kCutQuantileCombo).value;
        record_->keepNA = Control(kCutKeepNACheck).value;
        record_->rangeErrors = Control(kCutRangeErrorCheck).value;
        record_->rightClosed = Control(kCutRightClosedCheck).value;
        // The dialog stays open, its reason in the status bar, until the
        // record validates.
        return record_->Validate(false) != 0;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kCutMethodCombo) ShowForMethod(true);
        if (control.id == kCutMethodCombo || control.id == kCutEncodingCombo) EnableForEncoding();
    }

private:
    // The method on screen, which may differ from record_->method until the next save. A missing
    // selection counts as 0, so the result can index the label table.
    int Method() const { return Control(kCutMethodCombo).value < 0 ? 0 : Control(kCutMethodCombo).value; }

    void ShowForMethod(bool changed) {
        const int method = Method();
        // Only a real change of method clears the status bar; choosing the same one again keeps
        // the reason for a failed validation in view.
        if (changed && method != shownMethod_) ClearStatusText();
        shownMethod_ = method;
        // Indexed by method, in the order of the combo's items; the ampersand marks the access
        // key. "Limit Values" has an empty entry since its label is hidden below.
        static const char* const kValueLabels[] = {"Ste&p size:", "# of &bins:", "# of &quantiles:", ""};
        SetControlText(kCutValueLabel, kValueLabels[method]);
        const auto show = [this](int id, bool on) { ShowControl(id, on ? kShowShow : kShowHide); };
        // Each group is set on every call, so nothing stays visible from the previous method. For
        // method 1, the value, start, end and hint controls show while the limits and quantile
        // ones hide; for method 3, only the limits controls of these groups show.
        for (const int id : {kCutValueLabel, kCutValueEdit}) show(id, method <= 2);
        for (const int id : {kCutStartLabel, kCutStartEdit, kCutEndLabel, kCutEndEdit, kCutHint}) show(id, method <= 1);
        for (const int id : {kCutLimitsLabel, kCutLimitsEdit}) show(id, method == 3);
        for (const int id : {kCutQuantileLabel, kCutQuantileCombo}) show(id, method == 2);
        const bool quantiles = method == 2;
        // Quantile values offer no choice of encoding or range errors, so these controls stay
        // visible but disabled.
        for (const int id : {kCutEncodingLabel, kCutEncodingCombo, kCutRangeErrorCheck}) EnableControl(id, !quantiles);
    }

    // The value map and the NA category go with the index encoding.
    void EnableForEncoding() {
        // Method 2 counts as index encoding whatever the disabled combo still shows. Otherwise
        // only item 0, or no selection, qualifies: method 0 with "Midpoints of bins" (3) disables
        // the value map and the NA check.
        const bool index = Method() == 2 || Control(kCutEncodingCombo).value <= 0;
        for (const int id : {kCutValueMapLabel, kCutValueMapEdit, kCutKeepNACheck}) EnableControl(id, index);
    }

    ClassifyOptTrans* record_;
    // The method the controls were last arranged for; ShowForMethod compares against it to detect
    // a change.
    int shownMethod_ = 0;
};

int RunClassifyDialog(ClassifyDialogRecord& record) {
    return RunDialogOnCopy(record.options, [&](auto* edited) { return new SeriesCutDialog(edited); });
}

// Edits a single method index through the pointer it is given; its opener decides whether the
// result is kept.
class QuantOptionsDialog : public TDialog {
public:
    explicit QuantOptionsDialog(QuantileMethodSpec* method) : TDialog(nullptr, "STAT_QuantMethod"), method_(method) {}
    int OnInitDialog() override {
        SetControlItems(kQuantMethodCombo, QuantileMethodNames());
        return TDialog::OnInitDialog();
    }
    bool DoDataExchange(bool save) override {
        // Without a selection the previous choice stays, unlike the classify dialog, which falls
        // back to 0.
        if (!save) SetControlValue(kQuantMethodCombo, method_->choice);
        else if (Control(kQuantMethodCombo).value >= 0) method_->choice = Control(kQuantMethodCombo).value;
        return true;
    }

private:
    QuantileMethodSpec* method_;
};

// Edits the statistics options and, through the Options button, the quantile method. Both pointers
// must stay valid while the dialog is open.
class ByStatDialog : public TDialog {
public:
    ByStatDialog(ByStatOptions* record, QuantileMethodSpec* method)
        : TDialog(nullptr, "STAT_ByGroup"), record_(record), method_(method) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // Enabling follows the controls' values rather than the record, so it comes after the base
        // initialisation.
        UpdateControls();
        return result;
    }

    bool DoDataExchange(bool save) override {
        struct Flag {
            int id;
            int* field;
        };
        // Pairs each check box or radio button with its int field, for loading and saving alike.
        // The table and layout buttons keep separate fields.
        const Flag flags[] = {{kByStatMeanCheck, &record_->mean},
                              {kByStatSumCheck, &record_->sum},
                              {kByStatMedianCheck, &record_->median},
                              {kByStatMaximumCheck, &record_->maximum},
                              {kByStatMinimumCheck, &record_->minimum},
                              {kByStatStdDevCheck, &record_->stdDev},
                              {kByStatQuantileCheck, &record_->quantile},
                              {kByStatSkewnessCheck, &record_->skewness},
                              {kByStatKurtosisCheck, &record_->kurtosis},
                              {kByStatMissingCheck, &record_->missingCount},
                              {kByStatCountCheck, &record_->count},
                              {kByStatKeepNACheck, &record_->keepNA},
                              {kByStatValuesCheck, &record_->binByValues},
                              {kByStatAverageCheck, &record_->binByAverage},
                              {kByStatTableRadio, &record_->tableDisplay},
                              {kByStatListRadio, &record_->listDisplay},
                              {kByStatRowMarginsCheck, &record_->rowMargins},
                              {kByStatColumnMarginsCheck, &record_->columnMargins},
                              {kByStatTableMarginsCheck, &record_->tableMargins},
                              {kByStatSubMarginsCheck, &record_->subMargins},
                              {kByStatSparseCheck, &record_->sparseLabels}};
        struct Text {
            int id;
            std::string* field;
            int limit;
        };
        const Text texts[] = {{kByStatClassifiersEdit, &record_->classifiers, 2047},
                              {kByStatQuantileEdit, &record_->quantileText, 15},
                              {kByStatValuesEdit, &record_->valuesText, 15},
                              {kByStatAverageEdit, &record_->averageText, 15},
                              {kByStatBinsEdit, &record_->binsText, 15}};
        if (!save) {
            for (const Flag& flag : flags) SetControlValue(flag.id, *flag.field);
            for (const Text& text : texts) {
                SetControlTextLimit(text.id, text.limit);
                SetControlText(text.id, *text.field);
            }
            return true;
        }
        for (const Flag& flag : flags) *flag.field = Control(flag.id).value;
        for (const Text& text : texts) *text.field = ControlText(text.id);
        // Validate can alter the record's texts, so on failure the controls are loaded again from
        // the record, and their enabled state is worked out anew before the dialog refuses to
        // save.
        if (!record_->Validate()) {
            // The reset texts show again.
            DoDataExchange(false);
            UpdateControls();
            return false;
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // Turning one layout on turns the other off. The test of control.value matters: reacting
        // to a button being switched off as well would clear both.
        if (control.id == kByStatTableRadio && control.value) SetControlValue(kByStatListRadio, 0);
        if (control.id == kByStatListRadio && control.value) SetControlValue(kByStatTableRadio, 0);
        switch (control.id) {
            case kByStatTableRadio:
            case kByStatListRadio:
            case kByStatQuantileCheck:
            case kByStatValuesCheck:
            case kByStatAverageCheck: UpdateControls(); break;
            default: break;
        }
    }

    bool OnCommand(int id) override {
        if (id == kByStatOptionsButton) {
            // The nested dialog works on its own copy, so cancelling it keeps the previous method.
            // An accepted method goes only into the outer dialog's copy and is lost if that one is
            // cancelled.
            QuantileMethodSpec edited = *method_;
            if (RunModalDialog(new QuantOptionsDialog(&edited), 1) == kIdOk) *method_ = edited;
            return true;
        }
        return TDialog::OnCommand(id);
    }

private:
    // Margins belong to the table layout, sub-margins and sparse labels to the list layout, and
    // each edit to its own check box.
    void UpdateControls() {
        const bool table = Control(kByStatTableRadio).value != 0;
        const bool list = Control(kByStatListRadio).value != 0;
        for (const int id : {kByStatRowMarginsCheck, kByStatColumnMarginsCheck, kByStatTableMarginsCheck})
            EnableControl(id, table);
        for (const int id : {kByStatSubMarginsCheck, kByStatSparseCheck}) EnableControl(id, list);
        EnableControl(kByStatQuantileEdit, Control(kByStatQuantileCheck).value != 0);
        const bool values = Control(kByStatValuesCheck).value != 0;
        const bool average = Control(kByStatAverageCheck).value != 0;
        EnableControl(kByStatValuesEdit, values);
        EnableControl(kByStatAverageEdit, average);
        // Both ways of binning share the bins edit, so either check enables it.
        EnableControl(kByStatBinsEdit, values || average);
    }

    ByStatOptions* record_;
    QuantileMethodSpec* method_;
};

int RunStatByDialog(StatByDialogRecord& record) {
    ByStatOptions edited = record.options;
    QuantileMethodSpec chosen = record.method;
    // Options and method are edited as two separate copies and written back together, so anything
    // but OK leaves the caller's record untouched.
    if (RunModalDialog(new ByStatDialog(&edited, &chosen), 1) != kIdOk) return kDialogCancel;
    record.options = edited;
    record.method = chosen;
    return kDialogOk;
}

}  // namespace

// The names must match those the commands ask for. The quantile-method dialog gets no runner here,
// as ByStatDialog opens it directly.
void RegisterBinningDialogsWithTheKit() {
    RegisterDialogRunner("SERIES_CLASSIFY", TypedRunner<ClassifyDialogRecord, RunClassifyDialog>);
    RegisterDialogRunner("STAT_ByGroup", TypedRunner<StatByDialogRecord, RunStatByDialog>);
}
