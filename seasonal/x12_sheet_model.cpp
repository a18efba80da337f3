// The "X12 Options" sheet's record and the outlier date dialog's checks.
#include "seasonal/x12_sheet_model.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "seasonal/x12_options.h"

namespace {

// Moves the X12 settings into the flat record that the sheet edits and back again, and handles the
// outlier entries as dates and as text. ToDialogRecord runs before the sheet opens and
// FromDialogRecord after it is accepted, when the buttons are turned into option values and
// regressor texts. The outlier lists are not in the record: they stay in the options, and the last
// accepted sheet's series and page decide whether they are kept. Outlier text written by
// X12OutlierText is what ParseX12OutlierText takes apart.
const char* const kSaveTables[6] = {"D10", "D11", "D12", "D13", "D16", "D18"};
// The last index of each holiday's day list (1 .. 25, 1 .. 25, -8 .. 17,
// 1 .. 24) and the listed number of an index.
const int kLastDayIndex[4] = {24, 24, 25, 23};
// Index 7 of the Easter list stands for 8 days, and so does index 16 of the third list, which
// starts at -8.
int ListedDays(int holiday, int index) { return holiday == 2 ? index - 8 : index + 1; }

// Cuts a text that is too long for the field and ends it with a null, so a field of 16 keeps at
// most 15 characters.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
}

// Stops at the first null or at the field's end, so a field filled to its last character is still
// read within bounds.
template <size_t N>
std::string Get(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

}  // namespace

void ToDialogRecord(X12Options& options, X12DialogRecord& r, const void* source, const void* page, bool quarterly,
                    const std::string& programDirectory) {
    // Zero is the "off" state that later lines rely on: they set one button of a group, or skip an
    // index that is out of range.
    std::memset(&r, 0, sizeof r);
    const bool sameSheet = source == options.lastSheetSeries && page == options.lastSheetPage;
    Put(r.baseName, options.baseName);
    for (int k = 0; k < 6; ++k) r.save[k] = options.IsTableSaved(kSaveTables[k]);
    // A mode outside 0 to 3 is shown as multiplicative.
    r.mode[options.mode >= 0 && options.mode <= 3 ? options.mode : 0] = 1;
    r.seasonalFilter = options.seasonalFilter;
    if (options.trendLength > 0) {
        r.trendFixed = 1;
        Put(r.trendLength, std::to_string(options.trendLength));
    } else {
        r.trendAuto = 1;
        // Only a number to show: while the automatic button is on, FromDialogRecord stores 0
        // whatever this field holds.
        Put(r.trendLength, quarterly ? "5" : "13");
    }
    char power[32];
    std::snprintf(power, sizeof power, "%.12g", options.power);
    Put(r.power, power);
    r.transformLogistic = options.transform == 0;
    r.transformAuto = options.transform == 1;
    r.transformBoxCox = options.transform == 3;
    // Derived from the other three so that exactly one button of the group is on, even for an
    // unexpected value. The other "none" buttons are worked out the same way.
    r.transformNone = !r.transformLogistic && !r.transformAuto && !r.transformBoxCox;
    r.slidingSpans = options.slidingSpans;
    // The two stability checks share one button group, so sliding spans win when both are set.
    r.history = !options.slidingSpans && options.history;
    r.stabilityNone = !r.slidingSpans && !r.history;
    r.residualCheck = options.check;
    r.outlierDetection = options.outliers;
    r.spectralPlots = options.plotSpectra;
    Put(r.arimaModel, options.arimaModel.empty() ? std::string("(0 1 1)(0 1 1)") : options.arimaModel);
    // Depends on the page alone: another series on the same page keeps the sample text, though it
    // loses the outlier lists.
    if (page == options.lastSheetPage) Put(r.arimaSample, options.arimaSampleText);
    // The name is added without a separator, so the directory must already end with one.
    Put(r.modelFile, options.modelFile.empty() ? programDirectory + "X12A.MDL" : options.modelFile);
    r.best = options.best;
    r.outOfSample = options.outOfSample;
    r.arimaInLine = options.arimaKind == 1;
    r.arimaFromFile = options.arimaKind == 2;
    r.arimaNone = !r.arimaInLine && !r.arimaFromFile;
    r.constant = options.constant;
    r.seasonalDummies = options.seasonalDummies;
    r.calendarX11 = options.calendarStep == 1;
    r.calendarArima = options.calendarStep == 2;
    r.calendarNone = !r.calendarX11 && !r.calendarArima;
    r.aic = options.aicX11 || options.aicArima;
    r.tradingDayOfWeek = options.tradingDayKind == 1;
    r.tradingWeekdayWeekend = options.tradingDayKind == 2;
    r.tradingStock = options.tradingDayKind == 3;
    if (options.stockDay >= 1 && options.stockDay <= 30) r.stockDay = options.stockDay;
    for (int k = 0; k < 4; ++k) {
        r.holidays[k] = options.holidays[k];
        // The limit differs by holiday: index 24 is accepted for Easter but not for the fourth
        // list, where the field stays at 0.
        if (options.holidayDays[k] >= 0 && options.holidayDays[k] <= kLastDayIndex[k]) r.holidayDays[k] = options.holidayDays[k];
    }
    // Clears the lists in the options themselves, so they stay empty even if the sheet is then
    // cancelled.
    if (!sameSheet) {
        options.x11Outliers.clear();
        options.arimaOutliers.clear();
    }
    // Must come after the copies above and before the "none" button below, which has to see the
    // stock choice already turned off.
    if (quarterly) {
        r.holidays[1] = r.holidays[2] = 0;
        r.tradingStock = 0;
    }
    r.tradingNone = !r.tradingDayOfWeek && !r.tradingWeekdayWeekend && !r.tradingStock;
}

void FromDialogRecord(X12Options& o, const X12DialogRecord& r, const void* source, const void* page) {
    // The three texts are built up by appending, so they must start empty. Ticking D11 and D13
    // gives " D11 D13"; a table the sheet does not offer drops out of the list.
    o.saveList.clear();
    o.x11Regressors.clear();
    o.arimaRegressors.clear();
    o.baseName = UpperAscii(Get(r.baseName));
    for (int k = 0; k < 6; ++k)
        if (r.save[k] && !o.IsTableSaved(kSaveTables[k])) o.saveList += std::string(" ") + kSaveTables[k];
    o.mode = r.mode[1] ? 1 : r.mode[2] ? 2 : r.mode[3] ? 3 : 0;
    o.seasonalFilter = r.seasonalFilter;
    // Text that is not a number becomes 0, which means automatic.
    o.trendLength = r.trendFixed ? std::atoi(r.trendLength) : 0;
    o.slidingSpans = r.slidingSpans;
    o.history = r.history;
    o.check = r.residualCheck;
    o.outliers = r.outlierDetection;
    o.plotSpectra = r.spectralPlots;
    o.constant = r.constant;
    o.seasonalDummies = r.seasonalDummies;
    if (r.constant) o.arimaRegressors += "const ";
    if (r.seasonalDummies) o.arimaRegressors += "seasonal ";
    // Only the chosen source is copied: a model typed in line is not stored when the file button
    // is on, and the file name is not stored for an in-line model.
    if (r.arimaInLine) {
        o.arimaModel = Get(r.arimaModel);
        o.arimaKind = 1;
        o.modelMode = 2;
    } else if (r.arimaFromFile) {
        o.modelFile = Get(r.modelFile);
        o.arimaKind = 2;
        o.modelMode = 1;
        o.best = r.best;
        o.outOfSample = r.outOfSample;
    } else {
        o.arimaKind = 0;
        o.modelMode = 2;
    }
    o.arimaSampleText = Get(r.arimaSample);
    if (r.transformLogistic) o.transform = 0;
    else if (r.transformAuto) o.transform = 1;
    else if (r.transformBoxCox) {
        o.transform = 3;
        // The power is taken over for Box-Cox only; with another transform the earlier value stays
        // in the options.
        o.power = std::atof(r.power);
    } else o.transform = 2;
    for (int k = 0; k < 4; ++k) {
        o.holidays[k] = r.holidays[k];
        o.holidayDays[k] = r.holidayDays[k];
    }
    o.tradingDayKind = r.tradingDayOfWeek ? 1 : r.tradingWeekdayWeekend ? 2 : r.tradingStock ? 3 : 0;
    o.stockDay = r.stockDay;
    o.calendarStep = r.calendarX11 ? 1 : r.calendarArima ? 2 : 0;
    if (r.aic) o.aicX11 = o.aicArima = true;
    // The calendar regressors go into the text of their step.
    std::string calendar;
    // With no calendar step the choices made above are still remembered for the next sheet, but
    // add nothing to either regressor text.
    if (o.calendarStep != 0) {
        if (o.tradingDayKind == 1) calendar += "td ";
        else if (o.tradingDayKind == 2) calendar += "td1coef ";
        else if (o.tradingDayKind == 3) calendar += "tdstock[" + std::to_string(o.stockDay + 1) + "] ";
        static const char* const kWords[3] = {"easter", "labor", "thank"};
        // With the default indices a ticked Easter gives "easter[8] " and a ticked third holiday
        // gives "thank[8] ".
        for (int k = 0; k < 3; ++k)
            if (o.holidays[k]) calendar += std::string(kWords[k]) + "[" + std::to_string(ListedDays(k, o.holidayDays[k])) + "] ";
        if (o.holidays[3]) calendar += "sceaster[" + std::to_string(ListedDays(3, o.holidayDays[3])) + "] ";
    }
    (o.calendarStep == 1 ? o.x11Regressors : o.arimaRegressors) += calendar;
    // Outliers belong to the step of their own list and are added whatever the calendar step is.
    // The space after each entry keeps the words apart.
    for (const std::string& entry : o.x11Outliers) o.x11Regressors += entry + " ";
    for (const std::string& entry : o.arimaOutliers) o.arimaRegressors += entry + " ";
    // Set only here, so a cancelled sheet does not count as the last one.
    o.lastSheetSeries = source;
    o.lastSheetPage = page;
}

bool CheckX12OutlierDates(int type, int year, int period, int endYear, int endPeriod, int firstYear, int firstPeriod,
                          int lastYear, int lastPeriod) {
    // Date codes year + period / 100, compared in whole hundredths.
    const int code = year * 100 + period, first = firstYear * 100 + firstPeriod, last = lastYear * 100 + lastPeriod;
    // For a sample that starts in 1990.01, a level shift at 199001 is refused, while the other
    // types may fall on that first observation.
    const bool beforeStart = type == 1 ? code <= first : code < first;
    if (beforeStart || code > last) {
        SetError(kErrorOutlierDateOutsideSample);
        return false;
    }
    if (type == 3) {
        const int end = endYear * 100 + endPeriod;
        // A ramp may end in the period it starts in. Its end needs no test against the sample's
        // start, because the start date has already passed that one.
        if (end < code) {
            SetError(kErrorX12RampOrder);
            return false;
        }
        if (end > last) {
            SetError(kErrorOutlierDateOutsideSample);
            return false;
        }
    }
    return true;
}

// Periods are written with two digits, so a third quarter reads "1995.03" and the parser can count
// on fixed positions. A type outside 0 to 3 is written as "ao".
std::string X12OutlierText(int type, int year, int period, int endYear, int endPeriod) {
    static const char* const kTypes[4] = {"ao", "ls", "tc", "rp"};
    char text[48];
    if (type == 3) std::snprintf(text, sizeof text, "rp%d.%02d-%d.%02d", year, period, endYear, endPeriod);
    else std::snprintf(text, sizeof text, "%s%d.%02d", kTypes[type < 0 || type > 2 ? 0 : type], year, period);
    return text;
}

bool ParseX12OutlierText(const std::string& text, int* type, int* year, int* period, int* endYear, int* endPeriod) {
    static const char* const kTypes[4] = {"ao", "ls", "tc", "rp"};
    *type = -1;
    // An empty or very short text matches no prefix and leaves the type at -1.
    for (int k = 0; k < 4; ++k)
        if (text.compare(0, 2, kTypes[k]) == 0) *type = k;
    // Nine characters is the length of the shortest full entry, such as "ao1995.10".
    if (*type < 0 || text.size() < 9) {
        SetErrorWithChars(kErrorInternal, "unknown X12 outlier type", nullptr);
        return false;
    }
    *year = std::atoi(text.substr(2, 4).c_str());
    // In "rp1995.01-1996.03" the start period is at offset 7, the end year at offset 10 and the
    // end period in the last two characters. For the other types the end comes back equal to the
    // start.
    if (*type == 3 && text.size() >= 17) {
        *period = std::atoi(text.substr(7, 2).c_str());
        *endYear = std::atoi(text.substr(10, 4).c_str());
    } else {
        *endYear = *year;
    }
    *period = *type == 3 ? *period : std::atoi(text.substr(text.size() - 2).c_str());
    *endPeriod = std::atoi(text.substr(text.size() - 2).c_str());
    return true;
}
