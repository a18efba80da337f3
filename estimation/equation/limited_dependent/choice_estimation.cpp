// Estimation of the binary, count and ordered choice models of a list
// specification by maximum likelihood, with their summary statistics and
// covariances.
#include "estimation/equation/limited_dependent/choice_estimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/information_criteria.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/least_squares/linear_estimation.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "workfile/pages/workfile.h"

namespace {

// Twelve significant digits drop trailing rounding noise, so 0.1 + 0.2 prints as 0.3. The longest
// such text, with sign, point and exponent, fits well inside the 40 characters.
std::string G12(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

}  // namespace

// The share of the automatic starting values to use, with -1 as the signal to read them from the
// coefficient cells instead. No "S" gives 1, a bare "S" gives -1, "S=0.5" gives 0.5, and a number
// outside 0 to 1 such as "S=2", or text with trailing characters, falls back to 1. Callers must
// test for a negative result before multiplying by it.
double StartingFraction(const EquationOptions& options) {
    if (!options.Has("S")) return 1.0;
    const std::string text = options.Value("S");
    bool bare = true;
    // A bare option is recognised by the absence of an item that begins with "S=", since the value
    // text alone could not tell it from a malformed number.
    for (const std::string& item : options.items)
        if (item.rfind("S=", 0) == 0) bare = false;
    if (bare) return -1.0;
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && x >= 0.0 && x <= 1.0 ? x : 1.0;
}

namespace {

// The last positive value of the options "V=", else 1.
double QmlParameter(const EquationOptions& options) {
    double value = 1.0;
    for (const std::string& item : options.items) {
        if (item.rfind("V=", 0) != 0) continue;
        char* end = nullptr;
        const double x = std::strtod(item.c_str() + 2, &end);
        // The whole text after "V=" has to parse and be positive. In "V=2", "V=3x" the second item
        // is skipped and 2 stays. An empty "V=" parses as 0 and is skipped too, so the parameter
        // returned is above zero.
        if (end && *end == '\0' && x > 0.0) value = x;
    }
    return value;
}

// Runs the optimiser on a model with the iteration options of the
// equation: line search with step 1 under "R" or "B", Marquardt steps
// otherwise. The settings are this run's own copy.
void RunChoiceOptimizer(ChoiceModel& model, const EquationOptions& options, IterationSettings settings) {
    // Under "B" the information matrix comes from the outer product of the scores rather than from
    // second derivatives. The same flag picks the line search below, and FinishMLCovariance reads
    // the option again so that the covariance starts from the same kind of matrix as the fit.
    const bool outer = options.Has("B");
    IterativeOptimizer optimizer(model, ChoiceModel::Objective,
                                 [outer](OptimizerClient& c, BorderedMatrix& m) { ChoiceModel::Derivatives(c, m, !outer); },
                                 settings);
    if (options.Has("R") || outer) optimizer.RunLineSearch(1.0);
    else optimizer.RunMarquardt(0.001, 0.001);
}

// A column of ones appended to data (for the nested binary fit of the
// ordered starting values).
ChoiceData WithConstant(const ChoiceData& data) {
    // The constant goes in as the last column, so the slopes keep positions 0 to k-1 and the
    // caller can copy them back by index, leaving the extra coefficient behind. The data passed in
    // stays unchanged.
    ChoiceData result;
    result.n = data.n;
    result.y = data.y;
    result.x = data.x;
    result.offset = data.offset;
    result.x.emplace_back(static_cast<size_t>(data.n), 1.0);
    return result;
}

// The binary starting values of one model: the linearised probit solution
// (times 1.6 for logit and extreme value), zeros when the information at
// those values does not invert.
void SetBinaryStart(BinaryChoiceModel& model) {
    std::vector<double>& b = model.b;
    std::fill(b.begin(), b.end(), 0.0);
    if (!BinaryStartingValues(model.Data(), b)) return;
    // The starting solution is on the probit scale. Logit and extreme value errors have a larger
    // spread, so the same probabilities need larger coefficients: a probit value of 0.5 becomes
    // 0.8.
    if (model.Fine() != kMethodProbit)
        for (double& v : b) v *= 1.6;
    BorderedMatrix m;
    const double l = model.LogLikelihood();
    // The values are tried out before the optimiser sees them: a missing likelihood, a failed
    // information matrix or one that does not invert sends the start back to zeros. The tests run
    // from left to right, so no matrix is formed when the likelihood is missing.
    if (IsMissing(l) || !model.Information(m, true, nullptr) || InvertInformation(m, static_cast<int>(b.size())).empty()) {
        std::fill(b.begin(), b.end(), 0.0);
        // A failed trial is no failure of the estimation. An error left pending here would be
        // taken by the callers for one of the optimiser's own.
        if (ErrorPending()) ClearError();
    }
}

// The word C stands for the constant when its object is not a series; a series written with that
// name is read as data. The entry must have an object, since it is used without a test.
bool IsConstantWord(const series_list& list, int i) {
    const VarListEntry& entry = list.Entry(i);
    return !entry.object->IsSeries() && (entry.writtenText == "C" || entry.writtenText == "c");
}

// The values of list member i by page observation, read in place for a
// stored series (with its lag) and through the series otherwise; 1 for the
// constant.
struct MemberReader {
    // Neither pointer is owned. The series, or the vector given to OfValues, must outlive the
    // reader and must not be reallocated while it is in use.
    series* source = nullptr;
    const double* direct = nullptr;
    // The number of values stored, the offset added to a page row, and the number of page
    // observations. With a shift of -1, row 5 reads observation 4 and row 0 has nothing to read,
    // which gives NA.
    int length = 0, shift = 0, count = 0;
    bool constant = false;
    static MemberReader Of(series_list& list, int i, int count) {
        MemberReader reader;
        reader.count = count;
        if (IsConstantWord(list, i)) {
            reader.constant = true;
            return reader;
        }
        reader.source = list.GetMemberSeries(i);
        reader.shift = list.Entry(i).shift;
        // A stored series is read straight from its array, which saves a call for each
        // observation. Other kinds keep direct null and go through Value, as does a stored series
        // without an array.
        if (reader.source && reader.source->Kind() == kSeriesStored && reader.source->Data()) {
            reader.direct = reader.source->Data();
            reader.length = reader.source->Count();
        }
        return reader;
    }
    // A column already formed by page observation.
    static MemberReader OfValues(const std::vector<double>& values) {
        // The shift stays 0 because the column is already aligned to the page, and its size serves
        // both as the stored length and as the page count.
        MemberReader reader;
        reader.direct = values.data();
        reader.length = reader.count = static_cast<int>(values.size());
        return reader;
    }
    double At(int t) const {
        // The constant answers before the range test, so it has a value at each row and cannot
        // cause an observation to be dropped.
        if (constant) return 1.0;
        const int from = t + shift;
        if (from < 0 || from >= count) return NA;
        // A series may store fewer values than the page has observations; the tail then reads as
        // missing instead of running past the array.
        if (direct) return from < length ? direct[from] : NA;
        return source ? source->Value(from) : NA;
    }
    // The values at the rows into out, straight from the stored values
    // where there are some.
    void Gather(const std::vector<int>& rows, std::vector<double>& out) const {
        // Gives the same values as At but decides the kind of source once, outside the loop. With
        // 90 stored values, 100 observations and a shift of -1, row 90 reads element 89 and row 91
        // gives NA.
        out.resize(rows.size());
        double* values = out.data();
        if (constant) {
            std::fill(out.begin(), out.end(), 1.0);
        } else if (direct) {
            const int end = std::min(length, count);
            for (size_t r = 0; r < rows.size(); ++r) {
                const int from = rows[r] + shift;
                values[r] = from >= 0 && from < end ? direct[from] : NA;
            }
        } else {
            for (size_t r = 0; r < rows.size(); ++r) values[r] = At(rows[r]);
        }
    }
};

}  // namespace

// Turns the least squares statistics into those of a likelihood fit. Here k is the number of
// estimated parameters, a the number that the restricted model gives up with the constant still
// counted, and x the restricted log likelihood, or NA when there is no test. The log likelihood
// must already be stored under code 8, because all criteria and the test are computed from it.
void MLSummaryStats(SummaryStatList& stats, int coarse, int k, int n, bool constant, int a, double x) {
    const double logL = stats.GetStat(8);
    stats.SetStat(k, 15);
    stats.SetStat(n, 16);
    stats.SetStat(AkaikeCriterion(logL, k, n), 5);
    stats.SetStat(SchwarzCriterion(logL, k, n), 7);
    stats.SetStat(HannanQuinnCriterion(logL, k, n), 9);
    // The sort comes before the insertion further down, which places its statistic at position 0
    // of the list.
    stats.SortByCode();
    if (coarse != kMethodCount || !constant) {
        stats.RemoveStat(0);
        stats.RemoveStat(2);
    }
    double lr = NA;
    if (!IsMissing(x)) {
        // The restricted model keeps the constant, so it is no restriction. A binary fit with a
        // constant and two slopes comes in with a = 3 and is tested with 2 degrees of freedom.
        if (constant) --a;
        lr = -2.0 * (x - logL);
        // The test needs at least one restriction and fewer restrictions than parameters. A binary
        // model without a constant arrives with a equal to k and gets no test, since the
        // constant-only model is not a special case of it. With x = -70 and logL = -63 the ratio
        // is 14 and the pseudo R-squared 1 - 63/70 = 0.1.
        if (a > 0 && a < k && lr >= 0) {
            stats.SetStat(x, 101);
            if (coarse != kMethodCount)
                stats.InsertStatAt(0, 1.0 - logL / x, 0, coarse == kMethodBinary ? 106 : 109, 0);
            stats.SetStat(lr, 103);
        } else {
            // Zero marks that there is no test, so the probability below is left out together with
            // the statistic.
            a = 0;
        }
    } else {
        a = 0;
    }
    stats.SetStat(logL / n, 102);
    if (a != 0) stats.SetStat(ChiSquareProb(lr, a), 104);
}

// Returns the p by p covariance in row order for the coefficients held in the model, and appends
// to notes how it was computed. When the information cannot be formed or inverted the matrix stays
// filled with NA, and the estimation goes on to report its coefficients without standard errors.
std::vector<double> FinishMLCovariance(ChoiceModel& model, const EquationOptions& options, int coarse,
                                       std::vector<std::string>& notes) {
    const int p = static_cast<int>(model.b.size());
    const bool outer = options.Has("B"), glm = options.Has("G");
    std::vector<double> v(static_cast<size_t>(p) * static_cast<size_t>(p), NA);
    BorderedMatrix fitted, other;
    if (!model.Information(fitted, !outer, nullptr)) {
        ClearError();
        return v;
    }
    std::vector<double> inverse = InvertInformation(fitted, p);
    if (inverse.empty()) {
        notes.push_back("WARNING: Singular covariance - coefficients are not unique");
        return v;
    }
    // The plain inverse is the result for the ordinary case and the starting point for the robust
    // ones. It is also what the caller receives when the second matrix of the robust form cannot
    // be formed or inverted.
    v = inverse;
    const int fine = model.Fine();
    // "H" asks for the robust form. The exponential and normal count models use it by default,
    // because they are quasi-likelihoods whose variance assumption need not hold, unless "G"
    // chooses the scaled covariance instead.
    if (options.Has("H") || ((fine == kMethodCountExponential || fine == kMethodCountNormal) && !glm)) {
        // V A V with A the outer product of the scores; after a fit on the
        // outer product, A^-1 V^-1 A^-1 with A minus the Hessian.
        if (!model.Information(other, outer, nullptr)) {
            ClearError();
            return v;
        }
        std::vector<double> a(static_cast<size_t>(p) * static_cast<size_t>(p));
        // The bordered matrix holds the coefficient block from row and column 1, while the flat
        // arrays count from 0.
        for (int i = 0; i < p; ++i)
            for (int j = 0; j < p; ++j) a[static_cast<size_t>(i * p + j)] = other(i + 1, j + 1);
        std::vector<double> left = v, right = v;
        // After a fit on the outer product the roles swap: the inverse of the Hessian form goes on
        // both sides and the fitted outer product in the middle. Without the swap the outer
        // matrices would be the inverted score products and the result would not be the robust
        // covariance.
        if (outer) {
            const std::vector<double> ai = InvertInformation(other, p);
            if (ai.empty()) return v;
            left = ai;
            a.assign(p * p, 0.0);
            for (int i = 0; i < p; ++i)
                for (int j = 0; j < p; ++j) a[static_cast<size_t>(i * p + j)] = fitted(i + 1, j + 1);
            right = ai;
        }
        std::vector<double> t(static_cast<size_t>(p) * static_cast<size_t>(p), 0.0), s(t);
        for (int i = 0; i < p; ++i)
            for (int j = 0; j < p; ++j) {
                double sum = 0.0;
                for (int q = 0; q < p; ++q) sum += left[static_cast<size_t>(i * p + q)] * a[static_cast<size_t>(q * p + j)];
                t[static_cast<size_t>(i * p + j)] = sum;
            }
        for (int i = 0; i < p; ++i)
            for (int j = 0; j < p; ++j) {
                double sum = 0.0;
                for (int q = 0; q < p; ++q) sum += t[static_cast<size_t>(i * p + q)] * right[static_cast<size_t>(q * p + j)];
                s[static_cast<size_t>(i * p + j)] = sum;
            }
        // Two successive products can differ in the last digits across the diagonal. Averaging
        // each pair makes the result exactly symmetric, which matters because the caller copies
        // just the lower triangle.
        for (int i = 0; i < p; ++i)
            for (int j = 0; j < p; ++j)
                v[static_cast<size_t>(i * p + j)] = 0.5 * (s[static_cast<size_t>(i * p + j)] + s[static_cast<size_t>(j * p + i)]);
        notes.push_back("QML (Huber/White) standard errors & covariance");
        return v;
    }
    // The variance factor is the sum of squared residuals of kind 3 over n - p. A sum of 110 with
    // 105 observations and 5 coefficients gives 1.1, so the variances grow by a tenth and the
    // standard errors by about 5 percent. The negative binomial model is left out, as it estimates
    // a dispersion of its own.
    if (glm && (coarse == kMethodBinary || (coarse == kMethodCount && fine != kMethodCountNegativeBinomial))) {
        const std::vector<double> e = model.Residuals(3);
        double q = 0.0;
        for (double r : e) q += r * r;
        if (!IsMissing(q)) {
            const double phi = q / (model.Data().n - p);
            for (double& x : v) x *= phi;
            notes.push_back("GLM Robust Standard Errors & Covariance");
            notes.push_back("Variance factor estimate = " + G12(phi));
        }
    }
    notes.push_back(std::string("Covariance matrix computed using ") + (outer ? "first" : "second") + " derivatives");
    return v;
}

// Collects everything a fit or a later view needs: usable rows, dependent variable, regressors,
// tabulated values, the model and its coefficient cells. With atEstimates the model also receives
// the current coefficients; otherwise they are left at zero for EstimateChoice to set. On false
// the cause is normally pending as an error, and the run must not be used.
bool EqHandler::PrepareChoiceRun(ChoiceRun& run, bool atEstimates) {
    if (ErrorPending()) return false;
    Equation& eq = equation_;
    const int coarse = eq.coarseMethod, fine = eq.fineMethod;
    // The likelihoods have no ARMA errors: a formula's bracket of terms is
    // refused as a list's terms are when the list is read.
    if (formulaArma_ || HasArmaTerms()) {
        SetError(kErrorArmaNotInProcedure);
        return false;
    }
    if (!page_) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    sample estimationSample(page_, sampleText_.c_str());
    if (ErrorPending()) return false;
    const int count = page_->ObservationCount();
    int k = 0;
    if (formula_) {
        // A formula index must be linear in its coefficients: its columns
        // are the derivatives, its part without coefficients the offset.
        LinearFitData design;
        std::vector<int> rows;
        if (!PrepareIndexFormulaData(design, rows, estimationSample, "Unable to estimate equation. Index specification"))
            return false;
        run.formula = true;
        // Column 0 of the design is the dependent variable net of the offset, and the columns
        // after it are the derivatives, hence one less than the count.
        const DesignColumns z = design.Design();
        k = z.Count() - 1;
        for (const CoefficientSlot& slot : formulaCoefficients_)
            run.names.push_back(UpperAscii(slot.vector->GetNameChars()) + "(" + std::to_string(slot.element + 1) + ")");
        run.interceptIndex = design.interceptIndex;
        // An intercept and a full set of limits cannot be told apart: adding 1 to all of them
        // leaves each probability unchanged. A list simply drops its constant, but a formula's
        // coefficient cannot be dropped, so it is refused.
        if (coarse == kMethodOrdered && run.interceptIndex >= 0) {
            SetErrorWithChars(kErrorIllegalSpecification, "",
                              ("for ordered equation (the derivative of " + run.names[static_cast<size_t>(run.interceptIndex)] +
                               " is a constant).")
                                  .c_str());
            return false;
        }
        const bool withOffset = !design.offset.empty();
        run.data.x.resize(static_cast<size_t>(k));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            // The offset is added back because the model wants the dependent variable itself: 0.75
            // with an offset of 0.25 is an observed 1. The offset goes to the model separately, as
            // a part of the index without a coefficient.
            const double offset = withOffset ? design.offset[static_cast<size_t>(r)] : 0.0;
            const double y = z(r, 0) + offset;
            // A skipped row adds nothing to any of the arrays, so rows, y, offset and x keep
            // matching positions.
            if (coarse == kMethodBinary && y != 0.0 && y != 1.0) continue;
            run.rows.push_back(rows[static_cast<size_t>(r)]);
            run.data.y.push_back(y);
            if (withOffset) run.data.offset.push_back(offset);
            for (int j = 0; j < k; ++j) run.data.x[static_cast<size_t>(j)].push_back(z(r, j + 1));
        }
    } else {
        // Ordered models have no constant: their limits take its place.
        std::vector<int> members;
        // Member 0 is the dependent variable, so the regressors begin at 1.
        for (int i = 1; i < regressors_->Count(); ++i) {
            const bool constant = IsConstantWord(*regressors_, i);
            if (coarse == kMethodOrdered && constant) continue;
            // The position counts the kept regressors, not the list members: in Y X C Z the
            // constant has index 1. If the constant is written twice, the first one counts.
            if (constant && run.interceptIndex < 0) run.interceptIndex = static_cast<int>(members.size());
            members.push_back(i);
            const std::string name = UpperAscii(regressors_->Entry(i).writtenText);
            // An expression with blanks gets parentheses, so X + 1 appears as (X + 1) and stays
            // one term when the texts of the equation are joined from these names.
            run.names.push_back(name.find(' ') != std::string::npos ? "(" + name + ")" : name);
        }
        std::vector<MemberReader> readers;
        readers.push_back(MemberReader::Of(*regressors_, 0, count));
        for (int i : members) readers.push_back(MemberReader::Of(*regressors_, i, count));
        if (ErrorPending()) return false;
        // The constructed variables of the lag polynomials follow the
        // regressors, as their coefficients do.
        std::vector<std::vector<double>> columns;
        if (pdl_.TermCount() > 0) {
            int unused = -1;
            if (!PageColumns(columns, unused)) return false;
            // The columns from the regressor count onwards are the constructed ones; those before
            // it are already covered by the list readers. The vectors are complete before a reader
            // points into them, and they live until the values have been gathered.
            for (size_t j = static_cast<size_t>(regressors_->Count()); j < columns.size(); ++j) {
                readers.push_back(MemberReader::OfValues(columns[j]));
                run.names.push_back(PDL_list::VariableName(0, static_cast<int>(j) - regressors_->Count() + 1));
            }
        }
        k = static_cast<int>(readers.size()) - 1;
        // The rows where the sample holds and every member has a value (a
        // binary dependent 0 or 1), one member at a time.
        std::vector<char> present(static_cast<size_t>(count));
        // The flags begin with the sample and each member can only clear them. An observation
        // already dropped is not read again, which spares evaluating expressions at rows that no
        // longer count.
        for (int t = 0; t < count; ++t) present[static_cast<size_t>(t)] = estimationSample.IsIncluded(t) ? 1 : 0;
        for (size_t m = 0; m < readers.size(); ++m) {
            const MemberReader& reader = readers[m];
            if (reader.constant) continue;
            const bool binary = m == 0 && coarse == kMethodBinary;
            for (int t = 0; t < count; ++t) {
                if (!present[static_cast<size_t>(t)]) continue;
                const double v = reader.At(t);
                if (IsMissing(v) || (binary && v != 0.0 && v != 1.0)) present[static_cast<size_t>(t)] = 0;
            }
        }
        run.rows.reserve(static_cast<size_t>(count));
        for (int t = 0; t < count; ++t)
            if (present[static_cast<size_t>(t)]) run.rows.push_back(t);
        // Gathering waits until the rows are final, so y and each regressor get the same length
        // and order.
        readers[0].Gather(run.rows, run.data.y);
        run.data.x.resize(static_cast<size_t>(k));
        for (int j = 0; j < k; ++j) readers[static_cast<size_t>(j + 1)].Gather(run.rows, run.data.x[static_cast<size_t>(j)]);
    }
    // An ordered model may do without regressors, since its limits are parameters in their own
    // right. The other models would have nothing to estimate.
    if (k == 0 && coarse != kMethodOrdered) {
        SetError(kErrorNoCoefficients);
        return false;
    }
    const int n = static_cast<int>(run.rows.size());
    if (n < k || n == 0) {
        SetErrorWithChars(kErrorInsufficientObservations, "",
                          coarse == kMethodBinary ? "after excluding missing and non-(0-1) observations" : "");
        return false;
    }
    run.data.n = n;
    for (int r = 0; r < n; ++r) {
        const double y = run.data.y[static_cast<size_t>(r)];
        // Counts and ordered categories must be whole numbers, and the first offending observation
        // is named by its label. Binary rows have already been reduced to 0 and 1 and pass.
        if (y != std::floor(y)) {
            SetErrorWithChars(kErrorDependentNotInteger, "", page_->FormatObsLabel(run.rows[static_cast<size_t>(r)]).c_str());
            return false;
        }
    }
    // The tabulation of the dependent variable.
    std::map<double, int> tally;
    // The map keeps its keys in ascending order, so values and counts come out sorted and in step.
    // For binary data this puts the zeros first and the ones second, which the restricted
    // likelihood relies on.
    for (double y : run.data.y) ++tally[y];
    for (const auto& [value, c] : tally) {
        run.values.push_back(value);
        run.counts.push_back(c);
    }
    const int m = static_cast<int>(run.values.size());
    // One distinct value leaves a binary or ordered model nothing to explain. A count model can
    // still be fitted to it.
    if (m < 2 && coarse != kMethodCount) {
        SetError(kErrorNoVarianceDependent);
        return false;
    }
    // Categories count from 1 in the order of the values, not by the values themselves: with 0, 2
    // and 5 observed, a dependent value of 2 is category 2 and 5 is category 3.
    run.category.resize(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        run.category[static_cast<size_t>(r)] =
            static_cast<int>(std::lower_bound(run.values.begin(), run.values.end(), run.data.y[static_cast<size_t>(r)]) - run.values.begin()) + 1;
    if (coarse == kMethodOrdered && k + m > 750) {
        SetErrorWithChars(kErrorTooManyCoefficients, "", (std::to_string(k + m) + ">750").c_str());
        return false;
    }

    // The parameter vector begins with the k index coefficients. The negative binomial model adds
    // one element for its dispersion, and an ordered model with m categories adds m - 1 limits: 2
    // regressors and 4 categories make 5 parameters.
    int parameters = k;
    if (coarse == kMethodBinary) {
        run.model = std::make_unique<BinaryChoiceModel>(run.data, fine);
    } else if (coarse == kMethodCount) {
        run.model = std::make_unique<CountModel>(run.data, fine, QmlParameter(eq.options));
        if (fine == kMethodCountNegativeBinomial) ++parameters;
    } else {
        run.model = std::make_unique<OrderedChoiceModel>(run.data, fine, m, run.category);
        parameters += m - 1;
    }
    if (!ChoiceCoefficientCells(run, parameters)) return false;
    run.model->b.assign(static_cast<size_t>(parameters), 0.0);
    workfile* page = page_;
    const std::vector<int>* rows = &run.rows;
    // The label function keeps pointers to the page and to the rows of this run, so the run must
    // stay where it is for as long as the model may ask for a label.
    run.model->rowLabel = [page, rows](int r) { return page->FormatObsLabel((*rows)[static_cast<size_t>(r)]); };
    if (atEstimates) {
        // The stored estimates take precedence over the coefficient vector, whose values may have
        // been changed since the fit. They may also be longer than needed, in which case the
        // leading elements are used. Without them the cells are read, and a coefficient with no
        // cell stays 0.
        if (eq.estimated && eq.estimates && static_cast<int>(eq.estimates->coefficients.size()) >= parameters) {
            std::copy(eq.estimates->coefficients.begin(), eq.estimates->coefficients.begin() + parameters, run.model->b.begin());
        } else {
            for (int j = 0; j < parameters; ++j)
                if (const double* cell = run.coefficientValues[static_cast<size_t>(j)]) run.model->b[static_cast<size_t>(j)] = *cell;
        }
    }
    return true;
}

// Pairs each parameter with a name and with the place in a coefficient vector that holds its
// value. The pointers lead into the live storage of those vectors, so they hold only while the
// vectors are not resized.
bool EqHandler::ChoiceCoefficientCells(ChoiceRun& run, int parameters) {
    auto* c = dynamic_cast<nvMatrix*>(page_->FindObject("C", 0, false));
    run.coefficientNames.clear();
    run.coefficientValues.clear();
    if (!run.formula) {
        // C(1) ... C(p), or no cells when C is shorter (the values then
        // stay in the results).
        for (int j = 0; j < parameters; ++j) {
            run.coefficientNames.push_back("C(" + std::to_string(j + 1) + ")");
            run.coefficientValues.push_back(c && j < c->GetRowCount() ? c->Data() + j : nullptr);
        }
        return true;
    }
    for (const CoefficientSlot& slot : formulaCoefficients_) {
        auto* vector = dynamic_cast<nvMatrix*>(slot.vector);
        run.coefficientNames.push_back(UpperAscii(slot.vector->GetNameChars()) + "(" + std::to_string(slot.element + 1) + ")");
        run.coefficientValues.push_back(vector ? vector->Data() + slot.element : nullptr);
    }
    // The limits and the dispersion take the elements of C that the
    // formula leaves, in ascending order.
    int next = 0;
    // Without a vector C the limit is 0, and the loop below reports the error before it touches
    // the null pointer.
    const int limit = c ? std::min(c->GetRowCount(), 751) : 0;
    while (static_cast<int>(run.coefficientValues.size()) < parameters) {
        bool used = true;
        // Steps past the elements that the formula uses. If it uses C(1) and C(3) and two limits
        // are needed, they get C(2) and C(4). Elements of other vectors do not count, because the
        // vector is compared as well as the position.
        while (used && next < limit) {
            used = false;
            for (const CoefficientSlot& slot : formulaCoefficients_)
                used = used || (slot.vector == c && slot.element == next);
            if (used) ++next;
        }
        if (next >= limit) {
            SetErrorWithChars(kErrorTooManyCoefficients, "", "");
            return false;
        }
        run.coefficientNames.push_back("C(" + std::to_string(next + 1) + ")");
        run.coefficientValues.push_back(c->Data() + next);
        ++next;
    }
    return true;
}

// Runs the whole estimation: prepare the data, check for separation, choose starting values,
// optimise, then build covariance, statistics and texts and hand them to FinishResults. Errors
// return early, before the texts of the equation are changed; failures of the auxiliary fits are
// either cleared or turned into a single error about the starting values.
void EqHandler::EstimateChoice() {
    if (ErrorPending()) return;
    Equation& eq = equation_;
    const int coarse = eq.coarseMethod, fine = eq.fineMethod;
    ChoiceRun run;
    if (!PrepareChoiceRun(run, false)) return;
    ChoiceModel& model = *run.model;
    const ChoiceData& data = run.data;
    const int k = data.K(), n = data.n, p = static_cast<int>(model.b.size());
    const int m = static_cast<int>(run.values.size());
    std::vector<std::string> notes;

    // Separation by a single regressor of a list ends a binary estimation
    // before it starts: the likelihood has no maximum.
    if (coarse == kMethodBinary && !run.formula && !(k == 1 && run.interceptIndex == 0)) {
        // Compares the range of each regressor among the zeros with its range among the ones. If
        // the zeros span 1 to 3 and the ones 4 to 6, the value 3 divides them completely and the
        // coefficient would grow without bound. Both groups have members, since preparation
        // refuses a dependent variable with one value, so the infinite bounds are replaced.
        for (int j = 0; j < k; ++j) {
            if (j == run.interceptIndex) continue;
            double mn0 = INFINITY, mx0 = -INFINITY, mn1 = INFINITY, mx1 = -INFINITY;
            for (int t = 0; t < n; ++t) {
                const double x = data.x[static_cast<size_t>(j)][static_cast<size_t>(t)];
                if (data.y[static_cast<size_t>(t)] == 1.0) mn1 = std::min(mn1, x), mx1 = std::max(mx1, x);
                else mn0 = std::min(mn0, x), mx0 = std::max(mx0, x);
            }
            const std::string& name = run.names[static_cast<size_t>(j)];
            if (mx0 < mn1) return SetErrorWithChars(kErrorPerfectPrediction, ("Complete separation: " + name + ">" + G12(mx0)).c_str(), "success");
            if (mn0 > mx1) return SetErrorWithChars(kErrorPerfectPrediction, ("Complete separation: " + name + ">" + G12(mx1)).c_str(), "failure");
            // The ranges touch at a single value. The second condition spares a regressor that
            // never varies: there all four bounds are equal, and it separates nothing.
            if (mx0 == mn1 && mx1 > mn0)
                return SetErrorWithChars(kErrorPerfectPrediction, ("Quasi-complete separation: " + name + ">=" + G12(mx0) + " (quasi)").c_str(), "success");
            if (mn0 == mx1 && mx0 > mn1)
                return SetErrorWithChars(kErrorPerfectPrediction, ("Quasi-complete separation: " + name + ">=" + G12(mx1) + " (quasi)").c_str(), "failure");
        }
    }
    if (coarse == kMethodOrdered) notes.push_back("Number of ordered indicator values: " + std::to_string(m));
    if (fine == kMethodCountNormal || fine == kMethodCountNegativeBinomialQml)
        notes.push_back("QML parameter used in estimation: " + G12(static_cast<CountModel&>(model).Parameter()));

    EqOptionsTran options;
    options.ParseOptions(eq.options, coarse);
    if (ErrorPending()) return;
    const IterationSettings settings = options.Iterations();
    // The nested fits (starting values, the restricted model) must reach
    // their own optimum whatever limit the user set for this one.
    IterationSettings nestedSettings;
    // The tighter of the two tolerances applies, so a loose setting for the main fit does not
    // loosen the nested ones.
    nestedSettings.tolerance = std::min(settings.tolerance, nestedSettings.tolerance);

    // Starting values. Every nested fit works on this run's rows with its
    // own copy of the iteration settings, and leaves C alone.
    const double s = StartingFraction(eq.options);
    std::vector<double>& b = model.b;
    // The user's own values are taken as they stand, without scaling. Each parameter needs a cell,
    // so a vector C shorter than the parameter list ends the estimation here.
    if (s < 0) {
        for (int j = 0; j < p; ++j) {
            const double* cell = run.coefficientValues[static_cast<size_t>(j)];
            if (!cell) {
                SetErrorWithChars(kErrorMissingValue, "", "in coefficient vector");
                return;
            }
            b[static_cast<size_t>(j)] = *cell;
        }
    } else if (coarse == kMethodBinary) {
        SetBinaryStart(static_cast<BinaryChoiceModel&>(model));
        for (double& v : b) v *= s;
    } else if (coarse == kMethodCount) {
        // Adding 0.5 keeps the logarithm finite at a count of zero, where it gives about -0.69.
        // The offset is subtracted because it is part of the index already. If this regression
        // fails the coefficients stay at zero, which is still a usable start.
        if (s > 0) {
            // Least squares of log(y + 0.5) on the regressors.
            LinearFitData start;
            if (!start.design.Allocate(n, k + 1, CrtMatrixAllocator)) return;
            for (int t = 0; t < n; ++t) {
                start.design(t, 0) = std::log(data.y[static_cast<size_t>(t)] + 0.5) -
                                     (data.offset.empty() ? 0.0 : data.offset[static_cast<size_t>(t)]);
                for (int j = 0; j < k; ++j) start.design(t, j + 1) = data.x[static_cast<size_t>(j)][static_cast<size_t>(t)];
            }
            LinearFit fit;
            if (!EstimateLinearFit(start, fit)) {
                ClearError();
            } else {
                for (int j = 0; j < k; ++j) b[static_cast<size_t>(j)] = s * fit.coefficients[j];
            }
        }
        if (fine == kMethodCountNegativeBinomial) {
            // The moment estimate of eta^2 at the starting coefficients.
            double numerator = 0.0, denominator = 0.0;
            // With variance mean + eta^2 * mean^2, this is the regression of e^2 - mean on mean^2
            // without a constant. A single observation with mean 2 and y = 6 gives 4 * (16 - 2) /
            // 16 = 3.5. It must follow the coefficients above, since the means come from them.
            for (int t = 0; t < n; ++t) {
                double u = data.offset.empty() ? 0.0 : data.offset[static_cast<size_t>(t)];
                for (int j = 0; j < k; ++j) u += b[static_cast<size_t>(j)] * data.x[static_cast<size_t>(j)][static_cast<size_t>(t)];
                const double mean = std::exp(u), e = data.y[static_cast<size_t>(t)] - mean;
                numerator += mean * mean * (e * e - mean);
                denominator += mean * mean * mean * mean;
            }
            const double eta2 = denominator > 0 ? numerator / denominator : NA;
            // The last parameter is the logarithm of eta^2, so it may take any sign. An estimate
            // that is missing or not positive has no usable logarithm and is replaced by 0, which
            // means eta^2 = 1.
            b.back() = IsMissing(eta2) || eta2 <= 0 ? 0.0 : std::log(eta2);
        }
    } else {
        // Ordered: the slopes of a binary fit of y >= c, limits from the
        // cumulative shares around the mean index.
        if (s > 0 && k > 0) {
            std::vector<double> sorted = data.y;
            std::sort(sorted.begin(), sorted.end());
            const double median = n % 2 ? sorted[static_cast<size_t>(n / 2)]
                                        : 0.5 * (sorted[static_cast<size_t>(n / 2 - 1)] + sorted[static_cast<size_t>(n / 2)]);
            // The cut should leave both groups well filled. For 1, 1, 2, 3 the median is 1.5 and
            // the cut 2, two observations on each side. For 1, 1, 1, 2, 5 the cut would be the
            // lowest value and make every observation a success, so the rounded midpoint 3 is
            // used. That midpoint lies above the lowest value and not above the highest, so
            // neither group is empty.
            double c = std::ceil(median);
            if (c == sorted.front() || c == sorted.back()) c = std::ceil((sorted.front() + sorted.back()) / 2);
            ChoiceData binary = WithConstant(data);
            for (double& y : binary.y) y = y >= c ? 1.0 : 0.0;
            // The binary fit uses the same error distribution as the ordered model, so its slopes
            // are on the right scale.
            const int binaryFine = fine == kMethodOrderedLogit ? kMethodLogit : fine == kMethodOrderedExtreme ? kMethodExtreme : kMethodProbit;
            BinaryChoiceModel nested(binary, binaryFine);
            nested.b.assign(static_cast<size_t>(k + 1), 0.0);
            SetBinaryStart(nested);
            // Empty options mean Marquardt steps with second derivatives and no QML or scaling
            // choices, whatever the user asked for in the main fit.
            RunChoiceOptimizer(nested, EquationOptions{}, nestedSettings);
            if (ErrorPending()) {
                ClearError();
                SetError(kErrorStartingValuesFailed);
                return;
            }
            // The first k coefficients are the slopes; the appended constant is left out, since
            // the limits do its work.
            for (int j = 0; j < k; ++j) b[static_cast<size_t>(j)] = s * nested.b[static_cast<size_t>(j)];
        }
        // The index at the sample means, offset included. The limits are placed around it so that
        // the model starts near the observed shares of the categories.
        double shift = 0.0;
        for (double offset : data.offset) shift += offset / n;
        for (int j = 0; j < k; ++j) {
            double mean = 0.0;
            for (double x : data.x[static_cast<size_t>(j)]) mean += x;
            shift += b[static_cast<size_t>(j)] * mean / n;
        }
        const IndexDistributionKind kind = IndexDistributionOfMethod(fine);
        double cumulative = 0.0;
        // The loop stops before the last category, whose cumulative share is 1 and has no finite
        // quantile. With counts 20, 30 and 50 a probit model gets limits 0.84 below the mean index
        // and exactly at it.
        for (int j = 0; j + 1 < m; ++j) {
            cumulative += run.counts[static_cast<size_t>(j)];
            b[static_cast<size_t>(k + j)] = shift + IndexQuantile(kind, cumulative / n);
        }
    }
    if (coarse == kMethodOrdered) {
        // Limits must rise: automatic ones are nudged apart, user values
        // that do not are refused.
        for (int j = k + 1; j < p; ++j) {
            // Equal or falling limits would give a category a probability of zero or less, and its
            // logarithm would not exist. The check goes upwards, so a limit that was just raised
            // is the base for the next one.
            if (b[static_cast<size_t>(j)] > b[static_cast<size_t>(j - 1)] + 1e-8) continue;
            if (s < 0) return SetErrorWithChars(kErrorLimitsNotAscending, "", G12(b[static_cast<size_t>(j)]).c_str());
            b[static_cast<size_t>(j)] = b[static_cast<size_t>(j - 1)] + 1e-8;
        }
    }

    RunChoiceOptimizer(model, eq.options, settings);
    if (ErrorPending()) return;
    std::vector<std::string> all = model.messages;
    const double logL = model.LogLikelihood();
    if (ErrorPending()) return;

    // Separation at the estimates is only a warning.
    if (coarse == kMethodBinary) {
        // The same comparison as before the fit, now on the fitted index. It also covers formulas,
        // and finds separation by a combination of regressors that no single one shows. The
        // results are kept, hence a warning.
        double mn0 = INFINITY, mx0 = -INFINITY, mn1 = INFINITY, mx1 = -INFINITY;
        for (int t = 0; t < n; ++t) {
            const double u = model.index[static_cast<size_t>(t)];
            if (data.y[static_cast<size_t>(t)] == 1.0) mn1 = std::min(mn1, u), mx1 = std::max(mx1, u);
            else mn0 = std::min(mn0, u), mx0 = std::max(mx0, u);
        }
        if (mx0 < mn1 || mn0 > mx1)
            all.push_back("WARNING: complete separation observed at estimated parameters (results may not be valid)");
        else if (mx0 == mn1 || mn0 == mx1)
            all.push_back("WARNING: quasi-complete separation observed at estimated parameters (results may not be valid)");
    }
    const std::vector<double> covariance = FinishMLCovariance(model, eq.options, coarse, notes);
    if (ErrorPending()) return;
    for (const std::string& note : notes) all.push_back(note);

    // Results: the ordinary residuals (generalized for ordered models).
    LinearFit fit;
    fit.coefficients.Allocate(p);
    for (int j = 0; j < p; ++j) fit.coefficients[j] = b[static_cast<size_t>(j)];
    fit.covariance.Allocate(p);
    // The covariance of a fit stores one triangle, so j runs up to i.
    for (int i = 0; i < p; ++i)
        for (int j = 0; j <= i; ++j) fit.covariance(i, j) = covariance[static_cast<size_t>(i * p + j)];
    // Ordered models use residuals of kind 2 because their categories have no fitted mean to
    // subtract; the others use kind 0.
    const std::vector<double> residuals = model.Residuals(coarse == kMethodOrdered ? 2 : 0);
    fit.residuals.Allocate(n);
    for (int t = 0; t < n; ++t) fit.residuals[t] = residuals[static_cast<size_t>(t)];
    fit.notes = all;
    RegressionStatsInput input;
    input.dependent = data.y.data();
    // The input holds plain pointers to these arrays, so both must stay in place until the
    // statistics are computed.
    input.residuals = residuals.data();
    input.rows = n;
    input.coefficientCount = p;
    input.interceptIndex = run.interceptIndex;
    input.method = kMethodLS;
    input.secondStageSSR = NA;
    ComputeRegressionStats(fit.statistics, input);
    // Replaces the value from the least squares formulas by the likelihood of this model. It has
    // to come after ComputeRegressionStats and before MLSummaryStats, which reads code 8.
    fit.statistics.SetStat(logL, 8);
    for (int code : {10, 12, 11}) fit.statistics.RemoveStat(code);
    if (coarse == kMethodOrdered)
        for (int code : {4, 6, 17}) fit.statistics.RemoveStat(code);
    const bool constant = run.interceptIndex >= 0;
    // NA means that there is no restricted model to compare with, and MLSummaryStats then leaves
    // out the likelihood ratio. This remains so for a count model without a constant and an
    // ordered model without regressors.
    double restricted = NA;
    int restrictions = p;
    if (coarse == kMethodBinary) {
        restricted = BinaryRestrictedLogLikelihood(run.counts[0], run.counts[1]);
    } else if (coarse == kMethodOrdered) {
        if (k > 0) restricted = OrderedRestrictedLogLikelihood(run.counts);
        restrictions = k;
    } else if (constant && (p > 1)) {
        if (fine == kMethodCountNegativeBinomial) {
            // The constant-only negative binomial model: its dispersion is
            // estimated too, so the test has k - 1 degrees of freedom.
            ChoiceData only;
            only.n = n;
            only.y = data.y;
            only.x.emplace_back(static_cast<size_t>(n), 1.0);
            CountModel nested(only, fine, 1.0);
            double mean = 0.0, variance = 0.0;
            for (double y : data.y) mean += y;
            mean /= n;
            for (double y : data.y) variance += (y - mean) * (y - mean);
            variance /= n;
            const double eta2 = (variance - mean) / (mean * mean);
            // The constant-only start is in closed form: the logarithm of the mean, and eta^2 from
            // the excess of the variance over the mean. Mean 2 and variance 10 give 8 / 4 = 2,
            // whose logarithm is about 0.69.
            nested.b = {std::log(mean), eta2 > 0 ? std::log(eta2) : 0.0};
            RunChoiceOptimizer(nested, EquationOptions{}, nestedSettings);
            // A failure of the comparison model costs the test but not the estimation, so its
            // error is cleared and the restricted value stays NA.
            if (ErrorPending()) ClearError();
            else restricted = nested.LogLikelihood();
            if (ErrorPending()) ClearError(), restricted = NA;
            restrictions = k;
        } else {
            restricted = CountRestrictedLogLikelihood(data, fine, static_cast<CountModel&>(model).Parameter());
        }
    }
    MLSummaryStats(fit.statistics, coarse, p, n, constant, restrictions, restricted);

    // The coefficients in order: the index's, then the limits or the
    // dispersion under their own labels, then the lag coefficients of the
    // lag polynomials.
    const int lagTerms = pdl_.LagTermCount();
    std::string list, labels, trailing, index;
    for (const std::string& name : run.coefficientNames) list += name + " ";
    // The lag coefficients are derived from the estimated ones and take the elements after them:
    // with p = 4 and three lag terms, C(5) to C(7).
    for (int j = p + 1; j <= p + lagTerms; ++j) list += "C(" + std::to_string(j) + ") ";
    const std::string dependent = eq.dependentText ? *eq.dependentText : std::string();
    if (run.formula) {
        // The specification is the index equation; its coefficients are
        // shown by name.
        index = UpperAscii(TrimmedBlanks(eq.specification.substr(SpecificationAssignmentSign(eq.specification) + 1)));
        eq.labelText.reset();
        eq.estimationIsSpecification = true;
    } else {
        // Builds the written index, with the constant as a bare coefficient. Regressors X and C
        // give C(1)*X + C(2).
        for (int j = 0; j < k; ++j) {
            labels += run.names[static_cast<size_t>(j)] + " ";
            if (j > 0) index += " + ";
            index += run.coefficientNames[static_cast<size_t>(j)];
            if (j != run.interceptIndex) index += "*" + run.names[static_cast<size_t>(j)];
        }
        if (k == 0) index = "0";
        eq.estimationEquation = dependent + " = " + index;
        eq.estimationIsSpecification = false;
    }
    // With lag polynomials the forecasts read the lags themselves, each
    // with its lag coefficient; the labels after "@" name them.
    std::string forecastIndex = index;
    // The lag names are taken from the old label text, so this must come before that text is
    // replaced further down.
    if (lagTerms > 0 && eq.labelText) {
        const size_t at = eq.labelText->find(" @ ");
        const std::string lags = at == std::string::npos ? std::string() : eq.labelText->substr(at);
        labels = TrimmedBlanks(labels) + lags;
        forecastIndex.clear();
        for (int j = 0; j < k; ++j) {
            // Stops at the constructed variables of the lag polynomials. The count includes the
            // dependent variable, hence the minus one.
            if (j >= regressors_->Count() - 1) break;
            if (!forecastIndex.empty()) forecastIndex += " + ";
            forecastIndex += run.coefficientNames[static_cast<size_t>(j)];
            if (j != run.interceptIndex) forecastIndex += "*" + run.names[static_cast<size_t>(j)];
        }
        // The words after "@" are matched with the lag coefficients by order alone, so they must
        // come in the same sequence as the coefficients.
        int next = p + 1;
        std::istringstream words(lags);
        for (std::string word; words >> word;) {
            if (word == "@") continue;
            if (!forecastIndex.empty()) forecastIndex += " + ";
            forecastIndex += "C(" + std::to_string(next++) + ")*" + word;
        }
    }
    // A limit is named after the category above it. With values 1, 2, 3 and two regressors the
    // text is LIMIT_2:C(3) LIMIT_3:C(4), and the lowest value has no limit of its own.
    if (coarse == kMethodOrdered)
        for (int j = 1; j < m; ++j)
            trailing += "LIMIT_" + std::to_string(static_cast<long long>(std::llround(run.values[static_cast<size_t>(j)]))) + ":" +
                        run.coefficientNames[static_cast<size_t>(k + j - 1)] + " ";
    if (fine == kMethodCountNegativeBinomial) trailing += "SHAPE:" + run.coefficientNames.back() + " ";
    eq.SetCoefficientList(list);
    if (!run.formula) eq.labelText = std::make_unique<std::string>(labels);
    eq.trailingLabelText = trailing.empty() ? nullptr : std::make_unique<std::string>(trailing);
    eq.forecastingIsEstimation = coarse == kMethodOrdered;
    if (coarse == kMethodBinary) {
        // The probability of a 1 is one minus the distribution at the negative index. For the
        // symmetric normal and logistic this equals the distribution at the index itself, but for
        // the extreme value distribution it does not, so the longer form is used for all three.
        const char* prefix = fine == kMethodLogit ? "1-@CLOGISTIC(-(" : fine == kMethodExtreme ? "1-@CEXTREME(-(" : "1-@CNORM(-(";
        eq.forecastingEquation = dependent + " = " + prefix + forecastIndex + "))";
    } else if (coarse == kMethodCount) {
        eq.forecastingEquation = dependent + " = @EXP(" + forecastIndex + ")";
    }
    eq.hasEquationTexts = true;
    if (run.formula) RewriteRepresentations();

    // The member counts regressors, while the results also cover limits or a dispersion. It is
    // raised to p for the call and put back afterwards, so that later work on the list sees its
    // own count again.
    const int regressors = coefficientCount_;
    coefficientCount_ = p;
    FinishResults(fit, run.rows);
    coefficientCount_ = regressors;
}

// Rebuilds the data at the current estimates and spreads the residuals over the whole page, with
// NA at observations outside the estimation. For ordered models the requested kind is ignored and
// kind 2 is returned.
bool EqHandler::ComputeChoiceResiduals(std::vector<double>& residuals, int kind) {
    ChoiceRun run;
    if (!PrepareChoiceRun(run, true)) return false;
    const std::vector<double> e = run.model->Residuals(run.model->Fine() >= kMethodOrderedProbit &&
                                                               run.model->Fine() <= kMethodOrderedExtreme ? 2 : kind);
    residuals.assign(static_cast<size_t>(page_->ObservationCount()), NA);
    for (size_t r = 0; r < run.rows.size(); ++r) residuals[static_cast<size_t>(run.rows[r])] = e[r];
    return !ErrorPending();
}

