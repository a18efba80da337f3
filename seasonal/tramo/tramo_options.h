// oxTramoSeatsOptions: the process-wide option record of the TRAMO/SEATS
// procedure, its sample and base-name checks, the parser of a command's
// option list, the validation before a run and the namelists written into
// the libraries' input files.
#pragma once

#include <string>
#include <vector>

struct OptionList;
class sample;
class series;
class workfile;

// The sample of a run: the current sample of the current page, copied.
struct TramoSample {
    const sample* range = nullptr;  // not owned
    int first = 0;                  // first and last observation (page indices)
    int last = -1;
    int pageCount = 0;              // observations of the page
    int seasonalFrequency = 0;      // 1, 2, 4 or 12
    int startYear = 0;
    int startPeriod = 1;
    int Count() const { return last - first + 1; }
};

// Checks the current sample (errors 1151, 99, 1150, 29) and describes it;
// false with the error pending.
bool CheckTramoSeatsSample(const sample& range, TramoSample* out);

// The integer of the word key=value in a blank-separated REG text (key and
// word compared in capitals), or -9999 when the text, key or pair is missing.
int FindRegKeyValue(const std::string& regText, const char* key);

// The suffixes and SAVE words of the eight output series, in flag order.
extern const char* const kTramoSuffixes[8];
extern const char* const kTramoSaveWords[8];

class oxTramoSeatsOptions {
public:
    oxTramoSeatsOptions() = default;
    virtual ~oxTramoSeatsOptions() = default;
    oxTramoSeatsOptions(const oxTramoSeatsOptions&) = delete;
    oxTramoSeatsOptions& operator=(const oxTramoSeatsOptions&) = delete;

    // The working directory (the user's private seasonal folder) with its
    // TRAMO and SEATS trees, and the program directory the libraries are
    // installed in. Error 1123 naming the folder that could not be made.
    bool PrepareWorkDirectory();
    // The base name: the series' name, or the first word of the argument
    // text when there is one.
    void SetBaseName(const std::string& arguments, const std::string& seriesName);
    // False quietly for an empty base name; error 998 over 20 characters;
    // error 72 for an object of another type named base name + suffix.
    bool CheckBaseName() const;
    // The command's option list into the record (see the keys in the .cpp);
    // false with the error pending, or quietly when the base name is empty.
    bool ParseCommandOptions(const OptionList& options, const TramoSample& range);
    // Errors 1152, 1153, 1155, 1154 after the base-name check; clears the
    // SEATS save flags when only TRAMO runs.
    bool Validate();
    // The option sheet loop (tramo_sheet_model.cpp): the record shown, read
    // back and checked, shown again with the error after a failed check;
    // true after an accepted OK, false after Cancel (or without a window
    // kit).
    bool RunOptionsDialog(series& source, const TramoSample& range);

    // The namelist of the record ("$INPUT ..." and the regressor and
    // outlier blocks), writing the regressor files; empty with the error
    // pending.
    std::string InputNamelist(const TramoSample& range);
    // The namelist of the command path: the command input text and, when
    // TRAMO runs, the REG pairs.
    std::string CommandNamelist(bool withRegPairs) const;

    // A folder of the working directory, ending in "/".
    std::string WorkPath(const char* relative) const { return workingDirectory + relative; }

    // --- the record ----------------------------------------------------------------------
    const series* lastSeries = nullptr;
    const workfile* lastPage = nullptr;
    std::string workingDirectory;  // ends in "/"
    std::string programDirectory;  // ends in "/"
    int regressorFileCounter = 1;
    bool fromCommand = false;
    std::string baseName;
    int runMode = 2;         // 0 TRAMO only, 1 SEATS only, 2 both
    int transformation = 2;  // 0 levels, 1 log, 2 automatic
    int arimaSearch = 2;     // 0 fixed orders, 1 fixed differences, 2 search, 3 search with unit roots
    int outliers = 1;        // 0 none, 1 all, 2 AO TC, 3 AO TC LS, 4 AO LS
    int easter = 0;          // 0 none, 1 always, 2 if significant
    int tradingDay = 0;      // 0 none, 1 .. 4
    bool tradingDaySignificant = false;
    int horizon = 8;
    int ar = 0, ma = 1, d = 1, sar = 0, sma = 1, sd = 1;
    bool save[8] = {true, true, true, true, true, true, true, true};
    std::string commandInput;
    std::vector<std::string> regList;         // pairs: REG text, data line or file path
    std::vector<std::string> userRegressors;  // "NAME(holiday, regeff=trd)"
    std::vector<std::string> outlierList;     // "ao=1995.10, regeff=add"
    bool userHoliday = false;
    std::string holidaySeries;

private:
    bool ApplyRegName(const std::string& name, const TramoSample& range);
    // The values of a series or group of the page from the first
    // observation of the run through lastObs, one observation a line, into
    // the next "TRAMO/oxreg<n>.dat"; errors 1158 and 38.
    bool WriteRegressorFile(const std::string& name, int lastObs, std::string* path, int* seriesCount);
    int firstObs_ = 0;
};

// The observation of a date of the sheet's outlier entries ("1995.10", or
// the year alone on an annual page); error 500 for another text.
long long OutlierDateToObs(const std::string& date, const TramoSample& range);

// The names of the files of a folder (not "." and the hidden ones); false
// when it cannot be listed.
bool ListFolderFiles(const std::string& folder, std::vector<std::string>* names);

// The process's one record, kept from run to run.
oxTramoSeatsOptions& ProcessTramoSeatsOptions();

// The series data that opens "TRAMO/serie" (and "SEATS/serie2" when SEATS
// runs alone): "oxtramo", the size and start line, one value a line with
// -99999 for a missing value.
std::string TramoSeriesData(series& source, const TramoSample& range);
