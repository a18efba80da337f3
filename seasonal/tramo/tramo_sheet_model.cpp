// The option sheet's record, entry texts and checks.
#include "seasonal/tramo/tramo_sheet_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/lists/var_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "seasonal/tramo/tramo_options.h"
#include "workfile/pages/workfile.h"

namespace {

// The allocation index selects the word. Both entry text functions clamp it to 0..5, so a change
// in the number of words needs both clamps changed too.
const char* const kAllocationWords[6] = {"add", "trd", "cyc", "sf", "irr", "sa"};

// Copies a text into a field, cut to one character less than the field.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
    // snprintf ends the field with a null even when it cuts: a name of 25 characters keeps 19 in
    // the 20 byte baseName.
    std::snprintf(field, N, "%s", text.c_str());
}

// atoi stops at the first character that is no digit, so "12x" gives 12 and an empty text 0. The
// edit fields hold at most seven characters, which cannot overflow an int.
int Number(const char* text) { return std::atoi(text); }

}  // namespace

bool oxTramoSeatsOptions::RunOptionsDialog(series& source, const TramoSample& range) {
    if (ErrorPending() || !HasDialog("TRAMO/SEATS Options")) return false;
    for (;;) {
        // Each round starts with a fresh record filled from the options. As FromDialogData has
        // stored the entries before the check, a refused sheet comes back with what the user
        // typed.
        TramoOptionsSheetRecord sheet;
        sheet.options = this;
        sheet.range = &range;
        ToDialogData(*this, sheet.fields, &source, GetCurrentWorkfile());
        // Leaving the sheet skips FromDialogData, so the flat settings stay as the last OK left
        // them.
        if (RunSheet("TRAMO/SEATS Options", sheet) != kDialogOk) return false;
        FromDialogData(*this, sheet.fields, &source, GetCurrentWorkfile());
        if (CheckSheetResult(*this)) break;
        // A check that fails quietly (an empty base name) asks again too.
        if (!ErrorPending()) SetErrorWithChars(kErrorMessageInSubject, "TRAMO/SEATS needs a base name for its output series.", nullptr);
        ShowError();
    }
    fromCommand = false;
    return true;
}

// The options are not const because the outlier list may be emptied here. The entry lists
// themselves are not copied to the flat record.
void ToDialogData(oxTramoSeatsOptions& options, TramoSeatsDialogData& data, const series* source, const workfile* page) {
    std::memset(&data, 0, sizeof data);
    // Outlier dates belong to one series on one page. The comparison is by pointer, with the pair
    // FromDialogData stored at the last OK, so outliers entered before a failed check survive the
    // next round.
    if (source != options.lastSeries || page != options.lastPage) options.outlierList.clear();
    Put(data.baseName, options.baseName);
    for (int k = 0; k < 8; ++k) data.save[k] = options.save[k] ? 1 : 0;
    data.runSeats = options.runMode == 1 || options.runMode == 2;
    Put(data.horizon, std::to_string(options.horizon));
    // The order AR, MA, D, SAR, SMA, SD must match the pointer array in FromDialogData; otherwise
    // values would change places on the way back.
    const int orders[6] = {options.ar, options.ma, options.d, options.sar, options.sma, options.sd};
    for (int k = 0; k < 6; ++k) Put(data.orders[k], std::to_string(orders[k]));
    data.tradingSignificant = options.tradingDaySignificant;
    data.userHoliday = options.userHoliday;
    Put(data.holidaySeries, options.holidaySeries);
    data.transformation = options.transformation;
    data.arimaSearch = options.arimaSearch;
    data.outliers = options.outliers;
    data.easter = options.easter;
    data.tradingDay = options.tradingDay;
}

void FromDialogData(oxTramoSeatsOptions& options, const TramoSeatsDialogData& data, const series* source,
                    const workfile* page) {
    // strnlen bounds the read by the field size, so a field filled to its last byte without a
    // closing null is still read within its bounds.
    options.baseName = UpperAscii(std::string(data.baseName, strnlen(data.baseName, sizeof data.baseName)));
    for (int k = 0; k < 8; ++k) options.save[k] = data.save[k] != 0;
    // The box knows two states, so run modes 1 and 2 both show it ticked and a ticked box comes
    // back as 2.
    options.runMode = data.runSeats ? 2 : 0;
    options.transformation = data.transformation;
    options.arimaSearch = data.arimaSearch;
    options.outliers = data.outliers;
    options.easter = data.easter;
    options.tradingDay = data.tradingDay;
    options.tradingDaySignificant = data.tradingSignificant != 0;
    options.userHoliday = data.userHoliday != 0;
    options.holidaySeries = UpperAscii(std::string(data.holidaySeries, strnlen(data.holidaySeries, sizeof data.holidaySeries)));
    int* const orders[6] = {&options.ar, &options.ma, &options.d, &options.sar, &options.sma, &options.sd};
    for (int k = 0; k < 6; ++k) *orders[k] = Number(data.orders[k]);
    options.horizon = Number(data.horizon);
    options.lastSeries = source;
    options.lastPage = page;
}

// The holiday series is looked up on the current page first; the base name check decides last and
// may return false without setting an error, which RunOptionsDialog covers with its own message.
bool CheckSheetResult(const oxTramoSeatsOptions& options) {
    if (ErrorPending()) return false;
    if (options.userHoliday && !options.holidaySeries.empty()) {
        nobject* found = FindPageObject(options.holidaySeries.c_str(), 0);
        if (!found || !found->IsSeries()) {
            const std::string text = "User holiday series " + options.holidaySeries +
                                     " does not exist or is not a series in the current workfile";
            SetErrorWithChars(kErrorMessageInSubject, text.c_str(), nullptr);
            return false;
        }
    }
    return options.CheckBaseName();
}

bool OrderEditEnabled(int arimaSearch, int controlId) {
    if (arimaSearch == 0) return controlId >= 3107 && controlId <= 3112;
    if (arimaSearch == 1) return controlId == 3109 || controlId == 3112;
    return false;
}

// Flags 0 to 2 are the ones SourceOf can serve from TRAMO's files alone.
bool SaveBoxEnabled(int flag, bool runSeats) { return flag < 3 || runSeats; }

std::string RegressorEntryText(const std::string& name, bool holiday, int allocation) {
    // "tax", no holiday and allocation 1 give "TAX(regeff=trd)"; an allocation of 9 is clamped to
    // 5 and gives "sa".
    return UpperAscii(name) + "(" + (holiday ? "holiday, " : "") + "regeff=" + kAllocationWords[std::clamp(allocation, 0, 5)] + ")";
}

bool CheckRegressorEntryName(const std::string& name) {
    nobject* found = FindPageObject(UpperAscii(name).c_str(), 0);
    if (found && (found->IsSeries() || dynamic_cast<var_list*>(found))) return true;
    SetErrorWithChars(kErrorTramoNotSeriesOrGroup, UpperAscii(name).c_str(), nullptr);
    return false;
}

std::string OutlierEntryText(int type, int year, int period, int seasonalFrequency, int allocation) {
    static const char* const kTypes[4] = {"ao=", "ls=", "tc=", "io="};
    char date[24];
    // The period needs two digits, or periods 1 and 10 could be confused: type 1, 1995, period 1
    // and allocation 0 give "ls=1995.01, regeff=add".
    if (seasonalFrequency == 1) std::snprintf(date, sizeof date, "%d", year);
    else std::snprintf(date, sizeof date, "%d.%02d", year, period);
    return std::string(kTypes[std::clamp(type, 0, 3)]) + date + ", regeff=" + kAllocationWords[std::clamp(allocation, 0, 5)];
}

bool CheckOutlierDate(int year, int period, const TramoSample& range) {
    // Dates compare as year + period / 100 in whole hundredths.
    const bool annual = range.seasonalFrequency == 1;
    int lastParts[3] = {0, 0, 0};
    // Without a sample object the last date stays 0, and a date in any positive year is then
    // refused.
    if (range.range) range.range->ObsToDateParts(range.last, lastParts);
    const int lastPeriod = annual ? 0 : lastParts[1];
    // For a sample from 1990.05 to 2000.12 the limits are 199005 and 200012, so 1990 period 4
    // gives 199004 and is refused. Whole numbers avoid the rounding of fractions such as 0.05.
    const int code = year * 100 + (annual ? 0 : period);
    const int first = range.startYear * 100 + (annual ? 0 : range.startPeriod);
    const int last = lastParts[0] * 100 + lastPeriod;
    if (code < first || code > last) {
        SetError(kErrorOutlierDateOutsideSample);
        return false;
    }
    return true;
}

// The duplicate test covers the entry being edited as well, so confirming it unchanged returns
// false. An index beyond the end of the list appends the text.
bool AddOrReplaceEntry(std::vector<std::string>& list, const std::string& text, int editIndex) {
    if (std::find(list.begin(), list.end(), text) != list.end()) return false;
    if (editIndex >= 0 && editIndex < static_cast<int>(list.size())) list[static_cast<size_t>(editIndex)] = text;
    else list.push_back(text);
    return true;
}
