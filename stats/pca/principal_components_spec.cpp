// Parsing, validation and value readers of the principal-components and
// component graph records.
#include "stats/pca/principal_components_spec.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "expr/eval/one_shot_evaluation.h"
#include "matrix/objects/matrix_objects.h"
#include "stats/covariance/covariance_statistics.h"

namespace {

// Turns command text and option lists into the component graph record and the principal components
// record, and checks both before anything is computed. Numeric options are kept as typed text and
// evaluated only when a reader such as LoadingWeight or MaxComponents is called, so a bad number
// passes parsing and is caught in Validate. PrCompTran parses in layers, with the covariance
// options first, then its own, and the graph options only for procedures and component graphs; its
// Validate follows the same layers. Parsing changes just the fields an option names, so the
// defaults set beforehand stand for the rest.
bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // The loop stops at the end of the shorter text, so the two are equal only when both have
    // ended: "N" does not match "NAME".
    return *a == *b;
}

// The name is what stands before "=", without trailing blanks, so "mult = lt" gives "mult"; an
// option without "=" is a name as a whole.
std::string NameOf(const vstring& option) {
    const char* text = option.c_str();
    const char* equals = std::strchr(text, '=');
    std::string name(text, equals ? static_cast<size_t>(equals - text) : std::strlen(text));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// The option of that name: found, and whether it carries "=".
const vstring* Find(const OptionList* options, const char* name) {
    // A null list counts as a list without options.
    if (!options) return nullptr;
    // When an option is repeated, the first one is used and later ones are ignored.
    for (int i = 0; i < options->count; ++i)
        if (EqualNoCase(NameOf(options->items[i]).c_str(), name)) return &options->items[i];
    return nullptr;
}

// Separates a bare keyword from one with a value, which matters where both forms exist: "cproport"
// asks for a graph and "cproport=0.9" sets a target. "n=" counts as having a value although
// ValueOf then returns an empty text.
bool HasValue(const vstring* option) { return option && std::strchr(option->c_str(), '='); }

// Blanks around the value are dropped before it is cut to limit. A missing option, a bare one and
// a blank value all give an empty text, so callers that must tell them apart test Find or HasValue
// first.
std::string ValueOf(const vstring* option, size_t limit) {
    if (!HasValue(option)) return std::string();
    std::string value(std::strchr(option->c_str(), '=') + 1);
    const size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    value = value.substr(first, value.find_last_not_of(' ') - first + 1);
    if (value.size() > limit) value.resize(limit);
    return value;
}

// Missing stands for both an empty text and one that cannot be evaluated, since the evaluation
// error is cleared here. An error pending before the call would be cleared with it; LoadingWeight
// and MaxComponents return earlier in that case.
double Number(const std::string& text) {
    if (text.empty()) return NA;
    const double value = EvaluateTextAsNumber(UpperAscii(text).c_str());
    if (ErrorPending()) {
        ClearError();
        return NA;
    }
    return value;
}

// The index of a keyword is its PrincipalComponentsOutput value, so the order must follow that
// enum. The first three need no scores, and ParseOptions relies on that when it offers just a
// prefix of the array.
constexpr const char* kOutputKeywords[5] = {"table", "graph", "loadings", "scores", "biplot"};

}  // namespace

// ---- BiplotSpec -----------------------------------------------------------------------------------

void BiplotSpec::ParseOptions(const char* arguments, const OptionList* options) {
    if (ErrorPending()) return;
    // The keywords are also taken with a final "s", and their index is the scaling code. Anything
    // else becomes the user weight as text: "scale=0.3" gives scaling 3 and, later, a loading
    // weight of 0.3.
    if (const vstring* option = Find(options, "scale")) {
        const std::string value = ValueOf(option, 255);
        static const char* const kScalings[3] = {"normload", "normscore", "symmetric"};
        bool matched = false;
        for (int i = 0; i < 3 && !matched; ++i)
            if (EqualNoCase(value.c_str(), kScalings[i]) || EqualNoCase(value.c_str(), (std::string(kScalings[i]) + "s").c_str())) {
                scaling = i;
                matched = true;
            }
        if (!matched) {
            scaling = 3;
            userWeight = value;
        }
    }
    const std::string typed = arguments ? arguments : "";
    // Blank arguments leave the default list "1 2" in place.
    if (typed.find_first_not_of(' ') != std::string::npos) componentList = typed.substr(0, 4095);
    if (Find(options, "nocenter")) centre = 0;
    static const char* const kArrangements[3] = {"first", "pair", "lt"};
    const std::string mult = ValueOf(Find(options, "mult"), 255);
    // Without "mult" the value is empty and matches no keyword, so the arrangement stays as it
    // was; the labels below work the same way.
    for (int i = 0; i < 3; ++i)
        if (EqualNoCase(mult.c_str(), kArrangements[i])) arrangement = i;
    if (Find(options, "cpnorm")) sampleSizeAdjustment = 0;
    static const char* const kLabels[3] = {"outlier", "all", "none"};
    const std::string label = ValueOf(Find(options, "labels"), 255);
    for (int i = 0; i < 3; ++i)
        if (EqualNoCase(label.c_str(), kLabels[i])) labels = i;
    // Depends on labels having been read just above: the probability is taken only when outliers
    // are the ones labelled.
    if (labels == 0 && Find(options, "labelprob")) outlierProbability = ValueOf(Find(options, "labelprob"), 255);
    if (Find(options, "autoscale")) {
        axisScaling = 0;
        axisValue = ValueOf(Find(options, "autoscale"), 255);
    }
    // Both axis options write axisValue, so "userscale" prevails when the two are given together.
    if (Find(options, "userscale")) {
        axisScaling = 1;
        axisValue = ValueOf(Find(options, "userscale"), 255);
    }
}

// This is the weight w of the loadings; the scores are computed with 1 - w, so 0.5 shares the
// scaling equally between them.
double BiplotSpec::LoadingWeight() const {
    if (ErrorPending()) return NA;
    switch (scaling) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 0.5;
    default: return Number(userWeight);
    }
}

double BiplotSpec::AxisScaleValue() const { return Number(axisValue); }

double BiplotSpec::OutlierProbability() const { return labels == 0 ? Number(outlierProbability) : NA; }

int BiplotSpec::GetArrangement() const {
    switch (arrangement) {
    case 0: return 6;
    case 1: return 7;
    case 2: return 9;
    default: return 2;
    }
}

int BiplotSpec::Validate(bool commandMode) {
    if (ErrorPending()) return 0;
    // In command mode a failure becomes an error. Otherwise it is only a status prompt with no
    // error pending, which lets a dialog open again for correction.
    auto fail = [&](const char* detail, const char* prompt) {
        if (commandMode) SetErrorWithChars(kErrorIllegalSpecification, "", detail);
        else ShowStatusText((std::string(prompt) + detail).c_str());
        return 0;
    };
    const double weight = LoadingWeight();
    // Both ends are allowed because the fixed scalings themselves give 0 and 1.
    if (IsNA(weight) || weight < 0 || weight > 1)
        return fail("for the user loading weight.", "Please enter a valid keyword or number from 0 to 1 ");
    if (labels == 0) {
        const double p = Number(outlierProbability);
        // Here the ends are excluded, unlike the loading weight: 0 and 1 are both refused.
        if (IsNA(p) || !(p > 0 && p < 1))
            return fail("for the outlier probability.", "Please enter a valid number between 0 and 1 ");
    }
    // Checked for the automatic multiplier as well as the user scale, since both keep their number
    // in axisValue.
    const double axis = Number(axisValue);
    if (IsNA(axis) || !(axis > 0)) return fail("for the variable scale parameter", "Please enter a valid value ");
    return 1;
}

// Each word is a matrix or vector of indices, or an expression giving one index. Order and repeats
// are kept: with a vector V holding 1 and 3, the list "V 2" yields positions 0, 2, 1. On failure
// the result is empty and an error is pending.
std::vector<int> BiplotSpec::ParseComponentList(int limit, const char* item) const {
    std::vector<int> positions;
    if (ErrorPending()) return positions;
    const std::string detail = std::string("for ") + item + " identifiers";
    command words(vstring(componentList.c_str()));
    words.SetCursor(0);
    std::vector<double> values;
    for (vstring word(words.NextWord()); !word.IsEmpty(); word = words.NextWord()) {
        vstring upper(word);
        upper.ToUpper();
        nobject* named = FindPageObject(upper.c_str(), 0);
        // Scalars are left to the evaluation below, which reads them as numbers. An unknown name
        // gives a null pointer, the cast of which is null too, so the type code is not asked for.
        if (auto* matrix = dynamic_cast<nvMatrix*>(named); matrix && named->GetTypeCode() != kTypeScalar) {
            for (int c = 0; c < matrix->GetColumnCount(); ++c)
                for (int r = 0; r < matrix->GetRowCount(); ++r) values.push_back(matrix->GetElementValue(c, r));
            continue;
        }
        const double value = EvaluateTextAsNumber(upper.c_str());
        // A missing value sets no error of its own, so one is raised here; an evaluation error is
        // replaced by a message that quotes the word as typed.
        if (ErrorPending() || IsNA(value)) {
            ClearError();
            SetErrorWithChars(kErrorMessageInSubject,
                              ("'" + std::string(word.c_str()) +
                               "' is not a number, nor is it a matrix, vector, or scalar in the workfile")
                                  .c_str(),
                              detail.c_str());
            return positions;
        }
        values.push_back(value);
    }
    // Fractions are rounded down before the shift to 0-based: 2.7 becomes position 1, while 0.5
    // becomes -1 and fails the range test below.
    for (double v : values) positions.push_back(static_cast<int>(std::floor(v)) - 1);
    if (!positions.empty()) {
        const auto [low, high] = std::minmax_element(positions.begin(), positions.end());
        if (*low < 0 || *high >= limit) {
            SetErrorWithChars(kErrorIllegalIndexSpecification, "", detail.c_str());
            positions.clear();
            return positions;
        }
    }
    // The test counts positions and not distinct components, so "1 1" passes.
    if (positions.size() < 2) {
        SetErrorWithChars(kErrorProcedureRequires, "", (std::string("at least two ") + item + "s").c_str());
        positions.clear();
    }
    return positions;
}

// ---- PrCompTran -----------------------------------------------------------------------------------

PrCompTran::PrCompTran(int variables, int callingMode, const char* arguments, const OptionList* options)
    : CovarSpecTran(nullptr, nullptr, 0, "cov", false), variableCount(variables), mode(callingMode) {
    // The default is all the variables; it has to be set before parsing, where "n=" may replace
    // it.
    maxComponents = std::to_string(variables);
    ParseOptions(arguments, options);
}

void PrCompTran::ParseOptions(const char* arguments, const OptionList* options) {
    if (ErrorPending()) return;
    // The covariance options; the arguments here are score names or
    // component lists, never variables.
    CovarSpecTran::ParseOptions("", options);
    if (ErrorPending()) return;
    const vstring* out = Find(options, "OUT");
    const std::string kind = ValueOf(out, 255);
    // IsKendall looks at the method as it stands after the covariance options. With Kendall's tau
    // or the eigen view "out=scores" matches nothing offered, and output keeps its value.
    const int offered = IsKendall() || mode == kPrincipalComponentsEigenView ? 3 : 5;
    for (int i = 0; i < offered; ++i)
        if (EqualNoCase(kind.c_str(), kOutputKeywords[i])) output = i;
    // The scree graph is the default and gives way to another requested graph. "scree" is tested
    // last so that it can be added back: "diff" alone shows the differences, "diff" with "scree"
    // shows both.
    if (output == kPcaOutputGraph) {
        if (Find(options, "DIFF")) {
            scree = 0;
            differences = 1;
        }
        if (Find(options, "CPROPORT") && !HasValue(Find(options, "CPROPORT"))) {
            scree = 0;
            cumulative = 1;
        }
        if (Find(options, "SCREE")) scree = 1;
    }
    if (HasValue(Find(options, "N"))) maxComponents = ValueOf(Find(options, "N"), 256);
    if (HasValue(Find(options, "MINEIGEN"))) minEigenvalue = ValueOf(Find(options, "MINEIGEN"), 256);
    if (HasValue(Find(options, "CPROPORT"))) targetProportion = ValueOf(Find(options, "CPROPORT"), 256);
    const std::string typed = arguments ? arguments : "";
    // A procedure needs the scaling options for the loadings and scores it saves. The typed text
    // also lands in the graph's component list, which a procedure does not read.
    if (IsProcedure() || IsComponentGraph()) graph.ParseOptions(typed.c_str(), options);
    if (HasValue(Find(options, "EIGVAL"))) eigenvaluesName = ValueOf(Find(options, "EIGVAL"), 24);
    if (HasValue(Find(options, "EIGVEC"))) eigenvectorsName = ValueOf(Find(options, "EIGVEC"), 24);
    // The typed text here says which scores to save. For a component graph it is the list of
    // components to plot, so saveText stays empty and no scores are saved.
    if (IsProcedure() || output <= kPcaOutputGraph) {
        const size_t first = typed.find_first_not_of(' ');
        saveText = first == std::string::npos ? std::string() : typed.substr(first, 4095);
        if (HasValue(Find(options, "LOADING"))) loadingsName = ValueOf(Find(options, "LOADING"), 24);
        if (HasValue(Find(options, "SCORE"))) scoresName = ValueOf(Find(options, "SCORE"), 24);
    }
    // A bare COV asks for the covariance matrix, CORR or COR for the
    // correlations ("cov=" with a value is the statistic option above).
    const vstring* cov = Find(options, "COV");
    if (cov && !HasValue(cov)) statistic = kCovariance;
    else if (Find(options, "CORR") || Find(options, "COR")) statistic = kCorrelation;
    if (Find(options, "DOF")) dfCorrection = 1;
}

// Fractions are cut, so "3.9" gives 3, and the count never exceeds the number of variables. A
// missing value gives 0, which Validate refuses.
int PrCompTran::MaxComponents() const {
    if (ErrorPending()) return 0;
    const double value = Number(maxComponents);
    const int count = IsNA(value) ? 0 : static_cast<int>(std::trunc(value));
    return std::min(count, variableCount);
}

double PrCompTran::MinEigenvalue() const { return ErrorPending() ? NA : Number(minEigenvalue); }
double PrCompTran::TargetProportion() const { return ErrorPending() ? NA : Number(targetProportion); }

// For a group the text is a list of names and the words are counted, so "s1 s2 s3" gives 3; for a
// matrix the text is the number itself. Names beyond the number of variables are not used.
int PrCompTran::SaveCount() const {
    if (ErrorPending()) return 0;
    int count = 0;
    if (mode == kPrincipalComponentsGroupView || mode == kPrincipalComponentsGroupProc) {
        command words(vstring(saveText.c_str()));
        count = words.CountWords();
    } else {
        const double value = Number(saveText);
        count = IsNA(value) ? 0 : static_cast<int>(std::trunc(value));
    }
    return std::min(count, variableCount);
}

uint32_t PrCompTran::GetStatisticCode() const { return CovarSpecTran::GetStatisticCode(); }

int PrCompTran::Validate(bool commandMode) {
    if (ErrorPending() || !CovarSpecTran::Validate(commandMode)) return 0;
    if ((IsProcedure() || IsComponentGraph()) && !graph.Validate(commandMode)) return 0;
    // The eigen view assigns this statistic only after its last validation, so meeting it here is
    // an internal error.
    if (statistic == kUserMatrix) SetError(kErrorInternal);
    auto fail = [&](int code, const char* detail, const std::string& prompt) {
        if (commandMode) SetErrorWithChars(code, "", detail);
        else ShowStatusText(prompt.c_str());
        return 0;
    };
    if (output <= kPcaOutputGraph) {
        if (MaxComponents() <= 0) {
            const char* detail = "for the number maximum number of components.";
            return fail(kErrorIllegalSpecification, detail, std::string("Please enter a positive integer value ") + detail);
        }
        const double target = TargetProportion();
        if (ErrorPending()) ClearError();
        if (IsNA(target) || target < 0 || target > 1) {
            const char* detail = "for the target cumulative proportion of total variance.";
            return fail(kErrorIllegalSpecification, detail,
                        std::string("Please enter a valid number from 0 and 1 ") + detail);
        }
    }
    if (IsProcedure()) {
        // A loadings name alone is not enough, because the number of loadings columns comes from
        // SaveCount.
        if (SaveCount() < 1 && eigenvaluesName.empty() && eigenvectorsName.empty())
            return fail(kErrorIllegalSpecification, "for the components to save.",
                        mode == kPrincipalComponentsGroupProc
                            ? "Please enter a valid list of component names or valid output options"
                            : " Please enter a valid number of components to save or valid output options");
    } else if (IsComponentGraph() && graph.componentList.find_first_not_of(' ') == std::string::npos) {
        return fail(kErrorIllegalSpecification, "for component indices.", "Please enter a valid list of component indices.");
    }
    // A table or graph view with score names passes this test; SaveScoresAndLoadings refuses it
    // when the scores are due.
    if (IsKendall() && (output == kPcaOutputScores || output == kPcaOutputBiplot || (IsProcedure() && SaveCount() >= 1)))
        return fail(kErrorScoresNotAvailable, "for covariances estimated using Kendall's tau",
                    "Scores not available for covariances estimated using Kendall's tau");
    // Errors set on the way without a direct return, such as the internal one above, are turned
    // into a failure here.
    return ErrorPending() ? 0 : 1;
}
