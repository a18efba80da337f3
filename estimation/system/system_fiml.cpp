// Full-information maximum likelihood of a system under normal errors with
// the residual covariance concentrated out, maximised by the shared
// iterative optimiser on the outer product of numeric scores with the
// covariance parameters partialled out.
#include <cmath>
#include <limits>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/iterative_optimizer.h"
#include "estimation/system/system.h"
#include "estimation/system/system_dense.h"
#include "estimation/system/system_handler.h"
#include "expr/eval/rpn_equation.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "expr/symbolic/symbolic_codes.h"
#include "expr/symbolic/symbolic_matrix.h"

namespace {

constexpr double kLogTwoPi = 1.8378770664093454836;

inline size_t Index(int i, int j, int n) {
    return static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j);
}

double WorstValue() { return -std::numeric_limits<double>::max(); }

}  // namespace

// The optimiser's view of the FIML estimation: the coefficients in place,
// the notes into the system.
class FimlClient : public OptimizerClient {
public:
    explicit FimlClient(SysHandler& handler) : handler_(handler) {}
    std::vector<double*> Parameters() override { return handler_.coefValues_; }
    void ReportMessage(const std::string& text) override { handler_.ReportMessage(text); }

private:
    SysHandler& handler_;
};

bool SysHandler::PrepareFIML() {
    // The Jacobian of the equations with respect to their dependent
    // variables, from the specification's own parse.
    system_.ParseAndCheck(kSystemEquationFlags, nullptr);
    if (ErrorPending()) return false;
    RPNEquationList& list = system_.Equations();
    if (!list.EnsureEndogenousList()) return false;
    if (!list.SystemJacobian(false)) return false;
    return list.PrepareAll();
}

double SysHandler::SumLogJacobian(std::vector<double>* perPosition) {
    RPNEquationList& list = system_.Equations();
    const int m = list.Count();
    list.EvaluateJacobianCoefCells();
    if (ErrorPending()) return NA;
    std::vector<double> values;
    double sum = 0.0;
    if (perPosition) perPosition->assign(estimationRows_.size(), 0.0);
    // A Jacobian whose cells are all constants or functions of the
    // coefficients alone is the same at every observation: T log|det J|.
    const SymbolicMatrix* jacobian = list.Jacobian();
    bool constant = jacobian != nullptr;
    for (int cell = 0; constant && cell < jacobian->CellCount(); ++cell) {
        const int kind = jacobian->GetCellKind(cell);
        constant = kind == SymbolicMatrix::kKindConstant || kind == kPriorityConstant || kind == kPriorityCoefficients;
    }
    if (constant && !estimationRows_.empty()) {
        if (!list.JacobianValuesAt(estimationRows_.front(), values)) return NA;
        const double d = std::fabs(SystemDeterminant(values, m));
        if (IsNA(d) || !(d > 0)) return NA;
        const double term = std::log(d);
        if (perPosition) perPosition->assign(estimationRows_.size(), term);
        return term * static_cast<double>(estimationRows_.size());
    }
    for (size_t p = 0; p < estimationRows_.size(); ++p) {
        if (!list.JacobianValuesAt(estimationRows_[p], values)) return NA;
        const double d = std::fabs(SystemDeterminant(values, m));
        if (IsNA(d) || !(d > 0)) return NA;
        const double term = std::log(d);
        if (perPosition) (*perPosition)[p] = term;
        sum += term;
    }
    return sum;
}

// L = -(T M / 2)(1 + log 2 pi) - (T / 2) log det Sigma + sum_t log|det J_t|;
// the most negative finite double where Sigma is not positive definite or
// a Jacobian cannot be evaluated.
double SysHandler::FIMLLogLikelihood() {
    if (PumpMessages() != 0) return NA;
    if (!EvaluateResiduals()) {
        ClearError();
        return WorstValue();
    }
    ComputeResidualCovariance();
    const int m = static_cast<int>(equations_.size());
    const double t = static_cast<double>(estimationRows_.size());
    const double d = SystemDeterminant(residualCovariance_, m);
    const double jacobian = SumLogJacobian(nullptr);
    if (ErrorPending()) {
        ClearError();
        return WorstValue();
    }
    if (IsNA(d) || !(d > 0) || IsNA(jacobian)) return WorstValue();
    if (!SystemSymmetricInverse(residualCovariance_, m, &fimlSigmaInverse_)) return WorstValue();
    fimlLogDeterminant_ = std::log(d);
    return -(t * m / 2) * (1 + kLogTwoPi) - (t / 2) * fimlLogDeterminant_ + jacobian;
}

// l_t = -(M / 2) log 2 pi - (1 / 2) log det Sigma + log|det J_t| - (1 / 2)
// e_t' Sigma^-1 e_t at the current coefficients, Sigma that of the last
// objective evaluation.
bool SysHandler::FIMLContributions(std::vector<double>* contributions) {
    if (!EvaluateResiduals()) return false;
    std::vector<double> jacobian;
    if (IsNA(SumLogJacobian(&jacobian))) return false;
    const int m = static_cast<int>(equations_.size());
    const size_t t = estimationRows_.size();
    contributions->assign(t, 0.0);
    const double base = -(m / 2.0) * kLogTwoPi - 0.5 * fimlLogDeterminant_;
    for (size_t p = 0; p < t; ++p) {
        double quadratic = 0.0;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                quadratic += equations_[static_cast<size_t>(i)].residuals[p] * fimlSigmaInverse_[Index(i, j, m)] *
                             equations_[static_cast<size_t>(j)].residuals[p];
        (*contributions)[p] = base + jacobian[p] - 0.5 * quadratic;
    }
    return true;
}

// The bordered matrix of the optimiser: T at (0, 0), the gradient G in
// the border and the block SS - SV VV^-1 SV' of the numeric scores s_t
// (central differences, Richardson-combined unless fast) and the
// covariance scores v_t = sigma_ij - e_i e_j (halved on the diagonal).
void SysHandler::FIMLCrossProducts(BorderedMatrix& result) {
    const int k = static_cast<int>(coefValues_.size());
    const int m = static_cast<int>(equations_.size());
    const size_t t = estimationRows_.size();
    // Sigma at the current coefficients.
    FIMLLogLikelihood();
    std::vector<double> scores(static_cast<size_t>(k) * t, 0.0), plus, minus;
    for (int c = 0; c < k; ++c) {
        double& b = *coefValues_[static_cast<size_t>(c)];
        const double saved = b;
        const double h = std::max(std::fabs(1e-5 * b), 1e-7);
        b = saved + h;
        bool ok = FIMLContributions(&plus);
        b = saved - h;
        ok = ok && FIMLContributions(&minus);
        std::vector<double> first(t);
        for (size_t p = 0; ok && p < t; ++p) first[p] = (plus[p] - minus[p]) / (2 * h);
        if (ok && !fastDerivatives_) {
            b = saved + h / 2;
            ok = FIMLContributions(&plus);
            b = saved - h / 2;
            ok = ok && FIMLContributions(&minus);
            for (size_t p = 0; ok && p < t; ++p) first[p] = (4.0 / 3.0) * ((plus[p] - minus[p]) / h) - first[p] / 3.0;
        }
        b = saved;
        if (!ok) {
            ClearError();
            result.Fill(0.0);
            return;
        }
        for (size_t p = 0; p < t; ++p) scores[static_cast<size_t>(c) * t + p] = first[p];
    }
    EvaluateResiduals();
    const int v = m * (m + 1) / 2;
    std::vector<double> covarianceScores(static_cast<size_t>(v) * t, 0.0);
    for (size_t p = 0; p < t; ++p) {
        int cell = 0;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j, ++cell) {
                double value = residualCovariance_[Index(i, j, m)] -
                               equations_[static_cast<size_t>(i)].residuals[p] * equations_[static_cast<size_t>(j)].residuals[p];
                if (i == j) value /= 2;
                covarianceScores[static_cast<size_t>(cell) * t + p] = value;
            }
    }
    auto dot = [&](const std::vector<double>& a, int i, const std::vector<double>& b, int j) {
        double s = 0.0;
        for (size_t p = 0; p < t; ++p) s += a[static_cast<size_t>(i) * t + p] * b[static_cast<size_t>(j) * t + p];
        return s;
    };
    std::vector<double> vv(static_cast<size_t>(v) * v), sv(static_cast<size_t>(k) * v);
    for (int a = 0; a < v; ++a)
        for (int b = 0; b < v; ++b) vv[Index(a, b, v)] = dot(covarianceScores, a, covarianceScores, b);
    for (int c = 0; c < k; ++c)
        for (int a = 0; a < v; ++a) sv[Index(c, a, v)] = dot(scores, c, covarianceScores, a);
    std::vector<double> vvInverse;
    std::vector<double> factor = vv;
    SystemCholesky(factor, v, 1e-11, true, nullptr);
    vvInverse = SystemInverseFromFactor(factor, v);
    result.Resize(k + 1);
    result(0, 0) = static_cast<double>(t);
    for (int c = 0; c < k; ++c) {
        double g = 0.0;
        for (size_t p = 0; p < t; ++p) g += scores[static_cast<size_t>(c) * t + p];
        result(c + 1, 0) = g;
        for (int e = 0; e <= c; ++e) {
            double partial = 0.0;
            for (int a = 0; a < v; ++a)
                for (int b = 0; b < v; ++b) partial += sv[Index(c, a, v)] * vvInverse[Index(a, b, v)] * sv[Index(e, b, v)];
            result(c + 1, e + 1) = dot(scores, c, scores, e) - partial;
        }
    }
}

bool SysHandler::EstimateFIML() {
    if (!PrepareFIML()) return false;
    const int k = static_cast<int>(coefValues_.size());
    FimlClient client(*this);
    IterationSettings settings;
    settings.maxIterations = maxIterations_;
    settings.tolerance = tolerance_;
    IterativeOptimizer optimizer(
        client,
        [this](OptimizerClient&, double* value) {
            const double l = FIMLLogLikelihood();
            *value = IsNA(l) ? WorstValue() : l;
            return l;
        },
        [this](OptimizerClient&, BorderedMatrix& matrix) { FIMLCrossProducts(matrix); }, settings);
    bool bhhh = false;
    for (const std::string& word : system_.OptionWords()) bhhh = bhhh || word == "B";
    if (bhhh) optimizer.RunLineSearch(0.1);
    else optimizer.RunMarquardt(0.01, 0.001);
    if (ErrorPending()) return false;
    system_.results.coefCovariance = optimizer.Covariance();
    if (system_.results.coefCovariance.size() != static_cast<size_t>(k) * static_cast<size_t>(k))
        system_.results.coefCovariance.assign(static_cast<size_t>(k) * static_cast<size_t>(k), NA);
    const double l = FIMLLogLikelihood();
    system_.results.logLikelihood = l;
    return !ErrorPending();
}
