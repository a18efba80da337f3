// The legacy ".DB" text series file: writing a series and reading one back
// into a helper page.
#include "workfile/file/legacy_db_file.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/files/save_replacement.h"
#include "core/numbers/na.h"
#include "core/objects/object_header.h"
#include "core/objects/object_names.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "core/text/text_case.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "workfile/pages/helper_wf.h"
#include "workfile/pages/workfile.h"

namespace {

struct FrequencyRow {
    int frequency;
    int code;
};
constexpr FrequencyRow kFrequencyCodes[] = {
    {kFrequencyAnnual, -1},  {kFrequencySemiannual, -2}, {kFrequencyQuarterly, -4}, {kFrequencyMonthly, -12},
    {kFrequencyWeekly, -52}, {kFrequencyDaily5, -5},      {kFrequencyDaily7, -7},
};

int CodeOfFrequency(int frequency) {
    for (const FrequencyRow& row : kFrequencyCodes)
        if (row.frequency == frequency) return row.code;
    return 0;
}

int FrequencyOfCode(int code) {
    for (const FrequencyRow& row : kFrequencyCodes)
        if (row.code == code) return row.frequency;
    return -1;
}

// The file name without folder and extension.
std::string StemOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    if (dot != std::string::npos && dot > 0) file.resize(dot);
    return file;
}

std::string ObservationLabel(workfile* page, int obs) {
    std::string label = page->FormatObsLabel(obs);
    for (char& c : label)
        if (c == '.') c = ':';
    return label;
}

std::string NumberText(double value) {
    if (IsNA(value)) return "NA";
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string LastUpdatedText(uint32_t time) {
    if (time == 0) return "Last updated: unknown";
    const time_t seconds = static_cast<time_t>(time);
    struct tm parts {};
    localtime_r(&seconds, &parts);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "Last updated: %m/%d/%y - %H:%M", &parts);
    return buffer;
}

bool ParseInteger(const std::string& text, int* value) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    char* end = nullptr;
    const long parsed = std::strtol(begin, &end, 10);
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r') ++end;
    if (*end) return false;
    *value = static_cast<int>(parsed);
    return true;
}

// The modification time of "Last updated: mm/dd/yy - hh:mm".
long long ParseLastUpdated(const std::string& text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;
    if (std::sscanf(text.c_str() + 12, ": %d/%d/%d - %d:%d", &month, &day, &year, &hour, &minute) < 3) return 0;
    if (year < 1900) year += year < 50 ? 2000 : 1900;
    struct tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&parts));
}

// Reads the comment lines and the range lines; false with error 43 or 47.
bool ReadHeaderLines(std::istream& in, const std::string& path, LegacySeriesHeader* header) {
    std::string line;
    bool haveLine = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || (line[0] != 'c' && line[0] != '"')) {
            haveLine = true;
            break;
        }
        if (line[0] == '"') {
            line.erase(0, 1);
            if (!line.empty() && line.back() == '"') line.pop_back();
        }
        if (!line.empty() && line[0] == 'c') {
            line.erase(0, 1);
            if (line.compare(0, 12, "Last updated") == 0) {
                header->modified = ParseLastUpdated(line);
            } else if (line.compare(0, 14, "Display Name: ") == 0) {
                header->displayName = line.substr(14);
            } else {
                if (!header->description.empty()) header->description += '\t';
                header->description += line;
            }
        } else if (UpperAscii(line.substr(0, 5)) == "NAME:") {
            header->name = UpperAscii(TrimmedBlanks(line.substr(5), kWhiteSpace));
        }
    }
    if (!haveLine || !ParseInteger(line, &header->frequency)) {
        SetErrorWithChars(kErrorWrongFrequencyInFile, path.c_str(), "");
        return false;
    }
    auto next = [&](std::string* out) {
        if (!std::getline(in, *out)) {
            SetErrorWithChars(kErrorFileRead, path.c_str(), "");
            return false;
        }
        if (!out->empty() && out->back() == '\r') out->pop_back();
        *out = TrimmedBlanks(*out, kWhiteSpace);
        return true;
    };
    if (header->frequency > 0) {
        // Undated: the code line is the first observation number, the next
        // line the last.
        header->startText = std::to_string(header->frequency);
        return next(&header->endText);
    }
    return next(&header->startText) && next(&header->endText);
}

}  // namespace

bool WriteLegacySeriesFile(const std::string& path, series* written, workfile* page, bool overwrite) {
    if (ErrorPending()) return false;
    if (!written || !page) {
        SetErrorWithChars(kErrorFileWrite, path.c_str(), "");
        return false;
    }
    struct stat existing {};
    if (!overwrite && ::stat(path.c_str(), &existing) == 0) {
        SetErrorWithChars(kErrorAlreadyExists, path.c_str(), "");
        return false;
    }
    const int count = page->ObservationCount();
    int first = 0, last = count - 1;
    while (first < count && IsNA(written->Value(first))) ++first;
    while (last >= first && IsNA(written->Value(last))) --last;
    std::ostringstream text;
    const ObjectHeader* objectHeader = written->Header();
    text << "\"c" << LastUpdatedText(objectHeader ? objectHeader->modified.time : 0) << "\"\n";
    const std::string name = written->GetNameChars();
    if (UpperAscii(StemOf(path)) != UpperAscii(name)) text << "\"Name: " << name << "\"\n";
    const std::string displayName = written->GetDisplayNameField().c_str();
    if (!displayName.empty()) text << "\"cDisplay Name: " << displayName << "\"\n";
    const std::string description = written->GetDescriptionText().c_str();
    if (!description.empty()) text << "\"c" << description << "\"\n";
    const bool dated = page->HasDates() != 0;
    // Nothing to keep: the range is the first observation to the one before
    // it, and no value lines follow.
    if (first > last) {
        first = 0;
        last = -1;
    }
    if (dated) {
        const int code = CodeOfFrequency(page->GetFrequency());
        if (code == 0) {
            SetErrorWithChars(kErrorWrongFrequencyInFile, path.c_str(), "- the page's frequency has no code");
            return false;
        }
        text << code << '\n' << ObservationLabel(page, first) << '\n' << ObservationLabel(page, last) << '\n';
    } else {
        text << first + 1 << '\n' << last + 1 << '\n';
    }
    for (int obs = first; obs <= last; ++obs) text << NumberText(written->Value(obs)) << '\n';

    // A temporary file beside the target, renamed over it when whole.
    SaveReplacement replacement;
    if (!replacement.Begin(path)) return false;
    const std::string bytes = text.str();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(replacement.Descriptor(), bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            SetErrorWithChars(kErrorFileWrite, path.c_str(), "");
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (!replacement.Commit(false)) return false;
    return true;
}

HelperWF* ReadOldDbFile(const std::string& path, LegacySeriesHeader* headerOut) {
    if (ErrorPending()) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetErrorWithChars(kErrorPathNotFound, "", ("- " + StemOf(path)).c_str());
        return nullptr;
    }
    LegacySeriesHeader header;
    if (!ReadHeaderLines(in, path, &header)) return nullptr;
    HelperWF* helper = nullptr;
    int firstValue = 0;  // the observation the first value line fills
    if (header.frequency > 0) {
        int end = 0;
        if (!ParseInteger(header.endText, &end)) {
            SetErrorWithChars(kErrorFileRead, path.c_str(), "");
            return nullptr;
        }
        const int count = std::max(end, header.frequency - 1);
        helper = new HelperWF(kFrequencyUndated, DateValue(-1, 1), std::max(count, 1));
        firstValue = header.frequency - 1;
    } else {
        const int frequency = FrequencyOfCode(header.frequency);
        if (frequency < 0) {
            SetErrorWithChars(kErrorWrongFrequencyInFile, path.c_str(), "");
            return nullptr;
        }
        std::string start = header.startText, end = header.endText;
        for (char& c : start)
            if (c == ':') c = '.';
        for (char& c : end)
            if (c == ':') c = '.';
        helper = new HelperWF(frequency, start.c_str(), start.c_str());
        if (helper->Valid()) {
            // An empty range (end before start) keeps one observation.
            delete helper;
            helper = new HelperWF(frequency, start.c_str(), end.c_str());
            if (!helper->Valid() && ErrorPending()) {
                ClearError();
                delete helper;
                helper = new HelperWF(frequency, start.c_str(), start.c_str());
            }
        }
    }
    if (!helper->Valid()) {
        delete helper;
        return nullptr;
    }
    const std::string stem = UpperAscii(StemOf(path));
    std::string name = stem;
    if (CheckObjectName(name.c_str(), false) != 0 && !header.name.empty()) name = header.name;
    {
        CurrentPageScope current(helper);
        if (CheckObjectName(name.c_str(), false) != 0 || IsUnusableSeriesName(name.c_str())) {
            vstring legal(stem.c_str());
            MakeLegalName(legal, true);
            name = legal.c_str();
            header.renamed = true;
        }
        {
            auto* made = new series(name.c_str(), 1, 1, kSeriesStored);
            if (!ErrorPending()) {
                if (!header.description.empty()) made->SetDescription(header.description.c_str());
                if (!header.displayName.empty()) made->SetDisplayName(header.displayName.c_str());
                if (header.modified > 0 && made->Header()) made->Header()->modified.time = static_cast<uint32_t>(header.modified);
                std::string line;
                int obs = firstValue;
                while (!ErrorPending() && std::getline(in, line)) {
                    line = TrimmedBlanks(line, kWhiteSpace);
                    if (line.empty()) continue;
                    double value = NA;
                    if (UpperAscii(line) != "NA") {
                        char* end = nullptr;
                        value = std::strtod(line.c_str(), &end);
                        if (end == line.c_str() || *end) {
                            SetErrorWithChars(kErrorFileRead, path.c_str(), "");
                            break;
                        }
                    }
                    if (obs < made->Count()) made->SetValue(obs, value);
                    ++obs;
                }
            }
        }
    }
    if (ErrorPending()) {
        delete helper;
        return nullptr;
    }
    if (headerOut) *headerOut = header;
    return helper;
}
