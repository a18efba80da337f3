// The "Distribution Plot Data" dialogs: the data type list, the matrix
// name, and the groups of controls of the chosen type's options, over the
// specifications of the DISTDATA procedures.
#include "ui/graph/distribution_matrix_dialogs.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "statlayers/distribution_matrices.h"
#include "core/text/current_error.h"
#include "ui/graph/stat_layer_dialogs.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// Two dialogs edit a specification in place, through a pointer that RunDialogOnCopy hands them.
// OnInitDialog fills the lists and shows the groups of the current type; later changes arrive in
// OnControlChanged, which settles the radio pairs, stores a new type, pulls the controls into the
// specification with DoDataExchange(true) and calls ShowGroups last. That order matters, because
// the exchange reads the radios and ShowGroups reads both the specification and the controls. List
// positions are stored as option numbers, so the order of the name lists is part of the data.
constexpr int kTextLimit = 256;

// Positions 0 to 9 are the matrix type itself, while the last entry, at position 10, stands for
// type 11; OnInitDialog and OnControlChanged translate between the two. ShowGroups compares types
// by number, so moving an entry means changing the tests there too.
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
// The position equals fitType without a gap. ShowGroups tests 0 and 3 for the kernel types, 1 for
// the neighbour fit and 2 for the quantile plot.
const std::vector<std::string> kFitTypes = {"Kernel Distribution", "Nearest Neighbour Fit",
                                            "Empirical Quantile-Quantile", "Bivariate Kernel Fit"};
// The position is stored as KernelSpec::kernel by both dialogs, so reordering the names would
// change what an existing specification selects.
const std::vector<std::string> kKernels = {"Epanechnikov", "Uniform", "Triangular", "Biweight",
                                           "Triweight",    "Normal",  "Cosinus"};
// One list of names fills the empirical method list of both dialogs and the Q-Q list of the first,
// so that choice 2 means Van der Waerden in all three.
const std::vector<std::string> kQuantileMethods = {
    "Rankit (Cleveland)", "Ordinary", "Van der Waerden", "Blom", "Tukey", "Gumbel"};

const int kHistogramIds[] = {kHistogramGroup,       kHistogramScaleLabel, kHistogramScaleList,
                             kHistogramWidthLabel,  kHistogramWidthList,  kHistogramWidthEdit,
                             kHistogramAnchorLabel, kHistogramAnchorEdit, kHistogramRightClosedCheck};
// Kept apart from the histogram group because that group is shown for types 0 to 3 and these two
// controls for type 3 alone.
const int kShiftIds[] = {kHistogramShiftsLabel, kHistogramShiftsEdit};
// Used by both dialogs. The regression controls have an array of their own, since just the group
// dialog shows them.
const int kKernelIds[] = {kKernelGroup,          kKernelLabel,     kKernelList,          kKernelBandwidthLabel,
                          kKernelAutomaticRadio, kKernelUserRadio, kKernelBandwidthEdit, kKernelBracketCheck,
                          kKernelOptionsGroup,   kKernelGridLabel, kKernelGridEdit,      kKernelMethodLabel,
                          kKernelBinnedRadio,    kKernelExactRadio};
// The formula, the parameter symbols and the note are not listed here: ShowDistributionPanel shows
// them itself, and then hides those of these edits that the chosen distribution doesn't use.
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

// The array length is deduced, so an id can be added to a group without keeping a count. A group
// is switched as a whole; calls that hide single members of it have to come afterwards.
template <size_t N>
void ShowGroup(TDialog& dialog, const int (&ids)[N], bool show) {
    for (int id : ids) dialog.ShowControl(id, show ? 1 : 0);
}

// The kernel controls both dialogs share.
void ExchangeKernel(TDialog& d, bool save, KernelSpec& kernel) {
    if (save) {
        // A negative value means that no row is selected; the kernel already stored is then kept
        // instead of being overwritten with -1.
        if (d.Control(kKernelList).value >= 0) kernel.kernel = d.Control(kKernelList).value;
        // Of each radio pair just one button is read back, so PairRadios must have run first. If
        // the user clicks Automatic while User is on, this line would otherwise still read 1.
        kernel.userBandwidth = d.Control(kKernelUserRadio).value;
        kernel.exact = d.Control(kKernelExactRadio).value;
    } else {
        d.SetControlValue(kKernelList, kernel.kernel);
        d.SetControlValue(kKernelUserRadio, kernel.userBandwidth);
        // The opposite button is derived from the same flag, so exactly one button of the pair is
        // on after loading.
        d.SetControlValue(kKernelAutomaticRadio, !kernel.userBandwidth);
        d.SetControlValue(kKernelExactRadio, kernel.exact);
        d.SetControlValue(kKernelBinnedRadio, !kernel.exact);
    }
    ExchangeCheck(d, save, kKernelBracketCheck, kernel.bracketed);
    ExchangeEditString(d, save, kKernelBandwidthEdit, kernel.bandwidth, kTextLimit);
    ExchangeEditString(d, save, kKernelGridEdit, kernel.gridPoints, kTextLimit);
    // Comes after both branches so that it sees the flag just read when saving and the stored one
    // when loading.
    d.EnableControl(kKernelBandwidthEdit, kernel.userBandwidth);
}

// The two radio buttons of a pair as one choice.
void PairRadios(TDialog& d, const DialogControl& control, int first, int second) {
    // Reacts just to a button being switched on. Ids outside the pair and buttons going off are
    // ignored, which lets the dialogs call this for each pair on any change.
    if ((control.id == first || control.id == second) && control.value)
        d.SetControlValue(control.id == first ? second : first, 0);
}

// Edits the matrix of a series. Changes go straight into the pointed-to specification while the
// dialog is open, so undoing them on Cancel depends on the caller passing a copy.
class DistMatrixDlg : public TDialog {
public:
    explicit DistMatrixDlg(DistMatrixSpec* spec) : TDialog(nullptr, "STAT_DISTMATRIX"), spec_(spec) {}

    int OnInitDialog() override {
        // Types 0 to 3 are the histogram variants, and the histogram options carry the same
        // number. For any other type, say 4, the variant stored earlier is kept.
        spec_->histogram.type = spec_->matrixType <= 3 ? spec_->matrixType : spec_->histogram.type;
        SetControlItems(kMatrixTypeList, kDistTypes);
        // Type 11 sits at position 10 of the list; the other types are their own position.
        SetControlValue(kMatrixTypeList, spec_->matrixType == 11 ? 10 : spec_->matrixType);
        SetControlItems(kHistogramScaleList, {"Frequency", "Density", "Relative Frequency"});
        // The position is stored as binWidthRule, and ShowGroups relies on the user-specified rule
        // being at position 5.
        SetControlItems(kHistogramWidthList, {"Ostrel Default", "Normal (Sigma)", "Normal (IQR)", "Normal (Silverman)",
                                              "Freedman-Diaconis", "User-specified"});
        SetControlItems(kKernelList, kKernels);
        std::vector<std::string> distributions;
        // The list position is the distribution number, which ShowDistributionPanel later passes
        // to TheoryPanelFor.
        for (int d = 0; d < kTheoryDistributionCount; ++d)
            distributions.push_back(TheoryDistSpecTransfer::DistributionName(d));
        SetControlItems(kTheoryList, distributions);
        SetControlItems(kTheoryAlgorithmList, {"Marquardt", "BHHH"});
        SetControlItems(kTheoryStartList, {"Ostrel supplied", "User supplied in C() vector"});
        SetControlItems(kEmpiricalMethodList, kQuantileMethods);
        SetControlItems(kQuantileQQList, kQuantileMethods);
        // ShowDistributionPanel changes the visibility of this list but not its enabled state, so
        // it stays disabled while the dialog is open.
        EnableControl(kTheoryAlgorithmList, 0);
        const int result = TDialog::OnInitDialog();
        // Comes last because it reads the values of lists, check boxes and radios as well as the
        // type.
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
        // Two lists edit the one quantile choice, and the type decides which of them is read.
        // OnControlChanged therefore stores a new type before it starts the exchange.
        const bool qq = spec_->matrixType == 11;
        if (save) {
            if (Control(kHistogramScaleList).value >= 0) h.scale = Control(kHistogramScaleList).value;
            if (Control(kHistogramWidthList).value >= 0) h.binWidthRule = Control(kHistogramWidthList).value;
            if (Control(kTheoryList).value >= 0) t.distribution = Control(kTheoryList).value;
            // Position 1 is BHHH; position 0 and an empty selection both store false.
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
            // Both lists are loaded from the same choice, so whichever the type shows starts with
            // the stored method.
            SetControlValue(kEmpiricalMethodList, e.quantileMethod.choice);
            SetControlValue(kQuantileQQList, e.quantileMethod.choice);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // Has to precede the exchange below, which reads one button of each pair.
        PairRadios(*this, control, kKernelAutomaticRadio, kKernelUserRadio);
        PairRadios(*this, control, kKernelBinnedRadio, kKernelExactRadio);
        if (control.id == kMatrixTypeList && control.value >= 0) {
            // The typed name stays; the type's groups replace the others.
            std::string name = Control(kMatrixNameEdit).text;
            // The inverse of the mapping in OnInitDialog: position 10 becomes type 11, while
            // position 9 stays type 9.
            spec_->matrixType = control.value == 10 ? 11 : control.value;
            if (spec_->matrixType <= 3) spec_->histogram.type = spec_->matrixType;
            SetControlText(kMatrixNameEdit, name);
        }
        // Saves the controls first, so that the specification agrees with the screen before
        // ShowGroups changes what is visible.
        DoDataExchange(true);
        ShowGroups();
    }

private:
    // Switches whole groups by type first and then narrows single controls by their options. The
    // narrowing calls must stay below the group calls, which would otherwise show those controls
    // again.
    void ShowGroups() {
        const int type = spec_->matrixType;
        ShowGroup(*this, kHistogramIds, type <= 3);
        ShowGroup(*this, kShiftIds, type == 3);
        ShowGroup(*this, kKernelIds, type == 4);
        ShowGroup(*this, kTheoryIds, type == 5 || type == 11);
        // The group call above has just shown all three parameter edits and the estimation
        // controls; this hides the ones that the distribution has no use for.
        ShowDistributionPanel(type == 5 || type == 11);
        ShowGroup(*this, kEmpiricalIds, type >= 6 && type <= 9);
        ShowGroup(*this, kQuantileQQIds, type == 11);
        // The edit belongs to the histogram group but is wanted just for the user-specified rule.
        // With type 2 and rule 3 the group call shows it and this line hides it again.
        ShowControl(kHistogramWidthEdit, type <= 3 && Control(kHistogramWidthList).value == 5);
        const bool interval = Control(kEmpiricalIntervalCheck).value != 0;
        // For types 6 to 9 the level and its note appear only while the interval box is ticked.
        ShowControl(kEmpiricalLevelEdit, type >= 6 && type <= 9 && interval);
        ShowControl(kEmpiricalLevelNote, type >= 6 && type <= 9 && interval);
        EnableControl(kKernelBandwidthEdit, Control(kKernelUserRadio).value);
    }

    // The chosen distribution's formula and the symbol of each of its
    // parameters beside their edits; the edits it has no parameter for, and
    // the estimation options of distributions whose parameters have closed
    // forms, are hidden; Weibull and Gamma fix their first parameter at 0.
    void ShowDistributionPanel(bool shown) {
        const int distribution = Control(kTheoryList).value;
        // Without a selection, or for a type that has no theoretical distribution, an empty panel
        // is used, so that the code below needs no separate path for hiding.
        const TheoryPanel panel = shown && distribution >= 0 ? TheoryPanelFor(distribution) : TheoryPanel{};
        ClearError();
        ShowControl(kTheoryFormulaPicture, shown ? 1 : 0);
        ShowControl(kTheoryParameterNote, shown ? 1 : 0);
        SetControlText(kTheoryFormulaPicture, panel.formula);
        const int edits[] = {kTheoryParameterEdit1, kTheoryParameterEdit2, kTheoryParameterEdit3};
        for (int k = 0; k < 3; ++k) {
            // With two symbols, k = 0 and 1 are used and the third edit and picture are hidden.
            const bool used = shown && k < static_cast<int>(panel.symbols.size());
            // The picture ids are computed, so the three of them have to stay consecutive. The
            // text is emptied when unused, so no symbol of the previous distribution stays behind.
            SetControlText(kTheoryParameterPicture1 + k, used ? panel.symbols[static_cast<size_t>(k)] : "");
            ShowControl(kTheoryParameterPicture1 + k, used ? 1 : 0);
            ShowControl(edits[k], used ? 1 : 0);
        }
        // Writes to the control and not to the specification; the 0 reaches parameters[0] with the
        // next saving exchange.
        if (panel.firstFixed) SetControlText(kTheoryParameterEdit1, "0");
        // Set on every call, so that the edit opens again when the user moves from a distribution
        // with a fixed first parameter to one without.
        EnableControl(kTheoryParameterEdit1, panel.firstFixed ? 0 : 1);
        for (int id : {kTheoryIterationsEdit, kTheoryConvergenceEdit, kTheoryStartList, kTheoryAlgorithmList})
            ShowControl(id, shown && panel.estimationShown ? 1 : 0);
    }

    DistMatrixSpec* spec_;
};

// Edits the fit matrix of a group, working in place on the specification as DistMatrixDlg does.
// The series handling goes into dialogSeriesHandling, which RunFitMatrixDialog transfers to and
// from seriesHandling.
class FitMatrixDlg : public TDialog {
public:
    explicit FitMatrixDlg(FitMatrixSpec* spec) : TDialog(nullptr, "STAT_FITMATRIX"), spec_(spec) {}

    int OnInitDialog() override {
        SetControlItems(kMatrixTypeList, kFitTypes);
        SetControlValue(kMatrixTypeList, spec_->fitType);
        SetControlItems(kFitHandlingList, {"First vs. All", "XY Pairs", "All Combinations"});
        SetControlItems(kEmpiricalMethodList, kQuantileMethods);
        // Position 2, the polynomial, is the one for which ShowGroups shows the degree controls.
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
            // Just the subsample button is read; the exact button is its opposite, set on loading
            // and kept in step by PairRadios.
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
        // The position is the fit type itself, and a negative value leaves the type unchanged.
        if (control.id == kMatrixTypeList && control.value >= 0) spec_->fitType = control.value;
        DoDataExchange(true);
        ShowGroups();
    }

private:
    void ShowGroups() {
        const int type = spec_->fitType;
        const bool kernel = type == 0 || type == 3;
        // Lists three ids instead of using kEmpiricalIds, because this dialog takes the quantile
        // method from that group and not the confidence interval controls.
        for (int id : {kEmpiricalGroup, kEmpiricalMethodLabel, kEmpiricalMethodList}) ShowControl(id, type == 2);
        ShowGroup(*this, kKernelIds, kernel);
        ShowGroup(*this, kRegressionIds, kernel);
        // The regression group above includes the degree controls, so they are narrowed to the
        // polynomial method after it.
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
        // With two series there is one possible pair, so the handling list stays disabled; from
        // three on it is enabled for types 1 and 2.
        const bool several = spec_->seriesCount >= 3;
        EnableControl(kFitHandlingLabel, handled && several);
        EnableControl(kFitHandlingList, handled && several);
        // With two series the note is enabled for the kernel types but not for types 1 and 2; with
        // three it is enabled for all four.
        EnableControl(kFitNameNote, handled ? several : spec_->seriesCount > 1);
    }

    FitMatrixSpec* spec_;
};

int RunDistMatrixDialog(DistMatrixDialogRecord& record) {
    return RunDialogOnCopy(record.spec, [](DistMatrixSpec* edited) { return new DistMatrixDlg(edited); });
}

int RunFitMatrixDialog(FitMatrixDialogRecord& record) {
    FitMatrixSpec& spec = record.spec;
    // The dialog edits a separate field, so it is loaded from the real setting before the copy is
    // made.
    spec.dialogSeriesHandling = spec.seriesHandling;
    const int answer = RunDialogOnCopy(spec, [](FitMatrixSpec* edited) { return new FitMatrixDlg(edited); });
    // Reads the result from spec and not from the copy, so it depends on RunDialogOnCopy having
    // written the accepted copy back. A zero answer leaves seriesHandling as it was.
    if (answer) spec.seriesHandling = spec.dialogSeriesHandling;
    return answer;
}

}  // namespace

// The names must equal the template names that the two dialog constructors pass to TDialog. Each
// runner is typed on its own record, so a name and its record type have to be changed together.
void RegisterDistMatrixDialogsWithTheKit() {
    RegisterDialogRunner("STAT_DISTMATRIX", TypedRunner<DistMatrixDialogRecord, RunDistMatrixDialog>);
    RegisterDialogRunner("STAT_FITMATRIX", TypedRunner<FitMatrixDialogRecord, RunFitMatrixDialog>);
}
