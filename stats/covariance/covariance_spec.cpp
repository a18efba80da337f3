// Parsing, validation and printing of the covariance specification records.
#include "stats/covariance/covariance_spec.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "expr/eval/one_shot_evaluation.h"
#include "stats/covariance/covariance_statistics.h"

namespace {

// Turns covariance command text into a record, checks it and writes it back as arguments and
// option words. The base parse splits variables from conditioning and settles weighting, d.f.
// correction and pairwise use; both derived parses run it first, then choose method and
// statistics, one from an option word, the other from words of the variable part. The sample takes
// no part in parsing: it comes from the current page at construction or from SetSample. Validation
// also runs the base checks first. Parsing and validation stop early while an error is pending.
constexpr const char* kMethodLabels[6] = {"Ordinary",        "Ordinary (uncentered)", "Spearman rank-order",
                                          "Kendall's tau",   "Kendall's tau-a",       "Kendall's tau-b"};
constexpr const char* kMethodKeywords[6] = {"ordinary", "uncentered", "rank", "kendall", "kendalla", "kendallb"};
// Here and in the multiple-comparison and layout tables below, the position of a keyword is the
// value stored in the record. "svar" sits at 4, the scaled variance code, so reordering a table
// changes what an option means.
constexpr const char* kWeightKeywords[6] = {"none", "freq", "var", "stdev", "svar", "sstdev"};
// Parallel to the weighting keywords: both standard deviation forms give 2, frequency and both
// variance forms give 1.
constexpr int kWeightPowers[6] = {0, 1, 1, 2, 1, 2};
constexpr const char* kMultipleKeywords[3] = {"none", "bonferroni", "dunn"};
constexpr const char* kLayoutKeywords[4] = {"single", "mult", "list", "sheet"};
// The statistic keywords of the several-statistic record: groups ordinary,
// rank, Kendall and uncentered, six positions each.
constexpr const char* kStatisticKeywords[4][6] = {{"cov", "cor", "sscp", "stat", "prob", "corr"},
                                                  {"rcov", "rcor", "rsscp", "rstat", "rprob", "rcorr"},
                                                  {"taub", "taua", "taucd", "taustat", "tauprob", ""},
                                                  {"ucov", "ucor", "usscp", "ustat", "uprob", "ucorr"}};

// The loop ends with the shorter text, so the last comparison holds only when both end together:
// "cov" against "cova" compares the terminator with 'a' and fails. The casts keep characters with
// negative values inside the range that tolower accepts.
bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// An empty b matches nothing, so the blank entry in the Kendall row of the statistic table can
// never be chosen.
bool SameWord(const char* a, const char* b) { return a && b && *b && EqualNoCase(a, b); }

// The option whose name (left of "=") matches; null when absent.
const vstring* FindOption(const OptionList* options, const char* name) {
    if (!options) return nullptr;
    // With duplicate options the first one in the list wins.
    for (int i = 0; i < options->count; ++i) {
        const char* text = options->items[i].c_str();
        const char* equals = std::strchr(text, '=');
        const size_t length = equals ? static_cast<size_t>(equals - text) : std::strlen(text);
        // Blanks between the name and "=" are dropped, so "wgt =w" is found as WGT. Blanks in
        // front of the name stay part of it and prevent a match.
        std::string left(text, length);
        while (!left.empty() && left.back() == ' ') left.pop_back();
        if (EqualNoCase(left.c_str(), name)) return &options->items[i];
    }
    return nullptr;
}

// The value after "=" of the option, trimmed; empty when absent or bare.
std::string OptionValue(const OptionList* options, const char* name) {
    const vstring* option = FindOption(options, name);
    // Absent and bare options look the same to the caller. Where presence itself matters, as for
    // WGT and OUT, the caller asks FindOption first.
    if (!option) return std::string();
    const char* equals = std::strchr(option->c_str(), '=');
    if (!equals) return std::string();
    // Only the first "=" separates, so "a=b=c" has the value "b=c".
    std::string value(equals + 1);
    const size_t first = value.find_first_not_of(' ');
    const size_t last = value.find_last_not_of(' ');
    // The npos test must come first: for an all-blank value, substr would be given npos as its
    // start and throw.
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

// Each double quote flips the state, so ab "Cd" e becomes AB "Cd" E, and after an unclosed quote
// the rest stays as typed. The length never changes, which lets callers use positions found in the
// result on the original text.
std::string UpperOutsideQuotes(const std::string& text) {
    std::string out(text);
    bool quoted = false;
    for (char& c : out) {
        if (c == '"') quoted = !quoted;
        else if (!quoted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// The result is a table position, or -1 for an empty or unknown value. The option callers then
// keep the setting they already had.
int MatchKeyword(const std::string& value, const char* const* table, int count) {
    for (int i = 0; i < count; ++i)
        if (SameWord(value.c_str(), table[i])) return i;
    return -1;
}

// The d.f. adjustment text as a number: its integer part, or -1 when it is
// empty, missing or negative.
double AdjustmentValue(const std::string& text) {
    if (TrimmedBlanks(text, kSpacesAndTabs).empty()) return -1;
    const double value = EvaluateTextAsNumber(text.c_str());
    // The text is only being tested here. An error left pending would make the later parse and
    // validation calls return at once, so it is cleared and the outcome is judged by the value
    // alone.
    if (ErrorPending()) ClearError();
    if (IsNA(value)) return -1;
    const double integer = std::trunc(value);
    return integer < 0 ? -1 : integer;
}

}  // namespace

// A code outside the table gives 0, the same as no weighting.
int CovarWeightPower(int weighting) { return weighting >= 0 && weighting < 6 ? kWeightPowers[weighting] : 0; }

// One place is kept back for a terminator: size 4 turns "abcdef" into "ABC". The size must be at
// least 1, since 0 would ask for a resize to a huge length.
std::string CovarBufferText(const std::string& text, int size) {
    std::string out = UpperOutsideQuotes(text);
    if (static_cast<int>(out.size()) > size - 1) out.resize(static_cast<size_t>(size - 1));
    return out;
}

// ---- CovarBaseSpecTran ----------------------------------------------------------------------------

CovarBaseSpecTran::CovarBaseSpecTran() {
    // Each record holds its own array of pointers, so a derived constructor can blank the methods
    // it does not offer without touching the shared tables.
    for (int i = 0; i < 6; ++i) {
        methodLabels[i] = kMethodLabels[i];
        methodKeywords[i] = kMethodKeywords[i];
    }
    // The current sample of the current page, as a sample edit shows it.
    const char* sampleText = PageSampleText(GetCurrentPage());
    // The text is copied once. A later change of the page sample does not reach this record unless
    // SetSample is called.
    SetSample(sampleText ? sampleText : "");
}

// Keeps the full text and its buffer in step; null counts as empty. Assigning only one of the two
// could make IsTooLongForDialog report a difference.
void CovarBaseSpecTran::SetSample(const char* text) {
    sampleText = text ? text : "";
    sampleBuffer = CovarBufferText(sampleText, kSampleBuffer);
}

const char* CovarBaseSpecTran::GetMethodLabel() const {
    return method >= 0 && method < 6 ? methodLabels[method] : "";
}

// Needs the final method. Without a weight name nothing changes. With one, rank and Kendall
// methods are forced to frequency weights, and the other methods never stay at "none":
// "wgt=w,wgtmethod=none" ends as scaled standard deviation.
void CovarBaseSpecTran::ApplyRankWeighting() {
    if (weightName.empty()) return;
    if (method >= kCovarMethodRank) weighting = kCovarWeightFrequency;
    else if (weighting == kCovarWeightNone) weighting = kCovarWeightScaledStdDev;
}

void CovarBaseSpecTran::ParseOptions(const char* arguments, const OptionList* options) {
    if (ErrorPending()) return;
    const std::string typed = arguments ? arguments : "";
    // With no options and only blank text, the base fields keep their present values instead of
    // being reset.
    if ((!options || options->count == 0) && TrimmedBlanks(typed, kSpacesAndTabs).empty()) return;
    // "@PARTIAL " in any letter case splits variables from conditioning.
    const std::string upper = UpperOutsideQuotes(typed);
    const size_t at = upper.find("@PARTIAL ");
    if (at != std::string::npos) {
        // The marker is 9 characters long, its blank included. The conditioning list is taken from
        // the upper-cased copy and the variables from the typed text, so "x y @partial z" gives "x
        // y" and "Z".
        conditioningText = TrimmedBlanks(upper.substr(at + 9), kSpacesAndTabs);
        variableText = TrimmedBlanks(typed.substr(0, at), kSpacesAndTabs);
    } else {
        conditioningText.clear();
        variableText = TrimmedBlanks(typed, kSpacesAndTabs);
    }
    variableBuffer = CovarBufferText(variableText, kVariableBuffer);
    conditioningBuffer = CovarBufferText(conditioningText, kConditioningBuffer);
    if (FindOption(options, "WGT")) {
        weightName = CovarBufferText(OptionValue(options, "WGT"), kWeightBuffer);
        // The default for a named weight, replaced only by a known WGTMETHOD word. WGTMETHOD
        // without WGT is not read at all.
        weighting = kCovarWeightScaledStdDev;
        const int kind = MatchKeyword(OptionValue(options, "WGTMETHOD"), kWeightKeywords, 6);
        if (kind >= 0) weighting = kind;
        // The method may still change in a derived parse, which therefore settles the weighting
        // again afterwards.
        ApplyRankWeighting();
    }
    // Presence alone counts for DF and PAIRWISE; a value after "=" is ignored.
    dfCorrection = FindOption(options, "DF") ? 1 : 0;
    balanced = FindOption(options, "PAIRWISE") ? 0 : 1;
    // A conditioning list always means a balanced sample, so this line has to follow the PAIRWISE
    // test it overrides.
    if (!conditioningText.empty()) balanced = 1;
}

void CovarBaseSpecTran::PrintArguments(std::string* arguments, std::string* sampleOut) const {
    std::string text = variableText;
    // Written in the form ParseOptions splits again. The sample goes out separately because it is
    // not part of the argument text.
    if (!conditioningText.empty()) {
        if (!text.empty()) text += ' ';
        text += "@partial " + conditioningText;
    }
    if (arguments) *arguments = text;
    if (sampleOut) *sampleOut = sampleText;
}

int CovarBaseSpecTran::PrintOptions(OptionList& options) const {
    const int before = options.count;
    if (weighting != kCovarWeightNone) {
        options.Add((std::string("wgtmethod=") + kWeightKeywords[weighting]).c_str());
        if (!weightName.empty()) options.Add(("wgt=" + weightName).c_str());
    }
    if (dfCorrection) options.Add("df");
    if (!balanced) options.Add("pairwise");
    return options.count - before;
}

// Always returns 0, so a check can report and fail in one return statement. In command mode the
// stored status text is left as it was.
int CovarBaseSpecTran::Fail(bool commandMode, int code, const char* subject, const char* detail,
                            const std::string& status) {
    if (commandMode) {
        SetErrorWithChars(code, subject ? subject : "", detail ? detail : "");
    } else {
        statusText_ = status;
        ShowStatusText(status.c_str());
    }
    return 0;
}

int CovarBaseSpecTran::Validate(bool commandMode) {
    // An error already pending fails the record in dialog mode too, without a new status text.
    if (ErrorPending()) return 0;
    if (weighting != kCovarWeightNone && TrimmedBlanks(weightName, kSpacesAndTabs).empty()) {
        const char* detail = "Weighting series/vector must be specified";
        return Fail(commandMode, kErrorIncompleteSpecificationPeriod, "", detail,
                    std::string("Incomplete specification. ") + detail + ".");
    }
    if (sampleMatters && TrimmedBlanks(sampleText, kSpacesAndTabs).empty())
        return Fail(commandMode, kErrorIllegalSample, "", "", "Please enter a sample specification");
    return 1;
}

int CovarBaseSpecTran::IsTooLongForDialog() const {
    // Buffers are upper-cased, so both sides are compared in lower case and trimmed. What remains
    // is a real difference, such as a cut: 8192 variable characters without outer blanks leave
    // 8191 in the buffer. Losing only trailing blanks does not count.
    auto differs = [](const std::string& buffer, const std::string& full) {
        return LowerAscii(TrimmedBlanks(buffer, kSpacesAndTabs)) != LowerAscii(TrimmedBlanks(full, kSpacesAndTabs));
    };
    return differs(variableBuffer, variableText) || differs(sampleBuffer, sampleText) ||
           differs(conditioningBuffer, conditioningText);
}

// ---- CovarSpecTran --------------------------------------------------------------------------------

CovarSpecTran::CovarSpecTran(const char* arguments, const OptionList* options, int ownerFlags,
                             const char* optionNameText, bool parseNow)
    : ownerFlags_(ownerFlags) {
    // One Kendall method: tau-a and tau-b are offered, the combined one not.
    methodLabels[kCovarMethodKendall] = "";
    methodKeywords[kCovarMethodKendall] = "";
    statisticLabels[0] = "Correlation";
    statisticLabels[1] = "Covariance";
    statisticLabels[2] = (ownerFlags & 1) ? "User-matrix" : "";
    optionName = optionNameText ? optionNameText : "";
    // A virtual call inside a constructor runs this class's version, so an override in a further
    // derived class would not be reached from here.
    if (parseNow) ParseOptions(arguments, options);
}

void CovarSpecTran::ParseOptions(const char* arguments, const OptionList* options) {
    if (ErrorPending()) return;
    CovarBaseSpecTran::ParseOptions(arguments, options);
    if (ErrorPending()) return;
    const std::string value = optionName.empty() ? std::string() : OptionValue(options, optionName.c_str());
    const std::string word = LowerAscii(value);
    if (word == "cov") {
        method = kCovarMethodOrdinary;
        statistic = kCovariance;
    } else if (word == "corr" || word == "cor") {
        statistic = kCorrelation;
    } else if (word == "rcov") {
        method = kCovarMethodRank;
        statistic = kCovariance;
    } else if (word == "rcorr" || word == "rcor") {
        method = kCovarMethodRank;
        statistic = kCorrelation;
    } else if (word == "ucorr" || word == "ucor") {
        method = kCovarMethodUncentered;
        statistic = kCorrelation;
    } else if (word == "ucov") {
        method = kCovarMethodUncentered;
        statistic = kCovariance;
    } else if (word == "taub" && *methodKeywords[kCovarMethodKendallB]) {
        // The statistic is left alone because the Kendall codes do not depend on it. A blank
        // method keyword switches the word off.
        method = kCovarMethodKendallB;
    } else if (word == "taua" && *methodKeywords[kCovarMethodKendallA]) {
        method = kCovarMethodKendallA;
    }
    // The base parse applied the rule with the earlier method. For "cov=rcov,wgt=w" on a new
    // record it chose scaled standard deviation; now that the method is rank, this makes it
    // frequency.
    ApplyRankWeighting();
    const std::string typed = TrimmedBlanks(arguments ? arguments : "", kSpacesAndTabs);
    if (!(ownerFlags_ & 1) || typed.empty()) return;
    command words(vstring(typed.c_str()));
    words.SetCursor(0);
    const std::string first = UpperOutsideQuotes(words.NextWord().c_str());
    bool user = word == "user";
    // The word "user" forces the matrix form without a lookup, and "cov" rules it out. Otherwise
    // the first word decides, by naming a sym or matrix on the page.
    if (!user && (word.empty() || word != "cov")) {
        nobject* named = FindPageObject(first.c_str(), 0);
        user = named && (named->GetTypeCode() == kTypeSym || named->GetTypeCode() == kTypeMatrix);
    }
    if (!user) return;
    statistic = kUserMatrix;
    // The base parse has already stored this same text as a variable list, so it is removed before
    // the matrix fields are filled.
    variableText.clear();
    variableBuffer.clear();
    observationsText.clear();
    columnNames.clear();
    columnNamesText.clear();
    userMatrix = first.substr(0, 24);
    std::string rest = typed.substr(typed.find_first_of(' ') == std::string::npos ? typed.size()
                                                                                   : typed.find_first_of(' '));
    const std::string upperRest = UpperOutsideQuotes(rest);
    const size_t at = upperRest.find(" @ ");
    // Column names are split off before the numbers are read. For "S1 100 2 @ a b" the rest is "
    // 100 2 @ a b", the mark is at 6, the names are "a b", and " 100 2" leaves 100 observations
    // and adjustment 2.
    if (at != std::string::npos) {
        columnNamesText = TrimmedBlanks(rest.substr(at + 3), kSpacesAndTabs);
        columnNames = CovarBufferText(columnNamesText, kConditioningBuffer);
        rest = rest.substr(0, at);
    }
    command more(vstring(rest.c_str()));
    more.SetCursor(0);
    const std::string observations = more.NextWord().c_str();
    if (!observations.empty()) observationsText = observations.substr(0, 24);
    const std::string adjustment = more.NextWord().c_str();
    if (!adjustment.empty()) dfAdjustment = adjustment.substr(0, 255);
}

void CovarSpecTran::PrintArguments(std::string* arguments, std::string* sampleOut) const {
    if (statistic != kUserMatrix) {
        CovarBaseSpecTran::PrintArguments(arguments, sampleOut);
        return;
    }
    std::string text = userMatrix;
    // The adjustment is recognised only as the second word after the matrix name, so it is written
    // only behind an observations text; alone it would be read back as the observations.
    if (!observationsText.empty()) {
        text += " " + observationsText;
        if (!dfAdjustment.empty()) text += " " + dfAdjustment;
    }
    if (!columnNamesText.empty()) text += " @ " + columnNamesText;
    if (arguments) *arguments = text;
    if (sampleOut) *sampleOut = sampleText;
}

int CovarSpecTran::PrintOptions(OptionList& options) const {
    const int before = options.count;
    // Ordinary correlation is what a new record starts with, so it needs no word. Rank covariance
    // under the option name "cov" is written as "cov=rcov".
    if (!(method == 0 && statistic == 0) && !optionName.empty()) {
        std::string word;
        if (method == kCovarMethodKendallB) word = "taub";
        else if (method == kCovarMethodKendallA) word = "taua";
        else {
            word = statistic == kCorrelation ? "corr" : "cov";
            if (method == kCovarMethodRank) word = "r" + word;
            else if (method == kCovarMethodUncentered) word = "u" + word;
        }
        // A user matrix reads back as one only under its own word: "cov"
        // would make the record take the name for a series list.
        if (statistic == kUserMatrix) word = "user";
        options.Add((optionName + "=" + word).c_str());
    }
    CovarBaseSpecTran::PrintOptions(options);
    return options.count - before;
}

int CovarSpecTran::Validate(bool commandMode) {
    if (!CovarBaseSpecTran::Validate(commandMode)) return 0;
    if (statistic != kUserMatrix) return 1;
    const char* prompt = "Please enter a valid name for the user-specified covariance matrix.";
    if (TrimmedBlanks(userMatrix, kSpacesAndTabs).empty())
        return Fail(commandMode, kErrorIllegalSpecification, "", "for the user-specified covariance matrix.", prompt);
    std::string name = UpperOutsideQuotes(userMatrix);
    // Looked up again here because parsing with the word "user" accepts a name without checking
    // that it exists.
    nobject* named = FindPageObject(name.c_str(), 0);
    if (!named || (named->GetTypeCode() != kTypeSym && named->GetTypeCode() != kTypeMatrix))
        return Fail(commandMode, kErrorNotDefined, name.c_str(), "or is an neither a Sym nor a Matrix object", prompt);
    // The integer part must be 0 or more: "2.7" passes as 2, while an empty text gives -1 and
    // fails.
    if (AdjustmentValue(dfAdjustment) < 0) {
        const char* detail = "for the d.f. adjustment.";
        return Fail(commandMode, kErrorIllegalSpecification, "", detail,
                    std::string("Please enter a valid value ") + detail);
    }
    return 1;
}

int CovarSpecTran::IsTooLongForDialog() const {
    if (CovarBaseSpecTran::IsTooLongForDialog()) return 1;
    return LowerAscii(TrimmedBlanks(columnNames, kSpacesAndTabs)) != LowerAscii(TrimmedBlanks(columnNamesText, kSpacesAndTabs));
}

uint32_t CovarSpecTran::GetStatisticCode() const {
    switch (method) {
    case kCovarMethodOrdinary:
    case kCovarMethodUncentered: {
        // Anything but a correlation takes the covariance code, a user matrix included.
        const uint32_t code = statistic == kCorrelation ? kCovarCorrelation : kCovarCovariance;
        return method == kCovarMethodUncentered ? code | kCovarUncentered : code;
    }
    case kCovarMethodRank: return statistic == kCorrelation ? kCovarRankCorrelation : kCovarRankCovariance;
    case kCovarMethodKendallA: return kCovarTauA;
    case kCovarMethodKendallB: return kCovarTauB;
    default: SetError(kErrorInternal); return 0;
    }
}

// ---- CovarMultiSpecTran ---------------------------------------------------------------------------

CovarMultiSpecTran::CovarMultiSpecTran(const char* arguments, const OptionList* options) {
    // One Kendall method whose statistics hold both taus.
    methodLabels[kCovarMethodKendallA] = methodLabels[kCovarMethodKendallB] = "";
    // The combined Kendall method stays, as tau-a and tau-b are two statistics of it in this
    // record.
    methodKeywords[kCovarMethodKendallA] = methodKeywords[kCovarMethodKendallB] = "";
    ParseOptions(arguments, options);
}

void CovarMultiSpecTran::ParseOptions(const char* arguments, const OptionList* options) {
    if (ErrorPending()) return;
    CovarBaseSpecTran::ParseOptions(arguments, options);
    if (ErrorPending()) return;
    const int multiple = MatchKeyword(OptionValue(options, "MULTI"), kMultipleKeywords, 3);
    if (multiple >= 0) multipleComparison = multiple;
    const int chosen = MatchKeyword(OptionValue(options, "OUTFMT"), kLayoutKeywords, 4);
    // Remembered because the fallback below may choose a layout freely only when the command named
    // none.
    const bool layoutGiven = chosen >= 0;
    if (layoutGiven) layout = chosen;
    if (FindOption(options, "OUT")) basename = OptionValue(options, "OUT").substr(0, 19);
    // The statistic keywords of the variable part.
    command words(vstring(variableText.c_str()));
    words.SetCursor(0);
    bool ordinarySeen = false;
    for (vstring word(words.NextWord()); !word.IsEmpty(); word = words.NextWord()) {
        bool matched = false;
        // Both loops stop at the first match through their conditions; the breaks below leave only
        // the switch.
        for (int g = 0; g < 4 && !matched; ++g)
            for (int p = 0; p < 6 && !matched; ++p) {
                if (!SameWord(word.c_str(), kStatisticKeywords[g][p])) continue;
                matched = true;
                // The row number becomes the group bit, so the table rows must follow the order of
                // GroupBits: row 2, Kendall, sets 4.
                groups |= 1 << g;
                if (g == 0) ordinarySeen = true;
                switch (p) {
                // Position 0 of the Kendall row is "taub" and position 1 is "taua", so the
                // covariance flag stands for tau-b there and the correlation flag for tau-a.
                case 0: wantCovariance = 1; break;
                case 1:
                case 5: wantCorrelation = 1; break;
                case 2: (g == 2 ? wantKendallCD : wantSSCP) = 1; break;
                case 3: wantStatistic = 1; break;
                case 4: wantProbability = 1; break;
                }
            }
        if (matched) continue;
        // The "no" words count only after an ordinary keyword, so order matters: "cov cor nocov"
        // leaves the correlation, while a leading "nocov" has no effect.
        if (ordinarySeen && SameWord(word.c_str(), "NOCOV")) wantCovariance = 0;
        else if (ordinarySeen && (SameWord(word.c_str(), "NOCORR") || SameWord(word.c_str(), "NOCOR")))
            wantCorrelation = 0;
        else if (SameWord(word.c_str(), "CASES")) wantCases = 1;
        else if (SameWord(word.c_str(), "OBS")) wantObservations = 1;
        else if (SameWord(word.c_str(), "WGTS")) wantWeights = 1;
    }
    // With mixed groups the first in this order wins for now, and Validate rejects the record
    // later: "cov rcov" gives groups 3 and the ordinary method. Without any group word the method
    // stays unchanged.
    if (groups & kGroupOrdinary) method = kCovarMethodOrdinary;
    else if (groups & kGroupRank) method = kCovarMethodRank;
    else if (groups & kGroupKendall) method = kCovarMethodKendall;
    else if (groups & kGroupUncentered) method = kCovarMethodUncentered;
    if (!weightName.empty() && (method == kCovarMethodRank || method == kCovarMethodKendall))
        weighting = kCovarWeightFrequency;
    // Without a layout the sheet shows one item; more fall back to one table.
    if (!layoutGiven) layout = CountOutputs() <= 1 ? kLayoutSheet : kLayoutSingle;
    // Also overrides a sheet asked for by name, since a sheet holds one item: "cov cor" with
    // outfmt=sheet counts 2 and becomes a single table.
    if (layout == kLayoutSheet && CountOutputs() > 1) layout = kLayoutSingle;
}

int CovarMultiSpecTran::CountOutputs() const {
    // The flags are 0 or 1 and can be summed. "taucd" counts twice because it yields concordances
    // and discordances, so "taub taucd" gives 3.
    int count = wantCovariance + wantCorrelation + wantStatistic + wantProbability;
    if (method <= kCovarMethodRank) count += wantSSCP;
    if (method == kCovarMethodKendall) count += 2 * wantKendallCD;
    return count + wantCases + wantObservations + wantWeights;
}

int CovarMultiSpecTran::Validate(bool commandMode) {
    if (!CovarBaseSpecTran::Validate(commandMode)) return 0;
    if (CountOutputs() == 0) {
        const char* detail = "No statistics specified";
        return Fail(commandMode, kErrorIncompleteSpecificationPeriod, "", detail,
                    std::string("Incomplete specification. ") + detail + ".");
    }
    // Counts the set bits. Zero groups is allowed, since "cases" or "obs" alone is already an
    // output.
    int groupCount = 0;
    for (int g = 0; g < 4; ++g) groupCount += (groups >> g) & 1;
    if (groupCount > 1) {
        const char* detail = "for list of statistics (keywords from different methods are not allowed)";
        return Fail(commandMode, kErrorIllegalSpecification, "", detail, std::string("Illegal specification") + detail);
    }
    return 1;
}

// The same flags select different bits by method, so the method must be settled first. Cases,
// observations and weights are shared by the three methods handled here.
uint32_t CovarMultiSpecTran::GetStatisticCode() const {
    uint32_t code = 0;
    if (wantCases) code |= kCovarCases;
    if (wantObservations) code |= kCovarObservations;
    if (wantWeights) code |= kCovarWeights;
    switch (method) {
    case kCovarMethodOrdinary:
    case kCovarMethodUncentered:
        if (wantCovariance) code |= kCovarCovariance;
        if (wantCorrelation) code |= kCovarCorrelation;
        if (wantSSCP) code |= kCovarSSCP;
        if (wantStatistic) code |= kCovarTStatistic;
        if (wantProbability) code |= kCovarProbability;
        // Uncentered statistics reuse the ordinary bits; only this flag tells them apart.
        if (method == kCovarMethodUncentered) code |= kCovarUncentered;
        return code;
    case kCovarMethodRank:
        if (wantCovariance) code |= kCovarRankCovariance;
        if (wantCorrelation) code |= kCovarRankCorrelation;
        if (wantSSCP) code |= kCovarRankSSCP;
        if (wantStatistic) code |= kCovarRankTStatistic;
        if (wantProbability) code |= kCovarRankProbability;
        return code;
    case kCovarMethodKendall:
        if (wantCovariance) code |= kCovarTauB;
        if (wantCorrelation) code |= kCovarTauA;
        if (wantStatistic) code |= kCovarScore;
        if (wantProbability) code |= kCovarScoreProbability;
        if (wantKendallCD) code |= kCovarConcordances | kCovarDiscordances;
        return code;
    default: SetError(kErrorInternal); return 0;
    }
}

int CovarMultiSpecTran::GetAdjustFlags() const {
    int flags = CovarBaseSpecTran::GetAdjustFlags();
    // The values are separate bits: d.f. correction with Dunn gives 4 | 2 = 6.
    if (multipleComparison == 1) flags |= 1;
    if (multipleComparison == 2) flags |= 2;
    return flags;
}
