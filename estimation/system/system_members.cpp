// The @-data members of a system and its coefficient references (SYS.C(2)).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/keyword_table.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/system/system.h"
#include "estimation/system/system_dense.h"
#include "expr/eval/one_shot_evaluation.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/member_text.h"
#include "matrix/objects/scalar.h"

namespace {

// These codes are the third column of kSystemMembers and the case labels of GetDataMember, so a
// value changed here must change in the table too. The codes of the per-equation statistics stay
// plain numbers in both places.
enum : int {
    kMemberJ = 13, kMemberCoefs = 201, kMemberCoefCov = 202, kMemberResidCov = 203, kMemberStdErrs = 204,
    kMemberTStats = 205, kMemberEquations = 206, kMemberDetResid = 209, kMemberCoefCount = 210, kMemberAic = 212,
    kMemberSchwarz = 213, kMemberLogL = 214, kMemberHq = 216, kMemberRegObs = 217, kMemberTotalObs = 218,
    kMemberName = 1327,
};

// Synonyms share one code: @COEFCOV, @COV and @COVARIANCE all give 202 and so reach the same case.
// Names are held in upper case because the text is upper-cased before it is looked up. A new code
// also needs a case in GetDataMember, or the member ends in the internal error.
constexpr KeywordEntry kSystemMembers[] = {
    {"@DW", 263, 11},          {"@EQNCOEF", 263, 15},     {"@EQNCOEFS", 263, 15},  {"@EQREGOBS", 263, 16},
    {"@MEANDEP", 263, 1},      {"@R2", 263, 0},           {"@RBAR2", 263, 2},      {"@SDDEP", 263, 3},
    {"@SE", 263, 4},           {"@SSR", 263, 6},          {"@AIC", 263, 212},      {"@COEF", 264, 201},
    {"@COEFS", 264, 201},      {"@COEFCOV", 264, 202},    {"@COV", 264, 202},      {"@COVARIANCE", 264, 202},
    {"@DETRESID", 263, 209},   {"@HQ", 263, 216},         {"@JSTAT", 263, 13},     {"@LOGL", 263, 214},
    {"@NAME", 264, 1327},      {"@NCOEF", 263, 210},      {"@NCOEFS", 263, 210},   {"@NEQN", 263, 206},
    {"@REGOBS", 263, 217},     {"@RESIDCOV", 264, 203},   {"@RESIDCOVA", 264, 203}, {"@SC", 264, 213},
    {"@SCHWARZ", 263, 213},    {"@STDERR", 264, 204},     {"@STDERRS", 264, 204},  {"@TOTALOBS", 263, 218},
    {"@TSTAT", 264, 205},      {"@TSTATS", 264, 205},     kEndOfKeywords,
};

// "@R2(2)": the name "@R2" and the argument "2" (empty without one).
void SplitMember(const std::string& text, std::string* name, std::string* argument) {
    const size_t open = text.find('(');
    *name = text.substr(0, open);
    // Cleared before the early return, so a caller's old argument can't survive a name without
    // parentheses.
    argument->clear();
    if (open == std::string::npos) return;
    // The last closing parenthesis is taken, so nested ones stay in the argument: "@R2((1+1))"
    // gives "(1+1)". Without a closing one, the rest of the text is the argument.
    const size_t close = text.rfind(')');
    *argument = text.substr(open + 1, close == std::string::npos || close < open ? std::string::npos : close - open - 1);
}

// The argument as an integer: a number, or an expression of numbers.
bool EvaluateInteger(const std::string& text, long* value) {
    // A plain number is read directly, and only if strtol consumes the whole text: "2" gives 2,
    // while "1+1" stops at the plus and goes on to the evaluator. Empty text would also end at a
    // null character, hence the separate test for it.
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end && *end == '\0' && !text.empty()) {
        *value = v;
        return true;
    }
    const double x = EvaluateTextAsNumber(text.c_str());
    // Only whole results pass: "3/2" gives 1.5 and is refused. The evaluator's error is cleared
    // because the callers report a failed argument with an error of their own.
    if (ErrorPending() || IsNA(x) || x != std::floor(x)) {
        ClearError();
        return false;
    }
    *value = static_cast<long>(x);
    return true;
}

// Reads the lower triangle and diagonal of a full n by n matrix stored row after row; for n = 2
// these are elements 0, 2 and 3. The values must hold n * n numbers, and the caller owns the
// result.
TriangularMatrix* SymmetricOf(const std::vector<double>& values, int n) {
    auto* made = new TriangularMatrix(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) *made->At(i, j) = values[static_cast<size_t>(i) * n + static_cast<size_t>(j)];
    return made;
}

Vector* VectorOf(const std::vector<double>& values) {
    auto* made = new Vector(static_cast<int>(values.size()), 0, 1);
    for (size_t i = 0; i < values.size(); ++i) *made->ElementAt(0, static_cast<int>(i)) = values[i];
    return made;
}

}  // namespace

const KeywordEntry* System::GetMemberTable() const { return kSystemMembers; }

// Null has two meanings here: with an error pending the evaluation failed, and without one the
// member is the name, which is text and has to be read through EvaluateMember.
object* System::EvaluateMemberObject(const vstring& memberName) {
    if (ErrorPending()) return nullptr;
    std::string name, argument;
    SplitMember(UpperAscii(memberName.c_str()), &name, &argument);
    // Numbers come as scalars, coefficients such as C(1) among them, so
    // that they assign as numbers; only the name is text.
    int code = -1;
    if (LookupKeyword(kSystemMembers, name.c_str(), &code) != -1 && code == kMemberName) return nullptr;
    return GetDataMember(memberName.c_str());
}

// GetDataMember hands over a new object, so the unique_ptr owns it while its text is made. The
// object may be null when an error was set.
vstring& System::EvaluateMember(const vstring& memberName) {
    return MemberValueText(std::unique_ptr<object>(GetDataMember(memberName.c_str())), memberName, GetNameText());
}

// Resolves a member in either letter case and returns a new object that the caller owns, or null
// with an error set. Names missing from the table are tried as coefficient references.
object* System::GetDataMember(const std::string& typed) {
    if (ErrorPending()) return nullptr;
    const std::string text = UpperAscii(typed);
    std::string name, argument;
    SplitMember(text, &name, &argument);
    int code = -1;
    if (LookupKeyword(kSystemMembers, name.c_str(), &code) == -1) code = -1;
    const SystemResults& r = results;
    // Both conditions are needed: the system must be estimated, and the particular result must
    // have been stored. The error is set here, so the cases below just return null.
    auto needEstimates = [&](bool present) {
        if (r.estimated && present) return true;
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return false;
    };
    const int k = r.coefCount;
    switch (code) {
        case 0: case 1: case 2: case 3: case 4: case 6: case 11: case 15: case 16: {
            if (!needEstimates(r.HasStats())) return nullptr;
            long index = 0;
            // Equations are numbered from 1 and the index is required: "@R2(2)" reads row 1 of the
            // statistics, while "@R2" alone is an error.
            if (argument.empty() || !EvaluateInteger(argument, &index) || index < 1 || index > r.equationCount) {
                SetErrorWithChars(kErrorEquationNumber, "", ("in " + text).c_str());
                return nullptr;
            }
            // Apart from Durbin-Watson, the member code itself serves as the column number passed
            // to Stat, so these codes can't be renumbered freely.
            const int column = code == 11 ? kStatDurbinWatson : code;
            return Scalar::ConstructValue(r.Stat(static_cast<int>(index - 1), column));
        }
        case kMemberJ: case kMemberEquations: case kMemberDetResid: case kMemberCoefCount: case kMemberAic:
        case kMemberSchwarz: case kMemberLogL: case kMemberHq: case kMemberRegObs: case kMemberTotalObs: {
            if (!needEstimates(r.HasStats())) return nullptr;
            // Looks for the parenthesis rather than a non-empty argument, so "@AIC()" is refused
            // as well.
            if (text.find('(') != std::string::npos) {
                SetErrorWithChars(kErrorTakesNoIndex, name.c_str(), "");
                return nullptr;
            }
            const double l = r.logLikelihood;
            // Observations per equation: 200 in total over 2 equations give 100. Without equations
            // it is 0, which leaves the three criteria below at NA.
            const double t = r.equationCount > 0 ? static_cast<double>(r.totalObs) / r.equationCount : 0.0;
            double value = NA;
            switch (code) {
                case kMemberJ: value = r.jStatistic; break;
                case kMemberEquations: value = r.equationCount; break;
                case kMemberCoefCount: value = k; break;
                case kMemberLogL: value = l; break;
                case kMemberTotalObs: value = r.totalObs; break;
                case kMemberDetResid: value = SystemDeterminant(r.residCovariance, r.equationCount); break;
                case kMemberRegObs: value = r.includedObs >= 0 ? r.includedObs : NA; break;
                // With k = 4, l = -150 and t = 100 this is (8 + 300) / 100 = 3.08. The Schwarz
                // criterion replaces 2 * k by k * log(t), about 18.42, and gives about 3.18.
                case kMemberAic: if (t > 0 && !IsNA(l)) value = (2 * k - 2 * l) / t; break;
                case kMemberSchwarz: if (t > 0 && !IsNA(l)) value = (k * std::log(t) - 2 * l) / t; break;
                case kMemberHq: if (t > 0 && !IsNA(l)) value = (2 * k * std::log(std::log(t)) - 2 * l) / t; break;
                default: break;
            }
            return Scalar::ConstructValue(value);
        }
        case kMemberCoefs:
            if (!needEstimates(!r.coefValues.empty())) return nullptr;
            return VectorOf(r.coefValues);
        case kMemberCoefCov:
            if (!needEstimates(!r.coefCovariance.empty())) return nullptr;
            return SymmetricOf(r.coefCovariance, k);
        case kMemberResidCov:
            if (!needEstimates(!r.residCovariance.empty())) return nullptr;
            return SymmetricOf(r.residCovariance, r.equationCount);
        case kMemberStdErrs: case kMemberTStats: {
            if (!needEstimates(!r.coefCovariance.empty() && !r.coefValues.empty())) return nullptr;
            // Starting from NA means that a t-statistic whose standard error is zero or not a
            // number stays NA instead of being divided.
            std::vector<double> values(static_cast<size_t>(k), NA);
            for (int j = 0; j < k; ++j) {
                // The variance of coefficient j is on the diagonal of the k by k matrix: for k = 3
                // and j = 1 it is element 4.
                const double se = std::sqrt(r.coefCovariance[static_cast<size_t>(j) * k + static_cast<size_t>(j)]);
                if (code == kMemberStdErrs) values[static_cast<size_t>(j)] = se;
                else if (!IsNA(se) && se > 0) values[static_cast<size_t>(j)] = r.coefValues[static_cast<size_t>(j)] / se;
            }
            return VectorOf(values);
        }
        case kMemberName: return new vstring(GetNameChars());
        case -1: {
            if (!needEstimates(!r.coefValues.empty())) return nullptr;
            long index = 0;
            if (text.find('(') != std::string::npos && EvaluateInteger(argument, &index)) {
                // The reference is rebuilt from the evaluated index, so "c(1+1)" is searched for
                // as "C(2)".
                const std::string wanted = name + "(" + std::to_string(index) + ")";
                size_t from = 0;
                // Counts the names passed so far, which is also the index into coefValues.
                // Repeated blanks give no name and don't advance it, so names and values stay
                // paired.
                int position = 0;
                while (from < r.coefNames.size()) {
                    size_t end = r.coefNames.find(' ', from);
                    if (end == std::string::npos) end = r.coefNames.size();
                    if (end > from) {
                        if (r.coefNames.substr(from, end - from) == wanted)
                            return Scalar::ConstructValue(r.coefValues[static_cast<size_t>(position)]);
                        ++position;
                    }
                    from = end + 1;
                }
            }
            // Reached by unknown names, by an argument that is no whole number and by a
            // coefficient that the system doesn't have.
            SetErrorWithChars(kErrorNotAMember, text.c_str(), GetNameChars());
            return nullptr;
        }
        default: SetError(kErrorInternal); return nullptr;
    }
}
