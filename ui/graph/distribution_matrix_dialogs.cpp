// The "Distribution Plot Data" dialogs: the data type list, the matrix
// name, and the groups of controls of the chosen type's options, over the
// specifications of the DISTDATA procedures.
#include "ui/graph/distribution_matrix_dialogs.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "statlayers/distribution_matrices.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

constexpr int kTextLimit = 256;

const std::vector<std::string> kDistTypes = {"Histogram",
                                             "Histogram Polygon",
                                             "Histogram Edge Polygon",
                                             "Average Shifted Histogram",
                                             "Kernel Density",
                                             "Theoretical Density",
                                             "Empirical CDF",
                                             "Empirical Survivor",
                                             "Empirical Log Survivor",
                                             "Empirical Quantile",
                                             "Theoretical Quantile-Quantile"};
const std::vector<std::string> kFitTypes = {"Kernel Distribution", "Nearest Neighbour Fit",
                                            "Empirical Quantile-Quantile", "Bivariate Kernel Fit"};
const std::vector<std::string> kKernels = {"Epanechnikov", "Uniform", "Triangular", "Biweight",
                                           "Triweight",    "Normal",  "Cosinus"};
const std::vector<std::string> kQuantileMethods = {
    "Rankit (Cleveland)", "Ordinary", "Van der Waerden", "Blom", "Tukey", "Gumbel"};

const int kHistogramIds[] = {kHistogramGroup,       kHistogramScaleLabel, kHistogramScaleList,
                             kHistogramWidthLabel,  kHistogramWidthList,  kHistogramWidthEdit,
                             kHistogramAnchorLabel, kHistogramAnchorEdit, kHistogramRightClosedCheck};
const int kShiftIds[] = {kHistogramShiftsLabel, kHistogramShiftsEdit};
const int kKernelIds[] = {kKernelGroup,          kKernelLabel,     kKernelList,          kKernelBandwidthLabel,
                          kKernelAutomaticRadio, kKernelUserRadio, kKernelBandwidthEdit, kKernelBracketCheck,
                          kKernelOptionsGroup,   kKernelGridLabel, kKernelGridEdit,      kKernelMethodLabel,
                          kKernelBinnedRadio,    kKernelExactRadio};
const int kTheoryIds[] = {kTheoryGroup,          kTheoryLabel,          kTheoryList,           kTheoryParameterEdit1,
                          kTheoryParameterEdit2, kTheoryParameterEdit3, kTheoryIterationsEdit, kTheoryConvergenceEdit,
                          kTheoryStartList,      kTheoryAlgorithmList};
const int kEmpiricalIds[] = {kEmpiricalGroup,         kEmpiricalMethodLabel, kEmpiricalMethodList,
                             kEmpiricalIntervalCheck, kEmpiricalLevelEdit,   kEmpiricalLevelNote};
const int kQuantileQQIds[] = {kQuantileQQLabel, kQuantileQQList};
const int kRegressionIds[] = {kKernelRegressionLabel, kKernelRegressionList, kKernelDegreeLabel, kKernelDegreeEdit};
const int kNeighbourIds[] = {kNeighbourGroup,          kNeighbourDegreeEdit,     kNeighbourSpanEdit,
                             kNeighbourBracketCheck,   kNeighbourSymmetricCheck, kNeighbourWeightingCheck,
                             kNeighbourRobustCheck,    kNeighbourIterationsEdit, kNeighbourExactRadio,
                             kNeighbourSubsampleRadio, kNeighbourPointsLabel,    kNeighbourPointsEdit};

struct ControlRow {
    int id;
    ControlKind kind;
    const char* text;
};

// Lays the rows out in two columns of 20-pixel lines below the type list.
void AddRows(DialogTemplate& t, const std::vector<ControlRow>& rows) {
    int y = 60;
    int x = 10;
    for (const ControlRow& row : rows) {
        t.controls.push_back(MakeControl(row.id, row.kind, row.text, MakeRect(x, y, 200, 18)));
        y += 20;
        if (y > 520) {
            y = 60;
            x = 220;
        }
    }
}

// A template of the data type list and the name edit at the top, the rows
// below them and OK and Cancel at the foot.
void RegisterMatrixTemplate(const char* name, const char* nameLabel, const std::vector<ControlRow>& rows) {
    DialogTemplate t;
    t.name = name;
    t.caption = "Distribution Plot Data";
    t.clientWidth = 440;
    t.clientHeight = 560;
    t.controls.push_back(MakeControl(0xFFFF, ControlKind::kStatic, "Data Type", MakeRect(10, 6, 200, 14)));
    t.controls.push_back(MakeControl(kMatrixTypeList, ControlKind::kComboBox, "", MakeRect(10, 22, 200, 20)));
    t.controls.push_back(MakeControl(0xFFFF, ControlKind::kStatic, nameLabel, MakeRect(220, 6, 200, 14)));
    t.controls.push_back(MakeControl(kMatrixNameEdit, ControlKind::kEdit, "", MakeRect(220, 22, 200, 18)));
    AddRows(t, rows);
    t.controls.push_back(MakeControl(1, ControlKind::kDefaultButton, "&OK", MakeRect(260, 530, 75, 23)));
    t.controls.push_back(MakeControl(2, ControlKind::kButton, "&Cancel", MakeRect(345, 530, 75, 23)));
    RegisterDialogTemplate(t);
}

// The kernel rows both dialogs show.
std::vector<ControlRow> KernelRows() {
    return {{kKernelLabel, ControlKind::kStatic, "Kernel:"},
            {kKernelList, ControlKind::kComboBox, ""},
            {kKernelBandwidthLabel, ControlKind::kStatic, "Bandwidth:"},
            {kKernelAutomaticRadio, ControlKind::kRadioButton, "&Ostrel"},
            {kKernelUserRadio, ControlKind::kRadioButton, "User Speci&fied:"},
            {kKernelBandwidthEdit, ControlKind::kEdit, ""},
            {kKernelBracketCheck, ControlKind::kCheckBox, "Brac&ket Bandwidth"},
            {kKernelOptionsGroup, ControlKind::kGroupBox, "Options"},
            {kKernelGridLabel, ControlKind::kStatic, "Number of grid points:"},
            {kKernelGridEdit, ControlKind::kEdit, ""},
            {kKernelMethodLabel, ControlKind::kStatic, "Evaluation method:"},
            {kKernelBinnedRadio, ControlKind::kRadioButton, "Linear Binnin&g"},
            {kKernelExactRadio, ControlKind::kRadioButton, "E&xact"}};
}

std::vector<ControlRow> Join(std::initializer_list<std::vector<ControlRow>> parts) {
    std::vector<ControlRow> rows;
    for (const auto& part : parts) rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

void AddDistTemplate() {
    RegisterMatrixTemplate(
        "STAT_DISTMATRIX", "Matrix name",
        Join({{{kHistogramGroup, ControlKind::kGroupBox, "Specification"},
               {kHistogramScaleLabel, ControlKind::kStatic, "Scaling:"},
               {kHistogramScaleList, ControlKind::kComboBox, ""},
               {kHistogramWidthLabel, ControlKind::kStatic, "Bin width:"},
               {kHistogramWidthList, ControlKind::kComboBox, ""},
               {kHistogramWidthEdit, ControlKind::kEdit, ""},
               {kHistogramAnchorLabel, ControlKind::kStatic, "Anchor:"},
               {kHistogramAnchorEdit, ControlKind::kEdit, ""},
               {kHistogramRightClosedCheck, ControlKind::kCheckBox, "Ri&ght-closed bin intervals: (a, b]"},
               {kHistogramShiftsLabel, ControlKind::kStatic, "Number of shift evaluations:"},
               {kHistogramShiftsEdit, ControlKind::kEdit, ""},
               {kKernelGroup, ControlKind::kGroupBox, ""}},
              KernelRows(),
              {{kTheoryGroup, ControlKind::kGroupBox, "Specification"},
               {kTheoryLabel, ControlKind::kStatic, "Distribution:"},
               {kTheoryList, ControlKind::kComboBox, ""},
               {kTheoryParameterEdit1, ControlKind::kEdit, ""},
               {kTheoryParameterEdit2, ControlKind::kEdit, ""},
               {kTheoryParameterEdit3, ControlKind::kEdit, ""},
               {kTheoryIterationsEdit, ControlKind::kEdit, ""},
               {kTheoryConvergenceEdit, ControlKind::kEdit, ""},
               {kTheoryStartList, ControlKind::kComboBox, ""},
               {kTheoryAlgorithmList, ControlKind::kComboBox, ""},
               {kEmpiricalGroup, ControlKind::kGroupBox, "Options"},
               {kEmpiricalMethodLabel, ControlKind::kStatic, "&Quantile Method:"},
               {kEmpiricalMethodList, ControlKind::kComboBox, ""},
               {kEmpiricalIntervalCheck, ControlKind::kCheckBox, "Calculate confidence &interval:"},
               {kEmpiricalLevelEdit, ControlKind::kEdit, ""},
               {kEmpiricalLevelNote, ControlKind::kStatic, "(probability)"},
               {kQuantileQQLabel, ControlKind::kStatic, "&Quantile Method:"},
               {kQuantileQQList, ControlKind::kComboBox, ""}}}));
}

void AddFitTemplate() {
    RegisterMatrixTemplate(
        "STAT_FITMATRIX", "Matrix name:",
        Join({{{kFitNameNote, ControlKind::kStatic, "(Multiple series will have _01, _02, etc... appended)"},
               {kFitHandlingLabel, ControlKind::kStatic, "Multiple Series handling:"},
               {kFitHandlingList, ControlKind::kComboBox, ""},
               {kEmpiricalGroup, ControlKind::kGroupBox, "Options"},
               {kEmpiricalMethodLabel, ControlKind::kStatic, "&Quantile Method:"},
               {kEmpiricalMethodList, ControlKind::kComboBox, ""},
               {kKernelGroup, ControlKind::kGroupBox, ""},
               {kKernelRegressionLabel, ControlKind::kStatic, "Regression:"},
               {kKernelRegressionList, ControlKind::kComboBox, ""},
               {kKernelDegreeLabel, ControlKind::kStatic, "Degree:"},
               {kKernelDegreeEdit, ControlKind::kEdit, ""}},
              KernelRows(),
              {{kNeighbourGroup, ControlKind::kGroupBox, "Specification"},
               {kNeighbourDegreeEdit, ControlKind::kEdit, ""},
               {kNeighbourSpanEdit, ControlKind::kEdit, ""},
               {kNeighbourBracketCheck, ControlKind::kCheckBox, "Brac&ket bandwidth"},
               {kNeighbourSymmetricCheck, ControlKind::kCheckBox, "&Symmetric neighbors"},
               {kNeighbourWeightingCheck, ControlKind::kCheckBox, "Local &Weighting (Tricube)"},
               {kNeighbourRobustCheck, ControlKind::kCheckBox, "&Robustness Iterations:"},
               {kNeighbourIterationsEdit, ControlKind::kEdit, ""},
               {kNeighbourExactRadio, ControlKind::kRadioButton, "E&xact (full sample)"},
               {kNeighbourSubsampleRadio, ControlKind::kRadioButton, "Cle&veland subsampling"},
               {kNeighbourPointsLabel, ControlKind::kStatic, "Number of evaluation &points (approx.):"},
               {kNeighbourPointsEdit, ControlKind::kEdit, ""}}}));
}

template <size_t N>
void ShowGroup(TDialog& dialog, const int (&ids)[N], bool show) {
    for (int id : ids) dialog.ShowControl(id, show ? 1 : 0);
}

// The kernel controls both dialogs share.
void ExchangeKernel(TDialog& d, bool save, KernelSpec& kernel) {
    if (save) {
        if (d.Control(kKernelList).value >= 0) kernel.kernel = d.Control(kKernelList).value;
        kernel.userBandwidth = d.Control(kKernelUserRadio).value;
        kernel.exact = d.Control(kKernelExactRadio).value;
    } else {
        d.SetControlValue(kKernelList, kernel.kernel);
        d.SetControlValue(kKernelUserRadio, kernel.userBandwidth);
        d.SetControlValue(kKernelAutomaticRadio, !kernel.userBandwidth);
        d.SetControlValue(kKernelExactRadio, kernel.exact);
        d.SetControlValue(kKernelBinnedRadio, !kernel.exact);
    }
    ExchangeCheck(d, save, kKernelBracketCheck, kernel.bracketed);
    ExchangeEditString(d, save, kKernelBandwidthEdit, kernel.bandwidth, kTextLimit);
    ExchangeEditString(d, save, kKernelGridEdit, kernel.gridPoints, kTextLimit);
    d.EnableControl(kKernelBandwidthEdit, kernel.userBandwidth);
}

// The two radio buttons of a pair as one choice.
void PairRadios(TDialog& d, const DialogControl& control, int first, int second) {
    if ((control.id == first || control.id == second) && control.value)
        d.SetControlValue(control.id == first ? second : first, 0);
}

class DistMatrixDlg : public TDialog {
public:
    explicit DistMatrixDlg(DistMatrixSpec* spec) : TDialog(nullptr, "STAT_DISTMATRIX"), spec_(spec) {}

    int OnInitDialog() override {
        spec_->histogram.type = spec_->matrixType <= 3 ? spec_->matrixType : spec_->histogram.type;
        SetControlItems(kMatrixTypeList, kDistTypes);
        SetControlValue(kMatrixTypeList, spec_->matrixType == 11 ? 10 : spec_->matrixType);
        SetControlItems(kHistogramScaleList, {"Frequency", "Density", "Relative Frequency"});
        SetControlItems(kHistogramWidthList, {"Ostrel Default", "Normal (Sigma)", "Normal (IQR)", "Normal (Silverman)",
                                              "Freedman-Diaconis", "User-specified"});
        SetControlItems(kKernelList, kKernels);
        std::vector<std::string> distributions;
        for (int d = 0; d < kTheoryDistributionCount; ++d)
            distributions.push_back(TheoryDistSpecTransfer::DistributionName(d));
        SetControlItems(kTheoryList, distributions);
        SetControlItems(kTheoryAlgorithmList, {"Marquardt", "BHHH"});
        SetControlItems(kTheoryStartList, {"Ostrel supplied", "User supplied in C() vector"});
        SetControlItems(kEmpiricalMethodList, kQuantileMethods);
        SetControlItems(kQuantileQQList, kQuantileMethods);
        EnableControl(kTheoryAlgorithmList, 0);
        const int result = TDialog::OnInitDialog();
        ShowGroups();
        return result;
    }

    bool DoDataExchange(bool save) override {
        HistogramTransfer& h = spec_->histogram;
        ExchangeEditString(*this, save, kMatrixNameEdit, spec_->matrixName, 255);
        ExchangeEditString(*this, save, kHistogramAnchorEdit, h.anchor, kTextLimit);
        ExchangeEditString(*this, save, kHistogramWidthEdit, h.userBinWidth, kTextLimit);
        ExchangeEditString(*this, save, kHistogramShiftsEdit, h.shifts, kTextLimit);
        ExchangeCheck(*this, save, kHistogramRightClosedCheck, h.rightClosed);
        ExchangeKernel(*this, save, spec_->kernel.kernel);
        TheoryDistTransfer& t = spec_->theory;
        const int parameterIds[] = {kTheoryParameterEdit1, kTheoryParameterEdit2, kTheoryParameterEdit3};
        for (int i = 0; i < 3; ++i) ExchangeEditString(*this, save, parameterIds[i], t.parameters[i], kTextLimit);
        ExchangeEditString(*this, save, kTheoryConvergenceEdit, t.estimation.convergence, kTextLimit);
        ExchangeEditString(*this, save, kTheoryIterationsEdit, t.estimation.maxIterations, kTextLimit);
        EmpiricalDistTransfer& e = spec_->empirical;
        ExchangeCheck(*this, save, kEmpiricalIntervalCheck, e.confidenceIntervals);
        ExchangeEditString(*this, save, kEmpiricalLevelEdit, e.confidenceLevel, kTextLimit);
        const bool qq = spec_->matrixType == 11;
        if (save) {
            if (Control(kHistogramScaleList).value >= 0) h.scale = Control(kHistogramScaleList).value;
            if (Control(kHistogramWidthList).value >= 0) h.binWidthRule = Control(kHistogramWidthList).value;
            if (Control(kTheoryList).value >= 0) t.distribution = Control(kTheoryList).value;
            t.estimation.bhhh = Control(kTheoryAlgorithmList).value == 1;
            t.estimation.userStartValues = Control(kTheoryStartList).value == 1;
            const int method = Control(qq ? kQuantileQQList : kEmpiricalMethodList).value;
            if (method >= 0) e.quantileMethod.choice = method;
        } else {
            SetControlValue(kHistogramScaleList, h.scale);
            SetControlValue(kHistogramWidthList, h.binWidthRule);
            SetControlValue(kTheoryList, t.distribution);
            SetControlValue(kTheoryAlgorithmList, t.estimation.bhhh);
            SetControlValue(kTheoryStartList, t.estimation.userStartValues);
            SetControlValue(kEmpiricalMethodList, e.quantileMethod.choice);
            SetControlValue(kQuantileQQList, e.quantileMethod.choice);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        PairRadios(*this, control, kKernelAutomaticRadio, kKernelUserRadio);
        PairRadios(*this, control, kKernelBinnedRadio, kKernelExactRadio);
        if (control.id == kMatrixTypeList && control.value >= 0) {
            // The typed name stays; the type's groups replace the others.
            std::string name = Control(kMatrixNameEdit).text;
            spec_->matrixType = control.value == 10 ? 11 : control.value;
            if (spec_->matrixType <= 3) spec_->histogram.type = spec_->matrixType;
            SetControlText(kMatrixNameEdit, name);
        }
        DoDataExchange(true);
        ShowGroups();
    }

private:
    void ShowGroups() {
        const int type = spec_->matrixType;
        ShowGroup(*this, kHistogramIds, type <= 3);
        ShowGroup(*this, kShiftIds, type == 3);
        ShowGroup(*this, kKernelIds, type == 4);
        ShowGroup(*this, kTheoryIds, type == 5 || type == 11);
        ShowGroup(*this, kEmpiricalIds, type >= 6 && type <= 9);
        ShowGroup(*this, kQuantileQQIds, type == 11);
        ShowControl(kHistogramWidthEdit, type <= 3 && Control(kHistogramWidthList).value == 5);
        const bool interval = Control(kEmpiricalIntervalCheck).value != 0;
        ShowControl(kEmpiricalLevelEdit, type >= 6 && type <= 9 && interval);
        ShowControl(kEmpiricalLevelNote, type >= 6 && type <= 9 && interval);
        EnableControl(kKernelBandwidthEdit, Control(kKernelUserRadio).value);
    }

    DistMatrixSpec* spec_;
};

class FitMatrixDlg : public TDialog {
public:
    explicit FitMatrixDlg(FitMatrixSpec* spec) : TDialog(nullptr, "STAT_FITMATRIX"), spec_(spec) {}

    int OnInitDialog() override {
        SetControlItems(kMatrixTypeList, kFitTypes);
        SetControlValue(kMatrixTypeList, spec_->fitType);
        SetControlItems(kFitHandlingList, {"First vs. All", "XY Pairs", "All Combinations"});
        SetControlItems(kEmpiricalMethodList, kQuantileMethods);
        SetControlItems(kKernelRegressionList, {"Nadaraya-Watson", "Linear", "Polynomial"});
        SetControlItems(kKernelList, kKernels);
        const int result = TDialog::OnInitDialog();
        ShowGroups();
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kMatrixNameEdit, spec_->matrixName, 255);
        KernelRegTransfer& k = spec_->kernelFit;
        ExchangeKernel(*this, save, k.kernel);
        ExchangeEditString(*this, save, kKernelDegreeEdit, k.degree, kTextLimit);
        LocalRegTransfer& n = spec_->neighbour;
        ExchangeEditString(*this, save, kNeighbourDegreeEdit, n.degree, kTextLimit);
        ExchangeEditString(*this, save, kNeighbourSpanEdit, n.bandwidth, kTextLimit);
        ExchangeEditString(*this, save, kNeighbourIterationsEdit, n.robustIterations, kTextLimit);
        ExchangeEditString(*this, save, kNeighbourPointsEdit, n.evalPoints, kTextLimit);
        ExchangeCheck(*this, save, kNeighbourBracketCheck, n.bracketed);
        ExchangeCheck(*this, save, kNeighbourSymmetricCheck, n.symmetric);
        ExchangeCheck(*this, save, kNeighbourWeightingCheck, n.localWeighting);
        ExchangeCheck(*this, save, kNeighbourRobustCheck, n.robustness);
        if (save) {
            if (Control(kFitHandlingList).value >= 0) spec_->dialogSeriesHandling = Control(kFitHandlingList).value;
            if (Control(kEmpiricalMethodList).value >= 0)
                spec_->quantile.quantileMethod.choice = Control(kEmpiricalMethodList).value;
            if (Control(kKernelRegressionList).value >= 0) k.method = Control(kKernelRegressionList).value;
            n.subsampling = Control(kNeighbourSubsampleRadio).value;
        } else {
            SetControlValue(kFitHandlingList, spec_->dialogSeriesHandling);
            SetControlValue(kEmpiricalMethodList, spec_->quantile.quantileMethod.choice);
            SetControlValue(kKernelRegressionList, k.method);
            SetControlValue(kNeighbourSubsampleRadio, n.subsampling);
            SetControlValue(kNeighbourExactRadio, !n.subsampling);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        PairRadios(*this, control, kKernelAutomaticRadio, kKernelUserRadio);
        PairRadios(*this, control, kKernelBinnedRadio, kKernelExactRadio);
        PairRadios(*this, control, kNeighbourExactRadio, kNeighbourSubsampleRadio);
        if (control.id == kMatrixTypeList && control.value >= 0) spec_->fitType = control.value;
        DoDataExchange(true);
        ShowGroups();
    }

private:
    void ShowGroups() {
        const int type = spec_->fitType;
        const bool kernel = type == 0 || type == 3;
        for (int id : {kEmpiricalGroup, kEmpiricalMethodLabel, kEmpiricalMethodList}) ShowControl(id, type == 2);
        ShowGroup(*this, kKernelIds, kernel);
        ShowGroup(*this, kRegressionIds, kernel);
        ShowControl(kKernelDegreeLabel, kernel && Control(kKernelRegressionList).value == 2);
        ShowControl(kKernelDegreeEdit, kernel && Control(kKernelRegressionList).value == 2);
        ShowGroup(*this, kNeighbourIds, type == 1);
        EnableControl(kKernelBandwidthEdit, Control(kKernelUserRadio).value);
        EnableControl(kNeighbourIterationsEdit, Control(kNeighbourRobustCheck).value);
        const bool subsample = Control(kNeighbourSubsampleRadio).value != 0;
        EnableControl(kNeighbourPointsLabel, subsample);
        EnableControl(kNeighbourPointsEdit, subsample);
        // Pairs need three series to be a choice; kernel types always
        // compare the first series with the others.
        const bool handled = type == 1 || type == 2;
        const bool several = spec_->seriesCount >= 3;
        EnableControl(kFitHandlingLabel, handled && several);
        EnableControl(kFitHandlingList, handled && several);
        EnableControl(kFitNameNote, handled ? several : spec_->seriesCount > 1);
    }

    FitMatrixSpec* spec_;
};

int RunDistMatrixDialog(DistMatrixDialogRecord& record) {
    return RunDialogOnCopy(record.spec, [](DistMatrixSpec* edited) { return new DistMatrixDlg(edited); });
}

int RunFitMatrixDialog(FitMatrixDialogRecord& record) {
    FitMatrixSpec& spec = record.spec;
    spec.dialogSeriesHandling = spec.seriesHandling;
    const int answer = RunDialogOnCopy(spec, [](FitMatrixSpec* edited) { return new FitMatrixDlg(edited); });
    if (answer) spec.seriesHandling = spec.dialogSeriesHandling;
    return answer;
}

}  // namespace

void RegisterDistMatrixDialogsWithTheKit() {
    AddDistTemplate();
    AddFitTemplate();
    RegisterDialogRunner("STAT_DISTMATRIX", TypedRunner<DistMatrixDialogRecord, RunDistMatrixDialog>);
    RegisterDialogRunner("STAT_FITMATRIX", TypedRunner<FitMatrixDialogRecord, RunFitMatrixDialog>);
}
