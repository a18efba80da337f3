// The one-equation system that an equation's GMM estimation runs: built
// from the equation's lines, settings and options, estimated, read back and
// destroyed within the call.
#include "estimation/system/system_one_equation.h"

#include <algorithm>
#include <sstream>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/least_squares/one_equation_system_access.h"
#include "estimation/system/system.h"
#include "estimation/system/system_handler.h"

namespace {

bool EstimateOneEquationSystem(Equation& owner, const OneEquationSystemSpec& spec, OneEquationSystemFit& fit) {
    if (ErrorPending()) return false;
    System system(1, &owner);
    std::string text;
    for (const std::string& line : spec.lines) text += line + "\r\n";
    system.SetText(text.c_str());
    system.methodCode = spec.method;
    system.iterationMode = kIterateOneStep;
    system.sampleText = spec.sampleText;
    system.whiteCovariance = spec.weighting.white;
    system.kernel = spec.weighting.quadratic;
    system.prewhiten = spec.weighting.prewhiten;
    system.bandwidthMethod = spec.weighting.bandwidthMethod;
    system.fixedBandwidth = spec.weighting.fixedBandwidth;
    int at = 0;
    for (const std::string& option : spec.options)
        if (!option.empty() && at < System::kOptionCount) system.options[at++] = UpperAscii(option);
    if (!system.EstimateWithStoredSettings()) return false;

    const SystemResults& results = system.results;
    std::istringstream names(results.coefNames);
    fit.coefficientNames.clear();
    for (std::string name; names >> name;) fit.coefficientNames.push_back(name);
    fit.coefficients = results.coefValues;
    fit.covariance = results.coefCovariance;
    fit.jStatistic = results.jStatistic;
    fit.instrumentCount = results.instrumentCount;
    // The header stays the system's: the equation writes its own sample
    // lines, and takes the settings and iteration lines.
    const size_t header = std::min(results.notes.size(), static_cast<size_t>(std::max(0, results.headerNoteCount)));
    fit.notes.assign(results.notes.begin() + static_cast<std::ptrdiff_t>(header), results.notes.end());

    // The residuals and the dependent side at the estimates, read from a
    // fresh handler as the system's residual views read them.
    system.LoadCoefficients(true);
    bool ok = false;
    {
        SysHandler handler(system, true, false);
        ok = handler.PrepareForViews(false) && handler.ResidualsByPosition(fit.residuals) &&
             handler.DependentByPosition(fit.dependent);
        if (ok) fit.rows = handler.EstimationRows();
    }
    system.RestoreCoefficients();
    return ok && !ErrorPending();
}

}  // namespace

void RegisterOneEquationSystem() {
    RegisterOneEquationSystemAccess(OneEquationSystemAccess{&EstimateOneEquationSystem});
}
