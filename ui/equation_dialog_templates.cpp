// The dialog templates of the equation estimation sheet's pages.
#include "ui/equation_dialog.h"

#include "ui/dialog_template.h"
#include "ui/equation_dialog_items.h"

using namespace eq_dialog;

namespace {

// Builds and registers the layouts of the estimation sheet's pages, the specification pages and
// the least-squares options page. AddSpecificationTemplate draws the frame those specification
// pages share and calls a function for the method's own controls, whose returned height pushes the
// settings box down and sets the page height. All positions are fixed numbers, so a control added
// to a method's block must be matched by a larger returned height. The id 0xFFFF is shared by
// frames and texts that need no id of their own; labels with a named id can be addressed singly.
void AddControl(DialogTemplate& t, int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
    t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
}

// A specification page: the specification edit, the method list and the
// sample, with the method's own controls (placed from y down, returning
// the height they take) between the specification and the settings.
template <class Extras>
void AddSpecificationTemplate(const char* name, Extras extras) {
    DialogTemplate t;
    t.name = name;
    t.caption = "Specification";
    t.clientWidth = 420;
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Equation specification", 8, 6, 404, 130);
    AddControl(t, 0xFFFF, ControlKind::kStatic,
               "Dependent variable followed by list of regressors including ARMA and PDL terms, OR an explicit "
               "equation like Y=c(1)+c(2)*X.",
               16, 20, 388, 28);
    AddControl(t, kEqSpecificationEdit, ControlKind::kEdit, "", 16, 50, 388, 78);
    // The specification box ends at 136, so the method's controls start at 142 after a gap of 6.
    // Least squares adds 0 and its settings box stays at 142; two-stage least squares adds 82,
    // which moves the box to 224.
    const int y = 142 + extras(t, 142);
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Estimation settings", 8, y, 404, 96);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Method:", 16, y + 18, 60, 14);
    // The template only places the empty list; its entries depend on the equation and the kind of
    // page and are no part of the layout.
    AddControl(t, kEqMethodList, ControlKind::kComboBox, "", 80, y + 14, 324, 20);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Sample:", 16, y + 46, 60, 14);
    AddControl(t, kEqSampleEdit, ControlKind::kEdit, "", 80, y + 42, 324, 40);
    // The settings box is 96 high, so 104 leaves a margin of 8 below it: the page is 246 high for
    // least squares and 456 for GMM.
    t.clientHeight = y + 104;
    RegisterDialogTemplate(t);
}

int AddInstruments(DialogTemplate& t, int y) {
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Instrument list", 8, y, 404, 14);
    AddControl(t, kEqInstrumentEdit, ControlKind::kEdit, "", 8, y + 16, 404, 40);
    AddControl(t, kEqIncludeLaggedCheck, ControlKind::kCheckBox, "Include lagged regressors for linear equations", 8,
               y + 60, 404, 16);
    // The check box ends 76 below y; the remaining 6 separate it from whatever follows.
    return 82;
}

int AddDistributions(DialogTemplate& t, int y, int coarse) {
    // The labels come from the table row that also holds the fine codes, so button and code stay
    // in step by position. Reordering the labels alone would make a button choose another
    // distribution.
    const DistributionRow& row = DistributionsOf(coarse);
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Distribution", 8, y, 404, 40);
    AddControl(t, kEqFirstDistributionRadio, ControlKind::kRadioButton, row.labels[0], 16, y + 16, 120, 16);
    AddControl(t, kEqSecondDistributionRadio, ControlKind::kRadioButton, row.labels[1], 140, y + 16, 120, 16);
    AddControl(t, kEqThirdDistributionRadio, ControlKind::kRadioButton, row.labels[2], 264, y + 16, 140, 16);
    // The box takes 40 and the other 8 are the gap below it.
    return 48;
}

void AddTemplates() {
    // With no controls of its own the page takes no extra height, so the settings follow the
    // specification directly.
    AddSpecificationTemplate("EQ_SPEC_LS", [](DialogTemplate&, int) { return 0; });
    AddSpecificationTemplate("EQ_SPEC_TSLS", AddInstruments);
    AddSpecificationTemplate("EQ_SPEC_GMM", [](DialogTemplate& t, int y) {
        // From here y is the top of the weighting box, below the instruments, and the offsets that
        // follow count from there.
        y += AddInstruments(t, y);
        AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Weighting matrix", 8, y, 404, 120);
        AddControl(t, kEqGmmCrossSectionRadio, ControlKind::kRadioButton, "Cross section (White Cov.)", 16, y + 16,
                   190, 16);
        AddControl(t, kEqGmmTimeSeriesRadio, ControlKind::kRadioButton, "Time series (HAC)", 16, y + 34, 190, 16);
        AddControl(t, kEqGmmPrewhitenCheck, ControlKind::kCheckBox, "Prewhitening", 16, y + 52, 190, 16);
        // The kernel and bandwidth labels have ids of their own, unlike plain texts, so that they
        // can be enabled and disabled together with the choices they describe.
        AddControl(t, kEqGmmKernelLabel, ControlKind::kStatic, "Kernel Options:", 16, y + 72, 120, 14);
        AddControl(t, kEqGmmBartlettRadio, ControlKind::kRadioButton, "Bartlett", 16, y + 88, 90, 16);
        AddControl(t, kEqGmmQuadraticRadio, ControlKind::kRadioButton, "Quadratic", 110, y + 88, 90, 16);
        AddControl(t, kEqGmmBandwidthLabel, ControlKind::kStatic, "Bandwidth Selection:", 214, y + 16, 190, 14);
        AddControl(t, kEqGmmFixedRadio, ControlKind::kRadioButton, "Fixed", 214, y + 34, 80, 16);
        AddControl(t, kEqGmmAndrewsRadio, ControlKind::kRadioButton, "Andrews", 214, y + 52, 90, 16);
        AddControl(t, kEqGmmVariableNeweyWestRadio, ControlKind::kRadioButton, "Variable - Newey West", 214, y + 70,
                   190, 16);
        AddControl(t, kEqGmmBandwidthTextLabel, ControlKind::kStatic, "Bandwidth:", 300, y + 36, 60, 14);
        AddControl(t, kEqGmmBandwidthEdit, ControlKind::kEdit, "", 362, y + 32, 40, 18);
        AddControl(t, kEqGmmBandwidthUnitLabel, ControlKind::kStatic, "(NW: Newey-West fixed)", 300, y + 88, 104,
                   14);
        // The height counts from the y passed in: 82 for the instruments plus 120 for the box and
        // a gap of 8, 210 in all. The 82 repeats what AddInstruments returns, so change both
        // together.
        return 82 + 128;
    });
    // The wrapper supplies the method code, since the shared layout passes only the template and
    // y. The code must be one that DistributionsOf knows, or the page shows the binary labels.
    AddSpecificationTemplate("EQ_SPEC_Binary", [](DialogTemplate& t, int y) { return AddDistributions(t, y, 15); });
    AddSpecificationTemplate("EQ_SPEC_Ordered", [](DialogTemplate& t, int y) { return AddDistributions(t, y, 13); });
    AddSpecificationTemplate("EQ_SPEC_Tobit", [](DialogTemplate& t, int y) {
        y += AddDistributions(t, y, 12);
        AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Dependent variable censoring points", 8, y, 404, 90);
        AddControl(t, 0xFFFF, ControlKind::kStatic, "Left:", 16, y + 18, 40, 14);
        AddControl(t, kEqLeftCensoringEdit, ControlKind::kEdit, "", 60, y + 14, 140, 18);
        AddControl(t, 0xFFFF, ControlKind::kStatic, "Right:", 210, y + 18, 40, 14);
        AddControl(t, kEqRightCensoringEdit, ControlKind::kEdit, "", 254, y + 14, 150, 18);
        AddControl(t, kEqActualCensoringRadio, ControlKind::kRadioButton, "Actual censoring &value", 16, y + 40, 190,
                   16);
        AddControl(t, kEqIndicatorCensoringRadio, ControlKind::kRadioButton, "Zero/one indicator of censoring", 210,
                   y + 40, 194, 16);
        AddControl(t, kEqTruncatedCheck, ControlKind::kCheckBox, "Truncated sample", 16, y + 64, 190, 16);
        // 48 repeats the height returned by AddDistributions; 98 is the censoring box of 90 with a
        // gap of 8.
        return 48 + 98;
    });
    AddSpecificationTemplate("EQ_SPEC_Count", [](DialogTemplate& t, int y) {
        AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Options", 8, y, 404, 110);
        // The buttons do not stand in the order of their ids: 658 is second and 657 last. Code
        // that walks the id range therefore does not follow the order on the screen.
        AddControl(t, kEqPoissonRadio, ControlKind::kRadioButton, "&Poisson (ML and QML)", 16, y + 16, 190, 16);
        AddControl(t, kEqNegativeBinomialRadio, ControlKind::kRadioButton, "Negative &Binomial (ML)", 16, y + 34,
                   190, 16);
        AddControl(t, kEqExponentialRadio, ControlKind::kRadioButton, "&Exponential (QML)", 16, y + 52, 190, 16);
        AddControl(t, kEqNormalCountRadio, ControlKind::kRadioButton, "&Normal/NLS (QML)", 16, y + 70, 190, 16);
        AddControl(t, kEqNegativeBinomialQmlRadio, ControlKind::kRadioButton, "Negative Binomia&l (QML)", 16, y + 88,
                   190, 16);
        AddControl(t, kEqCountVarianceLabel, ControlKind::kStatic, "Fixed variance parameter: ", 214, y + 74, 140, 14);
        AddControl(t, kEqCountVarianceEdit, ControlKind::kEdit, "", 356, y + 70, 48, 18);
        return 118;
    });
    // The options page has no specification, method list or sample, so it is laid out by hand with
    // fixed coordinates and a fixed height.
    DialogTemplate options;
    auto add = AddControl;
    options.name = "EQ_OPT_LS_P";
    options.caption = "Options";
    options.clientWidth = 420;
    options.clientHeight = 250;
    // Following the Windows convention for dialog texts, a doubled ampersand shows as one, while a
    // single one marks the access key.
    add(options, 0xFFFF, ControlKind::kGroupBox, "LS && TSLS options", 8, 6, 200, 150);
    add(options, kEqRobustCheck, ControlKind::kCheckBox, "Heteroskedasticity consistent coefficient covariance", 16,
        22, 184, 28);
    // The two covariance buttons are indented to 28 under the check box at 16, because they count
    // only when it is ticked.
    add(options, kEqWhiteRadio, ControlKind::kRadioButton, "Wh&ite", 28, 52, 80, 16);
    add(options, kEqNeweyWestRadio, ControlKind::kRadioButton, "&Newey-West", 110, 52, 90, 16);
    add(options, kEqWeightedCheck, ControlKind::kCheckBox, "&Weighted LS/TSLS", 16, 78, 184, 16);
    add(options, 0xFFFF, ControlKind::kStatic, "(not available with ARMA)", 28, 96, 172, 14);
    add(options, kEqWeightLabel, ControlKind::kStatic, "W&eight:", 16, 118, 50, 14);
    add(options, kEqWeightEdit, ControlKind::kEdit, "", 70, 114, 130, 18);
    add(options, 0xFFFF, ControlKind::kGroupBox, "ARMA options", 8, 162, 200, 60);
    add(options, 0xFFFF, ControlKind::kStatic, "S&tarting coefficient values:", 16, 178, 184, 14);
    add(options, kEqStartingValuesList, ControlKind::kComboBox, "", 16, 194, 184, 20);
    add(options, 0xFFFF, ControlKind::kGroupBox, "Iteration control", 216, 6, 196, 80);
    add(options, 0xFFFF, ControlKind::kStatic, "Max Iterations:", 224, 26, 90, 14);
    add(options, kEqMaxIterationsEdit, ControlKind::kEdit, "", 318, 22, 86, 18);
    add(options, 0xFFFF, ControlKind::kStatic, "Convergence:", 224, 54, 90, 14);
    add(options, kEqConvergenceEdit, ControlKind::kEdit, "", 318, 50, 86, 18);
    RegisterDialogTemplate(options);
}

}  // namespace

// Must run before a page is created, since the page classes refer to their templates by name, such
// as "EQ_SPEC_LS"; renaming a template here means changing the name the page passes too.
void RegisterEquationDialogTemplates() { AddTemplates(); }
