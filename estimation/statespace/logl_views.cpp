// The likelihood object's keyword tables, @-members and coefficient
// references, its views (estimation output, coefficient covariance,
// gradient summary, derivative check) and procedures (ML, APPEND,
// MAKEGRADS, UPDATECOEF).
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/make_model.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/statespace/estimates_table.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/ss_output_selection.h"
#include "estimation/statespace/ss_specification.h"
#include "estimation/statespace/state_space.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/member_text.h"
#include "matrix/objects/scalar.h"
#include "output/table/dense_table.h"
#include "output/views/labeled_matrix_table.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// The code of @NAME is picked out in GetDataMember before the estimates are checked, so the name
// can be read from an object that was never estimated.
constexpr int kMemberName = 1327;

// The last number of each entry is the code that GetDataMember switches on, and spellings with the
// same meaning share one. The middle number is 263 for members that give a single number and 264
// for the vectors, the matrices and the name.
constexpr KeywordEntry kLoglMembers[] = {
    {"@AIC", 263, 5},       {"@COEF", 264, 201},    {"@COEFCOV", 264, 202}, {"@COEFS", 264, 201},
    {"@COV", 264, 202},     {"@COVARIANCE", 264, 202}, {"@HQ", 263, 9},     {"@LOGL", 263, 8},
    {"@NAME", 264, kMemberName}, {"@NCOEF", 263, 15}, {"@NCOEFS", 263, 15}, {"@REGOBS", 263, 16},
    {"@SC", 263, 7},        {"@SCHWARZ", 263, 7},   {"@STDERR", 264, 204},  {"@STDERRS", 264, 204},
    {"@TSTAT", 264, 205},   {"@TSTATS", 264, 205},  kEndOfKeywords,
};

// Views and procedures share one numbering, because RunProc turns a procedure's code into the code
// of the view to show. The word table below writes the same numbers out as literals, so a value
// changed here must be changed there too. MakeView also handles 6, 8, 10 and 199, which have no
// name here.
enum LoglCode : int {
    kLoglSpec = 0, kLoglOutput = 1, kLoglCovariance = 2, kLoglWald = 3, kLoglCheckDeriv = 4, kLoglGrad = 5,
    // The gradient summary (11) has no word of its own. RunProc builds that table for GRAD when
    // neither the G nor the T option is given.
    kLoglUpdateCoef = 9, kLoglGradSummary = 11, kLoglEllipse = 12, kLoglML = 201, kLoglAppend = 202,
    kLoglMakeGrads = 203, kLoglMakeModel = 204,
};

// Puts the one code in both number columns of an entry, so that the two cannot drift apart.
#define LOGL_WORD(word, code) {word, code, code}
constexpr KeywordEntry kLoglWords[] = {
    LOGL_WORD("SPECIFICATION", 0), LOGL_WORD("SPEC", 0),      LOGL_WORD("TEXT", 0),
    LOGL_WORD("RESULTS", 1),       LOGL_WORD("OUTPUT", 1),    LOGL_WORD("STATS", 1),
    LOGL_WORD("COVARIANCE", 2),    LOGL_WORD("COV", 2),       LOGL_WORD("COEFCOV", 2),
    LOGL_WORD("WALD", 3),          LOGL_WORD("CHECKDERIV", 4), LOGL_WORD("CHECKDERIVS", 4),
    LOGL_WORD("GRAD", 5),          LOGL_WORD("GRADS", 5),     LOGL_WORD("UPDATECOEF", 9),
    LOGL_WORD("UPDATECOEFS", 9),   LOGL_WORD("ELLIPSE", 12),  LOGL_WORD("CELLIPSE", 12),
    LOGL_WORD("EST", 201),         LOGL_WORD("ML", 201),      LOGL_WORD("APPEND", 202),
    LOGL_WORD("ADD", 202),         LOGL_WORD("MAKEGRADS", 203), LOGL_WORD("MAKEGRAD", 203),
    LOGL_WORD("MAKEMODEL", 204),   LOGL_WORD("DEFAULT", 1),   {nullptr, -1, -1},
};
#undef LOGL_WORD

constexpr unsigned kLeft = 0, kRight = 2, kCentre = 4;

// Only sets the error. The caller must still return, or choose another view, by itself.
void Invalid() { SetErrorWithChars(kErrorObjectEstimatesNotValid, "LogL", ""); }

// The name in capitals for a heading; an object without a name is headed "Untitled".
std::string TitleName(MLEobject& o) {
    const std::string name = UpperAscii(o.GetNameChars());
    return name.empty() ? "Untitled" : name;
}

// The estimates in the coefficient objects while a handler works, the
// coefficients' own values back afterwards.
class LoglBracket {
public:
    // The true goes with the RestoreCoefs call in the destructor. The coefficient update passes
    // false and restores nothing, so its values stay in the coefficient objects.
    explicit LoglBracket(MLEobject& o) : o_(o) { o_.PutEstimatesInCoefs(true); }
    // Runs on every way out of a handler, early returns on an error included, so no path has to
    // restore the coefficients itself.
    ~LoglBracket() { o_.RestoreCoefs(); }
    // A copy would restore the coefficients a second time when it is destroyed, hence no copying.
    LoglBracket(const LoglBracket&) = delete;
    LoglBracket& operator=(const LoglBracket&) = delete;

private:
    MLEobject& o_;
};

// The current page's sample, written out, for views of an object that
// was never estimated.
void TakePageSample(MLEobject& o) {
    // An estimated object keeps the sample text it already has, so its views are not moved to the
    // page's present sample.
    if (o.IsEstimated()) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (page && page->pageSample) o.sampleText = page->pageSample->GetText(true).c_str();
}

}  // namespace

const KeywordEntry* MLEobject::GetMemberTable() const { return kLoglMembers; }

const ObjectClassInfo* MLEobject::GetClassInfo() const { return KindClassInfo(kClassLogl, kLoglWords); }

object* MLEobject::EvaluateMemberObject(const vstring& memberName) { return GetDataMember(memberName.c_str()); }

// The object made for the member is held only while its text is formed and is freed afterwards.
vstring& MLEobject::EvaluateMember(const vstring& memberName) {
    return MemberValueText(std::unique_ptr<object>(GetDataMember(memberName.c_str())), memberName, GetNameText());
}

// Looks a member up in two stages: first as an @-word from the table, then as a reference to one
// coefficient. What it returns is newly made and belongs to the caller; null comes back with an
// error set.
object* MLEobject::GetDataMember(const std::string& typed) {
    if (ErrorPending()) return nullptr;
    const std::string text = UpperAscii(TrimSpecText(typed));
    std::string name = text, argument;
    const size_t open = text.find('(');
    // Splits at the first parenthesis, so "c(2)" becomes the name "C" and the argument "(2)". The
    // argument keeps its parentheses.
    if (open != std::string::npos) {
        name = text.substr(0, open);
        argument = text.substr(open);
    }
    int code = -1;
    // A word not in the table leaves -1, which matches no case below and so goes on to the
    // coefficient references.
    if (LookupKeyword(kLoglMembers, name.c_str(), &code) == -1) code = -1;
    if (code == kMemberName) return new vstring(GetNameChars());
    if (!estimated) {
        Invalid();
        return nullptr;
    }
    switch (code) {
        case 5: case 7: case 8: case 9: case 15: case 16: {
            // These members are single numbers, so something like @AIC(1) is an error and the
            // index is not ignored.
            if (!argument.empty()) {
                SetErrorWithChars(kErrorTakesNoIndex, name.c_str(), "");
                return nullptr;
            }
            const double value = code == 5 ? GetAkaike() : code == 7 ? GetSchwarz() : code == 8 ? logLikelihood
                               : code == 9 ? GetHannanQuinn() : code == 15 ? k : nobs;
            return Scalar::ConstructValue(value);
        }
        case 201: {
            auto* made = new Vector(k, 0, 1);
            // ElementAt takes the column first, so this fills column 0 from top to bottom.
            for (int i = 0; i < k; ++i) *made->ElementAt(0, i) = estimates[static_cast<size_t>(i)];
            return made;
        }
        case 202: {
            auto* made = new TriangularMatrix(k);
            // The covariance is stored whole, row after row, while the triangular matrix takes
            // only the entries on and below the diagonal. With k = 3, element (2, 1) is read from
            // position 2 * 3 + 1 = 7.
            for (int i = 0; i < k; ++i)
                for (int j = 0; j <= i; ++j) *made->At(i, j) = covariance[static_cast<size_t>(i * k + j)];
            return made;
        }
        // Standard errors and t-statistics share the loop, as the second is the estimate over the
        // first. An estimate of 1.5 with variance 0.25 has the standard error 0.5 and the
        // t-statistic 3.
        case 204: case 205: {
            auto* made = new Vector(k, 0, 1);
            bool divisionByZero = false;
            for (int i = 0; i < k; ++i) {
                const double v = covariance[static_cast<size_t>(i * k + i)];
                // A missing or negative variance gives NA, so that no square root of a negative
                // number is taken.
                const double s = IsMissing(v) || v < 0 ? NA : std::sqrt(v);
                double value = s;
                if (code == 205) {
                    // A zero or missing standard error leaves NA in this element and is only
                    // noted, so the other elements are still computed.
                    value = NA;
                    if (!IsMissing(s) && s > 0) value = estimates[static_cast<size_t>(i)] / s;
                    else divisionByZero = true;
                }
                *made->ElementAt(0, i) = value;
            }
            // Raised once, after the loop. The vector is returned all the same, with NA where no
            // ratio could be formed.
            if (divisionByZero) SetError(kErrorDivisionByZero);
            return made;
        }
        default: break;
    }
    // A coefficient reference such as C(2): the index evaluated, the
    // estimate of that element.
    if (open != std::string::npos && text.back() == ')') {
        // The length leaves out the name and both parentheses: "C(2)" has 4 characters with the
        // opening one at 1, so 4 - 1 - 2 = 1 character is taken, the "2".
        const std::string inside = TrimSpecText(text.substr(open + 1, text.size() - open - 2));
        char* end = nullptr;
        const long index = std::strtol(inside.c_str(), &end, 10);
        // Only a plain whole number is accepted. For "C(2+1)" the conversion stops at the plus
        // sign, and the reference ends in the error below.
        if (end && *end == '\0') {
            // The reference is rebuilt from the number read, so "C( 02 )" also finds the
            // coefficient named "C(2)".
            const std::string wanted = name + "(" + std::to_string(index) + ")";
            for (int i = 0; i < k; ++i)
                if (coefficientNames[static_cast<size_t>(i)] == wanted)
                    return Scalar::ConstructValue(estimates[static_cast<size_t>(i)]);
        }
    }
    // Reached by unknown words, by indexes that are not numbers and by references to coefficients
    // that are not in this object.
    SetErrorWithChars(kErrorNotAMember, text.c_str(), GetNameChars());
    return nullptr;
}

// Writes the table from the stored estimates alone, with no new evaluation of the likelihood. The
// variable row is the cursor throughout, and the table passes to the caller.
Table* MLEobject::MakeOutputTable() {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        Invalid();
        return nullptr;
    }
    int rows = k + 20;
    // Room for each message at 50 characters a row, rounded up: 120 characters count as (120 + 49)
    // / 50 = 3 rows. Rows left over are hidden at the end.
    for (const std::string& line : messages) rows += static_cast<int>((line.size() + 49) / 50);
    auto table = std::make_unique<DenseTable>(5, rows, 110, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 180);
    table->SetColumnWidth(4, 90);
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, ("LogL: " + TitleName(*this)).c_str(), kLeft);
    // The heading follows the stored options: an option B, in either case, names BHHH, and without
    // it the method is given as Marquardt.
    bool optionB = false;
    for (const std::string& option : options)
        if (UpperAscii(option) == "B") optionB = true;
    table->SetTextCharsAndFlags(0, row++, (std::string("Method: Maximum Likelihood") + (optionB ? " (BHHH)" : " (Marquardt)")).c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, FormatDateTimeHeader(static_cast<time_t>(estimationTime)).c_str(), kLeft);
    for (const std::string& line : messages)
        if (!line.empty()) {
            // The row counter stops on the last row written.
            table->WriteWrappedText(row, vstring(line.c_str()));
            ++row;
        }
    const char* heads[4] = {"Coefficient", "Std. Error", "z-Statistic", "Prob.  "};
    WriteEstimatesHead(*table, row, heads);
    for (int i = 0; i < k; ++i) {
        const double v = covariance[static_cast<size_t>(i * k + i)];
        WriteEstimateRow(*table, row, coefficientNames[static_cast<size_t>(i)].c_str(), estimates[static_cast<size_t>(i)],
                         IsMissing(v) ? NA : std::sqrt(v));
    }
    table->SetRowStyle(row++, kRowRule);
    // The average is NA when there are no observations, which avoids a division by zero.
    const EstimatesSummaryLine stats[] = {
        {"Log likelihood", logLikelihood, -9, "    Akaike info criterion", GetAkaike()},
        {"Avg. log likelihood", nobs >= 1 ? logLikelihood / nobs : NA, -9, "    Schwarz criterion", GetSchwarz()},
        {"Number of Coefs.", static_cast<double>(k), 7, "    Hannan-Quinn criter.", GetHannanQuinn()},
    };
    WriteEstimatesSummary(*table, row, stats, std::size(stats));
    table->SetRowStyle(row++, kRowRule);
    table->HideRowsFrom(row);
    return table.release();
}

// Evaluates the likelihood and its gradient at the estimates, or at the present coefficient values
// when there are none, and then solves for the Newton direction. It therefore also works for an
// object that was never estimated.
Table* MLEobject::MakeGradientSummaryTable() {
    if (ErrorPending()) return nullptr;
    TakePageSample(*this);
    // Declared before the handler so that the handler is built with the estimates in place and is
    // destroyed before the coefficients get their own values back.
    LoglBracket bracket(*this);
    MLEobjHandler handler(*this);
    if (ErrorPending()) return nullptr;
    BorderedMatrix S;
    // One row and column more than there are coefficients. Element (0, 0) is read below as the
    // number of observations, the rest of column 0 as the gradient sums, and the block from (1, 1)
    // on as the cross products.
    S.Resize(handler.k + 1);
    S.Fill(0.0);
    handler.EvaluateObjective();
    handler.GradientCrossProduct(S);
    if (ErrorPending()) return nullptr;
    const int kk = handler.k;
    const double n = S(0, 0);
    // The Newton direction solves (G G') d = g on the curvature block.
    std::vector<double> a(static_cast<size_t>(kk * kk)), d(static_cast<size_t>(kk));
    for (int i = 0; i < kk; ++i) {
        // Column 0 is the right-hand side. The system is copied out because the elimination
        // overwrites it, while the gradient sums in S are still needed for the table.
        d[static_cast<size_t>(i)] = S(i + 1, 0);
        for (int j = 0; j < kk; ++j) a[static_cast<size_t>(i * kk + j)] = S(i + 1, j + 1);
    }
    bool singular = false;
    // Gauss-Jordan elimination with row exchanges. For the rows (4, 2) and (2, 3) with right-hand
    // side (2, 5), the first step takes 0.5 times row 0 from row 1, leaving (0, 2) and 4; the
    // second takes row 1 from row 0, leaving (4, 0) and -2. The solution is -2/4 = -0.5 and 4/2 =
    // 2.
    for (int c = 0; c < kk && !singular; ++c) {
        int pivot = c;
        for (int r = c + 1; r < kk; ++r)
            if (std::fabs(a[static_cast<size_t>(r * kk + c)]) > std::fabs(a[static_cast<size_t>(pivot * kk + c)])) pivot = r;
        // With even the largest entry of the column practically zero there is no usable pivot. The
        // whole direction is then shown as NA, while the sums and means are still reported.
        if (std::fabs(a[static_cast<size_t>(pivot * kk + c)]) < 1e-300) {
            singular = true;
            break;
        }
        for (int j = 0; j < kk; ++j) std::swap(a[static_cast<size_t>(c * kk + j)], a[static_cast<size_t>(pivot * kk + j)]);
        std::swap(d[static_cast<size_t>(c)], d[static_cast<size_t>(pivot)]);
        // Rows above the pivot are cleared as well as those below, so the matrix ends up diagonal
        // and one division per coefficient replaces back-substitution.
        for (int r = 0; r < kk; ++r) {
            if (r == c) continue;
            // Must be taken before the inner loop, which starts at column 0 and overwrites the
            // element it is computed from.
            const double f = a[static_cast<size_t>(r * kk + c)] / a[static_cast<size_t>(c * kk + c)];
            for (int j = 0; j < kk; ++j) a[static_cast<size_t>(r * kk + j)] -= f * a[static_cast<size_t>(c * kk + j)];
            d[static_cast<size_t>(r)] -= f * d[static_cast<size_t>(c)];
        }
    }
    for (int i = 0; i < kk; ++i)
        d[static_cast<size_t>(i)] = singular ? NA : d[static_cast<size_t>(i)] / a[static_cast<size_t>(i * kk + i)];
    // Counts the coefficients that have a derivative series of the user's. The count decides the
    // heading lines: none drops the line on user derivatives, and all of them drops the line on
    // numeric ones.
    int user = 0;
    for (series* s : handler.derivativeSeries)
        if (s) ++user;
    auto table = std::make_unique<DenseTable>(5, kk + 10, 110, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 150);
    table->SetColumnWidth(4, 120);
    int row = 0;
    table->WriteWrappedText(row, vstring((std::string("Gradient of objective function at ") +
                                          (estimated ? "estimated parameters" : "current parameters (invalid estimates)")).c_str()));
    ++row;
    table->SetTextCharsAndFlags(0, row++, ("LogL: " + TitleName(*this)).c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, "Method: Maximum likelihood", kLeft);
    if (user > 0)
        table->SetTextCharsAndFlags(0, row++, (std::string("Computed using user specified derivatives") +
                                               (user < kk ? " where provided" : "")).c_str(), kLeft);
    if (user < kk)
        table->SetTextCharsAndFlags(0, row++, (std::string("Uses ") + (fastDerivatives ? "fast" : "accurate") +
                                               " numeric derivatives where necessary").c_str(), kLeft);
    table->SetRowStyle(row++, kRowRule);
    const char* heads[5] = {"Coefficient", "Sum  ", "Mean  ", "Newton Dir.", "Method   "};
    for (int c = 0; c < 5; ++c) table->SetTextCharsAndFlags(c, row, heads[c], c == 0 ? kCentre : kRight);
    ++row;
    table->SetRowStyle(row++, kRowRule);
    for (int i = 0; i < kk; ++i) {
        table->SetTextCharsAndFlags(0, row, coefficientNames[static_cast<size_t>(i)].c_str(), kCentre);
        table->SetNumberSpecAndFlags(1, row, S(i + 1, 0), -9, kRight);
        // The mean is the sum over the observation count from the corner of S, or NA when that
        // count is zero.
        table->SetNumberSpecAndFlags(2, row, n > 0 ? S(i + 1, 0) / n : NA, -9, kRight);
        table->SetNumberSpecAndFlags(3, row, d[static_cast<size_t>(i)], -9, kRight);
        table->SetTextCharsAndFlags(4, row, handler.derivativeSeries[static_cast<size_t>(i)] ? "    - user -" : "    - numeric -", kRight);
        ++row;
    }
    table->SetRowStyle(row++, kRowRule);
    table->HideRowsFrom(row);
    return table.release();
}

// Sets the user's derivatives against numeric ones, coefficient by coefficient, first as sums over
// the observations and then as the largest difference at a single observation. Like the gradient
// summary, it works with or without estimates.
Table* MLEobject::MakeDerivativeCheckTable() {
    if (ErrorPending()) return nullptr;
    TakePageSample(*this);
    LoglBracket bracket(*this);
    MLEobjHandler handler(*this);
    if (ErrorPending()) return nullptr;
    const int kk = handler.k;
    const size_t n = handler.rows.size();
    std::vector<double> base, numeric;
    handler.EvaluateObjective();
    base.resize(n);
    // The likelihood values at the unshifted coefficients are copied before any numeric derivative
    // is taken, and the same copy serves all coefficients.
    for (size_t t = 0; t < n; ++t) base[t] = handler.likelihood->Value(handler.rows[t]);
    // The columns start as NA, and the last three stay so for a coefficient without a user
    // derivative, which leaves the loop after its numeric sum.
    std::vector<double> numericSum(static_cast<size_t>(kk), NA), userSum(static_cast<size_t>(kk), NA),
        absolute(static_cast<size_t>(kk), NA), relative(static_cast<size_t>(kk), NA);
    bool anyUser = false;
    for (int e = 0; e < kk; ++e) {
        handler.NumericDerivative(e, base, numeric);
        double sum = 0.0;
        for (double value : numeric)
            if (!IsMissing(value)) sum += value;
        numericSum[static_cast<size_t>(e)] = sum;
        series* given = handler.derivativeSeries[static_cast<size_t>(e)];
        if (!given) continue;
        anyUser = true;
        // The numeric derivative works at shifted coefficients, so the formulas are evaluated
        // again here, before the user's derivative series is read.
        handler.EvaluateObjective();
        double user = 0.0, largest = 0.0, largestRelative = 0.0;
        for (size_t t = 0; t < n; ++t) {
            const double u = given->Value(handler.rows[t]);
            if (!IsMissing(u)) user += u;
            const double diff = u - numeric[t];
            // The largest difference is chosen by size but kept with its sign. Observations where
            // either derivative is missing do not count.
            if (!IsMissing(u) && !IsMissing(numeric[t]) && std::fabs(diff) > std::fabs(largest)) largest = diff;
            // The relative difference also skips observations whose numeric derivative is zero. A
            // user value of 1.02 against a numeric 1.0 gives 0.02, shown as 2 percent. The two
            // maxima are sought separately and may come from different observations.
            if (!IsMissing(u) && !IsMissing(numeric[t]) && numeric[t] != 0.0 &&
                std::fabs(diff / numeric[t]) > std::fabs(largestRelative))
                largestRelative = diff / numeric[t];
        }
        userSum[static_cast<size_t>(e)] = user;
        absolute[static_cast<size_t>(e)] = largest;
        relative[static_cast<size_t>(e)] = 100.0 * largestRelative;
    }
    // A last pass after the loop, so that the assigned series do not stay as the final numeric
    // derivative left them.
    handler.EvaluateObjective();
    // The row count is exact when the note is written: 12 rows of headings, rules and note, plus
    // two blocks of one row per coefficient. A further line needs a larger number here.
    auto table = std::make_unique<DenseTable>(5, 2 * kk + 12, 110, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 140);
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, "Log-Likelihood derivative testing", kLeft);
    table->SetTextCharsAndFlags(0, row++, ("LogL: " + TitleName(*this)).c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, (std::string(handler.oneSided ? "One-sided " : "Two-sided ") +
                                           (fastDerivatives ? "fast " : "accurate ") + "numeric derivatives").c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, estimated ? "Evaluated at estimated parameters"
                                                    : "Evaluated at current parameters (invalid estimates)", kLeft);
    table->SetRowStyle(row++, kRowRule);
    const char* heads[5] = {"Coefficient", "User  ", "Rel. Step", "Min. Step", "Coef. Value"};
    for (int c = 0; c < 5; ++c) table->SetTextCharsAndFlags(c, row, heads[c], c == 0 ? kCentre : kRight);
    ++row;
    for (int e = 0; e < kk; ++e) {
        table->SetTextCharsAndFlags(0, row, coefficientNames[static_cast<size_t>(e)].c_str(), kCentre);
        table->SetTextCharsAndFlags(1, row, handler.derivativeNames[static_cast<size_t>(e)].c_str(), kRight);
        table->SetNumberSpecAndFlags(2, row, handler.relativeSteps[static_cast<size_t>(e)], -9, kRight);
        table->SetNumberSpecAndFlags(3, row, handler.minimumSteps[static_cast<size_t>(e)], -9, kRight);
        // Read through the parameter pointers while the bracket still holds, so an estimated
        // object shows its estimates and not the values the coefficients had before.
        table->SetNumberSpecAndFlags(4, row, *handler.Parameters()[static_cast<size_t>(e)], -9, kRight);
        ++row;
    }
    table->SetRowStyle(row++, kRowRule);
    // The remark on small differences is added only when there are estimates and at least one user
    // derivative to compare.
    const bool note = estimated && anyUser;
    // Two headings share this row, each over a pair of columns, so only the second one moves the
    // cursor on.
    table->SetTextCharsAndFlags(1, row, "    Sum Over Observations", kLeft);
    table->SetTextCharsAndFlags(3, row++, note ? "       Maximum Difference*" : "       Maximum Difference", kLeft);
    const char* sums[5] = {"Coefficient", "Numeric  ", "User  ", "Absolute ", "Percent "};
    for (int c = 0; c < 5; ++c) table->SetTextCharsAndFlags(c, row, sums[c], c == 0 ? kCentre : kRight);
    ++row;
    for (int e = 0; e < kk; ++e) {
        table->SetTextCharsAndFlags(0, row, coefficientNames[static_cast<size_t>(e)].c_str(), kCentre);
        table->SetNumberSpecAndFlags(1, row, numericSum[static_cast<size_t>(e)], -9, kRight);
        table->SetNumberSpecAndFlags(2, row, userSum[static_cast<size_t>(e)], -9, kRight);
        table->SetNumberSpecAndFlags(3, row, absolute[static_cast<size_t>(e)], -9, kRight);
        table->SetNumberSpecAndFlags(4, row, relative[static_cast<size_t>(e)], -9, kRight);
        ++row;
    }
    table->SetRowStyle(row++, kRowRule);
    if (note) {
        table->SetTextCharsAndFlags(0, row++, "*Note: analytic and numeric derivatives may differ slightly at estimated ", kLeft);
        table->SetTextCharsAndFlags(0, row++, "parameters due to limits on numeric precision", kLeft);
    }
    table->HideRowsFrom(row);
    return table.release();
}

// Computes the gradient of each coefficient at each observation, writes it to one series per
// coefficient on the current page, and gathers the series in a group. Names are used in the order
// of the coefficients.
void MLEobject::MakeGradients(const std::string& namesText, const OptionList& options) {
    if (ErrorPending()) return;
    if (!estimated) {
        Invalid();
        return;
    }
    const std::vector<std::string> words = SplitSpecWords(UpperAscii(namesText));
    // The names are checked before anything is evaluated or created, so a refused list leaves the
    // page as it was.
    for (const std::string& word : words)
        if (word.find('(') != std::string::npos) {
            SetErrorWithChars(kErrorNotAllowed, "Leads and lags", "in output series list");
            return;
        }
    LoglBracket bracket(*this);
    MLEobjHandler handler(*this);
    if (ErrorPending()) return;
    std::vector<double> gradients;
    if (!handler.ComputeGradients(gradients)) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const size_t n = handler.rows.size();
    auto group = std::make_unique<series_list>(30);
    for (int i = 0; i < handler.k; ++i) {
        std::string name;
        // Coefficients beyond the end of the list get free names starting with GRAD, and names
        // beyond the last coefficient are not used.
        if (static_cast<size_t>(i) < words.size()) {
            name = words[static_cast<size_t>(i)];
        } else {
            int counter = 0;
            name = page->MakeFreeName("GRAD", &counter).c_str();
        }
        series* target = dynamic_cast<series*>(page->FindObject(name.c_str(), 0, false));
        if (!target) {
            // The cast gives null both for a free name and for an object of another type. The
            // second lookup tells them apart, so that the other object is not replaced.
            if (page->FindObject(name.c_str(), 0, false)) {
                SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
                return;
            }
            auto made = std::make_unique<series>(kSeriesStored);
            target = dynamic_cast<series*>(FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false));
            if (!target || ErrorPending()) return;
        }
        // The gradients lie coefficient after coefficient: with n = 100, observation 5 of
        // coefficient 2 is at 2 * 100 + 5 = 205. Only the rows of the sample are written, so an
        // existing series keeps its other values.
        for (size_t t = 0; t < n; ++t)
            target->SetValue(handler.rows[t], gradients[static_cast<size_t>(i) * n + t]);
        target->MarkModified();
        group->AddSeries(target, 0, false, -1, true, nullptr);
    }
    std::string groupName;
    // The first option of the form N=name gives the group its name, in capitals; later ones are
    // not looked at.
    for (int i = 0; i < options.count; ++i) {
        const std::string option = UpperAscii(options.items[i].c_str());
        if (option.size() >= 2 && option[0] == 'N' && option[1] == '=') {
            groupName = option.substr(2);
            break;
        }
    }
    FinishOutputGroup(group.release(), groupName);
}

// Builds the view for a code and then settles which code is recorded for it, since one-off views
// are recorded as the output or the text. A negative code asks for the default: the output when
// there are estimates, otherwise the text.
viewObject* MLEobject::MakeView(int viewCode, int flag) {
    (void)flag;
    if (viewCode < 0) viewCode = estimated ? kLoglOutput : kLoglSpec;
    // Taken on entry, so the code recorded below follows the state the view was asked for in.
    const bool wasEstimated = estimated != 0;
    // The views that can be shown without estimates: the text, the derivative check and the
    // gradient views. Code 199 has no case of its own and shows the text.
    const bool allowed = viewCode == kLoglSpec || viewCode == kLoglCheckDeriv || viewCode == kLoglGrad ||
                         viewCode == 10 || viewCode == kLoglGradSummary || viewCode == 199;
    if (!estimated && !allowed) {
        // Said, not only left undone: the error is shown and the text is
        // the view.
        Invalid();
        ShowError();
        viewCode = kLoglSpec;
    }
    viewObject* view = nullptr;
    switch (viewCode) {
        case kLoglOutput: view = MakeOutputTable(); break;
        case kLoglCheckDeriv: view = MakeDerivativeCheckTable(); break;
        case kLoglGrad: view = MakeGradientView(true); break;
        case 10: view = MakeGradientView(false); break;
        case kLoglGradSummary: view = MakeGradientSummaryTable(); break;
        case kLoglWald: view = MakeWaldView(""); break;
        case kLoglEllipse: {
            const OptionList none;
            view = MakeEllipseView(none, "");
            break;
        }
        case 6:
        case 8: {
            // The window's model and gradient-group commands: no view of
            // their own, the window shows the output again.
            const OptionList none;
            if (viewCode == 6) MakeModel("");
            else MakeGradients("", none);
            if (ErrorPending()) break;
            view = MakeOutputTable();
            break;
        }
        // Passing false, with no bracket around it, leaves the estimates in the coefficient
        // objects for good.
        case kLoglUpdateCoef:
            // The window's menu command: no view of its own, the output
            // stays.
            PutEstimatesInCoefs(false);
            if (ErrorPending()) break;
            ShowStatusText("Coefficient vector has been updated from LogL.");
            view = MakeOutputTable();
            viewCode = kLoglOutput;
            break;
        case kLoglCovariance: {
            // The view owns its copy of the covariance.
            auto shown = std::make_unique<Matrix>(k, k);
            if (ErrorPending()) break;
            std::string names;
            for (int i = 0; i < k; ++i) {
                // One list of names separated by spaces, such as "C(1) C(2)", which labels both
                // the rows and the columns.
                names += (i ? " " : "") + UpperAscii(coefficientNames[static_cast<size_t>(i)]);
                for (int j = 0; j < k; ++j) *shown->ElementAt(j, i) = covariance[static_cast<size_t>(i * k + j)];
            }
            view = new LabeledMatrixTable(shown.release(), names, names, vstring("Coefficient Covariance Matrix"), true);
            break;
        }
        // The specification code and codes without a case both end here, and both are recorded as
        // the specification.
        default: {
            auto* made = new TextObject();
            made->SetText(Text() ? Text() : "");
            view = made;
            viewCode = kLoglSpec;
        }
    }
    // The checks, the gradient views and the gradient group are not recorded under their own codes
    // but as the output, or as the text when there were no estimates.
    if (viewCode == kLoglCheckDeriv || viewCode == kLoglGrad || viewCode == kLoglGradSummary || viewCode == 8 ||
        viewCode == 10)
        viewCode = wasEstimated ? kLoglOutput : kLoglSpec;
    // These three cannot be reached without estimates, so the output is the only view to record.
    if (viewCode == kLoglWald || viewCode == kLoglEllipse || viewCode == 6) viewCode = kLoglOutput;
    return FinishView(viewCode, view, nullptr, true);
}

// Wald tests, gradient views and coefficient ellipses are the only views here that take arguments.
int MLEobject::ViewTakesArguments(int viewCode) const {
    return viewCode == kLoglWald || viewCode == kLoglGrad || viewCode == kLoglEllipse ? 1 : 0;
}

// The code works both ways: on entry it is the procedure to run, and on return it is the view now
// shown, or -1 where there is none to show. Codes not handled here go to the procedures common to
// all objects.
viewObject* MLEobject::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    switch (*code) {
        case kLoglML: {
            const std::vector<std::string> items = OptionItems(options);
            EstimateWithOptions(&items);
            // A failed estimation sets -1, so no output is shown for it.
            if (!estimated || ErrorPending()) {
                *code = -1;
                return nullptr;
            }
            // The output, which an open window shows in place of the view
            // it had.
            *code = kLoglOutput;
            return MakeView(kLoglOutput, 0);
        }
        case kLoglAppend: {
            // Edits in the window first, so that the line joins them.
            if (!CommitEdits()) {
                SetError(kErrorSilent);
                return nullptr;
            }
            std::string all = Text() ? Text() : "";
            // Ends an unfinished last line first, so that the new text starts on a line of its
            // own: "a" with "b" appended becomes two lines and not "ab".
            if (!all.empty() && all.back() != '\n') all += "\r\n";
            all += std::string(arguments.c_str()) + "\r\n";
            SetText(all.c_str());
            // The estimates belong to the old text and are dropped once the specification has
            // changed.
            ClearEstimates();
            *code = -1;
            return nullptr;
        }
        case kLoglMakeGrads:
            MakeGradients(arguments.c_str(), options);
            *code = -1;
            return nullptr;
        case kLoglUpdateCoef:
            if (!estimated) {
                Invalid();
                return nullptr;
            }
            PutEstimatesInCoefs(false);
            if (!ErrorPending()) ShowStatusText("Coefficient vector has been updated from LogL.");
            *code = -1;
            return nullptr;
        case kLoglGrad: {
            bool graphs = false, table = false;
            for (int i = 0; i < options.count; ++i) {
                const std::string option = UpperAscii(options.items[i].c_str());
                if (option == "G") graphs = true;
                else if (option == "T") table = true;
            }
            // With both options given the graphs win, since the flag passed on is true only when G
            // is absent.
            if (graphs || table) {
                viewObject* view = MakeGradientView(!graphs);
                *code = estimated ? kLoglOutput : kLoglSpec;
                return view ? FinishView(*code, view, nullptr, true) : nullptr;
            }
            Table* summary = MakeGradientSummaryTable();
            *code = estimated ? kLoglOutput : kLoglSpec;
            return summary ? FinishView(*code, summary, nullptr, true) : nullptr;
        }
        case kLoglWald: {
            Table* table = MakeWaldView(arguments.c_str());
            *code = kLoglOutput;
            return table ? FinishView(*code, table, nullptr, true) : nullptr;
        }
        case kLoglEllipse: {
            // Tested before the view is built, so that the error is set and no view code is left
            // behind.
            if (!estimated) {
                // Said, not only left undone.
                *code = -1;
                Invalid();
                return nullptr;
            }
            *code = kLoglOutput;
            viewObject* view = MakeEllipseView(options, arguments.c_str());
            return view ? FinishView(*code, view, nullptr, true) : nullptr;
        }
        case kLoglMakeModel:
            if (!estimated) {
                Invalid();
                return nullptr;
            }
            RunMakeModelProc(*this, options);
            *code = -1;
            return nullptr;
        default: return RunCommonProc(code, options, arguments);
    }
}

// Copies the object with its text and estimates. Without a name the copy is simply handed to the
// caller; with one it is also stored under that name in capitals.
nobject* MLEobject::Copy(const vstring& nameCommand) {
    if (ErrorPending()) return nullptr;
    // Edits still open in a window are taken in first, so that the copy does not miss them. If
    // that fails, no copy is made.
    if (!CommitEdits()) {
        SetError(kErrorSilent);
        return nullptr;
    }
    auto copy = std::make_unique<MLEobject>();
    copy->CopyFrom(*this);
    // A copy that has estimates is set to open on its output.
    if (estimated)
        if (ObjectHeader* header = copy->Header()) header->lastViewCode = kLoglOutput;
    if (nameCommand.IsEmpty()) return copy.release();
    vstring name(nameCommand);
    name.MakeUpperAll();
    copy->StoreUnderName(name.c_str(), IsProgramRunning(), true, nullptr);
    if (ErrorPending()) return nullptr;
    return copy.release();
}

// Answers 1 or 0 and sets the error itself, so a caller that gets 0 has nothing more to report.
int MLEobject::CanMakeModel() const {
    if (estimated) return 1;
    SetErrorWithChars(kErrorObjectEstimatesNotValid, "Log likelihood", "");
    return 0;
}
