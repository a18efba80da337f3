// The VAR's work area and its least-squares estimation.
#include "estimation/var/var_estimation.h"

#include <cmath>
#include <ctime>
#include <functional>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/var/johansen/vec_estimation.h"
#include "estimation/var/svar_algebra.h"
#include "estimation/var/var.h"
#include "estimation/var/var_lags.h"
#include "estimation/var/var_text.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/packed_factorisations.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// The string is allocated once and never deleted, so it stays readable while other static objects
// are being destroyed at exit.
std::string& SampleTextSlot() {
    static std::string* text = new std::string;
    return *text;
}

// The name of a term that reads member source at the total shift.
std::string ShiftedName(const std::string& written, series* source, int ownShift, int shift) {
    // A term whose shift has not moved keeps the text it was written with. A moved one is renamed
    // from its series: X(-1) at lag 2 has own shift -1 and total shift -3, and becomes X(-3).
    if (shift == ownShift) return written;
    std::string base = source && source->HasName() ? std::string(source->GetNameChars()) : written;
    // Without a series name the written text, which already contains its own shift, is wrapped and
    // only the extra shift is appended: A+B moved from 0 to -2 becomes (A+B)(-2).
    if (!source || !source->HasName()) return "(" + written + ")(" + std::to_string(shift - ownShift) + ")";
    return base + "(" + std::to_string(shift) + ")";
}

}  // namespace

// Appends to both held and terms, so one list can collect the endogenous and then the exogenous
// words. The terms keep series pointers obtained from held, and on an error the terms read so far
// stay in the vector.
bool ReadVarTerms(const std::string& text, bool constantAllowed, series_list& held, std::vector<VarTerm>* terms) {
    for (const std::string& word : SplitVarWords(text)) {
        // The constant is caught before the word reaches the list and gets no source. The null
        // source is what later marks a term as having no data to check and a value of 1.
        if (constantAllowed && (word == "C" || word == "c")) {
            VarTerm constant;
            constant.name = "C";
            terms->push_back(constant);
            continue;
        }
        ListItemSettings settings;
        settings.duplicates = true;
        settings.constant = false;
        // One word may add several members to the list, so the count before the call tells which
        // members are new, and each of them becomes a term of its own.
        const int before = held.Count();
        held.AddItem(word.c_str(), settings);
        if (ErrorPending()) return false;
        for (int i = before; i < held.Count(); ++i) {
            VarTerm term;
            term.source = held.GetMemberSeries(i);
            term.shift = held.GetMemberLag(i);
            term.name = held.GetMemberName(i).c_str();
            for (char& c : term.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            terms->push_back(term);
        }
    }
    return true;
}

const std::string& EstimationSampleText() { return SampleTextSlot(); }

// The text in force before is kept and put back by the destructor, so scopes may nest as long as
// they end in the reverse order of their start.
ScopedEstimationSample::ScopedEstimationSample(const std::string& text) : previous_(SampleTextSlot()) {
    SampleTextSlot() = text;
}

ScopedEstimationSample::~ScopedEstimationSample() { SampleTextSlot() = previous_; }

// Counts multiplications: the cross products X'X, two passes of about k^3/3 on the k x k matrix,
// the products with the m dependent columns (twice), and the residual covariance. With m = 2, 2
// lag entries, 1 exogenous term and 100 observations, k is 5 and the sum is 1500 + 82 + 2000 + 300
// = 3882.
size_t VARWorkCost(size_t m, size_t lagEntries, size_t exogenous, size_t observations) {
    const size_t k = m * lagEntries + exogenous;
    return observations * k * (k + 1) / 2 + 2 * (k * k * k / 3) + 2 * observations * k * m +
           observations * m * (m + 1) / 2;
}

// Reads the specification into terms and writes the equation count and lag counts back to the VAR.
// A constructor cannot return failure, so it stops early with the error pending and the members
// partly filled; the pending error has to be checked before the area is used, as BuildRegressors
// does on entry. The owner's sample text is in force for as long as the area lives.
VAREstimationWork::VAREstimationWork(VAR& owner) : var(owner), sampleScope_(owner.sampleText) {
    if (ErrorPending()) return;
    page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return;
    }
    held_ = std::make_unique<series_list>(30);
    auto addTerms = [&](const std::string& text, bool constantAllowed, std::vector<VarTerm>& terms) {
        return ReadVarTerms(text, constantAllowed, *held_, &terms);
    };
    if (!addTerms(var.endogenousText, false, endogenous)) return;
    if (endogenous.empty()) {
        SetError(kErrorNoEndogenousVariables);
        return;
    }
    if (!held_->RequireNumericSeries(true, false)) return;
    // The limit applies to the terms after expansion, not to the words typed, since one word may
    // have added several.
    if (static_cast<int>(endogenous.size()) > VAR::kMaxEndogenous) {
        SetError(kErrorTooManyEndogenous);
        return;
    }
    if (!addTerms(var.exogenousText, true, exogenous)) return;
    if (!held_->RequireNumericSeries(true, false)) return;
    var.neq = static_cast<int>(endogenous.size());
    if (!ParseLagPairs(var.lagText, &lagPairs, &lags)) return;
    var.totalLagCount = static_cast<int>(lags.size());
    // The last lag is taken as the largest, which requires lags to be in ascending order.
    var.maximumLag = lags.empty() ? 0 : lags.back();
}

// Defined here, where series_list is a complete type, because destroying held_ needs its
// definition.
VAREstimationWork::~VAREstimationWork() = default;

// Rebuilds the terms and rows from the specification and applies the stored coefficients, without
// estimating again. The area is returned along with the residuals because its rows tell which
// observation each residual belongs to. On failure the result is null and residuals is left as it
// was.
std::unique_ptr<VAREstimationWork> EstimatedResiduals(VAR& var, std::vector<double>* residuals) {
    if (ErrorPending()) return nullptr;
    if (!var.estimated || !var.coefficients.Present()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
        return nullptr;
    }
    auto area = std::make_unique<VAREstimationWork>(var);
    if (!area->BuildRegressors(false)) return nullptr;
    *residuals = area->Residuals();
    return area;
}

// Fixes the column order that the coefficients, standard errors and regressor names all share.
// With refresh the impulse settings are reset to the order of the endogenous terms; without it
// they are kept, so that reading residuals does not undo a user's ordering. Both ways the VAR's
// coefficient and observation counts are rewritten.
bool VAREstimationWork::BuildRegressors(bool refresh) {
    if (ErrorPending()) return false;
    // The temporary VEC of the Johansen summary (type 2) builds a VEC's
    // regressors too.
    if (var.type != 0) return BuildVecRegressors(refresh);
    dependent = endogenous;
    if (refresh) {
        std::string names;
        for (const VarTerm& term : endogenous) names += (names.empty() ? "" : " ") + term.name;
        var.impulseOrdering = var.impulseResponses = var.impulseImpulses = names;
    }
    regressors.clear();
    // All lags of one series come before those of the next, then the exogenous terms: Y1 and Y2
    // with lags 1 and 2 and a constant give Y1(-1), Y1(-2), Y2(-1), Y2(-2), C. With L lags, lag
    // index l of series v is column v * L + l.
    for (const VarTerm& term : endogenous)
        for (int lag : lags) {
            VarTerm lagged = term;
            lagged.shift = term.shift - lag;
            lagged.name = ShiftedName(term.name, term.source, term.shift, lagged.shift);
            regressors.push_back(lagged);
        }
    for (const VarTerm& term : exogenous) regressors.push_back(term);
    var.ncoef = static_cast<int>(regressors.size());
    if (regressors.empty()) {
        SetErrorWithChars(kErrorIncompleteSpecification, "", ". No coefficients to estimate.");
        return false;
    }
    // The dependent terms join the check so that a row counts only when every equation can use it.
    // Common rows are what allow one X'X to serve all equations.
    std::vector<VarTerm> all(regressors);
    all.insert(all.end(), endogenous.begin(), endogenous.end());
    if (!DefineSample(all, &rows)) return false;
    var.nobs = static_cast<int>(rows.size());
    return true;
}

// The error correction form: differences are explained by the cointegrating relations, lagged
// differences and the deterministic terms. With refresh the cointegration step has to run first,
// since the relation columns are computed from its vectors; without it the stored vectors are
// used.
bool VAREstimationWork::BuildVecRegressors(bool refresh) {
    if (refresh) {
        std::string names;
        for (const VarTerm& term : endogenous) names += (names.empty() ? "" : " ") + term.name;
        var.impulseOrdering = var.impulseResponses = var.impulseImpulses = names;
        if (!EstimateVecCointegration(var, &adjustmentForm_)) return false;
        // A form matrix is present only when that step returned one; it switches EstimateOLS to
        // holding the adjustment coefficients fixed.
        restricted_ = adjustmentForm_.Present();
    }
    const int r = var.cointegratingVectors.rows;
    // Vectors whose row count no longer matches the rank belong to another specification and would
    // give the wrong number of relation columns.
    if (!var.cointegratingVectors.Present() || r != var.rank) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VEC", "");
        return false;
    }
    const int trend = var.trendCase;
    VarTerm constant;
    constant.name = "C";
    VarTerm trendTerm;
    trendTerm.kind = VarTerm::kTrend;
    trendTerm.name = "@TREND";
    // Has to come before DefineSample and Gather, which both read relationTerms whenever they meet
    // a relation term.
    if (!BuildRelationTerms(trend, var.cointegratingVectors.columns)) return false;
    dependent.clear();
    for (const VarTerm& term : endogenous) {
        VarTerm difference = term;
        difference.kind = VarTerm::kDifference;
        difference.name = "D(" + term.name + ")";
        dependent.push_back(difference);
    }
    regressors.clear();
    // The relations must stay the first r columns: ImposeAdjustment and RestrictedStandardErrors
    // split the regressors at column r.
    for (int j = 0; j < r; ++j) {
        VarTerm relation;
        relation.kind = VarTerm::kRelation;
        relation.relation = j;
        relation.name = "CointEq" + std::to_string(j + 1);
        regressors.push_back(relation);
    }
    for (const VarTerm& term : endogenous)
        for (int lag : lags) {
            VarTerm lagged = term;
            lagged.kind = VarTerm::kDifference;
            lagged.shift = term.shift - lag;
            lagged.name = "D(" + ShiftedName(term.name, term.source, term.shift, lagged.shift) + ")";
            regressors.push_back(lagged);
        }
    // Cases 0, 1 and 2 have a constant outside the relations and case 2 a trend as well. Case 3
    // has neither, and case 4 has its constant inside the relation only.
    if (trend == 0 || trend == 1 || trend == 2) regressors.push_back(constant);
    if (trend == 2) regressors.push_back(trendTerm);
    // A term without a source is a written constant. It is dropped because the trend case decides
    // on the constant, and a second column of ones would make X'X singular.
    for (const VarTerm& term : exogenous)
        if (term.source) regressors.push_back(term);
    var.ncoef = static_cast<int>(regressors.size());
    std::vector<VarTerm> all(regressors);
    all.insert(all.end(), dependent.begin(), dependent.end());
    if (!DefineSample(all, &rows)) return false;
    var.nobs = static_cast<int>(rows.size());
    return true;
}

// The terms must follow the column order of the cointegrating vectors, since Value pairs them by
// position. Two series under case 1 with 4 columns give Y1(-1), Y2(-1), @TREND, C; with 3 columns
// the constant is left out.
bool VAREstimationWork::BuildRelationTerms(int trend, int columns) {
    VarTerm constant;
    constant.name = "C";
    VarTerm trendTerm;
    trendTerm.kind = VarTerm::kTrend;
    trendTerm.name = "@TREND";
    relationTerms.clear();
    for (const VarTerm& term : endogenous) {
        VarTerm level = term;
        // The relations enter lagged by one period, so every level is read one observation earlier
        // than written.
        level.shift = term.shift - 1;
        level.name = ShiftedName(term.name, term.source, term.shift, level.shift);
        relationTerms.push_back(level);
    }
    // The restricted term, then the relation's own constant (and trend),
    // which the vectors of a test leave out.
    if (trend == 4) relationTerms.push_back(constant);
    if (trend == 1) relationTerms.push_back(trendTerm);
    if (static_cast<int>(relationTerms.size()) < columns) {
        if (trend == 2) relationTerms.push_back(trendTerm);
        if (trend == 0 || trend == 1 || trend == 2) relationTerms.push_back(constant);
    }
    // Catches vectors made for another trend case or series count; under case 3, for example, two
    // series need exactly 2 columns.
    if (static_cast<int>(relationTerms.size()) != columns) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VEC", "");
        return false;
    }
    return true;
}

// Collects the zero-based page observations, in ascending order, that lie in the sample and have
// data for every term. The rows may have gaps. An empty result still returns true, so the caller
// has to judge whether there are enough.
bool VAREstimationWork::DefineSample(const std::vector<VarTerm>& terms, std::vector<int>* rowsOut) {
    rowsOut->clear();
    if (ErrorPending()) return false;
    sample range(page, var.sampleText.c_str());
    if (ErrorPending()) return false;
    // The bounds are tested before the value is read, and the sample is asked about the lag only
    // when there is a shift.
    auto present = [&](const VarTerm& term, int t, int shift) {
        const int at = t + shift;
        return at >= 0 && at < term.source->Count() && (shift == 0 || range.IsValidLag(t, shift)) &&
               !IsNA(term.source->Value(at));
    };
    // A std::function rather than a plain lambda, because it calls itself for the parts of a
    // relation.
    std::function<bool(const VarTerm&, int)> complete = [&](const VarTerm& term, int t) {
        if (term.kind == VarTerm::kRelation) {
            for (const VarTerm& part : relationTerms)
                if (!complete(part, t)) return false;
            return true;
        }
        // The constant and the trend have no series behind them and are present at every
        // observation.
        if (!term.source) return true;
        if (!present(term, t, term.shift)) return false;
        // A difference also needs the value one step further back: with shift -2 it reads t - 2
        // and t - 3, so row 3 is the first that can be complete.
        return term.kind != VarTerm::kDifference || present(term, t, term.shift - 1);
    };
    const int count = page->ObservationCount();
    for (int t = 0; t < count; ++t) {
        if (!range.IsIncluded(t)) continue;
        bool all = true;
        for (const VarTerm& term : terms)
            if (!complete(term, t)) {
                all = false;
                break;
            }
        if (all) rowsOut->push_back(t);
    }
    return true;
}

// Reads without checking bounds or missing values, so the row must be one that DefineSample
// accepted for this term. The trend is the observation's index on the page, not its place in the
// sample. A relation recurses one level only, as relationTerms holds just levels, the constant and
// the trend.
double VAREstimationWork::Value(const VarTerm& term, int row) const {
    switch (term.kind) {
        case VarTerm::kTrend: return static_cast<double>(row);
        case VarTerm::kDifference:
            return term.source->Value(row + term.shift) - term.source->Value(row + term.shift - 1);
        case VarTerm::kRelation: {
            double sum = 0;
            for (size_t c = 0; c < relationTerms.size(); ++c)
                sum += var.cointegratingVectors(term.relation, static_cast<int>(c)) * Value(relationTerms[c], row);
            return sum;
        }
        case VarTerm::kLevel: default: return term.source ? term.source->Value(row + term.shift) : 1.0;
    }
}

// The matrix is column-major with one row per entry of rowList, so n is the leading dimension to
// pass to BLAS, and column j starts at j * n.
std::vector<double> VAREstimationWork::Gather(const std::vector<VarTerm>& terms, const std::vector<int>& rowList) const {
    const size_t n = rowList.size();
    std::vector<double> x(n * terms.size());
    for (size_t j = 0; j < terms.size(); ++j) {
        double* column = x.data() + j * n;
        const VarTerm& term = terms[j];
        for (size_t t = 0; t < n; ++t) column[t] = Value(term, rowList[t]);
    }
    return x;
}

// One column of n residuals per equation, computed from whatever coefficients are stored now;
// EstimateOLS therefore calls it only after any restriction has been imposed.
std::vector<double> VAREstimationWork::Residuals() const {
    const int n = static_cast<int>(rows.size()), k = var.ncoef, m = var.neq;
    std::vector<double> u = Gather(dependent, rows);
    // With nothing to subtract the dependent values themselves are returned. This also keeps zero
    // sizes from dgemm_, which rejects a leading dimension of 0.
    if (n == 0 || k == 0 || !var.coefficients.Present()) return u;
    const std::vector<double> x = Gather(regressors, rows);
    // U := Y - X B' with B (m x k row-major) read as the k x m column-major B'.
    const double minusOne = -1.0, one = 1.0;
    // The two trailing ones are the lengths of the character arguments, as the Fortran calling
    // convention expects.
    dgemm_("N", "N", &n, &m, &k, &minusOne, x.data(), &n, var.coefficients.values.data(), &k, &one, u.data(), &n, 1,
           1);
    return u;
}

// Builds the columns, solves all equations with one factor, then derives the sums, covariance and
// errors from the residuals. The results are written straight into the VAR, so a failure part way
// leaves them incomplete, and a caller that needs the earlier ones must have saved them.
bool VAREstimationWork::EstimateOLS() {
    if (!BuildRegressors(true)) return false;
    const int n = var.nobs, k = var.ncoef, m = var.neq;
    // At least one degree of freedom must remain, since n - k is a divisor below: 20 coefficients
    // need 21 observations or more.
    if (k >= n) {
        SetErrorWithChars(kErrorInsufficientObservations, "",
                          ("to estimate " + std::to_string(k) + " coefficients per equation in VAR.").c_str());
        return false;
    }
    const std::vector<double> x = Gather(regressors, rows);
    const std::vector<double> y = Gather(dependent, rows);
    var.coefficients.Reset(m, k);
    var.standardErrors.Reset(m, k);
    var.equationSums.Reset(m, 3);
    var.residualCovariance.Reset(m, m);

    // X'X once, factored once; the factor solves every equation.
    const double one = 1.0, zero = 0.0;
    PackedSymMatrix factor;
    if (!CrossProducts(x.data(), n, k, &factor)) return false;
    // Collinear regressors show up here as a pivot below the tolerance and are reported instead of
    // yielding meaningless coefficients.
    if (PackedCholeskyWithTolerance(factor, 0, false, 1e-11) != 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    RealMatrix b;
    if (!b.Allocate(k, m)) return false;
    // b starts as X'Y, one column per equation, and the solve replaces it with the coefficients.
    // They are stored transposed, one row per equation.
    dgemm_("T", "N", &k, &m, &n, &one, x.data(), &n, y.data(), &n, &zero, b.data, &b.ld, 1, 1);
    PackedCholeskySolveMatrix(b, factor);
    for (int e = 0; e < m; ++e)
        for (int j = 0; j < k; ++j) var.coefficients(e, j) = b(j, e);
    // Replaces the free estimates before the residuals are taken, so that the sums and the
    // covariance below belong to the restricted coefficients.
    if (restricted_ && !ImposeAdjustment(x, y)) return false;

    const std::vector<double> u = Residuals();
    for (int e = 0; e < m; ++e) {
        double sy = 0, syy = 0, ssr = 0;
        const double* ye = y.data() + static_cast<size_t>(e) * static_cast<size_t>(n);
        const double* ue = u.data() + static_cast<size_t>(e) * static_cast<size_t>(n);
        for (int t = 0; t < n; ++t) {
            sy += ye[t];
            syy += ye[t] * ye[t];
            ssr += ue[t] * ue[t];
        }
        // The columns hold the sum of the dependent variable, its sum of squares and the sum of
        // squared residuals, in that order.
        var.equationSums(e, 0) = sy;
        var.equationSums(e, 1) = syy;
        var.equationSums(e, 2) = ssr;
    }
    std::vector<double> cross(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    // Only the lower triangle is filled, so the loop below reads entries with j <= i and mirrors
    // them.
    dsyrk_("L", "T", &m, &n, &one, u.data(), &n, &zero, cross.data(), &m, 1, 1);
    // Every element is corrected for degrees of freedom: 100 observations and 5 coefficients
    // divide by 95.
    const double divisor = n - k;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j <= i; ++j) {
            const double value = cross[static_cast<size_t>(j) * static_cast<size_t>(m) + static_cast<size_t>(i)] / divisor;
            var.residualCovariance(i, j) = var.residualCovariance(j, i) = value;
        }

    PackedSymMatrix inverse = factor.Clone();
    if (PackedCholeskyInverse(inverse) != 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    var.inverseCrossProducts.Reset(k, k);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) var.inverseCrossProducts(i, j) = inverse(i, j);
    for (int e = 0; e < m; ++e) {
        const double ssr = var.equationSums(e, 2);
        // A sum of squared residuals of 190 over 95 degrees of freedom gives s2 = 2; with 0.02 on
        // the diagonal of the inverse the standard error is sqrt(0.04) = 0.2.
        const double s2 = ssr > 0 && n - k > 0 ? ssr / (n - k) : 0.0;
        for (int j = 0; j < k; ++j) var.standardErrors(e, j) = std::sqrt(s2 * inverse(j, j));
    }
    // Overwrites the plain errors just stored, and needs the residual covariance computed above.
    if (restricted_ && !RestrictedStandardErrors(x)) return false;

    var.stamp = static_cast<int64_t>(std::time(nullptr));
    std::vector<std::string> lines;
    DescribeEstimationRows(*page, var.sampleText, rows, &lines);
    // Entries beyond the described lines are blanked, so that no text from an earlier estimation
    // remains.
    for (int i = 0; i < VAR::kSampleLines; ++i) var.sampleLines[i] = i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)] : "";
    var.sampleLineCount = 3;
    var.endogenousNames.clear();
    // Taken from dependent rather than endogenous, so an error correction model records names of
    // the form D(Y).
    for (const VarTerm& term : dependent) var.endogenousNames += (var.endogenousNames.empty() ? "" : " ") + term.name;
    var.regressorNames.clear();
    for (const VarTerm& term : regressors) var.regressorNames += (var.regressorNames.empty() ? "" : " ") + term.name;
    return !ErrorPending();
}

namespace {

// The factor of the cross products of the columns [from, from + count) of
// the n-row column-major x; error 15 when a pivot fails.
bool FactorColumns(const std::vector<double>& x, int n, int from, int count, PackedSymMatrix* factor) {
    if (!CrossProducts(x.data() + static_cast<size_t>(from) * static_cast<size_t>(n), n, count, factor)) return false;
    if (PackedCholeskyWithTolerance(*factor, 0, false, 1e-11) != 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    return true;
}

// Z'v of the columns [from, from + count) of x and the n-vector v.
RealVector ColumnProducts(const std::vector<double>& x, int n, int from, int count, const double* v) {
    // When the allocation fails the vector is returned with null data, which callers test before
    // using it.
    RealVector out;
    if (!out.Allocate(count)) return out;
    for (int c = 0; c < count; ++c) {
        const double* column = x.data() + static_cast<size_t>(from + c) * static_cast<size_t>(n);
        double sum = 0;
        for (int t = 0; t < n; ++t) sum += column[t] * v[t];
        out[c] = sum;
    }
    return out;
}

}  // namespace

// Holds the adjustment coefficients at their estimates and fits the rest by least squares on what
// they leave unexplained. The adjustment matrix is indexed by relation, then equation. With k = 5
// and r = 1, each equation's first coefficient is fixed and the other 4 are estimated again.
bool VAREstimationWork::ImposeAdjustment(const std::vector<double>& x, const std::vector<double>& y) {
    const int n = var.nobs, k = var.ncoef, m = var.neq, r = var.rank, q = k - r;
    if (!var.adjustment.Present() || var.adjustment.rows != r || var.adjustment.columns != m) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VEC", "");
        return false;
    }
    PackedSymMatrix factor;
    // The remaining regressors are the same in every equation, so one factor serves them all.
    if (q > 0 && !FactorColumns(x, n, r, q, &factor)) return false;
    std::vector<double> rest(static_cast<size_t>(n));
    for (int e = 0; e < m; ++e) {
        const double* ye = y.data() + static_cast<size_t>(e) * static_cast<size_t>(n);
        // The buffer is reused, so each equation starts again from its own dependent values.
        for (int t = 0; t < n; ++t) rest[static_cast<size_t>(t)] = ye[t];
        for (int j = 0; j < r; ++j) {
            const double a = var.adjustment(j, e);
            const double* column = x.data() + static_cast<size_t>(j) * static_cast<size_t>(n);
            for (int t = 0; t < n; ++t) rest[static_cast<size_t>(t)] -= a * column[t];
            var.coefficients(e, j) = a;
        }
        if (q == 0) continue;
        RealVector gamma = ColumnProducts(x, n, r, q, rest.data());
        if (!gamma.data) return false;
        PackedCholeskySolve(gamma, factor);
        for (int c = 0; c < q; ++c) var.coefficients(e, r + c) = gamma[c];
    }
    return true;
}

bool VAREstimationWork::RestrictedStandardErrors(const std::vector<double>& x) {
    const int n = var.nobs, k = var.ncoef, m = var.neq, r = var.rank, q = k - r;
    // The first r errors come from the cointegration step, and are zero when it supplied none.
    for (int e = 0; e < m; ++e)
        for (int j = 0; j < r; ++j)
            var.standardErrors(e, j) = var.adjustmentErrors.Present() ? var.adjustmentErrors(j, e) : 0.0;
    if (q == 0) return true;
    // With beta held at its estimate, Gamma = (Y - X_c alpha')' Z (Z'Z)^-1,
    // so Cov(Gamma_e) = Sigma_ee (Z'Z)^-1 + D' Cov(alpha_e) D with D' =
    // (Z'Z)^-1 Z'X_c (the two parts are uncorrelated, X_c being partialled
    // on Z in alpha's estimate); Cov(vec alpha') = H' [H (Sigma^-1 (x) C) H']^-1 H
    // over the free form, C = X_c' M_Z X_c.
    PackedSymMatrix factor;
    if (!FactorColumns(x, n, r, q, &factor)) return false;
    PackedSymMatrix inverse = factor.Clone();
    if (PackedCholeskyInverse(inverse) != 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    VarMatrix d;  // D', q x r
    d.Reset(q, r);
    std::vector<RealVector> zx(static_cast<size_t>(r));  // Z'x_j
    for (int j = 0; j < r; ++j) {
        const double* xj = x.data() + static_cast<size_t>(j) * static_cast<size_t>(n);
        zx[static_cast<size_t>(j)] = ColumnProducts(x, n, r, q, xj);
        // The product is computed a second time because the solve overwrites its argument, while
        // the unsolved one is still needed for c below.
        RealVector solved = ColumnProducts(x, n, r, q, xj);
        if (!zx[static_cast<size_t>(j)].data || !solved.data) return false;
        PackedCholeskySolve(solved, factor);
        for (int a = 0; a < q; ++a) d(a, j) = solved[a];
    }
    VarMatrix c;  // X_c' M_Z X_c
    c.Reset(r, r);
    for (int j = 0; j < r; ++j)
        for (int l = 0; l < r; ++l) {
            const double* xj = x.data() + static_cast<size_t>(j) * static_cast<size_t>(n);
            const double* xl = x.data() + static_cast<size_t>(l) * static_cast<size_t>(n);
            double sum = 0;
            for (int t = 0; t < n; ++t) sum += xj[t] * xl[t];
            // Subtracting the part of the relations explained by the other regressors leaves their
            // cross products after partialling out.
            for (int a = 0; a < q; ++a) sum -= zx[static_cast<size_t>(j)][a] * d(a, l);
            c(j, l) = sum;
        }
    VarMatrix sigmaInverse;
    // If the covariance cannot be inverted, the adjustment part is skipped and the errors rest on
    // the first variance term alone.
    const bool haveSigma = SvarInvertSymmetric(var.residualCovariance, &sigmaInverse);
    const VarMatrix& h = adjustmentForm_;  // free x (r m)
    const int free = h.rows, size = r * m;
    VarMatrix alphaCov;  // over vec(alpha'), (j + r e)
    bool haveAlpha = haveSigma && free > 0 && h.columns == size;
    if (haveAlpha) {
        // H (Sigma^-1 (x) C) H', the Kronecker product over (j + r e).
        VarMatrix weights;
        // Position j + r * e runs over the relations within each equation. With r = 2 and m = 3
        // the size is 6, and relation 1 of equation 2 is at 1 + 2 * 2 = 5.
        weights.Reset(size, size);
        for (int e = 0; e < m; ++e)
            for (int f = 0; f < m; ++f)
                for (int j = 0; j < r; ++j)
                    for (int l = 0; l < r; ++l) weights(j + r * e, l + r * f) = sigmaInverse(e, f) * c(j, l);
        const VarMatrix ht = SvarTranspose(h);
        const VarMatrix information = SvarProduct(SvarProduct(h, weights), ht);
        VarMatrix p;
        // A relation that is zero over the sample leaves the information
        // singular; the short-run errors then leave its uncertainty out.
        haveAlpha = SvarInvertSymmetric(information, &p);
        // Maps the covariance of the free parameters back to all r * m adjustment coefficients.
        if (haveAlpha) alphaCov = SvarProduct(ht, SvarProduct(p, h));
    }
    for (int e = 0; e < m; ++e)
        for (int a = 0; a < q; ++a) {
            double variance = var.residualCovariance(e, e) * inverse(a, a);
            if (haveAlpha)
                for (int j = 0; j < r; ++j)
                    for (int l = 0; l < r; ++l) variance += d(a, j) * alphaCov(j + r * e, l + r * e) * d(a, l);
            // Rounding may push a variance slightly below zero, and its square root would then be
            // NaN.
            var.standardErrors(e, r + a) = std::sqrt(std::max(variance, 0.0));
        }
    return true;
}

// Forms X'X for column-major x with n rows. With no rows the result is a zero matrix of order k.
bool CrossProducts(const double* x, int n, int k, PackedSymMatrix* out) {
    std::vector<double> full(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    const double one = 1.0, zero = 0.0;
    if (k > 0 && n > 0) dsyrk_("L", "T", &k, &n, &one, x, &n, &zero, full.data(), &k, 1, 1);
    if (!out->Allocate(k)) return false;
    // dsyrk_ filled only the lower triangle, so only entries with i >= j are copied into packed
    // storage.
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i)
            *out->At(i, j) = full[static_cast<size_t>(j) * static_cast<size_t>(k) + static_cast<size_t>(i)];
    return true;
}

// Compares the rows used with the sample asked for and words the result. If 100 observations are
// requested and two lags drop the first two, the span starts at the third and the second line
// reads "Included observations: 98 after adjustments". On an error or with no rows, lines is left
// empty.
void DescribeEstimationRows(workfile& page, const std::string& sampleText, const std::vector<int>& rows,
                            std::vector<std::string>* lines) {
    lines->clear();
    if (rows.empty()) return;
    sample requested(&page, sampleText.c_str());
    if (ErrorPending()) return;
    int first = -1, last = -1;
    for (int t = 0; t < page.ObservationCount(); ++t)
        if (requested.IsIncluded(t)) {
            if (first < 0) first = t;
            last = t;
        }
    // The ends reveal rows lost at either side; the count reveals rows missing in between.
    const bool adjusted = rows.front() != first || rows.back() != last ||
                          static_cast<int>(rows.size()) != last - first + 1;
    const std::string span = page.FormatObsLabel(rows.front()) + " " + page.FormatObsLabel(rows.back());
    lines->push_back((adjusted ? "Sample (adjusted): " : "Sample: ") + span);
    lines->push_back("Included observations: " + std::to_string(rows.size()) + (adjusted ? " after adjustments" : ""));
}
