// The system object: construction, clearing, copies and the estimation
// of one procedure with its rollback.
#include "estimation/system/system.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <utility>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/system/system_handler.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

// Runs a system's estimation and keeps its settings and results consistent around it.
// EstimateByProc stores the new settings, moves the old results aside and hands over to
// EstimateWithStoredSettings, which clears the results and lets a SysHandler do the numerical
// work. Success shows in results.estimated, which the specification text, the innovation scale and
// CanMakeModel test before they answer. Failure travels as the pending error, and EstimateByProc
// puts the earlier state back before raising that error again.
SystemResults::SystemResults() : jStatistic(NA), logLikelihood(NA) {}

// The counts are not reset, so coefCount can stay positive while coefValues is empty. Readers must
// therefore test estimated or HasStats() before they index the vectors.
void SystemResults::Clear() {
    coefValues.clear();
    coefCovariance.clear();
    residCovariance.clear();
    equationStats.clear();
    coefNames.clear();
    estimated = 0;
    notes.clear();
    headerNoteCount = 0;
    archSampleCov.clear();
    archPresampleCov.clear();
    jStatistic = NA;
    logLikelihood = NA;
}

System::System(int capacity, Equation* equation) : RPNModel(capacity), gmmEquation(equation) { ClearResults(); }

System::~System() = default;

void System::ClearResults() { results.Clear(); }

// A code outside the list gives an empty string, never null.
const char* System::GetMethodName(int method) {
    switch (method) {
        case kSystemLS: return "Least Squares";
        case kSystemWLS: return "Weighted Least Squares";
        case kSystemSUR: return "Seemingly Unrelated Regression";
        case kSystemTSLS: return "Two-Stage Least Squares";
        case kSystemWTSLS: return "Weighted Two-Stage Least Squares";
        case kSystem3SLS: return "Three-Stage Least Squares";
        case kSystemGMM: return "Generalized Method of Moments";
        case kSystemFIML: return "Full Information Maximum Likelihood";
        case kSystemARCH: return "ARCH Maximum Likelihood";
        default: return "";
    }
}

// Gaps are skipped and the order is kept: "S", "", "M" gives two words.
std::vector<std::string> System::OptionWords() const {
    std::vector<std::string> words;
    for (const std::string& option : options)
        if (!option.empty()) words.push_back(option);
    return words;
}

// A null option list leaves the stored options as they are, and archText is looked at only for the
// ARCH method. On failure the caller finds the earlier settings and results together with the new
// error.
bool System::EstimateByProc(int method, const OptionList* given, const std::string* archText) {
    if (ErrorPending()) return false;
    const std::string savedArchText = archSpecText;
    if (method == kSystemARCH && archText && archText->find_first_not_of(" \t") != std::string::npos) {
        const size_t first = archText->find_first_not_of(" \t");
        // With " @ccc x", first is 1 and the next blank is at 5, so four characters are taken and
        // compared as "@CCC". When no blank follows, the count is far too large and substr stops
        // at the end of the text.
        std::string word = archText->substr(first, archText->find_first_of(" \t", first) - first);
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word != "@CCC" && word != "@DIAGVECH" && word != "@DIAGBEKK") {
            SetErrorWithChars(kErrorInvalidSpecification, "", "for GARCH variances");
            return false;
        }
        // Only leading blanks are dropped; the text keeps its own case, since just the copied word
        // was upper-cased.
        archSpecText = archText->substr(first);
    }
    // The settings that the estimation replaces, with the results, come
    // back when it fails.
    const int savedMethod = methodCode, savedMode = iterationMode;
    const int savedWhite = whiteCovariance, savedPrewhiten = prewhiten, savedKernel = kernel;
    const int savedBandwidthMethod = bandwidthMethod, savedFixed = fixedBandwidth;
    const std::string savedSample = sampleText;
    std::string savedOptions[kOptionCount];
    for (int i = 0; i < kOptionCount; ++i) savedOptions[i] = options[i];
    SystemResults backup = std::move(results);
    results = SystemResults();
    // ClearResults keeps the equation count and names, so they are carried into the fresh record
    // for the estimation to start with.
    results.equationCount = backup.equationCount;
    results.equationNames = backup.equationNames;

    methodCode = method;
    sampleText = CurrentPageSampleText();
    if (method == kSystemGMM) {
        whiteCovariance = prewhiten = kernel = bandwidthMethod = 0;
        // -1 selects the Newey-West rule, so a bandwidth from an earlier GMM run does not carry
        // over.
        fixedBandwidth = -1;
    }
    if (given) {
        for (std::string& option : options) option.clear();
        // The index at moves only for non-empty items, so the options close up at the front: "",
        // "s" is stored as "S" in slot 0.
        int at = 0;
        for (int i = 0; i < OptionList::kMaxOptions && at < kOptionCount; ++i) {
            std::string item = given->items[i].c_str();
            for (char& c : item) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (!item.empty()) options[at++] = item;
        }
    }
    if (EstimateWithStoredSettings()) return true;
    const int code = ErrorCode();
    // The texts are copied before ClearError, because they are read from the current error record.
    const vstring subject(CurrentError().subject), detail(CurrentError().detail);
    ClearError();
    results = std::move(backup);
    methodCode = savedMethod;
    iterationMode = savedMode;
    whiteCovariance = savedWhite;
    prewhiten = savedPrewhiten;
    kernel = savedKernel;
    bandwidthMethod = savedBandwidthMethod;
    fixedBandwidth = savedFixed;
    sampleText = savedSample;
    archSpecText = savedArchText;
    for (int i = 0; i < kOptionCount; ++i) options[i] = savedOptions[i];
    SetErrorWithText(code, subject, detail);
    return false;
}

// The caller owns the new system, which has no GMM equation. The kept specification text is
// dropped, so its equations are read from its own text.
System* System::Duplicate() const {
    auto* copy = new System(1, nullptr);
    copy->SetText(Text());
    copy->TakeSettingsAndResults(*this);
    copy->results.hasSpecTextCopy = false;
    copy->results.specTextCopy.clear();
    return copy;
}

void System::TakeSettingsAndResults(const System& source) {
    methodCode = source.methodCode;
    iterationMode = source.iterationMode;
    sampleText = source.sampleText;
    for (int i = 0; i < kOptionCount; ++i) options[i] = source.options[i];
    whiteCovariance = source.whiteCovariance;
    prewhiten = source.prewhiten;
    bandwidthMethod = source.bandwidthMethod;
    kernel = source.kernel;
    fixedBandwidth = source.fixedBandwidth;
    momentColumns = source.momentColumns;
    archSpecText = source.archSpecText;
    textWord = source.textWord;
    // Value copies: each system owns its own matrices.
    results = source.results;
}

// There is no rollback here: the old results are gone before the handler is built.
bool System::EstimateWithStoredSettings() {
    if (ErrorPending()) return false;
    ClearResults();
    {
        SysHandler handler(*this, false, false);
        // Building the handler can itself raise an error, in which case nothing is estimated. The
        // handler is destroyed at the end of this block, before the outcome is tested.
        if (!ErrorPending()) handler.Estimate();
    }
    if (ErrorPending()) {
        // Clears whatever a failed run has already written into the results.
        ClearResults();
        return false;
    }
    results.estimated = 1;
    results.estimationTime = static_cast<int64_t>(std::time(nullptr));
    MarkModified();
    return true;
}

vstring* System::GetSpecificationText() { return EstimatedSpecificationText(false); }

vstring* System::GetIndexedSpecificationText() { return EstimatedSpecificationText(true); }

vstring* System::EstimatedSpecificationText(bool indexed) {
    if (ErrorPending()) return nullptr;
    if (!results.estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return nullptr;
    }
    // The text kept from the estimation is preferred, since the system's text may have been edited
    // afterwards.
    const std::string source = results.hasSpecTextCopy ? results.specTextCopy : std::string(Text() ? Text() : "");
    std::string text;
    size_t from = 0;
    while (from < source.size()) {
        size_t end = source.find('\n', from);
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(from, end - from);
        // After the last line this passes the end of the source, which ends the loop.
        from = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const size_t first = line.find_first_not_of(' ');
        // Blank lines and lines that begin with an apostrophe give no equation.
        if (first == std::string::npos || line[first] == '\'') continue;
        std::string word = line.substr(first, line.find(' ', first) - first);
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word == "PARAM" || word == "@PARAM" || word == "INST" || word == "@INST" || word == "@STACKINST") continue;
        // The estimated equation without its instruments.
        const size_t at = line.find(" @ ");
        // "y = c(1) + c(2)*x @ z" becomes "y = c(1) + c(2)*x".
        if (at != std::string::npos) line.resize(at);
        // Text between double quotes keeps its case. The flag starts afresh on each line, so an
        // unclosed quote cannot affect the next one.
        bool quoted = false;
        for (char& c : line) {
            if (c == '"') quoted = !quoted;
            if (!quoted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        text += SubstituteCoefficients(line, results.coefNames, results.coefValues, indexed) + "\r\n\r\n";
    }
    return new vstring(text.c_str());
}

// The checks come first because Stat() indexes without a bounds test. With no S.E., an SSR of 50
// over 200 observations gives sqrt(0.25) = 0.5, without a degrees-of-freedom correction.
double System::GetInnovationScale(int equation) const {
    if (ErrorPending() || !results.estimated || !results.HasStats() || equation < 0 || equation >= results.equationCount)
        return NA;
    const double se = results.Stat(equation, kStatSe);
    if (!IsNA(se)) return se;
    return std::sqrt(results.Stat(equation, kStatSsr) / results.Stat(equation, kStatObservations));
}

// A refusal also leaves an error pending, so this is not a silent query.
int System::CanMakeModel() const {
    if (results.estimated) return 1;
    SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
    return 0;
}
