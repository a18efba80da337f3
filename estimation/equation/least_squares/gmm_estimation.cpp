// Single-equation GMM: the equation is estimated as a system holding it as
// its only member, through the road the system library registers, and the
// system's estimates, covariance and J-statistic become the equation's
// results.

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "estimation/equation/arma/arma_struct.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/least_squares/one_equation_system_access.h"
#include "data/groups/series_list.h"

namespace {

constexpr int kSystemMethodLS = 0, kSystemMethodTSLS = 3, kSystemMethodGMM = 6;
// The code under which the J-statistic enters the fit's statistics, beside those of the
// regression.
constexpr int kJStatisticCode = 13;

// A whole number, with an optional sign.
bool ReadInteger(const std::string& text, int* value) {
    if (text.empty()) return false;
    size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    // A lone sign has no digits and is refused. The limit of nine digits keeps std::stoi from
    // overflowing, as 999999999 still fits a 32-bit int.
    if (at == text.size() || text.size() - at > 9) return false;
    for (size_t i = at; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    *value = std::stoi(text);
    return true;
}

// Splits at whitespace and upper-cases each word, so that coefficient names compare without regard
// to case.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(UpperAscii(word));
    return words;
}

}  // namespace

// Goes through the option items in order and ignores those it doesn't know. Whatever the items
// leave unset keeps the default of GmmWeightingSettings.
GmmWeightingSettings EqHandler::ReadGmmHacOptions() const {
    GmmWeightingSettings settings;
    const EquationOptions& options = equation_.options;
    for (const std::string& raw : options.items) {
        const std::string item = UpperAscii(raw);
        if (item == "W") settings.white = 1;
        if (item == "Q") settings.quadratic = 1;
        if (item == "N") settings.prewhiten = 1;
        const size_t sign = item.find('=');
        if (sign == std::string::npos || item.substr(0, sign) != "B") continue;
        const std::string value = item.substr(sign + 1);
        int bandwidth = 0;
        // Each B= item starts from a clean state, so the last one decides: "B=A" followed by "B=5"
        // ends with method 0 and bandwidth 5. A negative number becomes 0, and a value that is
        // neither A, V nor a whole number leaves method 0 with -1.
        settings.bandwidthMethod = 0;
        settings.fixedBandwidth = -1;
        if (value == "A") settings.bandwidthMethod = 1;
        else if (value == "V") settings.bandwidthMethod = 2;
        else if (ReadInteger(value, &bandwidth)) settings.fixedBandwidth = bandwidth < 0 ? 0 : bandwidth;
    }
    return settings;
}

// Writes the equation as the text lines, method, sample and options of a system. It returns false,
// with the error set, only when there are too few instruments; the instrument line comes before
// the equation's line.
bool EqHandler::SetUpOneEquationSystem(OneEquationSystemSpec& spec) const {
    const Equation& eq = equation_;
    const int method = eq.coarseMethod;
    // Stays least squares unless the method is TSLS or GMM and the equation has an instrument
    // list.
    spec.method = kSystemMethodLS;
    if ((method == kMethodTSLS || method == kMethodGMM) && eq.instruments) {
        // The list holds the constant, which the system adds of itself.
        const int instruments = instruments_ ? instruments_->Count() : 1;
        // The order condition: three coefficients with a list of two instruments, constant
        // included, are refused. Without a built list only the constant counts.
        if (instruments < coefficientCount_) {
            SetError(kErrorOrderCondition);
            return false;
        }
        spec.lines.push_back("INST " + *eq.instruments);
        if (method == kMethodTSLS) {
            spec.method = kSystemMethodTSLS;
        } else {
            spec.method = kSystemMethodGMM;
            spec.weighting = ReadGmmHacOptions();
        }
    }
    spec.lines.push_back(eq.EstimationEquationText());
    spec.sampleText = sampleText_;
    // The weighting items travel as the settings above; the system reads
    // any item starting with W as White weighting, so none of them is
    // passed on as a word.
    for (const std::string& raw : eq.options.items) {
        const std::string item = UpperAscii(raw);
        // The key is the text before any equals sign, so "B=5" is dropped by its key B, while a
        // longer word that merely starts with B, Q or N is passed on.
        const std::string key = item.substr(0, item.find('='));
        if (item.empty() || key == "Q" || key == "N" || key == "B" || item[0] == 'W') continue;
        spec.options.push_back(item);
    }
    return true;
}

// Builds the system, has it estimated through the registered access, then maps its results back to
// the equation's coefficient order by name before finishing them as an ordinary linear fit. Every
// failure returns with an error pending and before FinishResults.
void EqHandler::EstimateGMM() {
    if (ErrorPending()) return;
    const OneEquationSystemAccess& access = GetOneEquationSystemAccess();
    if (!access.EstimateOneEquationSystem) {
        SetErrorWithChars(kErrorNotSupported, "GMM", "");
        return;
    }
    if (coefficientCount_ == 0) {
        SetError(kErrorNoCoefficients);
        return;
    }
    OneEquationSystemSpec spec;
    if (!SetUpOneEquationSystem(spec)) return;
    OneEquationSystemFit system;
    if (!access.EstimateOneEquationSystem(equation_, spec, system)) {
        // The system's refusal of moving-average terms names this procedure.
        if (ErrorCode() == kErrorSystemArmaTerms) {
            ClearError();
            SetError(kErrorArmaTermsNotInProcedure);
        }
        return;
    }

    // The equation's coefficients by name among the system's; the AR
    // coefficients of a formula follow its own.
    // A list specification's AR terms (its only ARMA terms here: the system
    // refuses the others) are the coefficients of its estimation text's
    // bracket, in the order written.
    const bool listAr = HasArmaTerms() && !formula_;
    // All coefficients to report: the equation's own first, then the AR ones. A formula with two
    // coefficients and one AR term gives k = 3.
    const int k = coefficientCount_ + (formulaArma_ ? static_cast<int>(formulaArSlots_.size())
                                                    : listAr ? static_cast<int>(arLags_.size()) : 0);
    std::vector<std::string> names =
        equation_.coefficientListText ? Words(*equation_.coefficientListText) : std::vector<std::string>();
    // Pads or cuts the list to the equation's own count, so that the AR names appended next begin
    // exactly at index coefficientCount_.
    names.resize(static_cast<size_t>(coefficientCount_));
    if (formulaArma_)
        for (const CoefficientSlot& slot : formulaArSlots_)
            names.push_back(UpperAscii(slot.vector->GetNameChars()) + "(" + std::to_string(slot.element + 1) + ")");
    if (listAr) {
        // Takes the name after each equals sign in the bracket: "[AR(1)=C(3), AR(2)=C(4)]" yields
        // C(3) and C(4). A term without an equals sign yields an empty name, which still holds its
        // place so that later terms don't shift.
        const std::string text = UpperAscii(equation_.EstimationEquationText());
        const size_t open = text.find('['), close = text.find(']');
        std::string terms = open == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
        for (size_t from = 0; from < terms.size();) {
            size_t comma = terms.find(',', from);
            if (comma == std::string::npos) comma = terms.size();
            const std::string term = terms.substr(from, comma - from);
            from = comma + 1;
            const size_t sign = term.find('=');
            std::string name = sign == std::string::npos ? std::string() : term.substr(sign + 1);
            name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
            names.push_back(name);
        }
        names.resize(static_cast<size_t>(k));
    }
    // Position in the system of each equation coefficient, or -1 where no name matches. Should a
    // name occur twice in the system, the later position wins.
    std::vector<int> at(static_cast<size_t>(k), -1);
    for (int j = 0; j < k && j < static_cast<int>(names.size()); ++j)
        for (size_t s = 0; s < system.coefficientNames.size(); ++s)
            if (UpperAscii(system.coefficientNames[s]) == names[static_cast<size_t>(j)]) at[static_cast<size_t>(j)] = static_cast<int>(s);
    const size_t ks = system.coefficientNames.size();
    const int n = static_cast<int>(system.rows.size());
    // The copies below index these arrays without further checks, so their sizes must agree first;
    // the covariance is a flat ks by ks array.
    if (n == 0 || system.coefficients.size() != ks || system.covariance.size() != ks * ks ||
        system.dependent.size() != system.rows.size() || system.residuals.size() != system.rows.size()) {
        SetError(kErrorInternal);
        return;
    }
    LinearFit fit;
    if (!fit.coefficients.Allocate(k) || !fit.covariance.Allocate(k) || !fit.residuals.Allocate(n)) {
        SetError(kErrorOutOfMemory);
        return;
    }
    for (int i = 0; i < k; ++i) {
        const int si = at[static_cast<size_t>(i)];
        fit.coefficients[i] = si < 0 ? NA : system.coefficients[static_cast<size_t>(si)];
        // Only the lower triangle is written. With ks = 3 and positions {2, 0}, element (1, 0)
        // reads system entry 0 * 3 + 2. An unmatched coefficient gets NA here and in its estimate.
        for (int j = 0; j <= i; ++j) {
            const int sj = at[static_cast<size_t>(j)];
            fit.covariance(i, j) = si < 0 || sj < 0 ? NA : system.covariance[static_cast<size_t>(si) * ks + static_cast<size_t>(sj)];
        }
    }
    for (int r = 0; r < n; ++r) fit.residuals[r] = system.residuals[static_cast<size_t>(r)];

    // The regression statistics of the residuals; GMM keeps no F-statistic
    // and no second-stage SSR, and adds its J-statistic.
    SummaryStatList statistics;
    RegressionStatsInput input;
    input.dependent = system.dependent.data();
    input.residuals = system.residuals.data();
    input.observations = &system.rows;
    input.rows = n;
    input.coefficientCount = k;
    input.interceptIndex = -1;
    input.method = equation_.coarseMethod;
    input.secondStageSSR = NA;
    ComputeRegressionStats(statistics, input);
    const bool gmm = equation_.coarseMethod == kMethodGMM;
    for (int index = 0; index < statistics.Count(); ++index) {
        const SummaryStat& entry = statistics.At(index);
        if (gmm && (entry.code == 10 || entry.code == 12 || entry.code == 17)) continue;
        fit.statistics.SetStat(entry.value, entry.code);
    }
    if (gmm) fit.statistics.SetStat(system.jStatistic, kJStatisticCode);
    fit.notes = system.notes;
    const int formulaCount = coefficientCount_;
    // FinishResults must run with the AR coefficients counted in. The member goes back to the
    // equation's own count straight afterwards, because the root code below uses it as the index
    // of the first AR estimate.
    coefficientCount_ = k;
    FinishResults(fit, system.rows);
    coefficientCount_ = formulaCount;
    if (formulaArma_) StoreFormulaArRoots(coefficientCount_);
    if (listAr && !ErrorPending() && equation_.estimates) {
        std::unique_ptr<ARMAstruct> arma = BuildArmaStruct();
        if (!arma) return;
        // The AR estimates follow the regressors' own: with three regressors and two AR terms they
        // sit at indices 3 and 4.
        for (size_t c = 0; c < arLags_.size() && c < arma->coefficients.size(); ++c)
            arma->coefficients[c] = equation_.estimates->coefficients[static_cast<size_t>(coefficientCount_) + c];
        ArmaRootsTable roots;
        // The estimates stand even if the roots can't be computed; rootRows is then left as it
        // was.
        if (ComputeArmaRoots(*arma, false, roots))
            for (int row = 0; row < 4; ++row) equation_.estimates->rootRows[row] = roots.rows[row];
    }
}
