// The pages of the equation estimation sheet: the specification pages of
// each method with their method list, and the least-squares options page.
#include "ui/equation/equation_dialog.h"

#include <algorithm>
#include <memory>

#include "core/numbers/na.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"
#include "ui/equation/equation_dialog_items.h"

using namespace eq_dialog;

namespace {

constexpr std::initializer_list<int> kGmmWeightingGroup = {kEqGmmCrossSectionRadio, kEqGmmTimeSeriesRadio};
constexpr std::initializer_list<int> kGmmKernelGroup = {kEqGmmBartlettRadio, kEqGmmQuadraticRadio};
constexpr std::initializer_list<int> kGmmBandwidthGroup = {kEqGmmFixedRadio, kEqGmmAndrewsRadio,
                                                           kEqGmmVariableNeweyWestRadio};
constexpr std::initializer_list<int> kDistributionGroup = {kEqFirstDistributionRadio, kEqSecondDistributionRadio,
                                                           kEqThirdDistributionRadio};
constexpr std::initializer_list<int> kCensoringGroup = {kEqActualCensoringRadio, kEqIndicatorCensoringRadio};
constexpr std::initializer_list<int> kCountGroup = {kEqPoissonRadio, kEqNegativeBinomialRadio, kEqExponentialRadio,
                                                    kEqNormalCountRadio, kEqNegativeBinomialQmlRadio};

// Labels and codes run in parallel, and their position is that of the radio button: the second
// button means probit in the binary row and normal in the other two. BinaryEstDialog uses this in
// both directions, so a row's two lists have to be reordered together.
constexpr DistributionRow kDistributions[] = {
    {kMethodBinary, {"Lo&git", "&Probit", "E&xtreme value"}, {kMethodLogit, kMethodProbit, kMethodExtreme}},
    {kMethodOrdered,
     {"Lo&gistic", "&Normal", "E&xtreme value"},
     {kMethodOrderedLogit, kMethodOrderedProbit, kMethodOrderedExtreme}},
    {kMethodCensored,
     {"Lo&gistic", "&Normal", "E&xtreme"},
     {kMethodCensoredLogistic, kMethodCensoredNormal, kMethodCensoredExtreme}},
};

// The count models' buttons and fine codes.
constexpr struct {
    int id;
    int code;
} kCountModels[] = {{kEqPoissonRadio, kMethodCountPoisson},
                    {kEqNegativeBinomialRadio, kMethodCountNegativeBinomial},
                    {kEqExponentialRadio, kMethodCountExponential},
                    {kEqNormalCountRadio, kMethodCountNormal},
                    {kEqNegativeBinomialQmlRadio, kMethodCountNegativeBinomialQml}};

}  // namespace

namespace eq_dialog {

// A coarse code without a row gets the binary row, so the returned reference is valid for any
// argument. It points into a static table and can be kept.
const DistributionRow& DistributionsOf(int coarse) {
    for (const DistributionRow& row : kDistributions)
        if (row.coarse == coarse) return row;
    return kDistributions[0];
}

}  // namespace eq_dialog

// --- the specification pages ---------------------------------------------------------------

EqSpecPage::EqSpecPage(TPropertySheet* sheet, const char* templateName, Equation& equation, EqDialogWorkArea& area)
    : TPropertyPage(sheet, templateName),
      equation_(equation),
      area_(area),
      methods_(EqMethodList(equation.IsPanelPage())) {}

int EqSpecPage::OnInitDialog() {
    const int result = TPropertyPage::OnInitDialog();
    // Not every specification template carries the method list, so the fill depends on the control
    // being there.
    if (HasControl(kEqMethodList)) {
        std::vector<std::string> texts;
        for (const EqMethodEntry& entry : methods_) texts.push_back(entry.text);
        SetControlItems(kEqMethodList, texts);
        // FindMethodIndex gets the same panel flag that built methods_ in the constructor. The
        // index it returns is used on texts unchecked, so both have to refer to the same list.
        const int index = FindMethodIndex(equation_.coarseMethod, equation_.IsPanelPage());
        SetControlValue(kEqMethodList, index);
        SetControlText(kEqMethodList, texts[static_cast<size_t>(index)]);
    }
    return result;
}

// Changing the method closes the sheet: the equation gets its new codes, the page may convert its
// texts in OnMethodLeft, and EndSheet reports kEqMethodChanged. The page's destructor still writes
// its texts to the equation afterwards, which is how they survive the switch.
void EqSpecPage::OnControlChanged(const DialogControl& control) {
    if (control.id != kEqMethodList) return;
    const int index = control.value;
    if (index < 0 || index >= static_cast<int>(methods_.size())) return;
    const int code = methods_[static_cast<size_t>(index)].code;
    // Choosing the present method again must not end the sheet.
    if (code == equation_.coarseMethod) return;
    const int previous = equation_.coarseMethod;
    // The list entry's code goes in as the fine method first, and the coarse method is derived
    // from it. The page for the new method may refine the fine code later, as BinaryEstDialog and
    // CountEstDialog do.
    equation_.fineMethod = code;
    equation_.coarseMethod = FineToCoarseMethod(code);
    // Zero starting values are the default of quantile regression only.
    if (EqOptionsTran* options = area_.options) {
        // Index 0 is the least squares start and index 4 is Zero. Going from least squares to
        // quantile turns 0 into 4, and going back turns 4 into 0. Other choices, such as 1 for the
        // .8 multiple, pass through unchanged.
        const bool wasQuantile = previous == kMethodQuantile;
        const bool isQuantile = equation_.coarseMethod == kMethodQuantile;
        if (wasQuantile && !isQuantile && options->startingValues == 4) options->startingValues = 0;
        if (!wasQuantile && isQuantile && options->startingValues == 0) options->startingValues = 4;
    }
    // The codes are already the new ones here, so an override can see where the user is going. A
    // false return keeps the sheet open.
    if (!OnMethodLeft()) return;
    if (Sheet()) Sheet()->EndSheet(kEqMethodChanged);
}

LSEstDialog::LSEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area, const char* templateName)
    : EqSpecPage(sheet, templateName, equation, area) {
    // The constructor loads the work area and the destructor stores it; the data exchange in
    // between moves text between area and controls only. A page that was never shown therefore
    // still returns its texts to the equation.
    area_.specification = DisplayCase(equation.specification, kSpecificationLength);
    // An equation without a sample of its own starts from the sample of the current page.
    const std::string sample = equation.sampleText.empty() ? CurrentPageSampleText() : equation.sampleText;
    area_.sample = DisplayCase(sample, kSampleLength + 1);
}

// Derived destructors run before this one, so a derived page can still change area_ and have it
// stored here. Case is raised outside quotes only, so quoted text stays as typed.
LSEstDialog::~LSEstDialog() {
    equation_.specification = TrimmedBlanks(UpperAsciiOutsideQuotes(area_.specification));
    equation_.sampleText = UpperAsciiOutsideQuotes(area_.sample);
}

bool LSEstDialog::DoDataExchange(bool save) {
    if (save) {
        // substr cuts a longer text at the limit and takes a shorter or empty one whole.
        area_.specification = ControlText(kEqSpecificationEdit).substr(0, kSpecificationLength);
        area_.sample = ControlText(kEqSampleEdit).substr(0, kSampleLength);
    } else {
        ExchangeEditString(*this, false, kEqSpecificationEdit, area_.specification, kSpecificationLength);
        ExchangeEditString(*this, false, kEqSampleEdit, area_.sample, kSampleLength);
    }
    return true;
}

TSLSEstDialog::TSLSEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area,
                             const char* templateName)
    : LSEstDialog(sheet, equation, area, templateName) {
    area_.includeLagged = Settings().includeLagged;
    // A null instrument pointer means no list and shows as an empty edit; the destructor turns an
    // empty edit back into null.
    area_.methodArea = equation.instruments ? DisplayCase(*equation.instruments, kInstrumentLength) : std::string();
}

TSLSEstDialog::~TSLSEstDialog() {
    Settings().includeLagged = area_.includeLagged;
    // An empty list is no list: the estimation then reports the
    // specification incomplete.
    const std::string instruments = TrimmedBlanks(UpperAsciiOutsideQuotes(area_.methodArea));
    equation_.instruments = instruments.empty() ? nullptr : std::make_unique<std::string>(instruments);
}

bool TSLSEstDialog::DoDataExchange(bool save) {
    LSEstDialog::DoDataExchange(save);
    if (save) area_.methodArea = ControlText(kEqInstrumentEdit).substr(0, kInstrumentLength);
    else ExchangeEditString(*this, false, kEqInstrumentEdit, area_.methodArea, kInstrumentLength);
    ExchangeCheck(*this, save, kEqIncludeLaggedCheck, area_.includeLagged);
    return true;
}

// The base call comes last because it may end the sheet on a method change; the typed instruments
// are in the work area by then.
void TSLSEstDialog::OnControlChanged(const DialogControl& control) {
    // The instruments reach the work area at every change, so that a
    // method change keeps what was typed.
    if (control.id == kEqInstrumentEdit) area_.methodArea = control.text.substr(0, kInstrumentLength);
    LSEstDialog::OnControlChanged(control);
}

// --- GMM ---------------------------------------------------------------------------------------

GMMEstDialog::GMMEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area)
    : TSLSEstDialog(sheet, equation, area, "EQ_SPEC_GMM") {}

int GMMEstDialog::OnInitDialog() {
    const int result = TSLSEstDialog::OnInitDialog();
    const EqDialogSettings& settings = Settings();
    CheckRadio(*this, kGmmWeightingGroup, settings.gmmCrossSection ? kEqGmmCrossSectionRadio : kEqGmmTimeSeriesRadio);
    SetControlValue(kEqGmmPrewhitenCheck, settings.gmmPrewhiten);
    CheckRadio(*this, kGmmKernelGroup, settings.gmmQuadratic ? kEqGmmQuadraticRadio : kEqGmmBartlettRadio);
    // The stored kind is 1 for Andrews and 2 for variable Newey-West; any other value checks the
    // fixed button. The destructor computes the same numbers from the buttons.
    CheckRadio(*this, kGmmBandwidthGroup,
               settings.gmmBandwidthKind == 1   ? kEqGmmAndrewsRadio
               : settings.gmmBandwidthKind == 2 ? kEqGmmVariableNeweyWestRadio
                                                : kEqGmmFixedRadio);
    SetControlTextLimit(kEqGmmBandwidthEdit, 3);
    // A negative stored bandwidth is shown as the text NW, and the destructor reads text that is
    // no integer back as -1, so the choice survives a round trip.
    SetControlText(kEqGmmBandwidthEdit,
                   settings.gmmFixedBandwidth >= 0 ? std::to_string(settings.gmmFixedBandwidth) : std::string("NW"));
    EnableWeighting();
    return result;
}

GMMEstDialog::~GMMEstDialog() {
    // The controls get their settings in OnInitDialog. Reading them on a page that was never
    // initialised would replace the stored settings with unset values.
    if (!IsInitialised()) return;
    EqDialogSettings& settings = Settings();
    settings.gmmCrossSection = Control(kEqGmmCrossSectionRadio).value;
    settings.gmmPrewhiten = Control(kEqGmmPrewhitenCheck).value;
    settings.gmmQuadratic = Control(kEqGmmQuadraticRadio).value;
    // With button values of 0 and 1 and one button checked, this gives 0 for fixed, 1 for Andrews
    // and 2 for variable Newey-West.
    settings.gmmBandwidthKind = Control(kEqGmmAndrewsRadio).value + 2 * Control(kEqGmmVariableNeweyWestRadio).value;
    int bandwidth = 0;
    // A typed 12 is stored as 12, a typed -5 as 0, and NW or other unreadable text as -1. The
    // floor at 0 keeps a typed negative number from being taken for the NW mark.
    settings.gmmFixedBandwidth =
        ParseInteger(ControlText(kEqGmmBandwidthEdit), &bandwidth) ? std::max(bandwidth, 0) : -1;
}

// Two levels of dependence: kernel, prewhitening and bandwidth choice are open for the time series
// weighting, and the bandwidth edit needs the fixed button as well. Disabled buttons keep their
// values, so switching back brings the old choice up again.
void GMMEstDialog::EnableWeighting() {
    const int timeSeries = Control(kEqGmmTimeSeriesRadio).value;
    for (int id : {kEqGmmPrewhitenCheck, kEqGmmBartlettRadio, kEqGmmQuadraticRadio, kEqGmmFixedRadio,
                   kEqGmmAndrewsRadio, kEqGmmVariableNeweyWestRadio, kEqGmmKernelLabel, kEqGmmBandwidthLabel})
        EnableControl(id, timeSeries);
    const int fixed = timeSeries && Control(kEqGmmFixedRadio).value;
    for (int id : {kEqGmmBandwidthEdit, kEqGmmBandwidthTextLabel, kEqGmmBandwidthUnitLabel}) EnableControl(id, fixed);
}

void GMMEstDialog::OnControlChanged(const DialogControl& control) {
    // The groups are settled before EnableWeighting, which reads the buttons to decide what is
    // open.
    KeepRadioGroup(*this, control, kGmmWeightingGroup);
    KeepRadioGroup(*this, control, kGmmKernelGroup);
    KeepRadioGroup(*this, control, kGmmBandwidthGroup);
    EnableWeighting();
    TSLSEstDialog::OnControlChanged(control);
}

// --- binary, ordered and censored ----------------------------------------------------------------

BinaryEstDialog::BinaryEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area,
                                 const char* templateName)
    : LSEstDialog(sheet, equation, area, templateName), pageCoarse_(equation.coarseMethod) {}

// The fine code picks the button within the coarse method's row. A fine code that is none of the
// row's three, such as a general code, leaves the second button checked, which is probit or
// normal.
int BinaryEstDialog::OnInitDialog() {
    const int result = LSEstDialog::OnInitDialog();
    const DistributionRow& row = DistributionsOf(equation_.coarseMethod);
    int checked = kEqSecondDistributionRadio;
    const int ids[] = {kEqFirstDistributionRadio, kEqSecondDistributionRadio, kEqThirdDistributionRadio};
    for (int i = 0; i < 3; ++i)
        if (row.codes[i] == equation_.fineMethod) checked = ids[i];
    CheckRadio(*this, kDistributionGroup, checked);
    return result;
}

BinaryEstDialog::~BinaryEstDialog() {
    // When the user has switched methods, fineMethod already belongs to the new one and this
    // page's distribution must not overwrite it. pageCoarse_ keeps the method the page was built
    // for, since equation_.coarseMethod has moved on by now.
    if (!IsInitialised() || equation_.coarseMethod != pageCoarse_) return;
    const DistributionRow& row = DistributionsOf(pageCoarse_);
    const int checked = CheckedRadio(*this, kDistributionGroup);
    const int ids[] = {kEqFirstDistributionRadio, kEqSecondDistributionRadio, kEqThirdDistributionRadio};
    // If no button of the group is checked, no id matches and the fine method stays as it is.
    for (int i = 0; i < 3; ++i)
        if (ids[i] == checked) equation_.fineMethod = row.codes[i];
}

void BinaryEstDialog::OnControlChanged(const DialogControl& control) {
    KeepRadioGroup(*this, control, kDistributionGroup);
    LSEstDialog::OnControlChanged(control);
}

TobitEstDialog::TobitEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area)
    : BinaryEstDialog(sheet, equation, area, "EQ_SPEC_Tobit") {
    const EqDialogSettings& settings = Settings();
    // The limits are copied into members here, so the destructor can store them even if the page
    // was never shown. If both are empty, the left one is shown as 0.
    left_ = DisplayCase(settings.censorLeft, 127);
    right_ = DisplayCase(settings.censorRight, 127);
    // Appended, not assigned: GCC 12 takes the assignment of a literal here
    // for an overlapping copy (-Wrestrict).
    if (left_.empty() && right_.empty()) left_.push_back('0');
    indicator_ = settings.censorIndicator;
    truncated_ = settings.truncated;
}

TobitEstDialog::~TobitEstDialog() {
    // On a switch to another method the edits made here are dropped and the stored censoring
    // settings stay.
    if (equation_.coarseMethod != kMethodCensored) return;
    EqDialogSettings& settings = Settings();
    settings.censorIndicator = indicator_;
    settings.truncated = truncated_;
    // Undoes the constructor's default: a lone 0 on the left is stored as two empty limits. With 0
    // on the left and 100 on the right, both are kept as typed.
    if (right_.empty() && TrimmedBlanks(left_) == "0") left_.clear();
    settings.censorLeft = TrimmedBlanks(UpperAsciiOutsideQuotes(left_));
    settings.censorRight = TrimmedBlanks(UpperAsciiOutsideQuotes(right_));
}

bool TobitEstDialog::DoDataExchange(bool save) {
    BinaryEstDialog::DoDataExchange(save);
    ExchangeEditString(*this, save, kEqLeftCensoringEdit, left_, 127);
    ExchangeEditString(*this, save, kEqRightCensoringEdit, right_, 127);
    if (save) {
        // One button is enough to read, since the group has two and OnControlChanged keeps them
        // exclusive.
        indicator_ = Control(kEqIndicatorCensoringRadio).value;
    } else {
        CheckRadio(*this, kCensoringGroup, indicator_ ? kEqIndicatorCensoringRadio : kEqActualCensoringRadio);
    }
    ExchangeCheck(*this, save, kEqTruncatedCheck, truncated_);
    return true;
}

void TobitEstDialog::OnControlChanged(const DialogControl& control) {
    KeepRadioGroup(*this, control, kCensoringGroup);
    BinaryEstDialog::OnControlChanged(control);
}

// --- count models ------------------------------------------------------------------------------

CountEstDialog::CountEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area)
    : LSEstDialog(sheet, equation, area, "EQ_SPEC_Count"), varianceText_(G12(Settings().countVariance)) {}

int CountEstDialog::OnInitDialog() {
    const int result = LSEstDialog::OnInitDialog();
    // Poisson stands when the fine code is none of the five models.
    int checked = kEqPoissonRadio;
    for (const auto& model : kCountModels)
        if (model.code == equation_.fineMethod) checked = model.id;
    CheckRadio(*this, kCountGroup, checked);
    SetControlTextLimit(kEqCountVarianceEdit, 15);
    SetControlText(kEqCountVarianceEdit, varianceText_);
    EnableVariance();
    return result;
}

CountEstDialog::~CountEstDialog() {
    // The same guard as in BinaryEstDialog: an uninitialised page has nothing to read, and after a
    // method change the fine code is no longer this page's to set.
    if (!IsInitialised() || equation_.coarseMethod != kMethodCount) return;
    const int checked = CheckedRadio(*this, kCountGroup);
    for (const auto& model : kCountModels)
        if (model.id == checked) equation_.fineMethod = model.code;
    // The edit is evaluated, so it may hold an expression. A missing result leaves the previous
    // variance in the settings.
    const double variance = EvaluatedOrNA(ControlText(kEqCountVarianceEdit));
    if (!IsMissing(variance)) Settings().countVariance = variance;
}

// The variance parameter is open for the normal and the negative binomial QML models; for the
// other three it is shown disabled.
void CountEstDialog::EnableVariance() {
    const int open = Control(kEqNormalCountRadio).value || Control(kEqNegativeBinomialQmlRadio).value;
    EnableControl(kEqCountVarianceEdit, open);
    EnableControl(kEqCountVarianceLabel, open);
}

void CountEstDialog::OnControlChanged(const DialogControl& control) {
    KeepRadioGroup(*this, control, kCountGroup);
    EnableVariance();
    LSEstDialog::OnControlChanged(control);
}

