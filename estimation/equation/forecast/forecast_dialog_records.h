// The record of the forecast dialog, run through the dialog host when an
// interactive FORECAST or FIT lacks its name: "EQ_FORECAST", or
// "EQ_FORECAST_SIMPLE" for an equation whose dependent side is a plain
// series. Without the window kit a forecast that lacks its name or sample
// refuses as a batch command does.
#pragma once

#include "core/objects/dialog_host.h"
#include "estimation/equation/forecast/forecast_handler.h"

class Equation;

struct ForecastDialogRecord : DialogRecord {
    ForecastDialogRecord(Equation& forecast, ForecastOptions& edited) : equation(forecast), options(edited) {}
    Equation& equation;        // not owned; the dialog shows its name and method
    ForecastOptions& options;  // not owned; its form analysis done, OK writes the controls into it
};

// Whether the forecast dialog can be asked.
inline bool CanAskForecastOptions() { return HasDialog("EQ_FORECAST"); }

// The forecast dialog over the options: true when OK wrote the controls
// back, false on Cancel or without the dialog.
inline bool AskForecastOptions(Equation& equation, ForecastOptions& options) {
    ForecastDialogRecord record(equation, options);
    const int answer = options.secondLabel.empty() ? RunDialog("EQ_FORECAST_SIMPLE", record)
                                                   : RunDialog("EQ_FORECAST", record);
    return answer == kDialogOk;
}
