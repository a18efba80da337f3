// Multivariate ARCH estimation of a system: the variance specification and
// its coefficients in the handler, the backcast presample covariance, the
// log likelihood through the specification's history or its evaluation
// workspace, analytic and numeric scores for the shared optimiser, the
// starting values and the Bollerslev-Wooldridge robust covariance.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/iterative_optimizer.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/specification_derivatives.h"
#include "estimation/system/arch/arch_densities.h"
#include "estimation/system/arch/mvarch_var_spec.h"
#include "estimation/system/system.h"
#include "estimation/system/system_dense.h"
#include "estimation/system/system_handler.h"
#include "expr/eval/rpn_equation.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "expr/symbolic/symbolic_matrix.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/special/log_gamma_rational.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr double kLogTwoPi = 1.8378770664093454836;
constexpr double kUnusable = -1e100;
constexpr double kEpsilon = 2.220446049250313e-16;
// One pivot tolerance for the conditional covariances of the likelihood
// and of the robust covariance.
constexpr double kCholeskyTolerance = 1e-13;

inline int PackedIndex(int n, int i, int j) { return j * n - j * (j + 1) / 2 + i; }  // i >= j

bool HasOption(const System& system, const char* word) {
    for (const std::string& option : system.OptionWords()) {
        std::string upper = option;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == word) return true;
    }
    return false;
}

// The log density -1/2 (ln det H + K + ...) of one observation from the
// packed conditional covariance h (overwritten by its factor); the
// unusable value when H is not positive definite.
double ObservationDensity(std::vector<double>& h, std::vector<double>& e, int n, bool studentT, double nu, double k) {
    PackedSymMatrix hm;
    hm.data = h.data();
    hm.order = n;
    if (PackedCholeskyWithTolerance(hm, 0, false, kCholeskyTolerance) != 0) return kUnusable;
    RealVector ev;
    ev.data = e.data();
    ev.length = n;
    PackedLowerSolve(ev, hm);
    const double q = ev.SumOfSquares();
    const double d = LogDetFromCholesky(hm, -1);
    return studentT ? -0.5 * (d + k + (n + nu) * std::log1p(q / (nu - 2))) : -0.5 * (d + k + q);
}

// The text without its PARAM and @PARAM lines.
std::string WithoutParamLines(const char* chars) {
    const std::string text = chars ? chars : "";
    std::string out;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        const size_t first = line.find_first_not_of(" \t");
        std::string word = first == std::string::npos ? std::string() : line.substr(first, line.find_first_of(" \t", first) - first);
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word == "PARAM" || word == "@PARAM") continue;
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace

// The optimiser's view of the ARCH estimation.
class ArchClient : public OptimizerClient {
public:
    explicit ArchClient(SysHandler& handler) : handler_(handler) {}
    std::vector<double*> Parameters() override { return handler_.coefValues_; }
    void ReportMessage(const std::string& text) override { handler_.ReportMessage(text); }

private:
    SysHandler& handler_;
};

// --- set-up --------------------------------------------------------------------------------

bool SysHandler::PrepareArch() {
    const int n = static_cast<int>(equations_.size());
    archVarSpec_ = MVArchVarSpec::Make(system_.archSpecText, n);
    if (!archVarSpec_) return false;
    std::string coefVector = "C";
    for (const std::string& option : system_.OptionWords()) {
        const size_t sign = option.find('=');
        std::string key = option.substr(0, sign);
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (sign != std::string::npos && key == "COEF") coefVector = option.substr(sign + 1);
        archVarSpec_->ParseOption(option);
        if (ErrorPending()) return false;
    }
    for (char& c : coefVector) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    archVarSpec_->CountCoefficients();
    if (ErrorPending()) return false;
    if (archVarSpec_->IsTDist() && HasOption(system_, "H")) {
        SetError(kErrorRobustWithStudentT);
        return false;
    }
    if (!archVarSpec_->Validate()) return false;
    varianceCoefCount_ = archVarSpec_->EstimatedCount();
    // The variance coefficients follow the largest index of their vector
    // used by the mean equations; the vector grows to hold them.
    int used = 0;
    const std::string prefix = coefVector + "(";
    for (const std::string& name : coefNames_)
        if (name.compare(0, prefix.size(), prefix) == 0) used = std::max(used, std::atoi(name.c_str() + prefix.size()));
    auto* vector = dynamic_cast<nvMatrix*>(FindPageObject(coefVector.c_str(), 0));
    if (!vector) {
        SetErrorWithChars(kErrorNotFound, coefVector.c_str(), "");
        return false;
    }
    if (vector->GetRowCount() < used + varianceCoefCount_) {
        vector->Resize(1, used + varianceCoefCount_, 0.0, true);
        if (ErrorPending()) return false;
        // The vector's storage may have moved: the pointers are taken again.
        coefValues_.clear();
        coefNames_.clear();
        for (SystemEquation& equation : equations_) equation.coefficients.clear();
        if (!BuildCoefficientList()) return false;
    }
    for (int c = 0; c < varianceCoefCount_; ++c) {
        coefValues_.push_back(vector->Data() + used + c);
        coefNames_.push_back(coefVector + "(" + std::to_string(used + c + 1) + ")");
    }
    // Variance regressors at every observation of the page; the positions
    // are taken from them once the sample is known.
    return true;
}

// The residuals of an ARCH system must not depend on the current value of
// another equation's dependent variable: every off-diagonal cell of the
// Jacobian is the constant 0 (error 1431 otherwise).
bool SysHandler::CheckNoContemporaneousVariables() {
    if (!PrepareFIML()) return false;
    RPNEquationList& list = system_.Equations();
    const SymbolicMatrix* jacobian = list.Jacobian();
    if (!jacobian || estimationRows_.empty()) return true;
    std::vector<double> values;
    if (!list.JacobianValuesAt(estimationRows_.front(), values)) return false;
    const int m = jacobian->Rows();
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < jacobian->Columns(); ++j) {
            if (i == j) continue;
            const int cell = jacobian->CellIndex(j, i);
            const size_t at = static_cast<size_t>(i) * static_cast<size_t>(jacobian->Columns()) + static_cast<size_t>(j);
            if (jacobian->GetCellKind(cell) != SymbolicMatrix::kKindConstant || at >= values.size() || values[at] != 0.0) {
                SetError(kErrorContemporaneousVariable);
                return false;
            }
        }
    return true;
}

bool SysHandler::CheckArchSample() {
    for (size_t p = 1; p < estimationRows_.size(); ++p)
        if (estimationRows_[p] != estimationRows_[p - 1] + 1) {
            SetError(kErrorArchNeedsContinuousSample);
            return false;
        }
    const int n = static_cast<int>(equations_.size());
    const int k = static_cast<int>(coefValues_.size());
    const int t = static_cast<int>(estimationRows_.size());
    if (n * (t - 12) < k) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    std::vector<std::string> names = archVarSpec_->ExogNames();
    for (const std::string& name : archVarSpec_->CommonExogNames()) names.push_back(name);
    archExogValues_.clear();
    for (const std::string& name : names) {
        std::unique_ptr<RPNequation> formula = CompileSystemFormula(name);
        if (!formula) return false;
        std::vector<double> values(static_cast<size_t>(t));
        EvaluateFormulaAtRows(*formula, estimationRows_, values.data());
        if (ErrorPending()) return false;
        archExogValues_.push_back(std::move(values));
    }
    // A variance regressor that is NA (a lag before its first value, a gap
    // in the data) leaves its observation out, as the single-equation
    // estimator does; the checks then run again on what is left, so an
    // observation left out inside the sample is error 432.
    std::vector<bool> missing(static_cast<size_t>(t), false);
    bool anyMissing = false;
    for (const std::vector<double>& values : archExogValues_)
        for (int p = 0; p < t; ++p)
            if (IsNA(values[static_cast<size_t>(p)])) missing[static_cast<size_t>(p)] = anyMissing = true;
    if (anyMissing) {
        ExcludeArchPositions(missing);
        archExogExcluded_ = true;
        return CheckArchSample();
    }
    archVarSpec_->SetExogenousValues(archExogValues_);
    // The analytic mean derivatives need one coefficient per equation that
    // shifts its mean (a derivative of 1 at every observation).
    analyticArch_ = static_cast<int>(coefValues_.size()) - varianceCoefCount_ == n;
    if (analyticArch_ && ComputeDerivatives()) {
        for (const SystemEquation& equation : equations_) {
            if (equation.CoefCount() != 1) analyticArch_ = false;
            for (double x : equation.x) analyticArch_ = analyticArch_ && x == 1.0;
        }
    } else if (ErrorPending()) {
        // Derivatives that cannot be formed leave the mean rows numeric.
        analyticArch_ = false;
        ClearError();
    }
    return true;
}

void SysHandler::GetResidualColumn(int position, double* out) const {
    for (size_t i = 0; i < equations_.size(); ++i) {
        const int slot = slots_[i][static_cast<size_t>(position)];
        out[i] = slot < 0 ? NA : equations_[i].residuals[static_cast<size_t>(slot)];
    }
}

std::vector<const double*> SysHandler::DirectResidualColumns() const {
    std::vector<const double*> columns;
    for (const SystemEquation& equation : equations_) {
        // An equation with a row at every position has its rows in
        // position order.
        if (equation.Count() != static_cast<int>(estimationRows_.size())) return {};
        columns.push_back(equation.residuals.data());
    }
    return columns;
}

std::vector<double> SysHandler::VarianceCoefficients() const {
    std::vector<double> out(static_cast<size_t>(varianceCoefCount_));
    const size_t first = coefValues_.size() - static_cast<size_t>(varianceCoefCount_);
    for (size_t c = 0; c < out.size(); ++c) out[c] = *coefValues_[first + c];
    return out;
}

// --- likelihood ----------------------------------------------------------------------------

void SysHandler::ComputeBackcast(std::vector<double>& s, std::vector<double>& q, double lambda, std::vector<double>* u) {
    const int n = static_cast<int>(equations_.size());
    const int m = n * (n + 1) / 2;
    s.assign(static_cast<size_t>(m), 0.0);
    q.assign(static_cast<size_t>(m), 0.0);
    const int t = static_cast<int>(estimationRows_.size());
    if (u) u->assign(static_cast<size_t>(n), 0.0);
    if (t == 0) return;
    std::vector<long double> ss(static_cast<size_t>(m), 0.0L), qq(static_cast<size_t>(m), 0.0L);
    std::vector<long double> r(static_cast<size_t>(n), 0.0L), uu(static_cast<size_t>(n), 0.0L);
    std::vector<double> e(static_cast<size_t>(n));
    const std::vector<const double*> direct = DirectResidualColumns();
    // The weights lambda^p of the backcast fall below 1e-32 after a few
    // hundred observations: the weighted sums stop there (and lambda^T is
    // taken in one power, never by products that sink into subnormals).
    // With lambda = 1 the presample is the unconditional covariance.
    const bool weighted = lambda < 1.0;
    double w = 1.0;
    if (!direct.empty()) {
        // Each sum over the residual arrays in observation order: the same
        // additions as the loop by observation below, element by element.
        std::vector<double> weights;
        for (int p = 0; weighted && p < t && w > 1e-32; ++p, w *= lambda) weights.push_back(w);
        const int cut = static_cast<int>(weights.size());
        for (int b = 0; b < n; ++b) {
            const double* eb = direct[static_cast<size_t>(b)];
            // The level and the square of one residual in one pass: the
            // separate sums advance side by side.
            long double level = 0.0L, weightedLevel = 0.0L, square = 0.0L, weightedSquare = 0.0L;
            for (int p = 0; p < cut; ++p) {
                const double x = eb[p], product = x * x, weight = weights[static_cast<size_t>(p)];
                level += x;
                square += product;
                weightedLevel += weight * x;
                weightedSquare += weight * product;
            }
            for (int p = cut; p < t; ++p) {
                const double x = eb[p];
                level += x;
                square += x * x;
            }
            r[static_cast<size_t>(b)] = level;
            uu[static_cast<size_t>(b)] = weightedLevel;
            ss[static_cast<size_t>(PackedIndex(n, b, b))] = square;
            qq[static_cast<size_t>(PackedIndex(n, b, b))] = weightedSquare;
            for (int a = b + 1; a < n; ++a) {
                const double* ea = direct[static_cast<size_t>(a)];
                long double sum = 0.0L, weightedSum = 0.0L;
                for (int p = 0; p < t; ++p) {
                    const double product = ea[p] * eb[p];
                    sum += product;
                    if (p < cut) weightedSum += weights[static_cast<size_t>(p)] * product;
                }
                ss[static_cast<size_t>(PackedIndex(n, a, b))] = sum;
                qq[static_cast<size_t>(PackedIndex(n, a, b))] = weightedSum;
            }
        }
    }
    for (int p = 0; direct.empty() && p < t; ++p) {
        ReadResidualColumn(direct, p, e.data());
        const bool inWeights = weighted && w > 1e-32;
        for (int b = 0; b < n; ++b) {
            const double eb = e[static_cast<size_t>(b)];
            r[static_cast<size_t>(b)] += eb;
            if (inWeights) uu[static_cast<size_t>(b)] += w * eb;
            long double* sColumn = ss.data() + PackedIndex(n, b, b);
            long double* qColumn = qq.data() + PackedIndex(n, b, b);
            for (int a = b; a < n; ++a) {
                const double product = e[static_cast<size_t>(a)] * eb;
                sColumn[a - b] += product;
                if (inWeights) qColumn[a - b] += w * product;
            }
        }
        if (inWeights) w *= lambda;
    }
    const double last = weighted ? std::pow(lambda, t) : 1.0;
    for (int j = 0; j < m; ++j) {
        s[static_cast<size_t>(j)] = static_cast<double>(ss[static_cast<size_t>(j)] / t);
        q[static_cast<size_t>(j)] =
            weighted ? static_cast<double>((1 - lambda) * qq[static_cast<size_t>(j)] + last * s[static_cast<size_t>(j)]) : s[static_cast<size_t>(j)];
    }
    if (u)
        for (int i = 0; i < n; ++i) {
            const long double level = r[static_cast<size_t>(i)] / t;
            (*u)[static_cast<size_t>(i)] =
                weighted ? static_cast<double>((1 - lambda) * uu[static_cast<size_t>(i)] + last * level) : static_cast<double>(level);
        }
}

bool SysHandler::ArchResidualsAndPresample() {
    const size_t meanCount = coefValues_.size() - static_cast<size_t>(varianceCoefCount_);
    bool same = archResidualsCurrent_ && archMeanKey_.size() == meanCount;
    for (size_t c = 0; same && c < meanCount; ++c) same = archMeanKey_[c] == *coefValues_[c];
    if (!same) {
        if (!EvaluateResiduals()) return false;
        ComputeBackcast(archUnconditional_, archPresample_, archVarSpec_->BackcastWeight(), &archPresampleLevel_);
        archMeanKey_.resize(meanCount);
        for (size_t c = 0; c < meanCount; ++c) archMeanKey_[c] = *coefValues_[c];
        archResidualsCurrent_ = true;
    }
    archVarSpec_->SetPresample(archUnconditional_, archPresample_);
    return true;
}

double SysHandler::ArchLogLikelihood(std::vector<double>* perObservation) {
    if (ErrorPending()) return 0.0;
    if (!ArchResidualsAndPresample()) return 0.0;
    MVArchVarSpec& spec = *archVarSpec_;
    const int n = static_cast<int>(equations_.size());
    const std::vector<double> estimated = VarianceCoefficients();
    std::vector<double> internal;
    if (!spec.ExpandCoefficients(internal, estimated)) return kUnusable;
    const bool studentT = spec.IsTDist();
    double nu = 0, k = n * kLogTwoPi;
    if (studentT) {
        nu = estimated.back();
        if (!(nu > 2)) return kUnusable;
        k = n * (std::log(nu - 2) + LogPi) + 2 * (ArchLogGamma(nu / 2) - ArchLogGamma((nu + n) / 2));
    }
    ArchHistory h1, h2, h3;
    spec.InitHistory(h1, h2, h3);
    const int t = static_cast<int>(estimationRows_.size());
    if (perObservation) perObservation->assign(static_cast<size_t>(t), NA);
    std::vector<double> e(static_cast<size_t>(n)), h(static_cast<size_t>(n * (n + 1) / 2));
    long double sum = 0;
    for (int p = 0; p < t; ++p) {
        GetResidualColumn(p, e.data());
        spec.PushHistory(h1, h2, e.data(), h3);
        spec.ConditionalCovariance(h1, h2, h3, internal, p);
        std::copy(h1.Column(0), h1.Column(0) + h.size(), h.begin());
        const double l = ObservationDensity(h, e, n, studentT, nu, k);
        if (l == kUnusable || !std::isfinite(l)) return kUnusable;
        if (perObservation) (*perObservation)[static_cast<size_t>(p)] = l;
        sum += l;
    }
    return ErrorPending() ? kUnusable : static_cast<double>(sum);
}

double SysHandler::ArchLogLikelihoodByWorkspace(std::vector<double>* perObservation) {
    if (ErrorPending()) return 0.0;
    MVArchVarSpec& spec = *archVarSpec_;
    if (spec.HasAsymmetric() || spec.HasExogenous()) return ArchLogLikelihood(perObservation);
    if (!ArchResidualsAndPresample()) return 0.0;
    const int n = static_cast<int>(equations_.size());
    std::vector<double> internal;
    if (!spec.ExpandCoefficients(internal, VarianceCoefficients())) return kUnusable;
    spec.PrepareEvaluation(nullptr);
    const int t = static_cast<int>(estimationRows_.size());
    if (perObservation) perObservation->assign(static_cast<size_t>(t), NA);
    std::vector<double> e(static_cast<size_t>(n));
    const std::vector<const double*> direct = DirectResidualColumns();
    long double sum = 0;
    if (n == 1 && !direct.empty() &&
        spec.OneEquationPass(direct[0], t, internal, perObservation ? perObservation->data() : nullptr, &sum))
        return ErrorPending() ? kUnusable : static_cast<double>(sum);
    for (int p = 0; p < t; ++p) {
        ReadResidualColumn(direct, p, e.data());
        const double l = spec.ObservationLogLikelihood(e.data(), internal);
        if (perObservation) (*perObservation)[static_cast<size_t>(p)] = l;
        sum += l;
    }
    return ErrorPending() ? kUnusable : static_cast<double>(sum);
}

double SysHandler::ArchObjective() {
    if (PumpMessages() != 0) return NA;
    // The workspace gives the history recursion's values (to rounding) in
    // one pass without the per-observation history moves; the models it
    // does not evaluate go through the history.
    const double v = ArchLogLikelihoodByWorkspace(nullptr);
    if (ErrorPending()) {
        ClearError();
        return -std::numeric_limits<double>::max();
    }
    return std::isfinite(v) ? v : -std::numeric_limits<double>::max();
}

bool SysHandler::ArchContributions(std::vector<double>& contributions) {
    if (!archVarSpec_) {
        SetError(kErrorNotWithThisMethod);
        return false;
    }
    if (!CheckArchSample()) return false;
    ArchLogLikelihood(&contributions);
    return !ErrorPending();
}

// --- scores --------------------------------------------------------------------------------

bool SysHandler::ArchAnalyticScores(bool meanColumns) {
    if (ErrorPending() || !ArchResidualsAndPresample()) return false;
    MVArchVarSpec& spec = *archVarSpec_;
    const int n = static_cast<int>(equations_.size());
    const int k = static_cast<int>(coefValues_.size());
    const int km = k - varianceCoefCount_;
    const int t = static_cast<int>(estimationRows_.size());
    const std::vector<double>& u = archPresampleLevel_;
    const std::vector<double> estimated = VarianceCoefficients();
    std::vector<double> internal;
    if (!spec.ExpandCoefficients(internal, estimated)) return false;
    spec.PrepareEvaluation(meanColumns ? u.data() : nullptr);
    std::vector<double> e(static_cast<size_t>(n)), gradient, chained, mean(static_cast<size_t>(n));
    const std::vector<const double*> direct = DirectResidualColumns();
    if (n == 1 && !direct.empty() && static_cast<int>(internal.size()) == varianceCoefCount_) {
        std::vector<double*> rows(static_cast<size_t>(varianceCoefCount_));
        for (int c = 0; c < varianceCoefCount_; ++c)
            rows[static_cast<size_t>(c)] = scoreMatrix_.data() + static_cast<size_t>(km + c) * static_cast<size_t>(t);
        double* meanRow = meanColumns
            ? scoreMatrix_.data() + static_cast<size_t>(equations_[0].coefficients[0]) * static_cast<size_t>(t)
            : nullptr;
        if (spec.OneEquationScores(direct[0], t, internal, rows.data(), meanRow)) return !ErrorPending();
    }
    for (int p = 0; p < t; ++p) {
        ReadResidualColumn(direct, p, e.data());
        std::fill(mean.begin(), mean.end(), 0.0);
        const double l = spec.ObservationDerivatives(e.data(), internal, gradient, meanColumns ? mean.data() : nullptr);
        if (!std::isfinite(l) || l == 0.0) {
            std::fill(gradient.begin(), gradient.end(), 0.0);
            std::fill(mean.begin(), mean.end(), 0.0);
        }
        spec.ChainRule(chained, gradient, estimated);
        for (int c = 0; c < varianceCoefCount_; ++c)
            scoreMatrix_[static_cast<size_t>(km + c) * static_cast<size_t>(t) + static_cast<size_t>(p)] = chained[static_cast<size_t>(c)];
        if (meanColumns)
            for (int i = 0; i < n; ++i) {
                const int coefficient = equations_[static_cast<size_t>(i)].coefficients[0];
                scoreMatrix_[static_cast<size_t>(coefficient) * static_cast<size_t>(t) + static_cast<size_t>(p)] = mean[static_cast<size_t>(i)];
            }
    }
    return !ErrorPending();
}

bool SysHandler::ComputeArchScores(bool fast, bool analytic) {
    if (ErrorPending()) return false;
    const int k = static_cast<int>(coefValues_.size());
    const int km = k - varianceCoefCount_;
    const size_t t = estimationRows_.size();
    scoreMatrix_.assign(static_cast<size_t>(k) * t, 0.0);
    MVArchVarSpec& spec = *archVarSpec_;
    const bool numericVariance = spec.HasAsymmetric() || spec.HasExogenous();
    const bool analyticMean = analytic && analyticArch_;
    if (!numericVariance && analyticMean) return ArchAnalyticScores(true);
    int numeric = k;
    if (analytic && !numericVariance) {
        if (!ArchAnalyticScores(false)) return false;
        numeric = km;
    }
    const double base = fast ? std::cbrt(kEpsilon) : std::pow(kEpsilon, 0.25);
    std::vector<double> plus, minus;
    auto evaluate = [&](std::vector<double>& out) {
        if (numericVariance) ArchLogLikelihood(&out);
        else ArchLogLikelihoodByWorkspace(&out);
        for (double& v : out)
            if (IsNA(v)) v = 0.0;
    };
    for (int j = 0; j < numeric && !ErrorPending(); ++j) {
        double& theta = *coefValues_[static_cast<size_t>(j)];
        const double saved = theta;
        const double h = saved != 0 ? base * std::fabs(saved) : base;
        double* row = scoreMatrix_.data() + static_cast<size_t>(j) * t;
        theta = saved + h;
        evaluate(plus);
        theta = saved - h;
        evaluate(minus);
        for (size_t p = 0; p < t; ++p) row[p] = (plus[p] - minus[p]) / (2 * h);
        if (!fast) {
            theta = saved + h / 2;
            evaluate(plus);
            theta = saved - h / 2;
            evaluate(minus);
            for (size_t p = 0; p < t; ++p) row[p] = 4.0 / 3.0 * (plus[p] - minus[p]) / h - row[p] / 3.0;
        }
        theta = saved;
    }
    return !ErrorPending();
}

bool SysHandler::ArchScores(bool numeric, std::vector<double>& scores) {
    if (!archVarSpec_) {
        SetError(kErrorNotWithThisMethod);
        return false;
    }
    if (!CheckArchSample() || !ComputeArchScores(fastDerivatives_, !numeric)) return false;
    scores = scoreMatrix_;
    return true;
}

void SysHandler::ArchGradientInfo(BorderedMatrix& matrix) {
    const int k = static_cast<int>(coefValues_.size());
    const size_t t = estimationRows_.size();
    matrix.Resize(k + 1);
    matrix.Fill(0.0);
    if (PumpMessages() != 0 || !ComputeArchScores(fastDerivatives_, analyticDerivatives_)) return;
    matrix(0, 0) = static_cast<double>(t);
    // The gradient's long double sums four coefficients at a time, so that
    // their additions overlap (each in observation order).
    for (int a = 0; a < k; a += 4) {
        const int count = std::min(4, k - a);
        const double* rows[4];
        for (int l = 0; l < count; ++l) rows[l] = scoreMatrix_.data() + static_cast<size_t>(a + l) * t;
        long double g0 = 0, g1 = 0, g2 = 0, g3 = 0;
        if (count == 4) {
            for (size_t p = 0; p < t; ++p) {
                g0 += rows[0][p];
                g1 += rows[1][p];
                g2 += rows[2][p];
                g3 += rows[3][p];
            }
        } else {
            for (size_t p = 0; p < t; ++p) g0 += rows[0][p];
            for (size_t p = 0; count > 1 && p < t; ++p) g1 += rows[1][p];
            for (size_t p = 0; count > 2 && p < t; ++p) g2 += rows[2][p];
        }
        const long double sums[4] = {g0, g1, g2, g3};
        for (int l = 0; l < count; ++l) matrix(a + l + 1, 0) = static_cast<double>(sums[l]);
    }
    for (int a = 0; a < k; ++a) {
        const double* sa = scoreMatrix_.data() + static_cast<size_t>(a) * t;
        // The outer products only scale the steps: four double partial
        // sums carry them (the gradient keeps its long double sum).
        for (int b = 0; b <= a; ++b) {
            const double* sb = scoreMatrix_.data() + static_cast<size_t>(b) * t;
            double o[4] = {0, 0, 0, 0};
            size_t p = 0;
            for (; p + 4 <= t; p += 4)
                for (int l = 0; l < 4; ++l) o[l] += sa[p + static_cast<size_t>(l)] * sb[p + static_cast<size_t>(l)];
            for (; p < t; ++p) o[0] += sa[p] * sb[p];
            matrix(a + 1, b + 1) = (o[0] + o[1]) + (o[2] + o[3]);
        }
    }
}

// --- estimation ----------------------------------------------------------------------------

bool SysHandler::SetArchStartingValues() {
    if (HasOption(system_, "S")) return true;
    MVArchVarSpec& spec = *archVarSpec_;
    const int n = static_cast<int>(equations_.size());
    // Least squares of the mean equations on a copy of the system: the
    // estimates land in the same coefficient vectors. A linear system
    // starts from zero without its PARAM values.
    {
        std::unique_ptr<System> copy(system_.Duplicate());
        copy->methodCode = kSystemLS;
        for (std::string& option : copy->options) option.clear();
        copy->ClearResults();
        if (archExogExcluded_) copy->sampleText = ArchSampleText();
        if (isLinear_) {
            const size_t meanCount = coefValues_.size() - static_cast<size_t>(varianceCoefCount_);
            for (size_t c = 0; c < meanCount; ++c) *coefValues_[c] = 0.0;
            if (!paramLines_.empty()) copy->SetText(WithoutParamLines(copy->Text()).c_str());
        }
        SysHandler handler(*copy, true, true);
        if (!handler.Estimate()) return false;
    }
    if (!EvaluateResiduals()) return false;
    // Where a mean equation is undefined at the least-squares estimates (an
    // iteration limit can stop the copy there) the residual is NA: such
    // observations leave the estimation sample once the fits are done.
    const int t = static_cast<int>(estimationRows_.size());
    std::vector<bool> missing(static_cast<size_t>(t), false);
    bool anyMissing = false;
    {
        std::vector<double> e(static_cast<size_t>(n));
        for (int p = 0; p < t; ++p) {
            GetResidualColumn(p, e.data());
            for (double v : e) missing[static_cast<size_t>(p)] = missing[static_cast<size_t>(p)] || IsNA(v);
            anyMissing = anyMissing || missing[static_cast<size_t>(p)];
        }
    }
    std::vector<double> s, q;
    ComputeBackcast(s, q, spec.BackcastWeight(), nullptr);
    // The fits write their coefficients into the page's vectors (the
    // single-equation ones into C): the least-squares values and C are put
    // back after them.
    std::vector<double> kept(coefValues_.size());
    for (size_t c = 0; c < kept.size(); ++c) kept[c] = *coefValues_[c];
    auto* defaultVector = dynamic_cast<nvMatrix*>(FindPageObject("C", 0));
    std::vector<double> keptDefault;
    if (defaultVector) keptDefault.assign(defaultVector->Data(), defaultVector->Data() + defaultVector->GetRowCount());
    std::vector<std::string> residuals;
    ArchUnivariateStart start;
    bool fitted = MakeArchResidualSeries(residuals) && FitUnivariateGarch(residuals, start);
    if (fitted && n >= 3 && HasOption(system_, "FLEXM")) fitted = FitBivariateArch(residuals, start);
    {
        SavedError error;
        for (const std::string& name : residuals) page_->RemoveObject(name.c_str(), 0, false);
        if (defaultVector && defaultVector == dynamic_cast<nvMatrix*>(FindPageObject("C", 0))) {
            const size_t reach = std::min(keptDefault.size(), static_cast<size_t>(defaultVector->GetRowCount()));
            std::copy(keptDefault.begin(), keptDefault.begin() + static_cast<ptrdiff_t>(reach), defaultVector->Data());
        }
        for (size_t c = 0; c < kept.size(); ++c) *coefValues_[c] = kept[c];
    }
    if (!fitted) return false;
    if (anyMissing) {
        // The checks of the sample run again on what is left (a gap is 432).
        ExcludeArchPositions(missing);
        if (!CheckArchSample() || !EvaluateResiduals()) return false;
        ComputeBackcast(s, q, spec.BackcastWeight(), nullptr);
    }
    // The sub-estimations leave the process-wide settings as this system's.
    ParseEstimationOptions();
    if (ErrorPending()) return false;
    spec.SetPresample(s, q);
    // The univariate fits give their coefficients' magnitudes only: a fit
    // that ended at a negative ARCH term starts the system at an explosive
    // variance, from which it may never climb back to a constant
    // variance's likelihood. After such a fit the specification's own
    // stationary start is tried beside it, and the start of the larger
    // likelihood is taken.
    std::vector<double> fromFits, plain;
    spec.StartingValues(fromFits, &start);
    const size_t first = coefValues_.size() - static_cast<size_t>(varianceCoefCount_);
    if (!start.explosive) {
        for (size_t c = 0; c < fromFits.size(); ++c) *coefValues_[first + c] = fromFits[c];
        return !ErrorPending();
    }
    spec.StartingValues(plain, nullptr);
    auto likelihoodAt = [&](const std::vector<double>& values) {
        for (size_t c = 0; c < values.size(); ++c) *coefValues_[first + c] = values[c];
        const double l = ArchObjective();
        return IsNA(l) || !std::isfinite(l) ? -std::numeric_limits<double>::infinity() : l;
    };
    const double fitsLikelihood = likelihoodAt(fromFits);
    if (ErrorPending()) return false;
    const double plainLikelihood = likelihoodAt(plain);
    if (ErrorPending()) return false;
    const std::vector<double>& chosen = plainLikelihood > fitsLikelihood ? plain : fromFits;
    for (size_t c = 0; c < chosen.size(); ++c) *coefValues_[first + c] = chosen[c];
    return !ErrorPending();
}

void SysHandler::ExcludeArchPositions(const std::vector<bool>& drop) {
    std::vector<int> kept, renumbered(estimationRows_.size(), -1);
    for (size_t p = 0; p < estimationRows_.size(); ++p)
        if (!drop[p]) {
            renumbered[p] = static_cast<int>(kept.size());
            kept.push_back(estimationRows_[p]);
        }
    slots_.assign(equations_.size(), std::vector<int>(kept.size(), -1));
    for (size_t i = 0; i < equations_.size(); ++i) {
        SystemEquation& equation = equations_[i];
        std::vector<int> rows, positions;
        std::vector<double> y;
        for (int r = 0; r < equation.Count(); ++r) {
            const int p = equation.positions[static_cast<size_t>(r)];
            if (drop[static_cast<size_t>(p)]) continue;
            slots_[i][static_cast<size_t>(renumbered[static_cast<size_t>(p)])] = static_cast<int>(rows.size());
            rows.push_back(equation.rows[static_cast<size_t>(r)]);
            positions.push_back(renumbered[static_cast<size_t>(p)]);
            y.push_back(equation.y[static_cast<size_t>(r)]);
        }
        equation.rows = std::move(rows);
        equation.positions = std::move(positions);
        equation.y = std::move(y);
        equation.residuals.assign(equation.rows.size(), 0.0);
        equation.x.assign(equation.rows.size() * static_cast<size_t>(equation.CoefCount()), 0.0);
    }
    estimationRows_ = std::move(kept);
    archResidualsCurrent_ = false;
    // The header lines already written describe the sample as it was.
    if (estimationRows_.empty()) return;
    int total = 0;
    for (const SystemEquation& equation : equations_) total += equation.Count();
    for (std::string& note : system_.results.notes) {
        if (note.rfind("Sample: ", 0) == 0)
            note = "Sample: " + page_->FormatObsLabel(estimationRows_.front()) + " " + page_->FormatObsLabel(estimationRows_.back());
        else if (note.rfind("Included observations: ", 0) == 0)
            note = "Included observations: " + std::to_string(estimationRows_.size());
        else if (note.rfind("Total system (", 0) == 0)
            note = "Total system (balanced) observations " + std::to_string(total);
    }
}

// Each equation's residuals at the current coefficients as a temporary
// series of the page (NA outside the estimation sample).
bool SysHandler::MakeArchResidualSeries(std::vector<std::string>& names) {
    const int n = static_cast<int>(equations_.size());
    const int t = static_cast<int>(estimationRows_.size());
    std::vector<double> e(static_cast<size_t>(n));
    for (int i = 0; i < n && !ErrorPending(); ++i) {
        int counter = 0;
        const std::string name = page_->MakeFreeName("ARCHRESID", &counter).c_str();
        auto* residuals = new series(name.c_str(), 1, 1, kSeriesStored);
        for (int p = 0; p < t; ++p) {
            GetResidualColumn(p, e.data());
            residuals->SetValue(estimationRows_[static_cast<size_t>(p)], e[static_cast<size_t>(i)]);
        }
        page_->AddObject(residuals);
        names.push_back(name);
    }
    return !ErrorPending();
}

// Each residual series fitted by the single-equation GARCH(1,1) with normal
// errors and fast numeric derivatives (variance targeted when the system's
// model is) over the estimation sample, with the model's variance
// regressors.
bool SysHandler::FitUnivariateGarch(const std::vector<std::string>& residuals, ArchUnivariateStart& start) {
    MVArchVarSpec& spec = *archVarSpec_;
    const int n = static_cast<int>(equations_.size());
    std::vector<std::string> names = spec.ExogNames();
    for (const std::string& name : spec.CommonExogNames()) names.push_back(name);
    std::string regressors;
    for (const std::string& name : names) regressors += (regressors.empty() ? "" : " ") + name;
    start.regressorCount = static_cast<int>(names.size());
    start.roots.assign(static_cast<size_t>(3 * n), 0.0);
    start.regressors.assign(static_cast<size_t>(n) * names.size(), 0.0);
    EquationOptions options;
    int at = 0;
    if (spec.IsVarianceTarget()) options.items[at++] = "VT";
    options.items[at] = "DERIV=FN";
    const std::string sample = ArchSampleText();
    for (int i = 0; i < n && !ErrorPending(); ++i) {
        if (PumpMessages() != 0) return false;
        Equation equation;
        equation.SetSpecAndEstimate(kMethodArchNormal, residuals[static_cast<size_t>(i)], &options,
                                    regressors.empty() ? nullptr : &regressors, &sample);
        if (!ErrorPending() && equation.estimates) {
            ShowStatusText("Estimation Setup ... ");
            const std::vector<double>& c = equation.estimates->coefficients;
            const size_t skip = spec.IsVarianceTarget() ? 1 : 0;
            for (size_t j = skip; j < 3 && j - skip < c.size(); ++j)
                start.roots[static_cast<size_t>(3 * i) + j] = std::sqrt(std::fabs(c[j - skip]));
            if (c.size() >= 3 - skip) {
                const double arch = c[1 - skip], garch = c[2 - skip];
                if (arch < 0 || garch < 0 || arch + garch >= 1) start.explosive = true;
            }
            for (size_t j = 0; j < names.size() && 3 - skip + j < c.size(); ++j)
                start.regressors[static_cast<size_t>(i) * names.size() + j] = c[3 - skip + j];
        }
        equation.ClearAll();
    }
    return !ErrorPending();
}

// FLEXM: the system's model fitted to every pair of residual series. For
// the VECH models their off-diagonal constant, first ARCH and first GARCH
// elements complete the diagonal of the squared univariate roots; the
// constant-correlation model's only pair coefficient is the correlation,
// which then starts from the pair's estimate instead of the residuals'.
bool SysHandler::FitBivariateArch(const std::vector<std::string>& residuals, ArchUnivariateStart& start) {
    const bool ccc = dynamic_cast<MVArchVarSpecCCC*>(archVarSpec_.get()) != nullptr;
    const int n = static_cast<int>(equations_.size());
    const int m = n * (n + 1) / 2;
    if (ccc) {
        start.correlations.assign(static_cast<size_t>(n * (n - 1) / 2), NA);
    } else {
        start.pairs.assign(static_cast<size_t>(3 * m), 0.0);
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < n; ++i) {
                const double root = start.roots[static_cast<size_t>(3 * i + c)];
                start.pairs[static_cast<size_t>(c * m + PackedIndex(n, i, i))] = root * root;
            }
    }
    // The system's options less those with a value, but for the
    // convergence and the backcast; fast numeric derivatives in the first
    // free slot.
    std::string options[System::kOptionCount];
    int slot = -1;
    for (int k = 0; k < System::kOptionCount; ++k) {
        std::string word = system_.options[k];
        const size_t sign = word.find('=');
        if (sign != std::string::npos) {
            std::string key = word.substr(0, sign);
            key.erase(0, key.find_first_not_of(' '));
            key.erase(key.find_last_not_of(' ') + 1);
            for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (key != "C" && key != "BACKCAST") word.clear();
        }
        if (word.empty() && slot < 0) slot = k;
        options[k] = word;
    }
    if (slot >= 0) options[slot] = "DERIV=FN";
    const std::string sample = ArchSampleText();
    size_t pairNumber = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j, ++pairNumber) {
            if (PumpMessages() != 0) return false;
            auto pair = std::make_unique<System>(1, nullptr);
            pair->AppendLineChars((residuals[static_cast<size_t>(i)] + " = C(1)").c_str());
            pair->AppendLineChars((residuals[static_cast<size_t>(j)] + " = C(2)").c_str());
            pair->methodCode = kSystemARCH;
            pair->archSpecText = system_.archSpecText;
            pair->sampleText = sample;
            for (int k = 0; k < System::kOptionCount; ++k) pair->options[k] = options[k];
            pair->ClearResults();
            {
                SysHandler handler(*pair, true, false);
                if (!handler.Estimate()) return false;
            }
            std::unique_ptr<MVArchVarSpec> fitted = pair->MakeArchVarSpec();
            if (!fitted) return false;
            const int w = fitted->EstimatedCount();
            const std::vector<double>& all = pair->results.coefValues;
            if (w > static_cast<int>(all.size())) {
                SetError(kErrorInternal);
                return false;
            }
            if (auto* correlation = dynamic_cast<MVArchVarSpecCCC*>(fitted.get())) {
                start.correlations[pairNumber] = correlation->PairCorrelation(std::vector<double>(all.end() - w, all.end()));
                continue;
            }
            auto* vech = dynamic_cast<MVArchVarSpecDiagVech2*>(fitted.get());
            if (!vech) return false;
            vech->SetPresample(pair->results.archSampleCov, pair->results.archPresampleCov);
            std::vector<double> internal;
            if (!vech->ExpandCoefficients(internal, std::vector<double>(all.end() - w, all.end()))) return false;
            const std::vector<double> leading = vech->LeadingMatrices(internal);
            // Element (2, 1) of each packed 2 x 2 matrix.
            for (int c = 0; c < 3; ++c) start.pairs[static_cast<size_t>(c * m + PackedIndex(n, j, i))] = leading[static_cast<size_t>(3 * c + 1)];
        }
    return !ErrorPending();
}

std::string SysHandler::ArchSampleText() const {
    return page_->FormatObsLabel(estimationRows_.front()) + " " + page_->FormatObsLabel(estimationRows_.back());
}

bool SysHandler::EstimateArch() {
    if (!CheckNoContemporaneousVariables() || !CheckArchSample() || !SetArchStartingValues()) return false;
    const int k = static_cast<int>(coefValues_.size());
    ArchClient client(*this);
    IterationSettings settings;
    settings.maxIterations = maxIterations_;
    // The criterion of this run is 5/6 of the user's; the user's own value
    // is never changed, so nothing has to be scaled back afterwards.
    settings.tolerance = tolerance_ * 0.8333333333333334;
    // The optimiser comes back to a point it has just left (a longer step
    // that fell is taken back to the plain one): the value of each of the
    // last two points is kept with its coefficients. The handler's state
    // follows the coefficients by itself, so an answer from here leaves
    // nothing behind.
    struct Remembered {
        std::vector<double> at;
        double value = 0;
    };
    Remembered remembered[2];
    int newest = 0;
    std::vector<double> point(static_cast<size_t>(k));
    IterativeOptimizer optimizer(
        client,
        [&](OptimizerClient&, double* value) {
            for (int c = 0; c < k; ++c) point[static_cast<size_t>(c)] = *coefValues_[static_cast<size_t>(c)];
            for (const Remembered& r : remembered)
                if (r.at == point) {
                    *value = IsNA(r.value) ? -std::numeric_limits<double>::max() : r.value;
                    return r.value;
                }
            const double l = ArchObjective();
            *value = IsNA(l) ? -std::numeric_limits<double>::max() : l;
            // A break (NA) is not remembered: the next call asks again.
            if (!IsNA(l)) {
                newest ^= 1;
                remembered[newest].at = point;
                remembered[newest].value = l;
            }
            return l;
        },
        [this](OptimizerClient&, BorderedMatrix& matrix) { ArchGradientInfo(matrix); }, settings);
    if (HasOption(system_, "B")) optimizer.RunLineSearch(0.1);
    else optimizer.RunMarquardt(1.0, 0.001);
    if (ErrorPending()) return false;
    SystemResults& results = system_.results;
    results.coefCovariance = optimizer.Covariance();
    if (results.coefCovariance.size() != static_cast<size_t>(k) * static_cast<size_t>(k))
        results.coefCovariance.assign(static_cast<size_t>(k) * static_cast<size_t>(k), NA);
    results.logLikelihood = ArchObjective();
    results.archSampleCov = archVarSpec_->Unconditional();
    results.archPresampleCov = archVarSpec_->Presample();
    if (HasOption(system_, "H")) {
        if (ComputeBollerslevWooldridge(fastDerivatives_)) {
            ReportMessage("Bollerslev-Wooldridge robust standard errors & covariance");
        } else {
            // The optimiser's covariance stays, and the output says so.
            ClearError();
            ReportMessage("Unable to compute robust standard errors");
        }
    }
    // The residuals and their covariance at the estimates (the robust
    // covariance moved the presample matrices: they are made again).
    if (HasOption(system_, "H")) ArchObjective();
    if (!EvaluateResiduals()) return false;
    ComputeResidualCovariance();
    return !ErrorPending();
}

// --- Bollerslev-Wooldridge -----------------------------------------------------------------

// One step of the variance recursion for observation t: the history moves
// on with the residuals e and H(t) (vech) goes to out.
void SysHandler::ArchObservationCovariance(ArchHistory& h1, ArchHistory& h2, ArchHistory& h3, const double* e,
                                           const std::vector<double>& internal, int t, double* out) {
    MVArchVarSpec& spec = *archVarSpec_;
    spec.PushHistory(h1, h2, e, h3);
    spec.ConditionalCovariance(h1, h2, h3, internal, t);
    const int n = static_cast<int>(equations_.size());
    std::copy(h1.Column(0), h1.Column(0) + n * (n + 1) / 2, out);
}

// (1/T) A^-1 B A^-1 with A the average of D'H^-1 D + 1/2 G'(H^-1 (x) H^-1) G
// and B the average outer product of the scores -D'H^-1 e + 1/2 G'
// vec(H^-1 (e e' - H) H^-1), D and G the numeric derivatives of the
// residuals and of H(t) in every coefficient (through the presample too).
bool SysHandler::ComputeBollerslevWooldridge(bool fast) {
    if (ErrorPending()) return false;
    MVArchVarSpec& spec = *archVarSpec_;
    const int n = static_cast<int>(equations_.size());
    const int m = n * (n + 1) / 2;
    const int k = static_cast<int>(coefValues_.size());
    const int t = static_cast<int>(estimationRows_.size());
    const int w = varianceCoefCount_;
    const int perturbations = fast ? 2 : 4;
    const double base = fast ? std::cbrt(kEpsilon) : std::pow(kEpsilon, 0.25);
    const double lambda = spec.BackcastWeight();
    // The base: residuals, S and Q at the estimates.
    if (!EvaluateResiduals()) return false;
    RealCube baseResiduals(n, t, 1);
    for (int p = 0; p < t; ++p) GetResidualColumn(p, baseResiduals.Column(p, 0).data);
    std::vector<double> baseS, baseQ;
    ComputeBackcast(baseS, baseQ, lambda, nullptr);
    // Column i of slice j of the coefficient grid is theta with coefficient
    // i moved by perturbation j; each such vector gets its residuals (slice
    // i of the residual grid of j) and its S and Q, all computed up front.
    const double offsets[4] = {1.0, -1.0, 0.5, -0.5};
    RealCube coefficients(k, k, perturbations), sGrid(m, k, perturbations), qGrid(m, k, perturbations);
    std::vector<RealCube> residuals;
    for (int j = 0; j < perturbations; ++j) residuals.emplace_back(n, t, k);
    std::vector<double> steps(static_cast<size_t>(k)), s, q;
    for (int i = 0; i < k; ++i) {
        if (PumpMessages() != 0) return false;
        double& theta = *coefValues_[static_cast<size_t>(i)];
        const double saved = theta;
        steps[static_cast<size_t>(i)] = saved != 0 ? base * std::fabs(saved) : base;
        for (int j = 0; j < perturbations; ++j) {
            theta = saved + offsets[j] * steps[static_cast<size_t>(i)];
            const RealVector column = coefficients.Column(i, j);
            for (int c = 0; c < k; ++c) column[c] = *coefValues_[static_cast<size_t>(c)];
            const bool ok = EvaluateResiduals();
            if (ok) {
                for (int p = 0; p < t; ++p) GetResidualColumn(p, residuals[static_cast<size_t>(j)].Slice(i).Column(p).data);
                ComputeBackcast(s, q, lambda, nullptr);
                const RealVector sColumn = sGrid.Column(i, j), qColumn = qGrid.Column(i, j);
                for (int r = 0; r < m; ++r) {
                    sColumn[r] = s[static_cast<size_t>(r)];
                    qColumn[r] = q[static_cast<size_t>(r)];
                }
            }
            theta = saved;
            if (!ok) return false;
        }
    }
    // Internal parameters of every perturbed vector and of the base.
    RealCube estimatedGrid(w, k, perturbations), internalGrid(spec.InternalCount(), k, perturbations);
    estimatedGrid.CopyBlockFrom(coefficients, k - w, 0, 0, -1, -1, -1);
    if (!spec.ExpandCells(internalGrid, estimatedGrid, sGrid, perturbations)) return false;
    std::vector<std::vector<double>> internals(static_cast<size_t>(k * perturbations));
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < perturbations; ++j) {
            const RealVector v = internalGrid.Column(i, j);
            internals[static_cast<size_t>(i * perturbations + j)].assign(v.data, v.data + v.length);
        }
    spec.SetPresample(baseS, baseQ);
    std::vector<double> baseInternal;
    if (!spec.ExpandCoefficients(baseInternal, VarianceCoefficients())) return false;
    // The histories: one cell per coefficient in each perturbation's grids,
    // primed with that vector's own presample, so that all the recursions
    // advance together through one pass over the sample.
    std::vector<RealCube> histories;
    for (int j = 0; j < perturbations; ++j) {
        for (int g = 0; g < 3; ++g) histories.emplace_back(0, 0, 0);
        RealCube* h = &histories[static_cast<size_t>(3 * j)];
        spec.SizeHistory(h[0], h[1], h[2], k);
        if (ErrorPending()) return false;
        spec.InitHistoryByColumn(h[0], h[1], h[2], qGrid, j);
    }
    ArchHistory base1, base2, base3;
    spec.InitHistory(base1, base2, base3);
    // The central difference of a quantity at perturbations (i, 0..J-1),
    // extrapolated without fastDerivatives.
    auto difference = [&](int i, double up, double down, double upHalf, double downHalf) {
        const double h = steps[static_cast<size_t>(i)];
        double d = (up - down) / (2 * h);
        if (!fast) d = 4.0 / 3.0 * (upHalf - downHalf) / h - d / 3.0;
        return d;
    };
    std::vector<double> covariances(static_cast<size_t>(k * perturbations) * static_cast<size_t>(m)), baseCovariance(static_cast<size_t>(m));
    std::vector<long double> a(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0L), b(a.size(), 0.0L);
    std::vector<double> hInverse, d(static_cast<size_t>(n) * static_cast<size_t>(k)), y(static_cast<size_t>(n * n) * static_cast<size_t>(k));
    std::vector<double> v(static_cast<size_t>(n)), score(static_cast<size_t>(k)), hv(static_cast<size_t>(n)), dh(static_cast<size_t>(n * n));
    ShowStatusText("Calculating Bollerslev-Wooldridge SE");
    for (int p = 0; p < t; ++p) {
        if (PumpMessages() != 0) return false;
        // H(t) of every perturbed vector, then of the base.
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < perturbations; ++j) {
                ArchHistory h1, h2, h3;
                const RealCube* h = &histories[static_cast<size_t>(3 * j)];
                ArchHistory::ViewCell(h1, h[0], i);
                ArchHistory::ViewCell(h2, h[1], i);
                ArchHistory::ViewCell(h3, h[2], i);
                ArchObservationCovariance(h1, h2, h3, residuals[static_cast<size_t>(j)].Slice(i).Column(p).data,
                                          internals[static_cast<size_t>(i * perturbations + j)], p,
                                          covariances.data() + static_cast<size_t>(i * perturbations + j) * static_cast<size_t>(m));
            }
        ArchObservationCovariance(base1, base2, base3, baseResiduals.Column(p, 0).data, baseInternal, p, baseCovariance.data());
        if (ErrorPending()) return false;
        auto residual = [&](int j, int i, int r) { return residuals[static_cast<size_t>(j)].Slice(i)(r, p); };
        auto covariance = [&](int j, int i, int r, int c) {
            return covariances[static_cast<size_t>(i * perturbations + j) * static_cast<size_t>(m) + static_cast<size_t>(PackedIndex(n, r, c))];
        };
        // H^-1 through the same pivot test as the likelihood.
        std::vector<double> full(static_cast<size_t>(n * n));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c <= r; ++c)
                full[static_cast<size_t>(r * n + c)] = full[static_cast<size_t>(c * n + r)] =
                    baseCovariance[static_cast<size_t>(PackedIndex(n, r, c))];
        std::vector<double> factor = full;
        if (!SystemCholesky(factor, n, kCholeskyTolerance, false, nullptr)) {
            SetError(kErrorNearSingular);
            return false;
        }
        hInverse = SystemInverseFromFactor(factor, n);
        const double* e = baseResiduals.Column(p, 0).data;
        for (int r = 0; r < n; ++r) {
            double sum = 0;
            for (int c = 0; c < n; ++c) sum += hInverse[static_cast<size_t>(r * n + c)] * e[c];
            v[static_cast<size_t>(r)] = sum;
        }
        for (int i = 0; i < k; ++i) {
            for (int r = 0; r < n; ++r)
                d[static_cast<size_t>(i * n + r)] = difference(i, residual(0, i, r), residual(1, i, r), fast ? 0.0 : residual(2, i, r), fast ? 0.0 : residual(3, i, r));
            for (int r = 0; r < n; ++r)
                for (int c = 0; c <= r; ++c)
                    dh[static_cast<size_t>(r * n + c)] = dh[static_cast<size_t>(c * n + r)] =
                        difference(i, covariance(0, i, r, c), covariance(1, i, r, c), fast ? 0.0 : covariance(2, i, r, c), fast ? 0.0 : covariance(3, i, r, c));
            // Y_i = H^-1 dH_i; the score -D_i'v + 1/2 (v' dH_i v - tr Y_i).
            double* yi = y.data() + static_cast<size_t>(i * n * n);
            double trace = 0, quadratic = 0, meanPart = 0;
            for (int r = 0; r < n; ++r) {
                for (int c = 0; c < n; ++c) {
                    double sum = 0;
                    for (int l = 0; l < n; ++l) sum += hInverse[static_cast<size_t>(r * n + l)] * dh[static_cast<size_t>(l * n + c)];
                    yi[r * n + c] = sum;
                    quadratic += v[static_cast<size_t>(r)] * dh[static_cast<size_t>(r * n + c)] * v[static_cast<size_t>(c)];
                }
                trace += yi[r * n + r];
                meanPart += d[static_cast<size_t>(i * n + r)] * v[static_cast<size_t>(r)];
            }
            score[static_cast<size_t>(i)] = -meanPart + 0.5 * (quadratic - trace);
        }
        for (int i = 0; i < k; ++i) {
            for (int r = 0; r < n; ++r) {
                double sum = 0;
                for (int c = 0; c < n; ++c) sum += hInverse[static_cast<size_t>(r * n + c)] * d[static_cast<size_t>(i * n + c)];
                hv[static_cast<size_t>(r)] = sum;
            }
            for (int j = 0; j <= i; ++j) {
                double mean = 0, variance = 0;
                for (int r = 0; r < n; ++r) mean += d[static_cast<size_t>(j * n + r)] * hv[static_cast<size_t>(r)];
                const double* yi = y.data() + static_cast<size_t>(i * n * n);
                const double* yj = y.data() + static_cast<size_t>(j * n * n);
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c) variance += yi[r * n + c] * yj[c * n + r];
                a[static_cast<size_t>(i * k + j)] += mean + 0.5 * variance;
                b[static_cast<size_t>(i * k + j)] += static_cast<long double>(score[static_cast<size_t>(i)]) * score[static_cast<size_t>(j)];
            }
        }
    }
    std::vector<double> aa(static_cast<size_t>(k) * static_cast<size_t>(k)), bb(aa.size());
    for (int i = 0; i < k; ++i)
        for (int j = 0; j <= i; ++j) {
            aa[static_cast<size_t>(i * k + j)] = aa[static_cast<size_t>(j * k + i)] = static_cast<double>(a[static_cast<size_t>(i * k + j)] / t);
            bb[static_cast<size_t>(i * k + j)] = bb[static_cast<size_t>(j * k + i)] = static_cast<double>(b[static_cast<size_t>(i * k + j)] / t);
        }
    std::vector<double> aInverse;
    if (!SystemSymmetricInverse(aa, k, &aInverse)) {
        SetError(kErrorNearSingular);
        return false;
    }
    std::vector<double>& covariance = system_.results.coefCovariance;
    covariance.assign(aa.size(), 0.0);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            long double sum = 0;
            for (int r = 0; r < k; ++r)
                for (int c = 0; c < k; ++c)
                    sum += static_cast<long double>(aInverse[static_cast<size_t>(i * k + r)]) * bb[static_cast<size_t>(r * k + c)] *
                           aInverse[static_cast<size_t>(c * k + j)];
            covariance[static_cast<size_t>(i * k + j)] = static_cast<double>(sum / t);
        }
    // The handler ends at the estimates.
    return EvaluateResiduals();
}
