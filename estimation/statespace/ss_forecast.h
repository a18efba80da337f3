// SSForecastOptions, the option record of a state-space FORECAST, and the
// dynamic and n-step-ahead forecasts of signals and states with their
// standard errors.
#pragma once

#include <string>
#include <vector>

class StateSpace;

struct SSForecastOptions {
    std::string sampleText;
    std::string signalNames = "*f", signalSENames = "*se", stateNames = "*f", stateSENames = "*se";
    int signalsWanted = 1, signalSEsWanted = 0, statesWanted = 0, stateSEsWanted = 0;
    int dynamic = 1, nStep = 0, smoothed = 0;
    std::string periods = "1";

    // "M=" (N n-step, S smoothed, otherwise dynamic) and "N=" periods.
    void ParseOptions(const std::vector<std::string>& items);
    // Groups of words led by "@SIGNAL", "@SIGNALSE", "@STATE", "@STATESE";
    // error 14 when the first word has no "@".
    void ParseOutputNames(const std::string& text);
};

// The names of a wanted list against the object's names: one pattern with
// "*" gives one name each, otherwise the words themselves; error 716 when
// their number differs.
std::vector<std::string> ExpandOutputNames(const std::string& list, const std::vector<std::string>& names);

// FORECAST over the page's current sample: the series of the record's
// wanted outputs, found or made. Errors 718, 720, 715, 716, 719, 14.
void ForecastStateSpace(StateSpace& ss, const SSForecastOptions& options);
