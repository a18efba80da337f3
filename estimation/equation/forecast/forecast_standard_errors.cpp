// The standard errors of a forecast: the residual variance, the
// coefficient-uncertainty part from the gradient of the forecast and the
// coefficient covariance, their accumulation over the horizon of a dynamic
// forecast, and the conversion from the scale of a dependent expression to
// that of the series.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/text_case.h"
#include "data/series/series.h"
#include "estimation/equation/arma/arma_struct.h"
#include "estimation/equation/forecast/forecast_handler.h"
#include "estimation/equation/core/equation_handler.h"
#include "expr/eval/rpn_equation.h"
#include "expr/symbolic/identifier_classifier.h"
#include "expr/symbolic/math_expr.h"
#include "expr/symbolic/symbolic_codes.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr const char* kNoCoefficientPart = "Standard Errors do not correct for coefficient uncertainty";
constexpr const char* kNotAvailable = "Forecast SE is not available with this specification";

// One derivative of the forecasting formula: a constant, or a compiled
// formula read at each observation.
struct GradientTerm {
    double constant = NA;
    std::unique_ptr<RPNequation> formula;
    // A derivative that is one series at a lag (a regressor of a list
    // specification) is read from the series' bound values directly.
    const double* data = nullptr;
    int lag = 0;
    int length = 0;

    double At(int t) {
        if (data) return t + lag >= 0 && t + lag < length ? data[t + lag] : NA;
        return formula ? formula->Evaluate(t) : constant;
    }
};

}  // namespace

void ForecastHandler::ComputeStandardErrors() {
    if (!standardErrors_ || ErrorPending()) return;
    for (int t = 0; t < observations_; ++t) standardErrors_->SetValue(t, NA);
    // A dependent expression with lags of its own (D(Y)) accumulates its
    // variance on the series' scale.
    seriesScale_ = options_.dynamic && expressionHasLags_ && expression_;
    std::vector<double> coefficientPart;
    bool withCoefficients = options_.coefUncertainty != 0;
    if (withCoefficients && !CoefficientVariance(coefficientPart)) {
        // The series never claims what it does not hold: the note goes to
        // the status line and onto the series.
        ClearError();
        withCoefficients = false;
    }
    if (!withCoefficients) {
        seNote_ = kNoCoefficientPart;
        ShowStatusText(kNoCoefficientPart);
        standardErrors_->AddRemark(kNoCoefficientPart);
    }
    std::vector<double> variance(static_cast<size_t>(observations_), NA);
    const bool armaDynamics = arma_ && arma_->ArSlots() + arma_->MaSlots() > 0;
    if (options_.dynamic && (!dependentLags_.empty() || armaDynamics || seriesScale_)) {
        DynamicForecastVariance(withCoefficients ? &coefficientPart : nullptr, variance);
    } else {
        const double s = equation_.estimates->statistics.GetStat(4);
        // A weighted estimation scales its weights by their mean over the
        // rows it used (those with a residual): the variance at t is
        // s^2 / (w(t) / mean)^2.
        std::string weightName = equation_.options.Value("WEIGHT");
        if (weightName.empty()) weightName = equation_.options.Value("W");
        series* weights = nullptr;
        double weightMean = NA;
        if (!weightName.empty() && archVariance_.empty()) {
            weights = dynamic_cast<series*>(page_->FindObject(UpperAscii(weightName).c_str(), 0, false));
            std::vector<double> residuals;
            EqHandler handler(equation_);
            if (weights && !ErrorPending() && handler.ComputeResiduals(residuals)) {
                double sum = 0;
                int count = 0;
                for (size_t t = 0; t < residuals.size(); ++t)
                    if (!IsMissing(residuals[t])) sum += weights->Value(static_cast<int>(t)), ++count;
                if (count > 0) weightMean = sum / count;
            }
            if (ErrorPending() || IsMissing(weightMean) || weightMean == 0) {
                ClearError();
                weights = nullptr;
                seNote_ = kNotAvailable;
                ShowStatusText(kNotAvailable);
                standardErrors_->AddRemark(kNotAvailable);
                return;
            }
        }
        for (int t = first_; t <= last_; ++t) {
            if (!Included(t)) continue;
            double residual = archVariance_.empty() ? s * s : archVariance_[static_cast<size_t>(t)];
            if (weights) {
                const double w = weights->Value(t) / weightMean;
                residual = IsMissing(w) || w == 0 ? NA : residual / (w * w);
            }
            const double c = withCoefficients ? coefficientPart[static_cast<size_t>(t)] : 0.0;
            variance[static_cast<size_t>(t)] = IsMissing(residual) || IsMissing(c) ? NA : residual + c;
        }
    }
    for (int t = first_; t <= last_; ++t) {
        if (!Included(t)) continue;
        const double v = variance[static_cast<size_t>(t)];
        standardErrors_->SetValue(t, IsMissing(v) || v < 0 ? NA : std::sqrt(v));
    }
}

bool ForecastHandler::CoefficientVariance(std::vector<double>& variance) {
    if (ErrorPending()) return false;
    const PackedSymMatrix& v = equation_.estimates->covariance;
    const std::vector<std::string> names =
        SplitLabelWords(equation_.coefficientListText ? UpperAscii(*equation_.coefficientListText) : std::string());
    const int k = v.order;
    if (k <= 0 || static_cast<int>(names.size()) < k ||
        (arma_ && k != armaRegressors_ + arma_->TotalCoefficients())) {
        SetError(kErrorInternal);
        return false;
    }
    // The gradient of the forecast with respect to the coefficients,
    // symbolically; in a dynamic forecast lagged dependent terms read the
    // forecasts.
    mathsymtable table = mathsymtable_create(JacobianIdentifierClass, 1);
    std::string listText = "{";
    for (int j = 0; j < k; ++j) listText += (j ? ", " : "") + names[static_cast<size_t>(j)];
    listText += "}";
    mathexpr list = mathexpr_create(table, listText.c_str());
    mathexpr formula = mathexpr_create(table, rightSide_.c_str());
    mathexpr derivative = mathexpr_deriv(formula, list);
    std::vector<GradientTerm> terms(static_cast<size_t>(k));
    bool usable = !mathexpr_is_error(derivative) && mathexpr_child_count(derivative) == k;
    int j = 0;
    for (mathexpr child = usable ? mathexpr_first_child(derivative) : nullptr; child && usable;
         mathexpr_next_child(&child), ++j) {
        int size = 0, classWord = 0, flags = 0;
        mathexpr_get_attributes(child, &size, &classWord, &flags);
        if (classWord < 0 || (classWord & kMathClassNotDifferentiable)) {
            usable = false;
            break;
        }
        GradientTerm& term = terms[static_cast<size_t>(j)];
        if (mathexpr_is_number(child)) {
            term.constant = mathexpr_as_number(child);
            continue;
        }
        std::string text;
        MathExprTextOf(child, text);
        term.formula = std::make_unique<RPNequation>();
        term.formula->Compile(text.c_str(), 0);
        if (ErrorPending()) {
            usable = false;
            break;
        }
        if (options_.dynamic)
            for (SeriesSlot& slot : term.formula->series)
                if (slot.object == dependent_) slot.object = forecast_;
        if (!term.formula->PrepareEvaluation(true)) {
            usable = false;
            break;
        }
        term.formula->SelectEvaluator(true);
        if (mathexpr_is_symbol(child) && term.formula->series.size() == 1 && term.formula->series[0].data) {
            const SeriesSlot& slot = term.formula->series[0];
            term.data = slot.data;
            term.lag = slot.lag;
            term.length = std::min(slot.length, term.formula->observationLimit);
        }
    }
    mathexpr_destroy(derivative);
    mathexpr_destroy(formula);
    mathexpr_destroy(list);
    mathsymtable_destroy(table);
    if (!usable) {
        if (!ErrorPending()) SetError(kErrorCannotComputeDerivative);
        return false;
    }
    // z'Vz at each observation as |L'z|^2 with V = LL' (the dense form when
    // V is not positive definite), a block of observations at a time.
    variance.assign(static_cast<size_t>(observations_), NA);
    const size_t kk = static_cast<size_t>(k);
    if (arma_) {
        // With ARMA terms the gradient reads the terms at lags and the
        // residuals and innovations of the recursion: one observation at a
        // time.
        auto term = [&](int i, int t) {
            if (t < 0 || t >= observations_) return NA;
            const double value = terms[static_cast<size_t>(i)].At(t);
            if (ErrorPending()) {
                ClearError();
                return NA;
            }
            return value;
        };
        std::vector<double> z(kk);
        for (int t = first_; t <= last_; ++t) {
            if (!Included(t) || !ArmaGradient(t, t - first_, term, z)) continue;
            double sum = 0;
            for (size_t a = 0; a < kk; ++a)
                for (size_t c = 0; c < kk; ++c) sum += z[a] * v(static_cast<int>(a), static_cast<int>(c)) * z[c];
            variance[static_cast<size_t>(t)] = sum;
        }
        return true;
    }
    std::vector<double> dense(kk * kk), factor(kk * kk, 0.0);
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b) dense[static_cast<size_t>(a) * kk + static_cast<size_t>(b)] = v(a, b);
    bool factored = true;
    for (size_t j = 0; j < kk && factored; ++j) {
        double d = dense[j * kk + j];
        for (size_t p = 0; p < j; ++p) d -= factor[j * kk + p] * factor[j * kk + p];
        if (!(d > 0)) {
            factored = false;
            break;
        }
        factor[j * kk + j] = std::sqrt(d);
        for (size_t i = j + 1; i < kk; ++i) {
            double s = dense[i * kk + j];
            for (size_t p = 0; p < j; ++p) s -= factor[i * kk + p] * factor[j * kk + p];
            factor[i * kk + j] = s / factor[j * kk + j];
        }
    }
    constexpr int kBlock = 128;
    std::vector<double> z(kk * kBlock), sum(kBlock), w(kBlock);
    std::vector<unsigned char> missing(kBlock);
    for (int start = first_; start <= last_; start += kBlock) {
        const int n = std::min(kBlock, last_ - start + 1);
        for (int b = 0; b < n; ++b) missing[static_cast<size_t>(b)] = Included(start + b) ? 0 : 1;
        for (size_t i = 0; i < kk; ++i) {
            GradientTerm& term = terms[i];
            double* column = &z[i * kBlock];
            if (term.data && start + term.lag >= 0 && start + n - 1 + term.lag < term.length) {
                const double* from = term.data + start + term.lag;
                for (int b = 0; b < n; ++b) column[b] = from[b];
                for (int b = n; b < kBlock; ++b) column[b] = 0.0;
            } else {
                for (int b = n; b < kBlock; ++b) column[b] = 0.0;
                for (int b = 0; b < n; ++b) {
                    column[b] = missing[static_cast<size_t>(b)] ? 0.0 : term.At(start + b);
                    if (ErrorPending()) {
                        ClearError();
                        column[b] = NA;
                    }
                }
            }
            for (int b = 0; b < n; ++b)
                if (IsMissing(column[b])) missing[static_cast<size_t>(b)] = 1;
        }
        // The products run over whole blocks (the tail of the last one is
        // zeros), so that their loops have a fixed length.
        std::fill(sum.begin(), sum.end(), 0.0);
        if (factored) {
            for (size_t j = 0; j < kk; ++j) {
                std::fill(w.begin(), w.end(), 0.0);
                for (size_t i = j; i < kk; ++i) {
                    const double l = factor[i * kk + j];
                    const double* column = &z[i * kBlock];
                    double* into = w.data();
                    for (int b = 0; b < kBlock; ++b) into[b] += l * column[b];
                }
                double* total = sum.data();
                for (int b = 0; b < kBlock; ++b) total[b] += w[static_cast<size_t>(b)] * w[static_cast<size_t>(b)];
            }
        } else {
            for (size_t a = 0; a < kk; ++a)
                for (size_t c = 0; c < kk; ++c) {
                    const double vac = dense[a * kk + c];
                    const double* za = &z[a * kBlock];
                    const double* zc = &z[c * kBlock];
                    double* total = sum.data();
                    for (int b = 0; b < kBlock; ++b) total[b] += za[b] * vac * zc[b];
                }
        }
        for (int b = 0; b < n; ++b)
            if (!missing[static_cast<size_t>(b)]) variance[static_cast<size_t>(start + b)] = sum[static_cast<size_t>(b)];
    }
    return true;
}

double ForecastHandler::ExpressionDerivative(int t) {
    // d expression / d series at t, by the forward difference with the
    // step 0.0001 |y| + 1e-7.
    double* y = forecast_->Data() + t;
    const double kept = *y;
    if (IsMissing(kept)) return NA;
    const double base = expression_->Evaluate(t);
    const double h = 0.0001 * std::fabs(kept) + 1e-7;
    *y = kept + h;
    const double moved = expression_->Evaluate(t);
    *y = kept;
    if (ErrorPending()) {
        ClearError();
        return NA;
    }
    return IsMissing(base) || IsMissing(moved) ? NA : (moved - base) / h;
}

void ForecastHandler::DynamicForecastVariance(const std::vector<double>* coefficientPart, std::vector<double>& variance) {
    // The forecast error of a dynamic forecast at step k is the sum of the
    // shocks of steps 0..k weighted by psi(i), the moving-average weights
    // of the effective AR polynomial phi(l) = d forecast(t) / d forecast(t-l)
    // (on the scale of the dependent expression). The coefficient part
    // accumulates through the same weights.
    const double s = equation_.estimates->statistics.GetStat(4);
    // The effective AR order: the lagged dependent terms times the AR
    // polynomial of the errors. The MA polynomial starts each psi weight.
    std::vector<double> arPolynomial{1.0}, maPolynomial{1.0};
    if (arma_) arma_->BuildLagPolynomials(arPolynomial, maPolynomial);
    const int arSpan = static_cast<int>(arPolynomial.size()) - 1, maSpan = static_cast<int>(maPolynomial.size()) - 1;
    const int lagged = dependentLags_.empty() ? 0 : dependentLags_.back();
    // A dependent expression with lags of its own (D(Y)) is linearised in
    // the series: g(L) dY = f(L) dY + u, with g_i = d expression(t) /
    // d Y(t-i) and f_l = d formula(t) / d Y(t-l); the recursion then runs
    // on the series' scale with the shock u / g_0.
    int expressionLags = 0;
    if (seriesScale_)
        for (const SeriesSlot& slot : expression_->series)
            if (slot.object == forecast_ && slot.lag < 0) expressionLags = std::max(expressionLags, -slot.lag);
    const int p = std::max(lagged, expressionLags) + arSpan;
    const int horizon = last_ - first_ + 1;
    std::vector<double> psi(static_cast<size_t>(std::max(horizon, 1)), 0.0);
    std::vector<double> alpha(psi.size(), 0.0);
    std::vector<double> phi(static_cast<size_t>(p + 1), 0.0);
    std::vector<double> g(static_cast<size_t>(expressionLags + 1), 0.0);
    // The squared scale of the shock at each observation (series scale).
    std::vector<double> shockScale(static_cast<size_t>(observations_), 1.0);
    double* data = forecast_->Data();
    // The derivative of a formula at t in the forecast at t - lag.
    auto slope = [&](RPNequation& formula, int t, int lag) {
        if (t - lag < 0) return NA;
        const double base = formula.Evaluate(t);
        if (ErrorPending()) ClearError();
        double* value = data + (t - lag);
        const double kept = *value;
        if (IsMissing(kept) || IsMissing(base)) return NA;
        const double h = 0.0001 * std::fabs(kept) + 1e-7;
        *value = kept + h;
        const double moved = formula.Evaluate(t);
        *value = kept;
        if (ErrorPending()) ClearError();
        return IsMissing(moved) ? NA : (moved - base) / h;
    };
    for (int t = first_; t <= last_; ++t) {
        const int k = t - first_;
        if (!Included(t)) continue;
        std::fill(phi.begin(), phi.end(), 0.0);
        if (seriesScale_) {
            // c(L) = g(L) - f(L), times the AR polynomial, over g_0.
            std::vector<double> c(static_cast<size_t>(std::max(lagged, expressionLags) + 1), 0.0);
            for (int i = 0; i <= expressionLags; ++i) c[static_cast<size_t>(i)] = g[static_cast<size_t>(i)] = slope(*expression_, t, i);
            for (int lag : dependentLags_) {
                const double f = slope(*formula_, t, lag);
                double& into = c[static_cast<size_t>(lag)];
                into = IsMissing(f) || IsMissing(into) ? NA : into - f;
            }
            const double g0 = c[0];
            shockScale[static_cast<size_t>(t)] = IsMissing(g0) || g0 == 0 ? NA : 1.0 / (g0 * g0);
            for (int l = 1; l <= p; ++l) {
                double sum = 0;
                for (int j = 0; j <= arSpan && j <= l; ++j) {
                    if (l - j >= static_cast<int>(c.size())) continue;
                    sum += arPolynomial[static_cast<size_t>(j)] * c[static_cast<size_t>(l - j)];
                }
                phi[static_cast<size_t>(l)] = IsMissing(g0) || g0 == 0 ? NA : -sum / g0;
            }
        } else {
            for (int l = 1; l <= arSpan; ++l) phi[static_cast<size_t>(l)] = -arPolynomial[static_cast<size_t>(l)];
            for (int lag : dependentLags_) {
                const double f = slope(*formula_, t, lag);
                double d = 1;
                if (expression_ && t - lag >= 0) d = ExpressionDerivative(t - lag);
                const double multiplier = IsMissing(f) || IsMissing(d) || d == 0 ? NA : f / d;
                // (1 - D L)(1 - a(L)): the lag itself and its products with
                // the AR terms.
                phi[static_cast<size_t>(lag)] = IsMissing(multiplier) ? NA : phi[static_cast<size_t>(lag)] + multiplier;
                for (int l = 1; l <= arSpan; ++l) {
                    double& into = phi[static_cast<size_t>(lag + l)];
                    into = IsMissing(multiplier) || IsMissing(into) ? NA : into + multiplier * arPolynomial[static_cast<size_t>(l)];
                }
            }
        }
        psi[0] = alpha[0] = 1;
        if (k > 0) {
            psi[static_cast<size_t>(k)] = k <= maSpan ? maPolynomial[static_cast<size_t>(k)] : 0;
            alpha[static_cast<size_t>(k)] = 0;
            for (int i = 1; i <= std::min(k, p); ++i) {
                psi[static_cast<size_t>(k)] += phi[static_cast<size_t>(i)] * psi[static_cast<size_t>(k - i)];
                alpha[static_cast<size_t>(k)] += phi[static_cast<size_t>(i)] * alpha[static_cast<size_t>(k - i)];
            }
        }
        double sum = 0;
        for (int i = 0; i <= k; ++i) {
            double a = psi[static_cast<size_t>(i)], b = alpha[static_cast<size_t>(i)];
            if (seriesScale_ && options_.secondTarget) {
                // The expression's own forecast error: its lags' weights on
                // the series' psi weights.
                for (int j = 1; j <= std::min(expressionLags, i); ++j) {
                    a += g[static_cast<size_t>(j)] / g[0] * psi[static_cast<size_t>(i - j)];
                    b += g[static_cast<size_t>(j)] / g[0] * alpha[static_cast<size_t>(i - j)];
                }
                a *= g[0];
                b *= g[0];
            }
            const double c = coefficientPart ? (*coefficientPart)[static_cast<size_t>(t - i)] : 0.0;
            const double r = archVariance_.empty() ? s * s : archVariance_[static_cast<size_t>(t - i)];
            const double w = shockScale[static_cast<size_t>(t - i)];
            sum += (a * a * r + (b == 0 ? 0.0 : b * b * c)) * w;
        }
        variance[static_cast<size_t>(t)] = sum;
    }
}

void ForecastHandler::TransformStandardErrors() {
    if (ErrorPending() || !standardErrors_ || !expression_ || options_.secondTarget || seriesScale_) return;
    for (int t = first_; t <= last_; ++t) {
        if (!Included(t)) continue;
        const double se = standardErrors_->Value(t);
        const double d = ExpressionDerivative(t);
        standardErrors_->SetValue(t, IsMissing(se) || IsMissing(d) || d == 0 ? NA : se / std::fabs(d));
    }
}
