// The "Equation Estimation" sheet: a specification page chosen by the
// equation's method (least squares; two-stage least squares with its
// instruments; GMM with its weighting matrix; ARCH with its variance model;
// binary, ordered and censored models with their distributions and
// censoring; count models; quantile regression; stepwise least squares)
// with the method list, and the method's options page; on a panel page the
// least-squares page (with the dynamic panel wizard's button for GMM), the
// panel options, the instruments and the panel and pool options page. It
// writes the method, the texts and the option items back into the equation
// on OK and never estimates itself.
#pragma once

#include <string>
#include <vector>

#include "ui/kit/property_sheet.h"

class Equation;
class EqOptionsTran;
class QregOptionsTran;
class PanelEstTran;
struct StepwiseOptionsTran;

// Control ids of the pages.
constexpr int kEqMethodList = 635;
constexpr int kEqSpecificationEdit = 604;
constexpr int kEqSampleEdit = 607;
constexpr int kEqInstrumentEdit = 605;
constexpr int kEqIncludeLaggedCheck = 955;
constexpr int kEqRobustCheck = 633;
constexpr int kEqWhiteRadio = 612;
constexpr int kEqNeweyWestRadio = 634;
constexpr int kEqWeightedCheck = 610;
constexpr int kEqWeightLabel = 609;
constexpr int kEqWeightEdit = 611;
constexpr int kEqMaxIterationsEdit = 613;
constexpr int kEqConvergenceEdit = 614;
constexpr int kEqStartingValuesList = 615;

// The GMM weighting page.
constexpr int kEqGmmTimeSeriesRadio = 756;
constexpr int kEqGmmCrossSectionRadio = 759;
constexpr int kEqGmmPrewhitenCheck = 760;
constexpr int kEqGmmBartlettRadio = 761;
constexpr int kEqGmmQuadraticRadio = 762;
constexpr int kEqGmmFixedRadio = 763;
constexpr int kEqGmmAndrewsRadio = 764;
constexpr int kEqGmmVariableNeweyWestRadio = 765;
constexpr int kEqGmmBandwidthEdit = 767;
constexpr int kEqGmmKernelLabel = 774;
constexpr int kEqGmmBandwidthLabel = 775;
constexpr int kEqGmmBandwidthTextLabel = 776;
constexpr int kEqGmmBandwidthUnitLabel = 777;
// The distribution buttons of the binary, ordered and censored pages, the
// censoring controls, and the count models with their fixed variance.
constexpr int kEqFirstDistributionRadio = 602;
constexpr int kEqSecondDistributionRadio = 603;
constexpr int kEqThirdDistributionRadio = 636;
constexpr int kEqLeftCensoringEdit = 638;
constexpr int kEqRightCensoringEdit = 639;
constexpr int kEqActualCensoringRadio = 640;
constexpr int kEqIndicatorCensoringRadio = 641;
constexpr int kEqTruncatedCheck = 1484;
constexpr int kEqPoissonRadio = 654;
constexpr int kEqExponentialRadio = 655;
constexpr int kEqNormalCountRadio = 656;
constexpr int kEqNegativeBinomialQmlRadio = 657;
constexpr int kEqNegativeBinomialRadio = 658;
constexpr int kEqCountVarianceEdit = 659;
constexpr int kEqCountVarianceLabel = 669;


// The general options pages ("EQ_OPT_LS_P", "EQ_OPT_ARCH_P",
// "EQ_OPT_Base_P", "EQ_OPT_Binary_P"): every template holds every bound
// control and shows the groups of its method.
constexpr int kEqMarquardtRadio = 628;
constexpr int kEqBhhhRadio = 627;
constexpr int kEqNewtonRaphsonRadio = 667;
constexpr int kEqGlmRadio = 668;
constexpr int kEqBackcastCheck = 616;
constexpr int kEqNumericDerivativesCheck = 619;
constexpr int kEqAccurateDerivativesRadio = 618;
constexpr int kEqFastDerivativesRadio = 617;
constexpr int kEqDisplaySettingsCheck = 1714;
constexpr int kEqPresampleVarianceList = 6943;
constexpr int kEqPresampleVarianceLabel = 6942;
constexpr int kEqCovarianceGroup = 1034;

// The ARCH specification page "EQ_SPEC_ARCH".
constexpr int kEqArchModelList = 621;
constexpr int kEqArchInMeanList = 632;
constexpr int kEqArchDistributionList = 670;
constexpr int kEqArchRestrictionList = 204;
constexpr int kEqArchOrderEdit = 624;
constexpr int kEqGarchOrderEdit = 625;
constexpr int kEqThresholdOrderEdit = 1026;
constexpr int kEqAsymmetricOrderEdit = 1033;
constexpr int kEqFixPowerCheck = 1037;
constexpr int kEqPowerEdit = 1038;
constexpr int kEqThresholdTermCheck = 1040;
constexpr int kEqTDegreesEdit = 1035;
constexpr int kEqGedParameterEdit = 1036;
constexpr int kEqVarianceRegressorsEdit = 620;
// The component model's regressors ("permanent @ transitory").
constexpr int kEqComponentRegressorsEdit = 633;
constexpr int kEqArchOrderLabel = 1000;
constexpr int kEqArchLabel = 1028;
constexpr int kEqGarchLabel = 1029;
constexpr int kEqThresholdOrderLabel = 1030;
constexpr int kEqAsymmetricOrderLabel = 1032;
constexpr int kEqRestrictionLabel = 1001;
constexpr int kEqVarianceRegressorsLabel = 1041;
constexpr int kEqComponentRegressorsLabel = 1042;
constexpr int kEqParameterLabel = 1039;

// The quantile regression pages "EQ_SPEC_QREG" and "EQ_OPT_QREG".
constexpr int kEqQuantileEdit = 6851;
constexpr int kEqQregCovarianceList = 6852;
constexpr int kEqSparsityList = 6853;
constexpr int kEqBandwidthMethodList = 6854;
constexpr int kEqBandwidthSizeEdit = 6855;
constexpr int kEqUserBandwidthEdit = 6856;
constexpr int kEqBandwidthLabel = 6863;
constexpr int kEqQuantileMethodList = 6765;
constexpr int kEqQuantileMethodLabel = 6766;
constexpr int kEqKernelList = 6675;
constexpr int kEqKernelLabel = 6869;
constexpr int kEqBootstrapMethodList = 6857;
constexpr int kEqReplicationsEdit = 6858;
constexpr int kEqBootstrapObservationsEdit = 6859;
constexpr int kEqBootstrapOutputEdit = 6860;
constexpr int kEqGeneratorList = 6876;
constexpr int kEqSeedEdit = 6861;
constexpr int kEqClearSeedButton = 6862;
constexpr int kEqBootstrapGroup = 6864;
constexpr int kEqBootstrapMethodLabel = 6868;
constexpr int kEqReplicationsLabel = 6865;
constexpr int kEqBootstrapObservationsLabel = 6866;
constexpr int kEqBootstrapOutputLabel = 6867;
constexpr int kEqGeneratorLabel = 6875;
constexpr int kEqSeedLabel = 6870;

// The stepwise pages "EQ_SPEC_STEP" and "EQ_OPT_STEP".
constexpr int kEqSearchListEdit = 240;
constexpr int kEqStepMethodList = 231;
constexpr int kEqForwardsRadio = 205;
constexpr int kEqBackwardsRadio = 206;
constexpr int kEqMaxR2Radio = 245;
constexpr int kEqMinR2Radio = 246;
constexpr int kEqPValueRadio = 201;
constexpr int kEqTStatRadio = 202;
constexpr int kEqForwardsToleranceEdit = 203;
constexpr int kEqBackwardsToleranceEdit = 204;
constexpr int kEqForwardsToleranceLabel = 233;
constexpr int kEqBackwardsToleranceLabel = 234;
constexpr int kEqStepNumberEdit = 210;
constexpr int kEqSwapNumberEdit = 213;
constexpr int kEqCombNumberEdit = 211;
constexpr int kEqStepNumberLabel = 235;
constexpr int kEqSwapNumberLabel = 214;
constexpr int kEqCombNumberLabel = 212;
constexpr int kEqUseNumberCheck = 247;
constexpr int kEqForwardsStepsEdit = 207;
constexpr int kEqBackwardsStepsEdit = 208;
constexpr int kEqTotalStepsEdit = 209;
constexpr int kEqForwardsStepsLabel = 237;
constexpr int kEqBackwardsStepsLabel = 238;
constexpr int kEqTotalStepsLabel = 239;
constexpr int kEqMaxStepsGroup = 216;
constexpr int kEqStoppingGroup = 215;
constexpr int kEqSwapStoppingGroup = 217;
constexpr int kEqStepWeightCheck = 248;
constexpr int kEqStepWeightEdit = 241;
constexpr int kEqStepWeightLabel = 244;

// The panel pages "PANEL_EST_LS", "PANEL_EST_GMM", "PANEL_INST" and the
// panel GMM specification page "EQ_SPEC_PANGMM".
constexpr int kEqCrossEffectsList = 938;
constexpr int kEqPeriodEffectsList = 939;
constexpr int kEqLevelPeriodCheck = 6143;
constexpr int kEqPanelWeightsGroup = 948;
constexpr int kEqGmmWeightsList = 6141;
constexpr int kEqGmmWeightsLabel = 6140;
constexpr int kEqGlsWeightsList = 942;
constexpr int kEqGlsWeightsLabel = 6142;
constexpr int kEqPanelCovarianceList = 946;
constexpr int kEqNoDfCorrectionCheck = 954;
constexpr int kEqNonGmmTagsNote = 6144;
constexpr int kEqNoTransformTagsNote = 6146;
constexpr int kEqPanelWizardButton = 6400;

// The sheet's end code when the method list changed: the sheet is built
// again for the new method.
constexpr int kEqMethodChanged = 100;

// The records of one dialog run: the texts the pages hand one another, as
// long as the edits hold them (the specification, 32,767 characters; the
// sample, 4,095; the method area: the instruments, 24,575, or the ARCH
// page's variance regressors), with the include-lagged flag, and the
// option records the pages edit. The records are the run's and outlive
// every sheet of it.
struct EqDialogWorkArea {
    std::string specification;
    std::string sample;
    std::string methodArea;
    int includeLagged = 1;
    EqOptionsTran* options = nullptr;
    QregOptionsTran* quantile = nullptr;
    StepwiseOptionsTran* stepwise = nullptr;
    PanelEstTran* panel = nullptr;
};

// The method list: codes and texts in list order, empty slots left out; on
// a panel page the panel texts and no ARCH.
struct EqMethodEntry {
    int code;
    std::string text;
};
std::vector<EqMethodEntry> EqMethodList(bool panelPage);
// The position of a method in the list (3, 4 and 26 count as binary); 0
// when absent.
int FindMethodIndex(int coarse, bool panelPage);

// The method list every specification page shows; a change of method ends
// the sheet with kEqMethodChanged after the page kept its texts (OnOK).
class EqSpecPage : public TPropertyPage {
public:
    EqSpecPage(TPropertySheet* sheet, const char* templateName, Equation& equation, EqDialogWorkArea& area);
    int OnInitDialog() override;
    void OnControlChanged(const DialogControl& control) override;
    // The page's texts go into the work area before the sheet is built
    // again; false stops the change.
    virtual bool OnMethodLeft() { return DoDataExchange(true); }

protected:
    Equation& equation_;
    EqDialogWorkArea& area_;

private:
    std::vector<EqMethodEntry> methods_;
};

// The specification and sample edits. The constructor fills the work area
// from the equation (in the display case; the page's sample when the
// equation has none); the destructor writes it back, upper-cased outside
// quotes, so the equation holds the edited texts whatever ended the sheet.
class LSEstDialog : public EqSpecPage {
public:
    LSEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area,
                const char* templateName = "EQ_SPEC_LS");
    ~LSEstDialog() override;
    bool DoDataExchange(bool save) override;
};

// Adds the instrument list and the include-lagged-regressors check box.
class TSLSEstDialog : public LSEstDialog {
public:
    TSLSEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area,
                  const char* templateName = "EQ_SPEC_TSLS");
    ~TSLSEstDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;
};

// GMM: the weighting matrix (cross-section, or time series with its
// prewhitening, kernel and bandwidth: fixed, Andrews or variable
// Newey-West); the time-series choices are open only for time-series
// weighting, the bandwidth text only for a fixed bandwidth.
class GMMEstDialog : public TSLSEstDialog {
public:
    GMMEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area);
    ~GMMEstDialog() override;
    int OnInitDialog() override;
    void OnControlChanged(const DialogControl& control) override;

private:
    void EnableWeighting();
};

// ARCH: the variance model (GARCH/TARCH, EGARCH, PARCH, the component
// model), its orders, restriction (IGARCH, variance targeting), ARCH-in-
// mean, error distribution with its fixed parameter, and the variance
// regressors. The destructor writes the ARCH settings and the fine code
// (38 normal, 39 Student's t, 40 GED) for an ARCH equation.
class ArchEstDialog : public LSEstDialog {
public:
    ArchEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area);
    ~ArchEstDialog() override;
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    void UpdateModelControls();
    void ApplyFixPowerRule();
    void ApplyRestrictionRule();
    void ApplyDistributionRule();
    int VarianceEdit() const;

    int model_ = 0, inMean_ = 0, distribution_ = 0, restriction_ = 0;
    int previousModel_ = -1;
    // The page never offers NGARCH: an NGARCH equation keeps its model
    // unless the model list is changed.
    bool keepsNgarch_ = false;
    std::string archOrder_, garchOrder_, thresholdOrder_, asymmetricOrder_;
    int fixPower_ = 0, thresholdTerm_ = 0;
    std::string power_, tDegrees_, gedParameter_;
};

// Binary choice, ordered choice ("EQ_SPEC_Ordered") and, through
// TobitEstDialog, censored models: three buttons choose the distribution,
// and so the fine method code; a method just switched to opens on the
// middle one (probit or normal).
class BinaryEstDialog : public LSEstDialog {
public:
    BinaryEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area, const char* templateName);
    ~BinaryEstDialog() override;
    int OnInitDialog() override;
    void OnControlChanged(const DialogControl& control) override;

private:
    // The method the page was made for: after a change of method the
    // buttons no longer choose the equation's distribution.
    int pageCoarse_;
};

// Adds the censoring points (127 characters each; "0" on the left when
// both are empty), actual values or a zero/one indicator, and truncation.
class TobitEstDialog : public BinaryEstDialog {
public:
    TobitEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area);
    ~TobitEstDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    std::string left_, right_;
    int indicator_ = 0;
    int truncated_ = 0;
};

// Count models: Poisson, negative binomial, exponential, normal/NLS and
// negative binomial QML; the fixed variance parameter is open only for the
// last two.
class CountEstDialog : public LSEstDialog {
public:
    CountEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area);
    ~CountEstDialog() override;
    int OnInitDialog() override;
    void OnControlChanged(const DialogControl& control) override;

private:
    void EnableVariance();
    std::string varianceText_;
};

// Quantile regression: adds the quantile (255 characters) of the run's
// quantile record.
class QregEstDialog : public LSEstDialog {
public:
    QregEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area);
    bool DoDataExchange(bool save) override;
};

// Stepwise least squares: the dependent variable with the regressors
// always included (the specification edit) and the search regressors, the
// two lists of the run's stepwise record. Left for another method, the
// specification shown next is the equation's estimated one while the
// first list is as loaded, else the edited list.
class StepVarsDlgPage : public LSEstDialog {
public:
    StepVarsDlgPage(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnMethodLeft() override;
};

// The panel GMM specification page: the least-squares page with the
// dynamic panel wizard's button. The wizard starts from the texts the
// page shows and the run's panel record; finished, it rewrites both and
// the page shows the new texts (the instrument page shows its own when
// next shown).
class LSEstDialogWithWizard : public LSEstDialog {
public:
    LSEstDialogWithWizard(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area);
    bool OnCommand(int id) override;
};

// The general options page of one of its four templates over the run's
// general record: robust covariance (its choices enabled only with it),
// weights (on "EQ_OPT_LS_P", the series enabled only when weighted), the
// algorithm, backcasting, derivatives, iteration texts, display, starting
// values and, on the ARCH page, the presample variance; the ARCH page's
// robust covariance is open only for normal errors.
class EqOptionsPage : public TPropertyPage {
public:
    EqOptionsPage(TPropertySheet* sheet, const char* templateName, EqOptionsTran& options);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    void EnableDependents();
    EqOptionsTran& options_;
    bool binary_, arch_, leastSquares_;
};

// The quantile regression options: covariance, sparsity with its kernel
// and quantile definition, bandwidth, the bootstrap with its generator and
// seed, the weight series, iterations and starting values.
class QregOptionsPage : public TPropertyPage {
public:
    QregOptionsPage(TPropertySheet* sheet, EqOptionsTran& options, QregOptionsTran& quantile);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;
    bool OnCommand(int id) override;

private:
    void FillSparsityList();
    void UpdateControls();
    EqOptionsTran& options_;
    QregOptionsTran& quantile_;
};

// The stepwise options: the selection method and its stopping criteria,
// the number of regressors, the maximum steps and the weight series; each
// method shows only the controls it reads.
class StepOptsDlgPage : public TPropertyPage {
public:
    StepOptsDlgPage(TPropertySheet* sheet, EqOptionsTran& options, StepwiseOptionsTran& stepwise);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    void UpdateMethodControls();
    void ApplyUseNumberRule();
    int NumberEdit() const;
    EqOptionsTran& options_;
    StepwiseOptionsTran& stepwise_;
};

// "Panel Options": the cross-section and period effects, the GMM and GLS
// weights and the coefficient covariance of the run's panel record; the
// lists offer what the transformation (first differences, orthogonal
// deviations) allows.
class PanelEqSpecifyPage : public TPropertyPage {
public:
    PanelEqSpecifyPage(TPropertySheet* sheet, const char* templateName, PanelEstTran& record);
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    void FillCrossSectionList();
    void FillPeriodList();
    void FillGmmWeightList();
    void FillCovarianceList();
    void OnEffectsChanged();
    void StoreListChoices();
    PanelEstTran& record_;
    bool gmm_;
    // The codes of the GMM weight and covariance entries, in list order.
    std::vector<int> gmmCodes_, covarianceCodes_;
};

// "Instruments" of panel two-stage least squares and GMM: the instrument
// list (the work area's method area) and the lagged-regressors check,
// open only when the specification has AR terms.
class PanelInstSpecifyPage : public TPropertyPage {
public:
    PanelInstSpecifyPage(TPropertySheet* sheet, PanelEstTran& record, EqDialogWorkArea& area);
    bool OnSetActive() override;
    bool DoDataExchange(bool save) override;

private:
    PanelEstTran& record_;
    EqDialogWorkArea& area_;
};

// Runs the sheet until OK or Cancel (a method change builds it again). On
// OK the method items are written from the first item on, then the
// records' items (general options, iteration options, and the quantile or
// stepwise options); an item no record knows is dropped. A stepwise
// equation's search is set up from its two lists; any other method drops
// the search. On a panel page the instruments and the panel record's items
// are stored instead. Then the specification is parsed and checked (its
// error left pending), a panel equation's instrument count with it: when
// the user declines to go on with a very large instrument set (error
// 1306), the error is cleared and the sheet shown again. true after OK,
// false on Cancel or a failed run.
bool RunEquationEstimationDialog(Equation& equation);
