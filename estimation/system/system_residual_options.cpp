// The residual and conditional covariance option records: their defaults
// and parsers.
#include "estimation/system/system_residual_options.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"

namespace {

// The size comes from the array type, so this works on real arrays and not on pointers. Longer
// text is cut to N - 1 characters and still ends in a NUL.
template <size_t N>
void Put(char (&buffer)[N], const std::string& text) {
    std::snprintf(buffer, N, "%s", text.c_str());
}

// KEY and value of "KEY=value" (key upper-cased, blanks trimmed); false
// without "=".
bool SplitKeyed(const std::string& word, std::string* key, std::string* value) {
    // The first equals sign splits the word, so later ones belong to the value: "name = a=b" gives
    // NAME and a=b.
    const size_t sign = word.find('=');
    if (sign == std::string::npos) return false;
    *key = UpperAscii(word.substr(0, sign));
    // For a key that is empty or all blanks the search returns npos, and npos + 1 wraps to 0, so
    // the whole key is erased.
    key->erase(key->find_last_not_of(' ') + 1);
    *value = word.substr(sign + 1);
    const size_t first = value->find_first_not_of(' ');
    value->erase(0, first == std::string::npos ? value->size() : first);
    return true;
}

bool IntegerWord(const std::string& word) {
    // An optional sign must be followed by digits alone: 3 and -3 pass, while 3.5, a lone sign and
    // an empty word fail.
    size_t i = word[0] == '+' || word[0] == '-' ? 1 : 0;
    if (i >= word.size()) return false;
    for (; i < word.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    return true;
}

}  // namespace

void MakeResidOptions::SetDefaults() {
    *this = MakeResidOptions();
}

// The reset comes first, as it would otherwise wipe the lags. They are kept as text, the form in
// which typed options arrive.
void MakeResidOptions::SetDefaultsWithLags(int a, int b) {
    *this = MakeResidOptions();
    namedSeries = 0;
    baseName[0] = '\0';
    Put(firstLag, std::to_string(a));
    Put(secondLag, std::to_string(b));
}

// The four flags exclude one another. A kind outside 0 to 3 clears them all.
void MakeResidOptions::SetKind(int kind) {
    ordinary = kind == 0;
    cholesky = kind == 1;
    correlation = kind == 2;
    covariance = kind == 3;
}

void MakeResidOptions::SetFromTypeCode(int code) {
    *this = MakeResidOptions();
    baseName[0] = '\0';
    namedSeries = 0;
    // Type codes are numbered differently from kinds: 0 is Cholesky, 1 covariance, 2 correlation,
    // and any other code ordinary residuals.
    SetKind(code == 0 ? 1 : code == 1 ? 3 : code == 2 ? 2 : 0);
}

void MakeResidOptions::SetBaseName(const std::string& text) {
    vstring upper;
    upper.AssignUpperOutsideQuotes(text.c_str());
    Put(baseName, upper.c_str());
}

// Nothing is reset here, so options not named keep their current values, and of two conflicting
// words the later wins. A bare integer sets the first lag, LAG= the second. Unknown words are
// passed over, as are the standardised kinds when they aren't allowed.
void MakeResidOptions::ParseOptions(const OptionList& options, bool standardisedAllowed) {
    if (ErrorPending()) return;
    for (int i = 0; i < options.count && i < OptionList::kMaxOptions; ++i) {
        const std::string word = options.items[i].c_str();
        if (word.empty()) continue;
        std::string key, value;
        if (SplitKeyed(word, &key, &value)) {
            if (key == "BN" || key == "NAME" || key == "SAVE") SetBaseName(value);
            else if (key == "LAG") Put(secondLag, value);
            continue;
        }
        const std::string upper = UpperAscii(word);
        if (standardisedAllowed && upper == "COR") SetKind(2);
        else if (standardisedAllowed && upper == "COV") SetKind(3);
        else if (standardisedAllowed && (upper == "CHOL" || upper == "S")) SetKind(1);
        else if (upper == "O") SetKind(0);
        else if (IntegerWord(word)) Put(firstLag, word);
    }
}

// With an error pending neither output is written, so the caller must set both beforehand. Text
// that doesn't start with a number reads as 0.
void MakeResidOptions::GetLagNumbers(int* first, int* second) const {
    if (ErrorPending()) return;
    *first = std::atoi(firstLag);
    *second = std::atoi(secondLag);
}

// One record, made on the first call and never deleted, serves all callers, so a change made
// through one reference is seen through the others.
MakeGarchOptions& TheMakeGarchOptions() {
    static MakeGarchOptions* record = new MakeGarchOptions;
    return *record;
}

void MakeGarchOptions::SetDefaults() {
    // The flag and the system name are saved around the reset, so they survive each parse, which
    // begins with this call.
    const int flag = procedureFlag;
    const std::string name = systemName;
    *this = MakeGarchOptions();
    procedureFlag = flag;
    systemName = name;
}

void MakeGarchOptions::SetFromDialog(const std::string& sample, int equations, const std::string& variables,
                                     const std::string& name) {
    Put(sampleText, sample);
    // The date is the first word of the sample: "1990 2000" gives 1990. A blank sample gives an
    // empty date.
    const size_t first = sample.find_first_not_of(' ');
    std::string date = first == std::string::npos ? std::string() : sample.substr(first);
    date = date.substr(0, date.find(' '));
    Put(dateText, date);
    equationCount = equations;
    matrixPart = equations < 2 ? 2 : 0;
    variablesText = variables.substr(0, 8191);
    systemName = name;
}

void MakeGarchOptions::ApplyDisplayChoice() {
    // Both tables are indexed by the display choice: covariance (0) gives statistic 0, part 0;
    // correlation (1) 2 and 1; variance (2) 0 and 2; standard deviation (3) 1 and 2. Another
    // choice leaves both fields alone.
    static const int kStatistic[] = {0, 2, 0, 1}, kPart[] = {0, 1, 2, 2};
    if (displayChoice < 0 || displayChoice > 3) return;
    statistic = kStatistic[displayChoice];
    matrixPart = kPart[displayChoice];
}

void MakeGarchOptions::ParseOptions(const OptionList& options) {
    if (ErrorPending()) return;
    // Each parse starts from the defaults, so output and display choices of an earlier call don't
    // carry over.
    SetDefaults();
    for (int i = 0; i < options.count && i < OptionList::kMaxOptions; ++i) {
        const std::string word = options.items[i].c_str();
        std::string key, value;
        if (SplitKeyed(word, &key, &value)) {
            if (key == "DATE") Put(dateText, value);
            else if (key == "NAME") Put(baseName, value);
            continue;
        }
        const std::string upper = UpperAscii(word);
        // The three output forms exclude one another, and the last one named wins.
        if (upper == "MAT") {
            matrixOutput = 1;
            graphOutput = listOutput = 0;
        } else if (upper == "GRAPH") {
            graphOutput = 1;
            matrixOutput = listOutput = 0;
        } else if (upper == "LIST") {
            listOutput = 1;
            graphOutput = matrixOutput = 0;
        } else if (upper == "PRE") {
            includePresample = 1;
        } else if (upper == "COR") {
            displayChoice = 1;
        } else if (upper == "COV") {
            displayChoice = 0;
        } else if (upper == "VAR") {
            displayChoice = 2;
        } else if (upper == "SD") {
            displayChoice = 3;
        } else {
            continue;
        }
        // The choice is turned into statistic and part after each known word, so MAT or PRE also
        // applies the choice in force. Unknown words skip this step.
        ApplyDisplayChoice();
    }
    // The check waits until all words are read, so their order doesn't matter: MAT with VAR or SD
    // is an error, MAT with COV or COR is not.
    if (matrixOutput && matrixPart == 2 && statistic != 2) SetError(kErrorVarianceOnlyForMatrix);
}

void MakeGarchOptions::SetTargetFromText(const std::string& text) {
    // What follows the first @ replaces the variables, even when it is empty; without the sign the
    // whole text does. An empty text leaves them unchanged.
    const size_t at = text.find('@');
    if (at != std::string::npos) variablesText = text.substr(at + 1);
    else if (!text.empty()) variablesText = text;
}
