// The dialog templates of the equation estimation sheet's pages.
#include "ui/equation/equation_dialog.h"

#include "ui/equation/equation_dialog_items.h"
#include "ui/kit/dialog_template.h"

using namespace eq_dialog;

namespace {

// Controls stay in the order of these calls. The four numbers are left edge, top edge, width and
// height, not a right and bottom edge. Frames and fixed captions share the id 0xFFFF, so that id
// cannot pick out a single control; a label that has to be told apart needs its own id, as
// kEqArchLabel has.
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
    // The frames start at x 8 and are 404 wide, so they end at 412 and the right margin is 8 like
    // the left one.
    t.clientWidth = 420;
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Equation specification", 8, 6, 404, 130);
    AddControl(t, 0xFFFF, ControlKind::kStatic,
               "Dependent variable followed by list of regressors including ARMA and PDL terms, OR an explicit "
               "equation like Y=c(1)+c(2)*X.",
               16, 20, 388, 28);
    AddControl(t, kEqSpecificationEdit, ControlKind::kEdit, "", 16, 50, 388, 78);
    // The specification frame ends at 6 + 130 = 136 and the method's controls start 6 below it.
    // The returned height has to include the gap after the last control, because the settings
    // frame starts exactly at the sum: a return of 82 puts it at 224, a return of 0 at 142.
    const int y = 142 + extras(t, 142);
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Estimation settings", 8, y, 404, 96);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Method:", 16, y + 18, 60, 14);
    AddControl(t, kEqMethodList, ControlKind::kComboBox, "", 80, y + 14, 324, 20);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Sample:", 16, y + 46, 60, 14);
    AddControl(t, kEqSampleEdit, ControlKind::kEdit, "", 80, y + 42, 324, 40);
    // The settings frame takes 96 and 8 stay free below it, so with y at 224 the page is 328 high.
    // The height depends on what the extras returned, which is why registration comes after it.
    t.clientHeight = y + 104;
    RegisterDialogTemplate(t);
}

// The signature is the one AddSpecificationTemplate calls, so this function can be passed as the
// extras directly; the GMM page also calls it for the upper part of its own extras.
int AddInstruments(DialogTemplate& t, int y) {
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Instrument list", 8, y, 404, 14);
    AddControl(t, kEqInstrumentEdit, ControlKind::kEdit, "", 8, y + 16, 404, 40);
    AddControl(t, kEqIncludeLaggedCheck, ControlKind::kCheckBox, "Include lagged regressors for linear equations", 8,
               y + 60, 404, 16);
    // The check box ends at y + 76 and 6 more keep the next frame off it. The GMM page repeats
    // this 82 as a literal, so the two must change together.
    return 82;
}

// The coarse argument selects only the row of captions; the layout and the three radio ids are the
// same on each page that calls this. The row must supply three labels, since all three are read
// without a count.
int AddDistributions(DialogTemplate& t, int y, int coarse) {
    const DistributionRow& row = DistributionsOf(coarse);
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Distribution", 8, y, 404, 40);
    AddControl(t, kEqFirstDistributionRadio, ControlKind::kRadioButton, row.labels[0], 16, y + 16, 120, 16);
    AddControl(t, kEqSecondDistributionRadio, ControlKind::kRadioButton, row.labels[1], 140, y + 16, 120, 16);
    AddControl(t, kEqThirdDistributionRadio, ControlKind::kRadioButton, row.labels[2], 264, y + 16, 140, 16);
    // The frame's 40 plus a gap of 8 before whatever follows.
    return 48;
}

// The ARCH page: the mean equation, the variance and distribution
// specification, and the method and sample.
void AddArchTemplate() {
    // Positions on this page are absolute instead of counted from a running y. A row added in the
    // middle means moving every control below it and adjusting the frame around it and the client
    // height by hand.
    DialogTemplate t;
    t.name = "EQ_SPEC_ARCH";
    t.caption = "Specification";
    t.clientWidth = 420;
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Mean equation", 8, 6, 404, 96);
    // By the Windows label convention the single ampersand marks the access key, and the doubled
    // one shows as one literal ampersand.
    AddControl(t, 0xFFFF, ControlKind::kStatic,
               "&Dependent followed by regressors && ARMA terms OR explicit equation:", 16, 20, 388, 14);
    AddControl(t, kEqSpecificationEdit, ControlKind::kEdit, "", 16, 36, 388, 40);
    AddControl(t, kEqArchInMeanList, ControlKind::kComboBox, "", 300, 80, 104, 20);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "ARCH-&M:", 240, 82, 56, 14);
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Variance and distribution specification", 8, 108, 404, 210);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "&Model:", 16, 124, 60, 14);
    AddControl(t, kEqArchModelList, ControlKind::kComboBox, "", 80, 120, 150, 20);
    // The order controls from here to the GARCH edit span x 16 to 226 and y 144 to 162, and the
    // threshold term check box below is placed over them at x 16 to 216, y 148. The two sets are
    // alternatives for the same space, so only one can be visible at a time. The template sets no
    // visibility itself.
    AddControl(t, kEqArchOrderLabel, ControlKind::kStatic, "Order:", 16, 148, 50, 14);
    AddControl(t, kEqArchLabel, ControlKind::kStatic, "A&RCH:", 70, 148, 40, 14);
    AddControl(t, kEqArchOrderEdit, ControlKind::kEdit, "", 112, 144, 30, 18);
    AddControl(t, kEqGarchLabel, ControlKind::kStatic, "GAR&CH:", 150, 148, 44, 14);
    AddControl(t, kEqGarchOrderEdit, ControlKind::kEdit, "", 196, 144, 30, 18);
    AddControl(t, kEqThresholdOrderLabel, ControlKind::kStatic, "&Threshold order:", 236, 148, 96, 14);
    AddControl(t, kEqThresholdOrderEdit, ControlKind::kEdit, "", 336, 144, 30, 18);
    AddControl(t, kEqAsymmetricOrderLabel, ControlKind::kStatic, "&Asymmetric order:", 236, 168, 96, 14);
    AddControl(t, kEqAsymmetricOrderEdit, ControlKind::kEdit, "", 336, 164, 30, 18);
    AddControl(t, kEqThresholdTermCheck, ControlKind::kCheckBox, "&Include threshold term", 16, 148, 200, 16);
    AddControl(t, kEqFixPowerCheck, ControlKind::kCheckBox, "&Fix power parameter:", 16, 190, 140, 16);
    AddControl(t, kEqPowerEdit, ControlKind::kEdit, "", 160, 188, 60, 18);
    AddControl(t, kEqRestrictionLabel, ControlKind::kStatic, "Restrictions:", 236, 124, 70, 14);
    AddControl(t, kEqArchRestrictionList, ControlKind::kComboBox, "", 310, 120, 94, 20);
    AddControl(t, kEqVarianceRegressorsLabel, ControlKind::kStatic, "Variance re&gressors:", 16, 212, 388, 14);
    AddControl(t, kEqVarianceRegressorsEdit, ControlKind::kEdit, "", 16, 228, 388, 36);
    // This label and its edit have the same rectangles as the plain variance regressors pair
    // above, so moving one pair means moving the other. Separate ids keep the two texts apart.
    AddControl(t, kEqComponentRegressorsLabel, ControlKind::kStatic,
               "Variance regressors (permanent @ transitory):", 16, 212, 388, 14);
    AddControl(t, kEqComponentRegressorsEdit, ControlKind::kEdit, "", 16, 228, 388, 36);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Error &distribution:", 16, 276, 100, 14);
    AddControl(t, kEqArchDistributionList, ControlKind::kComboBox, "", 120, 272, 170, 20);
    AddControl(t, kEqParameterLabel, ControlKind::kStatic, "Parameter:", 296, 276, 56, 14);
    AddControl(t, kEqTDegreesEdit, ControlKind::kEdit, "", 354, 272, 50, 18);
    // Shares its rectangle with the degrees of freedom edit above, and the one "Parameter:" label
    // stands in front of both. The pair must be moved together and shown one at a time.
    AddControl(t, kEqGedParameterEdit, ControlKind::kEdit, "", 354, 272, 50, 18);
    // From here on the offsets repeat those of AddSpecificationTemplate with y at 324: the method
    // list at 324 + 14 = 338, the sample edit at 324 + 42 = 366, the client height 324 + 104 =
    // 428. A change to the settings block there has to be repeated here.
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Estimation settings", 8, 324, 404, 96);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Method:", 16, 342, 60, 14);
    AddControl(t, kEqMethodList, ControlKind::kComboBox, "", 80, 338, 324, 20);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Sample:", 16, 370, 60, 14);
    AddControl(t, kEqSampleEdit, ControlKind::kEdit, "", 80, 366, 324, 40);
    t.clientHeight = 428;
    RegisterDialogTemplate(t);
}

void AddTemplates() {
    // No extras and no height, so the settings frame follows the specification directly at 142 and
    // the page is 246 high.
    AddSpecificationTemplate("EQ_SPEC_LS", [](DialogTemplate&, int) { return 0; });
    AddSpecificationTemplate("EQ_SPEC_TSLS", AddInstruments);
    AddSpecificationTemplate("EQ_SPEC_GMM", [](DialogTemplate& t, int y) {
        // Moves y past the instruments, from 142 to 224, for the frame below. The parameter is a
        // copy, so the caller does not see this step and the return value has to cover both parts.
        y += AddInstruments(t, y);
        AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Weighting matrix", 8, y, 404, 120);
        AddControl(t, kEqGmmCrossSectionRadio, ControlKind::kRadioButton, "Cross section (White Cov.)", 16, y + 16,
                   190, 16);
        AddControl(t, kEqGmmTimeSeriesRadio, ControlKind::kRadioButton, "Time series (HAC)", 16, y + 34, 190, 16);
        AddControl(t, kEqGmmPrewhitenCheck, ControlKind::kCheckBox, "Prewhitening", 16, y + 52, 190, 16);
        AddControl(t, kEqGmmKernelLabel, ControlKind::kStatic, "Kernel Options:", 16, y + 72, 120, 14);
        AddControl(t, kEqGmmBartlettRadio, ControlKind::kRadioButton, "Bartlett", 16, y + 88, 90, 16);
        AddControl(t, kEqGmmQuadraticRadio, ControlKind::kRadioButton, "Quadratic", 110, y + 88, 90, 16);
        AddControl(t, kEqGmmBandwidthLabel, ControlKind::kStatic, "Bandwidth Selection:", 214, y + 16, 190, 14);
        // The fixed choice, the "Bandwidth:" label and its edit form one row: the radio ends at x
        // 294, the label runs from 300 to 360 and the edit from 362 to 402.
        AddControl(t, kEqGmmFixedRadio, ControlKind::kRadioButton, "Fixed", 214, y + 34, 80, 16);
        AddControl(t, kEqGmmAndrewsRadio, ControlKind::kRadioButton, "Andrews", 214, y + 52, 90, 16);
        AddControl(t, kEqGmmVariableNeweyWestRadio, ControlKind::kRadioButton, "Variable - Newey West", 214, y + 70,
                   190, 16);
        AddControl(t, kEqGmmBandwidthTextLabel, ControlKind::kStatic, "Bandwidth:", 300, y + 36, 60, 14);
        AddControl(t, kEqGmmBandwidthEdit, ControlKind::kEdit, "", 362, y + 32, 40, 18);
        AddControl(t, kEqGmmBandwidthUnitLabel, ControlKind::kStatic, "(NW: Newey-West fixed)", 300, y + 88, 104,
                   14);
        // The instruments' 82 plus the frame's 120 and a gap of 8. The settings frame therefore
        // starts at 142 + 210 = 352 and the page is 456 high.
        return 82 + 128;
    });
    // AddDistributions takes a third argument, so unlike AddInstruments it needs a lambda that
    // fixes the row before it fits as extras.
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
        // The distribution block's 48 plus the censoring frame's 90 and a gap of 8, which puts the
        // settings frame at 142 + 146 = 288. The 48 has to follow the value AddDistributions
        // returns.
        return 48 + 98;
    });
    AddSpecificationTemplate("EQ_SPEC_QREG", [](DialogTemplate& t, int y) {
        AddControl(t, 0xFFFF, ControlKind::kStatic, "&Quantile to estimate:", 8, y + 4, 140, 14);
        AddControl(t, kEqQuantileEdit, ControlKind::kEdit, "", 150, y, 80, 18);
        // The edit is the tallest control at 18, and 8 more separate it from the settings frame.
        return 26;
    });
    AddSpecificationTemplate("EQ_SPEC_STEP", [](DialogTemplate& t, int y) {
        AddControl(t, 0xFFFF, ControlKind::kStatic, "&List of search regressors", 8, y, 404, 14);
        AddControl(t, kEqSearchListEdit, ControlKind::kEdit, "", 8, y + 16, 404, 60);
        // The list edit ends at y + 76, followed by the gap of 8.
        return 84;
    });
    AddSpecificationTemplate("EQ_SPEC_PANGMM", [](DialogTemplate& t, int y) {
        AddControl(t, kEqPanelWizardButton, ControlKind::kButton, "Dynamic &Panel Wizard...", 8, y, 160, 22);
        return 30;
    });
    AddArchTemplate();
    AddSpecificationTemplate("EQ_SPEC_Count", [](DialogTemplate& t, int y) {
        AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Options", 8, y, 404, 110);
        AddControl(t, kEqPoissonRadio, ControlKind::kRadioButton, "&Poisson (ML and QML)", 16, y + 16, 190, 16);
        AddControl(t, kEqNegativeBinomialRadio, ControlKind::kRadioButton, "Negative &Binomial (ML)", 16, y + 34,
                   190, 16);
        AddControl(t, kEqExponentialRadio, ControlKind::kRadioButton, "&Exponential (QML)", 16, y + 52, 190, 16);
        AddControl(t, kEqNormalCountRadio, ControlKind::kRadioButton, "&Normal/NLS (QML)", 16, y + 70, 190, 16);
        AddControl(t, kEqNegativeBinomialQmlRadio, ControlKind::kRadioButton, "Negative Binomia&l (QML)", 16, y + 88,
                   190, 16);
        AddControl(t, kEqCountVarianceLabel, ControlKind::kStatic, "Fixed variance parameter: ", 214, y + 74, 140, 14);
        AddControl(t, kEqCountVarianceEdit, ControlKind::kEdit, "", 356, y + 70, 48, 18);
        // The five radios stand 18 apart and the last ends at y + 104, inside the frame's 110. A
        // sixth would need a taller frame and an equally larger return value, or the settings
        // frame would cover it.
        return 118;
    });
}

}  // namespace

// This is the only function here visible outside the file, so a new page is registered only if
// AddTemplates reaches it.
void RegisterEquationDialogTemplates() {
    AddTemplates();
    RegisterEquationOptionTemplates();
}
