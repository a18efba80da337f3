// Parsing, printing, validation and description of the rotation options.
#include "stats/factor/factor_rotate_spec.h"

#include <cmath>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_views.h"
#include "stats/binning/value_list.h"
#include "stats/factor/factor_option_text.h"
#include "stats/factor/factor_rotation.h"

using namespace factor_text;

namespace {

// Turns the rotation options into settings and back, checks them, and describes them in words.
// Parameters, start counts and matrix names are kept as the text the user gave; GetParameterVector
// and GetStarts evaluate or look them up when a number is needed. ParseOptions works on top of
// SetDefaults, and FormatOptions leaves out what equals those defaults, so the two must agree.
// Validate reports through the pending error in command mode and through a status text in dialog
// mode. The tables below tie keywords, labels and numeric codes together by position.
struct Criterion {
    const char* keyword;
    const char* label;
    // How many numbers must be given in all. The two-stage criteria count 2: their own parameter
    // and the weight of the pre-rotation.
    int parameters;
    // Kept as text because it takes the place of user input and is parsed the same way later.
    // Where it is empty although parameters are needed, as for gcf, Validate refuses the options
    // until the user supplies them.
    const char* defaultText;
    const char* parameterLabel;
};

// A method code is used directly as the row index, so the rows must stay in the order of the
// method constants. Keywords must be lower case, since ParseOptions lowers the user's word and
// then compares exactly.
const Criterion kCriteriaTable[kRotMethodCount] = {
    {"biquart", "Biquartimax", 0, "", ""},
    {"cf", "Crawford-Ferguson", 1, "0", "Factor parsimony"},
    {"entropy", "Entropy", 0, "", ""},
    {"entratio", "Entropy ratio", 0, "", ""},
    {"equamax", "Equamax", 0, "", ""},
    {"parsimony", "Factor parsimony", 0, "", ""},
    {"gcf", "Generalized CF", 4, "", "Total squares"},
    {"geomin", "Geomin", 1, "0.01", "Epsilon offset"},
    {"hk", "Harris-Kaiser", 2, "0", "Power parameter"},
    {"infomax", "Infomax", 0, "", ""},
    {"oblimin", "Oblimin", 1, "0", "Deviation from orthogonality"},
    {"oblimax", "Oblimax", 0, "", ""},
    {"orthomax", "Orthomax", 1, "1", "Factor parsimony"},
    {"parsimax", "Parsimax", 0, "", ""},
    {"pattern", "Pattern simplicity", 0, "", ""},
    {"promax", "Promax", 2, "3.0", "Power parameter"},
    {"quartimax", "Quartimax", 0, "", ""},
    {"simplimax", "Simplimax", 1, ".75", "Fraction of near-zero loadings"},
    {"tandemi", "Tandem I", 0, "", ""},
    {"tandemii", "Tandem II", 0, "", ""},
    {"target", "Target", 0, "", ""},
    {"varimax", "Varimax", 0, "", ""},
};

// The row is the type code, 0 for orthogonal and 1 for oblique, and both spellings in a row are
// accepted.
const char* const kTypeKeywords[][2] = {{"orth", "orthog"}, {"oblq", "oblique"}};
const char* const kTypeLabels[] = {"Orthogonal", "Oblique"};
const char* const kWeightKeywords[] = {"none", "kaiser", "cureton"};
const char* const kWeightLabels[] = {"None", "Kaiser", "Cureton-Mulaik"};
// The position is the start code. "previous" must stay last, because ParseOptions hides it by
// shortening its search by one.
const char* const kStartKeywords[] = {"unrotated", "random", "user", "previous"};
const char* const kStartLabels[] = {"Unrotated", "Random", "User-specified", "Previous"};

// An empty or unknown word returns the current type, so a missing option changes nothing.
int TypeFromWord(const std::string& word, int current) {
    const std::string w = LowerAscii(word);
    for (int t = 0; t < 2; ++t)
        if (w == kTypeKeywords[t][0] || w == kTypeKeywords[t][1]) return t;
    return current;
}

// These criteria start from an Orthomax pre-rotation, whose weight is held separately in
// preParameter.
bool TwoStage(int method) { return method == kRotHarrisKaiser || method == kRotPromax; }

}  // namespace

// The index is not checked in these lookups; it must be a valid row of the table concerned.
const char* FactRotateTran::MethodKeyword(int index) { return kCriteriaTable[index].keyword; }
const char* FactRotateTran::MethodLabel(int index) { return kCriteriaTable[index].label; }
const char* FactRotateTran::WeightLabel(int index) { return kWeightLabels[index]; }

FactRotateTran::FactRotateTran(int m, int p, bool previous, const OptionList* options) {
    iteration.Init(nullptr);
    random.Init();
    // Must be set before the options are parsed, since it decides whether a previous rotation is
    // accepted as the start.
    previousAvailable = previous;
    SetDefaults(m, p);
    ParseOptions(options);
}

void FactRotateTran::SetDefaults(int m, int p) {
    factors = m;
    variables = p;
    type = 0;
    method = kRotVarimax;
    weights = 0;
    parameter.clear();
    target.clear();
    preParameter.clear();
    start = kStartUnrotated;
    randomType = 0;
    // FormatOptions compares with the same 25 and with Varimax, so a default changed here must be
    // changed there too, or saved options would come back with a different meaning.
    starts = "25";
    startMatrix.clear();
}

// Tells whether a criterion may be used with a type. No criterion is excluded from both types, so
// ParseOptions can always settle on a permitted one.
bool FactRotateTran::IsAllowed(int criterion, int forType) const {
    if (forType == 0)
        return criterion != kRotGeomin && criterion != kRotHarrisKaiser && criterion != kRotOblimin &&
               criterion != kRotOblimax && criterion != kRotPromax;
    return criterion != kRotEntropy && criterion != kRotEntropyRatio && criterion != kRotTandemI &&
           criterion != kRotTandemII;
}

const char* FactRotateTran::DefaultParameter(int criterion) { return kCriteriaTable[criterion].defaultText; }

void FactRotateTran::SetDefaultParameters(int criterion) {
    parameter = DefaultParameter(criterion);
    if (TwoStage(criterion)) preParameter = "1";
}

int FactRotateTran::ParameterCount() const { return kCriteriaTable[method].parameters; }

std::string FactRotateTran::ParameterLabel(int i) const {
    if (i >= ParameterCount()) return std::string();
    if (method == kRotGeneralizedCF && i > 0) return "Variable parsimony";
    return kCriteriaTable[method].parameterLabel;
}

void FactRotateTran::ParseOptions(const OptionList* options) {
    if (!options || ErrorPending()) return;
    iteration.ParseOptions(options);
    // The type is read before the method, because the method may override it below.
    type = TypeFromWord(Value(options, "type"), type);
    const std::string methodWord = LowerAscii(Value(options, "method"));
    // A word that matches no keyword leaves the method as it was.
    for (int k = 0; k < kRotMethodCount; ++k)
        if (methodWord == kCriteriaTable[k].keyword) {
            // The method wins over an explicit type: "type=orth" with "method=geomin" ends up
            // oblique, and "type=oblique" with "method=entropy" ends up orthogonal.
            method = k;
            // A criterion defined for one type only takes that type.
            if (!IsAllowed(k, 0)) type = 1;
            if (!IsAllowed(k, 1)) type = 0;
        }
    const std::string param = Value(options, "param");
    // For a target rotation the same option carries the name of a matrix instead of numbers, so it
    // goes to its own field.
    if (method == kRotTarget) {
        if (!param.empty()) target = CaseAdjusted(param, 25);
    } else if (ParameterCount() > 0) {
        // An omitted value falls back to the table: "method=promax" alone gives a power of "3.0"
        // and a pre-rotation weight of "1".
        parameter = param.empty() ? DefaultParameter(method) : CaseAdjusted(param, 25);
        if (TwoStage(method)) {
            const std::string pre = Value(options, "preparam");
            preParameter = pre.empty() ? "1" : CaseAdjusted(pre, 512);
        }
    }
    const std::string weightWord = LowerAscii(Value(options, "wgts"));
    for (int k = 0; k < 3; ++k)
        if (weightWord == kWeightKeywords[k]) weights = k;
    const std::string prior = LowerAscii(Value(options, "prior"));
    // Without a previous rotation the word "previous" is not matched, and the start keeps its
    // earlier setting.
    for (int k = 0; k < (previousAvailable ? 4 : 3); ++k)
        if (prior == kStartKeywords[k]) start = k;
    if (start == kStartRandom) {
        const std::string reps = Value(options, "preps");
        if (!reps.empty()) starts = CaseAdjusted(reps, 8);
        // The type of the random starting matrices is a choice for oblique rotations alone; for an
        // orthogonal one the option is ignored.
        if (type == 1) randomType = TypeFromWord(Value(options, "ptype"), randomType);
        std::string items[OptionList::kMaxOptions];
        for (int i = 0; i < OptionList::kMaxOptions; ++i) items[i] = options->items[i].c_str();
        random.ParseOptions(items, OptionList::kMaxOptions, "p");
    }
    if (start == kStartUser) {
        const std::string name = Value(options, "pname");
        if (!name.empty()) startMatrix = CaseAdjusted(name, 25);
    }
}

// Writes the settings as option texts from the given index on and returns the next index. Settings
// equal to the defaults are left out, while parameters are written even when they equal theirs.
// Promax with default values gives "type=oblique", "method=promax", "param=3.0" and "preparam=1",
// followed by the iteration options and any start options.
int FactRotateTran::FormatOptions(std::string* items, int index) const {
    if (ErrorPending() || !items) return index;
    if (type == 1) index = Put(items, index, "type=oblique");
    if (method != kRotVarimax) index = Put(items, index, std::string("method=") + MethodKeyword(method));
    if (method == kRotTarget) {
        index = Put(items, index, "param=" + target);
    } else if (ParameterCount() > 0) {
        index = Put(items, index, "param=" + parameter);
        if (TwoStage(method)) index = Put(items, index, "preparam=" + preParameter);
    }
    if (weights != 0) index = Put(items, index, std::string("wgts=") + kWeightKeywords[weights]);
    index = iteration.FormatOptions(items, index);
    if (start != kStartUnrotated) {
        index = Put(items, index, std::string("prior=") + kStartKeywords[start]);
        if (start == kStartUser) index = Put(items, index, "pname=" + startMatrix);
        if (start == kStartRandom) {
            // The evaluated count is compared, not the text, so "25.0" is left out as well. A text
            // that cannot be evaluated yields -1 and is written as it stands.
            if (GetStarts() != 25) index = Put(items, index, "preps=" + starts);
            if (type == 1 && randomType == 1) index = Put(items, index, "ptype=oblique");
            // The remaining options are added only while there is room in the array.
            if (index < FactAnalysisTransfer::kMaxOptions)
                index = random.FormatOptions(items, FactAnalysisTransfer::kMaxOptions, "p", index);
        }
    }
    return index;
}

std::string FactRotateTran::OptionSummary() const {
    std::string items[FactAnalysisTransfer::kMaxOptions];
    // The returned index is capped at the array size, so the loop below cannot run past the end.
    const int n = std::min(FormatOptions(items, 0), static_cast<int>(FactAnalysisTransfer::kMaxOptions));
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (items[i].empty()) continue;
        if (!out.empty()) out += ", ";
        out += LowerAscii(items[i]);
    }
    return out;
}

// Reports one problem and returns false, so that a check can end with a single return statement.
// In command mode an error already pending is kept, as it is likely to be more specific; in dialog
// mode the message goes to the status text and no error is raised.
bool FactRotateTran::Fail(bool commandMode, int code, const std::string& detail, const std::string& dialogText) {
    if (commandMode) {
        if (!ErrorPending()) SetErrorWithChars(code, "", detail.c_str());
    } else {
        status_ = dialogText;
    }
    return false;
}

// Checks the settings in turn and stops at the first failing group. A target or starting matrix is
// tested here just for having a name; GetParameterVector looks up the target and checks its size.
bool FactRotateTran::Validate(bool commandMode) {
    status_.clear();
    if (ErrorPending()) return false;
    if (!iteration.Validate(commandMode, &status_)) return false;
    if (method == kRotTarget && target.empty()) {
        const std::string what = "the user-specified target matrix";
        return Fail(commandMode, kErrorIncompleteFactorSpec, "for " + what, "Please enter a name for " + what);
    }
    if (ParameterCount() > 0) {
        const std::string noun = std::string("rotation parameter") + (ParameterCount() > 1 ? "s" : "");
        if (parameter.empty())
            return Fail(commandMode, kErrorIncompleteFactorSpec, "for the " + noun,
                        "Incomplete specification for the " + noun);
        if (TwoStage(method) && preParameter.empty())
            return Fail(commandMode, kErrorIncompleteFactorSpec, "for the pre-rotation orthomax parameter",
                        "Incomplete specification for the pre-rotation orthomax parameter");
        const RealVector values = GetParameterVector();
        // Too few numbers count as invalid, as when a single value is given for gcf, which needs
        // four. Beyond this point values[0] exists, and so does values[1] for the two-stage
        // criteria.
        if (ErrorPending() || values.length < ParameterCount()) {
            // In a dialog the user can correct the entry, so the error raised while parsing is
            // dropped and replaced by the status text.
            if (!commandMode) ClearError();
            return Fail(commandMode, kErrorInvalidSpecification, noun, "Invalid specification for the " + noun);
        }
        const double x = values[0], y = values.length > 1 ? values[1] : NA;
        const std::string label = LowerAscii(ParameterLabel(0));
        const double p = variables, m = factors;
        // Both bounds are inclusive and a missing value fails. Geomin and Simplimax add x > 0
        // because zero is not allowed for them.
        auto in = [](double v, double lo, double hi) { return !IsMissing(v) && v >= lo && v <= hi; };
        std::string texts;
        switch (method) {
            case kRotCrawfordFerguson:
                if (!in(x, 0, 1)) texts = " (Crawford-Ferguson " + label + " weight should be >=0 and <=1)";
                break;
            case kRotGeneralizedCF:
                if (values.HasNA()) texts = " (missing values found in parameter vector)";
                break;
            case kRotGeomin:
                if (!(in(x, 0, 1) && x > 0)) texts = " (" + label + " should be a small positive number)";
                break;
            case kRotOblimin:
                if (IsMissing(x)) texts = " (Oblimin " + label + ")";
                break;
            case kRotOrthomax:
                if (!in(x, 0, p))
                    texts = " (Orthomax " + label + " weight should be >=0 and <=" + std::to_string(variables) + ")";
                break;
            case kRotSimplimax: {
                if (!(in(x, 0, 1) && x > 0)) {
                    texts = " (Simplimax " + label + " must be a fraction (must be > 0 and <= 1))";
                    break;
                }
                // The fraction has to yield at least one near-zero loading. With 9 variables, 3
                // factors and 0.75 this is floor(8 * 3 * 0.75) = 18, which is accepted; 0.01 gives
                // floor(0.24) = 0, which is refused.
                const double k = std::floor((p - 1) * m * x);
                if (!(k >= 1 && k <= (p - 1) * m))
                    texts = " (Simplimax " + label + " must result in a valid number of near-zero loadings";
                break;
            }
            default: break;
        }
        // The two-stage checks append to the text, so a bad power and a bad pre-rotation weight
        // are reported together.
        if (method == kRotHarrisKaiser && !in(x, 0, 1))
            texts += " (Harris-Kaiser " + label + " should be >=0 and <=1)";
        if (method == kRotPromax && !(x > 0)) texts += " (Promax " + label + " must be greater than 0)";
        if (TwoStage(method) && !in(y, 0, p))
            texts += " (Pre-rotation Orthomax " + label + " weight should be >=0 and <=" + std::to_string(variables) +
                     ")";
        if (!texts.empty())
            return Fail(commandMode, kErrorInvalidSpecification, "for the " + noun + texts,
                        "Invalid specification for the " + noun + texts);
    }
    if (start == kStartRandom) {
        const int g = GetStarts();
        // GetStarts returns -1 for a text it cannot evaluate, so the range test catches that case
        // too.
        if (starts.empty() || g < 1 || g > kMaxStarts) {
            const std::string detail = "> 0 and <= " + std::to_string(kMaxStarts) + " for the number of initial starts.";
            return Fail(commandMode, kErrorInvalidSpecification, detail, "Please enter an integer value " + detail);
        }
        if (!random.ValidateSeed(commandMode)) return false;
    }
    if (start == kStartUser && startMatrix.empty()) {
        const std::string what = "the user-specified initial rotation matrix";
        return Fail(commandMode, kErrorIncompleteFactorSpec, "for " + what, "Please enter a name for " + what);
    }
    return true;
}

// Returns the numbers the chosen criterion works with: the target matrix laid out as a vector, the
// parsed parameters, or an empty vector for a criterion without any. Failures leave an error
// pending, so an empty result alone does not show that something went wrong.
RealVector FactRotateTran::GetParameterVector() const {
    RealVector out;
    if (ErrorPending()) return out;
    if (method == kRotTarget) {
        // Validate refuses an empty target name, so reaching this point without one means the
        // options were not validated first.
        if (target.empty()) {
            SetError(kErrorInternal);
            return out;
        }
        // The target is p x m like the loadings.
        nobject* found = FindPageObject(UpperAscii(target).c_str(), kTypeMatrix);
        if (!found) {
            // An error raised by the lookup itself is kept in preference to the plain not-found
            // message.
            if (!ErrorPending()) SetErrorWithChars(kErrorNotFound, UpperAscii(target).c_str(), "");
            return out;
        }
        const RealMatrix p = RealMatrixFromMatrixObject(*static_cast<Matrix*>(found));
        if (p.rows != variables || p.columns != factors) {
            SetErrorWithChars(kErrorSizeMismatch, "", "in user-specified target matrix");
            return out;
        }
        if (!out.Allocate(static_cast<int64_t>(p.rows) * p.columns)) return out;
        // The matrix is stored column by column. With 9 variables the element in row 2 of column
        // 1, counted from 0, lands at 2 + 1 * 9 = 11.
        for (int j = 0; j < p.columns; ++j)
            for (int i = 0; i < p.rows; ++i) out[i + j * p.rows] = p(i, j);
        return out;
    }
    if (ParameterCount() == 0) return out;
    std::string text = parameter;
    // The criterion's own parameter comes first and the pre-rotation weight second, as Validate
    // expects. Promax defaults give the text "3.0 1" and so two values.
    if (TwoStage(method)) text += " " + preParameter;
    ParseValueList(out, text.c_str(), "for rotation parameters", 0);
    return out;
}

// Gives the number of starts: 1 unless the start is random, and -1 when an error is pending or the
// text has no usable value. Fractions are rounded down, so "10.7" means 10 and "0.5" means 0,
// which Validate then refuses.
int FactRotateTran::GetStarts() const {
    if (ErrorPending()) return -1;
    if (start != kStartRandom) return 1;
    const double value = Evaluate(starts);
    // The size is tested before the cast, because converting a double outside the range of int is
    // undefined in C++.
    if (IsMissing(value) || std::fabs(value) > 2147483647.0) return -1;
    return static_cast<int>(std::floor(value));
}

std::string FactRotateTran::TypeText() const {
    // The two-stage criteria are described by this word whatever the type setting says.
    if (TwoStage(method)) return "Orthoblique";
    return kTypeLabels[type];
}

std::string FactRotateTran::MethodText(bool withValues) const {
    if (ErrorPending()) return std::string();
    std::string text = TypeText();
    if (!text.empty()) text += " ";
    const RealVector values = ParameterCount() > 0 ? GetParameterVector() : RealVector();
    // This text is for display, so a parameter that cannot be evaluated gives an empty description
    // and its error is cleared. An error already pending on entry is left in place.
    if (ErrorPending()) {
        ClearError();
        return std::string();
    }
    const double p = variables, m = factors;
    const double x = values.length > 0 ? values[0] : NA;
    const std::string label = kCriteriaTable[method].label;
    if (method == kRotOrthomax) {
        if (IsMissing(x)) return text;
        text += label + "(" + G12(x) + ")";
        // Names the well-known criterion that a weight amounts to. With 9 variables and 3 factors,
        // 1.5 is Equamax (2 * 1.5 = 3) and 1.8 is Parsimax (1.8 * 10 = 9 * 2). The first match
        // wins, so with 2 factors a weight of 1 is called Varimax although it also fits Equamax.
        const char* name = x == 0 ? "Quartimax"
                           : x == 1 ? "Varimax"
                           : 2 * x == m ? "Equamax"
                           : x * (m + p - 2) == p * (m - 1) ? "Parsimax"
                           : x == p ? "Factor Parsimony"
                                    : nullptr;
        if (name) text += std::string(", ") + name;
        return text;
    }
    if (method == kRotOblimin) {
        text += label + "(" + G12(x) + ")";
        if (x == 0) text += " / Quartimax";
        else if (x == 0.5) text += " / Biquartimin";
        else if (x == 1) text += " / Covarimin";
        else if (2 * x == m) text += " / Equamax";
        return text;
    }
    if (method == kRotCrawfordFerguson) {
        text += label + "(" + G12(x) + ")";
        // The Crawford-Ferguson weight is on a scale divided by the number of variables. With 8
        // variables and 4 factors, 0.125 is Varimax (8 * 0.125 = 1) and 0.25 is Equamax (2 * 8 *
        // 0.25 = 4).
        if (x == 0) text += " / Quartimax";
        else if (p * x == 1) text += " / Varimax";
        else if (2 * p * x == m) text += " / Equamax";
        else if (x == 1) text += " / Factor Parsimony";
        return text;
    }
    // Every word of the label capitalised.
    std::string title = label;
    bool first = true;
    for (char& c : title) {
        if (first && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // A space makes the next character the start of a word, so "Factor parsimony" becomes
        // "Factor Parsimony". Letters after a hyphen are left as they are.
        first = c == ' ';
    }
    text += title;
    if (withValues && ParameterCount() > 0) {
        text += "(";
        // For the two-stage criteria the second value belongs to the pre-rotation, so it is not
        // shown as a parameter of the method.
        const int shown = TwoStage(method) ? 1 : values.length;
        for (int k = 0; k < shown; ++k) text += (k ? ", " : "") + G12(values[k]);
        text += ")";
    }
    return text;
}

// Other starts have a fixed label. A random start also lists the evaluated number of starts, the
// generator and the seed, with any negative seed shown as -999.
std::string FactRotateTran::StartText() const {
    if (start != kStartRandom) return kStartLabels[start];
    const long long seed = random.GetSeed();
    return std::string(kTypeLabels[randomType]) + " Random (reps=" + std::to_string(GetStarts()) +
           ", rng=" + random.GeneratorKeyword() + ", seed=" + std::to_string(seed < 0 ? -999 : seed) + ")";
}
