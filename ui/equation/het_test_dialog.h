// The heteroskedasticity test dialog ("EQ_TEST_HET") and its custom-test
// wizard ("Tests for heteroskedasticity custom wizard", nine pages of five
// steps): the user picks one of the five tests and its regressors, lag
// count or White cross terms, or assembles White, functional and ARCH terms
// page by page. Both only fill the test's specification; the test runs
// afterwards.
#pragma once

#include <string>

#include "estimation/equation/diagnostics/residual_tests.h"
#include "ui/kit/dialog.h"

class Equation;

enum HetTestDialogControl : int {
    kHetTypeList = 102,
    kHetRegressorEdit = 103,
    kHetDescription = 104,
    kHetLagEdit = 105,
    kHetCrossCheck = 107,
    kHetAddButton = 115,
    kHetDependentText = 117,
    // The wizard's pages.
    kHetWizFinalEdit = 113,
    kHetWizDependentList = 109,
    kHetWizArchCheck = 206,
    kHetWizWhiteCheck = 209,
    kHetWizFunctionalCheck = 210,
    kHetWizLagRadio = 213,
    kHetWizPairRadio = 214,
    kHetWizLagEdit = 215,
    kHetWizPairEdit = 216,
    kHetWizWhiteCombo = 223,
    kHetWizCrossCheck = 224,
    kHetWizCustomEdit = 225,
    kHetWizFunctionalEdit = 233,
    kHetWizFunctionalNote = 234,
    kHetWizWeightedEdit = 238,
    kHetWizUnweightedEdit = 240,
    kHetWizBack = 12323,
    kHetWizNext = 12324,
    kHetWizFinish = 12325,
};

// What one wizard run collects, owned by the dialog for that run.
struct HetWizardState {
    bool includeArch = false, includeWhite = false, includeFunctional = false;
    int dependent = 0;  // 0 RESID^2, 1 LOG(RESID^2), 2 ABS(RESID)
    std::string archText, whiteText = "@WHITE(@KEEP @REGS )", functionalText, finalText;
    bool whiteCross = false;
    bool archOnly = false, whiteOnly = false;
    std::string lagText;
    int whiteVariant = 0;
    bool weighted = false;
    std::string unweightedText;
    bool gradients = false;  // the equation is no list without ARMA terms
};

class HetTestDialog : public TDialog {
public:
    HetTestDialog(TBaseWindow* owner, Equation& equation, HetTestSpec& spec);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;
    bool OnCommand(int id) override;

private:
    void ShowForType(int type);
    // Runs the wizard from the dialog's regressor text; 1 OK, 2 Cancel.
    int RunWizard();

    Equation& equation_;
    HetTestSpec& spec_;
    std::string regressors_;  // the equation's regressors, without the dependent variable
    bool gradients_ = false;
};

// The runners through which the tests run the dialog and the lag prompt.
void RegisterHetTestDialogWithTheKit();
