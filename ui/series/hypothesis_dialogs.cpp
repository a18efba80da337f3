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

void Add(DialogTemplate& t, int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
    t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
}

void AddEqualityTemplate(const char* name, const char* caption) {
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.clientWidth = 420;
    t.clientHeight = 250;
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Series/Group for classify", 10, 10, 400, 44);
    Add(t, kClassifierEdit, ControlKind::kEdit, "", 20, 28, 380, 18);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Test equality of", 10, 62, 150, 84);
    Add(t, kMeanRadio, ControlKind::kRadioButton, "&Mean", 20, 80, 130, 16);
    Add(t, kMedianRadio, ControlKind::kRadioButton, "Me&dian", 20, 100, 130, 16);
    Add(t, kVarianceRadio, ControlKind::kRadioButton, "&Variance", 20, 120, 130, 16);
    Add(t, kCommonSampleCheck, ControlKind::kCheckBox, "Common &sample", 20, 154, 140, 16);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "NA handling", 170, 62, 240, 36);
    Add(t, kKeepNaCheck, ControlKind::kCheckBox, "Treat &NA as category", 180, 78, 220, 16);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Group into bins if", 170, 106, 240, 94);
    Add(t, kByValuesCheck, ControlKind::kCheckBox, "# of va&lues >", 180, 124, 120, 16);
    Add(t, kMaxDistinctEdit, ControlKind::kEdit, "", 310, 122, 90, 18);
    Add(t, kByAverageCheck, ControlKind::kCheckBox, "Avg. &count <", 180, 148, 120, 16);
    Add(t, kMinAverageEdit, ControlKind::kEdit, "", 310, 146, 90, 18);
    Add(t, 0xFFFF, ControlKind::kStatic, "Max # of &bins: ", 180, 174, 120, 14);
    Add(t, kMaxBinsEdit, ControlKind::kEdit, "", 310, 172, 90, 18);
    Add(t, 1, ControlKind::kDefaultButton, "OK", 250, 215, 75, 23);
    Add(t, 2, ControlKind::kButton, "Cancel", 335, 215, 75, 23);
    RegisterDialogTemplate(t);
}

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
            UpdateBinControls();
        } else {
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
        if (save) {
            record_->testMeans = Control(kMeanRadio).value != 0;
            record_->testMedians = Control(kMedianRadio).value != 0;
            record_->testVariances = Control(kVarianceRadio).value != 0;
        } else {
            const int chosen = record_->testMedians ? kMedianRadio : record_->testVariances ? kVarianceRadio : kMeanRadio;
            SetTest(chosen);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.value && (control.id == kMeanRadio || control.id == kMedianRadio || control.id == kVarianceRadio))
            SetTest(control.id);
        if (byClassification_ && (control.id == kByValuesCheck || control.id == kByAverageCheck)) UpdateBinControls();
    }

private:
    void SetTest(int id) {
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

    EqualityTestOptions* record_;
    bool byClassification_;
};

// The two equality tests' templates share one dialog class.
template <bool byClassification>
int RunEqualityTestDialog(EqualityTestDialogRecord& record) {
    return RunDialogOnCopy(record.options, [](auto* edited) { return new ByStatTestDialog(edited, byClassification); });
}

void AddHypothesisTemplate() {
    DialogTemplate t;
    t.name = "STAT_TestStatistics";
    t.caption = "Series Distribution Tests";
    t.clientWidth = 380;
    t.clientHeight = 210;
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Test value", 10, 10, 170, 110);
    Add(t, 0xFFFF, ControlKind::kStatic, "&Mean: ", 20, 30, 60, 14);
    Add(t, kMeanEdit, ControlKind::kEdit, "", 85, 28, 85, 18);
    Add(t, 0xFFFF, ControlKind::kStatic, "&Variance: ", 20, 58, 60, 14);
    Add(t, kVarianceEdit, ControlKind::kEdit, "", 85, 56, 85, 18);
    Add(t, 0xFFFF, ControlKind::kStatic, "Me&dian: ", 20, 86, 60, 14);
    Add(t, kMedianEdit, ControlKind::kEdit, "", 85, 84, 85, 18);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Mean test assumption", 190, 10, 180, 110);
    Add(t, 0xFFFF, ControlKind::kStatic, "Mean test will use a known standard deviation if supplied.", 200, 28, 160, 42);
    Add(t, 0xFFFF, ControlKind::kStatic, "Enter &s.d. if known:", 200, 76, 160, 14);
    Add(t, kStdDevEdit, ControlKind::kEdit, "", 200, 92, 160, 18);
    Add(t, 1, ControlKind::kDefaultButton, "OK", 210, 175, 75, 23);
    Add(t, 2, ControlKind::kButton, "Cancel", 295, 175, 75, 23);
    RegisterDialogTemplate(t);
}

class HypothesisTestDialog : public TDialog {
public:
    explicit HypothesisTestDialog(HypothesisTestOptions* record) : TDialog(nullptr, "STAT_TestStatistics"), record_(record) {}
    bool DoDataExchange(bool save) override {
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

void AddBdsTemplate() {
    DialogTemplate t;
    t.name = "STAT_BDSSpec";
    t.caption = "BDS Test Statistic";
    t.clientWidth = 360;
    t.clientHeight = 230;
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Epsilon", 10, 10, 200, 150);
    Add(t, 0xFFFF, ControlKind::kStatic, "&Method:", 20, 28, 60, 14);
    Add(t, kBDSFractionOfPairs, ControlKind::kRadioButton, "Fraction of &pairs", 20, 46, 180, 16);
    Add(t, kBDSFixedValue, ControlKind::kRadioButton, "&Fixed value", 20, 66, 180, 16);
    Add(t, kBDSStandardDeviations, ControlKind::kRadioButton, "&Standard deviations", 20, 86, 180, 16);
    Add(t, kBDSFractionOfRange, ControlKind::kRadioButton, "Fraction of &range", 20, 106, 180, 16);
    Add(t, 0xFFFF, ControlKind::kStatic, "&Value:", 20, 132, 50, 14);
    Add(t, kEpsilonEdit, ControlKind::kEdit, "", 75, 130, 125, 18);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Correlation &dimension", 220, 10, 130, 60);
    Add(t, 0xFFFF, ControlKind::kStatic, "Maximum dim:", 230, 28, 110, 14);
    Add(t, kDimensionEdit, ControlKind::kEdit, "", 230, 44, 110, 18);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Probabilities", 220, 78, 130, 82);
    Add(t, kBootstrapCheck, ControlKind::kCheckBox, "Use &bootstrap", 230, 96, 110, 16);
    Add(t, 0xFFFF, ControlKind::kStatic, "Repetitio&ns:", 230, 116, 110, 14);
    Add(t, kRepetitionsEdit, ControlKind::kEdit, "", 230, 132, 110, 18);
    Add(t, 1, ControlKind::kDefaultButton, "&OK", 190, 195, 75, 23);
    Add(t, 2, ControlKind::kButton, "&Cancel", 275, 195, 75, 23);
    RegisterDialogTemplate(t);
}

constexpr int kBdsMethods[] = {kBDSFractionOfPairs, kBDSStandardDeviations, kBDSFractionOfRange, kBDSFixedValue};

class BDSDialog : public TDialog {
public:
    explicit BDSDialog(BDSOptions* record) : TDialog(nullptr, "STAT_BDSSpec"), record_(record) {}
    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        EnableControl(kRepetitionsEdit, Control(kBootstrapCheck).value != 0);
        return result;
    }
    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kEpsilonEdit, record_->epsilon, kValueLength);
        ExchangeEditString(*this, save, kDimensionEdit, record_->dimension, kValueLength);
        ExchangeEditString(*this, save, kRepetitionsEdit, record_->repetitions, kValueLength);
        ExchangeCheck(*this, save, kBootstrapCheck, record_->bootstrap);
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

void RegisterHypothesisDialogsWithTheKit() {
    AddEqualityTemplate("STAT_ByGroupTest", "Tests By Classification");
    AddEqualityTemplate("STAT_BETWEENTEST", "Test Between Series");
    AddHypothesisTemplate();
    AddBdsTemplate();
    RegisterDialogRunner("STAT_ByGroupTest", TypedRunner<EqualityTestDialogRecord, RunEqualityTestDialog<true>>);
    RegisterDialogRunner("STAT_BETWEENTEST", TypedRunner<EqualityTestDialogRecord, RunEqualityTestDialog<false>>);
    RegisterDialogRunner("STAT_TestStatistics", TypedRunner<HypothesisTestDialogRecord, RunHypothesisTestDialog>);
    RegisterDialogRunner("STAT_BDSSpec", TypedRunner<BdsDialogRecord, RunBdsDialog>);
}
