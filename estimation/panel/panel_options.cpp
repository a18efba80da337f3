// Parsing and printing of the panel and pool option record.

#include "estimation/panel/panel_options.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "core/text/text_case.h"

const char* const kPanelEffectChoices[5] = {"None", "Fixed", "Random", "Difference", "Orthogonal deviation"};
const char* const kPanelGlsWeightChoices[5] = {"No weights", "Cross-section weights", "Cross-section SUR",
                                               "Period weights", "Period SUR"};
const char* const kPanelGmmWeightChoices[10] = {"2SLS", "White cross-section", "White period", "White (diagonal)",
                                                "Cross-section SUR", "Cross-section weights", "Period SUR",
                                                "Period weights", "Difference (AB 1-step)", "User specified"};
const char* const kPanelCovarianceChoices[8] = {"Ordinary", "White cross-section", "White period",
                                                "White (diagonal)", "Cross-section SUR (PCSE)",
                                                "Cross-section weights (PCSE)", "Period SUR (PCSE)",
                                                "Period weights (PCSE)"};
const char* const kPanelStartChoices[6] = {"OLS/TSLS", ".8 x OLS/TSLS", ".5 x OLS/TSLS", ".3 x OLS/TSLS", "Zero",
                                           "User Supplied"};

namespace {

// The keywords of covariance and GMM codes 1 to 7.
const char* const kWeightKeywords[8] = {"", "CXWHITE", "PERWHITE", "STACKEDWHITE", "CXSUR", "CXDIAG", "PERSUR",
                                        "PERDIAG"};

// The item that is the word alone (no "="), compared without regard to case.
bool HasWord(const EquationOptions& options, const char* word) {
    for (const std::string& item : options.items)
        if (!item.empty() && item.find('=') == std::string::npos && UpperAscii(TrimmedBlanks(item, kSpacesAndTabs)) == word) return true;
    return false;
}

// The value of the first item whose key is the name; present tells whether
// there was one.
std::string KeyValue(const EquationOptions& options, const char* key, bool* present = nullptr) {
    if (present) *present = false;
    for (const std::string& item : options.items) {
        const size_t eq = item.find('=');
        if (eq == std::string::npos) continue;
        if (UpperAscii(TrimmedBlanks(item.substr(0, eq), kSpacesAndTabs)) != key) continue;
        if (present) *present = true;
        return TrimmedBlanks(item.substr(eq + 1), kSpacesAndTabs);
    }
    return {};
}

// The position of value in the keyword list (1-based codes), 0 when absent.
int KeywordCode(const std::string& value) {
    const std::string upper = UpperAscii(value);
    for (int code = 1; code <= 7; ++code)
        if (upper == kWeightKeywords[code]) return code;
    return 0;
}

double NumberText(const std::string& text) {
    if (text.empty()) return NA;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' ? value : NA;
}

bool IsIntegerText(const std::string& text) {
    size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// The convergence criterion as text: eight significant digits, as the
// default number format shows it.
std::string ConvergenceText(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.8g", value);
    return buffer;
}

std::string G12(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

void RefuseLongText(const std::string& item, const char* what, int limit) {
    const std::string detail = std::string("- ") + what + " has at most " + std::to_string(limit) + " characters";
    SetErrorWithChars(kErrorIllegalSpecification, item.c_str(), detail.c_str());
}

}  // namespace

TsCxEqTran::TsCxEqTran(EstimationDefaults defaults) : defaults_(defaults) {
    fastDerivatives = (defaults.derivativeBits & 1) != 0;
    accurateDerivatives = !fastDerivatives;
    numericDerivatives = (defaults.derivativeBits & 2) != 0;
    showOptions = (defaults.derivativeBits & 4) != 0;
    maxIterationsText = std::to_string(defaults.maxIterations);
    convergenceText = ConvergenceText(defaults.tolerance);
}

void TsCxEqTran::ParseOptions(const EquationOptions* options) {
    if (ErrorPending() || !options) return;
    const EquationOptions& list = *options;

    // The iteration and derivative options, as every estimation reads them.
    EqOptionsTran iteration(defaults_);
    iteration.ParseIterationOptions(options);
    if (ErrorPending()) return;
    showOptions = iteration.display;
    numericDerivatives = iteration.numericOnly;
    accurateDerivatives = iteration.accurate;
    fastDerivatives = iteration.fast;
    const IterationSettings settings = iteration.Iterations();
    const std::string iterations = std::to_string(settings.maxIterations);
    const std::string convergence = ConvergenceText(settings.tolerance);
    if (static_cast<int>(iterations.size()) > kPanelIterationTextLimit) {
        RefuseLongText("M=" + iterations, "an iteration limit", kPanelIterationTextLimit);
        return;
    }
    if (static_cast<int>(convergence.size()) > kPanelIterationTextLimit) {
        RefuseLongText("C=" + convergence, "a convergence criterion", kPanelIterationTextLimit);
        return;
    }
    maxIterationsText = iterations;
    convergenceText = convergence;

    if (HasWord(list, "B")) balanced = 1;

    if (HasWord(list, "F")) crossEffect = kCrossFixed;
    else if (HasWord(list, "R")) crossEffect = kCrossRandom;
    else if (HasWord(list, "C") || HasWord(list, "N")) crossEffect = kCrossNone;
    std::string value = UpperAscii(KeyValue(list, "CX"));
    if (value == "F") crossEffect = kCrossFixed;
    else if (value == "R") crossEffect = kCrossRandom;
    else if (value == "N") crossEffect = kCrossNone;
    value = UpperAscii(KeyValue(list, "PER"));
    if (value == "F") periodEffect = kPeriodFixed;
    else if (value == "R") periodEffect = kPeriodRandom;
    else if (value == "N") periodEffect = kPeriodNone;

    if (HasWord(list, "W")) glsWeights = kGlsCrossDiagonal;
    else if (HasWord(list, "S")) glsWeights = kGlsCrossSur;
    value = UpperAscii(KeyValue(list, "WGT"));
    if (value == "CXDIAG") glsWeights = kGlsCrossDiagonal;
    else if (value == "PERDIAG") glsWeights = kGlsPeriodDiagonal;
    else if (value == "CXSUR" || value == "SUR") glsWeights = kGlsCrossSur;
    else if (value == "PERSUR") glsWeights = kGlsPeriodSur;

    auto setIteration = [this](int oneC, int sim, int seq, int oneB) {
        iterateOneCoefficients = oneC, iterateSimultaneous = sim, iterateSequential = seq, iterateOneBoth = oneB;
    };
    if (HasWord(list, "I")) setIteration(0, 1, 0, 0);
    value = UpperAscii(KeyValue(list, "ITER"));
    if (value == "SIM") setIteration(0, 1, 0, 0);
    else if (value == "SEQ") setIteration(0, 0, 1, 0);
    else if (value == "ONEC") setIteration(1, 0, 0, 0);
    else if (value == "ONEB") setIteration(0, 0, 0, 1);
    else if (value == "NONE") setIteration(1, 0, 0, 0), noIteration = 1;

    bool present = false;
    value = KeyValue(list, "COEF", &present);
    if (!value.empty()) {
        if (static_cast<int>(value.size()) > kPanelCoefNameLimit) {
            RefuseLongText("COEF=" + value, "a coefficient name", kPanelCoefNameLimit);
            return;
        }
        coefName = value;
    }

    value = UpperAscii(KeyValue(list, "RANCALC"));
    randomMethod = value == "WK" ? 2 : value == "WH" ? 1 : 0;

    if (HasWord(list, "H")) covarianceMethod = 3;
    if (const int code = KeywordCode(KeyValue(list, "COV"))) covarianceMethod = code;

    if (HasWord(list, "NODF")) noDfCorrection = 1;
    if (HasWord(list, "NOEXINST")) laggedRegressorInstruments = 0;
    if (HasWord(list, "KEEPWGTS") || HasWord(list, "KEEPWGT")) keepWeights = 1;

    value = KeyValue(list, "START");
    if (!value.empty()) {
        if (UpperAscii(value) == "U") {
            startChoice = 5;
            startMultiplier = -1.0;
        } else {
            double x = NumberText(value);
            if (IsMissing(x) || x < 0.0 || x > 1.0) x = 1.0;
            startMultiplier = x;
            startChoice = x > 0.9 ? 0 : x > 0.7 ? 1 : x > 0.4 ? 2 : x > 0.1 ? 3 : 4;
        }
    }
}

int TsCxEqTran::PrintOptions(EquationOptions& options, bool manage) {
    if (ErrorPending()) return 0;
    bool userIterations = false, userConvergence = false;
    KeyValue(options, "M", &userIterations);
    KeyValue(options, "C", &userConvergence);

    static const char* const kOwnKeys[] = {"CX", "PER", "COEF", "WGT", "ITER", "RANCALC", "COV", "GMM", "M", "C",
                                           "START", "DERIV"};
    static const char* const kOwnWords[] = {"F", "R", "C", "N", "B", "I", "S", "O", "H", "NODF", "KEEPWGT",
                                            "KEEPWGTS", "LEVELPER", "NOEXINST"};
    std::vector<std::string> kept;
    for (const std::string& item : options.items) {
        if (TrimmedBlanks(item, kSpacesAndTabs).empty()) continue;
        const size_t eq = item.find('=');
        bool own = false;
        if (eq != std::string::npos) {
            const std::string key = UpperAscii(TrimmedBlanks(item.substr(0, eq), kSpacesAndTabs));
            for (const char* k : kOwnKeys) own = own || key == k;
        } else {
            const std::string word = UpperAscii(TrimmedBlanks(item, kSpacesAndTabs));
            for (const char* w : kOwnWords) own = own || word == w;
            if (manage && (word == "+SHOWOPTS" || word == "SHOWOPTS" || word == "-SHOWOPTS")) own = true;
        }
        if (!own) kept.push_back(item);
    }

    const int effectsCase = GetEffectsCase();
    if (ErrorPending()) return 0;
    const bool random = crossEffect == kCrossRandom || periodEffect == kPeriodRandom;
    const bool differenced = crossEffect == kCrossFirstDifference || crossEffect == kCrossOrthogonal;
    static const char* const kCross[] = {"", "CX=F", "CX=R", "CX=FD", "CX=OD"};
    if (crossEffect >= 1 && crossEffect <= 4) kept.push_back(kCross[crossEffect]);
    if (periodEffect == kPeriodFixed) kept.push_back("PER=F");
    if (periodEffect == kPeriodRandom) kept.push_back("PER=R");
    if (random && !RanCalcOptionText().empty()) kept.push_back(RanCalcOptionText());
    if (IsCustomCoefName()) kept.push_back(CoefOptionText());
    if (balanced) kept.push_back("B");
    static const char* const kWeights[] = {"", "WGT=CXDIAG", "WGT=CXSUR", "WGT=PERDIAG", "WGT=PERSUR"};
    if (!random && !differenced && glsWeights >= 1 && glsWeights <= 4) kept.push_back(kWeights[glsWeights]);
    if (covarianceMethod != 0) kept.push_back(CovOptionText());
    const bool gmmNonDefault = method == kPanelGMM && gmmWeighting != DefaultGmmWeighting();
    if (gmmNonDefault) kept.push_back(GmmOptionText());
    if (noDfCorrection && (covarianceMethod != 0 || gmmNonDefault)) kept.push_back("NODF");
    if (HasARTerms() || IsFormulaSpecification() || UsesWeightIteration()) {
        if (IsIntegerText(maxIterationsText) &&
            (userIterations || std::atoi(maxIterationsText.c_str()) != defaults_.maxIterations))
            kept.push_back("M=" + maxIterationsText);
        const double convergence = NumberText(convergenceText);
        if (!IsMissing(convergence) &&
            (userConvergence || std::fabs(convergence - defaults_.tolerance) > 1e-9 * defaults_.tolerance))
            kept.push_back("C=" + convergenceText);
        if (UsesWeightIteration()) {
            if (iterateSimultaneous) kept.push_back("ITER=SIM");
            else if (iterateSequential) kept.push_back("ITER=SEQ");
            else if (iterateOneBoth) kept.push_back("ITER=ONEB");
        }
        if (manage && showOptions != ((defaults_.derivativeBits & 4) != 0))
            kept.push_back(showOptions ? "SHOWOPTS" : "-SHOWOPTS");
    }
    const bool weightsInUse = (glsWeights != kGlsNone && !random) ||
                              (random && (effectsCase == 2 || effectsCase == 4 || effectsCase == 6 ||
                                          effectsCase == 7 || effectsCase == 8)) ||
                              ((method == kPanelTSLS || method == kPanelGMM) && gmmWeighting != 0);
    if (keepWeights && weightsInUse) kept.push_back("KEEPWGTS");
    if (!laggedRegressorInstruments) kept.push_back("NOEXINST");
    if (HasARTerms() && !IsMissing(startMultiplier) && startMultiplier != 1.0)
        kept.push_back(startMultiplier < 0.0 ? std::string("START=U") : "START=" + G12(startMultiplier));
    if (IsFormulaSpecification())
        kept.push_back(std::string("DERIV=") + (fastDerivatives ? "F" : "A") + (numericDerivatives ? "N" : "A"));

    if (static_cast<int>(kept.size()) > kEquationOptionCount) {
        SetErrorWithChars(kErrorTooManyArguments, "",
                          ("- the options come to " + std::to_string(kept.size()) + " items, at most " +
                           std::to_string(kEquationOptionCount) + " are allowed")
                              .c_str());
        return 0;
    }
    for (int i = 0; i < kEquationOptionCount; ++i)
        options.items[i] = i < static_cast<int>(kept.size()) ? kept[static_cast<size_t>(i)] : std::string();
    return static_cast<int>(kept.size());
}

bool TsCxEqTran::CheckCoefName() const {
    if (!coefName.empty()) return true;
    ShowStatusText("Please enter a coefficient name");
    return false;
}

int TsCxEqTran::GetEffectsCase() const {
    if (crossEffect < 0 || crossEffect > 4 || periodEffect < 0 || periodEffect > 2) {
        SetError(kErrorInternal);
        return 0;
    }
    // Rows: cross-section effect; columns: period effect.
    static const int kCases[5][3] = {{0, 3, 4}, {1, 5, 8}, {2, 7, 6}, {9, 11, -1}, {10, 12, -1}};
    const int code = kCases[crossEffect][periodEffect];
    if (code < 0) {
        SetErrorWithChars(kErrorIllegalSpecification, "", "for effects");
        return 0;
    }
    return code;
}

int TsCxEqTran::GetWeightType() const {
    if (crossEffect != kCrossRandom && periodEffect != kPeriodRandom) return glsWeights;
    const int effectsCase = GetEffectsCase();
    if (effectsCase == 2 || effectsCase == 7) return 5;
    if (effectsCase == 4 || effectsCase == 8) return 6;
    if (effectsCase == 6) return 7;
    return 0;
}

int TsCxEqTran::GetIterationMode() const {
    if (ErrorPending()) return 2;
    if (crossEffect == kCrossRandom || periodEffect == kPeriodRandom) return 0;
    if (iterateOneBoth) return 3;
    if (iterateSimultaneous) return 1;
    if (iterateSequential) return 2;
    if (iterateOneCoefficients) return 0;
    return 2;
}

bool TsCxEqTran::UsesWeightIteration() const {
    if (ErrorPending()) return true;
    const int weightType = GetWeightType();
    if (weightType >= 1 && weightType <= 4) return true;
    return (method == kPanelTSLS || method == kPanelGMM) && gmmWeighting != 0 &&
           gmmWeighting != kGmmDifferenceWeighting && gmmWeighting != kGmmUserWeighting;
}

int TsCxEqTran::GetTransformation() const {
    return crossEffect == kCrossFirstDifference ? 1 : crossEffect == kCrossOrthogonal ? 2 : 0;
}

std::string TsCxEqTran::CoefOptionText() const { return "COEF=" + UpperAscii(coefName); }

std::string TsCxEqTran::RanCalcOptionText() const {
    return randomMethod == 2 ? "RANCALC=WK" : randomMethod == 1 ? "RANCALC=WH" : "";
}

std::string TsCxEqTran::WeightMethodKeyword(int code) const {
    if (code >= 1 && code <= 7) return kWeightKeywords[code];
    if (code == 0 && crossEffect == kCrossFirstDifference) return "2SLS";
    return {};
}

PanelEqTran::PanelEqTran(int methodCode, EstimationDefaults defaults) : TsCxEqTran(defaults) {
    method = methodCode == kMethodTSLS ? kPanelTSLS : methodCode == kMethodGMM ? kPanelGMM : kPanelLS;
}

void PanelEqTran::ParseOptions(const EquationOptions* options) {
    if (ErrorPending() || !options) return;
    TsCxEqTran::ParseOptions(options);
    if (ErrorPending()) return;
    if (method == kPanelGMM) {
        const std::string value = UpperAscii(KeyValue(*options, "CX"));
        if (value == "F") crossEffect = kCrossFixed;
        else if (value == "R") crossEffect = kCrossRandom;
        else if (value == "N") crossEffect = kCrossNone;
        else if (value == "FD") crossEffect = kCrossFirstDifference;
        else if (value == "OD") crossEffect = kCrossOrthogonal;
        gmmWeighting = DefaultGmmWeighting();
        const std::string gmm = UpperAscii(KeyValue(*options, "GMM"));
        if (gmm == "IDENT" || gmm == "2SLS") gmmWeighting = 0;
        else if (const int code = KeywordCode(gmm)) gmmWeighting = code;
    } else if (crossEffect == kCrossFirstDifference || crossEffect == kCrossOrthogonal) {
        crossEffect = kCrossNone;
    }
    if (periodEffect == kPeriodFixed && HasWord(*options, "LEVELPER")) levelPeriod = 1;
}

int PanelEqTran::PrintOptions(EquationOptions& options, bool manage) {
    const int count = TsCxEqTran::PrintOptions(options, manage);
    if (ErrorPending() || !(periodEffect == kPeriodFixed && levelPeriod)) return count;
    if (count >= kEquationOptionCount) {
        SetErrorWithChars(kErrorTooManyArguments, "",
                          ("- the options come to " + std::to_string(count + 1) + " items, at most " +
                           std::to_string(kEquationOptionCount) + " are allowed")
                              .c_str());
        return 0;
    }
    options.items[count] = "LEVELPER";
    return count + 1;
}

bool PanelEstTran::HasARTerms() const {
    if (!specification_) return false;
    const std::string text = UpperAscii(*specification_);
    if (IsFormulaSpecification()) {
        const size_t bracket = text.find('[');
        return text.find("AR", bracket == std::string::npos ? 0 : bracket) != std::string::npos;
    }
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t start = i;
        int depth = 0;
        while (i < text.size() && (depth > 0 || !std::isspace(static_cast<unsigned char>(text[i])))) {
            if (text[i] == '(') ++depth;
            if (text[i] == ')' && depth > 0) --depth;
            ++i;
        }
        std::string word = text.substr(start, i - start);
        const size_t paren = word.find('(');
        if (paren != std::string::npos) word.resize(paren);
        if (word == "AR") return true;
    }
    return false;
}

bool PanelEstTran::IsFormulaSpecification() const {
    return specification_ && FindAssignmentSign(vstring(specification_->c_str())) > 0;
}
