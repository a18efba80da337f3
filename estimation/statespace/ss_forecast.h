// SSForecastOptions, the option record of a state-space FORECAST, its
// dialog "SS_Forecast", and the dynamic and n-step-ahead forecasts of
// signals and states with their standard errors.
#pragma once

#include <string>
#include <vector>

#include "core/objects/dialog_host.h"

class StateSpace;

struct SSForecastOptions {
    std::string sampleText;
    std::string signalNames = "*f", signalSENames = "*se", stateNames = "*f", stateSENames = "*se";
    int signalsWanted = 1, signalSEsWanted = 0, statesWanted = 0, stateSEsWanted = 0;
    int dynamic = 1, nStep = 0, smoothed = 0;
    std::string periods = "1";
    // The state the forecast starts from: the one-step prediction of the
    // estimation (O), the smoothed state (S), the model's own initial
    // conditions (E) or the user's vector and sym (U) named below.
    enum Initialisation : int { kOneStep = 0, kSmoothedStates = 1, kComputed = 2, kUser = 3 };
    int initialisation = kOneStep;
    std::string meanName, varianceName;

    // "M=" (N n-step, S smoothed, otherwise dynamic), "N=" periods, "I="
    // (O, S, E, U; otherwise one-step) and the names of the user's
    // initial state "MPRIOR=" and "VPRIOR=" (also with "@").
    void ParseOptions(const std::vector<std::string>& items);
    // Groups of words led by "@SIGNAL", "@SIGNALSE", "@STATE", "@STATESE";
    // error 14 when the first word has no "@".
    void ParseOutputNames(const std::string& text);
    // Whether the record can be used: an empty sample becomes the page's
    // (status "Please specify a forecast sample"), bad n-step periods
    // become "1", user initialisation needs both names (status "Please
    // specify initial values for user-defined initialization"), and the
    // name lists are checked (errors 480, 715, 716, 719 left pending), each
    // with its status-bar message.
    bool Validate(const StateSpace& ss, const std::string& pageSample);
};

// The record of the "SS_Forecast" dialog, run through the dialog host over
// the options, which keep the edits only on OK.
struct SSForecastDialogRecord : DialogRecord {
    explicit SSForecastDialogRecord(SSForecastOptions& edited) : options(edited) {}
    SSForecastOptions& options;
};

// FORECAST through the dialog (view 35): shown again until the record
// passes its check; Cancel forecasts nothing.
void ForecastStateSpaceWithDialog(StateSpace& ss);

// The names of a wanted list against the object's names: one pattern with
// "*" gives one name each, otherwise the words themselves; error 716 when
// their number differs.
std::vector<std::string> ExpandOutputNames(const std::string& list, const std::vector<std::string>& names);

// FORECAST over the page's current sample: the series of the record's
// wanted outputs, found or made. Errors 718, 720, 715, 716, 719, 14.
void ForecastStateSpace(StateSpace& ss, const SSForecastOptions& options);
