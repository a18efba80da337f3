// The Johansen test's lists, partialling out, reduced-rank eigen system and
// rank statistics.
#include "estimation/var/johansen/johansen_test.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/var_estimation.h"
#include "estimation/var/var_lags.h"
#include "estimation/var/var_text.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/objects/object_linear_algebra.h"
#include "workfile/pages/workfile.h"

namespace {

// Shared pivot threshold for the Cholesky factorisations of the short-run cross products, S11 and
// S00. A failure is an error for the first two, while S00 falls back to a general inverse.
constexpr double kPivotTolerance = 1e-11;

// Removes the word C (either case) from a blank-separated list.
std::string WithoutConstant(const std::string& text) {
    std::string out;
    // Words are rejoined with single blanks, so "C GDP c" becomes "GDP". The trend case alone
    // decides on the constant; a C kept here would repeat the constant column of the short-run
    // list and make its cross products singular.
    for (const std::string& word : SplitVarWords(text)) {
        if (word == "C" || word == "c") continue;
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

// Accepts an optional sign followed by digits only: "4" and "-2" pass, while "", "-" and "1.5" do
// not.
bool IsIntegerWord(const std::string& word) {
    if (word.empty()) return false;
    size_t i = word[0] == '-' || word[0] == '+' ? 1 : 0;
    if (i == word.size()) return false;
    // The cast matters because isdigit is undefined for negative char values.
    for (; i < word.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    return true;
}

// S = A' B / T for column-major T x a and T x b, row-major a x b.
VarMatrix CrossMoments(const std::vector<double>& a, int na, const std::vector<double>& b, int nb, int t) {
    VarMatrix out;
    out.Reset(na, nb);
    // The division is in floating point, so t = 0 does not trap here; the product is then skipped
    // and the zero-filled buffer is what gets copied.
    const double scale = 1.0 / t, zero = 0.0;
    std::vector<double> product(static_cast<size_t>(na) * static_cast<size_t>(nb));
    if (na > 0 && nb > 0 && t > 0)
        dgemm_("T", "N", &na, &nb, &t, &scale, a.data(), &t, b.data(), &t, &zero, product.data(), &na, 1, 1);
    // dgemm leaves its result in column-major order, so element (i, j) sits at j * na + i and is
    // moved here into the row-major matrix.
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j) out(i, j) = product[static_cast<size_t>(j) * static_cast<size_t>(na) + static_cast<size_t>(i)];
    return out;
}

// A symmetric row-major matrix into packed lower storage.
bool Packed(const VarMatrix& m, PackedSymMatrix* out) {
    if (!out->Allocate(m.rows)) return false;
    // Only the lower triangle is stored. Averaging the two mirrored entries removes any rounding
    // difference between them.
    for (int j = 0; j < m.rows; ++j)
        for (int i = j; i < m.rows; ++i) *out->At(i, j) = 0.5 * (m(i, j) + m(j, i));
    return true;
}

}  // namespace

// The logarithm of a rounded constant, taken once. The unrestricted and the restricted log
// likelihoods both use it, so they stay comparable to the last digit.
double JohansenLogTwoPi() {
    static const double value = std::log(6.28318530718);
    return value;
}

// The row is a page observation index, not a position in the sample. A difference with shift -1 at
// row 10 is value(9) - value(8). Nothing is checked here: BuildRegressorLists admits only rows
// where these reads are in range and present.
double JohansenTerm::Value(int row) const {
    switch (kind) {
        case kConstant: return 1.0;
        case kTrend: return static_cast<double>(row);
        case kDifference: return source->Value(row + shift) - source->Value(row + shift - 1);
        case kLevel: default: return source->Value(row + shift);
    }
}

// Without a VAR the fields keep the defaults of their declarations. An empty lag text becomes "1
// 1", one lagged difference.
JohansenTest::JohansenTest(VAR* owner, bool allowed) : var(owner), restrictionsAllowed(allowed ? 1 : 0) {
    if (!var) return;
    endogenousText = var->endogenousText;
    exogenousText = WithoutConstant(var->exogenousText);
    lagText = var->lagText.empty() ? "1 1" : var->lagText;
    rank = var->rank;
    trendCase = var->trendCase;
}

// Copies without checking, so the caller runs ValidateOptions afterwards. The endogenous list, the
// kind of critical values and the test size are not part of this exchange and keep their present
// values.
void JohansenTest::LoadSpec(const JohansenSpec& spec) {
    trendCase = spec.trendCase;
    exogenousText = spec.exogenousText;
    lagText = spec.lagText;
    saveName = spec.saveName;
    restrictFlag = spec.restrictFlag;
    iterationLimit = spec.iterationLimit;
    convergence = spec.convergence;
    rank = spec.rank;
}

void JohansenTest::StoreSpec(JohansenSpec* spec) {
    spec->trendCase = trendCase;
    spec->exogenousText = exogenousText;
    spec->lagText = lagText;
    spec->saveName = saveName;
    spec->restrictFlag = restrictFlag;
    spec->iterationLimit = iterationLimit;
    spec->convergence = convergence;
    spec->rank = rank;
    // The VAR's relations are replaced only after an unrestricted test. The rows of vectors follow
    // the descending eigenvalues, so the first k rows are the relations with the largest ones.
    if (!var || restrictFlag || vectors.rows < k) return;
    var->cointegratingVectors.Reset(k, p);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < p; ++j) var->cointegratingVectors(i, j) = vectors(i, j);
}

// False means either an error or merely an incomplete request, which the caller tells apart with
// ErrorPending. Fields set before an incomplete return are kept, so they can prefill the dialog.
bool JohansenTest::ParseOptions(const std::string& arguments, const OptionList* options) {
    if (ErrorPending()) return false;
    // A flag loaded from a stored spec does not carry over: restrictions have to be asked for
    // again among these options.
    restrictFlag = 0;
    bool trendGiven = false;
    for (int i = 0; options && i < options->count; ++i) {
        const std::string item = UpperVarText(options->items[i].c_str());
        if (item.empty()) continue;
        const size_t sign = item.find('=');
        if (sign == std::string::npos) {
            if (item.size() == 1 && std::string("ABCDEFS").find(item[0]) != std::string::npos) {
                // The codes run parallel to the letters of "ABCDEFS", because the enum is not in
                // letter order: A is at position 0 but has code 3. F and S both choose the
                // summary.
                static const int kCodes[] = {kJohansenCaseA, kJohansenCaseB, kJohansenCaseC, kJohansenCaseD,
                                             kJohansenCaseE, kJohansenSummary, kJohansenSummary};
                trendCase = kCodes[std::string("ABCDEFS").find(item[0])];
                trendGiven = true;
            } else if (item == "R" || item == "RESTRICT") {
                restrictFlag = 1;
            } else if (IsIntegerWord(item)) {
                // A bare number n stands for lags 1 to n, so "4" gives "1 4" and "0" gives "0 0".
                // Negative numbers change nothing.
                const long n = std::strtol(item.c_str(), nullptr, 10);
                if (n == 0) lagText = "0 0";
                else if (n > 0) lagText = "1 " + std::to_string(n);
            }
            continue;
        }
        std::string key = item.substr(0, sign), value = item.substr(sign + 1);
        // For an all-blank text find_last_not_of returns npos, and adding 1 wraps to 0, so
        // everything is erased. The next line clamps npos to the size for the same case.
        key.erase(key.find_last_not_of(' ') + 1);
        key.erase(0, std::min(key.size(), key.find_first_not_of(' ')));
        value.erase(0, std::min(value.size(), value.find_first_not_of(' ')));
        value.erase(value.find_last_not_of(' ') + 1);
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // The whole value has to be a number: "0.01x" is not numeric, and the option then leaves
        // its field unchanged.
        const bool numeric = !value.empty() && end && *end == '\0';
        if (key == "MAXITER" || key == "M") {
            if (!ReadIterationLimit(value, &iterationLimit)) return false;
        } else if (key == "CVG" || key == "C") {
            if (numeric) convergence = number;
        } else if (key == "CVTYPE") {
            if (value == "OL") criticalValueKind = 0;
        } else if (key == "CVSIZE") {
            if (numeric) testSize = number;
        } else if (key == "SAVE") {
            saveName = value;
        }
    }
    std::string lagPart = arguments, exogenousPart;
    // The separator is an @ followed by a blank, so an @ joined to a word does not split the text.
    // "1 2 @ x1 c" gives the lag part "1 2 " and the exogenous list "X1".
    const size_t at = arguments.find("@ ");
    if (at != std::string::npos) {
        lagPart = arguments.substr(0, at);
        exogenousPart = arguments.substr(at + 1);
        exogenousText = WithoutConstant(UpperVarText(exogenousPart));
    }
    const std::vector<std::string> words = SplitVarWords(lagPart);
    // Lags typed as arguments win over a bare number among the options, but only if the first word
    // is an integer; otherwise the earlier lag text stands.
    if (!words.empty() && IsIntegerWord(words[0])) lagText = lagPart;
    lagText.erase(0, std::min(lagText.size(), lagText.find_first_not_of(' ')));
    lagText.erase(lagText.find_last_not_of(' ') + 1);
    if (lagText.empty()) {
        lagText = var && !var->lagText.empty() ? var->lagText : "1 1";
        return false;
    }
    // A trend letter is required even when everything else was given, and validation runs only for
    // a complete request.
    if (!trendGiven || ErrorPending()) return false;
    ValidateOptions();
    return true;
}

// Out-of-range settings are replaced by defaults rather than reported. A convergence of 0 is kept.
// The test size matters only for the simulated tables, since the built-in ones are read at 5 and 1
// percent.
void JohansenTest::ValidateOptions() {
    exogenousText = WithoutConstant(exogenousText);
    if (trendCase < 0 || trendCase > kJohansenSummary) trendCase = kJohansenCaseC;
    if (iterationLimit < 1) iterationLimit = 500;
    if (convergence < 0) convergence = 1e-4;
    if (!restrictionsAllowed) restrictFlag = 0;
    if (criticalValueKind != 0 && (testSize < 0.0001 || testSize > 0.9999)) testSize = 0.05;
}

bool JohansenTest::BuildRegressorLists() {
    if (ErrorPending()) return false;
    page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    // The terms built below hold plain series pointers, so this list has to live as long as they
    // are used.
    held_ = std::make_shared<series_list>(30);
    std::vector<VarTerm> endogenous, exogenous;
    if (!ReadVarTerms(endogenousText, false, *held_, &endogenous)) return false;
    if (endogenous.empty()) {
        SetError(kErrorNoEndogenousVariables);
        return false;
    }
    if (static_cast<int>(endogenous.size()) > VAR::kMaxEndogenous) {
        SetError(kErrorTooManyEndogenous);
        return false;
    }
    if (!ReadVarTerms(WithoutConstant(UpperVarText(exogenousText)), false, *held_, &exogenous)) return false;
    if (!held_->RequireNumericSeries(true, false)) return false;
    std::vector<int> pairs;
    if (!ParseLagPairs(lagText, &pairs, &lags)) return false;

    differenced.clear();
    shortRun.clear();
    level.clear();
    for (const VarTerm& term : endogenous) {
        // For GDP at shift 0 with lags 1 and 2, the lists receive D(GDP) at shift 0, the level at
        // shift -1, and D(GDP) at shifts -1 and -2, the error correction form.
        JohansenTerm d{JohansenTerm::kDifference, term.source, term.shift, "D(" + term.name + ")"};
        differenced.push_back(d);
        level.push_back({JohansenTerm::kLevel, term.source, term.shift - 1, term.name});
        for (int lag : lags) {
            JohansenTerm lagged = d;
            lagged.shift = term.shift - lag;
            lagged.name = "D(" + term.name + "(-" + std::to_string(lag) + "))";
            shortRun.push_back(lagged);
        }
    }
    const JohansenTerm constant{JohansenTerm::kConstant, nullptr, 0, "C"};
    const JohansenTerm trend{JohansenTerm::kTrend, nullptr, 0, "@TREND"};
    if (trendCase == kJohansenCaseC || trendCase == kJohansenCaseD || trendCase == kJohansenCaseE)
        shortRun.push_back(constant);
    // The trend has to enter the level list before the constant, because only the first p entries
    // take part in the eigen system. In case D these are the k series and the trend, while the
    // constant behind them is left out.
    if (trendCase == kJohansenCaseD || trendCase == kJohansenCaseE) level.push_back(trend);
    if (trendCase == kJohansenCaseE) shortRun.push_back(trend);
    if (trendCase != kJohansenCaseA) level.push_back(constant);
    for (const VarTerm& term : exogenous) shortRun.push_back({JohansenTerm::kLevel, term.source, term.shift, term.name});

    k = static_cast<int>(endogenous.size());
    // Cases B and D restrict one deterministic term to the relations, so p is k + 1; in the other
    // cases p equals k even if the level list is longer.
    p = k + (trendCase == kJohansenCaseD || trendCase == kJohansenCaseB ? 1 : 0);
    parametersPerEquation = static_cast<int>(shortRun.size()) + rank;

    // The sample: every observation of the VAR's sample at which the
    // differences, their lags and the exogenous series are present.
    rows.clear();
    sample range(page, var ? var->sampleText.c_str() : "");
    if (ErrorPending()) return false;
    auto present = [&](const JohansenTerm& term, int t) {
        if (!term.source) return true;
        // A difference needs two neighbouring observations: D(X) at shift -1 and row 5 checks rows
        // 3 and 4. The bounds test comes first in the condition so that Value is not called
        // outside the series.
        const int low = term.kind == JohansenTerm::kDifference ? term.shift - 1 : term.shift;
        for (int s = low; s <= term.shift; ++s) {
            const int at = t + s;
            if (at < 0 || at >= term.source->Count() || (s != 0 && !range.IsValidLag(t, s)) ||
                IsNA(term.source->Value(at)))
                return false;
        }
        return true;
    };
    for (int t = 0; t < page->ObservationCount(); ++t) {
        if (!range.IsIncluded(t)) continue;
        bool complete = true;
        for (const JohansenTerm& term : differenced) complete = complete && present(term, t);
        for (const JohansenTerm& term : shortRun) complete = complete && present(term, t);
        for (const JohansenTerm& term : level) complete = complete && present(term, t);
        // One missing value drops the row for every list, which keeps all data matrices on the
        // same observations.
        if (complete) rows.push_back(t);
    }
    T = static_cast<int>(rows.size());
    return true;
}

// Computes Y - X (X'X)^-1 X'Y, with the terms as Y and the short-run list as X. The output buffer
// first holds Y itself, which is already the answer when there are no regressors.
bool JohansenTest::PartialOut(const std::vector<JohansenTerm>& terms, std::vector<double>* residuals) {
    if (ErrorPending()) return false;
    const int n = T, count = static_cast<int>(terms.size()), m = static_cast<int>(shortRun.size());
    residuals->assign(static_cast<size_t>(n) * static_cast<size_t>(count), 0.0);
    for (int j = 0; j < count; ++j)
        for (int t = 0; t < n; ++t)
            (*residuals)[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(t)] = terms[static_cast<size_t>(j)].Value(rows[static_cast<size_t>(t)]);
    if (m == 0 || count == 0) return true;
    std::vector<double> x(static_cast<size_t>(n) * static_cast<size_t>(m));
    for (int j = 0; j < m; ++j)
        for (int t = 0; t < n; ++t)
            x[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(t)] = shortRun[static_cast<size_t>(j)].Value(rows[static_cast<size_t>(t)]);
    PackedSymMatrix factor;
    if (!CrossProducts(x.data(), n, m, &factor)) return false;
    if (PackedCholeskyWithTolerance(factor, 0, false, kPivotTolerance) != 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    RealMatrix b;
    if (!b.Allocate(m, count)) return false;
    const double one = 1.0, zero = 0.0, minusOne = -1.0;
    // X'Y has to be formed while the buffer still holds the data; the last product then subtracts
    // the fitted values in place.
    dgemm_("T", "N", &m, &count, &n, &one, x.data(), &n, residuals->data(), &n, &zero, b.data, &b.ld, 1, 1);
    PackedCholeskySolveMatrix(b, factor);
    dgemm_("N", "N", &n, &count, &m, &minusOne, x.data(), &n, b.data, &b.ld, &one, residuals->data(), &n, 1, 1);
    return !ErrorPending();
}

bool JohansenTest::ComputeEigenSystem() {
    if (ErrorPending()) return false;
    const int totalLags = static_cast<int>(lags.size());
    // With k = 2 and two lags at least 2 * 4 + 3 = 11 observations are needed.
    if (T < k * (totalLags + 2) + 3) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    std::vector<double> r0, r1;
    if (!PartialOut(differenced, &r0)) return false;
    // Level entries beyond p are already in the short-run list, so their residuals would be zero
    // and S11 singular.
    const std::vector<JohansenTerm> entering(level.begin(), level.begin() + p);
    if (!PartialOut(entering, &r1)) return false;
    S00 = CrossMoments(r0, k, r0, k, T);
    S11 = CrossMoments(r1, p, r1, p, T);
    S10 = CrossMoments(r1, p, r0, k, T);

    // S11 = L L'; C = L^-1 S10 S00^-1 S01 L'^-1.
    PackedSymMatrix factor;
    if (!Packed(S11, &factor)) return false;
    if (PackedCholeskyWithTolerance(factor, 0, false, kPivotTolerance) != 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    RealMatrix a;
    if (!a.Allocate(p, k)) return false;
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < k; ++j) a(i, j) = S10(i, j);
    // Turns a from S10 into L^-1 S10. C is then a S00^-1 a', which is symmetric and has the
    // eigenvalues of the reduced-rank problem.
    PackedLowerSolveMatrix(a, factor);
    PackedSymMatrix s00;
    if (!Packed(S00, &s00)) return false;
    RealMatrix s00Inverse;
    if (!s00Inverse.Allocate(k, k)) return false;
    PackedSymMatrix inverse = s00.Clone();
    // The Cholesky inverse is tried first on a copy; if S00 fails the pivot test, its unfactored
    // values go to the general inversion instead.
    if (PackedCholeskyWithTolerance(inverse, 0, false, kPivotTolerance) == 0 && PackedCholeskyInverse(inverse) == 0) {
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j) s00Inverse(i, j) = inverse(i, j);
    } else {
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j) s00Inverse(i, j) = S00(i, j);
        if (!InvertGeneralInPlace(s00Inverse)) return false;
    }
    RealMatrix as;
    if (!as.Allocate(p, k)) return false;
    const double one = 1.0, zero = 0.0;
    dgemm_("N", "N", &p, &k, &k, &one, a.data, &a.ld, s00Inverse.data, &s00Inverse.ld, &zero, as.data, &as.ld, 1, 1);
    PackedSymMatrix c;
    if (!c.Allocate(p)) return false;
    // Only the lower triangle is filled, as the packed storage holds no other.
    for (int j = 0; j < p; ++j)
        for (int i = j; i < p; ++i) {
            double sum = 0;
            for (int l = 0; l < k; ++l) sum += as(i, l) * a(j, l);
            *c.At(i, j) = sum;
        }
    RealMatrix u;
    if (!SymmetricEigenDecreasing(c, eigenvalues, &u)) return false;
    vectors.Reset(p, p);
    RealVector column;
    if (!column.Allocate(p)) return false;
    for (int i = 0; i < p; ++i) {
        // Eigenvector i is column i of u. Solving with L' gives b = L'^-1 u, so b'S11b = u'u = 1,
        // and b is stored as row i.
        for (int j = 0; j < p; ++j) column[j] = u(j, i);
        PackedLowerTransposeSolve(column, factor);
        for (int j = 0; j < p; ++j) vectors(i, j) = column[j];
    }
    // Because b'S11b = I, the adjustment coefficients are simply S01 b, with no further division.
    adjustment.Reset(p, k);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < k; ++j) {
            double sum = 0;
            for (int l = 0; l < p; ++l) sum += S10(l, j) * vectors(i, l);
            adjustment(i, j) = sum;
        }
    return !ErrorPending();
}

// Reads S00 and the eigenvalues, so ComputeEigenSystem has to come first. With p = k + 1 the last
// eigenvalue is zero up to rounding and is not used.
bool JohansenTest::ComputeStatistics(VarMatrix* out) {
    if (ErrorPending()) return false;
    VarMatrix m;
    m.Reset(3, k + 1);
    const double constant = k * (1.0 + JohansenLogTwoPi());
    const double logDetS00 = std::log(DeterminantOf(S00.values, k));
    m(2, k) = -0.5 * T * (logDetS00 + constant);
    for (int r = 0; r < k; ++r) {
        // With k = 2, T = 100 and eigenvalues 0.2 and 0.1, r = 0 fills column 1 with 22.31 and
        // 32.85, and r = 1 fills column 0 with 10.54 in both rows.
        const int c = k - 1 - r;
        double trace = 0;
        for (int i = r; i < k; ++i) trace += std::log(1.0 - eigenvalues[static_cast<size_t>(i)]);
        m(0, c) = -T * std::log(1.0 - eigenvalues[static_cast<size_t>(r)]);
        m(1, c) = -T * trace;
    }
    // Starts from rank 0 in column k and moves left. Each further relation adds half its
    // maximum-eigenvalue statistic, so the order of the loop matters.
    for (int c = k - 1; c >= 0; --c) m(2, c) = m(2, c + 1) + m(0, c) / 2;
    statistics = m;
    if (out) *out = m;
    return true;
}
