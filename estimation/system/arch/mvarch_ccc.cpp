// The constant conditional correlation model: each equation has its own
// GARCH variance h_i(t) = M(i) + sum A_k(i) e_i(t-k)^2 + sum D_k(i)
// e_i(t-k)^2 [e_i(t-k) < 0] + sum B_k(i) h_i(t-k) + sum X_j(i) x_j(t) + sum
// E_j z_j(t), over the lags named (not necessarily contiguous), and the
// covariances follow from constant correlations, h_ij = R(i,j) sqrt(h_i h_j).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/system/arch/mvarch_var_spec.h"
#include "estimation/system/arch/variance_workspaces.h"
#include "numerics/special/normal_family.h"

namespace {

// Carries the constant correlation model from option parsing through its variance recursion to the
// printed equations. ParseOption gathers lags and regressors, Validate checks them, and
// CountCoefficients fixes the vector lengths that later steps rely on. The internal vector holds
// one block per equation (constant, ARCH, TARCH, GARCH, individual regressors), then common
// regressors, correlations and the optional degrees of freedom. Starting values, expansion, chain
// rule, recursion and coefficient table each walk this order by position, so it can only be
// changed in all of them together. PrepareEvaluation has to precede the likelihood calls, which
// use its workspace.
inline int PackedIndex(int n, int i, int j) { return j * n - j * (j + 1) / 2 + i; }  // i >= j

bool IsNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "0.7x" is refused. The output may have been written even
    // when the result is false; callers must test the result first.
    return end && *end == '\0';
}

void Statistics(ArchCoefficientRow& row, double variance) {
    // A negative or NaN variance fails the comparison and gives an NA standard error. With an NA
    // or zero standard error the z-statistic and probability keep the values the row came with,
    // which also avoids a division by zero.
    row.se = variance >= 0 ? std::sqrt(variance) : NA;
    if (!IsNA(row.se) && row.se > 0) {
        row.z = row.value / row.se;
        // Two-sided normal probability: a z of 1.96 or -1.96 gives about 0.05.
        row.probability = 2 * NormalCdf(-std::fabs(row.z), 0);
    }
}

}  // namespace

MVArchVarSpecCCC::MVArchVarSpecCCC() = default;
MVArchVarSpecCCC::~MVArchVarSpecCCC() = default;

bool MVArchVarSpecCCC::HasAsymmetric() const { return !params_.tarch.empty() || !params_.asy.empty(); }

void MVArchVarSpecCCC::ParseOption(const std::string& word) {
    std::string name;
    std::vector<std::string> args;
    if (!SplitArchTerm(word, &name, &args)) {
        if (word == "CONST" || word == "C") params_.constant = true;
        else if (word == "TDIST") params_.studentT = true;
        else if (word.find('=') != std::string::npos) {
            const size_t sign = word.find('=');
            double value = 0;
            if (word.substr(0, sign) == "BACKCAST" && IsNumber(word.substr(sign + 1), &value)) params_.backcastWeight = value;
        }
        // Plain words change flags or the backcast weight but no lag set, so the lag lists need no
        // rebuild here.
        return;
    }
    double number = 0;
    const bool lagged = !args.empty() && IsNumber(args[0], &number);
    if (name == "ARCH" || name == "GARCH" || name == "TARCH" || name == "ASY") {
        const int lag = static_cast<int>(number);
        // The comparison with the truncated value refuses fractions: 2.5 truncates to 2, which
        // differs from 2.5. Zero, negative and non-numeric lags raise the same error.
        if (!lagged || lag != number || lag < 1) {
            SetErrorWithChars(kErrorArchTermArgument, word.c_str(), "");
            return;
        }
        std::vector<bool>& set = name == "ARCH" ? params_.arch : name == "GARCH" ? params_.garch
                                                       : name == "TARCH" ? params_.tarch : params_.asy;
        CccParams::AddLag(set, lag);
    } else if (name == "EXOG") {
        const std::vector<std::string> names = ArchSpecWords(args.empty() ? "" : args[0]);
        // Common regressors get one coefficient shared by the equations, individual ones a
        // coefficient per equation. Repeated options append to the list, so the order of naming
        // fixes the order of the coefficients.
        std::vector<std::string>& list = args.size() > 1 && args[1] == "COMMON" ? common_ : individual_;
        for (const std::string& n : names) list.push_back(n);
    } else if (name == "CONST" || name == "C") {
        const std::string w = args.empty() ? "" : args[0];
        // Under VT the constant is no longer estimated but derived in ExpandCoefficients. NONE
        // clears both flags, which Validate then refuses.
        if (w == "VT") params_.varianceTarget = true, params_.constant = false;
        else if (w == "NONE") params_.varianceTarget = false, params_.constant = false;
        else params_.constant = true, params_.varianceTarget = false;
    }
    // Rebuilding the lists from the sets keeps them sorted and free of duplicates whatever the
    // order of the options; InitHistory depends on the sorting.
    archLags_ = CccParams::Lags(params_.arch);
    tarchLags_ = CccParams::Lags(params_.tarch);
    garchLags_ = CccParams::Lags(params_.garch);
}

bool MVArchVarSpecCCC::Validate() {
    if (ErrorPending()) return false;
    // One error is reported per call. A later test overwrites an earlier one, so the order of the
    // tests is their priority: with both a bad backcast weight and no constant, the missing
    // constant is reported.
    int raised = 0;
    const size_t a = archLags_.size(), g = garchLags_.size(), t = tarchLags_.size();
    if (a + g + t == 0) raised = kErrorArchNoTerms;
    // The limit is on how many lags are named, not on how long they are: lags 1 and 12 count as
    // two.
    if (a > 9 || g > 9 || t > 9) raised = kErrorArchOrderBelowTen;
    if (params_.varianceTarget && !individual_.empty()) raised = kErrorTargetingWithExogenous;
    if (params_.varianceTarget && t > 0) raised = kErrorTargetingWithThreshold;
    // The weight may be 1 but not 0.
    if (params_.backcastWeight > 1 || params_.backcastWeight <= 0) raised = kErrorBackcastWeight;
    if (!params_.constant && !params_.varianceTarget) raised = kErrorVarianceNeedsConstant;
    if (raised) {
        SetError(raised);
        return false;
    }
    // Asymmetric terms have no place in the correlation model's variances:
    // refused by name rather than estimated as unidentified coefficients.
    if (!params_.asy.empty()) {
        std::string terms;
        for (int k : CccParams::Lags(params_.asy)) terms += (terms.empty() ? "ASY(" : ", ASY(") + std::to_string(k) + ")";
        SetErrorWithChars(kErrorInvalidOption, terms.c_str(), "in @CCC specifications");
        return false;
    }
    return true;
}

int MVArchVarSpecCCC::BlockLength() const {
    // The leading 1 is the constant's slot, which is there under variance targeting too, so the
    // offsets of the other coefficients do not depend on how the constant is obtained.
    return 1 + static_cast<int>(archLags_.size() + tarchLags_.size() + garchLags_.size() + individual_.size());
}

void MVArchVarSpecCCC::CountCoefficients() {
    if (ErrorPending()) return;
    const int correlations = n_ * (n_ - 1) / 2;
    // Two equations with one ARCH and one GARCH lag have blocks of 3, so 2*3 + 1 correlation = 7
    // internal values, or 8 with Student's t. Under variance targeting the two constants are not
    // estimated, which leaves 5 of the 7.
    internalCount_ = n_ * BlockLength() + static_cast<int>(common_.size()) + correlations + (params_.studentT ? 1 : 0);
    estimatedCount_ = internalCount_ - (params_.constant ? 0 : n_);
}

double MVArchVarSpecCCC::PairCorrelation(const std::vector<double>& estimated) const {
    // The correlation follows the equation blocks and common regressors;
    // only the degrees of freedom come after it.
    const size_t after = params_.studentT ? 2 : 1;
    // The length test keeps a vector of another layout, such as the internal one under targeting,
    // from being read at the wrong position.
    if (n_ != 2 || estimated.size() != static_cast<size_t>(estimatedCount_) || estimated.size() < after) return NA;
    return estimated[estimated.size() - after];
}

bool MVArchVarSpecCCC::ExpandCoefficients(std::vector<double>& internal, const std::vector<double>& estimated) {
    if (ErrorPending()) return false;
    internal.assign(static_cast<size_t>(internalCount_), 0.0);
    const int block = BlockLength();
    const size_t na = archLags_.size(), nt = tarchLags_.size(), ng = garchLags_.size();
    size_t in = 0;
    for (int i = 0; i < n_; ++i) {
        double* out = internal.data() + static_cast<size_t>(i) * static_cast<size_t>(block);
        if (params_.constant) out[0] = estimated[in++];
        // The estimated vector is read strictly in sequence. Only the constant may be absent from
        // it, so slots from 1 on are copied alike in both cases.
        for (int k = 1; k < block; ++k) out[k] = estimated[in++];
        if (params_.varianceTarget) {
            // The constant is chosen so that the long-run variance equals the unconditional one.
            // With A = 0.1, B = 0.8 and an unconditional variance of 2, the factor is 0.1 and the
            // constant 0.2.
            double factor = 1.0;
            for (size_t k = 0; k < na; ++k) factor -= out[1 + k];
            // A threshold term acts only on negative residuals, which carry half of the expected
            // square when the distribution is symmetric, hence the weight of one half.
            for (size_t k = 0; k < nt; ++k) factor -= 0.5 * out[1 + na + k];
            for (size_t k = 0; k < ng; ++k) factor -= out[1 + na + nt + k];
            out[0] = unconditional_[static_cast<size_t>(PackedIndex(n_, i, i))] * factor;
        }
    }
    // Common regressors, correlations and degrees of freedom follow the blocks and are the same in
    // both vectors.
    for (size_t k = static_cast<size_t>(n_) * static_cast<size_t>(block); k < internal.size(); ++k) internal[k] = estimated[in++];
    return true;
}

// Maps a gradient over the internal vector to one over the estimated vector, the counterpart of
// ExpandCoefficients. The coefficient values are not needed because the targeted constant is
// linear in them, which makes its derivatives fixed numbers.
void MVArchVarSpecCCC::ChainRule(std::vector<double>& dEstimated, const std::vector<double>& dInternal,
                                 const std::vector<double>& /*estimated*/) {
    dEstimated.assign(static_cast<size_t>(estimatedCount_), 0.0);
    const int block = BlockLength();
    const size_t na = archLags_.size(), nt = tarchLags_.size(), ng = garchLags_.size();
    size_t out = 0;
    for (int i = 0; i < n_; ++i) {
        const double* d = dInternal.data() + static_cast<size_t>(i) * static_cast<size_t>(block);
        const double pii = unconditional_.empty() ? 0.0 : unconditional_[static_cast<size_t>(PackedIndex(n_, i, i))];
        if (params_.constant) dEstimated[out++] = d[0];
        for (int k = 1; k < block; ++k) {
            double value = d[k];
            const size_t position = static_cast<size_t>(k - 1);
            if (params_.varianceTarget) {
                // The targeted constant falls by pii for each unit of an ARCH or GARCH
                // coefficient, so that share of its derivative is added here. With pii = 2, d[0] =
                // 3 and d[k] = 10 the result is 10 - 6 = 4. Positions past the GARCH terms are
                // regressors, on which the constant does not depend.
                if (position < na || (position >= na + nt && position < na + nt + ng)) value -= pii * d[0];
                else if (position < na + nt) value -= 0.5 * pii * d[0];
            }
            dEstimated[out++] = value;
        }
    }
    for (size_t k = static_cast<size_t>(n_) * static_cast<size_t>(block); k < dInternal.size(); ++k) dEstimated[out++] = dInternal[k];
}

void MVArchVarSpecCCC::StartingValues(std::vector<double>& out, const ArchUnivariateStart* earlier) {
    out.assign(static_cast<size_t>(estimatedCount_), 0.0);
    // Univariate results are used only if they hold three roots per equation; otherwise the fixed
    // starting weights apply, as if none had been passed.
    if (earlier && static_cast<int>(earlier->roots.size()) < 3 * n_) earlier = nullptr;
    const int p = static_cast<int>(archLags_.size()), r = static_cast<int>(garchLags_.size());
    // One ARCH and one GARCH lag give w = 0.4/8 = 0.05, hence starts of 3w = 0.15 and 12w = 0.6, a
    // persistence of 0.75.
    const double w = 0.4 / (p + r + 6);
    const int columns = earlier ? earlier->regressorCount : 0;
    // Each row of the univariate results holds the individual regressors first and the common ones
    // after them. A position outside the stored results starts at zero.
    auto regressor = [&](int i, size_t j) {
        const size_t at = static_cast<size_t>(i) * static_cast<size_t>(columns) + j;
        return static_cast<int>(j) < columns && at < earlier->regressors.size() ? earlier->regressors[at] : 0.0;
    };
    // The univariate fits supply roots of the coefficients; squaring them makes the starts
    // nonnegative. Columns 0, 1 and 2 serve the constant, the first ARCH lag and the first GARCH
    // lag.
    auto squared = [&](int i, int column) {
        const double root = earlier->roots[static_cast<size_t>(3 * i + column)];
        return root * root;
    };
    size_t k = 0;
    for (int i = 0; i < n_; ++i) {
        const double pii = unconditional_[static_cast<size_t>(PackedIndex(n_, i, i))];
        if (earlier) {
            if (params_.constant) out[k++] = squared(i, 0);
            // The fitted ARCH value is taken only for the first lag and only when GARCH terms
            // exist; the other lags start at a small positive value.
            for (int a = 0; a < p; ++a) out[k++] = a == 0 && r > 0 ? squared(i, 1) : 0.01;
            for (size_t a = 0; a < tarchLags_.size(); ++a) out[k++] = 0.01;
            for (int g = 0; g < r; ++g) out[k++] = g == 0 ? squared(i, 2) : 0.01;
            for (size_t x = 0; x < individual_.size(); ++x) out[k++] = regressor(i, x);
            continue;
        }
        if (params_.constant) out[k++] = (1 - (r + 6) * w) * pii;
        for (int a = 0; a < p; ++a) out[k++] = a == 0 ? 3 * w : w;
        for (size_t a = 0; a < tarchLags_.size(); ++a) out[k++] = w;
        for (int g = 0; g < r; ++g) out[k++] = g == 0 ? 12 * w : w;
        for (size_t x = 0; x < individual_.size(); ++x) out[k++] = 0.0;
    }
    // A common regressor starts at its univariate coefficient of largest
    // magnitude.
    for (size_t x = 0; x < common_.size(); ++x) {
        double largest = 0.0;
        if (earlier)
            for (int i = 0; i < n_; ++i) {
                const double b = regressor(i, individual_.size() + x);
                // Magnitudes are compared but the sign is kept: 0.3 and -0.5 give -0.5.
                if (std::fabs(b) > std::fabs(largest)) largest = b;
            }
        out[k++] = largest;
    }
    // The pair fits' correlations where FLEXM gave them, else those of the
    // residual covariance.
    const size_t pairCount = static_cast<size_t>(n_) * static_cast<size_t>(n_ - 1) / 2;
    // A list of the wrong length is ignored as a whole, while a single NA falls back for that pair
    // alone. Pairs run (1,2), (1,3), (2,3) for three equations, the order in which
    // ConditionalCovariance reads them.
    const bool fromPairs = earlier && earlier->correlations.size() == pairCount;
    size_t pair = 0;
    for (int a = 0; a < n_; ++a)
        for (int b = a + 1; b < n_; ++b, ++pair) {
            if (fromPairs && !IsNA(earlier->correlations[pair])) {
                out[k++] = earlier->correlations[pair];
                continue;
            }
            const double paa = unconditional_[static_cast<size_t>(PackedIndex(n_, a, a))];
            const double pbb = unconditional_[static_cast<size_t>(PackedIndex(n_, b, b))];
            // The larger index goes first because PackedIndex needs its row at or below its
            // column. A covariance of 1 with variances 4 and 1 gives 0.5.
            out[k++] = unconditional_[static_cast<size_t>(PackedIndex(n_, b, a))] / std::sqrt(paa * pbb);
        }
    if (params_.studentT) out[k++] = 7.0;
}

void MVArchVarSpecCCC::InitHistory(ArchHistory& h1, ArchHistory& h2, ArchHistory& h3) {
    int longest = 0;
    for (int k : archLags_) longest = std::max(longest, k);
    for (int k : tarchLags_) longest = std::max(longest, k);
    // The last lag is the longest because the list is ascending.
    const int garch = garchLags_.empty() ? 0 : garchLags_.back();
    h1.Shape(M(), garch + 1);
    // Each column starts from the presample covariance, so a GARCH term finds a value when its lag
    // reaches back before the first observation. The extra column 0 holds the current period.
    for (int c = 0; c < h1.columns; ++c)
        for (int j = 0; j < h1.rows; ++j) h1.Column(c)[j] = presample_[static_cast<size_t>(j)];
    h2.Shape(n_, longest + 1);
    // NA marks residuals from before the sample. ConditionalCovariance tests for it, so a zero
    // here would be taken for a real residual.
    std::fill(h2.values.begin(), h2.values.end(), NA);
    // The presample variances stand in for the squared residuals before the
    // first observation; they travel with the history, so that recursions
    // with different presamples can run side by side.
    h3.Shape(n_, 1);
    for (int i = 0; i < n_; ++i) h3.Column(0)[i] = presample_[static_cast<size_t>(PackedIndex(n_, i, i))];
}

// Opens column 0 for the current observation. ConditionalCovariance reads column k as lag k, so
// the push of an observation's residuals has to come before its covariance is computed.
void MVArchVarSpecCCC::PushHistory(ArchHistory& h1, ArchHistory& h2, const double* e, ArchHistory& /*h3*/) {
    h1.Shift();
    for (int j = 0; j < h1.rows; ++j) h1.Column(0)[j] = 0.0;
    h2.Shift();
    for (int i = 0; i < n_; ++i) h2.Column(0)[i] = e[i];
}

void MVArchVarSpecCCC::ConditionalCovariance(ArchHistory& h1, ArchHistory& h2, ArchHistory& h3,
                                             const std::vector<double>& internal, int position) {
    const int block = BlockLength();
    const size_t na = archLags_.size(), nt = tarchLags_.size(), ng = garchLags_.size();
    double* out = h1.Column(0);
    // Individual regressors come first in the stored values and common ones follow, hence the
    // offset at the common terms below. A missing series or position gives NA rather than reading
    // out of range.
    auto value = [&](size_t regressor) {
        return regressor < exogValues_.size() && static_cast<size_t>(position) < exogValues_[regressor].size()
                   ? exogValues_[regressor][static_cast<size_t>(position)]
                   : NA;
    };
    std::vector<double> h(static_cast<size_t>(n_));
    for (int i = 0; i < n_; ++i) {
        const double* theta = internal.data() + static_cast<size_t>(i) * static_cast<size_t>(block);
        const double qii = h3.Column(0)[i];
        // The sum is kept in long double, which reduces rounding where that type is wider than
        // double, and is narrowed once at the end.
        long double sum = theta[0];
        for (size_t k = 0; k < na; ++k) {
            const double e = h2.Column(archLags_[k])[i];
            sum += static_cast<long double>(theta[1 + k]) * (IsNA(e) ? qii : e * e);
        }
        // Threshold terms before the first observation contribute nothing.
        for (size_t k = 0; k < nt; ++k) {
            const double e = h2.Column(tarchLags_[k])[i];
            if (!IsNA(e) && e < 0) sum += static_cast<long double>(theta[1 + na + k]) * e * e;
        }
        for (size_t k = 0; k < ng; ++k)
            sum += static_cast<long double>(theta[1 + na + nt + k]) * h1.Column(garchLags_[k])[PackedIndex(n_, i, i)];
        for (size_t j = 0; j < individual_.size(); ++j) sum += static_cast<long double>(theta[1 + na + nt + ng + j]) * value(j);
        const double* common = internal.data() + static_cast<size_t>(n_) * static_cast<size_t>(block);
        for (size_t j = 0; j < common_.size(); ++j) sum += static_cast<long double>(common[j]) * value(individual_.size() + j);
        h[static_cast<size_t>(i)] = static_cast<double>(sum);
    }
    // The correlations start after the equation blocks and the common regressors. The covariances
    // need a second pass because both variances of a pair must be known first.
    const double* rho = internal.data() + static_cast<size_t>(n_) * static_cast<size_t>(block) + common_.size();
    int r = 0;
    for (int a = 0; a < n_; ++a) {
        out[PackedIndex(n_, a, a)] = h[static_cast<size_t>(a)];
        for (int b = a + 1; b < n_; ++b, ++r)
            out[PackedIndex(n_, b, a)] = rho[r] * std::sqrt(h[static_cast<size_t>(a)]) * std::sqrt(h[static_cast<size_t>(b)]);
    }
}

void MVArchVarSpecCCC::PrepareEvaluation(const double* presampleResiduals) {
    // The workspace is built once, from the lags and distribution known at the first call, so the
    // options must be complete by then. Later calls only prime it again with the presample values.
    if (!workspace_) workspace_ = std::make_unique<CccWorkspace>(n_, archLags_, garchLags_, params_.studentT);
    std::vector<double> h0(static_cast<size_t>(n_));
    for (int i = 0; i < n_; ++i) h0[static_cast<size_t>(i)] = presample_[static_cast<size_t>(PackedIndex(n_, i, i))];
    workspace_->Prime(h0.data(), presampleResiduals);
}

// Dereferences the workspace without a test, so PrepareEvaluation must have run.
double MVArchVarSpecCCC::ObservationLogLikelihood(const double* residuals, const std::vector<double>& internal) {
    return workspace_->LogLikelihood(residuals, internal.data());
}

double MVArchVarSpecCCC::ObservationDerivatives(const double* residuals, const std::vector<double>& internal,
                                                std::vector<double>& gradient, double* meanShift) {
    // The gradient has the internal layout; ChainRule converts it to the estimated one.
    gradient.assign(internal.size(), 0.0);
    return workspace_->Derivatives(residuals, internal.data(), gradient.data(), meanShift);
}

std::vector<ArchCoefficientRow> MVArchVarSpecCCC::CoefficientTable(const std::vector<double>& estimated,
                                                                   const std::vector<double>& covariance) {
    std::vector<ArchCoefficientRow> rows;
    std::vector<double> internal;
    // A pending error leaves the table empty.
    if (!ExpandCoefficients(internal, estimated)) return rows;
    const int w = estimatedCount_;
    size_t k = 0;
    // Each call consumes the next estimated coefficient, so the calls below must follow the order
    // of the estimated vector exactly; a name added out of turn would shift the values of the rows
    // after it.
    auto add = [&](const std::string& name) {
        ArchCoefficientRow row{name, estimated[k], NA, NA, NA};
        // Picks the diagonal of a square matrix stored in one vector: with 7 coefficients the
        // third has its variance at 2*7 + 2 = 16. Without a matrix the statistics stay NA.
        if (!covariance.empty()) Statistics(row, covariance[k * static_cast<size_t>(w) + k]);
        rows.push_back(row);
        ++k;
    };
    const int block = BlockLength();
    for (int i = 0; i < n_; ++i) {
        const std::string eq = "(" + std::to_string(i + 1) + ")";
        if (params_.constant) add(" M" + eq);
        else if (params_.varianceTarget)
            rows.push_back({" M" + eq, internal[static_cast<size_t>(i) * static_cast<size_t>(block)], NA, NA, NA});
        for (int lag : archLags_) add(" A" + std::to_string(lag) + eq);
        for (int lag : tarchLags_) add(" D" + std::to_string(lag) + eq);
        for (int lag : garchLags_) add(" B" + std::to_string(lag) + eq);
        for (size_t j = 0; j < individual_.size(); ++j) add(" X" + std::to_string(j + 1) + eq);
    }
    for (size_t j = 0; j < common_.size(); ++j) add(" E" + std::to_string(j + 1));
    for (int a = 0; a < n_; ++a)
        for (int b = a + 1; b < n_; ++b) add(" R(" + std::to_string(a + 1) + "," + std::to_string(b + 1) + ")");
    if (params_.studentT) add(" T-DIST-D.F.");
    return rows;
}

std::vector<std::string> MVArchVarSpecCCC::RepresentationText(const std::vector<ArchCoefficientRow>& rows, bool full) {
    std::vector<std::string> lines;
    std::string general = "GARCH(i) = ";
    general += params_.varianceTarget ? "M(i) + " : "M(i)";
    // Despite its name, the flag is true when the next term needs a plus sign. The targeting text
    // already ends in one, so the first term there is added without it.
    bool first = !params_.varianceTarget;
    auto plus = [&]() {
        std::string s = first ? " + " : "";
        first = true;
        return s;
    };
    for (int lag : archLags_) general += plus() + "A" + std::to_string(lag) + "(i)*RESID(i)(-" + std::to_string(lag) + ")^2";
    for (int lag : tarchLags_) {
        const std::string r = "RESID(i)(-" + std::to_string(lag) + ")";
        general += plus() + "D" + std::to_string(lag) + "(i)*" + r + "^2*(" + r + "<0)";
    }
    for (int lag : garchLags_) general += plus() + "B" + std::to_string(lag) + "(i)*GARCH(i)(-" + std::to_string(lag) + ")";
    for (size_t j = 0; j < individual_.size(); ++j) general += " + X" + std::to_string(j + 1) + "(i)*" + individual_[j];
    for (size_t j = 0; j < common_.size(); ++j) general += " + E" + std::to_string(j + 1) + "*" + common_[j];
    const std::string covariance = "COV(i,j) = R(i,j)*@SQRT(GARCH(i)*GARCH(j))";
    std::string target;
    // Spells out the rule by which ExpandCoefficients derives the constant, including the half
    // weight on threshold terms; the two must be changed together.
    if (params_.varianceTarget) {
        target = "M(i) = [uncond var(i)]*(1";
        for (int lag : archLags_) target += " - A" + std::to_string(lag) + "(i)";
        for (int lag : tarchLags_) target += " - 0.5*D" + std::to_string(lag) + "(i)";
        for (int lag : garchLags_) target += " - B" + std::to_string(lag) + "(i)";
        target += ")";
    }
    // The short form gives only the general equations and needs no coefficient values, so the rows
    // are not read.
    if (!full) {
        lines.push_back(std::string(n_ > 1 ? "Covariance" : "Variance") + " specification: Constant Conditional Correlation");
        lines.push_back(general);
        if (n_ > 1) lines.push_back(covariance);
        if (!target.empty()) lines.push_back(target);
        lines.push_back("");
        return lines;
    }
    const char* rule = "=====================";
    // With a single equation the general form is left out and only the equation with its
    // coefficients follows.
    if (n_ > 1) {
        lines.push_back("Variance and Covariance Representations:");
        lines.push_back(rule);
        lines.push_back(general);
        lines.push_back("");
        lines.push_back(covariance);
        lines.push_back("");
        if (!target.empty()) {
            lines.push_back(target);
            lines.push_back("");
        }
    }
    std::vector<std::string> named, substituted;
    ElementEquations(rows, &named, &substituted);
    AppendElementEquations(lines, n_ > 1 ? "Variance and Covariance Equations:" : "Variance Equation:", rule, named, substituted);
    return lines;
}

// One equation per variance, then one per covariance, written with the
// coefficients' names (`named`) and with their estimates (`substituted`,
// 12 significant digits; NA for a name the table lacks). Under variance
// targeting a variance starts with its unconditional value times one less
// the persistence its ARCH, TARCH and GARCH terms give.
void MVArchVarSpecCCC::ElementEquations(const std::vector<ArchCoefficientRow>& rows, std::vector<std::string>* named,
                                        std::vector<std::string>* substituted) const {
    auto number = [](double value) {
        if (IsNA(value)) return std::string("NA");
        char text[40];
        std::snprintf(text, sizeof text, "%.12g", value);
        return std::string(text);
    };
    // Rows are found by name, not by position. The table's names start with a blank, hence the
    // trimming, and the rest must match what CoefficientTable builds.
    auto valueText = [&](const std::string& name) {
        for (const ArchCoefficientRow& row : rows)
            if (TrimmedBlanks(row.name) == name) return number(row.value);
        return std::string("NA");
    };
    for (int e = 0; e < n_; ++e) {
        const std::string i = std::to_string(e + 1), own = "(" + i + ")";
        std::string names = "GARCH" + i + " = ", values = names;
        // Both texts grow term by term: a coefficient (its name or value) and what it multiplies.
        auto add = [&](const std::string& coefficient, const std::string& times, bool first) {
            names += (first ? "" : " + ") + coefficient + times;
            const std::string shown = valueText(coefficient);
            // A negative value turns the joining sign into a minus: -0.05 is written as " - 0.05"
            // and not " + -0.05". The first term keeps its own sign.
            if (!first && shown[0] == '-') values += " - " + shown.substr(1) + times;
            else values += (first ? "" : " + ") + shown + times;
        };
        if (params_.varianceTarget) {
            // Without an unconditional covariance the text shows NA for the variance.
            const double pii = unconditional_.empty() ? NA : unconditional_[static_cast<size_t>(PackedIndex(n_, e, e))];
            std::string factorNames = "*(1", factorValues = "*(1";
            // Adds one coefficient to both versions of the persistence factor, so names and values
            // stay parallel, e.g. "*(1 - A1(1) - B1(1))" beside the same text with numbers.
            auto less = [&](const std::string& weight, const std::string& coefficient) {
                factorNames += " - " + weight + coefficient;
                factorValues += " - " + weight + valueText(coefficient);
            };
            for (int lag : archLags_) less("", "A" + std::to_string(lag) + own);
            for (int lag : tarchLags_) less("0.5*", "D" + std::to_string(lag) + own);
            for (int lag : garchLags_) less("", "B" + std::to_string(lag) + own);
            names += number(pii) + factorNames + ")";
            values += number(pii) + factorValues + ")";
        } else {
            add("M" + own, "", true);
        }
        for (int lag : archLags_) {
            const std::string r = "RESID" + i + "(-" + std::to_string(lag) + ")";
            add("A" + std::to_string(lag) + own, "*" + r + "^2", false);
        }
        for (int lag : tarchLags_) {
            const std::string r = "RESID" + i + "(-" + std::to_string(lag) + ")";
            add("D" + std::to_string(lag) + own, "*" + r + "^2*(" + r + "<0)", false);
        }
        for (int lag : garchLags_)
            add("B" + std::to_string(lag) + own, "*GARCH" + i + "(-" + std::to_string(lag) + ")", false);
        for (size_t j = 0; j < individual_.size(); ++j) add("X" + std::to_string(j + 1) + own, "*" + individual_[j], false);
        for (size_t j = 0; j < common_.size(); ++j) add("E" + std::to_string(j + 1), "*" + common_[j], false);
        named->push_back(names);
        substituted->push_back(values);
    }
    // Pairs are named with the smaller index first, as in the table; R(2,1) would not be found
    // there and would print as NA.
    for (int a = 0; a < n_; ++a)
        for (int b = a + 1; b < n_; ++b) {
            const std::string i = std::to_string(a + 1), j = std::to_string(b + 1);
            const std::string r = "R(" + i + "," + j + ")";
            const std::string tail = "*@sqrt(GARCH" + i + "*GARCH" + j + ")";
            named->push_back("COV" + i + "_" + j + " = " + r + tail);
            substituted->push_back("COV" + i + "_" + j + " = " + valueText(r) + tail);
        }
}
