// What every distribution class shares: the parameter flags and indices,
// the checks, standard errors, report lines and options, the one-time fit
// from data and the iterative maximum-likelihood fit.
#include "numerics/classes/basic_dist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <strings.h>

#include "core/text/current_error.h"
#include "numerics/classes/dist_families.h"
#include "numerics/special/conventions.h"

namespace {

constexpr double kDefaultConvergence = 1e-8;
constexpr int kDefaultIterations = 500;

std::string NumberG12(double x) {
    if (IsMissing(x)) return "NA";
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", x);
    return text;
}

std::string NumberG8(double x) {
    if (IsMissing(x)) return "NA";
    char text[40];
    std::snprintf(text, sizeof text, "%.8g", x);
    return text;
}

// Solves the k x k symmetric positive definite system a d = b by Cholesky;
// false when a is not positive definite. k is at most 3.
bool CholeskySolve(const double a[3][3], const double* b, int k, double* d) {
    // Builds the lower triangular factor l with l times its transpose equal to a, reading only the
    // lower triangle of a. For a = {{4, 2}, {2, 3}} the rows of l are (2) and (1, sqrt 2).
    double l[3][3] = {};
    for (int i = 0; i < k; ++i)
        for (int j = 0; j <= i; ++j) {
            double sum = a[i][j];
            for (int m = 0; m < j; ++m) sum -= l[i][m] * l[j][m];
            if (i == j) {
                // Written as a negated comparison so that a NaN pivot is refused along with zero
                // and negative ones.
                if (!(sum > 0)) return false;
                l[i][i] = std::sqrt(sum);
            } else {
                l[i][j] = sum / l[j][j];
            }
        }
    // Forward substitution solves l y = b. With the matrix above and b = (2, 3), y is (1, sqrt 2).
    double y[3];
    for (int i = 0; i < k; ++i) {
        double sum = b[i];
        for (int m = 0; m < i; ++m) sum -= l[i][m] * y[m];
        y[i] = sum / l[i][i];
    }
    // Back substitution uses the transpose of l, hence l[m][i], and must run from the last row up
    // because each d[i] needs the later ones. The example ends with d = (0, 1).
    for (int i = k - 1; i >= 0; --i) {
        double sum = y[i];
        for (int m = i + 1; m < k; ++m) sum -= l[m][i] * d[m];
        d[i] = sum / l[i][i];
    }
    return true;
}

// The inverse of a symmetric positive definite k x k matrix; false when it
// is singular.
bool InvertSymmetric(const double a[3][3], int k, double inverse[3][3]) {
    // Each column of the inverse is the solution for one unit vector. The matrix is factored again
    // for each column, which costs little at this size.
    for (int column = 0; column < k; ++column) {
        double unit[3] = {0, 0, 0}, solved[3];
        unit[column] = 1;
        if (!CholeskySolve(a, unit, k, solved)) return false;
        for (int row = 0; row < k; ++row) inverse[row][column] = solved[row];
    }
    return true;
}

}  // namespace

EDFResults::EDFResults() {
    for (auto& row : table)
        for (double& cell : row) cell = NA;
}

const char* EDFResults::GetStatisticName(int row) {
    static const char* const kNames[kRowCount] = {"Kolmogorov (D+)", "Kolmogorov (D-)", "Kolmogorov (D)",
                                                  "Lilliefors (D)", "Kuiper (V)", "Cramer-von Mises (W2)",
                                                  "Watson (U2)", "Anderson-Darling (A2)"};
    return row >= 0 && row < kRowCount ? kNames[row] : "";
}

// Bounds 0.05 and 0.1 print as "[0.05, 0.1)". A lower bound of 0 is tested first, so the pair 0
// and 1 prints as "< 1". The row is not checked here and must be a valid table row.
std::string EDFResults::FormatProbabilityBounds(int row) const {
    const double lower = table[row][kLowerBound], upper = table[row][kUpperBound];
    if (lower == 0) return "< " + NumberG12(upper);
    if (upper == 1) return "> " + NumberG12(lower);
    return "[" + NumberG12(lower) + ", " + NumberG12(upper) + ")";
}

basic_dist::basic_dist(int paramCount, int mark) : paramCount_(paramCount), mark_(mark) {}

basic_dist::~basic_dist() = default;

std::string basic_dist::GetParamSummary() const {
    std::string text = "(";
    for (int i = 0; i < paramCount_; ++i) {
        if (i) text += ", ";
        text += NumberG12(GetParam(i));
        std::string name = GetParamName(i, 1);
        // GetParamName with 1 puts a star on the names of fixed parameters, and the test turns
        // that round: here the star follows the values of estimated ones. An estimated 1.5 and a
        // fixed 2 give "(1.5*, 2)".
        if (name.empty() || name.back() != '*') text += "*";
    }
    return text + ")";
}

int basic_dist::GetEstimatedCount() const {
    std::vector<int> positions;
    EstimatedPositions(&positions);
    return static_cast<int>(positions.size());
}

double basic_dist::GetPlotLower(double lo, double) const {
    const double q = Quantile(0.005);
    if (IsMissing(lo)) return q;
    // The margin is a tenth of the magnitude of lo, so it widens the range for negative values
    // too: -20 becomes -22. A lo of 0 gets no margin.
    return std::min(q, lo - std::fabs(0.1 * lo));
}

double basic_dist::GetPlotUpper(double hi, double) const {
    const double q = Quantile(0.995);
    if (IsMissing(hi)) return q;
    return std::max(q, hi + std::fabs(0.1 * hi));
}

// The default is the product of scores, which stands for the second derivative with its sign
// reversed. An override must keep that sign, because the fit factors the sum as positive definite
// and adds the resulting step.
double basic_dist::HessianTerm(int i, int j, double x) const { return ScoreTerm(i, x) * ScoreTerm(j, x); }

int basic_dist::CheckParams() const {
    if (valid_ == 1) return 1;
    // An error already pending is kept, so the first cause is the one reported. The test above
    // reads the stored valid_, which has to be refreshed after the parameters change.
    if (!ErrorPending()) {
        std::string detail = GetName() + " Distribution: " + DescribeParams();
        SetErrorWithChars(kErrorInvalidParameter, "", detail.c_str());
    }
    return 0;
}

double basic_dist::GetStdError(int i) const {
    if (ErrorPending() || i < 0 || i >= paramCount_) return NA;
    // The covariance is indexed by parameter position, not by coefficient number, so i means the
    // same here as in GetParam.
    const double variance = covariance_[i][i];
    if (CheckNonNegativeArg(variance, 0)) return NA;
    return std::sqrt(variance);
}

void basic_dist::FillCovariance(double value) {
    for (auto& row : covariance_)
        for (double& cell : row) cell = value;
}

// Setting fitted_ makes a later EstimateFromData return at once, which keeps parameters obtained
// some other way.
void basic_dist::MarkFitted() {
    fitted_ = 1;
    valid_ = IsValid();
}

std::string basic_dist::GetMessageLine(int i) const {
    return i >= 0 && i < messageCount_ ? messages_[static_cast<size_t>(i)] : std::string();
}

void basic_dist::ReportMessage(const std::string& line) {
    // The report holds ten lines; later ones are dropped.
    if (messageCount_ >= kMaxMessages) return;
    messages_.push_back(line);
    ++messageCount_;
}

void basic_dist::SetOptions(const std::vector<std::string>& options) {
    options_.assign(options.begin(), options.begin() + std::min<size_t>(options.size(), kMaxOptions));
}

bool basic_dist::HasOption(const char* word) const {
    for (const std::string& option : options_)
        if (strcasecmp(option.c_str(), word) == 0) return true;
    return false;
}

std::string basic_dist::OptionValue(const char* key) const {
    const size_t length = std::strlen(key);
    // The '=' must follow the key directly, so key "C" matches "C=1e-6" but not "CONV=1e-6". The
    // size test comes first to keep option[length] within the text. "C=" gives an empty value, the
    // same result as an absent key.
    for (const std::string& option : options_)
        if (option.size() > length && option[length] == '=' && strncasecmp(option.c_str(), key, length) == 0)
            return option.substr(length + 1);
    return std::string();
}

void basic_dist::EstimateFromData(const double* data, const std::vector<int>& index, int extra) {
    if (ErrorPending() || fitted_) return;
    // A single missing value among the indexed positions fails the whole fit, so callers must
    // leave such positions out of index.
    for (int position : index)
        if (IsMissing(data[position])) {
            SetError(kErrorMissingData);
            return;
        }
    n_ = static_cast<int>(index.size());
    // There must be more observations than estimated parameters: with two estimated, at least
    // three.
    if (n_ <= GetEstimatedCount()) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    // Parameters that are already valid are not estimated again.
    if (HasEstimatedParams() && valid_ != 1) EstimateParams(data, index, extra);
    if (ErrorPending()) return;
    // CheckParams reads the stored flag, so valid_ has to be recomputed from the new estimates
    // first.
    valid_ = IsValid();
    fitted_ = 1;
    CheckParams();
}

// Gives the lowest double while an error is pending, and NA for invalid parameters or a density
// that is not positive. The last case also sets an error naming the observation, counted from one.
double basic_dist::LogLikelihoodAt(const double* data, const std::vector<int>& index) const {
    if (ErrorPending()) return std::numeric_limits<double>::lowest();
    if (!IsValid()) return NA;
    double sum = 0;
    for (int position : index) {
        const double density = Density(data[position]);
        if (!(density > 0)) {
            std::string detail = std::to_string(position + 1) +
                                 ": possible domain error for data or parameters from assumed distribution";
            SetErrorWithChars(kErrorNonPositiveLikelihood, "", detail.c_str());
            return NA;
        }
        sum += std::log(density);
    }
    return sum;
}

int basic_dist::FitByMaximumLikelihood(const double* data, const std::vector<int>& index,
                                       std::vector<double> start) {
    // The result is 0 for convergence with an invertible curvature matrix, 1 for convergence
    // without one and 2 when no step improves the likelihood. It stays 3 when the fit does not
    // run, fails at the starting values or uses up its iterations.
    int status = 3;
    if (ErrorPending() || valid_ == 1 || !HasEstimatedParams()) return status;
    std::vector<int> positions;
    EstimatedPositions(&positions);
    const int k = static_cast<int>(positions.size());
    if (HasOption("S")) start = userStart_;
    // A short list of starting values is filled with NA, which the IsValid checks in these base
    // classes refuse, so the fit then stops at its first evaluation.
    start.resize(static_cast<size_t>(k), NA);

    double tolerance = kDefaultConvergence;
    int maxIterations = kDefaultIterations;
    // The spellings are tried in turn and the last one with a positive value wins: "C=1e-4"
    // together with "CONV=1e-6" gives 1e-6. Zero, negative or unreadable values leave the setting
    // as it was.
    for (const char* key : {"C", "CONVERGENCE", "CONVERGE", "CONV"}) {
        const std::string value = OptionValue(key);
        if (!value.empty() && std::atof(value.c_str()) > 0) tolerance = std::atof(value.c_str());
    }
    for (const char* key : {"M", "MAXIT", "MAXITER", "MAXITERS"}) {
        const std::string value = OptionValue(key);
        if (!value.empty() && std::atoi(value.c_str()) > 0) maxIterations = std::atoi(value.c_str());
    }
    const bool outerProducts = HasOption("B");
    ReportMessage(std::string("Method: Maximum Likelihood ") + (outerProducts ? "(BHHH)" : "(Marquardt)"));
    if (HasOption("SHOWOPTS")) {
        ReportMessage("Estimation settings: tol=" + NumberG8(tolerance));
        std::string line = "Initial Values: ";
        for (int i = 0; i < k; ++i)
            line += (i ? ", C(" : "C(") + std::to_string(i + 1) + ")=" + NumberG8(start[static_cast<size_t>(i)]);
        ReportMessage(line);
    }

    // The log likelihood at theta, NA where the parameters are not usable or
    // some density is not positive; with report set those say why.
    auto logLikelihood = [&](const std::vector<double>& theta, bool report) -> double {
        // Evaluating a point writes it into the object, so a rejected trial leaves its values
        // behind. That is why theta is set again before derivatives are taken.
        SetParamsFromCoefs(theta);
        if (!IsValid()) {
            if (report) SetErrorWithChars(kErrorInvalidParameter, "", "distribution");
            return NA;
        }
        double sum = 0;
        for (int position : index) {
            const double density = Density(data[position]);
            if (!(density > 0) || IsMissing(density)) {
                if (report) {
                    std::string detail = std::to_string(position + 1) +
                                         ": possible domain error for data or parameters from assumed distribution";
                    SetErrorWithChars(kErrorNonPositiveLikelihood, "", detail.c_str());
                }
                return NA;
            }
            sum += std::log(density);
        }
        return sum;
    };
    // Scores and summed Hessian terms at the parameters now set.
    auto derivatives = [&](double* gradient, double hessian[3][3]) -> bool {
        for (int i = 0; i < k; ++i) {
            gradient[i] = 0;
            for (int j = 0; j < k; ++j) hessian[i][j] = 0;
        }
        for (int position : index) {
            const double x = data[position];
            for (int i = 0; i < k; ++i) {
                gradient[i] += ScoreTerm(i, x);
                // Only the lower triangle is summed over the data; the loop after it mirrors the
                // result.
                for (int j = 0; j <= i; ++j)
                    hessian[i][j] += outerProducts ? ScoreTerm(i, x) * ScoreTerm(j, x) : HessianTerm(i, j, x);
            }
        }
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < i; ++j) hessian[j][i] = hessian[i][j];
        for (int i = 0; i < k; ++i)
            if (IsMissing(gradient[i])) return false;
        return true;
    };

    std::vector<double> theta = start;
    double current = logLikelihood(theta, true);
    if (ErrorPending()) {
        // An invalid starting point is reported again under the distribution's name. A density
        // error stays as it is, since it already names the observation.
        if (ErrorCode() == kErrorInvalidParameter) {
            std::string subject = GetName() + " distribution. Unable to evaluate likelihood at starting values";
            ClearError();
            SetErrorWithChars(kErrorInvalidParameter, subject.c_str(), "");
        }
        return status;
    }
    int iteration = 0;
    double hessian[3][3];
    bool converged = false, stuck = false;
    while (iteration < maxIterations && !converged && !stuck) {
        ++iteration;
        double gradient[3];
        SetParamsFromCoefs(theta);
        if (!derivatives(gradient, hessian)) {
            stuck = true;
            break;
        }
        // Newton's step, damped towards the gradient (Marquardt) while the
        // summed curvature is not positive definite or the step fails.
        double lambda = 0;
        bool improved = false;
        std::vector<double> trial(theta.size());
        for (int attempt = 0; attempt < 60 && !improved; ++attempt) {
            double damped[3][3], step[3];
            // Damping grows with the size of each diagonal term: at lambda 1e-4 a diagonal of 50
            // gains about 0.005. The 1e-12 keeps the addition above zero when a diagonal term is
            // 0.
            for (int i = 0; i < k; ++i)
                for (int j = 0; j < k; ++j)
                    damped[i][j] = hessian[i][j] + (i == j ? lambda * (std::fabs(hessian[i][i]) + 1e-12) : 0);
            if (!CholeskySolve(damped, gradient, k, step)) {
                lambda = lambda == 0 ? 1e-4 : lambda * 10;
                continue;
            }
            double length = 1;
            // Tries the full step, then a half, a quarter and so on, until the likelihood is
            // acceptable. A step into invalid parameters gives NA and is shortened in the same
            // way.
            for (int halving = 0; halving < 40 && !improved; ++halving, length *= 0.5) {
                for (int i = 0; i < k; ++i) trial[static_cast<size_t>(i)] = theta[static_cast<size_t>(i)] + length * step[i];
                const double value = logLikelihood(trial, false);
                // A tiny relative drop is accepted, so rounding near the maximum does not count as
                // failure. At a log likelihood of -1000 the allowance is 1e-9.
                if (!IsMissing(value) && value >= current - 1e-12 * std::fabs(current)) {
                    // The largest relative move over the coefficients decides convergence. Moving
                    // from 2 to 2.00000001 is a change of 5e-9, within the default tolerance. The
                    // 1e-10 floor avoids dividing by zero.
                    double change = 0;
                    for (int i = 0; i < k; ++i)
                        change = std::max(change, std::fabs(length * step[i]) /
                                                      std::max(std::fabs(theta[static_cast<size_t>(i)]), 1e-10));
                    theta = trial;
                    // An accepted step that brings no gain also ends the search. This must be
                    // worked out before current is overwritten.
                    converged = change <= tolerance || value - current <= 0;
                    current = value;
                    improved = true;
                }
            }
            if (!improved) lambda = lambda == 0 ? 1e-4 : lambda * 10;
        }
        if (!improved) stuck = true;
    }
    // The last evaluation may have been a rejected trial, so the accepted theta is put back before
    // the curvature is taken and the fit ends.
    SetParamsFromCoefs(theta);
    double gradient[3];
    const bool haveCurvature = derivatives(gradient, hessian);
    double inverse[3][3];
    const bool invertible = haveCurvature && InvertSymmetric(hessian, k, inverse);
    const std::string count = std::to_string(iteration) + (iteration == 1 ? " iteration" : " iterations");
    if (converged) {
        status = invertible ? 0 : 1;
        ReportMessage("Convergence achieved after " + count);
    } else if (stuck) {
        status = 2;
        ReportMessage("Failure to improve likelihood after " + count);
    } else {
        ReportMessage("Convergence not achieved after " + count);
    }
    ReportMessage("Covariance matrix computed using second derivatives");
    // Coefficient order is mapped to parameter positions. With only the scale estimated, positions
    // is {1} and inverse[0][0] goes to covariance_[1][1]; entries of fixed parameters are not
    // touched.
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            covariance_[positions[static_cast<size_t>(i)]][positions[static_cast<size_t>(j)]] =
                invertible ? inverse[i][j] : NA;
    return status;
}

// ---------------------------------------------------------------------------

location_scale_base_dist::location_scale_base_dist(double first, double second, int paramCount, int mark)
    : basic_dist(paramCount, mark),
      location(first),
      scale(second),
      locationEstimated(IsMissing(first) ? 1 : 0),
      scaleEstimated(IsMissing(second) ? 1 : 0) {}

double location_scale_base_dist::GetParam(int i) const { return i == 0 ? location : i == 1 ? scale : NA; }

// Bit 0 marks an estimated location and bit 1 an estimated scale, so 3 means both. The index
// methods and ScoreTerm depend on this layout.
int location_scale_base_dist::GetEstimatedMask() const { return locationEstimated | (scaleEstimated << 1); }

int location_scale_base_dist::GetLocationIndex() const {
    const int mask = GetEstimatedMask();
    return mask == 1 || mask == 3 ? 0 : -1;
}

// The scale is coefficient 0 when estimated alone and 1 when it follows the location; -1 means it
// is fixed.
int location_scale_base_dist::GetScaleIndex() const {
    const int mask = GetEstimatedMask();
    return mask == 2 ? 0 : mask == 3 ? 1 : -1;
}

void location_scale_base_dist::EstimatedPositions(std::vector<int>* positions) const {
    positions->clear();
    if (locationEstimated) positions->push_back(0);
    if (scaleEstimated) positions->push_back(1);
}

// Fixed parameters keep their values, and so does an estimated one whose coefficient is not
// supplied. Nothing changes while an error is pending.
void location_scale_base_dist::SetParamsFromCoefs(const std::vector<double>& coefficients) {
    if (ErrorPending()) return;
    const int l = GetLocationIndex(), s = GetScaleIndex();
    if (locationEstimated && l >= 0 && l < static_cast<int>(coefficients.size())) location = coefficients[static_cast<size_t>(l)];
    if (scaleEstimated && s >= 0 && s < static_cast<int>(coefficients.size())) scale = coefficients[static_cast<size_t>(s)];
}

double location_scale_base_dist::Standardize(double x) const {
    if (IsMissing(scale) || scale < 0 || IsMissing(x)) return NA;
    return (x - location) / scale;
}

double location_scale_base_dist::ZScaleDerivative(double x) const {
    if (IsMissing(scale) || scale < 0 || IsMissing(x)) return NA;
    // The derivative of (x - location) / scale with respect to the scale. For location 1, scale 2
    // and x = 5 it is -4 / 4 = -1.
    return -(x - location) / (scale * scale);
}

location_scale_dist::location_scale_dist(double location, double scale, int mark)
    : location_scale_base_dist(location, scale, 2, mark) {
    // Virtual calls do not reach a derived class during construction, so valid_ reflects only this
    // class's rule until it is set again.
    valid_ = location_scale_dist::IsValid();
}

int location_scale_dist::IsValid() const { return !IsMissing(location) && !IsMissing(scale) && scale >= 0; }

std::string location_scale_dist::DescribeParams() const {
    if (IsMissing(location)) return "(alpha = " + NumberG12(location) + ")";
    if (IsMissing(scale) || scale < 0) return "(beta = " + NumberG12(scale) + ")";
    return "()";
}

std::string location_scale_dist::GetParamName(int i, int markFixed) const {
    if (i < 0 || i > 1) return "<bad param>";
    std::string name = ParamNames()[i];
    const int estimated = i == 0 ? locationEstimated : scaleEstimated;
    if (markFixed == 1 && !estimated) name += "*";
    return name;
}

// Applies the chain rule to the log density less log(scale). Here f is both the derivative of z by
// the location and that of -log(scale). With location 1, scale 2, x = 5 and slope c = -2, f is
// -0.5, the location score is 1 and the scale score is 2 - 0.5 = 1.5.
double location_scale_dist::ScoreTerm(int i, double x) const {
    const double c = LogDensitySlope(x);
    const double f = IsMissing(scale) || scale < 0 ? NA : -1 / scale;
    switch (GetEstimatedMask()) {
    case 1: return i == 0 ? c * f : NA;
    case 2: return i == 0 ? ZScaleDerivative(x) * c + f : NA;
    case 3: return i == 0 ? c * f : i == 1 ? ZScaleDerivative(x) * c + f : NA;
    default: return NA;
    }
}

// A family that does not override this gets NA second derivatives from HessianTerm.
void location_scale_dist::Curvatures(double, double* ll, double* ls, double* ss) const { *ll = *ls = *ss = NA; }

double location_scale_dist::HessianTerm(int i, int j, double x) const {
    const double z = Standardize(x);
    if (IsMissing(z)) return NA;
    double ll, ls, ss;
    Curvatures(z, &ll, &ls, &ss);
    const double s2 = scale * scale;
    const int l = GetLocationIndex(), s = GetScaleIndex();
    const int count = GetEstimatedCount();
    if (i < 0 || j < 0 || i >= count || j >= count) return NA;
    // Curvatures are given for the standardized value and divided by the squared scale: 1 at scale
    // 2 becomes 0.25. A fixed parameter has index -1, which cannot match here because negative i
    // and j were refused above.
    if (i == l && j == l) return ll / s2;
    if ((i == l && j == s) || (i == s && j == l)) return ls / s2;
    if (i == s && j == s) return ss / s2;
    return NA;
}

void location_scale_dist::FitIteratively(const double* data, const std::vector<int>& index) {
    if (ErrorPending()) return;
    std::vector<double> start;
    // The order, location before scale, must match GetLocationIndex and GetScaleIndex. The current
    // values are the starting point, so estimated parameters need usable values before this call
    // unless the option S supplies them.
    if (locationEstimated) start.push_back(location);
    if (scaleEstimated) start.push_back(scale);
    fitStatus_ = FitByMaximumLikelihood(data, index, start);
}

double location_scale_dist::GetPlotLower(double lo, double hi) const {
    if (!CentredPlotRange()) return basic_dist::GetPlotLower(lo, hi);
    const double q = Quantile(0.005);
    if (IsMissing(lo) || IsMissing(hi)) return q;
    const double m = GetMean();
    // The range is symmetric about the mean, using the distance to the farther end plus a tenth.
    // For data from 0 to 10 with mean 4, r is 6 and the lower limit is 4 - 6 - 0.6 = -2.6, or the
    // quantile if that is lower.
    const double r = (hi - m) > (m - lo) ? hi - m : m - lo;
    return std::min(q, m - r - std::fabs(0.1 * r));
}

// The arguments come in the opposite order to GetPlotLower: the upper end first.
double location_scale_dist::GetPlotUpper(double hi, double lo) const {
    if (!CentredPlotRange()) return basic_dist::GetPlotUpper(hi, lo);
    const double q = Quantile(0.995);
    if (IsMissing(lo) || IsMissing(hi)) return q;
    const double m = GetMean();
    const double r = (hi - m) > (m - lo) ? hi - m : m - lo;
    return std::max(q, m + r + std::fabs(0.1 * r));
}

// ---------------------------------------------------------------------------

location_shape_base_dist::location_shape_base_dist(double location, double scale, double shape, int mark)
    : location_scale_base_dist(location, scale, 3, mark), shape(shape), shapeEstimated(IsMissing(shape) ? 1 : 0) {
    valid_ = location_shape_base_dist::IsValid();
}

double location_shape_base_dist::GetParam(int i) const { return i == 2 ? shape : location_scale_base_dist::GetParam(i); }

// The bits differ from the two-parameter layout: scale is 1, shape 2 and location 4. The inherited
// index methods would misread this mask, so the ones below test the flags instead.
int location_shape_base_dist::GetEstimatedMask() const {
    return scaleEstimated | (shapeEstimated << 1) | (locationEstimated << 2);
}

int location_shape_base_dist::GetLocationIndex() const { return locationEstimated ? 0 : -1; }

int location_shape_base_dist::GetScaleIndex() const {
    if (!scaleEstimated) return -1;
    return locationEstimated ? 1 : 0;
}

int location_shape_base_dist::GetShapeIndex() const {
    if (!shapeEstimated) return -1;
    // The shape comes after whichever of the other two are estimated: with a fixed location and an
    // estimated scale its index is 1.
    return locationEstimated + scaleEstimated;
}

// The order here must agree with the index methods, because the fit stores the covariance of
// coefficient i under positions[i].
void location_shape_base_dist::EstimatedPositions(std::vector<int>* positions) const {
    positions->clear();
    if (locationEstimated) positions->push_back(0);
    if (scaleEstimated) positions->push_back(1);
    if (shapeEstimated) positions->push_back(2);
}

void location_shape_base_dist::SetParamsFromCoefs(const std::vector<double>& coefficients) {
    if (ErrorPending()) return;
    const int size = static_cast<int>(coefficients.size());
    const int l = GetLocationIndex(), s = GetScaleIndex(), a = GetShapeIndex();
    if (l >= 0 && l < size) location = coefficients[static_cast<size_t>(l)];
    if (s >= 0 && s < size) scale = coefficients[static_cast<size_t>(s)];
    if (a >= 0 && a < size) shape = coefficients[static_cast<size_t>(a)];
}

int location_shape_base_dist::IsValid() const {
    // The shape must be strictly positive, whereas a scale of 0 passes.
    return !IsMissing(location) && !IsMissing(scale) && scale >= 0 && !IsMissing(shape) && shape > 0;
}

std::string location_shape_base_dist::DescribeParams() const {
    if (IsMissing(location)) return "(alpha = " + NumberG12(location) + ")";
    if (IsMissing(scale) || scale < 0) return "(beta = " + NumberG12(scale) + ")";
    if (IsMissing(shape) || !(shape > 0)) return "(shape = " + NumberG12(shape) + ")";
    return "()";
}

std::string location_shape_base_dist::GetParamName(int i, int markFixed) const {
    if (i < 0 || i > 2) return "<bad param>";
    std::string name = ParamNames()[i];
    const int estimated = i == 0 ? locationEstimated : i == 1 ? scaleEstimated : shapeEstimated;
    if (markFixed && !estimated) name += "*";
    return name;
}

// The caller owns the returned object. An unknown kind sets an error and returns null, so the
// result must be checked before use.
basic_dist* CreateDistribution(int kind, double p1, double p2, double p3, int mark) {
    switch (kind) {
    case 0: return new normal_dist(p1, p2, mark);
    case 1: return new exponential_dist(p1, p2, mark);
    case 2: return new logistic_dist(p1, p2, mark);
    case 3: return new uniform_dist(p1, p2, mark);
    case 4: return new extreme_max_dist(p1, p2, mark);
    case 5: return new extreme_min_dist(p1, p2, mark);
    case 6: return new chisq_dist(p1, mark);
    case 7: return new pareto_dist(p1, p2, mark);
    // This kind and the next pass 0 as the first argument and ignore p1.
    case 8: return new weibull_dist(0, p2, p3, mark);
    case 9: return new gamma_dist(0, p2, p3, mark);
    default: SetError(kErrorInternal); return nullptr;
    }
}
