// The data, unrestricted fits, regime samples and regime estimates that the
// breakpoint tests share.

#include "estimation/equation/diagnostics/breakpoint_regimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/diagnostics/auxiliary_regression.h"
#include "workfile/pages/workfile.h"

namespace {

using Real = long double;

// Null when no page is active. PageIsDated and RegimeOptions then give a neutral answer,
// PageObsLabel falls back to a plain number, and ReadSampleRuns raises an error.
workfile* CurrentPage() { return ActivePageOf(GetCurrentWorkfile()); }

// Lower Cholesky factor of the leading `order` rows of a full symmetric
// matrix a (row-major, size dim x dim) in place; a pivot not above tol times
// its diagonal before factorisation fails. The columns after `order` are
// reduced too, so that a(last, last) ends as the residual sum of squares of
// the last column on the leading ones.
bool CholeskyBordered(std::vector<Real>& a, int dim, int order, Real tolerance) {
    // Works column by column, and column j reads only the finished columns before it. Bordering
    // cross products with the dependent therefore gives the regression for free: with x'x = 4, x'y
    // = 2, y'y = 3 and order 1, the pivot is 2, the last row becomes 2 / 2 = 1, and the last cell
    // ends as 3 - 1 = 2, the residual sum of squares.
    for (int j = 0; j < dim; ++j) {
        // Still the untouched input value, because earlier steps wrote only their own columns. The
        // tolerance is thus relative to the column's own size and does not depend on the units of
        // a regressor.
        const Real diagonal = a[static_cast<size_t>(j) * dim + j];
        Real d = diagonal;
        for (int p = 0; p < j; ++p) d -= a[static_cast<size_t>(j) * dim + p] * a[static_cast<size_t>(j) * dim + p];
        if (j < order) {
            // d is what the leading columns leave unexplained of column j, so a tiny d means
            // collinearity. With a tolerance of 1e-12 and a diagonal of 1e6, d must exceed 1e-6.
            // The negated comparison makes a NaN pivot fail as well.
            if (!(d > tolerance * diagonal) || d <= 0) return false;
        } else if (j == dim - 1) {
            // Kept as a sum of squares, without the root the other diagonals get. Rounding can
            // push a perfect fit slightly below zero, hence the floor at 0.
            a[static_cast<size_t>(j) * dim + j] = d < 0 ? 0 : d;
            return true;
        }
        const Real root = std::sqrt(d < 0 ? 0 : d);
        a[static_cast<size_t>(j) * dim + j] = root;
        for (int i = j + 1; i < dim; ++i) {
            Real s = a[static_cast<size_t>(i) * dim + j];
            for (int p = 0; p < j; ++p) s -= a[static_cast<size_t>(i) * dim + p] * a[static_cast<size_t>(j) * dim + p];
            // A zero root can occur only in a column past order, since the leading pivots were
            // checked to be positive. Its entries become 0 instead of dividing by zero.
            a[static_cast<size_t>(i) * dim + j] = root > 0 ? s / root : 0;
        }
    }
    // Reached when order equals dim, the plain factorisation InvertSymmetric asks for, where no
    // bordered column exists.
    return true;
}

// The positions of a row's values in the unrestricted coefficient order.
struct DesignLayout {
    // Built once per call from data.varying. FitUnrestricted and WhiteRegimeWald each build their
    // own, so the marks must not change between the two calls or the coefficients would be read at
    // the wrong positions.
    std::vector<int> varyingColumns, fixedColumns;  // column indexes into data.columns
    int z = 0, p = 0;
    // With m = 3, z = 2 and p = 1, the second varying regressor of regime 1 sits at 1 * 2 + 1 = 3
    // and the fixed one at 3 * 2 + 0 = 6, for 7 coefficients in all.
    int Position(int regime, int varyingIndex) const { return regime * z + varyingIndex; }
    int FixedPosition(int m, int fixedIndex) const { return m * z + fixedIndex; }
};

// Regressor j is stored as column j + 1, because column 0 holds the dependent variable.
DesignLayout MakeLayout(const BreakData& data) {
    DesignLayout layout;
    for (size_t j = 0; j < data.varying.size(); ++j)
        (data.varying[j] ? layout.varyingColumns : layout.fixedColumns).push_back(static_cast<int>(j + 1));
    layout.z = static_cast<int>(layout.varyingColumns.size());
    layout.p = static_cast<int>(layout.fixedColumns.size());
    return layout;
}

// The nonzero positions and values of one row of the unrestricted design.
void DesignRow(const BreakData& data, const DesignLayout& layout, int m, int t, int regime, std::vector<int>& at,
               std::vector<Real>& values) {
    // The caller reuses both buffers from row to row. A row has z + p entries out of m z + p,
    // since the varying regressors of the other regimes are zero, and this keeps the cross
    // products cheap when there are many regimes.
    at.clear();
    values.clear();
    for (int v = 0; v < layout.z; ++v) {
        at.push_back(layout.Position(regime, v));
        values.push_back(data.columns[static_cast<size_t>(layout.varyingColumns[static_cast<size_t>(v)])]
                                     [static_cast<size_t>(t)]);
    }
    for (int f = 0; f < layout.p; ++f) {
        at.push_back(layout.FixedPosition(m, f));
        values.push_back(data.columns[static_cast<size_t>(layout.fixedColumns[static_cast<size_t>(f)])]
                                     [static_cast<size_t>(t)]);
    }
}

// Inverse of a symmetric positive definite matrix (row-major, order q) by
// Cholesky; false when a pivot falls below eps relative to its diagonal.
bool InvertSymmetric(std::vector<Real>& a, int q) {
    // Factorises a copy, so that a is left as it was when the matrix turns out to be singular.
    std::vector<Real> l(a);
    // About 2.2e-16 of the diagonal, far looser than the 1e-12 FitUnrestricted uses: a matrix is
    // refused here only when it is singular to double precision.
    if (!CholeskyBordered(l, q, q, static_cast<Real>(std::ldexp(1.0, -52)))) return false;
    // inverse of L, then L^-T L^-1.
    std::vector<Real> inv(static_cast<size_t>(q) * q, 0);
    // Forward substitution, one column of the inverse at a time. The inverse of a lower triangle
    // is itself lower triangular, so entries above the diagonal stay 0 and the sum can start at p
    // = j.
    for (int j = 0; j < q; ++j) {
        inv[static_cast<size_t>(j) * q + j] = 1 / l[static_cast<size_t>(j) * q + j];
        for (int i = j + 1; i < q; ++i) {
            Real s = 0;
            for (int p = j; p < i; ++p) s -= l[static_cast<size_t>(i) * q + p] * inv[static_cast<size_t>(p) * q + j];
            inv[static_cast<size_t>(i) * q + j] = s / l[static_cast<size_t>(i) * q + i];
        }
    }
    for (int i = 0; i < q; ++i)
        for (int j = 0; j <= i; ++j) {
            Real s = 0;
            // Starting at p = i suffices because row p of the inverse factor is zero beyond column
            // p and i is the larger index. Both triangles are written, since the callers read the
            // full matrix.
            for (int p = i; p < q; ++p) s += inv[static_cast<size_t>(p) * q + i] * inv[static_cast<size_t>(p) * q + j];
            a[static_cast<size_t>(i) * q + j] = a[static_cast<size_t>(j) * q + i] = s;
        }
    return true;
}

}  // namespace

// Equals the number of regressors after ReadBreakData, which marks them all, until
// MarkVaryingRegressors narrows the choice.
int BreakData::VaryingCount() const { return static_cast<int>(std::count(varying.begin(), varying.end(), true)); }

// Only the part of an item before "=" is compared, and the whole of it: "w=pop" matches "W", while
// "WEIGHT=POP" does not.
bool EquationHasOption(const Equation& eq, const char* name) {
    const std::string wanted = UpperAscii(name);
    for (const std::string& item : eq.options.items) {
        const std::string upper = UpperAscii(item);
        const size_t equals = upper.find('=');
        if ((equals == std::string::npos ? upper : upper.substr(0, equals)) == wanted) return true;
    }
    return false;
}

// Decides between the two routes of the Chow test: a true answer lets it run from one set of cross
// products, a false one makes it re-estimate each regime. The parenthesis belongs to the prefix
// test, so a series named PDLX does not count as a PDL term.
bool IsLinearListEquation(const Equation& eq) {
    if (SpecificationAssignmentSign(eq.specification) != std::string::npos) return false;
    if (SpecificationHasArmaTerms(eq.specification, nullptr)) return false;
    for (const std::string& word : SplitLabelWords(UpperAscii(eq.specification)))
        if (word.compare(0, 4, "PDL(") == 0) return false;
    return true;
}

// The first word is the dependent variable, so "y c x" gives "C X". The words are joined by single
// blanks, which BreakpointSpecIsValid relies on when it looks for a name with a blank on either
// side.
std::string AllRegressorText(const Equation& eq) {
    const std::vector<std::string> words = SplitLabelWords(UpperAscii(eq.specification));
    std::string text;
    for (size_t i = 1; i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
    return text;
}

// The sample is built only to learn the page's frequency; no observation is selected from it.
bool PageIsDated() {
    workfile* page = CurrentPage();
    if (!page) return false;
    sample range(page, -1, nullptr);
    return range.frequency != kFrequencyUndated;
}

// Without a page the label is the observation's one-based number, so observation 4 reads "5".
// RegimeSampleText writes these labels into sample text that is parsed again for estimation, so
// they must stay readable as dates.
std::string PageObsLabel(int obs) {
    workfile* page = CurrentPage();
    if (!page) return std::to_string(obs + 1);
    sample range(page, -1, nullptr);
    return range.FormatObsLabel(obs).c_str();
}

// The return value of the term scan is not needed, only the flag it sets for MA terms. Option Z on
// the equation suppresses the note.
bool BreakHasMaNote(const Equation& eq) {
    bool ma = false;
    if (SpecificationAssignmentSign(eq.specification) != std::string::npos) return false;
    SpecificationHasArmaTerms(eq.specification, &ma);
    return ma && !EquationHasOption(eq, "Z");
}

// Expects empty columns in data. It leaves every regressor marked as varying, so
// MarkVaryingRegressors has to come afterwards.
bool ReadBreakData(Equation& eq, BreakData& data) {
    if (ErrorPending()) return false;
    std::vector<double> residuals, weights;
    SavedCoefficients saved;
    // The handler must see the equation's own coefficients, so the present values are saved here
    // and put back below. No return may be placed between the two calls.
    eq.UpdateCoefs(2, &saved);
    {
        // The inner block ends the handler's life before the coefficients are restored.
        EqHandler handler(eq);
        int intercept = -1;
        // A refusal that raised no error of its own becomes an internal error, so that a false
        // return comes with an error pending.
        if (!ErrorPending() && handler.ComputeResiduals(residuals) && !handler.ListColumns(data.columns, intercept) &&
            !ErrorPending())
            SetError(kErrorInternal);
        // One column more than coefficients, for the dependent: 3 coefficients need 4 columns. The
        // later size() - 1 depends on this check having passed.
        if (!ErrorPending() && static_cast<int>(data.columns.size()) != handler.CoefficientCount() + 1)
            SetError(kErrorInternal);
        data.rows.clear();
        // A row counts when its residual exists, which drops observations lost to missing values
        // or excluded by the sample.
        for (size_t t = 0; t < residuals.size(); ++t)
            if (!IsMissing(residuals[t])) data.rows.push_back(static_cast<int>(t));
        if (!ErrorPending()) handler.EstimationWeights(data.rows, weights);
    }
    // Placed before the error check, so that a failed read also puts the coefficients back.
    Equation::RestoreCoefs(saved);
    if (ErrorPending()) return false;
    // A weighted equation is least squares of its rows multiplied by the
    // weights: so are the unrestricted fits.
    if (!weights.empty())
        for (auto& column : data.columns)
            for (int t : data.rows) column[static_cast<size_t>(t)] *= weights[static_cast<size_t>(t)];
    const std::vector<std::string> labels = SplitLabelWords(eq.CoefficientLabelText(" ", false));
    const size_t k = data.columns.size() - 1;
    data.labels.assign(k, std::string());
    // A regressor beyond the available labels gets an empty one instead of reading past the end of
    // the list.
    for (size_t j = 0; j < k; ++j) data.labels[j] = j < labels.size() ? UpperAscii(labels[j]) : std::string();
    data.varying.assign(k, true);
    return true;
}

// On an unknown name the marks set so far remain, so data must not be used after a false return.
bool MarkVaryingRegressors(const std::string& list, BreakData& data) {
    const std::vector<std::string> names = SplitLabelWords(UpperAscii(list));
    if (names.empty()) {
        // Nothing would be tested: the statistics of no restriction.
        SetErrorWithChars(kErrorInvalidSpecification, "", "- no varying regressors after \"@\"");
        return false;
    }
    data.varying.assign(data.labels.size(), false);
    for (const std::string& name : names) {
        bool found = false;
        // The search does not stop at the first hit: regressors sharing a label are all marked,
        // and naming one twice changes nothing.
        for (size_t j = 0; j < data.labels.size(); ++j)
            if (data.labels[j] == name) data.varying[j] = found = true;
        if (!found) {
            SetErrorWithChars(kErrorInvalidSpecification, "", ("- " + name + " is not a regressor").c_str());
            return false;
        }
    }
    return true;
}

// regimeOfRow runs parallel to data.rows, indexed by r and not by page observation t. The
// dependent is appended to each design row as variable K, so one factorisation yields both the
// coefficients and the residual sum of squares.
bool FitUnrestricted(const BreakData& data, const std::vector<int>& regimeOfRow, int m, UnrestrictedFit& fit) {
    const DesignLayout layout = MakeLayout(data);
    const int K = m * layout.z + layout.p, dim = K + 1;
    std::vector<Real> a(static_cast<size_t>(dim) * dim, 0);
    std::vector<int> at;
    std::vector<Real> values;
    for (size_t r = 0; r < data.rows.size(); ++r) {
        const int t = data.rows[r];
        DesignRow(data, layout, m, t, regimeOfRow[r], at, values);
        at.push_back(K);
        values.push_back(data.columns[0][static_cast<size_t>(t)]);
        for (size_t i = 0; i < at.size(); ++i)
            for (size_t j = 0; j <= i; ++j) {
                const int hi = std::max(at[i], at[j]), lo = std::min(at[i], at[j]);
                a[static_cast<size_t>(hi) * dim + lo] += values[i] * values[j];
            }
    }
    for (int i = 0; i < dim; ++i)
        for (int j = 0; j < i; ++j) a[static_cast<size_t>(j) * dim + i] = a[static_cast<size_t>(i) * dim + j];
    // Besides collinear regressors, this catches a regime too short for its coefficients: 2 rows
    // with 3 varying regressors give a block of rank 2 at most, and so a vanishing pivot.
    if (!CholeskyBordered(a, dim, K, 1e-12L)) {
        SetError(kErrorSingularSubsample);
        return false;
    }
    fit.coefficientCount = K;
    fit.ssr = static_cast<double>(a[static_cast<size_t>(K) * dim + K]);
    // L' b = the factor's last row.
    std::vector<Real> b(static_cast<size_t>(K));
    // Back substitution from the last coefficient up, each step using those already found. In the
    // one-regressor case with x'x = 4 and x'y = 2, the last row holds 1 and the pivot 2, giving b
    // = 0.5.
    for (int i = K - 1; i >= 0; --i) {
        Real s = a[static_cast<size_t>(K) * dim + i];
        for (int p = i + 1; p < K; ++p) s -= a[static_cast<size_t>(p) * dim + i] * b[static_cast<size_t>(p)];
        b[static_cast<size_t>(i)] = s / a[static_cast<size_t>(i) * dim + i];
    }
    fit.coefficients.assign(b.begin(), b.end());
    return true;
}

// Builds the sandwich covariance V, takes the differences d of neighbouring regimes' coefficients,
// and returns d' (R V R')^-1 d. Fixed regressors enter V but not R, so they affect the result
// without being tested.
double WhiteWaldOfRegimes(const std::vector<double>& crossProducts, const std::vector<double>& middleIn,
                          const std::vector<long double>& coefficients, int K, int z, int m, double scaleIn) {
    std::vector<Real> xx(crossProducts.begin(), crossProducts.end()), middle(middleIn.begin(), middleIn.end());
    // From here on xx holds the inverse. Failure is an error, unlike the singular restriction
    // covariance further down, which merely leaves the statistic NA.
    if (!InvertSymmetric(xx, K)) {
        SetError(kErrorInternal);
        return NA;
    }
    const Real scale = scaleIn;
    // V = (X'X)^-1 M (X'X)^-1.
    std::vector<Real> temp(static_cast<size_t>(K) * K, 0), v(static_cast<size_t>(K) * K, 0);
    for (int i = 0; i < K; ++i)
        for (int p = 0; p < K; ++p) {
            const Real x = xx[static_cast<size_t>(i) * K + p];
            // Skipping zeros saves work without changing the sum. Without fixed regressors the
            // regimes are unrelated blocks, so many entries are exactly 0.
            if (x == 0) continue;
            for (int j = 0; j < K; ++j) temp[static_cast<size_t>(i) * K + j] += x * middle[static_cast<size_t>(p) * K + j];
        }
    for (int i = 0; i < K; ++i)
        for (int p = 0; p < K; ++p) {
            const Real x = temp[static_cast<size_t>(i) * K + p];
            if (x == 0) continue;
            for (int j = 0; j < K; ++j) v[static_cast<size_t>(i) * K + j] += x * xx[static_cast<size_t>(p) * K + j] * scale;
        }
    // R b holds the differences of consecutive regimes' varying
    // coefficients; R V R' from the blocks of V.
    const int q = (m - 1) * z;
    // With m = 3 and z = 2 there are 4 restrictions: b0 - b2, b1 - b3, b2 - b4 and b3 - b5.
    // Neighbouring differences are enough, since all regimes are equal when each equals the next.
    std::vector<Real> d(static_cast<size_t>(q)), rvr(static_cast<size_t>(q) * q, 0);
    auto pos = [&](int regime, int u) { return regime * z + u; };
    for (int g = 0; g < m - 1; ++g)
        for (int u = 0; u < z; ++u)
            d[static_cast<size_t>(g * z + u)] =
                coefficients[static_cast<size_t>(pos(g, u))] - coefficients[static_cast<size_t>(pos(g + 1, u))];
    auto V = [&](int a, int b) { return v[static_cast<size_t>(a) * K + b]; };
    for (int g = 0; g < m - 1; ++g)
        for (int u = 0; u < z; ++u)
            for (int h = 0; h < m - 1; ++h)
                for (int w = 0; w < z; ++w) {
                    const int a0 = pos(g, u), a1 = pos(g + 1, u), b0 = pos(h, w), b1 = pos(h + 1, w);
                    // The covariance of two differences written out in four terms. Restrictions
                    // that share a regime are correlated through it, so the matrix is not block
                    // diagonal even when the regimes are independent.
                    rvr[static_cast<size_t>(g * z + u) * q + (h * z + w)] = V(a0, b0) - V(a0, b1) - V(a1, b0) + V(a1, b1);
                }
    if (!InvertSymmetric(rvr, q)) return NA;
    Real w = 0;
    for (int i = 0; i < q; ++i)
        for (int j = 0; j < q; ++j) w += d[static_cast<size_t>(i)] * rvr[static_cast<size_t>(i) * q + j] * d[static_cast<size_t>(j)];
    return static_cast<double>(w);
}

// fit must come from FitUnrestricted with the same data, regimes and m, because the residuals are
// recomputed here from its coefficients.
double WhiteRegimeWald(const BreakData& data, const std::vector<int>& regimeOfRow, int m, const UnrestrictedFit& fit) {
    const DesignLayout layout = MakeLayout(data);
    const int K = fit.coefficientCount;
    const int n = static_cast<int>(data.rows.size());
    std::vector<Real> xx(static_cast<size_t>(K) * K, 0), middle(static_cast<size_t>(K) * K, 0);
    std::vector<int> at;
    std::vector<Real> values;
    for (int r = 0; r < n; ++r) {
        const int t = data.rows[static_cast<size_t>(r)];
        DesignRow(data, layout, m, t, regimeOfRow[static_cast<size_t>(r)], at, values);
        Real e = data.columns[0][static_cast<size_t>(t)];
        // Only the row's nonzero positions contribute, so the coefficients of other regimes do not
        // touch this residual.
        for (size_t i = 0; i < at.size(); ++i) e -= values[i] * fit.coefficients[static_cast<size_t>(at[i])];
        for (size_t i = 0; i < at.size(); ++i)
            for (size_t j = 0; j < at.size(); ++j) {
                const size_t cell = static_cast<size_t>(at[i]) * K + at[j];
                xx[cell] += values[i] * values[j];
                middle[cell] += e * e * values[i] * values[j];
            }
    }
    std::vector<double> xd(xx.begin(), xx.end()), md(middle.begin(), middle.end());
    std::vector<long double> coefficients(fit.coefficients.begin(), fit.coefficients.end());
    // The scale corrects for degrees of freedom and needs n above K: with 100 rows and 6
    // coefficients it is 100 / 94, about 1.064.
    return WhiteWaldOfRegimes(xd, md, coefficients, K, layout.z, m, static_cast<double>(n) / (n - K));
}

// Inverts a copy, so the caller's matrix is unchanged.
double QuadraticFormOfInverse(const std::vector<double>& a, const std::vector<double>& d, int q) {
    std::vector<Real> inverse(a.begin(), a.end());
    if (!InvertSymmetric(inverse, q)) return NA;
    Real form = 0;
    for (int i = 0; i < q; ++i)
        for (int j = 0; j < q; ++j)
            form += d[static_cast<size_t>(i)] * inverse[static_cast<size_t>(i) * q + j] * d[static_cast<size_t>(j)];
    return static_cast<double>(form);
}

bool ReadSampleRuns(const std::string& sampleText, SampleRuns& runs) {
    workfile* page = CurrentPage();
    if (!page) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    // The added blanks let " IF " match at either end of the text and shift positions by one. In
    // "1990 2000 IF X>0" the match is at 10: the pairs are the first 9 characters and the
    // condition starts at 13, cut from the unaltered text.
    const std::string upper = UpperAscii(" " + sampleText + " ");
    const size_t at = upper.find(" IF ");
    std::string pairs = at == std::string::npos ? sampleText : sampleText.substr(0, at == 0 ? 0 : at - 1);
    // The min covers a text that ends in "IF", where at + 3 would lie past the end and substr
    // would throw.
    runs.condition = at == std::string::npos ? std::string() : TrimmedBlanks(sampleText.substr(std::min(sampleText.size(), at + 3)));
    if (TrimmedBlanks(pairs).empty()) pairs = "@ALL";
    // Built from the date pairs alone. The runs thus ignore the condition, which RegimeSampleText
    // appends again as text.
    sample range(page, pairs.c_str());
    if (ErrorPending()) return false;
    runs.runs.clear();
    const int count = static_cast<int>(range.count);
    for (int t = 0; t < count; ++t) {
        if (!range.IsIncluded(t)) continue;
        int end = t;
        while (end + 1 < count && range.IsIncluded(end + 1)) ++end;
        runs.runs.emplace_back(t, end);
        // Resumes after the run, as observation end + 1 is known to be excluded or past the range.
        // Included observations 0 to 4 and 8 to 9 give the runs (0, 4) and (8, 9).
        t = end;
    }
    return true;
}

bool BreakpointInRuns(const SampleRuns& runs, int obs) {
    for (const auto& run : runs.runs)
        if (obs >= run.first && obs <= run.second) return true;
    return false;
}

std::string RegimeSampleText(const SampleRuns& runs, int first, int last, const std::string& extraCondition) {
    std::string text;
    for (const auto& run : runs.runs) {
        // With runs (0, 4) and (8, 9), asking for 3 to 8 gives the pairs 3 to 4 and 8 to 8. A run
        // wholly outside the range gives a > b and is skipped.
        const int a = std::max(run.first, first), b = std::min(run.second, last);
        if (a > b) continue;
        text += (text.empty() ? "" : " ") + PageObsLabel(a) + " " + PageObsLabel(b);
    }
    // Both conditions get parentheses, so that an OR inside one of them cannot regroup across the
    // AND.
    if (!runs.condition.empty() && !extraCondition.empty())
        text += " IF (" + runs.condition + ") AND (" + extraCondition + ")";
    else if (!runs.condition.empty())
        text += " IF " + runs.condition;
    else if (!extraCondition.empty())
        text += " IF (" + extraCondition + ")";
    return text;
}

// The early returns hand back an unchanged copy of the options: for an unweighted equation,
// without a page, or when the weight series cannot be read.
EquationOptions RegimeOptions(const Equation& eq) {
    EquationOptions options = eq.options;
    std::string weight = eq.options.Value("WEIGHT");
    if (weight.empty()) weight = eq.options.Value("W");
    if (weight.empty()) return options;
    workfile* page = CurrentPage();
    if (!page || !eq.estimates) return options;
    // Every regime divides its weights by the mean of the whole estimation
    // sample, so that the regimes' sums of squares add up to the
    // unrestricted one.
    sample range(page, eq.estimates->sampleText.c_str());
    if (ErrorPending()) return options;
    series* w = dynamic_cast<series*>(page->FindObject(UpperAscii(SplitLabelWords(weight)[0]).c_str(), 0, false));
    if (!w) return options;
    double sum = 0;
    int n = 0;
    // Averages over included observations with a weight present, and stops at the shorter of the
    // sample range and the series. Weights 1, 2 and 3 give "SCALE=2".
    for (int t = 0; t < static_cast<int>(range.count) && t < w->Count(); ++t) {
        if (!range.IsIncluded(t) || IsMissing(w->Value(t))) continue;
        sum += w->Value(t);
        ++n;
    }
    if (n == 0) return options;
    char text[64];
    std::snprintf(text, sizeof text, "SCALE=%.15g", sum / n);
    for (std::string& item : options.items)
        if (item.empty()) {
            item = text;
            break;
        }
    return options;
}

bool EstimateRegime(const Equation& eq, const EquationOptions& options, const std::string& sampleText, RegimeFit& fit) {
    // The estimations of the regimes run inside the test's own progress
    // report, which keeps the status bar.
    StatusLineSilence silence;
    Equation regime;
    // A stepwise equation is refitted by plain least squares. Selecting again in each regime could
    // choose different regressors, and the regimes' coefficients would no longer correspond.
    const int fine = eq.fineMethod == kMethodStepwise ? kMethodLS : eq.fineMethod;
    const std::string* instruments =
        eq.coarseMethod == kMethodArch ? eq.varianceSpecification.get() : eq.instruments.get();
    // A local copy, because the estimation call takes a modifiable string. Without instruments it
    // gets a null pointer, not an empty text.
    std::string instrumentText = instruments ? *instruments : std::string();
    regime.SetSpecAndEstimate(fine, eq.specification, &options, instruments ? &instrumentText : nullptr, &sampleText);
    if (ErrorPending()) return false;
    // An estimation can end without an error and still leave no estimates; raising one here keeps
    // the promise that false means an error is pending.
    if (!regime.estimated || !regime.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    const SummaryStatList& stats = regime.estimates->statistics;
    // The same statistic numbers are read from the full equation in the tests: 16 observations, 15
    // coefficients, 6 the sum of squares.
    fit.n = stats.GetStat(16);
    fit.k = stats.GetStat(15);
    fit.s = stats.GetStat(4);
    fit.ssr = stats.GetStat(6);
    fit.b = regime.estimates->coefficients;
    const int k = static_cast<int>(fit.b.size());
    fit.covariance.assign(static_cast<size_t>(k) * k, NA);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) fit.covariance[static_cast<size_t>(i) * k + j] = regime.estimates->covariance(i, j);
    return true;
}
