// Parsing, checking and writing back the X12 options.
#include "seasonal/x12_options.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "platform/folders.h"
#include "seasonal/work_folder.h"
#include "workfile/pages/workfile.h"

namespace {

// An integer: plain digits, or the text evaluated as an expression; NA and
// failures give 0.
int IntegerOf(const std::string& text) {
    bool digits = !text.empty();
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) digits = false;
    if (digits) return std::atoi(text.c_str());
    const double value = EvaluateExpressionAsNumber(text.c_str());
    if (ErrorPending()) ClearErrorExceptBreak();
    return IsMissing(value) ? 0 : static_cast<int>(value);
}

// A number, or NA when the text is not one.
double NumberOf(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || !end || *end != '\0') return NA;
    return value;
}

std::string G12(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

}  // namespace

X12Options& ProcessX12Options() {
    static X12Options options;
    return options;
}

X12Options::X12Options() { Reset(); }
X12Options::~X12Options() = default;

void X12Options::SetSample(const sample* adjustment) {
    range = adjustment;
    if (!adjustment) {
        SetErrorWithChars(kErrorInternal, nullptr, "sample pointer is NULL");
        return;
    }
    if (adjustment->frequency != kFrequencyQuarterly && adjustment->frequency != kFrequencyMonthly)
        SetError(kErrorInvalidFrequency);
}

void X12Options::ResetForRun() {
    sigmaLower = 1.5;
    sigmaUpper = 2.5;
    optionsGiven = false;
    outputType = 2;
    easter = false;
    appendForecasts = false;
    finalAdjustment = 3;
    force = 3;
    arimaSample.reset();
    specFile.clear();
    graphDirectory.clear();
    plotSpectra = false;
    graphics = false;
    lead = -1;
    backcast = -1;
}

void X12Options::Reset() {
    ResetForRun();
    mode = 0;
    seasonalFilter = 0;
    trendLength = 0;
    saveList = " D11";
    arimaSampleText.clear();
    arimaKind = 0;
    transform = 2;
    power = 0;
    x11Regressors.clear();
    arimaRegressors.clear();
    arimaModel.clear();
    modelMode = 2;
    modelFile.clear();
    best = outOfSample = estimate = outliers = check = false;
    slidingSpans = history = aicX11 = aicArima = false;
}

void X12Options::ParseOptions(const OptionList* options) {
    if (!options) return;
    Reset();
    for (int i = 0; i < options->count && !ErrorPending(); ++i) {
        const std::string word(options->items[i].c_str());
        const size_t equals = word.find('=');
        if (equals == std::string::npos) ParseWord(TrimmedBlanks(word, kWhiteSpace));
        else {
            std::string value = TrimmedBlanks(word.substr(equals + 1), kWhiteSpace);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            ParseKey(TrimmedBlanks(word.substr(0, equals), kWhiteSpace), value);
        }
    }
}

void X12Options::ParseWord(const std::string& word) {
    bool* flag = nullptr;
    if (word == "B" || word == "BEST") flag = &best;
    else if (word == "OUTSMPL") flag = &outOfSample;
    else if (word == "C" || word == "CHECK") flag = &check;
    else if (word == "EA") flag = &easter;
    else if (word == "ES") flag = &estimate;
    else if (word == "F") flag = &appendForecasts;
    else if (word == "H" || word == "HISTORY") flag = &history;
    else if (word == "O" || word == "OUTLIER") flag = &outliers;
    else if (word == "SS" || word == "SSPAN") flag = &slidingSpans;
    else if (word == "AICX11") flag = &aicX11;
    else if (word == "AICREG") flag = &aicArima;
    else if (word == "PLOTSPECTRA") flag = &plotSpectra;
    if (!flag) return;
    *flag = true;
    optionsGiven = true;
}

void X12Options::ParseKey(const std::string& key, std::string value) {
    const std::string upper = UpperAscii(value);
    if (key == "MODE") {
        mode = (upper == "A" || upper == "ADD") ? 1 : (upper == "P" || upper == "PSEUDOADD") ? 2
             : (upper == "L" || upper == "LOGADD") ? 3 : 0;
    } else if (key == "FILTER" || key == "SEASONALMA") {
        static const char* const kFilters[] = {"S3X1", "S3X3", "S3X5", "S3X9", "S3X15", "STABLE"};
        seasonalFilter = 0;
        for (int k = 0; k < 6; ++k)
            if (upper == kFilters[k]) seasonalFilter = k + 1;
        if (upper == "X11" || upper == "X11DEFAULT") seasonalFilter = 7;
    } else if (key == "HMA" || key == "TRENDMA") {
        const int length = IntegerOf(value);
        trendLength = (length >= 3 && length <= 101 && length % 2 == 1) ? length : 0;
    } else if (key == "SIGL" || key == "SIGH") {
        const double limit = NumberOf(value);
        const bool usable = !IsMissing(limit) && limit > 0;
        if (key == "SIGL") sigmaLower = usable ? limit : 1.5;
        else sigmaUpper = usable ? limit : 2.5;
    } else if (key == "TYPE") {
        outputType = upper == "SUMMARY" ? 0 : (upper == "TREND" ? 1 : 2);
    } else if (key == "FINAL") {
        finalAdjustment = upper == "AO" ? 0 : (upper == "LS" ? 1 : 3);
    } else if (key == "FORCE") {
        force = upper == "TOTALS" ? 0 : (upper == "ROUND" ? 1 : (upper == "BOTH" ? 2 : 3));
    } else if (key == "FLEAD" || key == "MAXLEAD" || key == "FBACK" || key == "MAXBACK") {
        const int n = IntegerOf(value);
        const int used = (n >= 0 && n <= 60) ? n : -1;
        if (key == "FLEAD" || key == "MAXLEAD") lead = used;
        else backcast = used;
    } else if (key == "AMDL") {
        if (upper == "B" || upper == "F") {
            modelMode = upper == "B" ? 0 : 1;
            arimaKind = 2;
        } else {
            modelMode = 2;
        }
    } else if (key == "TF" || key == "TRANSFORM") {
        const double number = NumberOf(value);
        if (upper == "LOGIT") transform = 0;
        else if (upper == "AUTO") transform = 1;
        else if (!IsMissing(number)) {
            transform = 3;
            power = number;
        } else {
            transform = 2;
        }
    } else if (key == "SAVE") {
        saveList = value;
    } else if (key == "SFILE") {
        specFile = value;
    } else if (key == "MFILE") {
        modelFile = value;
    } else if (key == "X11REG") {
        x11Regressors = value;
    } else if (key == "REG") {
        arimaRegressors = value;
    } else if (key == "ARIMA") {
        arimaModel = value;
        arimaKind = 1;
    } else if (key == "MODELSMPL") {
        arimaSampleText = value;
    } else if (key == "GDIR") {
        while (!value.empty() && (value.back() == '/' || value.back() == '\\')) value.pop_back();
        graphDirectory = value;
        graphics = true;
    } else {
        return;
    }
    optionsGiven = true;
}

std::vector<std::string> X12Options::SaveWords() const {
    std::vector<std::string> words;
    std::istringstream in(saveList);
    for (std::string word; in >> word;) words.push_back(UpperAscii(word));
    return words;
}

int X12Options::IsTableSaved(const char* table) const {
    const std::string wanted = UpperAscii(table);
    for (const std::string& word : SaveWords())
        if (word == wanted) return 1;
    return 0;
}

void X12Options::ReleaseArimaSample() { arimaSample.reset(); }

void X12Options::Validate(series& source, workfile& page) {
    if (ErrorPending()) return;
    if (baseName.empty() || baseName.size() > 20) {
        SetError(kErrorX12BaseName);
        return;
    }
    if (!(trendLength >= 3 && trendLength <= 101 && trendLength % 2 == 1)) trendLength = 0;
    if (!(sigmaLower > 0) || !(sigmaUpper > sigmaLower)) {
        sigmaLower = 1.5;
        sigmaUpper = 2.5;
    }
    if (!specFile.empty()) {
        std::string contents;
        if (!platform::ReadWholeFile(specFile.c_str(), &contents)) {
            SetErrorWithChars(kErrorFileNotFound, specFile.c_str(), nullptr);
            return;
        }
        // "mode = word" on the first line sets the mode the readers expect.
        const std::string first = contents.substr(0, contents.find('\n'));
        const size_t at = first.find("mode");
        if (at != std::string::npos) {
            size_t k = at + 4;
            while (k < first.size() && first[k] == ' ') ++k;
            if (k < first.size() && first[k] == '=') {
                ++k;
                while (k < first.size() && first[k] == ' ') ++k;
                size_t end = k;
                while (end < first.size() && std::isalpha(static_cast<unsigned char>(first[end]))) ++end;
                const std::string word = first.substr(k, end - k);
                if (word == "add" || word == "ADD") mode = 1;
                else if (word == "pseudoadd" || word == "PSEUDOADD") mode = 2;
                else if (word == "logadd" || word == "LOGADD") mode = 3;
                else if (word == "mult" || word == "MULT") mode = 0;
            }
        }
    }
    if (!modelFile.empty()) {
        if (::access(modelFile.c_str(), R_OK) != 0) {
            SetErrorWithChars(kErrorFileNotFound, modelFile.c_str(), nullptr);
            return;
        }
        std::string folder = modelFile.substr(0, modelFile.rfind('/') == std::string::npos ? 0 : modelFile.rfind('/'));
        if (!folder.empty() && !ValidateWorkPath(folder)) return;
    }
    if (graphics && !graphDirectory.empty()) {
        if (!platform::CreateDirectories(graphDirectory)) {
            std::string detail = graphDirectory + " GetLastError() = " + std::to_string(errno);
            SetErrorWithChars(kErrorCannotCreateTempDirectory, nullptr, detail.c_str());
            return;
        }
        if (!ValidateWorkPath(graphDirectory)) return;
    }
    if (!arimaSampleText.empty() && range) {
        std::string text = UpperAscii(arimaSampleText);
        auto* named = dynamic_cast<sample*>(page.FindObject(text.c_str(), 0, false));
        if (ErrorPending()) ClearErrorExceptBreak();
        std::unique_ptr<sample> made(named ? new sample(*named) : new sample(*range));
        if (!named) made->SetFromText(text.c_str(), 0, false);
        if (ErrorPending()) return;
        made->ExcludeMissingForSeries(&source, 0);
        bool sound = made->included > 0 && made->gaps == 0 && made->first >= range->first && made->last <= range->last;
        for (int t = made->first; sound && t <= made->last; ++t)
            if (!made->IsIncluded(t)) sound = false;
        if (!sound) {
            SetError(kErrorX12ArimaSample);
            return;
        }
        arimaSample = std::move(made);
    }
    if (!arimaModel.empty() && arimaKind != 0 && modelMode != 2) {
        SetError(kErrorX12ArimaWithAutoModel);
        return;
    }
    if (slidingSpans && history) {
        SetError(kErrorX12SpansWithHistory);
        return;
    }
    if (modelMode != 2 && modelFile.empty()) {
        std::string folder;
        if (SeasonalProgramFolder(&folder)) modelFile = PathIn(folder, "x12a.mdl");
    }
    if (plotSpectra && !IsTableSaved("SP1") && !IsTableSaved("SP2")) saveList += " SP1 SP2";
}

std::vector<std::string> X12Options::OutputNames() const {
    std::vector<std::string> names;
    for (const std::string& word : SaveWords()) {
        if (word == "SP1" || word == "SP2") continue;
        const char* suffix = word == "D11" ? "SA" : word == "D10" ? "SF" : word == "D12" ? "TC" : word == "D13" ? "IR" : nullptr;
        names.push_back(UpperAscii(baseName) + "_" + (suffix ? suffix : word));
    }
    return names;
}

series_list* X12Options::MakeOutputList(const std::string& sourceName) {
    if (ErrorPending()) return nullptr;
    const std::vector<std::string> names = OutputNames();
    for (const std::string& name : names)
        if (name == UpperAscii(sourceName)) {
            SetErrorWithChars(kErrorSameDestination, nullptr, "Use a different base name");
            return nullptr;
        }
    auto* group = new series_list(30);
    for (const std::string& name : names) {
        group->AddSeriesName(name.c_str(), false);
        if (ErrorPending()) {
            delete group;
            return nullptr;
        }
    }
    return group;
}

std::string X12Options::OptionText() const {
    std::string text;
    if (mode >= 1 && mode <= 3) text += mode == 1 ? "MODE=A," : mode == 2 ? "MODE=P," : "MODE=L,";
    static const char* const kFilters[] = {"", "S3X1", "S3X3", "S3X5", "S3X9", "S3X15", "STABLE", "X11"};
    if (seasonalFilter >= 1 && seasonalFilter <= 7) text += std::string("FILTER=") + kFilters[seasonalFilter] + ",";
    if (trendLength != 0) text += "HMA=" + std::to_string(trendLength) + ",";
    if (lead != -1) text += "FLEAD=" + std::to_string(lead) + ",";
    if (backcast != -1) text += "FBACK=" + std::to_string(backcast) + ",";
    if (sigmaLower != 1.5) text += "SIGL=" + G12(sigmaLower) + ",";
    if (sigmaUpper != 2.5) text += "SIGH=" + G12(sigmaUpper) + ",";
    if (outputType == 1) text += "TYPE=TREND,";
    else if (outputType == 0) text += "TYPE=SUMMARY,";
    if (easter) text += "EA,";
    if (appendForecasts) text += "F,";
    if (finalAdjustment == 1) text += "FINAL=LS,";
    else if (finalAdjustment == 0) text += "FINAL=AO,";
    if (force == 2) text += "FORCE=BOTH,";
    else if (force == 1) text += "FORCE=ROUND,";
    else if (force == 0) text += "FORCE=TOTALS,";
    if (modelMode == 1) text += "AMDL=F,";
    else if (modelMode == 0) text += "AMDL=B,";
    if (transform == 3) text += "TF=" + G12(power) + ",";
    else if (transform == 1) text += "TF=AUTO,";
    else if (transform == 0) text += "TF=LOGIT,";
    auto quoted = [&](const char* key, const std::string& value) {
        if (!value.empty()) text += std::string(key) + "=\"" + value + "\",";
    };
    quoted("SFILE", specFile);
    quoted("MFILE", modelFile);
    std::string save = saveList;
    while (!save.empty() && save.back() == ' ') save.pop_back();
    quoted("SAVE", save);
    quoted("X11REG", x11Regressors);
    quoted("REG", arimaRegressors);
    quoted("ARIMA", arimaModel);
    if (arimaSample) {
        vstring shown(arimaSample->FormatText(false, "", true));
        text += "MODELSMPL=\"" + std::string(shown.c_str()) + "\",";
    }
    if (best) text += "B,";
    if (outOfSample) text += "OUTSMPL,";
    if (check) text += "C,";
    if (estimate) text += "ES,";
    if (history) text += "H,";
    if (outliers) text += "O,";
    if (slidingSpans) text += "SS,";
    if (aicX11) text += "AICX11,";
    if (aicArima) text += "AICREG,";
    if (!text.empty()) text.pop_back();
    return LowerAscii(text);
}
