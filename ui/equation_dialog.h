// The "Equation Estimation" sheet: a specification page chosen by the
// equation's method (least squares, or two-stage least squares with its
// instruments) with the method list, and the options page of least squares
// (robust covariance, weights, iteration texts); it writes the method, the
// texts and the option items back into the equation on OK and never
// estimates itself.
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

// The sheet's end code when the method list changed: the sheet is built
// again for the new method.
constexpr int kEqMethodChanged = 100;

// The texts the pages of one dialog run hand one another, as long as the
// edits hold them: the specification (32,767 characters), the sample
// (4,095) and the instruments (24,575), with the include-lagged flag.
struct EqDialogWorkArea {
    std::string specification;
    std::string sample;
    std::string methodArea;
    int includeLagged = 1;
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

    // "H" robust White, "N" robust Newey-West (not for GMM), the value of
    // "WEIGHT" or "W", of "M" (or MAXIT, MAXITER, MAXITERS) and of "C" (or
    // CONVERGENCE, CONVERGE, CONV).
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
    TSLSEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area);
    ~TSLSEstDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;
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
