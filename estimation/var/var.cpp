// The VAR object: specification, estimation under a backup, the statistics
// of its estimates and its @-members.
#include "estimation/var/var.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/keyword_table.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/equation.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/svar_algebra.h"
#include "estimation/var/svar_results.h"
#include "estimation/var/var_estimation.h"
#include "estimation/var/var_lags.h"
#include "estimation/var/var_text.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/member_text.h"
#include "matrix/objects/scalar.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Sub-codes of the members.
enum : int {
    // Codes under 200 belong to one equation and need an equation number; the others describe the
    // whole system. GetDataMember branches on that limit, so a new per-equation member must get a
    // code below 200.
    kMemberR2 = 0, kMemberMeanDependent = 1, kMemberAdjustedR2 = 2, kMemberSdDependent = 3, kMemberSe = 4,
    kMemberEquationAic = 5, kMemberSsr = 6, kMemberEquationSc = 7, kMemberEquationLogL = 8, kMemberEquationHq = 9,
    kMemberF = 10, kMemberEquationCoefs = 15, kMemberEquationObs = 16,
    kMemberResidualCovariance = 203, kMemberCoefErrors = 204, kMemberEquationCount = 206,
    kMemberDeterminant = 209, kMemberCoefCount = 210, kMemberCoefficient = 211, kMemberAic = 212, kMemberSc = 213,
    kMemberLogL = 214, kMemberHq = 216, kMemberObs = 217, kMemberTotalObs = 218, kMemberCoefMatrix = 220,
    kMemberLongRun = 221, kMemberLongRunErrors = 222, kMemberImpulseFactor = 223, kMemberSvarA = 224,
    kMemberSvarB = 225, kMemberSvarCov = 226, kMemberSvarCovAB = 227, kMemberSvarOverid = 228,
    kMemberCointVectors = 229, kMemberCointErrors = 230, kMemberSvarConvergence = 231, kMemberName = 1327,
};

// The third value of each entry is the sub-code that GetDataMember switches on and must agree with
// the enumeration above. Several spellings may share a code, as @SC and @SCHWARZ do. A, B and C
// also share one, and are told apart later by their name. Names are in capitals because the text
// looked up is upper-cased first.
constexpr KeywordEntry kVarMembers[] = {
    {"A", 265, 211},          {"B", 265, 211},          {"C", 265, 211},          {"@EQAIC", 263, 5},
    {"@EQLOGL", 263, 8},      {"@EQHQ", 263, 9},        {"@EQNCOEF", 263, 15},    {"@EQNCOEFS", 263, 15},
    {"@EQREGOBS", 263, 16},   {"@EQSC", 263, 7},        {"@F", 263, 10},          {"@EQSCHWARZ", 263, 7},
    {"@MEANDEP", 263, 1},     {"@R2", 263, 0},          {"@RBAR2", 263, 2},       {"@SDDEP", 263, 3},
    {"@SE", 263, 4},          {"@SSR", 263, 6},         {"@AIC", 263, 212},       {"@DETRESID", 263, 209},
    {"@HQ", 263, 216},        {"@LOGL", 263, 214},      {"@NAME", 264, 1327},     {"@NCOEF", 263, 210},
    {"@NCOEFS", 263, 210},    {"@NEQN", 263, 206},      {"@REGOBS", 263, 217},    {"@RESIDCOV", 264, 203},
    {"@RESIDCOVA", 264, 203}, {"@SC", 263, 213},        {"@SCHWARZ", 263, 213},   {"@TOTALOBS", 263, 218},
    {"@COEFMAT", 264, 220},   {"@COEFSE", 264, 204},    {"@LRRSP", 264, 221},     {"@LRRSPSE", 264, 222},
    {"@IMPFACT", 264, 223},   {"@SVARAMAT", 264, 224},  {"@SVARBMAT", 264, 225},  {"@SVARRCOV", 264, 226},
    {"@SVARCOVAB", 264, 227}, {"@SVAROVERID", 263, 228}, {"@SVARCVGTYPE", 263, 231}, {"@COINTVEC", 264, 229},
    {"@COINTSE", 264, 230},   kEndOfKeywords,
};

// Gives an empty text when there is no active page or the page has no sample.
std::string CurrentSampleText() {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) return std::string();
    return page->pageSample->GetText(false).c_str();
}

// The member's name and its argument texts ("@R2(2)": "@R2" and "2").
void SplitMember(const std::string& text, std::string* name, std::vector<std::string>* arguments) {
    arguments->clear();
    // The first "(" and the last ")" delimit the arguments, so parentheses inside an argument stay
    // part of it.
    const size_t open = text.find('(');
    *name = text.substr(0, open);
    while (!name->empty() && name->back() == ' ') name->pop_back();
    if (open == std::string::npos) return;
    size_t close = text.rfind(')');
    // Without a closing parenthesis the rest of the text is the argument: "@R2(2" still gives "2".
    if (close == std::string::npos || close < open) close = text.size();
    std::string inside = text.substr(open + 1, close - open - 1);
    std::string item;
    int depth = 0;
    for (char c : inside) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // Only commas outside inner parentheses separate arguments; "C(1, 2)" gives "1" and "2"
        // once the blanks are trimmed below.
        if (c == ',' && depth == 0) {
            arguments->push_back(item);
            item.clear();
            continue;
        }
        item += c;
    }
    // The last item has no comma after it and is added here. A text with a parenthesis therefore
    // has at least one argument, which is empty for "@AIC()".
    arguments->push_back(item);
    for (std::string& argument : *arguments) {
        const size_t first = argument.find_first_not_of(' ');
        const size_t last = argument.find_last_not_of(' ');
        argument = first == std::string::npos ? std::string() : argument.substr(first, last - first + 1);
    }
}

bool IntegerOf(const std::string& text, long* value) {
    // Needed because strtol on an empty text stops at the terminator at once, and the test below
    // would accept it as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be consumed, so "2.5" and "2x" are refused.
    return end && *end == '\0';
}

Matrix* MatrixOf(const VarMatrix& source) {
    // Matrix takes the column before the row, both in its constructor and in ElementAt, while
    // VarMatrix takes the row first; hence the swapped indices. The caller owns the new object.
    auto* made = new Matrix(source.columns, source.rows);
    for (int i = 0; i < source.rows; ++i)
        for (int j = 0; j < source.columns; ++j) *made->ElementAt(j, i) = source(i, j);
    return made;
}

TriangularMatrix* SymmetricOf(const VarMatrix& source) {
    // Reads only the lower triangle, so the source must be square and symmetric; a differing upper
    // triangle would go unnoticed. The caller owns the new object.
    auto* made = new TriangularMatrix(source.rows);
    for (int i = 0; i < source.rows; ++i)
        for (int j = 0; j <= i; ++j) *made->At(i, j) = source(i, j);
    return made;
}

}  // namespace

const KeywordEntry* VarMemberTable() { return kVarMembers; }

VAR::VAR() { sampleText = CurrentSampleText(); }

VAR::~VAR() { delete work; }

// Stores the specification without estimating. A null exogenous text means none, and a null sample
// means the current sample at the time of the call.
void VAR::SetSpec(const std::string& endogenous, const std::string& lags, int kind, const std::string* exogenous,
                  int trend, int rankValue, const std::string* sample) {
    endogenousText = endogenous;
    lagText = lags;
    type = kind;
    exogenousText = exogenous ? *exogenous : std::string();
    trendCase = trend;
    rank = rankValue;
    sampleText = sample ? *sample : CurrentSampleText();
    // The impulse-response texts name variables of the old list, so they go back to the new
    // endogenous list in its own order.
    impulseOrdering = impulseResponses = impulseImpulses = endogenous;
}

// Drops what an estimation produced, including the impulse settings and the structural results,
// and keeps the specification. The flag "estimated" is not changed here, which is why readers of a
// matrix also test Present().
void VAR::ClearResults() {
    coefficients.Clear();
    standardErrors.Clear();
    equationSums.Clear();
    cointegratingVectors.Clear();
    cointegratingErrors.Clear();
    adjustment.Clear();
    adjustmentErrors.Clear();
    residualCovariance.Clear();
    inverseCrossProducts.Clear();
    for (std::string& line : sampleLines) line.clear();
    sampleLineCount = 3;
    ncoef = neq = 0;
    impulseSettings.reset();
    structuralResults.reset();
}

// Runs one estimation from the stored specification. An error already pending leaves the earlier
// results alone; otherwise they are cleared before the work area is built. The work area lives
// only for the duration of the call.
void VAR::Estimate() {
    if (ErrorPending()) return;
    delete work;
    work = nullptr;
    ClearResults();
    work = new VAREstimationWork(*this);
    if (!ErrorPending()) work->EstimateOLS();
    // Set only when the estimation ended without an error.
    if (!ErrorPending()) estimated = 1;
    delete work;
    work = nullptr;
}

// Hands the specification, settings and results to target, moving the matrices rather than copying
// them. Target must be a different object, since its results are cleared first. The impulse
// settings object is not handed over: both sides end without one.
void VAR::TakeOver(VAR& target) {
    delete target.work;
    target.work = nullptr;
    target.ClearResults();
    target.type = type;
    target.endogenousText = endogenousText;
    target.exogenousText = exogenousText;
    target.sampleText = sampleText;
    target.lagText = lagText;
    target.rank = rank;
    target.trendCase = trendCase;
    target.endogenousNames = endogenousNames;
    target.regressorNames = regressorNames;
    target.cointegrationNames = cointegrationNames;
    target.impulseOrdering = impulseOrdering;
    target.impulseResponses = impulseResponses;
    target.impulseImpulses = impulseImpulses;
    target.impulsePeriods = impulsePeriods;
    target.impulseTable = impulseTable;
    target.impulseMultipleGraphs = impulseMultipleGraphs;
    target.impulseResponse = impulseResponse;
    target.impulseErrorMethod = impulseErrorMethod;
    target.impulseReplications = impulseReplications;
    // The counts have to be copied before the ClearResults at the end, which sets them to zero
    // here.
    target.ncoef = ncoef;
    target.neq = neq;
    target.nobs = nobs;
    target.stamp = stamp;
    for (int i = 0; i < kSampleLines; ++i) target.sampleLines[i] = sampleLines[i];
    target.sampleLineCount = sampleLineCount;
    for (int i = 0; i < 5; ++i) target.viewSettings[i] = viewSettings[i];
    target.normalityFactor = normalityFactor;
    target.estimated = estimated;
    target.totalLagCount = totalLagCount;
    target.maximumLag = maximumLag;
    target.coefficients = std::move(coefficients);
    target.standardErrors = std::move(standardErrors);
    target.equationSums = std::move(equationSums);
    target.cointegratingVectors = std::move(cointegratingVectors);
    target.cointegratingErrors = std::move(cointegratingErrors);
    target.adjustment = std::move(adjustment);
    target.adjustmentErrors = std::move(adjustmentErrors);
    target.residualCovariance = std::move(residualCovariance);
    target.inverseCrossProducts = std::move(inverseCrossProducts);
    target.structuralResults = std::move(structuralResults);
    // The structural results keep a pointer to their VAR. Without this line it would still refer
    // to the object that gave them up.
    if (target.structuralResults) target.structuralResults->owner = &target;
    // Brings the moved-from matrices to a defined empty state and zeroes the counts, so that this
    // object no longer describes results it has handed over.
    ClearResults();
}

std::vector<int> VAR::LagList() const {
    std::vector<int> lags;
    if (ErrorPending()) return lags;
    ParseLagPairs(lagText, nullptr, &lags);
    // A parse error is dropped and the lags found up to then are returned. No earlier error can be
    // lost, because a pending one has already ended the method above.
    ClearError();
    return lags;
}

// --- statistics -------------------------------------------------------------------------------

double VAR::EquationLogLikelihood(int i) const {
    // Column 2 of equationSums holds the sum of squared residuals; columns 0 and 1 hold the sum
    // and the sum of squares of the dependent variable, as GetDataMember uses them.
    const double ssr = equationSums(i, 2);
    // The negated comparison also catches a NaN, and the small bound keeps the logarithm away from
    // a practically perfect fit.
    if (!(ssr > 1e-22) || nobs <= 0) return NA;
    const double n = nobs;
    // The Gaussian log likelihood with the variance replaced by ssr / n, without a
    // degrees-of-freedom correction. With n = 100 and ssr = 100 the last logarithm is 0 and the
    // result is -50 * 2.8379 = -141.89.
    return -n / 2 * (1 + std::log(kTwoPi) + std::log(ssr / n));
}

double VAR::ResidualDeterminant() const {
    return DeterminantOf(residualCovariance.values, residualCovariance.rows);
}

double VAR::SystemLogLikelihood() const {
    const double d = ResidualDeterminant();
    if (IsNA(d) || !(d > 0) || nobs <= 0) return NA;
    const double n = nobs, m = neq;
    // The stored covariance is taken as divided by n - ncoef, while the likelihood needs division
    // by n. Rescaling an m x m matrix changes its determinant by the m-th power: n = 100, ncoef =
    // 10 and m = 2 give 0.9^2 = 0.81.
    const double scale = std::pow((n - ncoef) / n, m);
    return -n / 2 * (m * (1 + std::log(kTwoPi)) + std::log(d * scale));
}

// The number of parameters the system's information criteria are charged for. In a VEC (type 1)
// the elements of the cointegrating vectors are added, plus one per relation in trend cases 1 and
// 4, whose extra term is restricted to the relations. With neq = 3, ncoef = 5, rank = 1 and trend
// case 1 this is 15 + 3 + 1 = 19.
int VAR::ParameterCount() const {
    int count = neq * ncoef;
    if (type == 1 && rank > 0) {
        count += rank * neq;
        if (trendCase == 1 || trendCase == 4) count += rank;
    }
    return count;
}

// The covariance of one equation's coefficients, s2 times the inverse cross products, as a
// row-after-row ncoef x ncoef array. All equations share the regressors, so only s2 differs
// between them. Not const, because the inverse may have to be made first. An empty result comes
// with an error pending.
std::vector<double> VAR::EquationCoefficientCovariance(int i) {
    std::vector<double> result;
    if (ErrorPending()) return result;
    if (!estimated || !equationSums.Present()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
        return result;
    }
    if (i < 0 || i >= neq) {
        SetErrorWithChars(kErrorMessageInSubject, "Equation number (0-based) out of range.", "");
        return result;
    }
    if (!EnsureInverseCrossProducts()) return result;
    const double s2 = equationSums(i, 2) / (nobs - ncoef);
    result = inverseCrossProducts.values;
    for (double& value : result) value *= s2;
    return result;
}

// Rewrites the error-correction form as a VAR in levels. Each equation's row holds k * (P + 1) lag
// coefficients, followed on request by c deterministic and exogenous ones. Returns false without
// setting an error when there is no estimated VEC.
bool VAR::VecToLevels(std::vector<double>* result, int* columns, std::vector<int>* lags, bool deterministic) const {
    if (ErrorPending() || type != 1 || !estimated || !coefficients.Present() || !cointegratingVectors.Present())
        return false;
    const int k = neq, m = ncoef, r = cointegratingVectors.rows, n = cointegratingVectors.columns;
    const std::vector<int> differences = LagList();
    const int L = static_cast<int>(differences.size());
    // The last listed lag is taken as the largest. P lagged differences correspond to P + 1 lags
    // in levels, so k = 2 and lags 1 to 2 give a width of 2 * 3 = 6.
    const int P = differences.empty() ? 0 : differences.back();
    const int width = k * (P + 1);
    const std::vector<double> levels =
        VecLevelsCoefficients(k, m, r, differences, coefficients.values.data(), cointegratingVectors.values.data(), n);
    // The relations' deterministic columns (after the k levels), and the
    // short-run ones after the lagged differences; a restricted constant
    // (B) or trend (D) has no short-run column of its own.
    const int t = n - k;
    // What is left of the m short-run columns after the r adjustment coefficients and the k * L
    // lagged differences. Cases 1 and 4 need one slot more, for the term found only in the
    // relations.
    int c = m - k * L - r;
    if (trendCase == 4 || trendCase == 1) ++c;
    const int total = width + (deterministic ? c : 0);
    result->assign(static_cast<size_t>(k) * static_cast<size_t>(total), 0.0);
    for (int e = 0; e < k; ++e) {
        for (int j = 0; j < width; ++j)
            (*result)[static_cast<size_t>(e * total + j)] = levels[static_cast<size_t>(e * width + j)];
        if (!deterministic) continue;
        double* row = &(*result)[static_cast<size_t>(e * total + width)];
        // A relation's deterministic term enters equation e multiplied by its adjustment
        // coefficient. The relation's columns are read backwards, so slot 0 takes column n - 1 and
        // slot 1 takes column n - 2.
        for (int s = 0; s < t && s < c; ++s)
            for (int j = 0; j < r; ++j) row[s] += coefficients(e, j) * cointegratingVectors(j, n - 1 - s);
        int next = r + k * L;
        // The short-run columns are consumed in order from here and added to the matching slots.
        // With k = 2, r = 1, L = 1, m = 5, n = 4 and trend case 2, next starts at 3: slot 0 gains
        // column 3 and slot 1 column 4. In case 1 only slot 0 gains one, and slot 1 keeps the
        // relation's part alone.
        if (trendCase < 3 && next < m && c > 0) row[0] += coefficients(e, next++);
        if (trendCase == 2 && next < m && c > 1) row[1] += coefficients(e, next++);
        // The remaining short-run columns have no counterpart in the relations and fill the slots
        // from t on.
        for (int s = t; s < c && next < m; ++s) row[s] += coefficients(e, next++);
    }
    if (columns) *columns = total;
    if (lags) {
        lags->clear();
        // The levels form covers lags 1 to P + 1 without gaps, even when the list of differences
        // skips some.
        for (int q = 1; q <= P + 1; ++q) lags->push_back(q);
    }
    return true;
}

// The matrix of adjustment coefficients times cointegrating vectors, stored with the level
// variable as row and the equation as column. The relations' deterministic columns are left out.
bool VAR::LongRunLoadings(std::vector<double>* result) const {
    if (ErrorPending() || type != 1 || !estimated || !coefficients.Present() || !cointegratingVectors.Present())
        return false;
    const int k = neq, r = cointegratingVectors.rows;
    result->assign(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    // For example, with one relation (1, -0.5) and adjustment coefficients (-0.2, 0.1), variable 1
    // in equation 0 gets -0.5 * -0.2 = 0.1.
    for (int v = 0; v < k; ++v)
        for (int e = 0; e < k; ++e)
            for (int j = 0; j < r; ++j)
                (*result)[static_cast<size_t>(v * k + e)] += cointegratingVectors(j, v) * coefficients(e, j);
    return true;
}

// Packs equation i's estimates and their covariance for simulation; i counts from 0. The caller
// owns the result. A bad index or absent estimates give null without an error being set here.
SimulationCoef* VAR::MakeSimulationCoefficients(int i) {
    if (ErrorPending() || !estimated || i < 0 || i >= neq || !coefficients.Present()) return nullptr;
    const std::vector<double> covariance = EquationCoefficientCovariance(i);
    if (ErrorPending()) return nullptr;
    // Held by a unique_ptr so that the early returns below release it.
    auto made = std::make_unique<SimulationCoef>(ncoef);
    if (ErrorPending()) return nullptr;
    std::vector<double> row(static_cast<size_t>(ncoef));
    for (int j = 0; j < ncoef; ++j) row[static_cast<size_t>(j)] = made->Data()[j] = coefficients(i, j);
    PackedSymMatrix packed;
    if (!packed.Allocate(ncoef)) return nullptr;
    // The packed matrix is symmetric, so filling the lower triangle is enough.
    for (int r = 0; r < ncoef; ++r)
        for (int c = 0; c <= r; ++c)
            packed(r, c) = covariance[static_cast<size_t>(r) * static_cast<size_t>(ncoef) + static_cast<size_t>(c)];
    made->SetCovariance(row, &packed);
    return made.release();
}

// The standard error of equation i's residuals, corrected for degrees of freedom: ssr = 90 with
// 100 observations and 10 coefficients gives sqrt(90 / 90) = 1. NA when no degrees of freedom
// remain.
double VAR::GetInnovationScale(int i) const {
    if (ErrorPending() || !estimated || i < 0 || i >= neq || !equationSums.Present()) return NA;
    const int d = nobs - ncoef;
    if (d <= 0) return NA;
    return std::sqrt(equationSums(i, 2) / d);
}

bool VAR::EnsureInverseCrossProducts() {
    if (ErrorPending()) return false;
    if (inverseCrossProducts.Present()) return true;
    // A VAR read from an old file has none: made once and kept for later
    // requests.
    VAREstimationWork area(*this);
    if (!area.BuildRegressors(false)) return false;
    const int n = static_cast<int>(area.rows.size()), k = static_cast<int>(area.regressors.size());
    const std::vector<double> x = area.Gather(area.regressors, area.rows);
    // One packed matrix serves three steps in place: it receives the cross products, then their
    // Cholesky factor, then the inverse.
    PackedSymMatrix factor;
    if (!CrossProducts(x.data(), n, k, &factor)) return false;
    // The order matters: the inversion works on the factor, and the short circuit skips it when
    // the factorisation fails, as it does for nearly collinear regressors.
    if (PackedCholeskyWithTolerance(factor, 0, false, 1e-11) != 0 || PackedCholeskyInverse(factor) != 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    // Filled only after success, so a failed attempt leaves the matrix absent and a later call
    // tries again. Both triangles are written because EquationCoefficientCovariance copies the
    // full square.
    inverseCrossProducts.Reset(k, k);
    for (int r = 0; r < k; ++r)
        for (int c = 0; c < k; ++c) inverseCrossProducts(r, c) = factor(r, c);
    return true;
}

// --- members ---------------------------------------------------------------------------------

const KeywordEntry* VAR::GetMemberTable() const { return kVarMembers; }

object* VAR::EvaluateMemberObject(const vstring& memberName) {
    if (ErrorPending()) return nullptr;
    std::string name;
    std::vector<std::string> arguments;
    SplitMember(UpperVarText(memberName.c_str()), &name, &arguments);
    int code = -1;
    // An unknown name and @NAME return null before GetDataMember is asked, so its "not a member"
    // error is not raised from here.
    if (LookupKeyword(kVarMembers, name.c_str(), &code) == -1 || code == kMemberName) return nullptr;
    return GetDataMember(memberName.c_str());
}

vstring& VAR::EvaluateMember(const vstring& memberName) {
    // The unique_ptr takes ownership of the object GetDataMember made, so it is released once its
    // text has been formed.
    return MemberValueText(std::unique_ptr<object>(GetDataMember(memberName.c_str())), memberName, GetNameText());
}

// Evaluates a member given as text, such as "@R2(2)" or "C(1,2)", and returns a new object that
// the caller owns. The name is turned into a sub-code, then per-equation statistics, system
// statistics and matrices are handled in that order. Cases that break out of the second switch
// share the error at the end.
object* VAR::GetDataMember(const std::string& typed) {
    if (ErrorPending()) return nullptr;
    const std::string text = UpperVarText(typed);
    std::string name;
    std::vector<std::string> arguments;
    SplitMember(text, &name, &arguments);
    int code = -1;
    if (LookupKeyword(kVarMembers, name.c_str(), &code) == -1) code = -1;
    if (code < 0) {
        SetErrorWithChars(kErrorNotAMember, text.c_str(), GetNameChars());
        return nullptr;
    }
    // An empty pair of parentheses counts as no argument, so "@AIC()" is accepted like "@AIC".
    const bool hasArgument = !arguments.empty() && !arguments[0].empty();
    auto needEstimates = [&](const char* subject) {
        if (estimated) return true;
        SetErrorWithChars(kErrorObjectEstimatesNotValid, subject, "");
        return false;
    };
    auto noArgument = [&]() {
        if (!hasArgument) return true;
        SetErrorWithChars(kErrorTakesNoIndex, name.c_str(), "");
        return false;
    };
    // Kept as doubles so that the quotients below are not integer divisions.
    const double n = nobs, k = ncoef;
    if (code < 200) {
        if (!estimated || !equationSums.Present()) {
            SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
            return nullptr;
        }
        long index = 0;
        // The equation number is required and counts from 1, also when the system has a single
        // equation.
        if (!hasArgument || !IntegerOf(arguments[0], &index) || index < 1 || index > neq) {
            SetErrorWithChars(kErrorEquationNumber, "", ("in " + text).c_str());
            return nullptr;
        }
        const int i = static_cast<int>(index - 1);
        const double s1 = equationSums(i, 0), ssr = equationSums(i, 2);
        const double mean = n > 0 ? s1 / n : NA;
        // The sum of squares around the mean, from the two stored sums: for 1, 2, 3 they are 6 and
        // 14, giving 14 - 2 * 6 = 2.
        const double tss = equationSums(i, 1) - mean * s1;
        const double logL = EquationLogLikelihood(i);
        double value = NA;
        switch (code) {
            case kMemberR2: value = tss > 0 ? 1 - ssr / tss : NA; break;
            case kMemberMeanDependent: value = mean; break;
            case kMemberAdjustedR2:
                value = n > 1 && n - k > 0 && tss > 0 ? 1 - (ssr / (n - k)) / (tss / (n - 1)) : NA;
                break;
            case kMemberSdDependent: value = n > 1 ? std::sqrt(tss / (n - 1)) : NA; break;
            case kMemberSe: value = n - k > 0 ? std::sqrt(ssr / (n - k)) : NA; break;
            // The equation's criteria are per observation and count only its own k coefficients,
            // unlike the system's criteria further down.
            case kMemberEquationAic: value = n > 0 && !IsNA(logL) ? (2 * k - 2 * logL) / n : NA; break;
            case kMemberSsr: value = ssr; break;
            case kMemberEquationSc: value = n > 0 && !IsNA(logL) ? (k * std::log(n) - 2 * logL) / n : NA; break;
            case kMemberEquationLogL: value = logL; break;
            case kMemberEquationHq:
                value = n > 0 && !IsNA(logL) ? (2 * k * std::log(std::log(n)) - 2 * logL) / n : NA;
                break;
            case kMemberF:
                if (k > 1 && ssr > 0) {
                    // Tests all coefficients but one jointly: tss = 200, ssr = 100, n = 53 and k =
                    // 3 give 1 * 50 / 2 = 25. It turns negative when the equation fits worse than
                    // its mean, which can happen without a constant, and is then NA.
                    value = ((tss - ssr) / ssr) * (n - k) / (k - 1);
                    if (value < 0) value = NA;
                }
                break;
            case kMemberEquationCoefs: value = k; break;
            case kMemberEquationObs: value = n; break;
            default: break;
        }
        return Scalar::ConstructValue(value);
    }
    switch (code) {
        case kMemberEquationCount: case kMemberCoefCount: case kMemberObs: case kMemberTotalObs: {
            if (!needEstimates("VAR") || !noArgument()) return nullptr;
            // The coefficient count is neq * ncoef and omits the cointegrating vectors'
            // parameters, so in a VEC it can be smaller than the ParameterCount used by the
            // criteria below.
            const double value = code == kMemberEquationCount ? neq : code == kMemberCoefCount ? neq * k
                               : code == kMemberObs ? n : n * neq;
            return Scalar::ConstructValue(value);
        }
        case kMemberDeterminant: case kMemberLogL: case kMemberAic: case kMemberSc: case kMemberHq: {
            if (!estimated || !residualCovariance.Present()) {
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
                return nullptr;
            }
            if (!noArgument()) return nullptr;
            if (code == kMemberDeterminant) return Scalar::ConstructValue(ResidualDeterminant());
            const double logL = SystemLogLikelihood();
            const double parameters = ParameterCount();
            if (IsNA(logL) || n <= 0) return Scalar::ConstructValue(NA);
            double value = logL;
            // With logL = -200, n = 100 and 10 parameters, AIC is 4 + 0.2 = 4.2 and SC is 4 + 10 *
            // 4.605 / 100 = 4.46.
            if (code == kMemberAic) value = -2 * logL / n + 2 * parameters / n;
            if (code == kMemberSc) value = -2 * logL / n + parameters * std::log(n) / n;
            if (code == kMemberHq) value = -2 * logL / n + 2 * parameters * std::log(std::log(n)) / n;
            return Scalar::ConstructValue(value);
        }
        case kMemberResidualCovariance:
            if (!estimated || !residualCovariance.Present()) break;
            return SymmetricOf(residualCovariance);
        case kMemberCoefErrors:
            if (!estimated || !standardErrors.Present()) break;
            return MatrixOf(standardErrors);
        case kMemberCoefMatrix:
            if (!estimated || !coefficients.Present()) break;
            return MatrixOf(coefficients);
        case kMemberCointVectors: case kMemberCointErrors: {
            const VarMatrix& source = code == kMemberCointVectors ? cointegratingVectors : cointegratingErrors;
            if (!estimated || !source.Present()) {
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "VEC", "");
                return nullptr;
            }
            return MatrixOf(source);
        }
        case kMemberLongRun: case kMemberLongRunErrors: case kMemberImpulseFactor: {
            // The long-run responses are refused for a VEC; the impulse factor is available for
            // both types.
            if (type == 1 && code != kMemberImpulseFactor) {
                SetErrorWithChars(kErrorMessageInSubject,
                                  code == kMemberLongRun ? "@LRRSP is not available for VECs."
                                                         : "@LRRSPSE is not available for VECs.",
                                  "");
                return nullptr;
            }
            if (!estimated || (code != kMemberLongRunErrors && !residualCovariance.Present())) break;
            if (impulseSettings) {
                ImpulseMatrix result;
                const bool made = code == kMemberImpulseFactor ? impulseSettings->ImpulseFactor(&result)
                                  : code == kMemberLongRun     ? impulseSettings->LongRunResponses(&result)
                                                               : impulseSettings->LongRunErrors(&result);
                if (!made) return nullptr;
                // ImpulseMatrix is copied into a VarMatrix because MatrixOf accepts only that
                // type.
                VarMatrix values;
                values.Reset(result.rows, result.columns);
                for (int i = 0; i < result.rows; ++i)
                    for (int j = 0; j < result.columns; ++j) values(i, j) = result(i, j);
                return MatrixOf(values);
            }
            // Without stored impulse-response settings every element is NA.
            VarMatrix missing;
            missing.Reset(neq, neq);
            for (double& value : missing.values) value = NA;
            return MatrixOf(missing);
        }
        case kMemberSvarA: case kMemberSvarB: case kMemberSvarCov: case kMemberSvarCovAB: case kMemberSvarOverid: {
            const SVARresults* r = structuralResults.get();
            const bool usable = r && r->status != kSvarNoEstimates;
            // An unwanted index is reported only when structural estimates exist; otherwise the
            // error about the absent estimates below takes precedence.
            if (usable && !noArgument()) return nullptr;
            // Without over-identifying restrictions there is nothing to test, so the statistic is
            // NA rather than an error.
            if (usable && code == kMemberSvarOverid)
                return Scalar::ConstructValue(r->overidDF >= 1 ? r->lrStatistic : NA);
            if (usable && code == kMemberSvarA && r->aMatrix.Present()) return MatrixOf(r->aMatrix);
            if (usable && code == kMemberSvarB && r->bMatrix.Present()) return MatrixOf(r->bMatrix);
            if (usable && code == kMemberSvarCovAB && r->abCovariance.Present()) return SymmetricOf(r->abCovariance);
            // The residual covariance implied by the structural estimates, F F' for the factor F =
            // A^-1 B. It need not equal the estimated residual covariance when the model is
            // over-identified.
            if (usable && code == kMemberSvarCov && r->factorMatrix.Present())
                return SymmetricOf(SvarProduct(r->factorMatrix, SvarTranspose(r->factorMatrix)));
            SetErrorWithChars(kErrorObjectEstimatesNotValid, "Structural VAR", "");
            return nullptr;
        }
        case kMemberSvarConvergence:
            if (!noArgument()) return nullptr;
            // Needs no estimates: without structural results it answers kSvarNoEstimates, which is
            // 4.
            return Scalar::ConstructValue(structuralResults ? structuralResults->status : kSvarNoEstimates);
        case kMemberName: return new vstring(GetNameChars());
        case kMemberCoefficient: {
            if (name.size() != 1) break;
            // The first g columns of coefficients are the adjustment coefficients of a VEC; a
            // plain VAR has none.
            const int g = type == 1 ? rank : 0;
            if ((name == "A" || name == "B") && g == 0) {
                SetErrorWithChars(kErrorOnlyInVec, text.c_str(), "");
                return nullptr;
            }
            if (!estimated) {
                SetError(kErrorEstimatesInvalid);
                return nullptr;
            }
            long i = 0, j = 0;
            // Both indices are required and count from 1. Only the lower bounds are tested here,
            // as the upper ones depend on which of the three matrices is meant.
            if (arguments.size() < 2 || !IntegerOf(arguments[0], &i) || !IntegerOf(arguments[1], &j) || i < 1 ||
                j < 1) {
                SetErrorWithChars(kErrorBadIndex, "", ("in " + text).c_str());
                return nullptr;
            }
            // C skips the adjustment columns: with rank 2, C(1,1) reads column 2 of row 0, while
            // A(1,1) reads column 0. After ClearResults neq and the relations' column count are 0,
            // so these tests also keep reads out of empty matrices.
            if (name == "C" && i <= neq && j + g <= ncoef) return Scalar::ConstructValue(coefficients(int(i - 1), int(j - 1 + g)));
            if (name == "A" && i <= neq && j <= g) return Scalar::ConstructValue(coefficients(int(i - 1), int(j - 1)));
            if (name == "B" && i <= g && j <= cointegratingVectors.columns)
                return Scalar::ConstructValue(cointegratingVectors(int(i - 1), int(j - 1)));
            SetErrorWithChars(kErrorBadIndex, "", ("in " + text).c_str());
            return nullptr;
        }
        default: break;
    }
    // An error raised earlier, for instance by a helper, is more specific and is not overwritten.
    if (!ErrorPending()) SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
    return nullptr;
}
