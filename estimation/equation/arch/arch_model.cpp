// The likelihood of one ARCH model at its current coefficients, its
// scores (analytic where the GARCH engine covers the model, central
// differences otherwise) and their bordered outer product, and the
// outer-product and Bollerslev-Wooldridge covariances at the estimates.
#include "estimation/equation/arch/arch_model.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/arch/garch_likelihood_engine.h"
#include "estimation/equation/arma/arma_struct.h"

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

}  // namespace

ArchModel::ArchModel(const ArchSpec& spec, ArchErrorKind kind, const std::vector<const double*>& columns, int n,
                     std::vector<double>& b, int regressorCount, bool accurate,
                     const std::vector<const double*>& varianceColumns, ARMAstruct* arma)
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

std::vector<double*> ArchModel::Parameters() {
    std::vector<double*> p;
    for (double& v : b_) p.push_back(&v);
    return p;
}

std::vector<int> ArchModel::PowerAsymmetry() const {
    std::vector<int> at;
    for (int i = 1; spec_.model == 4 && i <= spec_.a; ++i) at.push_back(k_ + 1 + 2 * (i - 1) + 1);
    return at;
}

void ArchModel::SetTransformed(bool transformed) {
    if (transformed == transformed_) return;
    for (int at : PowerAsymmetry()) {
        double& g = b_[static_cast<size_t>(at)];
        g = transformed ? std::tan(M_PI / 2 * g) : std::atan(g) / (M_PI / 2);
    }
    transformed_ = transformed;
}

void ArchModel::Residuals() {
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

double ArchModel::Evaluate(bool residuals, std::vector<double>& out) {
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

const double* ArchModel::VarianceBlock() {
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

double ArchModel::Objective(double* value) {
    // The component model keeps its more persistent component first.
    OrderComponentCoefficients(spec_, b_.data() + k_);
    const double l = Evaluate(true, contributions_);
    *value = l;
    if (ErrorPending() && IsEvaluationFailure(ErrorCode())) ClearError();
    return l;
}

double ArchModel::StepOf(size_t j) const {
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

bool ArchModel::Scores() {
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

void ArchModel::Fill(BorderedMatrix& m) {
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
