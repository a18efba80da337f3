// The "Equation Estimation" sheet: a specification page chosen by the
// equation's method (least squares; two-stage least squares with its
// instruments; GMM with its weighting matrix; binary, ordered and censored
// models with their distributions and censoring; count models) with the
// method list, and the options page of least squares (robust covariance,
// weights, iteration texts); it writes the method, the texts and the option
// items back into the equation on OK and never estimates itself. ARCH,
// quantile and stepwise equations, and every method on a panel page, show
// the least-squares page.
#pragma once

#include <string>
#include <vector>

#include "ui/property_sheet.h"

class Equation;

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

// The sheet's end code when the method list changed: the sheet is built
// again for the new method.
constexpr int kEqMethodChanged = 100;

// The texts the pages of one dialog run hand one another, as long as the
// edits hold them: the specification (32,767 characters), the sample
// (4,095) and the instruments (24,575), with the include-lagged flag.
struct EqDialogOptions;
struct EqDialogWorkArea {
    std::string specification;
    std::string sample;
    std::string methodArea;
    int includeLagged = 1;
    // The general options of the run, which a method change adjusts.
    EqDialogOptions* options = nullptr;
};

// The general options the least-squares options page edits, read from the
// equation's option items and written back as items.
struct EqDialogOptions {
    int robust = 0;
    int white = 1;
    int neweyWest = 0;
    int weighted = 0;
    std::string weight;
    std::string maxIterations;
    std::string convergence;
    // 0 "OLS/TSLS", 1 ".8 x", 2 ".5 x", 3 ".3 x", 4 "Zero", 5 "User
    // Supplied"; 0 by default, 4 for quantile regression.
    int startingValues = 0;

    // "H" robust White, "N" robust Newey-West (not for GMM), the value of
    // "WEIGHT" or "W", of "M" (or MAXIT, MAXITER, MAXITERS) and of "C" (or
    // CONVERGENCE, CONVERGE, CONV); "S" alone user-supplied starting
    // values, "S=x" the fraction x of the least-squares values (NA or
    // outside 0 to 1 counting as 1): above 0.9, 0.7, 0.4 and 0.1 the
    // indices 0 to 3, else 4.
    void Load(const Equation& equation);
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
// the sheet with kEqMethodChanged after the page kept its texts.
class EqSpecPage : public TPropertyPage {
public:
    EqSpecPage(TPropertySheet* sheet, const char* templateName, Equation& equation, EqDialogWorkArea& area);
    int OnInitDialog() override;
    void OnControlChanged(const DialogControl& control) override;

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

// The options page of least squares and two-stage least squares: the
// covariance choices are enabled only with robust covariance, the weight
// series only when weighted.
class EqOptionsPage : public TPropertyPage {
public:
    EqOptionsPage(TPropertySheet* sheet, EqDialogOptions& options);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    void EnableDependents();
    EqDialogOptions& options_;
};

// Runs the sheet until OK or Cancel (a method change builds it again). On
// OK the method items ("NOEXINST" for two-stage least squares without
// lagged regressors) and the options page's items are written from the
// first item on, the general options the page does not edit yet are kept
// after them and any other item is dropped (a method without its own pages
// keeps them all); then the specification is parsed and checked (its
// error left pending). true after OK, false on Cancel or a failed run.
bool RunEquationEstimationDialog(Equation& equation);

// Registers the templates of the sheet's pages.
void RegisterEquationDialogTemplates();
