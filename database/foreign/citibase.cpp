// Reading Citibase data sets: the directory, the key and index records,
// series built in helper pages, and the commands over them.
#include "database/foreign/citibase.h"

#include <cstring>
#include <memory>

#include "command/command_processor.h"
#include "command/program/execution_mode.h"
#include "core/files/io_specification.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "database/database_dialog_records.h"
#include "database/database_registry.h"
#include "database/foreign/tsd_file.h"
#include "database/store_fetch.h"
#include "workfile/file/legacy_db_file.h"
#include "workfile/file/predecessor_files.h"
#include "workfile/pages/helper_wf.h"
#include "workfile/pages/workfile.h"

namespace {

// Finds a series by name and turns its stored numbers into a series object on a helper page. The
// directory list picks a numbered data set, the position of the name in its key file picks the
// index record, and that record gives the frequency, range and byte offset for reading the data
// file. These steps pass their results through the fields of CitibaseDirectory, so Load comes
// first and an index record must be read before BuildHelper. Failures are left as the pending
// error, which most steps test before going on.
constexpr size_t kKeyRecordSize = 15;
constexpr size_t kIndexRecordSize = 84;
constexpr int kMostDirectoryLines = 40;
constexpr const char kDriSource[] = "DRI Basics";

// The separator stays on the result, so a file name can be appended directly: "data/BRH" gives
// "data/".
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24 would
// not fit a signed int.
uint32_t LittleEndian32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

int16_t LittleEndian16(const unsigned char* bytes) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

void NotFound(const std::string& subject) { SetErrorWithChars(kErrorNotFound, subject.c_str(), ""); }

// The first day of the packed date's period.
DateValue PackedDate(int packed, int frequency) {
    // Quarterly 4702 is year 1947, period 2, hence month 4 and the day 1 April 1947. Years past
    // 1999 simply run on: 10001 is period 1 of 2000. Annual dates ignore the period and start in
    // January.
    const int year = packed / 100 + 1900, period = packed % 100;
    int month = 1;
    if (frequency == kFrequencyQuarterly) month = 3 * (period - 1) + 1;
    else if (frequency == kFrequencyMonthly) month = period;
    int day = 0;
    // A period outside the calendar ends here as a missing date: quarter 5 would give month 13,
    // quarter 0 month -2.
    if (month < 1 || month > 12 || !YmdToDay(year, month, 1, false, &day)) return DateValue::Missing();
    return DateValue(day, 0);
}

}  // namespace

std::string& CitibaseDirectoryFile() {
    static std::string path;
    return path;
}

std::string CitibaseDateText(int packed, int frequency) {
    // The period is not padded: 4702 becomes "1947:2" and 4710 "1947:10".
    std::string text = std::to_string(packed / 100 + 1900);
    if (frequency != kFrequencyAnnual) text += ":" + std::to_string(packed % 100);
    return text;
}

bool CitibaseDirectory::Load() {
    lines.clear();
    std::string path = CitibaseDirectoryFile();
    if (path.empty()) path = std::string(GetProgramSettings().ProgramDirectory().c_str()) + "/BRHBSE.DIR";
    std::string bytes;
    if (ReadFileBytes(path, &bytes)) {
        size_t at = 0;
        while (at < bytes.size() && static_cast<int>(lines.size()) < kMostDirectoryLines) {
            size_t end = bytes.find('\n', at);
            if (end == std::string::npos) end = bytes.size();
            std::string raw = bytes.substr(at, end - at);
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            const std::string line = TrimmedBlanks(raw, kSpacesAndTabs);
            at = end + 1;
            if (line.empty()) break;
            lines.push_back(line);
        }
    }
    // A directory that cannot be read is reported as the data set missing.
    if (ErrorPending()) ClearError();
    if (lines.size() < 2) {
        NotFound("DRI Database");
        return false;
    }
    // A stem without a folder of its own lies beside the directory file.
    if (DirectoryOf(lines[0]).empty() || (lines[0][0] != '/' && lines[0].find(':') == std::string::npos))
        lines[0] = DirectoryOf(path) + lines[0];
    return true;
}

bool CitibaseDirectory::FindDataSet(const std::string& name) {
    if (ErrorPending()) return false;
    const std::string wanted = UpperAscii(name);
    for (size_t k = 1; k < lines.size(); ++k) {
        if (strcasecmp(lines[k].c_str(), wanted.c_str()) >= 0) {
            stem = lines[0] + std::to_string(k);
            return true;
        }
    }
    NotFound(wanted);
    return false;
}

// When the frequency code is rejected, the packed dates, offset and description already belong to
// the new record while the frequency and date texts are still those of the previous one. The
// fields may be used only after a true result.
bool CitibaseDirectory::ReadIndexRecord(const std::string& indexPath, int k) {
    FileSpecification file;
    if (!file.OpenReadAs(vstring(indexPath.c_str()), true)) return false;
    unsigned char record[kIndexRecordSize];
    // Records are counted from 1, so record 3 starts at byte 168.
    if (file.SeekRead(static_cast<long>((k - 1) * kIndexRecordSize), SEEK_SET)) file.Read(record, kIndexRecordSize);
    file.Close();
    if (ErrorPending()) return false;
    const int code = static_cast<signed char>(record[0]);
    startPacked = LittleEndian16(record + 2);
    endPacked = LittleEndian16(record + 4);
    const double position = MbfToDouble(LittleEndian32(record + 8));
    // The stored position counts four-byte values from 1: position 101 becomes byte offset 400.
    // Anything below 1 falls back to the start of the file.
    offset = position >= 1 ? (static_cast<long>(position) - 1) * 4 : 0;
    description.assign(reinterpret_cast<const char*>(record + 12), 72);
    while (!description.empty() && (description.back() == ' ' || description.back() == '\0')) description.pop_back();
    switch (code) {
        case kCitibaseMonthly: frequency = kFrequencyMonthly; frequencyName = "Monthly"; break;
        case kCitibaseQuarterly: frequency = kFrequencyQuarterly; frequencyName = "Quarterly"; break;
        case kCitibaseAnnual: frequency = kFrequencyAnnual; frequencyName = "Annual"; break;
        default:
            // Another frequency byte: the record cannot be placed in a calendar.
            SetErrorWithChars(kErrorInvalidFrequency, indexPath.c_str(), ("- record " + std::to_string(k)).c_str());
            return false;
    }
    start = CitibaseDateText(startPacked, frequency);
    end = CitibaseDateText(endPacked, frequency);
    return true;
}

bool CitibaseDirectory::LookUp(const std::string& name) {
    if (!FindDataSet(name)) return false;
    std::string keys;
    if (!ReadFileBytes(stem + ".KEY", &keys)) return false;
    char padded[9];
    // Key names are blank-filled to eight characters, so the wanted name is put in the same form
    // for a bytewise compare. The buffer cuts longer names to eight, which is why the length is
    // tested below: otherwise "ABCDEFGHI" would match the key "ABCDEFGH".
    std::snprintf(padded, sizeof padded, "%-8s", UpperAscii(name).c_str());
    keyIndex = 0;
    if (name.size() <= 8) {
        // The division drops an incomplete record at the end of the key file, so the compare stays
        // inside the bytes read.
        for (size_t k = 0; k < keys.size() / kKeyRecordSize; ++k) {
            if (std::memcmp(keys.data() + k * kKeyRecordSize, padded, 8) == 0) {
                // Key and index files run in parallel: the key at loop position 0 belongs to index
                // record 1.
                keyIndex = static_cast<int>(k) + 1;
                break;
            }
        }
    }
    if (keyIndex == 0) {
        NotFound(UpperAscii(name));
        return false;
    }
    if (!ReadIndexRecord(stem + ".IND", keyIndex)) return false;
    if (StatusOutputOn()) ShowStatusText((frequencyName + " " + start + " to " + end + "  " + description).c_str());
    return true;
}

// Works from the range, frequency, offset and description left by the last index record. The
// caller owns the returned page, and must use the name as it stands afterwards, since it may have
// been lengthened.
HelperWF* CitibaseDirectory::BuildHelper(const std::string& dataPath, std::string* name) {
    const DateValue first = PackedDate(startPacked, frequency), last = PackedDate(endPacked, frequency);
    if (first.IsMissing() || last.IsMissing()) {
        SetErrorWithChars(kErrorInvalidFrequency, dataPath.c_str(), ("- " + *name).c_str());
        return nullptr;
    }
    const int count = TsdPeriodCount(frequency, first, last);
    if (count < 1) {
        SetErrorWithChars(kErrorRange, dataPath.c_str(), ("- " + *name).c_str());
        return nullptr;
    }
    // Held by a unique_ptr so that every early return below frees the page; only the final release
    // hands it over.
    std::unique_ptr<HelperWF> helper(new HelperWF(frequency, first, count));
    if (!helper->Valid()) return nullptr;
    std::string values(static_cast<size_t>(count) * 4, '\0');
    {
        FileSpecification file;
        if (!file.OpenReadAs(vstring(dataPath.c_str()), true)) return nullptr;
        if (file.SeekRead(offset, SEEK_SET)) file.Read(values.data(), static_cast<long>(values.size()));
        file.Close();
        if (ErrorPending()) return nullptr;
    }
    // The series is created without naming a page, so the helper must be current by then; callers
    // later get it back through HelperObject. Being declared after the helper, this scope ends
    // before an early return frees the page.
    CurrentPageScope current(helper.get());
    if (CheckObjectName(name->c_str(), true) != 0) {
        ClearError();
        *name += "X";
    }
    auto* made = new series(name->c_str(), 1, 1, kSeriesStored);
    if (ErrorPending()) return nullptr;
    made->SetDescription(description.c_str());
    made->SetSource(kDriSource);
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (int k = 0; k < count && k < made->Count(); ++k) made->SetValue(k, MbfToDouble(LittleEndian32(bytes + 4 * k)));
    return helper.release();
}

bool CitibaseDirectory::FetchSeries(const std::string& typedName, bool copy, int conversion) {
    if (ErrorPending()) return false;
    vstring base(typedName.c_str());
    std::string name = UpperAscii(base.TakeBaseName().c_str());
    if (!LookUp(name)) return false;
    // BuildHelper may append to the name, and comparing lengths afterwards is how that is noticed.
    const size_t lookedUp = name.size();
    HelperWF* helper = BuildHelper(stem + ".DT", &name);
    if (!helper) return false;
    // An illegal name took an "X": the file name given takes it too.
    const std::string given = name.size() > lookedUp ? typedName + "X" : typedName;
    if (!copy) {
        // The conversion code travels in the shared fetch context, not as an argument, so it has
        // to be set before the objects are added.
        TheFetchContext().conversion = conversion;
        return AddHelperObjects(helper, std::string());
    }
    // Here the page is needed only until the file is written, and is freed on return.
    std::unique_ptr<HelperWF> owned(helper);
    vstring path(given.c_str());
    const std::string file = path.CompleteFilePath(".DB").c_str();
    auto* made = static_cast<series*>(HelperObject(helper));
    return made && WriteLegacySeriesFile(file, made, helper, true);
}

// Needs a successful Load. It walks the numbered data sets directly, without FindDataSet or a key
// search, since each key's position already gives its index record.
bool CitibaseDirectory::ConvertAll(const std::string& database) {
    for (size_t set = 1; set < lines.size() && !ErrorPending(); ++set) {
        stem = lines[0] + std::to_string(set);
        std::string keys;
        if (!ReadFileBytes(stem + ".KEY", &keys)) break;
        for (size_t k = 0; k < keys.size() / kKeyRecordSize && !ErrorPending(); ++k) {
            if (PumpMessages()) break;
            std::string name = UpperAscii(TrimmedBlanks(keys.substr(k * kKeyRecordSize, 8), kSpacesAndTabs));
            if (!ReadIndexRecord(stem + ".IND", static_cast<int>(k) + 1)) break;
            if (StatusOutputOn()) ShowStatusText((name + "  " + description).c_str());
            std::unique_ptr<HelperWF> helper(BuildHelper(stem + ".DT", &name));
            if (!helper) break;
            CurrentPageScope current(helper.get());
            // The name is read after BuildHelper, so a changed name is also the one stored, in the
            // form "database::NAME".
            StoreInDatabase(HelperObject(helper.get()), database + "::" + name, kClashOverwriteAll, 0);
        }
        PurgeTemporaryRegistryEntries();
    }
    if (ErrorPending()) return false;
    if (StatusOutputOn()) ShowStatusText(("DRI Basics has been copied to " + database).c_str());
    return true;
}

void AccessCitibase(CommandProcessor& processor) {
    if (ErrorPending()) return;
    CitibaseDirectory directory;
    if (!directory.Load()) return;
    enum { kImport = 0, kLabel = 1, kCopy = 2 };
    int mode = processor.IsKeyword("CCOPY") ? kCopy : processor.IsKeyword("CLABEL") ? kLabel : kImport;
    std::vector<std::string> words = TypedWords(processor);
    if (words.empty()) {
        // A running program never gets the dialog; without names the command just ends.
        if (processor.programRunning) return;
        if (!HasDialog("IO_Citibase")) {
            SetErrorWithChars(kErrorNotAvailableYet, "The IO_Citibase dialog", "");
            return;
        }
        CitibaseRecord asked;
        asked.mode = kImport;
        if (RunDialog("IO_Citibase", asked) != kDialogOk) return;
        // The dialog's choice replaces the mode taken from the keyword, so the mode tests have to
        // come after this.
        mode = asked.mode;
        const std::string& names = asked.names;
        command typed(vstring(names.c_str()));
        typed.ResetCursor();
        while (!typed.AtEnd()) {
            const std::string word = typed.NextWord().c_str();
            if (word.empty()) break;
            words.push_back(word);
        }
    }
    // Only an import puts series into the workfile; labels and copies work without one.
    if (mode == kImport && CheckWorkfileAvailable(1)) return;
    const int conversion = mode == kImport ? GetConversionOption(processor) : 0;
    if (conversion < 0) return;
    FetchContext& context = TheFetchContext();
    context.Reset();
    for (const std::string& word : words) {
        if (ErrorPending() || context.clashAnswer == kClashCancelAll) break;
        if (mode == kLabel) directory.LookUp(UpperAscii(word));
        else directory.FetchSeries(word, mode == kCopy, conversion);
        // Import gathers names that were not found and reports them together after the loop. The
        // other modes leave that error pending, so the first unknown name ends the loop.
        if (mode == kImport) context.CollectNotFound();
    }
    RepaintWindows();
    // Clears a cancel-all answer so that it does not outlast this command.
    context.clashAnswer = kClashNo;
    if (!ErrorPending()) context.ReportNotFound();
}

void ConvertDriDatabase(CommandProcessor& processor) {
    if (ErrorPending()) return;
    const std::vector<std::string> words = TypedWords(processor);
    if (words.empty() || words[0].empty()) return;
    CitibaseDirectory directory;
    if (!directory.Load()) return;
    const std::string alias = ResolveDatabaseAlias(words[0].c_str(), processor.typedOptions, CommandProcessor::kMaxOptions);
    if (ErrorPending()) return;
    DatabaseSession session;
    // A word that resolves to no alias is used as the database name itself.
    directory.ConvertAll(alias.empty() ? words[0] : alias);
    // ConvertAll leaves before its own purge when a key file cannot be read, so the entries are
    // purged once more here.
    PurgeTemporaryRegistryEntries();
}
