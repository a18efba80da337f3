// The equation estimation sheet and its pages.
#include "ui/equation_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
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
    int gmmCrossSection = 0;
    int gmmQuadratic = 0;
    int gmmPrewhiten = 0;
    // 0 fixed, 1 Andrews, 2 variable Newey-West.
    int gmmBandwidthKind = 0;
    // -1: none given.
    int gmmFixedBandwidth = -1;
    std::string censorLeft, censorRight;
    int censorIndicator = 0;
    int truncated = 0;
    double countVariance = 1;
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

// A whole integer text; false for anything else.
bool ParseInteger(const std::string& text, int* value) {
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty()) return false;
    char* end = nullptr;
    const long parsed = std::strtol(trimmed.c_str(), &end, 10);
    if (*end != '\0') return false;
    *value = static_cast<int>(parsed);
    return true;
}

// The value of a scalar expression text; NA when it does not evaluate (the
// evaluation's error is cleared).
double EvaluatedOrNA(const std::string& text) {
    const double value = EvaluateAsNumber(text.c_str());
    if (ErrorPending()) {
        ClearError();
        return NA;
    }
    return value;
}

std::string G12(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

// Each item is recognised by its first character: with a value, "B" the
// GMM bandwidth, "L" and "R" the censoring points, "V" the count model's
// fixed variance; without one, "I" the censoring indicator, "N" (NOEXINST
// or, for GMM, prewhitening), "Q" the quadratic kernel, "T" truncation and
// "W" cross-section weighting.
void ReadMethodOptionsForDialog(const Equation& equation) {
    EqDialogSettings& settings = Settings();
    settings = EqDialogSettings{};
    const int coarse = equation.coarseMethod;
    for (const std::string& item : equation.options.items) {
        if (item.empty()) continue;
        const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])));
        const std::string value = ValueOf(item);
        if (item.find('=') != std::string::npos) {
            if (value.empty()) continue;
            if (first == 'B') {
                const std::string upper = Upper(value);
                int bandwidth = 0;
                settings.gmmBandwidthKind = upper == "A" ? 1 : upper == "V" ? 2 : 0;
                if (settings.gmmBandwidthKind == 0)
                    settings.gmmFixedBandwidth = ParseInteger(value, &bandwidth) ? std::max(bandwidth, 0) : -1;
            } else if (first == 'L') {
                settings.censorLeft = value;
            } else if (first == 'R') {
                settings.censorRight = value;
            } else if (first == 'V') {
                const double variance = EvaluatedOrNA(value);
                if (!IsMissing(variance)) settings.countVariance = variance;
            }
            continue;
        }
        if (first == 'I') settings.censorIndicator = 1;
        else if (first == 'N' && KeyOf(item) == "NOEXINST") settings.includeLagged = 0;
        else if (first == 'N' && coarse == 6) settings.gmmPrewhiten = 1;
        else if (first == 'Q') settings.gmmQuadratic = 1;
        else if (first == 'T' && coarse == 12) settings.truncated = 1;
        else if (first == 'W') settings.gmmCrossSection = 1;
    }
}

// Whether the dialog writes the item itself for the method (so the old
// item gives way to what the pages hold).
bool IsMethodItem(const std::string& item, int coarse) {
    const std::string key = KeyOf(item);
    if (key == "NOEXINST") return true;
    const bool withValue = !ValueOf(item).empty();
    const char first = key.empty() ? '\0' : key[0];
    switch (coarse) {
        case 6: return withValue ? first == 'B' : (first == 'W' || first == 'Q' || first == 'N');
        case 12: return withValue ? (first == 'L' || first == 'R') : (first == 'I' || first == 'T');
        case 14: return withValue && first == 'V';
        default: return false;
    }
}

// The method items, in their order.
void WriteMethodOptions(int coarse, std::vector<std::string>& items) {
    const EqDialogSettings& settings = Settings();
    if (settings.includeLagged == 0 && (coarse == 2 || coarse == 6)) items.push_back("NOEXINST");
    if (coarse == 6) {
        if (settings.gmmCrossSection) {
            items.push_back("W");
        } else {
            if (settings.gmmQuadratic) items.push_back("Q");
            if (settings.gmmBandwidthKind == 1) items.push_back("B=A");
            else if (settings.gmmBandwidthKind == 2) items.push_back("B=V");
            else if (settings.gmmFixedBandwidth >= 0)
                items.push_back("B=" + std::to_string(settings.gmmFixedBandwidth));
            if (settings.gmmPrewhiten) items.push_back("N");
        }
    } else if (coarse == 12) {
        if (settings.censorLeft != "0" || !settings.censorRight.empty()) {
            if (!settings.censorLeft.empty()) items.push_back("L=" + settings.censorLeft);
            if (!settings.censorRight.empty()) items.push_back("R=" + settings.censorRight);
        }
        if (settings.censorIndicator) items.push_back("I");
        if (settings.truncated) items.push_back("T");
    } else if (coarse == 14 && settings.countVariance != 1) {
        items.push_back("V=" + G12(settings.countVariance));
    }
}

// Sets one radio button of a group and clears the others.
void CheckRadio(TDialog& dialog, std::initializer_list<int> group, int checked) {
    for (int id : group)
        if (dialog.HasControl(id)) dialog.SetControlValue(id, id == checked ? 1 : 0);
}

// The checked button of a group, 0 when none.
int CheckedRadio(const TDialog& dialog, std::initializer_list<int> group) {
    for (int id : group)
        if (dialog.HasControl(id) && dialog.Control(id).value) return id;
    return 0;
}

// A user's click on a button of a group clears the others.
void KeepRadioGroup(TDialog& dialog, const DialogControl& control, std::initializer_list<int> group) {
    if (control.kind != ControlKind::kRadioButton || !control.value) return;
    for (int id : group)
        if (id == control.id) {
            CheckRadio(dialog, group, control.id);
            return;
        }
}

constexpr std::initializer_list<int> kGmmWeightingGroup = {kEqGmmCrossSectionRadio, kEqGmmTimeSeriesRadio};
constexpr std::initializer_list<int> kGmmKernelGroup = {kEqGmmBartlettRadio, kEqGmmQuadraticRadio};
constexpr std::initializer_list<int> kGmmBandwidthGroup = {kEqGmmFixedRadio, kEqGmmAndrewsRadio,
                                                           kEqGmmVariableNeweyWestRadio};
constexpr std::initializer_list<int> kDistributionGroup = {kEqFirstDistributionRadio, kEqSecondDistributionRadio,
                                                           kEqThirdDistributionRadio};
constexpr std::initializer_list<int> kCensoringGroup = {kEqActualCensoringRadio, kEqIndicatorCensoringRadio};
constexpr std::initializer_list<int> kCountGroup = {kEqPoissonRadio, kEqNegativeBinomialRadio, kEqExponentialRadio,
                                                    kEqNormalCountRadio, kEqNegativeBinomialQmlRadio};

// The distributions of the binary (15), ordered (13) and censored (12)
// pages: the labels and fine codes of the three buttons.
struct DistributionRow {
    int coarse;
    const char* labels[3];
    int codes[3];
};
constexpr DistributionRow kDistributions[] = {
    {15, {"Lo&git", "&Probit", "E&xtreme value"}, {3, 4, 26}},
    {13, {"Lo&gistic", "&Normal", "E&xtreme value"}, {31, 30, 32}},
    {12, {"Lo&gistic", "&Normal", "E&xtreme"}, {28, 27, 29}},
};

const DistributionRow& DistributionsOf(int coarse) {
    for (const DistributionRow& row : kDistributions)
        if (row.coarse == coarse) return row;
    return kDistributions[0];
}

// The count models' buttons and fine codes.
constexpr struct {
    int id;
    int code;
} kCountModels[] = {{kEqPoissonRadio, 33},
                    {kEqNegativeBinomialRadio, 34},
                    {kEqExponentialRadio, 35},
                    {kEqNormalCountRadio, 36},
                    {kEqNegativeBinomialQmlRadio, 37}};

// The keys of the general options that the least-squares options page
// does not edit yet (MA backcasting, derivatives, the
// algorithm, the presample variance, the display of settings): their items
// are kept as they were.
bool IsKeptGeneralKey(const std::string& key) {
    static const char* const kKeys[] = {"Z", "DERIV", "B", "R", "G", "BACKCAST", "SHOWOPTS", "+SHOWOPTS",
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
    WriteMethodOptions(coarse, items);
    if (pagesBuilt) {
        if (record.robust) items.push_back(record.neweyWest ? "N" : "H");
        if (record.weighted && !Trimmed(record.weight).empty()) items.push_back("W=" + Upper(Trimmed(record.weight)));
        if (!Trimmed(record.maxIterations).empty()) items.push_back("M=" + Trimmed(record.maxIterations));
        if (!Trimmed(record.convergence).empty()) items.push_back("C=" + Trimmed(record.convergence));
        static const char* const kStartingItems[] = {"S=1", "S=0.8", "S=0.5", "S=0.3", "S=0", "S"};
        if (record.startingValues > 0 && record.startingValues <= 5)
            items.push_back(kStartingItems[record.startingValues]);
    }
    for (const std::string& item : equation.options.items) {
        if (item.empty() || IsMethodItem(item, coarse)) continue;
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
    const int y = 142 + extras(t, 142);
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Estimation settings", 8, y, 404, 96);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Method:", 16, y + 18, 60, 14);
    AddControl(t, kEqMethodList, ControlKind::kComboBox, "", 80, y + 14, 324, 20);
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Sample:", 16, y + 46, 60, 14);
    AddControl(t, kEqSampleEdit, ControlKind::kEdit, "", 80, y + 42, 324, 40);
    t.clientHeight = y + 104;
    RegisterDialogTemplate(t);
}

int AddInstruments(DialogTemplate& t, int y) {
    AddControl(t, 0xFFFF, ControlKind::kStatic, "Instrument list", 8, y, 404, 14);
    AddControl(t, kEqInstrumentEdit, ControlKind::kEdit, "", 8, y + 16, 404, 40);
    AddControl(t, kEqIncludeLaggedCheck, ControlKind::kCheckBox, "Include lagged regressors for linear equations", 8,
               y + 60, 404, 16);
    return 82;
}

int AddDistributions(DialogTemplate& t, int y, int coarse) {
    const DistributionRow& row = DistributionsOf(coarse);
    AddControl(t, 0xFFFF, ControlKind::kGroupBox, "Distribution", 8, y, 404, 40);
    AddControl(t, kEqFirstDistributionRadio, ControlKind::kRadioButton, row.labels[0], 16, y + 16, 120, 16);
    AddControl(t, kEqSecondDistributionRadio, ControlKind::kRadioButton, row.labels[1], 140, y + 16, 120, 16);
    AddControl(t, kEqThirdDistributionRadio, ControlKind::kRadioButton, row.labels[2], 264, y + 16, 140, 16);
    return 48;
}

void AddTemplates() {
    AddSpecificationTemplate("EQ_SPEC_LS", [](DialogTemplate&, int) { return 0; });
    AddSpecificationTemplate("EQ_SPEC_TSLS", AddInstruments);
    AddSpecificationTemplate("EQ_SPEC_GMM", [](DialogTemplate& t, int y) {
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
        AddControl(t, kEqGmmFixedRadio, ControlKind::kRadioButton, "Fixed", 214, y + 34, 80, 16);
        AddControl(t, kEqGmmAndrewsRadio, ControlKind::kRadioButton, "Andrews", 214, y + 52, 90, 16);
        AddControl(t, kEqGmmVariableNeweyWestRadio, ControlKind::kRadioButton, "Variable - Newey West", 214, y + 70,
                   190, 16);
        AddControl(t, kEqGmmBandwidthTextLabel, ControlKind::kStatic, "Bandwidth:", 300, y + 36, 60, 14);
        AddControl(t, kEqGmmBandwidthEdit, ControlKind::kEdit, "", 362, y + 32, 40, 18);
        AddControl(t, kEqGmmBandwidthUnitLabel, ControlKind::kStatic, "(NW: Newey-West fixed)", 300, y + 88, 104,
                   14);
        return 82 + 128;
    });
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
        return 48 + 98;
    });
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
        return 118;
    });
    DialogTemplate options;
    auto add = AddControl;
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
    startingValues = equation.coarseMethod == 16 ? 4 : 0;
    for (const std::string& item : equation.options.items) {
        if (KeyOf(item) != "S") continue;
        if (item.find('=') == std::string::npos) {
            startingValues = 5;
            continue;
        }
        // Read in single precision, as the option always was.
        char* end = nullptr;
        const std::string text = Trimmed(ValueOf(item));
        float x = std::strtof(text.c_str(), &end);
        if (text.empty() || *end != '\0' || x < 0 || x > 1) x = 1;
        startingValues = x > 0.9f ? 0 : x > 0.7f ? 1 : x > 0.4f ? 2 : x > 0.1f ? 3 : 4;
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
    : TPropertyPage(sheet, templateName),
      equation_(equation),
      area_(area),
      methods_(EqMethodList(equation.IsPanelPage())) {}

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
    const int previous = equation_.coarseMethod;
    equation_.fineMethod = code;
    equation_.coarseMethod = FineToCoarseMethod(code);
    // Zero starting values are the default of quantile regression only.
    if (EqDialogOptions* options = area_.options) {
        if (previous == 16 && equation_.coarseMethod != 16 && options->startingValues == 4) options->startingValues = 0;
        if (previous != 16 && equation_.coarseMethod == 16 && options->startingValues == 0) options->startingValues = 4;
    }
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

TSLSEstDialog::TSLSEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area,
                             const char* templateName)
    : LSEstDialog(sheet, equation, area, templateName) {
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

// --- GMM ---------------------------------------------------------------------------------------

GMMEstDialog::GMMEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area)
    : TSLSEstDialog(sheet, equation, area, "EQ_SPEC_GMM") {}

int GMMEstDialog::OnInitDialog() {
    const int result = TSLSEstDialog::OnInitDialog();
    const EqDialogSettings& settings = Settings();
    CheckRadio(*this, kGmmWeightingGroup, settings.gmmCrossSection ? kEqGmmCrossSectionRadio : kEqGmmTimeSeriesRadio);
    SetControlValue(kEqGmmPrewhitenCheck, settings.gmmPrewhiten);
    CheckRadio(*this, kGmmKernelGroup, settings.gmmQuadratic ? kEqGmmQuadraticRadio : kEqGmmBartlettRadio);
    CheckRadio(*this, kGmmBandwidthGroup,
               settings.gmmBandwidthKind == 1   ? kEqGmmAndrewsRadio
               : settings.gmmBandwidthKind == 2 ? kEqGmmVariableNeweyWestRadio
                                                : kEqGmmFixedRadio);
    SetControlTextLimit(kEqGmmBandwidthEdit, 3);
    SetControlText(kEqGmmBandwidthEdit,
                   settings.gmmFixedBandwidth >= 0 ? std::to_string(settings.gmmFixedBandwidth) : std::string("NW"));
    EnableWeighting();
    return result;
}

GMMEstDialog::~GMMEstDialog() {
    if (!IsInitialised()) return;
    EqDialogSettings& settings = Settings();
    settings.gmmCrossSection = Control(kEqGmmCrossSectionRadio).value;
    settings.gmmPrewhiten = Control(kEqGmmPrewhitenCheck).value;
    settings.gmmQuadratic = Control(kEqGmmQuadraticRadio).value;
    settings.gmmBandwidthKind = Control(kEqGmmAndrewsRadio).value + 2 * Control(kEqGmmVariableNeweyWestRadio).value;
    int bandwidth = 0;
    settings.gmmFixedBandwidth =
        ParseInteger(ControlText(kEqGmmBandwidthEdit), &bandwidth) ? std::max(bandwidth, 0) : -1;
}

void GMMEstDialog::EnableWeighting() {
    const int timeSeries = Control(kEqGmmTimeSeriesRadio).value;
    for (int id : {kEqGmmPrewhitenCheck, kEqGmmBartlettRadio, kEqGmmQuadraticRadio, kEqGmmFixedRadio,
                   kEqGmmAndrewsRadio, kEqGmmVariableNeweyWestRadio, kEqGmmKernelLabel, kEqGmmBandwidthLabel})
        EnableControl(id, timeSeries);
    const int fixed = timeSeries && Control(kEqGmmFixedRadio).value;
    for (int id : {kEqGmmBandwidthEdit, kEqGmmBandwidthTextLabel, kEqGmmBandwidthUnitLabel}) EnableControl(id, fixed);
}

void GMMEstDialog::OnControlChanged(const DialogControl& control) {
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
    if (!IsInitialised() || equation_.coarseMethod != pageCoarse_) return;
    const DistributionRow& row = DistributionsOf(pageCoarse_);
    const int checked = CheckedRadio(*this, kDistributionGroup);
    const int ids[] = {kEqFirstDistributionRadio, kEqSecondDistributionRadio, kEqThirdDistributionRadio};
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
    left_ = DisplayCase(settings.censorLeft, 127);
    right_ = DisplayCase(settings.censorRight, 127);
    if (left_.empty() && right_.empty()) left_ = "0";
    indicator_ = settings.censorIndicator;
    truncated_ = settings.truncated;
}

TobitEstDialog::~TobitEstDialog() {
    if (equation_.coarseMethod != 12) return;
    EqDialogSettings& settings = Settings();
    settings.censorIndicator = indicator_;
    settings.truncated = truncated_;
    if (right_.empty() && Trimmed(left_) == "0") left_.clear();
    settings.censorLeft = Trimmed(UpperOutsideQuotes(left_));
    settings.censorRight = Trimmed(UpperOutsideQuotes(right_));
}

bool TobitEstDialog::DoDataExchange(bool save) {
    BinaryEstDialog::DoDataExchange(save);
    ExchangeEditString(*this, save, kEqLeftCensoringEdit, left_, 127);
    ExchangeEditString(*this, save, kEqRightCensoringEdit, right_, 127);
    if (save) {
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
    if (!IsInitialised() || equation_.coarseMethod != 14) return;
    const int checked = CheckedRadio(*this, kCountGroup);
    for (const auto& model : kCountModels)
        if (model.id == checked) equation_.fineMethod = model.code;
    const double variance = EvaluatedOrNA(ControlText(kEqCountVarianceEdit));
    if (!IsMissing(variance)) Settings().countVariance = variance;
}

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

// --- the options page ------------------------------------------------------------------------

EqOptionsPage::EqOptionsPage(TPropertySheet* sheet, EqDialogOptions& options)
    : TPropertyPage(sheet, "EQ_OPT_LS_P"), options_(options) {}

int EqOptionsPage::OnInitDialog() {
    SetControlItems(kEqStartingValuesList,
                    {"OLS/TSLS", ".8 x OLS/TSLS", ".5 x OLS/TSLS", ".3 x OLS/TSLS", "Zero", "User Supplied"});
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
    if (save) {
        if (Control(kEqStartingValuesList).value >= 0) options_.startingValues = Control(kEqStartingValuesList).value;
    } else {
        SetControlValue(kEqStartingValuesList, options_.startingValues);
        const std::vector<std::string>& items = Control(kEqStartingValuesList).items;
        SetControlText(kEqStartingValuesList, items[static_cast<size_t>(options_.startingValues)]);
    }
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

namespace {

// The specification page of the method; least squares for the methods
// whose pages are not built, and on a panel page.
TPropertyPage* MakeSpecificationPage(TPropertySheet& sheet, Equation& equation, EqDialogWorkArea& area,
                                     bool panelPage) {
    if (panelPage) return new LSEstDialog(&sheet, equation, area);
    switch (equation.coarseMethod) {
        case 2: return new TSLSEstDialog(&sheet, equation, area);
        case 6: return new GMMEstDialog(&sheet, equation, area);
        case 12: return new TobitEstDialog(&sheet, equation, area);
        case 13: return new BinaryEstDialog(&sheet, equation, area, "EQ_SPEC_Ordered");
        case 14: return new CountEstDialog(&sheet, equation, area);
        case 15: return new BinaryEstDialog(&sheet, equation, area, "EQ_SPEC_Binary");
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
        if (panelPage && equation.coarseMethod == 5) equation.coarseMethod = equation.fineMethod = 1;
        const bool withOptionsPage = !panelPage && (equation.coarseMethod == 1 || equation.coarseMethod == 2);
        int result = 0;
        {
            TPropertySheet sheet(ObjectWindowOf(&equation), "Equation Estimation");
            sheet.AddPage(MakeSpecificationPage(sheet, equation, area, panelPage));
            // The options of the other methods come with their estimators.
            if (withOptionsPage) sheet.AddPage(new EqOptionsPage(&sheet, options));
            result = sheet.DoModal();
            // The pages write their texts into the equation as they go.
        }
        if (result == kIdOk) {
            if (ErrorPending()) return false;
            TheFrame().RepaintMainFrame();
            WriteOptionsFromDialog(equation, options, withOptionsPage);
            // The stepwise pages are not built: a stepwise equation keeps its
            // search as it was, every other method drops it.
            if (equation.coarseMethod != 17) equation.ClearStepwise();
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
