// The record of the dialog that SEAS and X11 run through the dialog host
// when a command typed in the command window gives no method: the method,
// the options of X11 and the names of the output series. X11 asks through
// "X11_SEAS", the moving average through "X00_SEAS". Without the window kit
// the command runs with the method and names it was given, as in a program.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

// The dialog's record; OK writes the choices and names. Each choice is 0 or
// 1; in a group of radios exactly one is set.
struct SeasDialogRecord : DialogRecord {
    std::string adjustedName;  // at most 24 characters
    std::string factorName;
    int x11Multiplicative = 0, x11Additive = 0, movingMultiplicative = 0, movingAdditive = 0;
    int slidingSpans = 0;
    int holidayNever = 1, holidayAlways = 0, holidayIfSignificant = 0;
    int tradingNever = 1, tradingAlways = 0, tradingIfSignificant = 0;
    // In: monthly data leave the holiday and trading-day choices beyond
    // "Never" enabled.
    bool monthly = false;
};
