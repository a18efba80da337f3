// AR terms of panel list specifications: u = y - Xb over the rows and
// their lags, the innovations e(t) = u(t) - sum rho_j u(t - lag_j) within
// each cross-section, and their Gauss-Newton fit through the iterative
// panel estimator.
#include "estimation/panel/panel_ar.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "estimation/equation/arma/arma_struct.h"
#include "estimation/equation/core/equation.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_driver.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_nonlinear.h"
#include "estimation/panel/panel_options.h"
#include "estimation/panel/panel_sample_structure.h"
#include "matrix/objects/matrix_objects.h"

namespace {

// The empty test is needed because all_of is true for an empty range. Taking unsigned char keeps
// isdigit defined for characters with negative char values.
bool IsDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The AR-filtered residuals of a list specification. Coefficients: the
// regressors' (k), then the filter's parameters.
class ArSpec : public PanelIterativeSpec {
public:
    // Column 0 is the dependent variable, hence k is one less than the column count and columns
    // must not be empty. The columns, structure and filter are held by reference and must outlive
    // the object, while the terms are expanded once here, so a later change of the filter's lags
    // would not reach them.
    ArSpec(const std::vector<std::vector<double>>& columns, const PanelSampleStructure& structure,
           const PanelArFilter& filter)
        : columns_(columns), structure_(structure), filter_(filter), terms_(filter.Terms()),
          k_(static_cast<int>(columns.size()) - 1) {}

    int CoefficientCount() const override { return k_ + static_cast<int>(filter_.ParameterCount()); }

    // Only positions of included observations are written, so residuals must already span the
    // page. With one term of lag 1 and coefficient 0.5, u(t) = 2 and u(t-1) = 1 give e(t) = 2 -
    // 0.5 = 1.5.
    bool FillResiduals(const std::vector<double>& b, std::vector<double>& residuals) override {
        // The filter's parameters start right after the k regressor coefficients; Terms() numbers
        // them from this point.
        const double* theta = b.data() + k_;
        const int* observations = nullptr;
        const int n = structure_.GetAllObs(&observations, nullptr);
        for (int q = 0; q < n; ++q) {
            const int t = observations[q];
            double e = Structural(b, t);
            for (const PanelArFilter::Term& term : terms_)
                e -= PanelArFilter::Coefficient(term, theta) * Structural(b, t - term.lag);
            residuals[static_cast<size_t>(t)] = e;
        }
        return true;
    }

    // Fills minus the derivative of each residual, one column per coefficient in the order of b.
    // For a regressor this is the regressor passed through the same filter: x(t) = 3, x(t-1) = 2
    // and an AR(1) coefficient of 0.5 give 2. A change to the formula in FillResiduals must be
    // matched here, or the fit steps in a wrong direction.
    bool FillDerivatives(const std::vector<double>& b, const std::vector<double>&,
                         std::vector<std::vector<double>>& out) override {
        const double* theta = b.data() + k_;
        const int parameters = static_cast<int>(filter_.ParameterCount());
        const int* observations = nullptr;
        const int n = structure_.GetAllObs(&observations, nullptr);
        for (int q = 0; q < n; ++q) {
            const int t = observations[q];
            const size_t at = static_cast<size_t>(t);
            for (int v = 0; v < k_; ++v) {
                const std::vector<double>& x = columns_[static_cast<size_t>(v) + 1];
                double value = x[at];
                for (const PanelArFilter::Term& term : terms_)
                    value -= PanelArFilter::Coefficient(term, theta) * x[static_cast<size_t>(t - term.lag)];
                out[static_cast<size_t>(v)][at] = value;
            }
            // -dr/dtheta_i: the lagged structural residuals of the terms
            // that hold theta_i, each times the term's other factor.
            for (int i = 0; i < parameters; ++i) {
                double value = 0.0;
                for (const PanelArFilter::Term& term : terms_) {
                    // A parameter can sit in several terms. With AR(1) a and SAR(4) b, the column
                    // for a is u(t-1) - b u(t-5), the second part coming from the product term.
                    const double d = PanelArFilter::CoefficientDerivative(term, theta, i);
                    if (d != 0.0) value += d * Structural(b, t - term.lag);
                }
                out[static_cast<size_t>(k_ + i)][at] = value;
            }
        }
        return true;
    }

    // A constant c added to every u(t) changes every e(t) by c times this value, since each term
    // subtracts its coefficient times c.
    double EffectScale(const std::vector<double>& b) const override { return filter_.ValueAtOne(b.data() + k_); }

private:
    // u(t) = y(t) - x(t)'b; the rows guarantee t and its lags lie on the
    // page with every column present.
    double Structural(const std::vector<double>& b, int t) const {
        // There is no bounds or NA check here. RowsWithArLags establishes the guarantee for the
        // lagged positions, so rows that skipped it could read outside the columns.
        const size_t at = static_cast<size_t>(t);
        double u = columns_[0][at];
        for (int v = 0; v < k_; ++v) u -= b[static_cast<size_t>(v)] * columns_[static_cast<size_t>(v) + 1][at];
        return u;
    }

    const std::vector<std::vector<double>>& columns_;
    const PanelSampleStructure& structure_;
    const PanelArFilter& filter_;
    std::vector<PanelArFilter::Term> terms_;
    int k_;
};

}  // namespace

// Expands the product of the two polynomials into p + s + p s terms. Parameters are numbered with
// the AR lags first and the seasonal ones from p on; -1 marks a term without a second parameter.
// AR(1) AR(2) SAR(4) gives lags 1, 2, 4, 5 and 6 over parameters 0 to 2.
std::vector<PanelArFilter::Term> PanelArFilter::Terms() const {
    std::vector<Term> terms;
    const int p = static_cast<int>(arLags.size());
    for (int i = 0; i < p; ++i) terms.push_back({arLags[static_cast<size_t>(i)], i, -1, 1.0});
    for (size_t j = 0; j < seasonalLags.size(); ++j)
        terms.push_back({seasonalLags[j], p + static_cast<int>(j), -1, 1.0});
    // (1 - a L^p)(1 - b L^s) = 1 - a L^p - b L^s + ab L^(p+s).
    for (int i = 0; i < p; ++i)
        for (size_t j = 0; j < seasonalLags.size(); ++j)
            terms.push_back({arLags[static_cast<size_t>(i)] + seasonalLags[j], i, p + static_cast<int>(j), -1.0});
    return terms;
}

// Different terms can share a lag: AR(1) AR(5) SAR(4) expands to 1, 5, 4, 5, 9 and returns 1, 4,
// 5, 9. Terms() keeps both lag 5 entries because their coefficients differ.
std::vector<int> PanelArFilter::Lags() const {
    std::vector<int> lags;
    for (const Term& term : Terms()) lags.push_back(term.lag);
    std::sort(lags.begin(), lags.end());
    lags.erase(std::unique(lags.begin(), lags.end()), lags.end());
    return lags;
}

// The filter at L = 1. With a = 0.5 and b = 0.4 the terms give 1 - 0.5 - 0.4 + 0.2 = 0.3, which
// equals (1 - a)(1 - b).
double PanelArFilter::ValueAtOne(const double* theta) const {
    double value = 1.0;
    for (const Term& term : Terms()) value -= Coefficient(term, theta);
    return value;
}

// Moves the AR and SAR words out of the specification into the lag lists. The text is replaced
// only on success, its remaining words joined by single blanks; after a failure the lists may
// already hold the lags read so far. Without a seasonal list, SAR words stay in the text as
// ordinary words.
bool ExtractPanelArTerms(std::string& text, std::vector<int>& lags, std::vector<int>* seasonalLags) {
    std::string kept;
    for (const std::string& word : SpecificationWords(text)) {
        const bool levels = word.rfind("@LEV(", 0) == 0 && word.back() == ')';
        // Strips the five characters of the prefix and the closing parenthesis: "@LEV(AR(1))" has
        // 11 characters and yields the 5 of "AR(1)".
        const std::string inside = levels ? word.substr(5, word.size() - 6) : word;
        const bool seasonal = seasonalLags && inside.rfind("SAR(", 0) == 0;
        // An empty inside, from "@LEV()", fails both prefix tests, so back() is never called on an
        // empty string.
        if ((inside.rfind("AR(", 0) != 0 && !seasonal) || inside.back() != ')') {
            if (!kept.empty()) kept += ' ';
            kept += word;
            continue;
        }
        if (levels) {
            SetErrorWithChars(kErrorIllegalVariableList, "", ": '@LEV' modifier not allowed with an ARMA term");
            return false;
        }
        const size_t open = seasonal ? 4 : 3;
        const std::string argument = inside.substr(open, inside.size() - open - 1);
        // A lag past any page (more than six digits) reads as no lag.
        const int lag = IsDigits(argument) && argument.size() <= 6 ? std::atoi(argument.c_str()) : 0;
        // AR(0), AR(-1), AR() and AR(X) all arrive here as lag 0.
        if (lag < 1) {
            SetError(kErrorNonPositiveArmaTerm);
            return false;
        }
        (seasonal ? *seasonalLags : lags).push_back(lag);
        // The limit covers both lists together, so the 25th term fails. It also keeps each list
        // well within the 50 slots StorePanelArRoots reserves for it.
        if (lags.size() + (seasonalLags ? seasonalLags->size() : 0) > 24) {
            SetTooManyArmaTermsError(24);
            return false;
        }
    }
    text = kept;
    return true;
}

// Keeps, in their order, the rows whose lags all exist within the same cross-section with no
// column missing. With keys 1, 1, 1, 2, 2 and lag 1, rows 0 and 3 drop out. The columns at the row
// itself are not examined, so the incoming rows must already be complete there; an empty lag list
// keeps every row.
std::vector<int> RowsWithArLags(const std::vector<int>& rows, const std::vector<int>& crossKeys,
                                const std::vector<std::vector<double>>& columns, const std::vector<int>& lags) {
    std::vector<int> kept;
    const int count = static_cast<int>(crossKeys.size());
    for (int t : rows) {
        bool present = true;
        for (size_t j = 0; j < lags.size() && present; ++j) {
            const int s = t - lags[j];
            // The range tests come first because both the key and the column reads below index
            // with s.
            present = s >= 0 && s < count && crossKeys[static_cast<size_t>(s)] == crossKeys[static_cast<size_t>(t)];
            for (size_t c = 0; c < columns.size() && present; ++c)
                present = !IsMissing(columns[c][static_cast<size_t>(s)]);
        }
        if (present) kept.push_back(t);
    }
    return kept;
}

bool PanelArStartValues(const std::vector<std::vector<double>>& columns, const PanelSampleStructure& structure,
                        const PanelArFilter& lags, const TsCxEstimatorSettings& settings,
                        const IterationSettings& iteration, const PanelEqTran& options, std::vector<double>& start) {
    if (ErrorPending()) return false;
    const int k = static_cast<int>(columns.size()) - 1;
    // Everything starts at zero, and the exits below rely on that. In the least squares branch the
    // filter's parameters stay zero, so the first residuals are the plain y - Xb.
    start.assign(static_cast<size_t>(k) + lags.ParameterCount(), 0.0);
    if (options.startMultiplier < 0.0) {
        // START=U: the coefficient vector's current values.
        const auto* current = dynamic_cast<const coefficient*>(FindPageObject(options.coefName.c_str(), 0));
        // If the name finds no coefficient vector the loop does not run and the zeros remain; a
        // shorter vector fills only the leading entries.
        for (size_t j = 0; current && j < start.size() && static_cast<int>(j) < current->GetLength(); ++j)
            start[j] = current->Data()[j];
        return true;
    }
    // A zero multiplier asks for zeros, and without regressors there is nothing to fit.
    if (options.startMultiplier == 0.0 || k == 0) return true;
    PanelEstData data;
    std::vector<const double*> x;
    for (int v = 1; v <= k; ++v) x.push_back(columns[static_cast<size_t>(v)].data());
    data.CreateDataMatrices(columns[0].data(), x, &structure);
    data.SetDifferenceMode(0);
    RandomEffectsComponents weights;
    PackedSymMatrix instrumentWeighting;
    PanelFitResults fit;
    if (!EstimateLinearPanel(data, settings, iteration, weights, instrumentWeighting, fit, nullptr, nullptr))
        return false;
    // Scales the linear fit made without AR terms: a multiplier of 0.5 turns a coefficient of 3
    // into 1.5.
    for (int j = 0; j < k && j < fit.coefficients.length; ++j)
        start[static_cast<size_t>(j)] = options.startMultiplier * fit.coefficients[j];
    return true;
}

bool EstimateArPanel(const std::vector<std::vector<double>>& columns, const PanelSampleStructure& structure,
                     const PanelArFilter& lags, const TsCxEstimatorSettings& settings,
                     const IterationSettings& iteration, std::vector<double>& b, RandomEffectsComponents& weights,
                     PanelFitResults& results, PanelFitResults* unweighted, std::vector<double>& innovations,
                     const std::vector<std::vector<double>>* instruments, PanelIterativeGradients* gradients) {
    if (ErrorPending()) return false;
    // The spec only borrows its inputs and lives for this call. b must hold the k regressor
    // coefficients followed by the filter's parameters, the layout PanelArStartValues produces.
    ArSpec spec(columns, structure, lags);
    return EstimateIterativePanel(spec, structure, columns[0], settings, iteration, b, weights, results, unweighted,
                                  innovations, instruments, gradients);
}

bool AppendLaggedInstruments(const std::vector<std::vector<double>>& columns, const std::vector<int>& crossKeys,
                             const std::vector<int>& rows, const std::vector<int>& lags, const PanelEqTran& options,
                             std::vector<std::vector<double>>& instruments) {
    if (ErrorPending()) return false;
    if (!options.laggedRegressorInstruments) return true;
    const size_t count = crossKeys.size();
    // Compares two series on the estimation rows only, with missing values matching only each
    // other. A series too short to cover a row counts as different.
    auto same = [&rows](const std::vector<double>& a, const std::vector<double>& b) {
        for (int row : rows) {
            const size_t t = static_cast<size_t>(row);
            if (t >= a.size() || t >= b.size()) return false;
            const bool missing = IsMissing(a[t]);
            if (missing != IsMissing(b[t]) || (!missing && a[t] != b[t])) return false;
        }
        return true;
    };
    for (const std::vector<double>& column : columns) {
        bool constant = true;
        for (int row : rows) constant = constant && column[static_cast<size_t>(row)] == 1.0;
        // A column of ones is skipped because its lag is again one wherever it is present. With no
        // rows every column passes as constant, so nothing is appended.
        if (constant) continue;
        for (int lag : lags) {
            std::vector<double> lagged(count, NA);
            // Starting at the lag keeps the unsigned subtraction from wrapping. Positions whose
            // lag falls in another cross-section keep the NA they were filled with.
            for (size_t t = static_cast<size_t>(lag); t < count && t < column.size(); ++t)
                if (crossKeys[t - static_cast<size_t>(lag)] == crossKeys[t])
                    lagged[t] = column[t - static_cast<size_t>(lag)];
            bool repeated = false;
            // The list includes lags appended earlier in this call. With columns x and x(-1) and
            // lags 1 and 2, the second lag of x and the first lag of x(-1) coincide and enter
            // once; a repeated column would make the instruments collinear.
            for (const std::vector<double>& present : instruments) repeated = repeated || same(present, lagged);
            if (!repeated) instruments.push_back(std::move(lagged));
        }
    }
    return true;
}

bool ArPanelDerivatives(const std::vector<std::vector<double>>& columns, const PanelSampleStructure& structure,
                        const PanelArFilter& lags, int fixedBits, const std::vector<double>& b,
                        std::vector<std::vector<double>>& derivatives, std::vector<std::vector<double>>& gradients) {
    if (ErrorPending()) return false;
    // Uses the same spec as the estimation, so the derivatives belong to the same residual formula
    // and coefficient order.
    ArSpec spec(columns, structure, lags);
    return PanelIterativeDerivatives(spec, structure, fixedBits, static_cast<int>(lags.ParameterCount()), b,
                                     derivatives, gradients);
}

// Computes the roots from the filter's parameters, read as the last entries of the coefficient
// vector. The roots are optional: a failure is cleared and the estimates stay without them.
// Leaving early on a pending error ensures that ClearError cannot wipe an error raised before this
// call.
void StorePanelArRoots(const PanelArFilter& lags, EqEstimates& estimates) {
    const size_t count = lags.ParameterCount();
    if (ErrorPending() || count == 0 || estimates.coefficients.size() < count) return;
    ARMAstruct arma(1);
    // The ordinary lags occupy the slots from 0 and the seasonal lags those from 50; unused slots
    // stay zero.
    int written[100] = {};
    const int p = static_cast<int>(lags.arLags.size()), sp = static_cast<int>(lags.seasonalLags.size());
    std::copy(lags.arLags.begin(), lags.arLags.end(), written);
    std::copy(lags.seasonalLags.begin(), lags.seasonalLags.end(), written + 50);
    // With five coefficients and two AR parameters the first parameter is at index 3.
    const int first = static_cast<int>(estimates.coefficients.size() - count);
    if (!arma.SetTerms(p, 0, sp, 0, written, first)) {
        ClearError();
        return;
    }
    for (size_t i = 0; i < count && i < arma.coefficients.size(); ++i)
        arma.coefficients[i] = estimates.coefficients[static_cast<size_t>(first) + i];
    ArmaRootsTable roots;
    if (ComputeArmaRoots(arma, false, roots))
        for (int row = 0; row < 4; ++row) estimates.rootRows[row] = roots.rows[row];
    else
        ClearError();
}
