// What the property sheets of model variables change in the model: the
// active scenario's overrides, and the exogenous sheet's state put back on
// Cancel.
#include <string>

#include "core/text/text_case.h"
#include "model/model.h"
#include "model/model_dialogs.h"

void Model::SetOverridden(const std::string& name, bool on) {
    Scenario* scenario = scenarios.active;
    if (!scenario) return;
    EditNameList(UpperAscii(name), scenario->overrides, !on);
    SetEquationFlags();
    MarkModified();
}

int ModSeries::ShowExogenousProperties() {
    const auto run = GetModelDialogAccess().RunExogenousSheet;
    if (!run || !model) return 0;
    Scenario* scenario = model->scenarios.active;
    const int savedBits = overrideBits;
    const std::string savedError = exogenousStandardError;
    const std::string savedOverrides = scenario ? scenario->overrides : std::string();
    const int button = run(*model, *this);
    if (button != 1) {
        // The scenario's list goes back with the bit, so the two agree.
        if (scenario) scenario->overrides = savedOverrides;
        exogenousStandardError = savedError;
        model->SetEquationFlags();
        overrideBits = savedBits;
    }
    std::string cleaned;
    for (char c : exogenousStandardError)
        if (static_cast<unsigned char>(c) > ' ') cleaned += c;
    cleaned = UpperAscii(cleaned);
    exogenousStandardError = cleaned == "NA" ? std::string() : cleaned;
    return button;
}
