// The results record of a factor estimation: sizing, names and notes, and
// the fit statistics by code.
#include "stats/factor/factor_results.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/factorisations.h"
#include "numerics/random/information_criteria.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_routines.h"

namespace {

// Allocates and fills with NA, so that a new vector reads as not yet estimated instead of holding
// zeros.
bool Sized(RealVector& v, int n) {
    if (!v.Allocate(n)) return false;
    v.Fill(NA);
    return true;
}

// Finds a word by its zero-based position, with the blank as the sole separator: index 1 of "A  B"
// is "B". Too large an index gives an empty string, which the name methods take as the cue for a
// default.
std::string Word(const std::string& text, int index) {
    int at = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        // Trailing blanks end the scan with j equal to i, and that empty stretch must not count as
        // a word.
        if (j > i) {
            if (at == index) return text.substr(i, j - i);
            ++at;
        }
        i = j;
    }
    return std::string();
}

// A model with zero or negative degrees of freedom has no tail probability, so it yields NA
// without calling the distribution.
double ChiSquareUpper(double statistic, double df) {
    if (IsMissing(statistic) || IsMissing(df) || df <= 0) return NA;
    return ChiSquareProb(statistic, df);
}

}  // namespace

// The resizes come first because Reset fills the arrays at whatever size they have. The objectives
// are the exception, as Reset allocates those itself.
FactorEstResults::FactorEstResults() : observations(NA) {
    ResizeVariables(0, false);
    ResizeLoadings(0);
    Reset();
}

// The assignment does the copying, so one member list serves both. The observations are set
// beforehand because that field has no default initialiser.
FactorEstResults::FactorEstResults(const FactorEstResults& other) : observations(NA) { *this = other; }

FactorEstResults& FactorEstResults::operator=(const FactorEstResults& other) {
    if (this == &other) return *this;
    formatWord = other.formatWord;
    statistic = other.statistic;
    covarianceMethod = other.covarianceMethod;
    // Matrices and dense vectors are cloned so that the copy owns its elements and a later change
    // to one object does not reach the other. The list is written out by hand, so a new field
    // needs a line here as well.
    covariance = other.covariance.Clone();
    hasMoments = other.hasMoments;
    means = other.means;
    variances = other.variances;
    observations = other.observations;
    pairwiseCounts = other.pairwiseCounts.Clone();
    conditioningCount = other.conditioningCount;
    hasConditioning = other.hasConditioning;
    hasSecondExtra = other.hasSecondExtra;
    conditioningBlock = other.conditioningBlock.Clone();
    secondExtra = other.secondExtra.Clone();
    hasVariableNames = other.hasVariableNames;
    variableNames = other.variableNames;
    method = other.method;
    estimationTime = other.estimationTime;
    initialUniqueness = other.initialUniqueness.Clone();
    uniqueness = other.uniqueness.Clone();
    independenceUniqueness = other.independenceUniqueness.Clone();
    loadings = other.loadings.Clone();
    objectives = other.objectives.Clone();
    rowAdjustment = other.rowAdjustment.Clone();
    notes = other.notes;
    keptNotes_ = other.keptNotes_;
    hasFactorNames = other.hasFactorNames;
    factorNames = other.factorNames;
    rotation = other.rotation;
    return *this;
}

// Covariance, uniquenesses, row adjustment and moments must agree on p, so they are sized
// together. VariableCount reads the order of the covariance, which is why that matrix is allocated
// first.
void FactorEstResults::ResizeVariables(int p, bool moments) {
    hasVariableNames = false;
    variableNames.clear();
    if (!covariance.Allocate(p)) return;
    covariance.Fill(NA);
    Sized(initialUniqueness, p);
    Sized(uniqueness, p);
    Sized(independenceUniqueness, p);
    Sized(rowAdjustment, p);
    hasMoments = moments;
    // Without moments both vectors become empty; they are not kept at length p with NA.
    means.assign(moments ? static_cast<size_t>(p) : 0, NA);
    variances.assign(moments ? static_cast<size_t>(p) : 0, NA);
    // The loadings have p rows and must follow. The factor count is kept: going from 5 to 8
    // variables with 2 factors gives an 8 x 2 matrix of NA, and the factor names and rotation are
    // dropped on the way.
    ResizeLoadings(FactorCount());
}

void FactorEstResults::ResizeLoadings(int m) {
    hasFactorNames = false;
    factorNames.clear();
    // The rotation belongs to the old loadings and must not outlive them, so it is reset to the
    // new factor count first.
    rotation.Reset(m);
    if (!loadings.Allocate(VariableCount(), m)) return;
    loadings.Fill(NA);
}

// Clears values but not names or the rotation, which the two resize methods drop. Callers that
// want an empty object therefore resize as well, as the constructor and Read do.
void FactorEstResults::Reset() {
    formatWord = 100;
    statistic = covarianceMethod = method = -1;
    estimationTime = 0;
    notes.clear();
    keptNotes_ = 0;
    observations = NA;
    covariance.Fill(NA);
    pairwiseCounts.Fill(NA);
    std::fill(means.begin(), means.end(), NA);
    std::fill(variances.begin(), variances.end(), NA);
    conditioningBlock.Fill(NA);
    secondExtra.Fill(NA);
    initialUniqueness.Fill(NA);
    uniqueness.Fill(NA);
    independenceUniqueness.Fill(NA);
    rowAdjustment.Fill(NA);
    loadings.Fill(NA);
    // The objectives are put back to two elements here, whatever size they had.
    Sized(objectives, 2);
}

bool FactorEstResults::AddNote(const std::string& text, bool kept) {
    if (static_cast<int>(notes.size()) < kMaxNotes) {
        notes.push_back(text);
        if (kept) ++keptNotes_;
        return true;
    }
    // A plain note is refused once the list is full. The second test also protects the erase
    // below: with ten kept notes there is no other note left to drop, and the iterator would fall
    // before the beginning.
    if (!kept || keptNotes_ >= kMaxNotes) return false;
    // This relies on the kept notes standing together at the end. With ten notes and two kept,
    // those are at 8 and 9, and the erase hits index 7, the last one not kept.
    notes.erase(notes.end() - 1 - keptNotes_);
    notes.push_back(text);
    ++keptNotes_;
    return true;
}

// The index is zero-based and the default name one-based, so index 2 without a stored word is V3.
// A stored list that is too short falls back in the same way.
std::string FactorEstResults::VariableName(int i) const {
    std::string word = hasVariableNames ? Word(variableNames, i) : std::string();
    return word.empty() ? "V" + std::to_string(i + 1) : word;
}

std::string FactorEstResults::FactorName(int j) const {
    std::string word = hasFactorNames ? Word(factorNames, j) : std::string();
    return word.empty() ? "F" + std::to_string(j + 1) : word;
}

// Stored names are returned as one text, whatever their number; the prefix matters just when none
// are stored.
std::string FactorEstResults::VariableNames(const char* prefix) const {
    if (hasVariableNames) return variableNames;
    std::string out;
    for (int i = 0; i < VariableCount(); ++i) out += (i ? " " : "") + std::string(prefix) + std::to_string(i + 1);
    return out;
}

// Built word by word through FactorName, so a short stored list is filled up with defaults. The
// prefix is not used: the default letter comes from FactorName.
std::string FactorEstResults::FactorNames(const char* /*prefix*/) const {
    std::string out;
    if (ErrorPending()) return out;
    for (int j = 0; j < FactorCount(); ++j) out += (j ? " " : "") + FactorName(j);
    return out;
}

double FactorEstResults::GetObservations() const {
    if (!IsMissing(observations)) return observations;
    if (pairwiseCounts.order >= 1) {
        double smallest = *pairwiseCounts.At(0, 0);
        // The smallest pairwise count stands in for the sample size: counts of 50, 47 and 49 give
        // 47. The statistics below then use the most cautious of the counts.
        for (int64_t k = 0; k < pairwiseCounts.ElementCount(); ++k) smallest = std::min(smallest, pairwiseCounts.data[k]);
        return smallest;
    }
    return NA;
}

bool FactorEstResults::IsUnbalanced() const {
    // A single observation count settles the question, since there is then nothing to differ.
    if (!IsMissing(observations) || IsMissing(GetObservations()) || pairwiseCounts.order < 1) return false;
    double smallest = pairwiseCounts.data[0], largest = pairwiseCounts.data[0];
    for (int64_t k = 0; k < pairwiseCounts.ElementCount(); ++k) {
        smallest = std::min(smallest, pairwiseCounts.data[k]);
        largest = std::max(largest, pairwiseCounts.data[k]);
    }
    return largest != smallest;
}

bool FactorEstResults::IsCorrelationInput() const {
    for (int i = 0; i < VariableCount(); ++i)
        if (*covariance.At(i, i) != 1) return false;
    return true;
}

// Uses the unrotated loadings: a row of 0.6 and 0.5 gives 0.36 + 0.25 = 0.61.
RealVector FactorEstResults::Communalities() const { return NewRowSumsOfSquares(loadings); }

// Quantities of both models are worked out first, then two switches pick the formula. The first
// goes by the full code for statistics that compare models or describe the saturated one; the
// second goes by the base code and serves the model and the independence model alike.
double FactorEstResults::Statistic(int code) const {
    if (ErrorPending()) return NA;
    const int p = VariableCount(), m = FactorCount();
    // The range is 255 to 272. Code 262, for example, becomes base 244, the chi-square
    // probability, with the independence model's values. Codes 273 and 274 lie above the range and
    // are not shifted.
    const bool independence = code >= kStatParams + kStatIndependenceOffset && code <= kStatRMSEA + kStatIndependenceOffset;
    const int base = independence ? code - kStatIndependenceOffset : code;
    const double n = GetObservations();
    const double nk = n - conditioningCount;
    const double q0 = FactorParameterCount(m, p), q1 = p, qs = p * (p + 1) / 2.0;
    // The integer halving loses nothing, because (p - m) squared and p + m are both odd or both
    // even. With p = 6 and m = 2 the model has (16 - 8) / 2 = 4 degrees of freedom and the
    // independence model 15.
    const double df0 = ((p - m) * (p - m) - p - m) / 2, df1 = p * (p - 1) / 2.0;
    const double f0 = objectives.length > 0 ? objectives[0] : NA, f1 = objectives.length > 1 ? objectives[1] : NA;
    const double f = independence ? f1 : f0, q = independence ? q1 : q0, df = independence ? df1 : df0;
    // The conditioning count has already been taken off n: with nk = 100 an objective of 0.12
    // gives a chi-square of 12.
    const double chi0 = nk * f0, chi1 = nk * f1, chi = independence ? chi1 : chi0;
    auto noncentral = [&]() { return IsMissing(chi) ? NA : chi - df; };
    switch (code) {
        case kStatSaturatedParams: return qs;
        case kStatSaturatedECVI: return IsMissing(n) ? NA : 2 * qs / nk;
        case kStatParsimony: return df0 >= 0 && df1 > 0 ? df0 / df1 : NA;
        case kStatNNFI: {
            // Chi-squares of 12 on 4 and 150 on 15 degrees of freedom give ratios 3 and 10, hence
            // (10 - 3) / (10 - 1), about 0.78.
            const double c0 = chi0 / df0, c1 = chi1 / df1;
            return (c1 - c0) / (c1 - 1);
        }
        case kStatRFI: return 1 - (chi0 / df0) / (chi1 / df1);
        case kStatNFI: return 1 - chi0 / chi1;
        case kStatIFI: return (chi1 - chi0) / (chi1 - df0);
        case kStatCFI: {
            if (IsMissing(chi0) || IsMissing(chi1)) return NA;
            // Making b at least a keeps the index between 0 and 1. With the same chi-squares a is
            // 8, b is 135 and the index about 0.94. If neither model shows excess misfit, b is 0
            // and the result is NA.
            const double a = std::max(chi0 - df0, 0.0), b = std::max(chi1 - df1, a);
            return b == 0 ? NA : 1 - a / b;
        }
        default: break;
    }
    switch (base) {
        case kStatParams: return q;
        case kStatChiSquareDf: return df;
        case kStatChiSquare: return chi;
        case kStatChiSquareProb: return ChiSquareUpper(chi, df);
        case kStatBartlett:
        case kStatBartlettProb: {
            // The independence model is corrected as a model with no factors.
            const double count = BartlettCorrectedCount(n, conditioningCount, p, independence ? 0 : m);
            const double bartlett = count * f;
            return base == kStatBartlett ? bartlett : ChiSquareUpper(bartlett, df);
        }
        case kStatAIC:
        case kStatSchwarz:
        case kStatHQ: {
            if (IsMissing(n) || IsMissing(f)) return NA;
            const double logL = -0.5 * nk * f;
            auto criterion = base == kStatAIC ? AkaikeCriterion : base == kStatSchwarz ? SchwarzCriterion : HannanQuinnCriterion;
            // The criterion is taken relative to the saturated model, whose log-likelihood is 0 on
            // this scale and which has qs parameters. A negative value means that the model's
            // criterion lies below the saturated one.
            return criterion(logL, q, n) - criterion(0, qs, n);
        }
        case kStatECVI: return IsMissing(chi) ? NA : (chi + 2 * q) / nk;
        case kStatRMSR:
        case kStatSRMSR: {
            // The residuals are formed in a copy because the steps below overwrite it.
            PackedSymMatrix r = covariance.Clone();
            if (ErrorPending()) return NA;
            if (independence) {
                for (int i = 0; i < p; ++i) *r.At(i, i) -= independenceUniqueness[i];
            } else {
                PackedSymMatrix fitted = NewFittedTotalCovariance(loadings, uniqueness);
                for (int64_t k = 0; k < r.ElementCount(); ++k) r.data[k] -= fitted.data[k];
            }
            // Only the off-diagonal residuals enter the mean.
            for (int i = 0; i < p; ++i) *r.At(i, i) = 0;
            RealVector d;
            if (base == kStatSRMSR) {
                if (!d.Allocate(p)) return NA;
                for (int i = 0; i < p; ++i) d[i] = *covariance.At(i, i);
            }
            // The standardised form passes the variances of S for scaling; the plain form passes
            // none.
            return RootMeanSquareResidual(r, base == kStatSRMSR ? &d : nullptr);
        }
        case kStatGFI:
        case kStatAGFI: {
            PackedSymMatrix fitted;
            if (independence) {
                if (!fitted.Allocate(p)) return NA;
                fitted.Fill(0);
                // The independence model has no common factors, so its fitted matrix is diagonal.
                for (int i = 0; i < p; ++i) *fitted.At(i, i) = independenceUniqueness[i];
            } else {
                fitted = NewFittedTotalCovariance(loadings, uniqueness);
            }
            PackedSymMatrix w;
            // The weight follows the estimation method: the inverse of the fitted matrix for ML,
            // the inverse of S for GLS and the identity for ULS. Other methods, including the
            // unset -1, have no index here and give NA.
            if (method == kFactorML) {
                w = PackedSymInverse(fitted, 2.220446049250313e-16);
            } else if (method == kFactorGLS) {
                w = PackedSymInverse(covariance, 2.220446049250313e-16);
            } else if (method == kFactorULS) {
                if (!w.Allocate(p)) return NA;
                w.Fill(0);
                for (int i = 0; i < p; ++i) *w.At(i, i) = 1;
            } else {
                return NA;
            }
            if (ErrorPending()) return NA;
            const double gfi = GoodnessOfFitIndex(w, covariance, fitted);
            if (base == kStatGFI) return gfi;
            // The independence model's adjustment uses its own degrees of
            // freedom.
            if (qs <= 0 || IsMissing(df) || df <= 0 || IsMissing(gfi)) return NA;
            // With a fit index of 0.95, 21 saturated parameters and 4 degrees of freedom this is 1
            // - 0.05 * 21 / 4 = 0.7375. It can fall below zero.
            return 1 - (1 - gfi) * qs / df;
        }
        case kStatNoncentrality: return noncentral();
        case kStatGammaHat:
        case kStatMcDonald:
        case kStatRMSEA: {
            const double delta = noncentral();
            if (IsMissing(delta)) return NA;
            // With chi-square 12, 4 degrees of freedom and nk = 100, d is 0.08. That gives a
            // McDonald index of exp(-0.04), about 0.96, and an RMSEA of sqrt(0.08 / 4), about
            // 0.14.
            const double d = delta / nk;
            // Steiger's gamma hat counts the variables, not the factors.
            if (base == kStatGammaHat) return p / (p + 2 * d);
            if (base == kStatMcDonald) return std::exp(-0.5 * d);
            // The noncentrality may be negative when the fit is better than expected; it is cut at
            // 0 here because a root follows.
            const double g = d > 0 ? d : 0;
            return df > 0 ? std::sqrt(g / df) : NA;
        }
        default: break;
    }
    // Reached when neither switch knows the code, such as 213. The error tells this case from a
    // known statistic that is merely undefined.
    SetError(kErrorInternal);
    return NA;
}
