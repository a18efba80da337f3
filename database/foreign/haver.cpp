// HaverLibrary and the commands over it: dates in the library's count, the
// information record, series built in helper pages, the search over a list
// of databases, and the copy of a whole database.
#include "database/foreign/haver.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "command/command_processor.h"
#include "command/program/execution_mode.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "database/database_registry.h"
#include "database/foreign/service_folders.h"
#include "database/foreign/tsd_file.h"
#include "database/foreign/vendor_dialog_records.h"
#include "database/store_fetch.h"
#include "workfile/pages/helper_wf.h"
#include "workfile/pages/workfile.h"
#include "workfile/pages/wf_structure.h"

namespace {

constexpr const char kLibraryName[] = "DLXAPI32.DLL";
constexpr size_t kFirstBufferSize = 2100;
constexpr int kMostConversionSteps = 100000;
constexpr int kMostSkippedSeries = 100;
constexpr int kMostDatabases = 10;

DlxApiProvider& Provider() {
    static DlxApiProvider provider;
    return provider;
}

int32_t Int32At(const unsigned char* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

std::string TextAt(const unsigned char* bytes, int length) {
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return TrimmedBlanks(text, kSpacesAndTabs);
}

const char* HaverFrequencyName(int frequency) {
    switch (frequency) {
        case kFrequencyAnnual: return "Annual";
        case kFrequencyQuarterly: return "Quarterly";
        case kFrequencyMonthly: return "Monthly";
        case kFrequencyWeekly: return "Weekly";
        default: return "Daily5";
    }
}

// The year of a Haver year count: years after 1900 are counted from 1900,
// earlier ones (and 1900) are written as they stand.
int YearOfCount(int count) { return count < 1000 ? count + 1900 : count; }

std::string CompletedPath(const std::string& path) {
    vstring completed(path.c_str());
    return completed.CompleteFilePath("").c_str();
}

std::vector<std::string> UpperWords(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t begin = text.find_first_not_of(" \t\r\n", at);
        if (begin == std::string::npos) break;
        size_t end = text.find_first_of(" \t\r\n", begin);
        if (end == std::string::npos) end = text.size();
        words.push_back(UpperAscii(text.substr(begin, end - begin)));
        at = end;
    }
    return words;
}

}  // namespace

DlxApiProvider RegisterDlxApiProvider(DlxApiProvider provider) {
    DlxApiProvider previous = std::move(Provider());
    Provider() = std::move(provider);
    return previous;
}

int HaverToFrequency(int haverCode) {
    if (haverCode == kHaverAnnual) return kFrequencyAnnual;
    if (haverCode == kHaverQuarterly) return kFrequencyQuarterly;
    if (haverCode == kHaverMonthly) return kFrequencyMonthly;
    if (haverCode >= kHaverWeeklyFirst && haverCode <= kHaverWeeklyLast) return kFrequencyWeekly;
    if (haverCode == kHaverDaily5) return kFrequencyDaily5;
    return -1;
}

int HaverDate(int frequency, int year, int month, int day) {
    const int yy = year > 1900 ? year - 1900 : year;
    switch (frequency) {
        case kFrequencyAnnual: return yy;
        case kFrequencyQuarterly: return yy * 10 + (month - 1) / 3 + 1;
        case kFrequencyMonthly: return yy * 100 + month;
        default: return (yy * 100 + month) * 100 + day;
    }
}

std::string HaverDateText(int haverDate, int frequency, bool europeanDates, int* year, int* month, int* day) {
    char text[40];
    *month = 1;
    *day = 1;
    switch (frequency) {
        case kFrequencyAnnual:
            *year = YearOfCount(haverDate);
            std::snprintf(text, sizeof text, "%d", *year);
            break;
        case kFrequencyQuarterly:
            *year = YearOfCount(haverDate / 10);
            *month = 3 * (haverDate % 10 - 1) + 1;
            std::snprintf(text, sizeof text, "%d.%d", *year, haverDate % 10);
            break;
        case kFrequencyMonthly:
            *year = YearOfCount(haverDate / 100);
            *month = haverDate % 100;
            std::snprintf(text, sizeof text, "%d.%02d", *year, *month);
            break;
        default:
            *year = YearOfCount(haverDate / 10000);
            *month = haverDate / 100 % 100;
            *day = haverDate % 100;
            if (europeanDates) std::snprintf(text, sizeof text, "%02d/%02d/%d", *day, *month, *year);
            else std::snprintf(text, sizeof text, "%02d/%02d/%d", *month, *day, *year);
            break;
    }
    return text;
}

HaverLibrary::~HaverLibrary() = default;

bool HaverLibrary::Open(const std::string& databasePath, int conversion) {
    SetDatabase(databasePath);
    conversion_ = conversion;
    values_.assign(kFirstBufferSize, 0.0);
    api_.reset();
    if (Provider()) api_ = Provider()();
    if (!api_) {
        SetErrorWithChars(kErrorHaverLibraryMissing, kLibraryName, "");
        return false;
    }
    if (!api_->HasConvertModifiedDate()) {
        api_.reset();
        SetErrorWithChars(kErrorInternal, "", "ConvertModifiedDate");
        return false;
    }
    return true;
}

void HaverLibrary::SetDatabase(const std::string& databasePath) {
    databasePath_ = databasePath.empty() ? std::string() : CompletedPath(databasePath);
}

bool HaverLibrary::Describe(const std::string& seriesName) {
    if (ErrorPending() || !api_) return false;
    name = seriesName;
    unsigned char info[256] = {};
    const int status = api_->DLXGetInfo(databasePath_.c_str(), name.c_str(), info);
    api_->DLXCloseDatabase();
    if (status == 1) {
        SetErrorWithChars(kErrorUnableToAccessDatabase, "", databasePath_.c_str());
        return false;
    }
    if (status != 0) {
        SetErrorWithChars(kErrorNotInDatabase, name.c_str(), databasePath_.c_str());
        return false;
    }
    units = TextAt(info + kHaverInfoUnits, 8);
    source = TextAt(info + kHaverInfoSource, 6);
    description = TextAt(info + kHaverInfoDescription, 84);
    observationCount = Int32At(info + kHaverInfoCount);
    haverFrequency = Int32At(info + kHaverInfoFrequency);
    startDate = Int32At(info + kHaverInfoStart);
    endDate = Int32At(info + kHaverInfoEnd);
    frequency = HaverToFrequency(haverFrequency);
    if (frequency < 0) {
        SetErrorWithChars(kErrorInvalidFrequency, "", std::to_string(haverFrequency).c_str());
        return false;
    }
    const bool european = GetProgramSettings().Option(kKeyDateFormat) == 1;
    int year = 0, month = 0, day = 0;
    start = HaverDateText(startDate, frequency, european, &year, &month, &day);
    end = HaverDateText(endDate, frequency, european, &year, &month, &day);
    statusText = description + " Start: " + start + " End:" + end + " Number: " + std::to_string(observationCount) +
                 " " + HaverFrequencyName(frequency);
    if (StatusOutputOn()) ShowStatusText(statusText.c_str());
    return true;
}

HelperWF* HaverLibrary::FetchIntoHelper() {
    if (ErrorPending() || !api_ || frequency < 0) return nullptr;
    int year = 0, month = 0, day = 0, dayNumber = 0;
    HaverDateText(startDate, frequency, false, &year, &month, &day);
    const bool firstValid = YmdToDay(year, month, day, false, &dayNumber);
    const DateValue first(dayNumber, 0);
    HaverDateText(endDate, frequency, false, &year, &month, &day);
    const bool lastValid = YmdToDay(year, month, day, false, &dayNumber);
    const DateValue last(dayNumber, 0);
    const int count = firstValid && lastValid ? TsdPeriodCount(frequency, first, last) : 0;
    if (count < 1) {
        SetErrorWithChars(kErrorRange, name.c_str(), databasePath_.c_str());
        return nullptr;
    }
    std::unique_ptr<HelperWF> helper(new HelperWF(frequency, first, count));
    if (!helper->Valid()) return nullptr;
    // The library is asked for the range of the page's own calendar, which
    // snaps a weekly or daily start to its period.
    auto haverDateOf = [&](int obs) {
        const DateValue date = helper->structure->GetObsDate(obs, false);
        int y = 0, m = 1, d = 1;
        DayToYmd(date.day, &y, &m, &d);
        return HaverDate(frequency, y, m, d);
    };
    const int firstHaver = haverDateOf(0), lastHaver = haverDateOf(count - 1);
    size_t capacity = values_.empty() ? kFirstBufferSize : values_.size();
    while (capacity < static_cast<size_t>(count)) capacity *= 2;
    if (capacity != values_.size()) values_.assign(capacity, 0.0);
    const int status = api_->DLXGetData(databasePath_.c_str(), name.c_str(), firstHaver, lastHaver, haverFrequency,
                                        values_.data());
    api_->DLXCloseDatabase();
    if (status == 1) {
        SetErrorWithChars(kErrorUnableToAccessDatabase, "", databasePath_.c_str());
        return nullptr;
    }
    if (status != 0) {
        SetErrorWithChars(kErrorNotInDatabase, name.c_str(), databasePath_.c_str());
        return nullptr;
    }
    CurrentPageScope current(helper.get());
    std::string objectName = name;
    if (CheckObjectName(objectName.c_str(), true) != 0) {
        ClearError();
        objectName += "X";
    } else if (EqualsNoCase(objectName, "C") || EqualsNoCase(objectName, "RESID")) {
        objectName += "X";
    }
    auto* made = new series(objectName.c_str(), 1, 1, kSeriesStored);
    if (ErrorPending()) return nullptr;
    made->SetDescription(description.c_str());
    made->SetSource(source.c_str());
    made->SetUnits(units.c_str());
    made->MarkModified();
    for (int k = 0; k < count && k < made->Count(); ++k) {
        const double value = values_[static_cast<size_t>(k)];
        made->SetValue(k, value == kHaverMissing ? NA : value);
    }
    return helper.release();
}

bool HaverLibrary::ConvertAll(const std::string& target, const vstring* options, int optionCount) {
    if (ErrorPending() || !api_) return false;
    const std::string alias = ResolveDatabaseAlias(target.c_str(), options, optionCount);
    if (ErrorPending()) return false;
    const std::string database = alias.empty() ? target : alias;
    DatabaseSession session;
    int failures = 0;
    char previous[16] = "", next[16] = "";
    for (int step = 0; step < kMostConversionSteps; ++step) {
        if (PumpMessages()) break;
        std::memset(next, 0, sizeof next);
        const int status = api_->DLXGetNextVar(databasePath_.c_str(), step == 0 ? nullptr : previous, next);
        api_->DLXCloseDatabase();
        if (status != 0) break;
        next[12] = '\0';
        std::memcpy(previous, next, sizeof previous);
        if (!Describe(next)) break;
        std::unique_ptr<HelperWF> helper(FetchIntoHelper());
        if (!helper) {
            if (failures < kMostSkippedSeries) {
                ++failures;
                ClearError();
                continue;
            }
            break;
        }
        nobject* stored = HelperObject(helper.get());
        if (!stored) break;
        CurrentPageScope current(helper.get());
        StoreInDatabase(stored, database + "::" + stored->GetNameChars(), kClashOverwriteAll, 0);
        if (ErrorPending()) break;
    }
    if (!ErrorPending() && failures > 0) {
        const std::string message = std::to_string(failures) +
                                    " series could not be converted due to non-standard records in the Haver database.";
        SetErrorWithChars(kErrorMessageInSubject, message.c_str(), "");
    }
    return !ErrorPending();
}

std::vector<std::string> HaverDatabaseList(const std::vector<std::string>& typedOptions) {
    std::vector<std::string> list;
    for (const std::string& option : typedOptions) {
        if (option.empty() || StartsWithNoCase(option, "C=")) continue;
        if (static_cast<int>(list.size()) == kMostDatabases) break;
        list.push_back(CompletedPath(option));
    }
    if (!list.empty()) return list;
    std::ifstream file(ServiceSettingsFolder() + "/HAVERDIR.ini");
    std::string line;
    while (std::getline(file, line)) {
        line = TrimmedBlanks(line, " \t\r");
        if (!line.empty()) list.push_back(line);
    }
    return list;
}

namespace {

void RunHaverFetch(CommandProcessor& processor, bool import) {
    if (ErrorPending()) return;
    FetchContext& context = TheFetchContext();
    context.Reset();
    if (import && CheckWorkfileAvailable(1)) return;
    int conversion = GetConversionOption(processor);
    if (conversion < 0) return;
    std::vector<std::string> typedOptions;
    for (int k = 0; k < CommandProcessor::kMaxOptions; ++k) {
        if (processor.typedOptions[k].IsEmpty()) break;
        typedOptions.push_back(processor.typedOptions[k].c_str());
    }
    std::vector<std::string> databases = HaverDatabaseList(typedOptions);
    std::vector<std::string> names;
    for (const std::string& word : TypedWords(processor)) names.push_back(UpperAscii(word));
    if (databases.empty() || names.empty()) {
        if (processor.programRunning) return;
        if (!HasDialog("IO_Haver")) {
            SetErrorWithChars(kErrorNotAvailableYet, "The IO_Haver dialog", "");
            return;
        }
        HaverDialogRecord record;
        HaverDialogForm& form = record.form;
        form.import = import;
        form.database = databases.empty() ? std::string() : databases.front();
        for (const std::string& name : names) form.names += (form.names.empty() ? "" : " ") + name;
        if (RunDialog("IO_Haver", record) != kDialogOk) return;
        // The database keeps its case: paths are case-sensitive here.
        import = form.import;
        databases.assign(1, CompletedPath(TrimmedBlanks(form.database, kSpacesAndTabs)));
        names = UpperWords(form.names);
        if (databases.front().empty() || names.empty()) return;
        if (import && CheckWorkfileAvailable(1)) return;
    }
    HaverLibrary library;
    if (!library.Open(databases.front(), conversion)) return;
    for (const std::string& name : names) {
        if (ErrorPending() || context.clashAnswer == kClashCancelAll) break;
        for (const std::string& database : databases) {
            ClearError();
            library.SetDatabase(database);
            if (library.Describe(name) && import) {
                HelperWF* helper = library.FetchIntoHelper();
                if (helper) {
                    context.conversion = conversion;
                    AddHelperObjects(helper, std::string());
                }
            }
            if (ErrorCode() != kErrorNotInDatabase) break;
        }
    }
    RepaintWindows();
    context.clashAnswer = kClashNo;
    if (!ErrorPending()) context.ReportNotFound();
}

}  // namespace

void FetchHaver(CommandProcessor& processor) { RunHaverFetch(processor, true); }

void ShowHaverLabel(CommandProcessor& processor) { RunHaverFetch(processor, false); }

void ConvertHaverDatabase(CommandProcessor& processor) {
    if (ErrorPending()) return;
    const std::vector<std::string> words = TypedWords(processor);
    if (words.size() < 2 || words[1].empty()) return;
    HaverLibrary library;
    if (library.Open(words[0], 0)) library.ConvertAll(words[1], processor.options, CommandProcessor::kMaxOptions);
    PurgeTemporaryRegistryEntries();
}
