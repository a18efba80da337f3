// The likelihood that an ARCH estimation maximises and that the views of an
// estimated ARCH equation evaluate again: the model over the estimation
// rows as the iterative optimiser's client, and the covariances formed from
// its scores at the estimates.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "estimation/equation/arch/arch_likelihood.h"
#include "estimation/equation/core/iterative_optimizer.h"

class ARMAstruct;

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
              const std::vector<const double*>& varianceColumns = {}, ARMAstruct* arma = nullptr);

    std::vector<double*> Parameters() override;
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
    std::vector<int> PowerAsymmetry() const;
    // While the optimiser runs, the PARCH asymmetry coefficients are held as
    // tan(pi/2 gamma), so the likelihood's gamma stays inside (-1, 1).
    void SetTransformed(bool transformed);

    // A formula mean equation: fills the n residuals y - f(b) from the mean
    // coefficients b (NA where the formula is missing).
    void SetFormulaResiduals(std::function<void(const double*, double*)> residuals) {
        formulaResiduals_ = std::move(residuals);
    }

    void Residuals();

    // The log likelihood at the current coefficients, the contributions
    // into out; -1e100 (failed set) for an invalid variance or parameter.
    double Evaluate(bool residuals, std::vector<double>& out);

    // Whether the residuals, variances and contributions held are those of
    // a full pass at the current coefficients.
    bool Evaluated() const { return evaluated_ && transformed_ == evaluatedTransformed_ && b_ == evaluatedAt_; }

    // The whole variance block at the current coefficients: the estimated
    // one, or under IGARCH and variance targeting the one they imply at the
    // current residual mean square; the PARCH asymmetry in natural form.
    const double* VarianceBlock();

    double Objective(double* value);

    // Steps of the numeric scores: |b| 1e-4 (at least 1e-10), after some
    // iterations from the optimiser's last step; the variance coefficients
    // held where the likelihood is smooth enough to difference.
    double StepOf(size_t j) const;

    // Central differences of the contributions in each coefficient, refined
    // by Richardson extrapolation (one-sided when fast); a step that fails
    // shrinks by 5/6 while it stays above 1e-5 of its first value.
    bool Scores();

    // The bordered outer product of the scores.
    void Fill(BorderedMatrix& m);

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
std::vector<double> InverseSymmetric(const std::vector<double>& a, int p);

// V = I^-1 S I^-1 with I = A A' + B B' from the derivatives of the
// residuals and variances (central differences refined by Richardson
// extrapolation) and S the outer product of the scores they give; empty
// on failure.
std::vector<double> BollerslevWooldridge(ArchModel& model);

// The inverse of the outer product of the scores at the current
// coefficients (tolerance 1e-11); empty when the scores fail or it is
// singular.
std::vector<double> OuterProductCovariance(ArchModel& model);
