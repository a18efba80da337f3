// Least squares and two-stage least squares with AR, SAR, MA and SMA error
// terms: the innovations of y - Xb through the AR and MA filters (times
// the weights of W=), their sum of squares (or, with instruments, the part
// the instruments explain) minimised by Marquardt steps on their
// derivatives (analytic for the regressors and AR terms, central
// differences for the MA terms), with the inverted roots of the estimates.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "estimation/equation/arma/arma_struct.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/iterative_optimizer.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/least_squares/linear_estimation.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workfile.h"

namespace {

// The model of one run over the included rows r = 0 .. n-1 (observations
// rows[r]): structural residuals u, AR-filtered residuals s, innovations e.
// The fit works on r = w e (w the row weights, 1 without) and on the
// derivative rows times w; with instruments Z (weighted the same way) on
// their projections P = Z (Z'Z)^-1 Z', so that the objective is r'Pr.
class ArmaModel : public OptimizerClient {
public:
    ArmaModel(const EqHandler::ArmaData& data, ARMAstruct& arma, std::vector<double>& b, bool fast)
        : data_(data), arma_(arma), b_(b), fast_(fast) {
        const size_t n = data_.rows.size();
        k_ = static_cast<int>(data_.columns.size()) - 1;
        u_.assign(static_cast<size_t>(data_.count), NA);
        s_.assign(n, 0.0);
        e_.assign(n, 0.0);
        trial_.assign(n, 0.0);
        down_.assign(n, 0.0);
        work_.assign(n + 2 * static_cast<size_t>(arma_.LargestMaLag()), 0.0);
        // The residuals are needed at the rows and at every AR lag of them.
        std::vector<char> need(static_cast<size_t>(data_.count), 0);
        for (int t : data_.rows) {
            need[static_cast<size_t>(t)] = 1;
            for (int slot = 0; slot < arma_.ArSlots(); ++slot) need[static_cast<size_t>(t - arma_.Lag(slot))] = 1;
        }
        for (int t = 0; t < data_.count; ++t)
            if (need[static_cast<size_t>(t)]) needed_.push_back(t);
        rows_.assign(static_cast<size_t>(TotalParameters()), std::vector<double>(n, 0.0));
        fitted_.assign(static_cast<size_t>(TotalParameters()) + 1, std::vector<double>(n, 0.0));
        PrepareProjection();
    }

    int TotalParameters() const { return k_ + arma_.TotalCoefficients(); }
    std::vector<double*> Parameters() override {
        std::vector<double*> p;
        for (double& v : b_) p.push_back(&v);
        return p;
    }
    void ReportMessage(const std::string& text) override { messages.push_back(text); }

    // Innovations at the current coefficients into e; their sum of
    // squares, NA when one is missing.
    double Evaluate() {
        LoadArma();
        const auto& y = data_.columns[0];
        for (int t : needed_) {
            double u = y[static_cast<size_t>(t)];
            for (int j = 0; j < k_; ++j) u -= b_[static_cast<size_t>(j)] * data_.columns[static_cast<size_t>(j + 1)][static_cast<size_t>(t)];
            u_[static_cast<size_t>(t)] = u;
        }
        const int n = static_cast<int>(data_.rows.size());
        arma_.ApplyARFilter(u_.data(), data_.rows.data(), n, s_.data());
        if (arma_.MaCoefficients() > 0) arma_.FilterMA(s_.data(), n, e_.data(), work_.data());
        else e_ = s_;
        double ssr = 0.0;
        for (double v : e_) ssr += v * v;
        return std::isfinite(ssr) ? ssr : NA;
    }

    // The objective of the fit: sum (w e)^2, or with instruments
    // (w e)' P (w e); NA when an innovation is missing.
    double Objective(double* value) {
        const double ssr = Evaluate();
        if (IsMissing(ssr)) {
            *value = NA;
            return ssr;
        }
        std::vector<double>& r = fitted_[0];
        Weigh(e_, r);
        if (projected_) Project(r);
        double sum = 0.0;
        for (double v : r) sum += v * v;
        *value = -sum;
        return sum;
    }

    // The rows -de/dc of every coefficient at the current coefficients.
    bool Derivatives() {
        if (IsMissing(Evaluate())) return false;
        const int n = static_cast<int>(data_.rows.size());
        const bool ma = arma_.MaCoefficients() > 0;
        auto filterMa = [&](std::vector<double>& d) {
            if (!ma) return;
            arma_.FilterMA(d.data(), n, trial_.data(), work_.data());
            d.swap(trial_);
        };
        // Regressors: the AR-filtered columns.
        for (int j = 0; j < k_; ++j) {
            std::vector<double>& d = rows_[static_cast<size_t>(j)];
            arma_.ApplyARFilter(data_.columns[static_cast<size_t>(j + 1)].data(), data_.rows.data(), n, d.data());
            filterMa(d);
        }
        // AR coefficients: u at the own lag, less the other factor's
        // coefficient times u at each product lag the coefficient enters.
        const int nAR = arma_.nAR(), nSAR = arma_.nSAR();
        for (int c = 0; c < nAR + nSAR; ++c) {
            std::vector<double>& d = rows_[static_cast<size_t>(k_ + c)];
            for (int r = 0; r < n; ++r) d[static_cast<size_t>(r)] = u_[static_cast<size_t>(data_.rows[static_cast<size_t>(r)] - arma_.Lag(c))];
            for (int i = 0; i < nSAR; ++i)
                for (int j = 0; j < nAR; ++j) {
                    const bool ordinary = c == j, seasonal = c == nAR + i;
                    if (!ordinary && !seasonal) continue;
                    const int slot = arma_.ProductSlot(true, i, j);
                    const double other = ordinary ? arma_.Value(nAR + i) : arma_.Value(j);
                    for (int r = 0; r < n; ++r)
                        d[static_cast<size_t>(r)] -= other * u_[static_cast<size_t>(data_.rows[static_cast<size_t>(r)] - arma_.Lag(slot))];
                }
            filterMa(d);
        }
        if (ma) MaDerivatives();
        return !ErrorPending();
    }

    // Central differences of the MA filter in each MA coefficient, refined
    // by Richardson extrapolation with half the step unless fast.
    void MaDerivatives() {
        const int n = static_cast<int>(data_.rows.size());
        double h = 0.001;
        if (optimizer && optimizer->Iteration() > 1 && optimizer->ConvergenceMeasure() < 0.1) h = 0.00001;
        const int first = arma_.ArCoefficients();
        auto difference = [&](size_t at, double step, std::vector<double>& into) {
            double& c = arma_.coefficients[at];
            const double saved = c;
            c = saved + step;
            arma_.LoadLagPolynomials();
            arma_.FilterMA(s_.data(), n, trial_.data(), work_.data());
            c = saved - step;
            arma_.LoadLagPolynomials();
            arma_.FilterMA(s_.data(), n, down_.data(), work_.data());
            c = saved;
            for (int r = 0; r < n; ++r)
                into[static_cast<size_t>(r)] = -(trial_[static_cast<size_t>(r)] - down_[static_cast<size_t>(r)]) / (2 * step);
        };
        std::vector<double> half(static_cast<size_t>(n));
        for (int m = 0; m < arma_.MaCoefficients(); ++m) {
            const size_t at = static_cast<size_t>(first + m);
            std::vector<double>& d = rows_[static_cast<size_t>(k_ + first + m)];
            difference(at, h, d);
            if (!fast_) {
                difference(at, h / 2, half);
                for (int r = 0; r < n; ++r)
                    d[static_cast<size_t>(r)] = (4.0 / 3.0) * half[static_cast<size_t>(r)] - (1.0 / 3.0) * d[static_cast<size_t>(r)];
            }
        }
        arma_.LoadLagPolynomials();
    }

    // The bordered cross products of the (weighted, projected) innovations
    // and derivative rows.
    void Fill(BorderedMatrix& m) {
        failed = !Derivatives();
        if (failed) {
            ClearError();
            return;
        }
        const int p = TotalParameters();
        const size_t n = e_.size();
        Weigh(e_, fitted_[0]);
        if (projected_) Project(fitted_[0]);
        for (int i = 0; i < p; ++i) {
            std::vector<double>& d = fitted_[static_cast<size_t>(i + 1)];
            Weigh(rows_[static_cast<size_t>(i)], d);
            if (projected_) Project(d);
        }
        auto dot = [n](const std::vector<double>& a, const std::vector<double>& b) {
            double sum = 0.0;
            for (size_t r = 0; r < n; ++r) sum += a[r] * b[r];
            return sum;
        };
        for (int i = 0; i <= p; ++i)
            for (int j = 0; j <= i; ++j) m(i, j) = dot(fitted_[static_cast<size_t>(i)], fitted_[static_cast<size_t>(j)]);
    }

    // The weighted innovations w e of the latest evaluation.
    std::vector<double> WeightedInnovations() const {
        std::vector<double> r;
        Weigh(e_, r);
        return r;
    }
    // The rows the fit used at the latest Fill: 0 the (weighted, projected)
    // innovations, then one per coefficient.
    const std::vector<std::vector<double>>& EstimationRows() const { return fitted_; }
    bool Projected() const { return projected_; }

    const std::vector<double>& Innovations() const { return e_; }
    const std::vector<double>& Structural() const { return u_; }
    // The pre-sample innovations of the latest evaluation (backcast, or
    // zero), the oldest first: those of the q observations before the
    // first row.
    std::vector<double> PreSampleInnovations() const {
        const size_t q = static_cast<size_t>(arma_.LargestMaLag());
        if (arma_.MaCoefficients() == 0) return {};
        return std::vector<double>(work_.begin(), work_.begin() + static_cast<std::ptrdiff_t>(q));
    }
    const std::vector<std::vector<double>>& DerivativeRows() const { return rows_; }

    std::vector<std::string> messages;
    bool failed = false;
    IterativeOptimizer* optimizer = nullptr;

private:
    void Weigh(const std::vector<double>& from, std::vector<double>& to) const {
        to = from;
        if (data_.weights.empty()) return;
        for (size_t r = 0; r < to.size(); ++r) to[r] *= data_.weights[r];
    }

    // The Cholesky factor of the (weighted) instruments' cross products,
    // an instrument dropped when its pivot is not above 1e-9 times its own
    // sum of squares (collinear with those before it); error 76 when fewer
    // remain than there are coefficients.
    void PrepareProjection() {
        if (data_.instruments.empty()) return;
        const size_t n = data_.rows.size();
        for (const std::vector<double>& column : data_.instruments) {
            std::vector<double> z;
            Weigh(column, z);
            z_.push_back(std::move(z));
        }
        const int m = static_cast<int>(z_.size());
        std::vector<double> cross(static_cast<size_t>(m * m), 0.0);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j) {
                double sum = 0.0;
                for (size_t r = 0; r < n; ++r) sum += z_[static_cast<size_t>(i)][r] * z_[static_cast<size_t>(j)][r];
                cross[static_cast<size_t>(i * m + j)] = cross[static_cast<size_t>(j * m + i)] = sum;
            }
        std::vector<int> kept;
        std::vector<double> factor;  // row-major lower factor of the kept
        for (int i = 0; i < m; ++i) {
            const size_t at = kept.size();
            std::vector<double> row(at + 1, 0.0);
            for (size_t a = 0; a < at; ++a) {
                double v = cross[static_cast<size_t>(i * m + kept[a])];
                for (size_t c = 0; c < a; ++c) v -= row[c] * factor[a * (a + 1) / 2 + c];
                row[a] = v / factor[a * (a + 1) / 2 + a];
            }
            double d = cross[static_cast<size_t>(i * m + i)];
            for (size_t c = 0; c < at; ++c) d -= row[c] * row[c];
            if (!(d > 1e-9 * cross[static_cast<size_t>(i * m + i)])) continue;
            row[at] = std::sqrt(d);
            factor.insert(factor.end(), row.begin(), row.end());
            kept.push_back(i);
        }
        if (static_cast<int>(kept.size()) < TotalParameters()) {
            SetError(kErrorOrderCondition);
            return;
        }
        std::vector<std::vector<double>> z;
        for (int i : kept) z.push_back(std::move(z_[static_cast<size_t>(i)]));
        z_ = std::move(z);
        factor_ = std::move(factor);
        projected_ = true;
    }

    // v <- Z (Z'Z)^-1 Z' v by the factor of the kept instruments.
    void Project(std::vector<double>& v) const {
        const size_t m = z_.size(), n = v.size();
        std::vector<double> c(m);
        for (size_t i = 0; i < m; ++i) {
            double sum = 0.0;
            for (size_t r = 0; r < n; ++r) sum += z_[i][r] * v[r];
            c[i] = sum;
        }
        auto f = [this](size_t i, size_t j) { return factor_[i * (i + 1) / 2 + j]; };
        for (size_t i = 0; i < m; ++i) {
            double x = c[i];
            for (size_t k = 0; k < i; ++k) x -= f(i, k) * c[k];
            c[i] = x / f(i, i);
        }
        for (size_t i = m; i-- > 0;) {
            double x = c[i];
            for (size_t k = i + 1; k < m; ++k) x -= f(k, i) * c[k];
            c[i] = x / f(i, i);
        }
        for (size_t r = 0; r < n; ++r) {
            double sum = 0.0;
            for (size_t i = 0; i < m; ++i) sum += z_[i][r] * c[i];
            v[r] = sum;
        }
    }

    void LoadArma() {
        for (size_t c = 0; c < arma_.coefficients.size(); ++c) arma_.coefficients[c] = b_[static_cast<size_t>(k_) + c];
        arma_.LoadLagPolynomials();
    }

    const EqHandler::ArmaData& data_;
    ARMAstruct& arma_;
    std::vector<double>& b_;
    bool fast_;
    int k_ = 0;
    std::vector<int> needed_;
    std::vector<double> u_, s_, e_, trial_, down_, work_;
    std::vector<std::vector<double>> rows_, fitted_;
    // The kept weighted instruments at the rows and their packed factor.
    std::vector<std::vector<double>> z_;
    std::vector<double> factor_;
    bool projected_ = false;
};

// The inverse of the curvature block (p x p row-major); empty when it is
// singular at the relative tolerance 1e-11.
std::vector<double> InverseCurvature(const BorderedMatrix& cross, int p) {
    BorderedMatrix factor = cross;
    if (!FactorCholesky(factor, 1, p, 1e-11)) return {};
    std::vector<double> inverse(static_cast<size_t>(p * p)), x(static_cast<size_t>(p));
    for (int j = 0; j < p; ++j) {
        for (int i = 0; i < p; ++i) {
            double v = i == j ? 1.0 : 0.0;
            for (int k = 0; k < i; ++k) v -= factor(i + 1, k + 1) * x[static_cast<size_t>(k)];
            x[static_cast<size_t>(i)] = v / factor(i + 1, i + 1);
        }
        for (int i = p - 1; i >= 0; --i) {
            double v = x[static_cast<size_t>(i)];
            for (int k = i + 1; k < p; ++k) v -= factor(k + 1, i + 1) * x[static_cast<size_t>(k)];
            x[static_cast<size_t>(i)] = v / factor(i + 1, i + 1);
        }
        for (int i = 0; i < p; ++i) inverse[static_cast<size_t>(i * p + j)] = x[static_cast<size_t>(i)];
    }
    return inverse;
}

// The starting-value fraction of option "S": its value in [0, 1] (1 when
// missing or outside), -1 for "S" alone (the current values), 1 without it.
double StartingValueScale(const EquationOptions& options) {
    if (!options.Has("S")) return 1.0;
    const std::string value = options.Value("S");
    if (value.empty()) return -1.0;
    char* end = nullptr;
    const double s = std::strtod(value.c_str(), &end);
    return *end == '\0' && s >= 0 && s <= 1 ? s : 1.0;
}

}  // namespace

std::unique_ptr<ARMAstruct> EqHandler::BuildArmaStruct() const {
    auto arma = std::make_unique<ARMAstruct>(equation_.options.Has("Z") ? 0 : 1);
    int lags[100] = {};
    auto copy = [&](const std::vector<int>& from, int at) {
        for (size_t i = 0; i < from.size() && i < 25; ++i) lags[at + static_cast<int>(i)] = from[i];
    };
    // The parser admits at most 24 terms, so each list fits its 25 places.
    // A formula's bracket holds AR terms only.
    const std::vector<int>& ar = formulaArma_ ? formulaArLags_ : arLags_;
    copy(ar, 0);
    copy(maLags_, 25);
    copy(sarLags_, 50);
    copy(smaLags_, 75);
    // The ARMA coefficients follow the regressors' (and an ARCH-in-mean
    // term's, which comes first).
    const int before = coefficientCount_ + (equation_.coarseMethod == kMethodArch && HasArchInMean() ? 1 : 0);
    if (!arma->SetTerms(static_cast<int>(ar.size()), static_cast<int>(maLags_.size()),
                        static_cast<int>(sarLags_.size()), static_cast<int>(smaLags_.size()), lags, before))
        return nullptr;
    return arma;
}

bool EqHandler::PrepareArmaData(ArmaData& data, const ARMAstruct& arma) {
    if (!PageColumns(data.columns, data.interceptIndex)) return false;
    data.count = page_->ObservationCount();
    sample estimationSample(page_, equation_.sampleText.c_str());
    if (ErrorPending()) return false;
    std::vector<std::vector<double>> instruments;
    if (equation_.coarseMethod == kMethodTSLS && !InstrumentPageColumns(instruments)) return false;
    std::vector<double> weights;
    if (!ReadWeightSeries(data.count, weights)) return false;
    auto present = [&](int t) {
        if (t < 0) return false;
        for (const auto& column : data.columns)
            if (IsMissing(column[static_cast<size_t>(t)])) return false;
        return true;
    };
    auto instrumented = [&](int t) {
        for (const auto& column : instruments)
            if (IsMissing(column[static_cast<size_t>(t)])) return false;
        return weights.empty() || !IsMissing(weights[static_cast<size_t>(t)]);
    };
    // A row needs its data and the data of every AR lag of it: the sample
    // starts the largest AR lag after the first observation with data.
    data.rows.clear();
    for (int t = 0; t < data.count; ++t) {
        if (!estimationSample.IsIncluded(t) || !present(t) || !instrumented(t)) continue;
        bool lagged = true;
        for (int slot = 0; slot < arma.ArSlots() && lagged; ++slot) lagged = present(t - arma.Lag(slot));
        if (lagged) data.rows.push_back(t);
    }
    const int n = static_cast<int>(data.rows.size());
    data.instruments.clear();
    for (const auto& column : instruments) {
        std::vector<double> atRows(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) atRows[static_cast<size_t>(r)] = column[static_cast<size_t>(data.rows[static_cast<size_t>(r)])];
        data.instruments.push_back(std::move(atRows));
    }
    data.weights.clear();
    if (!weights.empty() && n > 0 && !ScaledWeights(weights, data.rows, data.weights)) return false;
    // An MA lag as long as the sample reaches only back-cast innovations:
    // no observation would inform its coefficient.
    if (n <= static_cast<int>(data.columns.size()) - 1 + arma.TotalCoefficients() || arma.LargestMaLag() >= n) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    if (arma.MaCoefficients() > 0 && data.rows.back() - data.rows.front() != n - 1) {
        SetError(kErrorMaNeedsContinuousSample);
        return false;
    }
    return true;
}

void EqHandler::EstimateArma() {
    if (ErrorPending()) return;
    std::unique_ptr<ARMAstruct> arma = BuildArmaStruct();
    if (!arma) return;
    ArmaData data;
    if (!PrepareArmaData(data, *arma)) return;
    const int k = static_cast<int>(data.columns.size()) - 1;
    const int m = arma->TotalCoefficients();
    const int p = k + m;
    const int n = static_cast<int>(data.rows.size());
    EqOptionsTran options;
    options.ParseOptions(equation_.options, equation_.coarseMethod);
    if (ErrorPending()) return;
    if (options.robust && options.neweyWest) {
        SetErrorWithChars(kErrorNotSupported, "Newey-West covariance", "with ARMA terms");
        return;
    }

    // Starting values.
    std::vector<double> b(static_cast<size_t>(p), 0.0);
    const double scale = StartingValueScale(equation_.options);
    double lambda = arma->MaCoefficients() > 0 ? 0.01001 : 0.00001;
    if (scale < 0) {
        auto* c = page_ ? dynamic_cast<nvMatrix*>(page_->FindObject("C", 0, false)) : nullptr;
        if (!c || c->GetRowCount() < p) {
            SetErrorWithChars(kErrorMissingValue, "", "in coefficient vector");
            return;
        }
        for (int j = 0; j < p; ++j) b[static_cast<size_t>(j)] = c->Data()[j];
    } else {
        if (k > 0) {
            LinearFitData start;
            if (!start.design.Allocate(n, k + 1, CrtMatrixAllocator)) return;
            for (int j = 0; j <= k; ++j)
                for (int r = 0; r < n; ++r) start.design(r, j) = data.columns[static_cast<size_t>(j)][static_cast<size_t>(data.rows[static_cast<size_t>(r)])];
            LinearFit fit;
            if (!EstimateLinearFit(start, fit)) return;
            for (int j = 0; j < k; ++j) b[static_cast<size_t>(j)] = fit.coefficients[j];
        }
        for (int c = 0; c < m; ++c) b[static_cast<size_t>(k + c)] = arma->StartingValue(c);
        if (scale < 1) {
            double mean = 0.0;
            for (int t : data.rows) mean += data.columns[0][static_cast<size_t>(t)];
            mean /= n;
            for (int j = 0; j < k; ++j) b[static_cast<size_t>(j)] *= scale;
            if (data.interceptIndex >= 0) b[static_cast<size_t>(data.interceptIndex)] += (1 - scale) * mean;
        }
    }
    if (scale < 0.9 && lambda < 0.05) lambda = 0.05;
    for (double v : b)
        if (IsMissing(v)) {
            SetErrorWithChars(kErrorMissingValue, "", "in coefficient vector");
            return;
        }

    ArmaModel model(data, *arma, b, options.fast);
    if (ErrorPending()) return;
    IterativeOptimizer optimizer(
        model, [](OptimizerClient& c, double* value) { return static_cast<ArmaModel&>(c).Objective(value); },
        [](OptimizerClient& c, BorderedMatrix& matrix) {
            auto& self = static_cast<ArmaModel&>(c);
            self.Fill(matrix);
            if (self.failed) self.optimizer->SetDerivativeFailure();
        },
        options.Iterations());
    model.optimizer = &optimizer;
    optimizer.MinimizeSSR(lambda, 0.0, 1.0, false);
    if (ErrorPending()) return;

    // Statistics and covariance at the final coefficients.
    BorderedMatrix cross;
    cross.Resize(p + 1);
    model.optimizer = nullptr;
    model.Fill(cross);
    if (model.failed) {
        SetErrorWithChars(kErrorMissingData, "", "");
        return;
    }
    // The fit keeps the ordinary innovations; the variance and the White
    // middle matrix take the weighted ones with the (projected) derivative
    // rows the fit used.
    const std::vector<double>& innovations = model.Innovations();
    const std::vector<double> e = model.WeightedInnovations();
    LinearFit fit;
    fit.coefficients.Allocate(p);
    for (int j = 0; j < p; ++j) fit.coefficients[j] = b[static_cast<size_t>(j)];
    fit.residuals.Allocate(n);
    double ssr = 0.0;
    for (int r = 0; r < n; ++r) {
        fit.residuals[r] = innovations[static_cast<size_t>(r)];
        ssr += e[static_cast<size_t>(r)] * e[static_cast<size_t>(r)];
    }
    fit.covariance.Allocate(p);
    const std::vector<double> inverse = InverseCurvature(cross, p);
    const double s2 = n > p ? ssr / (n - p) : NA;
    const std::vector<std::vector<double>> g(model.EstimationRows().begin() + 1, model.EstimationRows().end());
    const bool white = options.robust && options.white;
    std::vector<double> meat;
    if (white && !inverse.empty()) {
        meat.assign(static_cast<size_t>(p * p), 0.0);
        for (int a = 0; a < p; ++a)
            for (int c = 0; c <= a; ++c) {
                double sum = 0.0;
                for (int r = 0; r < n; ++r)
                    sum += e[static_cast<size_t>(r)] * e[static_cast<size_t>(r)] * g[static_cast<size_t>(a)][static_cast<size_t>(r)] *
                           g[static_cast<size_t>(c)][static_cast<size_t>(r)];
                meat[static_cast<size_t>(a * p + c)] = meat[static_cast<size_t>(c * p + a)] = sum;
            }
    }
    for (int i = 0; i < p; ++i)
        for (int j = 0; j <= i; ++j) {
            double v = NA;
            if (!inverse.empty() && !white) v = s2 * inverse[static_cast<size_t>(i * p + j)];
            if (!inverse.empty() && white) {
                double sum = 0.0;
                for (int a = 0; a < p; ++a)
                    for (int c = 0; c < p; ++c)
                        sum += inverse[static_cast<size_t>(i * p + a)] * meat[static_cast<size_t>(a * p + c)] *
                               inverse[static_cast<size_t>(c * p + j)];
                v = sum * n / (n - p);
            }
            fit.covariance(i, j) = v;
        }
    std::vector<double> y(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) y[static_cast<size_t>(r)] = data.columns[0][static_cast<size_t>(data.rows[static_cast<size_t>(r)])];
    RegressionStatsInput input;
    input.dependent = y.data();
    input.residuals = fit.residuals.data;
    input.observations = &data.rows;
    input.rows = n;
    input.coefficientCount = p;
    input.interceptIndex = data.interceptIndex;
    const bool instrumented = model.Projected();
    input.method = instrumented ? kMethodTSLS : kMethodLS;
    input.secondStageSSR = NA;
    if (instrumented) {
        // The part of the weighted innovations the instruments leave.
        const std::vector<double>& explained = model.EstimationRows()[0];
        input.secondStageSSR = 0.0;
        for (int r = 0; r < n; ++r) {
            const double d = e[static_cast<size_t>(r)] - explained[static_cast<size_t>(r)];
            input.secondStageSSR += d * d;
        }
    }
    const bool weighted = !data.weights.empty();
    input.weights = weighted ? data.weights.data() : nullptr;
    ComputeRegressionStats(fit.statistics, input);
    fit.hasUnweighted = weighted;
    if (weighted) {
        input.weights = nullptr;
        input.unweightedSet = true;
        ComputeRegressionStats(fit.unweightedStatistics, input);
    }
    fit.notes = model.messages;
    if (white) fit.notes.push_back("White Heteroskedasticity-Consistent Standard Errors & Covariance");
    if (arma->MaCoefficients() > 0) {
        // Which observations the pre-sample innovations stand for.
        model.Evaluate();
        std::string note = "MA Backcast: ";
        const int q = arma->LargestMaLag(), first = data.rows.front();
        if (arma->BackcastInEffect()) {
            note += first - q >= 0 ? page_->FormatObsLabel(first - q) : std::to_string(first - q + 1);
            if (q > 1) note += " " + (first - 1 >= 0 ? page_->FormatObsLabel(first - 1) : std::to_string(first));
        } else {
            note += "OFF";
            if (arma->RootsTooLarge()) note += " (Roots of MA process too large)";
        }
        fit.notes.push_back(note);
    }

    const int regressors = coefficientCount_;
    coefficientCount_ = p;
    FinishResults(fit, data.rows);
    coefficientCount_ = regressors;
    if (ErrorPending() || !equation_.estimates) return;
    for (int c = 0; c < m; ++c) arma->coefficients[static_cast<size_t>(c)] = b[static_cast<size_t>(k + c)];
    ArmaRootsTable roots;
    if (ComputeArmaRoots(*arma, false, roots))
        for (int row = 0; row < 4; ++row) equation_.estimates->rootRows[row] = roots.rows[row];
}

bool EqHandler::ComputeArmaResiduals(std::vector<double>& innovations, std::vector<double>* structural,
                                     bool withPreSample, std::vector<std::vector<double>>* derivatives) {
    if (ErrorPending()) return false;
    if (!equation_.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    std::unique_ptr<ARMAstruct> arma = BuildArmaStruct();
    if (!arma) return false;
    ArmaData data;
    if (!PrepareArmaData(data, *arma)) return false;
    const int p = static_cast<int>(data.columns.size()) - 1 + arma->TotalCoefficients();
    std::vector<double> b(equation_.estimates->coefficients.begin(),
                          equation_.estimates->coefficients.begin() +
                              std::min<ptrdiff_t>(p, static_cast<ptrdiff_t>(equation_.estimates->coefficients.size())));
    if (static_cast<int>(b.size()) < p) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    // The derivatives of the MA terms are refined by a second step for
    // the tests that regress on them.
    ArmaModel model(data, *arma, b, derivatives == nullptr);
    if (derivatives) {
        if (!model.Derivatives()) {
            if (!ErrorPending()) SetErrorWithChars(kErrorMissingData, "", "");
            return false;
        }
        derivatives->assign(static_cast<size_t>(p), std::vector<double>(static_cast<size_t>(data.count), NA));
        for (int j = 0; j < p; ++j)
            for (size_t r = 0; r < data.rows.size(); ++r)
                (*derivatives)[static_cast<size_t>(j)][static_cast<size_t>(data.rows[r])] =
                    model.DerivativeRows()[static_cast<size_t>(j)][r];
    } else {
        model.Evaluate();
    }
    innovations.assign(static_cast<size_t>(data.count), NA);
    for (size_t r = 0; r < data.rows.size(); ++r) innovations[static_cast<size_t>(data.rows[r])] = model.Innovations()[r];
    if (withPreSample && !data.rows.empty()) {
        const std::vector<double> before = model.PreSampleInnovations();
        const int first = data.rows.front() - static_cast<int>(before.size());
        for (size_t i = 0; i < before.size(); ++i)
            if (first + static_cast<int>(i) >= 0) innovations[static_cast<size_t>(first) + i] = before[i];
    }
    if (structural) {
        structural->assign(static_cast<size_t>(data.count), NA);
        for (int t : data.rows) (*structural)[static_cast<size_t>(t)] = model.Structural()[static_cast<size_t>(t)];
    }
    return !ErrorPending();
}
