// The state-space object's members, views and procedures: @-members and
// coefficient references, the estimation output, the specification view,
// and the ML, APPEND and MAKEFILTER procedures.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <memory>
#include <utility>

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
#include "core/text/vstring.h"
#include "data/dates/date_calendar.h"
#include "estimation/equation/diagnostics/wald_dialog_records.h"
#include "estimation/statespace/estimates_table.h"
#include "estimation/statespace/sample_obs_dialog.h"
#include "estimation/statespace/ss_forecast.h"
#include "estimation/statespace/ss_handler.h"
#include "estimation/statespace/ss_kalman_filter.h"
#include "estimation/statespace/ss_kalman_smoother.h"
#include "estimation/statespace/ss_model_structure.h"
#include "estimation/statespace/ss_output_table.h"
#include "estimation/statespace/ss_specification.h"
#include "estimation/statespace/state_space.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/member_text.h"
#include "matrix/objects/scalar.h"
#include "numerics/special/normal_family.h"
#include "output/table/dense_table.h"
#include "output/views/labeled_matrix_table.h"
#include "output/views/vstring_matrix_table.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Shared by all the engine outputs in the table below: the code only says that the member comes
// from the filter or the smoother, and FindSSOutputMember picks the output by name.
constexpr int kMemberEngine = 232;
// Answered before the switch in GetDataMember, and the one member of the table that needs no
// estimates.
constexpr int kMemberName = 1327;

// The shared members of estimated objects, then the 37 engine outputs.
constexpr KeywordEntry kMembers[] = {
    {"@EQNCOEF", 263, 15},  {"@EQNCOEFS", 263, 15},  {"@EQREGOBS", 263, 16},     {"@MEANDEP", 263, 1},
    {"@SDDEP", 263, 3},     {"@SSR", 263, 6},        {"@AIC", 263, 212},         {"@COEF", 264, 201},
    {"@COEFCOV", 264, 202}, {"@COEFS", 264, 201},    {"@COV", 264, 202},         {"@COVARIANCE", 264, 202},
    {"@HQ", 263, 216},      {"@LOGL", 263, 214},     {"@NAME", 264, kMemberName}, {"@NCOEF", 263, 210},
    {"@NCOEFS", 263, 210},  {"@NEQN", 263, 206},     {"@NEQNS", 263, 206},       {"@REGOBS", 263, 217},
    {"@RESIDCOV", 264, 203}, {"@RESIDCOVA", 264, 203}, {"@SC", 263, 213},        {"@SCHWARZ", 263, 213},
    {"@STDERR", 264, 204},  {"@STDERRS", 264, 204},  {"@TSTAT", 264, 205},       {"@TOTALOBS", 263, 218},
    {"@TSTATS", 264, 205},
    {"@PRED_SIGNAL", 264, kMemberEngine},     {"@PRED_SIGNALCOV", 264, kMemberEngine},
    {"@PRED_SIGNALSE", 264, kMemberEngine},   {"@PRED_ERRCOV", 264, kMemberEngine},
    {"@PRED_ERRCOVINV", 264, kMemberEngine},  {"@PRED_ERR", 264, kMemberEngine},
    {"@PRED_ERRSE", 264, kMemberEngine},      {"@PRED_ERRSTD", 264, kMemberEngine},
    {"@CURR_ERR", 264, kMemberEngine},        {"@CURR_GAIN", 264, kMemberEngine},
    {"@PRED_STATEERR", 264, kMemberEngine},   {"@CURR_STATE", 264, kMemberEngine},
    {"@CURR_STATECOV", 264, kMemberEngine},   {"@CURR_STATESE", 264, kMemberEngine},
    {"@PRED_STATE", 264, kMemberEngine},      {"@PRED_STATECOV", 264, kMemberEngine},
    {"@PRED_STATESE", 264, kMemberEngine},    {"@SM_R", 264, kMemberEngine},
    {"@SM_E", 264, kMemberEngine},            {"@SM_N", 264, kMemberEngine},
    {"@SM_D", 264, kMemberEngine},            {"@SM_DERIV", 264, kMemberEngine},
    {"@SM_SIGNAL", 264, kMemberEngine},       {"@SM_SIGNALCOV", 264, kMemberEngine},
    {"@SM_SIGNALSE", 264, kMemberEngine},     {"@SM_SIGNALERR", 264, kMemberEngine},
    {"@SM_SIGNALERRCOV", 264, kMemberEngine}, {"@SM_SIGNALERRSE", 264, kMemberEngine},
    {"@SM_SIGNALERRSTD", 264, kMemberEngine}, {"@SM_STATE", 264, kMemberEngine},
    {"@SM_STATECOV", 264, kMemberEngine},     {"@SM_STATESE", 264, kMemberEngine},
    {"@SM_STATEERR", 264, kMemberEngine},     {"@SM_STATEERRCOV", 264, kMemberEngine},
    {"@SM_STATEERRSE", 264, kMemberEngine},   {"@SM_STATEERRSTD", 264, kMemberEngine},
    {"@SM_CROSSERRCOV", 264, kMemberEngine},
    kEndOfKeywords,
};

// Views (codes below 200) and procedures; token and sub-code are the code.
#define SS_WORD(word, code) {word, code, code}
// Several words may share a code (STATS, RESULTS, OUTPUT and DEFAULT all give 1), so a new synonym
// needs no change in MakeView or RunProc. The entry with the null word ends the table.
constexpr KeywordEntry kWords[] = {
    SS_WORD("SPEC", 0),          SS_WORD("TEXT", 0),         SS_WORD("STATS", 1),
    SS_WORD("RESULTS", 1),       SS_WORD("OUTPUT", 1),       SS_WORD("STRUCTURE", 2),
    SS_WORD("COEFCOV", 6),       SS_WORD("WALD", 7),         SS_WORD("GRAD", 8),
    SS_WORD("GRADS", 8),         SS_WORD("RESIDS", 10),      SS_WORD("RESIDCOR", 11),
    SS_WORD("RESIDCOV", 12),     SS_WORD("ENDOG", 13),       SS_WORD("SIGNALGRAPH", 15),
    SS_WORD("SIGNALGRAPHS", 15), SS_WORD("STATEFINAL", 16),  SS_WORD("STATEINIT", 17),
    SS_WORD("STATEGRAPH", 18),   SS_WORD("STATEGRAPHS", 18), SS_WORD("UPDATECOEF", 33),
    SS_WORD("UPDATECOEFS", 33),  SS_WORD("ELLIPSE", 39),     SS_WORD("CELLIPSE", 39),
    SS_WORD("ML", 201),          SS_WORD("MLE", 201),        SS_WORD("MAKESIGNAL", 202),
    SS_WORD("MAKESIGNALS", 202), SS_WORD("MAKESTATE", 203),  SS_WORD("MAKESTATES", 203),
    SS_WORD("MAKERESIDS", 204),  SS_WORD("MAKERESID", 204),  SS_WORD("MAKEENDOG", 205),
    SS_WORD("MAKEFILTER", 206),  SS_WORD("APPEND", 207),     SS_WORD("ADD", 207),
    SS_WORD("FORECAST", 208),    SS_WORD("FORC", 208),       SS_WORD("MAKEGRADS", 209),
    SS_WORD("MAKEGRAD", 209),    SS_WORD("MAKEMODEL", 210),  SS_WORD("DEFAULT", 1),
    {nullptr, -1, -1},
};
#undef SS_WORD

// The name and the text inside a final pair of parentheses.
std::string SplitArgument(const std::string& text, std::string* argument) {
    argument->clear();
    // @SSR(2) gives the name @SSR and the argument 2. Text that does not end in a closing
    // parenthesis comes back whole, with an empty argument.
    if (text.empty() || text.back() != ')') return text;
    // The first opening parenthesis is paired with the last character, so for A(B(1)) the argument
    // is B(1).
    const size_t open = text.find('(');
    if (open == std::string::npos) return text;
    *argument = TrimSpecText(text.substr(open + 1, text.size() - open - 2));
    return text.substr(0, open);
}

// True when the whole text is a number: 12 passes, 12A fails because strtol stops at the A, and
// empty text fails at once. strtol writes value even when the answer is then false, so it must not
// be used without the test.
bool IsInteger(const std::string& text, long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0';
}

// Makes a new object that the caller owns. Matrix takes the column first, both in its constructor
// and in ElementAt, while SSMatrix takes the row first, so the indices change places here without
// the matrix being transposed.
Matrix* MatrixOf(const SSMatrix& source) {
    auto* made = new Matrix(source.columns, source.rows);
    for (int i = 0; i < source.rows; ++i)
        for (int j = 0; j < source.columns; ++j) *made->ElementAt(j, i) = source(i, j);
    return made;
}

// Copies the diagonal and the cells below it only, so the source has to be symmetric for nothing
// to be lost. The caller owns the result.
TriangularMatrix* SymmetricOf(const SSMatrix& source) {
    auto* made = new TriangularMatrix(source.rows);
    for (int i = 0; i < source.rows; ++i)
        for (int j = 0; j <= i; ++j) *made->At(i, j) = source(i, j);
    return made;
}

}  // namespace

const KeywordEntry* StateSpace::GetMemberTable() const { return kMembers; }

const ObjectClassInfo* StateSpace::GetClassInfo() const { return KindClassInfo(kClassStateSpace, kWords); }

// Answers only names that the table or the engine's list knows; others give null with no error
// set. A coefficient reference such as C(2) is looked up here as C, which is not in the table,
// whereas EvaluateMember goes straight to GetDataMember, where such references are resolved.
object* StateSpace::EvaluateMemberObject(const vstring& memberName) {
    if (ErrorPending()) return nullptr;
    std::string argument;
    const std::string name = SplitArgument(UpperAscii(memberName.c_str()), &argument);
    int code = -1;
    bool smoother = false;
    if (LookupKeyword(kMembers, name.c_str(), &code) == -1 && !FindSSOutputMember(name.c_str(), &smoother)) return nullptr;
    return GetDataMember(memberName.c_str());
}

// Turns the object that GetDataMember makes into text. The unique_ptr passes its ownership on, and
// is null when that call failed.
vstring& StateSpace::EvaluateMember(const vstring& memberName) {
    return MemberValueText(std::unique_ptr<object>(GetDataMember(memberName.c_str())), memberName, GetNameText());
}

// The name without its argument gives a code, and the code picks a stored result or sends the name
// to EvaluateEngineMember. The result is a new object that the caller owns; the refusals below
// return null and leave an error pending.
object* StateSpace::GetDataMember(const std::string& typed) {
    if (ErrorPending()) return nullptr;
    const std::string text = UpperAscii(typed);
    std::string argument;
    const std::string name = SplitArgument(text, &argument);
    long number = 0;
    // Typed indices start at 1 and stored ones at 0, so @SSR(2) reads row 1. A missing or
    // non-numeric argument gives -1, which the range check below refuses for the members that need
    // an index.
    const int index = IsInteger(argument, &number) ? static_cast<int>(number) - 1 : -1;
    int code = -1;
    bool smoother = false;
    const SSOutputInfo* output = nullptr;
    if (LookupKeyword(kMembers, name.c_str(), &code) == -1) {
        code = -1;
        // A name that is missing from the table but known to the engine's own list is still
        // treated as an engine output.
        output = FindSSOutputMember(name.c_str(), &smoother);
        if (output) code = kMemberEngine;
    } else if (code == kMemberEngine) {
        output = FindSSOutputMember(name.c_str(), &smoother);
    }
    auto invalid = [&]() -> object* {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return nullptr;
    };
    if (code < 0) {
        // A coefficient reference such as C(2).
        if (!estimated || !coefficients.Present()) return invalid();
        // The whole text is compared, parentheses included, and not the split name, so C(2) is
        // looked for as C(2). The row test keeps a list of names longer than the estimates from
        // reading past them.
        for (size_t i = 0; i < coefficientNames.size(); ++i)
            if (UpperAscii(coefficientNames[i]) == text && static_cast<int>(i) < coefficients.rows)
                return Scalar::ConstructValue(coefficients(static_cast<int>(i), 0));
        SetErrorWithChars(kErrorNotAMember, text.c_str(), GetNameChars());
        return nullptr;
    }
    if (code == kMemberName) return new vstring(GetNameChars());
    if (code == 215) return Scalar::ConstructValue(estimated ? 1 : 0);
    // These members describe the whole estimation, so @AIC(1) is an error and not quietly the same
    // as @AIC. The per-equation statistics and the matrix members have codes below 206 and pass
    // this test.
    if (code >= 206 && code <= 218 && !argument.empty()) {
        SetErrorWithChars(kErrorTakesNoIndex, text.c_str(), "");
        return nullptr;
    }
    switch (code) {
        // The codes double as column numbers of statistics, which has one row per equation:
        // @SDDEP(1) reads statistics(0, 3). Without an index the row would be -1, and the call
        // ends in the equation number error.
        case 1: case 3: case 6: case 15: case 16:
            if (!estimated || !statistics.Present()) return invalid();
            if (index < 0 || index >= n) {
                SetErrorWithChars(kErrorEquationNumber, "", ("in " + text).c_str());
                return nullptr;
            }
            return Scalar::ConstructValue(statistics(index, code));
        case 201:
            if (!estimated || !coefficients.Present()) return invalid();
            return MatrixOf(coefficients);
        case 202:
            if (!estimated || !coefficientCovariance.Present()) return invalid();
            return SymmetricOf(coefficientCovariance);
        case 203:
            if (!estimated || !residualCovariance.Present()) return invalid();
            return SymmetricOf(residualCovariance);
        case 204: case 205: {
            if (!estimated || !coefficientCovariance.Present() || (code == 205 && !coefficients.Present())) return invalid();
            SSMatrix values;
            // Each row starts as NA, so a ratio that cannot be formed below stays NA without being
            // written.
            values.Reset(k, 1, NA);
            bool divisionByZero = false;
            for (int i = 0; i < k; ++i) {
                const double variance = coefficientCovariance(i, i);
                // A negative variance has no square root and gives NA, as a missing one does.
                const double se = IsMissing(variance) || variance < 0 ? NA : std::sqrt(variance);
                if (code == 204) values(i, 0) = se;
                else if (!IsMissing(se) && se > 0) values(i, 0) = coefficients(i, 0) / se;
                else divisionByZero = true;
            }
            Matrix* made = MatrixOf(values);
            // Raised once after the loop, so the ratios that exist are all filled in, and the
            // vector is returned with the error pending. A coefficient of 0.6 with a standard
            // error of 0.2 gives 3; one with a standard error of 0 stays NA and causes this error.
            if (divisionByZero) SetError(kErrorDivisionByZero);
            return made;
        }
        case 206: case 210: case 212: case 213: case 214: case 216: case 217: case 218: {
            if (!estimated || !statistics.Present()) return invalid();
            double value = NA;
            if (code == 206) value = nevar + nename + n + m;
            else if (code == 210) value = k;
            else if (code == 212) value = GetAkaike();
            else if (code == 213) value = GetSchwarz();
            else if (code == 216) value = GetHannanQuinn();
            else if (code == 214) value = logLikelihood;
            else if (code == 217) value = nused;
            else {
                value = 0;
                // Column 16 is what @EQREGOBS reads for one equation, so two equations with 100
                // and 98 observations give 198 here, while @REGOBS gives nused.
                for (int i = 0; i < n; ++i) value += statistics(i, 16);
            }
            return Scalar::ConstructValue(value);
        }
        case kMemberEngine: return EvaluateEngineMember(name);
        default: SetError(kErrorInternal); return nullptr;
    }
}

// kWords is local to this source; this pointer lets other sources read the same table, and it
// stays valid because the table is static.
const KeywordEntry* StateSpaceViewWords() { return kWords; }

// Runs the filter or the smoother at the estimates and returns one output for all observations.
// The method keeps no result, so reading two members builds two handlers and does the work twice.
object* StateSpace::EvaluateEngineMember(const std::string& name) {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return nullptr;
    }
    bool smoother = false;
    const SSOutputInfo* output = FindSSOutputMember(name.c_str(), &smoother);
    if (!output) {
        SetError(kErrorInternal);
        return nullptr;
    }
    // The smoother never computes this quantity: its block would be read
    // unfilled (and it is sized for the joint disturbance, not per signal).
    if (smoother && output->bit == kSmoothDeriv) {
        SetErrorWithChars(kErrorNotAvailableYet, "@SM_DERIV", "");
        return nullptr;
    }
    SSHandler handler(*this, false);
    if (ErrorPending()) return nullptr;
    std::vector<double> values;
    {
        // The inner braces end the bracket before the error test and the copying, while handler,
        // declared outside them, is still there to give its sizes. The initial conditions go in
        // first because the recursions start from them.
        SSEstimatesInCoefficients bracket(*this, handler);
        handler.ApplyInitialConditions();
        if (smoother) handler.smoother->GetOutputMatrix(output->bit, values);
        else handler.filter->GetOutputMatrix(output->bit, values);
    }
    if (ErrorPending()) return nullptr;
    const int T = handler.observations;
    const int size = SSOutputStride(output->shape, handler.n, handler.m);
    // The copy loops below read T times size values without further tests, so a shorter block is
    // refused here. The product is formed in size_t so that it cannot overflow an int.
    if (values.size() < static_cast<size_t>(T) * static_cast<size_t>(size)) {
        SetError(kErrorInternal);
        return nullptr;
    }
    // Observation t is element t of a vector, or column t.
    if (size == 1) {
        auto* made = new Vector(T, 0, 1);
        for (int t = 0; t < T; ++t) *made->ElementAt(0, t) = values[static_cast<size_t>(t)];
        return made;
    }
    auto* made = new Matrix(T, size);
    // values holds one observation after another: with size 3, element 1 of observation 2 is
    // values[7], and it goes to column 2, row 1.
    for (int t = 0; t < T; ++t)
        for (int j = 0; j < size; ++j) *made->ElementAt(t, j) = values[static_cast<size_t>(t) * size + j];
    return made;
}

// Sums each coefficient's score over the observations and shows the sum, the mean and the Newton
// step. An object that is not estimated is accepted too; the title then speaks of current
// parameters, and the last column is NA.
Table* StateSpace::MakeGradientSummaryTable() {
    if (ErrorPending()) return nullptr;
    SSHandler handler(*this, false);
    if (ErrorPending()) return nullptr;
    const int kk = handler.k;
    if (kk == 0) {
        if (estimated) SetErrorWithChars(kErrorNoCoefficients, "", "in state space");
        else SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", ". Please initialize sspace.");
        return nullptr;
    }
    std::vector<double> scores;
    {
        SSEstimatesInCoefficients bracket(*this, handler);
        handler.ApplyInitialConditions();
        handler.GradientsByObservation(scores, true);
    }
    if (ErrorPending()) return nullptr;
    const int T = handler.observations;
    std::vector<double> sums(static_cast<size_t>(kk), 0.0);
    // scores is laid out by observation with kk values for each, so with kk = 2 the second
    // coefficient at t = 3 is scores[7].
    for (int t = 0; t < T; ++t)
        for (int i = 0; i < kk; ++i) sums[static_cast<size_t>(i)] += scores[static_cast<size_t>(t) * kk + i];
    // Eight rows are used besides the coefficients when the title fits on one row. The two spare
    // ones leave room for a wrapped title, and HideRowsFrom hides what is left over.
    auto table = std::make_unique<DenseTable>(4, kk + 10, 110, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 150);
    constexpr unsigned kLeft = 0, kRight = 2, kCentre = 4;
    int row = 0;
    table->WriteWrappedText(row, vstring((std::string("Gradients of the objective function at ") +
                                          (estimated ? "estimated parameters" : "current parameters (invalid estimates)"))
                                             .c_str()));
    ++row;
    const std::string name = UpperAscii(GetNameChars());
    table->SetTextCharsAndFlags(0, row++, ("Sspace: " + (name.empty() ? std::string("Untitled") : name)).c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, "Method: Maximum likelihood", kLeft);
    table->SetTextCharsAndFlags(0, row++,
                                (std::string("Computed using ") + (fastDerivatives ? "fast" : "accurate") +
                                 " numeric derivatives").c_str(), kLeft);
    table->SetRowStyle(row++, kRowRule);
    table->SetTextCharsAndFlags(0, row, "Coefficient", kCentre);
    table->SetTextCharsAndFlags(1, row, "Sum  ", kRight);
    table->SetTextCharsAndFlags(2, row, "Mean  ", kRight);
    table->SetTextCharsAndFlags(3, row++, "Newton Dir.", kRight);
    table->SetRowStyle(row++, kRowRule);
    // The stored covariance is used only if its size agrees with the handler's coefficients, since
    // the product below indexes it up to kk.
    const bool covariance = estimated && coefficientCovariance.Present() && coefficientCovariance.rows == kk;
    for (int i = 0; i < kk; ++i) {
        double direction = covariance ? 0.0 : NA;
        // This is row i of the covariance times the gradient sums. The covariance stands for the
        // inverse of the negative Hessian, which makes the product a Newton step: a row (0.5, 0.1)
        // with sums (2, -4) gives 1 - 0.4 = 0.6.
        for (int j = 0; j < kk && covariance; ++j) direction += coefficientCovariance(i, j) * sums[static_cast<size_t>(j)];
        // A list of names shorter than kk leaves the label blank instead of being read past its
        // end.
        const std::string label = i < static_cast<int>(coefficientNames.size()) ? coefficientNames[static_cast<size_t>(i)] : "";
        table->SetTextCharsAndFlags(0, row, UpperAscii(label).c_str(), kCentre);
        table->SetNumberSpecAndFlags(1, row, sums[static_cast<size_t>(i)], -9, kRight);
        // With no observations the mean is NA, not the result of a division by zero.
        table->SetNumberSpecAndFlags(2, row, T > 0 ? sums[static_cast<size_t>(i)] / T : NA, -9, kRight);
        table->SetNumberSpecAndFlags(3, row++, direction, -9, kRight);
    }
    table->SetRowStyle(row++, kRowRule);
    table->HideRowsFrom(row);
    return table.release();
}

// Builds the table from stored results alone. No handler is made and no filter is run, so the
// figures are those the object already holds.
Table* StateSpace::MakeOutputTable() {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return nullptr;
    }
    // Room for every block and for information lines wrapped over several
    // rows; the rows left over are hidden.
    const int rows = k + 7 * (m + n + nename + nevar) + 40 + 2 * static_cast<int>(messages.size());
    auto table = std::make_unique<DenseTable>(5, rows, 110, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 180);
    table->SetColumnWidth(4, 90);
    constexpr unsigned kLeft = 0;
    int row = 0;
    const std::string name = UpperAscii(GetNameChars());
    table->SetTextCharsAndFlags(0, row++, ("Sspace: " + (name.empty() ? std::string("Untitled") : name)).c_str(), kLeft);
    bool first = true;
    // Empty messages take no row and do not count as the first, so the date follows the first line
    // that is really written.
    for (const std::string& message : messages) {
        if (message.empty()) continue;
        table->WriteWrappedText(row, vstring(message.c_str()));
        ++row;
        // The estimation's date and time follow the method line.
        if (first)
            table->SetTextCharsAndFlags(0, row++, FormatDateTimeHeader(static_cast<time_t>(estimationTime)).c_str(), kLeft);
        first = false;
    }
    // Estimates with their standard errors: a negative variance counts as
    // 0 (no z-statistic), an NA one gives NA.
    auto block = [&](const char* heads[4], const std::vector<std::string>& names, const SSMatrix& values,
                     const SSMatrix& variances) {
        WriteEstimatesHead(*table, row, heads);
        for (int i = 0; i < values.rows; ++i) {
            // The variance of estimate i is diagonal cell i of the covariance matrix. When the
            // matrix is absent or too small the error is NA and the estimate is still shown; a
            // variance of 0.04 gives an error of 0.2.
            const double v = variances.Present() && i < variances.rows ? variances(i, i) : NA;
            const std::string label = i < static_cast<int>(names.size()) ? UpperAscii(names[static_cast<size_t>(i)]) : "";
            WriteEstimateRow(*table, row, label.c_str(), values(i, 0), IsMissing(v) ? NA : v < 0 ? 0.0 : std::sqrt(v));
        }
    };
    // A specification without coefficients gets no coefficient block; the final state block below
    // is written in either case.
    if (k > 0) {
        const char* heads[4] = {"Coefficient", "Std. Error", "z-Statistic", "Prob.  "};
        block(heads, coefficientNames, coefficients, coefficientCovariance);
    }
    const char* stateHeads[4] = {"Final State", "Root MSE", "z-Statistic", "Prob.  "};
    block(stateHeads, stateNames, finalState, finalStateVariance);
    table->SetRowStyle(row++, kRowRule);
    const EstimatesSummaryLine summary[] = {
        {"Log likelihood", logLikelihood, -9, "     Akaike info criterion", GetAkaike()},
        {"Parameters", static_cast<double>(k), 7, "     Schwarz criterion", GetSchwarz()},
        {"Diffuse priors", static_cast<double>(ndiffuse), 7, "     Hannan-Quinn criter.", GetHannanQuinn()},
    };
    WriteEstimatesSummary(*table, row, summary, std::size(summary));
    table->SetRowStyle(row++, kRowRule);
    table->HideRowsFrom(row);
    return table.release();
}

namespace {

// Order and number are kept, so name i still belongs to row or column i of the table it labels.
std::vector<std::string> UpperNames(const std::vector<std::string>& names) {
    std::vector<std::string> upper;
    for (const std::string& name : names) upper.push_back(UpperAscii(name));
    return upper;
}

// The labels go to the table as one string parted by blanks: SV1 and SV2 become "SV1 SV2", with no
// blank in front, and an empty list gives empty text.
std::string JoinedLabels(const std::vector<std::string>& labels) {
    std::string joined;
    for (const std::string& label : labels) joined += (joined.empty() ? "" : " ") + label;
    return joined;
}

// A matrix view with its row and column labels under a title (no row
// labels: one unlabelled row). The view owns a matrix object of its own,
// so it stays valid whatever happens to the object's results later.
Table* LabeledSSTable(const char* title, const std::vector<std::string>& rowLabels,
                      const std::vector<std::string>& columnLabels, const SSMatrix& values) {
    if (ErrorPending()) return nullptr;
    // Columns come first and rows second, the same change of index order as in MatrixOf. The
    // unique_ptr holds the matrix until the table takes it over.
    auto shown = std::make_unique<Matrix>(values.columns, values.rows);
    if (ErrorPending()) return nullptr;
    for (int i = 0; i < values.rows; ++i)
        for (int j = 0; j < values.columns; ++j) *shown->ElementAt(j, i) = values(i, j);
    return new LabeledMatrixTable(shown.release(), JoinedLabels(rowLabels), JoinedLabels(columnLabels), vstring(title),
                                  true);
}

}  // namespace

// Takes the standardized prediction errors from a new filter pass at the estimates and forms their
// covariances, which are scaled to correlations on request. The same names label rows and columns,
// one per signal.
Table* StateSpace::MakeResidualMomentTable(bool correlation) {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return nullptr;
    }
    SSHandler handler(*this, false);
    if (ErrorPending()) return nullptr;
    std::vector<double> residuals;
    {
        SSEstimatesInCoefficients bracket(*this, handler);
        handler.ApplyInitialConditions();
        handler.filter->GetOutputMatrix(kFilterPredErrStd, residuals);
    }
    if (ErrorPending()) return nullptr;
    const int T = handler.observations, nn = handler.n;
    // Moments over the observations where every standardized residual
    // exists, divided by their number.
    std::vector<double> mean(static_cast<size_t>(nn), 0.0);
    int used = 0;
    // One missing signal drops the observation for every pair, so all cells rest on the same
    // observations. If signal 2 is NA at t = 5, then t = 5 is also left out of the variance of
    // signal 1.
    auto complete = [&](int t) {
        for (int i = 0; i < nn; ++i)
            if (IsMissing(residuals[static_cast<size_t>(t) * nn + i])) return false;
        return true;
    };
    for (int t = 0; t < T; ++t)
        if (complete(t)) {
            ++used;
            for (int i = 0; i < nn; ++i) mean[static_cast<size_t>(i)] += residuals[static_cast<size_t>(t) * nn + i];
        }
    SSMatrix moments;
    moments.Reset(nn, nn, NA);
    // With no complete observation the matrix keeps its NA values and nothing is divided by zero.
    if (used > 0) {
        for (double& value : mean) value /= used;
        for (int i = 0; i < nn; ++i)
            for (int j = 0; j < nn; ++j) {
                double sum = 0.0;
                for (int t = 0; t < T; ++t)
                    if (complete(t))
                        sum += (residuals[static_cast<size_t>(t) * nn + i] - mean[static_cast<size_t>(i)]) *
                               (residuals[static_cast<size_t>(t) * nn + j] - mean[static_cast<size_t>(j)]);
                // The divisor is the number of complete observations, with no correction for
                // degrees of freedom: deviations of -1, 0 and 1 give a variance of 2/3.
                moments(i, j) = sum / used;
            }
        if (correlation) {
            // The copy is needed because moments is overwritten cell by cell: its first diagonal
            // cell turns into 1 at once, and later cells would be scaled by that instead of the
            // variance. A covariance of 3 with variances 4 and 9 gives 3/6 = 0.5.
            SSMatrix covariance = moments;
            for (int i = 0; i < nn; ++i)
                for (int j = 0; j < nn; ++j)
                    moments(i, j) = covariance(i, j) / std::sqrt(covariance(i, i) * covariance(j, j));
        }
    }
    const std::vector<std::string> names = UpperNames(signalNames);
    return LabeledSSTable(correlation ? "Residual Correlation Matrix" : "Residual Covariance Matrix", names, names, moments);
}

// An estimated object shows what it has stored. Initial states can also be shown before
// estimation, because a handler can work them out from the specification; final states need
// estimates, hence the error.
Table* StateSpace::MakeStateTable(bool vector, bool initial) {
    if (ErrorPending()) return nullptr;
    SSMatrix values;
    if (estimated) {
        values = initial ? (vector ? initialState : initialStateVariance) : (vector ? finalState : finalStateVariance);
    } else if (!initial) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return nullptr;
    } else {
        // Not estimated: the priors of the specification, or the defaults.
        SSHandler handler(*this, false);
        if (ErrorPending()) return nullptr;
        handler.ApplyInitialConditions();
        if (ErrorPending()) return nullptr;
        // These are references into the handler's filter, so they hold only while handler lives;
        // the values are copied out before this block ends.
        const std::vector<double>& mean = handler.filter->InitialMean();
        const std::vector<double>& variance = handler.filter->InitialVariance();
        const int mm = handler.m;
        if (vector) {
            values.Reset(mm, 1, NA);
            for (int i = 0; i < mm; ++i) values(i, 0) = mean[static_cast<size_t>(i)];
        } else {
            values.Reset(mm, mm, NA);
            // The variance is a flat array stored row by row: with mm = 2, cell (1, 0) is
            // variance[2].
            for (int i = 0; i < mm; ++i)
                for (int j = 0; j < mm; ++j) values(i, j) = variance[static_cast<size_t>(i * mm + j)];
        }
    }
    const std::vector<std::string> names = UpperNames(stateNames);
    const std::string title = std::string(initial ? "Initial State " : "Final State ") + (vector ? "Vector" : "Covariance Matrix");
    if (vector) {
        // One row of the states.
        SSMatrix row;
        // The vector is held as one column; it is turned into one row so that the state names can
        // head the columns.
        row.Reset(1, values.rows, NA);
        for (int i = 0; i < values.rows; ++i) row(0, i) = values(i, 0);
        return LabeledSSTable(title.c_str(), {}, names, row);
    }
    return LabeledSSTable(title.c_str(), names, names, values);
}

// Both forms walk the same grid through cellOf: the description prints each cell's formula, the
// other form its number at one observation. observationText matters only for the numbers of a
// time-varying system.
Table* StateSpace::MakeStructureView(bool coefficientsView, bool description, const std::string& observationText) {
    if (ErrorPending()) return nullptr;
    SSHandler handler(*this, false);
    if (ErrorPending()) return nullptr;
    SSEstimatesInCoefficients bracket(*this, handler);
    SSModelStructure& model = *handler.model;
    const int mm = handler.m, nn = handler.n;
    std::string title = std::string(coefficientsView ? "Structural Coefficient " : "Structural Covariance ") +
                        (description ? "Description" : "Values ");
    // With 2 states and 1 signal the coefficient grid has a constant row and 2 state rows, against
    // 2 state columns and 1 signal column. The covariance grid is also 3 by 3, with states before
    // signals both ways.
    const int rows = coefficientsView ? mm + 1 : mm + nn, columns = mm + nn;
    // Cell (row, column) of the grid: its symbolic matrix and cell, or null
    // for a structural zero.
    auto cellOf = [&](int row, int column, int* cell) -> SymbolicMatrix* {
        // In the coefficient grid a column is the equation of a state or a signal, and a row is a
        // term in it. Row 0 is the constant, so the first state is grid row 1 but index 0 in its
        // matrix.
        if (coefficientsView) {
            const bool state = column < mm;
            const int j = state ? column : column - mm;
            if (row == 0) {
                SymbolicMatrix* vector = state ? model.d.get() : model.c.get();
                *cell = vector->CellIndex(j, 0);
                return vector;
            }
            SymbolicMatrix* matrix = state ? model.T.get() : model.Z.get();
            *cell = matrix->CellIndex(row - 1, j);
            return matrix;
        }
        const bool rowState = row < mm, columnState = column < mm;
        if (rowState && columnState) {
            *cell = model.Q->CellIndex(column, row);
            return model.Q.get();
        }
        if (!rowState && !columnState) {
            *cell = model.H->CellIndex(column - mm, row - mm);
            return model.H.get();
        }
        // The two mixed blocks read the same cells of G with the roles exchanged, which keeps the
        // grid symmetric: with mm = 2, cells (0, 2) and (2, 0) both lead to state 0 and signal 0.
        const int signal = rowState ? column - mm : row - mm, state = rowState ? row : column;
        *cell = model.G->CellIndex(state, signal);
        return model.G.get();
    };
    // The labels must follow the order cellOf uses, or they would name the wrong cells: the
    // constant before the states in the rows, and the states before the signals in the columns.
    // The (1) on a state column marks the state one period ahead.
    std::vector<std::string> rowLabels, columnLabels;
    if (coefficientsView) {
        rowLabels.push_back("CONST");
        for (const std::string& name : stateNames) rowLabels.push_back(UpperAscii(name));
        for (const std::string& name : stateNames) columnLabels.push_back(UpperAscii(name) + "(1)");
        for (const std::string& name : signalNames) columnLabels.push_back(UpperAscii(name));
    } else {
        for (const std::string& name : stateNames) rowLabels.push_back(UpperAscii(name));
        for (const std::string& name : signalNames) rowLabels.push_back(UpperAscii(name));
        columnLabels = rowLabels;
    }
    if (description) {
        // Only the formula texts are wanted here, so an error in computing numbers at the first
        // observation is cleared and does not stop the description.
        model.EvaluateAt(0);
        ClearError();
        std::vector<std::string> texts(static_cast<size_t>(rows) * static_cast<size_t>(columns));
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                int cell = 0;
                SymbolicMatrix* matrix = cellOf(i, j, &cell);
                texts[static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)] =
                    matrix->GetCellText(cell).c_str();
            }
        auto table = std::make_unique<VStringMatrixTable>(rows, columns, std::move(texts), JoinedLabels(rowLabels),
                                                          JoinedLabels(columnLabels), vstring(title.c_str()));
        // Formulas can be long: each column as wide as its longest text, to
        // 35 characters.
        table->AutoFitColumnWidths(350);
        return table.release();
    }
    // The coefficient grid shows intercepts and coefficients together, so it counts as constant
    // only when both are.
    const bool constant = coefficientsView ? model.IsInterceptConstant() && model.IsCoefficientConstant()
                                           : model.IsVarianceConstant();
    // A constant system has the same values at every observation, so this first one is used
    // without asking.
    int at = handler.first;
    if (!constant) {
        // A time-varying system is shown at one observation: the one typed,
        // or (interactively) the one asked for, else the first estimated.
        if (!TrimSpecText(observationText).empty()) {
            at = ParseSampleObservation(observationText);
            if (at < 0) return nullptr;
        } else if (!IsProgramRunning() && CanAskObservation()) {
            at = AskSampleObservation(handler.first);
            // A negative answer ends the view without a table, just as a negative result for a
            // typed observation does.
            if (at < 0) return nullptr;
        }
        // A date is quoted, as it would be typed; an undated page's number
        // stands alone.
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        const bool dated = page && page->GetFrequency() != kFrequencyUndated;
        const std::string label = PageObservationLabel(at);
        title += "(t = " + (dated ? "\"" + label + "\"" : label) + ")";
    }
    // The model counts observations from the start of the handler's range: with first = 10,
    // observation 14 is step 4. A constant system still has at equal to first and is evaluated at
    // step 0.
    model.EvaluateAt(at - handler.first);
    // Unlike in the description, an error matters here, since the numbers themselves are shown.
    if (ErrorPending()) return nullptr;
    SSMatrix values;
    values.Reset(rows, columns, NA);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            int cell = 0;
            SymbolicMatrix* matrix = cellOf(i, j, &cell);
            values(i, j) = matrix->Value(cell);
        }
    return LabeledSSTable(title.c_str(), rowLabels, columnLabels, values);
}

// viewCode picks what is made, while recorded is the code handed to FinishView; they differ where
// the view should be remembered as the plain output or specification. A case that fails leaves
// view null, and FinishView is then not reached.
viewObject* StateSpace::MakeView(int viewCode, int flag) {
    (void)flag;
    // A negative code asks for the default view: the output when there are estimates, otherwise
    // the specification.
    if (viewCode < 0) viewCode = estimated ? kSSViewOutput : kSSViewSpecification;
    viewObject* view = nullptr;
    int recorded = viewCode;
    switch (viewCode) {
        case kSSViewOutput: view = MakeOutputTable(); break;
        case 2: case 3: case 4: case 5:
            // The four codes are two grids in two forms: 2 and 3 describe the coefficients and the
            // covariances, 4 and 5 give their values. The empty text leaves the observation to the
            // dialog or to the first one estimated.
            view = MakeStructureView(viewCode == 2 || viewCode == 4, viewCode <= 3, "");
            recorded = estimated ? kSSViewOutput : kSSViewSpecification;
            break;
        case kSSViewCoefCov:
            // This is tested before the estimates, so an object without coefficients gets the
            // message that fits it.
            if (k == 0) {
                SetErrorWithChars(kErrorNoCoefficients, "", "in state space");
                break;
            }
            if (!estimated) {
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
                break;
            }
            view = LabeledSSTable("Coefficient Covariance Matrix", UpperNames(coefficientNames),
                                  UpperNames(coefficientNames), coefficientCovariance);
            break;
        case kSSViewResidCorrelation:
        case kSSViewResidCovariance: view = MakeResidualMomentTable(viewCode == kSSViewResidCorrelation); break;
        case kSSViewGradientSummary:
            view = MakeGradientSummaryTable();
            recorded = estimated ? kSSViewOutput : kSSViewSpecification;
            break;
        case kSSViewInitialVector:
        case kSSViewInitialCovariance:
        case kSSViewFinalVector:
        case kSSViewFinalCovariance:
            // The second argument compares codes, so it relies on both final codes being numbered
            // above kSSViewInitialCovariance.
            view = MakeStateTable(viewCode == kSSViewInitialVector || viewCode == kSSViewFinalVector,
                                  viewCode <= kSSViewInitialCovariance);
            break;
        case 35:
            // FORECAST through its dialog; no view of its own.
            ForecastStateSpaceWithDialog(*this);
            if (!ErrorPending()) {
                auto* made = new TextObject();
                made->SetText(text.c_str());
                view = made;
                recorded = estimated ? kSSViewOutput : kSSViewSpecification;
            }
            break;
        case kSSViewAutoSpecify: {
            // This must come before the text is read, so that the view shows the text as
            // AutoSpecify leaves it.
            AutoSpecify();
            auto* made = new TextObject();
            made->SetText(text.c_str());
            view = made;
            recorded = kSSViewSpecification;
            break;
        }
        case kSSViewWald: {
            // Without restrictions the test's dialog would ask for them.
            view = MakeWaldView("");
            recorded = kSSViewOutput;
            break;
        }
        case kSSViewGradients:
        case 9:
            view = MakeGradientView(viewCode == kSSViewGradients);
            recorded = estimated ? kSSViewOutput : kSSViewSpecification;
            break;
        case kSSViewResidualGraphs: view = MakeResidualGraphView(); break;
        case kSSViewEndog:
        case 14: view = MakeSignalView(viewCode == 14); break;
        case kSSViewSignalGraph:
        case 24:
            view = MakeSelectedGraph(viewCode == 24, nullptr);
            recorded = kSSViewOutput;
            break;
        case kSSViewEllipse: {
            const OptionList none;
            view = MakeEllipseView(none, "");
            recorded = kSSViewOutput;
            break;
        }
        case 30: case 31: case 32: case kSSViewUpdateCoefs: case 36: case 37: case 38: {
            // Procedures of the window's menu: they make no view of their
            // own; the window shows the object's text again.
            const OptionList none;
            // Null options and arguments mark a call from the menu; RunProc passes the typed ones
            // to the same method.
            if (viewCode == 30 || viewCode == 31) MakeSelectedSeries(viewCode == 31, nullptr, nullptr);
            else if (viewCode == 32) MakeEndogGroup("");
            else if (viewCode == kSSViewUpdateCoefs) UpdateCoefficients();
            else if (viewCode == 36) {
                // RunProc writes its answer into the code it is given, so it gets a local
                // variable, and viewCode is still 36 in the test that sets recorded.
                int procedure = kSSProcMakeFilter;
                RunProc(&procedure, none, vstring(""));
            } else if (viewCode == 37) MakeGradients("", none);
            else MakeModel("");
            // After a failed procedure view is still null, so the text is not shown as if the
            // procedure had worked.
            if (ErrorPending()) break;
            auto* made = new TextObject();
            made->SetText(text.c_str());
            view = made;
            // Code 36 is recorded as itself, 37 without estimates as the specification, and the
            // rest of this group as the output.
            recorded = viewCode == 36 ? 36 : viewCode == 37 && !estimated ? kSSViewSpecification : kSSViewOutput;
            break;
        }
        // The specification and every code without a case of its own end here and show the
        // object's text.
        default: {
            auto* made = new TextObject();
            made->SetText(text.c_str());
            view = made;
            recorded = kSSViewSpecification;
        }
    }
    if (!view) return nullptr;
    return FinishView(recorded, view, nullptr, true);
}

// Agrees with the view cases of RunProc that read options or arguments. A view that starts to read
// either there needs its code in this list too.
int StateSpace::ViewTakesArguments(int viewCode) const {
    switch (viewCode) {
        case kSSViewStructure: case kSSViewWald: case kSSViewGradients: case kSSViewEndog:
        case kSSViewSignalGraph: case kSSViewStateFinal: case kSSViewStateInit: case kSSViewStateGraph:
        case kSSViewEllipse:
            return 1;
        default: return 0;
    }
}

// code comes in as the word's code and goes out as the view to show, or as -1 after a procedure
// that makes no view. Such procedures return null even when they succeed, so a failure shows in
// the pending error and not in the returned pointer.
viewObject* StateSpace::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    switch (*code) {
        case kSSProcML: {
            const std::vector<std::string> items = OptionItems(options);
            EstimateML(&items);
            // The flag is tested as well as the error, so a run that ends without estimates shows
            // no output even if it set no error.
            if (!estimated || ErrorPending()) {
                *code = -1;
                return nullptr;
            }
            // The output, which an open window shows in place of the view
            // it had.
            *code = kSSViewOutput;
            return MakeView(kSSViewOutput, 0);
        }
        case kSSProcAppend:
            AppendLine(arguments.c_str());
            *code = -1;
            return nullptr;
        case kSSProcMakeFilter: {
            if (!estimated) {
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
                return nullptr;
            }
            auto made = std::make_unique<StateSpace>();
            made->text = "' Created from Sspace " + std::string(GetNameChars()) + "\r\n";
            for (const std::string& line : Lines()) {
                std::string upper = UpperOutsideQuotes(line);
                const std::string word = FirstSpecWord(upper, nullptr);
                // The new object has numbers in place of its coefficients, so the lines that set
                // coefficient values are dropped.
                if (word == "PARAM" || word == "@PARAM") continue;
                // Each coefficient name is replaced by its estimate with up to 15 digits: with
                // C(1) at 0.5, Y = C(1)*X becomes Y = 0.5*X. For names of this form the closing
                // parenthesis is part of the match, so C(1) is not found inside C(10).
                for (size_t i = 0; i < coefficientNames.size() && coefficients.Present(); ++i) {
                    char value[40];
                    std::snprintf(value, sizeof value, "%.15g", coefficients(static_cast<int>(i), 0));
                    const std::string& name = coefficientNames[i];
                    for (size_t at = upper.find(name); at != std::string::npos; at = upper.find(name, at + 1)) {
                        // A letter, digit or underscore in front means a longer name, so SC(1) is
                        // left alone and the search goes on one character further.
                        if (at > 0 && (std::isalnum(static_cast<unsigned char>(upper[at - 1])) || upper[at - 1] == '_')) continue;
                        upper.replace(at, name.size(), value);
                    }
                }
                made->text += "\r\n" + upper + "\r\n";
            }
            made->sampleText = sampleText;
            std::string target = FirstSpecWord(UpperAscii(arguments.c_str()), nullptr);
            // release() gives the new object away, so made must not be used after this. The last
            // flag is true just when no name was typed.
            FinishNewObject(made.release(), target.c_str(), false, true, nullptr, nullptr, target.empty());
            *code = -1;
            return nullptr;
        }
        case kSSProcForecast: {
            SSForecastOptions record;
            // Options and output names go into one record, the form in which ForecastStateSpace
            // takes its whole request.
            record.ParseOptions(OptionItems(options));
            record.ParseOutputNames(arguments.c_str());
            ForecastStateSpace(*this, record);
            *code = -1;
            return nullptr;
        }
        case kSSProcMakeSignals:
        case kSSProcMakeStates:
            MakeSelectedSeries(*code == kSSProcMakeStates, &options, &arguments);
            *code = -1;
            return nullptr;
        case kSSProcMakeResids:
            RefuseMakeResiduals();
            *code = -1;
            return nullptr;
        case kSSProcMakeEndog:
            MakeEndogGroup(arguments.c_str());
            *code = -1;
            return nullptr;
        case kSSProcMakeGrads:
            MakeGradients(arguments.c_str(), options);
            *code = -1;
            return nullptr;
        case kSSViewStructure: {
            // STRUCTURE alone describes the coefficients. C turns to the covariances and V to the
            // values, so both together give what view code 5 gives. Other options are passed over.
            bool covariance = false, values = false;
            for (int i = 0; i < options.count; ++i) {
                const std::string option = UpperAscii(options.items[i].c_str());
                if (option == "C") covariance = true;
                else if (option == "V") values = true;
            }
            Table* table = MakeStructureView(!covariance, !values, arguments.c_str());
            *code = estimated ? kSSViewOutput : kSSViewSpecification;
            return table ? FinishView(*code, table, nullptr, true) : nullptr;
        }
        case kSSViewStateFinal:
        case kSSViewStateInit: {
            bool covariance = false;
            for (int i = 0; i < options.count; ++i)
                if (UpperAscii(options.items[i].c_str()) == "C") covariance = true;
            // Option C asks for the covariance matrix, and without it the vector is shown. code
            // stays as it came in, so both forms are recorded under the same view.
            Table* table = MakeStateTable(!covariance, *code == kSSViewStateInit);
            return table ? FinishView(*code, table, nullptr, true) : nullptr;
        }
        case kSSViewUpdateCoefs:
            UpdateCoefficients();
            *code = -1;
            return nullptr;
        case kSSViewGradients: {
            bool graphs = false, table = false;
            for (int i = 0; i < options.count; ++i) {
                const std::string option = UpperAscii(options.items[i].c_str());
                if (option == "G") graphs = true;
                else if (option == "T") table = true;
            }
            // G and T ask for two forms of the same gradient view, so both together are an error.
            // With neither, the summary table is made.
            if (graphs && table) {
                SetErrorWithChars(kErrorSyntax, "", "in options");
                return nullptr;
            }
            if (graphs || table) {
                *code = estimated ? kSSViewOutput : kSSViewSpecification;
                viewObject* view = MakeGradientView(table);
                return view ? FinishView(*code, view, nullptr, true) : nullptr;
            }
            Table* summary = MakeGradientSummaryTable();
            *code = estimated ? kSSViewOutput : kSSViewSpecification;
            return summary ? FinishView(*code, summary, nullptr, true) : nullptr;
        }
        case kSSViewWald: {
            *code = kSSViewOutput;
            Table* table = MakeWaldView(arguments.c_str());
            return table ? FinishView(*code, table, nullptr, true) : nullptr;
        }
        case kSSViewEndog: {
            const bool graphs = options.Has("G");
            // The graphs have a code of their own, which MakeView also knows, so the recorded code
            // brings back the graphs and not the other form.
            if (graphs) *code = 14;
            viewObject* view = MakeSignalView(graphs);
            return view ? FinishView(*code, view, nullptr, true) : nullptr;
        }
        case kSSViewSignalGraph:
        case kSSViewStateGraph: {
            // The graph has to be chosen before code is overwritten below, since code is what
            // tells states from signals.
            viewObject* view = MakeSelectedGraph(*code == kSSViewStateGraph, &options);
            *code = kSSViewOutput;
            return view ? FinishView(*code, view, nullptr, true) : nullptr;
        }
        case kSSViewEllipse: {
            if (!estimated) {
                // Said, not only left undone.
                *code = -1;
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
                return nullptr;
            }
            *code = kSSViewOutput;
            viewObject* view = MakeEllipseView(options, arguments.c_str());
            return view ? FinishView(*code, view, nullptr, true) : nullptr;
        }
        case kSSProcMakeModel:
            RunMakeModelProc(*this, options);
            *code = -1;
            return nullptr;
        // Words without a case above, such as the one for the coefficient covariance, are passed
        // on with code as it came in.
        default: return RunCommonProc(code, options, arguments);
    }
}

// With a name the copy is stored under it in upper case; with none it is returned unstored and the
// caller owns it. The object copied from keeps its own name and place.
nobject* StateSpace::Copy(const vstring& nameCommand) {
    if (ErrorPending()) return nullptr;
    // The edits in the window join the text copied.
    if (!CommitEdits()) {
        // Edits that cannot be committed stop the copy, so it is not made from a text that lags
        // behind the window.
        SetError(kErrorSilent);
        return nullptr;
    }
    auto copy = std::make_unique<StateSpace>();
    copy->CopyFrom(*this);
    // A copy with estimates is set to open on its output, code 1, which is also the default
    // MakeView chooses for an estimated object. A copy without a header is left as it is.
    if (estimated)
        if (ObjectHeader* header = copy->Header()) header->lastViewCode = 1;
    if (nameCommand.IsEmpty()) return copy.release();
    vstring name(nameCommand);
    name.MakeUpperAll();
    copy->StoreUnderName(name.c_str(), IsProgramRunning(), true, nullptr);
    if (ErrorPending()) return nullptr;
    return copy.release();
}

// On refusal this test sets the error itself, so a caller that gets 0 only has to stop.
int StateSpace::CanMakeModel() const {
    if (estimated) return 1;
    SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
    return 0;
}
