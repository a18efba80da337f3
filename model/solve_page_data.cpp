// The solve sheet's page record and its two directions.
#include "model/solve_page_data.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "model/solve_options.h"

namespace {

std::string Format(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

// A number of the whole text (blanks around it allowed); false for a blank
// or unreadable text.
bool ReadNumber(const std::string& text, double* value) {
    const std::string trimmed = TrimmedBlanks(text);
    if (trimmed.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(trimmed.c_str(), &end);
    return end && *end == '\0' && std::isfinite(*value);
}

bool Blank(const std::string& text) { return TrimmedBlanks(text).empty(); }

}  // namespace

void SolvePageData::FromSpec(const ModelSolveSpec& spec) {
    stochastic = spec.stochastic ? 1 : 0;
    deterministic = 1 - stochastic;
    structural = deterministic ? spec.structural : 0;
    dynamic = spec.dynamic ? 1 : 0;
    staticSolution = !spec.dynamic && spec.interactions ? 1 : 0;
    fit = spec.interactions ? 0 : 1;
    for (int k = 0; k < 9; ++k) track[k] = spec.track[k];
    // Preset for a switch to stochastic: the standard deviation, and the
    // alternate's statistics like the active's until it is tracked.
    if (deterministic) track[1] = 1;
    if (!spec.track[3]) track[4] = track[1], track[5] = track[2];
    iterations = std::to_string(spec.maxIterations);
    convergence = Format(spec.convergence);
    confidence = Format(std::floor((1 - spec.tailProbability) * 100000 + 1e-7) * 0.00001);
    repetitions = std::to_string(spec.repetitions);
    failurePercent = Format(100 * spec.failureFraction);
    multiplier = Format(spec.covarianceMultiplier);
    digits = std::to_string(spec.significantDigits);
    zeroThreshold = Format(spec.zeroThreshold);
    solveSample = spec.solveSample.substr(0, 512);
    innovationSample = spec.innovationSample.substr(0, 512);
    repetitionPage = spec.repetitionPage.substr(0, 18);
    trackedList = spec.trackedList.substr(0, 48000);
    tracedList = spec.tracedList.substr(0, 16000);
    startFromActuals = spec.startFromActuals ? 1 : 0;
    previousSolution = 1 - startFromActuals;
    trackAll = spec.trackAll ? 1 : 0;
    trackListed = 1 - trackAll;
    fullSampleQuantiles = spec.fullSampleQuantiles ? 1 : 0;
    solveSampleQuantiles = 1 - fullSampleQuantiles;
    extendedSearch = spec.extendedSearch;
    stopOnMissing = spec.stopOnMissing;
    detailedMessages = spec.detailedMessages;
    bootstrap = spec.bootstrap;
    diagonalCovariance = spec.diagonalCovariance;
    scaleToInnovationSD = spec.scaleToInnovationSD;
    coefficientUncertainty = spec.coefficientUncertainty;
    replacePage = spec.replacePage;
    minimumFeedbackOrder = spec.minimumFeedbackOrder;
    analyticDerivatives = spec.analyticDerivatives;
    digitsOn = spec.digitsOn;
    zeroOn = spec.zeroOn;
    bothDirections = spec.bothDirections;
    initExcludedFromActuals = spec.initExcludedFromActuals;
    solver = spec.solver;
    terminalCondition = spec.terminalCondition;
}

bool SolvePageData::ToSpec(ModelSolveSpec& spec) const {
    int refused = 0;
    double value = 0;
    if (!Blank(convergence)) {
        // Tighter than the C= option's limit of 0.2.
        if (!ReadNumber(convergence, &value) || value > 0.01 || value < 1e-15) refused = kErrorConvergenceRange;
        else spec.convergence = value;
    }
    if (!Blank(iterations)) {
        if (!ReadNumber(iterations, &value) || value <= 0 || value > 100000) {
            if (!refused) refused = kErrorIterationsRange;
        } else {
            spec.maxIterations = static_cast<int>(value);
        }
    }
    spec.dynamic = !staticSolution && !fit ? 1 : 0;
    spec.interactions = fit ? 0 : 1;
    spec.structural = structural;
    spec.extendedSearch = extendedSearch;
    spec.stopOnMissing = stopOnMissing;
    spec.startFromActuals = startFromActuals;
    spec.stochastic = stochastic;
    spec.detailedMessages = detailedMessages;
    spec.bootstrap = bootstrap;
    for (int k = 0; k < 4; ++k) spec.track[k] = track[k];
    for (int k = 4; k < 7; ++k) spec.track[k] = track[3] ? track[k] : 0;
    spec.track[7] = spec.track[8] = 0;
    if (stochastic && track[3]) {
        // A stochastic solve with the alternate tracks its deviations too.
        spec.track[6] = 1;
        spec.track[7] = track[1] || track[4] ? 1 : 0;
        spec.track[8] = track[2] || track[5] ? 1 : 0;
    }
    spec.innovationSample = innovationSample;
    spec.fullSampleQuantiles = fullSampleQuantiles;
    if (ReadNumber(confidence, &value) && value > 0.0001 && value < 0.9999) spec.tailProbability = 1 - value;
    if (ReadNumber(repetitions, &value) && value > 0 && value <= 2147483647.0) spec.repetitions = static_cast<int>(value);
    spec.solveSample = solveSample;
    spec.solver = solver;
    spec.trackAll = trackAll;
    spec.trackedList = UpperAscii(trackedList);
    spec.tracedList = UpperAscii(tracedList);
    spec.digitsOn = digitsOn;
    spec.zeroOn = zeroOn;
    if (ReadNumber(digits, &value)) spec.significantDigits = value <= 0 ? 1 : value > 12 ? 12 : static_cast<int>(value);
    if (ReadNumber(zeroThreshold, &value)) spec.zeroThreshold = value < 0 ? 0 : value > 0.1 ? 0.1 : value;
    spec.terminalCondition = terminalCondition;
    spec.bothDirections = bothDirections;
    spec.initExcludedFromActuals = initExcludedFromActuals;
    if (ReadNumber(multiplier, &value) && value > 1e-10 && value < 1000000) spec.covarianceMultiplier = value;
    if (ReadNumber(failurePercent, &value) && value >= 0 && value < 100) spec.failureFraction = value * 0.01;
    spec.diagonalCovariance = diagonalCovariance;
    spec.scaleToInnovationSD = scaleToInnovationSD;
    spec.coefficientUncertainty = coefficientUncertainty;
    spec.repetitionPage = repetitionPage;
    spec.replacePage = replacePage;
    spec.minimumFeedbackOrder = minimumFeedbackOrder;
    spec.analyticDerivatives = analyticDerivatives;
    if (refused) {
        SetErrorWithChars(refused, "", "");
        return false;
    }
    return true;
}

int Model::RunSolveSheet(int mode, bool solve) {
    if (ErrorPending()) return 0;
    const ModelDialogAccess& dialogs = GetModelDialogAccess();
    if (!dialogs.RunSolveSheet) return 0;
    // The pages edit the scenarios in place: Cancel gives them back.
    ScenarioList saved(false);
    scenarios.CopyTo(saved);
    SolvePageData data;
    data.FromSpec(options);
    if (dialogs.RunSolveSheet(*this, data, mode, solve) != 1) {
        saved.CopyTo(scenarios);
        return 0;
    }
    data.ToSpec(options);
    SetEquationFlags();
    return 1;
}

void Model::SolveWithDialog() {
    if (RunSolveSheet(0, true) == 1 && !ErrorPending()) Solve();
}
