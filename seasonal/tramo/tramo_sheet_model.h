// The logic of the TRAMO/SEATS option sheet without its windows: the flat
// dialog record and its copies from and to the option record, the entry
// texts of user regressors and outliers with their checks, which controls
// a choice enables, and the record the options run the sheet over through
// the dialog host.
#pragma once

#include <string>
#include <vector>

#include "core/objects/dialog_host.h"

class oxTramoSeatsOptions;
class series;
class workfile;
struct TramoSample;

// The record the sheet's pages exchange with their controls (ids beside).
struct TramoSeatsDialogData {
    char baseName[20];      // 3099
    int save[8];            // 3115 .. 3122 (HAT, LIN, POL, SA, TRD, IR, SF, CYC)
    int runSeats;           // 3114
    char horizon[8];        // 3113
    char orders[6][8];      // AR 3107, MA 3108, D 3109, SAR 3110, SMA 3111, SD 3112
    int tradingSignificant; // 3127
    int userHoliday;        // 3150
    char holidaySeries[24]; // 3151
    int transformation;     // 3101
    int arimaSearch;        // 3102
    int outliers;           // 3104
    int easter;             // 3105
    int tradingDay;         // 3106
};

// Fills the cleared record from the option record; for another series or
// page than the last sheet's the outlier list is emptied first.
void ToDialogData(oxTramoSeatsOptions& options, TramoSeatsDialogData& data, const series* source, const workfile* page);
// Copies the record back (names in capitals, numbers that are no number
// 0) and remembers the series and page.
void FromDialogData(oxTramoSeatsOptions& options, const TramoSeatsDialogData& data, const series* source,
                    const workfile* page);
// The checks after OK: a holiday series that is not a series of the page
// (error 998), then the base name. False with the error pending.
bool CheckSheetResult(const oxTramoSeatsOptions& options);

// Whether an order edit (its control id) may be edited under the ARIMA
// choice: all six for fixed orders, D and SD for fixed differences, none
// when the orders are searched.
bool OrderEditEnabled(int arimaSearch, int controlId);
// The SEATS series (SA .. CYC) can be saved only when SEATS runs.
bool SaveBoxEnabled(int flag, bool runSeats);

// "NAME(holiday, regeff=trd)" for a regressor entry; the allocation index
// is the entry dialog's list (0 add, 1 trd, 2 cyc, 3 sf, 4 irr, 5 sa).
std::string RegressorEntryText(const std::string& name, bool holiday, int allocation);
// Error 1158 (the name as subject) unless the name is a series or group of
// the current page.
bool CheckRegressorEntryName(const std::string& name);
// "ao=1995.10, regeff=add": type 0 ao, 1 ls, 2 tc, 3 io; the date is the
// year alone when the seasonal frequency is 1.
std::string OutlierEntryText(int type, int year, int period, int seasonalFrequency, int allocation);
// Error 1117 unless year + period / 100 lies within the sample's first and
// last (the years alone on an annual page).
bool CheckOutlierDate(int year, int period, const TramoSample& range);
// Adds the entry (editIndex < 0) or replaces the one edited; a text the list
// holds already changes nothing. True when the list changed.
bool AddOrReplaceEntry(std::vector<std::string>& list, const std::string& text, int editIndex);

// The "TRAMO/SEATS Options" sheet's record: its pages edit the flat
// record, and its entry lists are edited in the options record directly;
// the outlier dates are checked against the sample. Without the window kit
// the procedure runs the record's settings.
struct TramoOptionsSheetRecord : DialogRecord {
    TramoSeatsDialogData fields;
    oxTramoSeatsOptions* options = nullptr;
    const TramoSample* range = nullptr;
};
