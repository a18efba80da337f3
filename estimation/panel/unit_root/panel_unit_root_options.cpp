// The options of the panel unit-root tests: the option words, the
// per-cross-section lag and bandwidth lists, and their copy into a run.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "expr/eval/one_shot_evaluation.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "estimation/panel/unit_root/panel_root_support.h"
#include "estimation/panel/unit_root/panel_unit_root.h"

namespace {

// Succeeds when strtod consumes the whole word: "2.5" gives 2.5, while "2.5x" and an empty word
// fail. On failure *value is left untouched, so callers keep the NA they start with.
bool ReadNumber(const std::string& word, double* value) {
    if (word.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (!end || *end != '\0') return false;
    *value = v;
    return true;
}

// Joins the refused word with the place it was typed in; the callers return false right after it.
void Unrecognized(const std::string& subject, const char* detail) {
    SetErrorWithChars(kErrorUnrecognizedOptionFor, subject.c_str(), detail);
}

// Reads a lag list into whole lags per cross-section: error 28 for an
// entry outside the 16-bit range; the detail names the list.
bool ReadLagList(const std::string& text, int N, const char* detail, std::vector<int>& out) {
    // The list is read as doubles first, so that NA and out-of-range entries can be told apart
    // before anything is cast to int.
    std::vector<double> values;
    if (!ReadPerCrossSectionList(text, N, values)) {
        // The list reader has already set the error; this adds which list it came from.
        SetPendingErrorDetail(detail);
        return false;
    }
    out.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // Both limits are allowed, so 32767 passes and 32767.5 does not. The test has to come
        // before the cast, which is undefined for a double that does not fit an int.
        if (IsNA(values[i]) || values[i] < -32768 || values[i] > 32767) {
            SetErrorWithChars(kErrorIllegalLag, "", detail);
            return false;
        }
        // Floor rounds towards minus infinity: 2.7 becomes 2, but -0.5 becomes -1 and so counts as
        // a negative lag, which ApplyOptions treats as a request for automatic choice.
        out[i] = static_cast<int>(std::floor(values[i]));
    }
    return true;
}

}  // namespace

// Runs of separators collapse, so "1, 2,,3" gives the three words 1, 2 and 3. A gap between commas
// is therefore not a missing entry, and a text of separators alone gives no words.
std::vector<std::string> SplitListWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == ',') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no separator after it and would be lost without this.
    if (!word.empty()) words.push_back(word);
    return words;
}

// Copies the texts, so the result does not depend on the option list staying alive.
std::vector<std::string> ItemsOfOptionList(const OptionList& options) {
    std::vector<std::string> items;
    for (int i = 0; i < options.count; ++i) items.emplace_back(options.items[i].c_str());
    return items;
}

// An empty list and a list whose items hold just blanks and tabs both count as nothing typed.
bool NoOptionsTyped(const OptionList& options) {
    for (const std::string& item : ItemsOfOptionList(options))
        if (item.find_first_not_of(" \t") != std::string::npos) return false;
    return true;
}

// Turns a typed list into one number per cross-section. A single number is spread over all N;
// otherwise the numbers, with vectors unrolled, must come to exactly N. For N = 4, "2" gives 2, 2,
// 2, 2, a vector of four rows gives its elements, and "1 2" is an error.
bool ReadPerCrossSectionList(const std::string& text, int N, std::vector<double>& out) {
    if (ErrorPending()) return false;
    const std::vector<std::string> words = SplitListWords(text);
    // From here on, a failing return leaves N missing values in the output instead of an earlier
    // list.
    out.assign(static_cast<size_t>(N), NA);
    if (words.empty()) {
        SetError(kErrorMoreArguments);
        return false;
    }
    std::vector<double> numbers;
    for (const std::string& word : words) {
        double value = NA;
        if (ReadNumber(word, &value)) {
            numbers.push_back(value);
            continue;
        }
        // A word that is no number names a vector of the page (its
        // elements in order) or a scalar, or is evaluated as a number.
        nobject* found = FindPageObject(word.c_str(), kTypeAnyMatrix);
        // A word that names no object may still be an expression, so an error from the lookup must
        // not stop the loop. An error that survives the clearing ends the reading.
        ClearErrorExceptBreak();
        if (ErrorPending()) return false;
        if (found && found->GetTypeCode() == kTypeVector) {
            auto* vector = static_cast<nvMatrix*>(found);
            for (int r = 0; r < vector->GetRowCount(); ++r) numbers.push_back(vector->GetElementValue(0, r));
            continue;
        }
        // The cast of a null pointer gives null, so a word without an object falls through to the
        // evaluation below. An object that is neither vector nor scalar becomes NA and is refused
        // after the loop.
        if (auto* scalar = dynamic_cast<Scalar*>(found)) {
            numbers.push_back(scalar->GetValue());
            continue;
        }
        // A text that cannot be evaluated counts as missing.
        value = found ? NA : EvaluateTextAsNumber(word.c_str());
        ClearErrorExceptBreak();
        if (ErrorPending()) return false;
        numbers.push_back(value);
    }
    // Runs before the count is checked, so a list that is both short and incomplete reports the
    // missing value, and a single NA is not spread over the cross-sections.
    for (double value : numbers)
        if (IsNA(value)) {
            SetError(kErrorMissingValue);
            return false;
        }
    if (numbers.size() == 1) {
        out.assign(static_cast<size_t>(N), numbers[0]);
        return true;
    }
    if (static_cast<int>(numbers.size()) < N) {
        SetError(kErrorMoreArguments);
        return false;
    }
    if (static_cast<int>(numbers.size()) > N) {
        SetError(kErrorTooManyArguments);
        return false;
    }
    out = numbers;
    return true;
}

// Applies the items from left to right to the fields, so a later item overrides an earlier one and
// fields without an item keep their values. Words are compared in upper case as they stand. After
// a failure the items before the bad one remain applied.
bool PanelUnitRootOptions::Parse(const std::vector<std::string>& items) {
    if (ErrorPending()) return false;
    // Items after the twentieth are not looked at.
    const size_t count = items.size() < 20 ? items.size() : 20;
    for (size_t n = 0; n < count; ++n) {
        std::string item = items[n];
        const size_t first = item.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        item = item.substr(first, item.find_last_not_of(' ') - first + 1);
        // The first equals sign splits the item, so the value itself may contain further ones.
        const size_t equals = item.find('=');
        if (equals == std::string::npos) {
            if (item == "SUM") test = kPanelRootSummary;
            else if (item == "LLC") test = kPanelRootLlc;
            else if (item == "BREIT") test = kPanelRootBreitung;
            else if (item == "IPS") test = kPanelRootIps;
            else if (item == "ADF") test = kPanelRootFisherAdf;
            else if (item == "PP") test = kPanelRootFisherPp;
            else if (item == "HADRI") test = kPanelRootHadri;
            else if (item == "HT") test = kPanelRootHarrisTzavalis;
            else if (item == "NONE") deterministic = 0;
            else if (item == "CONST") deterministic = 1;
            else if (item == "TREND") deterministic = 2;
            else if (item == "MATCH") match = 1;
            else if (item == "SHOWTSTAT") showTstat = 1;
            else if (item == "BALANCE") balanced = 1;
            else {
                Unrecognized(item, "UROOT");
                return false;
            }
            continue;
        }
        std::string key = item.substr(0, equals), value = item.substr(equals + 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        // One pair of quotes is taken off, which lets a list with blanks be given as LAG="1 2 3".
        // Blanks inside the quotes stay.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (key == "EXOG") {
            if (value == "NONE") deterministic = 0;
            else if (value == "CONST") deterministic = 1;
            else if (value == "TREND") deterministic = 2;
            else {
                Unrecognized(value, "EXOG in UROOT");
                return false;
            }
        } else if (key == "DIF") {
            // Differences beyond the second are refused, as for one series.
            double order = NA;
            // The order is compared as a double before the cast, so 1.5 is refused rather than cut
            // to 1.
            if (!ReadNumber(value, &order) || (order != 0 && order != 1 && order != 2)) {
                SetError(kErrorInvalidDifferenceOrder);
                return false;
            }
            difference = static_cast<int>(order);
        } else if (key == "LAG") {
            // The text is stored unread because the number of cross-sections is not known here;
            // ApplyOptions reads it. LAG and MAXLAG switch each other off, so the last one typed
            // decides.
            userLagText = value;
            userLag = 1;
            autoLag = 0;
        } else if (key == "MAXLAG") {
            maxLagText = value;
            autoLag = 1;
            userLag = 0;
        } else if (key == "INFO") {
            static const struct {
                const char* word;
                int code;
            } kCriteria[] = {{"AIC", 1},  {"SIC", 2},  {"SC", 2},   {"BIC", 2},  {"HQC", 3}, {"HQ", 3},
                             {"MAIC", 4}, {"MSIC", 5}, {"MSC", 5}, {"MHQC", 6}, {"MHQ", 6}};
            int found = 0;
            for (const auto& entry : kCriteria)
                if (value == entry.word) found = entry.code;
            // The codes start at 1, which leaves zero free to mean that no word matched.
            if (!found) {
                Unrecognized(value, "INFO in UROOT");
                return false;
            }
            criterion = found;
            // Naming a criterion implies automatic lag choice and cancels an earlier LAG. A
            // maximum lag text given before it is kept.
            autoLag = 1;
            userLag = 0;
        } else if (key == "BAND") {
            // A and NW are taken as method words, so they are not looked up as page objects here.
            if (value == "A" || value == "NW") {
                bandwidthMethod = value == "A" ? 1 : 2;
                autoBandwidth = 1;
                userBandwidth = 0;
            } else {
                userBandwidthText = value;
                autoBandwidth = 0;
                userBandwidth = 1;
                bandwidthMethod = 0;
            }
        } else if (key == "HAC") {
            if (value == "BT") kernel = 2;
            else if (value == "PR") kernel = 3;
            else if (value == "QS") kernel = 4;
            else {
                Unrecognized(value, "HAC in UROOT");
                return false;
            }
        } else if (key == "SAVE") {
            saveName = value;
        } else {
            Unrecognized(key, "UROOT");
            return false;
        }
    }
    return true;
}

// Reads the whole text as one value without splitting it into words. Automatic selection gives -1.
double PanelUnitRootOptions::UserBandwidthValue() const {
    if (autoBandwidth) return -1;
    double value = NA;
    if (ReadNumber(userBandwidthText, &value)) return value;
    value = EvaluateTextAsNumber(userBandwidthText.c_str());
    // An evaluation error is cleared and the value returned by the evaluation is passed on.
    ClearErrorExceptBreak();
    return value;
}

// Copies the options into the run and reads the stored lag and bandwidth texts against N. The
// per-cross-section vectors must already have N entries, as they are indexed without resizing.
// After a failure the fields set so far keep their new values.
bool PanelUnitRootData::ApplyOptions(const PanelUnitRootOptions& options) {
    if (ErrorPending()) return false;
    const int n = N();
    testCode = options.test;
    differences = options.difference;
    deterministic = options.deterministic;
    individual = deterministic == 0 ? 0 : 1;
    criterion = options.criterion;
    kernel = options.kernel;
    if (options.autoLag) {
        // A star or no text leaves the maximum lag of all cross-sections to the automatic rule.
        if (options.maxLagText == "*" || options.maxLagText.empty()) {
            autoMaxLag = autoSelect = true;
            userMaxLag = userLagFlag = false;
        } else {
            autoMaxLag = autoSelect = userMaxLag = userLagFlag = false;
            std::vector<int> lags;
            if (!ReadLagList(options.maxLagText, n, "in user-specified maximum lags", lags)) return false;
            // Both flags can end up set. With "4 -1 2" the first and third cross-sections use
            // their own maximum and the second an automatic one; the lag length itself is selected
            // in either case.
            for (int i = 0; i < n; ++i) {
                maxLag[static_cast<size_t>(i)] = lags[static_cast<size_t>(i)];
                if (lags[static_cast<size_t>(i)] < 0) autoMaxLag = autoSelect = true;
                else {
                    userMaxLag = true;
                    autoSelect = true;
                }
            }
        }
    } else if (options.userLag) {
        autoMaxLag = autoSelect = userMaxLag = userLagFlag = false;
        std::vector<int> lags;
        if (!ReadLagList(options.userLagText, n, "in user-specified lags", lags)) return false;
        // A negative entry asks for automatic selection in that cross-section. With "2 -1 0" the
        // lags 2 and 0 are fixed, the second entry of lag is left alone, and userLagFlag and
        // autoSelect are both true, which the output table reports as a mixture.
        for (int i = 0; i < n; ++i) {
            const int value = lags[static_cast<size_t>(i)];
            userLag[static_cast<size_t>(i)] = value;
            if (value >= 0) {
                lag[static_cast<size_t>(i)] = value;
                userLagFlag = true;
            } else {
                autoMaxLag = autoSelect = true;
            }
        }
    } else {
        SetErrorWithChars(kErrorSyntax, "", "in lag method specification");
        return false;
    }
    if (options.autoBandwidth) {
        bandwidthMethod = options.bandwidthMethod == 1 ? 1 : 2;
    } else if (options.userBandwidth) {
        std::vector<double> values;
        if (!ReadPerCrossSectionList(options.userBandwidthText, n, values)) {
            SetPendingErrorDetail("in user-specified bandwidth selection");
            return false;
        }
        for (int i = 0; i < n; ++i) bandwidth[static_cast<size_t>(i)] = values[static_cast<size_t>(i)];
        bandwidthMethod = 0;
        // The table has room for one bandwidth, so the first is shown even when the list holds
        // different ones.
        userBandwidthShown = values.empty() ? NA : values[0];
    } else {
        SetErrorWithChars(kErrorSyntax, "", "in bandwidth method specification");
        return false;
    }
    // Balancing is taken over just outside panel mode.
    balanced = options.balanced != 0 && !panelMode;
    saveName = options.saveName;
    for (char& c : saveName)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    match = options.match != 0;
    showTstat = options.showTstat != 0;
    objectName = options.objectName;
    return true;
}

// Positions 0 to 2 map to the kernel codes 2 to 4 that HAC= also sets; other positions give 9.
int KernelCodeOfListPosition(int position) { return position >= 0 && position <= 2 ? position + 2 : 9; }
// Inverse of the above for codes 2 to 4; other codes, 9 included, fall back to the first position.
int ListPositionOfKernelCode(int code) { return code >= 2 && code <= 4 ? code - 2 : 0; }
// The order differs from the codes: position 0 is Newey-West (2), position 1 is Andrews (1), and
// the rest mean a user bandwidth (0).
int BandwidthMethodOfListPosition(int position) { return position == 0 ? 2 : position == 1 ? 1 : 0; }
int DeterministicCodeOrZero(int code) { return code >= 1 && code <= 3 ? code : 0; }
