// The solve sheet's page record and its two directions, the sheet's run
// over the model, and the scenario sheet's copy and apply operations.
#include "model/solve_page_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/object_header.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "model/solve_options.h"
#include "data/series/series.h"
#include "workfile/pages/workfile.h"

namespace {

// Moves solve settings between a ModelSolveSpec and the texts and switches of the solve sheet, and
// carries out the scenario copy and apply operations. RunSolveSheet fills a SolvePageData with
// FromSpec, lets the sheet edit it, and writes it back with ToSpec on OK alone, whereas scenarios
// are edited in place and restored from a saved copy otherwise. CopyScenario and
// ApplyOverridesToActuals share the helpers that find, make and fill page series, linking a
// scenario's variables to its series by name plus alias suffix.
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
    // The finite test refuses "inf" and "nan", which strtod accepts, and numbers that overflow
    // such as 1e999.
    return end && *end == '\0' && std::isfinite(*value);
}

bool Blank(const std::string& text) { return TrimmedBlanks(text).empty(); }

}  // namespace

void SolvePageData::FromSpec(const ModelSolveSpec& spec) {
    stochastic = spec.stochastic ? 1 : 0;
    // The page holds both sides of a choice as separate switches, here and for several pairs
    // below, so they are derived as complements to start out consistent.
    deterministic = 1 - stochastic;
    structural = deterministic ? spec.structural : 0;
    dynamic = spec.dynamic ? 1 : 0;
    // Static and fit both have dynamic at 0; interactions tells them apart, 1 for static and 0 for
    // fit.
    staticSolution = !spec.dynamic && spec.interactions ? 1 : 0;
    fit = spec.interactions ? 0 : 1;
    for (int k = 0; k < 9; ++k) track[k] = spec.track[k];
    // Preset for a switch to stochastic: the standard deviation, and the
    // alternate's statistics like the active's until it is tracked.
    if (deterministic) track[1] = 1;
    // Has to follow the preset above, so that the alternate's deviation flag picks up the 1 set
    // there.
    if (!spec.track[3]) track[4] = track[1], track[5] = track[2];
    iterations = std::to_string(spec.maxIterations);
    convergence = Format(spec.convergence);
    // Cuts the level to five decimals. The added 1e-7 keeps a product such as 94999.99999999999
    // from dropping to 94999, so a tail of 0.05 shows as 0.95.
    confidence = Format(std::floor((1 - spec.tailProbability) * 100000 + 1e-7) * 0.00001);
    repetitions = std::to_string(spec.repetitions);
    failurePercent = Format(100 * spec.failureFraction);
    multiplier = Format(spec.covarianceMultiplier);
    digits = std::to_string(spec.significantDigits);
    zeroThreshold = Format(spec.zeroThreshold);
    // These cuts limit the lengths of the texts the page receives; a longer text comes back from
    // ToSpec shortened.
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
    // Holds the first refusal while the remaining fields are still transferred. A false result
    // therefore leaves the spec updated except for the refused values.
    int refused = 0;
    double value = 0;
    // A blank convergence or iterations text is no error and keeps the spec's value.
    if (!Blank(convergence)) {
        // Tighter than the C= option's limit of 0.2.
        if (!ReadNumber(convergence, &value) || value > 0.01 || value < 1e-15) refused = kErrorConvergenceRange;
        else spec.convergence = value;
    }
    if (!Blank(iterations)) {
        if (!ReadNumber(iterations, &value) || value <= 0 || value > 100000) {
            // With both fields out of range, the convergence error is the one reported.
            if (!refused) refused = kErrorIterationsRange;
        } else {
            spec.maxIterations = static_cast<int>(value);
        }
    }
    // Fit and static both take precedence over the dynamic switch, which is not read here.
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
    // Flags 4 to 6 count only with the alternate tracked; otherwise they are cleared, which also
    // discards the values FromSpec preset for display.
    for (int k = 4; k < 7; ++k) spec.track[k] = track[3] ? track[k] : 0;
    spec.track[7] = spec.track[8] = 0;
    if (stochastic && track[3]) {
        // A stochastic solve with the alternate tracks its deviations too.
        spec.track[6] = 1;
        // A deviation statistic is produced when either scenario asks for it. With flag 1 set and
        // flags 2, 4 and 5 clear, flag 7 becomes 1 and flag 8 becomes 0.
        spec.track[7] = track[1] || track[4] ? 1 : 0;
        spec.track[8] = track[2] || track[5] ? 1 : 0;
    }
    spec.innovationSample = innovationSample;
    spec.fullSampleQuantiles = fullSampleQuantiles;
    // From here on, a number that is unreadable or outside its range is passed over without an
    // error and the spec keeps its earlier value. Digits and the zero threshold are the
    // exceptions, being moved to the nearest limit.
    if (ReadNumber(confidence, &value) && value > 0.0001 && value < 0.9999) spec.tailProbability = 1 - value;
    if (ReadNumber(repetitions, &value) && value > 0 && value <= 2147483647.0) spec.repetitions = static_cast<int>(value);
    spec.solveSample = solveSample;
    spec.solver = solver;
    spec.trackAll = trackAll;
    spec.trackedList = UpperAscii(trackedList);
    spec.tracedList = UpperAscii(tracedList);
    spec.digitsOn = digitsOn;
    spec.zeroOn = zeroOn;
    // The limits are 1 and 12, so 15 is stored as 12 and 0 as 1.
    if (ReadNumber(digits, &value)) spec.significantDigits = value <= 0 ? 1 : value > 12 ? 12 : static_cast<int>(value);
    if (ReadNumber(zeroThreshold, &value)) spec.zeroThreshold = value < 0 ? 0 : value > 0.1 ? 0.1 : value;
    spec.terminalCondition = terminalCondition;
    spec.bothDirections = bothDirections;
    spec.initExcludedFromActuals = initExcludedFromActuals;
    if (ReadNumber(multiplier, &value) && value > 1e-10 && value < 1000000) spec.covarianceMultiplier = value;
    // The page shows a percentage: 2 is stored as 0.02, the reverse of FromSpec.
    if (ReadNumber(failurePercent, &value) && value >= 0 && value < 100) spec.failureFraction = value * 0.01;
    spec.diagonalCovariance = diagonalCovariance;
    spec.scaleToInnovationSD = scaleToInnovationSD;
    spec.coefficientUncertainty = coefficientUncertainty;
    spec.repetitionPage = repetitionPage;
    spec.replacePage = replacePage;
    spec.minimumFeedbackOrder = minimumFeedbackOrder;
    spec.analyticDerivatives = analyticDerivatives;
    if (refused) {
        // Set after the transfer, once all fields have been handled.
        SetErrorWithChars(refused, "", "");
        return false;
    }
    return true;
}

int Model::RunSolveSheet(int mode, bool solve) {
    if (ErrorPending()) return 0;
    const char* sheetName = solve ? "Model Solution" : "Scenario Specification";
    if (!HasDialog(sheetName)) return 0;
    // The pages edit the scenarios in place: Cancel gives them back.
    ScenarioList saved(false);
    // The copy has to be taken before the sheet opens, since its pages change the scenarios
    // directly.
    scenarios.CopyTo(saved);
    SolvePageData data;
    // The sheet works on this separate record, so options needs no restoring on Cancel.
    data.FromSpec(options);
    SolveSheetRecord sheet;
    sheet.model = this;
    sheet.data = &data;
    sheet.mode = mode;
    if (RunSheet(sheetName, sheet) != kDialogOk) {
        saved.CopyTo(scenarios);
        return 0;
    }
    // The result is not used here: a refused value leaves its error pending while 1 is still
    // returned, so callers have to test ErrorPending as well.
    data.ToSpec(options);
    // Follows ToSpec, so that the flags are set with the new options in place.
    SetEquationFlags();
    // The window shows the new tracking and override marks.
    if (HasOpenWindow()) {
        RefreshObjectWindow(Header()->window, 1);
    }
    return 1;
}

void Model::SolveWithDialog() {
    // The second test stops the solve when OK was pressed but ToSpec refused a value.
    if (RunSolveSheet(0, true) == 1 && !ErrorPending()) Solve();
}

namespace {

// The blank-separated words of a list, brackets kept with their word.
std::vector<std::string> ListWords(const std::string& text) { return ArgumentWords(text); }

// A word without its parenthesised sample, upper-cased.
std::string WordName(const std::string& word) { return UpperAscii(word.substr(0, word.find('('))); }

// Null stands for three cases alike: no active page, no object of that name, or an object that is
// not a series.
series* PageSeries(const std::string& name) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    nobject* found = page ? page->FindObject(name.c_str(), 0, false) : nullptr;
    return found && found->IsSeries() ? static_cast<series*>(found) : nullptr;
}

// The page series of the name, made when missing; null when the name is no
// valid series name (the error cleared: the word is skipped).
series* PageSeriesOrNew(const std::string& name) {
    if (series* found = PageSeries(name)) return found;
    if (CheckObjectName(name.c_str(), true) != 0) {
        // Clearing matters because the callers' loops break on a pending error; one unusable name
        // would otherwise end the whole copy.
        ClearError();
        return nullptr;
    }
    auto* made = new series(name.c_str(), 1, 1, kSeriesStored);
    // A failed construction shows through the pending error, not the pointer, so the object is
    // deleted before the error is dropped.
    if (ErrorPending()) {
        delete made;
        ClearError();
        return nullptr;
    }
    return made;
}

// Every observation of from into to, the dependents of to recalculated.
void AssignSeries(series& to, series& from) {
    // Values are matched by position, up to the shorter count; later observations of the target
    // keep what they had. Dependents are recalculated once, after the last value is in place.
    const int n = std::min(to.Count(), from.Count());
    for (int i = 0; i < n; ++i) to.SetValue(i, from.Value(i));
    to.RecalculateDependents(0, true);
}

}  // namespace

void Model::CopyScenario(int source, int destination, bool replace, bool createSeries) {
    if (ErrorPending()) return;
    Scenario* from = scenarios.At(source);
    if (!from) return;
    // An index at or past the end stands for a new scenario, created further down once the
    // refusals are behind.
    Scenario* to = destination < scenarios.Count() ? scenarios.At(destination) : nullptr;
    int refused = 0;
    if (to && to->writeProtected) refused = kErrorScenarioDestinationProtected;
    // Tested last, so copying a protected scenario onto itself reports the same-scenario error.
    if (source == destination) refused = kErrorScenarioCopySame;
    if (refused) {
        SetError(refused);
        return;
    }
    if (!to) to = scenarios.CreateNumbered();
    if (replace) {
        to->overrides = from->overrides;
        to->excludes = from->excludes;
    } else {
        // Overrides are compared as whole words in their typed case, so the same variable with
        // another sample is added as a further word.
        const std::vector<std::string> own = ListWords(to->overrides);
        for (const std::string& word : ListWords(from->overrides))
            if (std::find(own.begin(), own.end(), word) == own.end()) to->overrides += " " + word;
        // Excludes are compared by name alone: where the destination already has "GDP(1990 2000)",
        // a source word "gdp" is not added and the destination's sample stays.
        std::vector<std::string> excluded;
        for (const std::string& word : ListWords(to->excludes)) excluded.push_back(WordName(word));
        for (const std::string& word : ListWords(from->excludes))
            if (std::find(excluded.begin(), excluded.end(), WordName(word)) == excluded.end()) to->excludes += " " + word;
        // Appending to an empty list leaves a leading blank, removed here.
        to->overrides = TrimmedBlanks(to->overrides);
        to->excludes = TrimmedBlanks(to->excludes);
    }
    // A built-in destination receives the lists but no series of its own.
    if (ErrorPending() || !createSeries || to->builtIn) return;
    // Walks the source's overrides, not the merged list, so series for words the destination
    // already had alone are left untouched.
    for (const std::string& typed : ListWords(from->overrides)) {
        if (ErrorPending()) break;
        const std::string word = UpperAscii(typed);
        series* values = PageSeries(word + from->aliasSuffix);
        // With suffixes "_1" and "_2", GDP_1 is copied to GDP_2. If GDP_1 is missing and GDP is a
        // model variable, the values of GDP itself are the starting point.
        if (!values && FindVariable(word)) values = PageSeries(word);
        if (!values) continue;
        if (series* target = PageSeriesOrNew(word + to->aliasSuffix)) AssignSeries(*target, *values);
    }
}

// The reverse direction of an override: with suffix "_1", the values of GDP_1 are written into
// GDP, which is made if the page lacks it. Overrides without a scenario series are skipped,
// leaving their actuals unchanged, and the scenario's own lists are not altered.
void Model::ApplyOverridesToActuals(const Scenario& scenario) {
    for (const std::string& typed : ListWords(scenario.overrides)) {
        if (ErrorPending()) break;
        const std::string word = UpperAscii(typed);
        series* values = PageSeries(word + scenario.aliasSuffix);
        if (!values) continue;
        if (series* actual = PageSeriesOrNew(word)) AssignSeries(*actual, *values);
    }
}
