// Pages made from database objects, and a database opened as a workfile.
#include "database/database_pages.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "command/command_processor.h"
#include "core/files/file_types.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/db_registry_entry.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/dates/date_calendar.h"
#include "data/dates/date_text.h"
#include "database/database_registry.h"
#include "database/ox_database.h"
#include "database/oxdb/oxdb.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/page_restructure.h"

namespace {

// A frequency letter of a record as a frequency code ("?" undated); -1
// for none.
int FrequencyOfLetter(const std::string& field) {
    if (!field.empty() && field[0] == '?') return kFrequencyUndated;
    const int frequency = StructureFrequency(field);
    return frequency == kFrequencyNone || frequency == kFrequencyUndated ? -1 : frequency;
}

// Periods per year, which orders frequencies from the lowest.
int PeriodsPerYear(int frequency) {
    switch (frequency) {
        case kFrequencyAnnual: return 1;
        case kFrequencySemiannual: return 2;
        case kFrequencyQuarterly: return 4;
        case kFrequencyMonthly: return 12;
        case kFrequencyWeekly: return 52;
        case kFrequencyDaily5: return 260;
        default: return 365;
    }
}

// The frequency's word in the status text of rows of several frequencies.
const char* FrequencyWord(int frequency) {
    switch (frequency) {
        case kFrequencyAnnual: return "Annual";
        case kFrequencySemiannual: return "Semi-annual";
        case kFrequencyQuarterly: return "Quarterly";
        case kFrequencyMonthly: return "Monthly";
        case kFrequencyWeekly: return "Weekly";
        case kFrequencyDaily7: return "7 Day";
        default: return "Daily 5";
    }
}

// The creation word of a dated frequency.
const char* CreationLetter(int frequency) {
    switch (frequency) {
        case kFrequencyAnnual: return "A";
        case kFrequencySemiannual: return "S";
        case kFrequencyQuarterly: return "Q";
        case kFrequencyMonthly: return "M";
        case kFrequencyWeekly: return "W";
        case kFrequencyDaily7: return "7";
        default: return "5";
    }
}

// The database's name with a capital first letter and the rest lower
// case, or "" when that is no legal page name or the workbook already has
// a page of that name.
std::string PageNameFor(oxDatabase* database, workbook* book) {
    std::string name = LowerAscii(database->Alias());
    if (name.empty()) return name;
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    const bool legal = CheckPageName(name.c_str(), false) == 0;
    ClearError();
    if (!legal) return std::string();
    if (book)
        for (int k = 0; k < book->PageCount(); ++k)
            if (strcasecmp(book->PageAt(k)->GetNameChars(), name.c_str()) == 0) return std::string();
    return name;
}

std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (;;) {
        const size_t comma = text.find(',', at);
        fields.push_back(TrimmedBlanks(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at),
                                       kSpacesAndTabs));
        if (comma == std::string::npos) return fields;
        at = comma + 1;
    }
}

// The database format an unregistered name takes from the file type of
// the open command.
int FormatOfFileType(int fileType) {
    switch (fileType) {
        case kFileNativeDatabase: return 1;
        case kFileRats: return 5;
        case kFileTrl: return 6;
        case kFileAremosTsd: return 4;
        case kFileTsp: return 8;
        case kFileGiveWin: return 7;
        default: return 0;
    }
}

}  // namespace

workfile* MakePageForRows(oxDatabase* database, const std::vector<std::string>& names, workbook* book,
                          const char* workfileName) {
    int lowest = -1, highest = -1, longest = 0;
    bool undated = false;
    DateValue first = DateValue::Missing(), last = DateValue::Missing();
    std::string startText, endText;
    for (const std::string& name : names) {
        const std::string fields = database->SelectObjectFields(name.c_str(), "freq,start,end,obs").c_str();
        if (ErrorPending()) return nullptr;
        ShowStatusText(("Lookup " + name).c_str());
        const std::vector<std::string> parts = SplitFields(fields);
        const int frequency = FrequencyOfLetter(parts[0]);
        if (frequency < 0) continue;
        if (frequency == kFrequencyUndated) {
            undated = true;
            if (parts.size() > 3) longest = std::max(longest, std::atoi(parts[3].c_str()));
            continue;
        }
        if (parts.size() < 3) continue;
        DateValue a, b;
        if (!ParseDate(&a, parts[1].c_str(), -1, nullptr, false, false, nullptr, 0) ||
            !ParseDate(&b, parts[2].c_str(), -1, nullptr, false, true, nullptr, 0))
            continue;
        if (lowest < 0 || PeriodsPerYear(frequency) < PeriodsPerYear(lowest)) lowest = frequency;
        if (highest < 0 || PeriodsPerYear(frequency) > PeriodsPerYear(highest)) highest = frequency;
        if (first.IsMissing() || a.IsBefore(first)) {
            first = a;
            startText = parts[1];
        }
        if (last.IsMissing() || b.IsAfter(last)) {
            last = b;
            endText = parts[2];
        }
    }
    if (lowest != highest)
        ShowStatusText(("Lowest frequency: " + std::string(FrequencyWord(lowest)) +
                        ",   Highest frequency: " + FrequencyWord(highest))
                           .c_str());
    const bool undatedPage = undated || lowest < 0;
    const std::string structure = undatedPage ? "U " + std::to_string(std::max(longest, 1))
                                              : std::string(CreationLetter(lowest)) + " " + startText + " " + endText;
    // Rows of one frequency going into a new workfile leave nothing to
    // choose; otherwise the user sees the page proposed.
    const bool oneFrequency = !(undated && lowest >= 0) && lowest == highest;
    const bool ask = !IsProgramRunning() && !(oneFrequency && !book);
    const std::string pageName = PageNameFor(database, book);
    const bool named = workfileName && *workfileName && !book;
    if (!CreateWorkfileCommand(book, structure.c_str(), pageName.empty() ? nullptr : pageName.c_str(),
                               named ? workfileName : nullptr, ask))
        return nullptr;
    workbook* made = book ? book : GetCurrentWorkbook();
    return made ? made->ActivePage() : nullptr;
}

bool FetchDatabaseIntoWorkfile(const char* name, int fileType, const char* workfileName, workbook* book) {
    if (ErrorPending()) return false;
    DBRegistryEntry entry;
    if (FindEntryByName(name)) {
        ResolveDatabaseSpec(name, nullptr, 0, &entry);
        if (ErrorPending()) {
            PurgeTemporaryRegistryEntries();
            return false;
        }
    } else {
        entry.path.AssignFromChars(name);
        entry.format = FormatOfFileType(fileType);
    }
    // A format the library has no driver for: completing the entry would
    // take the path for a native database's, so the file is looked for as
    // it was named and refused as the library refuses such a format.
    if (!get_format_attributes(entry.format)) {
        std::string path = entry.path.c_str();
        if (!path.empty() && path.front() != '/') {
            std::string folder = GetProgramSettings().WorkingDirectory().c_str();
            if (!folder.empty() && folder.back() != '/') folder += '/';
            path = folder + path;
        }
        std::error_code failure;
        if (!std::filesystem::is_regular_file(path, failure)) SetErrorWithChars(kErrorFileNotFound, path.c_str(), "");
        else SetErrorWithChars(kErrorDatabase, "", "format not available");
        PurgeTemporaryRegistryEntries();
        return false;
    }
    if (!CompleteEntry(entry, true)) {
        if (!ErrorPending()) SetErrorWithChars(kErrorFileNotFound, name, "");
        PurgeTemporaryRegistryEntries();
        return false;
    }
    // A database open already stays open as it is; one opened here goes
    // when the command is done.
    std::unique_ptr<oxDatabase> opened;
    oxDatabase* database = FindOpenDatabaseByEntry(entry);
    if (!database) {
        opened = std::make_unique<oxDatabase>(entry, false);
        database = opened.get();
        if (ErrorCode() == kErrorDatabaseNotFound && fileType != kFileNativeDatabase) {
            ClearError();
            SetErrorWithChars(kErrorFileNotFound, entry.path.c_str(), "");
        }
    }
    bool done = false;
    if (!ErrorPending() && database->CheckFormat()) {
        database->AllQuery();
        std::vector<std::string> names;
        if (!ErrorPending())
            for (const auto& row : database->Rows()) names.push_back(row->name);
        if (!ErrorPending() && MakePageForRows(database, names, book, workfileName) && !ErrorPending()) {
            std::string line = "FETCH(D=" + std::string(database->Alias()) + ")";
            for (const std::string& object : names) line += " " + object;
            if (!names.empty()) ExecuteCommandText(line.c_str(), false);
            done = !ErrorPending();
        }
    }
    if (opened && opened->HoldsKeptConnection()) opened->ReleaseKeptConnection();
    opened.reset();
    PurgeTemporaryRegistryEntries();
    return done;
}
