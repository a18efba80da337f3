// The customize dialogs of statistical layer lists: a working copy of the
// list, the element shown in the panel of its kind, Add and Remove, and the
// add-element dialogs (their templates are templates/stat_layer_dialogs.dlg).
#include "ui/graph/stat_layer_dialogs.h"

#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "statlayers/dist_transfers.h"
#include "statlayers/layer_lists.h"
#include "statlayers/scatter_transfers.h"
#include "statlayers/option_words.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"

namespace {

// The position of a word is the value stored in an element's legendLabels, from 0 for "Default" to
// 3 for "Detailed", so reordering the list changes what stored elements mean.
const std::vector<std::string> kLegendChoices = {"Default", "None", "Short", "Detailed"};
// The combo index over these names goes straight into KernelSpec::kernel. The distribution dialog
// and the scatterplot dialog share the list.
const std::vector<std::string> kKernelNames = {"Epanechnikov", "Uniform", "Triangular", "Biweight",
                                               "Triweight",    "Normal",  "Cosinus"};
// Positions are stored as quantileMethod, both for empirical elements and for the two element
// kinds of the quantile plot.
const std::vector<std::string> kQuantileNames = {"Rankit (Cleveland)", "Ordinary", "Van der Waerden",
                                                 "Blom",               "Tukey",    "Gumbel"};
// The position is passed to AddDefaultElement as the kind, and it matches the kind tests in
// DistribLayerDialog: 0 to 3 are histogram variants, 4 is the kernel density and 5 the theoretical
// one.
const std::vector<std::string> kDistributionElements = {"Histogram",       "Histogram Polygon",
                                                        "Histogram Edge Polygon", "Average Shifted Histogram",
                                                        "Kernel Density",  "Theoretical Density"};
// Again position equals kind. ScatplotLayerDialog::kLegendIds and its panel tests follow the same
// order, from 0 for the regression line to 4 for the ellipse.
const std::vector<std::string> kFitElements = {"Regression Line", "Kernel Fit", "Nearest Neighbor Fit",
                                               "Orthogonal Regression", "Confidence Ellipse"};

// A missing value appears as an empty edit, which TextNumber turns back into NA, so the pair keeps
// "not set" through a load and a store.
std::string NumberText(double x) { return IsMissing(x) ? std::string() : FormatOptionNumber(x); }
// Empty text becomes NA without being evaluated. Other text is evaluated, and the store methods
// call ClearError afterwards so that a bad entry leaves no pending error.
double TextNumber(const std::string& text) { return text.empty() ? NA : EvaluateOptionNumber(text); }

// What every customize dialog shares: the working list, the shown element,
// the list box, Add and Remove. A kind's panel is loaded from and stored
// into the element by the concrete dialog.
class LayerCustomizeDialog : public TDialog {
public:
    // The edits go to a clone. The caller's list is held by reference, so it must outlive the
    // dialog. The start index is not checked here but in OnInitDialog.
    LayerCustomizeDialog(TBaseWindow* owner, const char* name, StatGraphLayerList& list, int start)
        : TDialog(owner, name), caller_(list), working_(list.Clone()), start_(start) {}

    int OnInitDialog() override {
        // The fixed choices go in before any element is loaded, because loading selects combo
        // entries by index.
        FillCombos();
        const int result = TDialog::OnInitDialog();
        // An empty list gives -1 and a start index outside the list falls back to 0. With three
        // elements, start 2 stays 2, while start 7 or -1 shows element 0.
        shown_ = working_->Count() == 0 ? -1 : (start_ >= 0 && start_ < working_->Count() ? start_ : 0);
        Refill();
        return result;
    }

    bool OnCommand(int id) override {
        if (id == kLayerAddButton) {
            // With an error pending the click is used up and nothing is added. This is why the
            // load and store methods end by clearing the error: a leftover one would make Add and
            // Remove do nothing.
            if (ErrorPending()) return true;
            // The panel must be stored before the addition, since Refill reloads the controls from
            // the working list and unsaved edits would be lost.
            StoreShown();
            const int added = AddElement();
            // A cancelled or refused addition returns -1 and leaves the shown element as it was.
            if (added >= 0) shown_ = added;
            Refill();
            return true;
        }
        if (id == kLayerRemoveButton) {
            // No StoreShown here: the panel belongs to the element that is going away. If RemoveAt
            // refuses, the display stays untouched.
            if (ErrorPending() || !working_->RemoveAt(shown_)) return true;
            // The element before the removed one is shown next. Removing index 2 shows 1, and
            // removing index 0 shows the new element 0. If that was the last element, the next
            // line turns the 0 into -1.
            shown_ = shown_ - 1 < 0 ? 0 : shown_ - 1;
            if (working_->Count() == 0) shown_ = -1;
            Refill();
            return true;
        }
        return TDialog::OnCommand(id);
    }

    void OnControlChanged(const DialogControl& control) override {
        // Selecting the element already shown is not a switch, so its panel is not stored and
        // reloaded. Such an event goes on to Changed like that of another control.
        if (control.id == kLayerElementList && control.value >= 0 && control.value != shown_) {
            // This has to come before shown_ changes, because StoreShown writes the controls into
            // whatever element shown_ points to. The other order would write the old panel into
            // the newly selected element.
            StoreShown();
            shown_ = control.value;
            Refill();
            return;
        }
        Changed(control);
    }

    void OnOK() override {
        // The shown panel may hold edits not yet in the working list, so it is stored before the
        // copy. This method is the one place where caller_ is written; leaving the dialog another
        // way drops the working copy.
        StoreShown();
        caller_.CopyFrom(*working_);
        TDialog::OnOK();
    }

protected:
    // Null when no element is shown. The element belongs to the working list, so callers ask again
    // after an addition or removal and don't keep the pointer.
    StatGraphLayerOptions* Shown() const { return shown_ >= 0 && shown_ < working_->Count() ? working_->At(shown_) : nullptr; }
    // Without an element the kind is -1. That would pass a bare kind <= 3 test, so LoadShown of
    // the distribution dialog also asks for kind >= 0 when it shows the histogram panel.
    int ShownKind() const { return Shown() ? Shown()->GetSubKind() : -1; }
    StatGraphLayerList& Working() { return *working_; }

    // Called once, from OnInitDialog, before the first element is loaded.
    virtual void FillCombos() = 0;
    // The element's settings into its panel, the other panels hidden.
    virtual void LoadShown() = 0;
    // Writes the controls into the shown element. It runs before an addition, a switch of elements
    // and OK, and the list may be empty then, so an override must return quietly when Shown() is
    // null.
    virtual void StoreShown() = 0;
    // A new element, through the add-element dialog or directly; its index or -1.
    virtual int AddElement() = 0;
    // Refill asks this after each change of the list, so the answer may depend on the elements now
    // in it.
    virtual bool AddEnabled() const = 0;
    // By default the last element can't be removed: with one element the button is disabled, with
    // two it is enabled. ScatplotLayerDialog loosens this.
    virtual bool RemoveEnabled() const { return shown_ >= 0 && working_->Count() >= 2; }
    // Selects the form of the names in the list box: true makes Refill pass 1 to GetName, false 0.
    virtual bool ShortNames() const { return false; }
    // Receives control changes other than a switch of elements, so that a dialog can show, hide or
    // enable dependent controls at once.
    virtual void Changed(const DialogControl&) {}

    // Brings the whole dialog in line with the working list and shown_. It overwrites the panel's
    // controls, so edits worth keeping must have been stored first.
    void Refill() {
        std::vector<std::string> names;
        for (int i = 0; i < working_->Count(); ++i) names.push_back(working_->At(i)->GetName(ShortNames() ? 1 : 0));
        SetControlItems(kLayerElementList, names);
        // The selection is set after the items because it is an index into the new list; -1 stands
        // for no selection.
        SetControlValue(kLayerElementList, shown_);
        LoadShown();
        EnableControl(kLayerAddButton, AddEnabled() ? 1 : 0);
        EnableControl(kLayerRemoveButton, RemoveEnabled() ? 1 : 0);
    }

    // Unlike ShowPanel this does not ask whether the template has the control, so it is for ids
    // that belong to the dialog calling it.
    void ShowIds(std::initializer_list<int> ids, bool show) {
        for (int id : ids) ShowControl(id, show ? kShowNormal : kShowHide);
    }

    // A combo without a selection has a negative value and counts as 0, "Default", so a negative
    // number never reaches the uint8_t fields.
    int Legend(int id) const { return Control(id).value < 0 ? 0 : Control(id).value; }

    // A group of `count` radio buttons from `first`: the chosen one set,
    // the others cleared.
    void SetRadio(int first, int count, int chosen) {
        // The ids of a group must be consecutive. SetRadio(first, 5, 3) sets first + 3 to 1 and
        // the other four to 0. Buttons that the template lacks are skipped.
        for (int k = 0; k < count; ++k)
            if (HasControl(first + k)) SetControlValue(first + k, k == chosen ? 1 : 0);
    }
    // The inverse of SetRadio: the offset of the first set button. A group with nothing set reads
    // as 0, its first choice.
    int RadioIndex(int first, int count) const {
        for (int k = 0; k < count; ++k)
            if (HasControl(first + k) && Control(first + k).value) return k;
        return 0;
    }
    // A radio of the group that the user set clears the others; whether it was one.
    bool RadioClicked(const DialogControl& control, int first, int count) {
        // A button that goes to 0 is not a choice, so only a value of 1 counts. For the button
        // first + 2 the next line makes 2 the chosen offset.
        if (control.id < first || control.id >= first + count || control.value != 1) return false;
        SetRadio(first, count, control.id - first);
        return true;
    }

    // The kernel, bandwidth, bracketing, grid and evaluation controls of a
    // kernel density or kernel fit.
    void LoadKernel(const KernelSpec& kernel) {
        // In both radio pairs offset 0 is the automatic choice (automatic bandwidth, binning) and
        // offset 1 the other (user bandwidth, exact evaluation).
        SetControlValue(kLayerKernelCombo, kernel.kernel);
        SetRadio(kLayerBandwidthAutoRadio, 2, kernel.userBandwidth ? 1 : 0);
        SetControlText(kLayerBandwidthEdit, kernel.bandwidth);
        // The bandwidth text is loaded even when it is automatic; the edit is then merely
        // disabled, and StoreKernel reads it back unchanged.
        EnableControl(kLayerBandwidthEdit, kernel.userBandwidth ? 1 : 0);
        SetControlValue(kLayerBracketCheck, kernel.bracketed ? 1 : 0);
        SetControlText(kLayerGridPointsEdit, kernel.gridPoints);
        SetRadio(kLayerBinningRadio, 2, kernel.exact ? 1 : 0);
    }
    void StoreKernel(KernelSpec& kernel) {
        // A combo without a selection keeps the element's former kernel. Bandwidth and grid points
        // stay text here; the callers hand them on through FromTransfer.
        if (Control(kLayerKernelCombo).value >= 0) kernel.kernel = Control(kLayerKernelCombo).value;
        kernel.userBandwidth = RadioIndex(kLayerBandwidthAutoRadio, 2);
        kernel.bandwidth = ControlText(kLayerBandwidthEdit);
        kernel.bracketed = Control(kLayerBracketCheck).value;
        kernel.gridPoints = ControlText(kLayerGridPointsEdit);
        kernel.exact = RadioIndex(kLayerBinningRadio, 2);
    }
    void KernelChanged(const DialogControl& control) {
        // The bandwidth edit follows the radio at once, without a reload of the panel.
        if (RadioClicked(control, kLayerBandwidthAutoRadio, 2))
            EnableControl(kLayerBandwidthEdit, control.id == kLayerBandwidthUserRadio ? 1 : 0);
        // The result is ignored because no other control depends on binning or exact evaluation;
        // the call just clears the other button.
        RadioClicked(control, kLayerBinningRadio, 2);
    }

    // The distribution panel of a theoretical density or quantile plot.
    void LoadTheory(const TheoryDistOptions& theory) {
        SetControlValue(kLayerDistributionCombo, theory.distribution);
        // Comes before the parameter texts and decides which of the three edits are visible. The
        // texts are then set for all three, hidden ones included.
        ShowTheoryPictures(theory.distribution);
        const double parameters[] = {theory.param1, theory.param2, theory.param3};
        for (int k = 0; k < 3; ++k) SetControlText(kLayerParameterEdit1 + k, NumberText(parameters[k]));
        // Where the first parameter is fixed, the edit shows 0 whatever the element holds, and
        // StoreTheory will read that 0 back.
        if (TheoryPanelFor(theory.distribution).firstFixed) SetControlText(kLayerParameterEdit1, "0");
        // The estimation settings are read through a transfer, which holds them in the form the
        // edits need.
        TheoryDistTransfer transfer;
        theory.ToTransfer(transfer);
        SetControlText(kLayerMaxIterationsEdit, transfer.estimation.maxIterations);
        SetControlText(kLayerConvergenceEdit, transfer.estimation.convergence);
        SetControlValue(kLayerStartValuesCombo, transfer.estimation.userStartValues ? 1 : 0);
        SetControlValue(kLayerAlgorithmCombo, transfer.estimation.bhhh ? 1 : 0);
        // The algorithm is displayed but can't be changed here. StoreTheory does not read this
        // combo and leaves the transfer's bhhh as ToTransfer gave it.
        EnableControl(kLayerAlgorithmCombo, 0);
        // TheoryPanelFor reports an unknown distribution as an error. Left pending, it would block
        // Add and Remove.
        ClearError();
    }
    void StoreTheory(TheoryDistOptions& theory) {
        // Without a selection the element keeps its distribution; otherwise the combo index is the
        // distribution code.
        if (Control(kLayerDistributionCombo).value >= 0)
            theory.distribution = static_cast<uint8_t>(Control(kLayerDistributionCombo).value);
        // An empty edit stores NA. All three parameters are read, also those hidden for the
        // current distribution.
        theory.param1 = TextNumber(ControlText(kLayerParameterEdit1));
        theory.param2 = TextNumber(ControlText(kLayerParameterEdit1 + 1));
        theory.param3 = TextNumber(ControlText(kLayerParameterEdit1 + 2));
        // An error from evaluating a parameter is dropped before the transfer begins, so that it
        // is not taken for one of the transfer's own.
        ClearError();
        TheoryDistTransfer transfer;
        // The transfer is filled after the distribution and parameters were set, so FromTransfer
        // starts from the new values. Settings without a control pass through it unchanged.
        theory.ToTransfer(transfer);
        transfer.estimation.maxIterations = ControlText(kLayerMaxIterationsEdit);
        transfer.estimation.convergence = ControlText(kLayerConvergenceEdit);
        // Index 1 is "User supplied in C() vector". No selection counts as supplied by the
        // program.
        transfer.estimation.userStartValues = Control(kLayerStartValuesCombo).value == 1 ? 1 : 0;
        ClearError();
        theory.FromTransfer(transfer);
        ClearError();
    }
    void ShowTheoryPictures(int distribution) {
        const TheoryPanel panel = TheoryPanelFor(distribution);
        // An unknown distribution yields an empty panel, so the formula is blank and the three
        // parameters are hidden; the error itself is dropped.
        ClearError();
        SetControlText(kLayerFormulaPicture, panel.formula);
        for (int k = 0; k < 3; ++k) {
            // A parameter is in use if the panel has a symbol for it. Chi-square has one symbol,
            // so edit 0 is shown while 1 and 2 are hidden; Weibull has three and shows them all.
            const bool used = k < static_cast<int>(panel.symbols.size());
            SetControlText(kLayerParameterPicture1 + k, used ? panel.symbols[static_cast<size_t>(k)] : "");
            ShowControl(kLayerParameterPicture1 + k, used ? kShowNormal : kShowHide);
            ShowControl(kLayerParameterEdit1 + k, used ? kShowNormal : kShowHide);
        }
        // A fixed first parameter stays visible but can't be edited.
        EnableControl(kLayerParameterEdit1, panel.firstFixed ? 0 : 1);
        // These controls are not in every template that uses this panel, hence the HasControl
        // test.
        for (int id : {kLayerMaxIterationsEdit, kLayerConvergenceEdit, kLayerStartValuesCombo, kLayerAlgorithmCombo})
            if (HasControl(id)) ShowControl(id, panel.estimationShown ? kShowNormal : kShowHide);
    }
    // A change of distribution: leaving Weibull or Gamma empties the first parameter.
    void DistributionChanged(const DialogControl& control, int* previous) {
        if (control.id != kLayerDistributionCombo || control.value < 0) return;
        // The 0 in a fixed first parameter was put there by the dialog, so it must not pass for a
        // user's value. From Weibull (8) to normal (0) the edit is emptied; from Weibull to gamma
        // (9) both are fixed and it stays 0.
        if (TheoryPanelFor(*previous).firstFixed && !TheoryPanelFor(control.value).firstFixed)
            SetControlText(kLayerParameterEdit1, "");
        ClearError();
        ShowTheoryPictures(control.value);
        // Comes after the emptying above. Entering a distribution with a fixed first parameter
        // replaces whatever the user had typed there.
        if (TheoryPanelFor(control.value).firstFixed) SetControlText(kLayerParameterEdit1, "0");
        ClearError();
        *previous = control.value;
    }
    // Fills the combos of the theory panel. Index 1 of the first two stands for user start values
    // and for bhhh, as LoadTheory and StoreTheory expect.
    void FillTheoryCombo() {
        SetControlItems(kLayerStartValuesCombo, {"Ostrel supplied", "User supplied in C() vector"});
        SetControlItems(kLayerAlgorithmCombo, {"Marquardt", "BHHH"});
        std::vector<std::string> names;
        // The names are added in the order of their codes, so the combo index can serve as the
        // distribution and as the index for TheoryPanelFor.
        for (int d = 0; d < kTheoryDistributionCount; ++d) names.push_back(TheoryDistSpecTransfer::DistributionName(d));
        SetControlItems(kLayerDistributionCombo, names);
    }

    // The list to change on OK; not owned, and untouched until then.
    StatGraphLayerList& caller_;
    // The copy that Add, Remove and the panels work on; it is destroyed with the dialog.
    std::unique_ptr<StatGraphLayerList> working_;
    int start_;
    // Index into working_ of the element whose settings are in the panel, or -1 for none. It must
    // change only after the old panel has been stored or its element removed.
    int shown_ = -1;
};

// These id lists say which controls appear together for a kind of element. ShowPanel switches a
// whole list; the load methods then hide the controls that a particular element does not use.
const int kHistogramPanel[] = {kLayerScaleCombo, kLayerBinWidthCombo, kLayerBinWidthEdit, kLayerAnchorEdit, kLayerShiftsEdit,
                               kLayerRightClosedCheck, kLayerHistogramLegend, kLayerHistogramFill};
// The kernel controls without legend and fill, for the scatterplot dialog, where the kernel fit
// has a legend control of its own.
const int kKernelControls[] = {kLayerKernelCombo,    kLayerBandwidthAutoRadio, kLayerBandwidthUserRadio,
                               kLayerBandwidthEdit,  kLayerBinningRadio,       kLayerExactRadio,
                               kLayerGridPointsEdit, kLayerBracketCheck};
// The same controls plus the legend and fill of a kernel density in the distribution dialog.
const int kKernelPanel[] = {kLayerKernelCombo,    kLayerBandwidthAutoRadio, kLayerBandwidthUserRadio,
                            kLayerBandwidthEdit,  kLayerBinningRadio,       kLayerExactRadio,
                            kLayerGridPointsEdit, kLayerBracketCheck,       kLayerKernelLegend,
                            kLayerKernelFill};
// Showing this panel reveals all parameters and estimation controls, so LoadTheory must run after
// ShowPanel to hide those the distribution does not need.
const int kTheoryPanel[] = {kLayerDistributionCombo, kLayerFormulaPicture, kLayerParameterPicture1,
                            kLayerParameterPicture1 + 1, kLayerParameterPicture1 + 2, kLayerParameterEdit1,
                            kLayerParameterEdit1 + 1, kLayerParameterEdit1 + 2, 2520, kLayerTheoryFill,
                            kLayerTheoryLegend, kLayerMaxIterationsEdit, kLayerConvergenceEdit,
                            kLayerStartValuesCombo, kLayerAlgorithmCombo};
// The interval edit and its note are in the list, but ShowIntervalControls hides them again while
// the interval check is off.
const int kEmpiricalPanel[] = {kLayerQuantileMethodCombo, kLayerIntervalCheck, kLayerIntervalEdit, kLayerIntervalNote,
                               kLayerEmpiricalLegend};

// N is deduced from the array, so a control can be added to a panel without a count to keep in
// step.
template <size_t N>
void ShowPanel(TDialog& dialog, const int (&ids)[N], bool show) {
    // The panels are shared by templates that do not hold all their controls.
    for (int id : ids)
        if (dialog.HasControl(id)) dialog.ShowControl(id, show ? kShowNormal : kShowHide);
}

// Customizes the elements of a distribution plot. The kind picks the panel and the class an
// element is cast to: 0 to 3 HistogramOptions, 4 KernelDistOptions, 5 TheoryDistOptions, 6 and
// above EmpiricalDistOptions.
class DistribLayerDialog : public LayerCustomizeDialog {
public:
    DistribLayerDialog(TBaseWindow* owner, DistribLayerList& list)
        : LayerCustomizeDialog(owner, "STAT_distlayer", list, 0) {}

private:
    // The cast rests on the constructor, which accepts a DistribLayerList, and on Clone returning
    // a list of the same class.
    DistribLayerList& List() { return static_cast<DistribLayerList&>(Working()); }

    void FillCombos() override {
        SetControlItems(kLayerScaleCombo, {"Frequency", "Density", "Relative Frequency"});
        // The index is the binWidthRule. Index 5, "User-specified", is the one that LoadShown and
        // Changed test for to show the width edit.
        SetControlItems(kLayerBinWidthCombo, {"Ostrel Default", "Normal (Sigma)", "Normal (IQR)", "Normal (Silverman)",
                                              "Freedman-Diaconis", "User-specified"});
        SetControlItems(kLayerKernelCombo, kKernelNames);
        SetControlItems(kLayerQuantileMethodCombo, kQuantileNames);
        for (int id : {kLayerHistogramLegend, kLayerKernelLegend, kLayerTheoryLegend, kLayerEmpiricalLegend})
            SetControlItems(id, kLegendChoices);
        FillTheoryCombo();
    }

    // Works from coarse to fine: switch the panels, fill in the element's values, then hide single
    // controls. Without an element the kind is -1, all four panels are hidden and the method stops
    // there.
    void LoadShown() override {
        const int kind = ShownKind();
        ShowPanel(*this, kHistogramPanel, kind >= 0 && kind <= 3);
        ShowPanel(*this, kKernelPanel, kind == 4);
        ShowPanel(*this, kTheoryPanel, kind == 5);
        ShowPanel(*this, kEmpiricalPanel, kind >= 6);
        StatGraphLayerOptions* shown = Shown();
        if (!shown) return;
        if (kind <= 3) {
            auto* h = static_cast<HistogramOptions*>(shown);
            // With several elements the first one's scaling holds for all.
            const int scale = Working().Count() > 1 ? static_cast<DistGraphLayerOptions*>(Working().At(0))->GetScaleCode()
                                                    : h->scale;
            SetControlValue(kLayerScaleCombo, scale);
            // With several elements the combo shows the first one's scale and is disabled.
            // StoreShown matches this by writing the scale only for a sole element, so the
            // displayed value is not copied into the others.
            EnableControl(kLayerScaleCombo, Working().Count() > 1 ? 0 : 1);
            SetControlValue(kLayerBinWidthCombo, h->binWidthRule);
            SetControlText(kLayerBinWidthEdit, NumberText(h->userBinWidth));
            SetControlText(kLayerShiftsEdit, std::to_string(h->shifts));
            // An automatic anchor shows as an empty edit.
            SetControlText(kLayerAnchorEdit, h->anchorMode == 1 ? NumberText(h->anchor) : std::string());
            SetControlValue(kLayerRightClosedCheck, h->rightClosed);
            SetControlValue(kLayerHistogramLegend, h->legendLabels);
            SetControlValue(kLayerHistogramFill, h->fill);
            // These three lines must follow ShowPanel, which has just shown the whole histogram
            // panel. The width edit is for rule 5, the shifts for kind 3, and the fill for kinds 1
            // to 3, not the plain histogram.
            ShowControl(kLayerBinWidthEdit, h->binWidthRule == 5 ? kShowNormal : kShowHide);
            ShowControl(kLayerShiftsEdit, kind == 3 ? kShowNormal : kShowHide);
            ShowControl(kLayerHistogramFill, kind >= 1 ? kShowNormal : kShowHide);
        } else if (kind == 4) {
            KernelDistTransfer transfer;
            static_cast<KernelDistOptions*>(shown)->ToTransfer(transfer);
            LoadKernel(transfer.kernel);
            SetControlValue(kLayerKernelLegend, transfer.legend.choice);
            SetControlValue(kLayerKernelFill, transfer.fill);
        } else if (kind == 5) {
            auto* t = static_cast<TheoryDistOptions*>(shown);
            // Remembers the loaded distribution, so that the next change of the combo is compared
            // with this element's and not with that of an element shown earlier.
            distribution_ = t->distribution;
            LoadTheory(*t);
            SetControlValue(kLayerTheoryLegend, t->legendLabels);
            SetControlValue(kLayerTheoryFill, t->fill);
        } else {
            auto* e = static_cast<EmpiricalDistOptions*>(shown);
            SetControlValue(kLayerQuantileMethodCombo, e->quantileMethod);
            SetControlValue(kLayerIntervalCheck, e->confidenceIntervals);
            SetControlText(kLayerIntervalEdit, NumberText(e->ciLevel));
            SetControlValue(kLayerEmpiricalLegend, e->legendLabels);
            ShowIntervalControls();
        }
    }

    void StoreShown() override {
        StatGraphLayerOptions* shown = Shown();
        const int kind = ShownKind();
        if (!shown) return;
        if (kind <= 3) {
            auto* h = static_cast<HistogramOptions*>(shown);
            // Written only when the combo was enabled, that is for a sole element.
            if (Working().Count() == 1 && Control(kLayerScaleCombo).value >= 0)
                h->scale = static_cast<uint8_t>(Control(kLayerScaleCombo).value);
            if (Control(kLayerBinWidthCombo).value >= 0) h->binWidthRule = static_cast<uint8_t>(Control(kLayerBinWidthCombo).value);
            // Stored whatever the rule, so a typed width survives a switch to an automatic rule.
            // An empty edit stores NA.
            h->userBinWidth = TextNumber(ControlText(kLayerBinWidthEdit));
            const double anchor = TextNumber(ControlText(kLayerAnchorEdit));
            if (!IsMissing(anchor)) {
                h->anchorMode = 1;
                h->anchor = anchor;
            }
            // The average shifted histogram's evaluations; a text that is no
            // count in 1 to 255 keeps the old one.
            const double shifts = TextNumber(ControlText(kLayerShiftsEdit));
            // The bounds are tested before the cast, so a value outside uint8_t can't wrap. 5.7 is
            // cut to 5, while 0, 300 or an empty edit leave the old count.
            if (kind == 3 && !IsMissing(shifts) && shifts >= 1 && shifts <= 255) h->shifts = static_cast<uint8_t>(shifts);
            h->rightClosed = static_cast<uint8_t>(Control(kLayerRightClosedCheck).value);
            h->fill = static_cast<uint8_t>(Control(kLayerHistogramFill).value);
            h->legendLabels = static_cast<uint8_t>(Legend(kLayerHistogramLegend));
        } else if (kind == 4) {
            auto* k = static_cast<KernelDistOptions*>(shown);
            KernelDistTransfer transfer;
            // The transfer starts from the element's present settings, and the controls then
            // overwrite those the panel shows.
            k->ToTransfer(transfer);
            StoreKernel(transfer.kernel);
            transfer.fill = Control(kLayerKernelFill).value;
            transfer.legend.choice = Legend(kLayerKernelLegend);
            // An error left by reading the controls is dropped so that FromTransfer begins without
            // one.
            ClearError();
            k->FromTransfer(transfer);
        } else if (kind == 5) {
            auto* t = static_cast<TheoryDistOptions*>(shown);
            StoreTheory(*t);
            t->fill = static_cast<uint8_t>(Control(kLayerTheoryFill).value);
            t->legendLabels = static_cast<uint8_t>(Legend(kLayerTheoryLegend));
        } else {
            auto* e = static_cast<EmpiricalDistOptions*>(shown);
            if (Control(kLayerQuantileMethodCombo).value >= 0)
                e->quantileMethod = static_cast<uint8_t>(Control(kLayerQuantileMethodCombo).value);
            e->confidenceIntervals = static_cast<uint8_t>(Control(kLayerIntervalCheck).value);
            const double level = TextNumber(ControlText(kLayerIntervalEdit));
            // An empty confidence level keeps the former one.
            if (!IsMissing(level)) e->ciLevel = level;
            e->legendLabels = static_cast<uint8_t>(Legend(kLayerEmpiricalLegend));
        }
        // The evaluated edits may have left an error, which would otherwise make the next click on
        // Add or Remove do nothing.
        ClearError();
    }

    // The nested dialog adds to the working copy, so cancelling the customize dialog also undoes
    // the addition. The index stays -1 if the nested dialog is cancelled or the list refuses.
    int AddElement() override {
        int index = -1;
        RunDistribAddElementDialog(nullptr, List(), &index, "Add");
        return index;
    }
    // An empirical element that stands alone admits no second element.
    bool AddEnabled() const override { return !working_->IsSoleEmpirical(); }

    // Each helper checks the control's id itself, so a change can be offered to all of them in
    // turn.
    void Changed(const DialogControl& control) override {
        if (control.id == kLayerBinWidthCombo)
            ShowControl(kLayerBinWidthEdit, control.value == 5 && ShownKind() <= 3 ? kShowNormal : kShowHide);
        if (control.id == kLayerIntervalCheck) ShowIntervalControls();
        KernelChanged(control);
        DistributionChanged(control, &distribution_);
    }

    // Used on loading and when the check is clicked. The test of the kind keeps the edit and the
    // note hidden while another panel is shown.
    void ShowIntervalControls() {
        const bool shown = ShownKind() >= 6 && Control(kLayerIntervalCheck).value != 0;
        ShowControl(kLayerIntervalEdit, shown ? kShowNormal : kShowHide);
        ShowControl(kLayerIntervalNote, shown ? kShowNormal : kShowHide);
    }

    // The distribution last loaded or chosen, which DistributionChanged compares with the new one
    // and then updates.
    int distribution_ = 0;
};

// Customizes a quantile plot's elements: kind 0 compares with a theoretical distribution and uses
// the theory panel, kind 1 is the empirical kind with a method, a regression line and a legend.
class QQPlotLayerDialog : public LayerCustomizeDialog {
public:
    QQPlotLayerDialog(TBaseWindow* owner, QuantileLayerList& list, int seriesCount)
        : LayerCustomizeDialog(owner, "STAT_qqlayer", list, 0), seriesCount_(seriesCount) {}

private:
    void FillCombos() override {
        // Both method combos use the same names because both are stored in the same field,
        // quantileMethod; which one is read depends on the kind.
        SetControlItems(kLayerTheoryMethodCombo, kQuantileNames);
        SetControlItems(kLayerQuantileMethodCombo, kQuantileNames);
        SetControlItems(kLayerTheoryLegend, kLegendChoices);
        SetControlItems(kLayerEmpiricalLegend, kLegendChoices);
        FillTheoryCombo();
    }
    bool ShortNames() const override { return true; }

    void LoadShown() override {
        const int kind = ShownKind();
        ShowPanel(*this, kTheoryPanel, kind == 0);
        // Method and line check belong to this dialog and not to the shared theory panel, so they
        // are switched separately.
        ShowIds({kLayerTheoryMethodCombo, kLayerFitLineCheck}, kind == 0);
        ShowIds({kLayerQuantileMethodCombo, kLayerRegressionLineCheck, kLayerEmpiricalLegend}, kind == 1);
        // Casting a null pointer gives null, so the test after the cast is enough. By then the
        // panels are already hidden for an empty list.
        auto* shown = static_cast<QQGraphLayerOptions*>(Shown());
        if (!shown) return;
        if (kind == 0) {
            auto* t = static_cast<QuantileTheoryOptions*>(shown);
            // Set before the panel is loaded, as in the distribution dialog, to give
            // DistributionChanged its starting point.
            distribution_ = t->referenceDist.distribution;
            LoadTheory(t->referenceDist);
            SetControlValue(kLayerTheoryMethodCombo, t->quantileMethod);
            SetControlValue(kLayerFitLineCheck, t->showLine);
            SetControlValue(kLayerTheoryLegend, t->legendLabels);
        } else {
            SetControlValue(kLayerQuantileMethodCombo, shown->quantileMethod);
            SetControlValue(kLayerRegressionLineCheck, shown->showLine);
            SetControlValue(kLayerEmpiricalLegend, shown->legendLabels);
        }
    }

    void StoreShown() override {
        auto* shown = static_cast<QQGraphLayerOptions*>(Shown());
        if (!shown) return;
        const bool theory = ShownKind() == 0;
        if (theory) StoreTheory(static_cast<QuantileTheoryOptions*>(shown)->referenceDist);
        // Both kinds share the three fields below and differ in the controls that hold them, so
        // the kind selects the control id. A combo without a selection leaves the old method.
        const int method = Control(theory ? kLayerTheoryMethodCombo : kLayerQuantileMethodCombo).value;
        if (method >= 0) shown->quantileMethod = static_cast<uint8_t>(method);
        shown->showLine = static_cast<uint8_t>(Control(theory ? kLayerFitLineCheck : kLayerRegressionLineCheck).value);
        shown->legendLabels = static_cast<uint8_t>(Legend(theory ? kLayerTheoryLegend : kLayerEmpiricalLegend));
    }

    // A new element of the shown one's kind, with its defaults.
    int AddElement() override {
        auto& list = static_cast<QuantileLayerList&>(Working());
        // An empty list has no kind to follow and gets a theoretical element, kind 0.
        const int kind = ShownKind() < 0 ? 0 : ShownKind();
        if (!list.AddElement(kind, nullptr, 0)) return -1;
        // The new element is taken to be the last one, and the base class then shows it.
        return list.Count() - 1;
    }
    // Adding is off for a list whose single kind is 1, the empirical one.
    bool AddEnabled() const override { return working_->GetSingleKind() != 1; }
    void Changed(const DialogControl& control) override { DistributionChanged(control, &distribution_); }

    int seriesCount_;
    int distribution_ = 0;
};

// The five Y and six X radios have consecutive ids, as SetRadio and RadioIndex need. A new
// transformation means changing this list and the counts 5 and 6 where the groups are read and
// set.
const int kRegressionPanel[] = {kLayerYTransformRadio,     kLayerYTransformRadio + 1, kLayerYTransformRadio + 2,
                                kLayerYTransformRadio + 3, kLayerYTransformRadio + 4, kLayerXTransformRadio,
                                kLayerXTransformRadio + 1, kLayerXTransformRadio + 2, kLayerXTransformRadio + 3,
                                kLayerXTransformRadio + 4, kLayerXTransformRadio + 5, kLayerYPowerEdit,
                                kLayerYBoxCoxEdit,         kLayerXPowerEdit,          kLayerXBoxCoxEdit,
                                kLayerXDegreeEdit,         kLayerRobustCheck,         kLayerRobustEdit};
const int kNeighbourPanel[] = {kLayerNeighbourDegreeEdit,  kLayerNeighbourBandwidthEdit, kLayerNeighbourBracketCheck,
                               kLayerSymmetricCheck,       kLayerLocalWeightingCheck,    kLayerNeighbourRobustCheck,
                               kLayerNeighbourRobustEdit,  kLayerEvalPointsEdit,         kLayerFullSampleRadio,
                               kLayerSubsampleRadio};
const int kEllipsePanel[] = {kLayerEllipseLevelsEdit, kLayerEllipseFRadio, kLayerEllipseChiSquareRadio};

// Customizes the fits of a scatterplot: kind 0 regression, 1 kernel fit, 2 nearest neighbour fit,
// 3 orthogonal regression, 4 ellipse. Unlike the other dialogs it can open on a chosen element and
// can end with an empty list.
class ScatplotLayerDialog : public LayerCustomizeDialog {
public:
    ScatplotLayerDialog(TBaseWindow* owner, ScatplotLayerList& list, int start)
        : LayerCustomizeDialog(owner, "STAT_scatlayer", list, start) {}

private:
    // Indexed by kind, so the order must be that of the kinds. Kind 3 has no panel besides its
    // legend.
    static constexpr int kLegendIds[] = {kLayerRegressionLegend, kLayerKernelFitLegend, kLayerNeighbourLegend,
                                         kLayerOrthogonalLegend, kLayerEllipseLegend};

    void FillCombos() override {
        for (int id : kLegendIds) SetControlItems(id, kLegendChoices);
        SetControlItems(kLayerKernelCombo, kKernelNames);
        SetControlItems(kLayerKernelMethodCombo, {"Nadaraya-Watson", "Linear", "Polynomial"});
    }

    void LoadShown() override {
        const int kind = ShownKind();
        for (int k = 0; k < 5; ++k) ShowControl(kLegendIds[k], k == kind ? kShowNormal : kShowHide);
        ShowPanel(*this, kRegressionPanel, kind == 0);
        ShowPanel(*this, kKernelControls, kind == 1);
        // Shows the degree edit for the moment; the kernel branch hides it again unless the method
        // is 2, "Polynomial".
        ShowIds({kLayerKernelMethodCombo, kLayerKernelDegreeEdit}, kind == 1);
        ShowPanel(*this, kNeighbourPanel, kind == 2);
        ShowPanel(*this, kEllipsePanel, kind == 4);
        StatGraphLayerOptions* shown = Shown();
        if (!shown) return;
        // Must stay behind the null test, since kind -1 would index before the array. For kinds 3
        // and 4 this is the whole handling of the legend; the other kinds set it again from their
        // transfer.
        SetControlValue(kLegendIds[kind], shown->legendLabels);
        if (kind == 0) {
            GlobalRegTransfer transfer;
            static_cast<GlobalRegOptions*>(shown)->ToTransfer(transfer);
            SetRadio(kLayerYTransformRadio, 5, transfer.y.kind);
            SetRadio(kLayerXTransformRadio, 6, transfer.x.kind);
            SetControlText(kLayerYPowerEdit, transfer.y.power);
            SetControlText(kLayerYBoxCoxEdit, transfer.y.boxCox);
            SetControlText(kLayerXPowerEdit, transfer.x.power);
            SetControlText(kLayerXBoxCoxEdit, transfer.x.boxCox);
            SetControlText(kLayerXDegreeEdit, transfer.x.degree);
            SetControlValue(kLayerRobustCheck, transfer.robustness ? 1 : 0);
            SetControlText(kLayerRobustEdit, transfer.robustIterations);
            SetControlValue(kLayerRegressionLegend, transfer.legend.choice);
            // Reads the radios and the robust check, so it has to come after they are set.
            EnableTransformEdits();
        } else if (kind == 1) {
            KernelRegTransfer transfer;
            static_cast<KernelRegOptions*>(shown)->ToTransfer(transfer);
            SetControlValue(kLayerKernelMethodCombo, transfer.method);
            SetControlText(kLayerKernelDegreeEdit, transfer.degree);
            ShowControl(kLayerKernelDegreeEdit, transfer.method == 2 ? kShowNormal : kShowHide);
            LoadKernel(transfer.kernel);
            SetControlValue(kLayerKernelFitLegend, transfer.legend.choice);
        } else if (kind == 2) {
            LocalRegTransfer transfer;
            static_cast<LocalRegOptions*>(shown)->ToTransfer(transfer);
            SetControlText(kLayerNeighbourDegreeEdit, transfer.degree);
            SetControlText(kLayerNeighbourBandwidthEdit, transfer.bandwidth);
            SetControlValue(kLayerNeighbourBracketCheck, transfer.bracketed ? 1 : 0);
            SetControlValue(kLayerSymmetricCheck, transfer.symmetric ? 1 : 0);
            SetControlValue(kLayerLocalWeightingCheck, transfer.localWeighting ? 1 : 0);
            SetControlValue(kLayerNeighbourRobustCheck, transfer.robustness ? 1 : 0);
            SetControlText(kLayerNeighbourRobustEdit, transfer.robustIterations);
            SetRadio(kLayerFullSampleRadio, 2, transfer.subsampling ? 1 : 0);
            SetControlText(kLayerEvalPointsEdit, transfer.evalPoints);
            SetControlValue(kLayerNeighbourLegend, transfer.legend.choice);
            // Likewise depends on the sample radios and the robust check just loaded.
            EnableNeighbourControls();
        } else if (kind == 4) {
            auto* ellipse = static_cast<ScatCellipseOptions*>(shown);
            std::string levels;
            // The levels are joined by single blanks, with none before the first: two levels give
            // two numbers with one blank between them. StoreShown reads the text back with
            // ReadPlainNumbers.
            for (double size : ellipse->sizes) levels += (levels.empty() ? "" : " ") + FormatOptionNumber(size);
            SetControlText(kLayerEllipseLevelsEdit, levels);
            SetRadio(kLayerEllipseFRadio, 2, ellipse->chiSquare ? 1 : 0);
        }
        ClearError();
    }

    void StoreShown() override {
        StatGraphLayerOptions* shown = Shown();
        if (!shown) return;
        const int kind = ShownKind();
        // Read after the null test for the same reason as in LoadShown: the kind must be a valid
        // index.
        const int legend = Legend(kLegendIds[kind]);
        if (kind == 0) {
            auto* regression = static_cast<GlobalRegOptions*>(shown);
            GlobalRegTransfer transfer;
            // Taking the present settings first keeps those that the panel does not show; the
            // controls replace the rest.
            regression->ToTransfer(transfer);
            transfer.y.kind = RadioIndex(kLayerYTransformRadio, 5);
            transfer.x.kind = RadioIndex(kLayerXTransformRadio, 6);
            // The parameters of all transformations are stored, not just the chosen one's, so a
            // disabled edit keeps its text when the element is shown again.
            transfer.y.power = ControlText(kLayerYPowerEdit);
            transfer.y.boxCox = ControlText(kLayerYBoxCoxEdit);
            transfer.x.power = ControlText(kLayerXPowerEdit);
            transfer.x.boxCox = ControlText(kLayerXBoxCoxEdit);
            transfer.x.degree = ControlText(kLayerXDegreeEdit);
            transfer.robustness = Control(kLayerRobustCheck).value;
            transfer.robustIterations = ControlText(kLayerRobustEdit);
            transfer.legend.choice = legend;
            ClearError();
            regression->FromTransfer(transfer);
        } else if (kind == 1) {
            auto* fit = static_cast<KernelRegOptions*>(shown);
            KernelRegTransfer transfer;
            fit->ToTransfer(transfer);
            // Without a selection the method stays as the transfer brought it.
            if (Control(kLayerKernelMethodCombo).value >= 0) transfer.method = Control(kLayerKernelMethodCombo).value;
            transfer.degree = ControlText(kLayerKernelDegreeEdit);
            StoreKernel(transfer.kernel);
            transfer.legend.choice = legend;
            ClearError();
            fit->FromTransfer(transfer);
        } else if (kind == 2) {
            auto* fit = static_cast<LocalRegOptions*>(shown);
            LocalRegTransfer transfer;
            fit->ToTransfer(transfer);
            transfer.degree = ControlText(kLayerNeighbourDegreeEdit);
            transfer.bandwidth = ControlText(kLayerNeighbourBandwidthEdit);
            transfer.bracketed = Control(kLayerNeighbourBracketCheck).value;
            transfer.symmetric = Control(kLayerSymmetricCheck).value;
            transfer.localWeighting = Control(kLayerLocalWeightingCheck).value;
            transfer.robustness = Control(kLayerNeighbourRobustCheck).value;
            transfer.robustIterations = ControlText(kLayerNeighbourRobustEdit);
            transfer.subsampling = RadioIndex(kLayerFullSampleRadio, 2);
            transfer.evalPoints = ControlText(kLayerEvalPointsEdit);
            transfer.legend.choice = legend;
            ClearError();
            fit->FromTransfer(transfer);
        } else {
            // An orthogonal regression keeps only its legend label.
            shown->legendLabels = static_cast<uint8_t>(legend);
        }
        // An ellipse has already had its legend stored in the else branch above, which it shares
        // with the orthogonal regression; here its own settings follow.
        if (kind == 4) {
            auto* ellipse = static_cast<ScatCellipseOptions*>(shown);
            std::vector<double> sizes;
            // Text that can't be read as numbers, or holds none, leaves the former levels, so an
            // empty edit does not empty the ellipse.
            if (ReadPlainNumbers(ControlText(kLayerEllipseLevelsEdit), &sizes) && !sizes.empty()) ellipse->sizes = sizes;
            ellipse->chiSquare = static_cast<uint8_t>(RadioIndex(kLayerEllipseFRadio, 2));
        }
        ClearError();
    }

    void Changed(const DialogControl& control) override {
        // RadioClicked also clears the other buttons, so it must run before the edits are enabled
        // by the new choice. Stopping at the first match is harmless because an id lies in just
        // one of the groups.
        if (RadioClicked(control, kLayerYTransformRadio, 5) || RadioClicked(control, kLayerXTransformRadio, 6) ||
            control.id == kLayerRobustCheck)
            EnableTransformEdits();
        if (RadioClicked(control, kLayerFullSampleRadio, 2) || control.id == kLayerNeighbourRobustCheck)
            EnableNeighbourControls();
        // Index 2 is the polynomial method, the one with a degree. The test of the kind keeps the
        // edit hidden while another panel is shown.
        if (control.id == kLayerKernelMethodCombo)
            ShowControl(kLayerKernelDegreeEdit, control.value == 2 && ShownKind() == 1 ? kShowNormal : kShowHide);
        RadioClicked(control, kLayerEllipseFRadio, 2);
        KernelChanged(control);
    }

    // Each parameter edit only for its transformation.
    void EnableTransformEdits() {
        // The offsets are those that LoadShown sets: 3 is the power and 4 the Box-Cox
        // transformation on either axis, 5 the polynomial degree on X. With y at 4 the Y Box-Cox
        // edit is enabled and the Y power edit disabled.
        const int y = RadioIndex(kLayerYTransformRadio, 5);
        const int x = RadioIndex(kLayerXTransformRadio, 6);
        EnableControl(kLayerYPowerEdit, y == 3 ? 1 : 0);
        EnableControl(kLayerYBoxCoxEdit, y == 4 ? 1 : 0);
        EnableControl(kLayerXPowerEdit, x == 3 ? 1 : 0);
        EnableControl(kLayerXBoxCoxEdit, x == 4 ? 1 : 0);
        EnableControl(kLayerXDegreeEdit, x == 5 ? 1 : 0);
        EnableControl(kLayerRobustEdit, Control(kLayerRobustCheck).value ? 1 : 0);
    }
    void EnableNeighbourControls() {
        EnableControl(kLayerNeighbourRobustEdit, Control(kLayerNeighbourRobustCheck).value ? 1 : 0);
        // Evaluation points matter for subsampling, offset 1 of the pair. The edit is hidden
        // rather than disabled, so the kind is tested too.
        ShowControl(kLayerEvalPointsEdit, ShownKind() == 2 && RadioIndex(kLayerFullSampleRadio, 2) == 1 ? kShowNormal : kShowHide);
    }

    // Adds to the working copy through the nested dialog and returns the new index, or -1 when
    // nothing was added.
    int AddElement() override {
        int index = -1;
        RunScatplotAddElementDialog(nullptr, static_cast<ScatplotLayerList&>(Working()), &index);
        return index;
    }
    bool AddEnabled() const override { return true; }
    // The fits may all go.
    bool RemoveEnabled() const override { return shown_ >= 0; }
};

// "CDF options": five radios for the quantile definitions 0 to 4.
class QuantOptionsDialog : public TDialog {
public:
    // The pointer is read when the dialog opens and written on OK, so the caller's variable must
    // live until the dialog has closed.
    QuantOptionsDialog(TBaseWindow* owner, int* definition) : TDialog(owner, "STAT_QuantOptions"), definition_(definition) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // A definition outside 0 to 4 opens with the first radio set; the caller's value is not
        // corrected until OK.
        const int chosen = *definition_ >= 0 && *definition_ < 5 ? *definition_ : 0;
        for (int k = 0; k < 5; ++k) SetControlValue(kQuantRankitRadio + k, k == chosen ? 1 : 0);
        return result;
    }
    void OnControlChanged(const DialogControl& control) override {
        // Ignores other controls and buttons that are being cleared, and so reacts just to a
        // button that was set.
        if (control.id < kQuantRankitRadio || control.id >= kQuantRankitRadio + 5 || control.value != 1) return;
        for (int k = 0; k < 5; ++k)
            if (kQuantRankitRadio + k != control.id) SetControlValue(kQuantRankitRadio + k, 0);
    }
    void OnOK() override {
        // With no radio set the caller's definition stays as it is.
        for (int k = 0; k < 5; ++k)
            if (Control(kQuantRankitRadio + k).value) *definition_ = k;
        TDialog::OnOK();
    }

private:
    int* definition_;
};

// The add-element dialogs: a combo of kinds; OK adds one of the chosen kind.
class AddElementDialog : public TDialog {
public:
    AddElementDialog(TBaseWindow* owner, const char* name, StatGraphLayerList& list, const std::vector<std::string>& kinds,
                     int* index, std::string caption)
        : TDialog(owner, name), list_(list), kinds_(kinds), index_(index), caption_(std::move(caption)) {}

    int OnInitDialog() override {
        // An empty caption leaves the title alone.
        if (!caption_.empty()) SetCaption(caption_);
        SetControlItems(kAddElementCombo, kinds_);
        SetControlValue(kAddElementCombo, 0);
        return TDialog::OnInitDialog();
    }
    void OnOK() override {
        // No selection counts as the first kind, which is also the one preselected on opening.
        const int kind = Control(kAddElementCombo).value < 0 ? 0 : Control(kAddElementCombo).value;
        // The count is taken first so that success needs both a true result and a longer list.
        // Going from 2 to 3 elements gives index 2; if the count stays at 2 the index is -1.
        const int before = list_.Count();
        // A refused addition gives no index: the caller's shown element stays.
        *index_ = list_.AddDefaultElement(kind, 0) && list_.Count() > before ? list_.Count() - 1 : -1;
        TDialog::OnOK();
    }
    void OnCancel() override {
        *index_ = -1;
        TDialog::OnCancel();
    }

private:
    StatGraphLayerList& list_;
    std::vector<std::string> kinds_;
    int* index_;
    std::string caption_;
};

// After a layer dialog the status bar loses what the dialog's checks wrote.
int Finish(int code) {
    // Runs after the dialog has closed, since the argument is evaluated before the call; the
    // dialog's result code passes through unchanged.
    ClearStatusText();
    return code;
}

}  // namespace

// Describes the theory panel of a distribution: the formula picture, the symbols of its
// parameters, whether the first parameter is fixed and whether the estimation controls appear. The
// number of symbols also decides how many parameter edits are shown.
TheoryPanel TheoryPanelFor(int distribution) {
    // The row is the distribution code, so a new distribution must take the same place here as in
    // the names of the distribution combo. Rows 8 and 9, Weibull and gamma, are the two with a
    // fixed first parameter.
    static const TheoryPanel kPanels[] = {
        {"EDF_DNORM", {"EDF_MU", "EDF_SIGMA"}, false, false},
        {"EDF_DEXPONENTIAL", {"EDF_A", "EDF_MU"}, false, false},
        {"EDF_DLOGISTIC", {"EDF_MU", "EDF_S"}, false, true},
        {"EDF_DUNIFORM", {"EDF_A", "EDF_B"}, false, false},
        {"EDF_DEXTRMAX", {"EDF_M", "EDF_S"}, false, true},
        {"EDF_DEXTRMIN", {"EDF_M", "EDF_S"}, false, true},
        {"EDF_DCHISQ", {"EDF_ETA"}, false, true},
        {"EDF_DPARETO", {"EDF_K", "EDF_A"}, false, false},
        {"EDF_DWEIBULL", {"EDF_M", "EDF_S", "EDF_A"}, true, true},
        {"EDF_DGAMMA", {"EDF_M", "EDF_S", "EDF_R"}, true, true},
        {"EDF_DSHIFTEDT", {"EDF_MU", "EDF_SIGMA", "EDF_ETA"}, false, true},
    };
    // The upper bound comes from the table itself, so it follows when rows are added. A code
    // outside it sets an error and returns a panel without symbols; the dialogs clear that error
    // and go on.
    if (distribution < 0 || distribution >= static_cast<int>(std::size(kPanels))) {
        SetErrorWithChars(kErrorInternal, "", "no such distribution in the distribution panel");
        return TheoryPanel{};
    }
    return kPanels[distribution];
}

int RunDistribLayerDialog(TBaseWindow* owner, DistribLayerList& list, int) {
    // The list changes only if the dialog ends with OK. The dialog object is handed to
    // RunModalDialog and not used here afterwards.
    return Finish(RunModalDialog(new DistribLayerDialog(owner, list), 1));
}

int RunQQPlotLayerDialog(TBaseWindow* owner, QuantileLayerList& list, int seriesCount, int) {
    return Finish(RunModalDialog(new QQPlotLayerDialog(owner, list, seriesCount), 1));
}

// The start index may lie outside the list; the dialog then opens on the first element.
int RunScatplotLayerDialog(TBaseWindow* owner, ScatplotLayerList& list, int start) {
    return Finish(RunModalDialog(new ScatplotLayerDialog(owner, list, start), 1));
}

int RunQuantOptionsDialog(TBaseWindow* owner, int* definition) {
    // Returns the code directly, without Finish, so the status text is left alone.
    return RunModalDialog(new QuantOptionsDialog(owner, definition), 1);
}

int RunDistribAddElementDialog(TBaseWindow* owner, DistribLayerList& list, int* index, const std::string& caption) {
    *index = -1;
    // The index was set to -1 beforehand, so the caller reads "nothing added" unless OK stores a
    // new one. The element goes directly into the list passed in.
    return RunModalDialog(new AddElementDialog(owner, "STAT_scatelemnew", list, kDistributionElements, index, caption), 1);
}

int RunScatplotAddElementDialog(TBaseWindow* owner, ScatplotLayerList& list, int* index) {
    *index = -1;
    // Works like the distribution version but offers the fits and passes no caption.
    return RunModalDialog(new AddElementDialog(owner, "STAT_distelemnew", list, kFitElements, index, ""), 1);
}
