// Maximum likelihood of a list mean equation whose errors follow a GARCH or
// threshold ARCH variance with normal, Student's t or GED errors: starting
// values, numeric scores, the outer-product (default) or
// Bollerslev-Wooldridge covariance, the statistics and the notes that write
// out the variance equation.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "estimation/equation/arch_likelihood.h"
#include "estimation/equation/arma_struct.h"
#include "estimation/equation/equation.h"
#include "estimation/equation/equation_handler.h"
#include "estimation/equation/garch_likelihood_engine.h"
#include "estimation/equation/information_criteria.h"
#include "estimation/equation/iterative_optimizer.h"
#include "estimation/equation/linear_estimation.h"
#include "estimation/equation/method_codes.h"
#include "estimation/equation/option_records.h"
#include "estimation/equation/specification_derivatives.h"
#include "expr/eval/rpn_equation.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workfile.h"

namespace {

// dot_l = sum over t of a_t c_l,t for l < C and, with total, the sum of a,
// in one pass (each sum in observation order).
template <int C>
void ScoreProducts(const double* a, const double* const* c, int n, double* dot, double* total) {
    double d[C] = {};
    double sum = 0.0;
    for (int t = 0; t < n; ++t) {
        const double v = a[t];
        sum += v;
        for (int l = 0; l < C; ++l) d[l] += v * c[l][t];
    }
    for (int l = 0; l < C; ++l) dot[l] = d[l];
    if (total) *total = sum;
}

constexpr double kFailedLikelihood = -1e100;

ArchErrorKind ErrorKindOf(int fine) {
    return fine == kMethodArchStudentT ? ArchErrorKind::kStudentT
           : fine == kMethodArchGed    ? ArchErrorKind::kGed
                                       : ArchErrorKind::kNormal;
}

// One ARCH model over the n consecutive rows: the mean residuals e = y - Xb
// (less the ARCH-in-mean term, whose coefficient comes first; with ARMA
// terms the innovations of y - Xb through the AR and MA filters, their
// coefficients after the regressors'), their mean square, the presample
// variance and the variances h. With ARMA terms the columns reach back
// the largest AR lag before their first row.
class ArchModel : public OptimizerClient {
public:
    ArchModel(const ArchSpec& spec, ArchErrorKind kind, const std::vector<const double*>& columns, int n,
              std::vector<double>& b, int regressorCount, bool accurate,
              const std::vector<const double*>& varianceColumns = {}, ARMAstruct* arma = nullptr)
        : spec_(spec), kind_(kind), columns_(columns), varianceColumns_(varianceColumns), n_(n), b_(b),
          k_(regressorCount + (spec.inMean ? 1 : 0) + (arma ? arma->TotalCoefficients() : 0)), accurate_(accurate),
          arma_(arma) {
        if (arma_) {
            const int lag = arma_->LargestArLag();
            structural_.assign(static_cast<size_t>(n + lag), 0.0);
            armaRows_.resize(static_cast<size_t>(n));
            for (int t = 0; t < n; ++t) armaRows_[static_cast<size_t>(t)] = t + lag;
            filtered_.assign(static_cast<size_t>(n), 0.0);
            work_.assign(static_cast<size_t>(n + 2 * arma_->LargestMaLag()), 0.0);
        }
        e_.assign(static_cast<size_t>(n), 0.0);
        h_.assign(static_cast<size_t>(n), 0.0);
        q_.assign(static_cast<size_t>(n), NA);
        meanTerm_.assign(static_cast<size_t>(n), NA);
        filteredTerm_.assign(static_cast<size_t>(n), 0.0);
        contributions_.assign(static_cast<size_t>(n), 0.0);
        up_ = down_ = contributions_;
        scores_.assign(b.size(), std::vector<double>(static_cast<size_t>(n), 0.0));
    }

    std::vector<double*> Parameters() override {
        std::vector<double*> p;
        for (double& v : b_) p.push_back(&v);
        return p;
    }
    void ReportMessage(const std::string& text) override { messages.push_back(text); }

    bool EstimatedParameter() const { return kind_ != ArchErrorKind::kNormal && !spec_.fixedParameter; }
    double Parameter() const { return spec_.fixedParameter ? spec_.parameter : EstimatedParameter() ? b_.back() : 0.0; }
    // The PARCH power: fixed, or the coefficient after the variance block.
    int PowerIndex() const { return k_ + spec_.EstimatedVarianceCoefficients(); }
    double Power() const {
        if (spec_.model != 4) return 2.0;
        return spec_.fixedPower ? spec_.power : b_[static_cast<size_t>(PowerIndex())];
    }
    // Positions of the PARCH asymmetry coefficients in the whole vector.
    std::vector<int> PowerAsymmetry() const {
        std::vector<int> at;
        for (int i = 1; spec_.model == 4 && i <= spec_.a; ++i) at.push_back(k_ + 1 + 2 * (i - 1) + 1);
        return at;
    }
    // While the optimiser runs, the PARCH asymmetry coefficients are held as
    // tan(pi/2 gamma), so the likelihood's gamma stays inside (-1, 1).
    void SetTransformed(bool transformed) {
        if (transformed == transformed_) return;
        for (int at : PowerAsymmetry()) {
            double& g = b_[static_cast<size_t>(at)];
            g = transformed ? std::tan(M_PI / 2 * g) : std::atan(g) / (M_PI / 2);
        }
        transformed_ = transformed;
    }

    // A formula mean equation: fills the n residuals y - f(b) from the mean
    // coefficients b (NA where the formula is missing).
    void SetFormulaResiduals(std::function<void(const double*, double*)> residuals) {
        formulaResiduals_ = std::move(residuals);
    }

    void Residuals() {
        if (formulaResiduals_) {
            formulaResiduals_(b_.data(), e_.data());
            innovations_ = e_;
            double ssr = 0.0;
            for (double v : e_) ssr += v * v;
            sigma2_ = ssr / n_;
            return;
        }
        const double* y = columns_[0];
        const int offset = spec_.inMean ? 1 : 0;
        const int armaCount = arma_ ? arma_->TotalCoefficients() : 0;
        const int regressors = k_ - offset - armaCount;
        auto structural = [&](int t) {
            double v = y[t];
            for (int j = 0; j < regressors; ++j)
                v -= b_[static_cast<size_t>(j + offset)] * columns_[static_cast<size_t>(j + 1)][t];
            return v;
        };
        if (arma_) {
            // u from the largest AR lag before the first row, its AR filter
            // and the MA filter of that.
            for (int c = 0; c < armaCount; ++c)
                arma_->coefficients[static_cast<size_t>(c)] = b_[static_cast<size_t>(offset + regressors + c)];
            arma_->LoadLagPolynomials();
            const int lag = arma_->LargestArLag();
            for (int t = -lag; t < n_; ++t) structural_[static_cast<size_t>(t + lag)] = structural(t);
            arma_->ApplyARFilter(structural_.data(), armaRows_.data(), n_, filtered_.data());
            if (arma_->MaCoefficients() > 0) arma_->FilterMA(filtered_.data(), n_, e_.data(), work_.data());
            else e_ = filtered_;
        } else {
            for (int t = 0; t < n_; ++t) e_[static_cast<size_t>(t)] = structural(t);
        }
        innovations_ = e_;
        double ssr = 0.0;
        for (double v : e_) ssr += v * v;
        sigma2_ = ssr / n_;
    }

    // The log likelihood at the current coefficients, the contributions
    // into out; -1e100 (failed set) for an invalid variance or parameter.
    double Evaluate(bool residuals, std::vector<double>& out) {
        evaluated_ = false;
        // A mean without coefficients (the fits of given residuals) keeps
        // its residuals and their presample variance from the first pass.
        const bool fixed = k_ == 0 && !arma_ && !formulaResiduals_ && !spec_.inMean;
        if (!fixed || !residualsComputed_) {
            // The ARCH-in-mean term moves the residuals with every variance.
            if (residuals || spec_.inMean) Residuals();
            presample_ = ArchBackcastVariance(e_.data(), n_, sigma2_, spec_.lambda);
            if (residuals) residualsComputed_ = true;
        }
        ArchDensity density;
        failed = !density.Set(kind_, Parameter()) || IsMissing(presample_);
        if (failed) {
            std::fill(out.begin(), out.end(), kFailedLikelihood);
            return kFailedLikelihood;
        }
        bool pass = false;
        const double* block = VarianceBlock();
        const double floor = 1e-10 * sigma2_;
        ArchInMean inMean;
        inMean.kind = spec_.inMean;
        inMean.coefficient = spec_.inMean ? b_[0] : 0.0;
        inMean.meanTerm = meanTerm_.data();
        if (spec_.inMean && arma_) {
            // The term's own lags go through the mean equation's filters.
            armaLags_.clear();
            armaValues_.clear();
            const int slots = arma_->ArSlots() + arma_->MaSlots();
            for (int slot = 0; slot < slots; ++slot) {
                armaLags_.push_back(arma_->Lag(slot));
                armaValues_.push_back(arma_->Value(slot));
            }
            inMean.arSlots = arma_->ArSlots();
            inMean.maSlots = arma_->MaSlots();
            inMean.arLags = armaLags_.data();
            inMean.arValues = armaValues_.data();
            inMean.maLags = armaLags_.data() + inMean.arSlots;
            inMean.maValues = armaValues_.data() + inMean.arSlots;
            inMean.presampleTerm = inMean.Term(presample_, floor);
            inMean.filtered = filteredTerm_.data();
        }
        const ArchInMean* term = spec_.inMean ? &inMean : nullptr;
        double value = kFailedLikelihood;
        switch (spec_.model) {
            case 1:
                value = EgarchPass(spec_, block, e_.data(), n_, presample_, ArchAbsoluteMoment(kind_, Parameter()), floor,
                                   density, h_.data(), out.data(), &pass, VarianceRegressors(), term);
                break;
            case 2:
                value = ComponentPass(spec_, block, e_.data(), n_, presample_, floor, density, h_.data(), q_.data(),
                                      out.data(), &pass, VarianceRegressors(), term);
                break;
            case 4:
                value = PowerPass(spec_, block, Power(), e_.data(), n_, presample_,
                                  ArchHalfPowerMoment(kind_, Parameter(), Power()), floor, density, h_.data(), out.data(),
                                  &pass, VarianceRegressors(), term);
                break;
            default:
                value = GarchPass(spec_, block, e_.data(), n_, presample_, floor, density, h_.data(), out.data(), &pass,
                                  VarianceRegressors(), term);
        }
        if (spec_.inMean) {
            double ssr = 0.0;
            for (double v : e_) ssr += v * v;
            sigma2_ = ssr / n_;
        }
        failed = pass;
        // The state of a clean pass at these coefficients, which the scores
        // need again when the optimiser asks for them at its latest point.
        if (residuals && &out == &contributions_ && !failed && !ErrorPending()) {
            evaluated_ = true;
            evaluatedAt_ = b_;
            evaluatedTransformed_ = transformed_;
        }
        return value;
    }

    // Whether the residuals, variances and contributions held are those of
    // a full pass at the current coefficients.
    bool Evaluated() const { return evaluated_ && transformed_ == evaluatedTransformed_ && b_ == evaluatedAt_; }

    // The whole variance block at the current coefficients: the estimated
    // one, or under IGARCH and variance targeting the one they imply at the
    // current residual mean square; the PARCH asymmetry in natural form.
    const double* VarianceBlock() {
        if (spec_.Restricted()) {
            ExpandRestrictedBlock(spec_, b_.data() + k_, sigma2_, full_);
            return full_.data();
        }
        if (!transformed_) return b_.data() + k_;
        full_.assign(b_.begin() + k_, b_.begin() + k_ + spec_.VarianceCoefficients());
        for (int at : PowerAsymmetry()) {
            double& g = full_[static_cast<size_t>(at - k_)];
            g = std::atan(g) / (M_PI / 2);
        }
        return full_.data();
    }

    double Objective(double* value) {
        // The component model keeps its more persistent component first.
        OrderComponentCoefficients(spec_, b_.data() + k_);
        const double l = Evaluate(true, contributions_);
        *value = l;
        if (ErrorPending() && IsEvaluationFailure(ErrorCode())) ClearError();
        return l;
    }

    // Steps of the numeric scores: |b| 1e-4 (at least 1e-10), after some
    // iterations from the optimiser's last step; the variance coefficients
    // held where the likelihood is smooth enough to difference.
    double StepOf(size_t j) const {
        double h = std::max(std::fabs(b_[j]) * 1e-4, 1e-10);
        // Under IGARCH and variance targeting omega is not estimated: the
        // block starts with the ARCH terms.
        const int omega = spec_.Restricted() ? k_ - 1 : k_;
        const int lastGarch = k_ + spec_.EstimatedVarianceCoefficients() - spec_.m - 1;
        const int at = static_cast<int>(j);
        if (optimizer) {
            const int iteration = optimizer->Iteration();
            const double measure = optimizer->ConvergenceMeasure();
            const std::vector<double>& step = optimizer->Step();
            if (j < step.size() &&
                (iteration > 5 || (iteration > 2 && measure < 0.5) || (iteration > 1 && measure < 0.1)))
                h = std::max(0.01 * h, (at == omega && at >= k_ && spec_.model != 1 ? 0.01 : 0.2) * std::fabs(step[j]));
        }
        if (at == omega && at >= k_ && spec_.model != 1) h = std::clamp(h, 1e-6 * sigma2_, 1e-3 * sigma2_);
        else if (at > omega && at <= lastGarch) h = std::clamp(h, 1e-5, 0.01);
        return h;
    }

    // Central differences of the contributions in each coefficient, refined
    // by Richardson extrapolation (one-sided when fast); a step that fails
    // shrinks by 5/6 while it stays above 1e-5 of its first value.
    bool Scores() {
        if (!Evaluated()) Evaluate(true, contributions_);
        if (failed) return false;
        bool ok = true;
        // The variance block (and the t parameter) analytically where the
        // engine covers the model (GARCH with threshold terms and variance
        // regressors, unrestricted, normal or t errors); the mean
        // coefficients, which move the residuals and the presample
        // variance, too when the mean is linear, by differences otherwise.
        const bool analytic = spec_.model == 0 && !spec_.Restricted() && !spec_.inMean &&
                              kind_ != ArchErrorKind::kGed &&
                              (kind_ == ArchErrorKind::kNormal || !spec_.fixedParameter);
        // A linear mean (regressors, no ARMA terms or in-mean term) is
        // analytic too: e_t = y_t - x_t'b, so de/db_j = -x_tj, and the
        // presample variance moves with b through the residual mean square
        // and the backcast weights.
        const bool analyticMean = analytic && LinearMean();
        if (analytic) {
            GarchLikelihoodEngine engine(spec_.q, spec_.p, kind_ == ArchErrorKind::kStudentT, false, spec_.r, spec_.m);
            std::vector<double> regressorValues(static_cast<size_t>(spec_.m));
            engine.SetPresample(presample_, Parameter());
            // The contributions are the pass's own: the engine gives slopes.
            engine.SetValuesWanted(false);
            std::vector<double> meanGradient(static_cast<size_t>(k_)), residualDerivatives(static_cast<size_t>(k_));
            if (analyticMean) {
                std::vector<double> d(static_cast<size_t>(k_));
                for (int j = 0; j < k_; ++j)
                    d[static_cast<size_t>(j)] = ArchBackcastMeanDerivative(e_.data(), columns_[static_cast<size_t>(j + 1)], n_, spec_.lambda);
                engine.SetMeanDerivatives(k_, d.data());
            }
            const int block = engine.Coefficients() + (kind_ == ArchErrorKind::kStudentT ? 1 : 0);
            std::vector<double> gradient(static_cast<size_t>(block));
            std::vector<double*> rows(static_cast<size_t>(block));
            for (int c = 0; c < block; ++c) rows[static_cast<size_t>(c)] = scores_[static_cast<size_t>(k_ + c)].data();
            const bool whole = !analyticMean && engine.StepsForScores(e_.data(), n_, b_.data() + k_, rows.data());
            for (int t = 0; t < n_ && !whole; ++t) {
                if (analyticMean)
                    for (int j = 0; j < k_; ++j) residualDerivatives[static_cast<size_t>(j)] = -columns_[static_cast<size_t>(j + 1)][t];
                for (int l = 0; l < spec_.m; ++l) regressorValues[static_cast<size_t>(l)] = varianceColumns_[static_cast<size_t>(l)][t];
                engine.SetRegressorValues(regressorValues.data());
                engine.Step(e_[static_cast<size_t>(t)], b_.data() + k_, gradient.data(), nullptr,
                            analyticMean ? residualDerivatives.data() : nullptr, analyticMean ? meanGradient.data() : nullptr);
                for (int c = 0; c < block; ++c) scores_[static_cast<size_t>(k_ + c)][static_cast<size_t>(t)] = gradient[static_cast<size_t>(c)];
                if (analyticMean)
                    for (int j = 0; j < k_; ++j) scores_[static_cast<size_t>(j)][static_cast<size_t>(t)] = meanGradient[static_cast<size_t>(j)];
            }
        }
        const size_t differenced = analyticMean ? 0 : analytic ? static_cast<size_t>(k_) : b_.size();
        // The contributions at the centre, which the one-sided differences
        // read after the passes that overwrite the model's own.
        std::vector<double> centre;
        if (differenced > 0) centre = contributions_;
        for (size_t j = differenced; j-- > 0;) {
            const bool mean = static_cast<int>(j) < k_;
            double& c = b_[j];
            const double saved = c, first = StepOf(j);
            double h = first;
            bool done = false;
            while (!done && h > 1e-5 * first) {
                c = saved + h;
                Evaluate(mean, up_);
                bool bad = failed;
                if (accurate_ && !bad) {
                    c = saved - h;
                    Evaluate(mean, down_);
                    bad = failed;
                }
                c = saved;
                if (bad) {
                    h *= 0.8333333333333334;
                    continue;
                }
                done = true;
                std::vector<double>& row = scores_[j];
                for (int t = 0; t < n_; ++t)
                    row[static_cast<size_t>(t)] = accurate_ ? (up_[static_cast<size_t>(t)] - down_[static_cast<size_t>(t)]) / (2 * h)
                                                            : (up_[static_cast<size_t>(t)] - centre[static_cast<size_t>(t)]) / h;
                if (accurate_) {
                    c = saved + h / 2;
                    Evaluate(mean, up_);
                    c = saved - h / 2;
                    Evaluate(mean, down_);
                    c = saved;
                    if (!failed)
                        for (int t = 0; t < n_; ++t) {
                            const double d2 = (up_[static_cast<size_t>(t)] - down_[static_cast<size_t>(t)]) / h;
                            row[static_cast<size_t>(t)] = (4 * d2 - row[static_cast<size_t>(t)]) / 3;
                        }
                }
            }
            if (!done) ok = false;
            if (ErrorPending() && IsEvaluationFailure(ErrorCode())) ClearError();
        }
        // Only differences move the state away from the centre.
        if (differenced > 0) Evaluate(true, contributions_);
        return ok;
    }

    // The bordered outer product of the scores.
    void Fill(BorderedMatrix& m) {
        const bool ok = Scores();
        if (!ok && optimizer) optimizer->SetDerivativeFailure();
        const int k = static_cast<int>(b_.size());
        m(0, 0) = n_;
        // Row i's sum and its products with rows 0 .. i, four at a time in
        // one pass over the observations so that the totals advance side by
        // side, each in observation order.
        for (int i = 0; i < k; ++i) {
            const double* a = scores_[static_cast<size_t>(i)].data();
            double sum = 0.0;
            for (int first = 0; first <= i; first += 4) {
                const double* c[4] = {};
                for (int l = 0; l < 4 && first + l <= i; ++l) c[l] = scores_[static_cast<size_t>(first + l)].data();
                double dot[4] = {};
                double* total = first == 0 ? &sum : nullptr;
                switch (std::min(4, i + 1 - first)) {
                    case 1: ScoreProducts<1>(a, c, n_, dot, total); break;
                    case 2: ScoreProducts<2>(a, c, n_, dot, total); break;
                    case 3: ScoreProducts<3>(a, c, n_, dot, total); break;
                    default: ScoreProducts<4>(a, c, n_, dot, total); break;
                }
                for (int l = 0; l < 4 && first + l <= i; ++l) m(i + 1, first + l + 1) = dot[l];
            }
            m(i + 1, 0) = sum;
        }
    }

    // Whether the mean equation is a list of regressors alone (no ARMA
    // terms, formula or in-mean term).
    bool LinearMean() const {
        return k_ > 0 && !arma_ && !formulaResiduals_ && !spec_.inMean && columns_.size() == static_cast<size_t>(k_) + 1;
    }

    const std::vector<double>& MeanResiduals() const { return e_; }
    // The residuals of the latest recomputation before the ARCH-in-mean
    // term entered (with ARMA terms the innovations).
    const std::vector<double>& Innovations() const { return innovations_; }
    ARMAstruct* Arma() const { return arma_; }
    const std::vector<double>& Variances() const { return h_; }
    const std::vector<double>& PermanentComponent() const { return q_; }
    int MeanCount() const { return k_; }
    const std::vector<std::vector<double>>& ScoreRows() const { return scores_; }
    double Sigma2() const { return sigma2_; }
    double Presample() const { return presample_; }
    std::vector<double>& Coefficients() { return b_; }

    std::vector<std::string> messages;
    bool failed = false;
    IterativeOptimizer* optimizer = nullptr;

private:
    const double* const* VarianceRegressors() const {
        return varianceColumns_.empty() ? nullptr : varianceColumns_.data();
    }

    const ArchSpec& spec_;
    ArchErrorKind kind_;
    const std::vector<const double*>& columns_;
    std::vector<const double*> varianceColumns_;
    int n_;
    std::vector<double>& b_;
    int k_;
    bool accurate_;
    ARMAstruct* arma_;
    bool transformed_ = false;
    bool evaluated_ = false, evaluatedTransformed_ = false, residualsComputed_ = false;
    std::vector<double> evaluatedAt_;
    double sigma2_ = 0, presample_ = 0;
    std::vector<double> e_, h_, q_, meanTerm_, contributions_, up_, down_, full_, innovations_;
    // The ARMA filters' work: u from the largest AR lag before the first
    // row, the rows' positions in it, the AR-filtered values and the MA
    // filter's own array.
    std::vector<double> structural_, filtered_, work_;
    std::vector<int> armaRows_;
    // The ARMA slots' lags and values for the ARCH-in-mean term, and the
    // term through the filters.
    std::vector<int> armaLags_;
    std::vector<double> armaValues_, filteredTerm_;
    std::function<void(const double*, double*)> formulaResiduals_;
    std::vector<std::vector<double>> scores_;
};

// The inverse of a symmetric positive definite p x p matrix (row-major)
// by Cholesky with relative pivot tolerance 1e-11; empty when singular.
std::vector<double> InverseSymmetric(const std::vector<double>& a, int p) {
    BorderedMatrix m;
    m.Resize(p + 1);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j <= i; ++j) m(i + 1, j + 1) = a[static_cast<size_t>(i * p + j)];
    if (!FactorCholesky(m, 1, p, 1e-11)) return {};
    std::vector<double> inverse(static_cast<size_t>(p * p)), x(static_cast<size_t>(p));
    for (int j = 0; j < p; ++j) {
        for (int i = 0; i < p; ++i) {
            double v = i == j ? 1.0 : 0.0;
            for (int k = 0; k < i; ++k) v -= m(i + 1, k + 1) * x[static_cast<size_t>(k)];
            x[static_cast<size_t>(i)] = v / m(i + 1, i + 1);
        }
        for (int i = p - 1; i >= 0; --i) {
            double v = x[static_cast<size_t>(i)];
            for (int k = i + 1; k < p; ++k) v -= m(k + 1, i + 1) * x[static_cast<size_t>(k)];
            x[static_cast<size_t>(i)] = v / m(i + 1, i + 1);
        }
        for (int i = 0; i < p; ++i) inverse[static_cast<size_t>(i * p + j)] = x[static_cast<size_t>(i)];
    }
    return inverse;
}

// V = I^-1 S I^-1 with I = A A' + B B' from the derivatives of the
// residuals and variances (central differences refined by Richardson
// extrapolation) and S the outer product of the scores they give; empty
// on failure.
std::vector<double> BollerslevWooldridge(ArchModel& model) {
    std::vector<double>& b = model.Coefficients();
    const int p = static_cast<int>(b.size());
    std::vector<double> l(model.MeanResiduals().size());
    model.Evaluate(true, l);
    if (model.failed) return {};
    const std::vector<double> e = model.MeanResiduals(), h = model.Variances();
    const size_t n = e.size();
    double delta = 0.0;
    for (double v : b) delta += std::max(std::fabs(v) * 1e-5, 1e-8);
    delta /= p;
    std::vector<std::vector<double>> a(static_cast<size_t>(p)), bb(a), s(a);
    for (int j = 0; j < p; ++j) {
        double& c = b[static_cast<size_t>(j)];
        const double saved = c;
        std::vector<double> ep[4], hp[4];
        const double steps[4] = {delta, -delta, delta / 2, -delta / 2};
        for (int k = 0; k < 4; ++k) {
            c = saved + steps[k];
            model.Evaluate(true, l);
            if (model.failed) {
                c = saved;
                return {};
            }
            ep[k] = model.MeanResiduals();
            hp[k] = model.Variances();
        }
        c = saved;
        a[static_cast<size_t>(j)].resize(n);
        bb[static_cast<size_t>(j)].resize(n);
        s[static_cast<size_t>(j)].resize(n);
        for (size_t t = 0; t < n; ++t) {
            const double d1e = (ep[0][t] - ep[1][t]) / (2 * delta), d1h = (hp[0][t] - hp[1][t]) / (2 * delta);
            const double d2e = (ep[2][t] - ep[3][t]) / delta, d2h = (hp[2][t] - hp[3][t]) / delta;
            const double de = (4 * d2e - d1e) / 3, dh = (4 * d2h - d1h) / 3;
            a[static_cast<size_t>(j)][t] = -de / std::sqrt(h[t]);
            bb[static_cast<size_t>(j)][t] = dh / (std::sqrt(2.0) * h[t]);
            s[static_cast<size_t>(j)][t] = -(e[t] / h[t]) * de + (e[t] * e[t] - h[t]) * dh / (2 * h[t] * h[t]);
        }
    }
    model.Evaluate(true, l);
    std::vector<double> information(static_cast<size_t>(p * p)), outer(information);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j) {
            double sumI = 0.0, sumS = 0.0;
            for (size_t t = 0; t < n; ++t) {
                sumI += a[static_cast<size_t>(i)][t] * a[static_cast<size_t>(j)][t] +
                        bb[static_cast<size_t>(i)][t] * bb[static_cast<size_t>(j)][t];
                sumS += s[static_cast<size_t>(i)][t] * s[static_cast<size_t>(j)][t];
            }
            information[static_cast<size_t>(i * p + j)] = sumI;
            outer[static_cast<size_t>(i * p + j)] = sumS;
        }
    const std::vector<double> inverse = InverseSymmetric(information, p);
    if (inverse.empty()) return {};
    std::vector<double> v(static_cast<size_t>(p * p), 0.0), left(v);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j) {
            double sum = 0.0;
            for (int k = 0; k < p; ++k) sum += inverse[static_cast<size_t>(i * p + k)] * outer[static_cast<size_t>(k * p + j)];
            left[static_cast<size_t>(i * p + j)] = sum;
        }
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j) {
            double sum = 0.0;
            for (int k = 0; k < p; ++k) sum += left[static_cast<size_t>(i * p + k)] * inverse[static_cast<size_t>(k * p + j)];
            v[static_cast<size_t>(i * p + j)] = sum;
        }
    for (int i = 0; i < p; ++i)
        if (!(v[static_cast<size_t>(i * p + i)] > 1e-90)) return {};
    return v;
}

// The inverse of the outer product of the scores at the current
// coefficients (tolerance 1e-11); empty when the scores fail or it is
// singular.
std::vector<double> OuterProductCovariance(ArchModel& model) {
    if (!model.Scores()) return {};
    const std::vector<std::vector<double>>& rows = model.ScoreRows();
    const int p = static_cast<int>(rows.size());
    std::vector<double> outer(static_cast<size_t>(p * p), 0.0);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j <= i; ++j) {
            double dot = 0.0;
            for (size_t t = 0; t < rows[static_cast<size_t>(i)].size(); ++t)
                dot += rows[static_cast<size_t>(i)][t] * rows[static_cast<size_t>(j)][t];
            outer[static_cast<size_t>(i * p + j)] = outer[static_cast<size_t>(j * p + i)] = dot;
        }
    return InverseSymmetric(outer, p);
}

std::string FormatG12(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

}  // namespace

// The starting values of the variance block, the PARCH power and the
// distribution parameter from the residual mean square: v = 0.4 / ((q + p)
// c + 6) (c 2 for the component model, else 1) for every term of the block
// up to the last GARCH one; then beta_1 = 12 v, alpha_1 = 3 v and omega (1
// - (p + 6) v) sigma2, or sigma2 itself when a power or distribution
// parameter follows; the component model rho 0.5, beta 0.4 v, omega
// sigma2 and its permanent regressors 0; EGARCH log sigma2 and 0.01. The
// regressors' coefficients start at 0, the power at 2, nu at 20, the GED
// parameter at 2.
std::vector<double> ArchVarianceStartingValues(const ArchSpec& spec, int fine, double sigma2) {
    const int block = spec.VarianceCoefficients();
    const bool parameter = fine != kMethodArchNormal && fine != kMethodArch && !spec.fixedParameter;
    const bool power = spec.EstimatedPower();
    std::vector<double> start(static_cast<size_t>(block + (power ? 1 : 0) + (parameter ? 1 : 0)), 0.0);
    if (parameter) start.back() = fine == kMethodArchStudentT ? 20.0 : 2.0;
    if (power) start[static_cast<size_t>(block)] = 2.0;
    const int lastGarch = block - spec.m - 1;
    if (spec.model == 1) {
        start[0] = std::log(sigma2);
        for (int i = 1; i <= lastGarch; ++i) start[static_cast<size_t>(i)] = 0.01;
        return start;
    }
    const double v = 0.4 / ((spec.q + spec.p) * (spec.model == 2 ? 2 : 1) + 6);
    for (int i = 1; i <= lastGarch; ++i) start[static_cast<size_t>(i)] = v;
    if (spec.model == 2) {
        for (int l = 0; l < spec.mp; ++l) start[static_cast<size_t>(3 + l)] = 0.0;
        start[1] = 0.5;
        start[static_cast<size_t>(spec.ComponentAlpha() + 1 + (spec.r > 0 ? 1 : 0))] = 0.4 * v;
        start[0] = sigma2;
        return start;
    }
    if (spec.p >= 1) start[static_cast<size_t>(1 + spec.q + spec.PairedOrder())] = 12 * v;
    if (spec.q >= 1) start[1] = 3 * v;
    start[0] = parameter || power ? sigma2 : (1 - (spec.p + 6) * v) * sigma2;
    // IGARCH and variance targeting estimate neither omega nor (IGARCH)
    // beta_p, so beta_1 starts at 12 v only where it is estimated.
    if (spec.integrated) start.erase(start.begin() + 1 + spec.q + spec.r + spec.p - 1);
    if (spec.Restricted()) start.erase(start.begin());
    return start;
}

// The data of one ARCH run and a formula mean equation over its rows
// (named where the handler takes them).

struct ArchRun {
    ArchSpec spec;
    std::vector<std::vector<double>> columns;
    std::vector<const double*> pointers;
    // The variance regressors by page observation, as written, and their
    // first row.
    std::vector<std::vector<double>> varianceColumns;
    std::vector<std::string> varianceNames;
    std::vector<const double*> variancePointers;
    std::vector<int> rows;
    int interceptIndex = -1;
    // The mean equation's ARMA terms (null without).
    std::unique_ptr<ARMAstruct> arma;
};

// A formula mean equation over its rows: the coefficient cells it reads,
// the dependent values and the formula; Residuals writes the coefficients
// into their cells and evaluates y - f(b) at the rows.
// With AR terms the cells end with the AR coefficients' and the residuals
// are r_t - sum_s phi_s r_(t - lag_s) of r = y - f(b), the formula being
// evaluated over the rows from the largest lag before the first one on
// (lagRows, with the dependent values lagDependent there).
struct FormulaMean {
    RPNequation* formula = nullptr;
    std::vector<double*> cells;
    std::vector<int> rows;
    std::vector<double> dependent;
    std::vector<double> fitted;
    std::vector<int> arLags;
    std::vector<int> lagRows;
    std::vector<double> lagDependent;
    void Residuals(const double* b, double* e) {
        for (size_t j = 0; j < cells.size(); ++j) *cells[j] = b[j];
        if (!arLags.empty()) {
            ArResiduals(b, e);
            return;
        }
        fitted.assign(rows.size(), NA);
        // A row where the formula fails is missing, and so the likelihood.
        if (!EvaluateFormulaAtRows(*formula, rows, fitted.data()) && ErrorPending() && IsEvaluationFailure(ErrorCode()))
            ClearError();
        for (size_t r = 0; r < rows.size(); ++r)
            e[r] = IsMissing(fitted[r]) || IsMissing(dependent[r]) ? NA : dependent[r] - fitted[r];
    }
    void ArResiduals(const double* b, double* e) {
        fitted.assign(lagRows.size(), NA);
        if (!EvaluateFormulaAtRows(*formula, lagRows, fitted.data()) && ErrorPending() && IsEvaluationFailure(ErrorCode()))
            ClearError();
        const size_t first = cells.size() - arLags.size();
        const size_t span = lagRows.size() - rows.size();
        for (size_t r = 0; r < rows.size(); ++r) {
            const size_t at = r + span;
            double u = lagDependent[at] - fitted[at];
            for (size_t s = 0; s < arLags.size(); ++s) {
                const size_t lagged = at - static_cast<size_t>(arLags[s]);
                u -= b[first + s] * (lagDependent[lagged] - fitted[lagged]);
            }
            e[r] = IsMissing(u) ? NA : u;
        }
    }
};

// Nonlinear least squares of a formula mean equation for its starting
// values: Marquardt steps on central differences of the formula.
namespace {

class FormulaStartModel : public OptimizerClient {
public:
    explicit FormulaStartModel(FormulaMean& mean) : mean_(mean) {
        e_.assign(mean.rows.size(), 0.0);
        columns_.assign(mean.cells.size(), std::vector<double>(mean.rows.size(), 0.0));
    }
    std::vector<double*> Parameters() override { return mean_.cells; }
    void ReportMessage(const std::string& text) override { messages.push_back(text); }
    double Objective(double* value) {
        std::vector<double> b;
        for (double* cell : mean_.cells) b.push_back(*cell);
        mean_.Residuals(b.data(), e_.data());
        double ssr = 0.0;
        for (double v : e_) ssr += v * v;
        *value = std::isfinite(ssr) ? -ssr : NA;
        return ssr;
    }
    void Fill(BorderedMatrix& m) {
        double unused = 0.0;
        Objective(&unused);
        const size_t k = columns_.size(), n = e_.size();
        if (!mean_.arLags.empty()) {
            // The columns of the AR-filtered residuals by central
            // differences: -(e(b + h) - e(b - h)) / 2h.
            std::vector<double> b, up(n), down(n);
            for (double* cell : mean_.cells) b.push_back(*cell);
            for (size_t j = 0; j < k; ++j) {
                const double saved = b[j], h = std::max(std::fabs(saved) * 1e-5, 1e-9);
                b[j] = saved + h;
                mean_.Residuals(b.data(), up.data());
                b[j] = saved - h;
                mean_.Residuals(b.data(), down.data());
                b[j] = saved;
                for (size_t r = 0; r < n; ++r) {
                    columns_[j][r] = -(up[r] - down[r]) / (2 * h);
                    if (IsMissing(columns_[j][r])) failed = true;
                }
            }
            mean_.Residuals(b.data(), e_.data());
            if (failed) return;
        }
        for (size_t j = 0; j < k && mean_.arLags.empty(); ++j) {
            double& c = *mean_.cells[j];
            const double h = std::max(std::fabs(c) * 1e-5, 1e-9);
            if (!NumericDerivativeColumn(*mean_.formula, c, mean_.rows, h, true, columns_[j].data())) {
                if (ErrorPending() && IsEvaluationFailure(ErrorCode())) ClearError();
                failed = true;
                return;
            }
        }
        failed = false;
        auto dot = [n](const std::vector<double>& a, const std::vector<double>& b) {
            double sum = 0.0;
            for (size_t r = 0; r < n; ++r) sum += a[r] * b[r];
            return sum;
        };
        m(0, 0) = dot(e_, e_);
        for (size_t i = 0; i < k; ++i) {
            m(static_cast<int>(i) + 1, 0) = dot(columns_[i], e_);
            for (size_t j = 0; j <= i; ++j) m(static_cast<int>(i) + 1, static_cast<int>(j) + 1) = dot(columns_[i], columns_[j]);
        }
    }
    std::vector<std::string> messages;
    bool failed = false;
    IterativeOptimizer* optimizer = nullptr;

private:
    FormulaMean& mean_;
    std::vector<double> e_;
    std::vector<std::vector<double>> columns_;
};

// The rows of a formula mean equation that the variance regressors leave
// (they must be present too), kept in the formula's own record.
void KeepFormulaRowsWithRegressors(ArchRun& run, FormulaMean& mean) {
    std::vector<int> rows;
    std::vector<double> dependent;
    for (size_t r = 0; r < mean.rows.size(); ++r) {
        const int t = mean.rows[r];
        bool present = true;
        for (const auto& column : run.varianceColumns) present = present && !IsMissing(column[static_cast<size_t>(t)]);
        if (!present) continue;
        rows.push_back(t);
        dependent.push_back(mean.dependent[r]);
    }
    mean.rows = rows;
    mean.dependent = std::move(dependent);
    run.rows = std::move(rows);
}

// A formula mean with AR terms keeps the rows whose every AR lag has the
// dependent variable and the formula (at the current coefficients), and
// reads those from the largest lag before its first row on. cells gain the
// AR coefficients' cells.
bool KeepFormulaRowsWithArLags(RPNequation& dependentFormula, const std::vector<int>& lags,
                               const std::vector<double*>& arCells, ArchRun& run, FormulaMean& mean) {
    if (lags.empty()) return true;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int count = page ? page->ObservationCount() : 0;
    std::vector<int> every(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) every[static_cast<size_t>(t)] = t;
    std::vector<double> y(static_cast<size_t>(count), NA), f(static_cast<size_t>(count), NA);
    EvaluateFormulaAtRows(dependentFormula, every, y.data());
    EvaluateFormulaAtRows(*mean.formula, every, f.data());
    if (ErrorPending()) {
        if (!IsEvaluationFailure(ErrorCode())) return false;
        ClearError();
    }
    std::vector<int> rows;
    std::vector<double> dependent;
    for (size_t r = 0; r < mean.rows.size(); ++r) {
        bool lagged = true;
        for (int lag : lags) {
            const int t = mean.rows[r] - lag;
            lagged = lagged && t >= 0 && !IsMissing(y[static_cast<size_t>(t)]) && !IsMissing(f[static_cast<size_t>(t)]);
        }
        if (!lagged) continue;
        rows.push_back(mean.rows[r]);
        dependent.push_back(mean.dependent[r]);
    }
    mean.rows = rows;
    mean.dependent = std::move(dependent);
    run.rows = std::move(rows);
    mean.arLags = lags;
    mean.cells.insert(mean.cells.end(), arCells.begin(), arCells.end());
    mean.lagRows.clear();
    mean.lagDependent.clear();
    if (mean.rows.empty()) return true;
    const int largest = *std::max_element(lags.begin(), lags.end());
    for (int t = mean.rows.front() - largest; t <= mean.rows.back(); ++t) {
        mean.lagRows.push_back(t);
        mean.lagDependent.push_back(y[static_cast<size_t>(t)]);
    }
    return true;
}

// The first variance coefficient's number after a formula's coefficients:
// one above the largest number in brackets among their names.
int FirstVarianceNumber(const std::vector<std::string>& names) {
    int largest = 0;
    for (const std::string& name : names) {
        const size_t open = name.find('(');
        if (open == std::string::npos) continue;
        largest = std::max(largest, std::atoi(name.c_str() + open + 1));
    }
    return largest + 1;
}

// With ARMA terms a row needs the mean data at every AR lag of it as well:
// the rows start the largest AR lag after the first one with data.
void KeepRowsWithArLags(ArchRun& run) {
    if (!run.arma || run.arma->ArSlots() == 0) return;
    std::vector<char> present(run.columns.empty() ? 0 : run.columns[0].size(), 1);
    for (const auto& column : run.columns)
        for (size_t t = 0; t < column.size(); ++t)
            if (IsMissing(column[t])) present[t] = 0;
    std::vector<int> kept;
    for (int t : run.rows) {
        bool lagged = true;
        for (int slot = 0; slot < run.arma->ArSlots() && lagged; ++slot) {
            const int from = t - run.arma->Lag(slot);
            lagged = from >= 0 && present[static_cast<size_t>(from)];
        }
        if (lagged) kept.push_back(t);
    }
    run.rows = std::move(kept);
}

// The MA note of an estimation: the observations the backcast pre-sample
// innovations stand for, or OFF (with the reason when the roots were too
// large).
std::string MaBackcastNote(const ARMAstruct& arma, workfile& page, int first) {
    std::string note = "MA Backcast: ";
    const int q = arma.LargestMaLag();
    if (arma.BackcastInEffect()) {
        note += first - q >= 0 ? page.FormatObsLabel(first - q) : std::to_string(first - q + 1);
        if (q > 1) note += " " + (first - 1 >= 0 ? page.FormatObsLabel(first - 1) : std::to_string(first));
    } else {
        note += "OFF";
        if (arma.RootsTooLarge()) note += " (Roots of MA process too large)";
    }
    return note;
}

// The variance regressors of the equation's variance specification (its
// words but C), each series or expression evaluated over the page; their
// number goes into the specification. False with the error pending.
bool ReadVarianceRegressors(const Equation& equation, ArchRun& run) {
    run.varianceColumns.clear();
    run.varianceNames.clear();
    run.variancePointers.clear();
    run.spec.m = 0;
    run.spec.mp = 0;
    int permanent = -1;
    if (!equation.varianceSpecification) return true;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int count = page ? page->ObservationCount() : 0;
    // An "@" standing alone ends the component model's permanent
    // regressors; the other models read up to it.
    const std::string& text = *equation.varianceSpecification;
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const bool marker = text[i] == '@' && (i == 0 || text[i - 1] == ' ') && (i + 1 == text.size() || text[i + 1] == ' ');
        if (marker) parts.emplace_back();
        else parts.back() += text[i];
    }
    if (parts.size() > 1 && run.spec.model == 2) parts.resize(2);
    else parts.resize(1);
    for (size_t part = 0; part < parts.size(); ++part) {
        if (part == 1) permanent = static_cast<int>(run.varianceNames.size());
        command words(parts[part].c_str());
        words.ResetCursor();
        while (!words.AtEnd()) {
            const std::string word = UpperAscii(vstring(words.NextWord()).c_str());
            if (word.empty()) break;
            if (word == "C") continue;
            RPNequation formula;
            formula.Compile(word.c_str(), 0);
            if (ErrorPending() || !formula.PrepareEvaluation(true)) return false;
            formula.SelectEvaluator(true);
            std::vector<double> column(static_cast<size_t>(count), NA);
            for (int t = 0; t < count; ++t) {
                column[static_cast<size_t>(t)] = formula.Evaluate(t);
                if (ErrorPending()) {
                    ClearError();
                    column[static_cast<size_t>(t)] = NA;
                }
            }
            run.varianceColumns.push_back(std::move(column));
            run.varianceNames.push_back(word);
        }
    }
    const int read = static_cast<int>(run.varianceNames.size());
    // Without a marker every word of a component model is permanent.
    run.spec.mp = run.spec.model != 2 ? 0 : permanent < 0 ? read : permanent;
    run.spec.m = read - run.spec.mp;
    return true;
}

// The rows of the estimation sample where every column is present; false
// with the sample's error pending.
bool CollectCompleteRows(workfile* page, const char* sampleText, ArchRun& run) {
    const int count = page->ObservationCount();
    sample estimationSample(page, sampleText);
    if (ErrorPending()) return false;
    for (int t = 0; t < count; ++t) {
        if (!estimationSample.IsIncluded(t)) continue;
        bool present = true;
        for (const auto& column : run.columns) present = present && !IsMissing(column[static_cast<size_t>(t)]);
        for (const auto& column : run.varianceColumns) present = present && !IsMissing(column[static_cast<size_t>(t)]);
        if (present) run.rows.push_back(t);
    }
    return true;
}

// The rows of an estimated equation's ARCH model and the pointers to their
// first observation in each column; error 432 when the rows have a gap
// (the model needs a continuous sample).
bool PrepareEstimatedRun(workfile* page, const Equation& equation, ArchRun& run) {
    if (!ReadVarianceRegressors(equation, run)) return false;
    if (!CollectCompleteRows(page, equation.sampleText.c_str(), run)) return false;
    KeepRowsWithArLags(run);
    const int n = static_cast<int>(run.rows.size());
    if (n == 0 || run.rows.back() - run.rows.front() != n - 1) {
        SetError(kErrorArchNeedsContinuousSample);
        return false;
    }
    for (const auto& column : run.columns) run.pointers.push_back(column.data() + run.rows.front());
    for (const auto& column : run.varianceColumns) run.variancePointers.push_back(column.data() + run.rows.front());
    return true;
}

}  // namespace

void EqHandler::EstimateArch() {
    if (ErrorPending()) return;
    ArchRun run;
    if (!run.spec.Read(equation_.options)) return;
    if ((formula_ || formulaArma_) && run.spec.inMean) {
        SetError(kErrorArchInMeanNeedsList);
        return;
    }
    // A formula mean equation: its own rows, residuals and coefficients.
    FormulaMean formulaMean;
    LinearFitData formulaDesign;
    bool linearFormula = false;
    if (formula_) {
        if (!ArchFormulaRows(formulaMean.rows, formulaMean.dependent, formulaMean.cells, formulaDesign, linearFormula))
            return;
        formulaMean.formula = formula_.get();
        if (!ReadVarianceRegressors(equation_, run)) return;
        KeepFormulaRowsWithRegressors(run, formulaMean);
        if (!KeepFormulaRowsWithArLags(*dependentFormula_, formulaArLags_, FormulaArCells(), run, formulaMean)) return;
        // The AR filter makes the formula's least squares no linear one.
        if (!formulaArLags_.empty()) linearFormula = false;
        run.interceptIndex = linearFormula ? formulaDesign.interceptIndex : -1;
    } else {
        if (HasArmaTerms()) {
            run.arma = BuildArmaStruct();
            if (!run.arma) return;
        }
        if (!ReadVarianceRegressors(equation_, run) || !PageColumns(run.columns, run.interceptIndex)) return;
        if (!CollectCompleteRows(page_, equation_.sampleText.c_str(), run)) return;
        KeepRowsWithArLags(run);
    }
    const int n = static_cast<int>(run.rows.size());
    // The ARCH-in-mean coefficient comes first, before the regressors';
    // the ARMA coefficients follow the regressors'.
    const int formulaAr = formula_ ? static_cast<int>(formulaArLags_.size()) : 0;
    const int regressors = formula_ ? coefficientCount_ + formulaAr : static_cast<int>(run.columns.size()) - 1;
    const int offset = run.spec.inMean ? 1 : 0;
    const int armaCount = run.arma ? run.arma->TotalCoefficients() : 0;
    const int k = regressors + offset + armaCount;
    const int fine = equation_.fineMethod == kMethodArch ? kMethodArchNormal : equation_.fineMethod;
    const std::vector<double> varianceStart = ArchVarianceStartingValues(run.spec, fine, 1.0);
    const int total = k + static_cast<int>(varianceStart.size());
    if (n <= total) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    if (run.rows.back() - run.rows.front() != n - 1) {
        SetError(kErrorArchNeedsContinuousSample);
        return;
    }
    // Variance coefficients are numbered after the mean's: C(k + 1) on of a
    // list, one past the formula's largest number otherwise.
    std::vector<std::string> meanNames = formula_ ? CoefficientNames() : std::vector<std::string>{};
    if (formula_)
        for (const CoefficientSlot& slot : formulaArSlots_)
            meanNames.push_back(UpperAscii(slot.vector->GetNameChars()) + "(" + std::to_string(slot.element + 1) + ")");
    const int firstVariance = formula_ ? FirstVarianceNumber(meanNames) : k + 1;
    for (const auto& column : run.columns) run.pointers.push_back(column.data() + run.rows.front());
    for (const auto& column : run.varianceColumns) run.variancePointers.push_back(column.data() + run.rows.front());

    // The variance regressors with a constant must have full rank over the
    // estimation rows (the component model's permanent and transitory ones
    // each as a set).
    const int sets[2][2] = {{0, run.spec.mp}, {run.spec.mp, run.spec.mp + run.spec.m}};
    for (const auto& set : sets) {
        if (set[1] <= set[0]) continue;
        const int m = set[1] - set[0] + 1;
        std::vector<double> cross(static_cast<size_t>(m * m), 0.0);
        for (int r = 0; r < n; ++r)
            for (int a = 0; a < m; ++a) {
                const double xa = a == 0 ? 1.0 : run.variancePointers[static_cast<size_t>(set[0] + a - 1)][r];
                for (int c = 0; c <= a; ++c) {
                    const double xc = c == 0 ? 1.0 : run.variancePointers[static_cast<size_t>(set[0] + c - 1)][r];
                    cross[static_cast<size_t>(a * m + c)] += xa * xc;
                }
            }
        for (int a = 0; a < m; ++a)
            for (int c = 0; c < a; ++c) cross[static_cast<size_t>(c * m + a)] = cross[static_cast<size_t>(a * m + c)];
        if (InverseSymmetric(cross, m).empty()) {
            SetError(kErrorSingularVarianceRegressors);
            return;
        }
    }

    // Starting values: least squares for the mean, then the variance block.
    std::vector<double> b(static_cast<size_t>(total), 0.0);
    std::vector<std::string> startNotes;
    const bool current = equation_.options.Has("S") && equation_.options.Value("S").empty();
    if (current) {
        // The current values: C(1) on for a list; a formula's own cells,
        // then C from its first variance number on.
        auto* c = dynamic_cast<nvMatrix*>(page_->FindObject("C", 0, false));
        const int from = formula_ ? firstVariance - 1 : 0, first = formula_ ? k : 0;
        if (!c || c->GetRowCount() < from + total - first) {
            SetErrorWithChars(kErrorMissingValue, "", "in coefficient vector");
            return;
        }
        for (int j = 0; j < first; ++j) b[static_cast<size_t>(j)] = *formulaMean.cells[static_cast<size_t>(j)];
        for (int j = first; j < total; ++j) b[static_cast<size_t>(j)] = c->Data()[from + j - first];
    } else if (formula_) {
        // Least squares of the formula: from its columns when it is linear
        // (and the variance regressors left its rows), otherwise by
        // Marquardt steps from the current values.
        double sigma2 = 0.0;
        if (linearFormula && formulaDesign.design.rows == n) {
            LinearFit fit;
            if (!EstimateLinearFit(formulaDesign, fit)) return;
            for (int j = 0; j < k; ++j) b[static_cast<size_t>(j)] = fit.coefficients[j];
            for (int r = 0; r < n; ++r) sigma2 += fit.residuals[r] * fit.residuals[r];
        } else {
            for (int j = 0; j < k; ++j) {
                b[static_cast<size_t>(j)] = *formulaMean.cells[static_cast<size_t>(j)];
                if (IsMissing(b[static_cast<size_t>(j)])) {
                    SetErrorWithChars(kErrorMissingValue, "", "in coefficient vector");
                    return;
                }
            }
            FormulaStartModel start(formulaMean);
            EqOptionsTran startOptions;
            startOptions.ParseOptions(equation_.options, equation_.coarseMethod);
            if (ErrorPending()) return;
            IterativeOptimizer optimizer(
                start, [](OptimizerClient& c, double* value) { return static_cast<FormulaStartModel&>(c).Objective(value); },
                [](OptimizerClient& c, BorderedMatrix& m) {
                    auto& self = static_cast<FormulaStartModel&>(c);
                    self.Fill(m);
                    if (self.failed && self.optimizer) self.optimizer->SetDerivativeFailure();
                },
                startOptions.Iterations());
            start.optimizer = &optimizer;
            optimizer.MinimizeSSR(1.0, 0.001, 0.001, false);
            if (ErrorPending()) return;
            for (int j = 0; j < k; ++j) b[static_cast<size_t>(j)] = *formulaMean.cells[static_cast<size_t>(j)];
            std::vector<double> e(static_cast<size_t>(n));
            formulaMean.Residuals(b.data(), e.data());
            for (double v : e) sigma2 += v * v;
            startNotes = start.messages;
            if (!startNotes.empty()) startNotes.back() += " (for starting values)";
        }
        sigma2 /= n;
        const std::vector<double> start = ArchVarianceStartingValues(run.spec, fine, sigma2);
        std::copy(start.begin(), start.end(), b.begin() + k);
    } else {
        double sigma2 = 0.0;
        // The ARCH-in-mean coefficient starts at 0.01, the others from
        // least squares without its term.
        if (offset) b[0] = 0.01;
        if (regressors > 0) {
            LinearFitData start;
            if (!start.design.Allocate(n, regressors + 1, CrtMatrixAllocator)) return;
            for (int j = 0; j <= regressors; ++j)
                for (int r = 0; r < n; ++r) start.design(r, j) = run.pointers[static_cast<size_t>(j)][r];
            LinearFit fit;
            if (!EstimateLinearFit(start, fit)) return;
            for (int j = 0; j < regressors; ++j) b[static_cast<size_t>(j + offset)] = fit.coefficients[j];
            for (int r = 0; r < n; ++r) sigma2 += fit.residuals[r] * fit.residuals[r];
        } else {
            for (int r = 0; r < n; ++r) sigma2 += run.pointers[0][r] * run.pointers[0][r];
        }
        sigma2 /= n;
        // ARMA terms start at 0.005, seasonal ones beside ordinary ones at
        // 0.01.
        for (int c = 0; c < armaCount; ++c)
            b[static_cast<size_t>(offset + regressors + c)] = run.arma->StartingValue(c) == 0.01 ? 0.01 : 0.005;
        const std::vector<double> start = ArchVarianceStartingValues(run.spec, fine, sigma2);
        std::copy(start.begin(), start.end(), b.begin() + k);
    }

    EqOptionsTran options;
    options.ParseOptions(equation_.options, equation_.coarseMethod);
    if (ErrorPending()) return;
    IterationSettings settings = options.Iterations();
    settings.tolerance *= 0.8333333333333334;
    ArchModel model(run.spec, ErrorKindOf(fine), run.pointers, n, b, regressors, !options.fast, run.variancePointers,
                    run.arma.get());
    if (formula_) model.SetFormulaResiduals([&formulaMean](const double* mean, double* e) { formulaMean.Residuals(mean, e); });
    IterativeOptimizer optimizer(
        model, [](OptimizerClient& c, double* value) { return static_cast<ArchModel&>(c).Objective(value); },
        [](OptimizerClient& c, BorderedMatrix& m) { static_cast<ArchModel&>(c).Fill(m); }, settings);
    model.optimizer = &optimizer;
    model.SetTransformed(true);
    if (options.bhhh) optimizer.RunLineSearch(0.2);
    else optimizer.RunMarquardt(1.0, 0.001);
    model.SetTransformed(false);
    if (ErrorPending()) return;
    model.optimizer = nullptr;

    // Results at the estimates.
    std::vector<double> contributions(static_cast<size_t>(n));
    const double logL = model.Evaluate(true, contributions);
    LinearFit fit;
    fit.coefficients.Allocate(total);
    for (int j = 0; j < total; ++j) fit.coefficients[j] = b[static_cast<size_t>(j)];
    fit.residuals.Allocate(n);
    for (int r = 0; r < n; ++r) fit.residuals[r] = model.MeanResiduals()[static_cast<size_t>(r)];
    fit.covariance.Allocate(total);
    std::vector<double> opg = optimizer.Covariance();
    if (run.spec.model == 4 && run.spec.a > 0) {
        // The optimiser's covariance is of tan(pi/2 gamma): the outer
        // product of the scores is formed again in the natural form.
        opg = OuterProductCovariance(model);
        if (ErrorPending() && IsEvaluationFailure(ErrorCode())) ClearError();
        model.Evaluate(true, contributions);
    }
    for (int i = 0; i < total; ++i)
        for (int j = 0; j <= i; ++j)
            fit.covariance(i, j) = static_cast<int>(opg.size()) == total * total ? opg[static_cast<size_t>(i * total + j)] : NA;
    fit.notes = startNotes;
    fit.notes.insert(fit.notes.end(), model.messages.begin(), model.messages.end());
    if (equation_.options.Has("H")) {
        // A refused or failed robust covariance is said in the notes, where
        // the standard errors it would have replaced are shown.
        if (fine != kMethodArchNormal) {
            fit.notes.push_back("Robust standard errors are not available for non-normal distributions");
        } else {
            const std::vector<double> robust = BollerslevWooldridge(model);
            if (ErrorPending() && ErrorCode() != kErrorUserBreak) ClearError();
            if (ErrorPending()) return;
            if (robust.empty()) {
                fit.notes.push_back("Unable to compute robust standard errors");
            } else {
                for (int i = 0; i < total; ++i)
                    for (int j = 0; j <= i; ++j) fit.covariance(i, j) = robust[static_cast<size_t>(i * total + j)];
                fit.notes.push_back("Bollerslev-Wooldridge robust standard errors & covariance");
            }
            model.Evaluate(true, contributions);
        }
    }
    if (run.arma && run.arma->MaCoefficients() > 0) fit.notes.push_back(MaBackcastNote(*run.arma, *page_, run.rows.front()));
    fit.notes.push_back(run.spec.lambda == 1 ? std::string("Presample variance: unconditional")
                                             : "Presample variance: backcast (parameter = " + FormatG12(run.spec.lambda) + ")");

    // The variance equation, its coefficients numbered after the mean's.
    ArchVarianceTexts texts = WriteArchVarianceTexts(run.spec, firstVariance, run.varianceNames,
                                                     model.EstimatedParameter(), fine, model.Sigma2());
    if (formula_) fit.notes.push_back(UpperAscii(equation_.specification));
    if (run.spec.model == 2) fit.notes.push_back(texts.permanent);
    fit.notes.push_back(texts.variance);
    const std::string trailing = texts.labels;
    const bool restricted = run.spec.Restricted();

    // Statistics: the regression set of the mean residuals with the
    // likelihood's own log likelihood and criteria.
    std::vector<double> y(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) y[static_cast<size_t>(r)] = formula_ ? formulaMean.dependent[static_cast<size_t>(r)] : run.pointers[0][r];
    RegressionStatsInput input;
    input.dependent = y.data();
    input.residuals = fit.residuals.data;
    input.rows = n;
    input.coefficientCount = total;
    input.interceptIndex = run.interceptIndex;
    input.method = kMethodLS;
    input.secondStageSSR = NA;
    ComputeRegressionStats(fit.statistics, input);
    fit.statistics.SetStat(logL, 8);
    fit.statistics.SetStat(-2 * logL / n + 2.0 * total / n, 5);
    fit.statistics.SetStat(-2 * logL / n + total * std::log(static_cast<double>(n)) / n, 7);
    fit.statistics.SetStat(-2 * logL / n + 2.0 * total * std::log(std::log(static_cast<double>(n))) / n, 9);
    fit.statistics.RemoveStat(10);
    fit.statistics.RemoveStat(12);

    std::string coefficients;
    for (const std::string& name : meanNames) coefficients += name + " ";
    for (int i = formula_ ? firstVariance : 1; i < firstVariance + total - static_cast<int>(meanNames.size()) - (formula_ ? 0 : k); ++i)
        coefficients += "C(" + std::to_string(i) + ") ";
    equation_.coefficientListText = std::make_unique<std::string>(coefficients);
    equation_.trailingLabelText = std::make_unique<std::string>(trailing);
    const int listCount = coefficientCount_;
    coefficientCount_ = total;
    FinishResults(fit, run.rows);
    coefficientCount_ = listCount;
    if (ErrorPending() || !equation_.estimates) return;
    if (run.arma) {
        for (int c = 0; c < armaCount; ++c)
            run.arma->coefficients[static_cast<size_t>(c)] = b[static_cast<size_t>(offset + regressors + c)];
        ArmaRootsTable roots;
        if (ComputeArmaRoots(*run.arma, false, roots))
            for (int row = 0; row < 4; ++row) equation_.estimates->rootRows[row] = roots.rows[row];
    }
    if (formulaAr > 0) StoreFormulaArRoots(coefficientCount_);
    if (!restricted) return;

    // The implied coefficient shown with the results: IGARCH's beta_p with
    // the standard error of 1 - S, the variance target's constant.
    const std::vector<int> summed = ArchRestrictedPositions(run.spec);
    const double implied = 1 - ArchRestrictedSum(run.spec, b.data() + k);
    CoefElem element;
    if (run.spec.integrated) {
        double variance = 0.0;
        for (int a : summed)
            for (int c : summed) variance += fit.covariance(std::max(k + a, k + c), std::min(k + a, k + c));
        element = CoefElem{"IGARCH", implied, IsMissing(variance) || variance < 0 ? NA : std::sqrt(variance)};
    } else {
        element = CoefElem{"VAR_TARGET_C", implied * model.Sigma2(), NA};
    }
    equation_.estimates->coefficientElements.push_back(element);
}

bool EqHandler::PrepareArchEstimatedRun(ArchRun& run, FormulaMean& formulaMean) {
    if (!run.spec.Read(equation_.options)) return false;
    if (!formula_) {
        if (!PageColumns(run.columns, run.interceptIndex)) return false;
        if (HasArmaTerms() && !(run.arma = BuildArmaStruct())) return false;
        return PrepareEstimatedRun(page_, equation_, run);
    }
    LinearFitData design;
    bool linear = false;
    if (!ArchFormulaRows(formulaMean.rows, formulaMean.dependent, formulaMean.cells, design, linear)) return false;
    formulaMean.formula = formula_.get();
    if (!ReadVarianceRegressors(equation_, run)) return false;
    KeepFormulaRowsWithRegressors(run, formulaMean);
    if (!KeepFormulaRowsWithArLags(*dependentFormula_, formulaArLags_, FormulaArCells(), run, formulaMean)) return false;
    const int n = static_cast<int>(run.rows.size());
    if (n == 0 || run.rows.back() - run.rows.front() != n - 1) {
        SetError(kErrorArchNeedsContinuousSample);
        return false;
    }
    for (const auto& column : run.varianceColumns) run.variancePointers.push_back(column.data() + run.rows.front());
    return true;
}

bool EqHandler::ArchFormulaRows(std::vector<int>& rows, std::vector<double>& dependent, std::vector<double*>& cells,
                                LinearFitData& linear, bool& isLinear) {
    if (ErrorPending()) return false;
    if (!formula_ || !page_) {
        SetError(kErrorInternal);
        return false;
    }
    cells.clear();
    for (const CoefficientSlot& slot : formulaCoefficients_) {
        auto* vector = dynamic_cast<nvMatrix*>(slot.vector);
        if (!vector) {
            SetError(kErrorInternal);
            return false;
        }
        cells.push_back(vector->Data() + slot.element);
    }
    sample estimationSample(page_, sampleText_.c_str());
    if (ErrorPending()) return false;
    nonlinear_.reset();
    isLinear = PrepareFormulaData(linear, rows, estimationSample);
    if (ErrorPending()) return false;
    dependent.assign(rows.size(), NA);
    if (isLinear) {
        const DesignColumns z = linear.Design();
        for (size_t r = 0; r < rows.size(); ++r)
            dependent[r] = z(static_cast<int>(r), 0) + (linear.offset.empty() ? 0.0 : linear.offset[r]);
    } else if (nonlinear_) {
        dependent = nonlinear_->dependent;
    } else {
        SetError(kErrorInternal);
        return false;
    }
    return true;
}

bool EqHandler::ComputeArchVariance(std::vector<double>& variance) {
    return ComputeArchSeries(&variance, nullptr, nullptr);
}

bool EqHandler::HasArchInMean() const { return ArchInMeanTerm() != nullptr; }

const char* EqHandler::ArchInMeanTerm() const {
    // Options that do not read are the estimation's to report.
    if (ErrorPending()) return nullptr;
    ArchSpec spec;
    if (!spec.Read(equation_.options)) {
        ClearError();
        return nullptr;
    }
    switch (spec.inMean) {
        case 1: return "@SQRT(GARCH)";
        case 2: return "GARCH";
        case 3: return "LOG(GARCH)";
        default: return nullptr;
    }
}

bool EqHandler::ComputeArchSeries(std::vector<double>* variance, std::vector<double>* residuals,
                                  std::vector<double>* permanent) {
    if (ErrorPending()) return false;
    if (!equation_.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    ArchRun run;
    FormulaMean formulaMean;
    if (!PrepareArchEstimatedRun(run, formulaMean)) return false;
    const int n = static_cast<int>(run.rows.size());
    const int k = formula_ ? coefficientCount_ + static_cast<int>(formulaArLags_.size())
                           : static_cast<int>(run.columns.size()) - 1;
    std::vector<double> b = equation_.estimates->coefficients;
    const int fine = equation_.fineMethod == kMethodArch ? kMethodArchNormal : equation_.fineMethod;
    ArchModel model(run.spec, ErrorKindOf(fine), run.pointers, n, b, k, true, run.variancePointers, run.arma.get());
    if (formula_) model.SetFormulaResiduals([&formulaMean](const double* mean, double* e) { formulaMean.Residuals(mean, e); });
    std::vector<double> contributions(static_cast<size_t>(n));
    model.Evaluate(true, contributions);
    const size_t count = static_cast<size_t>(page_->ObservationCount());
    const struct {
        std::vector<double>* out;
        const std::vector<double>& values;
    } outputs[] = {{variance, model.Variances()}, {residuals, model.MeanResiduals()}, {permanent, model.PermanentComponent()}};
    for (const auto& output : outputs) {
        if (!output.out) continue;
        output.out->assign(count, NA);
        for (int r = 0; r < n; ++r)
            (*output.out)[static_cast<size_t>(run.rows[static_cast<size_t>(r)])] = output.values[static_cast<size_t>(r)];
    }
    return !ErrorPending();
}

bool EqHandler::ForecastArchVariance(int start, int last, bool dynamic, std::vector<double>& variance) {
    if (ErrorPending()) return false;
    if (!equation_.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    ArchRun run;
    FormulaMean formulaMean;
    if (!PrepareArchEstimatedRun(run, formulaMean)) return false;
    const int n = static_cast<int>(run.rows.size());
    const int regressors = formula_ ? coefficientCount_ + static_cast<int>(formulaArLags_.size()) : static_cast<int>(run.columns.size()) - 1;
    std::vector<double> b = equation_.estimates->coefficients;
    const int fine = equation_.fineMethod == kMethodArch ? kMethodArchNormal : equation_.fineMethod;
    const ArchErrorKind kind = ErrorKindOf(fine);
    ArchModel model(run.spec, kind, run.pointers, n, b, regressors, true, run.variancePointers, run.arma.get());
    if (formula_) model.SetFormulaResiduals([&formulaMean](const double* mean, double* e) { formulaMean.Residuals(mean, e); });
    std::vector<double> contributions(static_cast<size_t>(n));
    model.Evaluate(true, contributions);
    if (ErrorPending()) return false;
    const int k = model.MeanCount();
    const int offset = run.spec.inMean ? 1 : 0;
    const double presample = model.Presample();
    const int count = page_->ObservationCount();
    // The mean equation's residuals wherever its data are present (the
    // ARCH-in-mean term enters once the variance it reads is known); a
    // formula's at its estimation rows.
    std::vector<double> e(static_cast<size_t>(count), NA);
    if (formula_)
        for (int r = 0; r < n; ++r) e[static_cast<size_t>(run.rows[static_cast<size_t>(r)])] = model.Innovations()[static_cast<size_t>(r)];
    for (int t = 0; t < count && !formula_; ++t) {
        double v = run.columns[0][static_cast<size_t>(t)];
        for (int j = 0; j < regressors && !IsMissing(v); ++j) {
            const double x = run.columns[static_cast<size_t>(j + 1)][static_cast<size_t>(t)];
            v = IsMissing(x) ? NA : v - b[static_cast<size_t>(j + offset)] * x;
        }
        e[static_cast<size_t>(t)] = v;
    }
    if (run.arma) {
        // With ARMA terms: the estimation's innovations on its rows, and
        // after them the filters carried on over the data (NA before).
        const std::vector<double> u = e;
        const ARMAstruct& arma = *run.arma;
        std::fill(e.begin(), e.end(), NA);
        for (int r = 0; r < n; ++r) e[static_cast<size_t>(run.rows[static_cast<size_t>(r)])] = model.Innovations()[static_cast<size_t>(r)];
        for (int t = run.rows.back() + 1; t < count; ++t) {
            double v = u[static_cast<size_t>(t)];
            for (int slot = 0; slot < arma.ArSlots() && !IsMissing(v); ++slot) v -= arma.Value(slot) * u[static_cast<size_t>(t - arma.Lag(slot))];
            for (int slot = arma.ArSlots(); slot < arma.ArSlots() + arma.MaSlots() && !IsMissing(v); ++slot) {
                const int from = t - arma.Lag(slot);
                v -= arma.Value(slot) * (from >= run.rows.front() ? e[static_cast<size_t>(from)] : 0.0);
            }
            e[static_cast<size_t>(t)] = v;
        }
    }
    // The recursion from the estimation's first row: a residual that a
    // dynamic forecast has not seen yet (from its start on) enters by its
    // expectation, e^2 by the variance, e^2 for e < 0 by half of it (the
    // densities are symmetric), |z| by its absolute moment and z by 0.
    const int first = run.rows.front();
    const int end = std::max(last, run.rows.back());
    std::vector<double> whole;
    if (run.spec.Restricted()) ExpandRestrictedBlock(run.spec, b.data() + k, model.Sigma2(), whole);
    const double* block = run.spec.Restricted() ? whole.data() : b.data() + k;
    const ArchSpec& spec = run.spec;
    const double parameter = model.Parameter();
    const double absoluteMoment = ArchAbsoluteMoment(kind, parameter);
    const double delta = model.Power();
    const double halfMoment = spec.model == 4 ? ArchHalfPowerMoment(kind, parameter, delta) : NA;
    variance.assign(static_cast<size_t>(count), NA);
    std::vector<double> permanent(static_cast<size_t>(count), NA);
    auto h = [&](int s) { return s < first ? presample : variance[static_cast<size_t>(s)]; };
    auto qAt = [&](int s) { return s < first ? presample : permanent[static_cast<size_t>(s)]; };
    auto seen = [&](int s) { return !dynamic || s < start; };
    auto regressor = [&](int l, int t) { return run.varianceColumns[static_cast<size_t>(l)][static_cast<size_t>(t)]; };
    ArchInMean inMean;
    inMean.kind = spec.inMean;
    std::vector<double> meanTerms(static_cast<size_t>(count), NA), filteredTerms(static_cast<size_t>(count), 0.0);
    for (int t = first; t <= end && t < count; ++t) {
        double v = NA;
        if (spec.model == 1) {
            double logH = block[0];
            const double* alpha = block + 1;
            const double* gamma = alpha + spec.q;
            const double* beta = gamma + spec.a;
            for (int i = 1; i <= std::max(spec.q, spec.a) && !IsMissing(logH); ++i) {
                const int from = t - i;
                double z = 0, absolute = absoluteMoment;
                if (from >= first && seen(from)) {
                    z = e[static_cast<size_t>(from)] / std::sqrt(h(from));
                    absolute = std::fabs(z);
                }
                if (i <= spec.q) logH += alpha[i - 1] * absolute;
                if (i <= spec.a) logH += gamma[i - 1] * z;
            }
            for (int j = 1; j <= spec.p && !IsMissing(logH); ++j) logH += beta[j - 1] * std::log(h(t - j));
            for (int l = 0; l < spec.m; ++l) logH += beta[spec.p + l] * regressor(l, t);
            v = IsMissing(logH) ? NA : std::exp(logH);
        } else if (spec.model == 2) {
            // In expectation e^2 - h is 0 and e^2 - q is h - q.
            const int alphaAt = spec.ComponentAlpha();
            const double gamma = spec.r > 0 ? block[alphaAt + 1] : 0.0;
            const double beta = block[alphaAt + 1 + (spec.r > 0 ? 1 : 0)];
            const double* theta = block + alphaAt + 2 + (spec.r > 0 ? 1 : 0);
            const int from = t - 1;
            double q = block[0] + block[1] * (qAt(from) - block[0]);
            double transitory = 0.0;
            if (from >= first) {
                const bool actual = seen(from);
                const double residual = e[static_cast<size_t>(from)];
                const double square = actual ? residual * residual : h(from);
                q += block[2] * (square - h(from));
                const double threshold = actual ? (residual < 0 ? gamma : IsMissing(residual) ? NA : 0.0) : 0.5 * gamma;
                transitory = (block[alphaAt] + threshold) * (square - qAt(from)) + beta * (h(from) - qAt(from));
            }
            for (int l = 0; l < spec.mp; ++l) q += block[3 + l] * regressor(l, t);
            permanent[static_cast<size_t>(t)] = q;
            v = q + transitory;
            for (int l = 0; l < spec.m; ++l) v += theta[l] * regressor(spec.mp + l, t);
        } else if (spec.model == 4) {
            const double half = delta / 2;
            const double presamplePower = std::pow(presample, half);
            v = block[0];
            int at = 1;
            for (int i = 1; i <= spec.q; ++i) {
                const int from = t - i;
                const double alpha = block[at++];
                const double gamma = i <= spec.a ? block[at++] : 0.0;
                const double mirrored = i <= spec.a ? std::pow(1 + gamma, delta) + std::pow(1 - gamma, delta) : 2.0;
                if (from < first) {
                    v += alpha * halfMoment * mirrored * presamplePower;
                } else if (seen(from)) {
                    const double residual = e[static_cast<size_t>(from)];
                    v += alpha * std::pow(std::fabs(residual) - gamma * residual, delta);
                } else {
                    v += alpha * halfMoment * mirrored * std::pow(h(from), half);
                }
            }
            const double* beta = block + 1 + spec.q + spec.a;
            for (int j = 1; j <= spec.p; ++j) v += beta[j - 1] * std::pow(h(t - j), half);
            for (int l = 0; l < spec.m; ++l) v += beta[spec.p + l] * regressor(l, t);
            v = IsMissing(v) || !(v > 0) ? NA : std::pow(v, 1 / half);
        } else {
            const bool nonlinear = spec.model == 8;
            const int paired = spec.PairedOrder();
            v = block[0];
            int at = 1;
            for (int i = 1; i <= std::max(spec.q, paired); ++i) {
                const int from = t - i;
                const bool actual = from >= first && seen(from);
                const double residual = actual ? e[static_cast<size_t>(from)] : NA;
                if (nonlinear && i <= paired) {
                    // alpha (e - kappa sqrt(h))^2, in expectation alpha (1 +
                    // kappa^2) h; before the sample as the likelihood has it.
                    const double alpha = block[at], kappa = block[at + 1];
                    at += 2;
                    if (from < first) v += alpha * presample;
                    else if (actual) {
                        const double shifted = residual - kappa * std::sqrt(h(from));
                        v += alpha * shifted * shifted;
                    } else {
                        v += alpha * (1 + kappa * kappa) * h(from);
                    }
                    continue;
                }
                if (i <= spec.q) {
                    const double square = from < first ? presample : actual ? residual * residual : h(from);
                    v += block[at++] * square;
                }
                if (i <= paired) {
                    const double negative =
                        from < first ? 0.0 : actual ? (residual < 0 ? residual * residual : IsMissing(residual) ? NA : 0.0)
                                                    : 0.5 * h(from);
                    v += block[at++] * negative;
                }
            }
            const double* beta = block + 1 + spec.q + paired;
            for (int j = 1; j <= spec.p; ++j) v += beta[j - 1] * h(t - j);
            for (int l = 0; l < spec.m; ++l) v += beta[spec.p + l] * regressor(l, t);
        }
        variance[static_cast<size_t>(t)] = IsMissing(v) || !(v > 0) ? NA : v;
        if (spec.inMean && !IsMissing(e[static_cast<size_t>(t)])) {
            const double floor = 1e-10 * model.Sigma2();
            const double term = inMean.Term(variance[static_cast<size_t>(t)], floor);
            // With ARMA terms the term passes their filters, as in the
            // likelihood: its AR lags before the first row at the
            // presample variance, its MA lags there 0.
            double g = term;
            if (run.arma) {
                const ARMAstruct& arma = *run.arma;
                for (int slot = 0; slot < arma.ArSlots(); ++slot) {
                    const int from = t - arma.Lag(slot);
                    g -= arma.Value(slot) * (from >= first ? meanTerms[static_cast<size_t>(from)] : inMean.Term(presample, floor));
                }
                for (int slot = arma.ArSlots(); slot < arma.ArSlots() + arma.MaSlots(); ++slot) {
                    const int from = t - arma.Lag(slot);
                    if (from >= first) g -= arma.Value(slot) * filteredTerms[static_cast<size_t>(from)];
                }
            }
            meanTerms[static_cast<size_t>(t)] = term;
            filteredTerms[static_cast<size_t>(t)] = g;
            e[static_cast<size_t>(t)] = IsMissing(variance[static_cast<size_t>(t)]) ? NA : e[static_cast<size_t>(t)] - b[0] * g;
        }
    }
    return !ErrorPending();
}

bool EqHandler::ArchScoreColumns(std::vector<std::vector<double>>& columns) {
    if (ErrorPending()) return false;
    if (!equation_.estimated || !equation_.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    ArchRun run;
    FormulaMean formulaMean;
    if (!PrepareArchEstimatedRun(run, formulaMean)) return false;
    const int n = static_cast<int>(run.rows.size());
    const int k = formula_ ? coefficientCount_ + static_cast<int>(formulaArLags_.size())
                           : static_cast<int>(run.columns.size()) - 1;
    std::vector<double> b = equation_.estimates->coefficients;
    const int fine = equation_.fineMethod == kMethodArch ? kMethodArchNormal : equation_.fineMethod;
    EqOptionsTran options;
    options.ParseOptions(equation_.options, equation_.coarseMethod);
    ArchModel model(run.spec, ErrorKindOf(fine), run.pointers, n, b, k, !options.fast, run.variancePointers,
                    run.arma.get());
    if (formula_) model.SetFormulaResiduals([&formulaMean](const double* mean, double* e) { formulaMean.Residuals(mean, e); });
    if (!model.Scores()) {
        if (!ErrorPending()) SetErrorWithChars(kErrorCannotComputeDerivative, "", "");
        return false;
    }
    const int count = page_->ObservationCount();
    columns.assign(b.size(), std::vector<double>(static_cast<size_t>(count), NA));
    for (size_t j = 0; j < b.size(); ++j)
        for (int r = 0; r < n; ++r)
            columns[j][static_cast<size_t>(run.rows[static_cast<size_t>(r)])] = model.ScoreRows()[j][static_cast<size_t>(r)];
    return !ErrorPending();
}
