// Haver databases, read through the vendor's data library: the five entry
// points the commands call (DlxApi), the record the commands share
// (HaverLibrary), the dates the library counts in, and HFETCH, HLABEL and
// HCONVERT. No vendor library exists on this system: a provider of the
// entry points is registered by whoever has one (tests register a fake),
// and without one every command stops with 249 naming the library.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CommandProcessor;
class HelperWF;
class vstring;

// The entry points of the vendor library. Status values: 0 success, 1 the
// database cannot be opened, anything else the series is not in it (for
// DLXGetNextVar: 0 while a series follows). Every call is followed by
// DLXCloseDatabase.
class DlxApi {
public:
    virtual ~DlxApi() = default;
    // Fills the series information record (at least kHaverInfoSize bytes;
    // see the offsets below).
    virtual int DLXGetInfo(const char* databasePath, const char* seriesName, unsigned char* info) = 0;
    // Writes the values from the start to the end Haver date at the Haver
    // frequency into values (sized by the caller from the record's count).
    virtual int DLXGetData(const char* databasePath, const char* seriesName, int startDate, int endDate,
                           int frequencyCode, double* values) = 0;
    // The name after previousName (the first one for null) into nextName,
    // a 12-byte field ended by a zero byte.
    virtual int DLXGetNextVar(const char* databasePath, const char* previousName, char* nextName) = 0;
    virtual void DLXCloseDatabase() = 0;
    // The library must export the date converter although nothing calls it:
    // a library without it is not the one the records were written for.
    virtual bool HasConvertModifiedDate() const { return true; }
};

// Makes the entry points of a loaded library; null when the library cannot
// be loaded (error 249 follows).
using DlxApiProvider = std::function<std::unique_ptr<DlxApi>()>;
// Registers the provider (an empty one unregisters); the previous one back.
DlxApiProvider RegisterDlxApiProvider(DlxApiProvider provider);

// The information record: byte offsets and its least size.
constexpr int kHaverInfoSize = 150;
constexpr int kHaverInfoStart = 12;
constexpr int kHaverInfoEnd = 16;
constexpr int kHaverInfoCount = 20;
constexpr int kHaverInfoFrequency = 24;
constexpr int kHaverInfoUnits = 48;        // 8 characters
constexpr int kHaverInfoSource = 60;       // 6 characters
constexpr int kHaverInfoDescription = 66;  // 84 characters

// Haver frequency codes.
constexpr int kHaverAnnual = 10;
constexpr int kHaverQuarterly = 30;
constexpr int kHaverMonthly = 40;
constexpr int kHaverWeeklyFirst = 51;
constexpr int kHaverWeeklyLast = 57;
constexpr int kHaverDaily5 = 60;

// The value that marks a missing observation (bit pattern 0x41CDCD6500000000).
constexpr double kHaverMissing = 1.0E+9;

// The system frequency of a Haver code; -1 for a code it does not know.
int HaverToFrequency(int haverCode);
// The Haver date of a day of the frequency: yy (the year less 1900; a year
// of 1900 or earlier as it stands), yy*10+quarter, yy*100+month, or
// (yy*100+month)*100+day for weekly and daily series.
int HaverDate(int frequency, int year, int month, int day);
// The date text of a Haver date: 1990, 1990.1, 2005.03, 03/15/1990 (day
// first with European dates); the first day of its period in *year,
// *month, *day.
std::string HaverDateText(int haverDate, int frequency, bool europeanDates, int* year, int* month, int* day);

class HaverLibrary {
public:
    HaverLibrary() = default;
    ~HaverLibrary();
    HaverLibrary(const HaverLibrary&) = delete;
    HaverLibrary& operator=(const HaverLibrary&) = delete;

    // Keeps the path (completed as a file path) and the conversion code and
    // loads the entry points: 249 "DLXAPI32.DLL" without a provider, 500
    // for a library without its date converter.
    bool Open(const std::string& databasePath, int conversion);
    // Sets the database the next calls read (completed as a file path).
    void SetDatabase(const std::string& databasePath);
    // DLXGetInfo and the status line: 251 with the path when the database
    // cannot be opened, 248 with the name and the path when the series is
    // not in it, 250 with the code for an unknown frequency.
    bool Describe(const std::string& name);
    // The described series in a new helper page (the previous current page
    // current again): C and RESID and illegal names take an "X"; 1.0E+9
    // becomes NA. Null with the error.
    HelperWF* FetchIntoHelper();
    // HCONVERT's loop: every series stored in the target database; up to
    // 100 series that cannot be read are skipped and then reported by 998.
    bool ConvertAll(const std::string& target, const vstring* options, int optionCount);

    DlxApi* Api() const { return api_.get(); }
    const std::string& DatabasePath() const { return databasePath_; }

    // The series last described.
    std::string name, description, source, units, start, end, statusText;
    int observationCount = 0;
    int haverFrequency = 0;
    int frequency = -1;
    int startDate = 0, endDate = 0;

private:
    std::unique_ptr<DlxApi> api_;
    std::string databasePath_;
    int conversion_ = 0;
    std::vector<double> values_;
};

// The Haver databases of HFETCH: the typed options that do not begin with
// "C=" (at most 10, completed as file paths), else the lines of
// "HAVERDIR.ini" in the settings directory (trimmed, empty lines skipped).
std::vector<std::string> HaverDatabaseList(const std::vector<std::string>& typedOptions);

void FetchHaver(CommandProcessor& processor);
void ShowHaverLabel(CommandProcessor& processor);
void ConvertHaverDatabase(CommandProcessor& processor);
