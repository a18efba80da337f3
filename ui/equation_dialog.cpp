// The equation estimation sheet: its method list, and the run that builds
// the sheet for the equation's method until OK or Cancel.
#include "ui/equation_dialog.h"

#include <memory>
#include <utility>

#include "core/text/current_error.h"
#include "estimation/equation/equation.h"
#include "estimation/equation/method_codes.h"
#include "estimation/panel/panel_options.h"
#include "ui/equation_dialog_items.h"
#include "ui/nob_window.h"
#include "ui/panel_options_page.h"
#include "ui/shell_frame.h"

using namespace eq_dialog;

namespace {

// Parses the stored specification as an estimation would, without
// estimating, so that a faulty one is reported now; the error stays pending.
void CheckSpecification(Equation& equation) {
    const std::string specification = equation.specification;
    const std::string sample = equation.sampleText;
    const EquationOptions options = equation.options;
    const std::string* extra = equation.coarseMethod == kMethodArch ? equation.varianceSpecification.get()
                                                          : equation.instruments.get();
    const std::unique_ptr<std::string> instruments = extra ? std::make_unique<std::string>(*extra) : nullptr;
    equation.SetSpecAndCheck(equation.fineMethod, specification, &options, instruments.get(), &sample);
}

}  // namespace

std::vector<EqMethodEntry> EqMethodList(bool panelPage) {
    std::vector<EqMethodEntry> list = {
        {kMethodLS, panelPage ? "LS  -  Least Squares (LS and AR)" : "LS  -  Least Squares (NLS and ARMA)"},
        {kMethodTSLS, panelPage ? "TSLS  -  Two-Stage Least Squares (TSLS and AR)"
                      : "TSLS  -  Two-Stage Least Squares (TSNLS and ARMA)"},
        {kMethodGMM, panelPage ? "GMM/DPD  -  Generalized Method of Moments / Dynamic Panel Data"
                      : "GMM  -  Generalized Method of Moments"},
        {kMethodArch, "ARCH  -  Autoregressive Conditional Heteroskedasticity"},
        {kMethodBinary, "BINARY  -  Binary Choice (Logit, Probit, Extreme Value)"},
        {kMethodOrdered, "ORDERED  -  Ordered Choice"},
        {kMethodCensored, "CENSORED  -  Censored or Truncated Data (including Tobit)"},
        {kMethodCount, "COUNT  -  Integer Count Data"},
        {kMethodQuantile, "QREG  -  Quantile Regression (including LAD)"},
        {kMethodStepwise, "STEPLS  -  Stepwise Least Squares"},
    };
    if (panelPage) list.erase(list.begin() + 3);
    return list;
}

int FindMethodIndex(int coarse, bool panelPage) {
    if (coarse == kMethodLogit || coarse == kMethodProbit || coarse == kMethodExtreme) coarse = kMethodBinary;
    const std::vector<EqMethodEntry> list = EqMethodList(panelPage);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].code == coarse) return static_cast<int>(i);
    return 0;
}

// --- the run -------------------------------------------------------------------------------------

namespace {

// The specification page of the method; least squares for the methods
// whose pages are not built, and on a panel page.
TPropertyPage* MakeSpecificationPage(TPropertySheet& sheet, Equation& equation, EqDialogWorkArea& area,
                                     bool panelPage) {
    if (panelPage) return new LSEstDialog(&sheet, equation, area);
    switch (equation.coarseMethod) {
        case kMethodTSLS: return new TSLSEstDialog(&sheet, equation, area);
        case kMethodGMM: return new GMMEstDialog(&sheet, equation, area);
        case kMethodCensored: return new TobitEstDialog(&sheet, equation, area);
        case kMethodOrdered: return new BinaryEstDialog(&sheet, equation, area, "EQ_SPEC_Ordered");
        case kMethodCount: return new CountEstDialog(&sheet, equation, area);
        case kMethodBinary: return new BinaryEstDialog(&sheet, equation, area, "EQ_SPEC_Binary");
        default: return new LSEstDialog(&sheet, equation, area);
    }
}

}  // namespace

bool RunEquationEstimationDialog(Equation& equation) {
    if (ErrorPending()) return false;
    EqDialogWorkArea area;
    EqDialogOptions options;
    options.Load(equation);
    area.options = &options;
    ReadMethodOptionsForDialog(equation);
    while (!ErrorPending()) {
        const bool panelPage = equation.IsPanelPage();
        // ARCH is not estimated on a panel page; it opens as least squares.
        if (panelPage && equation.coarseMethod == kMethodArch) equation.coarseMethod = equation.fineMethod = kMethodLS;
        const bool withOptionsPage = !panelPage && (equation.coarseMethod == kMethodLS || equation.coarseMethod == kMethodTSLS);
        int result = 0;
        // On a panel page the panel options page edits the panel option
        // record of the equation's items (over the typed specification).
        std::unique_ptr<PanelEstTran> panelOptions;
        if (panelPage) {
            panelOptions = std::make_unique<PanelEstTran>(equation.coarseMethod, &area.specification);
            panelOptions->ParseOptions(&equation.options);
            if (ErrorPending()) return false;
        }
        {
            TPropertySheet sheet(ObjectWindowOf(&equation), "Equation Estimation");
            sheet.AddPage(MakeSpecificationPage(sheet, equation, area, panelPage));
            // The options of the other methods come with their estimators.
            if (withOptionsPage) sheet.AddPage(new EqOptionsPage(&sheet, options));
            if (panelOptions) sheet.AddPage(new TsCxEqOptionsPage(&sheet, "PANEL_OPTS", *panelOptions));
            result = sheet.DoModal();
            // The pages write their texts into the equation as they go.
        }
        if (result == kIdOk) {
            if (ErrorPending()) return false;
            TheFrame().RepaintMainFrame();
            WriteOptionsFromDialog(equation, options, withOptionsPage);
            if (panelOptions && !ErrorPending()) panelOptions->PrintOptions(equation.options, false);
            // The stepwise pages are not built: a stepwise equation keeps its
            // search as it was, every other method drops it.
            if (equation.coarseMethod != kMethodStepwise) equation.ClearStepwise();
            if (!ErrorPending()) CheckSpecification(equation);
            return true;
        }
        if (result == kEqMethodChanged) continue;
        TheFrame().RepaintMainFrame();
        return false;
    }
    return false;
}
