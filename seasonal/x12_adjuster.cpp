// The X12 run: the checks, the data and specification files, the child.
#include "seasonal/x12_adjuster.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "platform/folders.h"
#include "seasonal/file_text.h"
#include "seasonal/work_folder.h"
#include "seasonal/x12_options.h"

namespace {

const char* const kModeWords[] = {"", "add", "pseudoadd", "logadd"};
const char* const kFilterWords[] = {"", "s3x1", "s3x3", "s3x5", "s3x9", "s3x15", "stable", "x11default"};

std::string G12(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

// The words of the regressor text, lower-cased, that an AIC test can drop.
std::string AicTestList(const std::string& regressors, bool arimaStep) {
    static const char* const kArima[] = {"td", "tdnolpyear", "tdstock", "td1coef", "td1nolpyear", "easter", "user"};
    static const char* const kX11[] = {"td", "tdstock", "td1coef", "easter", "user"};
    std::string list, word;
    auto flush = [&] {
        for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (arimaStep) {
            for (const char* k : kArima)
                if (word == k) list += word + " ";
        } else {
            for (const char* k : kX11)
                if (word == k) list += word + " ";
        }
        word.clear();
    };
    for (char c : regressors) {
        if (c == ' ' || c == '\t') flush();
        else word += c;
    }
    flush();
    return list;
}

// The title: the display name of the series' label, or its name.
std::string TitleOf(series& source) {
    const vstring& shown = source.GetDisplayNameField();
    return shown.IsEmpty() ? std::string(source.GetNameText().c_str()) : std::string(shown.c_str());
}

}  // namespace

X12Adjuster::X12Adjuster(series* source, X12Options& options, series_list* outputs, const AdjustmentSample& range)
    : source_(source), options_(options), outputs_(outputs), range_(range) {
    if (ErrorPending()) return;
    if (!SeasonalWorkFolder(&workFolder_)) return;
    if (!SeasonalProgramFolder(&programFolder_)) return;
    if (!source_) {
        SetErrorWithChars(kErrorInternal, nullptr, "no series");
        return;
    }
    CheckData();
    ready_ = !ErrorPending();
}

X12Adjuster::~X12Adjuster() = default;

std::string X12Adjuster::FilePath(int kind) const {
    switch (kind) {
        case 2: return PathIn(workFolder_, "OXX12TMP.SPC");
        case 3: return PathIn(workFolder_, "OXX12TMP.DAT");
        case 4: return PathIn(workFolder_, "OXX12TMP.ERR");
        case 5: return PathIn(programFolder_, "x12a");
        case 6: return PathIn(workFolder_, "OXX12TMP.");
        case 8: return PathIn(workFolder_, "OXX12TMP.OUT");
        case 9: return PathIn(workFolder_, "OXX12LOG.TXT");
        default: break;
    }
    SetErrorWithChars(kErrorInternal, nullptr, "Invalid X12 file type");
    return std::string();
}

void X12Adjuster::CheckData() {
    const int n = range_.Count();
    for (int t = range_.first; t <= range_.last; ++t) {
        const double v = source_->Value(t);
        if (IsMissing(v)) {
            SetError(kErrorNoMissingData);
            return;
        }
        if ((options_.mode == 0 || options_.mode == 3) && !(v > 0)) {
            SetErrorWithChars(kErrorMessageInSubject,
                              "Multiplicative and log-additive adjustments do not allow zero or negative data", nullptr);
            return;
        }
    }
    if (n > 600) {
        SetError(kErrorX12TooManyObservations);
        return;
    }
    if ((range_.periodsPerYear == 12 && n < 36) || (range_.periodsPerYear == 4 && n < 12)) SetError(kErrorX11ThreeYears);
}

void X12Adjuster::DeleteOldFiles() {
    std::vector<std::string> paths = {FilePath(2), FilePath(3), FilePath(4), FilePath(8), FilePath(6) + "LOG",
                                      FilePath(6) + "D11"};
    for (const std::string& word : options_.SaveWords()) paths.push_back(FilePath(6) + word);
    for (const std::string& path : paths)
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            SetErrorWithChars(kErrorUnableToDelete, nullptr, path.c_str());
            return;
        }
}

std::string X12Adjuster::SeriesBlock() const {
    std::string text("series{\r\n");
    text += "\ttitle = \"" + TitleOf(*source_) + "\"\r\n";
    text += "\tstart = " + std::to_string(range_.YearOf(range_.first)) + "." + std::to_string(range_.PeriodOf(range_.first)) + "\r\n";
    if (range_.periodsPerYear == 4) text += "\tperiod = 4\r\n";
    if (options_.arimaSample) {
        const sample& model = *options_.arimaSample;
        int a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        model.ObsToDateParts(model.first, a);
        model.ObsToDateParts(model.last, b);
        text += "\tmodelspan = (" + std::to_string(a[0]) + "." + std::to_string(a[1]) + "," + std::to_string(b[0]) + "." +
                std::to_string(b[1]) + ")\r\n";
    }
    text += "\tname = \"" + std::string(source_->GetNameText().c_str()) + "\"\r\n";
    text += "\tfile = \"" + FilePath(3) + "\"\r\n";
    text += "}\r\n\r\n";
    return text;
}

std::string X12Adjuster::ModelBlocks() const {
    const X12Options& o = options_;
    std::string text;
    if (o.transform != 2) {
        text += "transform{\r\n";
        if (o.transform == 0) text += "\tfunction=logistic\r\n";
        else if (o.transform == 1) text += "\tfunction=auto\r\n";
        else {
            char power[64];
            std::snprintf(power, sizeof power, "%lf", o.power);
            text += std::string("\tpower=") + power + "\r\n";
        }
        text += "}\r\n\r\n";
    }
    if (!o.x11Regressors.empty()) {
        text += "x11regression{\r\n\tvariables=(" + o.x11Regressors + ")\r\n";
        if (o.aicX11) text += "\taictest=(" + AicTestList(o.x11Regressors, false) + ")\r\n";
        text += "}\r\n\r\n";
    }
    if (!o.arimaRegressors.empty()) {
        text += "regression{\r\n\tvariables=(" + o.arimaRegressors + ")\r\n";
        if (o.aicArima) text += "\taictest=(" + AicTestList(o.arimaRegressors, true) + ")\r\n";
        text += "}\r\n\r\n";
    }
    if (!o.arimaModel.empty() && o.arimaKind != 0) text += "arima{\r\n\tmodel=" + o.arimaModel + "\r\n}\r\n\r\n";
    if (o.modelMode != 2) {
        text += "automdl{\r\n";
        if (o.modelMode == 0) text += "\tmode=both\r\n";
        if (!o.modelFile.empty()) text += "\tfile=\"" + o.modelFile + "\"\r\n";
        if (o.best) text += "\tmethod=best\r\n\tidentify=all\r\n";
        if (o.outOfSample) text += "\toutofsample=yes\r\n";
        text += "}\r\n\r\n";
    }
    if (o.estimate) text += "estimate{ }\r\n\r\n";
    if (o.outliers) text += "outlier{ }\r\n\r\n";
    if (o.check) text += "check{ }\r\n\r\n";
    if (o.lead >= 0 || o.backcast > 0) {
        text += "forecast{\r\n";
        if (o.lead >= 0) text += "\tmaxlead=" + std::to_string(o.lead) + "\r\n";
        if (o.backcast > 0) text += "\tmaxback=" + std::to_string(o.backcast) + "\r\n";
        text += "}\r\n\r\n";
    }
    if (o.slidingSpans) text += "slidingspans{ }\r\n\r\n";
    if (o.history) text += "history{ }\r\n\r\n";
    return text;
}

std::string X12Adjuster::X11Block() const {
    const X12Options& o = options_;
    std::string text("x11{\r\n");
    if (o.mode >= 1 && o.mode <= 3) text += std::string("\tmode = ") + kModeWords[o.mode] + "\r\n";
    if (o.seasonalFilter >= 1 && o.seasonalFilter <= 7) text += std::string("\tseasonalma = ") + kFilterWords[o.seasonalFilter] + "\r\n";
    if (o.trendLength >= 3 && o.trendLength <= 101 && o.trendLength % 2 == 1)
        text += "\ttrendma = " + std::to_string(o.trendLength) + "\r\n";
    if (o.sigmaLower > 0 && o.sigmaUpper > o.sigmaLower)
        text += "\tsigmalim = (" + G12(o.sigmaLower) + "," + G12(o.sigmaUpper) + ")\r\n";
    if (o.outputType != 2) text += std::string("\ttype = ") + (o.outputType == 0 ? "summary" : "trend") + "\r\n";
    if (o.easter) text += "\tx11easter = yes\r\n";
    if (o.appendForecasts) text += "\tappendfcst = yes\r\n";
    if (o.finalAdjustment != 3) text += std::string("\tfinal = ") + (o.finalAdjustment == 0 ? "ao" : "ls") + "\r\n";
    if (o.force != 3) text += std::string("\tforce = ") + (o.force == 0 ? "totals" : o.force == 1 ? "round" : "both") + "\r\n";
    text += "\tprint = ( +ftestd8 +residualseasf +x11diag +qstat +specsa +specirr)\r\n";
    if (!o.saveList.empty()) text += "\tsave = (" + o.saveList + ")\r\n";
    text += "\tsavelog = (q,q2,fb1,fd8,msf)\r\n}\r\n\r\n";
    return text;
}

std::string X12Adjuster::SpecificationText() const {
    std::string text = SeriesBlock();
    if (!options_.specFile.empty()) {
        // The user's specification follows the series block as it stands.
        std::vector<std::string> lines;
        if (!ReadFileLines(options_.specFile, &lines)) {
            SetErrorWithChars(kErrorFileNotFound, options_.specFile.c_str(), nullptr);
            return std::string();
        }
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
    return text + ModelBlocks() + X11Block();
}

void X12Adjuster::WriteInputFiles() {
    if (ErrorPending()) return;
    DeleteOldFiles();
    if (ErrorPending()) return;
    // What goes between quotes must not end them early.
    if (!CheckQuotedText(TitleOf(*source_), "The title")) return;
    if (!CheckQuotedText(FilePath(3), "The path")) return;
    if (!CheckQuotedText(options_.modelFile, "The path")) return;
    std::string data;
    for (int t = range_.first; t <= range_.last; ++t) data += " " + G12(source_->Value(t)) + "\r\n";
    if (!WriteRunFile(FilePath(3), data)) return;
    const std::string specification = SpecificationText();
    if (ErrorPending()) return;
    WriteRunFile(FilePath(2), specification);
}

void X12Adjuster::Run() {
    if (ErrorPending()) return;
    if (!ready_) {
        SetError(kErrorInvalidX11Adjustment);
        return;
    }
    const std::string program = FilePath(5);
    if (::access(program.c_str(), X_OK) != 0) {
        SetErrorWithChars(kErrorFileNotFound, program.c_str(), nullptr);
        return;
    }
    std::string stem = FilePath(2);
    stem.resize(stem.size() - 4);
    std::vector<std::string> words = {program, stem};
    if (options_.graphics && !options_.graphDirectory.empty()) {
        std::string folder = options_.graphDirectory;
        if (!platform::CreateDirectories(folder)) {
            std::string detail = folder + " GetLastError() = " + std::to_string(errno);
            SetErrorWithChars(kErrorCannotCreateTempDirectory, nullptr, detail.c_str());
            return;
        }
        if (folder.back() != '/') folder += '/';
        words.push_back("-g");
        words.push_back(folder);
    }
    bool timedOut = false;
    if (!RunSeasonalProgram(words, programFolder_, std::string(), FilePath(9), 0, &timedOut) && !ErrorPending())
        SetErrorWithChars(kErrorMessageInSubject, "Unable to execute X12.EXE", nullptr);
}
