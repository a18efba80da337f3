// X12Options: the process-wide option record of the X12 procedure, read
// from the option words of each command, checked before a run, and turned
// into the names of the output series and the option text of history.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct OptionList;
class sample;
class series;
class series_list;
class workfile;

class X12Options {
public:
    X12Options();
    virtual ~X12Options();
    X12Options(const X12Options&) = delete;
    X12Options& operator=(const X12Options&) = delete;

    // The adjustment sample: error 500 without one, 250 for a frequency
    // other than quarterly or monthly.
    void SetSample(const sample* range);
    // The settings every run starts from, and every field's default.
    void ResetForRun();
    void Reset();
    // The full reset, then each word (null: nothing at all).
    void ParseOptions(const OptionList* options);
    // The checks before a run: errors 1103, 9, 1123, 1122, 1104, 1105 in
    // that order; limits out of range fall back to their defaults.
    void Validate(series& source, workfile& page);
    // The output series of the save list, created when missing, in a new
    // group owned by the caller; error 451 ("Use a different base name")
    // when a name is the source's. Null with the error pending.
    series_list* MakeOutputList(const std::string& sourceName);
    // The series names of the save list's tables (no name for the spectra).
    std::vector<std::string> OutputNames() const;
    // The non-default settings as option text, lower-cased.
    std::string OptionText() const;
    // 1 when the table is a word of the save list.
    int IsTableSaved(const char* table) const;
    void ReleaseArimaSample();
    // The save list's words, upper-cased.
    std::vector<std::string> SaveWords() const;

    // --- the settings (see the keyword of each in ParseOptions) ----------------------
    bool optionsGiven = false;
    int mode = 0;             // 0 multiplicative, 1 additive, 2 pseudo-additive, 3 log-additive
    int seasonalFilter = 0;   // 0 automatic, 1 s3x1, 2 s3x3, 3 s3x5, 4 s3x9, 5 s3x15, 6 stable, 7 x11default
    int outputType = 2;       // 0 summary, 1 trend, 2 sa
    int trendLength = 0;      // odd 3 .. 101, 0 automatic
    double sigmaLower = 1.5;
    double sigmaUpper = 2.5;
    bool easter = false;
    bool appendForecasts = false;
    int finalAdjustment = 3;  // 0 ao, 1 ls, 3 none
    int force = 3;            // 0 totals, 1 round, 2 both, 3 none
    std::string specFile;
    std::string baseName;
    std::string saveList = " D11";
    std::string graphDirectory;
    bool graphics = false;
    std::string arimaSampleText;
    std::unique_ptr<sample> arimaSample;
    int arimaKind = 0;        // 0 none, 1 model in line, 2 automatic selection
    int transform = 2;        // 0 logistic, 1 auto, 2 none, 3 Box-Cox power
    double power = 0;
    std::string x11Regressors;
    std::string arimaRegressors;
    std::string arimaModel;
    int modelMode = 2;        // 0 both, 1 forecast, 2 off
    std::string modelFile;
    bool best = false, outOfSample = false, estimate = false, outliers = false, check = false;
    int lead = -1, backcast = -1;
    bool slidingSpans = false, history = false, aicX11 = false, aicArima = false;
    bool plotSpectra = false;
    const sample* range = nullptr;

    // --- the option sheet's own choices, kept from sheet to sheet -----------------------
    int tradingDayKind = 0;     // 0 none, 1 flow day-of-week, 2 flow weekday-weekend, 3 stock
    int stockDay = 30;          // index into 1 .. 31
    int calendarStep = 0;       // 0 none, 1 X11 step, 2 ARIMA step
    bool holidays[4] = {};      // Easter, Labor Day, Thanksgiving/Christmas, Statistics Canada Easter
    int holidayDays[4] = {7, 7, 16, 7};  // indices: 8 days each
    bool constant = false, seasonalDummies = false;
    std::vector<std::string> x11Outliers, arimaOutliers;  // "ao1995.10", "rp1995.01-1996.03"
    const void* lastSheetSeries = nullptr;
    const void* lastSheetPage = nullptr;

private:
    void ParseWord(const std::string& word);
    void ParseKey(const std::string& key, std::string value);
};

// The process's one record, kept from run to run.
X12Options& ProcessX12Options();
