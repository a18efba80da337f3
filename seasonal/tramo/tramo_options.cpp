// The TRAMO/SEATS option record: its checks, the command's option words
// and the namelists of the libraries' input files.
#include "seasonal/tramo/tramo_options.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/lists/var_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "seasonal/file_text.h"
#include "seasonal/tramo/tramo_library.h"
#include "seasonal/work_folder.h"

const char* const kTramoSuffixes[8] = {"_HAT", "_LIN", "_POL", "_SA", "_TRD", "_IR", "_SF", "_CYC"};
const char* const kTramoSaveWords[8] = {"HAT", "LIN", "POL", "SA", "TRD", "IR", "SF", "CYC"};

namespace {

constexpr int kMaxRegressionEntries = 25;
constexpr int kMaxObservations = 600;

// The folders the libraries expect below the working directory, made in
// this order.
const char* const kWorkFolders[] = {
    "TRAMO",          "TRAMO/OUTPUT",         "TRAMO/GRAPH",         "TRAMO/GRAPH/SERIES", "TRAMO/GRAPH/REGOUTSE",
    "TRAMO/GRAPH/FORECAST", "TRAMO/GRAPH/ACF", "SEATS",              "SEATS/OUTPUT",       "SEATS/GRAPH",
    "SEATS/GRAPH/SPECTRA", "SEATS/GRAPH/SERIES", "SEATS/GRAPH/FORECAST", "SEATS/GRAPH/FILTERS", "SEATS/GRAPH/ACF"};

bool SameNoCase(const std::string& a, const char* b) { return LowerAscii(a) == LowerAscii(b); }

bool StartsNoCase(const std::string& text, const char* prefix) {
    return LowerAscii(text).rfind(LowerAscii(prefix), 0) == 0;
}

// The whole text as a number.
bool ParseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && errno == 0;
}

std::string G12(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

// The allocation code of a regression key's ending: its last three
// characters (two for a four-character key).
int AllocationFromKey(const std::string& key) {
    const size_t take = key.size() == 4 ? 2 : 3;
    const std::string ending = LowerAscii(key.size() <= take ? key : key.substr(key.size() - take));
    if (ending == "trd") return 1;
    if (ending == "cyc") return 5;
    if (ending == "sf") return 2;
    if (ending == "irr") return 3;
    if (ending == "sa") return 4;
    return 0;
}

// The allocation code of a word of the sheet's entries.
int AllocationFromWord(const std::string& word) {
    const std::string w = LowerAscii(TrimmedBlanks(word, kWhiteSpace));
    if (w == "trd") return 1;
    if (w == "sf") return 2;
    if (w == "irr") return 3;
    if (w == "sa") return 4;
    if (w == "cyc") return 5;
    return 0;
}

// A series or group of the current page, by name; null when there is none.
nobject* SeriesOrGroup(const std::string& name) {
    nobject* found = FindPageObject(UpperAscii(name).c_str(), 0);
    if (found && (found->IsSeries() || dynamic_cast<var_list*>(found))) return found;
    return nullptr;
}

int SeriesCountOf(nobject* object) {
    if (auto* list = dynamic_cast<var_list*>(object)) return list->Count();
    return 1;
}

struct RegressionEntry {
    int kind;   // -1 regressor, -2 holiday, 2 outlier
    int count;  // series in it
    int code;   // allocation
    std::string text;  // the object's name, or the outlier's data line
};

}  // namespace

bool CheckTramoSeatsSample(const sample& range, TramoSample* out) {
    if (ErrorPending()) return false;
    int seasonal = 0;
    switch (range.frequency) {
        case kFrequencyAnnual: seasonal = 1; break;
        case kFrequencySemiannual: seasonal = 2; break;
        case kFrequencyQuarterly: seasonal = 4; break;
        case kFrequencyMonthly: seasonal = 12; break;
        default: SetError(kErrorTramoFrequency); return false;
    }
    if (range.gaps > 0) {
        SetError(kErrorNoBreaksInSample);
        return false;
    }
    const int n = range.last - range.first + 1;
    if (n > kMaxObservations) {
        SetError(kErrorTramoTooManyObservations);
        return false;
    }
    const int minimum = seasonal >= 12 ? 36 : std::max(12, 4 * seasonal);
    if (n < minimum) {
        const std::string detail = "TRAMO/SEATS requires at least " + std::to_string(minimum) + " observations.";
        SetErrorWithChars(kErrorInsufficientObservations, nullptr, detail.c_str());
        return false;
    }
    out->range = &range;
    out->first = range.first;
    out->last = range.last;
    out->pageCount = range.count;
    out->seasonalFrequency = seasonal;
    int parts[3] = {0, 0, 0};
    range.ObsToDateParts(range.first, parts);
    out->startYear = parts[0];
    out->startPeriod = seasonal == 1 ? 1 : parts[1];
    return true;
}

int FindRegKeyValue(const std::string& regText, const char* key) {
    if (regText.empty() || !key || !*key) return -9999;
    const std::string wanted = UpperAscii(key) + "=";
    size_t at = 0;
    while (at < regText.size()) {
        while (at < regText.size() && regText[at] == ' ') ++at;
        size_t end = regText.find(' ', at);
        if (end == std::string::npos) end = regText.size();
        const std::string word = UpperAscii(regText.substr(at, end - at));
        if (word.rfind(wanted, 0) == 0) {
            double value = 0;
            if (!ParseNumber(word.substr(wanted.size()), &value)) return -9999;
            return static_cast<int>(value);
        }
        at = end;
    }
    return -9999;
}

bool ListFolderFiles(const std::string& folder, std::vector<std::string>* names) {
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return false;
    while (const dirent* entry = ::readdir(directory))
        if (entry->d_name[0] != '.') names->emplace_back(entry->d_name);
    ::closedir(directory);
    return true;
}

oxTramoSeatsOptions& ProcessTramoSeatsOptions() {
    static oxTramoSeatsOptions options;
    return options;
}

bool oxTramoSeatsOptions::PrepareWorkDirectory() {
    if (ErrorPending()) return false;
    std::string folder, programs;
    if (!SeasonalWorkFolder(&folder) || !SeasonalProgramFolder(&programs)) return false;
    workingDirectory = PathIn(folder, "");
    programDirectory = PathIn(programs, "");
    for (const char* name : kWorkFolders) {
        const std::string path = workingDirectory + name + "/";
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            const std::string detail = path + " GetLastError() = " + std::to_string(errno);
            SetErrorWithChars(kErrorCannotCreateTempDirectory, nullptr, detail.c_str());
            return false;
        }
    }
    return true;
}

void oxTramoSeatsOptions::SetBaseName(const std::string& arguments, const std::string& seriesName) {
    const std::string words = TrimmedBlanks(arguments, kWhiteSpace);
    baseName = words.empty() ? seriesName : words.substr(0, words.find_first_of(" \t"));
    baseName = UpperAscii(baseName);
}

bool oxTramoSeatsOptions::CheckBaseName() const {
    if (ErrorPending() || baseName.empty()) return false;
    if (baseName.size() > 20) {
        SetErrorWithChars(kErrorMessageInSubject, "Base name for TRAMO/SEATS output series cannot exceed 20 characters.",
                          nullptr);
        return false;
    }
    // All eight names, whatever is saved: a later run may save the others.
    for (const char* suffix : kTramoSuffixes) {
        const std::string name = baseName + suffix;
        nobject* found = FindPageObject(name.c_str(), 0);
        if (found && !found->IsSeries()) {
            SetErrorWithChars(kErrorDifferentType, name.c_str(), nullptr);
            return false;
        }
    }
    return true;
}

bool oxTramoSeatsOptions::WriteRegressorFile(const std::string& name, int lastObs, std::string* path,
                                             int* seriesCount) {
    nobject* object = SeriesOrGroup(name);
    if (!object) {
        SetErrorWithChars(kErrorTramoNotSeriesOrGroup, UpperAscii(name).c_str(), nullptr);
        return false;
    }
    std::vector<series*> members;
    if (auto* list = dynamic_cast<var_list*>(object)) {
        for (int i = 0; i < list->Count(); ++i)
            if (series* member = list->GetMemberSeries(i)) members.push_back(member);
    } else {
        members.push_back(static_cast<series*>(object));
    }
    *seriesCount = static_cast<int>(members.size());
    *path = WorkPath("TRAMO/oxreg") + std::to_string(regressorFileCounter++) + ".dat";
    std::string text;
    for (int t = firstObs_; t <= lastObs; ++t) {
        for (series* member : members) {
            const double value = t < member->Count() ? member->Value(t) : NA;
            if (IsMissing(value)) {
                SetErrorWithChars(kErrorNoMissingData, nullptr, " in user provided exogenous series");
                return false;
            }
            text += " " + G12(value);
        }
        text += "\r\n";
    }
    return WriteRunFile(*path, text);
}

bool oxTramoSeatsOptions::ApplyRegName(const std::string& name, const TramoSample& range) {
    nobject* object = SeriesOrGroup(name);
    if (!object) {
        SetErrorWithChars(kErrorTramoRegressorName, UpperAscii(name).c_str(), nullptr);
        return false;
    }
    // A name with no REG text before it has no ILONG or NSER to follow.
    const std::string regText = regList.empty() ? std::string() : regList.back();
    const int iuser = FindRegKeyValue(regText, "IUSER");
    if (iuser == 1) {
        SetError(kErrorTramoIuserOne);
        return false;
    }
    const int ilong = FindRegKeyValue(regText, "ILONG");
    if (ilong == -9999 && (iuser == -1 || iuser == -2 || regText.empty())) {
        SetError(kErrorTramoIlongMissing);
        return false;
    }
    if (ilong == -9999 || ilong < range.Count() || range.first + ilong - 1 > range.pageCount - 1) {
        SetError(kErrorTramoIlongRange);
        return false;
    }
    const int nser = FindRegKeyValue(regText, "NSER");
    if (nser < 0) {
        SetError(kErrorTramoNserMissing);
        return false;
    }
    if (nser != SeriesCountOf(object)) {
        SetError(kErrorTramoNserMismatch);
        return false;
    }
    // Nothing is written while the libraries are not all there.
    if (!programDirectory.empty() && !CheckTramoSeatsLibraries(programDirectory)) return false;
    std::string path;
    int count = 0;
    firstObs_ = range.first;
    if (!WriteRegressorFile(name, range.first + ilong - 1, &path, &count)) return false;
    regList.push_back(path);
    return true;
}

bool oxTramoSeatsOptions::ParseCommandOptions(const OptionList& options, const TramoSample& range) {
    if (ErrorPending()) return false;
    regressorFileCounter = 1;
    // Regressor files of earlier runs would otherwise pass for this run's.
    if (!workingDirectory.empty()) {
        std::vector<std::string> names;
        ListFolderFiles(WorkPath("TRAMO/"), &names);
        for (const std::string& file : names) {
            const std::string upper = UpperAscii(file);
            if (upper.rfind("OXREG", 0) == 0 && upper.size() > 9 && upper.substr(upper.size() - 4) == ".DAT")
                ::unlink(WorkPath("TRAMO/").append(file).c_str());
        }
    }
    for (bool& flag : save) flag = false;
    runMode = 2;
    commandInput.clear();
    regList.clear();

    int localHorizon = 8;
    std::string lam = "-1", ar = "0", ma = "1", dd = "1", sar = "0", sma = "1", sd = "1", east = "0", trade = "0";
    std::string inic = "3", idif = "3", iatip = "1", aio = "0", va, noadmiss;
    const char* mq = range.seasonalFrequency == 1 ? "1" : range.seasonalFrequency == 4 ? "4"
                     : range.seasonalFrequency == 12 ? "12" : "2";
    bool saveGiven = false, special = false, ordinary = false;
    std::vector<RegressionEntry> entries;

    auto conflict = [&](bool isSpecial) {
        (isSpecial ? special : ordinary) = true;
        if (special && ordinary) {
            SetError(kErrorTramoOptionsCombined);
            return true;
        }
        return false;
    };
    auto truncated = [](const std::string& value, std::string* out) {
        double number = 0;
        if (!ParseNumber(value, &number)) return false;
        *out = std::to_string(static_cast<long long>(number));
        return true;
    };

    for (int i = 0; i < options.count && i < OptionList::kMaxOptions; ++i) {
        const std::string option(options.items[i].c_str());
        const size_t equals = option.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = TrimmedBlanks(option.substr(0, equals), kWhiteSpace);
        std::string value = TrimmedBlanks(option.substr(equals + 1), kWhiteSpace);
        double number = 0;
        const bool isNumber = ParseNumber(value, &number);
        if (SameNoCase(key, "RUNTYPE") || SameNoCase(key, "RUN")) {
            const std::string word = UpperAscii(value);
            if (word == "TS") runMode = 2;
            else if (word == "T") runMode = 0;
            else if (word == "S") runMode = 1;
        } else if (SameNoCase(key, "OPT")) {
            if (conflict(true)) return false;
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            commandInput = value;
        } else if (SameNoCase(key, "REG")) {
            if (conflict(true)) return false;
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            regList.push_back(value);
        } else if (SameNoCase(key, "REGNAME")) {
            if (conflict(true)) return false;
            if (!ApplyRegName(value, range)) return false;
        } else if (SameNoCase(key, "SAVE")) {
            saveGiven = true;
            if (value == "*") {
                for (bool& flag : save) flag = true;
            } else {
                size_t at = 0;
                while (at < value.size()) {
                    size_t end = value.find(' ', at);
                    if (end == std::string::npos) end = value.size();
                    const std::string word = UpperAscii(value.substr(at, end - at));
                    for (int k = 0; k < 8; ++k)
                        if (word == kTramoSaveWords[k]) save[k] = true;
                    at = end + 1;
                }
            }
        } else if (SameNoCase(key, "trans")) {
            if (conflict(false)) return false;
            if (SameNoCase(value, "none")) lam = "1";
            else if (SameNoCase(value, "log")) lam = "0";
        } else if (SameNoCase(key, "arima")) {
            if (conflict(false)) return false;
            if (SameNoCase(value, "fix")) inic = "0", idif = "0";
            else if (SameNoCase(value, "fdiff")) inic = "3", idif = "2";
            else if (SameNoCase(value, "all2")) inic = "3", idif = "4";
        } else if (SameNoCase(key, "outlier")) {
            if (conflict(false)) return false;
            if (SameNoCase(value, "none")) iatip.clear(), aio.clear();
            else if (SameNoCase(value, "AoTc")) iatip = "1", aio = "1";
            else if (SameNoCase(value, "AoTcLs")) iatip = "1", aio = "2";
            else if (SameNoCase(value, "AoLs")) iatip = "1", aio = "3";
        } else if (SameNoCase(key, "fcst") || SameNoCase(key, "d") || SameNoCase(key, "sd") || SameNoCase(key, "ar") ||
                   SameNoCase(key, "sar") || SameNoCase(key, "ma") || SameNoCase(key, "sma") ||
                   SameNoCase(key, "east") || SameNoCase(key, "trade")) {
            if (conflict(false)) return false;
            const std::string k = LowerAscii(key);
            std::string* target = k == "d" ? &dd : k == "sd" ? &sd : k == "ar" ? &ar : k == "sar" ? &sar
                                : k == "ma" ? &ma : k == "sma" ? &sma : k == "east" ? &east : k == "trade" ? &trade
                                : nullptr;
            std::string text;
            if (!truncated(value, &text)) continue;
            if (target) *target = text;
            else localHorizon = static_cast<int>(number);
        } else if (SameNoCase(key, "va") || SameNoCase(key, "noadmiss") || SameNoCase(key, "iatip") ||
                   SameNoCase(key, "aio")) {
            if (!isNumber) continue;
            const std::string k = LowerAscii(key);
            (k == "va" ? va : k == "noadmiss" ? noadmiss : k == "iatip" ? iatip : aio) = value;
        } else if (SameNoCase(key, "holi")) {
            if (conflict(false)) return false;
            if (isNumber) continue;
            if (entries.size() < kMaxRegressionEntries) entries.push_back({-2, 1, 0, value});
        } else if (StartsNoCase(key, "rg")) {
            if (conflict(false)) return false;
            if (isNumber) continue;
            nobject* object = SeriesOrGroup(value);
            if (!object) {
                SetErrorWithChars(kErrorTramoRegressorName, UpperAscii(value).c_str(), nullptr);
                return false;
            }
            if (entries.size() < kMaxRegressionEntries)
                entries.push_back({-1, SeriesCountOf(object), AllocationFromKey(key), value});
        } else if (StartsNoCase(key, "io") || StartsNoCase(key, "ao") || StartsNoCase(key, "ls") ||
                   StartsNoCase(key, "tc")) {
            if (conflict(false)) return false;
            if (isNumber) continue;
            vstring token(value.c_str());
            const long long obs = const_cast<sample*>(range.range)->ParseObsToken(token, 0, false);
            if (ErrorPending()) return false;
            const std::string line = std::to_string(obs - range.first + 1) + " " + LowerAscii(key.substr(0, 2));
            if (entries.size() < kMaxRegressionEntries) entries.push_back({2, 1, AllocationFromKey(key), line});
        }
    }
    if (!saveGiven)
        for (bool& flag : save) flag = true;
    const int length = range.Count() + localHorizon;
    int regressionSeries = 0;
    for (const RegressionEntry& entry : entries) {
        std::string text = "iuser=" + std::to_string(entry.kind) + " nser=" + std::to_string(entry.count);
        if (entry.kind == -1 || entry.kind == -2) text += " ilong=" + std::to_string(length) + " ";
        if (entry.code != 0) text += " regeff=" + std::to_string(entry.code);
        regList.push_back(text);
        regressionSeries += entry.count;
        if (entry.kind == 2) {
            regList.push_back(entry.text);
            // Fixed outliers switch the automatic detection off.
            iatip.clear();
            aio = "0";
        } else if (!ApplyRegName(entry.text, range)) {
            return false;
        }
    }
    if (commandInput.empty()) {
        std::string& t = commandInput;
        t = std::string("mq=") + mq + " lam=" + lam + " npred=" + std::to_string(localHorizon) + " inic=" + inic +
            " idif=" + idif;
        if (!iatip.empty()) t += " iatip=" + iatip + " aio=" + aio;
        if (runMode == 1 || runMode == 2) t += " seats=2";
        const bool fixedDifferences = inic == "3" && idif == "2", fixedOrders = inic == "0" && idif == "0";
        if (fixedDifferences || fixedOrders) t += " d=" + dd + " bd=" + sd;
        if (fixedOrders) t += " p=" + ar + " q=" + ma + " bp=" + sar + " bq=" + sma;
        if (!va.empty()) t += " va=" + va;
        if (!noadmiss.empty()) t += " noadmiss=" + noadmiss;
        if (east != "0") t += " ieast=" + east;
        if (trade != "0") t += " itrad=" + trade;
        // Every REG block counts, those of REG options too: ireg= tells
        // TRAMO how many regression series follow.
        if (!regList.empty()) {
            int total = 0;
            for (size_t k = 0; k < regList.size(); k += 2) total += std::max(0, FindRegKeyValue(regList[k], "NSER"));
            t += " ireg=" + std::to_string(std::max(total, regressionSeries));
        }
    }
    fromCommand = true;
    return CheckBaseName();
}

bool oxTramoSeatsOptions::Validate() {
    if (!CheckBaseName()) return false;
    if (regList.size() % 2 != 0) {
        SetError(kErrorTramoRegPairs);
        return false;
    }
    if (ar < 0 || ma < 0 || d < 0 || sar < 0 || sma < 0 || sd < 0) {
        SetError(kErrorTramoNegativeOrders);
        return false;
    }
    if ((runMode == 1 || runMode == 2) && (d > 3 || ar > 3 || ma > 3 || sar > 1 || sma > 1 || sd > 2)) {
        SetError(kErrorSeatsOrderLimits);
        return false;
    }
    if (horizon < 0) {
        SetError(kErrorTramoForecastPeriod);
        return false;
    }
    if (runMode == 0)
        for (int k = 3; k < 8; ++k) save[k] = false;
    return true;
}

std::string oxTramoSeatsOptions::InputNamelist(const TramoSample& range) {
    if (ErrorPending()) return std::string();
    const bool tramo = runMode == 0 || runMode == 2;
    std::string items = "mq=" + std::to_string(range.seasonalFrequency) + ",";
    items += transformation == 0 ? "lam=1," : transformation == 1 ? "lam=0," : "lam=-1,";
    items += (runMode == 1 ? "fh=" : "npred=") + std::to_string(horizon) + ",";
    if (tramo) {
        static const char* const kSearch[] = {"inic=0,idif=0,", "inic=3,idif=2,", "inic=3,idif=3,", "inic=3,idif=4,"};
        static const char* const kOutliers[] = {"iatip=0,", "iatip=1,aio=0,", "iatip=1,aio=1,", "iatip=1,aio=2,",
                                                "iatip=1,aio=3,"};
        static const char* const kEaster[] = {"ieast=0,", "ieast=1,", "ieast=-1,"};
        static const int kTrading[] = {0, 1, 2, 6, 7};
        items += kSearch[std::clamp(arimaSearch, 0, 3)];
        items += kOutliers[std::clamp(outliers, 0, 4)];
        items += kEaster[std::clamp(easter, 0, 2)];
        const int trading = kTrading[std::clamp(tradingDay, 0, 4)];
        items += trading == 0 ? std::string("itrad=0,")
                              : "itrad=" + std::string(tradingDaySignificant ? "-" : "") + std::to_string(trading) + ",";
        if (runMode == 2) items += "seats=2,";
    }
    if (arimaSearch == 0 || arimaSearch == 1) items += "d=" + std::to_string(d) + ",bd=" + std::to_string(sd) + ",";
    if (arimaSearch == 0)
        items += "p=" + std::to_string(ar) + ",q=" + std::to_string(ma) + ",bp=" + std::to_string(sar) +
                 ",bq=" + std::to_string(sma) + ",";

    // The regressor blocks, the holiday series last, then the outliers.
    std::string blocks;
    int total = 0;
    regressorFileCounter = 1;
    firstObs_ = range.first;
    std::vector<std::string> regressors = userRegressors;
    if (userHoliday && !holidaySeries.empty()) regressors.push_back(holidaySeries + "(holiday, regeff=add)");
    const int lastObs = std::min(range.last + horizon, range.pageCount - 1);
    for (const std::string& entry : regressors) {
        const size_t open = entry.find('(');
        const std::string name = TrimmedBlanks(entry.substr(0, open), kWhiteSpace);
        const bool holiday = entry.find("holiday") != std::string::npos;
        const size_t regeff = entry.find("regeff=");
        const int code = regeff == std::string::npos ? 0
                         : AllocationFromWord(entry.substr(regeff + 7, entry.find(')', regeff) - regeff - 7));
        if (holiday && tradingDay == 0) {
            SetErrorWithChars(kErrorMessageInSubject, "Holiday option must be used with trading day adjustment option",
                              nullptr);
            return std::string();
        }
        std::string path;
        int count = 0;
        if (!WriteRegressorFile(name, lastObs, &path, &count)) return std::string();
        if (holiday) count = tradingDay <= 2 ? 1 : 6;
        const int length = range.Count() + horizon;
        blocks += "$REG iuser=" + std::string(holiday ? "-2" : "-1") + ", nser=" + std::to_string(count) +
                  ", ilong=" + std::to_string(length);
        if (!holiday && code != 0) blocks += ", regeff=" + std::to_string(code);
        blocks += "$\r\n" + path + "\r\n";
        total += count;
    }
    for (const std::string& entry : outlierList) {
        const size_t comma = entry.find(',');
        const std::string first = LowerAscii(TrimmedBlanks(entry.substr(0, comma), kWhiteSpace));
        if (first.size() < 3 || first[2] != '=' ||
            (first.rfind("ao", 0) != 0 && first.rfind("ls", 0) != 0 && first.rfind("tc", 0) != 0 &&
             first.rfind("io", 0) != 0)) {
            SetErrorWithChars(kErrorInternal, "unknown TRAMO outlier type", nullptr);
            return std::string();
        }
        const long long obs = OutlierDateToObs(first.substr(3), range);
        if (ErrorPending()) return std::string();
        int code = 0;
        if (comma != std::string::npos) {
            const std::string second = entry.substr(comma + 1);
            const size_t equals = second.find('=');
            if (equals != std::string::npos) code = AllocationFromWord(second.substr(equals + 1));
        }
        blocks += "$REG iuser=2, nser=1";
        if (code != 0) blocks += ", regeff=" + std::to_string(code);
        blocks += "$\r\n" + std::to_string(obs - range.first + 1) + " " + first.substr(0, 2) + "\r\n";
        ++total;
    }
    if (total > 0 || !blocks.empty()) items += "ireg=" + std::to_string(total) + ",";
    return "$INPUT " + items + "$\r\n" + blocks;
}

std::string oxTramoSeatsOptions::CommandNamelist(bool withRegPairs) const {
    std::string text = "$INPUT " + commandInput + ", $\r\n";
    if (withRegPairs)
        for (size_t k = 0; k + 1 < regList.size(); k += 2) text += "$REG " + regList[k] + "$\r\n" + regList[k + 1] + "\r\n";
    return text;
}

long long OutlierDateToObs(const std::string& date, const TramoSample& range) {
    // The sheet's entries carry the year, or the year, a point and the
    // period in two digits.
    double value = 0;
    if (!ParseNumber(TrimmedBlanks(date, kWhiteSpace), &value) || !range.range) {
        SetErrorWithChars(kErrorInternal, "unknown TRAMO outlier date", date.c_str());
        return 0;
    }
    int parts[3] = {static_cast<int>(value), 1, 1};
    if (range.seasonalFrequency > 1) {
        const size_t point = date.find('.');
        parts[1] = point == std::string::npos ? 1 : std::atoi(date.substr(point + 1).c_str());
    }
    return range.range->PartsToObs(parts);
}

std::string TramoSeriesData(series& source, const TramoSample& range) {
    std::string text = "oxtramo\r\n";
    text += std::to_string(range.Count()) + " " + std::to_string(range.startYear) + " " +
            std::to_string(range.startPeriod) + " " + std::to_string(range.seasonalFrequency) + "\r\n";
    for (int t = range.first; t <= range.last; ++t) {
        const double value = t < source.Count() ? source.Value(t) : NA;
        text += IsMissing(value) ? std::string(" -99999\r\n") : " " + G12(value) + "\r\n";
    }
    return text;
}
