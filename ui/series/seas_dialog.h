// The seasonal adjustment dialog of SEAS and X11 ("X11_SEAS", "X00_SEAS").
#pragma once

// Control numbers of the dialog.
constexpr int kSeasAdjustedEdit = 852, kSeasFactorEdit = 853;
constexpr int kSeasX11Multiplicative = 961, kSeasX11Additive = 960;
constexpr int kSeasMovingMultiplicative = 851, kSeasMovingAdditive = 850;
constexpr int kSeasSlidingSpans = 962;
constexpr int kSeasTradingNever = 966, kSeasTradingAlways = 967, kSeasTradingIfSignificant = 968;
constexpr int kSeasHolidayNever = 963, kSeasHolidayAlways = 964, kSeasHolidayIfSignificant = 965;

// Registers the runners (the templates are templates/seas_dialog.dlg);
// called by StartUi.
void RegisterSeasDialogWithTheKit();
