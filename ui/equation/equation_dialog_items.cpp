// The equation estimation sheet's option items: the method settings of a
// run (GMM weighting, censoring, the count variance, the ARCH model) read
// from the equation's items and written back as items.
#include "ui/equation/equation_dialog_items.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/method_codes.h"

namespace eq_dialog {

EqDialogSettings& Settings() {
    static EqDialogSettings settings;
    return settings;
}

std::string KeyOf(const std::string& item) { return UpperAscii(item.substr(0, item.find('='))); }

std::string ValueOf(const std::string& item) {
    const size_t sign = item.find('=');
    return sign == std::string::npos ? std::string() : item.substr(sign + 1);
}

std::string DisplayCase(const std::string& text, size_t limit) {
    vstring shown(text.substr(0, limit).c_str());
    shown.ApplyCaseSetting();
    return shown.c_str();
}

bool ParseInteger(const std::string& text, int* value) {
    const std::string trimmed = TrimmedBlanks(text);
    if (trimmed.empty()) return false;
    char* end = nullptr;
    const long parsed = std::strtol(trimmed.c_str(), &end, 10);
    if (*end != '\0') return false;
    *value = static_cast<int>(parsed);
    return true;
}

double EvaluatedOrNA(const std::string& text) {
    const double value = EvaluateAsNumber(text.c_str());
    if (ErrorPending()) {
        ClearError();
        return NA;
    }
    return value;
}

void CheckRadio(TDialog& dialog, std::initializer_list<int> group, int checked) {
    for (int id : group)
        if (dialog.HasControl(id)) dialog.SetControlValue(id, id == checked ? 1 : 0);
}

int CheckedRadio(const TDialog& dialog, std::initializer_list<int> group) {
    for (int id : group)
        if (dialog.HasControl(id) && dialog.Control(id).value) return id;
    return 0;
}

void KeepRadioGroup(TDialog& dialog, const DialogControl& control, std::initializer_list<int> group) {
    if (control.kind != ControlKind::kRadioButton || !control.value) return;
    for (int id : group)
        if (id == control.id) {
            CheckRadio(dialog, group, control.id);
            return;
        }
}

void FillList(TDialog& dialog, int id, const std::vector<std::string>& items, int selected) {
    if (!dialog.HasControl(id)) return;
    dialog.SetControlItems(id, items);
    const bool inRange = selected >= 0 && selected < static_cast<int>(items.size());
    dialog.SetControlValue(id, inRange ? selected : -1);
    dialog.SetControlText(id, inRange ? items[static_cast<size_t>(selected)] : std::string());
}

int SelectedIndex(const TDialog& dialog, int id, int fallback) {
    if (!dialog.HasControl(id)) return fallback;
    const DialogControl& list = dialog.Control(id);
    return list.value >= 0 && list.value < static_cast<int>(list.items.size()) ? list.value : fallback;
}

void ShowControls(TDialog& dialog, std::initializer_list<int> ids, bool shown) {
    for (int id : ids)
        if (dialog.HasControl(id)) dialog.ShowControl(id, shown ? kShowShow : kShowHide);
}

void EnableControls(TDialog& dialog, std::initializer_list<int> ids, bool enabled) {
    for (int id : ids)
        if (dialog.HasControl(id)) dialog.EnableControl(id, enabled ? 1 : 0);
}

void ExchangeFlag(TDialog& dialog, bool save, int id, bool& flag) {
    int value = flag ? 1 : 0;
    ExchangeCheck(dialog, save, id, value);
    flag = value != 0;
}

std::string G12(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

namespace {

// The ARCH items: the orders from the first two items when they are
// integer texts, then each item's key compared exactly (the keywords
// "INTEGRATED" and "VT" without regard to case).
void ReadArchOptions(const EquationOptions& options, ArchDialogSettings& arch) {
    for (int i = 0; i < 2; ++i) {
        int order = 0;
        if (ParseInteger(options.items[i], &order)) (i == 0 ? arch.archOrder : arch.garchOrder) = order;
    }
    for (int i = 0; i < kEquationOptionCount; ++i) {
        const std::string& item = options.items[i];
        if (item.empty()) continue;
        const size_t sign = item.find('=');
        if (sign != std::string::npos) {
            const std::string key = item.substr(0, sign);
            const std::string value = item.substr(sign + 1);
            const double number = EvaluatedOrNA(value);
            int integer = 0;
            if (key == "PARCH") {
                arch.model = 4;
                if (!IsMissing(number)) {
                    arch.power = number;
                    arch.fixedPower = 1;
                }
            } else if ((key == "TDIST" || key == "GED") && !IsMissing(number)) {
                arch.fixedParameter = 1;
                (key == "GED" ? arch.gedParameter : arch.tDegrees) = number;
            } else if (key == "ASY" && ParseInteger(value, &integer)) {
                arch.asymmetricOrder = integer;
            } else if (key == "THRSH" && ParseInteger(value, &integer)) {
                arch.thresholdOrder = integer;
            } else if (key == "ARCHM") {
                const std::string kind = UpperAscii(value);
                if (kind == "STD" || kind == "SD") arch.inMean = 1;
                else if (kind == "VAR") arch.inMean = 2;
                else if (kind == "LOG") arch.inMean = 3;
            }
            continue;
        }
        if (item == "R" || item == "M") arch.inMean = 1;
        else if (item == "V") arch.inMean = 2;
        else if (item == "T") arch.model = 0, arch.thresholdOrder = 1;
        else if (item == "PARCH") arch.model = 4;
        else if (item == "EGARCH") arch.model = 1;
        else if (item == "E") arch.model = 1, arch.asymmetricOrder = arch.archOrder;
        else if (item == "NGARCH") arch.model = 8;
        else if (item == "CGARCH" || item == "C") arch.model = 2;
        else if (item == "A") arch.model = 2, arch.thresholdOrder = 1;
        else if (UpperAscii(item) == "INTEGRATED") arch.integrated = 1;
        else if (UpperAscii(item) == "VT") arch.varianceTarget = 1;
    }
}

// The ARCH items in the order the estimator reads them: the orders first
// (unless both are 1), the asymmetric and threshold orders, the
// restriction, the distribution's fixed parameter, the model and the
// in-mean term.
void WriteArchOptions(int fine, const ArchDialogSettings& arch, std::vector<std::string>& items) {
    if (arch.archOrder != 1 || arch.garchOrder != 1) {
        items.push_back(std::to_string(arch.archOrder));
        items.push_back(std::to_string(arch.garchOrder));
    }
    if (!(arch.asymmetricOrder == 1 && arch.asymmetricOrder == arch.archOrder))
        items.push_back("ASY=" + std::to_string(arch.asymmetricOrder));
    if (arch.thresholdOrder != 0) {
        if (arch.model != 2) items.push_back("THRSH=" + std::to_string(arch.thresholdOrder));
        else if (arch.thresholdOrder > 0) items.push_back("THRSH=1");
    }
    if (arch.integrated) items.push_back("INTEGRATED");
    if (arch.varianceTarget) items.push_back("VT");
    if (fine == kMethodArchStudentT) items.push_back(arch.fixedParameter ? "TDIST=" + G12(arch.tDegrees) : "TDIST");
    if (fine == kMethodArchGed) items.push_back(arch.fixedParameter ? "GED=" + G12(arch.gedParameter) : "GED");
    if (arch.model == 1) items.push_back("EGARCH");
    else if (arch.model == 2) items.push_back("CGARCH");
    else if (arch.model == 4) items.push_back(arch.fixedPower ? "PARCH=" + G12(arch.power) : "PARCH");
    // NGARCH has no entry in the model list: written so that an equation
    // left as it was keeps its model.
    else if (arch.model == 8) items.push_back("NGARCH");
    static const char* const kInMean[] = {"", "ARCHM=SD", "ARCHM=VAR", "ARCHM=LOG"};
    if (arch.inMean >= 1 && arch.inMean <= 3) items.push_back(kInMean[arch.inMean]);
}

}  // namespace

void ReadMethodOptionsForDialog(const Equation& equation) {
    EqDialogSettings& settings = Settings();
    settings = EqDialogSettings{};
    const int coarse = equation.coarseMethod;
    for (const std::string& item : equation.options.items) {
        if (item.empty()) continue;
        const char first = UpperAscii(item[0]);
        const std::string value = ValueOf(item);
        if (item.find('=') != std::string::npos) {
            if (value.empty()) continue;
            if (first == 'B') {
                const std::string upper = UpperAscii(value);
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
        else if (first == 'N' && coarse == kMethodGMM) settings.gmmPrewhiten = 1;
        else if (first == 'Q') settings.gmmQuadratic = 1;
        else if (first == 'T' && coarse == kMethodCensored) settings.truncated = 1;
        else if (first == 'W') settings.gmmCrossSection = 1;
    }
    if (coarse == kMethodArch) ReadArchOptions(equation.options, settings.arch);
}

int WriteMethodOptionsFromDialog(Equation& equation) {
    const int coarse = equation.coarseMethod;
    if (coarse == kMethodLS || coarse == kMethodTSLS || coarse == kMethodGMM) equation.fineMethod = coarse;
    const EqDialogSettings& settings = Settings();
    std::vector<std::string> items;
    if (coarse == kMethodArch) WriteArchOptions(equation.fineMethod, settings.arch, items);
    if (settings.includeLagged == 0 && (coarse == kMethodTSLS || coarse == kMethodGMM)) items.push_back("NOEXINST");
    if (coarse == kMethodGMM) {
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
    } else if (coarse == kMethodCensored) {
        if (settings.censorLeft != "0" || !settings.censorRight.empty()) {
            if (!settings.censorLeft.empty()) items.push_back("L=" + settings.censorLeft);
            if (!settings.censorRight.empty()) items.push_back("R=" + settings.censorRight);
        }
        if (settings.censorIndicator) items.push_back("I");
        if (settings.truncated) items.push_back("T");
    } else if (coarse == kMethodCount && settings.countVariance != 1) {
        items.push_back("V=" + G12(settings.countVariance));
    }
    const int count = std::min(static_cast<int>(items.size()), kEquationOptionCount);
    for (int i = 0; i < kEquationOptionCount; ++i)
        equation.options.items[i] = i < count ? items[static_cast<size_t>(i)] : "";
    return count;
}

}  // namespace eq_dialog
