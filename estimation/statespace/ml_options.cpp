// The maximum-likelihood options record and its option items.
#include "estimation/statespace/ml_options.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"

namespace {

// Option texts stay as typed and are evaluated each time a value is needed. This helper
// upper-cases a copy, evaluates it and clears the error a bad text leaves, so callers judge the
// text by its value alone. Option strings are parsed into run settings, the settings seed the
// record, the dialog edits it, and validation repairs bad entries before the dialog is shown
// again. The record then writes option items back out.
double Evaluate(const std::string& text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const double value = EvaluateExpressionAsNumber(upper.c_str());
    ClearError();
    return value;
}

}  // namespace

int MLEstOptions::GetMaxIterations() const {
    const double value = Evaluate(maxIterationsText);
    // The range test comes before the cast because converting a double outside the int range is
    // undefined. A fraction is cut, so 12.9 gives 12 and 0.5 gives 0, which Validate refuses.
    return IsMissing(value) || value < 0 || value > 2147483647.0 ? 0 : static_cast<int>(value);
}

double MLEstOptions::GetConvergence() const { return Evaluate(convergenceText); }

std::vector<std::string> MLEstOptions::ToOptionItems() const {
    std::vector<std::string> items;
    if (bhhh) items.emplace_back("B");
    items.push_back("M=" + std::to_string(GetMaxIterations()));
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", GetConvergence());
    items.push_back(std::string("C=") + text);
    items.push_back(speed ? "DERIV=F" : "DERIV=A");
    items.push_back(displaySettings ? "+SHOWOPTS" : "-SHOWOPTS");
    return items;
}

bool MLEstOptions::Validate(const std::string& pageSample) {
    const EstimationDefaults defaults = UserEstimationDefaults();
    bool valid = true;
    if (GetMaxIterations() <= 0) {
        ShowStatusText("Maximum number of iterations must be a positive integer");
        // The text itself is replaced, so a dialog run again over the record shows the default in
        // place of the refused entry.
        maxIterationsText = std::to_string(defaults.maxIterations);
        valid = false;
    }
    const double convergence = GetConvergence();
    if (IsMissing(convergence) || convergence <= 0) {
        ShowStatusText("Convergence criterion must be positive number");
        char text[40];
        std::snprintf(text, sizeof text, "%.12g", defaults.tolerance);
        convergenceText = text;
        valid = false;
    }
    if (sampleText.find_first_not_of(" \t") == std::string::npos) {
        ShowStatusText("Please provide a valid estimation sample");
        sampleText = pageSample;
        valid = false;
    }
    return valid;
}

MLRunSettings ReadMLOptionStrings(const std::string* options, int count) {
    MLRunSettings settings;
    if (ErrorPending()) return settings;
    EquationOptions items;
    // The copy stops at the capacity of the items array, while the scan for "B" below reads the
    // full count.
    for (int i = 0; i < count && i < kEquationOptionCount; ++i) items.items[i] = options[i];
    EqOptionsTran parsed;
    parsed.ParseIterationOptions(&items);
    if (ErrorPending()) return settings;
    for (int i = 0; i < count; ++i) {
        const std::string& item = options[i];
        // An item holding "=" is an assignment and not the method switch: "b" and "BHHH" match,
        // "B=2" does not.
        if (!item.empty() && std::toupper(static_cast<unsigned char>(item[0])) == 'B' && item.find('=') == std::string::npos)
            settings.bhhh = 1;
    }
    settings.showOptions = parsed.display ? 1 : 0;
    settings.fastDerivatives = parsed.fast ? 1 : 0;
    settings.maxIterations = parsed.Iterations().maxIterations;
    settings.convergence = parsed.Iterations().tolerance;
    return settings;
}

bool EditMLOptionsInDialog(MLEstOptions& record, const MLRunSettings& settings, const std::string& sampleText,
                           const std::string& pageSample) {
    if (ErrorPending() || !HasDialog("ML_ADVEST")) return false;
    // The record is overwritten before the dialog opens, so after Cancel it holds the values of
    // settings and not what it held before the call.
    record.maxIterationsText = std::to_string(settings.maxIterations);
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", settings.convergence);
    record.convergenceText = text;
    record.bhhh = settings.bhhh;
    record.marquardt = settings.bhhh ? 0 : 1;
    record.displaySettings = settings.showOptions;
    record.speed = settings.fastDerivatives;
    record.accuracy = settings.fastDerivatives ? 0 : 1;
    record.sampleText = sampleText.empty() ? pageSample : sampleText;
    MLOptionsDialogRecord dialog(record);
    // A refused entry has already been corrected by Validate, so the next round starts from usable
    // values. The loop ends on valid entries or on any answer other than OK.
    for (;;) {
        if (RunDialog("ML_ADVEST", dialog) != kDialogOk) return false;
        if (record.Validate(pageSample)) return true;
    }
}

