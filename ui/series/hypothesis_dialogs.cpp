// The dialogs of the hypothesis tests of series over their option records.
#include "ui/series/hypothesis_dialogs.h"

#include <string>

#include "stats/hypothesis/bds_test.h"
#include "stats/hypothesis/equality_tests.h"
#include "stats/hypothesis/hypothesis_dialog_records.h"
#include "stats/hypothesis/one_sample_tests.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// Tests by classification and between series.
constexpr int kClassifierEdit = 1485;
constexpr int kMeanRadio = 1497;
constexpr int kMedianRadio = 1498;
constexpr int kVarianceRadio = 1499;
constexpr int kCommonSampleCheck = 1500;
constexpr int kKeepNaCheck = 1523;
constexpr int kByValuesCheck = 1524;
constexpr int kMaxDistinctEdit = 1525;
constexpr int kByAverageCheck = 1526;
constexpr int kMinAverageEdit = 1527;
constexpr int kMaxBinsEdit = 1528;
// The classifier text gets far more room than the bin limits, which are short number texts.
constexpr int kClassifierLength = 2048;
constexpr int kBinTextLength = 16;

// One-sample tests: the edits share the ids of the radio buttons above.
constexpr int kMeanEdit = 1497;
constexpr int kMedianEdit = 1498;
constexpr int kVarianceEdit = 1499;
constexpr int kStdDevEdit = 1501;
constexpr int kValueLength = 256;

// The BDS test.
constexpr int kEpsilonEdit = 2534;
constexpr int kDimensionEdit = 2535;
constexpr int kRepetitionsEdit = 2536;
constexpr int kBootstrapCheck = 2537;

// One class serves two templates. The flag picks the template and which controls are usable: by
// classification the common sample check is disabled, between series the classifier and bin
// controls are. DoDataExchange still carries every field in both cases, so both templates must
// hold all these controls.
class ByStatTestDialog : public TDialog {
public:
    ByStatTestDialog(EqualityTestOptions* record, bool byClassification)
        : TDialog(nullptr, byClassification ? "STAT_ByGroupTest" : "STAT_BETWEENTEST"),
          record_(record),
          byClassification_(byClassification) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        if (byClassification_) {
            EnableControl(kCommonSampleCheck, 0);
            // The bin edits follow the state of their check boxes from the start, not only after
            // the first click.
            UpdateBinControls();
        } else {
            // UpdateBinControls is not called on this path: it could enable the bin edits again.
            // OnControlChanged has the same guard.
            for (int id : {kClassifierEdit, kKeepNaCheck, kByValuesCheck, kMaxDistinctEdit, kByAverageCheck,
                           kMinAverageEdit, kMaxBinsEdit})
                EnableControl(id, 0);
        }
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kClassifierEdit, record_->classifierText, kClassifierLength);
        ExchangeEditString(*this, save, kMaxDistinctEdit, record_->maxDistinct, kBinTextLength);
        ExchangeEditString(*this, save, kMinAverageEdit, record_->minAverage, kBinTextLength);
        ExchangeEditString(*this, save, kMaxBinsEdit, record_->maxBins, kBinTextLength);
        ExchangeCheck(*this, save, kKeepNaCheck, record_->keepNA);
        ExchangeCheck(*this, save, kByValuesCheck, record_->binByValues);
        ExchangeCheck(*this, save, kByAverageCheck, record_->binByAverage);
        ExchangeCheck(*this, save, kCommonSampleCheck, record_->commonSample);
        // Saving writes all three flags, false ones included, so a flag left from an earlier run
        // cannot stay set beside the new choice.
        if (save) {
            record_->testMeans = Control(kMeanRadio).value != 0;
            record_->testMedians = Control(kMedianRadio).value != 0;
            record_->testVariances = Control(kVarianceRadio).value != 0;
        } else {
            // The record holds three flags but the dialog shows one choice. Medians win over
            // variances, and means are the fallback: medians and variances both set give the
            // median radio, no flag set gives the mean radio.
            const int chosen = record_->testMedians ? kMedianRadio : record_->testVariances ? kVarianceRadio : kMeanRadio;
            SetTest(chosen);
        }
        return true;
    }

    // Only a radio that turns on selects a test. One that turns off is ignored, as otherwise
    // clearing a radio would select it again.
    void OnControlChanged(const DialogControl& control) override {
        if (control.value && (control.id == kMeanRadio || control.id == kMedianRadio || control.id == kVarianceRadio))
            SetTest(control.id);
        if (byClassification_ && (control.id == kByValuesCheck || control.id == kByAverageCheck)) UpdateBinControls();
    }

private:
    void SetTest(int id) {
        // The comparison gives 1 for the chosen radio and 0 for the other two, so one call both
        // selects and clears.
        for (int radio : {kMeanRadio, kMedianRadio, kVarianceRadio}) SetControlValue(radio, radio == id);
    }
    // Each bin limit is editable with its rule; the bin count with either.
    void UpdateBinControls() {
        const bool byValues = Control(kByValuesCheck).value != 0;
        const bool byAverage = Control(kByAverageCheck).value != 0;
        EnableControl(kMaxDistinctEdit, byValues);
        EnableControl(kMinAverageEdit, byAverage);
        EnableControl(kMaxBinsEdit, byValues || byAverage);
    }

    // The dialog writes through this pointer and does not free it, so the record must outlive the
    // dialog.
    EqualityTestOptions* record_;
    bool byClassification_;
};

// The two equality tests' templates share one dialog class.
template <bool byClassification>
int RunEqualityTestDialog(EqualityTestDialogRecord& record) {
    // Only the options inside the record are edited. The lambda needs no capture because
    // byClassification is a template parameter; that also gives each variant its own function,
    // which TypedRunner takes as a template argument.
    return RunDialogOnCopy(record.options, [](auto* edited) { return new ByStatTestDialog(edited, byClassification); });
}

// The four values travel as plain texts; nothing here parses or checks them, so a text that is not
// a number reaches the options as typed.
class HypothesisTestDialog : public TDialog {
public:
    explicit HypothesisTestDialog(HypothesisTestOptions* record) : TDialog(nullptr, "STAT_TestStatistics"), record_(record) {}
    bool DoDataExchange(bool save) override {
        // kMeanEdit has the same number as kMeanRadio. This works because the two belong to
        // different templates, and an id is looked up within its own dialog.
        ExchangeEditString(*this, save, kMeanEdit, record_->mean, kValueLength);
        ExchangeEditString(*this, save, kStdDevEdit, record_->stdDev, kValueLength);
        ExchangeEditString(*this, save, kVarianceEdit, record_->variance, kValueLength);
        ExchangeEditString(*this, save, kMedianEdit, record_->median, kValueLength);
        return true;
    }

private:
    HypothesisTestOptions* record_;
};

int RunHypothesisTestDialog(HypothesisTestDialogRecord& record) {
    return RunDialogOnCopy(record.options, [&](auto* edited) { return new HypothesisTestDialog(edited); });
}

// The method codes double as the ids of their radio buttons: the dialog passes them straight to
// Control and SetControlValue. A code changed here must change in the template too.
constexpr int kBdsMethods[] = {kBDSFractionOfPairs, kBDSStandardDeviations, kBDSFractionOfRange, kBDSFixedValue};

// The method is kept as one code, while the dialog shows it as a group of radios that SetMethod
// keeps exclusive. The repetitions edit is usable only while the bootstrap check is on.
class BDSDialog : public TDialog {
public:
    explicit BDSDialog(BDSOptions* record) : TDialog(nullptr, "STAT_BDSSpec"), record_(record) {}
    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // Sets the opening state; OnControlChanged repeats the rule when the check changes.
        EnableControl(kRepetitionsEdit, Control(kBootstrapCheck).value != 0);
        return result;
    }
    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kEpsilonEdit, record_->epsilon, kValueLength);
        ExchangeEditString(*this, save, kDimensionEdit, record_->dimension, kValueLength);
        ExchangeEditString(*this, save, kRepetitionsEdit, record_->repetitions, kValueLength);
        ExchangeCheck(*this, save, kBootstrapCheck, record_->bootstrap);
        // On saving, the code of the radio that is on becomes the method; with none on, the record
        // keeps its earlier method. On loading, a method outside kBdsMethods leaves all the radios
        // off.
        if (save) {
            for (int method : kBdsMethods)
                if (Control(method).value) record_->method = method;
        } else {
            SetMethod(record_->method);
        }
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kBootstrapCheck) EnableControl(kRepetitionsEdit, control.value != 0);
        // As the codes are ids, the id of the changed control is itself the method to select. A
        // radio turning off is ignored.
        for (int method : kBdsMethods)
            if (control.id == method && control.value) SetMethod(method);
    }

private:
    void SetMethod(int chosen) {
        for (int method : kBdsMethods) SetControlValue(method, method == chosen);
    }
    BDSOptions* record_;
};

int RunBdsDialog(BdsDialogRecord& record) {
    return RunDialogOnCopy(record.options, [&](auto* edited) { return new BDSDialog(edited); });
}

}  // namespace

// The names repeat those the dialog constructors pass as templates, so the two must change
// together. The equality tests share a record type and differ only in the template argument.
void RegisterHypothesisDialogsWithTheKit() {
    RegisterDialogRunner("STAT_ByGroupTest", TypedRunner<EqualityTestDialogRecord, RunEqualityTestDialog<true>>);
    RegisterDialogRunner("STAT_BETWEENTEST", TypedRunner<EqualityTestDialogRecord, RunEqualityTestDialog<false>>);
    RegisterDialogRunner("STAT_TestStatistics", TypedRunner<HypothesisTestDialogRecord, RunHypothesisTestDialog>);
    RegisterDialogRunner("STAT_BDSSpec", TypedRunner<BdsDialogRecord, RunBdsDialog>);
}
