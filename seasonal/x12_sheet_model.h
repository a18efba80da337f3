// The logic of the "X12 Options" sheet without its windows: the flat dialog
// record, its copies from and to X12Options with the regressor texts they
// build, the outlier date dialog's checks and entry texts, and the record
// the procedure runs the sheet over through the dialog host.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

class X12Options;

struct X12DialogRecord {
    char baseName[20];
    int mode[4];            // multiplicative, additive, pseudo-additive, log-additive
    int save[6];            // D10, D11, D12, D13, D16, D18
    int trendAuto, trendFixed;
    char trendLength[16];
    int stabilityNone, slidingSpans, history;
    int residualCheck, outlierDetection, spectralPlots;
    char arimaModel[256];
    char arimaSample[128];
    int constant, seasonalDummies;
    char modelFile[256];
    int arimaNone, arimaInLine, arimaFromFile;
    int outOfSample, best;
    int transformNone, transformLogistic, transformAuto, transformBoxCox;
    char power[16];
    int calendarNone, calendarX11, calendarArima;
    int aic;
    int tradingNone, tradingDayOfWeek, tradingWeekdayWeekend, tradingStock;
    int holidays[4];        // Easter, Labor Day, Thanksgiving/Christmas, Statistics Canada Easter
    int seasonalFilter;
    int stockDay;
    int holidayDays[4];
};

// Fills the zeroed record. For another series or page than the last
// sheet's both outlier lists are emptied and the ARIMA sample text is not
// kept; on a quarterly page Labor Day and Thanksgiving are off and a stock
// trading-day choice shows as none.
void ToDialogRecord(X12Options& options, X12DialogRecord& record, const void* source, const void* page, bool quarterly,
                    const std::string& programDirectory);
// The record back into the options, with the X11-step and ARIMA-step
// regressor texts; the series and page become the last sheet's.
void FromDialogRecord(X12Options& options, const X12DialogRecord& record, const void* source, const void* page);

// One outlier of the date dialog: type 0 ao, 1 ls, 2 tc, 3 rp; dates as
// year and period; the sample's first and last observation as year and
// period. Error 1117 for a date outside the sample (a level shift must lie
// after the first observation), 1118 for a ramp that ends before it
// starts. False with the error pending.
bool CheckX12OutlierDates(int type, int year, int period, int endYear, int endPeriod, int firstYear, int firstPeriod,
                          int lastYear, int lastPeriod);
// "ao1995.10", or "rp1995.01-1996.03" for a ramp.
std::string X12OutlierText(int type, int year, int period, int endYear, int endPeriod);
// An entry read back; error 500 "unknown X12 outlier type" for another
// prefix. False with the error pending.
bool ParseX12OutlierText(const std::string& text, int* type, int* year, int* period, int* endYear, int* endPeriod);

// The adjustment sample as the outlier date dialog lists it.
struct X12SheetSample {
    int periodsPerYear = 12;  // 4 or 12
    int firstYear = 0, firstPeriod = 1;
    int lastYear = 0, lastPeriod = 1;
};

// The "X12 Options" sheet's record: its pages edit the flat record, and
// its outlier lists are edited in the options directly. Without the window
// kit the procedure runs the record's settings.
struct X12OptionsSheetRecord : DialogRecord {
    X12DialogRecord fields;
    X12Options* options = nullptr;
    X12SheetSample range;
};
