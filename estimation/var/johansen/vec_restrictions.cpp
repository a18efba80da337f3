// The VEC restriction language, its collection into restriction matrices
// and their free-parameter forms.
#include "estimation/var/johansen/vec_restrictions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "estimation/var/var_text.h"
#include "matrix/dense/dense_views.h"
#include "matrix/objects/object_linear_algebra.h"

// Turns the user's restriction text into two linear maps, one for alpha and one for beta, that
// give the full parameter vector as h + H' times the free parameters. The parser reduces each
// equation to a row holding a constant and one weight per coefficient slot, using a stack of such
// rows. ParseCointRestrictions feeds it line by line, sorts the rows into alpha and beta sets, and
// has ConvertToFreeForm solve each set for its dependent parameters. ExtendCointRestrictions later
// widens a result with unrestricted relations. SetLine must precede ParseNextRestriction, which is
// called repeatedly until it returns false.
CointRestrictionParser::CointRestrictionParser(int k, int m) : k_(k), m_(m), count_(k * k + k * m) {}

// Zeroing restrictionsOnLine_ makes the next ParseNextRestriction fetch a fresh token instead of
// judging the lookahead left over from the previous line.
void CointRestrictionParser::SetLine(const std::string& line) {
    text_ = line;
    position_ = 0;
    restrictionsOnLine_ = 0;
    stack_.clear();
    message_.clear();
}

bool CointRestrictionParser::Fail(const char* text) {
    message_ = text;
    return false;
}

// Reads one token ahead into token_, with value_ carrying a number or a coefficient's slot. A
// whole reference such as A(2,1) is a single token, so the grammar methods never see its indices.
bool CointRestrictionParser::Next() {
    auto skip = [&] {
        while (position_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[position_]))) ++position_;
    };
    skip();
    if (position_ >= text_.size()) {
        token_ = kEnd;
        return true;
    }
    const char c = text_[position_];
    // The position in this string is cast straight to a Token, so its order must match the
    // enumerator values: '+' is 0 and ',' is 5.
    static const std::string kSymbols = "+-*/=,";
    if (kSymbols.find(c) != std::string::npos) {
        token_ = static_cast<Token>(kSymbols.find(c));
        ++position_;
        return true;
    }
    if (c == '(' || c == ')') {
        token_ = c == '(' ? kOpen : kClose;
        ++position_;
        return true;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
        const char* begin = text_.c_str() + position_;
        char* end = nullptr;
        value_ = std::strtod(begin, &end);
        // A lone '.' reaches this point but converts to nothing. Signs are not consumed here;
        // Factor and Sum handle them.
        if (end == begin) return Fail("unrecognised character");
        position_ += static_cast<size_t>(end - begin);
        token_ = kNumber;
        return true;
    }
    if (c == 'A' || c == 'B' || c == 'a' || c == 'b') {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ++position_;
        auto index = [&](long* out) {
            skip();
            // The digit test comes first because strtol itself would accept a sign. An index too
            // long for a long saturates in strtol and then fails the range test below.
            if (position_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[position_]))) return false;
            char* end = nullptr;
            *out = std::strtol(text_.c_str() + position_, &end, 10);
            position_ = static_cast<size_t>(end - text_.c_str());
            return true;
        };
        auto expect = [&](char wanted) {
            skip();
            if (position_ >= text_.size() || text_[position_] != wanted) return false;
            ++position_;
            return true;
        };
        long first = 0, second = 0;
        if (!expect('(')) return Fail("missing '('");
        if (!index(&first)) return Fail("missing coefficient index");
        if (!expect(',')) return Fail("missing comma between coefficient indices");
        if (!index(&second)) return Fail("missing coefficient index");
        // The rank is not known while parsing, so relation indices may run up to k here;
        // ParseCointRestrictions applies the tighter bound afterwards.
        const long secondLimit = letter == 'A' ? k_ : m_;
        if (first < 1 || first > k_ || second < 1 || second > secondLimit) {
            message_ = std::string("'") + letter + "(" + std::to_string(first) + ", " + std::to_string(second) +
                       ")' is not a valid coefficient index";
            return false;
        }
        if (!expect(')')) return Fail("missing ')'");
        // With k = 3 and m = 4, A(2,1) yields 0 + 3 + 1 = 4 and B(1,2) yields 9 + 1 + 0 + 1 = 11.
        // Counting starts at 1 because element 0 of a form is its constant.
        token_ = kCoefficient;
        // Slots from 1: A(i,j) at (j - 1) + k (i - 1), B(r,v) after the k*k
        // A slots at (v - 1) + m (r - 1).
        value_ = letter == 'A' ? static_cast<double>((second - 1) + k_ * (first - 1) + 1)
                               : static_cast<double>(k_ * k_ + (second - 1) + m_ * (first - 1) + 1);
        return true;
    }
    return Fail("unrecognised character");
}

bool CointRestrictionParser::Push(std::vector<double> value) {
    if (static_cast<int>(stack_.size()) >= kStackDepth) return Fail("expression too complex (stack depth exceeded)");
    stack_.push_back(std::move(value));
    return true;
}

// Requires a non-empty stack. Callers pop after a successful Factor, Term or Sum, each of which
// leaves exactly one more form than it found.
std::vector<double> CointRestrictionParser::Pop() {
    std::vector<double> top = std::move(stack_.back());
    stack_.pop_back();
    return top;
}

namespace {

// Skips element 0, the constant. The comparison is exact, so A(1,1) - A(1,1) counts as having no
// coefficient.
bool HasCoefficient(const std::vector<double>& form) {
    for (size_t i = 1; i < form.size(); ++i)
        if (form[i] != 0) return true;
    return false;
}

}  // namespace

// On entry token_ is the first token of the factor; on success it is the token after it and one
// form has been pushed. Term and Sum keep the same contract.
bool CointRestrictionParser::Factor() {
    switch (token_) {
        case kPlus:
            return Next() && Factor();
        case kMinus:
            if (!Next() || !Factor()) return false;
            for (double& element : stack_.back()) element = -element;
            return true;
        case kNumber: {
            std::vector<double> form(static_cast<size_t>(count_) + 1, 0.0);
            form[0] = value_;
            return Push(std::move(form)) && Next();
        }
        case kCoefficient: {
            std::vector<double> form(static_cast<size_t>(count_) + 1, 0.0);
            // value_ must be used before Next below, which may overwrite it.
            form[static_cast<size_t>(value_)] = 1.0;
            return Push(std::move(form)) && Next();
        }
        case kOpen:
            if (!Next() || !Sum()) return false;
            if (token_ != kClose) return Fail("missing ')'");
            return Next();
        case kEnd:
            return Fail("expression ends unexpectedly");
        default:
            return Fail("unexpected token");
    }
}

bool CointRestrictionParser::Term() {
    if (!Factor()) return false;
    while (token_ == kTimes || token_ == kDivide) {
        const Token operation = token_;
        if (!Next() || !Factor()) return false;
        // The right operand was pushed last, so it is popped first; swapping the two would invert
        // divisions. Applying each operator at once makes them left associative: 8/4/2 gives 1.
        std::vector<double> right = Pop(), left = Pop();
        if (operation == kTimes) {
            if (HasCoefficient(left) && HasCoefficient(right)) return Fail("expression is not linear");
            const bool leftConstant = !HasCoefficient(left);
            // Scales the side that may hold coefficients by the other side's constant: 2*A(1,1)
            // puts 2 in the slot of A(1,1), and 2*3 leaves the constant 6.
            std::vector<double>& form = leftConstant ? right : left;
            const double factor = leftConstant ? left[0] : right[0];
            for (double& element : form) element *= factor;
            // Push's depth check is not needed, since two forms were just removed and one goes
            // back.
            stack_.push_back(std::move(form));
        } else {
            if (HasCoefficient(right)) return Fail("expression is not linear");
            for (double& element : left) element /= right[0];
            stack_.push_back(std::move(left));
        }
    }
    return true;
}

bool CointRestrictionParser::Sum() {
    if (!Term()) return false;
    while (token_ == kPlus || token_ == kMinus) {
        const double sign = token_ == kPlus ? 1.0 : -1.0;
        if (!Next() || !Term()) return false;
        // Pop before taking the reference, otherwise it would name the right operand instead of
        // the left.
        std::vector<double> right = Pop();
        std::vector<double>& left = stack_.back();
        for (size_t i = 0; i < left.size(); ++i) left[i] += sign * right[i];
    }
    return true;
}

// Yields left side minus right side, so B(1,1) = 1 gives weight 1 and constant -1. False means
// either a syntax error or the end of the line; the caller tells them apart by the message.
bool CointRestrictionParser::ParseNextRestriction(std::vector<double>* row) {
    stack_.clear();
    if (restrictionsOnLine_ == 0) {
        if (!Next()) return false;
    } else {
        // token_ is still the lookahead that ended the previous right-hand side, so "A(1,1)=0
        // B(1,1)=1" fails here.
        if (token_ != kEnd && token_ != kComma) return Fail("comma expected between restrictions");
        if (token_ == kComma && !Next()) return false;
    }
    // This exact text is also the normal end marker that ParseCointRestrictions compares with.
    // Blank lines and a trailing comma therefore end quietly.
    if (token_ == kEnd) return Fail("empty expression");
    if (!Sum()) return false;
    if (token_ != kEquals) return Fail("missing '='");
    if (!Next() || !Sum()) return false;
    std::vector<double> right = Pop(), left = Pop();
    for (size_t i = 0; i < left.size(); ++i) left[i] -= right[i];
    // Without coefficients, 1 = 2 leaves constant -1 and is an inequality, while A(1,1) = A(1,1)
    // leaves zero and is an identity.
    if (!HasCoefficient(left)) return Fail(left[0] != 0 ? "restriction is an inequality" : "restriction is an identity");
    ++restrictionsOnLine_;
    *row = std::move(left);
    message_.clear();
    return true;
}

FreeForm FreeForm::Identity(int n) {
    FreeForm form;
    form.H.Reset(n, n);
    for (int i = 0; i < n; ++i) form.H(i, i) = 1.0;
    form.h.assign(static_cast<size_t>(n), 0.0);
    return form;
}

// Solves input * x = rhs by Gauss-Jordan elimination with column pivoting; q pivots become
// dependent parameters and n - q stay free. For 2 x2 + x3 = 4 with n = 3, x2 is the pivot, h is
// (0, 2, 0) and the rows of H are (1, 0, 0) and (0, -0.5, 1).
bool ConvertToFreeForm(const VarMatrix& input, const std::vector<double>& rhs, FreeForm* out) {
    const int q = input.rows, n = input.columns;
    if (q < 1 || n < 1 || static_cast<int>(rhs.size()) != q) {
        SetErrorWithChars(kErrorInternal, "inconsistent restriction matrices", "");
        return false;
    }
    for (double value : input.values)
        if (IsNA(value)) {
            SetErrorWithChars(kErrorInternal, "missing value in the restriction matrix", "");
            return false;
        }
    for (double value : rhs)
        if (IsNA(value)) {
            SetErrorWithChars(kErrorInternal, "missing value in the restriction values", "");
            return false;
        }
    RealMatrix copy;
    if (!copy.Allocate(q, n)) return false;
    for (int i = 0; i < q; ++i)
        for (int j = 0; j < n; ++j) copy(i, j) = input(i, j);
    std::vector<double> singular;
    if (!SingularValuesOf(copy, singular)) return false;
    const double largest = singular.empty() ? 0.0 : *std::max_element(singular.begin(), singular.end());
    int rank = 0;
    // The cutoff is relative to the largest singular value, so scaling the whole system does not
    // alter the rank. Passing the test also implies q <= n, which the pivot search and the n - q
    // rows of H rely on.
    for (double value : singular)
        if (value > largest * 1e-12) ++rank;
    if (rank != q) {
        SetError(kErrorRestrictionsDependent);
        return false;
    }
    VarMatrix R = input;
    std::vector<double> r = rhs;
    std::vector<int> order(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) order[static_cast<size_t>(j)] = j;
    // factor is taken by value on purpose: callers pass an element of the target row, which this
    // loop overwrites.
    auto subtract = [&](int target, int source, double factor) {
        for (int j = 0; j < n; ++j) R(target, j) -= factor * R(source, j);
        r[static_cast<size_t>(target)] -= factor * r[static_cast<size_t>(source)];
    };
    for (int i = 0; i < q; ++i) {
        // Picks the largest entry of row i among columns not yet used as pivots. Ties keep the
        // earlier place in order, so A(1,1) = A(1,2) makes A(1,1) the dependent one. Columns are
        // swapped in order alone; R keeps its layout.
        int best = i;
        for (int p = i + 1; p < n; ++p)
            if (std::fabs(R(i, order[static_cast<size_t>(p)])) > std::fabs(R(i, order[static_cast<size_t>(best)]))) best = p;
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(best)]);
        const double pivot = R(i, order[static_cast<size_t>(i)]);
        if (pivot == 0) break;
        for (int j = 0; j < n; ++j) R(i, j) /= pivot;
        r[static_cast<size_t>(i)] /= pivot;
        for (int l = i + 1; l < q; ++l) subtract(l, i, R(l, order[static_cast<size_t>(i)]));
    }
    // Clears the entries above each pivot, last row first, so that every dependent parameter is
    // expressed in free ones and not in other dependents.
    for (int i = q - 1; i >= 0; --i)
        for (int l = 0; l < i; ++l) subtract(l, i, R(l, order[static_cast<size_t>(i)]));
    FreeForm form;
    // With q equal to n, H has no rows and h alone fixes the parameters.
    form.H.Reset(n - q, n);
    form.h.assign(static_cast<size_t>(n), 0.0);
    for (int f = 0; f < n - q; ++f) form.H(f, order[static_cast<size_t>(q + f)]) = 1.0;
    for (int i = 0; i < q; ++i) {
        const int dependent = order[static_cast<size_t>(i)];
        form.h[static_cast<size_t>(dependent)] = r[static_cast<size_t>(i)];
        // The sign flips because the free terms move to the right-hand side of the solved
        // equation.
        for (int f = 0; f < n - q; ++f) form.H(f, dependent) = -R(i, order[static_cast<size_t>(q + f)]);
    }
    *out = std::move(form);
    return true;
}

namespace {

bool Refuse(const char* text) {
    SetErrorWithChars(kErrorMessageInSubject, text, "");
    return false;
}

}  // namespace

// Does nothing if an error is already pending, and writes the result after every check has passed,
// so a failure leaves out unchanged.
bool ParseCointRestrictions(const std::string& text, int k, int m, CointRestrictions* out) {
    if (ErrorPending()) return false;
    CointRestrictionParser parser(k, m);
    const int alphaSlots = parser.AlphaSlots();
    std::vector<std::vector<double>> alphaRows, betaRows;
    std::vector<double> betaValues;
    int maxAlpha = 0, maxBeta = 0;
    for (const std::string& line : SplitTextLines(text)) {
        parser.SetLine(line);
        std::vector<double> row;
        while (parser.ParseNextRestriction(&row)) {
            bool namesAlpha = false, namesBeta = false;
            int relationAlpha = 0, relationBeta = 0;
            for (int s = 0; s < parser.SlotCount(); ++s) {
                if (row[static_cast<size_t>(s) + 1] == 0) continue;
                if (s < alphaSlots) {
                    namesAlpha = true;
                    // Recovers the relation from the slot. With k = 3 and m = 4, A(2,1) is s = 3
                    // and gives 3 % 3 + 1 = 1; B(2,1) is s = 13 and gives (13 - 9) / 4 + 1 = 2.
                    relationAlpha = std::max(relationAlpha, s % k + 1);
                } else {
                    namesBeta = true;
                    relationBeta = std::max(relationBeta, (s - alphaSlots) / m + 1);
                }
            }
            // Alpha and beta get separate free forms, so a row that ties them together could not
            // be represented.
            if (namesAlpha && namesBeta) return Refuse("Joint restriction on alpha and beta not allowed.");
            if (namesAlpha) {
                if (static_cast<int>(alphaRows.size()) + 1 > k * k) {
                    SetError(kErrorRestrictionsDependent);
                    return false;
                }
                if (row[0] != 0) return Refuse("Restrictions on alpha must be homogeneous (normalization free).");
                alphaRows.emplace_back(row.begin() + 1, row.begin() + 1 + alphaSlots);
                maxAlpha = std::max(maxAlpha, relationAlpha);
            } else {
                if (static_cast<int>(betaRows.size()) + 1 > k * m) {
                    SetError(kErrorRestrictionsDependent);
                    return false;
                }
                betaRows.emplace_back(row.begin() + 1 + alphaSlots, row.end());
                // The constant was moved to the left side, so its sign is turned back: B(1,1) = 1
                // has row[0] = -1 and stores 1.
                betaValues.push_back(-row[0]);
                maxBeta = std::max(maxBeta, relationBeta);
            }
        }
        if (parser.Message() != "empty expression") {
            SetErrorWithChars(kErrorMessageInSubject, "Restriction syntax error:", parser.Message().c_str());
            return false;
        }
    }
    // The highest relation named sets the number of relations, even if lower ones are not
    // mentioned. Text without restrictions gives 0 and is refused too.
    const int d = std::max(maxAlpha, maxBeta);
    if (d < 1 || d >= k)
        return Refuse("Restrictions contain invalid indices given specified number of cointegrating equations.");
    const int nAlpha = static_cast<int>(alphaRows.size()), nBeta = static_cast<int>(betaRows.size());
    if (nAlpha > d * k || nBeta > d * m) return Refuse("Too many restrictions. Restrictions must be linearly independent.");
    CointRestrictions result;
    result.relations = d;
    result.alphaRestrictions = nAlpha;
    result.betaRestrictions = nBeta;
    if (nAlpha == 0) {
        result.alpha = FreeForm::Identity(d * k);
    } else {
        // From vec(alpha') over all k relations to vec(alpha') over d.
        VarMatrix R;
        R.Reset(nAlpha, d * k);
        for (int q = 0; q < nAlpha; ++q)
            for (int s = 0; s < alphaSlots; ++s) {
                const double value = alphaRows[static_cast<size_t>(q)][static_cast<size_t>(s)];
                // Changes the stride from k to d: with k = 3 and d = 1, A(2,1) moves from slot 3
                // to column 1. Zeros must be skipped, because slots of relations above d would
                // land on other parameters' columns or beyond the row.
                if (value != 0) R(q, s % k + d * (s / k)) = value;
            }
        if (!ConvertToFreeForm(R, std::vector<double>(static_cast<size_t>(nAlpha), 0.0), &result.alpha)) return false;
        // Alpha's restrictions are homogeneous, so having no free parameter means alpha is
        // entirely zero.
        if (result.alpha.Free() == 0)
            return Refuse("Adjustment matrix cannot be restricted to a null matrix (beta not identified).");
    }
    if (nBeta == 0) {
        result.beta = FreeForm::Identity(d * m);
    } else {
        VarMatrix R;
        R.Reset(nBeta, d * m);
        // Beta slots are stored relation by relation, so the first d * m are already the wanted
        // columns and need no remapping.
        for (int q = 0; q < nBeta; ++q)
            for (int s = 0; s < d * m; ++s) R(q, s) = betaRows[static_cast<size_t>(q)][static_cast<size_t>(s)];
        if (!ConvertToFreeForm(R, betaValues, &result.beta)) return false;
    }
    *out = std::move(result);
    return true;
}

// Appends extra relations whose coefficients are all free, keeping the existing restrictions. The
// total must stay below k. The restriction counts are left alone, since nothing new is restricted.
bool ExtendCointRestrictions(CointRestrictions* restrictions, int extra, int k, int m) {
    const int d = restrictions->beta.Parameters() / m;
    if (extra < 1 || d + extra >= k) {
        SetErrorWithChars(kErrorInternal, "cannot widen the restrictions", "");
        return false;
    }
    const int wide = d + extra;
    FreeForm beta;
    const int fb = restrictions->beta.Free();
    beta.H.Reset(fb + extra * m, wide * m);
    beta.h.assign(static_cast<size_t>(wide * m), 0.0);
    for (int f = 0; f < fb; ++f)
        for (int j = 0; j < d * m; ++j) beta.H(f, j) = restrictions->beta.H(f, j);
    for (int j = 0; j < d * m; ++j) beta.h[static_cast<size_t>(j)] = restrictions->beta.h[static_cast<size_t>(j)];
    for (int i = 0; i < extra * m; ++i) beta.H(fb + i, d * m + i) = 1.0;
    FreeForm alpha;
    const int fa = restrictions->alpha.Free();
    alpha.H.Reset(fa + extra * k, wide * k);
    // The old alpha h is not copied: ParseCointRestrictions admits homogeneous alpha restrictions
    // alone, so it is zero.
    alpha.h.assign(static_cast<size_t>(wide * k), 0.0);
    // Alpha is stored equation by equation, so adding relations spreads the old columns from
    // stride d to stride wide; beta's old columns keep their places.
    for (int f = 0; f < fa; ++f)
        for (int e = 0; e < k; ++e)
            for (int j = 0; j < d; ++j) alpha.H(f, j + wide * e) = restrictions->alpha.H(f, j + d * e);
    // One new free parameter per equation and added relation. With d = 1, extra = 1 and k = 3,
    // A(2,2) takes row fa + 1 and column 1 + 0 + 2 = 3.
    for (int e = 0; e < k; ++e)
        for (int j = 0; j < extra; ++j) alpha.H(fa + e * extra + j, d + j + wide * e) = 1.0;
    restrictions->beta = std::move(beta);
    restrictions->alpha = std::move(alpha);
    restrictions->relations = wide;
    return true;
}
