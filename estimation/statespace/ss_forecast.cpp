// Forecasts of a state-space object: the state at the forecast start from
// the filter over the data before it, then projections without data, over
// the whole forecast sample (dynamic) or n steps from each origin.
#include "estimation/statespace/ss_forecast.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/statespace/ss_handler.h"
#include "estimation/statespace/ss_kalman_filter.h"
#include "estimation/statespace/ss_kalman_smoother.h"
#include "estimation/statespace/ss_model_structure.h"
#include "estimation/statespace/ss_specification.h"
#include "estimation/statespace/state_space.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {


// The one-step prediction of the state at page observation t0 (s <= t0 <=
// e + 1 and beyond, through the data that exist before t0).
bool PredictedStateAt(StateSpace& ss, int start, int t0, std::vector<double>& mean, std::vector<double>& variance) {
    // With t0 at the start there is no earlier observation to filter, and the range start to t0 -
    // 1 would be empty. The prediction is then the model's initial mean and variance, read from a
    // handler over the single observation t0.
    if (t0 == start) {
        StateSpace copy;
        copy.CopyFrom(ss);
        SSHandler handler(copy, true, start, start);
        if (ErrorPending()) return false;
        handler.ApplyInitialConditions();
        mean = handler.filter->InitialMean();
        variance = handler.filter->InitialVariance();
        return !ErrorPending();
    }
    // The handler is built on a private copy, here and in the helpers below, so running it leaves
    // the caller's object out of the work.
    StateSpace copy;
    copy.CopyFrom(ss);
    // The range stops at t0 - 1 so that the observation at t0 has no influence on its own
    // prediction.
    SSHandler handler(copy, false, start, t0 - 1);
    if (ErrorPending()) return false;
    // The initial conditions go in before the outputs are asked for, because the filter recursion
    // starts from them.
    handler.ApplyInitialConditions();
    handler.filter->EnsureOutputs(kFilterPredState | kFilterPredStateCov);
    if (ErrorPending()) return false;
    const int m = handler.m, T = handler.observations;
    // Row T, one past the last observation's row T - 1, holds the prediction for t0. With start =
    // 10 and t0 = 30 the filter covers 20 observations and row 20 is read. For m = 3 that is
    // offset 60 in the states and 120 in the covariances, which take m(m + 1)/2 = 6 packed values
    // a row.
    const double* a = handler.filter->Output(kFilterPredState) + static_cast<size_t>(T) * m;
    const double* P = handler.filter->Output(kFilterPredStateCov) + static_cast<size_t>(T) * (m * (m + 1) / 2);
    mean.assign(a, a + m);
    variance.assign(static_cast<size_t>(m) * m, 0.0);
    // The packed covariance keeps one triangle. Each element is written to (i, j) and (j, i),
    // since the initial conditions are passed around as full m by m matrices.
    for (int i = 0; i < m; ++i)
        for (int j = 0; j <= i; ++j)
            variance[static_cast<size_t>(i * m + j)] = variance[static_cast<size_t>(j * m + i)] = P[PackedSymmetricIndex(m, i, j)];
    return true;
}

// A failed look-up keeps its code and detail (not a member when nothing
// was pending) with the subject naming the object.
void NameFailedLookUp(const std::string& subject) {
    // Code and detail are copied out before ClearError, which would otherwise take them away
    // before the new error is set. The pending test matters because a look-up can also fail
    // through the caller's cast, with no error raised.
    const int code = ErrorPending() ? ErrorCode() : kErrorNotAMember;
    const std::string detail = ErrorPending() ? CurrentError().detail.c_str() : "";
    ClearError();
    SetErrorWithChars(code, subject.c_str(), detail.c_str());
}

// The user's initial state: the page's vector (mean) and sym (variance)
// of the record's names. A failed look-up keeps its code with the subject
// naming the object; a size other than m is error 19.
bool UserInitialState(const SSForecastOptions& options, int m, std::vector<double>& mean, std::vector<double>& variance) {
    // The sizes are checked before any element is read, as the loops below run to m without
    // further tests. Mean and variance stay untouched on every failing path.
    const std::string meanName = UpperAscii(options.meanName), varianceName = UpperAscii(options.varianceName);
    auto* vector = dynamic_cast<nvMatrix*>(FindPageObject(meanName.c_str(), kTypeVector));
    if (!vector || ErrorPending()) {
        NameFailedLookUp("Initial state vector \"" + meanName + "\"");
        return false;
    }
    if (vector->GetRowCount() != m) {
        SetErrorWithChars(kErrorSizeError, "", ("in state prior mean vector \"" + meanName + "\"").c_str());
        return false;
    }
    auto* sym = dynamic_cast<TriangularMatrix*>(FindPageObject(varianceName.c_str(), kTypeSym));
    if (!sym || ErrorPending()) {
        NameFailedLookUp("Initial state variance matrix \"" + varianceName + "\"");
        return false;
    }
    if (sym->Order() != m) {
        SetErrorWithChars(kErrorSizeError, "", ("in state prior variance matrix \"" + varianceName + "\"").c_str());
        return false;
    }
    mean.resize(static_cast<size_t>(m));
    variance.assign(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    // Only the elements with j <= i are read from the sym, and each is mirrored to fill the full
    // matrix.
    for (int i = 0; i < m; ++i) {
        mean[static_cast<size_t>(i)] = *vector->ElementAt(0, i);
        for (int j = 0; j <= i; ++j)
            variance[static_cast<size_t>(i * m + j)] = variance[static_cast<size_t>(j * m + i)] = *sym->At(i, j);
    }
    return true;
}

// The model's own initial conditions (priors or defaults) when t0 lies in
// the estimation sample or just after it; before or beyond, a zero mean
// and diffuse states.
bool ComputedInitialState(StateSpace& ss, int s, int e, int t0, int m, std::vector<double>& mean,
                          std::vector<double>& variance) {
    // The upper limit is e + 1 because a forecast commonly begins right after the estimation
    // sample. With s = 10 and e = 50, t0 = 51 still gets the model's conditions, while 52 or 9
    // gets the diffuse start.
    if (t0 < s || t0 > e + 1) {
        mean.assign(static_cast<size_t>(m), 0.0);
        variance.assign(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
        // NA on the diagonal is how a diffuse state is marked; the off-diagonal elements stay
        // zero.
        for (int i = 0; i < m; ++i) variance[static_cast<size_t>(i * m + i)] = NA;
        return true;
    }
    StateSpace copy;
    copy.CopyFrom(ss);
    // The one-observation handler is placed at t0 itself, so the initial conditions are those the
    // model gives when started there, not those at s.
    SSHandler handler(copy, true, t0, t0);
    if (ErrorPending()) return false;
    handler.ApplyInitialConditions();
    mean = handler.filter->InitialMean();
    variance = handler.filter->InitialVariance();
    return !ErrorPending();
}

// The smoothed state at t0 (s <= t0 <= e) from the smoother over the
// estimation sample; just after it, the one-step prediction.
bool SmoothedStateAt(StateSpace& ss, int s, int e, int t0, std::vector<double>& mean, std::vector<double>& variance) {
    // The smoother's rows end at e, so a later t0 is served by the filter. An earlier t0 than s
    // would give a negative row below; ForecastStateSpace keeps this from happening by rejecting
    // or skipping such origins.
    if (t0 > e) return PredictedStateAt(ss, s, t0, mean, variance);
    StateSpace copy;
    copy.CopyFrom(ss);
    // The whole range s to e is run even though one row is wanted, because a smoothed state draws
    // on the observations after t0 as well as those before it.
    SSHandler handler(copy, false, s, e);
    if (ErrorPending()) return false;
    handler.ApplyInitialConditions();
    handler.smoother->EnsureOutputs(kSmoothState | kSmoothStateCov);
    if (ErrorPending()) return false;
    // Row r counts from the start of the estimation sample: with s = 10, t0 = 25 reads row 15.
    const int m = handler.m, r = t0 - s;
    const double* a = handler.smoother->Output(kSmoothState) + static_cast<size_t>(r) * m;
    const double* P = handler.smoother->Output(kSmoothStateCov) + static_cast<size_t>(r) * (m * (m + 1) / 2);
    mean.assign(a, a + m);
    variance.assign(static_cast<size_t>(m) * m, 0.0);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j <= i; ++j)
            variance[static_cast<size_t>(i * m + j)] = variance[static_cast<size_t>(j * m + i)] = P[PackedSymmetricIndex(m, i, j)];
    return true;
}

// The state a forecast starts from at t0 by the record's initialisation.
bool ForecastInitialState(StateSpace& ss, const SSForecastOptions& options, int s, int e, int t0, int m,
                          std::vector<double>& mean, std::vector<double>& variance) {
    // The default branch is the one-step prediction, which serves kOneStep and also a value
    // outside the enumeration.
    switch (options.initialisation) {
        case SSForecastOptions::kUser: return UserInitialState(options, m, mean, variance);
        case SSForecastOptions::kComputed: return ComputedInitialState(ss, s, e, t0, m, mean, variance);
        case SSForecastOptions::kSmoothedStates: return SmoothedStateAt(ss, s, e, t0, mean, variance);
        default: return PredictedStateAt(ss, s, t0, mean, variance);
    }
}

// Finds the page's series of this name or makes a stored one. An error from the look-up is
// dropped, because a missing series is the normal case for a new forecast name. Returns null when
// making the series fails, so callers test the result.
series* OutputSeries(const std::string& name) {
    auto* found = dynamic_cast<series*>(FindPageObject(name.c_str(), kTypeSeries));
    if (ErrorPending()) ClearError();
    if (found) return found;
    auto made = std::make_unique<series>(kSeriesStored);
    if (ErrorPending()) return nullptr;
    // The release passes the new series on to FinishNewObject, so the unique_ptr no longer deletes
    // it.
    return dynamic_cast<series*>(FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false));
}

}  // namespace

// Reads each "KEY=value" item into the record; items without "=" and unknown keys are ignored.
// Items are upper-cased first, so "m=n" works like "M=N" and the initial state names are stored in
// capitals. Later items override earlier ones.
void SSForecastOptions::ParseOptions(const std::vector<std::string>& items) {
    for (const std::string& raw : items) {
        const std::string item = UpperAscii(raw);
        const size_t sign = item.find('=');
        if (sign == std::string::npos) continue;
        const std::string key = TrimSpecText(item.substr(0, sign)), value = TrimSpecText(item.substr(sign + 1));
        if (key == "M") {
            // All three flags are reset first, so exactly one method is set after any "M=" item,
            // even when the list holds several.
            dynamic = nStep = smoothed = 0;
            if (!value.empty() && value[0] == 'N') nStep = 1;
            else if (!value.empty() && value[0] == 'S') smoothed = 1;
            else dynamic = 1;
        } else if (key == "N") {
            // The number is kept as text and is converted and checked only when the forecast is
            // run or the record validated.
            periods = value;
        } else if (key == "I") {
            const char letter = value.empty() ? 'O' : value[0];
            initialisation = letter == 'E' ? kComputed : letter == 'U' ? kUser : letter == 'S' ? kSmoothedStates : kOneStep;
        } else if (key == "MPRIOR" || key == "@MPRIOR") {
            meanName = value;
        } else if (key == "VPRIOR" || key == "@VPRIOR") {
            varianceName = value;
        }
    }
}

// Splits the text into groups, each an "@" keyword followed by its names. For "@state *f @signalse
// a b" the state names become "*f", the signal SE names "a b", and signals themselves are not
// wanted. Blank text leaves the record's defaults as they were.
void SSForecastOptions::ParseOutputNames(const std::string& text) {
    if (ErrorPending()) return;
    const std::vector<std::string> words = SplitSpecWords(text);
    if (words.empty()) return;
    // Signals are wanted by default. Once the user lists outputs, they must be asked for with
    // "@SIGNAL" like the rest, so the default is withdrawn here.
    signalsWanted = 0;
    if (words[0].find('@') == std::string::npos) {
        SetErrorWithChars(kErrorSyntax, "", ("in output name list: " + text).c_str());
        return;
    }
    std::string key, list;
    // Stores the group collected so far under its keyword, in any letter case. A keyword other
    // than these four is dropped together with its names.
    auto flush = [&]() {
        const std::string group = UpperAscii(key);
        if (group == "@SIGNAL") signalsWanted = 1, signalNames = list;
        else if (group == "@SIGNALSE") signalSEsWanted = 1, signalSENames = list;
        else if (group == "@STATE") statesWanted = 1, stateNames = list;
        else if (group == "@STATESE") stateSEsWanted = 1, stateSENames = list;
    };
    for (const std::string& word : words) {
        // A new keyword closes the group before it. The last group has no keyword after it, which
        // is why flush is called once more after the loop.
        if (word.find('@') != std::string::npos) {
            if (!key.empty()) flush();
            key = word;
            list.clear();
        } else {
            list += (list.empty() ? "" : " ") + word;
        }
    }
    if (!key.empty()) flush();
}

// Pairs names by position: result i belongs to names[i]. The list is upper-cased, so "*f" with the
// names GDP and CPI gives GDPF and CPIF.
std::vector<std::string> ExpandOutputNames(const std::string& list, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    const std::vector<std::string> words = SplitSpecWords(UpperAscii(list));
    // A pattern counts only when it is the sole word, and just its first "*" is replaced. Several
    // words are taken literally and must match the names in number.
    if (words.size() == 1 && words[0].find('*') != std::string::npos) {
        for (const std::string& name : names) {
            std::string made = words[0];
            made.replace(made.find('*'), 1, name);
            out.push_back(made);
        }
        return out;
    }
    if (words.size() != names.size()) {
        SetError(kErrorNamesCountMismatch);
        // The empty result alone does not tell a failure from an object without names, so callers
        // check for the pending error.
        return {};
    }
    return words;
}

// Runs in three stages: it fixes the samples, fills the four value tables by one of three methods,
// then writes the wanted series. The option checks are made here too, since this can be called
// without the dialog's Validate.
void ForecastStateSpace(StateSpace& ss, const SSForecastOptions& options) {
    if (ErrorPending()) return;
    if (!ss.IsEstimated()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return;
    }
    if (!options.signalsWanted && !options.signalSEsWanted && !options.statesWanted && !options.stateSEsWanted) {
        SetError(kErrorNoForecastOutput);
        return;
    }
    // A bare "*" expands to the signal names themselves, so the output would replace the series
    // the model was estimated on.
    if ((options.signalsWanted && TrimSpecText(options.signalNames) == "*") ||
        (options.signalSEsWanted && TrimSpecText(options.signalSENames) == "*")) {
        SetErrorWithChars(kErrorProcedureWillOverwrite, "", "original signal series");
        return;
    }
    int n = 1;
    if (options.nStep) {
        char* end = nullptr;
        const long value = std::strtol(options.periods.c_str(), &end, 10);
        // The whole text must be a number of at least 1: "4x" stops at the "x", and empty text
        // converts to 0, so both are refused.
        if (!end || *end != '\0' || value < 1) {
            SetError(kErrorNStepPeriods);
            return;
        }
        n = static_cast<int>(value);
    }
    // The estimation sample and the forecast sample as page observations.
    StateSpace estimationCopy;
    estimationCopy.CopyFrom(ss);
    // Built without a range, this handler supplies the estimation sample, from which s and e are
    // taken below.
    SSHandler estimation(estimationCopy, true);
    if (ErrorPending()) return;
    // The bracket lives until the function returns, so the copies of ss and the handlers made
    // below all come into being while it is in force.
    SSEstimatesInCoefficients bracket(ss, estimation);
    const int s = estimation.first, e = estimation.first + estimation.observations - 1;
    workfile* page = estimation.page;
    std::string text = options.sampleText;
    if (text.empty() && page->pageSample) text = page->pageSample->GetText(false).c_str();
    sample range(page, text.c_str());
    if (ErrorPending()) return;
    int t0 = -1, t1 = -1;
    // Finds the first and last included observations and insists on an unbroken run. With 5, 6 and
    // 8 included, t1 is 6 when 8 arrives, and 8 is not 7, so the error is set.
    for (int t = 0; t < page->ObservationCount(); ++t)
        if (range.IsIncluded(t)) {
            if (t0 < 0) t0 = t;
            else if (t != t1 + 1) {
                SetError(kErrorNoBreaksInSample);
                return;
            }
            t1 = t;
        }
    if (t0 < 0) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    // States from the estimation need origins inside it (or just after);
    // the user's or the model's initial state may start anywhere.
    const bool fromEstimation = options.initialisation == SSForecastOptions::kOneStep ||
                                options.initialisation == SSForecastOptions::kSmoothedStates;
    // The first target needs an origin n - 1 observations earlier: for t0 = 100 and n = 4 that is
    // 97. It is moved up to s, or to the page's start, when it would fall before it.
    const int first = options.nStep ? (fromEstimation ? std::max(s, t0 - n + 1) : std::max(0, t0 - n + 1)) : t0;
    // For n-step forecasts the maximum above already holds first at s or later, so this stops the
    // dynamic and smoothed forecasts that begin before the estimation sample.
    if (fromEstimation && first < s) {
        SetError(kErrorForecastInitialization);
        return;
    }
    // The projection handler without data over the whole span.
    StateSpace copy;
    copy.CopyFrom(ss);
    SSHandler projection(copy, true, first, t1);
    if (ErrorPending()) return;
    const int m = projection.m, signals = projection.n, T = projection.observations;
    std::vector<double> values[4];
    // The tables hold signals, signal SEs, states and state SEs in that order, one row per
    // forecast observation. They begin as NA, which is what remains for a target whose origin is
    // skipped.
    for (int k = 0; k < 4; ++k) values[k].assign(static_cast<size_t>(t1 - t0 + 1) * (k < 2 ? signals : m), NA);
    const uint32_t mask = kFilterPredSignal | kFilterPredSignalSE | kFilterPredState | kFilterPredStateSE;
    // Copies one target's row from the projection to the tables. The two count from different
    // starts: with first = 97 and t0 = 100, target 102 is row 5 of the projection and row 2 of the
    // tables. It must follow the RunRange that produced the row.
    auto collect = [&](int target) {
        const int index = target - first, row = target - t0;
        const double* out[4] = {projection.filter->Output(kFilterPredSignal), projection.filter->Output(kFilterPredSignalSE),
                                projection.filter->Output(kFilterPredState), projection.filter->Output(kFilterPredStateSE)};
        for (int k = 0; k < 4; ++k) {
            const int width = k < 2 ? signals : m;
            for (int i = 0; i < width; ++i)
                values[k][static_cast<size_t>(row) * width + i] = out[k][static_cast<size_t>(index) * width + i];
        }
    };
    std::vector<double> mean, variance;
    // Smoothing is tested first, so it wins if the n-step flag is also set.
    if (options.smoothed) {
        // The smoother over the forecast sample with the data it has, from
        // the state at its start.
        if (!ForecastInitialState(ss, options, s, e, t0, m, mean, variance)) return;
        StateSpace dataCopy;
        dataCopy.CopyFrom(ss);
        SSHandler smoothing(dataCopy, false, t0, t1);
        if (ErrorPending()) return;
        smoothing.filter->SetInitialConditions(mean, variance);
        // The order of the bits must match that of the value tables, because k indexes both.
        const uint32_t bits[4] = {kSmoothSignal, kSmoothSignalSE, kSmoothState, kSmoothStateSE};
        for (int k = 0; k < 4 && !ErrorPending(); ++k) {
            std::vector<double> out;
            if (!smoothing.smoother->GetOutputMatrix(bits[k], out)) return;
            std::copy(out.begin(), out.begin() + static_cast<long>(values[k].size()), values[k].begin());
        }
    } else if (!options.nStep) {
        if (!ForecastInitialState(ss, options, s, e, t0, m, mean, variance)) return;
        projection.filter->SetInitialConditions(mean, variance);
        // One run covers the whole span, since first equals t0 here. Each step continues from the
        // last prediction, so uncertainty builds up from t0 onward.
        projection.filter->RunRange(mask, 0, T);
        for (int target = t0; target <= t1 && !ErrorPending(); ++target) collect(target);
    } else {
        // Each origin's state from the data before it, then n - 1 steps.
        StateSpace dataCopy;
        dataCopy.CopyFrom(ss);
        std::unique_ptr<SSHandler> filtered;
        // The user's or the model's state serves every origin.
        std::vector<double> fixedMean, fixedVariance;
        // The state is worked out once, at t0, even though the origins differ; it is then placed
        // at each origin in turn.
        if (!fromEstimation && !ForecastInitialState(ss, options, s, e, t0, m, fixedMean, fixedVariance)) return;
        // One filter pass serves all origins. The last origin is t1 - n + 1, so data through t1 -
        // n are enough: with s = 10, t1 = 30 and n = 4 the filter covers 10 to 26, and origin 27
        // reads row 17, one past its 17 observations. When t1 - n lies before s, no origin after s
        // exists and the pass is left out.
        if (fromEstimation && options.initialisation == SSForecastOptions::kOneStep && t1 - n >= s) {
            filtered = std::make_unique<SSHandler>(dataCopy, false, s, t1 - n);
            if (ErrorPending()) return;
            filtered->ApplyInitialConditions();
            filtered->filter->EnsureOutputs(kFilterPredState | kFilterPredStateCov);
            if (ErrorPending()) return;
        }
        for (int target = t0; target <= t1 && !ErrorPending(); ++target) {
            // With n = 1 the origin is the target itself, predicted from the data before it. With
            // n = 4, target 102 has origin 99, whose state uses data through 98.
            const int origin = target - n + 1;
            // There is no starting state for an origin before first, so the target keeps its NA.
            if (origin < first) continue;
            if (!fromEstimation) {
                mean = fixedMean;
                variance = fixedVariance;
            } else if (options.initialisation == SSForecastOptions::kSmoothedStates) {
                if (!SmoothedStateAt(ss, s, e, origin, mean, variance)) return;
            } else if (origin == s || !filtered) {
                if (!PredictedStateAt(ss, s, origin, mean, variance)) return;
            } else {
                const int r = origin - s;
                const double* a = filtered->filter->Output(kFilterPredState) + static_cast<size_t>(r) * m;
                const double* P = filtered->filter->Output(kFilterPredStateCov) + static_cast<size_t>(r) * (m * (m + 1) / 2);
                mean.assign(a, a + m);
                variance.assign(static_cast<size_t>(m) * m, 0.0);
                for (int i = 0; i < m; ++i)
                    for (int j = 0; j <= i; ++j)
                        variance[static_cast<size_t>(i * m + j)] = variance[static_cast<size_t>(j * m + i)] =
                            P[PackedSymmetricIndex(m, i, j)];
            }
            projection.filter->SetInitialConditions(mean, variance);
            // The end of the range is exclusive. With first = 97, origin 99 and target 102 the run
            // is rows 2 to 5, which is n = 4 rows. The next origin overwrites overlapping rows, so
            // the target is collected at once.
            projection.filter->RunRange(mask, origin - first, target - first + 1);
            collect(target);
        }
    }
    // No series has been touched up to here, so a failure in the computations leaves existing
    // output series as they were.
    if (ErrorPending()) return;
    const std::string* lists[4] = {&options.signalNames, &options.signalSENames, &options.stateNames, &options.stateSENames};
    const int wanted[4] = {options.signalsWanted, options.signalSEsWanted, options.statesWanted, options.stateSEsWanted};
    for (int k = 0; k < 4 && !ErrorPending(); ++k) {
        if (!wanted[k]) continue;
        // The expanded names are used by position below, so their order must be that of the
        // columns in the value tables.
        const std::vector<std::string> names = ExpandOutputNames(*lists[k], k < 2 ? ss.signalNames : ss.stateNames);
        if (ErrorPending()) return;
        const int width = k < 2 ? signals : m;
        for (int i = 0; i < width && !ErrorPending(); ++i) {
            series* target = OutputSeries(names[static_cast<size_t>(i)]);
            if (!target || ErrorPending()) return;
            // Only t0 to t1 is written; in a series that already existed, this loop leaves the
            // other observations alone.
            for (int t = t0; t <= t1; ++t)
                target->SetValue(t, values[k][static_cast<size_t>(t - t0) * width + i]);
        }
    }
}

// The checks run in a fixed order and the first failure ends them, so the user sees one message at
// a time. Some failures only show a status text, others also leave an error pending, and the
// caller has to clear it before trying again.
bool SSForecastOptions::Validate(const StateSpace& ss, const std::string& pageSample) {
    if (ErrorPending()) return false;
    if (TrimSpecText(sampleText).empty()) {
        // The page's sample is put into the record but the check still fails, so the dialog comes
        // back with the sample filled in for the user to confirm.
        sampleText = pageSample;
        ShowStatusText("Please specify a forecast sample");
        return false;
    }
    if (initialisation == kUser && (TrimSpecText(meanName).empty() || TrimSpecText(varianceName).empty())) {
        ShowStatusText("Please specify initial values for user-defined initialization");
        return false;
    }
    if (nStep) {
        char* end = nullptr;
        const std::string text = TrimSpecText(periods);
        const long value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || !end || *end != '\0' || value < 1) {
            periods = "1";
            ShowStatusText("Number of n-step forecast periods must be a positive integer");
            return false;
        }
    }
    // The trimmed lists are written back to the record, so the comparison with "*" below also
    // catches a list typed with blanks around it.
    for (std::string* list : {&signalNames, &signalSENames, &stateNames, &stateSENames}) *list = TrimSpecText(*list);
    const bool wildcards = (signalsWanted && signalNames.find_first_of("*?") != std::string::npos) ||
                           (signalSEsWanted && signalSENames.find_first_of("*?") != std::string::npos);
    // A pattern builds series names out of signal names, which cannot work when a signal is an
    // expression and would give the same name twice for duplicates.
    if ((ss.duplicateSignal || ss.expressionSignal) && wildcards) {
        SetErrorWithChars(kErrorWildcardsNotAllowed, "", "when there are expressions or duplicates in the signals");
        ShowStatusText("Wildcards characters not allowed when there are expressions or duplicates in the signals");
        return false;
    }
    if ((signalsWanted && signalNames == "*") || (signalSEsWanted && signalSENames == "*")) {
        SetErrorWithChars(kErrorProcedureWillOverwrite, "", "original signal series");
        ShowStatusText("Procedure will overwrite original signal series");
        return false;
    }
    const struct {
        int wanted;
        const std::string* list;
        bool states;
        const char* message;
    } lists[] = {{signalsWanted, &signalNames, false, "Number of signal names does not match number of series"},
                 {signalSEsWanted, &signalSENames, false, "Number of signal SE names does not match number of series"},
                 {statesWanted, &stateNames, true, "Number of state names does not match number of series"},
                 {stateSEsWanted, &stateSENames, true, "Number of state SE names does not match number of series"}};
    for (const auto& list : lists) {
        if (!list.wanted) continue;
        // The expansion is called only for the error it raises when the counts differ; its result
        // is discarded and the names are built again when the forecast is run.
        ExpandOutputNames(*list.list, list.states ? ss.stateNames : ss.signalNames);
        if (ErrorPending()) {
            ShowStatusText(list.message);
            return false;
        }
    }
    if (!signalsWanted && !signalSEsWanted && !statesWanted && !stateSEsWanted) {
        SetError(kErrorNoForecastOutput);
        ShowStatusText("No forecast output specified");
        return false;
    }
    return true;
}

// Shows the dialog until the record passes Validate, then runs the forecast. Nothing is computed
// on Cancel or when the dialog is not available.
void ForecastStateSpaceWithDialog(StateSpace& ss) {
    if (ErrorPending()) return;
    if (!ss.IsEstimated()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return;
    }
    if (!HasDialog("SS_Forecast")) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const std::string pageSample = page && page->pageSample ? page->pageSample->GetText(false).c_str() : "";
    SSForecastOptions record;
    record.sampleText = pageSample;
    // The dialog record refers to this same options record, so accepted edits are what Validate
    // and the forecast read.
    SSForecastDialogRecord dialog(record);
    for (;;) {
        if (RunDialog("SS_Forecast", dialog) != kDialogOk) {
            ShowStatusText("");
            return;
        }
        // An error left pending would make the next Validate return false at its first line,
        // whatever the user had corrected, so it has to be cleared before the loop goes round.
        if (record.Validate(ss, pageSample)) break;
        // Each failed check's error is cleared before the next showing.
        ClearError();
    }
    ShowStatusText("Computing forecasts...");
    ForecastStateSpace(ss, record);
    // On failure the completed message is withheld and the error stays pending for the caller.
    if (!ErrorPending()) ShowStatusText("Forecast completed...");
}
