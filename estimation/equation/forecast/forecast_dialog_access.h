// What an interactive FORECAST or FIT needs of the window kit above this
// library: the forecast dialog over an option record. The kit registers it
// at its start-up; without it a forecast that lacks its name or sample
// refuses as a batch command does.
#pragma once

class Equation;
struct ForecastOptions;

struct ForecastDialogAccess {
    // Runs the forecast dialog over the record, whose form analysis is
    // done: 1 when OK wrote the controls back into it, 0 on Cancel.
    int (*Run)(Equation& equation, ForecastOptions& options) = nullptr;
};
void RegisterForecastDialogAccess(const ForecastDialogAccess& access);
const ForecastDialogAccess& GetForecastDialogAccess();
