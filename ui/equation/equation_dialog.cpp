// The equation estimation sheet: its method list, and the run that builds
// the sheet for the equation's method until OK or Cancel and writes the
// pages' records back into the equation.
#include "ui/equation/equation_dialog.h"

#include <memory>
#include <utility>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/core/panel_handler_access.h"
#include "estimation/equation/least_squares/stepwise.h"
#include "estimation/panel/panel_options.h"
#include "ui/equation/equation_dialog_items.h"
#include "ui/equation/panel_options_page.h"
#include "ui/kit/nob_window.h"
#include "ui/kit/shell_frame.h"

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

// The records of one run, loaded from the equation when it starts.
struct RunRecords {
    explicit RunRecords(const Equation& equation) {
        options.LoadFromEquation(equation.options, equation.coarseMethod);
        quantile.LoadFromEquation(equation.options);
        stepwise.LoadFromEquation(equation);
    }
    EqOptionsTran options;
    QregOptionsTran quantile;
    StepwiseOptionsTran stepwise;
    std::unique_ptr<PanelEstTran> panel;
};

// The panel record of the equation, over the run's specification text,
// with the equation's instruments in the method area.
void LoadPanelRecord(const Equation& equation, EqDialogWorkArea& area, RunRecords& records) {
    records.panel = std::make_unique<PanelEstTran>(equation.coarseMethod, &area.specification);
    records.panel->ParseOptions(&equation.options);
    area.methodArea = equation.instruments ? DisplayCase(TrimmedBlanks(*equation.instruments), kInstrumentLength)
                                           : std::string();
}

// The options page of a method off a panel page; null for those with none.
TPropertyPage* MakeOptionsPage(TPropertySheet& sheet, int coarse, RunRecords& records) {
    switch (coarse) {
        case kMethodLS:
        case kMethodTSLS: return new EqOptionsPage(&sheet, "EQ_OPT_LS_P", records.options);
        case kMethodArch: return new EqOptionsPage(&sheet, "EQ_OPT_ARCH_P", records.options);
        case kMethodGMM: return new EqOptionsPage(&sheet, "EQ_OPT_Base_P", records.options);
        case kMethodQuantile: return new QregOptionsPage(&sheet, records.options, records.quantile);
        case kMethodStepwise: return new StepOptsDlgPage(&sheet, records.options, records.stepwise);
        default: return new EqOptionsPage(&sheet, "EQ_OPT_Binary_P", records.options);
    }
}

// The pages of the sheet for the equation's method.
void AddPages(TPropertySheet& sheet, Equation& equation, EqDialogWorkArea& area, RunRecords& records,
              bool panelPage) {
    const int coarse = equation.coarseMethod;
    if (panelPage) {
        PanelEstTran& panel = *records.panel;
        panel.method = coarse == kMethodTSLS ? kPanelTSLS : coarse == kMethodGMM ? kPanelGMM : kPanelLS;
        if (coarse == kMethodGMM) sheet.AddPage(new LSEstDialogWithWizard(&sheet, equation, area));
        else sheet.AddPage(new LSEstDialog(&sheet, equation, area));
        sheet.AddPage(new PanelEqSpecifyPage(&sheet, coarse == kMethodGMM ? "PANEL_EST_GMM" : "PANEL_EST_LS", panel));
        if (coarse == kMethodTSLS || coarse == kMethodGMM) sheet.AddPage(new PanelInstSpecifyPage(&sheet, panel, area));
        sheet.AddPage(new TsCxEqOptionsPage(&sheet, "PANEL_OPTS", panel));
        return;
    }
    switch (coarse) {
        case kMethodTSLS: sheet.AddPage(new TSLSEstDialog(&sheet, equation, area)); break;
        case kMethodGMM: sheet.AddPage(new GMMEstDialog(&sheet, equation, area)); break;
        case kMethodArch: sheet.AddPage(new ArchEstDialog(&sheet, equation, area)); break;
        case kMethodCensored: sheet.AddPage(new TobitEstDialog(&sheet, equation, area)); break;
        case kMethodOrdered: sheet.AddPage(new BinaryEstDialog(&sheet, equation, area, "EQ_SPEC_Ordered")); break;
        case kMethodCount: sheet.AddPage(new CountEstDialog(&sheet, equation, area)); break;
        case kMethodBinary: sheet.AddPage(new BinaryEstDialog(&sheet, equation, area, "EQ_SPEC_Binary")); break;
        case kMethodQuantile: sheet.AddPage(new QregEstDialog(&sheet, equation, area)); break;
        case kMethodStepwise: sheet.AddPage(new StepVarsDlgPage(&sheet, equation, area)); break;
        default: sheet.AddPage(new LSEstDialog(&sheet, equation, area)); break;
    }
    sheet.AddPage(MakeOptionsPage(sheet, coarse, records));
}

// The items of a method off a panel page: the method items, the general
// options, the iteration options, then the quantile or stepwise options. A
// stepwise equation's search is set up from its two lists and gives the
// specification; every other method drops the search.
void WriteBack(Equation& equation, const RunRecords& records) {
    const int coarse = equation.coarseMethod;
    int index = WriteMethodOptionsFromDialog(equation);
    EqOptionsTran general = records.options;
    // The robust covariance of ARCH is for normal errors only, whether or
    // not the options page was looked at.
    if (coarse == kMethodArch && equation.fineMethod != kMethodArchNormal) general.robust = false;
    index = general.FormatOptions(equation.options, index, coarse);
    index = general.FormatIterationOptions(equation.options, index);
    if (coarse == kMethodQuantile) index = records.quantile.FormatOptions(equation.options, index);
    if (coarse != kMethodStepwise) {
        equation.ClearStepwise();
        return;
    }
    records.stepwise.FormatOptions(equation.options, index);
    const std::string searchText = UpperAsciiOutsideQuotes(records.stepwise.JoinSearchSpec());
    EquationOptions options = equation.options;
    std::string specification;
    const std::string sample = equation.sampleText;
    if (!SetupStepwiseSearch(equation, searchText, sample, options, specification)) return;
    equation.options = options;
    equation.specification = specification;
}

// A panel equation keeps the instruments of the run and the panel
// record's items.
void ApplyPanelDialog(Equation& equation, PanelEstTran& record, const EqDialogWorkArea& area) {
    const int coarse = equation.coarseMethod;
    if (coarse == kMethodLS || coarse == kMethodTSLS || coarse == kMethodGMM) equation.fineMethod = coarse;
    const std::string instruments = TrimmedBlanks(UpperAsciiOutsideQuotes(area.methodArea));
    equation.instruments = instruments.empty() ? nullptr : std::make_unique<std::string>(instruments);
    record.PrintOptions(equation.options, true);
}

}  // namespace

bool RunEquationEstimationDialog(Equation& equation) {
    if (ErrorPending()) return false;
    EqDialogWorkArea area;
    RunRecords records(equation);
    ReadMethodOptionsForDialog(equation);
    area.options = &records.options;
    area.quantile = &records.quantile;
    area.stepwise = &records.stepwise;
    while (!ErrorPending()) {
        const bool panelPage = equation.IsPanelPage();
        // ARCH is not estimated on a panel page; it opens as least squares.
        if (panelPage && equation.coarseMethod == kMethodArch) equation.coarseMethod = equation.fineMethod = kMethodLS;
        if (panelPage && !records.panel) LoadPanelRecord(equation, area, records);
        if (ErrorPending()) return false;
        area.panel = records.panel.get();
        int result = 0;
        {
            TPropertySheet sheet(ObjectWindowOf(&equation), "Equation Estimation");
            AddPages(sheet, equation, area, records, panelPage);
            result = sheet.DoModal();
            // The pages write their texts into the equation as they go.
        }
        if (result == kIdOk) {
            if (ErrorPending()) return false;
            TheFrame().RepaintMainFrame();
            if (panelPage) ApplyPanelDialog(equation, *records.panel, area);
            else WriteBack(equation, records);
            // A panel page's specification holds the panel keywords (@DYN,
            // @LEV, @SYSPER) that only the panel handler reads: its own
            // check below sets the data up as the estimation will.
            if (!ErrorPending() && !panelPage) CheckSpecification(equation);
            const PanelHandlerAccess& panel = GetPanelHandlerAccess();
            if (panelPage && !ErrorPending() && panel.CheckPanelEquation) panel.CheckPanelEquation(equation);
            // The user declined to go on with that many instruments: back
            // to the sheet, over what was written.
            if (ErrorCode() == kErrorExcessiveInstruments) {
                ClearError();
                continue;
            }
            return true;
        }
        if (result >= kEqMethodChanged) continue;
        TheFrame().RepaintMainFrame();
        return false;
    }
    return false;
}
