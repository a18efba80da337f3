// The equation estimation sheet and its pages.
#include "ui/equation_dialog.h"

#include <cctype>
#include <memory>
#include <utility>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "estimation/equation/equation.h"
#include "estimation/equation/equation_handler.h"
#include "estimation/equation/method_codes.h"
#include "ui/dialog_template.h"
#include "ui/nob_window.h"
#include "ui/shell_frame.h"

namespace {

constexpr int kSpecificationLength = 32767;
constexpr int kSampleLength = 4095;
constexpr int kInstrumentLength = 24575;
constexpr int kWeightLength = 127;
constexpr int kIterationTextLength = 15;

// The method settings of a dialog run, reset and read from the option items
// at its start and written back as items on OK.
struct EqDialogSettings {
    int includeLagged = 1;
};

EqDialogSettings& Settings() {
    static EqDialogSettings settings;
    return settings;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string KeyOf(const std::string& item) { return Upper(item.substr(0, item.find('='))); }

std::string ValueOf(const std::string& item) {
    const size_t sign = item.find('=');
    return sign == std::string::npos ? std::string() : item.substr(sign + 1);
}

// The value of the first item whose key is one of the names; empty when none.
std::string FirstValue(const EquationOptions& options, std::initializer_list<const char*> names) {
    for (const char* name : names)
        for (const std::string& item : options.items)
            if (!item.empty() && item.find('=') != std::string::npos && KeyOf(item) == name) return ValueOf(item);
    return std::string();
}

// The keys whose items the dialog writes itself; the others are kept.
bool IsDialogKey(const std::string& key) {
    static const char* const kKeys[] = {"H",     "N",       "W",        "WEIGHT",      "M",        "MAXIT",
                                        "MAXITER", "MAXITERS", "C", "CONVERGENCE", "CONVERGE", "CONV",
                                        "NOEXINST"};
    for (const char* known : kKeys)
        if (key == known) return true;
    return false;
}

std::string DisplayCase(const std::string& text, size_t limit) {
    vstring shown(text.substr(0, limit).c_str());
    shown.ApplyCaseSetting();
    return shown.c_str();
}

std::string UpperOutsideQuotes(const std::string& text) {
    vstring upper;
    upper.AssignUpperOutsideQuotes(text.c_str());
    return upper.c_str();
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void ReadMethodOptionsForDialog(const Equation& equation) {
    Settings() = EqDialogSettings{};
    for (const std::string& item : equation.options.items)
        if (!item.empty() && KeyOf(item) == "NOEXINST") Settings().includeLagged = 0;
}

// The keys of the general options that the least-squares options page
// does not edit yet (starting values, MA backcasting, derivatives, the
// algorithm, the presample variance, the display of settings): their items
// are kept as they were.
bool IsKeptGeneralKey(const std::string& key) {
    static const char* const kKeys[] = {"S", "Z", "DERIV", "B", "R", "G", "BACKCAST", "SHOWOPTS", "+SHOWOPTS",
                                        "-SHOWOPTS"};
    for (const char* known : kKeys)
        if (key == known) return true;
    return false;
}

// Rewrites the option items from the first on: the method items, then the
// options page's, then the kept items in their order. With the pages of
// least squares and two-stage least squares an item that no page knows is
// dropped; the methods whose pages are not built keep all their items.
void WriteOptionsFromDialog(Equation& equation, const EqDialogOptions& record, bool pagesBuilt) {
    const int coarse = equation.coarseMethod;
    if (coarse == 1 || coarse == 2 || coarse == 6) equation.fineMethod = coarse;
    std::vector<std::string> items;
    if (Settings().includeLagged == 0 && (coarse == 2 || coarse == 6)) items.push_back("NOEXINST");
    if (record.robust && coarse != 6) items.push_back(record.neweyWest ? "N" : "H");
    if (record.weighted && !Trimmed(record.weight).empty()) items.push_back("W=" + Upper(Trimmed(record.weight)));
    if (!Trimmed(record.maxIterations).empty()) items.push_back("M=" + Trimmed(record.maxIterations));
    if (!Trimmed(record.convergence).empty()) items.push_back("C=" + Trimmed(record.convergence));
    for (const std::string& item : equation.options.items) {
        if (item.empty() || IsDialogKey(KeyOf(item))) continue;
        if (!pagesBuilt || IsKeptGeneralKey(KeyOf(item))) items.push_back(item);
    }
    for (int i = 0; i < kEquationOptionCount; ++i)
        equation.options.items[i] = static_cast<size_t>(i) < items.size() ? items[static_cast<size_t>(i)] : "";
}

// Parses the stored specification as an estimation would, without
// estimating, so that a faulty one is reported now; the error stays pending.
void CheckSpecification(Equation& equation) {
    const std::string specification = equation.specification;
    const std::string sample = equation.sampleText;
    const EquationOptions options = equation.options;
    const std::string* extra = equation.coarseMethod == 5 ? equation.varianceSpecification.get()
                                                          : equation.instruments.get();
    const std::unique_ptr<std::string> instruments = extra ? std::make_unique<std::string>(*extra) : nullptr;
    equation.SetSpecAndCheck(equation.fineMethod, specification, &options, instruments.get(), &sample);
}

void AddTemplates() {
    auto add = [](DialogTemplate& t, int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    for (bool twoStage : {false, true}) {
        DialogTemplate t;
        t.name = twoStage ? "EQ_SPEC_TSLS" : "EQ_SPEC_LS";
        t.caption = "Specification";
        t.clientWidth = 420;
        t.clientHeight = twoStage ? 330 : 250;
        add(t, 0xFFFF, ControlKind::kGroupBox, "Equation specification", 8, 6, 404, 130);
        add(t, 0xFFFF, ControlKind::kStatic,
            "Dependent variable followed by list of regressors including ARMA and PDL terms, OR an explicit "
            "equation like Y=c(1)+c(2)*X.",
            16, 20, 388, 28);
        add(t, kEqSpecificationEdit, ControlKind::kEdit, "", 16, 50, 388, 78);
        int y = 142;
        if (twoStage) {
            add(t, 0xFFFF, ControlKind::kStatic, "Instrument list", 8, y, 404, 14);
            add(t, kEqInstrumentEdit, ControlKind::kEdit, "", 8, y + 16, 404, 40);
            add(t, kEqIncludeLaggedCheck, ControlKind::kCheckBox, "Include lagged regressors for linear equations",
                8, y + 60, 404, 16);
            y += 82;
        }
        add(t, 0xFFFF, ControlKind::kGroupBox, "Estimation settings", 8, y, 404, 96);
        add(t, 0xFFFF, ControlKind::kStatic, "Method:", 16, y + 18, 60, 14);
        add(t, kEqMethodList, ControlKind::kComboBox, "", 80, y + 14, 324, 20);
        add(t, 0xFFFF, ControlKind::kStatic, "Sample:", 16, y + 46, 60, 14);
        add(t, kEqSampleEdit, ControlKind::kEdit, "", 80, y + 42, 324, 40);
        RegisterDialogTemplate(t);
    }
    DialogTemplate options;
    options.name = "EQ_OPT_LS_P";
    options.caption = "Options";
    options.clientWidth = 420;
    options.clientHeight = 250;
    add(options, 0xFFFF, ControlKind::kGroupBox, "LS && TSLS options", 8, 6, 200, 150);
    add(options, kEqRobustCheck, ControlKind::kCheckBox, "Heteroskedasticity consistent coefficient covariance", 16,
        22, 184, 28);
    add(options, kEqWhiteRadio, ControlKind::kRadioButton, "Wh&ite", 28, 52, 80, 16);
    add(options, kEqNeweyWestRadio, ControlKind::kRadioButton, "&Newey-West", 110, 52, 90, 16);
    add(options, kEqWeightedCheck, ControlKind::kCheckBox, "&Weighted LS/TSLS", 16, 78, 184, 16);
    add(options, 0xFFFF, ControlKind::kStatic, "(not available with ARMA)", 28, 96, 172, 14);
    add(options, kEqWeightLabel, ControlKind::kStatic, "W&eight:", 16, 118, 50, 14);
    add(options, kEqWeightEdit, ControlKind::kEdit, "", 70, 114, 130, 18);
    add(options, 0xFFFF, ControlKind::kGroupBox, "Iteration control", 216, 6, 196, 80);
    add(options, 0xFFFF, ControlKind::kStatic, "Max Iterations:", 224, 26, 90, 14);
    add(options, kEqMaxIterationsEdit, ControlKind::kEdit, "", 318, 22, 86, 18);
    add(options, 0xFFFF, ControlKind::kStatic, "Convergence:", 224, 54, 90, 14);
    add(options, kEqConvergenceEdit, ControlKind::kEdit, "", 318, 50, 86, 18);
    RegisterDialogTemplate(options);
}

}  // namespace

// --- the options record and the method list --------------------------------------------

void EqDialogOptions::Load(const Equation& equation) {
    *this = EqDialogOptions{};
    for (const std::string& item : equation.options.items) {
        if (item.empty() || item.find('=') != std::string::npos) continue;
        const std::string key = Upper(item);
        if (key == "H") {
            robust = 1;
            white = 1;
            neweyWest = 0;
        } else if (key == "N" && equation.coarseMethod != 6) {
            robust = 1;
            neweyWest = 1;
            white = 0;
        }
    }
    weight = FirstValue(equation.options, {"WEIGHT"});
    if (weight.empty()) weight = FirstValue(equation.options, {"W"});
    weight = weight.substr(0, kWeightLength);
    weighted = weight.empty() ? 0 : 1;
    maxIterations = FirstValue(equation.options, {"M", "MAXIT", "MAXITER", "MAXITERS"}).substr(0, kIterationTextLength);
    convergence =
        FirstValue(equation.options, {"C", "CONVERGENCE", "CONVERGE", "CONV"}).substr(0, kIterationTextLength);
}

std::vector<EqMethodEntry> EqMethodList(bool panelPage) {
    std::vector<EqMethodEntry> list = {
        {1, panelPage ? "LS  -  Least Squares (LS and AR)" : "LS  -  Least Squares (NLS and ARMA)"},
        {2, panelPage ? "TSLS  -  Two-Stage Least Squares (TSLS and AR)"
                      : "TSLS  -  Two-Stage Least Squares (TSNLS and ARMA)"},
        {6, panelPage ? "GMM/DPD  -  Generalized Method of Moments / Dynamic Panel Data"
                      : "GMM  -  Generalized Method of Moments"},
        {5, "ARCH  -  Autoregressive Conditional Heteroskedasticity"},
        {15, "BINARY  -  Binary Choice (Logit, Probit, Extreme Value)"},
        {13, "ORDERED  -  Ordered Choice"},
        {12, "CENSORED  -  Censored or Truncated Data (including Tobit)"},
        {14, "COUNT  -  Integer Count Data"},
        {16, "QREG  -  Quantile Regression (including LAD)"},
        {17, "STEPLS  -  Stepwise Least Squares"},
    };
    if (panelPage) list.erase(list.begin() + 3);
    return list;
}

int FindMethodIndex(int coarse, bool panelPage) {
    if (coarse == 3 || coarse == 4 || coarse == 26) coarse = 15;
    const std::vector<EqMethodEntry> list = EqMethodList(panelPage);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].code == coarse) return static_cast<int>(i);
    return 0;
}

// --- the specification pages ---------------------------------------------------------------

EqSpecPage::EqSpecPage(TPropertySheet* sheet, const char* templateName, Equation& equation, EqDialogWorkArea& area)
    : TPropertyPage(sheet, templateName), equation_(equation), area_(area), methods_(EqMethodList(equation.IsPanelPage())) {}

int EqSpecPage::OnInitDialog() {
    const int result = TPropertyPage::OnInitDialog();
    if (HasControl(kEqMethodList)) {
        std::vector<std::string> texts;
        for (const EqMethodEntry& entry : methods_) texts.push_back(entry.text);
        SetControlItems(kEqMethodList, texts);
        const int index = FindMethodIndex(equation_.coarseMethod, equation_.IsPanelPage());
        SetControlValue(kEqMethodList, index);
        SetControlText(kEqMethodList, texts[static_cast<size_t>(index)]);
    }
    return result;
}

void EqSpecPage::OnControlChanged(const DialogControl& control) {
    if (control.id != kEqMethodList) return;
    const int index = control.value;
    if (index < 0 || index >= static_cast<int>(methods_.size())) return;
    const int code = methods_[static_cast<size_t>(index)].code;
    if (code == equation_.coarseMethod) return;
    equation_.fineMethod = code;
    equation_.coarseMethod = FineToCoarseMethod(code);
    DoDataExchange(true);
    if (Sheet()) Sheet()->EndSheet(kEqMethodChanged);
}

LSEstDialog::LSEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area, const char* templateName)
    : EqSpecPage(sheet, templateName, equation, area) {
    area_.specification = DisplayCase(equation.specification, kSpecificationLength);
    const std::string sample = equation.sampleText.empty() ? CurrentPageSampleText() : equation.sampleText;
    area_.sample = DisplayCase(sample, kSampleLength + 1);
}

LSEstDialog::~LSEstDialog() {
    equation_.specification = Trimmed(UpperOutsideQuotes(area_.specification));
    equation_.sampleText = UpperOutsideQuotes(area_.sample);
}

bool LSEstDialog::DoDataExchange(bool save) {
    if (save) {
        area_.specification = ControlText(kEqSpecificationEdit).substr(0, kSpecificationLength);
        area_.sample = ControlText(kEqSampleEdit).substr(0, kSampleLength);
    } else {
        ExchangeEditString(*this, false, kEqSpecificationEdit, area_.specification, kSpecificationLength);
        ExchangeEditString(*this, false, kEqSampleEdit, area_.sample, kSampleLength);
    }
    return true;
}

TSLSEstDialog::TSLSEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area)
    : LSEstDialog(sheet, equation, area, "EQ_SPEC_TSLS") {
    area_.includeLagged = Settings().includeLagged;
    area_.methodArea = equation.instruments ? DisplayCase(*equation.instruments, kInstrumentLength) : std::string();
}

TSLSEstDialog::~TSLSEstDialog() {
    Settings().includeLagged = area_.includeLagged;
    // An empty list is no list: the estimation then reports the
    // specification incomplete.
    const std::string instruments = Trimmed(UpperOutsideQuotes(area_.methodArea));
    equation_.instruments = instruments.empty() ? nullptr : std::make_unique<std::string>(instruments);
}

bool TSLSEstDialog::DoDataExchange(bool save) {
    LSEstDialog::DoDataExchange(save);
    if (save) area_.methodArea = ControlText(kEqInstrumentEdit).substr(0, kInstrumentLength);
    else ExchangeEditString(*this, false, kEqInstrumentEdit, area_.methodArea, kInstrumentLength);
    ExchangeCheck(*this, save, kEqIncludeLaggedCheck, area_.includeLagged);
    return true;
}

void TSLSEstDialog::OnControlChanged(const DialogControl& control) {
    // The instruments reach the work area at every change, so that a
    // method change keeps what was typed.
    if (control.id == kEqInstrumentEdit) area_.methodArea = control.text.substr(0, kInstrumentLength);
    LSEstDialog::OnControlChanged(control);
}

// --- the options page ------------------------------------------------------------------------

EqOptionsPage::EqOptionsPage(TPropertySheet* sheet, EqDialogOptions& options)
    : TPropertyPage(sheet, "EQ_OPT_LS_P"), options_(options) {}

int EqOptionsPage::OnInitDialog() {
    const int result = TPropertyPage::OnInitDialog();
    EnableDependents();
    return result;
}

bool EqOptionsPage::DoDataExchange(bool save) {
    ExchangeCheck(*this, save, kEqRobustCheck, options_.robust);
    ExchangeCheck(*this, save, kEqWhiteRadio, options_.white);
    ExchangeCheck(*this, save, kEqNeweyWestRadio, options_.neweyWest);
    ExchangeCheck(*this, save, kEqWeightedCheck, options_.weighted);
    ExchangeEditString(*this, save, kEqWeightEdit, options_.weight, kWeightLength);
    ExchangeEditString(*this, save, kEqMaxIterationsEdit, options_.maxIterations, kIterationTextLength);
    ExchangeEditString(*this, save, kEqConvergenceEdit, options_.convergence, kIterationTextLength);
    return true;
}

void EqOptionsPage::EnableDependents() {
    const int robust = Control(kEqRobustCheck).value;
    EnableControl(kEqWhiteRadio, robust);
    EnableControl(kEqNeweyWestRadio, robust);
    const int weighted = Control(kEqWeightedCheck).value;
    EnableControl(kEqWeightEdit, weighted);
    EnableControl(kEqWeightLabel, weighted);
}

void EqOptionsPage::OnControlChanged(const DialogControl& control) {
    // The two covariance choices exclude each other.
    if (control.id == kEqWhiteRadio && control.value) SetControlValue(kEqNeweyWestRadio, 0);
    if (control.id == kEqNeweyWestRadio && control.value) SetControlValue(kEqWhiteRadio, 0);
    EnableDependents();
}

// --- the run -------------------------------------------------------------------------------------

bool RunEquationEstimationDialog(Equation& equation) {
    if (ErrorPending()) return false;
    EqDialogWorkArea area;
    EqDialogOptions options;
    options.Load(equation);
    ReadMethodOptionsForDialog(equation);
    while (!ErrorPending()) {
        const bool panelPage = equation.IsPanelPage();
        // ARCH is not estimated on a panel page; it opens as least squares.
        if (panelPage && equation.coarseMethod == 5) equation.coarseMethod = equation.fineMethod = 1;
        const bool withOptionsPage = !panelPage && (equation.coarseMethod == 1 || equation.coarseMethod == 2);
        int result = 0;
        {
            TPropertySheet sheet(ObjectWindowOf(&equation), "Equation Estimation");
            if (equation.coarseMethod == 2 && !panelPage) sheet.AddPage(new TSLSEstDialog(&sheet, equation, area));
            else sheet.AddPage(new LSEstDialog(&sheet, equation, area));
            // The options of the other methods come with their estimators.
            if (withOptionsPage) sheet.AddPage(new EqOptionsPage(&sheet, options));
            result = sheet.DoModal();
            // The pages write their texts into the equation as they go.
        }
        if (result == kIdOk) {
            if (ErrorPending()) return false;
            TheFrame().RepaintMainFrame();
            WriteOptionsFromDialog(equation, options, withOptionsPage);
            if (!ErrorPending()) CheckSpecification(equation);
            return true;
        }
        if (result == kEqMethodChanged) continue;
        TheFrame().RepaintMainFrame();
        return false;
    }
    return false;
}

void RegisterEquationDialogTemplates() { AddTemplates(); }
