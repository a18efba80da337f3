// The ARMA error terms of model equations: reading the bracket, the lag
// polynomials, and the innovations and ARMA part of the error that a solve
// adds to the structural equation.
#include "model/model_arma.h"

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/arma/arma_struct.h"

namespace {

// ArmaInnovations depends on this cap. It writes MA lags from place 25 and SMA lags from place 75
// of a 100-place array, so 24 terms of one kind end at 48 or 98.
constexpr int kMaxArmaTerms = 24;

// A number, optionally in brackets ("0.6", "(-0.25)"), or @COEF(k).
bool ReadArmaValue(std::string text, ModArmaTerms::Term& term) {
    text = TrimmedBlanks(text);
    while (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = TrimmedBlanks(text.substr(1, text.size() - 2));
    // The digits start 6 characters in, and parsing must stop exactly on the closing bracket.
    // "@COEF(4)" stops at place 7 of 8 and stores index 3, while "@COEF(4+1)" and "@COEF(0)" are
    // refused.
    if (StartsWithNoCase(text, "@COEF(") && text.back() == ')') {
        char* end = nullptr;
        const long k = std::strtol(text.c_str() + 6, &end, 10);
        if (end != text.c_str() + text.size() - 1 || k < 1) return false;
        term.coefficient = static_cast<int>(k - 1);
        return true;
    }
    // strtod on an empty text consumes nothing and ends at the text's end, which the test below
    // would take as a valid 0.
    if (text.empty()) return false;
    char* end = nullptr;
    term.value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Multiplies out (1 + sum c L^l) over the polynomials given as lag -> coefficient.
std::map<int, double> Product(const std::map<int, double>& a, const std::map<int, double>& b) {
    // The leading 1 of both polynomials is implied and not stored, so the product starts as a,
    // then takes b and the cross terms. With a = {1: -0.6} and b = {4: -0.3} the result is {1:
    // -0.6, 4: -0.3, 5: 0.18}.
    std::map<int, double> result = a;
    for (const auto& [lag, value] : b) {
        result[lag] += value;
        for (const auto& [inner, innerValue] : a) result[lag + inner] += value * innerValue;
    }
    return result;
}

}  // namespace

// Works on copies and assigns text and terms at the end, so a failure leaves text as it came and
// terms null. Success with null terms means that no closing bracket was found.
bool SplitArmaBracket(std::string& text, std::unique_ptr<ModArmaTerms>& terms) {
    terms.reset();
    const std::string trimmed = TrimmedBlanks(text);
    if (trimmed.empty() || trimmed.back() != ']') return true;
    const size_t open = trimmed.rfind('[');
    if (open == std::string::npos) return true;
    auto made = std::make_unique<ModArmaTerms>();
    made->text = UpperAscii(trimmed.substr(open));
    const std::string items = made->text.substr(1, made->text.size() - 2);
    size_t from = 0;
    // The test is <= so that "[]" or a trailing comma still yields one empty item, which fails
    // below as a syntax error. After the last real item, from is size + 1 and the loop ends.
    while (from <= items.size()) {
        // A comma inside @COEF( ) or a bracketed number belongs to it.
        size_t comma = std::string::npos;
        int depth = 0;
        for (size_t i = from; i < items.size() && comma == std::string::npos; ++i) {
            if (items[i] == '(') ++depth;
            else if (items[i] == ')') --depth;
            else if (items[i] == ',' && depth == 0) comma = i;
        }
        if (comma == std::string::npos) comma = items.size();
        const std::string item = TrimmedBlanks(items.substr(from, comma - from));
        from = comma + 1;
        const size_t bracket = item.find('('), close = item.find(')'), equals = item.find('=');
        const std::string head = TrimmedBlanks(item.substr(0, bracket));
        ModArmaTerms::Term term;
        if (head == "AR") term.kind = ModArmaTerms::kAR;
        else if (head == "MA") term.kind = ModArmaTerms::kMA;
        else if (head == "SAR") term.kind = ModArmaTerms::kSAR;
        else if (head == "SMA") term.kind = ModArmaTerms::kSMA;
        else {
            SetErrorWithChars(kErrorBracketTermSyntax, item.c_str(), "");
            return false;
        }
        // The first "(", ")" and "=" must come in that order. In "AR(1)=0.6" they stand at 2, 4
        // and 5. Brackets around the value come after the lag's and so are not mistaken for them.
        if (bracket == std::string::npos || close == std::string::npos || close < bracket ||
            equals == std::string::npos || equals < close) {
            SetErrorWithChars(kErrorBracketTermSyntax, item.c_str(), "");
            return false;
        }
        char* end = nullptr;
        const std::string lag = TrimmedBlanks(item.substr(bracket + 1, close - bracket - 1));
        // strtoll sets errno on overflow but does not reset it on success, so a stale ERANGE would
        // refuse a good lag.
        errno = 0;
        const long long value = std::strtoll(lag.c_str(), &end, 10);
        if (lag.empty() || end != lag.c_str() + lag.size() || value < 1 || errno == ERANGE || value > INT_MAX) {
            SetErrorWithChars(kErrorNonPositiveArmaTerm, item.c_str(), "");
            return false;
        }
        term.lag = static_cast<int>(value);
        if (!ReadArmaValue(item.substr(equals + 1), term)) {
            SetErrorWithChars(kErrorBracketTermSyntax, item.c_str(), "");
            return false;
        }
        // Tested before the push, so the 24th term is accepted and the 25th raises the error.
        if (static_cast<int>(made->terms.size()) == kMaxArmaTerms) {
            SetTooManyArmaTermsError(kMaxArmaTerms);
            return false;
        }
        made->terms.push_back(term);
    }
    // "Y = C + B*X + [AR(1)=0.6]" leaves "Y = C + B*X", because the plus that joined the bracket
    // goes with it. "Y = [AR(1)=0.6]" leaves "Y =", which then becomes "Y = 0".
    std::string rest = TrimmedBlanks(trimmed.substr(0, open));
    if (!rest.empty() && rest.back() == '+') rest = TrimmedBlanks(rest.substr(0, rest.size() - 1));
    // An equation of ARMA terms alone has a structural part of zero.
    if (!rest.empty() && rest.back() == '=') rest += " 0";
    text = rest;
    terms = std::move(made);
    return true;
}

// Must run again whenever the coefficients change, since the filters below read its results and
// not the terms' references. AR(1)=0.6 with SAR(4)=0.3 gives arLags 1, 4, 5 and ar 0.6, 0.3,
// -0.18.
void ModArmaTerms::LoadLagPolynomials(const std::vector<double>& coefficients) {
    // Signed so that both parts are (1 + sum c L^l): AR terms enter as -a.
    std::map<int, double> ordinary[2], seasonal[2];
    for (Term& term : terms) {
        double value = term.value;
        if (term.coefficient >= 0)
            value = static_cast<size_t>(term.coefficient) < coefficients.size() ? coefficients[static_cast<size_t>(term.coefficient)] : 0.0;
        // ArmaInnovations hands the unexpanded MA and SMA terms to the estimator's filter and
        // takes their values from here.
        term.current = value;
        const bool ma = term.kind == kMA || term.kind == kSMA;
        const bool seasonalTerm = term.kind == kSAR || term.kind == kSMA;
        (seasonalTerm ? seasonal : ordinary)[ma ? 1 : 0][term.lag] += ma ? value : -value;
    }
    for (int part = 0; part < 2; ++part) {
        const std::map<int, double> whole = Product(ordinary[part], seasonal[part]);
        std::vector<int>& lags = part ? maLags : arLags;
        std::vector<double>& values = part ? ma : ar;
        lags.clear();
        values.clear();
        for (const auto& [lag, value] : whole) {
            // Terms that cancel out are dropped, so they neither lengthen MaxLag nor demand a
            // lagged value that may be missing.
            if (value == 0) continue;
            lags.push_back(lag);
            values.push_back(part ? value : -value);
        }
    }
}

// Gives 0 when no lag is loaded, so a history of MaxLag() + 1 places still has its place 0.
int ModArmaTerms::MaxLag() const {
    int largest = 0;
    for (int lag : arLags) largest = std::max(largest, lag);
    for (int lag : maLags) largest = std::max(largest, lag);
    return largest;
}

std::string ModArmaTerms::SubstitutedText(const std::vector<double>& coefficients) const {
    std::string result = "[";
    for (size_t i = 0; i < terms.size(); ++i) {
        // The order must match TermKind, whose value is the index.
        static const char* const kHeads[4] = {"AR", "MA", "SAR", "SMA"};
        const Term& term = terms[i];
        double value = term.value;
        // An index past the coefficients prints as NA here, unlike in LoadLagPolynomials, where it
        // counts as 0.
        if (term.coefficient >= 0)
            value = static_cast<size_t>(term.coefficient) < coefficients.size() ? coefficients[static_cast<size_t>(term.coefficient)] : NA;
        char number[48];
        if (IsMissing(value)) std::snprintf(number, sizeof number, "NA");
        else std::snprintf(number, sizeof number, "%.17g", value);
        result += std::string(i ? ", " : "") + kHeads[term.kind] + "(" + std::to_string(term.lag) + ")=" + number;
    }
    return result + "]";
}

// LoadLagPolynomials must have run first, both for the AR lags and for each term's current value.
std::vector<double> ArmaInnovations(const ModArmaTerms& terms, const std::vector<double>& residuals) {
    const int n = static_cast<int>(residuals.size());
    std::vector<double> x(static_cast<size_t>(n), NA);
    for (int t = 0; t < n; ++t) {
        double value = residuals[static_cast<size_t>(t)];
        for (size_t k = 0; k < terms.arLags.size() && !IsMissing(value); ++k) {
            const int s = t - terms.arLags[k];
            const double lagged = s >= 0 ? residuals[static_cast<size_t>(s)] : NA;
            // The lagged value comes from the residuals and not from x, so a gap spoils just the
            // periods that reach back to it. With ar 0.5 at lag 1, residuals 2, 3 give x = NA, 2.
            value = IsMissing(lagged) ? NA : value - terms.ar[k] * lagged;
        }
        x[static_cast<size_t>(t)] = value;
    }
    if (terms.maLags.empty()) return x;
    // Finds the last run without a gap, as [start, end). For x = NA, 1, 2, NA, 3, 4, NA, end
    // becomes 6 and start 4.
    int end = n;
    while (end > 0 && IsMissing(x[static_cast<size_t>(end - 1)])) --end;
    int start = end;
    while (start > 0 && !IsMissing(x[static_cast<size_t>(start - 1)])) --start;
    std::vector<double> e(static_cast<size_t>(n), NA);
    if (start == end) return e;
    // The MA part through the estimator's own filter, which backcasts the
    // innovations before the run.
    int lags[100] = {};
    // The terms go in unexpanded, because the filter builds its own product of ordinary and
    // seasonal parts in its LoadLagPolynomials.
    int nMA = 0, nSMA = 0;
    std::vector<double> ordinary, seasonal;
    for (const ModArmaTerms::Term& term : terms.terms) {
        if (term.kind == ModArmaTerms::kMA) lags[25 + nMA++] = term.lag, ordinary.push_back(term.current);
        else if (term.kind == ModArmaTerms::kSMA) lags[75 + nSMA++] = term.lag, seasonal.push_back(term.current);
    }
    ARMAstruct filter(1);
    if (!filter.SetTerms(0, nMA, 0, nSMA, lags, 0)) return e;
    // Ordinary MA values come first and seasonal ones after, both in the order in which their lags
    // were stored above.
    filter.coefficients = ordinary;
    filter.coefficients.insert(filter.coefficients.end(), seasonal.begin(), seasonal.end());
    filter.LoadLagPolynomials();
    filter.FilterMA(x.data() + start, end - start, e.data() + start, nullptr);
    return e;
}

// Both input vectors are indexed by observation, and innovations must reach as far as the
// residuals.
std::vector<double> ArmaComponent(const ModArmaTerms& terms, const std::vector<double>& residuals,
                                  const std::vector<double>& innovations, int first, int last, bool dynamic) {
    const int n = static_cast<int>(residuals.size());
    std::vector<double> u(static_cast<size_t>(n), NA);
    auto past = [&](int s, int t) -> double {
        if (s < 0 || s >= n) return NA;
        // In a dynamic solve the errors from the first period on are the
        // forecasts themselves.
        return dynamic && s >= first && s < t ? u[static_cast<size_t>(s)] : residuals[static_cast<size_t>(s)];
    };
    // Periods must go upwards, as a dynamic solve reads the u of earlier periods. With ar 0.5 at
    // lag 1 and a residual of 4 just before first, it gives 2, 1, 0.5.
    for (int t = std::max(first, 0); t <= last && t < n; ++t) {
        double value = 0;
        for (size_t k = 0; k < terms.arLags.size() && !IsMissing(value); ++k) {
            const double lagged = past(t - terms.arLags[k], t);
            value = IsMissing(lagged) ? NA : value + terms.ar[k] * lagged;
        }
        // The place stays NA, and in a dynamic solve later periods whose AR lags reach it become
        // NA as well.
        if (IsMissing(value)) continue;
        for (size_t j = 0; j < terms.maLags.size(); ++j) {
            const int s = t - terms.maLags[j];
            if (s < 0 || (dynamic && s >= first)) continue;
            const double lagged = innovations[static_cast<size_t>(s)];
            if (!IsMissing(lagged)) value += terms.ma[j] * lagged;
        }
        u[static_cast<size_t>(t)] = value;
    }
    return u;
}

// The histories must have equal length and be long enough for the largest lag. Place 0 is not
// used.
double FilterArmaInnovation(const ModArmaTerms& terms, std::vector<double>& errors, std::vector<double>& shocks,
                            double innovation) {
    double u = innovation;
    for (size_t k = 0; k < terms.arLags.size(); ++k) u += terms.ar[k] * errors[static_cast<size_t>(terms.arLags[k])];
    for (size_t j = 0; j < terms.maLags.size(); ++j) u += terms.ma[j] * shocks[static_cast<size_t>(terms.maLags[j])];
    // Shifts from the oldest place down to place 2, since going upwards would copy lag 1 into all
    // later places.
    for (size_t k = errors.size(); k-- > 2;) {
        errors[k] = errors[k - 1];
        shocks[k] = shocks[k - 1];
    }
    // Without lags the histories have one place and there is nothing to remember.
    if (errors.size() > 1) {
        errors[1] = u;
        shocks[1] = innovation;
    }
    return u;
}
