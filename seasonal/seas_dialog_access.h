// What SEAS and X11 need of the window kit above this library: the dialog
// that asks for the method, the options of X11 and the names of the output
// series when a command typed in the command window gives no method. The
// kit registers it at its start-up; without it the command runs with the
// method and names it was given, as in a program.
#pragma once

#include <string>

// The dialog's record. Each choice is 0 or 1; in a group of radios exactly
// one is set.
struct SeasDialogRecord {
    std::string adjustedName;  // at most 24 characters
    std::string factorName;
    int x11Multiplicative = 0, x11Additive = 0, movingMultiplicative = 0, movingAdditive = 0;
    int slidingSpans = 0;
    int holidayNever = 1, holidayAlways = 0, holidayIfSignificant = 0;
    int tradingNever = 1, tradingAlways = 0, tradingIfSignificant = 0;
};

struct SeasDialogAccess {
    // Runs the dialog of X11 ("X11_SEAS") or of the moving average
    // ("X00_SEAS") over the record; the monthly flag leaves the holiday and
    // trading-day choices beyond "Never" enabled. 1 when OK wrote the
    // record, 0 on Cancel.
    int (*RunSeasDialog)(SeasDialogRecord& record, bool census, bool monthly) = nullptr;
};
void RegisterSeasDialogAccess(const SeasDialogAccess& access);
const SeasDialogAccess& GetSeasDialogAccess();
