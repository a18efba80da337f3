// The @-members of the factor object: the fit statistics of the model, the
// independence model (argument 0) and the saturated model (argument 1),
// the counts, and the matrices, vectors and texts of the results.
#include <cstdio>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/keyword_table.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/member_text.h"
#include "matrix/objects/scalar.h"
#include "stats/factor/factor_analysis.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_routines.h"

namespace {

// The token of a table entry: kNumber members answer with a scalar and can take a model argument,
// kObject members answer with a matrix, vector or text and leave the argument unread.
constexpr int kNumber = 263, kObject = 264;

// Each entry gives the name, the token and the code that MemberValue switches on. Names with one
// code are synonyms, such as @SCHWARZ and @SC, both 239. Names stand in capitals because
// MemberValue raises the typed text to capitals before the lookup. Codes 207 to 212 and 237 to 254
// are passed to results.Statistic as they are, so they must agree with its numbering.
const KeywordEntry kFactorMembers[] = {
    {"@PARAMS", kNumber, 237}, {"@NCOEF", kNumber, 237}, {"@NCOEFS", kNumber, 237},
    {"@OBJECTIVE", kNumber, 0}, {"@DISCREP", kNumber, 0}, {"@AIC", kNumber, 238},
    {"@SCHWARZ", kNumber, 239}, {"@SC", kNumber, 239}, {"@HQ", kNumber, 240},
    {"@ECVI", kNumber, 241}, {"@CHISQ", kNumber, 242}, {"@CHISQDF", kNumber, 243},
    {"@CHISQPROB", kNumber, 244}, {"@BARTLETT", kNumber, 245}, {"@BARTLETTPROB", kNumber, 246},
    {"@RMSR", kNumber, 247}, {"@SRMSR", kNumber, 248}, {"@GFI", kNumber, 249},
    {"@AGFI", kNumber, 250}, {"@NONCENT", kNumber, 251}, {"@GAMMAHAT", kNumber, 252},
    {"@MDNONCENT", kNumber, 253}, {"@RMSEA", kNumber, 254}, {"@VALID", kNumber, 201},
    {"@NVARS", kNumber, 202}, {"@NFACTORS", kNumber, 203}, {"@OBS", kNumber, 204},
    {"@BALANCED", kNumber, 205}, {"@NCONDITION", kNumber, 206}, {"@PRATIO", kNumber, 207},
    {"@NNFI", kNumber, 208}, {"@RFI", kNumber, 209}, {"@NFI", kNumber, 210},
    {"@IFI", kNumber, 211}, {"@CFI", kNumber, 212}, {"@COV", kObject, 213},
    {"@FITTED", kObject, 221}, {"@COMMON", kObject, 220}, {"@REPRODUCED", kObject, 220},
    {"@RESID", kObject, 224}, {"@IUNIQUE", kObject, 216}, {"@UNIQUE", kObject, 217},
    {"@COMMUNAL", kObject, 219}, {"@ICOMMUNAL", kObject, 218}, {"@ROWADJUST", kObject, 228},
    {"@LOADINGS", kObject, 229}, {"@RLOADINGS", kObject, 230}, {"@ROTMAT", kObject, 231},
    {"@ROTMATINV", kObject, 232}, {"@FACTCOR", kObject, 233}, {"@FACTNAMES", kObject, 235},
    {"@VARNAMES", kObject, 236}, {"@NAME", kObject, 1327}, {"@OBSMAT", kObject, 215},
    {"@SCALED", kObject, 214}, {"@RESIDCOMMON", kObject, 225}, {"@REDUCED", kObject, 226},
    {"@IREDUCED", kObject, 227}, {"@ANTICOV", kObject, 223}, {"@PARTCOR", kObject, 222},
    {"@FACTSTRUCT", kObject, 234}, kEndOfKeywords,
};

Scalar* Number(double value) { return Scalar::ConstructValue(value); }

// Copies the lower triangle only, column by column with i >= j, into a new object that the caller
// owns.
TriangularMatrix* Symmetric(const PackedSymMatrix& s) {
    auto* out = new TriangularMatrix(s.order);
    for (int j = 0; j < s.order; ++j)
        for (int i = j; i < s.order; ++i) *out->At(i, j) = *s.At(i, j);
    return out;
}

Vector* Column(const RealVector& v) {
    auto* out = new Vector(v.length, 0, 1);
    for (int i = 0; i < v.length; ++i) *out->ElementAt(0, i) = v[i];
    return out;
}

// The result object takes columns before rows, in its constructor and in ElementAt, while
// RealMatrix is read as (row, column). The indices are therefore swapped here on purpose, and the
// matrix is not transposed.
Matrix* Full(const RealMatrix& m) {
    auto* out = new Matrix(m.columns, m.rows);
    for (int j = 0; j < m.columns; ++j)
        for (int i = 0; i < m.rows; ++i) *out->ElementAt(j, i) = m(i, j);
    return out;
}

}  // namespace

const KeywordEntry* FactorAnalysis::GetMemberTable() const { return kFactorMembers; }

// Splits the typed text into name and argument, looks the name up and computes the value on
// request from the stored results. The value belongs to the caller; null means that an error is
// pending, except where a callee ends the request by itself.
object* FactorAnalysis::MemberValue(const std::string& typed) {
    if (ErrorPending()) return nullptr;
    const std::string text = UpperAscii(typed);
    // With "@aic( 0 )" the name becomes "@AIC" and the argument "0". Without a parenthesis,
    // substr(0, npos) keeps the whole text as the name; without a closing one, the argument runs
    // to the end.
    const size_t open = text.find('(');
    const std::string name = text.substr(0, open);
    std::string argument;
    if (open != std::string::npos) {
        const size_t close = text.rfind(')');
        argument = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        // For an argument of blanks only, find_first_not_of gives npos and everything is erased.
        // The next line then erases from npos + 1, which is 0, and so copes with the empty string.
        argument.erase(0, argument.find_first_not_of(' '));
        argument.erase(argument.find_last_not_of(' ') + 1);
    }
    int code = -1;
    const int token = LookupKeyword(kFactorMembers, name.c_str(), &code);
    if (token == -1) code = -1;
    // Before estimation only @VALID, as 0, and @NAME can be answered, since the rest read the
    // results.
    if (!estimated) {
        if (code == 201) return Number(0);
        if (code == 1327) return new vstring(GetNameChars());
        SetErrorWithChars(code < 0 ? kErrorEstimatesInvalid : kErrorEstimatesInvalid, "", "");
        return nullptr;
    }
    if (code < 0) {
        SetErrorWithChars(kErrorNotAMember, name.c_str(), GetNameChars());
        return nullptr;
    }
    // The argument picks the model: none, -1 or text the estimated one; 0
    // the independence model; 1 the saturated one (@PARAMS and @ECVI only).
    char* end = nullptr;
    const double number = argument.empty() ? -1 : std::strtod(argument.c_str(), &end);
    // The number counts only if strtod used the whole argument, so "0X" followed by other letters
    // or "1 A" is text and selects the estimated model.
    const bool numeric = !argument.empty() && end && *end == '\0';
    const int selection = numeric ? static_cast<int>(number) : -1;
    const int p = results.VariableCount(), m = results.FactorCount();
    if (token == kNumber) {
        // The comparison is on the double, not on selection, so 0.5 is refused instead of being
        // cut to 0. The message shows the text as typed, with its argument.
        if (numeric && !(number == -1 || number == 0 || (number == 1 && (code == 237 || code == 241)))) {
            SetErrorWithChars(kErrorNotAMember, typed.c_str(), GetNameChars());
            return nullptr;
        }
        // Code 0 is no statistic number: objectives[0] belongs to the estimated model and
        // objectives[1] to the independence model.
        if (code == 0) return Number(results.objectives[selection == 0 ? 1 : 0]);
        // The check above lets argument 1 through for codes 237 and 241 only, so two outcomes are
        // enough here.
        if (selection == 1) return Number(results.Statistic(code == 237 ? kStatSaturatedParams : kStatSaturatedECVI));
        switch (code) {
            // Reached only after estimation, so @VALID is 1 here and 0 in the branch above.
            case 201: return Number(1);
            case 202: return Number(p);
            case 203: return Number(m);
            case 204: return Number(results.GetObservations());
            case 205: return Number(IsMissing(results.observations) ? 0 : 1);
            case 206: return Number(results.conditioningCount);
            default: break;
        }
        // Codes 237 to 254 have a counterpart for the independence model at a fixed offset. For
        // the other codes an argument of 0 is accepted and changes nothing.
        if (selection == 0 && code >= 237 && code <= 254) code += kStatIndependenceOffset;
        const double value = results.Statistic(code);
        // Statistic can fail while computing; the pending error then wins over whatever number
        // came back.
        if (ErrorPending()) return nullptr;
        return Number(value);
    }
    switch (code) {
        case 213: return Symmetric(results.covariance);
        case 220: return Symmetric(NewFittedCommonCovariance(results.loadings));
        case 221: return Symmetric(NewFittedTotalCovariance(results.loadings, results.uniqueness));
        case 224: {
            // The clone is what gets changed, so the stored covariance stays as it was. Both
            // matrices have the same order and packing, which lets the residuals be formed element
            // by element over the packed array.
            PackedSymMatrix r = results.covariance.Clone();
            PackedSymMatrix fitted = NewFittedTotalCovariance(results.loadings, results.uniqueness);
            for (int64_t k = 0; k < r.ElementCount(); ++k) r.data[k] -= fitted.data[k];
            return Symmetric(r);
        }
        case 216: return Column(results.initialUniqueness);
        case 217: return Column(results.uniqueness);
        case 218: {
            // Initial communality is the variance less the initial uniqueness: a variance of 1 and
            // a uniqueness of 0.3 give 0.7. The work is done on a clone because the stored
            // uniquenesses are still needed.
            RealVector h = results.initialUniqueness.Clone();
            for (int i = 0; i < p; ++i) h[i] = *results.covariance.At(i, i) - h[i];
            return Column(h);
        }
        case 219: return Column(results.Communalities());
        case 228: return Column(results.rowAdjustment);
        case 229:
            // A nonzero answer from CheckFactors ends the request with null. The members built
            // from the loadings or the rotation alone go through this check first.
            if (CheckFactors(1, true)) return nullptr;
            return Full(results.loadings);
        case 230: {
            if (CheckFactors(1, true)) return nullptr;
            const RealMatrix rotated = results.rotation.RotatedLoadings(results.loadings);
            if (ErrorPending()) return nullptr;
            return Full(rotated);
        }
        case 231:
            if (CheckFactors(1, true)) return nullptr;
            return Full(results.rotation.rotation);
        case 232: {
            if (CheckFactors(1, true)) return nullptr;
            const RealMatrix inverse = results.rotation.LoadingRotationMatrix();
            if (ErrorPending()) return nullptr;
            return Full(inverse);
        }
        case 233:
            if (CheckFactors(1, true)) return nullptr;
            return Symmetric(results.rotation.FactorCorrelation());
        case 235:
            if (CheckFactors(1, true)) return nullptr;
            return new vstring(results.FactorNames("F").c_str());
        case 236: return new vstring(results.VariableNames("V").c_str());
        case 1327: return new vstring(GetNameChars());
        case 214:
        case 215:
        case 222:
        case 223:
        case 225:
        case 226:
        case 227:
        case 234: return MatrixMember(code);
        default: break;
    }
    // Every kObject code in the table has a case above, so this point is met only when an entry is
    // added to the table without one.
    SetErrorWithChars(kErrorNotAMember, name.c_str(), GetNameChars());
    return nullptr;
}

object* FactorAnalysis::EvaluateMemberObject(const vstring& memberName) {
    return MemberValue(memberName.c_str());
}

vstring& FactorAnalysis::EvaluateMember(const vstring& memberName) {
    // The temporary unique_ptr hands the value over to MemberValueText, a null value included.
    return MemberValueText(std::unique_ptr<object>(MemberValue(memberName.c_str())), memberName, GetNameText());
}
